/*
 * Sends input through the X server rather than as Qt events, so an effect shows up some time after
 * the call, once the event loop has run; most actions are therefore followed by a wait on visible
 * state. Menus and dialogs hold the caller in their own loop, and a timer-driven list of steps
 * goes on working inside it. Results are read back by opening the saved sheet set by its path. In
 * the fixture, the files are made first, since that sets the path that retargeting and attaching
 * use; retargeting comes before attaching, and attaching needs a shown window with an active
 * document.
 */
#pragma once

// What the sheet set palette's screen tests share: real clicks and keys through xdotool, steps run
// from a timer inside the dialogs' and menus' own loops, the saved sheet set read back, and a
// fixture that writes a small sheet set and opens it in the palette of the program's own hosts.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "DbLayout.h"
#include "SmSheetSet.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Dialogs/CVyDlgImportLayout.h"
#include "Sheetgroups/Dialogs/CVyDlgSheetProperty.h"
#include "Sheetgroups/Palette/CVyDlgDrawingSheetOrFileMissing.h"
#include "Sheetgroups/Palette/CVyDlgNewSheet.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "app/program/commandline/runningprogram.h"
#include "cvycommandcontext.h"
#include "cvyfiledata.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "cvypreviewwidget.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;
using noru::test::xscreen::xdotool;

inline OdString od(const QString& s) { return OdString(s.toStdWString()); }
inline QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }
inline QString n(int v) { return QString::number(v); }

// No document, or a document without a command context, counts as quiet, so a caller that must
// have a document checks for that separately.
inline bool quiet(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return !context || context->IsQuiescent();
}

// Gives null until the active modal widget is a D whose native window is exposed. Being modal is
// not enough: a click sent before the window is on the screen would land on whatever lies there.
template <class D>
D* modal()
{
  auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
  return dialog && dialog->isVisible() && dialog->windowHandle() && dialog->windowHandle()->isExposed()
           ? dialog
           : nullptr;
}

// Accepts any child widget, since the focus is given to its top-level window; --sync waits for the
// focus to arrive, so that keys sent next do not go to another window.
inline void focusOn(QWidget* window) { xdotool({"windowfocus", "--sync", n(window->window()->winId())}); }
// The pointer is moved away first: a synced move to where it already is would wait forever.
inline bool clickGlobal(const QPoint& at, int button = 1)
{
  // For (200, 100) the pointer goes to (203, 101), then to (200, 100). The second move and the
  // click share one xdotool call, so the button is pressed only after the synced move has ended.
  return xdotool({"mousemove", n(at.x() + 3), n(at.y() + 1)}) &&
         xdotool({"mousemove", "--sync", n(at.x()), n(at.y()), "click", n(button)});
}
inline void click(QWidget* widget) { clickGlobal(widget->mapToGlobal(widget->rect().center())); }
inline void type(QWidget* window, const QString& text)
{
  focusOn(window);
  // The "--" ends the options, so a text that starts with a dash is typed and not parsed.
  xdotool({"type", "--delay", "20", "--", text});
}

// Compares without mnemonic marks: "&OK" is found as "OK". Hidden buttons are passed over, and
// null means that no visible one matches.
inline QAbstractButton* buttonNamed(QWidget* dialog, const QString& text)
{
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
    if (button->isVisible() && button->text().remove('&') == text)
      return button;
  return nullptr;
}

inline QMenu* openMenu()
{
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(widget))
      if (menu->isVisible() && menu->objectName() == QLatin1String("sheetListMenu"))
        return menu;
  return nullptr;
}

// One string per row: "-" for a separator, ">Text" for a submenu, "Text (off)" for a disabled
// entry. A submenu gets no "(off)" even when disabled, and mnemonic ampersands stay in the text.
inline QStringList rowsOf(QMenu* menu)
{
  QStringList rows;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator())
      rows << QStringLiteral("-");
    else if (action->menu())
      rows << QStringLiteral(">") + action->text();
    else
      rows << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
  }
  return rows;
}

