#include "moduleservices/cvyapplicationsimpl.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include "OdError.h"
#include "commands/cvycommandprocessorhost.h"
#include "commands/cvylispkernelimpl.h"
#include "cvyapi.h"
#include "cvycommandcontext.h"
#include "cvycommandtoken.h"
#include "cvysecurity.h"
#include "cvyui.h"
#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvyautomationapimanager.h"
#include "cvydatabase.h"
#include "cvyfiledata.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "moduleservices/cvyappfileresolution.h"
#include "moduleservices/cvyappinfoimpl.h"
#include "preferences/cvysettingsimpl.h"
#include "services/cvystartupswitches.h"
#include "startup/cvyapplication.h"
#include "vythreadutils.h"

namespace
{
bool hasBit(int value, int mask) { return (value & mask) != 0; }

bool hiddenStart()
{
  CVyApplication* application = GetApp();
  return application && application->GetStartupSwitches().IsHidden();
}

QString tr(const char* text) { return QCoreApplication::translate("CVyApplicationsImpl", text); }
} // namespace

// ---- App2DocMapping ----

bool App2DocMapping::contains(CVyDocument* document, CVyAppInfoImpl* app) const
{
  return std::find(m_pairs.begin(), m_pairs.end(), Pair(document, app)) != m_pairs.end();
}

void App2DocMapping::remove(CVyDocument* document, CVyAppInfoImpl* app)
{
  auto it = std::find(m_pairs.begin(), m_pairs.end(), Pair(document, app));
  if (it != m_pairs.end())
    m_pairs.erase(it);
}

std::vector<CVyAppInfoImpl*> App2DocMapping::findAppsByDoc(CVyDocument* document) const
{
  std::vector<CVyAppInfoImpl*> apps;
  for (const Pair& p : m_pairs)
    if (p.first == document)
      apps.push_back(p.second);
  return apps;
}

std::vector<CVyDocument*> App2DocMapping::findDocsByApp(CVyAppInfoImpl* app) const
{
  std::vector<CVyDocument*> documents;
  for (const Pair& p : m_pairs)
    if (p.second == app)
      documents.push_back(p.first);
  return documents;
}

void App2DocMapping::removeApp(CVyAppInfoImpl* app)
{
  m_pairs.erase(
    std::remove_if(m_pairs.begin(), m_pairs.end(), [app](const Pair& p) { return p.second == app; }),
    m_pairs.end());
}

void App2DocMapping::removeDoc(CVyDocument* document)
{
  m_pairs.erase(
    std::remove_if(m_pairs.begin(), m_pairs.end(), [document](const Pair& p) { return p.first == document; }),
    m_pairs.end());
}

// ---- The registry ----

CVyApplicationsImpl::CVyApplicationsImpl() = default;

CVyApplicationsImpl::~CVyApplicationsImpl()
{
  if (CVyCIP* service = GetVyCIP(); service && m_pluginRecorderAdded) {
    m_pluginRecorder.StopRecording();
    service->RemoveRecorder(&m_pluginRecorder);
  }
  Clear();
}

bool CVyApplicationsImpl::owns(const CVyAppInfo* app) const
{
  return std::find(m_apps.begin(), m_apps.end(), app) != m_apps.end();
}

void CVyApplicationsImpl::updateMapping(CVyDocument* document, CVyAppInfoImpl* app)
{
  if (!m_mapping.contains(document, app))
    m_mapping.add(document, app);
}

void CVyApplicationsImpl::removeRecord(CVyAppInfoImpl* app)
{
  auto it = std::find(m_apps.begin(), m_apps.end(), app);
  if (it == m_apps.end())
    return;
  m_mapping.removeApp(app);
  m_apps.erase(it);
  delete app;
}

void CVyApplicationsImpl::GetStartupSuite(std::vector<CVyAppInfo*>& apps)
{
  apps.clear();
  for (CVyAppInfoImpl* app : m_apps)
    if (hasBit(app->GetLoadReasons(), CVyAppInfo::kReasonStartup))
      apps.push_back(app);
}

void CVyApplicationsImpl::GetExtendedApiModules(std::vector<CVyAppInfo*>& apps)
{
  apps.clear();
  for (CVyAppInfoImpl* app : m_apps)
    if (app->GetType() == CVyAppInfo::kAppTypeExtendedApi)
      apps.push_back(app);
}

void CVyApplicationsImpl::GetApplicationsByDocument(CVyDocument* document, std::vector<CVyAppInfo*>& apps)
{
  apps.clear();
  for (CVyAppInfoImpl* app : m_mapping.findAppsByDoc(document))
    apps.push_back(app);
}

