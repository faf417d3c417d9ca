// Repeated geometry drawn for a picture: grids of copies and nested blocks draw what lies in the
// picture's window, copies under a pixel as marks of their pixel, within what one picture may draw.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "../db2/blockfixture.h"
#include "support/sdk/girecorder.h"
#include "DbCircle.h"
#include "DbExtension.h"
#include "DbMInsertBlock.h"
#include "Gi/GiBaseVectorizer.h"
#include "RxObjectImpl.h"

namespace
{
using noru::test::GiRecorder;

// World to pixels: `pixels` per unit, the picture's top left at (left, top), y down.
OdGeMatrix3d toPixels(double pixels, double left, double top)
{
  OdGeMatrix3d m;
  m[0][0] = pixels;
  m[1][1] = -pixels;
  m[0][3] = -left * pixels;
  m[1][3] = top * pixels;
  return m;
}

class DrawWindowTest : public blocktest::BlockTest
{
protected:
  void SetUp() override
  {
    BlockTest::SetUp();
    context = OdRxObjectImpl<OdGiContextForDbDatabase>::createObject();
    context->setDatabase(db);
    vectorizer.setContext(context.get());
    vectorizer.setOutput(&recorder);
    recorder.vectorizer = &vectorizer;
  }
  // A block of one circle of radius 0.3 about its origin.
  OdDbObjectId circleBlock(const OdString& name)
  {
    const OdDbObjectId block = addBlock(name);
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setRadius(0.3);
    circle->setColorIndex(1);
    append(block, circle);
    return block;
  }
  OdDbObjectId grid(const OdDbObjectId& block, int rows, int columns, double spacing, const OdGePoint3d& at)
  {
    OdDbMInsertBlockPtr insert = OdDbMInsertBlock::createObject();
    insert->setBlockTableRecord(block);
    insert->setPosition(at);
    insert->setRows(static_cast<OdUInt16>(rows));
    insert->setColumns(static_cast<OdUInt16>(columns));
    insert->setRowSpacing(spacing);
    insert->setColumnSpacing(spacing);
    return append(db->getModelSpaceId(), insert);
  }
  // The block of every level holds ten copies of the one below, along x on odd levels and y on
  // even ones, ten times wider every two levels: circles on every whole point of the square.
  OdDbObjectId nested(int levels)
  {
    OdDbObjectId below = circleBlock(L"L0");
    for (int level = 1; level <= levels; ++level) {
      const OdDbObjectId block = addBlock(OdString(L"L") + OdString(std::to_wstring(level).c_str()));
      const double step = std::pow(10.0, (level - 1) / 2);
      for (int i = 0; i < 10; ++i)
        addReference(block, below, level % 2 ? OdGePoint3d(i * step, 0, 0) : OdGePoint3d(0, i * step, 0));
      below = block;
    }
    return below;
  }
  size_t count(const char* kind) const
  {
    size_t n = 0;
    for (const auto& item : recorder.items)
      n += std::string(item.kind) == kind ? 1 : 0;
    return n;
  }
  void drawIn(const OdDbObjectId& id, const OdGiDrawWindow& window)
  {
    vectorizer.setDrawWindow(&window);
    OdDbEntityPtr entity = id.safeOpenObject();
    vectorizer.doDraw(entity.get());
  }

  OdGiContextForDbDatabasePtr context;
  OdGiBaseVectorizer vectorizer;
  GiRecorder recorder;
};
} // namespace

// Circles of radius 0.3 on every whole point: which show through a window of 10 by 5 units.
TEST_F(DrawWindowTest, AGridDrawsTheCopiesInTheWindowOnly)
{
  struct Case
  {
    const char* what;
    double left, top; // the window's top left, 10 x 5 units at 10 pixels a unit
    size_t circles;
  };
  const OdDbObjectId insert = grid(circleBlock(L"C"), 30000, 30000, 1.0, OdGePoint3d(0, 0, 0));
  for (const Case& c : {Case{"the middle", 15000.5, 15005.5, 10 * 5}, Case{"the corner", -5.0, 2.5, 6 * 3},
                        Case{"the middle of the far edge", 29995.5, 15005.5, 4 * 5},
                        Case{"beside the grid", -20.0, 10.0, 0}}) {
    SCOPED_TRACE(c.what);
    recorder.items.clear();
    const OdGiDrawWindow window(toPixels(10.0, c.left, c.top), 100, 50);
    drawIn(insert, window);
    EXPECT_EQ(count("circle"), c.circles);
    for (const auto& item : recorder.items)
      if (std::string(item.kind) == "circle") {
        EXPECT_GT(item.center.x + 0.3, c.left);
        EXPECT_LT(item.center.x - 0.3, c.left + 10.0);
        EXPECT_GT(item.center.y + 0.3, c.top - 5.0);
        EXPECT_LT(item.center.y - 0.3, c.top);
      }
    EXPECT_TRUE(window.culled());
    EXPECT_FALSE(window.cut());
  }
}

