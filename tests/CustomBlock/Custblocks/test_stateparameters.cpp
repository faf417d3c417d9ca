// The visibility and lookup parameters: their named states, which entities and elements a
// visibility state hides, the forward match and the pending pick of a lookup table, the checks
// and repairs of an audit, what they save per block and what they file.
#include "support/custblocks/custblocktestsupport.h"

#include "DbAuditInfo.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "MemoryStream.h"
#include "OdError.h"

#include "support/sdk/dxfcheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

using namespace noru::test;
using namespace noru::test::custblocks;

namespace
{
// A result buffer with a real. The default 5001 is a plain real, and the lookup tests pass 5004
// for an angle.
OdResBufPtr real(double v, int type = 5001)
{
  OdResBufPtr rb = OdResBuf::newRb(type);
  rb->setDouble(v);
  return rb;
}

// Indexes of states travel under 5010, and 90 is tried as another code that is accepted for them.
OdResBufPtr integer(OdInt32 v, int type = 5010)
{
  OdResBufPtr rb = OdResBuf::newRb(type);
  rb->setInt32(v);
  return rb;
}

// State names and text cells travel under 5005. Group code 1 is accepted for a name as well.
OdResBufPtr text(const OdString& s, int type = 5005)
{
  OdResBufPtr rb = OdResBuf::newRb(type);
  rb->setString(s);
  return rb;
}

// Turns a thrown OdError into its code, so that a refusal can be compared in one line. A call that
// returns normally gives eOk, and exceptions of other types pass through.
OdResult codeOf(const std::function<void()>& call)
{
  try {
    call();
  } catch (const OdError& e) {
    return e.code();
  }
  return eOk;
}

CVyIntArray ids(std::initializer_list<int> values)
{
  CVyIntArray a;
  for (int v : values)
    a.append(v);
  return a;
}

// A parameter whose one value is whatever the test gives it, as a column of a lookup table.
class NameParameter : public CVyCustBlockParameter
{
  ODRX_DECLARE_MEMBERS(NameParameter);

public:
  // Index 0 is the one value, any other gives null. A set m_value is handed out as a clone, so the
  // caller can't change it; otherwise m_text goes out as a text of type 5005.
  OdResBufPtr GetValue(unsigned index) const override
  {
    if (index != 0)
      return OdResBufPtr();
    return m_value.isNull() ? text(m_text) : OdResBuf::cast(m_value->clone().get());
  }
  // Used as long as m_value is null.
  OdString m_text;
  // Takes precedence over m_text. Its result type is also what cells of a column on this parameter
  // are checked against when they are set.
  OdResBufPtr m_value;
};
ODRX_DEFINE_MEMBERS(NameParameter, CVyCustBlockParameter)

class StateParameterTest : public CustBlockTest
{
protected:
  static void SetUpTestSuite()
  {
    // An Rx class is registered after its parent, so the common set-up runs before
    // NameParameter::rxInit. The tear-down undoes the two in the opposite order.
    CustBlockTest::SetUpTestSuite();
    NameParameter::rxInit();
  }
  static void TearDownTestSuite()
  {
    NameParameter::rxUninit();
    CustBlockTest::TearDownTestSuite();
  }
};

// ---------------------------------------------------------------------------------------------
// Visibility

class VisibilityTest : public StateParameterTest
{
protected:
  // Prepares a block with two lines and a graph with the visibility parameter, its grip and two
  // plain elements. No state is added here, so each test starts from an empty parameter and calls
  // threeStates if it wants them.
  void SetUp() override
  {
    db = newDrawing();
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(L"DOOR");
    blockId = table->add(block);
    // The two lines are alike; the tests tell them apart by id alone.
    for (OdDbObjectId* id : {&leafId, &frameId}) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setEndPoint(OdGePoint3d(10, 0, 0));
      *id = block->appendOdDbEntity(line);
    }
    // An element gets its id when it is appended, so the grip must be in the graph before its id
    // is handed to SetGrip.
    graph->AppendNode(visibility);
    graph->AppendNode(grip);
    graph->AppendNode(other);
    graph->AppendNode(another);
    visibility->SetGrip(0, grip->GetElementId());
  }
  // Reads the entity's own visibility flag in the drawing. Elements of the graph have a separate
  // flag, read with IsVisible.
  bool shown(const OdDbObjectId& id) const
  {
    return OdDbEntityPtr(id.safeOpenObject())->visibility() == OdDb::kVisible;
  }
  OdDbObjectIdArray entities(std::initializer_list<OdDbObjectId> list) const
  {
    OdDbObjectIdArray a;
    for (const OdDbObjectId& id : list)
      a.append(id);
    return a;
  }
  // Three states: "Open" hides nothing, "Closed" hides the leaf and the element other,
  // "Gone" hides the frame and the element another.
  void threeStates()
  {
    visibility->AddState(L"Open", OdDbObjectIdArray(), CVyIntArray());
    visibility->AddState(L"Closed", entities({leafId}), ids({other->GetElementId()}));
    visibility->AddState(L"Gone", entities({frameId}), ids({another->GetElementId()}));
  }

  OdDbDatabasePtr db;
  // blockId is the block that Reset and Evaluate work on. leafId and frameId are the lines in it
  // that states hide.
  OdDbObjectId blockId, leafId, frameId;
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockVisibilityParameterPtr visibility = CVyCustBlockVisibilityParameter::createObject();
  CVyCustBlockGripPtr grip = CVyCustBlockVisibilityGrip::createObject();
  OdSmartPtr<TestKind> other = kind(1);
  OdSmartPtr<TestKind> another = kind(2);
};

