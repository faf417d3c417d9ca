// The picture a user sees in the program's window, read back as pixels: the first entities drawn
// in a new drawing show at once where its view (VIEWCTR, VIEWSIZE) puts them, go with U and come
// back with REDO, on both OpenGL profiles and the painter device; the view variables are the view
// on screen after the open's framing, a middle-button drag, a wheel step, ZOOM and REGEN; and a
// MINSERT of 30,000 x 30,000 copies shows each copy's diagonals in its middle and copies over the
// whole view when zoomed out.
#include <QDir>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "storedviewdrawing.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
bool isPaper(QRgb p) { return (p & 0xffffff) == 0; }
// The drawing's ink: white (colour 7) on the black model space.
bool isInk(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; }

// The numbers of a printed value: "(210.0 148.5 0.0)" or "297.0".
std::vector<double> numbersOf(const QString& text)
{
  std::vector<double> numbers;
  const QRegularExpression number(QStringLiteral("-?[0-9]+(\\.[0-9]*)?([eE][-+]?[0-9]+)?"));
  for (auto it = number.globalMatch(text); it.hasNext();)
    numbers.push_back(it.next().captured(0).toDouble());
  return numbers;
}

// The model view's place on the screen and what it shows: its centre and height in the drawing.
struct ShownView
{
  QRect area;
  double cx = 0, cy = 0, size = 0;
  double scale() const { return size > 0 ? area.height() / size : 0; }
  QPointF at(double x, double y) const
  {
    const QPointF middle(area.left() + area.width() / 2.0, area.top() + area.height() / 2.0);
    return QPointF(middle.x() + (x - cx) * scale(), middle.y() - (y - cy) * scale());
  }
};

bool inkNear(const QImage& shot, const QPointF& p, int reach = 2)
{
  for (int dx = -reach; dx <= reach; ++dx)
    for (int dy = -reach; dy <= reach; ++dy) {
      const QPoint q(int(std::lround(p.x())) + dx, int(std::lround(p.y())) + dy);
      if (shot.rect().contains(q) && isInk(shot.pixel(q)))
        return true;
    }
  return false;
}

class FirstPictureScreenTest : public ScreenRunTest
{
protected:
  // VIEWCTR and VIEWSIZE as the command line's LISP gives them, kept by a typed expression in the
  // user's registry (settings written at once): empty when they did not come within 10 s.
  std::vector<double> typedView()
  {
    if (!m_defined) {
      // Defined once a run: what is typed each time stays short.
      typeLine(QStringLiteral("(defun kv (k / c) (setq c (getvar \"VIEWCTR\")) (vl-registry-write "
                              "\"Software/NoruTest\" k (strcat (rtos (car c) 2 8) \" \" (rtos (cadr c) 2 8) "
                              "\" \" (rtos (getvar \"VIEWSIZE\") 2 8))))"));
      m_defined = true;
    }
    const QString key = QStringLiteral("v%1").arg(++m_values);
    typeLine(QStringLiteral("(kv \"%1\")").arg(key));
    const QString row = QStringLiteral("software\\norutest\\") + key + QLatin1Char('=');
    for (int waited = 0; waited < 10000; waited += 250) {
      QDirIterator confs(file(QStringLiteral("config")), {QStringLiteral("*.conf")}, QDir::Files,
                         QDirIterator::Subdirectories);
      while (confs.hasNext()) {
        QFile conf(confs.next());
        if (!conf.open(QIODevice::ReadOnly))
          continue;
        for (const QString& line : QString::fromUtf8(conf.readAll()).split(QLatin1Char('\n')))
          if (line.startsWith(row, Qt::CaseInsensitive))
            return numbersOf(line.mid(row.size()));
      }
      m_program.waitForFinished(250);
    }
    waitForShot(QStringLiteral("value-missing"), [](const QImage&) { return true; });
    return {};
  }

