#include "moduleservices/cvyappfileresolution.h"

#include <QDir>

#include "cvyaccessors.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemservices.h"
#include "services/cvysystemfilesimpl.h"
#include "services/vyfindplainfile.h"

namespace
{
bool isOneOf(const QString& suffix, std::initializer_list<const char*> words)
{
  for (const char* word : words)
    if (suffix.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}
} // namespace

std::vector<CVyString> VyAddInSupportFolders()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  auto* files = profile ? dynamic_cast<CVySystemFilesImpl*>(profile->GetSystemFiles()) : nullptr;
  return files ? files->GetSupportPath() : std::vector<CVyString>();
}

bool FindFile(const CVyString& folder, const QStringList& fileNames, CVyString& path)
{
  if (folder.isEmpty())
    return false;
  const QString found = VyFindPlainFile(QDir(folder.toQString()), fileNames);
  if (found.isEmpty())
    return false;
  path = CVyString(QDir::toNativeSeparators(found));
  return true;
}

bool FindFile(const QFileInfo& file, const QStringList& fileNames, CVyString& path)
{
  if (file.isAbsolute())
    return FindFile(CVyString(file.absolutePath()), fileNames, path);

  const QString relative = QDir::toNativeSeparators(file.filePath());
  const int cut = relative.lastIndexOf(QDir::separator());
  const QString folderPart = cut < 0 ? QString() : relative.left(cut);
  for (const CVyString& support : VyAddInSupportFolders()) {
    QString folder = support.toQString();
    if (!folderPart.isEmpty())
      folder = QDir::toNativeSeparators(folder + QDir::separator() + folderPart);
    if (FindFile(CVyString(folder), fileNames, path))
      return true;
  }
  return false;
}

CVyString ResolveFileName(const CVyString& name)
{
  const QString given = name.toQString();
  if (given.isEmpty())
    return name;
  QString answer = given;
  const QFileInfo info(given);
  const QString suffix = info.suffix();

  if (isOneOf(suffix, {"arx", "dbx"})) {
    answer = given.left(given.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".vrx");
  } else if (!isOneOf(suffix, {"vrx", "tx", "lsp", "so"})) {
    if (info.isFile())
      return info.isRelative() ? CVyString(QDir::toNativeSeparators(info.absoluteFilePath())) : name;
    const QString fileName = info.fileName();
    const QStringList candidates = {fileName + QStringLiteral(".tx"), fileName + QStringLiteral(".vrx"),
                                    fileName + QStringLiteral(".lsp"), fileName + QStringLiteral(".so")};
    CVyString found;
    if (FindFile(info, candidates, found))
      return found;
    return name;
  }

  const QFileInfo current(answer);
  if (current.isRelative()) {
    CVyString found;
    if (FindFile(current, QStringList{current.fileName()}, found))
      return found;
    // A file of the current folder is named by its absolute path, so that what is judged and
    // what is loaded are the same file whatever folder the loader starts from.
    if (current.isFile())
      return CVyString(QDir::toNativeSeparators(current.absoluteFilePath()));
  }
  return CVyString(answer);
}
