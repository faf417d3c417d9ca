// The profile a run of the program saves at its end: what a run changed is there for the next
// one, and a run that changed nothing leaves the file as it found it, not written again.
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class ProfileSaveRunTest : public ProgramRunTest
{
protected:
  RunResult runScript(const QByteArray& script)
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = 20000;
    RunResult result =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    return result;
  }
  // The current profile's file in the run's user-data folder.
  QString profileFile() const
  {
    QDirIterator it(file(QStringLiteral("appdata")), {QStringLiteral("profile.xml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
  }
  static ino_t inode(const QString& path)
  {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
  }
};

// The value of a profile's setting as its file holds it (the attributes come in any order).
QString settingIn(const QString& profile, const char* name)
{
  const QRegularExpression element(QStringLiteral("<setting[^>]*name=\"%1\"[^>]*>").arg(QLatin1String(name)));
  const QRegularExpressionMatch found = element.match(profile);
  if (!found.hasMatch())
    return QString();
  return QRegularExpression(QStringLiteral("value=\"([^\"]*)\"")).match(found.captured()).captured(1);
}

TEST_F(ProfileSaveRunTest, AChangeReachesTheNextRunAndARunWithoutChangesLeavesTheFileAlone)
{
  runScript("SETVAR\nPICKBOX\n7\n_QUIT\n");
  const QString profile = profileFile();
  ASSERT_FALSE(profile.isEmpty());
  EXPECT_EQ(settingIn(read(profile), "pickbox"), QStringLiteral("7"));
  // The run after the first still settles the profile's folders.
  runScript("_QUIT\n");

  const QString saved = read(profile);
  const ino_t before = inode(profile);
  runScript("_QUIT\n");
  EXPECT_EQ(read(profile), saved);
  EXPECT_EQ(inode(profile), before) << "the unchanged profile was written again";

  const RunResult shown = runScript("SETVAR\nPICKBOX\n\nSETVAR\nPICKBOX\n4\n_QUIT\n");
  EXPECT_TRUE(shown.out.contains(QStringLiteral("Enter new value for PICKBOX <7>:")))
    << shown.out.toStdString();
  EXPECT_EQ(settingIn(read(profile), "pickbox"), QStringLiteral("4"));
}

// The folder lists are rebuilt at a start when one of their folders is missing (the installed
// fonts folder is, here): a folder already listed is not listed again.
TEST_F(ProfileSaveRunTest, AStartDoesNotListAFolderTwice)
{
  runScript("_QUIT\n");
  runScript("_QUIT\n");
  const QString profile = read(profileFile());
  for (const char* name : {"fonts_paths", "support_paths", "drawings_paths", "menus_paths"}) {
    QStringList folders = settingIn(profile, name).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    EXPECT_FALSE(folders.isEmpty()) << name;
    const QString listed = folders.join(QLatin1Char(';'));
    EXPECT_EQ(folders.removeDuplicates(), 0) << name << ": " << listed.toStdString();
  }
}

// The profile made at the first start keeps its name at the next ones: the table of display
// names in the fixed profile is read before the listed folders are named.
TEST_F(ProfileSaveRunTest, TheFirstProfileKeepsItsNameAtTheNextStarts)
{
  QString fixedFile;
  for (int start = 0; start < 3; ++start) {
    runScript("_QUIT\n");
    QDirIterator it(file(QStringLiteral("appdata")), {QStringLiteral("profile_fixed.xml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext());
    fixedFile = it.next();
    const QString fixed = read(fixedFile);
    // The names hold ">", which the element pattern above stops at: read the setting's line.
    for (const char* name : {"__unnamed profile__", "cprofile"}) {
      const QRegularExpression line(
        QStringLiteral("<setting [^\n]*name=\"%1\"[^\n]*").arg(QLatin1String(name)));
      const QString value = QRegularExpression(QStringLiteral("value=\"([^\"]*)\""))
                              .match(line.match(fixed).captured())
                              .captured(1)
                              .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                              .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
      EXPECT_EQ(value, QStringLiteral("<<unnamed profile>>")) << name << ", start " << start;
    }
  }
}
} // namespace
