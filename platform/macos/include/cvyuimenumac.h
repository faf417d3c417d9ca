#pragma once

#include <QObject>
#include <QPointer>

#include "macos_export.h"

class QAction;
class QMenu;
class QMenuBar;

// The application-menu shadow: the Preferences, About and Quit actions with their Qt menu
// roles, which on macOS move into the system's application menu. On Linux the shadow menu stays
// hidden in the menu bar (the program's own menus carry those entries); the actions still exist
// so that the UI customisation can give them texts, shortcuts and enabled states.
class MACOS_EXPORT CVyUIMenuMac : public QObject
{
  Q_OBJECT

public:
  enum enumLinkedAction
  {
    kQuit = 0,
    kAbout = 1,
    kPreferences = 2,
  };

  static CVyUIMenuMac* instance();

  // Builds the shadow on the first call; every call adds it to the bar. Null bar: nothing.
  void installMenuShadow(QMenuBar* menuBar);
  // Null before the shadow exists and for any other value.
  QAction* getAction(int kind) const;
  // Disables (true) or enables the three actions.
  void setBlockAppleMenuActions(bool block);
  // A flag for the UI customisation; it has no effect here.
  void setMenusDisabled(bool disabled) { m_menusDisabled = disabled; }
  bool areMenusDisabled() const { return m_menusDisabled; }
  bool isMacMenuVisible() const;

public slots:
  // Send "^C^C_OPTIONS ", "^C^C_EXIT " and "'_ABOUT " to the command processor.
  void triggerPreferences();
  void triggerQuit();
  void triggerAbout();

private:
  CVyUIMenuMac() = default;

  // The shadow belongs to the first menu bar it was added to; if that bar goes, the next
  // install builds a new shadow instead of using a deleted one.
  QPointer<QMenu> m_shadow;
  QPointer<QAction> m_about;
  QPointer<QAction> m_preferences;
  QPointer<QAction> m_quit;
  bool m_menusDisabled = false;
};
