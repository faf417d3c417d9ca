#pragma once

#include "DbDatabase.h"

// Undo recording of a drawing off while it lives, back to what it was however the scope ends:
// for changes that are no edit of the user's (repairs on open, the view a drawing keeps).
class VyUndoRecordingOff
{
public:
  explicit VyUndoRecordingOff(OdDbDatabase* database)
    : m_database(database), m_wasDisabled(database->isUndoRecordingDisabled())
  {
    m_database->disableUndoRecording(true);
  }
  ~VyUndoRecordingOff() { m_database->disableUndoRecording(m_wasDisabled); }
  VyUndoRecordingOff(const VyUndoRecordingOff&) = delete;
  VyUndoRecordingOff& operator=(const VyUndoRecordingOff&) = delete;

private:
  OdDbDatabase* m_database;
  bool m_wasDisabled;
};