TEST_F(VisibilityTest, StatesAreFoundByNameIgnoringCaseButPickedByExactName)
{
  threeStates();
  // Differs from "Open" in case alone, so it is dropped and the count stays at 3.
  visibility->AddState(L"OPEN", OdDbObjectIdArray(), CVyIntArray());
  EXPECT_EQ(visibility->GetStateCount(), 3u) << "a name differing only in case is no new state";
  EXPECT_EQ(visibility->GetStateIndex(L"closed"), 1);
  EXPECT_EQ(visibility->GetStateIndex(L"Ajar"), -1);
  EXPECT_EQ(visibility->GetBaseName(), OdString(L"Visibility"));
  EXPECT_TRUE(visibility->IsUnique());
  EXPECT_TRUE(visibility->IsAlwaysVisible());
  EXPECT_TRUE(visibility->IsPropertyEnabled());

  // The rows run in order on one parameter, so the expected state carries over: the index by group
  // code 90 sets 1, and the four refused values after it must leave that 1 in place.
  const struct
  {
    const char* what;
    OdResBufPtr value;
    bool accepted;
    unsigned updated;
  } rows[] = {
    {"a name in another case", text(L"closed"), false, 0},
    {"the exact name", text(L"Closed"), true, 1},
    {"a name by group code 1", text(L"Gone", 1), true, 2},
    {"an index", integer(0), true, 0},
    {"an index by group code 90", integer(1, 90), true, 1},
    {"an index beyond the states", integer(3), false, 1},
    {"a negative index", integer(-1), false, 1},
    {"a real", real(2), false, 1},
    {"nothing", OdResBufPtr(), false, 1},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(visibility->SetValue(0, row.value), row.accepted) << row.what;
    EXPECT_EQ(visibility->GetUpdatedState(), row.updated) << row.what;
  }
  // The value is handed out as the state's index even though SetValue takes names too. It is 1
  // from the last accepted row.
  EXPECT_EQ(visibility->GetValue(0)->getInt32(), 1);
  // State 1 has been picked but not evaluated, so a change is pending.
  EXPECT_TRUE(visibility->NeedEvaluate());
  // With three states, 0 to 2 are valid and 3 is the first index refused. The setters and getters
  // with an index throw, where SetValue just answers false.
  EXPECT_EQ(codeOf([&] { visibility->SetUpdatedState(3); }), eInvalidIndex);
  EXPECT_EQ(codeOf([&] { visibility->GetStateName(3); }), eInvalidIndex);
  EXPECT_EQ(codeOf([&] { visibility->SetBlockEditorState(7); }), eInvalidIndex);
}

TEST_F(VisibilityTest, GeneratedNamesTakeTheFirstFreeCounter)
{
  EXPECT_EQ(CVyCustBlockVisibilityParameter::GetBaseStateName(), OdString(L"VisibilityState"));
  EXPECT_EQ(visibility->GenerateStateName(), OdString(L"VisibilityState0"));
  visibility->AddState(L"VisibilityState0", OdDbObjectIdArray(), CVyIntArray());
  visibility->AddState(L"VisibilityState1", OdDbObjectIdArray(), CVyIntArray());
  // Counters 0 and 1 are taken, so 2 is the first free one.
  EXPECT_EQ(visibility->GenerateStateName(), OdString(L"VisibilityState2"));
  // The lower-case name no longer equals "VisibilityState0", which frees counter 0 for the next
  // generated name.
  visibility->SetStateName(0, L"visibilitystate0");
  EXPECT_EQ(visibility->GenerateStateName(), OdString(L"VisibilityState0")) << "names compare exactly here";
  // This parameter was never appended to a graph, and a name can't be generated without one.
  EXPECT_EQ(codeOf([] { CVyCustBlockVisibilityParameter::createObject()->GenerateStateName(); }),
            eNullObjectPointer);
}

TEST_F(VisibilityTest, RemovingAndMovingStatesKeepTheEditorStateAndTheDefaultFlags)
{
  using V = CVyCustBlockVisibilityParameter;
  // Each row starts with Open, Closed and Gone. The editor's index follows its state, not its
  // number: with the editor on Gone at 2, removing state 0 leaves Gone at 1. A target beyond the
  // end means the last place, so moving 0 to 9 puts Open at 2.
  const struct
  {
    const char* what;
    unsigned editor;
    std::function<void(V*)> change;
    unsigned editorAfter;
    std::vector<const wchar_t*> names;
    // The flags expected of the two elements follow from the state that ends up at index 0: Closed
    // there hides the first, Gone hides the second, and Open hides neither.
    bool otherShown, anotherShown;
  } rows[] = {
    {"removing the editor's state when it is the last", 2, [](V* v) { v->RemoveState(2); }, 1,
     {L"Open", L"Closed"}, true, true},
    {"removing the editor's state: the next takes its index", 1, [](V* v) { v->RemoveState(1); }, 1,
     {L"Open", L"Gone"}, true, true},
    {"removing a state before the editor's", 2, [](V* v) { v->RemoveState(0); }, 1, {L"Closed", L"Gone"}, false,
     true},
    {"moving state 2 to the front", 0, [](V* v) { v->ChangeStatePosition(2, 0); }, 1,
     {L"Gone", L"Open", L"Closed"}, true, false},
    {"moving the editor's state beyond the end", 0, [](V* v) { v->ChangeStatePosition(0, 9); }, 2,
     {L"Closed", L"Gone", L"Open"}, false, true},
    {"moving a state down past the editor's", 1, [](V* v) { v->ChangeStatePosition(0, 2); }, 0,
     {L"Closed", L"Gone", L"Open"}, false, true},
    {"moving to the same place", 1, [](V* v) { v->ChangeStatePosition(1, 1); }, 1, {L"Open", L"Closed", L"Gone"},
     true, true},
  };
  for (const auto& row : rows) {
    // Each change alters the states for good, so each row gets a graph and elements of its own.
    // The fixture's members aren't touched.
    CVyDbCustBlockGraphPtr g = CVyDbCustBlockGraph::createObject();
    CVyCustBlockVisibilityParameterPtr v = CVyCustBlockVisibilityParameter::createObject();
    OdSmartPtr<TestKind> a = kind(1), b = kind(2);
    g->AppendNode(v);
    g->AppendNode(a);
    g->AppendNode(b);
    v->AddState(L"Open", OdDbObjectIdArray(), CVyIntArray());
    v->AddState(L"Closed", OdDbObjectIdArray(), ids({a->GetElementId()}));
    v->AddState(L"Gone", OdDbObjectIdArray(), ids({b->GetElementId()}));
    // Comes after the states are added, since the index must name an existing state.
    v->SetBlockEditorState(row.editor);
    row.change(v.get());
    EXPECT_EQ(v->GetBlockEditorState(), row.editorAfter) << row.what;
    // Fatal, because GetStateName throws for an index the parameter doesn't have.
    ASSERT_EQ(v->GetStateCount(), row.names.size()) << row.what;
    for (unsigned i = 0; i < row.names.size(); ++i)
      EXPECT_EQ(v->GetStateName(i), OdString(row.names[i])) << row.what;
    EXPECT_EQ(a->IsVisible(), row.otherShown) << row.what << ": hidden exactly when state 0 hides it";
    EXPECT_EQ(b->IsVisible(), row.anotherShown) << row.what << ": hidden exactly when state 0 hides it";
  }
  CVyCustBlockVisibilityParameterPtr single = CVyCustBlockVisibilityParameter::createObject();
  // One state alone, in a parameter without a graph: index 0 exists, yet removing it is refused
  // with the same code as an index beyond the end.
  single->AddState(L"Only", OdDbObjectIdArray(), CVyIntArray());
  EXPECT_EQ(codeOf([&] { single->RemoveState(0); }), eInvalidIndex) << "the last state stays";
  EXPECT_EQ(codeOf([&] { single->RemoveState(4); }), eInvalidIndex);
}

