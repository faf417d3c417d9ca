#pragma once

#include <memory>
#include <set>
#include <vector>

#include "DbDatabase.h"
#include "DbObjectId.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdCodePage.h"
#include "OdDbDate.h"
#include "OdTimeStamp.h"
#include "StaticRxObject.h"
#include "cvydatabase.h"
#include "documents/cvydrawingvariableimpl.h"
#include "cvyfiledata.h"
#include "sysvars/cvyquasivariable.h"
#include "cvystring.h"
#include "sysvars/cvyvariable.h"

class CVyDatabaseHistoryImpl;
class CVyDocument;
class CVyRecentlyErasedImpl;
class CVyDatabaseReactor;
class CVyGsModelImpl;
class CVyViewImpl;
class OdDbDatabaseReactor;

// The program's drawing database: every drawing the SDK creates once the program's classes are
// registered. Besides the SDK's drawing it keeps the drawing's file description and lock, the
// named history stacks, the objects that purge must keep, the kernel reactors that hear about
// variable changes, the user timer, the "titled" flag and one member per drawing variable, with
// a typed get and set pair each (cvydrawingvariables.def).
//
// A setter of a drawing variable returns false for a value its check refuses and raises
// nothing; the variables' entries in the system-variable dictionary reach the same pairs.
class CVyDatabaseImpl : public CVyDatabase
{
  ODRX_DECLARE_MEMBERS(CVyDatabaseImpl);

public:
  CVyDatabaseImpl();
  ~CVyDatabaseImpl() override;

  // The program's undo records of this drawing (variables, command steps, header values); the
  // SDK's own go on to the SDK. A step undone or redone lets the next command open its own group.
  void applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls) override;
  // The SDK's undo and redo of one step; values that could not be restored are named in one
  // message on the command line after the step.
  void undo() override;
  void redo() override;
  // SDK operations with the program's rules (current layer, tile mode, timers, paper limits).
  OdDbDate getTDINDWG() const override;
  OdDbDate getTDUSRTIMER() const override;
  OdGePoint2d getPLIMMIN() const override;
  OdGePoint2d getPLIMMAX() const override;
  void setUSRTIMER(bool value) override;
  void setTILEMODE(bool value) override;
  // The file data's name, else the SDK's own.
  OdString getFilename() const override;

  // The kernel's database interface.
  // Writes a temporary file beside the target and moves it into place; the old file becomes the
  // backup unless noBackup. Any failure leaves the old file as it was. Reactors may veto.
  bool SaveFile(const CVyFileData* target, bool noBackup) override;
  CVyString GetLastSaveFailure() const override { return m_lastSaveFailure; }
  // The backup name of a save: the default beside the drawing, or the same name in the backup
  // folder of the fixed profile's settings when that folder takes new files.
  static CVyString getBakFileNameBasedOnMOVEBAK(const CVyString& defaultBackup,
                                                const CVyFileDataPtr& working);
  bool LockFile(bool lock) override;
  CVyUnitsFormatter* GetUnitsFormatter() override;
  CVyFileData* GetFileData() override;
  // Copies the data; the file lock follows it to a new name (the old name stays locked).
  void SetFileData(const CVyFileData& data) const override;
  // The drawing's graphics model (a CVyGsModelImpl), made with the drawing.
  OdGsModel* GetVyGsModel() override;
  const OdGsModel* GetVyGsModel() const override;
  // Two undo methods differ only in their first letter; both names are fixed by their interfaces:
  // - StartUndoRecord(name), the kernel's (CVyDatabase): the program's undo step of a starting
  //   command. Opens a new undo group, or lets runs of view or layer commands share one (UNDOCTL
  //   0x10 and 0x20), and records the command's name in it, which undo and redo show.
  // - startUndoRecord(), the SDK's (OdDbDatabase): closes the open group and opens a new one,
  //   nothing more; while recording is blocked it keeps the open group.
  // The program's own code opens a step with CVyUndoStep (documents/cvyundostep.h), which opens
  // the group as StartUndoRecord does and blocks further groups until it closes.
  void StartUndoRecord(const CVyString& name) override;
  // Restarts the user timer, when this is the active document's drawing.
  virtual void ResetTime();
  CVyDatabaseHistory* GetDatabaseHistory() override;
  // The objects the last erasing command removed from this drawing, for the undelete command.
  CVyRecentlyErasedImpl* GetRecentlyErased() { return m_recentlyErased.get(); }
  // Keeps an object from being purged (block true) or lets it go; always 5100 (RTNORM).
  virtual int BlockPurge(const OdDbObjectId& id, bool block);
  const std::set<OdDbObjectId>& GetBlockedPurge() const override;
  // The user timer's elapsed time, brought up to date while USRTIMER is on.
  virtual const OdTimeStamp& getElapsedTime();
  OdDbObjectId GetActiveBlockId() override;
  bool IsModelLayoutActive() override;
  OdDbObjectId GetActiveViewportId() override;
  // The view of this drawing's document's display device that shows the viewport: the first in
  // the device's order. Null without a document, a device or such a view.
  CVyViewImpl* GetGsView(const OdDbObjectId& viewportId) const;

  // SDK header values whose setters record the value they replace for undo, then store it
  // without SDK notification; they always answer true.
#define CVY_DB_HEADER(NAME, TYPE, UNDOID) virtual bool set##NAME(TYPE value);
#include "documents/cvydrawingvariables.def"

  // SDK header values without a member of their own; the setters always answer true.
#define CVY_DB_BYNAME(NAME, TYPE) \
  virtual TYPE get##NAME() const; \
  virtual bool set##NAME(TYPE value);
#include "documents/cvydrawingvariables.def"

  // The taken-over SDK header variables, then the program's own, each in id order.
