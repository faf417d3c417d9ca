// BLOCK and -BLOCK as a user types them in batch runs of the program: four lines made a block
// FRAME with its base at the origin, then placed by -INSERT and opened in the block editor; the
// choices of what becomes of the objects, a name that exists asked before it is redefined, and
// names that cannot name a block refused. The saved drawings are read back by ezdxf.
#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "support/program/drawingrun.h"

namespace
{
using namespace noru::test;

// Block contents, references and model-space lines, one line each.
const char* const kFacts = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for b in doc.blocks:
    if b.name.startswith('*'):
        continue
    print('block %s base %.3f,%.3f lines %d' % (b.name, b.block.dxf.base_point.x, b.block.dxf.base_point.y,
          len(b.query('LINE'))))
for e in doc.modelspace():
    if e.dxftype() == 'INSERT':
        print('insert %s %.3f,%.3f' % (e.dxf.name, e.dxf.insert.x, e.dxf.insert.y))
    elif e.dxftype() == 'LINE':
        print('line %.3f,%.3f %.3f,%.3f' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
)";

class MakeBlockRunTest : public DrawingRunTest
{
protected:
  void SetUp() override
  {
    OdDbDatabasePtr db = newDrawing();
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    const double ends[4][4] = {{0, 0, 4, 0}, {4, 0, 4, 3}, {4, 3, 0, 3}, {0, 3, 0, 0}};
    for (const auto& e : ends) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setDatabaseDefaults(db);
      line->setStartPoint(OdGePoint3d(e[0], e[1], 0));
      line->setEndPoint(OdGePoint3d(e[2], e[3], 0));
      space->appendOdDbEntity(line);
    }
    save(db, QStringLiteral("frame.dxf"));
  }
  RunResult runScript(const QByteArray& script)
  {
    write(QStringLiteral("run.scr"), script);
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"),
                file(QStringLiteral("frame.dxf"))},
               bounded());
  }
  QStringList facts() { return runEzdxf(kFacts, {file(QStringLiteral("frame.dxf"))}); }
  static QString said(const RunResult& result) { return result.out + result.err; }
};

// All four lines by a window round them.
const char kSelectAll[] = "W\n-1,-1\n5,4\n\n";

TEST_F(MakeBlockRunTest, ACommandLineBlockOfFourLinesIsPlacedByInsertAndOpensInTheBlockEditor)
{
  const RunResult made =
    runScript(QByteArray("-BLOCK\nFRAME\n0,0\n") + kSelectAll +
              "-INSERT\nFRAME\n10,10\n1\n1\n0\n_EDITBLOCK\nFRAME\n_CBCLOSE\n_QSAVE\n_EXIT\n");
  ASSERT_FALSE(made.timedOut) << said(made).toStdString();
  EXPECT_EQ(made.exitCode, 0) << said(made).toStdString();
  EXPECT_TRUE(said(made).contains(QStringLiteral("Block FRAME made of 4 object(s)."))) << said(made).toStdString();
  EXPECT_TRUE(said(made).contains(QStringLiteral("Inserted block FRAME."))) << said(made).toStdString();
  EXPECT_TRUE(said(made).contains(QStringLiteral("Editing block FRAME"))) << said(made).toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList read = facts();
  EXPECT_TRUE(read.contains(QStringLiteral("block FRAME base 0.000,0.000 lines 4"))) << read.join('\n').toStdString();
  EXPECT_TRUE(read.contains(QStringLiteral("insert FRAME 10.000,10.000"))) << read.join('\n').toStdString();
  // -BLOCK takes the objects into the block: none is left in model space.
  for (const QString& line : read)
    EXPECT_FALSE(line.startsWith(QStringLiteral("line "))) << read.join('\n').toStdString();
}

TEST_F(MakeBlockRunTest, BlockKeepsConvertsOrDeletesTheObjectsAsAnswered)
{
  struct Case
  {
    const char* answer;
    int lines;
    bool reference;
  };
  for (const Case& c : {Case{"R", 4, false}, Case{"", 0, true}, Case{"D", 0, false}}) {
    SetUp();
    const RunResult made =
      runScript(QByteArray("BLOCK\nB1\n2,1\n") + kSelectAll + c.answer + "\n_QSAVE\n_EXIT\n");
    ASSERT_FALSE(made.timedOut) << said(made).toStdString();
    EXPECT_EQ(made.exitCode, 0) << said(made).toStdString();
    if (!haveEzdxf())
      GTEST_SKIP() << "ezdxf is not installed";
    const QStringList read = facts();
    EXPECT_TRUE(read.contains(QStringLiteral("block B1 base 2.000,1.000 lines 4"))) << c.answer << read.join('\n').toStdString();
    EXPECT_EQ(read.filter(QStringLiteral("line ")).size(), c.lines) << c.answer << read.join('\n').toStdString();
    EXPECT_EQ(read.contains(QStringLiteral("insert B1 2.000,1.000")), c.reference) << c.answer << read.join('\n').toStdString();
  }
}

TEST_F(MakeBlockRunTest, AnExistingNameIsRedefinedOnlyOnYes)
{
  // FRAME made of the bottom line; a second -BLOCK FRAME answered No keeps it, one answered Yes
  // takes the other three.
  const RunResult runs = runScript(
    "-BLOCK\nFRAME\n0,0\nW\n-1,-1\n5,0.5\n\n"
    "-BLOCK\nFRAME\nN\n"
    "-BLOCK\nFRAME\nY\n1,1\nW\n-1,-1\n5,4\n\n"
    "_QSAVE\n_EXIT\n");
  ASSERT_FALSE(runs.timedOut) << said(runs).toStdString();
  EXPECT_EQ(runs.exitCode, 0) << said(runs).toStdString();
  const QString out = said(runs);
  EXPECT_TRUE(out.contains(QStringLiteral("Block \"FRAME\" already exists. Redefine it?"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("Block FRAME made of 1 object(s)."))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("Block FRAME redefined of 3 object(s)."))) << out.toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList read = facts();
  EXPECT_TRUE(read.contains(QStringLiteral("block FRAME base 1.000,1.000 lines 3"))) << read.join('\n').toStdString();
  EXPECT_EQ(read.filter(QStringLiteral("line ")).size(), 0) << read.join('\n').toStdString();
}

TEST_F(MakeBlockRunTest, NamesThatCannotNameABlockAreRefusedAndNothingIsMade)
{
  for (const char* name : {"A<B", "BAD;NAME", "*U9", "a|b"}) {
    const RunResult runs = runScript(QByteArray("-BLOCK\n") + name + "\n0,0\n" + kSelectAll + "_QSAVE\n_EXIT\n");
    ASSERT_FALSE(runs.timedOut) << said(runs).toStdString();
    EXPECT_TRUE(said(runs).contains(QStringLiteral("\"%1\" is not a valid block name").arg(QLatin1String(name))))
      << said(runs).toStdString();
    EXPECT_FALSE(said(runs).contains(QStringLiteral(" made of "))) << said(runs).toStdString();
  }
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList read = facts();
  EXPECT_EQ(read.filter(QStringLiteral("block ")).size(), 0) << read.join('\n').toStdString();
  EXPECT_EQ(read.filter(QStringLiteral("line ")).size(), 4) << read.join('\n').toStdString();
}
} // namespace
