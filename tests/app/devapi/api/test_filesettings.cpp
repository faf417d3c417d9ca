// Files and names, the registry, the configuration store, the environment and the support path
// of the developer API, on a temporary folder and a private settings folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "devapi/cvyapiimpl.h"
#include "fakesystemservices.h"
#include "hostservices/vartestsupport.h"
#include "services/cvysystemfilesimpl.h"

namespace
{
using noru::test::FakeSystemServices;
using noru::test::SystemServicesScope;

// A failed ASSERT in a void helper returns from the helper alone, so the calling test records the
// failure and then runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
  // The QFile is a local, so its destructor flushes and closes the file before the helper returns
  // and the API under test sees the complete bytes.
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A file that can't be opened and an empty file both give an empty array, so the tests compare
// with non-empty contents or check existence separately.
QByteArray readFile(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The returned string is a temporary. Its c_str() lives until the end of the full expression, long
// enough for the API call it is passed to but not for keeping the pointer.
std::wstring w(const QString& text) { return text.toStdWString(); }

// Takes over the list: the texts are copied first and the nodes are released at the end, so the
// caller must not touch the list afterwards. A node that is no string shows as "?" instead of
// having its union read as a pointer, and a null list gives an empty vector.
std::vector<std::wstring> strings(CVyAPIImpl& api, qpx_resbufW* list)
{
  std::vector<std::wstring> out;
  for (qpx_resbufW* rb = list; rb; rb = rb->next)
    out.push_back(rb->type == QPX_T_STRING ? rb->value.string : L"?");
  api.qpx_relrbW(list);
  return out;
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder, which
// QTemporaryDir removes with the fixture.
class ApiFilesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(dir.isValid());
    // Relative names resolve against the process-wide current folder, so it is moved into the
    // temporary one.
    QDir::setCurrent(dir.path());
  }
  QString path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
  CQPXWrapper api;
};

TEST_F(ApiFilesTest, CopyRefusesAnExistingDestinationAndAppendAddsTheSourcesBytes)
{
  writeFile(path("a.txt"), "alpha");
  writeFile(path("b.txt"), "beta");
  // Starts at a value no file size can have, so the 5 below proves that the function wrote it.
  int size = -1;
  EXPECT_EQ(api.qpx_file_copyW(w(path("a.txt")).c_str(), w(path("c.txt")).c_str(), 0, &size), QPX_OK);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(readFile(path("c.txt")), QByteArray("alpha"));
  // No overwrite without append: the destination keeps its bytes.
  EXPECT_EQ(api.qpx_file_copyW(w(path("b.txt")).c_str(), w(path("c.txt")).c_str(), 0, &size), QPX_ERROR);
  EXPECT_EQ(readFile(path("c.txt")), QByteArray("alpha"));
  EXPECT_EQ(api.qpx_file_copyW(w(path("b.txt")).c_str(), w(path("c.txt")).c_str(), 1, &size), QPX_OK);
  // 4 is the length of "beta", the bytes added by this call, not the 9 bytes the destination now
  // holds.
  EXPECT_EQ(size, 4) << "the source's size";
  EXPECT_EQ(readFile(path("c.txt")), QByteArray("alphabeta"));
  // Append creates a missing destination and keeps the mode of an existing one.
  EXPECT_EQ(api.qpx_file_copyW(w(path("b.txt")).c_str(), w(path("new.txt")).c_str(), 1, nullptr), QPX_OK);
  EXPECT_EQ(readFile(path("new.txt")), QByteArray("beta"));
  // 0640 differs from the 0644 that the common umask of 022 gives a new file, so a destination
  // that was recreated instead of extended would show in the mode.
  ASSERT_EQ(::chmod(QFile::encodeName(path("c.txt")).constData(), 0640), 0);
  EXPECT_EQ(api.qpx_file_copyW(w(path("a.txt")).c_str(), w(path("c.txt")).c_str(), 1, nullptr), QPX_OK);
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(path("c.txt")).constData(), &st), 0);
  // The mask drops the file type bits, which st_mode holds beside the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // A missing source and copying a file onto itself are refused.
  EXPECT_EQ(api.qpx_file_copyW(w(path("none.txt")).c_str(), w(path("d.txt")).c_str(), 0, nullptr), QPX_ERROR);
  // Append is set here because without it an existing destination is refused anyway, which would
  // hide the check for the same file.
  EXPECT_EQ(api.qpx_file_copyW(w(path("c.txt")).c_str(), w(path("c.txt")).c_str(), 1, nullptr), QPX_ERROR);
  // "alphabeta" plus the "alpha" appended in the mode check above; the refused copy onto itself
  // added nothing.
  EXPECT_EQ(readFile(path("c.txt")), QByteArray("alphabetaalpha"));
  EXPECT_EQ(api.qpx_file_copyW(nullptr, w(path("d.txt")).c_str(), 0, nullptr), QPX_ERROR);
}

TEST_F(ApiFilesTest, AppendThroughALinkWritesItsTarget)
{
  writeFile(path("target.txt"), "one");
  writeFile(path("more.txt"), "two");
  ASSERT_TRUE(QFile::link(path("target.txt"), path("link.txt")));
  EXPECT_EQ(api.qpx_file_copyW(w(path("more.txt")).c_str(), w(path("link.txt")).c_str(), 1, nullptr), QPX_OK);
  // Writing a new file and renaming it over the link's name would give the right bytes but replace
  // the link, so both the link and its target are checked.
  EXPECT_TRUE(QFileInfo(path("link.txt")).isSymLink()) << "the link stays a link";
  EXPECT_EQ(readFile(path("target.txt")), QByteArray("onetwo"));
}

