// The proxy settings file, proxy discovery, the proxy dialog and the system proxy switch.
#include "services/cvynetworkaccessmanagerimpl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextCodec>
#include <QXmlStreamWriter>

#include "cvyaccessors.h"
#include "cvycryptlib.h"
#include "cvydlgproxydetail.h"
#include "cvyproxydialogtype.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvyresources.h"
#include "cvysettings.h"
#include "cvysystemservices.h"
#include "cvynetworkreplytimer.h"
#include "services/cvynetworkcookiestore.h"
#include "services/cvysystemfilesimpl.h"
#include "vysafefileqt.h"

namespace
{
const char* const kTypeComments[] = {
  " type = 0 - Proxy is determined based on the application proxy set using setApplicationProxy() ",
  " type = 1 - Socks5 proxying is used ",
  " type = 2 - No proxying is used ",
  " type = 3 - HTTP transparent proxying is used ",
  " type = 4 - Proxying for HTTP requests only ",
  " type = 5 - Proxying for FTP requests only ",
};

QString configPath()
{
  const QString folder =
    CVySystemFilesImpl::GetPath(CVySystemFilesImpl::kUserData, true, true, false).toQString();
  if (folder.isEmpty())
    return QString();
  return QDir::cleanPath(folder) + QDir::separator() + QStringLiteral("ProxyServerConfig.xml");
}

// The proxy-credential key of the deployment; empty without resources. It ships with the
// program, so it only reads files written under it before; new files use the user's own key.
QByteArray deploymentKey()
{
  const CVyResources* resources = GetVyResources();
  return resources ? resources->GetProxyCredentialKey().toQString().toUtf8() : QByteArray();
}

const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The user's own random key, kept owner-only beside the settings file; made on first use when
// create is set. Empty when there is none and none can be made.
QByteArray userKey(const QString& settingsFile, bool create)
{
  if (settingsFile.isEmpty())
    return QByteArray();
  const QString path = QFileInfo(settingsFile).absolutePath() + QStringLiteral("/ProxyServerConfig.key");
  QFile existing(path);
  if (existing.open(QIODevice::ReadOnly)) {
    const QByteArray key = QByteArray::fromBase64(existing.readAll().trimmed());
    if (key.size() >= 32)
      return key;
  }
  if (!create)
    return QByteArray();
  const QByteArray key = CVyCryptLib::GenerateKey();
  if (key.isEmpty())
    return QByteArray();
  const QByteArray text = key.toBase64() + '\n';
  if (!VySafeFile::writeFile(path, text, nullptr, 0600))
    return QByteArray();
  return key;
}

bool credentialsWanted()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  CVySettings* settings = profile ? profile->GetSettings() : nullptr;
  const CVyString group(L"Proxy_Network_Credential");
  const CVyString key(L"Save_Credential");
  if (!settings || !settings->HasKey(group, key))
    return false;
  try {
    const OdResBufPtr value = settings->Read(group, key, CVySettings::kInt32);
    return !value.isNull() && value->getInt32() != 0;
  } catch (...) {
    return false;
  }
}

// Encrypted under the user's key, as Base64 of the UTF-8 text; empty when it cannot be
// encrypted (never clear).
QString encodeCredential(const QString& text, const QByteArray& key)
{
  QByteArray sealed;
  if (text.isEmpty() || key.isEmpty() || !GetCVyCryptLib()->Encrypt(text.toUtf8(), key, sealed))
    return QString();
  return QString::fromLatin1(sealed.toBase64());
}

// Decrypted bytes up to the first zero: UTF-8 as this program writes them, else the one-byte
// encoding of files from before.
QString credentialText(const QByteArray& plain)
{
  const int zero = plain.indexOf('\0');
  const QByteArray bytes = zero < 0 ? plain : plain.left(zero);
  QTextCodec::ConverterState state;
  const QString text = QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), &state);
  return state.invalidChars == 0 && state.remainingChars == 0 ? text : QString::fromLatin1(bytes);
}

QString decodeCredential(const QString& stored, const QByteArray& key)
{
  const QByteArray raw = QByteArray::fromBase64(stored.toLatin1());
  QByteArray plain;
  const QByteArray shipped = deploymentKey();
  if ((!key.isEmpty() && GetCVyCryptLib()->Decrypt(raw, key, plain)) ||
      (!shipped.isEmpty() && GetCVyCryptLib()->Decrypt(raw, shipped, plain)) ||
      CVyNetworkAccessManagerImpl::decrypt(raw, plain))
    return credentialText(plain);
  return stored;
}

