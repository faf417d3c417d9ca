#pragma once

#include <QString>
#include <Qt>

#include <vector>

#include "RxObject.h"
#include "cvystring.h"
#include "commandbase_export.h"

class CVyCommandContext;
class CVyDocument;
class CVyNetworkAccessManager;
class CVyPropertiesWindow;
class CVyTracker;
class CVyUIMenuItem;
class CVyUIRibbonItem;
class OdDbEntity;
class OdGePlane;
class QNetworkAccessManager;
class QWidget;

// The gate from the command libraries to the program's widgets: the note editor, palettes,
// document tabs, workspace and menus. The program implements it once and registers it before
// main runs. Called on the main thread.
class COMMANDBASE_EXPORT CVyIMBRAQTGate
{
public:
  virtual ~CVyIMBRAQTGate();

  // The in-place note editor: 5100 accepted, 5000 ended by a point, -5002 cancelled, -5001 error.
  virtual int GetNoteEditor(CVyCommandContext* context, OdSmartPtr<OdDbEntity>& entity, int mode, int option,
                            const CVyString& prompt, std::vector<CVyTracker*>* trackers, OdGePlane* plane,
                            bool flag) = 0;
  virtual void RestoreCurrentWorkspace() = 0;
  virtual void SaveState() = 0;
  virtual void CreateToolBars() = 0;
  virtual CVyPropertiesWindow* GetPropertiesWindow() = 0;
  virtual bool getUseNewDockWidgets() = 0;
  virtual CVyString GetCsUrlFromStartupSwitches() = 0;
  virtual void setAutohideButtonEnabledNew(QWidget* palette, bool enabled) = 0;
  virtual bool getAutoHidePaletteNew(QWidget* palette) = 0;
  virtual void setAutoHidePaletteNew(QWidget* palette, bool autoHide) = 0;
  virtual void setAutohideButtonEnabledForDockedNew(Qt::DockWidgetArea area, bool enabled) = 0;
  virtual bool getAutoHidePaletteForDockedNew(Qt::DockWidgetArea area) = 0;
  virtual void setAutoHidePaletteForDockedNew(Qt::DockWidgetArea area, bool autoHide) = 0;
  virtual void setAutohideButtonEnabledOld(QWidget* palette, bool enabled) = 0;
  virtual bool getAutoHidePaletteOld(QWidget* palette) = 0;
  virtual void setAutoHidePaletteOld(QWidget* palette, bool autoHide) = 0;
  virtual void UpdateFilenames() = 0;
  virtual std::vector<CVyString> GetRegisteredDockWidgetNames() = 0;
  virtual void UpdateFilenameInDocTab(CVyDocument* document, const QString& name) = 0;
  virtual int GetDocNumberByTabIndex(int tabIndex) = 0;
  virtual int GetTabIndexByDocNumber(int documentNumber) = 0;
  virtual bool MoveDocumentTab(int from, int to) = 0;
  virtual void TriggerQuiescentState() = 0;
  virtual bool IsAutomation() = 0;
  virtual bool IsActiveX() = 0;
  virtual bool IsApplicationHidden() = 0;
  virtual void UpdateLayoutTabs(CVyDocument* document) = 0;
  virtual QNetworkAccessManager* GetQNetworkAccessManager(CVyNetworkAccessManager* manager) = 0;
  virtual void DisableUIItem(CVyUIRibbonItem* item, bool disable) = 0;
  virtual void DisableMenuItem(CVyUIMenuItem* item, bool disable) = 0;
};

// The registered gate; not owned. Null when none is registered.
COMMANDBASE_EXPORT void SetVyIMBRAQTGate(CVyIMBRAQTGate* gate);
COMMANDBASE_EXPORT CVyIMBRAQTGate* GetVyIMBRAQTGate();
