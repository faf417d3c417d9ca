#pragma once

#include "cvyglrenderer.h"
#include "gldevice_export.h"

class CVyGLImplCoreProfile;

// The renderer a core-profile platform context makes when it records into no cache. The core
// profile has no wide lines, no large points and no fixed-pipeline polygon mode for thin
// triangles, so point sets, indexed lines and lineweight lines go to the GPU through the core
// programs when they can; everything else is the renderer with vertex buffers.
class GLDEVICE_EXPORT CVyGLCoreRenderer : public CVyGLRendererWithVBO
{
public:
  CVyGLCoreRenderer(CVyGLPlatformContextCommon* context, bool forTrackers);
  ~CVyGLCoreRenderer() override;

  void DrawMultiplePoints(CVyIndexedVertexData data, const OdGeExtents3d* extents,
                          CVyModifierTransformations* modifiers) override;
  void DrawLinesIndexed(CVyIndexedVertexData data, const OdGeExtents3d* extents,
                        CVyModifierTransformations* modifiers) override;
  // Lines with a line weight through the lineweight segments program. True when the data is
  // done with (also when there was nothing to draw), false when the caller must draw it another
  // way.
  bool drawLinesLW(CVyIndexedVertexData data, const OdGeExtents3d* extents,
                   CVyModifierTransformations* modifiers);
  void DrawPolylineLW(int count, const OdGePoint3d* points) override;
  void DrawTriangleBoundaries(unsigned mode, size_t count, const uint32_t* indices, size_t first,
                              size_t baseVertex) override;
  // Outlines of triangles: through the thin-triangle fix program, or with the polygon mode.
  void DrawTriangleBoundaries(size_t count, const uint32_t* indices, size_t first, bool thinFix);
  bool DrawFromVBOProtected(const CVyGsGroupedData& data, const CVyGsOffset& offset, bool secondIndices,
                            const OdGeExtents3d* extents) override;

  // The passes of the GPU path that were drawn and those skipped (missing entry, too small),
  // since the renderer was made.
  int GetGPUPasses() const { return m_gpuPasses; }
  int GetSkippedPasses() const { return m_skippedPasses; }

private:
  CVyGLImplCoreProfile* core() const;
  bool shadersUsable() const;
  // One indexed draw of the data's arrays (already set) per modifier entry, each under the
  // entry's model-view; beforeDraw runs before every draw.
  template <class BeforeDraw>
  void modifierLoop(int kind, const CVyIndexedVertexData& data, const OdGeExtents3d* extents,
                    const CVyModifierTransformations* modifiers, BeforeDraw beforeDraw);
  void setDataArrays(const CVyIndexedVertexData& data, bool normals);

  int m_gpuPasses = 0;
  int m_skippedPasses = 0;
};
