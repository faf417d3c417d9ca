// The program entry of noru: the start-up steps in their fixed order, and the shut-down.
#include <cstdio>
#include <memory>
#include <optional>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cvyaccessors.h"
#include "hostservices/cvyhostappservicesimpl.h"
#include "preferences/cvysettingsimpl.h"
#include "program/cvyprogramcommandshost.h"
#include "program/cvyprogrameventfilterhost.h"
#include "program/cvyprogramprofiles.h"
#include "program/cvyprogramsystemserviceshost.h"
#include "program/cvyprogramvariableshost.h"
#include "program/cvybatchrun.h"
#include "program/cvyprogrambreak.h"
#include "program/cvyabnormalend.h"
#include "program/cvydrawingrecoverymanager.h"
#include "program/cvyprogramautosave.h"
#include "services/cvydrawingrecoverdata.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemfiles.h"
#include "program/cvyprogramstart.h"
#include "program/cvyprogramusagestatistics.h"
#include "program/cvytestutilsimpl.h"
#include "services/cvysettingsxmlreader.h"
#include "services/cvysystemservicesimpl.h"
#include "services/cvyuserdatafolder.h"
#include "startup/cvyapplication.h"
#include "startup/cvycrashreportsetup.h"
#include "cvyfilelockmanager.h"
#include "startup/cvyiconhandlerimpl.h"
#include "cvylogging.h"
#include "cvymessagebox.h"
#include "cvyrendertrace.h"
#include "cvyresources.h"
#include "startup/cvysessionimpl.h"
#include "startup/cvystartupchecks.h"
#include "cvytestutils.h"
#include "cvyutils.h"
#include "cvyutilsbase.h"
#include "startup/vyenvironmentargs.h"
#include "startup/vycustomevents.h"
#include "vysafefile.h"
#include "cvyui.h"
#include "commands/cvycommandparser.h"
#include "services/cvyscriptengineimpl.h"
#include "cvyscriptengine.h"
#include "RxInit.h"
#include "RxObjectImpl.h"
#include "cvydocumentmanager.h"
#include "customisation/cvyuiimpl.h"
#include "customisation/cvyuixmlfile.h"
#include "mainwindow/cvycommandline.h"
#include "mainwindow/cvycommandwindow.h"
#include "mainwindow/cvydocumentmanagerreactorimpl.h"
#include "mainwindow/cvyoptiontoolbar.h"
#include "program/cvyprogramuserinput.h"
#include "program/cvyprogrammaintrackerhost.h"
#include "mainwindow/cvydocumentwindowimpl.h"
#include "mainwindow/cvydocumentwindowmanager.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvymainwindowlayout.h"
#include "preferences/cvypreferenceshost.h"
#include "program/cvyprogrampreferenceshost.h"
#include "program/cvyprogramfontquestion.h"
#include "program/cvyprogramgatehost.h"
#include "program/cvyprogramprintdrawer.h"
#include "program/cvyprogramgraphicsdriver.h"
#include "program/cvyprogramseams.h"
#include "documents/cvycustomimagetransformhelperimpl.h"
#include "userinput/cvyuseriohost.h"
#include "documents/cvykitdialoghost.h"
#include "services/cvykitnetworkhost.h"
#include "startup/vygraphicssettings.h"
#include "startup/vysplashscreen.h"
#include "cvytimers.h"
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QSplashScreen>