TEST_F(ApiFilesTest, MissingFilesAreReportedByEveryFunction)
{
  const std::wstring missing = w(path("missing.bin"));
  // 77 is neither a valid answer nor the expected 0, so the check shows that a failed size query
  // clears its output.
  int size = 77;
  EXPECT_EQ(api.qpx_file_sizeW(missing.c_str(), &size), QPX_ERROR);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(api.qpx_file_deleteW(missing.c_str()), QPX_ERROR);
  EXPECT_EQ(api.qpx_file_renameW(missing.c_str(), L"other.bin"), QPX_ERROR);
  // Unlike the size query, a failed time query must leave its outputs alone, so the start value
  // has to survive.
  int year = 1;
  EXPECT_EQ(api.qpx_file_systimeW(missing.c_str(), &year, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr),
            QPX_ERROR);
  EXPECT_EQ(year, 1) << "outputs unchanged";
  EXPECT_EQ(api.qpx_file_directory_pW(missing.c_str()), QPX_ERROR);
  // The size pointer may be null, also on the failing path.
  EXPECT_EQ(api.qpx_file_sizeW(missing.c_str(), nullptr), QPX_ERROR);
}

TEST_F(ApiFilesTest, SizeDateDeleteAndRenameOfAnExistingFile)
{
  writeFile(path("f.dat"), QByteArray(1234, 'x'));
  int size = 0;
  EXPECT_EQ(api.qpx_file_sizeW(w(path("f.dat")).c_str(), &size), QPX_OK);
  EXPECT_EQ(size, 1234);
  EXPECT_EQ(api.qpx_file_directory_pW(w(dir.path()).c_str()), QPX_OK);
  EXPECT_EQ(api.qpx_file_directory_pW(w(path("f.dat")).c_str()), QPX_ERROR);
  // A Sunday is day 0 of the week; null outputs of the time are skipped.
  QFile f(path("f.dat"));
  // ReadWrite keeps the 1234 bytes, where WriteOnly would truncate them. The file has to be open
  // because setFileTime works on an open handle.
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // This QDateTime is in local time, so the expected hour 14 also requires the function to report
  // local time.
  ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 3, 10), QTime(14, 5, 6)), QFileDevice::FileModificationTime));
  f.close();
  // Weekday and hour start at -1 because 0 is a valid answer for both: the Sunday checked below is
  // 0, and a start value of 0 would pass without being written.
  int year = 0, month = 0, dow = -1, day = 0, hour = -1;
  EXPECT_EQ(api.qpx_file_systimeW(w(path("f.dat")).c_str(), &year, &month, &dow, &day, &hour, nullptr, nullptr,
                                  nullptr),
            QPX_OK);
  EXPECT_EQ(year, 2024);
  EXPECT_EQ(month, 3);
  EXPECT_EQ(dow, 0);
  EXPECT_EQ(day, 10);
  EXPECT_EQ(hour, 14);
  // A rename never overwrites; a relative new name without a base folder stays where it is.
  writeFile(path("g.dat"), "g");
  // Both files exist at this point, so the refusal comes from the taken name and f.dat is still
  // there for the successful rename below.
  EXPECT_EQ(api.qpx_file_renameW(w(path("f.dat")).c_str(), w(path("g.dat")).c_str()), QPX_ERROR);
  EXPECT_EQ(readFile(path("g.dat")), QByteArray("g"));
  EXPECT_EQ(api.qpx_file_renameW(w(path("f.dat")).c_str(), w(path("h.dat")).c_str()), QPX_OK);
  EXPECT_TRUE(QFileInfo::exists(path("h.dat")));
  EXPECT_EQ(api.qpx_file_deleteW(w(path("h.dat")).c_str()), QPX_OK);
  EXPECT_FALSE(QFileInfo::exists(path("h.dat")));
  EXPECT_EQ(api.qpx_file_deleteW(w(dir.path()).c_str()), QPX_ERROR) << "a folder is not deleted";
}

TEST(ApiFileNames, PartsOfANameAsTheTableSays)
{
  CQPXWrapper api;
  // The base is cut at the first dot and the extension starts at the last one: a.b.dwg gives "a"
  // and ".dwg", and ".b" appears in neither. Backslashes count as separators for the folder, which
  // comes back with forward slashes, but not for the base, so C:\work\plans\x.lsp keeps its whole
  // path in the base. A name without a folder gives ".".
  struct Row
  {
    const wchar_t* name;
    const wchar_t* folder;
    const wchar_t* base;
    const wchar_t* extension;
  } rows[] = {
    {L"/home/u/a.b.dwg", L"/home/u", L"a", L".dwg"},
    {L"C:\\work\\plans\\x.lsp", L"C:/work/plans", L"C:\\work\\plans\\x", L".lsp"},
    {L"plain", L".", L"plain", L""},
    {L"C:\\x.txt", L"C:/", L"C:\\x", L".txt"},
    {L"archive.tar.gz", L".", L"archive", L".gz"},
  };
  for (const Row& row : rows) {
    wchar_t buffer[256];
    EXPECT_EQ(api.qpx_filename_directoryW(row.name, buffer, 256), QPX_OK);
    EXPECT_EQ(std::wstring(buffer), std::wstring(row.folder)) << row.name;
    EXPECT_EQ(api.qpx_filename_baseW(row.name, buffer, 256), QPX_OK);
    EXPECT_EQ(std::wstring(buffer), std::wstring(row.base)) << row.name;
    EXPECT_EQ(api.qpx_filename_extensionW(row.name, buffer, 256), QPX_OK);
    EXPECT_EQ(std::wstring(buffer), std::wstring(row.extension)) << row.name;
  }
  // A short buffer gets a cut, terminated text; the narrow form the same.
  wchar_t small[4];
  // Four units hold three characters and the terminator, so "abcdef" becomes "abc". Cutting is not
  // an error: the result is still QPX_OK.
  EXPECT_EQ(api.qpx_filename_baseW(L"/x/abcdef.txt", small, 4), QPX_OK);
  EXPECT_EQ(std::wstring(small), L"abc");
  char narrow[4];
  EXPECT_EQ(api.qpx_filename_baseA("/x/abcdef.txt", narrow, 4), QPX_OK);
  EXPECT_STREQ(narrow, "abc");
  EXPECT_EQ(api.qpx_filename_baseW(nullptr, small, 4), QPX_ERROR);
}

