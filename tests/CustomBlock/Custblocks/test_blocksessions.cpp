// The block service's sessions per document, the property palette's class filter, the block
// editor's authoring entities in selections, visibility-state errors, cycling points and the
// test window's bookkeeping.
#include "support/custblocks/custblocktestsupport.h"

#include "Custblocks/Database/VyBlockInstanceDraggingPreviewOverride.h"
#include "Custblocks/Database/VyCustBlockTestData.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Properties/VyPropertyBlockPE.h"
#include "Custblocks/Utils/VyCustBlockElementUtils.h"

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "MemoryStream.h"
#include "OdError.h"
#include "support/services/hubtestsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace noru::test;
using namespace noru::test::custblocks;

namespace
{
// A property extension of one kind of authoring entity.
class TestEditorEntityPE : public CVyPropertyBlockEditorEntityPE
{
public:
  ODRX_DECLARE_MEMBERS(TestEditorEntityPE);
};
// The class gets a descriptor but no way to create objects through it, which is enough here
// because the tests use nothing but its desc().
ODRX_NO_CONS_DEFINE_MEMBERS(TestEditorEntityPE, CVyPropertyBlockEditorEntityPE)

class BlockSessionTest : public CustBlockTest
{
protected:
  // Each class is registered after its parent, because rxInit of a derived class needs the
  // parent's descriptor: entity, parameter, two-point parameter, linear parameter, and likewise
  // action before move action. A new class has to be put below its parent here and at the mirrored
  // place in TearDownTestSuite.
  static void SetUpTestSuite()
  {
    CustBlockTest::SetUpTestSuite();
    CVyDbCustBlockEntity::rxInit();
    CVyDbCustBlockParameterEntity::rxInit();
    CVyDbCustBlock2PointParameterEntity::rxInit();
    CVyDbCustBlockLinearParameterEntity::rxInit();
    CVyDbCustBlockActionEntity::rxInit();
    CVyDbCustBlockMoveActionEntity::rxInit();
    // The editor entities' and the block references' extensions are of the property kit's.
    vyPropertyKitInit();
    CVyPropertyBlockEditorEntityPE::rxInit();
    CVyPropertyBlockInstancePE::rxInit();
    TestEditorEntityPE::rxInit();
  }
  static void TearDownTestSuite()
  {
    // Strictly the reverse of the registration, so that no parent goes while a derived class is
    // still registered.
    TestEditorEntityPE::rxUninit();
    CVyPropertyBlockInstancePE::rxUninit();
    CVyPropertyBlockEditorEntityPE::rxUninit();
    vyPropertyKitUninit();
    CVyDbCustBlockMoveActionEntity::rxUninit();
    CVyDbCustBlockActionEntity::rxUninit();
    CVyDbCustBlockLinearParameterEntity::rxUninit();
    CVyDbCustBlock2PointParameterEntity::rxUninit();
    CVyDbCustBlockParameterEntity::rxUninit();
    CVyDbCustBlockEntity::rxUninit();
    CustBlockTest::TearDownTestSuite();
  }
  // Adds an empty block. The table and the record are closed when the function returns, so callers
  // work with the id and open the block again as they need.
  static OdDbObjectId block(OdDbDatabase* db, const OdString& name)
  {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(name);
    return table->add(record);
  }
  static OdDbObjectId append(const OdDbObjectId& blockId, OdDbEntity* entity)
  {
    OdDbBlockTableRecordPtr record = blockId.safeOpenObject(OdDb::kForWrite);
    return record->appendOdDbEntity(entity);
  }

