/*
 * A main window that serves as a panel: it reports its own visibility and moves, and offers a
 * checkable action that shows or closes it. Showing, hiding and restoring all go through
 * setVisible, which refuses to show before the main window is initialised. Events reach the Qt
 * base first and a hook second, except in event(), where the hook comes first and can swallow the
 * event.
 */
#include "docking/cvydockwidgetmac.h"

#include <QAction>
#include <QCloseEvent>
#include <QMoveEvent>

CVyDockWidgetMac::CVyDockWidgetMac(QWidget* parent, Qt::WindowFlags flags)
  : QMainWindow(parent, flags), m_toggleViewAction(new QAction(this))
{
  m_toggleViewAction->setCheckable(true);
  connect(m_toggleViewAction, &QAction::triggered, this, &CVyDockWidgetMac::OnToggleViewAction);
  connect(this, &CVyDockWidgetMac::visibilityChanged, this, &CVyDockWidgetMac::OnVisibilityChanged);
  // Closing a panel window must never end the application.
  setAttribute(Qt::WA_QuitOnClose, false);
}

DockWidgetData CVyDockWidgetMac::SaveState()
{
  DockWidgetData data;
  data.visible = isVisible();
  data.left = x();
  data.top = y();
  data.width = width();
  data.height = height();
  return data;
}

void CVyDockWidgetMac::RestoreState(const DockWidgetData& data)
{
  move(data.left, data.top);
  resize(data.width, data.height);
  // Position and size are set before this, so the panel appears in place.
  setVisible(data.visible || GetForceVisibleRestart());
}

QAction* CVyDockWidgetMac::GetToggleViewAction() const
{
  m_toggleViewAction->setText(windowTitle());
  m_toggleViewAction->setChecked(isVisible());
  return m_toggleViewAction;
}

void CVyDockWidgetMac::setVisible(bool visible)
{
  if (visible && !VyDocking::IsMainWindowInitialized(VyDocking::MainWindowWidget(parentWidget())))
    return;
  // Comparing before and after keeps a repeated show or hide from emitting the signal.
  const bool before = isVisible();
  QMainWindow::setVisible(visible);
  if (isVisible() != before)
    emit visibilityChanged(isVisible());
}

void CVyDockWidgetMac::OnToggleViewAction()
{
  auto* action = qobject_cast<QAction*>(sender());
  if (!action)
    return;
  // The click has already flipped the check mark, so isChecked() is the wanted state, not the old
  // one.
  if (action->isChecked()) {
    show();
    raise();
  } else {
    close();
  }
}

void CVyDockWidgetMac::moveEvent(QMoveEvent* event)
{
  QMainWindow::moveEvent(event);
  emit positionChanged(event->oldPos(), event->pos());
}

void CVyDockWidgetMac::closeEvent(QCloseEvent* event)
{
  QMainWindow::closeEvent(event);
  onCloseEvent(event);
}

void CVyDockWidgetMac::keyPressEvent(QKeyEvent* event)
{
  QMainWindow::keyPressEvent(event);
  onKeyPressEvent(event);
}

bool CVyDockWidgetMac::event(QEvent* event)
{
  if (onEvent(event))
    return true;
  return QMainWindow::event(event);
}
