/*
 * Supplies the fixed GLSL text for generated linetype fragment stages and decides from the current
 * drawing state whether they may be used. The accessors return references to constants of this
 * file, and the code placed between the head and the end must provide what those pieces refer to.
 * The checks read traits, draw mode and highlight type from the function object and change
 * nothing.
 */
#include "cvygllinetypecachecore.h"

#include "cvyglimplcoreprofile.h"
#include "cvyglrenderer.h"
#include "cvyindexedvertexdata.h"
#include "cvyviewdrawinfo.h"

namespace
{
const std::string kInputQualifier = "in";
const std::string kCommonHead = "#version 330\n"
                                "in float fPatternCoord;\n"
                                "in float fReverseCoord;\n"
                                "in vec4 fColor;\n"
                                "out vec4 resultColor;\n"
                                "uniform float halfScaledPixelSize;\n";
// Closes the body of main, so the code before it must have opened main and set res. A fragment in
// a gap (res below 0.2) is still kept when either coordinate is negative.
const std::string kCommonEnd =
  "    if( res < 0.2 && fPatternCoord >= 0.0 && fReverseCoord >= 0.0 ) discard;\n"
  "    resultColor = fColor;\n"
  "}\n";
// One unit of texture coordinate spans 32 window pixels, so window position 48 samples at 1.5.
// bPlain and patternSampler must be declared by the surrounding stage.
const std::string kRoundedTextureCheck =
  "    if( bPlain && texture( patternSampler, gl_FragCoord.xy / 32.0 ).r < 0.5 ) discard;\n";

// Draw-mode bits under which highlighting draws with stipple patterns.
constexpr int kStippledDrawModes = 0x02 | 0x04 | 0x08;
} // namespace

CVyGLLineTypeCacheCore::CVyGLLineTypeCacheCore(CVyGLImplCoreProfile* gl) : CVyGLLineTypeCache(gl), m_core(gl)
{}

CVyGLLineTypeCacheCore::~CVyGLLineTypeCacheCore() = default;

bool CVyGLLineTypeCacheCore::CanDraw(const LTRecord*, const CVyGsTraitsCalculator&,
                                     const CVyLineTypeTraitsInfo&) const
{
  if (!m_core)
    return false;
  const CVyGLTraits& traits = m_core->Traits();
  if (traits.m_lineStippleOn || traits.m_polygonStippleOn)
    return false;
  int drawMode = 0;
  // The bound renderer's draw mode goes before that of the function object; with neither, the mode
  // stays 0 and does not forbid drawing.
  if (const CVyGLCommonRenderer* renderer = m_core->GetBoundRenderer())
    drawMode = renderer->GetViewDrawInfo().m_drawMode;
  else if (const CVyViewDrawInfo* info = m_core->GetViewDrawInfo())
    drawMode = info->m_drawMode;
  // Mode 0x04 with highlight type 0 gives false, but with any other type true.
  return (drawMode & kStippledDrawModes) == 0 || m_core->GetHighlightType() != 0;
}

bool CVyGLLineTypeCacheCore::CanUseGeometryShader(const CVyIndexedVertexData& data, bool pline,
                                                  const CVyLineTypeParams& params) const
{
  const bool lines =
    data.GetKind() == CVyIndexedVertexData::kLines || data.GetKind() == CVyIndexedVertexData::kLineStrip;
  return UsesHardwareTransformations() && lines && !pline && !params.m_hl;
}

const std::string& CVyGLLineTypeCacheCore::inputQualifier() const { return kInputQualifier; }
const std::string& CVyGLLineTypeCacheCore::commonHead() const { return kCommonHead; }
const std::string& CVyGLLineTypeCacheCore::commonEnd() const { return kCommonEnd; }
const std::string& CVyGLLineTypeCacheCore::roundedTextureCheck() const { return kRoundedTextureCheck; }
