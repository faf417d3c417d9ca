// The "Sheet Views" tab's context menu and the sheet set dialogs behind it, on an X server (label
// gl), in the program's own hosts as its entry starts them, worked with xdotool's real keys and
// clicks. A sheet set opened in the palette whose sheet A-101 Plan has the views North and South:
// under its sheet a view's menu shows "Display", "Rename && Renumber...", "Set Class", "Place
// Callout Block" and "Place View Label Block"; "Rename && Renumber..." opens "Rename & Renumber
// View", where an emptied title is refused; "New View Class..." on the sheet set refuses a taken
// class name and "None", the row of the views without a class. "Import Sheet..." on a drawing's layout tab lists a
// drawing's layouts with their statuses and pre-ticks. The sheet properties dialog renames the
// drawing file and its layout to "A-101 Plan" (read back by ezdxf) and refuses the file rename
// while the drawing is open in the program. "Place View Label Block" without a default asks for
// the block once ("Select Block"), stores it in the sheet set and inserts it on the sheet with its
// attribute fields bound to the view's sheet (read back by ezdxf).
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Dialogs/CVyDlgImportLayout.h"
#include "Sheetgroups/Dialogs/CVyDlgSheetProperty.h"
#include "Sheetgroups/Palette/CVyDlgSheetViewBlocks.h"
#include "Sheetgroups/Palette/CVyDlgSheetViewNewClassView.h"
#include "Sheetgroups/Palette/CVyDlgSheetViewRenameRenumber.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "SmSheetSet.h"
#include "app/program/commandline/runningprogram.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvysheetgroupinterface.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"
#include "cvyfiledata.h"
#include "mainwindow/cvydocumentwindowimpl.h"
#include "mainwindow/cvysheettabwidget.h"
#include "mainwindow/cvytabbar.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;
using noru::test::xscreen::xdotool;

// Goes through std::wstring, so characters outside Latin-1 in a test path reach the sheet set
// classes unchanged.
OdString od(const QString& s) { return OdString(s.toStdWString()); }
// Decimal text for the numbers in an xdotool argument list: pixel positions, the mouse button and
// the X window id.
QString n(int v) { return QString::number(v); }

bool quiet(CVyDocument* document)
{
  // A missing document or one without a command context counts as quiet. Waits that need a real
  // document therefore test the pointer first, and !quiet(...) proves that there is a document
  // with a command still running.
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return !context || context->IsQuiescent();
}

QDockWidget* panelOf(CVyMainWindowImpl& window)
{
  // Compared without regard to case, by object name and not by title. The result is null when no
  // frame has the name or when its widget is not a QDockWidget, so callers check it before use.
  for (CVyDockWidgetImpl* frame : window.GetDockWidgetList())
    if (frame->GetObjectName().equalNoCase(CVyString(L"Sheet Set Manager")))
      return qobject_cast<QDockWidget*>(frame->GetVyWidget());
  return nullptr;
}

QStringList rowsOf(const QAbstractItemModel* model, const QModelIndex& parent = QModelIndex(), int level = 0)
{
  // Walks the model depth first and indents two spaces per level: the sheet set is "V", a row
  // below it "  North", a row below a class "    South". It reads the model and not the view, so
  // rows under a collapsed parent are listed too. A null model gives an empty list.
  QStringList rows;
  for (int r = 0; model && r < model->rowCount(parent); ++r) {
    const QModelIndex index = model->index(r, 0, parent);
    rows << QString(level * 2, QLatin1Char(' ')) + index.data().toString();
    rows << rowsOf(model, index, level + 1);
  }
  return rows;
}

QModelIndex rowNamed(const QAbstractItemModel* model, const QString& text,
                     const QModelIndex& parent = QModelIndex())
{
  // Searches a row's children before its next sibling and returns the first exact match, so "Plan"
  // does not find "A-101 - Plan". The index belongs to the model's present state. Callers look it
  // up again after the tree has been filled anew instead of keeping it.
  for (int r = 0; model && r < model->rowCount(parent); ++r) {
    const QModelIndex index = model->index(r, 0, parent);
    if (index.data().toString() == text)
      return index;
    const QModelIndex below = rowNamed(model, text, index);
    if (below.isValid())
      return below;
  }
  return QModelIndex();
}

bool clickAtGlobal(const QPoint& at, int button)
{
  // Button 1 is the left one, 3 the right one. --sync holds the first call until the pointer has
  // moved, and the click is sent only if that call succeeded. The result speaks for xdotool alone;
  // whether the program has handled the click must be waited for separately.
  return xdotool({"mousemove", "--sync", n(at.x()), n(at.y())}) && xdotool({"click", n(button)});
}

QMenu* visibleMenu(const QString& name = QString())
{
  // Without a name the first visible menu found is returned. While a submenu is open its parent is
  // visible as well, so steps that need a particular one of the two ask for it by object name, as
  // with "sheetViewMenu" and "setClassMenu".
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(widget))
      if (menu->isVisible() && (name.isEmpty() || menu->objectName() == name))
        return menu;
  return nullptr;
}

QStringList labelsOf(QMenu* menu)
{
  // Hidden actions are left out and a separator becomes "-". The texts are the raw ones of the
  // actions, so an ampersand shown on the screen appears here doubled, as in "Rename &&
  // Renumber...".
  QStringList out;
  for (QAction* action : menu->actions())
    if (action->isVisible())
      out << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return out;
}

bool choose(QMenu* menu, const QString& label)
{
  // The menu must be on the screen, because the click goes to the place the entry has in it. The
  // label is compared with the raw action text, doubled ampersands included. False means that no
  // entry has the label or that the click could not be sent.
  for (QAction* action : menu->actions())
    if (action->text() == label)
      return clickAtGlobal(menu->mapToGlobal(menu->actionGeometry(action).center()), 1);
  return false;
}

// Steps taken one after the other from a timer, also inside the dialogs' own event loops.
class Script
{
public:
  void step(const QString& what, std::function<bool()> ready, std::function<void()> act)
  {
    // Neither function runs here. Both are called later from the timer, so what they capture by
    // reference must live until the script has ended; arguments of a helper that adds steps have
    // to be captured by value.
    m_steps.push_back({what, std::move(ready), std::move(act)});
  }
  void start()
  {
    // At most one step is taken per tick. The bounds test stands before ready(), so a finished
    // script does not reach past the list, and the busy test stands before both: the timer keeps
    // firing inside an event loop that an action runs, and without it the next step would start in
    // the middle of the present one.
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      if (m_busy || m_next >= m_steps.size() || !m_steps[m_next].ready())
        return;
      // The index moves on before the action runs, so done() turns true when the last action
      // begins and not when its effect is seen. Waits on done() therefore also test for the
      // effect, such as no modal dialog being left. The reference stays valid because no step is
      // added while an action runs.
      Step& s = m_steps[m_next++];
      m_busy = true;
      s.act();
      m_busy = false;
    });
    // The timer is a member, so the polling ends with the Script object. A condition that does not
    // come true is simply tried again every 100 ms; the time limit is that of the processUntil
    // around the script.
    m_timer.start(100);
  }
  bool done() const { return m_next >= m_steps.size(); }
  // Names the step whose condition has not yet come true, which is what a failed wait needs to
  // report. "-" stands for a script with no step left.
  QString waitingFor() const { return m_next < m_steps.size() ? m_steps[m_next].what : QStringLiteral("-"); }

private:
  struct Step
  {
    QString what;
    std::function<bool()> ready;
    std::function<void()> act;
  };
  std::vector<Step> m_steps;
  // Index of the next step to take; equal to the number of steps once the last one has been
  // started.
  size_t m_next = 0;
  // True while an action is running, including the time it spends in an event loop of its own.
  bool m_busy = false;
  QTimer m_timer;
};

