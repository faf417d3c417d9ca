/*
 * Draws points, lines and triangle edges on the GPU where shaders and data allow it, and hands the
 * rest to the base renderers. The indexed methods first settle the hardware flag, then validate
 * the data, set the arrays once and let modifierLoop draw one pass per modifier entry. Scope
 * objects put the hardware flag, lighting, flushing, restart index and shader program back on
 * every way out. Wide lines go through a lineweight program, and data already in vertex buffers
 * takes its own path in DrawFromVBOProtected.
 */
#include "cvyglrenderercoreprofile.h"

#include <algorithm>
#include <vector>

#include "cvygldriverinfo.h"
#include "cvyglimplcoreprofile.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglshadermanager.h"
#include "cvyglvbodatastorage.h"
#include "cvygsnodemodifier.h"
#include "vyglcall.h"

namespace
{
// Keeps the renderer's hardware decision of the caller across one drawing operation.
struct HardwareFlagKeeper
{
  bool& flag;
  bool saved;
  explicit HardwareFlagKeeper(bool& f) : flag(f), saved(f) {}
  ~HardwareFlagKeeper() { flag = saved; }
};

// Aggregators keep what they hold while data of their own kind is drawn on the GPU.
struct FlushDisabler
{
  CVyGLCommonRenderer& renderer;
  explicit FlushDisabler(CVyGLCommonRenderer& r) : renderer(r) { renderer.FlushEnabled(false); }
  ~FlushDisabler() { renderer.FlushEnabled(true); }
};

// Primitive restart for the data's strips, off again at the end.
struct RestartScope
{
  CVyGLImplCommon* gl;
  RestartScope(CVyGLImplCommon* g, const CVyIndexedVertexData& data) : gl(g)
  {
    // Data without a restart index turns restart off explicitly, so that a value left by an
    // earlier draw cannot split its primitives.
    if (data.HasRestartIndex())
      gl->SetPrimitiveRestart(data.GetRestartIndex());
    else
      gl->SetPrimitiveRestart(std::nullopt);
  }
  ~RestartScope() { gl->SetPrimitiveRestart(std::nullopt); }
};
} // namespace

CVyGLCoreRenderer::CVyGLCoreRenderer(CVyGLPlatformContextCommon* context, bool forTrackers)
  : CVyGLRendererWithVBO(context, forTrackers)
{}

CVyGLCoreRenderer::~CVyGLCoreRenderer() = default;

CVyGLImplCoreProfile* CVyGLCoreRenderer::core() const
{
  // Null when there is no function object or it is of another type, such as one that records into
  // a cache; callers have to test the result.
  return dynamic_cast<CVyGLImplCoreProfile*>(m_gl.get());
}

bool CVyGLCoreRenderer::shadersUsable() const
{
  // Reads m_hardware, so the answer is meaningful only after UpdateUseHardwareTransformations has
  // run for the data at hand.
  if (!m_hardware || !m_gl || !m_context || !m_context->IsGLSLSupported())
    return false;
  CVyGLShaderManager* manager = m_gl->GetShaderManager();
  return manager && !manager->IsVertexShaderBlocked();
}

void CVyGLCoreRenderer::setDataArrays(const CVyIndexedVertexData& data, bool normals)
{
  m_gl->SetVertexArray(data.GetPoints(), data.GetVertexCount());
  // The callers hold their own copy of data until DisableArrays, so the pointers stay valid
  // through all passes.
  m_gl->SetIndexArray(data.GetIndices(), data.GetIndexCount(), 0);
  if (UseDrawOrderCorrector() && data.GetDrawOrders())
    m_gl->SetDrawOrderArray(data.GetDrawOrders(), data.GetVertexCount());
  if (normals && data.GetNormals())
    m_gl->SetNormalArray(data.GetNormals(), data.GetVertexCount(), false);
}

