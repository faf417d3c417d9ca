#pragma once

#include <QIcon>
#include <QSize>
#include <QString>
#include <Qt>

#include "cvydockframe.h"
#include "cvystring.h"

class QAction;
class QCloseEvent;
class QDockWidget;
class QFrame;
class QEvent;
class QKeyEvent;
class QPushButton;
class QWidget;

// The saved state of one dock frame; the main window's layout store keeps each field under the
// panel's group, with the key that ForEachField names it by.
struct DockWidgetData
{
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int contentWidth = 0; // a docked auto-hide palette's content panel
  int contentHeight = 0;
  bool visible = false;
  bool onTop = false;
  int tabIndex = -1; // -1 when not tabbed
  bool floating = false;
  int dockArea = 0; // Qt::DockWidgetArea value, 0 for none
  bool autoHide = false;

  // Calls visit(key, field) for every field in the stored order: the one list of the record's
  // keys, walked alike by the read and the write of a layout and by the comparison.
  template <class Record, class Visit>
  static void ForEachField(Record& data, Visit&& visit)
  {
    visit("x", data.left);
    visit("y", data.top);
    visit("w", data.width);
    visit("h", data.height);
    visit("widW", data.contentWidth);
    visit("widH", data.contentHeight);
    visit("visible", data.visible);
    visit("ontop", data.onTop);
    visit("docktabindex", data.tabIndex);
    visit("floating", data.floating);
    visit("dockpos", data.dockArea);
    visit("isautohideenabled", data.autoHide);
  }

  bool operator==(const DockWidgetData& other) const;
  bool operator!=(const DockWidgetData& other) const { return !(*this == other); }
};

// What the frames ask of the main window beyond the kernel's main-frame interface. The program's
// main window implements it; a plain QMainWindow answers initialised and no separator moving.
class CVyDockingMainWindow
{
public:
  virtual ~CVyDockingMainWindow() = default;
  virtual bool GetInitialized() const = 0;
  virtual bool IsSeparatorMoving() const = 0;
};

// The behaviour all dock frame variants share. Each variant derives first from a Qt window class
// and second from this; the two are one object, owned by its Qt parent.
class CVyDockWidgetImpl : public CVyDockFrame
{
public:
  ~CVyDockWidgetImpl() override;

  virtual DockWidgetData SaveState() = 0;
  virtual void RestoreState(const DockWidgetData& data) = 0;
  virtual QWidget* GetVyWidget() = 0;
  virtual void SetInternalWidget(QWidget* widget) = 0;
  virtual QWidget* GetInternalWidget() const = 0;
  virtual QAction* GetToggleViewAction() const = 0;
  virtual void SetDockIcon(const QIcon& icon) = 0;
  virtual QIcon GetDockIcon() const = 0;
  virtual void SetDockIconPath(const QString& path) = 0;
  virtual QString GetDockIconPath() const = 0;
  virtual bool IsOnTop() const = 0;
  virtual void setMinimumSize(const QSize& size) = 0;
  virtual void setMinimumSize(int width, int height) = 0;
  virtual void setMaximumSize(const QSize& size) = 0;
  virtual void setMaximumSize(int width, int height) = 0;

  // Asks before the command window closes; writes the closing line.
  virtual void onCloseEvent(QCloseEvent* event);
  // Keys typed into a floating frame go on to the main window.
  virtual void onKeyPressEvent(QKeyEvent* event);
  virtual bool onEvent(QEvent* event);
  virtual void OnVisibilityChanged(bool visible);
  virtual void UpdateDynamicInputFocus();

  // Stores the name in lower case; the Qt object name keeps its case.
  void SetObjectName(const CVyString& name);
  const CVyString& GetObjectName() const { return m_objectName; }
  void SetForceVisibleRestart(bool force) override { m_forceVisibleRestart = force; }
  bool GetForceVisibleRestart() const override { return m_forceVisibleRestart; }
  void SetVisibleOnNoDocument(bool visible) { m_visibleOnNoDocument = visible; }
  bool GetVisibleOnNoDocument() const { return m_visibleOnNoDocument; }

  // The frame that a widget is, or null.
  static CVyDockWidgetImpl* FromWidget(QWidget* widget);

protected:
  CVyDockWidgetImpl() = default;
  bool IsNamed(const wchar_t* name) const;
  bool IsFloatingWindow();

private:
  CVyString m_objectName;
  bool m_forceVisibleRestart = false;
  bool m_visibleOnNoDocument = false;
};

namespace VyDocking
{
// The main window the frames belong to: the hub's main frame when there is one, else the given
// fallback (the frame's parent).
QWidget* MainWindowWidget(QWidget* fallback);
// The main window's answers; a window that is not the program's says initialised, not moving.
bool IsMainWindowInitialized(QWidget* mainWindow);
bool IsSeparatorMoving(QWidget* mainWindow);
// Hides the command line's completion list, when one exists.
void HideAutocompletePopup();
// The hub's theme number: 0 without a hub.
int Theme();
// A floating palette with its own title bar: a dialog that stays over the main window (the window,
// dialog and popup bits and the stays-on-top hint replaced, the other hints kept).
Qt::WindowFlags FloatingPaletteFlags(Qt::WindowFlags flags);
// Makes the palettes' own images (the auto-hide pin, the panels' icons) known; once is enough.
void LoadImages();
} // namespace VyDocking

namespace VyDocking
{
// Shows the frame once its main window shows: a frame asked to show while the main window is
// still hidden stays hidden until then.
void ShowWithMainWindow(QWidget* frame, QWidget* mainWindow);
// A frame torn off by dragging its title floats for good once the mouse button is released:
// after a release with the drag pending, the frame floats, comes to the front and the pending
// mark is cleared.
// A palette title bar's look for the current theme: a boxed frame, and the pin button's checked,
// pressed and hover borders (filled in the dark themes).
void ApplyTitleBarStyle(QFrame* bar, QWidget* pin);
// The horizontal title bar of a palette docked at the top or bottom: its title in
// bold, a float button (handed back for the palette's own slot) and a close button. On a dark
// theme it takes the theme's colours; on a light one the silver frame only where asked.
QFrame* MakeHorizontalTitleBar(QDockWidget* palette, bool silverOnLight, QPushButton** floatButton);
void FloatOnRelease(QDockWidget* frame, const QEvent* event, bool& pending);
// The start both palettes' edge resize filters share: only mouse presses, releases, moves and
// shortcut overrides count; an open popup ends a press; a pressed edge eats shortcut overrides;
// a maximized window is not resized. True when that settles the event (answer holds the
// filter's result); false when the filter goes on with the mouse event.
bool PreFilterResize(const QWidget* resized, QEvent* event, bool& pressed, bool& answer);
// Keeps a dragged edge's left and right on the primary screen's free area under X11 (in the
// parent's coordinates when there is a parent).
void KeepEdgesOnScreen(const QWidget* parent, int& left, int& right);
} // namespace VyDocking