bool toDecimal(const QString& text, int& value)
{
  bool ok = false;
  const int parsed = text.toInt(&ok, 10);
  if (ok)
    value = parsed;
  return ok;
}
} // namespace

QString CVyNetworkAccessManagerImpl::getConfigFilename() const { return configPath(); }

void CVyNetworkAccessManagerImpl::saveSettings()
{
  if (!m_pManager)
    return;
  const QNetworkProxy current = m_pManager->proxy();
  const QString path = getConfigFilename();

  if (!path.isEmpty()) {
    QString user;
    QString password;
    if (credentialsWanted() && (!current.user().isEmpty() || !current.password().isEmpty())) {
      const QByteArray key = userKey(path, true);
      user = encodeCredential(current.user(), key);
      password = encodeCredential(current.password(), key);
    }

    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartElement(QStringLiteral("proxy_config"));
    xml.writeTextElement(QStringLiteral("useSystemProxy"),
                         usesSystemProxyConfiguration() ? QStringLiteral("true") : QStringLiteral("false"));
    for (const char* comment : kTypeComments)
      xml.writeComment(QString::fromLatin1(comment));
    xml.writeTextElement(QStringLiteral("type"), QString::number(int(current.type())));
    xml.writeTextElement(QStringLiteral("host"), current.hostName());
    xml.writeTextElement(QStringLiteral("port"), QString::number(current.port()));
    xml.writeTextElement(QStringLiteral("user"), user);
    xml.writeTextElement(QStringLiteral("password"), password);
    xml.writeEndElement();
    // The writer starts a fresh line before the first element.
    while (text.startsWith('\n'))
      text.remove(0, 1);
    if (!text.endsWith('\n'))
      text += '\n';

    // Replaced in one step, so a failed write keeps the old file; it may hold a password, so it
    // is the owner's alone whatever the old file allowed.
    VySafeFile::writeFileOrReport(path, text, 0600);
  }

  if (auto* store = dynamic_cast<CVyNetworkCookieStore*>(m_pManager->cookieJar()))
    store->save();
}

bool CVyNetworkAccessManagerImpl::readItem(const QDomDocument& document, const QString& tag, QString& value)
{
  const QDomElement element = document.elementsByTagName(tag).item(0).toElement();
  if (element.isNull() || !element.hasChildNodes())
    return false;
  value = element.firstChild().nodeValue();
  return true;
}

bool CVyNetworkAccessManagerImpl::readSettings(const QByteArray& text, QNetworkProxy& proxy, bool& useSystem)
{
  proxy = QNetworkProxy(QNetworkProxy::NoProxy);
  QDomDocument document;
  document.setContent(text);

  QString item;
  useSystem = !readItem(document, QStringLiteral("useSystemProxy"), item) || item == QLatin1String("true");

  int type = 0;
  if (!readItem(document, QStringLiteral("type"), item) || !toDecimal(item, type))
    return false;
  if (useSystem) {
    const QList<QNetworkProxy> system = QNetworkProxyFactory::systemProxyForQuery();
    if (system.isEmpty() || int(system.first().type()) != type)
      return false;
  }
  proxy.setType(QNetworkProxy::ProxyType(type));
  if (readItem(document, QStringLiteral("host"), item))
    proxy.setHostName(item);
  int port = 0;
  if (readItem(document, QStringLiteral("port"), item) && toDecimal(item, port) && port >= 0 && port <= 65535)
    proxy.setPort(quint16(port));
  const QByteArray key = userKey(configPath(), false);
  if (readItem(document, QStringLiteral("user"), item))
    proxy.setUser(decodeCredential(item, key));
  if (readItem(document, QStringLiteral("password"), item))
    proxy.setPassword(decodeCredential(item, key));
  return true;
}

void CVyNetworkAccessManagerImpl::loadSettings()
{
  if (!m_pManager)
    return;

  bool useSystem = true;
  const QString path = getConfigFilename();
  QFile file(path);
  if (!path.isEmpty() && file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QNetworkProxy stored;
    const bool complete = readSettings(file.readAll(), stored, useSystem);
    file.close();
    setProxy(stored, complete);
  }

  const QNetworkProxy::ProxyType now = m_pManager->proxy().type();
  if (now == QNetworkProxy::NoProxy || now == QNetworkProxy::DefaultProxy) {
    const QList<QNetworkProxy> system = QNetworkProxyFactory::systemProxyForQuery();
    if (!system.isEmpty())
      setProxy(system.first());
  }
  setUseSystemProxyConfiguration(useSystem);

  auto* cache = new QNetworkDiskCache(m_pManager);
  const QStringList cacheFolders = QStandardPaths::standardLocations(QStandardPaths::CacheLocation);
  if (!cacheFolders.isEmpty())
    cache->setCacheDirectory(cacheFolders.first());
  m_pManager->setCache(cache);

  if (const CVyNetworkCookieStore::Factory factory = CVyNetworkCookieStore::factory()) {
    if (CVyNetworkCookieStore* store = factory(m_pManager)) {
      store->load();
      m_pManager->setCookieJar(store);
    }
  }
}

