// Workspaces and toolbars kept as a user leaves them. Batch runs of noru save the arrangement on
// screen under a name (WSSAVE: the name asked, an existing one replaced only when confirmed, bad
// names refused), switch away and back with WSCURRENT, and the next start shows the saved one.
// The program's own hosts, started again and again on one user-data folder on an X server: a
// toolbar hidden from the window's toolbar menu stays hidden at the next start and is shown again
// from the same menu; a toolbar put into the tool matrix is there at the next start and after a
// workspace switch; the kernel gate's workspace restore brings back the workspace's toolbars.
// The shipped interface as a new user meets it: the default workspace shows every toolbar the
// customisation marks on by default, the File menu with no drawing lists the last saved one, and
// a right-click offers to repeat the last command the user ran and only the entries that apply to
// what is selected.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QDockWidget>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include "app/program/commandline/runningprogram.h"
#include "cvycommandcontext.h"
#include "cvyview.h"
#include "cvyimbraqtgate.h"
#include "cvyui.h"
#include "customisation/cvyuiimpl.h"
#include "docking/cvydockwidgetimpl.h"
#include "mainwindow/cvymatrixtoolbar.h"
#include "mainwindow/cvytoolbarimpl.h"
#include "mainwindow/cvytoolbarsimpl.h"
#include "moduleservices/cvyimbraqtgatehost.h"
#include "moduleservices/cvyimbraqtgateimpl.h"
#include "e2e/profilesettings.h"
#include "program/cvyprogramgatehost.h"
#include "services/cvyuserdatafolder.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
using program::InstalledResources;
using program::processUntil;
using program::RunningProgram;

constexpr int kBoundMs = 60000;
const QString kGroupId = QStringLiteral("{6f1c2a4e-8b3d-4e57-9a10-2c7d5e9b4f01}");
const QString kDrawUid = QStringLiteral("{0b7e4f0a-6c21-4d8e-b3a5-1f9c2e7d6a30}");
const QString kModifyUid = QStringLiteral("{0b7e4f0a-6c21-4d8e-b3a5-1f9c2e7d6b20}");
const QString kStandardUid = QStringLiteral("{0b7e4f0a-6c21-4d8e-b3a5-1f9c2e7d6b10}");
const QString kInsertUid = QStringLiteral("{0b7e4f0a-6c21-4d8e-b3a5-1f9c2e7d6b30}");
const QString kUtilitiesUid = QStringLiteral("{0b7e4f0a-6c21-4d8e-b3a5-1f9c2e7d6b40}");

// The (group id, uid) pairs of a workspace file's menus or toolbars.
QStringList references(const QString& path, const QString& tag)
{
  QFile in(path);
  QDomDocument document;
  if (!in.open(QIODevice::ReadOnly) || !document.setContent(&in))
    return {QStringLiteral("unreadable")};
  QStringList pairs;
  const QDomNodeList nodes = document.elementsByTagName(tag);
  for (int i = 0; i < nodes.count(); ++i) {
    const QDomElement e = nodes.at(i).toElement();
    if (e.hasAttribute(QStringLiteral("uid")))
      pairs << e.attribute(QStringLiteral("group_id")) + QLatin1Char(' ') + e.attribute(QStringLiteral("uid"));
  }
  return pairs;
}

// A toolbar taken away waits for its deletion hidden: any one of the uid that shows.
bool shown(CVyMainWindowImpl& window, const QString& uid)
{
  for (QToolBar* candidate : window.findChildren<QToolBar*>())
    if (candidate->objectName().endsWith(uid) && candidate->isVisible())
      return true;
  return false;
}

// Whether the properties palette shows.
bool propertiesShown(CVyMainWindowImpl& window)
{
  for (CVyDockWidgetImpl* dock : window.GetDockWidgetList())
    if (dock && dock->GetObjectName().equalNoCase(CVyString(L"PropertyWindow")))
      return dock->GetVyWidget() && dock->GetVyWidget()->isVisible();
  return false;
}

// The switch of the toolbar in the group's submenu of the window's toolbar-area menu.
QAction* toolbarSwitch(QMenu* menu, const QString& group, const QString& name)
{
  for (QAction* entry : menu ? menu->actions() : QList<QAction*>())
    if (entry->menu() && entry->text() == group)
      for (QAction* action : entry->menu()->actions())
        if (action->text() == name)
          return action;
  return nullptr;
}

