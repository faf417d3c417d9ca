#include "AECDbStair.h"

#include "OdError.h"

ODRX_CONS_DEFINE_MEMBERS(AECStairCalculatorData, OdRxObject, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECStairCreator, OdRxObject, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECStairCreatorUShaped, AECStairCreator, RXIMPL_CONSTR)
ODRX_DXF_DEFINE_MEMBERS(AECDbStair, AECDbGeo, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "AEC_STAIR", "AecArchBase")

double AECStairCalculatorData::GetRiserHeight() const { return m_risers > 0 ? m_height / m_risers : 0.0; }

double AECStairCalculatorData::GetTreadDepth() const { return m_risers > 1 ? m_length / (m_risers - 1) : 0.0; }

OdResult AECStairCreatorUShaped::SetTurn(int turn)
{
  if (turn != kHalfLanding && turn != kQuarterLandings)
    return eInvalidInput;
  m_turn = turn;
  return eOk;
}

void AECStairCreatorUShaped::SetEndPoints(const OdGePoint3d& start, const OdGePoint3d& end)
{
  m_start = start;
  m_end = end;
}

AECDbStair::AECDbStair()
  : m_calculator(AECStairCalculatorData::createObject())
  , m_creator(AECStairCreator::createObject())
{
}

void AECDbStair::SetWidth(double width)
{
  assertWriteEnabled();
  m_width = width;
}

void AECDbStair::SetTerminate(int terminate)
{
  assertWriteEnabled();
  m_terminate = terminate;
}

void AECDbStair::SetCreator(const AECStairCreatorPtr& creator)
{
  if (creator.isNull())
    throw OdError(eNullObjectPointer);
  assertWriteEnabled();
  m_creator = creator;
}
