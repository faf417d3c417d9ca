// Unit conversions by a small unit file (its passes, synonyms, offsets, faults and cycles),
// character classes, distances and angles in the drawing's units, and the file search, file
// dialog, alerts and failures of the developer API against a hub that notes what it was asked.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <QFile>
#include <QDir>
#include <QTemporaryDir>

#include "apitestsupport.h"

using namespace noru::test::devapi;

namespace
{
// The hub's file dialog answers as a test says and notes how it was asked.
class FilesHub : public ApiHub
{
public:
  // A test sets the status and the name the dialog will answer with before it makes the call. The
  // name is handed out even when the status is a cancel.
  int dialogAnswer = QPX_OK;
  CVyString chosen;
  // -1 means that no dialog was opened. A test puts it back to -1 to prove that a call failed
  // before asking the user.
  int dialogKind = -1;
  CVyString dialogFilter, dialogDefault, dialogFolder;
  // Records the folder the API asks to have remembered. It is not what GetInitialDirPath returns,
  // so the two directions can be checked apart.
  CVyString rememberedFolder;
  // Set to true to simulate one user break.
  bool broken = false;

  int FileDialog(CVyUserIOFileNameTypes::_FileNameRetVal*, CVyString* result, int,
                 CVyUserIOFileNameTypes::_FileNameType type, const CVyString&, const CVyString& defaultName,
                 const CVyString& filter, const CVyString& folder, int*, CVyString*,
                 CVyUserIOFileNameTypes::_FileNameFlags, OdCodePageId**) override
  {
    // Kept as a plain number so that it can be compared with combined values such as 0x102.
    dialogKind = static_cast<int>(type);
    dialogFilter = filter;
    dialogDefault = defaultName;
    dialogFolder = folder;
    if (result)
      *result = chosen;
    return dialogAnswer;
  }
  // A fixed folder, so a test can recognise when the starting folder came from here and not from
  // the caller's default path.
  void GetInitialDirPath(InitialDir, CVyString& dir, const CVyFileData*) const override { dir = L"/remembered"; }
  void SetInitialDirPath(InitialDir, const CVyString& path) override { rememberedFolder = path; }
  bool userBreak() override
  {
    // Reading the break clears it, so one break is reported once.
    const bool was = broken;
    broken = false;
    return was;
  }
};

// Puts the recording hub in place of the one the base fixture set up, so each message, dialog and
// file search of a test goes through files.
class UnitsAndFilesTest : public ApiTest
{
protected:
  void SetUp() override
  {
    // The base has to run first because it creates the host that is handed to files below. files
    // is given its links before it is registered, since calls may reach it from then on.
    ApiTest::SetUp();
    files.inner = &hub;
    files.host = host.get();
    SetVySystemServices(&files);
  }
  // No file is read here; the name only appears in the messages about faults in the text.
  int load(const char* text) { return api.LoadUnitsFromText(L"vycad.unt", text); }
  FilesHub files;
};

// A semicolon starts a comment, $ a unit with its synonyms, = its factor and target unit, and > an
// offset added to the result. % names a unit that needs no relation. inchworm is there because it
// begins with the name of another unit.
const char* const kSmallUnitFile = "; lengths\n"
                                   "$inch,in\n"
                                   "=25.4 millimeter\n"
                                   "$millimeter,mm\n"
                                   "=0.001 meter\n"
                                   "%meter,metre\n"
                                   "$celsius\n"
                                   "=1 kelvin\n"
                                   ">273.15\n"
                                   "$inchworm\n"
                                   "=3 meter\n";

TEST_F(UnitsAndFilesTest, ConversionsFollowTheFilesRelationsBothWays)
{
  ASSERT_EQ(QPX_OK, load(kSmallUnitFile));
  // The five are inch, millimeter, meter, celsius and inchworm. kelvin occurs only as a target and
  // gets no record, yet it can be converted to and from.
  ASSERT_EQ(5u, api.GetUnits().size());
  // Names are held in upper case with a space on either side, so a search for a whole name does
  // not stop at INCHWORM when INCH is meant, nor accept INC.
  EXPECT_EQ(L" INCH IN ", api.GetUnits()[0].names);
  EXPECT_EQ(L" MILLIMETER ", api.GetUnits()[0].target);
  // Chained factors multiply: inch to meter is 25.4 * 0.001 = 0.0254, and the way down divides by
  // the same number. With the offset, 20 celsius gives 20 * 1 + 273.15 = 293.15, and the inverse
  // subtracts before it divides.
  const struct
  {
    double value;
    const wchar_t* from;
    const wchar_t* to;
    double expected;
  } cases[] = {
    {1.0, L"inch", L"millimeter", 25.4},    // first pass
    {25.4, L"mm", L"in", 1.0},              // first pass, the inverse
    {1.0, L"inch", L"meter", 0.0254},       // up the source's chain
    {1.0, L"meter", L"inch", 1.0 / 0.0254}, // down the target's chain
    {1.0, L"in", L"metre", 0.0254},         // a synonym is its first name
    {20.0, L"celsius", L"kelvin", 293.15},  // factor and offset
    {293.15, L"kelvin", L"celsius", 20.0},
    {7.0, L"INCH", L"inch", 7.0},           // one unit in two cases
    {1.0, L"inchworm", L"meter", 3.0},      // a longer name is a name of its own
  };
  for (const auto& c : cases) {
    double result = -1;
    EXPECT_EQ(QPX_OK, api.qpx_cvunitW(c.value, c.from, c.to, &result)) << c.from << " " << c.to;
    EXPECT_NEAR(c.expected, result, 1e-9) << c.from << " " << c.to;
  }
  double result = -1;
  EXPECT_EQ(QPX_ERROR, api.qpx_cvunitW(1.0, L"inch", L"kelvin", &result)) << "nothing relates them";
  EXPECT_EQ(QPX_ERROR, api.qpx_cvunitW(1.0, L"inc", L"meter", &result)) << "part of a name is none";
  EXPECT_EQ(QPX_OK, api.qpx_cvunitA(2.0, "in", "mm", &result));
  EXPECT_NEAR(50.8, result, 1e-9);
  EXPECT_EQ(QPX_ERROR, api.qpx_cvunitW(1.0, L"inch", L"mm", nullptr));
}

TEST_F(UnitsAndFilesTest, FaultsOfTheFileAreShownWithTheirLine)
{
  const struct
  {
    const char* text;
    const char* message;
    size_t kept;
  } cases[] = {
    {"=25.4 millimeter\n", "Error in file vycad.unt (line: 1).", 0},
    {"$inch\n$foot\n=12 inch\n", "Invalid relation in line 2.", 0},
    {"$inch\n=25.4 mm\n$foot\n", "Invalid relation in line 3.", 1},
    {"$inch\n=25.4\n", "Error in file vycad.unt (line: 2).", 0},
    {"%meter\n>1\n", "Error in file vycad.unt (line: 2).", 1},
    {"$none\n=0 meter\n", "Invalid relation in line 2.", 0},
  };
  for (const auto& c : cases) {
    // Records read before a fault are kept, so they are dropped here or they would count towards
    // the next row.
    api.FreeUnits();
    files.messages.clear();
    EXPECT_EQ(QPX_ERROR, load(c.text)) << c.text;
    // Has to stop the test on failure, because the checks below index the first message.
    ASSERT_EQ(1, files.messages.size()) << c.text;
    EXPECT_TRUE(files.messages[0].contains(QString::fromLatin1(c.message))) << files.messages[0].toStdString();
    EXPECT_TRUE(files.messages[0].startsWith(QStringLiteral("WARNING|"))) << files.messages[0].toStdString();
    EXPECT_EQ(c.kept, api.GetUnits().size()) << "records before the fault stay: " << c.text;
  }
  // A line of any length is one line: its names are all kept.
  api.FreeUnits();
  const std::string longName(300, 'x');
  ASSERT_EQ(QPX_OK, load(("$" + longName + ",short\n=2 meter\n").c_str()));
  double result = 0;
  EXPECT_EQ(QPX_OK, api.qpx_cvunitW(1.0, L"short", L"meter", &result));
  EXPECT_EQ(2.0, result);
}

TEST_F(UnitsAndFilesTest, RelationsInACycleEndTheSearch)
{
  // a and b point at each other, so a search that merely followed targets from a would never end.
  // c leads to d, which has no record, and nothing joins the two groups.
  ASSERT_EQ(QPX_OK, load("$a\n=2 b\n$b\n=3 a\n$c\n=5 d\n"));
  double result = 0;
  EXPECT_EQ(QPX_OK, api.qpx_cvunitW(1.0, L"a", L"b", &result));
  EXPECT_EQ(2.0, result);
  EXPECT_EQ(QPX_ERROR, api.qpx_cvunitW(1.0, L"a", L"c", &result)) << "answers instead of looping";
  EXPECT_EQ(QPX_ERROR, api.qpx_cvunitW(1.0, L"c", L"a", &result));
}

TEST_F(UnitsAndFilesTest, TheUnitFileIsFoundOnTheSearchPathsAndReadOnce)
{
  double result = -1;
  EXPECT_EQ(QPX_ERROR, api.qpx_cvunitW(1.0, L"inch", L"mm", &result)) << "no unit file";
  // A failed conversion for want of a unit file sets the result to 0, which the starting value of
  // -1 makes visible.
  EXPECT_EQ(0.0, result);
  EXPECT_TRUE(files.messages.isEmpty()) << "a missing file is no fault of the file";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("vycad.unt"));
  {
    // The block closes the file and so writes it out before the API reads it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kSmallUnitFile);
  }
  // The hub answers a search for this name with the path. The earlier failure must not have been
  // remembered, or this call would fail as well.
  files.files[L"vycad.unt"] = CVyString(path);
  EXPECT_EQ(QPX_OK, api.qpx_cvunitW(1.0, L"inch", L"mm", &result)) << "the next call looks again";
  EXPECT_NEAR(25.4, result, 1e-9);
  // With the file gone, a right answer can only come from the records already in memory.
  QFile::remove(path);
  EXPECT_EQ(QPX_OK, api.qpx_cvunitW(2.0, L"inch", L"mm", &result)) << "kept from the first read";
  EXPECT_NEAR(50.8, result, 1e-9);
}

