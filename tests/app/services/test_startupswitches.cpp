/*
 * Builds startup switch objects from argument lists and checks what their getters report, from
 * plain parsing to file lookup and logging. Parse cases sit in a table whose rows pair arguments
 * with a check. A second table is expanded from the switch definition file, and a mode number
 * picks the getter that proves an entry took effect. Later tests call setters and GetValue
 * directly, or install a fake services hub, because a name can be looked up when its getter is
 * read and not when it is parsed. The hub, the resources object and the working folder are global,
 * so a test that sets one clears it again for the tests that follow.
 */
#include <functional>
#include <memory>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "cvyaccessors.h"
#include "cvyresources.h"
#include "services/cvystartupswitches.h"
#include "cvyutils.h"
#include "support/fakesystemservices.h"
#include "support/paths.h"

namespace
{
// Puts a first element in front of the arguments, in the place of the program name on a real
// command line, so that no tested argument sits at index 0. The count includes it: two arguments
// give 3. The argument vector is null, which leaves the list as the only source of the texts.
std::unique_ptr<CVyStartupSwitches> parse(const QStringList& args)
{
  QStringList list{QStringLiteral("noru")};
  list << args;
  int count = list.size();
  return std::make_unique<CVyStartupSwitches>(count, nullptr, list);
}

// Builds the expected value for getters that return several strings. Vectors compare element by
// element, so order and duplicates count.
std::vector<CVyString> texts(std::initializer_list<const wchar_t*> items)
{
  std::vector<CVyString> result;
  for (const wchar_t* item : items)
    result.emplace_back(item);
  return result;
}

struct ParseCase
{
  // Becomes the last part of the gtest name, so it must be unique within the table and hold only
  // letters, digits or underscores.
  const char* name;
  QStringList args;
  // Holds the expectations itself, so a failure is reported at the line of the row and not in the
  // shared test body.
  std::function<void(const CVyStartupSwitches&)> check;
};

class StartupSwitchParse : public ::testing::TestWithParam<ParseCase>
{};

TEST_P(StartupSwitchParse, GivesTheExpectedSettings)
{
  // A fresh object for each row keeps settings from leaking between rows.
  const auto switches = parse(GetParam().args);
  GetParam().check(*switches);
}

// The rows install no services hub, so file getters give back the names as typed instead of
// looked-up paths.
const ParseCase kParseCases[] = {
  {"LoneValueSwitchStoresNothing",
   {"-t"},
   [](const CVyStartupSwitches& s) {
     // The arguments end while -t still waits for its value. Nothing is stored, and the switch
     // text does not turn into a drawing either.
     EXPECT_TRUE(s.GetTemplate().isEmpty());
     EXPECT_TRUE(s.GetDrawingFiles().empty());
   }},
  {"SwitchIsRefusedAsValue",
   {"-t", "-nologo", "a.dwg"},
   [](const CVyStartupSwitches& s) {
     // -nologo arrives while -t waits, so it is refused as a value and also has no effect as a
     // switch. The wait goes on, and a.dwg ends it as the template, which is why no drawing is
     // left.
     EXPECT_EQ(s.GetTemplate(), CVyString(L"a.dwg"));
     EXPECT_FALSE(s.IsNoLogo());
     EXPECT_TRUE(s.GetDrawingFiles().empty());
     EXPECT_TRUE(s.GetDrawingFile().isEmpty());
   }},
  {"UpperCaseSwitch", {"-NOLOGO"}, [](const CVyStartupSwitches& s) { EXPECT_TRUE(s.IsNoLogo()); }},
  {"MixedCaseSwitch", {"-NoLogo"}, [](const CVyStartupSwitches& s) { EXPECT_TRUE(s.IsNoLogo()); }},
  {"SlashIsNoSwitchPrefix",
   {"/nologo"},
   [](const CVyStartupSwitches& s) {
     EXPECT_FALSE(s.IsNoLogo());
     // A leading slash has no special meaning, so an absolute path such as /home/a.dwg can be
     // given as a drawing.
     EXPECT_EQ(s.GetDrawingFile(), CVyString(L"/nologo"));
   }},
  {"GluedAndUnknownSwitchesAreDrawings",
   {"-tfoo", "-t=foo", "-nosuch"},
   [](const CVyStartupSwitches& s) {
     // A switch must match as a whole text, with its value in the next argument. -tfoo and -t=foo
     // therefore do not set a template, and unmatched texts are kept as drawings even with a
     // leading dash.
     EXPECT_EQ(s.GetDrawingFiles(), texts({L"-tfoo", L"-t=foo", L"-nosuch"}));
     EXPECT_TRUE(s.GetTemplate().isEmpty());
   }},
  {"BareAndDashDDrawingsAccumulate",
   {"a.dwg", "-d", "b.dwg", "c.dwg"},
   [](const CVyStartupSwitches& s) {
     EXPECT_EQ(s.GetDrawingFiles(), texts({L"a.dwg", L"b.dwg", L"c.dwg"}));
     // The single drawing is the last one given, whether it came bare or after -d.
     EXPECT_EQ(s.GetDrawingFile(), CVyString(L"c.dwg"));
   }},
  {"EmptyArgumentEmptiesTheDrawingFileOnly",
   {"a.dwg", ""},
   [](const CVyStartupSwitches& s) {
     EXPECT_EQ(s.GetDrawingFiles(), texts({L"a.dwg"}));
     // An empty argument overwrites the single drawing but is not added to the list, so the two
     // getters can disagree: the list still holds a.dwg.
     EXPECT_TRUE(s.GetDrawingFile().isEmpty());
   }},
  {"SupportFoldersAreReplacedWhole",
   {"-s", "x;y", "-s", "z"},
   [](const CVyStartupSwitches& s) { EXPECT_EQ(s.GetSupportFolders(), texts({L"z"})); }},
  {"SupportFoldersSplitAtSemicolon",
   {"-s", "x;y"},
   [](const CVyStartupSwitches& s) {
     // One value yields two folders here, whereas in the row above a second -s discards x and y
     // instead of adding z to them.
     EXPECT_EQ(s.GetSupportFolders(), texts({L"x", L"y"}));
   }},
  {"ModulesToLoadAppendOnePerOccurrence",
   {"-ld", "a", "-ld", "b;c"},
   [](const CVyStartupSwitches& s) {
     // Unlike -s, the value is not split at semicolons, and a repeated switch adds to the list:
     // two occurrences give two entries, with b;c kept whole.
     EXPECT_EQ(s.GetStartupLoadModules(), texts({L"a", L"b;c"}));
   }},
  {"AssertsIgnoredByDefault", {}, [](const CVyStartupSwitches& s) { EXPECT_TRUE(s.IsIgnoreAllAsserts()); }},
  {"ShowAssertsThenIgnore",
   {"-sa", "-ia"},
   [](const CVyStartupSwitches& s) { EXPECT_TRUE(s.IsIgnoreAllAsserts()); }},
  {"IgnoreAssertsThenShow",
   {"-ia", "-sa"},
   [](const CVyStartupSwitches& s) { EXPECT_FALSE(s.IsIgnoreAllAsserts()); }},
  {"PrintConfigImportIsHidden",
   {"-importprintconfig"},
   [](const CVyStartupSwitches& s) {
     // One switch sets two flags, so a change to either setting has to keep the pair together.
     EXPECT_TRUE(s.IsPrintConfigImport());
     EXPECT_TRUE(s.IsHidden());
   }},
  {"VersionInAnyCase",
   {"--VERSION"},
   [](const CVyStartupSwitches& s) { EXPECT_TRUE(s.ShowVersionInformation()); }},
  {"LaterTextValueReplaces",
   {"-p", "first", "-p", "second"},
   [](const CVyStartupSwitches& s) { EXPECT_EQ(s.GetProfile(), CVyString(L"second")); }},
  {"UrlLosesTrailingWhiteSpace",
   {"-url", "https://example.org/a b \t"},
   [](const CVyStartupSwitches& s) {
     // Only white space at the end goes, here a blank and a tab. The blank between a and b stays.
     EXPECT_EQ(s.GetCloudStorageUrl(), CVyString(L"https://example.org/a b"));
   }},
  // A second start's message: every argument in quotes and a blank, split at the quotes, so the
  // last element keeps the blank.
  {"SecondStartMessageDrawingLosesTrailingBlank",
   {"a.dwg", "b.dwg "},
   [](const CVyStartupSwitches& s) {
     EXPECT_EQ(s.GetDrawingFile(), CVyString(L"b.dwg"));
     EXPECT_EQ(s.GetDrawingFiles(), texts({L"a.dwg", L"b.dwg"}));
   }},
  {"RejectedValueWaitsForTheNextArgument",
   {"-w", "-h", "-p", "ws"},
   [](const CVyStartupSwitches& s) {
     // -h and -p are dropped while -w waits; ws becomes the workspace.
     EXPECT_EQ(s.GetWorkspace(), CVyString(L"ws"));
     // Switches dropped during the wait are not replayed once ws has ended it, so their settings
     // keep the defaults.
     EXPECT_FALSE(s.IsHidden());
     EXPECT_TRUE(s.GetProfile().isEmpty());
   }},
};

// The last argument names each test after its row, as in
// Table/StartupSwitchParse.GivesTheExpectedSettings/UpperCaseSwitch. Without it gtest would use
// the row's index, which shifts when rows are inserted.
INSTANTIATE_TEST_SUITE_P(Table, StartupSwitchParse, ::testing::ValuesIn(kParseCases),
                         [](const ::testing::TestParamInfo<ParseCase>& info) {
                           return std::string(info.param.name);
                         });

// Every entry of the switch table: found by its typed text in any letter case, and with the
// effect its getter shows.
struct TableEntry
{
  const wchar_t* typed;
  int mode;
  bool takesValue;
};

// The macro turns each line of the included file into one initializer, so the table follows that
// file without being kept by hand. #kind makes text of the kind argument, and takesValue is true
// only where it is spelt Value. The value name and the help text are dropped.
const TableEntry kTable[] = {
#define VY_STARTUP_SWITCH(typed, mode, kind, valueName, help) {typed, mode, std::string(#kind) == "Value"},
#include "cvystartupswitches.def"
#undef VY_STARTUP_SWITCH
};

using Probe = std::function<bool(const CVyStartupSwitches&)>;

// Gives a predicate that is true once the switch with this mode has taken effect, with "value" as
// the expected text for switches that take one. A number without a case gives an empty function,
// so a table entry added without a case here stops the table test.
Probe probeFor(int mode)
{
  const CVyString v(L"value");
  // Captures by value because the returned predicates outlive this call; each [=] below copies
  // has, and v with it.
  auto has = [v](const CVyString& text) { return text == v; };
  switch (mode) {
  case 1:
    return [=](const CVyStartupSwitches& s) { return has(s.GetScript()); };
  case 2:
    return [=](const CVyStartupSwitches& s) { return has(s.GetTemplate()); };
  case 3:
    return [=](const CVyStartupSwitches& s) { return has(s.GetHardwareConfiguration()); };
  case 4:
    return [=](const CVyStartupSwitches& s) { return has(s.GetView()); };
  case 5:
    return [=](const CVyStartupSwitches& s) { return s.GetSupportFolders() == std::vector<CVyString>{v}; };
  case 6:
    return [](const CVyStartupSwitches& s) { return s.IsDefaultPointingDevice(); };
  case 7:
    return [](const CVyStartupSwitches& s) { return s.IsNoLogo(); };
  case 8:
    return [=](const CVyStartupSwitches& s) { return has(s.GetProfile()); };
  case 9:
    return [](const CVyStartupSwitches& s) { return s.IsNoSSM(); };
  case 10:
    // Searches instead of comparing for equality, because this getter turns the given name into an
    // absolute path.
    return [](const CVyStartupSwitches& s) { return s.GetSheetSet().find(L"value") >= 0; };
  case 11:
    return [=](const CVyStartupSwitches& s) { return has(s.GetWorkspace()); };
  case 12:
    return [=](const CVyStartupSwitches& s) { return has(s.GetPlotFile()); };
  case 13:
    return [](const CVyStartupSwitches& s) { return s.IsIgnoreAllAsserts(); };
  case 14:
    // Negated, since ignoring asserts is the default and this switch turns it off.
    return [](const CVyStartupSwitches& s) { return !s.IsIgnoreAllAsserts(); };
  case 15:
    // The size shows that the value was added to the list exactly once as well as being set as the
    // single drawing.
    return
      [=](const CVyStartupSwitches& s) { return has(s.GetDrawingFile()) && s.GetDrawingFiles().size() == 1; };
  case 16:
    return [](const CVyStartupSwitches& s) { return s.IsMinimized(); };
  case 17:
    return [](const CVyStartupSwitches& s) { return s.IsAutomation(); };
  case 18:
    return [](const CVyStartupSwitches& s) { return s.IsPerformanceMonitor(); };
  case 19:
    return [](const CVyStartupSwitches& s) { return s.ShowVersionInformation(); };
  case 21:
    return [](const CVyStartupSwitches& s) { return s.IsHidden(); };
  case 22:
    return [](const CVyStartupSwitches& s) { return s.IsMigration(); };
  case 23:
    return [](const CVyStartupSwitches& s) { return s.IsResetProfile(); };
  case 24:
    return [](const CVyStartupSwitches& s) { return s.IsIgnoreBlacklist(); };
  case 26:
    return [](const CVyStartupSwitches& s) { return s.IsATFBombed(); };
  case 27:
    return [](const CVyStartupSwitches& s) { return s.IsUseCrashpad(); };
  case 28:
    return [](const CVyStartupSwitches& s) { return s.IsDisableHighDpi(); };
  case 29:
    return [=](const CVyStartupSwitches& s) { return has(s.GetGLProfileName()); };
  case 30:
    return [=](const CVyStartupSwitches& s) { return has(s.GetAnglePlatformName()); };
  case 31:
    return [](const CVyStartupSwitches& s) { return s.IsCrashOnExit(); };
  case 32:
    return
      [=](const CVyStartupSwitches& s) { return s.GetStartupLoadModules() == std::vector<CVyString>{v}; };
  case 33:
    return [](const CVyStartupSwitches& s) { return s.IsPrintConfigImport() && s.IsHidden(); };
  case 34:
    return [=](const CVyStartupSwitches& s) { return has(s.GetCloudStorageUrl()); };
  case 35:
    return [](const CVyStartupSwitches& s) { return s.IsLogging(); };
  case 36:
    return [](const CVyStartupSwitches& s) { return s.ShowHelp(); };
  case 40:
    return [](const CVyStartupSwitches& s) { return s.IsTestService(); };
  default:
    return nullptr;
  }
}

TEST(StartupSwitchTable, EveryEntryIsFoundAndTakesEffect)
{
  // Serves as the baseline with no arguments: it answers the mode lookups and shows that a probe
  // is false before its switch is given.
  const auto empty = parse({});
  // The count has to change together with the definition file, so an entry cannot appear or vanish
  // unnoticed.
  ASSERT_EQ(std::size(kTable), 36u);
  for (const TableEntry& entry : kTable) {
    const QString typed = QString::fromWCharArray(entry.typed);
    SCOPED_TRACE(typed.toStdString());
    EXPECT_EQ(empty->GetMode(CVyString(typed)), entry.mode);
    EXPECT_EQ(empty->GetMode(CVyString(typed.toUpper())), entry.mode);

    const Probe probe = probeFor(entry.mode);
    // Calling an empty std::function throws, so a mode without a probe has to end the test here.
    ASSERT_TRUE(probe);
    // -ia sets what is already the default.
    if (entry.mode != 13) {
      // If the probe were already true without the switch, the check after parsing would prove
      // nothing.
      EXPECT_FALSE(probe(*empty));
    }
    QStringList args{typed};
    if (entry.takesValue)
      args << QStringLiteral("value");
    const auto applied = parse(args);
    EXPECT_TRUE(probe(*applied));
    // A flag never swallows the next argument: it stays a drawing.
    if (!entry.takesValue) {
      EXPECT_EQ(parse({typed, QStringLiteral("x.dwg")})->GetDrawingFile(), CVyString(L"x.dwg"));
    }
  }
}

TEST(StartupSwitchTable, ModesOfNamesOutsideTheTableAreZero)
{
  const auto switches = parse({});
  // Mode 0 means that the text is no switch. These are near misses: a missing dash, a slash, a
  // doubled letter, one dash too few or too many before version, and a trailing blank, which the
  // lookup does not trim.
  for (const wchar_t* text : {L"", L"-", L"--", L"b", L"/b", L"-bb", L"-version", L"---version", L"-nologo "})
    EXPECT_EQ(switches->GetMode(CVyString(text)), 0) << QString::fromWCharArray(text).toStdString();
  // The first text is what was typed and needs its dash; the second is the bare name. Letter case
  // is ignored.
  EXPECT_TRUE(CVyStartupSwitches::CheckParameterByMode(CVyString(L"-ActiveX"), CVyString(L"activex")));
  EXPECT_FALSE(CVyStartupSwitches::CheckParameterByMode(CVyString(L"activex"), CVyString(L"activex")));
}

// The mode passed to GetValue goes in and comes back. It stays as it was when the text is refused,
// so the next argument can be tried, and becomes 0 once a value is taken.
TEST(StartupSwitchValue, RejectedValueChangesNothingAndEmptyValueIsAccepted)
{
  auto switches = parse({});
  int mode = 2;
  // -H matches the switch -h in any letter case, so it cannot be the template for mode 2, and it
  // does not hide the program either.
  EXPECT_FALSE(switches->GetValue(mode, CVyString(L"-H")));
  EXPECT_EQ(mode, 2);
  EXPECT_FALSE(switches->IsHidden());
  EXPECT_TRUE(switches->GetTemplate().isEmpty());

  // An empty text is no switch, so it counts as a value and ends the wait.
  EXPECT_TRUE(switches->GetValue(mode, CVyString()));
  EXPECT_EQ(mode, 0);

  // For a mode that takes no value even an ordinary text is refused, and the mode is left alone.
  int unknown = 20;
  EXPECT_FALSE(switches->GetValue(unknown, CVyString(L"x")));
  EXPECT_EQ(unknown, 20);
}

TEST(StartupSwitchDrawing, ExistingDrawingMovesTheWorkingFolderAndEveryParseClearsIt)
{
  QTemporaryDir dir;
  const QString drawing = QDir(dir.path()).filePath(QStringLiteral("plan.dxf"));
  QFile file(drawing);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();

  // A folder set beforehand shows that parsing drops it even when the drawing does not exist; the
  // working folder then falls back to the current directory.
  CVyUtils::setWorkingDirPath(QStringLiteral("/somewhere/else"));
  parse({QStringLiteral("missing.dxf")});
  EXPECT_EQ(CVyUtils::workingDirPath(), QDir::currentPath());

  // The missing drawing comes last on purpose: it does not undo the folder set by the existing one
  // before it.
  parse({drawing, QStringLiteral("missing.dxf")});
  EXPECT_EQ(CVyUtils::workingDirPath(), QFileInfo(drawing).absolutePath());
  CVyUtils::setWorkingDirPath(QString());
}

TEST(StartupSwitchSetters, SetDrawingFileAppendsAndSettersLeaveOtherMembers)
{
  auto switches = parse({QStringLiteral("-nologo")});
  // The trailing blanks are cut off before the name is stored, so the list below holds x.dwg.
  switches->SetDrawingFile(CVyString(L"x.dwg  "));
  // Works like an empty argument: the single drawing becomes empty and the list gains nothing.
  switches->SetDrawingFile(CVyString());
  // The empty piece between two semicolons is kept, so a;;b makes three entries.
  switches->SetSupportFolders(CVyString(L"a;;b"));
  switches->SetCloudStorageUrl(CVyString(L"u \n"));
  switches->SetIsIgnoreAllAsserts(false);
  EXPECT_EQ(switches->GetDrawingFiles(), texts({L"x.dwg"}));
  EXPECT_TRUE(switches->GetDrawingFile().isEmpty());
  EXPECT_EQ(switches->GetSupportFolders(), texts({L"a", L"", L"b"}));
  EXPECT_EQ(switches->GetCloudStorageUrl(), CVyString(L"u"));
  EXPECT_FALSE(switches->IsIgnoreAllAsserts());
  EXPECT_TRUE(switches->IsNoLogo());
}

// Installs a fake hub as the global services before each test and detaches it afterwards, while
// the hub still exists, so that no later test reaches a destroyed object.
class StartupSwitchResolve : public ::testing::Test
{
protected:
  void SetUp() override { SetVySystemServices(&hub); }
  void TearDown() override { SetVySystemServices(nullptr); }
  noru::test::FakeSystemServices hub;
};

TEST_F(StartupSwitchResolve, FoundValuesBecomeFullPathsOnce)
{
  // Maps a name to the path its lookup gives; a name without an entry counts as not found.
  hub.files[L"plan.dxf"] = CVyString(L"/support/plan.dxf");
  hub.files[L"start.scr"] = CVyString(L"/support/start.scr");
  hub.files[L"a.dwt"] = CVyString(L"/support/a.dwt");
  const auto switches = parse({"-b", "start.scr", "-t", "a.dwt", "plan.dxf"});

  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(switches->GetScript(), CVyString(L"/support/start.scr"));
    EXPECT_EQ(switches->GetTemplate(), CVyString(L"/support/a.dwt"));
    EXPECT_EQ(switches->GetDrawingFile(), CVyString(L"/support/plan.dxf"));
  }
  // Two rounds of three getters make six reads but only three lookups, so a found path is kept and
  // not searched for again.
  EXPECT_EQ(hub.findCalls.size(), 3u);
  EXPECT_TRUE(switches->HasValid(CVyStartupSwitches::ResolvedValue::Script));
  EXPECT_TRUE(hub.messages.isEmpty());
  // The list keeps the names as given; only the last drawing is resolved.
  EXPECT_EQ(switches->GetDrawingFiles(), texts({L"plan.dxf"}));
}

