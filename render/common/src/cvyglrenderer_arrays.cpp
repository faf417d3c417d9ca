// The vertex arrays of the conveyor's shells, meshes and polygon pieces: the points as they
// come, normals in the Gouraud modes and true colours per vertex.
#include <algorithm>

#include "Gi/GiVertexData.h"
#include "Gi/GiWorldDraw.h"
#include "cvyglimplcommon.h"
#include "cvyglrenderer.h"

void CVyGLRenderer::CreateArrays(OdInt32 count, const OdGePoint3d* points, const OdGiVertexData* vertexData)
{
  if (!m_gl)
    return;
  ++m_arraysCreated;
  if ((GetVyGsTraitsCalculator().GetDrawFlags() & OdGiSubEntityTraits::kDrawGradientFill) &&
      !m_gl->IsSmoothShading()) {
    m_gl->SetSmoothShadeMode();
    m_shellSmooth = true;
  }
  m_gl->DisableArrays();
  m_gl->SetModelViewMatrix(nullptr);
  m_transformedPoints.clear();
  m_shellData = vertexData;
  if (count <= 0 || !points)
    return;
  m_gl->SetVertexArray(points, static_cast<size_t>(count));
  CreateVertexData(vertexData, count);
}

void CVyGLRenderer::CreateVertexData(const OdGiVertexData* vertexData, OdInt32 count)
{
  if (!vertexData || !m_gl || count <= 0)
    return;
  const auto n = static_cast<size_t>(count);
  if (vertexData->normals() &&
      (m_renderMode == kGouraudShaded || m_renderMode == kGouraudShadedWithWireframe)) {
    m_shellNormals.assign(vertexData->normals(), vertexData->normals() + n);
    m_gl->SetNormalArray(m_shellNormals.data(), n, false);
  }
  if (const OdCmEntityColor* colors = vertexData->trueColors()) {
    // Room for twice the need, so that shells of a similar size do not allocate again.
    if (m_shellColors.size() < n)
      m_shellColors.resize(2 * n);
    for (size_t i = 0; i < n; ++i) {
      // A colour by index gives its palette colour, the same bytes as a true colour would.
      const OdCmEntityColor& c = colors[i];
      m_shellColors[i] = static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
                         (static_cast<uint32_t>(c.blue()) << 16) | 0xFF000000u;
    }
    m_gl->SetColorArray(m_shellColors.data(), n);
  }
}

void CVyGLRenderer::DestroyArrays()
{
  m_shellData = nullptr;
  if (!m_gl)
    return;
  // A gradient fill's blending ends with its shell; the faces after it are flat again.
  if (m_shellSmooth) {
    m_gl->SetFlatShadeMode();
    m_shellSmooth = false;
  }
  m_gl->DisableArrays();
}

void CVyGLRenderer::DrawShellTriangles(const OdGePoint3d* points, OdInt32 count,
                                       const std::vector<uint32_t>& indices)
{
  if (!m_gl || indices.empty() || count <= 0 || !points || GetViewDrawInfo().m_noOutput ||
      !GetVyGsTraitsCalculator().IsVisible())
    return;
  SaveVisiblePoint(points[0]);
  // The points go to the output on the processor, as the pieces of polygons do.
  const OdGeVector3d* normals = nullptr;
  if (m_shellData && m_shellData->normals() &&
      (m_renderMode == kGouraudShaded || m_renderMode == kGouraudShadedWithWireframe))
    normals = m_shellNormals.data();
  const OdGePoint3d* placed = points;
  TransformGeometry(placed, static_cast<size_t>(count), normals, normals ? static_cast<size_t>(count) : 0,
                    nullptr);
  m_gl->SetModelViewMatrix(nullptr);
  m_gl->SetVertexArray(placed, static_cast<size_t>(count));
  if (normals)
    m_gl->SetNormalArray(normals, static_cast<size_t>(count), false);
  BeginFaces();
  m_gl->DrawElements(GL_TRIANGLES, indices.size(), indices.data(), 0);
  HighLightTriangles(indices.size(), indices.data(), 0);
  EndFaces();
}
