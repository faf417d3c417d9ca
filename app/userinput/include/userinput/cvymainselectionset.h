#pragma once

#include <memory>

#include "cvyselectionsetimplprivate.h"

class CVyDocument;

// The document's main (pickfirst) selection set: what the user picked while no command ran.
// It tells the editor's reactors and the document's input engine when a selection ends, drops
// a hot grip whose object leaves the set, and keeps a snapshot around an operation that may
// use the set up (Save, then Restore puts it back only when the set was emptied).
// The document creates it when a drawing is attached and owns it. Main thread only.
class CVyMainSelectionSet : public CVySelectionSetImplPrivate
{
public:
  explicit CVyMainSelectionSet(CVyDocument* document);
  ~CVyMainSelectionSet() override;

  // A new snapshot of the content; an earlier one is dropped.
  void Save();
  // Without a snapshot nothing happens; an empty set takes the snapshot's content, a non-empty
  // one keeps its own. The snapshot is dropped either way.
  void Restore();
  bool HasSavedCopy() const { return m_saved != nullptr; }
  // The base's plain copy of the ids stays reachable.
  using CVySelectionSetImplPrivate::Restore;

  CVyDocument* GetDocument() const { return m_owner; }

protected:
  void OnSelectionEnded() override;
  void OnRemoved(const OdDbObjectId& id) override;

private:
  CVyDocument* m_owner;
  std::unique_ptr<CVySelectionSetImplPrivate> m_saved;
};
