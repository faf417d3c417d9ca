#include "Aecprops/Properties/VyWindowPE.h"

#include <cmath>

#include "AECDbOpening.h"
#include "Aecprops/Properties/VyDoorPE.h"
#include "Aecprops/Properties/VyOpeningPE.h"
#include "OdError.h"
#include "RxObjectImpl.h"

ODRX_DEFINE_MEMBERS(CVyWindowPE, CVyAecEntityPE)

namespace
{
using Description = CVyPropertyDescription;
constexpr int kZ = AECDbAnchorEntToCurve::kAECAnchorToCurveZ;
constexpr int kX = AECDbAnchorEntToCurve::kAECAnchorToCurveX;
constexpr int kY = AECDbAnchorEntToCurve::kAECAnchorToCurveY;

AECDbWindow* readable(OdRxObject* object)
{
  AECDbWindow* window = AECDbWindow::cast(object).get();
  return window && window->isReadEnabled() ? window : nullptr;
}

AECDbWindow* writable(OdRxObject* object)
{
  AECDbWindow* window = AECDbWindow::cast(object).get();
  return window && window->isWriteEnabled() ? window : nullptr;
}

CVyVariant real(double value) { return CVyVariant(value, true); }

AECDbWindowStylePtr styleOf(const AECDbWindow* window, OdDb::OpenMode mode)
{
  const OdDbObjectId id = window->GetStyle();
  OdDbObjectPtr object = id.isNull() ? OdDbObjectPtr() : id.openObject(mode);
  if (object.isNull())
    return AECDbWindowStylePtr();
  AECDbWindowStylePtr style = AECDbWindowStyle::cast(object);
  if (style.isNull())
    throw OdError(eNotThatKindOfClass);
  return style;
}

// A style value: the value is tested first and the style opened for write only to write it.
template <typename Write>
int writeStyle(OdRxObject* object, bool valueOk, Write write)
{
  AECDbWindow* window = writable(object);
  if (!window || !valueOk)
    return kVyPropertyRefused;
  AECDbWindowStylePtr style = styleOf(window, OdDb::kForWrite);
  if (style.isNull())
    return kVyPropertyRefused;
  return write(*style) ? kVyPropertyTaken : kVyPropertyRefused;
}
} // namespace

std::vector<std::pair<int, const char*>> CVyWindowPE::Types()
{
  return {{1, "Picture"},           {2, "Single Hung"},         {3, "Double Hung"},
          {4, "Awning Transom"},    {5, "Double Casement"},     {6, "Glider"},
          {7, "Hopper Transom"},    {8, "Pass Through"},        {9, "Single Casement"},
          {10, "Single Hopper"},    {11, "Single Awning"},      {12, "Vertical Pivot"},
          {13, "Horizontal Pivot"}, {14, "Uneven Single Hung"}, {15, "Uneven Double Hung"}};
}

#define WINDOW_GET(Name, expr)                                                            \
  CVyVariant CVyWindowPE::Name(OdRxObject* object, const Description*, const CVyVariant&) \
  {                                                                                       \
    const AECDbWindow* window = readable(object);                                         \
    if (!window)                                                                          \
      return CVyVariant();                                                                \
    return expr;                                                                          \
  }
#define WINDOW_STYLE_GET(Name, expr)                                                      \
  CVyVariant CVyWindowPE::Name(OdRxObject* object, const Description*, const CVyVariant&) \
  {                                                                                       \
    const AECDbWindow* window = readable(object);                                         \
    if (!window)                                                                          \
      return CVyVariant();                                                                \
    AECDbWindowStylePtr style = styleOf(window, OdDb::kForRead);                          \
    if (style.isNull())                                                                   \
      return CVyVariant();                                                                \
    return expr;                                                                          \
  }

namespace
{
CVyVariant typeChoice(int current)
{
  CVyVariantCollection list;
  int index = 0;
  for (const auto& row : CVyWindowPE::Types()) {
    list.Add(CVyVariantCollectionElement(CVyVariant(CVyAecEntityPE::Translate("property_values", row.second)),
                                         row.first));
    if (row.first == current)
      list.SetCurrentIndex(index);
    ++index;
  }
  return CVyVariant(list);
}
} // namespace