// Null modifiers mean one plain pass, while an empty list means one skipped pass and no drawing.
// With three entries of which the second is null, passes 0 and 2 can draw and m_skippedPasses
// grows by one. Arrays and program must be set before the call.
template <class BeforeDraw>
void CVyGLCoreRenderer::modifierLoop(int kind, const CVyIndexedVertexData& data, const OdGeExtents3d* extents,
                                     const CVyModifierTransformations* modifiers, BeforeDraw beforeDraw)
{
  const size_t passes = modifiers && !modifiers->m_modifiers.empty() ? modifiers->m_modifiers.size() : 1;
  // Pushed once around all passes; skipped ones use continue, not return, so the pop below still
  // matches and the caller's matrix comes back.
  m_gl->PushModelViewMatrix();
  for (size_t i = 0; i < passes; ++i) {
    if (modifiers && (modifiers->m_modifiers.empty() || !modifiers->m_modifiers[i])) {
      ++m_skippedPasses;
      continue;
    }
    if (modifiers) {
      // The extents are tested under the entry's own matrix, since a modifier may shrink or
      // enlarge the object; one entry can be skipped while the next is drawn.
      const OdGeMatrix3d m = GetEntryMatrix(*modifiers, i);
      if (CheckSmallObjects(extents, &m)) {
        ++m_skippedPasses;
        continue;
      }
    } else if (CheckSmallObjects(extents, nullptr)) {
      ++m_skippedPasses;
      continue;
    }
    // The entry's draw-order shift moves the data's orders for its pass.
    if (modifiers && UseDrawOrderCorrector() && data.GetDrawOrders()) {
      const CVyModifierTransformations entry({modifiers->m_modifiers[i]});
      const CVyModifiersDrawOrderApplier applier(&entry);
      const std::vector<float> orders = applier.Apply(data.GetDrawOrders(), data.GetVertexCount());
      m_gl->SetDrawOrderArray(orders.data(), orders.size());
    }
    // The entry's model-view goes to the GPU; the points stay where they are.
    const OdGePoint3d* points = data.GetPoints();
    const OdGeVector3d* normals = nullptr;
    ApplyModelToOutputTransform(points, data.GetVertexCount(), normals, 0, modifiers, i);
    // Runs after the pass's transform is in place and not at all for skipped passes.
    beforeDraw();
    DrawElements(kind, static_cast<int>(data.GetIndexCount()), data.GetIndices(), 0, kind == 0);
    ++m_gpuPasses;
  }
  m_gl->PopModelViewMatrix();
}

void CVyGLCoreRenderer::DrawMultiplePoints(CVyIndexedVertexData data, const OdGeExtents3d* extents,
                                           CVyModifierTransformations* modifiers)
{
  if (GetViewDrawInfo().m_noOutput)
    return;
  // The next call may change m_hardware for these extents; the keeper gives the caller's value
  // back on every return.
  HardwareFlagKeeper keep(m_hardware);
  UpdateUseHardwareTransformations(extents, false);
  CVyGLShaderManager* manager = m_gl ? m_gl->GetShaderManager() : nullptr;
  const bool gpu =
    m_hardware && manager && !manager->IsVertexShaderBlocked() && data.GetDrawOrders() && !HasPenWidth();
  std::string why;
  // IsValid runs only when gpu is true. An empty why therefore sends the data to the framework's
  // drawing, while a filled one is reported and the draw ends.
  if (!gpu || !data.IsValid(&why) || !data.GetIndices()) {
    if (!why.empty()) {
      // Arrays that disagree with their counts are refused before anything reads them.
      fault(why.c_str());
      return;
    }
    CVyGsMetafileContext::DrawMultiplePoints(data, extents, modifiers);
    return;
  }
  // Must come before the next statement, which reads the first index.
  if (data.GetIndexCount() == 0)
    return;
  SaveVisiblePoint(data.GetPoints()[data.GetIndices()[0]]);
  CVyGLLightingDisabler lighting(m_gl.get());
  FlushDisabler flush(*this);
  setDataArrays(data, false);
  {
    CVyShaderProgramRestorer restorer(manager);
    const float width = m_gl->Traits().m_lineWidth;
    // Wider points need both the point size and, where the manager has one, the sized points
    // program. At width 1 or below the program already in use stays.
    if (width > 1.0f) {
      m_gl->SetPointSize(width);
      if (auto* sized = manager->GetSizedPointsProgram())
        manager->StartProgram(m_gl.get(), sized);
    }
    modifierLoop(CVyIndexedVertexData::kPoints, data, extents, modifiers, [] {});
  }
  m_gl->DisableArrays();
}

