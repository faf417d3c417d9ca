// The "Drawcompare" module in the program on an X server (xvfb-run, label gl), with real key
// presses from xdotool. The program's own hosts, started as its entry starts them, load the module
// from the start table; DRAWINGCOMPARE typed shows the dock frame "Drawing Compare" at the right
// of the main window and DRAWINGCOMPARESTATE is 1; HIDEDRAWINGCOMPARE hides it (0), a second one
// ends normally. A comparison run through the controller draws its result over the open drawing:
// the reference's line in the reference colour, the drawing's in the current colour, a revision
// cloud in its colour and the rest of the drawing in the common colour (screenshots).
#include <atomic>
#include <cstdlib>

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "app/program/commandline/runningprogram.h"
#include "cvycommandcontext.h"
#include "cvyfiledata.h"
#include "cvygldisplaydevice.h"
#include "cvyhostappservices.h"
#include "cvyrenderbasegate.h"
#include "Drawcompare/Controller/CDrawcompareUtils.h"
#include "Drawcomparecore/Core/DrawcompareOptions.h"
#include "program/cvyprogramgraphicsdriver.h"
#include "startup/vygraphicssettings.h"
#include "support/program/programrun.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;
using noru::test::xscreen::xdotool;

const char* const kDrawings = "import sys, ezdxf\n"
                              "def base(d):\n"
                              "    m = d.modelspace()\n"
                              "    m.add_line((0, 0), (100, 0))\n"
                              "    m.add_line((0, 0), (0, 100))\n"
                              "    m.add_circle((50, 50), 20)\n"
                              "    return m\n"
                              "folder = sys.argv[1]\n"
                              "d = ezdxf.new('R2018'); base(d).add_line((10, 90), (60, 90)); "
                              "d.saveas(folder + '/current.dxf')\n"
                              "d = ezdxf.new('R2018'); base(d).add_line((10, 86), (60, 86)); "
                              "d.saveas(folder + '/reference.dxf')\n"
                              "print('written')\n";

QString pathOf(CVyDocument* document)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  return database && database->GetFileData() ? database->GetFileData()->GetFilePath().toQString() : QString();
}

bool quiet(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return !context || context->IsQuiescent();
}

QDockWidget* compareDock(CVyMainWindowImpl& window)
{
  for (CVyDockWidgetImpl* frame : window.GetDockWidgetList())
    if (frame->GetObjectName().equalNoCase(CVyString(L"DrawingCompare")))
      return qobject_cast<QDockWidget*>(frame->GetVyWidget());
  return nullptr;
}

// Pixels within the box whose colour is near the one given.
int countNear(const QImage& shot, const QRect& box, QColor colour)
{
  int count = 0;
  const QRect area = box.intersected(shot.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor seen = shot.pixelColor(x, y);
      if (std::abs(seen.red() - colour.red()) < 40 && std::abs(seen.green() - colour.green()) < 40 &&
          std::abs(seen.blue() - colour.blue()) < 40)
        ++count;
    }
  return count;
}

// What was seen is kept beside the other screen tests' pictures.
QString shots()
{
  const QString folder =
    QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/drawcompare");
  QDir().mkpath(folder);
  return folder;
}

class DrawcompareScreenTest : public ProgramRunTest
{
protected:
  void TearDown() override
  {
    // The OpenGL gate installed for a run goes with it.
    if (m_glGate)
      SetVyRenderBaseGate(nullptr);
    ProgramRunTest::TearDown();
  }
  // The typed commands, then a comparison drawn over the drawing on the device the program
  // makes: the painter, or with the graphics driver installed as main installs it, OpenGL.
  void Scenario(bool openGL);

  bool m_glGate = false;
};