TEST_F(ApiFilesTest, TemporaryNamesAreNewPrivateAndNotMade)
{
  wchar_t first[1024], second[1024];
  ASSERT_EQ(api.qpx_filename_mktempW(nullptr, nullptr, nullptr, first, 1024), QPX_OK);
  // The first name was never made into a file, so a search for the first free name alone could
  // return it again. The two calls must still differ.
  ASSERT_EQ(api.qpx_filename_mktempW(nullptr, nullptr, nullptr, second, 1024), QPX_OK);
  const QFileInfo a(QString::fromWCharArray(first)), b(QString::fromWCharArray(second));
  EXPECT_NE(a.fileName(), b.fileName());
  EXPECT_TRUE(a.fileName().startsWith(QStringLiteral("$VL~~"))) << a.fileName().toStdString();
  EXPECT_FALSE(a.exists());
  EXPECT_EQ(a.absolutePath(), CVyAPIImpl::PrivateTempFolder());
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(a.absolutePath()).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "only the user may enter the folder";
  // With a pattern: the given folder, base, at least three digits, its suffix or the extension.
  wchar_t named[1024];
  // The pattern's own suffix wins: "rep.txt" keeps .txt although .bak is passed as the extension.
  // The extension counts when the pattern has none, as in the call with "rep" below.
  ASSERT_EQ(api.qpx_filename_mktempW(L"rep.txt", w(dir.path()).c_str(), L".bak", named, 1024), QPX_OK);
  const QString made = QString::fromWCharArray(named);
  EXPECT_TRUE(made.startsWith(dir.path() + QStringLiteral("/rep"))) << made.toStdString();
  EXPECT_TRUE(made.endsWith(QStringLiteral(".txt")));
  // Skips the folder, the slash and "rep" (4 characters), then drops the 4 of ".txt". For
  // /tmp/d/rep001.txt this leaves "001", whose length is 3.
  EXPECT_EQ(made.mid(dir.path().size() + 4).chopped(4).size() >= 3, true);
  ASSERT_EQ(api.qpx_filename_mktempW(L"rep", w(dir.path()).c_str(), L".bak", named, 1024), QPX_OK);
  EXPECT_TRUE(QString::fromWCharArray(named).endsWith(QStringLiteral(".bak")));
  // A name already taken is skipped.
  const QString next = QString::fromWCharArray(named);
  // Making the file under the name just returned forces the next call to move on to another one.
  writeFile(next, "taken");
  ASSERT_EQ(api.qpx_filename_mktempW(L"rep", w(dir.path()).c_str(), L".bak", named, 1024), QPX_OK);
  EXPECT_NE(QString::fromWCharArray(named), next);
  EXPECT_FALSE(QFileInfo::exists(QString::fromWCharArray(named)));
}

TEST_F(ApiFilesTest, ListingsByMode)
{
  writeFile(path("one.lsp"), "1");
  writeFile(path(".hidden"), "h");
  QDir(dir.path()).mkdir(QStringLiteral("sub"));
  ASSERT_TRUE(QFile::link(path("one.lsp"), path("alias.lsp")));
  // Returns the sorted names for one pattern and mode. It also expects QPX_OK, so an empty result
  // below means success with no entries, not a failure.
  auto listing = [&](const wchar_t* pattern, int mode) {
    // The pointer starts as a non-null value that points nowhere, so the function has to overwrite
    // it even when there is nothing to list. If it did not, the walk in strings() would crash.
    qpx_resbufW* list = reinterpret_cast<qpx_resbufW*>(1);
    EXPECT_EQ(api.qpx_directory_filesW(w(dir.path()).c_str(), pattern, mode, &list), QPX_OK);
    std::vector<std::wstring> names = strings(api, list);
    // The order in which a folder lists its entries is not fixed, so the names are sorted before
    // they are compared.
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(listing(nullptr, 1), (std::vector<std::wstring>{L".hidden", L"one.lsp"})) << "no links, hidden ones";
  EXPECT_EQ(listing(L"*.lsp", 1), (std::vector<std::wstring>{L"one.lsp"}));
  // For folders and for the mixed mode only membership is tested, so further entries in the list
  // do not fail the test.
  const std::vector<std::wstring> folders = listing(nullptr, -1);
  EXPECT_NE(std::find(folders.begin(), folders.end(), L"sub"), folders.end());
  EXPECT_EQ(std::find(folders.begin(), folders.end(), L"one.lsp"), folders.end());
  const std::vector<std::wstring> all = listing(nullptr, 0);
  EXPECT_NE(std::find(all.begin(), all.end(), L"sub"), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), L"one.lsp"), all.end());
  // A mode with nothing to list is no error: the call succeeds and sets the list to null or to no
  // nodes.
  EXPECT_TRUE(listing(nullptr, 2).empty());
  EXPECT_EQ(api.qpx_directory_filesW(nullptr, nullptr, 1, nullptr), QPX_ERROR);
  qpx_resbufA* narrow = nullptr;
  EXPECT_EQ(api.qpx_directory_filesA(QFile::encodeName(dir.path()).constData(), "*.lsp", 1, &narrow), QPX_OK);
  ASSERT_NE(narrow, nullptr);
  EXPECT_STREQ(narrow->value.string, "one.lsp");
  api.qpx_relrbA(narrow);
}

