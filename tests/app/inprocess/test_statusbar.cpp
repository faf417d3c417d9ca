// The status bar in the program on an X server (xvfb-run, label gl), with real pointer input from
// xdotool: the program's own hosts, started as its entry starts them, open a drawing made by
// ezdxf; the bar shows the drafting toggles, a real click on a toggle changes its variable (shown
// by SETVAR typed afterwards), the coordinates follow the pointer over the drawing and MODEMACRO
// set in a script shows its evaluated text. The function keys write what they switch, MODEL goes
// to the sheet, Ctrl+9 brings the command window back and the Model button the hidden sheet tabs.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

#include "app/program/commandline/runningprogram.h"
#include "DbAnnotationScale.h"
#include "cvydatabase.h"
#include "cvyfiledata.h"
#include "mainwindow/cvysheettabwidget.h"
#include "mainwindow/cvystatusbarimpl.h"
#include "mainwindow/cvytabbar.h"
#include "services/cvyprogressor.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;

using noru::test::xscreen::xdotool;

// Moving without a click is enough for the coordinate display, which reacts to the pointer alone.
bool moveTo(const QPoint& global)
{
  return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                  QString::number(global.y())});
}

// The click is sent only if the move succeeded, so a failed move does not press whatever lies
// under the old position. This is the left button; right clicks are written out where they are
// needed.
bool clickAt(const QPoint& global)
{
  return moveTo(global) && xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

class StatusBarScreenTest : public ProgramRunTest
{};

// Each toggle is checked from two sides: the button's own state, and the variable as the command
// line reports it. The button is waited for first, so that SETVAR is sent after the click has
// taken effect.
TEST_F(StatusBarScreenTest, TogglesShowAndClickThroughToTheirVariablesAndTheMacroIsEvaluated)
{
  // Real pointer input needs the X platform and the tool that sends it; without either the test is
  // skipped.
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "needs an X display and xdotool";
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const QString plan = file(QStringLiteral("a.dxf"));
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.new('R2018')\n"
                     "d.modelspace().add_line((0, 0), (100, 100))\n"
                     "d.saveas(sys.argv[1])\n"
                     "print('made')\n",
                     {plan}),
            QStringList{QStringLiteral("made")});

  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(
    processUntil([&] { return program.activeDocument() && program.activeDocument()->GetVyDatabase(); }));
  CVyMainWindowImpl& window = *program.window;
  window.setGeometry(20, 20, 1400, 850);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));

  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(plan))));
  CVyDocument* document = nullptr;
  // The start-up document also has a database, so the file name is what tells that a.dxf is open
  // and active. The pointer is set again at each poll and keeps the last reading.
  ASSERT_TRUE(processUntil([&] {
    document = program.activeDocument();
    CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
    return database && database->GetFileData() &&
           database->GetFileData()->GetFilePath().toQString().endsWith(QLatin1String("a.dxf"));
  }));
  auto* bar = dynamic_cast<CVyStatusBarImpl*>(window.GetStatusBar());
  ASSERT_NE(bar, nullptr);
  // The bar from the program's own interface has to be the very object that Qt's main window holds
  // as its status bar.
  EXPECT_EQ(window.statusBar(), bar);
  // The strings are Qt object names, which findChild looks for through the whole bar. Hidden
  // buttons are found as well, so visibility is checked separately.
  for (const char* name : {"SNAP", "GRID", "ORTHO", "POLAR", "ESNAP", "ETRACK", "QINPUT", "LWT", "MODEL"}) {
    auto* toggle = bar->findChild<QToolButton*>(QString::fromLatin1(name));
    ASSERT_NE(toggle, nullptr) << name;
    EXPECT_TRUE(processUntil([&] { return toggle->isVisible(); })) << name;
  }

  auto* snap = bar->findChild<QToolButton*>(QStringLiteral("SNAP"));
  // Snap has to start off: the click below is expected to switch it on, and the texts looked for
  // afterwards depend on that.
  ASSERT_FALSE(snap->isChecked());
  // The click goes to a place on the screen, so the test first waits until the button is what lies
  // there.
  ASSERT_TRUE(
    processUntil([&] { return QApplication::widgetAt(snap->mapToGlobal(snap->rect().center())) == snap; }));
  ASSERT_TRUE(clickAt(snap->mapToGlobal(snap->rect().center())));
  ASSERT_TRUE(processUntil([&] { return snap->isChecked(); }));

  QTextDocument* output = CVyCommandWindow::GetDockedWindow()->OutputContent(document);
  ASSERT_NE(output, nullptr);
  EXPECT_TRUE(processUntil([&] { return output->toPlainText().contains(QLatin1String("<Snap On>")); }))
    << output->toPlainText().toStdString();
  // The empty last answer gives no new value, so the prompt shows SNAPMODE in its angle brackets
  // and leaves it alone.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("SETVAR\nSNAPMODE\n\n")));
  EXPECT_TRUE(processUntil([&] { return output->toPlainText().contains(QLatin1String("SNAPMODE <1>")); }))
    << output->toPlainText().toStdString();

  auto* quick = bar->findChild<QToolButton*>(QStringLiteral("QINPUT"));
  ASSERT_TRUE(quick->isChecked()) << "DYNMODE starts at 3";
  ASSERT_TRUE(clickAt(quick->mapToGlobal(quick->rect().center())));
  ASSERT_TRUE(processUntil([&] { return !quick->isChecked(); }));
  program.hub.SendStringToExecute(CVyString(QStringLiteral("SETVAR\nDYNMODE\n\n")));
  // Switching off negates the value instead of clearing it: 3 becomes -3, so the modes that were
  // chosen are not lost, as they would be with 0.
  EXPECT_TRUE(processUntil([&] { return output->toPlainText().contains(QLatin1String("DYNMODE <-3>")); }))
    << output->toPlainText().toStdString();

  // The coordinates follow the pointer over the drawing.
  auto* documentWindow = dynamic_cast<CVyDocumentWindowImpl*>(document->GetVyDocumentWindow());
  ASSERT_NE(documentWindow, nullptr);
  QWidget* area = documentWindow->GetOverallWindow();
  ASSERT_NE(area, nullptr);
  QLabel* coordinates = bar->CoordinateLabel();
  ASSERT_TRUE(moveTo(area->mapToGlobal(area->rect().center())));
  // The label may be empty until the pointer has been over the drawing, so a first text is awaited
  // before it is kept for the comparison.
  ASSERT_TRUE(processUntil([&] { return !coordinates->text().trimmed().isEmpty(); }));
  const QString first = coordinates->text();
  // Screen y grows downwards, so this goes 120 pixels right and 80 up. Both axes change, and the
  // text has to differ from the first one.
  ASSERT_TRUE(moveTo(area->mapToGlobal(area->rect().center() + QPoint(120, -80))));
  EXPECT_TRUE(processUntil([&] { return coordinates->text() != first; })) << first.toStdString();

  // MODEMACRO set on the command line shows its evaluated text.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("MODEMACRO\nLines:$(+,20,22)\n")));
  // The part in $( ) is an expression that adds its arguments, 20 + 22 = 42, while "Lines:" is
  // plain text. A bar that showed the macro unevaluated would still have the $( in it.
  EXPECT_TRUE(processUntil([&] { return bar->MessageLabel()->text() == QLatin1String("Lines:42"); }))
    << bar->MessageLabel()->text().toStdString() << "\n"
    << output->toPlainText().right(600).toStdString();

  // The dynamic coordinate systems' toggle, after the space indicator, sets UCSDETECT.
  auto* ccs = bar->findChild<QToolButton*>(QStringLiteral("Dynamic CCS"));
  ASSERT_NE(ccs, nullptr);
  ASSERT_TRUE(processUntil([&] { return ccs->isVisible(); }));
  // The starting state is read, not assumed, and what follows is derived from it: if the toggle
  // was on, the click must leave UCSDETECT at 0, otherwise at 1.
  const bool ccsWasOn = ccs->isChecked();
  ASSERT_TRUE(clickAt(ccs->mapToGlobal(ccs->rect().center())));
  ASSERT_TRUE(processUntil([&] { return ccs->isChecked() != ccsWasOn; }));
  program.hub.SendStringToExecute(CVyString(QStringLiteral("SETVAR\nUCSDETECT\n\n")));
  EXPECT_TRUE(processUntil(
    [&] { return output->toPlainText().contains(QStringLiteral("UCSDETECT <%1>").arg(ccsWasOn ? 0 : 1)); }))
    << output->toPlainText().right(400).toStdString();

  // A variable that only the end of a command brings to the bar: the toggle follows UCSDETECT
  // set by SETVAR once the command has ended.
  const bool ccsNow = ccs->isChecked();
  // This time a value is given, the opposite of what the button shows: with the toggle on, 0 is
  // typed. The change comes from the command line and not from the button, so the button has to
  // pick it up.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("SETVAR\nUCSDETECT\n%1\n").arg(ccsNow ? 0 : 1)));
  EXPECT_TRUE(processUntil([&] { return ccs->isChecked() != ccsNow; }))
    << output->toPlainText().right(400).toStdString();
}
} // namespace

