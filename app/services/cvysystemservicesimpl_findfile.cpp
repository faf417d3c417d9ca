// The hub's file search: the name cache and the drawings' caches in front, the SDK's own search,
// then the folders of the current profile; the "File not found" report, references by URL, the
// case-insensitive existence test and the test whether a name can be written.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "DbDatabase.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydatabasehistory.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyfiledata.h"
#include "cvyfindfiledatabasedata.h"
#include "cvyhostappservices.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvyresolvedfiledata.h"
#include "cvysystemservicesimpl.h"
#include "cvytimers.h"
#include "cvyutils.h"
#include "services/cvysystemfilesimpl.h"
#include "services/cvyurldownloader.h"
#include "services/vyfindplainfile.h"

namespace
{
// Turns a file name as written in a drawing, font table or command into an absolute path. FindFile
// drives the work: it asks a cache, then the SDK's search, then FCU_file_find over the current
// profile's folders, with the name first adapted to the kind of file the hint stands for. Results
// live in two places: a session map keyed by the cleaned full name, and a record in the drawing's
// own history keyed by bare file name, used for drawing references. Cached paths are tested
// against the disk before use, so a vanished file leads to a new search. FileExists is the shared
// test beneath both the folder search and the check of names for writing.
constexpr int kHintCount = 12;
constexpr long kOk = 0;
constexpr long kFail = static_cast<long>(0x80004005);

QString tr(const char* text) { return QCoreApplication::translate("CVySystemServicesImpl", text); }

// These hints go to the drawing's cache instead of the session map, but only when FindFile is also
// given a database.
bool isDrawingReferenceHint(int hint) { return hint == 4 || hint == 5 || hint == 9; }
// Font hints add the profile's font folders to the search and make it pass over directories that
// match the name.
bool isFontHint(int hint) { return hint == 1 || hint == 2 || hint == 3 || hint == 8; }

QString absoluteNative(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

// An empty folder stays empty instead of becoming a separator, which would turn a relative name
// into one at the root of the disk.
QString withSeparator(const QString& folder)
{
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator()))
    return folder;
  return folder + QDir::separator();
}

// Only a caller that stores something passes create, so a mere lookup does not push a record onto
// the drawing's history. Null comes back when there is no database, history or stack, or when the
// top record is of another type.
CVyFindFileDatabaseData* findFileData(CVyDatabase* database, bool create)
{
  CVyDatabaseHistory* history = database ? database->GetDatabaseHistory() : nullptr;
  CVyHistoryStack* stack = history ? history->Get(CVyString(L"FINDFILEDATA")) : nullptr;
  if (!stack)
    return nullptr;
  if (stack->IsEmpty() && create)
    stack->Push(CVyFindFileDatabaseData());
  return dynamic_cast<CVyFindFileDatabaseData*>(stack->Top());
}

// Null when there is no manager, no current profile, or the profile's files object is of another
// class; FCU_file_find then goes without the profile's folders.
CVySystemFilesImpl* currentSystemFiles(CVySystemServices* hub)
{
  CVyProfileManager* manager = hub->GetVyProfileManager();
  CVyProfile* profile = manager ? manager->ProfileGetCurrent() : nullptr;
  return profile ? dynamic_cast<CVySystemFilesImpl*>(profile->GetSystemFiles()) : nullptr;
}

CVyDatabase* activeDatabase()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  return document ? document->GetVyDatabase() : nullptr;
}
} // namespace

// Copying tests the disk again: a record marked found becomes not found if its path no longer
// exists. Since storeResolved assigns into the map, this also applies to each record on its way
// into the cache.
CVyResolvedFileData& CVyResolvedFileData::operator=(const CVyResolvedFileData& other)
{
  m_strName = other.m_strName;
  m_strPath = other.m_strPath;
  m_bReported = other.m_bReported;
  m_bFound = other.m_bFound && QFileInfo::exists(other.m_strPath.toQString());
  return *this;
}

// Asks the disk on each call, because the file may vanish after it was cached. A recorded miss is
// never valid, so it does not stop FindFile from searching again.
bool CVyResolvedFileData::IsValid() const { return m_bFound && QFileInfo::exists(m_strPath.toQString()); }

CVyHostAppServices* CVySystemServicesImpl::searchHost()
{
  return dynamic_cast<CVyHostAppServices*>(GetHostAppServices());
}

