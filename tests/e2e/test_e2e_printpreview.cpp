// The print preview through the program. In a batch run PREVIEW measures the page with the
// layout's settings and gives them back: every layout's page setup reads the same after a save.
// On an X server a typed PREVIEW opens "Print Preview" with the drawing's strokes on the page,
// the wheel zooms into them, and Escape closes it, after which the program goes on with the next
// command; keys and the wheel come from xdotool.
#include <QDir>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

#include "support/paths.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
// Both tests start from a plan.dxf written by ezdxf and from the page setups read out of it before
// the program runs; both end by comparing that listing with the one of the out.dxf the program
// saved. The screen fixture extends the batch one with the X tools, a process of its own and the
// polling of screenshots. Its test keeps a strict order: find a window, give it the focus, send
// input, then wait for a visible effect before the next input.
constexpr int kBoundMs = 60000;

// A red line and a blue circle in model space; Layout1 with an A3 page setup of its own.
const char* const kMakeDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_line((0, 0), (100, 50), dxfattribs={'color': 1})
msp.add_circle((50, 25), 20, dxfattribs={'color': 5})
layout = doc.layouts.get('Layout1')
layout.page_setup(size=(420, 297), margins=(10, 10, 10, 10), units='mm', device='DWG To PDF.pc3',
                  name='ISO_A3_(420.00_x_297.00_MM)')
doc.saveas(sys.argv[1])
print('made')
)";

// One line for each layout, sorted by name so that two files compare line by line whatever order
// they hold their layouts in. An attribute the file leaves out prints as the default given here.
const char* const kLayouts = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for layout in sorted(doc.layouts, key=lambda l: l.name):
    d = layout.dxf_layout.dxf
    print(d.name, d.get('plot_configuration_file', ''), d.get('paper_size', ''), d.get('paper_width', 0),
          d.get('paper_height', 0), d.get('left_margin', 0), d.get('plot_layout_flags', 0),
          d.get('plot_rotation', 0), d.get('plot_paper_units', 0))
)";

class PrintPreviewRunTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    // A skip in SetUp keeps the test body from running, so the tests need no check of their own.
    if (!haveEzdxf())
      GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
    // The script prints "made" after saveas, so this one line shows that the drawing was written
    // and that nothing failed before it.
    const QStringList made = runEzdxf(kMakeDrawing, {file(QStringLiteral("plan.dxf"))});
    ASSERT_EQ(made, QStringList{QStringLiteral("made")}) << made.join('\n').toStdString();
    m_before = runEzdxf(kLayouts, {file(QStringLiteral("plan.dxf"))});
    // Two lines, for model space and Layout1. This guards the later comparison, which two empty
    // listings would pass.
    ASSERT_EQ(m_before.size(), 2) << m_before.join('\n').toStdString();
  }
  QStringList m_before;
};

class PrintPreviewScreenTest : public PrintPreviewRunTest
{
protected:
  void SetUp() override
  {
    // Asked before the base SetUp, so that no drawing is made for a test that cannot run here.
    const QString missing = xscreen::missing();
    if (!missing.isEmpty())
      GTEST_SKIP() << missing.toStdString();
    // A skip or a failed assertion in there returns from that function only: the lines below still
    // run, but the test body does not.
    PrintPreviewRunTest::SetUp();
    m_shots = binDir() + QStringLiteral("/../screenshots");
    QDir().mkpath(m_shots);
  }
  void TearDown() override
  {
    // TearDown also runs after a skip or a fatal failure. A program that was never started is
    // NotRunning and is left out; one that a failed assertion left open is ended here.
    if (m_program.state() != QProcess::NotRunning) {
      m_program.kill();
      m_program.waitForFinished(5000);
    }
  }
  static void xdotool(const QStringList& arguments)
  {
    // ASSERT_TRUE needs a function returning void and returns from this helper only: the calling
    // test is marked as failed but goes on with its next line.
    ASSERT_TRUE(xscreen::xdotool(arguments)) << arguments.join(' ').toStdString();
  }
  void typeLine(const QString& text)
  {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    // Used as a pause that ends early: up to 400 ms for the program to take the line, and no wait
    // once it has exited.
    m_program.waitForFinished(400);
  }
  // The box of the drawing's red strokes on the screen (pale where the page is scaled down);
  // empty when there are none.
  static QRect redBox(const QImage& shot)
  {
    // A null rectangle united with a pixel gives that pixel, so no special first case is needed.
    // Red at (3,5) and (7,6) gives a box at (3,5), 5 wide and 2 high.
    QRect box;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QRgb p = shot.pixel(x, y);
        // Bright, and clearly more red than green and blue: a pale (255,200,200) passes with a
        // difference of 55, while white fails with 0 and the blue circle fails for its low red.
        if (qRed(p) > 200 && qRed(p) - qGreen(p) > 50 && qRed(p) - qBlue(p) > 50)
          box |= QRect(x, y, 1, 1);
      }
    return box;
  }
  QRect waitForRed(const QString& name, const std::function<bool(const QRect&)>& good)
  {
    QRect box;
    // Up to 61 grabs, 250 ms apart while the program runs. When none satisfies the condition the
    // last box is returned all the same, so callers must test the result again.
    for (int waited = 0; waited <= 15000; waited += 250) {
      box = redBox(xscreen::grab(m_shots, name));
      if (good(box))
        return box;
      m_program.waitForFinished(250);
    }
    return box;
  }

  QProcess m_program;
  QString m_shots;
};
} // namespace

