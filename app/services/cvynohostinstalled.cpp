/*
 * Logs a missing host once per name and run, however many threads ask.
 */
#include "services/cvynohostinstalled.h"

#include <mutex>
#include <set>
#include <string>

#include <QString>

#include "cvylogging.h"

void VyNoHostInstalled(const char* name)
{
  static std::mutex mutex;
  static std::set<std::string> reported;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!reported.insert(name ? name : "").second)
      return;
  }
  // Logged after the lock is released, so logging never runs under this mutex.
  vyLog(QStringLiteral("no host installed for %1").arg(QString::fromLatin1(name)));
}
