// The sheet set palette in the program on an X server (label gl), driven by real key presses and
// mouse moves from xdotool. noru started with "-set A.dst" opens that sheet set (its in-use copy
// "A.ds$" appears beside it). In the program's own hosts, started as its entry starts them: the
// palette is not built before it is needed; a sheet set typed after SSMATTACHDST shows in the "Drawing Sheet List" tab with its subsets and
// sheets; a second one becomes current and closing it through the service makes the first current
// again; OPENSHEETSET asks with "Open Drawing Sheet Set"; a sheet dragged onto another subset with
// the mouse is there in the saved file, with no lock file left and no reload of the palette's own
// save; another instance's lock file shows the lock icon; another program's write of the file
// shows its new sheet. A second run on the same user-data folder lists the sheet set under
// Recent; once its file is deleted, choosing it says so and drops it from the list. A drawing whose
// sheet set record names a sheet set that cannot be found asks on becoming current whether to
// remove the association, answered with the mouse; the saved drawing is read back by ezdxf.
#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

#include "SmSheetSet.h"
#include "app/program/commandline/runningprogram.h"
#include "cvycommandcontext.h"
#include "cvydialog.h"
#include "cvysheetgroupinterface.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;
using noru::test::xscreen::xdotool;

OdString od(const QString& s) { return OdString(s.toStdWString()); }
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }

// Sheet set NAME: Plans { A-01 Plan, A-02 Section }, Details { }.
void makeSheetSet(const QString& path, const QString& name)
{
  dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
  dst::OdSmDatabasePtr db = manager->createDatabase(od(path));
  dst::OdSmSheetSetPtr set = db->getSheetSet();
  set->setName(od(name));
  dst::OdSmSubsetPtr plans = set->createSubset(L"Plans", L"");
  for (const auto& [number, title] : {std::pair<const wchar_t*, const wchar_t*>{L"A-01", L"Plan"},
                                      std::pair<const wchar_t*, const wchar_t*>{L"A-02", L"Section"}}) {
    dst::OdSmSheetPtr sheet = dst::OdSmSheet::createObject();
    plans->insertComponent(sheet);
    sheet->setNumber(number);
    sheet->setTitle(title);
    sheet->setName(title);
  }
  set->createSubset(L"Details", L"");
  db->save();
}

// The names of the sheets of a subset of the file, read by a reader of its own.
QStringList sheetsOf(const QString& path, const QString& subset)
{
  dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
  QStringList names;
  try {
    dst::OdSmDatabasePtr db = manager->openDatabase(od(path));
    dst::OdSmEnum<dst::OdSmComponent> top = db->getSheetSet()->getSheetEnumerator();
    for (dst::OdSmComponentPtr c = top.next(); !c.isNull(); c = top.next()) {
      auto* group = dynamic_cast<dst::OdSmSubset*>(c.get());
      if (!group || qs(c->getName()) != subset)
        continue;
      dst::OdSmEnum<dst::OdSmComponent> items = group->getSheetEnumerator();
      for (dst::OdSmComponentPtr s = items.next(); !s.isNull(); s = items.next())
        names << qs(s->getName());
    }
  } catch (const OdError&) {
  }
  return names;
}

QDockWidget* panelOf(CVyMainWindowImpl& window)
{
  for (CVyDockWidgetImpl* frame : window.GetDockWidgetList())
    if (frame->GetObjectName().equalNoCase(CVyString(L"Sheet Set Manager")))
      return qobject_cast<QDockWidget*>(frame->GetVyWidget());
  return nullptr;
}

bool quiet(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return !context || context->IsQuiescent();
}

// Every row's text under parent, depth first, indented by level.
QStringList rowsOf(const QAbstractItemModel* model, const QModelIndex& parent = QModelIndex(), int level = 0)
{
  QStringList rows;
  if (!model)
    return rows;
  for (int r = 0; r < model->rowCount(parent); ++r) {
    const QModelIndex index = model->index(r, 0, parent);
    rows << QString(level * 2, QLatin1Char(' ')) + index.data().toString();
    rows << rowsOf(model, index, level + 1);
  }
  return rows;
}

