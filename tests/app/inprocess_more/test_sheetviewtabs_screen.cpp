// The palette's "Model Views" and "Sheet Views" tabs in the program on an X server (label gl),
// with real clicks and keys from xdotool, in the program's own hosts started as its entry starts
// them. A sheet set typed after SSMATTACHDST whose model view location is a folder holding
// "site.dxf" (written by ezdxf with named views): the tab lists the location; its right-click menu
// offers "Expand", "Add New Location..." and "Remove Location"; expanding lists the drawing; the
// drawing's menu offers "Open", "Open Read-Only", "Place on Sheet", "See Model Space Views" and
// "Pack and Go..." (which sends "_SSMPACKANDGO", here to the test's recording stand-in), and its
// views come sorted. A folder added through "Add New Location..." is in
// the saved ".dst" and listed again by a second run; adding the same folder again warns "This
// location already exists.". "Open" on a model view opens site.dxf in model space. In the "Sheet
// Views" tab, a view dragged onto a class with the mouse has that class in its drawing (read back
// by ezdxf) and in the saved sheet set.
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTreeView>

#include <gtest/gtest.h>

#include "DbAnnotationScale.h"
#include "RxDynamicLinker.h"
#include "SmSheetSet.h"
#include "app/program/commandline/runningprogram.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvysheetgroupinterface.h"
#include "support/paths.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"
#include "cvyview.h"
#include "mainwindow/cvycommandwindow.h"
#include "mainwindow/cvydocumentwindowimpl.h"
#include "support/modules/recordingcommands.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;
using noru::test::xscreen::xdotool;

// Both conversions pass through std::wstring, so characters outside Latin-1 in a path or a view
// name come through in either direction.
OdString od(const QString& s) { return OdString(s.toStdWString()); }
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }

// A null document, or one without a command context, counts as quiet. A wait for a drawing to open
// therefore has to check the active document and its database first, as the waits after "_OPEN"
// do, or it would end too early.
bool quiet(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return !context || context->IsQuiescent();
}

// Finds the palette among the main window's dock frames by object name, ignoring case. It returns
// null when no frame has that name or when its widget is not a QDockWidget, so callers assert on
// the result before searching it for children.
QDockWidget* panelOf(CVyMainWindowImpl& window)
{
  for (CVyDockWidgetImpl* frame : window.GetDockWidgetList())
    if (frame->GetObjectName().equalNoCase(CVyString(L"Sheet Set Manager")))
      return qobject_cast<QDockWidget*>(frame->GetVyWidget());
  return nullptr;
}

// Walks column 0 of the model depth first and indents each row by two spaces per level, so a view
// under a drawing under a location is "    Zeta" with four spaces. It reads the model and not the
// tree view: a row hidden under a collapsed parent is still listed, and a row the model has not
// loaded is not. A null model gives an empty list.
QStringList rowsOf(const QAbstractItemModel* model, const QModelIndex& parent = QModelIndex(), int level = 0)
{
  QStringList rows;
  for (int r = 0; model && r < model->rowCount(parent); ++r) {
    const QModelIndex index = model->index(r, 0, parent);
    if (!index.isValid())
      continue;
    rows << QString(level * 2, QLatin1Char(' ')) + index.data().toString();
    rows << rowsOf(model, index, level + 1);
  }
  return rows;
}

// Depth-first search for the first row whose whole text equals the given one, case included and
// without the indentation that rowsOf adds. With duplicate texts the topmost wins, children of an
// earlier row coming before later siblings. An invalid index means not found.
QModelIndex rowNamed(const QAbstractItemModel* model, const QString& text,
                     const QModelIndex& parent = QModelIndex())
{
  for (int r = 0; model && r < model->rowCount(parent); ++r) {
    const QModelIndex index = model->index(r, 0, parent);
    if (!index.isValid())
      continue;
    if (index.data().toString() == text)
      return index;
    const QModelIndex below = rowNamed(model, text, index);
    if (below.isValid())
      return below;
  }
  return QModelIndex();
}

// Reads the locations from the sheet set file at the path instead of asking the palette, which
// shows that a change was saved and not just displayed. The names come back in the file's own
// order, which the comparisons depend on.
QStringList locationsIn(const QString& path)
{
  QStringList out;
  dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
  try {
    dst::OdSmDatabasePtr db = manager->openDatabase(od(path));
    dst::OdSmEnum<dst::OdSmFileReference> it = db->getSheetSet()->getResources()->getEnumerator();
    for (dst::OdSmFileReferencePtr each = it.next(); !each.isNull(); each = it.next())
      out << qs(each->getFileName());
  } catch (const OdError&) {
  }
  return out;
}

QString n(int value) { return QString::number(value); }

// Takes a point in screen coordinates, so callers map widget positions with mapToGlobal first. The
// pointer is moved before the button goes down, and no click is sent if the move failed. Button 1
// is the left one and 3 the right one.
bool click(const QPoint& at, int button)
{
  return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), n(at.x()), n(at.y())}) &&
         xdotool({QStringLiteral("click"), n(button)});
}

// A popup menu is a top-level widget, so the palette's menu is looked for there by its object
// name. The visibility check matters because a menu that has been closed can still exist as a
// hidden widget. Null means that no such menu is showing.
QMenu* openMenu()
{
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(widget))
      if (menu->isVisible() && menu->objectName() == QLatin1String("modelViewMenu"))
        return menu;
  return nullptr;
}

// Separators are written as "-", so one comparison checks the labels, their order and the grouping
// of the menu.
QStringList labelsOf(QMenu* menu)
{
  QStringList out;
  for (QAction* action : menu->actions())
    out << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return out;
}

class SheetViewTabsScreenTest : public ProgramRunTest
{
protected:
  // xdotool sends its input to an X server, so the program must run on Qt's xcb platform and not
  // on one such as offscreen, where the clicks would never reach its windows. The tool itself must
  // also be on the PATH.
  bool haveX() const
  {
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
  }
};

