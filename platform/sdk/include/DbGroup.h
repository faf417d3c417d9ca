#pragma once

#include "DbObject.h"
#include "DbObjectId.h"

class OdDbEntity;

// A named selection of entities, kept in the drawing's group dictionary (ACAD_GROUP) under its
// name; an unnamed group has a "*A" name of its own there.
class ODSDK_EXPORT OdDbGroup : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(OdDbGroup);

public:
  OdDbGroup();

  // Its key in the dictionary that owns it; empty while none does.
  OdString name() const;
  OdString description() const;
  void setDescription(const OdString& description);
  bool isSelectable() const;
  void setSelectable(bool selectable);
  bool isAnonymous() const;
  void setAnonymous(bool anonymous);

  // A member is held once, in the order appended; appending it again does nothing.
  void append(const OdDbObjectId& id);
  void remove(const OdDbObjectId& id);
  bool has(const OdDbObjectId& id) const;
  bool has(const OdDbEntity* entity) const;
  OdUInt32 numEntities() const;
  OdUInt32 allEntityIds(OdDbObjectIdArray& ids) const;

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  OdString m_description;
  bool m_selectable = true;
  bool m_anonymous = false;
  OdDbObjectIdArray m_ids;
};

using OdDbGroupPtr = OdSmartPtr<OdDbGroup>;
