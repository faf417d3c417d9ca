// The overlay of the OpenGL drawing window: the highlighted entities and the trackers drawn
// over the composed picture by a renderer of a tracker draw context, every drawable through the
// renderer's geometry conveyor (polylines, stroke text, the shared unit circles, the points
// aggregator), as the scene's renderers draw.
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <typeinfo>

#include <boost/core/demangle.hpp>

#include "DbEntity.h"
#include "DbLayerTableRecord.h"
#include "Gi/GiDrawable.h"
#include "Gi/GiWorldDraw.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvyhostappservices.h"
#include "cvypreferences.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemservices.h"
#include "cvygl.h"
#include "cvygldisplaydevice.h"
#include "cvygldisplayrenderer.h"
#include "cvyglframebuffer.h"
#include "cvyglimplcommon.h"
#include "cvyglshadermanager.h"
#include "vyglcommonstuff.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglrenderer.h"
#include "cvygsgroupeddata.h"
#include "cvygstraitscalculator.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvytracker.h"
#include "cvyviewdrawinfo.h"
#include "cvyviewimpl.h"
#include "vyglcall.h"
#include "cvyrendertrace.h"

namespace
{
CVyHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

int devOptions()
{
  CVyHostAppServices* host = hostServices();
  return host ? host->getDEVOPTIONS() : 0;
}

// DEVOPTIONS: the glow without the sharp trackers laid into it, blitted fainter.
constexpr int kGlowWithoutSharpTrackers = 0x400000;
// Pixels the width filter adds to the pen's width (half on each side).
constexpr float kGlowReach = 4.0f;

// The colour of the glow of the behaviour (red in the low byte) and its opacity; the
// preferences' defaults without a profile.
uint32_t glowColor(int behaviour)
{
  CVyPreferencesDisplay* display = GetVyCurrentDisplayPreferences();
  if (behaviour == 1)
    return display ? display->GetDynamicHighlightColor() : 0x0080FFu;
  return display ? display->GetSelectedEntityColor() : 0xFFA952u;
}

double glowOpacity()
{
  CVyPreferencesDisplay* display = GetVyCurrentDisplayPreferences();
  const double opacity = display ? display->GetEntitySelectionHighlightOpacity() : 0.8;
  return std::min(std::max(opacity, 0.0), 1.0);
}

GLuint textureOf(const CVyGLFrameBufferImpl* buffer)
{
  const auto texture = buffer ? buffer->GetTexture() : nullptr;
  return texture ? texture->GetTextureId() : 0;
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
// The texture laid over the bound buffer with the alpha-blit program at the opacity; the
// destination's alpha is blended with the given factors.
void alphaBlit(CVyGLImplCommon& gl, CVyGLShaderManager& shaders, GLuint texture, double opacity,
               double origin, GLenum alphaSource, GLenum alphaDestination, int w, int h)
{
  gl.BeginSimplePaint(CVyGL::eBufferCopy);
  shaders.setAlphaBlitOpacityAndOriginCoeff(static_cast<float>(opacity), static_cast<float>(origin));
  shaders.StartAlphaBlitProgram(&gl);
  VY_GL(gl.glActiveTexture(GL_TEXTURE0));
  gl.BindTexture2D(texture);
  gl.Enable(GL_BLEND);
  VY_GL(gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
  VY_GL(gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, alphaSource, alphaDestination));
  gl.Disable(GL_DEPTH_TEST);
  VY_GL(gl.glViewport(0, 0, w, h));
  gl.drawFullScreenQuad();
  gl.EndSimplePaint(CVyGL::eBufferCopy);
}

// Leaves the program that was current before a filter or blit: none stays none. A filter's
// program left current would take the draws of the passes after it (a replayed display list
// draws with whatever program is bound, and shows nothing through a filter's).
void restoreProgram(CVyGLImplCommon& gl, CVyGLShaderManager& shaders, CVyGLShaderProgramCommon* remembered)
{
  if (remembered)
    shaders.StartProgram(&gl, remembered);
  else if (shaders.GetCurrentProgram())
    shaders.StopShaders();
}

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
  return drawOverlayPass(manager, false);
}

bool CVyGLDisplayDevice::drawOverlayPass(CVyInputPointManagerImpl* manager, bool glowSource)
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
  // The window shows the highlighted entities dashed also while a glow lies under them; the
  // glow's source draws them whole.
  CVyGL& gl = platform->GetGLAPI();
  const uint32_t highlightType = gl.GetHighlightType();
  gl.SetHighlightType(glowSource ? highlightType : 0);
  struct RestoreType
  {
    CVyGL& gl;
    uint32_t type;
    ~RestoreType() { gl.SetHighlightType(type); }
  } restoreType{gl, highlightType};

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
  const int arraysBefore = renderer->GetArraysCreated();
  int entities = 0;
  int trackerDrawables = 0;
  try {
    for (const OdDbObjectId& id : m_highlighted) {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
      if (entity.isNull())
        continue;
      // Over the sheet's entities in the sheet's colours, as they are drawn beneath.
      DrawOverlayDrawable(*renderer, entity.get(), OdGeMatrix3d::kIdentity, true, geometryPalette());
      ++entities;
    }
    if (manager && !glowSource) {
      // On a paper layout the trackers lie on the sheet: its colours, or colour 7 is white on white.
      GLTrackerContext trackers(GetVyDocument(), view, *renderer, geometryPalette());
      manager->DrawTrackers(&trackers);
      trackerDrawables = trackers.drawn;
    }
  } catch (const OdError&) {
    // A drawable that fails leaves the rest of the picture; the pass is ended below.
    if (VyRenderTraceOn())
      std::fprintf(stderr, "noru: GL tracker pass %d: a drawable could not be drawn\n", m_overlayPasses + 1);
  }
  renderer->GetVyViewGate().SetHighlightState(0);
  display->EndUpdate();
  if (glowSource) {
    if (VyRenderTraceOn())
      std::fprintf(stderr, "noru: GL glow source: %d highlighted drawn whole into filter buffer 0\n",
                   entities);
    return entities > 0;
  }
  ++m_overlayPasses;
  if (VyRenderTraceOn())
    std::fprintf(stderr,
                 "noru: GL tracker pass %d: %d highlighted, %d tracker drawables, %d cached circles, "
                 "%d polylines, %d texts, %d points, %d arrays, drawn by %s\n",
                 m_overlayPasses, entities, trackerDrawables,
                 renderer->GetCachedCircleDraws() - circlesBefore,
                 renderer->GetPolylineDraws() - polylinesBefore, renderer->GetTextDraws() - textsBefore,
                 renderer->GetPointDraws() - pointsBefore, renderer->GetArraysCreated() - arraysBefore,
                 boost::core::demangle(typeid(*renderer).name()).c_str());
  return true;
}