TEST_F(VisibilityTest, AStateNeverHidesTheParameterItsGripOrAnAlwaysShownElement)
{
  OdSmartPtr<AlwaysVisibleKind> shownAlways = AlwaysVisibleKind::createObject();
  graph->AppendNode(shownAlways);
  // Of the four ids given, the parameter itself, its grip and the element of the kind that is
  // always visible are dropped. The element other is the one that stays.
  visibility->AddState(L"Open", OdDbObjectIdArray(),
                       ids({visibility->GetElementId(), other->GetElementId(), grip->GetElementId(),
                            shownAlways->GetElementId()}));
  EXPECT_EQ(visibility->GetHiddenElementIds(0), ids({other->GetElementId()}));
  EXPECT_FALSE(other->IsVisible()) << "state 0 sets the flags";
  // Replacing the list of state 0 updates the flags at once, with no evaluation: other is shown
  // again and another is hidden.
  visibility->SetHiddenElementIds(0, ids({another->GetElementId()}));
  EXPECT_TRUE(other->IsVisible());
  EXPECT_FALSE(another->IsVisible());
  EXPECT_TRUE(visibility->IsGripVisible(0, true));
  // Its grip is dropped even when it is a kind that could be hidden.
  CVyCustBlockGripPtr plain = CVyCustBlockBaseGrip::createObject();
  graph->AppendNode(plain);
  // The grip is assigned before the list is set, so that plain is the parameter's grip by the time
  // SetHiddenElementIds filters the ids.
  visibility->SetGrip(0, plain->GetElementId());
  visibility->SetHiddenElementIds(0, ids({plain->GetElementId(), other->GetElementId()}));
  EXPECT_EQ(visibility->GetHiddenElementIds(0), ids({other->GetElementId()}));
  EXPECT_TRUE(plain->IsVisible());
  visibility->SetHiddenElementIds(0, CVyIntArray());
  EXPECT_TRUE(another->IsVisible());
}

TEST_F(VisibilityTest, AReferenceShowsItsStateAndKeepsItInItsValues)
{
  threeStates();
  // The reset brings the block to state 0, which is "Open" and hides nothing.
  graph->Reset(blockId, false);
  EXPECT_TRUE(shown(leafId));
  EXPECT_TRUE(other->IsVisible());

  // SetValue just records the pick. The evaluation after it hides the entities and elements and
  // makes the picked state the current one, after which nothing is pending.
  visibility->SetValue(0, text(L"Closed"));
  graph->Evaluate(blockId, false);
  EXPECT_FALSE(shown(leafId));
  EXPECT_TRUE(shown(frameId));
  EXPECT_FALSE(other->IsVisible());
  EXPECT_EQ(visibility->GetCurrentState(), 1u);
  EXPECT_FALSE(visibility->NeedEvaluate());

  visibility->SetUpdatedState(2);
  graph->Evaluate(blockId, false);
  EXPECT_TRUE(shown(leafId)) << "the state left is shown again";
  EXPECT_FALSE(shown(frameId));
  EXPECT_TRUE(other->IsVisible());
  EXPECT_FALSE(another->IsVisible());

  // The values: the index, the hidden entities of every state, the name.
  CVyDbCustBlockGraphInstanceContext withIds(db, 0);
  // The index comes first and the state's name last, with the hidden entities in between.
  OdResBufPtr chain = visibility->SaveInstance(&withIds);
  EXPECT_EQ(chain->last()->getString(), OdString(L"Gone"));
  // With kNoObjectIds the chain leaves out the hidden entities. The two loads after the renames
  // use this one.
  CVyDbCustBlockGraphInstanceContext noIds(db, CVyDbCustBlockGraphInstanceContext::kNoObjectIds);
  OdResBufPtr shortChain = visibility->SaveInstance(&noIds);
  // Goes back to state 0, so the 2 found after loading must come from the chain.
  graph->Reset(blockId, false);
  // LoadInstance takes the cursor by reference and moves it past what it reads. A null cursor
  // afterwards means the whole chain was used, while chain keeps its head.
  OdResBufPtr cursor = chain;
  EXPECT_TRUE(visibility->LoadInstance(cursor, &withIds));
  EXPECT_TRUE(cursor.isNull());
  EXPECT_EQ(visibility->GetUpdatedState(), 2u);
  // The ids come back for state 1 too, although state 2 is the one shown.
  EXPECT_EQ(visibility->GetCurrentHiddenEntities(1), entities({leafId}));

  // A state renamed since: the saved index is shown.
  visibility->SetStateName(2, L"Removed");
  graph->Reset(blockId, false);
  cursor = shortChain;
  EXPECT_TRUE(visibility->LoadInstance(cursor, &noIds));
  EXPECT_EQ(visibility->GetUpdatedState(), 2u);
  // The name moved to another index: the name wins.
  visibility->SetStateName(2, L"Gone2");
  // The saved name now belongs to state 0 while the saved index 2 is still valid. The result must
  // be 0, which shows that the name is tried before the index.
  visibility->SetStateName(0, L"Gone");
  cursor = shortChain;
  EXPECT_TRUE(visibility->LoadInstance(cursor, &noIds));
  EXPECT_EQ(visibility->GetUpdatedState(), 0u);

  // A damaged chain: an id slot without its id, a count the chain cannot hold, no name.
  for (int damage = 0; damage < 3; ++damage) {
    // Saved anew in each round, because the damage is done to the chain itself.
    OdResBufPtr broken = visibility->SaveInstance(&withIds);
    // For damage 0, p stops at the first 330 entry, an entity id, which is then given the type of
    // a real.
    OdResBufPtr p = broken;
    while (!p.isNull() && p->restype() != (damage == 2 ? 5009 : 330))
      p = p->next();
    // A 5010 entry directly before a 330 entry is the count of the ids that follow. The last such
    // count is kept, and damage 1 sets it to 1000000, far more than the chain has entries.
    OdResBufPtr countEntry = broken;
    for (OdResBufPtr q = broken; !q.isNull(); q = q->next())
      if (q->restype() == 5010 && !q->next().isNull() && q->next()->restype() == 330)
        countEntry = q;
    if (damage == 0)
      p->setRestype(5001);
    else if (damage == 1)
      countEntry->setInt32(1000000);
    else
      broken->last()->setRestype(5010);
    cursor = broken;
    // A damaged chain is refused with false and no exception, since a thrown error would end the
    // test here.
    EXPECT_FALSE(visibility->LoadInstance(cursor, &withIds)) << "damage " << damage;
  }
}

