#pragma once

#include <memory>
#include <vector>

#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"
#include "Sheetgroups/Core/sheetgroups_export.h"

class QWidget;
namespace VyUIKit
{
class CVyUIBaseView;
class CVyUIDockWidget;
} // namespace VyUIKit

// The sheet set palette the program shows: its view docks in the main window as the panel
// "Sheet Set Manager" (right, left or right allowed, at least 410 x 300, hidden until asked for
// when the saved layout has no record of it; the main window keeps its place under that name).
// It keeps the open sheet sets, the current one last opened or chosen, each watched while open.
// Without a main frame (no window yet) the palette exists without a panel and the panel calls do
// nothing.
class SHEETGROUPS_EXPORT CVySheetGroupPalettePanel : public CVyPaletteSheetGroup
{
public:
  CVySheetGroupPalettePanel();
  ~CVySheetGroupPalettePanel() override;

  // The icon of the panel for the theme: the dark one above theme 1.
  static QString PanelIconPath(int theme);

  int openSheetGroupFromFile(const QString& path) override;
  // A file chooser ("Open Drawing Sheet Set", "Drawing Sheet Set (*.dst)"); nothing in a batch run.
  void openSheetGroup() override;
  bool reloadSmDb(const QString& path) override;
  void closeSheetGroup(dst::OdSmDatabase* db) override;
  void startPollTimer() override {}
  void refreshSheetList(bool) override {}
  QString getCurrentSheetSetPath() const override;
  void updateOpenedSheetSetLockIcon(bool locked) override { m_locked = locked; }
  std::vector<dst::OdSmDatabasePtr> getOpenedSheetSetDbs() const override { return m_open; }
  bool isForcePaletteShow() const override { return m_forceShow; }
  void setForcePaletteShow(bool show) override { m_forceShow = show; }
  void connectOdSmDbListUpdated(const ListListener& listener) override { m_listeners.push_back(listener); }
  void setLocation(const QString& folder) override;
  bool isPanelVisible() const override;
  void showPanel() override;
  void hidePanel() override;
  void setPanelEnabled(bool enabled) override;
  bool askYesNo(const QString& text) override;
  int askLostAssociation(const QString& text) override;

  // The main window's frame of the panel; null without a main frame.
  QWidget* panelFrame() const;

private:
  void tell(dst::OdSmDatabase* db, int status);
  int indexOf(const QString& path) const;

  std::unique_ptr<VyUIKit::CVyUIBaseView> m_view;
  std::unique_ptr<VyUIKit::CVyUIDockWidget> m_dock;
  std::vector<dst::OdSmDatabasePtr> m_open; // the current one last
  std::vector<ListListener> m_listeners;
  bool m_forceShow = true;
  bool m_locked = false;
};
