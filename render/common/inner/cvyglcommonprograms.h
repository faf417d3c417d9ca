#pragma once

// The program classes of the shader-based layers that both profiles share: the lit surface
// programs, the 2D base of the line and point programs, the screen filters and blits, and the
// raster image programs. The texts come from the profile; each class resolves its own uniforms
// after the base is built and uploads, as a rule, only values that changed.
#include <array>
#include <cmath>
#include <map>

#include "cvygl.h"
#include "cvyglshaderprogram.h"
#include "glcommon_export.h"

class GLCOMMON_EXPORT CVyGL2DOptimizedBase : public CVyGLShaderProgramCommonES
{
public:
  CVyGL2DOptimizedBase(const CVyGLShaderManagerCommon* manager, ShadersCode code);
  CVyGL2DOptimizedBase(const CVyGLShaderManagerCommon* manager, VyGLCommonStuff::ProgramBinary binary);

  bool SetParams(CVyGL* gl) override;
  void init();
  bool UseDrawOrderCached() const { return m_useDrawOrder; }
  // The draw-order uniform without touching the others; the manager's StopDrawOrder uses it.
  void SetUseDrawOrder(bool on);
  const Vec4& ParamsCached() const { return m_params; }

protected:
  GLint m_paramsLocation = -1;
  GLint m_useDrawOrderLocation = -1;
  GLint m_pointSizeLocation = -1;
  GLint m_flatShadeLocation = -1;
  Vec4 m_params{0, 0, 0, 0};
  bool m_useDrawOrder = false;
  bool m_flatShade = false;
};

class GLCOMMON_EXPORT CVyGLLightShader : public CVyGLShaderProgramCommonES
{
public:
  CVyGLLightShader(const CVyGLShaderManagerCommon* manager, ShadersCode code);
  CVyGLLightShader(const CVyGLShaderManagerCommon* manager, VyGLCommonStuff::ProgramBinary binary);

  bool SetParams(CVyGL* gl) override;
  bool NeedNormalMatrix() const override { return true; }
  virtual void SetLights(CVyGL* gl);
  void init();

  static constexpr int kMaxLights = 6;

protected:
  Vec4 m_globalAmbient{0, 0, 0, 0};
  float m_shininess = 0.0f;
  int32_t m_lightCount = 0;
  std::map<int, DirectionLight> m_lights;
  GLint m_globalAmbientLocation = -1;
  GLint m_shininessLocation = -1;
  GLint m_lightCountLocation = -1;
  GLint m_lightsLocation = -1;
  bool m_materialInUse = false;
  // NaN so that the first SetParams sends them.
  Vec4 m_specular{NAN, NAN, NAN, NAN};
  Vec4 m_ambient{NAN, NAN, NAN, NAN};
  Vec4 m_diffuse{NAN, NAN, NAN, NAN};
  GLint m_hasMaterialLocation = -1;
  GLint m_ambientLocation = -1;
  GLint m_diffuseLocation = -1;
  GLint m_specularLocation = -1;
  GLint m_pointSizeLocation = -1;
};

class GLCOMMON_EXPORT CVyGLPhongShader : public CVyGLLightShader
{
public:
  using CVyGLLightShader::CVyGLLightShader;
};
class GLCOMMON_EXPORT CVyGLGouraudShader : public CVyGLLightShader
{
public:
  using CVyGLLightShader::CVyGLLightShader;
};
class GLCOMMON_EXPORT CVyGLFlatModeShader : public CVyGLLightShader
{
public:
  using CVyGLLightShader::CVyGLLightShader;
};

class GLCOMMON_EXPORT CVyGLBufferCopyProgram : public CVyGLShaderProgramCommonES
{
public:
  CVyGLBufferCopyProgram(const CVyGLShaderManagerCommon* manager, ShadersCode code);
  CVyGLBufferCopyProgram(const CVyGLShaderManagerCommon* manager, VyGLCommonStuff::ProgramBinary binary);
  bool SetParams(CVyGL* gl) override;

private:
  GLint m_textureLocation = -1;
};

class GLCOMMON_EXPORT CVyGL3DSimpleProgramCore : public CVyGLShaderProgramCommonES
{
public:
  CVyGL3DSimpleProgramCore(const CVyGLShaderManagerCommon* manager, ShadersCode code);
  CVyGL3DSimpleProgramCore(const CVyGLShaderManagerCommon* manager, VyGLCommonStuff::ProgramBinary binary);
  bool SetParams(CVyGL* gl) override;

private:
  GLint m_pointSizeLocation = -1;
};

