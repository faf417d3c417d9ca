/*
 * Supplies the palette rows of a space, the setters behind the editable ones, and the extra lines
 * of its printed report. Name, description and height are read from and written to the space
 * itself; area, perimeter and volume are automatic values looked up by name and have no setter.
 * Getters go through readable and setters through writable, which turn a wrong or wrongly opened
 * object into an empty value or a refusal. The comment row is served by the methods of
 * CVyAecEntityPE.
 */
#include "Aecprops/Properties/VySpacePE.h"

#include <cmath>

#include "AECDbSpace.h"
#include "AECPropertyExtensionBase.h"
#include "RxObjectImpl.h"

ODRX_DEFINE_MEMBERS(CVySpacePE, CVyAecEntityPE)

namespace
{
using Description = CVyPropertyDescription;

const AECDbSpace* readable(OdRxObject* object)
{
  const AECDbSpace* space = AECDbSpace::cast(object).get();
  return space && space->isReadEnabled() ? space : nullptr;
}

// A space open only for read passes readable but fails here, so it can be shown while its edits
// are refused.
AECDbSpace* writable(OdRxObject* object)
{
  AECDbSpace* space = AECDbSpace::cast(object).get();
  return space && space->isWriteEnabled() ? space : nullptr;
}

// The readable test comes first, so the extraction is not tried on anything but a readable space.
// The name is that of the automatic value, not the row's caption: the "Area" row asks for "Base
// Area".
CVyVariant automatic(OdRxObject* object, const wchar_t* name)
{
  return readable(object) ? CVyAecPrintObjectInfoPE::ExtractAutomaticDimension(object, OdString(name))
                          : CVyVariant();
}
} // namespace

CVyVariant CVySpacePE::GetName(OdRxObject* object, const Description*, const CVyVariant&)
{
  const AECDbSpace* space = readable(object);
  return space ? CVyVariant(CVyString(space->GetName())) : CVyVariant();
}

CVyVariant CVySpacePE::GetDescription(OdRxObject* object, const Description*, const CVyVariant&)
{
  const AECDbSpace* space = readable(object);
  return space ? CVyVariant(CVyString(space->GetDescription())) : CVyVariant();
}

// The height the user may type over, as a one-entry list.
CVyVariant CVySpacePE::GetHeight(OdRxObject* object, const Description*, const CVyVariant&)
{
  const AECDbSpace* space = readable(object);
  if (!space)
    return CVyVariant();
  CVyVariantCollection list;
  list.SetUserMayType(true);
  list.Add(CVyVariantCollectionElement(CVyVariant(space->GetBaseHeight(), true), 0));
  // Index 0 is valid because the one entry has just been added.
  list.SetCurrentIndex(0);
  return CVyVariant(list);
}

CVyVariant CVySpacePE::GetArea(OdRxObject* o, const Description*, const CVyVariant&)
{
  return automatic(o, L"Base Area");
}
CVyVariant CVySpacePE::GetPerimeter(OdRxObject* o, const Description*, const CVyVariant&)
{
  return automatic(o, L"Base Perimeter");
}
CVyVariant CVySpacePE::GetVolume(OdRxObject* o, const Description*, const CVyVariant&)
{
  return automatic(o, L"Base Volume");
}

// Writing the name or the description needs the space open for write.
int CVySpacePE::SetName(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  AECDbSpace* space = writable(object);
  // Write access and the string type are both checked before the space is touched, so a refused
  // edit leaves it unchanged.
  if (!space || value.GetType() != CVyVariant::kString)
    return kVyPropertyRefused;
  space->SetName(value.GetString().toOdString());
  return kVyPropertyTaken;
}

int CVySpacePE::SetDescription(OdRxObject* object, const Description*, const CVyVariant& value,
                               const CVyVariant&)
{
  AECDbSpace* space = writable(object);
  if (!space || value.GetType() != CVyVariant::kString)
    return kVyPropertyRefused;
  space->SetDescription(value.GetString().toOdString());
  return kVyPropertyTaken;
}

