// TILEMODE inside the block editor: the switch is refused and the layouts stay as they were;
// outside it the switch goes through the layouts.
#include "DbBlockTableRecord.h"
#include "cvycustblockutils.h"
#include "support/documents/drawingtestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;
using namespace noru::test::documents;

namespace
{
// The customizable-block service with an editor that is open or not; it notes what it was asked.
class BlockEditor : public CVyCustBlockUtils
{
public:
  bool open = false;
  std::vector<CVyString> asked;
  bool AlertChangingVariableIsNotAllowedInsideEditor(CVyDocument*, const CVyString& name) override
  {
    asked.push_back(name);
    return open;
  }
};
} // namespace

TEST_F(DrawingTest, TileModeRefusedInsideTheBlockEditor)
{
  BlockEditor editor;
  CVyDatabaseImplPtr db = newDrawing();
  ASSERT_TRUE(db->OdDbDatabase::getTILEMODE());
  const OdDbObjectId model = db->currentLayoutId();

  editor.open = true;
  db->setTILEMODE(false);
  EXPECT_TRUE(db->OdDbDatabase::getTILEMODE());
  EXPECT_EQ(db->currentLayoutId(), model);
  EXPECT_EQ(editor.asked, (std::vector<CVyString>{L"TILEMODE"}));

  // The same value asks nothing.
  db->setTILEMODE(true);
  EXPECT_EQ(editor.asked.size(), 1u);

  editor.open = false;
  db->setTILEMODE(false);
  EXPECT_FALSE(db->OdDbDatabase::getTILEMODE());
  OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(db->getPaperSpaceId().safeOpenObject());
  EXPECT_EQ(db->currentLayoutId(), paper->getLayoutId());
}
