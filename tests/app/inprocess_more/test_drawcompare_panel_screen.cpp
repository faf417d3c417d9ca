// The compare panel on an X server (label gl): DRAWINGCOMPARE typed with xdotool, the reference
// typed into the panel's file field and the toggle clicked. The screenshot shows the reference's
// lines in COMPARECOLOR2, the drawing's in COMPARECOLOR1, revision clouds in COMPARECOLORCLOUD
// and the unchanged circle in COMPARECOLORCOMMON; typing 3 into the cloud field zooms to the
// third cloud.
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QLineEdit>
#include <QAbstractButton>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "ResBuf.h"
#include "app/program/commandline/runningprogram.h"
#include "cvycommandcontext.h"
#include "cvyfiledata.h"
#include "cvygldisplaydevice.h"
#include "cvyhostappservices.h"
#include "cvyrenderbasegate.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuitextedit.h"
#include "sharedui/cvyuitoolbutton.h"
#include "Drawcompare/Controller/CDrawcompareUtils.h"
#include "Drawcompare/Panel/CVyDlgDrawingCompare.h"
#include "program/cvyprogramgraphicsdriver.h"
#include "startup/vygraphicssettings.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;
using noru::test::xscreen::xdotool;

// Five short lines far apart, each turned up at one end in the reference; a circle both share.
const char* const kDrawings = "import sys, ezdxf\n"
                              "folder = sys.argv[1]\n"
                              "def five(shift):\n"
                              "    d = ezdxf.new('R2018'); m = d.modelspace()\n"
                              "    for i in range(5):\n"
                              "        m.add_line((i * 300, 0), (i * 300 + 100, 0 + shift))\n"
                              "    m.add_circle((600, 250), 60)\n"
                              "    return d\n"
                              "five(0).saveas(folder + '/current.dxf')\n"
                              "five(30).saveas(folder + '/reference.dxf')\n"
                              "print('written')\n";

// Gives an empty string when the document, its database or its file data is null, so an endsWith
// test on the result is simply false while a drawing is still opening.
QString pathOf(CVyDocument* document)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  return database && database->GetFileData() ? database->GetFileData()->GetFilePath().toQString() : QString();
}

// A null document, or one without a command context, counts as quiet. A caller waiting for a
// document to appear must therefore test the pointer as well.
bool quiet(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return !context || context->IsQuiescent();
}

// Each channel may differ by at most 39, which lets in slightly blended edge pixels: for (255, 0,
// 0), red from 216 to 255 with green and blue from 0 to 39. A null image has no rows and gives 0.
int countNear(const QImage& shot, QColor colour)
{
  int count = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor seen = shot.pixelColor(x, y);
      if (std::abs(seen.red() - colour.red()) < 40 && std::abs(seen.green() - colour.green()) < 40 &&
          std::abs(seen.blue() - colour.blue()) < 40)
        ++count;
    }
  return count;
}

QString shots()
{
  const QString folder =
    QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/drawcompare");
  QDir().mkpath(folder);
  return folder;
}

// Null when the view is null or its handle is not a T, since qobject_cast checks the real Qt
// class.
template <class T>
T* widgetOf(VyUIKit::CVyUIObject* view)
{
  return view ? qobject_cast<T*>(view->getHandle()) : nullptr;
}

class DrawcomparePanelScreenTest : public ProgramRunTest
{
protected:
  // The gate is undone here and not at the end of Scenario, because a failed ASSERT or a skip
  // returns from Scenario early.
  void TearDown() override
  {
    // The OpenGL gate installed for a run goes with it.
    if (m_glGate)
      SetVyRenderBaseGate(nullptr);
    ProgramRunTest::TearDown();
  }
  // On the device the program makes: the painter, or with the graphics driver installed as main
  // installs it, OpenGL.
  void Scenario(bool openGL);

  bool m_glGate = false;
};

