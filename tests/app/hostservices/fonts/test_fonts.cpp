// Font lookup through the host services: the file of a font over the support paths, a missing
// font substituted by the alternate font once per name and run, the user asked at most once,
// and the kernel's font checks those answers rest on.
#include <gtest/gtest.h>

#include <thread>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "DbHostAppServices.h"
#include "cvyttfdatabase.h"
#include "cvyutils.h"
#include "hostservices/cvyfontquestion.h"
#include "support/hostservices/vartestsupport.h"

namespace noru::test::hostservices
{
namespace
{
// Answers the question with `answer` (declines when empty) and counts the questions.
class CountingQuestion : public CVyFontQuestion
{
public:
  int asked = 0;
  CVyString answer;
  bool AskSubstitute(int, const CVyString&, CVyString& chosen) override
  {
    ++asked;
    chosen = answer;
    return !answer.isEmpty();
  }
};

class FontTest : public HostVarsTest
{
protected:
  // A font file of the given header in the test's folder, known to the hub's search under name.
  QString fontFile(const QString& name, const QByteArray& header)
  {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(header + QByteArray(64, '\x1a'));
    hub.files[CVyString(name).str()] = CVyString(path);
    return path;
  }

  int substitutingLines() const { return static_cast<int>(hub.writtenLines.filter("Substituting").size()); }

