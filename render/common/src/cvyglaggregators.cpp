/*
 * Collects points, circles, boxes and lines into batches so that many small pushes become fewer GL
 * draws. A push appends points, colours and, for some kinds, sizes or indices, then flushes once
 * the batch reaches its limit. Flush sets up a neutral state (default program, null model matrix,
 * white colour) and calls the kind's FlushNoTransform, which draws and empties the batch. Points
 * and colours run in parallel, one colour per point, and indices count from the start of the
 * batch, so the arrays must be filled and cleared together.
 */
#include "cvyglaggregators.h"

#include <cmath>

#include "cvyglimplcommon.h"
#include "cvyglrenderer.h"
#include "cvyglshadermanager.h"

namespace
{
constexpr size_t kReservedPoints = 1040;
constexpr size_t kReservedIndices = 2048;
} // namespace

// ---------------------------------------------------------------- CVyAggregator

CVyAggregator::CVyAggregator(CVyGLImplCommon* gl) : m_gl(gl)
{
  m_points.reserve(kReservedPoints);
  m_colors.reserve(kReservedPoints);
}

CVyAggregator::~CVyAggregator() = default;

void CVyAggregator::clear()
{
  m_points.clear();
  m_colors.clear();
}

// Tested after the push, so a batch can pass the limit by one call's points. While flushing is
// disabled it goes on growing, and the next push after it is enabled again drains it.
void CVyAggregator::flushIfFull()
{
  if (m_points.size() >= kFlushLimit)
    Flush();
}

void CVyAggregator::Flush()
{
  if (!m_flushEnabled || m_points.empty())
    return;
  if (!m_gl) {
    clear();
    return;
  }
  CVyGLImplCommon::ArraysInfoStateRestorer restorer(m_gl);
  CVyGLCommonRenderer* renderer = m_gl->GetBoundRenderer();
  CVyGLShaderManager* manager = m_gl->GetShaderManager();
  // Read before DropToDefault changes the program; the last step uses it to start the draw order
  // program again.
  const bool drawOrder = manager && manager->IsDrawOrderActive();
  if (manager)
    manager->DropToDefault(renderer);
  m_gl->SetModelViewMatrix(nullptr);
  const uint32_t* current = m_gl->GetColor();
  // Taken before SetColor below: GetColor returns a pointer to the live colour, so a later read
  // would give white. With neither renderer nor pointer the colour is opaque white.
  const uint32_t color = renderer ? renderer->GetCurrentColor() : (current ? *current : 0xFFFFFFFFu);
  m_gl->SetColor(0xFFFFFFFFu);
  const bool materialColors = m_gl->IsMaterialColorsInUse();
  const bool lit = m_gl->Traits().m_lightingOn;
  if (lit) {
    // The batch has no normals, so a lit draw gets one constant normal along z.
    static const float normal[3] = {0.0f, 0.0f, 1.0f};
    m_gl->EnableValueAsArray(VY_NORMAL_ARRAY, GL_FLOAT, normal);
    m_gl->SetColorMaterial(true);
  }
  FlushNoTransform();
  m_gl->SetColor(color);
  if (lit)
    m_gl->SetColorMaterial(materialColors);
  if (drawOrder && manager)
    manager->StartMultipleDrawOrderShader(renderer);
}

// ---------------------------------------------------------------- points

void CVyPointsAggregator::PushPoint(const OdGePoint3d& point, uint32_t color, bool skip)
{
  if (!skip) {
    m_points.push_back(point);
    m_colors.push_back(color);
  }
  flushIfFull();
}

void CVyPointsAggregator::FlushNoTransform()
{
  if (!m_points.empty() && m_gl) {
    m_gl->DisableArrays();
    m_gl->SetPointSize(1.0f);
    m_gl->SetVertexArray(m_points.data(), m_points.size());
    m_gl->SetColorArray(m_colors.data(), m_colors.size());
    m_gl->DrawArray(GL_POINTS, m_points.size(), 0);
    m_gl->DisableArrays();
  }
  clear();
}

// ---------------------------------------------------------------- circles

