#include "cvydwlfilemanager.h"

#include <QFile>
#include <QFileInfo>

#include "cvyfilelockmanager.h"

CVyString CVyDwlFileManager::GetDwlFileName(const CVyString& drawingPath)
{
  return CVyString(drawingPath.toQString() + QStringLiteral(".dwl"));
}

bool CVyDwlFileManager::ReadDwlFile(const CVyString& drawingPath, CVyString& user, CVyString& dateTime)
{
  user = CVyString();
  dateTime = CVyString();
  QFile file(GetDwlFileName(drawingPath).toQString());
  // Lock-info files are a few lines; anything larger is not ours.
  if (!file.open(QIODevice::ReadOnly) || file.size() > 4096)
    return false;
  bool found = false;
  const QList<QByteArray> lines = file.readAll().split('\n');
  for (QByteArray line : lines) {
    // Written on another system, the lines may end in CR LF.
    if (line.endsWith('\r'))
      line.chop(1);
    const QString text = QString::fromUtf8(line);
    if (text.startsWith(QLatin1String("user="))) {
      user = CVyString(text.mid(5));
      found = true;
    } else if (text.startsWith(QLatin1String("time="))) {
      dateTime = CVyString(text.mid(5));
    }
  }
  // A time without a user is no lock information: the caller gets nothing to show.
  if (!found)
    dateTime = CVyString();
  return found;
}

std::pair<CVyString, CVyString> CVyDwlFileManager::ReadDwlFile(const CVyString& drawingPath)
{
  std::pair<CVyString, CVyString> result;
  ReadDwlFile(drawingPath, result.first, result.second);
  return result;
}

bool CVyDwlFileManager::DeleteDwlFile(const CVyString& drawingPath)
{
  const QString path = drawingPath.toQString();
  // Deleting a held lock's file would let the next opener take a second lock beside it.
  CVyFileLockManager* locks = CVyFileLockManager::Get();
  if (path.isEmpty() || locks->IsLockedHere(path) || locks->IsLockedElsewhere(path))
    return false;
  const QString dwl = GetDwlFileName(drawingPath).toQString();
  return !QFileInfo::exists(dwl) || QFile::remove(dwl);
}
