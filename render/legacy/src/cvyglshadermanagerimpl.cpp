/*
 * Compiles the GLSL 1.20 programs of the compatibility profile and switches between them. A
 * program's constructor compiles its sources, links them and then looks up the uniform locations;
 * its SetParams later uploads values taken from the traits, the bound renderer, the view draw info
 * or members stored beforehand. The manager creates the programs in Build, and its Start methods
 * pick one, store any per-call values and hand it to StartProgram. The current program, the
 * draw-order flag and the vertex-shader block are shared by the Start and Stop methods, so Build
 * has to come before the first start.
 */
#include "cvyglshadermanagerimpl.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "cvygldriverinfo.h"
#include "cvyglimplcompatible.h"
#include "cvyglrenderer.h"
#include "cvyviewdrawinfo.h"
#include "qtpatch/vyglcheck.h"
#include "vyglcompatconstants.h"
#include "vyglcall.h"

namespace gllegacy
{
namespace
{
// With useOrder set, z_order replaces the eye-space z before the projection, so every vertex of
// the image gets the same depth; otherwise the vertex keeps its own z.
const char* const kImageVertex = R"(#version 120
uniform bool useOrder;
uniform float z_order;
varying vec4 texCoord;
void main()
{
  vec4 p = gl_ModelViewMatrix * gl_Vertex;
  if (useOrder)
    p.z = z_order;
  gl_Position = gl_ProjectionMatrix * p;
  gl_FrontColor = gl_Color;
  gl_BackColor = gl_Color;
  texCoord = gl_MultiTexCoord0;
}
)";

// Brightness and contrast are exponents from tan((1 - v) * pi / 4): v = 0 gives 1 and changes
// nothing, v = 1 gives 0 and drives the channels to their extremes. Contrast works on values moved
// to -1..1, so mid grey stays at 0.5; abs and sign are split because pow is undefined for a
// negative base. Fade then blends towards back_color, and alpha is written last because the colour
// arithmetic has overwritten it.
const char* const kImageFragment = R"(#version 120
uniform sampler2D texture1;
uniform vec3 input_vector;
uniform vec4 back_color;
uniform bool transparency;
uniform float object_alpha;
varying vec4 texCoord;
void main()
{
  const float pi = 3.14159265358979323846264;
  vec4 colour = texture2D(texture1, texCoord.st);
  float alpha = colour.a;
  float br = tan((1.0 - input_vector.x) * pi * 0.25);
  colour = vec4(pow(colour.rgb, vec3(br)), 1.0);
  colour = colour * 2.0 - 1.0;
  float contr = tan((1.0 - input_vector.y) * pi * 0.25);
  vec4 powered = vec4(pow(abs(colour.rgb), vec3(contr)), 1.0);
  colour = (powered * sign(colour) + 1.0) * 0.5;
  colour = colour * (1.0 - input_vector.z) + back_color * input_vector.z;
  colour.a = transparency ? alpha * object_alpha : object_alpha;
  gl_FragColor = colour;
}
)";

// The alpha gate selects the mode. Below 0 the pixel takes the background colour; at 2 the mean of
// the texel's channels becomes the alpha, at 3 its inverse does; any other value is a texel alpha
// to match, and texels further than 0.00001 from it are discarded. The tolerance absorbs float
// rounding. Alpha is capped at 1 before object_alpha is applied, so a large contrast factor can't
// cancel the object's transparency.
const char* const kMonochromeFragment = R"(#version 120
uniform sampler2D texture1;
uniform vec3 input_vector;
uniform vec4 back_color;
uniform bool transparency;
uniform float object_alpha;
uniform float alpha_gate;
varying vec4 texCoord;
void main()
{
  vec4 texel = texture2D(texture1, texCoord.st);
  vec4 colour;
  if (alpha_gate < 0.0) {
    colour = vec4(back_color.rgb, 1.0);
  } else if (alpha_gate > 2.0 - 0.00001 && alpha_gate < 2.0 + 0.00001) {
    colour = vec4(gl_Color.rgb, (texel.r + texel.g + texel.b) / 3.0 * (input_vector.y - 0.5));
  } else if (alpha_gate > 3.0 - 0.00001 && alpha_gate < 3.0 + 0.00001) {
    colour = vec4(gl_Color.rgb, (1.0 - (texel.r + texel.g + texel.b) / 3.0) * (input_vector.y - 0.5));
  } else {
    if (texel.a < alpha_gate - 0.00001 || texel.a > alpha_gate + 0.00001)
      discard;
    colour = vec4(gl_Color.rgb, 1.0);
  }
  colour.a = min(colour.a, 1.0) * object_alpha;
  gl_FragColor = colour;
}
)";

// params holds base, 1 / divisor, upper and lower depth limit. A vertex whose eye-space z is
// beyond a limit is put at 1.001 or -0.001, just outside 0..1; the others get base + order /
// divisor. With base 0 and divisor 1000, a fog coordinate of 250 gives z = 0.25.
const char* const kDrawOrderVertex = R"(#version 120
uniform vec4 params;
void main()
{
  vec4 p = gl_ModelViewMatrix * gl_Vertex;
  if (p.z > params.z)
    p.z = 1.001;
  else if (p.z < params.w)
    p.z = -0.001;
  else
    p.z = params.x + params.y * gl_FogCoord;
  gl_Position = gl_ProjectionMatrix * p;
  gl_FrontColor = gl_Color;
  gl_BackColor = gl_Color;
}
)";

