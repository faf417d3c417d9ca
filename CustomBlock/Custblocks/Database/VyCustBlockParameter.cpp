/*
 * Keeps a parameter's points in three states, defined, current and updated, and moves them through
 * evaluation, editing and storage. A change first lands in updated, connected actions work from
 * its difference to current, and EndEvaluate then copies updated into current and passes it on to
 * the grips. Writing a defined position also overwrites current and updated, and writing a current
 * one overwrites updated, so code that wants to change only one state must save and restore the
 * others. The two-point variant adds direction and distance, and turns grip offsets along with the
 * line between its points.
 */
#include "VyCustBlockParameter.h"

#include "VyCustBlockAction.h"
#include "VyCustBlockGrip.h"
#include "VyCustBlockParameterImpl.h"
#include "VyDbCustBlockGraph.h"

#include "OdError.h"

#include <cmath>

ODRX_NO_CONS_DEFINE_MEMBERS(CVyCustBlockParameter, CVyCustBlockElement)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyCustBlock2PointParameter, CVyCustBlockParameter)

namespace
{
const double kValueTol = 1e-10;

// Gives null for id 0, which stands for a point without a grip, so callers test the result before
// using it.
CVyCustBlockGripPtr gripOf(const CVyCustBlockParameterImpl& d, int gripId)
{
  if (gripId == 0)
    return CVyCustBlockGripPtr();
  return CVyCustBlockGrip::cast(d.GetNode(gripId).get());
}

// The angle about Z from the X axis to v.
double angleOf(const OdGeVector3d& v) { return std::atan2(v.y, v.x); }
} // namespace

// ---------------------------------------------------------------------------------------------
// Private part

void CVyCustBlockParameterImpl::OnConnectionRemoved(int id)
{
  for (CVyCustBlockParameterPoint& point : m_points)
    RemoveValueFrom(id, point.grip);
}

// The base contributes no value infos. An override fixes their order, which is also the order in
// which dwgInFields and dwgOutFields walk them.
void CVyCustBlockParameterImpl::GetValueInfoArray(OdArray<CVyCustBlockParameterValueInfo*>&) const {}

void CVyCustBlockParameterImpl::ResetPointPositions()
{
  for (CVyCustBlockParameterPoint& point : m_points) {
    point.current = point.defined;
    point.updated = point.defined;
  }
}

CVyCustBlockParameterValueInfo* CVyCustBlockParameterImpl::CreateValueInfo(
  CVyCustBlockParameterValueInfo::ValueType type, CVyCustBlockParameterValueInfo* parent)
{
  return new CVyCustBlockParameterValueInfo(type, parent);
}

// Kind 0 or below starts at the updated points, 1 at the current and 2 at the defined ones. When
// the chosen pair coincides, the next state is tried: with both updated points at (5,5) and
// current points (0,0) and (0,3), the result is (0,1,0). The X axis is the last resort, so the
// result is a unit vector even for a collapsed parameter.
OdGeVector3d CVyCustBlock2PointParameterImpl::GetDirection(int kind) const
{
  for (int k = kind < 0 ? 0 : kind; k <= 2; ++k) {
    const OdGePoint3d& a = k == 0 ? m_points[0].updated : k == 1 ? m_points[0].current : m_points[0].defined;
    const OdGePoint3d& b = k == 0 ? m_points[1].updated : k == 1 ? m_points[1].current : m_points[1].defined;
    OdGeVector3d v = b - a;
    if (!v.isZeroLength())
      return v.normal();
  }
  return OdGeVector3d::kXAxis;
}

// Unlike GetDirection this does not fall back to another state: coinciding points give 0. Kinds
// above 1 measure the definition.
double CVyCustBlock2PointParameterImpl::GetDistance(int kind) const
{
  if (kind <= 0)
    return m_points[0].updated.distanceTo(m_points[1].updated);
  if (kind == 1)
    return m_points[0].current.distanceTo(m_points[1].current);
  return m_points[0].defined.distanceTo(m_points[1].defined);
}

// ---------------------------------------------------------------------------------------------
// Parameter

