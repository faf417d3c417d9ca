// Printing through the program on an X server, keys and clicks from xdotool: File > Print...
// (Ctrl+P) and the Model tab's "Print..." open the print dialog and OK writes the layout's PDF; Print Preview shows Print, and
// its Print writes the PDF; the Print Configuration Manager makes a configuration "A3 PDF" and
// sets it current for the layout, which ezdxf reads back from the saved drawing.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
// The line spans 100 by 50 units and the circle, from 30 to 70 by 5 to 45, lies inside that, so
// the line alone sets the drawing's extents.
const char* const kMakeDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_line((0, 0), (100, 50))
msp.add_circle((50, 25), 20)
doc.saveas(sys.argv[1])
print('made')
)";

// Prints a "config" row for each PLOTSETTINGS object, then the page setup name the Model layout
// carries. Fields are parted by single spaces, and names may hold spaces themselves, so a row has
// to be compared whole and not split.
const char* const kConfigurations = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for p in doc.objects.query('PLOTSETTINGS'):
    d = p.dxf
    print('config', d.page_setup_name, d.plot_configuration_file, d.paper_size, d.paper_width, d.paper_height)
print('model', doc.layouts.get('Model').dxf_layout.dxf.page_setup_name)
)";

// Waits go through m_program.waitForFinished, which serves as a pause that ends early if the
// program exits. The polling loops count nominal 250 ms steps, so with a dead program they run out
// quickly instead of holding the test up.
class PrintScreenTest : public ScreenRunTest
{
protected:
  // A skip here keeps the test body from running. The drawing is made afresh for each test, and
  // only when the screen is ready.
  void SetUp() override
  {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
      GTEST_SKIP() << "needs pdfinfo";
    if (screenReady())
      makeDrawing(kMakeDrawing, QStringLiteral("plan.dxf"));
  }

  // Polls for up to 15 s and returns an empty string if the window never shows, so callers assert
  // on the result before sending keys to it. The pause follows the lookup, so a window just found
  // gets another 250 ms before it is used.
  QString waitForWindow(const QString& name)
  {
    QString window;
    for (int waited = 0; waited < 15000 && window.isEmpty(); waited += 250) {
      window = xscreen::windowNamed(name);
      m_program.waitForFinished(250);
    }
    return window;
  }
  // Gives up silently after 10 s; a test that depends on the window being gone has to look it up
  // again afterwards.
  void waitGone(const QString& name)
  {
    for (int waited = 0; waited < 10000 && !xscreen::windowNamed(name).isEmpty(); waited += 250)
      m_program.waitForFinished(250);
  }
  // Waits for content, not mere existence: a missing file and one just created both have size 0
  // and keep the loop going.
  bool waitForFile(const QString& path)
  {
    for (int waited = 0; waited < 20000; waited += 250) {
      if (QFileInfo(path).size() > 0)
        return true;
      m_program.waitForFinished(250);
    }
    return false;
  }
  // Takes the rest of the line after "Pages:", so "Pages:   1" gives 1. If pdfinfo fails or prints
  // no such line the result is 0, which the tests' comparison with 1 turns into a failure.
  static int pagesOf(const QString& pdf)
  {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(20000);
    const QString out = QString::fromLocal8Bit(info.readAllStandardOutput());
    const int at = out.indexOf(QLatin1String("Pages:"));
    return at < 0 ? 0 : out.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
  }
  // Keys sent without a window go to whichever has the focus, so this is called after startup and
  // again once a dialog closes. It uses m_main, so the program must have been started first.
  void focusMain()
  {
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  }
};
} // namespace

TEST_F(PrintScreenTest, CtrlPOpensThePrintDialogAndOkWritesThePdf)
{
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("plan.dxf")}))
    << errors().toStdString();
  focusMain();
  xdotool({QStringLiteral("key"), QStringLiteral("ctrl+p")});
  const QString dialog = waitForWindow(QStringLiteral("Print - Model"));
  ASSERT_FALSE(dialog.isEmpty()) << errors().toStdString();
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  // The dialog is accepted unchanged, so this is its proposed name: the drawing's base name, a
  // dash and the layout's name.
  const QString pdf = file(QStringLiteral("plan-Model.pdf"));
  ASSERT_TRUE(waitForFile(pdf)) << errors().toStdString();
  EXPECT_EQ(pagesOf(pdf), 1);
  focusMain();
  quitWithoutSaving(QStringLiteral("print-dialog-quit"));
}

