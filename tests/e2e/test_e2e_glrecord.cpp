// The drawing window's model space recorded once into the profile's cache and replayed frame by
// frame, through the program on an X server: the trace names each pass's way (recorded, replayed,
// drawn) and the recording it used; a zoom replays the same recording, a typed LINE changes the
// drawing and so records anew, and the screen keeps showing the drawing's colours, the
// linetyped line (drawn beside the recording) among them.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "support/paths.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
// A red line, a green filled square, a blue circle and a yellow DASHED line.
const char* const kMakeDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018', setup=True)
msp = doc.modelspace()
msp.add_line((0, 0), (100, 50), dxfattribs={'color': 1})
msp.add_solid([(70, 5), (90, 5), (70, 20), (90, 20)], dxfattribs={'color': 3})
msp.add_circle((20, 35), 8, dxfattribs={'color': 5})
msp.add_line((0, 60), (100, 60), dxfattribs={'color': 2, 'linetype': 'DASHED', 'ltscale': 6.0})
doc.saveas(sys.argv[1])
print('made')
)";

bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }
bool isGreen(QRgb p) { return qGreen(p) > 200 && qGreen(p) - qRed(p) > 80 && qGreen(p) - qBlue(p) > 80; }
bool isBlue(QRgb p) { return qBlue(p) > 200 && qBlue(p) - qRed(p) > 80 && qBlue(p) - qGreen(p) > 80; }
bool isYellow(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 100; }
bool isWhite(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; }

struct Colours
{
  int red = 0, green = 0, blue = 0, yellow = 0, white = 0;
  QRect redBox;
};

Colours coloursOf(const QImage& shot)
{
  Colours c;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb p = shot.pixel(x, y);
      if (isRed(p)) {
        ++c.red;
        c.redBox |= QRect(x, y, 1, 1);
      }
      c.green += isGreen(p) ? 1 : 0;
      c.blue += isBlue(p) ? 1 : 0;
      c.yellow += isYellow(p) ? 1 : 0;
    }
  // White only where the drawing lies: the window's own white stays out.
  for (int y = c.redBox.top(); y <= c.redBox.bottom(); ++y)
    for (int x = c.redBox.left(); x <= c.redBox.right(); ++x)
      c.white += isWhite(shot.pixel(x, y)) ? 1 : 0;
  return c;
}

// The way and the recording of each traced render pass, in order.
std::vector<std::pair<QString, int>> passesOf(const QString& trace)
{
  std::vector<std::pair<QString, int>> passes;
  static const QRegularExpression line(
    QStringLiteral(R"(noru: render pass \d+: .*model space (\w+) \(recording (\d+)\))"));
  for (auto it = line.globalMatch(trace); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    passes.emplace_back(m.captured(1), m.captured(2).toInt());
  }
  return passes;
}

class GLRecordScreenTest : public ScreenRunTest, public ::testing::WithParamInterface<const char*>
{
protected:
  void SetUp() override
  {
    if (screenReady())
      makeDrawing(kMakeDrawing, QStringLiteral("plan.dxf"));
  }
  void open(const QString& profile)
  {
    if (!startOnScreen(
          {QStringLiteral("-nologo"), QStringLiteral("-glprofile"), profile, QStringLiteral("plan.dxf")}))
      return;
  }
  // The screen's colours once good says so (or the last try's).
  Colours waitFor(const QString& name, const std::function<bool(const Colours&)>& good)
  {
    Colours c;
    for (int waited = 0; waited <= 15000; waited += 250) {
      c = coloursOf(xscreen::grab(m_shots, name));
      if (good(c))
        return c;
      m_program.waitForFinished(250);
    }
    return c;
  }
  // Waits until a traced pass satisfies wanted; false when none did in time.
  bool waitForPass(const std::function<bool(const std::pair<QString, int>&)>& wanted, size_t from = 0)
  {
    for (int waited = 0; waited <= 15000; waited += 250) {
      const auto passes = passesOf(errors());
      for (size_t i = from; i < passes.size(); ++i)
        if (wanted(passes[i]))
          return true;
      m_program.waitForFinished(250);
    }
    return false;
  }
};
} // namespace

