// A sheet set made by the NEWSHEETSET wizard from a folder of three drawings, then worked in the
// palette, on an X server (label gl), in the program's own hosts as its entry starts them, with
// xdotool's real keys and clicks. The drawings A.dxf (paper views North and South), B.dxf (East)
// and C.dxf (West) give three sheets with their views; "New View Class..." makes "Elevations",
// "Set Class" puts North in it and a drag puts East in it too, both saved in the set and in the
// drawings (read back by ezdxf); "Publish to Printer" on the set publishes, or on a system without
// a printer queue says so; the page layout override file chosen in the set's properties, "Publish
// Using Page Layout Override" writes one PDF of three pages (pdfinfo); no publish list is left.
#include <QDockWidget>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTabWidget>
#include <QTextEdit>

#include "Sheetgroups/Dialogs/CVyDlgSheetGroupProperty.h"
#include "Sheetgroups/Palette/CVyDlgSheetViewNewClassView.h"
#include "cvysheetgroupinterface.h"
#include "mainwindow/cvycommandwindow.h"
#include "sheetlistscreen.h"

#include <QTextDocument>

namespace
{
// The start of the wizard's window titles. The page name and " (Step" come after it, so the Start
// page is looked for as "Create Drawing Sheet Set - Start (Step".
const QString kWizard = QStringLiteral("Create Drawing Sheet Set - ");

// Serves both as a step's condition and as the way to get the page: it is null until the wizard
// shows the named page, and the window itself from then on.
QWidget* wizardOn(const QString& page)
{
  QWidget* modal = QApplication::activeModalWidget();
  // The window has to be exposed as well as visible, since the clicks that follow are real X
  // events sent to a place on the screen. The " (Step" after the page name stops a page from
  // matching another whose title merely begins the same.
  return modal && modal->isVisible() && modal->windowHandle() && modal->windowHandle()->isExposed() &&
             modal->windowTitle().startsWith(kWizard + page + QStringLiteral(" (Step"))
           ? modal
           : nullptr;
}

// Looks through the whole tree below the widget, not just its direct children. A null parent gives
// null, so a page that is not up yet can be passed in, and a child of the right name but another
// type than W also gives null.
template <class W = QWidget>
W* child(QWidget* in, const char* name)
{
  return in ? in->findChild<W*>(QLatin1String(name)) : nullptr;
}

// A radio button or check box is hit on its indicator.
void tick(QWidget* box) { clickGlobal(box->mapToGlobal(QPoint(8, box->height() / 2))); }
// Replaces what a field holds, where plain typing would add to it. An empty text just leaves the
// field cleared.
void retype(QWidget* field, const QString& text)
{
  click(field);
  focusOn(field);
  // Ctrl+A and BackSpace go to whatever has the keyboard focus, so the click and focusOn() must
  // come first.
  xdotool({"key", "--delay", "60", "ctrl+a", "BackSpace"});
  if (!text.isEmpty())
    type(field, text);
}
// Popup menus are top-level widgets in Qt, so looking through those finds an open menu whatever
// its object name.
bool anyMenuOpen()
{
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<QMenu*>(widget) && widget->isVisible())
      return true;
  return false;
}
// Clicks the middle of the entry's rectangle, which the menu gives in its own coordinates. The
// result is false when the menu has no such entry. An entry with a submenu is clicked in the same
// way, and the submenu is then waited for in a step of its own.
bool choose(QMenu* menu, const QString& label)
{
  QAction* action = actionNamed(menu, label);
  return action && clickGlobal(menu->mapToGlobal(menu->actionGeometry(action).center()));
}

