// The emergency save after a fatal failure, and the hub's temporary files: the lock file of the
// temporary folder and the downloaded copies of referenced URLs.
#include <atomic>
#include <cstdio>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <unistd.h>

#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyfiledata.h"
#include "cvyhostappservices.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemservicesimpl.h"

#include "cvydwlfilemanager.h"
#include "services/cvydrawingrecoverdata.h"
#include "services/cvysystemfilesimpl.h"
#include "services/cvyuserdatafolder.h"
#include "vysafefileqt.h"

namespace
{
constexpr unsigned int kYesNoCritical = 0x14;
constexpr unsigned int kOkCritical = 0x10;
constexpr int kYes = 6;

std::atomic<bool> g_emergency{false};

QString tr(const char* text) { return QCoreApplication::translate("CVySystemServicesImpl", text); }

// The user's own folder for copies that have no better place; empty when there is none.
QString recoveredFolder(bool create)
{
  const QString userData = CVyUserDataFolder::Path(false, create, false).toQString();
  if (userData.isEmpty())
    return QString();
  const QString recovered = userData + QStringLiteral("/Recovered");
  if (create && !QDir().mkpath(recovered))
    return QString();
  return recovered;
}

// The copies the crash handler saved, for the next start: "COPY<tab>DRAWING" a line.
QString copyListPath(bool create)
{
  const QString folder = recoveredFolder(create);
  return folder.isEmpty() ? QString() : folder + QStringLiteral("/emergency-copies.list");
}

// At most this many lines are kept and read: a list nobody empties stays small.
constexpr int kMaxListedCopies = 200;

QByteArray readList(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QByteArray();
  return file.read(kMaxListedCopies * 8192);
}

void listCopies(const QStringList& copies, const QStringList& drawings)
{
  const QString path = copyListPath(true);
  if (path.isEmpty() || copies.isEmpty())
    return;
  QList<QByteArray> lines = readList(path).split('\n');
  lines.removeAll(QByteArray());
  for (int k = 0; k < copies.size(); ++k)
    lines << (copies[k] + QLatin1Char('\t') + drawings.value(k)).toUtf8();
  while (lines.size() > kMaxListedCopies)
    lines.removeFirst();
  QString why;
  if (!VySafeFile::writeFile(path, lines.join('\n') + '\n', &why)) {
    std::fflush(stdout);
    std::fprintf(stderr, "noru: %s\n",
                 tr("The list of emergency copies %1 could not be written: %2").arg(path, why).toLocal8Bit().constData());
    std::fflush(stderr);
  }
}
} // namespace

QStringList CVySystemServicesImpl::TakeEmergencyCopyNotes()
{
  const QString path = copyListPath(false);
  if (path.isEmpty() || !QFileInfo::exists(path))
    return QStringList();
  QStringList notes;
  for (const QByteArray& line : readList(path).split('\n')) {
    const QString text = QString::fromUtf8(line);
    const QString copy = text.section(QLatin1Char('\t'), 0, 0);
    const QString drawing = text.section(QLatin1Char('\t'), 1);
    // A copy the user has moved or removed since needs no word.
    if (copy.isEmpty() || !QFileInfo(copy).isFile())
      continue;
    notes << tr("An emergency copy of %1 was saved when the program ended abnormally: %2")
               .arg(QDir::toNativeSeparators(drawing), QDir::toNativeSeparators(copy));
  }
  // Said once: a later start says nothing of these.
  if (!QFile::remove(path)) {
    QString why;
    VySafeFile::writeFile(path, QByteArray(), &why);
  }
  return notes;
}

QString CVySystemServicesImpl::EmergencyCopyName(const QString& folder, const QString& fileName,
                                                 const QDate& date)
{
  const QFileInfo info(fileName);
  const QString base = info.completeBaseName();
  const QString suffix = info.completeSuffix();
  const QString day = date.toString(Qt::ISODate);
  auto make = [&](const QString& middle) {
    return folder + base + middle + day + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
  };
  QString name = make(QStringLiteral("_recover_"));
  // A link, even one to nothing, is someone else's name: the copy never goes through it.
  auto taken = [](const QString& at) { return QFileInfo::exists(at) || QFileInfo(at).isSymLink(); };
  for (int n = 0; taken(name); ++n)
    name = make(QStringLiteral("_recover_%1_").arg(n));
  return name;
}

QString CVySystemServicesImpl::emergencyFolder(CVyFileData* data)
{
  const QFileInfo info(data->GetFileName().toQString());
  // A drawing never saved has no folder of its own; its name is only relative. A folder the copy
  // cannot be written to (read-only, another user's) would lose the work: the user's folder then.
  if (!data->IsNew() && info.isAbsolute() && QFileInfo(info.absolutePath()).isDir() &&
      ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK) == 0)
    return QDir::toNativeSeparators(info.absolutePath() + QLatin1Char('/'));
  CVyProfileManager* manager = GetVyProfileManager();
  CVyProfile* profile = manager ? manager->ProfileGetCurrent() : nullptr;
  auto* files = profile ? dynamic_cast<CVySystemFilesImpl*>(profile->GetSystemFiles()) : nullptr;
  if (files && !files->GetDrawingsPath().empty()) {
    const QString drawings = files->GetDrawingsPath().front().toQString();
    const QFileInfo place(drawings);
    if (place.isDir() && place.isWritable())
      return drawings;
  }
  // The drawings folder may be the install's or gone: the copy goes where the user's own data is,
  // so that it is saved at all.
  const QString recovered = recoveredFolder(true);
  if (recovered.isEmpty())
    return QString();
  return QDir::toNativeSeparators(recovered + QLatin1Char('/'));
}

