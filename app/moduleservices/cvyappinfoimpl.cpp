#include "moduleservices/cvyappinfoimpl.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "OdError.h"
#include "RxDynamicLinker.h"
#include "commands/cvycommandprocessorhost.h"
#include "cvyautomationapimanager.h"
#include "cvycommandcontext.h"
#include "cvydocument.h"
#include "cvylisphelperutils.h"
#include "preferences/cvysettingsimpl.h"

int CVyAppInfoImpl::s_iRunningLoadOrderIndex = 0;

namespace
{
// Lives until process exit; main thread only.
std::vector<CVyAppInfoImpl::LispLoad> g_LispToLoad;
// The result of each file the queue ran, by file and document, until its request reads it.
std::vector<std::pair<CVyAppInfoImpl::LispLoad, int>> g_LispResults;

constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;
constexpr int kRtCancel = -5002;

CVyString native(const CVyString& path) { return QDir::toNativeSeparators(path.toQString()); }

// The path as the body of a LISP string, so that no file name can change the expression.
QString lispStringBody(const QString& text)
{
  QString body;
  body.reserve(text.size());
  for (const QChar c : text) {
    if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
      body += QLatin1Char('\\');
    body += c;
  }
  return body;
}

// LISP is switched on for the document while one file loads, and back as it was afterwards.
class EnableLispGuard
{
public:
  explicit EnableLispGuard(CVyDocument* document) : m_document(document), m_utils(GetVyLispHelperUtils())
  {
    if (m_utils) {
      m_was = m_utils->IsLISPActive(document);
      m_utils->SetLISPActive(document, true);
    }
  }
  ~EnableLispGuard()
  {
    if (m_utils && GetVyLispHelperUtils() == m_utils)
      m_utils->SetLISPActive(m_document, m_was);
  }
  EnableLispGuard(const EnableLispGuard&) = delete;
  EnableLispGuard& operator=(const EnableLispGuard&) = delete;

private:
  CVyDocument* m_document;
  CVyLispHelperUtils* m_utils;
  bool m_was = false;
};

// The result code of loading one file into the document's LISP kernel.
int loadLispFile(CVyDocument* document, const CVyString& path)
{
  EnableLispGuard guard(document);
  const QString expression = QStringLiteral("(load \"%1\")").arg(lispStringBody(path.toQString()));
  OdResBufPtr result;
  if (!CVyCommandProcessorHost::Get().ExecuteLISP(document, CVyString(expression), result, true))
    return kRtError;
  if (!result.isNull() && (result->restype() == kRtError || result->restype() == kRtCancel))
    return result->restype();
  return kRtNorm;
}
} // namespace

CVyAppInfoImpl::CVyAppInfoImpl(const CVyString& path) : m_fileName(native(path))
{
  const QFileInfo info(m_fileName.toQString());
  QString name = info.completeBaseName();
  const QString suffix = info.suffix();
  if (!suffix.isEmpty())
    name += QLatin1Char('.') + suffix;
  m_appName = CVyString(name.toUpper());

  const QString lower = suffix.toLower();
  if (lower == QLatin1String("lsp") || lower == QLatin1String("mnl"))
    m_type = kAppTypeLisp;
  else if (lower == QLatin1String("so"))
    m_type = kAppTypeDll;
  else if (lower == QLatin1String("tx"))
    m_type = kAppTypeTx;
}

CVyAppInfoImpl::~CVyAppInfoImpl() = default;

void CVyAppInfoImpl::SetFileName(const CVyString& fileName) { m_fileName = native(fileName); }

int CVyAppInfoImpl::GetLoadOrderIndex() const
{
  return (m_status == kStatusLoaded || m_status == kStatusLoadedExternally) ? m_loadOrderIndex : -1;
}

void CVyAppInfoImpl::assignLoadOrderIndex()
{
  if (m_type != kAppTypeExtendedApi)
    m_loadOrderIndex = s_iRunningLoadOrderIndex++;
}

bool CVyAppInfoImpl::Load(CVyDocument* document)
{
  switch (m_type) {
  case kAppTypeLisp:
    return loadLisp(document);
  case kAppTypeDll:
    return loadDll(document);
  case kAppTypeTx:
    return loadTx(document);
  default:
    m_status = kStatusFailed;
    return false;
  }
}

bool CVyAppInfoImpl::loadDll(CVyDocument* document)
{
  if (m_managed) {
    if (m_status == kStatusLoaded)
      return true;
    if (document)
      m_status = kStatusFailed;
    return false;
  }
  // This product has no loader of its own for the automation API: it is there when a module
  // installed its manager.
  CVyAutomationApiManager* manager = GetVyAutomationApiManager();
  if (!manager || !manager->LoadLibrary(m_fileName)) {
    m_status = kStatusFailed;
    return false;
  }
  m_status = kStatusLoaded;
  assignLoadOrderIndex();
  return true;
}

