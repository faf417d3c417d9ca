// Linetyped lines in the OpenGL drawing window through the program on an X server: a line of the
// drawing's DASHED linetype shows dashes and gaps, laid by the linetype programs of the core
// profile (the trace counts the draws that went through them) or cut into dashes on the
// processor where the profile has none, while a continuous line beside it stays whole.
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
// A red DASHED line (dash 1.27, gap 0.254, scaled by 6) and a green continuous one below it.
const char* const kMakeDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018', setup=True)
msp = doc.modelspace()
msp.add_line((0, 40), (100, 40), dxfattribs={'color': 1, 'linetype': 'DASHED', 'ltscale': 6.0})
msp.add_line((0, 10), (100, 10), dxfattribs={'color': 3})
doc.saveas(sys.argv[1])
print('made')
)";

bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }
bool isGreen(QRgb p) { return qGreen(p) > 200 && qGreen(p) - qRed(p) > 80 && qGreen(p) - qBlue(p) > 80; }

// Along the row of the colour's longest extent: its lit pixels, how often lit and dark alternate
// between the first and the last lit pixel, the longest dark run there, and the row's length.
struct Row
{
  int lit = 0;
  int changes = 0;
  int longestGap = 0;
  int length = 0;
};

Row rowOf(const QImage& shot, const std::function<bool(QRgb)>& wanted)
{
  Row best;
  for (int y = 0; y < shot.height(); ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < shot.width(); ++x)
      if (wanted(shot.pixel(x, y))) {
        if (first < 0)
          first = x;
        last = x;
      }
    if (first < 0 || last - first + 1 <= best.length)
      continue;
    Row row;
    row.length = last - first + 1;
    int gap = 0;
    for (int x = first; x <= last; ++x) {
      const bool on = wanted(shot.pixel(x, y));
      row.lit += on ? 1 : 0;
      gap = on ? 0 : gap + 1;
      row.longestGap = std::max(row.longestGap, gap);
      if (x > first && on != wanted(shot.pixel(x - 1, y)))
        ++row.changes;
    }
    best = row;
  }
  return best;
}

struct ProfileCase
{
  const char* profile;
  bool programs; // the profile lays patterns with its linetype programs
};

class GLLinetypeScreenTest : public ScreenRunTest, public ::testing::WithParamInterface<ProfileCase>
{
protected:
  void SetUp() override
  {
    if (screenReady())
      makeDrawing(kMakeDrawing, QStringLiteral("dashed.dxf"));
  }
};
} // namespace

TEST_P(GLLinetypeScreenTest, ADashedLineShowsDashesAndGapsAndAContinuousLineStaysWhole)
{
  const ProfileCase c = GetParam();
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-glprofile"),
                             QString::fromLatin1(c.profile), QStringLiteral("dashed.dxf")}))
    << "no main window\n"
    << errors().toStdString();

  const QString name = QStringLiteral("gllinetypes-") + QString::fromLatin1(c.profile);
  Row dashed, solid;
  for (int waited = 0; waited <= 15000; waited += 250) {
    const QImage shot = xscreen::grab(m_shots, name);
    dashed = rowOf(shot, isRed);
    solid = rowOf(shot, isGreen);
    if (dashed.length > 100 && solid.length > 100 && dashed.changes >= 6)
      break;
    m_program.waitForFinished(250);
  }
  const std::string where = " (see screenshots/" + name.toStdString() + ".png)";
  ASSERT_GT(solid.length, 100) << "no green line" << where;
  ASSERT_GT(dashed.length, 100) << "no red line" << where;
  // Whole: the continuous line has no gap; dashed: dashes of about 5/6 of the pattern.
  EXPECT_EQ(solid.longestGap, 0) << where;
  EXPECT_EQ(solid.changes, 0) << where;
  EXPECT_GE(dashed.changes, 6) << "dashes and gaps alternate" << where;
  EXPECT_GE(dashed.longestGap, 3) << "gaps of several pixels" << where;
  EXPECT_GT(dashed.lit, dashed.length * 6 / 10) << where;
  EXPECT_LT(dashed.lit, dashed.length * 95 / 100) << where;
  EXPECT_GE(dashed.length, solid.length * 9 / 10) << "the dashed line spans its length" << where;

  m_program.kill();
  m_program.waitForFinished(5000);
  const QString err = QString::fromLocal8Bit(m_program.readAllStandardError());
  // The trace counts the line nodes of each pass drawn through a linetype program.
  const QRegularExpression pass(QStringLiteral("render pass \\d+: .*, (\\d+) linetyped draws"));
  int passes = 0, typed = 0;
  for (auto it = pass.globalMatch(err); it.hasNext();) {
    ++passes;
    typed = std::max(typed, it.next().captured(1).toInt());
  }
  ASSERT_GT(passes, 0) << err.toStdString();
  if (c.programs)
    EXPECT_GT(typed, 0) << "the dashed line went through the linetype programs\n" << err.toStdString();
  else
    EXPECT_EQ(typed, 0) << err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Profiles, GLLinetypeScreenTest,
                         ::testing::Values(ProfileCase{"core", true}, ProfileCase{"compatibility", false}),
                         [](const ::testing::TestParamInfo<ProfileCase>& info) {
                           return std::string(info.param.profile);
                         });
} // namespace noru::test
