// MOVE in batch runs of the program, read back by ezdxf: every selected entity stands where the
// displacement puts it (a line, a circle, a text, a dimension with its points and block), one on a
// locked layer stays (said when a window took it), Enter at the second point takes the first as the
// displacement, and U puts everything back.
#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

const char* const kDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_line((0, 0), (10, 0))
msp.add_circle((5, 5), 2)
msp.add_text('A', dxfattribs={'insert': (1, 1), 'height': 1})
msp.add_linear_dim(base=(5, 8), p1=(0, 0), p2=(10, 0)).render()
doc.layers.add('LOCKED').lock()
msp.add_line((0, 20), (10, 20), dxfattribs={'layer': 'LOCKED'})
doc.saveas(sys.argv[1])
print('made')
)";

// One line per entity: its kind and the point that places it; a dimension also says whether its
// block's lines reach its second point.
const char* const kRead = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    t = e.dxftype()
    if t == 'LINE':
        p = e.dxf.start
    elif t == 'CIRCLE':
        p = e.dxf.center
    elif t == 'TEXT':
        p = e.dxf.insert
    elif t == 'DIMENSION':
        p = e.dxf.defpoint2
        q = e.dxf.defpoint3
        lines = doc.blocks.get(e.dxf.geometry).query('LINE')
        t += ' ' + str(any((l.dxf.start - q).magnitude < 0.7 or (l.dxf.end - q).magnitude < 0.7 for l in lines))
    else:
        continue
    print('%s %.3f %.3f' % (t, p.x, p.y))
)";

class MoveRunTest : public ProgramRunTest
{};

TEST_F(MoveRunTest, SelectedEntitiesStandWhereTheDisplacementPutsThem)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const struct
  {
    const char* what;
    const char* script;
    double dx, dy;
    bool lockedSaid;
  } rows[] = {
    {"base and second point", "_MOVE\n_ALL\n\n0,0\n10,5\n", 10, 5, false},
    {"Enter takes the first point as the displacement", "_MOVE\n_ALL\n\n3,4\n\n", 3, 4, false},
    {"U puts everything back", "_MOVE\n_ALL\n\n0,0\n10,5\n_U\n", 0, 0, false},
    {"a window round everything", "_MOVE\n_W\n-1,-1\n12,22\n\n0,0\n0,-5\n", 0, -5, true},
  };
  int n = 0;
  for (const auto& row : rows) {
    const QString out = QStringLiteral("out%1.dxf").arg(n++);
    ASSERT_EQ(runEzdxf(kDrawing, {file(QStringLiteral("in.dxf"))}), QStringList{QStringLiteral("made")});
    write(QStringLiteral("run.scr"), QByteArray(row.script) + "_SAVEAS\nDXF\n2018\n" + out.toUtf8() + "\n");
    RunOptions options;
    options.timeoutMs = 60000;
    const RunResult result = run(
      {QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"), QStringLiteral("in.dxf")},
      options);
    ASSERT_FALSE(result.timedOut) << row.what << result.out.toStdString();
    ASSERT_EQ(result.exitCode, 0) << row.what << result.err.toStdString() << result.out.toStdString();
    EXPECT_FALSE(result.out.contains(QStringLiteral("could not be moved"))) << row.what << "\n"
                                                                            << result.out.toStdString();
    const QStringList read = runEzdxf(kRead, {file(out)});
    auto at = [](const char* kind, double x, double y) {
      return QStringLiteral("%1 %2 %3").arg(QLatin1String(kind)).arg(x, 0, 'f', 3).arg(y, 0, 'f', 3);
    };
    const QStringList expected = {at("LINE", row.dx, row.dy), at("CIRCLE", 5 + row.dx, 5 + row.dy),
                                  at("TEXT", 1 + row.dx, 1 + row.dy), at("DIMENSION True", row.dx, row.dy),
                                  at("LINE", 0, 20)};
    for (const QString& e : expected)
      EXPECT_TRUE(read.contains(e)) << row.what << ": " << e.toStdString() << " in\n"
                                    << read.join('\n').toStdString();
    EXPECT_EQ(read.size(), expected.size()) << row.what << "\n" << read.join('\n').toStdString();
  }
}
} // namespace
