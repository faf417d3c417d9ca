// Colours and extents through the developer API: RGB values of colour numbers, the window
// colour kinds without a preference, and the extents of an entity, a selection set and the
// drawing.
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbViewportTable.h"
#include "DbViewportTableRecord.h"
#include "apitestsupport.h"

using namespace noru::test::devapi;

namespace
{
// Draws lines into the fixture's model space and checks what the developer API answers for colour
// numbers, extents and tiled viewports. The line helper appends an entity and hands back its
// two-word name, which the extents test passes to the bounding box and selection set calls. The
// viewport test edits the drawing's record directly and then reads it back as a list. Result lists
// and sets belong to the test, which frees them with the call that matches their kind and width.
class DisplayTest : public ApiTest
{
protected:
  // A plain array cannot be returned by value, so the two words travel inside a struct. A pointer
  // to words is good only while the struct lives, so callers keep the result in a local.
  struct Name
  {
    qpx_name words = {0, 0};
  };
  Name line(const OdGePoint3d& from, const OdGePoint3d& to)
  {
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr entity = OdDbLine::createObject();
    entity->setStartPoint(from);
    entity->setEndPoint(to);
    Name name;
    CVyAPI::GetEntityName(space->appendOdDbEntity(entity), name.words);
    return name;
  }
};

TEST_F(DisplayTest, ColourNumbersGiveTheirRgbValues)
{
  struct
  {
    int number;
    int rgb;
  } colours[] = {{1, 0xff0000}, {3, 0x00ff00}, {5, 0x0000ff}, {7, 0xffffff}};
  for (const auto& c : colours) {
    EXPECT_EQ(c.rgb, api.qpx_getrgb(c.number)) << c.number;
    std::uint32_t rgb = 0;
    ASSERT_EQ(QPX_OK, api.qpx_getcolorref(c.number, &rgb));
    EXPECT_EQ(static_cast<std::uint32_t>(c.rgb), rgb);
  }
  std::uint32_t rgb = 0;
  ASSERT_EQ(QPX_OK, api.qpx_getcolorref(256, &rgb)) << "by layer follows the current layer";
  EXPECT_EQ(0xffffffu, rgb);
  // 257 is the first number past 256, which was accepted just above as by layer.
  for (int bad : {-1, 257})
    EXPECT_EQ(QPX_ERROR, api.qpx_getcolorref(bad, &rgb)) << bad;
  EXPECT_EQ(QPX_ERROR, api.qpx_getcolorref(1, nullptr));
  EXPECT_EQ(QPX_ERROR, api.qpx_setcolorref(1, 0, &rgb));
  int number = 0;
  EXPECT_EQ(QPX_OK, api.qpx_getdesktopcolor(1, &number));
  EXPECT_EQ(7, number);
  EXPECT_EQ(QPX_ERROR, api.qpx_getdesktopcolor(6, &number));
  EXPECT_EQ(QPX_ERROR, api.qpx_setdesktopcolor(0, 257));
}

TEST_F(DisplayTest, ExtentsOfAnEntityASelectionSetAndNothingValid)
{
  const Name firstLine = line(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 3, 0));
  const std::uint64_t* first = firstLine.words;
  const Name secondLine = line(OdGePoint3d(-2, 5, 1), OdGePoint3d(1, 1, 1));
  const std::uint64_t* second = secondLine.words;
  double low[3], high[3];
  ASSERT_EQ(QPX_OK, api.qpx_boundingbox(first, low, high));
  EXPECT_EQ(std::vector<double>({0, 0, 0, 4, 3, 0}),
            std::vector<double>({low[0], low[1], low[2], high[0], high[1], high[2]}));
  qpx_name set = {0, 0};
  ASSERT_EQ(QPX_OK, api.qpx_ssadd(first, nullptr, set, 0));
  qpx_name same = {0, 0};
  ASSERT_EQ(QPX_OK, api.qpx_ssadd(second, set, same, 0));
  // The box is joined axis by axis: the first line spans x 0 to 4, y 0 to 3 and z 0, the second x
  // -2 to 1, y 1 to 5 and z 1, so the corners are (-2, 0, 0) and (4, 5, 1).
  ASSERT_EQ(QPX_OK, api.qpx_boundingbox(set, low, high));
  EXPECT_EQ(std::vector<double>({-2, 0, 0, 4, 5, 1}),
            std::vector<double>({low[0], low[1], low[2], high[0], high[1], high[2]}));
  api.qpx_ssfree(set);
  const qpx_name missing = {0, 0x7fffffffffffull};
  EXPECT_EQ(QPX_ERROR, api.qpx_boundingbox(missing, low, high));
  EXPECT_EQ(QPX_ERROR, api.qpx_boundingbox(first, nullptr, high));
  EXPECT_EQ(QPX_OK, api.qpx_boundingbox(nullptr, low, high)) << "the drawing's header extents";
}
TEST_F(DisplayTest, ViewportsListTheirNumberAndCornersCurrentFirst)
{
  {
    // The drawing's one tiled viewport, made narrower.
    OdDbViewportTablePtr table = drawing->getViewportTableId().safeOpenObject();
    // Opened for write inside the braces, so the record is closed again before the API reads the
    // viewports.
    OdDbViewportTableRecordPtr first =
      OdDbViewportTableRecord::cast(table->getAt(L"*Active").openObject(OdDb::kForWrite));
    ASSERT_FALSE(first.isNull());
    first->setLowerLeftCorner(OdGePoint2d(0.25, 0.0));
    first->setUpperRightCorner(OdGePoint2d(0.5, 1.0));
  }
  qpx_resbufW* list = nullptr;
  ASSERT_EQ(QPX_OK, api.qpx_vportsW(&list));
  ASSERT_EQ(3, lengthOf(list));
  std::vector<short> numbers;
  std::vector<double> corners;
  // One viewport gives three nodes, a number and two corner points. They are sorted by code here,
  // keeping x and y and leaving out z.
  for (qpx_resbufW* node = list; node; node = node->next) {
    if (node->type == QPX_T_SHORT)
      numbers.push_back(node->value.shortValue);
    else if (node->type == QPX_T_POINT)
      corners.insert(corners.end(), {node->value.point[0], node->value.point[1]});
  }
  EXPECT_EQ(std::vector<short>({2}), numbers) << "the position in id order plus 2";
  EXPECT_EQ(std::vector<double>({0.25, 0, 0.5, 1}), corners);
  api.qpx_relrbW(list);
  qpx_resbufA* narrow = nullptr;
  ASSERT_EQ(QPX_OK, api.qpx_vportsA(&narrow));
  EXPECT_EQ(3, lengthOf(narrow));
  api.qpx_relrbA(narrow);
  EXPECT_EQ(QPX_ERROR, api.qpx_vportsW(nullptr));
}
} // namespace