CVyAppInfo* CVyApplicationsImpl::GetAppInfo(int index)
{
  if (index < 0 || index >= GetAppCount())
    return nullptr;
  return m_apps[static_cast<size_t>(index)];
}

CVyAppInfo* CVyApplicationsImpl::CreateAppInfo(const CVyString& fileName) { return Add(fileName); }

CVyAppInfoImpl* CVyApplicationsImpl::Add(const CVyString& path, CVyDocument*)
{
  auto* app = new CVyAppInfoImpl(path);
  m_apps.push_back(app);
  return app;
}

void CVyApplicationsImpl::Remove(CVyAppInfo* app, CVyDocument*)
{
  if (owns(app))
    removeRecord(static_cast<CVyAppInfoImpl*>(app));
}

void CVyApplicationsImpl::RemoveAll(int reasonMask)
{
  const std::vector<CVyAppInfoImpl*> apps = m_apps;
  for (CVyAppInfoImpl* app : apps) {
    const int reasons = app->GetLoadReasons();
    if (!hasBit(reasons, CVyAppInfo::kReasonKeep) && hasBit(reasons, reasonMask))
      removeRecord(app);
  }
}

void CVyApplicationsImpl::RemoveAllUnloaded(int reasonMask)
{
  const std::vector<CVyAppInfoImpl*> apps = m_apps;
  for (CVyAppInfoImpl* app : apps) {
    const int reasons = app->GetLoadReasons();
    if (hasBit(reasons, CVyAppInfo::kReasonKeep) || !hasBit(reasons, reasonMask))
      continue;
    if (app->GetType() == CVyAppInfo::kAppTypeExtendedApi && app->GetStatus() == CVyAppInfo::kStatusLoaded)
      continue;
    removeRecord(app);
  }
}

void CVyApplicationsImpl::Clear()
{
  for (CVyAppInfoImpl* app : m_apps)
    delete app;
  m_apps.clear();
  m_mapping.clear();
}

CVyAppInfo* CVyApplicationsImpl::FindApplication(const CVyString& name)
{
  const QString wanted = name.toQString();
  const QString wantedNative = QDir::toNativeSeparators(wanted);
  for (CVyAppInfoImpl* app : m_apps) {
    const QString file = app->GetFileName().toQString();
    if (file.compare(wantedNative, Qt::CaseInsensitive) == 0 ||
        QFileInfo(file).fileName().compare(wanted, Qt::CaseInsensitive) == 0)
      return app;
  }
  for (CVyAppInfoImpl* app : m_apps) {
    QString suffix;
    switch (app->GetType()) {
    case CVyAppInfo::kAppTypeTx:
      suffix = QStringLiteral(".TX");
      break;
    case CVyAppInfo::kAppTypeExtendedApi:
      suffix = QStringLiteral(".VRX");
      break;
    case CVyAppInfo::kAppTypeDll:
      if (!app->IsManaged())
        continue;
      suffix = QStringLiteral(".DLL");
      break;
    default:
      continue;
    }
    const QString appName = app->GetAppName().toQString();
    if (appName.compare(wanted, Qt::CaseInsensitive) == 0 ||
        appName.compare(wanted + suffix, Qt::CaseInsensitive) == 0)
      return app;
  }
  return nullptr;
}

void CVyApplicationsImpl::startPluginRecorder()
{
  CVyCIP* service = GetVyCIP();
  if (!service || m_pluginRecorderAdded)
    return;
  service->AddRecorder(&m_pluginRecorder);
  m_pluginRecorder.StartRecording();
  m_pluginRecorderAdded = true;
}

CVyCIPPluginRecorder* CVyApplicationsImpl::GetPluginRecorder()
{
  if (!GetVyCIP())
    return nullptr;
  startPluginRecorder();
  return &m_pluginRecorder;
}

CVyAppInfo* CVyApplicationsImpl::LoadApplication(CVyDocument* document, const CVyString& name)
{
  const CVyString resolved = ResolveFileName(name);
  auto* app = static_cast<CVyAppInfoImpl*>(FindApplication(resolved));
  const bool created = app == nullptr;
  if (created)
    app = Add(resolved, document);

  bool loaded = false;
  VyThreadUtils::Task::StaticExecuteInMainThread([&] { loaded = app->Load(document); }, true, false);

  // The registry may have changed while the load ran (a LISP file loading another add-in).
  if (!owns(app))
    return nullptr;
  if (loaded) {
    updateMapping(document, app);
    if (GetVyCIP()) {
      startPluginRecorder();
      m_pluginRecorder.OnPluginLoaded(app);
    }
    if (created)
      app->SetLoadReasons(CVyAppInfo::kReasonCommand);
    return app;
  }
  // Only a record made for this request goes; a configured one stays, marked failed, so the
  // profile keeps it.
  if (created)
    removeRecord(app);
  return nullptr;
}

