// Values typed into the Properties palette by a user on an X server: a circle double-clicked
// shows its rows, a click on a row's value opens its editor, and what is typed there with real
// keys is the saved circle's, as ezdxf reads it; a value past the row's bound is refused and the
// one before stays.
#include <QImage>
#include <QPoint>

#include <gtest/gtest.h>

#include <vector>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
const char* const kCircle = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.modelspace().add_circle((0, 0), 5, dxfattribs={'color': 2})
doc.saveas(sys.argv[1])
print('made')
)";

// One row per circle: "thickness transparency radius".
const char* const kSaved = R"(
import sys, ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace().query('CIRCLE'):
    print('%.4f %.2f %.4f' % (e.dxf.thickness, e.transparency, e.dxf.radius))
)";

bool isYellow(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80; }
bool isBlack(QRgb p) { return qRed(p) < 30 && qGreen(p) < 30 && qBlue(p) < 30; }
bool isWhite(QRgb p) { return qRed(p) > 250 && qGreen(p) > 250 && qBlue(p) > 250; }
// The rows' text, dark on the list's white.
bool isText(QRgb p) { return qRed(p) < 110 && qGreen(p) < 110 && qBlue(p) < 110; }

// A circle's rows, counted from the last one up (what lies above the list may vary): Area is
// the last, Thickness the last of General.
enum FromTheEnd
{
  kArea = 1,
  kRadius = 4,
  kThickness = 9,
  kTransparency = 11
};

class PaletteTypingScreenTest : public ScreenRunTest
{
protected:
  // The palette's list: the white right of the drawing view (whose cross-hair is white too).
  static QRect listOf(const QImage& shot)
  {
    const QRect view = drawingArea(shot, isBlack);
    if (view.isEmpty())
      return QRect();
    const int left = view.right() + 10;
    return boxOf(shot, isWhite, QRect(left, 0, shot.width() - left, shot.height() * 3 / 4));
  }
  // The middle of each row of text in the names' column of the list, top to bottom.
  static std::vector<int> rowsOf(const QImage& shot, const QRect& list)
  {
    std::vector<int> rows;
    int first = -1;
    const int right = list.left() + list.width() * 2 / 5;
    for (int y = list.top(); y <= list.bottom() + 1; ++y) {
      bool text = false;
      for (int x = list.left(); x < right && y <= list.bottom() && !text; ++x)
        text = isText(shot.pixel(x, y));
      if (text && first < 0)
        first = y;
      if (!text && first >= 0) {
        rows.push_back((first + y - 1) / 2);
        first = -1;
      }
    }
    return rows;
  }
  // Clicks the value of the row, selects what its editor holds and types the text, then Return.
  void typeIntoRow(const QPoint& value, const QString& text)
  {
    xdotool({QStringLiteral("mousemove"), QString::number(value.x()), QString::number(value.y())});
    m_program.waitForFinished(200);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(500);
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    m_program.waitForFinished(600);
  }
};

TEST_F(PaletteTypingScreenTest, ValuesTypedInACirclesRowsAreSavedAndOnePastItsBoundIsRefused)
{
  if (!screenReady())
    return;
  makeDrawing(kCircle, QStringLiteral("circle.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("circle.dxf")}))
    << errors().toStdString();
  const QImage opened = waitForShot(QStringLiteral("palettetyping-open"),
                                    [](const QImage& s) { return boxOf(s, isYellow).width() > 40; });
  const QRect circle = boxOf(opened, isYellow);
  ASSERT_GT(circle.width(), 40) << errors().toStdString();
  // A double-click on the circle opens the palette on it (the shipped double-click action).
  const QPoint edge(circle.right(), circle.center().y());
  xdotool({QStringLiteral("mousemove"), QString::number(edge.x()), QString::number(edge.y())});
  m_program.waitForFinished(300);
  xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
           QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
  m_program.waitForFinished(500);
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  QRect list;
  std::vector<int> rows;
  waitForShot(QStringLiteral("palettetyping-rows"), [&](const QImage& s) {
    list = listOf(s);
    rows = list.width() > 100 ? rowsOf(s, list) : std::vector<int>();
    return rows.size() >= 17;
  });
  ASSERT_GE(rows.size(), 17u) << "the circle's rows in the palette (screenshots/palettetyping-rows.png)\n"
                              << errors().toStdString();
  const int valueX = list.left() + list.width() * 3 / 5;
  const auto value = [&](FromTheEnd row) { return QPoint(valueX, rows[rows.size() - row]); };

  typeIntoRow(value(kThickness), QStringLiteral("2.5"));
  typeIntoRow(value(kTransparency), QStringLiteral("40"));
  typeIntoRow(value(kRadius), QStringLiteral("7"));
  // Past the most there is: refused, 40 stays.
  typeIntoRow(value(kTransparency), QStringLiteral("95"));
  xscreen::grab(m_shots, QStringLiteral("palettetyping-typed"));
  ASSERT_TRUE(focusCommandLine());
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  m_program.waitForFinished(500);
  saveAs(QStringLiteral("saved.dxf"));
  m_program.waitForFinished(1000);
  ASSERT_TRUE(focusCommandLine());
  quitWithoutSaving(QStringLiteral("palettetyping-quit"));
  EXPECT_EQ(runEzdxf(kSaved, {file(QStringLiteral("saved.dxf"))}),
            QStringList{QStringLiteral("2.5000 0.40 7.0000")})
    << runEzdxf(kSaved, {file(QStringLiteral("saved.dxf"))}).join('\n').toStdString()
    << "\nscreenshots/palettetyping-typed.png\n"
    << errors().toStdString();
}
} // namespace
} // namespace noru::test
