/*
 * Lends cursor trackers to a tracker list for the lifetime of a keeper object, and provides a
 * selection set that reports a selection start and end around its first entry.
 */
#include "userinput/cvyinputselectionhelpers.h"

#include <algorithm>

CVyCursorTrackerKeeper::CVyCursorTrackerKeeper(bool pickbox, bool bigCross,
                                               std::vector<CVyTracker*>* trackers)
  : m_trackers(trackers), m_any(pickbox || bigCross)
{
  if (trackers && pickbox)
    trackers->push_back(&m_pickbox);
  if (trackers && bigCross)
    trackers->push_back(&m_bigCross);
}

// The trackers are members of this object, so their addresses must leave the list before they are
// destroyed; other entries keep their order.
CVyCursorTrackerKeeper::~CVyCursorTrackerKeeper()
{
  if (!m_trackers)
    return;
  m_trackers->erase(std::remove_if(m_trackers->begin(), m_trackers->end(),
                                   [this](CVyTracker* t) { return t == &m_pickbox || t == &m_bigCross; }),
                    m_trackers->end());
}

CVyWorkingSelectionSet::CVyWorkingSelectionSet(CVyDocument* document)
  : CVySelectionSetImplPrivate(document, false, true)
{}

// IsEmpty is read once, before Add, since afterwards it could no longer tell the first id.
bool CVyWorkingSelectionSet::Append(const OdDbObjectId& id, bool)
{
  const bool first = IsEmpty();
  if (first)
    OnSelectionStarted();
  Add(id);
  if (first)
    OnSelectionEnded();
  return true;
}