  // The view the drawing keeps, on the screen's area of the model view.
  ShownView keptView(const QImage& shot)
  {
    ShownView view;
    view.area = drawingArea(shot, [](QRgb p) { return isPaper(p) || isInk(p); });
    const std::vector<double> numbers = typedView();
    if (numbers.size() == 3)
      view.cx = numbers[0], view.cy = numbers[1], view.size = numbers[2];
    return view;
  }

  // How many of the points, those within the view's area, have ink near them; the count of
  // those within in the second.
  static std::pair<int, int> inkedOf(const QImage& shot, const ShownView& view,
                                     const std::vector<QPointF>& world)
  {
    int inked = 0, within = 0;
    for (const QPointF& w : world) {
      const QPointF p = view.at(w.x(), w.y());
      if (!view.area.adjusted(3, 3, -3, -3).contains(p.toPoint()))
        continue;
      ++within;
      inked += inkNear(shot, p) ? 1 : 0;
    }
    return {inked, within};
  }

  // Points of the circle about (20, 20) with radius 10 and of the line at y = 30 from 0 to 100.
  static std::vector<QPointF> firstEntities(bool circle, bool line)
  {
    std::vector<QPointF> points;
    for (int k = 0; circle && k < 24; ++k)
      points.emplace_back(20 + 10 * std::cos(k * M_PI / 12), 20 + 10 * std::sin(k * M_PI / 12));
    // Clear of the circle, whose top touches the line.
    for (int k = 8; line && k <= 20; ++k)
      points.emplace_back(5 * k, 30);
    return points;
  }

  // Screenshots until the points within the view all have ink near them (or none do).
  QImage shotOf(const QString& name, const ShownView& view, const std::vector<QPointF>& points, bool drawn)
  {
    return waitForShot(name, [&](const QImage& s) {
      const auto [inked, within] = inkedOf(s, view, points);
      return within > 0 && (drawn ? inked == within : inked == 0);
    });
  }

  // Started on the device, the painter device chosen by the user in an earlier run (so that the
  // first drawing, new or given, is shown on it).
  bool startOn(const ScreenDevice& device, QStringList arguments, bool settle = true)
  {
    if (!*device.profile) {
      write(QStringLiteral("painter.scr"), "SETVAR\nDISPLAYOPTIONS\n8192\n");
      RunOptions batch;
      batch.timeoutMs = kBoundMs;
      const RunResult set =
        run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("painter.scr"))}, batch);
      if (set.exitCode != 0)
        return false;
    } else {
      arguments.prepend(QString::fromLatin1(device.profile));
      arguments.prepend(QStringLiteral("-glprofile"));
    }
    arguments.prepend(QStringLiteral("-nologo"));
    if (!startOnScreen(arguments))
      return false;
    if (settle)
      m_program.waitForFinished(1500);
    return true;
  }

  void stop()
  {
    m_program.kill();
    m_program.waitForFinished(5000);
    m_main.clear();
    m_defined = false;
  }

  int m_values = 0;
  bool m_defined = false;
};

// Points of the circle about (x, y) with radius r.
std::vector<QPointF> circlePoints(double x, double y, double r)
{
  std::vector<QPointF> points;
  for (int k = 0; k < 16; ++k)
    points.emplace_back(x + r * std::cos(k * M_PI / 8), y + r * std::sin(k * M_PI / 8));
  return points;
}
} // namespace

