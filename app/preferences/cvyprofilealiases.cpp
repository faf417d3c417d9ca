#include "cvyprofilealiases.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

#include "cvyaccessors.h"
#include "cvysystemservices.h"

#include "cvytestutils.h"

namespace
{
const QString kRecordTag = QStringLiteral("record");
const QString kAliasAttribute = QStringLiteral("alias");
const QString kCommandAttribute = QStringLiteral("command");

CVyString upper(const QString& text)
{
  CVyString result(text);
  result.makeUpper();
  return result;
}

// The root's "record" children, in order: each sets its alias, replacing an earlier one.
void addRecords(const QDomDocument& document, CVyProfileAliases::AliasTable& table)
{
  for (QDomElement record = document.documentElement().firstChildElement(); !record.isNull();
       record = record.nextSiblingElement()) {
    // With namespace processing the local name is the tag without a prefix.
    const QString tag = record.localName().isEmpty() ? record.tagName() : record.localName();
    if (tag == kRecordTag)
      table[upper(record.attribute(kAliasAttribute))] = upper(record.attribute(kCommandAttribute));
  }
}

QString copyPath(const QFileInfo& file, const char* extension)
{
  return file.absolutePath() + QDir::separator() + file.completeBaseName() + QLatin1String(extension);
}
} // namespace

void CreateBackUp(const CVyString& source, const CVyString& target)
{
  if (CVyTestUtils::IsATFMPWorker())
    return;
  const QString to = target.toQString();
  if (QFileInfo::exists(to))
    return;
  // QFile::copy never replaces an existing file, so a copy made in between is kept too.
  QFile::copy(source.toQString(), to);
}

bool CVyProfileAliases::LoadAliasFile(const CVyString& path, AliasTable& table, QString* why)
{
  const QString filePath = path.toQString();
  QDomDocument document;
  bool parsed = false;
  {
    QFile file(filePath);
    QString message;
    int line = 0;
    if (file.open(QIODevice::ReadOnly)) {
      parsed = document.setContent(&file, true, &message, &line);
      if (!parsed && why)
        *why = QStringLiteral("line %1: %2").arg(line).arg(message);
    } else if (why) {
      *why = file.errorString();
    }
  }

  const QFileInfo info(filePath);
  CreateBackUp(path, CVyString(copyPath(info, ".bak")));
  CreateBackUp(path, CVyString(copyPath(info, ".original")));

  if (!parsed)
    return false;
  addRecords(document, table);
  return true;
}

namespace
{
// The records of a shipped alias file, without copies beside it (the program's folder is not the
// user's to write).
bool loadShipped(const QString& path, CVyProfileAliases::AliasTable& table)
{
  QFile file(path);
  QDomDocument document;
  if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file, true))
    return false;
  addRecords(document, table);
  return true;
}
} // namespace

void CVyProfileAliases::LoadAliases(const CVyString& aliasFolder)
{
  m_aliases.clear();
  const QString folder = aliasFolder.toQString();
  if (folder.isEmpty())
    return;

  const QDir dir(folder);
  QStringList names = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::NoSort);
  std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int order = a.compare(b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
  });
  for (const QString& name : names) {
    const QString path = QDir::toNativeSeparators(dir.path() + QDir::separator() + name);
    QString why;
    if (LoadAliasFile(CVyString(path), m_aliases, &why))
      continue;
    // A damaged file would take its aliases with it in silence: it is named with its fault,
    // and the shipped file of its name stands in for it until it is mended.
    const QString shipped = m_shipped.isEmpty() ? QString() : QDir(m_shipped).filePath(name);
    const bool standIn = !shipped.isEmpty() && QFileInfo(shipped).isFile() &&
                         QFileInfo(shipped).canonicalFilePath() != QFileInfo(path).canonicalFilePath() &&
                         loadShipped(shipped, m_aliases);
    const QString text =
      QStringLiteral("The alias file %1 is damaged (%2): %3").arg(path, why,
                                                                  standIn ? QStringLiteral("the shipped aliases of its name are used.")
                                                                          : QStringLiteral("its aliases are left out."));
    std::fprintf(stderr, "noru: %s\n", text.toLocal8Bit().constData());
    if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(CVyString(text));
  }
}

CVyString CVyProfileAliases::ResolveAlias(const CVyString& name) const
{
  CVyString key(name);
  key.trimLeft(L" ");
  key.trimRight(L" ");
  key.trimLeft(L"\n");
  key.trimRight(L"\n");
  key.makeUpper();

  // An alias names a command: its target is never looked up as another alias, so that an alias
  // named like a command cannot redirect the aliases that name that command.
  const auto direct = m_aliases.find(key);
  if (direct != m_aliases.end())
    return direct->second;

  const auto underscored = m_aliases.find(CVyString(L"_") + key);
  if (underscored != m_aliases.end())
    return underscored->second;
  return name;
}
