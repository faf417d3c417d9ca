/*
 * Implements the grips through which a user drags or clicks a customizable block's parameters.
 * Each grip holds a definition, filed with the drawing, and a current position, offset and
 * direction saved per instance. A drag writes an updated position beside the current one,
 * NeedEvaluate reports the difference, and EndEvaluate commits it. Flip and state grips instead
 * record a click or a picked state for evaluation to use. A grip stores no separate link to its
 * parameter but finds it through its outgoing connections, and that parameter decides whether the
 * grip is visible.
 */
#include "VyCustBlockGrip.h"

#include "VyCustBlockElementImpl.h"
#include "VyCustBlockParameter.h"
#include "VyDbCustBlockGraph.h"

#include <QCoreApplication>

// The common base is registered without a way to create it by class name; the kinds after it can
// be created.
ODRX_NO_CONS_DEFINE_MEMBERS(CVyCustBlockGrip, CVyCustBlockElement)
ODRX_DEFINE_MEMBERS(CVyCustBlockBaseGrip, CVyCustBlockGrip)
ODRX_DEFINE_MEMBERS(CVyCustBlockPolarGrip, CVyCustBlockGrip)
ODRX_DEFINE_MEMBERS(CVyCustBlockXYGrip, CVyCustBlockGrip)
ODRX_DEFINE_MEMBERS(CVyCustBlockLinearGrip, CVyCustBlockGrip)
ODRX_DEFINE_MEMBERS(CVyCustBlockRotationGrip, CVyCustBlockGrip)
ODRX_DEFINE_MEMBERS(CVyCustBlockFlipGrip, CVyCustBlockGrip)
ODRX_DEFINE_MEMBERS(CVyCustBlockVisibilityGrip, CVyCustBlockGrip)
ODRX_DEFINE_MEMBERS(CVyCustBlockLookupGrip, CVyCustBlockGrip)
ODRX_DEFINE_MEMBERS(CVyCustBlockAlignmentGrip, CVyCustBlockGrip)

class CVyCustBlockGripImpl : public CVyCustBlockElementImpl
{
public:
  // The parameter whose point holds this grip: the first among the outgoing connections, and
  // the lowest point index of it.
  CVyCustBlockElementPtr GetParameter(int selfId, unsigned* pointIndex) const
  {
    // A connection alone is not enough: the parameter must also name this grip at one of its
    // points. For grip 7 with connections 4 and 9, where 4 is no parameter and 9 holds grips 12
    // and 7, the result is 9 with point index 1.
    for (int id : m_out) {
      CVyCustBlockParameterPtr parameter = CVyCustBlockParameter::cast(GetNode(id).get());
      if (parameter.isNull())
        continue;
      for (unsigned i = 0; i < parameter->GetPointCount(); ++i) {
        if (parameter->GetGrip(i) == selfId) {
          if (pointIndex)
            *pointIndex = i;
          return parameter;
        }
      }
    }
    // The point index is left untouched when nothing is found, so callers should test the result
    // before using it.
    return CVyCustBlockElementPtr();
  }
  int GetParameterId(int selfId, unsigned* pointIndex) const
  {
    CVyCustBlockElementPtr p = GetParameter(selfId, pointIndex);
    // 0 stands for no parameter.
    return p.isNull() ? 0 : p->GetElementId();
  }

  // The definition offset, direction and position are what dwgOutFields files; Reset copies them
  // over the working values.
  OdGeVector3d m_definitionOffset;
  OdGeVector3d m_definitionDirection;
  OdGePoint3d m_defined;
  // Added to the current position to give the place where the grip is displayed, which may lie
  // away from its parameter's point.
  OdGeVector3d m_currentOffset;
  OdGeVector3d m_currentDirection;
  OdGePoint3d m_current;
  // Runs ahead of the current position during a drag; the two are equal when no move is waiting.
  OdGePoint3d m_updated;
  bool m_cyclingEnabled = true;
  // Read and written back unchanged, so the value survives a round trip through the drawing.
  OdInt32 m_reserved = 0;
};

class CVyCustBlockFlipGripImpl : public CVyCustBlockGripImpl
{
public:
  // A click waiting to be used; the flip parameter toggles on it and clears it in EndEvaluate.
  bool m_flipped = false;
};

class CVyCustBlockStateGripImpl : public CVyCustBlockGripImpl
{
public:
  // Kept apart from the number because 0 is itself a state that can be picked.
  bool m_statePending = false;
  OdUInt32 m_pendingState = 0;
};

