// The panels a user shows and hides by typing their commands, in noru on an X server (label gl)
// with xdotool's real keys: DRAWINGCOMPARE docks the "Drawing Compare" panel at the window's
// right and DRAWINGCOMPARESTATE reads 1, HIDEDRAWINGCOMPARE takes it away (0) and a second one
// ends quietly; SHEETSET docks the Sheet Set Manager there, HIDESHEETSET takes it away, and the
// sheet set commands typed with nothing to act on (SSMPLACEONSHEET, SSMATTACHDST with a path that
// does not exist) change nothing and leave the program running. What each typed command did is
// seen in the screenshots (the right of the window) and read back through a typed LISP line.
#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
// A yellow frame that fills the view once zoomed to its extents.
const char* const kDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_lwpolyline([(0, 0), (100, 0), (100, 60), (0, 60)], close=True, dxfattribs={'color': 2})
msp.add_line((0, 0), (100, 60), dxfattribs={'color': 2})
doc.saveas(sys.argv[1])
print('made')
)";

// The share of the pixels of the window's right, where the panels dock, that are not of the
// empty dock area's grey ground: the panel's white fields and lists, its texts and frames.
double panelInk(const QImage& s)
{
  int ink = 0, all = 0;
  for (int y = s.height() * 6 / 100; y < s.height() * 6 / 10; y += 2)
    for (int x = s.width() * 78 / 100; x < s.width() * 975 / 1000; x += 2) {
      const QRgb p = s.pixel(x, y);
      ++all;
      const int lightest = std::max({qRed(p), qGreen(p), qBlue(p)});
      ink += lightest < 200 || std::min({qRed(p), qGreen(p), qBlue(p)}) > 250;
    }
  return all ? double(ink) / all : 0.0;
}

class DockPanelsScreenTest : public ScreenRunTest
{
protected:
  bool open()
  {
    makeDrawing(kDrawing, QStringLiteral("frame.dxf"));
    if (!startOnScreen({QStringLiteral("-nologo"), file(QStringLiteral("frame.dxf"))}))
      return false;
    for (const char* line : {"_ZOOM", "_E", "_SETVAR", "FILEDIA", "0"})
      typeLine(QString::fromLatin1(line));
    return true;
  }
  // The screen once two looks a while apart show the same at the right (the panel has settled).
  QImage settled(const QString& name)
  {
    QImage before;
    return waitForShot(name, [&](const QImage& s) {
      const bool same = !before.isNull() && std::abs(panelInk(before) - panelInk(s)) < 0.001;
      before = s;
      m_program.waitForFinished(400);
      return same;
    });
  }
  // The variable's value, as a typed LISP line puts it into USERI1 of the drawing saved then.
  QString variable(const QString& name)
  {
    typeLine(QStringLiteral("(setvar \"USERI1\" (getvar \"%1\"))").arg(name));
    const QString saved = QStringLiteral("state%1.dxf").arg(++m_saves);
    saveAs(saved);
    const QStringList value = runEzdxf(
      "import sys, ezdxf\nprint(ezdxf.readfile(sys.argv[1]).header.get('$USERI1'))\n", {file(saved)});
    return value.join(QLatin1Char('|'));
  }
  // The command typed, the panel settled; the shot after it.
  QImage typed(const QString& command, const QString& shot)
  {
    typeLine(command);
    m_program.waitForFinished(800);
    return settled(shot);
  }

  int m_saves = 0;
};

TEST_F(DockPanelsScreenTest, TheDrawingComparePanelComesWithItsCommandAndGoesWithItsHideCommand)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the program did not show\n" << errors().toStdString();
  const QImage bare = settled(QStringLiteral("dockpanels-compare-bare"));
  EXPECT_LT(panelInk(bare), 0.02)
    << "a panel before any is asked for; see screenshots/dockpanels-compare-bare.png";
  EXPECT_EQ(variable(QStringLiteral("DRAWINGCOMPARESTATE")), QStringLiteral("0")) << errors().toStdString();

  const QImage shown = typed(QStringLiteral("DRAWINGCOMPARE"), QStringLiteral("dockpanels-compare-shown"));
  EXPECT_GT(panelInk(shown), 0.08) << "no panel at the right; see screenshots/dockpanels-compare-shown.png";
  EXPECT_EQ(variable(QStringLiteral("DRAWINGCOMPARESTATE")), QStringLiteral("1"));

  const QImage hidden =
    typed(QStringLiteral("HIDEDRAWINGCOMPARE"), QStringLiteral("dockpanels-compare-hidden"));
  EXPECT_LT(panelInk(hidden), 0.02) << "the panel stays; see screenshots/dockpanels-compare-hidden.png";
  EXPECT_EQ(variable(QStringLiteral("DRAWINGCOMPARESTATE")), QStringLiteral("0"));
  // Hidden twice: the second ends as the first did, nothing shows.
  const QImage again =
    typed(QStringLiteral("HIDEDRAWINGCOMPARE"), QStringLiteral("dockpanels-compare-again"));
  EXPECT_LT(panelInk(again), 0.02);
  ASSERT_EQ(m_program.state(), QProcess::Running) << errors().toStdString();
  quitWithoutSaving(QStringLiteral("dockpanels-compare-quit"));
  EXPECT_FALSE(errors().contains(QStringLiteral("Unknown command"))) << errors().toStdString();
}

TEST_F(DockPanelsScreenTest, TheSheetSetManagerComesWithSheetsetAndGoesWithHidesheetset)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the program did not show\n" << errors().toStdString();
  const QImage bare = settled(QStringLiteral("dockpanels-ssm-bare"));
  EXPECT_LT(panelInk(bare), 0.02)
    << "a panel before any is asked for; see screenshots/dockpanels-ssm-bare.png";

  const QImage shown = typed(QStringLiteral("SHEETSET"), QStringLiteral("dockpanels-ssm-shown"));
  EXPECT_GT(panelInk(shown), 0.08) << "no panel at the right; see screenshots/dockpanels-ssm-shown.png";

  // With no model view picked and a sheet set that is not there, the panel's commands do nothing.
  typeLine(QStringLiteral("SSMPLACEONSHEET"));
  typeLine(QStringLiteral("SSMATTACHDST"));
  typeLine(file(QStringLiteral("missing/None.dst")));
  const QImage still = settled(QStringLiteral("dockpanels-ssm-still"));
  EXPECT_GT(panelInk(still), 0.08) << "the panel went; see screenshots/dockpanels-ssm-still.png";
  EXPECT_FALSE(QFile::exists(file(QStringLiteral("missing/None.dst"))));

  const QImage hidden = typed(QStringLiteral("HIDESHEETSET"), QStringLiteral("dockpanels-ssm-hidden"));
  EXPECT_LT(panelInk(hidden), 0.02) << "the panel stays; see screenshots/dockpanels-ssm-hidden.png";
  ASSERT_EQ(m_program.state(), QProcess::Running) << errors().toStdString();
  quitWithoutSaving(QStringLiteral("dockpanels-ssm-quit"));
}
} // namespace
} // namespace noru::test