TEST_F(UnitsAndFilesTest, CharacterClassesHoldOnlyForTheCodesTheyKnow)
{
  EXPECT_EQ(1, api.qpx_isalpha('q'));
  EXPECT_EQ(0, api.qpx_isalpha('1'));
  EXPECT_EQ(1, api.qpx_isdigit('7'));
  EXPECT_EQ(0, api.qpx_isdigit(300));
  EXPECT_EQ(0, api.qpx_isalpha(-5));
  // Cut to 16 bits this code would be 0x20, a space. The answer of 0 shows that the whole value is
  // judged.
  EXPECT_EQ(0, api.qpx_isspace(0x10020));
  EXPECT_EQ(1, api.qpx_isupper('Q'));
  EXPECT_EQ(1, api.qpx_isxdigit('f'));
  EXPECT_EQ(1, api.qpx_ispunct(';'));
  EXPECT_EQ(1, api.qpx_isprint(' '));
  EXPECT_EQ(0, api.qpx_isgraph(' '));
  EXPECT_EQ(1, api.qpx_iscntrl('\n'));
  EXPECT_EQ('A', api.qpx_toupper('a'));
  EXPECT_EQ('z', api.qpx_tolower('Z'));
  // 0x12345 loses its upper bits and comes back as 0x2345, since there is no case mapping for a
  // code that large.
  EXPECT_EQ(static_cast<short>(0x12345), api.qpx_toupper(0x12345)) << "cut to 16 bits, unmapped";
}