void CVyCirclesAggregator::PushCircle(const OdGePoint3d& center, uint32_t color, float size, bool skip)
{
  if (!skip) {
    m_points.push_back(center);
    m_colors.push_back(color);
    m_sizes.push_back(size);
  }
  flushIfFull();
}

void CVyCirclesAggregator::clear()
{
  CVyAggregator::clear();
  m_sizes.clear();
}

void CVyCirclesAggregator::DiskStrip(const OdGePoint3d& c, const OdGeVector3d& x, const OdGeVector3d& y,
                                     double r, OdGePoint3d out[16])
{
  // Alternately from both sides of the first direction: a strip over them fills the disk.
  static const int order[16] = {0, 1, 15, 2, 14, 3, 13, 4, 12, 5, 11, 6, 10, 7, 9, 8};
  // Sixteen directions, 22.5 degrees apart. Orders 0, 1, 15, 2 give 0, 22.5, 337.5 and 45 degrees
  // from y, so the strip zigzags across the disk and ends at 8, the point opposite the start.
  constexpr double step = 0.39269908169872414; // pi / 8
  for (int i = 0; i < 16; ++i) {
    const double a = order[i] * step;
    out[i] = c + (x * std::sin(a) + y * std::cos(a)) * r;
  }
}

void CVyCirclesAggregator::FlushNoTransform()
{
  CVyGLCommonRenderer* renderer = m_gl ? m_gl->GetBoundRenderer() : nullptr;
  if (!m_points.empty() && renderer) {
    m_gl->DisableArrays();
    m_gl->SetPointSize(1.0f);
    const OdGeMatrix3d w = renderer->GetPixelMatrix();
    const OdGeVector3d y = renderer->GetOutputUpAxis().normal();
    const OdGeVector3d z = renderer->GetOutputViewAxis().normal();
    const OdGeVector3d x = z.crossProduct(y).normal();
    // Pixels covered by one unit along y at p. Sizes are pixel diameters: size 10 at 2 pixels per
    // unit gives 10 / 2 * 0.5 = 2.5 units of radius.
    const auto pixelsPerUnit = [&](const OdGePoint3d& p) { return ((w * (p + y)) - (w * p)).length(); };
    const double s0 = pixelsPerUnit(m_points.front());
    // In a perspective view the scale changes with depth and is measured at each centre; otherwise
    // the first centre's scale serves the whole batch.
    const bool perspective = renderer->GetViewDrawInfo().m_projection == CVyViewDrawInfo::kPerspective;
    OdGePoint3d disk[16];
    for (size_t i = 0; i < m_points.size(); ++i) {
      const double s = perspective ? pixelsPerUnit(m_points[i]) : s0;
      // Written as !(s > 0.0) so that NaN fails as well; such a circle is skipped because no
      // usable radius can be divided out of its scale.
      if (!(s > 0.0) || !std::isfinite(s))
        continue;
      DiskStrip(m_points[i], x, y, m_sizes[i] / s * 0.5, disk);
      m_gl->SetVertexArray(disk, 16);
      m_gl->SetColor(m_colors[i]);
      m_gl->DrawArray(GL_TRIANGLE_STRIP, 16, 0);
    }
    m_gl->DisableArrays();
  }
  clear();
}

// ---------------------------------------------------------------- boxes

CVyBoxesAggregator::CVyBoxesAggregator(CVyGLImplCommon* gl, bool withPoints)
  : CVyAggregator(gl), m_withPoints(withPoints)
{
  m_indices.reserve(kReservedIndices);
}

void CVyBoxesAggregator::clear()
{
  CVyAggregator::clear();
  m_indices.clear();
}

void CVyBoxesAggregator::PushBox(const OdGePoint3d* corners, uint32_t color)
{
  if (corners) {
    // corners must hold four points. Taken before the insert, the base names the first new point:
    // for a second box b is 4 and the outline is 4-5, 5-6, 6-7, 7-4.
    const auto b = static_cast<int32_t>(m_points.size());
    m_points.insert(m_points.end(), corners, corners + 4);
    m_colors.insert(m_colors.end(), 4, color);
    m_indices.insert(m_indices.end(), {b, b + 1, b + 1, b + 2, b + 2, b + 3, b + 3, b});
  }
  flushIfFull();
}

