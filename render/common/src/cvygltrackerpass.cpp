// The overlay of the OpenGL drawing window: the highlighted entities and the trackers drawn
// over the composed picture by a renderer of a tracker draw context, every drawable through the
// renderer's geometry conveyor (polylines, stroke text, the shared unit circles, the points
// aggregator), as the scene's renderers draw.
#include <QOpenGLFunctions>

#include <cstdio>
#include <memory>
#include <typeinfo>

#include <boost/core/demangle.hpp>

#include "DbEntity.h"
#include "DbLayerTableRecord.h"
#include "Gi/GiDrawable.h"
#include "Gi/GiWorldDraw.h"
#include "OdError.h"
#include "cvydocument.h"
#include "cvygl.h"
#include "cvygldisplaydevice.h"
#include "cvygldisplayrenderer.h"
#include "cvyglimplcommon.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglrenderer.h"
#include "cvygsgroupeddata.h"
#include "cvygstraitscalculator.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvytracker.h"
#include "cvyviewdrawinfo.h"
#include "cvyviewimpl.h"
#include "vyglcall.h"

namespace
{
bool traceOverlay()
{
  static const bool on = !qEnvironmentVariableIsEmpty("NORU_RENDER_TRACE");
  return on;
}

// What a drawable that is not an entity says of its traits in setAttributes.
class AttributeCollector : public OdGiDrawableTraits
{
public:
  AttributeCollector() { traits.color.setColorIndex(7); }

  void setColor(OdUInt16 color) override { traits.color.setColorIndex(static_cast<OdInt16>(color)); }
  void setTrueColor(const OdCmEntityColor& color) override { traits.color = color; }
  void setLayer(const OdDbObjectId& id) override { layerId = id; }
  void setLineType(const OdDbObjectId& id) override { traits.linetypeId = id; }
  void setLineTypeScale(double scale) override { traits.linetypeScale = scale; }
  void setLineWeight(OdDb::LineWeight weight) override { traits.lineWeight = weight; }
  void setFillType(OdGiFillType fill) override
  {
    traits.fillType =
      fill == kOdGiFillAlways ? CVyGsTraitsCalculator::kFillAlways : CVyGsTraitsCalculator::kFillNever;
  }
  void setSelectionMarker(OdGsMarker) override {}
  OdUInt16 color() const override { return static_cast<OdUInt16>(traits.color.colorIndex()); }
  OdCmEntityColor trueColor() const override { return traits.color; }
  OdDbObjectId layer() const override { return layerId; }
  OdDbObjectId lineType() const override { return traits.linetypeId; }
  double lineTypeScale() const override { return traits.linetypeScale; }
  OdDb::LineWeight lineWeight() const override { return traits.lineWeight; }
  OdGiFillType fillType() const override
  {
    return traits.fillType == CVyGsTraitsCalculator::kFillAlways ? kOdGiFillAlways : kOdGiFillNever;
  }
  OdGsMarker selectionMarker() const override { return -1; }

  CVyGsTraitsCalculator::Traits traits;
  OdDbObjectId layerId;
};

// The tracker context of an OpenGL pass: each drawable a tracker shows goes to the renderer.
class GLTrackerContext : public CVyTrackerContext
{
public:
  GLTrackerContext(CVyDocument* document, CVyView* view, CVyGLRenderer& renderer, const ODCOLORREF* palette)
    : CVyTrackerContext(document, view, nullptr), m_renderer(renderer), m_palette(palette)
  {}
  void DrawDrawable(OdGiDrawable* drawable, const OdGeMatrix3d& xform, int decoration, bool flag) override
  {
    CVyTrackerContext::DrawDrawable(drawable, xform, decoration, flag);
    if (!drawable)
      return;
    CVyGLDisplayDevice::DrawOverlayDrawable(m_renderer, drawable, xform, decoration == kHighlighted,
                                            m_palette);
    ++drawn;
  }
  int drawn = 0;

private:
  CVyGLRenderer& m_renderer;
  const ODCOLORREF* m_palette;
};
} // namespace