void DrawcomparePanelScreenTest::Scenario(bool openGL)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "needs an X display and xdotool";
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // The script prints its word after both saves, so this output means both files were written. For
  // i = 2 the line runs from (600, 0) to (700, 0) in current.dxf and to (700, 30) in
  // reference.dxf.
  ASSERT_EQ(runEzdxf(kDrawings, {folder()}), QStringList{QStringLiteral("written")});
  const noru::test::program::InstalledResources resources;
  // Declared before the program: locals are destroyed in reverse order, so the program goes while
  // the driver and its scope still exist.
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
  program.hub.SendStringToExecute(CVyString(
    QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(file(QStringLiteral("current.dxf"))))));
  // Just after the send the starting drawing may still be active and quiet, so the path is tested
  // too.
  ASSERT_TRUE(processUntil([&] {
    return pathOf(program.activeDocument()).endsWith(QStringLiteral("current.dxf")) &&
           quiet(program.activeDocument());
  }));
  // Taken only now, because opening the file changes the active document; the lambdas below keep
  // using this one.
  CVyDocument* document = program.activeDocument();
  if (openGL && !dynamic_cast<CVyGLDisplayDevice*>(document->GetVyDisplayDevice()))
    GTEST_SKIP() << "no OpenGL context on this display";
  const QString prefix = openGL ? QStringLiteral("panel-gl-") : QStringLiteral("panel-");
  // The chain stops at the first step that fails. The "--" ends xdotool's options, so a line
  // beginning with a dash is still typed as text. The comma expression waits 300 ms and then
  // yields true.
  const auto typed = [&](const QString& line) {
    return xdotool(
             {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window.winId())}) &&
           xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                    QStringLiteral("--"), line}) &&
           xdotool({QStringLiteral("key"), QStringLiteral("Return")}) &&
           processUntil([&] { return quiet(document) && window.GetInput().isEmpty(); }) &&
           (QTest::qWait(300), true);
  };
  // The colours: blue for the drawing's side, red for the reference's, magenta clouds, yellow
  // for what both share.
  auto* host = dynamic_cast<CVyHostAppServices*>(program.hub.GetHostAppServices());
  ASSERT_NE(host, nullptr);
  // The strings are colour indexes; the pixel counts below look for their full-strength RGB
  // values, such as (0, 0, 255) for 5.
  host->setCOMPARECOLOR1(OdString(L"5"));
  host->setCOMPARECOLOR2(OdString(L"1"));
  host->setCOMPARECOLORCOMMON(OdString(L"2"));
  OdResBufPtr cloud = OdResBuf::newRb(OdResBuf::kRtString);
  cloud->setString(OdString(L"6"));
  document->GetVyDatabase()->setSysVar(OdString(L"COMPARECOLORCLOUD"), cloud.get());
  // Brings all five lines and the circle into view, about 1300 by 310 units, and sets the scale
  // that the zoomed picture is later measured against.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_ZOOM\nE\n")));
  ASSERT_TRUE(processUntil([&] { return quiet(document); }));
  ASSERT_TRUE(typed(QStringLiteral("DRAWINGCOMPARE")));
  CDrawcompareUtils* controller = CDrawcompareUtils::Get();
  ASSERT_NE(controller, nullptr);
  auto* panel = dynamic_cast<CVyDlgDrawingCompare*>(controller->GetWidget());
  ASSERT_NE(panel, nullptr);
  const Ui_VyDlgDrawingCompare& ui = panel->Form();
  ASSERT_TRUE(processUntil([&] { return widgetOf<QWidget>(ui.lineEditFileName)->isVisible(); }));

  auto* field = widgetOf<QLineEdit>(ui.lineEditFileName);
  QTest::mouseClick(field, Qt::LeftButton);
  QTest::keyClicks(field, file(QStringLiteral("reference.dxf")));
  QTest::keyClick(field, Qt::Key_Return);
  // Return in the field must first enable the tool buttons; Qt ignores a click on a disabled
  // button.
  ASSERT_TRUE(processUntil([&] { return ui.toolButtonsLayout->isEnabled(); }));
  QTest::mouseClick(widgetOf<QAbstractButton>(ui.tbToggleComparison), Qt::LeftButton);
  // This wait would also pass if the click had started nothing; the two checks after it tell that
  // apart from a finished comparison.
  ASSERT_TRUE(processUntil([&] { return !panel->IsRunning() && !controller->IsActive(); }));
  ASSERT_TRUE(panel->IsComparisonOn());
  // Neighbouring lines are 200 units apart, so each changed line gets a cloud of its own.
  ASSERT_EQ(widgetOf<QLineEdit>(ui.leTotalCloud)->text(), QStringLiteral("5"));

  QWidget* drawingWindow = document->GetVyDocumentWindow();
  ASSERT_NE(drawingWindow, nullptr);
  // In screen coordinates, to crop the grabbed screen to the drawing, so colours elsewhere in the
  // window are not counted. Measured once, with the panel already showing.
  const QRect box(drawingWindow->mapToGlobal(QPoint(0, 0)), drawingWindow->size());
  const auto picture = [&](const QString& name) {
    // update() only schedules a repaint; the wait runs the event loop so that it happens before
    // the grab.
    drawingWindow->update();
    QTest::qWait(500);
    return xscreen::grab(shots(), prefix + name).copy(box);
  };
  const QImage compared = picture(QStringLiteral("compared"));
  // The limits are low on purpose of scale: in a view 800 pixels wide, 1300 units give about 60
  // pixels for each 100-unit line.
  EXPECT_GT(countNear(compared, QColor(255, 0, 0)), 20) << "the reference's lines in COMPARECOLOR2";
  EXPECT_GT(countNear(compared, QColor(0, 0, 255)), 20) << "the drawing's lines in COMPARECOLOR1";
  EXPECT_GT(countNear(compared, QColor(255, 0, 255)), 40) << "the clouds in COMPARECOLORCLOUD";
  EXPECT_GT(countNear(compared, QColor(255, 255, 0)), 40) << "the circle in COMPARECOLORCOMMON";

  // The third cloud, typed: the view closes in on it (the circle leaves the picture).
  auto* current = widgetOf<QLineEdit>(ui.leCurrentCloud);
  QTest::mouseClick(current, Qt::LeftButton);
  // Without the selection the 3 would be added to the number already in the field.
  current->selectAll();
  QTest::keyClicks(current, QStringLiteral("3"));
  QTest::keyClick(current, Qt::Key_Return);
  // The field counts from 1 and CurrentCloud from 0, so a typed 3 is 2 here.
  EXPECT_EQ(panel->CurrentCloud(), 2);
  const QImage zoomed = picture(QStringLiteral("third-cloud"));
  EXPECT_NE(zoomed, compared);
  // At an equal line width, one line outnumbers five only if the view grew more than fivefold:
  // five of 60 pixels make 300, so one must pass 300.
  EXPECT_GT(countNear(zoomed, QColor(0, 0, 255)), countNear(compared, QColor(0, 0, 255)))
    << "one line drawn larger than five were";
  // The drawing under the preview follows the zoom: the circle is drawn larger too (or is out of
  // the picture), never at its old size beside the zoomed preview.
  const int circleBefore = countNear(compared, QColor(255, 255, 0));
  const int circleAfter = countNear(zoomed, QColor(255, 255, 0));
  // With 100 yellow pixels before, 0 or at least 201 passes; an unchanged 100 fails, and so does a
  // circle cut off to 150.
  EXPECT_TRUE(circleAfter == 0 || circleAfter > 2 * circleBefore) << circleBefore << " " << circleAfter;
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
}

TEST_F(DrawcomparePanelScreenTest, TheComparisonShowsEachSideInItsColourAndZoomsToACloud) { Scenario(false); }

// Runs the same steps on a fresh fixture, and skips where the document's display device turns out
// not to be the OpenGL one.
TEST_F(DrawcomparePanelScreenTest, OnTheOpenGLDeviceTheComparisonShowsEachSideInItsColour) { Scenario(true); }
} // namespace
