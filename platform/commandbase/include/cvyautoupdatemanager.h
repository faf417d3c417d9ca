#pragma once

#include <QObject>

#include "commandbase_export.h"

// The automatic update check. This stand-in never looks for or downloads anything: it records
// that the check was started and counts the command window's show events (custom event 1269)
// that would trigger it.
class COMMANDBASE_EXPORT CVyAutoUpdateManager : public QObject
{
  Q_OBJECT

public:
  static constexpr int kCommandWindowShownEvent = 1269;

  void StartAppCast(bool interactive);
  bool IsStarted() const { return m_started; }
  int ShownEventCount() const { return m_shownEvents; }

protected:
  void customEvent(QEvent* event) override;

private:
  friend CVyAutoUpdateManager* GetVyAutoUpdateManager();
  CVyAutoUpdateManager() = default;

  bool m_started = false;
  int m_shownEvents = 0;
};

// The one manager, made on first use on the calling (main) thread.
COMMANDBASE_EXPORT CVyAutoUpdateManager* GetVyAutoUpdateManager();
