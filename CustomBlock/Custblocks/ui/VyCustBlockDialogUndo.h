#pragma once

#include "DbMemoryFiler.h"
#include "DbObjectId.h"
#include "Custblocks/Database/custblocks_export.h"

class OdDbDatabase;

// What a block editor dialog's Cancel takes back: every change it made to one block graph since
// it opened. Begin marks an undo group and also keeps a copy of the graph; Revert undoes the group
// when the drawing records undo and nothing stands in the way (an open transaction), else it puts
// the copy back. A dialog that changed nothing reverts nothing, so an empty group never takes an
// earlier command's changes with it.
class CUSTBLOCKS_EXPORT CVyCustBlockDialogUndo
{
public:
  void Begin(OdDbDatabase* database, const OdDbObjectId& graphId);
  void NoteChange() { m_changed = true; }
  bool HasChanges() const { return m_changed; }
  // True when the graph is as it was at Begin (also when nothing had changed).
  bool Revert();

private:
  OdDbDatabase* m_database = nullptr;
  OdDbObjectId m_graphId;
  OdDbMemoryFilerPtr m_snapshot;
  bool m_recording = false;
  bool m_changed = false;
};
