/*
 * Holds an ordered set of entity ids and, in a parallel list, how each was selected. A geometric
 * search first notes its method and points in m_pending; selectWhere then walks one space,
 * applying the filters and the search's own test, and take adds, removes or toggles what was
 * found, stamping m_pending on new entries. Found and removed counts and a status are kept for
 * reporting. Picks on a layout can also reach through its viewports into nested sets, and GetNTHX
 * writes the stored details out as a result buffer list.
 */
#include "cvyselectionsetimplprivate.h"
#include "cvyeditedblock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "DbBlockTableRecord.h"
#include "RxObjectImpl.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "AbstractViewPE.h"
#include "DbLayerTableRecord.h"
#include "DbLayout.h"
#include "DbViewport.h"
#include "cvyentitygeometry.h"
#include "cvyuserio.h"
#include "OdAlloc.h"
#include "cvyapi.h"
#include "qpxresbuf.h"

#include <QCoreApplication>

using namespace vyrender;

namespace
{
// Polygon and window tests work in plan: z is dropped.
OdGePoint2d xy(const OdGePoint3d& p) { return OdGePoint2d(p.x, p.y); }

std::vector<OdGePoint2d> xyAll(const std::vector<OdGePoint3d>& points)
{
  std::vector<OdGePoint2d> out;
  out.reserve(points.size());
  for (const OdGePoint3d& p : points)
    out.push_back(xy(p));
  return out;
}

struct Rect
{
  double x0, y0, x1, y1;
  // Sorts the corners, so they may be given in any order; contains counts the border as inside.
  Rect(const OdGePoint3d& a, const OdGePoint3d& b)
    : x0(std::min(a.x, b.x)), y0(std::min(a.y, b.y)), x1(std::max(a.x, b.x)), y1(std::max(a.y, b.y))
  {}
  bool contains(const OdGePoint2d& p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
  std::vector<OdGePoint2d> corners() const { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }
};

// Whether the closed polygon and the entity's outline share any point.
bool crossesPolygon(const OdDbEntity* entity, const std::vector<OdGePoint2d>& polygon)
{
  const std::vector<Segment> outline = outlineOf(entity);
  for (const Segment& s : outline) {
    // An end inside catches outlines that lie wholly within the polygon; the edge test below
    // catches those that pass through with both ends outside.
    if (pointInPolygon(s.a, polygon) || pointInPolygon(s.b, polygon))
      return true;
    for (size_t i = 0; i < polygon.size(); ++i)
      if (segmentsIntersect(s.a, s.b, polygon[i], polygon[(i + 1) % polygon.size()]))
        return true;
  }
  // The polygon lies wholly inside a closed outline (a box around it).
  if (outline.size() >= 3 && !polygon.empty()) {
    std::vector<OdGePoint2d> ring;
    for (const Segment& s : outline)
      ring.push_back(s.a);
    // No edges met, so the polygon is not cut by the outline and its first corner speaks for all
    // the others.
    return pointInPolygon(polygon.front(), ring);
  }
  return false;
}

bool insidePolygon(const OdDbEntity* entity, const std::vector<OdGePoint2d>& polygon)
{
  const std::vector<Segment> outline = outlineOf(entity);
  // An entity without an outline is never inside; otherwise the loop below would accept it
  // unchecked.
  if (outline.empty())
    return false;
  for (const Segment& s : outline) {
    if (!pointInPolygon(s.a, polygon) || !pointInPolygon(s.b, polygon))
      return false;
    // Both ends inside is not enough for a concave polygon: a segment can leave through a notch
    // and come back.
    for (size_t i = 0; i < polygon.size(); ++i) {
      const OdGePoint2d &a = polygon[i], &b = polygon[(i + 1) % polygon.size()];
      // Touching the boundary is allowed, passing through it is not.
      if (segmentsIntersect(s.a, s.b, a, b) && distanceToSegment(s.a, a, b) > 1e-12 &&
          distanceToSegment(s.b, a, b) > 1e-12)
        return false;
    }
  }
  return true;
}
} // namespace

CVySelectionSet::~CVySelectionSet() = default;

CVySelectionSetImplPrivate::CVySelectionSetImplPrivate(CVyDocument* document, bool isMain, bool highlight)
  : m_document(document), m_main(isMain), m_highlight(highlight)
{}

CVySelectionSetImplPrivate::~CVySelectionSetImplPrivate() = default;

void CVySelectionSetImplPrivate::Clear()
{
  // The ids are moved out first, so the OnRemoved hooks run on a set that is already empty. The
  // clear() that follows is needed because a moved-from vector has no guaranteed content.
  const std::vector<OdDbObjectId> old = std::move(m_ids);
  m_ids.clear();
  m_details.clear();
  m_paperSpaceResults.clear();
  for (const OdDbObjectId& id : old)
    OnRemoved(id);
}

OdDbObjectId CVySelectionSetImplPrivate::GetAt(int index) const
{
  if (index < 0 || index >= Length())
    return OdDbObjectId();
  return m_ids[static_cast<size_t>(index)];
}

bool CVySelectionSetImplPrivate::IsMember(const OdDbObjectId& id) const
{
  // A linear search, so with duplicates off each Add costs a pass over the whole set.
  return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
}

bool CVySelectionSetImplPrivate::Add(const OdDbObjectId& id)
{
  if (id.isNull() || (!m_duplicates && IsMember(id)) || !VyEditedBlock::Reaches(id))
    return false;
  m_ids.push_back(id);
  // m_details must stay the same length and order as m_ids: GetNTHX reads both with one index.
  m_details.push_back(m_pending);
  OnAppended(id);
  return true;
}

int CVySelectionSetImplPrivate::Append(const std::vector<OdDbObjectId>& ids)
{
  int added = 0;
  // Counts only what went in: with duplicates off, the list A, A, null adds at most 1.
  for (const OdDbObjectId& id : ids)
    added += Add(id) ? 1 : 0;
  return added;
}

bool CVySelectionSetImplPrivate::Remove(const OdDbObjectId& id)
{
  const auto it = std::find(m_ids.begin(), m_ids.end(), id);
  if (it == m_ids.end())
    return false;
  // The position is worked out from the iterator, so the detail has to go before m_ids.erase makes
  // that iterator invalid. Only the first occurrence of a repeated id is removed.
  m_details.erase(m_details.begin() + (it - m_ids.begin()));
  m_ids.erase(it);
  OnRemoved(id);
  return true;
}

void CVySelectionSetImplPrivate::SetIdArray(const std::vector<OdDbObjectId>& ids)
{
  // Ids that Add refuses are missing from Length, and so from the found count set below.
  Clear();
  Append(ids);
  // A set given its content reports it as found.
  m_found = Length();
  m_removed = 0;
}

int CVySelectionSetImplPrivate::RemoveInvalid()
{
  // Gathered first, because Remove changes the list being walked. An id held twice is gathered
  // twice, so both entries go.
  std::vector<OdDbObjectId> gone;
  for (const OdDbObjectId& id : m_ids)
    if (id.isErased() || id.openObject().isNull())
      gone.push_back(id);
  for (const OdDbObjectId& id : gone)
    Remove(id);
  return static_cast<int>(gone.size());
}

void CVySelectionSetImplPrivate::AddObjectFilter(const Filter& filter)
{
  // Empty filters are dropped here because accepts calls the stored ones without testing them.
  if (filter)
    m_filters.push_back(filter);
}

// An entity has to pass everything: the remove flags, each object filter and the request filter.
// The layer is opened only when a layer flag is set, and an entity whose layer cannot be opened
// passes the layer checks.
bool CVySelectionSetImplPrivate::accepts(const OdDbEntity* entity) const
{
  if ((m_removeFlags & kRemoveInvisible) && entity->visibility() == OdDb::kInvisible)
    return false;
  if (m_removeFlags & (kRemoveLockedLayers | kRemoveFrozenLayers | kRemoveOffLayers)) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(entity->layerId().openObject());
    if (!layer.isNull()) {
      if ((m_removeFlags & kRemoveLockedLayers) && layer->isLocked())
        return false;
      if ((m_removeFlags & kRemoveFrozenLayers) && layer->isFrozen())
        return false;
      if ((m_removeFlags & kRemoveOffLayers) && layer->isOff())
        return false;
    }
  }
  for (const Filter& filter : m_filters)
    if (!filter(entity))
      return false;
  if (m_requestFilter && !m_requestFilter(entity))
    return false;
  return true;
}