namespace
{
void writeLog(const QString& line)
{
  VyLogging::CVyLogging::instance()->WriteToLog(line, QString::fromLatin1(VyLogging::kSystemLogChannel));
}

// The folder of the program's first argument; a bare name was found on the search path, so the
// running executable tells where the install is.
QString programFolder(int argc, char** argv)
{
  if (argc <= 0 || !argv[0])
    return QStringLiteral(".");
  const QString first = QFile::decodeName(argv[0]);
  if (first.contains(QLatin1Char('/')))
    return QFileInfo(first).absolutePath();
  const QFileInfo running(QStringLiteral("/proc/self/exe"));
  return running.exists() ? QFileInfo(running.canonicalFilePath()).absolutePath()
                          : QFileInfo(first).absolutePath();
}

// Without a display or a Wayland socket the program runs on the offscreen platform, where no one
// can answer a question: dialogs take their defaults.
void chooseHeadlessPlatform()
{
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  CVyTestUtils::SetGUIEnabled(false);
}

// Every way out of a started run ends crash handling and the session, so that only a run that
// really crashed leaves its folder under "bad".
void endRun(CVySessionImpl& session)
{
  CVyFileLockManager::Uninit();
  writeLog(QStringLiteral("Shut down Crash Reporter"));
  StopCrashHandler();
  session.End();
}

// Shown as the switches ask; without a display the window stays minimised in the corner of the
// last screen, where it covers nothing.
void showMainWindow(CVyMainWindowImpl& window, const CVyStartupSwitches& switches,
                    CVyMainWindowLayout* layout)
{
  if (window.GetDocumentWindowManager() && window.GetDocumentWindowManager()->IsTopLevelMode())
    return;
  if (CVyTestUtils::IsGUIEnabled()) {
    if (switches.IsHidden())
      window.hide();
    else if (switches.IsMinimized())
      window.showMinimized();
    else
      VyProgramStart::ShowMainWindow(window, layout);
    return;
  }
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.isEmpty()) {
    window.showMinimized();
    return;
  }
  const QPoint corner = screens.last()->geometry().topLeft();
  window.move(corner);
  window.showMinimized();
  window.move(corner);
}

// A script started while no command runs gets a command parser of its own over its lines, in
// the active document.
CVyExpressionParser* makeScriptQueue(CVyDocument* document, const OdResBufPtr& chain)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
  if (!document && documents)
    document = documents->GetActiveDocument();
  return new CVyCommandParser(document, chain);
}

// The script queue goes with the run.
struct ScriptQueueFactory
{
  ScriptQueueFactory() { CVyScriptEngineImpl::SetQueueParserFactory(&makeScriptQueue); }
  ~ScriptQueueFactory()
  {
    if (CVyScriptEngine* engine = GetVyScriptEngine())
      engine->Stop();
    CVyScriptEngineImpl::SetQueueParserFactory(nullptr);
  }
};

// The running instance would read names in its own folder: a drawing named relative to the
// folder this start was made in goes as its absolute path. Addresses stay as they are.
QStringList handOffArguments(const QStringList& arguments, const CVyStartupSwitches& switches)
{
  QStringList sent;
  for (const QString& argument : arguments) {
    QString value = argument;
    const QString name = argument.trimmed();
    const QFileInfo here(name);
    if (!name.isEmpty() && here.isRelative() && !name.contains(QLatin1String("://")))
      for (const CVyString& drawing : switches.GetDrawingFiles())
        if (drawing.toQString() == name)
          value = QDir::cleanPath(here.absoluteFilePath());
    sent << value;
  }
  return sent;
}

struct ResourcesRegistration
{
  explicit ResourcesRegistration(const QString& folder)
    : resources(std::make_unique<CVyResourcesImpl>(folder))
  {
    SetVyResources(resources.get());
  }
  ~ResourcesRegistration() { SetVyResources(nullptr); }
  std::unique_ptr<CVyResourcesImpl> resources;
};

void showUnsavedFiles()
{
  const std::vector<std::string> failures = VySafeFile::reportedMessages();
  if (failures.empty())
    return;
  QStringList lines;
  for (const std::string& failure : failures)
    lines << QString::fromLocal8Bit(failure.c_str());
  const QString text =
    QCoreApplication::translate("main", "These settings and files could not be saved:\n\n%1").arg(lines.join(QLatin1Char('\n')));
  if (VyRenderTraceOn())
    std::fprintf(stderr, "noru: message box \"%s\" shown: %s\n",
                 QCoreApplication::applicationName().toUtf8().constData(), text.toUtf8().constData());
  CVyMessageBox::warning(nullptr, QCoreApplication::applicationName(), text);
}
} // namespace