  // Sessions are held by this object and the framework makes a new fixture for each test, so a
  // session left open in one test is not seen by the next.
  CVyCustBlockUtilsImpl utils;
  services::StaticDocument first;
  services::StaticDocument second;
};

TEST_F(BlockSessionTest, ASessionBelongsToItsDocumentUntilItEnds)
{
  OdDbDatabasePtr db = newDrawing();
  const OdDbObjectId window = block(db, L"Window");
  const OdDbObjectId door = block(db, L"Door");
  EXPECT_FALSE(utils.IsBEDITActive(&first));
  // True means that the command was refused: it is the answer without a session, and the same call
  // gives false once one is open.
  EXPECT_TRUE(utils.AlertCommandIsAllowedInsideEditorOnly(&first, CVyString(L"BCLOSE"), false));

  // The second argument is the block being shown and the third the block being edited. They come
  // back as the current and the original block in the checks below.
  utils.AfterBEDITStarted(&first, db->getModelSpaceId(), window, false);
  EXPECT_TRUE(utils.IsBEDITActive(&first));
  EXPECT_FALSE(utils.IsBEDITActive(&second));
  EXPECT_EQ(utils.GetOriginalBlockId(&first), window);
  EXPECT_EQ(utils.GetCurrentBlockId(&first), db->getModelSpaceId());
  EXPECT_TRUE(utils.GetOriginalBlockId(&second).isNull());
  EXPECT_FALSE(utils.AlertCommandIsAllowedInsideEditorOnly(&first, CVyString(L"BCLOSE"), false));
  // A second start while a session is open changes nothing.
  utils.AfterBEDITStarted(&first, db->getModelSpaceId(), door, true);
  EXPECT_EQ(utils.GetOriginalBlockId(&first), window);
  // Unlike a second start, this call does move the open session on to another block, from window
  // to door.
  utils.OnBEDITBlockChanged(&first, door);
  EXPECT_EQ(utils.GetOriginalBlockId(&first), door);

  utils.BeforeBEDITEnded(&first, true);
  EXPECT_FALSE(utils.IsBEDITActive(&first));
  // A document that goes away takes its session along.
  utils.AfterBEDITStarted(&second, db->getModelSpaceId(), window, false);
  utils.DocumentToBeDestroyed(&second);
  EXPECT_FALSE(utils.IsBEDITActive(&second));
  // The session of this document is already gone, and the next call has no document at all. Both
  // have to be harmless, and there is no result to check beyond getting past them.
  utils.BeforeBEDITEnded(&second, false);
  utils.BeforeBEDITEnded(nullptr, true);
}

TEST_F(BlockSessionTest, AMixedSelectionShowsTheAuthoringEntitiesAsOneKind)
{
  // The palette's filter, as the module's registry installs it at load.
  struct FilterInstalled
  {
    // The filter is a static setting that outlives the test, so it is tied to a local object: the
    // destructor clears it however the body is left.
    FilterInstalled() { CVyCustBlockUtilsImpl::SetPaletteFilter(&VyFilterCustomBlockPaletteClasses); }
    ~FilterInstalled() { CVyCustBlockUtilsImpl::SetPaletteFilter(nullptr); }
  } installed;
  const OdRxClass* entity = TestEditorEntityPE::desc();
  const OdRxClass* base = CVyPropertyBlockEditorEntityPE::GetBasePEClass();
  const OdRxClass* instance = CVyPropertyBlockInstancePE::desc();
  const OdRxClass* line = OdDbLine::desc();
  const OdRxClass* block = OdDbBlockTableRecord::desc();
  // In the first row the authoring class is taken out and the common base is added at the end,
  // giving line, block, base. A class that stands alone is left as it is. The flag does not say
  // whether the array was altered: the third row loses the instance class and still expects false,
  // while the rows that expect true are those where the base class came in.
  const struct
  {
    std::vector<const OdRxClass*> in;
    std::vector<const OdRxClass*> out;
    bool changed;
  } cases[] = {
    {{entity, line, block}, {line, block, base}, true},
    {{entity}, {entity}, false},
    {{instance, line}, {line}, false},
    {{instance}, {instance}, false},
    {{entity, instance}, {base}, true},
    {{}, {}, false},
  };
  // Counts the rows so that a failure names the one it belongs to.
  int n = 0;
  for (const auto& c : cases) {
    OdArray<const OdRxClass*> classes;
    for (const OdRxClass* cls : c.in)
      classes.append(cls);
    EXPECT_EQ(utils.FilterOutCustomBlocks(classes), c.changed) << n;
    EXPECT_EQ(std::vector<const OdRxClass*>(classes.begin(), classes.end()), c.out) << n;
    ++n;
  }
}

TEST_F(BlockSessionTest, AuthoringEntitiesLeaveSelectionsAndGiveTheirPoints)
{
  OdDbDatabasePtr db = newDrawing();
  const OdDbObjectId window = block(db, L"Window");
  CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  // A stretch frames what it stretches: its first selection has an area.
  CVyCustBlockActionPtr action = CVyCustBlockStretchAction::createObject();
  graph->AppendNode(action);
  OdArray<OdGePoint3d> frame;
  // The action entity below is expected to give these corners by index, so their order matters:
  // index 1 is (4, 1, 0).
  frame.append(OdGePoint3d(1, 1, 0));
  frame.append(OdGePoint3d(4, 1, 0));
  action->SetSelectionDefinition(0, &frame, false);
  ASSERT_TRUE(storage->AppendMasterBlock(window, graph));
  // Both ids are read while the objects are still held, because they are the only link from the
  // action entity to its action once the pointers are released. The releases close the graph and
  // the storage before the queries open them again.
  const OdDbObjectId graphId = graph->objectId();
  const int actionId = action->GetElementId();
  action.release();
  graph.release();
  storage.release();

  CVyDbCustBlockParameterEntityPtr parameterEntity = CVyDbCustBlockLinearParameterEntity::createObject();
  OdArray<OdGePoint3d> points;
  points.append(OdGePoint3d(0, 0, 0));
  points.append(OdGePoint3d(10, 0, 0));
  parameterEntity->SetDefinitionPoints(points);
  // The number belongs to no node of the graph; the search by element compares it with what the
  // entity holds. It has to differ from actionId, or the two searches at the end could not tell
  // the entities apart.
  parameterEntity->SetAssociatedElement(7);
  const OdDbObjectId p = append(window, parameterEntity);
  parameterEntity.release();
  CVyDbCustBlockActionEntityPtr actionEntity = CVyDbCustBlockMoveActionEntity::createObject();
  // This entity is given no points of its own. Graph id and element id together lead to the
  // stretch action, whose frame supplies the points asked for below.
  actionEntity->SetAssociatedGraph(graphId);
  actionEntity->SetAssociatedElement(actionId);
  const OdDbObjectId a = append(window, actionEntity);
  actionEntity.release();
  const OdDbObjectId l = append(window, OdDbLine::createObject());

  // The line stands between the two authoring entities, so the filter has to remove from both ends
  // and keep the middle.
  OdDbObjectIdArray ids;
  ids.append(p);
  ids.append(l);
  ids.append(a);
  EXPECT_TRUE(utils.FilterOutCustomBlockEntities(ids));
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0], l);
  EXPECT_FALSE(utils.FilterOutCustomBlockEntities(ids)) << "nothing left to drop";
  OdDbObjectIdArray only;
  only.append(p);
  only.append(a);
  // A selection may end up empty. The result is still true, since it reports that something was
  // dropped and not that something is left.
  EXPECT_TRUE(utils.FilterOutCustomBlockEntities(only));
  EXPECT_TRUE(only.isEmpty());
  OdDbObjectIdArray none;
  EXPECT_FALSE(utils.FilterOutCustomBlockEntities(none));

  OdGePoint3d at;
  // The index counts from zero: with the points (0, 0, 0) and (10, 0, 0), index 1 gives the second
  // and index 2 is already out of range.
  EXPECT_TRUE(utils.GetTemporaryCustomEntityPoint(p.openObject(), 1, at));
  EXPECT_EQ(at, OdGePoint3d(10, 0, 0));
  EXPECT_FALSE(utils.GetTemporaryCustomEntityPoint(p.openObject(), 2, at));
  EXPECT_TRUE(utils.GetTemporaryCustomEntityPoint(a.openObject(), 1, at));
  EXPECT_EQ(at, OdGePoint3d(4, 1, 0));
  EXPECT_FALSE(utils.GetTemporaryCustomEntityPoint(a.openObject(), 2, at));
  // Neither a plain entity nor a null object is an error; both just give no point.
  EXPECT_FALSE(utils.GetTemporaryCustomEntityPoint(l.openObject(), 0, at));
  EXPECT_FALSE(utils.GetTemporaryCustomEntityPoint(OdDbObjectPtr(), 0, at));
  EXPECT_TRUE(utils.IsTemporaryCustomEntity(p.openObject()));
  EXPECT_FALSE(utils.IsTemporaryCustomEntity(l.openObject()));

  EXPECT_EQ(CVyCustBlockElementUtilsPE::SearchForEntity(window, 7), p);
  EXPECT_EQ(CVyCustBlockElementUtilsPE::SearchForEntity(window, actionId), a);
  EXPECT_TRUE(CVyCustBlockElementUtilsPE::SearchForEntity(window, 99).isNull());
  EXPECT_TRUE(CVyCustBlockElementUtilsPE::SearchForEntity(OdDbObjectId(), 7).isNull());
}

