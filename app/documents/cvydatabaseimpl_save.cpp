// Saving a drawing: the temporary file beside the target, the backup, the moves and their undoing,
// the file locks and the save notices (with their veto).
#include <atomic>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryFile>
#include <QWidget>

#include "DbField.h"
#include "DbObjectFields.h"
#include "Editor.h"
#include "OdError.h"
#include "OdFileModes.h"
#include "OdStreamBuf.h"
#include "ResBuf.h"
#include "RxSystemServices.h"
#include "SummInfo.h"
#include "DbDxfIo.h"
#include "cvyaccessors.h"
#include "cvydisplaydevice.h"
#include "cvydocumentmanager.h"
#include "cvydwlfilemanager.h"
#include "cvyeditor.h"
#include "cvyhostappservices.h"
#include "cvyio.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysettings.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "cvytimers.h"
#include "cvyviewimpl.h"
#include "cvyutilsbase.h"
#include "documents/cvydatabaseimpl.h"
#include "documents/cvydocumentimpl.h"
#include "hostservices/cvyhostappservicesimpl.h"
#include "DbExtension.h"
#include "cvyrasterimage.h"
#include "vythreadutils.h"
#include "vysafefile.h"

namespace
{
CVyHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

QString nativeName(const QString& path) { return QDir::toNativeSeparators(path); }

// Two names of one file: canonical paths when both exist, else the cleaned absolute paths; case
// counts, as it does on this file system.
bool sameFile(const QString& a, const QString& b)
{
  const QFileInfo ia(a), ib(b);
  const QString ca = ia.canonicalFilePath(), cb = ib.canonicalFilePath();
  if (!ca.isEmpty() && !cb.isEmpty())
    return ca == cb;
  return QDir::cleanPath(ia.absoluteFilePath()) == QDir::cleanPath(ib.absoluteFilePath());
}

bool isRegularFile(const QString& path)
{
  const QFileInfo info(path);
  return info.exists() && info.isFile();
}

// The save kinds the SDK writes, with their save type; -1 for the others.
int sdkSaveType(int kind)
{
  switch (kind) {
  case CVyFileData::kDWG:
  case CVyFileData::kDWT:
  case CVyFileData::kDWS:
  case CVyFileData::kMechanicalDWG:
    return OdDb::kDwg;
  case CVyFileData::kDXF:
    return OdDb::kDxf;
  case CVyFileData::kBinaryDXF:
    return OdDb::kDxb;
  default:
    return -1;
  }
}

// The file record's key of a recovered drawing whose original a save has put in the backup.
constexpr const char* kOriginalInBackupKey = "originalInBackup";

// The moves of one save, undone in reverse when it fails.
struct SaveNames
{
  QString working;
  QString backup;
  QString temporary;
};

// What the save on this thread last said went wrong, for the caller's own message.
thread_local QString t_failure;

std::atomic<bool> g_previewsOff{false};

// A line on the command line, translated in the save's context.
void sayOnCommandLine(const QString& text)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->WriteLine(CVyString(text));
}

// Why the save fails, on the command line and kept for GetLastSaveFailure.
void sayFailure(const QString& reason, const QString& line)
{
  t_failure = reason;
  sayOnCommandLine(line);
}

// Nobody reads the command line of a run without a screen: what went wrong beside a save that
// went through also goes to standard error there.
void sayWarning(const QString& text)
{
  sayOnCommandLine(text);
  if (!CVyTestUtils::IsGUIEnabled() || QGuiApplication::platformName() == QLatin1String("offscreen")) {
    std::fflush(stdout);
    std::fprintf(stderr, "noru: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
  }
}

// The size of a drawing's preview: a window's picture keeps its aspect at this width.
constexpr int kPreviewWidth = 256;
constexpr int kPreviewHeight = 192;

void putLE(std::vector<OdUInt8>& out, std::uint32_t value, int bytes)
{
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<OdUInt8>(value >> (8 * i)));
}

