// Parts of noru's window a user reaches by typed commands, keys and clicks, on an X server (label
// gl) with xdotool, read back from screenshots and from drawings saved then (a typed LISP line puts
// a variable into USERI1 first):
// - DRAWINGCOMPARE docks the "Drawing Compare" panel at the window's right (DRAWINGCOMPARESTATE
//   1), HIDEDRAWINGCOMPARE takes it away (0), a second one is quiet; a reference typed into the
//   panel's field and its toggle clicked draw each side of the comparison in the colour typed.
// - SHEETSET docks the Sheet Set Manager, HIDESHEETSET takes it away; SSMPLACEONSHEET and
//   SSMATTACHDST with a missing set change nothing.
// - The document tabs: light until COLORTHEME 1 is typed, dark from the next start; a tab rested
//   on previews its layouts; its menu's "Close Other Drawings" leaves only its drawing.
// - F3: with no object snap chosen it opens "Drafting Settings" (Escape keeps OSMODE); with snaps
//   chosen it turns them off and on without a dialog.
// - The toolbar area's menu: a toolbar hidden there stays hidden at the next start and comes back
//   from it, where it stood in its row; its Lock Location entries set LOCKUI.
// - An array's grip menu: "Row Count" on its last row's grip takes a typed count, not "abc" or 0.
// - File > Exit ends the program with status 0.
#include <QFile>
#include <QFileInfo>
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

class WindowPartsScreenTest : public ScreenRunTest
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

  // Whether a window of the program has the title (or, wanted false, none has), within the bound.
  bool windowTitled(const QString& title, int boundMs, bool wanted = true)
  {
    for (int waited = 0; waited <= boundMs; waited += 250) {
      bool found = false;
      for (const QString& id : xscreen::windowsOfProcess(m_program.processId())) {
        QProcess name;
        name.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id});
        found = found || (name.waitForFinished(5000) &&
                          QString::fromUtf8(name.readAllStandardOutput()).trimmed() == title);
      }
      if (found == wanted)
        return true;
      m_program.waitForFinished(250);
    }
    return false;
  }

  void toolbarMenu(int row, int subRow);

  int m_saves = 0;
};

// The mean grey of the document tabs' strip: the rows just above the drawing view's black, over
// the left half of the window, where the drawings' tabs are.
double tabStripGrey(const QImage& s)
{
  const QRect view = drawingArea(s, [](QRgb p) { return qGray(p) < 8 || (qRed(p) > 200 && qBlue(p) < 80); });
  if (view.isEmpty() || view.top() < 30)
    return -1.0;
  double grey = 0.0;
  int all = 0;
  for (int y = view.top() - 26; y < view.top() - 4; ++y)
    for (int x = 0; x < s.width() / 2; ++x, ++all)
      grey += qGray(s.pixel(x, y));
  return grey / all;
}

TEST_F(WindowPartsScreenTest, TheDrawingComparePanelComesWithItsCommandAndGoesWithItsHideCommand)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the program did not show\n" << errors().toStdString();
  const QImage bare = settled(QStringLiteral("windowparts-compare-bare"));
  EXPECT_LT(panelInk(bare), 0.02)
    << "a panel before any is asked for; see screenshots/windowparts-compare-bare.png";
  EXPECT_EQ(variable(QStringLiteral("DRAWINGCOMPARESTATE")), QStringLiteral("0")) << errors().toStdString();

  const QImage shown = typed(QStringLiteral("DRAWINGCOMPARE"), QStringLiteral("windowparts-compare-shown"));
  EXPECT_GT(panelInk(shown), 0.08) << "no panel at the right; see screenshots/windowparts-compare-shown.png";
  EXPECT_EQ(variable(QStringLiteral("DRAWINGCOMPARESTATE")), QStringLiteral("1"));

  const QImage hidden =
    typed(QStringLiteral("HIDEDRAWINGCOMPARE"), QStringLiteral("windowparts-compare-hidden"));
  EXPECT_LT(panelInk(hidden), 0.02) << "the panel stays; see screenshots/windowparts-compare-hidden.png";
  EXPECT_EQ(variable(QStringLiteral("DRAWINGCOMPARESTATE")), QStringLiteral("0"));
  // Hidden twice: the second ends as the first did, nothing shows.
  const QImage again =
    typed(QStringLiteral("HIDEDRAWINGCOMPARE"), QStringLiteral("windowparts-compare-again"));
  EXPECT_LT(panelInk(again), 0.02);
  ASSERT_EQ(m_program.state(), QProcess::Running) << errors().toStdString();
  quitWithoutSaving(QStringLiteral("windowparts-compare-quit"));
  EXPECT_FALSE(errors().contains(QStringLiteral("Unknown command"))) << errors().toStdString();
}

