#pragma once

#include <optional>
#include <vector>

#include "cvyglapicommones.h"
#include "gldevice_export.h"

class CVyGLCacheCommon;

// The function object of a renderer that records into a vertex buffer cache: draws, model
// transforms, lights and material changes become cache commands, client vertex arrays become
// buffers of the cache, and nothing is drawn. Arrays that already live in GPU buffers (the
// vertex buffer storage, the static circles) are recorded by their buffer names.
class GLDEVICE_EXPORT CVyGLImplCoreProfileCallSaver : public CVyGLApiCommonES
{
public:
  // The cache is not owned and must outlive the object's recording.
  CVyGLImplCoreProfileCallSaver(CVyGLPlatformContextCommon* context, CVyGLCacheCommon* cache);
  ~CVyGLImplCoreProfileCallSaver() override;

  void BeginPainting(const CVyViewDrawInfo* info) override;
  // Remembers a constant normal; no constant value reaches OpenGL.
  void EnableValueAsArray(VY_ARRAY_TYPE array, GLenum type, const void* value) override;
  void SetProjectionMatrix(const double*) override {}
  // A changed matrix is recorded; the same one again is not.
  void SetModelViewMatrix(const double* matrix) override;
  bool DrawElements(GLenum mode, size_t count, const uint32_t* indices, size_t first) override;
  void DrawArray(GLenum mode, size_t count, size_t first) override;
  void SetLight(int index, const float* position, const float* diffuse, const float* ambient,
                const float* specular, const float* spotDirection, float spotCutoff) override;
  void DisableLight(int index) override;
  // Recorded: line strips of the storage part their strips by the restart index.
  bool SetPrimitiveRestart(std::optional<uint32_t> index) override;
  void OnMaterialTraitsUpdated() override;
  GLenum GetMonochromeImageFormat() const override { return 0x1906; } // GL_ALPHA
  void SetVBOAndAttribPointer(const VyGLCommonStuff::AttribData& format, GLuint buffer,
                              size_t count) override;
  // Client data stays in the arrays state until a draw uploads it into the cache.
  void SetVBOAndWriteData(const VyGLCommonStuff::AttribData& format, const void* data, size_t bytes,
                          GLenum usage) override;

  CVyGLCacheCommon* GetCache() const { return m_cache; }
  bool AreAttributesInBuffers() const { return m_attributesInBuffers; }
  // Draws refused for arrays that disagree with their counts.
  int GetRefusedDraws() const { return m_refusedDraws; }

private:
  // Uploads the client arrays of the arrays state (and, without an index array, the draw's own
  // indices) into the cache and points the attributes at them. False: nothing to record.
  bool UploadClientArrays(GLenum mode, size_t count, const uint32_t* indices, size_t& first, bool indexed);
  // The indices of an indexed draw, shifted by the arrays state's offset. False: refused.
  bool ClientIndexList(size_t count, const uint32_t* indices, size_t& first, std::vector<uint32_t>& list);
  void Record(GLenum indexType, GLenum mode, size_t count, size_t first);
  void Refuse(const char* why);

  CVyGLCacheCommon* m_cache;
  bool m_attributesInBuffers = false;
  float m_constantNormal[3] = {0, 0, 0};
  int m_refusedDraws = 0;
  std::optional<uint32_t> m_restart;
};