TEST_F(UnitsAndFilesTest, DistancesAndAnglesAreWrittenAndReadInTheDrawingsUnits)
{
  wchar_t text[32];
  ASSERT_EQ(QPX_OK, api.qpx_rtosW(3.14159, 2, 2, text, 32));
  EXPECT_STREQ(L"3.14", text);
  // A mark that the call must overwrite, so the empty string below is known to have been written.
  text[0] = L'x';
  EXPECT_EQ(QPX_OK, api.qpx_rtosW(3.14159, 2, 2, text, 1));
  EXPECT_STREQ(L"", text) << "a buffer of one takes the terminator only";
  // The size counts the terminator, so three places hold two characters of 3.14.
  ASSERT_EQ(QPX_OK, api.qpx_rtosW(3.14159, 2, 2, text, 3));
  EXPECT_STREQ(L"3.", text);
  char narrow[32];
  ASSERT_EQ(QPX_OK, api.qpx_angtosA(M_PI / 2, 0, 0, narrow, 32));
  EXPECT_STREQ("90", narrow);
  EXPECT_EQ(QPX_ERROR, api.qpx_rtosW(1.0, 9, 2, text, 32)) << "no such units";
  double value = -1;
  EXPECT_EQ(QPX_OK, api.qpx_distofW(L"12.5", 2, &value));
  EXPECT_EQ(12.5, value);
  EXPECT_EQ(QPX_OK, api.qpx_distofA("2.5", 4, &value)) << "read in the drawing's units, whatever is asked";
  EXPECT_EQ(2.5, value);
  value = -1;
  EXPECT_EQ(QPX_ERROR, api.qpx_distofW(L"twelve", 2, &value));
  EXPECT_EQ(-1.0, value) << "left as it was";
  EXPECT_EQ(QPX_OK, api.qpx_angtofW(L"90", 0, &value));
  EXPECT_NEAR(M_PI / 2, value, 1e-12);
  // Leading blanks are skipped and reading stops at the first character that does not belong to
  // the number, so 2.5e1 counts as 25 and the rest is ignored. Text without any number, as below,
  // is an error.
  EXPECT_EQ(QPX_OK, api.qpx_atofW(L" 2.5e1xyz", &value));
  EXPECT_EQ(25.0, value);
  value = -1;
  EXPECT_EQ(QPX_ERROR, api.qpx_atofA(L"abc", &value)) << "no number is reported";
  EXPECT_EQ(-1.0, value);
  // Comes last because the calls before it need the drawing.
  api.SetDatabase(nullptr);
  EXPECT_EQ(QPX_ERROR, api.qpx_rtosW(1.0, 2, 2, text, 32)) << "without a drawing";
  EXPECT_EQ(QPX_ERROR, api.qpx_distofW(L"1", 2, &value));
}

