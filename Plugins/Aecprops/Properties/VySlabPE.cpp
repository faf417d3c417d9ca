/*
 * Supplies the palette rows of a slab and the measuring helpers that roof slabs use as well. A
 * getter takes the object through readable, then reads the slab itself, its face through
 * VySlabFaceMeasure::Of, or an edge style reached through the slab's style. vyAecAreaScale
 * supplies the factor between face areas and shown areas. Nothing here writes: objects are opened
 * for read and the rows have no setter. An unreadable slab gives an empty variant, while a style
 * object of the wrong class raises OdError, which the getters do not catch.
 */
#include "Aecprops/Properties/VySlabPE.h"

#include <cmath>

#include "AECDbRailing.h"
#include "AECDbSlab.h"
#include "DbDatabase.h"
#include "Ge/GeMatrix3d.h"
#include "OdError.h"
#include "RxObjectImpl.h"

ODRX_DEFINE_MEMBERS(CVySlabPE, CVyAecEntityPE)

namespace
{
using Description = CVyPropertyDescription;
AECDbSlabEdgeStylePtr edgeStyle(const AECDbSlabBase* slab, bool perimeter);

// The getters test just for null, so a wrong class and an object not open for read look the same
// to them and both end as an empty value.
const AECDbSlab* readable(OdRxObject* object)
{
  const AECDbSlab* slab = AECDbSlab::cast(object).get();
  return slab && slab->isReadEnabled() ? slab : nullptr;
}

CVyVariant real(double value) { return CVyVariant(value, true); }

// Shoelace sum over a ring closed by joining the last point to the first; positive when it runs
// counter-clockwise, negative when clockwise. The square (0,0), (10,0), (10,10), (0,10) adds 0 +
// 100 + 100 + 0 = 200, halved to 100. Edges count as straight lines between the points.
double signedArea(const OdGePoint2dArray& ring)
{
  double twice = 0.0;
  for (unsigned i = 0; i < ring.size(); ++i) {
    const OdGePoint2d& a = ring[i];
    // The modulo is never by zero, because an empty ring does not enter the loop.
    const OdGePoint2d& b = ring[(i + 1) % ring.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5;
}

// The closing edge is included. Fewer than two points give 0; exactly two are counted there and
// back, so points 5 apart give 10.
double perimeter(const OdGePoint2dArray& ring)
{
  double length = 0.0;
  for (unsigned i = 0; ring.size() > 1 && i < ring.size(); ++i)
    length += ring[i].distanceTo(ring[(i + 1) % ring.size()]);
  return length;
}

// The slab's style's edge style of the outline (perimeter) or of the holes; null when either
// cannot be opened.
AECDbSlabEdgeStylePtr edgeStyle(const AECDbSlabBase* slab, bool perimeter)
{
  const OdDbObjectId styleId = slab->GetStyle();
  OdDbObjectPtr object = styleId.isNull() ? OdDbObjectPtr() : styleId.openObject(OdDb::kForRead);
  if (object.isNull())
    return AECDbSlabEdgeStylePtr();
  AECDbSlabStylePtr style = AECDbSlabStyle::cast(object);
  // A style that opens but has the wrong class is an error, kept apart from the null that stands
  // for no style.
  if (style.isNull())
    throw OdError(eNotThatKindOfClass);
  const OdDbObjectId edgeId = perimeter ? style->GetPerimeterEdgeStyle() : style->GetInternalEdgeStyle();
  OdDbObjectPtr edge = edgeId.isNull() ? OdDbObjectPtr() : edgeId.openObject(OdDb::kForRead);
  if (edge.isNull())
    return AECDbSlabEdgeStylePtr();
  AECDbSlabEdgeStylePtr typed = AECDbSlabEdgeStyle::cast(edge);
  if (typed.isNull())
    throw OdError(eNotThatKindOfClass);
  return typed;
}

// There are two kinds of nothing here: an unreadable slab gives an empty variant, and a slab whose
// edge style does not open gives a variant holding an empty string. Otherwise the fascia or soffit
// id is turned into the name of its dictionary record.
CVyVariant profileName(OdRxObject* object, bool perimeter, bool fascia)
{
  const AECDbSlab* slab = readable(object);
  if (!slab)
    return CVyVariant();
  AECDbSlabEdgeStylePtr edge = edgeStyle(slab, perimeter);
  if (edge.isNull())
    return CVyVariant(CVyString());
  return CVyVariant(
    CVyString(AECInternalTools::GetDictRecordName(fascia ? edge->GetFascia() : edge->GetSoffit())));
}

CVyVariant overhang(OdRxObject* object, bool perimeter)
{
  const AECDbSlab* slab = readable(object);
  return slab ? vyAecSlabOverhang(slab, perimeter) : CVyVariant();
}

CVyVariant area(OdRxObject* object, bool net)
{
  const AECDbSlab* slab = readable(object);
  if (!slab)
    return CVyVariant();
  double scale = 1.0;
  // Without a scale there is no value at all, so an unscaled area is never shown as if it were
  // scaled.
  if (!vyAecAreaScale(slab, scale))
    return CVyVariant();
  const VySlabFaceMeasure m = VySlabFaceMeasure::Of(slab);
  return real((net ? m.netArea : m.outlineArea) * scale);
}
} // namespace

CVyVariant vyAecSlabOverhang(const AECDbSlabBase* slab, bool perimeter)
{
  AECDbSlabEdgeStylePtr edge = edgeStyle(slab, perimeter);
  double distance = 0.0;
  // GetOverhang fills the distance, but the answer rests on the flag it returns. The slab must not
  // be null, since edgeStyle reads it at once.
  const bool on = !edge.isNull() && edge->GetOverhang(distance);
  return vyAecChoice({{"No", 0}, {"Yes", 1}}, on ? 1 : 0);
}

// Ring 0 of the raw profile is the outline and the rings after it are holes. A null slab, a
// missing face and a profile without rings return the zeros the struct starts with, so a caller
// cannot tell them from a face of no size.
VySlabFaceMeasure VySlabFaceMeasure::Of(const AECDbSlabBase* slab)
{
  VySlabFaceMeasure m;
  AECGeSlabFacePtr face = slab ? slab->GetSlabFace() : AECGeSlabFacePtr();
  if (face.isNull() || face->GetRawProfile().empty())
    return m;
  const AECGeSlabFace::Profile2D& rings = face->GetRawProfile();
  m.outlineArea = signedArea(rings[0]);
  m.outlinePerimeter = perimeter(rings[0]);
  // A hole takes area away from the outline whichever way it runs.
  const double sign = m.outlineArea < 0 ? -1.0 : 1.0;
  double holes = 0.0;
  for (size_t r = 1; r < rings.size(); ++r) {
    holes += std::fabs(signedArea(rings[r]));
    m.holesPerimeter += perimeter(rings[r]);
  }
  // The sign makes holes shrink the area toward zero. A clockwise 10 by 10 outline is -100, and
  // with a 2 by 2 hole the net is -100 - (-1 * 4) = -96; counter-clockwise it is 100 - 4 = 96.
  m.netArea = m.outlineArea - sign * holes;
  return m;
}

// Reading never makes the settings: a drawing without them shows no areas.
bool vyAecAreaScale(const OdDbObject* object, double& scale)
{
  // The scale is written on success alone, so a caller has to test the result before using it.
  OdDbDatabase* db = object ? object->database() : nullptr;
  if (!db)
    return false;
  const OdDbObjectId id = AECBaseDatabase(db).GetAECBaseSettings(false);
  OdDbObjectPtr settings = id.isNull() ? OdDbObjectPtr() : id.openObject(OdDb::kForRead);
  if (settings.isNull())
    return false;
  AECDbVarsSetupPtr vars = AECDbVarsSetup::cast(settings);
  if (vars.isNull())
    throw OdError(eNotThatKindOfClass);
  scale = vars->GetScaleArea();
  return true;
}

// The unused description and extra arguments are there to fit the CVyPropertyGetMethod pointer
// that the rows store.
#define SLAB_GET(Name, expr)                                                            \
  CVyVariant CVySlabPE::Name(OdRxObject* object, const Description*, const CVyVariant&) \
  {                                                                                     \
    const AECDbSlab* slab = readable(object);                                           \
    if (!slab)                                                                          \
      return CVyVariant();                                                              \
    return expr;                                                                        \
  }
// The whole outline counts as baseline and the holes as non-baseline, so these two rows add up to
// Perimeter: a 10 by 10 outline with a 2 by 2 hole shows 40, 8 and 48.
SLAB_GET(GetBaselineLength, real(VySlabFaceMeasure::Of(slab).outlinePerimeter))
SLAB_GET(GetNonBaselineLength, real(VySlabFaceMeasure::Of(slab).holesPerimeter))
SLAB_GET(GetPerimeter,
         real(VySlabFaceMeasure::Of(slab).outlinePerimeter + VySlabFaceMeasure::Of(slab).holesPerimeter))
SLAB_GET(GetThickness, real(slab->GetThickness()))
SLAB_GET(GetElevationLow, real(slab->GetECS().GetMatrix().getCsOrigin().z))

CVyVariant CVySlabPE::GetAreaGross(OdRxObject* o, const Description*, const CVyVariant&)
{
  return area(o, false);
}
CVyVariant CVySlabPE::GetAreaNet(OdRxObject* o, const Description*, const CVyVariant&)
{
  return area(o, true);
}
CVyVariant CVySlabPE::GetBaselineOverhang(OdRxObject* o, const Description*, const CVyVariant&)
{
  return overhang(o, true);
}
CVyVariant CVySlabPE::GetNonBaselineOverhang(OdRxObject* o, const Description*, const CVyVariant&)
{
  return overhang(o, false);
}
CVyVariant CVySlabPE::GetBaselineFasciaProfile(OdRxObject* o, const Description*, const CVyVariant&)
{
  return profileName(o, true, true);
}
CVyVariant CVySlabPE::GetBaselineSoffitProfile(OdRxObject* o, const Description*, const CVyVariant&)
{
  return profileName(o, true, false);
}
CVyVariant CVySlabPE::GetNonBaselineFasciaProfile(OdRxObject* o, const Description*, const CVyVariant&)
{
  return profileName(o, false, true);
}
CVyVariant CVySlabPE::GetNonBaselineSoffitProfile(OdRxObject* o, const Description*, const CVyVariant&)
{
  return profileName(o, false, false);
}

// Empty when either part is: a sum of two unread values would show a made-up elevation.
CVyVariant CVySlabPE::GetElevationHigh(OdRxObject* object, const Description* d, const CVyVariant& extra)
{
  const CVyVariant low = GetElevationLow(object, d, extra);
  const CVyVariant thickness = GetThickness(object, d, extra);
  if (low.IsEmpty() || thickness.IsEmpty())
    return CVyVariant();
  // Zero is a value here, not emptiness: an origin at -200 with a thickness of 200 shows 0.
  return real(low.GetDouble() + thickness.GetDouble());
}

CVyVariant CVySlabPE::GetNotImplemented(OdRxObject*, const Description*, const CVyVariant&)
{
  return CVyVariant(CVyString(L"NI"));
}

namespace
{
CVyAecEntityPE::RowList s_Names;

void buildNames(CVyAecEntityPE::RowList& list)
{
// Expands to two table fields, the dark path and then the light one, so an entry using it must not
// list either again. Adjacent literals join: DIM("run") gives two paths ending in run-20.svg.
#define DIM(file)                                           \
  ":/Dimensions/svg_icons/dark/Dimensions/" file "-20.svg", \
    ":/Dimensions/svg_icons/light/Dimensions/" file "-20.svg"
  struct Entry
  {
    const char* name;
    int kind;
    CVyPropertyGetMethod get;
    const char* dark;
    const char* light;
  };
  // One getter serves all rows without a computed value; giving such a row a value means replacing
  // ni in its entry.
  const CVyPropertyGetMethod ni = &CVySlabPE::GetNotImplemented;
  const Entry entries[] = {
    {"Area - Gross", 2, CVySlabPE::GetAreaGross, DIM("areaGross")},
    {"Area - Net", 2, CVySlabPE::GetAreaNet, DIM("areaNet")},
    {"Baseline Fascia Profile", 3, CVySlabPE::GetBaselineFasciaProfile, DIM("baselineFasciaProfile")},
    {"Baseline Length", 2, CVySlabPE::GetBaselineLength, "", ""},
    {"Baseline Overhang", 0, CVySlabPE::GetBaselineOverhang, DIM("baselineOverhang")},
    {"Baseline Soffit Profile", 3, CVySlabPE::GetBaselineSoffitProfile, DIM("baselineSoffitProfile")},
    {"Elevation - High", 2, CVySlabPE::GetElevationHigh, DIM("elevationHigh")},
    {"Elevation - Low", 2, CVySlabPE::GetElevationLow, DIM("elevationLow")},
    {"Non-Baseline Fascia   Profile", 3, CVySlabPE::GetNonBaselineFasciaProfile,
     DIM("nonBaselineFasciaProfile")},
    {"Non-Baseline Length", 2, CVySlabPE::GetNonBaselineLength, DIM("nonBaselineLength")},
    {"Non-Baseline Overhang", 0, CVySlabPE::GetNonBaselineOverhang, DIM("nonBaselineOverhang")},
    {"Non-Baseline Soffit  Profile", 3, CVySlabPE::GetNonBaselineSoffitProfile,
     DIM("nonBaselineSoffitProfile")},
    {"Perimeter", 2, CVySlabPE::GetPerimeter, DIM("perimeter")},
    {"Pitch", 2, ni, DIM("pitch")},
    {"Rise", 2, ni, ":/Style/svg_icons/dark/Style/rise-20.svg", ":/Style/svg_icons/light/Style/rise-20.svg"},
    {"Run", 2, ni, DIM("run")},
    {"Slope", 2, ni, DIM("slope")},
    {"Thickness", 2, CVySlabPE::GetThickness, ":/Geometry/svg_icons/dark/Geometry/thickness-20.svg",
     ":/Geometry/svg_icons/light/Geometry/thickness-20.svg"},
    {"Volume", 2, ni, DIM("volume")},
    {"Volume of Add Booleans", 2, ni, DIM("volumeofAddBoolean")},
    {"Volume of Fascia", 2, ni, DIM("volumeofFascia")},
    {"Volume of Soffit", 2, ni, DIM("volumeofSoffit")},
    {"Volume without Edges", 2, ni, DIM("volumewithoutEdges")},
    {"Volume without Edges or Booleans", 2, ni, DIM("volumewithoutEdgesorBooleans")},
  };
#undef DIM
  // What the rows have in common is filled in here, so an entry lists just its name, kind, getter
  // and icons.
  for (const Entry& e : entries)
    list.push_back(CVyAecEntityPE::MakeRow({"Dimensions", e.name, e.kind, L"", e.get, nullptr,
                                            &CVyPropertyPEImpl::IsReadOnlyTrue, e.dark, e.light}));
}
} // namespace

CVyString CVySlabPE::GetClassName(OdRxObject* object) { return ClassNameOr(object, "Slab"); }

void CVySlabPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                 OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  // A container passed in by the caller is not carried on: the base call starts from null, and
  // AddStaticRows works on what that call leaves.
  container = nullptr;
  CVyEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  AddStaticRows(container, objectClass, extensionClass, flag, desc(), AECDbSlab::desc(), s_Names,
                &buildNames);
}
