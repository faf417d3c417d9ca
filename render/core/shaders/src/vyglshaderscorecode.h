#pragma once

// The GLSL of the core profile as text. Every text starts with the version line it is given
// ("#version 330\n" or "#version 410\n") and is assembled from fixed pieces; the program classes
// compile the texts (CoreShaders) and link three stages into one program.
#include <string>
#include <vector>

// Variants of a text family where the two GLSL levels differ: 4.10 switches with fragment
// subroutines, 3.30 with the bool uniform "bPlain".
struct glsl4_1
{};
struct glsl3_3
{};

// The pieces that several stages share; each carries its own line breaks.
namespace VyGLShadersCoreCode
{
// vec4 zOrder(vec4 position, float order); reads "useDrawOrder" and "uParams".
extern const std::string z_order_func;
// void align(inout float start, inout float end); reads "patternLength" and "firstDashLen".
extern const std::string align_func;
// vec4 perspDivide(vec4 p): x, y, z divided by w, w 1.
extern const std::string persp_divide_func;
// Declarations and lighting of the auto-normal geometry stages.
extern const std::string common_auto_geometry;
extern const std::string width_params;
extern const std::string lt_params;
extern const std::string common_params;
} // namespace VyGLShadersCoreCode

namespace CoreShaderTexts
{
// Kind of stage of a text; the values match ShaderType of the function layer.
enum Stage
{
  Vertex = 0,
  Fragment = 1,
  Geometry = 2,
};

// "#version N\n" for 410 or 330.
std::string VersionLine(int glslVersion);

std::string DrawOrderVertex(const std::string& version);
std::string DrawOrderFragment(const std::string& version);
// DrawOrderFragment as it draws under flat shading, without the interpolated colour.
std::string DrawOrderFlatFragment(const std::string& version);
std::string PLineTypeVertex(const std::string& version);

std::string PhongVShader(const std::string& version);
std::string PhongFShader(const std::string& version);
// The qualifier ("flat" or empty) goes in front of the colour declarations.
std::string FlatModeVShader(const std::string& version, const std::string& qualifier);
std::string FlatModeFShader(const std::string& version, const std::string& qualifier);
std::string AutoNormalVShader(const std::string& version);
std::string AutoNormalGShader(const std::string& version);
std::string AutoNormalThinFixGShader(const std::string& version);
std::string AutoNormalFShader(const std::string& version);

std::string Simple3DVShader(const std::string& version);
std::string Simple3DFShader(const std::string& version);
std::string BufferCopyVShader(const std::string& version);
std::string BufferCopyFShader(const std::string& version);

std::string BlitVertex(const std::string& version);
std::string WidthFragment(const std::string& version);
std::string GaussianFragment(const std::string& version);
// Needs 4.10 (subroutines, integer texel offsets).
std::string GaussianFragment4_1(const std::string& version);
std::string AlphaBlitFragment(const std::string& version);

std::string ImageOptionsVertex(const std::string& version);
std::string ImageOptionsFragment(const std::string& version);
std::string MonochromeImageFragment(const std::string& version);

std::string LineHighlighterGShader(const std::string& version);
std::string LineHighlighterFShader(const std::string& version);
std::string TriangleHighlighterFShader(const std::string& version);

// Line-weight bands: rounded ends (caps of half discs) and square ends.
std::string RoundedLWGShader(const std::string& version);
std::string RoundedLWFShader(const std::string& version, glsl4_1);
std::string RoundedLWFShader(const std::string& version, glsl3_3);
std::string SimpleLWGShader(const std::string& version);
std::string SimpleLWFShader(const std::string& version, glsl4_1);
std::string SimpleLWFShader(const std::string& version, glsl3_3);

// Round points of the GL point size.
std::string SizedPointsFShader(const std::string& version, glsl4_1);
std::string SizedPointsFShader(const std::string& version, glsl3_3);

struct StageText
{
  Stage stage;
  std::string text;
};

struct ProgramTexts
{
  std::string name;
  std::vector<StageText> stages;
};

// The stages of every fixed program of the core profile at one GLSL level (410 or 330), as the
// shader manager puts them together; the 4.10 variants only at 410.
std::vector<ProgramTexts> FixedProgramTexts(int glslVersion);
} // namespace CoreShaderTexts
