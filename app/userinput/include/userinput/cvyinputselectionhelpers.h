#pragma once

#include <vector>

#include "DbObjectId.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyusertrackers.h"

class CVyDocument;
class CVyTracker;

// Adds the selection cursors (pick box, big cross) to the trackers of one request and destroys
// them with it.
class CVyCursorTrackerKeeper
{
public:
  CVyCursorTrackerKeeper(bool pickbox, bool bigCross, std::vector<CVyTracker*>* trackers);
  // Takes its cursors out of the vector again, so that it holds no pointer to them.
  ~CVyCursorTrackerKeeper();
  CVyCursorTrackerKeeper(const CVyCursorTrackerKeeper&) = delete;
  CVyCursorTrackerKeeper& operator=(const CVyCursorTrackerKeeper&) = delete;

  bool HasCursors() const { return m_any; }
  CVyPickboxCursor& GetPickbox() { return m_pickbox; }
  CVyBigCrossCursor& GetBigCross() { return m_bigCross; }

private:
  CVyPickboxCursor m_pickbox;
  CVyBigCrossCursor m_bigCross;
  std::vector<CVyTracker*>* m_trackers;
  bool m_any;
};

// The document's working selection set: adding one entity to an empty set reports one selection
// start and one selection end, so that selection reactors see a whole selection.
class CVyWorkingSelectionSet : public CVySelectionSetImplPrivate
{
public:
  explicit CVyWorkingSelectionSet(CVyDocument* document);
  // Always true; the flag is not looked at.
  virtual bool Append(const OdDbObjectId& id, bool flag);
  using CVySelectionSetImplPrivate::Append;

protected:
  void OnAppended(const OdDbObjectId& id) override { CVySelectionSetImplPrivate::OnAppended(id); }
  void OnRemoved(const OdDbObjectId& id) override { CVySelectionSetImplPrivate::OnRemoved(id); }
};
