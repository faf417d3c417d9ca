/*
 * Draws through the OpenGL 3.3 core functions on top of the state cache, arrays and program
 * switching of CVyGLApiCommonES. DrawElements picks a program, switches to it, applies the cached
 * state, flushes the bound vertex array and then issues a base-vertex draw. Highlighting and the
 * polygon offset fix wrap that same path with changed state. Without core functions the direct GL
 * calls are skipped and DrawElements returns false.
 */
#include "cvyglimplcoreprofile.h"

#include "cvygllinetypecachecore.h"
#include "cvyglshaderprogram.h"
#include "cvyindexedvertexdata.h"

#include <QOpenGLContext>

#include <cstring>

#include "cvyglplatformcontextcommon.h"
#include "cvyglshadermanager.h"
#include "cvyglshaderprogram.h"
#include "cvyviewdrawinfo.h"
#include "vyglcall.h"

namespace
{

constexpr GLenum kPrimitiveRestart = 0x8F9D; // GL_PRIMITIVE_RESTART

// The manager of a function object made before the core programs are installed: it knows the
// switching protocol and the matrices but starts no program by name.
class CoreManagerWithoutPrograms : public CVyGLShaderManagerCommon
{
public:
  using CVyGLShaderManagerCommon::CVyGLShaderManagerCommon;
  void Initialize() override {}
  bool StartMonochromeImageOptionsShader(CVyGLCommonRenderer*) override { return false; }
  bool StartImageOptionsShader(CVyGLCommonRenderer*) override { return false; }
  bool StartWidthFilterProgram(CVyGL*, double, double, unsigned) override { return false; }
  bool StartAlphaBlitProgram(CVyGL*) override { return false; }
  void setAlphaBlitOpacityAndOriginCoeff(float, float) override {}
  bool StartGouraudModeProgram(CVyGL*) override { return false; }
  bool StartPhongShaderProgram(CVyGL*) override { return false; }
  bool StartFlatModeProgram(CVyGL*) override { return false; }
  bool Start2DOptimizedProgram(CVyGL*) override { return false; }
  bool Start3DSimpleProgram(CVyGL*) override { return false; }
  bool StartBufferCopyProgram(CVyGL*) override { return false; }
};

std::unique_ptr<CVyGLShaderManagerCommon> makeManagerWithoutPrograms(CVyGL* gl)
{
  return std::make_unique<CoreManagerWithoutPrograms>(gl);
}

// Handing out a reference to a function-local static lets the setter replace the factory, and
// initialises it on first use, even from another file's static initialiser.
CVyGLImplCoreProfile::ShaderManagerFactory& factory()
{
  static CVyGLImplCoreProfile::ShaderManagerFactory f = &makeManagerWithoutPrograms;
  return f;
}

} // namespace

namespace VyGLCoreStuff
{

VertexArrayObjectCore::VertexArrayObjectCore(QOpenGLFunctions_3_3_Core* core, QOpenGLFunctions* gl,
                                             size_t arrayBuffers, size_t indexBuffers, bool noBuffers)
  : VertexArrayObject(gl, arrayBuffers, indexBuffers, noBuffers), m_core(core)
{
  if (!noBuffers && m_core)
    m_array = VyGLObject::Create(VyGLObjectKind::VertexArray);
}

// The array goes before the buffers of the base, as it refers to them.
VertexArrayObjectCore::~VertexArrayObjectCore() { m_array.reset(); }

void VertexArrayObjectCore::Bind()
{
  if (m_core)
    VY_GL(m_core->glBindVertexArray(m_array.name()));
}

} // namespace VyGLCoreStuff

// The factory runs before the base is constructed, so it may store the pointer it gets but must
// not call through it.
CVyGLImplCoreProfile::CVyGLImplCoreProfile(CVyGLPlatformContextCommon* context,
                                           QOpenGLFunctions_3_3_Core* core)
  : CVyGLApiCommonES(context, factory()(this)), m_core(core)
{
  m_maxLights = 6;
  CreateLineTypeCache();
}

CVyGLImplCoreProfile::~CVyGLImplCoreProfile() { destroyFilteringFBOs(); }

