// The "Drawcompare" module in the running program, started as its entry starts it: the start
// table loads the module, whose controller docks the panel "Drawing Compare" once the main window
// exists. DRAWINGCOMPARE and HIDEDRAWINGCOMPARE show and hide it (DRAWINGCOMPARESTATE follows),
// and with the block editor's name set the dock goes and DRAWINGCOMPARE answers -5001. The
// controller's Run against a reference DXF ends on the main thread with the preview over the
// open drawing (the drawing single-coloured, multi-threaded mode 1) and the result drawing
// written, read back by ezdxf; Escape in the drawing window aborts a long run and leaves no
// tracker behind.
#include <atomic>
#include <thread>

#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include "EdCommandStack.h"
#include "Editor.h"
#include "app/program/commandline/runningprogram.h"
#include "cvycommandcontext.h"
#include "cvyfiledata.h"
#include "mainwindow/cvydocumentwindowmanager.h"
#include "mainwindow/cvydocumenttabbar.h"
#include "cvygdidisplay.h"
#include "cvyhostappservices.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyrenderbasegate.h"
#include "cvyrenderbasegateimpl.h"
#include "cvyuserio.h"
#include "Drawcompare/Controller/CDrawcompareUtils.h"
#include "Drawcompare/Module/VyDrawcompareModuleRegistry.h"
#include "cvycommand.h"
#include "Drawcompare/ui/CVyDrawingComparePanelBase.h"
#include "Drawcompare/Core/CVyExternalImplementationNoru.h"
#include "Drawcomparecore/Core/DrawcomparecoreUtils.h"
#include "sharedui/cvyuidockwidget.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;

// Builds the three input drawings. current.dxf and reference.dxf share two lines and a circle and
// differ in one line, at y = 80 against y = 70, so a comparison finds something equal and
// something changed. large.dxf adds 150000 short lines on a grid 200 wide and 750 high: i = 401
// runs from (1, 2) to (1.5, 2.7). The final print comes after the last save, so its text proves
// that all the files were written.
const char* const kDrawings = "import sys, ezdxf\n"
                              "def base(d):\n"
                              "    m = d.modelspace()\n"
                              "    m.add_line((0, 0), (100, 0))\n"
                              "    m.add_line((0, 0), (0, 100))\n"
                              "    m.add_circle((50, 50), 20)\n"
                              "    return m\n"
                              "folder = sys.argv[1]\n"
                              "d = ezdxf.new('R2018'); base(d).add_line((10, 80), (60, 80))\n"
                              "d.saveas(folder + '/current.dxf')\n"
                              "d = ezdxf.new('R2018'); base(d).add_line((10, 70), (60, 70)); "
                              "d.saveas(folder + '/reference.dxf')\n"
                              "d = ezdxf.new('R2018'); m = base(d)\n"
                              "for i in range(150000):\n"
                              "    m.add_line((i % 200, i // 200), (i % 200 + 0.5, i // 200 + 0.7))\n"
                              "d.saveas(folder + '/large.dxf')\n"
                              "print('written')\n";

// Gives an empty string while the document, its database or its file data is absent, so a caller
// can poll it during a document switch: an empty path does not end with a file name and the wait
// goes on.
QString pathOf(CVyDocument* document)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  return database && database->GetFileData() ? database->GetFileData()->GetFilePath().toQString() : QString();
}

// Finds the frame by object name, ignoring case. Null means either that no frame has the name or
// that the frame's widget is not a QDockWidget.
QDockWidget* compareDock(CVyMainWindowImpl& window)
{
  for (CVyDockWidgetImpl* frame : window.GetDockWidgetList())
    if (frame->GetObjectName().equalNoCase(CVyString(L"DrawingCompare")))
      return qobject_cast<QDockWidget*>(frame->GetVyWidget());
  return nullptr;
}

// No document, or one without a command context, counts as quiet. A caller that needs a document
// has to test for it as well, as open() does.
bool quiet(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return !context || context->IsQuiescent();
}

