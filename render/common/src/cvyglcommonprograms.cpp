/*
 * Feeds GLSL uniforms from the renderer's state for a family of shader programs. Constructors look
 * up uniform locations by name, for source code and for a program binary alike, and SetParams
 * later sends the values. Values that do not come from the CVyGL object, such as blur direction or
 * blit opacity, are stored by a setter first and go out with the next SetParams, so the setter has
 * to run before it. The 2D, light and width programs remember what they last sent and skip
 * unchanged values, which works because GL keeps uniform values in the program object. The other
 * programs resend their values on each call.
 */
#include "cvyglcommonprograms.h"

#include <cmath>
#include <limits>

#include "cvyglprogramstate.h"
#include "cvyglshadermanager.h"
#include "vyglcall.h"

namespace
{
// Exact comparison; a NaN is never equal, so it is always sent.
bool same(float a, float b) { return a == b; }

// The caller in the 2D program takes a null result to mean that draw order is off.
const CVyGLShaderManager* managerOf(const CVyGLShaderProgramCommon* program)
{
  return program->GetShaderManager();
}
} // namespace

// ---- CVyGL2DOptimizedBase ----

CVyGL2DOptimizedBase::CVyGL2DOptimizedBase(const CVyGLShaderManagerCommon* manager, ShadersCode code)
  : CVyGLShaderProgramCommonES(manager, code)
{
  init();
}

CVyGL2DOptimizedBase::CVyGL2DOptimizedBase(const CVyGLShaderManagerCommon* manager,
                                           VyGLCommonStuff::ProgramBinary binary)
  : CVyGLShaderProgramCommonES(manager, std::move(binary))
{
  init();
}

// Shared by both constructors. GL sets uniforms without an initializer to zero when a program is
// linked, so the zero and false caches set here agree with a new program. Starting them at other
// values would make SetParams skip a first send that is needed.
void CVyGL2DOptimizedBase::init()
{
  m_paramsLocation = getUniformLocation("uParams");
  m_useDrawOrderLocation = getUniformLocation("useDrawOrder");
  m_pointSizeLocation = getUniformLocation("pointSize");
  m_flatShadeLocation = getUniformLocation("uFlatShade");
  m_params = {0, 0, 0, 0};
  m_useDrawOrder = false;
  m_flatShade = false;
}

// Compares the current state with the cached copies and sends only the differences, except for the
// point size, which has no cache and goes out on each call. A cache must change together with its
// uniform, or later comparisons are made against a value the shader does not hold.
bool CVyGL2DOptimizedBase::SetParams(CVyGL* gl)
{
  CVyGLShaderProgramCommonES::SetParams(gl);
  const CVyGLRendererParams r = VyGLProgramState::RendererParams(gl);
  // The depth limits are doubles and may lie outside the float range, where the conversion to
  // float is undefined. A maximum of 1e300 is therefore cut to about 3.4e38 before the cast, and
  // the minimum is held at the negative of that.
  const double maxFloat = std::numeric_limits<float>::max();
  // The second component is the reciprocal of the divisor: a divisor of 4 is sent as 0.25.
  const Vec4 params{static_cast<float>(r.drawOrderBase), static_cast<float>(1.0 / r.drawOrderDivisor),
                    static_cast<float>(std::min(r.drawOrderDepthMax, maxFloat)),
                    static_cast<float>(std::max(r.drawOrderDepthMin, -maxFloat))};
  // The four values share one vec4 uniform, so a change in one of them sends them all.
  if (!same(params[0], m_params[0]) || !same(params[1], m_params[1]) || !same(params[2], m_params[2]) ||
      !same(params[3], m_params[3])) {
    m_params = params;
    setUniform4f(m_paramsLocation, params[0], params[1], params[2], params[3]);
  }
  const CVyGLShaderManager* manager = managerOf(this);
  const bool active = manager && manager->IsDrawOrderActive();
  if (active != m_useDrawOrder) {
    m_useDrawOrder = active;
    setUniform1b(m_useDrawOrderLocation, active);
  }
  // GL reports location -1 for a uniform the linked program does not have, so shaders without a
  // point size skip this call.
  if (m_pointSizeLocation != -1 && gl)
    setUniform1f(m_pointSizeLocation, gl->Traits().m_pointSize);
  // Without a CVyGL object the shading counts as smooth.
  const bool flat = gl && !gl->IsSmoothShading();
  if (m_flatShadeLocation != -1 && flat != m_flatShade) {
    m_flatShade = flat;
    setUniform1b(m_flatShadeLocation, flat);
  }
  return true;
}

