#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>

#include "macos_export.h"

class QMainWindow;

// Native menu bar and window services. Linux has no application menu owned by the system:
// the shadow menu is kept hidden, full screen is Qt's, and the macOS-only calls do nothing.
class MACOS_EXPORT CVyUIMenuMacNative
{
public:
  static CVyUIMenuMacNative* instance();

  void setMenuShadow(QMenu* menu);
  QMenu* menuShadow() const { return m_menuShadow.data(); }
  // Hides or shows the menu bar entry that carries the shadow menu.
  void hideMenuShadow(bool hide);
  // Whether the application's menus are the ones shown: the application is the active one.
  bool isMacMenuVisible() const;

  void styleFullscreen(QMainWindow* window);
  // Full screen by Qt; nothing when the window is already in the asked state.
  void fullscreen(QMainWindow* window, bool on);
  // Hides the window and the rest of the process's windows.
  void hideApp(QMainWindow* window);

  static bool IsAppleInterfaceStyleDark();
  // Height of the main window's menu bar; 0 while there is none, asked again next time.
  int menuBarHeight();
  static void setHelpMenu(const QString& title);

private:
  CVyUIMenuMacNative() = default;

  QPointer<QMenu> m_menuShadow;
  static int m_menuBarHeight;
};
