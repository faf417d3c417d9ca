#include "Aecprops/Properties/VyOpeningPE.h"

#include "AECDbOpening.h"
#include "Aecprops/Properties/VyDoorPE.h"
#include "RxObjectImpl.h"

ODRX_DEFINE_MEMBERS(CVyOpeningPE, CVyAecEntityPE)

namespace
{
using Description = CVyPropertyDescription;
constexpr int kZ = AECDbAnchorEntToCurve::kAECAnchorToCurveZ;
constexpr int kX = AECDbAnchorEntToCurve::kAECAnchorToCurveX;
constexpr int kY = AECDbAnchorEntToCurve::kAECAnchorToCurveY;

const char* const kShapes[] = {
  "Rectangular",   "Round",     "Half Round", "Quarter Round",      "Oval",
  "Arch",          "Trapezoid", "Gothic",     "Isosceles Triangle", "Right Triangle",
  "Peak Pentagon", "Octagon",   "Hexagon"};

AECDbOpening* readable(OdRxObject* object)
{
  AECDbOpening* opening = AECDbOpening::cast(object).get();
  return opening && opening->isReadEnabled() ? opening : nullptr;
}

AECDbOpening* writable(OdRxObject* object)
{
  AECDbOpening* opening = AECDbOpening::cast(object).get();
  return opening && opening->isWriteEnabled() ? opening : nullptr;
}

CVyVariant real(double value) { return CVyVariant(value, true); }
} // namespace

CVyVariant vyAecShapeChoice(int current)
{
  CVyVariantCollection list;
  for (int tag = 0; tag < 13; ++tag) {
    list.Add(CVyVariantCollectionElement(
      CVyVariant(CVyAecEntityPE::Translate("property_values", kShapes[tag])), tag));
    if (tag == current)
      list.SetCurrentIndex(tag);
  }
  return CVyVariant(list);
}

bool vyAecChosenShape(const CVyVariant& value, int& shape)
{
  return vyAecChosenTag(value, shape) && shape >= 0 && shape <= 12;
}

bool vyAecShapeHasRise(int shape) { return shape == 5 || shape == 6 || shape == 7 || shape == 10; }

#define OPENING_GET(Name, expr)                                                            \
  CVyVariant CVyOpeningPE::Name(OdRxObject* object, const Description*, const CVyVariant&) \
  {                                                                                        \
    const AECDbOpening* opening = readable(object);                                        \
    if (!opening)                                                                          \
      return CVyVariant();                                                                 \
    return expr;                                                                           \
  }
OPENING_GET(GetWidth, real(opening->GetWidth()))
OPENING_GET(GetHeight, real(opening->GetHeight()))
OPENING_GET(GetSillHeight, real(vyAecAnchorOffset(opening, kZ)))
OPENING_GET(GetShape, vyAecShapeChoice(opening->GetShapeType()))
OPENING_GET(GetOffsetXDistance, real(vyAecAnchorOffset(opening, kX)))
OPENING_GET(GetOffsetYDistance, real(vyAecAnchorOffset(opening, kY)))
OPENING_GET(GetDynamicPropertyRise, real(opening->GetRise()))

#define OPENING_SET(Name, test, write)                                                                       \
  int CVyOpeningPE::Name(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&) \
  {                                                                                                          \
    AECDbOpening* opening = writable(object);                                                                \
    double v = 0;                                                                                            \
    if (!opening || !(test))                                                                                 \
      return kVyPropertyRefused;                                                                             \
    write;                                                                                                   \
    return kVyPropertyTaken;                                                                                 \
  }
OPENING_SET(SetWidth, CVyAecEntityPE::PlainReal(value, v) && v > 0, opening->SetWidth(v))
OPENING_SET(SetHeight, CVyAecEntityPE::PlainReal(value, v) && v > 0, opening->SetHeight(v))
OPENING_SET(SetDynamicPropertyRise, CVyAecEntityPE::PlainReal(value, v) && v > 0, opening->SetRise(v))

// The anchor's values: refused when the opening is not held on a curve.
#define OPENING_ANCHOR_SET(Name, test, axis)                                                                 \
  int CVyOpeningPE::Name(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&) \
  {                                                                                                          \
    AECDbOpening* opening = writable(object);                                                                \
    double v = 0;                                                                                            \
    if (!opening || !(test))                                                                                 \
      return kVyPropertyRefused;                                                                             \
    return vyAecSetAnchorOffset(opening, axis, v) ? kVyPropertyTaken : kVyPropertyRefused;                   \
  }
