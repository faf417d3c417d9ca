// Command tokens: which command a typed text names (directly or through the current profile's
// aliases), and what kind of token it is; the kernel's command base; keyword arrays.
#include "DbSysVarDict.h"
#include "ResBuf.h"
#include "EdCommandStack.h"
#include "EdExceptions.h"
#include "RxSysRegistry.h"
#include "cvycommand.h"
#include "cvycommandtoken.h"
#include "cvykeywordarray.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "fakesystemservices.h"
#include "parsingfixture.h"

#include <map>

namespace parsingtest
{
namespace
{
// A command whose names, flags and result code a test can choose. Without a group it falls back to
// the group name of CVyCommand.
class TestCommand : public CVyCommand
{
public:
  TestCommand(const char* global, const char* group = nullptr, OdInt32 flags = 0)
    : m_global(global), m_group(group ? OdString(group) : OdString())
  {
    AddFlags(flags);
  }
  const OdString globalName() const override { return m_global; }
  const OdString groupName() const override { return m_group.isEmpty() ? CVyCommand::groupName() : m_group; }
  int Execute(OdEdCommandContext*) override { return result; }

  // Public so that a test can change what the next Execute returns and watch how the base class
  // reports it.
  int result = 5100;

private:
  OdString m_global;
  OdString m_group;
};

// Registers a small set of commands and one system variable for each test. The commands are
// members, so they outlive TearDown, where the SDK and its command stack are shut down.
class CommandToken : public SdkStarted
{
protected:
  void SetUp() override
  {
    // Has to come first: the command stack and the system registry used below exist only once the
    // SDK is initialized.
    SdkStarted::SetUp();
    OdEdCommandStackPtr stack = odedRegCmds();
    for (OdEdCommand* c : std::initializer_list<OdEdCommand*>{&line, &zoom, &setvar, &plugin, &lispCmd})
      stack->addCommand(c);
    // OSMODE is the one variable known here. A token finds it through this dictionary, so a name
    // missing from it is not taken for a variable.
    OdRxDictionaryPtr variables = odrxCreateRxDictionary();
    variables->putAt(OdString(L"OSMODE"), OdResBuf::newRb(OdResBuf::kRtInt16).get());
    odrxSysRegistry()->putAt(ODDB_SYSVARDICT, variables.get());
  }