bool CVySystemServicesImpl::legacyCodeSearch()
{
  CVyHostAppServices* host = searchHost();
  return host && host->getLEGACYCODESEARCH();
}

// Builds the key of the session map. "fonts/../Txt.shx" becomes "TXT.SHX", so spellings that
// differ in case or in redundant parts share one entry. The work is on the text alone: a relative
// name stays relative.
CVyString CVySystemServicesImpl::GetCleanPath(const CVyString& name)
{
  return CVyString(QDir::toNativeSeparators(QDir::cleanPath(name.toQString())).toUpper());
}

// Builds the key of the drawing's cache from the last part of the name: "/a/Plan.dwg" and
// "/b/plan.dwg" both give "PLAN.DWG". LookInDatabaseCache has to deal with such namesakes.
CVyString CVySystemServicesImpl::GetCleanFileName(const CVyString& name)
{
  return CVyString(QFileInfo(QDir::cleanPath(name.toQString())).fileName().toUpper());
}

// Null means the cache is off or the name was never recorded. A record that is returned may still
// describe a miss, so test IsValid before using its path.
const CVyResolvedFileData* CVySystemServicesImpl::GetFileData(const CVyString& name) const
{
  if (!m_bFileNameCacheEnabled)
    return nullptr;
  auto it = m_mapResolvedFiles.find(GetCleanPath(name));
  return it == m_mapResolvedFiles.end() ? nullptr : &it->second;
}

void CVySystemServicesImpl::storeResolved(const CVyString& key, const CVyResolvedFileData& record) const
{
  m_mapResolvedFiles[key] = record;
}

CVyString CVySystemServicesImpl::LookInDatabaseCache(CVyDatabase* database, const CVyString& name) const
{
  CVyFindFileDatabaseData* data = findFileData(database, false);
  if (!data)
    return CVyString();
  auto& map = data->GetData();
  auto it = map.find(GetCleanFileName(name));
  if (it == map.end())
    return CVyString();
  CVyString result = it->second;
  const QString asked = name.toQString();
  // Namesakes share a key, so a name that is itself a file wins over a different cached path. With
  // "/a/Plan.dwg" cached and an existing "/b/Plan.dwg" asked for, the entry is changed to
  // "/b/Plan.dwg" and that is returned.
  if (!result.isEmpty() && QFileInfo(asked).isFile() &&
      asked.compare(result.toQString(), Qt::CaseInsensitive) != 0) {
    it->second = name;
    result = name;
  }
  // A path that is gone counts as no entry, which sends FindFile on to the full search.
  if (!QFileInfo::exists(result.toQString()))
    return CVyString();
  return result;
}

// Replaces an earlier path under the same file name, and does nothing when the drawing has no
// history record to write to.
void CVySystemServicesImpl::AddToDatabaseCache(CVyDatabase* database, const CVyString& name,
                                               const CVyString& path) const
{
  if (CVyFindFileDatabaseData* data = findFileData(database, true))
    data->GetData()[GetCleanFileName(name)] = path;
}

// Only redirects a name that already has a record. True means the record was replaced, not that
// the new path exists: the assignment in storeResolved marks it not found if it is missing.
bool CVySystemServicesImpl::SubstituteFilePathInCache(const CVyString& name, const CVyString& newPath)
{
  if (!GetFileData(name))
    return false;
  const CVyString key = GetCleanPath(name);
  storeResolved(key, CVyResolvedFileData(key, newPath, true, false));
  return true;
}

// Compares the file name alone, in upper case, so "/x/txt.shx" is as silent as "TXT.SHX".
bool CVySystemServicesImpl::ShowErrorMessage(const CVyString& name) const
{
  static const QStringList silent = {QStringLiteral("ACAD.RX"), QStringLiteral("STARTUP.RX"),
                                     QStringLiteral("ACAD.PAT"), QStringLiteral("ACADISO.PAT"),
                                     QStringLiteral("TXT.SHX")};
  return !silent.contains(QFileInfo(name.toQString()).fileName().toUpper());
}

CVyString CVySystemServicesImpl::GetTempLocation() const { return CVyString(QDir::tempPath()); }