// The settings of both stores go to a private folder.
class ApiSettingsTest : public ::testing::Test
{
protected:
  // setPath affects QSettings objects constructed after it, so it must run before the first API
  // call that opens a store. It is process-wide, and each test points it at its own folder.
  void SetUp() override
  {
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
  }
  QTemporaryDir dir;
  CQPXWrapper api;
};

TEST_F(ApiSettingsTest, RegistryValuesKeepTheirKinds)
{
  // The <INT> prefix asks for an integer value. When the rest is no number, as in the next call,
  // the text is stored whole with its prefix.
  EXPECT_EQ(api.qpx_registry_writeW(L"Software/Tool", L"count", L"<INT>12"), QPX_OK);
  EXPECT_EQ(api.qpx_registry_writeW(L"Software/Tool", L"word", L"<INT>twelve"), QPX_OK);
  EXPECT_EQ(api.qpx_registry_writeW(L"Software/Tool/Sub", L"deep", L"x"), QPX_OK);
  // A read returns a list whose first node is a short with the kind and whose next node holds the
  // value. In this test the kind is 2 for an integer, 10 for a text and 11 for a list of texts.
  qpx_resbufW* count = api.qpx_registry_readW(L"Software/Tool", L"count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->type, QPX_T_SHORT);
  EXPECT_EQ(count->value.shortValue, 2);
  ASSERT_NE(count->next, nullptr);
  EXPECT_EQ(count->next->type, QPX_T_LONG);
  EXPECT_EQ(count->next->value.longValue, 12);
  api.qpx_relrbW(count);
  qpx_resbufW* word = api.qpx_registry_readW(L"Software/Tool", L"word");
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->value.shortValue, 10);
  ASSERT_NE(word->next, nullptr);
  EXPECT_EQ(std::wstring(word->next->value.string), L"<INT>twelve");
  api.qpx_relrbW(word);
  EXPECT_EQ(api.qpx_registry_readW(L"Software/Tool", L"never"), nullptr);
  EXPECT_EQ(api.qpx_registry_readW(nullptr, L"count"), nullptr);
  // Two values and a subkey: two names.
  std::vector<std::wstring> names = strings(api, api.qpx_registry_descendentsW(L"Software/Tool", 0));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"count", L"word"}));
  // A list of texts ends before its first empty element.
  {
    QSettings raw;
    // Written through QSettings because qpx_registry_writeW takes a single text. The key shows
    // where registry values live: below "qpx/" in the same store.
    raw.setValue(QStringLiteral("qpx/Software/Tool/list"), QStringList{QStringLiteral("a"), QString(), QStringLiteral("c")});
  }
  qpx_resbufW* list = api.qpx_registry_readW(L"Software/Tool", L"list");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->value.shortValue, 11);
  // strings() releases the nodes from the second one on, so the head is cut off from them on the
  // next line. Without that, releasing the head would free them twice.
  EXPECT_EQ(strings(api, list->next), (std::vector<std::wstring>{L"a"}));
  list->next = nullptr;
  api.qpx_relrbW(list);
  // Delete takes the key with its subkeys.
  EXPECT_EQ(api.qpx_registry_deleteW(L"Software/Tool", nullptr), QPX_OK);
  EXPECT_EQ(api.qpx_registry_readW(L"Software/Tool", L"count"), nullptr);
  EXPECT_EQ(api.qpx_registry_readW(L"Software/Tool/Sub", L"deep"), nullptr);
  // Deleting a key that does not exist succeeds; a null key is what fails.
  EXPECT_EQ(api.qpx_registry_deleteW(L"Software/None", nullptr), QPX_OK);
  EXPECT_EQ(api.qpx_registry_deleteW(nullptr, nullptr), QPX_ERROR);
  // The narrow forms.
  EXPECT_EQ(api.qpx_registry_writeA("K", "n", "<INT>-5"), QPX_OK);
  qpx_resbufA* narrow = api.qpx_registry_readA("K", "n");
  ASSERT_NE(narrow, nullptr);
  ASSERT_NE(narrow->next, nullptr);
  // The sign is part of the number: "<INT>-5" is read back as the long -5.
  EXPECT_EQ(narrow->next->value.longValue, -5);
  api.qpx_relrbA(narrow);
}

