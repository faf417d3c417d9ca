/*
 * Gives the hub's questions the answers of a program without the surrounding areas, such as null,
 * false or nothing. The command window and the profile manager are looked up anew through their
 * Installed() functions, so they start to answer once something is installed. The host itself
 * keeps just the queue of posted expressions and the list of add-in registrations. The default
 * with the most work is CreateRbCommandChain, which turns a variable argument list into linked
 * records.
 */
#include "cvysystemserviceshost.h"

#include <QString>

#include "DbObjectId.h"
#include "RxObjectImpl.h"
#include "Ge/GePoint3d.h"
#include "cvylogging.h"
#include "services/cvycommandwindowsink.h"
#include "services/cvynohostinstalled.h"
#include "services/cvyprofilemanagerhost.h"

const char* CVyHubStepName(CVyHubStep step)
{
  // The .def cases stringise the enumerator, so a name cannot drift from it. The switch has no
  // default, which lets a compiler point out an enumerator without a case.
  switch (step) {
#define VY_START_AREA(n, action) \
  case CVyHubStep::action:       \
    return #action;
#define VY_STOP_AREA(n, action) \
  case CVyHubStep::action:      \
    return #action;
#include "cvysystemservicesimpl.def"
  // Steps outside the .def list are written by hand; a new one needs a case here as well as its
  // enumerator, or its name is empty.
  case CVyHubStep::InitCommandsBase:
    return "InitCommandsBase";
  case CVyHubStep::InitializeVyRenderBase:
    return "InitializeVyRenderBase";
  case CVyHubStep::UninitializeVyRenderBase:
    return "UninitializeVyRenderBase";
  case CVyHubStep::UninitCommandsBase:
    return "UninitCommandsBase";
  case CVyHubStep::ProfileManagerInitialized:
    return "ProfileManagerInitialized";
  case CVyHubStep::AttachGsDataSerializeReactor:
    return "AttachGsDataSerializeReactor";
  case CVyHubStep::StopNetworking:
    return "StopNetworking";
  case CVyHubStep::ProfileManagerUninitialized:
    return "ProfileManagerUninitialized";
  case CVyHubStep::ProfileManagerMainFrameCreated:
    return "ProfileManagerMainFrameCreated";
  case CVyHubStep::LoadDocumentWindowSettings:
    return "LoadDocumentWindowSettings";
  case CVyHubStep::CreateMenuAndToolBars:
    return "CreateMenuAndToolBars";
  case CVyHubStep::MainWindowLayoutsFromWorkspace:
    return "MainWindowLayoutsFromWorkspace";
  case CVyHubStep::LoadUISettings:
    return "LoadUISettings";
  case CVyHubStep::LoadToolBarLayout:
    return "LoadToolBarLayout";
  case CVyHubStep::ApplyMainWindowLayout:
    return "ApplyMainWindowLayout";
  case CVyHubStep::SwitchUILayout:
    return "SwitchUILayout";
  case CVyHubStep::SaveDocumentWindowSettings:
    return "SaveDocumentWindowSettings";
  case CVyHubStep::DestroyDocuments:
    return "DestroyDocuments";
  case CVyHubStep::ProfileManagerMainFrameAboutToDestroy:
    return "ProfileManagerMainFrameAboutToDestroy";
  case CVyHubStep::SaveUIInterface:
    return "SaveUIInterface";
  case CVyHubStep::InitializeApplications:
    return "InitializeApplications";
  case CVyHubStep::UninitializeApplications:
    return "UninitializeApplications";
  }
  return "";
}

CVySystemServicesHost::CVySystemServicesHost() = default;
CVySystemServicesHost::~CVySystemServicesHost() = default;

OdRxSystemServicesPtr CVySystemServicesHost::CreateSystemServices()
{
  return OdRxObjectImpl<OdRxSystemServices>::createObject();
}

CVySecurity* CVySystemServicesHost::CreateSecurity() { return nullptr; }
OdRxDLinkerReactor* CVySystemServicesHost::GetAutoModuleLoader() { return nullptr; }