  QTemporaryDir folder;
  CountingQuestion question;
};

OdString od(const char* text) { return OdString(QString::fromLatin1(text).toStdWString().c_str()); }
} // namespace

TEST_F(FontTest, AMissingShxFontIsSubstitutedByTheAlternateFontOnce)
{
  CVyFontQuestionScope scope(&question);
  fontFile(QStringLiteral("simplex.shx"), "AutoCAD-86 shapes 1.0\r\n");
  host->setFONTALT(od("simplex.shx"));

  EXPECT_EQ(host->getSubstituteFont(od("missing"), kFontTypeShx), od("simplex.shx"));
  EXPECT_EQ(hub.writtenLines, (QStringList{"Substituting [simplex.shx] for [missing]"}));
  // Names differing in letter case share the entry: answered from the map, nothing searched.
  const std::size_t searches = hub.findCalls.size();
  EXPECT_EQ(host->getSubstituteFont(od("MISSING"), kFontTypeShx), od("simplex.shx"));
  EXPECT_EQ(host->getPreferableFont(od("Missing"), kFontTypeShx), od("simplex.shx"));
  EXPECT_EQ(hub.findCalls.size(), searches);
  EXPECT_EQ(substitutingLines(), 1);
  EXPECT_EQ(question.asked, 0);
}

TEST_F(FontTest, AnAlternateFontOfTheWrongKindIsNotUsedAndTheUserIsAskedOnce)
{
  CVyFontQuestionScope scope(&question);
  fontFile(QStringLiteral("notashape.shx"), "this is no font");
  host->setFONTALT(od("notashape.shx"));

  EXPECT_TRUE(host->getSubstituteFont(od("lost"), kFontTypeShx).isEmpty());
  EXPECT_TRUE(host->getSubstituteFont(od("lost"), kFontTypeShx).isEmpty());
  EXPECT_EQ(question.asked, 1);
  EXPECT_EQ(substitutingLines(), 0);

  // An accepted choice is remembered and reported.
  question.answer = CVyString(L"txt.shx");
  EXPECT_EQ(host->getSubstituteFont(od("other"), kFontTypeShx), od("txt.shx"));
  EXPECT_EQ(host->getSubstituteFont(od("other"), kFontTypeShx), od("txt.shx"));
  EXPECT_EQ(question.asked, 2);
  EXPECT_EQ(hub.writtenLines, (QStringList{"Substituting [txt.shx] for [other]"}));
}

TEST_F(FontTest, GdtAndUnknownFontTypesAreNeverAskedFor)
{
  CVyFontQuestionScope scope(&question);
  host->setFONTALT(od("nowhere.shx"));
  for (const char* name : {"gdt", "GDT.SHX", "Gdt.shx"})
    EXPECT_TRUE(host->getSubstituteFont(od(name), kFontTypeShx).isEmpty()) << name;
  EXPECT_TRUE(host->getSubstituteFont(od("mystery"), kFontTypeUnknown).isEmpty());
  EXPECT_EQ(question.asked, 0);
  // Nothing was remembered for the unknown type: a known type asks.
  EXPECT_TRUE(host->getSubstituteFont(od("mystery"), kFontTypeShape).isEmpty());
  EXPECT_EQ(question.asked, 1);
}

TEST_F(FontTest, ADrawingThreadOutsideATaskIsAnsweredWithoutAQuestion)
{
  CVyFontQuestionScope scope(&question);
  host->setFONTALT(od("nowhere.shx"));
  OdString answer(L"unset");
  std::thread worker([&] { answer = host->getSubstituteFont(od("threaded"), kFontTypeShx); });
  worker.join();
  EXPECT_TRUE(answer.isEmpty());
  EXPECT_EQ(question.asked, 0);
  // Nothing remembered: the main thread may still ask.
  host->getSubstituteFont(od("threaded"), kFontTypeShx);
  EXPECT_EQ(question.asked, 1);
}

TEST_F(FontTest, ThePreferableFontIsTheFileNameFoundOnTheSupportPaths)
{
  fontFile(QStringLiteral("romans.shx"), "AutoCAD-86 shapes 1.0\r\n");
  fontFile(QStringLiteral("romans.ttf"), QByteArray("\x00\x01\x00\x00", 4));

  EXPECT_EQ(host->getPreferableFont(od("romans"), kFontTypeShx), od("romans.shx"));
  EXPECT_EQ(hub.findCalls.back(), CVyString(L"romans.shx"));
  // The answer never carries the folder, whatever the search found.
  EXPECT_EQ(host->getPreferableFont(od("/some/folder/romans.shx"), kFontTypeShx), od("romans.shx"));
  // A TrueType file is no SHX font, and TrueType fonts are not looked for here.
  EXPECT_TRUE(host->getPreferableFont(od("romans.ttf"), kFontTypeShx).isEmpty());
  EXPECT_TRUE(host->getPreferableFont(od("Arial"), kFontTypeTrueType).isEmpty());
  EXPECT_TRUE(host->getPreferableFont(od("absent"), kFontTypeShx).isEmpty());
}

TEST_F(FontTest, TheFontTypeCheckReadsTheFileOncePerTypeAndPath)
{
  const QString path = fontFile(QStringLiteral("big.shx"), "AutoCAD-86 bigfont 1.0\r\n");
  EXPECT_EQ(host->ValidateFontTypeCached(4, CVyString(path)), 0);
  EXPECT_NE(host->ValidateFontTypeCached(1, CVyString(path)), 0);
  QFile::remove(path);
  // Cached: the answer stands for the run.
  EXPECT_EQ(host->ValidateFontTypeCached(4, CVyString(path)), 0);
  EXPECT_EQ(CVyUtils::ValidateFontType(4, CVyString(path)), 1);
}

TEST(FontCheckTest, EachFontTypeKnowsItsFileSignature)
{
  QTemporaryDir folder;
  struct Row
  {
    const char* header;
    int type;
    int expected;
  };
  const Row rows[] = {
    {"AutoCAD-86 shapes 1.0", 1, 0},  {"AutoCAD-86 unifont 1.0", 1, 0}, {"AutoCAD-86 bigfont 1.0", 1, 2},
    {"AutoCAD-86 shapes 1.1", 3, 0},  {"AutoCAD-86 unifont 1.0", 3, 2}, {"AutoCAD-86 bigfont 1.0", 4, 0},
    {"OTTO", 2, 0},                   {"true", 2, 0},                   {"ttcf", 2, 0},
    {"AutoCAD-86 shapes 1.0", 2, 2},  {"plain text", 0, 2},
  };
  int i = 0;
  for (const Row& row : rows) {
    const QString path = folder.filePath(QString::number(i++));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(row.header);
    file.close();
    EXPECT_EQ(CVyUtils::ValidateFontType(row.type, CVyString(path)), row.expected) << row.header << " " << row.type;
  }
  EXPECT_EQ(CVyUtils::ValidateFontType(2, CVyString(folder.filePath("absent.ttf"))), 1);
}

TEST(FontCheckTest, TheTrueTypeDatabaseFindsTheStyleOfADescription)
{
  CVyTTFDatabase fonts({{CVyString(L"Sans"), CVyString(L"Regular"), CVyString(L"/f/sans.ttf"), false, false},
                        {CVyString(L"Sans"), CVyString(L"Bold"), CVyString(L"/f/sansb.ttf"), true, false},
                        {CVyString(L"Serif"), CVyString(L"Italic"), CVyString(L"/f/serifi.ttf"), false, true}});
  ASSERT_NE(fonts.getFamily(CVyString(L"SANS")), nullptr);
  EXPECT_EQ(fonts.getFamily(CVyString(L"sans"))->styles.size(), 2u);
  EXPECT_EQ(fonts.getFamily(CVyString(L"Mono")), nullptr);

  const CVyTTFStyle* bold = fonts.findByDescriptor(OdTtfDescriptor(L"Sans", true, false, 0, 0), true);
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(bold->fontFile, CVyString(L"/f/sansb.ttf"));
  // No bold serif: only the closest style, and only when asked for one.
  EXPECT_EQ(fonts.findByDescriptor(OdTtfDescriptor(L"Serif", true, true, 0, 0), true), nullptr);
  const CVyTTFStyle* closest = fonts.findByDescriptor(OdTtfDescriptor(L"Serif", true, true, 0, 0), false);
  ASSERT_NE(closest, nullptr);
  EXPECT_EQ(closest->fontFile, CVyString(L"/f/serifi.ttf"));
  EXPECT_EQ(fonts.findByDescriptor(OdTtfDescriptor(L"Mono", false, false, 0, 0), false), nullptr);
}
} // namespace noru::test::hostservices