// Positions leave this stage untransformed, because the geometry stage needs model coordinates for
// the face normal and applies the matrices itself. Transforming here as well would apply them
// twice.
const char* const kPassThroughVertex = R"(#version 120
void main()
{
  gl_FrontColor = gl_Color;
  gl_BackColor = gl_Color;
  gl_Position = gl_Vertex;
}
)";

// The lighting of one face; MATERIAL picks the material colours instead of the vertex colour.
std::string autoNormalGeometry(bool material)
{
  // Each light takes four consecutive vec4 in the order ambient, diffuse, specular, position, so
  // light 1 starts at element 4. CVyGLAutoNormalShader::SetParams fills the array in this order;
  // the two must change together.
  std::string s =
    "#version 120\n#extension GL_EXT_geometry_shader4 : enable\n"
    "const int lightCountMax = 2;\n"
    "const int AMBIENT = 0;\nconst int DIFFUSE = 1;\nconst int SPECULAR = 2;\nconst int POSITION = 3;\n"
    "uniform int directionLightCount;\n"
    "uniform vec4 directionLights[lightCountMax * 4];\n"
    "uniform vec4 globalAmbient;\n";
  // These four uniforms exist only in the material variant, whose own class looks them up and sets
  // them.
  if (material)
    s += "uniform vec4 ambientMaterial;\nuniform vec4 diffuseMaterial;\nuniform vec4 specularMaterial;\n"
         "uniform float shininessCoeff;\n";
  // The normal is the cross product of two triangle edges, so it follows the winding of the
  // vertices, and gl_NormalMatrix brings it to eye space. One colour, that of the first vertex,
  // stands for the whole face.
  s += "void main()\n{\n"
       "  vec4 p1 = gl_PositionIn[0];\n  vec4 p2 = gl_PositionIn[1];\n  vec4 p3 = gl_PositionIn[2];\n"
       "  vec3 N = normalize(gl_NormalMatrix * cross((p2 - p1).xyz, (p3 - p1).xyz));\n"
       "  vec4 col = gl_FrontColorIn[0];\n";
  s +=
    material ? "  vec4 front = ambientMaterial * globalAmbient;\n" : "  vec4 front = col * globalAmbient;\n";
  // V is the fixed view direction of eye space, so the light directions are compared in eye space
  // too. Each light is added twice, once with N and once with -N, giving the front and the back
  // their own sums. The loop has a constant bound and breaks at the actual light count.
  s += "  vec4 back = front;\n  vec3 V = vec3(0.0, 0.0, 1.0);\n"
       "  for (int i = 0; i < lightCountMax; ++i) {\n"
       "    if (i >= directionLightCount) break;\n"
       "    vec3 L = normalize(directionLights[i * 4 + POSITION].xyz);\n"
       "    vec3 H = normalize(V + L);\n"
       "    vec4 A = directionLights[i * 4 + AMBIENT];\n"
       "    for (int side = 0; side < 2; ++side) {\n"
       "      vec3 n = side == 0 ? N : -N;\n"
       "      float d = max(0.0, dot(n, L));\n"
       "      vec4 D = directionLights[i * 4 + DIFFUSE] * d;\n";
  // The material variant scales the highlight by the specular colour and takes its exponent from
  // shininessCoeff; the vertex colour variant adds the light's specular colour unscaled, with a
  // fixed exponent of 50.
  s +=
    material
      ? "      vec4 S = directionLights[i * 4 + SPECULAR] * pow(step(0.0, d) * max(0.0, dot(H, n)), "
        "shininessCoeff);\n"
        "      vec4 add = ambientMaterial * A + diffuseMaterial * D + specularMaterial * S;\n"
      : "      vec4 S = directionLights[i * 4 + SPECULAR] * pow(step(0.0, d) * max(0.0, dot(H, n)), 50.0);\n"
        "      vec4 add = col * (A + D) + S;\n";
  s += "      if (side == 0) front += add; else back += add;\n"
       "    }\n  }\n"
       "  front = clamp(front, 0.0, 1.0);\n  back = clamp(back, 0.0, 1.0);\n";
  // The light sums also ran through the alpha channel, so alpha is set again from the diffuse
  // material or the vertex colour; otherwise lighting would change the transparency.
  s += material ? "  front.a = diffuseMaterial.a;\n  back.a = diffuseMaterial.a;\n"
                : "  front.a = col.a;\n  back.a = col.a;\n";
  // The colours are assigned again before each EmitVertex because output variables are undefined
  // after it. Three vertices are emitted, which matches the vertex limit passed at link time.
  s += "  mat4 m = gl_ProjectionMatrix * gl_ModelViewMatrix;\n"
       "  for (int k = 0; k < 3; ++k) {\n"
       "    gl_Position = m * gl_PositionIn[k];\n"
       "    gl_FrontColor = front;\n    gl_BackColor = back;\n    EmitVertex();\n  }\n"
       "  EndPrimitive();\n}\n";
  return s;
}

// gl_Color carries the back colour for back faces only while GL_VERTEX_PROGRAM_TWO_SIDE is
// enabled; otherwise both sides show the front colour.
const char* const kColourFragment = "#version 120\nvoid main() { gl_FragColor = gl_Color; }\n";

