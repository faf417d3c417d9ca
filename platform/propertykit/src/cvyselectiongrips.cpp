#include "cvyselectiongrips.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_set>

#include "DbEntity.h"
#include "DbHostAppServices.h"
#include "Gi/GiWorldDraw.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "cvyrendertrace.h"
#include "cvysystemservices.h"
#include "cvytracker.h"
#include "cvyview.h"

namespace
{
OdDbHostAppServices* hostVars()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetHostAppServices() : nullptr;
}

double unitsPerPixelOf(const CVyView* view)
{
  const double ppu = view ? view->PixelsPerUnit() : 0.0;
  return ppu > 0.0 && std::isfinite(ppu) ? 1.0 / ppu : 0.0;
}

// Filled squares of one colour, laid in the view's plane.
class GripSquares : public OdGiDrawable
{
public:
  std::vector<OdGePoint3d> centres;
  OdGeVector3d across = OdGeVector3d::kXAxis; // half a square's width along the screen's x
  OdGeVector3d up = OdGeVector3d::kYAxis;     // and along its y
  OdUInt16 color = 160;

  OdUInt32 setAttributes(OdGiDrawableTraits* traits) const override
  {
    if (traits)
      traits->setColor(color);
    return kDrawableNone;
  }
  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    draw->subEntityTraits().setColor(color);
    draw->subEntityTraits().setFillType(kOdGiFillAlways);
    for (const OdGePoint3d& c : centres) {
      const OdGePoint3d corners[4] = {c - across - up, c + across - up, c + across + up, c - across + up};
      draw->geometry().polygon(4, corners);
    }
    return true;
  }
  OdResult getGeomExtents(OdGeExtents3d& extents) const override
  {
    if (centres.empty())
      return eInvalidExtents;
    extents.set(centres.front(), centres.front());
    for (const OdGePoint3d& c : centres) {
      extents.addPoint(c - across - up);
      extents.addPoint(c + across + up);
    }
    return eOk;
  }
};

// A grip that draws itself through its callback.
class SelfDrawnGrip : public OdGiDrawable
{
public:
  CVyGripToDraw grip;
  double size = 1.0;

  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    GripWorldDrawPtr callback = grip.data ? grip.data->worldDrawFunc() : nullptr;
    if (!callback)
      return true;
    try {
      callback(grip.data, draw, grip.entityId, grip.type, nullptr, size);
    } catch (const OdError&) {
      // A grip that cannot draw itself is left out; the others still show.
    }
    return true;
  }
  OdResult getGeomExtents(OdGeExtents3d& extents) const override
  {
    if (!grip.data)
      return eInvalidExtents;
    const OdGePoint3d& p = grip.data->gripPoint();
    extents.set(p - OdGeVector3d(size, size, size), p + OdGeVector3d(size, size, size));
    return eOk;
  }
};
} // namespace

CVyGripLook CVyGripLook::Current()
{
  CVyGripLook look;
  if (OdDbHostAppServices* vars = hostVars()) {
    look.size = std::max<int>(vars->getGRIPSIZE(), 1);
    look.warm = vars->getGRIPCOLOR();
    look.hover = vars->getGRIPHOVER();
    look.hot = vars->getGRIPHOT();
  }
  return look;
}

int CVyGripLook::ColorOf(OdDbGripOperations::DrawType type) const
{
  switch (type) {
  case OdDbGripOperations::kHoverGrip:
    return hover;
  case OdDbGripOperations::kHotGrip:
  case OdDbGripOperations::kDragImageGrip:
    return hot;
  default:
    return warm;
  }
}

void VyDrawGrips(CVyTrackerContext* context, const std::vector<CVyGripToDraw>& grips, const CVyGripLook& look)
{
  if (!context || grips.empty())
    return;
  const CVyView* view = context->GetVyView();
  const double unit = unitsPerPixelOf(view);
  if (unit <= 0.0)
    return;
  const double half = look.size * unit;
  OdGeVector3d up = view->upVector();
  OdGeVector3d across = view->viewDir().crossProduct(up);
  if (up.isZeroLength() || across.isZeroLength()) {
    up = OdGeVector3d::kYAxis;
    across = OdGeVector3d::kXAxis;
  }
  up = up.normal() * half;
  across = across.normal() * half;
  std::map<int, OdSmartPtr<GripSquares>> squares;
  std::vector<OdSmartPtr<SelfDrawnGrip>> selfDrawn;
  // Grips off the window are left out: a large selection draws only what shows.
  const OdGeMatrix3d toDevice = view->worldToDevice();
  const double w = view->deviceWidth(), h = view->deviceHeight(), margin = 4.0 * look.size;
  const bool cull = w > 0 && h > 0;
  // Very many grips stand on one another: of the plain ones within a grip's size of each other
  // on the screen one is drawn.
  constexpr size_t kCrowded = 10000;
  const bool thin = cull && grips.size() > kCrowded;
  std::unordered_set<std::uint64_t> taken;
  for (const CVyGripToDraw& grip : grips) {
    if (!grip.data)
      continue;
    if (cull) {
      const OdGePoint3d d = toDevice * grip.data->gripPoint();
      if (d.x < -margin || d.y < -margin || d.x > w + margin || d.y > h + margin)
        continue;
      if (thin && !grip.data->worldDrawFunc() && grip.type == OdDbGripOperations::kWarmGrip) {
        const auto cell = [&](double v) { return static_cast<std::uint64_t>((v + margin) / look.size) & 0xFFFFFu; };
        if (!taken.insert(cell(d.x) << 20 | cell(d.y)).second)
          continue;
      }
    }
    if (grip.data->worldDrawFunc()) {
      auto drawn = OdRxObjectImpl<SelfDrawnGrip>::createObject();
      drawn->grip = grip;
      drawn->size = half;
      selfDrawn.push_back(drawn);
      continue;
    }
    const int color = look.ColorOf(grip.type);
    OdSmartPtr<GripSquares>& batch = squares[color];
    if (batch.isNull()) {
      batch = OdRxObjectImpl<GripSquares>::createObject();
      batch->color = static_cast<OdUInt16>(color);
      batch->across = across;
      batch->up = up;
    }
    batch->centres.push_back(grip.data->gripPoint());
  }
  // Warm grips first: a hover or hot grip lies on top of a warm one at the same place.
  const int order[3] = {look.warm, look.hover, look.hot};
  for (int color : order) {
    auto it = squares.find(color);
    if (it == squares.end())
      continue;
    context->DrawDrawable(it->second.get());
    squares.erase(it);
  }
  for (auto& rest : squares)
    context->DrawDrawable(rest.second.get());
  for (auto& drawn : selfDrawn)
    context->DrawDrawable(drawn.get());
}

