/*
 * Derives riser and tread sizes from a stair's height, length and riser count, and gives the
 * stair's plan rectangle. A stair makes its calculator and creator on construction and keeps both
 * for its lifetime unless another creator is set. GetCalculatorData refreshes the calculator from
 * the stair's style before handing it out. The style is a separate database object with its own
 * filed values.
 */
#include "AECDbStair.h"

#include "AECFields.h"
#include "OdError.h"

ODRX_CONS_DEFINE_MEMBERS(AECStairCalculatorData, OdRxObject, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECStairCreator, OdRxObject, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECStairCreatorUShaped, AECStairCreator, RXIMPL_CONSTR)
ODRX_DXF_DEFINE_MEMBERS(AECDbStairStyle, OdDbObject, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "AEC_STAIR_STYLE", "AecArchBase")
ODRX_DXF_DEFINE_MEMBERS(AECDbStair, AECDbGeo, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "AEC_STAIR",
                        "AecArchBase")

double AECStairCalculatorData::GetRiserHeight() const { return m_risers > 0 ? m_height / m_risers : 0.0; }

double AECStairCalculatorData::GetTreadDepth() const
{
  // Treads lie between risers, so there is one fewer: 16 risers over a length of 4500 give 4500 /
  // 15 = 300. A single riser gives 0 and avoids dividing by zero.
  return m_risers > 1 ? m_length / (m_risers - 1) : 0.0;
}

double AECStairCalculatorData::GetTread() const { return m_type == kTreadFixed ? m_tread : GetTreadDepth(); }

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

// Both objects must exist from the start because GetPlanOutline uses them without a null test;
// SetCreator keeps that true by refusing null.
AECDbStair::AECDbStair()
  : m_calculator(AECStairCalculatorData::createObject()), m_creator(AECStairCreator::createObject())
{}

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

// Although const, this updates the stair's own calculator and returns that same object. With no
// style, or one that cannot be opened as a stair style, the calculator keeps the values it had.
AECStairCalculatorDataPtr AECDbStair::GetCalculatorData() const
{
  const OdDbObjectId style = GetStyle();
  if (!style.isNull()) {
    OdDbObjectPtr object = style.openObject();
    if (const AECDbStairStyle* stairStyle = object.isNull() ? nullptr : AECDbStairStyle::cast(object).get()) {
      m_calculator->SetNosing(stairStyle->GetNosingLength());
      m_calculator->SetTreadThickness(stairStyle->GetTreadThickness());
      m_calculator->SetRiserThickness(stairStyle->GetRiserThickness());
      m_calculator->SetLandingThickness(stairStyle->GetLandingThickness());
    }
  }
  return m_calculator;
}

#define AEC_STYLE_SETTER(Name, Type, member) \
  void AECDbStairStyle::Name(Type value)     \
  {                                          \
    assertWriteEnabled();                    \
    member = value;                          \
  }
AEC_STYLE_SETTER(SetName, const OdString&, m_name)
AEC_STYLE_SETTER(SetNosingLength, double, m_nosing)
AEC_STYLE_SETTER(SetTreadThickness, double, m_tread)
AEC_STYLE_SETTER(SetRiserThickness, double, m_riser)
AEC_STYLE_SETTER(SetLandingThickness, double, m_landing)
AEC_STYLE_SETTER(SetLandingLength, double, m_landingLength)
AEC_STYLE_SETTER(SetIsDisplayRisers, bool, m_risers)
AEC_STYLE_SETTER(SetIsDisplayTreads, bool, m_treads)
#undef AEC_STYLE_SETTER

void AECDbStairStyle::fields(AECFields& f)
{
  f.text(1, m_name);
  f.real(40, m_nosing);
  // m_tread and m_riser are thicknesses, while m_treads and m_risers below are the display flags.
  f.real(41, m_tread);
  f.real(42, m_riser);
  f.real(43, m_landing);
  f.real(44, m_landingLength);
  f.flag(290, m_risers);
  f.flag(291, m_treads);
}
AEC_FILED_BY_FIELDS(AECDbStairStyle, OdDbObject, L"AecDbStairStyle")

// The run along the stair's x direction by its width, from its location.
std::vector<OdGePoint3d> AECDbStair::GetPlanOutline() const
{
  // Taken straight from the member because the outline needs none of the thicknesses that come
  // from the style.
  const AECStairCalculatorDataPtr calc = m_calculator;
  double run = calc->GetLength();
  // A positive length wins. Otherwise the run is built from the tread: a fixed tread of 280 with
  // 11 risers gives 2800. Without a fixed tread the derived one rests on the same missing length,
  // so the outline is empty.
  if (!(run > 0))
    run = calc->GetTread() * (calc->GetRiserCount() - 1);
  // The creator's base width takes precedence, so m_width shapes the outline only when that width
  // is not positive.
  const double width = m_creator->GetBaseWidth() > 0 ? m_creator->GetBaseWidth() : m_width;
  if (!(run > 0) || !(width > 0))
    return {};
  const OdGePoint3d o = GetLocation();
  const OdGeVector3d x = GetXDirection().normal() * run;
  const OdGeVector3d y = GetNormal().crossProduct(GetXDirection()).normal() * width;
  return {o, o + x, o + x + y, o + y};
}