const CVyStartupSwitches* CVySystemServicesHost::GetStartupSwitches() const { return nullptr; }
bool CVySystemServicesHost::IsActiveX() const { return false; }
CVyMainFrame* CVySystemServicesHost::GetMainFrame() { return nullptr; }
// The command window is the one the main window installed, if any.
bool CVySystemServicesHost::HasCommandWindow() { return CVyCommandWindowSink::Installed() != nullptr; }

CVyDocument* CVySystemServicesHost::GetCommandWindowDocument()
{
  // Looked up per call and not cached, so a window installed or removed in between is noticed.
  CVyCommandWindowSink* sink = CVyCommandWindowSink::Installed();
  return sink ? sink->GetDocument() : nullptr;
}

void CVySystemServicesHost::AddPrompt(const CVyString& text, CVyDocument* document)
{
  if (CVyCommandWindowSink* sink = CVyCommandWindowSink::Installed())
    sink->AddPrompt(text, document);
}

void CVySystemServicesHost::AddPostedExpr(const CVySystemServices::CVyExpressionParserData& data,
                                          const OdResBufPtr& chain)
{
  // The parser data is copied, but the chain is a smart pointer: the entry shares the records with
  // the caller, so later changes to them show in the queue.
  m_posted.push_back(PostedExpr{data, chain});
}

bool CVySystemServicesHost::GetPostedExpr(PostedExpr& entry)
{
  if (m_posted.empty())
    return false;
  // Copied out before the pop, which destroys the front element. With an empty queue, entry stays
  // as it was.
  entry = m_posted.front();
  m_posted.pop_front();
  return true;
}

int CVySystemServicesHost::GetPostedExprCount() const { return static_cast<int>(m_posted.size()); }

void CVySystemServicesHost::ClearTranslators() {}

OdResBufPtr CVySystemServicesHost::CreateRbCommandChain(int type, va_list args)
{
  // tail marks the last record, so appending does not walk the chain; head stays null when the
  // first type already ends the list.
  OdResBufPtr head;
  OdResBufPtr tail;
  // The first type is a named parameter and later ones come from args. For (5005, L"LINE", 5009,
  // &point, RTNONE) two records are linked and the loop stops; without an end mark it would read
  // past the arguments.
  while (type != RTNONE && type != 0) {
    OdResBufPtr rb = OdResBuf::newRb(type);
    switch (type) {
    case 1000:
    case OdResBuf::kRtString: {
      // The caller must pass exactly the type read here, as nothing converts or checks variable
      // arguments. A null text is stored as an empty one.
      const wchar_t* text = va_arg(args, const wchar_t*);
      rb->setString(OdString(text ? text : L""));
      break;
    }
    case OdResBuf::kRtDouble:
      rb->setDouble(va_arg(args, double));
      break;
    case OdResBuf::kRtInt16:
      // A short is promoted to int on its way through "...", so it is read as int and narrowed
      // afterwards.
      rb->setInt16(static_cast<OdInt16>(va_arg(args, int)));
      break;
    case OdResBuf::kRtEntName: {
      // A null pointer becomes the null id, so the record still has a value.
      const OdDbObjectId* id = va_arg(args, const OdDbObjectId*);
      rb->setObjectId(id ? *id : OdDbObjectId::kNull);
      break;
    }
    case 5007:
      rb->setPickSet(va_arg(args, const OdRxObject*));
      break;
    case 5009: {
      const OdGePoint3d* point = va_arg(args, const OdGePoint3d*);
      rb->setPoint3d(point ? *point : OdGePoint3d::kOrigin);
      break;
    }
    case 5010:
      rb->setInt32(static_cast<OdInt32>(va_arg(args, int)));
      break;
    // These have no value: reading one would swallow the next type and shift the rest of the list.
    case RTERROR:
    case RTCAN:
      break;
    default:
      // The value's size is unknown, so nothing after it can be read.
      vyLog(
        QStringLiteral("Command chain: type %1 is not supported; the rest of the list is dropped").arg(type));
      // The records before this one are returned; rb was not linked yet and is released. An
      // unsupported first type gives null.
      return head;
    }
    if (tail.isNull())
      head = rb;
    else
      tail->setNext(rb.get());
    tail = rb;
    type = va_arg(args, int);
  }
  return head;
}