// The common path of the searches: accepts runs before the test, so a test that records candidates
// sees only entities that passed the filters. Without a database or an open space it reports
// kError, and clears m_pending so that a later Add by id does not inherit this search's details.
template <class Test>
int CVySelectionSetImplPrivate::selectWhere(Test test)
{
  if (!m_db) {
    m_pending = SelectionDetail();
    m_status = kError;
    return 0;
  }
  // A block-editing session's selections look in the edited block, whatever space they name.
  const OdDbObjectId edited = VyEditedBlock::Of(m_db);
  // The edited block comes first, then the space that was set; with neither, model space is
  // searched.
  const OdDbObjectId spaceId = !edited.isNull() ? edited : m_space.isNull() ? m_db->getModelSpaceId() : m_space;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceId.openObject());
  if (space.isNull()) {
    m_pending = SelectionDetail();
    m_status = kError;
    return 0;
  }
  // Ids are collected during the walk and applied after it, so adding, removing and the hooks do
  // not run inside the iteration.
  std::vector<OdDbObjectId> found;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    // The vertices of an old-form polyline lie in the space's list but belong to their polyline:
    // they go with it, never on their own.
    if (!entity.isNull() && entity->ownerId() == spaceId && accepts(entity.get()) && test(entity.get()))
      found.push_back(it->objectId());
  }
  return take(found);
}

