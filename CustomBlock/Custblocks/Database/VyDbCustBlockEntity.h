#pragma once

#include "DbEntity.h"
#include "custblocks_export.h"

#include "OdArray.h"
#include "Ge/GePoint3d.h"

// The block editor's authoring entities: each stands for one element of a block's graph while
// the block is edited. Only the binding to the element and what the block service asks of them
// are here; their drawing and grips belong to the block editor.
class CUSTBLOCKS_EXPORT CVyDbCustBlockEntity : public OdDbEntity
{
public:
  ODRX_DECLARE_MEMBERS(CVyDbCustBlockEntity);
  CVyDbCustBlockEntity() = default;

  // The id of the element the entity stands for; 0 when unbound.
  int GetAssociatedElement() const;
  void SetAssociatedElement(int elementId);
  OdDbObjectId GetAssociatedGraph() const;
  void SetAssociatedGraph(const OdDbObjectId& graphId);

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  int m_element = 0;
  OdDbObjectId m_graph;
};
using CVyDbCustBlockEntityPtr = OdSmartPtr<CVyDbCustBlockEntity>;

// The authoring entity of a parameter: its definition points in order.
class CUSTBLOCKS_EXPORT CVyDbCustBlockParameterEntity : public CVyDbCustBlockEntity
{
public:
  ODRX_DECLARE_MEMBERS(CVyDbCustBlockParameterEntity);
  CVyDbCustBlockParameterEntity() = default;

  OdArray<OdGePoint3d> GetDefinitionPoints() const;
  void SetDefinitionPoints(const OdArray<OdGePoint3d>& points);
  // Where the action bar stands now, and where the definition last put it.
  OdGePoint3d GetCurrentActivityPosition() const;
  void SetCurrentActivityPosition(const OdGePoint3d& point);
  OdGePoint3d GetDefinedActivityPosition() const;
  void SetDefinedActivityPosition(const OdGePoint3d& point);

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  OdArray<OdGePoint3d> m_points;
  OdGePoint3d m_currentActivity;
  OdGePoint3d m_definedActivity;
};
using CVyDbCustBlockParameterEntityPtr = OdSmartPtr<CVyDbCustBlockParameterEntity>;

// The authoring entity of an action.
class CUSTBLOCKS_EXPORT CVyDbCustBlockActionEntity : public CVyDbCustBlockEntity
{
public:
  ODRX_DECLARE_MEMBERS(CVyDbCustBlockActionEntity);
  CVyDbCustBlockActionEntity() = default;
};
using CVyDbCustBlockActionEntityPtr = OdSmartPtr<CVyDbCustBlockActionEntity>;

// The elements' utility extensions (with the entity search the block service uses).
#include "VyCustBlockElementUtils.h"
