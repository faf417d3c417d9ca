// The "Create Drawing Sheet Set" wizard on an X server (label gl), in the program's own hosts as
// its entry starts them, worked with xdotool's real keys and clicks. Typed NEWSHEETSET: "Start"
// is step 1 of 4; from existing drawings the details page proposes "NewDrawingSheetSet3" beside
// NewDrawingSheetSet1.dst and NewDrawingSheetSet2.dst, refuses an emptied name and one with a
// comma, asks to create a missing folder; "Choose Sheets" lists the layouts of drawings ezdxf
// wrote, "Import Options..." makes their folders subsets, and "&Finish" on "Finalize" writes the
// ".dst" (no lock left) and shows it in the palette's "Drawing Sheet List", as a second run does.
// The palette's "New Drawing Sheet Set" button opens it too: an example from the examples folder
// gives its subsets without sheets; an example browsed to and deleted before Next is refused and
// the page stays; Escape asks the quit question (No keeps the wizard) and Cancel with Yes leaves
// neither the ".dst" nor its ".dbl". A fresh user-data folder offers the shipped example, whose
// set brings its subsets and its DXF sheet template.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Palette/CVyDlgNewSheet.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "SmSheetSet.h"
#include "app/program/commandline/runningprogram.h"
#include "cvycommandcontext.h"
#include "cvysheetgroupinterface.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;
using noru::test::xscreen::xdotool;

// Both converters go through std::wstring, so names cross between the sheet set library and Qt as
// wide text and the expectations can compare plain QStrings.
OdString od(const QString& s) { return OdString(s.toStdWString()); }
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }
QString n(int v) { return QString::number(v); }

// The fixed front of the wizard's window title. wizardOn adds the page name and " (Step" to it,
// and the expectations add the whole ending, as in "Create Drawing Sheet Set - Finalize (Step 4 of
// 4)".
const QString kWizard = QStringLiteral("Create Drawing Sheet Set - ");

// Depth first: "Subset{...}" for subsets, "#number title" for sheets.
QString shapeOf(dst::OdSmSubset* subset)
{
  // Joins one level with commas and recurses for each child subset, in the enumerator's order. The
  // name of the subset passed in is left to the caller, and a component that is neither sheet nor
  // subset is skipped. A subset Arch holding sheet 1 Plan and an empty Details gives "Arch{#1
  // Plan,Details{}}".
  QStringList parts;
  dst::OdSmEnum<dst::OdSmComponent> items = subset->getSheetEnumerator();
  while (dst::OdSmComponentPtr item = items.next()) {
    if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(item.get()))
      parts << QStringLiteral("#%1 %2").arg(qs(sheet->getNumber()), qs(sheet->getTitle()));
    else if (auto* child = dynamic_cast<dst::OdSmSubset*>(item.get()))
      parts << qs(child->getName()) + QLatin1Char('{') + shapeOf(child) + QLatin1Char('}');
  }
  return parts.join(QLatin1Char(','));
}

// What a reader of its own finds in the file.
QString shapeOfFile(const QString& file)
{
  // The manager is created for this call alone, so the answer does not lean on a database that a
  // test or the program already has open.
  dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
  try {
    dst::OdSmDatabasePtr db = manager->openDatabase(od(file));
    return qs(db->getSheetSet()->getName()) + QLatin1Char(':') + shapeOf(db->getSheetSet().get());
  } catch (const OdError&) {
    // A failed read becomes a text, so an EXPECT_EQ on the shape fails with "unreadable" in its
    // output instead of an exception ending the test.
    return QStringLiteral("unreadable");
  }
}

// Example Office: #0 Cover, Arch { #1 Plan, Details { #2 Stair } }, Mech { }.
void makeExample(const QString& file)
{
  dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
  dst::OdSmDatabasePtr db = manager->createDatabase(od(file));
  dst::OdSmSheetSetPtr set = db->getSheetSet();
  set->setName(L"Office");
  // Inserts the sheet into its owner first and then sets number and title. The owner may be the
  // set itself or a subset at any depth, since both are passed as OdSmSubset.
  const auto sheet = [](dst::OdSmSubset* owner, const wchar_t* number, const wchar_t* title) {
    dst::OdSmSheetPtr s = dst::OdSmSheet::createObject();
    owner->insertComponent(s);
    s->setNumber(number);
    s->setTitle(title);
  };
  // The example has a sheet at the top, one in a subset and one in a nested subset. A set made
  // from it must keep Arch, Details and Mech but none of these three, so a sheet carried over at
  // any of the depths shows in the shape.
  sheet(set, L"0", L"Cover");
  dst::OdSmSubsetPtr arch = set->createSubset(L"Arch", L"");
  sheet(arch, L"1", L"Plan");
  sheet(arch->createSubset(L"Details", L""), L"2", L"Stair");
  set->createSubset(L"Mech", L"");
  // Nothing before this call saves the set, and the tests need the example as a file, both for the
  // wizard to offer and to compare its bytes.
  db->save();
}

// True when no command is running. A missing document or a missing command context counts as quiet
// too, so a wait on this does not hang merely because no drawing is active.
bool quiet(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return !context || context->IsQuiescent();
}

// Steps taken one after the other from a timer, also inside the dialogs' own event loops: each
// waits for its condition, then acts (keys and clicks go to X, which queues them for the program).
class Script
{
public:
  // Only queues the step; nothing is checked until start. Add the steps before starting and not
  // from inside an action, because the running action is reached by a reference into this vector,
  // which growing may move.
  void step(const QString& what, std::function<bool()> ready, std::function<void()> act)
  {
    m_steps.push_back({what, std::move(ready), std::move(act)});
  }
  void start()
  {
    // The clock measures the time since the last step was taken, not since the script began. It
    // starts here for the first step and restarts with each one after it.
    m_clock.start();
    // The lambda holds this object's address. The timer is a member, so the ticks end with the
    // script, and whatever the steps capture by reference has to live at least as long.
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      // An action may let events run, and a tick could then arrive in the middle of it. The flag
      // makes that tick return, so two actions never overlap.
      if (m_busy || m_next >= m_steps.size())
        return;
      // The condition is asked again on each tick, about ten times a second, so it must be cheap
      // and bear repeating. After 45 seconds without a step each further tick hides the active
      // modal dialog, which takes nested dialogs down one by one. The index stays where it is, so
      // waitingFor still names the step that did not come.
      if (!m_steps[m_next].ready()) {
        // A step that never comes closes what is open, so the test ends and says what it missed.
        if (m_clock.elapsed() > 45000)
          if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->hide();
        return;
      }
      m_clock.restart();
      // The index moves on before the action runs, so a step counts as taken once its action
      // begins, and from then on waitingFor names the step after it.
      Step& s = m_steps[m_next++];
      m_busy = true;
      s.act();
      m_busy = false;
    });
    m_timer.start(100);
  }
  // Becomes true when the last action has started, not when its clicks have had their effect. That
  // is why the scripts end with a step whose action is empty: its condition is the final state to
  // wait for.
  bool done() const { return m_next >= m_steps.size(); }
  QString waitingFor() const { return m_next < m_steps.size() ? m_steps[m_next].what : QStringLiteral("-"); }