int CVySelectionSetImplPrivate::take(const std::vector<OdDbObjectId>& found)
{
  // A scan that only looks for its candidate is no selection of its own.
  if (m_scanning)
    return 0;
  // The start and end hooks enclose the whole batch, and run even when nothing was found.
  OnSelectionStarted();
  int changed = 0;
  m_removed = 0;
  for (const OdDbObjectId& id : found) {
    // Remove mode takes everything out; toggle takes out members only. Toggling A and B with A
    // already in the set removes A and adds B: 2 found, 2 changed, 1 removed.
    const bool out = m_removeMode || (m_toggle && IsMember(id));
    const bool done = out ? Remove(id) : Add(id);
    changed += done ? 1 : 0;
    m_removed += out && done ? 1 : 0;
  }
  m_found = static_cast<int>(found.size());
  // The status follows what was found, not what changed: picking a member again in plain add mode
  // gives kNormal and returns 0.
  m_status = found.empty() ? kNone : kNormal;
  // Entries added later by id, not by a selection, say so.
  m_pending = SelectionDetail();
  OnSelectionEnded();
  return changed;
}

// Picks the one nearest entity. The first pass uses a test that always answers false and only
// remembers the best candidate; the winner then goes through take as a selection of one.
int CVySelectionSetImplPrivate::SelectByPoint(const OdGePoint3d& point, double aperture)
{
  OdDbObjectId nearest;
  double best = aperture;
  // While this is set, take returns at once, so the scan fires no hooks and leaves the counts
  // alone.
  m_scanning = true;
  selectWhere([&](const OdDbEntity* entity) {
    double d = distanceTo(entity, point);
    // An entity drawn per view is seen where it draws (a parameter's dimension line and label);
    // drawn over other geometry (a label over a line) it gives way to that geometry, its hits
    // counting half the aperture farther.
    if (d > 0.0 && drawsByView(entity))
      d = std::min(d, drawnDistance(entity, point) + aperture / 2.0);
    // With an aperture of 4, a per-view label drawn right at the point counts as 0 + 2 = 2: it
    // loses to a line at 1 but beats one at 3. A distance equal to the aperture still counts, and
    // of two equal distances the entity later in the space wins.
    if (d <= best) {
      best = d;
      nearest = entity->objectId();
    }
    return false;
  });
  m_scanning = false;
  if (m_status == kError)
    return 0;
  beginDetail(1, {point});
  const int changed = take(nearest.isNull() ? std::vector<OdDbObjectId>() : std::vector<OdDbObjectId>{nearest});
  // Viewport hits go into the nested sets and are not part of the count returned here.
  if (m_nested)
    selectThroughViewports(point, aperture);
  return changed;
}

