#include "cvynetworkreplytimer.h"

#include <QNetworkReply>

#include "services/cvynetworkaccessmanagerimpl.h"

CVyNetworkReplyTimer::CVyNetworkReplyTimer(QNetworkReply* reply, bool noTimeout)
  : m_pReply(reply), m_bEnabled(!noTimeout)
{
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &CVyNetworkReplyTimer::timeout);
  if (m_bEnabled)
    m_timer.start(CVyNetworkAccessManagerImpl::replyTimeout());
}

void CVyNetworkReplyTimer::disable()
{
  m_bEnabled = false;
  m_timer.stop();
}

void CVyNetworkReplyTimer::timeout()
{
  if (!m_bEnabled || !m_pReply)
    return;
  // The user is typing a login: the reply waits for the answer.
  if (CVyNetworkAccessManagerImpl::s_bIgnoreAborts) {
    m_timer.start(CVyNetworkAccessManagerImpl::replyTimeout());
    return;
  }
  if (m_pReply->isRunning())
    m_pReply->abort();
}
