/*
 * Supplies the palette rows of a stair: getters, setters, the fixed row table and the rows that
 * depend on the stair's state. The values live in several objects, namely the stair, its
 * calculator data, its creator, its style and its plan display properties, and a method has to go
 * to the right one. Getters return an empty variant when the stair is not readable; setters check
 * write access and the value first, then answer taken or refused. GetPropertyNames adds the static
 * rows and then the dynamic ones, which change with the landing and the U shape.
 */
#include "Aecprops/Properties/VyStairPE.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "AECDbStair.h"
#include "AECDisplayManager.h"
#include "OdError.h"
#include "RxObjectImpl.h"

ODRX_DEFINE_MEMBERS(CVyStairPE, CVyAecEntityPE)

namespace
{
using Description = CVyPropertyDescription;
// A quarter turn in radians. Times a width it gives the length of a quarter circle of that radius,
// which both quarter-landing formulas need.
constexpr double kHalfPi = 1.5707963267948966;

// The pointer is not const although it is meant for reading; setters have to go through writable
// instead.
AECDbStair* readable(OdRxObject* object)
{
  AECDbStair* stair = AECDbStair::cast(object).get();
  return stair && stair->isReadEnabled() ? stair : nullptr;
}

AECDbStair* writable(OdRxObject* object)
{
  AECDbStair* stair = AECDbStair::cast(object).get();
  return stair && stair->isWriteEnabled() ? stair : nullptr;
}

CVyVariant real(double value) { return CVyVariant(value, true); }

// A length the user may type over: one entry, current.
CVyVariant editable(double value)
{
  CVyVariantCollection list;
  list.Add(CVyVariantCollectionElement(real(value), 0));
  // Set after the entry is added, so that index 0 names something.
  list.SetCurrentIndex(0);
  list.SetUserMayType(true);
  return CVyVariant(list);
}

// Goes by the entry's tag, not by its place: GetShowEntireStair lists Yes first and the other
// lists No first, yet 1 means Yes in both. The output is left as it was when no tag can be read.
bool choiceIsYes(const CVyVariant& value, bool& yes)
{
  int tag = 0;
  if (!vyAecChosenTag(value, tag))
    return false;
  yes = tag == 1;
  return true;
}

// The stair's style, taken as a stair style; null when the stair has none that opens.
AECDbStairStylePtr styleOf(const AECDbStair* stair, OdDb::OpenMode mode)
{
  const OdDbObjectId id = stair->GetStyle();
  if (id.isNull())
    return AECDbStairStylePtr();
  OdDbObjectPtr object = id.openObject(mode);
  if (object.isNull())
    return AECDbStairStylePtr();
  // A style of another class comes back null from the cast instead of raising an error, so callers
  // have one null test for all cases.
  return AECDbStairStyle::cast(object);
}

// Null is the normal answer for a stair without a creator or of another shape. A creator that
// reports the U kind but has another class throws, so it never passes for a stair that is not
// U-shaped.
AECStairCreatorUShapedPtr uShaped(const AECDbStair* stair)
{
  AECStairCreatorPtr creator = stair->GetStairCreator();
  if (creator.isNull() || creator->GetKind() != AECStairCreator::kUShaped)
    return AECStairCreatorUShapedPtr();
  AECStairCreatorUShapedPtr shaped = AECStairCreatorUShaped::cast(creator);
  if (shaped.isNull())
    throw OdError(eNotThatKindOfClass);
  return shaped;
}

// A stair without a creator reads as width 0, not as an empty value.
double creatorWidth(const AECDbStair* stair)
{
  AECStairCreatorPtr creator = stair->GetStairCreator();
  return creator.isNull() ? 0.0 : creator->GetBaseWidth();
}

// Distance in plan, with z left out, so a difference in level between the two points does not
// lengthen it.
double startEndDistance(const AECStairCreatorUShaped* creator)
{
  const OdGePoint3d s = creator->GetStartPoint();
  const OdGePoint3d e = creator->GetEndPoint();
  return std::hypot(s.x - e.x, s.y - e.y);
}

// A style value: written to the style (which other stairs may share), never to the stair.
template <typename Write>
int writeStyle(OdRxObject* object, bool valueOk, Write write)
{
  // The stair itself must be open for write even though it is the style that changes.
  AECDbStair* stair = writable(object);
  if (!stair || !valueOk)
    return kVyPropertyRefused;
  // An OdError from opening the style or from the write becomes a refusal and does not reach the
  // palette.
  try {
    AECDbStairStylePtr style = styleOf(stair, OdDb::kForWrite);
    if (style.isNull())
      return kVyPropertyRefused;
    write(*style);
  } catch (const OdError&) {
    return kVyPropertyRefused;
  }
  return kVyPropertyTaken;
}

// The plan display properties the stair shows now; null without.
AECDbDispPropsStairPlanPtr currentPlan(const AECDbStair* stair)
{
  // The display properties are asked for by representation, so the one for the stair plan has to
  // be found first.
  AECDisplayManager manager(stair->database());
  const OdString rep = manager.GetDisplayRepresentation(AECDbDispRepStairPlan::desc(), OdString());
  const OdDbObjectId id = stair->GetCurrentDispProps(rep);
  if (id.isNull())
    return AECDbDispPropsStairPlanPtr();
  OdDbObjectPtr props = id.openObject(OdDb::kForRead);
  return props.isNull() ? AECDbDispPropsStairPlanPtr() : AECDbDispPropsStairPlan::cast(props);
}
} // namespace

