// The preview widget, the grid density test and the group test over drawings of the SDK stand-in.
#include <QImage>

#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbGroup.h"
#include "DbLine.h"
#include "Gi/GiRasterImage.h"
#include "cvygridtracker.h"
#include "cvygrouphandler.h"
#include "cvypreviewwidget.h"
#include "cvyview.h"
#include "support/sdk/dbtestsupport.h"

namespace
{
using noru::test::DbTest;

// Each test gets an empty drawing of its own, so the entity counts and the groups checked below
// come from that test alone.
class DrawingToolsTest : public DbTest
{
protected:
  void SetUp() override { db = newDrawing(); }

  OdDbObjectId addLine(const OdGePoint3d& from, const OdGePoint3d& to)
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(from);
    line->setEndPoint(to);
    // An explicit colour makes the line stand out from the background, which drawnPixels relies
    // on.
    line->setColorIndex(1);
    return space->appendOdDbEntity(line);
  }

  // The number of pixels that differ from the picture's corner (its background).
  static int drawnPixels(const QImage& picture)
  {
    // Pixel (0, 0) must stay blank. If a line covered it, the line's colour would be taken for the
    // background and the count would turn round.
    const QRgb background = picture.pixel(0, 0);
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        drawn += picture.pixel(x, y) != background ? 1 : 0;
    return drawn;
  }

  OdDbDatabasePtr db;
};

// Covers the whole life of a preview: refused without a drawing, painted from one, kept after the
// drawing is released and gone after Destroy.
TEST_F(DrawingToolsTest, ThePreviewPaintsTheDrawingFittedAndKeepsItAfterTheDrawingGoes)
{
  CVyPreviewWidget preview;
  preview.resize(100, 100);
  EXPECT_FALSE(preview.CreatePreview(nullptr));
  EXPECT_FALSE(preview.HasPreview());

  // A diagonal far from the origin: fitted, it crosses the picture's middle.
  addLine(OdGePoint3d(5000, 5000, 0), OdGePoint3d(5100, 5100, 0));
  // The two diagonals cross at (5050, 5050). Fitted into 100 by 100 pixels, that point lands at
  // pixel (50, 50), which is compared with the corner below.
  addLine(OdGePoint3d(5000, 5100, 0), OdGePoint3d(5100, 5000, 0));
  ASSERT_TRUE(preview.CreatePreview(db, true, true, false));
  EXPECT_EQ(preview.GetEntitiesDrawn(), 2);
  const QImage picture = preview.GetPicture();
  ASSERT_EQ(picture.size(), QSize(100, 100));
  EXPECT_NE(picture.pixel(50, 50), picture.pixel(0, 0)) << "the crossing is in the middle";
  EXPECT_GT(drawnPixels(picture), 100);

  // Lets go of the fixture's pointer, so the following paint has to come from the stored picture
  // and not from the drawing.
  db.release();
  preview.grab(); // paints the kept picture
  EXPECT_TRUE(preview.HasPreview());
  preview.Destroy();
  EXPECT_FALSE(preview.HasPreview());
}

TEST_F(DrawingToolsTest, ThePreviewShowsABlockOrAStoredPictureAndRefusesAnEmptyOne)
{
  CVyPreviewWidget preview;
  preview.resize(64, 64);
  addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  ASSERT_TRUE(preview.CreatePreviewForDrawable(space));
  EXPECT_EQ(preview.GetEntitiesDrawn(), 1);
  EXPECT_GT(drawnPixels(preview.GetPicture()), 10);

  OdSmartPtr<OdGiRasterImageMem> stored = OdGiRasterImageMem::create(4, 2, 24);
  // Bottom row first, blue-green-red: the bottom row red, the top row left black.
  for (OdUInt32 x = 0; x < 4; ++x)
    stored->scanLine(0)[x * 3 + 2] = 255;
  // The picture keeps its own size of 4 by 2, although the widget is 64 by 64.
  ASSERT_TRUE(preview.LoadPreview(stored, true));
  ASSERT_EQ(preview.GetPicture().size(), QSize(4, 2));
  EXPECT_EQ(QColor(preview.GetPicture().pixel(0, 1)), QColor(Qt::red));
  EXPECT_EQ(QColor(preview.GetPicture().pixel(0, 0)), QColor(Qt::black));

  // A refused picture also drops the one shown before, so HasPreview is false afterwards.
  EXPECT_FALSE(preview.LoadPreview(OdGiRasterImageMem::create(0, 0)));
  EXPECT_FALSE(preview.LoadPreview(OdGiRasterImagePtr()));
  EXPECT_FALSE(preview.HasPreview());
}