// Null brings back the manager without programs. The factory is read during construction, so
// objects already built keep the manager they have.
void CVyGLImplCoreProfile::SetShaderManagerFactory(ShaderManagerFactory f)
{
  factory() = f ? f : &makeManagerWithoutPrograms;
}

void CVyGLImplCoreProfile::Enable(GLenum cap)
{
  // Core GL has no enable switch for fixed-function texturing and would raise GL_INVALID_ENUM for
  // GL_TEXTURE_2D, so these caps are dropped before they reach the state cache.
  if (cap == 0x0DE0 || cap == GL_TEXTURE_2D || cap == 0x0BC0)
    return;
  m_stateCache.Enable(cap);
}

void CVyGLImplCoreProfile::Disable(GLenum cap)
{
  if (cap == 0x0DE0 || cap == GL_TEXTURE_2D || cap == 0x0BC0)
    return;
  m_stateCache.Disable(cap);
}

void CVyGLImplCoreProfile::SetPointSize(float size)
{
  if (m_core)
    VY_GL(m_core->glPointSize(size));
  CVyGLApiCommonES::SetPointSize(size);
}

void CVyGLImplCoreProfile::SetIndexArray(const uint32_t* indices, size_t count, int offset)
{
  m_arrays.SetIndexArray(indices, count, offset);
  // GL adds this to each index it fetches: with offset 100, index 3 reads vertex 103. The indices
  // themselves are uploaded unchanged, 4 bytes each, so 6 indices take 24 bytes.
  m_baseVertex = offset;
  VyGLCommonStuff::AttribData format;
  format.index = VY_INDEX_ARRAY;
  format.size = 1;
  format.type = GL_UNSIGNED_INT;
  SetVBOAndWriteData(format, indices, count * 4, GL_STREAM_DRAW);
}

void CVyGLImplCoreProfile::DisableArrays()
{
  CVyGLApiCommonES::DisableArrays();
  // A leftover base vertex would shift the vertices of the next draw that sets no index array of
  // its own.
  m_baseVertex = 0;
}

bool CVyGLImplCoreProfile::DrawElements(GLenum mode, size_t count, const uint32_t* indices, size_t offset)
{
  VyGLCommonStuff::CVyShaderChanger changer(this, GetCorrectShaderPriorToDraw(mode), mode);
  if (!changer.ok() || !m_core)
    return false;
  const GLenum type = m_currentVAO ? m_currentVAO->IndexType() : 0;
  // Without an index buffer the core profile cannot read indices from client memory.
  if (type == 0 && !indices)
    return false;
  // Both early returns lie above this call, so BeforeDraw is matched by AfterDraw. The cache is
  // applied afterwards, which lets state that BeforeDraw puts into it still reach this draw.
  BeforeDraw(mode);
  m_stateCache.Apply();
  if (m_currentVAO)
    m_currentVAO->FlushArrayState();
  if (type != 0) {
    // The offset counts indices while GL expects bytes into the bound index buffer: offset 6
    // becomes 24 for GL_UNSIGNED_INT and 12 for a 2-byte type.
    const uintptr_t bytes = offset * (type == GL_UNSIGNED_INT ? 4 : 2);
    VY_GL(m_core->glDrawElementsBaseVertex(mode, static_cast<GLsizei>(count), type,
                                           reinterpret_cast<const void*>(bytes), m_baseVertex));
  } else {
    VY_GL(m_core->glDrawElementsBaseVertex(mode, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                                           indices + offset, m_baseVertex));
  }
  AfterDraw(mode);
  return true;
}

// No value turns restart off. GL compares the restart index with the raw index before adding the
// base vertex, so pass it without the array offset.
bool CVyGLImplCoreProfile::SetPrimitiveRestart(std::optional<uint32_t> index)
{
  if (!index) {
    Disable(kPrimitiveRestart);
    return true;
  }
  Enable(kPrimitiveRestart);
  if (m_core)
    VY_GL(m_core->glPrimitiveRestartIndex(*index));
  return true;
}

