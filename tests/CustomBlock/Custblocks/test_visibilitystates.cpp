// Visibility states of the block shown in a program drawing: the first visibility parameter of
// the active block's master graph is counted, named, read and switched.
#include "support/custblocks/custblocktestsupport.h"

#include "Custblocks/Database/VyCustBlockUtilsImpl.h"

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "cvydatabase.h"

#include <gtest/gtest.h>

using namespace noru::test;
using namespace noru::test::custblocks;

namespace
{
// A program drawing whose shown block the test chooses.
class ShownBlockDatabase : public CVyDatabase
{
  // Pairs with the define macro below and with rxInit in the fixture: together they give the class
  // the descriptor that the host hands out in databaseClass.
  ODRX_DECLARE_MEMBERS(ShownBlockDatabase);

public:
  bool SaveFile(const CVyFileData*, bool) override { return false; }
  bool LockFile(bool) override { return false; }
  CVyUnitsFormatter* GetUnitsFormatter() override { return nullptr; }
  CVyFileData* GetFileData() override { return nullptr; }
  void SetFileData(const CVyFileData&) const override {}
  OdGsModel* GetVyGsModel() override { return nullptr; }
  const OdGsModel* GetVyGsModel() const override { return nullptr; }
  void StartUndoRecord(const CVyString&) override {}
  CVyDatabaseHistory* GetDatabaseHistory() override { return nullptr; }
  // The one override the test steers: it answers whatever id the test last put into shown, so the
  // shown block changes without any view or layout.
  OdDbObjectId GetActiveBlockId() override { return shown; }
  bool IsModelLayoutActive() override { return true; }
  OdDbObjectId GetActiveViewportId() override { return OdDbObjectId(); }

  OdDbObjectId shown;
};
ODRX_CONS_DEFINE_MEMBERS(ShownBlockDatabase, OdDbDatabase, NEWOBJ_CONSTR)

class ShownBlockHost : public OdDbHostAppServices
{
public:
  // createDatabase builds its drawing from this class descriptor, which is why the result can be
  // held as a ShownBlockDatabase.
  OdRxClass* databaseClass() const override { return ShownBlockDatabase::desc(); }
};

class VisibilityStateTest : public CustBlockTest
{
protected:
  static void SetUpTestSuite()
  {
    CustBlockTest::SetUpTestSuite();
    // Registered after the base suite is set up and unregistered before it is torn down, because
    // the class derives from OdDbDatabase and needs that class registered around it.
    ShownBlockDatabase::rxInit();
  }
  static void TearDownTestSuite()
  {
    ShownBlockDatabase::rxUninit();
    CustBlockTest::TearDownTestSuite();
  }

  CVyCustBlockUtilsImpl utils;
  OdStaticRxObject<ShownBlockHost> host;
};

TEST_F(VisibilityStateTest, TheShownBlocksStatesAreCountedNamedAndSwitched)
{
  OdSmartPtr<ShownBlockDatabase> db = host.createDatabase(true, OdDb::kEnglish);
  OdDbObjectId window;
  {
    // The inner scope releases the table and the record, opened for writing, before the queries
    // below run.
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(L"Window");
    window = table->add(record);
  }
  // Not customizable yet: no states, and the named queries say why.
  db->shown = window;
  EXPECT_EQ(utils.GetVisibilityStateCount(window), 0u);
  EXPECT_THROW(utils.GetVisibilityStateName(window, 0), OdError);
  {
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    // A parameter of another kind goes in first, so the search has to pick by type and not simply
    // take the first node.
    graph->AppendNode(CVyCustBlockPointParameter::createObject());
    CVyCustBlockVisibilityParameterPtr states = CVyCustBlockVisibilityParameter::createObject();
    graph->AppendNode(states);
    // States are indexed in the order added: Open 0, Closed 1, Half 2.
    states->AddState(L"Open", OdDbObjectIdArray(), CVyIntArray());
    states->AddState(L"Closed", OdDbObjectIdArray(), CVyIntArray());
    states->AddState(L"Half", OdDbObjectIdArray(), CVyIntArray());
    ASSERT_TRUE(storage->AppendMasterBlock(window, graph));
  }
  // Any object of the drawing stands for it: the shown block decides.
  EXPECT_EQ(utils.GetVisibilityStateCount(db->getModelSpaceId()), 3u);
  EXPECT_EQ(utils.GetVisibilityStateName(window, 1), CVyString(L"Closed"));
  // Nothing has chosen a state yet, so the first one added is active.
  EXPECT_EQ(utils.GetActiveVisibilityStateIndex(window), 0u);
  EXPECT_TRUE(utils.SetActiveVisibilityStateIndex(window, 2));
  EXPECT_EQ(utils.GetActiveVisibilityStateIndex(window), 2u);
  {
    CVyDbCustBlockGraphPtr graph;
    // The graph is handed back through the second argument, so the caller holds it as well as the
    // parameter found in it.
    OdSmartPtr<CVyCustBlockVisibilityParameter> parameter = utils.GetVisibilityParameter(db, graph, OdDb::kForRead);
    ASSERT_FALSE(parameter.isNull());
    EXPECT_EQ(parameter->GetBlockEditorState(), 2u);
    EXPECT_FALSE(graph.isNull()) << "the graph comes back to the caller";
  }
  // Another shown block, not customizable: no states.
  db->shown = db->getModelSpaceId();
  // The window still has its graph and its three states; passing its id does not help once another
  // block is shown.
  EXPECT_EQ(utils.GetVisibilityStateCount(window), 0u);
  // A drawing not of the program: none either.
  OdDbDatabasePtr plain = newDrawing();
  EXPECT_EQ(utils.GetVisibilityStateCount(plain->getModelSpaceId()), 0u);
}
} // namespace
