#pragma once

#include "DbEntity.h"
#include "custblocks_export.h"

#include "CmColor.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "OdString.h"
#include "VyCustBlockLabelDimension.h"

class OdDbDatabase;

// The block editor's authoring entities: each stands for one element of a block's graph while
// the block is edited. The binding to the element is working state of the editor: it is neither
// filed nor cloned, so a saved or copied drawing never carries a stale binding. They are drawing
// objects that close, so the session hears of every change and writes it into the element. Like
// the editing context, they hold only what the block service asks of them until the block editor
// owns them.
class CUSTBLOCKS_EXPORT CVyDbCustBlockEntity : public OdDbEntity
{
public:
  ODRX_DECLARE_MEMBERS(CVyDbCustBlockEntity);
  CVyDbCustBlockEntity() = default;

  // The id of the element the entity stands for; 0 when unbound.
  int GetAssociatedElement() const;
  void SetAssociatedElement(int elementId);
  const OdDbObjectId& GetAssociatedGraph() const;
  void SetAssociatedGraph(const OdDbObjectId& graphId);

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  // Authoring entities belong to one editing session: copies of them are left out.
  OdSmartPtr<OdDbObject> subDeepClone(OdDbObject* owner, OdDbIdMapping& idMap, bool isPrimary) const override;
  OdSmartPtr<OdDbObject> subWblockClone(OdDbObject* owner, OdDbIdMapping& idMap, bool isPrimary) const override;

private:
  int m_element = 0;
  OdDbObjectId m_graph;
};
using CVyDbCustBlockEntityPtr = OdSmartPtr<CVyDbCustBlockEntity>;

// The authoring entity of a parameter: its definition points, grip gripSlots, the action entities
// that act on it, its labels and the action bar's position, filed in DWG only (each count read is
// checked against the bytes left). Labels are CVyCustBlockLabelDimensions built per draw, 12 pixels
// high through DIMSCALE.
class CUSTBLOCKS_EXPORT CVyDbCustBlockParameterEntity : public CVyDbCustBlockEntity
{
public:
  ODRX_DECLARE_MEMBERS(CVyDbCustBlockParameterEntity);
  CVyDbCustBlockParameterEntity() = default;

  const OdArray<OdGePoint3d>& GetDefinitionPoints() const;
  // Copies into the existing points without changing their number; kinds then keep their shape.
  virtual void SetDefinitionPoints(const OdArray<OdGePoint3d>& points);
  unsigned GetLabelCount() const;
  OdGePoint3d GetLabelPosition(unsigned index) const;
  virtual void SetLabelPosition(unsigned index, const OdGePoint3d& point);
  OdString GetLabelText(unsigned index) const;
  void SetLabelText(unsigned index, const OdString& text);
  unsigned GetGripCount() const;
  OdDbObjectId GetGripEntityId(unsigned index) const;
  virtual void SetGripEntityId(unsigned index, const OdDbObjectId& id);
  virtual void AdjustGripCount();
  unsigned GetEffectiveGripCount() const;
  virtual OdGePoint3d GetDefaultActivityIconPosition() const;

  unsigned GetActionEntityCount() const;
  OdDbObjectId GetActionEntityId(unsigned index) const;
  bool HasActionEntityId(const OdDbObjectId& id) const;
  void AddActionEntityId(const OdDbObjectId& id);
  bool RemoveActionEntityId(const OdDbObjectId& id);

  void SetColorOverride(bool use, const OdCmColor& color);
  bool UseColorOverride() const;
  OdCmColor GetColorOverride() const;

  void SetDefinedActivityIconPosition(bool use, const OdGePoint3d& point);
  void SetCurrentActivityIconPosition(bool use, const OdGePoint3d& point);
  bool UseDefinedActivityIconPosition() const;
  bool UseCurrentActivityIconPosition() const;
  OdGePoint3d GetDefinedActivityIconPosition() const;
  OdGePoint3d GetCurrentActivityIconPosition() const;

  OdUInt32 subSetAttributes(OdGiDrawableTraits* traits) const override;
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  void subViewportDraw(OdGiViewportDraw* draw) const override;
  OdResult subErase(bool erasing) override;
  OdResult subTransformBy(const OdGeMatrix3d& xfm) override;
  // The box of the definition points, so that a pick finds the parameter.
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

  // The parameter's colour: its override, else BPARAMETERCOLOR, else the fallback.
  OdCmColor ParameterColor(const OdCmColor& fallback) const;
  // The label dimensions of one draw: each kind fills the list, then the base styles them.
  virtual bool BuildDimension(CVyCustBlockLabelDimensionList& list, OdDbDatabase* db,
                              OdGiViewportDraw* draw) const;
  bool ApplyDimension(CVyCustBlockLabelDimension* dimension, OdDbDatabase* db, OdGiViewportDraw* draw) const;
  bool DrawDimension(OdDbDatabase* db, OdGiViewportDraw* draw) const;
  // A label drawn as text 12 pixels high (flip, lookup and visibility labels).
  void DrawTextLabel(OdGiViewportDraw* draw, const OdString& lead, const OdCmColor& fallback) const;

protected:
  // Sizes a kind gives its lists when made.
  void InitLists(unsigned points, unsigned grips, unsigned labels);
  OdArray<OdGePoint3d>& Points() { return m_points; }
  void StorePoints(const OdArray<OdGePoint3d>& points) { m_points = points; }
  void StoreLabelPosition(unsigned index, const OdGePoint3d& point);
  void EraseGripsFromSlot(unsigned from, OdArray<OdDbObjectId>& gripSlots) const;

private:
  OdArray<OdGePoint3d> m_points;
  OdArray<OdDbObjectId> m_grips;
  OdArray<OdDbObjectId> m_actions;
  OdArray<OdString> m_labelTexts;
  OdArray<OdGePoint3d> m_labelPositions;
  OdCmColor m_color;
  bool m_useColor = false;
  OdGePoint3d m_definedIcon;
  bool m_useDefinedIcon = false;
  OdGePoint3d m_currentIcon;
  bool m_useCurrentIcon = false;
};
using CVyDbCustBlockParameterEntityPtr = OdSmartPtr<CVyDbCustBlockParameterEntity>;

// The authoring entity of an action: the parameter entity it acts on.
class CUSTBLOCKS_EXPORT CVyDbCustBlockActionEntity : public CVyDbCustBlockEntity
{
public:
  ODRX_DECLARE_MEMBERS(CVyDbCustBlockActionEntity);
  CVyDbCustBlockActionEntity() = default;

  OdDbObjectId GetConnectedParameterEntity() const;
  void SetConnectedParameterEntity(const OdDbObjectId& id);

  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  OdResult subErase(bool erasing) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  OdDbObjectId m_parameter;
};
using CVyDbCustBlockActionEntityPtr = OdSmartPtr<CVyDbCustBlockActionEntity>;