class SheetWizardSetScreenTest : public SheetListScreenBase
{
protected:
  // Three drawings, each with Layout1 (a viewport) and its paper views on it.
  void makeDrawings()
  {
    // The script prints "made" only after all three drawings are written, so a Python error
    // anywhere shows up as a different result. The 331 group goes straight after the view's name:
    // for North, the text "AcDbViewTableRecord, 2, North" is followed by 331 and the handle of
    // Layout1. The assert in the script stops it if ezdxf lays the record out differently, as the
    // replacement would then silently do nothing.
    ASSERT_EQ(runEzdxf("import sys, os, ezdxf\n"
                       "folder = sys.argv[1]\n"
                       "os.makedirs(folder, exist_ok=True)\n"
                       "for name, views in (('A', ('North', 'South')), ('B', ('East',)), ('C', ('West',))):\n"
                       "    d = ezdxf.new('R2018')\n"
                       "    lay = d.layouts.get('Layout1')\n"
                       "    lay.page_setup()\n"
                       "    lay.add_line((0, 0), (100, 50))\n"
                       "    lay.add_viewport(center=(100, 100), size=(80, 60), view_center_point=(0, 0), "
                       "view_height=50)\n"
                       "    for v in views:\n"
                       "        view = d.views.new(v)\n"
                       "        view.dxf.flags = 1\n"
                       "    path = os.path.join(folder, name + '.dxf')\n"
                       "    d.saveas(path)\n"
                       "    # The layout a paper view was made on (group 331), which ezdxf does not write.\n"
                       "    text = open(path).read()\n"
                       "    for v in views:\n"
                       "        head = 'AcDbViewTableRecord\\n  2\\n' + v + '\\n'\n"
                       "        assert head in text\n"
                       "        text = text.replace(head, head + '331\\n' + lay.dxf_layout.dxf.handle + '\\n')\n"
                       "    open(path, 'w').write(text)\n"
                       "print('made')\n",
                       {file("drawings")}),
              QStringList{"made"});
  }

  // Each view's class in the drawing's view record, as "name:class".
  QStringList classesIn(const QString& drawing)
  {
    // The class is the first group 300 value in the view's ADSK_XREC_VTRVIEWINFO record. A view
    // with no extension dictionary, no such record or no such value is still listed, with nothing
    // after the colon, as "South:". Sorting by name lets the caller compare whole lists.
    return runEzdxf("import sys, ezdxf\n"
                    "d = ezdxf.readfile(sys.argv[1])\n"
                    "for v in sorted(d.views, key=lambda v: v.dxf.name):\n"
                    "    x = v.get_extension_dict().get('ADSK_XREC_VTRVIEWINFO') if v.has_extension_dict else None\n"
                    "    c = [t.value for t in x.tags if t.code == 300] if x else []\n"
                    "    print(v.dxf.name + ':' + (c[0] if c else ''))\n",
                    {drawing});
  }

  // Each sheet view of the saved set as "title:class".
  static QStringList viewClassesIn(const QString& dst)
  {
    // Opens the set file anew on each call, so it can be polled until a change has been written.
    QStringList out;
    dst::OdSmDatabasePtr db = dst::OdSmSheetSetMgr::createObject()->openDatabase(od(dst));
    auto objects = db->enumerate();
    // The enumeration ends with a null object and returns objects of every kind; the cast keeps
    // the sheet views only.
    while (dst::OdSmPersistPtr object = objects.next())
      if (auto* view = dynamic_cast<dst::OdSmSheetView*>(object.get()))
        out << qs(view->getTitle()) + ":" + (view->getCategory().isNull() ? QString() : qs(view->getCategory()->getName()));
    // Sorted so that the expected lists do not depend on the order in which the set stores its
    // objects.
    out.sort();
    return out;
  }
};

