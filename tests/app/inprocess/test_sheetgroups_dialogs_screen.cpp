// The sheet set and subset property dialogs on an X server (label gl), in the program's own hosts
// as its entry starts them, opened as the palette opens them (over the main window, on the
// palette's current sheet set, under its write lock) and worked with xdotool's real keys and
// clicks. "Drawing Sheet Set Properties - Tower" shows the sheet set (empty cells for what it
// lacks, the model view locations joined by ";"); Tab and Backtab move across its tables and
// wrap; the storage location is chosen in the folder chooser; "Edit Custom Properties..." opens
// "Custom Properties", whose "Add" proposes "NONAME (2)" and refuses an emptied and a taken name;
// OK asks whether the changed location goes to the nested subsets, and Yes gives it to the
// grandchild too; the sheet set the palette saved holds the new values in a second run.
// "Subset Properties" refuses a sibling's name; "Select Sheet as Drawing Sheet Template" refuses a
// typed file that does not exist and one without initialized sheets. Blank names of the set, of a
// subset and of a custom property are refused.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

#include "DbHostAppServices.h"
#include "RxSystemServices.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Dialogs/CVyDlgEditCustomProperty.h"
#include "Sheetgroups/Dialogs/CVyDlgSelectSheetCreationTemplate.h"
#include "Sheetgroups/Dialogs/CVyDlgSheetGroupProperty.h"
#include "Sheetgroups/Dialogs/CVyDlgSubGroupProperty.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "SmSheetSet.h"
#include "app/program/commandline/runningprogram.h"
#include "cvycommandcontext.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;
using noru::test::xscreen::xdotool;

// od and qs go through std::wstring in both directions, so names and paths keep their wide
// characters and are not squeezed into an 8-bit encoding on the way.
OdString od(const QString& s) { return OdString(s.toStdWString()); }
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }
QString n(int v) { return QString::number(v); }

// Sheet set Tower: Level 1 { Rooms { Closets } }, Level 2; two model view locations; the custom
// properties NONAME (0) and NONAME (1) of the sheet set and "Checked by" of every sheet.
void makeSheetSet(const QString& path)
{
  // The tests depend on the exact shape built here: the creation order of the subsets is the order
  // factsOf reports them in, and the three custom properties come back in the order of the table
  // below.
  dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
  dst::OdSmDatabasePtr db = manager->createDatabase(od(path));
  dst::OdSmSheetSetPtr set = db->getSheetSet();
  set->setName(L"Tower");
  set->setDesc(L"Offices");
  set->setProjectNumber(L"P-7");
  for (const wchar_t* folder : {L"/models/a", L"/models/b"}) {
    dst::OdSmFileReferencePtr location = dst::OdSmFileReference::createObject();
    // The location is initialized with the resources collection as its owner before it is added to
    // that same collection; the properties below follow the same pattern with the property bag.
    location->initNew(set->getResources().get());
    location->setFileName(folder);
    set->getResources()->add(location);
  }
  const struct
  {
    const wchar_t* name;
    // Flag 1 marks the two names that belong to the sheet set, flag 2 the one meant for sheets.
    // Because (0) and (1) are taken, the add dialog is expected to propose NONAME (2); the flag 2
    // entry gives the dialog's last table a row for Backtab to land on.
    int flags;
  } properties[] = {{L"NONAME (0)", 1}, {L"NONAME (1)", 1}, {L"Checked by", 2}};
  for (const auto& p : properties) {
    dst::OdSmCustomPropertyValuePtr value = dst::OdSmCustomPropertyValue::createObject();
    value->initNew(set->getCustomPropertyBag().get());
    value->setValue(OdVariant(OdString(L"Value")));
    value->setFlags(p.flags);
    set->getCustomPropertyBag()->setProperty(p.name, value);
  }
  // Three levels below the set, so that passing a location on to nested subsets can be checked on
  // a grandchild (Closets) and not just on direct children.
  dst::OdSmSubsetPtr level1 = set->createSubset(L"Level 1", L"");
  dst::OdSmSubsetPtr rooms = level1->createSubset(L"Rooms", L"");
  rooms->createSubset(L"Closets", L"");
  set->createSubset(L"Level 2", L"");
  // The file has to be on disk before the palette opens it by path and before factsOf reads it
  // through another manager object.
  db->save();
}