namespace
{
OdString translated(const char* text)
{
  return OdString(QCoreApplication::translate("custblock_element", text).toStdWString());
}

// The cast is unchecked, so this may be called only for the kinds built with
// CVyCustBlockStateGripImpl: visibility, lookup and alignment.
CVyCustBlockStateGripImpl& stateImpl(const CVyCustBlockElement* e)
{
  return static_cast<CVyCustBlockStateGripImpl&>(
    *const_cast<CVyCustBlockElementImpl*>(CVyCustBlockElementImpl::GetImplBase(e)));
}

// Takes the chain by reference because a null one is replaced by the new item.
void appendPoint(OdResBufPtr& chain, const OdGePoint3d& p)
{
  OdResBufPtr rb = OdResBuf::newRb(5009);
  rb->setPoint3d(p);
  if (chain.isNull())
    chain = rb;
  else
    chain->last()->setNext(rb);
}

// Vectors carry the same type code as points, so a reader can tell them apart only by their place
// in the chain.
void appendVector(OdResBufPtr& chain, const OdGeVector3d& v)
{
  OdResBufPtr rb = OdResBuf::newRb(5009);
  rb->setVector3d(v);
  if (chain.isNull())
    chain = rb;
  else
    chain->last()->setNext(rb);
}
} // namespace

CVyCustBlockGrip::CVyCustBlockGrip() : CVyCustBlockElement(new CVyCustBlockGripImpl) {}
CVyCustBlockGrip::CVyCustBlockGrip(CVyCustBlockGripImpl* impl) : CVyCustBlockElement(impl) {}

CVyCustBlockGripImpl* CVyCustBlockGrip::GripImpl() const
{
  // Constness is cast away so that const getters and setters share one accessor; guarding changes
  // is left to the assert calls in each method.
  return static_cast<CVyCustBlockGripImpl*>(
    const_cast<CVyCustBlockElementImpl*>(CVyCustBlockElementImpl::GetImplBase(this)));
}

bool CVyCustBlockGrip::IsFixed() const { return false; }
// A grip computes nothing in these two steps: its updated position is set beforehand from outside,
// and only EndEvaluate changes anything.
bool CVyCustBlockGrip::BeginEvaluate(CVyDbCustBlockGraphEvaluationContext*) { return true; }
bool CVyCustBlockGrip::Evaluate(CVyDbCustBlockGraphEvaluationContext*) { return true; }

bool CVyCustBlockGrip::EndEvaluate(CVyDbCustBlockGraphEvaluationContext*)
{
  AssertReadEnabled();
  // Commits the move. From here GetOffset is zero and NeedEvaluate false, so whatever needs the
  // size of the drag must read it before this call.
  GripImpl()->m_current = GripImpl()->m_updated;
  return true;
}

bool CVyCustBlockGrip::Reset(CVyDbCustBlockGraphEvaluationContext*)
{
  AssertReadEnabled();
  CVyCustBlockGripImpl& d = *GripImpl();
  // Both positions are set, so a reset grip has no move waiting and does not ask for evaluation.
  d.m_updated = d.m_defined;
  d.m_current = d.m_defined;
  d.m_currentDirection = d.m_definitionDirection;
  d.m_currentOffset = d.m_definitionOffset;
  return true;
}

// The parameter moves its grips.
bool CVyCustBlockGrip::Transform(const OdGeMatrix3d&, bool) { return true; }

bool CVyCustBlockGrip::LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context)
{
  if (!CVyCustBlockElement::LoadInstance(cursor, context))
    return false;
  CVyCustBlockGripImpl& d = *GripImpl();
  // Expects offset, direction and position in the order SaveInstance writes them, after the base
  // class's items. A missing item or another type code ends the load with false, while values
  // already taken stay in place. The position goes to both current and updated, so a loaded grip
  // has no move waiting.
  for (int i = 0; i < 3; ++i) {
    if (cursor.isNull() || cursor->restype() != 5009)
      return false;
    if (i == 0)
      d.m_currentOffset = cursor->getVector3d();
    else if (i == 1)
      d.m_currentDirection = cursor->getVector3d();
    else
      d.m_current = d.m_updated = cursor->getPoint3d();
    cursor = cursor->next();
  }
  return true;
}

OdResBufPtr CVyCustBlockGrip::SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const
{
  OdResBufPtr chain = CVyCustBlockElement::SaveInstance(context);
  // Only committed values are saved; an updated position that has not been through EndEvaluate is
  // not part of the chain.
  const CVyCustBlockGripImpl& d = *GripImpl();
  appendVector(chain, d.m_currentOffset);
  appendVector(chain, d.m_currentDirection);
  appendPoint(chain, d.m_current);
  return chain;
}

