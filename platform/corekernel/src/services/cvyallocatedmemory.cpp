#include "cvyallocatedmemory.h"

#include <QFile>
#include <QString>

long long GetAllocatedMemory(long long pid)
{
  if (pid <= 0)
    return 0;
  // /proc files report a size of 0, so the end is where reading stops, not the size.
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith("VmRSS:"))
      continue;
    // "VmRSS:     12345 kB"
    const QList<QByteArray> parts = line.mid(6).simplified().split(' ');
    bool ok = false;
    const long long kib = parts.isEmpty() ? 0 : parts.first().toLongLong(&ok);
    return ok ? kib : 0;
  }
  return 0;
}
