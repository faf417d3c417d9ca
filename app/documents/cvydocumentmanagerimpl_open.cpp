// Opening and creating drawings: the two passes around DOCINIT, recovery by format, the format
// sniffing and the kernel's load functions.
#include "cvydocumentmanagerimpl.h"

#include "services/cvysystemservicesimpl.h"

#include <QChar>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>
#include <QUrl>

#include <memory>

#include <QGuiApplication>
#include <cstdio>
#include "DbHostAppServices.h"
#include "DbXrefGraph.h"
#include "OdDbDate.h"
#include "ResBuf.h"
#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "cvyauditinfo.h"
#include "cvyexpressionparser.h"
#include "cvyfiledata.h"
#include "cvyhostappservices.h"
#include "cvyio.h"
#include "cvyresources.h"
#include "cvytestutils.h"
#include "hostservices/cvyhostappservicesimpl.h"
#include "documents/cvydatabaseimpl.h"
#include "documents/cvydocumentimpl.h"
#include "vyquotedtext.h"
#include "vythreadutils.h"
#include "cvycustomevent.h"

namespace
{
constexpr int kOpenLongChainMode = 41;
constexpr int kNewLongChainMode = 42;
constexpr int kOpenSecondPass = 43;
constexpr int kNewSecondPass = 44;

constexpr int kRecoverFlag = 1;
constexpr int kReadOnlyFlag = 2;

CVyHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

bool sdiOn()
{
  CVyHostAppServices* host = hostServices();
  return host && host->getSDI();
}

// Builds a chain link by link.
class Chain
{
public:
  Chain& text(const OdString& value) { return add(OdResBuf::kRtString).setString(value), *this; }
  Chain& int16(int value) { return add(OdResBuf::kRtInt16).setInt16(static_cast<OdInt16>(value)), *this; }
  Chain& int32(int value) { return add(OdResBuf::kRtInt32).setInt32(value), *this; }
  Chain& end() { return add(OdResBuf::kRtNone), *this; }
  Chain& append(const OdResBufPtr& link)
  {
    if (m_last.isNull())
      first = link;
    else
      m_last->setNext(link.get());
    m_last = link;
    return *this;
  }
  OdResBufPtr first;

private:
  OdResBuf& add(int type)
  {
    append(OdResBuf::newRb(type));
    return *m_last;
  }
  OdResBufPtr m_last;
};

bool isCreatingOpenMode(int mode)
{
  return (mode >= 0 && mode <= 3) || mode == 32 || (mode >= 34 && mode <= 36) || mode == 45;
}
bool isShortOpenMode(int mode) { return (mode >= 32 && mode <= 37) || mode == 45; }

// The SDI form of a creating open mode.
int sdiOpenMode(int mode)
{
  const int low = mode & 15;
  return (mode == 1 || mode == 3 || mode == 36) ? (low | 0x25) : (low | 0x21);
}

// The recovery's audit lines, written to the report file when there is one.
class AuditReport : public CVyAuditInfoToFile
{
protected:
  void outputString(const OdString& text) override
  {
    if (m_device)
      m_device->write((VyQuotedText(CVyString(text).toQString(), 0) + QLatin1Char('\n')).toUtf8());
  }
};

bool succeeded(const OdResBufPtr& result)
{
  if (result.isNull())
    return false;
  return result->restype() == RTNORM || result->restype() == RTNONE;
}

void setPlotStyleMode(OdDbDatabase& database)
{
  CVyHostAppServices* host = hostServices();
  odDbSetPSTYLEMODE(database, host && host->getPSTYLEPOLICY() != 0);
}

CVyDatabasePtr loadThroughHost(const CVyString& name, OdCodePageId*, const CVyString& password)
{
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
  if (!host)
    return CVyDatabasePtr();
  try {
    OdDbDatabasePtr read =
      host->readFile(name.toOdString(), false, false, Oda::kShareDenyNo, OdPassword(password.toOdString()));
    return CVyDatabasePtr(dynamic_cast<CVyDatabase*>(read.get()));
  } catch (const OdError&) {
    // The host services told the user already; no drawing comes back.
    return CVyDatabasePtr();
  }
}

CVyDatabasePtr recoverThroughHost(const CVyString& name, OdCodePageId*, const CVyString& password)
{
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
  if (!host)
    return CVyDatabasePtr();
  try {
    OdDbDatabasePtr read = host->recoverFile(name.toOdString(), nullptr, OdPassword(password.toOdString()));
    return CVyDatabasePtr(dynamic_cast<CVyDatabase*>(read.get()));
  } catch (const OdError&) {
    return CVyDatabasePtr();
  }
}
} // namespace