WINDOW_GET(GetWidth, real(window->GetWidth()))
WINDOW_GET(GetHeight, real(window->GetHeight()))
WINDOW_GET(GetSillHeight, real(vyAecAnchorOffset(window, kZ)))
WINDOW_GET(GetLeaf, real(window->GetLeaf()))
WINDOW_GET(GetOpenPercent, real(window->GetOpenPercent()))
WINDOW_GET(GetOffsetXDistance, real(vyAecAnchorOffset(window, kX)))
WINDOW_GET(GetOffsetYDistance, real(vyAecAnchorOffset(window, kY)))
WINDOW_GET(GetDynamicPropertyRise, real(window->GetRise()))
WINDOW_GET(GetMeasureTo,
           vyAecChoice({{"Inside of frame", 0}, {"Outside of frame", 1}}, window->GetMeasureTo()))
WINDOW_STYLE_GET(GetShape, vyAecShapeChoice(style->GetWindowShape()))
WINDOW_STYLE_GET(GetType, typeChoice(style->GetWindowType()))
WINDOW_STYLE_GET(GetFrameWidth, real(style->GetFrameWidth()))
WINDOW_STYLE_GET(GetFrameThickness, real(style->GetFrameDepth()))
WINDOW_STYLE_GET(GetAutoAdjustFrame,
                 vyAecChoice({{"No", 0}, {"Yes", 1}}, style->GetAutoAdjustToWidthOfWall() ? 1 : 0))
WINDOW_STYLE_GET(GetSashWidth, real(style->GetSashWidth()))
WINDOW_STYLE_GET(GetSashThickness, real(style->GetSashDepth()))
WINDOW_STYLE_GET(GetGlassThickness, real(style->GetGlassThickness()))

#define WINDOW_SET(Name, test, write)                                                                       \
  int CVyWindowPE::Name(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&) \
  {                                                                                                         \
    AECDbWindow* window = writable(object);                                                                 \
    double v = 0;                                                                                           \
    if (!window || !(test))                                                                                 \
      return kVyPropertyRefused;                                                                            \
    write;                                                                                                  \
    return kVyPropertyTaken;                                                                                \
  }
WINDOW_SET(SetWidth, CVyAecEntityPE::PlainReal(value, v) && v > 0, window->SetWidth(v))
WINDOW_SET(SetHeight, CVyAecEntityPE::PlainReal(value, v) && v > 0, window->SetHeight(v))
WINDOW_SET(SetLeaf, CVyAecEntityPE::PlainReal(value, v) && v > 0, window->SetLeaf(v))
WINDOW_SET(SetOpenPercent, CVyAecEntityPE::PlainReal(value, v), window->SetOpenPercent(int(std::lround(v))))
WINDOW_SET(SetDynamicPropertyRise, CVyAecEntityPE::PlainReal(value, v) && v > 0, window->SetRise(v))

// The anchor's values: refused when the window is not held on a curve.
#define WINDOW_ANCHOR_SET(Name, test, axis)                                                                 \
  int CVyWindowPE::Name(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&) \
  {                                                                                                         \
    AECDbWindow* window = writable(object);                                                                 \
    double v = 0;                                                                                           \
    if (!window || !(test))                                                                                 \
      return kVyPropertyRefused;                                                                            \
    return vyAecSetAnchorOffset(window, axis, v) ? kVyPropertyTaken : kVyPropertyRefused;                   \
  }
WINDOW_ANCHOR_SET(SetSillHeight, CVyAecEntityPE::PlainReal(value, v) && v > 0, kZ)
WINDOW_ANCHOR_SET(SetOffsetXDistance, CVyAecEntityPE::PlainReal(value, v), kX)
WINDOW_ANCHOR_SET(SetOffsetYDistance, CVyAecEntityPE::PlainReal(value, v), kY)

int CVyWindowPE::SetMeasureTo(OdRxObject* object, const Description*, const CVyVariant& value,
                              const CVyVariant&)
{
  AECDbWindow* window = writable(object);
  int tag = 0;
  if (!window || !vyAecChosenTag(value, tag) || (tag != 0 && tag != 1))
    return kVyPropertyRefused;
  window->SetMeasureTo(tag);
  return kVyPropertyTaken;
}

int CVyWindowPE::SetShape(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  int tag = 0;
  const bool ok = vyAecChosenShape(value, tag);
  return writeStyle(object, ok, [tag](AECDbWindowStyle& style) { return style.SetWindowShape(tag) == eOk; });
}