TEST_F(VisibilityTest, TheEditorShowsAllOrOneStatesEntities)
{
  threeStates();
  // Acts on the entities directly: neither a picked state nor an evaluation is needed.
  visibility->ForceHideEntities(1);
  EXPECT_FALSE(shown(leafId));
  EXPECT_TRUE(shown(frameId));
  visibility->SetBlockEditorState(2);
  // Hides what state 2 hides and shows what state 1 had hidden, so the leaf comes back as the
  // frame goes.
  visibility->ForceHideEntitiesForBlockEditorState();
  EXPECT_TRUE(shown(leafId));
  EXPECT_FALSE(shown(frameId));
  visibility->ForceHideEntities(7);
  EXPECT_FALSE(shown(frameId)) << "an invalid index does nothing";
  visibility->ForceShowAllEntities();
  EXPECT_TRUE(shown(frameId));
  // Hides the frame once more, so that removing the parameter has something to show again.
  visibility->ForceHideEntities(2);
  graph->RemoveNode(visibility->GetElementId());
  EXPECT_TRUE(shown(frameId)) << "a removed parameter hides nothing";
  EXPECT_TRUE(another->IsVisible());
}

TEST_F(VisibilityTest, AuditFindsAndRepairsStates)
{
  struct Outcome
  {
    int found, fixed;
  };
  // Each call uses a new audit info, so the counts belong to that one audit and don't add up
  // across calls.
  auto audit = [](CVyCustBlockElement* e, bool fix) {
    OdDbAuditInfo info;
    info.setFixErrors(fix);
    e->Audit(&info);
    return Outcome{info.numErrors(), info.numFixes()};
  };
  // A single state is not enough, two are.
  visibility->AddState(L"Open", OdDbObjectIdArray(), CVyIntArray());
  EXPECT_FALSE(visibility->IsValid());
  visibility->AddState(L"Shut", OdDbObjectIdArray(), CVyIntArray());
  EXPECT_TRUE(visibility->IsValid());
  Outcome clean = audit(visibility, false);
  EXPECT_EQ(clean.found, 0);

  // Empty and duplicate names are renamed; a bad editor state is set back, not counted fixed.
  visibility->SetStateName(0, L"");
  // Added before state 1 is renamed: AddState ignores a name that is already there, so in the
  // other order there would be no duplicate.
  visibility->AddState(L"Twice", OdDbObjectIdArray(), CVyIntArray());
  visibility->SetStateName(1, L"Twice");
  // An audit that doesn't fix reports both errors, one empty and one duplicate name, and leaves
  // the names alone.
  Outcome looked = audit(visibility, false);
  EXPECT_EQ(looked.found, 2);
  EXPECT_EQ(looked.fixed, 0);
  EXPECT_EQ(visibility->GetStateName(0), OdString());
  Outcome repaired = audit(visibility, true);
  EXPECT_EQ(repaired.found, 2);
  EXPECT_EQ(repaired.fixed, 2);
  EXPECT_FALSE(visibility->GetStateName(0).isEmpty());
  EXPECT_NE(visibility->GetStateName(1), visibility->GetStateName(2));
  EXPECT_EQ(audit(visibility, false).found, 0);

  // An element whose flag disagrees with state 0 is reported once.
  other->SetVisible(false);
  another->SetVisible(false);
  // Two elements have a wrong flag here, yet the count is 1: the disagreement is counted for the
  // parameter and not per element.
  EXPECT_EQ(audit(visibility, true).found, 1);

  // Without states, a fixing audit removes the parameter.
  CVyCustBlockVisibilityParameterPtr empty = CVyCustBlockVisibilityParameter::createObject();
  // The parameter needs a graph of its own, from which the audit can remove it.
  CVyDbCustBlockGraphPtr g = CVyDbCustBlockGraph::createObject();
  g->AppendNode(empty);
  Outcome noFix = audit(empty, false);
  EXPECT_EQ(noFix.found, 1);
  EXPECT_TRUE(g->HasNode(empty->GetElementId()));
  // Read beforehand, since the audit takes the element out of the graph and the check afterwards
  // goes by id.
  const int id = empty->GetElementId();
  OdDbAuditInfo info;
  info.setFixErrors(true);
  // The fixing audit runs on the graph, which holds the node to be removed. The audit without
  // fixing was called on the element and left it in place.
  g->audit(&info);
  EXPECT_FALSE(g->HasNode(id));
  EXPECT_EQ(info.numFixes(), 1);
}

TEST_F(VisibilityTest, CleanupDropsWhatNoLongerExists)
{
  threeStates();
  // Leaves state 1 with the id of an erased line, and the next line leaves state 2 with the id of
  // a removed element. Cleanup must drop both but keep the frame, which still exists.
  OdDbEntityPtr(leafId.safeOpenObject(OdDb::kForWrite))->erase();
  graph->RemoveNode(another->GetElementId());
  visibility->Cleanup();
  EXPECT_TRUE(visibility->GetDefinedHiddenEntities(1).isEmpty());
  EXPECT_TRUE(visibility->GetCurrentHiddenEntities(1).isEmpty());
  EXPECT_EQ(visibility->GetDefinedHiddenEntities(2), entities({frameId}));
  EXPECT_TRUE(visibility->GetHiddenElementIds(2).isEmpty());
}

TEST_F(VisibilityTest, StatesComeBackFromTheGraphsRecord)
{
  CVyDbCustBlockGraphPtr stored = residentGraph(db);
  CVyCustBlockVisibilityParameterPtr v = CVyCustBlockVisibilityParameter::createObject();
  OdSmartPtr<TestKind> hidden = kind(5);
  stored->AppendNode(v);
  // Appended before the states are added, so that its id exists when "Closed" lists it.
  stored->AppendNode(hidden);
  v->AddState(L"Open", OdDbObjectIdArray(), CVyIntArray());
  v->AddState(L"Closed", entities({leafId, frameId}), ids({hidden->GetElementId()}));
  v->SetBlockEditorState(1);
  // Picked on purpose although it isn't filed: the graph read back must report 0 and not this 1.
  v->SetUpdatedState(1);

  // A second graph in the same drawing under another name, so the entity ids in the record mean
  // the same lines for both.
  CVyDbCustBlockGraphPtr back = residentGraph(db, L"VY_TEST_BACK");
  ASSERT_EQ(readDwg(back, dwgBytes(stored)), eOk);
  CVyCustBlockVisibilityParameterPtr b = CVyCustBlockVisibilityParameter::cast(back->GetNode(v->GetElementId()).get());
  ASSERT_FALSE(b.isNull());
  ASSERT_EQ(b->GetStateCount(), 2u);
  EXPECT_EQ(b->GetStateName(1), OdString(L"Closed"));
  EXPECT_EQ(b->GetDefinedHiddenEntities(1), entities({leafId, frameId}));
  EXPECT_EQ(b->GetCurrentHiddenEntities(1), entities({leafId, frameId}));
  EXPECT_EQ(b->GetHiddenElementIds(1), ids({hidden->GetElementId()}));
  EXPECT_EQ(b->GetBlockEditorState(), 1u);
  EXPECT_EQ(b->GetUpdatedState(), 0u) << "the reference's state is no definition data";
}

