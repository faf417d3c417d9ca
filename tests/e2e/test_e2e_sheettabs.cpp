// The sheet operations the sheet tabs send, run by the program itself in a batch run: SHEET_CONTROL
// of the VYCommands module moves, renames, copies and activates sheets of a drawing made by
// ezdxf; SETVAR shows the current sheet; the saved drawing read back by ezdxf holds the names and
// tab orders. A name the drawing cannot take ends the run with the reason and changes nothing.
#include <QFile>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// Gives each program run a limit of 30 s, so a script left waiting for an answer cannot hold up
// the test.
RunOptions bounded()
{
  RunOptions options;
  options.timeoutMs = 30000;
  return options;
}

// Each test starts from a plan.dxf written anew by SetUp, so the sheets one test changes or adds
// never reach the next.
class SheetControlRunTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    if (!haveEzdxf())
      GTEST_SKIP() << "ezdxf is not installed";
    // South first, North second, by tab order rather than by name.
    const QStringList out = runEzdxf("import sys, ezdxf\n"
                                     "d = ezdxf.new('R2018')\n"
                                     "d.layouts.rename('Layout1', 'South')\n"
                                     "d.layouts.new('North').dxf.taborder = 2\n"
                                     "d.saveas(sys.argv[1])\n"
                                     "print('made')\n",
                                     {file(QStringLiteral("plan.dxf"))});
    // "made" is printed after the save, so a script that raised an error on the way fails here. A
    // fatal failure in SetUp keeps the test body from running.
    ASSERT_EQ(out, QStringList{QStringLiteral("made")});
  }
  // "name taborder" of every layout, in tab order.
  QString sheets(const QString& name)
  {
    // Joins the sheets into one string, such as "Model 0|South 1|North 2", so that a single
    // comparison checks names, order and tab numbers together.
    return runEzdxf("import sys, ezdxf\n"
                    "d = ezdxf.readfile(sys.argv[1])\n"
                    "for l in sorted(d.layouts, key=lambda l: l.dxf.taborder):\n"
                    "    print(l.name, l.dxf.taborder)\n",
                    {file(name)})
      .join(QLatin1Char('|'));
  }
  // Every call overwrites sheets.scr and opens plan.dxf again. The scripts save to out.dxf only,
  // so repeated calls in one test start from the same sheets.
  RunResult runScript(const QByteArray& script)
  {
    write(QStringLiteral("sheets.scr"), script);
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("sheets.scr"),
                file(QStringLiteral("plan.dxf"))},
               bounded());
  }
};