TEST_F(BlockSessionTest, VisibilityStatesWithoutAParameterAreErrorsExceptTheCount)
{
  OdDbDatabasePtr db = newDrawing();
  const OdDbObjectId window = block(db, L"Window");
  EXPECT_EQ(utils.GetVisibilityStateCount(OdDbObjectId()), 0u);
  EXPECT_EQ(utils.GetVisibilityStateCount(window), 0u);
  // Turns a call into the code of the error it throws, or 0 if it throws nothing. An exception of
  // another type is not caught and fails the test.
  const auto code = [](const std::function<void()>& call) {
    try {
      call();
    } catch (const OdError& error) {
      return int(error.code());
    }
    return 0;
  };
  // Name, active index and switching each tell the two cases apart: a null id throws 21, an
  // existing block without a visibility parameter throws 20. The count above answers 0 for both
  // and does not throw.
  EXPECT_EQ(code([&] { utils.GetVisibilityStateName(OdDbObjectId(), 0); }), 21);
  EXPECT_EQ(code([&] { utils.GetVisibilityStateName(window, 0); }), 20);
  EXPECT_EQ(code([&] { utils.GetActiveVisibilityStateIndex(OdDbObjectId()); }), 21);
  EXPECT_EQ(code([&] { utils.GetActiveVisibilityStateIndex(window); }), 20);
  EXPECT_EQ(code([&] { utils.SetActiveVisibilityStateIndex(OdDbObjectId(), 0); }), 21);
  EXPECT_EQ(code([&] { utils.SetActiveVisibilityStateIndex(window, 0); }), 20);
}