template <class D>
D* modal()
{
  // The cast gives null when no dialog is modal and when the modal one is of another type. A
  // message box over a dialog thus hides that dialog from this function until it is answered.
  // Waiting for the window to be exposed matters because clicks and keys come from outside and
  // would miss a window that is not yet on the screen.
  auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
  return dialog && dialog->isVisible() && dialog->windowHandle() && dialog->windowHandle()->isExposed()
           ? dialog
           : nullptr;
}
QMessageBox* messageBox() { return modal<QMessageBox>(); }

// xdotool sends keys to the window that has the X focus, so it is set before typing. Any child
// widget may be passed, since its top-level window is the one used. The focus widget inside the
// window is not chosen here; a click on the field does that.
void focusOn(QWidget* window) { xdotool({"windowfocus", "--sync", n(window->window()->winId())}); }
void click(QWidget* widget)
{
  // Presses the left button at the widget's centre, with the move and the click in one xdotool
  // run. The widget must not be null and must be visible at that point, as the click goes to
  // whatever lies there.
  const QPoint global = widget->mapToGlobal(widget->rect().center());
  xdotool({"mousemove", "--sync", n(global.x()), n(global.y()), "click", "1"});
}
void keys(QWidget* window, const QStringList& names)
{
  // Takes key names such as "ctrl+a" or "Return", pressed one after the other. Literal text goes
  // through type().
  focusOn(window);
  xdotool(QStringList{"key", "--delay", "60"} + names);
}
void type(QWidget* window, const QString& text)
{
  // The "--" ends xdotool's options, so a text that begins with a dash is still typed. No Return
  // is sent.
  focusOn(window);
  xdotool({"type", "--delay", "20", "--", text});
}
QAbstractButton* buttonOf(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
  // A dialog may hold several button boxes, so they are searched until one has the standard
  // button. Null means none has it, and since click() dereferences its argument, callers ask for
  // buttons they know the dialog to have.
  for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
    if (QAbstractButton* button = box->button(which))
      return button;
  return nullptr;
}

// "V.dst": the sheet A-101 Plan of the drawing's "Layout1" with the views North and South (South
// of the class "Elevations").
void makeSheetSet(const QString& dst, const QString& drawing, const QStringList& handles,
                  const QString& layoutHandle)
{
  // Needs the sheet set classes registered, so the tests call this after the program has started.
  // It has to come before openInPalette, which opens the file by its path.
  dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
  dst::OdSmDatabasePtr db = manager->createDatabase(od(dst));
  dst::OdSmSheetSetPtr set = db->getSheetSet();
  set->setName(L"V");
  // Created ahead of the sheet so that the second view can be given this class in the loop below.
  dst::OdSmViewCategoryPtr elevations = set->getViewCategories()->createViewCategory(L"Elevations", L"");
  dst::OdSmSheetPtr sheet = dst::OdSmSheet::createObject();
  set->insertComponent(sheet);
  sheet->setNumber(L"A-101");
  sheet->setTitle(L"Plan");
  sheet->setName(L"Plan");
  // Ties the sheet to a layout by file, layout name and handle. The handle has to be the one ezdxf
  // printed for the layout "Layout1" in the same drawing; with one layout that is entry 2 of
  // makeDrawing's result.
  dst::OdSmDbLayoutReferencePtr layout = dst::OdSmDbLayoutReference::createObject();
  layout->initNew(sheet);
  layout->setFileName(od(drawing));
  layout->setName(L"Layout1");
  layout->setAcDbHandle(od(layoutHandle));
  sheet->setLayout(layout);
  // handles[0] belongs to North and handles[1] to South, the order in which makeDrawing prints
  // them. With i = 0 the view stays without a class, with i = 1 it gets "Elevations", so the tree
  // by class has four rows: V, North, Elevations and South below it.
  for (int i = 0; i < 2; ++i) {
    dst::OdSmSheetViewPtr view = dst::OdSmSheetView::createObject();
    view->initNew(sheet->getSheetViews());
    dst::OdSmDbViewReferencePtr named = dst::OdSmDbViewReference::createObject();
    named->initNew(view);
    named->setAcDbHandle(od(handles[i]));
    named->setFileName(od(drawing));
    named->setName(i == 0 ? L"North" : L"South");
    view->setNamedView(named);
    view->setTitle(i == 0 ? L"North" : L"South");
    if (i == 1)
      view->setCategory(elevations);
    sheet->getSheetViews()->add(view);
  }
  db->save();
}

// A drawing with the paper layouts given (each with a viewport) and two named views; the view
// handles, then the layout handles.
QStringList makeDrawing(const QString& path, const QStringList& layouts)
{
  // argv[1] is the path and the rest are the layout names. One printed line becomes one list
  // entry, so {"Layout1"} gives three (North, South, Layout1) and {"Layout1", "Detail"} gives
  // four. A new ezdxf drawing already has "Layout1", hence the lookup before layouts.new, which
  // refuses an existing name. Both views start with a record holding the tag 290 = 0 and no class
  // name.
  return runEzdxf(
    "import sys, ezdxf\n"
    "d = ezdxf.new('R2018')\n"
    "names = sys.argv[2:]\n"
    "for name in names:\n"
    "    lay = d.layouts.get(name) if name in d.layouts else d.layouts.new(name)\n"
    "    lay.add_line((0, 0), (1, 1))\n"
    "    lay.add_viewport(center=(5, 5), size=(4, 4), view_center_point=(0, 0), view_height=10)\n"
    "for name in ('North', 'South'):\n"
    "    v = d.views.new(name)\n"
    "    v.dxf.flags = 1\n"
    "    x = v.new_extension_dict().add_xrecord('ADSK_XREC_VTRVIEWINFO')\n"
    "    x.reset([(290, 0)])\n"
    "    print(v.dxf.handle)\n"
    "for name in names:\n"
    "    print(d.layouts.get(name).dxf_layout.dxf.handle)\n"
    "d.saveas(sys.argv[1])\n",
    QStringList{path} + layouts);
}

// The label blocks on the sheet's layout: name, rounded insertion point, attributes.
const char* const kLabelInserts = "import sys, ezdxf\n"
                                  "d = ezdxf.readfile(sys.argv[1])\n"
                                  "for i in d.layout('Layout1').query('INSERT'):\n"
                                  "    print(i.dxf.name, round(i.dxf.insert.x), round(i.dxf.insert.y),\n"
                                  "          sorted((a.dxf.tag, a.dxf.text) for a in i.attribs))\n";

