#include "cvyhelp.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrlQuery>

#include <atomic>

#include "cvytestutils.h"

namespace
{
std::atomic<CVyHelp*> g_help{nullptr};
} // namespace

CVyHelp::CVyHelp() = default;
CVyHelp::~CVyHelp() = default;

bool CVyHelp::Help(const CVyString& file, int topic, bool web, QWidget*, int flags)
{
  CVyHelpRequest request;
  request.file = file.toQString();
  request.topic = topic;
  request.web = web;
  request.flags = flags;
  if (web && IsWebHelpEnable()) {
    QUrl url(m_web.baseUrl);
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("topic"), QString::number(topic));
    if (!m_web.language.isEmpty())
      query.addQueryItem(QStringLiteral("lang"), m_web.language);
    url.setQuery(query);
    request.url = url;
  } else if (!request.file.isEmpty() && QFileInfo(request.file).isFile()) {
    request.url = QUrl::fromLocalFile(QFileInfo(request.file).absoluteFilePath());
    if (topic >= 0)
      request.url.setFragment(QStringLiteral("topic%1").arg(topic));
  }
  return open(request);
}

bool CVyHelp::OpenHelp(const CVyString& address, bool, QWidget*, int flags)
{
  CVyHelpRequest request;
  request.file = address.toQString();
  request.flags = flags;
  const QUrl url = QUrl::fromUserInput(request.file);
  if (url.isValid() && (!url.isLocalFile() || QFileInfo::exists(url.toLocalFile())))
    request.url = url;
  return open(request);
}

bool CVyHelp::IsWebHelpEnable() const
{
  const QUrl url(m_web.baseUrl);
  return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

CVyWebHelpProperties CVyHelp::GetWebHelpProperties() const { return m_web; }

void CVyHelp::SetWebHelpProperties(const CVyWebHelpProperties& properties) { m_web = properties; }

std::vector<CVyHelpRequest> CVyHelp::Requests() const { return m_requests; }

void CVyHelp::ClearRequests() { m_requests.clear(); }

bool CVyHelp::open(CVyHelpRequest request)
{
  bool ok = !request.url.isEmpty();
  if (ok && CVyTestUtils::IsDesktopShown()) {
    request.opened = QDesktopServices::openUrl(request.url);
    ok = request.opened;
  }
  m_requests.push_back(request);
  return ok;
}

CVyHelp* GetVyHelp()
{
  static CVyHelp s_kernelHelp;
  CVyHelp* help = g_help.load();
  return help ? help : &s_kernelHelp;
}

void SetVyHelp(CVyHelp* help) { g_help.store(help); }