CVyCustBlockParameter::CVyCustBlockParameter() : CVyCustBlockElement(new CVyCustBlockParameterImpl) {}
CVyCustBlockParameter::CVyCustBlockParameter(CVyCustBlockParameterImpl* impl) : CVyCustBlockElement(impl) {}

// Hands out a writable impl even from const methods. GetDefinitionValue depends on this, as it
// changes the points for a moment.
CVyCustBlockParameterImpl* CVyCustBlockParameter::ParameterImpl() const
{
  return const_cast<CVyCustBlockParameterImpl*>(CVyCustBlockParameterImpl::GetImpl(this));
}

// Null equals nothing, not even another null, so a caller comparing an absent value gets false.
bool CVyCustBlockParameter::IsEqualValue(const OdResBuf* a, const OdResBuf* b)
{
  if (!a || !b)
    return false;
  // Types 5004 and 5001 compare as one kind, so 2.0 stored under either type counts as the same
  // value.
  auto kind = [](int t) { return t == 5004 ? 5001 : t; };
  const int type = kind(a->restype());
  if (type != kind(b->restype()))
    return false;
  // A value that does not hold what its type says equals nothing.
  try {
    switch (type) {
    case 5009:
      return a->getVector3d().isEqualTo(b->getVector3d());
    case 5005:
      // Text is compared without regard to case, so "Open" equals "OPEN".
      return a->getString().iCompare(b->getString()) == 0;
    case 5001:
      // An absolute tolerance: 1.0 and 1.00000000005 differ by 5e-11 and are equal.
      return std::fabs(a->getDouble() - b->getDouble()) <= kValueTol;
    case 5010:
      return a->getInt32() == b->getInt32();
    default:
      return a->isEqualTo(b);
    }
  } catch (const OdError&) {
    return false;
  }
}

OdResBufPtr CVyCustBlockParameter::GetValue(unsigned) const { return OdResBufPtr(); }

// Stores nothing. It succeeds only when the value restates what GetValue already returns, and
// since the base GetValue returns null, it fails unless a derived class supplies a value.
bool CVyCustBlockParameter::SetValue(unsigned index, const OdResBufPtr& value)
{
  OdResBufPtr present = GetValue(index);
  return IsEqualValue(value.get(), present.get());
}

// Answers what GetValue would say at the definition, by putting the defined positions into updated
// for the duration of the call. The points are written directly, so no write access is needed.
OdResBufPtr CVyCustBlockParameter::GetDefinitionValue(int index) const
{
  CVyCustBlockParameterImpl& d = *ParameterImpl();
  std::vector<OdGePoint3d> kept;
  for (CVyCustBlockParameterPoint& point : d.m_points) {
    kept.push_back(point.updated);
    point.updated = point.defined;
  }
  OdResBufPtr value;
  try {
    value = GetValue(static_cast<unsigned>(index));
  } catch (...) {
    // The saved positions must come back on this path too, or a failed read would leave the
    // parameter looking reset.
    for (std::size_t i = 0; i < kept.size(); ++i)
      d.m_points[i].updated = kept[i];
    throw;
  }
  for (std::size_t i = 0; i < kept.size(); ++i)
    d.m_points[i].updated = kept[i];
  return value;
}

// Applies a value as an edit of the definition: start from the defined points, let SetValue move
// the updated ones, then make the outcome the new definition. Updated positions from before the
// call are not brought back, unlike in GetDefinitionValue.
bool CVyCustBlockParameter::SetDefinitionValue(int index, const OdResBufPtr& value)
{
  CVyCustBlockParameterImpl& d = *ParameterImpl();
  for (CVyCustBlockParameterPoint& point : d.m_points)
    point.updated = point.defined;
  OdResBufPtr present = GetValue(static_cast<unsigned>(index));
  // Write access is requested only for a value that differs. A null on either side counts as
  // different.
  if (!IsEqualValue(present.get(), value.get()))
    AssertWriteEnabled();
  const bool result = SetValue(static_cast<unsigned>(index), value);
  for (unsigned i = 0; i < GetPointCount(); ++i) {
    // Runs whatever SetValue returned, and returns early for a point that did not move.
    SetDefinedPosition(i, GetUpdatedPosition(i));
    // A point the value did not move is left at its definition too.
    SetCurrentPosition(i, GetDefinedPosition(i));
  }
  return result;
}

