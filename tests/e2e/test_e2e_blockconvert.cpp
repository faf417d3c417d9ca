// The dynamic block converter in the running program: the start table loads "Blockconvert",
// which brings the customizable blocks module along and registers its two commands; and a
// dynamic block made in the open drawing by a test add-in saves with its definition and its
// references; an install without the customizable blocks module says on standard error that
// Blockconvert needs it, and the rest of the run works.
#include <QProcessEnvironment>
#include <QSet>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

constexpr int kBoundMs = 30000;

class BlockConvertRun : public ProgramRunTest
{
protected:
  RunResult runScript(const QByteArray& script, const QString& addIn, const QProcessEnvironment& extra = {})
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = kBoundMs;
    options.extra = extra;
    const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), addIn,
                                  QStringLiteral("-b"), QStringLiteral("run.scr")},
                                 options);
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit) << result.err.toStdString();
    EXPECT_FALSE(result.timedOut) << result.out.toStdString();
    return result;
  }
};

TEST_F(BlockConvertRun, TheStartedProgramHasBothConversionCommands)
{
  QProcessEnvironment extra;
  const QString listed = file(QStringLiteral("commands.txt"));
  extra.insert(QStringLiteral("NORU_TEST_COMMAND_LIST"), listed);
  const RunResult result = runScript("NORUTESTCOMMANDS\n", QStringLiteral("NoruTestCommandList.tx"), extra);
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  QSet<QString> commands;
  for (const QString& line : read(listed).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    if (line.startsWith(QLatin1String("COMMAND ")))
      commands << line.section(QLatin1Char(' '), 1, 1);
  EXPECT_TRUE(commands.contains(QStringLiteral("-CBCONVERT"))) << read(listed).toStdString();
  EXPECT_TRUE(commands.contains(QStringLiteral("CBCONVERT"))) << read(listed).toStdString();
}

TEST_F(BlockConvertRun, WithoutTheCustblocksModuleBlockconvertSaysWhyAndTheRestOfTheRunWorks)
{
  const QString refusal = QStringLiteral("noru: Blockconvert needs the Custblocks module, which could not be loaded");
  const struct
  {
    const char* install;
    QStringList leftOut;
    bool refused;
  } rows[] = {
    {"whole", {}, false},
    {"without-custblocks", {QStringLiteral("Custblocks")}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.install);
    const QString program = installCopy(QString::fromLatin1(row.install), row.leftOut);
    const QString listed = file(QStringLiteral("commands-%1.txt").arg(QLatin1String(row.install)));
    const QString saved = QStringLiteral("out-%1.dxf").arg(QLatin1String(row.install));
    write(QStringLiteral("run.scr"),
          "NORUTESTCOMMANDS\nLINE\n0,0\n10,0\n\n_SAVEAS\nDXF\n2018\n" + saved.toUtf8() + "\n");
    RunOptions options;
    options.timeoutMs = kBoundMs;
    options.program = program;
    options.extra.insert(QStringLiteral("NORU_TEST_COMMAND_LIST"), listed);
    const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestCommandList.tx"),
                                  QStringLiteral("-b"), QStringLiteral("run.scr")},
                                 options);
    ASSERT_FALSE(result.timedOut) << result.out.toStdString();
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.err.contains(refusal), row.refused) << result.err.toStdString();
    const QString commands = read(listed);
    EXPECT_EQ(commands.contains(QStringLiteral("COMMAND CBCONVERT ")), !row.refused) << commands.toStdString();
    EXPECT_FALSE(commands.isEmpty());
    if (haveEzdxf())
      EXPECT_TRUE(ezdxfFacts(file(saved)).contains(QStringLiteral("LINE 0,0 10,0"))) << result.out.toStdString();
  }
}

TEST_F(BlockConvertRun, ADynamicBlockMadeByTheAddInSavesWithItsDefinitionAndReferences)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const RunResult result = runScript("NORUTESTDYNBLOCK\n_SAVEAS\nDXF\n2018\nout.dxf\n",
                                     QStringLiteral("NoruTestDynBlockFactory.tx"));
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("dynamic block DYNDOOR: 2 references, 1 representations")))
    << result.out.toStdString();
  const QStringList facts =
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "b = d.blocks.get('DYNDOOR')\n"
             "print('block', 'none' if b is None else len([e for e in b if e.dxftype() == 'LINE']))\n"
             "for e in d.modelspace():\n"
             "    if e.dxftype() == 'INSERT':\n"
             "        n = e.dxf.name\n"
             "        lines = len([x for x in d.blocks.get(n) if x.dxftype() == 'LINE'])\n"
             "        print('INSERT', 'DYNDOOR' if n == 'DYNDOOR' else n[:2], lines, '%g,%g' % "
             "(e.dxf.insert.x, e.dxf.insert.y))\n",
             {file(QStringLiteral("out.dxf"))});
  EXPECT_EQ(facts,
            (QStringList{QStringLiteral("block 4"), QStringLiteral("INSERT DYNDOOR 4 0,0"),
                         QStringLiteral("INSERT DYNDOOR 4 20,0"), QStringLiteral("INSERT *U 4 0,20")}));
}