// Repeats a pick in model space through every suitable viewport under the point, so overlapping
// viewports each get their turn. It works only when the set's space is a layout other than model
// space.
int CVySelectionSetImplPrivate::selectThroughViewports(const OdGePoint3d& point, double aperture)
{
  if (!m_db || m_space.isNull() || m_space == m_db->getModelSpaceId())
    return 0;
  OdDbBlockTableRecordPtr sheet = OdDbBlockTableRecord::cast(m_space.openObject());
  if (sheet.isNull() || !sheet->isLayout())
    return 0;
  // The sheet's own viewport shows the sheet, not the model.
  OdDbLayoutPtr layout = OdDbLayout::cast(sheet->getLayoutId().openObject());
  const OdDbObjectId overall = layout.isNull() ? OdDbObjectId() : layout->overallVportId();
  int added = 0;
  for (OdDbObjectIteratorPtr it = sheet->newIterator(); !it->done(); it->step()) {
    OdDbViewportPtr viewport = OdDbViewport::cast(it->entity());
    // Perspective views are passed over because the mapping below uses one scale for the whole
    // viewport.
    if (viewport.isNull() || it->objectId() == overall || viewport->number() == 1 || !viewport->isOn() ||
        viewport->isPerspectiveOn())
      continue;
    const OdGePoint3d centre = viewport->centerPoint();
    if (std::fabs(point.x - centre.x) > viewport->width() / 2.0 ||
        std::fabs(point.y - centre.y) > viewport->height() / 2.0)
      continue;
    const double viewHeight = viewport->viewHeight();
    OdAbstractViewPEPtr view = OdAbstractViewPE::of(viewport.get());
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // heights, before the division.
    if (!(viewHeight > 0.0) || view.isNull())
      continue;
    // The sheet point in the viewport's eye coordinates, then in the world.
    const double scale = viewport->height() / viewHeight;
    // A viewport 200 high showing a view height of 1000 has scale 0.2: a pick 10 right of its
    // centre lies 10 / 0.2 = 50 from the view centre, and an aperture of 2 becomes 10.
    const OdGePoint2d viewCentre = viewport->viewCenter();
    const OdGePoint3d eye((point.x - centre.x) / scale + viewCentre.x, (point.y - centre.y) / scale + viewCentre.y,
                          0.0);
    const OdGePoint3d world = view->eyeToWorld(viewport.get()) * eye;

    // Each viewport keeps its own nested set between picks, so later picks add to, remove from or
    // toggle what was selected through it before.
    auto found = std::find_if(m_paperSpaceResults.begin(), m_paperSpaceResults.end(),
                              [&](const PaperSpaceResult& r) { return r.viewportId == it->objectId(); });
    auto nested = found != m_paperSpaceResults.end()
                    ? found->set
                    : std::make_shared<CVySelectionSetImplPrivate>(m_document, false, false);
    // The settings are copied at every pick, as they may have changed on the outer set since the
    // last one. The null space id makes selectWhere fall back to model space.
    nested->SetDatabase(m_db);
    nested->SetSpaceId(OdDbObjectId());
    nested->SetRemoveFlags(m_removeFlags);
    nested->SetRemoveMode(m_removeMode);
    nested->SetToggleMode(m_toggle);
    nested->AllowDuplicates(m_duplicates);
    nested->SetFilter(m_requestFilter);
    nested->ClearObjectFilters();
    for (const Filter& filter : m_filters)
      nested->AddObjectFilter(filter);
    // Layers frozen in this viewport show nothing there to pick.
    OdDbObjectIdArray frozen;
    viewport->getFrozenLayerList(frozen);
    if (!frozen.isEmpty())
      nested->AddObjectFilter([frozen](const OdDbEntity* entity) {
        return std::find(frozen.begin(), frozen.end(), entity->layerId()) == frozen.end();
      });
    const int changed = nested->SelectByPoint(world, aperture / scale);
    // The filters serve this one pick; the kept nested set must not hold on to them.
    nested->ClearObjectFilters();
    nested->SetFilter(Filter());
    added += changed;
    // A new set is stored only if it caught something; one stored earlier stays even when this
    // pick empties it.
    if (found == m_paperSpaceResults.end() && !nested->IsEmpty())
      m_paperSpaceResults.push_back({it->objectId(), nested});
  }
  return added;
}

