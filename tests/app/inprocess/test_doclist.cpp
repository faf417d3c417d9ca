// The list of all drawings in the program on an X server (label gl), clicked with xdotool: with
// more drawings than the strip shows, the list button opens one line per drawing with its marks,
// resting on a line fills the layout preview with that drawing, and a click on a line makes it
// the drawing that typed commands go to. Resting on a document tab shows the layouts with the
// picture the drawing file keeps as the current layout's thumbnail. Geometry dragged onto a
// drawing is placed through the hidden command with the drag's token, and a typed token is refused.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>
#include <QStandardPaths>
#include <QToolButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include "app/program/commandline/runningprogram.h"
#include "cvyfiledata.h"
#include "cvyutils.h"
#include "mainwindow/cvydocumentlist.h"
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

// Gives an empty string while there is no document, database or file data, so the polls below can
// call it during an opening and simply find no match.
QString pathOf(CVyDocument* document)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  return database && database->GetFileData() ? database->GetFileData()->GetFilePath().toQString() : QString();
}

// Takes screen coordinates and moves the X server's own pointer. The --sync waits for the pointer
// to arrive, and a failed move sends no click, which would otherwise land wherever the pointer
// was.
bool clickAt(const QPoint& global)
{
  return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                  QString::number(global.y())}) &&
         xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

class DocumentListScreenTest : public ProgramRunTest
{};