long CVySystemServicesImpl::GetFileByHTTPRef(const CVyString& reference, CVyString& localFile) const
{
  // A reference fetched earlier gets the same local copy again without a second download.
  auto known = m_mapDownloadedFiles.find(reference);
  if (known != m_mapDownloadedFiles.end()) {
    localFile = known->second;
    return kOk;
  }
  // Set before the tests that can fail, so that on failure the caller holds the reference itself.
  // FindFile counts on this for hint 0, where it ignores the return value.
  localFile = reference;
  const QString text = reference.toQString();
  if (!text.contains(QLatin1String("://")))
    return kFail;
  const int http = text.toUpper().indexOf(QLatin1String("HTTP://"));
  if (http > 0)
    return kFail;
  // The download goes into a private folder under a name of its own, never over another file.
  CVyUrlDownloader* downloader = CVyUrlDownloader::Get();
  CVyString downloaded;
  if (!downloader || !downloader->Download(reference, downloaded) || downloaded.isEmpty())
    return kFail;
  localFile = downloaded;
  // Recorded both for reuse and for cleanup: RemoveTemporaryFiles deletes the files listed in this
  // map.
  m_mapDownloadedFiles[reference] = downloaded;
  return kOk;
}

// Without exactCase a hit overwrites the name with the path that was found, so callers pass a copy
// when they still need the original. On a miss the name is left alone.
bool CVySystemServicesImpl::FileExists(CVyString& name, bool exactCase)
{
  const QString text = name.toQString();
  // A name without a folder would be looked up in the working directory, which is allowed only
  // with the legacy search on, or without a host to ask.
  if (searchHost() && !legacyCodeSearch() && QFileInfo(text).path() == QLatin1String("."))
    return false;
  if (exactCase)
    return QFile::exists(text);
  // A default QDir is the current directory; it serves names that hold no separator.
  QDir folder;
  QString sought = text;
  if (text.contains(QDir::separator())) {
    const QFileInfo info(text);
    folder = QDir(info.absolutePath());
    sought = info.fileName();
  }
  const QString found = VyFindPlainFile(folder, {sought});
  if (found.isEmpty())
    return false;
  name = CVyString(found);
  return true;
}

// Runs the whole search twice, exact case first. An exact match in a late folder therefore beats a
// match in an earlier folder that differs in case.
short CVySystemServicesImpl::FCU_file_find(const CVyString& name, CVyString& found, int hint)
{
  if (hint < 0 || hint >= kHintCount || name.isEmpty())
    return -1;
  if (FCU_file_find(name, found, hint, true) == 0)
    return 0;
  return FCU_file_find(name, found, hint, false);
}

// One pass over the folders. Only 0 means found; 1 marks an absolute name that was not accepted,
// and -1 the other failures.
short CVySystemServicesImpl::FCU_file_find(const CVyString& name, CVyString& found, int hint, bool exactCase)
{
  if (hint < 0 || hint >= kHintCount || name.isEmpty())
    return -1;
  const QString text = name.toQString();
  for (QChar c : {QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('?'), QLatin1Char('*'), QLatin1Char('|')})
    if (text.contains(c))
      return -1;
  // For hints other than 0 the name as given is tried only in the second pass, the one that
  // ignores case.
  if (hint == 0 || !exactCase) {
    CVyString candidate = name;
    if (FileExists(candidate, exactCase)) {
      found = CVyString(QFileInfo(candidate.toQString()).absoluteFilePath());
      return 0;
    }
  }
  const QString folderPart = QFileInfo(text).path();
  // An absolute name makes no sense appended to a search folder, so the pass ends here. A relative
  // one such as "sub/a.shx" goes on and is tried under each folder.
  if (!folderPart.isEmpty() && folderPart != QLatin1String(".") && text.startsWith(QLatin1Char('/')))
    return 1;

  const bool legacy = legacyCodeSearch();
  if (legacy) {
    CVyDatabase* database = activeDatabase();
    // DWGPREFIX: the folder of the drawing's file.
    const QString drawingName = database ? CVyString(database->getFilename()).toQString() : QString();
    const QString prefix = drawingName.isEmpty() ? QString() : QFileInfo(drawingName).absolutePath();
    if (!prefix.isEmpty()) {
      CVyString candidate(withSeparator(prefix) + text);
      if (FileExists(candidate, exactCase)) {
        found = CVyString(QFileInfo(candidate.toQString()).absoluteFilePath());
        return 0;
      }
    }
  }

  // The order of this list is the order of precedence, since the first hit ends the search. Moving
  // an entry can change which of two namesakes is opened.
  QStringList searchList;
  CVySystemFilesImpl* files = currentSystemFiles(this);
  auto addList = [&searchList](const CVySystemFilesImpl::PathList& list) {
    for (const CVyString& entry : list)
      searchList << entry.toQString();
  };
  if (files) {
    addList(files->GetDrawingsPath());
    searchList << files->GetTemplateDWGPath().toQString() << files->GetPlotStyleTablesPath().toQString();
    addList(files->GetSupportPath());
    searchList << files->GetLinetypesPath().toQString() << files->GetMultilineStylePath().toQString()
               << CVyUtils::applicationDirPath() << files->SetAdditioinalSupportPaths().toQString();
  }
  if (legacy)
    searchList << CVyUtils::workingDirPath();
  if (files) {
    addList(files->GetMenusPath());
    if (isFontHint(hint))
      addList(files->GetFontsPath());
    if (hint == 5)
      searchList << files->GetXRefPath().toQString();
  }
  const QString suffix = QFileInfo(text).suffix().toUpper();
  // Plot style tables may also lie beside the active drawing; that folder comes last.
  if (suffix == QLatin1String("CTB") || suffix == QLatin1String("STB")) {
    if (CVyDatabase* database = activeDatabase())
      searchList << QFileInfo(CVyString(database->getFilename()).toQString()).absolutePath() + QLatin1Char('/');
  }

  for (const QString& entry : searchList) {
    // One profile entry may hold several folders, so "/a;/b" is tried as "/a" and then "/b".
    for (const QString& part : entry.split(QLatin1Char(';'))) {
      CVyString candidate(withSeparator(part) + text);
      if (!FileExists(candidate, exactCase))
        continue;
      const QFileInfo info(candidate.toQString());
      if (isFontHint(hint) && info.isDir())
        continue;
      found = CVyString(info.absoluteFilePath());
      return 0;
    }
  }
  return -1;
}

