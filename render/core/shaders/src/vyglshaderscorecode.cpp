/*
 * Holds the GLSL sources of the core profile as strings and joins them into complete stage texts.
 * Shared pieces (depth order, lighting, line width, dash alignment) come first, and the functions
 * of CoreShaderTexts put the version line in front, then the pieces they need, then a main. Stages
 * are tied together only by variable names, so renaming an output means renaming the input of the
 * next stage too. Wide lines, points and the blur have a 4.1 text with subroutines and a 3.3 text
 * with uniforms. FixedProgramTexts lists which stages form which program.
 */
#include "vyglshaderscorecode.h"

namespace VyGLShadersCoreCode
{
const std::string z_order_func = R"(
vec4 zOrder(vec4 position, float order)
{
  if (useDrawOrder <= 0)
    return position;
  float z = uParams.x + uParams.y * order;
  if (position.z > uParams.z)
    z = 1.001;
  if (position.z < uParams.w)
    z = -0.001;
  return vec4(position.x, position.y, z, position.w);
}
)";

// Shifts the pattern so that both ends of a segment finish on equal pieces of the first dash. With
// patternLength 10, firstDashLen 4, start 0 and end 23, the ends become 0 and 2.3, diff is 0.3 and
// offset is (0.4 - 0.3) / 2 = 0.05. The segment then runs from 0.05 to 2.35, with 0.35 of a
// pattern in dash at either end. A diff within 0.00001 of 1 counts as 0, so rounding cannot turn a
// whole number of patterns into nearly one more. An end below 1 after the shift is returned as 0.
const std::string align_func = R"(
void align(inout float start, inout float end)
{
  start /= patternLength;
  end /= patternLength;
  float diff = mod(end, 1.0);
  if (1.0 - diff < 0.00001)
    diff = 0.0;
  float offset = (firstDashLen / patternLength - diff) * 0.5;
  start += offset;
  end += offset;
  if (end < 1.0)
    end = 0.0;
}
)";

// After the division w is 1, so the geometry stages can add offsets to x and y directly, and
// varyings are interpolated linearly on the screen.
const std::string persp_divide_func = R"(
vec4 perspDivide(vec4 p)
{
  return vec4(p.xyz / p.w, 1.0);
}
)";

// The light array and the lighting term of every lit text.
static const std::string light_params = R"(
const int lightCountMax = 6;
const int LIGHT_SIZE = 5;
const int AMBIENT = 0;
const int DIFFUSE = 1;
const int SPECULAR = 2;
const int POSITION = 3;
const int HALFDIR = 4;
uniform vec4 uDirectionLights[lightCountMax * LIGHT_SIZE];
uniform int uDirectionLightCount;
uniform vec4 uGlobalAmbient;
uniform float uShininessCoeff;

vec4 lightColor(vec3 n, vec4 a, vec4 d, vec4 s)
{
  vec4 color = uGlobalAmbient * a;
  int count = min(uDirectionLightCount, lightCountMax);
  for (int i = 0; i < count; ++i)
  {
    int base = i * LIGHT_SIZE;
    float diffuse = max(0.0, dot(n, uDirectionLights[base + POSITION].xyz));
    float h = pow(max(0.0, dot(uDirectionLights[base + HALFDIR].xyz, n)), uShininessCoeff);
    color += a * uDirectionLights[base + AMBIENT] + d * uDirectionLights[base + DIFFUSE] * diffuse
             + s * uDirectionLights[base + SPECULAR] * h;
  }
  color = clamp(color, 0.0, 1.0);
  color.a = d.a;
  return color;
}
)";

// Must stay above common_auto_geometry: these strings are initialised in file order at start-up,
// and that one is joined from this one and light_params.
static const std::string material_params = R"(
uniform bool uHasMaterial;
uniform vec4 uAmbientMaterial;
uniform vec4 uDiffuseMaterial;
uniform vec4 uSpecularMaterial;
)";

// The normal comes from the triangle's own edges, so no normal attribute is needed, and the
// winding order decides which side is the front. The positions must arrive without projection, or
// the normal would be distorted. Without a material the colour of the first vertex serves the
// whole triangle. Both sides are lit here, because the facing is known only in the fragment stage.
const std::string common_auto_geometry = R"(
uniform mat4 projMat;
in vec4 gColor[];
out vec4 frontColor;
out vec4 backColor;
)" + material_params + light_params + R"(
void computeColors()
{
  vec3 p1 = gl_in[0].gl_Position.xyz;
  vec3 p2 = gl_in[1].gl_Position.xyz;
  vec3 p3 = gl_in[2].gl_Position.xyz;
  vec3 front = normalize(cross(p2 - p1, p3 - p1));
  vec4 a = uHasMaterial ? uAmbientMaterial : gColor[0];
  vec4 d = uHasMaterial ? uDiffuseMaterial : gColor[0];
  frontColor = lightColor(front, a, d, uSpecularMaterial);
  backColor = lightColor(-front, a, d, uSpecularMaterial);
}
)";

