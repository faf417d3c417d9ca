// The hub's file search over the profile's folders: letter case ignored in the second pass,
// extensions added by kind, folders refused for fonts, misses reported once (and some never), the
// caches, and the test whether a name can be written.
#include <random>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "findfilefixture.h"

namespace noru::test::services
{
QString FindFileTest::makeFile(const QString& name, const QByteArray& bytes)
{
  const QString path = support.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return path;
}

namespace
{
CVyString find(SearchHub& hub, const char* name, int hint, bool report = true)
{
  return hub.FindFile(CVyString(name), report, nullptr, hint);
}

TEST_F(FindFileTest, AFontIsFoundInASupportFolderWhateverItsLetterCase)
{
  const QString path = makeFile(QStringLiteral("TXT.SHX"));
  EXPECT_EQ(find(hub, "txt", 1).toQString(), path);
  EXPECT_EQ(find(hub, "Txt.shx", 2).toQString(), path);
  // A cache record counts only while its file is there.
  QFile::remove(path);
  EXPECT_TRUE(find(hub, "txt", 1, false).isEmpty());
  EXPECT_TRUE(hub.written.isEmpty());
}

TEST_F(FindFileTest, EachKindAddsItsExtensionToABareName)
{
  struct Case
  {
    const char* file;
    const char* asked;
    int hint;
  };
  for (const Case& c : {Case{"arial.TTF", "arial", 3}, Case{"house.DWG", "house", 5},
                        Case{"hatch.PAT", "hatch", 6}, Case{"fonts.FMP", "fonts", 8}}) {
    SCOPED_TRACE(c.asked);
    const QString path = makeFile(QString::fromLatin1(c.file));
    EXPECT_EQ(find(hub, c.asked, c.hint).toQString(), path);
  }
  EXPECT_TRUE(hub.written.isEmpty());
}

TEST_F(FindFileTest, AMissIsReportedOnceUnderTheNameAsAskedAndSomeNamesNever)
{
  EXPECT_TRUE(find(hub, "romans", 1).isEmpty());
  EXPECT_TRUE(find(hub, "romans", 1).isEmpty());
  EXPECT_TRUE(find(hub, "ACAD.pat", 6).isEmpty());
  EXPECT_TRUE(find(hub, "txt", 1).isEmpty());
  EXPECT_EQ(hub.written, QStringList({QStringLiteral("\nFile not found - romans\n")}));

  // A miss that was not to be reported silences later ones too.
  EXPECT_TRUE(find(hub, "quiet.lin", 0, false).isEmpty());
  EXPECT_TRUE(find(hub, "quiet.lin", 0, true).isEmpty());
  EXPECT_EQ(hub.written.size(), 1);

  // Without the cache every reported miss is shown.
  hub.SetFileNameCacheEnabled(false);
  find(hub, "gone.shx", 1);
  find(hub, "gone.shx", 1);
  EXPECT_EQ(hub.written.size(), 3);
}

TEST_F(FindFileTest, FoldersCountForAnyFileButNeverForAFont)
{
  ASSERT_TRUE(QDir(support.path()).mkdir(QStringLiteral("folder.shx")));
  EXPECT_TRUE(find(hub, "folder.shx", 1, false).isEmpty());
  // The exact pass of hint 0 tests the name as given first; a relative name only in the list.
  EXPECT_EQ(find(hub, "folder.shx", 0, false).toQString(), support.filePath(QStringLiteral("folder.shx")));
}

TEST_F(FindFileTest, PatternCharactersAreNeverSearched)
{
  makeFile(QStringLiteral("star.shx"));
  for (const char* name : {"st*r.shx", "st?r.shx", "a|b.shx", "<x>.shx"}) {
    SCOPED_TRACE(name);
    CVyString found;
    EXPECT_EQ(hub.FCU_file_find(CVyString(name), found, 1), -1);
  }
  CVyString found;
  EXPECT_EQ(hub.FCU_file_find(CVyString(L"star.shx"), found, 12), -1);
  EXPECT_EQ(hub.FCU_file_find(CVyString(), found, 1), -1);
  // An absolute name that is not there ends its pass at once.
  EXPECT_EQ(hub.FCU_file_find(CVyString(support.filePath(QStringLiteral("none.shx"))), found, 1, true), 1);
}

TEST_F(FindFileTest, ASubstituteReplacesOnlyANameSearchedBefore)
{
  const QString substitute = makeFile(QStringLiteral("simplex.shx"));
  EXPECT_FALSE(hub.SubstituteFilePathInCache(CVyString(L"never.shx"), CVyString(substitute)));
  EXPECT_EQ(hub.GetFileData(CVyString(L"never.shx")), nullptr);
  find(hub, "missing.shx", 1, false);
  EXPECT_TRUE(hub.SubstituteFilePathInCache(CVyString(L"missing.shx"), CVyString(substitute)));
  EXPECT_EQ(find(hub, "missing.shx", 1).toQString(), substitute);
}

TEST_F(FindFileTest, ThePassWithoutCaseRewritesTheNameToTheFilesRealName)
{
  const QString path = makeFile(QStringLiteral("Plan.Ctb"));
  CVyString name(support.path() + QStringLiteral("/PLAN.CTB"));
  EXPECT_FALSE(hub.FileExists(name, true));
  EXPECT_TRUE(hub.FileExists(name, false));
  EXPECT_EQ(name.toQString(), path);
}

TEST_F(FindFileTest, AWritableNameIsTestedWithoutTouchingAnyFile)
{
  const QString existing = makeFile(QStringLiteral("keep.txt"), "kept");
  EXPECT_TRUE(hub.IsValidFileName(CVyString(existing)));
  QFile kept(existing);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("kept"));

