#pragma once

#include "cvyglrenderer.h"
#include "gllegacy_export.h"

// The renderer of the compatibility profile: the common renderer without vertex buffers or a
// cache; grouped data is drawn from client arrays through the fixed-function function object,
// and into a display list while a cache records.
class GLLEGACY_EXPORT CVyGLRendererCompatibility : public CVyGLRenderer
{
public:
  CVyGLRendererCompatibility(CVyGLPlatformContextCommon* context, bool flag);
  ~CVyGLRendererCompatibility() override;

  // Lines, strips (index 0 separates strips: this profile has no primitive restart), points
  // and triangles from the node's own arrays; a node whose index or marker arrays disagree with
  // its range is refused with a protocol fault. Modifiers that move the data place its points on the processor.
  void DrawGroupedData(const CVyGsGroupedData& data, const CVyGsOffset& offset, bool secondIndices,
                       const OdGeExtents3d* extents, CVyModifierTransformations* modifiers) override;
  // The outlines of count / 3 indexed triangles, so that thin ones stay visible; with a program
  // asked for, nothing is drawn (this profile has no thin-triangle program).
  void DrawTriangleBoundaries(GLenum mode, size_t count, const uint32_t* indices, size_t offset, size_t,
                              bool useProgram);

  int GetClientDraws() const { return m_clientDraws; }
  int GetRefusedDraws() const { return m_refusedDraws; }

private:
  int m_clientDraws = 0;
  int m_refusedDraws = 0;
  std::vector<uint32_t> m_indices;
  std::vector<OdGePoint3d> m_placed;
};
