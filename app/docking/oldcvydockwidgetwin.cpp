#include "docking/oldcvydockwidgetwin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMoveEvent>

#include "cvyutilsmacnative.h"

OldCVyDockWidgetWin::OldCVyDockWidgetWin(QWidget* parent, Qt::WindowFlags flags)
  : OldCVyPaletteWidget(parent, flags)
{
  connect(this, &QDockWidget::topLevelChanged, this, &OldCVyDockWidgetWin::OnTopLevelChanged);
  connect(this, &QDockWidget::visibilityChanged, this, &OldCVyDockWidgetWin::OnVisibilityChanged);
}

OldCVyDockWidgetWin::~OldCVyDockWidgetWin()
{
  disconnect(this, &QDockWidget::topLevelChanged, this, &OldCVyDockWidgetWin::OnTopLevelChanged);
  disconnect(this, &QDockWidget::visibilityChanged, this, &OldCVyDockWidgetWin::OnVisibilityChanged);
}

DockWidgetData OldCVyDockWidgetWin::SaveState()
{
  DockWidgetData data;
  saveState(data);
  return data;
}

void OldCVyDockWidgetWin::RestoreState(const DockWidgetData& data)
{
  setVisible(false);
  restoreState(data, data.visible || GetForceVisibleRestart());
}

void OldCVyDockWidgetWin::setVisible(bool visible)
{
  QWidget* mainWindow = VyDocking::MainWindowWidget(parentWidget());
  if (VyDocking::IsSeparatorMoving(mainWindow))
    return;
  if (visible && mainWindow && mainWindow != this && !mainWindow->isVisible())
    return;
  if (visible && isFloating() && titleBarWidget() &&
      windowFlags() != VyDocking::FloatingPaletteFlags(windowFlags()))
    setWindowFlags(VyDocking::FloatingPaletteFlags(windowFlags()));
  OldCVyPaletteWidget::setVisible(visible);
}

void OldCVyDockWidgetWin::OnTopLevelChanged(bool floating)
{
  if (!floating)
    return;
  if (QApplication::mouseButtons() & Qt::LeftButton)
    m_floatOnRelease = true;
  if (titleBarWidget()) {
    // Changing the flags hides the window; it is shown again as it was.
    const bool shown = isVisible();
    setWindowFlags(VyDocking::FloatingPaletteFlags(windowFlags()));
    if (shown)
      OldCVyPaletteWidget::setVisible(true);
  }
}

void OldCVyDockWidgetWin::showEvent(QShowEvent* event)
{
  OldCVyPaletteWidget::showEvent(event);
  if (isFloating())
    CVyUtilsMacNative::SetWindowLevel(this, 5);
}

void OldCVyDockWidgetWin::moveEvent(QMoveEvent* event)
{
  OldCVyPaletteWidget::moveEvent(event);
  emit positionChanged(event->oldPos(), event->pos());
  VyDocking::HideAutocompletePopup();
}

void OldCVyDockWidgetWin::closeEvent(QCloseEvent* event)
{
  OldCVyPaletteWidget::closeEvent(event);
  onCloseEvent(event);
}

void OldCVyDockWidgetWin::keyPressEvent(QKeyEvent* event)
{
  OldCVyPaletteWidget::keyPressEvent(event);
  onKeyPressEvent(event);
}

bool OldCVyDockWidgetWin::event(QEvent* event)
{
  onEvent(event);
  const bool result = OldCVyPaletteWidget::event(event);
  VyDocking::FloatOnRelease(this, event, m_floatOnRelease);
  return result;
}
