// Drawables of the OpenGL window's overlay (highlighted entities, trackers) through a tracker
// renderer of the core profile in Mesa's software driver, read back from a framebuffer object:
// thin circles take the shared unit circles, a highlight's dashes are cut on the processor
// (the core programs lay no stipple), a drawable's own colour holds, a point goes to the points
// aggregator.
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "Gi/GiDrawable.h"
#include "Gi/GiPalette.h"
#include "Gi/GiWorldDraw.h"
#include "StaticRxObject.h"
#include "cvygldisplaydevice.h"
#include "cvyglimplcoreprofile.h"
#include "cvyglplatformcontextimpl.h"
#include "cvyglrenderercoreprofile.h"
#include "cvyglshadermanagercoreprofile.h"
#include "render/core/corerendererfixture.h"
#include "vyglprogrambinarycache.h"

namespace noru::test::render
{
namespace
{
OdGePoint3d At(int x, int y) { return OdGePoint3d(Ndc(x), Ndc(y), 0.0); }

// A drawable made of what the case draws, with the colour index it sets (0: none).
class ShapeDrawable : public OdGiDrawable
{
public:
  std::function<void(OdGiGeometry&)> shape;
  OdUInt16 colorIndex = 0;
  OdDb::LineWeight lineWeight = OdDb::kLnWtByLwDefault;

  OdUInt32 setAttributes(OdGiDrawableTraits* traits) const override
  {
    if (traits && colorIndex != 0)
      traits->setColor(colorIndex);
    if (traits)
      traits->setLineWeight(lineWeight);
    return kDrawableNone;
  }
  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    shape(draw->geometry());
    return true;
  }
};

class TrackerPass : public CoreRendererFixture
{
protected:
  std::unique_ptr<CVyGLCoreRenderer> NewTrackerRenderer()
  {
    auto* made = m_platform->CreateGLRenderer(true);
    auto* renderer = dynamic_cast<CVyGLCoreRenderer*>(made);
    if (!renderer)
      delete made;
    return std::unique_ptr<CVyGLCoreRenderer>(renderer);
  }
  // Lit pixels along a row between two columns.
  int LitInRow(int y, int from, int to, const Rgb& colour)
  {
    int lit = 0;
    for (int x = from; x <= to; ++x)
      lit += Pixel(x, y) == colour ? 1 : 0;
    return lit;
  }
};

const Rgb kWhite{255, 255, 255};
const Rgb kGreen{0, 255, 0};

TEST_F(TrackerPass, OverlayDrawablesTakeTheConveyorPathsOfTheirGeometry)
{
  struct Case
  {
    const char* what;
    bool forTrackers;
    bool highlighted;
    std::function<void(OdGiGeometry&)> shape;
    OdUInt16 colorIndex;
    int cachedCircles; // -1: not checked
    int minPolylines;
    int points;
    Rgb colour;
    int row;    // a row the shape crosses from column 4 to 59
    int minLit; // of those 56 pixels
    int maxLit;
  };
  const auto line = [](OdGiGeometry& g) {
    const OdGePoint3d p[2] = {At(4, 20), At(59, 20)};
    g.polyline(2, p);
  };
  const auto circle = [](OdGiGeometry& g) { g.circle(At(32, 32), 20.0 / 32.0, OdGeVector3d::kZAxis); };
  const Case cases[] = {
    {"a tracker's thin circle takes the shared unit circles", true, false, circle, 0, 1, 0, 0, kWhite, 32, 1,
     4},
    {"a scene renderer tessellates it", false, false, circle, 0, 0, 1, 0, kWhite, 32, 2, 4},
    {"a highlighted circle is cut into dashes", true, true, circle, 0, 0, 1, 0, kWhite, 32, 0, 4},
    {"a line in the drawable's own colour, whole", true, false, line, 3, -1, 1, 0, kGreen, 20, 56, 56},
    {"a highlighted line shows dashes and gaps", true, true, line, 3, -1, 1, 0, kGreen, 20, 20, 44},
    {"a point goes to the points aggregator", true, false,
     [](OdGiGeometry& g) {
       const OdGePoint3d p = At(10, 20);
       g.polyline(1, &p);
     },
     0, -1, 0, 1, kWhite, 20, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto renderer = c.forTrackers ? NewTrackerRenderer() : NewRenderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->IsForTrackers(), c.forTrackers);
    renderer->BeginUpdate(m_info);
    m_platform->GetGLAPI().ClearBackground(0xFF000000u);
    OdStaticRxObject<ShapeDrawable> drawable;
    drawable.shape = c.shape;
    drawable.colorIndex = c.colorIndex;
    CVyGLDisplayDevice::DrawOverlayDrawable(*renderer, &drawable, OdGeMatrix3d::kIdentity, c.highlighted,
                                            odcmAcadDarkPalette());
    renderer->FlushAggregators();
    if (c.cachedCircles >= 0) {
      EXPECT_EQ(renderer->GetCachedCircleDraws(), c.cachedCircles);
    }
    EXPECT_GE(renderer->GetPolylineDraws(), c.minPolylines);
    EXPECT_EQ(renderer->GetPointDraws(), c.points);
    const int lit = LitInRow(c.row, 4, 59, c.colour);
    EXPECT_GE(lit, c.minLit);
    EXPECT_LE(lit, c.maxLit);
    renderer->EndUpdate();
    EXPECT_EQ(renderer->GetProtocolFaults(), 0) << renderer->GetLastProtocolFault();
  }
}

// A heavy lineweight does not widen the overlay while the view shows no lineweights: the
// highlighted line stays one pixel across, as the scene draws it.
TEST_F(TrackerPass, LineweightsWidenTheOverlayOnlyWhenShown)
{
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "lineweights shown" : "lineweights not shown");
    auto renderer = NewTrackerRenderer();
    ASSERT_NE(renderer, nullptr);
    CVyViewDrawInfo info = m_info;
    if (shown)
      info.m_drawMode |= CVyViewDrawInfo::kDrawLineweights;
    renderer->BeginUpdate(info);
    m_platform->GetGLAPI().ClearBackground(0xFF000000u);
    OdStaticRxObject<ShapeDrawable> drawable;
    drawable.shape = [](OdGiGeometry& g) {
      const OdGePoint3d p[2] = {At(4, 20), At(59, 20)};
      g.polyline(2, p);
    };
    drawable.colorIndex = 3;
    drawable.lineWeight = OdDb::kLnWt211;
    CVyGLDisplayDevice::DrawOverlayDrawable(*renderer, &drawable, OdGeMatrix3d::kIdentity, false,
                                            odcmAcadDarkPalette());
    renderer->FlushAggregators();
    const int beside = LitInRow(17, 4, 59, kGreen) + LitInRow(23, 4, 59, kGreen);
    EXPECT_GT(LitInRow(20, 4, 59, kGreen), 40);
    if (shown)
      EXPECT_GT(beside, 40) << "a band some pixels across";
    else
      EXPECT_EQ(beside, 0) << "one pixel across";
    renderer->EndUpdate();
  }
  // The forward-compatible core context refuses line widths above 1; the renderer sets them all
  // the same (wide lines are drawn as bands), and nothing else may fail.
  ExpectOnlyGLErrors({GL_INVALID_VALUE}, "wide lines set");
}

