/*
 * Sets up the OpenGL state for a painting: arrays, colour, blending, polygon offset, and clipping
 * and highlighting through the stencil buffer. Clips nest by counting: m_clipLevel is the stencil
 * value a pixel must hold to be drawn, and each clip raises its region and the level by one.
 * Highlighting counts in the same buffer above that level, so the stencil tests here all refer to
 * m_clipLevel. BeginPainting sets the counting back to zero, and clips are pushed and popped
 * between it and EndPainting.
 */
#include "cvyglimplcommon.h"

#include "Ge/GeMatrix3d.h"
#include "cvyclipinfo.h"
#include "cvyglframebuffer.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglshadermanager.h"
#include "cvyviewdrawinfo.h"
#include "vyglcall.h"
#include "vyglcommonstuff.h"

namespace
{

constexpr int kHighlightBits = 0x2 | 0x4 | 0x8;

// A null matrix leaves the point in the plane z = 0.
OdGePoint3d place(const OdGePoint2d& p, const double* m)
{
  OdGePoint3d q(p.x, p.y, 0.0);
  if (!m)
    return q;
  // Row-major 4 x 4, the SDK's layout.
  const double x = m[0] * q.x + m[1] * q.y + m[3];
  const double y = m[4] * q.x + m[5] * q.y + m[7];
  const double z = m[8] * q.x + m[9] * q.y + m[11];
  const double w = m[12] * q.x + m[13] * q.y + m[15];
  // Divides only where it changes something and can be done: x 6 with w 2 gives 3, while w 0
  // leaves the point undivided.
  return w != 0.0 && w != 1.0 ? OdGePoint3d(x / w, y / w, z / w) : OdGePoint3d(x, y, z);
}

// Entry [1][3], the shift in y, lands in out[7], where place reads it.
void rowMajor(const OdGeMatrix3d& m, double out[16])
{
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      out[r * 4 + c] = m.entry[r][c];
}

} // namespace

// Like the other array setters this keeps the pointer and not the points, so the caller's array
// has to live until the draw is done.
void ArraysInfoState::SetVertexArray(const OdGePoint3d* points, size_t count)
{
  vertices = points;
  vertexCount = count;
  description.vertexCount = count;
}

void ArraysInfoState::SetNormalArray(const OdGeVector3d* values, size_t, bool one)
{
  normals = values;
  oneNormal = one;
}

void ArraysInfoState::SetColorArray(const uint32_t* values, size_t) { colors = values; }

void ArraysInfoState::SetDrawOrderArray(const float* values, size_t) { orderValues = values; }

void ArraysInfoState::SetIndexArray(const uint32_t* values, size_t count, int32_t offset)
{
  indices = values;
  indexCount = count;
  indexOffset = offset;
  description.indexCount = count;
}

void ArraysInfoState::SetVBOInfo(const VBOInfoWeak& info, double orderValue, bool fromClient)
{
  std::copy(std::begin(info.names), std::end(info.names), std::begin(description.names));
  std::copy(std::begin(info.strides), std::end(info.strides), std::begin(description.strides));
  std::copy(std::begin(info.offsets), std::end(info.offsets), std::begin(description.offsets));
  description.vertexCount = info.vertexCount;
  description.indexCount = info.indexCount;
  description.indexType = info.indexType;
  // The counts are kept twice, here and in the description, and both must agree, as SetVertexArray
  // and SetIndexArray also see to.
  vertexCount = info.vertexCount;
  indexCount = info.indexCount;
  drawOrderValue = orderValue;
  indicesFromClient = fromClient;
}

void ArraysInfoState::Clear()
{
  // The index type outlives the reset because SetIndexArray does not set it.
  const GLenum type = description.indexType;
  *this = ArraysInfoState();
  description.indexType = type;
}

CVyGLImplCommon::CVyGLImplCommon(CVyGLPlatformContextCommon* context) : CVyGL(context) {}

CVyGLImplCommon::~CVyGLImplCommon() = default;