TEST_F(SheetViewTabsScreenTest, ModelViewLocationsListOpenAndAreKept)
{
  // GTEST_SKIP returns from the test body, so nothing below runs on a machine that lacks one of
  // the tools.
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  const QString site = file(QStringLiteral("site"));
  const QString more = file(QStringLiteral("more"));
  QDir().mkpath(site);
  QDir().mkpath(more);
  // The views are created as Zeta, alpha, Mid on purpose: neither creation order nor a
  // case-sensitive sort (Mid, Zeta, alpha) gives the order expected later, alpha, Mid, Zeta.
  runEzdxf("import sys, ezdxf\n"
           "d = ezdxf.new('R2018')\n"
           "d.modelspace().add_line((0, 0), (10000, 5000))\n"
           "for name, w, h in (('Zeta', 10000, 5000), ('alpha', 40, 30), ('Mid', 20, 10)):\n"
           "    v = d.views.new(name)\n"
           "    v.dxf.width = w\n"
           "    v.dxf.height = h\n"
           "    v.dxf.center = (w / 2, h / 2)\n"
           "d.saveas(sys.argv[1])\n",
           {site + QStringLiteral("/site.dxf")});
  const QString dst = file(QStringLiteral("S.dst"));
  {
    // The first run lives in this block so that its program is destroyed before the second one is
    // created below. What the second run lists can then come only from what was kept on disk.
    RunningProgram program;
    ASSERT_TRUE(program.window);
    CVyMainWindowImpl& window = *program.window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
    {
      dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
      dst::OdSmDatabasePtr db = manager->createDatabase(od(dst));
      db->getSheetSet()->setName(L"S");
      dst::OdSmFileReferencePtr location = dst::OdSmFileReference::createObject();
      // The reference is given its owner with initNew before its name is set, and it joins the
      // resources only when complete. The save at the end puts the set on disk for the attach
      // command, which is given nothing but the path.
      location->initNew(db->getSheetSet()->getResources());
      location->setFileName(od(QDir::toNativeSeparators(site)));
      db->getSheetSet()->getResources()->add(location);
      db->save();
    }
    // At position (20, 20) with 1200 by 850 pixels the window ends at (1220, 870), so the screen
    // must be at least that large for the mouse to reach all of it.
    window.setGeometry(20, 20, 1200, 850);
    CVyDocument* document = program.activeDocument();
    QProcess answering;
    // Types a command that asks a question, then the answer, and reports whether both went
    // through. The answer is scheduled before the waiting begins, because the command may already
    // be holding the event loop when its question comes. The window is focused first, since
    // xdotool types into whatever has the focus.
    const auto asked = [&](const QString& command, const QString& answer) {
      if (!xdotool(
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window.winId())}) ||
          !xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                    QStringLiteral("--"), command}) ||
          !xdotool({QStringLiteral("key"), QStringLiteral("Return")}))
        return false;
      // The half second leaves the command time to reach its prompt. The window is the timer's
      // context object, so the callback is dropped if the window goes away first. The answer is
      // passed to the shell as $1 inside quotes, so a path with spaces is typed as it stands, and
      // "--" keeps a leading dash from being read as an option.
      QTimer::singleShot(500, &window, [&answering, answer] {
        answering.start(
          QStringLiteral("sh"),
          {QStringLiteral("-c"),
           QStringLiteral("xdotool type --delay 20 -- \"$1\" && sleep 0.3 && xdotool key Return"),
           QStringLiteral("sh"), answer});
      });
      // A process that was never started is also NotRunning, so that state alone would end the
      // wait before the timer fires. program() stays empty until start() is called and tells the
      // two apart. The document must be quiet as well, which means the command has taken the
      // answer and ended.
      return processUntil([&] {
               return !answering.program().isEmpty() && answering.state() == QProcess::NotRunning &&
                      quiet(document);
             }) &&
             answering.exitCode() == 0;
    };
    QDockWidget* panel = panelOf(window);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(asked(QStringLiteral("SSMATTACHDST"), dst));
    auto* chooser = panel->findChild<QComboBox*>(QStringLiteral("cbOpenSheetGroups"));
    // The chooser shows the name set inside the sheet set, "S", so this waits until the file has
    // been read and not just until the palette has appeared.
    ASSERT_TRUE(processUntil([&] { return panel->isVisible() && chooser && chooser->currentText() == "S"; }));
    auto* tabs = panel->findChild<QTabWidget*>(QStringLiteral("tabSheetGroups"));
    auto* tree = panel->findChild<QTreeView*>(QStringLiteral("modelViewTree"));
    ASSERT_TRUE(tabs && tree);
    // The tab clicked.
    const QRect tabRect = tabs->tabBar()->tabRect(2);
    // tabRect is in the tab bar's own coordinates, hence the mapping through the tab bar and not
    // through the tab widget. Index 2 is the tab with modelViewTree; the tests for sheetViewsTree
    // click index 1.
    ASSERT_TRUE(click(tabs->tabBar()->mapToGlobal(tabRect.center()), 1));
    ASSERT_TRUE(processUntil([&] { return tabs->currentIndex() == 2 && tree->isVisible(); }));
    const QString siteText = QDir::toNativeSeparators(site);
    // Only the folder is listed, although site.dxf is already in it. rowsOf would report children
    // that are merely collapsed, so the drawing is not in the model until "Expand" is chosen.
    EXPECT_EQ(rowsOf(tree->model()), QStringList{siteText});

    // Right-clicks the centre of a named row and returns the menu that opens, or null if the row
    // is missing, the click fails or no menu comes in time. The row's ancestors must be expanded,
    // since visualRect has no place on the screen to give for a hidden row.
    const auto rightClick = [&](const QString& row) -> QMenu* {
      const QModelIndex index = rowNamed(tree->model(), row);
      if (!index.isValid())
        return nullptr;
      const QPoint at = tree->viewport()->mapToGlobal(tree->visualRect(index).center());
      if (!click(at, 3))
        return nullptr;
      processUntil([] { return openMenu() != nullptr; });
      return openMenu();
    };
    // Clicks the entry with the mouse instead of triggering its action, so the menu's own event
    // handling is exercised too. False means that the label is not there or the click was not
    // sent. Callers fetch a new menu for every choice and do not use the old pointer after it.
    const auto choose = [&](QMenu* menu, const QString& label) {
      for (QAction* action : menu->actions())
        if (action->text() == label)
          return click(menu->mapToGlobal(menu->actionGeometry(action).center()), 1);
      return false;
    };

    QMenu* menu = rightClick(siteText);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(labelsOf(menu), (QStringList{"Expand", "Add New Location...", "Remove Location"}));
    ASSERT_TRUE(choose(menu, QStringLiteral("Expand")));
    // Waiting for the row itself, and not for the menu to close, lets the listing of the folder
    // finish before the next click is aimed at it.
    ASSERT_TRUE(processUntil([&] { return rowNamed(tree->model(), QStringLiteral("site.dxf")).isValid(); }));
    menu = rightClick(QStringLiteral("site.dxf"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(labelsOf(menu), (QStringList{"Open", "Open Read-Only", "-", "Place on Sheet",
                                           "See Model Space Views", "-", "Pack and Go..."}));
    ASSERT_TRUE(choose(menu, QStringLiteral("See Model Space Views")));
    ASSERT_TRUE(processUntil([&] { return rowNamed(tree->model(), QStringLiteral("Zeta")).isValid(); }));
    // Each level adds two spaces: location, drawing, views. The case-insensitive order of the
    // views shows here, with alpha before Mid.
    EXPECT_EQ(rowsOf(tree->model()),
              (QStringList{siteText, "  site.dxf", "    alpha", "    Mid", "    Zeta"}));
    menu = rightClick(siteText);
    ASSERT_NE(menu, nullptr);
    // With the row expanded, the first entry has turned from "Expand" into "Collapse" while the
    // others stay.
    EXPECT_EQ(labelsOf(menu), (QStringList{"Collapse", "Add New Location...", "Remove Location"}));
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    // The menu must be gone before the next right click, or openMenu could return this one while
    // it is still closing.
    processUntil([] { return openMenu() == nullptr; });

    // "Pack and Go..." sends the outside command, here the test's recording stand-in.
    ASSERT_TRUE(modules::loadRecordingCommands());
    // Cleared so that a hit in the log can only come from the menu choice that follows.
    modules::commandLog().clear();
    menu = rightClick(QStringLiteral("site.dxf"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(choose(menu, QStringLiteral("Pack and Go...")));
    EXPECT_TRUE(processUntil([] { return modules::commandLog().contains(QStringLiteral("_SSMPACKANDGO")); }))
      << modules::commandLog().join('|').toStdString();
    // The command has to end before the next step, which opens a dialog of its own.
    processUntil([&] { return quiet(document); });

    // A folder added through the folder chooser, answered with the keyboard.
    // The chooser waits in an event loop of its own: it is answered from a timer, and the watch
    // of questions comes back once it has gone.
    const auto addLocation = [&](const QString& folder) {
      QMenu* m = rightClick(siteText);
      if (!m)
        return false;
      program.dialogWatch.stop();
      QProcess answer;
      bool answered = false;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, [&] {
        const bool chooserShown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr;
        // The flag makes the answer go out once, although the poll sees the chooser ten times a
        // second. Ctrl+A selects whatever the name field already holds, so the typed path replaces
        // it.
        if (!answered && chooserShown) {
          answered = true;
          answer.start(
            QStringLiteral("sh"),
            {QStringLiteral("-c"),
             QStringLiteral("sleep 0.5 && xdotool key ctrl+a && xdotool type --delay 10 -- \"$1\" && "
                            "sleep 0.3 && xdotool key Return"),
             QStringLiteral("sh"), folder});
        } else if (answered && !chooserShown && answer.state() == QProcess::NotRunning &&
                   !program.dialogWatch.isActive()) {
          // The watch is started again here and not only after the wait. For a folder that is
          // already listed, a warning follows the chooser; if it holds the event loop, the wait
          // below cannot return until the watch has dealt with the warning.
          program.dialogWatch.start(50);
        }
      });
      poll.start(100);
      if (!choose(m, QStringLiteral("Add New Location...")))
        return false;
      // Both halves are needed: the typing must have ended and the chooser must be gone. The
      // answered flag covers the time before the chooser appears, when there is no dialog and no
      // running process either.
      const bool done = processUntil([&] {
        return answered && answer.state() == QProcess::NotRunning &&
               !qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      });
      poll.stop();
      // Covers the case in which the wait ended before the poll came round to restart the watch.
      // Starting a timer that is already active just begins its interval again.
      program.dialogWatch.start(50);
      return done && answer.exitCode() == 0;
    };
    ASSERT_TRUE(addLocation(more));
    const QString moreText = QDir::toNativeSeparators(more);
    ASSERT_TRUE(processUntil([&] { return rowNamed(tree->model(), moreText).isValid(); }))
      << rowsOf(tree->model()).join('\n').toStdString();
    EXPECT_EQ(locationsIn(dst), (QStringList{siteText, moreText}));
    // Cleared so that the warning looked for below belongs to the second attempt to add the
    // folder.
    program.dialogs.clear();
    ASSERT_TRUE(addLocation(more));
    EXPECT_TRUE(
      processUntil([&] { return program.dialogs.contains(QStringLiteral("This location already exists.")); }))
      << program.dialogs.join('|').toStdString();
    // The refused duplicate leaves the file as it was: still two entries, not three.
    EXPECT_EQ(locationsIn(dst), (QStringList{siteText, moreText}));

    // "Open" on a model view: the drawing in model space.
    menu = rightClick(QStringLiteral("Zeta"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(labelsOf(menu), (QStringList{"Open", "-", "Place on Sheet"}));
    ASSERT_TRUE(choose(menu, QStringLiteral("Open")));
    // The opened drawing becomes the active document, so the active document is asked for anew on
    // each pass. Only the file name is compared, which leaves the spelling of the folder out of
    // it.
    ASSERT_TRUE(processUntil([&] {
      CVyDocument* active = program.activeDocument();
      return active && active->GetVyDatabase() &&
             QFileInfo(qs(active->GetVyDatabase()->getFilename())).fileName() == QLatin1String("site.dxf");
    }));
    // TILEMODE is on when model space is current, so this tells it apart from a drawing opened on
    // a layout.
    EXPECT_TRUE(program.activeDocument()->GetVyDatabase()->getTILEMODE());
    odrxDynamicLinker()->unloadModule(modules::kRecordingModuleName);
  }

  // A second run lists the added location once the sheet set is opened.
  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get(), 10000));
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  ASSERT_NE(GetVySheetSetInterface(), nullptr);
  // This run opens the set through the interface instead of typing the command, as the attach
  // command was covered by the first run.
  GetVySheetSetInterface()->OpenSheetSetFile(CVyString(dst), true);
  QDockWidget* panel = panelOf(*program.window);
  ASSERT_NE(panel, nullptr);
  auto* tree = panel->findChild<QTreeView*>(QStringLiteral("modelViewTree"));
  // Two rows are the two locations with nothing expanded below them. A missing tree makes the
  // condition stay false, so the wait fails instead of reading a null pointer.
  ASSERT_TRUE(processUntil([&] { return tree && rowsOf(tree->model()).size() == 2; }));
  EXPECT_EQ(rowsOf(tree->model()),
            (QStringList{QDir::toNativeSeparators(site), QDir::toNativeSeparators(more)}));
}

// A view dragged onto a class in "View by Class" with real mouse presses: the class is in the
// view's drawing (read back by ezdxf) and in the saved sheet set.
TEST_F(SheetViewTabsScreenTest, AViewDraggedOntoAClassTakesIt)
{
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  const QString drawing = file(QStringLiteral("A-101.dxf"));
  // The script prints one handle per line, and those lines come back as the list. Each view gets a
  // record with a single 290 tag and no 300 tag, so a class name found there later must have been
  // written by the program.
  const QStringList handles = runEzdxf("import sys, ezdxf\n"
                                       "d = ezdxf.new('R2018')\n"
                                       "d.layout('Layout1').add_line((0, 0), (1, 1))\n"
                                       "for name in ('North', 'South'):\n"
                                       "    v = d.views.new(name)\n"
                                       "    x = v.new_extension_dict().add_xrecord('ADSK_XREC_VTRVIEWINFO')\n"
                                       "    x.reset([(290, 0)])\n"
                                       "    print(v.dxf.handle)\n"
                                       "d.saveas(sys.argv[1])\n",
                                       {drawing});
  // Needed before handles[0] and handles[1] are used in the loop that builds the sheet's views.
  ASSERT_EQ(handles.size(), 2);
  const QString dst = file(QStringLiteral("V.dst"));
  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  {
    dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
    dst::OdSmDatabasePtr db = manager->createDatabase(od(dst));
    dst::OdSmSheetSetPtr set = db->getSheetSet();
    set->setName(L"V");
    dst::OdSmViewCategoryPtr elevations = set->getViewCategories()->createViewCategory(L"Elevations", L"");
    dst::OdSmSheetPtr sheet = dst::OdSmSheet::createObject();
    // The sheet joins the set before anything is hung on it, because the layout reference and the
    // views below take the sheet, or its view list, as their owner.
    set->insertComponent(sheet);
    sheet->setNumber(L"A-1");
    sheet->setTitle(L"Plan");
    sheet->setName(L"Plan");
    dst::OdSmDbLayoutReferencePtr layout = dst::OdSmDbLayoutReference::createObject();
    layout->initNew(sheet);
    layout->setFileName(od(drawing));
    layout->setName(L"Layout1");
    sheet->setLayout(layout);
    for (int i = 0; i < 2; ++i) {
      dst::OdSmSheetViewPtr view = dst::OdSmSheetView::createObject();
      view->initNew(sheet->getSheetViews());
      dst::OdSmDbViewReferencePtr named = dst::OdSmDbViewReference::createObject();
      named->initNew(view);
      // The handle ties the entry in the sheet set to the named view in the drawing, which is
      // where the class has to be written after the drop.
      named->setAcDbHandle(od(handles[i]));
      named->setFileName(od(drawing));
      named->setName(i == 0 ? L"North" : L"South");
      view->setNamedView(named);
      view->setTitle(i == 0 ? L"North" : L"South");
      // Only South gets the class. Elevations is then listed with one view in it, and North stays
      // outside to be dragged in.
      if (i == 1)
        view->setCategory(elevations);
      sheet->getSheetViews()->add(view);
    }
    db->save();
  }
  window.setGeometry(20, 20, 1200, 850);
  ASSERT_NE(GetVySheetSetInterface(), nullptr);
  GetVySheetSetInterface()->OpenSheetSetFile(CVyString(dst), true);
  QDockWidget* panel = panelOf(window);
  ASSERT_NE(panel, nullptr);
  auto* tabs = panel->findChild<QTabWidget*>(QStringLiteral("tabSheetGroups"));
  auto* tree = panel->findChild<QTreeView*>(QStringLiteral("sheetViewsTree"));
  ASSERT_TRUE(tabs && tree);
  ASSERT_TRUE(processUntil([&] { return panel->isVisible(); }));
  ASSERT_TRUE(click(tabs->tabBar()->mapToGlobal(tabs->tabBar()->tabRect(1).center()), 1));
  ASSERT_TRUE(processUntil([&] { return tabs->currentIndex() == 1 && tree->isVisible(); }));
  ASSERT_TRUE(processUntil([&] { return rowsOf(tree->model()).size() == 4; }))
    << rowsOf(tree->model()).join('|').toStdString();
  // North has no class and stands directly under the set, while South stands one level down under
  // its class. That makes the four rows waited for above.
  EXPECT_EQ(rowsOf(tree->model()), (QStringList{"V", "  North", "  Elevations", "    South"}));
  QTest::qWait(200);
  // Both points are taken before the button goes down, since the drop rearranges the rows and
  // would move them.
  const QPoint from =
    tree->viewport()->mapToGlobal(tree->visualRect(rowNamed(tree->model(), "North")).center());
  const QPoint to =
    tree->viewport()->mapToGlobal(tree->visualRect(rowNamed(tree->model(), "Elevations")).center());
  // One xdotool process performs the whole gesture while the test keeps its event loop running, so
  // the program can handle the press, the moves and the drop as they come. The pauses and the
  // small steps give it separate move events: 8 pixels away from the start, then 2 pixels above
  // the target's centre, then the centre itself, so that a last move arrives over the target
  // before the release.
  QProcess drag;
  drag.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"),
                                         QStringLiteral("--sync"),
                                         n(from.x()),
                                         n(from.y()),
                                         QStringLiteral("mousedown"),
                                         QStringLiteral("1"),
                                         QStringLiteral("sleep"),
                                         QStringLiteral("0.3"),
                                         QStringLiteral("mousemove"),
                                         n(from.x()),
                                         n(from.y() + 8),
                                         QStringLiteral("sleep"),
                                         QStringLiteral("0.3"),
                                         QStringLiteral("mousemove"),
                                         n(to.x()),
                                         n(to.y() - 2),
                                         QStringLiteral("sleep"),
                                         QStringLiteral("0.3"),
                                         QStringLiteral("mousemove"),
                                         n(to.x()),
                                         n(to.y()),
                                         QStringLiteral("sleep"),
                                         QStringLiteral("0.5"),
                                         QStringLiteral("mouseup"),
                                         QStringLiteral("1")});
  ASSERT_TRUE(drag.waitForStarted(5000));
  ASSERT_TRUE(processUntil([&] { return drag.state() == QProcess::NotRunning; }));
  // The whole list is compared because the number of rows does not change: there are four before
  // and after, and only North's place and indentation differ.
  ASSERT_TRUE(processUntil([&] {
    return rowsOf(tree->model()) == QStringList{"V", "  Elevations", "    North", "    South"};
  }))
    << rowsOf(tree->model()).join('|').toStdString();
  // Tag 300 of the record holds the class name. The script prints each view with the list of those
  // values, so a view without a class appears with an empty list.
  const QStringList classes = runEzdxf("import sys, ezdxf\n"
                                       "d = ezdxf.readfile(sys.argv[1])\n"
                                       "for v in d.views:\n"
                                       "    x = v.get_extension_dict().get('ADSK_XREC_VTRVIEWINFO')\n"
                                       "    print(v.dxf.name, [t.value for t in x.tags if t.code == 300])\n",
                                       {drawing});
  // South stays empty although the sheet set has it under Elevations: that class was given in the
  // set alone, and the drop writes only to the dragged view's drawing.
  EXPECT_EQ(classes, (QStringList{"North ['Elevations']", "South []"}));
  dst::OdSmSheetSetMgrPtr reader = dst::OdSmSheetSetMgr::createObject();
  dst::OdSmDatabasePtr saved = reader->openDatabase(od(dst));
  QStringList inSet;
  // Goes through all objects of the saved set and picks out the sheet views by type, so no path
  // from set to sheet to view has to be followed. A view without a class would appear as "North="
  // with nothing after the sign.
  auto objects = saved->enumerate();
  while (dst::OdSmPersistPtr object = objects.next())
    if (auto* view = dynamic_cast<dst::OdSmSheetView*>(object.get()))
      inSet << qs(view->getTitle()) + "=" +
                 (view->getCategory().isNull() ? QString() : qs(view->getCategory()->getName()));
  EXPECT_EQ(inSet, (QStringList{"North=Elevations", "South=Elevations"}));
  // Shows that the drop went through without a question or a message.
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
}
} // namespace

