// The main window keeps what the user arranged, on an X server (xvfb-run, label gl) with real
// pointer and key input from xdotool. The program's own hosts, started as its entry starts them,
// get their window resized and moved, the Properties palette floated and moved and the tool
// matrix's auto-hide pin pressed; noru itself, started again on the same user-data folder, shows
// the window and the palette where they were left. Every image the shell's code names is in the
// program's resources. A preview of a page too large to draw says so and ends, still offers its
// Print, and leaves the drawing unchanged.
#include <QAction>
#include <QDirIterator>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QMenu>

#include <gtest/gtest.h>

#include <set>

#include "EdCommand.h"
#include "EdCommandStack.h"
#include "app/program/commandline/runningprogram.h"
#include "cvycommandcontext.h"
#include "cvyfiledata.h"
#include "mainwindow/cvydocumenttabbar.h"
#include "mainwindow/cvydocumentwindowmanager.h"
#include "e2e/profilesettings.h"
#include "support/paths.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;
using noru::test::xscreen::xdotool;

QString appData() { return QString::fromLocal8Bit(qgetenv("VY_VELKRANE_APPDATA_DIR")); }

QString profileFile() { return profileFileIn(appData()); }
QString stored(const QString& key) { return storedIn(appData(), key); }

CVyDockWidgetImpl* frameNamed(CVyMainWindowImpl& window, const wchar_t* name)
{
  for (CVyDockWidgetImpl* frame : window.GetDockWidgetList())
    if (frame->GetObjectName().equalNoCase(CVyString(name)))
      return frame;
  return nullptr;
}

QDockWidget* dockOf(CVyDockWidgetImpl* frame)
{
  return frame ? qobject_cast<QDockWidget*>(frame->GetVyWidget()) : nullptr;
}

// The auto-hide pin of a palette's title bar: the button whose tip offers auto-hide.
QPushButton* pinOf(QDockWidget* dock)
{
  for (QPushButton* button : dock->findChildren<QPushButton*>())
    if (button->toolTip().startsWith(QLatin1String("Auto-hide")))
      return button;
  return nullptr;
}

