#pragma once

#include "DbPolyline.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "Dataextract/Settings/dataextract_export.h"
#include "cvytracker.h"

// The outline of a new extraction table following the cursor while its insertion point is asked:
// a closed rectangle as large as the table, along the working plane's axes, moved so that the
// table's position sits under the cursor.
class DATAEXTRACT_EXPORT CDataextractTableTracker : public CVyEdInputTracker
{
public:
  explicit CDataextractTableTracker(CVyDocument* document = nullptr);
  ~CDataextractTableTracker() override;

  // The outline of a table whose extents run from lower to upper (the table at the origin).
  void setPolyline(OdGePoint3d lower, OdGePoint3d upper);
  // Four vertices p1, p1 + a, p2, p1 + b; none when either edge is too short.
  void drawRectangle(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGeVector3d& a,
                     const OdGeVector3d& b);

  void setValue(const OdGePoint3d& value) override;
  bool subWorldDraw(CVyTrackerContext* context) override;

  const OdDbPolylinePtr& outline() const { return m_preview; }
  const OdGePoint3d& lastPoint() const { return m_last; }

private:
  OdDbPolylinePtr m_preview;
  OdGePoint3d m_last;
};
