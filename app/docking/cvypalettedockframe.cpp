/*
 * Adds shared docking behaviour to a palette class given as the template argument. Signals from
 * the dock widget and overridden events are passed to handlers and hooks, mostly after the palette
 * has dealt with them. Floating with a custom title bar switches the window to dialog flags,
 * either when the palette is torn off or just before it is shown.
 */
#include "docking/cvypalettedockframe.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMoveEvent>

#include "cvyutilsmacnative.h"
#include "docking/newcvypalettewidget.h"
#include "docking/oldcvypalettewidget.h"

template <class Palette>
CVyPaletteDockFrame<Palette>::CVyPaletteDockFrame(QWidget* parent, Qt::WindowFlags flags)
  : Palette(parent, flags)
{
  // The handles are kept so that the destructor can cut both connections first; a signal raised
  // while the base is being destroyed then can't call into a part that is already gone.
  m_topLevel = QObject::connect(this, &QDockWidget::topLevelChanged, this,
                                [this](bool floating) { OnTopLevelChanged(floating); });
  m_visibility = QObject::connect(this, &QDockWidget::visibilityChanged, this,
                                  [this](bool visible) { OnVisibilityChanged(visible); });
}

template <class Palette>
CVyPaletteDockFrame<Palette>::~CVyPaletteDockFrame()
{
  QObject::disconnect(m_topLevel);
  QObject::disconnect(m_visibility);
}

template <class Palette>
DockWidgetData CVyPaletteDockFrame<Palette>::SaveState()
{
  DockWidgetData data;
  this->saveState(data);
  return data;
}

template <class Palette>
void CVyPaletteDockFrame<Palette>::setVisible(bool visible)
{
  QWidget* mainWindow = VyDocking::MainWindowWidget(this->parentWidget());
  if (VyDocking::IsSeparatorMoving(mainWindow))
    return;
  // A palette isn't shown ahead of its main window; hiding is not held back by this check.
  if (visible && mainWindow && mainWindow != this && !mainWindow->isVisible())
    return;
  // Flags must change before the base call, because changing them hides the window.
  if (visible && this->isFloating() && this->titleBarWidget() && !HasDialogFlags())
    UseDialogFlags();
  Palette::setVisible(visible);
}

template <class Palette>
void CVyPaletteDockFrame<Palette>::OnTopLevelChanged(bool floating)
{
  if (!floating)
    return;
  if (QApplication::mouseButtons() & Qt::LeftButton)
    m_floatOnRelease = true;
  if (this->titleBarWidget()) {
    // Changing the flags hides the window; it is shown again as it was.
    const bool shown = this->isVisible();
    UseDialogFlags();
    // Goes straight to the base, past the checks in setVisible, so none of them can leave the
    // palette hidden.
    if (shown)
      Palette::setVisible(true);
  }
}

template <class Palette>
void CVyPaletteDockFrame<Palette>::showEvent(QShowEvent* event)
{
  Palette::showEvent(event);
  if (this->isFloating())
    CVyUtilsMacNative::SetWindowLevel(this, 5);
}

template <class Palette>
void CVyPaletteDockFrame<Palette>::moveEvent(QMoveEvent* event)
{
  Palette::moveEvent(event);
  // The frame's own signal, found by its name.
  QMetaObject::invokeMethod(this, "positionChanged", Qt::DirectConnection, Q_ARG(QPoint, event->oldPos()),
                            Q_ARG(QPoint, event->pos()));
  VyDocking::HideAutocompletePopup();
}

template <class Palette>
void CVyPaletteDockFrame<Palette>::closeEvent(QCloseEvent* event)
{
  Palette::closeEvent(event);
  onCloseEvent(event);
}

template <class Palette>
void CVyPaletteDockFrame<Palette>::keyPressEvent(QKeyEvent* event)
{
  Palette::keyPressEvent(event);
  onKeyPressEvent(event);
}

template <class Palette>
bool CVyPaletteDockFrame<Palette>::event(QEvent* event)
{
  onEvent(event);
  const bool result = Palette::event(event);
  // Runs after the palette has handled the event, with the flag set when floating began under a
  // pressed left button.
  VyDocking::FloatOnRelease(this, event, m_floatOnRelease);
  return result;
}

template <class Palette>
void CVyPaletteDockFrame<Palette>::UseDialogFlags()
{
  this->setWindowFlags(VyDocking::FloatingPaletteFlags(this->windowFlags()));
}

// The template bodies live in this source file, so another palette class needs its own line here
// to link.
template class CVyPaletteDockFrame<NewCVyPaletteWidget>;
template class CVyPaletteDockFrame<OldCVyPaletteWidget>;
