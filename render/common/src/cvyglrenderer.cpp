/*
 * Turns drawing traits and geometry into GL calls for one view pass, with a common base, a
 * renderer that draws from arrays, and one that prefers vertex buffers. BeginUpdate binds the
 * renderer to the function object and sets projection, lights and blending; EndUpdate flushes what
 * was collected and unbinds. Small primitives gather in aggregators, which must be flushed before
 * any state they are drawn with changes. When coordinates grow too large for single precision on
 * the graphics card, m_hardware is switched off and points are transformed in software. Grouped
 * data goes out from buffers if it can, otherwise through the array path.
 */
#include "cvyglrenderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "Gi/GiWorldDraw.h"
#include "cvyglimplcommon.h"
#include "cvyglmaterialrenderer.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglshadermanager.h"
#include "cvyglvbodatastorage.h"
#include "cvyhostappservices.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "vyglcall.h"

// The renderer whose pass is running: set by BeginUpdate, cleared by EndUpdate, and by the
// destructor if a pass was never ended.
CVyGLRenderer* gl_DrawContext = nullptr;

namespace
{

CVyHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

struct StippleDef
{
  uint16_t factor;
  uint16_t pattern;
};

// Indexed by linetype. SetLinetype looks up 1 to 30 only, so the first and last entries are not
// used for stippling.
const StippleDef kLineTypeDefs[32] = {
  {0, 0xFFFF}, {1, 0x03FF}, {1, 0x0003}, {1, 0x1FF1}, {3, 0x000F}, {3, 0x00FF}, {3, 0x0FFF}, {6, 0x000F},
  {6, 0x00FF}, {6, 0x0FFF}, {3, 0x03FF}, {3, 0x333F}, {3, 0x6FFF}, {3, 0x24FF}, {3, 0x27FF}, {4, 0x5D7F},
  {3, 0x0001}, {4, 0x77BB}, {1, 0x00FF}, {1, 0x5FFF}, {1, 0x57FF}, {1, 0x55FF}, {1, 0x0001}, {3, 0x6FFF},
  {4, 0x6DFF}, {1, 0x5FFF}, {1, 0xFDFA}, {1, 0x57FF}, {1, 0x57DF}, {1, 0x55FF}, {1, 0x55EF}, {0, 0},
};

// Fill style f takes tile f - 65, so styles 65 to 72 use tiles 0 to 7. Tile 8 lies beyond that
// range and is reserved for selections.
const uint8_t kFillTiles[9][8] = {
  {0x00, 0x00, 0x00, 0x00, 0xF0, 0x90, 0x90, 0xF0}, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xFF},
  {0xC0, 0xC0, 0x21, 0x12, 0x0C, 0x0C, 0x12, 0x21}, {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
  {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
  {0xC0, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
  {0x22, 0x55, 0x88, 0x55, 0x22, 0x55, 0x88, 0x55},
};

// Every mask repeats its 8 x 8 tile over 32 rows of 4 bytes.
const std::array<std::array<uint8_t, 128>, 9>& fillMasks()
{
  // Built once on first use and kept for the program's life, so the pointers handed to the stipple
  // calls stay valid. Row 9 of a mask, bytes 36 to 39, repeats row 1 of its tile, as 9 % 8 is 1.
  static const auto masks = [] {
    std::array<std::array<uint8_t, 128>, 9> m{};
    for (size_t i = 0; i < 9; ++i)
      for (size_t r = 0; r < 32; ++r)
        for (size_t b = 0; b < 4; ++b)
          m[i][r * 4 + b] = kFillTiles[i][r % 8];
    return m;
  }();
  return masks;
}

constexpr int kSelectionMask = 8;

// The numbers are those of CVyIndexedVertexData's kinds, which callers pass in directly; any
// unlisted value draws points.
GLenum glMode(int kind)
{
  switch (kind) {
  case 1:
    return GL_LINES;
  case 2:
    return GL_LINE_STRIP;
  case 3:
    return GL_TRIANGLES;
  case 4:
    return GL_TRIANGLE_STRIP;
  default:
    return GL_POINTS;
  }
}

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. A plain cast would cut towards
// zero.
long roundToLong(double x) { return static_cast<long>(x >= 0.0 ? x + 0.5 : x - 0.5); }

} // namespace

// ---------------------------------------------------------------- CVyGLCommonRenderer

CVyGLCommonRenderer::CVyGLCommonRenderer(CVyGLPlatformContextCommon* context, bool forTrackers)
  : CVyGsMetafileContext(forTrackers), m_context(context),
    m_materialRenderer(std::make_unique<CVyGLMaterialRenderer>(this))
{
  // Read once per renderer, so a change of the setting shows only in renderers made later.
  if (CVyHostAppServices* host = hostServices())
    m_previewEffect = host->getPREVIEWEFFECT();
}

CVyGLCommonRenderer::~CVyGLCommonRenderer() = default;

uint16_t CVyGLCommonRenderer::debugMode2()
{
  CVyHostAppServices* host = hostServices();
  return host ? static_cast<uint16_t>(host->getDEBUGMODE2()) : 0;
}

const uint8_t* CVyGLCommonRenderer::GetSelectionPattern() { return fillMasks()[kSelectionMask].data(); }

bool CVyGLCommonRenderer::HasPenWidth() const
{
  return GetVyGsTraitsCalculator().GetPenWidth(&GetVyViewGate()) > 1.0;
}

void CVyGLCommonRenderer::OnTraitsModified()
{
  if (GetViewDrawInfo().m_noOutput || !m_gl)
    return;
  PenTraits traits;
  const ODCOLORREF color = GetVyGsTraitsCalculator().GetEffectiveColor();
  // The top byte is forced to opaque, since the effective colour's own top byte is not used as
  // alpha here.
  traits.color = (color & 0x00FFFFFFu) | 0xFF000000u;
  traits.width = GetVyGsTraitsCalculator().GetPenWidth(&GetVyViewGate());
  ApplyTraits(traits);
  m_materialRenderer->Render(GetVyGsTraitsCalculator().GetMaterial(), traits.color);
}

// Resolves the highlight state into final colour, style and width. The branches are in order of
// precedence: hidden drawing beats negative highlight, which beats selection preview, which beats
// plain highlight. The traits come by value, so the caller's copy keeps its unmodified width and
// style.
void CVyGLCommonRenderer::ApplyTraits(PenTraits t)
{
  if (GetViewDrawInfo().m_noOutput || !m_gl)
    return;
  if (t.width < 1.0)
    t.width = 1.0;
  const bool dashes = m_gl->GetHighlightType() == 0;
  const auto thicken = [&] {
    // Cuts to a whole width: 1 plus a thickness of 2.5 gives 3.
    if (!m_noHighlightThickening)
      t.width = std::trunc(static_cast<float>(t.width) + m_highlightThickness);
  };
  const CVyViewDrawInfo& info = GetViewDrawInfo();
  if (IsHidden() && (info.m_drawMode & CVyViewDrawInfo::kDrawHidden)) {
    // Hidden objects take the background's colour but keep their own alpha. The first palette
    // entry, if there is one, goes before the plain background.
    const uint32_t background = info.m_palette.empty() ? info.m_background : info.m_palette[0];
    t.color = (background & 0x00FFFFFFu) | (t.color & 0xFF000000u);
  } else if (IsNegativeHighlighted()) {
    thicken();
    if (dashes && IsHighlighted())
      t.lineStyle = -1;
  } else if (info.m_drawMode & kDrawSelectionPreview) {
    thicken();
    if (dashes) {
      // Preview effect 0 dashes the lines, 1 widens them by 2, and 2 does both. The selection fill
      // pattern applies to all of them.
      if (m_previewEffect == 0 || m_previewEffect == 2)
        t.lineStyle = -1;
      if (m_previewEffect == 1 || m_previewEffect == 2)
        t.width += 2.0;
      t.fillStyle = -1;
    }
  } else if (IsHighlighted()) {
    t.lineStyle = -1;
  }
  m_gl->SetColor(t.color);
  // Recorded before any setter below can flush, because FlushAggregators ends by setting this
  // colour again.
  m_currentColor = t.color;
  SetLinetype(t.lineStyle);
  SetLineweight(static_cast<float>(t.width));
  SetFillStyle(t.fillStyle);
  // Primitives collected under another alpha are drawn before new ones join them.
  const uint32_t alpha = t.color >> 24;
  if (alpha != m_lastAlpha) {
    FlushAggregators();
    m_lastAlpha = alpha;
  }
}

void CVyGLCommonRenderer::SetLinetype(int l)
{
  if (!m_gl)
    return;
  // Collected lines are drawn with the stipple in force when they are flushed: those of the old
  // linetype go first (a tracker's grips after a dashed highlight left it solid).
  if (l != m_aggregatedLinetype) {
    FlushAggregators();
    m_aggregatedLinetype = l;
  }
  // Linetypes 1 to 30 come from the table, -1 is the highlight dash, and -2 has the same scale
  // with the opposite bits. Everything else, 0 included, is solid.
  if (l >= 1 && l <= 30)
    m_gl->EnableLineStipple(kLineTypeDefs[l].factor, kLineTypeDefs[l].pattern);
  else if (l == -2)
    m_gl->EnableLineStipple(3, 0xAAAA);
  else if (l == -1)
    m_gl->EnableLineStipple(3, 0x5555);
  else
    m_gl->DisableLineStipple();
}

void CVyGLCommonRenderer::SetLineweight(float width)
{
  if (!m_gl)
    return;
  const float w = m_textFlag ? 1.0f : std::max(1.0f, width);
  // Collected lines use the width in force when they are drawn, so they go out before it changes.
  // An unchanged width avoids the flush and keeps batches long.
  if (w != m_gl->Traits().m_lineWidth) {
    FlushAggregators();
    m_gl->SetLineWidth(w);
  }
  // Points are thinner than lines by the factor 1.4: a line width of 7 gives a point size of 5.
  // Text stays at 1 for both.
  const float p = m_textFlag ? 1.0f : std::max(1.0f, width / 1.4f);
  if (p != m_gl->Traits().m_pointSize)
    m_gl->SetPointSize(p);
}

void CVyGLCommonRenderer::SetFillStyle(int f)
{
  if (!m_gl)
    return;
  // -1 selects the selection pattern even for text, while the numbered patterns are skipped for
  // text and leave it solid.
  if (f == -1)
    m_gl->EnablePolygonStipple(GetSelectionPattern());
  else if (f >= 65 && f <= 72 && !m_textFlag)
    m_gl->EnablePolygonStipple(fillMasks()[static_cast<size_t>(f - 65)].data());
  else
    m_gl->DisablePolygonStipple();
}

OdGeMatrix3d CVyGLCommonRenderer::GetGlProjectionMatrix(const CVyViewDrawInfo& info,
                                                        bool drawOrderRange) const
{
  // Used as they are when the extents are invalid: with so vast a range any ordinary z ends up
  // near the middle of the depth range.
  double upper = 1e250, lower = -1e250;
  if (info.m_renderMode == k2DOptimized && drawOrderRange) {
    // Draw orders are mapped to depths from 0 to 1, so this range is enough unless the extents
    // reach beyond it, in which case a side is moved out with a margin of 1e-4.
    upper = 1.0;
    lower = 0.0;
    // Geometry drawn without draw orders keeps its own depth: off the z = 0 plane it must not
    // fall outside the range.
    OdGeExtents3d e = info.m_extents;
    if (e.isValidExtents()) {
      e.transformBy(info.GetWorldToEye());
      if (e.maxPoint().z > upper)
        upper = e.maxPoint().z + 1e-4;
      if (e.minPoint().z < lower)
        lower = e.minPoint().z - 1e-4;
    }
  } else {
    OdGeExtents3d e = info.m_extents;
    if (e.isValidExtents()) {
      e.transformBy(info.GetWorldToEye());
      const double zmin = e.minPoint().z, zmax = e.maxPoint().z;
      // A flat drawing has no depth, and the division by upper - lower below would fail. At z = 5
      // the range becomes 4.9999 to 5.0001.
      if (std::fabs(zmax - zmin) <= 1e-4) {
        upper = zmax + 1e-4;
        lower = zmax - 1e-4;
      } else {
        upper = zmax;
        lower = zmin;
      }
      const double s = upper + lower;
      // A range that is very thin compared with its distance from zero is widened about its
      // middle. For 999999.5 to 1000000.5 the sum is 2000000 and the ratio 5e-7, so h is 1 and the
      // range becomes 999999 to 1000001.
      if (s != 0.0 && std::fabs((upper - lower) / s) < 9.999e-7) {
        const double h = std::fabs(s * 1e-6) / 2.0;
        upper = s / 2.0 + h;
        lower = s / 2.0 - h;
      }
    }
  }
  OdGeMatrix3d p = CVyViewDrawInfo::GetAdjustedProjectionMatrix(info.m_fieldWidth, info.m_fieldHeight,
                                                                info.m_width, info.m_height);
  // Eye z grows towards the viewer: the upper bound is the near plane.
  p[2][2] = -2.0 / (upper - lower);
  // Maps upper to -1 and lower to 1. For the range 0 to 1 the row is -2 and 1, so z = 1 gives -1
  // and z = 0 gives 1.
  p[2][3] = (upper + lower) / (upper - lower);
  return p;
}

OdGeMatrix3d CVyGLCommonRenderer::GetGlViewportMatrix(const CVyViewDrawInfo& info) const
{
  return CVyViewDrawInfo::GetAdjustedViewportMatrix(info.m_width, info.m_height);
}

// Splits the depth row off the projection when it is too far from zero for single precision. The
// ratio tested is the middle of the depth range: 2999999 to 3000001 gives -1 and 3000000 in the
// row, a ratio of 3e6, which is over the limit.
void CVyGLCommonRenderer::CheckGLProjectionMatrix(const CVyViewDrawInfo& info, OdGeMatrix3d& p, bool enabled)
{
  if (!enabled || info.m_renderMode < kFlatShaded)
    return;
  const uint16_t debug = debugMode2();
  if (std::fabs(p[2][3] / p[2][2]) > 1e6 && (debug & kDebugSoftwareDepthOff) == 0)
    m_depthSplit = true;
  // The flag is not cleared here, so once it is set, later projections of this renderer are split
  // as well.
  if (!m_depthSplit)
    return;
  m_depthMatrix = OdGeMatrix3d();
  // The true depth terms move to m_depthMatrix, and the projection then passes z through
  // unchanged.
  m_depthMatrix[2][2] = p[2][2];
  m_depthMatrix[2][3] = p[2][3];
  p[2][2] = 1.0;
  p[2][3] = 0.0;
  if ((debug & kDebugSoftwareDepthOff) == 0) {
    // The split leaves depth to software, so hardware transformation and the shader's draw order
    // correction are both turned off.
    m_hardware = false;
    if (m_gl && m_gl->GetShaderManager())
      m_gl->GetShaderManager()->StopDrawOrder();
  }
}

void CVyGLCommonRenderer::UpdateLights()
{
  if (!m_gl)
    return;
  if (m_renderMode >= kFlatShaded) {
    // Two directional lights from the upper left and the lower right; the rest off.
    const float black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    const float key[4] = {0.6f, 0.6f, 0.6f, 1}, fill[4] = {0.4f, 0.4f, 0.4f, 1};
    const OdGeVector3d a = OdGeVector3d(-1, 1, 1).normal(), b = OdGeVector3d(2, -1, 1).normal();
    // A fourth component of 0 makes the light directional in OpenGL, and a cut-off of 180 degrees
    // means that it has no cone.
    const float first[4] = {float(a.x), float(a.y), float(a.z), 0};
    const float second[4] = {float(b.x), float(b.y), float(b.z), 0};
    const int n = m_gl->GetMaxLights();
    m_gl->SetLight(0, first, key, black, white, nullptr, 180.0f);
    // The light count is asked first, as a function object may offer a single light only; the fill
    // light is then left out.
    if (n >= 2)
      m_gl->SetLight(1, second, fill, black, white, nullptr, 180.0f);
    for (int i = 2; i < n; ++i)
      m_gl->DisableLight(i);
  }
  CVyGLTraits& t = m_gl->Traits();
  t.m_shininess = 50.0f;
  const float one[4] = {1, 1, 1, 1}, emission[4] = {0, 0, 0, 1};
  std::copy(one, one + 4, t.m_materialSpecular);
  std::copy(emission, emission + 4, t.m_materialEmission);
  m_gl->SetDefaultLightParams();
  // Lets the current colour act as the material colour, so SetColor still works while lighting is
  // on.
  m_gl->SetColorMaterial(true);
  m_gl->OnMaterialTraitsUpdated();
}

void CVyGLCommonRenderer::DisableHardwareTransformations()
{
  // The debug flag keeps the hardware path, even for coordinates that would otherwise be refused.
  if (debugMode2() & kDebugSoftwareDepthOff)
    return;
  m_hardware = false;
  if (m_gl && m_gl->GetShaderManager())
    m_gl->GetShaderManager()->StopDrawOrder();
}

// Replaces each z by the depth of its draw order. Points beyond the draw order bounds are put just
// outside the range 0 to 1, at -0.001 or 1.001, instead of receiving a valid depth. Without an
// orders array, every point within the bounds takes the default order.
void CVyGLCommonRenderer::CorrectDrawOrderInPlace(unsigned count, OdGePoint3d* points,
                                                  const float* orders) const
{
  const double zl = GetViewDrawInfo().m_drawOrderMin, zu = GetViewDrawInfo().m_drawOrderMax;
  for (unsigned i = 0; i < count; ++i) {
    double& z = points[i].z;
    if (zl > z)
      z = -0.001;
    else if (zu < z)
      z = 1.001;
    else
      z = DrawOrderDepth(orders ? orders[i] : m_defaultDrawOrder);
  }
}

CVyGLRendererParams CVyGLCommonRenderer::GetRendererParams() const
{
  CVyGLRendererParams params;
  params.drawOrderBase = m_drawOrderBase;
  params.drawOrderDivisor = m_drawOrderDivisor;
  params.defaultDrawOrder = m_defaultDrawOrder;
  params.useDrawOrderCorrector = m_drawOrderCorrections;
  const CVyViewDrawInfo& info = GetViewDrawInfo();
  // The same choice of background as in ApplyTraits, so that shaders and hidden drawing agree on
  // the colour; here it is made opaque.
  const uint32_t background = info.m_palette.empty() ? info.m_background : info.m_palette[0];
  params.backgroundColor = (background & 0x00FFFFFFu) | 0xFF000000u;
  return params;
}

const std::map<int, DirectionLight>& CVyGLCommonRenderer::GetProgramLights() const
{
  static const std::map<int, DirectionLight> kNone;
  return m_gl ? m_gl->GetLights() : kNone;
}

std::array<float, 4> CVyGLCommonRenderer::GetViewportBlock() const
{
  return {static_cast<float>(m_viewportMatrix[0][0]), static_cast<float>(m_viewportMatrix[0][1]),
          static_cast<float>(m_viewportMatrix[1][0]), static_cast<float>(m_viewportMatrix[1][1])};
}

void CVyGLCommonRenderer::ChangePolygonOffset(bool off)
{
  if (m_gl)
    m_gl->ChangePolygonOffset(off);
}

bool CVyGLCommonRenderer::IsPolygonOffsetOn() const { return m_gl && m_gl->Traits().m_polygonOffsetOn; }

// ---------------------------------------------------------------- aggregated primitives

void CVyGLCommonRenderer::createAggregators()
{
  // The five aggregators are made together, so other methods test m_aggLines alone to learn
  // whether they exist.
  if (m_aggLines || !m_gl)
    return;
  CVyGLImplCommon* gl = m_gl.get();
  m_aggLines = std::make_unique<CVyLinesAggregator>(gl);
  m_aggPoints = std::make_unique<CVyPointsAggregator>(gl);
  m_aggCircles = std::make_unique<CVyCirclesAggregator>(gl);
  m_aggBoxes = std::make_unique<CVyBoxesAggregator>(gl, false);
  m_aggFrames = std::make_unique<CVyBoxesAggregator>(gl, true);
}

// Draws everything collected and leaves the GL state as it found it. It is called from the trait
// setters, hence it must not alter colour, matrix or arrays for the caller.
void CVyGLCommonRenderer::FlushAggregators()
{
  if (!m_gl || !m_aggLines)
    return;
  if (m_aggLines->IsEmpty() && m_aggPoints->IsEmpty() && m_aggCircles->IsEmpty() && m_aggBoxes->IsEmpty() &&
      m_aggFrames->IsEmpty())
    return;
  CVyGLShaderManager* manager = m_gl->GetShaderManager();
  // With the vertex shader blocked nothing is drawn, and the primitives stay collected for a later
  // flush.
  if (manager && manager->IsVertexShaderBlocked())
    return;
  CVyGLImplCommon::ArraysInfoStateRestorer arrays(m_gl.get());
  // Puts the correction flag back on every way out, including an exception thrown during a flush.
  struct Restore
  {
    bool& flag;
    bool saved;
    ~Restore() { flag = saved; }
  } corrections{m_drawOrderCorrections, m_drawOrderCorrections};
  m_drawOrderCorrections = false;
  const bool lit = m_gl->Traits().m_lightingOn;
  const bool materialColors = m_gl->IsMaterialColorsInUse();
  if (lit) {
    static const float normal[3] = {0.0f, 0.0f, 1.0f};
    // Collected primitives carry no normals, so under lighting one constant normal towards the
    // viewer serves all vertices.
    m_gl->EnableValueAsArray(VY_NORMAL_ARRAY, GL_FLOAT, normal);
    m_gl->SetColorMaterial(true);
  }
  if (manager)
    manager->DropToDefault(this);
  // The collected points are drawn without a further transformation, so the model-view matrix is
  // put aside and restored after the loop.
  m_gl->PushModelViewMatrix();
  m_gl->SetModelViewMatrix(nullptr);
  m_gl->SetColor(0xFFFFFFFFu);
  for (CVyAggregator* a : std::initializer_list<CVyAggregator*>{
         m_aggLines.get(), m_aggPoints.get(), m_aggCircles.get(), m_aggBoxes.get(), m_aggFrames.get()})
    if (a->IsFlushEnabled())
      a->FlushNoTransform();
  m_gl->PopModelViewMatrix();
  if (lit)
    m_gl->SetColorMaterial(materialColors);
  m_gl->SetColor(m_currentColor);
}

void CVyGLCommonRenderer::FlushAggregatorsIfNeed()
{
  if (!m_gl || !m_aggLines)
    return;
  CVyGLShaderManager* manager = m_gl->GetShaderManager();
  if (manager && manager->IsVertexShaderBlocked())
    return;
  // Empty pushes: each aggregator flushes when it has reached its limit.
  m_aggLines->PushPolyline(nullptr, 0, 0);
  m_aggPoints->PushPoint(OdGePoint3d::kOrigin, 0, true);
  m_aggCircles->PushCircle(OdGePoint3d::kOrigin, 0, 0.0f, true);
  m_aggBoxes->PushBox(nullptr, 0);
  m_aggFrames->PushBox(nullptr, 0);
}

void CVyGLCommonRenderer::FlushEnabled(bool on)
{
  for (CVyAggregator* a : std::initializer_list<CVyAggregator*>{
         m_aggLines.get(), m_aggPoints.get(), m_aggCircles.get(), m_aggBoxes.get(), m_aggFrames.get()})
    if (a)
      a->SetFlushEnabled(on);
}

bool CVyGLCommonRenderer::DrawSecondTimeForHighlight(int kind) const
{
  // Only highlight type 0 needs a second drawing. Within it, triangles and negative highlights are
  // always repeated, other kinds only when track-highlighted.
  if (!m_gl || m_gl->GetHighlightType() != 0)
    return false;
  if (kind == CVyIndexedVertexData::kTriangles || kind == CVyIndexedVertexData::kTriangleStrip ||
      IsNegativeHighlighted())
    return true;
  return IsTrackHighlighted();
}

// Saves lighting, shading and colour for EndFaces, so the two must be called in pairs and not
// nested: there is a single slot for each saved value.
void CVyGLCommonRenderer::BeginFaces()
{
  if (!m_gl)
    return;
  m_lightingWasOn = m_gl->Traits().m_lightingOn;
  if (m_renderMode == kHiddenLine && !m_textFlag &&
      !(m_gl->GetHighlightType() == 2 && (IsNegativeHighlighted() || IsTrackHighlighted()))) {
    const CVyViewDrawInfo& info = GetViewDrawInfo();
    const uint32_t background =
      (info.m_palette.empty() ? info.m_background : info.m_palette[0]) & 0x00FFFFFFu;
    m_faceColor = m_currentColor;
    // In hidden-line mode faces are painted in the background colour, so they cover what lies
    // behind them. Trackers use alpha 0 instead of an opaque colour.
    m_gl->SetColorStrict(background | (IsForTrackers() ? 0u : 0xFF000000u));
  } else if (m_renderMode >= kFlatShaded && m_textFlag) {
    m_gl->DisableLighting();
  }
  m_smoothWasOn = m_gl->IsSmoothShading();
  if (GetVyGsTraitsCalculator().GetDrawFlags() & OdGiSubEntityTraits::kDrawGradientFill) {
    // A gradient comes from colours blended between vertices, so lighting is off and smooth
    // shading on, whatever the render mode.
    m_gl->DisableLighting();
    m_gl->SetSmoothShadeMode();
  }
}

void CVyGLCommonRenderer::EndFaces()
{
  if (!m_gl)
    return;
  if (m_lightingWasOn && !m_gl->Traits().m_lightingOn)
    m_gl->EnableLighting();
  if (m_renderMode == kHiddenLine && !m_textFlag)
    m_gl->SetColor(m_faceColor);
  // A gradient fill leaves the shading as it found it.
  if ((GetVyGsTraitsCalculator().GetDrawFlags() & OdGiSubEntityTraits::kDrawGradientFill) && !m_smoothWasOn)
    m_gl->SetFlatShadeMode();
}

OdGeMatrix3d CVyGLCommonRenderer::GetModelToGLOutput()
{
  GetVyGsMatrixCalculator().UpdateModelToEyeMatrix();
  return GetVyGsMatrixCalculator().GetModelToEyeMatrix();
}

OdGeMatrix3d CVyGLCommonRenderer::GetPixelMatrix() const
{
  const CVyViewDrawInfo& info = GetViewDrawInfo();
  // The right factor applies first: eye coordinates go through the projection, then to pixels.
  return GetGlViewportMatrix(info) * GetGlProjectionMatrix(info, m_drawOrderCorrections);
}

// ---------------------------------------------------------------- CVyGLRenderer

CVyGLRenderer::CVyGLRenderer(CVyGLPlatformContextCommon* context, bool forTrackers)
  : CVyGLCommonRenderer(context, forTrackers)
{
  if (context)
    m_gl = std::dynamic_pointer_cast<CVyGLImplCommon>(context->GetGLAPIptr());
}

CVyGLRenderer::CVyGLRenderer(CVyGLPlatformContextCommon* context, bool forTrackers, CVyGLCacheCommon* cache)
  : CVyGLRenderer(context, forTrackers)
{
  // With a cache, calls go to a recording function object instead of the context's own; a context
  // that offers none leaves the renderer without GL.
  if (cache)
    m_gl = context ? context->CreateRecordingGLAPI(cache) : nullptr;
}

CVyGLRenderer::~CVyGLRenderer()
{
  if (gl_DrawContext == this)
    gl_DrawContext = nullptr;
  // The function object is shared and may outlive this renderer, so it must not keep a pointer to
  // it.
  if (m_gl)
    m_gl->UnBoundRenderContext(this);
}

// Returns the largest absolute scale term and the largest translation term. Both the last column
// and the last row are searched, so a matrix and its transpose give the same result. Scale 2 with
// translation (500, -300) gives 2 and 500. DBL_MIN keeps both above zero.
std::pair<double, double> CVyGLRenderer::Magnitudes(const OdGeMatrix3d& m)
{
  double s = DBL_MIN, t = DBL_MIN;
  for (double v : {m[0][0], m[0][1], m[1][0], m[1][1]})
    s = std::max(s, std::fabs(v));
  for (double v : {m[0][3], m[3][0], m[1][3], m[3][1], m[2][3], m[3][2]})
    t = std::max(t, std::fabs(v));
  return {s, t};
}

double CVyGLRenderer::ExtentsSum(const OdGeExtents3d& e)
{
  const OdGePoint3d& a = e.minPoint();
  const OdGePoint3d& b = e.maxPoint();
  return std::fabs(a.x) + std::fabs(a.y) + std::fabs(a.z) + std::fabs(b.x) + std::fabs(b.y) + std::fabs(b.z);
}

void CVyGLRenderer::TakeModelMagnitudes(const OdGeMatrix3d& m)
{
  std::tie(m_modelScale, m_modelTranslation) = Magnitudes(m);
}

void CVyGLRenderer::TakeProjectionMagnitudes(const OdGeMatrix3d& m)
{
  std::tie(m_projScale, m_projTranslation) = Magnitudes(m);
}

// Judges whether single precision is enough, where s and t are the model's scale and translation.
// With a projection scale of 0.01, a model scale of 1 and coordinates adding up to 200000, the
// last product is 2000, above 1000, so the matrix counts as bad. Missing extents count as bad too.
bool CVyGLRenderer::IsBadProjectionMatrix(const OdGeExtents3d* e, double s, double t) const
{
  return !e || m_projTranslation + t > 1e6 || t * m_projScale > 1e6 ||
         m_projScale * ExtentsSum(*e) * s > 1000.0;
}

bool CVyGLRenderer::HasBadProjectionMatrix(const OdGeExtents3d* e, bool ignoreModel) const
{
  return ignoreModel ? IsBadProjectionMatrix(e, 1.0, 1.0)
                     : IsBadProjectionMatrix(e, m_modelScale, m_modelTranslation);
}

void CVyGLRenderer::UpdateUseHardwareTransformations(const OdGeExtents3d* e, bool ignoreModel)
{
  if (!e)
    return;
  if (debugMode2() & kDebugSoftwareDepthOff) {
    m_hardware = true;
    return;
  }
  // The decision only ever goes from hardware to software here, apart from the debug flag;
  // DrawGroupedData restores the flag after each draw.
  if (!m_hardware)
    return;
  // The model magnitudes are worked out once and reused until a transform is pushed or popped that
  // clears the flag.
  if (!m_cachedDecision && !ignoreModel) {
    GetVyGsMatrixCalculator().UpdateModelToOutputMatrix();
    TakeModelMagnitudes(GetVyGsMatrixCalculator().GetModelToOutputMatrix());
    m_cachedDecision = true;
  }
  if (HasBadProjectionMatrix(e, ignoreModel))
    DisableHardwareTransformations();
}

void CVyGLRenderer::BeginUpdate(const CVyViewDrawInfo& info)
{
  // A pass begun inside a pass is refused by the base; the running pass keeps its GL state.
  if (IsUpdating()) {
    CVyGsMetafileContext::BeginUpdate(info);
    return;
  }
  m_modelScale = m_modelTranslation = m_projScale = m_projTranslation = 1.0;
  CVyGsMetafileContext::BeginUpdate(info);
  // Off until the checks below have passed, so a pass without output or function object never
  // takes the buffer path.
  m_hardware = false;
  if (GetViewDrawInfo().m_noOutput || !m_gl || !IsUpdating())
    return;
  gl_DrawContext = this;
  createAggregators();
  m_hardware = info.m_hardware;
  m_gl->BoundRenderContext(this, this);
  // Checked after the view's own wish was copied, so the function object has the last word.
  if (!m_gl->CouldUseHardwareTransformations())
    m_hardware = false;
  m_drawOrderCorrections =
    info.m_renderMode == k2DOptimized && (info.m_drawMode & CVyViewDrawInfo::kOptionPlotStyles) == 0;
  VY_GL(m_gl->glViewport(0, 0, info.m_width, info.m_height));
  m_gl->BeginPainting(&GetViewDrawInfo());
  m_gl->ResetTraits();
  m_storage = m_context ? m_context->GetVBOStorage() : nullptr;
  m_projection = GetGlProjectionMatrix(GetViewDrawInfo(), m_drawOrderCorrections);
  CheckGLProjectionMatrix(GetViewDrawInfo(), m_projection, true);
  m_viewportMatrix = GetGlViewportMatrix(GetViewDrawInfo());
  // OdGe matrices are indexed by row, then column, while OpenGL reads column by column, so the
  // transpose is what gets passed.
  const OdGeMatrix3d t = m_projection.transpose();
  TakeProjectionMagnitudes(t);
  m_gl->SetProjectionMatrix(&t[0][0]);
  m_gl->SetModelViewMatrix(nullptr);
  SetRenderMode(info.m_renderMode);
  if (info.m_renderMode != k2DOptimized) {
    if (info.m_frontClipOn) {
      // A clip plane keeps points where its equation is not negative: -z + m_frontClip >= 0 keeps
      // z up to the front clip, and the back plane below keeps z from the back clip upwards.
      const double plane[4] = {0, 0, -1, info.m_frontClip};
      m_gl->SetClipPlane(0, plane);
    }
    if (info.m_backClipOn) {
      const double plane[4] = {0, 0, 1, -info.m_backClip};
      m_gl->SetClipPlane(1, plane);
    }
  }
  m_blending = info.m_transparency;
  if (m_blending)
    m_gl->Enable(GL_BLEND);
  else
    m_gl->Disable(GL_BLEND);
  m_gl->Traits().m_transparencyOn = m_blending;
  m_materialRenderer->Render(OdDbObjectId(), 0);
  // Trackers and renderers without a data manager do not start an update of the shared vertex
  // storage.
  if (m_storage && !IsForTrackers() && m_dataManager)
    m_storage->BeginUpdate(m_dataManager);
}

void CVyGLRenderer::EndUpdate()
{
  if (!GetViewDrawInfo().m_noOutput && m_gl && IsUpdating() && gl_DrawContext == this) {
    // First, as the collected primitives still need their line width, matrices and the active
    // painting that the next lines take away.
    FlushAggregators();
    m_gl->SetLineWidth(1.0f);
    m_gl->SetPointSize(1.0f);
    m_gl->SetModelViewMatrix(nullptr);
    m_gl->EndPainting();
    m_gl->Disable(GL_POLYGON_OFFSET_FILL);
    if (CVyGLShaderManager* manager = m_gl->GetShaderManager())
      manager->StopShaders();
    m_gl->UnBoundRenderContext(this);
  }
  // Done even when nothing was drawn, so the base class ends its update in every case.
  gl_DrawContext = nullptr;
  CVyGsMetafileContext::EndUpdate();
}

void CVyGLRenderer::SetRenderMode(int mode)
{
  if (!m_gl)
    return;
  // Values outside 0 to 6 are clamped, so 9 becomes 6. Stored before UpdateLights, which reads it
  // to decide whether the lights are set.
  m_renderMode = static_cast<RenderMode>(std::clamp(mode, 0, 6));
  if (mode < kFlatShaded) {
    m_gl->DisableLighting();
  } else {
    UpdateLights();
    m_gl->EnableLighting();
  }
  if (m_renderMode == kGouraudShaded || m_renderMode == kGouraudShadedWithWireframe)
    m_gl->SetSmoothShadeMode();
  else
    m_gl->SetFlatShadeMode();
  m_gl->OnViewDrawInfoUpdated(&GetViewDrawInfo());
}

void CVyGLRenderer::EnableDepth(bool on)
{
  if (!m_gl)
    return;
  if (on)
    m_gl->Enable(GL_DEPTH_TEST);
  else
    m_gl->Disable(GL_DEPTH_TEST);
}

void CVyGLRenderer::EnableDrawOrderCorrections(bool on)
{
  if (on == m_drawOrderCorrections)
    return;
  m_drawOrderCorrections = on;
  if (!m_gl)
    return;
  // The depth range depends on whether draw orders are in use, so the projection and its
  // magnitudes are built again with the switch.
  OdGeMatrix3d p = GetGlProjectionMatrix(GetViewDrawInfo(), on);
  CheckGLProjectionMatrix(GetViewDrawInfo(), p, true);
  const OdGeMatrix3d t = p.transpose();
  TakeProjectionMagnitudes(t);
  m_gl->SetProjectionMatrix(&t[0][0]);
}

void CVyGLRenderer::CorrectDrawOrder(unsigned count, const OdGePoint3d*& points, const float*& orders)
{
  // Works on a scratch copy, so the caller's points stay unchanged. Points that already lie in the
  // scratch array are corrected in place, as assigning a vector from itself is not allowed.
  if (points != m_transformedPoints.data()) {
    m_transformedPoints.assign(points, points + count);
    points = m_transformedPoints.data();
  }
  CorrectDrawOrderInPlace(count, m_transformedPoints.data(), orders);
  // The orders are now contained in z; passing the array on would apply them a second time.
  orders = nullptr;
}

void CVyGLRenderer::OnModelTransformPushed(const OdGeMatrix3d& transform)
{
  CVyGsMetafileContext::OnModelTransformPushed(transform);
  // A pure translation saves nothing on the stack and only marks the magnitudes as outdated, so
  // the pop must make the same distinction.
  if (IsLastTransformTranslation()) {
    m_cachedDecision = false;
    return;
  }
  m_modelStack.emplace_back(m_modelScale, m_modelTranslation);
  GetVyGsMatrixCalculator().UpdateModelToOutputMatrix();
  TakeModelMagnitudes(GetVyGsMatrixCalculator().GetModelToOutputMatrix());
}

void CVyGLRenderer::OnModelTransformPoped()
{
  // Asked before the base class pops, because afterwards it would describe the transform below.
  const bool translation = IsLastTransformTranslation();
  CVyGsMetafileContext::OnModelTransformPoped();
  if (!translation && !m_modelStack.empty()) {
    std::tie(m_modelScale, m_modelTranslation) = m_modelStack.back();
    m_modelStack.pop_back();
  } else {
    m_cachedDecision = false;
  }
}

void CVyGLRenderer::OnViewDrawInfoUpdated()
{
  if (m_gl && m_gl->IsPaintingActive())
    m_gl->OnViewDrawInfoUpdated(&GetViewDrawInfo());
}

// Works out how a picture is moved and which parts need drawing after a pan, for boxes given as
// left, bottom, right, top. From {0, 0, 100, 100} to {10, 20, 110, 120} the shift is {-10, -20}
// and the kept part {0, 0, 90, 80}. The strips are then {0, 80, 100, 100} and {90, 0, 100, 80}.
CVyGLRenderer::PanLayout CVyGLRenderer::LayOutPan(const std::array<double, 4>& cur,
                                                  const std::array<double, 4>& old)
{
  PanLayout l;
  l.shift = {roundToLong(old[0] - cur[0]), roundToLong(old[1] - cur[1])};
  l.kept = {roundToLong(std::max(cur[0], old[0]) - cur[0]), roundToLong(std::max(cur[1], old[1]) - cur[1]),
            roundToLong(std::min(cur[2], old[2]) - cur[0]), roundToLong(std::min(cur[3], old[3]) - cur[1])};
  l.full = {0, 0, roundToLong(cur[2] - cur[0]), roundToLong(cur[3] - cur[1])};
  const auto& k = l.kept;
  const auto& f = l.full;
  if (k[1] != f[1])
    l.strips.push_back({f[0], f[1], f[2], k[1]});
  else if (k[3] != f[3])
    l.strips.push_back({f[0], k[3], f[2], f[3]});
  // Side strips span only the kept rows, so they do not overlap the full-width strip and no pixel
  // is drawn twice.
  if (k[0] != f[0])
    l.strips.push_back({f[0], k[1], k[0], k[3]});
  else if (k[2] != f[2])
    l.strips.push_back({k[2], k[1], f[2], k[3]});
  return l;
}

void CVyGLRenderer::DrawElements(int kind, int count, const uint32_t* indices, int first, bool noPoints)
{
  if (!m_gl || count <= 0)
    return;
  // A line segment of zero length leaves no pixels, so the vertices are drawn as points as well
  // unless the caller rules that out.
  if (kind == 1 && !noPoints)
    m_gl->DrawElements(GL_POINTS, static_cast<size_t>(count), indices, static_cast<size_t>(first));
  m_gl->DrawElements(glMode(kind), static_cast<size_t>(count), indices, static_cast<size_t>(first));
}

// ---------------------------------------------------------------- CVyGLRendererWithVBO

bool CVyGLRendererWithVBO::BuffersUsable(const CVyGsGroupedData& data)
{
  // Buffers need hardware transformation, because the stored vertices are untransformed, and
  // shader support; data not yet in the storage goes through the array path.
  if (!m_hardware || !m_gl || !m_storage || !m_context || !m_context->IsGLSLSupported())
    return false;
  CVyGLShaderManager* manager = m_gl->GetShaderManager();
  if (manager && manager->IsVertexShaderBlocked())
    return false;
  return m_storage->Contains(data);
}

// Checks the range and decides where the indices come from. A null pointer in the result means the
// index buffer of the storage; filtered and second indices are passed from client memory.
bool CVyGLRendererWithVBO::checkFilteredIndexes(const CVyGsGroupedData& data, const CVyGsOffset& offset,
                                                bool secondIndices, IndexRange& range)
{
  const auto* source = secondIndices ? data.m_secondIndices.get() : data.m_indices.get();
  const size_t size = source ? source->size() : 0;
  // Written as a subtraction, so first + count cannot overflow. With 10 indices, first 8 and count
  // 3, only 2 are left and the draw is refused.
  if (offset.first > size || offset.count > size - offset.first) {
    fault("grouped data: the index range lies beyond its indices");
    ++m_refusedDraws;
    return false;
  }
  if (!m_markerFilter.empty() && data.m_markers) {
    if (data.m_markers->size() < offset.first + offset.count) {
      fault("grouped data: fewer selection markers than indices");
      ++m_refusedDraws;
      return false;
    }
    // Keeps only the indices whose marker is in the filter: markers {7, 7, 9} with filter {9}
    // leave the third. The result lives in a member and is valid until the next filtered draw.
    m_filteredIndices.clear();
    m_filteredIndices.reserve(offset.count);
    for (size_t p = offset.first; p < offset.first + offset.count; ++p)
      if (std::find(m_markerFilter.begin(), m_markerFilter.end(), (*data.m_markers)[p]) !=
          m_markerFilter.end())
        m_filteredIndices.push_back((*source)[p]);
    range = {m_filteredIndices.data(), m_filteredIndices.size(), true};
    return true;
  }
  if (secondIndices) {
    range = {source->data() + offset.first, offset.count, true};
    return true;
  }
  range = {nullptr, offset.count, false};
  return true;
}

void CVyGLRendererWithVBO::DrawGroupedData(const CVyGsGroupedData& data, const CVyGsOffset& offset,
                                           bool secondIndices, const OdGeExtents3d* extents,
                                           CVyModifierTransformations* modifiers)
{
  if (GetViewDrawInfo().m_noOutput || offset.count == 0)
    return;
  // Software transformation chosen for one set of extents must not carry over to the next draw, so
  // the flag is restored on return.
  struct Restore
  {
    bool& flag;
    bool saved;
    ~Restore() { flag = saved; }
  } restore{m_hardware, m_hardware};
  UpdateUseHardwareTransformations(extents, false);
  bool drawn = false;
  if (data.m_kind == CVyIndexedVertexData::kTriangles || data.m_kind == CVyIndexedVertexData::kTriangleStrip)
    drawn = DrawFromVBOPrivateTriangles(data, offset, secondIndices, extents);
  // Linetyped lines need their pattern coordinates beside the vertices: the array path lays them.
  else if (BuffersUsable(data) && !CanDrawLinetyped(extents))
    drawn = DrawFromVBOProtected(data, offset, secondIndices, extents);
  // Reached when the buffers cannot be used or the buffer path declined; a draw refused for bad
  // indices reports true and does not come here.
  if (!drawn)
    CVyGLRenderer::DrawGroupedData(data, offset, secondIndices, extents, modifiers);
}

bool CVyGLRendererWithVBO::DrawFromVBOProtected(const CVyGsGroupedData& data, const CVyGsOffset& offset,
                                                bool secondIndices, const OdGeExtents3d*)
{
  // Wide pens and lineweight or transparency modes are left to the array path; false asks the
  // caller to take it.
  if (HasPenWidth())
    return false;
  if ((GetViewDrawInfo().m_drawMode &
       (CVyViewDrawInfo::kDrawLineweights | CVyViewDrawInfo::kDrawTransparency)) &&
      !m_noHighlightThickening)
    return false;
  if (data.m_points && !data.m_points->empty())
    SaveVisiblePoint(data.m_points->front());
  DrawLinesVBO(data, offset, secondIndices);
  return true;
}

void CVyGLRendererWithVBO::DrawLinesVBO(const CVyGsGroupedData& data, const CVyGsOffset& offset,
                                        bool secondIndices)
{
  IndexRange range;
  if (!checkFilteredIndexes(data, offset, secondIndices, range) || range.count == 0)
    return;
  CVyGLLightingDisabler lighting(m_gl.get());
  CVyGLShaderManager* manager = m_gl->GetShaderManager();
  if (!UseDrawOrderCorrector() && manager)
    manager->StopDrawOrder();
  // Client indices already begin at the wanted element, while buffer indices are counted from the
  // data's place in the shared buffer.
  const size_t first = range.fromClient ? 0 : data.m_firstIndex + offset.first;
  m_gl->SetVBOInfo(m_storage->GetVBOInfo(data), m_defaultDrawOrder, range.fromClient);
  if (range.fromClient)
    m_gl->SetIndexArray(range.indices, range.count, static_cast<int>(data.m_baseVertex));
  const int kind = data.m_kind;
  // Index 0 separates the strips, so one call draws many of them. The restart must be switched off
  // afterwards, or index 0 would break up later draws.
  if (kind == CVyIndexedVertexData::kLineStrip)
    m_gl->SetPrimitiveRestart(0u);
  // Only data with a zero-length segment needs its vertices drawn again as points.
  DrawElements(kind, static_cast<int>(range.count), range.indices, static_cast<int>(first),
               !data.HasZeroLengthSegments());
  if (kind == CVyIndexedVertexData::kLineStrip)
    m_gl->SetPrimitiveRestart(std::nullopt);
  m_gl->DisableArrays();
  ++m_bufferDraws;
}

bool CVyGLRendererWithVBO::DrawFromVBOPrivateTriangles(const CVyGsGroupedData& data,
                                                       const CVyGsOffset& offset, bool secondIndices,
                                                       const OdGeExtents3d*)
{
  if (!BuffersUsable(data))
    return false;
  // Shaded triangles with neither normals nor colours get their normals from a geometry shader;
  // without that shader, false sends them to the array path.
  const bool autoNormals = !data.m_normals && !data.m_colors && GetViewDrawInfo().m_renderMode > kHiddenLine;
  if (data.m_points && !data.m_points->empty())
    SaveVisiblePoint(data.m_points->front());
  IndexRange range;
  if (!checkFilteredIndexes(data, offset, secondIndices, range))
    return true; // refused with an error: no other path draws inconsistent arrays either
  if (range.count == 0)
    return true;
  CVyGLShaderManager* manager = m_gl->GetShaderManager();
  if (autoNormals) {
    if (!m_context->IsGeometryShaderSupported() || !manager || !manager->StartAutoNormalShader(this))
      return false;
  }
  const size_t first = range.fromClient ? 0 : data.m_firstIndex + offset.first;
  m_gl->SetVBOInfo(m_storage->GetVBOInfo(data), m_defaultDrawOrder, range.fromClient);
  if (range.fromClient)
    m_gl->SetIndexArray(range.indices, range.count, static_cast<int>(data.m_baseVertex));
  if (!UseDrawOrderCorrector() && manager)
    manager->StopDrawOrder();
  const GLenum mode = glMode(data.m_kind);
  // True when smooth shading was turned on for vertex colours, in which case flat shading is set
  // again after the draw.
  const bool smooth =
    RestoreTrianglesShadeMode(data.m_colors && !data.m_colors->empty() ? data.m_colors->data() : nullptr);
  m_gl->DrawElements(mode, range.count, range.indices, first);
  if (smooth)
    m_gl->SetFlatShadeMode();
  // The automatic normal shader is meant for this draw alone, so the default program returns
  // before other geometry follows.
  if (autoNormals && manager)
    manager->DropToDefault(this);
  m_gl->DisableArrays();
  ++m_bufferDraws;
  return true;
}

void CVyGLRendererWithVBO::DrawTriangleBoundaries(unsigned mode, size_t count, const uint32_t* indices,
                                                  size_t first, size_t baseVertex)
{
  if (!m_gl || GetViewDrawInfo().m_renderMode > kHiddenLine || !indices)
    return;
  if (count == 3) {
    m_gl->DrawElements(GL_LINE_LOOP, 3, indices, first);
    return;
  }
  (void)mode;
  std::vector<uint32_t> segments;
  segments.reserve(2 * count);
  // Each triangle gives three segments: indices 0, 1, 2 become 0-1, 1-2, 2-0. Leftover indices
  // that do not fill a triangle are ignored.
  for (size_t t = 0; t + 2 < count; t += 3) {
    const uint32_t a = indices[first + t] + static_cast<uint32_t>(baseVertex);
    const uint32_t b = indices[first + t + 1] + static_cast<uint32_t>(baseVertex);
    const uint32_t c = indices[first + t + 2] + static_cast<uint32_t>(baseVertex);
    segments.insert(segments.end(), {a, b, b, c, c, a});
  }
  // The index array set below points into a local vector, so the earlier arrays must be back in
  // place before that vector is gone.
  CVyGLImplCommon::ArraysInfoStateRestorer restorer(m_gl.get());
  m_gl->SetIndexArray(segments.data(), segments.size(), 0);
  m_gl->DrawElements(GL_LINES, segments.size(), segments.data(), 0);
}