bool CVyGLDisplayDevice::RunGlowFilters(CVyGLImplCommon& gl, int w, int h, int behaviour, uint32_t color,
                                        double opacity, bool sharpOverlay)
{
  CVyGLShaderManager* shaders = gl.GetShaderManager();
  CVyGLFrameBufferImpl* source = gl.GetFilterFBO(0);
  CVyGLFrameBufferImpl* widened = gl.GetFilterFBO(1);
  CVyGLFrameBufferImpl* across = gl.GetFilterFBO(2);
  CVyGLFrameBufferImpl* glow = gl.GetFilterFBO(behaviour == 1 ? 4 : 3);
  if (!shaders || !source || !widened || !across || !glow)
    return false;
  // A pass whose program does not start leaves the rest undone: no glow rather than a copy.
  bool started = true;
  const auto pass = [&](CVyGLFrameBufferImpl* into, const CVyGLFrameBufferImpl* from, auto start) {
    if (!started)
      return;
    into->Bind();
    VY_GL(gl.glActiveTexture(GL_TEXTURE0));
    gl.BindTexture2D(textureOf(from));
    gl.BeginSimplePaint(CVyGL::eBufferCopy);
    started = start();
    gl.Disable(GL_BLEND);
    gl.Disable(GL_DEPTH_TEST);
    VY_GL(gl.glViewport(0, 0, w, h));
    if (started)
      gl.drawFullScreenQuad();
    gl.EndSimplePaint(CVyGL::eBufferCopy);
  };
  pass(widened, source, [&] { return shaders->StartWidthFilterProgram(&gl, w, h, color | 0xFF000000u); });
  pass(across, widened, [&] { return shaders->StartFilterProgram(&gl, 0, w, h); });
  pass(glow, across, [&] { return shaders->StartFilterProgram(&gl, 1, w, h); });
  if (!started) {
    gl.BindTexture2D(0);
    return false;
  }
  if (sharpOverlay) {
    // The trackers themselves inside their halo, at a part of the opacity.
    alphaBlit(gl, *shaders, textureOf(source), opacity * 0.75, 0.5, GL_ONE, GL_ONE, w, h);
  }
  gl.BindTexture2D(0);
  return true;
}