TEST_F(UnitsAndFilesTest, FileSearchCutsThePathAndReportsWhatItDidNotFind)
{
  files.files[L"found.lsp"] = CVyString(L"/support/found.lsp");
  wchar_t path[260];
  ASSERT_EQ(QPX_OK, api.qpx_findfileW(L"found.lsp", path));
  EXPECT_STREQ(L"/support/found.lsp", path);
  EXPECT_EQ(QPX_ERROR, api.qpx_findfileW(L"missing.lsp", path));
  // The error number is set along with the status when a file is not found.
  EXPECT_EQ(106, errorNumber());
  // The path has 1 + 400 + 9 = 410 characters. It is cut to the 259 that fit a buffer of 260 with
  // its terminator, and the call still succeeds.
  const std::wstring deep = L"/" + std::wstring(400, L'd') + L"/long.lsp";
  files.files[L"long.lsp"] = CVyString(deep);
  ASSERT_EQ(QPX_OK, api.qpx_findfileW(L"long.lsp", path));
  EXPECT_EQ(259u, std::wcslen(path));
  char narrow[260];
  ASSERT_EQ(QPX_OK, api.qpx_findfileA("found.lsp", narrow));
  EXPECT_STREQ("/support/found.lsp", narrow);
}

TEST_F(UnitsAndFilesTest, FileDialogFiltersKindsAndTheChosenName)
{
  // Each extension becomes a pattern written twice, as label and as filter, with & after each part
  // and one more & at the end. Semicolon and comma both separate, an empty part after a trailing
  // semicolon is dropped, and an empty or null list stands for all files.
  const struct
  {
    const wchar_t* list;
    const wchar_t* filter;
  } filters[] = {
    {L"dwg;dxf", L"*.dwg&*.dwg&*.dxf&*.dxf&&"}, {L"", L"*.*&*.*&&"},       {nullptr, L"*.*&*.*&&"},
    {L"lsp", L"*.lsp&*.lsp&&"},                 {L"a,b", L"*.a&*.a&*.b&*.b&&"}, {L"dwg;", L"*.dwg&*.dwg&&"},
  };
  for (const auto& f : filters)
    EXPECT_EQ(std::wstring(f.filter), CQPXWrapper::ParseFilter(f.list)) << (f.list ? f.list : L"(null)");

  // Flag 1 decides over flag 16: 17 contains both and gives the same kind as 1 alone.
  const struct
  {
    int flags;
    int kind;
  } kinds[] = {{0, 0x102}, {1, 4}, {16, 2}, {17, 4}};
  for (const auto& k : kinds) {
    files.chosen = CVyString(L"/work/plan.dwg");
    qpx_resbufW result;
    std::memset(&result, 0, sizeof(result));
    ASSERT_EQ(QPX_OK, api.qpx_getfiledW(L"Open", L"/work/default.dwg", L"dwg", k.flags, &result));
    EXPECT_EQ(k.kind, files.dialogKind) << k.flags;
    ASSERT_EQ(QPX_T_STRING, result.type);
    EXPECT_STREQ(L"/work/plan.dwg", result.value.string);
    // The string in the node belongs to the caller and is released in every pass before the node
    // goes out of scope.
    api.qpx_strfreeW(result.value.string);
  }
  // These are the values of the last pass. The dialog gets the extension as default name and the
  // whole default path as folder, while the folder remembered afterwards is that of the chosen
  // file.
  EXPECT_EQ(CVyString(L"dwg"), files.dialogDefault);
  EXPECT_EQ(CVyString(L"/work/default.dwg"), files.dialogFolder);
  EXPECT_EQ(CVyString(L"/work"), files.rememberedFolder);

  qpx_resbufW result;
  std::memset(&result, 0, sizeof(result));
  // With an empty default path the starting folder is taken from the hub.
  files.chosen = CVyString(L"/work/plan");
  ASSERT_EQ(QPX_OK, api.qpx_getfiledW(L"Save", L"", L"dwg", 1, &result));
  EXPECT_STREQ(L"/work/plan.dwg", result.value.string) << "a name without extension gets the list's";
  EXPECT_EQ(CVyString(L"/remembered"), files.dialogFolder);
  api.qpx_strfreeW(result.value.string);

  files.messages.clear();
  // The extension is checked after the dialog has answered, so a name typed by hand is refused
  // too. The upper-case DXF further down passes, as case does not matter.
  files.chosen = CVyString(L"/work/plan.txt");
  EXPECT_EQ(QPX_ERROR, api.qpx_getfiledW(L"Open", L"/work/default.dwg", L"dwg;dxf", 0, &result));
  ASSERT_EQ(1, files.messages.size());
  EXPECT_EQ(QStringLiteral("WARNING|default : Invalid file type.|8192"), files.messages[0]);
  files.chosen = CVyString(L"/work/plan.DXF");
  ASSERT_EQ(QPX_OK, api.qpx_getfiledW(L"Open", L"/work/default.dwg", L"dwg;dxf", 0, &result));
  api.qpx_strfreeW(result.value.string);
  files.chosen = CVyString(L"/work/plan.txt");
  ASSERT_EQ(QPX_OK, api.qpx_getfiledW(L"Open", L"", L"dwg", 4, &result)) << "flag 4 takes any extension";
  api.qpx_strfreeW(result.value.string);

  // A cancel is passed on as it is, so the caller can tell it from a failure.
  files.dialogAnswer = QPX_CANCEL;
  EXPECT_EQ(QPX_CANCEL, api.qpx_getfiledW(L"Open", L"", L"dwg", 0, &result));
  files.dialogAnswer = QPX_OK;
  // Reset so that the check below can see whether the dialog was opened.
  files.dialogKind = -1;
  EXPECT_EQ(QPX_ERROR, api.qpx_getfiledW(L"Open", L"", L"dwg", 0, nullptr));
  EXPECT_EQ(81, errorNumber());
  EXPECT_EQ(-1, files.dialogKind) << "nobody is asked for a file that cannot be handed back";

  qpx_resbufA narrow;
  std::memset(&narrow, 0, sizeof(narrow));
  files.chosen = CVyString(L"/work/plan.dxf");
  ASSERT_EQ(QPX_OK, api.qpx_getfiledA("Open", "", "dxf", 0, &narrow));
  ASSERT_EQ(QPX_T_STRING, narrow.type);
  EXPECT_STREQ("/work/plan.dxf", narrow.value.string);
  api.qpx_strfreeA(narrow.value.string);
}

