#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QNetworkReply;

// Aborts its reply when it is still running after the reply timeout, unless a login prompt is
// open, in which case it waits another period.
class CVyNetworkReplyTimer : public QObject
{
  Q_OBJECT

public:
  CVyNetworkReplyTimer(QNetworkReply* reply, bool noTimeout);

  void disable();
  bool isEnabled() const { return m_bEnabled; }

public slots:
  void timeout();

private:
  QPointer<QNetworkReply> m_pReply;
  bool m_bEnabled;
  QTimer m_timer;
};
