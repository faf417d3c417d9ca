// The authoring entities of a block-editing session in the running program, saved while the
// session is open: the drawing read back by ezdxf holds each kind under its DXF name, and a
// second run that opens and saves that drawing again keeps them.
#include <gtest/gtest.h>

#include "custblocksrun.h"

namespace
{
using namespace noru::test;

// The DXF names of the entities of every block, counted.
const char kKinds[] = R"(
import sys, collections
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
seen = collections.Counter()
for b in doc.blocks:
    for e in b:
        seen[e.dxftype()] += 1
for name, n in sorted(seen.items()):
    print(name, n)
)";

using CustBlockEntitiesRunTest = CustBlocksModuleRunTest;

TEST_F(CustBlockEntitiesRunTest, AuthoringEntitiesSavedInASessionAreKeptByTheDrawingAndItsReopening)
{
  OdDbDatabasePtr db = newDrawing();
  save(db, QStringLiteral("edit.dxf"));
  const RunResult first = runScript("NORUTESTGRIPBLOCK\nWindow\n_BEDIT\nWindow\n_QSAVE\n_BCLOSE\n_EXIT\n_No\n",
                                    QStringLiteral("edit.dxf"));
  ASSERT_FALSE(first.timedOut) << said(first).toStdString();
  EXPECT_EQ(first.exitCode, 0) << said(first).toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList saved = runEzdxf(kKinds, {file(QStringLiteral("edit.dxf"))});
  // The test module's block: point, flip and visibility parameters, their grips.
  for (const char* kind : {"CUSTBLOCKPOINTPARAMETERENTITY 1", "CUSTBLOCKFLIPPARAMETERENTITY 1",
                           "CUSTBLOCKVISIBILITYPARAMETERENTITY 1", "VY_BLOCK_BASE_GRIP_ENTITY 1",
                           "VY_BLOCK_FLIP_GRIP_ENTITY 1"})
    EXPECT_TRUE(saved.contains(QString::fromUtf8(kind))) << kind << " in\n" << saved.join('\n').toStdString();

  const RunResult second = runScript("_QSAVE\n_EXIT\n", QStringLiteral("edit.dxf"));
  ASSERT_FALSE(second.timedOut) << said(second).toStdString();
  EXPECT_EQ(second.exitCode, 0) << said(second).toStdString();
  const QStringList again = runEzdxf(kKinds, {file(QStringLiteral("edit.dxf"))});
  for (const QString& line : saved)
    if (line.startsWith(QStringLiteral("CUSTBLOCK")) || line.startsWith(QStringLiteral("VY_BLOCK_")))
      EXPECT_TRUE(again.contains(line)) << line.toStdString() << " in\n" << again.join('\n').toStdString();
}
} // namespace