unsigned CVyCustBlockParameter::GetMaxPointCount() const { return GetPointCount(); }

int CVyCustBlockParameter::GetGrip(unsigned index) const
{
  AssertReadEnabled();
  const CVyCustBlockParameterImpl& d = *ParameterImpl();
  return index < d.m_points.size() ? d.m_points[index].grip.Get() : 0;
}

// An index out of range or an unchanged id is ignored before write access is requested.
void CVyCustBlockParameter::SetGrip(unsigned index, int gripId)
{
  CVyCustBlockParameterImpl& d = *ParameterImpl();
  if (index >= d.m_points.size() || d.m_points[index].grip.Get() == gripId)
    return;
  AssertWriteEnabled();
  d.m_points[index].grip.Set(this, gripId);
}

// A grip shows only if a connected action would respond to its point. If a two-point parameter has
// a single action following point 1, the grip of point 1 is visible and that of point 0 is not.
bool CVyCustBlockParameter::IsGripVisible(unsigned index, bool checkOwnVisibility) const
{
  if (GetGrip(index) == 0)
    return false;
  if (checkOwnVisibility && !IsVisible())
    return false;
  const CVyCustBlockParameterImpl& d = *ParameterImpl();
  CVyIntArray out;
  GetConnections(out, false, true);
  for (int id : out) {
    CVyCustBlockActionPtr action = CVyCustBlockAction::cast(d.GetNode(id).get());
    if (action.isNull())
      continue;
    // With a single point, or an action that does not name one, there is nothing to tell apart and
    // any connected action is enough.
    if (d.m_points.size() >= 2 && action->HasParameterPointIndex()) {
      if (action->GetParameterPointIndex() == static_cast<int>(index))
        return true;
    } else {
      return true;
    }
  }
  return false;
}

// An index out of range gives the origin, as in the current and updated getters, so a caller
// cannot tell it from a real point there.
OdGePoint3d CVyCustBlockParameter::GetDefinedPosition(unsigned index) const
{
  AssertReadEnabled();
  const CVyCustBlockParameterImpl& d = *ParameterImpl();
  return index < d.m_points.size() ? d.m_points[index].defined : OdGePoint3d::kOrigin;
}

// Moves the definition and, through SetCurrentPosition, the other two states as well, which
// discards any pending change of this point.
void CVyCustBlockParameter::SetDefinedPosition(unsigned index, const OdGePoint3d& point)
{
  CVyCustBlockParameterImpl& d = *ParameterImpl();
  if (index >= d.m_points.size() || point.isEqualTo(d.m_points[index].defined))
    return;
  AssertWriteEnabled();
  if (CVyCustBlockGripPtr grip = gripOf(d, d.m_points[index].grip.Get())) {
    const OdGeVector3d offset = grip->GetDefinitionOffset();
    // Read before the grip is moved, because the correction needs the old place. With offset
    // (2,0), old point (0,0) and new point (5,0), the offset becomes (-3,0) and the grip is still
    // drawn at (2,0). A zero offset stays zero, so that grip follows its point.
    const OdGePoint3d oldDefined = grip->GetDefindedPosition();
    grip->SetDefindedPosition(point);
    // The grip keeps its drawn place while its point moves.
    if (!offset.isZeroLength())
      grip->SetDefinitionOffset(offset + (oldDefined - point));
  }
  d.m_points[index].defined = point;
  SetCurrentPosition(index, point);
}

OdGePoint3d CVyCustBlockParameter::GetCurrentPosition(unsigned index) const
{
  AssertReadEnabled();
  const CVyCustBlockParameterImpl& d = *ParameterImpl();
  return index < d.m_points.size() ? d.m_points[index].current : OdGePoint3d::kOrigin;
}

// Also overwrites updated, leaving the point with no pending change. Callers that need to keep
// updated must save it first, as StretchPoints does.
void CVyCustBlockParameter::SetCurrentPosition(unsigned index, const OdGePoint3d& point)
{
  CVyCustBlockParameterImpl& d = *ParameterImpl();
  if (index >= d.m_points.size())
    return;
  d.m_points[index].current = point;
  SetUpdatedPosition(index, point);
}

