#include "cvylogging.h"

#include "OdError.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <cstdio>
#include <deque>
#include <vector>

namespace VyLogging
{
const char* const kSystemLogChannel = "tq-system-logfile";
const char* const kKernelLogChannel = "vy-kernel";

CVyLogSink::~CVyLogSink() = default;

struct CVyLogging::Private
{
  struct Entry
  {
    QString channel;
    QString line;
  };

  mutable QMutex mutex;
  std::deque<Entry> recent;
  std::vector<CVyLogSink*> sinks;
  QSet<QString> autoChannels;
  QFile file;
};

CVyLogging::CVyLogging() : d(std::make_unique<Private>()) {}

CVyLogging::~CVyLogging() = default;

CVyLogging* CVyLogging::instance()
{
  // Never destroyed: lines may still be written from static destructors at exit.
  static CVyLogging* logger = new CVyLogging;
  return logger;
}

void CVyLogging::WriteToLog(const QString& line, const QString& channel)
{
  QMutexLocker lock(&d->mutex);
  d->recent.push_back({channel, line});
  while (d->recent.size() > static_cast<size_t>(kRecentLineLimit))
    d->recent.pop_front();

  for (CVyLogSink* sink : d->sinks)
    sink->Write(channel, line);

  if (d->file.isOpen() || d->autoChannels.contains(channel)) {
    const QByteArray stamped =
      (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) +
       QStringLiteral(" [") + channel + QStringLiteral("] ") + line)
        .toUtf8();
    if (d->file.isOpen()) {
      // The session log's records each begin with their line end: the file starts with the
      // session's own "started at" record and ends with "ended at", neither of which ends a line.
      d->file.write("\r\n" + stamped);
      d->file.flush(); // a crash must not lose the last lines
    }
    if (d->autoChannels.contains(channel)) {
      const QByteArray echoed = stamped + '\n';
      std::fwrite(echoed.constData(), 1, static_cast<size_t>(echoed.size()), stderr);
      std::fflush(stderr);
    }
  }
}

void CVyLogging::AutoLogging(bool enable, const QString& channel)
{
  QMutexLocker lock(&d->mutex);
  if (enable)
    d->autoChannels.insert(channel);
  else
    d->autoChannels.remove(channel);
}

bool CVyLogging::IsAutoLogging(const QString& channel) const
{
  QMutexLocker lock(&d->mutex);
  return d->autoChannels.contains(channel);
}

bool CVyLogging::SetLogFile(const QString& path)
{
  QMutexLocker lock(&d->mutex);
  if (d->file.isOpen())
    d->file.close();
  d->file.setFileName(path);
  if (path.isEmpty())
    return true;
  return d->file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

QString CVyLogging::LogFile() const
{
  QMutexLocker lock(&d->mutex);
  return d->file.isOpen() ? d->file.fileName() : QString();
}

void CVyLogging::AddSink(CVyLogSink* sink)
{
  if (!sink)
    return;
  QMutexLocker lock(&d->mutex);
  for (CVyLogSink* s : d->sinks)
    if (s == sink)
      return;
  d->sinks.push_back(sink);
}

void CVyLogging::RemoveSink(CVyLogSink* sink)
{
  QMutexLocker lock(&d->mutex);
  for (auto it = d->sinks.begin(); it != d->sinks.end(); ++it) {
    if (*it == sink) {
      d->sinks.erase(it);
      return;
    }
  }
}

QStringList CVyLogging::recentLines(const QString& channel) const
{
  QMutexLocker lock(&d->mutex);
  QStringList lines;
  for (const Private::Entry& e : d->recent)
    if (channel.isEmpty() || e.channel == channel)
      lines << e.line;
  return lines;
}

void CVyLogging::clearRecentLines()
{
  QMutexLocker lock(&d->mutex);
  d->recent.clear();
}
} // namespace VyLogging

void vyLog(const QString& line)
{
  VyLogging::CVyLogging::instance()->WriteToLog(line, QString::fromLatin1(VyLogging::kKernelLogChannel));
}

QString vyErrorText(const OdError& error)
{
  return QStringLiteral("OdError %1 (%2)")
    .arg(static_cast<int>(error.code()))
    .arg(QString::fromStdWString(error.description().c_str()));
}