// Returns an absolute native path, or an empty string when nothing is found. The hint selects the
// cache, the extension added to a bare name and the extra folders searched.
CVyString CVySystemServicesImpl::FindFile(const CVyString& name, bool reportMissing, OdDbDatabase* database,
                                          int hint)
{
  if (name.isEmpty())
    return CVyString();
  CVyIncrementalTimerHelper timer("CVySystemServicesImpl::FindFile", true, true, false);
  const CVyString key = GetCleanPath(name);
  auto* drawing = dynamic_cast<CVyDatabase*>(database);
  const bool drawingReference = database && isDrawingReferenceHint(hint);
  // A reference nested in an external reference is also searched as the receiving drawing knows it.
  CVyDatabase* xrefRoot = drawingReference && m_host ? m_host->GetXrefRootDatabase() : nullptr;

  // A drawing reference is looked up in its own drawing first and then in the root drawing that
  // receives the external reference.
  if (m_bFileNameCacheEnabled) {
    if (drawingReference) {
      CVyString cached = LookInDatabaseCache(drawing, name);
      if (cached.isEmpty() && xrefRoot)
        cached = LookInDatabaseCache(xrefRoot, name);
      if (!cached.isEmpty())
        return cached;
    } else if (const CVyResolvedFileData* record = GetFileData(name)) {
      if (record->IsValid())
        return record->m_strPath;
    }
  }

  QString result;
  CVyHostAppServices* host = searchHost();
  if (host && hint >= 0 && hint < kHintCount) {
    // The base's search: the program's override of findFile would come back here.
    result = CVyString(host->OdDbHostAppServices::findFile(name.toOdString(), database,
                                                           static_cast<OdDbFindFileHint>(hint)))
               .toQString();
  }
  // The SDK may hand the bare name back unchanged, so the drawing's folder is tried for it. For
  // "/jobs/a.dwg" the last slash is at 5, and left(6) gives "/jobs/" to put before the name. Both
  // kinds of slash are recognised.
  if (result == name.toQString() && QFileInfo(result).path() == QLatin1String(".") && database) {
    const QString drawingName = CVyString(database->getFilename()).toQString();
    const int slash = std::max(drawingName.lastIndexOf(QLatin1Char('/')), drawingName.lastIndexOf(QLatin1Char('\\')));
    const QString candidate = drawingName.left(slash + 1) + result;
    if (slash >= 0 && QFileInfo::exists(candidate))
      result = candidate;
  }
  // A result still without a folder would be made absolute against the working directory below, so
  // it is dropped unless the legacy search is on.
  if (host && !host->getLEGACYCODESEARCH() && QFileInfo(result).path() == QLatin1String("."))
    result.clear();
  if (!result.isEmpty()) {
    const CVyString found(absoluteNative(result));
    if (drawingReference) {
      AddToDatabaseCache(drawing, name, found);
      if (xrefRoot)
        AddToDatabaseCache(xrefRoot, name, found);
    } else if (m_bFileNameCacheEnabled)
      storeResolved(key, CVyResolvedFileData(name, found, true, false));
    return found;
  }

  // Only the second search uses the adapted name; the cache key and the message keep the name that
  // was asked for.
  CVyString name2 = name;
  const QString suffix = QFileInfo(name.toQString()).suffix().toUpper();
  const QString ext = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
  auto appendWhenBare = [&](const char* extension) {
    if (ext.isEmpty())
      name2 = CVyString(name.toQString() + QLatin1String(extension));
  };
  // A suffix is added only to names that have none: with hint 1 "txt" becomes "txt.SHX", while
  // "txt.shx" stays. The pass that ignores case lets the upper-case suffix match a lower-case
  // file.
  switch (hint) {
  case 0:
    if (!host || !host->getSECUREREMOTEACCESS()) {
      CVyString local;
      GetFileByHTTPRef(name, local);
      name2 = local;
    }
    break;
  case 1:
  case 2:
    appendWhenBare(".SHX");
    break;
  case 3:
    appendWhenBare(".TTF");
    break;
  case 4: {
    CVyString local;
    // When the name is no URL or cannot be downloaded, its folder is dropped: "/old/a.png" is
    // sought as "a.png" in the search folders.
    if (GetFileByHTTPRef(name, local) == kFail)
      name2 = CVyString(QFileInfo(name.toQString()).fileName());
    else
      name2 = local;
    break;
  }
  case 5:
    appendWhenBare(".DWG");
    break;
  case 6:
    appendWhenBare(".PAT");
    break;
  case 8:
    appendWhenBare(".FMP");
    break;
  default:
    break;
  }

  CVyString found;
  if (FCU_file_find(name2, found, hint) == 0) {
    const CVyString path(absoluteNative(found.toQString()));
    if (!drawingReference && m_bFileNameCacheEnabled)
      storeResolved(key, CVyResolvedFileData(name, path, true, false));
    return path;
  }

  // A miss is reported at most once while the cache is on.
  bool show = false;
  // A record may be here because the file was found earlier and has since vanished. Found records
  // are stored as not yet reported, so the loss can still be announced.
  if (const CVyResolvedFileData* record = GetFileData(name)) {
    show = !record->m_bReported && reportMissing;
  } else {
    storeResolved(key, CVyResolvedFileData(key, CVyString(), false, reportMissing));
    show = reportMissing;
  }
  if (m_bFileNameCacheEnabled)
    m_mapResolvedFiles[key].m_bReported = true;
  // The name as sought counts too: "txt" is sought as "txt.SHX".
  if (show && ShowErrorMessage(name) && ShowErrorMessage(name2))
    Write(CVyString(tr("\nFile not found - %1\n").arg(name.toQString())), nullptr);
  return CVyString();
}

// Returns 0 for a name that exists or can be created, and 5 when creating it fails, for instance
// because the folder is missing.
int CVySystemServicesImpl::FCUI_Valid_File_Name(const CVyString& name, bool exactCase)
{
  CVyString copy = name;
  // The second test catches existing bare names, which FileExists refuses while the legacy search
  // is off.
  if (FileExists(copy, exactCase) || QFileInfo::exists(name.toQString()))
    return 0;
  // Made exclusively, so a file that appears meanwhile is neither opened nor removed.
  QFile probe(name.toQString());
  if (!probe.open(QIODevice::ReadWrite | QIODevice::NewOnly))
    return 5;
  // The probe was created by this call, so it is removed again and the check leaves no empty file
  // behind.
  probe.close();
  probe.remove();
  return 0;
}

// The test that ignores case runs only after the exact one has failed.
bool CVySystemServicesImpl::IsValidFileName(const CVyString& name)
{
  return FCUI_Valid_File_Name(name, true) == 0 || FCUI_Valid_File_Name(name, false) == 0;
}
