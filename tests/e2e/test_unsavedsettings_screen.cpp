// Settings that cannot be written as the window closes are shown to its user before the program
// ends: the user-data folder lies on a small file system that fills up while the window is open,
// and _QUIT brings up a message box that names what was not saved.
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

bool system(const QStringList& arguments)
{
  QProcess process;
  process.start(arguments.first(), arguments.mid(1));
  return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

class UnsavedSettingsScreenTest : public ScreenRunTest
{
protected:
  void TearDown() override
  {
    ScreenRunTest::TearDown();
    if (m_mounted)
      system({QStringLiteral("umount"), QStringLiteral("-l"), file(QStringLiteral("appdata"))});
  }
  bool m_mounted = false;
};

TEST_F(UnsavedSettingsScreenTest, AFullUserDataFolderIsShownBeforeTheProgramEnds)
{
  if (!screenReady())
    return;
  const QString appData = file(QStringLiteral("appdata"));
  QDir().mkpath(appData);
  m_mounted = system({QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                      QStringLiteral("size=16m"), QStringLiteral("tmpfs"), appData});
  if (!m_mounted)
    GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  m_program.waitForFinished(2000);
  // Whatever is left of the folder's disk fills up while the window is open.
  {
    QFile filler(appData + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(64 * 1024, 'x');
    while (filler.write(block) == block.size()) {
    }
  }
  typeLine(QStringLiteral("_QUIT"));
  QString box;
  for (int i = 0; i < 60 && box.isEmpty(); ++i) {
    if (errors().contains(QStringLiteral("message box \"noru\" shown: These settings and files could not be saved")))
      box = xscreen::windowNamed(QStringLiteral("^noru$"));
    if (box.isEmpty())
      m_program.waitForFinished(250);
  }
  ASSERT_FALSE(box.isEmpty()) << "no message box before the end: " << errors().toStdString();
  EXPECT_EQ(m_program.state(), QProcess::Running) << "the program waits for the user";
  EXPECT_TRUE(errors().contains(QStringLiteral("No space left on device")) ||
              errors().contains(QStringLiteral("no space")))
    << errors().toStdString();
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  EXPECT_TRUE(m_program.waitForFinished(20000)) << "the program ends once the box is answered";
}
} // namespace
