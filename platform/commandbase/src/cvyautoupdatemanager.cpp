#include "cvyautoupdatemanager.h"

#include <QEvent>

void CVyAutoUpdateManager::StartAppCast(bool) { m_started = true; }

void CVyAutoUpdateManager::customEvent(QEvent* event)
{
  if (event->type() == static_cast<QEvent::Type>(kCommandWindowShownEvent))
    ++m_shownEvents;
}

CVyAutoUpdateManager* GetVyAutoUpdateManager()
{
  // Never deleted: events may still be posted to it while the program shuts down.
  static CVyAutoUpdateManager* s_manager = new CVyAutoUpdateManager;
  return s_manager;
}
