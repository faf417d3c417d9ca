// The system code page from the language of the system locale.
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "OdCharMapper.h"
#include "cvysystemcodepage.h"
#include "support/paths.h"

namespace
{
// One entry of the code page table. The language is kept as a plain number and cast back to the Qt
// type where it is used.
struct Row
{
  const char* name;
  int language;
  OdCodePageId codePage;
};

// The .def file is expanded once with this macro, so each of its entries becomes one row. The
// language name is turned into a string only for the failure messages.
constexpr Row kRows[] = {
#define CVY_LANGUAGE_CODEPAGE(name, language, codePage) {#name, language, codePage},
#include "cvysystemcodepage.def"
#undef CVY_LANGUAGE_CODEPAGE
};

// The code page the hub starts with when the program runs in the given locale.
std::pair<unsigned int, int> probe(const QString& locale)
{
  // The language comes from the environment of the process, so each locale is tried in a child
  // process of its own and the test's environment stays as it is.
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Inherited values could name another language than the one asked for. With these gone and both
  // LC_ALL and LANG set, only the given locale is left.
  for (const char* name : {"LANGUAGE", "LC_MESSAGES", "LC_CTYPE", "LC_NUMERIC"})
    environment.remove(QLatin1String(name));
  environment.insert(QStringLiteral("LC_ALL"), locale);
  environment.insert(QStringLiteral("LANG"), locale);
  process.setProcessEnvironment(environment);
  process.start(noru::test::testHelperDir() + QStringLiteral("/paths_codepage_probe"), QStringList());
  // A helper that does not start, takes longer than 30 seconds or fails gives -1 as the second
  // number. The first cannot serve as the sign of failure, since 0 is a real answer, as for Lao.
  if (!process.waitForFinished(30000) || process.exitCode() != 0)
    return {0, -1};
  // The helper prints two numbers with a space between and a line end, so the second field is
  // trimmed. A missing field reads as 0 instead of going out of range.
  const QStringList fields = QString::fromLatin1(process.readAllStandardOutput()).split(QLatin1Char(' '));
  return {fields.value(0).toUInt(), fields.value(1).trimmed().toInt()};
}
} // namespace

TEST(SystemCodepage, TableHasTheLanguagesAndNoOthers)
{
  // A row added to or taken from the table must change this number too.
  ASSERT_EQ(sizeof(kRows) / sizeof(kRows[0]), 154u);
  for (const Row& row : kRows) {
    EXPECT_EQ(GetUnixACP(static_cast<QLocale::Language>(row.language)),
              OdCharMapper::acadCpToAnsiCp(row.codePage))
      << row.name;
  }
  // Language numbers that have no row; for these the answer must be 0.
  const int withoutEntry[] = {0, 35, 69, 81, 98, 101, 102, 103, 106, 107, 115, 123, 127, 167, 200};
  for (int language : withoutEntry)
    EXPECT_EQ(GetUnixACP(static_cast<QLocale::Language>(language)), 0u) << language;
}

TEST(SystemCodepage, NamedLanguages)
{
  // Written out as plain numbers, so a wrong row in the table is caught here, while the test above
  // would only compare the table with itself.
  const std::pair<QLocale::Language, unsigned int> cases[] = {
    {QLocale::English, 1252},  {QLocale::German, 1252},  {QLocale::French, 1252},
    {QLocale::Estonian, 1252}, {QLocale::Serbian, 1250}, {QLocale::Russian, 1251},
    {QLocale::Japanese, 932},  {QLocale::Chinese, 950},  {QLocale::Lao, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetUnixACP(c.first), c.second) << QLocale::languageToString(c.first).toStdString();
}

TEST(SystemCodepage, FollowsTheLocaleOfTheProcess)
{
  const std::pair<const char*, OdCodePageId> cases[] = {
    {"ru_RU.UTF-8", CP_ANSI_1251},
    {"de_DE.UTF-8", CP_ANSI_1252},
    {"ja_JP.UTF-8", CP_ANSI_932},
    {"sr_RS.UTF-8", CP_ANSI_1250},
    {"zh_TW.UTF-8", CP_ANSI_950},
    // No 8-bit code page of its own: the SDK's answer for 0.
    {"lo_LA.UTF-8", OdCharMapper::ansiCpToAcadCp(0)},
  };
  for (const auto& c : cases) {
    const auto answer = probe(QLatin1String(c.first));
    // The second number is the SDK's own identifier of the code page; the Windows number comes
    // first and is checked once below.
    EXPECT_EQ(answer.second, static_cast<int>(c.second)) << c.first;
  }
  EXPECT_EQ(probe(QStringLiteral("ru_RU.UTF-8")).first, 1251u);
}

TEST(SystemCodepage, EveryCodePageHoldsItsLanguagesText)
{
  // One text per code page of the table, in a language that uses it.
  const std::pair<OdCodePageId, const wchar_t*> samples[] = {
    {CP_ANSI_1252, L"Größe, façade, año"},
    {CP_ANSI_1250, L"Łódź, příliš žluťoučký"},
    {CP_ANSI_1251, L"Съешь же ещё этих булок"},
    {CP_ANSI_1253, L"Καλημέρα κόσμε"},
    {CP_ANSI_1254, L"Çalışkan öğrenci"},
    {CP_ANSI_1255, L"שלום עולם"},
    {CP_ANSI_1256, L"مرحبا بالعالم"},
    {CP_ANSI_1257, L"Ąžuolas ir ežeras"},
    {CP_ANSI_874, L"สวัสดีชาวโลก"},
    {CP_ANSI_932, L"日本語のテキスト"},
    {CP_ANSI_949, L"안녕하세요 세계"},
    {CP_ANSI_950, L"繁體中文測試"},
    {CP_ANSI_1258, L"Xin chào thế giới"},
    {CP_ASCII, L"Plain text 123"},
  };
  // Every code page of the table has its sample.
  for (const Row& row : kRows) {
    // Many rows share a code page, so one sample may serve several of them. A row with a new code
    // page fails here until a sample is added.
    bool found = false;
    for (const auto& sample : samples)
      found = found || sample.first == row.codePage;
    EXPECT_TRUE(found) << row.name;
  }
  for (const auto& sample : samples) {
    std::string bytes;
    OdString back;
    // Each text goes to bytes and back. Both calls must succeed, and the comparison at the end
    // catches a character that was replaced on the way.
    EXPECT_TRUE(OdCharMapper::unicodeToMultiByte(OdString(sample.second), sample.first, bytes))
      << sample.first;
    EXPECT_TRUE(OdCharMapper::multiByteToUnicode(bytes, sample.first, back)) << sample.first;
    EXPECT_EQ(back, OdString(sample.second)) << sample.first;
  }
}