// A palette picture as the file keeps a preview: a bitmap's info header, 256 colours and the rows
// bottom up, each padded to 4 bytes (8 bits a pixel whatever few colours it uses).
std::vector<OdUInt8> bitmapOf(const QImage& picture)
{
  std::vector<OdUInt8> out;
  if (picture.isNull() || picture.format() != QImage::Format_Indexed8)
    return out;
  const int w = picture.width(), h = picture.height();
  const int stride = (w + 3) / 4 * 4;
  putLE(out, 40, 4);
  putLE(out, static_cast<std::uint32_t>(w), 4);
  putLE(out, static_cast<std::uint32_t>(h), 4);
  putLE(out, 1, 2);
  putLE(out, 8, 2);
  putLE(out, 0, 4); // no compression
  putLE(out, static_cast<std::uint32_t>(stride * h), 4);
  putLE(out, 2835, 4); // 72 dots per inch
  putLE(out, 2835, 4);
  putLE(out, 256, 4);
  putLE(out, 0, 4);
  const QVector<QRgb> colours = picture.colorTable();
  for (int i = 0; i < 256; ++i) {
    const QRgb c = i < colours.size() ? colours[i] : 0;
    out.push_back(static_cast<OdUInt8>(qBlue(c)));
    out.push_back(static_cast<OdUInt8>(qGreen(c)));
    out.push_back(static_cast<OdUInt8>(qRed(c)));
    out.push_back(0);
  }
  for (int y = h - 1; y >= 0; --y) {
    const uchar* row = picture.constScanLine(y);
    out.insert(out.end(), row, row + w);
    out.insert(out.end(), static_cast<std::size_t>(stride - w), 0);
  }
  return out;
}

// The bytes of a drawing file's preview, as the drawing library's extension makes it (the
// drawing's window picture, or the drawing rendered off-screen when it shows in none and has no
// preview yet): a bitmap without its file header. Empty when there is no picture: the preview the
// drawing has stays.
std::vector<OdUInt8> drawingPreview(CVyDatabaseImpl& db)
{
  std::vector<OdUInt8> bytes;
  CVyDbExtension* extension = GetVyDbExtension();
  if (!extension)
    return bytes;
  VyThreadUtils::Task::StaticExecuteInMainThread(
    [&]() {
      QImage picture;
      // A preview the drawing brought along (another program's) stays while it still shows the
      // drawing: an unchanged drawing without a window keeps it; once changed, it is rendered
      // off-screen in the view it keeps.
      if (!oddbDxfThumbnail(&db).empty() && db.getDBMOD() == 0) {
        CVySystemServices* hub = GetVySystemServices();
        CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
        CVyDocument* document = manager ? manager->GetVyDocument(&db) : nullptr;
        QImage window;
        if (!document || !document->GetScreenPicture(window))
          return;
      }
      try {
        OdGiRasterImagePtr made = extension->GetThumbnailImage(&db, kPreviewWidth, kPreviewHeight);
        CVyRasterImage* raster = CVyGiRasterImage::rasterOf(made.get());
        picture = raster ? raster->GetImage() : QImage();
      } catch (const OdError&) {
        // no preview rather than no drawing
        return;
      }
      if (picture.isNull())
        return;
      bytes = bitmapOf(picture.convertToFormat(QImage::Format_Indexed8));
    },
    true, false);
  return bytes;
}

} // namespace

// The window's picture for the drawing's preview: only of the active document's OpenGL window
// while it shows on a screen (another drawing's window would cover it, leaving it blank).
bool CVyDocumentImpl::GetScreenPicture(QImage& picture)
{
  bool taken = false;
  VyThreadUtils::Task::StaticExecuteInMainThread(
    [&]() {
      CVyDisplayDevice* device = GetVyPaintingDevice();
      CVyDisplayContext* context = device ? device->GetDisplayContext() : nullptr;
      const QWidget* window = context ? context->GetWidget() : nullptr;
      if (!window || !window->isVisible() || device->GetDeviceType() != 0 || this != ACTIVE_DOCUMENT())
        return;
      picture = device->GetScreenPicture(context->GetWidth(), context->GetHeight());
      taken = !picture.isNull();
    },
    true, false);
  return taken;
}