OPENING_ANCHOR_SET(SetSillHeight, CVyAecEntityPE::PlainReal(value, v) && v > 0, kZ)
OPENING_ANCHOR_SET(SetOffsetXDistance, CVyAecEntityPE::PlainReal(value, v), kX)
OPENING_ANCHOR_SET(SetOffsetYDistance, CVyAecEntityPE::PlainReal(value, v), kY)

int CVyOpeningPE::SetShape(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  AECDbOpening* opening = writable(object);
  int shape = 0;
  if (!opening || !vyAecChosenShape(value, shape))
    return kVyPropertyRefused;
  return opening->SetShapeType(shape) == eOk ? kVyPropertyTaken : kVyPropertyRefused;
}

bool CVyOpeningPE::IsShapeReadOnly(OdRxObject*, const Description*) { return false; }

bool CVyOpeningPE::IsDynamicPropertyRiseReadOnly(OdRxObject* object, const Description*)
{
  const AECDbOpening* opening = readable(object);
  return !opening || !vyAecShapeHasRise(opening->GetShapeType());
}

namespace
{
CVyAecEntityPE::RowList s_Names;

void buildNames(CVyAecEntityPE::RowList& list)
{
#define ICON(folder, file) \
  ":/" folder "/svg_icons/dark/" folder "/" file, ":/" folder "/svg_icons/light/" folder "/" file
  const wchar_t* w = CVyPropertyType::kWidthGUID;
  const wchar_t* h = CVyPropertyType::kHeightGUID;
  const CVyPropertyIsReadOnlyMethod no = &CVyPropertyPEImpl::IsReadOnlyFalse;
  const CVyAecEntityPE::Row rows[] = {
    {"Geometry", "Width", 2, w, CVyOpeningPE::GetWidth, CVyOpeningPE::SetWidth, no,
     ICON("Geometry", "Geometry_Width.svg")},
    {"Geometry", "Height", 2, h, CVyOpeningPE::GetHeight, CVyOpeningPE::SetHeight, no,
     ICON("Geometry", "Geometry_Height.svg")},
    {"Geometry", "Sill Height", 2, h, CVyOpeningPE::GetSillHeight, CVyOpeningPE::SetSillHeight, no,
     ICON("Geometry", "sillHeight-20.svg")},
    {"Style", "Shape", 0, L"", CVyOpeningPE::GetShape, CVyOpeningPE::SetShape, CVyOpeningPE::IsShapeReadOnly,
     ICON("Style", "shape-20.svg")},
    {"Location", "Distance X", 2, w, CVyOpeningPE::GetOffsetXDistance, CVyOpeningPE::SetOffsetXDistance, no,
     ICON("Location", "offsetXDistance-20.svg")},
    {"Location", "Distance Y", 2, w, CVyOpeningPE::GetOffsetYDistance, CVyOpeningPE::SetOffsetYDistance, no,
     ICON("Location", "offsetYDistance-20.svg")},
  };
#undef ICON
  for (const CVyAecEntityPE::Row& row : rows)
    list.push_back(CVyAecEntityPE::MakeRow(row));
}
} // namespace

// The name is fixed: openings are not named by the framework or by their class.
CVyString CVyOpeningPE::GetClassName(OdRxObject*) { return Translate("entity_types", "Opening"); }

void CVyOpeningPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                    OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  container = nullptr;
  CVyAecEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  if (AddStaticRows(container, objectClass, extensionClass, flag, desc(), AECDbOpening::desc(), s_Names,
                    &buildNames))
    GetPropertyNamesDynamic(object, container);
}

void CVyOpeningPE::GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container)
{
  if (!readable(object) || !container)
    return;
  AddDynamicRow(container, "Style", "Rise", 2, CVyPropertyType::kHeightGUID, GetDynamicPropertyRise,
                SetDynamicPropertyRise, IsDynamicPropertyRiseReadOnly);
}

void CVyOpeningInfo::PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context)
{
  CVyAecPrintObjectInfoPE::PrintObjectInfo(object, context);
  const AECDbOpening* opening = readable(object);
  if (!opening)
    return;
  auto label = [](const char* text) { return CVyAecEntityPE::Translate("info_items", text); };
  context.PrintDist(label("Width"), opening->GetWidth());
  context.PrintDist(label("Height"), opening->GetHeight());
  context.PrintDist(label("Sill Height"), vyAecAnchorOffset(opening, kZ));
  context.PrintDist(label("Rise"), opening->GetRise());
}