// Sends at once, without comparing. The cache is updated too, so the next SetParams compares
// against this value and goes back to the manager's state if the two differ.
void CVyGL2DOptimizedBase::SetUseDrawOrder(bool on)
{
  m_useDrawOrder = on;
  setUniform1b(m_useDrawOrderLocation, on);
}

// ---- CVyGLLightShader ----

CVyGLLightShader::CVyGLLightShader(const CVyGLShaderManagerCommon* manager, ShadersCode code)
  : CVyGLShaderProgramCommonES(manager, code)
{
  init();
}

CVyGLLightShader::CVyGLLightShader(const CVyGLShaderManagerCommon* manager,
                                   VyGLCommonStuff::ProgramBinary binary)
  : CVyGLShaderProgramCommonES(manager, std::move(binary))
{
  init();
}

void CVyGLLightShader::init()
{
  m_globalAmbientLocation = getUniformLocation("uGlobalAmbient");
  m_shininessLocation = getUniformLocation("uShininessCoeff");
  m_lightCountLocation = getUniformLocation("uDirectionLightCount");
  m_lightsLocation = getUniformLocation("uDirectionLights");
  m_hasMaterialLocation = getUniformLocation("uHasMaterial");
  m_ambientLocation = getUniformLocation("uAmbientMaterial");
  m_diffuseLocation = getUniformLocation("uDiffuseMaterial");
  m_specularLocation = getUniformLocation("uSpecularMaterial");
  m_pointSizeLocation = getUniformLocation("pointSize");
}

// With a null gl only the base class parameters are set, since the values below come from its
// traits.
bool CVyGLLightShader::SetParams(CVyGL* gl)
{
  CVyGLShaderProgramCommonES::SetParams(gl);
  if (!gl)
    return true;
  const CVyGLTraits& t = gl->Traits();
  auto vec4 = [](const float* v) { return Vec4{v[0], v[1], v[2], v[3]}; };
  CheckAndSetVec4Uniform(m_globalAmbientLocation, vec4(t.m_lightModelAmbient), m_globalAmbient);
  if (!same(t.m_shininess, m_shininess)) {
    setUniform1f(m_shininessLocation, t.m_shininess);
    m_shininess = t.m_shininess;
  }
  // Ambient and diffuse are refreshed only while material colours are in use, and the flag is sent
  // only when that state flips. Shininess and specular lie outside this branch and are handled in
  // both states.
  if (gl->IsMaterialColorsInUse()) {
    if (!m_materialInUse) {
      setUniform1b(m_hasMaterialLocation, true);
      m_materialInUse = true;
    }
    CheckAndSetVec4Uniform(m_ambientLocation, vec4(t.m_materialAmbient), m_ambient);
    CheckAndSetVec4Uniform(m_diffuseLocation, vec4(t.m_materialDiffuse), m_diffuse);
  } else if (m_materialInUse) {
    setUniform1b(m_hasMaterialLocation, false);
    m_materialInUse = false;
  }
  CheckAndSetVec4Uniform(m_specularLocation, vec4(t.m_materialSpecular), m_specular);
  SetLights(gl);
  if (m_pointSizeLocation != -1)
    setUniform1f(m_pointSizeLocation, t.m_pointSize);
  return true;
}

