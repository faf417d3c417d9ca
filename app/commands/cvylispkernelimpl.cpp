/*
 * Connects one document with a LISP engine: it creates and releases the engine, hands expressions
 * to it and manages the commands that LISP code defines. InitializeLISP has to come first, since
 * RunStartup, ExecuteLISP and UninitializeLISP do nothing until it has set the engine pointer. The
 * defined commands live in the shared command stack, in a group whose name is derived from the
 * document, and each is created with a pointer back to this kernel.
 */
#include "commands/cvylispkernelimpl.h"

#include "EdCommandStack.h"
#include "OdError.h"
#include "commands/cvylispcommand.h"
#include "commands/cvylispmodule.h"
#include "cvyaccessors.h"
#include "cvycommand.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvysystemservices.h"

namespace
{
// Undefined commands are found too, so that they can be defined again or replaced.
constexpr int kLookupFlags =
  OdEdCommandStack::kGlobal | OdEdCommandStack::kLocal | OdEdCommandStack::kUndefed;

// Null without a hub as well as without a module, so callers need one test for both.
CVyLISPModule* lispModule()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyLISPModule() : nullptr;
}

CVyString upperName(const wchar_t* name)
{
  CVyString text(name);
  text.makeUpper();
  return text;
}
} // namespace

CVyLISPKernelImpl::CVyLISPKernelImpl(CVyDocument* document) : m_document(document) {}

// The commands were given a pointer to this kernel, so they have to leave the stack before it is
// gone. The engine is released through the module if the hub still offers one, otherwise through
// the function kept since its creation.
CVyLISPKernelImpl::~CVyLISPKernelImpl()
{
  if (m_lisp) {
    if (CVyLISPModule* module = lispModule())
      module->ReleaseVyLISP(m_lisp);
    else if (m_release)
      m_release(m_lisp);
    m_lisp = nullptr;
  }
  RemoveCommands();
}

// An OdError ends here because the destructor calls this method and must not throw.
void CVyLISPKernelImpl::RemoveCommands()
{
  try {
    if (OdEdCommandStackPtr stack = odedRegCmds())
      stack->removeGroup(CVyCommand::GetLISPGroupName(m_document));
  } catch (const OdError&) {
  }
}

void CVyLISPKernelImpl::InitializeLISP(CVyAPI* api)
{
  m_api = api;
  // A later drawing of the same document keeps the engine it has.
  if (!m_lisp) {
    CVyLISPModule* module = lispModule();
    m_lisp = module ? module->CreateVyLISP() : nullptr;
    // Fetched now because the destructor may run when the module can no longer be reached through
    // the hub.
    m_release = m_lisp ? module->ReleaseFunction() : nullptr;
  }
  if (m_lisp)
    m_lisp->Initialize(this);
}

void CVyLISPKernelImpl::RunStartup()
{
  if (m_lisp)
    m_lisp->RunStartup();
}

void CVyLISPKernelImpl::UninitializeLISP()
{
  if (m_lisp)
    m_lisp->Uninitialize();
}

// Without an engine the result stays as the caller passed it.
void CVyLISPKernelImpl::ExecuteLISP(const CVyString& expression, OdSmartPtr<OdResBuf>& result, bool flag)
{
  if (m_lisp)
    m_lisp->Execute(expression, result, flag);
}

// The cast turns away an entry of another class, so what callers get is a LISP command they may
// remove or change; null means not found.
OdSmartPtr<CVyLISPCommand> CVyLISPKernelImpl::FindLISPCommand(const CVyString& name) const
{
  try {
    OdEdCommandStackPtr stack = odedRegCmds();
    if (stack.isNull())
      return OdSmartPtr<CVyLISPCommand>();
    OdEdCommandPtr command = stack->lookupCmd(name, kLookupFlags, CVyCommand::GetLISPGroupName(m_document));
    if (auto* lisp = dynamic_cast<CVyLISPCommand*>(command.get()))
      return OdSmartPtr<CVyLISPCommand>(lisp);
  } catch (...) {
    // A failed lookup counts as not found.
  }
  return OdSmartPtr<CVyLISPCommand>();
}

