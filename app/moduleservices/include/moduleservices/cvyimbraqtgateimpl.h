#pragma once

#include <memory>

#include "cvyimbraqtgate.h"

class QTabBar;

// The program's gate for the command libraries: thin forwarding to the program's services, with
// the preconditions of the document tabs and the search for the palette of a dock area. One
// object for the whole process, registered with the command base library while the program is
// loaded; main thread only.
class CVyIMBRAQTGateImpl : public CVyIMBRAQTGate
{
public:
  // Only the process's gate registers itself with the command base library.
  explicit CVyIMBRAQTGateImpl(bool registerWithCommandBase = false);
  ~CVyIMBRAQTGateImpl() override;
  CVyIMBRAQTGateImpl(const CVyIMBRAQTGateImpl&) = delete;
  CVyIMBRAQTGateImpl& operator=(const CVyIMBRAQTGateImpl&) = delete;

  // The process's gate (the object registered before main).
  static CVyIMBRAQTGateImpl& Instance();

  int GetNoteEditor(CVyCommandContext* context, OdSmartPtr<OdDbEntity>& entity, int mode, int option,
                    const CVyString& prompt, std::vector<CVyTracker*>* trackers, OdGePlane* plane,
                    bool flag) override;
  void RestoreCurrentWorkspace() override;
  void SaveState() override;
  void CreateToolBars() override;
  CVyPropertiesWindow* GetPropertiesWindow() override;
  // Fixed by the first call for the rest of the run.
  bool getUseNewDockWidgets() override;
  CVyString GetCsUrlFromStartupSwitches() override;
  void setAutohideButtonEnabledNew(QWidget* palette, bool enabled) override;
  bool getAutoHidePaletteNew(QWidget* palette) override;
  void setAutoHidePaletteNew(QWidget* palette, bool autoHide) override;
  void setAutohideButtonEnabledForDockedNew(Qt::DockWidgetArea area, bool enabled) override;
  bool getAutoHidePaletteForDockedNew(Qt::DockWidgetArea area) override;
  void setAutoHidePaletteForDockedNew(Qt::DockWidgetArea area, bool autoHide) override;
  void setAutohideButtonEnabledOld(QWidget* palette, bool enabled) override;
  bool getAutoHidePaletteOld(QWidget* palette) override;
  void setAutoHidePaletteOld(QWidget* palette, bool autoHide) override;
  void UpdateFilenames() override;
  std::vector<CVyString> GetRegisteredDockWidgetNames() override;
  void UpdateFilenameInDocTab(CVyDocument* document, const QString& name) override;
  int GetDocNumberByTabIndex(int tabIndex) override;
  int GetTabIndexByDocNumber(int documentNumber) override;
  bool MoveDocumentTab(int from, int to) override;
  void TriggerQuiescentState() override;
  bool IsAutomation() override;
  bool IsActiveX() override;
  bool IsApplicationHidden() override;
  void UpdateLayoutTabs(CVyDocument* document) override;
  QNetworkAccessManager* GetQNetworkAccessManager(CVyNetworkAccessManager* manager) override;
  void DisableUIItem(CVyUIRibbonItem* item, bool disable) override;
  void DisableMenuItem(CVyUIMenuItem* item, bool disable) override;

private:
  // The document tab bar when the tabs are shown and reachable, else null.
  QTabBar* availableTabBar();
  // The first docked, visible new palette of the area, or null.
  QWidget* dockedNewPalette(Qt::DockWidgetArea area);

  std::unique_ptr<bool> m_useNewDockWidgets;
};
