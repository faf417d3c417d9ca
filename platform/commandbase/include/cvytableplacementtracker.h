#pragma once

#include <vector>

#include "DbLine.h"
#include "DbPolyline.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "commandbase_export.h"
#include "cvytracker.h"

class OdDbTable;

// The outline of a new table following the cursor while its insertion point is asked (the sheet
// list table, the data extraction table): a closed rectangle as large as the table, along the
// working plane's axes, with the lines between its rows and columns at their sizes when the caller
// gives the table (setGrid), moved so that the table's position sits under the cursor.
class COMMANDBASE_EXPORT CVyTablePlacementTracker : public CVyEdInputTracker
{
public:
  explicit CVyTablePlacementTracker(CVyDocument* document = nullptr);
  ~CVyTablePlacementTracker() override;

  // The outline of a table whose extents run from lower to upper (the table at the origin).
  void setPolyline(OdGePoint3d lower, OdGePoint3d upper);
  // Four vertices p1, p1 + a, p2, p1 + b; none when either edge is too short.
  void drawRectangle(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGeVector3d& a,
                     const OdGeVector3d& b);

  // The lines between the table's rows and between its columns (none inside a merged cell), where
  // the table lies now (the cursor then moves them with the outline).
  void setGrid(const OdDbTable* table);

  void setValue(const OdGePoint3d& value) override;
  // The cursor's point of every pointer event: the preview follows it.
  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  bool subWorldDraw(CVyTrackerContext* context) override;

  const OdDbPolylinePtr& outline() const { return m_outline; }
  const std::vector<OdDbLinePtr>& grid() const { return m_grid; }
  const OdGePoint3d& lastPoint() const { return m_last; }

private:
  OdDbPolylinePtr m_outline;
  std::vector<OdDbLinePtr> m_grid;
  OdGePoint3d m_last;
};
