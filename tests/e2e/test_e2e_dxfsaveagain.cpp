// A drawing of another writer opened and saved in batch runs, twice: a polyline whose own groups
// stand ahead of its AcDbEntity part, an arc whose start angle's plain conversion does not read
// back, and a current multiline style that names no style. Each save keeps what the first read
// held, and the second save holds what the first did, as ezdxf reads them.
#include <QFile>

#include "support/program/programrun.h"

using noru::test::ProgramRunTest;
using noru::test::RunResult;

namespace
{
class DxfSaveAgainTest : public ProgramRunTest
{
protected:
  void qsave(const QString& path)
  {
    const RunResult result = run(
      {QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("save.scr")), path}, {.timeoutMs = 60000});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  }

  static QStringList facts(const QString& path)
  {
    return noru::test::runEzdxf("import sys, ezdxf\n"
                                "d = ezdxf.readfile(sys.argv[1])\n"
                                "a = d.audit()\n"
                                "print('errors', len(a.errors), 'fixes', len(a.fixes))\n"
                                "print('CMLSTYLE', d.header.get('$CMLSTYLE'))\n"
                                "for e in d.modelspace():\n"
                                "    if e.dxftype() == 'POLYLINE':\n"
                                "        print('POLYLINE', len(e.vertices))\n"
                                "    elif e.dxftype() == 'ARC':\n"
                                "        print('ARC', repr(e.dxf.start_angle), repr(e.dxf.end_angle))\n"
                                "    else:\n"
                                "        print(e.dxftype())\n",
                                {path});
  }
};

TEST_F(DxfSaveAgainTest, ASecondSaveHoldsWhatTheFirstDid)
{
  if (!noru::test::haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString path = file(QStringLiteral("other.dxf"));
  ASSERT_EQ(noru::test::runEzdxf("import sys, ezdxf\n"
                                 "d = ezdxf.new('R2000')\n"
                                 "d.header['$CMLSTYLE'] = 'NoSuchStyle'\n"
                                 "m = d.modelspace()\n"
                                 "m.add_polyline2d([(0, 0), (1, 0), (1, 1)])\n"
                                 "m.add_arc((0, 0), 1, -3.6353598455568295e-132, 120)\n"
                                 "d.saveas(sys.argv[1])\n"
                                 "t = open(sys.argv[1]).read()\n"
                                 "i = t.index('POLYLINE\\n')\n"
                                 "head = t[i:t.index('100\\nAcDb2dPolyline\\n', i)]\n"
                                 "moved = head.replace('100\\nAcDbEntity\\n', ' 66\\n1\\n100\\nAcDbEntity\\n')\n"
                                 "t = t[:i] + moved + t[i + len(head):].replace(' 66\\n1\\n', '', 1)\n"
                                 "open(sys.argv[1], 'w').write(t)\n"
                                 "print('ok')\n",
                                 {path}),
            QStringList{QStringLiteral("ok")});
  write(QStringLiteral("save.scr"), "_QSAVE\n_EXIT\n");
  qsave(path);
  const QStringList first = facts(path);
  ASSERT_GE(first.size(), 4) << first.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(first[0], QStringLiteral("errors 0 fixes 0"));
  EXPECT_EQ(first[1], QStringLiteral("CMLSTYLE NoSuchStyle"));
  EXPECT_TRUE(first.contains(QStringLiteral("POLYLINE 3"))) << first.join(QLatin1Char('\n')).toStdString();
  qsave(path);
  EXPECT_EQ(facts(path), first);
}

// A lineweight that is none of the weights (a layer's -203, a line's 51) and an entity of a kind
// the program does not know whose layer name holds a 0 byte: the first save writes Default for the
// layer and ByLayer for the line, and the second save holds what the first did, handle seed and
// layers alike.
TEST_F(DxfSaveAgainTest, DamagedLineweightsAndAKeptEntitysLayerNameHoldFromSaveToSave)
{
  if (!noru::test::haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString path = file(QStringLiteral("damaged.dxf"));
  ASSERT_EQ(noru::test::runEzdxf(
              "import sys, ezdxf\n"
              "d = ezdxf.new('R2000')\n"
              "d.layers.add('WALLS', lineweight=211)\n"
              "d.modelspace().add_line((0, 0), (1, 1), dxfattribs={'layer': 'WALLS', 'lineweight': 50})\n"
              "d.saveas(sys.argv[1])\n"
              "t = open(sys.argv[1]).read()\n"
              "t = t.replace('370\\n211\\n', '370\\n-203\\n', 1).replace('370\\n50\\n', '370\\n51\\n', 1)\n"
              "i = t.index('  0\\nENDSEC\\n', t.index('ENTITIES'))\n"
              "kept = '  0\\nNORU_UNKNOWN\\n100\\nAcDbEntity\\n  8\\n0\\0\\n100\\nAcDbNoruUnknown\\n "
              "10\\n1.0\\n 20\\n2.0\\n 30\\n0.0\\n'\n"
              "open(sys.argv[1], 'w').write(t[:i] + kept + t[i:])\n"
              "print('ok')\n",
              {path}),
            QStringList{QStringLiteral("ok")});
  auto facts = [&] {
    return noru::test::runEzdxf("import sys, ezdxf\n"
                                "d = ezdxf.readfile(sys.argv[1])\n"
                                "print('HANDSEED', d.header.get('$HANDSEED'))\n"
                                "print('layers', '|'.join(sorted(repr(l.dxf.name) for l in d.layers)))\n"
                                "print('WALLS', d.layers.get('WALLS').dxf.lineweight)\n"
                                "for e in d.modelspace():\n"
                                "    print(e.dxftype(), e.dxf.lineweight if e.dxftype() == 'LINE' else '')\n",
                                {path});
  };
  write(QStringLiteral("save.scr"), "_QSAVE\n_EXIT\n");
  qsave(path);
  const QStringList first = facts();
  const QString said = first.join(QLatin1Char('\n'));
  EXPECT_TRUE(first.contains(QStringLiteral("WALLS -3"))) << said.toStdString();
  EXPECT_TRUE(first.contains(QStringLiteral("LINE -1"))) << said.toStdString();
  EXPECT_TRUE(first.contains(QStringLiteral("layers '0'|'Defpoints'|'WALLS'"))) << said.toStdString();
  qsave(path);
  EXPECT_EQ(facts().join(QLatin1Char('\n')).toStdString(), said.toStdString());
}
} // namespace
