/*
 * Keeps one running wheel total per interface id in a single shared object, which callers add to
 * or overwrite.
 */
#include "cvymousewheelaccumulator.h"

CVyMouseWheelAccumulator& CVyMouseWheelAccumulator::instance()
{
  static CVyMouseWheelAccumulator s_instance;
  return s_instance;
}

int CVyMouseWheelAccumulator::getAccumulatedDelta(int delta, int interfaceId)
{
  int& total = m_totals[interfaceId];
  total += delta;
  return total;
}

void CVyMouseWheelAccumulator::setAccumulatedDelta(int value, int interfaceId)
{
  m_totals[interfaceId] = value;
}
