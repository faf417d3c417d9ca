// Viewports of paper layouts: their window, view, scales, frozen layers and DXF filing.
#include "DbViewport.h"

#include <algorithm>
#include <cmath>

#include "DbAbstractViewportData.h"
#include "DbAnnotationScale.h"
#include "DbBlockTableRecord.h"
#include "DbDxfHelpers.h"
#include "DbFiler.h"
#include "DbLayerTableRecord.h"
#include "DbViewBasis.h"
#include "DbViewportTableRecord.h"
#include "OdError.h"
#include "RxInit.h"

ODRX_DXF_DEFINE_MEMBERS(OdDbViewport, OdDbEntity, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "VIEWPORT", "")
ODRX_REGISTER_BUILTIN_CLASS(OdDbViewport, 3);

namespace
{
// The default view direction: it points from the target toward the viewer, so a new viewport looks
// straight down on the model.
const OdGeVector3d kZ(0, 0, 1);
// Bits of the DXF group 90 flags that have members of their own. The reader splits them out of the
// flags, and the writer puts them back from the members.
constexpr OdInt32 kLocked = 16384;
constexpr OdInt32 kClipOn = 65536;
constexpr OdInt32 kPerspective = 1;
// Upper bound on the frozen layers taken from one viewport in a DXF file; further 331 groups are
// dropped.
constexpr std::size_t kMaxFrozen = 100000;
// 2D wireframe, wireframe, hidden line, flat, Gouraud and the two with their edges.
constexpr OdInt16 kMaxRenderMode = 6;

// NaN fails the first comparison and infinity the second, so a value that passes can be used as a
// divisor.
bool positive(double v) { return v > 0.0 && std::isfinite(v); }

// Pairs a named scale with its factor in paper units per model unit: 1:2 is 0.5 and 2:1 is 2.0.
struct Standard
{
  OdDbViewport::StandardScaleType type;
  double value;
};
// kScaleToFit and kCustomScale have no row, as neither stands for a fixed factor. A lookup of them
// ends without a match.
const Standard kStandards[] = {
  {OdDbViewport::k1_1, 1.0},         {OdDbViewport::k1_2, 0.5},     {OdDbViewport::k1_4, 0.25},
  {OdDbViewport::k1_5, 0.2},         {OdDbViewport::k1_8, 0.125},   {OdDbViewport::k1_10, 0.1},
  {OdDbViewport::k1_16, 1.0 / 16.0}, {OdDbViewport::k1_20, 0.05},   {OdDbViewport::k1_30, 1.0 / 30.0},
  {OdDbViewport::k1_40, 0.025},      {OdDbViewport::k1_50, 0.02},   {OdDbViewport::k1_100, 0.01},
  {OdDbViewport::k2_1, 2.0},         {OdDbViewport::k4_1, 4.0},     {OdDbViewport::k8_1, 8.0},
  {OdDbViewport::k10_1, 10.0},       {OdDbViewport::k100_1, 100.0},
};
} // namespace

OdDbViewport::OdDbViewport() : m_viewDirection(kZ) {}

OdInt16 OdDbViewport::number() const
{
  assertReadEnabled();
  return m_number;
}
void OdDbViewport::setNumber(OdInt16 number)
{
  assertWriteEnabled();
  m_number = number;
}
OdGePoint3d OdDbViewport::centerPoint() const
{
  assertReadEnabled();
  return m_center;
}
void OdDbViewport::setCenterPoint(const OdGePoint3d& center)
{
  assertWriteEnabled();
  m_center = center;
}
double OdDbViewport::width() const
{
  assertReadEnabled();
  return m_width;
}
// The scale depends on the height alone, so a new width shows more or less of the model at the
// sides without resizing it.
void OdDbViewport::setWidth(double width)
{
  if (!positive(width))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_width = width;
}
double OdDbViewport::height() const
{
  assertReadEnabled();
  return m_height;
}
void OdDbViewport::setHeight(double height)
{
  if (!positive(height))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  // The model shown keeps its scale.
  const double scale = m_height / m_viewHeight;
  // The scale had to be taken from the old height before this line. A window 10 high with a view
  // height of 20 has scale 0.5; set to 5 high, it gets a view height of 10 and still has 0.5.
  m_height = height;
  m_viewHeight = height / scale;
}
bool OdDbViewport::isOn() const
{
  assertReadEnabled();
  return m_on;
}
void OdDbViewport::setOn()
{
  assertWriteEnabled();
  m_on = true;
}
void OdDbViewport::setOff()
{
  assertWriteEnabled();
  m_on = false;
}
bool OdDbViewport::isLocked() const
{
  assertReadEnabled();
  return m_locked;
}
void OdDbViewport::setLocked(bool locked)
{
  assertWriteEnabled();
  m_locked = locked;
}

