#pragma once

// A shader manager for the core-device tests whose 2D program draws in the vertex colour through
// the projection the function object hands it; every other program is refused.
#include <memory>

#include "cvyglshadermanager.h"
#include "cvyglshaderprogram.h"

namespace noru::test::render
{
inline const char* const kVertex =
  "#version 330 core\n"
  "in vec3 vPosition;\n"
  "in vec4 vColor;\n"
  "uniform mat4 projMat;\n"
  "out vec4 colour;\n"
  "void main() { gl_Position = projMat * vec4(vPosition, 1.0); colour = vColor; }\n";
inline const char* const kFragment = "#version 330 core\n"
                                     "in vec4 colour;\n"
                                     "out vec4 result;\n"
                                     "void main() { result = colour; }\n";

// A manager whose 2D program draws in the vertex colour through the renderer's projection.
class ColourManager : public CVyGLShaderManagerCommon
{
public:
  using CVyGLShaderManagerCommon::CVyGLShaderManagerCommon;
  void Initialize() override
  {
    auto vertex = CVyGLShaderProgramCommon::CreateShader(m_gl, VertexShader, kVertex);
    auto fragment = CVyGLShaderProgramCommon::CreateShader(m_gl, FragmentShader, kFragment);
    m_program =
      std::make_unique<CVyGLShaderProgramCommonES>(this, ShadersCode{vertex.get(), nullptr, fragment.get()});
  }
  bool StartMonochromeImageOptionsShader(CVyGLCommonRenderer*) override { return false; }
  bool StartImageOptionsShader(CVyGLCommonRenderer*) override { return false; }
  bool StartWidthFilterProgram(CVyGL*, double, double, unsigned) override { return false; }
  bool StartAlphaBlitProgram(CVyGL*) override { return false; }
  void setAlphaBlitOpacityAndOriginCoeff(float, float) override {}
  bool StartGouraudModeProgram(CVyGL*) override { return false; }
  bool StartPhongShaderProgram(CVyGL*) override { return false; }
  bool StartFlatModeProgram(CVyGL*) override { return false; }
  bool Start2DOptimizedProgram(CVyGL* gl) override { return StartProgram(gl, m_program.get()); }
  bool Start3DSimpleProgram(CVyGL*) override { return false; }
  bool StartBufferCopyProgram(CVyGL*) override { return false; }

  std::unique_ptr<CVyGLShaderProgramCommonES> m_program;
};

inline std::unique_ptr<CVyGLShaderManagerCommon> makeColourManager(CVyGL* gl)
{
  return std::make_unique<ColourManager>(gl);
}
} // namespace noru::test::render
