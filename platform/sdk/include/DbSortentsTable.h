#pragma once

#include "DbObject.h"

// The draw order of a block's entities, kept in the block's extension dictionary under
// "ACAD_SORTENTS". Entities it does not list are drawn after the listed ones, in block order.
class ODSDK_EXPORT OdDbSortentsTable : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(OdDbSortentsTable);

public:
  OdDbSortentsTable();

  OdDbObjectId blockId() const;
  void setBlockId(const OdDbObjectId& blockId);
  // The block's live entities in draw order.
  void getFullDrawOrder(OdDbObjectIdArray& ids) const;
  // The given entities keep the places they take in the draw order between them, and fill those
  // places in the given order. Ids that are not entities of the block raise eInvalidInput.
  void setRelativeDrawOrder(const OdDbObjectIdArray& ids);
  // Draws the entities first (bottom) or last (top), keeping their order between them.
  void moveToBottom(const OdDbObjectIdArray& ids);
  void moveToTop(const OdDbObjectIdArray& ids);

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  void setFullOrder(const OdDbObjectIdArray& order);
  OdDbObjectId m_blockId;
  OdDbObjectIdArray m_order;
};

using OdDbSortentsTablePtr = OdSmartPtr<OdDbSortentsTable>;
