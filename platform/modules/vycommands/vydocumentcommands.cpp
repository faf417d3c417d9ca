#include "vydocumentcommands.h"
#include "vyblockeditorcommands.h"

#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "DbHostAppServices.h"
#include "EdExceptions.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyfiledata.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysettings.h"
#include "cvyscriptengine.h"
#include "cvyscriptparserhelper.h"
#include "cvysecurity.h"
#include "vyquotedtext.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "cvyuserio.h"
#include "vycommandsupport.h"
#include "vyhelpcommand.h"

namespace vycommands
{
namespace
{
// Modes of the document initialisation's argument list.
constexpr int kOpenLong = 41;
constexpr int kNewLong = 42;
constexpr int kOpenSecondPass = 43;
constexpr int kNewSecondPass = 44;

bool isShortOpen(int mode) { return (mode >= 32 && mode <= 37) || mode == 45; }
bool isShortNew(int mode) { return mode >= 38 && mode <= 40; }

QString text(const OdString& value) { return QString::fromStdWString(value.str()); }

// The arguments come as the list's next values: integers and texts, in the manager's order.
int nextInt(OdEdUserIO* io) { return io->getInt(OdString::kEmpty); }
OdString nextText(OdEdUserIO* io) { return io->getString(OdString::kEmpty, 1); }

QString readerMessage(const QString& path);

int openInDocument(OdEdUserIO* io, CVyDocumentManager* manager, CVyDocument* document, int mode)
{
  VyOpenDocumentArgs args;
  args.mode = kOpenSecondPass;
  args.document = document;
  args.documentNumber = document->GetVyNumber();
  OdCodePageId codePage = CP_UNDEFINED;
  bool haveCodePage = false;
  OdString password;
  OdString fileName;
  nextInt(io); // the number of the document that was active
  args.passThrough = nextInt(io);
  if (mode == kOpenLong) {
    const int codePageValue = nextInt(io);
    // A value outside the code pages reads the file with its own.
    if (codePageValue > CP_UNDEFINED && codePageValue < CP_CNT) {
      codePage = static_cast<OdCodePageId>(codePageValue);
      haveCodePage = true;
    }
    args.flags = nextInt(io);
    password = nextText(io);
    nextText(io); // unused text
    fileName = nextText(io);
    args.placeholder = static_cast<OdInt8>(nextInt(io) != 0);
  } else {
    fileName = nextText(io);
  }
  if (fileName.isEmpty())
    return RTERROR;
  CVyDocument* opened = manager->OpenDocument(CVyString(fileName), haveCodePage ? &codePage : nullptr,
                                              reinterpret_cast<unsigned long>(&args), password);
  // The reason goes on the command line; the password never does.
  if (!opened)
    say(io, readerMessage(text(fileName)));
  return opened ? RTNORM : RTERROR;
}

int newInDocument(OdEdUserIO* io, CVyDocumentManager* manager, CVyDocument* document, int mode)
{
  VyNewDocumentArgs args;
  args.mode = kNewSecondPass;
  args.document = document;
  args.documentNumber = document->GetVyNumber();
  OdString templateName;
  OdString drawingName;
  OdString note;
  nextInt(io); // the number of the document that was active
  nextInt(io);
  if (mode == kNewLong) {
    nextInt(io);
    args.measurement = nextInt(io) & 1;
    note = nextText(io);
    drawingName = nextText(io);
    templateName = nextText(io);
    nextInt(io);
  }
  CVyDocument* made = manager->NewDocument(CVyString(templateName), reinterpret_cast<unsigned long>(&args),
                                           note, CVyString(drawingName));
  return made ? RTNORM : RTERROR;
}

// The reader's own message for a file that did not open.
QString readerMessage(const QString& path)
{
  const QString name = VyQuotedText(path);
  if (QFileInfo(path).isDir())
    return QStringLiteral("Cannot open \"%1\": it is a folder, not a drawing.").arg(name);
  if (!QFileInfo(path).isFile())
    return QStringLiteral("Cannot find the drawing \"%1\".").arg(name);
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
  if (host) {
    try {
      // The library's own reader says why; the program's may ask questions or recover instead.
      host->OdDbHostAppServices::readFile(CVyString(path).toOdString());
    } catch (const OdError& error) {
      return QStringLiteral("Cannot open the drawing \"%1\": %2")
        .arg(name, VyQuotedText(text(error.description())));
    }
  }
  return QStringLiteral("The drawing \"%1\" could not be opened.").arg(name);
}

struct DxfVersion
{
  const wchar_t* name;
  OdDb::DwgVersion version;
};
constexpr DxfVersion kVersions[] = {{L"2000", OdDb::kDHL_1015}, {L"2004", OdDb::kDHL_1018},
                                    {L"2007", OdDb::kDHL_1021}, {L"2010", OdDb::kDHL_1024},
                                    {L"2013", OdDb::kDHL_1027}, {L"2018", OdDb::kDHL_1032}};
constexpr int kDefaultVersion = 5;

OdDb::DwgVersion writableVersion(OdDb::DwgVersion version)
{
  for (const DxfVersion& v : kVersions)
    if (v.version == version)
      return version;
  return OdDb::kDHL_1032; // older drawings are written in the current version
}

// The drawing's own file name, empty for a drawing never saved.
QString savedName(OdDbDatabase* db)
{
  if (CVyDatabase* drawing = dynamic_cast<CVyDatabase*>(db)) {
    const CVyFileData* data = drawing->GetFileData();
    if (!data || data->IsNew() || data->IsSaveAs() || data->IsReadOnly())
      return QString();
    return data->GetFileName().toQString();
  }
  return text(db->getFilename());
}

OdDb::DwgVersion savedVersion(OdDbDatabase* db)
{
  if (CVyDatabase* drawing = dynamic_cast<CVyDatabase*>(db))
    if (const CVyFileData* data = drawing->GetFileData())
      if (data->GetDwgVersion() != OdDb::kDHL_Unknown)
        return writableVersion(data->GetDwgVersion());
  return writableVersion(db->originalFileVersion());
}

// Whether the drawing holds changes not saved yet: the program's drawings keep that in DBMOD.
bool hasUnsavedChanges(OdDbDatabase* db)
{
  if (CVyDatabase* drawing = dynamic_cast<CVyDatabase*>(db))
    return drawing->getDBMOD() != 0;
  return db->isModified();
}

// A failed save names the file and, where the save knows it, why (full disk, read-only, ...).
void sayNotSaved(OdEdUserIO* io, CVyDatabase* drawing, const QString& path)
{
  const QString why = drawing->GetLastSaveFailure().toQString();
  say(io, why.isEmpty() ? QStringLiteral("The drawing could not be saved to \"%1\".").arg(path)
                        : QStringLiteral("The drawing could not be saved to \"%1\": %2").arg(path, why));
}

// Writes the drawing as DXF: the program's drawings through their own save, which keeps the
// backup; others through a temporary file renamed into place, so a failed write loses nothing.
// inPlace: the drawing's own file in its own version.
bool writeDrawing(OdEdUserIO* io, OdDbDatabase* db, const QString& path, OdDb::DwgVersion version,
                  bool inPlace = false)
{
  if (CVyDatabase* drawing = dynamic_cast<CVyDatabase*>(db)) {
    CVyFileDataPtr target;
    if (!inPlace) {
      target = CVyFileData::Create(CVyString(path));
      target->SetFileType(CVyFileData::kDXF);
      target->SetDwgVersion(version);
    }
    bool saved = false;
    {
      BlockEditorSetAside aside(db);
      saved = drawing->SaveFile(target.get(), false);
    }
    if (saved) {
      drawing->setDBMOD(0);
      return true;
    }
    sayNotSaved(io, drawing, path);
    return false;
  }
  try {
    QString why;
    bool written = false;
    {
      BlockEditorSetAside aside(db);
      written = writeDxfSafely(db, path, version, &why);
    }
    if (!written) {
      say(io, QStringLiteral("The drawing could not be saved to \"%1\": %2").arg(path, why));
      return false;
    }
  } catch (const OdError& error) {
    say(io, text(error.description()));
    return false;
  }
  db->setFilename(CVyString(path).toOdString());
  db->setOriginalFileVersion(version);
  db->setModified(false);
  return true;
}

QString defaultSaveName(OdDbDatabase* db)
{
  QString name = savedName(db);
  if (name.isEmpty()) {
    if (CVyDatabase* drawing = dynamic_cast<CVyDatabase*>(db))
      if (const CVyFileData* data = drawing->GetFileData())
        name = data->GetFileName().toQString();
    if (name.isEmpty())
      name = text(db->getFilename());
    if (name.isEmpty())
      name = QStringLiteral("Drawing1.dxf");
  }
  const QFileInfo info(name);
  if (info.suffix().compare(QLatin1String("dxf"), Qt::CaseInsensitive) != 0)
    name = info.path() == QLatin1String(".")
             ? info.completeBaseName() + QStringLiteral(".dxf")
             : info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".dxf");
  return name;
}

// Whether the file may be written: not a folder, and an existing file only when the user says
// to replace it.
bool mayWrite(OdEdUserIO* io, OdDbDatabase* db, const QString& path)
{
  if (QFileInfo(path).isDir()) {
    refuse(db, io, QStringLiteral("\"%1\" is a folder.").arg(path));
    return false;
  }
  return !QFileInfo::exists(path) ||
         io->getKeyword(L"A drawing with this name already exists. Replace it? [Yes/No] <No>: ", L"Yes No",
                        1) == 0;
}

// Saves the drawing as DWF through the program's format service; the drawing then is that file.
int saveAsDwf(OdEdUserIO* io, OdDbDatabase* db)
{
  CVyDatabase* drawing = dynamic_cast<CVyDatabase*>(db);
  if (!drawing) {
    say(io, QStringLiteral("Saving in DWF format is not available for this drawing."));
    return RTERROR;
  }
  const QFileInfo base(defaultSaveName(db));
  const QString proposed = (base.path() == QLatin1String(".") ? QString() : base.path() + QLatin1Char('/')) +
                           base.completeBaseName() + QStringLiteral(".dwf");
  for (;;) {
    const OdString prompt = CVyString(QStringLiteral("Save drawing as <%1>: ").arg(proposed)).toOdString();
    QString name = unquoted(text(io->getString(prompt, 1, CVyString(proposed).toOdString())));
    if (name.isEmpty())
      name = proposed;
    if (QFileInfo(name).suffix().compare(QLatin1String("dwf"), Qt::CaseInsensitive) != 0)
      name += QStringLiteral(".dwf");
    const QString path = absoluteFileName(name);
    if (!mayWrite(io, db, path))
      continue;
    CVyFileDataPtr target = CVyFileData::Create(CVyString(path));
    target->SetFileType(CVyFileData::kDWF);
    if (drawing->SaveFile(target.get(), false))
      return RTNORM;
    sayNotSaved(io, drawing, path);
    return RTERROR;
  }
}

int saveAs(OdEdUserIO* io, OdDbDatabase* db)
{
  int format = 0;
  while ((format = io->getKeyword(L"Enter file format [DXF/DWG/DWF] <DXF>: ", L"DXF DWG DWF", 0)) == 1)
    refuse(db, io, QStringLiteral("Saving in DWG format is not available; save the drawing as DXF."));
  if (format == 2)
    return saveAsDwf(io, db);
  int index = io->getKeyword(L"Enter DXF version [2000/2004/2007/2010/2013/2018] <2018>: ",
                             L"2000 2004 2007 2010 2013 2018", kDefaultVersion);
  if (index < 0 || index >= int(sizeof(kVersions) / sizeof(kVersions[0])))
    index = kDefaultVersion;
  const OdDb::DwgVersion version = kVersions[index].version;

  const QString proposed = defaultSaveName(db);
  for (;;) {
    // A file-name request, as for OPEN; the prompt shows the proposed name.
    QString name = unquoted(text(io->getFilePath(L"Save drawing as", 1, L"Save Drawing As", L"dxf",
                                                 CVyString(proposed).toOdString(), L"Drawing (*.dxf)")));
    if (name.isEmpty())
      name = proposed;
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == QLatin1String("dwg") || suffix == QLatin1String("dwt") || suffix == QLatin1String("dws")) {
      refuse(db, io,
             QStringLiteral("Saving in %1 format is not available; save the drawing as DXF.")
               .arg(suffix.toUpper()));
      continue;
    }
    if (suffix != QLatin1String("dxf"))
      name += QStringLiteral(".dxf");
    const QString path = absoluteFileName(name);
    if (!mayWrite(io, db, path))
      continue;
    return writeDrawing(io, db, path, version) ? RTNORM : RTERROR;
  }
}