QModelIndex rowNamed(const QAbstractItemModel* model, const QString& text,
                     const QModelIndex& parent = QModelIndex())
{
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

QPoint centreOf(QTreeView* view, const QModelIndex& index)
{
  return view->viewport()->mapToGlobal(view->visualRect(index).center());
}

// xdotool in the background: a drag runs its own event loop, which must go on meanwhile.
bool xdotoolAsync(QProcess& process, const QStringList& arguments)
{
  process.start(QStringLiteral("xdotool"), arguments);
  return process.waitForStarted(5000);
}

class SheetSetPaletteScreenTest : public ProgramRunTest
{
protected:
  bool haveX() const
  {
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
  }
};

TEST_F(SheetSetPaletteScreenTest, ThePaletteOpensMovesFollowsAndRemembersSheetSets)
{
  if (!haveX())
    GTEST_SKIP() << "needs an X display and xdotool";
  const QString a = file(QStringLiteral("A.dst"));
  const QString b = file(QStringLiteral("B.dst"));
  {
    RunningProgram program;
    ASSERT_TRUE(program.window);
    CVyMainWindowImpl& window = *program.window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
    // Made through the sheet set module the program loaded.
    makeSheetSet(a, QStringLiteral("A"));
    makeSheetSet(b, QStringLiteral("B"));
    window.setGeometry(20, 20, 1200, 850);
    CVyDocument* document = program.activeDocument();
    const auto typed = [&](const QString& line) {
      return xdotool(
               {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window.winId())}) &&
             xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                      QStringLiteral("--"), line}) &&
             xdotool({QStringLiteral("key"), QStringLiteral("Return")}) &&
             processUntil([&] { return quiet(document); });
    };
    // A command that asks, and its answer, in one go: the question waits in a loop of its own.
    // The answer is typed from a timer: the question waits in an event loop of its own.
    QProcess answering;
    const auto asked = [&](const QString& command, const QString& answer) {
      if (!xdotool(
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window.winId())}) ||
          !xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                    QStringLiteral("--"), command}) ||
          !xdotool({QStringLiteral("key"), QStringLiteral("Return")}))
        return false;
      QTimer::singleShot(500, &window, [&answering, answer] {
        answering.start(QStringLiteral("sh"),
                        {QStringLiteral("-c"),
                         QStringLiteral("xdotool type --delay 20 -- \"$1\" && sleep 0.3 && "
                                        "xdotool key Return"),
                         QStringLiteral("sh"), answer});
      });
      // Started, ended, and the command with it.
      return processUntil([&] {
               return !answering.program().isEmpty() && answering.state() == QProcess::NotRunning &&
                      quiet(document);
             }) &&
             answering.exitCode() == 0;
    };
    QDockWidget* panel = panelOf(window);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->findChild<QTreeView*>(QStringLiteral("sheetListTree")), nullptr)
      << "the palette is built when a sheet set is first opened";

    ASSERT_TRUE(asked(QStringLiteral("SSMATTACHDST"), a));
    auto* tree = panel->findChild<QTreeView*>(QStringLiteral("sheetListTree"));
    auto* chooser = panel->findChild<QComboBox*>(QStringLiteral("cbOpenSheetGroups"));
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(chooser, nullptr);
    const bool openedA =
      processUntil([&] { return panel->isVisible() && chooser->currentText() == QLatin1String("A"); });
    ASSERT_TRUE(openedA)
      << panel->isVisible() << " '" << chooser->currentText().toStdString() << "' "
      << GetVySheetSetInterface()->GetOpenedSheetSetFileList().join(QLatin1Char(';')).toStdString() << " "
      << QFileInfo::exists(a) << " " << program.dialogs.join(QLatin1Char('|')).toStdString();
    tree->expandAll();
    EXPECT_EQ(rowsOf(tree->model()),
              (QStringList{QStringLiteral("A"), QStringLiteral("  Plans"), QStringLiteral("    A-01 - Plan"),
                           QStringLiteral("    A-02 - Section"), QStringLiteral("  Details")}));
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("A.ds$"))));

    ASSERT_TRUE(asked(QStringLiteral("SSMATTACHDST"), b));
    ASSERT_TRUE(processUntil([&] { return chooser->currentText() == QLatin1String("B"); }));
    EXPECT_EQ(chooser->count(), 2);
    EXPECT_EQ(tree->model()->index(0, 0).data().toString(), QStringLiteral("B"));
    GetVySheetSetInterface()->CloseSheetSetFile(CVyString(b));
    ASSERT_TRUE(processUntil([&] { return chooser->currentText() == QLatin1String("A"); }));
    EXPECT_EQ(chooser->count(), 1);
    EXPECT_EQ(GetVySheetSetInterface()->GetOpenedSheetSetFileList(),
              QStringList{QDir::toNativeSeparators(a)});

    ASSERT_TRUE(typed(QStringLiteral("OPENSHEETSET")));
    EXPECT_TRUE(
      processUntil([&] { return program.dialogs.contains(QStringLiteral("Open Drawing Sheet Set")); }))
      << program.dialogs.join(QLatin1Char('\n')).toStdString();
    program.dialogs.clear();

    // A-02 dragged onto Details with the mouse.
    tree->expandAll();
    QTest::qWait(200);
    const QPoint from = centreOf(tree, rowNamed(tree->model(), QStringLiteral("A-02 - Section")));
    const QPoint to = centreOf(tree, rowNamed(tree->model(), QStringLiteral("Details")));
    QProcess drag;
    auto n = [](int v) { return QString::number(v); };
    ASSERT_TRUE(xdotoolAsync(drag, {QStringLiteral("mousemove"),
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
                                    QStringLiteral("1")}));
    ASSERT_TRUE(processUntil([&] { return drag.state() == QProcess::NotRunning; }));
    ASSERT_TRUE(processUntil(
      [&] { return sheetsOf(a, QStringLiteral("Details")) == QStringList{QStringLiteral("Section")}; }))
      << rowsOf(tree->model()).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sheetsOf(a, QStringLiteral("Plans")), QStringList{QStringLiteral("Plan")});
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("A.dbl"))));
    // The palette's own save is no change from outside: the moved sheet stays selected.
    QTest::qWait(1500);
    const QModelIndexList selected = tree->selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().data().toString(), QStringLiteral("A-02 - Section"));

    // Another instance's lock file: the chooser shows the lock icon, and not after it went.
    {
      QFile lock(file(QStringLiteral("A.dbl")));
      ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
      lock.write("Owner = elsewhere 1\n");
    }
    ASSERT_TRUE(processUntil([&] { return !chooser->itemIcon(chooser->currentIndex()).isNull(); }));

    // Another program writes the file while the lock is still there: the palette shows the new
    // sheet and keeps the lock mark; once the lock went, the mark goes.
    {
      dst::OdSmSheetSetMgrPtr other = dst::OdSmSheetSetMgr::createObject();
      dst::OdSmDatabasePtr db = other->openDatabase(od(a));
      dst::OdSmSheetPtr sheet = dst::OdSmSheet::createObject();
      db->getSheetSet()->insertComponent(sheet);
      sheet->setNumber(L"A-03");
      sheet->setTitle(L"Added");
      sheet->setName(L"Added");
      db->save();
    }
    ASSERT_TRUE(
      processUntil([&] { return rowNamed(tree->model(), QStringLiteral("A-03 - Added")).isValid(); }))
      << rowsOf(tree->model()).join(QLatin1Char('\n')).toStdString();
    QTest::qWait(300);
    EXPECT_FALSE(chooser->itemIcon(chooser->currentIndex()).isNull()) << "the lock mark through the reload";
    QFile::remove(file(QStringLiteral("A.dbl")));
    ASSERT_TRUE(processUntil([&] { return chooser->itemIcon(chooser->currentIndex()).isNull(); }));
    EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join(QLatin1Char('\n')).toStdString();
  }

  // The second run remembers A under Recent; with the file gone, choosing it says so.
  ASSERT_TRUE(QFile::remove(a));
  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  window.setGeometry(20, 20, 1200, 850);
  QDockWidget* panel = panelOf(window);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  CVyDocument* document = program.activeDocument();
  ASSERT_TRUE(
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window.winId())}) &&
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("--"),
             QStringLiteral("SHEETSET")}) &&
    xdotool({QStringLiteral("key"), QStringLiteral("Return")}) &&
    processUntil([&] { return quiet(document) && panel->isVisible(); }));
  auto* recent = panel->findChild<QToolButton*>(QStringLiteral("tbRecent"));
  ASSERT_NE(recent, nullptr);
  ASSERT_TRUE(processUntil([&] { return recent->isVisible() && recent->isEnabled(); }));
  QStringList listed;
  QString chosen;
  // The menu runs its own loop: the entry is found and clicked from inside it.
  QTimer finder;
  QProcess click;
  QObject::connect(&finder, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // A click before the server has mapped the menu lands outside it and only closes it.
    if (!menu || !chosen.isEmpty() || !menu->windowHandle() || !menu->windowHandle()->isExposed())
      return;
    for (QAction* action : menu->actions())
      listed << action->text();
    for (QAction* action : menu->actions())
      if (action->text() == QDir::toNativeSeparators(a)) {
        chosen = action->text();
        const QPoint at = menu->mapToGlobal(menu->actionGeometry(action).center());
        xdotoolAsync(click, {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                             QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("click"),
                             QStringLiteral("1")});
      }
  });
  finder.start(100);
  // Presses the button until the condition holds: a press while the new dock still takes its
  // place, or while the last box still closes, misses it, and is made again while no menu shows.
  QProcess press;
  const auto pressRecentUntil = [&](const std::function<bool()>& done) {
    QElapsedTimer sincePress;
    return processUntil([&] {
      if (done())
        return true;
      if (listed.isEmpty() && (!sincePress.isValid() || sincePress.elapsed() > 5000) &&
          press.state() == QProcess::NotRunning) {
        const QPoint at = recent->mapToGlobal(recent->rect().center() - QPoint(6, 0));
        xdotoolAsync(press, {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                             QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("click"),
                             QStringLiteral("1")});
        sincePress.start();
      }
      return false;
    });
  };
  const QString warning =
    QStringLiteral("Cannot find the specified file.\nPlease verify that the file exists.");
  ASSERT_TRUE(pressRecentUntil([&] { return program.dialogs.contains(warning); }))
    << listed.join(QLatin1Char('\n')).toStdString() << "\n"
    << program.dialogs.join(QLatin1Char('\n')).toStdString();
  finder.stop();
  EXPECT_TRUE(listed.contains(QDir::toNativeSeparators(a))) << listed.join(QLatin1Char('\n')).toStdString();
  // Listed no more: the next menu has only B.
  listed.clear();
  chosen = QStringLiteral("-");
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* action : menu->actions())
        listed << action->text();
      menu->close();
    }
  });
  closer.start(100);
  ASSERT_TRUE(pressRecentUntil([&] { return !listed.isEmpty(); }));
  closer.stop();
  EXPECT_EQ(listed, QStringList{QDir::toNativeSeparators(b)});
  press.waitForFinished(5000);
  click.waitForFinished(5000);
}