private:
  struct Step
  {
    QString what;
    std::function<bool()> ready;
    std::function<void()> act;
  };
  std::vector<Step> m_steps;
  size_t m_next = 0;
  bool m_busy = false;
  QTimer m_timer;
  QElapsedTimer m_clock;
};

// A dialog can be the active modal widget before X has put it on the screen, and a click aimed at
// it then would miss. Requiring an exposed window handle keeps the steps waiting until real input
// can reach it.
QWidget* exposedModal()
{
  QWidget* widget = QApplication::activeModalWidget();
  return widget && widget->isVisible() && widget->windowHandle() && widget->windowHandle()->isExposed()
           ? widget
           : nullptr;
}

// The wizard when it is the window in front showing that page title.
QWidget* wizardOn(const QString& page)
{
  // The comparison stops at " (Step" because the number depends on the route: the details page is
  // step 3 of 4 from an example but step 2 of 4 from existing drawings. While a message box or
  // file chooser is in front of the wizard the result is null, so a step waiting for a page also
  // waits for that box to go.
  QWidget* modal = exposedModal();
  return modal && modal->windowTitle().startsWith(kWizard + page + QStringLiteral(" (Step")) ? modal
                                                                                             : nullptr;
}

// Null both when nothing modal is exposed and when the modal window is some other dialog, so it
// can serve directly as a step's condition.
QMessageBox* messageBox() { return qobject_cast<QMessageBox*>(exposedModal()); }

QMenu* shownMenu(const QString& name)
{
  // A popup menu is not a modal widget, so exposedModal cannot find it. The search goes through
  // the top-level widgets and tells menus apart by object name.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(widget))
      if (menu->isVisible() && menu->objectName() == name)
        return menu;
  return nullptr;
}

// Passing null gives null back, so a condition can look up a child of wizardOn's result without
// first testing whether the page is there.
template <class W = QWidget>
W* child(QWidget* in, const char* name)
{
  return in ? in->findChild<W*>(QLatin1String(name)) : nullptr;
}

// Focus goes to the top-level window, which is the one X knows. Asking an ordinary child widget
// for its winId would make Qt create a native window for it. With --sync xdotool returns only once
// the focus has changed.
void focusOn(QWidget* window) { xdotool({"windowfocus", "--sync", n(window->window()->winId())}); }

void click(QWidget* widget)
{
  // A widget that was not found is passed over without a click. The script then stalls at the
  // following step, and the failure message names that step instead of the test crashing here.
  if (!widget)
    return;
  const QPoint global = widget->mapToGlobal(widget->rect().center());
  xdotool({"mousemove", "--sync", n(global.x()), n(global.y()), "click", "1"});
}
// A radio button or check box is hit on its indicator, not in the empty width beside its text.
void tick(QWidget* box)
{
  if (!box)
    return;
  // Aims 8 pixels in from the left edge at half the height. For a box 300 wide and 20 high that is
  // the point (8, 10), where its centre would be (150, 10), possibly past the end of a short
  // label.
  const QPoint global = box->mapToGlobal(QPoint(8, box->height() / 2));
  xdotool({"mousemove", "--sync", n(global.x()), n(global.y()), "click", "1"});
}
void keys(QWidget* window, const QStringList& names)
{
  // The window must not be null here or in type, unlike in click and tick. The keys go to
  // whichever widget inside the window has the keyboard focus, so a field has to be clicked first.
  focusOn(window);
  xdotool(QStringList{"key", "--delay", "60"} + names);
}
void type(QWidget* window, const QString& text)
{
  focusOn(window);
  // The "--" ends xdotool's options, so a text that begins with a dash is typed and not read as a
  // switch.
  xdotool({"type", "--delay", "20", "--", text});
}
// The field emptied and the text typed into it.
void retype(QWidget* field, const QString& text)
{
  // The click gives the field the focus inside its window; only then do ctrl+a and BackSpace act
  // on this field and not on another one. An empty text stops after the clearing, which is how the
  // emptied name is made.
  click(field);
  keys(field, {"ctrl+a", "BackSpace"});
  if (!text.isEmpty())
    type(field, text);
}

// Lists the first column depth first, two spaces for each level, so a sheet list reads "drawings",
// "  Arch", "    a.dxf", "      Layout1". It reads the model and not the view, so rows under a
// collapsed parent are included. A null model gives an empty list.
QStringList rowsOf(const QAbstractItemModel* model, const QModelIndex& parent = QModelIndex(), int level = 0)
{
  QStringList rows;
  for (int r = 0; model && r < model->rowCount(parent); ++r) {
    const QModelIndex index = model->index(r, 0, parent);
    rows << QString(level * 2, QLatin1Char(' ')) + index.data().toString();
    rows << rowsOf(model, index, level + 1);
  }
  return rows;
}

class SheetSetWizardScreenTest : public ProgramRunTest
{
protected:
  bool haveX() const
  {
    // xdotool speaks to an X server only, so under another Qt platform such as offscreen its input
    // would not reach the program. Both conditions must hold or the tests skip.
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
  }

  static bool typed(QWidget& window, const QString& command)
  {
    // The three calls are chained, so the first that fails stops the rest and gives false. Return
    // is sent as a key of its own after the text.
    return xdotool({"windowfocus", "--sync", n(window.winId())}) &&
           xdotool({"type", "--delay", "20", "--", command}) && xdotool({"key", "Return"});
  }