// Paper units per model unit. The scale is not stored: it is the ratio of the window's height to
// the view height, so whatever changes one of the two must decide what happens to the other.
double OdDbViewport::customScale() const
{
  assertReadEnabled();
  return m_height / m_viewHeight;
}
// Keeps the window and changes how much of the model it shows: at height 10, a scale of 0.5 gives
// a view height of 20. It also replaces the stored standard scale, including an earlier scale to
// fit.
void OdDbViewport::setCustomScale(double scale)
{
  if (!positive(scale))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_viewHeight = m_height / scale;
  m_standard = kCustomScale;
  // A factor that equals a standard one gets its name, so 0.5 is stored as k1_2 and 0.3 stays
  // custom. The tolerance is relative to each row's value, so it is equally strict for 0.01 and
  // 100.
  for (const Standard& s : kStandards)
    if (std::fabs(s.value - scale) <= 1e-9 * s.value)
      m_standard = s.type;
}
OdDbViewport::StandardScaleType OdDbViewport::standardScale() const
{
  assertReadEnabled();
  return m_standard;
}
// Returns 0.0 for a type without a row in the table. No row has that value, so setStandardScale
// can take it as a refusal.
double OdDbViewport::standardScaleValue(StandardScaleType scale)
{
  for (const Standard& s : kStandards)
    if (s.type == scale)
      return s.value;
  return 0.0;
}
// Handles three cases: custom changes the stored type only, a fixed scale goes through
// setCustomScale, and scale to fit works out a new view center and height from the model. The fit
// is made once, at this call.
void OdDbViewport::setStandardScale(StandardScaleType scale)
{
  // The view height stays, so the viewport goes on showing the model at the scale it had.
  if (scale == kCustomScale) {
    assertWriteEnabled();
    m_standard = kCustomScale;
    return;
  }
  if (scale != kScaleToFit) {
    const double value = standardScaleValue(scale);
    // A type that is neither fit, custom nor in the table is refused before anything changes.
    if (value <= 0.0)
      throw OdError(eInvalidInput);
    setCustomScale(value);
    return;
  }
  assertWriteEnabled();
  // Fit: the model's extents as the view sees them fill the window.
  OdGeExtents3d ext;
  // A viewport outside a database has no model to measure. It keeps its view but is still marked
  // as scaled to fit below.
  if (OdDbDatabase* db = database()) {
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    // The inverse takes world points to eye coordinates, where x and y lie in the view plane and
    // the origin is the target. The size to fit can then be read from x and y alone.
    const OdGeMatrix3d toEye = oddbview::eyeToWorld(m_viewTarget, m_viewDirection, m_twist).inverse();
    for (OdDbObjectIteratorPtr it = ms ? ms->newIterator() : OdDbObjectIteratorPtr(); it && !it->done();
         it->step()) {
      // A fresh box for each entity, so that none carries over the extents of the one before.
      // Entities that report no valid extents don't count toward the fit.
      OdGeExtents3d e;
      if (OdDbEntityPtr ent = it->entity())
        if (ent->getGeomExtents(e) == eOk && e.isValidExtents())
          ext.addExt(e.transformBy(toEye));
    }
  }
  // With nothing to measure, the center and view height stay as they were.
  if (ext.isValidExtents()) {
    const OdGeVector3d d = ext.diagonal();
    // The lower bound keeps the view height above zero for a model that is a single point or a
    // line seen end on; customScale divides by it.
    const double w = std::max(d.x, 1e-9), h = std::max(d.y, 1e-9);
    // The view center is held in the same eye coordinates as the box, so its middle can be used
    // directly.
    m_viewCenter.set((ext.minPoint().x + ext.maxPoint().x) / 2.0,
                     (ext.minPoint().y + ext.maxPoint().y) / 2.0);
    // The larger of two needs: the model's own height, and the height at which its width just fits
    // the window. For a window 20 by 10 and a model 100 by 30 these are 30 and 50; 50 gives scale
    // 0.2, and the 100 units fill the 20.
    m_viewHeight = std::max(h, w * m_height / m_width);
  }
  m_standard = kScaleToFit;
}

