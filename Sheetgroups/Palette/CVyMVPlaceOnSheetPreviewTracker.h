#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QMenu>
#include <QObject>
#include <QString>
#include <QTimer>

#include "DbAnnotationScale.h"
#include "Ge/GePoint3d.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "Sheetgroups/Placement/CSheetgroupsPlacement.h"
#include "cvytracker.h"

class CVyDocument;
class OdDbPolyline;

// The tracker the palette installs for placing a model view: while the insertion point is asked,
// a rectangle of the viewport's size on the sheet at the chosen annotation scale follows the
// cursor with its lower-left corner; a right click offers the sheet's annotation scales; at rest
// the tool tip names the scale.
class SHEETGROUPS_EXPORT CVyMVPlaceOnSheetPreviewTracker : public QObject,
                                                           public CVyMVPlaceOnSheetTracker,
                                                           public CVyTracker
{
public:
  CVyMVPlaceOnSheetPreviewTracker(OdDbDatabase* sheet, const OdDbViewTableRecord* view,
                                  OdDbAnnotationScalePtr scale);
  ~CVyMVPlaceOnSheetPreviewTracker() override;

  // The scales offered by the right-click menu (name, scale), filled from the sheet.
  static const std::vector<std::pair<QString, OdDbAnnotationScalePtr>>& scaleList();

  void scaleChanged(OdDbAnnotationScalePtr scale);
  const OdGePoint3d& cursorPoint() const { return m_cursorPoint; }
  void setCursorPoint(const OdGePoint3d& point);
  // The rectangle at the cursor: (x, y), (x, y + h), (x + w, y + h), (x + w, y).
  std::vector<OdGePoint3d> rectangle() const;
  OdSmartPtr<OdDbPolyline> makeRectangle() const;
  // Fills the scale menu (the current scale checked); the caller runs it.
  QMenu* scaleMenu();
  QTimer& restTimer() { return m_timer; }
  QString toolTipText() const;

  int getPoint(CVyCommandContext* context, const OdString& prompt, OdGePoint3d& point) override;
  // A right click opens the scale menu at the cursor; DoAction keeps the right button for it.
  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  bool DoAction(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  void DrawTracker(CVyTrackerContext* context) override;
  void DrawDDTracker(CVyTrackerContext* context) override;
  void OnShowRelaxToolTip();

  // Installs this tracker as the one the placing command asks with.
  static void install();

private:
  void addStandardScales();

  OdGePoint3d m_cursorPoint;
  OdDbDatabase* m_sheet;
  QTimer m_timer;
  QMenu m_menu;
  bool m_menuShown = false;
};