bool clickAt(const QPoint& global)
{
  return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                  QString::number(global.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// X's own idea of a window's place and size.
QRect xGeometry(const QString& window)
{
  QProcess process;
  process.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
  process.waitForFinished(5000);
  const QString out = QString::fromLatin1(process.readAllStandardOutput());
  auto field = [&](const char* name) {
    const QRegularExpression line(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(name)),
                                  QRegularExpression::MultilineOption);
    return line.match(out).captured(1).toInt();
  };
  return QRect(field("X"), field("Y"), field("WIDTH"), field("HEIGHT"));
}

// No command runs in the drawing.
bool quiet(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return !context || context->IsQuiescent();
}

bool screenMissing()
{
  return QGuiApplication::platformName() != QLatin1String("xcb") ||
         QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

class WindowKeepsTest : public ProgramRunTest
{};

TEST_F(WindowKeepsTest, WindowAndPalettesComeBackWhereTheUserLeftThemAtTheNextStart)
{
  if (screenMissing())
    GTEST_SKIP() << "needs an X display and xdotool";
  QRect paletteAt;
  {
    RunningProgram program;
    ASSERT_TRUE(program.window);
    CVyMainWindowImpl& window = *program.window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
    const QString id = QString::number(window.winId());
    // The window resized and moved as a window manager does it.
    ASSERT_TRUE(xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), id, QStringLiteral("1010"),
                         QStringLiteral("730")}));
    ASSERT_TRUE(xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), id, QStringLiteral("60"),
                         QStringLiteral("40")}));
    ASSERT_TRUE(processUntil([&] { return window.size() == QSize(1010, 730); })) << window.width();

    // The tool matrix's pin shows its image and changes when pressed.
    QDockWidget* matrix = dockOf(frameNamed(window, L"MatrixToolbarWindow"));
    ASSERT_NE(matrix, nullptr);
    ASSERT_TRUE(processUntil([&] { return matrix->isVisible(); }));
    QPushButton* pin = pinOf(matrix);
    ASSERT_NE(pin, nullptr);
    ASSERT_TRUE(processUntil([&] { return pin->isVisible(); }));
    ASSERT_FALSE(pin->icon().isNull()) << "the pin's image is not in the program";
    const qint64 before = pin->icon().cacheKey();
    ASSERT_TRUE(clickAt(pin->mapToGlobal(pin->rect().center())));
    ASSERT_TRUE(processUntil([&] { return pin->isChecked(); }));
    EXPECT_NE(pin->icon().cacheKey(), before);
    EXPECT_FALSE(pin->icon().isNull());

    // Properties floated and moved as a window of its own.
    program.hub.ShowPropertiesWindow(true);
    QDockWidget* properties = dockOf(frameNamed(window, L"PropertyWindow"));
    ASSERT_NE(properties, nullptr);
    ASSERT_TRUE(processUntil([&] { return properties->isVisible(); }));
    properties->setFloating(true);
    ASSERT_TRUE(processUntil([&] { return properties->isWindow() && properties->isVisible(); }));
    // Floating gives the palette a window of its own, made again as its flags change.
    QTest::qWait(300);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(properties, 10000));
    QString floating;
    ASSERT_TRUE(processUntil([&] { return !(floating = xscreen::windowNamed(QStringLiteral("^Properties$"))).isEmpty(); }));
    ASSERT_TRUE(xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), floating, QStringLiteral("700"),
                         QStringLiteral("300")}));
    ASSERT_TRUE(processUntil([&] { return properties->pos() == QPoint(700, 300); }))
      << properties->x() << "," << properties->y();
    paletteAt = properties->geometry();
    // Written while the program runs, once the changes rest.
    ASSERT_TRUE(processUntil([&] {
      return stored(QStringLiteral("window/dockwidgets/propertywindow/floating")) == QLatin1String("true") &&
             stored(QStringLiteral("window/dockwidgets/propertywindow/x")) == QLatin1String("700") &&
             stored(QStringLiteral("window/dockwidgets/matrixtoolbarwindow/isautohideenabled")) == QLatin1String("true");
    })) << profileFile().toStdString();
    EXPECT_FALSE(stored(QStringLiteral("window/geometry")).isNull());
    EXPECT_TRUE(stored(QStringLiteral("window/savedpi")).isEmpty()) << "the layout never writes it";
  }

  // noru itself, on the same user-data folder.
  QProcess noru;
  RunOptions options;
  options.platform = QStringLiteral("xcb");
  options.keepDisplay = true;
  options.extra.insert(QStringLiteral("VY_VELKRANE_APPDATA_DIR"), appData());
  options.extra.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
  start(noru, {QStringLiteral("-nologo")}, options);
  ASSERT_TRUE(noru.waitForStarted(10000));
  QString main;
  QString palette;
  for (int waited = 0; waited < 40000 && (main.isEmpty() || palette.isEmpty()); waited += 250) {
    main = xscreen::windowOfProcess(noru.processId());
    palette = xscreen::windowNamed(QStringLiteral("^Properties$"));
    ASSERT_EQ(noru.state(), QProcess::Running) << QString::fromLocal8Bit(noru.readAllStandardError()).toStdString();
    noru.waitForFinished(250);
  }
  ASSERT_FALSE(main.isEmpty());
  ASSERT_FALSE(palette.isEmpty()) << "the floating palette is not shown again";
  QRect shown;
  for (int waited = 0; waited < 10000; waited += 250) {
    // The program's main window is the largest of its windows.
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                            QStringLiteral("--pid"), QString::number(noru.processId())});
    search.waitForFinished(5000);
    shown = QRect();
    for (const QString& each : QString::fromLatin1(search.readAllStandardOutput()).split('\n', QString::SkipEmptyParts)) {
      const QRect r = xGeometry(each);
      if (r.width() * r.height() > shown.width() * shown.height())
        shown = r;
    }
    if (shown.size() == QSize(1010, 730))
      break;
    noru.waitForFinished(250);
  }
  EXPECT_EQ(shown.size(), QSize(1010, 730));
  EXPECT_EQ(shown.topLeft(), QPoint(60, 40));
  const QRect again = xGeometry(palette);
  EXPECT_EQ(again.topLeft(), paletteAt.topLeft());
  noru.kill();
  noru.waitForFinished(5000);
}