// The attribute of a workspace file's palette record, empty without one.
QString paletteRecord(const QString& path, const QString& objectName, const QString& attribute)
{
  QFile in(path);
  QDomDocument document;
  if (!in.open(QIODevice::ReadOnly) || !document.setContent(&in))
    return QStringLiteral("unreadable");
  const QDomNodeList windows = document.elementsByTagName(QStringLiteral("window"));
  for (int i = 0; i < windows.count(); ++i)
    if (windows.at(i).toElement().attribute(QStringLiteral("object_name")) == objectName)
      return windows.at(i).toElement().attribute(attribute);
  return QString();
}

// The texts of a menu's entries.
QStringList textsOf(const QMenu* menu)
{
  QStringList texts;
  for (QAction* action : menu ? menu->actions() : QList<QAction*>())
    if (!action->isSeparator())
      texts << action->text();
  return texts;
}

// The menu a real right-click at the point pops up, its entries' texts; the menu is closed again.
QStringList rightClickMenu(const QPoint& global)
{
  using xscreen::xdotool;
  if (!xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                QString::number(global.y())}))
    return {QStringLiteral("no pointer")};
  QTest::qWait(200);
  xdotool({QStringLiteral("click"), QStringLiteral("3")});
  QMenu* menu = nullptr;
  if (!processUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }))
    return {QStringLiteral("no menu")};
  const QStringList texts = textsOf(menu);
  menu->close();
  processUntil([] { return QApplication::activePopupWidget() == nullptr; });
  return texts;
}

class WorkspaceKeepsTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    ProgramRunTest::SetUp();
    m_before = qgetenv("VY_VELKRANE_APPDATA_DIR");
    qputenv("VY_VELKRANE_APPDATA_DIR", QFile::encodeName(appData()));
    UserAppDataOverride::Refresh();
  }
  void TearDown() override
  {
    qputenv("VY_VELKRANE_APPDATA_DIR", m_before);
    UserAppDataOverride::Refresh();
    ProgramRunTest::TearDown();
  }
  QString appData() const { return file(QStringLiteral("appdata")); }
  QString userFile(const QString& name) const
  {
    QDirIterator files(appData(), {name}, QDir::Files, QDirIterator::Subdirectories);
    return files.hasNext() ? files.next() : QString();
  }
  QString stored(const QString& key) const { return storedIn(appData(), key); }
  RunResult script(const QByteArray& text)
  {
    write(QStringLiteral("run.scr"), text);
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("run.scr"))},
               RunOptions{QString(), false, kBoundMs});
  }
  static bool xcb() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

  // The program up with its first drawing open, its deferred interface updates served as the
  // program's entry serves them.
  static bool up(RunningProgram& program)
  {
    if (!program.window)
      return false;
    if (auto* ui = dynamic_cast<CVyUIImpl*>(program.hub.GetVyUI()))
      QObject::connect(program.window.get(), &CVyMainWindowImpl::deferredUpdateRequested, program.window.get(),
                       [ui] { ui->DoUpdate(); });
    program.window->setGeometry(20, 20, 1200, 850);
    return QTest::qWaitForWindowExposed(program.window.get(), 10000) &&
           processUntil([&] { return program.activeDocument() != nullptr; });
  }

  QByteArray m_before;
};
} // namespace