// The expression is evaluated after the readable test and must yield a CVyVariant. Wrapped in
// editable it becomes a one-entry list to type over; wrapped in real it is a plain number.
#define STAIR_GET(Name, expr)                                                            \
  CVyVariant CVyStairPE::Name(OdRxObject* object, const Description*, const CVyVariant&) \
  {                                                                                      \
    const AECDbStair* stair = readable(object);                                          \
    if (!stair)                                                                          \
      return CVyVariant();                                                               \
    return expr;                                                                         \
  }

// These read the calculator data, apart from the width, which is the creator's, and the landing
// choice, which is the stair's own.
STAIR_GET(GetHeight, real(stair->GetCalculatorData()->GetHeight()))
STAIR_GET(GetWidth, real(creatorWidth(stair)))
STAIR_GET(GetNosingLength, editable(stair->GetCalculatorData()->GetNosingLength()))
STAIR_GET(GetNumOfRisers, CVyVariant(stair->GetCalculatorData()->GetRiserCount()))
STAIR_GET(GetTreadThickness, real(stair->GetCalculatorData()->GetTreadThickness()))
STAIR_GET(GetRiserThickness, real(stair->GetCalculatorData()->GetRiserThickness()))
STAIR_GET(GetRiserHeight, real(stair->GetCalculatorData()->GetRiser()))
STAIR_GET(GetTreadDepth, real(stair->GetCalculatorData()->GetTread()))
STAIR_GET(GetIsLanding, vyAecChoice({{"No", 0}, {"Yes", 1}},
                                    stair->GetTerminateWith() == AECDefs::kTerminateLanding ? 1 : 0))
STAIR_GET(GetDynamicPropertyLandingThickness, editable(stair->GetCalculatorData()->GetLandingThickness()))

CVyVariant CVyStairPE::GetLength(OdRxObject* object, const Description*, const CVyVariant&)
{
  const AECDbStair* stair = readable(object);
  if (!stair)
    return CVyVariant();
  AECStairCalculatorDataPtr calc = stair->GetCalculatorData();
  // The calculator's length is the final answer for all shapes but the two U-shaped turns handled
  // below.
  const double length = calc->GetLength();
  AECStairCreatorUShapedPtr creator = uShaped(stair);
  if (creator.isNull())
    return real(length);
  const double t = calc->GetTread();
  const int n = calc->GetRiserCount();
  const double w = creator->GetBaseWidth();
  switch (creator->GetTurnType()) {
  case AECStairCreatorUShaped::kHalfLanding:
    // The landing takes the place of one tread, so n risers leave n - 2 treads, half of them in
    // each flight: a tread of 280 and 18 risers give 280 * 16 / 2 = 2240.
    return real(t * (n - 2) * 0.5);
  case AECStairCreatorUShaped::kQuarterLandings:
    // Takes the straight part between the turns and the curved part off the total, halves the rest
    // into two flights and adds one width. With a length of 5770.8, a width of 1000 and the points
    // 1200 apart: 5770.8 - 200 - 1570.8 = 4000, halved to 2000, plus 1000 gives 3000.
    return real((length - (startEndDistance(creator.get()) - w) - kHalfPi * w) * 0.5 + w);
  default:
    return real(length);
  }
}