namespace
{
// This test works on the drawing the program starts with, so it needs no ezdxf. It follows one
// choice from the menu to the database and on to the label, then undoes it.
TEST_F(StatusBarScreenTest, TheAnnotationMenusScaleListSetsTheDrawingsScaleAndUndoTakesItBack)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "needs an X display and xdotool";
  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(
    processUntil([&] { return program.activeDocument() && program.activeDocument()->GetVyDatabase(); }));
  CVyMainWindowImpl& window = *program.window;
  window.setGeometry(20, 20, 1400, 850);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  CVyDatabase* database = program.activeDocument()->GetVyDatabase();
  // Undo is checked at the end by a return to 1:1, so that has to be the scale at the start.
  ASSERT_EQ(CVyString(database->getCANNOSCALE()).toQString(), QStringLiteral("1:1"));
  {
    // The drawing's scale list, as a template would bring it.
    OdDbObjectContextCollection scales(database);
    // Each entry is a name with 1 paper unit to so many drawing units, so 1:4 is 1 to 4.0. Scales
    // the drawing already has are passed over, which avoids adding a name twice.
    for (const auto& scale :
         {std::make_pair(L"1:1", 1.0), std::make_pair(L"1:2", 2.0), std::make_pair(L"1:4", 4.0)})
      if (!scales.getContext(scale.first))
        scales.addContext(scale.first, 1, scale.second);
  }
  auto* bar = dynamic_cast<CVyStatusBarImpl*>(window.GetStatusBar());
  ASSERT_NE(bar, nullptr);
  QToolButton* annotation = bar->AnnotationButton();
  ASSERT_TRUE(processUntil([&] { return annotation->isVisible(); }));

