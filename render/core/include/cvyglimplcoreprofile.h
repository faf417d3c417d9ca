#pragma once

#include <QOpenGLFunctions_3_3_Core>

#include <memory>
#include <optional>

#include "cvyglapicommones.h"
#include "gldevice_export.h"
#include "vyglobject.h"

class CVyGLShaderManagerCommon;

namespace VyGLCoreStuff
{
// A vertex array object of the core profile: the common buffer bookkeeping and a real name,
// owned as a VyGLObject (a container: deleted only with the context that made it current).
class GLDEVICE_EXPORT VertexArrayObjectCore : public VyGLCommonStuff::VertexArrayObject
{
public:
  VertexArrayObjectCore(QOpenGLFunctions_3_3_Core* core, QOpenGLFunctions* gl, size_t arrayBuffers,
                        size_t indexBuffers, bool noBuffers);
  ~VertexArrayObjectCore() override;
  // The object without buffers binds 0.
  void Bind() override;
  GLuint Name() const { return m_array.name(); }

private:
  QOpenGLFunctions_3_3_Core* m_core;
  VyGLObject m_array;
};
} // namespace VyGLCoreStuff

// The function object of a core-profile platform context: indexed draws with a base vertex
// through vertex array objects, primitive restart, and capability switches through the state
// cache.
class GLDEVICE_EXPORT CVyGLImplCoreProfile : public CVyGLApiCommonES
{
public:
  // Makes the shader manager of a new function object.
  using ShaderManagerFactory = std::unique_ptr<CVyGLShaderManagerCommon> (*)(CVyGL* gl);

  CVyGLImplCoreProfile(CVyGLPlatformContextCommon* context, QOpenGLFunctions_3_3_Core* core);
  ~CVyGLImplCoreProfile() override;

  // The core profile's programs come from the manager this makes; until one is installed the
  // function objects get a manager that starts no program by name. Null puts that one back.
  static void SetShaderManagerFactory(ShaderManagerFactory factory);

  // GL_TEXTURE_1D, GL_TEXTURE_2D and GL_ALPHA_TEST are not capabilities of the core profile.
  void Enable(GLenum cap) override;
  void Disable(GLenum cap) override;
  void SetPointSize(float size) override;
  GLenum GetMonochromeImageFormat() const override { return 0x1903; } // GL_RED
  // The indices go to the index ring unchanged; offset is the base vertex of the next draws.
  void SetIndexArray(const uint32_t* indices, size_t count, int offset) override;
  void DisableArrays() override;
  bool DrawElements(GLenum mode, size_t count, const uint32_t* indices, size_t offset) override;
  bool SetPrimitiveRestart(std::optional<uint32_t> index) override;
  // Draws the triangles filled and as outlines, so that those thinner than a pixel show.
  void DrawFix58747(size_t count, const uint32_t* indices, size_t offset);
  void HighLightTriangles(size_t count, const uint32_t* indices, size_t offset);
  void startHighlighting(VyDrawPrimitive primitive) override;
  void stopHighlighting(VyDrawPrimitive primitive) override;
  CVyGLShaderProgramCommon* GetCorrectShaderPriorToDraw(GLenum mode) override;
  // The linetype cache of the function object; CreateLineTypeCache makes a new, empty one.
  CVyGLLineTypeCache* GetLineTypeCache() const override { return m_lineTypeCache.get(); }
  CVyGLLineTypeCache* CreateLineTypeCache();

  QOpenGLFunctions_3_3_Core* GetQOpenGLFunctionsCore() const { return m_core; }
  int32_t GetBaseVertex() const { return m_baseVertex; }

private:
  QOpenGLFunctions_3_3_Core* m_core;
  int32_t m_baseVertex = 0;
  uint32_t m_savedColor = 0;
  uint8_t m_savedStippleMask[CVyGLTraits::kPolygonStippleBytes] = {};
  int32_t m_savedStippleFactor = 1;
  float m_savedLineWidth = 1.0f;
  uint16_t m_savedStipplePattern = 0xFFFF;
  bool m_savedPolygonStippleOn = false;
  bool m_savedLineStippleOn = false;
  std::unique_ptr<CVyGLLineTypeCache> m_lineTypeCache;
};