OdResBufPtr CVySystemServicesHost::VySendCommand(CVyDocument*,
                                                 const CVySystemServices::CVyExpressionParserData*,
                                                 const OdResBufPtr&)
{
  // A record and not null, so a caller can read the type of the answer.
  return OdResBuf::newRb(RTNONE);
}

CVyExpressionParser* CVySystemServicesHost::GetCurrentExpressionParser(CVyDocument*) { return nullptr; }
CVyHostAppServices* CVySystemServicesHost::CreateHostAppServices() { return nullptr; }
// The profile manager the program installed for its run, if any.
CVyProfileManager* CVySystemServicesHost::GetProfileManager()
{
  CVyProfileManagerHost* profiles = CVyProfileManagerHost::Installed();
  return profiles ? profiles->GetProfileManager() : nullptr;
}
CVyApplications* CVySystemServicesHost::GetApplications() { return nullptr; }
CVyUI* CVySystemServicesHost::GetUI() { return nullptr; }
CVyDocumentManager* CVySystemServicesHost::GetDocumentManager() { return nullptr; }
CVyDatabase* CVySystemServicesHost::GetXrefRootDatabase() { return nullptr; }
CVyNetworkAccessManager* CVySystemServicesHost::GetNetworkAccessManager() { return nullptr; }
CVyAPI* CVySystemServicesHost::GetApplicationAPI() { return nullptr; }

CVyActionMacroManager* CVySystemServicesHost::GetActionMacroManager() const { return nullptr; }

void CVySystemServicesHost::AddAppInfo(const CVyAddInRegistration& registration)
{
  // Kept in the order of arrival, with repeats.
  m_registrations.push_back(registration);
}

void CVySystemServicesHost::AddInRefused(const QString&) {}

const std::vector<CVyAddInRegistration>& CVySystemServicesHost::addInRegistrations() const
{
  return m_registrations;
}

void CVySystemServicesHost::SaveScaleList(const CVyString&) {}
bool CVySystemServicesHost::LoadFontConfig() { return true; }
bool CVySystemServicesHost::RunPrintConfigImport() { return false; }
// Only the installed profile manager's steps run by default; a host of the program's areas
// forwards the rest.
void CVySystemServicesHost::RunStep(CVyHubStep step)
{
  // Without an installed profile manager no step has an effect; with one, steps other than its
  // start and stop are ignored silently.
  CVyProfileManagerHost* profiles = CVyProfileManagerHost::Installed();
  if (!profiles)
    return;
  if (step == CVyHubStep::ProfileManagerInitialized)
    profiles->OnDWGDirectInitialized();
  else if (step == CVyHubStep::ProfileManagerUninitialized)
    profiles->OnDWGDirectUninitialized();
}

CVyIO* CVySystemServicesHost::GetIO()
{
  // Unlike the quiet defaults, this one first names itself to VyNoHostInstalled.
  VyNoHostInstalled("CVySystemServicesHost::GetIO");
  return nullptr;
}

void CVySystemServicesHost::StopATFBomb() { VyNoHostInstalled("CVySystemServicesHost::StopATFBomb"); }

int CVySystemServicesHost::RunPlotPreview(CVyPlPreviewEngine*, CVyPreviewParameters&)
{
  VyNoHostInstalled("CVySystemServicesHost::RunPlotPreview");
  return 2;
}

bool CVySystemServicesHost::GetLockableParts(LockableParts&) { return false; }
void CVySystemServicesHost::SetToolBarsDisabled(bool) {}
QWidget* CVySystemServicesHost::GetActiveDocumentTabBar() { return nullptr; }