// Packs the lights into one array of vec4 values, five per light: ambient, diffuse, specular,
// direction and half vector. That makes 20 floats per light, so light 2 starts at float 40. The
// map is ordered by key, so when there are more than kMaxLights the ones with the lowest keys are
// used.
void CVyGLLightShader::SetLights(CVyGL* gl)
{
  const std::map<int, DirectionLight>& lights = VyGLProgramState::Lights(gl);
  const int n = static_cast<int>(std::min<size_t>(lights.size(), kMaxLights));
  // With no lights the array is left alone and only the count below drops to 0. If the same lights
  // come back later, m_lights still matches and only the count is sent again. The comparison
  // covers the whole map, so a change in a light beyond the limit also causes a resend.
  if (n != 0 && lights != m_lights) {
    constexpr int kLightVectors = 5;
    // Zero-filled because the whole array is uploaded, including the entries of unused lights.
    float block[kMaxLights * kLightVectors * 4] = {};
    int i = 0;
    for (auto it = lights.begin(); it != lights.end() && i < n; ++it, ++i) {
      const DirectionLight& light = it->second;
      float* entry = block + i * kLightVectors * 4;
      std::copy(light.ambient, light.ambient + 4, entry);
      std::copy(light.diffuse, light.diffuse + 4, entry + 4);
      std::copy(light.specular, light.specular + 4, entry + 8);
      std::copy(light.direction, light.direction + 4, entry + 12);
      // The half vector towards the eye (0, 0, 1).
      const float hx = light.direction[0], hy = light.direction[1], hz = light.direction[2] + 1.0f;
      // Direction plus (0, 0, 1), scaled to length 1. A direction of (1, 0, 0) gives the sum (1,
      // 0, 1) with length 1.414, and so about (0.707, 0, 0.707).
      const float length = std::sqrt(hx * hx + hy * hy + hz * hz);
      // A direction of (0, 0, -1) sums to the zero vector. Its half vector then keeps the zeros
      // from the initializer instead of being divided by zero.
      if (length > 0.0f) {
        entry[16] = hx / length;
        entry[17] = hy / length;
        entry[18] = hz / length;
      }
      entry[19] = 0.0f;
    }
    setUniform4fv(m_lightsLocation, kMaxLights * kLightVectors, block);
    m_lights = lights;
  }
  // Tracked apart from the light data, because the count can change while the array is not resent,
  // as when it goes to 0.
  if (n != m_lightCount) {
    setUniform1i(m_lightCountLocation, n);
    m_lightCount = n;
  }
}

// ---- CVyGLBufferCopyProgram ----

CVyGLBufferCopyProgram::CVyGLBufferCopyProgram(const CVyGLShaderManagerCommon* manager, ShadersCode code)
  : CVyGLShaderProgramCommonES(manager, code)
{
  m_textureLocation = getUniformLocation("texture1");
}

CVyGLBufferCopyProgram::CVyGLBufferCopyProgram(const CVyGLShaderManagerCommon* manager,
                                               VyGLCommonStuff::ProgramBinary binary)
  : CVyGLShaderProgramCommonES(manager, std::move(binary))
{
  m_textureLocation = getUniformLocation("texture1");
}

// Selects texture unit 0 and points the sampler at it. The texture is not bound here, so it has to
// be bound to that unit for the draw.
bool CVyGLBufferCopyProgram::SetParams(CVyGL* gl)
{
  CVyGLShaderProgramCommonES::SetParams(gl);
  VY_GL(m_gl->glActiveTexture(GL_TEXTURE0));
  setUniform1i(m_textureLocation, 0);
  return true;
}

// ---- CVyGL3DSimpleProgramCore ----

CVyGL3DSimpleProgramCore::CVyGL3DSimpleProgramCore(const CVyGLShaderManagerCommon* manager, ShadersCode code)
  : CVyGLShaderProgramCommonES(manager, code)
{
  m_pointSizeLocation = getUniformLocation("pointSize");
}

