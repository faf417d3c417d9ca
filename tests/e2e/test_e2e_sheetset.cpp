// The sheet set module in the running program: the start table loads "TD_Sm" (its classes are
// there before any add-in registers them), a sheet set made through its manager is saved as a
// ".dst" and a second run reads the same sheets and properties back; a drawing given its sheet's
// record holds the record's seven entries when saved, counting each full write, and is found
// among the open documents by its exact path only. A copy of the install without "TD_Sm" says
// at start that Sheetgroups needs it, NEWSHEETSET says why it is not there, and the rest of the
// run works.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

constexpr int kBoundMs = 30000;

class SheetSetRun : public ProgramRunTest
{
protected:
  RunResult runScript(const QByteArray& script)
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = kBoundMs;
    const RunResult result =
      run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestSheetSet.tx"),
           QStringLiteral("-b"), QStringLiteral("run.scr")},
          options);
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit) << result.err.toStdString();
    EXPECT_FALSE(result.timedOut) << result.out.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
    return result;
  }

  static QStringList linesStarting(const QString& out, const QString& prefix)
  {
    QStringList lines;
    for (const QString& line : out.split(QLatin1Char('\n')))
      if (line.trimmed().startsWith(prefix))
        lines << line.trimmed();
    return lines;
  }
};

TEST_F(SheetSetRun, ASheetSetSavedInOneRunReadsTheSameInTheNext)
{
  const QByteArray dst = file(QStringLiteral("Tower.dst")).toUtf8();
  const RunResult made = runScript("NORUTESTSHEETSETMAKE\n" + dst + "\n");
  EXPECT_TRUE(made.out.contains(QStringLiteral("sheet set module loaded"))) << made.out.toStdString();
  EXPECT_TRUE(made.out.contains(QStringLiteral("sheet set saved: ") + QString::fromUtf8(dst)))
    << made.out.toStdString();
  EXPECT_TRUE(read(QString::fromUtf8(dst)).contains(QStringLiteral("\"AcSmSheetSet\"")));

  const RunResult opened = runScript("NORUTESTSHEETSETREAD\n" + dst + "\n");
  EXPECT_TRUE(opened.out.contains(QStringLiteral("sheet set opened: Tower"))) << opened.out.toStdString();
  EXPECT_EQ(
    linesStarting(opened.out, QStringLiteral("sheet A-")),
    (QStringList{QStringLiteral("sheet A-101|Plan 1|Layout1|Plans Checked by=RB/2 Sheet note=first/2"),
                 QStringLiteral("sheet A-102|Plan 2|Layout2|Plans Checked by=RB/2 Sheet note=second/2")}))
    << opened.out.toStdString();
}