TEST_F(ApiSettingsTest, ConfigurationStringsIntegersAndAppdataNames)
{
  wchar_t buffer[64];
  EXPECT_EQ(api.qpx_getconfstringW(L"S", L"absent", L"fallback", buffer, 64), QPX_OK);
  EXPECT_EQ(std::wstring(buffer), L"fallback");
  // With the key absent, the default decides the result: the text is returned with QPX_OK, and a
  // null default gives an error.
  EXPECT_EQ(api.qpx_getconfstringW(L"S", L"absent", nullptr, buffer, 64), QPX_ERROR);
  EXPECT_EQ(api.qpx_setconfstringW(L"S", L"empty", L""), QPX_OK);
  // The key exists, so the default "other" is not used, and a stored empty text is reported as an
  // error.
  EXPECT_EQ(api.qpx_getconfstringW(L"S", L"empty", L"other", buffer, 64), QPX_ERROR);
  EXPECT_EQ(api.qpx_setconfintW(L"S", L"n", -12), QPX_OK);
  EXPECT_EQ(api.qpx_getconfintW(L"S", L"n", 99), -12);
  EXPECT_EQ(api.qpx_getconfintW(L"S", L"absent", 99), 99);
  EXPECT_EQ(api.qpx_setconfstringW(L"S", L"word", L"abc"), QPX_OK);
  EXPECT_EQ(api.qpx_getconfintW(L"S", L"word", 7), 7) << "no number: the default";
  // A long value is cut to the buffer, never past it.
  const std::wstring longValue(1000, L'v');
  EXPECT_EQ(api.qpx_setconfstringW(L"S", L"long", longValue.c_str()), QPX_OK);
  // The array has 20 units but the call is told 10, so the units behind the limit serve as a guard
  // zone filled with '#'.
  wchar_t guarded[20];
  std::fill(std::begin(guarded), std::end(guarded), L'#');
  EXPECT_EQ(api.qpx_getconfstringW(L"S", L"long", nullptr, guarded, 10), QPX_OK);
  // Ten units hold nine characters and a terminator at index 9, which makes index 10 the first
  // unit the call must not touch.
  EXPECT_EQ(std::wstring(guarded), std::wstring(9, L'v'));
  EXPECT_EQ(guarded[10], L'#');

  // A name needs a section and a key behind its first part, and that first part must be appdata,
  // in either case.
  EXPECT_EQ(api.qpx_getcfgW(L"APPDATA/", buffer, 64), QPX_ERROR);
  EXPECT_EQ(api.qpx_setcfgW(L"OTHER/a/b", L"x"), QPX_ERROR);
  EXPECT_EQ(api.qpx_setcfgW(L"appdata/tool/size", L"42"), QPX_OK);
  EXPECT_EQ(api.qpx_getcfgW(L"appdata/tool/size", buffer, 64), QPX_OK);
  EXPECT_EQ(std::wstring(buffer), L"42");
  // The name is stored with the case the caller used: "appdata" here and "APPDATA" for the long
  // key below.
  EXPECT_EQ(QSettings().value(QStringLiteral("appdata/tool/size")).toString(), QStringLiteral("42"));
  // Parts longer than 255 characters are cut to 255, not overflowing a fixed buffer.
  const std::wstring longKey = L"APPDATA/s/" + std::wstring(400, L'k');
  EXPECT_EQ(api.qpx_setcfgW(longKey.c_str(), L"cut"), QPX_OK);
  // The 400 characters of the key were cut to 255, so the value is found under the shortened name.
  EXPECT_EQ(QSettings().value(QStringLiteral("APPDATA/s/") + QString(255, QLatin1Char('k'))).toString(),
            QStringLiteral("cut"));
  EXPECT_EQ(api.qpx_getininameW(buffer, 64), QPX_ERROR);
  EXPECT_EQ(api.qpx_getininameA(nullptr, 0), QPX_ERROR);
}

// A profile with its files and an in-memory settings store, reached through the hub.
class TestProfile : public CVyProfile
{
public:
  CVyString GetName() const override { return L"test"; }
  // The getters hand out addresses of members, so the pointers stay valid as long as the profile
  // and must not be deleted.
  CVySettings* GetSettings() override { return &settings; }
  CVySystemFiles* GetSystemFiles() override { return &files; }
  noru::test::hostservices::MemorySettings settings;
  CVySystemFilesImpl files;
};

// Current and fixed are two separate profiles, so a test can tell which of the two stores a call
// wrote to.
class TestProfiles : public CVyProfileManager
{
public:
  TestProfile current, fixed;
  // Set to false, this makes the manager answer null, as when no profile is loaded.
  bool withCurrent = true;
  CVyProfile* ProfileGetCurrent() override { return withCurrent ? &current : nullptr; }
  CVyProfile* ProfileGetFixed() override { return &fixed; }
  void addReactor(CVyProfileManagerReactor*) override {}
  void removeReactor(CVyProfileManagerReactor*) override {}
  CVyString GetUserVersion() override { return CVyString(); }
};

// Builds on the settings fixture, so these tests also keep QSettings in a private folder.
class ApiEnvironmentTest : public ApiSettingsTest
{
protected:
  void SetUp() override
  {
    ApiSettingsTest::SetUp();
    hub.profileManager = &profiles;
  }
  // Reads the path back through CleanSupportFolder, so the expected entries carry no trailing
  // slash whatever form was stored: "/users/a/lib/" appears as "/users/a/lib".
  std::vector<std::wstring> support()
  {
    std::vector<std::wstring> out;
    for (const CVyString& entry : profiles.current.files.GetSupportPath())
      out.push_back(CVyAPIImpl::CleanSupportFolder(entry.toQString()).toStdWString());
    return out;
  }
  // Members are destroyed in reverse order, so the scope ends before the hub it refers to, and the
  // hub before the profiles it points to. Keep this order.
  TestProfiles profiles;
  FakeSystemServices hub;
  SystemServicesScope scope{&hub};
};