OdGePoint3d CVyCustBlockParameter::GetUpdatedPosition(unsigned index) const
{
  AssertReadEnabled();
  const CVyCustBlockParameterImpl& d = *ParameterImpl();
  return index < d.m_points.size() ? d.m_points[index].updated : OdGePoint3d::kOrigin;
}

// Leaves current alone. The gap this opens is what NeedEvaluate detects and what move actions
// translate by.
void CVyCustBlockParameter::SetUpdatedPosition(unsigned index, const OdGePoint3d& point)
{
  CVyCustBlockParameterImpl& d = *ParameterImpl();
  if (index < d.m_points.size())
    d.m_points[index].updated = point;
}

bool CVyCustBlockParameter::IsChain() const
{
  AssertReadEnabled();
  return ParameterImpl()->m_chain;
}

// Like the other setters here, it compares first, so setting the same value does not require the
// object to be open for write.
void CVyCustBlockParameter::SetChain(bool chain)
{
  if (chain == IsChain())
    return;
  AssertWriteEnabled();
  ParameterImpl()->m_chain = chain;
}

bool CVyCustBlockParameter::IsPropertyVisible() const
{
  AssertReadEnabled();
  return ParameterImpl()->m_propertyVisible;
}

void CVyCustBlockParameter::SetPropertyVisible(bool visible)
{
  if (visible == IsPropertyVisible())
    return;
  AssertWriteEnabled();
  ParameterImpl()->m_propertyVisible = visible;
}

bool CVyCustBlockParameter::IsPropertyEnabled() const { return !GetConnectedActions().isEmpty(); }

CVyIntArray CVyCustBlockParameter::GetConnectedActions() const
{
  const CVyCustBlockParameterImpl& d = *ParameterImpl();
  CVyIntArray out, actions;
  GetConnections(out, false, true);
  for (int id : out) {
    CVyCustBlockElementPtr node = d.GetNode(id);
    if (!node.isNull() && node->isKindOf(CVyCustBlockAction::desc()))
      actions.append(id);
  }
  return actions;
}

bool CVyCustBlockParameter::BeginEvaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  return CVyCustBlockElement::BeginEvaluate(context);
}

bool CVyCustBlockParameter::Evaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  return CVyCustBlockElement::Evaluate(context);
}

// Commits the evaluation: once current equals updated, the offset seen by actions is gone, so they
// must have run before this. All points are settled before the first grip is touched.
bool CVyCustBlockParameter::EndEvaluate(CVyDbCustBlockGraphEvaluationContext*)
{
  CVyCustBlockParameterImpl& d = *ParameterImpl();
  for (CVyCustBlockParameterPoint& point : d.m_points)
    point.current = point.updated;
  for (CVyCustBlockParameterPoint& point : d.m_points)
    if (CVyCustBlockGripPtr grip = gripOf(d, point.grip.Get()))
      grip->SetCurrentPosition(point.updated);
  return true;
}

// EndEvaluate is virtual, so a two-point parameter also recomputes its grip offsets here. With
// updated back at the definition the turn is zero and they return to their defined values.
bool CVyCustBlockParameter::Reset(CVyDbCustBlockGraphEvaluationContext*)
{
  ParameterImpl()->ResetPointPositions();
  CVyDbCustBlockGraphEvaluationContext fresh(OdDbObjectId(), 0);
  return EndEvaluate(&fresh);
}

// An unchained parameter moves current together with updated, so no new pending change appears. A
// chained one leaves current behind, and the resulting gap makes NeedEvaluate true, so its own
// actions can follow. With keepUpdated, updated stays where it is.
bool CVyCustBlockParameter::Transform(const OdGeMatrix3d& matrix, bool keepUpdated)
{
  if (matrix.isEqualTo(OdGeMatrix3d::kIdentity))
    return true;
  CVyCustBlockParameterImpl& d = *ParameterImpl();
  const bool chained = IsChain();
  for (CVyCustBlockParameterPoint& point : d.m_points) {
    if (!keepUpdated)
      point.updated.transformBy(matrix);
    if (!chained)
      point.current.transformBy(matrix);
    // The grip is moved whatever the two flags say, starting from its own updated position.
    if (CVyCustBlockGripPtr grip = gripOf(d, point.grip.Get())) {
      OdGePoint3d p = grip->GetUpdatedPosition();
      grip->SetCurrentPosition(p.transformBy(matrix));
    }
  }
  return true;
}