// What a reader of its own finds in the file: description, location of the set and of each
// subset depth first ("name=location"), and the custom property names.
QStringList factsOf(const QString& path)
{
  dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
  // The positions matter to callers. For the fixture the list is 0 "Tower: Offices", 1 "Tower=", 2
  // "Level 1=", 3 "Rooms=", 4 "Closets=", 5 "Level 2=", 6 the property names joined by commas; a
  // test picks Level 1 with value(2).
  QStringList facts;
  try {
    dst::OdSmDatabasePtr db = manager->openDatabase(od(path));
    dst::OdSmSheetSetPtr set = db->getSheetSet();
    facts << qs(set->getName()) + ": " + qs(set->getDesc());
    // A std::function because the lambda calls itself. It takes a subset, and the sheet set is
    // passed as one too, so the root gets its "name=location" entry the same way. A missing
    // location leaves nothing after the equals sign.
    std::function<void(dst::OdSmSubset*)> walk = [&](dst::OdSmSubset* subset) {
      dst::OdSmFileReferencePtr location = subset->getNewSheetLocation();
      facts << qs(subset->getName()) + "=" + (location.isNull() ? QString() : qs(location->getFileName()));
      dst::OdSmEnum<dst::OdSmComponent> items = subset->getSheetEnumerator();
      // Enumeration ends at the first null component. The enumerator hands out general components,
      // so the cast picks the subsets and skips the rest; c keeps the component referenced while
      // walk goes down into it.
      for (dst::OdSmComponentPtr c = items.next(); !c.isNull(); c = items.next())
        if (auto* child = dynamic_cast<dst::OdSmSubset*>(c.get()))
          walk(child);
    };
    walk(set.get());
    QStringList names;
    for (const auto& entry : set->getCustomPropertyBag()->properties())
      names << qs(entry.name);
    facts << names.join(QLatin1Char(','));
  } catch (const OdError&) {
    // Facts collected before the exception stay in the list and this entry follows them, so a
    // comparison fails with a readable hint of how far the reading got instead of ending the test
    // with an exception.
    facts << QStringLiteral("unreadable");
  }
  return facts;
}

bool makeBareDrawing(OdDbHostAppServices* host, const QString& file)
{
  // The drawing is written just as the host creates it, with no layout set up in between. That is
  // what lets the template chooser refuse it for having no initialized sheets, although the file
  // exists.
  OdDbDatabasePtr db = host->createDatabase(true);
  OdStreamBufPtr out =
    odrxSystemServices()->createFile(od(file), Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateAlways);
  // False means the output file could not be created; the test asserts on the result, so the
  // script does not go on to type a path that has no file.
  if (out.isNull())
    return false;
  db->writeFile(out, OdDb::kDxf, OdDb::vAC32);
  return true;
}

bool quiet(CVyDocument* document)
{
  // No document or no command context counts as quiet, so a caller waiting for this is not held up
  // when there is nothing that could be running a command.
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return !context || context->IsQuiescent();
}

// Steps taken one after the other from a timer, also inside the dialogs' own event loops: each
// waits for its condition, then acts (keys and clicks go to X, which queues them for the program).
class Script
{
public:
  // The ready function is polled on timer ticks until it returns true, so it may run many times
  // and has to be cheap. Several steps also use it to store the dialog they found in a local of
  // the test. The functions capture such locals by reference, so these must outlive the script's
  // run.
  void step(const QString& what, std::function<bool()> ready, std::function<void()> act)
  {
    m_steps.push_back({what, std::move(ready), std::move(act)});
  }
  void start()
  {
    // The handler captures this, and the timer is a member, so the connection ends with the
    // Script. One tick runs at most one step, which leaves the program time to handle the queued
    // keys and clicks before the next condition is looked at.
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      if (m_busy || m_next >= m_steps.size() || !m_steps[m_next].ready())
        return;
      // Moved on first: an action may open a dialog whose loop runs the next steps.
      Step& s = m_steps[m_next++];
      // Ticks that arrive while an action runs are ignored. An action that itself entered a
      // dialog's loop would therefore hold up the steps meant for that dialog; the opening steps
      // avoid this by posting the call with a zero timer and returning at once.
      m_busy = true;
      s.act();
      m_busy = false;
    });
    m_timer.start(100);
  }
  // True as soon as the last action has begun, because the index moves on before the action runs.
  // The tests therefore also wait for their closed flag, which is set after the palette's dialog
  // calls have returned.
  bool done() const { return m_next >= m_steps.size(); }
  // Names the step whose condition has not come true yet, for the failure message; "-" when no
  // step is left.
  QString waitingFor() const { return m_next < m_steps.size() ? m_steps[m_next].what : QStringLiteral("-"); }

private:
  struct Step
  {
    QString what;
    std::function<bool()> ready;
    std::function<void()> act;
  };
  // Filled completely before start(): the timer handler holds a reference to an element while its
  // action runs, and adding a step then could move the elements.
  std::vector<Step> m_steps;
  size_t m_next = 0;
  bool m_busy = false;
  QTimer m_timer;
};

// Gives the active modal widget if it is a D, and null otherwise. The cast accepts derived
// classes, so modal<QDialog>() matches any dialog and its callers need a further check such as the
// title.
template <class D>
D* modal()
{
  QWidget* widget = QApplication::activeModalWidget();
  auto* dialog = qobject_cast<D*>(widget);
  // Visible in Qt's sense is not enough for real input: the native window must exist and be
  // exposed, or the X server would deliver the click or key to whatever lies there at that moment.
  return dialog && dialog->isVisible() && dialog->windowHandle() && dialog->windowHandle()->isExposed()
           ? dialog
           : nullptr;
}

// A message box shown now, its text recorded.
QMessageBox* messageBox() { return modal<QMessageBox>(); }