CVySystemServices::CVyExpressionParserData CVyDocumentManagerImpl::DocInitParserData()
{
  // Only the hidden command is allowed: the DOCINIT command's own flags keep its arguments (the
  // open's password among them) off the command line and out of the history, while what it
  // reports (a drawing that does not open) is shown.
  CVySystemServices::CVyExpressionParserData data;
  data.hiddenCommandAllowed = true;
  return data;
}

void CVyDocumentManagerImpl::InstallLoadFunctions()
{
  CVyDatabase::SetLoadFunctions(&loadThroughHost, &recoverThroughHost);
}

bool CVyDocumentManagerImpl::ReusesActiveDocument() const { return sdiOn() && m_active; }

CVyDocumentImpl* CVyDocumentManagerImpl::CreateDocumentObject(bool& created)
{
  created = false;
  if (ReusesActiveDocument())
    return dynamic_cast<CVyDocumentImpl*>(m_active);
  OdSmartPtr<CVyDocumentImpl> document = OdRxObjectImpl<CVyDocumentImpl>::createObject();
  Fire_DocumentCreateStarted(document.get());
  document->SetVyNumber(GetFreeVyNumber());
  m_documents.emplace_back(static_cast<CVyDocument*>(document.get()));
  document->OnCreate();
  created = true;
  return document.get();
}

CVyDocument* CVyDocumentManagerImpl::RunDocInit(CVyDocument* document, const OdResBufPtr& chain, bool created)
{
  CVySystemServices* hub = GetVySystemServices();
  OdResBufPtr result;
  if (hub && document) {
    const CVySystemServices::CVyExpressionParserData data = DocInitParserData();
    result = hub->SendStringToExecute(document, &data, chain);
  }
  if (succeeded(result))
    return document && document == m_active ? document : nullptr;
  if (created)
    if (auto* impl = dynamic_cast<CVyDocumentImpl*>(document))
      CancelDocumentCreation(impl);
  return nullptr;
}

