// The pattern coordinates of line-typed lines, computed on the processor: centred and fitted
// runs in pattern units, strips split at the restart index, and mangled vertex data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "cvygllinetypecoords.h"
#include "gl/linetypetestdata.h"

namespace
{
using noru::test::render::Data;
using noru::test::render::Params;

TEST(LineTypeCoords, RunsAreCentredOrFittedInPatternUnits)
{
  struct Case
  {
    const char* what;
    CVyIndexedVertexData data;
    CVyLineTypeParams params;
    // One entry per vertex, not per index: x runs from the start of the line and, for centred
    // runs, y runs back from its end. Kinds without a pattern give an empty vector.
    std::vector<Vy_LineType::vec2> expected;
  };
  const auto segment = [] { return Data(CVyIndexedVertexData::kLines, {{0, 0, 0}, {2.5, 0, 0}}, {0, 1}); };
  // The centred cases follow shift = (first dash - leftover) / 2. A length of 2.5 with pattern 1
  // leaves 0.5, so a first dash of 1 shifts by 0.25. Length 4 with pattern 2 leaves nothing: the
  // shift is 0.5, or 0.25 once divided by the pattern length. The fitted strip is 1 + 2.4 = 3.4
  // long and is squeezed to 3 patterns, so its middle vertex lies at 3 / 3.4.
  const Case cases[] = {
    {"leftover equal to the first dash: no shift", segment(), Params(1, 0.5f), {{0, 2.5f}, {2.5f, 0}}},
    {"first dash 1: shift 0.25", segment(), Params(1, 1), {{0.25f, 2.75f}, {2.75f, 0.25f}}},
    {"a whole number of patterns is still put in pattern units",
     Data(CVyIndexedVertexData::kLines, {{0, 0, 0}, {4, 0, 0}}, {0, 1}),
     Params(2, 1),
     {{0.25f, 2.25f}, {2.25f, 0.25f}}},
    {"a fitted strip shows whole patterns",
     Data(CVyIndexedVertexData::kLineStrip, {{0, 0, 0}, {1, 0, 0}, {1, 2.4, 0}}, {0, 1, 2}),
     Params(1, 0.5f, true, true),
     {{0, 0}, {3.0f / 3.4f, 0}, {3.0f, 0}}},
    {"an empty fitted run stays as it is",
     Data(CVyIndexedVertexData::kLineStrip, {{1, 1, 0}, {1, 1, 0}}, {0, 1}),
     Params(1, 0.5f, true, true),
     {{0, 0}, {0, 0}}},
    {"an empty segment stays as it is",
     Data(CVyIndexedVertexData::kLines, {{1, 1, 0}, {1, 1, 0}}, {0, 1}),
     Params(1, 0.5f),
     {{0, 0}, {0, 0}}},
    {"indices past the vertices give nothing to read",
     Data(CVyIndexedVertexData::kLines, {{0, 0, 0}, {1, 0, 0}}, {0, 7}),
     Params(1, 0.5f),
     {{0, 0}, {0, 0}}},
    {"triangles have no pattern",
     Data(CVyIndexedVertexData::kTriangles, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}),
     Params(1, 0.5f),
     {}},
  };
  for (const Case& c : cases) {
    const std::vector<Vy_LineType::vec2> got =
      Vy_LineType::createLtCoordsVector(c.data, c.params, OdGeMatrix3d::kIdentity);
    // Stops the test on a wrong size, because the loop below indexes both vectors.
    ASSERT_EQ(got.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      // A tolerance is needed because values such as 3 / 3.4 have no exact float form.
      EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-5) << c.what << ", vertex " << i;
      EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-5) << c.what << ", vertex " << i;
    }
  }
}

TEST(LineTypeCoords, AStripIsMeasuredAlongItsVerticesAndSplitAtTheRestartIndex)
{
  // Before centring the first coordinates are 0, 1 and 4; a whole number of patterns of 1 with no
  // first dash leaves them so.
  CVyIndexedVertexData strip =
    Data(CVyIndexedVertexData::kLineStrip, {{0, 0, 0}, {1, 0, 0}, {1, 3, 0}, {5, 5, 0}, {6, 5, 0}},
         {0, 1, 2, 99, 3, 4});
  // 99 is past the five vertices and serves only as the separator between {0, 1, 2} and {3, 4}.
  strip.SetRestartIndex(99);
  const auto got = Vy_LineType::createLtCoordsVector(strip, Params(1, 0), OdGeMatrix3d::kIdentity);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_FLOAT_EQ(got[0].x, 0.0f);
  EXPECT_FLOAT_EQ(got[1].x, 1.0f);
  // 1 + 3 along the two segments. The gap from this vertex to the next strip is not counted.
  EXPECT_FLOAT_EQ(got[2].x, 4.0f);
  EXPECT_FLOAT_EQ(got[2].y, 0.0f);
  EXPECT_FLOAT_EQ(got[3].x, 0.0f) << "the second strip starts again";
  EXPECT_FLOAT_EQ(got[4].x, 1.0f);
}

TEST(LineTypeCoords, MangledVertexDataNeverReadsOutsideItsArrays)
{
  // Seeded mutations of a strip and a lines record: indices past the vertices, restart indices
  // anywhere, odd counts, points and parameters that are not finite or not positive.
  uint32_t seed = 20261227u;
  // A fixed seed gives the same sequence on each run. The low 8 bits are dropped because they
  // repeat after short periods in a generator of this type; unsigned overflow simply wraps.
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  // Picked with next() % 8, so the divisor has to follow the number of values.
  const double specials[] = {0.0, -1.0, 1e30, -1e-30, std::nan(""), HUGE_VAL, 0.5, 3.0};
  for (int round = 0; round < 4000; ++round) {
    const size_t vertices = next() % 6;
    std::vector<OdGePoint3d> points;
    for (size_t i = 0; i < vertices; ++i)
      points.emplace_back(next() % 7 == 0 ? specials[next() % 8] : (next() % 100) * 0.1, (next() % 100) * 0.1,
                          0.0);
    std::vector<OdUInt32> indices;
    const size_t count = next() % 9;
    // The range reaches two past the last vertex, and adding 2 also keeps the divisor above zero
    // when there are no vertices.
    for (size_t i = 0; i < count; ++i)
      indices.push_back(next() % 5 == 0 ? 0xFFFFFFFFu : next() % (vertices + 2));
    CVyIndexedVertexData data = Data(static_cast<CVyIndexedVertexData::Kind>(next() % 5), points, indices);
    // The restart index is often the same 0xFFFFFFFF as the wild indices above, so strips do get
    // split; at other times it can equal a real vertex number.
    if (next() % 2)
      data.SetRestartIndex(next() % 3 == 0 ? 0xFFFFFFFFu : next() % (vertices + 1));
    CVyLineTypeParams params =
      Params(static_cast<float>(specials[next() % 8]), static_cast<float>(specials[next() % 8]),
             next() % 2 == 0, next() % 2 == 0);
    params.m_scale = specials[next() % 8];
    // The call itself is the test: a read outside the arrays would crash or be caught by a memory
    // checker. The values are not compared, as the input may hold NaN or infinity.
    const auto got = Vy_LineType::createLtCoordsVector(data, params, OdGeMatrix3d::kIdentity);
    const bool lines =
      data.GetKind() == CVyIndexedVertexData::kLines || data.GetKind() == CVyIndexedVertexData::kLineStrip;
    // However mangled the indices are, the size depends only on the kind and the number of
    // vertices.
    ASSERT_EQ(got.size(), lines ? vertices : 0u) << "round " << round;
  }
}
} // namespace
