// Property providers and custom grips of a module loaded with "-ld", reached in a batch run of the
// program: a reference inserted and selected there lists the generic rows, then the providers'
// rows in load order; unloading the second provider brings the first back alone; a grip click at
// the custom grip runs its click callback, and a pick of the reference's plain insertion grip
// drags it to the next point, saved as ezdxf reads it.
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// Both tests first let one batch run draw and save part.dxf, then start a second run with the
// provider module, which inserts that file, selects the reference with a window and works on its
// grips by coordinates. The results are read from the output, where each search starts at the line
// found by the one before, so that the order of events is checked as well as their presence. The
// module's own messages come on the error stream, and the moved reference is read from the saved
// drawing.
class PropertiesRunTest : public ProgramRunTest
{
};

// Empty lines are dropped, so the indexes count only the lines that hold text.
QStringList lines(const QString& text) { return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

// Finds the first line at or after "from" that contains the text, or -1. Containing is enough, so
// a longer row list also matches a shorter one that it begins with.
int indexOf(const QStringList& all, const QString& wanted, int from = 0)
{
  for (int i = from; i < all.size(); ++i)
    if (all[i].contains(wanted))
      return i;
  return -1;
}

TEST_F(PropertiesRunTest, ModuleProvidersListInLoadOrderAndTheCustomGripTakesAClick)
{
  write(QStringLiteral("part.scr"), "LINE\n0,0\n10,0\n\n_SAVEAS\nDXF\n2018\npart.dxf\n");
  RunResult made = run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("part.scr"))});
  ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();

  // The window from -5,-5 to 20,20 encloses the line from 0,0 to 10,0, so the reference is
  // selected. TESTPROPS runs before and after the unload to give two listings, and 10,0 is the
  // place of the custom grip.
  const QByteArray script = "_-INSERTBLOCK\n" + file(QStringLiteral("part.dxf")).toUtf8() +
                            "\n._MAINSELECT -5,-5\n20,20\nTESTPROPS\nTESTUNLOADSECOND\nTESTPROPS\n"
                            "._SNAPGRIP 10,0\n";
  write(QStringLiteral("props.scr"), script);
  RunOptions options;
  options.timeoutMs = 20000;
  RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestPropertyProviders.tx"),
                          QStringLiteral("-b"), file(QStringLiteral("props.scr"))},
                         options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  const QStringList out = lines(result.out);

  // The rows of every entity, then the reference's own, then the providers'.
  const QString generic = QStringLiteral("rows: Color, Layer, Linetype, Linetype scale, Lineweight, Transparency, "
                                         "Hyperlink, Name, Position X, Position Y, Position Z, Scale X, Scale Y, "
                                         "Scale Z, Rotation");
  // The listings count only after the selection. Each index must be checked before it is used,
  // since -1 would make the next search or the access to out[...] start before the list.
  const int selected = indexOf(out, QStringLiteral("Selected: 1"));
  ASSERT_GE(selected, 0) << result.out.toStdString();
  // The names are joined into one text, so this match also fixes the order: generic rows, first
  // provider, second provider.
  const int both = indexOf(out, generic + QStringLiteral(", First provider, Second provider"), selected);
  ASSERT_GE(both, 0) << result.out.toStdString();
  EXPECT_TRUE(out[both].contains(QStringLiteral("BlockReference"))) << out[both].toStdString();
  const int unloaded = indexOf(out, QStringLiteral("Second provider unloaded."), both);
  ASSERT_GE(unloaded, 0) << result.out.toStdString();
  // Searching from the unload message passes over the earlier listing, which would match this
  // shorter text too.
  const int first = indexOf(out, generic + QStringLiteral(", First provider"), unloaded);
  ASSERT_GE(first, 0) << result.out.toStdString();
  // The match alone would accept a list that goes on with the second provider, so its absence is
  // checked separately.
  EXPECT_FALSE(out[first].contains(QStringLiteral("Second provider")));

  // The entity's handle is given in hexadecimal and is not fixed by the test, so any such number
  // is accepted.
  EXPECT_TRUE(result.err.contains(QRegularExpression(QStringLiteral("noru-test: custom grip clicked on [0-9A-F]+\n"))))
    << result.err.toStdString();
}

TEST_F(PropertiesRunTest, APickedInsertionGripMovesTheReferenceToTheNextPoint)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "no ezdxf";
  write(QStringLiteral("part.scr"), "LINE\n0,0\n10,0\n\n_SAVEAS\nDXF\n2018\npart.dxf\n");
  RunResult made = run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("part.scr"))});
  ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();

  // The grip at 0,0 is the insertion point, and 7,-3 answers the move prompt that follows: the
  // reference moves by 7 to the right and 3 down.
  const QByteArray script = "_-INSERTBLOCK\n" + file(QStringLiteral("part.dxf")).toUtf8() +
                            "\n._MAINSELECT -5,-5\n20,20\n._SNAPGRIP 0,0\n7,-3\n_SAVEAS\nDXF\n2018\nmoved.dxf\n";
  write(QStringLiteral("grip.scr"), script);
  RunOptions options;
  options.timeoutMs = 20000;
  RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestPropertyProviders.tx"),
                          QStringLiteral("-b"), file(QStringLiteral("grip.scr"))},
                         options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("** MOVE **"))) << result.out.toStdString();
  // The mode line and this prompt show that the pick started a grip drag, so that 7,-3 was taken
  // as its point and not as a new command.
  EXPECT_TRUE(result.out.contains(QStringLiteral("Specify move point:"))) << result.out.toStdString();
  EXPECT_FALSE(result.err.contains(QStringLiteral("custom grip clicked"))) << "the plain grip has no callback";
  EXPECT_TRUE(result.err.contains(QStringLiteral("noru-test: dragging preview of kind 3 with 1 objects")))
    << "the module's preview override takes part: " << result.err.toStdString();

  // Prints a line for each reference as name, position and rotation, so a copy left at the old
  // place would show as a second line.
  const QStringList inserts = runEzdxf(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query('INSERT'):
    print('%s %.3f,%.3f %.3f' % (e.dxf.name, e.dxf.insert.x, e.dxf.insert.y, e.dxf.rotation))
)",
                                       {file(QStringLiteral("moved.dxf"))});
  ASSERT_EQ(inserts.size(), 1) << inserts.join(QLatin1Char('\n')).toStdString();
  // Only the end is compared, which leaves the block's name open. The rotation of 0.000 shows that
  // the drag moved the reference without turning it.
  EXPECT_TRUE(inserts[0].endsWith(QStringLiteral(" 7.000,-3.000 0.000"))) << inserts[0].toStdString();
}
} // namespace