TEST_F(WorkspaceKeepsTest, WssaveKeepsTheArrangementUnderANameThatWscurrentMakesCurrentAgain)
{
  RunResult save = script("_WSSAVE\nMine\n(princ (strcat \"now:\" (getvar \"WSCURRENT\")))\n");
  ASSERT_EQ(save.exitCode, 0) << save.err.toStdString();
  EXPECT_FALSE(save.timedOut);
  EXPECT_TRUE(save.out.contains(QStringLiteral("Save workspace as <Drafting and Annotation>:"))) << save.out.toStdString();
  EXPECT_TRUE(save.out.contains(QStringLiteral("Workspace \"Mine\" saved."))) << save.out.toStdString();
  EXPECT_TRUE(save.out.contains(QStringLiteral("now:Mine"))) << save.out.toStdString();
  const QString installed = userFile(QStringLiteral("Drafting and Annotation.xml"));
  ASSERT_FALSE(installed.isEmpty());
  const QString mine = QFileInfo(installed).absolutePath() + QStringLiteral("/Mine.xml");
  ASSERT_TRUE(QFileInfo::exists(mine));
  // What was on screen: the workspace's menu bar, and the status bar and palette records.
  EXPECT_EQ(references(mine, QStringLiteral("menu")), references(installed, QStringLiteral("menu")));
  const QString text = read(mine);
  EXPECT_TRUE(text.contains(QStringLiteral("workspace_name=\"Mine\""))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("status_bar_visible=\"1\""))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("object_name=\"CommandWindow\""), Qt::CaseInsensitive))
    << text.toStdString();

  // Away to the installed one and back by the variable typed as a command.
  RunResult away = script("(setvar \"WSCURRENT\" \"Drafting and Annotation\")\n");
  ASSERT_EQ(away.exitCode, 0) << away.err.toStdString();
  RunResult back = script("(princ (strcat \"was:\" (getvar \"WSCURRENT\")))\nWSCURRENT\nMine\n");
  ASSERT_EQ(back.exitCode, 0) << back.err.toStdString();
  EXPECT_TRUE(back.out.contains(QStringLiteral("was:Drafting and Annotation"))) << back.out.toStdString();
  RunResult next = script("(princ (strcat \"now:\" (getvar \"WSCURRENT\")))\n");
  EXPECT_TRUE(next.out.contains(QStringLiteral("now:Mine"))) << next.out.toStdString();

  // An existing name is replaced only when the user says so.
  RunResult keep = script("_WSSAVE\nMine\n_No\n");
  ASSERT_EQ(keep.exitCode, 0) << keep.err.toStdString();
  EXPECT_TRUE(keep.out.contains(QStringLiteral("already exists. Replace it?"))) << keep.out.toStdString();
  EXPECT_TRUE(keep.out.contains(QStringLiteral("The workspace was not saved."))) << keep.out.toStdString();
  EXPECT_TRUE(read(mine).contains(QStringLiteral("workspace_name=\"Mine\"")));
  QFile::setPermissions(mine, QFile::ReadOwner | QFile::WriteOwner);
  RunResult replace = script("_WSSAVE\nMine\n_Yes\n");
  ASSERT_EQ(replace.exitCode, 0) << replace.err.toStdString();
  EXPECT_TRUE(replace.out.contains(QStringLiteral("Workspace \"Mine\" saved."))) << replace.out.toStdString();
  // Written through a temporary file: the mode the user gave the file stays.
  EXPECT_EQ(QFileInfo(mine).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
  const QStringList left = QDir(QFileInfo(mine).absolutePath()).entryList(QDir::Files);
  for (const QString& name : left)
    EXPECT_FALSE(name.contains(QStringLiteral(".tmp")) || name.startsWith(QLatin1Char('.'))) << name.toStdString();

  // A name no file can carry is refused with the reason, and nothing is written.
  RunResult bad = script("_WSSAVE\nA/B\n");
  EXPECT_EQ(bad.exitStatus, QProcess::NormalExit);
  EXPECT_FALSE(bad.timedOut);
  EXPECT_TRUE((bad.out + bad.err).contains(QStringLiteral("The following characters are not valid in workspace names")))
    << bad.out.toStdString() << bad.err.toStdString();
  EXPECT_TRUE(userFile(QStringLiteral("B.xml")).isEmpty());
  EXPECT_EQ(QDir(QFileInfo(mine).absolutePath()).entryList({QStringLiteral("*.xml")}, QDir::Files),
            (QStringList{QStringLiteral("Drafting and Annotation.xml"), QStringLiteral("Mine.xml")}));
}

