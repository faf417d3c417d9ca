/*
 * Draws patterned lines with generated fragment programs, whose code tests a fragment's place in
 * the repeating pattern against the dashes and dots of the linetype. StartLinetypedDraw sets
 * m_currentKey and m_params from the traits, puts the draw mode on and checks that a linked
 * program exists; EndLinetypedDraw puts the mode off. GetRightShader gives no program while the
 * mode is off, so the start must come before drawing or asking about vertex data.
 * SetAdditionalData then hands the program one pattern coordinate per vertex, taken from the data
 * when attached there and computed otherwise.
 */
#include "cvygllinetypecache.h"

#include <algorithm>
#include <cmath>

#include "DbLinetypeTableRecord.h"
#include "cvyglapicommones.h"
#include "cvyglrenderer.h"
#include "cvyglshadermanager.h"
#include "cvyglshaderprogram.h"
#include "cvygstraitscalculator.h"
#include "cvyindexedvertexdata.h"

const std::string CVyGLLineTypeCache::kAdditionalDataName = "LtpPlnGen";

namespace
{
// Element lengths within this distance of zero count as dots, greater ones as dashes and lesser
// ones as gaps: 1e-12 is a dot, -0.25 a gap.
constexpr double kDotLength = 1e-10;

bool isLines(int type)
{
  return type == CVyIndexedVertexData::kLines || type == CVyIndexedVertexData::kLineStrip;
}

// Lengths from a drawing may be anything; the programs take floats.
float toFloat(double value)
{
  if (!std::isfinite(value))
    return 0.0f;
  return static_cast<float>(std::clamp(value, -1e30, 1e30));
}

// Six decimals are printed, so 1/3 goes into the program text as 0.333333 and a whole 1 as
// 1.000000, a float literal and not an int.
std::string number(double value) { return std::to_string(static_cast<float>(value)); }

const std::string& plainHead()
{
  // mod() wraps the coordinate into one repeat: 2.25 gives v = 0.25, and -0.25 gives 0.75.
  // fPatternCoord and halfScaledPixelSize are not declared here, so commonHead() has to come
  // first, and main() stays open for the lines of GetCode and for commonEnd(). With dDash at 0
  // dashes keep their exact ends.
  static const std::string head = "void main()\n"
                                  "{\n"
                                  "    float v = mod( fPatternCoord, 1.0 );\n"
                                  "    float d = halfScaledPixelSize;\n"
                                  "    float dDash = 0.0;\n"
                                  "    float res = 0.0;\n";
  return head;
}

const std::string& flatHead()
{
  // Here dDash equals d, so dashes grow at both ends by a length that follows the line width. With
  // halfScaledPixelSize 0.001 and lineWidth 8, d is 0.004 and a dash from 0.25 to 0.5 covers 0.246
  // to 0.504.
  static const std::string head = "uniform float lineWidth;\n"
                                  "void main()\n"
                                  "{\n"
                                  "    float v = mod( fPatternCoord, 1.0 );\n"
                                  "    float d = halfScaledPixelSize * lineWidth * 0.5;\n"
                                  "    float dDash = d;\n"
                                  "    float res = 0.0;\n";
  return head;
}

std::string roundedHead(const std::string& qualifier)
{
  // dist() measures around the repeat, so 0.95 and 0.05 are 0.1 apart and not 0.9. The closing
  // test drops fragments outside the unit circle of roundParam: (0.6, 0.8) stays, (0.8, 0.7) with
  // its sum of 1.13 goes. tmp is declared for the lines addLWBody writes.
  return qualifier + " vec2 roundParam;\n" + qualifier +
         " float patternCoeff;\n"
         "\n"
         "uniform sampler2D patternSampler;\n"
         "uniform bool bPlain;\n"
         "float dist( float a, float b )\n"
         "{\n"
         "    float ix = min(a, b);\n"
         "    float ax = max(a, b);\n"
         "    float d = ax - ix;\n"
         "    return min( d, 1.0 - d );\n"
         "}\n"
         "\n"
         "void main()\n"
         "{\n"
         "    float v = mod( fPatternCoord, 1.0 );\n"
         "    float d = halfScaledPixelSize;\n"
         "    float res = 0.0;\n"
         "    vec2 tmp;\n"
         "    if( dot( roundParam, roundParam ) > 1.0001 ) discard;\n";
}

void addBody(std::string& out, double len, const std::string& s, const std::string& e)
{
  // A dash covers s to e, widened by dDash; a dot has no extent of its own and is given d on
  // either side of s so that it can show. Gaps add no line, which leaves res at 0 there.
  if (len > kDotLength)
    out += "    res += step( " + s + " - dDash, v) * step(v, " + e + " + dDash );\n";
  else if (len >= -kDotLength)
    out += "    res += step(" + s + " - d, v) * step(v, " + s + " + d);\n";
}

void addLWBody(std::string& out, double len, const std::string& s, const std::string& e)
{
  if (len < -kDotLength)
    return;
  // A round cap about the start. As dist() wraps, the cap of a dash at 0.0 also reaches back to
  // the end of the previous repeat: at v = 0.98 with patternCoeff 40 the x part is 0.8, and with
  // roundParam.y 0.6 the sum is 1.0, just on the rim.
  out += "    tmp = vec2( dist(v, " + s + ") * patternCoeff, roundParam.y);\n";
  out += "    res += step( dot(tmp, tmp), 1.0001 );\n";
  // For a dot the start and end coincide, so one circle is the whole shape.
  if (len <= kDotLength)
    return;
  out += "    tmp = vec2( dist(v, " + e + ") * patternCoeff, roundParam.y);\n";
  out += "    res += step( dot(tmp, tmp), 1.0001 );\n";
  out += "    res += step( " + s + ", v) * step(v, " + e + ");\n";
}
} // namespace

