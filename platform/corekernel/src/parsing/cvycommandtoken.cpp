#include "cvycommandtoken.h"

#include <string_view>

#include "DbSysVarDict.h"
#include "EdCommandStack.h"
#include "RxSysRegistry.h"
#include "cvyaccessors.h"
#include "cvycachedcast.h"
#include "cvycommand.h"
#include "cvyexpressionparser.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemservices.h"

namespace
{
constexpr OdInt32 kDefinedInLISP = 0x800;

bool isSystemVariable(const CVyString& name)
{
  OdRxDictionaryPtr variables = OdRxDictionary::cast(odrxSysRegistry()->getAt(ODDB_SYSVARDICT).get());
  if (variables.isNull() || name.isEmpty())
    return false;
  CVyString upper = name;
  upper.makeUpper();
  return variables->has(name) || variables->has(upper);
}

// marked: a buffer for the name with the "_" in front.
OdEdCommandPtr findCommand(const OdEdCommandStack* stack, const OdString& name, bool global, bool undefined,
                           OdString& marked)
{
  if (name.isEmpty())
    return OdEdCommandPtr();
  const int undefFlag = undefined ? int(OdEdCommandStack::kUndefed) : 0;
  if (global) {
    // The program's global names carry the "_"; modules' may not.
    marked.str().assign(1, L'_').append(name.str());
    OdEdCommandPtr command = stack->lookupCmd(marked, OdEdCommandStack::kGlobal | undefFlag);
    return command.isNull() ? stack->lookupCmd(name, OdEdCommandStack::kGlobal | undefFlag) : command;
  }
  return stack->lookupCmd(name, OdEdCommandStack::kGlobal | OdEdCommandStack::kLocal | undefFlag);
}

// What the current profile's alias of the name stands for, with the marks in front of it taken off
// and added to the flags; empty when the name is no alias.
std::wstring aliasedName(const std::wstring& name, bool& global, bool& undefined)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  if (!profile)
    return std::wstring();
  const CVyString typed(name);
  std::wstring resolved = profile->ResolveAlias(typed).str();
  // An alias of the name itself names no other command.
  if (CVyString::equalNoCase(resolved, name))
    return std::wstring();
  while (!resolved.empty() && (resolved.back() == L' ' || resolved.back() == L'\n'))
    resolved.pop_back();
  std::size_t prefix = 0;
  bool aliasGlobal = false;
  bool aliasUndefined = false;
  for (; prefix < resolved.size() && (resolved[prefix] == L'_' || resolved[prefix] == L'.'); ++prefix) {
    if (resolved[prefix] == L'_')
      aliasGlobal = true;
    else
      aliasUndefined = true;
  }
  resolved.erase(0, prefix);
  if (!resolved.empty()) {
    global = global || aliasGlobal;
    undefined = undefined || aliasUndefined;
  }
  return resolved;
}

// A command token's name buffers, kept for the next token.
struct Buffers
{
  OdString name;
  OdString marked; // the name with the "_" of a global name in front
  bool inUse = false;
};

// The thread's buffers, found in its storage by one look-up (each use of a thread_local of a class
// looks it up again).
[[gnu::noinline]] Buffers& keptBuffers()
{
  thread_local Buffers kept;
  return kept;
}

bool isSetVar(const OdString& name)
{
  // Compared where the name is kept (every command token asks).
  using namespace std::literals;
  return CVyString::equalNoCase(name.str(), L"_SETVAR"sv) || CVyString::equalNoCase(name.str(), L"SETVAR"sv);
}
} // namespace

CVyCommandToken::CVyCommandToken() = default;

CVyCommandToken::CVyCommandToken(CVyString text, const CVyExpressionParser* parser) : m_token(std::move(text))
{
  resolve(parser);
}

void CVyCommandToken::Clear()
{
  m_token.str().clear();
  m_commandName.str().clear();
  m_command.release();
  m_keptGlobalName = nullptr;
  m_quoted = false;
  m_lisp = false;
  m_arx = false;
  m_setVar = false;
  m_lispRegistered = false;
  m_selectionChangesAllowed = true;
}