// Every image path the shell's code spells out (with the themes and names it fills in) is in the
// program's resources: a file left out of a resource list fails here.
TEST_F(WindowKeepsTest, EveryImageTheShellNamesIsInTheProgramsResources)
{
  RunningProgram program;
  ASSERT_TRUE(program.window);
  const QRegularExpression literal(QStringLiteral("\":(/images/[^\"]*\\.(?:svg|png))\""));
  std::set<QString> wanted;
  for (const char* area : {"app/docking", "app/mainwindow"}) {
    QDirIterator files(sourceDir() + QLatin1Char('/') + QLatin1String(area), {QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
      QFile file(files.next());
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(file.readAll());
      for (auto match = literal.globalMatch(text); match.hasNext();) {
        const QString path = match.next().captured(1);
        if (!path.contains(QLatin1Char('%'))) {
          wanted.insert(path);
          continue;
        }
        for (const char* theme : {"light", "dark"}) {
          QString filled = path;
          filled.replace(QLatin1String("%1"), QLatin1String(theme));
          if (!filled.contains(QLatin1String("%2"))) {
            wanted.insert(filled);
            continue;
          }
          for (const char* name : {"rightArrows", "leftArrows", "upArrows", "downArrows"})
            wanted.insert(QString(filled).replace(QLatin1String("%2"), QLatin1String(name)));
        }
      }
    }
  }
  ASSERT_GT(wanted.size(), 20u);
  for (const QString& path : wanted) {
    EXPECT_TRUE(QFile::exists(QLatin1Char(':') + path)) << path.toStdString();
    EXPECT_FALSE(QIcon(QLatin1Char(':') + path).pixmap(16, 16).isNull()) << path.toStdString();
  }
}
} // namespace

namespace
{
// A page of 50 m a side: its preview image at printer resolution would take gigabytes.
TEST_F(WindowKeepsTest, AHugePagesPreviewSaysSoAndEndsAndLeavesTheDrawingUnchanged)
{
  if (screenMissing())
    GTEST_SKIP() << "needs an X display and xdotool";
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const QString plan = file(QStringLiteral("huge.dxf"));
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.new('R2018')\n"
                     "d.modelspace().add_line((0, 0), (100, 50))\n"
                     "l = d.layouts.get('Layout1')\n"
                     "l.page_setup(size=(50000, 50000), margins=(10, 10, 10, 10), units='mm')\n"
                     "l.add_line((0, 0), (40000, 40000))\n"
                     "d.saveas(sys.argv[1])\n"
                     "print('made')\n",
                     {plan}),
            QStringList{QStringLiteral("made")});
  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get(), 10000));
  // The preview window is looked at here and closed by its key.
  program.dialogWatch.stop();
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(plan))));
  CVyDocument* document = nullptr;
  ASSERT_TRUE(processUntil([&] {
    document = program.activeDocument();
    CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
    return database && database->GetFileData() &&
           database->GetFileData()->GetFilePath().toQString().endsWith(QLatin1String("huge.dxf"));
  }));
  CVyDatabase* database = document->GetVyDatabase();
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_SHEET_CONTROL\n_ACTIVATE\nLayout1\n")));
  ASSERT_TRUE(processUntil([&] { return database->getTILEMODE() == 0; }));
  ASSERT_TRUE(processUntil([&] { return quiet(document); }));
  database->setDBMOD(0);

  // The preview runs inside the command: it is looked at, and closed by its key, from a timer.
  bool printShown = true;
  bool ended = false;
  QString message;
  QTimer look;
  look.setInterval(100);
  QElapsedTimer since;
  since.start();
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* preview = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!preview || !preview->isVisible() || preview->windowTitle() != QLatin1String("Print Preview"))
      return;
    if (since.elapsed() > 60000) {
      preview->reject();
      return;
    }
    for (QAction* action : preview->findChildren<QAction*>())
      if (action->text() == QLatin1String("&Print"))
        printShown = action->isVisible();
    QProgressBar* progress = preview->findChild<QProgressBar*>();
    for (QLabel* label : preview->findChildren<QLabel*>())
      if (label->isVisible() && label->text().startsWith(QLatin1String("The page is too large to preview")))
        message = label->text();
    if (ended || message.isEmpty() || !progress || progress->isVisible())
      return;
    ended = true;
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(preview->winId())});
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  });
  look.start();
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_PREVIEW\n")));
  ASSERT_TRUE(processUntil([&] { return QApplication::activeModalWidget() == nullptr && quiet(document); }));
  look.stop();
  EXPECT_TRUE(ended) << "the preview ends with its message";
  EXPECT_FALSE(message.isEmpty());
  EXPECT_TRUE(printShown) << "a preview opened by PREVIEW prints";
  EXPECT_EQ(database->getDBMOD(), 0) << "a preview changes nothing in the drawing";
}
} // namespace