bool CVyApplicationsImpl::UnloadApplication(CVyDocument* document, const CVyString& name)
{
  auto* app = static_cast<CVyAppInfoImpl*>(FindApplication(ResolveFileName(name)));
  if (!app)
    return false;
  const bool unloaded = app->Unload(document);
  m_mapping.remove(document, app);
  if (!unloaded)
    return false;
  removeRecord(app);
  return true;
}

void CVyApplicationsImpl::LoadModules(CVyDocument* document, int kindMask, int reasonMask)
{
  if (!m_initialized)
    return;
  // The list is read afresh at each step: a load may register or remove records.
  for (size_t i = 0; i < m_apps.size(); ++i) {
    CVyAppInfoImpl* app = m_apps[i];
    if (!hasBit(app->GetType(), kindMask) || !hasBit(app->GetLoadReasons(), reasonMask))
      continue;
    if (app->GetType() == CVyAppInfo::kAppTypeExtendedApi &&
        (app->GetStatus() == CVyAppInfo::kStatusLoaded ||
         app->GetStatus() == CVyAppInfo::kStatusLoadedExternally))
      continue;
    if (!app->Load(document) && owns(app) && app->GetStatus() == CVyAppInfo::kStatusFailed)
      reportFailedLater(app->GetFileName());
    if (owns(app))
      updateMapping(document, app);
  }
}

// A module that did not load is named on the command line with the reason; from the event loop,
// since a document's start-up runs inside a command whose output is not shown. A file refused
// (untrusted, missing) also ends a batch run, which nobody watches, with its reason on standard
// error; a file that failed as it loaded leaves the run to go on.
void CVyApplicationsImpl::reportFailedLater(const CVyString& fileName)
{
  bool refused = false;
  const QString message = VyApplicationLoadFailure(fileName.toQString(), &refused);
  const bool batch = refused && !CVyTestUtils::IsGUIEnabled();
  QTimer::singleShot(0, [message, batch]() { VyReportApplicationLoadFailure(message, batch); });
}

void CVyApplicationsImpl::UnloadModules(CVyDocument* document, int kindMask, int reasonMask)
{
  if (!m_initialized)
    return;
  std::vector<CVyAppInfoImpl*> apps = m_apps;
  std::stable_sort(apps.begin(), apps.end(), applicationCompare);
  for (auto it = apps.rbegin(); it != apps.rend(); ++it) {
    CVyAppInfoImpl* app = *it;
    if (!owns(app))
      continue;
    if (!hasBit(app->GetType(), kindMask) || !hasBit(app->GetLoadReasons(), reasonMask))
      continue;
    UnloadRecord(app, document);
    m_mapping.remove(document, app);
  }
}

bool CVyApplicationsImpl::applicationCompare(const CVyAppInfo* a, const CVyAppInfo* b)
{
  return a->GetLoadOrderIndex() < b->GetLoadOrderIndex();
}

void CVyApplicationsImpl::UnloadRecord(CVyAppInfoImpl* app, CVyDocument* document) { app->Unload(document); }

void CVyApplicationsImpl::Uninitialize()
{
  UnloadModules(ACTIVE_DOCUMENT(), kAllKinds, kAllReasons);
  m_initialized = false;
}

void CVyApplicationsImpl::OnDocumentToBeDestroyed(CVyDocument* document)
{
  UnloadModules(document, kLispAndDll, kAllReasons);
}

bool CVyApplicationsImpl::Save(CVySettings* settings, const CVyString& key)
{
  if (!settings)
    return true;
  settings->RemoveGroup(L"/applications");
  int n = 1;
  for (CVyAppInfoImpl* app : m_apps) {
    if (app->GetLoadReasons() == CVyAppInfo::kReasonCommand &&
        app->GetType() != CVyAppInfo::kAppTypeExtendedApi)
      continue;
    app->Save(settings, CVyString(key.toQString() + QStringLiteral("/Item%1").arg(n)));
    ++n;
  }
  return true;
}