class SheetViewMenuScreenTest : public ProgramRunTest
{
protected:
  // The label drawing, made by the program itself: the block "LABEL" whose attributes NUMBER and
  // TITLE carry sheet fields.
  void makeLabel(const QString& label)
  {
    // A newline in the script file stands for Return: the block is made by the first command, then
    // the save gets its type, version and path in the order they are asked for. The path must be
    // in the local file encoding, as the rest of the script is plain bytes.
    write(QStringLiteral("label.scr"),
          QByteArray("NORUTESTMAKELABEL\n_SAVEAS\nDXF\n2018\n") + QFile::encodeName(label) + "\n");
    RunOptions options;
    options.timeoutMs = 40000;
    const RunResult made =
      run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestSheetPlace.tx"),
           QStringLiteral("-b"), QStringLiteral("label.scr")},
          options);
    // A fatal assertion leaves just this function, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well. The output of the run is shown because the missing
    // file alone does not tell why.
    ASSERT_TRUE(QFile::exists(label)) << made.out.toStdString() << made.err.toStdString();
  }
  // The palette's "Sheet Views" tab shown by a click on it, with the set's four rows; its tree.
  static QTreeView* showSheetViewsTab(CVyMainWindowImpl& window)
  {
    // Null is returned when a widget is missing or a wait runs out, so a test needs one check. The
    // order of the conditions matters: tabs and tree are tested before use, the panel must be
    // visible before its tab can be clicked, and the four rows show that the sheet set has been
    // filled in by class.
    QDockWidget* panel = panelOf(window);
    auto* tabs = panel ? panel->findChild<QTabWidget*>(QStringLiteral("tabSheetGroups")) : nullptr;
    auto* tree = panel ? panel->findChild<QTreeView*>(QStringLiteral("sheetViewsTree")) : nullptr;
    if (!tabs || !tree || !processUntil([&] { return panel->isVisible(); }) ||
        !clickAtGlobal(tabs->tabBar()->mapToGlobal(tabs->tabBar()->tabRect(1).center()), 1) ||
        !processUntil([&] { return tabs->currentIndex() == 1 && rowsOf(tree->model()).size() == 4; }))
      return nullptr;
    // Callers compute click positions from visualRect next; the pause lets the newly shown tree
    // settle first.
    QTest::qWait(200);
    return tree;
  }
  bool haveX() const
  {
    // Both are needed: real X windows for the clicks to land on, and the tool that sends them. The
    // tests are skipped otherwise.
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
  }
  CVySheetGroupPalettePanel* openInPalette(RunningProgram& program, const QString& dst)
  {
    // The service exists only while the main window does, so a program must be running.
    if (!GetVySheetSetInterface())
      return nullptr;
    // The palette is ready when it reports this path as its current sheet set. It gives the path
    // with native separators, so the expected one is converted before comparing. Null is returned
    // if that does not happen in time.
    GetVySheetSetInterface()->OpenSheetSetFile(CVyString(dst), true);
    auto* palette = dynamic_cast<CVySheetGroupPalettePanel*>(CVySheetGroupController::Get()->GetWidget());
    if (!palette ||
        !processUntil([&] { return palette->getCurrentSheetSetPath() == QDir::toNativeSeparators(dst); }))
      return nullptr;
    (void)program;
    return palette;
  }
};