// The list's chosen entry; a number typed in comes as the number itself.
int CVySpacePE::SetHeight(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  AECDbSpace* space = writable(object);
  const CVyVariantCollectionElement* element = value.GetCollectionElement();
  const CVyVariant& number = element ? element->GetValue() : value;
  // The type is tested before GetDouble is asked for, and isfinite then keeps NaN and infinity out
  // of the drawing. An integer variant is refused as well.
  if (!space || number.GetType() != CVyVariant::kDouble || !std::isfinite(number.GetDouble()))
    return kVyPropertyRefused;
  space->SetBaseHeight(number.GetDouble());
  return kVyPropertyTaken;
}

namespace
{
CVyAecEntityPE::RowList s_Names;

// Editable rows pair a setter with the no method, and the automatic ones pair a null setter with
// yes. Change the two together, or the palette would offer an edit with nothing to carry it out.
void buildNames(CVyAecEntityPE::RowList& list)
{
  using P = CVySpacePE;
  const CVyPropertyIsReadOnlyMethod no = &CVyPropertyPEImpl::IsReadOnlyFalse;
  const CVyPropertyIsReadOnlyMethod yes = &CVyPropertyPEImpl::IsReadOnlyTrue;
#define DIM(file)                                           \
  ":/Dimensions/svg_icons/dark/Dimensions/" file "-20.svg", \
    ":/Dimensions/svg_icons/light/Dimensions/" file "-20.svg"
  const CVyAecEntityPE::Row rows[] = {
    {"Info", "Room", 3, L"", P::GetName, P::SetName, no, ":/Space/svg_icons/dark/Space/room-20.svg",
     ":/Space/svg_icons/light/Space/room-20.svg"},
    {"Info", "Description", 3, L"", P::GetDescription, P::SetDescription, no, "",
     ":/General/svg_icons/light/General/description-20.svg"},
    {"Info", "Comment", 3, L"", &CVyAecEntityPE::GetComment, &CVyAecEntityPE::SetComment, no,
     ":/Misc/svg_icons/dark/Misc/comment-20.svg", ":/Misc/svg_icons/light/Misc/comment-20.svg"},
    {"Dimensions", "Height", 2, CVyPropertyType::kHeightGUID, P::GetHeight, P::SetHeight, no, DIM("height")},
    {"Dimensions", "Area", 2, L"", P::GetArea, nullptr, yes, DIM("area")},
    {"Dimensions", "Perimeter", 2, L"", P::GetPerimeter, nullptr, yes, DIM("perimeter")},
    {"Dimensions", "Volume", 2, L"", P::GetVolume, nullptr, yes, DIM("volume")},
  };
#undef DIM
  for (const CVyAecEntityPE::Row& row : rows)
    list.push_back(CVyAecEntityPE::MakeRow(row));
}
} // namespace

CVyString CVySpacePE::GetClassName(OdRxObject* object) { return ClassNameOr(object, "Space"); }

void CVySpacePE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                  OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  // Cleared first so that the base call starts without a container, whatever the caller passed in.
  container = nullptr;
  CVyAecEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  AddStaticRows(container, objectClass, extensionClass, flag, desc(), AECDbSpace::desc(), s_Names,
                &buildNames);
}

void CVySpaceInfo::PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context)
{
  // The base report runs first, so the lines below follow it; an object that is not a space gets
  // the base report alone.
  CVyAecPrintObjectInfoPE::PrintObjectInfo(object, context);
  const AECDbSpace* space = AECDbSpace::cast(object).get();
  if (!space)
    return;
  auto label = [](const char* text) { return CVyAecEntityPE::Translate("info_items", text); };
  context.PrintDist(label("Overall space height"), space->GetOverallSpaceHeight());
  AECPropertyExtensionBasePtr pe = AECPropertyExtensionBase::of(space);
  // The height line printed above stays; just the three base values are left out when the space
  // has no property extension.
  if (pe.isNull())
    return;
  const std::pair<const char*, const wchar_t*> lines[] = {
    {"Base area", L"Base Area"}, {"Base perimeter", L"Base Perimeter"}, {"Base volume", L"Base Volume"}};
  for (const auto& line : lines) {
    AECVariant value;
    pe->GetAutomaticValue(space, OdString(line.second), value);
    // The type of the value decides, not the call's result: anything but a double prints as 0.0,
    // so all three lines appear once the extension is found.
    context.PrintDist(label(line.first), value.type == AECVariant::kDouble ? value.number : 0.0);
  }
}