namespace
{
// The view the drawing's window shows on a screen becomes the view the drawing keeps, as any
// zoom's already is; a window nobody sees (a batch run without a display) changes nothing.
void keepShownView(CVyDatabaseImpl& db)
{
  VyThreadUtils::Task::StaticExecuteInMainThread(
    [&]() {
      CVySystemServices* hub = GetVySystemServices();
      CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
      auto* document = manager ? dynamic_cast<CVyDocumentImpl*>(manager->GetVyDocument(&db)) : nullptr;
      CVyDisplayDevice* device = document ? document->GetVyPaintingDevice() : nullptr;
      CVyDisplayContext* context = device ? device->GetDisplayContext() : nullptr;
      const QWidget* window = context ? context->GetWidget() : nullptr;
      CVyViewImpl* view = device ? device->GetActiveView() : nullptr;
      if (!view || !window || !window->isVisible() || !CVyTestUtils::IsDesktopShown())
        return;
      try {
        CVyDisplayDevice::StoreView(*view, &db);
      } catch (const OdError&) {
        // the drawing is saved with the view it had
      }
    },
    true, false);
}

// Writes the drawing into the temporary file through the SDK; false when the SDK refuses it or
// the data does not reach the disk, with the reason on the command line.
bool writeThroughSdk(CVyDatabaseImpl& db, const CVyFileData& data, int saveType, const QString& temporary,
                     const struct stat* like)
{
  CVyHostAppServices* host = hostServices();
  const bool dwgKind = saveType == OdDb::kDwg;
  const bool thumbnail = dwgKind && (!host || host->getRASTERPREVIEW());
  const int precision = host ? host->getDXFPREC() : 16;
  OdDb::DwgVersion version = data.GetDwgVersion();
  if (version < OdDb::kDHL_1009)
    version = OdDb::kDHL_1032;
  try {
    keepShownView(db);
    // Fields show what they read at the save, when the drawing's FIELDEVAL asks for it. Their
    // evaluators (the sheet set service among them) belong to the main thread.
    OdResBufPtr fieldEval = db.getSysVar(OdString(L"FIELDEVAL"));
    if (fieldEval.isNull() || (fieldEval->getInt16() & OdDbField::kOnSave))
      VyThreadUtils::Task::StaticExecuteInMainThread([&]() { odDbEvaluateFields(&db, OdDbField::kOnSave); },
                                                     true, false);
    // A DXF file carries the preview the extension makes of it.
    if (saveType != OdDb::kDwg && (!host || host->getRASTERPREVIEW()) && !g_previewsOff.load()) {
      const std::vector<OdUInt8> preview = drawingPreview(db);
      if (!preview.empty())
        oddbSetDxfThumbnail(&db, preview);
    }
    // The extents as the drawing stands, also once nothing is left of it; after the preview,
    // which asks whether the drawing changed in the run. Its reactors are the main thread's.
    VyThreadUtils::Task::StaticExecuteInMainThread([&]() { CVyDisplayDevice::StoreDrawingExtents(&db); }, true,
                                                   false);
    OdDbDatabaseSummaryInfoPtr info = oddbGetSummaryInfo(&db);
    if (!info.isNull()) {
      info->setLastSavedBy(CVyString(CVyUtilsBase::getUserName()).toOdString());
      oddbPutSummaryInfo(info.get());
    }
    OdWrFileBufPtr stream = OdWrFileBuf::createObject();
    // Made anew: a link or file planted at the temporary's name is never written through.
    stream->open(CVyString(temporary).toOdString(), Oda::kShareDenyNo, Oda::kFileRead | Oda::kFileWrite,
                 Oda::kCreateNew);
    if (like)
      VySafeFile::keepModeAndOwner(stream->handle(), *like);
    db.writeFile(stream.get(), static_cast<OdDb::SaveType>(saveType), version, thumbnail, precision);
    // On the disk before it replaces the old file; a write that did not reach it (full, quota)
    // shows here or when the file is closed.
    stream->sync();
    stream->close();
    return true;
  } catch (const OdError& error) {
    const QString reason = CVyString(error.description()).toQString();
    sayFailure(reason, QCoreApplication::translate("CVyDatabase", "The drawing could not be written: %1").arg(reason));
    return false;
  }
}

// The backup as a second name of the working file where both lie on one file system, else a
// copy: either way the working file stays at its name until the new one replaces it. It is made
// under a staging name and renamed over the earlier backup, so that a save stopped at any moment
// leaves a whole backup.
// False with the system's reason in why.
bool makeBackup(const QString& working, const QString& backup, QString& why)
{
  const QString staged = backup + QStringLiteral(".tmp");
  QFile::remove(staged);
  const QByteArray from = QFile::encodeName(working), to = QFile::encodeName(staged);
  std::string error;
  const bool made = ::link(from.constData(), to.constData()) == 0 ||
                    VySafeFile::copyInto(from.toStdString(), to.toStdString(), &error);
  if (made && std::rename(to.constData(), QFile::encodeName(backup).constData()) == 0)
    return true;
  if (made)
    error = std::strerror(errno);
  why = QString::fromLocal8Bit(error.c_str());
  QFile::remove(staged);
  return false;
}

// Writes the temporary file by kind; false for a kind that cannot be written.
bool writeTemporary(CVyDatabaseImpl& db, const CVyFileData& data, const QString& temporary,
                    const struct stat* like)
{
  const int kind = data.GetFileType();
  const int saveType = sdkSaveType(kind);
  if (saveType >= 0)
    return writeThroughSdk(db, data, saveType, temporary, like);
  CVySystemServices* hub = GetVySystemServices();
  CVyIO* io = hub ? hub->GetVyIO() : nullptr;
  switch (kind) {
  case CVyFileData::kDWF:
    return io && io->WriteDWFFile(&db, CVyString(temporary));
  case CVyFileData::kCOLLADA: {
    CVyHostAppServices* host = hostServices();
    return io && host && (host->getDEBUGMODE2() & 1) && io->WriteCOLLADAFile(&db, CVyString(temporary));
  }
  default:
    // The product's own format and SHP have no writer here: such a save fails rather than
    // report a file that was never written.
    return false;
  }
}

// Replaces the working file by the temporary one in one step, so that no moment leaves the
// drawing without a file.
bool moveIntoPlace(const QString& temporary, const QString& working)
{
  std::string error;
  const bool renamed = VySafeFile::replace(QFile::encodeName(temporary).toStdString(),
                                           QFile::encodeName(working).toStdString(), &error);
  if (!error.empty()) {
    const QString reason = QString::fromLocal8Bit(error.c_str());
    if (renamed)
      sayOnCommandLine(QCoreApplication::translate("CVyDatabase", "The drawing could not be written: %1").arg(reason));
    else
      sayFailure(reason, QCoreApplication::translate("CVyDatabase", "The drawing could not be written: %1").arg(reason));
  }
  // Renamed but the folder not synced: the name holds the new drawing, and the line says the rest.
  return renamed;
}
} // namespace