bool CVyNetworkAccessManagerImpl::encrypt(const QByteArray& in, QByteArray& out)
{
  unsigned char sum = 0;
  for (char c : in)
    sum = static_cast<unsigned char>(sum + static_cast<unsigned char>(c));
  out = in;
  out += static_cast<char>(sum);
  for (char& c : out)
    c = static_cast<char>(~static_cast<unsigned char>(c));
  return true;
}

bool CVyNetworkAccessManagerImpl::decrypt(const QByteArray& in, QByteArray& out)
{
  if (in.isEmpty()) {
    out.clear();
    return false;
  }
  QByteArray plain = in;
  for (char& c : plain)
    c = static_cast<char>(~static_cast<unsigned char>(c));
  const auto checksum = static_cast<unsigned char>(plain.back());
  plain.chop(1);
  unsigned char sum = 0;
  for (char c : plain)
    sum = static_cast<unsigned char>(sum + static_cast<unsigned char>(c));
  if (sum != checksum) {
    out.clear();
    return false;
  }
  out = plain;
  return true;
}

bool CVyNetworkAccessManagerImpl::findProxyServer()
{
  if (!m_pManager)
    return false;
  // A build that may not go online makes no probe either.
  const CVyResources* resources = GetVyResources();
  const QString probeHost = resources ? resources->GetProbeHost().toQString() : QString();
  if (!resources || !resources->MayGoOnline() || probeHost.isEmpty())
    return false;
  const QUrl url(QStringLiteral("http://%1/").arg(probeHost));
  if (!url.isValid())
    return false;

  const QNetworkProxy remembered = m_pManager->proxy();
  AccessData record;
  record.request = QNetworkRequest(url);
  record.request.setRawHeader("User-Agent", "CAD Browser 1.0");
  record.bSynchronous = true;
  record.bRetryWithSystemProxy = true;
  record.bGet = true;

  // Not registered: finished ignores these replies; each has its own timer, freed here.
  auto probe = [this, &record]() -> int {
    QNetworkReply* reply = getInternal(record);
    if (!reply)
      return -1;
    auto* timer = new CVyNetworkReplyTimer(reply, false);
    waitFor(reply);
    delete timer;
    const bool ok = reply->error() == QNetworkReply::NoError;
    reply->deleteLater();
    return ok ? 1 : 0;
  };

  const int first = probe();
  if (first < 0)
    return false;
  if (first == 1)
    return true;
  if (!m_bProxyLoginDeclined && setUpProxy(record) && probe() == 1)
    return true;
  setProxy(remembered);
  showNetworkWarning();
  return false;
}

int CVyNetworkAccessManagerImpl::showDialog()
{
  CVyDlgProxyDetail dialog(false, getParent());
  dialog.setTitle(tr("Proxy Authentication Required"));
  dialog.setDescription(tr("Connect to proxy server"));
  QNetworkProxy current = proxy();
  dialog.setHost(current.hostName());
  dialog.setPort(current.port());
  dialog.setUsername(current.user());
  dialog.setType(VyProxyDialogType(current.type()));
  if (dialog.exec() != 1)
    return -5002;
  current.setHostName(dialog.getHost());
  current.setPort(quint16(dialog.getPort()));
  current.setUser(dialog.getUsername());
  current.setPassword(dialog.getPassword());
  VyApplyProxyDialogType(current, dialog.getType());
  setProxy(current);
  return 5100;
}

void CVyNetworkAccessManagerImpl::setAccessibleForAll(const QString& path, bool read, bool write,
                                                      bool execute) const
{
  if (!read && !write && !execute)
    return;
  // The proxy settings may hold a password: they stay the owner's.
  const QString config = getConfigFilename();
  if (!config.isEmpty() && QFileInfo(path).absoluteFilePath() == QFileInfo(config).absoluteFilePath())
    return;
  QString mode = QStringLiteral("a+");
  if (read)
    mode += QLatin1Char('r');
  if (write)
    mode += QLatin1Char('w');
  if (execute)
    mode += QLatin1Char('x');
  QProcess chmod;
  chmod.start(QStringLiteral("chmod"), {mode, path});
  if (chmod.waitForStarted(30000))
    chmod.waitForFinished(30000);
}