bool CVyApplicationsImpl::Load(CVySettings* settings, const CVyString& key)
{
  auto* store = dynamic_cast<CVySettingsImpl*>(settings);
  if (store) {
    for (const CVyString& sub : store->GetGroups(key)) {
      const CVyString group = CVyString(key.toQString() + QLatin1Char('/') + sub.toQString());
      const CVyString name = store->Read<QString>(group, CVyAppInfoImpl::GetAppNameKey());
      auto* app = static_cast<CVyAppInfoImpl*>(FindApplication(name));
      if (!app)
        app = Add(name);
      app->Load(settings, group);
      updateMapping(ACTIVE_DOCUMENT(), app);
    }
  }
  LoadStartupRx(nullptr);
  return true;
}

void CVyApplicationsImpl::LoadStartupRx(CVyDatabase* database)
{
  // Hidden starts load no start-up list.
  if (hiddenStart())
    return;
  loadRxList(database, L"startup.rx", L"tx", CVyAppInfo::kAppTypeTx);
}

void CVyApplicationsImpl::LoadAcadRx(CVyDatabase* database)
{
  loadRxList(database, L"acad.rx", L"vrx", CVyAppInfo::kAppTypeExtendedApi);
}

void CVyApplicationsImpl::loadRxList(CVyDatabase* database, const wchar_t* listName, const wchar_t* extension,
                                     int kind)
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  const CVyString listFile = hub->FindFile(CVyString(listName), false, database, 0);
  if (listFile.isEmpty())
    return;
  QFile file(listFile.toQString());
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return;
  const QString suffix = QString::fromWCharArray(extension);
  QTextStream in(&file);
  for (int number = 1; !in.atEnd(); ++number) {
    QString line = in.readLine();
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
    if (line.isEmpty())
      continue;
    // A NUL or another control character names no file the user meant; taken as it is, it could
    // stand for another file than the one shown.
    if (std::any_of(line.cbegin(), line.cend(), [](QChar c) { return c.category() == QChar::Other_Control; })) {
      const QString message =
        QCoreApplication::translate("CVyApplications",
                                    "%1, line %2: the name holds a control character; it is not loaded.")
          .arg(listFile.toQString())
          .arg(number);
      // The list is read at the start and again for the first drawing: said once.
      static QSet<QString> said;
      if (said.contains(message))
        continue;
      said.insert(message);
      hub->WriteLine(CVyString(message), nullptr, false);
      if (!CVyTestUtils::IsGUIEnabled()) {
        std::fflush(stdout);
        std::fprintf(stderr, "noru: %s\n", message.toLocal8Bit().constData());
        std::fflush(stderr);
      }
      continue;
    }
    if (QFileInfo(line).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
      line += QLatin1Char('.') + suffix;
    const CVyString name = QFileInfo(line).fileName();
    const CVyString found = hub->FindFile(CVyString(line), false, database, 0);
    if (found.isEmpty())
      continue;
    if (FindApplication(name))
      continue;
    CVyAppInfoImpl* app = Add(name);
    app->SetType(static_cast<CVyAppInfo::_ApplicationType>(kind));
    app->SetLoadReasons(CVyAppInfo::kReasonLoad);
    app->SetFileName(found);
  }
}

void CVyApplicationsImpl::ExecuteDocumentStartup(CVyDocument* document)
{
  if (!document || !document->GetVyDatabase())
    return;
  // Hidden is asked afresh at each step.
  if (!hiddenStart()) {
    if (CVyLISPKernel* lisp = document->GetLISPProcessor()) {
      // The engine's own start-up runs under a token of its own, so that what it starts is not
      // taken for part of the command that made the document.
      CVyCommandContext* context = document->GetCommandContext();
      if (context)
        context->PushToken(CVyCommandToken());
      if (auto* kernel = dynamic_cast<CVyLISPKernelImpl*>(lisp))
        kernel->RunStartup();
      else if (CVyLISP* engine = lisp->GetVyLisp())
        engine->RunStartup();
      if (context)
        context->PopToken();
    }
  }
  if (!hiddenStart()) {
    LoadModules(document, CVyAppInfo::kAppTypeLisp, CVyAppInfo::kReasonStartup);
    // The application-menu shadow belongs to the macOS menu bar; there is none to mirror here.
    LoadStartupRx(document->GetVyDatabase());
    LoadModules(document, CVyAppInfo::kAppTypeTx, CVyAppInfo::kReasonLoad);
    LoadModules(document, CVyAppInfo::kAppTypeDll, CVyAppInfo::kReasonStartup);
    loadLSPALOAD(document);
    runQueuedLoadsLater();
  }
  startScript(document);
  if (!hiddenStart())
    LoadMNL(document);
}

