// Arrays in the Properties palette and their grips, through the program on an X server with real
// clicks (xdotool): a click on a rectangular array of 2 rows and 3 columns made by ARRAY in a
// batch run shows, after the block reference's rows, "Horizontal axis" to "Pattern angle"; 0
// typed in "Horizontal axis" brings a box "Value must be non-zero" (closed) and keeps the count;
// the array shows five grips, filled, at the places of keys 1, 2, 16, 32 and 128 (a screenshot);
// a click on a polar array of 6 items over a full circle and 8 typed in "Total number" gives
// an "Angle between" of 45.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "DbBlockReference.h"
#include "app/program/commandline/runningprogram.h"
#include "cassocpatternutils.h"
#include "cvygrips.h"
#include "cvypropertieswindow.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyview.h"
#include "support/paths.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"
#include "userinput/cvymaintracker.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;
using noru::test::xscreen::xdotool;

// The chain stops at the first failing step. With --sync, xdotool waits for the pointer to move
// before it goes on, so the click does not land at the old place. True means only that the events
// were sent; the program handles them later, so callers poll with processUntil for the effect.
bool clickAt(const QPoint& global)
{
  return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                  QString::number(global.y())}) &&
         xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

// Strong blue with little red and moderate green: (0, 0, 255) passes, while white (255, 255, 255)
// fails on its red. The margins leave room for shades a little off the pure colour.
bool isGripBlue(QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 120; }

// Holds the steps both tests share. Points are given in drawing units and turned into screen
// pixels only at the moment of use, and palette rows are looked up by name in the "Misc" group.
class AssocpatternPaletteScreenTest : public ProgramRunTest
{
protected:
  // GTEST_SKIP here keeps the test body from running at all. Only the second test needs ezdxf, so
  // that check stands in its body and the first test runs without it.
  void SetUp() override
  {
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
      GTEST_SKIP() << "needs an X display and xdotool";
  }

  // Each \n stands for Enter, so one string can carry a command and the answers to its prompts.
  // Callers wait for the result themselves.
  void send(RunningProgram& program, const QString& text)
  {
    program.hub.SendStringToExecute(CVyString(text));
  }