// Steps taken one after the other from a timer, also inside the dialogs' and menus' own loops.
class Script
{
public:
  // ready is polled at each tick until it holds, so it should be cheap and free of side effects;
  // act then runs once. Whatever either captures by reference must live until run() returns.
  void step(const QString& what, std::function<bool()> ready, std::function<void()> act)
  {
    m_steps.push_back({what, std::move(ready), std::move(act)});
  }
  bool run()
  {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      // While an act has not returned, no further step starts. An act that entered a menu's or
      // dialog's loop directly would thus hold back the very steps meant to work inside it; such
      // an act posts its click with a zero timer instead and returns.
      if (m_busy || m_next >= m_steps.size() || !m_steps[m_next].ready())
        return;
      // The reference points into m_steps, so an act must not add steps: growth of the vector
      // could move them. m_next advances before the act runs, which keeps the step from being
      // picked twice.
      Step& s = m_steps[m_next++];
      m_busy = true;
      s.act();
      m_busy = false;
    });
    m_timer.start(100);
    // The condition is looked at again only when control is back here, so a menu or dialog opened
    // by a step has to be closed by a later one. False means that the wait ended with steps left.
    const bool finished = processUntil([this] { return m_next >= m_steps.size(); });
    m_timer.stop();
    return finished;
  }
  // Names the first step not yet started, for failure messages; "-" once the last one has started.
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
};

// Lists the tree in order, two spaces per level: a subset by its name, a sheet as "number
// title=layout". The set of makeFiles() gives "Plans", "  A-01 Plan=Plan", "  A-02
// Section=Section" and "  M-01 Missing=Plan".
inline QStringList componentsIn(const QString& dst)
{
  QStringList out;
  dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
  std::function<void(dst::OdSmSubset*, int)> walk = [&](dst::OdSmSubset* subset, int level) {
    auto it = subset->getSheetEnumerator();
    while (dst::OdSmComponentPtr c = it.next()) {
      auto* sheet = dynamic_cast<dst::OdSmSheet*>(c.get());
      out << QString(level * 2, ' ') +
               (sheet ? qs(sheet->getNumber()) + " " + qs(sheet->getTitle()) + "=" +
                          (sheet->getLayout().isNull() ? QString() : qs(sheet->getLayout()->getName()))
                      : qs(c->getName()));
      if (auto* inner = dynamic_cast<dst::OdSmSubset*>(c.get()))
        walk(inner, level + 1);
    }
  };
  // A library error becomes an entry of the list, so a comparison in a test fails with readable
  // text; entries gathered before the error stay in front of it.
  try {
    dst::OdSmDatabasePtr db = manager->openDatabase(od(dst));
    walk(db->getSheetSet().get(), 0);
  } catch (const OdError&) {
    out << "unreadable";
  }
  return out;
}

// Each sheet of the saved set as "title=drawing file name:layout".
inline QStringList drawingsIn(const QString& dst)
{
  QStringList out;
  dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
  std::function<void(dst::OdSmSubset*)> walk = [&](dst::OdSmSubset* subset) {
    auto it = subset->getSheetEnumerator();
    while (dst::OdSmComponentPtr c = it.next()) {
      if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(c.get())) {
        dst::OdSmDbLayoutReferencePtr layout = sheet->getLayout();
        // The directory is dropped, so expected values do not depend on where the test runs:
        // "Plan=A.dxf:Plan". A sheet without a layout reference gives "Plan=".
        out << qs(sheet->getTitle()) + "=" +
                 (layout.isNull() ? QString()
                                  : QFileInfo(qs(layout->getFileName())).fileName() + ":" + qs(layout->getName()));
      }
      if (auto* inner = dynamic_cast<dst::OdSmSubset*>(c.get()))
        walk(inner);
    }
  };
  try {
    dst::OdSmDatabasePtr db = manager->openDatabase(od(dst));
    walk(db->getSheetSet().get());
  } catch (const OdError&) {
    out << "unreadable";
  }
  return out;
}

inline QMenu* visibleMenu(const QString& name)
{
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(widget))
      if (menu->isVisible() && menu->objectName() == name)
        return menu;
  return nullptr;
}

// Takes a null menu, so the result of visibleMenu() can be passed straight in. The text must match
// exactly, ampersands included, unlike in buttonNamed().
inline QAction* actionNamed(QMenu* menu, const QString& text)
{
  for (QAction* action : menu ? menu->actions() : QList<QAction*>())
    if (action->text() == text)
      return action;
  return nullptr;
}