TEST_F(ApiEnvironmentTest, SupportPathAddAndRemoveByCleanFolder)
{
  profiles.current.files.SetSupportPath({CVyString(L"/users/a/lib/"), CVyString(L"/opt/b"), CVyString(L"/opt/c")});
  EXPECT_EQ(api.qpx_add_support_pathW(L"/Users/a/lib/"), QPX_ERROR) << "already there in another case";
  // The folder is cleaned before it is compared and added: "lib/.." cancels out, which leaves
  // /Users/a/fonts as a new last entry.
  EXPECT_EQ(api.qpx_add_support_pathW(L"/Users/a/lib/../fonts"), QPX_OK);
  EXPECT_EQ(support().back(), L"/Users/a/fonts");
  // Removal compares like adding, without regard to case or a trailing slash, so /opt/B/ takes out
  // /opt/b and the other entries keep their order.
  EXPECT_EQ(api.qpx_remove_support_pathW(L"/opt/B/"), QPX_OK);
  EXPECT_EQ(support(), (std::vector<std::wstring>{L"/users/a/lib", L"/opt/c", L"/Users/a/fonts"}));
  EXPECT_EQ(api.qpx_remove_support_pathW(L"/opt/b"), QPX_ERROR) << "no longer there";
  profiles.withCurrent = false;
  EXPECT_EQ(api.qpx_add_support_pathW(L"/x"), QPX_OK) << "without a profile nothing to change";
}

TEST_F(ApiEnvironmentTest, EnvironmentTableProcessVariablesAndSavedValues)
{
  profiles.current.files.SetSupportPath({CVyString(L"/s/one/"), CVyString(L"/s/two/")});
  // qpx_fgetenvW gets no buffer size, so the caller has to bring enough room for the whole value.
  std::vector<wchar_t> buffer(4096, 0);
  EXPECT_EQ(api.qpx_fgetenvW(L"cadsup", buffer.data()), QPX_OK);
  // The entries are joined with semicolons and lose their trailing slashes. The table's names
  // match in any case, as "cadsup" shows.
  EXPECT_EQ(std::wstring(buffer.data()), L"/s/one;/s/two");
  // These folders depend on where the program runs, so the test requires just a non-empty answer.
  for (const wchar_t* name : {L"vycadsys", L"CADSYS", L"CADDEV"}) {
    EXPECT_EQ(api.qpx_fgetenvW(name, buffer.data()), QPX_OK) << name;
    EXPECT_FALSE(std::wstring(buffer.data()).empty());
  }
  EXPECT_EQ(api.qpx_fgetenvW(L"NOT_A_TABLE_NAME", buffer.data()), QPX_ERROR);
  // A known value of exactly the buffer's size is refused with 149.
  EXPECT_EQ(api.qpx_getenvW(L"CADSUP", nullptr, nullptr, 13, buffer.data()), QPX_ERROR);
  // "/s/one;/s/two" has 6 + 1 + 6 = 13 characters, so 14 is the smallest size that also holds the
  // terminator.
  EXPECT_EQ(api.qpx_getenvW(L"CADSUP", nullptr, nullptr, 14, buffer.data()), QPX_OK);
  // Splitting into no entry leaves the support path as it was.
  EXPECT_EQ(api.qpx_setenvW(L"CADSUP", L";;"), QPX_ERROR);
  EXPECT_EQ(profiles.current.files.GetSupportPath().size(), 2u);
  EXPECT_EQ(api.qpx_setenvW(L"cadsup", L"/t/a/;/t/b"), QPX_OK);
  EXPECT_EQ(api.qpx_getenvW(L"CADSUP", nullptr, nullptr, 4096, buffer.data()), QPX_OK);
  EXPECT_EQ(std::wstring(buffer.data()), L"/t/a;/t/b");

  // Another name: a process variable, saved in the fixed profile, cut to the buffer.
  EXPECT_EQ(api.qpx_setenvW(L"NORU_TEST_VAR", L"0123456789"), QPX_OK);
  EXPECT_STREQ(::getenv("NORU_TEST_VAR"), "0123456789");
  // stored() takes the key first and the group second, the reverse of Write and Read. The
  // variable's name is the key inside the system_environment group.
  EXPECT_EQ(profiles.fixed.settings.stored(L"NORU_TEST_VAR", L"system_environment")->getString(),
            OdString(L"0123456789"));
  // Unlike a value from the table, which is refused when it does not fit, a process variable is
  // cut: size 5 gives four characters and the terminator with QPX_OK.
  EXPECT_EQ(api.qpx_getenvW(L"NORU_TEST_VAR", nullptr, nullptr, 5, buffer.data()), QPX_OK);
  EXPECT_EQ(std::wstring(buffer.data()), L"0123");
  // Gone from the process (a restart): the saved value answers.
  ::unsetenv("NORU_TEST_VAR");
  EXPECT_EQ(api.qpx_getenvW(L"NORU_TEST_VAR", nullptr, nullptr, 4096, buffer.data()), QPX_OK);
  EXPECT_EQ(std::wstring(buffer.data()), L"0123456789");
  // An empty value removes both.
  EXPECT_EQ(api.qpx_setenvW(L"NORU_TEST_VAR", L""), QPX_OK);
  EXPECT_EQ(::getenv("NORU_TEST_VAR"), nullptr);
  // The process variable is already gone, so this error shows that the saved copy was removed too;
  // otherwise it would answer as it did after the unsetenv above.
  EXPECT_EQ(api.qpx_getenvW(L"NORU_TEST_VAR", nullptr, nullptr, 4096, buffer.data()), QPX_ERROR);
  // CADSYS set goes to the process, but the table still answers the program's folder.
  EXPECT_EQ(api.qpx_setenvW(L"CADSYS", L"/elsewhere"), QPX_OK);
  EXPECT_STREQ(::getenv("CADSYS"), "/elsewhere");
  EXPECT_EQ(api.qpx_getenvW(L"CADSYS", nullptr, nullptr, 4096, buffer.data()), QPX_OK);
  // The table is consulted before the process environment, so a variable of the same name cannot
  // hide the program's own folder.
  EXPECT_NE(std::wstring(buffer.data()), L"/elsewhere");
  ::unsetenv("CADSYS");
  // The narrow form does not know the numeric names.
  char narrow[64];
  EXPECT_EQ(api.qpx_fgetenvA("MAXARRAY", narrow), QPX_ERROR);
  EXPECT_EQ(api.qpx_getenvW(nullptr, nullptr, nullptr, 10, buffer.data()), QPX_ERROR);
  EXPECT_EQ(api.qpx_getenvW(L"", nullptr, nullptr, 10, buffer.data()), QPX_ERROR);
}
} // namespace