  // Returns false if the document does not become the active one or the zoom does not end in time.
  bool open(RunningProgram& program, const QString& path)
  {
    send(program, QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(path)));
    // The tests call this when some document is already active, so a non-null document proves
    // nothing; the file name of its database tells that the new drawing has taken over.
    const bool opened = processUntil([&] {
      CVyDocument* document = program.activeDocument();
      return document && document->GetVyDatabase() &&
             QString::fromStdWString(document->GetVyDatabase()->getFilename().c_str())
               .endsWith(QFileInfo(path).fileName());
    });
    if (!opened)
      return false;
    // Zooming to the extents brings both arrays into view, which the clicks at drawing points
    // depend on. The wait after it keeps a click from being taken while the zoom still runs.
    send(program, QStringLiteral("_ZOOM\nE\n"));
    return processUntil([&] { return !program.commandsHost.IsPending(program.activeDocument()); });
  }

  // Goes from world to device coordinates of the view, then to global screen pixels. The result
  // holds only for the current zoom and window position, so it is computed anew for each click. A
  // document must be active.
  QPoint screenPoint(RunningProgram& program, const OdGePoint3d& point)
  {
    CVyDocument* document = program.activeDocument();
    auto* window = dynamic_cast<CVyDocumentWindowImpl*>(document->GetVyDocumentWindow());
    QWidget* area = window ? window->GetOverallWindow() : nullptr;
    CVyView* view = document->GetActiveVyView();
    // The null QPoint is (0, 0), which clickAt would take as the corner of the screen; a caller
    // then notices through its own wait for the selection.
    if (!area || !view)
      return QPoint();
    return area->mapToGlobal(view->WorldToDevice(point));
  }

  static QString value(CVyPropertiesWindow* palette, const char* name)
  {
    // Column 1 holds the value and column 0 the name. A missing row gives a text that matches no
    // expected value and reads clearly in a failure message.
    QTreeWidgetItem* row = palette->FindRow(QStringLiteral("Misc"), QString::fromLatin1(name));
    return row ? row->text(1) : QStringLiteral("(no row)");
  }

  static QPoint valueCell(QTreeWidget* tree, QTreeWidgetItem* row)
  {
    // The row must be scrolled into view first, since visualItemRect is in viewport coordinates
    // and a row out of sight has no place to click. The point is 20 pixels inside the value
    // column, at half the row's height.
    tree->scrollToItem(row);
    const QRect rect = tree->visualItemRect(row);
    return tree->viewport()->mapToGlobal(QPoint(tree->columnViewportPosition(1) + 20, rect.center().y()));
  }

  // Edits a value as a user would: click the cell, wait for its editor, replace the text, press
  // Return. True means that the keys were sent, not that the value was accepted, so callers check
  // the row or the dialogs afterwards.
  bool typeInto(CVyPropertiesWindow* palette, const char* name, const QString& text)
  {
    QTreeWidget* tree = palette->GetPropertyList();
    QTreeWidgetItem* row = palette->FindRow(QStringLiteral("Misc"), QString::fromLatin1(name));
    if (!row || !clickAt(valueCell(tree, row)))
      return false;
    QLineEdit* editor = nullptr;
    // The click only starts the edit. Keys go to whatever has the focus, so typing must wait until
    // the editor is both visible and focused.
    if (!processUntil([&] {
          for (QLineEdit* shown : tree->findChildren<QLineEdit*>(QStringLiteral("PropertyValueEditor")))
            if (shown->isVisible())
              editor = shown;
          return editor && editor->hasFocus();
        }))
      return false;
    // ctrl+a selects the old value so that the new text replaces it. The "--" ends xdotool's
    // options; without it a value such as -1e20 would be read as an option.
    return xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")}) &&
           xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("--"), text}) &&
           xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  }

  // The names of the palette's rows, top to bottom.
  static QStringList rowNames(CVyPropertiesWindow* palette)
  {
    QStringList out;
    QTreeWidget* tree = palette->GetPropertyList();
    // Group titles are left out, but their rows follow one another in tree order, so indexes in
    // the list can be compared to check which row stands above which.
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
      QTreeWidgetItem* group = tree->topLevelItem(g);
      for (int r = 0; r < group->childCount(); ++r)
        out << group->child(r)->text(0);
    }
    return out;
  }
};

