/*
 * Keeps the mirrored state of a customizable block as two flags, an updated one that callers and
 * grip clicks change and a current one that evaluation commits. Evaluate turns a click waiting on
 * the flip grip into a toggle of the updated flag; EndEvaluate then copies it to the current flag,
 * clears the click and places the grip on the matching side of the axis. The two calls must run in
 * that order, once each per pass, since a second Evaluate before the click is cleared would toggle
 * back. Saved instances carry the current flag, and loading fills the updated one.
 */
#include "VyCustBlockFlipParameter.h"

#include "VyCustBlockGrip.h"
#include "VyCustBlockParameterImpl.h"
#include "VyDbCustBlockGraph.h"

#include "Ge/GePlane.h"
#include "OdError.h"

#include <QCoreApplication>

#include <cmath>

ODRX_DEFINE_MEMBERS(CVyCustBlockFlipParameter, CVyCustBlockParameter)

namespace
{
const double kHalfPi = 1.57079632679489661923;

// Looks the word up when called, so names set by a constructor are in the language active at that
// moment and stay so until they are set or read from a drawing.
OdString translated(const char* text)
{
  return OdString(QCoreApplication::translate("custom_block", text).toStdWString());
}
} // namespace

class CVyCustBlockFlipParameterImpl : public CVyCustBlockParameterImpl
{
public:
  CVyCustBlockFlipParameterImpl()
    : CVyCustBlockParameterImpl(3), m_flippedName(translated("Mirrored")),
      m_notFlippedName(translated("Not Mirrored"))
  {
    // Owned here as a raw pointer and deleted in the destructor; GetValueInfoArray lends it out,
    // so receivers must not delete it or keep it longer than the parameter.
    m_state = CreateValueInfo(CVyCustBlockParameterValueInfo::kMirrorState, nullptr);
  }
  ~CVyCustBlockFlipParameterImpl() override { delete m_state; }
  void GetValueInfoArray(OdArray<CVyCustBlockParameterValueInfo*>& infos) const override
  {
    infos.append(m_state);
  }

  CVyCustBlockParameterValueInfo* m_state = nullptr;
  // The state as of the last EndEvaluate; it decides the side of the grip and is what SaveInstance
  // writes.
  bool m_currentFlipped = false;
  // The requested state; while it differs from the current one, NeedEvaluate reports true.
  bool m_updatedFlipped = false;
  OdString m_flippedName;
  OdString m_notFlippedName;
};

namespace
{
// Point 1 - point 0 normalised; the X axis when that is null or runs along +Z.
OdGeVector3d axisDirection(const OdGePoint3d& p0, const OdGePoint3d& p1)
{
  // The fallback keeps the result usable for the turns about Z in EndEvaluate: a vector along +Z
  // would not change under them and has no angle in the XY plane.
  const OdGeVector3d v = p1 - p0;
  if (v.isZeroLength() || v.isCodirectionalTo(OdGeVector3d::kZAxis))
    return OdGeVector3d::kXAxis;
  return v.normal();
}

double angleFromX(const OdGeVector3d& v) { return std::atan2(v.y, v.x); }
} // namespace

CVyCustBlockFlipParameter::CVyCustBlockFlipParameter()
  : CVyCustBlockParameter(new CVyCustBlockFlipParameterImpl)
{}
CVyCustBlockFlipParameter::CVyCustBlockFlipParameter(CVyCustBlockParameterImpl* impl)
  : CVyCustBlockParameter(impl)
{}

CVyCustBlockFlipParameterImpl* CVyCustBlockFlipParameter::FlipImpl() const
{
  // The cast is unchecked, so a derived class that uses the protected constructor must pass an
  // implementation derived from CVyCustBlockFlipParameterImpl.
  return static_cast<CVyCustBlockFlipParameterImpl*>(ParameterImpl());
}

OdString CVyCustBlockFlipParameter::GetBaseName() const
{
  // The translation context differs from the one in translated() above, so this word is looked up
  // under custblock_element.
  return OdString(QCoreApplication::translate("custblock_element", "Mirror").toStdWString());
}

unsigned CVyCustBlockFlipParameter::GetMaxPointCount() const { return 1; }