// Moves only the points named by index, with the same meaning of chained and keepUpdated as in
// Transform. Indices out of range are skipped.
bool CVyCustBlockParameter::StretchPoints(const CVyIntArray& indices, const OdGeVector3d& offset,
                                          bool keepUpdated)
{
  if (indices.isEmpty() || offset.isZeroLength())
    return true;
  const unsigned count = GetPointCount();
  // When every point is named, the base handles the stretch. The test goes by the number of
  // indices and so counts on them being distinct.
  if (indices.size() == count)
    return CVyCustBlockElement::StretchPoints(indices, offset, keepUpdated);
  const bool chained = IsChain();
  // Chaining holds current and keepUpdated holds updated, which leaves nothing to move.
  if (chained && keepUpdated)
    return true;
  auto valid = [count](int i) { return i >= 0 && static_cast<unsigned>(i) < count; };
  if (!chained) {
    std::vector<OdGePoint3d> kept;
    // SetCurrentPosition overwrites updated, so the pending positions are saved and put back. With
    // current (0,0), updated (1,0) and offset (5,0), the point ends at current (5,0) and updated
    // (6,0), and the gap of (1,0) survives. Without this, updated would take the offset twice and
    // reach (10,0).
    for (unsigned i = 0; i < count; ++i)
      kept.push_back(GetUpdatedPosition(i));
    for (int i : indices)
      if (valid(i))
        SetCurrentPosition(static_cast<unsigned>(i), GetCurrentPosition(static_cast<unsigned>(i)) + offset);
    for (unsigned i = 0; i < count; ++i)
      SetUpdatedPosition(i, kept[i]);
    if (keepUpdated)
      return true;
  }
  for (int i : indices)
    if (valid(i))
      SetUpdatedPosition(static_cast<unsigned>(i), GetUpdatedPosition(static_cast<unsigned>(i)) + offset);
  return true;
}

// The list is in point order, so a position in it is the index StretchPoints expects.
OdArray<OdGePoint3d> CVyCustBlockParameter::GetStretchPoints() const
{
  OdArray<OdGePoint3d> points;
  for (unsigned i = 0; i < GetPointCount(); ++i)
    points.append(GetUpdatedPosition(i));
  return points;
}

// Reads in the order SaveInstance writes: the base values, then one 5009 entry per point. Only
// updated is filled, so a stored position that differs from current makes NeedEvaluate true. On a
// missing or wrong entry it stops there, with earlier points already changed and the cursor at the
// failing entry.
bool CVyCustBlockParameter::LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context)
{
  if (!CVyCustBlockElement::LoadInstance(cursor, context))
    return false;
  CVyCustBlockParameterImpl& d = *ParameterImpl();
  for (CVyCustBlockParameterPoint& point : d.m_points) {
    if (cursor.isNull() || cursor->restype() != 5009)
      return false;
    point.updated = cursor->getPoint3d();
    cursor = cursor->next();
  }
  return true;
}

OdResBufPtr CVyCustBlockParameter::SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const
{
  OdResBufPtr chain = CVyCustBlockElement::SaveInstance(context);
  for (const CVyCustBlockParameterPoint& point : ParameterImpl()->m_points) {
    OdResBufPtr rb = OdResBuf::newRb(5009);
    // The committed position is saved, so a pending change that has not passed EndEvaluate is not
    // included.
    rb->setPoint3d(point.current);
    // The base may have produced no entries, in which case the first point starts the chain.
    if (chain.isNull())
      chain = rb;
    else
      chain->last()->setNext(rb);
  }
  return chain;
}

// Besides the base's own reasons, any point with updated away from current calls for evaluation.
bool CVyCustBlockParameter::NeedEvaluate() const
{
  if (CVyCustBlockElement::NeedEvaluate())
    return true;
  for (const CVyCustBlockParameterPoint& point : ParameterImpl()->m_points)
    if (!point.current.isEqualTo(point.updated))
      return true;
  return false;
}