CVyGL3DSimpleProgramCore::CVyGL3DSimpleProgramCore(const CVyGLShaderManagerCommon* manager,
                                                   VyGLCommonStuff::ProgramBinary binary)
  : CVyGLShaderProgramCommonES(manager, std::move(binary))
{
  m_pointSizeLocation = getUniformLocation("pointSize");
}

// Sends its own uniform before the base class parameters and passes on the base class result,
// where the other programs here return true.
bool CVyGL3DSimpleProgramCore::SetParams(CVyGL* gl)
{
  if (m_pointSizeLocation != -1 && gl)
    setUniform1f(m_pointSizeLocation, gl->Traits().m_pointSize);
  return CVyGLShaderProgramCommonES::SetParams(gl);
}

// ---- CVyGLWidthShader ----

CVyGLWidthShader::CVyGLWidthShader(const CVyGLShaderManagerCommon* manager, ShadersCode code)
  : CVyGLShaderProgramCommonES(manager, code)
{
  init();
}

CVyGLWidthShader::CVyGLWidthShader(const CVyGLShaderManagerCommon* manager,
                                   VyGLCommonStuff::ProgramBinary binary)
  : CVyGLShaderProgramCommonES(manager, std::move(binary))
{
  init();
}

void CVyGLWidthShader::init()
{
  m_textureLocation = getUniformLocation("textureSampler");
  m_widthLocation = getUniformLocation("width");
  m_psLocation = getUniformLocation("ps");
  m_colorLocation = getUniformLocation("highlightColor");
}

// Only stores the values; the next SetParams sends them. The sizes become reciprocals, the step of
// one pixel in texture coordinates: a width of 1000 gives 0.001. Both sizes must be nonzero, as a
// zero would store infinity.
void CVyGLWidthShader::setAdditionalParams(double width, double height, uint32_t color)
{
  m_ps = {static_cast<float>(1.0 / width), static_cast<float>(1.0 / height)};
  m_color = color;
}

// Does not call the base class SetParams. A null gl gives a line width of 1.
bool CVyGLWidthShader::SetParams(CVyGL* gl)
{
  const double width = gl ? gl->Traits().m_lineWidth : 1.0;
  // The two subtractions together test whether the absolute difference exceeds 1e-10, so rounding
  // noise does not cause a resend.
  if (width - m_widthCache > 1e-10 || m_widthCache - width > 1e-10) {
    m_widthCache = width;
    setUniform1f(m_widthLocation, static_cast<float>(width));
  }
  if (!same(m_ps[0], m_psCache[0]) || !same(m_ps[1], m_psCache[1])) {
    m_psCache = m_ps;
    setUniform2f(m_psLocation, m_ps[0], m_ps[1]);
  }
  if (m_color != m_colorCache) {
    m_colorCache = m_color;
    // Scales a byte from 0..255 to about 0..1, taking the low byte as the first component. The
    // colour 0x80FF0000 gives 0, 0, 1 and about 0.502.
    const float k = 0.003921569f;
    const float rgba[4] = {(m_color & 0xFF) * k, ((m_color >> 8) & 0xFF) * k, ((m_color >> 16) & 0xFF) * k,
                           ((m_color >> 24) & 0xFF) * k};
    setUniform4fv(m_colorLocation, 1, rgba);
  }
  return true;
}

// ---- Gaussian blur ----

CVyGLGaussianBlurProgramBase::CVyGLGaussianBlurProgramBase(const CVyGLShaderManagerCommon* manager,
                                                           ShadersCode code)
  : CVyGLShaderProgramCommonES(manager, code)
{
  m_textureLocation = getUniformLocation("textureSampler");
}

CVyGLGaussianBlurProgramBase::CVyGLGaussianBlurProgramBase(const CVyGLShaderManagerCommon* manager,
                                                           VyGLCommonStuff::ProgramBinary binary)
  : CVyGLShaderProgramCommonES(manager, std::move(binary))
{
  m_textureLocation = getUniformLocation("textureSampler");
}