TEST_F(StartupSwitchResolve, MissingValuesAreReportedOnceAndBecomeEmpty)
{
  const auto switches = parse({"-b", "gone.scr", "-t", "gone.dwt", "gone.dxf"});
  for (int call = 0; call < 2; ++call) {
    EXPECT_TRUE(switches->GetScript().isEmpty());
    EXPECT_TRUE(switches->GetTemplate().isEmpty());
    EXPECT_TRUE(switches->GetDrawingFile().isEmpty());
  }
  // Messages come in the order of the getter calls. Six reads give three of them, because a value
  // that was not found has become empty and is not reported again.
  EXPECT_EQ(hub.messages, (QStringList{QStringLiteral("Error|Cannot find script gone.scr|0"),
                                       QStringLiteral("Error|Cannot find drawing gone.dwt.|0"),
                                       QStringLiteral("Error|Cannot find drawing gone.dxf.|0")}));
}

TEST_F(StartupSwitchResolve, SheetSetBecomesAbsoluteAndMissingOneIsReportedButKept)
{
  QTemporaryDir dir;
  QFile existing(dir.filePath(QStringLiteral("set.dst")));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();

  const auto found = parse({"-set", existing.fileName()});
  EXPECT_EQ(found->GetSheetSet().toQString(), QDir::toNativeSeparators(existing.fileName()));

  const auto missing = parse({"-set", "missing.dst"});
  // A relative name is made absolute against the current directory, not against a support folder.
  const QString expected =
    QDir::toNativeSeparators(QDir::current().absoluteFilePath(QStringLiteral("missing.dst")));
  EXPECT_EQ(missing->GetSheetSet().toQString(), expected);
  // The second read must give the same path without adding a message, which the comparison of the
  // whole message list below checks.
  EXPECT_EQ(missing->GetSheetSet().toQString(), expected);
  EXPECT_EQ(hub.messages, QStringList{QStringLiteral("Error|Cannot find paper set missing.dst|0")});
}