int CVyWindowPE::SetType(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  int tag = 0;
  const bool ok = vyAecChosenTag(value, tag) && tag >= 1 && tag <= 15;
  return writeStyle(object, ok, [tag](AECDbWindowStyle& style) { return style.SetWindowType(tag) == eOk; });
}

#define WINDOW_STYLE_SET(Name, write)                                                                       \
  int CVyWindowPE::Name(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&) \
  {                                                                                                         \
    double v = 0;                                                                                           \
    const bool ok = CVyAecEntityPE::PlainReal(value, v) && v > 0;                                           \
    return writeStyle(object, ok, [v](AECDbWindowStyle& style) {                                            \
      style.write(v);                                                                                       \
      return true;                                                                                          \
    });                                                                                                     \
  }
WINDOW_STYLE_SET(SetFrameWidth, SetFrameWidth)
WINDOW_STYLE_SET(SetFrameThickness, SetFrameDepth)
WINDOW_STYLE_SET(SetSashWidth, SetSashWidth)
WINDOW_STYLE_SET(SetSashThickness, SetSashDepth)
WINDOW_STYLE_SET(SetGlassThickness, SetGlassThickness)

// A frame that follows the wall's thickness sits in the middle of the wall: the window's offset
// across the wall goes.
int CVyWindowPE::SetAutoAdjustFrame(OdRxObject* object, const Description*, const CVyVariant& value,
                                    const CVyVariant&)
{
  AECDbWindow* window = writable(object);
  int tag = 0;
  if (!window || !vyAecChosenTag(value, tag) || (tag != 0 && tag != 1))
    return kVyPropertyRefused;
  AECDbWindowStylePtr style = styleOf(window, OdDb::kForWrite);
  if (style.isNull())
    return kVyPropertyRefused;
  if (tag != 0) {
    const double y = vyAecAnchorOffset(window, kY);
    if (y > 1e-10 || y < -1e-10)
      vyAecSetAnchorOffset(window, kY, 0.0);
  }
  style->SetAutoAdjustToWidthOfWall(tag != 0);
  return kVyPropertyTaken;
}

bool CVyWindowPE::IsShapeReadOnly(OdRxObject*, const Description*) { return false; }
bool CVyWindowPE::IsGlassThicknessReadOnly(OdRxObject*, const Description*) { return false; }

bool CVyWindowPE::IsLeafReadOnly(OdRxObject* object, const Description*)
{
  const AECDbWindow* window = readable(object);
  AECDbWindowStylePtr style = window ? styleOf(window, OdDb::kForRead) : AECDbWindowStylePtr();
  return style.isNull() || (style->GetWindowType() != 14 && style->GetWindowType() != 15);
}

bool CVyWindowPE::IsFrameThicknessReadOnly(OdRxObject* object, const Description*)
{
  const AECDbWindow* window = readable(object);
  AECDbWindowStylePtr style = window ? styleOf(window, OdDb::kForRead) : AECDbWindowStylePtr();
  return style.isNull() || style->GetAutoAdjustToWidthOfWall();
}

