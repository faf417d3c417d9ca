#pragma once

#include <QDockWidget>
#include <QIcon>
#include <QMap>
#include <QPointer>
#include <QTimer>

#include "docking/cvydockwidgetimpl.h"

class QFrame;
class QLayout;
class QMainWindow;
class QMouseEvent;
class OldCVyDockWidgetResizeHandler;
class OldCVyPaletteWidget;
class OldCVyPaletteTitleBarWidget;
class OldCVyQtWidgetGeometrySaveState;
class OldCVyWrapperWidget;

// The flyout of an old palette with auto-hide: a plain child of the main window beside the
// palette's title bar strip, over the drawing area.
class OldCVyWrapperWidget : public QWidget
{
  Q_OBJECT

public:
  OldCVyWrapperWidget(OldCVyPaletteWidget* palette, QWidget* parent);
  OldCVyPaletteWidget* ownerPalette() const { return m_palette; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  OldCVyPaletteWidget* m_palette;
};

// Lets the user widen or narrow the flyout by dragging its outer edge.
class OldCVyDockWidgetResizeHandler : public QObject
{
  Q_OBJECT

public:
  enum MousePosition
  {
    Nowhere = 0,
    LeftEdge = 1,
    RightEdge = 2,
    Centre = 3
  };
  static constexpr int kRange = 4;

  OldCVyDockWidgetResizeHandler(OldCVyPaletteWidget* palette, QWidget* resized, QObject* parent);

  void setEnabled(bool on);
  bool isEnabled() const { return m_enabled; }
  void setIsDockedRight(bool right) { m_dockedRight = right; }
  bool isDockedRight() const { return m_dockedRight; }
  MousePosition mode() const { return m_mode; }
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event);
  void setMouseCursor(MousePosition mode);

private:
  QWidget* m_resized;
  OldCVyPaletteWidget* m_palette;
  bool m_enabled = false;
  bool m_dockedRight = false;
  bool m_buttonDown = false;
  MousePosition m_mode = Nowhere;
  QPoint m_moveOffset;
  QPoint m_invertedMoveOffset;
};

// The old palette frame: a dock widget that carries one panel's content with a vertical title
// bar when docked left or right (a horizontal one at the top and bottom), collapses to that bar
// with auto-hide, keeps the palettes of one side together as tabs with one width, and saves its
// state as a DockWidgetData record.
class OldCVyPaletteWidget : public QDockWidget
{
  Q_OBJECT

public:
  // Beyond the toolkit's four dock widget features.
  enum ExtraFeatures
  {
    RightTitleBarFeature = 0x10,
    SeparatedFeatures = 0x20 | 0x40
  };

  explicit OldCVyPaletteWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~OldCVyPaletteWidget() override;

  void SetInternalWidget(QWidget* widget);
  QWidget* GetInternalWidget() const { return m_content; }
  void SetDockIcon(const QIcon& icon);
  QIcon GetDockIcon() const;
  void SetDockIconPath(const QString& path);
  QString GetDockIconPath() const;
  bool IsOnTop() const;
  void setNoDocMode(bool noDoc);
  bool noDocMode() const { return m_noDocMode; }

  // The feature word: the toolkit's bits and the palette's own, which the toolkit does not keep.
  int featureWord() const { return static_cast<int>(features()) | m_extraFeatures; }
  bool hasVerticalTitleBar() const { return m_verticalTitleBar != nullptr; }
  bool hasRightVerticalTitleBar() const
  {
    return m_verticalTitleBar && (m_extraFeatures & RightTitleBarFeature) != 0;
  }
  int getTitleBarWidth() const;
  int getTitleBarHeight() const;
  OldCVyPaletteTitleBarWidget* verticalTitleBar() const { return m_verticalTitleBar; }
  QFrame* horizontalTitleBar() const { return m_horizontalTitleBar; }
  void createVerticalTitlebar();
  void createHorizontalTitlebar();
  void tabify(Qt::DockWidgetArea area);

  bool isSeparated() const { return m_separated; }
  bool isAutohidden() const { return m_autohidden; }
  bool getAutohideEnabled() const { return m_autohideEnabled; }
  bool isAutohidingBlocked() const { return m_blockAutohiding; }
  void setBlockAutohiding(bool block) { m_blockAutohiding = block; }
  bool isMouseInside() const { return m_mouseInside; }
  bool isLeaveTimerActive() const { return m_leaveTimer.isActive(); }
  bool isEnterTimerActive() const { return m_enterTimer.isActive(); }
  int savedContentWidth() const { return m_savedContentWidth; }
  int lastDockArea() const { return m_lastDockArea; }

