/*
 * Holds one document together: its drawing, input engine, selection, Lisp engine, display device
 * and window, and the run-time class it is known by. The constructor wires the parts to the
 * document, and OnCreate and OnDestroy connect and disconnect the tracker and the layout reactor.
 * Drawings come and go through AttachDatabase and DetachDatabase, so the accessors of the drawing,
 * device and view can return null. Teardown steps stand both in OnDestroy and in the destructor;
 * m_layoutReactorAdded and the empty drawing pointer tell the second pass what is already done.
 */
#include "documents/cvydocumentimpl.h"

#include <algorithm>

#include "DbHostAppServices.h"
#include "DbLayoutManager.h"
#include "RxClass.h"
#include "cvyaccessors.h"
#include "cvyscriptengine.h"
#include "cvycommandcontext.h"
#include "cvydatabasehistory.h"
#include "cvydocumentreactors.h"
#include "cvydocumentwindow.h"
#include "cvyscriptengine.h"
#include "cvyprofilemanager.h"
#include "preferences/cvyprofileimpl.h"
#include "cvysystemservices.h"
#include "documents/cvyhistorystacks.h"
#include "cvyviewimpl.h"
#include "cvycachedcast.h"

namespace
{
// What the output keeps when the profile configures nothing, and the range it may configure.
constexpr int kDefaultOutputLines = 100;
constexpr int kMinOutputLines = 25;
constexpr int kMaxOutputLines = 4096;

OdDbLayoutManagerPtr hostLayoutManager()
{
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
  return host ? host->layoutManager() : OdDbLayoutManagerPtr();
}

// The in-place edit history of the drawing under that name, or null.
const CVyRefEditHistory* refEditHistory(const CVyDatabase* db, const wchar_t* name)
{
  CVyDatabaseHistory* history = db ? const_cast<CVyDatabase*>(db)->GetDatabaseHistory() : nullptr;
  return history ? dynamic_cast<const CVyRefEditHistory*>(history->Get(CVyString(name))) : nullptr;
}
} // namespace

namespace
{
// The drawing version the document's class reports (the current DWG format).
constexpr int kDocumentClassVersion = 33;
OdRxClass* g_documentClass = nullptr;
} // namespace

OdRxClass* CVyDocumentImpl::desc() { return g_documentClass; }

// Before rxInit and after rxUninit there is no class object, so the base's class is reported; desc
// returns null then.
OdRxClass* CVyDocumentImpl::isA() const { return g_documentClass ? g_documentClass : CVyDocument::isA(); }

OdRxObject* CVyDocumentImpl::queryX(const OdRxClass* protocolClass) const
{
  // A match returns this object with a reference added, which the caller must release. A null
  // class goes to the base, as does any class asked for before rxInit.
  if (protocolClass && protocolClass == g_documentClass) {
    CVyDocumentImpl* self = const_cast<CVyDocumentImpl*>(this);
    self->addRef();
    return static_cast<CVyDocument*>(self);
  }
  return CVyDocument::queryX(protocolClass);
}

void CVyDocumentImpl::rxInit()
{
  // A second registration would replace the pointer that rxUninit needs to delete the first class.
  if (g_documentClass)
    return;
  g_documentClass =
    ::newOdRxClass(OdString(L"CVyDocumentImpl"), OdRxObject::desc(), nullptr, kDocumentClassVersion, 0, 0,
                   OdString(L"CVyDocumentImpl"), OdString(L"VYARX"), 0, nullptr);
}

void CVyDocumentImpl::rxUninit()
{
  if (!g_documentClass)
    return;
  ::deleteOdRxClass(g_documentClass);
  // Cleared so that isA falls back to the base and a later rxInit can register the class again.
  g_documentClass = nullptr;
}

namespace
{
// The current profile's line count of the command output; null without System preferences.
const int* configuredOutputLines()
{
  // Static because the caller gets a pointer to it. The next call on the same thread overwrites
  // the number, so it should be read at once.
  static thread_local int count = 0;
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  auto* profile = profiles ? dynamic_cast<CVyProfileImpl*>(profiles->ProfileGetCurrent()) : nullptr;
  CVyPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
  CVyPreferencesSystem* system = preferences ? preferences->System() : nullptr;
  if (!system)
    return nullptr;
  count = system->GetOutputMaxLineCount();
  return &count;
}
} // namespace