// A circle dashed on the processor still lies on the circle: lit pixels at the radius only,
// and both dashes and gaps around it.
TEST_F(TrackerPass, AHighlightedCirclesDashesLieOnTheCircle)
{
  auto renderer = NewTrackerRenderer();
  ASSERT_NE(renderer, nullptr);
  renderer->BeginUpdate(m_info);
  m_platform->GetGLAPI().ClearBackground(0xFF000000u);
  OdStaticRxObject<ShapeDrawable> drawable;
  drawable.shape = [](OdGiGeometry& g) { g.circle(At(32, 32), 20.0 / 32.0, OdGeVector3d::kZAxis); };
  CVyGLDisplayDevice::DrawOverlayDrawable(*renderer, &drawable, OdGeMatrix3d::kIdentity, true,
                                          odcmAcadDarkPalette());
  renderer->EndUpdate();
  int on = 0, off = 0;
  for (int step = 0; step < 720; ++step) {
    const double a = step * 3.14159265358979323846 / 360.0;
    // Within a pixel of the radius, across the circle only.
    bool hit = false;
    for (double r = 19.0; r <= 21.0 && !hit; r += 0.5)
      hit = Pixel(static_cast<int>(std::floor(32.5 + r * std::cos(a))),
                  static_cast<int>(std::floor(32.5 + r * std::sin(a)))) == kWhite;
    ++(hit ? on : off);
  }
  EXPECT_GT(on, 200) << "the circle went away";
  EXPECT_GT(off, 40) << "no gaps";
  for (int x = 20; x <= 44; ++x)
    EXPECT_EQ(Pixel(x, 32 + (x - 32) / 4), kBlack) << "inside the circle at " << x;
}
} // namespace
} // namespace noru::test::render