TEST_F(PrintScreenTest, TheModelTabsPrintOpensThePrintDialogAndOkWritesThePdf)
{
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("plan.dxf")}))
    << errors().toStdString();
  focusMain();
  // The sheet tabs lie under the drawing's view, the Model tab first.
  QRect view;
  // The window can be up before the drawing is painted, so shots are taken until a nearly black
  // area is found, at most 60 times.
  for (int waited = 0; waited < 15000 && view.isEmpty(); waited += 250) {
    view = drawingArea(xscreen::grab(m_shots, QStringLiteral("print-tab-open")),
                       [](QRgb p) { return qRed(p) < 16 && qGreen(p) < 16 && qBlue(p) < 16; });
    m_program.waitForFinished(250);
  }
  ASSERT_FALSE(view.isEmpty()) << "see screenshots/print-tab-open.png";
  // The offsets are in pixels from the view's lower left corner: a view with left 100 and bottom
  // 700 gives the point (132, 715).
  movePointer(QPoint(view.left() + 32, view.bottom() + 15));
  // Button 3 is the right one and opens the tab's menu, which the keys below then walk.
  xdotool({QStringLiteral("click"), QStringLiteral("3")});
  m_program.waitForFinished(800);
  // From the menu's end: "Hide Sheet and Model Tabs", then "Print...".
  xdotool({QStringLiteral("key"), QStringLiteral("Up")});
  xdotool({QStringLiteral("key"), QStringLiteral("Up")});
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  const QString dialog = waitForWindow(QStringLiteral("Print - Model"));
  ASSERT_FALSE(dialog.isEmpty()) << "see screenshots; " << errors().toStdString();
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  const QString pdf = file(QStringLiteral("plan-Model.pdf"));
  ASSERT_TRUE(waitForFile(pdf)) << errors().toStdString();
  EXPECT_EQ(pagesOf(pdf), 1);
  focusMain();
  quitWithoutSaving(QStringLiteral("print-tab-quit"));
}

TEST_F(PrintScreenTest, PrintPreviewShowsPrintAndItsPrintWritesThePdf)
{
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("plan.dxf")}))
    << errors().toStdString();
  focusMain();
  typeLine(QStringLiteral("_PREVIEW"));
  const QString preview = waitForWindow(QStringLiteral("Print Preview"));
  ASSERT_FALSE(preview.isEmpty()) << errors().toStdString();
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), preview});
  // Print is the tool bar's first button, at the window's top left corner.
  QRect window;
  // A failed xdotool call leaves all four numbers 0, which makes an empty rectangle, and the loop
  // asks again.
  for (int waited = 0; waited < 5000 && window.isEmpty(); waited += 250) {
    QProcess xdo;
    xdo.start(QStringLiteral("xdotool"),
              {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), preview});
    xdo.waitForFinished(5000);
    int x = 0, y = 0, w = 0, h = 0;
    for (const QString& line : QString::fromLocal8Bit(xdo.readAllStandardOutput()).split('\n')) {
      const QStringList kv = line.split('=');
      // The left side picks the variable to set and the right side its value. "WIDTH=800" sets w
      // to 800; a key not wanted, such as "SCREEN=0", ends in x = x and changes nothing.
      if (kv.size() == 2)
        (kv[0] == "X"        ? x
         : kv[0] == "Y"      ? y
         : kv[0] == "WIDTH"  ? w
         : kv[0] == "HEIGHT" ? h
                             : x) =
          kv[0] == "X" || kv[0] == "Y" || kv[0] == "WIDTH" || kv[0] == "HEIGHT" ? kv[1].toInt() : x;
    }
    window = QRect(x, y, w, h);
    m_program.waitForFinished(250);
  }
  ASSERT_FALSE(window.isEmpty());
  const QString pdf = file(QStringLiteral("plan-Model.pdf"));
  // A click that brings no file within 1.5 s is repeated, up to three times. The check on the file
  // stops further clicks once printing has begun to write.
  for (int attempt = 0; attempt < 3 && !QFileInfo::exists(pdf); ++attempt) {
    movePointer(window.topLeft() + QPoint(13, 13));
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(1500);
  }
  ASSERT_TRUE(waitForFile(pdf)) << "see screenshots; " << errors().toStdString();
  // waitGone does not report a timeout, hence the lookup that follows.
  waitGone(QStringLiteral("Print Preview"));
  EXPECT_TRUE(xscreen::windowNamed(QStringLiteral("Print Preview")).isEmpty());
  EXPECT_EQ(pagesOf(pdf), 1);
  focusMain();
  quitWithoutSaving(QStringLiteral("print-preview-quit"));
}