CVyDocument* CVyDocumentManagerImpl::OpenDocument(const CVyString& path, OdCodePageId* codePage,
                                                  unsigned long modeOrArgs, const OdString& password)
{
  // A drawing on the web is downloaded through the program's URL download service, and its local
  // copy opened.
  const QUrl url(path.toQString(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
    auto* hub = dynamic_cast<CVySystemServicesImpl*>(GetVySystemServices());
    CVyString local;
    if (!hub || hub->GetFileByHTTPRef(path, local) != 0 || local == path)
      return nullptr;
    return OpenDocument(local, codePage, modeOrArgs, password);
  }
  // A close posted to a document's window is done before a document is made.
  CVyCustomEvent::DeliverQueuedCloses();
  m_xrefReported = false;
  if (!m_activationEnabled)
    return nullptr;
  VyOpenDocumentArgs args;
  if (modeOrArgs < 4) {
    args.mode = static_cast<OdInt32>(modeOrArgs);
    args.flags = static_cast<OdInt32>(modeOrArgs);
  } else {
    args = *reinterpret_cast<const VyOpenDocumentArgs*>(modeOrArgs);
  }
  int mode = args.mode;

  if (mode == kOpenSecondPass) {
    auto* document = dynamic_cast<CVyDocumentImpl*>(args.document);
    if (!document || !IsOpen(document))
      return nullptr;
    return LoadIntoDocument(document, path, codePage, password, args.flags, args.placeholder != 0);
  }

  const bool creating = isCreatingOpenMode(mode);
  if (!creating && mode != 33 && mode != 37)
    return nullptr;

  // A drawing open here already becomes current instead of opening again: two writable copies of
  // one file would each save over the other's work without a word. A read-only copy, asked for
  // as such, cannot.
  if (!(args.flags & kReadOnlyFlag) && !path.isEmpty() && QFileInfo(path.toQString()).isFile()) {
    CVyDocument* open = GetWritableDocumentByFileName(path);
    if (open && open != args.document) {
      SetActiveDocumentImpl(open);
      if (CVySystemServices* hub = GetVySystemServices())
        hub->WriteLine(CVyString(QCoreApplication::translate("CVyDocumentManager", "%1 is already open.")
                                   .arg(VyQuotedText(QDir::toNativeSeparators(path.toQString()), 500))));
      return open == m_active ? open : nullptr;
    }
  }
  CVyDocument* document = nullptr;
  bool created = false;
  if (creating) {
    if (ReusesActiveDocument()) {
      mode = sdiOpenMode(mode);
      if (mode == 39)
        return nullptr;
    }
    document = CreateDocumentObject(created);
  } else {
    document = args.document;
  }
  if (!document)
    return nullptr;
  CVyDocument* noted = m_active;
  const int notedNumber = noted ? noted->GetVyNumber() : -1;

  Chain chain;
  chain.text(L"._DOCINIT");
  if (isShortOpenMode(mode)) {
    chain.int16(mode).int32(notedNumber).int32(args.passThrough);
    if (!path.isEmpty())
      chain.text(path.toOdString());
    // Typed-ahead input of a script goes on in the opened drawing. Documents have no input point
    // manager yet, so only the parser used without a document has any to hand over.
    CVyExpressionParser* parser = noted ? nullptr : CVyExpressionParser::GetStaticExpressionParser();
    if (parser) {
      if (OdResBufPtr pending = parser->GetBuffer()) {
        for (OdResBufPtr link = pending; !link.isNull(); link = link->next()) {
          OdResBufPtr copy = OdResBuf::newRb(link->restype());
          copy->copyFrom(link.get());
          copy->setNext(nullptr);
          chain.append(copy);
        }
      }
      parser->SetBuffer(OdResBufPtr(), true);
      parser->SetHiddenCommandAllowed(true);
    }
    chain.end();
  } else {
    chain.int16(kOpenLongChainMode)
      .int32(notedNumber)
      .int32(args.passThrough)
      .int32(codePage ? static_cast<int>(*codePage) : -1)
      .int32(args.flags)
      .text(password)
      .text(OdString::kEmpty)
      .text(path.toOdString())
      .int16(args.placeholder);
  }
  return RunDocInit(document, chain.first, created);
}

CVyDocument* CVyDocumentManagerImpl::OpenDocument(const CVyString& path, OdCodePageId* codePage, int options,
                                                  const CVyString& password)
{
  VyOpenDocumentArgs args;
  args.mode = 32;
  args.flags = options;
  return OpenDocument(path, codePage, reinterpret_cast<unsigned long>(&args), password.toOdString());
}

CVyDocument* CVyDocumentManagerImpl::LoadIntoDocument(CVyDocumentImpl* document, const CVyString& path,
                                                      OdCodePageId* codePage, const OdString& password,
                                                      int flags, bool placeholder)
{
  Fire_DocumentPreOpen(document, path, codePage ? static_cast<int>(*codePage) : 0, flags);
  if ((flags & kRecoverFlag) == 0) {
    CVyDatabasePtr database;
    const QString name = path.toQString();
    const QString shortName = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
    const CVyString title(QCoreApplication::translate("CVyDatabase", "Opening:") + QLatin1Char(' ') +
                          shortName);
    const CVyString text(QCoreApplication::translate("CVyDatabase", "Loading..."));
    const CVyString pass(password);
    VyThreadUtils::RunInlineTask(
      [&](VyThreadUtils::Task* task) {
        if (task)
          if (VyProgressorUtils::Progressor* progressor = task->GetProgressor())
            progressor->SetInterval(0, 20);
        database = CVyDatabase::LoadFile(path, codePage, pass);
      },
      title, text, 2, CVyString(), 0, true, false);
    if (!database.isNull()) {
      if (CVyFileData* data = database->GetFileData()) {
        if (flags & kReadOnlyFlag) {
          data->SetReadOnly(true);
          data->Lock(false);
        }
        if (placeholder) {
          QVariantMap properties = data->GetPropertyMap();
          properties.insert(QStringLiteral("placeholder"), QStringLiteral("placeholder"));
          data->SetPropertyMap(properties);
        }
      }
      document->AttachDatabase(database);
    }
  } else {
    CVyDatabasePtr database = RecoverByFormat(document, path, password, flags);
    if (!database.isNull())
      document->AttachDatabase(database);
  }

  CVyDatabase* database = document->GetVyDatabase();
  if (database) {
    CheckAndReportXrefFileNotFound(database);
    if (!ReusesActiveDocument()) {
      Fire_DocumentCreated(document);
      SetActiveDocumentImpl(document);
      // What the activation changed is no change of the drawing's own.
      database->setModified(false);
      database->setDBMOD(0);
    }
    return document;
  }
  return nullptr;
}

CVyDatabasePtr CVyDocumentManagerImpl::RecoverByFormat(CVyDocumentImpl* document, const CVyString& path,
                                                       const OdString& password, int flags)
{
  CVyFileDataPtr record = CVyFileData::Create(CVyString());
  record->SetFileName(path);
  if (flags & kReadOnlyFlag) {
    record->SetReadOnly(true);
    record->Lock(false);
  }
  const QFileInfo info(path.toQString());
  QString suffix = info.suffix().toLower();
  if (QRegExp(QStringLiteral("dwg|dxf|dwt|zaz|qcd|shp|dws"), Qt::CaseInsensitive).indexIn(suffix) < 0) {
    QString guessed;
    if (guessFormat(info.filePath(), guessed))
      suffix = guessed;
  }
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
  CVyHostAppServices* vyHost = hostServices();
  CVyDatabasePtr database;
  if (suffix == QLatin1String("dwg") || suffix == QLatin1String("dxf") || suffix == QLatin1String("dwt") ||
      suffix == QLatin1String("dws")) {
    record->SetFileType(suffix == QLatin1String("dxf") ? 1 : suffix == QLatin1String("dws") ? 7 : 0);
    AuditReport audit;
    std::unique_ptr<QFile> report;
    if (vyHost && vyHost->getAUDITCTL() != 0) {
      report = CVyHostAppServicesImpl::OpenAuditReport(info.absoluteFilePath());
      if (report)
        audit.setDevice(report.get());
    }
    if (host) {
      try {
        // The library's own reader and audit: the format is the one worked out here, whatever the
        // suffix says.
        OdDbDatabasePtr read = host->OdDbHostAppServices::readFile(path.toOdString(), false, false,
                                                                   Oda::kShareDenyNo, OdPassword(password));
        if (!read.isNull()) {
          audit.setDatabase(read);
          read->audit(&audit);
        }
        database = CVyDatabasePtr(dynamic_cast<CVyDatabase*>(read.get()));
      } catch (const OdError&) {
        database.release();
      }
    }
    if (database.isNull() && hub)
      hub->MessageBox(CVyString(QCoreApplication::translate("CVyDatabase", "Unable to recover drawing file")),
                      CVyString(QCoreApplication::translate("CVyDatabase", "Recover Drawing")), 0);
    audit.setDevice(nullptr);
    report.reset();
    if (hub) {
      hub->AuditPrintReport(&audit, CVyString());
      hub->WriteLine(CVyString(), document, false);
    }
    if (!database.isNull())
      record->SetDwgVersion(database->originalFileVersion());
  }
  // The program's own format ("zaz", and "qcd" read the same way) and shapes go to the hub's
  // format reader.
  CVyIO* io = hub ? hub->GetVyIO() : nullptr;
  try {
    CVyResources* resources = GetVyResources();
    const QString ownExtension =
      resources ? resources->GetOwnFormatExtension().toQString().mid(1) : QString();
    if (io && resources && resources->IsOwnFormatEnabled() && !suffix.isEmpty() &&
        (suffix.compare(ownExtension, Qt::CaseInsensitive) == 0 || suffix == QLatin1String("qcd") ||
         suffix == QLatin1String("zaz"))) {
      record->SetFileType(3);
      CVyFileData::ZazVersion version = 14;
      OdDbDatabasePtr read = io->ReadZAZFile(path, version);
      database = CVyDatabasePtr(dynamic_cast<CVyDatabase*>(read.get()));
      record->SetZazVersion(version);
    } else if (io && suffix == QLatin1String("shp")) {
      record->SetFileType(0);
      OdDbDatabasePtr read = io->ReadSHPFile(path);
      database = CVyDatabasePtr(dynamic_cast<CVyDatabase*>(read.get()));
    }
  } catch (const OdError&) {
    database.release();
  }
  if (!database.isNull()) {
    database->closeInput();
    if (CVyFileData* data = database->GetFileData())
      data->Assign(*record);
  }
  return database;
}

CVyDocument* CVyDocumentManagerImpl::NewDocument(const CVyString& templateName)
{
  return NewDocument(templateName, 0UL, OdString::kEmpty, CVyString());
}

CVyDocument* CVyDocumentManagerImpl::NewDocument(const CVyString& templateName, unsigned long modeOrArgs,
                                                 const OdString& text, const CVyString& drawingName)
{
  CVyCustomEvent::DeliverQueuedCloses();
  if (!m_activationEnabled)
    return nullptr;
  VyNewDocumentArgs args;
  if (static_cast<OdUInt32>(modeOrArgs) < 2) {
    args.mode = static_cast<OdInt32>(modeOrArgs);
    args.measurement = static_cast<OdInt32>(modeOrArgs);
  } else {
    args = *reinterpret_cast<const VyNewDocumentArgs*>(modeOrArgs);
  }
  const int mode = args.mode;
  if (mode == kNewSecondPass) {
    auto* document = dynamic_cast<CVyDocumentImpl*>(args.document);
    if (!document || !IsOpen(document))
      return nullptr;
    return NewIntoDocument(document, templateName, drawingName, args.measurement);
  }
  const bool creating = mode == 0 || mode == 1 || mode == 38 || mode == 40;
  if (!creating && mode != 39)
    return nullptr;
  bool created = false;
  CVyDocument* document = creating ? CreateDocumentObject(created) : args.document;
  if (!document)
    return nullptr;
  CVyDocument* noted = m_active;
  const int notedNumber = noted ? noted->GetVyNumber() : -1;
  Chain chain;
  chain.text(L"._DOCINIT");
  if (mode >= 38) {
    chain.int16(mode).int32(notedNumber).int32(0);
  } else {
    chain.int16(kNewLongChainMode)
      .int32(notedNumber)
      .int32(0)
      .int32(-1)
      .int32(mode)
      .text(text)
      .text(drawingName.toOdString())
      .text(templateName.toOdString())
      .int16(0);
  }
  return RunDocInit(document, chain.first, created);
}

CVyDocument* CVyDocumentManagerImpl::NewIntoDocument(CVyDocumentImpl* document, const CVyString& templateName,
                                                     const CVyString& drawingName, int measurementField)
{
  const OdDb::MeasurementValue measurement = (measurementField & 1) ? OdDb::kEnglish : OdDb::kMetric;
  const CVyString name = drawingName.isEmpty() ? CVyFileData::GetAutoName() : drawingName;
  bool attached = false;
  if (!templateName.isEmpty()) {
    CVyDatabasePtr database = CVyDatabase::LoadFile(templateName, nullptr, CVyString());
    if (!database.isNull()) {
      setPlotStyleMode(*database);
      odDbSetTDUUPDATE(*database, OdDbDate(OdDbDate::kInitUniversalTime));
      odDbSetTDINDWG(*database, OdDbDate(OdDbDate::kInitZero));
      if (CVyFileData* data = database->GetFileData()) {
        data->Lock(false);
        data->SetFileName(name);
        data->SetFileType(-1);
        data->SetReadOnly(false);
        CVyFileDataImpl::From(data)->SetTemplateFileName(templateName);
      }
      document->AttachDatabase(database);
      if (auto* impl = dynamic_cast<CVyDatabaseImpl*>(database.get()))
        impl->SetTitled(false);
      attached = true;
    }
  }
  if (!attached) {
    CVySystemServices* hub = GetVySystemServices();
    OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
    OdDbDatabasePtr made = host ? host->createDatabase(true, measurement) : OdDbDatabasePtr();
    CVyDatabasePtr database(dynamic_cast<CVyDatabase*>(made.get()));
    if (!database.isNull()) {
      setPlotStyleMode(*database);
      if (CVyFileData* data = database->GetFileData()) {
        data->SetFileName(name);
        data->SetFileType(-1);
        data->SetReadOnly(false);
      }
      document->AttachDatabase(database);
      if (auto* impl = dynamic_cast<CVyDatabaseImpl*>(database.get()))
        impl->SetTitled(false);
    }
  }
  if (!document->GetVyDatabase())
    return nullptr;
  if (!ReusesActiveDocument()) {
    Fire_DocumentCreated(document);
    SetActiveDocumentImpl(document);
  }
  return document;
}

void CVyDocumentManagerImpl::CheckAndReportXrefFileNotFound(CVyDatabase* database)
{
  if (!database || m_xrefReported || OdDbXRefMan::loadAll(database) == 0)
    return;
  m_xrefReported = true;
  const QString text = QCoreApplication::translate(
    "CVyDatabase", "One or more externally referenced documents could not be loaded.");
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  // Without a screen nobody sees a box: the message goes to the command line and standard error.
  if (!CVyTestUtils::IsGUIEnabled() || QGuiApplication::platformName() == QLatin1String("offscreen")) {
    hub->WriteLine(CVyString(text), nullptr, false);
    std::fflush(stdout);
    std::fprintf(stderr, "noru: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    return;
  }
  OdDbHostAppServices* host = hub->GetHostAppServices();
  hub->MessageBox(CVyString(text), host ? CVyString(host->program()) : CVyString(), 0);
}

bool CVyDocumentManagerImpl::guessFormat(const QString& path, QString& format)
{
  format.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const QByteArray bytes = file.read(100);
  file.close();
  if (bytes.isEmpty())
    return false;
  QString letters;
  for (char c : bytes) {
    const uchar byte = static_cast<uchar>(c);
    const bool plain =
      (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    if (plain || (byte >= 128 && QChar(QLatin1Char(static_cast<char>(byte))).isLetterOrNumber()))
      letters.append(QChar(QLatin1Char(static_cast<char>(byte))));
  }
  if (!letters.isEmpty()) {
    if (letters.startsWith(QLatin1String("AC"), Qt::CaseInsensitive))
      format = QStringLiteral("dwg");
    else if (letters.contains(QLatin1String("AC"), Qt::CaseInsensitive))
      format = QStringLiteral("dxf");
    else if (letters.startsWith(QLatin1String("DWF"), Qt::CaseInsensitive))
      format = QStringLiteral("dwf");
    else if (letters.contains(QLatin1String("PCAD"), Qt::CaseInsensitive))
      format = QStringLiteral("zaz");
  }
  return !format.isEmpty();
}
