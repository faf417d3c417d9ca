// The conveyor's vertex arrays in a 3.3 core context of Mesa's software driver: shells and
// meshes with true colours per vertex draw those colours, and the convex pieces of a planar
// polygon go through the arrays with the pixels they had before.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Gi/GiVertexData.h"
#include "Gi/GiWorldDraw.h"
#include "render/core/corerendererfixture.h"
#include "cvyglrendererconveyor.h"

namespace noru::test::render
{
namespace
{
using ArraysRenderer = CoreRendererFixture;

void FillAlways(CVyGLRenderer& renderer, OdUInt32 drawFlags = 0)
{
  CVyGsTraitsCalculator::Traits traits;
  traits.fillType = CVyGsTraitsCalculator::kFillAlways;
  traits.drawFlags = drawFlags;
  renderer.GetVyGsTraitsCalculator().SetTraits(traits);
}

// What blends the colours of the vertices across a face.
constexpr OdUInt32 kGradient = OdGiSubEntityTraits::kDrawGradientFill;

OdGePoint3d At(int x, int y) { return OdGePoint3d(Ndc(x), Ndc(y), 0.0); }

bool Near(const Rgb& a, const Rgb& b, int tolerance)
{
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > tolerance)
      return false;
  return true;
}

TEST_F(ArraysRenderer, ShellAndMeshColoursPerVertexAreDrawn)
{
  // A square whose four corners are red, green, blue and blue again, as a shell of two
  // triangles and as a 2 x 2 mesh of a gradient fill: near each corner its colour, at the pen's
  // red nowhere else.
  const OdCmEntityColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
  struct Case
  {
    const char* what;
    bool mesh;
  };
  for (const Case c : {Case{"shell", false}, Case{"mesh", true}}) {
    auto renderer = NewRenderer();
    ASSERT_NE(renderer, nullptr);
    Begin(*renderer, 1.0);
    FillAlways(*renderer, kGradient);
    const int before = renderer->GetArraysCreated();
    OdGiVertexData data;
    if (c.mesh) {
      // Rows run upwards: (10,10) (54,10) / (10,54) (54,54).
      const OdGePoint3d points[4] = {At(10, 10), At(54, 10), At(10, 54), At(54, 54)};
      const OdCmEntityColor colors[4] = {red, green, blue, blue};
      data.setTrueColors(colors);
      renderer->GetConveyor().meshProc(2, 2, points, &data);
    } else {
      const OdGePoint3d points[4] = {At(10, 10), At(54, 10), At(54, 54), At(10, 54)};
      const OdCmEntityColor colors[4] = {red, green, blue, blue};
      data.setTrueColors(colors);
      const OdInt32 faces[8] = {3, 0, 1, 2, 3, 0, 2, 3};
      renderer->GetConveyor().shellProc(4, points, 8, faces, &data);
    }
    renderer->FlushAggregators();
    EXPECT_EQ(renderer->GetArraysCreated() - before, 1) << c.what;
    EXPECT_TRUE(Near(Pixel(11, 11), {255, 0, 0}, 24)) << c.what;
    EXPECT_TRUE(Near(Pixel(53, 11), {0, 255, 0}, 24)) << c.what;
    EXPECT_TRUE(Near(Pixel(53, 53), {0, 0, 255}, 24)) << c.what;
    EXPECT_TRUE(Near(Pixel(11, 53), {0, 0, 255}, 24)) << c.what;
    // Between red and green both mix, as colours per vertex do.
    const Rgb middle = Pixel(32, 11);
    EXPECT_GT(middle[0], 60) << c.what;
    EXPECT_GT(middle[1], 60) << c.what;
    EXPECT_EQ(Pixel(4, 4), kBlack) << c.what;
    // What follows draws in the pen's colour again.
    const OdGePoint3d line[2] = {At(4, 60), At(60, 60)};
    renderer->DrawPolyline(2, line, nullptr, nullptr, -1);
    renderer->FlushAggregators();
    EXPECT_EQ(Pixel(32, 60), kRed) << c.what;
    renderer->EndUpdate();
  }
}

TEST_F(ArraysRenderer, ColoursPerVertexBlendOnlyInAGradientFill)
{
  // A triangle with a red, a green and a blue corner. In a gradient fill its inside blends the
  // three; otherwise the face is flat in its last vertex's colour, as the fixed pipeline draws
  // it. Either way the shading is flat again once the shell is drawn.
  const OdCmEntityColor colors[3] = {OdCmEntityColor(255, 0, 0), OdCmEntityColor(0, 255, 0),
                                     OdCmEntityColor(0, 0, 255)};
  const OdGePoint3d points[3] = {At(4, 4), At(60, 4), At(32, 60)};
  const OdInt32 faces[4] = {3, 0, 1, 2};
  const auto checkBlend = [this](bool gradient) {
    const Rgb nearRed = Pixel(10, 7), centre = Pixel(32, 24);
    if (gradient) {
      EXPECT_TRUE(Near(nearRed, {255, 0, 0}, 40)) << nearRed[0] << "," << nearRed[1] << "," << nearRed[2];
      for (int c = 0; c < 3; ++c)
        EXPECT_GT(centre[c], 40) << "channel " << c;
    } else {
      EXPECT_EQ(nearRed, (Rgb{0, 0, 255}));
      EXPECT_EQ(centre, (Rgb{0, 0, 255}));
    }
  };
  for (const bool gradient : {true, false}) {
    SCOPED_TRACE(gradient ? "gradient" : "plain");
    auto renderer = NewRenderer();
    ASSERT_NE(renderer, nullptr);
    Begin(*renderer, 1.0);
    FillAlways(*renderer, gradient ? kGradient : 0);
    CVyGL& gl = m_platform->GetGLAPI();
    EXPECT_FALSE(gl.IsSmoothShading()) << "a wireframe pass shades flat";
    OdGiVertexData data;
    data.setTrueColors(colors);
    renderer->GetConveyor().shellProc(3, points, 4, faces, &data);
    renderer->FlushAggregators();
    EXPECT_FALSE(gl.IsSmoothShading());
    checkBlend(gradient);
    // The same triangle as indexed data of the framework, colours red in the low byte.
    m_platform->GetGLAPI().ClearBackground(0xFF000000u);
    CVyIndexedVertexData triangles(CVyIndexedVertexData::kTriangles);
    triangles.SetPoints(std::make_shared<const std::vector<OdGePoint3d>>(points, points + 3));
    triangles.SetColors(std::make_shared<const std::vector<OdUInt32>>(
      std::vector<OdUInt32>{0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u}));
    triangles.SetIndices(std::make_shared<const std::vector<OdUInt32>>(std::vector<OdUInt32>{0, 1, 2}));
    const OdGeExtents3d extents(At(4, 4), At(60, 60));
    renderer->DrawTrianglesIndexed(triangles, &extents, nullptr);
    renderer->FlushAggregators();
    EXPECT_FALSE(gl.IsSmoothShading());
    checkBlend(gradient);
    renderer->EndUpdate();
  }
}

TEST_F(ArraysRenderer, PolygonPiecesAndPlainShellsGoThroughTheArrays)
{
  // An L (two or more convex pieces, each through the arrays) and a shell without data per
  // vertex: filled in the pen's red as before, its arrays made once and once per piece.
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 1.0);
  FillAlways(*renderer);
  const OdGePoint3d l[6] = {At(10, 10), At(50, 10), At(50, 25), At(25, 25), At(25, 50), At(10, 50)};
  const OdGeVector3d normal = OdGeVector3d::kZAxis;
  ASSERT_TRUE(renderer->fastDrawPolygon(6, l, &normal));
  renderer->FlushAggregators();
  EXPECT_EQ(renderer->GetArraysCreated(), renderer->GetConvexPiecesDrawn());
  EXPECT_GE(renderer->GetArraysCreated(), 2);
  for (const std::array<int, 2> q : {std::array<int, 2>{40, 15}, {15, 45}, {15, 15}})
    EXPECT_EQ(Pixel(q[0], q[1]), kRed) << q[0] << "," << q[1];
  for (const std::array<int, 2> q : {std::array<int, 2>{40, 40}, {30, 30}})
    EXPECT_EQ(Pixel(q[0], q[1]), kBlack) << q[0] << "," << q[1];