// The first sheet of that title, at any depth; null when there is none.
inline dst::OdSmSheetPtr sheetTitled(dst::OdSmSubset* subset, const QString& title)
{
  // The search goes depth first: the sheets of a nested subset are looked at before the siblings
  // that follow it, which decides between equal titles.
  for (auto it = subset->getSheetEnumerator(); dst::OdSmComponentPtr c = it.next();) {
    if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(c.get()); sheet && qs(sheet->getTitle()) == title)
      return dst::OdSmSheetPtr(sheet);
    if (auto* inner = dynamic_cast<dst::OdSmSubset*>(c.get()))
      if (dst::OdSmSheetPtr found = sheetTitled(inner, title))
        return found;
  }
  return dst::OdSmSheetPtr();
}

// makeFiles() and retargetMissing() use fatal assertions, which leave only the helper itself: the
// calling test runs on unless it checks for a fatal failure. The other helpers report through
// their return value.
class SheetListScreenBase : public ProgramRunTest
{
protected:
  // A drawing of page setups whose "PDF A3" plots to "PDF" (A3 landscape), for page layout
  // overrides; false when ezdxf could not write it.
  static bool writePdfPageSetups(const QString& path)
  {
    // "ok" is printed after the save, so an exception anywhere in the script leaves the output
    // different and the result false.
    return runEzdxf("import sys, ezdxf\n"
                    "d = ezdxf.new('R2018')\n"
                    "ps = d.objects.new_entity('PLOTSETTINGS', dxfattribs={'page_setup_name': 'PDF A3', "
                    "'plot_configuration_file': 'PDF', 'paper_size': 'ISO_A3_(420.00_x_297.00_MM)', "
                    "'paper_width': 420.0, 'paper_height': 297.0, 'plot_paper_units': 1, 'plot_rotation': 0})\n"
                    "dic = d.rootdict.get_required_dict('ACAD_PLOTSETTINGS')\n"
                    "dic['PDF A3'] = ps\n"
                    "ps.dxf.owner = dic.dxf.handle\n"
                    "d.saveas(sys.argv[1])\n"
                    "print('ok')\n",
                    {path}) == QStringList{"ok"};
  }

  // Tests that send real input need this to hold: under another Qt platform plugin the program's
  // windows are not X windows that xdotool could reach.
  bool haveX() const
  {
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
  }

  // A.dxf with the paper layouts Plan (current, with a picture) and Section; Template.dxf with
  // the set-up layout Sheet. Set { Plans { A-01 Plan, A-02 Section, M-01 Missing } }.
  void makeFiles()
  {
    QDir().mkpath(file("sheets"));
    // The script prints the handles of Plan and Section, in that order, because the sheets' layout
    // references below store them beside the names. $TILEMODE 0 makes A.dxf open on its paper
    // layout instead of model space.
    const QStringList handles = runEzdxf("import sys, ezdxf\n"
                                         "d = ezdxf.new('R2018')\n"
                                         "d.layouts.rename('Layout1', 'Plan')\n"
                                         "s = d.layouts.new('Section')\n"
                                         "d.layout('Plan').add_line((0, 0), (100, 50))\n"
                                         "d.layouts.set_active_layout('Plan')\n"
                                         "d.header['$TILEMODE'] = 0\n"
                                         "print(d.layout('Plan').dxf_layout.dxf.handle)\n"
                                         "print(s.dxf_layout.dxf.handle)\n"
                                         "d.saveas(sys.argv[1])\n"
                                         "t = ezdxf.new('R2018')\n"
                                         "t.layouts.rename('Layout1', 'Sheet')\n"
                                         "t.layout('Sheet').add_viewport(center=(100, 100), size=(100, 50), "
                                         "view_center_point=(0, 0), view_height=50)\n"
                                         "t.saveas(sys.argv[2])\n",
                                         {file("A.dxf"), file("Template.dxf")});
    // Guards the indexing of handles further down: a failed script would leave fewer than two
    // lines.
    ASSERT_EQ(handles.size(), 2) << handles.join('|').toStdString();
    ASSERT_TRUE(addDxfPreview(file("A.dxf"), solidPreviewBitmap(16, 12, qRgb(200, 30, 30))));
    m_dst = file("Set.dst");
    dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
    dst::OdSmDatabasePtr db = manager->createDatabase(od(m_dst));
    dst::OdSmSheetSetPtr set = db->getSheetSet();
    set->setName(L"Set");
    dst::OdSmDbLayoutReferencePtr templ = dst::OdSmDbLayoutReference::createObject();
    templ->initNew(set);
    templ->setFileName(od(QDir::toNativeSeparators(file("Template.dxf"))));
    templ->setName(L"Sheet");
    set->setDefDwtLayout(templ);
    dst::OdSmFileReferencePtr location = dst::OdSmFileReference::createObject();
    location->initNew(set);
    location->setFileName(od(QDir::toNativeSeparators(file("sheets"))));
    set->setNewSheetLocation(location);
    dst::OdSmSubsetPtr plans = set->createSubset(L"Plans", L"");
    // The first two rows take the handles just read from A.dxf. Gone.dxf is not written here, so
    // the third row has a fixed handle and its sheet refers to a drawing that does not exist.
    const struct
    {
      const wchar_t *number, *title, *drawing, *layout;
      QString handle;
    } rows[] = {{L"A-01", L"Plan", L"A.dxf", L"Plan", handles[0]},
                {L"A-02", L"Section", L"A.dxf", L"Section", handles[1]},
                {L"M-01", L"Missing", L"Gone.dxf", L"Plan", QStringLiteral("1F")}};
    for (const auto& row : rows) {
      dst::OdSmSheetPtr sheet = dst::OdSmSheet::createObject();
      // The sheet joins its subset before its layout reference is initialised with it as owner, so
      // the chain from set to reference is complete at that point.
      plans->insertComponent(sheet);
      sheet->setNumber(row.number);
      sheet->setTitle(row.title);
      sheet->setName(row.title);
      dst::OdSmDbLayoutReferencePtr layout = dst::OdSmDbLayoutReference::createObject();
      layout->initNew(sheet);
      layout->setFileName(od(QDir::toNativeSeparators(file(QString::fromWCharArray(row.drawing)))));
      layout->setName(row.layout);
      layout->setAcDbHandle(od(row.handle));
      sheet->setLayout(layout);
    }
    db->save();
  }