void CVySystemServicesImpl::SaveEmergency()
{
  if (g_emergency.exchange(true))
    return;
  SaveEmergencyCopies();
}

void CVySystemServicesImpl::SaveEmergencyUnasked()
{
  if (g_emergency.exchange(true))
    return;
  SaveEmergencyCopies(false);
}

QStringList CVySystemServicesImpl::SaveEmergencyCopies(bool ask)
{
  CVyHostAppServices* host =
    m_pHostAppServices ? m_pHostAppServices : dynamic_cast<CVyHostAppServices*>(GetHostAppServices());
  const QString program = host ? CVyString(host->program()).toQString() : QCoreApplication::applicationName();
  const CVyString title(tr("%1 Alert").arg(program));
  QStringList failed;
  QStringList copies;
  QStringList drawings;
  CVyDocumentManager* manager = GetVyDocumentManager();
  CVyDocumentIteratorPtr it = manager ? manager->NewIterator() : CVyDocumentIteratorPtr();
  if (it.isNull())
    return failed;
  bool attempted = false;
  for (it->Start(); !it->Done(); it->Step()) {
    CVyDocument* document = it->Document();
    CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
    CVyFileData* own = database ? database->GetFileData() : nullptr;
    if (!own)
      continue;
    // Without a question (a signal, a lost display) only the work that would be lost is written.
    if (!ask && database->getDBMOD() == 0 && !own->IsNew())
      continue;
    const QString folder = emergencyFolder(own);
    // A drawing never saved is copied as DXF, the format this build writes.
    const QFileInfo ownName(own->GetFileName().toQString());
    const QString copyName =
      own->IsNew() ? ownName.completeBaseName() + QStringLiteral(".dxf") : ownName.fileName();
    const QString copy =
      folder.isEmpty() ? QString() : EmergencyCopyName(folder, copyName, QDate::currentDate());
    if (copy.isEmpty()) {
      failed << own->GetFileName().toQString();
      continue;
    }
    const QString question =
      tr("The program must close. Before the program closes, you can try to save changes in:\n\n%1\n\nAny "
         "changes that are saved are those prior to the last command you used.\n\nDo you want to try to save "
         "changes?")
        .arg(copy);
    if (ask && MessageBox(CVyString(question), title, kYesNoCritical) != kYes)
      continue;
    // The drawing's own name, before the save names it after its copy.
    const QString drawingName = own->GetFileName().toQString();
    CVyFileDataPtr data = CVyFileData::Create();
    data->Assign(*own);
    const bool neverSaved = data->IsNew();
    data->SetFileName(CVyString(copy));
    if (neverSaved) {
      data->SetFileType(CVyFileData::kDXF);
      data->SetDwgVersion(OdDb::kDHL_1032);
    }
    attempted = true;
    bool saved = false;
    try {
      saved = database->SaveFile(data.get(), true);
    } catch (...) {
      // The next drawing still gets its chance.
    }
    if (saved) {
      copies << copy;
      drawings << drawingName;
      // The drawing now goes by its copy's name and locked it: the process ends, so the lock's
      // file must not stay to tell the next start that someone edits the copy.
      if (CVyFileData* now = database->GetFileData())
        now->Lock(false);
      CVyDwlFileManager::DeleteDwlFile(CVyString(copy));
      CVyDrawingRecoverData::Update(drawingName, nullptr, &copy);
    } else {
      failed << copy;
    }
  }
  // The next start names them: a crash handler can show nothing, and a window may be gone.
  listCopies(copies, drawings);
  if (!ask && (attempted || !failed.isEmpty())) {
    const QString saved =
      failed.isEmpty()
        ? tr("The open drawings were saved as emergency copies: %1").arg(copies.join(QStringLiteral(", ")))
        : tr("These emergency copies could not be saved: %1").arg(failed.join(QStringLiteral(", ")));
    std::fflush(stdout);
    std::fprintf(stderr, "noru: %s\n", saved.toLocal8Bit().constData());
    std::fflush(stderr);
  } else if (attempted) {
    const QString text =
      failed.isEmpty() ? tr("Saving Completed. %1 will now create a crash report.").arg(program)
                       : tr("These copies could not be saved:\n\n%1\n\n%2 will now create a crash report.")
                           .arg(failed.join(QLatin1Char('\n')), program);
    MessageBox(CVyString(text), title, kOkCritical);
  }
  return failed;
}

void CVySystemServicesImpl::LockTempFolder(const CVyString& folder)
{
  const QString path = QDir::cleanPath(QDir::toNativeSeparators(folder.toQString()) + QDir::separator() +
                                       QStringLiteral("XXXXXX.tmp"));
  m_pTempFolderLock.reset();
  m_pTempFolderLock = std::make_unique<QTemporaryFile>(path);
  // Asking for the name links the file into the folder (Qt may create it unnamed at first), so
  // that other programs see the lock.
  if (m_pTempFolderLock->open())
    m_pTempFolderLock->fileName();
  m_pTempFolderLock->setAutoRemove(true);
}

void CVySystemServicesImpl::RemoveTemporaryFiles()
{
  for (const auto& entry : m_mapDownloadedFiles)
    QFile::remove(entry.second.toQString());
  m_pTempFolderLock.reset();
}