// viewportMatrix turns a difference in normalised device coordinates into pixels and
// viewportMatrixInverse turns it back. Widths are applied in pixels between the two, so a band
// keeps its width when the viewport is not square.
const std::string width_params = R"(
uniform mat2 viewportMatrix;
uniform mat2 viewportMatrixInverse;
uniform float lineWidth;
)";

const std::string lt_params = R"(
uniform float patternLength;
uniform float scale;
uniform float firstDashLen;
out float fPatternCoord;
out float fReverseCoord;
)";

const std::string common_params = R"(
uniform mat4 projMat;
uniform int useDrawOrder;
uniform vec4 uParams;
in vec4 vertexColor[];
in float vertexOrder[];
out vec4 fColor;
)";
} // namespace VyGLShadersCoreCode

namespace CoreShaderTexts
{
using namespace VyGLShadersCoreCode;

namespace
{
// The 32-pixel screen pattern: a pixel survives where the pattern texel is set.
const std::string pattern_discard = R"(
uniform sampler2D patternSampler;
bool patternCut()
{
  return texture(patternSampler, gl_FragCoord.xy / 32.0).r < 0.5;
}
)";

const std::string subroutine_head = R"(
subroutine void color_t();
subroutine uniform color_t compute;
)";
} // namespace

// Only two versions come out: 410 for 410 and above, 330 for anything lower. For example, 460
// gives 410 and 400 gives 330.
std::string VersionLine(int glslVersion)
{
  return "#version " + std::to_string(glslVersion >= 410 ? 410 : 330) + "\n";
}

// Serves plain 2D drawing, points, wide lines and the highlighters, so its outputs are the union
// of what those next stages read. The colour goes out twice, interpolated and flat, for the
// fragment stage to choose from. modelMat is a vertex attribute and not a uniform, so it can
// change without a uniform upload.
std::string DrawOrderVertex(const std::string& version)
{
  return version + R"(
in vec4 vPosition;
in vec4 vColor;
in float vOrderValue;
in mat4 modelMat;
uniform int useDrawOrder;
uniform vec4 uParams;
uniform mat4 projMat;
out vec4 vertexColor;
flat out vec4 vertexFlatColor;
)" + z_order_func +
         R"(
void main()
{
  vertexColor = vColor;
  vertexFlatColor = vColor;
  gl_Position = projMat * zOrder(modelMat * vPosition, vOrderValue);
}
)";
}

// Flat shading takes the last vertex's colour for the whole face, as the fixed pipeline does.
std::string DrawOrderFragment(const std::string& version)
{
  return version + R"(
in vec4 vertexColor;
flat in vec4 vertexFlatColor;
uniform bool uFlatShade;
out vec4 resultColor;
void main()
{
  resultColor = uFlatShade ? vertexFlatColor : vertexColor;
}
)";
}

// A fragment that reads one colour lets the rasterizer set up one varying per primitive instead
// of two, which is most of a software renderer's work for a large drawing's short lines.
std::string DrawOrderFlatFragment(const std::string& version)
{
  return version + R"(
flat in vec4 vertexFlatColor;
out vec4 resultColor;
void main()
{
  resultColor = vertexFlatColor;
}
)";
}

// Takes the pattern position from vLtCoords: x counts in one direction and y is passed on as the
// reverse coordinate. Dividing by scale brings them to unscaled pattern units, so a coordinate of
// 6 at scale 2 becomes 3. The output names are the ones the geometry-stage piece lt_params uses
// too, so a fragment text can read either source.
std::string PLineTypeVertex(const std::string& version)
{
  return version + R"(
in vec4 vPosition;
in vec4 vColor;
in float vOrderValue;
in vec2 vLtCoords;
in mat4 modelMat;
uniform mat4 projMat;
uniform int useDrawOrder;
uniform vec4 uParams;
uniform float scale;
out vec4 fColor;
out float fPatternCoord;
out float fReverseCoord;
)" + z_order_func +
         R"(
void main()
{
  fColor = vColor;
  fPatternCoord = vLtCoords.x / scale;
  fReverseCoord = vLtCoords.y / scale;
  gl_Position = projMat * zOrder(modelMat * vPosition, vOrderValue);
}
)";
}

static const std::string lit_vertex_inputs = R"(
in vec4 vPosition;
in vec4 vColor;
in vec3 vNormal;
in mat4 modelMat;
in mat3 normMat;
uniform mat4 projMat;
)";

// Passes the normal on without normalising it, since interpolation between vertices would shorten
// it again; PhongFShader normalises it for each fragment.
std::string PhongVShader(const std::string& version)
{
  return version + lit_vertex_inputs + material_params + R"(
out vec3 fNormal;
out vec4 aColor;
out vec4 dColor;
out vec4 sColor;
void main()
{
  fNormal = normMat * vNormal;
  aColor = uHasMaterial ? uAmbientMaterial : vColor;
  dColor = uHasMaterial ? uDiffuseMaterial : vColor;
  sColor = uSpecularMaterial;
  gl_Position = projMat * modelMat * vPosition;
}
)";
}

