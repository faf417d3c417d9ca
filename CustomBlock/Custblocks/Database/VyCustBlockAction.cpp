/*
 * Ties an action to one parameter and to selection sets of drawing entities and graph elements,
 * and moves those selections by a matrix. A set pairs its defined entities with current ones,
 * which instance loading replaces and TransformSelection moves. The modifier values also exist as
 * defined and current: Reset copies the first over the second, while Transform changes the current
 * one alone. A set's frame decides which stretch points the index lists hold. Where an area is
 * required, listed points move by themselves, and an empty list moves the whole object.
 */
#include "VyCustBlockActionImpl.h"

#include "VyCustBlockParameter.h"
#include "VyDbCustBlockGraph.h"

#include "DbAttributeDefinition.h"
#include "DbAuditInfo.h"
#include "DbGripPoints.h"
#include "DbLine.h"
#include "FacetModeler/FMContour2D.h"
#include "Ge/GeExtents2d.h"
#include "OdError.h"

#include <cmath>

ODRX_NO_CONS_DEFINE_MEMBERS(CVyCustBlockAction, CVyCustBlockElement)

namespace
{
const double kTwoPi = 6.283185307179586;
// SetAngleOffsetAndDistanceMultiplier treats a change no larger than this as no change, so it asks
// for no write access.
const double kValueTol = 1e-10;

bool samePoints(const OdArray<OdGePoint3d>& a, const OdArray<OdGePoint3d>& b)
{
  if (a.size() != b.size())
    return false;
  for (unsigned i = 0; i < a.size(); ++i)
    if (!a[i].isEqualTo(b[i]))
      return false;
  return true;
}

bool sameIndices(const CVyIntArray& a, const CVyIntArray& b)
{
  if (a.size() != b.size())
    return false;
  for (unsigned i = 0; i < a.size(); ++i)
    if (a[i] != b[i])
      return false;
  return true;
}

// Appends after tail, the chain's last, which then moves on: walking to the end for each of a
// set's entities made saving a large set quadratic.
void append(OdResBufPtr& chain, OdResBufPtr& tail, const OdResBufPtr& rb)
{
  // With an empty chain rb becomes its head. With a null tail, as on the first append after the
  // base class's part, last() walks to the end once, and later appends start from tail.
  if (chain.isNull())
    chain = rb;
  else
    (tail.isNull() ? chain->last() : tail)->setNext(rb);
  tail = rb;
}

OdResBufPtr int32Rb(OdInt32 v)
{
  // Both the number of sets and each set's entity count travel under 5010, the code LoadInstance
  // checks before it reads either.
  OdResBufPtr rb = OdResBuf::newRb(5010);
  rb->setInt32(v);
  return rb;
}

bool filesDistanceType(const CVyDbCustBlockGraph* graph)
{
  // Without a graph the current version decides, so reading and writing agree on the layout.
  // Version 0.6 gives false, 0.7 and 1.0 give true.
  const int major = graph ? graph->GetMajorVersion() : CVyDbCustBlockGraph::kCurrentMajor;
  const int minor = graph ? graph->GetMinorVersion() : CVyDbCustBlockGraph::kCurrentMinor;
  return major > 0 || (major == 0 && minor >= 7);
}

// The angle within one turn, [0, 2 pi): fmod is exact, where x - 2 pi floor(x / 2 pi) leaves
// nothing of a large angle (or a negative one).
double withinTurn(double angle)
{
  // fmod keeps the sign of its first argument, so a negative angle needs one turn added: -1
  // becomes about 5.283.
  double rest = std::fmod(angle, kTwoPi);
  if (rest < 0)
    rest += kTwoPi;
  // A tiny negative rest rounds up to a whole turn; no negative zero either.
  return rest >= kTwoPi || rest == 0 ? 0.0 : rest;
}

// From version 0.7 the distance type rides on the angle offset as whole turns (0 to 2).
double packedAngle(double angle, OdInt32 type)
{
  // The angle must be reduced first, or its own whole turns would read back as a type. An angle of
  // 0.5 with type 1 packs to about 6.783, and with type 2 to about 13.066. A type outside the
  // known range is dropped and the bare angle kept.
  const double rest = withinTurn(angle);
  if (type < CVyCustBlockAction::kDistanceXY || type > CVyCustBlockAction::kDistanceY)
    return rest;
  const double turns = type * kTwoPi;
  const double packed = rest + turns;
  // A rest just under a turn may round up to the next one, which would read as the next type.
  return packed - turns >= kTwoPi ? std::nextafter(packed, 0.0) : packed;
}

// The type and angle a packed value holds: what packs again to the same value.
void unpackAngle(double packed, OdInt32& type, double& angle)
{
  // The highest type is tried first, and only one can leave a rest within a turn. For 6.783, two
  // turns leave a negative rest, and one turn leaves 0.5, which gives type 1 and angle 0.5.
  for (OdInt32 turns = CVyCustBlockAction::kDistanceY; turns >= CVyCustBlockAction::kDistanceXY; --turns) {
    // Exact for these few turns: the whole turns are exact and the difference within a factor of two.
    const double rest = packed - turns * kTwoPi;
    if (rest >= 0 && rest < kTwoPi) {
      type = turns;
      angle = rest;
      return;
    }
  }
  // Only the three known types are taken; anything else is the whole offset.
  type = CVyCustBlockAction::kDistanceXY;
  // A negative value, or one of three turns or more, ends here: 20 matches no type and becomes
  // type 0 with an angle of about 1.150.
  angle = withinTurn(packed);
}

// Which of the points lie in the frame; every point in it means the whole entity (no list).
CVyIntArray insideFrame(const FacetModeler::Contour2D& frame, const OdGePoint3dArray& points)
{
  CVyIntArray inside;
  // Only x and y are tested, so the points' height plays no part. The numbers kept are positions
  // in the point list, the same numbering that the stretch calls take back later.
  for (unsigned k = 0; k < points.size(); ++k)
    if (frame.contains(OdGePoint2d(points[k].x, points[k].y), FacetModeler::FMGeGbl::gTol))
      inside.append(static_cast<int>(k));
  // With four points of which 1 and 2 lie inside, the list is {1, 2}; with all four inside it is
  // emptied, and TransformSelection then applies the full matrix instead of stretching.
  if (inside.size() == points.size())
    inside.clear();
  return inside;
}
} // namespace