void CVyGLDisplayDevice::DrawOverlayDrawable(CVyGLRenderer& renderer, const OdGiDrawable* drawable,
                                             const OdGeMatrix3d& xform, bool highlighted,
                                             const ODCOLORREF* palette)
{
  if (!drawable)
    return;
  CVyGsTraitsCalculator& traits = renderer.GetVyGsTraitsCalculator();
  if (palette)
    traits.SetPalette(palette);
  if (const OdDbEntity* entity = OdDbEntity::cast(drawable).get()) {
    traits.SetFromEntity(entity);
  } else {
    AttributeCollector collected;
    const OdUInt32 flags = drawable->setAttributes(&collected);
    if (flags & OdGiDrawable::kDrawableIsInvisible)
      return;
    CVyGsTraitsCalculator::LayerTraits layer;
    layer.color.setColorIndex(7);
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::cast(collected.layerId.openObject());
    if (!record.isNull()) {
      layer.color = record->color().entityColor();
      layer.lineWeight = record->lineWeight();
      layer.linetypeId = record->linetypeObjectId();
    }
    traits.SetTraits(collected.traits);
    traits.SetLayerTraits(layer);
  }
  // Lineweights widen the overlay only while the pass shows them, as the scene's lines.
  if (!(renderer.GetViewDrawInfo().m_drawMode & CVyViewDrawInfo::kDrawLineweights))
    renderer.GetVyViewGate().SetLineweightToDeviceScale(0.0);
  renderer.GetVyViewGate().SetHighlightState(highlighted ? CVyGsNode::kHighlighted : 0);
  renderer.OnTraitsModified();
  const bool placed = !xform.isEqualTo(OdGeMatrix3d::kIdentity);
  if (placed)
    renderer.PushModelTransform(xform);
  renderer.DrawObjectExt(const_cast<OdGiDrawable*>(drawable));
  if (placed)
    renderer.PopModelTransform();
}

bool CVyGLDisplayDevice::DrawOverlayGL(CVyInputPointManagerImpl* manager)
{
  CVyGLDisplayContext* context = glContext();
  CVyGLPlatformContextCommon* platform = context ? context->GetGLPlatformContext() : nullptr;
  CVyViewImpl* view = GetMaximizedView() ? GetMaximizedView() : GetActiveView();
  const int width = context ? context->GetGLWidth() : 0;
  const int height = context ? context->GetGLHeight() : 0;
  if (!platform || !view || width <= 0 || height <= 0)
    return false;
  std::unique_ptr<CVyGsMetafileContext> drawContext(CreateDrawContext(kTrackerContext, context));
  auto* display = dynamic_cast<CVyGLDisplayRenderer*>(drawContext.get());
  auto* renderer = display ? dynamic_cast<CVyGLRenderer*>(display->GetInnerRenderer()) : nullptr;
  if (!renderer)
    return false;
  if (m_highlighted.empty() && !manager)
    return true;

  CVyViewDrawInfo info;
  info.InitializeOutputSize(width, height);
  info.InitializePalette(GetBackgroundColor());
  info.InitializeDatabase(GetDatabase());
  info.InitializeFromVyView(view);
  info.InitializeOutputSize(width, height);
  info.AllowHardwareTransformations(true);
  info.m_extents = m_geometryExtents;
  // The overlay lies over the picture whatever its depth.
  VY_GL(platform->GetGLAPI().glClear(GL_DEPTH_BUFFER_BIT));
  display->AdjustBeforeUpdate(this, info, view);
  display->BeginUpdate(info);
  const int circlesBefore = renderer->GetCachedCircleDraws();
  const int polylinesBefore = renderer->GetPolylineDraws();
  const int textsBefore = renderer->GetTextDraws();
  const int pointsBefore = renderer->GetPointDraws();
  int entities = 0;
  int trackerDrawables = 0;
  try {
    for (const OdDbObjectId& id : m_highlighted) {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
      if (entity.isNull())
        continue;
      DrawOverlayDrawable(*renderer, entity.get(), OdGeMatrix3d::kIdentity, true, GetPalette());
      ++entities;
    }
    if (manager) {
      GLTrackerContext trackers(GetVyDocument(), view, *renderer, GetPalette());
      manager->DrawTrackers(&trackers);
      trackerDrawables = trackers.drawn;
    }
  } catch (const OdError&) {
    // A drawable that fails leaves the rest of the picture; the pass is ended below.
    if (traceOverlay())
      std::fprintf(stderr, "noru: GL tracker pass %d: a drawable could not be drawn\n", m_overlayPasses + 1);
  }
  renderer->GetVyViewGate().SetHighlightState(0);
  display->EndUpdate();
  ++m_overlayPasses;
  if (traceOverlay())
    std::fprintf(
      stderr,
      "noru: GL tracker pass %d: %d highlighted, %d tracker drawables, %d cached circles, "
      "%d polylines, %d texts, %d points, drawn by %s\n",
      m_overlayPasses, entities, trackerDrawables, renderer->GetCachedCircleDraws() - circlesBefore,
      renderer->GetPolylineDraws() - polylinesBefore, renderer->GetTextDraws() - textsBefore,
      renderer->GetPointDraws() - pointsBefore, boost::core::demangle(typeid(*renderer).name()).c_str());
  return true;
}