TEST_F(PrintScreenTest, TheManagerMakesA3PdfSetsItCurrentAndTheDrawingKeepsIt)
{
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("plan.dxf")}))
    << errors().toStdString();
  focusMain();
  typeLine(QStringLiteral("_PRINTCONFIGURATION"));
  const QString manager = waitForWindow(QStringLiteral("Print Configuration Manager"));
  ASSERT_FALSE(manager.isEmpty()) << errors().toStdString();
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), manager});
  xdotool({QStringLiteral("key"), QStringLiteral("alt+n")});
  const QString name = waitForWindow(QStringLiteral("New Print Configuration"));
  ASSERT_FALSE(name.isEmpty());
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), name});
  // The typed name returns in the next window's title and in the saved configuration, so the three
  // must agree.
  xdotool(
    {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("A3 PDF")});
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  const QString settings = waitForWindow(QStringLiteral("Print Configuration - A3 PDF"));
  ASSERT_FALSE(settings.isEmpty());
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), settings});
  // The paper list's second entry is ISO A3.
  xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
  // Home first makes the result independent of the entry selected beforehand; Down then reaches
  // the second.
  xdotool({QStringLiteral("key"), QStringLiteral("Home")});
  xdotool({QStringLiteral("key"), QStringLiteral("Down")});
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  // The settings window has to be gone before the manager is focused, or the next keys could go to
  // the wrong window.
  waitGone(QStringLiteral("Print Configuration - A3 PDF"));
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), manager});
  // This makes the new configuration the layout's own; the "model A3 PDF" row read back below
  // depends on it.
  xdotool({QStringLiteral("key"), QStringLiteral("alt+s")});
  m_program.waitForFinished(500);
  xdotool({QStringLiteral("key"), QStringLiteral("alt+c")});
  waitGone(QStringLiteral("Print Configuration Manager"));
  focusMain();
  saveAs(QStringLiteral("out.dxf"));
  const QStringList read = runEzdxf(kConfigurations, {file(QStringLiteral("out.dxf"))});
  // The list's contains matches an entire row, so the name, device, paper and both sizes must all
  // be right. The sizes are floats in Python, hence 297.0 and 420.0.
  EXPECT_TRUE(
    read.contains(QStringLiteral("config A3 PDF DWG To PDF.pc3 ISO_A3_(297.00_x_420.00_MM) 297.0 420.0")))
    << read.join('\n').toStdString();
  EXPECT_TRUE(read.contains(QStringLiteral("model A3 PDF"))) << read.join('\n').toStdString();
  quitWithoutSaving(QStringLiteral("print-manager-quit"));
}

// SSMPAGELAYOUT as the palette sends it: its dialog lists the page layout file's configurations,
// all ticked; one unticked with the keyboard is no longer offered, which the next run (a script)
// reads back from the profile.
TEST_F(PrintScreenTest, SsmPageLayoutsChoiceIsKeptForTheFile)
{
  const QStringList made = runEzdxf(R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
d = doc.rootdict.get_required_dict('ACAD_PLOTSETTINGS')
for name in ('A3 PDF', 'A4 Fit'):
    d[name] = doc.objects.new_entity('PLOTSETTINGS', dxfattribs={'page_setup_name': name, 'owner': d.dxf.handle})
doc.saveas(sys.argv[1])
print('made')
)",
                                    {file(QStringLiteral("setups.dxf"))});
  ASSERT_EQ(made, QStringList{QStringLiteral("made")});
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("plan.dxf")}))
    << errors().toStdString();
  focusMain();
  typeLine(QStringLiteral("_SSMPAGELAYOUT"));
  // The full path is typed here while the script below gives the bare name; both have to lead to
  // the same stored choice.
  typeLine(file(QStringLiteral("setups.dxf")));
  typeLine(QStringLiteral("Set"));
  const QString dialog = waitForWindow(QStringLiteral("Page Layouts of Set"));
  ASSERT_FALSE(dialog.isEmpty()) << errors().toStdString();
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
  // Space unticks the entry current when the dialog opens, the first one, "A3 PDF"; Return then
  // accepts the rest.
  xdotool({QStringLiteral("key"), QStringLiteral("space")});
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  waitGone(QStringLiteral("Page Layouts of Set"));
  EXPECT_TRUE(xscreen::windowNamed(QStringLiteral("Page Layouts of Set")).isEmpty());
  focusMain();
  // The program ends before the second run starts, so that run can know the choice only from what
  // was stored.
  quitWithoutSaving(QStringLiteral("print-pagelayouts-quit"));

  write(QStringLiteral("layouts.scr"), "_SSMPAGELAYOUT\nsetups.dxf\nSet\n_QUIT\n");
  const RunResult again =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("layouts.scr")},
        RunOptions{QString(), false, kBoundMs});
  EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
  // With "A4 Fit" straight after the colon and a line end behind it, a list still holding "A3 PDF"
  // on either side does not match.
  EXPECT_TRUE(again.out.contains(QStringLiteral("Page layout overrides of \"Set\": A4 Fit\n")))
    << again.out.toStdString();
}
} // namespace noru::test
