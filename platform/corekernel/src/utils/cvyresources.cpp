#include "cvyresources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>

#include "cvylogging.h"

CVyResources::~CVyResources() = default;

namespace
{
QMutex g_overrideMutex;
QString g_override;

enum class Kind
{
  Text,
  Switch,
  Number
};
} // namespace

struct CVyResourcesImpl::Private
{
#define CVY_RESOURCE_TEXT(getter, key, def) CVyString getter = CVyString(def);
#define CVY_RESOURCE_SWITCH(getter, key, def) bool getter = def;
#define CVY_RESOURCE_NUMBER(getter, key, def) int getter = def;
#include "cvyresources.def"
#undef CVY_RESOURCE_TEXT
#undef CVY_RESOURCE_SWITCH
#undef CVY_RESOURCE_NUMBER

  QString file;
  bool loaded = false;
  QStringList problems;
  QStringList unknownKeys;
  bool activeX = false;
  bool modulesLoaded = false;

  void load();
  bool apply(const QString& key, const QJsonValue& value);
};

namespace
{
struct KeyInfo
{
  const char* key;
  Kind kind;
};

constexpr KeyInfo kKeys[] = {
#define CVY_RESOURCE_TEXT(getter, key, def) {key, Kind::Text},
#define CVY_RESOURCE_SWITCH(getter, key, def) {key, Kind::Switch},
#define CVY_RESOURCE_NUMBER(getter, key, def) {key, Kind::Number},
#include "cvyresources.def"
#undef CVY_RESOURCE_TEXT
#undef CVY_RESOURCE_SWITCH
#undef CVY_RESOURCE_NUMBER
};
} // namespace

bool CVyResourcesImpl::Private::apply(const QString& name, const QJsonValue& value)
{
  // Every key is checked for its kind before anything is stored, so a bad value keeps the default.
#define CVY_RESOURCE_TEXT(getter, key, def) \
  if (name == QLatin1String(key)) {         \
    if (!value.isString())                  \
      return false;                         \
    getter = CVyString(value.toString());   \
    return true;                            \
  }
#define CVY_RESOURCE_SWITCH(getter, key, def) \
  if (name == QLatin1String(key)) {           \
    if (!value.isBool())                      \
      return false;                           \
    getter = value.toBool();                  \
    return true;                              \
  }
#define CVY_RESOURCE_NUMBER(getter, key, def)                                        \
  if (name == QLatin1String(key)) {                                                  \
    const double number = value.toDouble(std::nan(""));                              \
    if (!value.isDouble() || std::floor(number) != number || std::abs(number) > 1e9) \
      return false;                                                                  \
    getter = static_cast<int>(number);                                               \
    return true;                                                                     \
  }
#include "cvyresources.def"
#undef CVY_RESOURCE_TEXT
#undef CVY_RESOURCE_SWITCH
#undef CVY_RESOURCE_NUMBER
  return false;
}

void CVyResourcesImpl::Private::load()
{
  QFile in(file);
  if (!in.exists())
    return; // the built-in defaults are the product's values
  if (!in.open(QIODevice::ReadOnly)) {
    problems << QStringLiteral("cannot read %1").arg(file);
    return;
  }
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) {
    problems << QStringLiteral("%1: not a JSON object (%2 at offset %3)")
                  .arg(file, error.errorString())
                  .arg(error.offset);
    return;
  }
  const QJsonObject object = doc.object();
  for (auto it = object.begin(); it != object.end(); ++it) {
    const QString key = it.key();
    bool known = false;
    for (const KeyInfo& info : kKeys)
      known = known || key == QLatin1String(info.key);
    if (!known) {
      unknownKeys << key;
      problems << QStringLiteral("%1: unknown key \"%2\"").arg(file, key);
      continue;
    }
    if (!apply(key, it.value()))
      problems << QStringLiteral("%1: key \"%2\" has a value of the wrong kind").arg(file, key);
  }
  loaded = true;
}

CVyResourcesImpl::CVyResourcesImpl(const QString& programFolder) : d(std::make_unique<Private>())
{
  QString path = resourcesFileOverride();
  if (path.isEmpty())
    path = QString::fromLocal8Bit(qgetenv("NORU_RESOURCES_FILE"));
  if (path.isEmpty())
    path = QDir::cleanPath(
      QDir(programFolder).absoluteFilePath(QStringLiteral("../Default Files/resources.json")));
  d->file = path;
  d->load();
  for (const QString& problem : d->problems)
    VyLogging::CVyLogging::instance()->WriteToLog(QStringLiteral("Resources: ") + problem);
}

CVyResourcesImpl::~CVyResourcesImpl() = default;

#define CVY_RESOURCE_TEXT(getter, key, def) \
  CVyString CVyResourcesImpl::getter() const { return d->getter; }
#define CVY_RESOURCE_SWITCH(getter, key, def) \
  bool CVyResourcesImpl::getter() const { return d->getter; }
#define CVY_RESOURCE_NUMBER(getter, key, def) \
  int CVyResourcesImpl::getter() const { return d->getter; }
#include "cvyresources.def"
#undef CVY_RESOURCE_TEXT
#undef CVY_RESOURCE_SWITCH
#undef CVY_RESOURCE_NUMBER

void CVyResourcesImpl::SetActiveX(bool activeX) { d->activeX = activeX; }

bool CVyResourcesImpl::IsActiveX() const { return d->activeX; }

void CVyResourcesImpl::OnModulesLoaded() { d->modulesLoaded = true; }

bool CVyResourcesImpl::AreModulesLoaded() const { return d->modulesLoaded; }

QString CVyResourcesImpl::resourcesFile() const { return d->file; }

bool CVyResourcesImpl::isLoaded() const { return d->loaded; }

QStringList CVyResourcesImpl::problems() const { return d->problems; }

QStringList CVyResourcesImpl::unknownKeys() const { return d->unknownKeys; }

QStringList CVyResourcesImpl::knownKeys()
{
  QStringList keys;
  for (const KeyInfo& info : kKeys)
    keys << QString::fromLatin1(info.key);
  return keys;
}

void CVyResourcesImpl::setResourcesFileOverride(const QString& path)
{
  QMutexLocker lock(&g_overrideMutex);
  g_override = path;
}

QString CVyResourcesImpl::resourcesFileOverride()
{
  QMutexLocker lock(&g_overrideMutex);
  return g_override;
}

QString CVyUtilsResources::resourceStringSimplified(const QString& text)
{
  QString out;
  for (const QChar ch : text.simplified()) {
    if (ch.isLetterOrNumber() || ch == QLatin1Char(' ') || ch == QLatin1Char('-') || ch == QLatin1Char('_') ||
        ch == QLatin1Char('.'))
      out += ch;
  }
  return out.simplified();
}

QString CVyUtilsResources::resourceStringUrl4PList(const QString& text)
{
  QString t = text.trimmed();
  if (!t.contains(QLatin1String("://")))
    t.prepend(QLatin1String("https://"));
  QString host = QUrl(t).host().toLower();
  if (host.startsWith(QLatin1String("www.")))
    host.remove(0, 4);
  return host;
}