bool vyEntityStretchPoints(const OdDbEntity* entity, OdGePoint3dArray& points)
{
  points.clear();
  if (!entity)
    return false;
  // The entity's own grip protocol has priority. The line branch below serves entities for which
  // there is no protocol extension or its call fails.
  if (OdDbGripPointsPEPtr pe = OdDbGripPointsPE::cast(entity))
    if (pe->getStretchPoints(entity, points) == eOk)
      return true;
  // A failed call may have left some points behind, and they would shift the numbering of the
  // line's two points.
  points.clear();
  if (const OdDbLine* line = dynamic_cast<const OdDbLine*>(entity)) {
    // Index 0 is the start and index 1 the end. vyMoveEntityStretchPoints relies on the same
    // numbering, so the two must change together.
    points.append(line->startPoint());
    points.append(line->endPoint());
    return true;
  }
  return false;
}

bool vyMoveEntityStretchPoints(OdDbEntity* entity, const CVyIntArray& indices, const OdGeVector3d& offset)
{
  if (!entity)
    return false;
  if (OdDbGripPointsPEPtr pe = OdDbGripPointsPE::cast(entity)) {
    OdDbGripIndexArray list;
    for (int i : indices)
      list.append(i);
    if (pe->moveStretchPointsAt(entity, list, offset) == eOk)
      return true;
  }
  if (OdDbLine* line = dynamic_cast<OdDbLine*>(entity)) {
    // Indices other than 0 and 1 are ignored, and the call still reports success. With both
    // present the line is moved as a whole.
    for (int i : indices) {
      if (i == 0)
        line->setStartPoint(line->startPoint() + offset);
      else if (i == 1)
        line->setEndPoint(line->endPoint() + offset);
    }
    return true;
  }
  // An entity that offers no stretch points this way is moved as a whole, so it still follows the
  // offset.
  return entity->transformBy(OdGeMatrix3d::translation(offset)) == eOk;
}

bool CVyCustBlockActionImpl::SelectionSet::IsEqual(const SelectionSet& other) const
{
  // Comparing the sizes first keeps the indexed loops below within range. The index lists are read
  // by entity position, which relies on entityIndices being as long as entities.
  if (type != other.type || entities.size() != other.entities.size() || !samePoints(points, other.points) ||
      elements.size() != other.elements.size() || currentEntities.size() != other.currentEntities.size())
    return false;
  // Order counts: the same entities in another sequence make the sets unequal.
  for (unsigned j = 0; j < entities.size(); ++j)
    if (entities[j] != other.entities[j] || !sameIndices(entityIndices[j], other.entityIndices[j]))
      return false;
  for (unsigned j = 0; j < currentEntities.size(); ++j)
    if (currentEntities[j] != other.currentEntities[j])
      return false;
  for (std::size_t j = 0; j < elements.size(); ++j)
    if (elements[j].node.Get() != other.elements[j].node.Get() ||
        !sameIndices(elements[j].indices, other.elements[j].indices))
      return false;
  return true;
}

CVyCustBlockActionImpl::CVyCustBlockActionImpl(unsigned sets, OdInt32 modifier)
  : m_modifier(modifier), m_sets(sets)
{}

void CVyCustBlockActionImpl::OnConnectionRemoved(int id)
{
  CVyCustBlockElementImpl::OnConnectionRemoved(id);
  CVyCustBlockElementPtr self = GetNode(m_elementId);
  for (SelectionSet& set : m_sets) {
    // Going backwards keeps the positions still to be visited valid after an erase, so an id
    // listed more than once is removed completely.
    for (std::size_t j = set.elements.size(); j-- > 0;) {
      if (set.elements[j].node.Get() != id)
        continue;
      // The reference is reset against the owning action before its entry is destroyed, as
      // SetElements does for the entries it replaces.
      set.elements[j].node.Reset(self.get());
      set.elements.erase(set.elements.begin() + static_cast<std::ptrdiff_t>(j));
    }
  }
  RemoveValueFrom(id, m_parameter);
}