bool CVyAppInfoImpl::loadTx(CVyDocument*)
{
  // SDK extension modules go through the dynamic linker, and so through the services' module
  // loader with its trust test.
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  OdRxModulePtr module;
  if (linker) {
    try {
      module = linker->loadModule(m_fileName.toOdString(), true);
    } catch (const OdError&) {
      module.release();
    }
  }
  if (module.isNull()) {
    m_status = kStatusFailed;
    return false;
  }
  m_status = kStatusLoaded;
  assignLoadOrderIndex();
  return true;
}

bool CVyAppInfoImpl::loadLisp(CVyDocument* document)
{
  if (!document || !CVyCommandProcessorHost::Get().HasLISPKernel(document)) {
    m_status = kStatusLoaded;
    assignLoadOrderIndex();
    return true;
  }
  const LispLoad load(m_fileName, document);
  g_LispToLoad.push_back(load);
  int code = kRtNorm;
  try {
    CVyExecutionContext* active = CVyExecutionContext::GetActiveVyExecutionContext();
    if (!active || (!active->GetNextExecutionContext() && !active->GetParentExecutionContext())) {
      CVyExpressionParser* parser = active ? active->GetVyExpressionParser() : nullptr;
      if (parser) {
        CVyLISPExecutionContextImpl context(document, 1);
        context.Start(active, parser);
      } else {
        // No parser runs (a start-up load): a context of its own would leave the file's
        // commands no parser to follow, so the file runs under the application's context.
        CVyAppInfoImpl::RunQueuedLispLoads();
      }
      // The file ran now: its own result says whether it loaded.
      for (auto it = g_LispResults.begin(); it != g_LispResults.end(); ++it)
        if (it->first == load) {
          code = it->second;
          g_LispResults.erase(it);
          break;
        }
    } else if (CVyCommandContext* commands = document->GetCommandContext()) {
      // Nested: the file waits for the next LISP load context; the request's own token goes.
      if (commands->GetCommandStackDepth() > 0)
        commands->PopToken();
    }
  } catch (const OdError&) {
  }
  g_LispResults.clear();
  if (code == kRtError || code == kRtCancel) {
    m_status = kStatusFailed;
    return false;
  }
  m_status = kStatusLoaded;
  assignLoadOrderIndex();
  return true;
}

bool CVyAppInfoImpl::Unload(CVyDocument*)
{
  if (m_status != kStatusLoaded)
    return true;
  if (m_type == kAppTypeLisp || (m_type == kAppTypeDll && !m_managed)) {
    m_status = kStatusNotLoaded;
    m_loadOrderIndex = -1;
    return true;
  }
  return m_type == kAppTypeDll;
}

CVyString CVyAppInfoImpl::ConvertApplicationType(_ApplicationType type)
{
  switch (type) {
  case kAppTypeTx:
    return L"TX";
  case kAppTypeDll:
    return L"DLL";
  case kAppTypeLisp:
    return L"LISP";
  default:
    return CVyString();
  }
}

CVyAppInfo::_ApplicationType CVyAppInfoImpl::ConvertApplicationType(const CVyString& word)
{
  if (word.compare(L"LISP") == 0)
    return kAppTypeLisp;
  if (word.compare(L"DLL") == 0)
    return kAppTypeDll;
  if (word.compare(L"TX") == 0)
    return kAppTypeTx;
  return kAppTypeNone;
}

namespace
{
struct ReasonWord
{
  CVyAppInfo::_LoadReasons reason;
  const wchar_t* word;
};
const ReasonWord kReasonWords[] = {
  {CVyAppInfo::kReasonProxy, L"PROXY"},     {CVyAppInfo::kReasonStartup, L"STARTUP"},
  {CVyAppInfo::kReasonCommand, L"COMMAND"}, {CVyAppInfo::kReasonLoad, L"LOAD"},
  {CVyAppInfo::kReasonDisable, L"DISABLE"}, {CVyAppInfo::kReasonTransparent, L"TRANSPARENT"},
};
} // namespace

CVyString CVyAppInfoImpl::ConvertLoadReasons(_LoadReasons reason)
{
  for (const ReasonWord& r : kReasonWords)
    if (r.reason == reason)
      return r.word;
  return CVyString();
}

CVyAppInfo::_LoadReasons CVyAppInfoImpl::ConvertLoadReasons(const CVyString& word)
{
  for (const ReasonWord& r : kReasonWords)
    if (word.compare(r.word) == 0)
      return r.reason;
  return kReasonDisable;
}