// A circle and a line as the first entities of Drawing1: on screen at once where the view the
// drawing keeps shows them, gone after U, back after REDO.
TEST_F(FirstPictureScreenTest, TheFirstEntitiesOfANewDrawingShowAtOnceOnEveryDevice)
{
  if (!screenReady())
    return;
  for (const ScreenDevice& device : kScreenDevices) {
    SCOPED_TRACE(device.name);
    const QString name = QString::fromLatin1(device.name);
    ASSERT_TRUE(startOn(device, {})) << errors().toStdString();
    const QImage empty = waitForShot(name + QStringLiteral("-first-empty"), [](const QImage& s) {
      return !drawingArea(s, [](QRgb p) { return isPaper(p) || isInk(p); }).isEmpty();
    });
    const ShownView view = keptView(empty);
    ASSERT_GT(view.area.height(), 100)
      << "no model view (screenshots/" << name.toStdString() << "-first-empty.png)";
    ASSERT_GT(view.size, 0.0);
    // What the view shows holds the circle's right half and the line, whatever the template.
    const auto [before, seen] = inkedOf(empty, view, firstEntities(true, true));
    ASSERT_GT(seen, 20) << "the view shows " << view.cx << "," << view.cy << " " << view.size;
    EXPECT_LT(before, 3);

    typeLine(QStringLiteral("_CIRCLE"));
    typeLine(QStringLiteral("20,20"));
    typeLine(QStringLiteral("10"));
    const QImage circle =
      shotOf(name + QStringLiteral("-first-circle"), view, firstEntities(true, false), true);
    const auto [circled, circleSeen] = inkedOf(circle, view, firstEntities(true, false));
    EXPECT_EQ(circled, circleSeen) << "the circle is not where the view puts it (screenshots/"
                                   << name.toStdString() << "-first-circle.png)\n"
                                   << errors().toStdString();

    typeLine(QStringLiteral("_LINE"));
    typeLine(QStringLiteral("0,30"));
    typeLine(QStringLiteral("100,30"));
    typeLine(QString());
    const QImage line = shotOf(name + QStringLiteral("-first-line"), view, firstEntities(true, true), true);
    const auto [lined, lineSeen] = inkedOf(line, view, firstEntities(true, true));
    EXPECT_EQ(lined, lineSeen) << "(screenshots/" << name.toStdString() << "-first-line.png)";

    typeLine(QStringLiteral("_U"));
    const QImage undone =
      shotOf(name + QStringLiteral("-first-undone"), view, firstEntities(false, true), false);
    EXPECT_EQ(inkedOf(undone, view, firstEntities(false, true)).first, 0)
      << "the undone line is still drawn (screenshots/" << name.toStdString() << "-first-undone.png)";
    const auto [kept, keptSeen] = inkedOf(undone, view, firstEntities(true, false));
    EXPECT_EQ(kept, keptSeen) << "the circle went with the line's undo";

    typeLine(QStringLiteral("_REDO"));
    const QImage redone =
      shotOf(name + QStringLiteral("-first-redone"), view, firstEntities(true, true), true);
    const auto [back, backSeen] = inkedOf(redone, view, firstEntities(true, true));
    EXPECT_EQ(back, backSeen) << "the line did not come back (screenshots/" << name.toStdString()
                              << "-first-redone.png)";

    // The view did not move: the variables still say what the screen shows.
    const ShownView after = keptView(redone);
    EXPECT_NEAR(after.cx, view.cx, 1e-6);
    EXPECT_NEAR(after.cy, view.cy, 1e-6);
    EXPECT_NEAR(after.size, view.size, 1e-6);
    stop();
  }
}