bool CVyCustBlockGrip::NeedEvaluate() const
{
  AssertReadEnabled();
  // The comparison uses the geometry library's default tolerance, so a move smaller than that does
  // not count.
  return !GripImpl()->m_updated.isEqualTo(GripImpl()->m_current);
}

bool CVyCustBlockGrip::IsVisible() const
{
  unsigned index = 0;
  // A grip that no parameter holds is hidden. Passing true below makes the parameter's own
  // visibility count as well.
  CVyCustBlockParameterPtr parameter = GripImpl()->GetParameter(GetElementId(), &index);
  return !parameter.isNull() && parameter->IsGripVisible(index, true);
}

OdResult CVyCustBlockGrip::dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph)
{
  CVyCustBlockElement::dwgInFields(filer, graph);
  CVyCustBlockGripImpl& d = *GripImpl();
  // The order must match dwgOutFields field by field, as a binary record has no tags to find a
  // field by.
  d.m_definitionOffset = filer->rdVector3d();
  d.m_definitionDirection = filer->rdVector3d();
  d.m_defined = filer->rdPoint3d();
  d.m_reserved = filer->rdInt32();
  const int major = graph ? graph->GetMajorVersion() : CVyDbCustBlockGraph::kCurrentMajor;
  const int minor = graph ? graph->GetMinorVersion() : CVyDbCustBlockGraph::kCurrentMinor;
  // The flag exists from version 0.3 on: 0.3 and 1.0 read it, while 0.2 takes true and reads
  // nothing. The test must stay the same as the one in dwgOutFields, or the fields after it would
  // be read out of step. Without a graph, the current version is assumed.
  d.m_cyclingEnabled = (major > 0 || (major == 0 && minor >= 3)) ? filer->rdBool() : true;
  return eOk;
}

void CVyCustBlockGrip::dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockElement::dwgOutFields(filer, graph);
  const CVyCustBlockGripImpl& d = *GripImpl();
  filer->wrVector3d(d.m_definitionOffset);
  filer->wrVector3d(d.m_definitionDirection);
  filer->wrPoint3d(d.m_defined);
  filer->wrInt32(d.m_reserved);
  // Writes in the layout of the graph's own version, so a graph at 0.2 gets no cycling flag and
  // can be read back by the same rule.
  const int major = graph ? graph->GetMajorVersion() : CVyDbCustBlockGraph::kCurrentMajor;
  const int minor = graph ? graph->GetMinorVersion() : CVyDbCustBlockGraph::kCurrentMinor;
  if (major > 0 || (major == 0 && minor >= 3))
    filer->wrBool(d.m_cyclingEnabled);
}

OdResult CVyCustBlockGrip::dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph)
{
  return CVyCustBlockElement::dxfInFields(filer, graph);
}

void CVyCustBlockGrip::dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockElement::dxfOutFields(filer, graph);
}

int CVyCustBlockGrip::GetParameter(unsigned* pointIndex) const
{
  // Gives 0 when no parameter holds the grip, and then leaves the point index as the caller set
  // it.
  AssertReadEnabled();
  return GripImpl()->GetParameterId(GetElementId(), pointIndex);
}

OdGePoint3d CVyCustBlockGrip::GetDefindedPosition() const
{
  AssertReadEnabled();
  return GripImpl()->m_defined;
}

void CVyCustBlockGrip::SetDefindedPosition(const OdGePoint3d& point)
{
  CVyCustBlockGripImpl& d = *GripImpl();
  AssertReadEnabled();
  // An equal point returns before the write check and also leaves the current and updated
  // positions as they are.
  if (point.isEqualTo(d.m_defined))
    return;
  AssertWriteEnabled();
  // Moving the definition drops any waiting drag, since all three positions become the new point.
  d.m_defined = d.m_current = d.m_updated = point;
}

OdGeVector3d CVyCustBlockGrip::GetDefinitionOffset() const
{
  AssertReadEnabled();
  return GripImpl()->m_definitionOffset;
}

void CVyCustBlockGrip::SetDefinitionOffset(const OdGeVector3d& offset)
{
  CVyCustBlockGripImpl& d = *GripImpl();
  AssertReadEnabled();
  if (offset.isEqualTo(d.m_definitionOffset))
    return;
  AssertWriteEnabled();
  // The current offset follows the definition, so any turn or mirroring that evaluation had
  // applied to it is replaced.
  d.m_definitionOffset = d.m_currentOffset = offset;
}

