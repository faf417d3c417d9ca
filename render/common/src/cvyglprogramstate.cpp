#include "cvyglprogramstate.h"

#include "vyglcall.h"

CVyGLProgramStateSource::~CVyGLProgramStateSource() = default;

namespace
{
const CVyGLProgramStateSource* source(CVyGL* gl) { return dynamic_cast<const CVyGLProgramStateSource*>(gl); }
} // namespace

namespace VyGLProgramState
{
CVyGLRendererParams RendererParams(CVyGL* gl)
{
  const CVyGLProgramStateSource* s = source(gl);
  return s ? s->GetRendererParams() : CVyGLRendererParams{};
}

const std::map<int, DirectionLight>& Lights(CVyGL* gl)
{
  static const std::map<int, DirectionLight> kNone;
  const CVyGLProgramStateSource* s = source(gl);
  return s ? s->GetProgramLights() : kNone;
}

std::array<float, 4> ViewportBlock(CVyGL* gl)
{
  if (const CVyGLProgramStateSource* s = source(gl))
    return s->GetViewportBlock();
  GLint viewport[4] = {0, 0, 0, 0};
  if (gl)
    VY_GL(gl->glGetIntegerv(GL_VIEWPORT, viewport));
  return {viewport[2] * 0.5f, 0.0f, 0.0f, viewport[3] * 0.5f};
}

bool IsPolygonOffsetOn(CVyGL* gl)
{
  const CVyGLProgramStateSource* s = source(gl);
  return s ? s->IsPolygonOffsetOn() : false;
}

void ChangePolygonOffset(CVyGL* gl, bool off)
{
  if (auto* s = dynamic_cast<CVyGLProgramStateSource*>(gl))
    s->ChangePolygonOffset(off);
}
} // namespace VyGLProgramState