// SAVE's work: in place for a named DXF drawing, else as save-as.
// Why a drawing's own file cannot be written: the file or its folder; empty when it can.
QString writeProblem(const QString& path)
{
  const QByteArray file = QFile::encodeName(path);
  if (::access(file.constData(), F_OK) == 0 && ::access(file.constData(), W_OK) != 0)
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
  const QString folder = QFileInfo(path).absolutePath();
  if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
    return QStringLiteral("its folder %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
  return QString();
}

int saveDrawing(OdEdUserIO* io, OdDbDatabase* db)
{
  // A drawing whose file cannot be written says which file and why before another name is asked.
  if (CVyDatabase* drawing = dynamic_cast<CVyDatabase*>(db))
    if (const CVyFileData* data = drawing->GetFileData())
      if (data->IsReadOnly() && !data->IsNew()) {
        const QString problem = writeProblem(data->GetFileName().toQString());
        const QString line =
          problem.isEmpty() ? QStringLiteral("The drawing was opened read-only; save it under another name.")
                            : QStringLiteral("The drawing cannot be saved to its file, %1; save it under another name.")
                                .arg(problem);
        say(io, line);
        // Nobody reads the command line of a run without a window.
        if (!CVyTestUtils::IsGUIEnabled()) {
          std::fflush(stdout);
          std::fprintf(stderr, "noru: %s\n", line.toLocal8Bit().constData());
          std::fflush(stderr);
        }
      }
  const QString name = savedName(db);
  if (name.isEmpty() || QFileInfo(name).suffix().compare(QLatin1String("dxf"), Qt::CaseInsensitive) != 0)
    return saveAs(io, db);
  // A version the writer cannot write (R12, R14) is replaced by the current one, and so said.
  const OdDb::DwgVersion version = savedVersion(db);
  bool inPlace = true;
  if (CVyDatabase* drawing = dynamic_cast<CVyDatabase*>(db))
    if (const CVyFileData* data = drawing->GetFileData())
      if (data->GetDwgVersion() != version) {
        say(io, QStringLiteral("The drawing's DXF version cannot be written; it is saved as DXF 2018."));
        inPlace = false;
      }
  return writeDrawing(io, db, name, version, inPlace) ? RTNORM : RTERROR;
}

// Offers to save a drawing with unsaved changes; false when the user cancels or the save fails,
// so that the drawing stays open.
bool offerToSave(OdEdUserIO* io, OdDbDatabase* db, CVyDocument* document)
{
  if (!db || !hasUnsavedChanges(db))
    return true;
  if (!io)
    return false; // nobody to ask: nothing unsaved is dropped silently
  const QString name = QFileInfo(defaultSaveName(db)).completeBaseName();
  // Asked as a message box where the user can see one and dialogs are on; a script and a run
  // without a window answer on the command line.
  CVyUserIO* engine = document ? document->GetVyUserIO() : nullptr;
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* services = hub ? hub->GetHostAppServices() : nullptr;
  CVyScriptEngine* script = GetVyScriptEngine();
  const bool dialog = engine && CVyTestUtils::IsGUIEnabled() && services && services->getFILEDIA() &&
                      !(script && script->IsActive());
  constexpr int kKeyword = -5005;
  constexpr int kNoEngine = -5001;
  constexpr unsigned int kYesNoCancel = 3;
  const int answer = dialog
                       ? engine->MessageBox(true, CVyString(QStringLiteral("Save changes to %1?").arg(name)),
                                            CVyString(QStringLiteral("Close")), kYesNoCancel)
                       : kNoEngine;
  if (answer != kNoEngine) {
    const QString chosen = engine->GetUserInput().toQString();
    const bool no = answer == kKeyword && chosen.compare(QLatin1String("_No"), Qt::CaseInsensitive) == 0;
    const bool yes = answer == kKeyword && chosen.compare(QLatin1String("_Yes"), Qt::CaseInsensitive) == 0;
    if (!yes && !no)
      return false; // cancelled
    return no || saveDrawing(io, db) == RTNORM;
  }
  const OdString prompt =
    CVyString(QStringLiteral("Save changes to %1? [Yes/No/Cancel] <Yes>: ").arg(name)).toOdString();
  switch (io->getKeyword(prompt, L"Yes No Cancel", 0)) {
  case 1:
    return true;
  case 2:
    return false;
  default:
    return saveDrawing(io, db) == RTNORM;
  }
}

OdDbDatabase* drawingOf(OdEdCommandContext* context, CVyDocument* document)
{
  OdDbDatabase* db = document == documentOf(context) ? databaseOf(context) : nullptr;
  return db ? db : document->GetVyDatabase();
}

// The open documents, taken first: closing one changes the list being walked.
std::vector<CVyDocumentPtr> openDocuments(CVyDocumentManager* manager)
{
  std::vector<CVyDocumentPtr> documents;
  if (CVyDocumentIteratorPtr it = manager->NewIterator())
    for (it->Start(); !it->Done(); it->Step())
      if (it->Document())
        documents.emplace_back(it->Document());
  return documents;
}

// Closes a document, first offering to save a drawing with changes; false when it stays open.
bool closeDocument(OdEdCommandContext* context, CVyDocumentManager* manager, CVyDocument* document)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!endBlockEditor(io, document) || !offerToSave(io, drawingOf(context, document), document))
    return false;
  return manager->CloseDocument(document);
}
} // namespace