CVyGLLineTypeCache::CVyGLLineTypeCache(CVyGLApiCommonES* gl) : m_gl(gl) {}

CVyGLLineTypeCache::~CVyGLLineTypeCache() = default;

bool CVyGLLineTypeCache::UsesHardwareTransformations() const
{
  const CVyGLCommonRenderer* renderer = m_gl ? m_gl->GetBoundRenderer() : nullptr;
  return renderer && renderer->UsesHardwareTransformations();
}

void CVyGLLineTypeCache::checkForRemoved()
{
  // The programs of dropped linetypes are deleted here, at the next StartLinetypedDraw, and not at
  // the moment DropCacheFor runs.
  CVyGLShaderManager* manager = m_gl ? m_gl->GetShaderManager() : nullptr;
  for (const LTKey& key : m_keysToDrop)
    if (manager)
      manager->DeleteLineTypePrograms(key);
  m_keysToDrop.clear();
}

bool CVyGLLineTypeCache::StartLinetypedDraw(const CVyGsTraitsCalculator& traits,
                                            const CVyLineTypeTraitsInfo& info, double scale)
{
  checkForRemoved();
  m_currentKey = LTKey{traits.GetTraits().linetypeId, info.pline != 0, info.hl != 0};
  const LTRecord* record = GetLTRecord(traits, info);
  CVyLineTypeParams params;
  if (record) {
    params.m_patternLength = toFloat(record->m_patternLength);
    params.m_firstDashLength = toFloat(record->m_firstDashLength);
    params.m_ltShapes = record->m_shapes;
  }
  // A scale that is not a positive number lays the pattern unscaled.
  const double scaled = scale * traits.GetTraits().linetypeScale;
  // Scale 2 with a linetype scale of 0.25 gives 0.5, while 0, a negative product or NaN fails the
  // comparison and gives 1.
  params.m_scale = scaled > 0.0 && scaled < 1e30 ? static_cast<float>(scaled) : 1.0f;
  params.m_hl = info.hl != 0;
  params.m_lineTyped = true;
  params.m_pline = info.pline != 0;
  params.m_scaleToFit = info.fit != 0;
  params.m_alwaysOn = true;
  // Stored before the solid-line exit below, and kept so that RestartLinetypedDraw can put the
  // same mode on again without the traits.
  m_params = params;
  // A linetype without a pattern to lay (none, or only dots and gaps of no length) draws solid:
  // its generated program would discard every fragment.
  if (!record || record->IsContinuous() || !(record->m_dashPatternLength > 1e-10)) {
    EndLinetypedDraw();
    return false;
  }
  return RestartLinetypedDraw();
}

bool CVyGLLineTypeCache::RestartLinetypedDraw()
{
  // The mode has to be on before the program is looked up, because GetRightShader reads
  // m_lineTyped back from m_gl. If no linked program comes of it, EndLinetypedDraw below takes the
  // mode off again.
  if (m_gl)
    m_gl->SetDrawModeLineTyped(true, m_params);
  LTKey key = m_currentKey;
  if (!UsesHardwareTransformations()) {
    key.pline = true;
    key.hl = false;
  }
  CVyGLShaderProgramCommon* program = GetRightShader(key);
  if (program && program->isLinked()) {
    m_started = true;
    return true;
  }
  EndLinetypedDraw();
  return false;
}

void CVyGLLineTypeCache::EndLinetypedDraw()
{
  if (m_gl)
    m_gl->SetDrawModeLineTyped(false, CVyLineTypeParams());
  m_started = false;
}