// noru itself started with "-set": the palette opens that sheet set (its in-use copy appears).
TEST_F(SheetSetPaletteScreenTest, TheSetSwitchOpensTheSheetSetInThePalette)
{
  if (!haveX())
    GTEST_SKIP() << "needs an X display and xdotool";
  const QString c = file(QStringLiteral("C/C.dst"));
  {
    RunningProgram program; // the sheet set module, to make the file with
    ASSERT_TRUE(program.window);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(c).absolutePath()));
    makeSheetSet(c, QStringLiteral("C"));
  }
  QProcess noru;
  RunOptions options;
  options.platform = QStringLiteral("xcb");
  options.keepDisplay = true;
  options.extra.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
  start(noru, {QStringLiteral("-nologo"), QStringLiteral("-set"), c}, options);
  ASSERT_TRUE(noru.waitForStarted(10000));
  const QString inUse = file(QStringLiteral("C/C.ds$"));
  for (int waited = 0; waited < 40000 && !QFileInfo::exists(inUse); waited += 250) {
    ASSERT_EQ(noru.state(), QProcess::Running)
      << QString::fromLocal8Bit(noru.readAllStandardError()).toStdString();
    noru.waitForFinished(250);
  }
  EXPECT_TRUE(QFileInfo::exists(inUse)) << "the palette opened the sheet set named by -set";
  noru.kill();
  noru.waitForFinished(5000);
}