int DocInit(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVyDocument* document = documentOf(context);
  CVyDocumentManager* manager = documentManager();
  if (!io || !document || !manager)
    return RTERROR;
  try {
    const int mode = nextInt(io);
    if (mode == kOpenLong || isShortOpen(mode))
      return openInDocument(io, manager, document, mode);
    if (mode == kNewLong || isShortNew(mode))
      return newInDocument(io, manager, document, mode);
    return RTERROR;
  } catch (const OdEdCancel&) {
    return RTCAN;
  } catch (const OdError&) {
    // A list that does not hold what its mode says opens nothing.
    return RTERROR;
  }
}

int New(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVyDocumentManager* manager = documentManager();
  if (!manager) {
    say(io, QStringLiteral("No drawing can be created now."));
    return RTERROR;
  }
  if (!manager->NewDocument(CVyString(), 0UL, OdString::kEmpty, CVyString())) {
    say(io, QStringLiteral("A new drawing could not be created."));
    return RTERROR;
  }
  return RTNORM;
}

// The profile's smart-new template as its settings name it, when that file exists; empty
// otherwise.
QString smartNewTemplate()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  CVySettings* settings = profile ? profile->GetSettings() : nullptr;
  const CVyString group(L"files");
  const CVyString key(L"smartnew_template_file");
  if (!settings || !settings->HasKey(group, key))
    return QString();
  OdResBufPtr value = settings->Read(group, key, CVySettings::kText);
  if (value.isNull() || value->restype() != OdResBuf::kRtString)
    return QString();
  const QFileInfo file(text(value->getString()).trimmed());
  return file.isFile() ? QDir::toNativeSeparators(file.absoluteFilePath()) : QString();
}