// Lighting is computed per fragment. The normal is turned round on back faces, so a face seen from
// behind is lit as if its front pointed at the viewer.
std::string PhongFShader(const std::string& version)
{
  return version + light_params + R"(
in vec3 fNormal;
in vec4 aColor;
in vec4 dColor;
in vec4 sColor;
out vec4 resultColor;
void main()
{
  vec3 n = normalize(fNormal);
  if (!gl_FrontFacing)
    n = -n;
  resultColor = lightColor(n, aColor, dColor, sColor);
}
)";
}

// Lights both sides at each vertex, because a vertex does not know which way its face will point.
// The qualifier is put in front of both colour outputs: empty gives colours blended over the face,
// "flat" gives one colour per face.
std::string FlatModeVShader(const std::string& version, const std::string& qualifier)
{
  return version + lit_vertex_inputs + material_params + light_params + qualifier +
         " out vec4 frontColor;\n" + qualifier + " out vec4 backColor;\n" + R"(
void main()
{
  vec3 n = normalize(normMat * vNormal);
  vec4 a = uHasMaterial ? uAmbientMaterial : vColor;
  vec4 d = uHasMaterial ? uDiffuseMaterial : vColor;
  frontColor = lightColor(n, a, d, uSpecularMaterial);
  backColor = lightColor(-n, a, d, uSpecularMaterial);
  gl_Position = projMat * modelMat * vPosition;
}
)";
}

// Must be given the same qualifier as FlatModeVShader, since the interpolation of an output and
// its matching input has to agree for the program to link.
std::string FlatModeFShader(const std::string& version, const std::string& qualifier)
{
  return version + qualifier + " in vec4 frontColor;\n" + qualifier + " in vec4 backColor;\n" + R"(
out vec4 resultColor;
void main()
{
  resultColor = gl_FrontFacing ? frontColor : backColor;
}
)";
}

// Stops after the model matrix on purpose: the geometry stage needs unprojected positions for the
// face normal and applies projMat itself.
std::string AutoNormalVShader(const std::string& version)
{
  return version + R"(
in vec4 vPosition;
in vec4 vColor;
in mat4 modelMat;
out vec4 gColor;
void main()
{
  gColor = vColor;
  gl_Position = modelMat * vPosition;
}
)";
}

// The colours are copied to locals before the loop because geometry outputs become undefined after
// EmitVertex, so they have to be written again for each vertex.
std::string AutoNormalGShader(const std::string& version)
{
  return version + R"(
layout(triangles) in;
layout (triangle_strip, max_vertices=3) out;
)" + common_auto_geometry +
         R"(
void main()
{
  computeColors();
  vec4 front = frontColor;
  vec4 back = backColor;
  for (int i = 0; i < 3; ++i)
  {
    frontColor = front;
    backColor = back;
    gl_Position = projMat * gl_in[i].gl_Position;
    EmitVertex();
  }
  EndPrimitive();
}
)";
}

// Emits the outline in place of the filled triangle: i % 3 gives the corners 0, 1, 2, 0, which
// closes the strip with the fourth vertex. Lines leave fragments even where a triangle is too thin
// to cover a pixel centre. Lines count as front facing, so the fragment stage takes frontColor for
// them.
std::string AutoNormalThinFixGShader(const std::string& version)
{
  return version + R"(
layout(triangles) in;
layout (line_strip, max_vertices=4) out;
)" + common_auto_geometry +
         R"(
void main()
{
  computeColors();
  vec4 front = frontColor;
  vec4 back = backColor;
  for (int i = 0; i < 4; ++i)
  {
    frontColor = front;
    backColor = back;
    gl_Position = projMat * gl_in[i % 3].gl_Position;
    EmitVertex();
  }
  EndPrimitive();
}
)";
}

std::string AutoNormalFShader(const std::string& version)
{
  return version + R"(
in vec4 frontColor;
in vec4 backColor;
out vec4 resultColor;
void main()
{
  resultColor = gl_FrontFacing ? frontColor : backColor;
}
)";
}

std::string Simple3DVShader(const std::string& version)
{
  return version + R"(
in vec4 vPosition;
in vec4 vColor;
in mat4 modelMat;
uniform mat4 projMat;
out vec4 color;
void main()
{
  color = vColor;
  gl_Position = projMat * modelMat * vPosition;
}
)";
}

std::string Simple3DFShader(const std::string& version)
{
  return version + R"(
in vec4 color;
out vec4 resultColor;
void main()
{
  resultColor = color;
}
)";
}

std::string BufferCopyVShader(const std::string& version)
{
  return version + R"(
in vec4 vPosition;
in vec2 vTexCoord;
in mat4 modelMat;
uniform mat4 projMat;
out vec2 textureCoord;
void main()
{
  textureCoord = vTexCoord;
  gl_Position = projMat * modelMat * vPosition;
}
)";
}

