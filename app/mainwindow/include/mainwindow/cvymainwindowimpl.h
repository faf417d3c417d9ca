#pragma once

#include <memory>
#include <vector>

#include <QMainWindow>
#include <QTimer>
#include <QStringList>

#include "cvymainframe.h"
#include "docking/cvydockwidgetimpl.h"
#include "cvystring.h"

class CVyCommandLine;
class CVyCommandWindow;
class CVyCommandWindowOutput;
class CVyOptionToolBar;
class CVyDocument;
class CVyDocumentWindowManager;
class CVyPropertiesWindow;
class CVyWorkspaceImpl;
class CVyMenuBarImpl;
class CVyToolBarsImpl;
class CVyStatusBarImpl;

// The program's one main window: the MDI workspace in the middle, the docked palettes around it,
// and the receiver of the program's own events, of second-start messages and of file drops. The
// kernel, the command modules and the plug-ins reach it as CVyMainFrame.
class CVyMainWindowImpl : public QMainWindow, public CVyMainFrame, public CVyDockingMainWindow
{
  Q_OBJECT

public:
  // Registers itself with the application object and the kernel's palette-widget registry.
  explicit CVyMainWindowImpl(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  // Takes both registrations back.
  ~CVyMainWindowImpl() override;

  // CVyMainFrame
  CVyStatusBar* GetStatusBar() override;
  QMenuBar* GetMenuBar() override;
  WId GetWindowHandle() const override;
  QWidget* GetVyWidget() override { return this; }
  QWidget* GetWorkspace() override;
  // The docked command window's command line.
  QWidget* GetCommandLine() override;
  WId GetCommandLineWindowHandle() override;
  WId GetCommandHistoryWindowHandle() override;
  QScrollBar* GetHorizontalScroller() override { return nullptr; }
  QScrollBar* GetVerticalScroller() override { return nullptr; }
  CVyString GetInput() const override;
  void SetInput(const CVyString& text) override;
  void ShowPropertiesWindow(bool show) override;
  void ShowCommandWindow(bool show) override;
  void ShowMatrixToolbarWindow(bool show) override;
  bool IsTextWindowVisible() const override;
  void ClearCommandWindow() override;
  void ShowTextWindow(bool show) override;
  // Docks a kit view's widget through the widget overload and wraps the frame in a kit dock view,
  // which the caller owns; null for a null view.
  CVyUIDockWidget* AddDockableWidget(CVyUIBaseView* view, int area, int allowedAreas, const CVyString& title,
                                     const CVyString& name, int minWidth, int minHeight, int maxWidth,
                                     int maxHeight, int width, int height, bool visible,
                                     bool forceVisibleRestart, bool visibleOnNoDocument,
                                     const CVyString& iconPath) override;
  // Reuses the frame of the name, else makes one with a menu index that stays with the name for
  // the process; null for a null widget and an unknown name.
  QWidget* AddDockableWidget(QWidget* widget, int area, int allowedAreas, const CVyString& title,
                             const CVyString& name, int minWidth, int minHeight, int maxWidth, int maxHeight,
                             int width, int height, bool visible, bool forceVisibleRestart,
                             bool visibleOnNoDocument, const CVyString& iconPath) override;
  // What the widget overload does with the kit dock view's frame; the kit view stays as it is.
  bool RemoveDockableWidget(CVyUIDockWidget* frame) override;
  // Detaches a dock frame (not deleted); false for anything that is not one.
  bool RemoveDockableWidget(QWidget* frame) override;
  int GetCommandWindowInfo(CVyCommandWindowInfo& info) const override;
  void hideApplicationWindows(bool hide) override;
  void SetTitleSuffix(const CVyString& suffix) override;
  CVyToolBars* GetToolBars() override;
  CVyToolBarsImpl* GetToolBarsImpl() const { return m_toolBars.get(); }
  // The toolbars re-apply LOCKUI through the UI manager; the window itself has nothing to change.
  void OnLOCKUIChanged() override {}
  CVyPropertiesWindow* GetPropertiesWindow() const override { return m_propertiesWindow; }

  // Every dock frame below the main window, in the order of Qt's child search.
  std::vector<CVyDockWidgetImpl*> GetDockWidgetList() const;
  // The dock frame that the widget is, or null.
  CVyDockWidgetImpl* GetDockWidget(QWidget* widget) const;
  CVyDockWidgetImpl* GetDockWidgetByInternalWidget(const QWidget* content) const;
  // The area the window docks the frame in; 0 when it is not docked.
  int DockWidgetArea(CVyDockWidgetImpl* frame) const;

  CVyCommandWindow* GetCommandWindow() const { return m_commandWindow; }
  QWidget* GetMatrixToolbar() const { return m_matrixToolbar; }
  CVyOptionToolBar* GetOptionToolBar() const { return m_optionToolBar; }
  CVyDocumentWindowManager* GetDocumentWindowManager() const { return m_documentWindowManager; }
  CVyWorkspaceImpl* GetWorkspaceImpl() const;
  void ShowOptionToolbar(bool show);
  bool IsSeparatorMoving() const override { return m_separatorMoving; }
  bool IsWindowBlocked() const { return m_windowBlocked; }
  const QStringList& GetQueuedFiles() const { return m_queuedFiles; }

  void SetInitialized(bool initialized) { m_initialized = initialized; }
  bool GetInitialized() const override { return m_initialized; }
  // The panels live in the old palette frames: DEBUGMODE2 bit 67108864 as the window was made.
  bool UsesOldPalettes() const { return m_useOldPalettes; }

  // The window state from before clean screen, given back when it ends.
  void SetPreviousFullScreenWindowState(Qt::WindowStates state) { m_previousFullScreenState = state; }
  Qt::WindowStates GetPreviousFullScreenWindowState() const { return m_previousFullScreenState; }

  // The panels' menu over docks and toolbars; none while no drawing is open.
  QMenu* createPopupMenu() override;

  // Opens the queued files that are not open yet; the queue is empty afterwards.
  void OpenQueuedDocuments();

  // Takes the frames and the geometry of this window into the drawing layout and writes them to
  // the current profile's store; with toFile the profile's file is written too. False when
  // there is no layout or store, or the file could not be written.
  bool SaveLayout(bool toFile);

signals:
  void needToShow();
  void resumeOS();
  void suspendOS();
  // The UI manager's deferred rebuild is due (the program connects the UI manager).
  void deferredUpdateRequested();
  // The window or one of its frames moved, resized, docked, floated, showed or hid a moment ago.
  void layoutChanged();

public slots:
  // A second start's arguments, already decoded by the application's checked single-instance
  // channel, the program first: its drawings are opened, or else its cloud-storage address
  // (http or https only) is handed to the cloud handler; result tells whether anything was taken.
  void handleMessage(const QStringList& arguments, bool& result);
  void OnFocusChanged(QWidget*, QWidget*) {}
  void OnActiveDocumentChanged(QWidget* activated);
  void onApplicationStateChanged(Qt::ApplicationState state);
  void OnSwitchUserInterfaceStyle();
  // Act only when triggered by a menu action.
  void OnLockFloatingToolbar();
  void OnLockDockingToolbar();

protected:
  bool event(QEvent* event) override;
  // A frame that moves, resizes, shows or hides changes the layout.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Typed text and arrows nobody took go to the command line.
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  // Puts the stored record of the drawing layout on a frame just added; false without one.
  bool ApplyStoredRecord(CVyDockWidgetImpl* frame);
  // The frame of a panel in the old palette variant.
  QWidget* AddOldPalette(QWidget* widget, int area, int allowedAreas, const CVyString& title, const CVyString& name,
                         int index, const QSize& minimum, const QSize& maximum, const QSize& size, bool visible,
                         bool forceVisibleRestart, bool visibleOnNoDocument, const CVyString& iconPath);

  bool DefaultProcessing(QEvent* event);
  bool HandleCustomEvent(QEvent* event);
  void ReportFailedStartupLoad(const QString& name, bool batch);
  void OpenFiles(QStringList files);
  void CloseOrQuit(CVyDocument* subject);
  void ApplyMinimumSize(const QSize& size);
  // Drawing, script, LISP, macro and standards files qualify for a drop.
  static bool IsDroppableFile(const QString& path);
  bool CheckForValidDDEvent(const QDropEvent* event) const;
  QString ProgramName() const;
  void SendLockInterface(int bit);
  void CancelTableEdit();

  CVyDocumentWindowManager* m_documentWindowManager = nullptr;
  CVyPropertiesWindow* m_propertiesWindow = nullptr;
  QWidget* m_commandDock = nullptr;
  QWidget* m_propertiesDock = nullptr;
  QWidget* m_optionsDock = nullptr;
  QWidget* m_matrixToolbar = nullptr;
  QWidget* m_matrixDock = nullptr;
  CVyCommandWindow* m_commandWindow = nullptr;
  CVyOptionToolBar* m_optionToolBar = nullptr;
  // The hub's writes reach the command window through it while this window lives.
  std::unique_ptr<CVyCommandWindowOutput> m_commandWindowOutput;
  bool m_separatorMoving = false;
  bool m_initialized = false;
  bool m_useOldPalettes = false;
  bool m_windowBlocked = false;
  QStringList m_queuedFiles;
  Qt::WindowStates m_previousFullScreenState = Qt::WindowNoState;
  QSize m_rememberedMinimumSize{0, 0};
  CVyMenuBarImpl* m_menuBar = nullptr;
  CVyStatusBarImpl* m_statusBar = nullptr;
  std::unique_ptr<CVyToolBarsImpl> m_toolBars;
  bool m_settingMinimumSize = false;
  // Changes come in bursts (a drag moves a frame many times): the layout is told once they rest.
  QTimer* m_layoutChangeTimer = nullptr;
  void NoteLayoutChange();
};