// The vertices are taken as clip coordinates and no matrix is applied, so the caller's quad has to
// span -1..1 to cover the viewport.
const char* const kFullScreenVertex = R"(#version 120
varying vec2 fTexCoord;
void main()
{
  gl_Position = gl_Vertex;
  fTexCoord = gl_MultiTexCoord0.xy;
}
)";

// One direction of a separable blur with seven samples: the centre and three texels to either
// side. The weights add up to 1 (0.25259 + 2 * 0.373704 = 0.999998), so the overall brightness is
// kept; a changed weight needs the others adjusted. A full blur takes two runs, one for each value
// of pass.
const char* const kBlurFragment = R"(#version 120
uniform sampler2D textureSampler;
uniform bool pass;
uniform vec2 ps;
varying vec2 fTexCoord;
void main()
{
  float weight[4];
  weight[0] = 0.25259;
  weight[1] = 0.209081;
  weight[2] = 0.118569;
  weight[3] = 0.046054;
  vec2 step = pass ? vec2(ps.x, 0.0) : vec2(0.0, ps.y);
  vec4 result = weight[0] * texture2D(textureSampler, fTexCoord);
  for (int k = 1; k <= 3; ++k)
    result += weight[k] * (texture2D(textureSampler, fTexCoord - float(k) * step) +
                           texture2D(textureSampler, fTexCoord + float(k) * step));
  gl_FragColor = result;
}
)";

// Looks outwards from the pixel along the axes and diagonals for up to int(width / 2) texels; if
// any channel found is above zero, the pixel becomes highlightColor, else transparent black. A
// width of 5 reaches 2 texels, and a width below 2 leaves the shape as it is, since only offset 0
// is read.
const char* const kWidthFragment = R"(#version 120
uniform sampler2D textureSampler;
uniform float width;
uniform vec2 ps;
uniform vec4 highlightColor;
varying vec2 fTexCoord;
void main()
{
  int halfWidth = int(width * 0.5);
  vec4 r = texture2D(textureSampler, fTexCoord);
  for (int i = 0; i <= halfWidth; ++i) {
    float f = float(i);
    r = max(r, texture2D(textureSampler, fTexCoord + vec2(-f, 0.0) * ps));
    r = max(r, texture2D(textureSampler, fTexCoord + vec2(f, 0.0) * ps));
    r = max(r, texture2D(textureSampler, fTexCoord + vec2(0.0, -f) * ps));
    r = max(r, texture2D(textureSampler, fTexCoord + vec2(0.0, f) * ps));
    r = max(r, texture2D(textureSampler, fTexCoord + vec2(-f, -f) * ps));
    r = max(r, texture2D(textureSampler, fTexCoord + vec2(-f, f) * ps));
    r = max(r, texture2D(textureSampler, fTexCoord + vec2(f, -f) * ps));
    r = max(r, texture2D(textureSampler, fTexCoord + vec2(f, f) * ps));
  }
  gl_FragColor = any(greaterThan(r, vec4(0.0))) ? highlightColor : vec4(0.0);
}
)";

// A negative originCoeff turns the override off and alpha is scaled by opacity. From 0 upwards,
// each pixel with non-zero alpha gets exactly originCoeff, whatever the opacity, while fully
// transparent pixels stay transparent.
const char* const kAlphaBlitFragment = R"(#version 120
uniform sampler2D textureSampler;
uniform float opacity;
uniform float originCoeff;
varying vec2 fTexCoord;
void main()
{
  vec4 pick = texture2D(textureSampler, fTexCoord);
  vec4 result = vec4(pick.rgb, pick.a * opacity);
  if (originCoeff >= 0.0 && pick.a > 0.0)
    result.a = originCoeff;
  gl_FragColor = result;
}
)";

CVyGL* managerGL(const CVyGLShaderManager* manager) { return manager ? manager->GetGL() : nullptr; }

// Null when gl is null or isn't a CVyGLImplCommon, as dynamic_cast passes a null pointer through;
// callers handle a null renderer.
CVyGLCommonRenderer* boundRenderer(CVyGL* gl)
{
  auto* common = dynamic_cast<CVyGLImplCommon*>(gl);
  return common ? common->GetBoundRenderer() : nullptr;
}

// The renderer keeps the profile's entity selection highlight thickness.
float highlightThickness(CVyGL* gl)
{
  CVyGLCommonRenderer* renderer = boundRenderer(gl);
  return renderer ? renderer->GetHighlightThickness() : 0.0f;
}
} // namespace

// ---------------------------------------------------------------- image programs

CVyGLImageOptionsShader::CVyGLImageOptionsShader(CVyGLShaderManager* manager)
  : CVyGLShaderProgramCommon(manager)
{
  // The shader objects are local and needed only for linking. Locations are looked up afterwards,
  // since a uniform has none before the program is linked.
  CVyGL* gl = managerGL(manager);
  auto vertex = CreateImageOptionsVShader(gl);
  auto fragment = CreateImageOptionsFShader(gl);
  CreateShaderProgram(vertex.get(), nullptr, fragment.get());
  initImageOptionLocations();
}

// Builds nothing: the derived class links its own fragment shader into the program, and the
// ordinary constructor would already have linked the colour one.
CVyGLImageOptionsShader::CVyGLImageOptionsShader(CVyGLShaderManager* manager, Monochrome)
  : CVyGLShaderProgramCommon(manager)
{}

