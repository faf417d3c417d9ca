// Files and file names: delete, test, measure, date, rename, copy and append, the parts of a
// name, unique temporary names and folder listings.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "DbHostAppServices.h"
#include "cvyhostappservices.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvystring.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "devapi/cvyapiimpl.h"
#include "cvyapitexts.h"
#include "services/cvysystemfilesimpl.h"

namespace
{
std::wstring narrowToWide(const char* text) { return VyWideFromNarrow(text); }
std::string wideToNarrow(const wchar_t* text) { return CVyString(text ? text : L"").ansi_str(); }

QString qtext(const wchar_t* text) { return QString::fromWCharArray(text ? text : L""); }

// The process-wide counter of tried temporary names.
int s_tempCounter = 1;

OdDbHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetHostAppServices() : nullptr;
}
} // namespace

CVyString CVyAPIImpl::ResolveSourceFile(const CVyString& name) const
{
  const QString given = name.toQString();
  if (given.isEmpty())
    return CVyString();
  QString found;
  if (OdDbHostAppServices* host = hostServices())
    found = QString::fromStdWString(std::wstring(host->findFile(OdString(given.toStdWString().c_str())).c_str()));
  // Without the program's search only the name as it stands is known.
  else if (QFileInfo::exists(given))
    found = QFileInfo(given).absoluteFilePath();
  return found.isEmpty() ? CVyString() : CVyString(QDir::toNativeSeparators(found));
}

CVyString CVyAPIImpl::ResolveExplicitFile(const CVyString& name) const
{
  // A file to be changed is named relative to the current folder, never found on the support
  // path: a delete or a rename must not reach a support file of the same name.
  const QString given = name.toQString();
  if (given.isEmpty())
    return CVyString();
  const QFileInfo info(given);
  if (!info.exists() && !info.isSymLink())
    return CVyString();
  return CVyString(QDir::toNativeSeparators(info.absoluteFilePath()));
}

CVyString CVyAPIImpl::DestinationFile(const CVyString& name) const
{
  const QString given = name.toQString();
  if (!QFileInfo(given).dir().isRelative())
    return CVyString(QDir::toNativeSeparators(given));
  QString base;
  CVySystemServices* hub = GetVySystemServices();
  if (auto* host = dynamic_cast<CVyHostAppServices*>(hub ? hub->GetHostAppServices() : nullptr))
    base = QString::fromStdWString(std::wstring(host->getLASTOPENFOLDER().c_str()));
  if (base.isEmpty()) {
    CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
    CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
    auto* files = profile ? dynamic_cast<CVySystemFilesImpl*>(profile->GetSystemFiles()) : nullptr;
    if (files) {
      const CVySystemFilesImpl::PathList drawings = files->GetDrawingsPath();
      if (!drawings.empty())
        base = drawings.front().toQString();
    }
  }
  if (base.isEmpty())
    return CVyString(QDir::toNativeSeparators(QFileInfo(given).absoluteFilePath()));
  if (!base.endsWith(QLatin1Char('/')) && !base.endsWith(QDir::separator()))
    base += QDir::separator();
  return CVyString(QDir::toNativeSeparators(base + given));
}

