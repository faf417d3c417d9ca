// Reading and recovering drawing files: the reader by the file's extension, the report of a
// failure, the recovery with its audit report file, and the file data the drawing keeps.
#include <algorithm>
#include <memory>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>

#include "DbDatabase.h"
#include "DbDxfIo.h"
#include "DbExtension.h"
#include "Editor.h"
#include "OdError.h"
#include "RxSysRegistry.h"
#include "RxSystemServices.h"
#include "cvyaccessors.h"
#include "cvyauditinfoonlytofile.h"
#include "cvydatabase.h"
#include "cvyeditor.h"
#include "cvydwlfilemanager.h"
#include "cvyfiledata.h"
#include "cvyfilelockmanager.h"
#include "cvyio.h"
#include "cvyresources.h"
#include "cvysystemservices.h"
#include "cvytimers.h"
#include "cvyutils.h"
#include "hostservices/cvyhostappservicesimpl.h"
#include "services/cvyprogressor.h"
#include "vyquotedtext.h"
#include "vythreadutils.h"
#include "vysafefile.h"

namespace
{
// The first two are bits of DEBUGMODE, the third is a bit of DEBUGMODE2. The second works in
// reverse: when it is set, readFile recovers without asking.
constexpr int kPartialLoadBit = 0x4;
constexpr int kNoRecoveryQuestionBit = 0x800000;
constexpr int kColladaBit = 0x1;

CVyString tr(const char* text) { return CVyString(QCoreApplication::translate("CVyDatabase", text)); }

// A message box of the hub, shown on the main thread while the caller waits; 0 without a hub.
int messageBox(const CVyString& text, const CVyString& caption, unsigned int style)
{
  // Stays 0 when no hub shows the box, so a caller that compares with a certain button takes that
  // as a refusal.
  int answer = 0;
  VyThreadUtils::Task::StaticExecuteInMainThread(
    [&] {
      if (CVySystemServices* hub = GetVySystemServices())
        answer = hub->MessageBox(text, caption, style);
    },
    true, true);
  return answer;
}

// On the main thread, where the command line and a batch run's echo take it, also for a drawing
// read on a worker thread (a scripted _OPEN).
void writeLine(const CVyString& text)
{
  VyThreadUtils::Task::StaticExecuteInMainThread(
    [&] {
      if (CVySystemServices* hub = GetVySystemServices())
        hub->WriteLine(text, nullptr, false);
    },
    true, true);
}

// What the reader mended or left out of a drawing, on the command line (the audit report file,
// when AUDITCTL asks for one, has the lines too).
void reportRepairs(OdDbDatabase* database)
{
  const std::vector<OdString> lines = oddbDxfReadRepairs(database);
  // At most 20 lines are printed, the rest are counted: of 25 repairs the command line shows 20
  // and "... and 5 more".
  const std::size_t shown = std::min<std::size_t>(lines.size(), 20);
  // The lines quote the file's own text: shown shortened, with its control bytes escaped, and as
  // text in the command window, which takes HTML.
  for (std::size_t i = 0; i < shown; ++i)
    writeLine(CVyString(VyQuotedText(CVyString(lines[i]).toQString(), 300).toHtmlEscaped()));
  if (lines.size() > shown)
    writeLine(CVyString(QCoreApplication::translate("CVyDatabase", "... and %1 more; see the audit report.")
                          .arg(lines.size() - shown)));
}

// Null when there is no registry or it holds no editor; callers check before they use the result.
OdEditorPtr editor()
{
  OdRxDictionaryPtr registry = odrxSysRegistry();
  if (registry.isNull())
    return OdEditorPtr();
  return OdEditor::cast(registry->getAt(OdString(ODED_EDITOR_OBJECT)));
}

// Sends the begin or the end event of an opening from the main thread, so that reactors are called
// there even when the drawing is read on a worker thread. Without an editor nothing is sent.
void fireOpen(bool begin, const OdString& fileName)
{
  CVyDbExtension::StaticExecuteInMainThread([&] {
    OdEditorPtr ed = editor();
    if (ed.isNull())
      return;
    if (begin)
      ed->fire_beginDwgOpen(fileName);
    else
      ed->fire_endDwgOpen(fileName);
  });
}

// cancelDwgOpen is reached through the reactors of CVyEditor, so an editor of another type gets no
// such event.
void fireCancelled(const OdString& fileName)
{
  OdSmartPtr<CVyEditor> ed = CVyEditor::cast(editor());
  if (ed.isNull())
    return;
  for (const CVyEditorReactorPtr& reactor : ed->GetVyReactors()) {
    if (!reactor.isNull())
      reactor->cancelDwgOpen(fileName);
  }
}

// Mechanical only if both the program and the drawing are. A null database gives the plain kind,
// so callers can pass the result of a failed read unchecked.
int kindOfDwg(OdDbDatabase* database)
{
  CVyResources* resources = GetVyResources();
  if (database && resources && resources->IsMechanical() && CVyUtils::isMechanicalDWG(database))
    return CVyFileData::kMechanicalDWG;
  return CVyFileData::kDWG;
}

// A DXF file read back as what it is, so that QSAVE keeps its form (binary or text).
int kindOfDxf(const OdString& fileName)
{
  QFile file(CVyString(fileName).toQString());
  if (!file.open(QIODevice::ReadOnly))
    return CVyFileData::kDXF;
  // The first 32 bytes are handed to the format check. Whatever is not recognised as binary counts
  // as text DXF, as does a file that cannot be opened.
  const QByteArray head = file.read(32);
  return oddbSniffFileFormat(head.constData(), static_cast<std::size_t>(head.size())) ==
             OdDbFileFormat::kDxfBinary
           ? CVyFileData::kBinaryDXF
           : CVyFileData::kDXF;
}

// Without system services the answer is no, and handOver then marks the drawing read-only.
bool writable(const OdString& fileName)
{
  OdRxSystemServices* services = odrxSystemServices();
  return services && services->accessFile(fileName, static_cast<int>(Oda::kFileWrite));
}

// The version, the read-only flag and the input of a drawing read; the drawing then keeps a copy
// of the record and, when the file may be written, its lock.
void handOver(OdDbDatabase* database, CVyFileData& record, const OdString& fileName, bool keepInput)
{
  // The record must be complete before SetFileData below, because a later change to it would not
  // reach the drawing's copy.
  record.SetDwgVersion(database->originalFileVersion());
  const bool canWrite = writable(fileName);
  record.SetReadOnly(!canWrite);
  // Held by another session (another noru, another user): said, so that nobody edits a copy
  // believing it can be saved.
  const QString path = CVyString(fileName).toQString();
  // The message needs all three: write access refused, permissions that would allow writing, and a
  // lock held elsewhere. A file that is merely write-protected opens read-only without it.
  if (!canWrite && QFileInfo(path).isWritable() && CVyFileLockManager::Get()->IsLockedElsewhere(path)) {
    const auto [user, since] = CVyDwlFileManager::ReadDwlFile(CVyString(fileName));
    const QString holder = user.isEmpty() ? QCoreApplication::translate("CVyDatabase", "another session")
                                          : QCoreApplication::translate("CVyDatabase", "%1 since %2")
                                              .arg(VyQuotedText(user.toQString(), 100),
                                                   VyQuotedText(since.toQString(), 100));
    writeLine(CVyString(QCoreApplication::translate("CVyDatabase", "%1 is in use by %2; it is opened read-only.")
                          .arg(VyQuotedText(QDir::toNativeSeparators(path), 500), holder)));
  }
  // readFile passes its partial-load flag as keepInput, so the input stays open just for a drawing
  // loaded in part.
  if (!keepInput)
    database->closeInput();
  if (CVyDatabase* drawing = dynamic_cast<CVyDatabase*>(database)) {
    drawing->SetFileData(record);
    // The lock is taken through the drawing's own copy of the record, not through the caller's, so
    // that it belongs to the drawing.
    if (canWrite && drawing->GetFileData())
      drawing->GetFileData()->Lock(true);
  }
}

CVyHostAppServicesImpl::RecoveryLossHandler& recoveryLossHandler()
{
  // One handler serves all instances. As a local static it is built on first use, so it can be set
  // whatever the order in which other static objects are built.
  static CVyHostAppServicesImpl::RecoveryLossHandler handler;
  return handler;
}

// What a recovery left out of a drawing (an entity, a table record, an object or the rest of the
// file), in one line naming the file; empty when it only mended. The file's own text in it is
// quoted, as in every other message: a NUL would cut the line where it is printed.
QString lossesOf(OdDbDatabase* database, const QString& path)
{
  const std::vector<OdString> left = oddbDxfReadLosses(database);
  if (left.empty())
    return QString();
  // Only the first loss is quoted, the others are counted: three losses give the first one and "
  // (and 2 more)".
  QString what = VyQuotedText(CVyString(left.front()).toQString(), 300);
  if (left.size() > 1)
    what += QCoreApplication::translate("CVyDatabase", " (and %1 more)").arg(left.size() - 1);
  return QCoreApplication::translate("CVyDatabase", "\"%1\" opened only through recovery, which left out: %2")
    .arg(VyQuotedText(QDir::toNativeSeparators(path), 0), what);
}

// The way readFile reads a file, chosen by its extension alone. kNone ends the read with the
// message about an unsupported type.
enum class Reader
{
  kLibrary,
  kDwf,
  kShp,
  kCollada,
  kOwnFormat,
  kNone
};
} // namespace