// Also called by the monochrome program, so it has to run after whichever constructor did the
// linking.
void CVyGLImageOptionsShader::initImageOptionLocations()
{
  m_texture1 = getUniformLocation("texture1");
  m_transparency = getUniformLocation("transparency");
  m_inputVector = getUniformLocation("input_vector");
  m_backColor = getUniformLocation("back_color");
  m_useOrder = getUniformLocation("useOrder");
  m_zOrder = getUniformLocation("z_order");
  m_objectAlpha = getUniformLocation("object_alpha");
}

std::shared_ptr<CVyGLShader> CVyGLImageOptionsShader::CreateImageOptionsVShader(CVyGL* gl)
{
  return CreateShader(gl, VertexShader, kImageVertex);
}

std::shared_ptr<CVyGLShader> CVyGLImageOptionsShader::CreateImageOptionsFShader(CVyGL* gl)
{
  return CreateShader(gl, FragmentShader, kImageFragment);
}

// Uploads what both image programs share. The renderer may be null: the traits then come from the
// program's own function object, the background is 0 and the draw order is off.
void CVyGLImageOptionsShader::CommonSetParams(CVyGLCommonRenderer* r)
{
  CVyGL* gl = GetGL();
  if (gl) {
    // The sampler is set to unit 0 below, so the same unit is made active for texture binds that
    // follow.
    VY_GL(gl->glActiveTexture(GL_TEXTURE0));
  }
  setUniform1i(m_texture1, 0);
  const CVyGLTraits* traits = r && r->GetGL() ? &r->GetGL()->Traits() : (gl ? &gl->Traits() : nullptr);
  setUniform1b(m_transparency, traits && traits->m_transparencyOn);
  setUniform1f(m_objectAlpha, traits ? traits->m_objectAlpha : 1.0f);
  // The lowest byte is red: 0x00804020 gives red 32/255, green 64/255, blue 128/255 and alpha 0.
  // Both image fragment shaders compute their own alpha, so the top byte doesn't reach the pixel.
  const uint32_t back = r ? static_cast<uint32_t>(r->GetViewDrawInfo().m_background) : 0u;
  const float colour[4] = {(back & 0xFF) / 255.0f, ((back >> 8) & 0xFF) / 255.0f,
                           ((back >> 16) & 0xFF) / 255.0f, ((back >> 24) & 0xFF) / 255.0f};
  setUniform4fv(m_backColor, 1, colour);
  auto* renderer = dynamic_cast<CVyGLRenderer*>(r);
  if (renderer && renderer->UseDrawOrderCorrector()) {
    // The same mapping as in the draw-order program, base + order / divisor, but with the
    // renderer's one default order for the whole image. It is computed in double and narrowed
    // last.
    setUniform1b(m_useOrder, true);
    setUniform1f(m_zOrder, static_cast<float>(renderer->m_defaultDrawOrder / renderer->m_drawOrderDivisor +
                                              renderer->m_drawOrderBase));
  } else {
    // The switch has to be cleared explicitly, because a uniform keeps its value in the program
    // from one draw to the next.
    setUniform1b(m_useOrder, false);
    setUniform1f(m_zOrder, 1.0f);
  }
}

bool CVyGLImageOptionsShader::SetParams(CVyGL* gl)
{
  CommonSetParams(boundRenderer(gl));
  const CVyGLTraits& t = gl->Traits();
  // Brightness and contrast run from 0 to 100 around a neutral 50 and are mapped to -1..1.
  // Brightness 75 becomes 0.5, the shader's exponent is tan(pi / 8), about 0.414, and a channel of
  // 0.25 rises to about 0.56. Fade 30 becomes a blend factor of 0.3.
  setUniform3f(m_inputVector, static_cast<float>((t.m_imageBrightness - 50.0) / 50.0),
               static_cast<float>((t.m_imageContrast - 50.0) / 50.0), t.m_imageFade / 100.0f);
  return true;
}

// The base is built through the tag constructor, so the one link happens here. The shared
// locations are then read from this program, plus the gate that only its fragment shader has.
CVyGLMonochromeImageOptionsShader::CVyGLMonochromeImageOptionsShader(CVyGLShaderManager* manager)
  : CVyGLImageOptionsShader(manager, Monochrome{})
{
  CVyGL* gl = managerGL(manager);
  auto vertex = CreateImageOptionsVShader(gl);
  auto fragment = CreateMonochromeImageOptionsFShader(gl);
  CreateShaderProgram(vertex.get(), nullptr, fragment.get());
  initImageOptionLocations();
  m_alphaGate = getUniformLocation("alpha_gate");
}

std::shared_ptr<CVyGLShader> CVyGLMonochromeImageOptionsShader::CreateMonochromeImageOptionsFShader(CVyGL* gl)
{
  return CreateShader(gl, FragmentShader, kMonochromeFragment);
}

bool CVyGLMonochromeImageOptionsShader::SetParams(CVyGL* gl)
{
  CommonSetParams(boundRenderer(gl));
  const CVyGLTraits& t = gl->Traits();
  setUniform1f(m_alphaGate, t.m_alphaGate);
  // Contrast goes up unscaled here, unlike in the colour program, because the fragment shader uses
  // contrast - 0.5 as a gain: at 50 the gain is 49.5, so a mean of 0.01 gives alpha 0.495 and
  // anything above about 0.02 is opaque.
  setUniform3f(m_inputVector, static_cast<float>((t.m_imageBrightness - 50.0) / 50.0), t.m_imageContrast,
               t.m_imageFade / 100.0f);
  return true;
}