// The suite's LISP files of a document made inside a command wait in the queue; they run from
// the event loop once that command has ended (before the start-up script, which is posted
// after them), unless the document closed first and its loads were dropped.
void CVyApplicationsImpl::runQueuedLoadsLater()
{
  if (CVyAppInfoImpl::QueuedLispLoads().empty())
    return;
  QTimer::singleShot(0, []() {
    if (!CVyAppInfoImpl::QueuedLispLoads().empty())
      CVyAppInfoImpl::RunQueuedLispLoads();
  });
}

void CVyApplicationsImpl::loadLSPALOAD(CVyDocument* document)
{
  CVyDatabase* database = document->GetVyDatabase();
  QString value;
  try {
    const OdResBufPtr variable = database->getSysVar(OdString(L"LSPALOAD"));
    if (!variable.isNull())
      value = CVyString(variable->getString()).toQString();
  } catch (const OdError&) {
    return;
  }
  if (value.isEmpty())
    return;
  CVyAPI* api = document->GetVyAPI();
  if (!api)
    return;
  // The drawing, not the user, names this file: it runs only from a trusted folder, and the
  // file judged is the file loaded.
  const QString file = ResolveFileName(CVyString(value)).toQString();
  CVySecurity* security = GetVySecurity();
  if (!security || !security->IsPathTrusted(CVyString(file))) {
    if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(CVyString(tr("The drawing's LISP file %1 is not in a trusted folder and was not loaded.")
                                 .arg(QDir::toNativeSeparators(file))),
                     document, false);
    return;
  }
  qpx_resbufW* result = nullptr;
  api->qpx_invoke_lispW(VyLispLoadExpression(file).c_str(), &result);
  api->qpx_relrbW(result);
}

void CVyApplicationsImpl::startScript(CVyDocument* document)
{
  CVyApplication* application = GetApp();
  CVySystemServices* hub = GetVySystemServices();
  if (!application || !hub)
    return;
  CVyStartupSwitches& switches = application->GetStartupSwitches();
  const CVyString script = switches.GetScript();
  if (script.isEmpty())
    return;
  // Only the first document start-up runs the script.
  switches.SetScript(CVyString());
  CVySystemServices::CVyExpressionParserData data;
  data.suppressSystemOutput = false;
  data.suppressCommandOutput = false;
  data.ignoreMacroSymbols = true;
  // The path is a string element of its own, so that blanks in it do not split it into answers.
  OdResBufPtr chain = OdResBuf::newRb(5005);
  chain->setString(OdString(L"_LOADSCRIPT"));
  OdResBufPtr path = OdResBuf::newRb(5005);
  path->setString(script.toOdString());
  chain->setNext(path.get());
  path->setNext(OdResBuf::newRb(5000).get());
  // Sent from the event loop, once the command that made the document has ended, to the
  // document if it is still open then.
  QTimer::singleShot(0, [document, data, chain]() {
    CVySystemServices* services = GetVySystemServices();
    CVyDocumentManager* documents = services ? services->GetVyDocumentManager() : nullptr;
    CVyDocumentIteratorPtr it = documents ? documents->NewIterator() : CVyDocumentIteratorPtr();
    if (it.isNull())
      return;
    for (it->Start(); !it->Done(); it->Step())
      if (it->Document() == document) {
        services->SendStringToExecute(document, &data, chain);
        return;
      }
  });
}

void CVyApplicationsImpl::LoadMNL(CVyDocument* document)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  std::unique_ptr<CVyUIIterator> it(ui ? ui->CreateGroupIterator() : nullptr);
  if (!it)
    return;
  for (; !it->Done(); it->Next()) {
    const auto* group = static_cast<const CVyUIGroup*>(it->GetItem());
    if (!group)
      continue;
    const QString menuFile = VyMenuLispFile(group->GetFileName().toQString());
    if (menuFile.isEmpty() || !QFileInfo(menuFile).isFile())
      continue;
    CVyAPI* api = document ? document->GetVyAPI() : nullptr;
    if (!api || !api->GetVyDatabase())
      continue;
    OdResBufPtr chain = OdResBuf::newRb(5005);
    chain->setString(OdString(VyLispLoadExpression(menuFile)));
    chain->setNext(OdResBuf::newRb(5000).get());
    CVySystemServices::CVyExpressionParserData data;
    data.suppressCommandNames = true;
    data.disableHistory = true;
    data.hiddenCommandAllowed = true;
    data.lispResultWanted = false;
    hub->SendStringToExecute(document, &data, chain);
  }
}