// Inside the running program: the module's commands, converter classes and host interface are
// there from the start table, all gone when it is unloaded, and back when it is loaded again.
TEST_F(BlockConvertRun, UnloadingTheModuleLeavesNoCommandClassOrInterfaceBehind)
{
  const RunResult result =
    runScript("NORUTESTCONVERTSTATE\nNORUTESTUNLOADCONVERT\nNORUTESTLOADCONVERT\nNORUTESTUNLOADCONVERT\n",
              QStringLiteral("NoruTestBlockconvertProbe.tx"));
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  QStringList states;
  for (const QString& line : result.out.split(QLatin1Char('\n')))
    if (line.contains(QLatin1String("converter: ")))
      states << line.mid(line.indexOf(QLatin1String("converter: "))).trimmed();
  const QString loaded = QStringLiteral("converter: commands 2, classes 5, interface 1");
  const QString unloaded = QStringLiteral("converter: commands 0, classes 0, interface 0");
  EXPECT_EQ(states, (QStringList{loaded, unloaded, loaded, unloaded})) << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("was not"))) << result.out.toStdString();
}

// A dynamic block made and saved in one run is read by the next from the drawing, converted in
// place through the host interface, and saved without its dynamic-block data: the representation
// is gone and its reference shows an instance block of the converted block.
TEST_F(BlockConvertRun, ADynamicBlockSavedInOneRunConvertsInTheNext)
{
  const RunResult made = runScript("NORUTESTDYNBLOCK\n_SAVEAS\nDXF\n2018\nfirst.dxf\n",
                                   QStringLiteral("NoruTestDynBlockFactory.tx"));
  ASSERT_EQ(made.exitCode, 0) << made.err.toStdString() << made.out.toStdString();

  const RunResult converted = runScript("_OPEN\n" + file(QStringLiteral("first.dxf")).toUtf8() +
                                          "\nFILEDIA\n0\nNORUTESTFASTCONVERT\nDYNDOOR\n_SAVEAS\nDXF\n2018\n" +
                                          file(QStringLiteral("second.dxf")).toUtf8() + "\n",
                                        QStringLiteral("NoruTestBlockconvertProbe.tx"));
  ASSERT_EQ(converted.exitCode, 0) << converted.err.toStdString() << converted.out.toStdString();
  EXPECT_TRUE(converted.out.contains(QStringLiteral("needs conversion: 1"))) << converted.out.toStdString();
  // Every node but the grip expression converts, and nothing is rejected.
  EXPECT_TRUE(converted.out.contains(QStringLiteral("Converted elements: 6"))) << converted.out.toStdString();
  EXPECT_FALSE(converted.out.contains(QStringLiteral("Rejected elements"))) << converted.out.toStdString();
  EXPECT_TRUE(converted.out.contains(QStringLiteral("needs conversion after: 0")))
    << converted.out.toStdString();

  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const char* const script =
    "import sys, ezdxf\n"
    "d = ezdxf.readfile(sys.argv[1])\n"
    "r = d.blocks.get('DYNDOOR').block_record\n"
    "x = r.get_extension_dict() if r.has_extension_dict else None\n"
    "print('graph', x is not None and 'ACAD_ENHANCEDBLOCK' in x and x['ACAD_ENHANCEDBLOCK'].dxftype())\n"
    "print('guid', r.has_xdata('AcDbDynamicBlockGUID'))\n"
    "print('representations', sum(1 for b in d.blocks if b.block_record.has_xdata('AcDbBlockRepBTag')))\n"
    "for e in d.modelspace():\n"
    "    if e.dxftype() == 'INSERT':\n"
    "        b = d.blocks.get(e.dxf.name).block_record\n"
    "        tag = b.get_xdata('AcDbBlockRepBTag') if b.has_xdata('AcDbBlockRepBTag') else []\n"
    "        named = [v for c, v in tag if c == 1005]\n"
    "        print('INSERT', 'DYNDOOR' if e.dxf.name == 'DYNDOOR' else e.dxf.name[:2],\n"
    "              'of DYNDOOR' if named and named[0] == r.dxf.handle else '-')\n";
  EXPECT_EQ(runEzdxf(script, {file(QStringLiteral("first.dxf"))}),
            (QStringList{QStringLiteral("graph XRECORD"), QStringLiteral("guid True"),
                         QStringLiteral("representations 1"), QStringLiteral("INSERT DYNDOOR -"),
                         QStringLiteral("INSERT DYNDOOR -"), QStringLiteral("INSERT *U of DYNDOOR")}));
  EXPECT_EQ(runEzdxf(script, {file(QStringLiteral("second.dxf"))}),
            (QStringList{QStringLiteral("graph False"), QStringLiteral("guid False"),
                         QStringLiteral("representations 0"), QStringLiteral("INSERT DYNDOOR -"),
                         QStringLiteral("INSERT DYNDOOR -"), QStringLiteral("INSERT *U -")}));
}