TEST_P(GLRecordScreenTest, ModelSpaceIsRecordedOnceReplayedAndRecordedAgainAfterAnEdit)
{
  const QString profile = QString::fromLatin1(GetParam());
  const QString shot = QStringLiteral("glrecord-") + profile;
  open(profile);
  ASSERT_FALSE(m_main.isEmpty()) << "no main window\n" << errors().toStdString();
  const auto allShown = [](const Colours& c) {
    return c.redBox.width() > 20 && c.green > 20 && c.blue > 10 && c.yellow > 10;
  };
  const Colours opened = waitFor(shot + QStringLiteral("-open"), allShown);
  ASSERT_TRUE(allShown(opened)) << "red " << opened.red << ", green " << opened.green << ", blue "
                                << opened.blue << ", yellow " << opened.yellow << " (screenshots/"
                                << shot.toStdString() << "-open.png)\n"
                                << errors().toStdString();
  // The first pass records model space; none draws it directly.
  auto passes = passesOf(errors());
  ASSERT_FALSE(passes.empty()) << m_err.toStdString();
  EXPECT_EQ(passes.front(), std::make_pair(QStringLiteral("recorded"), 1)) << m_err.toStdString();

  // A zoom out needs no finer geometry: the same recording is replayed in the new view.
  const size_t beforeZoom = passesOf(errors()).size();
  const QPoint centre = opened.redBox.center();
  xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())});
  xdotool({QStringLiteral("click"), QStringLiteral("5")});
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  EXPECT_TRUE(
    waitForPass([](const auto& p) { return p == std::make_pair(QStringLiteral("replayed"), 1); }, beforeZoom))
    << m_err.toStdString();
  const Colours zoomed = waitFor(shot + QStringLiteral("-zoomed"), [&](const Colours& c) {
    return allShown(c) && c.redBox.width() < opened.redBox.width() * 0.9;
  });
  EXPECT_TRUE(allShown(zoomed) && zoomed.redBox.width() < opened.redBox.width() * 0.9)
    << "the replayed view lost a colour or did not zoom (screenshots/" << shot.toStdString()
    << "-zoomed.png)";

  // A typed line changes the drawing: model space is recorded anew and shows the white line.
  const size_t beforeLine = passesOf(errors()).size();
  typeLine(QStringLiteral("_LINE"));
  typeLine(QStringLiteral("0,50"));
  typeLine(QStringLiteral("100,0"));
  typeLine(QString());
  EXPECT_TRUE(
    waitForPass([](const auto& p) { return p == std::make_pair(QStringLiteral("recorded"), 2); }, beforeLine))
    << m_err.toStdString();
  const Colours edited = waitFor(shot + QStringLiteral("-line"), [&](const Colours& c) {
    return allShown(c) && c.white > opened.white + 20;
  });
  EXPECT_TRUE(allShown(edited) && edited.white > opened.white + 20)
    << "the typed line or a colour is missing (screenshots/" << shot.toStdString() << "-line.png)";
  const size_t afterLine = passesOf(errors()).size();
  xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())});
  xdotool({QStringLiteral("click"), QStringLiteral("5")});
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  EXPECT_TRUE(
    waitForPass([](const auto& p) { return p == std::make_pair(QStringLiteral("replayed"), 2); }, afterLine))
    << m_err.toStdString();

  for (const auto& pass : passesOf(errors()))
    EXPECT_NE(pass.first, QStringLiteral("drawn")) << "a pass drew model space directly\n"
                                                   << m_err.toStdString();
}