int CVyAPIImpl::qpx_file_deleteW(const wchar_t* name)
{
  ResetVCERRNO();
  if (!name)
    return QPX_ERROR;
  const CVyString path = ResolveExplicitFile(CVyString(name));
  if (path.isEmpty() || QFileInfo(path.toQString()).isDir())
    return QPX_ERROR;
  return QFile::remove(path.toQString()) ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_file_deleteA(const char* name)
{
  return name ? qpx_file_deleteW(narrowToWide(name).c_str()) : qpx_file_deleteW(nullptr);
}

int CVyAPIImpl::qpx_file_directory_pW(const wchar_t* name)
{
  ResetVCERRNO();
  if (!name)
    return QPX_ERROR;
  const CVyString path = ResolveSourceFile(CVyString(name));
  if (!path.isEmpty())
    return QFileInfo(path.toQString()).isDir() ? QPX_OK : QPX_ERROR;
  // The search may know files only; a folder named as it stands is still a folder.
  return QFileInfo(qtext(name)).isDir() ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_file_directory_pA(const char* name)
{
  return name ? qpx_file_directory_pW(narrowToWide(name).c_str()) : qpx_file_directory_pW(nullptr);
}

int CVyAPIImpl::qpx_file_sizeW(const wchar_t* name, int* size)
{
  ResetVCERRNO();
  if (!name || !size)
    return QPX_ERROR;
  const CVyString path = ResolveSourceFile(CVyString(name));
  // A missing file has no size: reporting 0 as success would pass for an empty file.
  if (path.isEmpty()) {
    *size = 0;
    return QPX_ERROR;
  }
  const QFileInfo info(path.toQString());
  *size = info.isDir() ? 0 : static_cast<int>(info.size());
  return QPX_OK;
}

int CVyAPIImpl::qpx_file_sizeA(const char* name, int* size)
{
  return name ? qpx_file_sizeW(narrowToWide(name).c_str(), size) : qpx_file_sizeW(nullptr, size);
}

int CVyAPIImpl::qpx_file_systimeW(const wchar_t* name, int* year, int* month, int* dayOfWeek, int* day, int* hour,
                                  int* minute, int* second, int* millisecond)
{
  ResetVCERRNO();
  if (!name)
    return QPX_ERROR;
  const CVyString path = ResolveSourceFile(CVyString(name));
  if (path.isEmpty())
    return QPX_ERROR;
  const QFileInfo info(path.toQString());
  if (!info.exists())
    return QPX_ERROR;
  const QDateTime when = info.lastModified().toLocalTime();
  const QDate date = when.date();
  const QTime time = when.time();
  auto set = [](int* out, int value) {
    if (out)
      *out = value;
  };
  set(year, date.year());
  set(month, date.month());
  set(dayOfWeek, date.dayOfWeek() % 7); // Qt counts Monday 1 to Sunday 7
  set(day, date.day());
  set(hour, time.hour());
  set(minute, time.minute());
  set(second, time.second());
  set(millisecond, time.msec());
  return QPX_OK;
}

int CVyAPIImpl::qpx_file_systimeA(const char* name, int* year, int* month, int* dayOfWeek, int* day, int* hour,
                                  int* minute, int* second, int* millisecond)
{
  const std::wstring wide = narrowToWide(name);
  return qpx_file_systimeW(name ? wide.c_str() : nullptr, year, month, dayOfWeek, day, hour, minute, second,
                           millisecond);
}

int CVyAPIImpl::qpx_file_renameW(const wchar_t* oldName, const wchar_t* newName)
{
  ResetVCERRNO();
  if (!oldName || !newName || !*newName)
    return QPX_ERROR;
  const CVyString from = ResolveExplicitFile(CVyString(oldName));
  if (from.isEmpty())
    return QPX_ERROR;
  const CVyString to = DestinationFile(CVyString(newName));
  // QFile::rename refuses an existing destination, so nothing is overwritten.
  return QFile::rename(from.toQString(), to.toQString()) ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_file_renameA(const char* oldName, const char* newName)
{
  const std::wstring a = narrowToWide(oldName), b = narrowToWide(newName);
  return qpx_file_renameW(oldName ? a.c_str() : nullptr, newName ? b.c_str() : nullptr);
}

int CVyAPIImpl::qpx_file_copyW(const wchar_t* source, const wchar_t* destination, int append, int* size)
{
  ResetVCERRNO();
  if (!source || !destination || !*destination)
    return QPX_ERROR;
  const CVyString from = ResolveSourceFile(CVyString(source));
  if (from.isEmpty() || QFileInfo(from.toQString()).isDir())
    return QPX_ERROR;
  const QString to = DestinationFile(CVyString(destination)).toQString();
  if (QFileInfo(to).absoluteFilePath() == QFileInfo(from.toQString()).absoluteFilePath())
    return QPX_ERROR;
  if (!append) {
    // Qt copies through a temporary file and never overwrites an existing destination.
    if (!QFile::copy(from.toQString(), to))
      return QPX_ERROR;
    if (size)
      *size = static_cast<int>(QFileInfo(to).size());
    return QPX_OK;
  }
  QFile in(from.toQString());
  if (!in.open(QIODevice::ReadOnly))
    return QPX_ERROR;
  const QByteArray added = in.readAll();
  if (in.error() != QFileDevice::NoError)
    return QPX_ERROR;
  // The destination is written whole to a temporary file and put in place only when every byte
  // is on disk, so a failed append leaves it as it was. A link is followed to its target.
  QString target = to;
  const QFileInfo toInfo(to);
  if (toInfo.isSymLink())
    target = toInfo.symLinkTarget();
  QByteArray existing;
  if (QFileInfo::exists(target)) {
    QFile old(target);
    if (!old.open(QIODevice::ReadOnly))
      return QPX_ERROR;
    existing = old.readAll();
    if (old.error() != QFileDevice::NoError)
      return QPX_ERROR;
  }
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly))
    return QPX_ERROR;
  if (out.write(existing) != existing.size() || out.write(added) != added.size()) {
    out.cancelWriting();
    return QPX_ERROR;
  }
  if (!out.commit())
    return QPX_ERROR;
  if (size)
    *size = static_cast<int>(added.size());
  return QPX_OK;
}

int CVyAPIImpl::qpx_file_copyA(const char* source, const char* destination, int append, int* size)
{
  const std::wstring a = narrowToWide(source), b = narrowToWide(destination);
  return qpx_file_copyW(source ? a.c_str() : nullptr, destination ? b.c_str() : nullptr, append, size);
}

// ---- Names -------------------------------------------------------------------------------------

std::wstring CVyAPIImpl::FileNameDirectory(const std::wstring& name)
{
  QString text = QString::fromStdWString(name);
  text.replace(QLatin1Char('\\'), QLatin1Char('/'));
  QString folder = QFileInfo(text).path();
  if (folder.size() == 2 && folder.at(1) == QLatin1Char(':'))
    folder += QLatin1Char('/');
  return QDir::toNativeSeparators(folder).toStdWString();
}

std::wstring CVyAPIImpl::FileNameExtension(const std::wstring& name)
{
  const QString suffix = QFileInfo(QString::fromStdWString(name)).suffix();
  return suffix.isEmpty() ? std::wstring() : (QStringLiteral(".") + suffix).toStdWString();
}

int CVyAPIImpl::qpx_filename_directoryW(const wchar_t* name, wchar_t* buffer, int size)
{
  ResetVCERRNO();
  if (!name)
    return QPX_ERROR;
  VyCopyOut(FileNameDirectory(name), buffer, size);
  return QPX_OK;
}

int CVyAPIImpl::qpx_filename_baseW(const wchar_t* name, wchar_t* buffer, int size)
{
  ResetVCERRNO();
  if (!name)
    return QPX_ERROR;
  VyCopyOut(QFileInfo(qtext(name)).baseName().toStdWString(), buffer, size);
  return QPX_OK;
}

int CVyAPIImpl::qpx_filename_extensionW(const wchar_t* name, wchar_t* buffer, int size)
{
  ResetVCERRNO();
  if (!name)
    return QPX_ERROR;
  VyCopyOut(FileNameExtension(name), buffer, size);
  return QPX_OK;
}

QString CVyAPIImpl::PrivateTempFolder()
{
  // Temporary names of one user live in a folder only that user can enter, so no other user can
  // put a file or a link under a name handed out here.
  const QString folder = QDir::tempPath() + QStringLiteral("/noru-") + QString::number(::getuid());
  const QByteArray path = QFile::encodeName(folder);
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
    return QString();
  struct stat st;
  if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
      (st.st_mode & 077) != 0)
    return QString();
  return folder;
}

