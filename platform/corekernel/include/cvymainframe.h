#pragma once

#include <QWidget>

#include "cvystring.h"
#include "corekernel_export.h"

class CVyPropertiesWindow;
class CVyStatusBar;
// Kit panels are the shared UI kit's views.
namespace VyUIKit
{
class CVyUIBaseView;
class CVyUIDockWidget;
} // namespace VyUIKit
using VyUIKit::CVyUIBaseView;
using VyUIKit::CVyUIDockWidget;
class CVyUIToolbarItem;
class CVyUIToolbarItemCollection;
class QMenuBar;
class QScrollBar;

// The main window as the kernel, the services hub and outside modules see it. Implemented by
// the program's main window, in this slot order.
class COREKERNEL_EXPORT CVyMainFrame
{
public:
  // What the command window shows; filled by GetCommandWindowInfo.
  struct COREKERNEL_EXPORT CVyCommandWindowInfo
  {
    bool visible = false;
    bool secondWindowVisible = false;
    int lineCount = 0;
    int secondWindowLineCount = -1; // -1 without a second window
  };

  // The main window's toolbar registry.
  class COREKERNEL_EXPORT CVyToolBars
  {
  public:
    virtual bool IsVisible(CVyUIToolbarItem* item) = 0;
    virtual void SetVisible(CVyUIToolbarItem* item, bool visible) = 0;
    virtual void SetVisible(CVyUIToolbarItemCollection* items, bool visible) = 0;
    virtual void SaveState(CVyUIToolbarItem* item) = 0;
    virtual ~CVyToolBars();
  };

  virtual ~CVyMainFrame();

  virtual CVyStatusBar* GetStatusBar() = 0;
  virtual QMenuBar* GetMenuBar() = 0;
  virtual WId GetWindowHandle() const = 0;
  // The main window itself: parent of dialogs, menus and message boxes.
  virtual QWidget* GetVyWidget() = 0;
  // The MDI workspace; null in top-level mode.
  virtual QWidget* GetWorkspace() = 0;
  virtual QWidget* GetCommandLine() = 0;
  virtual WId GetCommandLineWindowHandle() = 0;
  virtual WId GetCommandHistoryWindowHandle() = 0;
  // The scroll bars of the active document's window; null without an active document.
  virtual QScrollBar* GetHorizontalScroller() = 0;
  virtual QScrollBar* GetVerticalScroller() = 0;
  virtual CVyString GetInput() const = 0;
  // Hands text to the command line as typed input.
  virtual void SetInput(const CVyString& text) = 0;
  virtual void ShowPropertiesWindow(bool show) = 0;
  virtual void ShowCommandWindow(bool show) = 0;
  virtual void ShowMatrixToolbarWindow(bool show) = 0;
  virtual bool IsTextWindowVisible() const = 0;
  virtual void ClearCommandWindow() = 0;
  virtual void ShowTextWindow(bool show) = 0;
  // Adds a panel in a dock frame; returns the frame (the kit's dock view for a kit view).
  // Negative sizes: no minimum / no maximum / the minimum; the visibility applies when the saved
  // layout has no record of the panel.
  virtual CVyUIDockWidget* AddDockableWidget(CVyUIBaseView* view, int area, int allowedAreas,
                                             const CVyString& title, const CVyString& name, int minWidth,
                                             int minHeight, int maxWidth, int maxHeight, int width,
                                             int height, bool visible, bool forceVisibleRestart,
                                             bool visibleOnNoDocument, const CVyString& iconPath) = 0;
  virtual QWidget* AddDockableWidget(QWidget* widget, int area, int allowedAreas, const CVyString& title,
                                     const CVyString& name, int minWidth, int minHeight, int maxWidth,
                                     int maxHeight, int width, int height, bool visible,
                                     bool forceVisibleRestart, bool visibleOnNoDocument,
                                     const CVyString& iconPath) = 0;
  // Takes a panel out of the window without deleting its frame; false for anything else.
  virtual bool RemoveDockableWidget(CVyUIDockWidget* frame) = 0;
  virtual bool RemoveDockableWidget(QWidget* frame) = 0;
  // Fills info; 5100.
  virtual int GetCommandWindowInfo(CVyCommandWindowInfo& info) const = 0;
  // Hides the floating panels that are on top, or shows again those the last call hid.
  virtual void hideApplicationWindows(bool hide) = 0;
  virtual void SetTitleSuffix(const CVyString& suffix) = 0;
  virtual CVyToolBars* GetToolBars() = 0;
  // LOCKUI changed: the main window's own reaction, before the UI manager's.
  virtual void OnLOCKUIChanged() {}
  // The properties palette; null while there is none.
  virtual CVyPropertiesWindow* GetPropertiesWindow() const { return nullptr; }
};
