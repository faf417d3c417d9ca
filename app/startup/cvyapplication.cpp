#include "startup/cvyapplication.h"

#include <atomic>

#include <clocale>

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QFileOpenEvent>
#include <QGuiApplication>
#include <QThread>
#include <QTranslator>
#include <QWidget>

#include "cvyaccessors.h"
#include "cvycloudstorageprotocolhandler.h"
#include "cvycustomevent.h"
#include "cvyeventprocessor.h"
#include "cvymainframe.h"
#include "startup/cvyatfbomb.h"
#include "startup/cvyeventfilterhost.h"
#include "startup/vycustomevents.h"
#include "startup/vygraphicssettings.h"
#include "services/cvysystemservicesimpl.h"

#include "cvyappdatamanager.h"

namespace
{
CVyApplication* s_pApplication = nullptr;
// The support paths' progress reaches the application-data manager while the application runs.
CVyAppDataManagerProgress s_appDataProgress;
} // namespace

const char* const CVyApplication::kInstanceName = "CAD Application";

CVyApplication::CVyApplication(int& argc, char** argv)
  : CVySingleApplication(QString::fromLatin1(kInstanceName), argc, argv),
    m_startupSwitches(argc, argv, QStringList())
{
  std::setlocale(LC_NUMERIC, "POSIX");
  addLibraryPath(applicationDirPath());
  SetVyAppDataProgress(&s_appDataProgress);
  SetVyScriptEngine(&m_scriptEngine);
}

CVyApplication::~CVyApplication()
{
  if (GetVyScriptEngine() == &m_scriptEngine)
    SetVyScriptEngine(nullptr);
  m_postedExprs.clear();
  if (m_watchdog) {
    m_watchdog->Disarm();
    m_watchdog->wait();
    delete m_watchdog.data();
  }
  delete m_pendingFileOpen;
  if (GetVyAppDataProgress() == &s_appDataProgress)
    SetVyAppDataProgress(nullptr);
  if (s_pApplication == this)
    s_pApplication = nullptr;
}

bool CVyApplication::nativeEventFilter(const QByteArray&, void*, long*) { return false; }

void CVyApplication::SetTranslators(const QList<QTranslator*>& translators)
{
  for (QTranslator* translator : m_translators) {
    removeTranslator(translator);
    delete translator;
  }
  m_translators = translators;
  for (QTranslator* translator : m_translators)
    installTranslator(translator);
}

void CVyApplication::AddPostedExpr(const CVySystemServices::CVyExpressionParserData& data,
                                   const OdResBufPtr& chain)
{
  m_postedExprs.push_back(CVyPostedExpr{data, chain});
}

bool CVyApplication::GetPostedExpr(CVyPostedExpr& entry)
{
  if (m_postedExprs.empty()) {
    entry = CVyPostedExpr();
    return false;
  }
  entry = m_postedExprs.front();
  m_postedExprs.pop_front();
  return true;
}

void CVyApplication::StartATFBomb(int deadlineMs, std::function<void()> onExpired)
{
  if (m_watchdog)
    return;
  auto* watchdog = new CVyATFBomb(deadlineMs, std::move(onExpired));
  // Deleted once its thread is over, never while it still runs.
  connect(watchdog, &QThread::finished, watchdog, &QObject::deleteLater);
  m_watchdog = watchdog;
  watchdog->start(QThread::InheritPriority);
}

void CVyApplication::StopATFBomb()
{
  if (!m_watchdog)
    return;
  m_watchdog->Disarm();
  m_watchdog.clear();
}

bool CVyApplication::IsATFBombArmed() const { return m_watchdog && m_watchdog->IsArmed(); }

void CVyApplication::InitializeDWGDirect(const std::function<void()>& hubStart)
{
  if (m_startupSwitches.IsATFBombed())
    StartATFBomb(60000);
  if (hubStart)
    hubStart();
  installEventFilter(&m_eventFilter);
  if (!IsAutomation())
    CVyEventProcessor::Init();
  m_bDWGDirectInitialized = true;
  if (m_pendingFileOpen) {
    QCoreApplication::postEvent(this, m_pendingFileOpen, 0);
    m_pendingFileOpen = nullptr;
  }
}