OdGeVector3d CVyCustBlockGrip::GetDefinitionDirection() const
{
  AssertReadEnabled();
  return GripImpl()->m_definitionDirection;
}

void CVyCustBlockGrip::SetDefinitionDirection(const OdGeVector3d& direction)
{
  CVyCustBlockGripImpl& d = *GripImpl();
  AssertReadEnabled();
  if (direction.isEqualTo(d.m_definitionDirection))
    return;
  AssertWriteEnabled();
  // The current direction is overwritten too, until the next evaluation sets it again.
  d.m_definitionDirection = d.m_currentDirection = direction;
}

bool CVyCustBlockGrip::IsInsertionPointCyclingEnabled() const
{
  AssertReadEnabled();
  return GripImpl()->m_cyclingEnabled;
}

void CVyCustBlockGrip::SetInsertionPointCyclingEnabled(bool enabled)
{
  if (enabled == IsInsertionPointCyclingEnabled())
    return;
  AssertWriteEnabled();
  GripImpl()->m_cyclingEnabled = enabled;
}

OdGePoint3d CVyCustBlockGrip::GetCurrentPosition() const
{
  AssertReadEnabled();
  return GripImpl()->m_current;
}

void CVyCustBlockGrip::SetCurrentPosition(const OdGePoint3d& point)
{
  // Asks only for read access, as do the other setters of working values: they change instance
  // state, not the filed definition.
  AssertReadEnabled();
  // Sets both positions, so the grip is placed without a move to evaluate; SetUpdatedPosition is
  // the one that starts a move.
  GripImpl()->m_current = GripImpl()->m_updated = point;
}

OdGePoint3d CVyCustBlockGrip::GetUpdatedPosition() const
{
  AssertReadEnabled();
  return GripImpl()->m_updated;
}

void CVyCustBlockGrip::SetUpdatedPosition(const OdGePoint3d& point)
{
  AssertReadEnabled();
  // The current position stays behind, and the gap between the two is what NeedEvaluate and
  // GetOffset report.
  GripImpl()->m_updated = point;
}

OdGeVector3d CVyCustBlockGrip::GetCurrentOffset() const
{
  AssertReadEnabled();
  return GripImpl()->m_currentOffset;
}

void CVyCustBlockGrip::SetCurrentOffset(const OdGeVector3d& offset)
{
  AssertReadEnabled();
  GripImpl()->m_currentOffset = offset;
}

OdGeVector3d CVyCustBlockGrip::GetCurrentDirection() const
{
  AssertReadEnabled();
  return GripImpl()->m_currentDirection;
}

void CVyCustBlockGrip::SetCurrentDirection(const OdGeVector3d& direction)
{
  AssertReadEnabled();
  GripImpl()->m_currentDirection = direction;
}

OdGePoint3d CVyCustBlockGrip::GetDisplayPosition() const
{
  AssertReadEnabled();
  return GripImpl()->m_current + GripImpl()->m_currentOffset;
}

void CVyCustBlockGrip::SetDisplayPosition(const OdGePoint3d& point)
{
  AssertReadEnabled();
  // Takes the offset off again, so that the parameter sees its point and not the displayed place.
  // With current (10, 0) and offset (0, 5) the grip shows at (10, 5); setting (12, 5) stores
  // updated (12, 0), and GetDisplayPosition still gives (10, 5) until EndEvaluate.
  GripImpl()->m_updated = point - GripImpl()->m_currentOffset;
}

OdGeVector3d CVyCustBlockGrip::GetOffset() const
{
  AssertReadEnabled();
  // The distance of the waiting move, not the display offset; in the example above it is (2, 0).
  return GripImpl()->m_updated - GripImpl()->m_current;
}

// ---------------------------------------------------------------------------------------------
// The kinds

#define VY_GRIP_KIND(Name, Impl, Word, Type)                                                           \
  Name::Name() : CVyCustBlockGrip(new Impl) {}                                                         \
  OdString Name::GetBaseName() const { return translated(Word); }                                      \
  CVyCustBlockGrip::GripType Name::GetType() const { return Type; }

