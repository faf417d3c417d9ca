#pragma once

#include <memory>

#include "OdAlloc.h"
#include "cvyhistorystack.h"
#include "cvystring.h"

class CVyDatabase;

// The history stacks of a drawing (CVyDatabaseHistoryImpl). Each feature that keeps a history
// owns what its records hold; here each stack is what the drawing's history relies on: it can
// be made as the history makes it and deleted through CVyHistoryStack, and it keeps the records
// pushed onto it (the kernel's base class does that).

// A history that belongs to one drawing, allocated by the SDK's allocator like the drawing.
class CVyDrawingHistoryStack : public CVyHistoryStack
{
public:
  ODRX_HEAP_OPERATORS()

  explicit CVyDrawingHistoryStack(CVyDatabase* database) : m_database(database) {}
  // The drawing, or null for the undo-side partners that are made without one.
  CVyDatabase* GetDatabase() const { return m_database; }

private:
  CVyDatabase* m_database;
};

// Vertex markers of polyline editing.
class CVyPLineVertexHistory : public CVyDrawingHistoryStack
{
public:
  using CVyDrawingHistoryStack::CVyDrawingHistoryStack;
};

// Previous UCS settings ("CCS") and the UCS of object tracking ("TRACK_UCS"):
// documents/cvyucshistory.h.

// In-place edits of references ("REFEDIT") and of blocks ("BEDIT"), with the names of the
// reference and of the block being edited (REFEDITNAME, BEDITNAME); empty while none is.
// With a drawing the stack watches its changes and tells the top edit about them.
class CVyRefEditHistory : public CVyDrawingHistoryStack
{
public:
  explicit CVyRefEditHistory(CVyDatabase* database);
  ~CVyRefEditHistory() override;

  const CVyString& GetREFEDITNAME() const { return m_refEditName; }
  // Setting a name locks the top edit's reference, clearing it unlocks it.
  void SetREFEDITNAME(const CVyString& name);
  const CVyString& GetBEDITNAME() const { return m_bEditName; }
  void SetBEDITNAME(const CVyString& name);

private:
  class Watcher;
  CVyString m_refEditName;
  CVyString m_bEditName;
  std::unique_ptr<Watcher> m_watcher;
};

// The undo side of those edits ("REFEDITUNDO", "BEDITUNDO").
class CVyRefEditHistoryForUndo : public CVyDrawingHistoryStack
{
public:
  using CVyDrawingHistoryStack::CVyDrawingHistoryStack;
};

// The last dimension settings.
class CVyDimensionHistory : public CVyDrawingHistoryStack
{
public:
  using CVyDrawingHistoryStack::CVyDrawingHistoryStack;
};

// Automatic-save state.
class CVyAutoSaveHistory : public CVyDrawingHistoryStack
{
public:
  using CVyDrawingHistoryStack::CVyDrawingHistoryStack;
};

// Settings of the multileader commands.
class CVyMLeaderCmdSettingsHistory : public CVyDrawingHistoryStack
{
public:
  using CVyDrawingHistoryStack::CVyDrawingHistoryStack;
};

// The paths at which the drawing's referenced files were found ("FINDFILEDATA").
class CVyFindFileDatabaseCache : public CVyHistoryStack
{};

// The note that the drawing came from a newer DWG version.
class CVyHigherVersionDWGHistory : public CVyHistoryStack
{
public:
  explicit CVyHigherVersionDWGHistory(CVyDatabase* database) : m_database(database) {}
  CVyDatabase* GetDatabase() const { return m_database; }

private:
  CVyDatabase* m_database;
};

// Needs CVyDrawingHistoryStack above.
#include "documents/cvyucshistory.h"
