#pragma once

#include "EdCommandContext.h"
#include "corekernel_export.h"
#include "cvyactionrecord.h"
#include "cvystring.h"

class CVyPropertyDescription;
class CVySelectionSet;
class CVyUserIO;

// One stored action macro, which is also a command of the action macro group.
class COREKERNEL_EXPORT CVyActionMacro
{
public:
  virtual ~CVyActionMacro();
  virtual const CVyString& GetName() const = 0;
  virtual unsigned int GetActionCount() const = 0;
  // An index outside the records raises OdError(eInvalidIndex).
  virtual CVyActionRecord* GetAt(unsigned int index) = 0;
  virtual const CVyActionRecord* GetAt(unsigned int index) const = 0;
  virtual void Remove(CVyActionRecord* record) = 0;
  virtual const OdString groupName() const = 0;
  virtual const OdString globalName() const = 0;
  virtual const OdString localName() const = 0;
  virtual int Execute(OdEdCommandContext* context) = 0;

  // The command group every macro is registered under.
  static CVyString GroupName();
};

// Why name cannot name an action macro: it is a registered command's name (other than a
// macro's) or an alias of the current profile, which the macro would hide for typing, aliases,
// scripts and (command ...). Empty when it can.
COREKERNEL_EXPORT CVyString VyActionMacroNameClash(const CVyString& name);

// The application's store of action macros; the services hub hands it out.
class COREKERNEL_EXPORT CVyActionMacroManager
{
public:
  virtual ~CVyActionMacroManager();
  virtual CVyString GenerateDefaultName() = 0;
  virtual unsigned int GetCount() const = 0;
  virtual CVyActionMacro* GetAt(unsigned int index) const = 0;
  virtual CVyActionMacro* GetAt(const CVyString& name) const = 0;
  // Copies the records into a new macro registered as a command; with save, writes its file.
  virtual bool CreateActionMacro(const CVyActionRecordArray& records, const CVyString& name, bool save) = 0;
  virtual void DeleteActionMacro(const CVyString& name) = 0;
  virtual bool RenameActionMacro(const CVyString& oldName, const CVyString& newName) = 0;
  virtual bool CopyActionMacro(const CVyString& sourceName, const CVyString& newName) = 0;
  virtual void Play(const CVyString& name) = 0;
};

// The action recorder of one document.
class COREKERNEL_EXPORT CVyActionRecorder
{
public:
  enum _Type
  {
    kNone = 0
  };

  virtual ~CVyActionRecorder();
  virtual void StartRecording(bool detailed, int type) = 0;
  // Hands over the finished top-level records, in order.
  virtual void StopRecording(CVyActionRecordArray& records) = 0;
  virtual int GetType() const = 0;
  virtual bool IsRecording() const = 0;
  virtual bool IsPlaying() const = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual bool& IsDetailed() = 0;
  virtual void OnPropertyChanged(OdRxObject* object, const CVyPropertyDescription* description,
                                 const CVyVariant& value, const CVyVariant& tag) = 0;
  virtual void OnSelection(CVySelectionSet* set, int method, const std::vector<OdGePoint3d>& points,
                           const OdDbObjectId& id) = 0;
  virtual void OnLayerControlWillStart(const CVyString& layerName, const CVyString& keyword) = 0;
  virtual void OnLayerControlEnded(const CVyString& first, const CVyString& second) = 0;
  virtual void OnCustomAction(int code, const std::vector<CVyCustomActionData>& data) = 0;
  virtual void CapturePolylineCreation(bool capture) = 0;
  virtual void CaptureSheetCreation(bool capture) = 0;
  // What the input engine tells the recorder: the end of any point input, the result type of
  // every modal wait while recording, and a cancel while a macro plays.
  virtual void OnGetPointInternal(int status, CVyUserIO* userIO, const OdGePoint3d& point) = 0;
  virtual void SetPrimaryInteractionResult(int type) = 0;
  virtual void AbortPlaying() = 0;
};
