// A large drawing opened through the program, whose reader splits it over several threads: what
// it saves holds every entity of the file in the file's order with its handle, and a damaged one
// is recovered naming the line of the fault.
#include <QFile>

#include "support/program/programrun.h"

using noru::test::ProgramRunTest;
using noru::test::RunResult;

namespace
{
class DxfThreadsRunTest : public ProgramRunTest
{
protected:
  // Some 48,000 entities of several kinds on a few layers, attributes on the block references.
  void makeDrawing(const QString& path)
  {
    const QStringList made = noru::test::runEzdxf(
      "import sys, random, ezdxf\n"
      "random.seed(7)\n"
      "d = ezdxf.new('R2018')\n"
      "for n in ('WALLS', 'DOORS', 'TEXT'):\n"
      "    d.layers.add(n)\n"
      "b = d.blocks.new('TAG')\n"
      "b.add_line((0, 0), (1, 1))\n"
      "b.add_attdef('NO', (0, 0))\n"
      "m = d.modelspace()\n"
      "for i in range(8000):\n"
      "    x, y = random.uniform(-1e4, 1e4), random.uniform(-1e4, 1e4)\n"
      "    a = {'layer': ('WALLS', 'DOORS', '0')[i % 3]}\n"
      "    m.add_line((x, y), (x + 1.25, y - 3), dxfattribs=a)\n"
      "    m.add_circle((x, y), 0.5 + i % 9, dxfattribs=a)\n"
      "    m.add_arc((x, y), 2, 10, 200, dxfattribs=a)\n"
      "    m.add_lwpolyline([(x, y), (x + 1, y), (x + 1, y + 1)], close=i % 2 == 0, dxfattribs=a)\n"
      "    m.add_text('T%d' % i, dxfattribs={'layer': 'TEXT', 'insert': (x, y)})\n"
      "    m.add_point((x, y, 1))\n"
      "    if i % 4 == 0:\n"
      "        m.add_blockref('TAG', (x, y)).add_attrib('NO', str(i), (x, y))\n"
      "d.saveas(sys.argv[1])\n"
      "print(len(m))\n",
      {path});
    ASSERT_EQ(made.size(), 1) << made.join('\n').toStdString();
    ASSERT_GT(made.front().toInt(), 40000);
    ASSERT_GT(QFile(path).size(), 4 << 20);
  }

  // Handle, kind and layer of each model space entity, in order, as ezdxf reads them.
  static QStringList entitiesOf(const QString& path)
  {
    return noru::test::runEzdxf(
      "import sys, ezdxf\n"
      "d = ezdxf.readfile(sys.argv[1])\n"
      "a = d.audit()\n"
      "print('errors', len(a.errors))\n"
      "for e in d.modelspace():\n"
      "    extra = ' ' + e.get_attrib('NO').dxf.text if e.dxftype() == 'INSERT' else ''\n"
      "    print(e.dxf.handle, e.dxftype(), e.dxf.layer + extra)\n",
      {path});
  }

  RunResult openAndSave(const QString& drawing)
  {
    write(QStringLiteral("save.scr"), "_SAVEAS\nDXF\n2018\ncopy.dxf\n_QUIT\n");
    noru::test::RunOptions options;
    options.timeoutMs = 120000;
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("save.scr")), drawing},
               options);
  }
};