int VyOutputLineLimit(const int* configured)
{
  if (!configured)
    return kDefaultOutputLines;
  // A configured 10 gives 25, 5000 gives 4096 and 500 stays 500. The lower bound also keeps 0 from
  // reaching setMaximumBlockCount, where Qt takes it as no limit.
  return std::clamp(*configured, kMinOutputLines, kMaxOutputLines);
}

CVyDocumentImpl::CVyDocumentImpl()
  : m_history(new OdStaticRxObject<CVyCommandsHistoryImpl>(this)), m_reactors(new Reactors(this))
{
  m_userIO.SetDocument(this);
  m_userIO.AddInputContextReactor(m_history.get());
  m_actionRecorder.SetDocument(this);
  m_api.SetDatabase(this);
  m_window = CVyDocumentWindow::Create(this);
  m_output.setMaximumBlockCount(VyOutputLineLimit(configuredOutputLines()));
}

CVyDocumentImpl::~CVyDocumentImpl()
{
  // A recording still running lets go of the document's engine and drawing before they go.
  if (m_actionRecorder.IsRecording())
    m_actionRecorder.StopRecording();
  // Comes before DetachDatabase, so the engine shuts down while any drawing still attached is
  // there.
  m_lisp.UninitializeLISP();
  // False once OnDestroy has removed the reactor, so it is not removed twice.
  if (m_layoutReactorAdded) {
    OdDbLayoutManagerPtr layouts = hostLayoutManager();
    if (!layouts.isNull())
      layouts->removeReactor(&m_reactors->layouts);
  }
  DetachDatabase();
  // DetachDatabase returns early without a drawing and leaves m_api alone, so the link made in the
  // constructor is cut here.
  m_api.SetDatabase(nullptr);
  // The tracker goes before the engine that points to it.
  if (m_userIO.GetDefaultTracker() == &m_mainTracker)
    m_userIO.SetDefaultTracker(nullptr);
  m_userIO.RemoveInputContextReactor(m_history.get());
  m_history->Clear();
  // Without a window manager nobody else takes the window down.
  delete m_window.data();
}

CVyDatabase* CVyDocumentImpl::GetVyDatabase() { return m_database.get(); }

const CVyDatabase* CVyDocumentImpl::GetVyDatabase() const { return m_database.get(); }

CVyCommandContext* CVyDocumentImpl::GetCommandContext() { return this; }

OdRxObject* CVyDocumentImpl::baseDatabase() { return m_database.get(); }

CVyUserIO* CVyDocumentImpl::GetVyUserIO() { return &m_userIO; }
OdEdUserIO* CVyDocumentImpl::userIO() { return m_userIO.GetSdkUserIO(); }

CVySelectionSet* CVyDocumentImpl::GetVyMainSelectionSet() { return m_mainSelection.get(); }

CVyView* CVyDocumentImpl::GetActiveVyView()
{
  CVyDisplayDevice* device = GetVyPaintingDevice();
  return device ? device->GetActiveView() : nullptr;
}

QWidget* CVyDocumentImpl::GetVyDocumentWindow() { return m_window.data(); }

CVyAPI* CVyDocumentImpl::GetVyAPI() { return &m_api; }

short CVyDocumentImpl::GetVyNumber() const { return m_number; }

void CVyDocumentImpl::SetVyNumber(short number) { m_number = number; }

bool CVyDocumentImpl::IsValid() const { return !m_destroyed; }

void CVyDocumentImpl::OnCreate()
{
  m_userIO.SetDefaultTracker(&m_mainTracker);
  // The flag is set only when the reactor was really added: repeated calls add it once, and a call
  // made without a layout manager can be followed by one that succeeds.
  if (m_layoutReactorAdded)
    return;
  OdDbLayoutManagerPtr layouts = hostLayoutManager();
  if (!layouts.isNull()) {
    layouts->addReactor(&m_reactors->layouts);
    m_layoutReactorAdded = true;
  }
}

