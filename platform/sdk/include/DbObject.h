#pragma once

#include "DbObjectId.h"
#include "Gi/GiDrawable.h"
#include "OdAlloc.h"
#include "OdArray.h"
#include "RxObject.h"

class OdDbDatabase;
class OdDbDwgFiler;
class OdDbDxfFiler;
class OdDbObjectReactor;
class OdDbAuditInfo;
class OdDbObjectImpl;
class OdDbIdMapping;
class OdResBuf;
using OdResBufPtr = OdSmartPtr<OdResBuf>;

using OdDbObjectReactorArray = OdArray<OdDbObjectReactor*>;

// Base of every object a drawing holds. A database-resident object is held by its database (one
// reference); opening hands out further references, and the object closes when the last of them
// goes. Objects file their fields once, through OdDbDwgFiler (undo, copies, the drawing stream)
// and OdDbDxfFiler (files).
class ODSDK_EXPORT OdDbObject : public OdGiDrawable
{
  ODRX_DECLARE_MEMBERS(OdDbObject);

public:
  ODRX_HEAP_OPERATORS()

  OdDbObject();
  ~OdDbObject() override;

  void addRef() override;
  void release() override;
  // Lets go of the objects in order, each closing as its last holder lets go, under one take of
  // the open lock (the counterpart of OdDbObjectId::openObjectsForRead).
  static void releaseObjects(OdSmartPtr<OdDbObject>* objects, std::size_t count);
  long numRefs() const override;

  OdDbObjectId objectId() const;
  // As a drawable: its id, and resident in a drawing.
  OdDbObjectId id() const override { return objectId(); }
  bool isPersistent() const override { return isDBRO(); }
  OdDbHandle getDbHandle() const;
  OdDbHandle handle() const { return getDbHandle(); }
  OdDbObjectId ownerId() const;
  virtual void setOwnerId(OdDbObjectId ownerId);
  // The owning database; for a database, the database itself.
  OdDbDatabase* database() const;
  // Resident in a database (has an id).
  bool isDBRO() const;

  // Open state. Objects that are not in a database are always writable.
  void assertReadEnabled() const;
  // Raises eNotOpenForWrite unless open for write. With autoUndo the object's fields are
  // snapshot into the current undo group before its first change there; without it a partial-undo
  // record of this object is opened, and what the database's undoFiler() receives next belongs to
  // it. recordModified marks the object (and the drawing) modified.
  void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
  void assertNotifyEnabled() const;
  bool isReadEnabled() const;
  bool isWriteEnabled() const;
  bool isNotifyEnabled() const;
  OdDb::OpenMode openMode() const;
  void upgradeOpen();
  void downgradeOpen();

  bool isErased() const;
  bool isNewObject() const;
  bool isModified() const;
  bool isModifiedGraphics() const;
  bool isModifiedXData() const;
  // True while undo or redo restores this object.
  bool isUndoing() const;

  // Erases or un-erases (erase(false), on an object opened with openErased).
  OdResult erase(bool eraseIt = true);
  // Called before the flag changes; anything but eOk refuses the change.
  virtual OdResult subErase(bool erasing);
  // Called when the object closes.
  virtual void subClose();
  // Called when the object is opened for write (before notifications).
  virtual void subOpen(OdDb::OpenMode mode);

  // Filing. Subclasses call the parent first.
  virtual OdResult dwgInFields(OdDbDwgFiler* pFiler);
  virtual void dwgOutFields(OdDbDwgFiler* pFiler) const;
  virtual OdResult dxfInFields(OdDbDxfFiler* pFiler);
  virtual void dxfOutFields(OdDbDxfFiler* pFiler) const;
  // Whole object: fields, xdata, reactors and extension dictionary.
  OdResult dwgIn(OdDbDwgFiler* pFiler);
  void dwgOut(OdDbDwgFiler* pFiler) const;
  OdResult dxfIn(OdDbDxfFiler* pFiler);
  void dxfOut(OdDbDxfFiler* pFiler) const;

  // Reads back a partial-undo record of this object; pClass is the class tag the writer put first.
  // The base knows no records and raises eNotApplicable.
  virtual void applyPartialUndo(OdDbDwgFiler* pFiler, OdRxClass* pClass);

  virtual void audit(OdDbAuditInfo* pAuditInfo);

  // Extended data: a chain of 1001 (application name) groups with their data. xData("") answers
  // all applications; setXData replaces the applications it names, and an application given
  // without data is removed. Application names must be registered in the regapp table.
  virtual OdResBufPtr xData(const OdString& regappName = OdString::kEmpty) const;
  virtual void setXData(const OdResBuf* pXData);

  OdDbObjectId extensionDictionary() const;
  void createExtensionDictionary();
  // Removes an empty extension dictionary; false when there is none or it is not empty.
  bool releaseExtensionDictionary();

  void addReactor(OdDbObjectReactor* pReactor);
  void removeReactor(OdDbObjectReactor* pReactor);
  OdDbObjectReactorArray getTransientReactors() const;
  void addPersistentReactor(const OdDbObjectId& reactorId);
  void removePersistentReactor(const OdDbObjectId& reactorId);
  bool hasPersistentReactor(const OdDbObjectId& reactorId) const;
  OdDbObjectIdArray getPersistentReactors() const;

  // Notifications received as a persistent reactor of another object.
  virtual void copied(const OdDbObject* pObject, const OdDbObject* pNewObject);
  virtual void erased(const OdDbObject* pObject, bool erasing);
  virtual void goodbye(const OdDbObject* pObject);
  virtual void openedForModify(const OdDbObject* pObject);
  virtual void modified(const OdDbObject* pObject);
  virtual void modifyUndone(const OdDbObject* pObject);
  virtual void modifiedXData(const OdDbObject* pObject);

  // Cloning into pOwner (the owner's drawing, or the mapping's destination). The clone is added to
  // the drawing and recorded in the mapping; a primary clone is also appended to the owner (block,
  // symbol table or dictionary). References are translated afterwards by the caller
  // (deepCloneObjects, wblockCloneObjects). A null result means the object was not cloned.
  OdSmartPtr<OdDbObject> deepClone(OdDbObject* pOwner, OdDbIdMapping& idMap, bool isPrimary = true) const;
  OdSmartPtr<OdDbObject> wblockClone(OdDbObject* pOwner, OdDbIdMapping& idMap, bool isPrimary = true) const;
  // Deep clones follow what the object owns; wblock clones also what it points to hard, so that
  // the destination holds everything it needs.
  virtual OdSmartPtr<OdDbObject> subDeepClone(OdDbObject* pOwner, OdDbIdMapping& idMap, bool isPrimary) const;
  virtual OdSmartPtr<OdDbObject> subWblockClone(OdDbObject* pOwner, OdDbIdMapping& idMap,
                                                bool isPrimary) const;

  // A non-resident copy with the same fields (through the in-memory filer).
  OdRxObjectPtr clone() const override;
  void copyFrom(const OdRxObject* pSource) override;

protected:
  // The database's own object (the database itself) is attached here at construction.
  void attachToDatabaseAsSelf(OdDbDatabase* pDb);

public:
  // The graphics cache of the object, kept for the graphics system that gives it.
  void setGsNode(OdGsCache* node) override;
  OdGsCache* gsNode() const override;

private:
  friend class OdDbObjectImpl;
  friend class OdDbDatabaseImpl;
  OdDbObjectImpl* m_pImpl;
};

using OdDbObjectPtr = OdSmartPtr<OdDbObject>;
