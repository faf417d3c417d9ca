#pragma once

#include <map>

#include "corekernel_export.h"

// Wheel deltas collected between events, per receiving interface (0: the drawing views), so
// that a zoom can act on whole notches and keep the remainder for the next event.
class COREKERNEL_EXPORT CVyMouseWheelAccumulator
{
public:
  static CVyMouseWheelAccumulator& instance();

  // Adds delta to what the interface has collected and answers the new total.
  int getAccumulatedDelta(int delta, int interfaceId = 0);
  // Stores what is left over after the caller used the total.
  void setAccumulatedDelta(int value, int interfaceId = 0);

private:
  CVyMouseWheelAccumulator() = default;
  std::map<int, int> m_totals;
};