// ---------------------------------------------------------------- draw order

CVyGLMultipleDrawOrderShader::CVyGLMultipleDrawOrderShader(CVyGLShaderManager* manager)
  : CVyGLShaderProgramCommon(manager)
{
  auto vertex = CreateMultipleDrawOrderShader(managerGL(manager));
  // Without a fragment shader the fixed-function fragment stage stays in use, so texturing and the
  // colours set by the vertex shader work as they do without a program.
  CreateShaderProgram(vertex.get(), nullptr, nullptr);
  m_params = getUniformLocation("params");
}

std::shared_ptr<CVyGLShader> CVyGLMultipleDrawOrderShader::CreateMultipleDrawOrderShader(CVyGL* gl)
{
  return CreateShader(gl, VertexShader, kDrawOrderVertex);
}

bool CVyGLMultipleDrawOrderShader::SetParams(CVyGL* gl)
{
  auto* r = dynamic_cast<CVyGLRenderer*>(boundRenderer(gl));
  // Without a renderer the order itself becomes the depth (base 0, divisor 1), and without view
  // draw info the limits are wide open.
  const double base = r ? r->m_drawOrderBase : 0.0;
  const double divisor = r ? r->m_drawOrderDivisor : 1.0;
  const CVyViewDrawInfo* info = gl->GetViewDrawInfo();
  const double maxDepth = info ? info->m_drawOrderMax : DBL_MAX;
  const double minDepth = info ? info->m_drawOrderMin : -DBL_MAX;
  // The limits are clamped to the float range before the cast, since DBL_MAX doesn't fit in a
  // float. The reciprocal is sent so that the shader multiplies instead of dividing for each
  // vertex.
  const float v[4] = {static_cast<float>(base), static_cast<float>(1.0 / divisor),
                      static_cast<float>(std::min(maxDepth, static_cast<double>(FLT_MAX))),
                      static_cast<float>(std::max(minDepth, static_cast<double>(-FLT_MAX)))};
  // Exact comparison: a NaN never equals, so it is always sent.
  if (std::equal(v, v + 4, m_cache))
    return true;
  // Skipping equal values works because uniforms stay with the program while others run. The
  // all-zero start of the cache matches the zeros a freshly linked program holds; after a relink
  // the cache would have to be reset.
  std::copy(v, v + 4, m_cache);
  setUniform4f(m_params, v[0], v[1], v[2], v[3]);
  ++m_uploads;
  return true;
}

// ---------------------------------------------------------------- automatic normals

bool CVyGLGeometryShaderProgram::LinkShaderProgramGeomExt(const CVyGLShader* vertex,
                                                          const CVyGLShader* geometry,
                                                          const CVyGLShader* fragment, unsigned input,
                                                          unsigned output, int count)
{
  // The shaders must be attached before the parameters are set; if that fails, nothing is linked.
  if (!addShaders(vertex, geometry, fragment))
    return false;
  // Input type, output type and vertex limit belong to the program rather than the shader source
  // with this extension, and they take effect only at the next link, so they come before link().
  // Without a geometry shader this is an ordinary link.
  if (geometry && QOpenGLContext::currentContext()) {
    QOpenGLExtraFunctions extra;
    extra.initializeOpenGLFunctions();
    VY_GL(extra.glProgramParameteri(m_program.name(), GL_GEOMETRY_INPUT_TYPE_EXT, static_cast<GLint>(input)));
    VY_GL(extra.glProgramParameteri(m_program.name(), GL_GEOMETRY_OUTPUT_TYPE_EXT, static_cast<GLint>(output)));
    VY_GL(extra.glProgramParameteri(m_program.name(), GL_GEOMETRY_VERTICES_OUT_EXT, count));
  }
  return link();
}

CVyGLAutoNormalShader::CVyGLAutoNormalShader(CVyGLShaderManager* manager)
  : CVyGLGeometryShaderProgram(manager)
{
  CVyGL* gl = managerGL(manager);
  auto vertex = CreateAutoNormalVShader(gl);
  auto geometry = CreateAutoNormalGShader(gl);
  auto fragment = CreateAutoNormalFShader(gl);
  // The locations are read only after a successful link; otherwise they stay at -1.
  if (LinkShaderProgramGeomExt(vertex.get(), geometry.get(), fragment.get(), GL_TRIANGLES, GL_TRIANGLE_STRIP,
                               3))
    initAutoNormalLocations();
}

// Leaves the program unlinked so that the derived class can attach its own geometry shader.
CVyGLAutoNormalShader::CVyGLAutoNormalShader(CVyGLShaderManager* manager, WithMaterial)
  : CVyGLGeometryShaderProgram(manager)
{}

void CVyGLAutoNormalShader::initAutoNormalLocations()
{
  m_lightCount = getUniformLocation("directionLightCount");
  m_lights = getUniformLocation("directionLights");
  m_globalAmbient = getUniformLocation("globalAmbient");
}

std::shared_ptr<CVyGLShader> CVyGLAutoNormalShader::CreateAutoNormalVShader(CVyGL* gl)
{
  return CreateShader(gl, VertexShader, kPassThroughVertex);
}

