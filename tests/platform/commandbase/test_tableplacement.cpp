// The outline of a new table while its insertion point is asked, as the sheet list and the data
// extraction place their tables: the events of the point request move it, with its grid.
#include <QMouseEvent>

#include <gtest/gtest.h>

#include "DbTable.h"
#include "support/sdk/drawingfixture.h"
#include "cvyhittestinfo.h"
#include "cvytableplacementtracker.h"

namespace
{
CVyHitTestInfoImpl cursorAt(double x, double y)
{
  CVyHitTestInfoImpl hit;
  QMouseEvent event(QEvent::MouseMove, QPointF(0, 0), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  hit.Initialize(nullptr, &event);
  hit.GetCursor().SetRawPoint(OdGePoint3d(x, y, 0));
  hit.GetCursor().SetFinalPoint(OdGePoint3d(x, y, 0));
  return hit;
}

OdGePoint3d corner(const CVyTablePlacementTracker& tracker, unsigned index)
{
  OdGePoint3d point;
  tracker.outline()->getPointAt(index, point);
  return point;
}

using TablePlacement = DrawingTest;
} // namespace

// With a table (the sheet list's) the grid goes along; without one (the extraction table's) the
// outline alone, drawn once per event.
TEST_F(TablePlacement, EachEventOfThePointRequestMovesTheOutlineAndItsGridUnderTheCursor)
{
  OdDbTablePtr table = OdDbTable::createObject();
  table->setSize(3, 2);
  for (OdUInt32 row = 0; row < 3; ++row)
    table->setRowHeight(row, 1);
  table->setColumnWidth(0, 3);
  table->setColumnWidth(1, 5);
  for (const bool withGrid : {true, false}) {
    SCOPED_TRACE(withGrid ? "with the table's grid" : "the outline only");
    CVyTablePlacementTracker tracker;
    tracker.setPolyline(OdGePoint3d(0, -3, 0), OdGePoint3d(8, 0, 0));
    if (withGrid)
      tracker.setGrid(table.get());
    ASSERT_EQ(tracker.outline()->numVerts(), 4u);
    const size_t lines = withGrid ? 3u : 0u; // two rows' lines and one column's
    EXPECT_EQ(tracker.grid().size(), lines);

    CVyTrackerContext context;
    CVyHitTestInfoImpl hit = cursorAt(10, 1);
    tracker.Update(&context, &hit);
    EXPECT_TRUE(corner(tracker, 0).isEqualTo(OdGePoint3d(10, -2, 0)))
      << corner(tracker, 0).x << "," << corner(tracker, 0).y;
    hit = cursorAt(12, 1);
    tracker.Update(&context, &hit);
    EXPECT_TRUE(corner(tracker, 2).isEqualTo(OdGePoint3d(20, 1, 0)))
      << corner(tracker, 2).x << "," << corner(tracker, 2).y;
    if (withGrid) {
      EXPECT_TRUE(tracker.grid().front()->startPoint().isEqualTo(OdGePoint3d(12, 0, 0)));
      EXPECT_TRUE(tracker.grid().back()->endPoint().isEqualTo(OdGePoint3d(15, -2, 0)))
        << tracker.grid().back()->endPoint().x << "," << tracker.grid().back()->endPoint().y;
    }

    CVyTrackerContext drawn;
    tracker.DrawTracker(&drawn);
    EXPECT_EQ(drawn.DrawnItems().size(), 1 + lines);
  }
}