  const int pieces = renderer->GetConvexPiecesDrawn();
  const int arrays = renderer->GetArraysCreated();
  const OdGePoint3d square[4] = {At(54, 40), At(62, 40), At(62, 62), At(54, 62)};
  const OdInt32 faces[5] = {4, 0, 1, 2, 3};
  renderer->GetConveyor().shellProc(4, square, 5, faces, nullptr);
  renderer->FlushAggregators();
  EXPECT_EQ(renderer->GetConvexPiecesDrawn() - pieces, 1);
  EXPECT_EQ(renderer->GetArraysCreated() - arrays, 2) << "the shell's and its piece's";
  EXPECT_EQ(Pixel(58, 50), kRed);
  renderer->EndUpdate();
}

TEST_F(ArraysRenderer, AConcaveColouredFaceIsFilledOnlyInsideIt)
{
  // An L of one face with colours per vertex: its notch stays empty, its arms are filled.
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 1.0);
  FillAlways(*renderer, kGradient);
  const OdGePoint3d l[6] = {At(10, 10), At(50, 10), At(50, 25), At(25, 25), At(25, 50), At(10, 50)};
  std::vector<OdCmEntityColor> colors(6, OdCmEntityColor(0, 255, 0));
  OdGiVertexData data;
  data.setTrueColors(colors.data());
  // Listed from the arm's end at (50, 25): a fan from there would cover the notch.
  const OdInt32 faces[7] = {6, 2, 3, 4, 5, 0, 1};
  renderer->GetConveyor().shellProc(6, l, 7, faces, &data);
  renderer->FlushAggregators();
  for (const std::array<int, 2> q : {std::array<int, 2>{40, 15}, {15, 45}, {15, 15}})
    EXPECT_TRUE(Near(Pixel(q[0], q[1]), {0, 255, 0}, 8)) << q[0] << "," << q[1];
  for (const std::array<int, 2> q : {std::array<int, 2>{40, 40}, {30, 30}, {45, 30}})
    EXPECT_EQ(Pixel(q[0], q[1]), kBlack) << q[0] << "," << q[1];
  renderer->EndUpdate();
}

TEST_F(ArraysRenderer, FacesNamingMissingVerticesAreLeftOut)
{
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 1.0);
  FillAlways(*renderer);
  const OdGePoint3d points[3] = {At(10, 10), At(54, 10), At(10, 54)};
  const OdCmEntityColor colors[3] = {OdCmEntityColor(0, 255, 0), OdCmEntityColor(0, 255, 0),
                                     OdCmEntityColor(0, 255, 0)};
  OdGiVertexData data;
  data.setTrueColors(colors);
  // The second face names vertex 7 of three; the list's last count runs past its end.
  const OdInt32 faces[10] = {3, 0, 1, 2, 3, 0, 7, 2, 3, 0};
  renderer->GetConveyor().shellProc(3, points, 10, faces, &data);
  renderer->FlushAggregators();
  EXPECT_TRUE(Near(Pixel(15, 15), {0, 255, 0}, 8));
  EXPECT_EQ(Pixel(50, 50), kBlack);
  renderer->EndUpdate();
}
} // namespace
} // namespace noru::test::render
