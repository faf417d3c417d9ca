/*
 * Draws lines with dash patterns, in thin, wide and highlighted forms, by giving the fragment
 * stage a pattern coordinate measured from either end. Stage texts are put together from shared
 * GLSL pieces and compiled, then handed to a base constructor that builds the program. The
 * coordinate comes by one of two routes: the linear programs measure a single segment in their
 * geometry stage, while the polyline programs read it from the vertex attribute vLtCoords. Small
 * parameter groups look up uniform locations once the program exists, and SetParams later sends
 * them the line type state read from the CVyGL object.
 */
#include "cvygllinetypeprogramscore.h"

#include <cmath>

#include "cvygl.h"
#include "cvyglimplcommon.h"
#include "cvyglrenderer.h"
#include "cvyglshadermanagercoreprofile.h"
#include "cvygslinetypecache.h"

using namespace VyGLShadersCoreCode;

// ---- texts ----

namespace VyGLLineTypeCoreCode
{
namespace
{
// The unit pixel direction of a band, along x for a band of no length.
const std::string band_axis = R"(
vec2 bandDirection(vec4 p0, vec4 p1)
{
  vec2 d = viewportMatrix * (p1 - p0).xy;
  if (dot(d, d) < 1e-12)
    return vec2(1.0, 0.0);
  return normalize(d);
}
)";

// The eight vertices of a rounded band: the caps and the body between the two ends.
const std::string band_emit = R"(
void emitBand(vec4 p0, vec4 p1, vec2 front, vec2 side, float s, float e, float coeff)
{
  vec4 ps[8] = vec4[8](p0, p0, p0, p0, p1, p1, p1, p1);
  vec2 shifts[8] = vec2[8](side - front, -side - front, side, -side, side, -side, side + front, -side + front);
  vec2 rounds[8] = vec2[8](vec2(1.0, 1.0), vec2(1.0, -1.0), vec2(0.0, 1.0), vec2(0.0, -1.0),
                           vec2(0.0, 1.0), vec2(0.0, -1.0), vec2(1.0, 1.0), vec2(1.0, -1.0));
  for (int i = 0; i < 8; ++i)
  {
    bool first = i < 4;
    gl_Position = vec4(ps[i].xy + shifts[i], ps[i].zw);
    roundParam = rounds[i];
    patternCoeff = coeff;
    fPatternCoord = first ? s : e;
    fReverseCoord = first ? e : s;
    fColor = bandColor(first ? 0 : 1);
    EmitVertex();
  }
  EndPrimitive();
}
)";
} // namespace

// Applies the model matrix alone and leaves depth order and projection to the geometry stage. That
// stage measures the segment length from these positions, so projecting here would make the dashes
// depend on the view.
std::string LinearLineTypeVShader(const std::string& version)
{
  return version + R"(
in vec4 vPosition;
in vec4 vColor;
in float vOrderValue;
in mat4 modelMat;
out vec4 vertexColor;
out float vertexOrder;
void main()
{
  vertexColor = vColor;
  vertexOrder = vOrderValue;
  gl_Position = modelMat * vPosition;
}
)";
}

// Takes the length before zOrder and projMat change the end points. A segment 50 long at scale 2
// gets start 0 and end 25, which align may then adjust. The second vertex swaps the two
// coordinates, so their sum stays constant along the line and a fragment knows its distance to
// both ends. With 0 and 25, a point with forward coordinate 10 has reverse coordinate 15.
std::string LinearLineTypeGShader(const std::string& version)
{
  return version + R"(
layout( lines ) in;
layout( line_strip, max_vertices = 2 ) out;
)" + common_params +
         lt_params + z_order_func + align_func + R"(
void main()
{
  vec4 p0 = gl_in[0].gl_Position;
  vec4 p1 = gl_in[1].gl_Position;
  float start = 0.0;
  float end = distance(p0, p1) / scale;
  p0 = zOrder(p0, vertexOrder[0]);
  p1 = zOrder(p1, vertexOrder[1]);
  align(start, end);
  gl_Position = projMat * p0;
  fPatternCoord = start;
  fReverseCoord = end;
  fColor = vertexColor[0];
  EmitVertex();
  gl_Position = projMat * p1;
  fPatternCoord = end;
  fReverseCoord = start;
  fColor = vertexColor[1];
  EmitVertex();
  EndPrimitive();
}
)";
}