bool CVyCustBlockActionImpl::RecalculateSelectionSetByDefinition(unsigned i, const OdGeVector3d& offset,
                                                                 SelectionSet& result) const
{
  if (i >= m_sets.size())
    return false;
  const SelectionSet& set = m_sets[i];
  // Everything is copied and only the index lists are worked out anew, so a later IsEqual with the
  // source set can differ in those lists alone.
  result.entities = set.entities;
  result.entityIndices = set.entityIndices;
  result.currentEntities = set.currentEntities;
  result.type = set.type;
  result.points = set.points;
  result.elements.clear();
  for (const ElementEntry& e : set.elements) {
    ElementEntry copy;
    // The copy is a scratch result, so its references name no owner; SetElements, by contrast,
    // passes the action itself.
    copy.node.Set(nullptr, e.node.Get());
    copy.indices = e.indices;
    result.elements.push_back(copy);
  }
  // Without a frame the entities belong to the set as a whole, which an empty index list
  // expresses. The elements keep the lists they had.
  if (set.type == kRegularSelection) {
    for (CVyIntArray& list : result.entityIndices)
      list.clear();
    return true;
  }
  FacetModeler::Contour2D frame;
  if (set.type == kRectangleSelection) {
    OdGeExtents2d box;
    // The box is built from the corners' extents, so it does not matter which two opposite corners
    // were given or in which order.
    for (const OdGePoint3d& p : set.points)
      box.addPoint(OdGePoint2d(p.x, p.y));
    frame = FacetModeler::Contour2D(box);
  } else {
    OdGePoint2dArray points;
    for (const OdGePoint3d& p : set.points)
      points.append(OdGePoint2d(p.x, p.y));
    frame = FacetModeler::Contour2D(points, true);
  }
  // The frame follows the offset while the entities are tested where they are. A frame from (0,0)
  // to (10,10) moved by (5,0) covers x 5 to 15, so a line from (0,5) to (12,5) yields the list
  // {1}.
  if (!offset.isZeroLength())
    frame.translate(OdGeVector2d(offset.x, offset.y));
  for (unsigned j = 0; j < result.entities.size(); ++j) {
    // Cleared before the entity is opened, so one that cannot be opened or has no stretch points
    // ends with an empty list and not with its former indices.
    result.entityIndices[j].clear();
    OdDbEntityPtr entity = OdDbEntity::cast(result.entities[j].openObject(OdDb::kForRead).get());
    OdGePoint3dArray points;
    if (!entity.isNull() && vyEntityStretchPoints(entity.get(), points))
      result.entityIndices[j] = insideFrame(frame, points);
  }
  for (ElementEntry& e : result.elements) {
    e.indices.clear();
    // A node missing from the graph keeps its entry with an empty list. Dropping it would break
    // the callers, which copy the lists back by position.
    if (CVyCustBlockElementPtr node = GetNode(e.node.Get())) {
      OdArray<OdGePoint3d> points = node->GetStretchPoints();
      OdGePoint3dArray list;
      for (const OdGePoint3d& p : points)
        list.append(p);
      e.indices = insideFrame(frame, list);
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------

CVyCustBlockAction::CVyCustBlockAction() : CVyCustBlockElement(new CVyCustBlockActionImpl(1, kNoModifier)) {}
// Lets a derived action bring an implementation with its own number of sets and its own modifier.
// The modifier decides which fields are filed, so it has to be fixed before any reading starts.
CVyCustBlockAction::CVyCustBlockAction(CVyCustBlockActionImpl* impl) : CVyCustBlockElement(impl) {}

// The static cast holds because the constructors here give the base class a
// CVyCustBlockActionImpl. It also drops const, so a const method can reach writable data and must
// itself refrain from changing it.
CVyCustBlockActionImpl* CVyCustBlockAction::ActionImpl() const
{
  return static_cast<CVyCustBlockActionImpl*>(
    const_cast<CVyCustBlockElementImpl*>(CVyCustBlockElementImpl::GetImplBase(this)));
}

bool CVyCustBlockAction::BeginEvaluate(CVyDbCustBlockGraphEvaluationContext* c)
{
  return CVyCustBlockElement::BeginEvaluate(c);
}
bool CVyCustBlockAction::Evaluate(CVyDbCustBlockGraphEvaluationContext* c)
{
  return CVyCustBlockElement::Evaluate(c);
}
bool CVyCustBlockAction::EndEvaluate(CVyDbCustBlockGraphEvaluationContext* c)
{
  return CVyCustBlockElement::EndEvaluate(c);
}

bool CVyCustBlockAction::Reset(CVyDbCustBlockGraphEvaluationContext* context)
{
  // The current values are restored even when the base class reports failure; its result is only
  // passed on.
  const bool result = CVyCustBlockElement::Reset(context);
  CVyCustBlockActionImpl& d = *ActionImpl();
  d.m_currentAngleOffset = d.m_angleOffset;
  d.m_currentBaseOffset = d.m_baseOffset;
  return result;
}

bool CVyCustBlockAction::Transform(const OdGeMatrix3d& matrix, bool)
{
  CVyCustBlockActionImpl& d = *ActionImpl();
  if (d.m_modifier == kAngleOffsetModifier) {
    // A mirroring matrix has a negative determinant and reverses the sense of rotation, so an
    // offset of 0.5 becomes -0.5. The defined angle is left alone for Reset.
    if (matrix.det() < 0)
      d.m_currentAngleOffset = -d.m_currentAngleOffset;
  } else if (d.m_modifier == kBaseOffsetModifier && d.m_independent) {
    // An independent offset is a position in the block, so it is transformed as a point and takes
    // the translation too: (1,0,0) moved by (5,0,0) becomes (6,0,0). A dependent offset is left
    // alone, because GetBasePoint adds it to the parameter's position.
    OdGePoint3d p = OdGePoint3d::kOrigin + d.m_currentBaseOffset;
    p.transformBy(matrix);
    d.m_currentBaseOffset = p - OdGePoint3d::kOrigin;
  }
  return true;
}

bool CVyCustBlockAction::LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context)
{
  // The items must be taken in the order SaveInstance wrote them: the base class's part, the
  // modifier value, then the number of sets and the entities of each. The cursor is left after the
  // last item consumed.
  if (!CVyCustBlockElement::LoadInstance(cursor, context))
    return false;
  CVyCustBlockActionImpl& d = *ActionImpl();
  const bool forEvaluate = context && context->IsForEvaluate();
  if (d.m_modifier == kBaseOffsetModifier) {
    if (cursor.isNull() || cursor->restype() != 5009)
      return false;
    // For an evaluation the definition's value wins, yet the stored item must still be there and
    // be stepped over, or the following reads would start at the wrong item.
    d.m_currentBaseOffset = forEvaluate ? d.m_baseOffset : cursor->getVector3d();
    cursor = cursor->next();
  } else if (d.m_modifier == kAngleOffsetModifier) {
    if (cursor.isNull() || cursor->restype() != 5001)
      return false;
    d.m_currentAngleOffset = forEvaluate ? d.m_angleOffset : cursor->getDouble();
    cursor = cursor->next();
  }
  if (!context || !context->IsObjectIdRequired())
    return true;
  // The stored number of sets must match this action's, since entities are assigned to sets by
  // position alone.
  if (cursor.isNull() || cursor->restype() != 5010 ||
      cursor->getInt32() != static_cast<OdInt32>(d.m_sets.size()))
    return false;
  cursor = cursor->next();
  for (CVyCustBlockActionImpl::SelectionSet& set : d.m_sets) {
    if (cursor.isNull() || cursor->restype() != 5010)
      return false;
    const OdInt32 count = cursor->getInt32();
    // Rejects a negative or absurdly large count before the loop starts.
    if (count < 0 || count > 1000000)
      return false;
    cursor = cursor->next();
    // The entities are taken as the chain holds them, so a count it cannot hold allocates nothing,
    // and the set changes only once they are all there.
    OdDbObjectIdArray entities;
    for (OdInt32 k = 0; k < count; ++k) {
      if (cursor.isNull() || cursor->restype() != 330)
        return false;
      entities.append(cursor->getObjectId(context->GetDatabase()));
      cursor = cursor->next();
    }
    set.currentEntities = entities;
  }
  return true;
}

OdResBufPtr CVyCustBlockAction::SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const
{
  OdResBufPtr chain = CVyCustBlockElement::SaveInstance(context);
  // Starts out null because the end of the base class's chain is not known yet; the first append
  // finds it.
  OdResBufPtr tail;
  const CVyCustBlockActionImpl& d = *ActionImpl();
  if (d.m_modifier == kBaseOffsetModifier) {
    OdResBufPtr rb = OdResBuf::newRb(5009);
    rb->setVector3d(d.m_currentBaseOffset);
    append(chain, tail, rb);
  } else if (d.m_modifier == kAngleOffsetModifier) {
    OdResBufPtr rb = OdResBuf::newRb(5001);
    rb->setDouble(d.m_currentAngleOffset);
    append(chain, tail, rb);
  }
  // The entity lists are written under the same condition that LoadInstance tests. If the two
  // differed, the reader would miss the lists or look for ones that are not there.
  if (context && context->IsObjectIdRequired()) {
    append(chain, tail, int32Rb(static_cast<OdInt32>(d.m_sets.size())));
    for (const CVyCustBlockActionImpl::SelectionSet& set : d.m_sets) {
      append(chain, tail, int32Rb(static_cast<OdInt32>(set.currentEntities.size())));
      // These are the current entities, those of the instance, while dwgOutFields files the
      // defined ones.
      for (const OdDbObjectId& id : set.currentEntities) {
        OdResBufPtr rb = OdResBuf::newRb(330);
        rb->setObjectId(id);
        append(chain, tail, rb);
      }
    }
  }
  return chain;
}

bool CVyCustBlockAction::IsConnectionSuppressed(int id) const
{
  CVyCustBlockElementPtr node = ActionImpl()->GetNode(id);
  // Only a connection to an existing parameter counts; a missing node or one of another kind is
  // reported as suppressed.
  return node.isNull() || !node->isKindOf(CVyCustBlockParameter::desc());
}

bool CVyCustBlockAction::IsValid() const
{
  // One set with an entity or an element is enough; the others may be empty.
  for (const CVyCustBlockActionImpl::SelectionSet& set : ActionImpl()->m_sets)
    if (!set.entities.isEmpty() || !set.elements.empty())
      return true;
  return false;
}

OdResult CVyCustBlockAction::dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph)
{
  // The reads below mirror dwgOutFields item by item, so a field added to one must be added at the
  // same place in the other.
  OdResult res = CVyCustBlockElement::dwgInFields(filer, graph);
  if (res != eOk)
    return res;
  CVyCustBlockActionImpl& d = *ActionImpl();
  d.m_parameter.Set(nullptr, filer->rdInt32());
  d.m_pointIndex = filer->rdInt32();
  if (d.m_modifier == kBaseOffsetModifier) {
    d.m_baseOffset = filer->rdVector3d();
    d.m_currentBaseOffset = d.m_baseOffset;
    d.m_independent = filer->rdBool();
  } else if (d.m_modifier == kAngleOffsetModifier) {
    double angle = filer->rdDouble();
    d.m_distanceType = kDistanceXY;
    // A value that is not finite has no whole turns to split off, so it is kept as read with type
    // 0. The packed value is passed by value, which lets angle serve as both input and output.
    if (filesDistanceType(graph) && std::isfinite(angle))
      unpackAngle(angle, d.m_distanceType, angle);
    d.m_angleOffset = angle;
    d.m_currentAngleOffset = angle;
    d.m_multiplier = filer->rdDouble();
  }
  OdInt32 setCount = 0;
  if (!vyReadCount(filer, 4, setCount))
    return eDwgObjectImproperlyRead;
  // The sets are collected aside and swapped in at the end, so a count that fails midway leaves
  // the former sets in place. The parameter, point index and modifier values have been replaced by
  // then.
  std::vector<CVyCustBlockActionImpl::SelectionSet> sets(static_cast<std::size_t>(setCount));
  for (CVyCustBlockActionImpl::SelectionSet& set : sets) {
    OdInt32 entities = 0;
    if (!vyReadCount(filer, 8, entities))
      return eDwgObjectImproperlyRead;
    for (OdInt32 j = 0; j < entities; ++j) {
      const OdDbObjectId id = filer->rdSoftPointerId();
      OdInt32 k = 0;
      if (!vyReadCount(filer, 4, k))
        return eDwgObjectImproperlyRead;
      CVyIntArray indices;
      for (OdInt32 n = 0; n < k; ++n)
        indices.append(filer->rdInt32());
      // The three lists grow together, so position j means the same entity in each. The current
      // entities start out equal to the defined ones.
      set.entities.append(id);
      set.entityIndices.append(indices);
      set.currentEntities.append(id);
    }
    OdInt32 elements = 0;
    if (!vyReadCount(filer, 8, elements))
      return eDwgObjectImproperlyRead;
    for (OdInt32 j = 0; j < elements; ++j) {
      CVyCustBlockActionImpl::ElementEntry e;
      e.node.Set(nullptr, filer->rdInt32());
      OdInt32 k = 0;
      if (!vyReadCount(filer, 4, k))
        return eDwgObjectImproperlyRead;
      for (OdInt32 n = 0; n < k; ++n)
        e.indices.append(filer->rdInt32());
      set.elements.push_back(e);
    }
    set.type = filer->rdInt32();
    if (set.type == CVyCustBlockActionImpl::kRectangleSelection ||
        set.type == CVyCustBlockActionImpl::kPolygonSelection) {
      OdInt32 p = 0;
      if (!vyReadCount(filer, 24, p))
        return eDwgObjectImproperlyRead;
      for (OdInt32 n = 0; n < p; ++n)
        set.points.append(filer->rdPoint3d());
      // Fewer than two points span no frame, so the set falls back to a regular selection and the
      // points are dropped.
      if (set.points.size() < 2) {
        set.type = CVyCustBlockActionImpl::kRegularSelection;
        set.points.clear();
      } else if (set.type == CVyCustBlockActionImpl::kRectangleSelection && set.points.size() > 2) {
        // A rectangle is defined by its first two points, as in SetSelectionDefinition; further
        // ones would widen the box built from them.
        set.points.resize(2);
      }
    }
  }
  d.m_sets.swap(sets);
  return eOk;
}

void CVyCustBlockAction::dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockElement::dwgOutFields(filer, graph);
  const CVyCustBlockActionImpl& d = *ActionImpl();
  filer->wrInt32(d.m_parameter.Get());
  filer->wrInt32(d.m_pointIndex);
  if (d.m_modifier == kBaseOffsetModifier) {
    filer->wrVector3d(d.m_baseOffset);
    filer->wrBool(d.m_independent);
  } else if (d.m_modifier == kAngleOffsetModifier) {
    // Only the defined angle is filed, reduced to one turn: -0.5 is written as about 5.783. For
    // graphs before 0.7 the distance type is left out, and reading such a file gives type 0.
    filer->wrDouble(filesDistanceType(graph) ? packedAngle(d.m_angleOffset, d.m_distanceType)
                                             : withinTurn(d.m_angleOffset));
    filer->wrDouble(d.m_multiplier);
  }
  filer->wrInt32(static_cast<OdInt32>(d.m_sets.size()));
  for (const CVyCustBlockActionImpl::SelectionSet& set : d.m_sets) {
    filer->wrInt32(static_cast<OdInt32>(set.entities.size()));
    for (unsigned j = 0; j < set.entities.size(); ++j) {
      filer->wrSoftPointerId(set.entities[j]);
      filer->wrInt32(static_cast<OdInt32>(set.entityIndices[j].size()));
      for (int i : set.entityIndices[j])
        filer->wrInt32(i);
    }
    filer->wrInt32(static_cast<OdInt32>(set.elements.size()));
    for (const CVyCustBlockActionImpl::ElementEntry& e : set.elements) {
      filer->wrInt32(e.node.Get());
      filer->wrInt32(static_cast<OdInt32>(e.indices.size()));
      for (int i : e.indices)
        filer->wrInt32(i);
    }
    // The type and the point list must agree, because the reader expects a point count only after
    // a framed type. A framed set with fewer than two points is therefore written as regular, with
    // no count following.
    const bool framed = (set.type == CVyCustBlockActionImpl::kRectangleSelection ||
                         set.type == CVyCustBlockActionImpl::kPolygonSelection) &&
                        set.points.size() >= 2;
    filer->wrInt32(framed ? set.type : CVyCustBlockActionImpl::kRegularSelection);
    if (framed) {
      filer->wrInt32(static_cast<OdInt32>(set.points.size()));
      for (const OdGePoint3d& p : set.points)
        filer->wrPoint3d(p);
    }
  }
}