std::shared_ptr<CVyGLShader> CVyGLAutoNormalShader::CreateAutoNormalGShader(CVyGL* gl)
{
  return CreateShader(gl, GeometryShader, autoNormalGeometry(false));
}

std::shared_ptr<CVyGLShader> CVyGLAutoNormalShader::CreateAutoNormalFShader(CVyGL* gl)
{
  return CreateShader(gl, FragmentShader, kColourFragment);
}

// Flattens the lights into the layout the geometry shader indexes: 16 floats for each light, so
// two lights give 32 floats, sent as 8 vec4.
bool CVyGLAutoNormalShader::SetParams(CVyGL* gl)
{
  auto* common = dynamic_cast<CVyGLImplCommon*>(gl);
  std::vector<float> values;
  int k = 0;
  if (common) {
    for (const auto& entry : common->GetLights()) {
      // The limit equals lightCountMax in the shader source. Further lights are ignored, in the
      // order of the light container.
      if (k == 2)
        break;
      const DirectionLight& l = entry.second;
      for (const float* v : {l.ambient, l.diffuse, l.specular, l.direction})
        values.insert(values.end(), v, v + 4);
      ++k;
    }
  }
  // The count is sent even when it is 0: the shader then leaves its loop at once and shows only
  // the ambient term, and old values in the light array do no harm.
  setUniform1i(m_lightCount, k);
  if (k > 0)
    setUniform4fv(m_lights, static_cast<unsigned>(4 * k), values.data());
  setUniform4fv(m_globalAmbient, 1, gl->Traits().m_lightModelAmbient);
  return true;
}

// The vertex and fragment stages are those of the base class; only the geometry stage differs.
CVyGLAutoNormalShaderWithMaterial::CVyGLAutoNormalShaderWithMaterial(CVyGLShaderManager* manager)
  : CVyGLAutoNormalShader(manager, WithMaterial{})
{
  CVyGL* gl = managerGL(manager);
  auto vertex = CreateAutoNormalVShader(gl);
  auto geometry = CreateAutoNormalGShaderWithMaterial(gl);
  auto fragment = CreateAutoNormalFShader(gl);
  if (LinkShaderProgramGeomExt(vertex.get(), geometry.get(), fragment.get(), GL_TRIANGLES, GL_TRIANGLE_STRIP,
                               3)) {
    // The base tag constructor looked up nothing, so the light locations are read here from the
    // program just linked.
    initAutoNormalLocations();
    m_ambient = getUniformLocation("ambientMaterial");
    m_diffuse = getUniformLocation("diffuseMaterial");
    m_specular = getUniformLocation("specularMaterial");
    m_shininess = getUniformLocation("shininessCoeff");
  }
}

std::shared_ptr<CVyGLShader> CVyGLAutoNormalShaderWithMaterial::CreateAutoNormalGShaderWithMaterial(CVyGL* gl)
{
  return CreateShader(gl, GeometryShader, autoNormalGeometry(true));
}

bool CVyGLAutoNormalShaderWithMaterial::SetParams(CVyGL* gl)
{
  // Lights and global ambient come first from the base class, whose result is always true and so
  // needs no check.
  CVyGLAutoNormalShader::SetParams(gl);
  const CVyGLTraits& t = gl->Traits();
  setUniform4fv(m_ambient, 1, t.m_materialAmbient);
  setUniform4fv(m_diffuse, 1, t.m_materialDiffuse);
  setUniform4fv(m_specular, 1, t.m_materialSpecular);
  setUniform1f(m_shininess, t.m_shininess);
  return true;
}

// ---------------------------------------------------------------- filters

CVyGLGaussianBlurProgramCompatibility::CVyGLGaussianBlurProgramCompatibility(CVyGLShaderManager* manager)
  : CVyGLShaderProgramCommon(manager)
{
  CVyGL* gl = managerGL(manager);
  auto vertex = createVShader(gl);
  auto fragment = createFShader(gl);
  CreateShaderProgram(vertex.get(), nullptr, fragment.get());
  m_sampler = getUniformLocation("textureSampler");
  m_ps = getUniformLocation("ps");
  m_pass = getUniformLocation("pass");
}

std::shared_ptr<CVyGLShader> CVyGLGaussianBlurProgramCompatibility::createVShader(CVyGL* gl)
{
  return CreateShader(gl, VertexShader, kFullScreenVertex);
}

std::shared_ptr<CVyGLShader> CVyGLGaussianBlurProgramCompatibility::createFShader(CVyGL* gl)
{
  return CreateShader(gl, FragmentShader, kBlurFragment);
}

// Only stores the values; SetParams uploads them. Any pass other than eHorizontalPass counts as
// vertical.
void CVyGLGaussianBlurProgramCompatibility::setAdditionalParams(int pass, double width, double height)
{
  m_horizontal = pass == eHorizontalPass;
  m_width = width;
  m_height = height;
}

bool CVyGLGaussianBlurProgramCompatibility::SetParams(CVyGL*)
{
  setUniform1i(m_sampler, 0);
  setUniform1b(m_pass, m_horizontal);
  // The size of one texel in texture coordinates: a 1000 by 500 target gives (0.001, 0.002).
  // Neither stored size may be zero.
  setUniform2f(m_ps, static_cast<float>(1.0 / m_width), static_cast<float>(1.0 / m_height));
  return true;
}

