#pragma once

#include "cvystring.h"
#include "documents/cvydatabaseimpl.h"

// One undo step of the program in a drawing, as a scoped object: the constructor opens the step
// under the command's name and the destructor closes it, so the two balance however the code
// between them is left.
//
// Opening. The outermost step of a drawing opens the undo group as StartUndoRecord does: a new
// group, or the open one when UNDOCTL lets a run of view or layer commands share it, or none at
// all for a zoom after a zoom. It then blocks further groups until it closes, so a command that
// starts inside it (through StartUndoRecord or the SDK's startUndoRecord) adds to the same group.
// A step opened while another is open on the drawing is only counted: it opens no group, writes
// no name and changes nothing when it closes.
//
// Closing. The outermost step lifts the block and writes its command record (the name that undo
// and redo show on the command line), last in the group. A step that recorded nothing writes no
// name either: nothing to undo at all, or the redo history it found on opening is still there.
// So a command that changes nothing keeps what there is to redo, and the redo history is pruned
// by the first change a step records, as by any change. The group stays open until the next
// step starts, as after StartUndoRecord. A command record that cannot be written (the drawing
// refuses the write) is left out; the step's changes stay recorded and the destructor raises
// nothing.
//
// With undo recording switched off nothing is recorded, the name neither. A null drawing makes
// a step that does nothing.
class CVyUndoStep
{
public:
  CVyUndoStep(CVyDatabaseImpl* db, const CVyString& commandName);
  ~CVyUndoStep();
  CVyUndoStep(const CVyUndoStep&) = delete;
  CVyUndoStep& operator=(const CVyUndoStep&) = delete;

  // Whether this step is the outermost of its drawing, the one that closes the group.
  bool IsOutermost() const { return m_outermost; }

private:
  CVyDatabaseImplPtr m_db;
  CVyString m_name;
  bool m_outermost = false;
  // False for a zoom after a zoom, which records no step of its own.
  bool m_recordsName = false;
  bool m_redoOnOpening = false;
};