TEST_F(UnitsAndFilesTest, AlertsFailuresAndPrintedTextReachTheUserAsText)
{
  ASSERT_EQ(QPX_OK, api.qpx_alertW(L"Careful <now>"));
  ASSERT_EQ(1, files.messages.size());
  // The alert text reaches the message box with its angle brackets unchanged, while text written
  // to the command output below is escaped, because that output is HTML.
  EXPECT_EQ(QStringLiteral("WARNING|Careful <now>|8208"), files.messages[0]);
  files.written.clear();
  api.qpx_failW(L"bad <b>");
  EXPECT_EQ(L"***** ERROR: bad &lt;b&gt; *****<br>", files.written);
  files.written.clear();
  // A null text gives the bare error line without the colon.
  api.qpx_failA(nullptr);
  EXPECT_EQ(L"***** ERROR *****<br>", files.written);
  files.written.clear();
  // The text is formatted first and escaped afterwards, so both the & of the format and the < of
  // the argument are replaced.
  EXPECT_EQ(QPX_OK, api.qpx_printfA("%s & %d", "a<b", 3));
  EXPECT_EQ(L"a&lt;b &amp; 3", files.written);
  EXPECT_EQ(QPX_ERROR, api.qpx_printfA(nullptr));

  EXPECT_EQ(0, api.qpx_usrbrk());
  files.broken = true;
  EXPECT_EQ(1, api.qpx_usrbrk());
  EXPECT_EQ(0, api.qpx_usrbrk()) << "answered once";
  EXPECT_EQ(QPX_ERROR, api.qpx_menucmdW(L""));
  EXPECT_EQ(QPX_ERROR, api.qpx_menucmdA(nullptr));
  EXPECT_EQ(QPX_ERROR, api.qpx_setosnapinactive());
}
} // namespace

