/*
 * Hands cursor points to a caller's callback and keeps the transform it returns. Update passes the
 * hit's final point to setValue, which scans it unless setValueFinal is running; that one scans
 * after the base call instead.
 */
#include "userinput/cvyqpxdraggentracker.h"

#include "cvyhittestinfo.h"

CVyQPXDragGenTracker::CVyQPXDragGenTracker(CVyDocument* document, CVySelectionSet* set, ScanFunction scan)
  : CVyEdInputTracker(document, nullptr), m_set(set), m_scan(scan)
{}

void CVyQPXDragGenTracker::scan(const OdGePoint3d& point)
{
  if (!m_scan)
    return;
  double p[3] = {point.x, point.y, point.z};
  double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  // The matrix starts as identity, so a callback that writes nothing yields identity. On -5001 the
  // previous transform stays and m_failed is set.
  if (m_scan(p, m) == -5001) {
    m_failed = true;
    return;
  }
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      m_transform.entry[row][column] = m[row][column];
}

int CVyQPXDragGenTracker::Update(CVyTrackerContext* context, CVyHitTestInfo* hit)
{
  if (hit)
    setValue(hit->GetCursor().GetFinalPoint());
  return CVyEdInputTracker::Update(context, hit);
}

void CVyQPXDragGenTracker::setValue(const OdGePoint3d& value)
{
  CVyEdInputTracker::setValue(value);
  if (!m_final)
    scan(value);
}

void CVyQPXDragGenTracker::setValueFinal(const OdGePoint3d& value)
{
  // The base may pass the point on to setValue; the callback sees the final point once.
  m_final = true;
  CVyEdInputTracker::setValueFinal(value);
  m_final = false;
  scan(value);
}