// Dilates the non-empty pixels of a picture by the line width and paints them in the highlight
// colour.
class GLCOMMON_EXPORT CVyGLWidthShader : public CVyGLShaderProgramCommonES
{
public:
  CVyGLWidthShader(const CVyGLShaderManagerCommon* manager, ShadersCode code);
  CVyGLWidthShader(const CVyGLShaderManagerCommon* manager, VyGLCommonStuff::ProgramBinary binary);
  bool SetParams(CVyGL* gl) override;
  // The picture's size in texels and the highlight colour (red in the low byte).
  void setAdditionalParams(double width, double height, uint32_t color);

private:
  void init();
  GLint m_textureLocation = -1;
  GLint m_widthLocation = -1;
  GLint m_psLocation = -1;
  GLint m_colorLocation = -1;
  double m_widthCache = -1.0;
  std::array<float, 2> m_ps{0, 0};
  std::array<float, 2> m_psCache{-1.0f, -1.0f};
  uint32_t m_color = 0;
  uint32_t m_colorCache = 0;
};

class GLCOMMON_EXPORT CVyGLGaussianBlurProgramBase : public CVyGLShaderProgramCommonES
{
public:
  CVyGLGaussianBlurProgramBase(const CVyGLShaderManagerCommon* manager, ShadersCode code);
  CVyGLGaussianBlurProgramBase(const CVyGLShaderManagerCommon* manager,
                               VyGLCommonStuff::ProgramBinary binary);
  // 0 horizontal, 1 vertical, anything else neither.
  void setBlurPassDirection(int direction) { m_direction = direction; }
  int GetBlurPassDirection() const { return m_direction; }

protected:
  GLint m_textureLocation = -1;
  int m_direction = 0;
};

class GLCOMMON_EXPORT CVyGLGaussianBlurProgram : public CVyGLGaussianBlurProgramBase
{
public:
  CVyGLGaussianBlurProgram(const CVyGLShaderManagerCommon* manager, ShadersCode code);
  CVyGLGaussianBlurProgram(const CVyGLShaderManagerCommon* manager, VyGLCommonStuff::ProgramBinary binary);
  bool SetParams(CVyGL* gl) override;
  void setAdditionalParams(int direction, double width, double height);

private:
  void init();
  GLint m_samplerLocation = -1;
  GLint m_passLocation = -1;
  GLint m_psLocation = -1;
  bool m_pass = true;
  double m_width = 1.0;
  double m_height = 1.0;
};

class GLCOMMON_EXPORT CVyGLAlphaBlitProgramCore : public CVyGLShaderProgramCommonES
{
public:
  CVyGLAlphaBlitProgramCore(const CVyGLShaderManagerCommon* manager, ShadersCode code);
  CVyGLAlphaBlitProgramCore(const CVyGLShaderManagerCommon* manager, VyGLCommonStuff::ProgramBinary binary);
  bool SetParams(CVyGL* gl) override;
  // A negative origin coefficient keeps the texel's alpha (times the opacity).
  void setOpacityAndOriginCoeff(float opacity, float originCoefficient);

private:
  void init();
  GLint m_textureLocation = -1;
  GLint m_opacityLocation = -1;
  GLint m_originLocation = -1;
  float m_opacity = 1.0f;
  float m_origin = -1.0f;
};

class GLCOMMON_EXPORT CVyGLImageOptionsShader : public CVyGLShaderProgramCommonES
{
public:
  CVyGLImageOptionsShader(const CVyGLShaderManagerCommon* manager, ShadersCode code);
  CVyGLImageOptionsShader(const CVyGLShaderManagerCommon* manager, VyGLCommonStuff::ProgramBinary binary);
  bool SetParams(CVyGL* gl) override;
  // Texture unit, transparency, object alpha, background colour and draw order.
  void CommonSetParams(CVyGL* gl);

protected:
  void init();
  GLint m_textureLocation = -1;
  GLint m_transparencyLocation = -1;
  GLint m_inputLocation = -1;
  GLint m_backColorLocation = -1;
  GLint m_useOrderLocation = -1;
  GLint m_zOrderLocation = -1;
  GLint m_objectAlphaLocation = -1;
};

class GLCOMMON_EXPORT CVyGLMonochromeImageOptionsShader : public CVyGLImageOptionsShader
{
public:
  CVyGLMonochromeImageOptionsShader(const CVyGLShaderManagerCommon* manager, ShadersCode code);
  CVyGLMonochromeImageOptionsShader(const CVyGLShaderManagerCommon* manager,
                                    VyGLCommonStuff::ProgramBinary binary);
  bool SetParams(CVyGL* gl) override;

private:
  GLint m_alphaGateLocation = -1;
};