// Named views ezdxf added to and deleted from a sheet's drawing: once the drawing is opened in the
// program, the sheet's views follow it, in the "Sheet Views" tab and in the saved sheet set. The
// drawing's views are paper space views of its only layout.
TEST_F(SheetViewTabsScreenTest, ASheetsViewsFollowItsDrawingOnceOpened)
{
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  const QString drawing = file(QStringLiteral("A-102.dxf"));
  // Flag 1 marks a named view as a paper space view, and "East" gets the same flag further down.
  // The two handles printed here go into the sheet set, so at first it matches the drawing
  // exactly.
  const QStringList handles = runEzdxf("import sys, ezdxf\n"
                                       "d = ezdxf.new('R2018')\n"
                                       "p = d.layout('Layout1')\n"
                                       "p.add_line((0, 0), (1, 1))\n"
                                       "p.add_viewport(center=(100, 100), size=(100, 50), "
                                       "view_center_point=(0, 0), view_height=50)\n"
                                       "for name in ('North', 'South'):\n"
                                       "    v = d.views.new(name)\n"
                                       "    v.dxf.flags = 1\n"
                                       "    print(v.dxf.handle)\n"
                                       "d.saveas(sys.argv[1])\n",
                                       {drawing});
  ASSERT_EQ(handles.size(), 2);
  const QString dst = file(QStringLiteral("F.dst"));
  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  {
    dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
    dst::OdSmDatabasePtr db = manager->createDatabase(od(dst));
    dst::OdSmSheetSetPtr set = db->getSheetSet();
    set->setName(L"F");
    dst::OdSmSheetPtr sheet = dst::OdSmSheet::createObject();
    set->insertComponent(sheet);
    sheet->setNumber(L"A-2");
    sheet->setTitle(L"Site");
    sheet->setName(L"Site");
    dst::OdSmDbLayoutReferencePtr layout = dst::OdSmDbLayoutReference::createObject();
    layout->initNew(sheet);
    layout->setFileName(od(drawing));
    layout->setName(L"Layout1");
    sheet->setLayout(layout);
    for (int i = 0; i < 2; ++i) {
      dst::OdSmSheetViewPtr view = dst::OdSmSheetView::createObject();
      view->initNew(sheet->getSheetViews());
      dst::OdSmDbViewReferencePtr named = dst::OdSmDbViewReference::createObject();
      named->initNew(view);
      // Both handles are still valid when the set is saved. The next script removes South from the
      // drawing, which leaves this entry pointing to a view that no longer exists.
      named->setAcDbHandle(od(handles[i]));
      named->setFileName(od(drawing));
      named->setName(i == 0 ? L"North" : L"South");
      view->setNamedView(named);
      view->setTitle(i == 0 ? L"North" : L"South");
      sheet->getSheetViews()->add(view);
    }
    db->save();
  }
  // Another program changes the drawing's views.
  runEzdxf("import sys, ezdxf\n"
           "d = ezdxf.readfile(sys.argv[1])\n"
           "d.views.remove('South')\n"
           "v = d.views.new('East')\n"
           "v.dxf.flags = 1\n"
           "d.saveas(sys.argv[1])\n",
           {drawing});
  window.setGeometry(20, 20, 1200, 850);
  ASSERT_NE(GetVySheetSetInterface(), nullptr);
  GetVySheetSetInterface()->OpenSheetSetFile(CVyString(dst), true);
  QDockWidget* panel = panelOf(window);
  ASSERT_NE(panel, nullptr);
  auto* tabs = panel->findChild<QTabWidget*>(QStringLiteral("tabSheetGroups"));
  auto* tree = panel->findChild<QTreeView*>(QStringLiteral("sheetViewsTree"));
  ASSERT_TRUE(tabs && tree);
  ASSERT_TRUE(processUntil([&] { return panel->isVisible(); }));
  ASSERT_TRUE(click(tabs->tabBar()->mapToGlobal(tabs->tabBar()->tabRect(1).center()), 1));
  ASSERT_TRUE(processUntil([&] { return tabs->currentIndex() == 1 && tree->isVisible(); }));
  // South is still listed although the drawing has lost it: opening the sheet set alone does not
  // bring its views up to date. Without this check, the change seen below could not be put down to
  // the opening of the drawing.
  ASSERT_TRUE(processUntil([&] { return rowsOf(tree->model()).contains(QStringLiteral("  South")); }))
    << rowsOf(tree->model()).join('|').toStdString();
  // Each newline acts as Enter, so the path answers the prompt of the command.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(drawing))));
  ASSERT_TRUE(processUntil([&] {
    CVyDocument* active = program.activeDocument();
    return active && active->GetVyDatabase() &&
           QFileInfo(qs(active->GetVyDatabase()->getFilename())).fileName() == QLatin1String("A-102.dxf") &&
           quiet(active);
  }));
  // Both signs are required, the new view in and the removed one out. Without classes the views
  // stand one level below the set, hence the two leading spaces in the texts.
  EXPECT_TRUE(processUntil([&] {
    const QStringList rows = rowsOf(tree->model());
    return rows.contains(QStringLiteral("  East")) && !rows.contains(QStringLiteral("  South"));
  })) << rowsOf(tree->model()).join('|').toStdString();
  dst::OdSmSheetSetMgrPtr reader = dst::OdSmSheetSetMgr::createObject();
  dst::OdSmDatabasePtr saved = reader->openDatabase(od(dst));
  QStringList inSet;
  auto objects = saved->enumerate();
  while (dst::OdSmPersistPtr object = objects.next())
    if (auto* view = dynamic_cast<dst::OdSmSheetView*>(object.get()))
      inSet << qs(view->getTitle());
  // Sorted because only the content matters here. North was never touched and has to survive next
  // to the added East.
  inSet.sort();
  EXPECT_EQ(inSet, (QStringList{"East", "North"}));
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
}