// Five short lines far apart, each turned up at one end in the reference; a circle both share.
const char* const kCompared = "import sys, ezdxf\n"
                              "folder = sys.argv[1]\n"
                              "def five(shift):\n"
                              "    d = ezdxf.new('R2018'); m = d.modelspace()\n"
                              "    for i in range(5):\n"
                              "        m.add_line((i * 300, 0), (i * 300 + 100, 0 + shift))\n"
                              "    m.add_circle((600, 250), 60)\n"
                              "    return d\n"
                              "five(0).saveas(folder + '/current.dxf')\n"
                              "five(30).saveas(folder + '/reference.dxf')\n"
                              "print('made')\n";

// The pixels near the colour within the box.
int countNear(const QImage& s, const QRect& box, QColor colour)
{
  int n = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const QColor p(s.pixel(x, y));
      n += std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) +
             std::abs(p.blue() - colour.blue()) <
           90;
    }
  return n;
}

// The compare panel's file field: the widest run of white at the top of the docked panel.
QRect fileField(const QImage& s)
{
  QRect field;
  for (int y = s.height() / 20; y < s.height() / 8; ++y) {
    int run = 0;
    for (int x = s.width() * 68 / 100; x < s.width() - 2; ++x) {
      const QRgb p = s.pixel(x, y);
      run = std::min({qRed(p), qGreen(p), qBlue(p)}) >= 250 ? run + 1 : 0;
      if (run >= 120)
        field = field.united(QRect(x - run + 1, y, run, 1));
    }
  }
  return field;
}

// The reference typed into the panel's file field and the comparison turned on with its toggle,
// as a user does it: the drawing's side in COMPARECOLOR1, the reference's in COMPARECOLOR2, the
// circle both share in COMPARECOLORCOMMON, the clouds in COMPARECOLORCLOUD, all as typed.
TEST_F(WindowPartsScreenTest, AReferenceTypedInTheComparePanelShowsEachSideInItsColour)
{
  if (!screenReady())
    return;
  ASSERT_EQ(runEzdxf(kCompared, {folder()}), QStringList{"made"});
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), file(QStringLiteral("current.dxf"))}))
    << errors().toStdString();
  for (const char* line : {"_ZOOM", "_E", "_SETVAR", "COMPARECOLOR1", "5", "_SETVAR", "COMPARECOLOR2", "1",
                           "_SETVAR", "COMPARECOLORCOMMON", "2", "_SETVAR", "COMPARECOLORCLOUD", "6"})
    typeLine(QString::fromLatin1(line));
  const QImage shown = typed(QStringLiteral("DRAWINGCOMPARE"), QStringLiteral("windowparts-compare-panel"));
  const QRect field = fileField(shown);
  ASSERT_FALSE(field.isEmpty()) << "no file field; see screenshots/windowparts-compare-panel.png";
  movePointer(field.center());
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  m_program.waitForFinished(300);
  xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("--"),
           file(QStringLiteral("reference.dxf"))});
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  m_program.waitForFinished(1500);
  // The toggle: the first of the buttons in the row below "Load file..." and the field.
  movePointer(QPoint(field.left() - 98, field.center().y() + 30));
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  const QRect view(0, shown.height() / 10, field.left() - 160, shown.height() * 7 / 10);
  const QImage compared = waitForShot(QStringLiteral("windowparts-compared"), [&](const QImage& s) {
    return countNear(s, view, QColor(255, 0, 0)) > 20 && countNear(s, view, QColor(0, 0, 255)) > 20 &&
           countNear(s, view, QColor(255, 255, 0)) > 40;
  });
  EXPECT_GT(countNear(compared, view, QColor(255, 0, 0)), 20)
    << "the reference's lines in COMPARECOLOR2; see screenshots/windowparts-compared.png";
  EXPECT_GT(countNear(compared, view, QColor(0, 0, 255)), 20) << "the drawing's lines in COMPARECOLOR1";
  EXPECT_GT(countNear(compared, view, QColor(255, 0, 255)), 40) << "the clouds in COMPARECOLORCLOUD";
  EXPECT_GT(countNear(compared, view, QColor(255, 255, 0)), 40) << "the circle in COMPARECOLORCOMMON";
  ASSERT_EQ(m_program.state(), QProcess::Running) << errors().toStdString();
  // The keys go to the command line again once it is clicked (the panel's field has them now).
  movePointer(QPoint(compared.width() / 3, compared.height() * 96 / 100));
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  m_program.waitForFinished(300);
  quitWithoutSaving(QStringLiteral("windowparts-compare-quit"));
}

