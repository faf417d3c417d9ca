// Binary data as other readers take it: a drawing whose binary chunks are damaged opens through
// recovery with the valid part kept and said, and its save is read by ezdxf without an error.
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class ValidDataTest : public ProgramRunTest
{
protected:
  // Opens the drawing (through recovery, as the run asks for it, when recover) and saves it as DXF
  // 2018 under saved, in a batch run.
  RunResult openAndSaveAs(const QString& drawing, const QString& saved, bool recover)
  {
    const QByteArray open = recover ? "_SETVAR\nDEBUGMODE\n8388608\n_OPEN\n" + drawing.toUtf8() + "\n" : QByteArray();
    write(QStringLiteral("run.scr"), open + "_SAVEAS\nDXF\n2018\n" + saved.toUtf8() + "\n_EXIT\n");
    QStringList arguments{QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")};
    if (!recover)
      arguments << drawing;
    const RunResult result = run(arguments);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    return result;
  }
};

TEST_F(ValidDataTest, DamagedBinaryChunksAreMendedOnOpenAndSavedAsValidData)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString damaged = file(QStringLiteral("damaged.dxf"));
  // A LINE with binary extended data (1004) and an XRECORD with a binary chunk (310); then one
  // character of each damaged, as a bad disk or transfer leaves it: a letter that is no digit, and
  // a digit lost.
  const QStringList made = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.new('R2018')\n"
                                    "l = d.modelspace().add_line((0, 0), (1, 1))\n"
                                    "d.appids.new('MYAPP')\n"
                                    "l.set_xdata('MYAPP', [(1000, 'x'), (1004, b'\\x01\\x02\\x03\\x04')])\n"
                                    "x = d.rootdict.add_xrecord('MYREC')\n"
                                    "x.reset([(1, 'a'), (310, b'\\xaa\\xbb\\xcc')])\n"
                                    "d.saveas(sys.argv[1])\n"
                                    "t = open(sys.argv[1]).read()\n"
                                    "t = t.replace('\\n01020304\\n', '\\n0102030G\\n').replace('\\nAABBCC\\n', '\\nAABBC\\n')\n"
                                    "open(sys.argv[1], 'w').write(t)\n"
                                    "print('ok')\n",
                                    {damaged});
  ASSERT_EQ(made, QStringList{QStringLiteral("ok")});
  const QString saved = file(QStringLiteral("saved.dxf"));
  const RunResult result = openAndSaveAs(damaged, saved, true);
  // The command line says what was mended, and of which object.
  EXPECT_TRUE(result.out.contains(QStringLiteral("the binary data of group 1004 of the object ")) &&
              result.out.contains(QStringLiteral("is damaged after 3 bytes; the damaged part is left out")))
    << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("the binary data of group 310 of the object ")) &&
              result.out.contains(QStringLiteral("is damaged after 2 bytes; the damaged part is left out")))
    << result.out.toStdString();
  // ezdxf reads the save as it is, with the valid bytes only.
  const QStringList read = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.readfile(sys.argv[1])\n"
                                    "l = d.modelspace().query('LINE')[0]\n"
                                    "print([v.hex() for c, v in l.get_xdata('MYAPP') if c == 1004])\n"
                                    "x = d.rootdict['MYREC']\n"
                                    "print([v.hex() for c, v in x.tags if c == 310])\n",
                                    {saved});
  EXPECT_EQ(read, (QStringList{QStringLiteral("['010203']"), QStringLiteral("['aabb']")}));
}
} // namespace

namespace
{
// A proxy entity's damaged data: its valid part is kept and its size (93, in bits) made to match,
// so that ezdxf reads the proxy's data as long as it is.
TEST_F(ValidDataTest, AMendedProxysDataKeepsASizeThatMatches)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  QFile fixture(QStringLiteral(NORU_DXF_DATA "/proxies_r2018.dxf"));
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  QByteArray bytes = fixture.readAll();
  ASSERT_TRUE(bytes.contains("\n 93\n32\n310\n0A0B0C0D\n"));
  bytes.replace("\n 93\n32\n310\n0A0B0C0D\n", "\n 93\n32\n310\n0A0B0X0D\n");
  write(QStringLiteral("proxies.dxf"), bytes);
  const QString saved = file(QStringLiteral("saved.dxf"));
  const RunResult result = openAndSaveAs(file(QStringLiteral("proxies.dxf")), saved, true);
  EXPECT_TRUE(result.out.contains(QStringLiteral("the size (group 93) of the mended binary data is made 16 to match it")))
    << result.out.toStdString();
  // ezdxf reads the file; its tags give the proxy's size and data after the 93.
  const QStringList read = runEzdxf("import sys, ezdxf\n"
                                    "from ezdxf.lldxf.tagger import ascii_tags_loader\n"
                                    "ezdxf.readfile(sys.argv[1])\n"
                                    "tags = list(ascii_tags_loader(open(sys.argv[1])))\n"
                                    "for i, t in enumerate(tags):\n"
                                    "    if t.code == 93 and tags[i + 1].code == 310:\n"
                                    "        print(t.value, tags[i + 1].value)\n",
                                    {saved});
  // The entity mended, the proxy object beside it as it was.
  EXPECT_EQ(read, (QStringList{QStringLiteral("16 0A0B"), QStringLiteral("16 0102")}));
}