// The prompts of a run, one answer a line, after a dynamic block "Door" (two references and a
// representation with its reference) and a plain block "Frame" (one reference) are made.
QByteArray doorAndFrame(const QByteArray& rest)
{
  return "NORUTESTDYNBLOCKNAMED\nDoor\nNORUTESTPLAINBLOCK\nFrame\n" + rest;
}

QByteArray saveAs(const QString& path) { return "_SAVEAS\nDXF\n2018\n" + path.toUtf8() + "\n"; }

// Each block of the drawing that is no layout: its name (anonymous ones as "*U"), its lines, and
// which of the dynamic-block data it still has; then each reference with the block it shows.
const char* const kBlocksAndReferences =
  "import sys, ezdxf\n"
  "d = ezdxf.readfile(sys.argv[1])\n"
  "apps = ['AcDbBlockRepETag', 'ACAD', 'AcDbDynamicBlockGUID', 'AcDbDynamicBlockTrueName',\n"
  "        'AcDbDynamicBlockTrueName2', 'AcDbBlockRepBTag']\n"
  "def short(n):\n"
  "    return '*U' if n.startswith('*U') else n\n"
  "rows = []\n"
  "for b in d.blocks:\n"
  "    if b.name.startswith('*') and not b.name.startswith('*U'):\n"
  "        continue\n"
  "    r = b.block_record\n"
  "    x = r.get_extension_dict() if r.has_extension_dict else None\n"
  "    data = [a for a in apps if r.has_xdata(a)]\n"
  "    if x is not None and 'ACAD_ENHANCEDBLOCK' in x:\n"
  "        data.append('graph')\n"
  "    rows.append('block %s lines %d %s' % (short(b.name), len([e for e in b if e.dxftype() == 'LINE']),\n"
  "                ','.join(data) or '-'))\n"
  "for row in sorted(rows):\n"
  "    print(row)\n"
  "for e in d.modelspace():\n"
  "    if e.dxftype() == 'INSERT':\n"
  "        print('INSERT %s at %g,%g' % (short(e.dxf.name), e.dxf.insert.x, e.dxf.insert.y))\n";

// A copy asked for under the name of a block the drawing has asks first whether to replace it;
// No keeps that block and asks the name again, and a new name then makes a copy that no
// reference shows, since "No" moves none.
TEST_F(BlockConvertRun, ACopyUnderATakenNameAsksFirstAndNoKeepsThatBlock)
{
  const RunResult result = runScript(doorAndFrame("-CBCONVERT\ndoor\nCopy\nframe\nNo\nDoorCopy\nNo\n" +
                                                  saveAs(file(QStringLiteral("out.dxf")))),
                                     QStringLiteral("NoruTestDynBlockFactory.tx"));
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(
    QStringLiteral("Do you want to replace existing block Frame with new definition? [Yes/No] <No>: No")))
    << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Converted elements: 6"))) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Rejected elements: 0"))) << result.out.toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  EXPECT_EQ(runEzdxf(kBlocksAndReferences, {file(QStringLiteral("out.dxf"))}),
            (QStringList{QStringLiteral("block *U lines 4 AcDbBlockRepBTag"),
                         QStringLiteral("block Door lines 4 AcDbDynamicBlockGUID,graph"),
                         QStringLiteral("block DoorCopy lines 4 -"), QStringLiteral("block Frame lines 1 -"),
                         QStringLiteral("INSERT Door at 0,0"), QStringLiteral("INSERT Door at 20,0"),
                         QStringLiteral("INSERT *U at 0,20"), QStringLiteral("INSERT Frame at 0,40")}));
}