CVyVariant CVyStairPE::GetShowEntireStair(OdRxObject* object, const Description*, const CVyVariant&)
{
  const AECDbStair* stair = readable(object);
  if (!stair)
    return CVyVariant();
  // Display properties are opened on the way, so an OdError ends as an empty cell, the same as
  // having no plan properties.
  try {
    AECDbDispPropsStairPlanPtr plan = currentPlan(stair);
    if (plan.isNull())
      return CVyVariant();
    return vyAecChoice({{"Yes", 1}, {"No", 0}}, plan->IsOverrideCutPlane() ? 1 : 0);
  } catch (const OdError&) {
    return CVyVariant();
  }
}

// STAIR_GET with the style opened for read on top. The expression may use both stair and style; a
// missing style or an OdError gives an empty value.
#define STAIR_STYLE_GET(Name, expr)                                                      \
  CVyVariant CVyStairPE::Name(OdRxObject* object, const Description*, const CVyVariant&) \
  {                                                                                      \
    const AECDbStair* stair = readable(object);                                          \
    if (!stair)                                                                          \
      return CVyVariant();                                                               \
    try {                                                                                \
      AECDbStairStylePtr style = styleOf(stair, OdDb::kForRead);                         \
      return style.isNull() ? CVyVariant() : CVyVariant(expr);                           \
    } catch (const OdError&) {                                                           \
      return CVyVariant();                                                               \
    }                                                                                    \
  }
STAIR_STYLE_GET(GetShowRisers, vyAecChoice({{"No", 0}, {"Yes", 1}}, style->IsDisplayRisers() ? 1 : 0))
STAIR_STYLE_GET(GetShowTreads, vyAecChoice({{"No", 0}, {"Yes", 1}}, style->IsDisplayTreads() ? 1 : 0))
STAIR_STYLE_GET(GetDynamicPropertyLandingDepth, editable(style->GetLandingLength()))

CVyVariant CVyStairPE::GetDynamicPropertyStaircaseWidth(OdRxObject* object, const Description*,
                                                        const CVyVariant&)
{
  const AECDbStair* stair = readable(object);
  if (!stair)
    return CVyVariant();
  // GetPropertyNamesDynamic offers this row just for U-shaped stairs, so another creator here is
  // an error and throws, where uShaped would return null.
  AECStairCreatorUShapedPtr creator = AECStairCreatorUShaped::cast(stair->GetStairCreator());
  if (creator.isNull())
    throw OdError(eNotThatKindOfClass);
  const double w = creator->GetBaseWidth();
  // The y distance between the two points plus one flight width: points at 0 and 1500 with a width
  // of 1000 give 2500.
  return editable(w + std::fabs(creator->GetEndPoint().y - creator->GetStartPoint().y));
}

int CVyStairPE::SetHeight(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  AECDbStair* stair = writable(object);
  double v = 0;
  if (!stair || !CVyAecEntityPE::PlainReal(value, v))
    return kVyPropertyRefused;
  // The calculator data is a separate object, so the stair has to be marked as changed by hand;
  // doing it before the edit lets undo record the old state.
  stair->assertWriteEnabled();
  stair->GetCalculatorData()->SetHeight(v);
  return kVyPropertyTaken;
}

int CVyStairPE::SetWidth(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  AECDbStair* stair = writable(object);
  double v = 0;
  if (!stair || !CVyAecEntityPE::ListReal(value, v))
    return kVyPropertyRefused;
  stair->SetWidth(v);
  // The flight width is the creator's; the stair's own width follows it.
  AECStairCreatorPtr creator = stair->GetStairCreator();
  if (!creator.isNull())
    creator->SetBaseWidth(v);
  return kVyPropertyTaken;
}