// The style's shape decides.
bool CVyWindowPE::IsDynamicPropertyRiseReadOnly(OdRxObject* object, const Description*)
{
  const AECDbWindow* window = readable(object);
  AECDbWindowStylePtr style = window ? styleOf(window, OdDb::kForRead) : AECDbWindowStylePtr();
  return style.isNull() || !vyAecShapeHasRise(style->GetWindowShape());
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
  using P = CVyWindowPE;
  const CVyAecEntityPE::Row rows[] = {
    {"Geometry", "Width", 2, w, P::GetWidth, P::SetWidth, no, ICON("Geometry", "Geometry_Width.svg")},
    {"Geometry", "Height", 2, h, P::GetHeight, P::SetHeight, no, ICON("Geometry", "Geometry_Height.svg")},
    {"Geometry", "Sill Height", 2, h, P::GetSillHeight, P::SetSillHeight, no,
     ICON("Geometry", "sillHeight-20.svg")},
    {"Style", "Shape", 0, L"", P::GetShape, P::SetShape, P::IsShapeReadOnly, ICON("Style", "shape-20.svg")},
    {"Style", "Type", 0, L"", P::GetType, P::SetType, no, ICON("Style", "type-20.svg")},
    {"Style", "Bottom Sash Height", 2, h, P::GetLeaf, P::SetLeaf, P::IsLeafReadOnly,
     ICON("Style", "bottomSashHeight-20.svg")},
    {"Style", "Opening Percent", 2, L"", P::GetOpenPercent, P::SetOpenPercent, no, "",
     ":/Style/svg_icons/light/Style/openPercent-20.svg"},
    {"Frame", "Frame Width", 2, w, P::GetFrameWidth, P::SetFrameWidth, no,
     ICON("Frame", "frameWidth-20.svg")},
    {"Frame", "Frame Thickness", 2, w, P::GetFrameThickness, P::SetFrameThickness,
     P::IsFrameThicknessReadOnly, ICON("Frame", "frameThickness-20.svg")},
    {"Frame", "Adjust To Wall Thickness", 0, L"", P::GetAutoAdjustFrame, P::SetAutoAdjustFrame, no,
     ICON("Frame", "autoAdjustFrame-20.svg")},
    {"Sash", "Sash Width", 2, w, P::GetSashWidth, P::SetSashWidth, no, ICON("Sash", "sashWidth-20.svg")},
    {"Sash", "Sash Thickness", 2, w, P::GetSashThickness, P::SetSashThickness, no,
     ICON("Sash", "sashThickness-20.svg")},
    {"Glass", "Glass Thickness", 2, w, P::GetGlassThickness, P::SetGlassThickness,
     P::IsGlassThicknessReadOnly, ICON("Glass", "glassThickness-20.svg")},
    {"Location", "Distance X", 2, w, P::GetOffsetXDistance, P::SetOffsetXDistance, no,
     ICON("Location", "offsetXDistance-20.svg")},
    {"Location", "Distance Y", 2, w, P::GetOffsetYDistance, P::SetOffsetYDistance, no,
     ICON("Location", "offsetYDistance-20.svg")},
    {"Misc", "Measure To", 0, L"", P::GetMeasureTo, P::SetMeasureTo, no, ICON("Misc", "measureTo-20.svg")},
  };
#undef ICON
  for (const CVyAecEntityPE::Row& row : rows)
    list.push_back(CVyAecEntityPE::MakeRow(row));
}
} // namespace

CVyString CVyWindowPE::GetClassName(OdRxObject* object) { return ClassNameOr(object, "Window"); }

void CVyWindowPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                   OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  container = nullptr;
  CVyAecEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  if (AddStaticRows(container, objectClass, extensionClass, flag, desc(), AECDbWindow::desc(), s_Names,
                    &buildNames))
    GetPropertyNamesDynamic(object, container);
}

void CVyWindowPE::GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container)
{
  if (!readable(object) || !container)
    return;
  AddDynamicRow(container, "Style", "Rise", 2, CVyPropertyType::kHeightGUID, GetDynamicPropertyRise,
                SetDynamicPropertyRise, IsDynamicPropertyRiseReadOnly);
}

void CVyWindowInfo::PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context)
{
  CVyAecPrintObjectInfoPE::PrintObjectInfo(object, context);
  const AECDbWindow* window = readable(object);
  if (!window)
    return;
  AECDbWindowStylePtr style = styleOf(window, OdDb::kForRead);
  auto label = [](const char* text) { return CVyAecEntityPE::Translate("info_items", text); };
  context.PrintDist(label("Width"), window->GetWidth());
  context.PrintDist(label("Height"), window->GetHeight());
  context.PrintDist(label("Sill Height"), vyAecAnchorOffset(window, kZ));
  context.PrintDist(label("Rise"), window->GetRise());
  context.PrintDist(label("Bottom Sash Height"), window->GetLeaf());
  context.PrintDist(label("Opening Percent"), window->GetOpenPercent());
  if (!style.isNull()) {
    context.PrintDist(label("Frame Width"), style->GetFrameWidth());
    context.PrintDist(label("Frame Thickness"), style->GetFrameDepth());
    context.PrintBool(label("Auto-Adjust to Wall Thickness"), style->GetAutoAdjustToWidthOfWall());
    context.PrintDist(label("Sash Width"), style->GetSashWidth());
    context.PrintDist(label("Sash Thickness"), style->GetSashDepth());
    context.PrintDist(label("Glass Thickness"), style->GetGlassThickness());
  }
  context.PrintDist(label("Glass Distance"), vyAecAnchorOffset(window, kY));
  context.PrintString(label("Measure To"),
                      CVyAecEntityPE::Translate(
                        "info_values", window->GetMeasureTo() != 0 ? "Outside of frame" : "Inside of frame"));
}
