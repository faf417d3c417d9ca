// A change to a sheet set under another run's lock is refused before it is made, with the holder
// named. A second noru (label gl: on an X server, its user "alice") holds the set's lock while its
// Pack and Go asks about a file not of its kind; a batch run of noru started with "-set" on the
// same set then places a model view on a sheet as the palette's "Place on Sheet" hands it over
// (the test add-in's NORUTESTPENDMODEL, then _SSMPLACEONSHEET): the run ends with status 1 saying
// "The sheet set is being changed by alice on <this machine>", and neither the sheet drawing nor
// the sheet set file has changed. Once the holder's question is answered its lock is gone.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

// site.dxf with the view "Wide" (its handle printed), sheet.dxf with Layout1, and S.dst: the
// sheet Plan on sheet.dxf's Layout1, its template /etc/passwd (what makes Pack and Go ask).
const char* const kMake = R"(import sys, json, ezdxf
folder = sys.argv[1]
d = ezdxf.new('R2018')
d.modelspace().add_line((0, 0), (100, 60))
v = d.views.new('Wide')
v.dxf.center = (50, 30)
v.dxf.height = 60
v.dxf.width = 100
d.saveas(folder + '/site.dxf')
s = ezdxf.new('R2018')
s.layout('Layout1').add_line((0, 0), (10, 10))
s.saveas(folder + '/sheet.dxf')
h = s.layouts.get('Layout1').dxf_layout.dxf.handle
sheet = {'category': '', 'desc': '', 'doNotPlot': False, 'handle': 'g10', 'issuePurpose': '',
         'layout': {'dbHandle': h, 'file': folder + '/sheet.dxf', 'handle': 'g11', 'name': 'Layout1',
                    'type': 'AcSmAcDbLayoutReference'},
         'name': 'Plan', 'number': 'A-1', 'revisionDate': '', 'revisionNumber': '', 'title': 'Plan', 'type': 'AcSmSheet'}
template = {'dbHandle': '', 'file': '/etc/passwd', 'handle': 'g2', 'name': 'A3', 'type': 'AcSmAcDbLayoutReference'}
st = {'format': 'noru-dst', 'version': 1, 'sheetSet': {'callouts': None, 'components': [sheet], 'desc': '',
      'excludeFromPublishing': False, 'handle': 'g1', 'labelBlock': None, 'name': 'S', 'newSheetLocation': None,
      'pageSetups': None, 'projectMilestone': '', 'projectName': '', 'projectNumber': '', 'projectPhase': '',
      'promptForTemplate': False, 'resources': None, 'template': template, 'type': 'AcSmSheetSet'}}
json.dump(st, open(folder + '/S.dst', 'w'), indent=1)
print(v.dxf.handle)
)";

class SheetSetLockScreenTest : public ScreenRunTest
{
protected:
  void TearDown() override
  {
    if (m_holder.state() != QProcess::NotRunning) {
      m_holder.kill();
      m_holder.waitForFinished(5000);
    }
    ScreenRunTest::TearDown();
  }
  static QByteArray bytes(const QString& path)
  {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  bool waitFor(const std::function<bool()>& done, int ms)
  {
    for (int waited = 0; waited < ms && !done(); waited += 200)
      m_holder.waitForFinished(200);
    return done();
  }
  QProcess m_holder;
};

TEST_F(SheetSetLockScreenTest, PlaceOnSheetUnderAnothersLockIsRefusedBeforeAnythingChanges)
{
  if (!screenReady())
    return;
  const QStringList made = runEzdxf(kMake, {folder()});
  ASSERT_EQ(made.size(), 1) << made.join('\n').toStdString();
  const QString set = file("S.dst"), sheet = file("sheet.dxf");

  // The holder: another user's noru, its Pack and Go asking while it holds the set's lock.
  RunOptions screen;
  screen.platform = "xcb";
  screen.keepDisplay = true;
  screen.timeoutMs = kBoundMs;
  screen.extra.insert("LIBGL_ALWAYS_SOFTWARE", "1");
  screen.extra.insert("USER", "alice");
  start(m_holder, {"-nologo", "-set", set, sheet}, screen);
  ASSERT_TRUE(m_holder.waitForStarted(10000));
  QString window;
  ASSERT_TRUE(
    waitFor([&] { return !(window = xscreen::windowOfProcess(m_holder.processId())).isEmpty(); }, 30000));
  m_holder.waitForFinished(2000);
  xdotool({"windowfocus", "--sync", window});
  for (const QString& line : {QString("_SSMPACKANDGO"), QString("1"), sheet}) {
    xdotool({"type", "--delay", "30", "--", line});
    xdotool({"key", "Return"});
    m_holder.waitForFinished(400);
  }
  const QString lock = file("S.dbl");
  ASSERT_TRUE(
    waitFor([&] { return !xscreen::windowNamed("Pack and Go").isEmpty() && QFileInfo::exists(lock); }, 20000))
    << "the holder asks, holding the lock";
  xscreen::grab(m_shots, "sheetsetlock-holder");
  const QByteArray sheetBefore = bytes(sheet), setBefore = bytes(set);

  // The first run places a model view on the sheet: refused before anything is placed.
  write("place.scr", "TILEMODE\n0\nNORUTESTPENDMODEL\n" + file("site.dxf").toUtf8() + "\n" +
                       made.first().toUtf8() + "\n_SSMPLACEONSHEET\n10,10\n_SAVEAS\nDXF\n2018\n" +
                       file("placed.dxf").toUtf8() + "\n");
  RunOptions batch;
  batch.timeoutMs = 60000;
  const RunResult placed =
    run({"-nologo", "-ld", "NoruTestSheetPlace.tx", "-set", set, "-b", file("place.scr"), sheet}, batch);
  ASSERT_FALSE(placed.timedOut) << placed.err.toStdString();
  EXPECT_EQ(placed.exitCode, 1) << (placed.out + placed.err).toStdString();
  EXPECT_TRUE(
    placed.err.contains(QStringLiteral("The sheet set is being changed by alice on %1. Try again later.")
                          .arg(QSysInfo::machineHostName())))
    << placed.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(file("placed.dxf"))) << "the run went on as if placed";
  EXPECT_EQ(bytes(sheet), sheetBefore) << "the sheet drawing changed";
  EXPECT_EQ(bytes(set), setBefore) << "the sheet set file changed";

  // The holder's question answered: its lock is given back.
  xdotool({"windowfocus", "--sync", xscreen::windowNamed("Pack and Go")});
  xdotool({"key", "alt+n"});
  EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists(lock); }, 15000)) << "the holder's lock stayed";
}
} // namespace