// Names under which readFile notes a recovery in the property map of the file record. The losses
// entry is absent when nothing was left out; the agreement entry is set for each drawing that
// readFile recovers and keeps.
const char* const CVyHostAppServicesImpl::kRecoveredLossesKey = "recoveredLosses";
const char* const CVyHostAppServicesImpl::kRecoveryAgreedKey = "recoveryAgreed";

// Creates the report beside the drawing, so "plan.v2.dwg" gets "plan.v2.adt". On failure it prints
// a line and returns null, and the recovery goes on without a report file.
std::unique_ptr<QFile> CVyHostAppServicesImpl::OpenAuditReport(const QString& drawingPath)
{
  const QFileInfo info(drawingPath);
  const QString name =
    info.absolutePath() + QDir::separator() + info.completeBaseName() + QStringLiteral(".adt");
  // Never through a link nor over a file that is not this user's.
  std::string why;
  const int fd = VySafeFile::createOwnFile(QFile::encodeName(name).toStdString(), &why);
  auto report = std::make_unique<QFile>();
  // Once open succeeds, AutoCloseHandle makes the QFile own the descriptor. After a failed open it
  // is closed by hand below.
  if (fd >= 0 && report->open(fd, QIODevice::WriteOnly | QIODevice::Text, QFileDevice::AutoCloseHandle))
    return report;
  if (fd >= 0)
    ::close(fd);
  // A failed creation is explained by the text in why; if only the QFile could not be opened,
  // there is no such text and the file name is shown.
  writeLine(CVyString(QCoreApplication::translate("CVyDatabase", "No audit report was written: %1")
                        .arg(fd < 0 ? QString::fromLocal8Bit(why.c_str()) : name)));
  return nullptr;
}