// ---------------------------------------------------------------------------------------------
// Lookup

class LookupTest : public StateParameterTest
{
protected:
  // Puts the lookup parameter, its action and three possible column parameters in a graph. The
  // tests count on the present values set here: the width's X is 2, the depth's X is 5 and the
  // label reads "LARGE".
  void SetUp() override
  {
    graph->AppendNode(lookup);
    graph->AppendNode(action);
    graph->AppendNode(width);
    graph->AppendNode(depth);
    graph->AppendNode(label);
    // The table depends on its action: once the action is removed from the graph, its columns and
    // rows go too.
    lookup->AddConnection(action->GetElementId(), false, true);
    width->SetDefinedPosition(0, OdGePoint3d(2, 0, 0));
    depth->SetDefinedPosition(0, OdGePoint3d(5, 0, 0));
    label->m_text = L"LARGE";
  }
  // A new graph of new elements, for one row of a table of cases.
  void fresh()
  {
    graph = CVyDbCustBlockGraph::createObject();
    lookup = CVyCustBlockLookupParameter::createObject();
    action = TestAction::createObject();
    width = CVyCustBlockPointParameter::createObject();
    depth = CVyCustBlockPointParameter::createObject();
    label = NameParameter::createObject();
    // The framework has already run SetUp for the first set of members. Calling it again appends
    // and connects the new ones in the same way.
    SetUp();
  }
  // Columns: the width's X and the depth's X; rows named A to D with the given X pairs.
  void table(const std::vector<std::pair<double, double>>& rows)
  {
    // Value 1 of a point parameter is its X. A fatal failure here leaves this helper only, not the
    // test that called it.
    ASSERT_TRUE(lookup->AddParameterId(width->GetElementId(), 1));
    ASSERT_TRUE(lookup->AddParameterId(depth->GetElementId(), 1));
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // The row must exist before its cells are set, because SetParameterValue answers false for a
      // missing state. The generated name is then replaced, giving "A" for row 0, "B" for row 1
      // and so on.
      lookup->AddState();
      lookup->SetStateName(static_cast<unsigned>(r), OdString(std::wstring(1, static_cast<wchar_t>(L'A' + r)).c_str()));
      EXPECT_TRUE(lookup->SetParameterValue(0, static_cast<unsigned>(r), real(rows[r].first)));
      EXPECT_TRUE(lookup->SetParameterValue(1, static_cast<unsigned>(r), real(rows[r].second)));
    }
  }

  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockLookupParameterPtr lookup = CVyCustBlockLookupParameter::createObject();
  OdSmartPtr<TestAction> action = TestAction::createObject();
  CVyCustBlockPointParameterPtr width = CVyCustBlockPointParameter::createObject();
  CVyCustBlockPointParameterPtr depth = CVyCustBlockPointParameter::createObject();
  OdSmartPtr<NameParameter> label = NameParameter::createObject();
};

TEST_F(LookupTest, TheValueIsTheFirstRowMatchingThePresentValues)
{
  // In the first case the present values are 2 and 5. Row 0 has 1 and 5 and fails, row 1 has 2 and
  // 5 and is taken, and row 3, which is equal to it, is not reached. A deviation of 1e-11 is
  // within the tolerance, 2e-10 is not.
  const struct
  {
    const char* what;
    std::vector<std::pair<double, double>> rows;
    double width;
    int state;
  } rows[] = {
    {"rows 1 and 3 match: the first wins", {{1, 5}, {2, 5}, {2, 6}, {2, 5}}, 2, 1},
    {"within 1e-10", {{2, 5}}, 2 + 1e-11, 0},
    {"beyond 1e-10", {{2, 5}}, 2 + 2e-10, -1},
    {"no row matches", {{1, 1}, {3, 3}}, 2, -1},
  };
  for (const auto& row : rows) {
    // Drops the columns and rows of the case before.
    fresh();
    table(row.rows);
    // Moves the width alone. The depth stays at the 5 from SetUp.
    width->SetUpdatedPosition(0, OdGePoint3d(row.width, 0, 0));
    EXPECT_EQ(lookup->GetCurrentState(), row.state) << row.what;
    EXPECT_EQ(lookup->GetUpdatedState(), row.state) << row.what << ": nothing picked";
    // The type is that of an index, also in the cases where no row matches.
    EXPECT_EQ(lookup->GetValue(0)->restype(), 5010);
  }
}

TEST_F(LookupTest, CellsCompareByKind)
{
  // The label's one value is at index 0, and it makes the first column a text column.
  ASSERT_TRUE(lookup->AddParameterId(label->GetElementId(), 0));
  lookup->AddState();
  EXPECT_TRUE(lookup->SetParameterValue(0, 0, text(L"Large")));
  EXPECT_EQ(lookup->GetCurrentState(), 0) << "texts ignore letter case";
  // A refused value leaves the cell as it was: the matches below still depend on "Large" in this
  // column.
  EXPECT_FALSE(lookup->SetParameterValue(0, 0, real(1))) << "a real into a text column";
  EXPECT_FALSE(lookup->SetParameterValue(0, 1, text(L"x"))) << "no such state";
  EXPECT_FALSE(lookup->SetParameterValue(3, 0, text(L"x"))) << "no such column";

  // An angle cell matches a real value of the same number.
  OdSmartPtr<NameParameter> turn = NameParameter::createObject();
  graph->AppendNode(turn);
  // Set before the column is added, so that the cell has to be an angle of type 5004 when it is
  // given.
  turn->m_value = real(2, 5004);
  ASSERT_TRUE(lookup->AddParameterId(turn->GetElementId(), 0));
  EXPECT_FALSE(lookup->SetParameterValue(1, 0, real(2, 5001))) << "not of the column's type";
  EXPECT_TRUE(lookup->SetParameterValue(1, 0, real(2, 5004)));
  // Changes the present value's type but not its number. The match compares the numbers, 2 against
  // 2, although the cell was accepted as 5004 only.
  turn->m_value = real(2, 5001);
  EXPECT_EQ(lookup->GetCurrentState(), 0);
  turn->m_value = real(2.5, 5001);
  EXPECT_EQ(lookup->GetCurrentState(), -1);
  // Back to the matching number, so that the missing match further down can be blamed on the empty
  // cell alone.
  turn->m_value = real(2, 5001);

  // An empty cell keeps its row from matching and the table from being valid.
  EXPECT_TRUE(lookup->IsValid());
  // A null buffer is accepted and clears the cell.
  EXPECT_TRUE(lookup->SetParameterValue(1, 0, OdResBufPtr()));
  EXPECT_TRUE(lookup->GetParameterValue(1, 0).isNull());
  EXPECT_EQ(lookup->GetCurrentState(), -1);
  EXPECT_FALSE(lookup->IsValid());
  // Reading outside the table throws, whereas writing outside it answers false.
  EXPECT_EQ(codeOf([&] { lookup->GetParameterValue(1, 5); }), eInvalidIndex);
  EXPECT_EQ(codeOf([&] { lookup->GetParameterValue(5, 0); }), eInvalidIndex);
  EXPECT_EQ(codeOf([&] { lookup->GetParameterId(5); }), eInvalidIndex);
}