namespace
{
TEST_F(ApiEnvironmentTest, RelativeDestinationsGoToTheFirstDrawingsFolder)
{
  QTemporaryDir drawings, work;
  ASSERT_TRUE(drawings.isValid() && work.isValid());
  // Two drawings folders are set so that the test shows the first one is taken.
  profiles.current.files.SetDrawingsPath({CVyString(drawings.path()), CVyString(L"/elsewhere")});
  writeFile(work.filePath("plan.txt"), "plan");
  EXPECT_EQ(api.qpx_file_copyW(w(work.filePath("plan.txt")).c_str(), L"copy.txt", 0, nullptr), QPX_OK);
  EXPECT_EQ(readFile(drawings.filePath("copy.txt")), QByteArray("plan"));
  // The relative new name resolves against the drawings folder and not the source's folder, so the
  // rename moves the file from one folder to the other.
  EXPECT_EQ(api.qpx_file_renameW(w(work.filePath("plan.txt")).c_str(), L"moved.txt"), QPX_OK);
  EXPECT_TRUE(QFileInfo::exists(drawings.filePath("moved.txt")));
  EXPECT_FALSE(QFileInfo::exists(work.filePath("plan.txt")));
}
} // namespace

#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvyuserio.h"
#include "StaticRxObject.h"
#include "support/documents/drawingtestsupport.h"

namespace
{
// A store that keeps the kind each value was written with, as the profile's store does.
class TypedSettings : public noru::test::hostservices::MemorySettings
{
public:
  // Keyed by group and then key. set() alone fills it, so a later plain Write changes a value but
  // leaves its recorded kind as it was.
  std::map<std::pair<std::wstring, std::wstring>, ValueType> types;
  void set(const wchar_t* group, const wchar_t* key, ValueType type, OdResBufPtr value)
  {
    types[{group, key}] = type;
    MemorySettings::Write(CVyString(group), CVyString(key), value);
  }
  ValueType GetType(const CVyString& group, const CVyString& key) override
  {
    // A key that set() never recorded answers kNone, which is how a missing preference looks to
    // the caller.
    auto found = types.find({group.toQString().toStdWString(), key.toQString().toStdWString()});
    return found == types.end() ? kNone : found->second;
  }
  // Ignores the requested kind and returns the buffer as stored. The arguments swap places because
  // stored() expects the key first.
  OdResBufPtr Read(const CVyString& group, const CVyString& key, ValueType) override { return stored(key, group); }
};

// Replaces the store that GetSettings hands out; the inherited settings member remains but is no
// longer reached through the getter.
class TypedProfile : public TestProfile
{
public:
  CVySettings* GetSettings() override { return &typed; }
  TypedSettings typed;
};

class QuietInput : public CVyUserIO
{
public:
  void Write(const CVyString&) override {}
};

// Provides a document whose GetVyUserIO is not null, which reading a preference requires.
class InputDocument : public noru::test::documents::FakeDocument
{
public:
  QuietInput input;
  CVyUserIO* GetVyUserIO() override { return &input; }
};

// The provider is a plain function pointer and cannot carry a fixture, so the document is passed
// through this global. Because it is looked up at each call, a test can clear it halfway to act as
// if no document were open.
InputDocument* g_document = nullptr;
CVyDocument* activeDocument() { return g_document; }

class ApiPreferencesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    profiles.current = &profile;
    hub.profileManager = &profiles;
    g_document = &document;
    SetActiveDocumentProvider(&activeDocument);
    OdResBufPtr number = OdResBuf::newRb(OdResBuf::kRtInt32);
    number->setInt32(7);
    profile.typed.set(L"display", L"lines", CVySettings::kInt32, number);
    OdResBufPtr text = OdResBuf::newRb(OdResBuf::kRtString);
    text->setString(OdString(L"Arial"));
    profile.typed.set(L"display", L"font", CVySettings::kText, text);
    OdResBufPtr real = OdResBuf::newRb(OdResBuf::kRtDouble);
    real->setDouble(2.5);
    profile.typed.set(L"display", L"scale", CVySettings::kReal, real);
    // The buffer is a plain 32-bit one, but the recorded kind is kInt64, and it is this kind that
    // the read below has to refuse.
    OdResBufPtr wide = OdResBuf::newRb(OdResBuf::kRtInt32);
    profile.typed.set(L"display", L"big", CVySettings::kInt64, wide);
    OdResBufPtr chunk = OdResBuf::newRb(OdResBuf::kDxfBinaryChunk);
    // The zero in the middle shows that the length is not found by searching for a terminator, and
    // 255 shows that a byte above 127 survives.
    OdBinaryData bytes;
    bytes.resize(3);
    bytes[0] = 1;
    bytes[1] = 0;
    bytes[2] = 255;
    chunk->setBinaryChunk(bytes);
    profile.typed.set(L"display", L"blob", CVySettings::kBytes, chunk);
  }
  void TearDown() override
  {
    // The provider and the global outlive the fixture, so both are reset before the document
    // member is destroyed.
    SetActiveDocumentProvider(nullptr);
    g_document = nullptr;
  }
  struct Profiles : CVyProfileManager
  {
    CVyProfile* current = nullptr;
    CVyProfile* ProfileGetCurrent() override { return current; }
    CVyProfile* ProfileGetFixed() override { return current; }
    void addReactor(CVyProfileManagerReactor*) override {}
    void removeReactor(CVyProfileManagerReactor*) override {}
    CVyString GetUserVersion() override { return CVyString(); }
  } profiles;
  TypedProfile profile;
  // OdStaticRxObject lets a reference-counted object live as a member: releasing the last
  // reference does not delete it.
  OdStaticRxObject<InputDocument> document;
  FakeSystemServices hub;
  SystemServicesScope scope{&hub};
  CQPXWrapper api;
};