// Menus opened directly are checked as the test goes along; the part with dialogs runs from a
// Script, which records titles, labels and message texts in lists. The lists are compared after
// the script has ended, in the order in which the steps ran.
TEST_F(SheetViewMenuScreenTest, TheSheetViewsMenuAndItsRenameAndClassDialogs)
{
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  const QString drawing = file(QStringLiteral("A-101.dxf"));
  const QStringList handles = makeDrawing(drawing, {"Layout1"});
  // North, South and Layout1. handles[2] below is therefore the layout's handle.
  ASSERT_EQ(handles.size(), 3);
  const QString dst = file(QStringLiteral("V.dst"));
  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  window.setGeometry(20, 20, 1200, 850);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  // The sheet set classes come with the program's sheet set module.
  makeSheetSet(dst, drawing, handles, handles[2]);
  ASSERT_NE(openInPalette(program, dst), nullptr);
  QDockWidget* panel = panelOf(window);
  ASSERT_NE(panel, nullptr);
  auto* tabs = panel->findChild<QTabWidget*>(QStringLiteral("tabSheetGroups"));
  auto* tree = panel->findChild<QTreeView*>(QStringLiteral("sheetViewsTree"));
  ASSERT_TRUE(tabs && tree);
  ASSERT_TRUE(processUntil([&] { return panel->isVisible(); }));
  // The second tab, index 1, holds the sheet views. The stages are the same as in
  // showSheetViewsTab, here with an assertion for each, so a failure tells which one was not
  // reached.
  ASSERT_TRUE(clickAtGlobal(tabs->tabBar()->mapToGlobal(tabs->tabBar()->tabRect(1).center()), 1));
  ASSERT_TRUE(processUntil([&] { return tabs->currentIndex() == 1 && tree->isVisible(); }));
  ASSERT_TRUE(processUntil([&] { return rowsOf(tree->model()).size() == 4; }))
    << rowsOf(tree->model()).join('|').toStdString();
  QTest::qWait(200);

  // Finds the row anew at each call, right-clicks its centre and waits for the menu by name. The
  // result of the wait is not needed: if it runs out, the lookup after it returns null, which the
  // caller asserts against.
  const auto rightClick = [&](const QString& row) -> QMenu* {
    const QModelIndex index = rowNamed(tree->model(), row);
    if (!index.isValid())
      return nullptr;
    if (!clickAtGlobal(tree->viewport()->mapToGlobal(tree->visualRect(index).center()), 3))
      return nullptr;
    processUntil([] { return visibleMenu(QStringLiteral("sheetViewMenu")) != nullptr; });
    return visibleMenu(QStringLiteral("sheetViewMenu"));
  };
  // Waits until no menu is left, since an open popup would take the next right click instead of
  // the tree.
  const auto closeMenus = [] {
    xdotool({"key", "Escape"});
    processUntil([] { return visibleMenu() == nullptr; });
  };

  // By class: the sheet set's and a view's entries.
  QMenu* menu = rightClick(QStringLiteral("V"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(labelsOf(menu), (QStringList{"New View Class...", "-", "Properties..."}));
  closeMenus();
  menu = rightClick(QStringLiteral("North"));
  ASSERT_NE(menu, nullptr);
  // By class there is no "Set Class" entry. The same view's menu has it when the tree is arranged
  // by drawing sheet, which the script below records.
  EXPECT_EQ(labelsOf(menu), (QStringList{"Display", "Rename && Renumber...", "-", "Place Callout Block",
                                         "Place View Label Block"}));
  closeMenus();

  // By drawing sheet, chosen on the filter button's menu (which runs its own loop: the steps
  // are taken from a timer).
  auto* filter = panel->findChild<QToolButton*>(QStringLiteral("tbSVFilter"));
  ASSERT_NE(filter, nullptr);
  // The script answers the dialogs itself, so the program's dialog watch is stopped for that time
  // and started again once they are closed.
  program.dialogWatch.stop();
  QStringList messages, seen;
  Script script;
  // Adds two steps per call: open the filter's menu when nothing else is open, then choose the
  // entry in it. The entry text is captured by value because the step runs long after this call
  // has returned.
  const auto chooseFilter = [&](const QString& what, const QString& entry) {
    script.step(
      what, [] { return QApplication::activeModalWidget() == nullptr && visibleMenu() == nullptr; },
      [&] { click(filter); });
    script.step(
      what + " menu", [] { return visibleMenu() != nullptr; }, [entry] { choose(visibleMenu(), entry); });
  };
  chooseFilter("by sheet", QStringLiteral("View by Drawing Sheet"));
  script.step(
    "the view's menu",
    [&] {
      // Comparing the whole tree makes sure that the switch to the arrangement by sheet is
      // complete. The views now stand two levels down, with the class not shown.
      return visibleMenu() == nullptr &&
             rowsOf(tree->model()) == QStringList{"V", "  A-101 - Plan", "    North", "    South"};
    },
    [&] {
      QTest::qWait(200);
      // Looked up here and not before the script, because changing the filter changes the rows and
      // an earlier index would not fit them.
      const QModelIndex index = rowNamed(tree->model(), QStringLiteral("North"));
      clickAtGlobal(tree->viewport()->mapToGlobal(tree->visualRect(index).center()), 3);
    });
  script.step(
    "choose", [] { return visibleMenu(QStringLiteral("sheetViewMenu")) != nullptr; },
    [&] {
      QMenu* shown = visibleMenu(QStringLiteral("sheetViewMenu"));
      seen << labelsOf(shown).join(',');
      choose(shown, QStringLiteral("Rename && Renumber..."));
    });
  // Set by the condition of the step that finds the dialog and used again by later steps. It stays
  // valid between them because a refused OK leaves the dialog open.
  CVyDlgSheetViewRenameRenumber* rename = nullptr;
  script.step(
    "the rename dialog", [&] { return (rename = modal<CVyDlgSheetViewRenameRenumber>()) != nullptr; },
    [&] {
      // Recorded before anything is typed: the number field is empty and the title is "North",
      // which gives "Rename & Renumber View: |North".
      seen << rename->windowTitle() + ": " + rename->numberField()->text() + "|" +
                rename->titleField()->text();
      // The click puts the cursor in the title field; ctrl+a and BackSpace then empty it, and OK
      // has to be refused.
      click(rename->titleField());
      keys(rename, {"ctrl+a", "BackSpace"});
      click(buttonOf(rename, QDialogButtonBox::Ok));
    });
  // Adds a step that notes the text of a message box and closes it with Return. The box is fetched
  // inside the action, as it does not exist when the step is added.
  const auto answered = [&](const char* what) {
    script.step(
      what, [] { return messageBox() != nullptr; },
      [&] {
        QMessageBox* box = messageBox();
        messages << box->text();
        keys(box, {"Return"});
      });
  };
  answered("emptied title refused");
  // The condition becomes true only when the message box has gone, since modal() looks at the
  // topmost modal window. The dialog must still be there after the refusal for this step to run.
  script.step(
    "cancel the rename", [&] { return modal<CVyDlgSheetViewRenameRenumber>() != nullptr; },
    [&] { click(buttonOf(rename, QDialogButtonBox::Cancel)); });
  // Back by class, "New View Class..." on the sheet set: a taken name is refused.
  chooseFilter("by class", QStringLiteral("View by Class"));
  script.step(
    "the sheet set's menu",
    [&] {
      // Both arrangements have four rows, so the count alone does not show the switch: the second
      // row is "  A-101 - Plan" by sheet and "  North" by class. Testing the size first keeps
      // at(1) within the list.
      return visibleMenu() == nullptr && rowsOf(tree->model()).size() == 4 &&
             rowsOf(tree->model()).at(1) == "  North";
    },
    [&] {
      QTest::qWait(200);
      const QModelIndex index = rowNamed(tree->model(), QStringLiteral("V"));
      clickAtGlobal(tree->viewport()->mapToGlobal(tree->visualRect(index).center()), 3);
    });
  script.step(
    "choose the class", [] { return visibleMenu(QStringLiteral("sheetViewMenu")) != nullptr; },
    [&] { choose(visibleMenu(QStringLiteral("sheetViewMenu")), QStringLiteral("New View Class...")); });
  CVyDlgSheetViewNewClassView* newClass = nullptr;
  script.step(
    "the class dialog", [&] { return (newClass = modal<CVyDlgSheetViewNewClassView>()) != nullptr; },
    [&] {
      seen << newClass->windowTitle();
      click(newClass->nameField());
      // The existing class is "Elevations". The lower-case spelling shows that names differing
      // just in case count as taken.
      type(newClass, "elevations");
      click(buttonOf(newClass, QDialogButtonBox::Ok));
    });
  answered("taken class name refused");
  // "None" is the row of the views without a class: a class of that name would show twice.
  script.step(
    "the no-class name", [&] { return modal<CVyDlgSheetViewNewClassView>() != nullptr; },
    [&] {
      click(newClass->nameField());
      // The refused text is still in the field; selecting it makes the typing replace it instead
      // of adding to it.
      keys(newClass, {"ctrl+a"});
      type(newClass, "none");
      click(buttonOf(newClass, QDialogButtonBox::Ok));
    });
  answered("the no-class name refused");
  script.step(
    "cancel the class", [&] { return modal<CVyDlgSheetViewNewClassView>() != nullptr; },
    [&] { click(buttonOf(newClass, QDialogButtonBox::Cancel)); });
  // Started after the last step has been added, so the list does not change while the timer works
  // through it.
  script.start();
  // The last action merely sends the click on Cancel. The dialog closes later, so its end is
  // waited for as well.
  ASSERT_TRUE(processUntil([&] { return script.done() && QApplication::activeModalWidget() == nullptr; }))
    << "waiting for " << script.waitingFor().toStdString() << "; " << messages.join('|').toStdString();
  program.dialogWatch.start(50);
  EXPECT_EQ(
    seen, (QStringList{"Display,Rename && Renumber...,-,Set Class,Place Callout Block,Place View Label Block",
                       "Rename & Renumber View: |North", "View Class"}));
  EXPECT_EQ(messages, (QStringList{"The name must be at least one character long.",
                                   "The class name is already in use. Please enter a different name.",
                                   "The class name is already in use. Please enter a different name."}));
  // Both dialogs ended with Cancel after their refusals, so the tree must be as it was: North
  // without a class, South under Elevations, and no second "None" or "elevations".
  EXPECT_EQ(rowsOf(tree->model()), (QStringList{"V", "  North", "  Elevations", "    South"}));

  // The service's rename of a view by its handle, as callers outside the palette ask for it, opens
  // the same dialog on that view.
  program.dialogWatch.stop();
  QString asked;
  Script byHandle;
  // The call opens a modal dialog and returns when that closes. Made directly in the action it
  // would keep the script busy and the next step could not run; posted with a timer of 0 ms, the
  // action ends first and the dialog's loop goes on serving the script.
  byHandle.step(
    "the service", [] { return true; },
    [&] { QTimer::singleShot(0, [&] { GetVySheetSetInterface()->RenameSheetView(od(handles[0])); }); });
  byHandle.step(
    "its rename dialog", [&] { return (rename = modal<CVyDlgSheetViewRenameRenumber>()) != nullptr; },
    [&] {
      asked = rename->windowTitle() + ": " + rename->titleField()->text();
      click(buttonOf(rename, QDialogButtonBox::Cancel));
    });
  byHandle.start();
  ASSERT_TRUE(processUntil([&] { return byHandle.done() && QApplication::activeModalWidget() == nullptr; }))
    << "waiting for " << byHandle.waitingFor().toStdString();
  program.dialogWatch.start(50);
  EXPECT_EQ(asked, QStringLiteral("Rename & Renumber View: North"));
}

TEST_F(SheetViewMenuScreenTest, ImportSheetListsTheLayoutsWithTheirStatuses)
{
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  const QString drawing = file(QStringLiteral("A-101.dxf"));
  // Four handles: North, South, Layout1, Detail. The sheet set gets Layout1's, so that layout is
  // already a sheet while Detail is not, and the dialog has to show a different status for the
  // two.
  const QStringList handles = makeDrawing(drawing, {"Layout1", "Detail"});
  ASSERT_EQ(handles.size(), 4);
  const QString dst = file(QStringLiteral("V.dst"));
  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  window.setGeometry(20, 20, 1200, 850);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  // The sheet set classes come with the program's sheet set module.
  makeSheetSet(dst, drawing, handles, handles[2]);
  ASSERT_NE(openInPalette(program, dst), nullptr);
  // The drawing opened, its "Detail" tab right-clicked: "Import Sheet..." of the tab bar's menu.
  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(drawing))));
  CVyDocument* document = nullptr;
  // The command is only handed over above, so this waits until the opened file is the current
  // document and its command has ended. The document found by the condition is the one used below.
  ASSERT_TRUE(processUntil([&] {
    document = program.activeDocument();
    CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
    return database && database->GetFileData() &&
           database->GetFileData()->GetFilePath().toQString().endsWith(QLatin1String("A-101.dxf")) &&
           quiet(document);
  }));
  auto* documentWindow = dynamic_cast<CVyDocumentWindowImpl*>(document->GetVyDocumentWindow());
  ASSERT_NE(documentWindow, nullptr);
  CVyTabBar& bar = *documentWindow->GetSheetTabs()->sheetTabBar();
  // Three tabs: the model and the two paper layouts.
  ASSERT_TRUE(processUntil([&] { return bar.isVisible() && bar.count() == 3; }));
  // Stays -1 if no tab has the name, which the assertion below catches before tabRect is asked
  // for.
  int detail = -1;
  for (int i = 0; i < bar.count(); ++i)
    if (bar.tabText(i) == QLatin1String("Detail"))
      detail = i;
  ASSERT_GE(detail, 0);
  program.dialogWatch.stop();
  QStringList rows;
  Script script;
  script.step(
    "the tab's menu", [] { return true; },
    [&] { clickAtGlobal(bar.mapToGlobal(bar.tabRect(detail).center()), 3); });
  // The tab menu is taken as the active popup, without an object name.
  script.step(
    "Import Sheet...", [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
    [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      // The entry comes from the bar by its id, so the text is recorded and not assumed. A
      // disabled entry would add " (off)" and fail the comparison at the end instead of just
      // leaving the script waiting.
      QAction* import = bar.action(CVyTabBar::kImportSheet);
      rows << import->text() + (import->isEnabled() ? "" : " (off)");
      clickAtGlobal(menu->mapToGlobal(menu->actionGeometry(import).center()), 1);
    });
  CVyDlgImportLayout* dialog = nullptr;
  script.step(
    "the import dialog", [&] { return (dialog = modal<CVyDlgImportLayout>()) != nullptr; },
    [&] {
      rows << dialog->windowTitle();
      QTableWidget* table = dialog->table();
      // Column 3 holds the layout and column 4 its status; " +" marks a ticked row. An importable
      // layout that comes ticked reads "Detail: Available for import +".
      for (int r = 0; r < table->rowCount(); ++r)
        rows << table->item(r, 3)->text() + ": " + table->item(r, 4)->text() +
                  (dialog->checkBoxAt(r)->isChecked() ? " +" : "");
      click(buttonOf(dialog, QDialogButtonBox::Ok));
    });
  script.start();
  ASSERT_TRUE(processUntil([&] { return script.done() && QApplication::activeModalWidget() == nullptr; }))
    << "waiting for " << script.waitingFor().toStdString();
  program.dialogWatch.start(50);
  // The entry, the title and then the table's rows from top to bottom. The space at the end of the
  // title is part of the expected text.
  EXPECT_EQ(rows, (QStringList{"Import Sheet...", "Import Sheet as Drawing Sheet ",
                               "Detail: Available for import +", "Layout1: Not available for import"}));
}