// "Place on Sheet" on a model view of 10000 by 5000 units with the sheet at 1:100 (its CANNOSCALE,
// typed): while the point is asked, the tracker's 100 by 50 rectangle follows the cursor (its top
// and right edges seen on the screen); a right click opens the sheet's scales with 1:100 checked;
// 1:50 chosen makes it 200 by 100, and the click places a viewport of that size with its
// lower-left corner at the clicked point (the saved drawing read back by ezdxf). The model drawing
// is in a folder below the sheet's: its reference is kept relative and found from the sheet.
TEST_F(SheetViewTabsScreenTest, PlaceOnSheetPreviewsAndTakesTheChosenScale)
{
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  const QString site = file(QStringLiteral("site"));
  QDir().mkpath(site);
  // The numbers are chosen for easy results: 10000 by 5000 units give 100 by 50 on paper at 1:100
  // and 200 by 100 at 1:50.
  runEzdxf("import sys, ezdxf\n"
           "d = ezdxf.new('R2018')\n"
           "d.modelspace().add_line((0, 0), (10000, 5000))\n"
           "v = d.views.new('Wide')\n"
           "v.dxf.center = (5000, 2500)\n"
           "v.dxf.height = 5000\n"
           "v.dxf.width = 10000\n"
           "d.saveas(sys.argv[1])\n",
           {site + QStringLiteral("/site.dxf")});
  const QString sheetFile = file(QStringLiteral("sheet.dxf"));
  runEzdxf("import sys, ezdxf\n"
           "s = ezdxf.new('R2018')\n"
           "s.layout('Layout1').add_line((0, 0), (1, 1))\n"
           "s.saveas(sys.argv[1])\n",
           {sheetFile});
  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  window.setGeometry(20, 20, 1200, 850);
  const QString dst = file(QStringLiteral("P.dst"));
  {
    dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
    dst::OdSmDatabasePtr db = manager->createDatabase(od(dst));
    dst::OdSmSheetSetPtr set = db->getSheetSet();
    set->setName(L"P");
    dst::OdSmFileReferencePtr location = dst::OdSmFileReference::createObject();
    location->initNew(set->getResources());
    location->setFileName(od(QDir::toNativeSeparators(site)));
    set->getResources()->add(location);
    dst::OdSmSheetPtr sheet = dst::OdSmSheet::createObject();
    set->insertComponent(sheet);
    sheet->setNumber(L"A-3");
    sheet->setTitle(L"Plan");
    sheet->setName(L"Plan");
    dst::OdSmDbLayoutReferencePtr layout = dst::OdSmDbLayoutReference::createObject();
    layout->initNew(sheet);
    layout->setFileName(od(QDir::toNativeSeparators(sheetFile)));
    layout->setName(L"Layout1");
    sheet->setLayout(layout);
    db->save();
  }
  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(sheetFile))));
  ASSERT_TRUE(processUntil([&] {
    CVyDocument* active = program.activeDocument();
    return active && active->GetVyDatabase() &&
           QFileInfo(qs(active->GetVyDatabase()->getFilename())).fileName() == QLatin1String("sheet.dxf") &&
           quiet(active);
  }));
  CVyDocument* document = program.activeDocument();
  OdDbDatabase* sheetDb = document->GetVyDatabase();
  {
    // The sheet's scale list (a drawing made elsewhere brings its own).
    OdDbObjectContextCollection scales(sheetDb);
    for (const auto& [name, units] : {std::make_pair(L"1:1", 1.0), std::make_pair(L"1:50", 50.0),
                                      std::make_pair(L"1:100", 100.0)})
      if (!scales.hasContext(OdString(name)))
        scales.addContext(OdString(name), 1.0, units);
  }
  program.hub.SendStringToExecute(CVyString(QStringLiteral("CANNOSCALE\n1:100\nTILEMODE\n0\n")));
  // Both settings go in one string, so the wait is for the last effect, TILEMODE off, together
  // with a quiet document. The annotation scale is read only after that.
  ASSERT_TRUE(processUntil([&] { return quiet(document) && !sheetDb->getTILEMODE(); }));
  EXPECT_EQ(qs(sheetDb->getCANNOSCALE()), QStringLiteral("1:100"));
  // The sheet shown wide enough that both rectangles fit on the screen.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_ZOOM\nW\n-100,-100\n400,300\n")));
  ASSERT_TRUE(processUntil([&] { return quiet(document); }));
  ASSERT_NE(GetVySheetSetInterface(), nullptr);
  GetVySheetSetInterface()->OpenSheetSetFile(CVyString(dst), true);
  QDockWidget* panel = panelOf(window);
  ASSERT_NE(panel, nullptr);
  auto* tabs = panel->findChild<QTabWidget*>(QStringLiteral("tabSheetGroups"));
  auto* tree = panel->findChild<QTreeView*>(QStringLiteral("modelViewTree"));
  ASSERT_TRUE(tabs && tree);
  ASSERT_TRUE(processUntil([&] { return panel->isVisible(); }));
  ASSERT_TRUE(click(tabs->tabBar()->mapToGlobal(tabs->tabBar()->tabRect(2).center()), 1));
  ASSERT_TRUE(processUntil([&] { return tabs->currentIndex() == 2 && tree->isVisible(); }));
  const auto rightClick = [&](const QString& row) -> QMenu* {
    const QModelIndex index = rowNamed(tree->model(), row);
    if (!index.isValid() || !click(tree->viewport()->mapToGlobal(tree->visualRect(index).center()), 3))
      return nullptr;
    processUntil([] { return openMenu() != nullptr; });
    return openMenu();
  };
  const auto choose = [&](QMenu* menu, const QString& label) {
    for (QAction* action : menu->actions())
      if (action->text() == label)
        return click(menu->mapToGlobal(menu->actionGeometry(action).center()), 1);
    return false;
  };
  const QString siteText = QDir::toNativeSeparators(site);
  QMenu* menu = rightClick(siteText);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(choose(menu, QStringLiteral("Expand")));
  ASSERT_TRUE(processUntil([&] { return rowNamed(tree->model(), QStringLiteral("site.dxf")).isValid(); }));
  menu = rightClick(QStringLiteral("site.dxf"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(choose(menu, QStringLiteral("See Model Space Views")));
  ASSERT_TRUE(processUntil([&] { return rowNamed(tree->model(), QStringLiteral("Wide")).isValid(); }));

  // The command window's text for this document is kept only for the failure messages, so that a
  // stalled command shows its last lines.
  QTextDocument* output = CVyCommandWindow::GetDockedWindow()->OutputContent(document);
  ASSERT_NE(output, nullptr);
  auto* documentWindow = dynamic_cast<CVyDocumentWindowImpl*>(document->GetVyDocumentWindow());
  QWidget* area = documentWindow ? documentWindow->GetOverallWindow() : nullptr;
  ASSERT_NE(area, nullptr);
  // Leads from paper coordinates to a screen pixel by way of the view's device coordinates and the
  // drawing area. The active view is asked for on every call; without one the result is the point
  // (0, 0).
  const auto toScreen = [&](const OdGePoint3d& p) {
    CVyView* view = document->GetActiveVyView();
    return view ? area->mapToGlobal(view->WorldToDevice(p)) : QPoint();
  };
  const QPoint cursor = area->mapToGlobal(QPoint(area->width() * 3 / 10, area->height() * 7 / 10));
  // Shared by the steps and the checks after them: the steps fill in the paper point under the
  // cursor, the three screenshots and the texts of the scale menu, and all of them are read only
  // once the command has ended.
  OdGePoint3d at;
  QImage before, shown, rescaled;
  QStringList scaleRows;
  // A prompt still waiting for its answer is on the command line, not yet in the history.
  const auto asked = [&](const QString& prompt) {
    CVyCommandWindowContext* line = CVyCommandWindow::GetDockedWindow()->GetContext(document);
    return program.commandsHost.IsPending(document) && line && line->prefix.toQString().contains(prompt);
  };
  // Once the point is asked the command waits in an event loop of its own: the steps run from a
  // timer.
  struct Step
  {
    std::function<bool()> when;
    std::function<void()> what;
  };
  QElapsedTimer since;
  // Builds a condition that holds once the given time has passed since the previous step ended.
  // The clock is captured by reference to see its restarts, while the number is copied because the
  // parameter is gone when the condition runs.
  const auto after = [&](int ms) { return [&since, ms] { return since.elapsed() > ms; }; };
  const QString shots = binDir() + QStringLiteral("/../screenshots");
  QDir().mkpath(shots);
  std::vector<Step> steps = {
    {[&] { return asked(QStringLiteral("Specify insertion point")); },
     [&] {
       // This picture is the baseline for the comparisons, so it is taken before the mouse enters
       // the drawing area. The pointer then goes 5 pixels beside its goal and back to it, which
       // makes sure that the program receives moves.
       before = xscreen::grab(shots, QStringLiteral("sheetviewtabs-beforemove"));
       xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), n(cursor.x() + 5), n(cursor.y() + 5)});
       xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), n(cursor.x()), n(cursor.y())});
     }},
    {after(700),
     [&] {
       CVyView* view = document->GetActiveVyView();
       // Projects the cursor onto the plane at height zero to get the paper point that the
       // rectangle's corner should follow. The expected corner of the placed viewport is worked
       // out from this same point.
       if (view)
         view->DevicePointOnPlane(QPointF(area->mapFromGlobal(cursor)), OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), at);
       shown = xscreen::grab(shots, QStringLiteral("sheetviewtabs-rectangle"));
       xdotool({QStringLiteral("click"), QStringLiteral("3")});
     }},
    {[] {
       auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
       return popup && popup->isVisible() && !popup->actions().isEmpty();
     },
     [&] {
       auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
       QAction* wanted = nullptr;
       // Records the menu as it is shown, with " *" after a checked entry, and looks for 1:50
       // along the way. If that entry is missing the popup is closed, so the remaining steps can
       // still run and the comparison of the texts shows what was offered.
       for (QAction* action : popup->actions()) {
         scaleRows << action->text() + (action->isChecked() ? QStringLiteral(" *") : QString());
         if (action->text() == QLatin1String("1:50"))
           wanted = action;
       }
       if (wanted)
         click(popup->mapToGlobal(popup->actionGeometry(wanted).center()), 1);
       else
         popup->close();
     }},
    {[&] { return !QApplication::activePopupWidget() && since.elapsed() > 400; },
     [&] {
       // The pointer is already at this spot, so it is moved away and back to give the tracker
       // fresh moves after the scale has changed.
       xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), n(cursor.x() + 5), n(cursor.y() + 5)});
       xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), n(cursor.x()), n(cursor.y())});
     }},
    {after(700),
     [&] {
       rescaled = xscreen::grab(shots, QStringLiteral("sheetviewtabs-rescaled"));
       // The left click answers the prompt, at the same position that was projected before, with
       // the new scale in effect.
       xdotool({QStringLiteral("click"), QStringLiteral("1")});
     }},
  };
  std::size_t next = 0;
  int stuck = -1;
  QTimer driver;
  // The index goes up before the action runs, so a timer event that arrives during the action
  // cannot start the same step again. The clock restarts afterwards, which gives every step its
  // own 20 seconds.
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (next < steps.size() && steps[next].when()) {
      steps[next++].what();
      since.restart();
    } else if (next < steps.size() && since.elapsed() > 20000) {
      // A step that never comes: the request is cancelled so that the test fails instead of waiting.
      xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
      // Keeps the number of the step that stalled and moves the index to the end, so the outer
      // wait can finish. The check on this number afterwards tells a cancelled run from a complete
      // one.
      stuck = static_cast<int>(next);
      next = steps.size();
    }
  });
  since.start();
  // The driver has to be running before the menu entry is clicked, since the command may not give
  // control back until its point has been answered.
  driver.start(50);
  menu = rightClick(QStringLiteral("Wide"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(choose(menu, QStringLiteral("Place on Sheet")));
  ASSERT_TRUE(processUntil([&] { return next == steps.size() && quiet(document); }))
    << "step " << next << " " << output->toPlainText().right(400).toStdString();
  driver.stop();
  ASSERT_EQ(stuck, -1) << "the step never came; " << output->toPlainText().right(400).toStdString();
  // 1:100 is checked because it was set as the sheet's scale. The expected order follows the text,
  // so 1:100 comes before 1:50.
  EXPECT_EQ(scaleRows, (QStringList{"1:1", "1:100 *", "1:50"}));
  // Lines where the rectangle's top and right edges run, and none beyond; at 1:50 further out.
  // A point maps to the line's pixel or its neighbour, as the two round.
  const auto drawn = [&](const QImage& image, const OdGePoint3d& p) {
    const QPoint s = toScreen(p);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const QPoint q = s + QPoint(dx, dy);
        if (image.rect().contains(q) && image.pixel(q) != before.pixel(q))
          return true;
      }
    return false;
  };
  // All three pictures must exist before pixels are compared, or a step that failed to grab the
  // screen would look like a rectangle that was not drawn.
  ASSERT_FALSE(before.isNull() || shown.isNull() || rescaled.isNull());
  const auto point = [&](double dx, double dy) { return OdGePoint3d(at.x + dx, at.y + dy, 0); };
  // (50, 50) is the middle of the top edge of a 100 by 50 rectangle and (100, 25) the middle of
  // its right edge, both measured from the cursor.
  EXPECT_TRUE(drawn(shown, point(50, 50)) && drawn(shown, point(100, 25)))
    << "screenshots/sheetviewtabs-rectangle.png";
  // These are the same two midpoints for 200 by 100. They lie outside the smaller rectangle, so
  // they must be untouched here and drawn after the change to 1:50.
  EXPECT_FALSE(drawn(shown, point(100, 100)) || drawn(shown, point(200, 50)));
  EXPECT_TRUE(drawn(rescaled, point(100, 100)) && drawn(rescaled, point(200, 50)))
    << "screenshots/sheetviewtabs-rescaled.png";
  const QString placed = file(QStringLiteral("placed.dxf"));
  // The sheet is saved under a new name, so the file's existence shows that the command has
  // written it, and sheet.dxf stays as it was.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_SAVEAS\nDXF\n2018\n%1\n").arg(placed)));
  ASSERT_TRUE(processUntil([&] { return quiet(document) && QFileInfo::exists(placed); }));
  const QStringList read =
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "for vp in d.layout('Layout1').query('VIEWPORT'):\n"
             "    if not vp.has_extension_dict: continue\n"
             "    if vp.get_extension_dict().get('ASDK_XREC_VIEWS') is None: continue\n"
             "    c = vp.dxf.center\n"
             "    print('%g %g at %.1f %.1f' % (vp.dxf.width, vp.dxf.height, c[0] - vp.dxf.width / 2,"
             " c[1] - vp.dxf.height / 2))\n",
             {placed});
  // Both sides are rounded to one decimal, which absorbs tiny differences between the projected
  // point and the coordinates read back. Comparing the whole list also fails if a second viewport
  // was placed.
  EXPECT_EQ(read, QStringList{QStringLiteral("200 100 at %1 %2").arg(at.x, 0, 'f', 1).arg(at.y, 0, 'f', 1)})
    << read.join('|').toStdString() << output->toPlainText().right(900).toStdString();
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
}