void CVyGLLineTypeCache::DropCacheFor(const OdDbObjectId& linetypeId)
{
  for (bool pline : {false, true})
    for (bool hl : {false, true}) {
      // One linetype can have a record under each combination of the two switches, so all four
      // keys are tried, and only those that held a record are queued.
      const LTKey key{linetypeId, pline, hl};
      if (EraseLTRecord(key))
        m_keysToDrop.push_back(key);
    }
}

bool CVyGLLineTypeCache::SetAdditionalData(const CVyGsGroupedData&, size_t, bool, bool) { return true; }

bool CVyGLLineTypeCache::CanUseGeometryShader(const CVyIndexedVertexData&, bool,
                                              const CVyLineTypeParams&) const
{
  return false;
}

LTKey CVyGLLineTypeCache::KeyFor(int primitiveType) const
{
  LTKey key = m_currentKey;
  // Without hardware transformations the key is forced to pline on and hl off, as in
  // RestartLinetypedDraw. Line primitives also give up hl: a current key with hl set yields the
  // pline key for kLines but stays unchanged for other kinds.
  if (!UsesHardwareTransformations() || (isLines(primitiveType) && key.hl)) {
    key.pline = true;
    key.hl = false;
  }
  return key;
}

CVyGLShaderProgramCommon* CVyGLLineTypeCache::GetRightShader(int primitiveType)
{
  return GetRightShader(KeyFor(primitiveType));
}

CVyGLShaderProgramCommon* CVyGLLineTypeCache::GetRightShader(const LTKey& key)
{
  if (!m_gl)
    return nullptr;
  CVyLineTypeParams params;
  m_gl->GetDrawModeLineTyped(params);
  if (!params.m_lineTyped)
    return nullptr;
  // The width class is part of the program's key, so a linetype drawn both thin and wide has two
  // programs. The width is read from the traits at each call and must be set beforehand.
  const LTKeyGL keyGL{key, m_gl->Traits().m_lineWidth > kWideLineWidth};
  CVyGLShaderManager* manager = m_gl->GetShaderManager();
  if (!manager)
    return nullptr;
  if (CVyGLShaderProgramCommon* program = manager->GetLineTypeProgram(keyGL))
    return program;
  // The record of the key asked for (the line type is the same whatever its switches); a line
  // type that cannot be read draws without a program instead of failing the paint.
  const LTRecord* record = GetLTRecord(key, params.m_scaleToFit);
  if (!record)
    return nullptr;
  return CreateProgram(m_gl, keyGL, *record);
}

CVyGLShaderProgramCommon* CVyGLLineTypeCache::CreateProgram(CVyGLApiCommonES* gl, const LTKeyGL& key,
                                                            const LTRecord& record) const
{
  if (!gl || !gl->GetShaderManager())
    return nullptr;
  std::string text;
  // Wide lines get the flat code when hl is set and round caps otherwise; lines up to
  // kWideLineWidth use the plain code whatever hl says.
  if (key.wide)
    text = key.key.hl ? GetFragmentShaderCodeFlat(record, gl) : GetFragmentShaderCodeRounded(record, gl);
  else
    text = GetFragmentShaderCode(record, gl);
  return gl->GetShaderManager()->CreateLineTypeProgram(key, text);
}

std::string CVyGLLineTypeCache::GetCode(const LTRecord& record, bool rounded) const
{
  std::string body;
  OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::cast(record.m_linetypeId.openObject());
  const double length = record.m_dashPatternLength;
  // Without a line type, or with a pattern of no length, there is nothing to place.
  if (linetype.isNull() || !(length > 0.0) || !std::isfinite(length))
    return body;
  double p = 0.0;
  for (int i = 0; i < linetype->numDashes(); ++i) {
    const double len = linetype->dashLengthAt(i);
    if (!std::isfinite(len))
      continue;
    // Positions run on by absolute length and are written as fractions of the repeat. For lengths
    // 1.0, -0.5, 0, -0.5 and a pattern length of 2.0, the dash covers 0.0 to 0.5 and the dot sits
    // at 1.5 / 2.0 = 0.75. A gap writes nothing but still moves p.
    const double start = p, end = p + std::fabs(len);
    const std::string s = number(start / length), e = number(end / length);
    if (rounded)
      addLWBody(body, len, s, e);
    else
      addBody(body, len, s, e);
    p = end;
  }
  return body;
}

std::string CVyGLLineTypeCache::GetFragmentShaderCode(LTRecord record, CVyGLApiCommonES*) const
{
  return commonHead() + plainHead() + GetCode(record, false) + commonEnd();
}

std::string CVyGLLineTypeCache::GetFragmentShaderCodeFlat(LTRecord record, CVyGLApiCommonES*) const
{
  return commonHead() + flatHead() + GetCode(record, false) + commonEnd();
}