TEST_F(SheetViewMenuScreenTest, SheetPropertiesRenameTheDrawingAndItsLayoutUnlessItIsOpen)
{
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  const QString drawing = file(QStringLiteral("draft.dxf"));
  const QStringList handles = makeDrawing(drawing, {"Layout1"});
  ASSERT_EQ(handles.size(), 3);
  const QString dst = file(QStringLiteral("V.dst"));
  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  window.setGeometry(20, 20, 1200, 850);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  // The sheet set classes come with the program's sheet set module.
  makeSheetSet(dst, drawing, handles, handles[2]);
  CVySheetGroupPalettePanel* palette = openInPalette(program, dst);
  ASSERT_NE(palette, nullptr);
  program.dialogWatch.stop();

  // The dialog as the palette opens it: over the main window, under the sheet set's lock, the
  // sheet set saved after OK.
  const auto runDialog = [&](std::function<void(CVyDlgSheetProperty*)> work, QStringList& messages) {
    // Set when exec() has returned, whatever the result. It ends the final wait and lets the last
    // step go on if no message appears.
    bool returned = false;
    Script script;
    script.step(
      "open", [] { return true; },
      [&] {
        // exec() blocks until the dialog closes, so it is posted and not called in the action; the
        // script would otherwise stay busy and never reach the dialog.
        QTimer::singleShot(0, [&] {
          dst::OdSmDatabasePtr db = palette->getCurrentSmDb();
          dst::OdSmSheetSetPtr set = db->getSheetSet();
          // makeSheetSet puts one sheet into the set, so the first component the enumerator
          // returns is A-101.
          auto* sheet = dynamic_cast<dst::OdSmSheet*>(set->getSheetEnumerator().next().get());
          // Declared before the dialog, so the lock is held until after the dialog has been
          // destroyed. The changes are accepted just for OK; with Cancel the locker goes out of
          // scope without that call.
          CVyDWLFileWriteLocker locker(db.get());
          CVyDlgSheetProperty dialog(&window, sheet, set.get(), QStringLiteral("V"));
          if (dialog.exec() == QDialog::Accepted)
            locker.acceptChanges();
          returned = true;
        });
      });
    CVyDlgSheetProperty* dialog = nullptr;
    script.step(
      "the dialog", [&] { return (dialog = modal<CVyDlgSheetProperty>()) != nullptr; },
      [&] { work(dialog); });
    // Goes on in either case: a successful rename closes the dialog with no message, a refused one
    // shows a box, which is noted and answered. After that the wait below still needs exec() to
    // return.
    script.step(
      "a message or closed", [&] { return returned || messageBox() != nullptr; },
      [&] {
        if (QMessageBox* box = messageBox()) {
          messages << box->text();
          keys(box, {"Return"});
        }
      });
    script.start();
    return processUntil([&] { return script.done() && returned; });
  };
  const auto renameBoth = [&](CVyDlgSheetProperty* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Drawing Sheet Properties"));
    EXPECT_EQ(dialog->getField(CVyDlgSheetProperty::kNumber)->text(), QStringLiteral("A-101"));
    EXPECT_EQ(dialog->getField(CVyDlgSheetProperty::kTitle)->text(), QStringLiteral("Plan"));
    // Ticks title and number for both the file and the layout. With number A-101 and title Plan
    // both become "A-101 Plan". Each tick is waited for, so OK is not clicked before the boxes
    // have taken effect.
    for (QCheckBox* box : {dialog->renameFileTitle(), dialog->renameFilePrefix(), dialog->renameSheetTitle(),
                           dialog->renameSheetPrefix()}) {
      click(box);
      processUntil([box] { return box->isChecked(); });
    }
    click(buttonOf(dialog, QDialogButtonBox::Ok));
  };
  QStringList messages;
  ASSERT_TRUE(runDialog(renameBoth, messages));
  EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
  const QString renamed = file(QStringLiteral("A-101 Plan.dxf"));
  // The old name has to be gone as well; a copy under the new name would not be a rename.
  EXPECT_FALSE(QFile::exists(drawing));
  ASSERT_TRUE(QFile::exists(renamed));
  // Read from the file itself, with the model left out. Python prints the list on one line, so the
  // expected text includes the brackets and quotes.
  EXPECT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.readfile(sys.argv[1])\n"
                     "print(sorted(l.name for l in d.layouts if l.name != 'Model'))\n",
                     {renamed}),
            QStringList{"['A-101 Plan']"});

  // The renamed drawing open in the program: the file rename is refused.
  ASSERT_TRUE(CSheetgroupsHelper::openDrawingFileInMode(CVyString(renamed), false) != nullptr);
  ASSERT_TRUE(processUntil([&] { return quiet(program.activeDocument()); }));
  {
    // Points the sheet at the renamed file and gives it a title that differs from the file's name.
    // Ticking the title box then asks for "Roof.dxf", a real rename, which must be refused because
    // the file is open. The palette's own database is changed, the one runDialog reads the sheet
    // from.
    dst::OdSmSheetSetPtr set = palette->getCurrentSmDb()->getSheetSet();
    auto* sheet = dynamic_cast<dst::OdSmSheet*>(set->getSheetEnumerator().next().get());
    sheet->getLayout()->setFileName(od(renamed));
    sheet->setTitle(L"Roof");
  }
  messages.clear();
  ASSERT_TRUE(runDialog(
    [&](CVyDlgSheetProperty* dialog) {
      click(dialog->renameFileTitle());
      processUntil([dialog] { return dialog->renameFileTitle()->isChecked(); });
      click(buttonOf(dialog, QDialogButtonBox::Ok));
    },
    messages));
  // Exactly one message, and the two checks after it show that the file kept its name and that no
  // new one was made.
  EXPECT_EQ(messages, QStringList{"Cannot rename file as file is in use."});
  EXPECT_TRUE(QFile::exists(renamed));
  EXPECT_FALSE(QFile::exists(file(QStringLiteral("Roof.dxf"))));
  program.dialogWatch.start(50);
}

