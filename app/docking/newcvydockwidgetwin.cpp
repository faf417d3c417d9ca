#include "docking/newcvydockwidgetwin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMoveEvent>

#include "cvyutilsmacnative.h"

NewCVyDockWidgetWin::NewCVyDockWidgetWin(QWidget* parent, Qt::WindowFlags flags)
  : NewCVyPaletteWidget(parent, flags)
{
  connect(this, &QDockWidget::topLevelChanged, this, &NewCVyDockWidgetWin::OnTopLevelChanged);
  connect(this, &QDockWidget::visibilityChanged, this, &NewCVyDockWidgetWin::OnVisibilityChanged);
}

NewCVyDockWidgetWin::~NewCVyDockWidgetWin()
{
  disconnect(this, &QDockWidget::topLevelChanged, this, &NewCVyDockWidgetWin::OnTopLevelChanged);
  disconnect(this, &QDockWidget::visibilityChanged, this, &NewCVyDockWidgetWin::OnVisibilityChanged);
}

void NewCVyDockWidgetWin::SetInternalWidget(QWidget* widget)
{
  if (widget && GetContentWidget() && widget != GetContentWidget())
    SetContentWidget(nullptr);
  SetContentWidget(widget);
}

DockWidgetData NewCVyDockWidgetWin::SaveState()
{
  DockWidgetData data;
  saveState(data);
  return data;
}

void NewCVyDockWidgetWin::RestoreState(const DockWidgetData& data)
{
  DockWidgetData copy = data;
  copy.visible = data.visible || GetForceVisibleRestart();
  restoreState(copy);
}

void NewCVyDockWidgetWin::useDialogWindowFlags()
{
  // A floating palette with its own title bar is a dialog that stays over the main window.
  setWindowFlags(VyDocking::FloatingPaletteFlags(windowFlags()));
}

void NewCVyDockWidgetWin::setVisible(bool visible)
{
  QWidget* mainWindow = VyDocking::MainWindowWidget(parentWidget());
  if (VyDocking::IsSeparatorMoving(mainWindow))
    return;
  if (visible && mainWindow && mainWindow != this && !mainWindow->isVisible())
    return;
  if (visible && isFloating() && titleBarWidget() && !(windowFlags() & Qt::WindowStaysOnTopHint))
    useDialogWindowFlags();
  NewCVyPaletteWidget::setVisible(visible);
}

void NewCVyDockWidgetWin::OnTopLevelChanged(bool floating)
{
  if (!floating)
    return;
  if (QApplication::mouseButtons() & Qt::LeftButton)
    m_floatOnRelease = true;
  if (titleBarWidget()) {
    // Changing the flags hides the window; it is shown again as it was.
    const bool shown = isVisible();
    useDialogWindowFlags();
    if (shown)
      NewCVyPaletteWidget::setVisible(true);
  }
}

void NewCVyDockWidgetWin::showEvent(QShowEvent* event)
{
  NewCVyPaletteWidget::showEvent(event);
  if (isFloating())
    CVyUtilsMacNative::SetWindowLevel(this, 5);
}

void NewCVyDockWidgetWin::moveEvent(QMoveEvent* event)
{
  NewCVyPaletteWidget::moveEvent(event);
  emit positionChanged(event->oldPos(), event->pos());
  VyDocking::HideAutocompletePopup();
}

void NewCVyDockWidgetWin::closeEvent(QCloseEvent* event)
{
  NewCVyPaletteWidget::closeEvent(event);
  onCloseEvent(event);
}

void NewCVyDockWidgetWin::keyPressEvent(QKeyEvent* event)
{
  NewCVyPaletteWidget::keyPressEvent(event);
  onKeyPressEvent(event);
}

bool NewCVyDockWidgetWin::event(QEvent* event)
{
  onEvent(event);
  const bool result = NewCVyPaletteWidget::event(event);
  VyDocking::FloatOnRelease(this, event, m_floatOnRelease);
  return result;
}