// A parameter that drives no action does not count as valid.
bool CVyCustBlockParameter::IsValid() const { return !GetConnectedActions().isEmpty(); }

// Value infos carry names of their own, which are checked after the element's. Names that pass are
// kept, and write access is requested only when one has to be replaced.
void CVyCustBlockParameter::ValidateAndUpdateName(CVyDbCustBlockGraph* graph)
{
  CVyCustBlockElement::ValidateAndUpdateName(graph);
  for (unsigned i = 0; i < GetValueInfoCount(); ++i) {
    CVyCustBlockParameterValueInfo* info = GetValueInfo(i);
    if (!info || CVyCustBlockParameterValueInfo::ValidateName(info->GetName(), graph, info))
      continue;
    AssertWriteEnabled();
    info->SetName(info->GenerateName(graph), CVyCustBlockParameterPtr(this));
  }
}

// Mirrors dwgOutFields field by field, and the two must change together. The number of points is
// not stored, so m_points must already have its final size when reading starts.
OdResult CVyCustBlockParameter::dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph)
{
  const OdResult res = CVyCustBlockElement::dwgInFields(filer, graph);
  if (res != eOk)
    return res;
  CVyCustBlockParameterImpl& d = *ParameterImpl();
  for (CVyCustBlockParameterPoint& point : d.m_points) {
    // The connection lists came with the base fields.
    point.grip.Set(nullptr, filer->rdInt32());
    point.defined = filer->rdPoint3d();
    // Only the definition is in the file, so the other two states start from it.
    point.current = point.defined;
    point.updated = point.defined;
  }
  OdArray<CVyCustBlockParameterValueInfo*> infos;
  d.GetValueInfoArray(infos);
  for (CVyCustBlockParameterValueInfo* info : infos) {
    const OdResult r = info->dwgInFields(filer);
    if (r != eOk)
      return r;
  }
  d.m_chain = filer->rdBool();
  d.m_propertyVisible = filer->rdBool();
  const int major = graph ? graph->GetMajorVersion() : CVyDbCustBlockGraph::kCurrentMajor;
  const int minor = graph ? graph->GetMinorVersion() : CVyDbCustBlockGraph::kCurrentMinor;
  // Version 0.0 data has no icon position, so the first defined point stands in for it. From 0.1
  // on it is read. A null graph counts as the current version.
  if (major > 0 || (major == 0 && minor > 0))
    d.m_activityIconPosition = filer->rdPoint3d();
  else
    d.m_activityIconPosition = d.m_points.empty() ? OdGePoint3d::kOrigin : d.m_points[0].defined;
  return eOk;
}

void CVyCustBlockParameter::dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockElement::dwgOutFields(filer, graph);
  const CVyCustBlockParameterImpl& d = *ParameterImpl();
  for (const CVyCustBlockParameterPoint& point : d.m_points) {
    filer->wrInt32(point.grip.Get());
    filer->wrPoint3d(point.defined);
  }
  OdArray<CVyCustBlockParameterValueInfo*> infos;
  d.GetValueInfoArray(infos);
  for (const CVyCustBlockParameterValueInfo* info : infos)
    info->dwgOutFields(filer);
  filer->wrBool(d.m_chain);
  filer->wrBool(d.m_propertyVisible);
  // The same version test as in dwgInFields, since writing the point under a different condition
  // would shift every later read.
  const int major = graph ? graph->GetMajorVersion() : CVyDbCustBlockGraph::kCurrentMajor;
  const int minor = graph ? graph->GetMinorVersion() : CVyDbCustBlockGraph::kCurrentMinor;
  if (major > 0 || (major == 0 && minor > 0))
    filer->wrPoint3d(d.m_activityIconPosition);
}

OdResult CVyCustBlockParameter::dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph)
{
  const OdResult res = CVyCustBlockElement::dxfInFields(filer, graph);
  return res != eOk ? res : eOk;
}

void CVyCustBlockParameter::dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockElement::dxfOutFields(filer, graph);
}

void CVyCustBlockParameter::Audit(OdDbAuditInfo* auditInfo) { CVyCustBlockElement::Audit(auditInfo); }