void CVyGLCoreRenderer::DrawLinesIndexed(CVyIndexedVertexData data, const OdGeExtents3d* extents,
                                         CVyModifierTransformations* modifiers)
{
  if (GetViewDrawInfo().m_noOutput)
    return;
  HardwareFlagKeeper keep(m_hardware);
  UpdateUseHardwareTransformations(extents, false);
  // Unlike points, lines take this path only with a non-empty modifier list; without one the base
  // renderer draws them.
  const bool gpu = shadersUsable() && data.GetDrawOrders() && modifiers && !modifiers->m_modifiers.empty() &&
                   data.GetIndices();
  std::string why;
  if (!gpu || !data.IsValid(&why)) {
    if (!why.empty()) {
      fault(why.c_str());
      return;
    }
    CVyGLRenderer::DrawLinesIndexed(data, extents, modifiers);
    return;
  }
  if (data.GetIndexCount() == 0)
    return;
  // A strip may begin with the restart index, which is no vertex. With 8 vertices, index 5 saves
  // point 5, while 0xFFFFFFFF falls back to point 0.
  SaveVisiblePoint(data.GetPoints()[data.GetIndices()[0] < data.GetVertexCount() ? data.GetIndices()[0] : 0]);
  if (HasPenWidth()) {
    // The common path draws what the lineweight bands cannot (the framework's fallback would
    // hand its lines to output primitives this renderer does not draw).
    if (m_gl->Traits().m_lineWidth <= 1.0f || !drawLinesLW(data, extents, modifiers))
      CVyGLRenderer::DrawLinesIndexed(data, extents, modifiers);
    return;
  }
  CVyGLLightingDisabler lighting(m_gl.get());
  RestartScope restart(m_gl.get(), data);
  FlushDisabler flush(*this);
  setDataArrays(data, true);
  modifierLoop(data.GetKind(), data, extents, modifiers, [] {});
  m_gl->DisableArrays();
}

// True means the call is settled, not that something was drawn: invalid data and fewer than two
// remaining indices also give true, and the caller then does not fall back. False asks
// DrawLinesIndexed to use the common path.
bool CVyGLCoreRenderer::drawLinesLW(CVyIndexedVertexData data, const OdGeExtents3d* extents,
                                    CVyModifierTransformations* modifiers)
{
  if (!m_gl)
    return false;
  std::string why;
  if (!data.IsValid(&why)) {
    fault(why.c_str());
    return true;
  }
  // Only the primitives of the markers asked for.
  std::vector<OdUInt32> filtered;
  // Markers run parallel to the indices: with markers 7, 7, 9, 9 and a filter of 9, only the third
  // and fourth index stay.
  if (!m_markerFilter.empty() && data.HasSelectionMarkers()) {
    const OdGsMarker* markers = data.GetSelectionMarkers();
    for (size_t k = 0; k < data.GetIndexCount(); ++k)
      if (std::find(m_markerFilter.begin(), m_markerFilter.end(), markers[k]) != m_markerFilter.end())
        filtered.push_back(data.GetIndices()[k]);
    // This shared pointer owns nothing and only carries the address of filtered, which must live
    // as long as data is drawn from. data is this method's own copy, so the caller's indices do
    // not change.
    data.SetIndices(std::shared_ptr<const std::vector<OdUInt32>>(std::shared_ptr<void>(), &filtered));
    // The markers matched the old index list entry by entry and would not fit the shortened one.
    data.SetSelectionMarkers(nullptr);
  }
  if (data.GetIndexCount() < 2)
    return true;
  CVyGLLightingDisabler lighting(m_gl.get());
  FlushDisabler flush(*this);
  // Without shaders the result of drawLineStripeIndexedLW is passed on, so its false also leads to
  // the common path.
  if (!shadersUsable())
    return drawLineStripeIndexedLW(data, extents, modifiers);
  CVyGLShaderManager* manager = m_gl->GetShaderManager();
  {
    // The inner block ends before DisableArrays, so the program and then the restart setting are
    // put back while the arrays are still set.
    RestartScope restart(m_gl.get(), data);
    setDataArrays(data, true);
    CVyShaderProgramRestorer restorer(manager);
    const int kind = data.GetKind();
    CVyGLShaderProgramCommon* program = nullptr;
    if (kind == CVyIndexedVertexData::kLines || kind == CVyIndexedVertexData::kLineStrip)
      program = manager->GetLineWeightSegmentsProgram();
    else if (kind == CVyIndexedVertexData::kPoints)
      program = manager->GetSizedPointsProgram();
    if (program && manager->StartProgram(m_gl.get(), program))
      modifierLoop(kind, data, extents, modifiers, [] {});
  }
  m_gl->DisableArrays();
  return true;
}