TEST_F(WorkspaceKeepsTest, AToolbarHiddenFromTheToolbarMenuStaysHiddenAndComesBackFromIt)
{
  if (!xcb())
    GTEST_SKIP() << "needs an X display";
  const InstalledResources resources;
  const QString visibleKey = QStringLiteral("window/toolbars/%1_%2/visible").arg(kGroupId, kDrawUid).toLower();
  {
    RunningProgram program;
    ASSERT_TRUE(up(program));
    CVyMainWindowImpl& window = *program.window;
    ASSERT_TRUE(processUntil([&] { return shown(window, kDrawUid); }));
    std::unique_ptr<QMenu> menu(window.createPopupMenu());
    QAction* draw = toolbarSwitch(menu.get(), QStringLiteral("MAIN"), QStringLiteral("Draw"));
    ASSERT_NE(draw, nullptr);
    EXPECT_TRUE(draw->isChecked());
    EXPECT_NE(toolbarSwitch(menu.get(), QStringLiteral("MAIN"), QStringLiteral("Modify")), nullptr);
    draw->trigger();
    EXPECT_TRUE(processUntil([&] { return !shown(window, kDrawUid); }));
    EXPECT_TRUE(processUntil([&] { return stored(visibleKey) == QLatin1String("false"); }))
      << profileFileIn(appData()).toStdString();
  }
  {
    RunningProgram program;
    ASSERT_TRUE(up(program));
    CVyMainWindowImpl& window = *program.window;
    ASSERT_TRUE(processUntil([&] { return shown(window, kModifyUid); }));
    QTest::qWait(500);
    EXPECT_FALSE(shown(window, kDrawUid)) << "the hidden toolbar came back on its own";
    std::unique_ptr<QMenu> menu(window.createPopupMenu());
    QAction* draw = toolbarSwitch(menu.get(), QStringLiteral("MAIN"), QStringLiteral("Draw"));
    ASSERT_NE(draw, nullptr);
    EXPECT_FALSE(draw->isChecked());
    draw->trigger();
    EXPECT_TRUE(processUntil([&] { return shown(window, kDrawUid); }));
    EXPECT_TRUE(processUntil([&] { return stored(visibleKey) == QLatin1String("true"); }));
  }
  // The clean screen puts the toolbars and the palettes away only while it lasts, also when the
  // run ends in it.
  const QString paletteKey = QStringLiteral("window/dockwidgets/propertywindow/visible");
  {
    RunningProgram program;
    ASSERT_TRUE(up(program));
    EXPECT_TRUE(processUntil([&] { return shown(*program.window, kDrawUid); }));
    EXPECT_TRUE(processUntil([&] { return propertiesShown(*program.window); }));
    program.hub.GetVyUI()->SetCleanScreenState(true);
    EXPECT_TRUE(processUntil([&] { return !shown(*program.window, kDrawUid); }));
    EXPECT_FALSE(propertiesShown(*program.window));
    QTest::qWait(1500);
    EXPECT_EQ(stored(visibleKey), QStringLiteral("true"));
    EXPECT_EQ(stored(paletteKey), QStringLiteral("true"));
  }
  {
    RunningProgram program;
    ASSERT_TRUE(up(program));
    EXPECT_TRUE(processUntil([&] { return shown(*program.window, kDrawUid); }));
    EXPECT_TRUE(processUntil([&] { return propertiesShown(*program.window); }));
    EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join(QLatin1Char('\n')).toStdString();
  }
}