bool CVyDatabaseImpl::SaveFileImpl(const CVyFileData* target, bool noBackup)
{
  t_failure.clear();
  const bool saved = SaveFileSteps(target, noBackup);
  m_lastSaveFailure = CVyString(saved ? QString() : t_failure);
  return saved;
}

bool CVyDatabaseImpl::SaveFileSteps(const CVyFileData* target, bool noBackup)
{
  CVyIncrementalTimerHelper timer("CVyDatabaseImpl::SaveFile", true, true, false);
  CVyFileData* own = m_fileData.get();

  // A read-only drawing may only be saved under another name.
  if (own->IsReadOnly()) {
    if (!target || sameFile(target->GetFileName().toQString(), own->GetFileName().toQString()))
      return false;
    own->SetReadOnly(false);
  }

  CVyFileDataPtr working = CVyFileData::Create();
  working->Assign(target ? *target : *own);

  const bool ownWasLocked = own->IsLocked();
  if (ownWasLocked)
    own->Lock(false);

  SaveNames names;
  names.working = working->GetFileName().toQString();
  // A drawing opened through a symbolic link is saved where the link points; the link stays.
  const QString real =
    QFile::decodeName(VySafeFile::resolve(QFile::encodeName(names.working).toStdString()).c_str());
  if (working->IsLockedElsewhere()) {
    if (ownWasLocked)
      own->Lock(true);
    CVySystemServices* hub = GetVySystemServices();
    if (hub) {
      CVyHostAppServices* host = hostServices();
      const QString text = QCoreApplication::translate(
                             "CVyDatabase", "%1 exists and is open\nfor editing in another session or by "
                                            "another user\nand cannot be replaced.")
                             .arg(names.working);
      hub->MessageBox(CVyString(text), host ? CVyString(host->program()) : CVyString(), 64);
    }
    return false;
  }
  working->Lock(true);

  // A drawing recovery left parts out of keeps its original: it is saved over it only when the
  // user (or the run) agreed to the recovery, and the original then stays in the backup, which
  // later saves leave alone.
  const QVariantMap recovery = own->GetPropertyMap();
  const QString losses =
    recovery.value(QLatin1String(CVyHostAppServicesImpl::kRecoveredLossesKey)).toString();
  const bool overRecoveredOriginal =
    !losses.isEmpty() && sameFile(names.working, own->GetFileName().toQString());
  const bool originalInBackup = recovery.value(QLatin1String(kOriginalInBackupKey)).toBool();
  if (overRecoveredOriginal &&
      !recovery.value(QLatin1String(CVyHostAppServicesImpl::kRecoveryAgreedKey)).toBool()) {
    working->Lock(false);
    if (ownWasLocked)
      own->Lock(true);
    sayOnCommandLine(QCoreApplication::translate(
                       "CVyDatabase", "%1 is not saved over: %2. Save the drawing under another name.")
                       .arg(nativeName(names.working), losses));
    return false;
  }
  // ISAVEBAK off: no save keeps a backup, whichever command saves; the original of a recovered
  // drawing still goes there, as nothing else keeps it.
  if (CVyHostAppServices* services = hostServices())
    if (!services->getISAVEBAK())
      noBackup = true;
  if (overRecoveredOriginal)
    noBackup = originalInBackup;

  const QFileInfo workingInfo(real);
  QString folder = workingInfo.canonicalPath();
  if (folder.isEmpty())
    folder = workingInfo.absolutePath();
  const QString defaultBackup =
    nativeName(folder + QLatin1Char('/') + workingInfo.completeBaseName() + QStringLiteral(".bak"));
  names.backup = getBakFileNameBasedOnMOVEBAK(CVyString(defaultBackup), working).toQString();
  names.temporary =
    QFile::decodeName(VySafeFile::temporaryFor(QFile::encodeName(real).toStdString()).c_str());
  // A temporary a stopped save left goes (a link there is unlinked, never followed).
  QFile::remove(names.temporary);
  struct stat old
  {};
  const bool hadFile = ::stat(QFile::encodeName(real).constData(), &old) == 0 && S_ISREG(old.st_mode);

  const int kind = working->GetFileType();
  int announced = 0;
  if (sdkSaveType(kind) >= 0)
    announced = working->GetDwgVersion();
  else if (kind == CVyFileData::kZAZ)
    announced = working->GetZazVersion();

  // The SDK's event reactors hear of every save; the kernel's reactors, of a program editor.
  OdEditorPtr ed = odedEditor();
  CVyEditor* vyEditor = dynamic_cast<CVyEditor*>(ed.get());
  const OdString odName = CVyString(names.working).toOdString();
  VyThreadUtils::Task::StaticExecuteInMainThread(
    [&]() {
      if (vyEditor)
        vyEditor->AllowVeto();
      if (!ed.isNull())
        CVyDbExtension::StaticExecuteInMainThread([&]() { ed->fire_beginSave(this, odName); });
      if (vyEditor)
        vyEditor->FireVyReactors([&](CVyEditorReactor* r) { r->beginSaveEx(this, odName, kind, announced); });
    },
    true, false);

  bool saved = false;
  bool written = false;
  bool backupMade = false;
  // Every reactor told of the save's beginning hears its end, also when the write throws: some
  // set parts of the drawing aside while it is written.
  const auto fireEnd = [&]() {
    VyThreadUtils::Task::StaticExecuteInMainThread(
      [&]() {
        if (ed.isNull())
          return;
        CVyDbExtension::StaticExecuteInMainThread([&]() {
          if (saved)
            ed->fire_saveComplete(this, odName);
          else
            ed->fire_abortSave(this);
        });
      },
      true, false);
  };
  const bool vetoed = vyEditor && vyEditor->IsVeto();
  if (!vetoed) {
    try {
      written = writeTemporary(*this, *working, names.temporary, hadFile ? &old : nullptr);
    } catch (...) {
      QFile::remove(names.temporary);
      working->Lock(false);
      if (ownWasLocked && !own->IsReadOnly() && QFileInfo::exists(own->GetFileName().toQString()))
        own->Lock(true);
      fireEnd();
      throw;
    }
    working->Lock(false);
    if (written) {
      SetTitled(true);
      if (!noBackup && isRegularFile(real)) {
        const QFileInfo backupInfo(names.backup);
        if (backupInfo.exists() && !backupInfo.isFile() && !backupInfo.isSymLink()) {
          sayWarning(
            QCoreApplication::translate("CVyDatabase", "No backup was made: \"%1\" is not a file.")
              .arg(names.backup));
        } else {
          QString why;
          backupMade = makeBackup(real, names.backup, why);
          if (!backupMade)
            sayWarning(
              QCoreApplication::translate("CVyDatabase", "No backup was made: \"%1\" could not be written: %2")
                .arg(names.backup, why));
        }
      }
      // Without its backup the recovered drawing's original would be lost.
      if (overRecoveredOriginal && !originalInBackup && !backupMade) {
        sayFailure(
          QCoreApplication::translate("CVyDatabase", "its original could not be kept"),
          QCoreApplication::translate("CVyDatabase", "%1 is not saved over: its original could not be kept.")
            .arg(nativeName(names.working)));
        written = false;
      }
      // One rename replaces the old file: the drawing's name always holds a whole file.
      if (written && isRegularFile(names.temporary))
        saved = moveIntoPlace(names.temporary, real);
    }
    // Whatever reached the temporary file of a failed save goes; the working file was never moved.
    if (!saved)
      QFile::remove(names.temporary);
  } else {
    working->Lock(false);
  }

  fireEnd();

  // The lock-info this save made for a target it did not take over, and that of a file the
  // drawing left for another name, go with their locks.
  const QString ownName = own->GetFileName().toQString();
  const bool otherFile = !sameFile(names.working, ownName);
  if (!saved && otherFile)
    CVyDwlFileManager::DeleteDwlFile(CVyString(names.working));
  if (saved && otherFile && ownWasLocked)
    CVyDwlFileManager::DeleteDwlFile(CVyString(ownName));
  if (saved && overRecoveredOriginal) {
    QVariantMap kept = recovery;
    kept.insert(QLatin1String(kOriginalInBackupKey), true);
    working->SetPropertyMap(kept);
    own->SetPropertyMap(kept);
  }
  if (target && saved) {
    own->Assign(*working);
    OdRxSystemServices* system = odSystemServices();
    own->SetReadOnly(system && !system->accessFile(odName, Oda::kFileWrite));
  }
  // The drawing's own file is locked again; a file that is not there is not made for it.
  if (!own->IsReadOnly() && QFileInfo::exists(own->GetFileName().toQString()))
    own->Lock(true);
  return saved;
}