void CVyCommandToken::Reset(std::wstring_view text, const CVyExpressionParser* parser)
{
  Clear();
  m_token.str().assign(text);
  resolve(parser);
}

void CVyCommandToken::resolve(const CVyExpressionParser* parser)
{
  if (parser)
    m_selectionChangesAllowed = !parser->IsSelectionSetModificationProhibited();

  // The name is worked out in a buffer kept for the next token (a token made while that one is in
  // use works in one of its own). It becomes the command's name: the one a command found gives
  // where it differs from the typed one.
  Buffers& kept = keptBuffers(); // the thread's storage looked up once
  Buffers spare;
  Buffers& buffers = kept.inUse ? spare : kept;
  struct Release
  {
    bool* inUse; // null when the kept buffers were in use already
    ~Release()
    {
      if (inUse)
        *inUse = false;
    }
  } release{kept.inUse ? nullptr : &kept.inUse};
  kept.inUse = true;
  OdString& lookedUp = buffers.name;
  std::wstring& name = lookedUp.str();
  name.assign(m_token.str());
  while (!name.empty() && (name.back() == L' ' || name.back() == L'\n'))
    name.pop_back();
  if (!name.empty() && name[0] == L'\'') {
    m_quoted = true;
    name.erase(0, name.find_first_not_of(L'\''));
  }
  // "!name" is the command line's short form of evaluating a LISP expression (a variable's value).
  if (!name.empty() && (name[0] == L'(' || (name[0] == L'!' && name.size() > 1))) {
    m_lisp = true;
    return;
  }

  bool global = false;
  bool undefined = false;
  std::size_t prefix = 0;
  for (; prefix < name.size() && (name[prefix] == L'_' || name[prefix] == L'.'); ++prefix) {
    if (name[prefix] == L'_')
      global = true;
    else
      undefined = true;
  }
  if (prefix > 0)
    name.erase(0, prefix);

  // Without a command the name stays as typed; a command found gives its own.
  OdEdCommandStackPtr stack = odedRegCmds();
  if (stack.isNull() || name.empty()) {
    m_commandName.str().assign(name);
    return;
  }
  m_command = findCommand(stack.get(), lookedUp, global, undefined, buffers.marked);
  if (m_command.isNull() && isSystemVariable(CVyString(name))) {
    m_command = findCommand(stack.get(), OdString(L"SETVAR"), true, false, buffers.marked);
    m_setVar = !m_command.isNull();
  }
  if (m_command.isNull()) {
    // Only a name that is neither a command nor a variable is looked up as an alias; an alias
    // of a missing command is reported by the command's name.
    const std::wstring aliased = aliasedName(name, global, undefined);
    if (!aliased.empty()) {
      name = aliased;
      m_command = findCommand(stack.get(), lookedUp, global, undefined, buffers.marked);
    }
  }
  if (m_command.isNull()) {
    m_commandName.str().assign(name);
    return;
  }
  // The command's names, read where a command of the program keeps them (asked what it is once).
  const OdEdCommand* command = m_command.get();
  const CVyCommand* own = VyCachedCast<const CVyCommand>(command);
  OdString scratch;
  const auto nameOf = [&](const OdString* kept,
                          const OdString& (*read)(const OdEdCommand*, OdString&)) -> const OdString& {
    return kept ? *kept : read(command, scratch);
  };
  m_keptGlobalName = own ? own->KeptGlobalName() : nullptr;
  m_setVar = m_setVar || isSetVar(nameOf(m_keptGlobalName, &VyGlobalNameOf));
  m_lispRegistered =
    (command->flags() & kDefinedInLISP) != 0 ||
    std::wstring_view(nameOf(own ? own->KeptGroupName() : nullptr, &VyGroupNameOf).str())
        .find(std::wstring_view(L"LISP", 4)) != std::wstring_view::npos;
  m_lisp = m_lispRegistered;
  m_commandName.str().assign(nameOf(own ? own->KeptLocalName() : nullptr, &VyLocalNameOf).str());
}