OdDbObjectId OdDbViewport::annotationScaleId() const
{
  assertReadEnabled();
  return m_annoScale;
}
// Sets the zoom as well as the annotation scale. The factor goes through setCustomScale, so one
// that matches a table row also changes standardScale.
void OdDbViewport::setAnnotationScale(const OdDbAnnotationScale* pScale)
{
  if (!pScale || !positive(pScale->getScale()))
    throw OdError(eInvalidInput);
  setCustomScale(pScale->getScale());
  m_annoScale = pScale->scaleId();
}

OdInt16 OdDbViewport::shadePlot() const
{
  assertReadEnabled();
  return m_shadePlot;
}
void OdDbViewport::setShadePlot(OdInt16 type)
{
  if (type < kAsDisplayed || type > kRendered)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_shadePlot = type;
}
OdInt16 OdDbViewport::renderMode() const
{
  assertReadEnabled();
  return m_renderMode;
}
void OdDbViewport::setRenderMode(OdInt16 mode)
{
  if (mode < 0 || mode > kMaxRenderMode)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_renderMode = mode;
}
OdDbObjectId OdDbViewport::nonRectClipEntityId() const
{
  assertReadEnabled();
  return m_clip;
}
// A null id removes the clip. Any other must open as an entity and must not be this viewport
// itself.
void OdDbViewport::setNonRectClipEntityId(const OdDbObjectId& clipId)
{
  if (!clipId.isNull() && (clipId == objectId() || OdDbEntity::cast(clipId.openObject()).isNull()))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_clip = clipId;
}
// True only if the switch is on and there is an entity to clip by. The switch is kept on its own,
// so if it was turned on first, clipping takes effect as soon as an entity is set.
bool OdDbViewport::isNonRectClipOn() const
{
  assertReadEnabled();
  return m_clipOn && !m_clip.isNull();
}
void OdDbViewport::setNonRectClipOn(bool on)
{
  assertWriteEnabled();
  m_clipOn = on;
}
OdUInt16 OdDbViewport::circleSides() const
{
  assertReadEnabled();
  return m_circleSides;
}
void OdDbViewport::setCircleSides(OdUInt16 sides)
{
  if (sides < 1 || sides > 20000)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_circleSides = sides;
}

// Checks every id before it adds the first, so one that is not a layer leaves the list unchanged.
// Layers already frozen are not added twice.
void OdDbViewport::freezeLayersInViewport(const OdDbObjectIdArray& layerIds)
{
  for (const OdDbObjectId& id : layerIds)
    if (OdDbLayerTableRecord::cast(id.openObject()).isNull())
      throw OdError(eInvalidInput);
  assertWriteEnabled();
  for (const OdDbObjectId& id : layerIds)
    if (!m_frozen.contains(id))
      m_frozen.append(id);
}
// Builds the list anew from the layers not named. Ids that were not frozen have no effect, and the
// order of the rest is kept.
void OdDbViewport::thawLayersInViewport(const OdDbObjectIdArray& layerIds)
{
  assertWriteEnabled();
  OdDbObjectIdArray kept;
  for (const OdDbObjectId& id : m_frozen)
    if (!layerIds.contains(id))
      kept.append(id);
  m_frozen = kept;
}
void OdDbViewport::thawAllLayersInViewport()
{
  assertWriteEnabled();
  m_frozen.clear();
}
bool OdDbViewport::isLayerFrozenInViewport(const OdDbObjectId& layerId) const
{
  assertReadEnabled();
  return m_frozen.contains(layerId);
}
// Replaces the caller's array. Erased layers are left out of it but stay in m_frozen, so a layer
// that is brought back is still frozen here.
void OdDbViewport::getFrozenLayerList(OdDbObjectIdArray& layerIds) const
{
  assertReadEnabled();
  layerIds.clear();
  for (const OdDbObjectId& id : m_frozen)
    if (!id.isErased())
      layerIds.append(id);
}