unsigned CVyCustBlockParameter::GetPointCount() const
{
  return static_cast<unsigned>(ParameterImpl()->m_points.size());
}

unsigned CVyCustBlockParameter::GetValueInfoCount() const
{
  OdArray<CVyCustBlockParameterValueInfo*> infos;
  ParameterImpl()->GetValueInfoArray(infos);
  return infos.size();
}

CVyCustBlockParameterValueInfo* CVyCustBlockParameter::GetValueInfo(unsigned index) const
{
  OdArray<CVyCustBlockParameterValueInfo*> infos;
  ParameterImpl()->GetValueInfoArray(infos);
  return index < infos.size() ? infos[index] : nullptr;
}

// Returns null for an index out of range, without requesting write access.
CVyCustBlockParameterValueInfo* CVyCustBlockParameter::GetValueInfoForModify(unsigned index)
{
  CVyCustBlockParameterValueInfo* info = GetValueInfo(index);
  if (info)
    AssertWriteEnabled();
  return info;
}

OdGePoint3d CVyCustBlockParameter::GetActivityIconPosition() const
{
  AssertReadEnabled();
  return ParameterImpl()->m_activityIconPosition;
}

void CVyCustBlockParameter::SetActivityIconPosition(const OdGePoint3d& point)
{
  if (point.isEqualTo(GetActivityIconPosition()))
    return;
  AssertWriteEnabled();
  ParameterImpl()->m_activityIconPosition = point;
}

// Besides being valid, the parameter may not have a grip that no action answers to. A grip on
// point 0 while the only action follows point 1 makes this false. Passing false leaves the
// parameter's own visibility out, so hiding it does not change the result.
bool CVyCustBlockParameter::IsValidParameter() const
{
  if (!IsValid())
    return false;
  for (unsigned i = 0; i < GetPointCount(); ++i)
    if (GetGrip(i) != 0 && !IsGripVisible(i, false))
      return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Two-point parameter

CVyCustBlock2PointParameter::CVyCustBlock2PointParameter()
  : CVyCustBlockParameter(new CVyCustBlock2PointParameterImpl)
{}
CVyCustBlock2PointParameter::CVyCustBlock2PointParameter(CVyCustBlockParameterImpl* impl)
  : CVyCustBlockParameter(impl)
{}

// Turns each grip's offset by the angle the line between the points has turned since the
// definition. The base runs first to commit the points and move the grips.
bool CVyCustBlock2PointParameter::EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::EndEvaluate(context))
    return false;
  CVyCustBlockParameterImpl& d = *ParameterImpl();
  if (d.m_points.size() < 2)
    return true;
  for (unsigned i = 0; i < 2; ++i) {
    const unsigned j = 1 - i;
    CVyCustBlockGripPtr grip = gripOf(d, d.m_points[i].grip.Get());
    if (grip.isNull())
      continue;
    const OdGeVector3d offset = grip->GetDefinitionOffset();
    if (offset.isZeroLength())
      continue;
    const double a0 = angleOf(d.m_points[i].defined - d.m_points[j].defined);
    // For defined points (0,0) and (10,0) and updated points (0,0) and (0,10), the angle goes from
    // 0 to 90 degrees, and an offset of (0,2) on point 1 becomes (-2,0). Seen from point 0 the
    // turn is the same, as both angles shift by 180 degrees.
    const double a1 = angleOf(d.m_points[i].updated - d.m_points[j].updated);
    // A copy, because rotateBy changes the vector it is called on. Starting from the definition
    // offset each time keeps turns from adding up over repeated evaluations.
    OdGeVector3d turned = offset;
    grip->SetCurrentOffset(turned.rotateBy(a1 - a0, OdGeVector3d::kZAxis));
  }
  return true;
}

OdResult CVyCustBlock2PointParameter::dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph)
{
  return CVyCustBlockParameter::dwgInFields(filer, graph);
}

void CVyCustBlock2PointParameter::dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockParameter::dwgOutFields(filer, graph);
}

OdResult CVyCustBlock2PointParameter::dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph)
{
  return CVyCustBlockParameter::dxfInFields(filer, graph);
}

void CVyCustBlock2PointParameter::dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockParameter::dxfOutFields(filer, graph);
}