// ---------------------------------------------------------------------------------------------

CVySelectionGrips::CVySelectionGrips() = default;
CVySelectionGrips::~CVySelectionGrips() = default;

void CVySelectionGrips::SetCursor(const OdGePoint3d& point, bool inside)
{
  m_cursor = point;
  m_hasCursor = inside;
}

const OdDbGripData* CVySelectionGrips::GetAt(int index) const
{
  return index >= 0 && index < GetCount() ? m_grips[static_cast<size_t>(index)].data.get() : nullptr;
}

OdDbGripData* CVySelectionGrips::GripAt(const OdGePoint3d& point, double distance, OdDbObjectId* entityId) const
{
  const Grip* best = nullptr;
  double nearest = distance;
  for (const Grip& grip : m_grips) {
    const OdGePoint3d& p = grip.data->gripPoint();
    const double d = std::hypot(p.x - point.x, p.y - point.y);
    if (d <= nearest) {
      nearest = d;
      best = &grip;
    }
  }
  if (best && entityId)
    *entityId = best->entityId;
  return best ? best->data.get() : nullptr;
}

int CVySelectionGrips::Collect(const std::vector<OdDbObjectId>& selection, double unitsPerPixel)
{
  m_grips.clear();
  m_ids = selection;
  m_dirty = false;
  OdDbHostAppServices* vars = hostVars();
  const int shown = vars ? vars->getGRIPS() : 2;
  const int limit = vars ? vars->getGRIPOBJLIMIT() : 100;
  if (shown == 0 || (limit > 0 && selection.size() > static_cast<size_t>(limit)) || !OdDbGripPointsPE::desc())
    return 0;
  const int size = vars ? std::max<int>(vars->getGRIPSIZE(), 1) : 5;
  for (const OdDbObjectId& id : selection) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    OdDbGripPointsPEPtr pe = OdDbGripPointsPE::cast(entity.get());
    if (pe.isNull())
      continue;
    OdDbGripDataPtrArray list;
    try {
      pe->getGripPoints(entity, list, unitsPerPixel > 0.0 ? unitsPerPixel : 1.0, size, OdGeVector3d::kZAxis, 0);
    } catch (const OdError&) {
      // An entity whose grips cannot be asked shows none; what it gave is still ours to delete.
    }
    for (unsigned i = 0; i < list.size(); ++i)
      if (list[i])
        m_grips.push_back({std::unique_ptr<OdDbGripData>(list[i]), id});
  }
  return GetCount();
}

void CVySelectionGrips::Draw(CVyTrackerContext* context, const std::vector<OdDbObjectId>& selection)
{
  if (!context)
    return;
  const double unit = unitsPerPixelOf(context->GetVyView());
  // A small selection is asked each time (an edit of its entities shows at once); a large one
  // only when it changes.
  constexpr size_t kAskedEachTime = 100;
  const auto started = std::chrono::steady_clock::now();
  const bool changed = m_dirty || selection != m_ids;
  if (changed || selection.size() <= kAskedEachTime)
    Collect(selection, unit);
  const auto collected = std::chrono::steady_clock::now();
  m_hovered = -1;
  if (m_grips.empty())
    return;
  const CVyGripLook look = CVyGripLook::Current();
  if (m_hasCursor && unit > 0.0) {
    double best = look.size * unit;
    for (size_t i = 0; i < m_grips.size(); ++i) {
      const OdGePoint3d& p = m_grips[i].data->gripPoint();
      const double d = std::max(std::fabs(p.x - m_cursor.x), std::fabs(p.y - m_cursor.y));
      if (d <= best) {
        best = d;
        m_hovered = static_cast<int>(i);
      }
    }
  }
  std::vector<CVyGripToDraw> grips;
  grips.reserve(m_grips.size());
  for (size_t i = 0; i < m_grips.size(); ++i)
    grips.push_back({m_grips[i].data.get(), m_grips[i].entityId,
                     static_cast<int>(i) == m_hovered ? OdDbGripOperations::kHoverGrip
                                                      : OdDbGripOperations::kWarmGrip});
  VyDrawGrips(context, grips, look);
  if (changed && VyRenderTraceOn()) {
    const auto ms = [](auto from, auto to) { return std::chrono::duration<double, std::milli>(to - from).count(); };
    std::fprintf(stderr, "noru: grips: %d of %d entities collected in %.2f ms, drawn in %.2f ms\n", GetCount(),
                 static_cast<int>(selection.size()), ms(started, collected),
                 ms(collected, std::chrono::steady_clock::now()));
  }
}
