/*
 * Declares the shader programs of the compatibility profile and the manager that owns them. Each
 * program class pairs static functions that create its shaders with uniform locations and a
 * SetParams that uploads the values. The image and automatic-normal programs each come as a base
 * and a variant; a protected tag constructor lets the variant link its own shaders. Programs with
 * per-call values take them through a setter that must run before SetParams. The manager holds one
 * instance of each program and hands out plain pointers to them.
 */
#pragma once

#include <memory>

#include "cvyglshadermanager.h"
#include "cvyglshaderprogram.h"
#include "gllegacy_export.h"

class CVyGLImplCommonCompatible;

// The programs of the compatibility profile (GLSL 1.20 over the fixed-function state) live in
// their own namespace: the shader-based profiles have like-named classes in the same process.
namespace gllegacy
{
// The value reaches the blur program as an int, where only the horizontal one is tested for.
enum VyFilterPassType
{
  eHorizontalPass = 0,
  eVerticalPass = 1,
};

// Brightness, contrast and fade of raster images.
class GLLEGACY_EXPORT CVyGLImageOptionsShader : public CVyGLShaderProgramCommon
{
public:
  // Compiles and links at once, so an OpenGL context has to be current.
  explicit CVyGLImageOptionsShader(CVyGLShaderManager* manager);
  // The function object must not be null here, although the renderer bound to it may be.
  bool SetParams(CVyGL* gl) override;
  void CommonSetParams(CVyGLCommonRenderer* renderer);
  void initImageOptionLocations();
  static std::shared_ptr<CVyGLShader> CreateImageOptionsVShader(CVyGL* gl);
  static std::shared_ptr<CVyGLShader> CreateImageOptionsFShader(CVyGL* gl);

  // A location of -1 means that the uniform wasn't found or hasn't been looked up.
  GLint m_texture1 = -1, m_transparency = -1, m_inputVector = -1, m_backColor = -1, m_useOrder = -1,
        m_zOrder = -1, m_objectAlpha = -1;

protected:
  // An empty tag that selects the constructor which links nothing.
  struct Monochrome
  {};
  CVyGLImageOptionsShader(CVyGLShaderManager* manager, Monochrome);
};

// The same for monochrome images, with the alpha gate.
class GLLEGACY_EXPORT CVyGLMonochromeImageOptionsShader : public CVyGLImageOptionsShader
{
public:
  explicit CVyGLMonochromeImageOptionsShader(CVyGLShaderManager* manager);
  bool SetParams(CVyGL* gl) override;
  static std::shared_ptr<CVyGLShader> CreateMonochromeImageOptionsFShader(CVyGL* gl);

  // Read only after this class has linked its program; the base knows nothing of it.
  GLint m_alphaGate = -1;
};

// Per-vertex draw orders (the fog coordinate) mapped to depth for 2D geometry.
class GLLEGACY_EXPORT CVyGLMultipleDrawOrderShader : public CVyGLShaderProgramCommon
{
public:
  explicit CVyGLMultipleDrawOrderShader(CVyGLShaderManager* manager);
  bool SetParams(CVyGL* gl) override;
  static std::shared_ptr<CVyGLShader> CreateMultipleDrawOrderShader(CVyGL* gl);

  // One vec4 for base, reciprocal divisor, upper limit and lower limit, so a single upload covers
  // them all.
  GLint m_params = -1;
  // The values last sent. They have to mirror the program's uniform exactly, or a needed upload is
  // skipped.
  float m_cache[4] = {0, 0, 0, 0};
  // Counts real uploads; calls answered by the cache don't raise it.
  int m_uploads = 0;
};

// A program with a geometry stage of the EXT_geometry_shader4 kind.
class GLLEGACY_EXPORT CVyGLGeometryShaderProgram : public CVyGLShaderProgramCommon
{
public:
  using CVyGLShaderProgramCommon::CVyGLShaderProgramCommon;
  // Input, output and count are the primitive types and the vertex limit of the geometry stage.
  // The count must cover every vertex the shader emits for one primitive.
  bool LinkShaderProgramGeomExt(const CVyGLShader* vertex, const CVyGLShader* geometry,
                                const CVyGLShader* fragment, unsigned input, unsigned output, int count);
};

// Lighting of triangles from face normals computed on the graphics card.
class GLLEGACY_EXPORT CVyGLAutoNormalShader : public CVyGLGeometryShaderProgram
{
public:
  explicit CVyGLAutoNormalShader(CVyGLShaderManager* manager);
  bool SetParams(CVyGL* gl) override;
  void initAutoNormalLocations();
  static std::shared_ptr<CVyGLShader> CreateAutoNormalVShader(CVyGL* gl);
  static std::shared_ptr<CVyGLShader> CreateAutoNormalGShader(CVyGL* gl);
  static std::shared_ptr<CVyGLShader> CreateAutoNormalFShader(CVyGL* gl);