// X sends keys to the focused window, so the top-level window's id is used and not the one of an
// inner widget. With --sync xdotool returns after the focus has changed, so keys sent next do not
// go to the previous window.
void focusOn(QWidget* window) { xdotool({"windowfocus", "--sync", n(window->window()->winId())}); }

// The local point is turned into screen coordinates because xdotool moves the real pointer; Qt's
// values are handed over as X pixels, which agree at a scale factor of 1. The move is waited for
// before the button is pressed.
void clickAt(QWidget* widget, const QPoint& local)
{
  const QPoint global = widget->mapToGlobal(local);
  xdotool({"mousemove", "--sync", n(global.x()), n(global.y()), "click", "1"});
}
void click(QWidget* widget) { clickAt(widget, widget->rect().center()); }

// The name cell of a row: a click there edits the row's value.
void clickRow(QTableWidget* table, int row)
{
  // visualRect is in the viewport's coordinates, so the viewport is clicked and not the table;
  // with the table as origin, its headers and frame would shift the point.
  clickAt(table->viewport(), table->visualRect(table->model()->index(row, 0)).center());
}

// The names are sent as one key sequence in the given order, with a pause between them; "ctrl+a"
// is a single chord. The focus is set again on each call, since a dialog may have opened or closed
// since the last one.
void keys(QWidget* window, const QStringList& names)
{
  focusOn(window);
  xdotool(QStringList{"key", "--delay", "60"} + names);
}
void type(QWidget* window, const QString& text)
{
  focusOn(window);
  // The double dash ends xdotool's options, so text that starts with a dash is typed and not
  // parsed. Leading and lone spaces are kept too, which the blank name test relies on.
  xdotool({"type", "--delay", "20", "--", text});
}

QAbstractButton* buttonOf(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
  // A dialog may hold several button boxes, so the first one that has the wanted standard button
  // decides. Null comes back if none has it; the callers click the result unchecked, so they must
  // ask for a button the dialog really has.
  for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
    if (QAbstractButton* button = box->button(which))
      return button;
  return nullptr;
}

// The current row alone does not show that typing will reach a cell, so a widget in the current
// cell is required as well. The column is not compared: clickRow hits column 0 while the editor
// may open in another one.
bool editing(QTableWidget* table, int row)
{
  const QModelIndex current = table->currentIndex();
  return current.isValid() && current.row() == row && table->indexWidget(current) != nullptr;
}

// A message box shown: its text noted, then Return.
void noteAndClose(Script& script, QStringList& messages, const char* what)
{
  // The box is looked up again inside the action because the condition keeps no pointer. The text
  // is stored before Return closes the box, and messages must outlive the script, as it is
  // captured by reference.
  script.step(
    what, [] { return messageBox() != nullptr; },
    [&messages] {
      QMessageBox* box = messageBox();
      messages << box->text();
      keys(box, {"Return"});
    });
}

// The sheet set's property dialog, then the subset's, as the palette opens them; `closed` once both are.
void openSetThenSubset(Script& script, CVySheetGroupPalettePanel* palette, dst::OdSmSubset* subset,
                       dst::OdSmSheetSet* set, bool& closed)
{
  // Ready at once, so the script's first tick opens the set's dialog. The raw pointers are kept
  // until the posted call runs, so the caller must hold smart pointers to the subset and the set
  // for that long.
  script.step(
    "open", [] { return true; },
    [palette, subset, set, &closed] {
      // The two palette calls run one after the other: the subset dialog comes up when the set's
      // dialog has been closed, so a script has to close the first before it waits for the second.
      // closed is set when the second call returns.
      QTimer::singleShot(0, [palette, subset, set, &closed] {
        palette->rmbSheetSetProperty();
        palette->rmbSubsetProperty(subset, set);
        closed = true;
      });
    });
}

class SheetGroupDialogsScreenTest : public ProgramRunTest
{
protected:
  bool haveX() const
  {
    // Both are needed: on another Qt platform plugin the windows would have no X ids for xdotool
    // to address, and without the tool no input could be sent. The tests skip when this is false.
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
  }

  // The sheet set opened in the palette as a user does, typed after SSMATTACHDST; the palette.
  CVySheetGroupPalettePanel* openInPalette(RunningProgram& program, const QString& path)
  {
    CVyMainWindowImpl& window = *program.window;
    CVyDocument* document = program.activeDocument();
    if (!xdotool({"windowfocus", "--sync", n(window.winId())}) ||
        !xdotool({"type", "--delay", "20", "--", "SSMATTACHDST"}) || !xdotool({"key", "Return"}))
      return nullptr;
    // The path is typed by a child process that is started and not waited for, so the event loop
    // in processUntil below can serve the command's prompt while the keys come in. The half second
    // before it starts gives the command time to ask.
    QProcess answering;
    QTimer::singleShot(500, &window, [&answering, path] {
      // The path is passed as the shell's $1 and not pasted into the script text, so spaces or
      // shell characters in it arrive as one argument; the extra "sh" fills $0. The short sleep
      // lets the typed text arrive before Return.
      answering.start(
        "sh", {"-c", "xdotool type --delay 20 -- \"$1\" && sleep 0.3 && xdotool key Return", "sh", path});
    });
    // Before the timer fires the process is also in the state NotRunning. The program name is
    // empty until start() has been called, so that check keeps the wait from ending before
    // anything was typed.
    if (!processUntil([&] {
          return !answering.program().isEmpty() && answering.state() == QProcess::NotRunning &&
                 quiet(document);
        }))
      return nullptr;
    auto* palette = dynamic_cast<CVySheetGroupPalettePanel*>(CVySheetGroupController::Get()->GetWidget());
    // A quiet command does not yet mean that the palette shows the set, so its current path is
    // waited for, compared with native separators as the palette reports it.
    if (!palette ||
        !processUntil([&] { return palette->getCurrentSheetSetPath() == QDir::toNativeSeparators(path); }))
      return nullptr;
    return palette;
  }
};