// The implementation named in each line must suit the kind's accessors: the flip grip casts to the
// flip one and the three state grips to the state one, both unchecked.
VY_GRIP_KIND(CVyCustBlockBaseGrip, CVyCustBlockGripImpl, "BaseGrip", kPointGrip)
// The polar grip shares the base grip's word.
VY_GRIP_KIND(CVyCustBlockPolarGrip, CVyCustBlockGripImpl, "BaseGrip", kPointGrip)
VY_GRIP_KIND(CVyCustBlockXYGrip, CVyCustBlockGripImpl, "XYGrip", kPointGrip)
VY_GRIP_KIND(CVyCustBlockLinearGrip, CVyCustBlockGripImpl, "LinearGrip", kLinearGrip)
VY_GRIP_KIND(CVyCustBlockRotationGrip, CVyCustBlockGripImpl, "RotationGrip", kRotationGrip)
VY_GRIP_KIND(CVyCustBlockFlipGrip, CVyCustBlockFlipGripImpl, "MirrorGrip", kFlipGrip)
VY_GRIP_KIND(CVyCustBlockVisibilityGrip, CVyCustBlockStateGripImpl, "VisibilityGrip", kStateListGrip)
VY_GRIP_KIND(CVyCustBlockLookupGrip, CVyCustBlockStateGripImpl, "TableGrip", kStateListGrip)
VY_GRIP_KIND(CVyCustBlockAlignmentGrip, CVyCustBlockStateGripImpl, "AlignmentGrip", kAlignmentGrip)
#undef VY_GRIP_KIND

bool CVyCustBlockFlipGrip::NeedEvaluate() const { return IsFlipped(); }

bool CVyCustBlockFlipGrip::IsFlipped() const
{
  AssertReadEnabled();
  return static_cast<CVyCustBlockFlipGripImpl*>(GripImpl())->m_flipped;
}

void CVyCustBlockFlipGrip::SetFlipped(bool flipped)
{
  AssertReadEnabled();
  // Setting true makes this grip's NeedEvaluate true. It marks a click and is not the mirrored
  // state, which the parameter keeps.
  static_cast<CVyCustBlockFlipGripImpl*>(GripImpl())->m_flipped = flipped;
}

// Gives each state grip the same pick handling. SetState stores the number and marks it as
// waiting; ResetState clears only the mark, and the old number is then ignored because GetState
// checks the mark first.
#define VY_STATE_GRIP(Name)                                                                            \
  void Name::SetState(unsigned state)                                                                  \
  {                                                                                                    \
    AssertReadEnabled();                                                                               \
    stateImpl(this).m_statePending = true;                                                             \
    stateImpl(this).m_pendingState = state;                                                            \
  }                                                                                                    \
  void Name::ResetState()                                                                              \
  {                                                                                                    \
    AssertReadEnabled();                                                                               \
    stateImpl(this).m_statePending = false;                                                            \
  }                                                                                                    \
  bool Name::IsStatePending() const                                                                    \
  {                                                                                                    \
    AssertReadEnabled();                                                                               \
    return stateImpl(this).m_statePending;                                                             \
  }

VY_STATE_GRIP(CVyCustBlockVisibilityGrip)
VY_STATE_GRIP(CVyCustBlockLookupGrip)
VY_STATE_GRIP(CVyCustBlockAlignmentGrip)
#undef VY_STATE_GRIP

// The visibility and lookup kinds ask their parameter for its updated state once their own
// parameters exist; until then a grip without a pick reports state 0.
unsigned CVyCustBlockVisibilityGrip::GetState() const
{
  // With state 3 picked this gives 3; after ResetState it gives 0, so a caller that must tell a
  // picked 0 from no pick needs IsStatePending.
  return IsStatePending() ? stateImpl(this).m_pendingState : 0;
}
unsigned CVyCustBlockLookupGrip::GetState() const
{
  return IsStatePending() ? stateImpl(this).m_pendingState : 0;
}
unsigned CVyCustBlockAlignmentGrip::GetState() const
{
  return IsStatePending() ? stateImpl(this).m_pendingState : 0;
}

// A pick on this grip does not ask for evaluation, unlike one on the lookup and alignment grips,
// which report true while a state is waiting.
bool CVyCustBlockVisibilityGrip::NeedEvaluate() const { return false; }
bool CVyCustBlockVisibilityGrip::IsAlwaysVisible() const { return true; }
bool CVyCustBlockLookupGrip::NeedEvaluate() const { return IsStatePending(); }
bool CVyCustBlockAlignmentGrip::NeedEvaluate() const { return IsStatePending(); }
// Overrides the common answer of false given by CVyCustBlockGrip.
bool CVyCustBlockAlignmentGrip::IsFixed() const { return true; }
