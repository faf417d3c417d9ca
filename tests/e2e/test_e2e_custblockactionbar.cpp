// The block editor's action bar in the running program under Xvfb: a block-editing session on a
// block whose linear parameter has a move and a stretch action shows a bar of two icons beside
// it; a real click on an icon selects its action (its entity joins the main selection), a real
// drag moves the bar and the place stays while the block's line is unchanged, and a right click
// opens the icon's shortcut menu whose "Rename Activity" runs _CBRENAMEACTIVITY; a table action's
// menu offers "Open Value Table...", which runs _CBVALUETABLE.
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "support/program/screenrun.h"

namespace
{
using namespace noru::test;

// The ink of the action icons, in the light and in the dark style.
bool isIconInk(QRgb p) { return qBlue(p) > 150 && qBlue(p) - qRed(p) > 80 && qBlue(p) - qGreen(p) > 40; }
// The red of an icon of an action that is not valid.
bool isErrorInk(QRgb p) { return qRed(p) > 180 && qGreen(p) < 110 && qBlue(p) < 110; }

// The drawing view: the box of the rows' long runs of its black background. The toolbars, whose
// buttons have red and blue images of their own, lie outside it.
QRect viewOf(const QImage& shot)
{
  QRect view;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0, run = 0; x < shot.width(); ++x) {
      const QRgb p = shot.pixel(x, y);
      run = qRed(p) < 16 && qGreen(p) < 16 && qBlue(p) < 16 ? run + 1 : 0;
      if (run == 40)
        view |= QRect(x - 39, y, 40, 1);
      else if (run > 40)
        view |= QRect(x, y, 1, 1);
    }
  return view;
}

const char* const kEmpty = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.saveas(sys.argv[1])
print('made')
)";

class CustBlockActionBarScreenTest : public ScreenRunTest
{
protected:
  // Starts the program, makes the block and opens the block editor on it; false when the bar does
  // not show.
  bool startEditing(const QString& maker = QStringLiteral("NORUTESTACTIONBLOCK"),
                    bool (*ink)(QRgb) = isIconInk)
  {
    makeDrawing(kEmpty, QStringLiteral("empty.dxf"));
    if (!startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestCustBlocks.tx"),
                        QStringLiteral("empty.dxf")}))
      return false;
    typeLine(maker);
    typeLine(QStringLiteral("Bar"));
    typeLine(QStringLiteral("_BEDIT"));
    typeLine(QStringLiteral("Bar"));
    const QImage shot = waitForShot(QStringLiteral("custblockactionbar"),
                                    [&](const QImage& s) { return boxOf(s, ink, viewOf(s)).width() > 12; });
    icons = boxOf(shot, ink, viewOf(shot));
    return icons.width() > 12;
  }
  // The middle of the first (0) or second (1) icon, 22 pixels apart.
  QPoint icon(int index) const { return QPoint(icons.left() + 9 + 22 * index, icons.center().y()); }
  void moveTo(const QPoint& p)
  {
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    m_program.waitForFinished(300);
  }
  QString said()
  {
    m_out += QString::fromLocal8Bit(m_program.readAllStandardOutput());
    return m_out + errors();
  }
  // The lines of the test module's report of the bars, asked anew.
  QStringList report()
  {
    const int before = errors().count(QStringLiteral("noru-test: selected activities"));
    typeLine(QStringLiteral("NORUTESTACTIONBAR"));
    for (int i = 0; i < 40 && errors().count(QStringLiteral("noru-test: selected activities")) == before; ++i)
      m_program.waitForFinished(250);
    QStringList lines = errors().split(QLatin1Char('\n'));
    QStringList last;
    // From the last report's first line on.
    int from = -1;
    for (int i = lines.size() - 1; i >= 0 && from < 0; --i)
      if (lines[i].startsWith(QStringLiteral("noru-test: selected activities")))
        for (from = i; from > 0 && lines[from - 1].startsWith(QStringLiteral("noru-test: bar ")); --from) {
        }
    for (int i = std::max(from, 0); from >= 0 && i < lines.size(); ++i)
      if (lines[i].startsWith(QStringLiteral("noru-test: ")))
        last << lines[i].mid(11).trimmed();
    return last;
  }
  static bool barAt(const QStringList& report, double& x, double& y)
  {
    static const QRegularExpression bar(QStringLiteral("^bar 0 icons 2 at (-?[0-9.]+),(-?[0-9.]+)$"));
    for (const QString& line : report) {
      const QRegularExpressionMatch m = bar.match(line);
      if (m.hasMatch()) {
        x = m.captured(1).toDouble();
        y = m.captured(2).toDouble();
        return true;
      }
    }
    return false;
  }

  QRect icons;
  QString m_out;
};

TEST_F(CustBlockActionBarScreenTest, AClickOnAnIconSelectsItsActivity)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startEditing()) << "no action bar shown (screenshots/custblockactionbar.png)\n" << said().toStdString();
  EXPECT_GE(icons.width(), 30) << "two icons side by side";
  const QStringList before = report();
  EXPECT_TRUE(before.contains(QStringLiteral("selected activities 0"))) << before.join('\n').toStdString();

  moveTo(icon(0));
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  m_program.waitForFinished(500);
  const QStringList after = report();
  EXPECT_TRUE(after.contains(QStringLiteral("selected activities 1"))) << errors().toStdString();
}