void CVyGLImplCommon::BeginPainting(const CVyViewDrawInfo* info)
{
  CVyGL::BeginPainting(info);
  m_clipLevel = 0;
  m_clipPathDrawn = false;
  m_highlightingInProgress = false;
  m_lights.clear();
  SetColor(0);
  m_paintingActive = true;
  DisableArraysAndClearStates();
  EnableArray(VY_VERTEX_ARRAY);
  // Transparency comes from the constant alpha set per colour; destination alpha is overwritten.
  VY_GL(glBlendColor(1, 1, 1, 1));
  VY_GL(glBlendFuncSeparate(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA, GL_ONE, GL_ZERO));
  VY_GL(glStencilMask(0xFFFF));
  ChangePolygonOffset(false);
  // The flag mirrors the OpenGL state and must change together with it, or FrontFaceByDeterminant
  // would skip a call that is needed.
  m_frontFaceCCW = true;
  VY_GL(glFrontFace(GL_CCW));
  // Comes after m_clipLevel is reset, since the stencil test it sets up compares with that level.
  OnViewDrawInfoUpdated(info);
}

void CVyGLImplCommon::OnViewDrawInfoUpdated(const CVyViewDrawInfo* info)
{
  if (info && info->m_renderMode == 2 && IsAnyHighlightModeApplied())
    StartStencilWriting(STENCIL_HIGHLIGHT, GL_KEEP);
  else
    StopStencilWriting(STENCIL_HIGHLIGHT);
}

void CVyGLImplCommon::EndPainting()
{
  m_paintingActive = false;
  DisableArrays();
  CVyGL::EndPainting();
  StopStencilWriting(STENCIL_HIGHLIGHT);
  ClearStencil();
  m_traits.m_polygonOffsetOn = false;
  Disable(GL_POLYGON_OFFSET_FILL);
  Disable(GL_CULL_FACE);
}

void CVyGLImplCommon::BeginSimplePaint(VyGLPaintingMode)
{
  Disable(GL_DEPTH_TEST);
  Disable(GL_STENCIL_TEST);
  Disable(GL_TEXTURE_2D);
  VY_GL(glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE));
  Enable(GL_BLEND);
  // EndSimplePaint pops this matrix, so the two calls must come in pairs.
  PushProjectionMatrix();
}

void CVyGLImplCommon::EndSimplePaint(VyGLPaintingMode)
{
  Disable(GL_TEXTURE_2D);
  Disable(GL_STENCIL_TEST);
  Disable(GL_BLEND);
  PopProjectionMatrix();
  DisableArrays();
  ClearStencil();
}

void CVyGLImplCommon::ChangePolygonOffset(bool off)
{
  const int mode = m_drawInfo ? m_drawInfo->m_renderMode : -1;
  if (!off && (mode == 2 || mode == 5 || mode == 6)) {
    Enable(GL_POLYGON_OFFSET_FILL);
    // Positive values push filled faces away from the eye, so that lines at the same depth show on
    // top of them.
    VY_GL(glPolygonOffset(1.0f, 2.0f));
    m_traits.m_polygonOffsetOn = true;
    m_traits.m_polygonOffsetFactor = 1.0f;
    m_traits.m_polygonOffsetUnits = 2.0f;
    return;
  }
  m_traits.m_polygonOffsetOn = false;
  Disable(GL_POLYGON_OFFSET_FILL);
}

bool CVyGLImplCommon::IsAnyHighlightModeApplied() const
{
  return m_drawInfo && (m_drawInfo->m_drawMode & kHighlightBits) != 0;
}

