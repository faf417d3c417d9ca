// Workspaces as a user meets them: a batch run switches WSCURRENT to a second workspace file of
// the workspace folder; the next start, in the program's own hosts on an X server, shows that
// workspace's menus and toolbar once its drawing is open, with the palettes as the user last had
// them; a switch away and back brings the workspace's palettes as its file keeps them; the
// start-up menus with no status bar show once the last drawing is closed.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/program/commandline/runningprogram.h"
#include "cvyresources.h"
#include "cvyui.h"
#include "customisation/cvyuiimpl.h"
#include "cvyutils.h"
#include "docking/cvydockwidgetimpl.h"
#include "services/cvyuserdatafolder.h"
#include "support/program/programrun.h"

namespace noru::test
{
namespace
{
using program::processUntil;
using program::InstalledResources;
using program::RunningProgram;

constexpr int kBoundMs = 60000;

const char* const kSecond =
  "<workspace><workspace><name workspace_name=\"Second\"/><description description=\"\"/>"
  "<status_bar_visible status_bar_visible=\"1\"/><groups/><root_menu_items>"
  "<menu group_id=\"{6f1c2a4e-8b3d-4e57-9a10-2c7d5e9b4f01}\" uid=\"{0b7e4f0a-6c21-4d8e-b3a5-1f9c2e7d6a20}\"/>"
  "</root_menu_items><root_toolbar_items>"
  "<toolbar group_id=\"{6f1c2a4e-8b3d-4e57-9a10-2c7d5e9b4f01}\" uid=\"{0b7e4f0a-6c21-4d8e-b3a5-1f9c2e7d6a30}\"/>"
  "</root_toolbar_items><dockable_windows>"
  "<window object_name=\"matrixtoolbarwindow\" visible=\"0\" top=\"1\"/>"
  "<window object_name=\"propertywindow\" visible=\"1\" top=\"1\"/>"
  "<window object_name=\"commandwindow\" visible=\"0\" top=\"1\"/>"
  "</dockable_windows></workspace></workspace>";

QStringList titles(QMenuBar* bar)
{
  QStringList texts;
  for (QAction* action : bar->actions())
    if (action->menu() && action->isVisible())
      texts << action->text();
  return texts;
}

QWidget* palette(CVyMainWindowImpl& window, const wchar_t* name)
{
  for (CVyDockWidgetImpl* frame : window.GetDockWidgetList())
    if (frame->GetObjectName().equalNoCase(CVyString(name)))
      return frame->GetVyWidget();
  return nullptr;
}

class WorkspaceRunTest : public ProgramRunTest
{
protected:
  QString userFile(const QString& name)
  {
    QDirIterator files(file(QStringLiteral("appdata")), {name}, QDir::Files, QDirIterator::Subdirectories);
    return files.hasNext() ? files.next() : QString();
  }
  RunResult script(const QByteArray& text)
  {
    write(QStringLiteral("run.scr"), text);
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("run.scr"))},
               RunOptions{QString(), false, kBoundMs});
  }
};
} // namespace