// A command typed with its answers; the answers come from the shell while the command's question
// waits in an event loop of its own.
bool typedWithAnswers(QWidget& window, CVyDocument* document, QProcess& answering, const QString& command,
                      const QStringList& answers)
{
  if (!xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window.winId())}) ||
      !xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("--"),
                command}) ||
      !xdotool({QStringLiteral("key"), QStringLiteral("Return")}))
    return false;
  QStringList arguments{
    QStringLiteral("-c"),
    QStringLiteral("for a in \"$@\"; do sleep 0.5; xdotool type --delay 20 -- \"$a\" || exit 1; "
                   "sleep 0.3; xdotool key Return || exit 1; done"),
    QStringLiteral("sh")};
  arguments << answers;
  answering.setProgram(QString());
  QTimer::singleShot(300, &window,
                     [&answering, arguments] { answering.start(QStringLiteral("sh"), arguments); });
  return processUntil([&] {
           return !answering.program().isEmpty() && answering.state() == QProcess::NotRunning &&
                  quiet(document);
         }) &&
         answering.exitCode() == 0;
}

// A drawing whose sheet set record names a sheet set that cannot be found asks, once it is
// current, whether to remove the association: removed, the saved drawing has no record; ignored,
// it keeps it.
TEST_F(SheetSetPaletteScreenTest, ALostSheetSetAssociationIsRemovedOrIgnoredAsAnswered)
{
  if (!haveX())
    GTEST_SKIP() << "needs an X display and xdotool";
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  for (const bool remove : {true, false}) {
    SCOPED_TRACE(remove ? "remove" : "ignore");
    const QString name = remove ? QStringLiteral("remove") : QStringLiteral("ignore");
    const QString drawing = file(name + QStringLiteral(".dxf"));
    const QString saved = file(name + QStringLiteral("-out.dxf"));
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.new('R2018')\n"
             "d.modelspace().add_line((0, 0), (4, 3))\n"
             "s = d.rootdict.add_new_dict('AcSheetSetData')\n"
             "for key, value in (('SheetDwgName', sys.argv[1]), ('ShSetFileName', sys.argv[2]),\n"
             "                   ('LayoutName', 'Layout1')):\n"
             "    x = s.add_xrecord(key)\n"
             "    x.reset([(1, value)])\n"
             "d.saveas(sys.argv[1])\n",
             {drawing, file(QStringLiteral("gone/Lost.dst"))});
    ASSERT_TRUE(QFileInfo::exists(drawing));

    RunningProgram program;
    ASSERT_TRUE(program.window);
    CVyMainWindowImpl& window = *program.window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
    window.setGeometry(20, 20, 1200, 850);
    // The question is answered here, with the mouse.
    program.dialogWatch.stop();
    QString asked;
    QProcess clicking;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<CVyDialog*>(QApplication::activeModalWidget());
      if (!dialog || !asked.isEmpty())
        return;
      if (dialog->objectName() != QLatin1String("CVyDlgDrawingSheetOrFileMissingUI")) {
        dialog->reject();
        return;
      }
      auto* label = dialog->findChild<QLabel*>();
      asked = label ? label->text() : QStringLiteral("?");
      auto* choice =
        dialog->findChild<QWidget*>(remove ? QStringLiteral("firstChoice") : QStringLiteral("secondChoice"));
      auto* ok = dialog->findChild<QWidget*>(QStringLiteral("okButton"));
      if (!choice || !ok)
        return;
      const QPoint c = choice->mapToGlobal(QPoint(8, choice->height() / 2));
      const QPoint o = ok->mapToGlobal(ok->rect().center());
      clicking.start(QStringLiteral("xdotool"),
                     {QStringLiteral("mousemove"), QString::number(c.x()), QString::number(c.y()),
                      QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("sleep"),
                      QStringLiteral("0.3"), QStringLiteral("mousemove"), QString::number(o.x()),
                      QString::number(o.y()), QStringLiteral("click"), QStringLiteral("1")});
    });
    answerer.start(100);
    CVyDocument* document = program.activeDocument();
    QProcess answering;
    ASSERT_TRUE(
      typedWithAnswers(window, document, answering, QStringLiteral("FILEDIA"), {QStringLiteral("0")}));
    ASSERT_TRUE(typedWithAnswers(window, document, answering, QStringLiteral("_OPEN"), {drawing}));
    ASSERT_TRUE(processUntil([&] { return !asked.isEmpty() && clicking.state() == QProcess::NotRunning; }));
    ASSERT_TRUE(processUntil([&] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(
      asked, QStringLiteral("The drawing \"%1.dxf\" was associated with the sheet set \"%2\" which cannot be "
                            "found.")
               .arg(name, QDir::toNativeSeparators(file(QStringLiteral("gone/Lost.dst")))));
    document = program.activeDocument();
    ASSERT_TRUE(typedWithAnswers(window, document, answering, QStringLiteral("_SAVEAS"),
                                 {QStringLiteral("DXF"), QStringLiteral("2018"), saved}));
    ASSERT_TRUE(processUntil([&] { return QFileInfo::exists(saved); }));
    answerer.stop();
    const QStringList record = runEzdxf("import sys, ezdxf\n"
                                        "d = ezdxf.readfile(sys.argv[1])\n"
                                        "print('record', 'none' if d.rootdict.get('AcSheetSetData') is None "
                                        "else 'kept')\n",
                                        {saved});
    EXPECT_EQ(record, QStringList{remove ? QStringLiteral("record none") : QStringLiteral("record kept")});
  }
}
} // namespace