TEST_F(SheetGroupDialogsScreenTest, PropertyDialogsShowEditAndSaveTheSheetSet)
{
  if (!haveX())
    GTEST_SKIP() << "needs an X display and xdotool";
  const QString tower = file(QStringLiteral("Tower.dst"));
  const QString sheets = file(QStringLiteral("Sheets"));
  QDir().mkpath(sheets);
  QStringList seen;     // what the dialogs showed, in order
  QStringList messages; // the message boxes' texts
  {
    // The first run lives in this block, so the program and its palette are gone before the second
    // one opens the same file. The paths and the two lists are declared outside because both runs
    // use them.
    RunningProgram program;
    ASSERT_TRUE(program.window);
    CVyMainWindowImpl& window = *program.window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    window.setGeometry(20, 20, 1200, 850);
    ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
    makeSheetSet(tower);
    CVySheetGroupPalettePanel* palette = openInPalette(program, tower);
    ASSERT_NE(palette, nullptr) << program.dialogs.join('|').toStdString();
    // Stopped once the palette has the set: from here on the script's own steps look for the
    // dialogs and answer them.
    program.dialogWatch.stop();

    // The conditions store the dialogs they find in such locals, and later steps use them. A
    // pointer is good only while its dialog lives, so steps that come back from a nested dialog
    // wait for the right modal type before they touch it.
    CVyDlgSheetGroupProperty* dialog = nullptr;
    bool closed = false;
    QWidget* parentSeen = nullptr;
    Script script;
    script.step(
      "open", [] { return true; },
      [&] {
        QTimer::singleShot(0, [&] {
          palette->rmbSheetSetProperty();
          closed = true;
        });
      });
    script.step(
      "the dialog", [&] { return (dialog = modal<CVyDlgSheetGroupProperty>()) != nullptr; },
      [&] {
        // Noted while the dialog is open and compared after the script has ended, when the dialog
        // itself can no longer be asked.
        parentSeen = dialog->parentWidget();
        seen << dialog->windowTitle();
        QTableWidget* set = dialog->sheetSetTable();
        // A name column narrower than its content adds an entry to seen, which then differs from
        // the expected list and fails the test. The cast is needed because sizeHintForColumn is
        // public in QAbstractItemView but protected in QTableView.
        for (QTableWidget* table : dialog->findChildren<QTableWidget*>())
          if (table->isVisible() && table->rowCount() > 0 &&
              table->columnWidth(0) < static_cast<QAbstractItemView*>(table)->sizeHintForColumn(0))
            seen << "labels cut: " + table->item(0, 0)->text();
        for (int row : {2, 3, 4, 5, 6})
          seen << set->item(row, 0)->text() + "=" + set->item(row, 1)->text();
        seen << "Drawing sheet storage location=" + dialog->sheetCreationTable()->item(0, 1)->text();
        clickRow(set, 2);
      });
    script.step(
      "description edited", [&] { return editing(dialog->sheetSetTable(), 2); },
      [&] {
        // Selecting the old text first makes the typing replace "Offices" and not extend it. Tab
        // then leaves the cell, which the next step sees as an editor in row 3.
        keys(dialog, {"ctrl+a"});
        type(dialog, "All levels");
        keys(dialog, {"Tab"});
      });
    script.step(
      "Tab to the model view", [&] { return editing(dialog->sheetSetTable(), 3); },
      [&] { keys(dialog, {"shift+Tab"}); });
    script.step(
      "Backtab to the description", [&] { return editing(dialog->sheetSetTable(), 2); },
      [&] {
        // Read after Tab has left the cell and Backtab has returned to it, so this checks the text
        // the table took over from the editor and not what the editor happens to show.
        seen << "description=" + dialog->sheetSetTable()->item(2, 1)->text();
        clickRow(dialog->sheetSetTable(), 0);
      });
    // Row 0 of this table is the start of the whole Tab order, so Shift+Tab from here has to wrap
    // round to the last table, where row 0 holds the sheets' custom property.
    script.step(
      "name edited", [&] { return editing(dialog->sheetSetTable(), 0); },
      [&] { keys(dialog, {"shift+Tab"}); });
    script.step(
      "Backtab wraps to the last table", [&] { return editing(dialog->sheetCustomTable(), 0); },
      [&] { clickRow(dialog->sheetCreationTable(), 2); });
    // From row 2 of the creation table Tab leaves the table and enters the first row of the set's
    // custom properties, which checks the crossing between two tables in the forward direction.
    script.step(
      "prompt edited", [&] { return editing(dialog->sheetCreationTable(), 2); },
      [&] { keys(dialog, {"Tab"}); });
    script.step(
      "Tab into the custom properties", [&] { return editing(dialog->sheetSetCustomTable(), 0); },
      [&] {
        // This Escape is for the cell editor: the next steps need the property dialog still open
        // and click into row 4 of its first table.
        keys(dialog, {"Escape"});
        clickRow(dialog->sheetSetTable(), 4);
      });
    // The sheet view buttons open the palette's block choosers; Escape leaves everything as it was.
    const auto chooser = [&](int row, const char* button, const QString& title) {
      // The steps run long after this lambda has returned, so its parameters row, button and title
      // are captured by value, while the test's own locals may be captured by reference.
      script.step(
        button, [&, row] { return editing(dialog->sheetSetTable(), row); },
        [&, button] {
          // The browse button sits inside the editor placed in the current cell and is found there
          // by its object name, so it exists only while that cell is being edited; the condition
          // above ensures this.
          QWidget* editor = dialog->sheetSetTable()->indexWidget(dialog->sheetSetTable()->currentIndex());
          click(editor->findChild<QToolButton*>(QLatin1String(button)));
        });
      script.step(
        title,
        [title] {
          // Any dialog passes the cast, so the title has to tell the chooser from the property
          // dialog that may still be the active one on an early tick.
          QDialog* shown = modal<QDialog>();
          return shown && shown->windowTitle() == title;
        },
        [&] {
          QDialog* shown = modal<QDialog>();
          seen << shown->windowTitle();
          keys(shown, {"Escape"});
        });
    };
    chooser(4, "LabelBlockViews", QStringLiteral("Select Block"));
    script.step(
      "back from Select Block", [&] { return modal<CVyDlgSheetGroupProperty>() != nullptr; },
      [&] { clickRow(dialog->sheetSetTable(), 5); });
    chooser(5, "CalloutBlocks", QStringLiteral("List of Blocks"));
    script.step(
      "back from List of Blocks", [&] { return modal<CVyDlgSheetGroupProperty>() != nullptr; },
      [&] { clickRow(dialog->sheetCreationTable(), 0); });
    script.step(
      "location browse cell", [&] { return editing(dialog->sheetCreationTable(), 0); },
      [&] {
        QWidget* editor =
          dialog->sheetCreationTable()->indexWidget(dialog->sheetCreationTable()->currentIndex());
        click(editor->findChild<QToolButton*>(QStringLiteral("SheetStorageLocation")));
      });
    QFileDialog* folders = nullptr;
    script.step(
      "the folder chooser", [&] { return (folders = modal<QFileDialog>()) != nullptr; },
      [&] {
        // "fileNameEdit" is the object name of the line edit in Qt's own file dialog. A native
        // platform dialog has no such child widget, so this step relies on the Qt one being shown.
        auto* name = folders->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        click(name);
        keys(folders, {"ctrl+a"});
        type(folders, sheets);
        keys(folders, {"Return"});
      });
    script.step(
      "location chosen",
      [&] {
        // The dialog being active again is not enough: the cell must already show the chosen
        // folder, or the next click could come before the location was taken over.
        return modal<CVyDlgSheetGroupProperty>() &&
               dialog->sheetCreationTable()->item(0, 1)->text() == QDir::toNativeSeparators(sheets);
      },
      [&] { click(dialog->findChild<QPushButton*>(QStringLiteral("editCustomPropertiesButton"))); });
    CVyDlgEditCustomProperty* custom = nullptr;
    CVyDlgAddCustomProperty* add = nullptr;
    script.step(
      "Custom Properties", [&] { return (custom = modal<CVyDlgEditCustomProperty>()) != nullptr; },
      [&] {
        seen << custom->windowTitle();
        click(custom->findChild<QPushButton*>(QStringLiteral("addButton")));
      });
    script.step(
      "Add Custom Property", [&] { return (add = modal<CVyDlgAddCustomProperty>()) != nullptr; },
      [&] {
        seen << add->windowTitle() + ": " + add->nameField()->text();
        click(add->nameField());
        keys(add, {"ctrl+a", "BackSpace"});
        click(buttonOf(add, QDialogButtonBox::Ok));
      });
    const auto answered = [&](const char* what) { noteAndClose(script, messages, what); };
    answered("emptied name refused");
    script.step(
      "name typed", [&] { return modal<CVyDlgAddCustomProperty>() != nullptr; },
      [&] {
        // No select-all here, since the field was emptied before the refusal. The next attempt
        // does need it, because the refused "NONAME (0)" is still in the field and "Client" would
        // be added to it.
        click(add->nameField());
        type(add, "NONAME (0)");
        click(buttonOf(add, QDialogButtonBox::Ok));
      });
    answered("taken name refused");
    script.step(
      "a free name", [&] { return modal<CVyDlgAddCustomProperty>() != nullptr; },
      [&] {
        click(add->nameField());
        keys(add, {"ctrl+a"});
        type(add, "Client");
        click(buttonOf(add, QDialogButtonBox::Ok));
      });
    script.step(
      "added",
      [&] {
        // The new name must show up in the list of this dialog before OK. The following step then
        // waits for it in the property dialog's own table, which checks that it was handed back.
        return modal<CVyDlgEditCustomProperty>() &&
               !custom->table()->findItems("Client", Qt::MatchExactly).isEmpty();
      },
      [&] { click(buttonOf(custom, QDialogButtonBox::Ok)); });
    script.step(
      "OK",
      [&] {
        return modal<CVyDlgSheetGroupProperty>() &&
               !dialog->sheetSetCustomTable()->findItems("Client", Qt::MatchExactly).isEmpty();
      },
      [&] { click(buttonOf(dialog, QDialogButtonBox::Ok)); });
    script.step(
      "nested subsets question", [] { return messageBox() != nullptr; },
      [&] {
        QMessageBox* box = messageBox();
        messages << box->text();
        // Yes is clicked explicitly, so the answer does not depend on which button is the default
        // one.
        click(box->button(QMessageBox::Yes));
      });
    script.start();
    // Both parts are needed: the steps have all been started, and the palette's call has returned,
    // so what it does after the dialog closes is finished before the file is read.
    const bool finished = processUntil([&] { return script.done() && closed; });
    ASSERT_TRUE(finished) << "waiting for " << script.waitingFor().toStdString() << "\n"
                          << seen.join('\n').toStdString() << "\n"
                          << messages.join('\n').toStdString();
    EXPECT_EQ(parentSeen, static_cast<QWidget*>(&window));
    // One comparison covers order and content: cells without a value end in a bare equals sign,
    // and a "labels cut" entry anywhere would break the match.
    EXPECT_EQ(seen, (QStringList{"Drawing Sheet Set Properties - Tower", "Description=Offices",
                                 "Model view=/models/a;/models/b",
                                 "Label block for views=", "Callout blocks=", "Page layout overrides file=",
                                 "Drawing sheet storage location=", "description=All levels", "Select Block",
                                 "List of Blocks", "Custom Properties", "Add Custom Property: NONAME (2)"}));
    // The question lists the storage location alone, although the description and the custom
    // properties were changed too; those are not offered to the nested subsets.
    EXPECT_EQ(
      messages,
      (QStringList{"The name must be at least one character long.",
                   "The name is already in use.\nPlease enter a different name.",
                   "Changes were made to the drawing sheet set \"Tower\", that can be also applied to its "
                   "nested subsets.\n\nChanges made:\n\tDrawing sheet storage location\n\nApply changes to "
                   "nested subsets?"}));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Tower.dbl")))) << "the write lock is given back";
    const QString place = QDir::toNativeSeparators(sheets);
    // Every entry carries the chosen folder, down to Closets, which is two levels below the
    // subset's parent set entry; the added property comes after the three original ones.
    EXPECT_EQ(factsOf(tower), (QStringList{"Tower: All levels", "Tower=" + place, "Level 1=" + place,
                                           "Rooms=" + place, "Closets=" + place, "Level 2=" + place,
                                           "NONAME (0),NONAME (1),Checked by,Client"}));
  }

  // A second run shows what was saved; the subset dialog and the template chooser refuse.
  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  window.setGeometry(20, 20, 1200, 850);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  const QString bare = file(QStringLiteral("bare.dxf"));
  // Made after the program has started because it needs the host services of this run, and before
  // the script that types its path.
  ASSERT_TRUE(makeBareDrawing(program.hub.GetHostAppServices(), bare));
  CVySheetGroupPalettePanel* palette = openInPalette(program, tower);
  ASSERT_NE(palette, nullptr) << program.dialogs.join('|').toStdString();
  program.dialogWatch.stop();
  // Taken from the palette's open database and not from a fresh reading of the file, so the
  // dialogs work on the same objects that are checked at the end. The first component listed is
  // Level 1; the cast gives null if it is no subset, hence the assertion.
  dst::OdSmSheetSetPtr set = palette->getCurrentSmDb()->getSheetSet();
  dst::OdSmSubsetPtr level1 = dst::OdSmSubset::cast(set->getSheetEnumerator().next().get());
  ASSERT_FALSE(level1.isNull());

  seen.clear();
  messages.clear();
  bool closed = false;
  CVyDlgSheetGroupProperty* dialog = nullptr;
  CVyDlgSubGroupProperty* subset = nullptr;
  CVyDlgSelectSheetCreationTemplate* chooser = nullptr;
  Script script;
  openSetThenSubset(script, palette, level1.get(), set.get(), closed);
  script.step(
    "the saved values", [&] { return (dialog = modal<CVyDlgSheetGroupProperty>()) != nullptr; },
    [&] {
      // Row 1 of the pair comes from the creation table: the saved description and folder must be
      // shown before Escape closes the dialog and lets the subset's dialog open.
      seen << dialog->sheetSetTable()->item(2, 1)->text() << dialog->sheetCreationTable()->item(0, 1)->text();
      keys(dialog, {"Escape"});
    });
  script.step(
    "Subset Properties", [&] { return (subset = modal<CVyDlgSubGroupProperty>()) != nullptr; },
    [&] {
      seen << subset->windowTitle();
      clickRow(subset->table(), 0);
    });
  script.step(
    "subset name edited", [&] { return editing(subset->table(), 0); },
    [&] {
      keys(subset, {"ctrl+a"});
      // "Level 2" is the name of the sibling made next to Level 1 in the fixture, so OK has to
      // bring up the name conflict.
      type(subset, "Level 2");
      click(buttonOf(subset, QDialogButtonBox::Ok));
    });
  script.step(
    "sibling's name refused", [] { return messageBox() != nullptr; },
    [&] {
      QMessageBox* box = messageBox();
      messages << box->windowTitle() + ": " + box->text();
      keys(box, {"Return"});
    });
  script.step(
    "template browse cell", [&] { return modal<CVyDlgSubGroupProperty>() != nullptr; },
    [&] { clickRow(subset->table(), 3); });
  script.step(
    "template cell", [&] { return editing(subset->table(), 3); },
    [&] {
      QWidget* editor = subset->table()->indexWidget(subset->table()->currentIndex());
      click(editor->findChild<QToolButton*>(QStringLiteral("SheetCreationTemplate")));
    });
  // Only the path is built and no file is created, so the chooser has something to report as not
  // found. The same string is put into the expected message.
  const QString missing = file(QStringLiteral("missing.dwt"));
  script.step(
    "the template chooser", [&] { return (chooser = modal<CVyDlgSelectSheetCreationTemplate>()) != nullptr; },
    [&] {
      seen << chooser->windowTitle();
      click(chooser->fileNameField());
      type(chooser, missing);
      click(buttonOf(chooser, QDialogButtonBox::Ok));
    });
  script.step(
    "missing file refused", [] { return messageBox() != nullptr; },
    [&] {
      QMessageBox* box = messageBox();
      messages << box->text();
      keys(box, {"Return"});
    });
  script.step(
    "a file without sheets", [&] { return modal<CVyDlgSelectSheetCreationTemplate>() != nullptr; },
    [&] {
      click(chooser->fileNameField());
      // After the first refusal the field still holds the missing path, so it is selected and
      // replaced as a whole.
      keys(chooser, {"ctrl+a"});
      type(chooser, bare);
      click(buttonOf(chooser, QDialogButtonBox::Ok));
    });
  script.step(
    "file without sheets refused", [] { return messageBox() != nullptr; },
    [&] {
      QMessageBox* box = messageBox();
      messages << box->text();
      keys(box, {"Return"});
    });
  // The dialogs are closed from the inside out: the chooser first, then the subset dialog below
  // it, and the latter's return sets closed.
  script.step(
    "chooser cancelled", [&] { return modal<CVyDlgSelectSheetCreationTemplate>() != nullptr; },
    [&] { click(buttonOf(chooser, QDialogButtonBox::Cancel)); });
  script.step(
    "subset cancelled", [&] { return modal<CVyDlgSubGroupProperty>() != nullptr; },
    [&] { click(buttonOf(subset, QDialogButtonBox::Cancel)); });
  script.start();
  const bool finished = processUntil([&] { return script.done() && closed; });
  ASSERT_TRUE(finished) << "waiting for " << script.waitingFor().toStdString() << "\n"
                        << seen.join('\n').toStdString() << "\n"
                        << messages.join('\n').toStdString();
  EXPECT_EQ(seen, (QStringList{"All levels", QDir::toNativeSeparators(sheets), "Subset Properties",
                               "Select Sheet as Drawing Sheet Template"}));
  EXPECT_EQ(
    messages,
    (QStringList{"Drawing Sheet - Name Already Exists: The name, Level 2, is already in use.",
                 QStringLiteral("File \"%1\" not found. Please enter correct file name.").arg(missing),
                 "The selected file does not contain any initialized sheets. Please select a different "
                 "file."}));
  // The refused rename must have left no trace, neither in the palette's open object here nor in
  // the file, where entry 2 of the facts is Level 1.
  EXPECT_EQ(qs(level1->getName()), QStringLiteral("Level 1"));
  EXPECT_EQ(factsOf(tower).value(2), "Level 1=" + QDir::toNativeSeparators(sheets));
}