TEST_F(WorkspaceRunTest, TheWorkspaceABatchRunChoosesIsTheNextStartsInterface)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X display";
  // The first run puts the installed workspace into the user's workspace folder.
  RunResult first = script("(princ)\n");
  ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
  const QString installed = userFile(QStringLiteral("Drafting and Annotation.xml"));
  ASSERT_FALSE(installed.isEmpty());
  const QString second = QFileInfo(installed).absolutePath() + QStringLiteral("/Second.xml");
  {
    QFile out(second);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(kSecond);
  }

  RunResult choose = script("(setvar \"WSCURRENT\" \"Second\")\n(princ (getvar \"WSCURRENT\"))\n");
  ASSERT_EQ(choose.exitCode, 0) << choose.err.toStdString();
  EXPECT_FALSE(choose.timedOut);
  EXPECT_TRUE(choose.out.contains(QStringLiteral("Second"))) << choose.out.toStdString();
  // Both workspace files are still there, the second one whole.
  EXPECT_TRUE(QFileInfo::exists(installed));
  EXPECT_TRUE(read(second).contains(QStringLiteral("workspace_name=\"Second\"")));

  // The next start, in the program's own hosts, on the same user data.
  const QByteArray before = qgetenv("VY_VELKRANE_APPDATA_DIR");
  qputenv("VY_VELKRANE_APPDATA_DIR", QFile::encodeName(file(QStringLiteral("appdata"))));
  UserAppDataOverride::Refresh();
  struct Restore
  {
    QByteArray value;
    ~Restore()
    {
      qputenv("VY_VELKRANE_APPDATA_DIR", value);
      UserAppDataOverride::Refresh();
    }
  } restore{before};
  const InstalledResources resources;
  {
    RunningProgram program;
    ASSERT_TRUE(program.window);
    CVyMainWindowImpl& window = *program.window;
    // The interface's deferred rebuild, wired as the program's main does.
    if (auto* impl = dynamic_cast<CVyUIImpl*>(program.hub.GetVyUI()))
      QObject::connect(&window, &CVyMainWindowImpl::deferredUpdateRequested, &window, [impl] { impl->DoUpdate(); });
    window.setGeometry(20, 20, 1200, 850);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
    CVyUI* ui = program.hub.GetVyUI();
    ASSERT_NE(ui->GetCurrentWorkspace(), nullptr);
    EXPECT_EQ(ui->GetCurrentWorkspace()->GetName(), CVyString(L"Second"));

    // The workspace's one menu, its toolbar shown and its palettes as it keeps them.
    QMenuBar* bar = window.GetMenuBar();
    EXPECT_TRUE(processUntil([&] { return titles(bar) == QStringList{QStringLiteral("&Draw")}; }))
      << titles(bar).join(QLatin1Char('|')).toStdString();
    QToolBar* toolbar = nullptr;
    for (QToolBar* candidate : window.findChildren<QToolBar*>())
      if (candidate->objectName().endsWith(QStringLiteral("{0b7e4f0a-6c21-4d8e-b3a5-1f9c2e7d6a30}")))
        toolbar = candidate;
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(processUntil([&] { return toolbar->isVisible(); }));
    QWidget* matrix = palette(window, L"MatrixToolbarWindow");
    QWidget* properties = palette(window, L"PropertyWindow");
    ASSERT_NE(matrix, nullptr);
    ASSERT_NE(properties, nullptr);
    // A plain start leaves the palettes as the profile has them, the user's last arrangement:
    // the tool matrix the workspace hides is still shown.
    QTest::qWait(300);
    EXPECT_TRUE(matrix->isVisible());
    // Switched away and back, the workspace shows and hides its palettes as its file keeps them.
    program.hub.SendStringToExecute(CVyString(QStringLiteral("_WSCURRENT\nDrafting and Annotation\n")));
    ASSERT_TRUE(processUntil([&] { return ui->GetCurrentWorkspace()->GetName() == CVyString(L"Drafting and Annotation"); }));
    program.hub.SendStringToExecute(CVyString(QStringLiteral("_WSCURRENT\nSecond\n")));
    ASSERT_TRUE(processUntil([&] { return ui->GetCurrentWorkspace()->GetName() == CVyString(L"Second"); }));
    EXPECT_TRUE(processUntil([&] { return titles(bar) == QStringList{QStringLiteral("&Draw")}; }))
      << titles(bar).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(processUntil([&] { return toolbar->isVisible(); }));
    EXPECT_TRUE(processUntil([&] { return !matrix->isVisible() && properties->isVisible(); }))
      << "tool matrix shown " << matrix->isVisible() << ", properties shown " << properties->isVisible();
    // The command line stays, whatever the workspace's record says.
    QWidget* command = palette(window, L"CommandWindow");
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isVisible());
    auto* snap = window.findChild<QToolButton*>(QStringLiteral("SNAP"));
    ASSERT_NE(snap, nullptr);
    EXPECT_TRUE(snap->isVisible());

    // The screen shows them: the toolbar's strip holds the images of its buttons.
    const QImage shot = window.grab().toImage();
    shot.save(file(QStringLiteral("second.png")));
    const QRect strip(toolbar->mapTo(&window, QPoint(0, 0)), toolbar->size());
    ASSERT_TRUE(shot.rect().contains(strip));
    QSet<QRgb> colours;
    for (int y = strip.top(); y <= strip.bottom(); y += 2)
      for (int x = strip.left(); x <= strip.right(); x += 2)
        colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 2);

    // No drawing open: the start-up interface, without the status bar.
    program.servicesHost.CloseDocuments();
    EXPECT_TRUE(processUntil([&] { return titles(bar) == QStringList{QStringLiteral("&File")}; }))
      << titles(bar).join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(snap->isVisible());
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join(QLatin1Char('\n')).toStdString();
  }
}
} // namespace noru::test