OdResult CVyCustBlockAction::dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph)
{
  return CVyCustBlockElement::dxfInFields(filer, graph);
}

void CVyCustBlockAction::dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockElement::dxfOutFields(filer, graph);
}

void CVyCustBlockAction::Audit(OdDbAuditInfo* auditInfo)
{
  CVyCustBlockElement::Audit(auditInfo);
  CVyCustBlockActionImpl& d = *ActionImpl();
  CVyCustBlockElementPtr node = d.GetNode(d.m_parameter.Get());
  const bool fix = auditInfo && auditInfo->fixErrors();
  // An action whose parameter node is gone counts as one error. The repair removes the action from
  // its graph, and the selection sets are not examined.
  if (node.isNull()) {
    if (auditInfo) {
      auditInfo->errorsFound(1);
      if (fix && d.m_graph) {
        d.m_graph->RemoveNode(GetElementId());
        auditInfo->errorsFixed(1);
      }
    }
    return;
  }
  OdGeVector3d v;
  // How far the parameter's first point has moved from its definition. The frame is shifted by as
  // much before the stretch points are tested, since the entities may have moved along. Without
  // such a point the shift stays zero.
  if (CVyCustBlockParameterPtr p = CVyCustBlockParameter::cast(node.get()))
    if (p->GetPointCount() > 0)
      v = p->GetCurrentPosition(0) - p->GetDefinedPosition(0);
  int found = 0;
  int fixed = 0;
  for (unsigned i = 0; i < d.m_sets.size(); ++i) {
    CVyCustBlockActionImpl::SelectionSet result;
    if (!d.RecalculateSelectionSetByDefinition(i, v, result) || result.IsEqual(d.m_sets[i]))
      continue;
    ++found;
    if (fix) {
      AssertWriteEnabled();
      // Only index lists can differ here, so only they are taken over. The result holds the
      // elements in the set's own order, which lets the lists be copied by position.
      d.m_sets[i].entityIndices = result.entityIndices;
      for (std::size_t j = 0; j < result.elements.size(); ++j)
        d.m_sets[i].elements[j].indices = result.elements[j].indices;
      ++fixed;
    }
  }
  if (auditInfo) {
    auditInfo->errorsFound(found);
    auditInfo->errorsFixed(fixed);
  }
}