// The drawing opened is framed to all it holds, as the view it keeps (1000 high about 500,500)
// shows the whole of it as a speck: VIEWCTR and VIEWSIZE say the framing; a middle-button drag, a wheel step, REGEN and
// ZOOM E each leave them what the screen shows, read at once after the release; so does a drag
// of the PAN command.
TEST_F(FirstPictureScreenTest, TheViewVariablesAreTheViewOnScreen)
{
  if (!screenReady())
    return;
  const QString drawing = file(QStringLiteral("square.dxf"));
  ASSERT_TRUE(makeStoredViewDrawing(drawing));
  for (const ScreenDevice& device : kScreenDevices) {
    SCOPED_TRACE(device.name);
    const QString name = QString::fromLatin1(device.name);
    ASSERT_TRUE(startOn(device, {drawing})) << errors().toStdString();
    const auto circleShown = [](const ShownView& v) {
      return [v](const QImage& s) {
        const auto [inked, within] = inkedOf(s, v, circlePoints(10, 10, 5));
        return within == 16 && inked == within;
      };
    };
    // The framing: the square and its circle with a margin, in the middle.
    const QImage opened = waitForShot(name + QStringLiteral("-view-open"), [](const QImage& s) {
      return !boxOf(s, isInk, drawingArea(s, [](QRgb p) { return isPaper(p) || isInk(p); })).isEmpty();
    });
    const ShownView framed = keptView(opened);
    EXPECT_NEAR(framed.cx, 10.0, 1e-6);
    EXPECT_NEAR(framed.cy, 10.0, 1e-6);
    EXPECT_NEAR(framed.size, 22.0, 1e-6);
    EXPECT_TRUE(circleShown(framed)(opened)) << "(screenshots/" << name.toStdString() << "-view-open.png)";

    // A middle-button drag of 120 pixels to the right: the drawing goes with the pointer, and
    // the variables say so with nothing after the release.
    const QPoint from = framed.area.center();
    xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())});
    m_program.waitForFinished(300);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("2")});
    for (int step = 1; step <= 4; ++step) {
      m_program.waitForFinished(150);
      xdotool(
        {QStringLiteral("mousemove"), QString::number(from.x() + 30 * step), QString::number(from.y())});
    }
    m_program.waitForFinished(300);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("2")});
    ShownView panned = framed;
    panned.cx -= 120 / framed.scale();
    const QImage dragged = waitForShot(name + QStringLiteral("-view-panned"), circleShown(panned));
    EXPECT_TRUE(circleShown(panned)(dragged))
      << "the drag did not move the drawing with the pointer (screenshots/" << name.toStdString()
      << "-view-panned.png)";
    const ShownView kept = keptView(dragged);
    EXPECT_NEAR(kept.cx, panned.cx, 2.0 / framed.scale()) << "VIEWCTR after the drag";
    EXPECT_NEAR(kept.cy, 10.0, 2.0 / framed.scale());
    EXPECT_NEAR(kept.size, 22.0, 1e-6);

    // A wheel step towards the user zooms in about the pointer.
    xdotool({QStringLiteral("click"), QStringLiteral("4")});
    // Once the picture has changed, the variables say what it shows.
    waitForShot(name + QStringLiteral("-view-wheel"), [&](const QImage& s) { return !circleShown(kept)(s); });
    m_program.waitForFinished(500);
    const ShownView zoomed = keptView(xscreen::grab(QString(), QString()));
    const QImage wheeled = waitForShot(name + QStringLiteral("-view-wheel"), circleShown(zoomed));
    EXPECT_LT(zoomed.size, 21.0) << "VIEWSIZE after a wheel step";
    EXPECT_TRUE(circleShown(zoomed)(wheeled)) << "the screen is not the view the variables say (screenshots/"
                                              << name.toStdString() << "-view-wheel.png)";

    typeLine(QStringLiteral("_REGEN"));
    const ShownView regenerated = keptView(wheeled);
    EXPECT_NEAR(regenerated.cx, zoomed.cx, 1e-6);
    EXPECT_NEAR(regenerated.cy, zoomed.cy, 1e-6);
    EXPECT_NEAR(regenerated.size, zoomed.size, 1e-6);

    typeLine(QStringLiteral("_ZOOM"));
    typeLine(QStringLiteral("_E"));
    const QImage whole = waitForShot(name + QStringLiteral("-view-extents"), circleShown(framed));
    const ShownView extents = keptView(whole);
    EXPECT_NEAR(extents.cx, 10.0, 1e-6);
    EXPECT_NEAR(extents.cy, 10.0, 1e-6);
    EXPECT_NEAR(extents.size, 22.0, 1e-6);
    EXPECT_TRUE(circleShown(extents)(whole)) << "(screenshots/" << name.toStdString() << "-view-extents.png)";

    // The PAN command: a left drag of 90 pixels up moves the drawing with it; VIEWCTR says so at
    // the release, and Enter ends the command.
    typeLine(QStringLiteral("_PAN"));
    xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())});
    m_program.waitForFinished(300);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 3; ++step) {
      m_program.waitForFinished(150);
      xdotool(
        {QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y() - 30 * step)});
    }
    m_program.waitForFinished(300);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    ShownView raised = extents;
    raised.cy -= 90 / extents.scale();
    const QImage dragUp = waitForShot(name + QStringLiteral("-view-pancommand"), circleShown(raised));
    EXPECT_TRUE(circleShown(raised)(dragUp))
      << "the PAN command's drag did not move the drawing (screenshots/" << name.toStdString()
      << "-view-pancommand.png)";
    typeLine(QString());
    const ShownView afterPan = keptView(dragUp);
    EXPECT_NEAR(afterPan.cx, 10.0, 2.0 / extents.scale());
    EXPECT_NEAR(afterPan.cy, raised.cy, 2.0 / extents.scale()) << "VIEWCTR after the PAN command's drag";
    EXPECT_NEAR(afterPan.size, 22.0, 1e-6);
    stop();
  }
}
// The two diagonals of a 10 x 10 square in a MINSERT of 30,000 x 30,000 copies 10 apart, kept in
// a view 100 high on the grid's middle.
const char* const kDiagonalGrid = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
b = doc.blocks.new('DIAG')
b.add_line((0, 0), (10, 10))
b.add_line((0, 10), (10, 0))
msp = doc.modelspace()
msp.add_blockref('DIAG', (0, 0)).grid(size=(30000, 30000), spacing=(10, 10))
v = doc.viewports.get('*Active')[0]
v.dxf.center = (150005, 150005)
v.dxf.height = 100
v.dxf.aspect_ratio = 1.3
doc.saveas(sys.argv[1])
print('made')
)";

