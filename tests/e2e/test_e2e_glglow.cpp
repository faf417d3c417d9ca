// The glow of the selected entities in the OpenGL drawing window, through the program on an X
// server: a clicked line keeps its dashed highlight and, on the core profile with SELECTIONEFFECT
// 1, gets a halo in the selection colour beside it, made in the filter buffers and laid under
// the trackers; SELECTIONEFFECT 0 and the compatibility profile show none.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
// One red vertical line.
const char* const kMakeDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_line((0, 0), (0, 100), dxfattribs={'color': 1})
msp.add_line((-60, 0), (-60, 0.001), dxfattribs={'color': 1})
msp.add_line((60, 100), (60, 100.001), dxfattribs={'color': 1})
doc.saveas(sys.argv[1])
print('made')
)";

bool isRed(QRgb p) { return qRed(p) > 150 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }
// The selection colour's tint (a light blue) over the dark background.
bool isGlow(QRgb p) { return qBlue(p) >= 25 && qBlue(p) - qRed(p) >= 12 && qGreen(p) - qRed(p) >= 4; }

int countIn(const QImage& shot, const QRect& box, bool (*wanted)(QRgb))
{
  int n = 0;
  const QRect r = box.intersected(shot.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      n += wanted(shot.pixel(x, y)) ? 1 : 0;
  return n;
}

class GLGlowScreenTest : public ScreenRunTest
{
protected:
  void SetUp() override
  {
    if (screenReady())
      makeDrawing(kMakeDrawing, QStringLiteral("line.dxf"));
  }
  // Starts on the drawing and waits for the line; its box on the screen.
  QRect open(const QString& profile)
  {
    m_main.clear();
    m_err.clear();
    if (!startOnScreen(
          {QStringLiteral("-nologo"), QStringLiteral("-glprofile"), profile, QStringLiteral("line.dxf")}))
      return QRect();
    // Within the drawing view only: the toolbars hold red icons too.
    const auto ofView = [](QRgb p) { return (p & 0xffffff) == 0 || isRed(p); };
    const QImage shot =
      waitForShot(QStringLiteral("glglow-open-%1").arg(profile), [&](const QImage& s) {
        const QRect view = drawingArea(s, ofView);
        return !view.isEmpty() && boxOf(s, isRed, view).height() > 100;
      });
    const QRect view = drawingArea(shot, ofView);
    QRect line = view.isEmpty() ? QRect() : boxOf(shot, isRed, view);
    // The tallest red column is the line; the dots at its sides only fix the zoom.
    return line.height() > 100 ? longest(shot, line) : QRect();
  }
  static QRect longest(const QImage& shot, const QRect& all)
  {
    int best = -1, bestCount = 0;
    for (int x = all.left(); x <= all.right(); ++x) {
      const int n = countIn(shot, QRect(x, all.top(), 1, all.height()), isRed);
      if (n > bestCount) {
        bestCount = n;
        best = x;
      }
    }
    return QRect(best, all.top(), 1, all.height());
  }
  // Clicks the line, moves away and waits for the tracker pass that draws it highlighted; the
  // screenshot then.
  QImage selectLine(const QRect& line, const QString& name)
  {
    const QPoint at(line.left(), line.center().y());
    xscreen::xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    xscreen::xdotool({QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(300);
    xscreen::xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    for (int waited = 0; waited < 10000 && !errors().contains(QStringLiteral("1 highlighted, "));
         waited += 250)
      m_program.waitForFinished(250);
    m_program.waitForFinished(700);
    return xscreen::grab(m_shots, name);
  }
  // Glow-coloured pixels in the bands of a few pixels on both sides of the line.
  static int glowBeside(const QImage& shot, const QRect& line)
  {
    const QRect middle(line.left(), line.top() + 10, 1, line.height() - 20);
    return countIn(shot, middle.adjusted(-5, 0, -2, 0), isGlow) +
           countIn(shot, middle.adjusted(2, 0, 5, 0), isGlow);
  }
  // For a failure: the trace's lines of the glow and the pixels across the line.
  QString glowLines()
  {
    QString out;
    for (const QString& l : errors().split(QLatin1Char('\n')))
      if (l.contains(QStringLiteral("glow")) && out.size() < 2000)
        out += l + QLatin1Char('\n');
    return out;
  }
  static QString pixelsAcross(const QImage& shot, const QRect& line)
  {
    QString out;
    const int y = line.center().y();
    for (int x = line.left() - 6; x <= line.left() + 6; ++x)
      out += QStringLiteral("%1 ").arg(shot.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    return out + QLatin1Char('\n');
  }
  int glowTraces() { return static_cast<int>(errors().count(QStringLiteral("noru: GL glow blit "))); }
};
} // namespace

TEST_F(GLGlowScreenTest, ASelectedLineGlowsOnlyWithTheSelectionEffectOnTheCoreProfile)
{
  struct Case
  {
    const char* profile;
    const char* variable; // set before the click; null keeps the defaults
    const char* value;
    bool glow;
  };
  const Case cases[] = {{"core", nullptr, nullptr, true},
                        {"core", "SELECTIONEFFECT", "1", true},
                        {"core", "SELECTIONEFFECT", "0", false},
                        // No tracker pictures in this debugging mode.
                        {"core", "DEBUGMODE", "16384", false},
                        {"comp", nullptr, nullptr, false}};
  for (const Case& c : cases) {
    const QString name = QStringLiteral("glglow-%1-%2%3")
                           .arg(c.profile, c.variable ? c.variable : "default", c.value ? c.value : "");
    SCOPED_TRACE(name.toStdString());
    const QRect line = open(QString::fromLatin1(c.profile));
    ASSERT_FALSE(line.isEmpty()) << "the line did not show\n" << errors().toStdString();
    const QImage before = xscreen::grab(m_shots, name + QStringLiteral("-before"));
    EXPECT_EQ(glowBeside(before, line), 0) << "a glow before anything is selected";
    if (c.variable) {
      typeLine(QString::fromLatin1(c.variable));
      typeLine(QString::fromLatin1(c.value));
    }
    const QImage shot = selectLine(line, name);
    ASSERT_TRUE(errors().contains(QStringLiteral("1 highlighted, "))) << errors().toStdString();
    // The highlight stays dashed over the glow: fewer red pixels than the whole line.
    const int red = countIn(shot, line.adjusted(-1, 0, 1, 0), isRed);
    EXPECT_LT(red, line.height() * 9 / 10)
      << "the line is not dashed (screenshots/" << name.toStdString() << ".png)";
    EXPECT_GT(red, line.height() / 5) << "the line went away";
    const int glow = glowBeside(shot, line);
    if (c.glow) {
      EXPECT_GT(glow, line.height()) << "no glow beside the line (screenshots/" << name.toStdString()
                                     << ".png)\n"
                                     << glowLines().toStdString() << pixelsAcross(shot, line).toStdString();
      EXPECT_GT(glowTraces(), 0) << errors().toStdString();
      EXPECT_TRUE(errors().contains(QStringLiteral("widen, blur across, blur along into filter buffer 3")))
        << errors().toStdString();
    } else {
      EXPECT_EQ(glow, 0) << "a glow (screenshots/" << name.toStdString() << ".png)";
      EXPECT_EQ(glowTraces(), 0) << errors().toStdString();
    }
    // Escape ends the selection and its glow.
    xscreen::xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    const QImage after = waitForShot(name + QStringLiteral("-escaped"), [&](const QImage& s) {
      return glowBeside(s, line) == 0 && countIn(s, line, isRed) > line.height() * 9 / 10;
    });
    EXPECT_EQ(glowBeside(after, line), 0) << "the glow stayed after Escape";
    m_program.kill();
    m_program.waitForFinished(5000);
  }
}
} // namespace noru::test
