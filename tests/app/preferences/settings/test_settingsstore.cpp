/*
 * Checks the settings store through its public calls: values go into an in-memory tree, a save
 * turns the tree into an XML file, and a second store loads that file to show what survived. The
 * fixture gives each test its own temporary folder and file path, and its two helpers keep the
 * load and save calls in pairs. Several tests also read the raw file text, because typed reads
 * alone would hide how names, folder paths and damaged content are treated on disk. The folder
 * placeholders and the file name rule are state shared across stores, so the fixture refreshes the
 * first before a test and clears the second after it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

#include "preferences/cvysettingsimpl.h"
#include "services/cvysystemfilesimpl.h"
#include "cvyutils.h"
#include "support/files.h"

using noru::test::readFile;
using noru::test::writeFile;

namespace
{
// Runs the external xmllint tool, which must be on the path: a tool that cannot start gives a
// negative result, so this returns false just as for malformed XML.
bool xmllintAccepts(const QString& path)
{
  // Without --noout the tool would print the whole parsed document into the test output.
  return QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path}) == 0;
}

// Reads the environment on each call, so it follows the folder of the running test. The native
// separators match the form of the paths the tests compare.
QString appDataFolder() { return QDir::toNativeSeparators(qEnvironmentVariable("VY_VELKRANE_APPDATA_DIR")); }

class SettingsStore : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs with an
    // unusable folder.
    ASSERT_TRUE(m_dir.isValid());
    m_file = m_dir.filePath(QStringLiteral("Profile.xml"));
    // Every test has its own user-data folder; the placeholders follow it.
    UserAppDataOverride::Refresh();
    CVySystemFilesImpl::UpdateSystemPaths();
  }
  // The rule is set through a static call and outlives the stores of one test. Left in place, it
  // would keep naming files in a temporary folder that is already deleted.
  void TearDown() override { CVySettingsImpl::SetFileNameRule(nullptr); }

  // Works for a file that does not exist yet as well, which gives an empty store. The load is
  // checked with EXPECT because the ASSERT macros need a function that returns void.
  std::unique_ptr<CVySettingsImpl> loaded()
  {
    auto store = std::make_unique<CVySettingsImpl>(QSettings::UserScope, CVyString(m_file), false);
    EXPECT_TRUE(store->BeginLoad());
    store->EndLoad();
    return store;
  }

  // The result is that of EndSave, false when the tree did not reach the file. Callers use
  // ASSERT_TRUE where later steps read the file back.
  bool save(CVySettingsImpl& store)
  {
    store.BeginSave();
    return store.EndSave();
  }

  // Deletes the folder and its files when the fixture object goes. The framework builds a new
  // fixture for each test, so no file carries over.
  QTemporaryDir m_dir;
  QString m_file;
};
} // namespace

TEST_F(SettingsStore, TypedValuesRoundTripThroughTheFile)
{
  // The length is given because the first byte is zero and would otherwise end the data at once:
  // four binary bytes plus the seven characters of " binary" make 11.
  const QByteArray bytes("\x00\x01\xfe\xff binary", 11);
  {
    auto store = loaded();
    store->Write<bool>(L"Display", L"Scrollbars", true);
    store->Write<int>(L"Display", L"Int", -12);
    store->Write<short>(L"Display", L"Short", short(-3));
    store->Write<unsigned short>(L"Display", L"UShort", static_cast<unsigned short>(9));
    // Above the signed 32-bit maximum of 2147483647, so it would come back negative if it were
    // kept as an int. It is read below as a long long for the same reason.
    store->Write<unsigned int>(L"Display", L"UInt", 4000000000u);
    store->Write<long long>(L"Display", L"Long", Q_INT64_C(1) << 40);
    store->Write<double>(L"Display", L"Real", 0.1);
    store->Write<QByteArray>(L"Display", L"Bytes", bytes);
    store->Write<QString>(L"Display", L"Text", QStringLiteral("plain text"));
    store->Write<OdString>(L"Display", L"OdText", OdString(L"wide \u00e9"));
    store->Write<signed char>(L"Display", L"Small", static_cast<signed char>(-5));
    store->Write<OdDb::LineWeight>(L"Display", L"Weight", OdDb::kLnWt025);
    store->Write<QVariant>(L"Display", L"List", QVariantList{1, QStringLiteral("two")});
    ASSERT_TRUE(save(*store));
  }
  ASSERT_TRUE(xmllintAccepts(m_file));

  auto store = loaded();
  // The reads use lower-case names although the writes used mixed case, so they also rely on names
  // matching without regard to case.
  EXPECT_TRUE(store->Read<bool>(L"display", L"scrollbars"));
  EXPECT_EQ(store->Read<int>(L"display", L"int"), -12);
  EXPECT_EQ(store->Read<short>(L"display", L"short"), -3);
  EXPECT_EQ(store->Read<int>(L"display", L"ushort"), 9);
  EXPECT_EQ(store->Read<long long>(L"display", L"uint"), 4000000000LL);
  EXPECT_EQ(store->Read<long long>(L"display", L"long"), Q_INT64_C(1) << 40);
  EXPECT_EQ(store->Read<double>(L"display", L"real"), 0.1);
  EXPECT_EQ(store->Read<QByteArray>(L"display", L"bytes"), bytes);
  EXPECT_EQ(store->Read<QString>(L"display", L"text"), QStringLiteral("plain text"));
  EXPECT_EQ(store->Read<OdString>(L"display", L"odtext"), OdString(L"wide \u00e9"));
  EXPECT_EQ(store->Read<signed char>(L"display", L"small"), -5);
  EXPECT_EQ(store->Read<int>(L"display", L"weight"), static_cast<int>(OdDb::kLnWt025));
  EXPECT_EQ(store->Read<QVariant>(L"display", L"list"), QVariant(QVariantList{1, QStringLiteral("two")}));
  // Typed reads convert what is stored.
  EXPECT_EQ(store->Read<QString>(L"display", L"int"), QStringLiteral("-12"));
  // Text that is no number converts to 0 and does not report an error, so a caller cannot tell it
  // from a stored 0.
  EXPECT_EQ(store->Read<int>(L"display", L"text"), 0);
}

TEST_F(SettingsStore, NamesAreCaseInsensitiveAndSavedInLowerCase)
{
  {
    auto store = loaded();
    store->Write<int>(L"Preferences_System\\Startup", L"ShowDialog", 1);
    EXPECT_EQ(store->Read<int>(L"preferences_system/startup", L"showdialog"), 1);
    // The name is already in lower case before any save, so folding happens in the tree and not
    // just when the file is written.
    EXPECT_EQ(store->GetGroups(L"").front(), CVyString(L"preferences_system"));
    ASSERT_TRUE(save(*store));
  }
  const QByteArray file = readFile(m_file);
  EXPECT_TRUE(file.contains("name=\"preferences_system\""));
  EXPECT_TRUE(file.contains("name=\"showdialog\""));
  EXPECT_FALSE(file.contains("ShowDialog"));
  EXPECT_TRUE(file.contains("<!-- Warning! -->"));
  EXPECT_EQ(loaded()->Read<int>(L"PREFERENCES_SYSTEM/STARTUP", L"SHOWDIALOG"), 1);
}

TEST_F(SettingsStore, TextsFoldKnownFoldersIntoPlaceholders)
{
  const QString path = appDataFolder() + QStringLiteral("/Support/acad.pat");
  {
    auto store = loaded();
    store->Write<QString>(L"files", L"last", path);
    // Reading as a plain variant shows the text as stored, with the placeholder. The QString read
    // that follows expands it to the real folder again.
    EXPECT_EQ(store->Read<QVariant>(L"files", L"last").toString(),
              QStringLiteral("%VY_APPDATA_PATH%/Support/acad.pat"));
    EXPECT_EQ(store->Read<QString>(L"files", L"last"), path);
    // Write<QVariant> stores the text as it is.
    store->Write<QVariant>(L"files", L"raw", path);
    // Resbuf texts fold too.
    OdResBufPtr rb = OdResBuf::newRb(5005);
    rb->setString(CVyString(path).toOdString());
    store->Write(L"files", L"viaresbuf", rb);
    ASSERT_TRUE(save(*store));
  }
  const QByteArray file = readFile(m_file);
  EXPECT_TRUE(file.contains("value=\"%VY_APPDATA_PATH%/Support/acad.pat\"")) << file.constData();
  // Only the value written as a plain variant keeps the folder itself.
  EXPECT_EQ(file.count(appDataFolder().toUtf8() + "/Support"), 1) << file.constData();

  auto store = loaded();
  EXPECT_EQ(store->Read<QString>(L"files", L"last"), path);
  EXPECT_EQ(store->Read<OdString>(L"files", L"last"), CVyString(path).toOdString());
  EXPECT_EQ(store->Read<QVariant>(L"files", L"raw").toString(), path);
  EXPECT_EQ(store->Read<QVariant>(L"files", L"viaresbuf").toString(),
            QStringLiteral("%VY_APPDATA_PATH%/Support/acad.pat"));
  // The resbuf read expands the placeholder as the QString read does, while the variant read of
  // the same key just above returns it unexpanded.
  OdResBufPtr rb = store->Read(L"files", L"viaresbuf", CVySettings::kText);
  EXPECT_EQ(rb->restype(), 5005);
  EXPECT_EQ(CVyString(rb->getString()).toQString(), path);
}

TEST_F(SettingsStore, AHomeFolderPathStoresTheHomePlaceholder)
{
  // The temporary location must not hold the test's home folder, or it would fold first.
  QTemporaryDir otherTemp;
  // Needed beside the saved value because qgetenv returns an empty array both for an unset and for
  // an empty variable. It decides whether the variable is restored or removed at the end.
  const bool hadTemp = qEnvironmentVariableIsSet("TMPDIR");
  const QByteArray savedTemp = qgetenv("TMPDIR");
  qputenv("TMPDIR", otherTemp.path().toUtf8());
  // The changed variable has no effect on the placeholders until the system paths are computed
  // again, hence this call here and once more after the restore.
  CVySystemFilesImpl::UpdateSystemPaths();

  const QString path = QDir::toNativeSeparators(QDir::homePath() + QStringLiteral("/Drawings/plan.dxf"));
  auto store = loaded();
  store->Write<QString>(L"files", L"drawing", path);
  // Both results are taken while the changed temporary folder is in force and compared after the
  // restore, so the write and the two reads see the same folders.
  const QString stored = store->Read<QVariant>(L"files", L"drawing").toString();
  const QString read = store->Read<QString>(L"files", L"drawing");

  if (hadTemp)
    qputenv("TMPDIR", savedTemp);
  else
    qunsetenv("TMPDIR");
  CVySystemFilesImpl::UpdateSystemPaths();
  EXPECT_EQ(stored, QStringLiteral("%VY_HOME_PATH%/Drawings/plan.dxf"));
  EXPECT_EQ(read, path);
}

TEST_F(SettingsStore, SupportPathsRoundTripWithUserDataPlaceholders)
{
  const QString data = appDataFolder();
  CVySystemFilesImpl files;
  files.SetSupportPath({CVyString(data + QStringLiteral("/Support")), CVyString(L"/opt/shared/support")});
  files.SetFontsPath({CVyString(data + QStringLiteral("/Fonts"))});
  files.SetAliasPath(CVyString(data + QStringLiteral("/Alias")));
  files.SetTextEditor(L"Internal");
  {
    auto store = loaded();
    files.Save(store.get());
    ASSERT_TRUE(save(*store));
  }
  ASSERT_TRUE(xmllintAccepts(m_file));
  const QByteArray file = readFile(m_file);
  // Each entry of the list folds by itself: the first starts with the user-data folder and gets
  // the placeholder, the second lies outside the known folders and stays as it is. A semicolon
  // joins them.
  EXPECT_TRUE(file.contains("value=\"%VY_APPDATA_PATH%/Support;/opt/shared/support\"")) << file.constData();
  // The alias path was set without a closing slash and is saved with one, so its text differs from
  // what was passed in.
  EXPECT_TRUE(file.contains("value=\"%VY_APPDATA_PATH%/Alias/\"")) << file.constData();
  EXPECT_FALSE(file.contains(data.toUtf8())) << file.constData();

  auto store = loaded();
  EXPECT_TRUE(store->HasGroup(L"files"));
  CVySystemFilesImpl back;
  back.Load(store.get());
  // Compares with the getters of the first object rather than with the literals, so that a path
  // normalised on setting, such as the alias folder, is the same on both sides.
  EXPECT_EQ(back.GetSupportPath(), files.GetSupportPath());
  EXPECT_EQ(back.GetFontsPath(), files.GetFontsPath());
  EXPECT_EQ(back.GetAliasPath(), files.GetAliasPath());
  EXPECT_EQ(back.GetTextEditor(), CVyString(L"Internal"));
}

TEST_F(SettingsStore, MissingKeysGiveZeroValuesAndLeaveEmptyGroups)
{
  auto store = loaded();
  // A read is not free of side effects here: looking up a missing key creates the groups on its
  // path, as the HasGroup checks below show, but not the key itself.
  EXPECT_EQ(store->Read<int>(L"a/b", L"missing"), 0);
  EXPECT_FALSE(store->Read<bool>(L"a/b", L"missing"));
  EXPECT_EQ(store->Read<QString>(L"a/b", L"missing"), QString());
  EXPECT_EQ(store->Read<double>(L"a/b", L"missing"), 0.0);
  EXPECT_TRUE(store->Read<QByteArray>(L"a/b", L"missing").isEmpty());
  const OdGePoint2d origin = store->Read<OdGePoint2d>(L"a/b", L"missing");
  EXPECT_EQ(origin.x, 0.0);
  EXPECT_EQ(origin.y, 0.0);

  EXPECT_TRUE(store->HasGroup(L"a"));
  EXPECT_TRUE(store->HasGroup(L"A", L"B"));
  EXPECT_FALSE(store->HasKey(L"a/b", L"missing"));
  // Emptiness counts values, not groups: a and a/b exist at this point and the store is still
  // empty.
  EXPECT_TRUE(store->IsEmpty());
  ASSERT_TRUE(save(*store));
  // Groups without values are not written.
  EXPECT_FALSE(readFile(m_file).contains("<group"));
}

TEST_F(SettingsStore, PointsAreReadFromText)
{
  auto store = loaded();
  const struct
  {
    const char* text;
    double x;
    // A point needs two numbers. Spaces around them are dropped and a third number is ignored, so
    // " -3 , 4 , 9" gives (-3, 4). With one half missing, as in "1,", the whole point is (0, 0)
    // and not (1, 0).
    double y;
  } cases[] = {{"1.5,2.5", 1.5, 2.5}, {" -3 , 4 , 9", -3.0, 4.0}, {"nonsense", 0.0, 0.0}, {"1,", 0.0, 0.0}};
  for (const auto& c : cases) {
    store->Write<QString>(L"grid", L"origin", QString::fromUtf8(c.text));
    const OdGePoint2d point = store->Read<OdGePoint2d>(L"grid", L"origin");
    EXPECT_EQ(point.x, c.x) << c.text;
    EXPECT_EQ(point.y, c.y) << c.text;
  }
}

TEST_F(SettingsStore, ValueKindsCoverEveryIntegerType)
{
  auto store = loaded();
  const struct
  {
    std::function<void()> write;
    const wchar_t* key;
    // The kind is coarser than the resbuf code: a bool has the kind of an int but code 290 instead
    // of 5010. An unsigned int goes to the 64-bit kind, since its upper half does not fit a signed
    // 32-bit integer.
    CVySettings::ValueType kind;
    int code;
  } cases[] = {
    {[&] { store->Write<bool>(L"k", L"bool", true); }, L"bool", CVySettings::kInt32, 290},
    {[&] { store->Write<short>(L"k", L"short", short(7)); }, L"short", CVySettings::kInt32, 5010},
    {[&] { store->Write<unsigned short>(L"k", L"ushort", static_cast<unsigned short>(7)); }, L"ushort",
     CVySettings::kInt32, 5010},
    {[&] { store->Write<int>(L"k", L"int", 7); }, L"int", CVySettings::kInt32, 5010},
    {[&] { store->Write<unsigned int>(L"k", L"uint", 7u); }, L"uint", CVySettings::kInt64, 160},
    {[&] { store->Write<unsigned long>(L"k", L"ulong", 7ul); }, L"ulong", CVySettings::kInt64, 160},
    {[&] { store->Write<long long>(L"k", L"longlong", 7ll); }, L"longlong", CVySettings::kInt64, 160},
    {[&] { store->Write<double>(L"k", L"double", 7.0); }, L"double", CVySettings::kReal, 5001},
    {[&] { store->Write<QString>(L"k", L"text", QStringLiteral("7")); }, L"text", CVySettings::kText, 5005},
    {[&] { store->Write<QByteArray>(L"k", L"bytes", QByteArray("7")); }, L"bytes", CVySettings::kBytes, 310},
    {[&] { store->Write<QVariant>(L"k", L"list", QVariantList{7}); }, L"list", CVySettings::kNone, 5000},
  };
  for (const auto& c : cases) {
    c.write();
    EXPECT_EQ(store->GetType(L"k", c.key), c.kind) << CVyString(c.key).ansi_str();
    // Asking with kNone lets the stored value choose the resbuf code. A caller that names a kind
    // gets a resbuf of that kind, even when the key is missing.
    OdResBufPtr rb = store->Read(L"k", c.key, CVySettings::kNone);
    ASSERT_FALSE(rb.isNull());
    EXPECT_EQ(rb->restype(), c.code) << CVyString(c.key).ansi_str();
    if (c.code == 5010 || c.code == 160) {
      EXPECT_EQ(rb->getInt64(), 7) << CVyString(c.key).ansi_str();
    }
    if (c.code == 290) {
      EXPECT_TRUE(rb->getBool());
    }
  }
  // A missing key and a stored list both report kNone, so this kind does not prove that a key is
  // absent. HasKey answers that.
  EXPECT_EQ(store->GetType(L"k", L"missing"), CVySettings::kNone);
}

TEST_F(SettingsStore, ResbufsRoundTripByTheirDxfKind)
{
  auto store = loaded();
  OdBinaryData chunk;
  chunk.append(1);
  // 200 is above 127, so a byte wrongly treated as signed on its way through the file would show
  // up in the comparison.
  chunk.append(200);
  const struct
  {
    int code;
    std::function<void(OdResBuf&)> set;
    // The result expected from Write. The point and the 5006 resbuf are refused with false, and
    // after the reload their keys have the kind kNone.
    bool written;
    CVySettings::ValueType kind;
  } cases[] = {
    {5005, [](OdResBuf& rb) { rb.setString(OdString(L"text")); }, true, CVySettings::kText},
    {290, [](OdResBuf& rb) { rb.setBool(true); }, true, CVySettings::kInt32},
    {280, [](OdResBuf& rb) { rb.setInt8(8); }, true, CVySettings::kInt32},
    {70, [](OdResBuf& rb) { rb.setInt16(16); }, true, CVySettings::kInt32},
    {90, [](OdResBuf& rb) { rb.setInt32(32); }, true, CVySettings::kInt32},
    {160, [](OdResBuf& rb) { rb.setInt64(Q_INT64_C(1) << 50); }, true, CVySettings::kInt64},
    {40, [](OdResBuf& rb) { rb.setDouble(2.5); }, true, CVySettings::kReal},
    {50, [](OdResBuf& rb) { rb.setDouble(1.25); }, true, CVySettings::kReal},
    {310, [&](OdResBuf& rb) { rb.setBinaryChunk(chunk); }, true, CVySettings::kBytes},
    {10, [](OdResBuf& rb) { rb.setPoint3d(OdGePoint3d(1, 2, 3)); }, false, CVySettings::kNone},
    {5006, [](OdResBuf&) {}, false, CVySettings::kNone},
  };
  // Runs parallel to the case table: entry i is the resbuf made for case i, and the loop after the
  // reload compares against it by index.
  std::vector<OdResBufPtr> written;
  for (const auto& c : cases) {
    OdResBufPtr rb = OdResBuf::newRb(c.code);
    c.set(*rb);
    written.push_back(rb);
    EXPECT_EQ(store->Write(L"rb", CVyString(QStringLiteral("code%1").arg(c.code)), rb), c.written) << c.code;
  }
  EXPECT_FALSE(store->Write(L"rb", L"null", OdResBufPtr()));
  ASSERT_TRUE(save(*store));
  ASSERT_TRUE(xmllintAccepts(m_file));

  // Replaces the store with one read from disk, so the checks below see what the file kept and not
  // what was left in memory.
  store = loaded();
  EXPECT_FALSE(store->HasKey(L"rb", L"null"));
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const auto& c = cases[i];
    const OdResBufPtr& rb = written[i];
    const CVyString key(QStringLiteral("code%1").arg(c.code));
    EXPECT_EQ(store->GetType(L"rb", key), c.kind) << c.code;
    if (!c.written)
      continue;
    OdResBufPtr back = store->Read(L"rb", key, CVySettings::kNone);
    switch (c.kind) {
    case CVySettings::kText:
      EXPECT_EQ(back->getString(), rb->getString());
      break;
    case CVySettings::kInt32:
      // A bool is stored as the integer 0 or 1.
      EXPECT_EQ(back->restype(), 5010);
      // The integer codes 280, 70 and 90 all come back as 5010, so just the number is compared.
      // For code 290 the expected number is 1, because true was written.
      EXPECT_EQ(back->getInt32(), c.code == 290 ? 1 : rb->getInt32());
      break;
    case CVySettings::kInt64:
      EXPECT_EQ(back->getInt64(), rb->getInt64());
      break;
    case CVySettings::kReal:
      EXPECT_EQ(back->getDouble(), rb->getDouble());
      break;
    case CVySettings::kBytes:
      EXPECT_TRUE(back->getBinaryChunk() == chunk);
      break;
    default:
      break;
    }
  }
}

TEST_F(SettingsStore, ResbufReadOfNothingGivesTheKindsZero)
{
  auto store = loaded();
  // A list has no resbuf form, so this key exists but reads below like the missing one.
  store->Write<QVariant>(L"g", L"list", QVariantList{1});
  const struct
  {
    CVySettings::ValueType kind;
    int code;
  } cases[] = {{CVySettings::kNone, 5000},       {CVySettings::kInt32, 5010}, {CVySettings::kInt64, 160},
               {CVySettings::kReal, 5001},       {CVySettings::kText, 5005},  {CVySettings::kBytes, 310},
               {CVySettings::ValueType(9), 5000}};
  for (const auto& c : cases) {
    // For both keys the result is a resbuf of the requested kind and never null. A kind outside
    // the enumeration, such as 9, falls back to code 5000.
    for (const wchar_t* key : {L"missing", L"list"}) {
      OdResBufPtr rb = store->Read(L"g", key, c.kind);
      ASSERT_FALSE(rb.isNull());
      EXPECT_EQ(rb->restype(), c.code) << int(c.kind);
    }
  }
  EXPECT_EQ(store->Read(L"g", L"missing", CVySettings::kInt32)->getInt32(), 0);
  EXPECT_TRUE(store->Read(L"g", L"missing", CVySettings::kText)->getString().isEmpty());
}

TEST_F(SettingsStore, GroupsKeysAndRemoval)
{
  auto store = loaded();
  store->Write<int>(L"recent", L"file1", 1);
  store->Write<int>(L"recent", L"file2", 2);
  store->Write<int>(L"recent/pinned", L"file1", 3);
  store->Write<int>(L"recent", L"pinned", 4);

  const std::vector<CVyString> keys = store->GetKeys(L"recent");
  // The keys of the group itself come first, then those of its subgroups with their relative path.
  // "pinned" is listed as a value, while "pinned/file1" comes from the group of the same name.
  const std::vector<CVyString> expected{L"file1", L"file2", L"pinned", L"pinned/file1"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(store->GetGroups(L"recent"), std::vector<CVyString>{L"pinned"});

  // Only the value goes; the group of the same name stays.
  EXPECT_TRUE(store->RemoveKey(L"recent", L"pinned"));
  EXPECT_FALSE(store->HasKey(L"recent", L"pinned"));
  EXPECT_EQ(store->Read<int>(L"recent/pinned", L"file1"), 3);
  // Removal reports whether something was removed, so repeating it gives false. RemoveGroup does
  // the same below.
  EXPECT_FALSE(store->RemoveKey(L"recent", L"pinned"));

  EXPECT_TRUE(store->RemoveGroup(L"Recent/Pinned"));
  EXPECT_FALSE(store->RemoveGroup(L"recent/pinned"));
  EXPECT_FALSE(store->IsEmpty());

  // An empty group together with an empty key means the whole tree, so a caller passing two empty
  // names by accident clears the store.
  EXPECT_TRUE(store->RemoveKey(L"", L""));
  EXPECT_TRUE(store->IsEmpty());
  EXPECT_TRUE(store->GetGroups(L"").empty());
}

TEST_F(SettingsStore, ALoadDiscardsUnsavedChanges)
{
  {
    auto store = loaded();
    store->Write<int>(L"g", L"kept", 1);
    ASSERT_TRUE(save(*store));
    store->Write<int>(L"g", L"dropped", 2);
    // Loading replaces the tree in memory instead of merging into it: "dropped" was written after
    // the save and is lost, while "kept" comes back from the file.
    EXPECT_TRUE(store->BeginLoad());
    EXPECT_FALSE(store->HasKey(L"g", L"dropped"));
    EXPECT_EQ(store->Read<int>(L"g", L"kept"), 1);
    store->RemoveKey(L"g", L"kept");
    ASSERT_TRUE(save(*store));
  }
  // The file holds the whole tree, not a difference.
  EXPECT_TRUE(loaded()->IsEmpty());
}

TEST_F(SettingsStore, ADamagedFileIsKeptAndNotOverwritten)
{
  {
    auto store = loaded();
    for (int i = 0; i < 20; ++i)
      store->Write<int>(L"g", CVyString(QStringLiteral("key%1").arg(i)), i);
    ASSERT_TRUE(save(*store));
  }
  const QByteArray whole = readFile(m_file);
  // Cutting the text in half loses the closing tags, so the file still has content but is no
  // longer well-formed XML.
  const QByteArray broken = whole.left(whole.size() / 2);
  writeFile(m_file, broken);

  CVySettingsImpl store(QSettings::UserScope, CVyString(m_file), false);
  EXPECT_FALSE(store.BeginLoad());
  EXPECT_TRUE(store.HasLoadFailed());
  // A failed load leaves an empty tree, not the part that could be parsed. Saving that tree would
  // wipe out the user's file, which is why the save below must refuse.
  EXPECT_TRUE(store.IsEmpty());
  store.Write<int>(L"g", L"new", 1);
  EXPECT_FALSE(store.EndSave());
  EXPECT_EQ(readFile(m_file), broken);

  // Once the file reads again, saving works again.
  writeFile(m_file, whole);
  // A successful load lifts the block that the failed one set. The key written in between is gone
  // as well, since the tree is read anew.
  EXPECT_TRUE(store.BeginLoad());
  EXPECT_EQ(store.Read<int>(L"g", L"key19"), 19);
  EXPECT_TRUE(store.EndSave());
}

TEST_F(SettingsStore, BlankOrMissingFilesLoadEmpty)
{
  // White space alone is not valid XML either, but it counts as an empty store and not as damage,
  // so the save that follows is allowed.
  writeFile(m_file, "  \n");
  auto store = loaded();
  EXPECT_TRUE(store->IsEmpty());
  store->Write<int>(L"g", L"k", 1);
  EXPECT_TRUE(save(*store));
  EXPECT_TRUE(xmllintAccepts(m_file));
}

TEST_F(SettingsStore, AFailedWriteIsReportedAndKeepsTheTree)
{
  // A regular file where the folder should be: no one, not even root, can write below it.
  const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
  writeFile(blocker, "x");
  CVySettingsImpl store(QSettings::UserScope, CVyString(blocker + QStringLiteral("/Profile.xml")), false);
  // The load succeeds because a file that does not exist counts as empty. The trouble shows at the
  // save.
  EXPECT_TRUE(store.BeginLoad());
  store.Write<int>(L"g", L"k", 5);
  EXPECT_FALSE(store.EndSave());
  // The tree survives the failed save, so the caller still has the values and can try again.
  EXPECT_EQ(store.Read<int>(L"g", L"k"), 5);
}

TEST_F(SettingsStore, FileNameComesFromTheRuleWhenTheGivenFileIsMissing)
{
  // Static so that the lambda can use it without a capture. It is assigned on its own line because
  // a static initialiser runs just once, while the folder is new for each test.
  static QString ruled;
  ruled = m_dir.filePath(QStringLiteral("ruled.xml"));
  CVySettingsImpl::SetFileNameRule([](QSettings::Scope, const CVyString& name, bool backup) {
    return backup ? CVyString() : CVyString(ruled + QStringLiteral(".") + name.toQString());
  });

  CVySettingsImpl main(QSettings::UserScope, L"Default", false);
  // No file called "Default" exists, so the rule decides: the ruled path, a dot and the given name
  // make "ruled.xml.Default".
  EXPECT_EQ(main.GetFileName(), ruled + QStringLiteral(".Default"));
  EXPECT_EQ(main.GetProfileFileName(), CVyString(L"Default"));
  EXPECT_EQ(main.GetScope(), QSettings::UserScope);
  EXPECT_FALSE(main.IsBackupCopy());

  // An existing file is taken as it is.
  writeFile(m_file, "");
  CVySettingsImpl existing(QSettings::UserScope, CVyString(m_file), false);
  EXPECT_EQ(existing.GetFileName(), m_file);

  // A relative name is never written into the working folder.
  CVySettingsImpl backup(QSettings::UserScope, L"Default", true);
  EXPECT_TRUE(backup.IsBackupCopy());
  // The rule answers a backup with an empty name, and the store keeps it empty instead of falling
  // back to the given "Default". Loading then yields an empty store, and saving fails.
  EXPECT_TRUE(backup.GetFileName().isEmpty());
  EXPECT_TRUE(backup.BeginLoad());
  backup.Write<int>(L"g", L"k", 1);
  EXPECT_FALSE(backup.EndSave());
  EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("Default"))));
}

TEST_F(SettingsStore, XmlFormatRegistersForQSettings)
{
  // Registers the format with QSettings and must run first, because s_XmlFormat is used as the
  // format of the QSettings object below.
  CVySettingsImpl::OnCreate();
  ASSERT_NE(CVySettingsImpl::s_XmlFormat, QSettings::InvalidFormat);
  {
    QSettings settings(m_file, CVySettingsImpl::s_XmlFormat);
    settings.setValue(QStringLiteral("Product/version"), QStringLiteral("21.2.1.3523"));
    // Forces the write now, so that status() reports errors from writing the file and not just
    // from setting the value.
    settings.sync();
    EXPECT_EQ(settings.status(), QSettings::NoError);
  }
  // The QSettings key "Product/version" becomes the key "version" in the group "product", so both
  // interfaces share one file layout.
  EXPECT_EQ(loaded()->Read<QString>(L"product", L"version"), QStringLiteral("21.2.1.3523"));
}

// Stands outside the fixture because it needs no file. Callers of GetSettingsImpl must check for
// null when no profile is current.
TEST(SettingsStoreAccess, NoCurrentProfileMeansNoStore) { EXPECT_EQ(GetSettingsImpl(), nullptr); }