// Every length setter refuses a count that leaves no tread interval (it would divide by zero).
int CVyStairPE::SetLength(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  AECDbStair* stair = writable(object);
  double x = 0;
  // Written as !(x > 0) so that NaN is refused too, which x <= 0 would let through.
  if (!stair || !CVyAecEntityPE::PlainReal(value, x) || !(x > 0))
    return kVyPropertyRefused;
  AECStairCalculatorDataPtr calc = stair->GetCalculatorData();
  const int n = calc->GetRiserCount();
  AECStairCreatorUShapedPtr creator = uShaped(stair);
  double tread = 0;
  if (!creator.isNull() && creator->GetTurnType() == AECStairCreatorUShaped::kHalfLanding) {
    if (n - 2 <= 0)
      return kVyPropertyRefused;
    // Reverses the half-landing formula of GetLength: 2 * 2240 / 16 gives back the tread of 280
    // for 18 risers.
    tread = 2 * x / (n - 2);
  } else if (!creator.isNull() && creator->GetTurnType() == AECStairCreatorUShaped::kQuarterLandings) {
    if (n - 1 <= 0)
      return kVyPropertyRefused;
    const double w = creator->GetBaseWidth();
    // Reverses the quarter-landing formula of GetLength: it builds the total from the wanted x and
    // spreads it over n - 1 treads. With a width of 1000, points 1200 apart and x at 3000 the
    // total is 1570.8 + 1200 + 1000 + 4000 - 2000 = 5770.8, about 339.5 per tread for 18 risers. A
    // change to one formula needs the matching change in the other.
    tread = (kHalfPi * w + startEndDistance(creator.get()) + w + 2 * (x - w) - 2 * w) / (n - 1);
  } else {
    if (n - 1 <= 0)
      return kVyPropertyRefused;
    // A single run: 4760 over the 17 treads of 18 risers gives 280.
    tread = x / (n - 1);
  }
  // All refusals are behind this point, so a refused length leaves the stair as it was.
  stair->assertWriteEnabled();
  calc->SetType(AECStairCalculatorData::kTreadFixed);
  calc->SetTread(tread);
  return kVyPropertyTaken;
}

// The run t x (n - 1) stays as it was; one riser leaves no tread interval and is refused.
int CVyStairPE::SetNumOfRisers(OdRxObject* object, const Description*, const CVyVariant& value,
                               const CVyVariant&)
{
  AECDbStair* stair = writable(object);
  // The palette hands a typed count in as a number: a whole one is a count.
  const bool whole =
    value.GetType() == CVyVariant::kInt32 ||
    (value.GetType() == CVyVariant::kDouble && std::isfinite(value.GetDouble()) &&
     value.GetDouble() == std::floor(value.GetDouble()) && std::fabs(value.GetDouble()) < 1e9);
  if (!stair || !whole)
    return kVyPropertyRefused;
  // The cast cannot overflow, since the 1e9 bound lies below the largest 32-bit int, 2147483647. A
  // typed 18.0 becomes 18, while 18.5 has already been refused.
  const int k = value.GetType() == CVyVariant::kInt32 ? value.GetInt32() : int(value.GetDouble());
  // Zero and negative counts pass the whole-number test and are caught here.
  if (k < 2)
    return kVyPropertyRefused;
  AECStairCalculatorDataPtr calc = stair->GetCalculatorData();
  // The old tread and count must be read before SetRiserCount, because the new tread is worked out
  // from them.
  const double t = calc->GetTread();
  const int n = calc->GetRiserCount();
  stair->assertWriteEnabled();
  calc->SetType(AECStairCalculatorData::kTreadFixed);
  calc->SetRiserCount(k);
  // With a tread of 280 and 18 risers the run is 280 * 17 = 4760; 21 risers share it among 20
  // treads of 238.
  calc->SetTread(t * (n - 1) / (k - 1));
  return kVyPropertyTaken;
}

int CVyStairPE::SetNosingLength(OdRxObject* object, const Description*, const CVyVariant& value,
                                const CVyVariant&)
{
  double v = 0;
  // Zero is not refused here, unlike in the thickness setters below.
  const bool ok = CVyAecEntityPE::ListReal(value, v);
  // The write runs only when ok is true, so the 0 that v starts with never reaches the style after
  // a failed read.
  return writeStyle(object, ok, [v](AECDbStairStyle& style) { style.SetNosingLength(v); });
}

int CVyStairPE::SetTreadThickness(OdRxObject* object, const Description*, const CVyVariant& value,
                                  const CVyVariant&)
{
  double v = 0;
  // The comparison refuses zero, negative numbers and NaN; writeStyle then turns a false ok into
  // the refusal.
  const bool ok = CVyAecEntityPE::ListReal(value, v) && v > 0;
  return writeStyle(object, ok, [v](AECDbStairStyle& style) { style.SetTreadThickness(v); });
}