// Lets the event loop run a while: what a deferred reaction would mark shows by then.
void settle()
{
  // Runs for the full 300 ms, with no condition to end it early, because it serves checks that
  // something did not happen. processUntil cannot prove that, since it stops as soon as its
  // condition holds.
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 300)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The cast gives null if the hub's services are of another class; the tests use the result without
// checking it.
CVyHostAppServices* host(RunningProgram& program)
{
  return dynamic_cast<CVyHostAppServices*>(program.hub.GetHostAppServices());
}

class DrawcompareHostsTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    ProgramRunTest::SetUp();
    // A skip in SetUp also keeps the test body from running, so no test goes on without its
    // drawings.
    if (!haveEzdxf())
      GTEST_SKIP() << "ezdxf is not installed";
    // folder() arrives in the script as sys.argv[1]. Comparing the whole output means that any
    // additional printed line fails the setup too.
    ASSERT_EQ(runEzdxf(kDrawings, {folder()}), QStringList{QStringLiteral("written")});
  }

  // Opens the drawing in the running program and waits until it is the active one.
  static bool open(RunningProgram& program, const QString& drawing)
  {
    // The command text is sent only once a document is active and idle, so that it does not land
    // in the input of a command still running.
    if (!processUntil([&] { return program.activeDocument() && quiet(program.activeDocument()); }))
      return false;
    program.hub.SendStringToExecute(
      CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(drawing))));
    // Only the file name is compared, not the folder, so the drawings a test opens need different
    // names. Waiting for quiet as well lets the caller send its next command at once.
    return processUntil([&] {
      return pathOf(program.activeDocument()).endsWith(QFileInfo(drawing).fileName()) &&
             quiet(program.activeDocument());
    });
  }
};