void CVyBoxesAggregator::FlushNoTransform()
{
  if (!m_points.empty() && m_gl) {
    m_gl->DisableArrays();
    CVyGLLightingDisabler lighting(m_gl, m_withPoints);
    const auto* indices = reinterpret_cast<const uint32_t*>(m_indices.data());
    m_gl->SetVertexArray(m_points.data(), m_points.size());
    m_gl->SetColorArray(m_colors.data(), m_colors.size());
    m_gl->SetIndexArray(indices, m_indices.size(), 0);
    if (m_withPoints)
      m_gl->DrawElements(GL_POINTS, m_indices.size(), indices, 0);
    m_gl->DrawElements(GL_LINES, m_indices.size(), indices, 0);
    m_gl->DisableArrays();
  }
  clear();
}

// ---------------------------------------------------------------- lines

CVyLinesAggregator::CVyLinesAggregator(CVyGLImplCommon* gl) : CVyAggregator(gl)
{
  m_indices.reserve(kReservedIndices);
}

void CVyLinesAggregator::clear()
{
  CVyAggregator::clear();
  m_indices.clear();
}

void CVyLinesAggregator::PushLines(const OdGePoint3d* points, size_t count, const int32_t* indices,
                                   size_t indexCount, uint32_t color)
{
  bool valid = (points || count == 0) && (indices || indexCount == 0);
  // One bad index rejects the whole call: with count 3, indices 0 and 3 push nothing. The sign is
  // tested first, as a negative value cast to size_t would be huge.
  for (size_t k = 0; valid && k < indexCount; ++k)
    valid = indices[k] >= 0 && static_cast<size_t>(indices[k]) < count;
  // Indices naming points that were not pushed would draw whatever else lies in the batch.
  if (valid && count > 0) {
    const auto b = static_cast<int32_t>(m_points.size());
    m_points.insert(m_points.end(), points, points + count);
    m_colors.insert(m_colors.end(), count, color);
    for (size_t k = 0; k < indexCount; ++k)
      m_indices.push_back(indices[k] + b);
  }
  flushIfFull();
}

void CVyLinesAggregator::PushPolyline(const OdGePoint3d* points, size_t count, uint32_t color)
{
  if (points && count > 0) {
    const auto b = static_cast<int32_t>(m_points.size());
    m_points.insert(m_points.end(), points, points + count);
    m_colors.insert(m_colors.end(), count, color);
    // Three points at base 10 give 10-11 and 11-12. A single point gets no index and can show up
    // just through the GL_POINTS draw in FlushNoTransform.
    for (int32_t i = 0; i + 1 < static_cast<int32_t>(count); ++i) {
      m_indices.push_back(b + i);
      m_indices.push_back(b + i + 1);
    }
  }
  flushIfFull();
}

void CVyLinesAggregator::FlushNoTransform()
{
  if (!m_points.empty() && m_gl) {
    m_gl->DisableArrays();
    const uint32_t first = m_colors.front();
    m_gl->SetColor(first);
    m_gl->SetVertexArray(m_points.data(), m_points.size());
    m_gl->SetColorArray(m_colors.data(), m_colors.size());
    // True when the top byte, the alpha, is 255. The first colour decides for the whole batch.
    if (first >= 0xFF000000u)
      m_gl->DrawArray(GL_POINTS, m_points.size(), 0);
    const auto* indices = reinterpret_cast<const uint32_t*>(m_indices.data());
    if (!m_indices.empty()) {
      m_gl->SetIndexArray(indices, m_indices.size(), 0);
      m_gl->DrawElements(GL_LINES, m_indices.size(), indices, 0);
      CVyGLCommonRenderer* renderer = m_gl->GetBoundRenderer();
      if (renderer && renderer->DrawSecondTimeForHighlight(CVyIndexedVertexData::kLines)) {
        CVyGLImplCommon::CVyGLHighlighter highlighter(m_gl, eDrawLines);
        m_gl->DrawElements(GL_LINES, m_indices.size(), indices, 0);
      }
    }
    m_gl->DisableArrays();
  }
  clear();
}
