#include "VyCustBlockDialogUndo.h"

#include "Custblocks/Database/VyDbCustBlockGraph.h"

#include "DbDatabase.h"
#include "OdError.h"

void CVyCustBlockDialogUndo::Begin(OdDbDatabase* database, const OdDbObjectId& graphId)
{
  m_database = database;
  m_graphId = graphId;
  m_changed = false;
  m_snapshot.release();
  if (!m_database)
    return;
  m_recording = !m_database->isUndoRecordingDisabled();
  if (m_recording)
    m_database->startUndoRecord();
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId.openObject(OdDb::kForRead).get());
  if (graph.isNull())
    return;
  m_snapshot = OdDbMemoryFiler::createNew(OdDbFiler::kUndoFiler, m_database);
  graph->dwgOut(m_snapshot);
}

bool CVyCustBlockDialogUndo::Revert()
{
  if (!m_changed || !m_database)
    return true;
  m_changed = false;
  if (m_recording && !m_database->isUndoRecordingDisabled() && m_database->numActiveTransactions() == 0) {
    try {
      m_database->undo();
      return true;
    } catch (const OdError&) {
      // Refused by the drawing: the copy below still holds the graph as it was.
    }
  }
  if (m_snapshot.isNull())
    return false;
  try {
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(m_graphId.openObject(OdDb::kForWrite).get());
    if (graph.isNull())
      return false;
    m_snapshot->seek(0, OdDb::kSeekFromStart);
    return graph->dwgIn(m_snapshot) == eOk;
  } catch (const OdError&) {
    return false;
  }
}
