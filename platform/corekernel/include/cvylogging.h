#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "corekernel_export.h"

class OdError;

namespace VyLogging
{
// The channel of start-up, shut-down and module lines.
COREKERNEL_EXPORT extern const char* const kSystemLogChannel; // "tq-system-logfile"
// The channel of vyLog.
COREKERNEL_EXPORT extern const char* const kKernelLogChannel; // "vy-kernel"

// Receives every line written; called under the logger's lock, so it must not log itself.
class COREKERNEL_EXPORT CVyLogSink
{
public:
  virtual ~CVyLogSink();
  virtual void Write(const QString& channel, const QString& line) = 0;
};

// The kernel's logger. Every line goes to the installed sinks, to the session log file when one
// is set, and to a bounded in-memory record that can be read back. Channels switched on with
// AutoLogging are also echoed to standard error. Thread-safe.
class COREKERNEL_EXPORT CVyLogging
{
public:
  static CVyLogging* instance();

  void WriteToLog(const QString& line, const QString& channel = QString::fromLatin1(kSystemLogChannel));
  void AutoLogging(bool enable, const QString& channel);
  bool IsAutoLogging(const QString& channel) const;

  // The session's log file (appended; created when missing). Each line goes in as a record that
  // begins with "\r\n" and has no line end of its own, as the session's records do. Empty
  // switches the file off.
  bool SetLogFile(const QString& path);
  QString LogFile() const;

  void AddSink(CVyLogSink* sink);
  void RemoveSink(CVyLogSink* sink);

  // Lines kept in memory, oldest first; of one channel, or of all when channel is empty.
  QStringList recentLines(const QString& channel = QString()) const;
  void clearRecentLines();
  static constexpr int kRecentLineLimit = 4096;

  CVyLogging(const CVyLogging&) = delete;
  CVyLogging& operator=(const CVyLogging&) = delete;

private:
  CVyLogging();
  ~CVyLogging();
  struct Private;
  std::unique_ptr<Private> d;
};
} // namespace VyLogging

// A line for the kernel's own log channel.
COREKERNEL_EXPORT void vyLog(const QString& line);

// An SDK error as one text for a log line or a message where it leaves the code that caught it:
// "OdError <code> (<description>)".
COREKERNEL_EXPORT QString vyErrorText(const OdError& error);
