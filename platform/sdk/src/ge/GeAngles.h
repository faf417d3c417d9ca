#pragma once

#include <cmath>

#include "OdError.h"
#include "OdaDefs.h"

// Angle rules the circular and the elliptical arcs share.
namespace odge
{
// An angle brought into [0, 2 pi).
inline double wrap(double a)
{
  a = std::fmod(a, Oda2PI);
  return a < 0.0 ? a + Oda2PI : a;
}

// The bounds of an arc from startAng to endAng: the sweep counter-clockwise, at most a full
// turn, and a full turn where the two meet.
inline void arcAngles(double startAng, double endAng, double& start, double& end)
{
  if (!std::isfinite(startAng) || !std::isfinite(endAng))
    throw OdError(eInvalidInput);
  double sweep = endAng - startAng;
  if (sweep > Oda2PI)
    sweep = Oda2PI;
  else if (sweep <= 0.0) {
    sweep = wrap(sweep);
    if (sweep == 0.0)
      sweep = Oda2PI;
  }
  start = startAng;
  end = startAng + sweep;
}
} // namespace odge
