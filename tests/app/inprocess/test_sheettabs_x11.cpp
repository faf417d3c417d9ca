// The sheet tabs in the program on an X server (xvfb-run, label gl), with real pointer and key
// input from xdotool: the program's own hosts, started as its entry starts them, open a drawing of
// two sheets made by ezdxf and show Model and both sheets in their tab order; a click on a tab
// makes that sheet current (CTAB, shown by SETVAR); "Rename" of the tab menu renames a sheet
// through its dialog; a drag moves a sheet before another. The saved drawing, read back by ezdxf,
// holds the new name and order.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include "DbLayout.h"
#include "app/program/commandline/runningprogram.h"
#include "cvyfiledata.h"
#include "docking/cvydlglayoutrename.h"
#include "mainwindow/cvysheettabwidget.h"
#include "mainwindow/cvytabbar.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;

using noru::test::xscreen::xdotool;

// X numbers the buttons, so 1 is the left one and 3 the right one that opens a menu. Move and
// click go to xdotool in a single call, and --sync holds the click back until the pointer has
// arrived.
bool clickAt(const QPoint& global, int button)
{
  return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                  QString::number(global.y()), QStringLiteral("click"), QString::number(button)});
}

// An id that opens to no layout gives an empty string, so a poll on the name simply stays false.
QString nameOf(const OdDbObjectId& id)
{
  OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject());
  return layout ? QString::fromStdWString(layout->getLayoutName().c_str()) : QString();
}

// The labels are read by index, so the list has the order of the bar and one comparison checks
// names, order and count together.
QStringList texts(const CVyTabBar& bar)
{
  QStringList shown;
  for (int i = 0; i < bar.count(); ++i)
    shown << bar.tabText(i);
  return shown;
}

class SheetTabsScreenTest : public ProgramRunTest
{};

