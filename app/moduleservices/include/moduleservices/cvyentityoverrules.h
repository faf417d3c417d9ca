#pragma once

#include "DbEntityOverrule.h"
#include "Gi/GiDrawableOverrule.h"

class OdDbSpline;

// Exploding a raster image gives its outline as lines, one per edge; the picture itself goes.
class CVyRasterImageExplodeOverrule : public OdDbTransformOverrule
{
public:
  bool isApplicable(const OdRxObject* object) const override;
  OdResult explode(const OdDbEntity* image, OdRxObjectPtrArray& entities) override;
};

// Shows a spline's control frame (the polygon through its control points, a small circle at each
// point) when the spline asks for it, or while a spline defined by control points is dragged.
class CVySplineDrawableOverrule : public OdGiDrawableOverrule
{
public:
  // Frame colours: grey lines, blue control points, by alpha 153 of 255.
  static constexpr OdUInt8 kLineRgb[3] = {100, 100, 100};
  static constexpr OdUInt8 kPointRgb[3] = {20, 75, 130};
  static constexpr OdUInt8 kFrameAlpha = 153;
  static constexpr OdUInt32 kFrameDrawFlags = 0x8000000;
  static constexpr double kPointRadiusPixels = 5.0;

  bool isApplicable(const OdRxObject* object) const override;
  static bool showFrame(const OdDbSpline* spline, bool dragging);
  OdUInt32 setAttributes(const OdGiDrawable* drawable, OdGiDrawableTraits* traits) override;
  bool worldDraw(const OdGiDrawable* drawable, OdGiWorldDraw* draw) override;
  void viewportDraw(const OdGiDrawable* drawable, OdGiViewportDraw* draw) override;
};

// The program's two overrules, of static lifetime, registered while the SDK runs: the raster
// image's among the first registrations of the SDK start, the spline's just before the 3D
// modeler is loaded; both removed as the SDK shuts down. Each is harmless when repeated.
void VyAddRasterImageOverrule();
void VyAddSplineOverrule();
void VyRemoveEntityOverrules();