// The drawings are opened in a known order, the last one is changed, and the list is then worked
// with the real pointer. The second drawing is the target because it is not the active one, so
// both the preview and the switch show a change.
TEST_F(DocumentListScreenTest, TheListButtonListsEveryDrawingAndALineClickedSwitchesToIt)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "needs an X display and xdotool";
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  QStringList names;
  for (const char* name : {"first.dxf", "second.dxf", "third.dxf", "fourth.dxf", "fifth.dxf", "sixth.dxf"})
    names << file(QString::fromLatin1(name));
  // The script prints its word after the last file is saved, so this comparison also fails when
  // any of the saves raised an error.
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "for name in sys.argv[1:]:\n"
                     "    ezdxf.new('R2018').saveas(name)\n"
                     "print('made')\n",
                     names),
            QStringList{QStringLiteral("made")});

  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  // Narrow enough that six tabs do not fit.
  window.setGeometry(20, 20, 700, 600);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  CVyDrawingTabCtrl* strip = window.GetDocumentWindowManager()->GetDrawingTabCtrl();
  ASSERT_NE(strip, nullptr);
  // Each opening is waited for before the next is sent, which fixes the order of the drawings that
  // the tips are compared with below and leaves sixth.dxf active.
  for (const QString& name : names) {
    program.hub.SendStringToExecute(
      CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(name))));
    ASSERT_TRUE(
      processUntil([&] { return pathOf(program.activeDocument()).endsWith(QFileInfo(name).fileName()); }));
  }
  // One line from 0,0 to 10,10, ended by the empty answer, modifies only the active drawing; that
  // is where the star in "sixth.dxf*" comes from.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_LINE\n0,0\n10,10\n\n")));
  QToolButton* button = strip->GetListButton();
  ASSERT_TRUE(processUntil([&] { return button->isVisible(); })) << "six tabs do not fit in 700 pixels";

  // A click goes to whichever window lies at that point of the screen, so the program's window is
  // brought to the front first.
  xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window.winId())});
  ASSERT_TRUE(clickAt(button->mapToGlobal(button->rect().center())));
  CVyDocumentListMenu* menu = strip->GetDocumentListMenu();
  ASSERT_TRUE(processUntil([&] { return menu->isVisible(); }));
  auto* list = menu->findChild<CVyDocumentList*>();
  ASSERT_NE(list, nullptr);
  QStringList tips;
  int secondRow = -1;
  // The row is looked up by its tip and not taken as a fixed index, because the list may hold
  // other lines than the six files. The filter below drops those for the same reason; "sixth.dxf*"
  // still contains ".dxf" and is kept.
  for (int i = 0; i < list->count(); ++i) {
    tips << list->item(i)->toolTip();
    if (tips.last() == QLatin1String("second.dxf"))
      secondRow = i;
  }
  EXPECT_EQ(tips.filter(QStringLiteral(".dxf")),
            (QStringList{"first.dxf", "second.dxf", "third.dxf", "fourth.dxf", "fifth.dxf", "sixth.dxf*"}));
  ASSERT_NE(strip->GetActiveListEntry(), nullptr);
  EXPECT_EQ(strip->GetActiveListEntry()->toolTip(), QStringLiteral("sixth.dxf*"));
  // Guards the item lookup that follows, as -1 means the tip was not found.
  ASSERT_GE(secondRow, 0);

  // Resting on the line of the second drawing fills the preview with it.
  const QRect second = list->visualItemRect(list->item(secondRow));
  // visualItemRect answers in the viewport's coordinates, so the mapping goes through the viewport
  // and not the list, whose frame would shift the point.
  const QPoint onSecond = list->viewport()->mapToGlobal(second.center());
  // Three moves inside the line, at 3 pixels above its centre, on it and 1 below, give the list
  // motion within the row before the pointer rests there.
  for (int dy : {-3, 0, 1})
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(onSecond.x()),
                         QString::number(onSecond.y() + dy)}));
  // The preview may not exist yet or may have no document, so both are tested before its path is
  // read.
  ASSERT_TRUE(processUntil([&] {
    return CVyDrawingPreview::m_Instance && CVyDrawingPreview::m_Instance->GetDocument() &&
           pathOf(CVyDrawingPreview::m_Instance->GetDocument()).endsWith(QStringLiteral("second.dxf"));
  }));

  // A click there: the list closes and typed commands go to that drawing.
  ASSERT_TRUE(clickAt(onSecond));
  // The strip takes the dark theme when it shows next.
  program.hub.SetRibbonTheme(CVyUIStyle::kDark);
  strip->hide();
  strip->show();
  EXPECT_TRUE(
    strip->GetTabBar()->styleSheet().contains(QStringLiteral(":/images/svg_icons/dark/closetab.svg")));
  // The style sheet's text can name an image that is not in the resources, so the icon itself is
  // looked up as well.
  EXPECT_TRUE(QFile::exists(QStringLiteral(":/images/svg_icons/dark/closetab.svg")));
  EXPECT_EQ(strip->GetTabBar()->palette().color(QPalette::WindowText), CVyUtils::GetQuintarColor(7));
  program.hub.SetRibbonTheme(CVyUIStyle::kLight);
  // The click is handled by the event loop some time after xdotool returns, so the switch is
  // polled for and not checked at once.
  ASSERT_TRUE(
    processUntil([&] { return pathOf(program.activeDocument()).endsWith(QStringLiteral("second.dxf")); }))
    << pathOf(program.activeDocument()).toStdString();
  EXPECT_TRUE(processUntil([&] { return !menu->isVisible(); }));
}
// The picture is a single plain colour that no default drawing would give by chance in both places
// checked: the image the preview keeps and the pixels its window paints.
TEST_F(DocumentListScreenTest, RestingOnATabShowsThePictureTheDrawingFileKeeps)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "needs an X display and xdotool";
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const QString pictured = file(QStringLiteral("pictured.dxf"));
  // A 32 by 16 blue-green picture as a bare 24-bit bitmap in the file's THUMBNAILIMAGE section.
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "ezdxf.new('R2018').saveas(sys.argv[1])\n"
                     "print('made')\n",
                     {pictured}),
            QStringList{QStringLiteral("made")});
  // Added to the finished file and before the program starts, so the opening already finds the
  // section.
  ASSERT_TRUE(addDxfPreview(pictured, solidPreviewBitmap(32, 16, qRgb(0, 150, 200))));

  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  window.setGeometry(20, 20, 1000, 700);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  CVyDrawingTabCtrl* strip = window.GetDocumentWindowManager()->GetDrawingTabCtrl();
  ASSERT_NE(strip, nullptr);
  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(pictured))));
  ASSERT_TRUE(
    processUntil([&] { return pathOf(program.activeDocument()).endsWith(QStringLiteral("pictured.dxf")); }));
  CVyDocumentTabBar& bar = *strip->GetTabBar();
  int tab = -1;
  // Stores the index for use after the wait. The bar must also be visible, since the tab's
  // rectangle is turned into a screen position next.
  ASSERT_TRUE(processUntil([&] {
    tab = bar.GetTabIndexByDocumentNumber(program.activeDocument()->GetVyNumber());
    return tab >= 0 && bar.isVisible();
  }));
  const QPoint onTab = bar.mapToGlobal(bar.tabRect(tab).center());
  for (int dx : {-4, 0, 2})
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                         QString::number(onTab.x() + dx), QString::number(onTab.y())}));
  ASSERT_TRUE(
    processUntil([&] { return CVyDrawingPreview::m_Instance && CVyDrawingPreview::m_Instance->isVisible(); }))
    << "the preview shows a second after the cursor comes to rest";
  CVyDrawingPreview& preview = *CVyDrawingPreview::m_Instance;
  // The pictures are keyed by the layout's block table record. A missing key yields a null image,
  // which the next check catches before any pixel is read.
  const QImage kept =
    preview.Previews().value(program.activeDocument()->GetVyDatabase()->getActiveLayoutBTRId());
  ASSERT_FALSE(kept.isNull());
  // 32 by 16 enlarged by 4.375 is exactly 140 by 70, so the proportions are kept and (70, 35) is
  // the picture's centre.
  EXPECT_EQ(kept.size(), QSize(140, 70));
  EXPECT_EQ(QColor(kept.pixel(70, 35)), QColor(0, 150, 200));
  // And it is what the window shows in the model's tile.
  const QImage shown = preview.grab().toImage();
  // The sums come to (90, 90) in the grabbed window. They count in widget pixels, so they fit the
  // image only at a device pixel ratio of 1.
  EXPECT_EQ(QColor(shown.pixel(10 + 10 + 70, 10 + 10 + 35 + 35)), QColor(0, 150, 200));
}
// Sends one command with a made-up token and then one real drop of the same file, and judges both
// by the saved drawing: exactly one insert may be there. The drag is made of Qt events sent
// directly, so xdotool is not needed.
TEST_F(DocumentListScreenTest, DraggedGeometryIsPlacedThroughItsTokenAndATypedTokenIsRefused)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X display";
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const QString host = file(QStringLiteral("host.dxf"));
  const QString dragged = file(QStringLiteral("dragged.dxf"));
  const QString out = file(QStringLiteral("out.dxf"));
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "ezdxf.new('R2018').saveas(sys.argv[1])\n"
                     "d = ezdxf.new('R2018')\n"
                     "d.modelspace().add_circle((0, 0), 5)\n"
                     "d.saveas(sys.argv[2])\n"
                     "print('made')\n",
                     {host, dragged}),
            QStringList{QStringLiteral("made")});
  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  window.setGeometry(20, 20, 1000, 700);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(host))));
  ASSERT_TRUE(
    processUntil([&] { return pathOf(program.activeDocument()).endsWith(QLatin1String("host.dxf")); }));
  QWidget* documentWindow = program.activeDocument()->GetVyDocumentWindow();
  ASSERT_NE(documentWindow, nullptr);
  ASSERT_TRUE(processUntil([&] { return documentWindow->isVisible(); }));

  // A token typed or scripted names no drop: nothing is placed.
  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("._DROPGEOMETRY\n%1\n5,5\nCOPY\nfeedfacefeedface\n")
                .arg(QDir::toNativeSeparators(dragged))));
  // The drag of the main tracker, dropped on the drawing.
  QMimeData data;
  data.setText(QStringLiteral("._DROPGEOMETRY"));
  // The data holds the command's name and the file but no token, so the token has to come from the
  // handling of the drop.
  data.setUrls({QUrl::fromLocalFile(dragged)});
  // In the widget's own coordinates, because the events are sent to it directly and not through
  // the screen.
  const QPoint at = documentWindow->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(documentWindow, &enter);
  QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(documentWindow, &dropped);
  // Sent after the refused command and the drop, so the file shows what both of them left in the
  // drawing.
  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("_SAVEAS\nDXF\n2018\n%1\n").arg(QDir::toNativeSeparators(out))));
  ASSERT_TRUE(processUntil([&] { return QFile::exists(out); }));
  // Expects one insert, of a block named after the dragged file, holding its one circle. Had the
  // typed token placed the file too, the first number would be 2; had the drop failed, the line
  // would read "0 - 0".
  EXPECT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.readfile(sys.argv[1])\n"
                     "i = d.modelspace().query('INSERT')\n"
                     "print(len(i), i[0].dxf.name if len(i) else '-', "
                     "len(d.blocks.get('dragged').query('CIRCLE')) if len(i) else 0)\n",
                     {out}),
            QStringList{QStringLiteral("1 dragged 1")});
}
} // namespace