CVyGLGaussianBlurProgram::CVyGLGaussianBlurProgram(const CVyGLShaderManagerCommon* manager, ShadersCode code)
  : CVyGLGaussianBlurProgramBase(manager, code)
{
  init();
}

CVyGLGaussianBlurProgram::CVyGLGaussianBlurProgram(const CVyGLShaderManagerCommon* manager,
                                                   VyGLCommonStuff::ProgramBinary binary)
  : CVyGLGaussianBlurProgramBase(manager, std::move(binary))
{
  init();
}

// The base class constructor has already run and looked up the same sampler name into its own
// member.
void CVyGLGaussianBlurProgram::init()
{
  m_samplerLocation = getUniformLocation("textureSampler");
  m_passLocation = getUniformLocation("pass");
  m_psLocation = getUniformLocation("ps");
}

// Direction 0 sets the pass flag and any other value clears it. Width and height are kept as they
// are and must be nonzero, because SetParams divides by them.
void CVyGLGaussianBlurProgram::setAdditionalParams(int direction, double width, double height)
{
  m_direction = direction;
  m_pass = direction == 0;
  m_width = width;
  m_height = height;
}

// Takes its values from setAdditionalParams and ignores the CVyGL object. Nothing is cached, so
// one program object can serve both directions by calling the setter before each pass. The sampler
// reads unit 0, but the active unit is not changed here.
bool CVyGLGaussianBlurProgram::SetParams(CVyGL*)
{
  setUniform1i(m_samplerLocation, 0);
  setUniform1b(m_passLocation, m_pass);
  setUniform2f(m_psLocation, static_cast<float>(1.0 / m_width), static_cast<float>(1.0 / m_height));
  return true;
}

// ---- CVyGLAlphaBlitProgramCore ----

CVyGLAlphaBlitProgramCore::CVyGLAlphaBlitProgramCore(const CVyGLShaderManagerCommon* manager,
                                                     ShadersCode code)
  : CVyGLShaderProgramCommonES(manager, code)
{
  init();
}

CVyGLAlphaBlitProgramCore::CVyGLAlphaBlitProgramCore(const CVyGLShaderManagerCommon* manager,
                                                     VyGLCommonStuff::ProgramBinary binary)
  : CVyGLShaderProgramCommonES(manager, std::move(binary))
{
  init();
}

void CVyGLAlphaBlitProgramCore::init()
{
  m_textureLocation = getUniformLocation("textureSampler");
  m_opacityLocation = getUniformLocation("opacity");
  m_originLocation = getUniformLocation("originCoeff");
}

// Stored until the next SetParams, which sends both values without comparing them with earlier
// ones.
void CVyGLAlphaBlitProgramCore::setOpacityAndOriginCoeff(float opacity, float originCoefficient)
{
  m_opacity = opacity;
  m_origin = originCoefficient;
}

bool CVyGLAlphaBlitProgramCore::SetParams(CVyGL*)
{
  setUniform1f(m_opacityLocation, m_opacity);
  setUniform1f(m_originLocation, m_origin);
  return true;
}

// ---- Images ----

CVyGLImageOptionsShader::CVyGLImageOptionsShader(const CVyGLShaderManagerCommon* manager, ShadersCode code)
  : CVyGLShaderProgramCommonES(manager, code)
{
  init();
}

CVyGLImageOptionsShader::CVyGLImageOptionsShader(const CVyGLShaderManagerCommon* manager,
                                                 VyGLCommonStuff::ProgramBinary binary)
  : CVyGLShaderProgramCommonES(manager, std::move(binary))
{
  init();
}

void CVyGLImageOptionsShader::init()
{
  m_textureLocation = getUniformLocation("texture1");
  m_transparencyLocation = getUniformLocation("transparency");
  m_inputLocation = getUniformLocation("input_vector");
  m_backColorLocation = getUniformLocation("back_color");
  m_useOrderLocation = getUniformLocation("useOrder");
  m_zOrderLocation = getUniformLocation("z_order");
  m_objectAlphaLocation = getUniformLocation("object_alpha");
}