// Takes every entity within the aperture, not just the nearest, and does not look through
// viewports.
int CVySelectionSetImplPrivate::SelectAllByPoint(const OdGePoint3d& point, double aperture)
{
  beginDetail(1, {point});
  return selectWhere([&](const OdDbEntity* entity) { return distanceTo(entity, point) <= aperture; });
}

int CVySelectionSetImplPrivate::SelectWindow(const OdGePoint3d& corner1, const OdGePoint3d& corner2)
{
  const Rect rect(corner1, corner2);
  beginDetail(2, {OdGePoint3d(rect.x0, rect.y0, corner1.z), OdGePoint3d(rect.x1, rect.y0, corner1.z),
                  OdGePoint3d(rect.x1, rect.y1, corner1.z), OdGePoint3d(rect.x0, rect.y1, corner1.z)});
  return selectWhere([&](const OdDbEntity* entity) {
    OdGeExtents3d ext;
    if (!extentsOf(entity, ext))
      return false;
    // Both extreme corners inside means the whole extents box is inside, so no outline is needed.
    // Entities without extents are left out.
    return rect.contains(xy(ext.minPoint())) && rect.contains(xy(ext.maxPoint()));
  });
}

int CVySelectionSetImplPrivate::SelectCrossing(const OdGePoint3d& corner1, const OdGePoint3d& corner2)
{
  const std::vector<OdGePoint2d> polygon = Rect(corner1, corner2).corners();
  std::vector<OdGePoint3d> corners;
  for (const OdGePoint2d& p : polygon)
    corners.emplace_back(p.x, p.y, corner1.z);
  beginDetail(3, corners);
  return selectWhere([&](const OdDbEntity* entity) { return crossesPolygon(entity, polygon); });
}

int CVySelectionSetImplPrivate::SelectBox(const OdGePoint3d& corner1, const OdGePoint3d& corner2)
{
  // The direction decides: from (0,0) to (10,5) is a window, from (10,5) to (0,0) a crossing.
  // Equal x counts as a window.
  return corner2.x >= corner1.x ? SelectWindow(corner1, corner2) : SelectCrossing(corner1, corner2);
}

template <class Test>
int CVySelectionSetImplPrivate::selectAlong(const std::vector<OdGePoint3d>& points, std::size_t least,
                                            Test test)
{
  // Too few points is an empty result, not an error. The detail begun by the caller is dropped,
  // and the set stays as it was.
  if (points.size() < least) {
    m_pending = SelectionDetail();
    m_status = kNone;
    return 0;
  }
  const std::vector<OdGePoint2d> ring = xyAll(points);
  return selectWhere([&](const OdDbEntity* entity) { return test(entity, ring); });
}

int CVySelectionSetImplPrivate::SelectWindowPolygon(const std::vector<OdGePoint3d>& polygon)
{
  beginDetail(2, polygon);
  return selectAlong(polygon, 3, insidePolygon);
}

int CVySelectionSetImplPrivate::SelectCrossingPolygon(const std::vector<OdGePoint3d>& polygon)
{
  beginDetail(3, polygon);
  return selectAlong(polygon, 3, crossesPolygon);
}

int CVySelectionSetImplPrivate::SelectFence(const std::vector<OdGePoint3d>& fence)
{
  beginDetail(4, fence);
  // A fence is open: three points give two segments, with no edge from the last back to the first.
  return selectAlong(fence, 2, [](const OdDbEntity* entity, const std::vector<OdGePoint2d>& line) {
    for (const Segment& s : outlineOf(entity))
      for (size_t i = 0; i + 1 < line.size(); ++i)
        if (segmentsIntersect(s.a, s.b, line[i], line[i + 1]))
          return true;
    return false;
  });
}

