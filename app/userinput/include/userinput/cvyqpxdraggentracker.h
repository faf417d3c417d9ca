#pragma once

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "cvytracker.h"

class CVySelectionSet;

// The tracker of a developer drag: asks the caller's transformation callback for the matrix of
// every cursor point (the preview of the selection) and once more for the answered point.
class CVyQPXDragGenTracker : public CVyEdInputTracker
{
public:
  using ScanFunction = int (*)(double* point, double (*matrix)[4]);

  CVyQPXDragGenTracker(CVyDocument* document, CVySelectionSet* set, ScanFunction scan);

  CVyString GetName() const override { return CVyString(L"CVyQPXDragGenTracker"); }
  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  void setValue(const OdGePoint3d& value) override;
  void setValueFinal(const OdGePoint3d& value) override;

  CVySelectionSet* GetSelectionSet() const { return m_set; }
  const OdGeMatrix3d& GetTransform() const { return m_transform; }
  // The callback answered -5001 (it wants the drag to stop).
  bool HasFailed() const { return m_failed; }

private:
  void scan(const OdGePoint3d& point);

  CVySelectionSet* m_set;
  ScanFunction m_scan;
  OdGeMatrix3d m_transform;
  bool m_failed = false;
  bool m_final = false;
};