TEST_F(ApiPreferencesTest, ValuesByTheirStoredKind)
{
  struct Row
  {
    const wchar_t* key;
    int type;
  } rows[] = {{L"lines", QPX_T_LONG}, {L"font", QPX_T_STRING}, {L"scale", QPX_T_REAL}, {L"blob", QPX_T_BINARY}};
  // One stored value for each handled kind: the 32-bit integer arrives as a long node, and each
  // node is released before the next read.
  for (const Row& row : rows) {
    qpx_resbufW* node = nullptr;
    ASSERT_EQ(api.qpx_getpreferenceW(L"display", row.key, &node), QPX_OK) << row.key;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->type, row.type) << row.key;
    if (row.type == QPX_T_LONG)
      EXPECT_EQ(node->value.longValue, 7);
    if (row.type == QPX_T_STRING)
      EXPECT_EQ(std::wstring(node->value.string), L"Arial");
    if (row.type == QPX_T_REAL)
      EXPECT_DOUBLE_EQ(node->value.real, 2.5);
    if (row.type == QPX_T_BINARY) {
      ASSERT_EQ(node->value.binary.length, 3);
      // Plain char may be signed, in which case 255 would read as -1, so the byte is cast before
      // it is compared.
      EXPECT_EQ(static_cast<unsigned char>(node->value.binary.data[2]), 255u);
      EXPECT_EQ(node->value.binary.data[3], 0) << "one zero byte behind the chunk";
    }
    api.qpx_relrbW(node);
  }
  // Stays null through the four failing reads below, which the last check relies on: a failed read
  // sets no node.
  qpx_resbufW* node = nullptr;
  EXPECT_EQ(api.qpx_getpreferenceW(L"display", L"big", &node), QPX_ERROR) << "a kind not handled";
  EXPECT_EQ(api.qpx_getpreferenceW(L"display", L"absent", &node), QPX_ERROR);
  EXPECT_EQ(api.qpx_getpreferenceW(L"nogroup", L"lines", &node), QPX_ERROR);
  // Without an active document with its input nothing is read.
  g_document = nullptr;
  EXPECT_EQ(api.qpx_getpreferenceW(L"display", L"lines", &node), QPX_ERROR);
  EXPECT_EQ(node, nullptr);
}

TEST_F(ApiPreferencesTest, WritesOnlyTheStoredKindToExistingKeys)
{
  // The same node serves the three writes below and is released after the last one, so a write
  // must not take ownership of it.
  qpx_resbufW* number = api.qpx_newrbW(QPX_T_LONG);
  number->value.longValue = 42;
  EXPECT_EQ(api.qpx_setpreferenceW(L"display", L"font", number), QPX_ERROR) << "a text key takes no number";
  // The refused write must leave the old text in place and not clear or convert it.
  EXPECT_EQ(profile.typed.stored(L"font", L"display")->getString(), OdString(L"Arial"));
  EXPECT_EQ(api.qpx_setpreferenceW(L"display", L"new", number), QPX_ERROR) << "no key is made";
  EXPECT_FALSE(profile.typed.HasKey(CVyString(L"display"), CVyString(L"new")));
  EXPECT_EQ(api.qpx_setpreferenceW(L"display", L"lines", number), QPX_OK);
  EXPECT_EQ(profile.typed.stored(L"lines", L"display")->getInt32(), 42);
  api.qpx_relrbW(number);
  qpx_resbufW* text = nullptr;
  // The list starts as null, and the first add creates its head node. Success here is 0.
  ASSERT_EQ(api.qpxi_resbuf_addW(text, QPX_T_STRING, L"Courier"), 0);
  EXPECT_EQ(api.qpx_setpreferenceW(L"display", L"font", text), QPX_OK);
  EXPECT_EQ(profile.typed.stored(L"font", L"display")->getString(), OdString(L"Courier"));
  api.qpx_relrbW(text);
}
} // namespace
