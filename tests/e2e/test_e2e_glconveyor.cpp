// The overlay of the OpenGL drawing window through the program on an X server: the entities a
// user selects by clicking them are drawn dashed by the renderer of a tracker draw context, each
// through the renderer's geometry conveyor (a circle from the shared unit circles, a polyline on
// the polyline path, a text in strokes), which NORU_RENDER_TRACE names pass by pass.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

#include "support/paths.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
// A red circle, a green polyline and a magenta text side by side: none of them in the blue of the
// grips the selection shows.
const char* const kMakeDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_circle((20, 20), 15, dxfattribs={'color': 1})
msp.add_lwpolyline([(45, 5), (60, 35), (75, 5), (90, 35)], dxfattribs={'color': 3})
msp.add_text('NORU', dxfattribs={'color': 6, 'height': 12, 'insert': (100, 14)})
msp.add_line((0, -10), (150, -10), dxfattribs={'color': 7})
doc.saveas(sys.argv[1])
print('made')
)";

bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }
bool isGreen(QRgb p) { return qGreen(p) > 150 && qGreen(p) - qRed(p) > 80 && qGreen(p) - qBlue(p) > 80; }
bool isMagenta(QRgb p)
{
  return qRed(p) > 200 && qBlue(p) > 200 && qRed(p) - qGreen(p) > 80 && qBlue(p) - qGreen(p) > 80;
}

struct Pixels
{
  QRect box;
  int count = 0;
  QPoint first;
};

Pixels pixelsOf(const QImage& shot, const std::function<bool(QRgb)>& wanted)
{
  Pixels found;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (wanted(shot.pixel(x, y))) {
        if (found.count == 0)
          found.first = QPoint(x, y);
        found.box |= QRect(x, y, 1, 1);
        ++found.count;
      }
  return found;
}

class GLConveyorScreenTest : public ScreenRunTest
{
protected:
  void SetUp() override
  {
    if (screenReady())
      makeDrawing(kMakeDrawing, QStringLiteral("shapes.dxf"));
  }
  // Starts the program on the drawing and waits until all three shapes show.
  bool open(const QString& profile)
  {
    if (!startOnScreen(
          {QStringLiteral("-nologo"), QStringLiteral("-glprofile"), profile, QStringLiteral("shapes.dxf")}))
      return false;
    for (int waited = 0; waited <= 15000; waited += 250) {
      const QImage shot = xscreen::grab(m_shots, QStringLiteral("glconveyor-open"));
      m_red = pixelsOf(shot, isRed);
      m_green = pixelsOf(shot, isGreen);
      m_magenta = pixelsOf(shot, isMagenta);
      if (m_red.count > 50 && m_green.count > 50 && m_magenta.count > 20)
        return true;
      m_program.waitForFinished(250);
    }
    return false;
  }
  void click(const QPoint& at)
  {
    ASSERT_TRUE(
      xscreen::xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}));
    ASSERT_TRUE(xscreen::xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    m_program.waitForFinished(400);
  }
  // The last tracker pass of the trace that drew the given number of highlighted entities.
  QString lastPassWith(int highlighted)
  {
    const QRegularExpression pass(
      QStringLiteral("noru: GL tracker pass \\d+: %1 highlighted[^\\n]*").arg(highlighted));
    QString last;
    for (auto it = pass.globalMatch(errors()); it.hasNext();)
      last = it.next().captured(0);
    return last;
  }
  static int number(const QString& line, const QString& what)
  {
    const QRegularExpression re(QStringLiteral("(\\d+) %1").arg(what));
    const QRegularExpressionMatch m = re.match(line);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }

  Pixels m_red, m_green, m_magenta;
};
} // namespace