// Makes alpha all or nothing, so the copy has no half-transparent pixels. The lowest non-zero
// 8-bit alpha, 1/255 or about 0.004, is above 0.001 and becomes 1.
std::string BufferCopyFShader(const std::string& version)
{
  return version + R"(
uniform sampler2D texture1;
in vec2 textureCoord;
out vec4 resultColor;
void main()
{
  vec4 texel = texture(texture1, textureCoord);
  texel.a = texel.a > 0.001 ? 1.0 : 0.0;
  resultColor = texel;
}
)";
}

// Uses no matrices, so the vertices must already be in clip space; a full-screen quad runs from -1
// to 1 on both axes.
std::string BlitVertex(const std::string& version)
{
  return version + R"(
in vec4 vPosition;
in vec2 vTexCoord;
out vec2 fTexCoord;
void main()
{
  fTexCoord = vTexCoord;
  gl_Position = vPosition;
}
)";
}

// Thickens what is in the texture by looking outwards from each fragment in eight directions. A
// width of 5 gives h = 2, so texels up to two steps of ps away are read. If one of the samples has
// a component above zero, the fragment becomes highlightColor; otherwise it stays empty. The
// number of texture reads grows with the width: 1 + 8 * 3 = 25 for a width of 5.
std::string WidthFragment(const std::string& version)
{
  return version + R"(
uniform sampler2D textureSampler;
uniform float width;
uniform vec4 highlightColor;
uniform vec2 ps;
in vec2 fTexCoord;
out vec4 resultColor;
void main()
{
  int h = int(width * 0.5);
  vec4 color = texture(textureSampler, fTexCoord);
  for (int i = 0; i <= h; ++i)
  {
    float dx = float(i) * ps.x;
    float dy = float(i) * ps.y;
    color = max(color, texture(textureSampler, fTexCoord + vec2(-dx, 0.0)));
    color = max(color, texture(textureSampler, fTexCoord + vec2(dx, 0.0)));
    color = max(color, texture(textureSampler, fTexCoord + vec2(0.0, -dy)));
    color = max(color, texture(textureSampler, fTexCoord + vec2(0.0, dy)));
    color = max(color, texture(textureSampler, fTexCoord + vec2(-dx, -dy)));
    color = max(color, texture(textureSampler, fTexCoord + vec2(-dx, dy)));
    color = max(color, texture(textureSampler, fTexCoord + vec2(dx, -dy)));
    color = max(color, texture(textureSampler, fTexCoord + vec2(dx, dy)));
  }
  if (any(greaterThan(color, vec4(0.0))))
    color = highlightColor;
  resultColor = color;
}
)";
}

static const std::string gaussian_weights = R"(
const float weight0 = 0.25259;
const float weight1 = 0.209081;
const float weight2 = 0.118569;
const float weight3 = 0.046054;
)";

// Blurs along a single axis per run, horizontally when pass is true, so a full blur takes two runs
// with the first result as input of the second. ps is the distance of one step in texture
// coordinates and has to fit the size of the source.
std::string GaussianFragment(const std::string& version)
{
  return version + gaussian_weights + R"(
uniform sampler2D textureSampler;
uniform bool pass;
uniform vec2 ps;
in vec2 fTexCoord;
out vec4 resultColor;
vec4 blur(vec2 step)
{
  return texture(textureSampler, fTexCoord) * weight0
         + (texture(textureSampler, fTexCoord - step) + texture(textureSampler, fTexCoord + step)) * weight1
         + (texture(textureSampler, fTexCoord - 2.0 * step) + texture(textureSampler, fTexCoord + 2.0 * step)) * weight2
         + (texture(textureSampler, fTexCoord - 3.0 * step) + texture(textureSampler, fTexCoord + 3.0 * step)) * weight3;
}
void main()
{
  resultColor = pass ? blur(vec2(ps.x, 0.0)) : blur(vec2(0.0, ps.y));
}
)";
}

// The same weights and seven samples as the 3.3 text, but textureOffset moves by whole texels, so
// no ps uniform is needed. Its offsets must be constant expressions, which is why each axis has
// its own written-out function, selected through the subroutine uniform.
std::string GaussianFragment4_1(const std::string& version)
{
  return version + gaussian_weights + R"(
uniform sampler2D textureSampler;
in vec2 fTexCoord;
out vec4 resultColor;
subroutine vec4 color_t();
subroutine uniform color_t pass;
subroutine(color_t) vec4 passHorizontal()
{
  return texture(textureSampler, fTexCoord) * weight0
         + (textureOffset(textureSampler, fTexCoord, ivec2(-1, 0)) + textureOffset(textureSampler, fTexCoord, ivec2(1, 0))) * weight1
         + (textureOffset(textureSampler, fTexCoord, ivec2(-2, 0)) + textureOffset(textureSampler, fTexCoord, ivec2(2, 0))) * weight2
         + (textureOffset(textureSampler, fTexCoord, ivec2(-3, 0)) + textureOffset(textureSampler, fTexCoord, ivec2(3, 0))) * weight3;
}
subroutine(color_t) vec4 passVertical()
{
  return texture(textureSampler, fTexCoord) * weight0
         + (textureOffset(textureSampler, fTexCoord, ivec2(0, -1)) + textureOffset(textureSampler, fTexCoord, ivec2(0, 1))) * weight1
         + (textureOffset(textureSampler, fTexCoord, ivec2(0, -2)) + textureOffset(textureSampler, fTexCoord, ivec2(0, 2))) * weight2
         + (textureOffset(textureSampler, fTexCoord, ivec2(0, -3)) + textureOffset(textureSampler, fTexCoord, ivec2(0, 3))) * weight3;
}
void main()
{
  resultColor = pass();
}
)";
}