// Makes the getters only; the setters are written out below, where several of them check their
// input or touch other members.
#define ODDB_VP_VALUE(TYPE, GET, SET, MEMBER) \
  TYPE OdDbViewport::GET() const              \
  {                                           \
    assertReadEnabled();                      \
    return MEMBER;                            \
  }
ODDB_VP_VALUE(OdGePoint2d, viewCenter, setViewCenter, m_viewCenter)
ODDB_VP_VALUE(double, viewHeight, setViewHeight, m_viewHeight)
ODDB_VP_VALUE(OdGePoint3d, viewTarget, setViewTarget, m_viewTarget)
ODDB_VP_VALUE(OdGeVector3d, viewDirection, setViewDirection, m_viewDirection)
ODDB_VP_VALUE(double, twistAngle, setTwistAngle, m_twist)
ODDB_VP_VALUE(double, lensLength, setLensLength, m_lens)
ODDB_VP_VALUE(bool, isPerspectiveOn, setPerspectiveOn, m_perspective)
#undef ODDB_VP_VALUE

void OdDbViewport::setViewCenter(const OdGePoint2d& center)
{
  assertWriteEnabled();
  m_viewCenter = center;
}
// Changes the scale, since the window's height stays. The type becomes custom without a look at
// the table, even when the new ratio equals a standard one.
void OdDbViewport::setViewHeight(double height)
{
  if (!positive(height))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_viewHeight = height;
  m_standard = kCustomScale;
}
void OdDbViewport::setViewTarget(const OdGePoint3d& target)
{
  assertWriteEnabled();
  m_viewTarget = target;
}
void OdDbViewport::setViewDirection(const OdGeVector3d& direction)
{
  // Written as a negation so that a NaN length is refused too. The vector is stored with the
  // length it came with; the view basis normalizes it when it builds the axes.
  if (!(direction.length() > 1e-12))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_viewDirection = direction;
}
// The angle is in radians. DXF files hold degrees, and the conversion is made there.
void OdDbViewport::setTwistAngle(double angle)
{
  if (!std::isfinite(angle))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_twist = angle;
}
void OdDbViewport::setLensLength(double length)
{
  if (!positive(length))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_lens = length;
}
void OdDbViewport::setPerspectiveOn(bool on)
{
  assertWriteEnabled();
  m_perspective = on;
}

// The box of the window on the sheet, flat at the center's z. It is the full rectangle even when a
// clip entity is in use.
OdResult OdDbViewport::subGetGeomExtents(OdGeExtents3d& extents) const
{
  assertReadEnabled();
  const OdGeVector3d half(m_width / 2.0, m_height / 2.0, 0.0);
  extents.set(m_center - half, m_center + half);
  return eOk;
}

// Accepts a matrix by what it does to the unit x and y vectors. Vectors ignore translation, so a
// plain move always passes with a factor of 1.
OdResult OdDbViewport::subTransformBy(const OdGeMatrix3d& xfm)
{
  // A window on the sheet moves and scales; it does not turn or shear.
  const OdGeVector3d x = OdGeVector3d(1, 0, 0).transformBy(xfm);
  const OdGeVector3d y = OdGeVector3d(0, 1, 0).transformBy(xfm);
  // Refused before the write assertion, so the viewport is left as it was. The two lengths must
  // agree because a single factor is applied to both width and height.
  if (std::fabs(x.y) > 1e-9 || std::fabs(y.x) > 1e-9 ||
      std::fabs(x.length() - y.length()) > 1e-9 * x.length())
    return eNotApplicable;
  assertWriteEnabled();
  // With a factor of 2, a window 10 high with a view height of 20 becomes 20 high with 40, and the
  // scale stays 0.5.
  const double s = x.length();
  m_center.transformBy(xfm);
  m_width *= s;
  m_height *= s;
  m_viewHeight *= s; // the model shown stays
  return eOk;
}