// "Replace" converts the block in place under its own name, typed in any case: the drawing saved
// keeps the block and its references without any dynamic-block data, and a second run that
// opens it finds every reference a customizable one of the block, with its rows.
TEST_F(BlockConvertRun, ReplaceConvertsInPlaceAndASecondRunFindsTheCustomizableBlock)
{
  const QString saved = file(QStringLiteral("replaced.dxf"));
  const RunResult result = runScript(doorAndFrame("-CBCONVERT\ndoor\nReplace\n" + saveAs(saved)),
                                     QStringLiteral("NoruTestDynBlockFactory.tx"));
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // Replace asks neither a new name nor references.
  EXPECT_FALSE(result.out.contains(QStringLiteral("Specify new block name"))) << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("Replace block instances"))) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Converted elements: 6\n"))) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Rejected elements: 0"))) << result.out.toStdString();

  const RunResult reopened =
    runScript("_OPEN\n" + saved.toUtf8() + "\nNORUTESTCUSTINFO\nNORUTESTPROPERTIES\n12\n",
              QStringLiteral("NoruTestCustBlocks.tx"));
  ASSERT_EQ(reopened.exitCode, 0) << reopened.err.toStdString() << reopened.out.toStdString();
  for (const char* line :
       {"reference 1 block Door custom yes master Door", "reference 2 block Door custom yes master Door",
        "block *U3 custom yes master Door", "property Distance1 type 5001 units 2 value 10",
        "property Visibility1 type 5005 units 0 value All"})
    EXPECT_TRUE(reopened.out.contains(QString::fromLatin1(line))) << line << "\n"
                                                                  << reopened.out.toStdString();

  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  EXPECT_EQ(runEzdxf(kBlocksAndReferences, {saved}),
            (QStringList{QStringLiteral("block *U lines 4 -"), QStringLiteral("block Door lines 4 -"),
                         QStringLiteral("block Frame lines 1 -"), QStringLiteral("INSERT Door at 0,0"),
                         QStringLiteral("INSERT Door at 20,0"), QStringLiteral("INSERT *U at 0,20"),
                         QStringLiteral("INSERT Frame at 0,40")}));
}

// A copy with "Yes" at the references and Enter at their selection moves every reference, the
// representation's too, to the copy; the block itself stays dynamic.
TEST_F(BlockConvertRun, ACopyWithAllReferencesMovesEveryReferenceToTheCopy)
{
  const QString saved = file(QStringLiteral("copied.dxf"));
  const RunResult result =
    runScript(doorAndFrame("-CBCONVERT\nDoor\nCopy\nDoor Copy\nYes\n\n" + saveAs(saved)),
              QStringLiteral("NoruTestDynBlockFactory.tx"));
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Specify block instances to replace")))
    << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Converted elements: 6"))) << result.out.toStdString();

  const RunResult reopened =
    runScript("_OPEN\n" + saved.toUtf8() + "\nNORUTESTCUSTINFO\n", QStringLiteral("NoruTestCustBlocks.tx"));
  ASSERT_EQ(reopened.exitCode, 0) << reopened.err.toStdString() << reopened.out.toStdString();
  QStringList masters;
  for (const QString& line : reopened.out.split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("reference ")))
      masters << line.section(QLatin1String(" master "), 1);
  EXPECT_EQ(masters, (QStringList{QStringLiteral("Door Copy"), QStringLiteral("Door Copy"),
                                  QStringLiteral("Door Copy"), QStringLiteral("-")}))
    << reopened.out.toStdString();
}

// The block prompt: "?" lists only the dynamic blocks, a name of none is refused and asked again,
// Enter picks a reference instead (a pick that hits nothing asks again); the new name prompt
// lists every block with its mark on Enter and refuses a name with a colon, and one longer than a
// drawing takes, before anything is converted.
TEST_F(BlockConvertRun, ThePromptsListRefuseAndPickUntilTheyHaveAnAnswer)
{
  const RunResult result =
    runScript(doorAndFrame("-CBCONVERT\n?\nFrame\n\n100,100\n25,0\nCopy\n\nDo:or\n" + QByteArray(256, 'D') +
                           "\nDoor2\nNo\n"),
              QStringLiteral("NoruTestDynBlockFactory.tx"));
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  const QString out = result.out;
  const int listed = out.indexOf(QLatin1String("Defined dynamic blocks:"));
  ASSERT_GE(listed, 0) << out.toStdString();
  EXPECT_TRUE(out.mid(listed).startsWith(QLatin1String("Defined dynamic blocks:\n  \"Door\"\n")))
    << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("Dynamic block Frame is not found."))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("No valid block instances selected."))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("Defined blocks:\n  \"Door\" (dynamic)\n  \"Frame\"\n")))
    << out.toStdString();
  EXPECT_TRUE(out.contains(
    QStringLiteral("The following characters are not valid in block names: < > / \\ \" : ; ? * | , = `")))
    << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("Block name must not be longer than 255 characters.\n"
                                          "Specify new block name: Door2")))
    << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("Converted elements: 6"))) << out.toStdString();
}

