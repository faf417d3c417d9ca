#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>

#include "cvygl.h"
#include "glcommon_export.h"

// What the shader programs read of the renderer bound to a function object and of its view.
// A function object that draws for a renderer also derives from CVyGLProgramStateSource and
// answers it; without one the programs take what the common layer keeps (the view's background,
// the lights and polygon offset of CVyGLImplCommon) and no draw order, the current GL viewport.
struct GLCOMMON_EXPORT CVyGLRendererParams
{
  double drawOrderBase = 0.0;
  double drawOrderDivisor = 1.0;
  double drawOrderDepthMax = std::numeric_limits<double>::infinity();
  double drawOrderDepthMin = -std::numeric_limits<double>::infinity();
  double defaultDrawOrder = 0.0;
  bool useDrawOrderCorrector = false;
  // Red in the low byte, alpha in the high byte.
  uint32_t backgroundColor = 0xFF000000;
};

class GLCOMMON_EXPORT CVyGLProgramStateSource
{
public:
  virtual ~CVyGLProgramStateSource();
  virtual CVyGLRendererParams GetRendererParams() const = 0;
  // Light number to light, ascending.
  virtual const std::map<int, DirectionLight>& GetProgramLights() const = 0;
  // The upper-left 2 x 2 of the view's viewport matrix (m00, m01, m10, m11): normalised device
  // offsets to pixels.
  virtual std::array<float, 4> GetViewportBlock() const = 0;
  // Switches polygon offset off (true) or back on (false).
  virtual void ChangePolygonOffset(bool off) = 0;
  virtual bool IsPolygonOffsetOn() const = 0;
};

namespace VyGLProgramState
{
GLCOMMON_EXPORT CVyGLRendererParams RendererParams(CVyGL* gl);
GLCOMMON_EXPORT const std::map<int, DirectionLight>& Lights(CVyGL* gl);
// Without a source: half the current viewport's width and height on the diagonal.
GLCOMMON_EXPORT std::array<float, 4> ViewportBlock(CVyGL* gl);
GLCOMMON_EXPORT bool IsPolygonOffsetOn(CVyGL* gl);
GLCOMMON_EXPORT void ChangePolygonOffset(CVyGL* gl, bool off);
} // namespace VyGLProgramState
