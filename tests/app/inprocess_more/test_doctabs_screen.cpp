// The document tabs of the program on an X server (xvfb-run, label gl), with the pointer moved
// by xdotool: the layout name list of FILETABPREVIEW 0 on a hover after the tiles have shown, and
// gone once the pointer has left the tab. Geometry dragged out of one drawing and dropped on
// another: a move takes it out of the first, undoably there, a copy leaves it. The strip's
// buttons have their images, in the light look and in the dark one the user picks by COLORTHEME.
// The tab menu's "Open..." and the layout preview are counted by the usage statistics, which
// stay in a file of the user-data folder.
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include "app/program/commandline/runningprogram.h"
#include "cvyfiledata.h"
#include "DbBlockReference.h"
#include "DbCircle.h"
#include "cvyhostappservices.h"
#include "program/cvyprogramusagestatistics.h"
#include "cvyresources.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "mainwindow/cvyworkspaceimpl.h"
#include "userinput/cvymaintracker.h"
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
// The circles of a drawing's model space, live ones only.
std::vector<OdDbObjectId> circlesOf(CVyDocument* document)
{
  std::vector<OdDbObjectId> found;
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  if (!database)
    return found;
  OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (!it->objectId().isErased() && OdDbCircle::cast(it->objectId().openObject()).get())
      found.push_back(it->objectId());
  return found;
}

// The data the main tracker puts on a drag of these entities: the marker text, the temporary
// drawing of the entities, the drawing's token and the entities' handles.
void fillDragData(QMimeData& data, CVyDocument* source, const std::vector<OdDbObjectId>& ids,
                  const QString& copyFile)
{
  data.setText(QStringLiteral("._DROPGEOMETRY"));
  data.setUrls({QUrl::fromLocalFile(copyFile)});
  data.setData(QStringLiteral("DATABASE"),
               QVariant(qulonglong(VyDragTokens::TokenFor(source->GetVyDatabase()))).toByteArray());
  QByteArray entities;
  QDataStream out(&entities, QIODevice::WriteOnly);
  out << qint32(ids.size());
  for (const OdDbObjectId& id : ids)
    out << QVariant(qulonglong(id.getHandle().value()));
  data.setData(QStringLiteral("ENTITIES"), entities);
}

