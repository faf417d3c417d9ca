// The authoring entities of a block-editing session in the running program are the editor's
// working objects: a drawing saved while the session is open holds none of them, nor the session's
// copy, and the edited block with its graph is kept; a second run that opens and saves that
// drawing again keeps the same.
#include <gtest/gtest.h>

#include "custblocksrun.h"

namespace
{
using namespace noru::test;

// The DXF names of the entities of every block, counted, and the block of every graph.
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
names = {r.dxf.handle: r.dxf.name for r in doc.block_records}
for o in doc.objects:
    if o.dxftype() == 'VY_BLOCK_GRAPH':
        print('graph', names.get(next((t.value for t in o.xtags.subclasses[1] if t.code == 330), None)))
)";

using CustBlockEntitiesRunTest = CustBlocksModuleRunTest;

TEST_F(CustBlockEntitiesRunTest, AuthoringEntitiesOfASessionStayOutOfTheDrawingSavedDuringIt)
{
  OdDbDatabasePtr db = newDrawing();
  save(db, QStringLiteral("edit.dxf"));
  const RunResult first = runScript("NORUTESTGRIPBLOCK\nWindow\n_BEDIT\nWindow\n_QSAVE\n_BCLOSE\n_EXIT\n_No\n",
                                    QStringLiteral("edit.dxf"));
  ASSERT_FALSE(first.timedOut) << said(first).toStdString();
  EXPECT_EQ(first.exitCode, 0) << said(first).toStdString();
  // The session had them: point, flip and visibility parameters, their grips and actions.
  EXPECT_TRUE(said(first).contains(QStringLiteral("Editing block Window: 7 authoring entities."))) << said(first).toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList saved = runEzdxf(kKinds, {file(QStringLiteral("edit.dxf"))});
  for (const QString& line : saved)
    EXPECT_FALSE(line.startsWith(QStringLiteral("CUSTBLOCK")) || line.startsWith(QStringLiteral("VY_BLOCK_")))
      << line.toStdString() << " in\n" << saved.join('\n').toStdString();
  EXPECT_TRUE(saved.contains(QStringLiteral("graph Window"))) << saved.join('\n').toStdString();

  const RunResult second = runScript("_QSAVE\n_EXIT\n", QStringLiteral("edit.dxf"));
  ASSERT_FALSE(second.timedOut) << said(second).toStdString();
  EXPECT_EQ(second.exitCode, 0) << said(second).toStdString();
  const QStringList again = runEzdxf(kKinds, {file(QStringLiteral("edit.dxf"))});
  EXPECT_EQ(again, saved) << again.join('\n').toStdString();
}
} // namespace