TEST_F(WindowPartsScreenTest, TheSheetSetManagerComesWithSheetsetAndGoesWithHidesheetset)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the program did not show\n" << errors().toStdString();
  const QImage bare = settled(QStringLiteral("windowparts-ssm-bare"));
  EXPECT_LT(panelInk(bare), 0.02)
    << "a panel before any is asked for; see screenshots/windowparts-ssm-bare.png";

  const QImage shown = typed(QStringLiteral("SHEETSET"), QStringLiteral("windowparts-ssm-shown"));
  EXPECT_GT(panelInk(shown), 0.08) << "no panel at the right; see screenshots/windowparts-ssm-shown.png";

  // With no model view picked and a sheet set that is not there, the panel's commands do nothing.
  typeLine(QStringLiteral("SSMPLACEONSHEET"));
  typeLine(QStringLiteral("SSMATTACHDST"));
  typeLine(file(QStringLiteral("missing/None.dst")));
  const QImage still = settled(QStringLiteral("windowparts-ssm-still"));
  EXPECT_GT(panelInk(still), 0.08) << "the panel went; see screenshots/windowparts-ssm-still.png";
  EXPECT_FALSE(QFile::exists(file(QStringLiteral("missing/None.dst"))));

  const QImage hidden = typed(QStringLiteral("HIDESHEETSET"), QStringLiteral("windowparts-ssm-hidden"));
  EXPECT_LT(panelInk(hidden), 0.02) << "the panel stays; see screenshots/windowparts-ssm-hidden.png";
  ASSERT_EQ(m_program.state(), QProcess::Running) << errors().toStdString();
  quitWithoutSaving(QStringLiteral("windowparts-ssm-quit"));
}