// One drawing goes through the stages in turn and each builds on the one before: the drag starts
// from the renamed label, and the file read at the end must hold what both edits left. ASSERT
// stands where the next step could not run after a failure, EXPECT where it still can.
TEST_F(SheetTabsScreenTest, TabsShowClickActivateRenameThroughTheMenuAndDragToMoveSheets)
{
  // xdotool talks to the X server, so on another Qt platform its input would not reach these
  // windows; the test is skipped there instead of failing.
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "needs an X display and xdotool";
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const QString plan = file(QStringLiteral("plan.dxf"));
  const QString out = file(QStringLiteral("out.dxf"));
  // South comes before North in tab order but after it by name, so a bar sorted by name would show
  // North first and be told apart. The printed word proves that the script ran to its end.
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.new('R2018')\n"
                     "d.layouts.rename('Layout1', 'South')\n"
                     "d.layouts.new('North').dxf.taborder = 2\n"
                     "d.saveas(sys.argv[1])\n"
                     "print('made')\n",
                     {plan}),
            QStringList{QStringLiteral("made")});

  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(
    processUntil([&] { return program.activeDocument() && program.activeDocument()->GetVyDatabase(); }));
  CVyMainWindowImpl& window = *program.window;
  // A fixed geometry gives the same layout in each run. Screen positions are mapped after the
  // window is exposed, since the clicks go to places on the screen and not to widgets.
  window.setGeometry(20, 20, 1200, 850);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  // The rename dialog is answered here, by the keyboard.
  program.dialogWatch.stop();

  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(plan))));
  CVyDocument* document = nullptr;
  // The program already has a document with a database at this point, so waiting for a database
  // alone would end at once on the wrong one. The file name decides, and the last poll leaves the
  // right document in the pointer.
  ASSERT_TRUE(processUntil([&] {
    document = program.activeDocument();
    CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
    return database && database->GetFileData() &&
           database->GetFileData()->GetFilePath().toQString().endsWith(QLatin1String("plan.dxf"));
  }));
  CVyDatabase* database = document->GetVyDatabase();
  auto* documentWindow = dynamic_cast<CVyDocumentWindowImpl*>(document->GetVyDocumentWindow());
  ASSERT_NE(documentWindow, nullptr);
  ASSERT_NE(documentWindow->GetSheetTabs(), nullptr);
  CVyTabBar& bar = *documentWindow->GetSheetTabs()->sheetTabBar();
  ASSERT_TRUE(processUntil([&] { return bar.isVisible() && bar.count() == 3; }))
    << texts(bar).join('|').toStdString();
  EXPECT_EQ(texts(bar), (QStringList{"Model", "South", "North"})) << "in tab order, not by name";

  // widgetAt gives the topmost widget at the point, so this waits until nothing covers North's
  // tab, index 2, and a real click there would reach the bar.
  ASSERT_TRUE(processUntil([&] {
    QWidget* under = QApplication::widgetAt(bar.mapToGlobal(bar.tabRect(2).center()));
    return under == &bar;
  }))
    << "the tab is on screen: "
    << (QApplication::widgetAt(bar.mapToGlobal(bar.tabRect(2).center()))
          ? QApplication::widgetAt(bar.mapToGlobal(bar.tabRect(2).center()))->metaObject()->className()
          : "nothing")
    << " bar at " << bar.mapTo(&window, QPoint(0, 0)).x() << "," << bar.mapTo(&window, QPoint(0, 0)).y()
    << " " << bar.width() << "x" << bar.height() << " window " << documentWindow->width() << "x"
    << documentWindow->height() << " at " << documentWindow->mapTo(&window, QPoint(0, 0)).y() << " visible "
    << bar.visibleRegion().boundingRect().width() << " main " << window.width() << "x" << window.height();
  // A click on North makes it the current sheet once the double-click interval has passed.
  ASSERT_TRUE(clickAt(bar.mapToGlobal(bar.tabRect(2).center()), 1));
  // The database is polled, not the bar, because the switch comes later than the click; the bar's
  // index is compared after that.
  ASSERT_TRUE(processUntil([&] { return nameOf(database->currentLayoutId()) == QLatin1String("North"); }))
    << nameOf(database->currentLayoutId()).toStdString() << " tab " << bar.currentIndex() << "\n"
    << CVyCommandWindow::GetDockedWindow()->OutputContent(document)->toPlainText().toStdString();
  EXPECT_EQ(bar.currentIndex(), 2);
  // The first two lines name the command and the variable; the empty third line answers the prompt
  // without a new value, so CTAB is shown and stays as it is.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("SETVAR\nCTAB\n\n")));
  QTextDocument* output = CVyCommandWindow::GetDockedWindow()->OutputContent(document);
  ASSERT_NE(output, nullptr);
  EXPECT_TRUE(processUntil([&] { return output->toPlainText().contains(QLatin1String("CTAB <North>")); }))
    << output->toPlainText().toStdString();

  // "Rename" of South's menu, clicked; the dialog gets the new name typed and Enter.
  bool typed = false;
  // The dialog is modal and may run its own event loop inside one of the waits below. A timer
  // still fires there, so it does the answering, and it has to be started before the menu item is
  // clicked.
  QTimer answer;
  answer.setInterval(100);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<CVyDlgLayoutRename*>(QApplication::activeModalWidget());
    // The flag is set before the first key is sent, so a later tick that still finds the dialog
    // open does not type the name a second time.
    if (!dialog || typed || !dialog->isVisible())
      return;
    typed = true;
    // Typed keys go to the X window that has the input focus, so the dialog is given it first by
    // its window id.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(dialog->winId())});
    // No key clears the field beforehand; the exact name awaited below comes out only if the
    // typing replaces whatever the field held.
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
             QStringLiteral("Harbour side")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  });
  answer.start();
  ASSERT_TRUE(clickAt(bar.mapToGlobal(bar.tabRect(1).center()), 3));
  QMenu* menu = nullptr;
  // The assignment inside the condition is meant: the cast gives null while no popup menu is open,
  // which keeps the wait going.
  ASSERT_TRUE(processUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
  QAction* rename = bar.action(CVyTabBar::kRename);
  // Finding the action in the popup shows that this is the tab menu, and actionGeometry below
  // needs it, as it has no useful rectangle for an action of another menu.
  ASSERT_TRUE(menu->actions().contains(rename));
  ASSERT_TRUE(rename->isEnabled());
  ASSERT_TRUE(clickAt(menu->mapToGlobal(menu->actionGeometry(rename).center()), 1));
  ASSERT_TRUE(processUntil([&] { return !database->findLayoutNamed(L"Harbour side").isNull(); }))
    << texts(bar).join('|').toStdString();
  answer.stop();
  // The database has the new name by now; the label on the bar gets a wait of its own.
  EXPECT_TRUE(processUntil([&] {
    return texts(bar) == QStringList{"Model", "Harbour side", "North"};
  }))
    << texts(bar).join('|').toStdString();

  // North, the current tab, dragged onto the left half of Harbour side's tab goes before it.
  const QRect onto = bar.tabRect(1);
  const QPoint from = bar.mapToGlobal(bar.tabRect(2).center());
  // The tab is measured after the rename, as the new label may change its width. With a left edge
  // of 100 and a width of 80 the drop is at x = 120, short of the middle near 140.
  const QPoint to = bar.mapToGlobal(QPoint(onto.left() + onto.width() / 4, onto.center().y()));
  // The button is pressed here and released by a later call; the X server keeps it down in
  // between.
  ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(from.x()),
                       QString::number(from.y()), QStringLiteral("mousedown"), QStringLiteral("1")}));
  // Several small moves make a drag of it where one jump might not. For a distance of -200 the
  // offsets are -40, -80, -120, -160 and -200, so the last step lands exactly on the target.
  for (int step = 1; step <= 5; ++step) {
    const QPoint at = from + (to - from) * step / 5;
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                         QString::number(at.y())}));
    // The wait runs the event loop, so the bar can handle this move before the next one is sent.
    QTest::qWait(30);
  }
  ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
  EXPECT_TRUE(processUntil([&] {
    return texts(bar) == QStringList{"Model", "North", "Harbour side"};
  }))
    << texts(bar).join('|').toStdString();

  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("_SAVEAS\nDXF\n2018\n%1\n").arg(QDir::toNativeSeparators(out))));
  ASSERT_TRUE(processUntil([&] { return QFile::exists(out); }));
  // The script sorts by taborder and prints the number too, so both the sequence and the stored
  // values are checked: North went from 2 to 1 and the renamed sheet from 1 to 2.
  EXPECT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.readfile(sys.argv[1])\n"
                     "for l in sorted(d.layouts, key=lambda l: l.dxf.taborder):\n"
                     "    print(l.name, l.dxf.taborder)\n",
                     {out})
              .join('|'),
            QStringLiteral("Model 0|North 1|Harbour side 2"));
}
} // namespace