TEST_F(WorkspaceKeepsTest, AToolbarInTheToolMatrixIsThereAtTheNextStartAndAfterAWorkspaceSwitch)
{
  if (!xcb())
    GTEST_SKIP() << "needs an X display";
  const InstalledResources resources;
  const QString indexKey = QStringLiteral("preferences_matrixtoolbar/toolbars/%1/index").arg(kDrawUid);
  {
    RunningProgram program;
    ASSERT_TRUE(up(program));
    CVyMainWindowImpl& window = *program.window;
    auto* matrix = qobject_cast<CVyMatrixToolbar*>(window.GetMatrixToolbar());
    ASSERT_NE(matrix, nullptr);
    ASSERT_TRUE(processUntil([&] { return shown(window, kDrawUid) && matrix->isVisible(); }));
    CVyToolBarImpl* draw = nullptr;
    for (CVyToolBarImpl* each : window.GetToolBarsImpl()->ToolBars())
      if (each->GetUIToolBarItem() && each->GetUIToolBarItem()->GetUID().toQString() == kDrawUid)
        draw = each;
    ASSERT_NE(draw, nullptr);
    // Dropped on the matrix as the toolbar's own drag drops it.
    const QPoint at = matrix->mapToGlobal(matrix->rect().center());
    ASSERT_TRUE(matrix->dragToolbar(at, draw));
    ASSERT_TRUE(matrix->dropToolbar(at, draw));
    ASSERT_TRUE(processUntil([&] { return matrix->HasToolbar(CVyString(kDrawUid)); }));
    EXPECT_TRUE(processUntil([&] { return !shown(window, kDrawUid); }));
    // An update of the interface keeps it there, not also on the window.
    program.hub.GetVyUI()->Update(false);
    QTest::qWait(800);
    EXPECT_TRUE(matrix->HasToolbar(CVyString(kDrawUid)));
    EXPECT_FALSE(shown(window, kDrawUid));
  }
  // Kept in the profile as the program ended.
  EXPECT_FALSE(stored(indexKey).isEmpty()) << profileFileIn(appData()).toStdString();
  // A second workspace to switch to, with the same toolbar.
  const QString installed = userFile(QStringLiteral("Drafting and Annotation.xml"));
  ASSERT_FALSE(installed.isEmpty());
  QString second = read(installed);
  second.replace(QStringLiteral("workspace_name=\"Drafting and Annotation\""), QStringLiteral("workspace_name=\"Second\""));
  write(QStringLiteral("second.xml"), second.toUtf8());
  ASSERT_TRUE(QFile::copy(file(QStringLiteral("second.xml")), QFileInfo(installed).absolutePath() + "/Second.xml"));
  {
    RunningProgram program;
    ASSERT_TRUE(up(program));
    CVyMainWindowImpl& window = *program.window;
    auto* matrix = qobject_cast<CVyMatrixToolbar*>(window.GetMatrixToolbar());
    ASSERT_NE(matrix, nullptr);
    EXPECT_TRUE(processUntil([&] { return matrix->HasToolbar(CVyString(kDrawUid)); }));
    ASSERT_TRUE(processUntil([&] { return shown(window, kModifyUid); }));
    EXPECT_FALSE(shown(window, kDrawUid)) << "the matrix's toolbar is also on the window";

    // A toolbar hidden in this workspace: the next one shows its own toolbars.
    {
      std::unique_ptr<QMenu> menu(window.createPopupMenu());
      QAction* modify = toolbarSwitch(menu.get(), QStringLiteral("MAIN"), QStringLiteral("Modify"));
      ASSERT_NE(modify, nullptr);
      modify->trigger();
      ASSERT_TRUE(processUntil([&] { return !shown(window, kModifyUid); }));
      QTest::qWait(1500);
    }
    CVyUI* ui = program.hub.GetVyUI();
    CVyUIWorkspace* target = ui->GetWorkspace(CVyString(L"Second"));
    ASSERT_NE(target, nullptr);
    ui->SetCurrentWorkspace(target);
    ui->Update(false);
    ASSERT_TRUE(processUntil([&] { return ui->GetCurrentWorkspace() == target && shown(window, kModifyUid); }));
    QTest::qWait(500);
    EXPECT_TRUE(matrix->HasToolbar(CVyString(kDrawUid)));
    EXPECT_FALSE(shown(window, kDrawUid));
    EXPECT_FALSE(stored(indexKey).isEmpty());

    // The kernel gate's restore: the workspace as its file has it, the matrix as the profile
    // keeps it; a toolbar the user hid shows again.
    CVyProgramGateHost gateHost;
    const CVyIMBRAQTGateHostScope gateScope(&gateHost);
    std::unique_ptr<QMenu> menu(window.createPopupMenu());
    QAction* modify = toolbarSwitch(menu.get(), QStringLiteral("MAIN"), QStringLiteral("Modify"));
    ASSERT_NE(modify, nullptr);
    modify->trigger();
    ASSERT_TRUE(processUntil([&] { return !shown(window, kModifyUid); }));
    CVyIMBRAQTGate* gate = &CVyIMBRAQTGateImpl::Instance();
    ASSERT_EQ(GetVyIMBRAQTGate(), gate);
    gate->RestoreCurrentWorkspace();
    EXPECT_TRUE(processUntil([&] { return shown(window, kModifyUid); }));
    EXPECT_TRUE(matrix->HasToolbar(CVyString(kDrawUid)));
    EXPECT_FALSE(shown(window, kDrawUid));
    EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join(QLatin1Char('\n')).toStdString();
  }
}

TEST_F(WorkspaceKeepsTest, TheDefaultWorkspaceShowsEveryToolbarMarkedOnByDefault)
{
  if (!xcb())
    GTEST_SKIP() << "needs an X display";
  const InstalledResources resources;
  RunningProgram program;
  ASSERT_TRUE(up(program));
  CVyMainWindowImpl& window = *program.window;
  for (const QString& uid : {kStandardUid, kDrawUid, kModifyUid, kInsertUid, kUtilitiesUid})
    EXPECT_TRUE(processUntil([&] { return shown(window, uid); })) << uid.toStdString();
}