// The lookup names no group, so it is not confined to the LISP commands of this document. State 1
// makes the command available and 0 undefines it; another value changes nothing but still returns
// 1. An empty name or an unknown command gives -1.
int CVyLISPKernelImpl::VYCCO_SetCommandState(const wchar_t* name, short state)
{
  if (!name || !*name)
    return -1;
  OdEdCommandPtr command;
  try {
    if (OdEdCommandStackPtr stack = odedRegCmds())
      command = stack->lookupCmd(OdString(name), kLookupFlags, OdString::kEmpty);
  } catch (...) {
  }
  if (command.isNull())
    return -1;
  if (state == 1)
    command->undefine(false);
  else if (state == 0)
    command->undefine(true);
  return 1;
}

// Returns 0 on success and -1 otherwise. Names are stored in upper case, so "foo" and "FOO" are
// the same command.
int CVyLISPKernelImpl::VYCCO_RegisterCmd(const wchar_t* name, short type)
{
  if (!name)
    return -1;
  const CVyString upper = upperName(name);
  if (upper.isEmpty())
    return -1;
  OdEdCommandStackPtr stack = odedRegCmds();
  if (stack.isNull())
    return -1;
  // The earlier definition has to go first, because adding a name that is already taken fails.
  if (OdSmartPtr<CVyLISPCommand> old = FindLISPCommand(upper))
    stack->removeCmd(old.get());
  try {
    OdSmartPtr<CVyLISPCommand> command = CVyLISPCommand::createObject(upper, type, this);
    stack->addCommand(CVyCommand::GetLISPGroupName(m_document), command.get());
  } catch (const OdError&) {
    // The name belongs to another command (a built-in one, say), which stays.
    return -1;
  }
  return 0;
}

// Removes only what FindLISPCommand accepts: a name that exists just as a built-in command gives
// -1, and that command stays.
int CVyLISPKernelImpl::VYCCO_UnregisterCmd(const wchar_t* name)
{
  if (!name)
    return -1;
  const CVyString upper = upperName(name);
  if (upper.isEmpty())
    return -1;
  OdSmartPtr<CVyLISPCommand> command = FindLISPCommand(upper);
  if (command.isNull())
    return -1;
  if (OdEdCommandStackPtr stack = odedRegCmds())
    stack->removeCmd(command.get());
  return 0;
}

int CVyLISPKernelImpl::VYCCO_SetExtCmdHelp(const wchar_t* name, const wchar_t* helpFile,
                                           const wchar_t* helpKey)
{
  if (name) {
    const CVyString upper = upperName(name);
    if (!upper.isEmpty())
      if (OdSmartPtr<CVyLISPCommand> command = FindLISPCommand(upper))
        command->SetHelpInfo(CVyString(helpFile ? helpFile : L""), CVyString(helpKey ? helpKey : L""));
  }
  // The engine relies on -1 here, also when the help was set.
  return -1;
}

void* CVyLISPKernelImpl::LoadLib(const wchar_t* name) const
{
  return CVyLISPModule::LoadLibraryInternal(name);
}

// Without a database the answer is 123. A null value and an OdError both give 0, which a caller
// cannot tell from a stored 0.
short CVyLISPKernelImpl::GetVYCERRNO() const
{
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  if (!database)
    return 123;
  try {
    OdResBufPtr value = database->getSysVar(OdString(L"ERRNO"));
    return value ? value->getInt16() : 0;
  } catch (const OdError&) {
    return 0;
  }
}

void CVyLISPKernelImpl::SetVYCERRNO(short value)
{
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  if (!database)
    return;
  try {
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt16);
    rb->setInt16(value);
    database->setSysVar(OdString(L"ERRNO"), rb.get());
  } catch (const OdError&) {
    // ERRNO is read-only through the variable dictionary until the drawing offers its setter.
  }
}
