// The document tabs of the program on an X server (xvfb-run, label gl), the mouse moved by
// xdotool: resting on a tab shows the drawing's path; the save of a temporary copy leaves the
// tabs alone while a save under another name relabels.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include "Editor.h"
#include "app/program/commandline/runningprogram.h"
#include "cvyfiledata.h"
#include "cvyhostappservices.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysettings.h"
#include "ResBuf.h"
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

// Copies the labels in tab order, so an index in the list is also the tab's index in the bar.
// Marks are kept: a changed drawing reads "kept.dxf*", not "kept.dxf".
QStringList texts(const QTabBar& bar)
{
  QStringList shown;
  for (int i = 0; i < bar.count(); ++i)
    shown << bar.tabText(i);
  return shown;
}

// Gives an empty string when there is no document, no database or no file data. Callers poll it
// with endsWith on a file name, which is false for an empty path, so they just keep waiting while
// a drawing is still being opened.
QString pathOf(CVyDocument* document)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  return database && database->GetFileData() ? database->GetFileData()->GetFilePath().toQString() : QString();
}

// Shared steps for the tests below: make() writes empty drawings, launch() opens them in a running
// program, and barOf() reaches the tab bar. The program belongs to each test and is passed in, so
// launch() has to succeed before barOf() is used.
class DocumentTabsHoverTest : public ProgramRunTest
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
    // One drawing at a time: the next _OPEN is sent only once the previous drawing is the active
    // one. On success the last name in the list is therefore the active drawing.
    for (const QString& name : names) {
      program.hub.SendStringToExecute(
        CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(name))));
      // Only the file name is compared, so the separators in the stored path don't matter; names
      // in one list have to differ for this wait to mean anything.
      if (!processUntil(
            [&] { return pathOf(program.activeDocument()).endsWith(QFileInfo(name).fileName()); }))
        return false;
    }
    return true;
  }
  bool make(const QStringList& names)
  {
    // "made" is printed after the last save, so a script that stops on an error partway gives a
    // different output and the result is false.
    return runEzdxf("import sys, ezdxf\n"
                    "for name in sys.argv[1:]:\n"
                    "    ezdxf.new('R2018').saveas(name)\n"
                    "print('made')\n",
                    names) == QStringList{QStringLiteral("made")};
  }
  // Follows the pointers without checking them. The reference is into the program's window and
  // must not outlive the program.
  static CVyDocumentTabBar& barOf(RunningProgram& program)
  {
    return *program.window->GetDocumentWindowManager()->GetDrawingTabCtrl()->GetTabBar();
  }
};

// Moves the mouse onto the point from elsewhere: the cursor may already stand there from an
// earlier run, and a move onto the same point makes no motion.
bool hover(const QPoint& at)
{
  // For a point at (400, 60) the mouse goes to (400, 360) first and then to (400, 60). The second
  // move is skipped if the first fails.
  return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y() + 300)}) &&
         xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

bool onX()
{
  return QGuiApplication::platformName() == QLatin1String("xcb") &&
         !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

TEST_F(DocumentTabsHoverTest, TheSaveOfATemporaryCopyLeavesTheTabWhileAnotherNameRelabels)
{
  // No check for xdotool here: this test types its commands through the hub and never moves the
  // mouse.
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X display";
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const QString a = file(QStringLiteral("kept.dxf"));
  ASSERT_TRUE(make({a}));
  RunningProgram program;
  ASSERT_TRUE(launch(program, {a}));
  CVyDocumentTabBar& bar = barOf(program);
  CVyDocument* document = program.activeDocument();
  // Looked up once and used to the end of the test, so the checks also rely on the tab keeping its
  // place through both saves.
  const int index = bar.GetTabIndexByDocumentNumber(document->GetVyNumber());
  ASSERT_GE(index, 0);
  // The empty line after the second point ends the command.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_LINE\n0,0\n10,10\n\n")));
  // The mark has to be there before the copy is announced; otherwise its survival below would
  // prove nothing.
  ASSERT_TRUE(processUntil([&] { return bar.tabText(index) == QStringLiteral("kept.dxf*"); }))
    << texts(bar).join('|').toStdString();

  // The profile's temporary-file extension ("vl$" unless the user changed it) marks the
  // automatic copies, which are announced like any save.
  OdDbDatabase* database = document->GetVyDatabase();
  const QString copy = file(QStringLiteral("kept_1234.vl$"));
  // Only the notice of a finished save is sent; this test writes no file under that name.
  odedEditor()->fire_saveComplete(database, CVyString(copy).toOdString());
  // There is no change to wait for, so the event loop runs for a moment to let a wrong relabel
  // show up before the label is compared.
  QTest::qWait(100);
  EXPECT_EQ(bar.tabText(index), QStringLiteral("kept.dxf*"));

  // A real save under another name relabels.
  const QString renamed = file(QStringLiteral("renamed.dxf"));
  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("_SAVEAS\nDXF\n2018\n%1\n").arg(QDir::toNativeSeparators(renamed))));
  // The file can exist before the tab has been relabelled, hence a second wait for the label.
  ASSERT_TRUE(processUntil([&] { return QFile::exists(renamed); }));
  EXPECT_TRUE(processUntil([&] { return bar.tabText(index) == QStringLiteral("renamed.dxf"); }))
    << texts(bar).join('|').toStdString();
}

