/*
 * Checks the start-up tests for write access and the handler for Qt messages. The fixture builds a
 * folder tree, takes write permission from one entry where a test needs it, and hands the tree to
 * an unprivileged user. A helper program then runs the check as that user, since root would pass
 * permission bits that stop others, and its output is the result compared. The message handler is
 * called directly in the test process.
 */
#include <stdexcept>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "startup/cvystartupchecks.h"
#include "support/paths.h"
#include "unprivilegedprocess.h"

using noru::test::startup::UnprivilegedProcess;

namespace
{
// A tree in the shared temporary folder, so that an unprivileged checker can reach it.
class WritabilityFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_dir.isValid());
    // QTemporaryDir creates its folder for the owner alone; another user needs these bits to enter
    // and list it.
    QFile::setPermissions(m_dir.path(),
                          QFile::permissions(m_dir.path()) | QFileDevice::ExeOther | QFileDevice::ReadOther);
  }

  // Read-only folders would stop the temporary folder's removal.
  void TearDown() override
  {
    // Folders are enough: on Unix, deleting a file needs write permission on its folder, not on
    // the file.
    QDirIterator it(root(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
      QFile::setPermissions(it.next(),
                            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  QString root() const { return m_dir.path(); }

  // root/l1/.../lN/locked.txt, the file made read-only; answers its path.
  QString lockedFileBelow(int levels)
  {
    QString folder = root();
    for (int level = 1; level <= levels; ++level)
      folder += QStringLiteral("/l%1").arg(level);
    EXPECT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/locked.txt");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    // The file is still writable here. Tests that want it locked pass the path to makeReadOnly,
    // and TreeWithoutUnwritableEntriesPasses relies on it staying writable.
    return path;
  }

  // Called after the tree is complete: the last step hands it to the unprivileged user.
  static void makeReadOnly(const QString& path)
  {
    // This replaces the whole mode and leaves nobody a write bit, not even the owner. Read and
    // execute remain, so a folder treated this way can still be searched.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                  QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
  }

  // Gives the path of the unwritable entry found, or an empty text when there is none.
  QString writeProtected(int depth = 0)
  {
    UnprivilegedProcess::handOver(root());
    return UnprivilegedProcess::run(helper(), {root(), QString::number(depth)},
                                    QProcessEnvironment::systemEnvironment());
  }

  QString configCheck(const QString& userData)
  {
    UnprivilegedProcess::handOver(root());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set only in the helper's environment; the variable in the test process keeps its value.
    environment.insert(QStringLiteral("VY_VELKRANE_APPDATA_DIR"), userData);
    return UnprivilegedProcess::run(helper(), {QStringLiteral("--config")}, environment);
  }

  static QString helper() { return noru::test::testHelperDir() + QStringLiteral("/startup_writecheck_helper"); }

private:
  QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/noru-writecheck-XXXXXX")};
};

TEST_F(WritabilityFixture, FindsAnUnwritableFileNineLevelsDownButNotTen)
{
  const QString nine = lockedFileBelow(9);
  makeReadOnly(nine);
  EXPECT_EQ(writeProtected(), QDir::toNativeSeparators(nine));

  // Both files share the folders l1 to l9, so the first one must go or it would be reported again
  // in the second half.
  QFile::remove(nine);
  const QString ten = lockedFileBelow(10);
  makeReadOnly(ten);
  EXPECT_EQ(writeProtected(), QString());
}

TEST_F(WritabilityFixture, TreeWithoutUnwritableEntriesPasses)
{
  lockedFileBelow(3);
  EXPECT_EQ(writeProtected(), QString());
  EXPECT_EQ(configCheck(root() + QStringLiteral("/l1")), QStringLiteral("ok"));
}

TEST_F(WritabilityFixture, ReadOnlyUserDataFolderIsReportedWithItsAbsolutePath)
{
  const QString userData = root() + QStringLiteral("/data");
  ASSERT_TRUE(QDir().mkpath(userData + QStringLiteral("/inner")));
  UnprivilegedProcess::handOver(root());
  makeReadOnly(userData);
  // The answer names the user-data folder itself, not the folder inside it.
  EXPECT_EQ(configCheck(userData), QStringLiteral("fail:") + userData);
}

TEST_F(WritabilityFixture, UnwritableEntryInsideTheUserDataFolderIsReported)
{
  const QString locked = lockedFileBelow(2);
  UnprivilegedProcess::handOver(root());
  makeReadOnly(locked);
  // The check starts at l1, but the path reported is that of the file, root/l1/l2/locked.txt.
  EXPECT_EQ(configCheck(root() + QStringLiteral("/l1")), QStringLiteral("fail:") + locked);
}

TEST_F(WritabilityFixture, PlainFileInPlaceOfTheUserDataFolderFails)
{
  const QString file = root() + QStringLiteral("/data");
  QFile plain(file);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  // Nothing was made read-only here; the entry fails because it is not a folder.
  EXPECT_EQ(configCheck(file), QStringLiteral("fail:") + file);
}

TEST_F(WritabilityFixture, MissingUserDataFolderPassesWhenItsParentIsWritable)
{
  // Here the parent "not" is missing as well, and the check still passes with only the root in
  // place.
  EXPECT_EQ(configCheck(root() + QStringLiteral("/not/yet")), QStringLiteral("ok"));
  EXPECT_EQ(configCheck(root() + QStringLiteral("/notyet")), QStringLiteral("ok"));
}

TEST(QtMessageHandler, FatalMessageRaisesAndOthersReturn)
{
  const QMessageLogContext context;
  EXPECT_NO_THROW(vyQtMesssageHandler(QtWarningMsg, context, QStringLiteral("a warning \u00e9")));
  try {
    vyQtMesssageHandler(QtFatalMsg, context, QStringLiteral("it broke"));
    // Reached only if the fatal message returns instead of throwing.
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    // The exception carries the message text unchanged, with no prefix or context added.
    EXPECT_STREQ(error.what(), "it broke");
  }
}
} // namespace