// Each copy in view drawn as itself: ink where its diagonals cross and on them, none in the
// middle of its edges. The count of copies looked at, and of those that were not so.
std::pair<int, int> diagonalsOf(const QImage& shot, const ShownView& view)
{
  int looked = 0, wrong = 0;
  const double half = view.size * view.area.width() / view.area.height() / 2.0;
  for (double x = std::floor((view.cx - half) / 10) * 10; x < view.cx + half; x += 10)
    for (double y = std::floor((view.cy - view.size / 2) / 10) * 10; y < view.cy + view.size / 2; y += 10) {
      const QPointF corner = view.at(x, y), far = view.at(x + 10, y + 10);
      if (!view.area.adjusted(4, 4, -4, -4).contains(corner.toPoint()) ||
          !view.area.adjusted(4, 4, -4, -4).contains(far.toPoint()))
        continue;
      ++looked;
      const bool crossed = inkNear(shot, view.at(x + 5, y + 5), 1) &&
                           inkNear(shot, view.at(x + 2.5, y + 2.5), 1) &&
                           inkNear(shot, view.at(x + 7.5, y + 2.5), 1);
      const bool clear =
        !inkNear(shot, view.at(x + 5, y + 0.5), 0) && !inkNear(shot, view.at(x + 0.5, y + 5), 0);
      wrong += crossed && clear ? 0 : 1;
    }
  return {looked, wrong};
}

// The share of the view's patches of 16 pixels square with ink on at least a third of them.
double coveredShare(const QImage& shot, const QRect& area)
{
  int patches = 0, covered = 0;
  for (int x = area.left() + 2; x + 16 < area.right() - 2; x += 16)
    for (int y = area.top() + 2; y + 16 < area.bottom() - 2; y += 16) {
      int ink = 0;
      for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
          ink += isInk(shot.pixel(x + i, y + j)) ? 1 : 0;
      ++patches;
      covered += ink * 3 >= 256 ? 1 : 0;
    }
  return patches ? double(covered) / patches : 0.0;
}