// "Place View Label Block" on a view of a sheet set without a default label block: "Select Block"
// opens, the drawing chosen becomes the sheet set's default and is inserted on the sheet at the
// typed point; the next time it is placed without the dialog.
TEST_F(SheetViewMenuScreenTest, AViewLabelBlockIsAskedForOnceThenPlaced)
{
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  const QString drawing = file(QStringLiteral("A-101.dxf"));
  const QStringList handles = makeDrawing(drawing, {"Layout1"});
  ASSERT_EQ(handles.size(), 3);
  const QString label = file(QStringLiteral("label.dxf"));
  // The label drawing comes from a run of the program of its own, finished before the hosts start
  // here.
  ASSERT_NO_FATAL_FAILURE(makeLabel(label));
  const QString dst = file(QStringLiteral("V.dst"));
  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  window.setGeometry(20, 20, 1200, 850);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  makeSheetSet(dst, drawing, handles, handles[2]);
  ASSERT_NE(openInPalette(program, dst), nullptr);
  QTreeView* tree = showSheetViewsTab(window);
  ASSERT_NE(tree, nullptr);
  // True when the sheet's drawing is current and no command is running in it. The file name
  // without its folder is enough, as the test opens one drawing of that name.
  const auto sheetOpen = [&] {
    CVyDocument* active = program.activeDocument();
    return active && active->GetVyDatabase() &&
           QFileInfo(QString::fromStdWString(std::wstring(active->GetVyDatabase()->getFilename().c_str())))
               .fileName() == QLatin1String("A-101.dxf") &&
           quiet(active);
  };
  program.dialogWatch.stop();
  QStringList seen;
  // Declared outside the steps because a QProcess ends its child when destroyed. The typing must
  // go on after the action that started it has returned, while the program's event loop handles
  // the keys.
  QProcess saving, answering;
  Script script;
  // Adds two steps: right-click North once nothing is open and the given condition holds, then
  // choose the entry. The condition and the entry are copied into the steps, as both are
  // parameters of this call.
  const auto menuEntry = [&](const QString& what, std::function<bool()> ready, const QString& entry) {
    script.step(
      what,
      [ready] { return visibleMenu() == nullptr && QApplication::activeModalWidget() == nullptr && ready(); },
      [&] {
        QTest::qWait(200);
        const QModelIndex index = rowNamed(tree->model(), QStringLiteral("North"));
        clickAtGlobal(tree->viewport()->mapToGlobal(tree->visualRect(index).center()), 3);
      });
    script.step(
      what + " chosen", [] { return visibleMenu(QStringLiteral("sheetViewMenu")) != nullptr; },
      [entry] { choose(visibleMenu(QStringLiteral("sheetViewMenu")), entry); });
  };
  // "Display" brings up the sheet's drawing; the label step then waits for sheetOpen before it
  // opens the menu again.
  menuEntry(
    "display", [] { return true; }, QStringLiteral("Display"));
  menuEntry("label", sheetOpen, QStringLiteral("Place View Label Block"));
  CVyDlgSheetViewSelectBlock* select = nullptr;
  script.step(
    "Select Block", [&] { return (select = modal<CVyDlgSheetViewSelectBlock>()) != nullptr; },
    [&] {
      seen << select->windowTitle();
      click(select->fileField());
      type(select, label);
    });
  // The button becomes available after the typed file has been taken in, so its state is used as
  // the signal instead of a fixed pause.
  script.step(
    "the blocks listed", [&] { return select->blocksButton()->isEnabled(); },
    [&] { click(select->blocksButton()); });
  script.step(
    "LABEL chosen",
    [&] {
      // The list is filled after the button's click. Asking for the item first also makes front()
      // below valid.
      return select->blockList()->isEnabled() &&
             !select->blockList()->findItems("LABEL", Qt::MatchExactly).isEmpty();
    },
    [&] {
      QListWidgetItem* row = select->blockList()->findItems("LABEL", Qt::MatchExactly).front();
      const QPoint at =
        select->blockList()->viewport()->mapToGlobal(select->blockList()->visualItemRect(row).center());
      clickAtGlobal(at, 1);
    });
  // OK is pressed once the click has really selected the row.
  script.step(
    "OK", [&] { return select->blockList()->selectedItems().size() == 1; },
    [&] { click(buttonOf(select, QDialogButtonBox::Ok)); });
  // The point, then the two attribute values, which the fields replace.
  const auto point = [&](const QString& what, const QString& at) {
    // A running command with no dialog open means that the point is being asked for.
    script.step(
      what, [&] { return QApplication::activeModalWidget() == nullptr && !quiet(program.activeDocument()); },
      [&, at] {
        focusOn(&window);
        // sh takes the argument after the script as $0 and the next as $1, so the point arrives as
        // "$1". Three answers are typed, each with Return: for the first label 10,60, then x and
        // x.
        answering.start(
          QStringLiteral("sh"),
          {QStringLiteral("-c"),
           QStringLiteral("sleep 0.3; for a in \"$1\" x x; do xdotool type --delay 20 -- \"$a\" && "
                          "xdotool key Return && sleep 0.5; done"),
           QStringLiteral("sh"), at});
      });
    // The command must have ended too, not just the typing, before the next menu or point step
    // begins.
    script.step(
      what + " answered",
      [&] { return answering.state() == QProcess::NotRunning && quiet(program.activeDocument()); }, [] {});
  };
  point("first point", QStringLiteral("10,60"));
  // There are no steps for "Select Block" this time. If the dialog came up again, the step for the
  // second point would wait in vain, as it needs no modal window, and the test would fail.
  menuEntry("label again", sheetOpen, QStringLiteral("Place View Label Block"));
  point("second point", QStringLiteral("40,60"));
  script.step(
    "save", [&] { return sheetOpen(); },
    [&] {
      // One process types the whole answer: the command waits for each line in a loop of its own.
      focusOn(&window);
      // Saves under another name, so the labels are read from placed.dxf. The answers are the
      // command, the type, the version and the path, which is passed as "$1".
      saving.start(
        QStringLiteral("sh"),
        {QStringLiteral("-c"),
         QStringLiteral("for a in _SAVEAS DXF 2018 \"$1\"; do xdotool type --delay 20 -- \"$a\" && "
                        "xdotool key Return && sleep 0.5; done"),
         QStringLiteral("sh"), file(QStringLiteral("placed.dxf"))});
    });
  script.start();
  ASSERT_TRUE(
    processUntil([&] { return script.done() && QFile::exists(file(QStringLiteral("placed.dxf"))); }))
    << "waiting for " << script.waitingFor().toStdString() << "; " << program.dialogs.join('|').toStdString();
  // The file can appear while the typing process is still in its last pause, so its end is waited
  // for separately.
  processUntil([&] { return saving.state() == QProcess::NotRunning; });
  program.dialogWatch.start(50);
  EXPECT_EQ(seen, QStringList{"Select Block"}) << "asked once";
  {
    // Opened from the disk by a manager of its own: the default must have been written to the
    // file, not just be set in the palette's copy.
    dst::OdSmSheetSetMgrPtr reader = dst::OdSmSheetSetMgr::createObject();
    dst::OdSmDatabasePtr saved = reader->openDatabase(od(dst));
    dst::OdSmDbBlockRecordReferencePtr stored = saved->getSheetSet()->getDefLabelBlk();
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(
      QDir::fromNativeSeparators(QString::fromStdWString(std::wstring(stored->getFileName().c_str()))),
      label);
  }
  // One line per insert: block name, rounded point, and the attributes sorted by tag. The typed x
  // values are gone and the sheet's number and title stand in their place.
  EXPECT_EQ(runEzdxf(kLabelInserts, {file(QStringLiteral("placed.dxf"))}),
            (QStringList{"LABEL 10 60 [('NUMBER', 'A-101'), ('TITLE', 'Plan')]",
                         "LABEL 40 60 [('NUMBER', 'A-101'), ('TITLE', 'Plan')]"}));
}
} // namespace