// Turns a segment into a strip of eight vertices: cap, body, cap. The direction is found in pixels
// and the offsets are mapped back to device units, so the width is the same at any angle; a
// lineWidth of 6 moves the edges 3 pixels to either side and the caps 3 pixels past the ends.
std::string LTLWGShader(const std::string& version)
{
  // The divide by w has to come before the offsets, which are device units. coeff is worked out
  // before align because it needs the unadjusted length, and a segment of no length gets 0 instead
  // of a division by zero. bandColor must stand ahead of band_emit, which calls it, as GLSL wants
  // functions declared before use. emitBand fills max_vertices exactly, so an added vertex needs a
  // higher limit.
  return version + R"(
layout( lines ) in;
layout( triangle_strip, max_vertices = 8 ) out;
)" + common_params +
         width_params + lt_params + z_order_func + align_func + persp_divide_func + R"(
out vec2 roundParam;
out float patternCoeff;
vec4 bandColor(int i) { return vertexColor[i]; }
)" + band_axis +
         band_emit + R"(
void main()
{
  float start = 0.0;
  float end = distance(gl_in[0].gl_Position, gl_in[1].gl_Position) / scale;
  vec4 p0 = perspDivide(projMat * zOrder(gl_in[0].gl_Position, vertexOrder[0]));
  vec4 p1 = perspDivide(projMat * zOrder(gl_in[1].gl_Position, vertexOrder[1]));
  vec2 direction = bandDirection(p0, p1);
  vec2 front = viewportMatrixInverse * direction * lineWidth * 0.5;
  vec2 side = viewportMatrixInverse * vec2(-direction.y, direction.x) * lineWidth * 0.5;
  float pixels = distance(viewportMatrix * p0.xy, viewportMatrix * p1.xy);
  float coeff = end > 0.0 ? 2.0 * pixels / end / patternLength / lineWidth : 0.0;
  align(start, end);
  emitBand(p0, p1, front, side, start, end, coeff);
}
)";
}

// Brings in the coordinates that were worked out along the whole polyline, x from one end and y
// from the other, so dashes can run on across the joints. Unlike the linear vertex stage it
// applies depth order and projection itself, since nothing later has to measure lengths. Location
// 14 has to agree with the index given by attribData.
std::string PLTLWVShader(const std::string& version)
{
  return version + R"(
in vec4 vPosition;
in vec4 vColor;
in float vOrderValue;
layout( location = 14 ) in vec2 vLtCoords;
in mat4 modelMat;
uniform mat4 projMat;
uniform int useDrawOrder;
uniform vec4 uParams;
uniform float scale;
out vec4 vertexColor;
out float vPatternCoord;
out float vReverseCoord;
)" + z_order_func +
         R"(
void main()
{
  vertexColor = vColor;
  vPatternCoord = vLtCoords.x / scale;
  vReverseCoord = vLtCoords.y / scale;
  gl_Position = projMat * zOrder(modelMat * vPosition, vOrderValue);
}
)";
}

// Makes the same band as LTLWGShader but from the coordinates of the vertices. coeff is the number
// of half line widths in one unit of pattern coordinate: 100 pixels running from 2 to 7 at
// lineWidth 4 give 2 * 100 / 5 / 4 = 10, and half a width is 2 pixels, so one unit is 20 pixels.
std::string PLTLWGShader(const std::string& version)
{
  // abs guards only against a zero step; a coordinate that falls along the segment gives a
  // negative coeff on purpose of the division. Cap vertices repeat the coordinates of their end
  // point, so the pattern does not advance inside a cap. roundParam has length 1 at half a line
  // width from the end point, which lets a fragment stage cut the cap to a half disc.
  return version + R"(
layout( lines ) in;
layout( triangle_strip, max_vertices = 8 ) out;
)" + common_params +
         width_params + persp_divide_func + R"(
uniform float patternLength;
uniform float scale;
uniform float firstDashLen;
in float vPatternCoord[];
in float vReverseCoord[];
out float fPatternCoord;
out float fReverseCoord;
out vec2 roundParam;
out float patternCoeff;
vec4 bandColor(int i) { return vertexColor[i]; }
)" + band_axis +
         R"(
