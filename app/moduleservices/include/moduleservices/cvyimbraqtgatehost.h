#pragma once

#include <QString>
#include <Qt>

#include <vector>

#include "RxObject.h"
#include "cvystring.h"

class CVyCommandContext;
class CVyDocument;
class CVyNetworkAccessManager;
class CVyPropertiesWindow;
class CVyTracker;
class CVyUIMenuItem;
class OdDbEntity;
class OdGePlane;
class QMainWindow;
class QNetworkAccessManager;
class QTabBar;
class QWidget;

// What the gate from the command libraries needs of the areas above it: the palette frames, the
// document tab bar, the document windows, the UI manager, the properties palette, the note
// editor, two host variables and the network manager's Qt side. Every default answers as if
// that area were not there: no palettes, no tab bar, nothing to update, FILETABSTATE 1 and
// DEBUGMODE2 0. The program installs a host with CVyIMBRAQTGateHostScope. Main thread only.
class CVyIMBRAQTGateHost
{
public:
  enum PaletteKind
  {
    kNoPalette,
    kNewPalette,
    kOldPalette
  };

  CVyIMBRAQTGateHost();
  virtual ~CVyIMBRAQTGateHost();
  CVyIMBRAQTGateHost(const CVyIMBRAQTGateHost&) = delete;
  CVyIMBRAQTGateHost& operator=(const CVyIMBRAQTGateHost&) = delete;

  // The installed host, else a default one; never null.
  static CVyIMBRAQTGateHost& Get();

  // The main window; default: the hub's main frame widget when it is a Qt main window.
  virtual QMainWindow* GetMainWindow();
  virtual bool IsAutomation();
  virtual bool IsActiveX();
  virtual int GetFILETABSTATE();
  virtual int GetDEBUGMODE2();

  // Palettes: which frame a widget is, and the frames' own operations.
  virtual PaletteKind GetPaletteKind(QWidget* widget);
  virtual void SetAutohideButtonEnabledEx(QWidget* palette, bool enabled);
  virtual bool GetAutohideEnabledEx(QWidget* palette);
  virtual void SetAutohideEnabledEx(QWidget* palette, bool enabled);
  virtual void HideContentWidgetEx(QWidget* palette);
  virtual void ShowContentWidgetEx(QWidget* palette);
  virtual void SetAutohideButtonEnabled(QWidget* palette, bool enabled);
  virtual bool GetAutohideEnabled(QWidget* palette);
  virtual void SetAutohideEnabled(QWidget* palette, bool enabled);
  virtual void HideNowAutohiddenContent(QWidget* palette);
  virtual void ShowNowAutohiddenContent(QWidget* palette);
  // The object names of the main window's dock frames, in their list's order.
  virtual std::vector<CVyString> GetDockFrameNames();

  // The document tab bar of the main window's drawing tab strip, or null.
  virtual QTabBar* GetDocumentTabBar();
  virtual int GetDocumentNumberByTabIndex(int tabIndex);
  virtual int GetTabIndexByDocumentNumber(int documentNumber);
  virtual void UpdateFilename(CVyDocument* document, const QString& name);
  virtual void UpdateFilenames();
  // The document's drawing window rebuilds its layout tabs; false when it has no such window.
  virtual bool UpdateLayoutTabs(CVyDocument* document);
  virtual void UpdateStatusBarButtons(CVyDocument* document);

  // The UI manager; false when there is none.
  virtual bool HasUIManager();
  virtual void RestoreCurrentWorkspace();
  virtual void SaveState();
  virtual void CreateToolBars();
  virtual void SetMenuItemEnable(CVyUIMenuItem* item, bool enable);

  virtual CVyPropertiesWindow* GetPropertiesWindow();
  // The in-place note editor of the context's document (its input engine); -5001 without a
  // document, a drawing or an input engine.
  virtual int GetNoteEditor(CVyCommandContext* context, OdSmartPtr<OdDbEntity>& entity, int mode, int option,
                            const CVyString& prompt, std::vector<CVyTracker*>* trackers, OdGePlane* plane,
                            bool flag);
  virtual QNetworkAccessManager* GetQtNetworkAccessManager(CVyNetworkAccessManager* manager);
};

// Installs a host for its lifetime and puts the former one back.
class CVyIMBRAQTGateHostScope
{
public:
  explicit CVyIMBRAQTGateHostScope(CVyIMBRAQTGateHost* host);
  ~CVyIMBRAQTGateHostScope();
  CVyIMBRAQTGateHostScope(const CVyIMBRAQTGateHostScope&) = delete;
  CVyIMBRAQTGateHostScope& operator=(const CVyIMBRAQTGateHostScope&) = delete;

private:
  CVyIMBRAQTGateHost* m_previous;
};
