// The Sheet Set Manager panel in the program on an X server (xvfb-run, label gl), with real key
// presses from xdotool. The program's own hosts, started as its entry starts them, load the module
// "Sheetgroups" from the start table and publish the sheet set service once the main window
// exists; SHEETSET typed shows the panel "Sheet Set Manager" docked right, at least 410 x 300, and
// HIDESHEETSET hides it; SSMPLACEONSHEET and SSMATTACHDST with a path that does not exist change
// nothing and end; after the end nothing of the service is left. The palette in the panel is
// built when first needed: a fresh start has the panel without it, SHEETSET or the panel's entry
// in the main window's list of panels builds it, and a sheet set made through the service opens
// in it. The panel floated and moved by X is where it was left when noru itself starts again on
// the same user-data folder.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "app/program/commandline/runningprogram.h"
#include "cvycommandcontext.h"
#include "cvysheetgroupinterface.h"
#include "e2e/profilesettings.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;
using noru::test::xscreen::xdotool;

QString appData() { return QString::fromLocal8Bit(qgetenv("VY_VELKRANE_APPDATA_DIR")); }
QString stored(const QString& key) { return storedIn(appData(), key); }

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

// X's own idea of a window's place.
QPoint xPlace(const QString& window)
{
  QProcess process;
  process.start(QStringLiteral("xdotool"),
                {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
  process.waitForFinished(5000);
  const QString out = QString::fromLatin1(process.readAllStandardOutput());
  auto field = [&](const char* name) {
    const QRegularExpression line(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(name)),
                                  QRegularExpression::MultilineOption);
    return line.match(out).captured(1).toInt();
  };
  return QPoint(field("X"), field("Y"));
}

class SheetSetManagerScreenTest : public ProgramRunTest
{};

TEST_F(SheetSetManagerScreenTest, TypedCommandsShowAndHideThePanelWhichKeepsItsPlaceForTheNextStart)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "needs an X display and xdotool";
  const QString missing = QDir(file(QStringLiteral("none"))).filePath(QStringLiteral("Project.dst"));
  QPoint leftAt;
  {
    RunningProgram program;
    ASSERT_TRUE(program.window);
    CVyMainWindowImpl& window = *program.window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
    window.setGeometry(20, 20, 1200, 850);
    ASSERT_NE(GetVySheetSetInterface(), nullptr) << "the service is published with the main window";

    QDockWidget* panel = panelOf(window);
    ASSERT_NE(panel, nullptr) << "the palette's panel is in the main window";
    EXPECT_TRUE(panel->isHidden()) << "a fresh profile shows it only when asked for";
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Sheet Set Manager"));
    EXPECT_EQ(panel->findChild<QWidget*>(QStringLiteral("sheetListTree")), nullptr)
      << "the palette is built when first needed, not at the start";

    CVyDocument* document = program.activeDocument();
    const auto typed = [&](const QString& line) {
      return xdotool(
               {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window.winId())}) &&
             xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                      QStringLiteral("--"), line}) &&
             xdotool({QStringLiteral("key"), QStringLiteral("Return")}) &&
             processUntil([&] { return quiet(document); });
    };

    ASSERT_TRUE(typed(QStringLiteral("SHEETSET")));
    ASSERT_TRUE(processUntil([&] { return panel->isVisible(); })) << "SHEETSET shows the panel";
    EXPECT_NE(panel->findChild<QWidget*>(QStringLiteral("sheetListTree")), nullptr)
      << "with the palette in it";
    auto* chooser = panel->findChild<QComboBox*>(QStringLiteral("cbOpenSheetGroups"));
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(chooser->isEnabled()) << "nothing open yet";
    EXPECT_EQ(window.dockWidgetArea(panel), Qt::RightDockWidgetArea);
    ASSERT_TRUE(processUntil([&] { return panel->width() >= 410 && panel->height() >= 300; }))
      << panel->width() << " x " << panel->height();
    EXPECT_GT(panel->x(), window.width() / 2) << "on the right";

    ASSERT_TRUE(typed(QStringLiteral("HIDESHEETSET")));
    ASSERT_TRUE(processUntil([&] { return !panel->isVisible(); })) << "HIDESHEETSET hides it";
    ASSERT_TRUE(typed(QStringLiteral("SHEETSET")));
    ASSERT_TRUE(processUntil([&] { return panel->isVisible(); }));
    const QRect before = panel->geometry();

    // Typed without a pending model view, and with a sheet set that does not exist: nothing.
    ASSERT_TRUE(typed(QStringLiteral("SSMPLACEONSHEET")));
    ASSERT_TRUE(typed(QStringLiteral("SSMATTACHDST")));
    ASSERT_TRUE(typed(missing));
    EXPECT_TRUE(quiet(document)) << "each ended";
    EXPECT_TRUE(GetVySheetSetInterface()->GetOpenedSheetSetFileList().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(missing).absolutePath())) << "nothing was made";
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->geometry(), before);
    EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join(QLatin1Char('\n')).toStdString();

    // A sheet set opens in the palette SHEETSET built.
    const QString made = file(QStringLiteral("Made.dst"));
    GetVySheetSetInterface()->CreateSheetSetFile(CVyString(made), CVyString(L"Models"));
    ASSERT_TRUE(
      processUntil([&] { return !GetVySheetSetInterface()->GetOpenedSheetSetFileList().isEmpty(); }));
    EXPECT_EQ(QFileInfo(GetVySheetSetInterface()->GetOpenedSheetSetFileList().value(0)).fileName(),
              QStringLiteral("Made.dst"));
    EXPECT_EQ(chooser->currentText(), QStringLiteral("Made"));

    // Floated and moved as a window of its own, the way a window manager moves it.
    panel->setFloating(true);
    ASSERT_TRUE(processUntil([&] { return panel->isWindow() && panel->isVisible(); }));
    QTest::qWait(300);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, 10000));
    QString floating;
    ASSERT_TRUE(processUntil(
      [&] { return !(floating = xscreen::windowNamed(QStringLiteral("^Sheet Set Manager$"))).isEmpty(); }));
    ASSERT_TRUE(xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), floating,
                         QStringLiteral("640"), QStringLiteral("280")}));
    ASSERT_TRUE(processUntil([&] { return panel->pos() == QPoint(640, 280); }))
      << panel->x() << "," << panel->y();
    leftAt = panel->pos();
    ASSERT_TRUE(processUntil([&] {
      return stored(QStringLiteral("window/dockwidgets/sheet set manager/floating")) ==
               QLatin1String("true") &&
             stored(QStringLiteral("window/dockwidgets/sheet set manager/x")) == QLatin1String("640");
    }))
      << profileFileIn(appData()).toStdString();
  }
  EXPECT_EQ(GetVySheetSetInterface(), nullptr) << "the service went with the main window";

  // noru itself, on the same user-data folder, shows the panel where it was left.
  QProcess noru;
  RunOptions options;
  options.platform = QStringLiteral("xcb");
  options.keepDisplay = true;
  options.extra.insert(QStringLiteral("VY_VELKRANE_APPDATA_DIR"), appData());
  options.extra.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
  start(noru, {QStringLiteral("-nologo")}, options);
  ASSERT_TRUE(noru.waitForStarted(10000));
  QString palette;
  for (int waited = 0; waited < 40000 && palette.isEmpty(); waited += 250) {
    palette = xscreen::windowNamed(QStringLiteral("^Sheet Set Manager$"));
    ASSERT_EQ(noru.state(), QProcess::Running)
      << QString::fromLocal8Bit(noru.readAllStandardError()).toStdString();
    noru.waitForFinished(250);
  }
  ASSERT_FALSE(palette.isEmpty()) << "the panel is not shown again";
  QPoint again;
  for (int waited = 0; waited < 10000 && (again = xPlace(palette)) != leftAt; waited += 250)
    noru.waitForFinished(250);
  EXPECT_EQ(again, leftAt);
  noru.kill();
  noru.waitForFinished(5000);
}