std::string AlphaBlitFragment(const std::string& version)
{
  return version + R"(
uniform sampler2D textureSampler;
uniform float opacity;
uniform float originCoeff;
in vec2 fTexCoord;
out vec4 resultColor;
void main()
{
  vec4 texel = texture(textureSampler, fTexCoord);
  float alpha = texel.a * opacity;
  if (originCoeff >= 0.0 && texel.a > 0.0)
    alpha = originCoeff;
  resultColor = vec4(texel.rgb, alpha);
}
)";
}

// With useOrder set, z_order replaces the depth after the model matrix and before the projection,
// so the whole image lies at one depth. outColor is read by the monochrome fragment stage only.
std::string ImageOptionsVertex(const std::string& version)
{
  return version + R"(
in vec2 vTexCoord;
in vec4 vPosition;
in vec4 vColor;
in mat4 modelMat;
uniform mat4 projMat;
uniform bool useOrder;
uniform float z_order;
out vec2 texCoord;
out vec4 outColor;
void main()
{
  vec4 position = modelMat * vPosition;
  if (useOrder)
    position.z = z_order;
  gl_Position = projMat * position;
  texCoord = vTexCoord;
  outColor = vColor;
}
)";
}

static const std::string image_params = R"(
uniform sampler2D texture1;
uniform vec3 input_vector;
uniform vec4 back_color;
uniform bool transparency;
uniform float object_alpha;
in vec2 texCoord;
out vec4 fragColor;
const float PI = 3.14159265358979323846264;
)";

// Adjusts in three steps that must keep their order. With input_vector.x at 0 the exponent is
// tan(PI / 4) = 1 and nothing changes; at 0.5 it is about 0.41, which lifts 0.25 to about 0.56.
// The second step works on values moved to -1..1 and keeps the sign, so middle grey stays put
// while the rest moves away from it or towards it. The third fades towards back_color by
// input_vector.z. The texel's alpha is saved first because the steps overwrite it.
std::string ImageOptionsFragment(const std::string& version)
{
  return version + image_params + R"(
void main()
{
  vec4 color = texture(texture1, texCoord);
  float alpha = color.a;
  float br = tan((1.0 - input_vector.x) * PI * 0.25);
  color = vec4(pow(color.r, br), pow(color.g, br), pow(color.b, br), 1.0);
  color = color * 2.0 - 1.0;
  float contr = tan((1.0 - input_vector.y) * PI * 0.25);
  vec4 magnitude = abs(color);
  magnitude = vec4(pow(magnitude.r, contr), pow(magnitude.g, contr), pow(magnitude.b, contr), 1.0);
  color = (magnitude * sign(color) + 1.0) * 0.5;
  color = color * (1.0 - input_vector.z) + back_color * input_vector.z;
  color.a = transparency ? alpha * object_alpha : object_alpha;
  fragColor = color;
}
)";
}

// alpha_gate selects the mode. Below 0 the result is back_color; at 2 the alpha follows the
// texel's average and at 3 its inverse, so a white texel at input_vector.y = 1.5 gets 1 in mode 2
// and 0 in mode 3. Other values act as a key: only texels whose red equals the gate are kept,
// drawn in outColor. The 0.00001 margins are there because exact comparison of floats would be
// unreliable.
std::string MonochromeImageFragment(const std::string& version)
{
  return version + image_params + R"(
uniform float alpha_gate;
in vec4 outColor;
void main()
{
  vec4 texel = texture(texture1, texCoord);
  float m = texel.r;
  float average = (texel.r + texel.g + texel.b) / 3.0;
  vec4 color;
  if (alpha_gate < 0.0)
    color = vec4(back_color.rgb, 1.0);
  else if (alpha_gate > 2.0 - 0.00001 && alpha_gate < 2.0 + 0.00001)
    color = vec4(outColor.rgb, average * (input_vector.y - 0.5));
  else if (alpha_gate > 3.0 - 0.00001 && alpha_gate < 3.0 + 0.00001)
    color = vec4(outColor.rgb, (1.0 - average) * (input_vector.y - 0.5));
  else if (m < alpha_gate - 0.00001 || m > alpha_gate + 0.00001)
    discard;
  else
    color = vec4(outColor.rgb, 1.0);
  color.a = min(color.a, 1.0) * object_alpha;
  fragColor = color;
}
)";
}