// The whole grid in 300 x 300 pixels: each pixel row of the grid's square covered by one stroke
// across it, no circle: the strokes are as many as the picture's rows, not the copies.
TEST_F(DrawWindowTest, AGridSmallerThanThePixelsShowsEveryPixelItCovers)
{
  const OdDbObjectId insert = grid(circleBlock(L"C"), 30000, 30000, 1.0, OdGePoint3d(0, 0, 0));
  const OdGiDrawWindow window(toPixels(0.01, -0.5, 29999.5), 300, 300);
  drawIn(insert, window);
  EXPECT_EQ(count("circle"), 0u);
  const size_t marks = recorder.items.size();
  EXPECT_GE(marks, size_t(299));
  EXPECT_LE(marks, size_t(301));
  for (const auto& item : recorder.items)
    EXPECT_EQ(item.color, 1) << "the copies' own colour";
  EXPECT_FALSE(window.cut());
}

// 10^20 circles from one reference: zoomed into one, the walk goes down the copies in view only;
// the extents are those of the whole square, measured once per level.
TEST_F(DrawWindowTest, ABlockNestedTwentyDeepDrawsTheLeavesInTheWindow)
{
  const OdDbObjectId top = nested(20);
  const OdDbObjectId reference = addReference(db->getModelSpaceId(), top, OdGePoint3d(-5e9, -5e9, 0));
  const auto start = std::chrono::steady_clock::now();
  OdGeExtents3d extents;
  ASSERT_EQ(OdDbEntityPtr(reference.safeOpenObject())->getGeomExtents(extents), eOk);
  EXPECT_NEAR(extents.minPoint().x, -5e9 - 0.3, 1e-3);
  EXPECT_NEAR(extents.maxPoint().x, 5e9 - 1 + 0.3, 1e-3);
  EXPECT_NEAR(extents.maxPoint().y, 5e9 - 1 + 0.3, 1e-3);
  const OdGiDrawWindow window(toPixels(10.0, 36.5, 54.5), 100, 50);
  drawIn(reference, window);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
  EXPECT_EQ(count("circle"), 10u * 5u);
  for (const auto& item : recorder.items)
    if (std::string(item.kind) == "circle") {
      EXPECT_NEAR(item.center.x, std::round(item.center.x), 1e-6);
      EXPECT_GT(item.center.x, 36.0);
      EXPECT_LT(item.center.x, 47.0);
      EXPECT_GT(item.center.y, 49.0);
      EXPECT_LT(item.center.y, 55.0);
    }
}

// Copies each larger than the picture, two pixels apart: drawn up to the picture's bound, then cut.
TEST_F(DrawWindowTest, CopiesPastWhatOnePictureDrawsAreCutThere)
{
  const OdDbObjectId block = addBlock(L"BIG");
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadius(1000.0);
  append(block, circle);
  const OdDbObjectId insert = grid(block, 3000, 3000, 0.2, OdGePoint3d(0, 0, 0));
  const OdGiDrawWindow window(toPixels(10.0, 0.0, 100.0), 100, 100);
  drawIn(insert, window);
  EXPECT_TRUE(window.cut());
  EXPECT_EQ(count("circle"), size_t(OdGiDrawWindow::kFrameBound));
}

namespace
{
// Counts the entities the walk measures, measuring them as the library does.
class MeasureCount : public CVyDbExtension
{
public:
  void ExecuteInMainThread(std::function<void()> fn) override { fn(); }
  OdResult getGeomExtents(const OdDbEntity* entity, OdGeExtents3d& box, bool exact, bool cache) override
  {
    ++measured;
    return CVyDbExtension::getGeomExtents(entity, box, exact, cache);
  }
  long long measured = 0;
};
} // namespace

// The same 10^20 circles at their extents, 1000 pixels across: copies are under a pixel from a
// few levels down and stand as marks. Every copy met is measured from its block's box, the
// block's entities once for the picture: what a copy costs does not grow with its depth.
TEST_F(DrawWindowTest, ABlockNestedTwentyDeepAtItsExtentsMeasuresEachBlockOnce)
{
  const OdDbObjectId top = nested(20);
  const OdDbObjectId reference = addReference(db->getModelSpaceId(), top, OdGePoint3d(-5e9, -5e9, 0));
  MeasureCount measures;
  SetVyDbExtension(&measures);
  const OdGiDrawWindow window(toPixels(1e-7, -5e9, 5e9), 1000, 1000, 250);
  drawIn(reference, window);
  SetVyDbExtension(nullptr);
  EXPECT_LE(measures.measured, 20 * 10 + 1) << "each block's entities once";
  EXPECT_EQ(count("circle"), 0u);
  // Marks on the pixels of the square, each pixel once, up to what one picture draws.
  EXPECT_GE(recorder.items.size(), size_t(100000));
  EXPECT_LE(recorder.items.size(), size_t(1500 * 1500));
}
