// Under Xvfb, the block editor's commands answered in a _BEDIT session of the running program as a
// user answers them: CBHIDE and CBSHOW in the current state with real picks on the block's line,
// the drawing saved then read back by ezdxf and its states listed by a second batch run; and a
// linear element given a move and a stretch activity by CBELEMENT and CBACTIVITY showing its
// action bar of two icons beside it.
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "support/program/screenrun.h"

namespace
{
using namespace noru::test;

bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }
// The ink of the action icons, in the light and in the dark style.
bool isIconInk(QRgb p) { return qBlue(p) > 150 && qBlue(p) - qRed(p) > 80 && qBlue(p) - qGreen(p) > 40; }
bool isGreen(QRgb p) { return qGreen(p) > 180 && qRed(p) < 90 && qBlue(p) < 90; }

// A green frame round where the test module puts its block: x from -10 to 30, y from -15 to 25.
const char* const kFrame = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
for a, b in (((-10, -15), (30, -15)), ((30, -15), (30, 25)), ((30, 25), (-10, 25)), ((-10, 25), (-10, -15))):
    msp.add_line(a, b, dxfattribs={'color': 3})
doc.saveas(sys.argv[1])
print('made')
)";

// "line BLOCK invisible|visible" for each line of a block (model space left out) and
// "transparent BLOCK TYPE" for every entity anywhere that carries a transparency of its own.
const char kLooks[] = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
for block in doc.blocks:
    for e in block:
        if e.dxf.hasattr('transparency'):
            print('transparent', block.name, e.dxftype())
        if e.dxftype() == 'LINE' and not block.name.startswith('*Model'):
            print('line', block.name, 'invisible' if e.dxf.get('invisible', 0) else 'visible')
)";

class CustBlockCommandsScreenTest : public ScreenRunTest
{
protected:
  // The pixel of a drawing point of the block (inserted at the origin), from the shown red line
  // from (0,0) to (20,0), or from the frame in a session's picture.
  QPoint at(double x, double y) const
  {
    return QPoint(origin.x() + int(x / unitsPerPixel + 0.5), origin.y() - int(y / unitsPerPixel + 0.5));
  }
  // Once the session has opened in the block editor's own layout, the frame from (-10,-15) to
  // (30,25) in its picture places the block's points.
  void placeBySessionFrame(const QString& shot)
  {
    const QImage opened =
      waitForBlockEditorShot(shot, placed, [](const QImage& s) { return boxOf(s, isGreen).width() > 40; });
    const QRect frame = boxOf(opened, isGreen);
    ASSERT_GT(frame.width(), 40) << "the frame is not shown (screenshots/" << shot.toStdString() << ".png)\n"
                                 << said().toStdString();
    unitsPerPixel = 40.0 / (frame.width() - 1);
    origin =
      QPoint(frame.left() + int(10 / unitsPerPixel + 0.5), frame.top() + int(25 / unitsPerPixel + 0.5));
  }
  void moveTo(const QPoint& p)
  {
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    m_program.waitForFinished(300);
  }
  void clickAt(const QPoint& p)
  {
    moveTo(p);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(500);
    moveTo(QPoint(2, 2));
  }
  QString said()
  {
    m_out += QString::fromLocal8Bit(m_program.readAllStandardOutput());
    return m_out + errors();
  }
  // The program on the frame drawing with the test module's grip block "Window" at the origin;
  // the reference's red line, seen in the shot of that name, tells where the block is (a session
  // has it at the same place).
  void placeGripBlock(const QString& shot)
  {
    makeDrawing(kFrame, QStringLiteral("frame.dxf"));
    ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-ld"),
                               QStringLiteral("NoruTestCustBlocks.tx"), QStringLiteral("frame.dxf")}))
      << errors().toStdString();
    typeLine(QStringLiteral("NORUTESTGRIPBLOCK"));
    typeLine(QStringLiteral("Window"));
    placed = waitForShot(shot, [](const QImage& s) { return boxOf(s, isRed).width() > 40; });
    line = boxOf(placed, isRed);
    ASSERT_GT(line.width(), 40) << "the reference is not shown (screenshots/" << shot.toStdString() << ".png)\n"
                                << said().toStdString();
    unitsPerPixel = 20.0 / (line.width() - 1);
    origin = QPoint(line.left(), line.center().y());
  }
  // A real double-click of the left button there.
  void doubleClickAt(const QPoint& p)
  {
    moveTo(p);
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
             QStringLiteral("80"), QStringLiteral("1")});
    m_program.waitForFinished(500);
  }
  void key(const QString& name)
  {
    xdotool({QStringLiteral("key"), name});
    m_program.waitForFinished(500);
  }
  // Waits (at most 10 s) until the test module has told the command's start more often than before.
  bool waitForStart(const QString& command, int before)
  {
    // Typed with or without its underscore.
    const QString text = QStringLiteral("%1 starts").arg(command);
    for (int i = 0; i < 40 && errors().count(text) <= before; ++i)
      m_program.waitForFinished(250);
    return errors().count(text) > before;
  }
  // The lines of the test module's last report of the action bars, asked anew.
  QStringList barReport()
  {
    const QString mark = QStringLiteral("noru-test: selected activities");
    const int before = errors().count(mark);
    typeLine(QStringLiteral("NORUTESTACTIONBAR"));
    for (int i = 0; i < 40 && errors().count(mark) == before; ++i)
      m_program.waitForFinished(250);
    QStringList found;
    for (const QString& l : errors().split(QLatin1Char('\n')))
      if (l.startsWith(QStringLiteral("noru-test: bar ")) || l.startsWith(mark))
        found << l.mid(11).trimmed();
    return found;
  }

  QImage placed;
  QRect line;
  // The pixel of the drawing's origin.
  QPoint origin;
  double unitsPerPixel = 1.0;
  QString m_out;
};