// The part both image programs share. Transparency and object alpha need a CVyGL object and keep
// their previous values in the shader when gl is null; the remaining uniforms are sent either way.
void CVyGLImageOptionsShader::CommonSetParams(CVyGL* gl)
{
  VY_GL(m_gl->glActiveTexture(GL_TEXTURE0));
  setUniform1i(m_textureLocation, 0);
  if (gl) {
    setUniform1b(m_transparencyLocation, gl->Traits().m_transparencyOn);
    setUniform1f(m_objectAlphaLocation, gl->Traits().m_objectAlpha);
  }
  const CVyGLRendererParams r = VyGLProgramState::RendererParams(gl);
  // The background colour is packed with its first component in the low byte, so 0x000000FF
  // becomes 1, 0, 0, 0.
  const uint32_t c = r.backgroundColor;
  const float back[4] = {(c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f,
                         ((c >> 24) & 0xFF) / 255.0f};
  setUniform4fv(m_backColorLocation, 1, back);
  // The order is scaled with the divisor and base that the 2D program also receives: order 200
  // with divisor 100 and base 3 gives 5. Without the corrector a fixed 1.0 is sent, so no value
  // from an earlier draw stays in the uniform.
  if (r.useDrawOrderCorrector) {
    setUniform1b(m_useOrderLocation, true);
    setUniform1f(m_zOrderLocation,
                 static_cast<float>(r.defaultDrawOrder / r.drawOrderDivisor + r.drawOrderBase));
  } else {
    setUniform1b(m_useOrderLocation, false);
    setUniform1f(m_zOrderLocation, 1.0f);
  }
}

bool CVyGLImageOptionsShader::SetParams(CVyGL* gl)
{
  CVyGLShaderProgramCommonES::SetParams(gl);
  CommonSetParams(gl);
  if (gl) {
    const CVyGLTraits& t = gl->Traits();
    // Brightness and contrast are centred on 50 and scaled, so 0 becomes -1, 50 becomes 0 and 75
    // becomes 0.5. Fade is a percentage: 25 becomes 0.25.
    setUniform3f(m_inputLocation, static_cast<float>((t.m_imageBrightness - 50.0) / 50.0),
                 static_cast<float>((t.m_imageContrast - 50.0) / 50.0), t.m_imageFade / 100.0f);
  }
  return true;
}

CVyGLMonochromeImageOptionsShader::CVyGLMonochromeImageOptionsShader(const CVyGLShaderManagerCommon* manager,
                                                                     ShadersCode code)
  : CVyGLImageOptionsShader(manager, code)
{
  // The parent constructor has already looked up the shared locations, so only the extra one is
  // added.
  m_alphaGateLocation = getUniformLocation("alpha_gate");
}

CVyGLMonochromeImageOptionsShader::CVyGLMonochromeImageOptionsShader(const CVyGLShaderManagerCommon* manager,
                                                                     VyGLCommonStuff::ProgramBinary binary)
  : CVyGLImageOptionsShader(manager, std::move(binary))
{
  m_alphaGateLocation = getUniformLocation("alpha_gate");
}

// Calls the base program and CommonSetParams directly instead of the parent's SetParams, because
// the input vector differs: contrast goes out unscaled here, while brightness and fade are
// converted as in the parent.
bool CVyGLMonochromeImageOptionsShader::SetParams(CVyGL* gl)
{
  CVyGLShaderProgramCommonES::SetParams(gl);
  CommonSetParams(gl);
  if (gl) {
    const CVyGLTraits& t = gl->Traits();
    setUniform1f(m_alphaGateLocation, t.m_alphaGate);
    setUniform3f(m_inputLocation, static_cast<float>((t.m_imageBrightness - 50.0) / 50.0), t.m_imageContrast,
                 t.m_imageFade / 100.0f);
  }
  return true;
}