void CVyDatabaseImpl::SetPreviewsOff(bool off) { g_previewsOff.store(off); }

bool CVyDatabaseImpl::WriteCopy(const QString& path, QString* why)
{
  t_failure.clear();
  CVyFileDataPtr working = CVyFileData::Create();
  working->Assign(*m_fileData);
  working->SetFileName(CVyString(path));
  if (working->GetFileType() != CVyFileData::kDXF) {
    working->SetFileType(CVyFileData::kDXF);
    working->SetDwgVersion(OdDb::kDHL_1032);
  }
  const QString real = QFile::decodeName(VySafeFile::resolve(QFile::encodeName(path).toStdString()).c_str());
  const QString temporary =
    QFile::decodeName(VySafeFile::temporaryFor(QFile::encodeName(real).toStdString()).c_str());
  QFile::remove(temporary);
  struct stat old
  {};
  const bool hadFile = ::stat(QFile::encodeName(real).constData(), &old) == 0 && S_ISREG(old.st_mode);
  // What the write itself sets (extents, the summary) is no change of the user's.
  const short dbmod = getDBMOD();
  bool saved = false;
  try {
    saved = writeTemporary(*this, *working, temporary, hadFile ? &old : nullptr) && isRegularFile(temporary) &&
            moveIntoPlace(temporary, real);
  } catch (const OdError& error) {
    t_failure = CVyString(error.description()).toQString();
  }
  if (!saved)
    QFile::remove(temporary);
  setDBMOD(dbmod);
  if (why)
    *why = saved ? QString() : (t_failure.isEmpty() ? QCoreApplication::translate("CVyDatabase", "not written")
                                                    : t_failure);
  return saved;
}

