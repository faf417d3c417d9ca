/*
 * Answers shader programs' questions about render state from whichever object knows it. A renderer
 * bound to the function object comes first, then a function object that is itself a source;
 * failing both, each query falls back to the function object's own data or to defaults, so a null
 * pointer is accepted.
 */
#include "cvyglprogramstate.h"

#include "cvyglimplcommon.h"
#include "cvyviewdrawinfo.h"
#include "vyglcall.h"

CVyGLProgramStateSource::~CVyGLProgramStateSource() = default;

namespace
{
// The bound renderer answers first, then a function object that answers itself.
CVyGLProgramStateSource* source(CVyGL* gl)
{
  if (auto* common = dynamic_cast<CVyGLImplCommon*>(gl))
    if (CVyGLProgramStateSource* bound = common->GetBoundState())
      return bound;
  return dynamic_cast<CVyGLProgramStateSource*>(gl);
}
} // namespace

namespace VyGLProgramState
{
CVyGLRendererParams RendererParams(CVyGL* gl)
{
  if (const CVyGLProgramStateSource* s = source(gl))
    return s->GetRendererParams();
  // Only the background is filled in; the other parameters keep their defaults.
  CVyGLRendererParams params;
  if (const CVyViewDrawInfo* info = gl ? gl->GetViewDrawInfo() : nullptr)
    params.backgroundColor = info->m_background;
  return params;
}

const std::map<int, DirectionLight>& Lights(CVyGL* gl)
{
  // Static, because the function returns a reference that must outlive the call.
  static const std::map<int, DirectionLight> kNone;
  if (const CVyGLProgramStateSource* s = source(gl))
    return s->GetProgramLights();
  const auto* common = dynamic_cast<const CVyGLImplCommon*>(gl);
  return common ? common->GetLights() : kNone;
}

std::array<float, 4> ViewportBlock(CVyGL* gl)
{
  if (const CVyGLProgramStateSource* s = source(gl))
    return s->GetViewportBlock();
  GLint viewport[4] = {0, 0, 0, 0};
  if (gl)
    VY_GL(gl->glGetIntegerv(GL_VIEWPORT, viewport));
  // Half the viewport size on the diagonal of a 2 x 2 block: 800 x 600 gives {400, 0, 0, 300}.
  return {viewport[2] * 0.5f, 0.0f, 0.0f, viewport[3] * 0.5f};
}

bool IsPolygonOffsetOn(CVyGL* gl)
{
  if (const CVyGLProgramStateSource* s = source(gl))
    return s->IsPolygonOffsetOn();
  return gl && gl->Traits().m_polygonOffsetOn;
}

void ChangePolygonOffset(CVyGL* gl, bool off)
{
  if (CVyGLProgramStateSource* s = source(gl))
    s->ChangePolygonOffset(off);
  else if (auto* common = dynamic_cast<CVyGLImplCommon*>(gl))
    common->ChangePolygonOffset(off);
}
} // namespace VyGLProgramState