// The highlight case ignores op and always counts up. The clip case applies op to the pixels at
// the current level, with INCR to enter a clip and DECR to leave it.
void CVyGLImplCommon::StartStencilWriting(STENCIL_USE use, GLenum op)
{
  if (use == STENCIL_HIGHLIGHT) {
    if (m_stencilUses == 0)
      Enable(GL_STENCIL_TEST);
    m_stencilUses |= STENCIL_HIGHLIGHT;
    VY_GL(glStencilFunc(GL_EQUAL, static_cast<GLint>(m_clipLevel), 0xFFFFFFFF));
    // Lets a fill touch each pixel once: at level 1 the first face raises the pixel to 2, and a
    // second face over it no longer matches 1.
    VY_GL(glStencilOp(GL_KEEP, GL_KEEP, GL_INCR));
    return;
  }
  // Inside another clip the test is already on.
  if (m_clipLevel == 0) {
    m_stencilUses |= STENCIL_CLIP;
    Enable(GL_STENCIL_TEST);
  }
  // The clip's shape must mark the stencil only, without showing in the picture or hiding anything
  // by depth.
  VY_GL(glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE));
  VY_GL(glDepthMask(GL_FALSE));
  VY_GL(glStencilFunc(GL_EQUAL, static_cast<GLint>(m_clipLevel), 0xFFFFFFFF));
  // The same op is used whether the depth test fails or passes, so geometry already drawn in front
  // cannot punch holes in the clip. Pushing at level 1 turns 1 into 2 and leaves 0 alone, so
  // nested clips intersect.
  VY_GL(glStencilOp(GL_KEEP, op, op));
  VY_GL(glStencilMask(0xFFFFFFFF));
  m_writingClipStencil = true;
}