  GLint m_lightCount = -1, m_lights = -1, m_globalAmbient = -1;

protected:
  // An empty tag with the same role as in the image programs: the derived class does the linking.
  struct WithMaterial
  {};
  CVyGLAutoNormalShader(CVyGLShaderManager* manager, WithMaterial);
};

// Lights the faces from ambient, diffuse, specular and shininess uniforms instead of the vertex
// colour; the lights are uploaded by the base class.
class GLLEGACY_EXPORT CVyGLAutoNormalShaderWithMaterial : public CVyGLAutoNormalShader
{
public:
  explicit CVyGLAutoNormalShaderWithMaterial(CVyGLShaderManager* manager);
  bool SetParams(CVyGL* gl) override;
  static std::shared_ptr<CVyGLShader> CreateAutoNormalGShaderWithMaterial(CVyGL* gl);

  GLint m_ambient = -1, m_diffuse = -1, m_specular = -1, m_shininess = -1;
};

// The full-screen filters of the highlight post-processing.
class GLLEGACY_EXPORT CVyGLGaussianBlurProgramCompatibility : public CVyGLShaderProgramCommon
{
public:
  explicit CVyGLGaussianBlurProgramCompatibility(CVyGLShaderManager* manager);
  bool SetParams(CVyGL* gl) override;
  // Width and height are in pixels of the sampled texture, since their reciprocals serve as the
  // step between texels.
  void setAdditionalParams(int pass, double width, double height);
  static std::shared_ptr<CVyGLShader> createVShader(CVyGL* gl);
  static std::shared_ptr<CVyGLShader> createFShader(CVyGL* gl);

  // The defaults give a horizontal pass over a 1 by 1 texture, so SetParams never divides by zero
  // before the setter has run.
  bool m_horizontal = true;
  double m_width = 1.0, m_height = 1.0;
  GLint m_sampler = -1, m_ps = -1, m_pass = -1;
};

// Thickens what is drawn in a texture and paints it in one highlight colour.
class GLLEGACY_EXPORT CVyGLWidthProgramCompatibility : public CVyGLShaderProgramCommon
{
public:
  explicit CVyGLWidthProgramCompatibility(CVyGLShaderManager* manager);
  bool SetParams(CVyGL* gl) override;
  // The colour is packed with red in the lowest byte and alpha in the highest. The width and
  // height are the texture size, not the line width, which comes from the traits.
  void setAdditionalParams(double width, double height, unsigned color);
  static std::shared_ptr<CVyGLShader> createFShader(CVyGL* gl);

  double m_width = 1.0, m_height = 1.0;
  uint32_t m_color = 0;
  GLint m_sampler = -1, m_lineWidth = -1, m_ps = -1, m_highlightColor = -1;
};

// Copies a texture to the screen with its alpha scaled or replaced.
class GLLEGACY_EXPORT CVyGLAlphaBlitProgramCompatibility : public CVyGLShaderProgramCommon
{
public:
  explicit CVyGLAlphaBlitProgramCompatibility(CVyGLShaderManager* manager);
  bool SetParams(CVyGL* gl) override;
  void setOpacityAndOriginCoeff(float opacity, float originCoefficient);
  static std::shared_ptr<CVyGLShader> createFShader(CVyGL* gl);