std::wstring VyLispLoadExpression(const QString& file)
{
  QString body;
  body.reserve(file.size());
  for (const QChar c : file) {
    if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
      body += QLatin1Char('\\');
    body += c;
  }
  return QStringLiteral("(load \"%1\")").arg(body).toStdWString();
}

QString VyMenuLispFile(const QString& groupFile)
{
  if (groupFile.isEmpty())
    return QString();
  const QFileInfo info(groupFile);
  const QString name = info.fileName();
  const QString base =
    name.left(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')));
  return QDir::fromNativeSeparators(info.path() + QLatin1Char('/') + base + QStringLiteral(".mnl"));
}

void CVyApplicationsImpl::forEachDocument(int kindMask, bool load)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
  if (!documents)
    return;
  CVyDocumentIteratorPtr it = documents->NewIterator();
  if (it.isNull())
    return;
  std::vector<CVyDocument*> open;
  for (it->Start(); !it->Done(); it->Step())
    open.push_back(it->Document());
  for (CVyDocument* document : open) {
    if (load)
      LoadModules(document, kindMask, CVyAppInfo::kReasonStartup);
    else
      UnloadModules(document, kindMask, CVyAppInfo::kReasonStartup);
  }
}

void CVyApplicationsImpl::currentProfileWillChange(const CVyString&)
{
  forEachDocument(kAllButExtendedApi, false);
}
void CVyApplicationsImpl::currentProfileChanged(const CVyString&) { forEachDocument(kAllKinds, true); }
void CVyApplicationsImpl::currentProfileWillBeReset(const CVyString&) { forEachDocument(kAllKinds, false); }
void CVyApplicationsImpl::currentProfileReset(const CVyString&) { forEachDocument(kAllKinds, true); }

void CVyApplicationsImpl::currentProfileWillBeSaved(const CVyString&, CVySettings* settings)
{
  Save(settings, GetKeyName());
}

void CVyApplicationsImpl::currentProfileWillBeLoaded(const CVyString&, CVySettings* settings)
{
  Load(settings, GetKeyName());
}

void CVyApplicationsImpl::DocumentCreated(CVyDocument* document)
{
  if (QWidget* window = document ? document->GetVyDocumentWindow() : nullptr)
    window->setCursor(Qt::ArrowCursor);
}

void CVyApplicationsImpl::DocumentToBeDestroyed(CVyDocument* document)
{
  if (!document)
    return;
  CVyCommandProcessorHost& host = CVyCommandProcessorHost::Get();
  if (host.HasLISPKernel(document) && document->GetVyDatabase()) {
    CVyFileData* data = document->GetVyDatabase()->GetFileData();
    host.NotifyDeveloperApi(6, data ? data->GetFileName() : CVyString());
  }
  UnloadModules(document, kLispAndDll, kAllReasons);
  // Loads still queued for this document must never reach it.
  CVyAppInfoImpl::DropQueuedLispLoads(document);
}

void CVyApplicationsImpl::DocumentDestroyed(CVyDocument* document, const CVyString& fileName)
{
  m_mapping.removeDoc(document);
  CVyAppInfoImpl::DropQueuedLispLoads(document);
  if (document && CVyCommandProcessorHost::Get().HasLISPKernel(document))
    CVyCommandProcessorHost::Get().NotifyDeveloperApi(7, fileName);
}

CVyString CVyApplicationsImpl::FormatsFilterString()
{
  QString filter = tr("Lisp Files (*.lsp *.mnl)") + QStringLiteral("&*.lsp;*.mnl&");
  if (GetVyAutomationApiManager())
    filter += tr("Add-ins (*.so)") + QStringLiteral("&*.so&");
  filter += QLatin1Char('&');
  return CVyString(filter);
}

CVyString CVyApplicationsImpl::FileDescription(const CVyString& fileName)
{
  const QString suffix = QFileInfo(fileName.toQString()).suffix();
  const QString lower = suffix.toLower();
  if (lower == QLatin1String("lsp") || lower == QLatin1String("mnl") || lower == QLatin1String("vlx") ||
      lower == QLatin1String("fas"))
    return CVyString(tr("Lisp file"));
  if (lower == QLatin1String("so"))
    return CVyString(tr("QPX so library"));
  if (lower == QLatin1String("tx"))
    return CVyString(tr("TX file"));
  return CVyString(suffix);
}