void CVyCustBlockAction::Cleanup()
{
  CVyCustBlockElement::Cleanup();
  CVyCustBlockActionImpl& d = *ActionImpl();
  bool asserted = false;
  for (CVyCustBlockActionImpl::SelectionSet& set : d.m_sets) {
    // Going backwards keeps the remaining positions valid while items are removed. An id that does
    // not open for write as an entity is dropped.
    for (unsigned j = set.entities.size(); j-- > 0;) {
      if (!OdDbEntity::cast(set.entities[j].openObject(OdDb::kForWrite).get()).isNull())
        continue;
      // Write access is requested once, and only when something is really removed, so a cleanup
      // that finds nothing leaves the object unmodified.
      if (!asserted) {
        AssertWriteEnabled();
        asserted = true;
      }
      // The current entity at the same position goes too, so the two lists stay paired.
      set.entities.removeAt(j);
      set.entityIndices.removeAt(j);
      if (j < set.currentEntities.size())
        set.currentEntities.removeAt(j);
    }
  }
}

bool CVyCustBlockAction::TransformAllSelections(CVyDbCustBlockGraphEvaluationContext* context,
                                                const OdGeMatrix3d& matrix)
{
  bool result = true;
  // The call stands before the &&, so a failure in one set does not keep the later ones from being
  // transformed.
  for (unsigned i = 0; i < GetRequiredSelectionSetCount(); ++i)
    result = TransformSelection(context, i, matrix) && result;
  return result;
}