TEST_F(DxfThreadsRunTest, ALargeDrawingSavesEveryEntityInOrderWithItsHandle)
{
  if (!noru::test::haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString path = file(QStringLiteral("large.dxf"));
  makeDrawing(path);
  const RunResult result = openAndSave(path);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
  const QStringList before = entitiesOf(path);
  ASSERT_GT(before.size(), 40000);
  ASSERT_EQ(before.front(), QStringLiteral("errors 0"));
  const QStringList after = entitiesOf(file(QStringLiteral("copy.dxf")));
  ASSERT_EQ(after.size(), before.size());
  for (int k = 0; k < before.size(); ++k)
    ASSERT_EQ(after[k], before[k]) << "entity " << k;
}

// The damaged drawing is read as far as it goes: the open names the fault's line, leaves the
// entity out, and keeps every other entity in order with its handle.
TEST_F(DxfThreadsRunTest, ADamagedLargeDrawingIsRecoveredNamingTheLine)
{
  if (!noru::test::haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString path = file(QStringLiteral("large.dxf"));
  makeDrawing(path);
  QStringList expected = entitiesOf(path);
  QFile in(path);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QByteArray bytes = in.readAll();
  in.close();
  // A circle's radius two thirds into the entities no longer reads as a number, and holds no
  // digit that recovery could read it by.
  const int circle = bytes.indexOf("\nAcDbCircle\n", bytes.size() * 2 / 3);
  ASSERT_GT(circle, 0);
  const int handleAt = bytes.lastIndexOf("\n  5\n", circle) + 5;
  const QByteArray handle = bytes.mid(handleAt, bytes.indexOf('\n', handleAt) - handleAt);
  const int radius = bytes.indexOf("\n 40\n", circle) + 5;
  bytes.replace(radius, bytes.indexOf('\n', radius) - radius, "two");
  const QString fault = QStringLiteral("DXF line %1: the value \"two\" of group 40 is not a number")
                          .arg(bytes.left(radius).count('\n') + 1);
  write(QStringLiteral("large.dxf"), bytes);
  // The run asks for recovery (DEBUGMODE bit 23, which the profile keeps from an earlier run): a
  // batch run opens a drawing recovery left parts out of only then.
  write(QStringLiteral("ask.scr"), "_SETVAR\nDEBUGMODE\n8388608\n_QUIT\n");
  ASSERT_EQ(run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("ask.scr"))}).exitCode,
            0);
  const RunResult result = openAndSave(path);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Unable to open file. Error ") + fault))
    << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Skipped: ") + fault)) << result.out.toStdString();
  const QString left = QString::fromLatin1(handle) + QStringLiteral(" CIRCLE ");
  ASSERT_EQ(expected.filter(left).size(), 1);
  expected.removeAll(expected.filter(left).front());
  const QStringList after = entitiesOf(file(QStringLiteral("copy.dxf")));
  ASSERT_EQ(after.size(), expected.size());
  for (int k = 0; k < expected.size(); ++k)
    ASSERT_EQ(after[k], expected[k]) << "entity " << k;
}
// Thousands of small blocks, their entities above the size written on several threads, and a
// reference to each: the save keeps every block with its name, base point and entities in order
// with their handles, and every reference with its block and attribute.
TEST_F(DxfThreadsRunTest, ManySmallBlocksSaveWithTheirEntitiesInOrder)
{
  if (!noru::test::haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString path = file(QStringLiteral("blocks.dxf"));
  const QStringList made =
    noru::test::runEzdxf("import sys, ezdxf\n"
                         "d = ezdxf.new('R2018')\n"
                         "m = d.modelspace()\n"
                         "for b in range(2600):\n"
                         "    blk = d.blocks.new('B%d' % b, base_point=(b % 7, 0.5, 0))\n"
                         "    for k in range(8):\n"
                         "        blk.add_line((k, b), (k + 1, b + 0.25))\n"
                         "    blk.add_attdef('NO', (0, 0))\n"
                         "    m.add_blockref('B%d' % b, (b, -b), dxfattribs={'rotation': b % "
                         "360}).add_attrib('NO', str(b), (b, 0))\n"
                         "d.saveas(sys.argv[1])\n"
                         "print('ok')\n",
                         {path});
  ASSERT_EQ(made, QStringList{QStringLiteral("ok")});
  const auto contents = [](const QString& drawing) {
    return noru::test::runEzdxf("import sys, ezdxf\n"
                                "d = ezdxf.readfile(sys.argv[1])\n"
                                "print('errors', len(d.audit().errors))\n"
                                "for b in d.blocks:\n"
                                "    if b.name.startswith('B'):\n"
                                "        print(b.name, tuple(b.block.dxf.base_point), ' '.join(e.dxf.handle "
                                "+ e.dxftype() for e in b))\n"
                                "for e in d.modelspace():\n"
                                "    print(e.dxf.handle, e.dxf.name, e.get_attrib('NO').dxf.text)\n",
                                {drawing});
  };
  const RunResult result = openAndSave(path);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
  const QStringList before = contents(path), after = contents(file(QStringLiteral("copy.dxf")));
  ASSERT_EQ(before.size(), 1 + 2600 + 2600);
  ASSERT_EQ(before.front(), QStringLiteral("errors 0"));
  ASSERT_EQ(after.size(), before.size());
  for (int k = 0; k < before.size(); ++k)
    ASSERT_EQ(after[k], before[k]) << "line " << k;
}
} // namespace