  // A real click opens the menu with the drawing's scales, the current one first chosen.
  ASSERT_TRUE(clickAt(annotation->mapToGlobal(annotation->rect().center())));
  // The list is asked for along with the menu's visibility, since it may not exist until the menu
  // has been opened; the pointer is fetched after both hold.
  ASSERT_TRUE(processUntil([&] { return bar->AnnotationMenu()->isVisible() && bar->AnnotationScaleList(); }));
  CVyQtWidgetAnnotationScaleList* list = bar->AnnotationScaleList();
  ASSERT_NE(list->currentItem(), nullptr);
  EXPECT_EQ(list->currentItem()->text(), QStringLiteral("1:1"));
  // An exact match keeps longer names that contain 1:2 out, such as 1:20, and the size of 1 also
  // rules out a doubled entry.
  const QList<QListWidgetItem*> half = list->listWidget()->findItems(QStringLiteral("1:2"), Qt::MatchExactly);
  ASSERT_EQ(half.size(), 1);
  QListWidget* items = list->listWidget();
  // The row may lie outside the visible part of the list, where a click would miss it, so it is
  // scrolled into view before its position is taken.
  items->scrollToItem(half.front());
  ASSERT_TRUE(processUntil([&] { return items->viewport()->isVisible(); }));
  // visualItemRect is in the coordinates of the viewport, not of the list widget, so the viewport
  // does the mapping.
  const QPoint at = items->viewport()->mapToGlobal(items->visualItemRect(half.front()).center());
  ASSERT_TRUE(clickAt(at));

  ASSERT_TRUE(
    processUntil([&] { return CVyString(database->getCANNOSCALE()).toQString() == QLatin1String("1:2"); }))
    << CVyString(database->getCANNOSCALE()).toQString().toStdString();
  // The choice must also close the menu; an open popup would take the next click.
  EXPECT_TRUE(processUntil([&] { return !bar->AnnotationMenu()->isVisible(); }));
  EXPECT_TRUE(processUntil([&] { return bar->ScaleLabel()->text() == QLatin1String("(1:2)"); }))
    << bar->ScaleLabel()->text().toStdString();

