/*
 * Supplies the palette rows of a zone and the functions that read or write their values.
 * GetPropertyNames first lets CVyEntityPE work on the container, then hands s_Names and buildNames
 * to AddStaticRows for the zone's own rows. Two macro lists hold the schedule names; they are
 * expanded once into string constants and once into rows, so constant, getter and icon stay in
 * step. The getters receive an untyped object, cast it to a zone and answer an empty variant when
 * the cast fails.
 */
#include "Aecprops/Properties/VyZonePE.h"

#include "AECDbRailing.h"
#include "AECDbSpace.h"
#include "AECPropertyExtensionBase.h"
#include "RxObjectImpl.h"

ODRX_DEFINE_MEMBERS(CVyZonePE, CVyAecEntityPE)

namespace
{
using Description = CVyPropertyDescription;

// The paragraph break of multiline text, between modifiers.
const wchar_t* const kParagraphBreak = L"\\P";

// The pointer is borrowed: the smart pointer that cast returns is gone after this line, so the
// caller must keep object alive while the zone is used. Null for an object that is not a zone.
const AECDbZone* zoneOf(OdRxObject* object) { return AECDbZone::cast(object).get(); }

// One getter per automatic value, named as the schedule names it.
template <const wchar_t* Name>
CVyVariant automatic(OdRxObject* object, const Description*, const CVyVariant&)
{
  // The name is a template argument, so each name yields a separate plain function whose address
  // fits the getter field of a row.
  return ExtractZoneAutomaticDimension(OdDbObject::cast(object).get(), OdString(Name));
}

// An entry gives the constant, the schedule name and the icon stem. The order here is the order of
// the rows. The icon stems follow no fixed pattern (areaNet, but usableArea), so they cannot be
// derived from the names.
#define ZONE_NAMES(X)                                                                                        \
  X(kBaseArea, "Base Area", "baseArea")                                                                      \
  X(kNetArea, "Net Area", "areaNet") X(kUsableArea, "Usable Area", "usableArea")                             \
    X(kGrossArea, "Gross Area", "areaGross") X(kCalculatedArea, "Calculated Area", "calculatedArea")         \
      X(kBasePerimeter, "Base Perimeter", "basePerimeter") X(kNetPerimeter, "Net Perimeter", "netPerimeter") \
        X(kUsablePerimeter, "Usable Perimeter", "usablePerimeter")                                           \
          X(kGrossPerimeter, "Gross Perimeter", "grossPerimeter")                                            \
            X(kCalculatedPerimeter, "Calculated Perimeter", "calculatePerimeter")                            \
              X(kBaseVolume, "Base Volume", "baseVolume")
// A list of its own because buildNames places the Misc rows between the two groups.
#define ZONE_CALCULATED(X)                                                                  \
  X(kNetCalculatedArea, "Net Calculated Area", "netCalculatedArea")                         \
  X(kNetCalculatedPerimeter, "Net Calculated Perimeter", "netCalculatedPerimeter")          \
  X(kUsableCalculatedArea, "Usable Calculated Area", "usableCalculatedArea")                \
  X(kUsableCalculatedPerimeter, "Usable Calculated Perimeter", "usableCalculatedPerimeter") \
  X(kGrossCalculatedArea, "Gross Calculated Area", "grossCalculatedArea")                   \
  X(kGrossCalculatedPerimeter, "Gross Calculated Perimeter", "grossCalculatedPerimeter")
// Joining L"" to a narrow literal makes a wide one: L"" "Base Area" is L"Base Area". Named arrays
// are needed because a string literal cannot be a template argument.
#define ZONE_DECLARE(id, name, icon) constexpr wchar_t id[] = L"" name;
ZONE_NAMES(ZONE_DECLARE)
ZONE_CALCULATED(ZONE_DECLARE)
#undef ZONE_DECLARE
} // namespace

CVyVariant ExtractZoneAutomaticDimension(const OdDbObject* object, const OdString& name)
{
  const AECDbZone* zone = object ? AECDbZone::cast(object).get() : nullptr;
  if (!zone || !zone->isReadEnabled())
    return CVyVariant();
  AECPropertyExtensionBasePtr pe = AECPropertyExtensionBase::of(zone);
  AECVariant value;
  // A failed lookup ends as an empty variant, so a missing value is not mistaken for a measured
  // zero.
  if (pe.isNull() || !pe->GetAutomaticValue(zone, name, value))
    return CVyVariant();
  return CVyVariant(value.number, true);
}

CVyVariant CVyZonePE::GetName(OdRxObject* object, const Description*, const CVyVariant&)
{
  const AECDbZone* zone = zoneOf(object);
  return zone && zone->isReadEnabled() ? CVyVariant(CVyString(zone->GetName())) : CVyVariant();
}

