#include "cvyprofilealiases.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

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

bool CVyProfileAliases::LoadAliasFile(const CVyString& path, AliasTable& table)
{
  const QString filePath = path.toQString();
  QDomDocument document;
  bool parsed = false;
  {
    QFile file(filePath);
    if (file.open(QIODevice::ReadOnly))
      parsed = document.setContent(&file, true);
  }

  const QFileInfo info(filePath);
  CreateBackUp(path, CVyString(copyPath(info, ".bak")));
  CreateBackUp(path, CVyString(copyPath(info, ".original")));

  if (!parsed)
    return false;
  const QDomElement root = document.documentElement();
  for (QDomElement record = root.firstChildElement(); !record.isNull();
       record = record.nextSiblingElement()) {
    // With namespace processing the local name is the tag without a prefix.
    const QString tag = record.localName().isEmpty() ? record.tagName() : record.localName();
    if (tag != kRecordTag)
      continue;
    table[upper(record.attribute(kAliasAttribute))] = upper(record.attribute(kCommandAttribute));
  }
  return true;
}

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
  for (const QString& name : names)
    LoadAliasFile(CVyString(QDir::toNativeSeparators(dir.path() + QDir::separator() + name)), m_aliases);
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