TEST_F(CustBlockActionBarScreenTest, ADragMovesTheBarAndTheBlocksLineStaysAsItWas)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startEditing()) << "no action bar shown (screenshots/custblockactionbar.png)\n" << said().toStdString();
  double x0 = 0, y0 = 0;
  ASSERT_TRUE(barAt(report(), x0, y0)) << errors().toStdString();
  const QRect shown = icons;

  const QPoint from = icon(1);
  moveTo(from);
  xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
  m_program.waitForFinished(300);
  moveTo(from + QPoint(30, 10));
  moveTo(from + QPoint(60, 20));
  moveTo(from + QPoint(80, 30));
  xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
  m_program.waitForFinished(500);
  moveTo(QPoint(2, 2));

  const QImage moved = waitForShot(QStringLiteral("custblockactionbar-dragged"), [&](const QImage& s) {
    const QRect box = boxOf(s, isIconInk);
    return !box.isEmpty() && box.left() > shown.left() + 60;
  });
  const QRect now = boxOf(moved, isIconInk);
  EXPECT_NEAR(now.left() - shown.left(), 80, 3) << "the bar follows the drag (screenshots/custblockactionbar-dragged.png)";
  EXPECT_NEAR(now.top() - shown.top(), 30, 3);

  const QStringList after = report();
  double x1 = 0, y1 = 0;
  ASSERT_TRUE(barAt(after, x1, y1)) << after.join('\n').toStdString();
  // Right and down on the screen by 80 and 30 pixels: the world point went the same way.
  EXPECT_GT(x1 - x0, 0.0) << after.join('\n').toStdString();
  ASSERT_LT(y1 - y0, 0.0) << after.join('\n').toStdString();
  EXPECT_NEAR((x1 - x0) / (y0 - y1), 80.0 / 30.0, 0.3) << after.join('\n').toStdString();
  EXPECT_TRUE(after.contains(QStringLiteral("line 0.000,0.000 20.000,0.000"))) << after.join('\n').toStdString();
  EXPECT_TRUE(after.contains(QStringLiteral("selected activities 0"))) << "a drag selects nothing";

  // The place stays: a later look at the bars finds it where it was dropped.
  m_program.waitForFinished(500);
  double x2 = 0, y2 = 0;
  ASSERT_TRUE(barAt(report(), x2, y2));
  EXPECT_DOUBLE_EQ(x2, x1);
  EXPECT_DOUBLE_EQ(y2, y1);
}

TEST_F(CustBlockActionBarScreenTest, ARightClickOpensTheShortcutMenuWhoseRenameRunsItsCommand)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startEditing()) << "no action bar shown (screenshots/custblockactionbar.png)\n" << said().toStdString();
  const QImage plain = waitForShot(QStringLiteral("custblockactionbar-plain"), [](const QImage&) { return true; });
  moveTo(icon(0));
  xdotool({QStringLiteral("click"), QStringLiteral("3")});
  m_program.waitForFinished(500);
  // The menu opens at the cursor: the screen there changes.
  const QPoint at = icon(0);
  const QImage menu = waitForShot(QStringLiteral("custblockactionbar-menu"), [&](const QImage& s) {
    int changed = 0;
    for (int y = at.y() + 5; y < std::min(at.y() + 80, s.height()); ++y)
      for (int x = at.x() + 5; x < std::min(at.x() + 100, s.width()); ++x)
        changed += s.pixel(x, y) != plain.pixel(x, y) ? 1 : 0;
    return changed > 1000;
  });
  Q_UNUSED(menu);
  // "Delete", the "Activity Selection Set" submenu, then "Rename Activity".
  for (int i = 0; i < 3; ++i) {
    xdotool({QStringLiteral("key"), QStringLiteral("Down")});
    m_program.waitForFinished(150);
  }
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  const QString started = QStringLiteral("noru-test: command _CBRENAMEACTIVITY starts");
  for (int i = 0; i < 40 && !errors().contains(started); ++i)
    m_program.waitForFinished(250);
  // The command finds the menu's action as the one it works on.
  EXPECT_TRUE(errors().contains(started + QStringLiteral(", active activity yes")))
    << "the menu's rename runs its command (screenshots/custblockactionbar-menu.png)\n"
    << errors().toStdString();
}
TEST_F(CustBlockActionBarScreenTest, ATableActionsMenuOpensTheValueTable)
{
  if (!screenReady())
    return;
  // A table action without a table is not valid: its icon is the error one.
  ASSERT_TRUE(startEditing(QStringLiteral("NORUTESTACTIONTABLEBLOCK"), isErrorInk))
    << "no action bar shown (screenshots/custblockactionbar.png)\n" << errors().toStdString();
  EXPECT_LT(icons.width(), 22) << "one icon";
  moveTo(icon(0));
  xdotool({QStringLiteral("click"), QStringLiteral("3")});
  m_program.waitForFinished(800);
  waitForShot(QStringLiteral("custblockactionbar-tablemenu"), [](const QImage&) { return true; });
  // "Delete", then "Open Value Table...".
  for (int i = 0; i < 2; ++i) {
    xdotool({QStringLiteral("key"), QStringLiteral("Down")});
    m_program.waitForFinished(150);
  }
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  const QString started = QStringLiteral("noru-test: command _CBVALUETABLE starts");
  for (int i = 0; i < 40 && !errors().contains(started); ++i)
    m_program.waitForFinished(250);
  EXPECT_TRUE(errors().contains(started + QStringLiteral(", active activity yes")))
    << "the table's menu runs the value table (screenshots/custblockactionbar-tablemenu.png)\n"
    << errors().toStdString();
}
} // namespace