std::string CVyGLLineTypeCache::GetFragmentShaderCodeRounded(LTRecord record, CVyGLApiCommonES*) const
{
  return commonHead() + roundedHead(inputQualifier()) + roundedTextureCheck() + GetCode(record, true) +
         commonEnd();
}

bool CVyGLLineTypeCache::ContainsVertexData(const CVyIndexedVertexData& data, bool) const
{
  return data.GetAdditionalData(kAdditionalDataName) != nullptr;
}

bool CVyGLLineTypeCache::NeedVertexData(const CVyIndexedVertexData& data, bool pline)
{
  if (!m_gl)
    return false;
  CVyLineTypeParams params;
  m_gl->GetDrawModeLineTyped(params);
  // Lines can have their coordinates computed; other kinds qualify only when coordinates are
  // already attached.
  if (!isLines(data.GetKind()) && !ContainsVertexData(data, pline))
    return false;
  if (CanUseGeometryShader(data, pline, params))
    return false;
  CVyGLShaderProgramCommon* program = GetRightShader(KeyFor(data.GetKind()));
  // A program that does not declare the attribute has no use for the coordinates, so none are made
  // for it.
  return program && program->GetAttribInfo(kAdditionalDataName).has_value();
}

bool CVyGLLineTypeCache::NeedGenerateAdditionalVertexData(const CVyIndexedVertexData& data, bool pline)
{
  return NeedVertexData(data, pline) && !ContainsVertexData(data, pline);
}

std::vector<Vy_LineType::vec2> CVyGLLineTypeCache::GenerateAdditionalData(const CVyIndexedVertexData& data,
                                                                          bool pline, const OdGeMatrix3d& m)
{
  if (!NeedGenerateAdditionalVertexData(data, pline))
    return {};
  CVyLineTypeParams params;
  m_gl->GetDrawModeLineTyped(params);
  return Vy_LineType::createLtCoordsVector(data, params, m);
}

gsl::span<const Vy_LineType::vec2> CVyGLLineTypeCache::GetAdditionalData(const CVyIndexedVertexData& data,
                                                                         bool) const
{
  auto entry = std::static_pointer_cast<const std::vector<Vy_LineType::vec2>>(
    data.GetAdditionalData(kAdditionalDataName));
  // Coordinates that do not cover every vertex would be read past their end.
  if (!entry || entry->size() < data.GetVertexCount())
    return {};
  // The span views the vector held by data and is valid only while data keeps that entry. It is
  // cut to the vertex count: 10 coordinates for 8 vertices give 8, and 6 give an empty span.
  return gsl::span<const Vy_LineType::vec2>(entry->data(), data.GetVertexCount());
}

bool CVyGLLineTypeCache::SetAdditionalData(const CVyIndexedVertexData& data, bool pline)
{
  if (!NeedVertexData(data, pline))
    return false;
  // NeedVertexData has just found a program with this attribute under the same key, which is why
  // neither program nor format is tested again.
  CVyGLShaderProgramCommon* program = GetRightShader(KeyFor(data.GetKind()));
  const auto format = program->GetAttribInfo(kAdditionalDataName);
  if (ContainsVertexData(data, pline)) {
    const auto coords = GetAdditionalData(data, pline);
    // Attached coordinates that are too few are not replaced by computed ones; the call reports
    // that nothing was set.
    if (coords.empty())
      return false;
    m_gl->SetAdditionalVertexData(*format, coords.data(), coords.size());
    return true;
  }
  OdGeMatrix3d m;
  if (CVyGLCommonRenderer* renderer = m_gl->GetBoundRenderer()) {
    // The matrix is brought up to date before it is read, since the coordinates are computed with
    // the model's current placement.
    renderer->GetVyGsMatrixCalculator().UpdateModelToWorldMatrix();
    m = renderer->GetVyGsMatrixCalculator().GetModelToWorldMatrix();
  }
  CVyLineTypeParams params;
  m_gl->GetDrawModeLineTyped(params);
  const std::vector<Vy_LineType::vec2> coords = Vy_LineType::createLtCoordsVector(data, params, m);
  if (coords.empty())
    return false;
  m_gl->SetAdditionalVertexData(*format, coords.data(), coords.size());
  return true;
}

bool CVyGLLineTypeCache::CannotDrawTriangles(const CVyIndexedVertexData& data, size_t position)
{
  // For kinds other than lines, the position must lie below the vertex count: with 3 vertices, 2
  // passes and 3 does not. Lines are never refused here.
  return !isLines(data.GetKind()) && position >= data.GetVertexCount();
}

double CVyGLLineTypeCache::curValue(double value, const LTRecord& record)
{
  // A length as a fraction of the repeat: 0.5 in a pattern of 2.0 gives 0.25. An empty pattern
  // gives 0 and avoids the division.
  return record.m_dashPatternLength > 0.0 ? value / record.m_dashPatternLength : 0.0;
}