int CVySelectionSetImplPrivate::SelectAll()
{
  // No detail is begun here, so these entries carry the blank one; the filters still apply.
  return selectWhere([](const OdDbEntity*) { return true; });
}

int CVySelectionSetImplPrivate::SelectLast()
{
  OdDbObjectId last;
  m_scanning = true;
  selectWhere([&](const OdDbEntity* entity) {
    // Overwritten for each accepted entity, so the last one in the space's order remains.
    last = entity->objectId();
    return false;
  });
  m_scanning = false;
  if (m_status == kError)
    return 0;
  return take(last.isNull() ? std::vector<OdDbObjectId>() : std::vector<OdDbObjectId>{last});
}

int CVySelectionSetImplPrivate::SelectPrevious(const std::vector<OdDbObjectId>& previous)
{
  std::vector<OdDbObjectId> valid;
  for (const OdDbObjectId& id : previous) {
    // Each id is opened again, since its entity may have been erased since the earlier selection.
    // The current filters apply, and the earlier order is kept.
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    if (!entity.isNull() && accepts(entity.get()) && VyEditedBlock::Reaches(id))
      valid.push_back(id);
  }
  return take(valid);
}

int CVySelectionSetImplPrivate::SelectGroup(const OdDbObjectId& groupId)
{
  if (groupId.isNull()) {
    m_status = kNone;
    m_found = 0;
    return 0;
  }
  // Members are recognised by the group being a persistent reactor on them, so only those in the
  // searched space are found.
  return selectWhere([&](const OdDbEntity* entity) { return entity->hasPersistentReactor(groupId); });
}

void CVySelectionSetImplPrivate::PrintResults(CVyUserIO* io) const
{
  if (!io)
    return;
  QString text = QCoreApplication::translate("CVySelectionSet", "%n found", nullptr, m_found);
  // Toggling three entities, one of them among the four already selected, prints "3 found, 1
  // removed, 5 total"; without removals only the first part appears.
  if (m_removed > 0)
    text +=
      QCoreApplication::translate("CVySelectionSet", ", %1 removed, %2 total").arg(m_removed).arg(Length());
  io->Write(CVyString(QStringLiteral("\n") + text));
}

void CVySelectionSetImplPrivate::beginDetail(int method, const std::vector<OdGePoint3d>& points)
{
  m_pending.method = method;
  // Each search gets a new number, shared by the entries it adds; GetNTHX uses it to tell which
  // entries belong to the same polygon. The callers pass method 1 for a pick, 2 for a window, 3
  // for a crossing and 4 for a fence.
  m_pending.selection = ++m_selections;
  m_pending.points = points;
}

const CVySelectionSetImplPrivate::SelectionDetail* CVySelectionSetImplPrivate::GetDetail(int index) const
{
  // The pointer leads into m_details, so it holds only until the set next changes.
  return index >= 0 && index < static_cast<int>(m_details.size()) ? &m_details[static_cast<size_t>(index)]
                                                                   : nullptr;
}