TEST_F(DocumentTabsScreenTest, AMovedDropTakesTheGeometryOutOfItsDrawingUndoablyThereACopyLeavesIt)
{
  if (!onX())
    GTEST_SKIP() << "needs an X display and xdotool";
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const QString from = file(QStringLiteral("from.dxf"));
  const QString to = file(QStringLiteral("to.dxf"));
  const QString dragged = file(QStringLiteral("dragged.dxf"));
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "for name in (sys.argv[1], sys.argv[3]):\n"
                     "    d = ezdxf.new('R2018')\n"
                     "    d.modelspace().add_circle((0, 0), 5)\n"
                     "    d.modelspace().add_circle((20, 0), 3)\n"
                     "    d.saveas(name)\n"
                     "ezdxf.new('R2018').saveas(sys.argv[2])\n"
                     "print('made')\n",
                     {from, to, dragged}),
            QStringList{QStringLiteral("made")});
  RunningProgram program;
  ASSERT_TRUE(launch(program, {from, to}));
  CVyDocument* target = program.activeDocument();
  CVyDocument* source = nullptr;
  CVyDocumentIteratorPtr it = program.hub.GetVyDocumentManager()->NewIterator();
  for (it->Start(); !it->Done(); it->Step())
    if (pathOf(it->Document()).endsWith(QLatin1String("from.dxf")))
      source = it->Document();
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(circlesOf(source).size(), 2u);
  QWidget* window = target->GetVyDocumentWindow();
  ASSERT_TRUE(processUntil([&] { return window->isVisible(); }));
  auto inserts = [&](CVyDocument* document) {
    int count = 0;
    OdDbBlockTableRecordPtr space = document->GetVyDatabase()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr entity = space->newIterator(); !entity->done(); entity->step())
      if (!entity->objectId().isErased() && OdDbBlockReference::cast(entity->objectId().openObject()).get())
        ++count;
    return count;
  };
  auto drop = [&](QWidget* on, CVyDocument* of, const std::vector<OdDbObjectId>& ids, Qt::DropAction action) {
    QMimeData data;
    fillDragData(data, of, ids, dragged);
    const QPoint at = on->rect().center();
    QDragEnterEvent enter(at, action, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(on, &enter);
    QDropEvent dropped(at, action, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(on, &dropped);
  };

  // A copy places the geometry and leaves the originals.
  drop(window, source, circlesOf(source), Qt::CopyAction);
  ASSERT_TRUE(processUntil([&] { return inserts(target) == 1; }));
  QTest::qWait(200);
  EXPECT_EQ(circlesOf(source).size(), 2u) << "a copy took the originals";

  // A move places it and takes the dragged one, only that one, out of its drawing.
  const std::vector<OdDbObjectId> before = circlesOf(source);
  drop(window, source, {before.front()}, Qt::MoveAction);
  ASSERT_TRUE(processUntil([&] { return inserts(target) == 2; }));
  EXPECT_TRUE(processUntil([&] { return circlesOf(source).size() == 1u; }))
    << "a move left the original in place";
  EXPECT_EQ(circlesOf(source), std::vector<OdDbObjectId>{before.back()});

  // Saved and read back: the target has both blocks, the source the circle not moved.
  const QString targetOut = file(QStringLiteral("to_out.dxf"));
  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("_SAVEAS\nDXF\n2018\n%1\n").arg(QDir::toNativeSeparators(targetOut))));
  ASSERT_TRUE(processUntil([&] { return QFile::exists(targetOut); }));
  EXPECT_EQ(runEzdxf("import sys, ezdxf\n"
                     "print(len(ezdxf.readfile(sys.argv[1]).modelspace().query('INSERT')))\n",
                     {targetOut}),
            QStringList{QStringLiteral("2")});
  CVyWorkspaceImpl::SendActivation(static_cast<unsigned short>(source->GetVyNumber()));
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() == source; }));

  // UNDO in the source drawing brings the moved circle back, REDO takes it again.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_UNDO\n1\n")));
  EXPECT_TRUE(processUntil([&] { return circlesOf(source).size() == 2u; })) << "undo left the circle out";
  EXPECT_EQ(inserts(target), 2) << "undo in the source changed the target";
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_REDO\n")));
  EXPECT_TRUE(processUntil([&] { return circlesOf(source).size() == 1u; })) << "redo left the circle in";
  const QString sourceOut = file(QStringLiteral("from_out.dxf"));
  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("_SAVEAS\nDXF\n2018\n%1\n").arg(QDir::toNativeSeparators(sourceOut))));
  ASSERT_TRUE(processUntil([&] { return QFile::exists(sourceOut); }));
  EXPECT_EQ(
    runEzdxf("import sys, ezdxf\n"
             "print([c.dxf.radius for c in ezdxf.readfile(sys.argv[1]).modelspace().query('CIRCLE')])\n",
             {sourceOut}),
    QStringList{QStringLiteral("[3.0]")});

  // A drop that fails (the dragged copy gone) places nothing and erases nothing.
  const QString gone = file(QStringLiteral("gone.dxf"));
  ASSERT_TRUE(QFile::copy(dragged, gone));
  const std::vector<OdDbObjectId> left = circlesOf(source);
  ASSERT_EQ(left.size(), 1u);
  auto dropFile = [&](QWidget* on, const QString& path) {
    QMimeData data;
    fillDragData(data, source, left, path);
    const QPoint at = on->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(on, &enter);
    QDropEvent dropped(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QFile::remove(gone);
    QCoreApplication::sendEvent(on, &dropped);
  };
  dropFile(window, gone);
  QTest::qWait(500);
  EXPECT_EQ(circlesOf(source), left) << "a failed move erased the originals";
  EXPECT_EQ(inserts(target), 2);

  // Dropped into its own drawing, a move moves: the block placed, the original gone.
  QWidget* own = source->GetVyDocumentWindow();
  ASSERT_TRUE(processUntil([&] { return own->isVisible(); }));
  drop(own, source, left, Qt::MoveAction);
  ASSERT_TRUE(processUntil([&] { return inserts(source) == 1; }));
  EXPECT_TRUE(processUntil([&] { return circlesOf(source).empty(); })) << "the moved circle stayed too";
}
// The strip's images as its buttons show them: each one drawn, not blank.
void expectDrawnButtons(CVyDrawingTabCtrl& strip, bool dark)
{
  const std::pair<const char*, QToolButton*> buttons[] = {{"new drawing", strip.GetNewButton()},
                                                          {"list", strip.GetListButton()},
                                                          {"left arrow", strip.GetLeftArrow()},
                                                          {"right arrow", strip.GetRightArrow()}};
  for (const auto& [name, button] : buttons) {
    SCOPED_TRACE(name);
    ASSERT_NE(button, nullptr);
    const QImage image = button->icon().pixmap(16, 16).toImage();
    ASSERT_FALSE(image.isNull()) << "no image";
    // The strokes: dark on the light strip, light (inverted) on the dark one.
    int strokes = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor colour = image.pixelColor(x, y);
        if (colour.alpha() > 128 && (dark ? colour.lightness() > 160 : colour.lightness() < 100))
          ++strokes;
      }
    EXPECT_GT(strokes, 5) << "a blank image";
  }
}