  // A message box answered: its text kept, then the button clicked.
  static void answer(Script& script, QStringList& messages, const char* what,
                     QMessageBox::StandardButton button)
  {
    // The step captures the message list by reference, so the list must outlive the script. Texts
    // are appended in the order the boxes appear, which lets one comparison at the end check both
    // the wording and the sequence.
    script.step(
      what, [] { return messageBox() != nullptr; },
      [&messages, button] {
        QMessageBox* box = messageBox();
        messages << box->text();
        click(box->button(button));
      });
  }

  static QStringList sheetListRows(QWidget& window)
  {
    auto* tree = window.findChild<QTreeView*>(QStringLiteral("sheetListTree"));
    // A missing tree gives a row of its own, so a failure message tells it apart from a list that
    // is there but empty.
    return tree ? rowsOf(tree->model()) : QStringList{QStringLiteral("no sheet list")};
  }

  // From "Start" with an example to "&Finish": the example page's title and path, the details
  // page (name and folder typed) and "Finalize" noted in `seen`.
  static void fromExampleSteps(Script& script, QWidget*& w, QStringList& seen, const QString& name,
                               const QString& folder)
  {
    // Each condition stores the page it found in the caller's pointer and the action then uses it,
    // so the pointer is fresh on each page. The pointer and the list are captured by reference and
    // must outlive the script, while name and folder are captured by value because the steps run
    // long after this function has returned.
    script.step(
      "Start", [&w] { return (w = wizardOn("Start")) != nullptr; },
      [&w] {
        tick(child(w, "exampleSheetSet"));
        click(child(w, "nextButton"));
      });
    script.step(
      "the example", [&w] { return (w = wizardOn("Drawing Sheet Set Template")) != nullptr; },
      [&w, &seen] {
        seen << w->windowTitle();
        seen << "path=" + child<QLineEdit>(w, "examplePath")->text();
        click(child(w, "nextButton"));
      });
    script.step(
      "Details", [&w] { return (w = wizardOn("Drawing Sheet Set Details")) != nullptr; },
      [&w, &seen, name, folder] {
        seen << w->windowTitle();
        retype(child(w, "sheetSetName"), name);
        retype(child(w, "sheetSetLocation"), QDir::toNativeSeparators(folder));
        // Tab takes the focus out of the location field, which ends its editing before Next is
        // clicked.
        keys(w, {"Tab"});
        click(child(w, "nextButton"));
      });
    // With this title the helper has added four entries: the template page's title, the offered
    // path, the details title and the Finalize title. Callers build their expected lists on that
    // count and order.
    script.step(
      "Finalize", [&w] { return (w = wizardOn("Finalize")) != nullptr; },
      [&w, &seen] {
        seen << w->windowTitle();
        click(child(w, "nextButton"));
      });
  }

  // The first row at any depth whose text ends so.
  static QModelIndex sheetRow(const QAbstractItemModel* model, const QString& ending,
                              const QModelIndex& parent = QModelIndex())
  {
    // Looks at a row before the rows beneath it, so a matching parent wins over a matching child.
    // Matching the end of the text lets a caller leave out the number, as " - Plan" finds "2 -
    // Plan". Without a match the index is invalid.
    for (int r = 0; model && r < model->rowCount(parent); ++r) {
      const QModelIndex index = model->index(r, 0, parent);
      if (index.data().toString().endsWith(ending))
        return index;
      const QModelIndex below = sheetRow(model, ending, index);
      if (below.isValid())
        return below;
    }
    return QModelIndex();
  }

  // Typed _QUIT ends the program's loop without a question: no drawing holds unsaved changes.
  static void expectQuitAsksNothing(RunningProgram& program, QWidget& window)
  {
    // The quit command is typed from inside runUntilQuit, because the loop it has to end must
    // already be running. A dialog shown on the way would be listed in the failure text.
    EXPECT_EQ(
      noru::test::program::runUntilQuit(program, [&window] { typed(window, QStringLiteral("_QUIT")); }), 0)
      << program.dialogs.join('|').toStdString();
    EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
  }

  static void openAndReady(RunningProgram& program)
  {
    // An ASSERT in a helper leaves only the helper, not the test that called it. Each caller
    // therefore checks HasFailure straight afterwards and returns before it touches a window that
    // may be null.
    ASSERT_TRUE(program.window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get(), 10000));
    // Clicks are aimed at global positions, so the window gets a known place and a size that
    // leaves room for the palette.
    program.window->setGeometry(20, 20, 1200, 850);
    ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  }
};

