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
} // namespace
