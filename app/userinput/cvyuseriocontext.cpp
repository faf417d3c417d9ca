/*
 * Holds a table of flag bits per input request type and applies a type's row to an input context.
 * TrackerMapInit fills the table during static initialization, and SetDefaultTrackers later reads
 * a row and switches each calculation on or off.
 */
#include "userinput/cvyuseriocontext.h"

#include "userinput/cvykeptforever.h"

void CVyInitgetKeywords::KeepForever() { m_list = VyKeptForever(std::move(m_list)); }

int& CVyDefaultTrackerRows::operator[](int type)
{
  // Types without a fixed slot live in m_others, so callers see one map whichever store holds the
  // row.
  if (!inPlace(type))
    return m_others[type];
  if (!m_present[type]) {
    m_present[type] = true;
    // erase only clears the presence mark, so the old flags must be zeroed when a row is added
    // again.
    m_rows[type] = 0;
  }
  return m_rows[type];
}

std::size_t CVyDefaultTrackerRows::count(int type) const
{
  return inPlace(type) ? (m_present[type] ? 1 : 0) : m_others.count(type);
}

std::size_t CVyDefaultTrackerRows::erase(int type)
{
  if (!inPlace(type))
    return m_others.erase(type);
  const std::size_t erased = m_present[type] ? 1 : 0;
  m_present[type] = false;
  return erased;
}

CVyDefaultTrackerRows s_DefaultTrackers;

TrackerMapInit::TrackerMapInit()
{
  s_DefaultTrackers[kInputBase] = 1;
  s_DefaultTrackers[kInputSelect] = 1;
  s_DefaultTrackers[kInputEntsel] = 3;
  s_DefaultTrackers[kInputNentsel] = 3;
  s_DefaultTrackers[kInputPoint] = 255;
  s_DefaultTrackers[kInputString] = 3;
  s_DefaultTrackers[kInputKeyword] = 3;
  s_DefaultTrackers[kInputReal] = 3;
  s_DefaultTrackers[kInputInteger] = 3;
  s_DefaultTrackers[kInputAngle] = 255;
  s_DefaultTrackers[kInputOrient] = 255;
  s_DefaultTrackers[kInputUnused] = 0;
  // 43 is 1 + 2 + 8 + 32, whereas the 255 of a point request sets all eight low bits.
  s_DefaultTrackers[kInputCorner] = 43;
  s_DefaultTrackers[kInputDistance] = 255;
  s_DefaultTrackers[kInputFileName] = 3;
  s_DefaultTrackers[kInputRaw] = 0;
}

namespace
{
// Runs after s_DefaultTrackers is constructed: both live in this file, in this order.
const TrackerMapInit s_trackerMapInit;
} // namespace

void CVyUserIOContext::FinalRelease() { CVyInputContext::FinalRelease(); }

void CVyUserIOContext::SetDefaultTrackers(int type)
{
  const int flags = s_DefaultTrackers.row(type);
  EnableGripsCalculation(flags & kTrackGrips);
  EnableSnapCalculation(flags & kTrackSnap);
  EnableOrthoCalculation(flags & kTrackOrtho);
  // The request's initget flag 0x800 turns object snap off even where the row has it; without
  // initget data the row alone decides.
  const bool noOsnap = m_initget && (m_initget->flags & 0x800);
  EnableOsnapCalculation((flags & kTrackOsnap) && !noOsnap);
  EnableOtrackCalculation(flags & kTrackOtrack);
  EnablePolarCalculation(flags & kTrackPolar);
}