// COLORTHEME is a setting of the user: typed once, the next start shows the dark tabs.
TEST_F(WindowPartsScreenTest, ColorThemeOneTypedGivesDarkDocumentTabsFromTheNextStart)
{
  if (!screenReady())
    return;
  makeDrawing(kDrawing, QStringLiteral("a.dxf"));
  makeDrawing(kDrawing, QStringLiteral("b.dxf"));
  const QStringList arguments{QStringLiteral("-nologo"), file(QStringLiteral("a.dxf")),
                              file(QStringLiteral("b.dxf"))};
  ASSERT_TRUE(startOnScreen(arguments)) << errors().toStdString();
  double light = -1.0;
  waitForShot(QStringLiteral("windowparts-tabs-light"),
              [&](const QImage& s) { return (light = tabStripGrey(s)) > 0; });
  EXPECT_GT(light, 150.0) << "see screenshots/windowparts-tabs-light.png";
  typeLine(QStringLiteral("COLORTHEME"));
  typeLine(QStringLiteral("1"));
  quitWithoutSaving(QStringLiteral("windowparts-tabs-quit"));
  m_main.clear();

  ASSERT_TRUE(startOnScreen(arguments)) << errors().toStdString();
  double dark = -1.0;
  waitForShot(QStringLiteral("windowparts-tabs-dark"),
              [&](const QImage& s) { return (dark = tabStripGrey(s)) > 0 && dark < 110.0; });
  EXPECT_GT(dark, 0.0) << "no tabs found; see screenshots/windowparts-tabs-dark.png";
  EXPECT_LT(dark, 110.0) << "light tabs after COLORTHEME 1; see screenshots/windowparts-tabs-dark.png";
  // Set back to 0, the start after the next is light again.
  typeLine(QStringLiteral("COLORTHEME"));
  typeLine(QStringLiteral("0"));
  quitWithoutSaving(QStringLiteral("windowparts-tabs-quit2"));
  m_main.clear();
  ASSERT_TRUE(startOnScreen(arguments)) << errors().toStdString();
  double again = -1.0;
  waitForShot(QStringLiteral("windowparts-tabs-again"),
              [&](const QImage& s) { return (again = tabStripGrey(s)) > 150.0; });
  EXPECT_GT(again, 150.0) << "see screenshots/windowparts-tabs-again.png";
  quitWithoutSaving(QStringLiteral("windowparts-tabs-quit3"));
  // The strip's buttons found their pictures: no warning of a missing one.
  for (const QString& line : errors().split(QLatin1Char('\n')))
    for (const char* word : {".svg", ".png", "pixmap", "icon"})
      EXPECT_FALSE(line.contains(QLatin1String(word), Qt::CaseInsensitive)) << line.toStdString();
}

TEST_F(WindowPartsScreenTest, FThreeOpensTheDraftingSettingsWithNoSnapAndTogglesTheChosenSnaps)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the program did not show\n" << errors().toStdString();
  typeLine(QStringLiteral("_SETVAR"));
  typeLine(QStringLiteral("OSMODE"));
  typeLine(QStringLiteral("0"));
  xdotool({QStringLiteral("key"), QStringLiteral("F3")});
  const bool shown = windowTitled(QStringLiteral("Drafting Settings"), 10000);
  xscreen::grab(m_shots, QStringLiteral("windowparts-draftingsettings"));
  ASSERT_TRUE(shown) << "F3 with OSMODE 0 opened nothing; see screenshots/windowparts-draftingsettings.png";
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  EXPECT_TRUE(windowTitled(QStringLiteral("Drafting Settings"), 5000, false)) << "Escape left the dialog";
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  EXPECT_EQ(variable(QStringLiteral("OSMODE")), QStringLiteral("0")) << errors().toStdString();

  // A snap chosen: F3 turns the running snaps off (the 16384 bit), again on, no dialog.
  typeLine(QStringLiteral("_SETVAR"));
  typeLine(QStringLiteral("OSMODE"));
  typeLine(QStringLiteral("33"));
  xdotool({QStringLiteral("key"), QStringLiteral("F3")});
  EXPECT_FALSE(windowTitled(QStringLiteral("Drafting Settings"), 2000));
  EXPECT_EQ(variable(QStringLiteral("OSMODE")), QStringLiteral("16417"));
  xdotool({QStringLiteral("key"), QStringLiteral("F3")});
  EXPECT_FALSE(windowTitled(QStringLiteral("Drafting Settings"), 2000));
  EXPECT_EQ(variable(QStringLiteral("OSMODE")), QStringLiteral("33"));
  quitWithoutSaving(QStringLiteral("windowparts-f3-quit"));
}
// The share of the pixels of the toolbar row (below the menu bar, left of the docked panels) that
// differ between the two shots.
double toolbarChange(const QImage& a, const QImage& b)
{
  int changed = 0, all = 0;
  for (int y = a.height() * 25 / 1000; y < a.height() * 50 / 1000; ++y)
    for (int x = 0; x < a.width() * 6 / 10; ++x, ++all) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      changed += std::abs(qGray(p) - qGray(q)) > 40;
    }
  return all ? double(changed) / all : 0.0;
}

// The pixels of the toolbar row that are icons, not its light ground.
int toolbarInk(const QImage& s)
{
  int ink = 0;
  for (int y = s.height() * 25 / 1000; y < s.height() * 50 / 1000; ++y)
    for (int x = 0; x < s.width() * 6 / 10; ++x)
      ink += qGray(s.pixel(x, y)) < 200;
  return ink;
}