// Names as other writers wrote them: a layer a Unicode file names with a \U+XXXX escape keeps
// that name through open and save, so the drawing's own references still find it.
TEST_F(ValidDataTest, AnEscapedLayerNameOfAUnicodeFileIsKeptAsRead)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString drawing = file(QStringLiteral("unicode.dxf"));
  const QStringList made = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.new('R2018')\n"
                                    "d.layers.add('QQUMLQQ', color=3)\n"
                                    "d.modelspace().add_line((0, 0), (1, 1), dxfattribs={'layer': 'QQUMLQQ'})\n"
                                    "d.saveas(sys.argv[1])\n"
                                    "t = open(sys.argv[1]).read().replace('QQUMLQQ', '\\\\U+00FC')\n"
                                    "open(sys.argv[1], 'w').write(t)\n"
                                    "print(ezdxf.readfile(sys.argv[1]).layers.has_entry('\\\\U+00FC'))\n",
                                    {drawing});
  ASSERT_EQ(made, QStringList{QStringLiteral("True")});
  const QString saved = file(QStringLiteral("saved.dxf"));
  const RunResult result = openAndSaveAs(drawing, saved, false);
  EXPECT_FALSE(result.out.contains(QStringLiteral("renamed"))) << result.out.toStdString();
  const QStringList read = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.readfile(sys.argv[1])\n"
                                    "print(d.layers.get('\\\\U+00FC').dxf.color)\n"
                                    "print([e.dxf.layer for e in d.modelspace()])\n",
                                    {saved});
  EXPECT_EQ(read, (QStringList{QStringLiteral("3"), QStringLiteral("['\\\\U+00FC']")}));
}

// Blocks without names: a BLOCK takes its block record's name, a block record without one gets a
// generated name; each is said, and the blocks keep what they hold.
TEST_F(ValidDataTest, BlocksWithoutNamesAreNamedAndKeepTheirContent)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString drawing = file(QStringLiteral("nameless.dxf"));
  // Two blocks: KEEPNAME loses the name of its BLOCK only, LOSTNAME its record's too (and its
  // inserts, which then name no block).
  const QStringList made = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.new('R2018')\n"
                                    "for n in ('KEEPNAME', 'LOSTNAME'):\n"
                                    "    b = d.blocks.new(n)\n"
                                    "    b.add_line((0, 0), (5, 5))\n"
                                    "    b.add_circle((0, 0), 2)\n"
                                    "d.modelspace().add_blockref('KEEPNAME', (10, 10))\n"
                                    "d.saveas(sys.argv[1])\n"
                                    "t = open(sys.argv[1]).read().split('\\n')\n"
                                    "section = ''\n"
                                    "for k in range(1, len(t)):\n"
                                    "    if t[k - 1].strip() == '0' and t[k] == 'SECTION':\n"
                                    "        section = t[k + 2]\n"
                                    "    if t[k - 1].strip() in ('2', '3') and (t[k] == 'LOSTNAME' or (t[k] == 'KEEPNAME' and section == 'BLOCKS')):\n"
                                    "        t[k] = ''\n"
                                    "open(sys.argv[1], 'w').write('\\n'.join(t))\n"
                                    "print('ok')\n",
                                    {drawing});
  ASSERT_EQ(made, QStringList{QStringLiteral("ok")});
  const QString saved = file(QStringLiteral("saved.dxf"));
  const RunResult result = openAndSaveAs(drawing, saved, false);
  EXPECT_TRUE(result.out.contains(QStringLiteral("a block without a name (group 2); named \"KEEPNAME\" as its block record")))
    << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("a block without a name (group 2); named \"UNNAMED_1\"")))
    << result.out.toStdString();
  const QStringList read = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.readfile(sys.argv[1])\n"
                                    "print(sorted((b.name, len(b)) for b in d.blocks if not b.name.startswith('*')))\n"
                                    "print([e.dxf.name for e in d.modelspace().query('INSERT')])\n",
                                    {saved});
  EXPECT_EQ(read, (QStringList{QStringLiteral("[('KEEPNAME', 2), ('UNNAMED_1', 2)]"), QStringLiteral("['KEEPNAME']")}));
}
} // namespace