// The stream has no tags: each value is known only by its place. The order and the types must
// match dwgOutFields line for line, and a change in one needs the same change in the other.
OdResult OdDbViewport::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbEntity::dwgInFields(pFiler);
  m_number = pFiler->rdInt16();
  m_center = pFiler->rdPoint3d();
  m_width = pFiler->rdDouble();
  m_height = pFiler->rdDouble();
  m_on = pFiler->rdBool();
  m_locked = pFiler->rdBool();
  m_standard = static_cast<StandardScaleType>(pFiler->rdInt16());
  m_annoScale = pFiler->rdSoftPointerId();
  m_shadePlot = pFiler->rdInt16();
  m_clip = pFiler->rdSoftPointerId();
  m_clipOn = pFiler->rdBool();
  m_circleSides = pFiler->rdInt16();
  // The list is appended to below, so without this a second read into the same object would pile
  // up the layers.
  m_frozen.clear();
  const OdInt32 n = pFiler->rdInt32();
  for (OdInt32 i = 0; i < n; ++i)
    m_frozen.append(pFiler->rdSoftPointerId());
  m_viewCenter = pFiler->rdPoint2d();
  m_viewHeight = pFiler->rdDouble();
  m_viewTarget = pFiler->rdPoint3d();
  m_viewDirection = pFiler->rdVector3d();
  m_twist = pFiler->rdDouble();
  m_lens = pFiler->rdDouble();
  m_perspective = pFiler->rdBool();
  m_flags = pFiler->rdInt32();
  m_status = pFiler->rdInt16();
  m_renderMode = pFiler->rdInt16();
  return eOk;
}

void OdDbViewport::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbEntity::dwgOutFields(pFiler);
  pFiler->wrInt16(m_number);
  pFiler->wrPoint3d(m_center);
  pFiler->wrDouble(m_width);
  pFiler->wrDouble(m_height);
  pFiler->wrBool(m_on);
  pFiler->wrBool(m_locked);
  pFiler->wrInt16(static_cast<OdInt16>(m_standard));
  pFiler->wrSoftPointerId(m_annoScale);
  pFiler->wrInt16(m_shadePlot);
  pFiler->wrSoftPointerId(m_clip);
  pFiler->wrBool(m_clipOn);
  pFiler->wrInt16(static_cast<OdInt16>(m_circleSides));
  // The count covers the whole list, and the loop below writes erased layers too, so the reader
  // finds exactly as many ids as it was told. The DXF writer needs no count and leaves the erased
  // ones out.
  pFiler->wrInt32(static_cast<OdInt32>(m_frozen.size()));
  for (const OdDbObjectId& id : m_frozen)
    pFiler->wrSoftPointerId(id);
  pFiler->wrPoint2d(m_viewCenter);
  pFiler->wrDouble(m_viewHeight);
  pFiler->wrPoint3d(m_viewTarget);
  pFiler->wrVector3d(m_viewDirection);
  pFiler->wrDouble(m_twist);
  pFiler->wrDouble(m_lens);
  pFiler->wrBool(m_perspective);
  pFiler->wrInt32(m_flags);
  pFiler->wrInt16(m_status);
  pFiler->wrInt16(m_renderMode);
}