// A pick hides the picked line from the stored geometry without making model space again: in the
// core profile the picture is drawn anew only where the line lies and the recorded calls keep
// replaying the rewritten indices (the recording is kept); the compatibility profile's display
// list is recorded anew with the whole picture. The line shows dashed and the rest whole, and
// Escape brings it back.
TEST_P(GLRecordScreenTest, APickHidesThePickedLineWithoutMakingModelSpaceAgain)
{
  const QString profile = QString::fromLatin1(GetParam());
  const QString shot = QStringLiteral("glrecord-pick-") + profile;
  open(profile);
  ASSERT_FALSE(m_main.isEmpty()) << "no main window\n" << errors().toStdString();
  const auto allShown = [](const Colours& c) {
    return c.redBox.width() > 20 && c.green > 20 && c.blue > 10 && c.yellow > 10;
  };
  const Colours opened = waitFor(shot + QStringLiteral("-open"), allShown);
  ASSERT_TRUE(allShown(opened)) << "screenshots/" << shot.toStdString() << "-open.png\n" << errors().toStdString();
  const int made = errors().count(QStringLiteral("noru: model space geometry made"));
  const size_t beforePick = passesOf(errors()).size();
  const QPoint centre = opened.redBox.center();
  xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())});
  m_program.waitForFinished(300);
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  m_program.waitForFinished(300);
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  const auto dashed = [&](const Colours& c) {
    return c.red < opened.red * 0.9 && c.red > opened.red * 0.3 && c.green >= opened.green * 0.95 &&
           c.blue >= opened.blue * 0.9 && c.yellow >= opened.yellow * 0.9;
  };
  const Colours picked = waitFor(shot + QStringLiteral("-picked"), dashed);
  EXPECT_TRUE(dashed(picked)) << "red " << picked.red << " of " << opened.red << ", green " << picked.green
                              << ", blue " << picked.blue << ", yellow " << picked.yellow << " (screenshots/"
                              << shot.toStdString() << "-picked.png)";
  EXPECT_TRUE(errors().contains(QStringLiteral("noru: highlight changed: 1 highlighted"))) << m_err.toStdString();
  EXPECT_EQ(errors().contains(QStringLiteral("noru: view picture drawn where the selection changed: 1 entities")),
            profile == QLatin1String("core"))
    << m_err.toStdString();
  const int recording = profile == QLatin1String("core") ? 1 : 2;
  EXPECT_TRUE(waitForPass([&](const auto& p) { return p.second == recording; }, beforePick)) << m_err.toStdString();

  const size_t beforeEscape = passesOf(errors()).size();
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  const auto whole = [&](const Colours& c) { return allShown(c) && c.red >= opened.red * 0.95; };
  const Colours back = waitFor(shot + QStringLiteral("-escaped"), whole);
  EXPECT_TRUE(whole(back)) << "screenshots/" << shot.toStdString() << "-escaped.png";
  if (profile == QLatin1String("core")) {
    EXPECT_TRUE(waitForPass([&](const auto& p) { return p.second == recording; }, beforeEscape))
      << m_err.toStdString();
    for (const auto& pass : passesOf(errors()))
      EXPECT_EQ(pass.second, 1) << "the core profile recorded model space again\n" << m_err.toStdString();
  }
  EXPECT_EQ(errors().count(QStringLiteral("noru: model space geometry made")), made)
    << "a selection change made model space again\n" << m_err.toStdString();
}

// The picture of the view drawn again after a pick (a repaint of the window, not the pass that
// took the line out) keeps every other entity: the selection's glow, made before the picture in
// the same repaint, leaves no program of its own for the picture's pass.
TEST_P(GLRecordScreenTest, APickedDrawingKeepsTheRestWhenItsPictureIsDrawnAgain)
{
  const QString profile = QString::fromLatin1(GetParam());
  const QString shot = QStringLiteral("glrecord-repaint-") + profile;
  open(profile);
  ASSERT_FALSE(m_main.isEmpty()) << "no main window\n" << errors().toStdString();
  const auto allShown = [](const Colours& c) {
    return c.redBox.width() > 20 && c.green > 20 && c.blue > 10 && c.yellow > 10;
  };
  const Colours opened = waitFor(shot + QStringLiteral("-open"), allShown);
  ASSERT_TRUE(allShown(opened)) << "screenshots/" << shot.toStdString() << "-open.png\n" << errors().toStdString();
  const QPoint centre = opened.redBox.center();
  xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())});
  m_program.waitForFinished(300);
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  m_program.waitForFinished(300);
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  bool changed = false;
  for (int waited = 0; !changed && waited <= 15000; waited += 250) {
    changed = errors().contains(QStringLiteral("noru: highlight changed: 1 highlighted"));
    if (!changed)
      m_program.waitForFinished(250);
  }
  ASSERT_TRUE(changed) << errors().toStdString();
  // Repaints after the change draw the window from the view's picture.
  static const QRegularExpression picture(QStringLiteral("noru: view picture (drawn|kept):"));
  const int before = errors().count(picture);
  const QPoint aside = centre + QPoint(40, 60);
  for (int waited = 0; errors().count(picture) < before + 2 && waited <= 15000; waited += 500) {
    xdotool({QStringLiteral("mousemove"), QString::number(aside.x()), QString::number(aside.y())});
    m_program.waitForFinished(250);
    xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    m_program.waitForFinished(250);
  }
  ASSERT_GE(errors().count(picture), before + 2) << "no repaint from the view's picture\n" << m_err.toStdString();
  const auto dashed = [&](const Colours& c) {
    return c.red < opened.red * 0.9 && c.red > opened.red * 0.3 && c.green >= opened.green * 0.95 &&
           c.blue >= opened.blue * 0.9 && c.yellow >= opened.yellow * 0.9;
  };
  const Colours repainted = waitFor(shot + QStringLiteral("-picked"), dashed);
  EXPECT_TRUE(dashed(repainted)) << "red " << repainted.red << " of " << opened.red << ", green " << repainted.green
                                 << ", blue " << repainted.blue << ", yellow " << repainted.yellow
                                 << " (screenshots/" << shot.toStdString() << "-picked.png)\n"
                                 << errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Profiles, GLRecordScreenTest, ::testing::Values("core", "comp"));
} // namespace noru::test