CVyGLWidthProgramCompatibility::CVyGLWidthProgramCompatibility(CVyGLShaderManager* manager)
  : CVyGLShaderProgramCommon(manager)
{
  CVyGL* gl = managerGL(manager);
  // Any full-screen filter can use the blur's vertex shader; it passes the texture coordinate
  // under the name fTexCoord that the fragment shader reads.
  auto vertex = CVyGLGaussianBlurProgramCompatibility::createVShader(gl);
  auto fragment = createFShader(gl);
  CreateShaderProgram(vertex.get(), nullptr, fragment.get());
  m_sampler = getUniformLocation("textureSampler");
  m_lineWidth = getUniformLocation("width");
  m_ps = getUniformLocation("ps");
  m_highlightColor = getUniformLocation("highlightColor");
}

std::shared_ptr<CVyGLShader> CVyGLWidthProgramCompatibility::createFShader(CVyGL* gl)
{
  return CreateShader(gl, FragmentShader, kWidthFragment);
}

void CVyGLWidthProgramCompatibility::setAdditionalParams(double width, double height, unsigned color)
{
  m_width = width;
  m_height = height;
  m_color = color;
}

bool CVyGLWidthProgramCompatibility::SetParams(CVyGL* gl)
{
  setUniform1i(m_sampler, 0);
  // The highlight thickness widens the line: a line width of 1 and a thickness of 4 give 5, which
  // the shader turns into a reach of 2 texels. Without a bound renderer the thickness is 0.
  setUniform1f(m_lineWidth, gl->Traits().m_lineWidth + highlightThickness(gl));
  setUniform2f(m_ps, static_cast<float>(1.0 / m_width), static_cast<float>(1.0 / m_height));
  // About 1 / 255, to turn bytes into 0..1. The lowest byte is red and the highest alpha, so a
  // colour with a zero top byte yields a fully transparent highlight.
  const float k = 0.003921569f;
  const float colour[4] = {(m_color & 0xFF) * k, ((m_color >> 8) & 0xFF) * k, ((m_color >> 16) & 0xFF) * k,
                           ((m_color >> 24) & 0xFF) * k};
  setUniform4fv(m_highlightColor, 1, colour);
  return true;
}

CVyGLAlphaBlitProgramCompatibility::CVyGLAlphaBlitProgramCompatibility(CVyGLShaderManager* manager)
  : CVyGLShaderProgramCommon(manager)
{
  CVyGL* gl = managerGL(manager);
  auto vertex = CVyGLGaussianBlurProgramCompatibility::createVShader(gl);
  auto fragment = createFShader(gl);
  CreateShaderProgram(vertex.get(), nullptr, fragment.get());
  m_sampler = getUniformLocation("textureSampler");
  m_opacityLocation = getUniformLocation("opacity");
  m_originLocation = getUniformLocation("originCoeff");
}

std::shared_ptr<CVyGLShader> CVyGLAlphaBlitProgramCompatibility::createFShader(CVyGL* gl)
{
  return CreateShader(gl, FragmentShader, kAlphaBlitFragment);
}

// Takes effect at the next SetParams; until then the running program keeps its old uniforms.
void CVyGLAlphaBlitProgramCompatibility::setOpacityAndOriginCoeff(float opacity, float originCoefficient)
{
  m_opacity = opacity;
  m_origin = originCoefficient;
}

bool CVyGLAlphaBlitProgramCompatibility::SetParams(CVyGL*)
{
  setUniform1i(m_sampler, 0);
  setUniform1f(m_opacityLocation, m_opacity);
  setUniform1f(m_originLocation, m_origin);
  return true;
}

// ---------------------------------------------------------------- the manager

CVyGLShaderManagerImpl::CVyGLShaderManagerImpl(CVyGLImplCommonCompatible* gl) : CVyGLShaderManager(gl) {}

// The programs go in the reverse order of their declaration and before the base class part of the
// manager, which they were constructed with.
CVyGLShaderManagerImpl::~CVyGLShaderManagerImpl()
{
  m_width.reset();
  m_alphaBlit.reset();
  m_blur.reset();
  m_autoNormalMaterial.reset();
  m_autoNormal.reset();
  m_drawOrder.reset();
  m_image.reset();
  m_monochrome.reset();
}

void CVyGLShaderManagerImpl::Initialize() { Build(); }

// Geometry shaders in core OpenGL aren't enough: the sources use the built-ins of the extension,
// so the current context has to report it. Without a current context the answer is false.
bool CVyGLShaderManagerImpl::CanBuildAutoNormalPrograms()
{
  QOpenGLContext* context = QOpenGLContext::currentContext();
  return CVyGLDriverInfo::isGeometryShaderSupported(OPENGL_PROFILE_COMPATIBILITY) && context &&
         context->hasExtension(QByteArrayLiteral("GL_EXT_geometry_shader4"));
}