bool CVyCustBlockFlipParameter::NeedEvaluate() const
{
  const CVyCustBlockFlipParameterImpl& d = *FlipImpl();
  return d.m_currentFlipped != d.m_updatedFlipped;
}

bool CVyCustBlockFlipParameter::Evaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::Evaluate(context))
    return false;
  CVyCustBlockFlipParameterImpl& d = *FlipImpl();
  if (context && context->IsAfterBlockRedefine())
    d.ResetPointPositions();
  // The cast gives null when point 0 has no flip grip; the updated flag then stays as SetValue or
  // LoadInstance left it.
  CVyCustBlockFlipGripPtr grip = CVyCustBlockFlipGrip::cast(d.GetNode(GetGrip(0)).get());
  if (!grip.isNull() && grip->IsFlipped())
    d.m_updatedFlipped = !d.m_updatedFlipped;
  return true;
}

bool CVyCustBlockFlipParameter::EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::EndEvaluate(context))
    return false;
  CVyCustBlockFlipParameterImpl& d = *FlipImpl();
  d.m_currentFlipped = d.m_updatedFlipped;
  CVyCustBlockFlipGripPtr grip = CVyCustBlockFlipGrip::cast(d.GetNode(GetGrip(0)).get());
  if (grip.isNull())
    return true;
  // The click is used up here; left set, it would toggle the state again on the next pass.
  grip->SetFlipped(false);
  const OdGePoint3d c0 = d.m_points[0].current;
  const OdGePoint3d c1 = d.m_points[1].current;
  const OdGeVector3d current = axisDirection(c0, c1);
  const OdGeVector3d defined = axisDirection(d.m_points[0].defined, d.m_points[1].defined);
  // The grip points across the axis, to the side that shows the state.
  OdGeVector3d direction = current;
  // For an axis along +X the grip points to +Y when not mirrored (90 degrees) and to -Y when
  // mirrored (270 degrees).
  direction.rotateBy(d.m_currentFlipped ? 3 * kHalfPi : kHalfPi, OdGeVector3d::kZAxis);
  grip->SetCurrentDirection(direction);
  OdGeVector3d offset = grip->GetDefinitionOffset();
  // Turns the offset by as much as the axis has turned since its definition: with the axis moved
  // from +X to +Y, an offset of (0, 5) becomes (-5, 0).
  offset.rotateBy(angleFromX(current) - angleFromX(defined), OdGeVector3d::kZAxis);
  // Coinciding points give no line to mirror in, so the offset stays on its side. For an axis from
  // (0, 0) to (10, 0), across is (0, -10, 0), and the unit normal (0, -1, 0) mirrors an offset of
  // (0, 5) to (0, -5).
  if (d.m_currentFlipped && !c1.isEqualTo(c0)) {
    const OdGeVector3d across = (c1 - c0).crossProduct(OdGeVector3d::kZAxis);
    // Points of a damaged reference's values may be endless or not numbers: no plane then.
    const double length = across.length();
    if (std::isfinite(length) && !across.isZeroLength())
      offset.transformBy(OdGeMatrix3d::mirroring(OdGePlane(c0, across / length)));
  }
  grip->SetCurrentOffset(offset);
  return true;
}

bool CVyCustBlockFlipParameter::Transform(const OdGeMatrix3d& matrix, bool keepUpdated)
{
  return CVyCustBlockParameter::Transform(matrix, keepUpdated);
}

bool CVyCustBlockFlipParameter::LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context)
{
  if (!CVyCustBlockParameter::LoadInstance(cursor, context))
    return false;
  // The state follows the base class's items, in the order SaveInstance chains them. The cursor
  // moves past it only once it has been read.
  if (cursor.isNull() || cursor->restype() != 5010)
    return false;
  try {
    // Only the updated flag is set, so a stored 1 loaded into an unmirrored parameter makes
    // NeedEvaluate true until EndEvaluate commits it.
    FlipImpl()->m_updatedFlipped = cursor->getInt32() != 0;
  } catch (const OdError&) {
    return false;
  }
  cursor = cursor->next();
  return true;
}