TEST_F(BlockSessionTest, CyclePointsComeFromTheBlocksOwnGraph)
{
  OdDbDatabasePtr db = newDrawing();
  const OdDbObjectId window = block(db, L"Window");
  OdArray<OdGePoint3d> points;
  // A leftover point, put in so that the empty array after the failed call proves the clearing.
  points.append(OdGePoint3d(1, 2, 3));
  OdArray<unsigned> ids;
  EXPECT_FALSE(utils.GetCyclePoints(window, points, ids)) << "not customizable";
  EXPECT_TRUE(points.isEmpty()) << "the points are cleared first";
  CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  graph->AppendNode(CVyCustBlockPointParameter::createObject());
  ASSERT_TRUE(storage->AppendMasterBlock(window, graph));
  graph.release();
  storage.release();
  EXPECT_TRUE(utils.GetCyclePoints(window, points, ids));
  // Points and ids are matched by position, so the two arrays have to be of one length.
  EXPECT_EQ(points.size(), ids.size());
  EXPECT_FALSE(utils.HasAlignmentParameter(window));
}

TEST_F(BlockSessionTest, TheTestWindowNeedsASessionAndAnswersNormally)
{
  // Every refused call in this test answers 5100, whether it opens, closes or detaches, and none
  // of them leaves test data behind.
  EXPECT_EQ(utils.OpenTestMode(&first), 5100) << "no session: no window";
  EXPECT_EQ(utils.GetTestData(), nullptr);
  EXPECT_FALSE(utils.IsTestMode(&first));
  EXPECT_EQ(utils.CloseTestMode(nullptr), 5100);
  EXPECT_EQ(utils.DetachTestMode(&first), 5100);
  // A session without a document manager to make the window's drawing.
  OdDbDatabasePtr db = newDrawing();
  utils.AfterBEDITStarted(&first, db->getModelSpaceId(), db->getModelSpaceId(), false);
  // The session alone is not enough. The failed opening must also leave GetTestData null, as it
  // was before.
  EXPECT_EQ(utils.OpenTestMode(&first), 5100);
  EXPECT_EQ(utils.GetTestData(), nullptr);
  utils.BeforeBEDITEnded(&first, false);
}