// A new drawing without questions: from the smart-new template, else as NEW makes it.
int SmartNew(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVyDocumentManager* manager = documentManager();
  if (!manager) {
    say(io, QStringLiteral("No drawing can be created now."));
    return RTERROR;
  }
  if (!manager->NewDocument(CVyString(smartNewTemplate()), 0UL, OdString::kEmpty, CVyString())) {
    say(io, QStringLiteral("A new drawing could not be created."));
    return RTERROR;
  }
  return RTNORM;
}

// Without a drawing there is no input engine to ask with: a script's next line gives the name.
QString nameFromScript()
{
  OdResBufPtr token;
  if (!CVyScriptParserHelper::GetScriptToken(token) || token.isNull() ||
      token->restype() != OdResBuf::kRtString)
    return QString();
  return text(token->getString()).trimmed();
}

int Open(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!io && context)
    return RTERROR;
  // A file-name request: the dialog while FILEDIA is on (a script's name answers it), else the
  // command line, where "~" opens the dialog all the same. Without a drawing there is no request:
  // the script's next line names the drawing.
  const QString name = io ? text(io->getFilePath(L"Enter name of drawing to open", 0, L"Select File", L"dwg",
                                                 OdString::kEmpty, L"Drawing (*.dwg *.dxf)"))
                              .trimmed()
                          : nameFromScript();
  if (name.isEmpty())
    return RTNONE;
  CVyDocumentManager* manager = documentManager();
  if (!manager) {
    say(io, QStringLiteral("No drawing can be opened now."));
    return RTERROR;
  }
  const QUrl url(name, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
    // The program's document manager downloads a drawing on the web before it opens it.
    if (!manager->OpenDocument(CVyString(name), nullptr, 0UL, OdString::kEmpty)) {
      say(io, QStringLiteral("The drawing \"%1\" could not be downloaded and opened.").arg(name));
      return RTERROR;
    }
    return RTNORM;
  }
  const QString path = absoluteFileName(name);
  if (!QFileInfo(path).isFile()) {
    say(io, readerMessage(path));
    return RTERROR;
  }
  if (!manager->OpenDocument(CVyString(path), nullptr, 0UL, OdString::kEmpty)) {
    say(io, readerMessage(path));
    return RTERROR;
  }
  return RTNORM;
}