void CVyApplication::UninitializeDWGDirect(const std::function<void()>& hubStop)
{
  if (!IsAutomation())
    CVyEventProcessor::Uninit();
  removeEventFilter(&m_eventFilter);
  m_bDWGDirectInitialized = false;
  if (hubStop)
    hubStop();
}

bool CVyApplication::notify(QObject* receiver, QEvent* event)
{
  QThread* current = QThread::currentThread();
  if (receiver && current != receiver->thread())
    return false;
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentPtr held;
  if (current == thread()) {
    if (hub)
      held = ACTIVE_DOCUMENT();
  } else if (hub) {
    CVyMainFrame* frame = hub->GetMainFrame();
    QWidget* widget = frame ? frame->GetVyWidget() : nullptr;
    CVyDocumentPtr reference = widget ? CVyEventFilterHost::Get().ActiveDocumentReference() : CVyDocumentPtr();
    // The last reference of a document is dropped on the main thread only: the main window
    // deletes the holder (a CVyDocumentPtr*) when it handles the event. Without a reference
    // there is nothing to hand over, so no event floods the main window.
    if (!reference.isNull()) {
      auto* holder = new CVyDocumentPtr(reference);
      reference.release();
      QCoreApplication::postEvent(
        widget, new CVyCustomEvent(VyCustomEvents::ReleaseDocumentReference, holder->get(), holder), 0);
    }
  }
  if (receiver == this && event->type() == QEvent::Close && hub)
    hub->SendStringToExecute(CVyString(L"^C^C_EXIT"));
  CVyQtEventHelper guard(event);
  return CVySingleApplication::notify(receiver, event);
}

bool CVyApplication::event(QEvent* event)
{
  if (event->type() == QEvent::FileOpen) {
    auto* open = static_cast<QFileOpenEvent*>(event);
    const QUrl url = open->url();
    if (url.isEmpty())
      return CVySingleApplication::event(event);
    if (CVyCloudStorageProtocolHandler* handler = GetVyCloudStorageProtocolHandler()) {
      // Only web addresses go to the cloud handler.
      const QString scheme = url.scheme().toLower();
      if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        handler->SetUrl(url.toString());
        handler->Process();
      }
      return CVySingleApplication::event(event);
    }
    if (!m_bDWGDirectInitialized && url.toString().endsWith(QStringLiteral(".dst"))) {
      delete m_pendingFileOpen;
      m_pendingFileOpen = new QFileOpenEvent(url);
      return true;
    }
    return CVySingleApplication::event(event);
  }
  return CVySingleApplication::event(event);
}

CVyApplication* GetApp() { return s_pApplication; }

void SetApp(CVyApplication* application) { s_pApplication = application; }

bool CVyApplication::OffersEmergencySave(const CrashFailure& failure, const QString& platformName)
{
  return !failure.outOfMemory && platformName != QLatin1String("offscreen") &&
         platformName != QLatin1String("minimal");
}

namespace
{
std::atomic<bool> s_unattendedRun{false};
} // namespace

void CVyApplication::SetUnattendedRun(bool unattended) { s_unattendedRun.store(unattended); }

void CVyApplication::CrashCallback(const CrashFailure& failure)
{
  // The graphics information goes with the crash report: its writer gets a while to finish,
  // then its outside programs are cut short.
  CVyGraphicsDriver* driver = CVyGraphicsDriver::Installed();
  if (!driver->WaitForGLInfoFileReady(10000, false))
    driver->WaitForGLInfoFileReady(0, true);
  // A run with a script has nobody to ask, also without a display: its copies are saved all the
  // same. And from inside the signal handler no box is shown in any run.
  if (!GetApp() || failure.outOfMemory ||
      (!s_unattendedRun.load() && !OffersEmergencySave(failure, QGuiApplication::platformName())))
    return;
  if (auto* hub = dynamic_cast<CVySystemServicesImpl*>(GetVySystemServices()))
    hub->SaveEmergencyUnasked();
}

