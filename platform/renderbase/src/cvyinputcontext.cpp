/*
 * Keeps the switches and result states of point input: which calculations are on, whether their
 * last results still hold, how many waits are pending and which point was saved. The three Enable
 * methods share switchCalculation, so a change of state voids the old result in the same way. The
 * snap point classes carry a snap result and translate a mode number into its mask bit and its
 * name.
 */
#include "cvyinputcontext.h"

namespace
{
// Turns one calculation on or off; a change makes its last result stale. Gives the old state.
bool switchCalculation(bool& on, bool& valid, bool enable)
{
  // The old state is returned so that a caller can put it back later. Setting the same state again
  // keeps a valid result.
  const bool previous = on;
  if (previous != enable) {
    on = enable;
    valid = false;
  }
  return previous;
}
} // namespace

CVyOsnapPoint::~CVyOsnapPoint() = default;

// Modes without a bit of their own, such as kStart and kMidBetween, give 0, so a running snap mask
// can't select them.
int CVyOsnapPoint::OsmodeBit(int mode)
{
  switch (mode) {
  case kEnd:
    return 1;
  case kMid:
    return 2;
  case kCenter:
    return 4;
  case kNode:
    return 8;
  case kQuadrant:
    return 16;
  case kIntersection:
    return 32;
  case kInsertion:
    return 64;
  case kPerpendicular:
    return 128;
  case kTangent:
    return 256;
  case kNear:
    return 512;
  case kGeometricCenter:
    return 1024;
  case kApparentIntersection:
    return 2048;
  case kExtension:
    return 4096;
  case kParallel:
    return 8192;
  default:
    return 0;
  }
}

const char* CVyOsnapPoint::ModeName(int mode)
{
  // Indexed by the mode number, so the order must follow the enum. A number outside the table
  // gives an empty string, not null, and callers can test its first character.
  static const char* const names[] = {"",
                                      "Endpoint",
                                      "Midpoint",
                                      "Center",
                                      "Node",
                                      "Quadrant",
                                      "Intersection",
                                      "Insertion",
                                      "Perpendicular",
                                      "Tangent",
                                      "Nearest",
                                      "Geometric Center",
                                      "Apparent Intersection",
                                      "Extension",
                                      "Parallel",
                                      "Start",
                                      "Mid Between 2 Points"};
  return mode >= 0 && mode < static_cast<int>(sizeof(names) / sizeof(names[0])) ? names[mode] : "";
}

CVyOsnapPointImpl::CVyOsnapPointImpl(int mode, const OdGePoint3d& point,
                                     const std::vector<OdDbObjectId>& paths, const CVyString& text)
  : m_mode(mode), m_point(point), m_paths(paths), m_text(text)
{}

CVyInputContext::CVyInputContext(CVyDocument* document) : m_document(document) {}
CVyInputContext::~CVyInputContext() = default;

void CVyInputContext::FinalRelease() {}

bool CVyInputContext::EnableOrthoCalculation(bool enable)
{
  return switchCalculation(m_ortho, m_orthoValid, enable);
}

bool CVyInputContext::EnableOsnapCalculation(bool enable)
{
  return switchCalculation(m_osnap, m_osnapValid, enable);
}

bool CVyInputContext::EnableOtrackCalculation(bool enable)
{
  return switchCalculation(m_otrack, m_otrackValid, enable);
}

void CVyInputContext::DecrementPending()
{
  // Held at zero, so an end without a start can't swallow the next wait.
  if (m_pending > 0)
    --m_pending;
}

bool CVyInputContext::GetSavedPoint(OdGePoint3d& point) const
{
  // Without a saved point the caller's value is left as it was.
  if (m_hasSavedPoint)
    point = m_savedPoint;
  return m_hasSavedPoint;
}

void CVyInputContext::SetSavedPoint(const OdGePoint3d& point)
{
  m_savedPoint = point;
  m_hasSavedPoint = true;
}