// A fresh user-data folder holds the shipped example and its sheet template: the example page
// offers it, and the set made from it has its subsets and a template that opens with its sheet.
// First in the file: the later tests add examples to the same folder.
TEST_F(SheetSetWizardScreenTest, TheShippedExampleIsOfferedAndGivesItsSubsetsAndTemplate)
{
  if (!haveX())
    GTEST_SKIP() << "needs an X display and xdotool";
  QStringList seen;
  RunningProgram program;
  openAndReady(program);
  if (HasFailure())
    return;
  CVyMainWindowImpl& window = *program.window;
  // The watch is stopped before any wizard step runs, because the script waits for the dialogs and
  // answers them itself.
  program.dialogWatch.stop();
  CVySheetGroupInterface* service = GetVySheetSetInterface();
  ASSERT_NE(service, nullptr);
  const QString examples = service->GetSheetSetTemplateFileLocation().toQString();
  const QString shipped =
    QDir::toNativeSeparators(QDir(examples).filePath(QStringLiteral("Sheet Set Example.dst")));
  const QString target = file(QStringLiteral("job"));
  // The folder exists beforehand, so the details page has no reason to ask about creating it; that
  // question belongs to the test with existing drawings.
  QDir().mkpath(target);
  const QString created = QDir::toNativeSeparators(target + QStringLiteral("/Job.dst"));

  Script script;
  QWidget* w = nullptr;
  script.step(
    "typed", [] { return true; }, [&] { typed(window, QStringLiteral("NEWSHEETSET")); });
  fromExampleSteps(script, w, seen, QStringLiteral("Job"), target);
  // Both halves are needed: for a moment between two windows no modal may be exposed, and the file
  // alone could be there while the wizard is still open.
  script.step(
    "finished", [&] { return exposedModal() == nullptr && QFileInfo::exists(created); }, [] {});
  script.start();
  // Runs the event loop until the steps are through and the command has returned. Without the
  // second part the checks below could run while the command is still ending.
  const bool finished = processUntil([&] { return script.done() && quiet(program.activeDocument()); });
  ASSERT_TRUE(finished) << "waiting for " << script.waitingFor().toStdString() << "\n"
                        << seen.join('\n').toStdString();
  EXPECT_EQ(seen, (QStringList{kWizard + "Drawing Sheet Set Template (Step 2 of 4)", "path=" + shipped,
                               kWizard + "Drawing Sheet Set Details (Step 3 of 4)",
                               kWizard + "Finalize (Step 4 of 4)"}));
  EXPECT_EQ(shapeOfFile(created), "Job:Architectural{},Structural{}");
  auto* palette = dynamic_cast<CVySheetGroupPalettePanel*>(CVySheetGroupController::Get()->GetWidget());
  ASSERT_NE(palette, nullptr);
  // The palette may take up the new set after the command has ended, so its path and its rows are
  // waited for and not read once.
  EXPECT_TRUE(processUntil([&] { return palette->getCurrentSheetSetPath() == created; }));
  EXPECT_TRUE(processUntil([&] { return sheetListRows(window).join('|').contains("Structural"); }))
    << sheetListRows(window).join('|').toStdString();

  // The set's sheet template is the shipped DXF, and it holds the sheet the set names.
  dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
  QString templateFile, templateLayout;
  try {
    dst::OdSmDatabasePtr db = manager->openDatabase(od(created));
    // The set does not hold the template itself but a reference made of a file and a layout name,
    // and both are checked below. A null reference means the set came without a sheet template.
    dst::OdSmDbLayoutReferencePtr dwt = db->getSheetSet()->getDefDwtLayout();
    ASSERT_FALSE(dwt.isNull());
    templateFile = qs(dwt->resolveFileName());
    templateLayout = qs(dwt->getName());
  } catch (const OdError&) {
    FAIL() << "the new set cannot be read";
  }
  EXPECT_EQ(templateLayout, QStringLiteral("A3 Sheet"));
  ASSERT_TRUE(templateFile.endsWith(QStringLiteral("Sheet Template.dxf"))) << templateFile.toStdString();
  // Reads the template with an independent DXF reader. The names of the layouts other than Model
  // are joined into one line, so a second paper layout would give "A3 Sheet,..." and fail.
  if (haveEzdxf())
    EXPECT_EQ(runEzdxf("import sys, ezdxf\n"
                       "d = ezdxf.readfile(sys.argv[1])\n"
                       "print(','.join(l.name for l in d.layouts if l.name != 'Model'))\n",
                       {QDir::fromNativeSeparators(templateFile)}),
              QStringList{"A3 Sheet"});

  // "New Drawing Sheet..." in the subset Architectural: the dialog names the shipped template and
  // OK writes a DXF sheet from it, no browse asked for.
  auto* tree = window.findChild<QTreeView*>(QStringLiteral("sheetListTree"));
  ASSERT_NE(tree, nullptr);
  QString shownTemplate;
  Script sheetScript;
  sheetScript.step(
    "the subset's menu", [] { return exposedModal() == nullptr; },
    [&] {
      // The row is looked up when the step runs, after the palette has been filled. Its rectangle
      // is in the viewport's coordinates, so the viewport and not the tree maps it to the screen.
      const QModelIndex subset = sheetRow(tree->model(), QStringLiteral("Architectural"));
      const QPoint at = tree->viewport()->mapToGlobal(tree->visualRect(subset).center());
      // Selected first: the menu's entries work on the selected rows.
      xdotool({"mousemove", n(at.x() + 3), n(at.y() + 1)});
      // The move before this one leaves the pointer 3 pixels right and 1 below the target, so this
      // one is a real movement onto the row even if the pointer was already resting there.
      xdotool({"mousemove", "--sync", n(at.x()), n(at.y()), "click", "1"});
      // The right click comes 300 ms later through the event loop, which gives the program time to
      // handle the left click first. The point is captured by value because this action has
      // returned by then.
      QTimer::singleShot(300, [at] { xdotool({"click", "3"}); });
    });
  sheetScript.step(
    "New Drawing Sheet...", [] { return shownMenu(QStringLiteral("sheetListMenu")) != nullptr; },
    [&] {
      QMenu* menu = shownMenu(QStringLiteral("sheetListMenu"));
      // The entry is found by its text and hit at its own rectangle inside the menu. If no entry
      // has that text nothing is clicked, and the script reports that it waits for the dialog.
      for (QAction* action : menu->actions())
        if (action->text() == QLatin1String("New Drawing Sheet...")) {
          const QPoint at = menu->mapToGlobal(menu->actionGeometry(action).center());
          xdotool({"mousemove", "--sync", n(at.x()), n(at.y()), "click", "1"});
        }
    });
  CVyDlgNewSheet* dialog = nullptr;
  sheetScript.step(
    "the dialog",
    [&] {
      // An unexpected message box is noted here so that the failure text can show it. The
      // condition runs on each tick, and the contains test keeps the same text from being added
      // again and again.
      if (QMessageBox* box = messageBox(); box && !seen.contains(box->text()))
        seen << box->text();
      return (dialog = qobject_cast<CVyDlgNewSheet*>(exposedModal())) != nullptr;
    },
    [&] {
      // The template is noted from the tool tip, whose expected ending "Sheet Template.dxf)" has a
      // closing bracket after the file name.
      if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("template")))
        shownTemplate = field->toolTip();
      click(dialog->numberEdit());
      type(dialog, QStringLiteral("A-301"));
      click(dialog->titleEdit());
      type(dialog, QStringLiteral("Sections"));
    });
  // Typed keys travel through X and arrive after the action that sent them has returned. The file
  // name is made of number and title, "A-301" and "Sections", so once it reads "A-301 Sections"
  // both fields are complete and OK can be clicked.
  sheetScript.step(
    "typed", [&] { return dialog->fileNameEdit()->text() == QLatin1String("A-301 Sections"); },
    [&] { click(dialog->okButton()); });
  sheetScript.step(
    "closed", [] { return exposedModal() == nullptr; }, [] {});
  sheetScript.start();
  ASSERT_TRUE(processUntil([&] { return sheetScript.done() && quiet(program.activeDocument()); }))
    << "waiting for " << sheetScript.waitingFor().toStdString() << "\n"
    << seen.join('|').toStdString() << "\n"
    << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->windowTitle().toStdString()
                                          : "");
  EXPECT_TRUE(shownTemplate.endsWith(QStringLiteral("Sheet Template.dxf)"))) << shownTemplate.toStdString();
  QString sheetFile;
  try {
    // A manager of its own: the one above still holds the set as it was read then.
    dst::OdSmSheetSetMgrPtr reader = dst::OdSmSheetSetMgr::createObject();
    dst::OdSmDatabasePtr db = reader->openDatabase(od(created));
    // A std::function, because the lambda has to call itself by name for the nested subsets. It
    // compares titles only and would keep the last match, which is enough as the set has a single
    // sheet.
    std::function<void(dst::OdSmSubset*)> find = [&](dst::OdSmSubset* subset) {
      for (auto it = subset->getSheetEnumerator(); dst::OdSmComponentPtr c = it.next();) {
        if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(c.get());
            sheet && qs(sheet->getTitle()) == "Sections")
          sheetFile = qs(sheet->getLayout()->getFileName());
        else if (auto* inner = dynamic_cast<dst::OdSmSubset*>(c.get()))
          find(inner);
      }
    };
    find(db->getSheetSet().get());
    reader->closeDatabase(db.get());
  } catch (const OdError&) {
    FAIL() << "the set cannot be read";
  }
  // The new sheet must sit in Architectural, where the menu was opened, with Structural still
  // empty. The "#" comes from shapeOf and is not part of the number.
  EXPECT_EQ(shapeOfFile(created), "Job:Architectural{#A-301 Sections},Structural{}");
  ASSERT_TRUE(sheetFile.endsWith(QStringLiteral("A-301 Sections.dxf"))) << sheetFile.toStdString();
  ASSERT_TRUE(QFileInfo::exists(sheetFile));
  // The slash added to the folder makes this a real containment test: without it a sibling such as
  // "job2" would pass for "job".
  EXPECT_TRUE(QDir::fromNativeSeparators(sheetFile).startsWith(target + QLatin1Char('/')))
    << "beside the set: " << sheetFile.toStdString();
  // Prints two lines: the layouts other than Model, where the new one must carry the sheet's
  // title, and the sorted TEXT entities of that layout. Sorting makes the result independent of
  // their order in the file.
  if (haveEzdxf())
    EXPECT_EQ(runEzdxf("import sys, ezdxf\n"
                       "d = ezdxf.readfile(sys.argv[1])\n"
                       "print(','.join(l.name for l in d.layouts if l.name != 'Model'))\n"
                       "print(sorted(t.dxf.text for t in d.layout('Sections').query('TEXT')))\n",
                       {QDir::fromNativeSeparators(sheetFile)}),
              (QStringList{"Sections", "['Number', 'Project', 'Revision', 'Sheet set', 'Sheet title']"}));
}
// One script takes the wizard through two runs. The first starts at the palette's button and
// finishes; the second is typed, is refused over a deleted example, goes back to Start, changes to
// existing drawings and is cancelled there. The notes of both runs go into the same two lists, so
// their order matters.
TEST_F(SheetSetWizardScreenTest, FromAnExampleByThePaletteButtonThenRefusedAndCancelled)
{
  if (!haveX())
    GTEST_SKIP() << "needs an X display and xdotool";
  QStringList seen, messages;
  RunningProgram program;
  openAndReady(program);
  if (HasFailure())
    return;
  CVyMainWindowImpl& window = *program.window;
  program.dialogWatch.stop();
  CVySheetGroupInterface* service = GetVySheetSetInterface();
  ASSERT_NE(service, nullptr);
  const QString examples = service->GetSheetSetTemplateFileLocation().toQString();
  ASSERT_FALSE(examples.isEmpty());
  QDir().mkpath(examples);
  const QString office = QDir(examples).filePath(QStringLiteral("Office.dst"));
  makeExample(office);
  // The example's bytes are kept before the wizard sees it and compared at the end, which catches
  // any rewrite, even one that leaves the set's shape the same.
  const QByteArray exampleBytes = [&] {
    QFile f(office);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  // This example lies outside the examples folder, so it can be reached only by browsing and can
  // be deleted without touching the offered ones.
  const QString picked = file(QStringLiteral("picked.dst"));
  makeExample(picked);
  const QString target = file(QStringLiteral("fromexample"));
  QDir().mkpath(target);
  const QString copy = QDir::toNativeSeparators(target + QStringLiteral("/Copy.dst"));
  ASSERT_TRUE(typed(window, QStringLiteral("SHEETSET")));
  QToolButton* newButton = nullptr;
  // The button belongs to the palette that the typed command brings up. It must be visible, and
  // the command over, before the script's first step may click it.
  ASSERT_TRUE(processUntil([&] {
    newButton = window.findChild<QToolButton*>(QStringLiteral("tbNewSheetGroup"));
    return newButton && newButton->isVisible() && quiet(program.activeDocument());
  }));

  Script script;
  QWidget* w = nullptr;
  script.step(
    "the palette's button", [] { return true; }, [&] { click(newButton); });
  fromExampleSteps(script, w, seen, QStringLiteral("Copy"), target);
  // The second run is typed only when the first has closed its dialog and its file is there, so
  // the two runs cannot get mixed up.
  script.step(
    "finished", [&] { return exposedModal() == nullptr && QFileInfo::exists(copy); },
    [&] { typed(window, QStringLiteral("NEWSHEETSET")); });
  script.step(
    "Start again", [&] { return (w = wizardOn("Start")) != nullptr; },
    [&] {
      tick(child(w, "exampleSheetSet"));
      click(child(w, "nextButton"));
    });
  script.step(
    "browse", [&] { return (w = wizardOn("Drawing Sheet Set Template")) != nullptr; },
    [&] {
      tick(child(w, "exampleBrowseRadio"));
      click(child(w, "exampleBrowse"));
    });
  QWidget* chooser = nullptr;
  script.step(
    "Browse for Drawing Sheet Set",
    [&] {
      chooser = exposedModal();
      return chooser && chooser->windowTitle() == QLatin1String("Browse for Drawing Sheet Set");
    },
    [&] {
      // Takes the field by its object name and otherwise the first line edit in the chooser, so
      // the step works with either kind of dialog. The full path is typed, so the folder shown at
      // that moment does not matter.
      QLineEdit* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (!name)
        name = chooser->findChild<QLineEdit*>();
      retype(name, QDir::toNativeSeparators(picked));
      keys(chooser, {"Return"});
    });
  // Waits until the page's tool tip holds the browsed path, which shows that the choice has
  // arrived. While the chooser is still in front the page is null, and so is the path field looked
  // up in it.
  script.step(
    "picked",
    [&] {
      w = wizardOn("Drawing Sheet Set Template");
      auto* path = child<QLineEdit>(w, "examplePath");
      return path && path->toolTip() == QDir::toNativeSeparators(picked);
    },
    [&] {
      // The deletion falls between the choice and Next, so the page holds a path that was good
      // when picked and must notice on Next that it is gone.
      QFile::remove(picked);
      click(child(w, "nextButton"));
    });
  answer(script, messages, "deleted example refused", QMessageBox::Ok);
  script.step(
    "still the example page", [&] { return (w = wizardOn("Drawing Sheet Set Template")) != nullptr; },
    [&] {
      seen << w->windowTitle();
      click(child(w, "backButton"));
    });
  // Going back and taking the other starting point leads to a details page in the same wizard, so
  // the cancelling is tested after a change of route.
  script.step(
    "Start, existing drawings", [&] { return (w = wizardOn("Start")) != nullptr; },
    [&] {
      tick(child(w, "existingDrawings"));
      click(child(w, "nextButton"));
    });
  QString work;
  // The file's path is put together from the page itself, the tool tip for the folder and the name
  // field for the file, and the step waits until that file exists. It shows that the details page
  // alone already creates a file, and the path is kept for the checks after Cancel.
  script.step(
    "Details made the work file",
    [&] {
      w = wizardOn("Drawing Sheet Set Details");
      if (!w)
        return false;
      work = QDir(child<QLineEdit>(w, "sheetSetLocation")->toolTip())
               .filePath(child<QLineEdit>(w, "sheetSetName")->text() + QStringLiteral(".dst"));
      return QFileInfo::exists(work);
    },
    [&] {
      // Cutting three letters leaves the dot, so "X.dst" becomes "X." and then "X.dbl". The lock
      // has to be seen now, or its absence after Cancel would prove nothing.
      seen << "lock beside the work file=" +
                QString::number(QFileInfo::exists(work.left(work.size() - 3) + QStringLiteral("dbl")));
      keys(w, {"Escape"});
    });
  answer(script, messages, "Escape asks", QMessageBox::No);
  // After No the details page must be in front again, which only then lets the Cancel button be
  // clicked and the question be asked a second time.
  script.step(
    "kept", [&] { return (w = wizardOn("Drawing Sheet Set Details")) != nullptr; },
    [&] { click(child(w, "cancelButton")); });
  answer(script, messages, "Cancel asks", QMessageBox::Yes);
  script.step(
    "gone", [&] { return exposedModal() == nullptr; }, [] {});
  script.start();
  const bool finished = processUntil([&] { return script.done() && quiet(program.activeDocument()); });
  ASSERT_TRUE(finished) << "waiting for " << script.waitingFor().toStdString() << "\n"
                        << seen.join('\n').toStdString() << "\n"
                        << messages.join('\n').toStdString();
  // The first four entries come from the run that finished. The repeated step 2 title shows that
  // the refusal left the wizard on the example page, and "1" shows that the lock was there before
  // Cancel.
  EXPECT_EQ(
    seen, (QStringList{
            kWizard + "Drawing Sheet Set Template (Step 2 of 4)", "path=" + QDir::toNativeSeparators(office),
            kWizard + "Drawing Sheet Set Details (Step 3 of 4)", kWizard + "Finalize (Step 4 of 4)",
            kWizard + "Drawing Sheet Set Template (Step 2 of 4)", "lock beside the work file=1"}));
  EXPECT_EQ(messages, (QStringList{"Cannot find the specified drawing sheet set data (DST) file.",
                                   "Do you want to quit the Create Drawing Sheet Set wizard?",
                                   "Do you want to quit the Create Drawing Sheet Set wizard?"}));
  // The typed name replaces Office, and the sheets Cover, Plan and Stair are gone, while the
  // nested Details is kept in its place under Arch.
  EXPECT_EQ(shapeOfFile(copy), "Copy:Arch{Details{}},Mech{}");
  EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/Copy.dbl")));
  QFile example(office);
  ASSERT_TRUE(example.open(QIODevice::ReadOnly));
  EXPECT_EQ(example.readAll(), exampleBytes) << "the example is never written";
  EXPECT_FALSE(work.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(work));
  EXPECT_FALSE(QFileInfo::exists(work.left(work.size() - 3) + QStringLiteral("dbl")));
  // No file with "~" in its name and none beginning with "SsmExample" may stay among the examples,
  // whether from the finished run or from the cancelled one.
  EXPECT_TRUE(QDir(examples).entryList({QStringLiteral("*~*"), QStringLiteral("SsmExample*")}).isEmpty());
}

// Last in the file: after its _QUIT the program's hosts are ending, for any test after it too.
TEST_F(SheetSetWizardScreenTest, FromExistingDrawingsTypedAndFinished)
{
  if (!haveX())
    GTEST_SKIP() << "needs an X display and xdotool";
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString drawings = file(QStringLiteral("drawings"));
  // Writes Arch/a.dxf with the layouts Layout1 and Plan, and Mech/m.dxf with Layout1 alone. Two
  // folders with different layout counts make both the subsets and the numbering across them
  // visible in the result.
  const QStringList made = runEzdxf("import sys, os, ezdxf\n"
                                    "for path, extra in ((sys.argv[1], 'Plan'), (sys.argv[2], None)):\n"
                                    "    os.makedirs(os.path.dirname(path), exist_ok=True)\n"
                                    "    d = ezdxf.new('R2018')\n"
                                    "    d.modelspace().add_line((0, 0), (4, 3))\n"
                                    "    d.layouts.get('Layout1').page_setup()\n"
                                    "    if extra:\n"
                                    "        d.layouts.new(extra).page_setup()\n"
                                    "    d.saveas(path)\n"
                                    "print('made')\n",
                                    {drawings + "/Arch/a.dxf", drawings + "/Mech/m.dxf"});
  ASSERT_EQ(made, QStringList{"made"});
  // This folder is not created here, so the details page has to ask for it, and two levels are
  // missing, "sets" and "new" within it.
  const QString target = file(QStringLiteral("sets/new"));
  const QString created = QDir::toNativeSeparators(target + QStringLiteral("/Site.dst"));
  QStringList seen, messages;
  {
    // The inner block ends this program before the second one is constructed below, so the two
    // never exist together.
    RunningProgram program;
    openAndReady(program);
    if (HasFailure())
      return;
    CVyMainWindowImpl& window = *program.window;
    program.dialogWatch.stop();
    const QString location = CSheetgroupsHelper::getDefaultSheetGroupLocation().toQString();
    // Empty files are enough, as only the names have to be taken: with 1 and 2 in use the page
    // must propose NewDrawingSheetSet3.
    for (const char* name : {"NewDrawingSheetSet1.dst", "NewDrawingSheetSet2.dst"}) {
      QFile f(QDir(location).filePath(QLatin1String(name)));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    Script script;
    QWidget* w = nullptr;
    script.step(
      "typed", [] { return true; }, [&] { typed(window, QStringLiteral("NEWSHEETSET")); });
    script.step(
      "Start", [&] { return (w = wizardOn("Start")) != nullptr; },
      [&] {
        seen << w->windowTitle();
        seen << QStringLiteral("back hidden=%1").arg(child(w, "backButton")->isHidden());
        tick(child(w, "existingDrawings"));
        click(child(w, "nextButton"));
      });
    script.step(
      "Details", [&] { return (w = wizardOn("Drawing Sheet Set Details")) != nullptr; },
      [&] {
        seen << w->windowTitle();
        seen << "name=" + child<QLineEdit>(w, "sheetSetName")->text();
        // The location is noted from the tool tip and compared with the default folder, while the
        // field itself is retyped later.
        seen << "location=" + child<QLineEdit>(w, "sheetSetLocation")->toolTip();
        retype(child(w, "sheetSetName"), QString());
        click(child(w, "nextButton"));
      });
    answer(script, messages, "emptied name refused", QMessageBox::Ok);
    script.step(
      "a comma", [&] { return (w = wizardOn("Drawing Sheet Set Details")) != nullptr; },
      [&] {
        retype(child(w, "sheetSetName"), QStringLiteral("Bad,Name"));
        click(child(w, "nextButton"));
      });
    answer(script, messages, "comma refused", QMessageBox::Ok);
    // After the two refusals the name is set right and the folder becomes the one thing left to
    // object to, so the next box can only be the question about creating it.
    script.step(
      "a missing folder", [&] { return (w = wizardOn("Drawing Sheet Set Details")) != nullptr; },
      [&] {
        retype(child(w, "sheetSetName"), QStringLiteral("Site"));
        retype(child(w, "sheetSetLocation"), QDir::toNativeSeparators(target));
        keys(w, {"Tab"});
        click(child(w, "nextButton"));
      });
    answer(script, messages, "create the folder", QMessageBox::Yes);
    script.step(
      "Choose Sheets", [&] { return (w = wizardOn("Choose Sheets")) != nullptr; },
      [&] {
        seen << w->windowTitle();
        click(child(w, "importOptions"));
      });
    QWidget* options = nullptr;
    script.step(
      "Import Options",
      [&] {
        options = exposedModal();
        return options && options->windowTitle() == QLatin1String("Import Options");
      },
      [&] {
        // With subsets from folders alone, the chosen folder would itself become one. Ignoring the
        // top folder as well gives "Arch{...},Mech{...}" directly under the set and not inside
        // "drawings{...}".
        tick(child(options, "createSubsets"));
        tick(child(options, "ignoreTopFolder"));
        click(child(options, "okButton"));
      });
    script.step(
      "Browse...", [&] { return (w = wizardOn("Choose Sheets")) != nullptr; },
      [&] { click(child(w, "chooseSheetsBrowse")); });
    QFileDialog* folders = nullptr;
    script.step(
      "the folder chooser", [&] { return (folders = qobject_cast<QFileDialog*>(exposedModal())) != nullptr; },
      [&] {
        // The name "fileNameEdit" is that of the field in Qt's own file dialog, so this step
        // relies on the chooser being Qt's and not a native one.
        retype(folders->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")),
               QDir::toNativeSeparators(drawings));
        keys(folders, {"Return"});
      });
    script.step(
      "layouts listed",
      [&] {
        w = wizardOn("Choose Sheets");
        auto* tree = child<QTreeView>(w, "chooseSheetsTree");
        // Eight rows are the complete tree: drawings, Arch, a.dxf with Layout1 and Plan, Mech,
        // m.dxf with Layout1. Waiting for the full count keeps Next from being clicked while the
        // list is still filling.
        return tree && rowsOf(tree->model()).size() == 8;
      },
      [&] {
        // Streaming a list into a list adds its rows one by one, so they appear as eight separate
        // entries between the titles in the expected list.
        seen << rowsOf(child<QTreeView>(w, "chooseSheetsTree")->model());
        click(child(w, "nextButton"));
      });
    script.step(
      "Finalize", [&] { return (w = wizardOn("Finalize")) != nullptr; },
      [&] {
        seen << w->windowTitle();
        seen << "next=" + child<QPushButton>(w, "nextButton")->text();
        auto* summary = child<QTextEdit>(w, "summaryView");
        seen
          << QStringLiteral("summary names Site=%1").arg(summary && summary->toPlainText().contains("Site"));
        xscreen::grab(file(QStringLiteral("shots")), QStringLiteral("wizard-finalize"));
        click(child(w, "nextButton"));
      });
    script.step(
      "closed", [&] { return exposedModal() == nullptr && QFileInfo::exists(created); }, [] {});
    script.start();
    const bool finished = processUntil([&] { return script.done() && quiet(program.activeDocument()); });
    ASSERT_TRUE(finished) << "waiting for " << script.waitingFor().toStdString() << "\n"
                          << seen.join('\n').toStdString() << "\n"
                          << messages.join('\n').toStdString();
    EXPECT_EQ(seen,
              (QStringList{kWizard + "Start (Step 1 of 4)", "back hidden=1",
                           kWizard + "Drawing Sheet Set Details (Step 2 of 4)", "name=NewDrawingSheetSet3",
                           "location=" + QDir::toNativeSeparators(location),
                           kWizard + "Choose Sheets (Step 3 of 4)", "drawings", "  Arch", "    a.dxf",
                           "      Layout1", "      Plan", "  Mech", "    m.dxf", "      Layout1",
                           kWizard + "Finalize (Step 4 of 4)", "next=&Finish", "summary names Site=1"}));
    EXPECT_EQ(messages,
              (QStringList{"The name must be at least one character long.",
                           "The name contains unsupported characters.",
                           "The location entered is not an existing folder. Do you want to create the "
                           "folder?"}));
    // The numbers run on through the whole set and do not start again in each subset: Arch takes 1
    // and 2, so the sheet in Mech is 3.
    EXPECT_EQ(shapeOfFile(created), "Site:Arch{#1 Layout1,#2 Plan},Mech{#3 Layout1}");
    EXPECT_FALSE(QFileInfo::exists(target + "/Site.dbl"));
    // Its sheet template is the shipped DXF one, found without a browse.
    {
      dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
      dst::OdSmDatabasePtr db = manager->openDatabase(od(created));
      dst::OdSmDbLayoutReferencePtr dwt = db->getSheetSet()->getDefDwtLayout();
      ASSERT_FALSE(dwt.isNull());
      EXPECT_EQ(qs(dwt->getName()), QStringLiteral("A3 Sheet"));
      EXPECT_TRUE(qs(dwt->getFileName()).endsWith(QStringLiteral("Sheet Template.dxf")))
        << qs(dwt->getFileName()).toStdString();
      // Each subset made from a folder takes new sheets into that folder.
      QStringList locations;
      // Only the top level is walked, as both subsets lie there. A subset without a location gives
      // "Arch=" with nothing after it, which fails the comparison readably instead of following a
      // null reference.
      dst::OdSmEnum<dst::OdSmComponent> items = db->getSheetSet()->getSheetEnumerator();
      while (dst::OdSmComponentPtr item = items.next())
        if (auto* subset = dynamic_cast<dst::OdSmSubset*>(item.get()))
          locations << qs(subset->getName()) + "=" +
                         (subset->getNewSheetLocation().isNull()
                            ? QString()
                            : QDir::fromNativeSeparators(qs(subset->getNewSheetLocation()->getFileName())));
      EXPECT_EQ(locations, (QStringList{"Arch=" + drawings + "/Arch", "Mech=" + drawings + "/Mech"}));
      manager->closeDatabase(db.get());
    }
    auto* palette = dynamic_cast<CVySheetGroupPalettePanel*>(CVySheetGroupController::Get()->GetWidget());
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(processUntil([&] { return palette->getCurrentSheetSetPath() == created; }));
    EXPECT_TRUE(processUntil([&] { return sheetListRows(window).join('|').contains("Layout1"); }))
      << sheetListRows(window).join('|').toStdString();
    // The drawing that was current is as unedited as it was: no "*", no save question at exit.
    CVyDocument* first = program.activeDocument();
    // DBMOD is 0 as long as a drawing has no unsaved changes. The document is remembered because
    // the double-click below makes another one active, and this one is checked again after that.
    EXPECT_EQ(first->GetVyDatabase()->getDBMOD(), 0);

    // A double-click on a sheet opens its drawing; neither drawing is marked changed by that.
    auto* tree = window.findChild<QTreeView*>(QStringLiteral("sheetListTree"));
    ASSERT_NE(tree, nullptr);
    // A row under a collapsed parent has an empty visual rectangle, so the tree is expanded and
    // scrolled to the sheet before its position is taken.
    tree->expandAll();
    // The separator belongs to the search text, so the row is matched by the sheet's whole title
    // and not by some longer word that ends in "Plan".
    const QModelIndex plan = sheetRow(tree->model(), QStringLiteral(" - Plan"));
    ASSERT_TRUE(plan.isValid()) << sheetListRows(window).join('|').toStdString();
    tree->scrollTo(plan);
    const QPoint at = tree->viewport()->mapToGlobal(tree->visualRect(plan).center());
    xdotool({"mousemove", n(at.x() + 3), n(at.y() + 1)});
    // The two clicks are 80 ms apart, close enough together to count as a double-click.
    xdotool({"mousemove", "--sync", n(at.x()), n(at.y()), "click", "--repeat", "2", "--delay", "80", "1"});
    // Waits for an active document other than the first whose file is a.dxf, the drawing that
    // holds Plan. The quiet test lets the opening finish before DBMOD is read.
    ASSERT_TRUE(processUntil([&] {
      CVyDocument* active = program.activeDocument();
      return active && active != first && active->GetVyDatabase() &&
             QFileInfo(qs(active->GetVyDatabase()->getFilename())).fileName() == "a.dxf" && quiet(active);
    }));
    EXPECT_EQ(first->GetVyDatabase()->getDBMOD(), 0);
    EXPECT_EQ(program.activeDocument()->GetVyDatabase()->getDBMOD(), 0);
    expectQuitAsksNothing(program, window);
  }

  // A second run reads what was written.
  RunningProgram program;
  // This program starts after the first has quit and been destroyed, so the shape read next comes
  // from what stayed on disk, with the program running again.
  openAndReady(program);
  if (HasFailure())
    return;
  EXPECT_EQ(shapeOfFile(created), "Site:Arch{#1 Layout1,#2 Plan},Mech{#3 Layout1}");
}
} // namespace