// Callers change m_clipLevel before this call, because the test set here must already use the new
// level.
void CVyGLImplCommon::StopStencilWriting(STENCIL_USE use)
{
  if (use == STENCIL_CLIP) {
    VY_GL(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
    VY_GL(glDepthMask(GL_TRUE));
    m_writingClipStencil = false;
    if (m_clipLevel == 0)
      m_stencilUses &= ~static_cast<uint32_t>(STENCIL_CLIP);
  } else {
    m_stencilUses &= ~static_cast<uint32_t>(STENCIL_HIGHLIGHT);
  }
  VY_GL(glStencilFunc(GL_EQUAL, static_cast<GLint>(m_clipLevel), 0xFFFFFFFF));
  // A highlight that was running when a clip was written goes on counting.
  VY_GL(glStencilOp(GL_KEEP, GL_KEEP, (m_stencilUses & STENCIL_HIGHLIGHT) ? GL_INCR : GL_KEEP));
  if (m_stencilUses == 0)
    Disable(GL_STENCIL_TEST);
}

void CVyGLImplCommon::ClearStencil()
{
  if (m_clipLevel == 0 && !m_clipPathDrawn)
    return;
  VY_GL(glClearStencil(0));
  VY_GL(glClear(GL_STENCIL_BUFFER_BIT));
  Disable(GL_STENCIL_TEST);
  m_clipLevel = 0;
  m_clipPathDrawn = false;
}

void CVyGLImplCommon::BeforeDraw(GLenum mode)
{
  // Lines pass where the level is at most the stored value: at level 1 they show over a pixel a
  // highlighted fill raised to 2, but not outside the clip at 0.
  if ((m_stencilUses & STENCIL_HIGHLIGHT) && !m_writingClipStencil && getPrimitiveType(mode) == eDrawLines)
    VY_GL(glStencilFunc(GL_LEQUAL, static_cast<GLint>(m_clipLevel), 0xFFFFFFFF));
}

void CVyGLImplCommon::AfterDraw(GLenum mode)
{
  // Back to equality, so that fills after the line still touch each pixel once.
  if ((m_stencilUses & STENCIL_HIGHLIGHT) && !m_writingClipStencil && getPrimitiveType(mode) == eDrawLines)
    VY_GL(glStencilFunc(GL_EQUAL, static_cast<GLint>(m_clipLevel), 0xFFFFFFFF));
}

void CVyGLImplCommon::SetColor(uint32_t color)
{
  // No renderer is bound at this level: no caching, no highlight adjustment.
  SetColorsToDevice(color | 0xFF000000u, color);
}

void CVyGLImplCommon::SetColorStrict(uint32_t color)
{
  if (color == m_currentColor)
    return;
  SetColorsToDevice(color | 0xFF000000u, color);
  m_currentColor = color;
}

void CVyGLImplCommon::FrontFaceByDeterminant(double determinant)
{
  // A mirroring matrix has a negative determinant and reverses the winding, so the front side has
  // to be swapped with it. Zero counts as clockwise.
  const bool ccw = determinant > 0;
  if (ccw == m_frontFaceCCW)
    return;
  VY_GL(glFrontFace(ccw ? GL_CCW : GL_CW));
  m_frontFaceCCW = ccw;
}

// Restart is not supported at this level: switching it off succeeds, asking for an index fails.
bool CVyGLImplCommon::SetPrimitiveRestart(std::optional<uint32_t> index) { return !index.has_value(); }

// Draws each polygon as a fan from its first point, which is right only for convex ones. Five
// points give three triangles, and fewer than three give none.
void CVyGLImplCommon::simpleDrawPolygons(const std::vector<Polygon>& polygons, const double* matrix)
{
  std::vector<OdGePoint3d> triangles;
  for (const Polygon& polygon : polygons) {
    for (size_t j = 2; j < polygon.size(); ++j) {
      triangles.push_back(place(polygon[0], matrix));
      triangles.push_back(place(polygon[j - 1], matrix));
      triangles.push_back(place(polygon[j], matrix));
    }
  }
  if (triangles.empty())
    return;
  SetVertexArray(triangles.data(), triangles.size());
  DrawArray(GL_TRIANGLES, triangles.size(), 0);
  // The arrays still point into the local vector, so they are let go before it is destroyed.
  DisableArrays();
}

void CVyGLImplCommon::DrawClipRegion(const CVyClipInfo& clip, const double* matrix)
{
  simpleDrawPolygons(CVyClipInfo::PolygonToConvexPolygons(clip.m_boundary), matrix);
}

void CVyGLImplCommon::DrawClipBoundary(const CVyClipInfo& clip, const double* matrix)
{
  if (clip.m_boundary.size() <= 2)
    return;
  std::vector<OdGePoint3d> points;
  for (const OdGePoint2d& p : clip.m_boundary)
    points.push_back(place(p, matrix));
  // A line strip does not close itself, so the first point is repeated at the end.
  points.push_back(points.front());
  SetVertexArray(points.data(), points.size());
  DrawArray(GL_LINE_STRIP, points.size(), 0);
  DisableArrays();
}

void CVyGLImplCommon::PushClipInfo(const CVyClipInfo& clip)
{
  ArraysInfoStateRestorer restorer(this);
  DisableArrays();
  double m[16];
  rowMajor(clip.m_matrix, m);
  // The clip's own matrix is applied to the points on the processor, in place, so the model view
  // matrix must not move them again.
  SetModelViewMatrix(nullptr);
  StartStencilWriting(STENCIL_CLIP, GL_INCR);
  DrawClipRegion(clip, m);
  // Raised between drawing and stopping: the region is drawn against the old level, and the test
  // set afterwards asks for the new one.
  ++m_clipLevel;
  StopStencilWriting(STENCIL_CLIP);
}

void CVyGLImplCommon::PopClipInfo(const CVyClipInfo& clip)
{
  ArraysInfoStateRestorer restorer(this);
  DisableArrays();
  // A pop without its push would wrap the reference around.
  if (m_clipLevel == 0)
    return;
  StartStencilWriting(STENCIL_CLIP, GL_DECR);
  double m[16];
  rowMajor(clip.m_matrix, m);
  SetModelViewMatrix(nullptr);
  // Outline and fill may cover the same pixels, yet none is lowered twice: at level 2 a pixel goes
  // to 1 and then no longer matches 2.
  DrawClipBoundary(clip, m);
  DrawClipRegion(clip, m);
  --m_clipLevel;
  StopStencilWriting(STENCIL_CLIP);
}

// Raises the clip level like a pushed clip, but takes window coordinates. The flag set here makes
// ClearStencil wipe the buffer even when the level is back at 0.
void CVyGLImplCommon::SetClipPath(const std::vector<OdGePoint2d>& path)
{
  ArraysInfoStateRestorer restorer(this);
  DisableArrays();
  m_clipPathDrawn = true;
  StartStencilWriting(STENCIL_CLIP, GL_INCR);
  if (m_drawInfo) {
    // Window coordinates: x and y from 0 to the output size, y down.
    const double w = m_drawInfo->m_width > 0 ? m_drawInfo->m_width : 1;
    // A size of zero or less becomes 1, which keeps the divisions below defined.
    const double h = m_drawInfo->m_height > 0 ? m_drawInfo->m_height : 1;
    // The shift stands in the last four values. For a width of 800, x 0 goes to -1 and 800 to 1,
    // while y 0 goes to 1 and the full height to -1.
    const double p[16] = {2 / w, 0, 0, 0, 0, -2 / h, 0, 0, 0, 0, -0.001, 0, -1, 1, 0, 1};
    PushProjectionMatrix();
    SetProjectionMatrix(p);
  }
  simpleDrawPolygons(CVyClipInfo::PolygonToConvexPolygons(path), nullptr);
  ++m_clipLevel;
  if (m_drawInfo)
    PopProjectionMatrix();
  StopStencilWriting(STENCIL_CLIP);
}

// Leaves the depth and stencil tests off and both matrices replaced, so a caller that needs them
// must set them again.
void CVyGLImplCommon::drawFullScreenQuad()
{
  Disable(GL_DEPTH_TEST);
  Disable(GL_STENCIL_TEST);
  SetProjectionMatrix(nullptr);
  SetModelViewMatrix(nullptr);
  VyGLCommonStuff::CVyGLStaticVBOBuffers* statics = m_context ? m_context->GetStaticVBOs() : nullptr;
  if (statics && statics->AreQuadsReady()) {
    const VyGLCommonStuff::StaticQuad& quad = statics->FullScreenQuad();
    VBOInfoWeak info;
    info.names[VY_BUFFER_VERTEX] = quad.buffer.name();
    info.names[VY_BUFFER_TEXCOORD] = quad.buffer.name();
    // Positions and texture coordinates lie in one buffer, the latter from this offset on.
    info.offsets[VY_BUFFER_TEXCOORD] = quad.texCoordOffset;
    info.vertexCount = quad.vertexCount;
    SetVBOInfo(info, 0.0, false);
  } else {
    static const float kTexCoords[8] = {0, 0, 0, 1, 1, 0, 1, 1};
    // Ordered for a triangle strip and matched with the texture coordinates above: (-1,-1) takes
    // (0,0) and (1,1) takes (1,1).
    static const OdGePoint3d kCorners[4] = {{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}};
    EnableArray(VY_TEXCOORD_ARRAY);
    SetTextureCoordArray(kTexCoords, 4);
    SetVertexArray(kCorners, 4);
  }
  DrawArray(GL_TRIANGLE_STRIP, 4, 0);
  DisableArrays();
}

void CVyGLImplCommon::resizeFilteringFBOs(int width, int height)
{
  if (width == m_filterWidth && height == m_filterHeight)
    return;
  // Stored before the buffers are made, so a size that fails is not tried again on each call.
  m_filterWidth = width;
  m_filterHeight = height;
  destroyFilteringFBOs();
  if (width < 1 || height < 1)
    return;
  for (auto& buffer : m_filterFBOs) {
    buffer = std::make_unique<CVyGLFrameBufferImpl>(m_context);
    // A buffer that failed is dropped, and GetFilterFBO returns null for it, as it does for an
    // index out of range.
    if (!buffer->CreateBuffer(width, height, CVyGLBuffer::kFrameBufferObject, nullptr))
      buffer.reset();
  }
}

void CVyGLImplCommon::destroyFilteringFBOs()
{
  for (auto& buffer : m_filterFBOs)
    buffer.reset();
}

CVyGLFrameBufferImpl* CVyGLImplCommon::GetFilterFBO(size_t i) const
{
  return i < m_filterFBOs.size() ? m_filterFBOs[i].get() : nullptr;
}

// Highlights for as long as the object lives. Whether the colour array was on is noted before
// startHighlighting runs, so that the destructor can turn it on again.
CVyGLImplCommon::CVyGLHighlighter::CVyGLHighlighter(CVyGLImplCommon* gl, VyDrawPrimitive primitive)
  : m_gl(gl), m_primitive(primitive), m_colorArray(gl->IsArrayEnabled(VY_COLOR_ARRAY))
{
  m_gl->startHighlighting(m_primitive);
}

CVyGLImplCommon::CVyGLHighlighter::~CVyGLHighlighter()
{
  m_gl->stopHighlighting(m_primitive);
  if (m_colorArray)
    m_gl->EnableArray(VY_COLOR_ARRAY);
}
