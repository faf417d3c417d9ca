// A user's drawing of architectural objects in the running program, with a fresh user-data
// folder and no start-up switch: the shipped example drawing names the architecture object
// model's classes, the reader loads their modules by name and the auto-loader brings the
// property plug-in, so LIST reports every object of its class. Without the modules (a copy of
// the install that lacks them) the drawing says once which module could not be loaded and why,
// keeps its objects raw with their layer, colour and line weight, and saves them unchanged. A
// module named with "-ld" loads before the drawing of the command line is read.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

const char* const kModules[] = {"AecBase", "AecArchBase", "AecStructureBase", "AecArchDACHBase"};

// The example's objects in their order in model space, by the class LIST names.
const char* const kExampleKinds[] = {
  "AEC_WALL",  "AEC_DOOR",  "AEC_WINDOW",   "AEC_OPENING", "AEC_WINDOW_ASSEMBLY", "AEC_STAIR",
  "AEC_RAILING", "AEC_ROOF", "AEC_ROOFSLAB", "AEC_SLAB",   "AEC_SPACE",           "AEC_ZONE",
  "AEC_MEMBER", "AEC_MASS_ELEM", "AEC_CURTAIN_WALL_LAYOUT", "AEC_LAYOUT_GRID_3D", "AEC_MVBLOCK_REF"};

class AecDemandLoadRun : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    example = file(QStringLiteral("architecture.dxf"));
    ASSERT_TRUE(QFile::copy(sourceDir() + QStringLiteral("/examples/architecture.dxf"), example));
    QFile::setPermissions(example, QFile::ReadOwner | QFile::WriteOwner);
  }

  RunResult runOn(const QStringList& arguments, const QString& program = QString())
  {
    RunOptions options;
    options.timeoutMs = 60000;
    options.program = program;
    const RunResult result = run(QStringList{QStringLiteral("-nologo")} + arguments, options);
    EXPECT_FALSE(result.timedOut) << result.out.toStdString();
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit) << result.err.toStdString();
    return result;
  }

  // The lines of LIST from "Object: NAME" up to the next object.
  static QStringList report(const QString& out, const QString& kind)
  {
    const QStringList all = lines(out);
    QStringList mine;
    bool in = false;
    for (const QString& line : all) {
      if (line.startsWith(QLatin1String("Object: ")) || line.startsWith(QLatin1String("Command:")))
        in = line == QStringLiteral("Object: ") + kind;
      else if (in)
        mine << line.trimmed();
    }
    return mine;
  }

  // The session log's lines that load or unload a module, in order.
  QStringList moduleLines()
  {
    QStringList found;
    const QString session = goodSession();
    for (const QString& line : read(session + QStringLiteral("/log.txt")).split(QLatin1Char('\n'))) {
      const int at = line.indexOf(QLatin1String("] Loading "));
      if (at >= 0)
        found << line.mid(at + 2).trimmed();
    }
    return found;
  }

  QString example;
};

TEST_F(AecDemandLoadRun, TheExampleDrawingListsEachObjectOfItsClassWithoutStartupSwitches)
{
  write(QStringLiteral("list.scr"), "_LIST\nALL\n\n");
  const RunResult result = runOn({QStringLiteral("-b"), QStringLiteral("list.scr"), example});
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  const QString& out = result.out;
  EXPECT_TRUE(out.contains(QStringLiteral("17 found"))) << out.toStdString();
  EXPECT_FALSE(out.contains(QStringLiteral("OdDbRawDxfEntity"))) << out.toStdString();
  for (const char* kind : kExampleKinds)
    EXPECT_TRUE(out.contains(QStringLiteral("Object: ") + QLatin1String(kind) + QLatin1Char('\n')))
      << kind << "\n"
      << out.toStdString();
  // The wall's report: its layer, its baseline's length, its width and height.
  const QStringList wall = report(out, QStringLiteral("AEC_WALL"));
  for (const char* line : {"Layer: A-Wall", "Length: 6000.0000", "Thickness: 300.0000", "Base Height: 3000.0000"})
    EXPECT_TRUE(wall.contains(QLatin1String(line))) << line << "\n" << wall.join('\n').toStdString();
  const QStringList door = report(out, QStringLiteral("AEC_DOOR"));
  for (const char* line : {"Layer: A-Door", "Color: 1", "Width: 900.0000", "Height: 2100.0000"})
    EXPECT_TRUE(door.contains(QLatin1String(line))) << line << "\n" << door.join('\n').toStdString();
  EXPECT_TRUE(report(out, QStringLiteral("AEC_SPACE")).contains(QStringLiteral("Base area: 12000000.0000")))
    << out.toStdString();
  EXPECT_TRUE(report(out, QStringLiteral("AEC_MASS_ELEM")).contains(QStringLiteral("Depth: 2000.0000")))
    << out.toStdString();
  EXPECT_FALSE(result.err.contains(QStringLiteral("rror"))) << result.err.toStdString();

  // The drawing's classes load the four family modules by name, the common one first, and the
  // first of them the property plug-in.
  const QStringList loads = moduleLines();
  EXPECT_TRUE(inOrder(loads, {QStringLiteral("Loading AecBase"), QStringLiteral("Loading Aecprops"),
                              QStringLiteral("Loading AecArchBase"), QStringLiteral("Loading AecStructureBase")}))
    << loads.join('\n').toStdString();
}

