/*
 * Keeps a hidden Preferences, About and Quit menu on the menu bar and turns each of its actions
 * into a command string for the system services. The menu roles let Qt on macOS move the actions
 * into the application menu. Until installMenuShadow has run, there are no actions to fetch or
 * block.
 */
#include "cvyuimenumac.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvyuimenumacnative.h"

namespace
{
void sendMacro(const char* macro)
{
  // The answer is not needed: the command runs on its own.
  if (CVySystemServices* hub = GetVySystemServices())
    hub->SendStringToExecute(CVyString(QString::fromLatin1(macro)), nullptr);
}
} // namespace

CVyUIMenuMac* CVyUIMenuMac::instance()
{
  // Lives until the process ends; its menu belongs to the first menu bar.
  static CVyUIMenuMac* s_instance = new CVyUIMenuMac;
  return s_instance;
}

void CVyUIMenuMac::installMenuShadow(QMenuBar* menuBar)
{
  if (!menuBar)
    return;
  // Built once: a later call with another menu bar adds the same menu there, while its parent
  // stays the first bar.
  if (!m_shadow) {
    m_shadow = new QMenu(QStringLiteral("Mac"), menuBar);
    m_preferences = new QAction(QStringLiteral("Preferences"), m_shadow);
    m_about = new QAction(QStringLiteral("About"), m_shadow);
    m_quit = new QAction(QStringLiteral("Quit"), m_shadow);
    m_preferences->setMenuRole(QAction::PreferencesRole);
    m_about->setMenuRole(QAction::AboutRole);
    m_quit->setMenuRole(QAction::QuitRole);
    connect(m_quit, &QAction::triggered, this, &CVyUIMenuMac::triggerQuit);
    connect(m_about, &QAction::triggered, this, &CVyUIMenuMac::triggerAbout);
    connect(m_preferences, &QAction::triggered, this, &CVyUIMenuMac::triggerPreferences);
    m_shadow->addAction(m_preferences);
    m_shadow->addAction(m_about);
    m_shadow->addAction(m_quit);
    CVyUIMenuMacNative::instance()->setMenuShadow(m_shadow);
  }
  menuBar->addMenu(m_shadow);
  CVyUIMenuMacNative::instance()->hideMenuShadow(true);
}

QAction* CVyUIMenuMac::getAction(int kind) const
{
  switch (kind) {
  case kQuit:
    return m_quit;
  case kAbout:
    return m_about;
  case kPreferences:
    return m_preferences;
  default:
    return nullptr;
  }
}

// The enabled state is the inverse of block; a disabled QAction emits no triggered signal, so no
// command is sent.
void CVyUIMenuMac::setBlockAppleMenuActions(bool block)
{
  if (!m_shadow)
    return;
  for (QAction* action : {m_about.data(), m_preferences.data(), m_quit.data()})
    if (action)
      action->setEnabled(!block);
}

bool CVyUIMenuMac::isMacMenuVisible() const { return CVyUIMenuMacNative::instance()->isMacMenuVisible(); }

// In menu macro notation the two ^C cancel a running command first, and the trailing space enters
// the name.
void CVyUIMenuMac::triggerPreferences() { sendMacro("^C^C_OPTIONS "); }

void CVyUIMenuMac::triggerQuit() { sendMacro("^C^C_EXIT "); }

// The apostrophe asks for a transparent start, so no ^C precedes it.
void CVyUIMenuMac::triggerAbout() { sendMacro("'_ABOUT "); }