// The toolbar area's menu (a right-click beside the toolbars), that many rows down, into the
// submenu there, that many rows down in it, taken.
void WindowPartsScreenTest::toolbarMenu(int row, int subRow)
{
  const QImage before = xscreen::grab(QString(), QString());
  movePointer(QPoint(before.width() * 775 / 1000, before.height() * 40 / 1000));
  xdotool({QStringLiteral("click"), QStringLiteral("3")});
  m_program.waitForFinished(1000);
  for (int i = 0; i < row; ++i)
    xdotool({QStringLiteral("key"), QStringLiteral("Down")});
  xdotool({QStringLiteral("key"), QStringLiteral("Right")});
  m_program.waitForFinished(500);
  for (int i = 0; i < subRow; ++i)
    xdotool({QStringLiteral("key"), QStringLiteral("Down")});
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  movePointer(QPoint(10, 10));
  m_program.waitForFinished(800);
}

// MAIN > Draw in the toolbar area's menu hides the Draw toolbar; it stays hidden at the next
// start on the same user data, and the same entry brings it back.
TEST_F(WindowPartsScreenTest, AToolbarHiddenFromTheToolbarAreaMenuStaysHiddenAtTheNextStart)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  QImage last;
  const auto toolbarsStill = [&](const QImage& s) {
    const bool same = !last.isNull() && toolbarChange(last, s) < 0.001;
    last = s;
    return same;
  };
  const QImage bare = waitForShot(QStringLiteral("windowparts-toolbars-bare"), toolbarsStill);
  toolbarMenu(7, 0);
  last = QImage();
  const QImage hidden = waitForShot(QStringLiteral("windowparts-toolbars-hidden"), toolbarsStill);
  EXPECT_GT(toolbarChange(bare, hidden), 0.02)
    << "the Draw toolbar stays; see screenshots/windowparts-toolbars-hidden.png";
  quitWithoutSaving(QStringLiteral("windowparts-toolbars-quit"));
  m_main.clear();

  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  last = QImage();
  const QImage again = waitForShot(QStringLiteral("windowparts-toolbars-again"), [&](const QImage& s) {
    return toolbarsStill(s) && toolbarChange(hidden, s) < 0.01;
  });
  EXPECT_LT(toolbarChange(hidden, again), 0.01)
    << "the hidden toolbar came back; see screenshots/windowparts-toolbars-again.png";
  // Back: as many icons as at first.
  toolbarMenu(7, 0);
  last = QImage();
  const QImage back = waitForShot(QStringLiteral("windowparts-toolbars-back"), [&](const QImage& s) {
    return toolbarsStill(s) && toolbarChange(again, s) > 0.02;
  });
  EXPECT_GT(toolbarChange(again, back), 0.02) << "see screenshots/windowparts-toolbars-back.png";
  EXPECT_NEAR(toolbarInk(back), toolbarInk(bare), toolbarInk(bare) / 50)
    << "see screenshots/windowparts-toolbars-back.png";
  EXPECT_LT(toolbarInk(hidden), toolbarInk(bare) * 9 / 10);
  quitWithoutSaving(QStringLiteral("windowparts-toolbars-quit2"));
}

