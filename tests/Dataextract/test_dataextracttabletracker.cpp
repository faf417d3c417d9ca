// The extraction table's outline while its insertion point is asked: the command base's table
// placement tracker, which the sheet list places its tables with, following the request's cursor.
#include <QMouseEvent>

#include <type_traits>

#include <gtest/gtest.h>

#include "Dataextract/Output/cdataextracttabletracker.h"
#include "cvyhittestinfo.h"
#include "support/sdk/dbtestsupport.h"

static_assert(std::is_same<CDataextractTableTracker, CVyTablePlacementTracker>::value,
              "the extraction table is placed with the one table placement tracker");

using DataextractTableTracker = noru::test::DbTest;

// The point request hands the tracker its events, not the point: the outline must take the
// cursor from each of them, else it stays where the table was made.
TEST_F(DataextractTableTracker, TheOutlineFollowsTheCursorOfThePointRequest)
{
  CDataextractTableTracker tracker;
  tracker.setPolyline(OdGePoint3d(0, -2, 0), OdGePoint3d(6, 0, 0));
  ASSERT_EQ(tracker.outline()->numVerts(), 4u);
  CVyHitTestInfoImpl hit;
  QMouseEvent event(QEvent::MouseMove, QPointF(0, 0), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  hit.Initialize(nullptr, &event);
  hit.GetCursor().SetRawPoint(OdGePoint3d(4, 5, 0));
  hit.GetCursor().SetFinalPoint(OdGePoint3d(4, 5, 0));
  CVyTrackerContext context;
  tracker.Update(&context, &hit);
  OdGePoint3d first;
  tracker.outline()->getPointAt(0, first);
  EXPECT_TRUE(first.isEqualTo(OdGePoint3d(4, 3, 0))) << first.x << "," << first.y;
  EXPECT_TRUE(tracker.grid().empty()) << "the extraction table's outline has no grid";
}
