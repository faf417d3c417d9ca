#pragma once

#include "DbPlotSettings.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePoint2d.h"

// A layout: a tab of the drawing with its page setup (the plot settings it derives from), its block
// (model space or a paper space), tab order and viewports. Layouts live in the layout dictionary
// under their names.
class ODSDK_EXPORT OdDbLayout : public OdDbPlotSettings
{
  ODRX_DECLARE_MEMBERS(OdDbLayout);

public:
  OdDbLayout();

  OdString getLayoutName() const;
  // Also renames the entry in the layout dictionary; a name in use there raises
  // eDuplicateRecordName, an empty one eInvalidInput.
  void setLayoutName(const OdString& name);
  int getTabOrder() const;
  void setTabOrder(int order);
  bool getTabSelected() const;
  void setTabSelected(bool selected);
  OdDbObjectId getBlockTableRecordId() const;
  void setBlockTableRecordId(OdDbObjectId blockId);
  // The layout of model space.
  bool modelType() const;

  // Viewports of a paper layout, overall viewport first; empty until the layout is set up.
  OdDbObjectIdArray getViewportArray() const;
  void addViewport(OdDbObjectId viewportId);
  OdDbObjectId overallVportId() const;
  OdDbObjectId activeViewportId() const;
  void setActiveViewportId(OdDbObjectId viewportId);

  OdGePoint2d getLIMMIN() const;
  OdGePoint2d getLIMMAX() const;
  void setLimits(const OdGePoint2d& min, const OdGePoint2d& max);
  // Whether annotative objects show at every scale of the layout's viewports.
  bool annoAllVisible() const;
  void setAnnoAllVisible(bool visible);
  OdGeExtents3d getExtents() const;
  void setExtents(const OdGeExtents3d& extents);

  // Copies a layout whole, or only the page setup from plain plot settings.
  void copyFrom(const OdRxObject* pSource) override;
  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  OdString m_name;
  int m_tabOrder = 0;
  bool m_tabSelected = false;
  OdDbObjectId m_blockId;
  OdDbObjectIdArray m_viewports;
  OdDbObjectId m_activeViewport;
  OdGePoint2d m_limMin;
  OdGePoint2d m_limMax;
  OdGeExtents3d m_extents;
  bool m_annoAllVisible = true;
};

using OdDbLayoutPtr = OdSmartPtr<OdDbLayout>;