// MAIN > Draw hidden from the toolbar area's menu, and shown again from it after a restart, comes
// back where it stood in its row, not at the row's end: the toolbar row looks as it did before.
TEST_F(WindowPartsScreenTest, AToolbarHiddenAndShownAgainComesBackWhereItStood)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  QImage last;
  const auto toolbarsStill = [&](const QImage& s) {
    const bool same = !last.isNull() && toolbarChange(last, s) < 0.001;
    last = s;
    return same;
  };
  const QImage bare = waitForShot(QStringLiteral("windowparts-toolbarplace-bare"), toolbarsStill);
  toolbarMenu(7, 0);
  last = QImage();
  const QImage hidden = waitForShot(QStringLiteral("windowparts-toolbarplace-hidden"), [&](const QImage& s) {
    return toolbarsStill(s) && toolbarChange(bare, s) > 0.02;
  });
  ASSERT_GT(toolbarChange(bare, hidden), 0.02) << "see screenshots/windowparts-toolbarplace-hidden.png";
  quitWithoutSaving(QStringLiteral("windowparts-toolbarplace-quit1"));
  m_main.clear();
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  last = QImage();
  waitForShot(QStringLiteral("windowparts-toolbarplace-again"),
              [&](const QImage& s) { return toolbarsStill(s) && toolbarChange(hidden, s) < 0.01; });
  toolbarMenu(7, 0);
  last = QImage();
  const QImage back = waitForShot(QStringLiteral("windowparts-toolbarplace-back"), [&](const QImage& s) {
    return toolbarsStill(s) && toolbarChange(bare, s) < 0.002;
  });
  EXPECT_LT(toolbarChange(bare, back), 0.002)
    << "the Draw toolbar came back elsewhere; see screenshots/windowparts-toolbarplace-back.png";
  quitWithoutSaving(QStringLiteral("windowparts-toolbarplace-quit"));
}

// Lock Location > Docking Toolbars, then Floating Toolbars, in the toolbar area's menu: LOCKUI 1,
// then 5.
TEST_F(WindowPartsScreenTest, TheToolbarAreaMenuLocksTheToolbarsThroughLockui)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the program did not show\n" << errors().toStdString();
  typeLine(QStringLiteral("_SETVAR"));
  typeLine(QStringLiteral("LOCKUI"));
  typeLine(QStringLiteral("0"));
  toolbarMenu(8, 1);
  xscreen::grab(m_shots, QStringLiteral("windowparts-lockui-docking"));
  EXPECT_EQ(variable(QStringLiteral("LOCKUI")), QStringLiteral("1")) << errors().toStdString();
  toolbarMenu(8, 0);
  EXPECT_EQ(variable(QStringLiteral("LOCKUI")), QStringLiteral("5"));
  quitWithoutSaving(QStringLiteral("windowparts-lockui-quit"));
}
// The white of the preview's paper tiles below the document tabs, over the drawing's black.
int previewPaper(const QImage& s)
{
  int paper = 0;
  for (int y = s.height() / 10; y < s.height() / 4; ++y)
    for (int x = 0; x < s.width() * 55 / 100; ++x)
      paper += qGray(s.pixel(x, y)) > 245;
  return paper;
}

// The dark pixels (a tab's label and its close button) where the first (0) or second (1) document
// tab stands.
int tabInk(const QImage& s, int tab)
{
  int ink = 0;
  for (int y = s.height() * 62 / 1000; y < s.height() * 80 / 1000; ++y)
    for (int x = s.width() * (20 + 176 * tab) / 1000; x < s.width() * (142 + 176 * tab) / 1000; ++x)
      ink += qGray(s.pixel(x, y)) < 120;
  return ink;
}
int secondTabInk(const QImage& s) { return tabInk(s, 1); }