bool imageWarning(const QString& line)
{
  const QString lower = line.toLower();
  return lower.contains(QLatin1String("image")) || lower.contains(QLatin1String("icon")) ||
         lower.contains(QLatin1String(".png")) || lower.contains(QLatin1String(".svg")) ||
         lower.contains(QLatin1String("pixmap"));
}

TEST_F(DocumentTabsScreenTest, TheStripButtonsHaveTheirImagesAndARunPrintsNoImageWarning)
{
  if (!onX())
    GTEST_SKIP() << "needs an X display and xdotool";
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  QStringList names;
  for (int i = 0; i < 12; ++i)
    names << file(QStringLiteral("drawing_with_a_long_name_%1.dxf").arg(i));
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "for name in sys.argv[1:]:\n"
                     "    ezdxf.new('R2018').saveas(name)\n"
                     "print('made')\n",
                     names),
            QStringList{QStringLiteral("made")});

  // The program itself, light, then dark after the user has set COLORTHEME: nothing on standard
  // error about images.
  write(QStringLiteral("dark.scr"), "COLORTHEME\n1\n_EXIT\nN\n");
  write(QStringLiteral("exit.scr"), "_EXIT\nN\n");
  RunOptions options;
  options.keepDisplay = true;
  options.platform = QStringLiteral("xcb");
  options.timeoutMs = 60000;
  for (const char* script : {"dark.scr", "exit.scr"}) {
    SCOPED_TRACE(script);
    const RunResult result =
      run(QStringList{QStringLiteral("-nologo")} + names + QStringList{QStringLiteral("-b"), file(script)},
          options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    for (const QString& line : result.err.split(QLatin1Char('\n')))
      EXPECT_FALSE(imageWarning(line)) << line.toStdString();
  }
  // The program's usage statistics stayed on the machine: their file in the user-data folder.
  EXPECT_TRUE(QFileInfo::exists(QDir(environment(options).value(QStringLiteral("VY_VELKRANE_APPDATA_DIR")))
                                  .filePath(QStringLiteral("usage.txt"))));

  // In the program's own hosts: more drawings than the strip shows, so that every button is up.
  RunningProgram program;
  ASSERT_TRUE(launch(program, names.mid(0, 10)));
  CVyDrawingTabCtrl& strip = *program.window->GetDocumentWindowManager()->GetDrawingTabCtrl();
  ASSERT_TRUE(processUntil([&] { return strip.GetListButton()->isVisible(); }))
    << texts(*strip.GetTabBar()).join('|').toStdString();
  expectDrawnButtons(strip, false);
}

