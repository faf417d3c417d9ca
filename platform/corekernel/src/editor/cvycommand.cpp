#include "cvycommand.h"

#include <cstdint>

#include "EdExceptions.h"
#include "ResBuf.h"
#include "RxInit.h"
#include "cvycachedcast.h"
#include "cvyhelp.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CVyCommand, OdEdCommand)
// Registered with the SDK's own classes: modules derive their commands from it.
ODRX_REGISTER_BUILTIN_CLASS(CVyCommand, 2);

CVyCommand::CVyCommand() = default;
CVyCommand::~CVyCommand() = default;

const OdString CVyCommand::groupName() const { return GetBuiltInGroupName(); }

namespace
{
// Asked several times for every command run: the class chain tells one of ours without a cast
// (a class of ours declares CVyCommand, or a class derived from it, as its parent).
const CVyCommand* ownCommand(const OdEdCommand* command)
{
  const OdRxClass* own = CVyCommand::desc();
  if (!command || !own)
    return nullptr;
  // Most commands are a class declared straight below ours: its parent tells, without the walk.
  const OdRxClass* cls = command->isA();
  if (cls == own || (cls && cls->myParent() == own) || command->isKindOf(own))
    return static_cast<const CVyCommand*>(command);
  return nullptr;
}
} // namespace

const OdString& VyGlobalNameOf(const OdEdCommand* command, OdString& scratch)
{
  if (const CVyCommand* own = ownCommand(command))
    if (const OdString* kept = own->KeptGlobalName())
      return *kept;
  scratch = command ? command->globalName() : OdString();
  return scratch;
}

const OdString& VyLocalNameOf(const OdEdCommand* command, OdString& scratch)
{
  if (const CVyCommand* own = ownCommand(command))
    if (const OdString* kept = own->KeptLocalName())
      return *kept;
  scratch = command ? command->localName() : OdString();
  return scratch;
}

const OdString& VyGroupNameOf(const OdEdCommand* command, OdString& scratch)
{
  if (const CVyCommand* own = ownCommand(command))
    if (const OdString* kept = own->KeptGroupName())
      return *kept;
  scratch = command ? command->groupName() : OdString();
  return scratch;
}

const OdString CVyCommand::localName() const
{
  OdString name = globalName();
  if (!name.isEmpty() && name[0] == L'_')
    name = name.mid(1);
  return name;
}

OdInt32 CVyCommand::flags() const { return m_flags; }

void CVyCommand::execute(OdEdCommandContext* context)
{
  const int result = Execute(context);
  if (result == RTNORM || result == RTNONE)
    return;
  if (result == RTCAN)
    throw OdEdCancel();
  throw OdError(OdString(L"The command ") + globalName() + L" failed.", eExtendedError);
}

void CVyCommand::Help()
{
  if (CVyHelp* help = GetVyHelp())
    help->Help(CVyString(), GetHelpId(), true, nullptr, 16);
}

int CVyCommand::GetHelpId() const { return 0; }

CVyString CVyCommand::displayName() const { return localName(); }

CVyString CVyCommand::GetBuiltInGroupName() { return CVyString(L"VY_BUILTIN"); }

CVyString CVyCommand::GetLISPGroupName(const CVyDocument* document)
{
  return CVyString::formatted(L"VY_LISP_%llx",
                              static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(document)));
}

void CVyCommand::OpenHelp()
{
  if (CVyHelp* help = GetVyHelp())
    help->Help(CVyString(), 0, true, nullptr, 16);
}