  OdStaticRxObject<TestCommand> line{"_LINE"};
  OdStaticRxObject<TestCommand> zoom{"_ZOOM", nullptr, 0x1};
  OdStaticRxObject<TestCommand> setvar{"_SETVAR"};
  // The global name has no leading underscore, unlike the built-in style above, so that typing
  // "_PLUGCMD" tests the lookup for such names.
  OdStaticRxObject<TestCommand> plugin{"PLUGCMD", "PLUGIN"};
  OdStaticRxObject<TestCommand> lispCmd{"C:DRAW", "VY_LISP_1", 0x800};
};

TEST_F(CommandToken, KindsAndCommands)
{
  // With LINE undefined, the plain name must find nothing, while the forms with a dot still reach
  // the command.
  line.undefine(true);
  struct Case
  {
    const wchar_t* text;
    OdEdCommand* command;
    const char* name;
    bool quoted, lisp, setVar, lispRegistered;
  };
  // Leading marks and trailing blanks drop out of the command name: "''_ZOOM" gives ZOOM and is
  // quoted. An opening parenthesis, or "!" with a name after it, makes the token LISP with an
  // empty command name, but "!" alone stays an ordinary unknown name. A variable name resolves to
  // SETVAR, so "osmode" yields the setvar command and its name.
  const Case cases[] = {
    {L"ZOOM ", &zoom, "ZOOM", false, false, false, false},
    {L"_zoom\n", &zoom, "ZOOM", false, false, false, false},
    {L"'ZOOM", &zoom, "ZOOM", true, false, false, false},
    {L"''_ZOOM", &zoom, "ZOOM", true, false, false, false},
    {L"LINE", nullptr, "LINE", false, false, false, false}, // undefined
    {L"._LINE", &line, "LINE", false, false, false, false},
    {L"_.LINE", &line, "LINE", false, false, false, false},
    {L"_PLUGCMD", &plugin, "PLUGCMD", false, false, false, false}, // global name without "_"
    {L"osmode", &setvar, "SETVAR", false, false, true, false},
    {L"'SETVAR", &setvar, "SETVAR", true, false, true, false},
    {L"C:DRAW", &lispCmd, "C:DRAW", false, true, false, true},
    {L"(setq a 1) ", nullptr, "", false, true, false, false},
    {L"'(getvar \"OSMODE\")", nullptr, "", true, true, false, false},
    {L"!pt", nullptr, "", false, true, false, false}, // a variable's value
    {L"!", nullptr, "!", false, false, false, false},
    {L"FOO ", nullptr, "FOO", false, false, false, false},
    {L"", nullptr, "", false, false, false, false},
  };
  // A token made for the text, and one kept from the case before (of another kind) and made again
  // for it in place, answer alike.
  CVyCommandToken kept(L"'SETVAR", nullptr);
  // The kept token starts as a quoted SETVAR and goes through the whole table. A flag or command
  // that Reset failed to clear would show up in the next case that expects it off.
  for (const Case& c : cases) {
    const CVyCommandToken made(c.text, nullptr);
    kept.Reset(c.text, nullptr);
    // The cast gives both list elements the same pointer type; without it the type of the braced
    // list could not be deduced, as one token is const and the other is not.
    for (const CVyCommandToken* token : {&made, static_cast<const CVyCommandToken*>(&kept)}) {
      const std::string label = CVyString(c.text).ansi_str() + (token == &kept ? " (made again)" : "");
      // The token text stays exactly as typed, including trailing blanks and line feeds; only the
      // command name is cleaned.
      EXPECT_EQ(token->GetToken(), CVyString(c.text)) << label;
      EXPECT_EQ(token->GetCommand(), c.command) << label;
      EXPECT_EQ(token->GetCommandName().ansi_str(), c.name) << label;
      EXPECT_EQ(token->IsQuoted(), c.quoted) << label;
      EXPECT_EQ(token->IsLISP(), c.lisp) << label;
      EXPECT_EQ(token->IsSetVarCommand(), c.setVar) << label;
      EXPECT_EQ(token->IsLISPRegisteredCommand(), c.lispRegistered) << label;
      // The table has no column for this value, so the freshly made token supplies the expected
      // one.
      EXPECT_EQ(token->KeptGlobalName(), made.KeptGlobalName()) << label;
      EXPECT_FALSE(token->IsVyARX()) << label;
    }
  }
  // Emptied, it names nothing.
  kept.Reset(L"ZOOM", nullptr);
  kept.Clear();
  EXPECT_TRUE(kept.GetToken().isEmpty());
  EXPECT_TRUE(kept.GetCommandName().isEmpty());
  EXPECT_EQ(kept.GetCommand(), nullptr);
  EXPECT_EQ(kept.KeptGlobalName(), nullptr);
  EXPECT_FALSE(kept.IsQuoted() || kept.IsLISP() || kept.IsSetVarCommand() || kept.IsLISPRegisteredCommand());
  line.undefine(false);
}

// A profile whose aliases are a fixed table, looked up as typed (the profile's own trimming and
// case rules are its tests' business).
class AliasProfile : public CVyProfile
{
public:
  CVyString GetName() const override { return CVyString(L"aliases"); }
  CVySettings* GetSettings() override { return nullptr; }
  CVySystemFiles* GetSystemFiles() override { return nullptr; }
  // Only the lookup key is put in upper case. A name without an entry comes back as it was passed,
  // which is how the caller sees that there is no alias.
  CVyString ResolveAlias(const CVyString& name) override
  {
    CVyString key = name;
    key.makeUpper();
    const auto it = aliases.find(key.str());
    return it == aliases.end() ? name : CVyString(it->second);
  }
  // Keys must be in upper case, since the lookup converts the name before searching; a key such as
  // "l" would never be found.
  std::map<std::wstring, std::wstring> aliases;
};

class OneProfile : public CVyProfileManager
{
public:
  CVyProfile* ProfileGetCurrent() override { return current; }
  CVyProfile* ProfileGetFixed() override { return nullptr; }
  void addReactor(CVyProfileManagerReactor*) override {}
  void removeReactor(CVyProfileManagerReactor*) override {}
  CVyString GetUserVersion() override { return CVyString(); }
  // Not owned. Null stands for having no current profile, which the alias test uses at its end.
  CVyProfile* current = nullptr;
};

TEST_F(CommandToken, NamesThatAreNoCommandOrVariableRunTheCommandOfTheirAlias)
{
  noru::test::FakeSystemServices hub;
  // Declared after the hub, so it is destroyed first, while the hub it points to still exists.
  noru::test::SystemServicesScope scope(&hub);
  AliasProfile profile;
  // The entries for LINE and OSMODE are traps: both lead to ZOOM, so a lookup that tried aliases
  // before commands and variables would return the wrong command.
  profile.aliases = {{L"L", L"LINE"},    {L"GL", L"_LINE"},    {L"ZZ", L"NOSUCH"},
                     {L"LINE", L"ZOOM"}, {L"OSMODE", L"ZOOM"}, {L"SELF", L"self"},
                     {L"D", L"C:DRAW"},  {L"Z", L"zoom \n"},   {L"U", L"_."}};
  OneProfile profiles;
  profiles.current = &profile;
  hub.profileManager = &profiles;

  struct Case
  {
    const wchar_t* text;
    OdEdCommand* command;
    const char* name;
    bool quoted, lisp, setVar;
  };
  // "l" with a line feed is trimmed, finds the alias L and ends at LINE. "_L" loses its underscore
  // before the alias lookup. SELF resolves to itself and must end there without looping, and U,
  // whose alias holds only marks, keeps its typed name. The quoted flag comes from the typed text,
  // while the LISP flag follows the command found, as D shows.
  const Case cases[] = {
    {L"L", &line, "LINE", false, false, false},
    {L"l\n", &line, "LINE", false, false, false},
    {L"'Z", &zoom, "ZOOM", true, false, false}, // the alias's blanks and line feed go
    {L"_L", &line, "LINE", false, false, false},
    {L"GL", &line, "LINE", false, false, false},        // the alias asks for the global name
    {L"ZZ", nullptr, "NOSUCH", false, false, false},    // reported by the missing command's name
    {L"LINE", &line, "LINE", false, false, false},      // a command is never an alias
    {L"OSMODE", &setvar, "SETVAR", false, false, true}, // nor is a variable
    {L"SELF", nullptr, "SELF", false, false, false},
    {L"U", nullptr, "U", false, false, false}, // an alias of marks alone names nothing
    {L"D", &lispCmd, "C:DRAW", false, true, false},
    {L"NONE", nullptr, "NONE", false, false, false},
  };
  for (const Case& c : cases) {
    const CVyCommandToken token(c.text, nullptr);
    const std::string label = CVyString(c.text).ansi_str();
    // Resolving an alias changes the command and its name but not the token text, which stays what
    // the user typed.
    EXPECT_EQ(token.GetToken(), CVyString(c.text)) << label;
    EXPECT_EQ(token.GetCommand(), c.command) << label;
    EXPECT_EQ(token.GetCommandName().ansi_str(), c.name) << label;
    EXPECT_EQ(token.IsQuoted(), c.quoted) << label;
    EXPECT_EQ(token.IsLISP(), c.lisp) << label;
    EXPECT_EQ(token.IsSetVarCommand(), c.setVar) << label;
  }

  // Without a current profile, or with the alias's command undefined, the name finds nothing.
  line.undefine(true);
  // The alias still leads to LINE here, but an undefined command is not found through an alias
  // either.
  EXPECT_EQ(CVyCommandToken(L"L", nullptr).GetCommand(), nullptr);
  line.undefine(false);
  profiles.current = nullptr;
  EXPECT_EQ(CVyCommandToken(L"L", nullptr).GetCommand(), nullptr);
  // With no alias to follow, the command name falls back to the typed text.
  EXPECT_EQ(CVyCommandToken(L"L", nullptr).GetCommandName(), CVyString(L"L"));
}

TEST_F(CommandToken, CopiesShareTheCommandAndCarryTheSelectionSwitch)
{
  std::vector<std::string> log;
  NotingParser parser("p", OdResBufPtr(), log);
  // Set before the token is made. The token takes the prohibition from its parser and the copy
  // keeps it; a token without a parser allows modifications.
  parser.ProhibitSelectionSetModifications(true);
  const CVyCommandToken typed(L"LINE", &parser);
  CVyCommandToken copy = typed;
  EXPECT_EQ(copy.GetCommand(), &line);
  EXPECT_FALSE(copy.IsSelectionSetModificationAllowed());
  EXPECT_TRUE(CVyCommandToken(L"LINE", nullptr).IsSelectionSetModificationAllowed());
  EXPECT_EQ(CVyCommandToken().GetCommand(), nullptr);
}

// Execute returns a number, and the command base turns it into a normal return, a cancel or an
// error for the SDK's command stack.
TEST_F(CommandToken, CommandBaseMapsResultCodes)
{
  // The local name is derived from the global name "_LINE" by dropping the underscore.
  EXPECT_EQ(line.localName(), OdString(L"LINE"));
  EXPECT_EQ(line.groupName(), OdString(CVyCommand::GetBuiltInGroupName()));
  EXPECT_EQ(zoom.flags(), 0x1);
  // Added flags are combined with those already set: 0x1 and 0x400000 give 0x400001.
  zoom.AddFlags(0x400000);
  EXPECT_EQ(zoom.flags(), 0x400001);

  OdEdCommandStackPtr stack = odedRegCmds();
  line.result = 5000;
  EXPECT_NO_THROW(stack->executeCommand(&line, nullptr));
  line.result = -5002;
  EXPECT_THROW(stack->executeCommand(&line, nullptr), OdEdCancel);
  line.result = -5001;
  // Two handlers are needed to tell the outcomes apart: a failure must arrive as an OdError that
  // is not an OdEdCancel, and its description must contain the command's global name. The cancel
  // handler stands first so that the more general one cannot take a cancel.
  try {
    stack->executeCommand(&line, nullptr);
    ADD_FAILURE() << "a failed command did not raise";
  } catch (const OdEdCancel&) {
    ADD_FAILURE() << "a failure is no cancel";
  } catch (const OdError& e) {
    EXPECT_NE(e.description().find(L"_LINE"), -1);
  }

  // Every document has a LISP group of its own.
  int a = 0, b = 0;
  // The addresses of two ints stand in for documents. This works only as long as the group name is
  // formed from the pointer value and the document is not accessed.
  const CVyString groupA = CVyCommand::GetLISPGroupName(reinterpret_cast<CVyDocument*>(&a));
  EXPECT_NE(groupA.find(L"LISP"), -1);
  EXPECT_NE(groupA, CVyCommand::GetLISPGroupName(reinterpret_cast<CVyDocument*>(&b)));
  // Asking again for the same document must give the same name, or commands registered under it
  // could not be found later.
  EXPECT_EQ(groupA, CVyCommand::GetLISPGroupName(reinterpret_cast<CVyDocument*>(&a)));
}

TEST(KeywordArray, PairsByIndex)
{
  CVyKeywordArray keywords;
  keywords.push_back(L"_Yes", L"Oui");
  keywords.push_back(L"_No", L"Non");
  ASSERT_EQ(keywords.size(), 2);
  EXPECT_EQ(keywords.global(1), CVyString(L"_No"));
  EXPECT_EQ(keywords.local(0), CVyString(L"Oui"));
  // Valid indexes run from 0 to size - 1, so 2 is the first one past the end; it raises an error,
  // as does a negative index.
  EXPECT_THROW(keywords.global(2), OdError);
  EXPECT_THROW(keywords.local(-1), OdError);
}
} // namespace
} // namespace parsingtest