  const QString fresh = support.filePath(QStringLiteral("fresh.txt"));
  EXPECT_TRUE(hub.IsValidFileName(CVyString(fresh)));
  EXPECT_FALSE(QFileInfo::exists(fresh));
  EXPECT_FALSE(hub.IsValidFileName(CVyString(support.filePath(QStringLiteral("no/such/folder/x.txt")))));
}

TEST_F(FindFileTest, WithoutTheSettingABareNameIsNotTakenFromTheWorkingFolder)
{
  QTemporaryDir working;
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(working.path()));
  {
    QFile file(QStringLiteral("local.ttf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  EXPECT_TRUE(find(hub, "local.ttf", 3, false).isEmpty());
  hub.hostServices.setLEGACYCODESEARCH(true);
  EXPECT_EQ(QFileInfo(find(hub, "local.ttf", 3, false).toQString()).canonicalFilePath(),
            QFileInfo(working.filePath(QStringLiteral("local.ttf"))).canonicalFilePath());
  QDir::setCurrent(previous);
}
} // namespace
} // namespace noru::test::services

namespace noru::test::services
{
namespace
{
// Names come out of drawings and support files: mangled ones find nothing that is not there,
// write nothing into the folders and leave the hub answering.
TEST_F(FindFileTest, MangledNamesAreSearchedWithoutHarm)
{
  const QString font = makeFile(QStringLiteral("TXT.SHX"));
  const QByteArray seeds[] = {"txt", "fonts/txt.shx", "../x/./y.pat", "https://h.example/a/b.png", "C:\\old\\b.dwg",
                              "ac?d*.lin"};
  const QByteArray alphabet("/\\.:?*<>|% \t~aZ09_-");
  std::mt19937 random(1219);
  for (int round = 0; round < 3000; ++round) {
    QByteArray name = seeds[round % 6];
    const int edits = 1 + static_cast<int>(random() % 5);
    for (int e = 0; e < edits; ++e) {
      const int at = name.isEmpty() ? 0 : static_cast<int>(random() % name.size());
      const char c = (random() % 4) ? alphabet[static_cast<int>(random() % alphabet.size())] : static_cast<char>(random());
      switch (random() % 3) {
      case 0:
        if (!name.isEmpty())
          name[at] = c;
        break;
      case 1: name.remove(at, 1 + static_cast<int>(random() % 3)); break;
      default: name.insert(at, c); break;
      }
    }
    const int hint = static_cast<int>(random() % 14) - 1;
    const QString found = hub.FindFile(CVyString(QString::fromLatin1(name)), round % 2 == 0, nullptr, hint).toQString();
    if (!found.isEmpty()) {
      EXPECT_TRUE(QFileInfo::exists(found)) << found.toStdString();
    }
  }
  EXPECT_EQ(QDir(support.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({QStringLiteral("TXT.SHX")}));
  EXPECT_EQ(hub.FindFile(CVyString(L"txt"), false, nullptr, 1).toQString(), font);
}
} // namespace
} // namespace noru::test::services