TEST_F(AssocpatternPaletteScreenTest, AClickedArrayShowsItsRowsRefusesZeroAndShowsItsGrips)
{
  // Columns, rows and levels, then their spacings: 3 columns 10 apart, 2 rows 20 apart.
  write(QStringLiteral("make.scr"), "_CIRCLE\n0,0\n2\n"
                                    "_ARRAY\nL\n\nR\n0,0\n3\n2\n1\n10\n20\n5\n"
                                    "_CIRCLE\n110,0\n2\n"
                                    "_ARRAY\nL\n\nPO\n110,0\n100,0\n6\n360\nY\n"
                                    "_SAVEAS\nDXF\n2018\narrays.dxf\n_EXIT\n");
  // The drawing is made in a separate batch run, so the program under test meets the arrays as
  // read from a file. The polar array is centred at x = 100 with radius 10, well clear of the
  // rectangle's columns at 0, 10 and 20.
  RunOptions batch;
  batch.timeoutMs = 60000;
  const RunResult made =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("make.scr"))}, batch);
  ASSERT_EQ(made.exitCode, 0) << (made.out + made.err).toStdString();
  const QString drawing = file(QStringLiteral("arrays.dxf"));
  ASSERT_TRUE(QFileInfo::exists(drawing)) << made.out.toStdString();

  RunningProgram program;
  ASSERT_TRUE(program.window);
  // Real clicks need a window that is mapped on the X server, hence the wait for exposure before
  // anything is clicked.
  program.window->setGeometry(20, 20, 1400, 850);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get(), 10000));
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  ASSERT_TRUE(open(program, drawing));
  CVyDocument* document = program.activeDocument();
  send(program, QStringLiteral("PROPERTIES\n"));
  CVyPropertiesWindow* palette = program.window->GetPropertiesWindow();
  ASSERT_NE(palette, nullptr);
  ASSERT_TRUE(processUntil([&] { return palette->isVisible(); }));
  // A command still running could take the coming click as its own input instead of a selection.
  ASSERT_TRUE(processUntil([&] { return !program.commandsHost.IsPending(document); }));

  // A click on the rectangle's middle item of the first row.
  ASSERT_TRUE(clickAt(screenPoint(program, OdGePoint3d(12, 0, 0))));
  CVySelectionSetImplPrivate* picked = CVyMainTrackerHost::Get().GetMainSelection(document);
  ASSERT_NE(picked, nullptr);
  // The second column is at x = 10 and the circle's radius is 2, so the clicked (12, 0) lies on
  // its outline. The whole array is one block reference, so one click gives a selection of length
  // 1.
  ASSERT_TRUE(processUntil([&] { return picked->Length() == 1; }));
  // The palette fills some time after the selection changes. "Pattern angle" is the last of the
  // rows compared below, so waiting for it avoids reading a half-filled list.
  ASSERT_TRUE(
    processUntil([&] { return palette->FindRow(QStringLiteral("Misc"), QStringLiteral("Pattern angle")); }))
    << rowNames(palette).join('|').toStdString();
  const QStringList arrayRows{"Horizontal axis",         "Horizontal axis spacing",
                              "Vertical axis",           "Vertical axis spacing",
                              "Row elevation increment", "Levels",
                              "Level spacing",           "Pattern angle"};
  const QStringList names = rowNames(palette);
  const int first = names.indexOf(QStringLiteral("Horizontal axis"));
  // An index of -1 means that the row is missing, and 0 that no row stands above it; both fail.
  ASSERT_GT(first, 0) << names.join('|').toStdString();
  // Comparing one slice of eight names checks the order and also that no other row stands between
  // them.
  EXPECT_EQ(names.mid(first, arrayRows.size()), arrayRows) << names.join('|').toStdString();
  EXPECT_LT(names.indexOf(QStringLiteral("Layer")), first);
  EXPECT_EQ(value(palette, "Horizontal axis"), QStringLiteral("3"));
  EXPECT_EQ(value(palette, "Vertical axis"), QStringLiteral("2"));

  // The grips the array shows: five, at the keys' places, drawn in the grip colour.
  const OdDbObjectId arrayId = picked->GetAt(0);
  std::vector<OdGePoint3d> places;
  {
    // The entity is held open only inside this block, so it is released before the palette edits
    // the array further down.
    OdDbEntityPtr entity = arrayId.safeOpenObject();
    CAssocpatternUtils::GripPointMap keyed;
    ASSERT_NE(CAssocpatternUtils::Get(), nullptr);
    CAssocpatternUtils::Get()->GetGripPointArray(entity.get(), OdGeVector3d::kZAxis, keyed);
    std::vector<int> keys;
    for (const auto& k : keyed) {
      keys.push_back(k.first);
      // The keyed points are in the block's own coordinates; the reference's transform brings them
      // to world coordinates, which screenPoint expects.
      places.push_back(OdGePoint3d(k.second).transformBy(OdDbBlockReference::cast(entity)->blockTransform()));
    }
    EXPECT_EQ(keys, (std::vector<int>{1, 2, 16, 32, 128}));
    // A second route to the same grips: the set the program collects for display must hold as many
    // as the utility's map.
    CVyGripPointSetEx shown;
    ASSERT_TRUE(shown.Collect(entity.get()));
    EXPECT_EQ(shown.GetCount(), 5);
  }
  // The grab reads the screen itself, so the grips need time to be painted there.
  QTest::qWait(300);
  QDir().mkpath(binDir() + QStringLiteral("/../screenshots"));
  const QImage shot =
    xscreen::grab(binDir() + QStringLiteral("/../screenshots"), QStringLiteral("assocpattern-grips"));
  ASSERT_FALSE(shot.isNull());
  for (const OdGePoint3d& place : places) {
    const QPoint at = screenPoint(program, place);
    // Counts blue pixels in a square of 13 by 13, 169 in all, around each grip. Asking for 12
    // proves a filled mark while allowing for rounding of the position; the contains test keeps
    // pixel() inside the image near the edges.
    int blue = 0;
    for (int dx = -6; dx <= 6; ++dx)
      for (int dy = -6; dy <= 6; ++dy)
        if (shot.rect().contains(at + QPoint(dx, dy)) && isGripBlue(shot.pixel(at + QPoint(dx, dy))))
          ++blue;
    EXPECT_GE(blue, 12) << "grip at " << place.x << "," << place.y << " (screenshots/assocpattern-grips.png)";
  }

  // 0 columns: the box says why (the program's watch closes it), the count stays.
  program.dialogs.clear();
  ASSERT_TRUE(typeInto(palette, "Horizontal axis", QStringLiteral("0")));
  EXPECT_TRUE(
    processUntil([&] { return program.dialogs.contains(QStringLiteral("Value must be non-zero")); }))
    << program.dialogs.join('|').toStdString();
  // The refused 0 must not stay on show; the row has to read 3 again.
  EXPECT_TRUE(processUntil([&] { return value(palette, "Horizontal axis") == QLatin1String("3"); }));

  // The polar array: 8 items over the full circle are 45 degrees apart.
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  // The first array must be out of the selection before the next click, so that the palette
  // describes the polar array alone.
  ASSERT_TRUE(processUntil([&] { return picked->IsEmpty(); }));
  ASSERT_TRUE(clickAt(screenPoint(program, OdGePoint3d(112, 0, 0))));
  ASSERT_TRUE(
    processUntil([&] { return palette->FindRow(QStringLiteral("Misc"), QStringLiteral("Total number")); }))
    << rowNames(palette).join('|').toStdString();
  EXPECT_EQ(value(palette, "Total number"), QStringLiteral("6"));
  ASSERT_TRUE(typeInto(palette, "Total number", QStringLiteral("8")));
  EXPECT_TRUE(processUntil([&] { return value(palette, "Total number") == QLatin1String("8"); }));
  // 360 / 8 = 45, where the 6 items before were 60 apart. Only the start is compared, so decimals
  // after it do not matter.
  EXPECT_TRUE(processUntil([&] { return value(palette, "Angle between").startsWith(QLatin1String("45")); }))
    << value(palette, "Angle between").toStdString();
}

