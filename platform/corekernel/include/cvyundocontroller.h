#pragma once

#include "DbUndoController.h"
#include <QByteArray>

#include "OdArray.h"
#include "corekernel_export.h"
#include "cvystring.h"

class OdDbDatabase;
class OdDbDwgFiler;

// Hooks around the writing of an undo or a redo group; each does nothing by default.
class COREKERNEL_EXPORT CVyDbUndoReactor
{
public:
  virtual ~CVyDbUndoReactor();
  virtual void undoWriteStarted(OdDbDatabase* database, OdDbDwgFiler* filer);
  virtual void undoWriteFinished(OdDbDatabase* database, OdDbDwgFiler* filer);
  virtual void redoWriteStarted(OdDbDatabase* database, OdDbDwgFiler* filer);
  virtual void redoWriteFinished(OdDbDatabase* database, OdDbDwgFiler* filer);
};

// The program's undo controller of a drawing. A stored record is the options value (4 bytes,
// little-endian) followed by the record's data.
class COREKERNEL_EXPORT CVyUndoController : public OdDbUndoController
{
  ODRX_DECLARE_MEMBERS(CVyUndoController);

public:
  // The drawing library's permanent-undo switch (one for the whole library).
  virtual void EnablePermanentUndo(bool enable) = 0;
  virtual bool IsPermanentUndoEnabled() const = 0;
  // Writes the records to the folder and reads them back (a controller may do nothing here).
  virtual void StoreData(const CVyString& folder, OdDbDatabase* database) = 0;
  virtual void LoadData(const CVyString& folder, OdDbDatabase* database) = 0;
  // The record at index, counted from the newest (0), with its options prefix; empty beyond the end.
  virtual QByteArray GetRecordData(OdUInt32 index) const = 0;
  virtual OdUInt32 GetRecordCount() const = 0;
};

using CVyUndoControllerPtr = OdSmartPtr<CVyUndoController>;