TEST_F(SheetSetRun, ADrawingSavedWithItsSheetRecordHoldsTheSevenEntriesAndCountsWrites)
{
  const QByteArray dst = file(QStringLiteral("Tower.dst")).toUtf8();
  runScript("NORUTESTSHEETSETMAKE\n" + dst + "\n");
  const RunResult result = runScript("_SAVEAS\nDXF\n2018\nfirst.dxf\n"
                                     "NORUTESTSHEETSETRECORD\n" +
                                     dst +
                                     "\n"
                                     "_SAVEAS\nDXF\n2018\nsecond.dxf\n"
                                     "NORUTESTSHEETSETRECORD\n" +
                                     dst +
                                     "\n"
                                     "_SAVEAS\nDXF\n2018\nthird.dxf\n");
  EXPECT_EQ(linesStarting(result.out, QStringLiteral("record")),
            (QStringList{QStringLiteral("record UpdateCount 1"), QStringLiteral("record UpdateCount 2")}))
    << result.out.toStdString();
  EXPECT_EQ(
    linesStarting(result.out, QStringLiteral("open document")),
    (QStringList{QStringLiteral("open document exact: yes"), QStringLiteral("open document upper: no"),
                 QStringLiteral("open document any mode: yes read-only no"),
                 QStringLiteral("open document exact: yes"), QStringLiteral("open document upper: no"),
                 QStringLiteral("open document any mode: yes read-only no")}))
    << result.out.toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const char* script =
    "import sys, ezdxf\n"
    "d = ezdxf.readfile(sys.argv[1])\n"
    "s = d.rootdict.get('AcSheetSetData')\n"
    "print('record', 'none' if s is None else len(s))\n"
    "for name, x in sorted(s.items()):\n"
    "    t = x.tags[0]\n"
    "    v = t.value if name in ('UpdateCount', 'LayoutName') else ('set' if t.value != '' else 'empty')\n"
    "    print(name, t.code, v)\n";
  const QStringList expected{QStringLiteral("record 7"),
                             QStringLiteral("LayoutHandle 1 set"),
                             QStringLiteral("LayoutName 1 Layout1"),
                             QStringLiteral("ShSetFileName 1 set"),
                             QStringLiteral("ShSetVersion 90 set"),
                             QStringLiteral("SheetDwgName 1 set"),
                             QStringLiteral("UpdateCount 90 %1"),
                             QStringLiteral("UpdateTime 1 set")};
  for (const int count : {1, 2}) {
    QStringList want = expected;
    want[6] = want[6].arg(count);
    const QString saved = file(count == 1 ? QStringLiteral("second.dxf") : QStringLiteral("third.dxf"));
    EXPECT_EQ(runEzdxf(script, {saved}), want) << count;
  }
  // The sheet set file names the drawing's sheet too.
  EXPECT_TRUE(read(QString::fromUtf8(dst)).contains(QStringLiteral("\"Plan\"")));
}
// The sheet group module from the start table publishes its service once the main window
// exists; a batch run reaches it through the kernel.
TEST_F(SheetSetRun, TheSheetGroupServiceIsPublishedInARun)
{
  const RunResult result = runScript("NORUTESTSHEETSERVICE\n");
  EXPECT_EQ(linesStarting(result.out, QStringLiteral("sheet set service:")),
            QStringList{"sheet set service: yes"})
    << result.out.toStdString();
  EXPECT_EQ(linesStarting(result.out, QStringLiteral("open sheet sets:")), QStringList{"open sheet sets: 0"})
    << result.out.toStdString();
  EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
}

