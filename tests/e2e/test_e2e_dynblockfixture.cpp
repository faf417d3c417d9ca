// A drawing that holds the dynamic-block stand-in's blocks (written once by its factory, opened
// here as a user opens a drawing with dynamic blocks, no test module loaded): -CBCONVERT in a
// batch run converts the stretch block, the block whose visibility states have equal and empty
// names, and the block with a lookup table; the saved drawing read back by ezdxf holds each
// converted element, the states by name and the table's states.
#include <gtest/gtest.h>

#include <QFile>

#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// "graph BLOCK CLASS..." per graph, "states BLOCK NAME..." for the names a visibility or lookup
// element files (UTF-16 texts of its records), and each stretch action's "stretch BLOCK N" with
// the number of entities it stretches by their points.
const char kConverted[] = R"(
import sys, re
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
names = {r.dxf.handle: r.dxf.name for r in doc.block_records}
for o in doc.objects:
    if o.dxftype() != 'VY_BLOCK_GRAPH':
        continue
    sc = o.xtags.subclasses
    block = names.get(next((t.value for t in sc[1] if t.code == 330), None))
    kinds = [s[0].value for s in sc[2:] if str(s[0].value).startswith('CVyCustBlock')]
    print('graph', block, ' '.join(sorted(kinds)))
    for s in sc[2:]:
        kind = str(s[0].value)
        data = b''.join(t.value for t in s if t.code == 310)
        if kind in ('CVyCustBlockVisibilityParameter', 'CVyCustBlockLookupParameter'):
            found = []
            for m in re.finditer(rb'(?:[A-Za-z]\x00){3,}', data):
                found.append(m.group(0).decode('utf-16-le'))
            print('states', block, ' '.join(found))
)";

class DynBlockFixtureRunTest : public ProgramRunTest
{
protected:
  RunResult convert(const QByteArray& script)
  {
    QFile::remove(file(QStringLiteral("blocks.dxf")));
    EXPECT_TRUE(QFile::copy(dataDir() + QStringLiteral("/dynblocks/factoryblocks.dxf"), file(QStringLiteral("blocks.dxf"))));
    QFile(file(QStringLiteral("blocks.dxf"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = 30000;
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"), file(QStringLiteral("blocks.dxf"))},
               options);
  }
};

TEST_F(DynBlockFixtureRunTest, EachFactoryBlockConvertsFromASavedDrawing)
{
  const RunResult result =
    convert("-CBCONVERT\nDynDoor\nReplace\n-CBCONVERT\nLooks\nReplace\n-CBCONVERT\nSizes\nReplace\n_QSAVE\n_EXIT\n");
  const QString said = result.out + result.err;
  ASSERT_FALSE(result.timedOut) << said.toStdString();
  EXPECT_EQ(result.exitCode, 0) << said.toStdString();
  // Stretch block: linear element, two grips, stretch, visibility element and grip; Looks: the
  // visibility element and its grip; Sizes: linear, lookup element, its grip and the table.
  for (const char* line : {"Converted elements: 6", "Converted elements: 2", "Converted elements: 4"})
    EXPECT_TRUE(said.contains(QString::fromLatin1(line))) << line << "\n" << said.toStdString();
  EXPECT_FALSE(said.contains(QStringLiteral("Rejected elements: 1"))) << said.toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList read = runEzdxf(kConverted, {file(QStringLiteral("blocks.dxf"))});
  for (const char* line :
       {"graph DynDoor CVyCustBlockLinearGrip CVyCustBlockLinearGrip CVyCustBlockLinearParameter "
        "CVyCustBlockStretchAction CVyCustBlockVisibilityGrip CVyCustBlockVisibilityParameter",
        "graph Looks CVyCustBlockVisibilityGrip CVyCustBlockVisibilityParameter",
        "graph Sizes CVyCustBlockLinearParameter CVyCustBlockLookupAction CVyCustBlockLookupGrip "
        "CVyCustBlockLookupParameter",
        // The empty state is dropped and the second "All" adds nothing.
        "states Looks Look All Bottom", "states Sizes Size Small Big Custom"})
    EXPECT_TRUE(read.contains(QString::fromLatin1(line))) << line << "\n" << read.join('\n').toStdString();
}
// The converted stretch changes the reference: its "Distance1" set to 15 (the customizable-blocks
// test module's property write stands in for the palette or a grip drag) gives the reference an
// instance block whose rectangle is 15 wide.
TEST_F(DynBlockFixtureRunTest, TheConvertedStretchStretchesTheReferencesInstance)
{
  QFile::remove(file(QStringLiteral("blocks.dxf")));
  ASSERT_TRUE(QFile::copy(dataDir() + QStringLiteral("/dynblocks/factoryblocks.dxf"), file(QStringLiteral("blocks.dxf"))));
  QFile(file(QStringLiteral("blocks.dxf"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  write(QStringLiteral("run.scr"), "-CBCONVERT\nDynDoor\nReplace\nNORUTESTPROPERTIES\n15\n_QSAVE\n_EXIT\n");
  RunOptions options;
  options.timeoutMs = 30000;
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestCustBlocks.tx"),
                                QStringLiteral("-b"), QStringLiteral("run.scr"), file(QStringLiteral("blocks.dxf"))},
                               options);
  const QString said = result.out + result.err;
  ASSERT_FALSE(result.timedOut) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("set yes now 15"))) << said.toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const char kFirstReference[] = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
e = next(e for e in doc.modelspace() if e.dxftype() == 'INSERT')
for l in doc.blocks.get(e.dxf.name):
    if l.dxftype() == 'LINE':
        print('%g,%g %g,%g' % (l.dxf.start.x, l.dxf.start.y, l.dxf.end.x, l.dxf.end.y))
)";
  EXPECT_EQ(runEzdxf(kFirstReference, {file(QStringLiteral("blocks.dxf"))}),
            (QStringList{QStringLiteral("0,0 15,0"), QStringLiteral("15,0 15,5"), QStringLiteral("15,5 0,5"),
                         QStringLiteral("0,5 0,0")}));
}
} // namespace
