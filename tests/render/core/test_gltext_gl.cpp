// Text through the renderer in a 3.3 core context of Mesa's software driver: the glyphs of a
// TrueType font are areas, filled while the view fills text and outlined otherwise, with their
// edges drawn; a vector font keeps its one-pixel strokes.
#include <gtest/gtest.h>

#include <vector>

#include "Gi/GiTextStyle.h"
#include "render/core/corerendererfixture.h"

namespace noru::test::render
{
class TextRendererTest : public CoreRendererFixture
{
protected:
  // The runs of lit (red) pixels along a row, as first and last columns.
  std::vector<std::array<int, 2>> LitRuns(int y)
  {
    std::vector<std::array<int, 2>> runs;
    for (int x = 0; x < kSize; ++x) {
      if (Pixel(x, y) != kRed)
        continue;
      if (!runs.empty() && runs.back()[1] == x - 1)
        runs.back()[1] = x;
      else
        runs.push_back({x, x});
    }
    return runs;
  }
};

TEST_F(TextRendererTest, TrueTypeGlyphsAreFilledWithTextFillAndOutlinedWithout)
{
  // An I 51 pixels high: its upright is a band about six pixels wide across the middle row.
  struct Case
  {
    const char* what;
    const wchar_t* font;
    bool textFill;
  };
  for (const Case& c : {Case{"filled", L"arial.ttf", true}, Case{"outlined", L"arial.ttf", false},
                        Case{"vector font", L"txt.shx", true}}) {
    SCOPED_TRACE(c.what);
    m_info.m_textFill = c.textFill;
    auto renderer = NewRenderer();
    ASSERT_NE(renderer, nullptr);
    Begin(*renderer, 1.0);
    OdGiTextStyle style;
    style.setFileName(OdString(c.font));
    style.setTextSize(1.6);
    renderer->DrawText(OdGePoint3d(-0.2, -0.8, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, L"I", 1, false,
                       &style);
    renderer->FlushAggregators();
    const std::vector<std::array<int, 2>> runs = LitRuns(32);
    ASSERT_FALSE(runs.empty()) << "the upright crosses the middle row";
    const int left = runs.front()[0], right = runs.back()[1];
    if (c.font[0] == L't') {
      EXPECT_LE(right - left, 2) << "a stroke one pixel wide";
    } else if (c.textFill) {
      EXPECT_EQ(runs.size(), 1u) << "one filled band";
      EXPECT_GE(right - left, 4);
    } else {
      // The band's two long edges with the dark inside between them.
      EXPECT_GE(runs.size(), 2u);
      EXPECT_GE(right - left, 4);
      EXPECT_EQ(Pixel((left + right) / 2, 32), kBlack);
    }
    renderer->EndUpdate();
  }
  m_info.m_textFill = true;
}
} // namespace noru::test::render
