#pragma once

#include <vector>

#include <QString>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "ResBuf.h"
#include "RxObject.h"
#include "SmartPtr.h"
#include "corekernel_export.h"
#include "cvystring.h"
#include "cvyvariant.h"

class CVyDocument;
class OdRxClass;

// One recorded step of a user's work in a document. The kinds below each have a runtime class of
// their own, registered while the action macro manager runs, so that the outside commands that
// record can tell them apart.
class COREKERNEL_EXPORT CVyActionRecord : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(CVyActionRecord);

public:
  ~CVyActionRecord() override;
  // Played by sending GetExecutableData to the command processor.
  virtual bool IsExecutable() const = 0;
  // A new chain, or null.
  virtual OdResBufPtr GetExecutableData() const = 0;
};
using CVyActionRecordPtr = OdSmartPtr<CVyActionRecord>;
using CVyActionRecordArray = std::vector<CVyActionRecordPtr>;

// A command run with the records made while it ran.
class COREKERNEL_EXPORT CVyUserCommand : public CVyActionRecord
{
  ODRX_DECLARE_MEMBERS(CVyUserCommand);

public:
  ~CVyUserCommand() override;
  virtual OdResBufPtr GetGlobalName() const = 0;
  virtual OdResBufPtr GetLocalName() const = 0;
  virtual const CVyActionRecordArray& GetNestedActions() const = 0;
  virtual CVyActionRecordArray& GetNestedActions() = 0;
};

// The answer to one prompt.
class COREKERNEL_EXPORT CVyUserInteraction : public CVyActionRecord
{
  ODRX_DECLARE_MEMBERS(CVyUserInteraction);

public:
  enum _Mode
  {
    kPoint = 0,
    kAngle = 1,
    kDistance = 2,
    kOrientation = 3,
    kCorner = 4,
    kScaleFactor = 5,
    kString = 6,
    kKeyword = 7,
    kColor = 8,
    kInteger = 9,
    kReal = 10
  };

  ~CVyUserInteraction() override;
  virtual int GetMode() const = 0;
  virtual int GetReturnStatus() const = 0;
  virtual OdResBufPtr GetResult() const = 0;
  virtual void GetKeyWordArrays(std::vector<CVyString>& local, std::vector<CVyString>& global) const = 0;
  virtual CVyString GetActivePrompt() const = 0;
};

// One selection prompt and the picks made at it.
class COREKERNEL_EXPORT CVyUserSelection : public CVyActionRecord
{
  ODRX_DECLARE_MEMBERS(CVyUserSelection);

public:
  enum Type
  {
    kEntsel = 0,
    kNentsel = 1,
    kSSGet = 2
  };
  enum SelectionMethod
  {
    kPick = 0,
    kBox = 1,
    kWindow = 2,
    kCWindow = 3,
    kWPolygon = 4,
    kCPolygon = 5,
    kFence = 6,
    kAll = 7,
    kLast = 8,
    kGroup = 9,
    kPrevious = 10,
    kAdd = 11,
    kRemove = 12
  };

  ~CVyUserSelection() override;
  virtual int GetSelectionType() const = 0;
  virtual int GetSelectionCount() const = 0;
  // An index at or past the count raises OdError(eInvalidIndex).
  virtual int GetSelectionMethod(int index) const = 0;
  virtual CVyString GetSelectionKeyword(int index) const = 0;
  virtual const std::vector<OdGePoint3d>& GetSelectionPoints(int index) const = 0;
  virtual const std::vector<OdDbHandle>& GetHandles() const = 0;
  virtual const std::vector<OdRxClass*>& GetClasses() const = 0;
};

// One property set through the property palette.
class COREKERNEL_EXPORT CVyPropertyChanged : public CVyActionRecord
{
  ODRX_DECLARE_MEMBERS(CVyPropertyChanged);

public:
  ~CVyPropertyChanged() override;
  virtual CVyString GetName() const = 0;
  virtual CVyString GetCategory() const = 0;
  // Restored through the document, whose drawing gives back the objects a value names.
  virtual CVyVariant GetValue(CVyDocument* document) const = 0;
  virtual CVyVariant GetTag(CVyDocument* document) const = 0;
  virtual OdRxClass* GetClass() const = 0;
  virtual OdDbHandle GetHandle() const = 0;
};
using CVyPropertyChangedPtr = OdSmartPtr<CVyPropertyChanged>;
using CVyPropertyChangedArray = std::vector<CVyPropertyChangedPtr>;

class COREKERNEL_EXPORT CVyObjectAdded : public CVyActionRecord
{
  ODRX_DECLARE_MEMBERS(CVyObjectAdded);

public:
  ~CVyObjectAdded() override;
  virtual OdRxClass* GetClass() const = 0;
  virtual const CVyPropertyChangedArray& GetAllProperties() const = 0;
  virtual const CVyPropertyChangedArray& GetPropertiesDiff() const = 0;
  virtual OdDbHandle GetHandle() const = 0;
};

class COREKERNEL_EXPORT CVyObjectModified : public CVyActionRecord
{
  ODRX_DECLARE_MEMBERS(CVyObjectModified);

public:
  ~CVyObjectModified() override;
  virtual OdRxClass* GetClass() const = 0;
  virtual const CVyPropertyChangedArray& GetProperties() const = 0;
  virtual OdDbHandle GetHandle() const = 0;
};

class COREKERNEL_EXPORT CVySysVarChanged : public CVyActionRecord
{
  ODRX_DECLARE_MEMBERS(CVySysVarChanged);

public:
  ~CVySysVarChanged() override;
  virtual CVyString GetSysVarName() const = 0;
  virtual OdResBufPtr GetValue() const = 0;
};

// One value a custom action carries (a name before and after a rename, say).
struct CVyCustomActionData
{
  QString value;
};

// An action another part of the program reports, by a type code of its own.
class COREKERNEL_EXPORT CVyCustomAction : public CVyActionRecord
{
  ODRX_DECLARE_MEMBERS(CVyCustomAction);

public:
  ~CVyCustomAction() override;
  virtual int GetType() const = 0;
  virtual int GetRecordCount() const = 0;
  // Out of range raises std::out_of_range.
  virtual const CVyCustomActionData& GetData(int index) const = 0;
};

// Registers and removes the runtime classes of the record kinds, in their fixed order.
COREKERNEL_EXPORT void VyRegisterActionRecordClasses();
COREKERNEL_EXPORT void VyUnregisterActionRecordClasses();