int Close(OdEdCommandContext* context)
{
  CVyDocumentManager* manager = documentManager();
  if (!manager)
    return RTERROR;
  CVyDocument* document = documentOf(context);
  if (!document)
    document = manager->GetActiveDocument();
  if (!document)
    return RTNONE;
  return closeDocument(context, manager, document) ? RTNORM : RTCAN;
}

int CloseAll(OdEdCommandContext* context)
{
  CVyDocumentManager* manager = documentManager();
  if (!manager)
    return RTERROR;
  for (const CVyDocumentPtr& document : openDocuments(manager))
    if (!closeDocument(context, manager, document.get()))
      return RTCAN; // one kept open (its save was cancelled): the rest stay too
  return RTNORM;
}

int SaveAll(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVyDocumentManager* manager = documentManager();
  if (!io || !manager)
    return RTERROR;
  // Every drawing with unsaved changes as QSAVE saves it (an untitled one asks for its name); one
  // that fails is said and the others are still saved.
  int result = RTNORM;
  for (const CVyDocumentPtr& document : openDocuments(manager)) {
    OdDbDatabase* db = drawingOf(context, document.get());
    if (db && hasUnsavedChanges(db) && saveDrawing(io, db) != RTNORM)
      result = RTERROR;
  }
  return result;
}

