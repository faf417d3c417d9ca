#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QFile>
#include <QString>
#include <QTextStream>
#include <QTimer>

#include "cvysession.h"
#include "cvystring.h"

// The run's own folder inside the crash folder, with its log and command history. It is made
// under "bad" when the run starts and moved to "good" when the run ends normally, so that the
// folders of crashed or killed runs stay beside the crash reports.
class CVySessionImpl : public CVySession
{
public:
  CVySessionImpl();
  ~CVySessionImpl() override;
  CVySessionImpl(const CVySessionImpl&) = delete;
  CVySessionImpl& operator=(const CVySessionImpl&) = delete;

  // Makes the folders and the log and registers the session with the kernel; RTNORM.
  int Start(const QString& crashFolder);
  // Unregisters the session, closes its files and moves the folder to "good"; RTNORM.
  int End();

  CVyString GetCmdHistoryFileName() override;
  void CmdHistory(const CVyString& text) override;
  QTextStream& VyLog() override;
  CVyString GetSessionFolder() override;
  // Writes the history records that wait, in one write.
  void FlushHistory();

  const QString& GetRootFolder() const { return m_sRootFolder; }
  const QString& GetUserName() const { return m_sUserName; }
  const QString& GetSessionFolderPath() const { return m_sSessionFolder; }
  const QString& GetLogPath() const { return m_sLogPath; }
  QString GetHistoryPath() const { return m_sHistoryPath.toQString(); }

private:
  // The kernel's log lines go into log.txt while the session runs.
  void stopKernelLog();
  void closeLog();
  void closeHistory();
  // Starts the flush timer on the application thread; false where none can run.
  bool scheduleHistoryFlush();

  QString m_sRootFolder;
  QString m_sUserName;
  QString m_sUserFolder;
  QString m_sSessionFolder;
  QString m_sLogPath;
  QFile* m_pLogFile = nullptr;
  QTextStream m_logStream;
  CVyString m_sHistoryPath;
  QFile* m_pHistoryFile = nullptr;
  // Records not yet written, as UTF-8.
  std::string m_pendingHistory;
  std::unique_ptr<QTimer> m_historyTimer;
  // The thread that made the timer (see threadNumber), 0 before.
  std::uint64_t m_historyTimerThread = 0;
  // Between Start and End; a second End moves nothing.
  bool m_bRunning = false;
};