  GLint m_sampler = -1, m_opacityLocation = -1, m_originLocation = -1;
  // The defaults copy the texture unchanged: full opacity, and a negative origin coefficient that
  // turns the alpha override off.
  float m_opacity = 1.0f, m_origin = -1.0f;
};

// The shader manager of the compatibility function object. It owns the few programs that the
// fixed pipeline cannot stand in for; dropping to the default means drawing without a program.
class GLLEGACY_EXPORT CVyGLShaderManagerImpl : public CVyGLShaderManager
{
public:
  explicit CVyGLShaderManagerImpl(CVyGLImplCommonCompatible* gl);
  ~CVyGLShaderManagerImpl() override;

  // Builds the programs not yet built; false without shader support (nothing is built then).
  void Initialize() override;
  // Also false when errors have been recorded, even though the programs that did link are kept.
  bool Build();
  void StopDrawOrder() override;
  bool StartMonochromeImageOptionsShader(CVyGLCommonRenderer* renderer) override;
  bool StartImageOptionsShader(CVyGLCommonRenderer* renderer) override;
  bool StartMultipleDrawOrderShader(CVyGLCommonRenderer* renderer) override;
  bool StartAutoNormalShader(CVyGLCommonRenderer* renderer) override;
  // Callers must be ready for the null result.
  CVyGLShaderProgramCommon* GetAutoNormalThinTriangleFixProgram(CVyGL*) override { return nullptr; }
  // Not an override, unlike the other filter starts, so it is reachable only through this class.
  bool StartFilterProgram(CVyGL* gl, VyFilterPassType pass, double width, double height);
  bool StartWidthFilterProgram(CVyGL* gl, double width, double height, unsigned color) override;
  bool StartAlphaBlitProgram(CVyGL* gl) override;
  void setAlphaBlitOpacityAndOriginCoeff(float opacity, float originCoefficient) override;
  // The block is tested by the draw-order and automatic-normal starts; image and filter programs
  // start regardless.
  void BlockVertexShaders(bool block) override;
  void DropToDefault(CVyGLCommonRenderer* renderer) override;
  void StopShaders() override;

  // The automatic-normal programs need geometry shaders of the EXT_geometry_shader4 kind.
  static bool CanBuildAutoNormalPrograms();

  // The accessors return null until Build has created the program, and the two automatic-normal
  // ones stay null without the extension. The manager keeps ownership, so the pointers must not
  // outlive it.
  CVyGLMonochromeImageOptionsShader* Monochrome() const { return m_monochrome.get(); }
  CVyGLImageOptionsShader* Image() const { return m_image.get(); }
  CVyGLMultipleDrawOrderShader* DrawOrder() const { return m_drawOrder.get(); }
  CVyGLAutoNormalShader* AutoNormal() const { return m_autoNormal.get(); }
  CVyGLAutoNormalShaderWithMaterial* AutoNormalWithMaterial() const { return m_autoNormalMaterial.get(); }
  CVyGLGaussianBlurProgramCompatibility* Blur() const { return m_blur.get(); }
  CVyGLAlphaBlitProgramCompatibility* AlphaBlit() const { return m_alphaBlit.get(); }
  CVyGLWidthProgramCompatibility* Width() const { return m_width.get(); }

private:
  CVyGL* rendererGL(CVyGLCommonRenderer* renderer) const;

  std::unique_ptr<CVyGLMonochromeImageOptionsShader> m_monochrome;
  std::unique_ptr<CVyGLImageOptionsShader> m_image;
  std::unique_ptr<CVyGLMultipleDrawOrderShader> m_drawOrder;
  std::unique_ptr<CVyGLAutoNormalShader> m_autoNormal;
  std::unique_ptr<CVyGLAutoNormalShaderWithMaterial> m_autoNormalMaterial;
  std::unique_ptr<CVyGLGaussianBlurProgramCompatibility> m_blur;
  std::unique_ptr<CVyGLAlphaBlitProgramCompatibility> m_alphaBlit;
  std::unique_ptr<CVyGLWidthProgramCompatibility> m_width;
};
} // namespace gllegacy