// "Place View Label Block" while another drawing is current: the view's sheet is opened and made
// current at its layout, the label goes there (read back by ezdxf from the sheet's own file) and
// the drawing that was current is left as it was.
TEST_F(SheetViewMenuScreenTest, AViewLabelBlockGoesOnTheSheetOfItsView)
{
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  const QString drawing = file(QStringLiteral("A-101.dxf"));
  const QStringList handles = makeDrawing(drawing, {"Layout1"});
  ASSERT_EQ(handles.size(), 3);
  const QString label = file(QStringLiteral("label.dxf"));
  ASSERT_NO_FATAL_FAILURE(makeLabel(label));
  // The default label block is stored with the handle of its block record, which has to be read
  // from the label file because the program assigned it.
  const QStringList block =
    runEzdxf("import sys, ezdxf\n"
             "print(ezdxf.readfile(sys.argv[1]).block_records.get('LABEL').dxf.handle)\n",
             {label});
  ASSERT_EQ(block.size(), 1);
  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  window.setGeometry(20, 20, 1200, 850);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  // Kept to tell the drawing that was current at the start from the sheet's drawing, and to check
  // at the end that it was not changed.
  CVyDocument* first = program.activeDocument();
  // The sheet set classes come with the program's sheet set module.
  const QString dst = file(QStringLiteral("V.dst"));
  makeSheetSet(dst, drawing, handles, handles[2]);
  {
    // Set in the file before the palette opens it, so the command finds a default and does not ask
    // for a block. File, name and handle must all describe the block in label.dxf.
    dst::OdSmDatabasePtr db = dst::OdSmSheetSetMgr::createObject()->openDatabase(od(dst));
    dst::OdSmDbBlockRecordReferencePtr stored = dst::OdSmDbBlockRecordReference::createObject();
    stored->initNew(db->getSheetSet().get());
    stored->setFileName(od(label));
    stored->setName(L"LABEL");
    stored->setAcDbHandle(od(block.front()));
    db->getSheetSet()->setDefLabelBlk(stored.get());
    db->save();
  }
  ASSERT_NE(openInPalette(program, dst), nullptr);
  QTreeView* tree = showSheetViewsTab(window);
  ASSERT_NE(tree, nullptr);
  // Opening the sheet set must leave the first drawing current, or the test would not cover a
  // label placed from another drawing.
  ASSERT_EQ(program.activeDocument(), first);
  // Quiet is not asked for here, unlike in the test before: the label command is already running
  // in the sheet's drawing when it becomes current, and the step for the point wants exactly that.
  const auto sheetOpen = [&] {
    CVyDocument* active = program.activeDocument();
    return active && active != first && active->GetVyDatabase() &&
           QFileInfo(QString::fromStdWString(std::wstring(active->GetVyDatabase()->getFilename().c_str())))
               .fileName() == QLatin1String("A-101.dxf");
  };
  program.dialogWatch.stop();
  QProcess answering, saving;
  Script script;
  script.step(
    "the menu", [] { return visibleMenu() == nullptr && QApplication::activeModalWidget() == nullptr; },
    [&] {
      const QModelIndex index = rowNamed(tree->model(), QStringLiteral("North"));
      clickAtGlobal(tree->viewport()->mapToGlobal(tree->visualRect(index).center()), 3);
    });
  script.step(
    "label chosen", [] { return visibleMenu(QStringLiteral("sheetViewMenu")) != nullptr; },
    [] { choose(visibleMenu(QStringLiteral("sheetViewMenu")), QStringLiteral("Place View Label Block")); });
  script.step(
    "the point", [&] { return sheetOpen() && !quiet(program.activeDocument()); },
    [&] {
      focusOn(&window);
      // The answers stand in the script itself, so sh needs no further arguments: the point 25,60
      // and one x for each attribute.
      answering.start(
        QStringLiteral("sh"),
        {QStringLiteral("-c"),
         QStringLiteral("sleep 0.3; for a in 25,60 x x; do xdotool type --delay 20 -- \"$a\" && "
                        "xdotool key Return && sleep 0.5; done")});
    });
  script.step(
    "placed", [&] { return answering.state() == QProcess::NotRunning && quiet(program.activeDocument()); },
    [&] {
      focusOn(&window);
      // _QSAVE writes the sheet's own file in place, which is the file read back below.
      saving.start(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("xdotool type --delay 20 -- _QSAVE && xdotool key Return")});
    });
  script.start();
  // Taken after start() but still before a step can run, since the timer fires only once
  // processUntil handles events. The time is thus the one from before the save.
  const QDateTime before = QFileInfo(drawing).lastModified();
  // The changed file time shows that the save has been written; the other conditions make sure
  // that neither the typing nor the command is still under way.
  ASSERT_TRUE(processUntil([&] {
    return script.done() && saving.state() == QProcess::NotRunning && quiet(program.activeDocument()) &&
           QFileInfo(drawing).lastModified() != before;
  }))
    << "waiting for " << script.waitingFor().toStdString() << "; " << program.dialogs.join('|').toStdString()
    << "; active "
    << (program.activeDocument() && program.activeDocument()->GetVyDatabase()
          ? QString::fromStdWString(
              std::wstring(program.activeDocument()->GetVyDatabase()->getFilename().c_str()))
              .toStdString()
          : std::string("none"))
    << "; modal "
    << (messageBox()                        ? messageBox()->text().toStdString()
        : QApplication::activeModalWidget() ? QApplication::activeModalWidget()->windowTitle().toStdString()
                                            : std::string("none"));
  program.dialogWatch.start(50);
  EXPECT_EQ(runEzdxf(kLabelInserts, {drawing}),
            QStringList{"LABEL 25 60 [('NUMBER', 'A-101'), ('TITLE', 'Plan')]"});
  // DBMOD is 0 as long as a drawing has no unsaved change.
  EXPECT_EQ(first->GetVyDatabase()->getDBMOD(), 0) << "the drawing that was current got nothing";
}

// A lock-info file left beside the drawing ("user=someone", nobody holding its edit lock) holds
// nothing: "Set Class" on North, whose named view never had a class record, and a drag of South
// onto the sheet set (no class) are both written into the drawing and the sheet set.
class SheetViewClassScreenTest : public SheetViewMenuScreenTest
{
};