CVyString CVyAppInfoImpl::GetVrxAPIVersion(const CVyString&) { return CVyString(); }

bool CVyAppInfoImpl::Save(CVySettings* settings, const CVyString& group)
{
  auto* store = dynamic_cast<CVySettingsImpl*>(settings);
  if (!store || m_type == kAppTypeExtendedApi || (m_type == kAppTypeDll && m_managed))
    return true;
  store->Write<QString>(group, GetAppNameKey(), m_appName.toQString());
  store->Write<QString>(group, GetFileNameKey(), m_fileName.toQString());
  store->Write<QString>(group, GetAppDescKey(), m_appDesc.toQString());
  store->Write<QString>(group, GetTypeKey(), ConvertApplicationType(m_type).toQString());
  store->Write<bool>(group, GetManagedKey(), m_managed);
  store->Write<int>(group, GetReasonsKey(), m_loadReasons);

  const CVyString groups = CVyString(group.toQString() + QLatin1Char('/') + GetGroupNameKey().toQString());
  for (const CVyString& name : m_groupNames)
    store->Write<QString>(groups, name, name.toQString());

  // Names pair by position; a global name without a local one is stored with an empty local
  // name rather than dropped.
  if (!m_globalCommandNames.empty() && !m_localCommandNames.empty()) {
    const CVyString commands =
      CVyString(group.toQString() + QLatin1Char('/') + GetCommandNameKey().toQString());
    for (size_t i = 0; i < m_globalCommandNames.size(); ++i) {
      const CVyString local = i < m_localCommandNames.size() ? m_localCommandNames[i] : CVyString();
      store->Write<QString>(commands, m_globalCommandNames[i], local.toQString());
    }
  }
  return true;
}

bool CVyAppInfoImpl::Load(CVySettings* settings, const CVyString& group)
{
  auto* store = dynamic_cast<CVySettingsImpl*>(settings);
  if (!store)
    return true;
  m_appName = store->Read<QString>(group, GetAppNameKey());
  m_fileName = native(store->Read<QString>(group, GetFileNameKey()));
  m_appDesc = store->Read<QString>(group, GetAppDescKey());
  m_managed = store->Read<bool>(group, GetManagedKey());
  m_loadReasons = store->Read<int>(group, GetReasonsKey());
  m_type = ConvertApplicationType(CVyString(store->Read<QString>(group, GetTypeKey())));

  const CVyString groups = CVyString(group.toQString() + QLatin1Char('/') + GetGroupNameKey().toQString());
  m_groupNames.clear();
  for (const CVyString& key : store->GetKeys(groups))
    m_groupNames.emplace_back(store->Read<QString>(groups, key));

  const CVyString commands =
    CVyString(group.toQString() + QLatin1Char('/') + GetCommandNameKey().toQString());
  m_globalCommandNames.clear();
  m_localCommandNames.clear();
  for (const CVyString& key : store->GetKeys(commands)) {
    m_globalCommandNames.push_back(key);
    m_localCommandNames.emplace_back(store->Read<QString>(commands, key));
  }
  return true;
}

const std::vector<CVyAppInfoImpl::LispLoad>& CVyAppInfoImpl::QueuedLispLoads() { return g_LispToLoad; }

void CVyAppInfoImpl::DropQueuedLispLoads(CVyDocument* document)
{
  g_LispToLoad.erase(std::remove_if(g_LispToLoad.begin(), g_LispToLoad.end(),
                                    [document](const LispLoad& load) { return load.second == document; }),
                     g_LispToLoad.end());
}

int CVyAppInfoImpl::RunQueuedLispLoads()
{
  int code = kRtNorm;
  // A file's load may queue further loads: take the queue as it stands.
  std::vector<LispLoad> loads;
  loads.swap(g_LispToLoad);
  for (const LispLoad& load : loads) {
    code = loadLispFile(load.second, load.first);
    g_LispResults.emplace_back(load, code);
  }
  return code;
}

CVyLISPExecutionContextImpl::CVyLISPExecutionContextImpl(CVyDocument* document, int type)
  : CVyExecutionContext(type), m_document(document)
{}

OdResBufPtr CVyLISPExecutionContextImpl::Run(CVyExpressionParser* parser)
{
  m_parser = parser;
  CVyCommandContext* commands = m_document ? m_document->GetCommandContext() : nullptr;
  if (commands && commands->IsCommandActive()) {
    CVyExecutionContext* active = CVyExecutionContext::GetActiveVyExecutionContext();
    if (CVyExecutionContext* parent = active ? active->GetParentExecutionContext() : nullptr)
      parent->Resume();
  }
  return OdResBuf::newRb(CVyAppInfoImpl::RunQueuedLispLoads());
}
