#pragma once

#include <string>
#include <utility>
#include <vector>

#include "DbEntity.h"

// Objects of classes this SDK does not know, read from DXF: their groups are kept as they were
// read (values as UTF-8 text) and written back unchanged, so that a drawing loses nothing on
// its way through the program. The handle group follows the object's handle in the drawing.
using OdDbRawDxfGroups = std::vector<std::pair<int, std::string>>;

// What the raw object and the raw entity share: the DXF name of the object's class (its 0
// group) and the groups after it, filed as they stand.
template <class Base>
class ODSDK_EXPORT OdDbRawDxfT : public Base
{
public:
  OdString dxfName() const;
  void setDxfName(const OdString& name);
  const OdDbRawDxfGroups& groups() const;
  void setGroups(OdDbRawDxfGroups groups);

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  OdString m_dxfName;
  OdDbRawDxfGroups m_groups;
};

extern template class OdDbRawDxfT<OdDbObject>;
extern template class OdDbRawDxfT<OdDbEntity>;

class ODSDK_EXPORT OdDbRawDxfObject : public OdDbRawDxfT<OdDbObject>
{
  ODRX_DECLARE_MEMBERS(OdDbRawDxfObject);

public:
  OdDbRawDxfObject();
};

// An entity of a class this SDK does not know (SPLINE, MTEXT, HATCH, INSERT, ...), kept in its block.
class ODSDK_EXPORT OdDbRawDxfEntity : public OdDbRawDxfT<OdDbEntity>
{
  ODRX_DECLARE_MEMBERS(OdDbRawDxfEntity);

public:
  OdDbRawDxfEntity();
  // Its geometry is not known: it cannot follow a transformation.
  OdResult subTransformBy(const OdGeMatrix3d& xfm) override;
  // Its layer, linetype, colour and line weight are those its AcDbEntity groups name (all its
  // groups before extended data in R12's form); a change of them is written in the groups'
  // place, the other kept groups as they stand.
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;
  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;

private:
  // The common data was taken from the groups (an entity read from a file, or a copy of one);
  // one made in code keeps its groups as they were given.
  bool m_commonFromGroups = false;
};

using OdDbRawDxfObjectPtr = OdSmartPtr<OdDbRawDxfObject>;
using OdDbRawDxfEntityPtr = OdSmartPtr<OdDbRawDxfEntity>;
