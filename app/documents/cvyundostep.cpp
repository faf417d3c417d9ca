#include "documents/cvyundostep.h"

#include "OdError.h"

CVyUndoStep::CVyUndoStep(CVyDatabaseImpl* db, const CVyString& commandName) : m_db(db), m_name(commandName)
{
  if (!m_db)
    return;
  // Counted only once the opening succeeded: a constructor that raises runs no destructor.
  if (m_db->m_undoStepDepth == 0) {
    m_redoOnOpening = m_db->hasRedo();
    m_recordsName = m_db->openUndoGroup(m_name);
    m_db->blockUndoRecording(true);
    m_outermost = true;
  }
  ++m_db->m_undoStepDepth;
}

CVyUndoStep::~CVyUndoStep()
{
  if (!m_db)
    return;
  --m_db->m_undoStepDepth;
  if (!m_outermost)
    return;
  m_db->blockUndoRecording(false);
  if (!m_recordsName)
    return;
  // Every recorded change prunes the redo history, so an unchanged one proves an empty step.
  const bool recordedNothing = !m_db->hasUndo() || (m_redoOnOpening && m_db->hasRedo());
  if (recordedNothing)
    return;
  try {
    m_db->writeCommandRecord(m_name);
  } catch (const OdError&) {
    // The changes stay recorded, without the name that undo would show.
  }
  m_db->m_lastUndoCommand = m_name;
}