  // One step is undone, so the choice from the menu has to be a single undo step for 1:1 to come
  // back.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_UNDO\n1\n")));
  EXPECT_TRUE(
    processUntil([&] { return CVyString(database->getCANNOSCALE()).toQString() == QLatin1String("1:1"); }))
    << CVyString(database->getCANNOSCALE()).toQString().toStdString();
}
} // namespace

namespace
{
// A drawing of many lines, written straight as DXF text.
void writeLines(const QString& path, int count)
{
  QFile out(path);
  // ASSERT_TRUE returns without a value on failure, so a function that uses it must return void.
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // DXF text is pairs of lines, a group code and then its value. Here code 0 starts a section or
  // an entity and 2 names the section; an ENTITIES section by itself is what this file consists
  // of.
  QByteArray text = "0\nSECTION\n2\nENTITIES\n";
  // Code 8 is the layer, 10, 20 and 30 the start point and 11, 21 and 31 the end point. Line n
  // stands upright at x = n: for n = 3 it runs from (3, 0) to (3, 10).
  for (int n = 0; n < count; ++n)
    text += "0\nLINE\n8\n0\n10\n" + QByteArray::number(n) + "\n20\n0\n30\n0\n11\n" + QByteArray::number(n) +
            "\n21\n10\n31\n0\n";
  text += "0\nENDSEC\n0\nEOF\n";
  // The file is closed when out goes out of scope, so the text is on disk before the caller has
  // the program open it.
  out.write(text);
}

// The values of the progress bar are recorded during a save and judged afterwards, as the bar is
// hidden again by then.
TEST_F(StatusBarScreenTest, SavingALargeDrawingMetersItsProgressInTheBar)
{
  // No pointer or key input is sent in this test, so the platform is checked but xdotool is not.
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X display";
  const QString plan = file(QStringLiteral("large.dxf"));
  const QString copy = file(QStringLiteral("copy.dxf"));
  // The drawing has to be big enough for the save to give at least the ten changes of the meter
  // asked for below.
  writeLines(plan, 20000);
  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get(), 10000));
  auto* bar = dynamic_cast<CVyStatusBarImpl*>(program.window->GetStatusBar());
  ASSERT_NE(bar, nullptr);
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(plan))));
  // Recording starts after this wait, when the drawing is already open, so that the values are
  // those of the save.
  ASSERT_TRUE(processUntil([&] {
    CVyDocument* document = program.activeDocument();
    CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
    return database && database->GetFileData() &&
           database->GetFileData()->GetFilePath().toQString().endsWith(QLatin1String("large.dxf"));
  }));

  // Every reading of the clock a second later, so each step shows without waiting for one.
  qint64 now = 1000;
  // The clock holds a reference to now and adds one at each reading: 1001, 1002 and so on. It
  // moves by being read and not by real time, so the result does not depend on how fast the
  // machine is.
  CVyProgressorImpl::SetClock([&now] { return ++now; });
  QList<int> shown;
  bool visible = false;
  // valueChanged comes when the value differs from the last, so equal steps add nothing to the
  // list. Visibility is remembered as soon as it is seen once, because it cannot be read after the
  // save.
  QObject::connect(bar->ProgressBar(), &QProgressBar::valueChanged, [&](int value) {
    shown << value;
    visible = visible || bar->ProgressBar()->isVisible();
  });
  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("_SAVEAS\nDXF\n2018\n%1\n").arg(QDir::toNativeSeparators(copy))));
  // The result is kept and asserted two lines further down. A failed ASSERT leaves the test at
  // once, and the program's clock would then still refer to the local variable now.
  const bool saved = processUntil([&] { return QFile::exists(copy); });
  CVyProgressorImpl::SetClock({});
  ASSERT_TRUE(saved);
  // This also guards the call of last() below, which needs a list that is not empty.
  ASSERT_GE(shown.size(), 10) << "the meter moved while the drawing was written";
  EXPECT_TRUE(visible);
  // The meter may pause or jump ahead but must not step back.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_GE(shown.last(), 90);
  EXPECT_TRUE(processUntil([&] { return !bar->ProgressBar()->isVisible(); })) << "the meter goes when the save ends";
}
} // namespace