namespace
{
// Definitions are looked up by their id as they load: a customisation of a hundred thousand loads
// in a run bounded by seconds (looked up one by one it takes minutes), and all of them are written
// back as the run ends.
TEST_F(WindowKeepsTest, AHundredThousandDefinitionsLoadInSeconds)
{
  RunOptions options;
  options.platform = QStringLiteral("offscreen");
  write(QStringLiteral("quiet.scr"), "SETVAR\nDBMOD\n");
  const RunResult made = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("quiet.scr")}, options);
  ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
  const QString menu = file(QStringLiteral("appdata/UI/en/application.xml"));
  QFile source(menu);
  ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << menu.toStdString();
  QByteArray text = source.readAll();
  source.close();
  const int at = text.indexOf("<definitions>");
  ASSERT_GE(at, 0);
  QByteArray many;
  for (int n = 0; n < 100000; ++n)
    many += "<definition id=\"ID_MANY_" + QByteArray::number(n) + "\" name=\"Many " + QByteArray::number(n) +
            "\" command=\"^C^C_LINE\" description=\"One of many\"/>\n";
  text.insert(at + int(qstrlen("<definitions>")), many);
  write(QStringLiteral("appdata/UI/en/application.xml"), text);

  options.timeoutMs = 40000;
  const RunResult loaded = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("quiet.scr")}, options);
  ASSERT_FALSE(loaded.timedOut) << "the definitions did not load within the bound";
  EXPECT_EQ(loaded.exitCode, 0) << loaded.err.toStdString();
  EXPECT_EQ(read(menu).count(QStringLiteral("id=\"ID_MANY_")), 100000);
}
} // namespace