TEST_F(WorkspaceKeepsTest, TheFileMenuWithNoDrawingListsTheLastSavedDrawing)
{
  if (!xcb())
    GTEST_SKIP() << "needs an X display";
  const RunResult saved = script("_LINE\n0,0\n10,0\n\n_SAVEAS\nDXF\n2018\nplan.dxf\n_QUIT\n");
  ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("plan.dxf"))));
  const InstalledResources resources;
  RunningProgram program;
  ASSERT_TRUE(up(program));
  CVyMainWindowImpl& window = *program.window;
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_CLOSE\n_N\n")));
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() == nullptr; }));
  auto* ui = dynamic_cast<CVyUIImpl*>(program.hub.GetVyUI());
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(processUntil([&] { return ui->GetLayoutState() == 0; }));
  QMenu* fileMenu = nullptr;
  ASSERT_TRUE(processUntil([&] {
    for (QAction* top : window.menuBar()->actions())
      if (top->menu() && top->text() == QLatin1String("&File"))
        fileMenu = top->menu();
    return fileMenu != nullptr;
  }));
  fileMenu->popup(window.mapToGlobal(QPoint(40, 40)));
  QStringList texts;
  EXPECT_TRUE(processUntil([&] {
    texts = textsOf(fileMenu);
    return !texts.filter(QStringLiteral("plan.dxf")).isEmpty();
  })) << texts.join('|').toStdString();
  EXPECT_EQ(texts.filter(QStringLiteral("plan.dxf")).size(), 1) << texts.join('|').toStdString();
  fileMenu->close();
}

TEST_F(WorkspaceKeepsTest, ARightClickRepeatsTheLastCommandTheUserRanAndOffersWhatAppliesToTheSelection)
{
  if (!xcb() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "needs an X display and xdotool";
  const InstalledResources resources;
  RunningProgram program;
  ASSERT_TRUE(up(program));
  CVyDocument* document = program.activeDocument();
  auto* documentWindow = dynamic_cast<CVyDocumentWindowImpl*>(document->GetVyDocumentWindow());
  ASSERT_NE(documentWindow, nullptr);
  QWidget* area = documentWindow->GetOverallWindow();
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(processUntil([&] { return area->isVisible(); }));
  const auto idle = [&] {
    CVyCommandContext* context = document->GetCommandContext();
    return !context || context->IsQuiescent();
  };
  // A line through the middle of the view, and a text away from it.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_ZOOM\n_W\n0,0\n100,100\n")));
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_LINE\n0,0\n100,100\n\n")));
  QTest::qWait(500);
  ASSERT_TRUE(processUntil(idle));
  const QPoint middle = area->mapToGlobal(area->rect().center());

  // Nothing selected: the default menu offers the line again.
  QStringList texts = rightClickMenu(middle);
  EXPECT_TRUE(texts.contains(QStringLiteral("Repeat LINE"))) << texts.join('|').toStdString();

  // The line picked with a click: the edit menu still offers the line, not the click's own
  // selection, and nothing for texts.
  ASSERT_TRUE(xscreen::xdotool({QStringLiteral("click"), QStringLiteral("1")}));
  QTest::qWait(600);
  ASSERT_TRUE(processUntil(idle));
  texts = rightClickMenu(middle);
  EXPECT_TRUE(texts.contains(QStringLiteral("Repeat LINE"))) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.filter(QStringLiteral("MAINSELECT"), Qt::CaseInsensitive).isEmpty()) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("&Erase"))) << texts.join('|').toStdString();
  EXPECT_FALSE(texts.contains(QStringLiteral("Edit &Text"))) << texts.join('|').toStdString();

  // A text picked with a click: the edit menu offers to edit it.
  ASSERT_TRUE(xscreen::xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
  program.hub.SendStringToExecute(CVyString(QStringLiteral(
    "(entmake '((0 . \"TEXT\") (10 50.0 80.0 0.0) (40 . 8.0) (1 . \"NOTE\")))\n")));
  QTest::qWait(600);
  ASSERT_TRUE(processUntil(idle));
  CVyView* view = document->GetActiveVyView();
  ASSERT_NE(view, nullptr);
  const double scale = area->height() / view->fieldHeight();
  const QPoint onText = middle + QPoint(int(6 * scale), -int(34 * scale));
  ASSERT_TRUE(xscreen::xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(onText.x()),
                                QString::number(onText.y()), QStringLiteral("click"), QStringLiteral("1")}));
  QTest::qWait(600);
  ASSERT_TRUE(processUntil(idle));
  texts = rightClickMenu(onText);
  EXPECT_TRUE(texts.contains(QStringLiteral("Edit &Text"))) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("Repeat LINE"))) << texts.join('|').toStdString();
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join(QLatin1Char('\n')).toStdString();
}