TEST_F(SheetControlRunTest, SheetsAreMovedRenamedCopiedAndActivatedAndSavedSo)
{
  ASSERT_EQ(sheets(QStringLiteral("plan.dxf")), QStringLiteral("Model 0|South 1|North 2"));
  // North moved to 1 pushes South to 2, and South keeps that place as Harbour. The copy goes in at
  // 3, behind both. The empty line after CTAB accepts the value shown. Sheet9 is made and deleted
  // again, so it must leave no gap or name in the result.
  const RunResult result = runScript("_.SHEET_CONTROL\n_TABORDER\nNorth\n1\n"
                                     "_.SHEET_CONTROL\n_RENAME\nSouth\nHarbour\n"
                                     "_.SHEET_CONTROL\n_COPY\nNorth\nNorth(2)\n3\n"
                                     "_.SHEET_CONTROL\n_ACTIVATE\nHarbour\n"
                                     "SETVAR\nCTAB\n\n"
                                     "_.SHEET_CONTROL\n_NEW\nSheet9\n"
                                     "_.SHEET_CONTROL\n_DELETE\nSheet9\n"
                                     "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // The prompt shows the current value in angle brackets, which is how the effect of _ACTIVATE is
  // seen.
  EXPECT_TRUE(result.out.contains(QStringLiteral("Enter new value for CTAB <Harbour>:")))
    << result.out.toStdString();
  EXPECT_EQ(sheets(QStringLiteral("out.dxf")), QStringLiteral("Model 0|North 1|Harbour 2|North(2) 3"));
}

TEST_F(SheetControlRunTest, ANameTheDrawingCannotTakeEndsTheRunWithItsReason)
{
  struct Case
  {
    const char* script;
    const char* reason;
  };
  // "north" differs from the existing North by case alone, so names must be compared without
  // regard to case. West is no sheet of the drawing, and "first" is not a number.
  const Case cases[] = {
    {"_.SHEET_CONTROL\n_RENAME\nSouth\nnorth\n", "A sheet named \"north\" exists already."},
    {"_.SHEET_CONTROL\n_RENAME\nSouth\nA<B\n", "holds a character that a sheet name cannot have"},
    {"_.SHEET_CONTROL\n_ACTIVATE\nWest\n", "No sheet named \"West\"."},
    {"_.SHEET_CONTROL\n_TABORDER\nNorth\nfirst\n", "A tab position is a number from 0."},
  };
  for (const Case& c : cases) {
    const RunResult result = runScript(QByteArray(c.script) + "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
    EXPECT_NE(result.exitCode, 0) << c.script;
    // Both streams are searched, so the check does not depend on which one carries the reason.
    EXPECT_TRUE((result.out + result.err).contains(QString::fromUtf8(c.reason)))
      << c.script << result.out.toStdString() << result.err.toStdString();
    // No case may write out.dxf, so the file's absence still proves something on the later passes
    // of the loop.
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("out.dxf")))) << "the run ended before the save";
  }
}
} // namespace

namespace
{
// A copied sheet holds copies of what the sheet holds (its viewport among them) and its page.
TEST_F(SheetControlRunTest, ACopiedSheetTakesTheSheetsEntitiesViewportsAndPage)
{
  // Saves over plan.dxf before the run, giving South a 420 x 297 mm page, a line, a circle and a
  // viewport.
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.readfile(sys.argv[1])\n"
                     "s = d.layouts.get('South')\n"
                     "s.page_setup(size=(420, 297), margins=(10, 10, 10, 10), units='mm')\n"
                     "s.add_line((0, 0), (50, 20))\n"
                     "s.add_circle((30, 30), 5)\n"
                     "s.add_viewport(center=(200, 140), size=(100, 80), view_center_point=(0, 0), view_height=50)\n"
                     "d.saveas(sys.argv[1])\n"
                     "print('made')\n",
                     {file(QStringLiteral("plan.dxf"))}),
            QStringList{QStringLiteral("made")});
  const RunResult result = runScript("_.SHEET_CONTROL\n_COPY\nSouth\nSouthCopy\n3\n"
                                     "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // Prints two lines: the sorted entity types, so their order in the sheet does not matter, and
  // the rounded page size. The viewport with id 1 stands for the paper space itself rather than a
  // drawn view, so it is left out.
  const char* contents = "import sys, ezdxf\n"
                         "d = ezdxf.readfile(sys.argv[1])\n"
                         "l = d.layouts.get(sys.argv[2])\n"
                         "print(sorted(e.dxftype() for e in l if e.dxftype() != 'VIEWPORT' or e.dxf.id != 1))\n"
                         "print(round(l.dxf.paper_width), round(l.dxf.paper_height))\n";
  // Source and copy are both read from out.dxf, so whatever saving does to a sheet applies to
  // both.
  const QStringList source = runEzdxf(contents, {file(QStringLiteral("out.dxf")), QStringLiteral("South")});
  const QStringList copy = runEzdxf(contents, {file(QStringLiteral("out.dxf")), QStringLiteral("SouthCopy")});
  ASSERT_EQ(source.size(), 2) << source.join('|').toStdString();
  // Checked before the comparison, since two empty sheets would also be equal.
  EXPECT_TRUE(source.front().contains(QLatin1String("'LINE'")) && source.front().contains(QLatin1String("'CIRCLE'")))
    << source.join('|').toStdString();
  EXPECT_EQ(copy, source);
}
} // namespace
