// CBVALUETABLE in batch runs of the program: on a block without a table activity it says so and
// asks nothing, outside the block editor it refuses, and its dialog never waits in a batch run,
// which leaves the table as it was.
#include <gtest/gtest.h>

#include "custblocksrun.h"

namespace
{
using namespace noru::test;

class CustBlockValueTableRunTest : public CustBlocksModuleRunTest
{};

TEST_F(CustBlockValueTableRunTest, OnABlockWithoutATableActivityTheCommandSaysSoAndAsksNothing)
{
  OdDbDatabasePtr db = newDrawing();
  save(db, QStringLiteral("plain.dxf"));
  // Nothing is asked: the line after the command is the next command.
  const RunResult result =
    runScript("NORUTESTGRIPBLOCK\nWindow\n_BEDIT\nWindow\nCBVALUETABLE\nNORUTESTTABLEINFO\n"
              "_BCLOSE\nCBVALUETABLE\n_EXIT\n",
              QStringLiteral("plain.dxf"));
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_TRUE(said(result).contains(QStringLiteral("No Table activity found.\nCommand: NORUTESTTABLEINFO")))
    << said(result).toStdString();
  EXPECT_TRUE(said(result).contains(QStringLiteral("CBVALUETABLE command is active in block editor only")))
    << said(result).toStdString();
}

TEST_F(CustBlockValueTableRunTest, ABatchRunNeverWaitsOnTheDialogAndLeavesTheTableAsItWas)
{
  OdDbDatabasePtr db = newDrawing();
  save(db, QStringLiteral("batch.dxf"));
  const RunResult result = runScript("NORUTESTTABLEBLOCK\nTable\n_BEDIT\nTable\nCBVALUETABLE\n30,0\n"
                                     "NORUTESTTABLEINFO\n_BCLOSE\n_EXIT\n",
                                     QStringLiteral("batch.dxf"));
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(said(result).count(QStringLiteral("columns Width states Short=10 Long=20 unmatched Unmatched")),
            6)
    << said(result).toStdString();
  EXPECT_TRUE(said(result).contains(QStringLiteral("Block editor closed"))) << said(result).toStdString();
}
} // namespace
