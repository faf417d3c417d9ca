#include "AECDbOpening.h"

#include <algorithm>

ODRX_CONS_DEFINE_MEMBERS(AECDbAnchorEntToCurve, OdRxObject, RXIMPL_CONSTR)
ODRX_NO_CONS_DEFINE_MEMBERS(AECDbOpeningBase, AECDbGeo)
ODRX_NO_CONS_DEFINE_MEMBERS(AECDbOpenFiller, AECDbOpeningBase)
ODRX_DXF_DEFINE_MEMBERS(AECDbDoor, AECDbOpenFiller, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "AEC_DOOR",
                        "AecArchBase")
ODRX_DXF_DEFINE_MEMBERS(AECDbWindow, AECDbOpenFiller, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "AEC_WINDOW",
                        "AecArchBase")

namespace
{
bool validAxis(int axis) { return axis >= 0 && axis < 3; }
} // namespace

double AECDbAnchorEntToCurve::GetOffset(int axis) const { return validAxis(axis) ? m_offsets[axis] : 0.0; }

int AECDbAnchorEntToCurve::GetTo(int axis) const { return validAxis(axis) ? m_to[axis] : 0; }

OdResult AECDbAnchorEntToCurve::SetOffset(int axis, double offset, int to)
{
  if (!validAxis(axis))
    return eInvalidInput;
  m_offsets[axis] = offset;
  m_to[axis] = to;
  return eOk;
}

double AECDbAnchorEntToCurve::GetSignedOffset(int axis) const
{
  const double offset = GetOffset(axis);
  return axis == kAECAnchorToCurveY && m_to[axis] == kYToFarSide ? -offset : offset;
}

void AECDbOpeningBase::SetWidth(double width)
{
  assertWriteEnabled();
  m_width = width;
}

void AECDbOpeningBase::SetHeight(double height)
{
  assertWriteEnabled();
  m_height = height;
}

void AECDbOpeningBase::SetRise(double rise)
{
  assertWriteEnabled();
  m_rise = rise;
}

void AECDbOpeningBase::SetAnchorToCurve(const AECDbAnchorEntToCurvePtr& anchor)
{
  assertWriteEnabled();
  m_anchorToCurve = anchor;
}

void AECDbOpenFiller::SetLeaf(double leaf)
{
  assertWriteEnabled();
  m_leaf = leaf;
}

void AECDbOpenFiller::SetOpenPercent(int percent)
{
  assertWriteEnabled();
  m_openPercent = std::clamp(percent, 0, 100);
}

void AECDbOpenFiller::SetMeasureTo(int measureTo)
{
  assertWriteEnabled();
  m_measureTo = measureTo;
}