void main()
{
  vec4 p0 = perspDivide(gl_in[0].gl_Position);
  vec4 p1 = perspDivide(gl_in[1].gl_Position);
  vec2 direction = bandDirection(p0, p1);
  vec2 front = viewportMatrixInverse * direction * lineWidth * 0.5;
  vec2 side = viewportMatrixInverse * vec2(-direction.y, direction.x) * lineWidth * 0.5;
  float pixels = distance(viewportMatrix * p0.xy, viewportMatrix * p1.xy);
  float along = vPatternCoord[1] - vPatternCoord[0];
  float coeff = abs(along) > 0.0 ? 2.0 * pixels / along / lineWidth : 0.0;
  vec4 ps[8] = vec4[8](p0, p0, p0, p0, p1, p1, p1, p1);
  vec2 shifts[8] = vec2[8](side - front, -side - front, side, -side, side, -side, side + front, -side + front);
  vec2 rounds[8] = vec2[8](vec2(1.0, 1.0), vec2(1.0, -1.0), vec2(0.0, 1.0), vec2(0.0, -1.0),
                           vec2(0.0, 1.0), vec2(0.0, -1.0), vec2(1.0, 1.0), vec2(1.0, -1.0));
  for (int i = 0; i < 8; ++i)
  {
    int v = i < 4 ? 0 : 1;
    gl_Position = vec4(ps[i].xy + shifts[i], ps[i].zw);
    roundParam = rounds[i];
    patternCoeff = coeff;
    fPatternCoord = vPatternCoord[v];
    fReverseCoord = vReverseCoord[v];
    fColor = vertexColor[v];
    EmitVertex();
  }
  EndPrimitive();
}
)";
}

// Grows a triangle outwards by half of lineWidth + 2, so a lineWidth of 4 moves the edges out by 3
// pixels and the corners 1.5 pixels further along them. n is built from two of the edges and
// changes sign with the winding, which keeps the perpendiculars pointing outwards for either order
// of vertices.
std::string WidePLHLGShader(const std::string& version)
{
  // A triangle collapsed to a line has no usable n, so the z axis stands in; normalizing a zero
  // vector would be undefined. Each corner is emitted twice, once shifted with either neighbouring
  // edge, and the order of the six calls makes the strip cover the middle as well as the border.
  // The shifts are added to the clip position without a divide, so they are true pixel sizes where
  // w is 1.
  return version + R"(
layout( triangles ) in;
layout( triangle_strip, max_vertices = 6 ) out;
)" + width_params +
         R"(
in vec4 vertexColor[];
in float vPatternCoord[];
in float vReverseCoord[];
out float fPatternCoord;
out float fReverseCoord;
out vec4 fColor;
vec3 edgeDirection(vec4 a, vec4 b)
{
  vec2 d = viewportMatrix * (b - a).xy;
  if (dot(d, d) < 1e-12)
    return vec3(1.0, 0.0, 0.0);
  return vec3(normalize(d), 0.0);
}
void emitAt(int v, vec2 shift)
{
  gl_Position = gl_in[v].gl_Position + vec4(shift, 0.0, 0.0);
  fColor = vertexColor[v];
  fPatternCoord = vPatternCoord[v];
  fReverseCoord = vReverseCoord[v];
  EmitVertex();
}
void main()
{
  float border = lineWidth + 2.0;
  vec3 dirAB = edgeDirection(gl_in[0].gl_Position, gl_in[1].gl_Position);
  vec3 dirBC = edgeDirection(gl_in[1].gl_Position, gl_in[2].gl_Position);
  vec3 dirCA = edgeDirection(gl_in[2].gl_Position, gl_in[0].gl_Position);
  vec3 n = cross(dirCA, dirAB);
  if (dot(n, n) < 1e-12)
    n = vec3(0.0, 0.0, 1.0);
  vec3 perpAB = normalize(cross(dirAB, n));
  vec3 perpBC = normalize(cross(dirBC, n));
  vec3 perpCA = normalize(cross(dirCA, n));
  vec2 sideAB = viewportMatrixInverse * perpAB.xy * border * 0.5;
  vec2 sideBC = viewportMatrixInverse * perpBC.xy * border * 0.5;
  vec2 sideCA = viewportMatrixInverse * perpCA.xy * border * 0.5;
  vec2 alongAB = viewportMatrixInverse * dirAB.xy * border * 0.25;
  vec2 alongBC = viewportMatrixInverse * dirBC.xy * border * 0.25;
  vec2 alongCA = viewportMatrixInverse * dirCA.xy * border * 0.25;
  emitAt(0, sideAB - alongAB);
  emitAt(1, sideAB + alongAB);
  emitAt(0, sideCA + alongCA);
  emitAt(1, sideBC - alongBC);
  emitAt(2, sideCA - alongCA);
  emitAt(2, sideBC + alongBC);
  EndPrimitive();
}
)";
}
} // namespace VyGLLineTypeCoreCode