namespace
{
// "Open Containing Folder" asks the desktop's file manager to show the drawing's file chosen in
// its folder (here a dbus-send that notes what it was asked), the name as a URL of its own.
TEST_F(WindowKeepsTest, OpenContainingFolderAsksTheFileManagerToShowTheFile)
{
  if (screenMissing())
    GTEST_SKIP() << "needs an X display and xdotool";
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const QString plan = file(QStringLiteral("north,south.dxf"));
  ASSERT_EQ(runEzdxf("import sys, ezdxf\nezdxf.new('R2018').saveas(sys.argv[1])\nprint('made')\n", {plan}),
            QStringList{QStringLiteral("made")});
  const QString tools = file(QStringLiteral("tools"));
  QDir().mkpath(tools);
  const QString stub = tools + QStringLiteral("/dbus-send");
  write(QStringLiteral("tools/dbus-send"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
  QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", tools.toLocal8Bit() + ':' + path);
  struct RestorePath
  {
    QByteArray path;
    ~RestorePath() { qputenv("PATH", path); }
  } restore{path};

  RunningProgram program;
  ASSERT_TRUE(program.window);
  program.window->setGeometry(20, 20, 1200, 850);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get(), 10000));
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(plan))));
  ASSERT_TRUE(processUntil([&] {
    CVyDocument* document = program.activeDocument();
    CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
    return database && database->GetFileData() &&
           database->GetFileData()->GetFilePath().toQString().endsWith(QLatin1String("north,south.dxf"));
  }));
  CVyDocumentTabBar& bar = *program.window->GetDocumentWindowManager()->GetDrawingTabCtrl()->GetTabBar();
  int tab = -1;
  ASSERT_TRUE(processUntil([&] {
    for (int i = 0; i < bar.count(); ++i)
      if (bar.tabText(i).contains(QLatin1String("north,south")))
        tab = i;
    return tab >= 0 && bar.isVisible();
  }));
  const QPoint at = bar.mapToGlobal(bar.tabRect(tab).center());
  ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                       QString::number(at.y()), QStringLiteral("click"), QStringLiteral("3")}));
  QMenu* menu = nullptr;
  ASSERT_TRUE(processUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
  QAction* open = nullptr;
  for (QAction* action : menu->actions())
    if (action->text() == QLatin1String("Open Containing Folder"))
      open = action;
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(clickAt(menu->mapToGlobal(menu->actionGeometry(open).center())));
  ASSERT_TRUE(processUntil([&] { return QFile::exists(stub + QStringLiteral(".args")); }));
  const QStringList asked = read(stub + QStringLiteral(".args")).split(QLatin1Char('\n'), QString::SkipEmptyParts);
  EXPECT_TRUE(asked.contains(QStringLiteral("org.freedesktop.FileManager1.ShowItems"))) << asked.join('|').toStdString();
  QString uri = QUrl::fromLocalFile(QFileInfo(plan).absoluteFilePath()).toString(QUrl::FullyEncoded);
  uri.replace(QLatin1Char(','), QLatin1String("%2C"));
  EXPECT_TRUE(asked.contains(QStringLiteral("array:string:") + uri)) << asked.join('|').toStdString();
}
} // namespace

namespace
{
// An image dropped on the drawing asks for a command no module gives (the shipped modules give
// it: it is taken away here, as a module that did not load would leave it): one line says so, and
// neither "_Attach" nor the path runs as a command of its own.
TEST_F(WindowKeepsTest, AFileDroppedForACommandNoModuleGivesSaysSoInOneLine)
{
  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyDocument* document = nullptr;
  ASSERT_TRUE(processUntil([&] { return (document = program.activeDocument()) != nullptr && quiet(document); }));
  OdEdCommandStackPtr stack = odedRegCmds();
  OdEdCommandPtr attach = stack->lookupCmd(OdString(L"EDITIMAGE"), OdEdCommandStack::kGlobal | OdEdCommandStack::kLocal);
  ASSERT_FALSE(attach.isNull());
  stack->removeCmd(attach->groupName(), attach->globalName());
  auto* window = dynamic_cast<CVyDocumentWindowImpl*>(document->GetVyDocumentWindow());
  ASSERT_NE(window, nullptr);
  const QString picture = file(QStringLiteral("site photo.png"));
  {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
  }
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(picture)});
  // As the toolkit delivers a drag: the window takes the drag as it enters, then the drop.
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &enter);
  ASSERT_TRUE(enter.isAccepted()) << "the window takes the file";
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &drop);
  QTextDocument* output = CVyCommandWindow::GetDockedWindow()->OutputContent(document);
  ASSERT_NE(output, nullptr);
  EXPECT_TRUE(processUntil([&] { return output->toPlainText().contains(QLatin1String("EDITIMAGE is not available")); }))
    << output->toPlainText().right(400).toStdString();
  QTest::qWait(300);
  EXPECT_FALSE(output->toPlainText().contains(QLatin1String("Unrecognized"))) << output->toPlainText().toStdString();
}
} // namespace
