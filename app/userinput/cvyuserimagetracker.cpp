/*
 * Works out the pixel size at which an image spanned by two corners appears in a view. SetCorners
 * stores the corners, and CalculateImageSize turns them into m_width and m_height. The tracker
 * registers with the document manager for its lifetime, so it can drop its document pointer when
 * that document is destroyed.
 */
#include "userinput/cvyuserimagetracker.h"

#include <algorithm>
#include <cmath>

#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvyview.h"

namespace
{
CVyDocumentManager* managerOf()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}

bool along(const OdGeVector3d& v, const OdGeVector3d& axis)
{
  return v.length() > 0.0 && v.isParallelTo(axis);
}
} // namespace

CVyUserImageTracker::CVyUserImageTracker(CVyDocument* document)
  : CVyTracker(CVyString(L"CVyUserImageTracker")), m_document(document)
{
  if (CVyDocumentManager* manager = managerOf())
    manager->AddReactor(this);
}

CVyUserImageTracker::~CVyUserImageTracker()
{
  if (CVyDocumentManager* manager = managerOf())
    manager->RemoveReactor(this);
}

void CVyUserImageTracker::DocumentToBeDestroyed(CVyDocument* document)
{
  if (document && document == m_document) {
    m_active = false;
    m_document = nullptr;
  }
}

void CVyUserImageTracker::SetCorners(const OdGePoint3d& first, const OdGePoint3d& second)
{
  m_first = first;
  m_second = second;
}

void CVyUserImageTracker::CalculateImageSize(CVyTrackerContext* context)
{
  // Both stay -1 on every early return, so a size from an earlier call never survives.
  m_width = m_height = -1;
  CVyView* view = context ? context->GetVyView() : nullptr;
  if (!view)
    return;
  // The eye frame gives the orientation, the device scale the pixels.
  const OdGeMatrix3d m = view->worldToEye();
  OdGeVector3d x(m_second.x - m_first.x, 0.0, 0.0);
  OdGeVector3d y(0.0, m_second.y - m_first.y, 0.0);
  x.transformBy(m);
  y.transformBy(m);
  const OdGeVector3d z = x.crossProduct(y);
  // Opposite directions count as parallel, so the corners may come in either order; a zero side or
  // a rotated view gives no size.
  if (!along(x, OdGeVector3d::kXAxis) || !along(y, OdGeVector3d::kYAxis) || !along(z, OdGeVector3d::kZAxis))
    return;
  const double ppu = view->PixelsPerUnit();
  const double w = std::fabs(x.x) * ppu;
  const double h = std::fabs(y.y) * ppu;
  // At 2 pixels per unit, a side of 4 units gives 8 pixels and is refused; one of 3000 units gives
  // 6000 and is cut to 2048.
  if (w < 10.0 || h < 10.0)
    return;
  m_width = static_cast<int>(std::min(w, 2048.0));
  m_height = static_cast<int>(std::min(h, 2048.0));
}