// Selected one after the other (each click adds to the selection), the three shapes are drawn by
// the tracker pass and show dashed: fewer lit pixels than whole, still in place.
TEST_F(GLConveyorScreenTest, SelectedCirclePolylineAndTextAreDrawnThroughTheConveyorDashed)
{
  struct Case
  {
    const char* profile;
    bool circlesCached; // the compatibility profile dashes the shared circles itself
  };
  for (const Case& c : {Case{"comp", true}, Case{"core", false}}) {
    SCOPED_TRACE(c.profile);
    m_main.clear();
    m_err.clear();
    ASSERT_TRUE(open(QString::fromLatin1(c.profile)))
      << "the shapes did not show (screenshots/glconveyor-open.png)\n"
      << errors().toStdString();
    const Pixels red = m_red, green = m_green, magenta = m_magenta;
    // Each click waits for its entity to join the selection.
    const QPoint at[3] = {red.first, green.first, magenta.first};
    QString pass;
    for (int k = 0; k < 3; ++k) {
      click(at[k]);
      xscreen::xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
      pass.clear();
      for (int waited = 0; waited < 10000 && pass.isEmpty(); waited += 250) {
        m_program.waitForFinished(250);
        pass = lastPassWith(k + 1);
      }
    }
    ASSERT_FALSE(pass.isEmpty()) << "no tracker pass drew three highlighted entities\n"
                                 << errors().toStdString();
    EXPECT_GT(number(pass, QStringLiteral("polylines")), 0) << pass.toStdString();
    EXPECT_GT(number(pass, QStringLiteral("texts")), 0) << pass.toStdString();
    if (c.circlesCached)
      EXPECT_GT(number(pass, QStringLiteral("cached circles")), 0) << pass.toStdString();
    EXPECT_TRUE(errors().contains(QStringLiteral("3 highlighted"))) << m_err.toStdString();

    const QImage shot = xscreen::grab(m_shots, QStringLiteral("glconveyor-selected-%1").arg(c.profile));
    const Pixels litRed = pixelsOf(shot, isRed), litGreen = pixelsOf(shot, isGreen),
                 litMagenta = pixelsOf(shot, isMagenta);
    const struct
    {
      const char* what;
      Pixels whole, lit;
    } shapes[] = {{"circle", red, litRed}, {"polyline", green, litGreen}, {"text", magenta, litMagenta}};
    for (const auto& s : shapes) {
      EXPECT_GT(s.lit.count, s.whole.count / 5)
        << s.what << " went away (screenshots/glconveyor-selected-" << c.profile << ".png)";
      EXPECT_LT(s.lit.count, s.whole.count * 9 / 10) << s.what << " is not dashed";
      EXPECT_TRUE(s.whole.box.adjusted(-3, -3, 3, 3).contains(s.lit.box)) << s.what << " moved";
    }
    m_program.kill();
    m_program.waitForFinished(5000);
  }
}
} // namespace noru::test

namespace noru::test
{
namespace
{
bool isWhite(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; }
} // namespace

// CIRCLE's rubber band: while the radius is asked, a circle through the cursor is drawn by the
// tracker pass from the shared unit circles; a typed distance ends the command with the circle.
TEST_F(GLConveyorScreenTest, TheRubberBandOfCircleIsDrawnFromTheSharedCircles)
{
  ASSERT_TRUE(open(QStringLiteral("core"))) << "the shapes did not show (screenshots/glconveyor-open.png)\n"
                                            << errors().toStdString();
  // The red circle's centre on the screen, and 60 pixels to its right.
  const QPoint centre = m_red.box.center();
  const auto type = [&](const QString& text) {
    ASSERT_TRUE(
      xscreen::xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text}));
    ASSERT_TRUE(xscreen::xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    m_program.waitForFinished(400);
  };
  type(QStringLiteral("_CIRCLE"));
  type(QStringLiteral("20,20"));
  ASSERT_TRUE(xscreen::xdotool(
    {QStringLiteral("mousemove"), QString::number(centre.x() + 60), QString::number(centre.y())}));
  QString pass;
  QImage shot;
  const QRegularExpression drawn(
    QStringLiteral("noru: GL tracker pass \\d+: 0 highlighted, [1-9]\\d* tracker drawables, [1-9][^\\n]*"));
  for (int waited = 0; waited < 10000 && pass.isEmpty(); waited += 250) {
    m_program.waitForFinished(250);
    ASSERT_TRUE(xscreen::xdotool({QStringLiteral("mousemove"), QString::number(centre.x() + 60),
                                  QString::number(centre.y() + (waited / 250) % 2)}));
    const QRegularExpressionMatch m = drawn.match(errors());
    if (m.hasMatch())
      pass = m.captured(0);
  }
  ASSERT_FALSE(pass.isEmpty()) << "no tracker pass drew a rubber band from the shared circles\n"
                               << errors().toStdString();
  EXPECT_GT(number(pass, QStringLiteral("cached circles")), 0) << pass.toStdString();
  // White ink on the ring 60 pixels about the centre, above and below it.
  bool above = false, below = false;
  for (int waited = 0; waited < 5000 && !(above && below); waited += 250) {
    shot = xscreen::grab(m_shots, QStringLiteral("glconveyor-rubberband"));
    above = below = false;
    for (int dx = -3; dx <= 3; ++dx)
      for (int dy = -3; dy <= 3; ++dy) {
        above = above || isWhite(shot.pixel(centre.x() + dx, centre.y() - 60 + dy));
        below = below || isWhite(shot.pixel(centre.x() + dx, centre.y() + 60 + dy));
      }
    m_program.waitForFinished(250);
  }
  EXPECT_TRUE(above && below) << "no rubber band circle (screenshots/glconveyor-rubberband.png)";

  // A typed distance makes the circle: the drawing has five entities then.
  type(QStringLiteral("15"));
  bool made = false;
  for (int waited = 0; waited < 10000 && !made; waited += 250) {
    m_program.waitForFinished(250);
    made = errors().contains(QStringLiteral(", 5 entities,"));
  }
  EXPECT_TRUE(made) << errors().toStdString();
}
} // namespace noru::test