  // The set's third sheet (its drawing missing in the shared files) becomes the given one of the
  // drawing, at its layout Plan; the set is given to more (its sheet set) before it is saved.
  void retargetMissing(const QString& drawing, const wchar_t* number, const wchar_t* title,
                       const std::function<void(dst::OdSmSheetSet*)>& more = {})
  {
    // Both sheets are found by title, so this works on the files as makeFiles() left them; once
    // "Missing" has been given another title, a second call stops at the assertion.
    dst::OdSmDatabasePtr db = dst::OdSmSheetSetMgr::createObject()->openDatabase(od(m_dst));
    dst::OdSmSheetPtr plan = sheetTitled(db->getSheetSet().get(), "Plan");
    dst::OdSmSheetPtr missing = sheetTitled(db->getSheetSet().get(), "Missing");
    ASSERT_FALSE(plan.isNull());
    ASSERT_FALSE(missing.isNull());
    // A null number keeps M-01.
    if (number)
      missing->setNumber(number);
    missing->setTitle(title);
    missing->setName(title);
    dst::OdSmDbLayoutReferencePtr layout = missing->getLayout();
    layout->setFileName(od(QDir::toNativeSeparators(drawing)));
    layout->setName(L"Plan");
    // The handle is copied from the Plan sheet, so it fits a drawing whose Plan layout has the
    // same handle as in A.dxf, such as a copy of that file.
    layout->setAcDbHandle(plan->getLayout()->getAcDbHandle());
    if (more)
      more(db->getSheetSet().get());
    db->save();
  }

  // The program's window shown at the tests' size, its drawing active.
  bool showWindow(RunningProgram& program)
  {
    if (!program.window || !QTest::qWaitForWindowExposed(program.window.get(), 10000))
      return false;
    program.window->setGeometry(20, 20, 1200, 850);
    return processUntil([&] { return program.activeDocument() != nullptr; });
  }

