// The document tabs in the program on an X server (xvfb-run, label gl), with real key input from
// xdotool: the program's own hosts, started as its entry starts them, open two drawings and show
// one tab for each; Ctrl+Tab typed on the keyboard switches the drawing that typed commands go
// to; a command that changes a drawing puts "*" on its tab and a save under another name
// relabels it. A drawing dropped on the drawing area is inserted as a block; one dropped on the
// main window outside the drawing is opened.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#include "app/program/commandline/runningprogram.h"
#include "DbBlockTable.h"
#include "cvyfiledata.h"
#include "mainwindow/cvydocumenttabbar.h"
#include "cvydocumentwindow.h"
#include "moduleservices/cvyimbraqtgatehost.h"
#include "program/cvyprogramgatehost.h"
#include "mainwindow/cvydocumentwindowmanager.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;

using noru::test::xscreen::xdotool;

QStringList texts(const QTabBar& bar)
{
  QStringList shown;
  for (int i = 0; i < bar.count(); ++i)
    shown << bar.tabText(i);
  return shown;
}

QString pathOf(CVyDocument* document)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  return database && database->GetFileData() ? database->GetFileData()->GetFilePath().toQString() : QString();
}

class DocumentTabsScreenTest : public ProgramRunTest
{};

TEST_F(DocumentTabsScreenTest, TwoDrawingsGiveTwoTabsControlTabSwitchesAndLabelsFollowChangesAndSaves)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "needs an X display and xdotool";
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const QString a = file(QStringLiteral("a.dxf"));
  const QString b = file(QStringLiteral("b.dxf"));
  const QString renamed = file(QStringLiteral("renamed.dxf"));
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "for name in sys.argv[1:]:\n"
                     "    ezdxf.new('R2018').saveas(name)\n"
                     "print('made')\n",
                     {a, b}),
            QStringList{QStringLiteral("made")});

  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  window.setGeometry(20, 20, 1200, 850);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  CVyDrawingTabCtrl* strip = window.GetDocumentWindowManager()->GetDrawingTabCtrl();
  ASSERT_NE(strip, nullptr);
  CVyDocumentTabBar& bar = *strip->GetTabBar();

  for (const QString& name : {a, b}) {
    program.hub.SendStringToExecute(
      CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(name))));
    ASSERT_TRUE(
      processUntil([&] { return pathOf(program.activeDocument()).endsWith(QFileInfo(name).fileName()); }));
  }
  ASSERT_TRUE(processUntil([&] { return texts(bar).filter(QStringLiteral(".dxf")).size() == 2; }))
    << texts(bar).join('|').toStdString();
  const QStringList drawings = texts(bar).filter(QStringLiteral(".dxf"));
  EXPECT_EQ(drawings, (QStringList{"a.dxf", "b.dxf"}));
  EXPECT_TRUE(strip->isVisible());
  EXPECT_EQ(bar.tabText(bar.currentIndex()), QStringLiteral("b.dxf"));
  // The command libraries' gate, with the host main installs, reaches the same tabs.
  CVyProgramGateHost gateHost;
  const CVyIMBRAQTGateHostScope gateScope(&gateHost);
  CVyIMBRAQTGateHost& gate = CVyIMBRAQTGateHost::Get();
  EXPECT_EQ(gate.GetDocumentTabBar(), &bar);
  EXPECT_EQ(gate.GetDocumentNumberByTabIndex(bar.currentIndex()), program.activeDocument()->GetVyNumber());
  EXPECT_EQ(gate.GetTabIndexByDocumentNumber(program.activeDocument()->GetVyNumber()), bar.currentIndex());
  // Its layout-tab rebuild reaches the drawing's own window, which takes its title afresh.
  auto* docWindow = dynamic_cast<CVyDocumentWindow*>(program.activeDocument()->GetVyDocumentWindow());
  ASSERT_NE(docWindow, nullptr);
  docWindow->setProperty("VY-IGNORE-FILENAME", QStringLiteral("shown.dxf"));
  EXPECT_TRUE(gate.UpdateLayoutTabs(program.activeDocument()));
  EXPECT_TRUE(docWindow->currentFile().endsWith(QStringLiteral("shown.dxf")))
    << docWindow->currentFile().toStdString();
  docWindow->setProperty("VY-IGNORE-FILENAME", QVariant());
  EXPECT_TRUE(gate.UpdateLayoutTabs(program.activeDocument()));
  EXPECT_TRUE(docWindow->currentFile().endsWith(QStringLiteral("b.dxf")))
    << docWindow->currentFile().toStdString();

  // Ctrl+Tab on the keyboard: the next drawing becomes the one commands go to.
  CVyDocument* before = program.activeDocument();
  xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window.winId())});
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+Tab")}));
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() && program.activeDocument() != before; }));
  CVyDocument* switched = program.activeDocument();
  ASSERT_FALSE(pathOf(switched).isEmpty());
  EXPECT_EQ(bar.GetDocumentNumberByTabIndex(bar.currentIndex()), switched->GetVyNumber());

  // A line drawn there marks that drawing's tab, and only it.
  const QString label = QFileInfo(pathOf(switched)).fileName();
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_LINE\n0,0\n10,10\n\n")));
  const int index = bar.GetTabIndexByDocumentNumber(switched->GetVyNumber());
  ASSERT_TRUE(processUntil([&] { return bar.tabText(index) == label + QLatin1Char('*'); }))
    << texts(bar).join('|').toStdString();
  EXPECT_EQ(texts(bar).filter(QStringLiteral("*")).size(), 1);

  // Saved under another name: the tab takes the new name, without the mark.
  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("_SAVEAS\nDXF\n2018\n%1\n").arg(QDir::toNativeSeparators(renamed))));
  ASSERT_TRUE(processUntil([&] { return QFile::exists(renamed); }));
  EXPECT_TRUE(processUntil([&] { return bar.tabText(index) == QStringLiteral("renamed.dxf"); }))
    << texts(bar).join('|').toStdString();
  EXPECT_EQ(runEzdxf("import sys, ezdxf\n"
                     "print(len(ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')))\n",
                     {renamed}),
            QStringList{QStringLiteral("1")});
}