TEST_F(LookupTest, APickWaitsForTheEvaluation)
{
  // The present values 2 and 5 make "A" the matching row, so picking index 0 changes nothing and
  // isn't kept as pending.
  table({{2, 5}, {3, 6}});
  EXPECT_EQ(lookup->GetCurrentState(), 0);
  EXPECT_TRUE(lookup->SetValue(0, integer(0))) << "the row that matches";
  EXPECT_FALSE(lookup->NeedEvaluate()) << "nothing is pending";

  // The accepted pick comes last, so the checks after the loop see "B", index 1, as the pending
  // one.
  const struct
  {
    const char* what;
    OdResBufPtr value;
    bool accepted;
  } rows[] = {
    {"a name in another case", text(L"b"), false}, {"a name beyond the rows", text(L"Z"), false},
    {"an index beyond the rows", integer(2), false}, {"a real", real(1), false},
    {"the exact name", text(L"B"), true},
  };
  for (const auto& row : rows)
    EXPECT_EQ(lookup->SetValue(0, row.value), row.accepted) << row.what;
  EXPECT_TRUE(lookup->NeedEvaluate());
  EXPECT_EQ(lookup->GetUpdatedState(), 1);
  EXPECT_EQ(lookup->GetCurrentState(), 0) << "until the lookup action writes the row";
  CVyDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
  // Ends the evaluation without a lookup action having written the row. The pick is dropped, and
  // since the width and the depth still have their old values, the table reports row 0 again.
  lookup->EndEvaluate(&context);
  EXPECT_FALSE(lookup->NeedEvaluate());
  EXPECT_EQ(lookup->GetUpdatedState(), 0);
  EXPECT_EQ(codeOf([&] { lookup->SetUpdatedState(2); }), eInvalidIndex);
  lookup->SetUpdatedState(1);
  // A reset drops a pending pick just as the end of an evaluation does.
  lookup->Reset(&context);
  EXPECT_FALSE(lookup->NeedEvaluate());
}

TEST_F(LookupTest, ColumnsRefuseRepeatsAndTablesReadingEachOther)
{
  EXPECT_TRUE(lookup->AddParameterId(width->GetElementId(), 1));
  EXPECT_FALSE(lookup->AddParameterId(width->GetElementId(), 1)) << "the same value twice";
  // Index -1 stands for any value, so it is a repeat as soon as one column uses the width.
  EXPECT_FALSE(lookup->AddParameterId(width->GetElementId(), -1)) << "any value of a named parameter";
  EXPECT_TRUE(lookup->AddParameterId(width->GetElementId(), 2));
  EXPECT_FALSE(lookup->AddParameterId(lookup->GetElementId(), 0)) << "its own value";
  EXPECT_TRUE(lookup->HasParameterId(width->GetElementId(), -1));
  EXPECT_EQ(lookup->GetParameterId(1), std::make_pair(width->GetElementId(), 2));

  CVyCustBlockLookupParameterPtr other = CVyCustBlockLookupParameter::createObject();
  graph->AppendNode(other);
  // The other table reads this one, so a column in the opposite direction would close a circle and
  // is refused.
  EXPECT_TRUE(other->AddParameterId(lookup->GetElementId(), 0));
  EXPECT_FALSE(lookup->AddParameterId(other->GetElementId(), 0)) << "two tables reading each other";

  lookup->AddState();
  lookup->AddState();
  EXPECT_EQ(lookup->GetStateName(1), OdString(L"ValueState1"));
  // One filled cell, at column 1 and row 1, serves as the marker that the moves below are followed
  // by.
  lookup->SetParameterValue(1, 1, real(0));
  lookup->MoveParameterId(1, 0);
  EXPECT_EQ(lookup->GetParameterId(0).second, 2);
  EXPECT_FALSE(lookup->GetParameterValue(0, 1).isNull()) << "the cells move with their column";
  // A target beyond the end means the last row, where row 1 already is. Moving row 0 down to 1
  // then brings the marked row to 0.
  lookup->MoveState(1, 9);
  lookup->MoveState(0, 1);
  EXPECT_FALSE(lookup->GetParameterValue(0, 0).isNull()) << "the cells move with their row";
  EXPECT_EQ(lookup->GetStateName(0), OdString(L"ValueState1"));
  // Takes the marked row away, so the one row left has an empty cell in this column.
  lookup->RemoveState(0);
  EXPECT_EQ(lookup->GetStateCount(), 1u);
  EXPECT_TRUE(lookup->GetParameterValue(0, 0).isNull());
  EXPECT_EQ(codeOf([&] { lookup->RemoveState(1); }), eInvalidIndex);
  // An index without a column is passed over, where RemoveState throws. Both columns are still
  // there for the next call.
  lookup->RemoveParameter(7);
  // Index -1 removes each column that reads the width, here values 1 and 2, and leaves the table
  // without columns.
  lookup->RemoveParameterId(width->GetElementId(), -1);
  EXPECT_EQ(lookup->GetParameterCount(), 0u);
  EXPECT_EQ(codeOf([] { CVyCustBlockLookupParameter::createObject()->GenerateStateName(); }), eNullObjectPointer);
}

TEST_F(LookupTest, ACellKeepsItsOwnCopyOfTheGivenValue)
{
  table({{2, 5}});
  OdResBufPtr given = real(3);
  ASSERT_TRUE(lookup->SetParameterValue(0, 0, given));
  given->setDouble(99);
  // Hangs a second buffer on the given one after the cell was set. The cell must hold a single
  // value with nothing following it.
  given->setNext(real(1));
  OdResBufPtr kept = lookup->GetParameterValue(0, 0);
  EXPECT_DOUBLE_EQ(kept->getDouble(), 3.0);
  EXPECT_TRUE(kept->next().isNull());
  kept->setDouble(42);
  EXPECT_DOUBLE_EQ(lookup->GetParameterValue(0, 0)->getDouble(), 3.0) << "what is handed out is a copy too";
}

