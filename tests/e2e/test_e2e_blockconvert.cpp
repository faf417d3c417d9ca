// The dynamic block converter in the running program: the start table loads "Blockconvert",
// which brings the customizable blocks module along and registers its two commands; and a
// dynamic block made in the open drawing by a test add-in saves with its definition and its
// references.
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

// The conversion's prompts are not built yet: a typed conversion fails as such, and a batch run
// stops on it with a failure rather than going on as if it had converted.
TEST_F(BlockConvertRun, ATypedConversionFailsOpenlyAndEndsTheBatchRunWithAFailure)
{
  const RunResult result =
    runScript("-CBCONVERT\nNORUTESTDYNBLOCK\n", QStringLiteral("NoruTestDynBlockFactory.tx"));
  EXPECT_NE(result.exitCode, 0) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Block conversion is not available in this build.")))
    << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("dynamic block DYNDOOR"))) << result.out.toStdString();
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
} // namespace