TEST_F(PrintPreviewRunTest, ABatchPreviewLeavesEveryLayoutsPageSetupAsItWas)
{
  write(QStringLiteral("preview.scr"), "_PREVIEW\n_SAVEAS\nDXF\n2018\nout.dxf\n_QUIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"),
                                QStringLiteral("preview.scr"), QStringLiteral("plan.dxf")},
                               RunOptions{QString(), false, kBoundMs});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // The echoed prompt shows that the script's line reached the command; without it an unchanged
  // page setup would prove nothing about the preview.
  EXPECT_TRUE(result.out.contains(QStringLiteral("Command: _PREVIEW"))) << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("failed"))) << result.out.toStdString();
  EXPECT_FALSE(result.err.contains(QStringLiteral("Cannot open"))) << result.err.toStdString();
  // The whole lists are compared, so a layout lost or added by the save fails as well as a changed
  // value.
  EXPECT_EQ(runEzdxf(kLayouts, {file(QStringLiteral("out.dxf"))}), m_before);
}

TEST_F(PrintPreviewScreenTest, TypedPreviewShowsThePageZoomsWithTheWheelAndClosesWithEscape)
{
  RunOptions options;
  // Qt's X11 platform gives the program real windows on the server, which xdotool can find and
  // send input to.
  options.platform = QStringLiteral("xcb");
  options.keepDisplay = true;
  options.timeoutMs = kBoundMs;
  start(m_program, {QStringLiteral("-nologo"), QStringLiteral("plan.dxf")}, options);
  ASSERT_TRUE(m_program.waitForStarted(10000));
  QString main;
  for (int waited = 0; waited < 30000 && main.isEmpty(); waited += 250) {
    main = xscreen::windowOfProcess(m_program.processId());
    // Ends the test at once with the program's error output if it dies while starting, instead of
    // polling for the full 30 seconds.
    ASSERT_NE(m_program.state(), QProcess::NotRunning) << m_program.readAllStandardError().toStdString();
    m_program.waitForFinished(250);
  }
  ASSERT_FALSE(main.isEmpty());
  // Typed keys go to the window that has the focus, so the focus must have arrived (--sync) before
  // the first line is typed.
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), main});
  m_program.waitForFinished(1500);
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  typeLine(QStringLiteral("_PREVIEW"));

  QString preview;
  for (int waited = 0; waited < 15000 && preview.isEmpty(); waited += 250) {
    preview = xscreen::windowNamed(QStringLiteral("Print Preview"));
    m_program.waitForFinished(250);
  }
  ASSERT_FALSE(preview.isEmpty()) << m_program.readAllStandardError().toStdString();
  // The preview needs the focus for the Escape sent further down, which would otherwise go to
  // another window.
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), preview});

  // The red line shows on the page.
  const QRect first =
    waitForRed(QStringLiteral("printpreview-page"), [](const QRect& b) { return b.width() > 10; });
  ASSERT_GT(first.width(), 10) << "no red strokes (see screenshots/printpreview-page.png)";

  // Three wheel notches over the page zoom into it.
  const QPoint centre = first.center();
  // X delivers the wheel to the window under the pointer, so the pointer goes over the strokes
  // first. Button 4 is one notch up.
  xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())});
  for (int i = 0; i < 3; ++i)
    xdotool({QStringLiteral("click"), QStringLiteral("4")});
  // Zooming is judged by the growth of the red box: a line first 200 pixels wide must come to more
  // than 240.
  const QRect zoomed = waitForRed(QStringLiteral("printpreview-zoomed"),
                                  [&](const QRect& b) { return b.width() > first.width() * 1.2; });
  EXPECT_GT(zoomed.width(), first.width() * 1.2) << "see screenshots/printpreview-zoomed.png";

  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  // Closing takes a moment, so the window is looked for until it is gone, for 10 seconds at most;
  // the check after the loop decides.
  for (int waited = 0; waited < 10000 && !xscreen::windowNamed(QStringLiteral("Print Preview")).isEmpty();
       waited += 250)
    m_program.waitForFinished(250);
  EXPECT_TRUE(xscreen::windowNamed(QStringLiteral("Print Preview")).isEmpty());

  // The preview held the focus until it closed; the main window must have it again before the next
  // lines are typed.
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), main});
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  typeLine(QStringLiteral("_SAVEAS"));
  typeLine(QStringLiteral("DXF"));
  typeLine(QStringLiteral("2018"));
  typeLine(QStringLiteral("out.dxf"));
  typeLine(QStringLiteral("_EXIT"));
  // waitForFinished returns false for a process that has already ended, and the pause in typeLine
  // may have seen the end. Hence the state is asked first.
  if (m_program.state() != QProcess::NotRunning)
    ASSERT_TRUE(m_program.waitForFinished(kBoundMs));
  const QString err = QString::fromLocal8Bit(m_program.readAllStandardError());
  EXPECT_EQ(m_program.exitCode(), 0) << err.toStdString();
  EXPECT_EQ(runEzdxf(kLayouts, {file(QStringLiteral("out.dxf"))}), m_before);
}
} // namespace noru::test
