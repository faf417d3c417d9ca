/*
 * Gives two kinds of drawing entity extra behaviour through overrules: a raster image explodes
 * into the lines of its outline, and a spline can show its control frame. For a framed spline,
 * control passes from worldDraw, which draws the curve and answers false, to viewportDraw, which
 * adds the frame's lines and point circles at the scale of the viewport. The overrules are static
 * objects hooked onto the entity classes by the add functions and unhooked by
 * VyRemoveEntityOverrules, which has to pass the same addresses.
 */
#include "moduleservices/cvyentityoverrules.h"

#include <cmath>

#include "DbLine.h"
#include "DbRasterImage.h"
#include "DbSpline.h"
#include "StaticRxObject.h"

bool CVyRasterImageExplodeOverrule::isApplicable(const OdRxObject* object) const
{
  return object && object->isKindOf(OdDbRasterImage::desc());
}

OdResult CVyRasterImageExplodeOverrule::explode(const OdDbEntity* entity, OdRxObjectPtrArray& entities)
{
  const OdDbRasterImage* image = OdDbRasterImage::cast(entity).get();
  if (!image)
    return eNotApplicable;
  OdGePoint3dArray points;
  image->getVertices(points);
  if (points.size() < 2)
    return eNotApplicable;
  // One line per pair of neighbours, so five points give four lines. No closing line is added: the
  // outline closes just when getVertices repeats its first point at the end.
  for (unsigned i = 1; i < points.size(); ++i) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(points[i - 1]);
    line->setEndPoint(points[i]);
    entities.push_back(OdRxObjectPtr(line.get()));
  }
  return eOk;
}

namespace
{
const OdDbSpline* splineOf(const OdGiDrawable* drawable) { return dynamic_cast<const OdDbSpline*>(drawable); }

OdCmEntityColor rgb(const OdUInt8 (&c)[3]) { return OdCmEntityColor(c[0], c[1], c[2]); }
} // namespace

bool CVySplineDrawableOverrule::isApplicable(const OdRxObject* object) const
{
  return object && object->isKindOf(OdDbSpline::desc());
}

bool CVySplineDrawableOverrule::showFrame(const OdDbSpline* spline, bool dragging)
{
  // The frame shows when the spline's own flag asks for it, or during a drag for a spline of the
  // control-point type; another type without the flag stays bare.
  return spline && (spline->cvFrame() || (spline->type() == OdDbSpline::kControlPoints && dragging));
}

OdUInt32 CVySplineDrawableOverrule::setAttributes(const OdGiDrawable* drawable, OdGiDrawableTraits* traits)
{
  const OdUInt32 flags = OdGiDrawableOverrule::setAttributes(drawable, traits);
  // A framed spline is drawn anew each time: the frame follows the zoom. It keeps its own layer,
  // colour and visibility like any other spline.
  const OdDbSpline* spline = splineOf(drawable);
  if (spline && spline->cvFrame())
    return flags | OdGiDrawable::kDrawableRegenDraw;
  return flags;
}

bool CVySplineDrawableOverrule::worldDraw(const OdGiDrawable* drawable, OdGiWorldDraw* draw)
{
  const bool drawn = OdGiDrawableOverrule::worldDraw(drawable, draw);
  // Answering false asks for the viewport draw, which adds the frame.
  if (showFrame(splineOf(drawable), draw && draw->isDragging()))
    return false;
  return drawn;
}

void CVySplineDrawableOverrule::viewportDraw(const OdGiDrawable* drawable, OdGiViewportDraw* draw)
{
  const OdDbSpline* spline = splineOf(drawable);
  if (!spline || !draw)
    return;
  // Pixels per drawing unit. The value divides the point radius below, so a viewport with a
  // density near zero gets no frame.
  OdGePoint2d density;
  draw->viewport().getNumPixelsInUnitSquare(OdGePoint3d(10, 10, 0), density, true);
  if (std::fabs(density.x) <= 1e-10 || std::fabs(density.y) <= 1e-10)
    return;
  if (!showFrame(spline, draw->isDragging()))
    return;

  int degree = 0;
  bool rational = false, closed = false, periodic = false;
  OdGePoint3dArray points;
  OdGeDoubleArray knots, weights;
  double tolerance = 0.0;
  spline->getNurbsData(degree, rational, closed, periodic, points, knots, weights, tolerance);
  OdGePlane plane;
  OdDb::Planarity planarity;
  OdGeVector3d normal = OdGeVector3d::kZAxis;
  // The circles need a normal; a spline that yields no plane keeps the world Z axis.
  if (spline->getPlane(plane, planarity) == eOk)
    normal = plane.normal();

  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  traits.setTrueColor(rgb(kLineRgb));
  const OdUInt32 savedFlags = traits.drawFlags();
  traits.setDrawFlags(kFrameDrawFlags);
  traits.setTransparency(OdCmTransparency(kFrameAlpha));
  traits.setLineWeight(OdDb::kLnWt000);
  traits.setMaterial(OdDbObjectId());

  // Turns a size in pixels into drawing units: at 20 pixels per unit one pixel is 0.05 units, so
  // the circles keep their screen size when the zoom changes.
  const double radius = kPointRadiusPixels / std::fabs(density.x);
  OdGiGeometry& geometry = draw->geometry();
  // The frame stays open, also for a closed or periodic spline.
  for (unsigned i = 0; i < points.size(); ++i) {
    // Set again on each pass because the circle below leaves the point colour behind.
    traits.setTrueColor(rgb(kLineRgb));
    if (i + 1 < points.size()) {
      const OdGePoint3d edge[2] = {points[i], points[i + 1]};
      traits.setSelectionMarker(-1);
      geometry.polyline(2, edge);
    }
    traits.setTrueColor(rgb(kPointRgb));
    geometry.circle(points[i], radius, normal);
  }

  traits.setDrawFlags(savedFlags);
  traits.setTrueColor(spline->entityColor());
}

namespace
{
OdStaticRxObject<CVyRasterImageExplodeOverrule> s_rasterImageOverrule;
OdStaticRxObject<CVySplineDrawableOverrule> s_splineOverrule;
} // namespace

void VyAddRasterImageOverrule()
{
  OdRxOverrule::addOverrule(OdDbRasterImage::desc(), &s_rasterImageOverrule, false);
}

void VyAddSplineOverrule() { OdRxOverrule::addOverrule(OdDbSpline::desc(), &s_splineOverrule, false); }

void VyRemoveEntityOverrules()
{
  // A class whose descriptor is already gone has nothing to unhook from.
  if (OdDbRasterImage::desc())
    OdRxOverrule::removeOverrule(OdDbRasterImage::desc(), &s_rasterImageOverrule);
  if (OdDbSpline::desc())
    OdRxOverrule::removeOverrule(OdDbSpline::desc(), &s_splineOverrule);
}