namespace
{
// Reads a file from the source tree, whose root is built in as a string literal. A file that
// cannot be opened gives an empty array, so a caller must check for that.
QByteArray sourceFile(const QString& relative)
{
  QFile file(QStringLiteral(NORU_SOURCE_DIR "/") + relative);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(UnitsAndFilesTest, TheProgramsUnitFileLoadsWithoutFaultsAndRelatesItsUnits)
{
  const QByteArray content = sourceFile(QStringLiteral("Default Files/Support/vycad.unt"));
  // Stops here if the file could not be read, since an empty text would say nothing about the
  // units.
  ASSERT_FALSE(content.isEmpty());
  ASSERT_EQ(QPX_OK, api.LoadUnitsFromText(L"vycad.unt", content.toStdString()));
  EXPECT_TRUE(files.messages.isEmpty()) << files.messages.join(QLatin1Char('\n')).toStdString();
  // Each expected value follows from the definitions of the units: a week is 7 * 24 * 60 = 10080
  // minutes, and 0 celsius is 273.15 * 1.8 = 491.67 rankine.
  const struct
  {
    double value;
    const wchar_t* from;
    const wchar_t* to;
    double expected;
  } cases[] = {
    {1.0, L"acre", L"hectare", 0.40468564224},   {212.0, L"fahrenheit", L"celsius", 100.0},
    {1.0, L"us_gallon", L"liter", 3.785411784},  {1.0, L"mile", L"ft", 5280.0},
    {90.0, L"degrees", L"grad", 100.0},           {1.0, L"week", L"min", 10080.0},
    {1.0, L"pound", L"oz", 16.0},                 {0.0, L"celsius", L"rankine", 491.67},
    {1.0, L"nmi", L"km", 1.852},                  {1.0, L"turn", L"rad", 6.283185307179586},
  };
  for (const auto& c : cases) {
    double result = 0;
    EXPECT_EQ(QPX_OK, api.qpx_cvunitW(c.value, c.from, c.to, &result)) << c.from << " " << c.to;
    // The tolerance grows with the value but never falls below 1e-6. For 10080 it is about 0.01,
    // for half a hectare it stays at 1e-6.
    EXPECT_NEAR(c.expected, result, 1e-6 * std::max(1.0, std::fabs(c.expected))) << c.from << " " << c.to;
  }
}

TEST_F(UnitsAndFilesTest, TheFuzzSeedsLoadOrFailWithAMessageAndConvertInBoundedTime)
{
  const QDir seeds(QStringLiteral(NORU_SOURCE_DIR "/tests/fuzz/corpus/unit_file"));
  const QStringList names = seeds.entryList(QDir::Files);
  // An empty or missing folder would let the loop below pass without testing anything.
  ASSERT_GE(names.size(), 5);
  for (const QString& name : names) {
    // A wrapper of its own for each seed, so no records from an earlier one can take part.
    CQPXWrapper fresh;
    QFile file(seeds.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const int loaded = fresh.LoadUnitsFromText(L"vycad.unt", file.readAll().toStdString());
    EXPECT_TRUE(loaded == QPX_OK || loaded == QPX_ERROR) << name.toStdString();
    double result = 0;
    // The results are not looked at. What counts is that each of the 20 conversions returns, even
    // where a seed's relations run in a circle or its loading stopped half way.
    for (const wchar_t* from : {L"a", L"b", L"c", L"inch", L"celsius"})
      for (const wchar_t* to : {L"a", L"c", L"meter", L"kelvin"})
        fresh.qpx_cvunitW(1.0, from, to, &result);
  }
}
} // namespace