  void setAutohideEnabled(bool on);
  // The pin's steps: the state shown, announced, and the content separated or joined.
  void applyAutohideState(bool on);
  void setAutohideButtonEnabled(bool on);
  void showNowAutohiddenContent();
  void hideNowAutohiddenContent();
  void showOnTimerAutohiddenContent();
  void hideOnTimerAutohiddenContent();
  void separateOrJoinWidgets(bool separate);
  void adjustInternalWidgetGeometry();
  void adjustNewSize(QObject* obj, QSize& size, bool fromHandler);
  void saveAndResetLayoutInfo();
  void restoreLayoutInfo();
  const QMap<QLayout*, int>& layoutConstraints() const { return m_layoutConstraints; }

  void saveState(DockWidgetData& data);
  void restoreState(const DockWidgetData& data, bool visible);
  void reset();

  OldCVyWrapperWidget* wrapperWidget() const { return m_wrapper; }
  QWidget* spacerWidget() const { return m_spacer; }
  OldCVyDockWidgetResizeHandler* resizeHandler() const { return m_resizeHandler; }
  OldCVyQtWidgetGeometrySaveState* outerStore() const { return m_outerStore; }
  OldCVyQtWidgetGeometrySaveState* innerStore() const { return m_innerStore; }
  QMainWindow* mainWindow() const;
  Qt::DockWidgetArea currentArea() const;
  // The other visible, docked old palettes stacked with this one as tabs.
  QList<OldCVyPaletteWidget*> tabNeighbours() const;
  // The visible old palettes docked in the area, in the main window's order of children.
  QList<OldCVyPaletteWidget*> visibleDockedIn(Qt::DockWidgetArea area) const;

  void setVisible(bool visible) override;

  static int sm_iWidthOnLeft;
  static int sm_iWidthOnRight;
  static bool sm_bPaintedAfterRestore;
  static bool sm_bInsideRestoreState;

signals:
  void tabified(bool bTabified);
  void autohideStateChanged(bool bIsAutohideEnabled);

public slots:
  void onWindowTitleChanged(const QString& text);
  void onDockLocationChanged(Qt::DockWidgetArea area);
  void onTopLevelChanged(bool topLevel);
  void onCheckIfReallyInvisible();
  void onUndockWidgetFromAboveBelow();
  void onToggleViewAction();
  void onEnterTimeout();
  void onLeaveTimeout();
  void toggleFloating();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void setExtraFeature(int bits, bool on);
  void setRightTitleBar(bool right);
  void removeTitleBars();
  void pushBackIntoMainWindow();
  void leaveGroup(Qt::DockWidgetArea area);
  void fixWidthThroughOuterStore(int width, bool forced);
  void shareWidthWithGroup(QResizeEvent* event, bool fromWrapper);
  bool autohideTracking(QObject* watched, QEvent* event);
  int separatorExtent() const;

  OldCVyPaletteTitleBarWidget* m_verticalTitleBar = nullptr;
  QFrame* m_horizontalTitleBar = nullptr;
  QPointer<OldCVyDockWidgetResizeHandler> m_resizeHandler;
  bool m_autohideEnabled = false;
  bool m_blockAutohiding = false;
  bool m_autohidden = false;
  bool m_mouseInside = false;
  bool m_enteredThroughPopup = false;
  bool m_inTransition = false;
  bool m_reallyHidden = false;
  bool m_noDocMode = false;
  bool m_titlePressed = false;
  bool m_undockCheckPending = false;
  bool m_separated = false;
  bool m_insideDockLocationChange = false;
  bool m_insideSeparateOrJoin = false;
  bool m_pinReenablePending = false;
  bool m_movedWhileAutohide = false;
  bool m_closeEnabled = true;
  int m_lastDockArea = 0;
  int m_extraFeatures = 0;
  QTimer m_enterTimer;
  QTimer m_leaveTimer;
  DockWidgetData m_lastRestored;
  int m_savedContentWidth = 0;
  OldCVyQtWidgetGeometrySaveState* m_outerStore = nullptr;
  OldCVyQtWidgetGeometrySaveState* m_innerStore = nullptr;
  bool m_customIcon = false;
  QIcon m_dockIcon;
  QMap<QLayout*, int> m_layoutConstraints;
  QPointer<QWidget> m_content;
  QWidget* m_spacer = nullptr;
  QPointer<OldCVyWrapperWidget> m_wrapper;
  OldCVyPaletteWidget* m_resizeOwner = nullptr;
};