void CVyDocumentImpl::OnDestroy()
{
  // Another tracker set since OnCreate is left in place.
  if (m_userIO.GetDefaultTracker() == &m_mainTracker)
    m_userIO.SetDefaultTracker(nullptr);
  if (m_layoutReactorAdded) {
    OdDbLayoutManagerPtr layouts = hostLayoutManager();
    if (!layouts.isNull())
      layouts->removeReactor(&m_reactors->layouts);
    m_layoutReactorAdded = false;
  }
  // Only the commands go here; the engine itself is shut down in the destructor.
  m_lisp.RemoveCommands();
  DetachDatabase();
  // Set last, so IsValid still returns true while DetachDatabase tells the manager of the detach.
  m_destroyed = true;
}

bool CVyDocumentImpl::IsInsideModelessOperation() const { return m_insideModeless; }

void CVyDocumentImpl::SetInsideModelessOperation(bool inside) { m_insideModeless = inside; }

bool CVyDocumentImpl::IsRefeditActive() const
{
  // The history may exist with no edit running; an empty name means none.
  const CVyRefEditHistory* history = refEditHistory(m_database.get(), L"REFEDIT");
  return history && !history->GetREFEDITNAME().isEmpty();
}

bool CVyDocumentImpl::IsBEditActive() const
{
  const CVyRefEditHistory* history = refEditHistory(m_database.get(), L"BEDIT");
  return history && !history->GetBEDITNAME().isEmpty();
}

CVyDisplayDeviceBase* CVyDocumentImpl::GetVyDisplayDevice() { return m_displayDevice.get(); }

CVyDisplayDevice* CVyDocumentImpl::GetVyPaintingDevice() const
{
  // Null without a device and also for a device that is not a CVyDisplayDevice, so callers test
  // the result.
  return VyCachedCast<CVyDisplayDevice>(m_displayDevice.get());
}

// Takes ownership of the new device and deletes the old one; null just removes it. The new device
// gets no reactor here: AttachDatabase adds it afterwards.
void CVyDocumentImpl::SetVyDisplayDevice(std::unique_ptr<CVyDisplayDeviceBase> device)
{
  if (CVyDisplayDevice* old = GetVyPaintingDevice())
    old->RemoveReactor(this);
  // The engine may still point at a view of the old device.
  if (m_displayDevice)
    m_userIO.ReleaseViews();
  m_displayDevice = std::move(device);
}

void CVyDocumentImpl::Redraw()
{
  if (CVyDisplayDevice* device = GetVyPaintingDevice())
    device->Redraw();
}

void CVyDocumentImpl::ShrinkMemory()
{
  // The painter devices keep no caches beyond the picture, which the next update paints anew.
  if (CVyDisplayDevice* device = GetVyPaintingDevice())
    device->invalidate();
}

CVyActionRecorderImpl* CVyDocumentImpl::GetActionRecorder() { return &m_actionRecorder; }

// Scripts run through the application's one script engine.
bool CVyDocumentImpl::IsScriptActive() const
{
  const CVyScriptEngine* engine = GetVyScriptEngine();
  return engine && engine->IsActive();
}

CVyString CVyDocumentImpl::GetCommandWindowHistory() const { return CVyString(m_output.toPlainText()); }

QImage CVyDocumentImpl::GetThumbNail(const OdDbObjectId& layoutId) const
{
  // A layout without a stored picture gives a null QImage. UpdateThumbNail fills the map and
  // DetachDatabase empties it.
  const auto found = m_thumbnails.find(layoutId);
  return found == m_thumbnails.end() ? QImage() : found->second;
}

CVyCommandsHistoryImpl* VyCommandsHistoryOf(CVyDocument* document)
{
  CVyDocumentImpl* impl = VyDocumentImplOf(document);
  return impl ? &impl->GetCommandsHistory() : nullptr;
}
