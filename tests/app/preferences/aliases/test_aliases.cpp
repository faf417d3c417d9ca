/*
 * Loads command alias tables from XML files in a folder and checks what typed names resolve to.
 * Each test writes its files into a temporary folder held by the fixture, loads that folder into
 * an alias object, and then looks at resolved names, at the table or at the copies left beside the
 * files. The worker flag is shared by the whole process and decides whether copies are written, so
 * the teardown switches it off after every test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cvyprofilealiases.h"
#include "cvytestutils.h"
#include "support/files.h"

using noru::test::readFile;

namespace
{
// Puts the records inside a complete document, so a test that needs damaged XML or another root
// writes its bytes directly.
QByteArray aliasFile(const QByteArray& records)
{
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<aliases>\n" + records + "</aliases>\n";
}

class CommandAliases : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
  // Runs even when a failed ASSERT has left the test body early, so the flag cannot reach the next
  // test.
  void TearDown() override { CVyTestUtils::SetATFMPWorker(false); }

  QString path(const QString& name) const { return m_dir.filePath(name); }

  // Truncating lets a test replace a file it wrote before. The QFile closes when it goes out of
  // scope, so the content is on disk before a load reads it.
  void write(const QString& name, const QByteArray& content)
  {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
  }

  // Takes the folder, not a file, and starts from a new object each time, so two calls in one test
  // share only what is on disk.
  CVyProfileAliases load()
  {
    CVyProfileAliases aliases;
    aliases.LoadAliases(CVyString(m_dir.path()));
    return aliases;
  }

  QTemporaryDir m_dir;
};
} // namespace

TEST_F(CommandAliases, TypedNamesResolveThroughTheTable)
{
  // Lookup ignores case and gives the target in capitals. Typed "ll" finds LL, whose target "l"
  // comes back as L, although L is itself an alias of LINE.
  write(QStringLiteral("alias.xml"), aliasFile("<record alias=\"L\" command=\"LINE\"/>\n"
                                               "<record alias=\"ll\" command=\"l\"/>\n"
                                               "<record alias=\"_C\" command=\"_CIRCLE\"/>\n"
                                               "<record alias=\"_CI\" command=\"C\"/>\n"
                                               "<record alias=\"me\" command=\"me\"/>\n"
                                               "<record alias=\"ping\" command=\"pong\"/>\n"
                                               "<record alias=\"pong\" command=\"ping\"/>\n"
                                               "<record alias=\"LINE\" command=\"CIRCLE\"/>\n"));
  const CVyProfileAliases aliases = load();

  const struct
  {
    const wchar_t* typed;
    const wchar_t* resolved;
  } cases[] = {
    {L"L", L"LINE"},        {L"  l  ", L"LINE"}, {L"LL", L"L"}, // a target is never looked up again
    {L"line", L"CIRCLE"},                   // ... so LINE's own alias leaves L alone
    {L"c", L"_CIRCLE"},                     // "_" and the name, when the name itself is no alias
    {L"ci", L"C"},                          // the "_" entry is not followed further
    {L" Nope ", L" Nope "},                 // neither: unchanged, with its case and blanks
    {L" \nl", L"LINE"},                     // blanks go before line feeds
    {L"\n l", L"\n l"},                     // ... so a blank behind a line feed stays
    {L"l\n", L"LINE"},      {L"me", L"ME"}, // an alias of itself ends
    {L"ping", L"PONG"},                     // and a loop is one step
  };
  // All rows fail at the same source line, so the typed name is added to the message to tell them
  // apart.
  for (const auto& c : cases)
    EXPECT_EQ(aliases.ResolveAlias(c.typed), CVyString(c.resolved)) << CVyString(c.typed).ansi_str();
}

TEST_F(CommandAliases, LaterFilesWinInNameOrderIgnoringCase)
{
  write(QStringLiteral("a.xml"),
        aliasFile("<record alias=\"X\" command=\"FROM_A\"/><record alias=\"Y\" command=\"ONLY_A\"/>"));
  // Ignoring case puts B.xml after a.xml. By plain character codes "B" (0x42) would come before
  // "a" (0x61) and FROM_A would win. Inside one file the later record wins too, so FROM_B1 gives
  // way to from_b2.
  write(QStringLiteral("B.xml"),
        aliasFile("<record alias=\"x\" command=\"FROM_B1\"/><record alias=\"x\" command=\"from_b2\"/>"));
  // Has valid content, so only its extension can keep it out.
  write(QStringLiteral("c.txt"), aliasFile("<record alias=\"Z\" command=\"NOT_READ\"/>"));
  const CVyProfileAliases aliases = load();
  EXPECT_EQ(aliases.ResolveAlias(L"x"), CVyString(L"FROM_B2"));
  EXPECT_EQ(aliases.ResolveAlias(L"y"), CVyString(L"ONLY_A"));
  EXPECT_EQ(aliases.ResolveAlias(L"z"), CVyString(L"z"));
  // The three records for X share one key, which with Y makes two.
  EXPECT_EQ(aliases.GetAliases().size(), 2u);
}

TEST_F(CommandAliases, OnlyDirectRecordChildrenOfAnyRootCount)
{
  // The byte C9 is a capital E with acute in ISO-8859-1 and would be malformed as UTF-8 here, so
  // the declared encoding has to be honoured. The hex escape ends at the T, which is no hex digit.
  write(QStringLiteral("alias.xml"), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                     "<list xmlns:n=\"urn:noru\">\n"
                                     "  <record alias=\"E\" command=\"\xc9TAT\"/>\n"
                                     "  <n:record alias=\"NS\" command=\"NAMESPACED\"/>\n"
                                     "  <other alias=\"O\" command=\"OTHER\"/>\n"
                                     "  <group><record alias=\"DEEP\" command=\"DEEP\"/></group>\n"
                                     "  <record command=\"NOALIAS\"/>\n"
                                     "  <record alias=\" sp \"/>\n"
                                     "</list>\n");
  const CVyProfileAliases aliases = load();
  EXPECT_EQ(aliases.ResolveAlias(L"e"), CVyString(L"\u00c9TAT"));
  EXPECT_EQ(aliases.ResolveAlias(L"o"), CVyString(L"o"));
  // The nested record would have given DEEP, so the lower case answer shows that it was not read.
  EXPECT_EQ(aliases.ResolveAlias(L"deep"), CVyString(L"deep"));
  // A record without an alias defines the empty alias, which a name of blanks reaches.
  EXPECT_EQ(aliases.ResolveAlias(L"   "), CVyString(L"NOALIAS"));
  // Values are taken untrimmed.
  EXPECT_EQ(aliases.GetAliases().count(CVyString(L" SP ")), 1u);
  // A record without a command stays in the table with an empty target. The table is asked
  // directly because resolving trims the typed name and could not reach a key with blanks around
  // it.
  EXPECT_EQ(aliases.GetAliases().at(CVyString(L" SP ")), CVyString());
}

TEST_F(CommandAliases, CopiesKeepTheFileAsFirstMet)
{
  const QByteArray first = aliasFile("<record alias=\"L\" command=\"LINE\"/>");
  write(QStringLiteral("alias.xml"), first);
  // Called only for its side effect, the two copies.
  load();
  EXPECT_EQ(readFile(path(QStringLiteral("alias.bak"))), first);
  EXPECT_EQ(readFile(path(QStringLiteral("alias.original"))), first);

  const QByteArray second = aliasFile("<record alias=\"L\" command=\"LIST\"/>");
  write(QStringLiteral("alias.xml"), second);
  const CVyProfileAliases aliases = load();
  // The new content is in force while both copies still hold the first one: a copy that exists is
  // not written over.
  EXPECT_EQ(aliases.ResolveAlias(L"l"), CVyString(L"LIST"));
  EXPECT_EQ(readFile(path(QStringLiteral("alias.bak"))), first);
  EXPECT_EQ(readFile(path(QStringLiteral("alias.original"))), first);
  // The copies are never read as alias files.
  EXPECT_EQ(aliases.GetAliases().size(), 1u);
}

TEST_F(CommandAliases, ADamagedFileAddsNothingButIsCopiedAsItIs)
{
  // The root is never closed, so the parser meets a good record before the error. That record must
  // not stay in the table.
  const QByteArray broken = "<aliases><record alias=\"Q\" command=\"QUIT\"/>";
  write(QStringLiteral("a_broken.xml"), broken);
  write(QStringLiteral("b_good.xml"), aliasFile("<record alias=\"L\" command=\"LINE\"/>"));

  CVyProfileAliases::AliasTable table;
  EXPECT_FALSE(CVyProfileAliases::LoadAliasFile(CVyString(path(QStringLiteral("a_broken.xml"))), table));
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(readFile(path(QStringLiteral("a_broken.bak"))), broken);
  EXPECT_EQ(readFile(path(QStringLiteral("a_broken.original"))), broken);

  // The damaged file comes first in name order, so finding L shows that the folder load goes on
  // after a failure.
  const CVyProfileAliases aliases = load();
  EXPECT_EQ(aliases.ResolveAlias(L"q"), CVyString(L"q"));
  EXPECT_EQ(aliases.ResolveAlias(L"l"), CVyString(L"LINE"));

  EXPECT_FALSE(CVyProfileAliases::LoadAliasFile(CVyString(path(QStringLiteral("missing.xml"))), table));
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("missing.bak"))));
}

TEST_F(CommandAliases, NoFolderReadsNothingAndWritesNothing)
{
  write(QStringLiteral("alias.xml"), aliasFile("<record alias=\"L\" command=\"LINE\"/>"));
  const QString saved = QDir::currentPath();
  // The current folder now holds a valid alias.xml, which an empty path would pick up if it were
  // taken as the current folder.
  ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
  CVyProfileAliases aliases;
  aliases.LoadAliases(CVyString());
  QDir::setCurrent(saved);
  EXPECT_TRUE(aliases.GetAliases().empty());
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("alias.bak"))));

  aliases.LoadAliases(CVyString(m_dir.filePath(QStringLiteral("no such folder"))));
  EXPECT_TRUE(aliases.GetAliases().empty());
}

TEST_F(CommandAliases, TestWorkersWriteNoCopies)
{
  write(QStringLiteral("alias.xml"), aliasFile("<record alias=\"L\" command=\"LINE\"/>"));
  // Must come before the load, which is when copies are made. The table is still filled as usual.
  CVyTestUtils::SetATFMPWorker(true);
  const CVyProfileAliases aliases = load();
  EXPECT_EQ(aliases.ResolveAlias(L"l"), CVyString(L"LINE"));
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("alias.bak"))));
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("alias.original"))));
}

TEST_F(CommandAliases, LoadingAgainStartsFromAnEmptyTable)
{
  write(QStringLiteral("alias.xml"), aliasFile("<record alias=\"L\" command=\"LINE\"/>"));
  CVyProfileAliases aliases;
  aliases.LoadAliases(CVyString(m_dir.path()));
  ASSERT_TRUE(QFile::remove(path(QStringLiteral("alias.xml"))));
  // Uses the same object again: a load that only added records would still know L from the first
  // one.
  aliases.LoadAliases(CVyString(m_dir.path()));
  EXPECT_TRUE(aliases.GetAliases().empty());
  EXPECT_EQ(aliases.ResolveAlias(L"l"), CVyString(L"l"));
}
