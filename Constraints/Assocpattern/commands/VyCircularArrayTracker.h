#pragma once

#include "Assocpattern/Service/assocpattern_export.h"
#include "DbEntity.h"
#include "DbObjectId.h"
#include "cvytracker.h"

// While a grip command waits on a polar array: the circle its items lie on, or the arc they
// span, in grey, read anew from the array at every redraw.
class ASSOCPATTERN_EXPORT CVyCircularArrayTracker : public CVyTracker
{
public:
  explicit CVyCircularArrayTracker(const OdDbObjectId& arrayId);

  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  void DrawTracker(CVyTrackerContext* context) override;
  void DrawDDTracker(CVyTrackerContext* context) override;

  // The circle or arc as an entity (null when the id is no polar array): what is drawn.
  OdSmartPtr<OdDbEntity> MakeCurve() const;

  static constexpr int kGrey = 153;

private:
  OdDbObjectId m_arrayId;
};