// Cuts the segment to the visible square before measuring it, so the dash parameter counts pixels
// from the visible start and does not grow with parts far off the screen. The corners are passed
// clockwise, which makes side() positive outside. For a segment from (-3, 0) to (0, 0) the left
// side gives 4 and -2, so the first end moves to (-1, 0). A segment wholly outside one side is
// left as it is for the normal clipping.
std::string LineHighlighterGShader(const std::string& version)
{
  // fDashParam runs from 0 to the pixel length times factor: 200 pixels at factor 0.1 give 20 at
  // the far end. The perspective division is done beforehand, so the parameter grows evenly along
  // the line on the screen.
  return version + R"(
layout( lines ) in;
layout( line_strip, max_vertices = 2 ) out;
uniform mat2 viewportMatrix;
uniform float factor;
in vec4 vertexColor[];
out vec4 fColor;
out float fDashParam;
)" + persp_divide_func +
         R"(
float side(vec2 a1, vec2 a2, vec2 p)
{
  return (a2 - a1).x * (p - a1).y - (p - a1).x * (a2 - a1).y;
}
// Cuts off the part of the segment outside the side from a1 to a2.
void clipSide(vec2 a1, vec2 a2, inout vec4 p0, inout vec4 p1)
{
  float s0 = side(a1, a2, p0.xy);
  float s1 = side(a1, a2, p1.xy);
  if (s0 * s1 < 0.0)
  {
    vec3 x = cross(cross(vec3(a1, 1.0), vec3(a2, 1.0)), cross(vec3(p0.xy, 1.0), vec3(p1.xy, 1.0)));
    vec2 cut = x.xy / x.z;
    if (s0 > 0.0)
      p0.xy = cut;
    else
      p1.xy = cut;
  }
}
void main()
{
  vec4 p0 = perspDivide(gl_in[0].gl_Position);
  vec4 p1 = perspDivide(gl_in[1].gl_Position);
  clipSide(vec2(-1.0, 1.0), vec2(1.0, 1.0), p0, p1);
  clipSide(vec2(1.0, 1.0), vec2(1.0, -1.0), p0, p1);
  clipSide(vec2(1.0, -1.0), vec2(-1.0, -1.0), p0, p1);
  clipSide(vec2(-1.0, -1.0), vec2(-1.0, 1.0), p0, p1);
  vec2 pixels = viewportMatrix * (p1 - p0).xy;
  gl_Position = p0;
  fColor = vertexColor[0];
  fDashParam = 0.0;
  EmitVertex();
  gl_Position = p1;
  fColor = vertexColor[1];
  fDashParam = length(pixels) * factor;
  EmitVertex();
  EndPrimitive();
}
)";
}

// Here a set texel is a gap: red above 0.5 discards. This is the reverse of patternCut(), which
// discards where the texel is not set, so the textures for the two are not interchangeable.
std::string LineHighlighterFShader(const std::string& version)
{
  return version + R"(
uniform sampler2D patternSampler;
in float fDashParam;
in vec4 fColor;
out vec4 resultColor;
void main()
{
  if (texture(patternSampler, vec2(fDashParam, 0.0)).r > 0.5)
    discard;
  resultColor = fColor;
}
)";
}

// The pattern is looked up by window position and not by triangle, so it runs on without a seam
// across neighbouring triangles.
std::string TriangleHighlighterFShader(const std::string& version)
{
  return version + pattern_discard + R"(
in vec4 vertexColor;
out vec4 resultColor;
void main()
{
  if (patternCut())
    discard;
  resultColor = vertexColor;
}
)";
}

// The direction of the segment in pixels; a segment of no length is taken along x, so that
// its caps still draw a dot of the line width.
static const std::string band_direction = R"(
vec2 pixelDirection(vec4 p0, vec4 p1)
{
  vec2 d = viewportMatrix * (p1 - p0).xy;
  if (dot(d, d) < 1e-12)
    return vec2(1.0, 0.0);
  return normalize(d);
}
)";

// Builds one strip of a start cap, the body and an end cap, each cap half a line width long.
// roundParam is measured in half widths: x is 0 along the body and grows to 1 at the outer edge of
// a cap, y runs from 1 to -1 across. The eight emit calls use up max_vertices, so a further vertex
// needs a higher limit.
std::string RoundedLWGShader(const std::string& version)
{
  return version + R"(
layout( lines ) in;
layout( triangle_strip, max_vertices = 8 ) out;
)" + width_params +
         R"(
in vec4 vertexColor[];
out vec4 fColor;
out vec2 roundParam;
)" + persp_divide_func +
         band_direction + R"(
void emit(vec4 p, vec2 shift, vec2 round, vec4 color)
{
  gl_Position = vec4(p.xy + shift, p.zw);
  roundParam = round;
  fColor = color;
  EmitVertex();
}
void main()
{
  vec4 p0 = perspDivide(gl_in[0].gl_Position);
  vec4 p1 = perspDivide(gl_in[1].gl_Position);
  vec2 direction = pixelDirection(p0, p1);
  vec2 front = viewportMatrixInverse * direction * lineWidth * 0.5;
  vec2 side = viewportMatrixInverse * vec2(-direction.y, direction.x) * lineWidth * 0.5;
  emit(p0, side - front, vec2(1.0, 1.0), vertexColor[0]);
  emit(p0, -side - front, vec2(1.0, -1.0), vertexColor[0]);
  emit(p0, side, vec2(0.0, 1.0), vertexColor[0]);
  emit(p0, -side, vec2(0.0, -1.0), vertexColor[0]);
  emit(p1, side, vec2(0.0, 1.0), vertexColor[1]);
  emit(p1, -side, vec2(0.0, -1.0), vertexColor[1]);
  emit(p1, side + front, vec2(1.0, 1.0), vertexColor[1]);
  emit(p1, -side + front, vec2(1.0, -1.0), vertexColor[1]);
  EndPrimitive();
}
)";
}

