#pragma once

#include <QString>
#include <QThread>

#include <atomic>

// Appends the slow part of the graphics information file (outside programs, the extension list)
// on its own thread, so that start-up does not wait for it.
class CVyWriteGLInfoThread : public QThread
{
  Q_OBJECT
public:
  explicit CVyWriteGLInfoThread(const QString& path) : m_path(path) {}
  ~CVyWriteGLInfoThread() override = default;

  void Cancel() { m_cancel = true; }
  const std::atomic<bool>& CancelFlag() const { return m_cancel; }

protected:
  void run() override;

private:
  QString m_path;
  std::atomic<bool> m_cancel{false};
};
