/*
 * Supplies the palette rows of curtain wall units and layouts. The rows are getter templates
 * instantiated once per class, with a null setter and a read-only test that answers yes. Each
 * listing runs the framework's listing first, then hands AddStaticRows its own row list and the
 * matching buildNames instantiation. A getter called later casts the object again and returns an
 * empty variant when the class does not fit or the object is not open for read.
 */
#include "Aecprops/Properties/VyCurtainWallPE.h"

#include "AECDbGridAssembly.h"
#include "RxObjectImpl.h"

ODRX_DEFINE_MEMBERS(CVyCurtainWallUnitPE, CVyAecEntityPE)
ODRX_DEFINE_MEMBERS(CVyCurtainWallLayoutPE, CVyAecEntityPE)

namespace
{
using Description = CVyPropertyDescription;

// The grid assembly of the served class, open for read; null otherwise.
template <class T>
const T* readable(OdRxObject* object)
{
  // The temporary that cast returns is gone after this statement, so the raw pointer is good only
  // while the caller keeps the object open.
  const T* grid = T::cast(object).get();
  return grid && grid->isReadEnabled() ? grid : nullptr;
}

// A layout's length is its width only along a simple base curve.
template <class T>
double lengthOf(const T* grid)
{
  return grid->GetWidth();
}
// This specialisation has to stand before GetLength is instantiated for layouts. A layout 6.0 wide
// on a base curve that is not simple reports 0.0, while a unit reports its width in any case.
template <>
double lengthOf<AECDbCurtainWallLayout>(const AECDbCurtainWallLayout* grid)
{
  return grid->IsSimpleCurve() ? grid->GetWidth() : 0.0;
}

template <class T>
CVyVariant GetLength(OdRxObject* o, const Description*, const CVyVariant&)
{
  const T* g = readable<T>(o);
  return g ? CVyVariant(lengthOf<T>(g), true) : CVyVariant();
}
template <class T>
CVyVariant GetHeight(OdRxObject* o, const Description*, const CVyVariant&)
{
  const T* g = readable<T>(o);
  return g ? CVyVariant(g->GetHeight(), true) : CVyVariant();
}
template <class T>
CVyVariant GetCellCount(OdRxObject* o, const Description*, const CVyVariant&)
{
  const T* g = readable<T>(o);
  return g ? CVyVariant(g->GetCellCount()) : CVyVariant();
}
template <class T>
CVyVariant GetEdgeCount(OdRxObject* o, const Description*, const CVyVariant&)
{
  const T* g = readable<T>(o);
  return g ? CVyVariant(g->GetEdgeCount()) : CVyVariant();
}
template <class T>
CVyVariant GetBaseCurveRadius(OdRxObject* o, const Description*, const CVyVariant&)
{
  const T* g = readable<T>(o);
  return g ? CVyVariant(g->GetBaseCurveRadius(), true) : CVyVariant();
}

#define DIM_ICON(file) \
  ":/Dimensions/svg_icons/dark/Dimensions/" file, ":/Dimensions/svg_icons/light/Dimensions/" file
#define DIM_LIGHT(file) "", ":/Dimensions/svg_icons/light/Dimensions/" file

template <class T>
void buildNames(CVyAecEntityPE::RowList& list)
{
  const CVyPropertyIsReadOnlyMethod yes = &CVyPropertyPEImpl::IsReadOnlyTrue;
  // The getters are bound to T here, which is why the two classes cannot share one list. Rows
  // enter the list in the order of this table, and each icon macro fills two fields, dark before
  // light.
  for (const CVyAecEntityPE::Row& row : {
         CVyAecEntityPE::Row{"Dimensions", "Length", 2, L"", &GetLength<T>, nullptr, yes,
                             DIM_LIGHT("length-20.svg")},
         CVyAecEntityPE::Row{"Dimensions", "Height", 2, L"", &GetHeight<T>, nullptr, yes,
                             DIM_ICON("height-20.svg")},
         CVyAecEntityPE::Row{"Dimensions", "Cell Count", 4, L"", &GetCellCount<T>, nullptr, yes,
                             DIM_LIGHT("cellCount-20.svg")},
         CVyAecEntityPE::Row{"Dimensions", "Edge Count", 4, L"", &GetEdgeCount<T>, nullptr, yes,
                             DIM_ICON("edgeCount-20.svg")},
         CVyAecEntityPE::Row{"Dimensions", "Base Curve Radius", 0, L"", &GetBaseCurveRadius<T>, nullptr, yes,
                             DIM_ICON("baseCurveRadius-20.svg")},
       })
    list.push_back(CVyAecEntityPE::MakeRow(row));
}

CVyAecEntityPE::RowList s_UnitNames;
CVyAecEntityPE::RowList s_LayoutNames;
} // namespace

CVyString CVyCurtainWallUnitPE::GetClassName(OdRxObject* object)
{
  return ClassNameOr(object, "CurtainWallUnit");
}

void CVyCurtainWallUnitPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                            OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  container = nullptr;
  // The qualified call goes past CVyAecEntityPE, the direct base, and that is what keeps the
  // "Comment" row out.
  CVyEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  AddStaticRows(container, objectClass, extensionClass, flag, desc(), AECDbGridAssembly::desc(), s_UnitNames,
                &buildNames<AECDbCurtainWallUnit>);
}

CVyString CVyCurtainWallLayoutPE::GetClassName(OdRxObject* object)
{
  return ClassNameOr(object, "CurtainWallLayout");
}

void CVyCurtainWallLayoutPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                              OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  container = nullptr;
  CVyEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  // The result can be dropped because this class has no per-object rows to add after a passed
  // class test.
  AddStaticRows(container, objectClass, extensionClass, flag, desc(), AECDbCurtainWallLayout::desc(),
                s_LayoutNames, &buildNames<AECDbCurtainWallLayout>);
}