TEST_F(DrawcompareHostsTest, TheCommandsShowAndHideTheDockUnlessTheBlockEditorIsOpen)
{
  const noru::test::program::InstalledResources resources;
  RunningProgram program;
  ASSERT_TRUE(program.window);
  CDrawcompareUtils* controller = CDrawcompareUtils::Get();
  ASSERT_NE(controller, nullptr) << "the start table did not load Drawcompare";
  ASSERT_TRUE(open(program, file(QStringLiteral("current.dxf"))));
  QDockWidget* dock = compareDock(*program.window);
  ASSERT_NE(dock, nullptr);
  EXPECT_EQ(dock->windowTitle(), QStringLiteral("Drawing Compare"));
  EXPECT_TRUE(dock->isHidden()) << "shown only when asked for";
  ASSERT_NE(controller->GetWidget(), nullptr);
  EXPECT_TRUE(controller->GetWidget()->IsComparisonVisible()) << "a model layout of an open drawing";

  CVyDocument* document = program.activeDocument();
  program.hub.SendStringToExecute(CVyString(QStringLiteral("DRAWINGCOMPARE\n")));
  // Visibility alone is not enough here: the command may still be running when the dock appears,
  // and the next string is sent straight afterwards.
  ASSERT_TRUE(processUntil([&] { return dock->isVisible() && quiet(document); }));
  EXPECT_EQ(program.window->dockWidgetArea(dock), Qt::RightDockWidgetArea);
  EXPECT_EQ(host(program)->getDRAWINGCOMPARESTATE(), 1);

  program.hub.SendStringToExecute(CVyString(QStringLiteral("HIDEDRAWINGCOMPARE\n")));
  ASSERT_TRUE(processUntil([&] { return !dock->isVisible() && quiet(document); }));
  EXPECT_EQ(host(program)->getDRAWINGCOMPARESTATE(), 0);
  // Hiding a hidden panel ends normally.
  OdEdCommandPtr hide = odedRegCmds()->lookupCmd(L"_HIDEDRAWINGCOMPARE");
  ASSERT_FALSE(hide.isNull());
  // Executed directly rather than typed, because the return code is what is checked. The show
  // command below is expected to give the same 5100 once the block editor is closed, and -5001
  // while it is open.
  EXPECT_EQ(static_cast<CVyCommand*>(hide.get())->Execute(nullptr), 5100);

  // The shipped Tools > Drawing Utilities menu shows it too.
  QMenu* utilities = nullptr;
  for (QAction* top : program.window->menuBar()->actions())
    if (top->text() == QLatin1String("&Tools") && top->menu()) {
      // Emitted by hand because the menu is never really opened: entries that are filled in on
      // showing exist only after this signal. The submenu gets the same treatment below. The texts
      // are compared with their & mnemonics included.
      emit top->menu()->aboutToShow();
      for (QAction* entry : top->menu()->actions())
        if (entry->text() == QLatin1String("&Drawing Utilities"))
          utilities = entry->menu();
    }
  ASSERT_NE(utilities, nullptr);
  emit utilities->aboutToShow();
  QAction* compare = nullptr;
  for (QAction* entry : utilities->actions())
    if (entry->text() == QLatin1String("Drawing Co&mpare"))
      compare = entry;
  ASSERT_NE(compare, nullptr);
  compare->trigger();
  ASSERT_TRUE(processUntil([&] { return dock->isVisible() && quiet(document); }));
  program.hub.SendStringToExecute(CVyString(QStringLiteral("HIDEDRAWINGCOMPARE\n")));
  ASSERT_TRUE(processUntil([&] { return !dock->isVisible() && quiet(document); }));

  OdEdCommandPtr show = odedRegCmds()->lookupCmd(L"_DRAWINGCOMPARE");
  ASSERT_FALSE(show.isNull());
  // The block editor open (its name set in the drawing's edit history, the change announced as
  // the editor announces it): the dock goes, and comes back when it closes.
  const auto blockEditor = [&](const wchar_t* name) {
    // The name is set under both histories, and the change notice is then fired explicitly for the
    // drawing's database. An empty name stands for the closed editor.
    for (const wchar_t* history : {L"BEDIT", L"REFEDIT"})
      program.variablesHost.SetEditName(CVyString(history), true, CVyString(name));
    odedEditor()->fire_sysVarChanged(document->GetVyDatabase(), OdString(L"BEDITNAME"));
  };
  // From here on the test asks the controller for its dock and no longer uses the pointer found
  // earlier, which belongs to the dock that goes away. The removal is checked without running the
  // event loop, so it has to happen within the notice itself; the return is waited for.
  blockEditor(L"B1");
  ASSERT_EQ(host(program)->getBEDITNAME(), OdString(L"B1"));
  EXPECT_EQ(controller->GetDockWidget(), nullptr);
  EXPECT_EQ(static_cast<CVyCommand*>(show.get())->Execute(nullptr), -5001);
  blockEditor(L"");
  ASSERT_TRUE(processUntil([&] { return controller->GetDockWidget() != nullptr; }));
  EXPECT_EQ(static_cast<CVyCommand*>(show.get())->Execute(nullptr), 5100);
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
}

