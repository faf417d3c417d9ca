// The property palette's "Custom" rows of a customizable block reference scaled 2, 2, 2, read and
// written through the property framework in batch runs of the program with its Custblocks
// module: a distance of 10 reads 20 and writing 30 hands the parameter 15; an angle reads and is
// written unscaled; a second run on the saved drawing reads what the first wrote.
#include <gtest/gtest.h>

#include "custblocksrun.h"

namespace
{
using namespace noru::test;

class CustBlockPropertiesRunTest : public CustBlocksModuleRunTest
{
};

#define EXPECT_SAID(result, text) \
  EXPECT_TRUE(said(result).contains(text)) << QString(text).toStdString() << " in\n" << said(result).toStdString()

TEST_F(CustBlockPropertiesRunTest, ScaledCustomRowsReadAndWriteDistancesScaledAndAnglesNotAndTheSavedDrawingKeepsThem)
{
  OdDbDatabasePtr db = newDrawing();
  save(db, QStringLiteral("rows.dxf"));
  const RunResult first = runScript("NORUTESTROWSBLOCK\nRows\n"
                                    "NORUTESTCUSTOMROWS\ndistance\n30\n"
                                    "NORUTESTCUSTOMROWS\nangle\n0.5\n"
                                    "_QSAVE\n_EXIT\n",
                                    QStringLiteral("rows.dxf"));
  ASSERT_FALSE(first.timedOut) << said(first).toStdString();
  EXPECT_EQ(first.exitCode, 0) << said(first).toStdString();
  // Read before the first write: twice the stored 10; the quarter turn as it is.
  EXPECT_SAID(first, QStringLiteral("custom distance Distance1 = 20\n"));
  EXPECT_SAID(first, QStringLiteral("custom angle Angle1 = 1.57079632679\n"));
  EXPECT_SAID(first, QStringLiteral("set distance 30 taken"));
  EXPECT_SAID(first, QStringLiteral("parameter distance holds 15\n"));
  EXPECT_SAID(first, QStringLiteral("custom distance Distance1 = 30\n"));
  EXPECT_SAID(first, QStringLiteral("set angle 0.5 taken"));
  EXPECT_SAID(first, QStringLiteral("parameter angle holds 0.5\n"));

  const RunResult second = runScript("NORUTESTCUSTOMROWS\n.\n_EXIT\n", QStringLiteral("rows.dxf"));
  ASSERT_FALSE(second.timedOut) << said(second).toStdString();
  EXPECT_EQ(second.exitCode, 0) << said(second).toStdString();
  EXPECT_SAID(second, QStringLiteral("custom distance Distance1 = 30\n"));
  EXPECT_SAID(second, QStringLiteral("custom angle Angle1 = 0.5\n"));
}
} // namespace