// A drawing whose sheet set was moved next to it, opened with SSLOCATE and SSMAUTOOPEN at 1 (their
// defaults): the sheet set is found beside the drawing, opened in the palette, and the drawing's
// record names it where it is now.
TEST_F(SheetSetRun, AMovedSheetSetIsFoundBesideItsDrawingAndTheRecordFollows)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  QDir().mkpath(file(QStringLiteral("A/old")));
  QDir().mkpath(file(QStringLiteral("B")));
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.new('R2018')\n"
                     "d.layout('Layout1').add_viewport(center=(5, 5), size=(4, 3), view_center_point=(0, 0), "
                     "view_height=10)\n"
                     "d.saveas(sys.argv[1])\n"
                     "print('made')\n",
                     {file(QStringLiteral("A/plan.dxf"))}),
            QStringList{QStringLiteral("made")});
  const QByteArray oldDst = file(QStringLiteral("A/old/Tower.dst")).toUtf8();
  const QByteArray moved = file(QStringLiteral("B/plan.dxf")).toUtf8();
  write(QStringLiteral("record.scr"), "NORUTESTSHEETSETMAKE\n" + oldDst + "\nNORUTESTSHEETSETRECORD\n" +
                                        oldDst + "\nNORUTESTSHEETFIELD\n_SAVEAS\nDXF\n2018\n" + moved + "\n");
  RunOptions options;
  options.timeoutMs = kBoundMs;
  const RunResult recorded =
    run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestSheetSet.tx"),
         QStringLiteral("-b"), QStringLiteral("record.scr"), file(QStringLiteral("A/plan.dxf"))},
        options);
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err.toStdString();
  ASSERT_TRUE(recorded.out.contains(QStringLiteral("record UpdateCount 1"))) << recorded.out.toStdString();
  ASSERT_TRUE(QFile::exists(QString::fromUtf8(moved)));
  // The sheet set goes where the drawing went; nothing is left at the old places.
  const QString besideDst = file(QStringLiteral("B/Tower.dst"));
  ASSERT_TRUE(QFile::rename(QString::fromUtf8(oldDst), besideDst));
  ASSERT_TRUE(QFile::remove(file(QStringLiteral("A/plan.dxf"))));

  // Opened with _OPEN, as a user opens it.
  write(QStringLiteral("open.scr"), "_OPEN\n" + moved + "\nNORUTESTSHEETSERVICE\n_SAVEAS\nDXF\n2018\n" +
                                      file(QStringLiteral("B/out.dxf")).toUtf8() + "\n");
  const RunResult opened =
    run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestSheetSet.tx"),
         QStringLiteral("-b"), QStringLiteral("open.scr")},
        options);
  ASSERT_EQ(opened.exitCode, 0) << opened.err.toStdString();
  EXPECT_TRUE(opened.out.contains(QStringLiteral("open sheet sets: 1"))) << opened.out.toStdString();
  const QStringList record =
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "r = d.rootdict.get('AcSheetSetData')\n"
             "for name in ('ShSetFileName', 'SheetDwgName'):\n"
             "    x = r.get(name) if r else None\n"
             "    print(name, x.tags[0].value if x is not None and len(x.tags) else '-')\n",
             {file(QStringLiteral("B/out.dxf"))});
  EXPECT_TRUE(record.contains(QStringLiteral("ShSetFileName ") + besideDst))
    << record.join('\n').toStdString();
  // The sheet field on the sheet's layout reads its number and title in the saved drawing.
  EXPECT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.readfile(sys.argv[1])\n"
                     "for e in d.layout('Layout1').query('MTEXT'):\n"
                     "    print(e.text)\n",
                     {file(QStringLiteral("B/out.dxf"))}),
            QStringList{QStringLiteral("A-01 - Plan")});
}
TEST_F(SheetSetRun, WithoutTheSheetSetModuleSheetgroupsSaysWhyAndTheRestOfTheRunWorks)
{
  const QString refusal = QStringLiteral("noru: Sheetgroups needs the TD_Sm module, which could not be loaded");
  const QString unavailable =
    QStringLiteral("NEWSHEETSET is not available: Sheetgroups needs the TD_Sm module, which could not be loaded.");
  const struct
  {
    const char* install;
    QStringList leftOut;
    bool refused;
  } rows[] = {
    {"whole", {}, false},
    {"without-sheetsets", {QStringLiteral("TD_Sm")}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.install);
    const QString saved = QStringLiteral("out-%1.dxf").arg(QLatin1String(row.install));
    // The whole install's NEWSHEETSET would open its wizard; only the refusing one is asked.
    write(QStringLiteral("run.scr"), QByteArray(row.refused ? "NEWSHEETSET\n" : "") +
                                       "LINE\n0,0\n10,0\n\n_SAVEAS\nDXF\n2018\n" + saved.toUtf8() + "\n");
    RunOptions options;
    options.timeoutMs = kBoundMs;
    options.program = installCopy(QString::fromLatin1(row.install), row.leftOut);
    const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options);
    ASSERT_FALSE(result.timedOut) << result.out.toStdString();
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.err.contains(refusal), row.refused) << result.err.toStdString();
    EXPECT_EQ(result.out.contains(unavailable), row.refused) << result.out.toStdString();
    EXPECT_FALSE(result.out.contains(QStringLiteral("Unrecognized command NEWSHEETSET"))) << result.out.toStdString();
    if (haveEzdxf())
      EXPECT_TRUE(ezdxfFacts(file(saved)).contains(QStringLiteral("LINE 0,0 10,0"))) << result.out.toStdString();
  }
}
} // namespace