void CVyGLDisplayDevice::BlitGlow(CVyGLImplCommon& gl, int w, int h, int behaviour, double opacity)
{
  CVyGLShaderManager* shaders = gl.GetShaderManager();
  CVyGLFrameBufferImpl* glow = gl.GetFilterFBO(behaviour == 1 ? 4 : 3);
  if (!shaders || !glow)
    return;
  CVyGLShaderProgramCommon* remembered = shaders->GetCurrentProgram();
  alphaBlit(gl, *shaders, textureOf(glow), opacity, -1.0, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, w, h);
  gl.BindTexture2D(0);
  restoreProgram(gl, *shaders, remembered);
}

bool CVyGLDisplayDevice::computePostProcessedImage(CVyGLBufferCommon* target, int behaviour)
{
  CVyGLDisplayContext* context = glContext();
  CVyGLPlatformContextCommon* platform = context ? context->GetGLPlatformContext() : nullptr;
  auto* gl = platform ? dynamic_cast<CVyGLImplCommon*>(&platform->GetGLAPI()) : nullptr;
  const int w = context ? context->GetGLWidth() : 0;
  const int h = context ? context->GetGLHeight() : 0;
  // Only the selected entities have a glow here: the dynamic trackers draw plain.
  if (!gl || !target || w <= 0 || h <= 0 || behaviour != 0 || m_highlighted.empty())
    return false;
  target->UnBind();
  CVyGLShaderManager* shaders = gl->GetShaderManager();
  CVyGLShaderProgramCommon* remembered = shaders ? shaders->GetCurrentProgram() : nullptr;
  gl->resizeFilteringFBOs(w, h);
  bool drawn = false;
  CVyGLFrameBufferImpl* source = gl->GetFilterFBO(0);
  if (source && source->Bind()) {
    VY_GL(gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f));
    VY_GL(gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    VY_GL(gl->glViewport(0, 0, w, h));
    gl->Enable(GL_DEPTH_TEST);
    drawn = drawOverlayPass(nullptr, true);
  }
  if (drawn) {
    const int options = devOptions();
    // The halo reaches two pixels beyond the trackers' pen before the blur.
    float& width = gl->Traits().m_lineWidth;
    const float penWidth = width;
    width = std::max(penWidth, 1.0f) + kGlowReach;
    drawn = RunGlowFilters(*gl, w, h, behaviour, glowColor(behaviour), glowOpacity(),
                           !(options & kGlowWithoutSharpTrackers));
    width = penWidth;
    if (drawn)
      ++m_glowComputations;
  }
  const QOpenGLContext* current = QOpenGLContext::currentContext();
  VY_GL(gl->glBindFramebuffer(GL_FRAMEBUFFER, current ? current->defaultFramebufferObject() : 0));
  target->Bind();
  gl->Enable(GL_BLEND);
  if (shaders)
    restoreProgram(*gl, *shaders, remembered);
  if (VyRenderTraceOn())
    std::fprintf(stderr, "noru: GL glow %d: filters widen, blur across, blur along into filter buffer %d%s\n",
                 m_glowComputations, behaviour == 1 ? 4 : 3, drawn ? "" : " (nothing drawn)");
  return drawn;
}

void CVyGLDisplayDevice::blitPostProcessedImage(CVyGLBufferCommon* target, int behaviour)
{
  CVyGLDisplayContext* context = glContext();
  CVyGLPlatformContextCommon* platform = context ? context->GetGLPlatformContext() : nullptr;
  auto* gl = platform ? dynamic_cast<CVyGLImplCommon*>(&platform->GetGLAPI()) : nullptr;
  if (!gl || !target)
    return;
  const double opacity = glowOpacity() * ((devOptions() & kGlowWithoutSharpTrackers) ? 0.75 : 0.85);
  BlitGlow(*gl, context->GetGLWidth(), context->GetGLHeight(), behaviour, opacity);
  ++m_glowBlits;
  if (VyRenderTraceOn())
    std::fprintf(stderr, "noru: GL glow blit %d: filter buffer %d at opacity %.3f\n", m_glowBlits,
                 behaviour == 1 ? 4 : 3, opacity);
}