bool CVyCustBlockAction::TransformSelection(CVyDbCustBlockGraphEvaluationContext* context, unsigned i,
                                            const OdGeMatrix3d& matrix)
{
  CVyCustBlockActionImpl& d = *ActionImpl();
  if (i >= d.m_sets.size())
    return false;
  // Nothing would move, so success is reported without asking for write access or opening the
  // entities.
  if (matrix.isEqualTo(OdGeMatrix3d::kIdentity))
    return true;
  // A transformation that is not finite or moves past the coordinate bound would leave the
  // block's geometry collapsed or lost: the selection stays as it is.
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      if (!std::isfinite(matrix[row][column]))
        return false;
  if (!vyCustBlockIsSound(matrix.getCsOrigin()))
    return false;
  AssertWriteEnabled();
  const bool frame = IsAreaRequired(i);
  CVyCustBlockActionImpl::SelectionSet& set = d.m_sets[i];
  // Stretching uses the translation alone; a rotation or scale in the matrix affects only objects
  // that are transformed as a whole.
  const OdGeVector3d move = matrix.getCsOrigin() - OdGePoint3d::kOrigin;
  // When the context ignores block entities, only the graph elements further down are moved.
  if (!context || !context->IgnoreBlockEntities()) {
    for (unsigned j = 0; j < set.entities.size(); ++j) {
      // The current list may be shorter than the defined one, since LoadInstance accepts whatever
      // count was stored. Entities without a counterpart are passed over.
      if (j >= set.currentEntities.size())
        break;
      OdDbEntityPtr entity = OdDbEntity::cast(set.currentEntities[j].openObject(OdDb::kForWrite).get());
      if (entity.isNull())
        continue;
      OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::cast(entity.get());
      // An attribute definition that is not locked in the block has a position of its own, so the
      // action leaves it where it is.
      if (!definition.isNull() && !definition->lockPositionInBlock())
        continue;
      const CVyIntArray& indices = set.entityIndices[j];
      // The same rule holds for the elements below: only a set that requires an area and has
      // listed points is stretched, anything else takes the full matrix.
      const bool stretch = frame && !indices.isEmpty();
      if (stretch)
        vyMoveEntityStretchPoints(entity.get(), indices, move);
      else
        entity->transformBy(matrix);
      OdDbEntityPtr attribute;
      OdGeMatrix3d a;
      if (CVyCustBlockElementImpl::GetAttribute(entity, attribute, a) && !attribute.isNull()) {
        attribute->upgradeOpen();
        // Carries the movement over to the attribute's side: undo a, apply the matrix, apply a
        // again. If a turns by 90 degrees about Z, a move of (5,0,0) becomes (0,5,0) for the
        // attribute. Applying the matrix directly would shift it the wrong way.
        const OdGeMatrix3d t = a * matrix * a.inverse();
        if (stretch)
          vyMoveEntityStretchPoints(attribute.get(), indices, t.getCsOrigin() - OdGePoint3d::kOrigin);
        else
          attribute->transformBy(t);
      }
    }
  }
  const bool redefine = context && context->IsAfterBlockRedefine();
  for (const CVyCustBlockActionImpl::ElementEntry& e : set.elements) {
    CVyCustBlockElementPtr node = d.GetNode(e.node.Get());
    // A set that lists its own action must not transform it, since that would change the modifier
    // values while they are in use.
    if (node.isNull() || node.get() == this)
      continue;
    if (frame && !e.indices.isEmpty())
      node->StretchPoints(e.indices, move, redefine);
    else
      node->Transform(matrix, redefine);
  }
  return true;
}

bool CVyCustBlockAction::IsParameterPointIndexReadOnly() const { return false; }
// A negative index means that no point of the parameter has been chosen.
bool CVyCustBlockAction::HasParameterPointIndex() const { return GetParameterPointIndex() >= 0; }
// With this answer SetSelectionDefinition stores regular selections only and TransformSelection
// never stretches; framed selections need a class that answers true.
bool CVyCustBlockAction::IsAreaRequired(unsigned) const { return false; }
// An empty list accepts nothing: ValidateParameter then refuses every node it finds with
// kNotAcceptable.
OdArray<OdRxClass*> CVyCustBlockAction::GetAcceptableParameters() const { return OdArray<OdRxClass*>(); }
bool CVyCustBlockAction::IsOneActionPerParameter() const { return false; }

bool CVyCustBlockAction::ValidateParameter(const OdDbObjectId& graphId, int parameterId,
                                           ValidationErrorReason& reason) const
{
  // A false result that still carries kNoError means the graph or the node could not be obtained,
  // so callers must test the result and not just the reason.
  reason = kNoError;
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId.openObject(OdDb::kForRead).get());
  if (graph.isNull())
    return false;
  CVyCustBlockElementPtr node = graph->GetNode(parameterId);
  if (node.isNull())
    return false;
  bool accepted = false;
  // isKindOf also accepts classes derived from a listed one.
  for (OdRxClass* c : GetAcceptableParameters())
    if (c && node->isKindOf(c)) {
      accepted = true;
      break;
    }
  if (!accepted) {
    reason = kNotAcceptable;
    return false;
  }
  if (!IsOneActionPerParameter())
    return true;
  CVyIntArray out;
  node->GetConnections(out, false, true);
  for (int id : out) {
    CVyCustBlockElementPtr other = graph->GetNode(id);
    // Compares the exact class, so an action of another type on the same parameter does not stand
    // in the way.
    if (!other.isNull() && other->isA() == isA()) {
      reason = kAlreadyAssociated;
      return false;
    }
  }
  return true;
}

int CVyCustBlockAction::GetParameter() const
{
  AssertReadEnabled();
  return ActionImpl()->m_parameter.Get();
}

bool CVyCustBlockAction::SetParameter(int id)
{
  CVyCustBlockActionImpl& d = *ActionImpl();
  // An unchanged id asks for no write access. The owner is passed along here, unlike in
  // dwgInFields, which gives a null one.
  if (d.m_parameter.Get() != id) {
    AssertWriteEnabled();
    d.m_parameter.Set(this, id);
  }
  return true;
}