TEST_F(DocumentTabsScreenTest, ColorThemeOneGivesTheDarkTabsFromTheNextStart)
{
  if (!onX())
    GTEST_SKIP() << "needs an X display and xdotool";
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const QString a = file(QStringLiteral("a.dxf"));
  const QString b = file(QStringLiteral("b.dxf"));
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "for name in sys.argv[1:]:\n"
                     "    ezdxf.new('R2018').saveas(name)\n"
                     "print('made')\n",
                     {a, b}),
            QStringList{QStringLiteral("made")});
  const QString lookBefore = QApplication::style()->objectName();
  // The program's resources as its entry registers them (their switch turns the styles on).
  CVyResourcesImpl resources(QCoreApplication::applicationDirPath());
  SetVyResources(&resources);
  struct Unregister
  {
    ~Unregister() { SetVyResources(nullptr); }
  } unregister;
  auto closeButtonImage = [](CVyDocumentTabBar& bar) {
    return bar.styleSheet().contains(QLatin1String("dark/closetab.svg"))    ? QStringLiteral("dark")
           : bar.styleSheet().contains(QLatin1String("light/closetab.svg")) ? QStringLiteral("light")
                                                                            : QStringLiteral("none");
  };
  {
    // The light look until the user sets the variable, which holds from the next start.
    RunningProgram program;
    ASSERT_TRUE(launch(program, {a, b}));
    EXPECT_EQ(int(program.hub.GetRibbonTheme()), 0);
    CVyDocumentTabBar& bar = barOf(program);
    ASSERT_TRUE(processUntil([&] { return bar.isVisible(); }));
    EXPECT_EQ(closeButtonImage(bar), QStringLiteral("light"));
    program.hub.SendStringToExecute(CVyString(QStringLiteral("COLORTHEME\n1\n")));
    ASSERT_TRUE(processUntil([&] {
      return dynamic_cast<CVyHostAppServices*>(program.hub.GetHostAppServices())->getCOLORTHEME() == 1;
    }));
  }
  {
    RunningProgram program;
    ASSERT_TRUE(launch(program, {a, b}));
    EXPECT_EQ(int(program.hub.GetRibbonTheme()), 3);
    CVyDrawingTabCtrl& strip = *program.window->GetDocumentWindowManager()->GetDrawingTabCtrl();
    CVyDocumentTabBar& bar = *strip.GetTabBar();
    ASSERT_TRUE(processUntil([&] { return bar.isVisible(); }));
    EXPECT_EQ(closeButtonImage(bar), QStringLiteral("dark"));
    EXPECT_EQ(bar.palette().color(QPalette::WindowText), CVyUtils::GetQuintarColor(7)) << "no light text";
    // The light labels stand on a dark strip: the bar as it shows is dark on the whole.
    const QImage shown = bar.grab().toImage();
    double grey = 0.0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        grey += qGray(shown.pixel(x, y));
    EXPECT_LT(grey / std::max(1, shown.width() * shown.height()), 110.0) << "light labels on a light strip";
    expectDrawnButtons(strip, true);
    program.hub.SendStringToExecute(CVyString(QStringLiteral("COLORTHEME\n0\n")));
    ASSERT_TRUE(processUntil([&] {
      return dynamic_cast<CVyHostAppServices*>(program.hub.GetHostAppServices())->getCOLORTHEME() == 0;
    }));
  }
  // The tests after this one get the look they had.
  QApplication::setStyle(QStyleFactory::create(lookBefore));
}
TEST_F(DocumentTabsScreenTest, TheTabMenusOpenAndThePreviewAreCountedInTheLocalUsageFile)
{
  if (!onX())
    GTEST_SKIP() << "needs an X display and xdotool";
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const QString a = file(QStringLiteral("one.dxf"));
  const QString b = file(QStringLiteral("two.dxf"));
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "for name in sys.argv[1:]:\n"
                     "    d = ezdxf.new('R2018')\n"
                     "    d.layouts.new('Plan')\n"
                     "    d.layouts.new('Elevation')\n"
                     "    d.saveas(name)\n"
                     "print('made')\n",
                     {a, b}),
            QStringList{QStringLiteral("made")});
  const QString data = file(QStringLiteral("userdata"));
  // The service as the program's entry installs it, around the program.
  CVyProgramUsageStatistics usage(data);
  int documents = 0;
  {
    RunningProgram program;
    ASSERT_TRUE(launch(program, {a, b}));
    CVyDocumentTabBar& bar = barOf(program);
    ASSERT_TRUE(
      processUntil([&] { return texts(bar).contains(QStringLiteral("two.dxf")) && bar.isVisible(); }));
    documents = program.hub.GetVyDocumentManager()->GetDocumentCount();
    const QPoint tab = bar.mapToGlobal(bar.tabRect(texts(bar).indexOf(QStringLiteral("one.dxf"))).center());
    const QPoint away = program.window->mapToGlobal(program.window->rect().center());

    // Resting on a tab prepares its preview: four layouts.
    ASSERT_TRUE(glideTo(away, tab));
    ASSERT_TRUE(within(tilesShown)) << "no preview after the pointer rested on the tab";
    ASSERT_TRUE(glideTo(tab, away));

    // The tab menu by a right click, and its "Open..." by a click.
    ASSERT_TRUE(glideTo(away, tab));
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("3")}));
    QMenu* menu = nullptr;
    ASSERT_TRUE(within([&] {
      menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      return menu && menu->isVisible();
    }))
      << "no tab menu";
    QAction* open = nullptr;
    for (QAction* action : menu->actions())
      if (action->text() == QLatin1String("Open..."))
        open = action;
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(glideTo(tab, menu->mapToGlobal(menu->actionGeometry(open).center())));
    QTest::qWait(200);
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(within([&] { return !menu->isVisible(); }));
    // The open asks for a file; nobody answers here.
    QTest::qWait(500);
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    QTest::qWait(300);
  }
  usage.Finish();
  QFile written(usage.LogFile());
  ASSERT_TRUE(QFileInfo(usage.LogFile()).absolutePath() == QDir(data).absolutePath())
    << usage.LogFile().toStdString();
  ASSERT_TRUE(written.open(QIODevice::ReadOnly | QIODevice::Text)) << "no usage file in the user-data folder";
  const QStringList lines = QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  EXPECT_TRUE(lines.contains(QStringLiteral("Drawings\tDocuments\t10\t%1").arg(documents)))
    << lines.join('|').toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("Drawings\tLayouts\t22\t4"))) << lines.join('|').toStdString();
}
} // namespace
