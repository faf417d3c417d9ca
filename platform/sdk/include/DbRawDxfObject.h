#pragma once

#include <string>
#include <utility>
#include <vector>

#include "DbEntity.h"

// Objects of classes this SDK does not know, read from DXF: their groups are kept as they were
// read (values as UTF-8 text) and written back unchanged, so that a drawing loses nothing on
// its way through the program. The handle group follows the object's handle in the drawing.
using OdDbRawDxfGroups = std::vector<std::pair<int, std::string>>;

class ODSDK_EXPORT OdDbRawDxfObject : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(OdDbRawDxfObject);

public:
  OdDbRawDxfObject();
  // The DXF name of the object's class (its 0 group).
  OdString dxfName() const;
  void setDxfName(const OdString& name);
  // The groups after the 0 group.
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

// An entity of a class this SDK does not know (SPLINE, MTEXT, HATCH, INSERT, ...), kept in its block.
class ODSDK_EXPORT OdDbRawDxfEntity : public OdDbEntity
{
  ODRX_DECLARE_MEMBERS(OdDbRawDxfEntity);

public:
  OdDbRawDxfEntity();
  OdString dxfName() const;
  void setDxfName(const OdString& name);
  const OdDbRawDxfGroups& groups() const;
  void setGroups(OdDbRawDxfGroups groups);

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;
  // Its geometry is not known: it cannot follow a transformation.
  OdResult subTransformBy(const OdGeMatrix3d& xfm) override;

private:
  OdString m_dxfName;
  OdDbRawDxfGroups m_groups;
};

using OdDbRawDxfObjectPtr = OdSmartPtr<OdDbRawDxfObject>;
using OdDbRawDxfEntityPtr = OdSmartPtr<OdDbRawDxfEntity>;