// The caps start as rectangles and are rounded here: a corner has roundParam (1, 1), whose square
// sum 2 is over the limit, while (0.6, 0.8) gives 1 and stays. The extra 0.0001 keeps rounding
// errors from eating the long edges of the body, where y reaches 1. Subroutine choices are lost
// whenever a program is made current, so the caller has to set compute again after each
// glUseProgram.
std::string RoundedLWFShader(const std::string& version, glsl4_1)
{
  return version + pattern_discard + subroutine_head + R"(
in vec4 fColor;
in vec2 roundParam;
out vec4 resultColor;
subroutine(color_t) void computePlain()
{
  if (dot(roundParam, roundParam) > 1.0001)
    discard;
}
subroutine(color_t) void computeHighlighted()
{
  if (dot(roundParam, roundParam) > 1.0001 || patternCut())
    discard;
}
void main()
{
  compute();
  resultColor = fColor;
}
)";
}

// Subroutines are not part of GLSL 3.30, so this variant has a single main with a uniform switch.
// The cap test stands on its own because it applies whatever the switch says.
std::string RoundedLWFShader(const std::string& version, glsl3_3)
{
  return version + pattern_discard + R"(
uniform bool bPlain;
in vec4 fColor;
in vec2 roundParam;
out vec4 resultColor;
void main()
{
  if (dot(roundParam, roundParam) > 1.0001)
    discard;
  if (bPlain && patternCut())
    discard;
  resultColor = fColor;
}
)";
}

// The band without caps: it ends squarely at the end points, and a width of 10 puts 5 pixels on
// either side of the line. Since nothing extends beyond the ends, a segment of no length has no
// area and leaves no fragments, unlike the rounded version.
std::string SimpleLWGShader(const std::string& version)
{
  return version + R"(
layout( lines ) in;
layout( triangle_strip, max_vertices = 4 ) out;
)" + width_params +
         R"(
in vec4 vertexColor[];
out vec4 fColor;
)" + persp_divide_func +
         band_direction + R"(
void emit(vec4 p, vec2 shift, vec4 color)
{
  gl_Position = vec4(p.xy + shift, p.zw);
  fColor = color;
  EmitVertex();
}
void main()
{
  vec4 p0 = perspDivide(gl_in[0].gl_Position);
  vec4 p1 = perspDivide(gl_in[1].gl_Position);
  vec2 direction = pixelDirection(p0, p1);
  vec2 side = viewportMatrixInverse * vec2(-direction.y, direction.x) * lineWidth * 0.5;
  emit(p0, side, vertexColor[0]);
  emit(p0, -side, vertexColor[0]);
  emit(p1, side, vertexColor[1]);
  emit(p1, -side, vertexColor[1]);
  EndPrimitive();
}
)";
}

// computePlain is empty but has to exist, because the subroutine uniform must point at some
// function even when no fragment is to be dropped.
std::string SimpleLWFShader(const std::string& version, glsl4_1)
{
  return version + pattern_discard + subroutine_head + R"(
in vec4 fColor;
out vec4 resultColor;
subroutine(color_t) void computePlain()
{
}
subroutine(color_t) void computeHighlighted()
{
  if (patternCut())
    discard;
}
void main()
{
  compute();
  resultColor = fColor;
}
)";
}

std::string SimpleLWFShader(const std::string& version, glsl3_3)
{
  return version + pattern_discard + R"(
uniform bool bPlain;
in vec4 fColor;
out vec4 resultColor;
void main()
{
  if (bPlain && patternCut())
    discard;
  resultColor = fColor;
}
)";
}

std::string SizedPointsFShader(const std::string& version, glsl4_1)
{
  return version + pattern_discard + subroutine_head + R"(
in vec4 vertexColor;
out vec4 resultColor;
bool outsideDisc()
{
  vec2 p = gl_PointCoord - vec2(0.5, 0.5);
  return dot(p, p) > 0.25;
}
subroutine(color_t) void computePlain()
{
  if (outsideDisc())
    discard;
}
subroutine(color_t) void computeHighlighted()
{
  if (outsideDisc() || patternCut())
    discard;
}
void main()
{
  compute();
  resultColor = vertexColor;
}
)";
}