int CVyCustBlockAction::GetParameterPointIndex() const
{
  AssertReadEnabled();
  return ActionImpl()->m_pointIndex;
}

void CVyCustBlockAction::SetParameterPointIndex(int index)
{
  CVyCustBlockActionImpl& d = *ActionImpl();
  // A read-only index is left as it is without any report, so a caller that must know has to ask
  // IsParameterPointIndexReadOnly first.
  if (IsParameterPointIndexReadOnly() || d.m_pointIndex == index)
    return;
  AssertWriteEnabled();
  d.m_pointIndex = index;
}

unsigned CVyCustBlockAction::GetRequiredSelectionSetCount() const
{
  AssertReadEnabled();
  return static_cast<unsigned>(ActionImpl()->m_sets.size());
}

OdDbObjectIdArray CVyCustBlockAction::GetEntities(unsigned i, OdArray<CVyIntArray>* indices) const
{
  AssertReadEnabled();
  const CVyCustBlockActionImpl& d = *ActionImpl();
  // Cleared before the range check, so an invalid set number leaves no lists from an earlier call.
  // On success list j belongs to id j.
  if (indices)
    indices->clear();
  if (i >= d.m_sets.size())
    return OdDbObjectIdArray();
  if (indices)
    *indices = d.m_sets[i].entityIndices;
  return d.m_sets[i].entities;
}

void CVyCustBlockAction::SetEntities(unsigned i, const OdDbObjectIdArray& ids,
                                     const OdArray<CVyIntArray>* indices)
{
  CVyCustBlockActionImpl& d = *ActionImpl();
  if (i >= d.m_sets.size())
    return;
  OdArray<CVyIntArray> lists;
  // Missing lists are filled up with empty ones, since the rest of the class reads entityIndices
  // by entity position. Three ids with one list give that list and two empty ones.
  for (unsigned j = 0; j < ids.size(); ++j)
    lists.append(indices && j < indices->size() ? (*indices)[j] : CVyIntArray());
  CVyCustBlockActionImpl::SelectionSet& set = d.m_sets[i];
  bool same = set.entities.size() == ids.size();
  for (unsigned j = 0; same && j < ids.size(); ++j)
    same = set.entities[j] == ids[j] && sameIndices(set.entityIndices[j], lists[j]);
  if (same)
    return;
  AssertWriteEnabled();
  set.entities = ids;
  set.entityIndices = lists;
  // A new definition also replaces the current entities, so ones loaded earlier for an instance
  // are gone.
  set.currentEntities = ids;
}

const OdDbObjectIdArray& CVyCustBlockAction::GetCurrentEntities(unsigned i) const
{
  // The function returns a reference, so an invalid number needs an object that outlives the call.
  // A valid reference points into the set and is lost when dwgInFields swaps the sets.
  static const OdDbObjectIdArray empty;
  const CVyCustBlockActionImpl& d = *ActionImpl();
  return i < d.m_sets.size() ? d.m_sets[i].currentEntities : empty;
}

CVyIntArray CVyCustBlockAction::GetElements(unsigned i, OdArray<CVyIntArray>* indices) const
{
  AssertReadEnabled();
  const CVyCustBlockActionImpl& d = *ActionImpl();
  if (indices)
    indices->clear();
  CVyIntArray ids;
  if (i >= d.m_sets.size())
    return ids;
  for (const CVyCustBlockActionImpl::ElementEntry& e : d.m_sets[i].elements) {
    // Ids and lists are appended in step, so list j belongs to element j.
    ids.append(e.node.Get());
    if (indices)
      indices->append(e.indices);
  }
  return ids;
}

void CVyCustBlockAction::SetElements(unsigned i, const CVyIntArray& ids, const OdArray<CVyIntArray>* indices)
{
  CVyCustBlockActionImpl& d = *ActionImpl();
  if (i >= d.m_sets.size())
    return;
  AssertWriteEnabled();
  CVyCustBlockActionImpl::SelectionSet& set = d.m_sets[i];
  // The old references are released while their entries still exist. After the clear they could no
  // longer be reached.
  for (CVyCustBlockActionImpl::ElementEntry& e : set.elements)
    e.node.Reset(this);
  set.elements.clear();
  for (unsigned j = 0; j < ids.size(); ++j) {
    set.elements.emplace_back();
    // The reference is set on the entry already stored in the set, with this action as its owner.
    set.elements.back().node.Set(this, ids[j]);
    if (indices && j < indices->size())
      set.elements.back().indices = (*indices)[j];
  }
}

bool CVyCustBlockAction::IsRegularSelection(unsigned i) const
{
  const CVyCustBlockActionImpl& d = *ActionImpl();
  // A set number out of range gives false here and in the two queries below, so false from one of
  // them does not imply another type.
  return i < d.m_sets.size() && d.m_sets[i].type == CVyCustBlockActionImpl::kRegularSelection;
}

bool CVyCustBlockAction::IsRectangleSelection(unsigned i) const
{
  const CVyCustBlockActionImpl& d = *ActionImpl();
  return i < d.m_sets.size() && d.m_sets[i].type == CVyCustBlockActionImpl::kRectangleSelection;
}

bool CVyCustBlockAction::IsPolygonSelection(unsigned i) const
{
  const CVyCustBlockActionImpl& d = *ActionImpl();
  return i < d.m_sets.size() && d.m_sets[i].type == CVyCustBlockActionImpl::kPolygonSelection;
}

const OdArray<OdGePoint3d>& CVyCustBlockAction::GetSelectionDefinition(unsigned i) const
{
  static const OdArray<OdGePoint3d> empty;
  AssertReadEnabled();
  const CVyCustBlockActionImpl& d = *ActionImpl();
  return i < d.m_sets.size() ? d.m_sets[i].points : empty;
}

