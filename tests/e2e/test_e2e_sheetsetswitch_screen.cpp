// noru started with "-set" as a new user starts it (its own home and user-data folder), on an X
// server (label gl): the palette is shown with the set (SSMSTATE 1, kept by the start-up script
// in a drawing read back by ezdxf); a damaged file given with "-set" is said with OPENSHEETSET's
// message.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class SheetSetSwitchTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !haveEzdxf())
      GTEST_SKIP() << "needs a display and ezdxf";
  }
};

TEST_F(SheetSetSwitchTest, TheSetIsShownInThePaletteAndADamagedOneIsSaid)
{
  const QString dst = file(QStringLiteral("Tower.dst"));
  write(QStringLiteral("make.scr"), "NORUTESTSHEETSETMAKE\n" + dst.toUtf8() + "\n");
  RunOptions batch;
  batch.timeoutMs = 30000;
  const RunResult made =
    run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestSheetSet.tx"), QStringLiteral("-b"),
         QStringLiteral("make.scr")},
        batch);
  ASSERT_TRUE(QFileInfo::exists(dst)) << made.out.toStdString() << made.err.toStdString();

  // On the display: the start-up script keeps SSMSTATE in USERI1 of a drawing it saves.
  write(QStringLiteral("state.scr"), "(setvar \"USERI1\" (getvar \"SSMSTATE\"))\n_SAVEAS\nDXF\n2018\nstate.dxf\n_EXIT\n");
  RunOptions screen;
  screen.keepDisplay = true;
  screen.platform = QStringLiteral("xcb");
  screen.timeoutMs = 60000;
  screen.extra.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
  const RunResult shown =
    run({QStringLiteral("-nologo"), QStringLiteral("-set"), dst, QStringLiteral("-b"), QStringLiteral("state.scr")},
        screen);
  EXPECT_FALSE(shown.timedOut) << shown.err.toStdString();
  EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
  EXPECT_EQ(runEzdxf("import sys, ezdxf\nprint(ezdxf.readfile(sys.argv[1]).header.get('$USERI1'))\n",
                     {file(QStringLiteral("state.dxf"))}),
            QStringList{QStringLiteral("1")})
    << "the palette is shown; " << shown.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Tower.ds$")))) << "the palette opened the set";

  // A damaged file: said as OPENSHEETSET says it (a run without a display answers no dialog).
  const QString damaged = file(QStringLiteral("Damaged.dst"));
  write(QStringLiteral("Damaged.dst"), "not a sheet set\n");
  write(QStringLiteral("end.scr"), "_EXIT\n");
  const RunResult refused =
    run({QStringLiteral("-nologo"), QStringLiteral("-set"), damaged, QStringLiteral("-b"), QStringLiteral("end.scr")},
        batch);
  EXPECT_FALSE(refused.timedOut) << refused.err.toStdString();
  EXPECT_EQ(refused.exitCode, 0) << refused.err.toStdString();
  EXPECT_TRUE((refused.out + refused.err)
                .contains(QStringLiteral("The sheet set file \"%1\" could not be opened.").arg(QDir::toNativeSeparators(damaged))))
    << refused.out.toStdString() << refused.err.toStdString();
}
} // namespace