// Each program is created only while its pointer is null, so repeated calls are cheap. A program
// whose link failed still has an object and isn't tried again.
bool CVyGLShaderManagerImpl::Build()
{
  if (!m_gl || !m_gl->hasOpenGLFeature(QOpenGLFunctions::Shaders))
    return false;
  if (!m_drawOrder)
    m_drawOrder = std::make_unique<CVyGLMultipleDrawOrderShader>(this);
  if (!m_monochrome)
    m_monochrome = std::make_unique<CVyGLMonochromeImageOptionsShader>(this);
  if (!m_image)
    m_image = std::make_unique<CVyGLImageOptionsShader>(this);
  if (!m_blur)
    m_blur = std::make_unique<CVyGLGaussianBlurProgramCompatibility>(this);
  if (!m_width)
    m_width = std::make_unique<CVyGLWidthProgramCompatibility>(this);
  if (!m_alphaBlit)
    m_alphaBlit = std::make_unique<CVyGLAlphaBlitProgramCompatibility>(this);
  // Where the extension is missing both pointers stay null, and that alone doesn't make Build
  // fail.
  if (CanBuildAutoNormalPrograms()) {
    if (!m_autoNormal)
      m_autoNormal = std::make_unique<CVyGLAutoNormalShader>(this);
    if (!m_autoNormalMaterial)
      m_autoNormalMaterial = std::make_unique<CVyGLAutoNormalShaderWithMaterial>(this);
  }
  CheckErrorsAndWarnings();
  return m_errors.empty();
}

// Prefers the function object of the renderer that draws and falls back to the manager's own, so a
// null renderer is accepted.
CVyGL* CVyGLShaderManagerImpl::rendererGL(CVyGLCommonRenderer* renderer) const
{
  return renderer && renderer->GetGL() ? renderer->GetGL() : m_gl;
}

void CVyGLShaderManagerImpl::StopDrawOrder()
{
  m_drawOrderActive = false;
  // Another running program is left alone. The null test comes first, because before Build both
  // pointers are null and would compare equal.
  if (m_currentProgram && m_currentProgram == m_drawOrder.get()) {
    m_currentProgram->end();
    m_currentProgram = nullptr;
  }
}

bool CVyGLShaderManagerImpl::StartMonochromeImageOptionsShader(CVyGLCommonRenderer* renderer)
{
  return StartProgram(rendererGL(renderer), m_monochrome.get());
}

bool CVyGLShaderManagerImpl::StartImageOptionsShader(CVyGLCommonRenderer* renderer)
{
  return StartProgram(rendererGL(renderer), m_image.get());
}

bool CVyGLShaderManagerImpl::StartMultipleDrawOrderShader(CVyGLCommonRenderer* renderer)
{
  // The running image program already places its pixels by draw order, so it stays and the request
  // counts as met, even while vertex shaders are blocked. Testing m_image first keeps two null
  // pointers from matching.
  if (m_image && m_currentProgram == m_image.get())
    return true;
  if (m_vertexShadersBlocked)
    return false;
  m_drawOrderActive = true;
  return StartProgram(rendererGL(renderer), m_drawOrder.get());
}

bool CVyGLShaderManagerImpl::StartAutoNormalShader(CVyGLCommonRenderer* renderer)
{
  if (m_vertexShadersBlocked)
    return false;
  CVyGL* gl = rendererGL(renderer);
  // With material colours in use the face colour comes from the material uniforms, otherwise from
  // the vertex colour. The cast gives both branches one type.
  CVyGLShaderProgramCommon* program = gl && gl->IsMaterialColorsInUse()
                                        ? static_cast<CVyGLShaderProgramCommon*>(m_autoNormalMaterial.get())
                                        : m_autoNormal.get();
  return StartProgram(gl, program);
}

bool CVyGLShaderManagerImpl::StartFilterProgram(CVyGL* gl, VyFilterPassType pass, double width, double height)
{
  // Pass and size are stored before the start, because SetParams uploads whatever the members
  // hold.
  if (m_blur)
    m_blur->setAdditionalParams(pass, width, height);
  return StartProgram(gl, m_blur.get());
}

bool CVyGLShaderManagerImpl::StartWidthFilterProgram(CVyGL* gl, double width, double height, unsigned color)
{
  if (m_width)
    m_width->setAdditionalParams(width, height, color);
  return StartProgram(gl, m_width.get());
}

bool CVyGLShaderManagerImpl::StartAlphaBlitProgram(CVyGL* gl) { return StartProgram(gl, m_alphaBlit.get()); }

// Call this before StartAlphaBlitProgram. Before Build there is no program to hold the values and
// they are dropped.
void CVyGLShaderManagerImpl::setAlphaBlitOpacityAndOriginCoeff(float opacity, float originCoefficient)
{
  if (m_alphaBlit)
    m_alphaBlit->setOpacityAndOriginCoeff(opacity, originCoefficient);
}

// Blocking ends a running draw-order program at once, but not an image or automatic-normal one.
// Lifting the block restarts nothing; the next Start call has to do that.
void CVyGLShaderManagerImpl::BlockVertexShaders(bool block)
{
  m_vertexShadersBlocked = block;
  if (block)
    StopDrawOrder();
}

// The default here is the fixed pipeline, so no replacement program is started and the renderer
// isn't needed.
void CVyGLShaderManagerImpl::DropToDefault(CVyGLCommonRenderer*) { StopShaders(); }

// Clearing the pointer after end() makes a second call harmless.
void CVyGLShaderManagerImpl::StopShaders()
{
  m_drawOrderActive = false;
  if (m_currentProgram) {
    m_currentProgram->end();
    m_currentProgram = nullptr;
  }
}
} // namespace gllegacy