  // Attaches the set as a user would, by typing the command and then answering its prompt with the
  // path. Null means that a step failed or its wait ran out; otherwise the tree comes back
  // expanded.
  CVySheetGroupPalettePanel* openInPalette(RunningProgram& program)
  {
    CVyMainWindowImpl& window = *program.window;
    CVyDocument* document = program.activeDocument();
    if (!xdotool({"windowfocus", "--sync", n(window.winId())}) ||
        !xdotool({"type", "--delay", "20", "--", "SSMATTACHDST"}) || !xdotool({"key", "Return"}))
      return nullptr;
    QProcess answering;
    const QString path = m_dst;
    // The timer also fires if the command is by then waiting in a loop of its own, and a separate
    // process types the answer, so that loop stays free to receive the keys. The path goes in as
    // "$1", which keeps spaces and quotes in it from being read by the shell.
    QTimer::singleShot(500, &window, [&answering, path] {
      answering.start(
        "sh", {"-c", "xdotool type --delay 20 -- \"$1\" && sleep 0.3 && xdotool key Return", "sh", path});
    });
    // A process that was not started yet is NotRunning too; the check for a program name keeps the
    // wait from ending before the timer has fired.
    if (!processUntil([&] {
          return !answering.program().isEmpty() && answering.state() == QProcess::NotRunning &&
                 quiet(document);
        }))
      return nullptr;
    auto* palette = dynamic_cast<CVySheetGroupPalettePanel*>(CVySheetGroupController::Get()->GetWidget());
    if (!palette ||
        !processUntil([&] { return palette->getCurrentSheetSetPath() == QDir::toNativeSeparators(m_dst); }))
      return nullptr;
    QTreeView* tree = palette->sheetListView();
    processUntil([&] { return tree->isVisible(); });
    tree->expandAll();
    return palette;
  }

  // Depth-first search by the text of column 0; the first match wins, and an invalid index means
  // that there is none.
  static QModelIndex row(QTreeView* tree, const QString& text, const QModelIndex& parent = QModelIndex())
  {
    const QAbstractItemModel* model = tree->model();
    for (int r = 0; r < model->rowCount(parent); ++r) {
      const QModelIndex index = model->index(r, 0, parent);
      if (index.data().toString() == text)
        return index;
      const QModelIndex below = row(tree, text, index);
      if (below.isValid())
        return below;
    }
    return QModelIndex();
  }
  static QPoint at(QTreeView* tree, const QString& text)
  {
    // A row under a collapsed parent has an empty visual rectangle, so the tree is expanded again
    // before each lookup.
    tree->expandAll();
    return tree->viewport()->mapToGlobal(tree->visualRect(row(tree, text)).center());
  }
  // Selects the rows with real clicks (ctrl for the others), then right-clicks the first; the rows
  // of the menu shown, which is closed again unless choose names a row to click.
  static QStringList rightClick(QTreeView* tree, const QStringList& texts, const QString& choose = QString())
  {
    clickGlobal(at(tree, texts.front()));
    for (int i = 1; i < texts.size(); ++i) {
      const QPoint p = at(tree, texts[i]);
      xdotool({"mousemove", n(p.x() + 3), n(p.y() + 1)});
      // Ctrl is pressed and released within one call, so it is not left held for the clicks that
      // follow.
      xdotool({"mousemove", "--sync", n(p.x()), n(p.y()), "keydown", "ctrl", "click", "1", "keyup", "ctrl"});
    }
    // selectedIndexes() counts cells, not rows, so the sizes agree when each selected row
    // contributes one cell.
    processUntil([&] { return tree->selectionModel()->selectedIndexes().size() == texts.size(); });
    QStringList rows;
    Script script;
    // The click is posted and not made here, so that this act returns and the script is free again
    // by the time the menu's loop runs.
    script.step(
      "right-click", [] { return true; },
      [&] { QTimer::singleShot(0, [&] { clickGlobal(at(tree, texts.front()), 3); }); });
    script.step(
      "the menu", [] { return openMenu() != nullptr; },
      [&] {
        QMenu* menu = openMenu();
        rows = rowsOf(menu);
        for (QAction* action : menu->actions())
          if (!choose.isEmpty() && action->text() == choose) {
            clickGlobal(menu->mapToGlobal(menu->actionGeometry(action).center()));
            return;
          }
        // Reached also when choose matches no row. Closing the menu ends its loop, without which
        // run() could not return.
        xdotool({"key", "Escape"});
      });
    // A stalled script adds the name of the step it waited for, so a comparison of the rows fails
    // and shows where it stopped.
    if (!script.run())
      rows << "waiting for " + script.waitingFor();
    return rows;
  }

  // Path of the saved set; empty until makeFiles() has got as far as creating it.
  QString m_dst;
};
} // namespace
