#pragma once

// The fixed programs of the core profile that are its own: the plain 2D program, the line-weight
// bands, round sized points, the two highlighters, the auto-normal surfaces and the 4.10
// gaussian blur; and the CoreShaders stages they are built from.
#include <array>
#include <memory>

#include "cvyglcommonprograms.h"
#include "cvyglshaderprogram.h"
#include "vyglshaderscorecode.h"

class CVyGLShaderManagerCoreProfile;
class QOpenGLFunctions_4_1_Core;

using CVyGLShaderPtr = std::shared_ptr<CVyGLShader>;

// The compiled stages of the core texts, at the manager's GLSL level.
namespace CoreShaders
{
CVyGLShaderPtr Compile(const CVyGLShaderManagerCoreProfile* manager, ShaderType type,
                       const std::string& text);
#define VY_CORE_STAGE(name) CVyGLShaderPtr name(const CVyGLShaderManagerCoreProfile* manager);
VY_CORE_STAGE(DrawOrderVertex)
VY_CORE_STAGE(DrawOrderFragment)
VY_CORE_STAGE(DrawOrderFlatFragment)
VY_CORE_STAGE(PLineTypeVertex)
VY_CORE_STAGE(PhongVShader)
VY_CORE_STAGE(PhongFShader)
VY_CORE_STAGE(BufferCopyVShader)
VY_CORE_STAGE(BufferCopyFShader)
VY_CORE_STAGE(Simple3DVShader)
VY_CORE_STAGE(Simple3DFShader)
VY_CORE_STAGE(BlitVertex)
VY_CORE_STAGE(WidthFragment)
VY_CORE_STAGE(GaussianFragment)
VY_CORE_STAGE(AlphaBlitFragment)
VY_CORE_STAGE(ImageOptionsVertex)
VY_CORE_STAGE(ImageOptionsFragment)
VY_CORE_STAGE(MonochromeImageFragment)
#undef VY_CORE_STAGE
CVyGLShaderPtr FlatModeVShader(const CVyGLShaderManagerCoreProfile* manager, const std::string& qualifier);
CVyGLShaderPtr FlatModeFShader(const CVyGLShaderManagerCoreProfile* manager, const std::string& qualifier);
} // namespace CoreShaders

// Stages of one program kept alive while the program is built from them.
struct CoreStages
{
  CVyGLShaderPtr vertex, geometry, fragment;
  ShadersCode code() const { return {vertex.get(), geometry.get(), fragment.get()}; }
};

class CVyGL2DOptimizedProgramCore1 : public CVyGL2DOptimizedBase
{
public:
  using CVyGL2DOptimizedBase::CVyGL2DOptimizedBase;
};

// What CVyGL2DOptimizedProgramCore1 draws under flat shading, from the flat colour alone.
class CVyGL2DOptimizedFlatProgramCore : public CVyGL2DOptimizedBase
{
public:
  using CVyGL2DOptimizedBase::CVyGL2DOptimizedBase;
};

class CVyGL2DOptimizedBase_Lines : public CVyGL2DOptimizedBase
{
public:
  using CVyGL2DOptimizedBase::CVyGL2DOptimizedBase;
  uint32_t GetPossibleDrawModes() const override { return 2; }
};

// Plain or screen-pattern drawing: a fragment subroutine on 4.10, the uniform "bPlain" on 3.30.
template <class Tag>
struct PolyStippleSampler;

template <>
struct PolyStippleSampler<glsl4_1>
{
  GLint sampler = -1;
  GLuint plain = 0xFFFFFFFFu;
  GLuint highlighted = 0xFFFFFFFFu;
  void init(CVyGLShaderProgramCommonES& program, const CVyGLShaderManagerCoreProfile* manager);
  void setParams(CVyGLShaderProgramCommonES& program, CVyGL* gl);
};

template <>
struct PolyStippleSampler<glsl3_3>
{
  GLint sampler = -1;
  GLint plainLocation = -1;
  bool plainSent = false;
  void init(CVyGLShaderProgramCommonES& program, const CVyGLShaderManagerCoreProfile* manager);
  void setParams(CVyGLShaderProgramCommonES& program, CVyGL* gl);
};

// Line width in pixels and the viewport block that turns device offsets into pixels.
struct LineWidthParams
{
  GLint viewportMatrix = -1;
  GLint viewportMatrixInverse = -1;
  GLint lineWidth = -1;
  float lineWidthSent = 0.0f;
  std::array<float, 4> viewportSent{0, 0, 0, 0};
  void init(CVyGLShaderProgramCommonES& program);
  void setParams(CVyGLShaderProgramCommonES& program, CVyGL* gl);
};

// Bands with half-disc caps.
struct RoundedLWShader
{
  static CVyGLShaderPtr GShader(const CVyGLShaderManagerCoreProfile* manager);
  template <class Tag>
  static CVyGLShaderPtr FShader(const CVyGLShaderManagerCoreProfile* manager);
};

// Bands with square ends, no extension past the end points.
struct SimpleLWShader
{
  static CVyGLShaderPtr GShader(const CVyGLShaderManagerCoreProfile* manager);
  template <class Tag>
  static CVyGLShaderPtr FShader(const CVyGLShaderManagerCoreProfile* manager);
};

template <class Tag>
struct SizedPointsShader
{
  static CVyGLShaderPtr FShader(const CVyGLShaderManagerCoreProfile* manager);
};