// Values that would hang or break an array are refused or brought back at once: a fill angle of
// -1e20 degrees comes back within a second as an angle of one turn or less; 50000 columns on an
// array of 3 rows and 3 levels passes the bound of items, so a box names the bound and the
// palette and the saved drawing keep 5 columns.
TEST_F(AssocpatternPaletteScreenTest, AHugeFillAngleReturnsAtOnceAndCountsPastTheBoundAreRefused)
{
  // Checked before the batch run, since the saved drawing is read back with ezdxf at the end.
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  write(QStringLiteral("make.scr"), "_CIRCLE\n0,0\n1\n"
                                    "_ARRAY\nL\n\nR\n0,0\n5\n3\n3\n10\n10\n10\n"
                                    "_CIRCLE\n110,0\n2\n"
                                    "_ARRAY\nL\n\nPO\n110,0\n100,0\n6\n360\nY\n"
                                    "_SAVEAS\nDXF\n2018\narrays.dxf\n_EXIT\n");
  RunOptions batch;
  batch.timeoutMs = 60000;
  const RunResult made =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("make.scr"))}, batch);
  ASSERT_EQ(made.exitCode, 0) << (made.out + made.err).toStdString();

  RunningProgram program;
  ASSERT_TRUE(program.window);
  program.window->setGeometry(20, 20, 1400, 850);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get(), 10000));
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  ASSERT_TRUE(open(program, file(QStringLiteral("arrays.dxf"))));
  CVyDocument* document = program.activeDocument();
  send(program, QStringLiteral("PROPERTIES\n"));
  CVyPropertiesWindow* palette = program.window->GetPropertiesWindow();
  ASSERT_NE(palette, nullptr);
  ASSERT_TRUE(processUntil([&] { return palette->isVisible(); }));
  ASSERT_TRUE(processUntil([&] { return !program.commandsHost.IsPending(document); }));
  CVySelectionSetImplPrivate* picked = CVyMainTrackerHost::Get().GetMainSelection(document);
  ASSERT_NE(picked, nullptr);

  // The polar array: -1e20 in "Fill angle".
  ASSERT_TRUE(clickAt(screenPoint(program, OdGePoint3d(112, 0, 0))));
  ASSERT_TRUE(processUntil([&] { return picked->Length() == 1; }));
  // The id is kept so that the angle can be read from the drawing itself after the edit, not just
  // from the palette's text.
  const OdDbObjectId polar = picked->GetAt(0);
  ASSERT_TRUE(
    processUntil([&] { return palette->FindRow(QStringLiteral("Misc"), QStringLiteral("Fill angle")); }))
    << rowNames(palette).join('|').toStdString();
  const QString before = value(palette, "Fill angle");
  ASSERT_TRUE(typeInto(palette, "Fill angle", QStringLiteral("-1e20")));
  // Started after typeInto returns, so the time for clicking and for the delayed keystrokes does
  // not count against the second allowed.
  QElapsedTimer typed;
  typed.start();
  // This wait alone would also accept a slow answer, so the elapsed time is checked separately.
  ASSERT_TRUE(processUntil([&] { return value(palette, "Fill angle") != before; }))
    << value(palette, "Fill angle").toStdString();
  EXPECT_LT(typed.elapsed(), 1000);
  {
    bool clockwise = false;
    double between = 0, fill = 0;
    int items = 0;
    OdGePoint3d base, centre;
    // The fill angle comes back in radians, so one turn is 2 pi, with 1e-9 of slack for rounding
    // at a full turn. Only the range is checked, not the exact angle; the count of 6 shows that
    // the edit left the items alone.
    CAssocpatternUtils::Get()->getPolarParamValues(polar, clockwise, between, fill, items, base, centre);
    EXPECT_GE(fill, 0.0);
    EXPECT_LE(fill, 2 * 3.141592653589793 + 1e-9);
    EXPECT_EQ(items, 6);
  }
  QDir().mkpath(binDir() + QStringLiteral("/../screenshots"));
  EXPECT_FALSE(
    xscreen::grab(binDir() + QStringLiteral("/../screenshots"), QStringLiteral("assocpattern-hugefillpalette"))
      .isNull());

  // The rectangular array: 50000 columns.
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  ASSERT_TRUE(processUntil([&] { return picked->IsEmpty(); }));
  ASSERT_TRUE(clickAt(screenPoint(program, OdGePoint3d(11, 0, 0))));
  ASSERT_TRUE(
    processUntil([&] { return palette->FindRow(QStringLiteral("Misc"), QStringLiteral("Horizontal axis")); }))
    << rowNames(palette).join('|').toStdString();
  EXPECT_EQ(value(palette, "Horizontal axis"), QStringLiteral("5"));
  // Emptied so that a box from an earlier step cannot satisfy the check below.
  program.dialogs.clear();
  ASSERT_TRUE(typeInto(palette, "Horizontal axis", QStringLiteral("50000")));
  // 50000 x 3 x 3 = 450000, above the bound of 100000. The messages are joined so that the text is
  // found even inside a longer one.
  EXPECT_TRUE(processUntil([&] {
    return program.dialogs.join('|').contains(
      QStringLiteral("50000 columns x 3 rows x 3 levels would make 450000 items; an array has at most 100000"));
  })) << program.dialogs.join('|').toStdString();
  EXPECT_TRUE(processUntil([&] { return value(palette, "Horizontal axis") == QLatin1String("5"); }))
    << value(palette, "Horizontal axis").toStdString();

  const QString saved = file(QStringLiteral("saved.dxf"));
  send(program, QStringLiteral("_SAVEAS\nDXF\n2018\n%1\n").arg(QDir::toNativeSeparators(saved)));
  // The file can exist before SAVEAS has finished with it, so the command must have ended too
  // before it is read.
  ASSERT_TRUE(processUntil([&] { return QFileInfo::exists(saved) && !program.commandsHost.IsPending(document); }));
  // The script prints the number of circles in the block of each array: 5 x 3 x 3 = 45 for the
  // rectangular one, made first, and 6 for the polar one. Had the 50000 columns reached the
  // drawing, the first number would differ even with the palette showing 5.
  EXPECT_EQ(runEzdxf(R"(import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
for o in d.objects:
    if o.dxftype() == 'NORUASSOCARRAYACTIONBODY':
        pass
for e in d.modelspace().query('INSERT'):
    print(len([c for c in d.blocks[e.dxf.name] if c.dxftype() == 'CIRCLE']))
)",
                     {saved}),
            (QStringList{QStringLiteral("45"), QStringLiteral("6")}));
}
} // namespace