int CVyStairPE::SetRiserThickness(OdRxObject* object, const Description*, const CVyVariant& value,
                                  const CVyVariant&)
{
  double v = 0;
  const bool ok = CVyAecEntityPE::ListReal(value, v) && v > 0;
  return writeStyle(object, ok, [v](AECDbStairStyle& style) { style.SetRiserThickness(v); });
}

int CVyStairPE::SetDynamicPropertyLandingThickness(OdRxObject* object, const Description*,
                                                   const CVyVariant& value, const CVyVariant&)
{
  double v = 0;
  const bool ok = CVyAecEntityPE::ListReal(value, v) && v > 0;
  return writeStyle(object, ok, [v](AECDbStairStyle& style) { style.SetLandingThickness(v); });
}

int CVyStairPE::SetDynamicPropertyLandingDepth(OdRxObject* object, const Description*,
                                               const CVyVariant& value, const CVyVariant&)
{
  double v = 0;
  const bool ok = CVyAecEntityPE::ListReal(value, v) && v > 0;
  // The style calls this the landing length; GetDynamicPropertyLandingDepth reads the same value
  // back.
  return writeStyle(object, ok, [v](AECDbStairStyle& style) { style.SetLandingLength(v); });
}

// Risers and treads are never both hidden: hiding one shows the other.
int CVyStairPE::SetShowRisers(OdRxObject* object, const Description*, const CVyVariant& value,
                              const CVyVariant&)
{
  bool yes = false;
  const bool ok = choiceIsYes(value, yes);
  // Turning risers on leaves the treads as they are; just turning them off touches both flags.
  return writeStyle(object, ok, [yes](AECDbStairStyle& style) {
    if (yes) {
      style.SetIsDisplayRisers(true);
    } else {
      style.SetIsDisplayRisers(false);
      style.SetIsDisplayTreads(true);
    }
  });
}

int CVyStairPE::SetShowTreads(OdRxObject* object, const Description*, const CVyVariant& value,
                              const CVyVariant&)
{
  bool yes = false;
  const bool ok = choiceIsYes(value, yes);
  // Mirrors SetShowRisers. Starting with both shown, No for risers leaves the treads alone
  // visible; No for treads then hides them and brings the risers back.
  return writeStyle(object, ok, [yes](AECDbStairStyle& style) {
    if (yes) {
      style.SetIsDisplayTreads(true);
    } else {
      style.SetIsDisplayTreads(false);
      style.SetIsDisplayRisers(true);
    }
  });
}

int CVyStairPE::SetIsLanding(OdRxObject* object, const Description*, const CVyVariant& value,
                             const CVyVariant&)
{
  AECDbStair* stair = writable(object);
  bool yes = false;
  if (!stair || !choiceIsYes(value, yes))
    return kVyPropertyRefused;
  // This also decides which dynamic rows are listed: landing thickness and landing depth appear
  // only while the stair ends with a landing.
  stair->SetTerminateWith(yes ? AECDefs::kTerminateLanding : AECDefs::kTerminateRiser);
  return kVyPropertyTaken;
}

int CVyStairPE::SetShowEntireStair(OdRxObject* object, const Description*, const CVyVariant& value,
                                   const CVyVariant&)
{
  AECDbStair* stair = writable(object);
  bool yes = false;
  if (!stair || !choiceIsYes(value, yes))
    return kVyPropertyRefused;
  try {
    AECDisplayManager manager(stair->database());
    const OdString rep = manager.UpdateDisplayRepresentation(AECDbDispRepStairPlan::desc(), OdString());
    // The edit goes to the properties of an override requested on this stair, where currentPlan
    // just reads the ones in force.
    const OdDbObjectId id = stair->OverrideDispProps(rep, true);
    OdDbObjectPtr props = id.isNull() ? OdDbObjectPtr() : id.openObject(OdDb::kForWrite);
    AECDbDispPropsStairPlanPtr plan =
      props.isNull() ? AECDbDispPropsStairPlanPtr() : AECDbDispPropsStairPlan::cast(props);
    if (plan.isNull())
      return kVyPropertyRefused;
    plan->SetIsOverrideCutPlane(yes);
    // The largest finite double puts the cut plane above any stair. Answering No clears the flag
    // and leaves the stored elevation alone.
    if (yes)
      plan->SetCutplaneElevation(DBL_MAX);
  } catch (const OdError&) {
    return kVyPropertyRefused;
  }
  return kVyPropertyTaken;
}