namespace
{
// Keys pressed on the main window, as a user types them.
bool press(QWidget& window, const char* keys)
{
  // Keys go to the focused X window, so the main window gets the focus first, and no key is sent
  // if that fails. The name is in xdotool's form, with a chord as one word, as in ctrl+9.
  return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window.winId())}) &&
         xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"), QString::fromLatin1(keys)});
}

// The parts share one drawing and leave their marks in it: F8 switches ortho on and MODEL leaves
// model space. The saved file is read at the end for both, so later steps must not undo them.
TEST_F(StatusBarScreenTest, FunctionKeysSayWhatTheyDoModelShowsTheSheetAndTheTabsComeBack)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "needs an X display and xdotool";
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const QString plan = file(QStringLiteral("keys.dxf"));
  const QString out = file(QStringLiteral("keys-out.dxf"));
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.new('R2018')\n"
                     "d.modelspace().add_line((0, 0), (100, 100))\n"
                     "d.saveas(sys.argv[1])\n"
                     "print('made')\n",
                     {plan}),
            QStringList{QStringLiteral("made")});

  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  window.setGeometry(20, 20, 1400, 850);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(plan))));
  CVyDocument* document = nullptr;
  ASSERT_TRUE(processUntil([&] {
    document = program.activeDocument();
    CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
    return database && database->GetFileData() &&
           database->GetFileData()->GetFilePath().toQString().endsWith(QLatin1String("keys.dxf"));
  }));
  CVyDatabase* database = document->GetVyDatabase();
  // The starting values are set directly in the database, so each key has one possible result and
  // nothing about it is in the output yet: grid and ortho can only go on, and F5 starts from plane
  // 0.
  database->setGRIDMODE(false);
  database->setORTHOMODE(false);
  database->setSNAPISOPAIR(0);
  QTextDocument* output = CVyCommandWindow::GetDockedWindow()->OutputContent(document);
  ASSERT_NE(output, nullptr);
  // The search covers the whole output and not just its end, so a text looked for here must not
  // have appeared earlier for another reason.
  auto shows = [&](const char* text) {
    return processUntil([&] { return output->toPlainText().contains(QLatin1String(text)); });
  };

  // The drafting keys write what they switch on the command line, the brackets as text.
  ASSERT_TRUE(press(window, "F5"));
  EXPECT_TRUE(shows("<IsometricPlane Right>")) << output->toPlainText().right(400).toStdString();
  ASSERT_TRUE(press(window, "F7"));
  EXPECT_TRUE(shows("<Grid On>")) << output->toPlainText().right(400).toStdString();
  // The message is awaited first, then the variable is read, so that a message without the change
  // behind it is noticed.
  EXPECT_TRUE(database->getGRIDMODE());
  ASSERT_TRUE(press(window, "F8"));
  EXPECT_TRUE(shows("<Ortho On>")) << output->toPlainText().right(400).toStdString();
  EXPECT_TRUE(database->getORTHOMODE());
  auto* bar = dynamic_cast<CVyStatusBarImpl*>(window.GetStatusBar());
  ASSERT_NE(bar, nullptr);
  auto* ortho = bar->findChild<QToolButton*>(QStringLiteral("ORTHO"));
  ASSERT_NE(ortho, nullptr);
  EXPECT_TRUE(processUntil([&] { return ortho->isChecked(); })) << "the button follows the key";

  // Ctrl+9, which the command window's close question promises, brings it back.
  auto* command = qobject_cast<QWidget*>(
    [&]() -> QObject* {
      // The frame is found by its object name without regard to case, and the widget inside it is
      // taken. If no frame has that name the result is null and the ASSERT below stops the test.
      for (CVyDockWidgetImpl* frame : window.GetDockWidgetList())
        if (frame->GetObjectName().equalNoCase(CVyString(L"CommandWindow")))
          return frame->GetVyWidget();
      return nullptr;
    }());
  ASSERT_NE(command, nullptr);
  // The widget is hidden directly instead of being closed, so no question has to be answered on
  // the way.
  command->hide();
  ASSERT_TRUE(processUntil([&] { return !command->isVisible(); }));
  ASSERT_TRUE(press(window, "ctrl+9"));
  EXPECT_TRUE(processUntil([&] { return command->isVisible(); }));

  // MODEL clicked goes to the sheet: the number it hands over answers TILEMODE's question.
  auto* model = bar->findChild<QToolButton*>(QStringLiteral("MODEL"));
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(processUntil([&] { return model->isVisible(); }));
  ASSERT_TRUE(clickAt(model->mapToGlobal(model->rect().center())));
  // TILEMODE is 1 in model space and 0 on a sheet, so 0 shows that the click has left the model.
  EXPECT_TRUE(processUntil([&] { return database->getTILEMODE() == 0; }))
    << output->toPlainText().right(400).toStdString();
  // The variable alone would not show that a stray answer had been refused along the way, so the
  // output is searched for the complaint as well.
  EXPECT_FALSE(output->toPlainText().contains(QLatin1String("Invalid string value")))
    << output->toPlainText().right(400).toStdString();

  // The sheet tabs hidden from their menu come back from the status bar's Model button.
  auto* documentWindow = dynamic_cast<CVyDocumentWindowImpl*>(document->GetVyDocumentWindow());
  ASSERT_NE(documentWindow, nullptr);
  ASSERT_NE(documentWindow->GetSheetTabs(), nullptr);
  CVyTabBar& tabs = *documentWindow->GetSheetTabs()->sheetTabBar();
  // Two tabs are the least that is needed: Model at index 0 and a sheet at index 1, whose tab is
  // clicked next.
  ASSERT_TRUE(processUntil([&] { return tabs.isVisible() && tabs.count() >= 2; }));
  ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                       QString::number(tabs.mapToGlobal(tabs.tabRect(1).center()).x()),
                       QString::number(tabs.mapToGlobal(tabs.tabRect(1).center()).y()), QStringLiteral("click"),
                       QStringLiteral("3")}));
  QMenu* menu = nullptr;
  ASSERT_TRUE(processUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
  QAction* hide = tabs.action(CVyTabBar::kHide);
  // The click position comes from the action's place in this popup, so the action has to belong to
  // it.
  ASSERT_TRUE(menu->actions().contains(hide));
  ASSERT_TRUE(clickAt(menu->mapToGlobal(menu->actionGeometry(hide).center())));
  ASSERT_TRUE(processUntil([&] { return !tabs.isVisible(); }));
  // Object names are compared with regard to case: this "Model" is another button than the "MODEL"
  // toggle used above.
  auto* modelButton = bar->findChild<QToolButton*>(QStringLiteral("Model"));
  ASSERT_NE(modelButton, nullptr);
  ASSERT_TRUE(processUntil([&] { return modelButton->isVisible(); })) << "the buttons stand in for the tabs";
  ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                       QString::number(modelButton->mapToGlobal(modelButton->rect().center()).x()),
                       QString::number(modelButton->mapToGlobal(modelButton->rect().center()).y()),
                       QStringLiteral("click"), QStringLiteral("3")}));
  // menu still holds the pointer from the first popup. Each poll overwrites it, so the wait ends
  // with the popup that is open now.
  ASSERT_TRUE(processUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
  // Exactly one entry is expected, which makes front() the right one to read and to click.
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Display Sheet and Model Tabs"));
  ASSERT_TRUE(clickAt(menu->mapToGlobal(menu->actionGeometry(menu->actions().front()).center())));
  EXPECT_TRUE(processUntil([&] { return tabs.isVisible(); }));
  // Bringing the tabs back is a matter of display and must not lead back to model space.
  EXPECT_EQ(database->getTILEMODE(), 0) << "the sheet stays current";

  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("_SAVEAS\nDXF\n2018\n%1\n").arg(QDir::toNativeSeparators(out))));
  ASSERT_TRUE(processUntil([&] { return QFile::exists(out); }));
  // The header holds what was done through the bar and the keys: 0 from the click on MODEL and 1
  // from F8, printed on one line with a space between.
  EXPECT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.readfile(sys.argv[1])\n"
                     "print(d.header.get('$TILEMODE'), d.header.get('$ORTHOMODE'))\n",
                     {out}),
            QStringList{QStringLiteral("0 1")});
}
} // namespace