OdResBufPtr CVyCustBlockFlipParameter::SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const
{
  OdResBufPtr chain = CVyCustBlockParameter::SaveInstance(context);
  OdResBufPtr rb = OdResBuf::newRb(5010);
  rb->setInt32(FlipImpl()->m_currentFlipped ? 1 : 0);
  // With no items from the base class, the state alone is the chain.
  if (chain.isNull())
    return rb;
  chain->last()->setNext(rb);
  return chain;
}

OdResult CVyCustBlockFlipParameter::dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph)
{
  const OdResult res = CVyCustBlockParameter::dwgInFields(filer, graph);
  if (res != eOk)
    return res;
  CVyCustBlockFlipParameterImpl& d = *FlipImpl();
  // The names must be read in the order dwgOutFields writes them, mirrored first; swapping one
  // side alone would exchange the labels.
  d.m_flippedName = filer->rdString();
  d.m_notFlippedName = filer->rdString();
  return eOk;
}

void CVyCustBlockFlipParameter::dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockParameter::dwgOutFields(filer, graph);
  const CVyCustBlockFlipParameterImpl& d = *FlipImpl();
  filer->wrString(d.m_flippedName);
  filer->wrString(d.m_notFlippedName);
}

OdResult CVyCustBlockFlipParameter::dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph)
{
  return CVyCustBlockParameter::dxfInFields(filer, graph);
}

void CVyCustBlockFlipParameter::dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockParameter::dxfOutFields(filer, graph);
}

// Returns the updated state, so a value just set reads back at once, before any evaluation. Any
// index but 0 gives null.
OdResBufPtr CVyCustBlockFlipParameter::GetValue(unsigned index) const
{
  if (index != 0)
    return OdResBufPtr();
  AssertReadEnabled();
  OdResBufPtr rb = OdResBuf::newRb(5010);
  rb->setInt32(FlipImpl()->m_updatedFlipped ? 1 : 0);
  return rb;
}

bool CVyCustBlockFlipParameter::SetValue(unsigned index, const OdResBufPtr& value)
{
  // The base class has first say; only a value it does not take is tried as the mirror state,
  // where any nonzero number means mirrored.
  if (CVyCustBlockParameter::SetValue(index, value))
    return true;
  if (index != 0 || value.isNull())
    return false;
  const int type = value->restype();
  if (type != 5010 && type != 5003 && type != 90 && type != 70)
    return false;
  try {
    FlipImpl()->m_updatedFlipped = value->getInt16() != 0;
  } catch (const OdError&) {
    return false;
  }
  return true;
}

bool CVyCustBlockFlipParameter::IsGripVisible(unsigned, bool checkOwnVisibility) const
{
  // The index plays no part: the grip is shown only if at least one action is connected, as a
  // toggle would otherwise have nothing to act on.
  if (checkOwnVisibility && !IsVisible())
    return false;
  return !GetConnectedActions().isEmpty();
}

bool CVyCustBlockFlipParameter::IsCurrentFlipped() const
{
  AssertReadEnabled();
  return FlipImpl()->m_currentFlipped;
}

void CVyCustBlockFlipParameter::SetCurrentFlipped(bool flipped) { FlipImpl()->m_currentFlipped = flipped; }

bool CVyCustBlockFlipParameter::IsUpdatedFlipped() const
{
  AssertReadEnabled();
  return FlipImpl()->m_updatedFlipped;
}

void CVyCustBlockFlipParameter::SetUpdatedFlipped(bool flipped) { FlipImpl()->m_updatedFlipped = flipped; }

OdString CVyCustBlockFlipParameter::GetFlippedStateName() const
{
  AssertReadEnabled();
  return FlipImpl()->m_flippedName;
}

void CVyCustBlockFlipParameter::SetFlippedStateName(const OdString& name)
{
  // An unchanged name returns before the write check, so it needs read access only.
  if (name == GetFlippedStateName())
    return;
  AssertWriteEnabled();
  FlipImpl()->m_flippedName = name;
}

OdString CVyCustBlockFlipParameter::GetNotFlippedStateName() const
{
  AssertReadEnabled();
  return FlipImpl()->m_notFlippedName;
}

void CVyCustBlockFlipParameter::SetNotFlippedStateName(const OdString& name)
{
  if (name == GetNotFlippedStateName())
    return;
  AssertWriteEnabled();
  FlipImpl()->m_notFlippedName = name;
}