// The grid opened in the view it keeps, on its middle: every copy's diagonals there within two
// seconds of the window showing, and VIEWCTR and VIEWSIZE that view; zoomed out ten times, still
// each copy's; a hundred times, copies (smaller than a pixel now) over all the view.
TEST_F(FirstPictureScreenTest, EveryCopyOfAGridOfNineHundredMillionShowsAsItselfAtEveryZoom)
{
  if (!screenReady())
    return;
  makeDrawing(kDiagonalGrid, QStringLiteral("grid.dxf"));
  for (const ScreenDevice& device : kScreenDevices) {
    SCOPED_TRACE(device.name);
    const QString name = QString::fromLatin1(device.name);
    ASSERT_TRUE(startOn(device, {file(QStringLiteral("grid.dxf"))}, false)) << errors().toStdString();
    QElapsedTimer clock;
    clock.start();
    // The kept view, 100 high and 130 wide about the middle, both in sight on the window's shape.
    const auto keptMiddle = [](const QImage& s) {
      ShownView v;
      v.area = drawingArea(s, [](QRgb p) { return isPaper(p) || isInk(p); });
      v.cx = v.cy = 150005;
      v.size = v.area.isEmpty() ? 0 : std::max(100.0, 130.0 * v.area.height() / v.area.width());
      return v;
    };
    const QImage near = waitForShot(name + QStringLiteral("-grid-middle"), [&](const QImage& s) {
      const ShownView v = keptMiddle(s);
      if (v.area.height() < 100)
        return false;
      const auto [looked, wrong] = diagonalsOf(s, v);
      return looked > 50 && wrong == 0;
    });
    const qint64 shown = clock.elapsed();
    const ShownView expected = keptMiddle(near);
    const auto [looked, wrong] = diagonalsOf(near, expected);
    EXPECT_GT(looked, 50);
    EXPECT_EQ(wrong, 0) << "copies not drawn as their diagonals in the kept view (screenshots/"
                        << name.toStdString() << "-grid-middle.png)";
    EXPECT_LT(shown, 2000) << "ms from the window showing to the grid's middle";
    const ShownView middle = keptView(near);
    EXPECT_NEAR(middle.cx, expected.cx, 1e-6) << "VIEWCTR is not the view shown";
    EXPECT_NEAR(middle.cy, expected.cy, 1e-6);
    EXPECT_NEAR(middle.size, expected.size, 1.0) << "VIEWSIZE is not the view shown";

    typeLine(QStringLiteral("_ZOOM"));
    typeLine(QStringLiteral("0.1x"));
    const ShownView wider = keptView(xscreen::grab(QString(), QString()));
    EXPECT_NEAR(wider.size, middle.size * 10, 1e-6);
    const QImage far = waitForShot(name + QStringLiteral("-grid-wider"), [&](const QImage& s) {
      const auto [l, w] = diagonalsOf(s, wider);
      return l > 5000 && w == 0;
    });
    const auto [farLooked, farWrong] = diagonalsOf(far, wider);
    EXPECT_GT(farLooked, 5000);
    EXPECT_EQ(farWrong, 0) << "(screenshots/" << name.toStdString() << "-grid-wider.png)";

    typeLine(QStringLiteral("_ZOOM"));
    typeLine(QStringLiteral("0.1x"));
    const QImage widest = waitForShot(name + QStringLiteral("-grid-widest"),
                                      [&](const QImage& s) { return coveredShare(s, wider.area) > 0.999; });
    EXPECT_GT(coveredShare(widest, wider.area), 0.999)
      << "part of the view left empty while copies lie there (screenshots/" << name.toStdString()
      << "-grid-widest.png)";
    EXPECT_FALSE(errors().contains(QStringLiteral("not shown"))) << errors().toStdString();
    EXPECT_EQ(m_program.state(), QProcess::Running) << errors().toStdString();
    stop();
  }
}
} // namespace noru::test