void CVyCustBlockAction::SetSelectionDefinition(unsigned i, const OdArray<OdGePoint3d>* points, bool polygon)
{
  CVyCustBlockActionImpl& d = *ActionImpl();
  if (i >= d.m_sets.size())
    return;
  OdInt32 type = CVyCustBlockActionImpl::kRegularSelection;
  OdArray<OdGePoint3d> list;
  // Null, fewer than two points, or a set that requires no area all lead to a regular selection
  // with an empty point list.
  if (points && points->size() >= 2 && IsAreaRequired(i)) {
    if (polygon) {
      type = CVyCustBlockActionImpl::kPolygonSelection;
      list = *points;
    } else {
      type = CVyCustBlockActionImpl::kRectangleSelection;
      list.append((*points)[0]);
      list.append((*points)[1]);
    }
  }
  CVyCustBlockActionImpl::SelectionSet& set = d.m_sets[i];
  // Only the definition is compared and stored. The index lists stay as they were until
  // RecalculateSelectionSetByDefinition is called.
  if (set.type == type && samePoints(set.points, list))
    return;
  AssertWriteEnabled();
  set.type = type;
  set.points = list;
}

void CVyCustBlockAction::RecalculateSelectionSetByDefinition(unsigned first, const OdGeVector3d& offset)
{
  CVyCustBlockActionImpl& d = *ActionImpl();
  const unsigned count = static_cast<unsigned>(d.m_sets.size());
  if (first > count)
    return;
  // A number equal to the count stands for all sets. With two sets, 0 or 1 recalculates that one,
  // 2 recalculates both, and 3 has already returned without effect.
  const unsigned from = first == count ? 0 : first;
  const unsigned to = first == count ? count : first + 1;
  for (unsigned i = from; i < to; ++i) {
    CVyCustBlockActionImpl::SelectionSet result;
    if (!d.RecalculateSelectionSetByDefinition(i, offset, result) || result.IsEqual(d.m_sets[i]))
      continue;
    AssertWriteEnabled();
    // The frame, entities and elements are only copies in the result, so the lists are all that
    // has to be taken back.
    d.m_sets[i].entityIndices = result.entityIndices;
    for (std::size_t j = 0; j < result.elements.size(); ++j)
      d.m_sets[i].elements[j].indices = result.elements[j].indices;
  }
}

bool CVyCustBlockAction::HasAngleOffsetAndDistanceMultiplier(double* multiplier, double* angle,
                                                             DistanceType* type) const
{
  AssertReadEnabled();
  const CVyCustBlockActionImpl& d = *ActionImpl();
  if (d.m_modifier != kAngleOffsetModifier)
    return false;
  if (multiplier)
    *multiplier = d.m_multiplier;
  // This is the defined angle; a mirrored instance may be working with the current one, which
  // differs in sign. The outputs stay untouched when the action has no such modifier.
  if (angle)
    *angle = d.m_angleOffset;
  if (type)
    *type = static_cast<DistanceType>(d.m_distanceType);
  return true;
}

bool CVyCustBlockAction::SetAngleOffsetAndDistanceMultiplier(double multiplier, double angle,
                                                             DistanceType type)
{
  CVyCustBlockActionImpl& d = *ActionImpl();
  if (d.m_modifier != kAngleOffsetModifier)
    return false;
  if (std::fabs(multiplier - d.m_multiplier) <= kValueTol &&
      std::fabs(angle - d.m_angleOffset) <= kValueTol && type == d.m_distanceType)
    return true;
  AssertWriteEnabled();
  d.m_multiplier = multiplier;
  d.m_angleOffset = angle;
  // The current angle is set as well, so the new value applies without waiting for a Reset.
  d.m_currentAngleOffset = angle;
  d.m_distanceType = type;
  return true;
}

bool CVyCustBlockAction::HasBaseOffset(OdGeVector3d* offset, bool* dependent) const
{
  AssertReadEnabled();
  const CVyCustBlockActionImpl& d = *ActionImpl();
  if (d.m_modifier != kBaseOffsetModifier)
    return false;
  if (offset)
    *offset = d.m_baseOffset;
  if (dependent)
    *dependent = !d.m_independent;
  return true;
}

bool CVyCustBlockAction::SetBaseOffset(const OdGeVector3d& offset, bool dependent)
{
  CVyCustBlockActionImpl& d = *ActionImpl();
  if (d.m_modifier != kBaseOffsetModifier)
    return false;
  // An offset equal within the geometry tolerance and with the same dependency leaves the object
  // unmodified and still counts as success.
  if (offset.isEqualTo(d.m_baseOffset) && d.m_independent == !dependent)
    return true;
  AssertWriteEnabled();
  d.m_baseOffset = offset;
  d.m_currentBaseOffset = offset;
  d.m_independent = !dependent;
  return true;
}

void CVyCustBlockAction::ApplyModifierOffset(OdGeVector3d& offset) const
{
  const CVyCustBlockActionImpl& d = *ActionImpl();
  if (d.m_modifier != kAngleOffsetModifier)
    return;
  // The axis is picked before the turn, so the order matters. Take (3,4,0) with type X, a quarter
  // turn and a multiplier of 2: it becomes (3,0,0), then (0,3,0), then (0,6,0). Turning first
  // would give (-8,0,0).
  if (d.m_distanceType == kDistanceX)
    offset = OdGeVector3d::kXAxis * offset.dotProduct(OdGeVector3d::kXAxis);
  else if (d.m_distanceType == kDistanceY)
    offset = OdGeVector3d::kYAxis * offset.dotProduct(OdGeVector3d::kYAxis);
  offset.rotateBy(d.m_currentAngleOffset, OdGeVector3d::kZAxis);
  offset *= d.m_multiplier;
}

OdGePoint3d CVyCustBlockAction::GetBasePoint() const
{
  const CVyCustBlockActionImpl& d = *ActionImpl();
  // An independent offset is the base point itself, measured from the origin. A dependent one is
  // added to the parameter's updated first position: with the parameter at (10,5,0), an offset of
  // (1,0,0) gives (11,5,0).
  if (d.m_independent)
    return OdGePoint3d::kOrigin + d.m_currentBaseOffset;
  // Stands in when the reference leads to no parameter, so the offset is then measured from the
  // origin.
  OdGePoint3d base = OdGePoint3d::kOrigin;
  if (CVyCustBlockParameterPtr p = CVyCustBlockParameter::cast(d.GetNode(d.m_parameter.Get()).get()))
    base = p->GetUpdatedPosition(0);
  return base + d.m_currentBaseOffset;
}
