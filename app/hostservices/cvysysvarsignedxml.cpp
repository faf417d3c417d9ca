#include "cvysysvarsignedxml.h"

#include <algorithm>
#include <iterator>
#include <list>

#include <QDataStream>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include "cvylogging.h"
#include "cvymachinesettings.h"

namespace VySysVarSignedXML
{
const char* const kDefaultPassword = "{6B2E91D4-3F0A-4C7E-9A15-D80C2F47B3E9}";
const char* const kPasswordKey = "security/signedxmlpassword";
const char* password = kDefaultPassword;

namespace
{
// Modules may keep the pointer: every text handed out lives until the end of the run.
const char* keptText(const QByteArray& text)
{
  static std::list<QByteArray> texts;
  for (const QByteArray& kept : texts) {
    if (kept == text)
      return kept.constData();
  }
  texts.push_back(text);
  return texts.back().constData();
}

bool isBracedGuid(const QString& text)
{
  static const QRegularExpression guid(
    QStringLiteral("^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
  return guid.match(text).hasMatch();
}
} // namespace

void RefreshPassword()
{
  const QString key = QString::fromLatin1(kPasswordKey);
  QString value = CVyMachineSettings::Read(key, QString::fromLatin1(kDefaultPassword)).toString();
  if (!isBracedGuid(value)) {
    VyLogging::CVyLogging::instance()->WriteToLog(
      QStringLiteral("Machine-wide setting \"%1\" is no GUID in braces; the default password is used")
        .arg(key));
    value = QString::fromLatin1(kDefaultPassword);
  }
  password = keptText(value.toLatin1());
}

QByteArray* vyLoadFile(const CVyString& path)
{
  QFile file(path.toQString());
  if (!file.exists() || !file.open(QIODevice::ReadOnly))
    return nullptr;
  auto* bytes = new QByteArray();
  QDataStream stream(&file);
  char buffer[1025];
  for (;;) {
    std::fill(std::begin(buffer), std::end(buffer), 0);
    const int read = stream.readRawData(buffer, 1024);
    if (read <= 0)
      break;
    bytes->append(buffer, read);
  }
  file.close();
  return bytes;
}
} // namespace VySysVarSignedXML
