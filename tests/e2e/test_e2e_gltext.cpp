// A TEXT of a TrueType style in the OpenGL drawing window: its glyphs are areas, filled while
// TEXTFILL is 1 and shown as their outlines once TEXTFILL is 0; a text of the vector font beside
// it keeps its thin strokes either way.
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
// A red I of a TrueType style and a green I of the standard vector font, in a white frame.
const char* const kMakeDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.styles.new('TT', dxfattribs={'font': 'DejaVuSans.ttf'})
msp = doc.modelspace()
msp.add_text('I', dxfattribs={'style': 'TT', 'height': 60, 'insert': (10, 5), 'color': 1})
msp.add_text('I', dxfattribs={'style': 'Standard', 'height': 60, 'insert': (60, 5), 'color': 3})
msp.add_lwpolyline([(0, 0), (100, 0), (100, 75), (0, 75)], close=True, dxfattribs={'color': 7})
doc.saveas(sys.argv[1])
print('made')
)";

bool isRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }
bool isGreen(QRgb p) { return qGreen(p) > 150 && qRed(p) < 60 && qBlue(p) < 60; }

// The runs of wanted pixels along the row y, as first and last columns.
std::vector<std::pair<int, int>> runsOf(const QImage& shot, int y, const std::function<bool(QRgb)>& wanted)
{
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < shot.width(); ++x) {
    if (!wanted(shot.pixel(x, y)))
      continue;
    if (!runs.empty() && runs.back().second == x - 1)
      runs.back().second = x;
    else
      runs.emplace_back(x, x);
  }
  return runs;
}

// The red upright across the middle of its box is filled: one run, wider than a stroke.
bool filled(const QImage& shot)
{
  const QRect red = boxOf(shot, isRed);
  if (red.isEmpty())
    return false;
  const auto runs = runsOf(shot, red.center().y(), isRed);
  return runs.size() == 1 && runs.front().second - runs.front().first >= 10;
}

// Outlined: the two long edges of the upright with dark between them.
bool outlined(const QImage& shot)
{
  const QRect red = boxOf(shot, isRed);
  if (red.isEmpty())
    return false;
  const auto runs = runsOf(shot, red.center().y(), isRed);
  if (runs.size() < 2 || runs.back().second - runs.front().first < 10)
    return false;
  const int middle = (runs.front().first + runs.back().second) / 2;
  return qRed(shot.pixel(middle, red.center().y())) < 60;
}

// The vector font's upright stays a thin stroke.
bool thinGreen(const QImage& shot)
{
  const QRect green = boxOf(shot, isGreen);
  if (green.isEmpty())
    return false;
  const auto runs = runsOf(shot, green.center().y(), isGreen);
  return runs.size() == 1 && runs.front().second - runs.front().first <= 3;
}

// One run a profile, each in its own home: TEXTFILL is kept in the user's profile, so a run that
// began where the last one was killed would start from whatever that one had saved.
class GLTextScreenTest : public ScreenRunTest, public ::testing::WithParamInterface<const char*>
{
protected:
  void SetUp() override
  {
    if (screenReady())
      makeDrawing(kMakeDrawing, QStringLiteral("text.dxf"));
  }
};
} // namespace

TEST_P(GLTextScreenTest, TrueTypeTextIsFilledWithTextFillAndOutlinedWithout)
{
  const char* const profile = GetParam();
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-glprofile"),
                             QString::fromLatin1(profile), QStringLiteral("text.dxf")}))
    << errors().toStdString();
  const QString name = QStringLiteral("gltext-%1").arg(QString::fromLatin1(profile));
  QImage shot = waitForShot(name + QStringLiteral("-filled"),
                            [](const QImage& s) { return filled(s) && thinGreen(s); });
  ASSERT_TRUE(filled(shot)) << "screenshots/" << name.toStdString() << "-filled.png\n"
                            << errors().toStdString();
  EXPECT_TRUE(thinGreen(shot)) << "screenshots/" << name.toStdString() << "-filled.png";

  typeLine(QStringLiteral("TEXTFILL"));
  typeLine(QStringLiteral("0"));
  // A turn of the wheel over the view draws it again.
  const QRect red = boxOf(shot, isRed);
  ASSERT_TRUE(xscreen::xdotool(
    {QStringLiteral("mousemove"), QString::number(red.center().x()), QString::number(red.center().y())}));
  ASSERT_TRUE(xscreen::xdotool({QStringLiteral("click"), QStringLiteral("4")}));
  // The cross-hairs leave the view, so that they do not cross the letters.
  ASSERT_TRUE(xscreen::xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")}));
  shot = waitForShot(name + QStringLiteral("-outlined"),
                     [](const QImage& s) { return outlined(s) && thinGreen(s); });
  EXPECT_TRUE(outlined(shot)) << "screenshots/" << name.toStdString() << "-outlined.png\n"
                              << errors().toStdString();
  EXPECT_TRUE(thinGreen(shot)) << "screenshots/" << name.toStdString() << "-outlined.png";
}

INSTANTIATE_TEST_SUITE_P(Profiles, GLTextScreenTest, ::testing::Values("core", "comp"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });
} // namespace noru::test