// CBHIDE "Current" with a real pick on the block's line hides it in the current state; CBSHOW
// "Current" reveals it only while it asks and a real pick shows it again. The drawing saved
// afterwards keeps no transparency of that reveal, and a second run lists the same states.
TEST_F(CustBlockCommandsScreenTest, HideAndShowByRealPicksLeaveNoTransparencyAndKeepTheStates)
{
  if (!screenReady())
    return;
  ASSERT_NO_FATAL_FAILURE(placeGripBlock(QStringLiteral("custblockcommands")));
  typeLine(QStringLiteral("_BEDIT"));
  typeLine(QStringLiteral("Window"));
  ASSERT_NO_FATAL_FAILURE(placeBySessionFrame(QStringLiteral("custblockcommands-session")));
  // The session draws the point parameter's label over the line, so what a pick hid is read
  // from the saved drawing rather than the screen.
  // Enter takes "Current"; the pick lands on the line between its grips.
  typeLine(QStringLiteral("CBHIDE"));
  ASSERT_TRUE(waitForStart(QStringLiteral("CBHIDE"), 0)) << said().toStdString();
  typeLine(QString());
  clickAt(at(12, 0));
  typeLine(QString());
  // The session is saved into the block, then the drawing.
  typeLine(QStringLiteral("_CBSAVE"));
  typeLine(QStringLiteral("_QSAVE"));
  QStringList looks;
  for (int i = 0; i < 40 && looks.filter(QStringLiteral("line ")).isEmpty(); ++i) {
    m_program.waitForFinished(250);
    looks = runEzdxf(kLooks, {file(QStringLiteral("frame.dxf"))});
  }
  // The state hides the picked line in the block (and in the reference's instance of it, which
  // the save brings up to date), and the saved drawing keeps no transparency meanwhile.
  EXPECT_EQ(looks.filter(QRegularExpression(QStringLiteral("^line Window invisible$"))).size(), 1)
    << looks.join('\n').toStdString() << said().toStdString();
  EXPECT_TRUE(looks.filter(QStringLiteral("transparent")).isEmpty()) << looks.join('\n').toStdString();

  typeLine(QStringLiteral("CBSHOW"));
  ASSERT_TRUE(waitForStart(QStringLiteral("CBSHOW"), 0)) << said().toStdString();
  typeLine(QString());
  // The hidden line is revealed where it was, so the same pick finds it.
  clickAt(at(12, 0));
  typeLine(QString());

  // The session is saved into the block, then the drawing.
  typeLine(QStringLiteral("_CBSAVE"));
  typeLine(QStringLiteral("_QSAVE"));
  // Until the new save has replaced the one above.
  for (int i = 0; i < 40 && !looks.filter(QStringLiteral(" invisible")).isEmpty(); ++i) {
    m_program.waitForFinished(250);
    looks = runEzdxf(kLooks, {file(QStringLiteral("frame.dxf"))});
  }
  ASSERT_FALSE(looks.filter(QStringLiteral("line ")).isEmpty())
    << looks.join('\n').toStdString() << said().toStdString();
  EXPECT_TRUE(looks.filter(QStringLiteral(" invisible")).isEmpty()) << looks.join('\n').toStdString();
  EXPECT_TRUE(looks.filter(QStringLiteral("transparent")).isEmpty()) << looks.join('\n').toStdString();

  typeLine(QStringLiteral("_BCLOSE"));
  typeLine(QStringLiteral("_EXIT"));
  if (!m_program.waitForFinished(5000)) {
    m_program.kill();
    m_program.waitForFinished(5000);
  }

  write(QStringLiteral("again.scr"), "_BEDIT\nWindow\n-CBVISIBILITY\nSet\n?\nA\n_BCLOSE\n_EXIT\n_No\n");
  RunOptions options;
  options.timeoutMs = 60000;
  const RunResult again = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestCustBlocks.tx"),
                               QStringLiteral("-b"), QStringLiteral("again.scr"), file(QStringLiteral("frame.dxf"))},
                              options);
  const QString listed = again.out + again.err;
  ASSERT_FALSE(again.timedOut) << listed.toStdString();
  EXPECT_TRUE(listed.contains(QStringLiteral("Defined Visibility States:\n  \"A\""))) << listed.toStdString();
  EXPECT_TRUE(listed.contains(QStringLiteral("\"B\""))) << listed.toStdString();
}

