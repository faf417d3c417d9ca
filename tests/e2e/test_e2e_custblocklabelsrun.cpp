// Batch runs of the program in a block-editing session: CBVALUETABLE asks again after a pick that
// is no table element and opens the table on the next; the annotation edit queued on a labelled
// element reaches the element's label editor, which opens the note editor on the label.
#include <gtest/gtest.h>

#include "custblocksrun.h"

namespace
{
using namespace noru::test;

class CustBlockLabelsRunTest : public CustBlocksModuleRunTest
{};

TEST_F(CustBlockLabelsRunTest, AWrongPickIsRefusedAndAskedAgainUntilATableElementIsPicked)
{
  OdDbDatabasePtr db = newDrawing();
  save(db, QStringLiteral("table.dxf"));
  // (10,0) lies on the width element, (30,0) on the table element.
  const RunResult result = runScript("NORUTESTTABLEBLOCK\nTable\n_BEDIT\nTable\nCBVALUETABLE\n10,0\n30,0\n"
                                     "NORUTESTTABLEINFO\n_BCLOSE\n_EXIT\n",
                                     QStringLiteral("table.dxf"));
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  const QString out = said(result);
  const int refused = out.indexOf(QStringLiteral("No Table element found."));
  EXPECT_GE(refused, 0) << out.toStdString();
  EXPECT_GT(out.indexOf(QStringLiteral("Specify Table element: 30,0"), refused), refused) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("Command: NORUTESTTABLEINFO"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("Block editor closed"))) << out.toStdString();
}

TEST_F(CustBlockLabelsRunTest, TheQueuedAnnotationEditReachesTheLabelEditorOfTheElement)
{
  OdDbDatabasePtr db = newDrawing();
  save(db, QStringLiteral("labels.dxf"));
  // A script cannot type into the note editor: it waits there until the script ends.
  const RunResult result = runScript("NORUTESTGRIPBLOCK\nWindow\n_BEDIT\nWindow\nNORUTESTEDITLABEL\n1\n",
                                     QStringLiteral("labels.dxf"));
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  const QString out = said(result);
  EXPECT_TRUE(out.contains(QStringLiteral("Command: _EDITANNOTATION"))) << out.toStdString();
  EXPECT_FALSE(out.contains(QStringLiteral("The object is not an annotation."))) << out.toStdString();
  EXPECT_FALSE(out.contains(QStringLiteral("No label found"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("labels Position1 others "))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("EDITANNOTATION: The script ended while a command waits for input.")))
    << "the note editor was open on the label: " << out.toStdString();
}
// CBELEMENTEDIT on the labelled point element, picked where the block's line ends under it, runs
// the element's double-click command: the annotation edit, which opens the note editor on its
// label; a pick on nothing is refused and asked again.
TEST_F(CustBlockLabelsRunTest, ElementEditOnALabelledElementRunsItsAnnotationEdit)
{
  OdDbDatabasePtr db = newDrawing();
  save(db, QStringLiteral("labels.dxf"));
  const RunResult result = runScript("NORUTESTGRIPBLOCK\nWindow\n_BEDIT\nWindow\nCBELEMENTEDIT\n200,200\n20,0\n",
                                     QStringLiteral("labels.dxf"));
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  const QString out = said(result);
  const int refused = out.indexOf(QStringLiteral("No valid element found"));
  EXPECT_GE(refused, 0) << out.toStdString();
  // The queued command runs without its name echoed; the note editor waits on the label.
  EXPECT_FALSE(out.contains(QStringLiteral("The object is not an annotation."))) << out.toStdString();
  EXPECT_GT(out.indexOf(QStringLiteral("EDITANNOTATION: The script ended while a command waits for input."), refused),
            refused)
    << "the note editor was open on the label: " << out.toStdString();
}
} // namespace