void CVyGLCoreRenderer::DrawPolylineLW(int count, const OdGePoint3d* points)
{
  if (!m_gl || count < 1 || !points)
    return;
  CVyGLShaderManager* manager = m_gl->GetShaderManager();
  CVyGLShaderProgramCommon* program = manager ? manager->GetLineWeightSegmentsProgram() : nullptr;
  // Without a manager or a lineweight program the base renderer draws the polyline.
  if (!program) {
    CVyGLRendererWithVBO::DrawPolylineLW(count, points);
    return;
  }
  // Puts the previous arrays state back at the end, so the caller's points do not stay in it after
  // the call.
  CVyGLImplCommon::ArraysInfoStateRestorer arrays(m_gl.get());
  m_gl->SetVertexArray(points, static_cast<size_t>(count));
  CVyShaderProgramRestorer restorer(manager);
  // As a strip, 5 points give 4 segments; a single point gives none.
  if (manager->StartProgram(m_gl.get(), program))
    m_gl->DrawArray(GL_LINE_STRIP, static_cast<size_t>(count), 0);
}

void CVyGLCoreRenderer::DrawTriangleBoundaries(unsigned, size_t count, const uint32_t* indices, size_t first,
                                               size_t)
{
  // The first and last arguments play no part here, and the thin triangle program is not used.
  DrawTriangleBoundaries(count, indices, first, false);
}

void CVyGLCoreRenderer::DrawTriangleBoundaries(size_t count, const uint32_t* indices, size_t first,
                                               bool thinFix)
{
  CVyGLImplCoreProfile* gl = core();
  if (!gl || count == 0)
    return;
  CVyGLShaderManager* manager = gl->GetShaderManager();
  // This way draws filled triangles with the manager's program and leaves the polygon mode alone.
  // DropToDefault follows whether or not the program started.
  if (thinFix) {
    if (manager && manager->StartProgram(gl, manager->GetAutoNormalThinTriangleFixProgram(gl)))
      gl->DrawElements(GL_TRIANGLES, count, indices, first);
    if (manager)
      manager->DropToDefault(this);
    return;
  }
  QOpenGLFunctions_3_3_Core* functions = gl->GetQOpenGLFunctionsCore();
  if (!functions)
    return;
  // Read once before the draw, so that enabling and disabling below stay paired.
  const bool offset = gl->Traits().m_polygonOffsetOn;
  // The polygon mode goes back to filling also when the draw throws.
  struct FillAgain
  {
    QOpenGLFunctions_3_3_Core* f;
    ~FillAgain() { VY_GL(f->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL)); }
  };
  // OpenGL has a separate offset switch for polygons drawn as lines; the one for filled polygons
  // has no effect in GL_LINE mode.
  if (offset)
    gl->Enable(GL_POLYGON_OFFSET_LINE);
  {
    // The polygon mode is context state and would turn later triangles into outlines. Leaving this
    // block restores filling before the line offset goes off.
    VY_GL(functions->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE));
    FillAgain fill{functions};
    gl->DrawElements(GL_TRIANGLES, count, indices, first);
  }
  if (offset)
    gl->Disable(GL_POLYGON_OFFSET_LINE);
}

bool CVyGLCoreRenderer::DrawFromVBOProtected(const CVyGsGroupedData& data, const CVyGsOffset& offset,
                                             bool secondIndices, const OdGeExtents3d*)
{
  if (!m_gl)
    return false;
  if (data.m_points && !data.m_points->empty())
    SaveVisiblePoint(data.m_points->front());
  CVyGLShaderManager* manager = m_gl->GetShaderManager();
  CVyShaderProgramRestorer restorer(manager);
  const int mode = GetViewDrawInfo().m_drawMode;
  // Either of the two draw-mode bits is enough, unless m_noHighlightThickening is set.
  const bool thicker =
    (mode & (CVyViewDrawInfo::kDrawLineweights | CVyViewDrawInfo::kDrawTransparency)) != 0 &&
    !m_noHighlightThickening;
  const bool lines =
    data.m_kind == CVyIndexedVertexData::kLines || data.m_kind == CVyIndexedVertexData::kLineStrip;
  // Wide or thickened lines need the lineweight program; false reports that nothing was drawn.
  // Other kinds, and thin lines, go on with the program in use.
  if ((HasPenWidth() || thicker) && lines) {
    CVyGLShaderProgramCommon* program = manager ? manager->GetLineWeightSegmentsProgram() : nullptr;
    if (!program || !manager->StartProgram(m_gl.get(), program))
      return false;
  }
  DrawLinesVBO(data, offset, secondIndices);
  return true;
}
