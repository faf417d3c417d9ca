#include <vector>

#include "DbPolyline.h"
#include "cvyselectionsetimplprivate.h"
#include "support/sdk/drawingfixture.h"

namespace
{
// Records what the set announces, as the main set does for highlighting.
class NotedSet : public CVySelectionSetImplPrivate
{
public:
  int started = 0, ended = 0;
  std::vector<OdDbObjectId> appended, removed;

protected:
  void OnSelectionStarted() override { ++started; }
  void OnSelectionEnded() override { ++ended; }
  void OnAppended(const OdDbObjectId& id) override { appended.push_back(id); }
  void OnRemoved(const OdDbObjectId& id) override { removed.push_back(id); }
};

// Three entities: a short line and a circle inside the box (-1,-2)..(5,7), and a long line
// that starts inside it and leaves it.
class SelectionTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    shortLine = addLine(0, 0, 4, 0);
    circle = addCircle(2, 5, 1);
    longLine = addLine(3, -1, 12, 3);
    set.SetDatabase(db());
  }
  OdDbObjectId shortLine, circle, longLine;
  NotedSet set;
};
} // namespace

TEST_F(SelectionTest, WindowTakesWhatIsInsideCrossingWhatTouches)
{
  EXPECT_EQ(set.SelectWindow(OdGePoint3d(-1, -2, 0), OdGePoint3d(5, 7, 0)), 2);
  EXPECT_EQ(set.GetIds(), std::vector<OdDbObjectId>({shortLine, circle}));
  EXPECT_EQ(set.GetLastStatus(), CVySelectionSetImplPrivate::kNormal);

  set.Clear();
  EXPECT_EQ(set.SelectCrossing(OdGePoint3d(5, 7, 0), OdGePoint3d(-1, -2, 0)), 3) << "corners in any order";
  EXPECT_EQ(set.Length(), 3);

  // Box: left to right is a window, right to left a crossing.
  set.Clear();
  EXPECT_EQ(set.SelectBox(OdGePoint3d(-1, -2, 0), OdGePoint3d(5, 7, 0)), 2);
  set.Clear();
  EXPECT_EQ(set.SelectBox(OdGePoint3d(5, 7, 0), OdGePoint3d(-1, -2, 0)), 3);
}

TEST_F(SelectionTest, CrossingFollowsTheLineNotItsBox)
{
  // Inside the long line's box but above the line itself.
  EXPECT_EQ(set.SelectCrossing(OdGePoint3d(4, 2, 0), OdGePoint3d(6, 2.8, 0)), 0);
  EXPECT_EQ(set.GetLastStatus(), CVySelectionSetImplPrivate::kNone);
  EXPECT_EQ(set.SelectCrossing(OdGePoint3d(7, 0, 0), OdGePoint3d(8, 2, 0)), 1);
  EXPECT_TRUE(set.IsMember(longLine));
}

TEST_F(SelectionTest, PolygonsFencePointAllAndLast)
{
  const std::vector<OdGePoint3d> triangle = {{-2, -1, 0}, {8, -1, 0}, {2, 12, 0}};
  EXPECT_EQ(set.SelectWindowPolygon(triangle), 2);
  set.Clear();
  EXPECT_EQ(set.SelectCrossingPolygon(triangle), 3);
  set.Clear();
  EXPECT_EQ(set.SelectWindowPolygon({{0, 0, 0}, {1, 1, 0}}), 0) << "two points are no polygon";

  // A fence through the circle's box and the short line only.
  EXPECT_EQ(set.SelectFence({{1, -0.5, 0}, {1.5, 5, 0}}), 2);
  EXPECT_TRUE(set.IsMember(shortLine));
  EXPECT_TRUE(set.IsMember(circle));
  set.Clear();

  // A pick takes the nearest entity within the aperture only.
  EXPECT_EQ(set.SelectByPoint(OdGePoint3d(3.1, 0.2, 0), 0.5), 1);
  EXPECT_EQ(set.GetAt(0), shortLine);
  EXPECT_EQ(set.SelectByPoint(OdGePoint3d(2, 6.1, 0), 0.5), 1);
  EXPECT_TRUE(set.IsMember(circle));
  EXPECT_EQ(set.SelectByPoint(OdGePoint3d(2, 5, 0), 0.5), 0) << "the circle's centre is not on it";

  set.Clear();
  EXPECT_EQ(set.SelectAll(), 3);
  set.Clear();
  EXPECT_EQ(set.SelectLast(), 1);
  EXPECT_EQ(set.GetAt(0), longLine);
}

TEST_F(SelectionTest, ContentRemoveModeFiltersAndNotes)
{
  EXPECT_FALSE(set.Add(OdDbObjectId()));
  EXPECT_TRUE(set.Add(circle));
  EXPECT_FALSE(set.Add(circle));
  EXPECT_EQ(set.Append({shortLine, circle, longLine}), 2);
  EXPECT_EQ(set.GetIds(), std::vector<OdDbObjectId>({circle, shortLine, longLine}));
  EXPECT_EQ(set.GetAt(7), OdDbObjectId());

  const std::vector<OdDbObjectId> saved = set.Save();
  set.SetRemoveMode(true);
  EXPECT_EQ(set.SelectWindow(OdGePoint3d(-1, -2, 0), OdGePoint3d(5, 7, 0)), 2);
  EXPECT_EQ(set.GetIds(), std::vector<OdDbObjectId>({longLine}));
  EXPECT_EQ(set.removed, std::vector<OdDbObjectId>({shortLine, circle}));
  set.SetRemoveMode(false);
  set.Restore(saved);
  EXPECT_EQ(set.Length(), 3);

  set.Clear();
  set.AddObjectFilter([](const OdDbEntity* e) { return dynamic_cast<const OdDbLine*>(e) != nullptr; });
  EXPECT_EQ(set.SelectAll(), 2);
  EXPECT_FALSE(set.IsMember(circle));
  set.ClearObjectFilters();
  EXPECT_GE(set.started, 2);
  EXPECT_EQ(set.started, set.ended);

  // Erased entities leave the set on RemoveInvalid and are not selected any more.
  set.Clear();
  set.SelectAll();
  longLine.openObject(OdDb::kForWrite)->erase();
  EXPECT_EQ(set.RemoveInvalid(), 1);
  EXPECT_EQ(set.Length(), 2);
  set.Clear();
  EXPECT_EQ(set.SelectAll(), 2);
}

TEST_F(SelectionTest, WithoutADrawingNothingIsSelected)
{
  CVySelectionSetImplPrivate empty;
  EXPECT_EQ(empty.SelectAll(), 0);
  EXPECT_EQ(empty.GetLastStatus(), CVySelectionSetImplPrivate::kError);
  EXPECT_EQ(empty.SelectByPoint(OdGePoint3d(0, 0, 0), 1), 0);
  EXPECT_EQ(empty.GetLastStatus(), CVySelectionSetImplPrivate::kError);
}

TEST_F(SelectionTest, ASetAllowingDuplicatesTakesAnEntityPickedAgain)
{
  set.AllowDuplicates(true);
  EXPECT_TRUE(set.Add(circle));
  EXPECT_TRUE(set.Add(circle));
  EXPECT_EQ(set.SelectLast(), 1);
  EXPECT_EQ(set.SelectLast(), 1);
  EXPECT_EQ(set.GetIds(), std::vector<OdDbObjectId>({circle, circle, longLine, longLine}));
  EXPECT_FALSE(set.Add(OdDbObjectId()));
  set.AllowDuplicates(false);
  EXPECT_FALSE(set.Add(circle)) << "without the setting a member is not taken again";
}