// The binary form of the drawing (ezdxf's conversion) loads the modules the same way.
TEST_F(AecDemandLoadRun, TheBinaryFormOfTheExampleLoadsTheModulesToo)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString binary = file(QStringLiteral("architecture-binary.dxf"));
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "ezdxf.readfile(sys.argv[1]).saveas(sys.argv[2], fmt='bin')\n"
                     "print('ok')\n",
                     {example, binary}),
            QStringList{QStringLiteral("ok")});
  write(QStringLiteral("list.scr"), "_LIST\nALL\n\n");
  const RunResult result = runOn({QStringLiteral("-b"), QStringLiteral("list.scr"), binary});
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("OdDbRawDxfEntity"))) << result.out.toStdString();
  EXPECT_TRUE(report(result.out, QStringLiteral("AEC_WALL")).contains(QStringLiteral("Thickness: 300.0000")))
    << result.out.toStdString();
  EXPECT_TRUE(report(result.out, QStringLiteral("AEC_DOOR")).contains(QStringLiteral("Width: 900.0000")))
    << result.out.toStdString();
}

// What ezdxf reads of every entity of model space and every architectural object: its type and
// all its tags but the handle.
const char* const kEntityTags = "import sys, ezdxf\n"
                                "d = ezdxf.readfile(sys.argv[1])\n"
                                "objs = list(d.modelspace()) + [o for o in d.objects if o.dxftype().startswith('AEC_')]\n"
                                "for e in objs:\n"
                                "    tags = [(t.code, t.value) for s in e.xtags.subclasses for t in s if t.code != 5]\n"
                                "    print(e.dxftype(), repr(tags))\n"
                                "print('classes', sorted(c.dxf.name for c in d.classes.classes.values()\n"
                                "      if c.dxf.name.startswith('AEC_')))\n";

TEST_F(AecDemandLoadRun, WithoutTheModulesTheDrawingSaysWhichAndKeepsEveryObject)
{
  QStringList leftOut;
  for (const char* module : kModules)
    leftOut << QLatin1String(module);
  const QString program = installCopy(QStringLiteral("no-architecture"), leftOut);
  const QString saved = file(QStringLiteral("saved.dxf"));
  write(QStringLiteral("run.scr"), "_LIST\nALL\n\n_SAVEAS\nDXF\n2018\n" + saved.toUtf8() + "\n");
  const RunResult result = runOn({QStringLiteral("-b"), QStringLiteral("run.scr"), example}, program);
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  const QString& out = result.out;
  // Each missing module is named once, with the reason.
  for (const char* module : {"AecBase", "AecArchBase", "AecStructureBase"}) {
    const QString said = QStringLiteral("the module %1 could not be loaded (").arg(QLatin1String(module));
    EXPECT_EQ(out.count(said), 1) << module << "\n" << out.toStdString();
  }
  EXPECT_FALSE(out.contains(QStringLiteral("AecArchDACHBase"))) << out.toStdString();
  // The objects stay raw, with the common data of their groups.
  EXPECT_EQ(out.count(QStringLiteral("Object: OdDbRawDxfEntity")), 17) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("Layer: A-Wall"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("Layer: A-Door\nLinetype:\nLinetype scale: 1.0000\nColor: 1")))
    << out.toStdString();
  EXPECT_FALSE(out.contains(QStringLiteral("Layer:\n"))) << out.toStdString();

  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList before = runEzdxf(kEntityTags, {example});
  ASSERT_GE(before.size(), 18) << before.join('\n').toStdString();
  EXPECT_EQ(runEzdxf(kEntityTags, {saved}).join('\n').toStdString(), before.join('\n').toStdString());
}

TEST_F(AecDemandLoadRun, AModuleNamedWithLdLoadsBeforeTheCommandLinesDrawingIsRead)
{
  write(QStringLiteral("list.scr"), "_LIST\nALL\n\n");
  const RunResult result = runOn({QStringLiteral("-ld"), QStringLiteral("AecArchBase.tx"), QStringLiteral("-b"),
                                  QStringLiteral("list.scr"), example});
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_TRUE(report(result.out, QStringLiteral("AEC_WALL")).contains(QStringLiteral("Thickness: 300.0000")))
    << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("OdDbRawDxfEntity"))) << result.out.toStdString();
  // The module of the switch is the first architectural one to load: the drawing asks only for
  // the families it holds beyond it.
  const QStringList loads = moduleLines();
  int first = -1;
  for (int i = 0; i < loads.size() && first < 0; ++i)
    if (loads[i].startsWith(QLatin1String("Loading Aec")) && loads[i] != QLatin1String("Loading Aecprops"))
      first = i;
  ASSERT_GE(first, 0) << loads.join('\n').toStdString();
  EXPECT_EQ(loads[first], QStringLiteral("Loading AecArchBase.tx")) << loads.join('\n').toStdString();
  EXPECT_EQ(loads.count(QStringLiteral("Loading AecArchBase")), 0) << loads.join('\n').toStdString();
}
} // namespace