// Shown through the main window's list of panels (its entry switches the frame on), the panel
// gets the palette built into it, once, and it works as SHEETSET's does.
TEST_F(SheetSetManagerScreenTest, ThePanelShownFromTheDockListHasThePaletteBuiltInIt)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X display";
  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  QDockWidget* panel = panelOf(window);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->findChild<QWidget*>(QStringLiteral("sheetListTree")), nullptr);
  CVyDockWidgetImpl* frame = CVyDockWidgetImpl::FromWidget(panel);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->GetToggleViewAction(), nullptr);
  frame->GetToggleViewAction()->trigger();
  ASSERT_TRUE(processUntil([&] { return panel->isVisible(); }));
  ASSERT_TRUE(processUntil([&] {
    auto* tree = panel->findChild<QWidget*>(QStringLiteral("sheetListTree"));
    return tree && tree->isVisible();
  }))
    << "the palette shows in the panel";
  EXPECT_EQ(panel->findChildren<QWidget*>(QStringLiteral("sheetListTree")).size(), 1);

  const QString made = file(QStringLiteral("Listed.dst"));
  GetVySheetSetInterface()->CreateSheetSetFile(CVyString(made), CVyString(L"Models"));
  ASSERT_TRUE(processUntil([&] { return !GetVySheetSetInterface()->GetOpenedSheetSetFileList().isEmpty(); }));
  auto* chooser = panel->findChild<QComboBox*>(QStringLiteral("cbOpenSheetGroups"));
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->currentText(), QStringLiteral("Listed"));
  // The frame's entry hides it again as it always did.
  frame->GetToggleViewAction()->trigger();
  ASSERT_TRUE(processUntil([&] { return !panel->isVisible(); }));
}
} // namespace