TEST_F(DocumentTabsHoverTest, RestingOnATabShowsThePathAndWithFileTabPreviewZeroTheLayoutNames)
{
  if (!onX())
    GTEST_SKIP() << "needs an X display and xdotool";
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const QString a = file(QStringLiteral("sheets.dxf"));
  // A new ezdxf drawing already has Model and Layout1, so the added sheet makes three names.
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.new('R2018')\n"
                     "d.layouts.new('Second sheet')\n"
                     "d.saveas(sys.argv[1])\n"
                     "print('made')\n",
                     {a}),
            QStringList{QStringLiteral("made")});
  RunningProgram program;
  ASSERT_TRUE(launch(program, {a}));
  CVyDocumentTabBar& bar = barOf(program);
  ASSERT_TRUE(processUntil([&] { return texts(bar).contains(QStringLiteral("sheets.dxf")); }));
  // Found by label, since other tabs may stand before this one.
  const int index = texts(bar).indexOf(QStringLiteral("sheets.dxf"));
  xdotool(
    {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(program.window->winId())});
  // xdotool needs screen coordinates, while tabRect is relative to the bar.
  const QPoint at = bar.mapToGlobal(bar.tabRect(index).center());

  // FILETABPREVIEW 0, then resting on the tab: the drawing's path as its tooltip, and the
  // layout names instead of the tiles.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_SETVAR\nFILETABPREVIEW\n0\n")));
  // The typed command takes effect later, so the mouse must not rest on the tab until the setting
  // reads 0.
  ASSERT_TRUE(processUntil([&] {
    return dynamic_cast<CVyHostAppServices*>(program.hub.GetHostAppServices())->getFILETABPREVIEW() == 0;
  }));
  ASSERT_TRUE(hover(at));
  ASSERT_TRUE(processUntil([] { return QToolTip::isVisible(); })) << "no tooltip after the mouse rested";
  EXPECT_EQ(QDir::fromNativeSeparators(QToolTip::text()), QDir::fromNativeSeparators(a));
  // Reads the instance afresh on each poll, because neither it nor its list need exist before the
  // mouse has rested.
  auto listShown = [] {
    CVyDrawingPreview* preview = CVyDrawingPreview::m_Instance;
    return preview && preview->GetLayoutListWidget() && preview->GetLayoutListWidget()->isVisible();
  };
  ASSERT_TRUE(processUntil(listShown)) << "no name list after the mouse rested";
  CVyLayoutListWidget& list = *CVyDrawingPreview::m_Instance->GetLayoutListWidget();
  QStringList names;
  for (int i = 0; i < list.count(); ++i)
    names << list.item(i)->text();
  EXPECT_EQ(names, (QStringList{"Model", "Layout1", "Second sheet"}));
  // A Qt child widget isn't visible inside a hidden parent, so the list has to show as a window of
  // its own while the preview stays hidden.
  EXPECT_FALSE(CVyDrawingPreview::m_Instance->isVisible()) << "no tiles beside the list";
}

TEST_F(DocumentTabsHoverTest, TheNewDrawingButtonMakesADrawingFromTheSmartNewTemplate)
{
  if (!onX())
    GTEST_SKIP() << "needs an X display and xdotool";
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const QString a = file(QStringLiteral("start.dxf"));
  const QString pattern = file(QStringLiteral("pattern.dxf"));
  const QString out = file(QStringLiteral("fromtemplate.dxf"));
  // The circle tells the two files apart: start.dxf has none, pattern.dxf has one.
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "ezdxf.new('R2018').saveas(sys.argv[1])\n"
                     "d = ezdxf.new('R2018')\n"
                     "d.modelspace().add_circle((0, 0), 7)\n"
                     "d.saveas(sys.argv[2])\n"
                     "print('made')\n",
                     {a, pattern}),
            QStringList{QStringLiteral("made")});
  RunningProgram program;
  ASSERT_TRUE(launch(program, {a}));
  CVyProfile* profile = program.hub.GetVyProfileManager()->ProfileGetCurrent();
  ASSERT_NE(profile, nullptr);
  OdResBufPtr name = OdResBuf::newRb(OdResBuf::kRtString);
  name->setString(CVyString(pattern).toOdString());
  // The template path goes into the current profile before the button is clicked, so the click
  // finds it there.
  ASSERT_TRUE(profile->GetSettings()->Write(CVyString(L"files"), CVyString(L"smartnew_template_file"), name));

  CVyDrawingTabCtrl& strip = *program.window->GetDocumentWindowManager()->GetDrawingTabCtrl();
  CVyDocumentTabBar& bar = *strip.GetTabBar();
  const int before = bar.count();
  CVyDocument* was = program.activeDocument();
  xdotool(
    {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(program.window->winId())});
  QToolButton* button = strip.GetNewButton();
  ASSERT_TRUE(processUntil([&] { return button->isVisible(); }));
  const QPoint at = button->mapToGlobal(button->rect().center());
  ASSERT_TRUE(hover(at));
  ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
  // Both conditions matter: the new tab must exist, and the new drawing must be active, or the
  // _SAVEAS below would go to start.dxf.
  ASSERT_TRUE(processUntil([&] { return bar.count() == before + 1 && program.activeDocument() != was; }))
    << texts(bar).join('|').toStdString();

  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("_SAVEAS\nDXF\n2018\n%1\n").arg(QDir::toNativeSeparators(out))));
  ASSERT_TRUE(processUntil([&] { return QFile::exists(out); }));
  // One circle can only come from the template, as nothing is drawn in this test; a drawing made
  // without it would print 0.
  EXPECT_EQ(runEzdxf("import sys, ezdxf\n"
                     "print(len(ezdxf.readfile(sys.argv[1]).modelspace().query('CIRCLE')))\n",
                     {out}),
            QStringList{QStringLiteral("1")})
    << "the new drawing starts from the template";
}
} // namespace
