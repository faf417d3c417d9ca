#pragma once

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "VyActionBar.h"
#include "Custblocks/Database/VyCustBlockSessionListener.h"
#include "Custblocks/Database/custblocks_export.h"
#include "cvytracker.h"

#include <QPointF>

#include <map>
#include <memory>

// The action bars of a block-editing session: one bar per parameter entity that has actions,
// kept in step with the authoring entities, drawn over the view and hit-tested, dragged, clicked
// to select an action and right-clicked for its shortcut menu. A click selects the action (its
// entity joins the main selection and event 1268 asks the palette to follow), a second one lets
// it go; a drag stores the bar's place as the parameter's current one. The focused action shows
// its frames in blue, its parameter in the highlight colour and a red cross at the point it
// follows, and with BDEPENDENCYHIGHLIGHT on the selected one also what it drives.
class CUSTBLOCKS_EXPORT CVyActionBarTracker : public CVyTracker, public CVyCustBlockSessionListener
{
public:
  CVyActionBarTracker();
  ~CVyActionBarTracker() override;

  CVyTracker* AsTracker() override { return this; }
  void OnActionEntityAdded(const OdDbObjectId& entityId) override;
  void OnActionEntityModified(const OdDbObjectId& entityId) override { OnActionEntityAdded(entityId); }
  void OnActionEntityRemoved(const OdDbObjectId& entityId) override;
  void ShowIcons(const OdDbObjectId& parameterEntityId) override;
  void HideIcons(const OdDbObjectId& parameterEntityId) override;
  void ResetIcons(const OdDbObjectId& parameterEntityId) override;
  void ShowAllIcons() override;
  void HideAllIcons() override;
  void ResetAllIcons() override;

  CVyActionBar* GetActionBar(const OdDbObjectId& parameterEntityId) const;
  const std::map<OdDbObjectId, std::unique_ptr<CVyActionBar>>& GetActionBars() const { return m_bars; }
  void Clear();
  static OdDbObjectId GetParameterEntityId(const OdDbObjectId& actionEntityId);

  CVyActionBarItem* GetSelectedItem() const { return m_selected; }
  CVyActionBarItem* GetHoveredItem() const { return m_hovered; }
  bool IsDragging() const { return m_dragging; }

  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  void DrawTracker(CVyTrackerContext* context) override;
  void DrawDDTracker(CVyTrackerContext* context) override;
  bool CheckRegenAbort() override { return false; }
  bool IsEager() const override { return m_eager; }
  bool DoAction(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  void OnMainSelectionSetChanged() override;

  // 20 pixels right of and below the parameter's point, in world units of the active view.
  static OdGeVector3d StandardOffset();

private:
  void OnActionEntityRemovedFrom(CVyActionBar* bar, const OdDbObjectId& entityId);
  CVyActionBarItem* focused() const { return m_selected ? m_selected : m_hovered; }

  std::map<OdDbObjectId, std::unique_ptr<CVyActionBar>> m_bars;
  CVyActionBarItem* m_selected = nullptr;
  CVyActionBarItem* m_hovered = nullptr;
  bool m_dragging = false;
  bool m_eager = true;
  QPointF m_pressPoint;
  OdGePoint3d m_pressWorldPoint;
  OdGePoint3d m_barStartPosition;
  // The document of the last update: the main selection the tracker answers to.
  CVyDocument* m_document = nullptr;
};