TEST_F(DrawcompareHostsTest, ARunEndsOnTheMainThreadWithThePreviewAndWritesTheResult)
{
  const QString result = file(QStringLiteral("result.dxf"));
  // Kept outside the inner block, like the result path, because the file is read back only after
  // the program object has been destroyed, and the count is compared then.
  unsigned clouds = 0;
  {
    const noru::test::program::InstalledResources resources;
    RunningProgram program;
    ASSERT_TRUE(program.window);
    CDrawcompareUtils* controller = CDrawcompareUtils::Get();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(open(program, file(QStringLiteral("current.dxf"))));
    CVyDocument* document = program.activeDocument();
    CVyDatabase* database = document->GetVyDatabase();
    // Read before the run, as the preview switches the mode to 1 and Clear must bring back this
    // very value.
    const int threadMode = database->multiThreadedMode();
    ASSERT_EQ(database->getDBMOD(), 0) << "freshly opened";
    CVyDocumentTabBar& tabs = *program.window->GetDocumentWindowManager()->GetDrawingTabCtrl()->GetTabBar();
    const int tab = tabs.GetTabIndexByDocumentNumber(document->GetVyNumber());
    // The tab text has to equal the bare file name, so any modification mark added to it makes
    // this false. It is waited for before the run, to keep a late change from opening out of the
    // later checks.
    const auto unmarked = [&] {
      return database->getDBMOD() == 0 && tabs.tabText(tab) == QStringLiteral("current.dxf");
    };
    ASSERT_TRUE(processUntil(unmarked)) << tabs.tabText(tab).toStdString();

    CDrawcompareOptions options;
    options.database = database;
    options.referenceFile =
      CDrawcompareFileResolver(OdString(file(QStringLiteral("reference.dxf")).toStdWString().c_str()));
    options.exportFileName = OdString(result.toStdWString().c_str());
    options.commonColor = CDrawcompareOptions::Rgb(64, 64, 64);
    // -1 means that no result has arrived yet; the waits rely on the results being zero or
    // greater.
    std::atomic<int> outcome{-1};
    bool onMainThread = false;
    const std::thread::id mainThread = std::this_thread::get_id();
    options.callbacks.push_back([&](CDrawcompareOptions::Result r) {
      // Set before outcome, since the wait ends as soon as outcome changes and the flag is read
      // right after. The callback refers to locals of this block, so they must outlive each run
      // started with these options.
      onMainThread = std::this_thread::get_id() == mainThread;
      outcome = r;
    });
    EXPECT_FALSE(controller->Run(options)) << "the run goes to the background task";
    EXPECT_TRUE(controller->HasEscapeTracker());
    ASSERT_TRUE(processUntil([&] { return outcome >= 0; }));
    EXPECT_EQ(outcome, CDrawcompareOptions::Succeeded);
    EXPECT_TRUE(onMainThread);
    EXPECT_FALSE(controller->IsActive());
    EXPECT_FALSE(controller->HasEscapeTracker());
    // The exact number is left open here, but the exported file has to contain just as many
    // clouds.
    clouds = controller->GetCloudCount();
    EXPECT_GE(clouds, 1u);

    auto* drawcompareHost = VyDrawcompareModuleRegistry::Host();
    ASSERT_NE(drawcompareHost->GetPreview(), nullptr) << "the preview is on screen";
    EXPECT_TRUE(drawcompareHost->GetPreview()->IsShownOverDocument());
    EXPECT_EQ(database->multiThreadedMode(), 1);
    ASSERT_NE(document->GetActiveVyView(), nullptr);
    unsigned colour = 0;
    EXPECT_TRUE(CVyRenderBaseGateImpl::GetViewSingleColorMode(document->GetActiveVyView(), &colour));
    EXPECT_EQ(colour, CDrawcompareOptions::Rgb(64, 64, 64));
    // Comparing reads the drawing: it stays unmodified, its tab without the mark.
    settle();
    EXPECT_EQ(database->getDBMOD(), 0);
    EXPECT_EQ(tabs.tabText(tab), QStringLiteral("current.dxf"));

    // Cleared: the preview goes and the drawing gets its display back.
    controller->Clear();
    EXPECT_EQ(drawcompareHost->GetPreview(), nullptr);
    EXPECT_EQ(database->multiThreadedMode(), threadMode);
    EXPECT_FALSE(CVyRenderBaseGateImpl::GetViewSingleColorMode(document->GetActiveVyView()));
    settle();
    EXPECT_TRUE(unmarked()) << database->getDBMOD() << " " << tabs.tabText(tab).toStdString();
    EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();

    // A result drawing that cannot be written fails the run, says so, and leaves nothing behind.
    const QString unwritable = file(QStringLiteral("missing-folder/result.dxf"));
    options.exportFileName = OdString(unwritable.toStdWString().c_str());
    // Reset before the second run, which reuses the same options and callback. With the old result
    // still in place the wait would end at once and check the first run's outcome.
    outcome = -1;
    controller->Run(options);
    ASSERT_TRUE(processUntil([&] { return outcome >= 0; }));
    EXPECT_EQ(outcome, CDrawcompareOptions::Failed);
    EXPECT_TRUE(program.dialogs.join('|').contains(QStringLiteral("Failed to export comparison results.")))
      << program.dialogs.join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(unwritable));
    controller->Clear();
  }
  ASSERT_TRUE(QFileInfo::exists(result));
  // Prints which of the four expected layers exist, sorted by name, then the number of cloud
  // polylines and whether each is closed with four points. Python's all() is also true for an
  // empty list, so the count carries weight: with two clouds the line reads "clouds 2 True".
  const QStringList facts = runEzdxf(
    "import sys, ezdxf\n"
    "d = ezdxf.readfile(sys.argv[1])\n"
    "print('layers', ','.join(sorted(l.dxf.name for l in d.layers if l.dxf.name in "
    "('No difference', 'Current', 'Reference', 'Clouds'))))\n"
    "clouds = [e for e in d.modelspace() if e.dxftype() == 'LWPOLYLINE' and e.dxf.layer == 'Clouds']\n"
    "print('clouds', len(clouds), all(e.closed and len(e) == 4 for e in clouds))\n",
    {result});
  EXPECT_EQ(facts, (QStringList{QStringLiteral("layers Clouds,Current,No difference,Reference"),
                                QStringLiteral("clouds %1 True").arg(clouds)}));
}