// A linear element from CBELEMENT and a Move and a Stretch activity on it from CBACTIVITY, the
// element picked by a point: the session shows a bar of two icons, placed by the element.
TEST_F(CustBlockCommandsScreenTest, ElementWithMoveAndStretchActivitiesShowsItsActionBar)
{
  if (!screenReady())
    return;
  makeDrawing(kFrame, QStringLiteral("frame.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestCustBlocks.tx"),
                             QStringLiteral("frame.dxf")}))
    << errors().toStdString();
  typeLine(QStringLiteral("NORUTESTCUSTBLOCK"));
  typeLine(QStringLiteral("Door"));
  typeLine(QStringLiteral("_BEDIT"));
  typeLine(QStringLiteral("Door"));
  for (const char* answer : {"CBELEMENT", "Linear", "0,10", "10,10", "5,12", "2"})
    typeLine(QString::fromLatin1(answer));
  ASSERT_TRUE(waitForStart(QStringLiteral("CBELEMENT"), 0)) << said().toStdString();
  // No activity yet, so no icons.
  const QImage plain = waitForShot(QStringLiteral("custblockcommands-element"), [](const QImage&) { return true; });
  EXPECT_TRUE(boxOf(plain, isIconInk).isEmpty()) << "screenshots/custblockcommands-element.png";

  // The element picked at its second point, the activity following that point, the line picked.
  for (const char* answer : {"CBACTIVITY", "10,10", "Move", "10,10", "5,0", ""})
    typeLine(QString::fromLatin1(answer));
  ASSERT_TRUE(waitForStart(QStringLiteral("CBACTIVITY"), 0)) << said().toStdString();
  // The stretch frame round the element's second point and the line's end, then the line.
  for (const char* answer : {"CBACTIVITY", "10,10", "sTretch", "10,10", "8,-2", "12,12", "5,0", ""})
    typeLine(QString::fromLatin1(answer));
  ASSERT_TRUE(waitForStart(QStringLiteral("CBACTIVITY"), 1)) << said().toStdString();

  const QImage shot = waitForShot(QStringLiteral("custblockcommands-bar"),
                                  [](const QImage& s) { return boxOf(s, isIconInk).width() > 30; });
  const QRect icons = boxOf(shot, isIconInk);
  // Two icons 22 pixels apart.
  EXPECT_GT(icons.width(), 30) << "two icons side by side (screenshots/custblockcommands-bar.png)\n"
                               << said().toStdString();
  EXPECT_LT(icons.width(), 60) << "and no more (screenshots/custblockcommands-bar.png)";

  const QStringList report = barReport();
  static const QRegularExpression bar(QStringLiteral("^bar (\\d+) icons (\\d+) at (-?[0-9.]+),(-?[0-9.]+)$"));
  int bars = 0;
  for (const QString& l : report) {
    const QRegularExpressionMatch m = bar.match(l);
    if (!m.hasMatch())
      continue;
    ++bars;
    EXPECT_EQ(m.captured(2).toInt(), 2) << l.toStdString();
    // Beside the element, which runs from (0,10) to (10,10).
    EXPECT_NEAR(m.captured(3).toDouble(), 5.0, 15.0) << l.toStdString();
    EXPECT_NEAR(m.captured(4).toDouble(), 10.0, 15.0) << l.toStdString();
  }
  EXPECT_GE(bars, 1) << report.join('\n').toStdString();
  EXPECT_FALSE(said().contains(QStringLiteral("failed"))) << said().toStdString();
}