// Replaces the earlier handler for the whole program. readFile calls it when a recovery left
// something out, and its answer decides whether the drawing is opened.
void CVyHostAppServicesImpl::SetRecoveryLossHandler(RecoveryLossHandler handler)
{
  recoveryLossHandler() = std::move(handler);
}

// Calls the base class by name, since a plain readFile would enter the override below again. The
// share mode and the empty password are fixed here.
OdDbDatabasePtr CVyHostAppServicesImpl::readWithLibrary(const OdString& fileName, bool allowCPConversion,
                                                        bool partialLoad)
{
  return OdDbHostAppServices::readFile(fileName, allowCPConversion, partialLoad, Oda::kShareDenyNo,
                                       OdPassword());
}

OdDbDatabasePtr CVyHostAppServicesImpl::recoverWithLibrary(const OdString& fileName, OdDbAuditInfo* info,
                                                           const OdPassword& password)
{
  // The base class again: this class's own recoverFile calls this method, so an unqualified call
  // would never end.
  return OdDbHostAppServices::recoverFile(fileName, info, password);
}

// Picks a reader by extension, repairs and hands over what it read, and falls back to recovery
// when reading failed with an error that allows it. The unnamed parameters are ignored: partial
// loading comes from DEBUGMODE, and no password is used. The result is null when the file is
// unsupported, refused, cancelled or unreadable.
OdDbDatabasePtr CVyHostAppServicesImpl::readFile(const OdString& fileName, bool allowCPConversion, bool,
                                                 Oda::FileShareMode, const OdPassword&)
{
  CVyIncrementalTimerHelper timer("CVyHostAppServicesImpl::readFile", true, true, false);
  fireOpen(true, fileName);

  const QString path = CVyString(fileName).toQString();
  // Upper case with a leading dot, so "plan.dwg" gives ".DWG". A name without a suffix stays empty
  // and matches no reader.
  QString extension = QFileInfo(path).suffix().toUpper();
  if (!extension.isEmpty())
    extension.prepend(QLatin1Char('.'));
  const int debugMode = getDEBUGMODE();
  const int debugMode2 = getDEBUGMODE2();
  const bool ask = (debugMode & kNoRecoveryQuestionBit) == 0;
  const bool partial = (debugMode & kPartialLoadBit) != 0;
  CVyResources* resources = GetVyResources();
  const QString ownExtension =
    resources ? resources->GetOwnFormatExtension().toQString().toUpper() : QString();

  CVyFileDataPtr record = CVyFileData::Create();
  record->SetFileName(CVyString(fileName));

  Reader reader = Reader::kNone;
  if (extension == QLatin1String(".DWG") || extension == QLatin1String(".DWT")) {
    reader = Reader::kLibrary;
    record->SetFileType(CVyFileData::kDWG);
  } else if (extension == QLatin1String(".DWS")) {
    reader = Reader::kLibrary;
    record->SetFileType(CVyFileData::kDWS);
  } else if (extension == QLatin1String(".DXF")) {
    reader = Reader::kLibrary;
    record->SetFileType(CVyFileData::kDXF);
  } else if (extension == QLatin1String(".DWF")) {
    reader = Reader::kDwf;
    record->SetFileType(CVyFileData::kNew);
  } else if (extension == QLatin1String(".SHP")) {
    reader = Reader::kShp;
    record->SetFileType(CVyFileData::kSHP);
  } else if (extension == QLatin1String(".DAE") && (debugMode2 & kColladaBit) != 0) {
    reader = Reader::kCollada;
    record->SetFileType(CVyFileData::kCOLLADA);
  } else if (resources && resources->IsOwnFormatEnabled() && !extension.isEmpty() &&
             (extension == ownExtension || extension == QLatin1String(".QCD"))) {
    reader = Reader::kOwnFormat;
    record->SetFileType(CVyFileData::kZAZ);
  }
  if (reader == Reader::kNone) {
    messageBox(CVyString(QCoreApplication::translate("CVyDatabase", "Cannot open selected file type:") +
                         QLatin1Char('\n') + QLatin1Char('"') + path + QLatin1Char('"')),
               tr("Unsupported file type"), 48);
    return OdDbDatabasePtr();
  }

  // Stays true only if an error calls for recovery. A reader that returns null without throwing
  // clears it, and the read then ends with the plain failure message.
  bool recover = true;
  bool cancelled = false;
  bool refused = false;
  OdDbDatabasePtr database;
  try {
    switch (reader) {
    case Reader::kLibrary:
      database = readWithLibrary(fileName, allowCPConversion, partial);
      if (record->GetFileType() == CVyFileData::kDWG)
        record->SetFileType(kindOfDwg(database.get()));
      else if (record->GetFileType() == CVyFileData::kDXF && !database.isNull()) {
        // The text alignment is adjusted for DXF only. The type set from the extension is then
        // refined by the file's content.
        AdjustTexts(database.get());
        record->SetFileType(kindOfDxf(fileName));
      }
      break;
    case Reader::kDwf:
      database = GetIO()->ReadDWFFile(CVyString(fileName));
      break;
    case Reader::kShp:
      database = GetIO()->ReadSHPFile(CVyString(fileName));
      break;
    case Reader::kCollada:
      database = GetIO()->ReadCOLLADAFile(CVyString(fileName));
      break;
    case Reader::kOwnFormat: {
      CVyFileData::ZazVersion version = 14;
      database = GetIO()->ReadZAZFile(CVyString(fileName), version);
      record->SetZazVersion(version);
      break;
    }
    case Reader::kNone:
      break;
    }
    // Cleared before the checks below, yet an OdError from one of them can set it again in the
    // handler: duplicate layout names throw eInvalidDrawing, which falls to the default case and
    // leads to recovery.
    recover = false;
    if (!database.isNull()) {
      if (!CheckLayoutNames(database.get()))
        throw OdError(eInvalidDrawing);
      if (database->getCTABLESTYLE().isNull())
        AdjustTableStyle(database.get());
      CheckViewports(database.get());
      // Comes after the repairs, so an error in them leaves neither a record nor a lock behind.
      handOver(database.get(), *record, fileName, partial);
      reportRepairs(database.get());
    }
  } catch (const OdError& error) {
    database.release();
    // A wrong version, a password, an unrecoverable file and a cancelled opening rule recovery
    // out; the codes not listed lead to it.
    switch (error.code()) {
    case eInvalidDwgVersion:
      messageBox(tr("This version of drawing file is not supported."), CVyString(program()), 16);
      recover = false;
      break;
    case eDwgFileIsEncrypted:
    case eUnableToDecrypt:
      messageBox(tr("Drawing file is password protected."), CVyString(program()), 16);
      recover = false;
      break;
    case eDwgNotRecoverable:
      writeLine(CVyString(QCoreApplication::translate("CVyDatabase", "Drawing file is not valid. %1")
                            .arg(VyQuotedText(CVyString(error.description()).toQString()))));
      recover = false;
      break;
    case eFileOpenCancelled:
      cancelled = true;
      recover = false;
      break;
    default:
      writeLine(CVyString(QCoreApplication::translate("CVyDatabase", "Unable to open file. Error %1")
                            .arg(VyQuotedText(CVyString(error.description()).toQString()))));
      recover = true;
      break;
    }
  } catch (...) {
    database.release();
    writeLine(tr("Unable to open file. Please attempt File -> Recover..."));
    throw;
  }

  if (m_progressMeter)
    m_progressMeter->stop();

  // With questions turned off, recover stays true and the recovery starts at once. Otherwise only
  // the answer 6 goes ahead, so the 0 that messageBox gives without a hub declines.
  if (recover && ask)
    recover =
      messageBox(tr("Drawing file requires recovery.\nDo you want to proceed?"), tr("Open Drawing"), 52) == 6;

  if (recover) {
    CVyAuditInfoOnlyToFile audit;
    std::unique_ptr<QFile> report;
    // With AUDITCTL at 0 no report file is made; the audit object still goes through the recovery
    // and to the hub.
    if (getAUDITCTL() != 0) {
      report = OpenAuditReport(record->GetFileName().toQString());
      if (report)
        audit.setDevice(report.get());
    }
    try {
      database = recoverWithLibrary(fileName, &audit, OdPassword());
    } catch (const OdError&) {
      // An unrecoverable file ends like a recovery that gave nothing.
      database.release();
    }
    if (database.isNull() && ask)
      messageBox(tr("Unable to recover drawing file"), tr("Recover Drawing"), 0);
    if (CVySystemServices* hub = GetVySystemServices()) {
      hub->AuditPrintReport(&audit, CVyString());
      hub->Write(CVyString());
    }
    // The audit holds a bare pointer to the report, so it is detached before the file is closed
    // and destroyed. The hub's printing above has to come first, while the device is still set.
    audit.setDevice(nullptr);
    report.reset();
    if (!database.isNull()) {
      reportRepairs(database.get());
      const QString losses = lossesOf(database.get(), path);
      bool agreed = true;
      if (!losses.isEmpty()) {
        writeLine(CVyString(losses.toHtmlEscaped()));
        // The second argument tells the handler that questions are turned off. Without a handler
        // the drawing is accepted with its losses, which are then only printed and recorded.
        if (const RecoveryLossHandler& handler = recoveryLossHandler())
          agreed = handler(losses, !ask);
      }
      if (!agreed) {
        // Refused: the drawing stays unopened, so nothing saves over the file.
        database.release();
        refused = true;
      } else {
        // The entries are added to the existing map, so its other properties survive. This must
        // precede handOver, which gives the drawing its copy of the record.
        QVariantMap properties = record->GetPropertyMap();
        if (!losses.isEmpty())
          properties.insert(QLatin1String(kRecoveredLossesKey), losses);
        properties.insert(QLatin1String(kRecoveryAgreedKey), agreed);
        record->SetPropertyMap(properties);
        try {
          handOver(database.get(), *record, fileName, partial);
        } catch (const OdError&) {
          database.release();
        }
      }
    }
  }

  if (database.isNull()) {
    // Here recover still being true means that a recovery was tried. If the user declined it, or
    // questions are off, the general message is used; a cancelled or refused opening shows
    // neither.
    if (recover && ask && !refused)
      messageBox(tr("Drawing file is not valid"), tr("Open Drawing"), 16);
    else if (!cancelled && !refused)
      messageBox(tr("Unable to open file"), tr("Open Drawing"), 16);
  }

  // Stopped a second time, as a recovery may have run since the first stop.
  if (m_progressMeter)
    m_progressMeter->stop();
  fireOpen(false, fileName);
  if (!database.isNull())
    database->setMultiThreadedMode(3);
  // Sent after the end event, and only when reading stopped with eFileOpenCancelled.
  if (cancelled)
    fireCancelled(fileName);
  return database;
}

