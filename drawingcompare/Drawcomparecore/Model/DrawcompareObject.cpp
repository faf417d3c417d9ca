/*
 * Holds the tree of drawn objects and decides which primitives match. A search calls visitEx on a
 * primitive with one candidate after another; the first equal, unpaired one is linked to it in
 * both directions. Once pairing is done, the HasDuplicate methods read those links to judge single
 * nodes or whole subtrees. Nodes own their children, primitives and database records, so deleting
 * a root frees its tree.
 */
#include "DrawcompareObject.h"

#include "Ge/GeCircArc3d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeNurbCurve3d.h"

namespace Drawcompare
{
void TraitsData::Update(OdDbEntity* entity) const
{
  // A linetype that did not map into the destination leaves the entity its own (the SDK takes no
  // null linetype).
  if (entity && m_linetypeId.isValid())
    entity->setLinetype(m_linetypeId, true);
}

void TraitsData::Translate(const std::map<OdDbObjectId, OdDbObjectId>& idMap)
{
  const auto found = idMap.find(m_linetypeId);
  // An id with no mapping becomes null, which makes Update leave the entity's linetype alone.
  m_linetypeId = found == idMap.end() ? OdDbObjectId() : found->second;
}

bool TraitsDataPointerComparator(const TraitsData* first, const TraitsData* second)
{
  return *first < *second;
}

GeData::GeData() = default;

GeData::~GeData() = default;

void GeData::CalculateExtents() const
{
  if (m_extentsCalculated)
    return;
  m_extentsCalculated = true;
  if (const auto* curve = dynamic_cast<const OdGeCurve3d*>(m_pCurve.get())) {
    OdGeExtents3d box;
    curve->getGeomExtents(box);
    m_extents = box;
  }
}

bool GeData::IsEqual(const GeData& other) const
{
  CalculateExtents();
  other.CalculateExtents();
  // The box test is cheap and comes before the curve test; a primitive without a valid box matches
  // nothing, not even a copy of itself.
  if (!IsValid(m_extents) || !IsValid(other.m_extents))
    return false;
  if (!m_extents.minPoint().isEqualTo(other.m_extents.minPoint(), OdGeContext::gTol) ||
      !m_extents.maxPoint().isEqualTo(other.m_extents.maxPoint(), OdGeContext::gTol))
    return false;
  if (!m_pCurve || !other.m_pCurve || m_pCurve->type() != other.m_pCurve->type())
    return false;
  static const OdGeTol tol = OdGeContext::gTol;
  return m_pCurve->isEqualTo(*other.m_pCurve, tol);
}

void GeData::DrawCurve(OdGiConveyorGeometry& sink) const
{
  if (!m_pCurve)
    return;
  switch (m_pCurve->type()) {
  case OdGe::kCircArc3d: {
    const auto& arc = static_cast<const OdGeCircArc3d&>(*m_pCurve);
    // Closed arcs go out as full circles. For an open arc from 30 to 90 degrees, the start vector
    // is the reference vector turned by 30 and the sweep is 60.
    if (arc.isClosed(OdGeContext::gTol))
      sink.circleProc(arc.center(), arc.radius(), arc.normal());
    else // an arc through three points need not start at its reference vector
      sink.circularArcProc(arc.center(), arc.radius(), arc.normal(),
                           arc.refVec().rotateBy(arc.startAng(), arc.normal()), arc.endAng() - arc.startAng(),
                           kOdGiArcSimple);
    break;
  }
  case OdGe::kEllipArc3d:
    sink.ellipArcProc(static_cast<const OdGeEllipArc3d&>(*m_pCurve), kOdGiArcSimple);
    break;
  case OdGe::kNurbCurve3d:
    sink.nurbsProc(static_cast<const OdGeNurbCurve3d&>(*m_pCurve));
    break;
  case OdGe::kLineSeg3d: {
    const auto& line = static_cast<const OdGeLineSeg3d&>(*m_pCurve);
    const OdGePoint3d points[2] = {line.startPoint(), line.endPoint()};
    sink.polylineProc(2, points, nullptr, -1);
    break;
  }
  default:
    break;
  }
}

GeData* GeData::GetPair() const
{
  std::lock_guard<std::recursive_mutex> guard(m_mutex);
  return m_pPair;
}

bool GeData::visitEx(OdSiEntity* entity, bool)
{
  if (GetPair())
    return true;
  GeData* candidate = dynamic_cast<GeData*>(entity);
  if (!candidate || candidate == this || candidate->GetPair() || !IsEqual(*candidate))
    return false;
  GeData* first = this < candidate ? this : candidate;
  GeData* second = this < candidate ? candidate : this;
  // The earlier checks ran without both locks held, so another thread may have paired either
  // primitive since; both links are checked again before they are set.
  std::lock_guard<std::recursive_mutex> lockFirst(first->m_mutex);
  std::lock_guard<std::recursive_mutex> lockSecond(second->m_mutex);
  if (m_pPair)
    return true;
  if (candidate->m_pPair)
    return false;
  // Pairs are one to one: of two identical lines facing a single equal line, one stays unpaired.
  m_pPair = candidate;
  candidate->m_pPair = this;
  return true;
}

Object::Object(const OdDbObjectId& id, Object* parent) : m_id(id), m_pParent(parent)
{
  if (parent)
    parent->m_children.push_back(this);
}

Object::~Object()
{
  for (Object* child : m_children)
    delete child;
  for (GeData* data : m_geData)
    delete data;
  for (DbData* data : m_dbData)
    delete data;
}

void Object::AppendGeData(GeData* data)
{
  m_geData.append(data);
  data->m_pObject = this;
}

void Object::AppendDbData(DbData* data, const GeData* source)
{
  m_dbData.append(data);
  data->m_pGeData = source;
}

void Object::ClearDbData()
{
  for (DbData* data : m_dbData)
    delete data;
  m_dbData.clear();
}

bool Object::IsDatabaseObjectRecursive() const
{
  if (IsDatabaseObject())
    return true;
  for (const Object* child : m_children)
    if (child->IsDatabaseObjectRecursive())
      return true;
  return false;
}

// A leaf is the lowest database object on its path: a block reference holding a database line is
// not one, the line is. Descendants that are not database objects do not count.
bool Object::IsLeaf() const
{
  if (!IsDatabaseObject())
    return false;
  for (const Object* child : m_children)
    if (child->IsDatabaseObjectRecursive())
      return false;
  return true;
}

void Object::Interate(Object* root, std::function<void(Object*)> callable)
{
  if (!callable)
    throw std::bad_function_call();
  // Explicit stack: a deep nesting must not exhaust the thread's stack.
  std::vector<Object*> pending{root};
  while (!pending.empty()) {
    Object* node = pending.back();
    pending.pop_back();
    if (!node)
      continue;
    callable(node);
    // Children are pushed last to first, so they pop in stored order: for A and B, A and its whole
    // subtree come before B. They are read after the callback, so it must not delete the node.
    for (auto child = node->m_children.rbegin(); child != node->m_children.rend(); ++child)
      pending.push_back(*child);
  }
}

bool Object::HasDuplicate(bool recursive, bool checkTypes, bool withCounterpart) const
{
  Object* found = nullptr;
  // Without a slot the types are not compared, so checkTypes matters only together with
  // withCounterpart.
  Object** slot = withCounterpart ? &found : nullptr;
  return recursive ? HasDuplicateRecursive(slot, checkTypes) : HasDuplicateImpl(slot, checkTypes);
}

bool Object::HasDuplicateRecursive(Object** counterpart, bool checkTypes) const
{
  if (!HasDuplicateImpl(counterpart, checkTypes))
    return false;
  for (const Object* child : m_children) {
    // Each child finds its own counterpart, which need not lie under the parent's.
    Object* own = nullptr;
    if (!child->HasDuplicateRecursive(counterpart ? &own : nullptr, checkTypes))
      return false;
  }
  return true;
}

bool Object::HasDuplicateImpl(Object** counterpart, bool checkTypes) const
{
  if (counterpart)
    *counterpart = nullptr;
  // With a slot, the primitives must all pair into one object: three lines paired into X, X and Y
  // fail, yet pass without it. A node without primitives passes too, unless types are checked with
  // a slot.
  for (const GeData* data : m_geData) {
    const GeData* pair = data->GetPair();
    if (!pair)
      return false;
    if (counterpart) {
      if (!*counterpart)
        *counterpart = pair->m_pObject;
      else if (*counterpart != pair->m_pObject)
        return false;
    }
  }
  if (!counterpart || !checkTypes)
    return true;
  if (!*counterpart)
    return false;
  return IsTypeEqual(*counterpart, true);
}

bool Object::IsTypeEqual(const Object* other, bool recursive) const
{
  if (!other)
    return false;
  if (m_id.objectClass() != other->m_id.objectClass())
    return false;
  if (!recursive)
    return true;
  const Object* mine = m_pParent;
  const Object* theirs = other->m_pParent;
  while (mine && theirs) {
    if (mine->m_id.objectClass() != theirs->m_id.objectClass())
      return false;
    mine = mine->m_pParent;
    theirs = theirs->m_pParent;
  }
  // Both chains must end together: a line in a block reference differs in depth from one at the
  // root, even though their own classes agree.
  return !mine && !theirs;
}

OdGeExtents3d Object::GetExtents(bool recursive) const
{
  OdGeExtents3d result = SiBase::Empty();
  if (recursive)
    for (const Object* child : m_children)
      SiBase::Merge(result, child->GetExtents(true));
  // Boxes are read as they stand and not computed here, so CalculateExtents has to run on the
  // primitives beforehand.
  for (const GeData* data : m_geData)
    SiBase::Merge(result, data->m_extents);
  return result;
}
} // namespace Drawcompare