TEST_F(BlockSessionTest, ABlockNameForTheTestWindowMustBeUsable)
{
  // One forbidden character per row, so a failure points at the character. A line break is refused
  // like the punctuation and an empty name is refused too, while the last row shows that spaces
  // and digits are allowed.
  const struct
  {
    const wchar_t* name;
    bool usable;
  } cases[] = {{L"Window", true}, {L"", false},      {L"a/b", false}, {L"a\\b", false}, {L"a:b", false},
               {L"a;b", false},   {L"a?b", false},   {L"a*b", false}, {L"a|b", false},  {L"a,b", false},
               {L"a=b", false},   {L"a`b", false},   {L"a<b", false}, {L"a>b", false},  {L"a\nb", false},
               {L"Door 2", true}};
  for (const auto& c : cases)
    EXPECT_EQ(CVyCustBlockTestData::IsUsableName(CVyString(c.name)), c.usable) << CVyString(c.name).toQString().toStdString();
  EXPECT_EQ(CVyCustBlockTestData::GetBlockName(nullptr), CVyString(L"block"));
  EXPECT_EQ(CVyCustBlockTestData::GetBlockName(&first), CVyString(L"block")) << "no session, no drawing";
}
} // namespace

namespace
{
// The grip-edit preview of a mixed selection: the override marks only the customizable block
// references; other previews and selections without such references leave it out.
TEST_F(BlockSessionTest, AGripPreviewMarksTheCustomizableReferences)
{
  // The parent class has to be registered before the override. It may be registered already, so
  // its descriptor is looked at first.
  if (!CVyDraggingPreviewOverride::desc())
    CVyDraggingPreviewOverride::rxInit();
  CVyBlockInstanceDraggingPreviewOverride::rxInit();
  CVyBlockInstanceDraggingPreviewOverrideFactory factory;
  // The factory is a local object registered by its address, so it has to be removed again before
  // this function ends.
  CVyDraggingPreview::AddFactory(&factory);
  OdDbDatabasePtr db = newDrawing();
  const OdDbObjectId window = block(db, L"Window");
  // This block gets a line like the other one but no graph, so the graph is the one thing that
  // sets the two apart.
  const OdDbObjectId plain = block(db, L"Plain");
  append(window, OdDbLine::createObject());
  append(plain, OdDbLine::createObject());
  {
    // The inner scope closes the storage and the graph before any preview looks the blocks up.
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    graph->AppendNode(CVyCustBlockPointParameter::createObject());
    ASSERT_TRUE(storage->AppendMasterBlock(window, graph));
  }
  const auto referenceTo = [&](const OdDbObjectId& blockId) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(blockId);
    return append(db->getModelSpaceId(), ref);
  };
  const OdDbObjectId custom = referenceTo(window);
  const OdDbObjectId other = referenceTo(plain);
  const OdDbObjectId line = append(db->getModelSpaceId(), OdDbLine::createObject());
  // Looks through the overrides attached to a preview and gives back the first of the type under
  // test, or null if the factory added none.
  const auto ours = [](const CVyDraggingPreview* preview) -> const CVyBlockInstanceDraggingPreviewOverride* {
    for (const CVyDraggingPreviewOverridePtr& o : preview->GetOverrides())
      if (const auto* mine = dynamic_cast<const CVyBlockInstanceDraggingPreviewOverride*>(o.get()))
        return mine;
    return nullptr;
  };
  {
    // One line, one customizable and one plain reference: the override lists the customizable one
    // alone, while the preview itself keeps all three ids.
    OdSmartPtr<CVyEntityDraggingPreview> preview =
      CVyEntityDraggingPreview::Create({line, custom, other}, nullptr, 0, false, CVyDraggingPreview::kGripEdit);
    ASSERT_FALSE(preview.isNull());
    const CVyBlockInstanceDraggingPreviewOverride* mine = ours(preview.get());
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->GetReferences(), std::vector<OdDbObjectId>{custom});
    EXPECT_EQ(preview->GetIds().size(), 3u) << "no dependencies added";
  }
  {
    // The selection consists of the customizable reference alone, so only the kind of preview can
    // be the reason for the missing override.
    OdSmartPtr<CVyEntityDraggingPreview> moved =
      CVyEntityDraggingPreview::Create({custom}, nullptr, 0, false, CVyDraggingPreview::kTransform);
    ASSERT_FALSE(moved.isNull());
    EXPECT_EQ(ours(moved.get()), nullptr) << "not a grip edit";
    OdSmartPtr<CVyEntityDraggingPreview> plainOnly =
      CVyEntityDraggingPreview::Create({line, other}, nullptr, 0, false, CVyDraggingPreview::kGripEdit);
    ASSERT_FALSE(plainOnly.isNull());
    EXPECT_EQ(ours(plainOnly.get()), nullptr) << "no customizable reference";
  }
  CVyDraggingPreview::RemoveFactory(&factory);
  CVyBlockInstanceDraggingPreviewOverride::rxUninit();
}
} // namespace

