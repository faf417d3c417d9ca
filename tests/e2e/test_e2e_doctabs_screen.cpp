// The document tabs of the program on an X server (xvfb-run, label gl), with the pointer moved
// by xdotool: the layout name list of FILETABPREVIEW 0 on a hover after the tiles have shown, and
// gone once the pointer has left the tab.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "app/program/commandline/runningprogram.h"
#include "cvyfiledata.h"
#include "cvyhostappservices.h"
#include "mainwindow/cvydocumenttabbar.h"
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

bool onX()
{
  return QGuiApplication::platformName() == QLatin1String("xcb") &&
         !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// Waits up to a few seconds (the popups come a second after the pointer rests).
template <class Condition>
bool within(Condition condition, int ms = 5000)
{
  QElapsedTimer timer;
  timer.start();
  while (!condition() && timer.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return condition();
}

bool moveTo(const QPoint& at)
{
  return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

// A few steps onto the point, as a hand moves the pointer, each one a motion of its own.
bool glideTo(const QPoint& from, const QPoint& to)
{
  for (int step = 1; step <= 4; ++step)
    if (!moveTo(from + (to - from) * step / 4))
      return false;
  return true;
}

class DocumentTabsScreenTest : public ProgramRunTest
{
protected:
  // The program with its window shown and the drawings opened by typed commands.
  bool launch(RunningProgram& program, const QStringList& names)
  {
    if (!program.window)
      return false;
    program.window->setGeometry(20, 20, 1200, 850);
    if (!QTest::qWaitForWindowExposed(program.window.get(), 10000))
      return false;
    for (const QString& name : names) {
      program.hub.SendStringToExecute(
        CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(name))));
      if (!processUntil(
            [&] { return pathOf(program.activeDocument()).endsWith(QFileInfo(name).fileName()); }))
        return false;
    }
    // Without a window manager there is no activation to wait for; the pointer still reaches it.
    xdotool(
      {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(program.window->winId())});
    return true;
  }
  static CVyDocumentTabBar& barOf(RunningProgram& program)
  {
    return *program.window->GetDocumentWindowManager()->GetDrawingTabCtrl()->GetTabBar();
  }
  static bool setPreviewVariable(RunningProgram& program, int value)
  {
    program.hub.SendStringToExecute(CVyString(QStringLiteral("_SETVAR\nFILETABPREVIEW\n%1\n").arg(value)));
    return processUntil([&] {
      return dynamic_cast<CVyHostAppServices*>(program.hub.GetHostAppServices())->getFILETABPREVIEW() ==
             value;
    });
  }
};

bool tilesShown() { return CVyDrawingPreview::m_Instance && CVyDrawingPreview::m_Instance->isVisible(); }

bool listShown()
{
  CVyDrawingPreview* preview = CVyDrawingPreview::m_Instance;
  return preview && preview->GetLayoutListWidget() && preview->GetLayoutListWidget()->isVisible();
}

TEST_F(DocumentTabsScreenTest, AHoverAfterTheTilesHaveShownBringsUpTheLayoutNamesOfFileTabPreviewZero)
{
  if (!onX())
    GTEST_SKIP() << "needs an X display and xdotool";
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const QString a = file(QStringLiteral("first.dxf"));
  const QString b = file(QStringLiteral("second.dxf"));
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "for name in sys.argv[1:]:\n"
                     "    d = ezdxf.new('R2018')\n"
                     "    d.layouts.new('Plan')\n"
                     "    d.saveas(name)\n"
                     "print('made')\n",
                     {a, b}),
            QStringList{QStringLiteral("made")});
  RunningProgram program;
  ASSERT_TRUE(launch(program, {a, b}));
  CVyDocumentTabBar& bar = barOf(program);
  ASSERT_TRUE(
    processUntil([&] { return texts(bar).contains(QStringLiteral("second.dxf")) && bar.isVisible(); }))
    << texts(bar).join('|').toStdString();
  const QPoint first = bar.mapToGlobal(bar.tabRect(texts(bar).indexOf(QStringLiteral("first.dxf"))).center());
  const QPoint second =
    bar.mapToGlobal(bar.tabRect(texts(bar).indexOf(QStringLiteral("second.dxf"))).center());
  const QPoint away = program.window->mapToGlobal(program.window->rect().center());

  // Each time the tiles first, the pointer gliding in and resting on the tab; then, with
  // FILETABPREVIEW 0, off the tab and back on each way a user takes: down into the tiles and
  // straight up again, out into the drawing, across from the other tab, onto the other tab.
  struct Way
  {
    const char* name;
    QPoint via;
    QPoint to;
  };
  const QPoint intoTiles = first + QPoint(0, 60);
  const Way ways[] = {{"up from the tiles", intoTiles, first},
                      {"from the drawing", away, first},
                      {"across from the other tab", second, first},
                      {"onto the other tab", first, second}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_TRUE(setPreviewVariable(program, 1));
    ASSERT_TRUE(glideTo(away, first));
    ASSERT_TRUE(within(tilesShown)) << "no tiles after the pointer rested on the tab";
    EXPECT_FALSE(listShown());
    ASSERT_TRUE(setPreviewVariable(program, 0));
    ASSERT_TRUE(glideTo(first, way.via));
    QTest::qWait(300);
    ASSERT_TRUE(glideTo(way.via, way.to));
    EXPECT_TRUE(within(listShown)) << "no name list after the pointer rested on the tab again";
    EXPECT_FALSE(tilesShown()) << "the tiles with FILETABPREVIEW 0";
    if (listShown()) {
      CVyLayoutListWidget& list = *CVyDrawingPreview::m_Instance->GetLayoutListWidget();
      QStringList names;
      for (int i = 0; i < list.count(); ++i)
        names << list.item(i)->text();
      EXPECT_EQ(names, (QStringList{"Model", "Layout1", "Plan"}));
    }
    // Off the tab into the drawing, the list goes too.
    ASSERT_TRUE(glideTo(way.to, away));
    EXPECT_TRUE(within([] { return !listShown(); })) << "the name list stays after the pointer left the tab";
    QTest::qWait(300);
  }
}
} // namespace
