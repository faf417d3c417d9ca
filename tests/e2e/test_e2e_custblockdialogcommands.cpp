// The block editor's dialog commands in batch runs of the program with its Custblocks module:
// in a session CBVISIBILITY and CBCYCLEORDER open their dialogs, which a batch run cancels
// without waiting and without changing the block; a block without a visibility element gets
// "No visibility element found"; outside a session the commands refuse.
#include <gtest/gtest.h>

#include "custblocksrun.h"

namespace
{
using namespace noru::test;

class CustBlockDialogCommandsRunTest : public CustBlocksModuleRunTest
{
protected:
  RunResult runOnNewDrawing(const QByteArray& script)
  {
    OdDbDatabasePtr db = newDrawing();
    save(db, QStringLiteral("dialogs.dxf"));
    return runScript(script, QStringLiteral("dialogs.dxf"));
  }
};

#define EXPECT_SAID(result, text)                                                    \
  EXPECT_TRUE(said(result).contains(text)) << QString(text).toStdString() << " in\n" \
                                           << said(result).toStdString()

TEST_F(CustBlockDialogCommandsRunTest, TheDialogCommandsAnswerInAndOutsideASessionWithoutWaiting)
{
  struct Row
  {
    const char* script;
    const char* said;
    const char* notSaid;
  };
  const Row rows[] = {
    {"NORUTESTGRIPBLOCK\nWindow\n_BEDIT\nWindow\nCBVISIBILITY\nCBCYCLEORDER\nNORUTESTSTATELIST\n_BCLOSE\n",
     "states A, B editor 0", "failed"},
    {"NORUTESTCUSTBLOCK\nPlain\n_BEDIT\nPlain\nCBVISIBILITY\n", "No visibility element found", nullptr},
    {"CBVISIBILITY\n", "CBVISIBILITY command is active in block editor only", nullptr},
    {"CBCYCLEORDER\n", "CBCYCLEORDER command is active in block editor only", nullptr},
  };
  for (const Row& row : rows) {
    const RunResult result = runOnNewDrawing(row.script);
    ASSERT_FALSE(result.timedOut) << row.script << said(result).toStdString();
    EXPECT_SAID(result, QString::fromLatin1(row.said));
    if (row.notSaid)
      EXPECT_FALSE(said(result).contains(QString::fromLatin1(row.notSaid))) << said(result).toStdString();
  }
}
} // namespace