// One long run in which each part builds on the last: the wizard's set is needed for the views,
// the class made by menu is the target of the drag, and both publishing runs use the same three
// sheets. A part cannot be moved or taken out without looking at the ones after it. The steps of a
// Script pair a condition to wait for with an action to take, and are carried out by run().
TEST_F(SheetWizardSetScreenTest, AWizardSetFromThreeDrawingsTakesClassesByMenuAndDragAndPublishes)
{
  // Skips, rather than fails, where the tools that drive the screen or read the drawings are
  // missing.
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  makeDrawings();
  QDir().mkpath(file("sets"));
  // In native form because it is compared as text with the path the palette reports.
  const QString created = QDir::toNativeSeparators(file("sets/Site.dst"));
  RunningProgram program;
  ASSERT_TRUE(showWindow(program));
  CVyMainWindowImpl& window = *program.window;
  CVyDocument* document = program.activeDocument();

  // The wizard: from existing drawings, the folder of the three, Finish.
  program.dialogWatch.stop();
  QStringList listed;
  {
    Script script;
    // Set by each step's condition and then used by its action, so the action works on the very
    // page the condition saw. The steps hold it by reference, so it has to live until run() is
    // done.
    QWidget* w = nullptr;
    script.step(
      "typed", [] { return true; },
      [&] {
        focusOn(&window);
        // The "--" ends xdotool's options, so the text after it is taken as text to type.
        xdotool({"type", "--delay", "20", "--", "NEWSHEETSET"});
        xdotool({"key", "Return"});
      });
    script.step(
      "Start", [&] { return (w = wizardOn("Start")) != nullptr; },
      [&] {
        tick(child(w, "existingDrawings"));
        click(child(w, "nextButton"));
      });
    script.step(
      "Details", [&] { return (w = wizardOn("Drawing Sheet Set Details")) != nullptr; },
      [&] {
        // The fields are retyped so that a value the wizard may have put there does not stay in
        // front of the new one.
        retype(child(w, "sheetSetName"), "Site");
        retype(child(w, "sheetSetLocation"), QDir::toNativeSeparators(file("sets")));
        focusOn(w);
        // Tab moves the keyboard focus on after the location is typed, before Next is clicked.
        xdotool({"key", "Tab"});
        click(child(w, "nextButton"));
      });
    script.step(
      "Browse...", [&] { return (w = wizardOn("Choose Sheets")) != nullptr; },
      [&] { click(child(w, "chooseSheetsBrowse")); });
    QFileDialog* folders = nullptr;
    // The chooser is Qt's own file dialog, not a native one: only that is a QFileDialog on screen
    // with a line edit named "fileNameEdit" to type the path into.
    script.step(
      "the folder chooser",
      [&] {
        folders = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        return folders && folders->isVisible();
      },
      [&] {
        retype(folders->findChild<QLineEdit*>("fileNameEdit"), QDir::toNativeSeparators(file("drawings")));
        focusOn(folders);
        xdotool({"key", "Return"});
      });
    // Next must not be clicked until all the drawings have been read. While the folder chooser is
    // still up, wizardOn() gives null, child() passes that on, and the step goes on waiting.
    script.step(
      "layouts listed",
      [&] {
        w = wizardOn("Choose Sheets");
        auto* tree = child<QTreeView>(w, "chooseSheetsTree");
        if (!tree)
          return false;
        tree->expandAll();
        const QAbstractItemModel* model = tree->model();
        int layouts = 0;
        // Counts at every depth, as the layouts may sit below rows for their drawings. It is a
        // std::function because the lambda calls itself. A.dxf, B.dxf and C.dxf have one Layout1
        // each, so the count has to reach exactly 3.
        std::function<void(const QModelIndex&)> count = [&](const QModelIndex& parent) {
          for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex index = model->index(r, 0, parent);
            if (index.data().toString() == QLatin1String("Layout1"))
              ++layouts;
            count(index);
          }
        };
        count(QModelIndex());
        return layouts == 3;
      },
      [&] { click(child(w, "nextButton")); });
    script.step(
      "Finalize", [&] { return (w = wizardOn("Finalize")) != nullptr; }, [&] { click(child(w, "nextButton")); });
    // A closed wizard is not enough: the set file must be on disk too, since the checks below read
    // it.
    script.step(
      "closed", [&] { return QApplication::activeModalWidget() == nullptr && QFileInfo::exists(created); }, [] {});
    ASSERT_TRUE(script.run()) << "waiting for " << script.waitingFor().toStdString();
  }
  program.dialogWatch.start(50);
  auto* palette = dynamic_cast<CVySheetGroupPalettePanel*>(CVySheetGroupController::Get()->GetWidget());
  ASSERT_NE(palette, nullptr);
  // Waits for the palette to have taken up the new set and for the document to be quiet before
  // anything is read or clicked.
  ASSERT_TRUE(processUntil([&] { return palette->getCurrentSheetSetPath() == created && quiet(document); }));
  // The starting point for the later checks: four views, none with a class.
  EXPECT_EQ(viewClassesIn(created), (QStringList{"East:", "North:", "South:", "West:"}));

  // The views tab, by class: "New View Class..." on the set makes Elevations.
  auto* tabs = window.findChild<QTabWidget*>("tabSheetGroups");
  auto* views = window.findChild<QTreeView*>("sheetViewsTree");
  auto* filter = window.findChild<QToolButton*>("tbSVFilter");
  ASSERT_TRUE(tabs && views && filter);
  // tabRect() is in the tab bar's coordinates, so it is mapped from the bar and not from the tab
  // widget.
  ASSERT_TRUE(clickGlobal(tabs->tabBar()->mapToGlobal(tabs->tabBar()->tabRect(1).center())));
  ASSERT_TRUE(processUntil([&] { return tabs->currentIndex() == 1 && views->isVisible() && row(views, "North").isValid(); }));
  program.dialogWatch.stop();
  QStringList messages;
  {
    Script script;
    // Only adds two steps to the script, one to open the filter button's menu and one to pick from
    // it. The entry is captured by value because those steps run after this lambda has returned.
    const auto chooseFilter = [&](const QString& what, const QString& entry) {
      script.step(
        what, [] { return QApplication::activeModalWidget() == nullptr && !visibleMenu("sheetViewMenu"); },
        [&] { click(filter); });
      // The filter's menu is recognised by the entry it holds and not by an object name.
      script.step(
        what + " menu",
        [entry] {
          for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible() && actionNamed(menu, entry))
              return true;
          return false;
        },
        [entry] {
          for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible() && actionNamed(menu, entry))
              choose(menu, entry);
        });
    };
    chooseFilter("by class", "View by Class");
    script.step(
      "the set's menu", [&] { return QApplication::activeModalWidget() == nullptr && row(views, "Site").isValid(); },
      [&] {
        // The row's position is read after this pause, so that a tree still being rebuilt by the
        // new filter does not send the right click to an old place.
        QTest::qWait(300);
        clickGlobal(at(views, "Site"), 3);
      });
    script.step(
      "New View Class...", [] { return visibleMenu("sheetViewMenu") != nullptr; },
      [] { choose(visibleMenu("sheetViewMenu"), "New View Class..."); });
    CVyDlgSheetViewNewClassView* newClass = nullptr;
    script.step(
      "the class dialog", [&] {
        auto* dialog = modal<QDialog>();
        // The cast fails for any other dialog, so a message box in its place leaves the script
        // waiting here, and the step's name is then in the failure text.
        return (newClass = dynamic_cast<CVyDlgSheetViewNewClassView*>(dialog)) != nullptr;
      },
      [&] {
        click(newClass->nameField());
        type(newClass, "Elevations");
        click(buttonNamed(newClass, "OK"));
      });
    // By sheet: North's "Set Class", Elevations.
    chooseFilter("by sheet", "View by Drawing Sheet");
    // Waits until no menu at all is open, because the filter's menu has just been used and a click
    // made while it is up would go to the menu and not to the row.
    script.step(
      "North's menu",
      [&] { return QApplication::activeModalWidget() == nullptr && row(views, "North").isValid() && !anyMenuOpen(); },
      [&] {
        QTest::qWait(300);
        clickGlobal(at(views, "North"), 3);
      });
    script.step(
      "Set Class", [] { return visibleMenu("sheetViewMenu") != nullptr; },
      [] { choose(visibleMenu("sheetViewMenu"), "Set Class"); });
    // The class made a moment ago has to be in the submenu, which shows that the new class reached
    // the menu without the set being reopened.
    script.step(
      "Elevations", [] { return actionNamed(visibleMenu("setClassMenu"), "Elevations") != nullptr; },
      [] {
        QTest::qWait(200);
        choose(visibleMenu("setClassMenu"), "Elevations");
      });
    script.step(
      "no message", [] { return !visibleMenu("sheetViewMenu") && !visibleMenu("setClassMenu"); },
      [&] {
        // A message would come a little after the menus close, so it is given half a second. Its
        // text is kept for the check after the script, and the box is rejected because the next
        // step waits until nothing modal is up.
        QTest::qWait(500);
        if (auto* box = modal<QMessageBox>()) {
          messages << box->text();
          box->reject();
        }
      });
    chooseFilter("by class again", "View by Class");
    ASSERT_TRUE(script.run()) << "waiting for " << script.waitingFor().toStdString();
  }
  EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
  const QString a = file("drawings/A.dxf"), b = file("drawings/B.dxf");
  // Read from the file again at each try, as the drawing may be saved some time after the menu has
  // closed. South is in the same drawing and must stay without a class.
  EXPECT_TRUE(processUntil([&] { return classesIn(a) == QStringList{"North:Elevations", "South:"}; }))
    << classesIn(a).join('|').toStdString();
  EXPECT_TRUE(processUntil([&] { return viewClassesIn(created).contains("North:Elevations"); }))
    << viewClassesIn(created).join('|').toStdString();

  // By class: East dragged onto Elevations.
  ASSERT_TRUE(processUntil([&] {
    // Expanded again at each try, since the tree may be filled anew while this waits and would
    // then hide the views below their classes.
    views->expandAll();
    return row(views, "Elevations").isValid() && row(views, "East").isValid();
  }));
  QTest::qWait(300);
  const QPoint from = at(views, "East");
  const QPoint to = at(views, "Elevations");
  QProcess mouse;
  // The whole drag is one xdotool run, so that nothing comes between press and release. The
  // pointer first moves 8 pixels with the button down, then to 2 pixels below the target's point
  // and then onto it, so the target sees several moves before the drop. The pauses give the
  // program time to handle each one.
  mouse.start("xdotool", {"mousemove", "--sync", n(from.x()), n(from.y()), "mousedown", "1", "sleep", "0.3",
                          "mousemove", n(from.x()), n(from.y() - 8), "sleep", "0.3", "mousemove", n(to.x()),
                          n(to.y() + 2), "sleep", "0.3", "mousemove", n(to.x()), n(to.y()), "sleep", "0.5",
                          "mouseup", "1"});
  ASSERT_TRUE(mouse.waitForStarted(5000));
  // The program lives in this same process, so its events have to be processed while the mouse
  // moves; a plain wait for xdotool would hold up the drag it is making.
  ASSERT_TRUE(processUntil([&] { return mouse.state() == QProcess::NotRunning; }));
  EXPECT_TRUE(processUntil([&] { return classesIn(b) == QStringList{"East:Elevations"}; }))
    << classesIn(b).join('|').toStdString();
  // The whole list is compared, so the drop must add East to the class, leave North in it and
  // touch neither South nor West.
  EXPECT_TRUE(processUntil([&] {
    return viewClassesIn(created) == QStringList{"East:Elevations", "North:Elevations", "South:", "West:"};
  })) << viewClassesIn(created).join('|').toStdString();
  program.dialogWatch.start(50);

  // Publish to Printer on the set: three sheets printed, or said that there is no printer queue.
  ASSERT_TRUE(clickGlobal(tabs->tabBar()->mapToGlobal(tabs->tabBar()->tabRect(0).center())));
  QTreeView* sheets = palette->sheetListView();
  ASSERT_TRUE(processUntil([&] { return tabs->currentIndex() == 0 && sheets->isVisible(); }));
  {
    Script script;
    // The right click is put off to the event loop so that this step returns first, and the script
    // can go on to the menu that opens.
    script.step(
      "the sheet list menu", [] { return true; },
      [&] { QTimer::singleShot(0, [&] { rightClick(sheets, {"Site"}, "Publish"); }); });
    script.step(
      "Publish to Printer", [] { return actionNamed(visibleMenu("publishMenu"), "Publish to Printer") != nullptr; },
      [] { choose(visibleMenu("publishMenu"), "Publish to Printer"); });
    ASSERT_TRUE(script.run()) << "waiting for " << script.waitingFor().toStdString();
  }
  QTextDocument* output = CVyCommandWindow::GetDockedWindow()->OutputContent(document);
  ASSERT_NE(output, nullptr);
  const bool printer = !QStandardPaths::findExecutable("lpstat").isEmpty();
  // Three sheets are expected because the set has one for each drawing's Layout1, however many
  // views are on it.
  const QString said = printer ? QStringLiteral("Published 3 of 3 sheets")
                               : QStringLiteral("No printer queue is set up on this system: nothing was printed.");
  EXPECT_TRUE(processUntil([&] { return output->toPlainText().contains(said) && quiet(document); }))
    << output->toPlainText().toStdString();
  EXPECT_FALSE(output->toPlainText().contains("Unrecognized command")) << output->toPlainText().toStdString();
  const QString runtime = CVySheetGroupInterface::GetPrivateRuntimeFolder();
  // The temporary publish list must be gone from the runtime folder once publishing is over,
  // whichever way it ended.
  EXPECT_TRUE(QDir(runtime).entryList({"SsmBpTemp-*.bpl"}, QDir::Files).isEmpty());
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
  // The rest can only be judged with pdfinfo, so without it the test ends here on the checks made
  // so far.
  if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
    return;

  // The set's page layout override file chosen in its properties (a DXF drawing whose page setup
  // "PDF A3" plots to "PDF"), then "Publish Using Page Layout Override", "PDF A3": one PDF.
  const QString overrides = file("Overrides.dxf");
  ASSERT_TRUE(writePdfPageSetups(overrides));
  program.dialogWatch.stop();
  {
    Script script;
    CVyDlgSheetGroupProperty* dialog = nullptr;
    QFileDialog* chooser = nullptr;
    script.step(
      "the set's menu", [] { return true; },
      [&] { QTimer::singleShot(0, [&] { rightClick(sheets, {"Site"}, "Properties..."); }); });
    script.step(
      "the properties",
      [&] { return (dialog = dynamic_cast<CVyDlgSheetGroupProperty*>(modal<QDialog>())) != nullptr; },
      [&] {
        QTableWidget* table = dialog->sheetSetTable();
        // Row 6 is the page layout override file; column 0 is its name and column 1 its value. A
        // new row above it in the table means changing the 6 here and in the steps below.
        clickGlobal(table->viewport()->mapToGlobal(table->visualRect(table->model()->index(6, 0)).center()));
      });
    script.step(
      "the override cell",
      [&] {
        QTableWidget* table = dialog->sheetSetTable();
        // The button that opens the chooser is inside a widget placed in the current cell, so the
        // step waits for both the row and that widget.
        return table->currentIndex().row() == 6 && table->indexWidget(table->currentIndex()) != nullptr;
      },
      [&] {
        QTableWidget* table = dialog->sheetSetTable();
        click(table->indexWidget(table->currentIndex())->findChild<QToolButton*>("PageSetupOverridesFile"));
      });
    script.step(
      "the file chooser", [&] { return (chooser = modal<QFileDialog>()) != nullptr; },
      [&] {
        retype(chooser->findChild<QLineEdit*>("fileNameEdit"), QDir::toNativeSeparators(overrides));
        focusOn(chooser);
        xdotool({"key", "Return"});
      });
    script.step(
      "chosen",
      [&] {
        // First makes sure that the properties dialog is the active one again, with the file
        // chooser gone, and only then reads the cell through the pointer kept from before.
        return dynamic_cast<CVyDlgSheetGroupProperty*>(modal<QDialog>()) &&
               dialog->sheetSetTable()->item(6, 1)->text() == QDir::toNativeSeparators(overrides);
      },
      [&] { click(buttonNamed(dialog, "OK")); });
    // The tree cannot be clicked while the properties dialog is modal, so the publish menu waits
    // for it to close.
    script.step(
      "closed", [] { return QApplication::activeModalWidget() == nullptr; }, [] {});
    script.step(
      "the publish menu", [] { return true; },
      [&] { QTimer::singleShot(0, [&] { rightClick(sheets, {"Site"}, "Publish"); }); });
    script.step(
      "the override submenu",
      [] { return actionNamed(visibleMenu("publishMenu"), "Publish Using Page Layout Override") != nullptr; },
      [] { choose(visibleMenu("publishMenu"), "Publish Using Page Layout Override"); });
    // The submenu lists the page setup by name, which shows that the override file just chosen was
    // read.
    script.step(
      "PDF A3", [] { return actionNamed(visibleMenu("publishOverrideMenu"), "PDF A3") != nullptr; },
      [] { choose(visibleMenu("publishOverrideMenu"), "PDF A3"); });
    ASSERT_TRUE(script.run()) << "waiting for " << script.waitingFor().toStdString();
  }
  program.dialogWatch.start(50);
  const QString pdf = file("sets/Site.pdf");
  // The file may exist before it is fully written, so the document must be quiet as well.
  ASSERT_TRUE(processUntil([&] { return QFileInfo::exists(pdf) && quiet(document); }))
    << output->toPlainText().toStdString() << program.dialogs.join('|').toStdString();
  QProcess info;
  info.start("pdfinfo", {pdf});
  ASSERT_TRUE(info.waitForFinished(10000));
  const QString facts = QString::fromLocal8Bit(info.readAllStandardOutput());
  // The line end in the pattern keeps a count such as 30 from passing as 3.
  EXPECT_TRUE(facts.contains(QRegularExpression("Pages:\\s+3\\n"))) << facts.toStdString();
  EXPECT_TRUE(QDir(runtime).entryList({"SsmBpTemp-*.bpl"}, QDir::Files).isEmpty());
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
}
} // namespace