template <class Band, class Tag>
class CVyGLLineWeightLinesProgramCore : public CVyGL2DOptimizedBase_Lines
{
public:
  explicit CVyGLLineWeightLinesProgramCore(const CVyGLShaderManagerCoreProfile* manager);
  CVyGLLineWeightLinesProgramCore(const CVyGLShaderManagerCoreProfile* manager,
                                  VyGLCommonStuff::ProgramBinary binary);
  bool SetParams(CVyGL* gl) override;

private:
  CVyGLLineWeightLinesProgramCore(const CVyGLShaderManagerCoreProfile* manager, const CoreStages& stages);
  void init(const CVyGLShaderManagerCoreProfile* manager);
  PolyStippleSampler<Tag> m_sampler;
  LineWidthParams m_width;
};

template <class Tag>
class CVyGLSizedPointsProgram : public CVyGL2DOptimizedBase
{
public:
  explicit CVyGLSizedPointsProgram(const CVyGLShaderManagerCoreProfile* manager);
  CVyGLSizedPointsProgram(const CVyGLShaderManagerCoreProfile* manager,
                          VyGLCommonStuff::ProgramBinary binary);
  bool SetParams(CVyGL* gl) override;
  uint32_t GetPossibleDrawModes() const override { return 1; }

private:
  CVyGLSizedPointsProgram(const CVyGLShaderManagerCoreProfile* manager, const CoreStages& stages);
  PolyStippleSampler<Tag> m_sampler;
};

// Dashes a highlighted line by the line-stipple pattern, 16 pixels a pattern per repeat factor.
class CVyGLLineStippleProgram : public CVyGL2DOptimizedBase_Lines
{
public:
  explicit CVyGLLineStippleProgram(const CVyGLShaderManagerCoreProfile* manager);
  CVyGLLineStippleProgram(const CVyGLShaderManagerCoreProfile* manager,
                          VyGLCommonStuff::ProgramBinary binary);
  bool SetParams(CVyGL* gl) override;
  bool UnsetParams(CVyGL* gl) override;
  void init();

  static CVyGLShaderPtr CreateLineHighlighterGShader(const CVyGLShaderManagerCoreProfile* manager);
  static CVyGLShaderPtr CreateLineHighlighterFShader(const CVyGLShaderManagerCoreProfile* manager);

private:
  CVyGLLineStippleProgram(const CVyGLShaderManagerCoreProfile* manager, const CoreStages& stages);
  GLint m_viewportMatrix = -1;
  GLint m_factor = -1;
  bool m_polygonOffsetWasOn = false;
  GLint m_patternSampler = -1;
};

// Leaves out the pixels of a triangle where the 32 x 32 screen pattern is clear.
class CVyGLTriangleHighlighterProgramCore : public CVyGL2DOptimizedBase
{
public:
  explicit CVyGLTriangleHighlighterProgramCore(const CVyGLShaderManagerCoreProfile* manager);
  CVyGLTriangleHighlighterProgramCore(const CVyGLShaderManagerCoreProfile* manager,
                                      VyGLCommonStuff::ProgramBinary binary);
  bool SetParams(CVyGL* gl) override;
  uint32_t GetPossibleDrawModes() const override { return 3; }
  static CVyGLShaderPtr FShader(const CVyGLShaderManagerCoreProfile* manager);

private:
  CVyGLTriangleHighlighterProgramCore(const CVyGLShaderManagerCoreProfile* manager, const CoreStages& stages);
  GLint m_patternSampler = -1;
};

// Lit triangles whose face normal the graphics card computes.
class CVyGLAutoNormalShaderCore : public CVyGLLightShader
{
public:
  explicit CVyGLAutoNormalShaderCore(const CVyGLShaderManagerCoreProfile* manager);
  CVyGLAutoNormalShaderCore(const CVyGLShaderManagerCoreProfile* manager,
                            VyGLCommonStuff::ProgramBinary binary);
  uint32_t GetPossibleDrawModes() const override { return 3; }
  static CVyGLShaderPtr VShader(const CVyGLShaderManagerCoreProfile* manager);
  static CVyGLShaderPtr GShader(const CVyGLShaderManagerCoreProfile* manager);
  static CVyGLShaderPtr FShader(const CVyGLShaderManagerCoreProfile* manager);

protected:
  CVyGLAutoNormalShaderCore(const CVyGLShaderManagerCoreProfile* manager, const CoreStages& stages);
};

// The same lighting drawn as each triangle's closed outline, for triangles too thin to fill.
class CVyGLAutoNormalThinFixShaderCore : public CVyGLAutoNormalShaderCore
{
public:
  explicit CVyGLAutoNormalThinFixShaderCore(const CVyGLShaderManagerCoreProfile* manager);
  CVyGLAutoNormalThinFixShaderCore(const CVyGLShaderManagerCoreProfile* manager,
                                   VyGLCommonStuff::ProgramBinary binary);
  static CVyGLShaderPtr GShader(const CVyGLShaderManagerCoreProfile* manager);
};

class CVyGLGaussianBlurProgram4_1 : public CVyGLGaussianBlurProgramBase
{
public:
  explicit CVyGLGaussianBlurProgram4_1(const CVyGLShaderManagerCoreProfile* manager);
  CVyGLGaussianBlurProgram4_1(const CVyGLShaderManagerCoreProfile* manager,
                              VyGLCommonStuff::ProgramBinary binary);
  bool SetParams(CVyGL* gl) override;
  void init(const CVyGLShaderManagerCoreProfile* manager);
  static CVyGLShaderPtr FShader(const CVyGLShaderManagerCoreProfile* manager);

private:
  CVyGLGaussianBlurProgram4_1(const CVyGLShaderManagerCoreProfile* manager, const CoreStages& stages);
  GLuint m_horizontal = 0xFFFFFFFFu;
  GLuint m_vertical = 0xFFFFFFFFu;
};