#define CVY_DB_QUASI(NAME, ID, TYPE, RULE, FLAGS) \
  virtual TYPE get##NAME() const;                 \
  virtual bool set##NAME(TYPE value);
#include "documents/cvydrawingvariables.def"
#define CVY_DB_VAR(NAME, ID, TYPE, METRIC, IMPERIAL, RULE, FLAGS) \
  virtual TYPE get##NAME() const;                                 \
  virtual bool set##NAME(TYPE value);
#include "documents/cvydrawingvariables.def"

  // Makes the layer current. A frozen layer is refused with a message on the command line while
  // the active document runs a command (other than "_UNISOLATELAYER", which thaws it); with no
  // current layer yet, an id that is no layer picks the first layer that is not frozen.
  virtual void setCLAYER(OdDbHardPointerId id);

  // The input engine records a picked point as LASTPOINT, except for the prompts of LISP
  // programs and add-in applications; always true.
  bool setLASTPOINTImpl(const OdGePoint3d& point);
  // The document that holds this drawing: set where the document attaches it and cleared where
  // it lets it go, so that the last point needs no search of the document list.
  void SetOwnerDocument(CVyDocument* document) { m_ownerDocument = document; }
  CVyDocument* GetOwnerDocument() const { return m_ownerDocument; }

  // Reactors: all go to the SDK's drawing; the kernel's database reactors also into the list that
  // hears about variable changes (a reactor added twice stands there twice).
  void addReactor(OdDbDatabaseReactor* reactor);
  void removeReactor(OdDbDatabaseReactor* reactor);
  const std::vector<CVyDatabaseReactor*>& GetVyReactors() const { return m_reactors; }

  // DWGTITLED: set when the drawing is made and by every save to a file, cleared for a new
  // drawing without a name of its own.
  bool IsTitled() const { return m_titled; }
  void SetTitled(bool titled) { m_titled = titled; }

  // The drawing written to path as a copy (an automatic save), in DXF, by the same temporary,
  // sync and rename as every save: its own file and name, its undo and DBMOD stay as they are, no
  // backup is made and no reactor hears of it. False with the reason in why.
  bool WriteCopy(const QString& path, QString* why);
  // Changes made to the drawing's objects or header so far in this run; a copy is due when it
  // differs from the count the last copy was written at.
  unsigned long long ChangeCount() const { return m_changeCount; }
  void NoteChange() { ++m_changeCount; }
  // No save draws a preview any more: the display it would be drawn through is gone.
  static void SetPreviewsOff(bool off);

private:
  // The body of SaveFile (cvydatabaseimpl_save.cpp).
  bool SaveFileImpl(const CVyFileData* target, bool noBackup);
  bool SaveFileSteps(const CVyFileData* target, bool noBackup);

  friend class CVyDrawingVariableImpl;
  friend class CVyUndoStep;

  // The grouping of StartUndoRecord: opens a new group or keeps the open one for a command that
  // joins it; false, with nothing done, for a zoom after a zoom.
  bool openUndoGroup(const CVyString& name);
  // The command record of the name in the open group, when undo is recorded.
  void writeCommandRecord(const CVyString& name);
  // The record's items: the database's class tag, the record's id, the name, "undoing".
  static void writeCommandRecordItems(OdDbDwgFiler* filer, const CVyString& name);

  // The active document's drawing is this one.
  bool isActiveDrawing() const;
  // Writes the value a header setter replaces into the drawing's undo stream.
  template <class T>
  void DoUndoRecordValue(const T& oldValue, unsigned short id);
  // A header setter: records the value it replaces, then stores through the SDK's raw writer.
  template <unsigned short UndoId, class T, class Getter, class Writer>
  bool setHeader(T value, Getter getter, Writer writer);
  // The command context's running command's global name, of the active document; empty without.
  static CVyString activeCommandName();

  CVyFileDataPtr m_fileData;
  CVyString m_lastSaveFailure;
  CVyString m_lastUndoCommand;
  // The bytes of the last command record written to a memory filer, and its name.
  std::vector<OdUInt8> m_commandRecordBytes;
  std::wstring m_commandRecordBytesName;
  OdTimeStamp m_userTimerStart;
  OdTimeStamp m_userTimerElapsed;
  std::unique_ptr<CVyDatabaseHistoryImpl> m_history;
  std::unique_ptr<CVyRecentlyErasedImpl> m_recentlyErased;
  std::set<OdDbObjectId> m_purgeBlocked;
  std::vector<CVyDatabaseReactor*> m_reactors;
  // The cache of the drawing's display data, shared by the devices that show it.
  std::unique_ptr<CVyGsModelImpl> m_gsModel;

#define CVY_DB_QUASI(NAME, ID, TYPE, RULE, FLAGS) OdStaticRxObject<CVyQuasiVariable<ID, TYPE>> m_##NAME;
#include "documents/cvydrawingvariables.def"
#define CVY_DB_VAR(NAME, ID, TYPE, METRIC, IMPERIAL, RULE, FLAGS) \
  OdStaticRxObject<CVyVariable<ID, TYPE>> m_##NAME;
#include "documents/cvydrawingvariables.def"

  bool m_titled = true;
  unsigned long long m_changeCount = 0;
  CVyDocument* m_ownerDocument = nullptr;
  // The CVyUndoStep objects open on this drawing.
  int m_undoStepDepth = 0;
};

using CVyDatabaseImplPtr = OdSmartPtr<CVyDatabaseImpl>;

// Whether a command's name makes it a view command (zoom or pan) or a layer command, for the
// undo grouping of StartUndoRecord. The view tests look for the letters anywhere in the name.
bool IsZoomCommand(const CVyString& name);
bool IsPanCommand(const CVyString& name);
bool IsViewCommand(const CVyString& name);
bool IsLayerCommand(const CVyString& name);