TEST_F(WorkspaceKeepsTest, WssaveKeepsWhereEachPaletteIsDockedAndASwitchBackPutsItThere)
{
  if (!xcb())
    GTEST_SKIP() << "needs an X display";
  const InstalledResources resources;
  RunningProgram program;
  ASSERT_TRUE(up(program));
  CVyMainWindowImpl& window = *program.window;
  CVyUI* ui = program.hub.GetVyUI();
  // The shipped workspace names its palettes, shown or hidden, and where they dock.
  const QString installed = userFile(QStringLiteral("Drafting and Annotation.xml"));
  ASSERT_FALSE(installed.isEmpty());
  for (const char* name : {"matrixtoolbarwindow", "propertywindow", "commandwindow", "optiontoolbar"})
    EXPECT_FALSE(paletteRecord(installed, QLatin1String(name), QStringLiteral("visible")).isEmpty()) << name;
  EXPECT_EQ(paletteRecord(installed, QStringLiteral("propertywindow"), QStringLiteral("orientation")), QStringLiteral("2"));

  program.hub.ShowPropertiesWindow(true);
  QDockWidget* properties = nullptr;
  for (CVyDockWidgetImpl* frame : window.GetDockWidgetList())
    if (frame->GetObjectName().equalNoCase(CVyString(L"PropertyWindow")))
      properties = qobject_cast<QDockWidget*>(frame->GetVyWidget());
  ASSERT_NE(properties, nullptr);
  ASSERT_TRUE(processUntil([&] { return properties->isVisible(); }));
  window.addDockWidget(Qt::LeftDockWidgetArea, properties);
  ASSERT_TRUE(processUntil([&] { return window.dockWidgetArea(properties) == Qt::LeftDockWidgetArea; }));

  // The name typed, not asked by the dialog.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_SETVAR\nFILEDIA\n0\n_WSSAVE\nMine\n")));
  const QString mine = QFileInfo(installed).absolutePath() + QStringLiteral("/Mine.xml");
  ASSERT_TRUE(processUntil([&] { return QFileInfo::exists(mine) && ui->GetCurrentWorkspace() &&
                                        ui->GetCurrentWorkspace()->GetName() == CVyString(L"Mine"); }));
  EXPECT_EQ(paletteRecord(mine, QStringLiteral("propertywindow"), QStringLiteral("orientation")), QStringLiteral("1"));
  EXPECT_EQ(paletteRecord(mine, QStringLiteral("propertywindow"), QStringLiteral("visible")), QStringLiteral("1"));
  EXPECT_EQ(paletteRecord(mine, QStringLiteral("commandwindow"), QStringLiteral("orientation")), QStringLiteral("8"));

  // Away: the shipped workspace docks it on the right, where it ships; back: on the left again.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_WSCURRENT\nDrafting and Annotation\n")));
  ASSERT_TRUE(processUntil([&] { return ui->GetCurrentWorkspace()->GetName() == CVyString(L"Drafting and Annotation"); }));
  EXPECT_TRUE(processUntil([&] { return window.dockWidgetArea(properties) == Qt::RightDockWidgetArea; }));
  properties->setFloating(true);
  ASSERT_TRUE(processUntil([&] { return properties->isFloating(); }));
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_WSCURRENT\nMine\n")));
  ASSERT_TRUE(processUntil([&] { return ui->GetCurrentWorkspace()->GetName() == CVyString(L"Mine"); }));
  EXPECT_TRUE(processUntil([&] {
    return !properties->isFloating() && window.dockWidgetArea(properties) == Qt::LeftDockWidgetArea &&
           properties->isVisible();
  })) << window.dockWidgetArea(properties);
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join(QLatin1Char('\n')).toStdString();
}