// A width below two flights is stored as exactly two flights.
int CVyStairPE::SetDynamicPropertyStaircaseWidth(OdRxObject* object, const Description*,
                                                 const CVyVariant& value, const CVyVariant&)
{
  AECDbStair* stair = writable(object);
  double x = 0;
  if (!stair || !CVyAecEntityPE::ListReal(value, x) || !(x > 0))
    return kVyPropertyRefused;
  AECStairCreatorUShapedPtr creator = AECStairCreatorUShaped::cast(stair->GetStairCreator());
  if (creator.isNull())
    throw OdError(eNotThatKindOfClass);
  const double w = creator->GetBaseWidth();
  // Keeps the end point on the side where it already lies; a y of zero counts as positive.
  const double s = creator->GetEndPoint().y < 0 ? -1.0 : 1.0;
  stair->assertWriteEnabled();
  // The end point lies one flight width short of the full width. With a width of 1000, a typed
  // 2500 stores y 1500, and a typed 1500 is raised to 2000 and stores 1000.
  // GetDynamicPropertyStaircaseWidth reads the same figure back when the start point has y 0.
  creator->SetEndPoint(OdGePoint2d(0.0, s * (std::max(2 * w, x) - w)));
  return kVyPropertyTaken;
}

namespace
{
// Tests reading, not writing: a stair open only for read still shows these rows as editable, and
// the setters then refuse the edit through writable.
bool notReadableStair(OdRxObject* object) { return readable(object) == nullptr; }
} // namespace

bool CVyStairPE::IsDynamicPropertyLandingThicknessReadOnly(OdRxObject* object, const Description*)
{
  return notReadableStair(object);
}
bool CVyStairPE::IsDynamicPropertyLandingDepthReadOnly(OdRxObject* object, const Description*)
{
  return notReadableStair(object);
}
bool CVyStairPE::IsDynamicPropertyStaircaseWidthReadOnly(OdRxObject* object, const Description*)
{
  return notReadableStair(object);
}

namespace
{
// Fills two fields of a Row at once, the dark path and then the light one, so it has to stand last
// in the entry.
#define ICONS(folder, file)                                 \
  ":/" folder "/svg_icons/dark/" folder "/" file "-20.svg", \
    ":/" folder "/svg_icons/light/" folder "/" file "-20.svg"
#define LIGHT_ONLY(folder, file) "", ":/" folder "/svg_icons/light/" folder "/" file "-20.svg"
const CVyPropertyIsReadOnlyMethod kNo = &CVyPropertyPEImpl::IsReadOnlyFalse;
const CVyPropertyIsReadOnlyMethod kYes = &CVyPropertyPEImpl::IsReadOnlyTrue;

// Riser height and tread depth have a null setter and kYes. The tread depth changes through Length
// and Number of risers instead, whose setters work it out anew. Rows are only appended, so the
// list must be empty beforehand.
void buildNames(CVyAecEntityPE::RowList& list)
{
  const wchar_t* height = CVyPropertyType::kHeightGUID;
  const wchar_t* width = CVyPropertyType::kWidthGUID;
  const CVyAecEntityPE::Row rows[] = {
    {"Geometry", "Height", 2, height, CVyStairPE::GetHeight, CVyStairPE::SetHeight, kNo,
     ICONS("Dimensions", "height")},
    {"Geometry", "Width", 2, width, CVyStairPE::GetWidth, CVyStairPE::SetWidth, kNo,
     LIGHT_ONLY("Dimensions", "width")},
    {"Geometry", "Nosing length", 2, width, CVyStairPE::GetNosingLength, CVyStairPE::SetNosingLength, kNo,
     ICONS("Geometry", "nosingLength")},
    {"Geometry", "Length", 2, width, CVyStairPE::GetLength, CVyStairPE::SetLength, kNo,
     LIGHT_ONLY("Dimensions", "length")},
    {"Geometry", "Number of risers", 4, width, CVyStairPE::GetNumOfRisers, CVyStairPE::SetNumOfRisers, kNo,
     ICONS("Geometry", "numberOfRisers")},
    {"Geometry", "Tread thickness", 2, width, CVyStairPE::GetTreadThickness, CVyStairPE::SetTreadThickness,
     kNo, ICONS("Geometry", "treadThickness")},
    {"Geometry", "Riser thickness", 2, width, CVyStairPE::GetRiserThickness, CVyStairPE::SetRiserThickness,
     kNo, ICONS("Geometry", "riserThickness")},
    {"Geometry", "Riser height", 2, width, CVyStairPE::GetRiserHeight, nullptr, kYes,
     ICONS("Geometry", "riserHeight")},
    {"Geometry", "Tread depth", 2, width, CVyStairPE::GetTreadDepth, nullptr, kYes,
     ICONS("Geometry", "treadDept")},
    {"Geometry", "Is landing", 0, L"", CVyStairPE::GetIsLanding, CVyStairPE::SetIsLanding, kNo,
     ICONS("Geometry", "isLanding")},
    {"Visualisation", "Show entire stair", 0, L"", CVyStairPE::GetShowEntireStair,
     CVyStairPE::SetShowEntireStair, kNo, ICONS("Visualisation", "showEntireStair")},
    {"Visualisation", "Show risers", 0, L"", CVyStairPE::GetShowRisers, CVyStairPE::SetShowRisers, kNo,
     ICONS("Visualisation", "showRisers")},
    {"Visualisation", "Show treads", 0, L"", CVyStairPE::GetShowTreads, CVyStairPE::SetShowTreads, kNo,
     ICONS("Visualisation", "showTreads")},
  };
  for (const CVyAecEntityPE::Row& row : rows)
    list.push_back(CVyAecEntityPE::MakeRow(row));
}

CVyAecEntityPE::RowList s_Names;
} // namespace