TEST_F(LookupTest, ValidityNeedsDistinctNamesAndFullCells)
{
  // The starting table passes both checks, so in the rows below the one change made is what turns
  // them to false.
  table({{2, 5}, {3, 6}});
  EXPECT_TRUE(lookup->IsValid());
  EXPECT_TRUE(lookup->IsGripVisible(0, true));
  // Row "A" gets the name of the unmatched state or an empty cell, or "B" becomes "a", which
  // clashes with "A" because case is ignored. An invalid table also hides its grip.
  const struct
  {
    const char* what;
    std::function<void(CVyCustBlockLookupParameter*)> change;
  } rows[] = {
    {"a state named as the unmatched state", [](CVyCustBlockLookupParameter* l) { l->SetStateName(0, L"Unmatched"); }},
    {"two states differing in case", [](CVyCustBlockLookupParameter* l) { l->SetStateName(1, L"a"); }},
    {"an empty unmatched name", [](CVyCustBlockLookupParameter* l) { l->SetUnmatchedStateName(L""); }},
    {"an empty cell", [](CVyCustBlockLookupParameter* l) { l->SetParameterValue(0, 1, OdResBufPtr()); }},
  };
  for (const auto& row : rows) {
    fresh();
    table({{2, 5}, {3, 6}});
    row.change(lookup.get());
    EXPECT_FALSE(lookup->IsValid()) << row.what;
    EXPECT_FALSE(lookup->IsGripVisible(0, false)) << row.what;
  }
  EXPECT_FALSE(CVyCustBlockLookupParameter::createObject()->IsGripVisible(0, false)) << "no column, no state";
}

TEST_F(LookupTest, RemovedElementsTakeTheirColumnsOrTheWholeTable)
{
  table({{2, 5}, {3, 6}});
  // The depth is one of two columns. The rows stay, with their cell for the width.
  graph->RemoveNode(depth->GetElementId());
  EXPECT_EQ(lookup->GetParameterCount(), 1u) << "only the removed parameter's column goes";
  EXPECT_EQ(lookup->GetStateCount(), 2u);
  graph->RemoveNode(action->GetElementId());
  EXPECT_EQ(lookup->GetParameterCount(), 0u) << "without its action the table is emptied";
  EXPECT_EQ(lookup->GetStateCount(), 0u);
  EXPECT_FALSE(width->HasConnection(lookup->GetElementId(), true, true)) << "and its connections released";
}

TEST_F(LookupTest, TheTableComesBackFromTheGraphsRecord)
{
  OdDbDatabasePtr db = newDrawing();
  CVyDbCustBlockGraphPtr stored = residentGraph(db);
  CVyCustBlockLookupParameterPtr l = CVyCustBlockLookupParameter::createObject();
  OdSmartPtr<TestAction> act = TestAction::createObject();
  CVyCustBlockPointParameterPtr w = CVyCustBlockPointParameter::createObject();
  OdSmartPtr<NameParameter> name = NameParameter::createObject();
  CVyCustBlockFlipParameterPtr flip = CVyCustBlockFlipParameter::createObject();
  // The list's type is spelled out because the elements are of different classes, so a common
  // pointer type can't be deduced from them.
  for (CVyCustBlockElement* e : std::initializer_list<CVyCustBlockElement*>{l, act, w, name, flip})
    stored->AppendNode(e);
  l->AddConnection(act->GetElementId(), false, true);
  name->m_text = L"Wide";
  ASSERT_TRUE(l->AddParameterId(w->GetElementId(), 0));
  ASSERT_TRUE(l->AddParameterId(name->GetElementId(), 0));
  ASSERT_TRUE(l->AddParameterId(flip->GetElementId(), 0));
  l->AddState();
  l->AddState();
  OdResBufPtr p = OdResBuf::newRb(5009);
  p->setPoint3d(OdGePoint3d(1, 2, 3));
  ASSERT_TRUE(l->SetParameterValue(0, 0, p));
  ASSERT_TRUE(l->SetParameterValue(1, 0, text(L"Wide")));
  // Sets row 1 of the flip column and leaves row 0 empty, so that an empty cell is filed and read
  // back as well.
  ASSERT_TRUE(l->SetParameterValue(2, 1, integer(1)));
  l->SetUnmatchedStateName(L"Custom");
  l->SetReadOnly(true);

  for (int minor : {7, 1}) {
    // The same graph is written once as version 0.7 and once as 0.1. All the rest of the table
    // must survive both, while the read-only flag is expected back from 0.7 alone.
    stored->GetImpl()->m_minor = minor;
    CVyDbCustBlockGraphPtr back = residentGraph(db, minor == 7 ? L"VY_BACK_7" : L"VY_BACK_1");
    ASSERT_EQ(readDwg(back, dwgBytes(stored)), eOk);
    CVyCustBlockLookupParameterPtr b = CVyCustBlockLookupParameter::cast(back->GetNode(l->GetElementId()).get());
    ASSERT_FALSE(b.isNull()) << "version 0." << minor;
    ASSERT_EQ(b->GetParameterCount(), 3u);
    EXPECT_EQ(b->GetParameterId(1), std::make_pair(name->GetElementId(), 0));
    ASSERT_EQ(b->GetStateCount(), 2u);
    EXPECT_EQ(b->GetUnmatchedStateName(), OdString(L"Custom"));
    EXPECT_TRUE(b->GetParameterValue(0, 0)->getVector3d().isEqualTo(OdGeVector3d(1, 2, 3)));
    EXPECT_EQ(b->GetParameterValue(1, 0)->getString(), OdString(L"Wide"));
    EXPECT_EQ(b->GetParameterValue(2, 1)->getInt32(), 1);
    EXPECT_TRUE(b->GetParameterValue(2, 0).isNull());
    EXPECT_EQ(b->IsReadOnly(), minor == 7) << "read-only is filed from version 0.2 on";
  }
}

// ---------------------------------------------------------------------------------------------
// In a drawing's DXF file

