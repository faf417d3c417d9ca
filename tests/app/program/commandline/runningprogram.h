#pragma once

// The program's objects as its entry makes them, for tests that drive the program itself.
#include <functional>
#include <memory>
#include <vector>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "cvyresources.h"
#include "cvyutils.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "documents/cvykitdialoghost.h"
#include "mainwindow/cvycommandline.h"
#include "mainwindow/cvycommandwindow.h"
#include "mainwindow/cvydocumentmanagerreactorimpl.h"
#include "mainwindow/cvydocumentwindowimpl.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvyoptiontoolbar.h"
#include "preferences/cvysettingsimpl.h"
#include "program/cvyprogramcommandshost.h"
#include "program/cvyprogrameventfilterhost.h"
#include "program/cvyprogrammaintrackerhost.h"
#include "program/cvyprogrampreferenceshost.h"
#include "program/cvyprogramprofiles.h"
#include "program/cvyprogramsystemserviceshost.h"
#include "program/cvyprogramuserinput.h"
#include "program/cvyprogramvariableshost.h"
#include "services/cvykitnetworkhost.h"
#include "services/cvysettingsxmlreader.h"
#include "services/cvysystemservicesimpl.h"
#include "startup/cvyapplication.h"
#include "startup/vycustomevents.h"
#include "userinput/cvyuseriohost.h"

namespace noru::test::program
{
inline CVyApplication& app() { return *GetApp(); }

// Waits (bounded) while the event loop runs, until the condition holds.
template <class Condition>
bool processUntil(Condition condition)
{
  QElapsedTimer timer;
  timer.start();
  while (!condition() && timer.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return condition();
}

// The kernel's resources as main registers them (they tell the installed customisation), for the
// test's length when none are registered yet.
class InstalledResources
{
public:
  InstalledResources()
  {
    if (!GetVyResources()) {
      m_own = std::make_unique<CVyResourcesImpl>(CVyUtils::applicationDirPath());
      SetVyResources(m_own.get());
    }
  }
  ~InstalledResources()
  {
    if (m_own)
      SetVyResources(nullptr);
  }
  InstalledResources(const InstalledResources&) = delete;
  InstalledResources& operator=(const InstalledResources&) = delete;

private:
  std::unique_ptr<CVyResourcesImpl> m_own;
};

// The program's objects in the order of its entry, and their shut-down in the order of its end.
class RunningProgram
{
public:
  RunningProgram()
    : profiles(&app().GetStartupSwitches()), servicesHost(app()), hub(&servicesHost), commandsHost(app())
  {
    // No one answers a question here: each one is noted and turned down, so that the test
    // fails instead of waiting.
    QObject::connect(&dialogWatch, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog)
        return;
      auto* box = qobject_cast<QMessageBox*>(dialog);
      dialogs << (box ? box->text() : dialog->windowTitle());
      dialog->reject();
    });
    dialogWatch.start(50);
    CVyDocumentWindowImpl::InstallFactory();
    servicesHost.StartSdk(hub);
    if (CVyDocumentManager* documents = hub.GetVyDocumentManager())
      documents->AddReactor(&documentWindows);
    if (hub.IsApplicationExiting())
      return;
    window = std::make_unique<CVyMainWindowImpl>();
    window->winId();
    servicesHost.SetMainWindow(window.get());
    app().MainWindowCreated(window.get());
    app().ArxDllInitialized();
    window->show();
    window->SetInitialized(true);
    QCoreApplication::postEvent(window.get(), new QEvent(QEvent::Type(VyCustomEvents::Startup)), 0);
  }
  ~RunningProgram()
  {
    if (window)
      window->hide();
    app().ArxDllUninitialized();
    if (window) {
      app().MainWindowAboutToDestroy(window.get());
      servicesHost.SetMainWindow(nullptr);
      window.reset();
    }
    servicesHost.CloseDocuments();
    VyForgetBrowsedHistory();
    if (CVyDocumentManager* documents = hub.GetVyDocumentManager())
      documents->RemoveReactor(&documentWindows);
    servicesHost.StopSdk(hub);
  }

  CVyDocument* activeDocument()
  {
    CVyDocumentManager* documents = hub.GetVyDocumentManager();
    return documents ? documents->GetActiveDocument() : nullptr;
  }

  const CVyKitDialogHostInstall kitDialogs;
  const CVyKitNetworkHostInstall kitNetwork;
  CVyProgramVariablesHost variablesHost;
  const CVyVariablesHostScope variables{variablesHost};
  const CVySettingsXmlReaderScope settingsReader{&CVySettingsImpl::ReadXmlFile};
  CVyProgramProfiles profiles;
  const CVyProfileManagerHostScope profileScope{profiles};
  CVyProgramSystemServicesHost servicesHost;
  CVySystemServicesImpl hub;
  CVyProgramCommandsHost commandsHost;
  const CVyCommandProcessorHostScope commands{&commandsHost};
  CVyProgramEventFilterHost filterHost;
  const CVyEventFilterHostScope filter{filterHost};
  CVyProgramUserIOHost userIOHost;
  const CVyUserIOHostScope userIO{&userIOHost};
  CVyProgramPreferencesHost preferencesHost{servicesHost};
  const CVyPreferencesHostScope preferences{&preferencesHost};
  CVyProgramMainTrackerHost trackerHost{servicesHost};
  const CVyMainTrackerHostScope tracker{&trackerHost};
  const CVyCommandLine::HistorySourceScope commandLineHistory{&VyBrowseCommandHistory};
  const CVyOptionToolBar::KeywordSourceScope optionBarKeywords{&VyPromptKeywordActions};
  OdStaticRxObject<CVyDocumentManagerReactorImpl> documentWindows;
  std::unique_ptr<CVyMainWindowImpl> window;
  QTimer dialogWatch;
  QStringList dialogs;
};

// What a test that types needs before its first key: the drawing open, its docked command window
// and line, the main window shown. Call it inside ASSERT_NO_FATAL_FAILURE.
struct ShownCommandLine
{
  CVyDocument* document = nullptr;
  CVyCommandWindow* commandWindow = nullptr;
  CVyCommandLine* line = nullptr;
};

inline void showCommandLine(RunningProgram& program, ShownCommandLine& shown)
{
  ASSERT_FALSE(program.hub.IsApplicationExiting()) << program.dialogs.join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(
    processUntil([&] { return program.activeDocument() && program.activeDocument()->GetVyDatabase(); }));
  shown.document = program.activeDocument();
  shown.commandWindow = CVyCommandWindow::GetDockedWindow();
  ASSERT_NE(shown.commandWindow, nullptr);
  shown.line = shown.commandWindow->GetCommandLine();
  ASSERT_NE(shown.line, nullptr);
  program.window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get()));
}
// Runs the program's loop after `quit` (which gives the quit command, typed or chosen) until the
// program ends it; its status, 99 when it did not end within the bound. A question asked on the
// way is noted in dialogs and turned down, which keeps the program running.
inline int runUntilQuit(RunningProgram& program, const std::function<void()>& quit, int boundMs = 30000)
{
  program.dialogs.clear();
  program.dialogWatch.start(50);
  QEventLoop loop;
  QTimer::singleShot(0, quit);
  QTimer bound;
  bound.setSingleShot(true);
  QObject::connect(&bound, &QTimer::timeout, &loop, [&loop] { loop.exit(99); });
  bound.start(boundMs);
  return loop.exec();
}
} // namespace noru::test::program