// Recovers a file on request, without questions or messages of its own: an OdError or an extension
// it does not know gives null. Unlike readFile it passes the caller's password and audit object on
// to the library.
OdDbDatabasePtr CVyHostAppServicesImpl::recoverFile(const OdString& fileName, OdDbAuditInfo* pAuditInfo,
                                                    const OdPassword& password)
{
  CVyFileDataPtr record = CVyFileData::Create(CVyString(fileName));
  const QString suffix = QFileInfo(CVyString(fileName).toQString()).suffix().toLower();
  CVyResources* resources = GetVyResources();
  // The leading dot is cut off, since suffix has none: ".abc" is compared as "abc". readFile keeps
  // the dot on both sides instead.
  const QString ownExtension = resources ? resources->GetOwnFormatExtension().toQString().mid(1) : QString();
  const int debugMode2 = getDEBUGMODE2();

  OdDbDatabasePtr database;
  try {
    if (suffix == QLatin1String("dwg") || suffix == QLatin1String("dwt") || suffix == QLatin1String("dws") ||
        suffix == QLatin1String("dxf")) {
      // A template is recorded as kDWG too, so it takes part in the mechanical check below.
      record->SetFileType(suffix == QLatin1String("dws")   ? CVyFileData::kDWS
                          : suffix == QLatin1String("dxf") ? CVyFileData::kDXF
                                                           : CVyFileData::kDWG);
      database = recoverWithLibrary(fileName, pAuditInfo, password);
      if (record->GetFileType() == CVyFileData::kDWG)
        record->SetFileType(kindOfDwg(database.get()));
      else if (record->GetFileType() == CVyFileData::kDXF)
        record->SetFileType(kindOfDxf(fileName));
    } else if (resources && resources->IsOwnFormatEnabled() && !suffix.isEmpty() &&
               (suffix.compare(ownExtension, Qt::CaseInsensitive) == 0 || suffix == QLatin1String("qcd"))) {
      record->SetFileType(CVyFileData::kZAZ);
      CVyFileData::ZazVersion version = 14;
      database = GetIO()->ReadZAZFile(CVyString(fileName), version);
      record->SetZazVersion(version);
    } else if (suffix == QLatin1String("shp")) {
      // Recorded as a shape file, as a read records it: a DWG kind would save DWG bytes into it.
      record->SetFileType(CVyFileData::kSHP);
      database = GetIO()->ReadSHPFile(CVyString(fileName));
    } else if ((debugMode2 & kColladaBit) != 0 && suffix == QLatin1String("dae")) {
      record->SetFileType(CVyFileData::kCOLLADA);
      database = GetIO()->ReadCOLLADAFile(CVyString(fileName));
    }
    if (!database.isNull()) {
      database->closeInput();
      // The version comes from the recovered drawing, not from a record that only knows a name.
      record->SetDwgVersion(database->originalFileVersion());
      // The drawing gets its record after type and version are set, because it keeps what the
      // record holds at this moment.
      if (CVyDatabase* drawing = dynamic_cast<CVyDatabase*>(database.get()))
        drawing->SetFileData(*record);
      // For drawings up to vAC21 the plot style mode is taken from PSTYLEPOLICY, where any value
      // but 0 turns it on; newer ones keep the mode they were read with.
      if (database->originalFileVersion() <= OdDb::vAC21)
        odDbSetPSTYLEMODE(*database, getPSTYLEPOLICY() != 0);
      CheckViewports(database.get());
    }
  } catch (const OdError&) {
    database.release();
  }
  return database;
}