namespace
{
// Nodes of the SDK allocator, as every list the developer API hands out.
class DetailListBuilder
{
public:
  // Releases whatever take has not handed over, including a list cut short by a failed allocation.
  ~DetailListBuilder() { VyQpxReleaseListW(m_head); }
  bool add(int type)
  {
    auto* node = static_cast<qpx_resbufW*>(odrxAlloc(sizeof(qpx_resbufW)));
    if (!node)
      return m_ok = false;
    // Zeroing leaves next null, so the list is properly ended after every add.
    std::memset(node, 0, sizeof(*node));
    node->type = static_cast<std::int16_t>(type);
    *m_link = node;
    // m_link is the address of the pointer to fill next: m_head at first, then the last node's
    // next. As it can point into the builder itself, a builder must not be copied.
    m_link = &node->next;
    m_last = node;
    return true;
  }
  void integer(int value)
  {
    // The value is written only after a successful add; otherwise m_last would still be the
    // previous node, or null.
    if (add(QPX_T_LONG))
      m_last->value.longValue = value;
  }
  void point(const OdGePoint3d& p)
  {
    if (!add(QPX_T_POINT3D))
      return;
    m_last->value.point[0] = p.x;
    m_last->value.point[1] = p.y;
    m_last->value.point[2] = p.z;
  }
  void entity(const OdDbObjectId& id)
  {
    if (add(QPX_T_ENTITY_NAME))
      CVyAPI::GetEntityName(id, m_last->value.name);
  }
  // The point descriptor of a pick or a polygon corner: (0 point).
  void described(const OdGePoint3d& p)
  {
    add(QPX_T_LIST_BEGIN);
    integer(0);
    point(p);
    add(QPX_T_LIST_END);
  }
  bool ok() const { return m_ok; }
  // Passes ownership to the caller. Nothing may be added afterwards, since m_link still points
  // into the list given away.
  qpx_resbufW* take()
  {
    qpx_resbufW* head = m_head;
    m_head = nullptr;
    return head;
  }

private:
  qpx_resbufW* m_head = nullptr;
  qpx_resbufW** m_link = &m_head;
  qpx_resbufW* m_last = nullptr;
  bool m_ok = true;
};
} // namespace

// Index -1 describes the whole set, other values one entry. A pick comes out as (method entity 0
// (0 point)), a window, crossing or fence entry as (method entity 0 -n), with each polygon's
// points following once as (-n (0 point) ...). On an empty set, -1 gives an outer list with
// nothing in it.
int CVySelectionSetImplPrivate::GetNTHX(int index, qpx_resbufW*& list) const
{
  list = nullptr;
  if (index < -1 || index >= Length())
    return kError;
  const int first = index < 0 ? 0 : index;
  const int last = index < 0 ? Length() - 1 : index;
  DetailListBuilder out;
  // Polygons are numbered -1, -2, ... in the order their entries come.
  std::vector<int> polygons;
  out.add(QPX_T_LIST_BEGIN);
  for (int i = first; i <= last; ++i) {
    const SelectionDetail& detail = m_details[static_cast<size_t>(i)];
    out.add(QPX_T_LIST_BEGIN);
    out.integer(detail.method);
    out.entity(m_ids[static_cast<size_t>(i)]);
    if (detail.method == 1) {
      out.integer(0);
      out.described(detail.points.empty() ? OdGePoint3d() : detail.points.front());
    } else if (detail.method != 0) {
      auto at = std::find(polygons.begin(), polygons.end(), detail.selection);
      // Entries from selections 4, 4 and 7 are numbered -1, -1 and -2. The iterator is taken again
      // from insert, because growing the vector can invalidate the old one.
      if (at == polygons.end())
        at = polygons.insert(polygons.end(), detail.selection);
      out.integer(0);
      out.integer(-1 - static_cast<int>(at - polygons.begin()));
    }
    out.add(QPX_T_LIST_END);
  }
  for (size_t n = 0; n < polygons.size(); ++n) {
    // The search covers the same entries the numbers were collected from, so it always finds an
    // owner, and any entry of that selection has the same points.
    const auto owner = std::find_if(m_details.begin() + first, m_details.begin() + last + 1,
                                    [&](const SelectionDetail& d) { return d.selection == polygons[n]; });
    out.add(QPX_T_LIST_BEGIN);
    out.integer(-1 - static_cast<int>(n));
    for (const OdGePoint3d& p : owner->points)
      out.described(p);
    out.add(QPX_T_LIST_END);
  }
  out.add(QPX_T_LIST_END);
  // One failed allocation spoils the whole result: list stays null and the builder releases the
  // nodes made so far.
  if (!out.ok())
    return kError;
  list = out.take();
  return kNormal;
}

OdSmartPtr<CVyPickSetIds> CVyPickSetIds::Create(const std::vector<OdDbObjectId>& ids)
{
  OdSmartPtr<CVyPickSetIds> made = OdRxObjectImpl<CVyPickSetIds>::createObject();
  // Copies the ids, so later changes to the caller's list do not show in the object.
  made->m_ids = ids;
  return made;
}