TEST_F(DrawcompareHostsTest, EscapeInTheDrawingWindowAbortsALongRunAndLeavesNoTracker)
{
  const noru::test::program::InstalledResources resources;
  RunningProgram program;
  ASSERT_TRUE(program.window);
  CDrawcompareUtils* controller = CDrawcompareUtils::Get();
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(open(program, file(QStringLiteral("current.dxf"))));
  CVyDocument* document = program.activeDocument();
  auto* input = dynamic_cast<CVyInputPointManagerImpl*>(document->GetVyUserIO());
  ASSERT_NE(input, nullptr);
  // Other trackers may already be registered, so the test compares against this count instead of
  // expecting zero at the end.
  const std::size_t trackersBefore = input->GetTrackers().size();

  CDrawcompareOptions options;
  options.database = document->GetVyDatabase();
  options.referenceFile =
    CDrawcompareFileResolver(OdString(file(QStringLiteral("large.dxf")).toStdWString().c_str()));
  std::atomic<int> outcome{-1};
  options.callbacks.push_back([&](CDrawcompareOptions::Result r) { outcome = r; });
  ASSERT_FALSE(controller->Run(options));
  // Checked before any events are processed. The size of the reference is meant to keep the run
  // going until Escape arrives.
  ASSERT_TRUE(controller->IsActive());
  EXPECT_EQ(input->GetTrackers().size(), trackersBefore + 1);

  QWidget* window = document->GetVyDocumentWindow();
  ASSERT_NE(window, nullptr);
  QWidget* target = nullptr;
  // The search covers all nested children and keeps the last match. The key has to go to this
  // inner widget, not to the document window around it.
  for (QWidget* child : window->findChildren<QWidget*>())
    if (dynamic_cast<CVyGDIDrawingWindow*>(child))
      target = child;
  ASSERT_NE(target, nullptr) << "the drawing window";
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers synchronously and does not take ownership, so the event can live on the
  // stack. The abort itself may finish later, hence the wait below.
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &release);

  ASSERT_TRUE(processUntil([&] { return !controller->IsActive(); }));
  EXPECT_FALSE(controller->HasEscapeTracker());
  EXPECT_EQ(input->GetTrackers().size(), trackersBefore) << "no tracker left in the input point manager";
  EXPECT_EQ(VyDrawcompareModuleRegistry::Host()->GetPreview(), nullptr);
  // This also holds if the callback was never called and outcome is still -1; the wait above
  // depends on IsActive alone.
  EXPECT_NE(outcome, CDrawcompareOptions::Succeeded);
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
}
} // namespace
