// The command base's shared tools reached in batch runs of the program: a drawing inserted as a
// block asks the attributes it defines, answered by the script and read back by ezdxf; and a
// developer-API selection made with no command asking (mode "X", through a test module loaded
// with -ld) takes every entity of every space of an opened drawing.
#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// Milliseconds, so each run gets 30 seconds before it counts as timed out.
constexpr int kBoundMs = 30000;

class CommandBaseToolsRun : public ProgramRunTest
{
protected:
  // Runs the program on one script, with the caller's arguments placed between -nologo and -b.
  // With {-ld, module, drawing} the command line becomes -nologo -ld module drawing -b run.scr;
  // with none it is just -nologo -b run.scr, and the script starts without a drawing named on the
  // command line.
  RunResult batch(const QByteArray& script, QStringList arguments = {})
  {
    write(QStringLiteral("run.scr"), script);
    arguments << QStringLiteral("-b") << file(QStringLiteral("run.scr"));
    RunOptions options;
    options.timeoutMs = kBoundMs;
    RunResult result = run(QStringList{QStringLiteral("-nologo")} + arguments, options);
    // EXPECT rather than ASSERT, because a fatal gtest assertion returns without a value and
    // cannot be used in a function that returns a RunResult. The run's exit code is left to the
    // caller to check.
    EXPECT_FALSE(result.timedOut);
    return result;
  }
};

TEST_F(CommandBaseToolsRun, AnInsertedDrawingAsksItsAttributesAndTheSavedReferenceHoldsTheAnswers)
{
  // Two attribute definitions with different defaults, so that one can be answered and the other
  // left alone: ROOM gets a typed value in place of Hall, AREA keeps 12.
  const QStringList made = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.new('R2018')\n"
                                    "m = d.modelspace()\n"
                                    "m.add_line((0, 0), (10, 0))\n"
                                    "m.add_attdef('ROOM', (1, 1), 'Hall', dxfattribs={'prompt': 'Room name'})\n"
                                    "m.add_attdef('AREA', (1, 4), '12', dxfattribs={'prompt': 'Area'})\n"
                                    "d.saveas(sys.argv[1])\n"
                                    "print('made')\n",
                                    {file(QStringLiteral("room.dxf"))});
  // The word is printed after saveas, so seeing it alone means the drawing was written before the
  // program is asked to insert it.
  ASSERT_EQ(made, QStringList{QStringLiteral("made")});
  // The empty line keeps the second default.
  const RunResult result = batch("_-INSERTBLOCK\n" + file(QStringLiteral("room.dxf")).toUtf8() +
                                 "\nKitchen\n\n_SAVEAS\nDXF\n2018\nout.dxf\n");
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // The prompt is built from the definition's own prompt text and its default in angle brackets,
  // and the script's answer follows on the same line.
  EXPECT_TRUE(result.out.contains(QStringLiteral("Room name <Hall>: Kitchen"))) << result.out.toStdString();

  // The attributes are sorted by tag, so the expected text does not depend on the order in which
  // the reference stores them.
  const QStringList read = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.readfile(sys.argv[1])\n"
                                    "for e in d.modelspace().query('INSERT'):\n"
                                    "    print(e.dxf.name, sorted((a.dxf.tag, a.dxf.text) for a in e.attribs))\n"
                                    "print('fixes', len(d.audit().fixes), 'errors', len(d.audit().errors))\n",
                                    {file(QStringLiteral("out.dxf"))});
  // The block takes its name from the file, room.dxf giving room. AREA comes before ROOM because
  // of the sort, and the audit must find nothing to fix in the saved drawing.
  EXPECT_EQ(read, (QStringList{QStringLiteral("room [('AREA', '12'), ('ROOM', 'Kitchen')]"),
                               QStringLiteral("fixes 0 errors 0")}));
}

TEST_F(CommandBaseToolsRun, AQuietSelectionWithModeXTakesEveryEntityOfTheOpenedDrawing)
{
  // Three entities go into model space and one line into Layout1, so a selection limited to the
  // current space would come back one short.
  const QStringList made = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.new('R2018')\n"
                                    "m = d.modelspace()\n"
                                    "m.add_line((0, 0), (10, 0))\n"
                                    "m.add_line((0, 5), (10, 5))\n"
                                    "m.add_circle((3, 3), 2)\n"
                                    "d.layout('Layout1').add_line((1, 1), (2, 2))\n"
                                    "d.saveas(sys.argv[1])\n"
                                    "print('made')\n",
                                    {file(QStringLiteral("plan.dxf"))});
  ASSERT_EQ(made, QStringList{QStringLiteral("made")});
  // The script changes nothing in the drawing and saves nothing; the result is read from what the
  // command prints.
  const RunResult result = batch("_NORUTESTQUIETX\n", {QStringLiteral("-ld"), QStringLiteral("NoruTestQuietInput.tx"),
                                                       file(QStringLiteral("plan.dxf"))});
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // Two model space lines, one circle and the line on Layout1 make the 4, hence one OdDbCircle and
  // three OdDbLine.
  EXPECT_TRUE(result.out.contains(QStringLiteral("quiet X: 5100 4 OdDbCircle,OdDbLine,OdDbLine,OdDbLine")))
    << result.out.toStdString();
}

TEST_F(CommandBaseToolsRun, AQuietSelectionWithAFilterTakesOnlyTheLinesTheApiObjectPasses)
{
  // The circle and the arc are there to be filtered out, while the line on Layout1 shows that the
  // filtered selection still reaches beyond model space.
  const QStringList made = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.new('R2018')\n"
                                    "m = d.modelspace()\n"
                                    "m.add_line((0, 0), (10, 0))\n"
                                    "m.add_circle((3, 3), 2)\n"
                                    "m.add_arc((0, 0), 1, 0, 90)\n"
                                    "d.layout('Layout1').add_line((1, 1), (2, 2))\n"
                                    "d.saveas(sys.argv[1])\n"
                                    "print('made')\n",
                                    {file(QStringLiteral("plan.dxf"))});
  ASSERT_EQ(made, QStringList{QStringLiteral("made")});
  const RunResult result = batch("_NORUTESTQUIETLINES\n", {QStringLiteral("-ld"), QStringLiteral("NoruTestQuietInput.tx"),
                                                           file(QStringLiteral("plan.dxf"))});
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // Of the four entities, the model space line and the Layout1 line remain, so the count is 2 and
  // no other class is named.
  EXPECT_TRUE(result.out.contains(QStringLiteral("quiet lines: 5100 2 OdDbLine,OdDbLine"))) << result.out.toStdString();
}
} // namespace