int Save(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db) {
    say(io, QStringLiteral("There is no drawing to save."));
    return RTERROR;
  }
  return saveDrawing(io, db);
}

int SaveAs(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db) {
    say(io, QStringLiteral("There is no drawing to save."));
    return RTERROR;
  }
  return saveAs(io, db);
}

int LoadScript(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!io)
    return RTERROR;
  const QString name = text(io->getString(L"Enter script file name: ", 1)).trimmed();
  if (name.isEmpty())
    return RTNONE;
  const QString path = absoluteFileName(name);
  CVyScriptEngine* engine = GetVyScriptEngine();
  if (!engine) {
    say(io, QStringLiteral("Scripts cannot be run now."));
    return RTERROR;
  }
  if (!engine->LoadScript(CVyString(path))) {
    // Which file and why: missing, unreadable, not trusted, or a line too long.
    QString why = engine->GetLoadProblem().toQString();
    if (why.isEmpty() && QFileInfo::exists(path))
      why = VyCodeFileRefusal(path);
    if (why.isEmpty() || !QFileInfo::exists(path))
      say(io, QStringLiteral("Cannot find script %1").arg(path));
    else
      say(io, QStringLiteral("Cannot run script %1: %2.").arg(path, why));
    return RTERROR;
  }
  // The script is running from now on: a line that fails stops it, and the program notices
  // when its lines have run.
  engine->SetActive(true);
  return RTNORM;
}

int Help(OdEdCommandContext* context)
{
  // Also what an empty Enter runs when no command ran before.
  return ShowHelp(context);
}

int Exit(OdEdCommandContext* context)
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return RTERROR;
  if (hub->IsApplicationExiting())
    return RTNORM;
  // Every drawing with unsaved changes is offered to be saved first; a cancel keeps the program
  // running with all drawings open.
  if (CVyDocumentManager* manager = documentManager()) {
    OdEdUserIO* io = context ? context->userIO() : nullptr;
    for (const CVyDocumentPtr& document : openDocuments(manager))
      if (!endBlockEditor(io, document.get()) ||
          !offerToSave(io, drawingOf(context, document.get()), document.get()))
        return RTCAN;
  }
  hub->ExitApplication(0);
  return RTNORM;
}
} // namespace vycommands
