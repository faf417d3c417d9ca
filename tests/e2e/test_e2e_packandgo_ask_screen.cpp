// Pack and Go typed in noru on an X server (label gl), started with "-set" on a set whose
// template is /etc/passwd and whose label block's drawing is ../secret.txt: before anything is
// packed a box titled "Pack and Go" names both (screenshot); "No" (a real key) packs nothing,
// "Yes" packs the rest without them, the report naming them as left out.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "packandgoset.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

class PackAndGoAskScreenTest : public ScreenRunTest
{
protected:
  static int windowsTitled(const QString& title)
  {
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), title});
    search.waitForFinished(5000);
    return QString::fromUtf8(search.readAllStandardOutput()).split('\n', QString::SkipEmptyParts).size();
  }
  bool waitFor(const std::function<bool()>& done, int ms)
  {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
      if (done())
        return true;
      m_program.waitForFinished(200);
    }
    return done();
  }
  void packTyped()
  {
    typeLine("_SSMPACKANDGO");
    typeLine("1");
    typeLine(file("job/set/A.dxf"));
  }
};

TEST_F(PackAndGoAskScreenTest, FilesNotOfTheirKindAreAskedAboutBeforeAnythingIsPacked)
{
  if (!screenReady())
    return;
  ASSERT_EQ(runEzdxf(packandgo::kMakeSet, {file("job"), "bad"}), QStringList{"ok"});
  ASSERT_TRUE(startOnScreen({"-nologo", "-set", file("job/set/Set.dst"), file("job/set/A.dxf")}))
    << errors().toStdString();
  m_program.waitForFinished(2000);
  const QString title = QStringLiteral("Pack and Go");
  const QString zip = file("job/set/Set.zip");

  packTyped();
  ASSERT_TRUE(waitFor([&] { return windowsTitled(title) > 0; }, 20000)) << errors().toStdString();
  m_program.waitForFinished(1500); // the box takes keys once it has the focus
  xscreen::grab(m_shots, QStringLiteral("packandgo-ask"));
  EXPECT_FALSE(QFileInfo::exists(zip)) << "asked before anything is packed";
  xdotool({QStringLiteral("key"), QStringLiteral("alt+n")});
  ASSERT_TRUE(waitFor([&] { return windowsTitled(title) == 0; }, 15000));
  m_program.waitForFinished(1500);
  EXPECT_FALSE(QFileInfo::exists(zip)) << "No packs nothing";

  packTyped();
  ASSERT_TRUE(waitFor([&] { return windowsTitled(title) > 0; }, 20000)) << errors().toStdString();
  m_program.waitForFinished(1500);
  xdotool({QStringLiteral("key"), QStringLiteral("alt+y")});
  ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(zip); }, 20000)) << errors().toStdString();
  const QStringList listed =
    runEzdxf("import sys, zipfile\n"
             "z = zipfile.ZipFile(sys.argv[1])\n"
             "for n in sorted(z.namelist()): print('name', n)\n"
             "for l in z.read('Set - Pack and Go Report.txt').decode().splitlines():\n"
             "    if 'named as' in l: print('left', l.strip())\n",
             {zip});
  EXPECT_EQ(listed, (QStringList{"name A.dxf", "name Set - Pack and Go Report.txt", "name Set.dst",
                                 "name refs (2)/X.dxf", "name refs (2)/pic.png", "name refs/X.dxf",
                                 "left /etc/passwd (named as a template)",
                                 "left " + file("job/secret.txt") + " (named as a block drawing)"}))
    << listed.join('\n').toStdString();
  quitWithoutSaving(QStringLiteral("packandgo-ask-quit"));
}
} // namespace