TEST_F(VisibilityTest, StatesAndTablesKeepTheirEntitiesThroughDxfAndEzdxf)
{
  CVyDbCustBlockGraphPtr stored = residentGraph(db);
  stored->SetBlockDefinitionId(blockId);
  CVyCustBlockVisibilityParameterPtr v = CVyCustBlockVisibilityParameter::createObject();
  CVyCustBlockLookupParameterPtr l = CVyCustBlockLookupParameter::createObject();
  CVyCustBlockPointParameterPtr point = CVyCustBlockPointParameter::createObject();
  for (CVyCustBlockElement* e : std::initializer_list<CVyCustBlockElement*>{v, l, point})
    stored->AppendNode(e);
  v->AddState(L"Open", OdDbObjectIdArray(), CVyIntArray());
  v->AddState(L"Closed", entities({leafId, frameId}), CVyIntArray());
  // The cell set below is also 4, so the table read back matches in row 0 if both the point and
  // the cell survive.
  point->SetDefinedPosition(0, OdGePoint3d(4, 0, 0));
  ASSERT_TRUE(l->AddParameterId(point->GetElementId(), 1));
  l->AddState();
  ASSERT_TRUE(l->SetParameterValue(0, 0, real(4)));
  // Object ids belong to one open drawing, but handles are kept in the file, so entities are
  // compared by handle across the two.
  const OdDbHandle leaf = leafId.getHandle();
  const OdDbHandle frame = frameId.getHandle();

  // Reads the bytes into a new database and looks for the hidden entities and the lookup row
  // there. It serves both for the file as written and for the copy saved by ezdxf. Its fatal
  // assertions leave the lambda only, so the test itself goes on.
  auto check = [&](const std::string& bytes, const char* what) {
    OdDbDatabasePtr back = host().createDatabase(false);
    readDxfBytes(back, bytes);
    OdDbDictionaryPtr nod = back->getNamedObjectsDictionaryId().safeOpenObject();
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(nod->getAt(L"VY_TEST_GRAPH", OdDb::kForRead).get());
    ASSERT_FALSE(graph.isNull()) << what;
    CVyCustBlockVisibilityParameterPtr bv = CVyCustBlockVisibilityParameter::cast(graph->GetNode(v->GetElementId()).get());
    CVyCustBlockLookupParameterPtr bl = CVyCustBlockLookupParameter::cast(graph->GetNode(l->GetElementId()).get());
    ASSERT_FALSE(bv.isNull()) << what;
    ASSERT_FALSE(bl.isNull()) << what;
    // State 1 is "Closed", the one that hides both lines.
    const OdDbObjectIdArray hidden = bv->GetDefinedHiddenEntities(1);
    ASSERT_EQ(hidden.size(), 2u) << what;
    EXPECT_EQ(hidden[0].getHandle(), leaf) << what << ": ids travel as ids";
    EXPECT_EQ(hidden[1].getHandle(), frame) << what;
    EXPECT_FALSE(OdDbEntity::cast(hidden[0].openObject().get()).isNull()) << what << ": and open in the new drawing";
    EXPECT_EQ(bl->GetCurrentState(), 0) << what;
    EXPECT_DOUBLE_EQ(bl->GetParameterValue(0, 0)->getDouble(), 4.0) << what;
  };
  const std::string bytes = writeDxfBytes(db, OdDb::kDHL_CURRENT);
  check(bytes, "read back");

  // An empty result is taken to mean that ezdxf is missing. The test is then skipped, but the
  // direct read above has already been checked.
  const std::vector<std::string> facts = ezdxfFacts(bytes, NORU_CUSTBLOCK_CHECKER);
  if (facts.empty())
    GTEST_SKIP() << "ezdxf is not installed";
  EXPECT_NE(std::find(facts.begin(), facts.end(), "errors 0"), facts.end());
  // The checker names the file it saved in a line that starts with "copy ". The path begins after
  // those five characters.
  auto copy =
    std::find_if(facts.begin(), facts.end(), [](const std::string& f) { return f.rfind("copy ", 0) == 0; });
  ASSERT_NE(copy, facts.end());
  const std::string path = copy->substr(5);
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(path.c_str());
  check(text.str(), "saved again by ezdxf");
}

// ---------------------------------------------------------------------------------------------
// Counts read from a record

namespace
{
// Runs the given write against a memory filer and returns the bytes it produced. After writing,
// the stream stands at its end, so it is rewound before they are read.
std::string payloadOf(const std::function<void(OdDbDwgFiler*)>& write)
{
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler, nullptr);
  write(filer.get());
  OdStreamBuf* stream = filer->stream();
  std::string bytes(static_cast<std::size_t>(stream->length()), '\0');
  stream->rewind();
  if (!bytes.empty())
    stream->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
  return bytes;
}

// Reads an element from raw bytes. A failure may be returned or thrown, and both come back as a
// result code.
OdResult readPayload(CVyCustBlockElement* element, const std::string& bytes)
{
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler, nullptr);
  filer->setStream(OdFlatMemStream::createNew(bytes.data(), bytes.size()).get());
  // The writers in the test hold the same guard around their call, so both sides agree on the
  // fields in the record. It has to stay alive until the read is done.
  CVySkipBaseFields skip(element);
  try {
    return element->dwgInFields(filer, nullptr);
  } catch (const OdError& e) {
    return e.code();
  }
}

// Overwrites the four bytes at the given offset, which must lie wholly inside the string. The
// record is passed by value, so the caller's bytes stay usable for the next case.
std::string withCount(std::string bytes, std::size_t at, OdInt32 count)
{
  std::memcpy(&bytes[at], &count, sizeof count);
  return bytes;
}
} // namespace

TEST_F(StateParameterTest, CountsTheRecordCannotHoldFailTheRead)
{
  CVyCustBlockVisibilityParameterPtr v = CVyCustBlockVisibilityParameter::createObject();
  // The parameter has no states, so its record ends with their count. That is why the cases below
  // patch the last four bytes.
  const std::string visibility = payloadOf([&](OdDbDwgFiler* f) {
    CVySkipBaseFields skip(v.get());
    v->dwgOutFields(f, nullptr);
  });
  CVyCustBlockLookupParameterPtr l = CVyCustBlockLookupParameter::createObject();
  const std::string lookup = payloadOf([&](OdDbDwgFiler* f) {
    CVySkipBaseFields skip(l.get());
    l->dwgOutFields(f, nullptr);
  });
  // The qualified call writes just the base class part, and its length is where the lookup's own
  // fields begin: the number of columns at this offset and the number of rows four bytes further
  // on.
  const std::size_t lookupBase = payloadOf([&](OdDbDwgFiler* f) {
                                   CVySkipBaseFields skip(l.get());
                                   l->CVyCustBlockParameter::dwgOutFields(f, nullptr);
                                 }).size();
  const struct
  {
    const char* what;
    CVyCustBlockElementPtr into;
    std::string bytes;
    // The two records as written must read without error. They show that the bytes and the helpers
    // agree, so a failure in the other cases comes from the patched count.
    bool read;
  } rows[] = {
    {"a visibility record as written", CVyCustBlockVisibilityParameter::createObject(), visibility, true},
    {"a huge number of states", CVyCustBlockVisibilityParameter::createObject(),
     withCount(visibility, visibility.size() - 4, 0x7fffffff), false},
    {"a negative number of states", CVyCustBlockVisibilityParameter::createObject(),
     withCount(visibility, visibility.size() - 4, -1), false},
    {"a lookup record as written", CVyCustBlockLookupParameter::createObject(), lookup, true},
    {"a huge number of columns", CVyCustBlockLookupParameter::createObject(),
     withCount(lookup, lookupBase, 0x7fffffff), false},
    {"a negative number of rows", CVyCustBlockLookupParameter::createObject(),
     withCount(lookup, lookupBase + 4, -5), false},
    {"rows the record cannot hold", CVyCustBlockLookupParameter::createObject(),
     withCount(lookup, lookupBase + 4, 100000), false},
  };
  for (const auto& row : rows)
    EXPECT_EQ(readPayload(row.into, row.bytes) == eOk, row.read) << row.what;
}
} // namespace