// Resting on a document tab shows its drawing's layouts as tiles; the tab's menu by a right-click
// holds "Close Other Drawings", which closes the other drawing and leaves this one.
TEST_F(WindowPartsScreenTest, ADocumentTabPreviewsItsLayoutsAndItsMenuClosesTheOtherDrawings)
{
  if (!screenReady())
    return;
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "for name in sys.argv[1:]:\n"
                     "    d = ezdxf.new('R2018')\n"
                     "    d.layouts.new('Plan')\n"
                     "    d.layouts.new('Elevation')\n"
                     "    d.modelspace().add_circle((0, 0), 10, dxfattribs={'color': 2})\n"
                     "    d.saveas(name)\n"
                     "print('made')\n",
                     {file(QStringLiteral("one.dxf")), file(QStringLiteral("two.dxf"))}),
            QStringList{QStringLiteral("made")});
  ASSERT_TRUE(startOnScreen(
    {QStringLiteral("-nologo"), file(QStringLiteral("one.dxf")), file(QStringLiteral("two.dxf"))}))
    << errors().toStdString();
  const QImage both = waitForShot(QStringLiteral("windowparts-doctabs-both"), [](const QImage& s) {
    return secondTabInk(s) > 20 && previewPaper(s) < 2000;
  });
  ASSERT_GT(secondTabInk(both), 20) << "no second tab; see screenshots/windowparts-doctabs-both.png";
  EXPECT_LT(previewPaper(both), 2000) << "tiles before the pointer rests on a tab";
  // The first tab, where one.dxf's label is.
  const QPoint tab(both.width() * 7 / 100, both.height() * 71 / 1000);
  movePointer(tab);
  const QImage tiles = waitForShot(QStringLiteral("windowparts-doctabs-preview"),
                                   [](const QImage& s) { return previewPaper(s) > 20000; });
  EXPECT_GT(previewPaper(tiles), 20000) << "no tiles; see screenshots/windowparts-doctabs-preview.png";
  xdotool({QStringLiteral("click"), QStringLiteral("3")});
  m_program.waitForFinished(1000);
  xscreen::grab(m_shots, QStringLiteral("windowparts-doctabs-menu"));
  // New..., Open..., Save, Save All, Save As..., Close, Close All, Close Other Drawings.
  for (int i = 0; i < 8; ++i)
    xdotool({QStringLiteral("key"), QStringLiteral("Down")});
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  movePointer(QPoint(both.width() / 3, both.height() / 2));
  const QImage one = waitForShot(QStringLiteral("windowparts-doctabs-one"),
                                 [](const QImage& s) { return secondTabInk(s) == 0; });
  EXPECT_EQ(secondTabInk(one), 0) << "two.dxf is still open; see screenshots/windowparts-doctabs-one.png";
  EXPECT_GT(tabInk(one, 0), 20) << "one.dxf's tab went too";
  quitWithoutSaving(QStringLiteral("windowparts-doctabs-quit"));
}
// A grip's own blue where it is drawn unhot (GRIPCOLOR's default).
bool gripBlue(QRgb p) { return qBlue(p) > 200 && qRed(p) < 90 && qGreen(p) < 90; }