CVyString CVyDatabaseImpl::getBakFileNameBasedOnMOVEBAK(const CVyString& defaultBackup,
                                                        const CVyFileDataPtr& working)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* manager = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* fixed = manager ? manager->ProfileGetFixed() : nullptr;
  CVySettings* settings = fixed ? fixed->GetSettings() : nullptr;
  if (!settings || working.isNull())
    return defaultBackup;
  OdResBufPtr value = settings->Read(CVyString(QStringLiteral("SETBACKUPFOLDER")),
                                     CVyString(QStringLiteral("setbackupfolder")), CVySettings::kText);
  const QString backupFolder = value.isNull() ? QString() : CVyString(value->getString()).toQString();
  if (backupFolder.isEmpty())
    return defaultBackup;
  if (QFileInfo::exists(defaultBackup.toQString()))
    QFile::remove(defaultBackup.toQString());
  const QString candidate =
    nativeName(backupFolder + QLatin1Char('/') +
               QFileInfo(working->GetFileName().toQString()).completeBaseName() + QStringLiteral(".bak"));
  // The folder takes the backup when a new file can be made in it; an existing backup there is
  // not touched by the probe.
  QTemporaryFile probe(backupFolder + QStringLiteral("/probe_XXXXXX"));
  if (probe.open())
    return CVyString(candidate);
  return defaultBackup;
}