// ---- parameter groups ----

namespace
{
// The texts above are appended to this string because GLSL wants the version directive ahead of
// any other code.
std::string version(const CVyGLShaderManagerCoreProfile* manager) { return manager->getGLSLVersionString(); }

// A null gl, or one that is not a CVyGLImplCommon, makes the cast fail and yields default
// parameters, so callers need no check of their own.
CVyLineTypeParams lineTypedParams(CVyGL* gl)
{
  CVyLineTypeParams params;
  if (auto* common = dynamic_cast<CVyGLImplCommon*>(gl))
    common->GetDrawModeLineTyped(params);
  return params;
}

// The text is compiled as given: the version string is not added here, unlike for the vertex and
// geometry texts.
CVyGLShaderPtr fragmentStage(const CVyGLShaderManagerCoreProfile* manager, const std::string& text)
{
  return CoreShaders::Compile(manager, FragmentShader, text);
}
} // namespace

// Locations belong to one built program, so this runs in the constructor body, after the base has
// been constructed.
void ALineTypeParams::init(CVyGLShaderProgramCommonES& program)
{
  patternLength = program.getUniformLocation("patternLength");
  scale = program.getUniformLocation("scale");
  halfScaledPixelSize = program.getUniformLocation("halfScaledPixelSize");
  firstDashLen = program.getUniformLocation("firstDashLen");
}

void ALineTypeParams::setParams(CVyGLShaderProgramCommonES& program, CVyGL* gl)
{
  const CVyLineTypeParams params = lineTypedParams(gl);
  program.setUniform1f(patternLength, params.m_patternLength);
  if (scale >= 0)
    program.setUniform1f(scale, static_cast<float>(params.m_scale));
  program.setUniform1f(firstDashLen, params.m_firstDashLength);
  // The test also spares the renderer lookup for programs whose stages do not use this uniform.
  if (halfScaledPixelSize >= 0)
    program.setUniform1f(halfScaledPixelSize, PLineTypeParams::getHalfScaledVal(gl, params));
}

void PLineTypeParams::init(CVyGLShaderProgramCommonES& program)
{
  patternLength = program.getUniformLocation("patternLength");
  scale = program.getUniformLocation("scale");
  halfScaledPixelSize = program.getUniformLocation("halfScaledPixelSize");
  ltCoords = program.getAttributeLocation("vLtCoords");
}

// Reads the line type afresh on each call, since scale and pattern can change between draws with
// the same program. A negative location means that the program has no such uniform, and the value
// is skipped.
void PLineTypeParams::setParams(CVyGLShaderProgramCommonES& program, CVyGL* gl)
{
  const CVyLineTypeParams params = lineTypedParams(gl);
  if (scale >= 0)
    program.setUniform1f(scale, static_cast<float>(params.m_scale));
  if (halfScaledPixelSize >= 0)
    program.setUniform1f(halfScaledPixelSize, getHalfScaledVal(gl, params));
}

// Gives 1.2 pixels as a fraction of one scaled pattern. A pixel size of 0.5 with scale 2 and
// pattern length 10 gives 0.5 / 20 * 1.2 = 0.03. ALineTypeParams uses it too, so both kinds of
// program get the same value.
float PLineTypeParams::getHalfScaledVal(CVyGL* gl, const CVyLineTypeParams& params)
{
  auto* common = dynamic_cast<CVyGLImplCommon*>(gl);
  const CVyGLCommonRenderer* renderer = common ? common->GetBoundRenderer() : nullptr;
  const double scaled = params.m_scale * params.m_patternLength;
  // Written as a negated comparison so that NaN is caught along with zero and negative lengths; 0
  // is returned instead of dividing.
  if (!renderer || !(scaled > 0.0))
    return 0.0f;
  return static_cast<float>(renderer->m_pixelSize / scaled) * 1.2f;
}