// A double-click on the reference runs the shipped action of references, the block editor; in its
// session the shown block is a reference too, but a double-click there lands on the authoring
// entity under the pointer, whose own command runs instead: the labelled mirror element's label
// edit on its line, the Properties palette on its grip drawn over that line.
TEST_F(CustBlockCommandsScreenTest, ADoubleClickOpensTheEditorWhoseEntitiesRunTheirOwnCommands)
{
  if (!screenReady())
    return;
  ASSERT_NO_FATAL_FAILURE(placeGripBlock(QStringLiteral("doubleclick-placed")));

  doubleClickAt(at(5, 0));
  ASSERT_TRUE(waitForStart(QStringLiteral("BEDIT"), 0)) << said().toStdString();
  // The block asked for; the session shows it where the reference stands.
  typeLine(QStringLiteral("Window"));
  ASSERT_NO_FATAL_FAILURE(placeBySessionFrame(QStringLiteral("doubleclick-session")));
  key(QStringLiteral("Escape"));

  // The mirror element runs from (0,5) to (20,5), its grip at (10,5).
  doubleClickAt(at(15, 5));
  EXPECT_TRUE(waitForStart(QStringLiteral("EDITANNOTATION"), 0)) << said().toStdString();
  waitForShot(QStringLiteral("doubleclick-label"), [](const QImage&) { return true; });
  // Out of the label's note editor, and nothing picked.
  key(QStringLiteral("Escape"));
  key(QStringLiteral("Escape"));
  doubleClickAt(at(10, 5));
  EXPECT_TRUE(waitForStart(QStringLiteral("PROPERTIES"), 0)) << said().toStdString();
  waitForShot(QStringLiteral("doubleclick-grip"), [](const QImage&) { return true; });
  // Neither ran the references' action again.
  EXPECT_EQ(errors().count(QStringLiteral("BEDIT starts")), 1) << said().toStdString();
}

// A double-click on a customizable reference proposes its block in the editor's prompt, and Enter
// opens the session on it.
TEST_F(CustBlockCommandsScreenTest, ADoubleClickedReferenceProposesItsBlockAndEnterOpensIt)
{
  if (!screenReady())
    return;
  ASSERT_NO_FATAL_FAILURE(placeGripBlock(QStringLiteral("doubleclick-proposed")));
  doubleClickAt(at(5, 0));
  ASSERT_TRUE(waitForStart(QStringLiteral("BEDIT"), 0)) << said().toStdString();
  key(QStringLiteral("Return"));
  m_program.waitForFinished(1000);
  // The session's visibility element is Window's: the editor is open on it.
  typeLine(QStringLiteral("NORUTESTSTATELIST"));
  for (int i = 0; i < 40 && !said().contains(QStringLiteral("noru-test: states ")); ++i)
    m_program.waitForFinished(250);
  EXPECT_TRUE(said().contains(QStringLiteral("noru-test: states A, B"))) << said().toStdString();
}
// EDITBLOCK typed with nothing selected, then a click on the reference at the block prompt: the
// editor opens on the reference's master block Window (its instance block is no block to edit).
TEST_F(CustBlockCommandsScreenTest, AReferenceClickedAtTheBlockPromptOpensItsBlock)
{
  if (!screenReady())
    return;
  ASSERT_NO_FATAL_FAILURE(placeGripBlock(QStringLiteral("clicked-at-prompt")));
  typeLine(QStringLiteral("_EDITBLOCK"));
  ASSERT_TRUE(waitForStart(QStringLiteral("EDITBLOCK"), 0)) << said().toStdString();
  m_program.waitForFinished(500);
  clickAt(at(5, 0));
  m_program.waitForFinished(1000);
  // The session's visibility element is Window's: the editor is open on it.
  typeLine(QStringLiteral("NORUTESTSTATELIST"));
  for (int i = 0; i < 40 && !said().contains(QStringLiteral("noru-test: states ")); ++i)
    m_program.waitForFinished(250);
  EXPECT_TRUE(said().contains(QStringLiteral("noru-test: states A, B"))) << said().toStdString();
}
} // namespace