TEST_F(DrawingToolsTest, TheGridIsTooDenseOnlyWhenItsLinesWouldCrowdTheView)
{
  struct Case
  {
    OdGePoint2d grid;
    OdGePoint2d snap;
    double fieldHeight; // drawing units over 100 pixels
    bool tooDense;
  };
  // The distance in pixels is the spacing times 100 / fieldHeight: 10 * 100 / 1000 = 1 is too
  // dense, 10 * 100 / 100 = 10 is not. The zero grids take their snap of 1 or 5 units, giving 1
  // and 5 pixels, so the limit lies somewhere between those two.
  const Case cases[] = {
    {{10, 10}, {10, 10}, 100, false}, // 10 pixels apart
    {{10, 10}, {10, 10}, 1000, true}, // 1 pixel apart
    {{10, 1}, {10, 10}, 100, true},   // the closer direction counts
    {{0, 0}, {1, 1}, 100, true},      // zero spacing follows the snap
    {{0, 0}, {5, 5}, 100, false},
  };
  for (const Case& c : cases) {
    db->setGRIDUNIT(c.grid);
    db->setSNAPUNIT(c.snap);
    CVyView view;
    view.setDeviceSize(100, 100);
    view.setFieldHeight(c.fieldHeight);
    EXPECT_EQ(CVyGridTracker::IsGridTooDense(&view, db), c.tooDense) << c.grid.x << "," << c.grid.y;
  }
  // Without a device size there is no distance in pixels to judge, so the answer is false, as it
  // is for a null view.
  CVyView sizeless;
  EXPECT_FALSE(CVyGridTracker::IsGridTooDense(&sizeless, db));
  EXPECT_FALSE(CVyGridTracker::IsGridTooDense(nullptr, db));
}

TEST_F(DrawingToolsTest, GroupingNeedsASelectedEntityAndUngroupingAGroupMember)
{
  const OdDbObjectId first = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  const OdDbObjectId second = addLine(OdGePoint3d(0, 1, 0), OdGePoint3d(1, 1, 0));
  EXPECT_FALSE(CVyGroupHandler::canGroup(db, {}));
  EXPECT_TRUE(CVyGroupHandler::canGroup(db, {first}));
  EXPECT_FALSE(CVyGroupHandler::canGroup(db, {db->getLayerZeroId()})) << "a layer is no entity";
  EXPECT_FALSE(CVyGroupHandler::canUngroup(db, {first, second}));

  // The argument asks for the group dictionary to be created if the drawing has none yet.
  OdDbDictionaryPtr groups = db->getGroupDictionaryId(true).safeOpenObject(OdDb::kForWrite);
  OdDbGroupPtr group = OdDbGroup::createObject();
  groups->setAt(L"PAIR", group);
  group->append(second);
  // Group and dictionary are open for writing and must be closed before canUngroup looks for the
  // members.
  group.release();
  groups.release();
  // One member in the selection is enough: second is in the group, first is not.
  EXPECT_TRUE(CVyGroupHandler::canUngroup(db, {first, second}));
  EXPECT_FALSE(CVyGroupHandler::canUngroup(db, {first}));
  EXPECT_FALSE(CVyGroupHandler::canUngroup(nullptr, {second}));
  // No document is active here.
  EXPECT_FALSE(CVyGroupHandler::canGroup());
  EXPECT_FALSE(CVyGroupHandler::canUngroup());
}
} // namespace