int CVyAPIImpl::qpx_filename_mktempW(const wchar_t* pattern, const wchar_t* folder, const wchar_t* extension,
                                     wchar_t* buffer, int size)
{
  ResetVCERRNO();
  QString prefix, suffix;
  if (!pattern || !*pattern) {
    const QString privateFolder = PrivateTempFolder();
    if (privateFolder.isEmpty())
      return QPX_ERROR;
    prefix = privateFolder + QLatin1Char('/') + QStringLiteral("$VL~~");
  } else {
    const QFileInfo info(qtext(pattern));
    QString base;
    if (info.isRelative())
      base = folder && *folder ? qtext(folder) : QDir::tempPath();
    else
      base = info.absolutePath();
    prefix = base + QLatin1Char('/') + info.baseName();
    if (!info.suffix().isEmpty())
      suffix = QLatin1Char('.') + info.suffix();
    else if (extension)
      suffix = qtext(extension);
  }
  // The counter only grows, so a name is tried once per process; the search ends at the field's
  // largest width rather than running on for ever in a full folder.
  for (int tries = 0; tries < 1000000; ++tries) {
    const int value = s_tempCounter++;
    const QString candidate = prefix + QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0')) + suffix;
    const QFileInfo info(candidate);
    if (!info.exists() && !info.isSymLink()) {
      VyCopyOut(QDir::toNativeSeparators(info.absoluteFilePath()).toStdWString(), buffer, size);
      return QPX_OK;
    }
  }
  return QPX_ERROR;
}