// A drop of one file at a point of the widget, as the window system delivers it.
bool drop(QWidget* target, const QPoint& at, const QString& path)
{
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &dropped);
  return dropped.isAccepted();
}

TEST_F(DocumentTabsScreenTest, ADrawingDroppedOnTheDrawingIsInsertedAndOneDroppedBesideItOpens)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X display";
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const QString host = file(QStringLiteral("host.dxf"));
  const QString part = file(QStringLiteral("Part.DXF"));
  const QString other = file(QStringLiteral("other.dxf"));
  const QString out = file(QStringLiteral("out.dxf"));
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "ezdxf.new('R2018').saveas(sys.argv[1])\n"
                     "d = ezdxf.new('R2018')\n"
                     "d.modelspace().add_circle((0, 0), 5)\n"
                     "d.saveas(sys.argv[2])\n"
                     "ezdxf.new('R2018').saveas(sys.argv[3])\n"
                     "print('made')\n",
                     {host, part, other}),
            QStringList{QStringLiteral("made")});

  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  window.setGeometry(20, 20, 1200, 850);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(host))));
  ASSERT_TRUE(
    processUntil([&] { return pathOf(program.activeDocument()).endsWith(QLatin1String("host.dxf")); }));
  CVyDocument* document = program.activeDocument();
  QWidget* documentWindow = document->GetVyDocumentWindow();
  ASSERT_NE(documentWindow, nullptr);
  ASSERT_TRUE(processUntil([&] { return documentWindow->isVisible(); }));

  // On the drawing: the file becomes a block of this drawing.
  ASSERT_TRUE(drop(documentWindow, documentWindow->rect().center(), part));
  // The insert starts once the drop has ended: the save waits for the block it makes.
  ASSERT_TRUE(processUntil([&] {
    OdDbBlockTablePtr blocks = document->GetVyDatabase()->getBlockTableId().safeOpenObject();
    return blocks->has(L"Part");
  }));
  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("_SAVEAS\nDXF\n2018\n%1\n").arg(QDir::toNativeSeparators(out))));
  ASSERT_TRUE(processUntil([&] { return QFile::exists(out); }));
  EXPECT_EQ(
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "i = d.modelspace().query('INSERT')\n"
             "print(len(i), i[0].dxf.name if len(i) else '-', len(d.blocks.get('Part').query('CIRCLE')))\n",
             {out}),
    QStringList{QStringLiteral("1 Part 1")});

  // Beside the drawing, on the main window: the file opens as a drawing of its own.
  QWidget* status = window.statusBar();
  ASSERT_NE(status, nullptr);
  drop(&window, status->mapTo(&window, status->rect().center()), other);
  EXPECT_TRUE(
    processUntil([&] { return pathOf(program.activeDocument()).endsWith(QLatin1String("other.dxf")); }))
    << pathOf(program.activeDocument()).toStdString();
}

TEST_F(DocumentTabsScreenTest, CloseOtherDrawingsAsksOnlyForTheChangedOneAndStopsWhenItIsKept)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X display";
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const QStringList names = {file(QStringLiteral("a.dxf")), file(QStringLiteral("b.dxf")),
                             file(QStringLiteral("c.dxf")), file(QStringLiteral("d.dxf"))};
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "for name in sys.argv[1:]:\n"
                     "    ezdxf.new('R2018').saveas(name)\n"
                     "print('made')\n",
                     names),
            QStringList{QStringLiteral("made")});

  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  window.setGeometry(20, 20, 1200, 850);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  CVyDocumentTabBar& bar = *window.GetDocumentWindowManager()->GetDrawingTabCtrl()->GetTabBar();
  for (const QString& name : names) {
    program.hub.SendStringToExecute(
      CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(name))));
    ASSERT_TRUE(
      processUntil([&] { return pathOf(program.activeDocument()).endsWith(QFileInfo(name).fileName()); }));
    // c.dxf is the one with a change.
    if (name.endsWith(QLatin1String("c.dxf")))
      program.hub.SendStringToExecute(CVyString(QStringLiteral("_LINE\n0,0\n5,5\n\n")));
  }
  ASSERT_TRUE(processUntil([&] { return texts(bar).filter(QStringLiteral(".dxf")).size() == 4; }))
    << texts(bar).join('|').toStdString();
  EXPECT_EQ(texts(bar).filter(QStringLiteral(".dxf")), (QStringList{"a.dxf", "b.dxf", "c.dxf*", "d.dxf"}));

  // Closing the others of a.dxf: the start-up drawing and b.dxf go unasked, c.dxf asks and is
  // kept, d.dxf stays.
  program.dialogs.clear();
  QAction* closeOthers = nullptr;
  for (QAction* action : bar.BuildContextMenu(texts(bar).indexOf(QStringLiteral("a.dxf")))->actions())
    if (action->text() == QLatin1String("Close Other Drawings"))
      closeOthers = action;
  ASSERT_NE(closeOthers, nullptr);
  closeOthers->trigger();
  ASSERT_TRUE(processUntil([&] { return bar.count() == 3; })) << texts(bar).join('|').toStdString();
  QTest::qWait(200);
  EXPECT_EQ(texts(bar), (QStringList{"a.dxf", "c.dxf*", "d.dxf"}));
  EXPECT_EQ(program.dialogs.size(), 1) << program.dialogs.join('|').toStdString();
}
} // namespace