int CVyZonePE::SetName(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  AECDbZone* zone = AECDbZone::cast(object).get();
  // The type is tested before GetString is called: a number, for example, is refused and the zone
  // keeps its name.
  if (!zone || !zone->isWriteEnabled() || value.GetType() != CVyVariant::kString)
    return kVyPropertyRefused;
  zone->SetName(value.GetString().toOdString());
  return kVyPropertyTaken;
}

// Every modifier of the zone's overrides, one paragraph each; empty text without any.
CVyVariant CVyZonePE::GetCalculationModifier(OdRxObject* object, const Description*, const CVyVariant&)
{
  const AECDbZone* zone = zoneOf(object);
  if (!zone)
    return CVyVariant();
  OdString text;
  for (int i = 0; i < zone->GetOverrideCount(); ++i) {
    // The smart pointer keeps the override referenced while modifiers points into it.
    OdSmartPtr<AECImpObj> entry = zone->GetOverrideByIndex(i);
    const AECSpaceOverrideCalculationModifier* modifiers =
      entry.isNull() ? nullptr : AECSpaceOverrideCalculationModifier::cast(entry).get();
    // An override of another kind leaves modifiers null, and the loop then runs zero times.
    for (int m = 0; modifiers && m < modifiers->GetModifierCount(); ++m) {
      // The break goes in front of a later name, so names A and B give A\PB and a single name gets
      // none.
      if (!text.isEmpty())
        text += kParagraphBreak;
      text += AECInternalTools::GetDictRecordName(modifiers->GetModifierByIndex(m));
    }
  }
  return CVyVariant(CVyString(text));
}

CVyVariant CVyZonePE::GetNumberOfSpaces(OdRxObject* object, const Description*, const CVyVariant&)
{
  const AECDbZone* zone = zoneOf(object);
  // A zone without spaces answers 0, while an object that is no zone answers an empty variant.
  return zone ? CVyVariant(int(zone->GetSpaces().size())) : CVyVariant();
}

CVyVariant CVyZonePE::GetNumberOfZones(OdRxObject* object, const Description*, const CVyVariant&)
{
  const AECDbZone* zone = zoneOf(object);
  return zone ? CVyVariant(int(zone->GetZones().size())) : CVyVariant();
}

namespace
{
CVyAecEntityPE::RowList s_Names;

// Expands to two arguments, the dark icon and the light one, and so fills two fields of a row.
#define DIM(file)                                           \
  ":/Dimensions/svg_icons/dark/Dimensions/" file "-20.svg", \
    ":/Dimensions/svg_icons/light/Dimensions/" file "-20.svg"
#define MISC(file) ":/Misc/svg_icons/dark/Misc/" file "-20.svg", ":/Misc/svg_icons/light/Misc/" file "-20.svg"
// The trailing comma belongs to the row, which is why the lists stand in buildNames with no comma
// after them.
#define ZONE_ROW(id, name, icon) \
  {"Dimensions", name, 2, L"", &automatic<id>, nullptr, &CVyPropertyPEImpl::IsReadOnlyTrue, DIM(icon)},

// Appends without clearing, so running it twice on one list would double the rows.
void buildNames(CVyAecEntityPE::RowList& list)
{
  const CVyPropertyIsReadOnlyMethod yes = &CVyPropertyPEImpl::IsReadOnlyTrue;
  // The order is Name, the eleven rows of ZONE_NAMES, three Misc rows, then the six of
  // ZONE_CALCULATED: 21 in all. Rows without a setter carry the method that answers read-only.
  const CVyAecEntityPE::Row rows[] = {
    {"Misc", "Name", 3, L"", &CVyZonePE::GetName, &CVyZonePE::SetName, &CVyPropertyPEImpl::IsReadOnlyFalse,
     MISC("name")},
    ZONE_NAMES(ZONE_ROW){"Misc", "Calculation Modifier", 3, L"", &CVyZonePE::GetCalculationModifier, nullptr,
                         yes, MISC("calculationModifier")},
    {"Misc", "Number of Spaces", 4, L"", &CVyZonePE::GetNumberOfSpaces, nullptr, yes, MISC("numberOfSpaces")},
    {"Misc", "Number of Zones", 4, L"", &CVyZonePE::GetNumberOfZones, nullptr, yes, MISC("numberOfZones")},
    ZONE_CALCULATED(ZONE_ROW)};
  for (const CVyAecEntityPE::Row& row : rows)
    list.push_back(CVyAecEntityPE::MakeRow(row));
}
#undef ZONE_ROW
#undef DIM
#undef MISC
} // namespace

CVyString CVyZonePE::GetClassName(OdRxObject* object) { return ClassNameOr(object, "Zone"); }

void CVyZonePE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                 OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  container = nullptr;
  // The call names CVyEntityPE, so an override in the direct base CVyAecEntityPE is passed over.
  CVyEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  AddStaticRows(container, objectClass, extensionClass, flag, desc(), AECDbZone::desc(), s_Names,
                &buildNames);
}
