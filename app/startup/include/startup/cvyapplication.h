#pragma once

#include <deque>
#include <functional>

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QPointer>

#include "crashreport.h"
#include "ResBuf.h"
#include "cvysystemservices.h"
#include "services/cvyscriptengineimpl.h"
#include "services/cvystartupswitches.h"
#include "startup/cvyeventfilter.h"
#include "startup/cvysingleapplication.h"

class CVyATFBomb;
class CVyMainFrame;
class CVyMainWindowImpl;
class QFileOpenEvent;
class QTranslator;

// One entry of the posted-expression queue: a copy of the parser data and the chain.
struct CVyPostedExpr
{
  CVySystemServices::CVyExpressionParserData data;
  OdResBufPtr chain;
};

// The program's Qt application object, through which every event passes: it keeps events of one
// thread on that thread, holds the active document while an event is dispatched, turns the
// platform's quit request into the exit command, carries the application event filter and the
// queue of posted expressions, and arms the watchdog of an automated test run. The services hub
// is the kernel's (GetVySystemServices); the program builds it around the application.
class CVyApplication : public CVySingleApplication, public QAbstractNativeEventFilter
{
  Q_OBJECT

public:
  // The name the single instance listens under.
  static const char* const kInstanceName;

  CVyApplication(int& argc, char** argv);
  ~CVyApplication() override;

  // The crash handler's callback: while the application object exists, the open drawings are
  // offered an emergency copy before the report goes on; not when memory ran out, since saving
  // needs memory of its own.
  static void CrashCallback(const CrashFailure& failure);
  // Whether that offer is made on the platform: where no window can be seen (offscreen, minimal)
  // nobody can answer its questions, and the crashing process would wait for ever.
  static bool OffersEmergencySave(const CrashFailure& failure, const QString& platformName);
  // A run with a script: nobody is there to answer, also without a display; its copies are saved
  // all the same. Set at start, read in the signal handler.
  static void SetUnattendedRun(bool unattended);

  bool notify(QObject* receiver, QEvent* event) override;
  bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

  const CVyStartupSwitches& GetStartupSwitches() const { return m_startupSwitches; }
  // For the document start-up, which consumes the script switch.
  CVyStartupSwitches& GetStartupSwitches() { return m_startupSwitches; }
  bool IsAutomation() const { return m_startupSwitches.IsAutomation(); }
  bool IsActiveX() const { return false; }
  CVyEventFilter& GetVyEventFilter() { return m_eventFilter; }

  // The main window while it exists, else null; the window clears it when it is destroyed.
  CVyMainWindowImpl* GetMainFrameImpl() const { return m_mainFrame; }
  void SetMainFrameImpl(CVyMainWindowImpl* mainFrame) { m_mainFrame = mainFrame; }

  // Replaces the installed translators by these (deleting the old ones).
  void SetTranslators(const QList<QTranslator*>& translators);

  // ---- Posted expressions (first in, first out; main thread) ----
  void AddPostedExpr(const CVySystemServices::CVyExpressionParserData& data, const OdResBufPtr& chain);
  bool GetPostedExpr(CVyPostedExpr& entry);
  int GetPostedExprCount() const { return static_cast<int>(m_postedExprs.size()); }

  // ---- SDK start and shutdown ----
  // Arms the watchdog for "atfbomb", runs the hub's start, installs the event filter, starts the
  // kernel's event processor (not for automation) and posts a file open that came too early.
  void InitializeDWGDirect(const std::function<void()>& hubStart);
  void UninitializeDWGDirect(const std::function<void()>& hubStop);
  // Arms the watchdog with a deadline (the start does it with 60 s for "atfbomb").
  void StartATFBomb(int deadlineMs, std::function<void()> onExpired = {});
  void StopATFBomb();
  bool IsATFBombArmed() const;

  // ---- The main window's life ----
  // Tells the hub (UI customisation, menus, layout) and every editor reactor, and starts idle time.
  void MainWindowCreated(QWidget* window);
  void MainWindowAboutToDestroy(QWidget* window);
  void ArxDllInitialized();
  void ArxDllUninitialized();
  // Idle time: the hub gives every document its idle turn.
  virtual void OnIdle();

  // Opens the drawings named on the command line once the main window is up, or makes a new
  // drawing when none was opened (and no file open is under way); answers the documents opened.
  int Startup(const std::vector<CVyString>& drawingNames);
  // Told the message of each drawing named on the command line that cannot be found (a run
  // without a display has nobody to show it to).
  void SetDrawingNotFoundHandler(std::function<void(const QString&)> handler)
  {
    m_drawingNotFound = std::move(handler);
  }

  // A ".dst" open that waits for the SDK.
  bool HasPendingFileOpen() const { return m_pendingFileOpen != nullptr; }

protected:
  bool event(QEvent* event) override;

private slots:
  void OnAboutToBlock();
  void OnAwake();

private:
  CVyEventFilter m_eventFilter;
  CVyMainWindowImpl* m_mainFrame = nullptr;
  QList<QTranslator*> m_translators;
  CVyStartupSwitches m_startupSwitches;
  std::function<void(const QString&)> m_drawingNotFound;
  CVyScriptEngineImpl m_scriptEngine;
  std::deque<CVyPostedExpr> m_postedExprs;
  QPointer<CVyATFBomb> m_watchdog;
  QFileOpenEvent* m_pendingFileOpen = nullptr;
  bool m_bDWGDirectInitialized = false;
  bool m_bInIdle = false;
};

// The one application object while it exists, else null.
CVyApplication* GetApp();
void SetApp(CVyApplication* application);