// The same disc test as in the 4.1 text, written out in main; a change of the limit belongs in
// both so that points look alike on either path.
std::string SizedPointsFShader(const std::string& version, glsl3_3)
{
  return version + pattern_discard + R"(
uniform bool bPlain;
in vec4 vertexColor;
out vec4 resultColor;
void main()
{
  vec2 p = gl_PointCoord - vec2(0.5, 0.5);
  if (dot(p, p) > 0.25)
    discard;
  if (bPlain && patternCut())
    discard;
  resultColor = vertexColor;
}
)";
}

// Lists the stage texts of the fixed programs by name, without compiling anything: 20 programs at
// 330 and 24 at 410 or above.
std::vector<ProgramTexts> FixedProgramTexts(int glslVersion)
{
  const std::string v = VersionLine(glslVersion);
  // Uses the same threshold as VersionLine, so the subroutine texts are never joined with a 330
  // version line.
  const bool core41 = glslVersion >= 410;
  std::vector<ProgramTexts> programs;
  auto add = [&](std::string name, std::vector<StageText> stages) {
    programs.push_back({std::move(name), std::move(stages)});
  };
  if (core41) {
    add("RoundedLW4_1", {{Vertex, DrawOrderVertex(v)},
                         {Geometry, RoundedLWGShader(v)},
                         {Fragment, RoundedLWFShader(v, glsl4_1{})}});
    add("SimpleLW4_1", {{Vertex, DrawOrderVertex(v)},
                        {Geometry, SimpleLWGShader(v)},
                        {Fragment, SimpleLWFShader(v, glsl4_1{})}});
    add("SizedPoints4_1", {{Vertex, DrawOrderVertex(v)}, {Fragment, SizedPointsFShader(v, glsl4_1{})}});
    add("GaussianBlur4_1", {{Vertex, BlitVertex(v)}, {Fragment, GaussianFragment4_1(v)}});
  }
  // The 3.3 variants are listed at 410 too and then carry the 410 version line, so their texts
  // must stay valid under both versions.
  add("RoundedLW3_3", {{Vertex, DrawOrderVertex(v)},
                       {Geometry, RoundedLWGShader(v)},
                       {Fragment, RoundedLWFShader(v, glsl3_3{})}});
  add("SimpleLW3_3", {{Vertex, DrawOrderVertex(v)},
                      {Geometry, SimpleLWGShader(v)},
                      {Fragment, SimpleLWFShader(v, glsl3_3{})}});
  add("SizedPoints3_3", {{Vertex, DrawOrderVertex(v)}, {Fragment, SizedPointsFShader(v, glsl3_3{})}});
  add("GaussianBlur", {{Vertex, BlitVertex(v)}, {Fragment, GaussianFragment(v)}});
  add("AlphaBlit", {{Vertex, BlitVertex(v)}, {Fragment, AlphaBlitFragment(v)}});
  add("WidthFilter", {{Vertex, BlitVertex(v)}, {Fragment, WidthFragment(v)}});
  add("BufferCopy", {{Vertex, BufferCopyVShader(v)}, {Fragment, BufferCopyFShader(v)}});
  add("2DOptimized", {{Vertex, DrawOrderVertex(v)}, {Fragment, DrawOrderFragment(v)}});
  add("2DOptimizedFlat", {{Vertex, DrawOrderVertex(v)}, {Fragment, DrawOrderFlatFragment(v)}});
  add("3DSimple", {{Vertex, Simple3DVShader(v)}, {Fragment, Simple3DFShader(v)}});
  add("ImageOptions", {{Vertex, ImageOptionsVertex(v)}, {Fragment, ImageOptionsFragment(v)}});
  add("MonochromeImage", {{Vertex, ImageOptionsVertex(v)}, {Fragment, MonochromeImageFragment(v)}});
  add("AutoNormal",
      {{Vertex, AutoNormalVShader(v)}, {Geometry, AutoNormalGShader(v)}, {Fragment, AutoNormalFShader(v)}});
  add("AutoNormalThinFix", {{Vertex, AutoNormalVShader(v)},
                            {Geometry, AutoNormalThinFixGShader(v)},
                            {Fragment, AutoNormalFShader(v)}});
  add("Phong", {{Vertex, PhongVShader(v)}, {Fragment, PhongFShader(v)}});
  // Gouraud and FlatMode share both functions; the qualifier alone makes them different, and it
  // has to be the same within each pair.
  add("Gouraud", {{Vertex, FlatModeVShader(v, "")}, {Fragment, FlatModeFShader(v, "")}});
  add("FlatMode", {{Vertex, FlatModeVShader(v, "flat")}, {Fragment, FlatModeFShader(v, "flat")}});
  add("TriangleHighlighter", {{Vertex, DrawOrderVertex(v)}, {Fragment, TriangleHighlighterFShader(v)}});
  add("DashedLineHighlighter", {{Vertex, DrawOrderVertex(v)},
                                {Geometry, LineHighlighterGShader(v)},
                                {Fragment, LineHighlighterFShader(v)}});
  // Only a vertex stage is listed, because the fragment text that goes with it is generated for
  // each linetype and is not fixed.
  add("PLineType", {{Vertex, PLineTypeVertex(v)}});
  return programs;
}
} // namespace CoreShaderTexts
