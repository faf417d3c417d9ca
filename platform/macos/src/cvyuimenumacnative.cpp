/*
 * Carries out the window and menu requests of the Mac menu with plain Qt calls. The shadow menu is
 * only borrowed here: it is set once built and hidden through its action.
 */
#include "cvyuimenumacnative.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "cvyutilsmacnative.h"

int CVyUIMenuMacNative::m_menuBarHeight = 0;

CVyUIMenuMacNative* CVyUIMenuMacNative::instance()
{
  static CVyUIMenuMacNative s_instance;
  return &s_instance;
}

void CVyUIMenuMacNative::setMenuShadow(QMenu* menu) { m_menuShadow = menu; }

void CVyUIMenuMacNative::hideMenuShadow(bool hide)
{
  if (m_menuShadow)
    m_menuShadow->menuAction()->setVisible(!hide);
}

bool CVyUIMenuMacNative::isMacMenuVisible() const
{
  return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void CVyUIMenuMacNative::styleFullscreen(QMainWindow*) {}

// Does nothing when the window is already in the wanted state, so a repeated call does not reset a
// maximized window through showNormal.
void CVyUIMenuMacNative::fullscreen(QMainWindow* window, bool on)
{
  if (!window || window->isFullScreen() == on)
    return;
  if (on)
    window->showFullScreen();
  else
    window->showNormal();
}

void CVyUIMenuMacNative::hideApp(QMainWindow* window)
{
  if (window)
    window->hide();
  CVyUtilsMacNative::ShowHideThisProcess(false);
}

bool CVyUIMenuMacNative::IsAppleInterfaceStyleDark() { return false; }

int CVyUIMenuMacNative::menuBarHeight()
{
  // The first height above zero is kept for good; zero means not measured yet, so a later call
  // tries again.
  if (m_menuBarHeight != 0 || !qobject_cast<QApplication*>(QCoreApplication::instance()))
    return m_menuBarHeight;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<QMainWindow*>(widget);
    if (!window || !window->menuWidget())
      continue;
    QWidget* bar = window->menuWidget();
    // A hidden bar may have no laid-out height, so its size hint stands in.
    const int height = bar->isVisible() ? bar->height() : bar->sizeHint().height();
    if (height > 0) {
      m_menuBarHeight = height;
      break;
    }
  }
  return m_menuBarHeight;
}

void CVyUIMenuMacNative::setHelpMenu(const QString&) {}