// Draws the triangles filled and then as outlines, both without polygon offset. The polygon mode
// bypasses the state cache and must be put back by hand. On return the offset is enabled, whatever
// it was before.
void CVyGLImplCoreProfile::DrawFix58747(size_t count, const uint32_t* indices, size_t offset)
{
  Disable(GL_POLYGON_OFFSET_FILL);
  DrawElements(GL_TRIANGLES, count, indices, offset);
  if (m_core)
    VY_GL(m_core->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE));
  DrawElements(GL_TRIANGLES, count, indices, offset);
  if (m_core)
    VY_GL(m_core->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL));
  Enable(GL_POLYGON_OFFSET_FILL);
}

void CVyGLImplCoreProfile::HighLightTriangles(size_t count, const uint32_t* indices, size_t offset)
{
  // Either mode bit is enough: m_drawMode 0x09 passes through 0x08, while 0x03 draws nothing.
  if (m_highlightType != 0 || !m_drawInfo || !(m_drawInfo->m_drawMode & (0x04 | 0x08)) ||
      !m_triangleHighlightAllowed)
    return;
  CVyGLHighlighter highlighter(this, eDrawTriangles);
  DrawElements(GL_TRIANGLES, count, indices, offset);
}

void CVyGLImplCoreProfile::startHighlighting(VyDrawPrimitive)
{
  // Saved ahead of the early return because stopHighlighting restores the colour for every
  // highlight type. The type must stay the same between the two calls, or stopHighlighting would
  // restore values that were not saved here.
  m_savedColor = *GetColor();
  if (m_highlightType != 0)
    return;
  // The renderer's negative highlight colour and selection pattern come with the renderer;
  // until one is bound the current colour and mask stay.
  m_savedPolygonStippleOn = m_traits.m_polygonStippleOn;
  m_savedLineStippleOn = m_traits.m_lineStippleOn;
  // The mask is copied by bytes, since a kept pointer would follow later changes to the traits.
  std::memcpy(m_savedStippleMask, m_traits.polygonStippleMask(), sizeof m_savedStippleMask);
  m_savedStipplePattern = m_traits.m_lineStipplePattern;
  m_savedStippleFactor = m_traits.m_lineStippleFactor;
  EnablePolygonStipple(m_traits.polygonStippleMask());
  // 0xAAAA alternates single bits and factor 3 stretches each over three pixels, giving three off,
  // three on.
  EnableLineStipple(3, 0xAAAA);
  m_savedLineWidth = m_traits.m_lineWidth;
  SetLineWidth(1.0f);
}

void CVyGLImplCoreProfile::stopHighlighting(VyDrawPrimitive)
{
  SetColor(m_savedColor);
  if (m_highlightType != 0)
    return;
  SetLineWidth(m_savedLineWidth);
  if (m_savedLineStippleOn)
    EnableLineStipple(m_savedStippleFactor, m_savedStipplePattern);
  else
    DisableLineStipple();
  if (m_savedPolygonStippleOn)
    EnablePolygonStipple(m_savedStippleMask);
  else
    DisablePolygonStipple();
  SetColor(m_savedColor);
}

CVyGLShaderProgramCommon* CVyGLImplCoreProfile::GetCorrectShaderPriorToDraw(GLenum mode)
{
  // A line-typed draw draws lines with the program of its linetype; stipple and highlight
  // programs are chosen through a bound renderer; otherwise the current program draws.
  if (m_lineTypeCache && m_lineTypeCache->IsStarted()) {
    // Any mode other than these two, GL_LINE_LOOP included, asks for the triangle program.
    const int kind = mode == GL_LINES        ? CVyIndexedVertexData::kLines
                     : mode == GL_LINE_STRIP ? CVyIndexedVertexData::kLineStrip
                                             : CVyIndexedVertexData::kTriangles;
    CVyGLShaderProgramCommon* program = m_lineTypeCache->GetRightShader(kind);
    // A linetype program that is missing, unlinked or unfit for the mode falls through to the base
    // class's choice.
    if (program && program->isLinked() && CVyGLShaderManager::IsShaderCompatibleMode(program, mode))
      return program;
  }
  return CVyGLApiCommonES::GetCorrectShaderPriorToDraw(mode);
}

// The object owns the cache. A second call destroys the previous one, so pointers returned earlier
// become invalid.
CVyGLLineTypeCache* CVyGLImplCoreProfile::CreateLineTypeCache()
{
  m_lineTypeCache = std::make_unique<CVyGLLineTypeCacheCore>(this);
  return m_lineTypeCache.get();
}