TEST_F(SheetViewClassScreenTest, SetClassAndADragToTheSetAreSavedThoughALockInfoFileIsLeftBehind)
{
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  const QString drawing = file(QStringLiteral("A-101.dxf"));
  const QStringList handles = makeDrawing(drawing, {"Layout1"});
  ASSERT_EQ(handles.size(), 3);
  // Takes the whole extension dictionary from North, so its view has no class record, while South
  // keeps the one makeDrawing gave it. The printed "ok" proves that the script ran to its end,
  // after the save.
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.readfile(sys.argv[1])\n"
                     "d.views.get('North').discard_extension_dict()\n"
                     "d.saveas(sys.argv[1])\n"
                     "print('ok')\n",
                     {drawing}),
            QStringList{"ok"});
  {
    // Named after the full file name, "A-101.dxf.dwl". The block closes the file, so its content
    // is on the disk before the program starts.
    QFile info(drawing + ".dwl");
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write("user=someone\nmachine=elsewhere\ntime=30 Dec 2026 10:00:00\npid=1\n");
  }
  const QString dst = file(QStringLiteral("V.dst"));
  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  window.setGeometry(20, 20, 1200, 850);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  makeSheetSet(dst, drawing, handles, handles[2]);
  ASSERT_NE(openInPalette(program, dst), nullptr);
  QDockWidget* panel = panelOf(window);
  ASSERT_NE(panel, nullptr);
  auto* tabs = panel->findChild<QTabWidget*>(QStringLiteral("tabSheetGroups"));
  auto* tree = panel->findChild<QTreeView*>(QStringLiteral("sheetViewsTree"));
  auto* filter = panel->findChild<QToolButton*>(QStringLiteral("tbSVFilter"));
  ASSERT_TRUE(tabs && tree && filter);
  ASSERT_TRUE(processUntil([&] { return panel->isVisible(); }));
  ASSERT_TRUE(clickAtGlobal(tabs->tabBar()->mapToGlobal(tabs->tabBar()->tabRect(1).center()), 1));
  ASSERT_TRUE(processUntil([&] { return tabs->currentIndex() == 1 && rowsOf(tree->model()).size() == 4; }));
  QTest::qWait(200);

  // By drawing sheet: North's "Set Class" submenu, "Elevations".
  program.dialogWatch.stop();
  QStringList messages;
  Script script;
  script.step(
    "the filter", [] { return QApplication::activeModalWidget() == nullptr && visibleMenu() == nullptr; },
    [&] { click(filter); });
  script.step(
    "by sheet", [] { return visibleMenu() != nullptr; },
    [] { choose(visibleMenu(), QStringLiteral("View by Drawing Sheet")); });
  // value(1) gives an empty text while the tree has fewer rows, so the condition can be tried at
  // any moment of the refill.
  script.step(
    "North's menu",
    [&] { return visibleMenu() == nullptr && rowsOf(tree->model()).value(1) == "  A-101 - Plan"; },
    [&] {
      QTest::qWait(200);
      // A row below a collapsed parent has no rectangle in the view, and the click would miss it.
      tree->expandAll();
      const QModelIndex index = rowNamed(tree->model(), QStringLiteral("North"));
      clickAtGlobal(tree->viewport()->mapToGlobal(tree->visualRect(index).center()), 3);
    });
  script.step(
    "Set Class", [] { return visibleMenu(QStringLiteral("sheetViewMenu")) != nullptr; },
    [] { choose(visibleMenu(QStringLiteral("sheetViewMenu")), QStringLiteral("Set Class")); });
  QStringList offered;
  // The parent menu is still visible at this point, so the submenu is asked for by its own name.
  script.step(
    "Elevations", [] { return visibleMenu(QStringLiteral("setClassMenu")) != nullptr; },
    [&] {
      QTest::qWait(200);
      QMenu* classes = visibleMenu(QStringLiteral("setClassMenu"));
      // Read before the choice, because that closes the menus.
      offered = labelsOf(classes);
      choose(classes, QStringLiteral("Elevations"));
    });
  // Setting the class writes files, and a failure would show as a box. The pause gives it time to
  // appear; it is noted and closed directly, so that the test ends with the text in its report
  // instead of a hanging dialog.
  script.step(
    "no message", [] { return visibleMenu() == nullptr; },
    [&] {
      QTest::qWait(500);
      if (QMessageBox* box = messageBox()) {
        messages << box->text();
        box->reject();
      }
    });
  script.start();
  ASSERT_TRUE(processUntil([&] { return script.done() && QApplication::activeModalWidget() == nullptr; }))
    << "waiting for " << script.waitingFor().toStdString();
  program.dialogWatch.start(50);
  EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
  EXPECT_EQ(offered.join('|').toStdString(), "None|Elevations");

  // Prints one line per view, North first, with just the tags 290 and 300, or None for a view
  // without a record. A view of the class Elevations reads "North [(300, 'Elevations')]".
  const char* classes = "import sys, ezdxf\n"
                        "d = ezdxf.readfile(sys.argv[1])\n"
                        "for name in ('North', 'South'):\n"
                        "    v = d.views.get(name)\n"
                        "    x = v.get_extension_dict().get('ADSK_XREC_VTRVIEWINFO') if v.has_extension_dict else None\n"
                        "    print(name, [(t.code, t.value) for t in x.tags if t.code in (290, 300)] if x else None)\n";
  // The file is read again at each try until the class is in it. The record has to be made new
  // here, as North had none, and it carries the class name without the tag 290.
  EXPECT_TRUE(processUntil([&] {
    return runEzdxf(classes, {drawing}).value(0) == QStringLiteral("North [(300, 'Elevations')]");
  })) << runEzdxf(classes, {drawing}).join('|').toStdString();
  // Reads the sheet set from the disk at each call. "?" means that no view has the title, an empty
  // text that the view has no class, so a lost view is not taken for one without a class.
  const auto categoryOf = [&](const QString& title) {
    dst::OdSmDatabasePtr db = dst::OdSmSheetSetMgr::createObject()->openDatabase(od(dst));
    QString found = QStringLiteral("?");
    auto sheets = db->getSheetSet()->getSheetEnumerator();
    // Ends at the null pointer the enumerator returns last. Components that are not sheets are
    // passed over by the cast.
    while (dst::OdSmComponentPtr c = sheets.next())
      if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(c.get())) {
        auto views = sheet->getSheetViews()->getEnumerator();
        while (dst::OdSmSheetViewPtr view = views.next())
          if (view->getTitle() == od(title))
            found = view->getCategory().isNull() ? QString() : QString::fromStdWString(view->getCategory()->getName().c_str());
      }
    return found;
  };
  EXPECT_EQ(categoryOf("North"), QStringLiteral("Elevations"));

  // By class: South dragged onto the sheet set, its class taken away.
  Script byClass;
  byClass.step(
    "the filter", [] { return QApplication::activeModalWidget() == nullptr && visibleMenu() == nullptr; },
    [&] { click(filter); });
  byClass.step(
    "by class", [] { return visibleMenu() != nullptr; },
    [] { choose(visibleMenu(), QStringLiteral("View by Class")); });
  byClass.start();
  // No view is without a class now, so "  Elevations" has moved up to the second row, where "
  // North" stood at the start.
  ASSERT_TRUE(processUntil([&] {
    return byClass.done() && visibleMenu() == nullptr && rowsOf(tree->model()).value(1) == "  Elevations";
  })) << rowsOf(tree->model()).join('|').toStdString();
  tree->expandAll();
  QTest::qWait(300);
  // Both points are computed before the drag begins and need the two rows visible, hence expandAll
  // and the pause above.
  const QPoint from = tree->viewport()->mapToGlobal(tree->visualRect(rowNamed(tree->model(), "South")).center());
  const QPoint to = tree->viewport()->mapToGlobal(tree->visualRect(rowNamed(tree->model(), "V")).center());
  QProcess mouse;
  // One xdotool run makes the whole drag, with pauses so that the tree gets several separate moves
  // between press and release. It is started without blocking, because the program has to handle
  // those moves while it runs.
  mouse.start("xdotool", {"mousemove", "--sync", n(from.x()), n(from.y()), "mousedown", "1", "sleep", "0.3",
                          "mousemove", n(from.x()), n(from.y() - 8), "sleep", "0.3", "mousemove", n(to.x()),
                          n(to.y() + 2), "sleep", "0.3", "mousemove", n(to.x()), n(to.y()), "sleep", "0.5",
                          "mouseup", "1"});
  ASSERT_TRUE(mouse.waitForStarted(5000));
  ASSERT_TRUE(processUntil([&] { return mouse.state() == QProcess::NotRunning; }));
  EXPECT_TRUE(processUntil([&] {
    return runEzdxf(classes, {drawing}).value(1) == QStringLiteral("South [(290, 0)]");
  })) << runEzdxf(classes, {drawing}).join('|').toStdString();
  // Empty means that South is still in the sheet set but has no class any more.
  EXPECT_EQ(categoryOf("South"), QString());
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
}