int main(int argc, char** argv)
{
#if defined(__GLIBC__)
  // Drawings are read on worker threads, whose heaps would otherwise be made usable a few pages at
  // a time (a system call each: tens of thousands for a large drawing); a thread's new heap is
  // made usable whole.
  mallopt(M_TOP_PAD, 64 << 20);
  // Small blocks go back to the heap when freed instead of waiting in the fast bins: a command's
  // many short-lived texts then reuse merged space, which measured faster for scripted commands.
  mallopt(M_MXFAST, 0);
#endif
  CVySessionImpl session;
  VyAbnormalEnd::SetSession(&session);
  qInstallMessageHandler(vyQtMesssageHandler);
  CVyFileLockManager::Init();

  bool hasEnvironmentArgs = false;
  const std::string environmentArgs = CVyUtilsBase::getenvA("ImbraArgs", &hasEnvironmentArgs);
  if (hasEnvironmentArgs)
    VyEnvironmentArgs::getArgumentsByEnv(environmentArgs, argc > 0 && argv[0] ? argv[0] : "", argc, argv);

  const QString folder = programFolder(argc, argv);
  const ResourcesRegistration resources(folder);

  SetupCrashReport(session, folder, argc > 0 && argv[0] ? QFile::decodeName(argv[0]) : QString());
  SetAppNames();
  QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
  chooseHeadlessPlatform();
  // Outlives the thread that writes the graphics information file.
  CVyGraphicsDriver::FinishedCallback glInfoCallback;
  CVyProgramGraphicsDriver graphicsDriver;
  const CVyGraphicsDriverScope graphicsDriverScope(graphicsDriver);
  // The OpenGL attribute holds for every Qt application object; the driver is probed with the
  // program's own, which saves making (and connecting to the display with) a second one first.
  QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL);
  // The web views draw through a context shared with the program's windows, and Qt only shares
  // contexts when asked before its application object exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The shared OpenGL context is made once the main window shows, with the profile chosen then.
  deferSharedGLContext();
  CVyApplication app(argc, argv);
  const CVyStartupSwitches& switches = app.GetStartupSwitches();
  // Nobody sees a question on these platforms, whether the caller or the program chose them.
  if (VyProgramStart::NothingShown())
    CVyTestUtils::SetGUIEnabled(false);
  const QScreen* primaryScreen = QGuiApplication::primaryScreen();
  const int screenWidth =
    primaryScreen ? static_cast<int>(primaryScreen->geometry().width() * primaryScreen->devicePixelRatio())
                  : 0;

  VyLogging::CVyLogging::instance()->AutoLogging(switches.IsLogging(),
                                                 QString::fromLatin1(VyLogging::kSystemLogChannel));
  writeLog(QStringLiteral("Start application"));
  writeLog(QStringLiteral("HDPI Scaling %1").arg(QStringLiteral("enabled")));

  QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
  StartQuickLookPlugin();
  CVyUtils::setApplicationDirPath(folder);
  CVyUtils::setApplicationFilePath(QCoreApplication::applicationFilePath());

  if (switches.ShowVersionInformation()) {
    std::printf("Version Information:\n");
    printfVersionInformation();
    endRun(session);
    return 0;
  }
  if (switches.ShowHelp()) {
    std::fputs(CVyStartupSwitches::HelpText().toLocal8Bit().constData(), stdout);
    endRun(session);
    return 0;
  }
  const QString givenScript = switches.GetScriptAsGiven().toQString();
  const bool scripted = !givenScript.isEmpty();
  const QString missingValue = switches.GetSwitchWithoutValue().toQString();
  if (missingValue.compare(QLatin1String("-b"), Qt::CaseInsensitive) == 0 ||
      (missingValue.compare(QLatin1String("-m"), Qt::CaseInsensitive) == 0 && !scripted)) {
    std::fprintf(stderr, "noru: %s needs the name of a script file: noru %s SCRIPT [DRAWING]\n",
                 missingValue.toLocal8Bit().constData(), missingValue.toLocal8Bit().constData());
    endRun(session);
    return 1;
  }
  CVyBatchRun& batch = CVyBatchRun::Instance();
  batch.SetMode(!scripted                      ? CVyBatchRun::Mode::None
                : CVyTestUtils::IsGUIEnabled() ? CVyBatchRun::Mode::StartupScript
                                               : CVyBatchRun::Mode::Headless);
  // Without a display a drawing the run cannot find is the end of the run, not a new drawing.
  if (batch.IsHeadless()) {
    app.SetDrawingNotFoundHandler([&batch](const QString& message) { batch.Fail(message); });
    // A drawing recovery left parts out of is the end of the run, unless the run asked for it.
    CVyHostAppServicesImpl::SetRecoveryLossHandler([&batch](const QString& message, bool asked) {
      if (!asked) {
        batch.Fail(QCoreApplication::translate("main", "%1; the drawing is not opened (DEBUGMODE bit 23, "
                                                       "8388608, opens it as recovered)")
                     .arg(message));
        return false;
      }
      std::fflush(stdout);
      std::fprintf(stderr, "noru: %s\n", message.toLocal8Bit().constData());
      std::fflush(stderr);
      return true;
    });
  }
  // No box waits for an answer while a script runs, the start-up script or one started in the
  // window: its text goes to the output instead.
  CVyMessageBox::SetUnattended(&CVyBatchRun::Unattended, &CVyBatchRun::NobodyAnswers);
  if (scripted)
    CVyApplication::SetUnattendedRun(true);
  // A batch run stuck in LISP ends on SIGINT or SIGTERM like any failed run: its echo so far, the
  // reason on standard error, status 1. In the window Escape stops the evaluation.
  if (batch.IsHeadless())
    VyProgramBreak::InstallSignalHandlers([](int) { CVyBatchRun::Instance().Fail(QString()); });
  else if (CVyTestUtils::IsGUIEnabled()) {
    VyProgramBreak::InstallEscapePoll();
    // A logout or shutdown ends a window session by signal, and a display may go away: the work
    // is saved as emergency copies, without a question nobody would answer.
    VyAbnormalEnd::InstallSignalSaves();
    VyAbnormalEnd::WatchDisplay();
  }

  // A drawing or URL for the running instance of this user: it opens them, and this start ends.
  // A run with a script keeps to itself.
  if (!scripted && (!switches.GetDrawingFiles().empty() || !switches.GetCloudStorageUrl().isEmpty())) {
    const QStringList handOff = QStringList{QCoreApplication::applicationFilePath()} +
                                handOffArguments(app.arguments().mid(1), switches);
    if (CVySingleApplication::sendArguments(QString::fromLatin1(CVyApplication::kInstanceName), handOff,
                                            5000)) {
      writeLog(QStringLiteral("Arguments handed to the running instance"));
      endRun(session);
      return 0;
    }
  }
  if (scripted)
    writeLog(QStringLiteral("Single instance: a run with a script neither hands over nor listens"));
  else if (CVyTestUtils::IsGUIEnabled() && !app.initialize(false))
    writeLog(QStringLiteral("Single instance: not listening"));

  QString offendingPath;
  if (!checkConfigPathIsAccessable(offendingPath)) {
    const QString title = QCoreApplication::translate("main", "Configuration path error");
    const QString text =
      QCoreApplication::translate("main", "Make following folder write enabled:\n") + offendingPath;
    // The folder the check tested, too: the offending path may lie deep inside it.
    const QString tested =
      QCoreApplication::translate("main", "(the user-data folder checked: %1)").arg(CVyUserDataFolder::Unversioned());
    std::fprintf(stderr, "%s\n%s\n", text.toLocal8Bit().constData(), tested.toLocal8Bit().constData());
    CVyMessageBox::critical(nullptr, title, text + QLatin1Char('\n') + tested, QMessageBox::Abort,
                            QMessageBox::NoButton);
    endRun(session);
    // A script that never ran is a failed run.
    return scripted ? 1 : 0;
  }

  // Nothing could be shown and nothing would end the run.
  if (!CVyTestUtils::IsGUIEnabled() && !scripted) {
    std::fprintf(stderr,
                 "noru: there is no display to show the program on; run it with a display, or give it a "
                 "script to run without one: noru -b SCRIPT [DRAWING] (noru --help lists the switches)\n");
    endRun(session);
    return 1;
  }

  CVyUtils::SetIgnoreAll(switches.IsIgnoreAllAsserts());
  SetApp(&app);
  // Usage statistics stay on this machine: a file in the user-data folder, written at the end.
  CVyProgramUsageStatistics usage;

  // The splash goes after the main window; its filter before the application object.
  auto splash = std::make_unique<QSplashScreen>(QPixmap(), Qt::WindowFlags());
  auto splashFilter = std::make_unique<CVySplashScreenEventFilter>(splash.get());
  app.installEventFilter(splashFilter.get());
  if (!switches.IsNoLogo() && !app.IsAutomation()) {
    CVyIncrementalTimerHelper timer("main::doSplash", true, true, false);
    doSplash(splash.get(), screenWidth);
  }
  if (!app.IsAutomation()) {
    CVyIncrementalTimerHelper timer("main::splash.showMessage", true, true, false);
    splash->showMessage(QString(), Qt::AlignLeft | Qt::AlignBottom, Qt::black);
  }

  // The kit's dialogs and network access reach the program's areas for the whole run.
  const CVyKitDialogHostInstall kitDialogs;
  const CVyKitNetworkHostInstall kitNetwork;
  // The lower areas reach the higher ones through these for the rest of the run.
  CVyProgramVariablesHost variablesHost;
  const CVyVariablesHostScope variables(variablesHost);
  const CVySettingsXmlReaderScope settingsReader(&CVySettingsImpl::ReadXmlFile);
  // The profiles come up with the hub's SDK start and are saved at its shutdown.
  CVyProgramProfiles profiles(&switches);
  const CVyProfileManagerHostScope profileScope(profiles);
  // The hub, with the host that reaches the program's areas and the application object.
  CVyProgramSystemServicesHost servicesHost(app);
  CVySystemServicesImpl hub(&servicesHost);
  VyProgramStart::ApplyUserDataSwitches(switches, hub.GetAppDataVersion().toQString());
  CVyProgramCommandsHost commandsHost(app);
  const CVyCommandProcessorHostScope commands(&commandsHost);
  CVyProgramEventFilterHost filterHost;
  const CVyEventFilterHostScope filter(filterHost);
  CVyProgramUserIOHost userIOHost;
  const CVyUserIOHostScope userIO(&userIOHost);
  CVyProgramPreferencesHost preferencesHost(servicesHost);
  const CVyPreferencesHostScope preferences(&preferencesHost);
  CVyProgramMainTrackerHost trackerHost(servicesHost);
  const CVyMainTrackerHostScope tracker(&trackerHost);
  const CVyCommandLine::HistorySourceScope commandLineHistory(&VyBrowseCommandHistory);
  const CVyOptionToolBar::KeywordSourceScope optionBarKeywords(&VyPromptKeywordActions);
  CVyDocumentWindowImpl::InstallFactory();
  const ScriptQueueFactory scriptQueue;
  OdStaticRxObject<CVyDocumentManagerReactorImpl> documentWindows;
  // The font substitution question and the command base's image transform holder.
  CVyProgramFontQuestion fontQuestion;
  const CVyFontQuestionScope fontQuestionScope(&fontQuestion);
  CVyCustomImageTransformHelperImpl imageTransformHolder;
  SetCustomImageTransformHelper(&imageTransformHolder);
  // The command libraries' gate to the palettes, the UI manager and their host variables.
  CVyProgramGateHost gateHost;
  const CVyIMBRAQTGateHostScope gateHostScope(&gateHost);
  // Prints of drawings shown through OpenGL draw through the OpenGL print context.
  const CVyProgramPrintDrawerScope printDrawer;
  // Without a display the command line goes to standard output, line by line.
  CVyCommandLineEcho echo(batch.IsHeadless() ? stdout : nullptr);
  hub.AddOutputDevice(&echo);
  commandsHost.SetLastOutputSource([&echo] { return echo.LastLine(); });

  // The test service is there only for a run that asks for it; a test framework module loaded at
  // start-up finds it.
  if (switches.IsTestService())
    VyTestUtilsInitialize();
  // The OpenGL driver gets ready while the main window is made; its native window needs it.
  std::optional<CVyGLDriverWarmUp> glDriverWarmUp;
  writeLog(QStringLiteral("Initialize DWGDirect"));
  servicesHost.StartSdk(hub);
  if (batch.IsHeadless() && hub.IsApplicationExiting())
    batch.Fail(QStringLiteral("The program's modules could not be loaded; the run ends."));
  // The script is looked for once the support paths are known.
  if (scripted && !batch.Failed() && switches.GetScript().isEmpty())
    batch.Fail(QStringLiteral("Cannot find script %1").arg(givenScript));
  if (CVyDocumentManager* documents = hub.GetVyDocumentManager())
    documents->AddReactor(&documentWindows);
  // A window session marks that it runs; the marker an earlier one left says it did not end
  // cleanly, and the recovery palette offers its copies.
  bool earlierSessionBroke = false;
  if (!batch.IsHeadless() && !hub.IsApplicationExiting())
    if (CVyProfile* profile = profiles.GetProfileManager()->ProfileGetCurrent())
      if (CVySystemFiles* files = profile->GetSystemFiles())
        earlierSessionBroke = CVyDrawingRecoverData::MarkSessionStart(files->GetTempPath().toQString());

  int exitStatus = 0;
  std::unique_ptr<CVyMainWindowImpl> window;
  // An essential module that failed to load ends the run here.
  if (!hub.IsApplicationExiting()) {
    // Not while the modules load: loading the driver holds the loader's lock that they wait on.
    glDriverWarmUp.emplace();
    writeLog(QStringLiteral("Create Main Window"));
    window = std::make_unique<CVyMainWindowImpl>();
    glDriverWarmUp->Wait();
    window->winId();
    servicesHost.SetMainWindow(window.get());
    if (switches.IsHidden()) {
      window->hide();
      window->hideApplicationWindows(true);
    } else {
      // Nobody sees a message box in a batch run without a display: customisation files that do
      // not load say so on standard error too.
      VyUIXmlFile::SetReportsToStandardError(batch.IsHeadless());
      app.MainWindowCreated(window.get());
      CVyMainWindowImpl* frame = window.get();
      QObject::connect(&app, &CVySingleApplication::messageReceived, frame,
                       [frame](const QString& message, bool& handled) {
                         QStringList arguments;
                         if (CVySingleApplication::SplitMessage(message, arguments))
                           frame->handleMessage(arguments, handled);
                       });
      app.setActivationWindow(frame);
      QObject::connect(frame, &CVyMainWindowImpl::needToShow, &app, &CVySingleApplication::activateWindow);
      if (auto* ui = dynamic_cast<CVyUIImpl*>(hub.GetVyUI()))
        QObject::connect(frame, &CVyMainWindowImpl::deferredUpdateRequested, frame, [ui] { ui->DoUpdate(); });
    }
    writeLog(QStringLiteral("Initialize MFCUI"));
    app.ArxDllInitialized();
    showMainWindow(*window, switches, servicesHost.GetMainWindowLayout(CVyMainWindowLayout::DocumentLayout));
    writeLog(QStringLiteral("Main Frame Initialized"));
    window->SetInitialized(true);
    if (!app.IsAutomation())
      finishSplash(splash.get(), window.get());
    // The window shows before the OpenGL profile is probed and its contexts are made; no drawing
    // opens before this. Display options, the render engine and gate; an Abort at the driver
    // warning ends the run.
    setGraphicsSettings(&app, SelectQtGLAttribute(argc, argv, folder), session.GetSessionFolderPath(),
                        &glInfoCallback);
    CVyProgramGraphicsDriver::ReserveOffscreenContexts();
    // Every seam the program fills, written to the log (a test reads them back).
    VyReportProgramSeams(CVyProgramSeamPhase::Running, servicesHost);
    // The modules that did not load, with the reason, once where the user looks.
    for (const QString& line : hub.TakeModuleLoadFailures())
      hub.WriteLine(CVyString(line));
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
  }

  // The drawing recovery palette offers what an earlier session left; without it a box names the
  // emergency copies.
  const bool recoveryRaised =
    window && !scripted && CVyTestUtils::IsGUIEnabled() &&
    CVyDrawingRecoveryManager::RaiseAtStart(window.get(), earlierSessionBroke) != nullptr;
  // Timed automatic saves for the rest of the run.
  std::unique_ptr<CVyProgramAutoSave> autosave;
  if (window)
    autosave = std::make_unique<CVyProgramAutoSave>();

  // Emergency copies an earlier run saved as it ended abnormally: named once, at this start.
  const QStringList emergencyCopies = CVySystemServicesImpl::TakeEmergencyCopyNotes();
  if (!emergencyCopies.isEmpty()) {
    std::fflush(stdout);
    for (const QString& note : emergencyCopies)
      std::fprintf(stderr, "noru: %s\n", note.toLocal8Bit().constData());
    std::fflush(stderr);
    if (!scripted && CVyTestUtils::IsGUIEnabled() && window && !recoveryRaised)
      QTimer::singleShot(0, window.get(), [frame = window.get(), emergencyCopies]() {
        CVyMessageBox::information(frame, QCoreApplication::translate("main", "Emergency copies"),
                                   emergencyCopies.join(QStringLiteral("\n\n")));
      });
  }

  if (!hub.IsApplicationExiting()) {
    writeLog(QStringLiteral("Execute Application Initiation"));
    QCoreApplication::postEvent(window.get(), new QEvent(QEvent::Type(VyCustomEvents::Startup)), 0);
    writeLog(QStringLiteral("Execute Application"));
    exitStatus = app.exec();
  }
  // From here the program only ends: its drawings' plain objects and long records are left to
  // the process's end.
  odrxSetProcessEnding(true);
  // The recorders write while the windows and modules that keep them still stand.
  usage.Finish();

  // Nothing may load icons any more while the windows and modules go.
  writeLog(QStringLiteral("Exit Application Initiation"));
  // The layout as the user left it, while the window still shows it; the profile is written
  // as the SDK stops.
  if (window && window->isVisible() && !VyProgramStart::NothingShown())
    window->SaveLayout(false);
  if (window)
    window->hide();
  vyIconHandler.Clear(true);
  writeLog(QStringLiteral("Uninitialize VRX"));
  app.ArxDllUninitialized();
  // The test service goes while the documents it registered its functions in still stand.
  VyTestUtilsUninitialize();
  writeLog(QStringLiteral("Destroy Main Window"));
  // The hub's hook closes the documents while the main window still stands.
  if (window) {
    app.MainWindowAboutToDestroy(window.get());
    servicesHost.SetMainWindow(nullptr);
    window.reset();
  }
  servicesHost.CloseDocuments();
  // Every drawing is closed as the user chose: its automatic save is no longer wanted.
  if (autosave)
    autosave->Finish();
  autosave.reset();
  CVyProgramGraphicsDriver::ReleaseOffscreenContexts();
  VyForgetBrowsedHistory();
  writeLog(QStringLiteral("Uninitialize DWGDirect"));
  servicesHost.StopSdk(hub);
  // The profile and the other files of the user that could not be written are shown to the user
  // of a window before the program ends (a scripted run has them on standard error and fails).
  if (batch.GetMode() == CVyBatchRun::Mode::None && CVyTestUtils::IsGUIEnabled())
    showUnsavedFiles();
  VyReportProgramSeams(CVyProgramSeamPhase::ShutDown, servicesHost);
  SetCustomImageTransformHelper(nullptr);
  app.removeEventFilter(splashFilter.get());
  splashFilter.reset();
  splash.reset();
  SetApp(nullptr);

  echo.Finish();
  hub.RemoveOutputDevice(&echo);
  // The graphics information reaches the session folder before the session ends; a writer that
  // still waits for an outside program is cut short.
  if (!graphicsDriver.WaitForGLInfoFileReady(5000, false))
    graphicsDriver.WaitForGLInfoFileReady(2000, true);
  CVyDrawingRecoverData::MarkSessionEnd();
  endRun(session);
  writeLog(QStringLiteral("Exit Done"));
  // A batch run whose settings, profiles or other files could not be written has failed.
  if (batch.IsHeadless() && exitStatus == 0 && VySafeFile::reportedFailures() > 0)
    exitStatus = 1;
  return batch.ExitStatus(exitStatus);
}
