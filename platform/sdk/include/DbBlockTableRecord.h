#pragma once

#include "DbEntity.h"
#include "DbSymbolTable.h"
#include "Ge/GePoint3d.h"

// Walks the entities of a block in drawing order.
class ODSDK_EXPORT OdDbObjectIterator : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbObjectIterator);

public:
  virtual void start(bool atBeginning = true, bool skipErased = true) = 0;
  virtual bool done() const = 0;
  virtual void step(bool forward = true, bool skipErased = true) = 0;
  virtual OdDbObjectId objectId() const = 0;
  virtual OdDbEntityPtr entity(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) = 0;
  // Positions the iterator on the entity; eInvalidInput when the block has no such entity.
  virtual void seek(OdDbObjectId objectId) = 0;
};

using OdDbObjectIteratorPtr = OdSmartPtr<OdDbObjectIterator>;

// A block: model space, a layout's paper space or a named or anonymous block definition.
class OdDbSortentsTable;

class ODSDK_EXPORT OdDbBlockTableRecord : public OdDbSymbolTableRecord
{
  ODRX_DECLARE_MEMBERS(OdDbBlockTableRecord);

public:
  OdDbBlockTableRecord();

  // "*U" (any case) in a block table gets the drawing's next free anonymous name ("*U12").
  void setName(const OdString& name) override;
  // The block references of this block; without directOnly also those in blocks that reference
  // it (at any depth). Erased references are left out.
  void getBlockReferenceIds(OdDbObjectIdArray& ids, bool directOnly = true, bool forceValidity = false) const;
  bool hasAttributeDefinitions() const;
  // The draw order of the block's entities ("ACAD_SORTENTS" in its extension dictionary).
  OdSmartPtr<OdDbSortentsTable> getSortentsTable(bool createIfNotFound = true);

  // Adds the entity to the drawing and to this block (eAlreadyInDb when it is in one already).
  OdDbObjectId appendOdDbEntity(OdDbEntity* pEntity);
  // Adds the entity in front of another of the block (at the end when that one is not there).
  OdDbObjectId insertOdDbEntity(OdDbEntity* pEntity, const OdDbObjectId& before);
  // sorted: in the draw order of the sort entities table, when there is one.
  OdDbObjectIteratorPtr newIterator(bool atBeginning = true, bool skipErased = true, bool sorted = false) const;

  OdGePoint3d origin() const;
  void setOrigin(const OdGePoint3d& origin);
  OdString comments() const;
  void setComments(const OdString& comments);
  OdString pathName() const;
  void setPathName(const OdString& path);
  // A name that begins with "*" and is not model or paper space.
  bool isAnonymous() const;
  bool isLayout() const;
  // The units the block was drawn in; unitless by default (drawing files keep them as they were
  // read, not in this field).
  OdDb::UnitsValue getBlockInsertUnits() const;
  void setBlockInsertUnits(OdDb::UnitsValue units);
  OdDbObjectId getLayoutId() const;
  void setLayoutId(OdDbObjectId layoutId);
  bool isFromExternalReference() const;

  // As a drawable a block is its entities: drawn in order, measured together. Attribute
  // definitions count in the extents only while the extension has them drawn.
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;
  bool worldDraw(OdGiWorldDraw* draw) const override;

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;
  // Appends record only the entity's id: their undo does not copy the block's list.
  void applyPartialUndo(OdDbDwgFiler* pFiler, OdRxClass* pClass) override;

private:
  friend class OdDbBlockIteratorImpl;
  friend class OdDbDxfLoader;
  OdDbObjectIdArray m_entities;
  OdGePoint3d m_origin;
  OdString m_comments;
  OdString m_path;
  OdDbObjectId m_layoutId;
  OdDb::UnitsValue m_insertUnits = OdDb::kUnitsUndefined;
};

using OdDbBlockTableRecordPtr = OdSmartPtr<OdDbBlockTableRecord>;