void DrawcompareScreenTest::Scenario(bool openGL)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "needs an X display and xdotool";
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(runEzdxf(kDrawings, {folder()}), QStringList{QStringLiteral("written")});
  const noru::test::program::InstalledResources resources;
  CVyProgramGraphicsDriver driver;
  const CVyGraphicsDriverScope driverScope(driver);
  if (openGL) {
    setCoreProfileRenderer();
    m_glGate = true;
  }
  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  window.setGeometry(20, 20, 1200, 850);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() && quiet(program.activeDocument()); }));
  CDrawcompareUtils* controller = CDrawcompareUtils::Get();
  ASSERT_NE(controller, nullptr) << "the start table did not load Drawcompare";

  const QString drawing = file(QStringLiteral("current.dxf"));
  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(drawing))));
  ASSERT_TRUE(processUntil([&] {
    return pathOf(program.activeDocument()).endsWith(QStringLiteral("current.dxf")) &&
           quiet(program.activeDocument());
  }));
  CVyDocument* document = program.activeDocument();
  if (openGL && !dynamic_cast<CVyGLDisplayDevice*>(document->GetVyDisplayDevice()))
    GTEST_SKIP() << "no OpenGL context on this display";
  auto* host = dynamic_cast<CVyHostAppServices*>(program.hub.GetHostAppServices());
  ASSERT_NE(host, nullptr);

  const auto typed = [&](const QString& line) {
    return xdotool(
             {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window.winId())}) &&
           xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                    QStringLiteral("--"), line}) &&
           xdotool({QStringLiteral("key"), QStringLiteral("Return")}) &&
           processUntil([&] { return quiet(document) && window.GetInput().isEmpty(); }) &&
           (QTest::qWait(300), true);
  };
  QDockWidget* dock = compareDock(window);
  ASSERT_NE(dock, nullptr);
  ASSERT_TRUE(typed(QStringLiteral("DRAWINGCOMPARE")));
  ASSERT_TRUE(processUntil([&] { return dock->isVisible(); })) << "DRAWINGCOMPARE shows the dock";
  EXPECT_EQ(dock->windowTitle(), QStringLiteral("Drawing Compare"));
  EXPECT_EQ(window.dockWidgetArea(dock), Qt::RightDockWidgetArea);
  EXPECT_GT(dock->mapTo(&window, QPoint(0, 0)).x(), window.width() / 2) << "on the right";
  EXPECT_EQ(host->getDRAWINGCOMPARESTATE(), 1);
  QTest::qWait(300);
  const QImage shown = xscreen::grab(shots(), QStringLiteral("dock"));
  EXPECT_FALSE(shown.isNull());

  ASSERT_TRUE(typed(QStringLiteral("HIDEDRAWINGCOMPARE")));
  ASSERT_TRUE(processUntil([&] { return !dock->isVisible(); })) << "HIDEDRAWINGCOMPARE hides it";
  EXPECT_EQ(host->getDRAWINGCOMPARESTATE(), 0);
  ASSERT_TRUE(typed(QStringLiteral("HIDEDRAWINGCOMPARE")));
  EXPECT_TRUE(quiet(document));
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();

  // The whole drawing in view, then the comparison over it.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_ZOOM\nE\n")));
  ASSERT_TRUE(processUntil([&] { return quiet(document); }));
  // A zoom changes the drawing's view (marked as a change); saved, the drawing is unmodified.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_QSAVE\n")));
  ASSERT_TRUE(processUntil([&] { return quiet(document); }));
  ASSERT_EQ(document->GetVyDatabase()->getDBMOD(), 0);
  QWidget* drawingWindow = document->GetVyDocumentWindow();
  ASSERT_NE(drawingWindow, nullptr);
  const QRect box(drawingWindow->mapToGlobal(QPoint(0, 0)), drawingWindow->size());
  const auto picture = [&](const QString& name) {
    drawingWindow->update();
    QTest::qWait(300);
    return xscreen::grab(shots(), (openGL ? QStringLiteral("gl-") : QString()) + name).copy(box);
  };
  const QImage before = picture(QStringLiteral("before"));
  CDrawcompareOptions options;
  options.database = document->GetVyDatabase();
  options.referenceFile =
    CDrawcompareFileResolver(OdString(file(QStringLiteral("reference.dxf")).toStdWString().c_str()));
  options.referenceColor = CDrawcompareOptions::Rgb(255, 0, 0);
  options.currentColor = CDrawcompareOptions::Rgb(0, 0, 255);
  options.commonColor = CDrawcompareOptions::Rgb(255, 255, 0);
  options.cloudColor = CDrawcompareOptions::Rgb(255, 0, 255);
  std::atomic<int> outcome{-1};
  options.callbacks.push_back([&](CDrawcompareOptions::Result r) { outcome = r; });
  controller->Run(options);
  ASSERT_TRUE(processUntil([&] { return outcome >= 0; }));
  ASSERT_EQ(outcome, CDrawcompareOptions::Succeeded);

  // The result lies over the drawing (the preview of both lines and the cloud round them), and
  // goes again when the comparison is cleared.
  QImage shot;
  EXPECT_TRUE(processUntil([&] { return (shot = picture(QStringLiteral("compared"))) != before; }))
    << "nothing was drawn over the drawing (see " << shots().toStdString() << ")";
  EXPECT_GT(countNear(shot, QRect(QPoint(0, 0), shot.size()), QColor(255, 0, 255)), 20)
    << "the cloud's colour";
  // The rest of the drawing in the common colour: the line along the bottom and the circle.
  EXPECT_GT(countNear(shot, QRect(QPoint(0, 0), shot.size()), QColor(255, 255, 0)), 200)
    << "the drawing is not in the common colour";
  // Comparing only reads the drawing.
  EXPECT_EQ(document->GetVyDatabase()->getDBMOD(), 0);
  controller->Clear();
  // OpenGL makes its chords anew for the view, so its picture matches in colours, not in pixels.
  const auto restored = [&] {
    const QImage now = picture(QStringLiteral("restored"));
    if (!openGL)
      return now == before;
    const QRect all(QPoint(0, 0), now.size());
    return countNear(now, all, QColor(255, 255, 0)) == 0 &&
           countNear(now, all, QColor(255, 255, 255)) > countNear(before, all, QColor(255, 255, 255)) / 2;
  };
  EXPECT_TRUE(processUntil(restored)) << "the drawing did not get its own picture back";
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
}

TEST_F(DrawcompareScreenTest, TheTypedCommandsShowTheDockAndARunDrawsItsResultOverTheDrawing)
{
  Scenario(false);
}

TEST_F(DrawcompareScreenTest, OnTheOpenGLDeviceTheDrawingUnderTheResultIsInTheCommonColour)
{
  Scenario(true);
}
} // namespace