// Describes the buffer of pattern coordinates: two floats per vertex, forward then reverse. It
// needs no program object because the index is a fixed constant.
VyGLCommonStuff::AttribData PLineTypeParams::attribData()
{
  VyGLCommonStuff::AttribData data;
  data.index = static_cast<int32_t>(CVyGLShaderProgramCommon::kLtCoordsLocation);
  data.size = 2;
  data.type = GL_FLOAT;
  data.normalized = false;
  // Zero stride means tightly packed pairs, 8 bytes from one vertex to the next.
  data.stride = 0;
  data.offset = nullptr;
  return data;
}

// ---- programs ----

CVyGLLinearLineTypeProgramCore::CVyGLLinearLineTypeProgramCore(const CVyGLShaderManagerCoreProfile* manager,
                                                               const std::string& fragment)
  : CVyGLLinearLineTypeProgramCore(
      manager, CoreStages{VShader(manager), GShader(manager), fragmentStage(manager, fragment)})
{}

// stages.code() hands out raw pointers, so the CoreStages must outlive the base constructor. The
// delegating constructor ensures this: its temporary lives until this one has returned.
CVyGLLinearLineTypeProgramCore::CVyGLLinearLineTypeProgramCore(const CVyGLShaderManagerCoreProfile* manager,
                                                               const CoreStages& stages)
  : CVyGL2DOptimizedBase_Lines(manager, stages.code())
{
  m_lt.init(*this);
}

bool CVyGLLinearLineTypeProgramCore::SetParams(CVyGL* gl)
{
  CVyGL2DOptimizedBase::SetParams(gl);
  m_lt.setParams(*this, gl);
  return true;
}

// CVyGL_LT_LW_Program uses this stage as well, so a change to its outputs has to suit both
// geometry texts.
CVyGLShaderPtr CVyGLLinearLineTypeProgramCore::VShader(const CVyGLShaderManagerCoreProfile* manager)
{
  return CoreShaders::Compile(manager, VertexShader,
                              VyGLLineTypeCoreCode::LinearLineTypeVShader(version(manager)));
}

CVyGLShaderPtr CVyGLLinearLineTypeProgramCore::GShader(const CVyGLShaderManagerCoreProfile* manager)
{
  return CoreShaders::Compile(manager, GeometryShader,
                              VyGLLineTypeCoreCode::LinearLineTypeGShader(version(manager)));
}

CVyGL_LT_LW_Program::CVyGL_LT_LW_Program(const CVyGLShaderManagerCoreProfile* manager,
                                         const std::string& fragment)
  : CVyGL_LT_LW_Program(manager, CoreStages{CVyGLLinearLineTypeProgramCore::VShader(manager),
                                            GShader(manager), fragmentStage(manager, fragment)})
{}

// The groups look up their locations in the finished program, so they can only be set up here in
// the body.
CVyGL_LT_LW_Program::CVyGL_LT_LW_Program(const CVyGLShaderManagerCoreProfile* manager,
                                         const CoreStages& stages)
  : CVyGL2DOptimizedBase_Lines(manager, stages.code())
{
  m_lt.init(*this);
  m_width.init(*this);
  m_sampler.init(*this, manager);
}

bool CVyGL_LT_LW_Program::SetParams(CVyGL* gl)
{
  CVyGL2DOptimizedBase::SetParams(gl);
  m_lt.setParams(*this, gl);
  m_width.setParams(*this, gl);
  m_sampler.setParams(*this, gl);
  return true;
}

CVyGLShaderPtr CVyGL_LT_LW_Program::GShader(const CVyGLShaderManagerCoreProfile* manager)
{
  return CoreShaders::Compile(manager, GeometryShader, VyGLLineTypeCoreCode::LTLWGShader(version(manager)));
}

CVyGL_PLT_LW_Program::CVyGL_PLT_LW_Program(const CVyGLShaderManagerCoreProfile* manager,
                                           const std::string& fragment)
  : CVyGL_PLT_LW_Program(manager,
                         CoreStages{VShader(manager), GShader(manager), fragmentStage(manager, fragment)})
{}

CVyGL_PLT_LW_Program::CVyGL_PLT_LW_Program(const CVyGLShaderManagerCoreProfile* manager,
                                           const CoreStages& stages)
  : CVyGL_PLT_LW_Program(manager, stages.code())
{}