namespace
{
// An authoring entity's points come back from its DWG form; a count of points the bytes cannot
// hold is refused before anything is allocated.
TEST_F(BlockSessionTest, AParameterEntityReadsBackItsPointsAndRefusesACountBeyondItsBytes)
{
  CVyDbCustBlockParameterEntityPtr entity = CVyDbCustBlockLinearParameterEntity::createObject();
  OdArray<OdGePoint3d> points;
  points.append(OdGePoint3d(1, 2, 3));
  points.append(OdGePoint3d(4, 5, 6));
  entity->SetDefinitionPoints(points);
  entity->SetAssociatedElement(9);
  // Files an entity into memory and returns the raw bytes. The length is taken first, then the
  // stream is rewound, because after writing it stands at the end and there would be nothing left
  // to read.
  const auto written = [](const OdDbEntity* from) {
    OdDbMemoryFilerPtr out = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler);
    from->dwgOutFields(out);
    std::string bytes(static_cast<std::size_t>(out->stream()->length()), '\0');
    out->stream()->rewind();
    out->stream()->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
    return bytes;
  };
  const std::string bytes = written(entity);
  // A failed read may come back as a status or as a thrown error. The thrown one is turned into a
  // status here, so callers need only compare with eOk.
  const auto read = [](const std::string& data, CVyDbCustBlockParameterEntity* into) {
    OdDbMemoryFilerPtr in = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler);
    in->setStream(OdFlatMemStream::createNew(data.data(), data.size()).get());
    try {
      return into->dwgInFields(in);
    } catch (const OdError&) {
      return eEndOfFile;
    }
  };
  CVyDbCustBlockParameterEntityPtr back = CVyDbCustBlockLinearParameterEntity::createObject();
  ASSERT_EQ(read(bytes, back), eOk);
  // The binding to the element belongs to the editing session and is not filed.
  EXPECT_EQ(back->GetAssociatedElement(), 0);
  ASSERT_EQ(back->GetDefinitionPoints().size(), 2u);
  EXPECT_EQ(back->GetDefinitionPoints()[1], OdGePoint3d(4, 5, 6));
  // The count of points follows the common entity data.
  const std::size_t at = written(CVyDbCustBlockEntity::createObject()).size();
  // One count is far too large and one is negative, so a check of the upper bound on a signed
  // number would miss the second. At three doubles, or 24 bytes, a point, the first would ask for
  // about 51 GB.
  for (const OdInt32 bad : {OdInt32(0x7fffffff), OdInt32(-1)}) {
    std::string damaged = bytes;
    // Overwrites just the four bytes of the count; everything before and after stays valid, so the
    // count is the only reason for the refusal.
    std::memcpy(&damaged[at], &bad, 4);
    CVyDbCustBlockParameterEntityPtr refused = CVyDbCustBlockLinearParameterEntity::createObject();
    EXPECT_NE(read(damaged, refused), eOk) << bad;
  }
  CVyDbCustBlockParameterEntityPtr refused = CVyDbCustBlockLinearParameterEntity::createObject();
  // The count still says two, but the last ten bytes of the data are gone. This read fails
  // although the count itself is plausible.
  EXPECT_NE(read(bytes.substr(0, bytes.size() - 10), refused), eOk) << "cut short";
}
} // namespace
