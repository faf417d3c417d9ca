#pragma once

#include "DbEnums.h"
#include "DbOrthographicView.h"
#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "commandbase_export.h"
#include "cvyucshistoryrecord.h"

class OdDbDatabase;

// One saved UCS of a drawing's UCS history: origin, axes, the named UCS it came from (null when
// none) and its orthographic view (kNonOrthoView when none).
class COMMANDBASE_EXPORT CVyCCSInfo : public CVyUCSHistoryRecord
{
public:
  CVyCCSInfo() = default;
  CVyCCSInfo(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis,
             const OdDbObjectId& named = OdDbObjectId(), OdDb::OrthographicView view = OdDb::kNonOrthoView);

  // The current UCS of the drawing's active space (model space, or paper space while a paper
  // layout is active); nothing changes for a null drawing.
  void Init(OdDbDatabase* database);

  const OdGePoint3d& GetOrigin() const { return m_origin; }
  const OdGeVector3d& GetXAxis() const { return m_xAxis; }
  const OdGeVector3d& GetYAxis() const { return m_yAxis; }
  OdDb::OrthographicView GetOrthoCCS() const { return m_view; }
  // The coordinate system as a matrix from UCS to world coordinates.
  OdGeMatrix3d GetMatrix() const;

  CVyHistoryItem* Clone() const override;
  bool IsSameCCS(const CVyUCSHistoryRecord& other) const override;
  OdDbObjectId GetNamedCCS() const override { return m_named; }
  // The named UCS was erased: the record keeps its axes and forgets the name.
  void Validate() override { m_named = OdDbObjectId(); }

  bool operator==(const CVyCCSInfo& other) const;
  bool operator!=(const CVyCCSInfo& other) const { return !(*this == other); }

private:
  OdGePoint3d m_origin;
  OdGeVector3d m_xAxis = OdGeVector3d::kXAxis;
  OdGeVector3d m_yAxis = OdGeVector3d::kYAxis;
  OdDbObjectId m_named;
  OdDb::OrthographicView m_view = OdDb::kNonOrthoView;
};