namespace
{
template <typename Call>
int narrowBufferCall(CVyAPIImpl& api, char* buffer, int size, Call call)
{
  const unsigned count = size > 0 ? static_cast<unsigned>(size) : 1u;
  wchar_t* wide = api.qpx_strmallocW(count);
  if (!wide)
    return QPX_NOMEM;
  wide[0] = 0;
  const int result = call(wide, static_cast<int>(count));
  VyCopyOut(wideToNarrow(wide), buffer, size);
  api.qpx_strfreeW(wide);
  return result;
}
} // namespace

int CVyAPIImpl::qpx_filename_directoryA(const char* name, char* buffer, int size)
{
  if (!name)
    return QPX_ERROR;
  const std::wstring wide = narrowToWide(name);
  return narrowBufferCall(*this, buffer, size,
                          [&](wchar_t* out, int n) { return qpx_filename_directoryW(wide.c_str(), out, n); });
}

int CVyAPIImpl::qpx_filename_baseA(const char* name, char* buffer, int size)
{
  if (!name)
    return QPX_ERROR;
  const std::wstring wide = narrowToWide(name);
  return narrowBufferCall(*this, buffer, size,
                          [&](wchar_t* out, int n) { return qpx_filename_baseW(wide.c_str(), out, n); });
}

int CVyAPIImpl::qpx_filename_extensionA(const char* name, char* buffer, int size)
{
  if (!name)
    return QPX_ERROR;
  const std::wstring wide = narrowToWide(name);
  return narrowBufferCall(*this, buffer, size,
                          [&](wchar_t* out, int n) { return qpx_filename_extensionW(wide.c_str(), out, n); });
}

int CVyAPIImpl::qpx_filename_mktempA(const char* pattern, const char* folder, const char* extension, char* buffer,
                                     int size)
{
  const std::wstring p = narrowToWide(pattern), f = narrowToWide(folder), e = narrowToWide(extension);
  return narrowBufferCall(*this, buffer, size, [&](wchar_t* out, int n) {
    return qpx_filename_mktempW(pattern ? p.c_str() : nullptr, folder ? f.c_str() : nullptr,
                                extension ? e.c_str() : nullptr, out, n);
  });
}

// ---- Listings ----------------------------------------------------------------------------------

int CVyAPIImpl::qpx_directory_filesW(const wchar_t* folder, const wchar_t* pattern, int mode, qpx_resbufW** list)
{
  ResetVCERRNO();
  if (!list)
    return QPX_ERROR;
  *list = nullptr;
  QDir::Filters filters;
  switch (mode) {
  case -1:
    filters = QDir::Dirs;
    break;
  case 0:
    filters = QDir::Dirs | QDir::Files;
    break;
  case 1:
    filters = QDir::Files;
    break;
  default:
    return QPX_OK;
  }
  filters |= QDir::Hidden | QDir::System | QDir::NoSymLinks;
  QDir dir(folder ? qtext(folder) : QString());
  const QStringList names =
    dir.entryList(QStringList{pattern ? qtext(pattern) : QStringLiteral("*")}, filters, QDir::Unsorted);
  qpx_resbufW* head = nullptr;
  for (const QString& name : names) {
    const std::wstring text = name.toStdWString();
    if (qpxi_resbuf_addW(head, QPX_T_STRING, text.c_str()) != 0) {
      qpx_relrbW(head);
      return QPX_NOMEM;
    }
  }
  *list = head;
  return QPX_OK;
}

int CVyAPIImpl::qpx_directory_filesA(const char* folder, const char* pattern, int mode, qpx_resbufA** list)
{
  if (!list)
    return QPX_ERROR;
  const std::wstring f = narrowToWide(folder), p = narrowToWide(pattern);
  qpx_resbufW* wide = nullptr;
  const int result =
    qpx_directory_filesW(folder ? f.c_str() : nullptr, pattern ? p.c_str() : nullptr, mode, &wide);
  *list = wide ? ConvertToA(wide, 0) : nullptr;
  qpx_relrbW(wide);
  return result;
}