// Groups may come in any order, so whatever depends on more than one of them is settled after the
// loop. Numbers out of range are passed over and the member keeps its value, so a bad height or
// view height cannot spoil the scale.
OdResult OdDbViewport::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = OdDbEntity::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  pFiler->atSubclassData(L"AcDbViewport");
  m_frozen.clear();
  auto kept = std::make_shared<oddbdxf::KeptGroups>();
  // A file without group 68 gives a viewport that is on, and one without group 90 gives cleared
  // flags.
  OdInt16 status = 1;
  OdInt32 flags = 0;
  bool standardSeen = false;
  m_renderMode = 0;
  oddbdxf::readToEnd(pFiler, [&](int code) {
    switch (code) {
    case 10:
      pFiler->rdPoint3d(m_center);
      break;
    case 40:
    case 41: {
      const double v = pFiler->rdDouble();
      if (positive(v))
        (code == 40 ? m_width : m_height) = v;
      break;
    }
    case 68:
      status = pFiler->rdInt16();
      break;
    case 69:
      m_number = pFiler->rdInt16();
      break;
    case 12:
      pFiler->rdPoint2d(m_viewCenter);
      break;
    case 16: {
      OdGeVector3d d;
      pFiler->rdVector3d(d);
      if (d.length() > 1e-12)
        m_viewDirection = d;
      break;
    }
    case 17:
      pFiler->rdPoint3d(m_viewTarget);
      break;
    case 42: {
      const double v = pFiler->rdDouble();
      if (positive(v))
        m_lens = v;
      break;
    }
    case 45: {
      const double v = pFiler->rdDouble();
      if (positive(v))
        m_viewHeight = v;
      break;
    }
    case 51:
      // The file has degrees and the member radians: 90 becomes half of pi. A value that is not
      // finite counts as 0.
      m_twist = oddbdxf::finite(pFiler->rdAngle(), 0.0) * M_PI / 180.0;
      break;
    case 72: {
      const int sides = pFiler->rdInt16();
      if (sides >= 1 && sides <= 20000)
        m_circleSides = static_cast<OdUInt16>(sides);
      break;
    }
    case 90:
      flags = pFiler->rdInt32();
      break;
    case 170: {
      const int shade = pFiler->rdInt16();
      m_shadePlot = static_cast<OdInt16>(shade >= kAsDisplayed && shade <= kRendered ? shade : kAsDisplayed);
      break;
    }
    case 281: {
      // A mode this program cannot draw the view in is said and left out: 2D wireframe.
      const int mode = pFiler->rdInt8();
      if (mode >= 0 && mode <= kMaxRenderMode)
        m_renderMode = static_cast<OdInt16>(mode);
      else if (oddxf::InFiler* in = dynamic_cast<oddxf::InFiler*>(pFiler))
        in->note(OdString(L"the viewport's render mode ") + OdString(std::to_string(mode)) +
                 L" is none of 0 to 6; it is drawn in 2D wireframe");
      break;
    }
    case 331: {
      const OdDbObjectId id = pFiler->rdObjectId();
      // Null ids, repeats and anything past the limit are ignored, which keeps the rule of
      // freezeLayersInViewport that a layer is listed once.
      if (!id.isNull() && m_frozen.size() < kMaxFrozen && !m_frozen.contains(id))
        m_frozen.append(id);
      break;
    }
    case 340:
      m_clip = pFiler->rdObjectId();
      break;
    case 75: {
      // The standard scale this SDK keeps beside the groups others know.
      const int s = pFiler->rdInt16();
      if (s >= kScaleToFit && s <= k100_1) {
        m_standard = static_cast<StandardScaleType>(s);
        standardSeen = true;
      }
      break;
    }
    default:
      // Groups without a case above are kept, so that dxfOutFields can write them back.
      kept->keep(pFiler, code);
      break;
    }
  });
  // Null stands for no kept groups, which is what the writer tests for before it falls back on its
  // own values.
  m_kept = kept->empty() ? nullptr : kept;
  // Any status but zero means on. Only a positive one is remembered; for -1 the viewport is on
  // with m_status 0, and the writer picks a number for it.
  m_on = status != 0;
  m_status = status > 0 ? status : 0;
  m_flags = flags;
  m_locked = (flags & kLocked) != 0;
  m_clipOn = (flags & kClipOn) != 0;
  m_perspective = (flags & kPerspective) != 0;
  // Without group 75 the type is worked out from the two heights, now that both have been read: 5
  // over 10 is 0.5, which gives k1_2. A ratio outside the table stays custom.
  if (!standardSeen) {
    m_standard = kCustomScale;
    const double scale = m_height / m_viewHeight;
    for (const Standard& s : kStandards)
      if (std::fabs(s.value - scale) <= 1e-9 * s.value)
        m_standard = s.type;
  }
  return eOk;
}

