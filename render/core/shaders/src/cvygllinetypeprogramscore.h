#pragma once

// The linetype programs of the core profile: their vertex and geometry stages give every
// fragment its position in the dash pattern, and the fragment stage generated for the linetype
// (the linetype cache's text) keeps the fragments on dashes. Thin lines with the pattern laid
// per segment on the GPU, wide rounded bands the same way, wide bands and thin lines with the
// coordinates per vertex ("vLtCoords"), and wide polylines drawn as enlarged triangles.
#include <optional>
#include <string>

#include "cvyglcoreprograms.h"

struct CVyLineTypeParams;

namespace VyGLLineTypeCoreCode
{
std::string LinearLineTypeVShader(const std::string& version);
std::string LinearLineTypeGShader(const std::string& version);
std::string LTLWGShader(const std::string& version);
std::string PLTLWVShader(const std::string& version);
std::string PLTLWGShader(const std::string& version);
std::string WidePLHLGShader(const std::string& version);
} // namespace VyGLLineTypeCoreCode

// The linetype uniforms of the programs that lay the pattern on the GPU.
struct ALineTypeParams
{
  GLint patternLength = -1;
  GLint scale = -1;
  GLint halfScaledPixelSize = -1;
  GLint firstDashLen = -1;
  void init(CVyGLShaderProgramCommonES& program);
  // Every call uploads: the values change with every line type.
  void setParams(CVyGLShaderProgramCommonES& program, CVyGL* gl);
};

// The uniforms and the attribute of the programs that take the coordinates per vertex.
struct PLineTypeParams
{
  GLint patternLength = -1;
  GLint scale = -1;
  GLint halfScaledPixelSize = -1;
  GLint ltCoords = -1;
  void init(CVyGLShaderProgramCommonES& program);
  void setParams(CVyGLShaderProgramCommonES& program, CVyGL* gl);
  // Half a pixel in pattern units (widened a little): the renderer's pixel size over the scaled
  // pattern; 0 without a renderer or a pattern.
  static float getHalfScaledVal(CVyGL* gl, const CVyLineTypeParams& params);
  static VyGLCommonStuff::AttribData attribData();
};

class CVyGLLinearLineTypeProgramCore : public CVyGL2DOptimizedBase_Lines
{
public:
  CVyGLLinearLineTypeProgramCore(const CVyGLShaderManagerCoreProfile* manager, const std::string& fragment);
  bool SetParams(CVyGL* gl) override;
  static CVyGLShaderPtr VShader(const CVyGLShaderManagerCoreProfile* manager);
  static CVyGLShaderPtr GShader(const CVyGLShaderManagerCoreProfile* manager);

private:
  CVyGLLinearLineTypeProgramCore(const CVyGLShaderManagerCoreProfile* manager, const CoreStages& stages);
  ALineTypeParams m_lt;
};

class CVyGL_LT_LW_Program : public CVyGL2DOptimizedBase_Lines
{
public:
  CVyGL_LT_LW_Program(const CVyGLShaderManagerCoreProfile* manager, const std::string& fragment);
  bool SetParams(CVyGL* gl) override;
  static CVyGLShaderPtr GShader(const CVyGLShaderManagerCoreProfile* manager);

private:
  CVyGL_LT_LW_Program(const CVyGLShaderManagerCoreProfile* manager, const CoreStages& stages);
  ALineTypeParams m_lt;
  LineWidthParams m_width;
  PolyStippleSampler<glsl3_3> m_sampler;
};

class CVyGL_PLT_LW_Program : public CVyGL2DOptimizedBase_Lines
{
public:
  CVyGL_PLT_LW_Program(const CVyGLShaderManagerCoreProfile* manager, const std::string& fragment);
  CVyGL_PLT_LW_Program(const CVyGLShaderManagerCoreProfile* manager, ShadersCode code);
  bool SetParams(CVyGL* gl) override;
  std::optional<VyGLCommonStuff::AttribData> GetAttribInfo(const std::string& name) override;
  static CVyGLShaderPtr VShader(const CVyGLShaderManagerCoreProfile* manager);
  static CVyGLShaderPtr GShader(const CVyGLShaderManagerCoreProfile* manager);

private:
  CVyGL_PLT_LW_Program(const CVyGLShaderManagerCoreProfile* manager, const CoreStages& stages);
  void init(const CVyGLShaderManagerCoreProfile* manager);
  PLineTypeParams m_plt;
  LineWidthParams m_width;
  PolyStippleSampler<glsl3_3> m_sampler;
};

class CVyGL_WidePL_HL_Program : public CVyGL_PLT_LW_Program
{
public:
  CVyGL_WidePL_HL_Program(const CVyGLShaderManagerCoreProfile* manager, const std::string& fragment);
  uint32_t GetPossibleDrawModes() const override { return 3; }
  static CVyGLShaderPtr GShader(const CVyGLShaderManagerCoreProfile* manager);

private:
  CVyGL_WidePL_HL_Program(const CVyGLShaderManagerCoreProfile* manager, const CoreStages& stages);
};

// Thin lines whose pattern coordinates come with the vertices.
class CVyGLPLineTypeProgramCore : public CVyGL2DOptimizedBase_Lines
{
public:
  CVyGLPLineTypeProgramCore(const CVyGLShaderManagerCoreProfile* manager, const std::string& fragment);
  bool SetParams(CVyGL* gl) override;
  std::optional<VyGLCommonStuff::AttribData> GetAttribInfo(const std::string& name) override;

private:
  CVyGLPLineTypeProgramCore(const CVyGLShaderManagerCoreProfile* manager, const CoreStages& stages);
  PLineTypeParams m_plt;
};