// On a drawing without dynamic blocks both commands say so before any prompt; with no dialogs
// CBCONVERT asks what -CBCONVERT asks; with dialogs on, a batch run's dialog, which nobody can
// answer, cancels itself and nothing is converted.
TEST_F(BlockConvertRun, EachCommandOnEachKindOfDrawing)
{
  const RunResult empty =
    runScript("FILEDIA\n0\n-CBCONVERT\nCBCONVERT\n", QStringLiteral("NoruTestDynBlockFactory.tx"));
  ASSERT_EQ(empty.exitCode, 0) << empty.err.toStdString() << empty.out.toStdString();
  EXPECT_EQ(empty.out.count(QStringLiteral("The database doesn't contain dynamic blocks.")), 2)
    << empty.out.toStdString();
  EXPECT_FALSE(empty.out.contains(QStringLiteral("Specify"))) << empty.out.toStdString();

  const RunResult prompted = runScript(doorAndFrame("FILEDIA\n0\nCBCONVERT\nDoor\nReplace\n"),
                                       QStringLiteral("NoruTestDynBlockFactory.tx"));
  ASSERT_EQ(prompted.exitCode, 0) << prompted.err.toStdString() << prompted.out.toStdString();
  EXPECT_TRUE(prompted.out.contains(QStringLiteral("Specify option [Replace/Copy] <Replace>: Replace")))
    << prompted.out.toStdString();
  EXPECT_TRUE(prompted.out.contains(QStringLiteral("Converted elements: 6"))) << prompted.out.toStdString();

  const RunResult unanswered = runScript(doorAndFrame("FILEDIA\n1\nCBCONVERT\n-CBCONVERT\n?\n"),
                                         QStringLiteral("NoruTestDynBlockFactory.tx"));
  EXPECT_FALSE(unanswered.out.contains(QStringLiteral("Converted elements"))) << unanswered.out.toStdString();
  // The block is still there to convert after the dialog went.
  EXPECT_TRUE(unanswered.out.contains(QStringLiteral("Defined dynamic blocks:\n  \"Door\"")))
    << unanswered.out.toStdString();
}

// A dynamic block with a base point parameter converts with it: the converted block's lines lie
// with the base point at the block's origin, its references stay where they were, and a second
// run finds them customizable.
TEST_F(BlockConvertRun, ABasePointParameterConvertsAndPutsTheBlocksBaseAtItsOrigin)
{
  const QString saved = file(QStringLiteral("based.dxf"));
  const RunResult result =
    runScript("NORUTESTBASEPOINTBLOCK\nGate\n-CBCONVERT\nGate\nReplace\n" + saveAs(saved),
              QStringLiteral("NoruTestDynBlockFactory.tx"));
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // The stretch block's six nodes and the base point.
  EXPECT_TRUE(result.out.contains(QStringLiteral("Converted elements: 7\n"))) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Rejected elements: 0"))) << result.out.toStdString();

  const RunResult reopened =
    runScript("_OPEN\n" + saved.toUtf8() + "\nNORUTESTCUSTINFO\n", QStringLiteral("NoruTestCustBlocks.tx"));
  ASSERT_EQ(reopened.exitCode, 0) << reopened.err.toStdString() << reopened.out.toStdString();
  EXPECT_EQ(reopened.out.count(QStringLiteral("custom yes master Gate")), 3) << reopened.out.toStdString();

  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  EXPECT_EQ(
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "b = d.blocks.get('Gate')\n"
             "print(' '.join('%g,%g' % (e.dxf.start.x, e.dxf.start.y) for e in b if e.dxftype() == 'LINE'))\n"
             "for e in d.modelspace():\n"
             "    if e.dxftype() == 'INSERT':\n"
             "        print('INSERT at %g,%g' % (e.dxf.insert.x, e.dxf.insert.y))\n",
             {saved}),
    (QStringList{QStringLiteral("-2,-3 8,-3 8,2 -2,2"), QStringLiteral("INSERT at 0,0"),
                 QStringLiteral("INSERT at 20,0"), QStringLiteral("INSERT at 0,20")}));
}
} // namespace