// Blank names are refused where they are typed: the sheet set's and a subset's name in their
// property dialogs and a new custom property's; the saved set keeps what it had.
TEST_F(SheetGroupDialogsScreenTest, BlankNamesAreRefusedAndTheSetKeepsItsNames)
{
  if (!haveX())
    GTEST_SKIP() << "needs an X display and xdotool";
  const QString tower = file(QStringLiteral("Tower.dst"));
  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  window.setGeometry(20, 20, 1200, 850);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  makeSheetSet(tower);
  // The state on disk before the palette opens the set; the same facts are read at the end, so any
  // saved change to a name, a location or the property list would show.
  const QStringList before = factsOf(tower);
  CVySheetGroupPalettePanel* palette = openInPalette(program, tower);
  ASSERT_NE(palette, nullptr) << program.dialogs.join('|').toStdString();
  program.dialogWatch.stop();
  dst::OdSmSheetSetPtr set = palette->getCurrentSmDb()->getSheetSet();
  dst::OdSmSubsetPtr level1 = dst::OdSmSubset::cast(set->getSheetEnumerator().next().get());
  ASSERT_FALSE(level1.isNull());

  QStringList messages;
  bool closed = false;
  CVyDlgSheetGroupProperty* dialog = nullptr;
  CVyDlgEditCustomProperty* custom = nullptr;
  CVyDlgAddCustomProperty* add = nullptr;
  CVyDlgSubGroupProperty* subset = nullptr;
  Script script;
  const auto answered = [&](const char* what) { noteAndClose(script, messages, what); };
  openSetThenSubset(script, palette, level1.get(), set.get(), closed);
  script.step(
    "the sheet set dialog", [&] { return (dialog = modal<CVyDlgSheetGroupProperty>()) != nullptr; },
    [&] { click(dialog->findChild<QPushButton*>(QStringLiteral("editCustomPropertiesButton"))); });
  script.step(
    "Custom Properties", [&] { return (custom = modal<CVyDlgEditCustomProperty>()) != nullptr; },
    [&] { click(custom->findChild<QPushButton*>(QStringLiteral("addButton"))); });
  script.step(
    "Add Custom Property", [&] { return (add = modal<CVyDlgAddCustomProperty>()) != nullptr; },
    [&] {
      click(add->nameField());
      keys(add, {"ctrl+a"});
      // Spaces alone count as blank. The field is not empty here, which makes this a different
      // case from the emptied name in the first test.
      type(add, "   ");
      click(buttonOf(add, QDialogButtonBox::Ok));
    });
  answered("blank property name refused");
  // A refusal leaves the add dialog open, so it and the list dialog are cancelled one by one to
  // get back to the set's properties.
  script.step(
    "property cancelled", [&] { return modal<CVyDlgAddCustomProperty>() != nullptr; },
    [&] { click(buttonOf(add, QDialogButtonBox::Cancel)); });
  script.step(
    "custom properties cancelled", [&] { return modal<CVyDlgEditCustomProperty>() != nullptr; },
    [&] { click(buttonOf(custom, QDialogButtonBox::Cancel)); });
  script.step(
    "back in the sheet set dialog", [&] { return modal<CVyDlgSheetGroupProperty>() != nullptr; },
    [&] { clickRow(dialog->sheetSetTable(), 0); });
  script.step(
    "set name edited", [&] { return editing(dialog->sheetSetTable(), 0); },
    [&] {
      keys(dialog, {"ctrl+a"});
      type(dialog, "  ");
      // OK is clicked with the cell still in editing, so the dialog has to take the two spaces
      // from the open editor to notice that the name is blank.
      click(buttonOf(dialog, QDialogButtonBox::Ok));
    });
  answered("blank set name refused");
  script.step(
    "set dialog cancelled", [&] { return modal<CVyDlgSheetGroupProperty>() != nullptr; },
    [&] { click(buttonOf(dialog, QDialogButtonBox::Cancel)); });
  script.step(
    "Subset Properties", [&] { return (subset = modal<CVyDlgSubGroupProperty>()) != nullptr; },
    [&] { clickRow(subset->table(), 0); });
  script.step(
    "subset name edited", [&] { return editing(subset->table(), 0); },
    [&] {
      // Here the name is removed entirely instead of being replaced by spaces, so the three
      // refusals cover both kinds of blank input.
      keys(subset, {"ctrl+a", "BackSpace"});
      click(buttonOf(subset, QDialogButtonBox::Ok));
    });
  answered("emptied subset name refused");
  script.step(
    "subset cancelled", [&] { return modal<CVyDlgSubGroupProperty>() != nullptr; },
    [&] { click(buttonOf(subset, QDialogButtonBox::Cancel)); });
  script.start();
  const bool finished = processUntil([&] { return script.done() && closed; });
  ASSERT_TRUE(finished) << "waiting for " << script.waitingFor().toStdString() << "\n"
                        << messages.join('\n').toStdString();
  const QString refused = QStringLiteral("The name must be at least one character long.");
  // One refusal from each place, in the order of the script: the new custom property, the sheet
  // set, the subset. A missing or additional box changes the list's length and fails the
  // comparison.
  EXPECT_EQ(messages, (QStringList{refused, refused, refused}));
  EXPECT_EQ(qs(set->getName()), QStringLiteral("Tower"));
  EXPECT_EQ(qs(level1->getName()), QStringLiteral("Level 1"));
  EXPECT_EQ(factsOf(tower), before);
}
} // namespace