CVyString CVyStairPE::GetClassName(OdRxObject* object) { return ClassNameOr(object, "Stair"); }

// The framework's generic rows come first, without the architectural "Comment" row.
void CVyStairPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                  OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  container = nullptr;
  CVyEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  // The dynamic rows follow only when AddStaticRows returns true, so a call it turns down gets
  // neither group.
  if (AddStaticRows(container, objectClass, extensionClass, flag, desc(), AECDbStair::desc(), s_Names,
                    &buildNames))
    GetPropertyNamesDynamic(object, container);
}

void CVyStairPE::GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container)
{
  const AECDbStair* stair = readable(object);
  // Rows are added to a container that already exists; without one, or without a readable stair,
  // nothing happens.
  if (!stair || !container)
    return;
  // The two conditions are independent: a U-shaped stair ending with a landing gets three extra
  // rows, and a stair with neither gets none.
  if (stair->GetTerminateWith() == AECDefs::kTerminateLanding) {
    AddDynamicRow(container, "Geometry", "Landing thickness", 6, CVyPropertyType::kHeightGUID,
                  GetDynamicPropertyLandingThickness, SetDynamicPropertyLandingThickness,
                  IsDynamicPropertyLandingThicknessReadOnly);
    AddDynamicRow(container, "Geometry", "Landing depth", 6, CVyPropertyType::kHeightGUID,
                  GetDynamicPropertyLandingDepth, SetDynamicPropertyLandingDepth,
                  IsDynamicPropertyLandingDepthReadOnly);
  }
  AECStairCreatorPtr creator = stair->GetStairCreator();
  if (!creator.isNull() && static_cast<OdUInt16>(creator->GetKind()) == AECStairCreator::kUShaped)
    AddDynamicRow(container, "Geometry", "Staircase width", 6, CVyPropertyType::kWidthGUID,
                  GetDynamicPropertyStaircaseWidth, SetDynamicPropertyStaircaseWidth,
                  IsDynamicPropertyStaircaseWidthReadOnly);
}

void CVyStairInfo::PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context)
{
  // The base report comes first and stands alone when the object is not a readable stair.
  CVyAecPrintObjectInfoPE::PrintObjectInfo(object, context);
  const AECDbStair* stair = readable(object);
  if (stair)
    context.PrintDist(CVyAecEntityPE::Translate("info_items", "Height"),
                      stair->GetCalculatorData()->GetHeight());
}