TEST(StartupSwitchResolveWithoutHub, TemplateAndDrawingWaitForTheHubAndTheSheetSetDoesNot)
{
  const auto switches = parse({"-t", "a.dwt", "-set", "missing.dst", "plan.dxf"});
  // With no hub there is nobody to ask, so names come back as typed and are not marked as
  // resolved. That leaves a later read free to try again. The sheet set needs no hub for its
  // absolute path and is settled at the first read.
  EXPECT_EQ(switches->GetTemplate(), CVyString(L"a.dwt"));
  EXPECT_EQ(switches->GetDrawingFile(), CVyString(L"plan.dxf"));
  EXPECT_FALSE(switches->HasValid(CVyStartupSwitches::ResolvedValue::Template));
  EXPECT_TRUE(switches->GetSheetSet().toQString().endsWith(QStringLiteral("missing.dst")));
  EXPECT_TRUE(switches->HasValid(CVyStartupSwitches::ResolvedValue::SheetSet));

  noru::test::FakeSystemServices hub;
  hub.files[L"plan.dxf"] = CVyString(L"/support/plan.dxf");
  SetVySystemServices(&hub);
  // The same object now gives the full path, although it was parsed and already read before the
  // hub existed.
  EXPECT_EQ(switches->GetDrawingFile(), CVyString(L"/support/plan.dxf"));
  // The hub is local to this test, so it has to be detached before it goes out of scope.
  SetVySystemServices(nullptr);
}

TEST(StartupSwitchLogging, SettingsKeyTurnsLoggingOnWithoutTheSwitch)
{
  CVyResourcesImpl resources(noru::test::sourceDir() + QStringLiteral("/bin"));
  SetVyResources(&resources);
  // The key only has an effect under the organisation name that the program itself uses, so the
  // name is derived from the resources installed above.
  const QString organisation = CVyUtilsResources::resourceStringSimplified(resources.GetCompanyName());
  QSettings settings(organisation, QStringLiteral("Logging"));
  // Stored settings outlive the process; a key left by an interrupted run would make the first
  // expectation fail.
  settings.remove(QStringLiteral("log_enabled"));
  settings.sync();
  EXPECT_FALSE(parse({})->IsLogging());
  EXPECT_TRUE(parse({"-LOG"})->IsLogging());

  // Only the key's presence counts, not its value.
  settings.setValue(QStringLiteral("log_enabled"), false);
  settings.sync();
  EXPECT_TRUE(parse({})->IsLogging());
  settings.remove(QStringLiteral("log_enabled"));
  SetVyResources(nullptr);
}
} // namespace