// The toolbar area's menu loads a customisation file: its entry runs CUILOAD, which asks for the
// file on the command line while FILEDIA is off.
TEST_F(WorkspaceKeepsTest, TheToolbarAreaMenuLoadsACustomisationFile)
{
  if (!xcb())
    GTEST_SKIP() << "needs an X display";
  write(QStringLiteral("mine.mnu"), "***MENUGROUP=MINE\n***POP3\n**MINE\nID_MnMine [&Mine]\nID_Line [&Line]^C^C_LINE\n");
  const InstalledResources resources;
  RunningProgram program;
  ASSERT_TRUE(up(program));
  CVyUI* ui = program.hub.GetVyUI();
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_SETVAR\nFILEDIA\n0\n")));
  QTest::qWait(300);
  std::unique_ptr<QMenu> menu(program.window->createPopupMenu());
  QAction* load = nullptr;
  for (QAction* action : menu ? menu->actions() : QList<QAction*>())
    if (action->text() == QLatin1String("Load Customization..."))
      load = action;
  ASSERT_NE(load, nullptr) << textsOf(menu.get()).join('|').toStdString();
  // The answer, typed once the command asks (the entry runs it at once and waits there).
  const QString answer = file(QStringLiteral("mine.mnu")) + QStringLiteral("\n");
  QTimer::singleShot(500, [&] { program.hub.SendStringToExecute(CVyString(answer)); });
  load->trigger();
  EXPECT_TRUE(processUntil([&] { return ui->GetGroup(CVyString(L"MINE")) != nullptr; }));
  EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("mine.xml"))));
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join(QLatin1Char('\n')).toStdString();
}

// Docked toolbars moved to a row of their own, in an order of the user's, are there again at the
// next start.
TEST_F(WorkspaceKeepsTest, DockedToolbarsKeepTheirRowAndOrderAtTheNextStart)
{
  if (!xcb())
    GTEST_SKIP() << "needs an X display";
  const InstalledResources resources;
  const auto bar = [](CVyMainWindowImpl& window, const QString& uid) -> QToolBar* {
    for (QToolBar* candidate : window.findChildren<QToolBar*>())
      if (candidate->objectName().endsWith(uid) && candidate->isVisible())
        return candidate;
    return nullptr;
  };
  {
    RunningProgram program;
    ASSERT_TRUE(up(program));
    CVyMainWindowImpl& window = *program.window;
    ASSERT_TRUE(processUntil([&] { return bar(window, kInsertUid) && bar(window, kUtilitiesUid); }));
    // Utilities, then Insert, on a second row.
    QToolBar* utilities = bar(window, kUtilitiesUid);
    QToolBar* insert = bar(window, kInsertUid);
    window.addToolBarBreak(Qt::TopToolBarArea);
    window.addToolBar(Qt::TopToolBarArea, utilities);
    window.addToolBar(Qt::TopToolBarArea, insert);
    utilities->show();
    insert->show();
    ASSERT_TRUE(processUntil([&] {
      return utilities->y() > bar(window, kStandardUid)->y() && insert->y() == utilities->y() &&
             insert->x() > utilities->x();
    }));
    // As the program's end keeps the layout the user left.
    ASSERT_TRUE(window.SaveLayout(true));
  }
  // Kept as the program ended.
  const QString record = QStringLiteral("window/toolbars/%1_%2/").arg(kGroupId);
  EXPECT_EQ(stored(record.arg(kUtilitiesUid) + QStringLiteral("row")), QStringLiteral("1"));
  EXPECT_EQ(stored(record.arg(kUtilitiesUid) + QStringLiteral("column")), QStringLiteral("0"));
  EXPECT_EQ(stored(record.arg(kInsertUid) + QStringLiteral("row")), QStringLiteral("1"));
  EXPECT_EQ(stored(record.arg(kInsertUid) + QStringLiteral("column")), QStringLiteral("1"));
  RunningProgram program;
  ASSERT_TRUE(up(program));
  CVyMainWindowImpl& window = *program.window;
  ASSERT_TRUE(processUntil([&] { return bar(window, kInsertUid) && bar(window, kUtilitiesUid) && bar(window, kStandardUid); }));
  QTest::qWait(500);
  QToolBar* standard = bar(window, kStandardUid);
  QToolBar* utilities = bar(window, kUtilitiesUid);
  QToolBar* insert = bar(window, kInsertUid);
  EXPECT_GT(utilities->y(), standard->y()) << "Utilities is not on a row of its own";
  EXPECT_EQ(insert->y(), utilities->y());
  EXPECT_GT(insert->x(), utilities->x()) << "Insert no longer follows Utilities";
  EXPECT_EQ(bar(window, kModifyUid)->y(), standard->y());
}
} // namespace noru::test