void OdDbViewport::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbEntity::dxfOutFields(pFiler);
  pFiler->wrSubclassMarker(L"AcDbViewport");
  // Groups written with a value of their own unless a file gave one.
  auto written = [&](int code, auto writeDefault) {
    if (m_kept)
      m_kept->writeOr(pFiler, code, writeDefault);
    else
      writeDefault();
  };
  pFiler->wrPoint3d(10, m_center);
  pFiler->wrDouble(40, m_width);
  pFiler->wrDouble(41, m_height);
  // Zero means off to the reader, so a viewport that is on must write at least 1. The status from
  // the file comes first, then the viewport's number: with no status, number 3 writes 3 and number
  // 0 writes 1.
  pFiler->wrInt16(
    68, static_cast<OdInt16>(m_on ? (m_status > 0 ? m_status : std::max<OdInt16>(m_number, 1)) : 0));
  pFiler->wrInt16(69, m_number);
  pFiler->wrPoint2d(12, m_viewCenter);
  written(13, [&] { pFiler->wrPoint2d(13, OdGePoint2d()); });
  written(14, [&] { pFiler->wrPoint2d(14, OdGePoint2d(0.5, 0.5)); });
  written(15, [&] { pFiler->wrPoint2d(15, OdGePoint2d(0.5, 0.5)); });
  pFiler->wrVector3d(16, m_viewDirection);
  pFiler->wrPoint3d(17, m_viewTarget);
  pFiler->wrDouble(42, m_lens);
  written(43, [&] { pFiler->wrDouble(43, 0.0); });
  written(44, [&] { pFiler->wrDouble(44, 0.0); });
  pFiler->wrDouble(45, m_viewHeight);
  written(50, [&] { pFiler->wrDouble(50, 0.0); });
  pFiler->wrDouble(51, m_twist * 180.0 / M_PI);
  pFiler->wrInt16(72, static_cast<OdInt16>(m_circleSides));
  for (const OdDbObjectId& id : m_frozen)
    if (!id.isErased())
      pFiler->wrObjectId(331, id);
  // The three bits are cleared and set again from the members, and the rest pass through as read.
  // Stored flags of 16386 with the lock since turned off are written as 2. The clip bit needs a
  // clip entity as well as the switch.
  const OdInt32 flags = (m_flags & ~(kLocked | kClipOn | kPerspective)) | (m_locked ? kLocked : 0) |
                        (m_clipOn && !m_clip.isNull() ? kClipOn : 0) | (m_perspective ? kPerspective : 0);
  pFiler->wrInt32(90, flags);
  if (!m_clip.isNull())
    pFiler->wrObjectId(340, m_clip);
  written(1, [&] { pFiler->wrString(1, OdString()); });
  pFiler->wrInt8(281, static_cast<OdInt8>(m_renderMode));
  written(71, [&] { pFiler->wrInt16(71, 1); });
  written(74, [&] { pFiler->wrInt16(74, 0); });
  pFiler->wrInt16(75, static_cast<OdInt16>(m_standard));
  if (m_shadePlot != kAsDisplayed)
    pFiler->wrInt16(170, m_shadePlot);
  // The codes listed are those already dealt with above: 281 directly, the others through written.
  // A group newly passed to written belongs in this list as well.
  if (m_kept)
    m_kept->write(pFiler, 0, {13, 14, 15, 43, 44, 50, 1, 281, 71, 74});
}

namespace
{
// Gives two separate viewport classes one interface for their circle sides. An object of another
// class, or null, is ignored by the setter and yields 0 from the getter.
template <class T>
class ViewportDataOf : public OdDbAbstractViewportData
{
public:
  void setCircleSides(OdDbObject* viewport, OdUInt16 sides) const override
  {
    if (T* v = dynamic_cast<T*>(viewport))
      v->setCircleSides(sides);
  }
  OdUInt16 circleSides(const OdDbObject* viewport) const override
  {
    const T* v = dynamic_cast<const T*>(viewport);
    return v ? v->circleSides() : 0;
  }
};
} // namespace

OdDbAbstractViewportData::~OdDbAbstractViewportData() = default;

// Picks the adapter by the object's actual class, or returns null if it is neither kind or is null
// itself. The adapters hold no data and are static, so they are shared by all callers, who must
// not delete them.
const OdDbAbstractViewportData* OdDbAbstractViewportData::of(const OdDbObject* viewport)
{
  static const ViewportDataOf<OdDbViewport> forViewports;
  static const ViewportDataOf<OdDbViewportTableRecord> forRecords;
  if (dynamic_cast<const OdDbViewport*>(viewport))
    return &forViewports;
  if (dynamic_cast<const OdDbViewportTableRecord*>(viewport))
    return &forRecords;
  return nullptr;
}