// Takes bare stage pointers so that a derived program can supply another geometry stage and still
// get the same init and SetParams. The pointers are not owned, and the caller keeps the stages
// alive during the call.
CVyGL_PLT_LW_Program::CVyGL_PLT_LW_Program(const CVyGLShaderManagerCoreProfile* manager, ShadersCode code)
  : CVyGL2DOptimizedBase_Lines(manager, code)
{
  init(manager);
}

void CVyGL_PLT_LW_Program::init(const CVyGLShaderManagerCoreProfile* manager)
{
  m_plt.init(*this);
  m_width.init(*this);
  m_sampler.init(*this, manager);
}

bool CVyGL_PLT_LW_Program::SetParams(CVyGL* gl)
{
  CVyGL2DOptimizedBase::SetParams(gl);
  m_plt.setParams(*this, gl);
  m_width.setParams(*this, gl);
  m_sampler.setParams(*this, gl);
  return true;
}

// The name is ignored: the pattern coordinate layout is the answer for whatever attribute is asked
// about.
std::optional<VyGLCommonStuff::AttribData> CVyGL_PLT_LW_Program::GetAttribInfo(const std::string&)
{
  return PLineTypeParams::attribData();
}

CVyGLShaderPtr CVyGL_PLT_LW_Program::VShader(const CVyGLShaderManagerCoreProfile* manager)
{
  return CoreShaders::Compile(manager, VertexShader, VyGLLineTypeCoreCode::PLTLWVShader(version(manager)));
}

CVyGLShaderPtr CVyGL_PLT_LW_Program::GShader(const CVyGLShaderManagerCoreProfile* manager)
{
  return CoreShaders::Compile(manager, GeometryShader, VyGLLineTypeCoreCode::PLTLWGShader(version(manager)));
}

// Pairs the polyline vertex stage with a geometry stage that takes triangles, so it has to be
// drawn with triangle primitives, not lines.
CVyGL_WidePL_HL_Program::CVyGL_WidePL_HL_Program(const CVyGLShaderManagerCoreProfile* manager,
                                                 const std::string& fragment)
  : CVyGL_WidePL_HL_Program(manager, CoreStages{CVyGL_PLT_LW_Program::VShader(manager), GShader(manager),
                                                fragmentStage(manager, fragment)})
{}

// Going through the base constructor runs its init on the program built from these stages, so the
// inherited SetParams sends to the right locations.
CVyGL_WidePL_HL_Program::CVyGL_WidePL_HL_Program(const CVyGLShaderManagerCoreProfile* manager,
                                                 const CoreStages& stages)
  : CVyGL_PLT_LW_Program(manager, stages.code())
{}

CVyGLShaderPtr CVyGL_WidePL_HL_Program::GShader(const CVyGLShaderManagerCoreProfile* manager)
{
  return CoreShaders::Compile(manager, GeometryShader,
                              VyGLLineTypeCoreCode::WidePLHLGShader(version(manager)));
}

// The null geometry stage is intended: the lines are drawn as they come, without being widened,
// and the coordinates go straight from the vertex stage to the fragment stage. That is why only
// the m_plt group is set up and there are no width parameters.
CVyGLPLineTypeProgramCore::CVyGLPLineTypeProgramCore(const CVyGLShaderManagerCoreProfile* manager,
                                                     const std::string& fragment)
  : CVyGLPLineTypeProgramCore(
      manager, CoreStages{CoreShaders::PLineTypeVertex(manager), nullptr, fragmentStage(manager, fragment)})
{}

CVyGLPLineTypeProgramCore::CVyGLPLineTypeProgramCore(const CVyGLShaderManagerCoreProfile* manager,
                                                     const CoreStages& stages)
  : CVyGL2DOptimizedBase_Lines(manager, stages.code())
{
  m_plt.init(*this);
}

bool CVyGLPLineTypeProgramCore::SetParams(CVyGL* gl)
{
  CVyGL2DOptimizedBase::SetParams(gl);
  m_plt.setParams(*this, gl);
  return true;
}

std::optional<VyGLCommonStuff::AttribData> CVyGLPLineTypeProgramCore::GetAttribInfo(const std::string&)
{
  return PLineTypeParams::attribData();
}