// An array's grip menu, as a user reaches it: an array of 3 rows 10 apart made by ARRAY in a batch
// run, picked on screen, a right click on its topmost grip (the last row's), "Row Count" (the
// menu's first row): "abc" and 0 leave the rows as they were; chosen again, 5 typed: the saved
// drawing's array has 5 items 10 apart.
TEST_F(WindowPartsScreenTest, AnArraysRowGripMenuSetsTheRowCountTyped)
{
  if (!screenReady())
    return;
  write(QStringLiteral("make.scr"),
        "_SETVAR\nCECOLOR\n2\n_LINE\n-30,-10\n30,-10\n30,30\n-30,30\nC\n_SETVAR\nCECOLOR\nBYLAYER\n"
        "_CIRCLE\n0,0\n1\n_ARRAY\nL\n\nR\n0,0\n1\n3\n1\n10\n10\n1\n"
        "_SAVEAS\nDXF\n2018\narrays.dxf\n_EXIT\n");
  RunOptions batch;
  batch.timeoutMs = kBoundMs;
  const RunResult made =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("make.scr"))}, batch);
  ASSERT_EQ(made.exitCode, 0) << (made.out + made.err).toStdString();
  ASSERT_TRUE(QFile::exists(file(QStringLiteral("arrays.dxf")))) << made.out.toStdString();
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), file(QStringLiteral("arrays.dxf"))}))
    << errors().toStdString();
  for (const char* line : {"_ZOOM", "_E", "_SETVAR", "FILEDIA", "0"})
    typeLine(QString::fromLatin1(line));
  const auto yellow = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80; };
  QRect frame;
  waitForShot(QStringLiteral("windowparts-array-open"), [&](const QImage& s) {
    const QRect box = boxOf(s, yellow);
    const bool same = box == frame && box.width() > 100;
    frame = box;
    return same;
  });
  ASSERT_GT(frame.width(), 100) << "see screenshots/windowparts-array-open.png";
  // The frame is 60 by 40 units from (-30,-10).
  const auto at = [&](double x, double y) {
    return QPoint(frame.left() + int((x + 30) / 60 * frame.width() + 0.5),
                  frame.bottom() - int((y + 10) / 40 * frame.height() + 0.5));
  };
  movePointer(at(1, 0));
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  movePointer(at(-25, -5));
  const QRect view = frame.adjusted(2, 2, -2, -2);
  const QImage picked = waitForShot(QStringLiteral("windowparts-array-grips"),
                                    [&](const QImage& s) { return !boxOf(s, gripBlue, view).isEmpty(); });
  const QRect grips = boxOf(picked, gripBlue, view);
  ASSERT_FALSE(grips.isEmpty()) << "no grips; see screenshots/windowparts-array-grips.png";
  // The topmost grip: the blue of the box's first rows.
  const QRect top = boxOf(picked, gripBlue, QRect(view.left(), grips.top(), view.width(), 10));
  EXPECT_NEAR(top.center().y(), at(0, 20).y(), 6) << "the last row's grip is not at the last row";
  const auto rowCount = [&](const QString& shot, const QStringList& answers) {
    movePointer(top.center());
    m_program.waitForFinished(500);
    xdotool({QStringLiteral("click"), QStringLiteral("3")});
    m_program.waitForFinished(1000);
    xscreen::grab(m_shots, shot);
    xdotool({QStringLiteral("key"), QStringLiteral("Down")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    m_program.waitForFinished(800);
    for (const QString& answer : answers)
      typeLine(answer);
  };
  const auto items = [&](const QString& name) {
    saveAs(name);
    return runEzdxf("import sys, ezdxf\n"
                    "d = ezdxf.readfile(sys.argv[1])\n"
                    "for e in d.modelspace().query('INSERT'):\n"
                    "    at = e.dxf.insert\n"
                    "    ys = sorted(round(c.dxf.center.y + at.y, 6) + 0.0 for c in d.blocks[e.dxf.name]\n"
                    "                if c.dxftype() == 'CIRCLE')\n"
                    "    print(len(ys), ' '.join('%g' % y for y in ys))\n",
                    {file(name)});
  };
  // "abc" is asked again, 0 ends the command with the rows as they were.
  rowCount(QStringLiteral("windowparts-array-menu"), {QStringLiteral("abc"), QStringLiteral("0")});
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  EXPECT_EQ(items(QStringLiteral("kept.dxf")), QStringList{QStringLiteral("3 0 10 20")});
  // Picked again (the save let the pick go), 5 makes 5 rows.
  movePointer(at(1, 0));
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  movePointer(at(-25, -5));
  waitForShot(QStringLiteral("windowparts-array-grips2"),
              [&](const QImage& s) { return !boxOf(s, gripBlue, view).isEmpty(); });
  rowCount(QStringLiteral("windowparts-array-menu2"), {QStringLiteral("5")});
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  EXPECT_EQ(items(QStringLiteral("five.dxf")), QStringList{QStringLiteral("5 0 10 20 30 40")})
    << "see screenshots/windowparts-array-menu2.png";
  quitWithoutSaving(QStringLiteral("windowparts-array-quit"));
}
// The menu bar's File menu opened by its key (Alt+F); its last entry, Exit, ends the program with
// status 0 where no drawing holds changes.
TEST_F(WindowPartsScreenTest, TheFileMenusExitEndsTheProgram)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  m_program.waitForFinished(1500);
  xdotool({QStringLiteral("key"), QStringLiteral("alt+f")});
  m_program.waitForFinished(1000);
  xscreen::grab(m_shots, QStringLiteral("windowparts-filemenu"));
  xdotool({QStringLiteral("key"), QStringLiteral("Up")});
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  const bool ended = m_program.state() == QProcess::NotRunning || m_program.waitForFinished(20000);
  if (!ended)
    xscreen::grab(m_shots, QStringLiteral("windowparts-filemenu-left"));
  ASSERT_TRUE(ended) << "see screenshots/windowparts-filemenu.png\n" << errors().toStdString();
  EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(m_program.exitCode(), 0) << errors().toStdString();
}
} // namespace
} // namespace noru::test
