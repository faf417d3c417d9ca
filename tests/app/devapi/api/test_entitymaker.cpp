// The entity maker's sequences, the selection sets handed out by name and the entity picks.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "DbAttribute.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDimension.h"
#include "DbLayerTable.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "DbLine.h"
#include "DbViewport.h"
#include "DbPolylines.h"
#include "DbSelectionSet.h"
#include "EdExceptions.h"
#include "EdUserIO.h"
#include "apitestsupport.h"
#include "cvyselectionsetimplprivate.h"
#include "actionrecorder/cvyactionrecorderimpl.h"
#include "cvyactionrecord.h"
#include "cvyeditor.h"

using namespace noru::test::devapi;

namespace
{
// A user who answers a pick with a set entity at a set point, or cancels.
class PickIO : public OdEdUserIO
{
public:
  // Entity that select() answers with. A null id stands for a pick that hit nothing: select() then
  // returns an empty set instead of throwing.
  OdDbObjectId picked;
  OdGePoint3d at;
  bool cancel = false;
  // Counts calls of select() only. It goes up before the cancel check, so a cancelled pick counts
  // too; a test that expects no prompt compares it with its earlier value.
  int asked = 0;
  // Runs inside select(), before the cancel or the answer, so a test can sample state that holds
  // only while the prompt is open.
  std::function<void()> whileAsked;

  // The prompts for a value all throw OdEdCancel, so code that asks for the wrong kind of input
  // ends in a cancel and not with an invented value. Only select() can give an answer.
  int getKeyword(const OdString&, const OdString&, int, int, OdEdInputTracker*) override { throw OdEdCancel(); }
  int getInt(const OdString&, int, int, const OdString&, OdEdInputTracker*) override { throw OdEdCancel(); }
  double getReal(const OdString&, int, double, const OdString&, OdEdInputTracker*) override { throw OdEdCancel(); }
  OdString getString(const OdString&, int, const OdString&, const OdString&, OdEdInputTracker*) override
  {
    throw OdEdCancel();
  }
  void putString(const OdString&) override {}
  std::shared_ptr<OdCmColor> getCmColor(const OdString&, int, const OdCmColor*, const OdString&,
                                        OdEdInputTracker*) override
  {
    throw OdEdCancel();
  }
  OdString getFilePath(const OdString&, int, const OdString&, const OdString&, const OdString&, const OdString&,
                       const OdString&, OdEdInputTracker*) override
  {
    throw OdEdCancel();
  }
  // Calls that ask nothing get neutral results: the origin, null trackers, a null pick-first set.
  // They must not throw, since they may come before or after the pick itself.
  OdGePoint3d getLASTPOINT() const override { return OdGePoint3d(); }
  void setLASTPOINT(const OdGePoint3d&) override {}
  OdEdPointTrackerPtr createRubberBand(const OdGePoint3d&) override { return OdEdPointTrackerPtr(); }
  OdEdPointTrackerPtr createRectFrame(const OdGePoint3d&) override { return OdEdPointTrackerPtr(); }
  OdGePoint3d getPoint(const OdString&, int, const OdGePoint3d*, const OdString&, OdEdPointTracker*) override
  {
    throw OdEdCancel();
  }
  double getAngle(const OdString&, int, double, const OdString&, OdEdInputTracker*) override { throw OdEdCancel(); }
  double getDist(const OdString&, int, double, const OdString&, OdEdInputTracker*) override { throw OdEdCancel(); }
  void setPickfirst(OdDbSelectionSet*) override {}
  OdSmartPtr<OdDbSelectionSet> pickfirst() override { return OdSmartPtr<OdDbSelectionSet>(); }
  OdCmColor getColor(const OdString&, int, const OdCmColor*, const OdString&, OdEdInputTracker*) override
  {
    throw OdEdCancel();
  }
  // The order is fixed: count, hook, cancel, answer. The hook therefore sees the open prompt in
  // the cancelled case as well.
  OdSmartPtr<OdDbSelectionSet> select(const OdString&, int, const OdDbSelectionSet*, const OdString&,
                                      OdEdInputTracker*, OdGePoint3dArray* points) override
  {
    ++asked;
    if (whileAsked)
      whileAsked();
    if (cancel)
      throw OdEdCancel();
    OdSmartPtr<OdDbSelectionSet> set = OdDbSelectionSet::createObject(picked.database());
    // Without this check a null id would be appended as if it were an entity, and the miss could
    // not be told from a hit.
    if (!picked.isNull())
      set->append(picked);
    // The array is optional. A miss still reports its point, as the push does not depend on
    // picked.
    if (points)
      points->push_back(at);
    return set;
  }
};

// Holds its input as a member, so the pointer userIO() returns stays valid as long as the context
// does. OdStaticRxObject keeps reference counting from deleting either of them.
class PickContext : public noru::test::StubCommandContext
{
public:
  OdStaticRxObject<PickIO> io;
  OdEdUserIO* userIO() override { return &io; }
};

// Puts PickIO in the path of the API: the API asks the document for its command context, the
// context for its userIO(), and ends at the scripted answers in pickContext.io.
class PickDocument : public ApiDocument
{
public:
  OdStaticRxObject<PickContext> pickContext;
  CVyCommandContext* GetCommandContext() override { return &pickContext; }
};

// A set that tells when it goes.
class CountedSet : public CVySelectionSetImplPrivate
{
public:
  // The counter is borrowed and written in the destructor, so it has to outlive the set.
  explicit CountedSet(int* gone) : m_gone(gone) {}
  ~CountedSet() override { ++*m_gone; }

private:
  int* m_gone;
};

// Shared ground of the tests. make() sends one list through the API and leaves the result in made;
// madeId() turns that into an id. The maker keeps its open sequence between calls, so the order of
// make() calls in a test is part of what it checks. line() and block() write to the drawing
// directly and leave that sequence alone.
class EntityMakerTest : public ApiTest
{
protected:
  // Builds a list from (code, value) pairs given to the API's list builder.
  template <typename... Values>
  int make(Values... values)
  {
    // The closing 0 ends the pairs. For that reason group code 0 is passed as QPX_T_GROUP0 at the
    // head of each list: a plain 0 there would give an empty list.
    qpx_resbufW* list = api.qpx_buildlistW(values..., 0);
    // There is one result name for all calls, so a test that needs an earlier entity copies
    // madeId() before its next make().
    const int result = api.qpx_entmakexW(list, made);
    api.qpx_relrbW(list);
    return result;
  }
  std::vector<OdDbObjectId> modelSpace()
  {
    // The ids come in the order of the space's iterator. Tests compare the size before and after a
    // call to see that a failure left nothing.
    std::vector<OdDbObjectId> ids;
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      ids.push_back(it->objectId());
    return ids;
  }
  // The second word of an entity name carries the stable id; the tests compare it with
  // asStableId() directly.
  OdDbObjectId madeId() const { return OdDbObjectId::fromStableId(made[1], true); }
  OdDbObjectId line(const OdDbObjectId& block, const OdGePoint3d& from, const OdGePoint3d& to)
  {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(from);
    l->setEndPoint(to);
    // The block is opened for write only within this call. The smart pointers let go of it and of
    // the line on return, so the API can open both afterwards.
    OdDbBlockTableRecordPtr space = block.safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(l);
  }
  OdDbObjectId block(const wchar_t* name)
  {
    OdDbBlockTablePtr table = drawing->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(name);
    return table->add(record);
  }
  qpx_name made = {0, 0};
};

// The heights differ, so a reading that drops z shows up in the comparisons. They are arrays
// because the list builder takes a point as a pointer to its doubles.
const double p0[3] = {0, 0, 0}, p1[3] = {10, 0, 5}, p2[3] = {10, 10, 7};

// A sequence is spread over several calls: POLYLINE opens it, each VERTEX is kept aside, and
// SEQEND builds the entity from what was kept. The pieces answer QPX_OK although nothing is in the
// drawing yet.
TEST_F(EntityMakerTest, PolylineSequencesAddTheirPolylineOnlyAtTheEndAndFailuresLeaveNothing)
{
  // POLYLINE, three 3D vertices, SEQEND: nothing before the end, then one polyline of three.
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"POLYLINE", 70, 8));
  for (const double* p : {p0, p1, p2}) {
    // Flag 32 marks a vertex of a 3D polyline and has to match flag 8 of the POLYLINE list; a
    // vertex without it is dropped when the polyline is built.
    ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"VERTEX", 10, p, 70, 32));
    EXPECT_EQ(0u, made[1]) << "a piece of a sequence makes nothing yet";
  }
  EXPECT_TRUE(modelSpace().empty());
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"SEQEND"));
  OdDb3dPolylinePtr polyline = OdDb3dPolyline::cast(madeId().openObject());
  ASSERT_FALSE(polyline.isNull());
  std::vector<OdGePoint3d> points;
  for (OdDbObjectIteratorPtr it = polyline->vertexIterator(); !it->done(); it->step())
    points.push_back(OdDbVertex::cast(it->entity())->position());
  ASSERT_EQ(3u, points.size());
  EXPECT_EQ(OdGePoint3d(10, 10, 7), points[2]);
  // A completed sequence leaves the mode at kSeqEnd, while the failures below bring it back to
  // kEntity.
  EXPECT_EQ(CVyEntityMaker::kSeqEnd, api.GetEntityMaker().GetMakeMode());

  // A polyline without vertices, and a vertex with no polyline, fail and leave nothing.
  const size_t before = modelSpace().size();
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"POLYLINE", 70, 8));
  EXPECT_EQ(QPX_ERROR, make(QPX_T_GROUP0, L"SEQEND"));
  // The failed SEQEND has already closed the sequence, which is why this VERTEX finds no polyline
  // to belong to.
  EXPECT_EQ(QPX_ERROR, make(QPX_T_GROUP0, L"VERTEX", 10, p0, 70, 32));
  EXPECT_EQ(CVyEntityMaker::kEntity, api.GetEntityMaker().GetMakeMode());
  EXPECT_EQ(before, modelSpace().size());

  // A vertex of another kind of polyline is left out, and its list does not shift the others.
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"POLYLINE", 70, 8));
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"VERTEX", 10, p0, 70, 32));
  // Flag 0 does not fit the 3D polyline, yet the call itself succeeds; the vertex is left out only
  // at SEQEND. Of p0, p1 and p2 the first and last remain, so points[1] is (10, 10, 7). Were the
  // lists and vertices paired by position, the second vertex would get p1's data, (10, 0, 5).
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"VERTEX", 10, p1, 70, 0));
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"VERTEX", 10, p2, 70, 32));
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"SEQEND"));
  polyline = OdDb3dPolyline::cast(madeId().openObject());
  ASSERT_FALSE(polyline.isNull());
  points.clear();
  for (OdDbObjectIteratorPtr it = polyline->vertexIterator(); !it->done(); it->step())
    points.push_back(OdDbVertex::cast(it->entity())->position());
  ASSERT_EQ(2u, points.size());
  EXPECT_EQ(OdGePoint3d(10, 10, 7), points[1]);
}

// Unlike POLYLINE, an INSERT is made at once and gives its id before any attribute arrives. The
// sequence stays open for ATTRIB lists, and SEQEND answers with the id of that same insert.
TEST_F(EntityMakerTest, InsertSequencesCarryTheirAttributesAndEndEarlyAtAnotherEntity)
{
  // The definition has to exist first, because group 2 of the INSERT list refers to it by name.
  block(L"B");
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"INSERT", 2, L"B", 10, p1));
  const OdDbObjectId insert = madeId();
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"ATTRIB", 10, p0, 40, 2.5, 1, L"one", 2, L"TAG1"));
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"ATTRIB", 10, p2, 40, 2.5, 1, L"two", 2, L"TAG2"));
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"SEQEND"));
  EXPECT_EQ(insert, madeId());
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(insert.openObject());
  ASSERT_FALSE(reference.isNull());
  EXPECT_EQ(OdGePoint3d(10, 0, 5), reference->position());
  std::vector<std::wstring> tags, texts;
  // Tags and texts are gathered in iteration order, so the comparisons check the order of the
  // ATTRIB lists as well as their contents.
  for (OdDbObjectIteratorPtr it = reference->attributeIterator(); !it->done(); it->step()) {
    OdDbAttributePtr attribute = OdDbAttribute::cast(it->entity());
    tags.push_back(attribute->tag().c_str());
    texts.push_back(attribute->textString().c_str());
  }
  EXPECT_EQ((std::vector<std::wstring>{L"TAG1", L"TAG2"}), tags);
  EXPECT_EQ((std::vector<std::wstring>{L"one", L"two"}), texts);

  // A LINE ends the insert: the insert stays without attributes and the line is made.
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"INSERT", 2, L"B", 10, p0));
  const OdDbObjectId early = madeId();
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"LINE", 10, p0, 11, p1));
  EXPECT_FALSE(OdDbLine::cast(madeId().openObject()).isNull());
  // The mode is tested as a bit mask here: only the open-insert bit has to be clear, whatever else
  // the LINE has set.
  EXPECT_EQ(0, api.GetEntityMaker().GetMakeMode() & CVyEntityMaker::kInsertOpen);
  reference = OdDbBlockReference::cast(early.openObject());
  ASSERT_FALSE(reference.isNull());
  EXPECT_TRUE(reference->attributeIterator()->done());
  EXPECT_EQ(QPX_ERROR, make(QPX_T_GROUP0, L"SEQEND")) << "the sequence is over";

  // A group 70 before the block name ends the scan: no name, no insert.
  const size_t before = modelSpace().size();
  EXPECT_EQ(QPX_ERROR, make(QPX_T_GROUP0, L"INSERT", 70, 1, 2, L"B"));
  EXPECT_EQ(before, modelSpace().size());
}

// BLOCK opens a definition, the entities that follow are collected for it and not for model space,
// and ENDBLK adds it to the block table. The answer of ENDBLK tells the kinds apart: QPX_KEYWORD
// for an anonymous block, QPX_OK for a named one.
TEST_F(EntityMakerTest, BlockDefinitionsAreAddedAtEndblkAndAnonymousOnesAnswerTheKeywordCode)
{
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"BLOCK", 2, L"*U", 10, p0, 70, 1));
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"LINE", 10, p0, 11, p1));
  EXPECT_TRUE(modelSpace().empty()) << "the contents wait for the end of the block";
  ASSERT_EQ(QPX_KEYWORD, make(QPX_T_GROUP0, L"ENDBLK"));
  OdDbBlockTableRecordPtr anonymous;
  {
    OdDbBlockTablePtr table = drawing->getBlockTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
      OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(it->getRecordId().openObject());
      // The block cannot be looked up by name, since the drawing replaces *U by a name of its own
      // choice. The anonymous flag is what identifies it.
      if (record->isAnonymous())
        anonymous = record;
    }
  }
  ASSERT_FALSE(anonymous.isNull());
  EXPECT_NE(OdString(L"*U"), anonymous->getName()) << "the drawing completes the name";
  OdDbObjectIteratorPtr contents = anonymous->newIterator();
  ASSERT_FALSE(contents->done());
  EXPECT_FALSE(OdDbLine::cast(contents->entity()).isNull());

  // A named block defined again keeps its id and holds only the new contents.
  const OdDbObjectId named = block(L"DOOR");
  // Gives DOOR old contents, so the redefinition has something to drop. Afterwards the circle must
  // be the first and only entity in the block.
  line(named, OdGePoint3d(), OdGePoint3d(1, 1, 0));
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"BLOCK", 2, L"DOOR", 10, p0));
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"CIRCLE", 10, p0, 40, 3.0));
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"ENDBLK"));
  // The id has to stay because block references point at their definition by id; a new record
  // would cut existing inserts off from the new contents.
  EXPECT_EQ(named, madeId());
  OdDbBlockTableRecordPtr door = named.openObject();
  contents = door->newIterator();
  ASSERT_FALSE(contents->done());
  EXPECT_FALSE(OdDbCircle::cast(contents->entity()).isNull());
  EXPECT_TRUE(OdDbLine::cast(contents->entity()).isNull());
  contents->step();
  EXPECT_TRUE(contents->done());

  // A name no block may have is refused, and the sequence is over.
  EXPECT_EQ(QPX_ERROR, make(QPX_T_GROUP0, L"BLOCK", 2, L"a<b", 10, p0));
  EXPECT_EQ(QPX_ERROR, make(QPX_T_GROUP0, L"ENDBLK"));

  // A second BLOCK before ENDBLK fails; the next BLOCK starts with empty contents.
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"BLOCK", 2, L"WIN", 10, p0));
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"LINE", 10, p0, 11, p1));
  // The failure throws away the open WIN together with its collected LINE. If that line survived,
  // it would turn up in the WIN defined next, whose iterator has to be done at once.
  EXPECT_EQ(QPX_ERROR, make(QPX_T_GROUP0, L"BLOCK", 2, L"WIN2", 10, p0));
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"BLOCK", 2, L"WIN", 10, p0));
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"ENDBLK"));
  OdDbBlockTableRecordPtr win = madeId().openObject();
  EXPECT_TRUE(win->newIterator()->done());
}

TEST_F(EntityMakerTest, PlainListsChooseTheirClassAndAListThatDoesNotWriteLeavesNothing)
{
  struct Case
  {
    const wchar_t* name;
    int result;
    // Null for a list that must fail; the loop then does not read madeId(), which would describe
    // no new entity.
    OdRxClass* made;
  };
  const Case cases[] = {
    {L"LINE", QPX_OK, OdDbLine::desc()},
    {L"3DLINE", QPX_OK, OdDbLine::desc()},
    {L"NO_SUCH_THING", QPX_ERROR, nullptr},
    {L"NO_SUCH_THING", QPX_ERROR, nullptr}, // the cached absence answers the same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CVyString(c.name).toQString().toStdString());
    EXPECT_EQ(c.result, make(QPX_T_GROUP0, c.name, 10, p0, 11, p1));
    if (c.made)
      EXPECT_EQ(c.made, madeId().openObject()->isA());
  }
  // Only the low bits of group 70 choose a dimension's kind.
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"DIMENSION", 70, 33, 10, p0, 13, p0, 14, p1));
  EXPECT_FALSE(OdDbAlignedDimension::cast(madeId().openObject()).isNull());
  EXPECT_EQ(0, make(QPX_T_GROUP0, L"DIMENSION", 70, 7, 10, p0));

  // A list the entity's reader refuses: the entity does not stay behind, half made. A class of
  // its own since R13 reads subclass markers, so a wrong one is refused; a legacy class (CIRCLE)
  // is read in the R12 form, where markers are not looked at.
  const size_t before = modelSpace().size();
  EXPECT_NE(QPX_OK, make(QPX_T_GROUP0, L"LWPOLYLINE", 100, L"AcDbEntity", 100, L"AcDbPolyline", 90, 3, 10, p0));
  EXPECT_EQ(before, modelSpace().size());
  EXPECT_EQ(QPX_OK, make(QPX_T_GROUP0, L"CIRCLE", 100, L"AcDbEntity", 100, L"AcDbText", 10, p0, 40, 3.0));
  // Counted from the same start as above, so the one new entity is the circle.
  EXPECT_EQ(before + 1, modelSpace().size());
}

// A set is known to callers only by a name that the registry resolves. Creation gives it one hold,
// qpxi_ssinc adds one, and qpx_ssfree takes one away and deletes the set at zero.
TEST_F(EntityMakerTest, SelectionSetsAreCountedAndGoWithTheirLastRelease)
{
  const OdDbObjectId first = line(drawing->getModelSpaceId(), OdGePoint3d(), OdGePoint3d(1, 0, 0));
  qpx_name entity = {0, 0};
  CVyAPI::GetEntityName(first, entity);

  qpx_name set = {0, 0};
  // With neither an entity nor a set to add to, the call makes a new empty set. The sets made
  // below from an entity alone start with that one member.
  ASSERT_EQ(QPX_OK, api.qpx_ssadd(nullptr, nullptr, set, 0));
  EXPECT_NE(0u, set[0] | set[1]);
  int length = -1;
  ASSERT_EQ(QPX_OK, api.qpx_sslength(set, &length));
  EXPECT_EQ(0, length);
  // The same name is passed as the set to add to and as the result, so the entity goes into the
  // existing set and the name stays valid.
  ASSERT_EQ(QPX_OK, api.qpx_ssadd(entity, set, set, 1));
  ASSERT_EQ(QPX_OK, api.qpx_sslength(set, &length));
  EXPECT_EQ(1, length);
  qpx_name named = {0, 0};
  // Indexes start at 0, so with one entity index 1 is already past the end. That fails with error
  // number 137, unlike an unknown set, which gives 2.
  EXPECT_EQ(QPX_ERROR, api.qpx_ssname(set, 1, named));
  EXPECT_EQ(137, errorNumber());
  ASSERT_EQ(QPX_OK, api.qpx_ssname(set, 0, named));
  EXPECT_EQ(entity[1], named[1]);

  // One extra hold: the first release keeps the set, the second deletes it, a third fails.
  EXPECT_EQ(QPX_OK, api.qpxi_ssinc(set));
  EXPECT_EQ(QPX_OK, api.qpx_ssfree(set));
  EXPECT_EQ(QPX_OK, api.qpx_sslength(set, &length));
  EXPECT_EQ(QPX_OK, api.qpx_ssfree(set));
  EXPECT_EQ(QPX_ERROR, api.qpx_sslength(set, &length));
  EXPECT_EQ(2, errorNumber());
  EXPECT_EQ(QPX_ERROR, api.qpx_ssfree(set));
  EXPECT_EQ(0, api.GetSelectionSets().GetSSCount());

  // Names that no set of the registry has are refused, an entity name among them.
  EXPECT_EQ(QPX_ERROR, api.qpx_sslength(entity, &length));
  const qpx_name forged = {0x1234, 0x5353};
  EXPECT_EQ(QPX_ERROR, api.qpx_sslength(forged, &length));

  // The registry owns its sets: clearing it and its end both delete them.
  int gone = 0;
  {
    CQPXSelectionSets registry;
    // AddSS takes over the pointer; the test must not delete the set itself. gone is declared
    // outside the braces so that it is still there when the registry's destructor ends both sets.
    registry.AddSS(new CountedSet(&gone));
    registry.AddSS(new CountedSet(&gone));
  }
  EXPECT_EQ(2, gone);
}

TEST_F(EntityMakerTest, AnEntityLeavesEverySetAndTheEraseOfASetCannotBeUndone)
{
  const OdDbObjectId a = line(drawing->getModelSpaceId(), OdGePoint3d(), OdGePoint3d(1, 0, 0));
  const OdDbObjectId b = line(drawing->getModelSpaceId(), OdGePoint3d(), OdGePoint3d(0, 1, 0));
  qpx_name ea = {0, 0}, eb = {0, 0};
  CVyAPI::GetEntityName(a, ea);
  CVyAPI::GetEntityName(b, eb);
  qpx_name s1 = {0, 0}, s2 = {0, 0}, s3 = {0, 0};
  // The set without a is made first on purpose: a removal that stopped at the first set lacking
  // the entity would leave s2 and s3 unchanged.
  ASSERT_EQ(QPX_OK, api.qpx_ssadd(eb, nullptr, s1, 0)); // holds b only
  ASSERT_EQ(QPX_OK, api.qpx_ssadd(ea, nullptr, s2, 0));
  ASSERT_EQ(QPX_OK, api.qpx_ssadd(ea, nullptr, s3, 0));
  // a is missing from the first set: it still leaves the two others.
  EXPECT_EQ(QPX_OK, api.qpx_ssdel_all(ea));
  EXPECT_EQ(QPX_ERROR, api.qpx_ssmemb(ea, s2));
  EXPECT_EQ(QPX_ERROR, api.qpx_ssmemb(ea, s3));
  EXPECT_EQ(QPX_OK, api.qpx_ssmemb(eb, s1));
  // No set holds it any more.
  EXPECT_EQ(QPX_ERROR, api.qpx_ssdel_all(ea));
  EXPECT_EQ(2, errorNumber());

  // Erasing a set's entities empties the set and leaves nothing to undo.
  drawing->startUndoRecord();
  // The set now holds both b and a, so the erase has to reach two entities.
  ASSERT_EQ(QPX_OK, api.qpx_ssadd(ea, s1, s1, 0));
  ASSERT_EQ(QPX_OK, api.qpx_remove(s1));
  EXPECT_TRUE(a.isErased());
  EXPECT_TRUE(b.isErased());
  // Starts at -1 so that the 0 below can only have been written by qpx_sslength. The set's name
  // still works after its entities are erased.
  int length = -1;
  api.qpx_sslength(s1, &length);
  EXPECT_EQ(0, length);
  EXPECT_FALSE(drawing->hasUndo());
}

TEST_F(EntityMakerTest, ThePickFirstSetIsReplacedOnlyFromRegisteredSets)
{
  // A set on the stack plays the document's main selection, which lets the test look inside it
  // directly. The document only borrows it.
  CVySelectionSetImplPrivate pickfirst(&document, true, false);
  pickfirst.SetDatabase(drawing.get());
  document.mainSelection = &pickfirst;
  qpx_resbufW *grips = nullptr, *picks = nullptr;
  // An empty pick-first set is answered with QPX_REJECT, and no result list is made.
  EXPECT_EQ(QPX_REJECT, api.qpx_ssgetfirstW(&grips, &picks));
  EXPECT_EQ(nullptr, picks);

  const OdDbObjectId a = line(drawing->getModelSpaceId(), OdGePoint3d(), OdGePoint3d(1, 0, 0));
  qpx_name ea = {0, 0}, set = {0, 0};
  CVyAPI::GetEntityName(a, ea);
  ASSERT_EQ(QPX_OK, api.qpx_ssadd(ea, nullptr, set, 0));
  // The call fills the document's own set from the registered one, so a turns up in pickfirst
  // although it was added only to set.
  ASSERT_EQ(QPX_OK, api.qpx_sssetfirst(set, nullptr));
  EXPECT_TRUE(pickfirst.IsMember(a));

  // A name the registry does not know is refused and the pick-first set stays.
  const qpx_name forged = {reinterpret_cast<std::uintptr_t>(&pickfirst), 0x5353};
  EXPECT_EQ(QPX_ERROR, api.qpx_setpreselect(forged));
  EXPECT_EQ(2, errorNumber());
  EXPECT_TRUE(pickfirst.IsMember(a));

  // The pick-first set read back is a registered copy.
  ASSERT_EQ(QPX_OK, api.qpx_ssgetfirstW(&grips, &picks));
  ASSERT_NE(nullptr, picks);
  EXPECT_EQ(QPX_T_SELECTION_SET, picks->type);
  EXPECT_EQ(QPX_OK, api.qpx_ssmemb(ea, picks->value.name));
  api.qpx_relrbW(picks);

  // The null name is no unknown set but a request to clear the selection, so it succeeds where the
  // forged name failed.
  const qpx_name none = {0, 0};
  EXPECT_EQ(QPX_OK, api.qpx_sssetfirst(none, nullptr));
  EXPECT_TRUE(pickfirst.IsEmpty());
  // pickfirst ends with this function while the document belongs to the fixture, so the borrowed
  // pointer has to be taken out first.
  document.mainSelection = nullptr;
}

// Replaces the fixture's document by one whose input is PickIO. Both work on the same drawing, so
// make(), line() and block() still serve to prepare what is picked.
class EntityPickTest : public EntityMakerTest
{
protected:
  void SetUp() override
  {
    // Has to come first: drawing and hub are used right below.
    EntityMakerTest::SetUp();
    picking.database = drawing.get();
    picking.pickContext.document = &picking;
    hub.manager.documents.push_back(&picking);
    hub.manager.active = &picking;
    // The API asks for input through the document set here; without this call the scripted answers
    // would never be reached.
    api.SetDatabase(&picking);
  }
  int pickAuto() { return drawing->getSysVar(L"PICKAUTO")->getInt16(); }
  OdStaticRxObject<PickDocument> picking;
};

TEST_F(EntityPickTest, EntselAsksTheQuietInputAndPutsPickautoBack)
{
  const OdDbObjectId a = line(drawing->getModelSpaceId(), OdGePoint3d(), OdGePoint3d(4, 0, 0));
  OdResBufPtr one = OdResBuf::newRb(OdResBuf::kRtInt16);
  one->setInt16(1);
  // PICKAUTO is set to 1 before the call, so the 0 seen during the prompt is the API's own doing
  // and the 1 afterwards shows that it was put back.
  drawing->setSysVar(L"PICKAUTO", one.get());
  PickIO& io = picking.pickContext.io;
  io.picked = a;
  io.at = OdGePoint3d(2, 0, 0);
  int during = -1;
  // Reads the variable while the pick is open. during would stay -1 if the prompt were never
  // reached.
  io.whileAsked = [&] { during = pickAuto(); };
  qpx_name entity = {0, 0};
  qpx_point point = {0, 0, 0};
  ASSERT_EQ(QPX_OK, api.qpx_entselW(L"", entity, point));
  EXPECT_EQ(a.asStableId(), entity[1]);
  EXPECT_DOUBLE_EQ(2.0, point[0]);
  EXPECT_EQ(0, during);
  EXPECT_EQ(1, pickAuto());

  struct Case
  {
    bool cancel;
    bool nothing;
    int result;
    int errorNumber;
  };
  // A cancel gives QPX_CANCEL and 52, a miss QPX_ERROR and 7. The cancel leaves the prompt as an
  // exception, so PICKAUTO has to be restored on that path as well.
  const Case cases[] = {{true, false, QPX_CANCEL, 52}, {false, true, QPX_ERROR, 7}};
  for (const Case& c : cases) {
    // Both settings are written for every case, so the cancel of the first does not carry over
    // into the second.
    io.cancel = c.cancel;
    io.picked = c.nothing ? OdDbObjectId() : a;
    EXPECT_EQ(c.result, api.qpx_entselW(L"Pick: ", entity, point));
    EXPECT_EQ(c.errorNumber, errorNumber());
    EXPECT_EQ(1, pickAuto());
  }
}

TEST_F(EntityPickTest, NentselpReachesIntoReferencesAndNamesOldPolylinesByTheirFirstVertex)
{
  // A line in block B, inserted at (100, 50).
  const OdDbObjectId b = block(L"B");
  const OdDbObjectId inner = line(b, OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setBlockTableRecord(b);
  reference->setPosition(OdGePoint3d(100, 50, 0));
  OdDbObjectId referenceId;
  {
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    referenceId = space->appendOdDbEntity(reference);
  }
  // Lets go of the last handle on the reference, so it is closed before the pick has to open it.
  // The braces above do the same for model space.
  reference.release();
  qpx_name entity = {0, 0};
  // The inner line runs from (0, 0) to (10, 0) and is shifted by (100, 50). In the drawing it lies
  // from (100, 50) to (110, 50), and this point is its middle.
  qpx_point point = {105, 50, 0};
  double matrix[4][4];
  qpx_resbufW* containers = nullptr;
  PickIO& io = picking.pickContext.io;
  // The 1 says that point already holds the pick, so the input is not asked. With 0, as further
  // down, the call asks for one.
  ASSERT_EQ(QPX_OK, api.qpx_nentselpW(L"", entity, point, 1, matrix, &containers));
  EXPECT_EQ(0, io.asked) << "a given point is the pick";
  EXPECT_EQ(inner.asStableId(), entity[1]);
  // The matrix takes block coordinates to drawing coordinates, with the shift in the last column:
  // (5, 0) in the block becomes (105, 50).
  EXPECT_DOUBLE_EQ(100.0, matrix[0][3]);
  EXPECT_DOUBLE_EQ(50.0, matrix[1][3]);
  ASSERT_EQ(1, lengthOf(containers));
  EXPECT_EQ(QPX_T_ENTITY_NAME, containers->type);
  EXPECT_EQ(referenceId.asStableId(), containers->value.name[1]);
  api.qpx_relrbW(containers);
  // The list belongs to the caller and has just been freed. Resetting the pointer also gives the
  // later null check its meaning.
  containers = nullptr;

  // Through the input: an old 2D polyline is named by its first vertex.
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"POLYLINE", 70, 0));
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"VERTEX", 10, p0));
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"VERTEX", 10, p2));
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"SEQEND"));
  const OdDbObjectId polyline = madeId();
  OdDbObjectId firstVertex;
  {
    OdDb2dPolylinePtr opened = polyline.openObject();
    firstVertex = opened->vertexIterator()->objectId();
  }
  io.picked = polyline;
  // The middle of the segment from p0 to p2, seen from above.
  io.at = OdGePoint3d(5, 5, 0);
  ASSERT_EQ(QPX_OK, api.qpx_nentselpW(L"", entity, point, 0, matrix, &containers));
  EXPECT_EQ(1, io.asked);
  EXPECT_EQ(firstVertex.asStableId(), entity[1]);
  // The polyline stands directly in model space: no reference contains it, and the matrix is the
  // identity.
  EXPECT_EQ(nullptr, containers);
  EXPECT_DOUBLE_EQ(1.0, matrix[0][0]);

  // The extended form hands a cancel back as it is, without an error number.
  io.cancel = true;
  // qpx_entselW notes a cancel as error 52, while this form leaves the number at 0. The prompt was
  // still opened, hence the second count in io.asked.
  EXPECT_EQ(QPX_CANCEL, api.qpx_nentselpexW(L"", entity, point, 0, matrix, &containers, 0, nullptr));
  EXPECT_EQ(0, errorNumber());
  io.cancel = false;
  EXPECT_EQ(2, io.asked);

  // A point that is no number is refused before anything is asked.
  qpx_point bad = {std::nan(""), 0, 0};
  EXPECT_EQ(QPX_ERROR, api.qpx_nentselpW(L"", entity, bad, 1, matrix, &containers));
  EXPECT_EQ(2, io.asked);
}

TEST_F(EntityMakerTest, TheLayerOfAListIsKeptWithOrWithoutSubclassMarkersAndANewOneIsMade)
{
  // Works on the entity of the last make(), so it has to be called before another one is made.
  auto layerOf = [&]() { return std::wstring(OdDbEntity::cast(madeId().openObject())->layer().c_str()); };
  auto layerExists = [&](const wchar_t* name) {
    OdDbLayerTablePtr layers = drawing->getLayerTableId().safeOpenObject();
    return !layers->getAt(name).isNull();
  };
  struct Case
  {
    const char* what;
    // Each case is a closure because the lists differ in length and types, while make() is a
    // template over exactly those.
    std::function<int()> make;
    std::wstring layer;
  };
  const Case cases[] = {
    {"R12 list, layer named", [&] { return make(QPX_T_GROUP0, L"LINE", 8, L"WALLS", 10, p0, 11, p1); }, L"WALLS"},
    {"R12 list, layer behind the geometry",
     [&] { return make(QPX_T_GROUP0, L"CIRCLE", 10, p0, 40, 2.0, 8, L"HOLES", 62, 3); }, L"HOLES"},
    {"with markers", [&] {
       return make(QPX_T_GROUP0, L"LINE", 100, L"AcDbEntity", 8, L"DOORS", 100, L"AcDbLine", 10, p0, 11, p1);
     }, L"DOORS"},
    {"existing layer again", [&] { return make(QPX_T_GROUP0, L"LINE", 8, L"WALLS", 10, p1, 11, p2); }, L"WALLS"},
    {"no group 8", [&] { return make(QPX_T_GROUP0, L"LINE", 10, p0, 11, p2); }, L"0"},
  };
  // The cases run in order and share the drawing: "existing layer again" relies on the first case
  // having made WALLS.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(QPX_OK, c.make());
    EXPECT_EQ(c.layer, layerOf());
    EXPECT_TRUE(layerExists(c.layer.c_str()));
  }
  // The other common groups of an R12 list are read as well.
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"LINE", 10, p0, 11, p1, 62, 5, 8, L"WALLS"));
  EXPECT_EQ(5, OdDbEntity::cast(madeId().openObject())->colorIndex());
  EXPECT_EQ(OdGePoint3d(10, 0, 5), OdDbLine::cast(madeId().openObject())->endPoint());

  // A name no layer may have is refused and leaves neither an entity nor a layer.
  const size_t before = modelSpace().size();
  EXPECT_EQ(QPX_ERROR, make(QPX_T_GROUP0, L"LINE", 8, L"a<b", 10, p0, 11, p1));
  EXPECT_EQ(before, modelSpace().size());
  EXPECT_FALSE(layerExists(L"a<b"));

  // Changing a list to a layer the drawing does not have makes the layer, as making one does.
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"LINE", 8, L"WALLS", 10, p0, 11, p1));
  qpx_resbufW* changed = nullptr;
  // Builds a single node with code -1 that names the entity to change. The new groups are hooked
  // behind it, so the one release below frees the whole chain.
  api.WriteEnameW(-1, made, &changed);
  ASSERT_NE(nullptr, changed);
  changed->next = api.qpx_buildlistW(QPX_T_GROUP0, L"LINE", 8, L"NO_SUCH_LAYER", 0);
  EXPECT_EQ(QPX_OK, api.qpx_entmodW(changed));
  api.qpx_relrbW(changed);
  // made still names the same entity, as qpx_entmodW changes it in place.
  EXPECT_EQ(L"NO_SUCH_LAYER", layerOf());
  EXPECT_TRUE(layerExists(L"NO_SUCH_LAYER"));
}

// The insert is on TAGS and its SEQEND list on ENDS, so the layer of the sequence end tells which
// of the two it was taken from.
TEST_F(EntityMakerTest, AnInsertWithAttributesOwnsTheSequenceEndItsSeqendListDescribes)
{
  block(L"B");
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"INSERT", 2, L"B", 10, p1, 8, L"TAGS"));
  const OdDbObjectId insert = madeId();
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"ATTRIB", 10, p0, 40, 2.5, 1, L"one", 2, L"TAG1"));
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"SEQEND", 8, L"ENDS"));
  OdDbBlockReferencePtr reference = insert.openObject();
  OdDbSequenceEndPtr end = reference->openSequenceEnd(OdDb::kForRead);
  ASSERT_FALSE(end.isNull());
  // Owned by the insert and not by the block it stands in. This is why it is missing from the
  // space's iteration and follows the insert through erase and unerase.
  EXPECT_EQ(insert, end->ownerId());
  EXPECT_EQ(OdString(L"ENDS"), end->layer()) << "the SEQEND list's own layer";
  // It is no entity of the space: only the insert stands there.
  const std::vector<OdDbObjectId> space = modelSpace();
  EXPECT_EQ(space.end(), std::find(space.begin(), space.end(), end->objectId()));
  // The id is copied before the objects are let go. Both have to be closed, because the insert is
  // opened for write next.
  const OdDbObjectId endId = end->objectId();
  end.release();
  reference.release();
  // It goes and comes back with its insert.
  {
    OdDbObjectPtr opened = insert.openObject(OdDb::kForWrite);
    ASSERT_EQ(eOk, opened->erase(true));
  }
  EXPECT_TRUE(endId.isErased());
  {
    // The true asks for erased objects too; without it the erased insert could not be opened to
    // bring it back.
    OdDbObjectPtr opened = insert.openObject(OdDb::kForWrite, true);
    ASSERT_EQ(eOk, opened->erase(false));
  }
  EXPECT_FALSE(endId.isErased());

  // A bare SEQEND gives the insert one with the insert's properties.
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"INSERT", 2, L"B", 10, p0, 8, L"TAGS"));
  const OdDbObjectId second = madeId();
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"ATTRIB", 10, p0, 40, 2.5, 1, L"two", 2, L"TAG2"));
  // With no group 8 of its own, the sequence end takes the insert's layer, TAGS.
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"SEQEND"));
  reference = second.openObject();
  end = reference->openSequenceEnd(OdDb::kForRead);
  ASSERT_FALSE(end.isNull());
  EXPECT_EQ(OdString(L"TAGS"), end->layer());
}

// A detail list written flat: ( ) around lists, E for an entity name, numbers and points as they are.
std::string flat(const qpx_resbufW* list, const std::map<std::uint64_t, std::string>& names)
{
  std::string out;
  for (const qpx_resbufW* node = list; node; node = node->next) {
    // Puts a space before each node except the first, one right after "(" and a ")". Lists
    // therefore read like (1 C 0 (0 11,10,0)).
    if (!out.empty() && out.back() != '(' && node->type != QPX_T_LIST_END)
      out += ' ';
    switch (node->type) {
    case QPX_T_LIST_BEGIN:
      out += '(';
      break;
    case QPX_T_LIST_END:
      out += ')';
      break;
    case QPX_T_LONG:
      out += std::to_string(node->value.longValue);
      break;
    case QPX_T_ENTITY_NAME: {
      // Names are found by stable id, the second word. An unknown entity prints as "?", which
      // makes the comparison fail with a readable text.
      auto found = names.find(node->value.name[1]);
      out += found == names.end() ? std::string("?") : found->second;
      break;
    }
    case QPX_T_POINT3D: {
      char text[96];
      // %g drops trailing zeros, so 11.0 prints as 11. A number takes at most 13 characters in
      // this form, so three with their commas fit well into the buffer.
      std::snprintf(text, sizeof text, "%g,%g,%g", node->value.point[0], node->value.point[1], node->value.point[2]);
      out += text;
      break;
    }
    default:
      // An unexpected kind of node is written out by its type number, so it cannot slip through
      // unnoticed.
      out += "type" + std::to_string(node->type);
    }
  }
  return out;
}

TEST_F(EntityMakerTest, SelectionDetailsTellHowEachEntryOfANamedSetWasSelected)
{
  const OdDbObjectId a = line(drawing->getModelSpaceId(), OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  const OdDbObjectId b = line(drawing->getModelSpaceId(), OdGePoint3d(0, 2, 0), OdGePoint3d(1, 2, 0));
  const OdDbObjectId c = line(drawing->getModelSpaceId(), OdGePoint3d(10, 10, 0), OdGePoint3d(12, 10, 0));
  const std::map<std::uint64_t, std::string> names = {
    {a.asStableId(), "A"}, {b.asStableId(), "B"}, {c.asStableId(), "C"}};
  // Allocated here and filled directly, then handed to the registry by AddSS, which deletes it
  // later.
  auto* set = new CVySelectionSetImplPrivate(&document, false, false);
  set->SetDatabase(drawing.get());
  // The window from (-1, -1) to (3, 3) holds A and B whole; C starts at x = 10 and stays out.
  ASSERT_EQ(2, set->SelectWindow(OdGePoint3d(-1, -1, 0), OdGePoint3d(3, 3, 0)));
  // The point lies in the middle of C. The result counts what this selection found, 1, and not the
  // 3 entries the set now has.
  ASSERT_EQ(1, set->SelectByPoint(OdGePoint3d(11, 10, 0), 0.5));
  api.GetSelectionSets().AddSS(set);
  qpx_name named = {0, 0};
  ASSERT_EQ(QPX_OK, CVyAPI::GetSSName(set, named));

  struct Case
  {
    int index;
    int result;
    std::string shown;
  };
  // Each entry starts with how it was selected: 2 for the window, 1 for the point, 0 for one added
  // by name. The -1 ending a window entry refers to the list headed -1, which holds the window's
  // four corners. Entries 0 to 2 exist, so 3 is one past the end; of the negative indexes -1 asks
  // for all entries and -2 is refused.
  const Case cases[] = {
    {0, QPX_OK, "((2 A 0 -1) (-1 (0 -1,-1,0) (0 3,-1,0) (0 3,3,0) (0 -1,3,0)))"},
    {2, QPX_OK, "((1 C 0 (0 11,10,0)))"},
    // Every entry: the two of the window share its polygon.
    {-1, QPX_OK, "((2 A 0 -1) (2 B 0 -1) (1 C 0 (0 11,10,0)) (-1 (0 -1,-1,0) (0 3,-1,0) (0 3,3,0) (0 -1,3,0)))"},
    {3, QPX_ERROR, ""},
    {-2, QPX_ERROR, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.index);
    qpx_resbufW* list = nullptr;
    EXPECT_EQ(k.result, api.qpx_ssnamexW(&list, named, k.index, 0));
    // In the failing cases the list stays null, and flat() gives the empty string for it.
    EXPECT_EQ(k.shown, flat(list, names));
    api.qpx_relrbW(list);
  }
  // An entry added by name was selected by no point; the narrow form gives the same list.
  qpx_name ec = {0, 0};
  CVyAPI::GetEntityName(c, ec);
  qpx_name other = {0, 0};
  ASSERT_EQ(QPX_OK, api.qpx_ssadd(ec, nullptr, other, 0));
  qpx_resbufA* narrow = nullptr;
  ASSERT_EQ(QPX_OK, api.qpx_ssnamexA(&narrow, other, 0, 0));
  ASSERT_NE(nullptr, narrow);
  // The narrow list is converted only so that flat() can read it. The result is a list of its own,
  // so both are released.
  qpx_resbufW* wide = api.ConvertToW(narrow, 0);
  EXPECT_EQ("((0 C))", flat(wide, names));
  api.qpx_relrbW(wide);
  api.qpx_relrbA(narrow);

  // A name no set of the registry has.
  qpx_resbufW* list = nullptr;
  const qpx_name forged = {0x1234, 0x5353};
  EXPECT_EQ(QPX_ERROR, api.qpx_ssnamexW(&list, forged, 0, 0));
  EXPECT_EQ(2, errorNumber());
  EXPECT_EQ(nullptr, list);
}

// A document that records, as the program's documents do.
class RecordingDocument : public ApiDocument
{
public:
  CVyActionRecorderImpl recorder;
  // The recorder has to know its document before recording starts. It is a member, so it does not
  // outlive the document it points to.
  RecordingDocument() { recorder.SetDocument(this); }
  CVyActionRecorder* GetActionRecorder() override { return &recorder; }
};

TEST_F(EntityMakerTest, AnEmptyPaperLayoutIsMadeReadyBeforeItsFirstEntityAndADetailedRecordingNotesIt)
{
  VyRegisterActionRecordClasses();
  // The class may already be registered by the time this test runs, so rxInit() is called only
  // while there is no description.
  if (!CVyEditorReactor::desc())
    CVyEditorReactor::rxInit();
  // Lives on the stack but is entered in the fixture's hub and API, so it has to be taken out of
  // both before the test ends.
  OdStaticRxObject<RecordingDocument> recording;
  recording.database = drawing.get();
  hub.manager.documents.push_back(&recording);
  hub.manager.active = &recording;
  api.SetDatabase(&recording);
  OdDbObjectId sheetBlock;
  const OdDbObjectId sheet = oddbLayoutManager()->createLayout(L"Sheet", drawing.get(), &sheetBlock);
  ASSERT_FALSE(sheet.isNull());
  // The precondition of the whole test: an empty block is what triggers the preparation of the
  // sheet.
  ASSERT_TRUE(OdDbBlockTableRecordPtr(sheetBlock.safeOpenObject())->newIterator()->done());

  recording.recorder.StartRecording(true, 0);
  // Group 410 names the layout, so the line goes into the block of Sheet and not into model space.
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"LINE", 410, L"Sheet", 10, p0, 11, p1));
  const OdDbObjectId lineId = madeId();
  EXPECT_EQ(sheetBlock, OdDbEntity::cast(lineId.openObject())->ownerId());
  // The sheet has its paper, first in its block, and the line after it.
  OdDbLayoutPtr layout = sheet.safeOpenObject();
  const OdDbObjectId paper = layout->overallVportId();
  ASSERT_FALSE(paper.isNull());
  OdDbViewportPtr viewport = OdDbViewport::cast(paper.openObject());
  ASSERT_FALSE(viewport.isNull());
  EXPECT_EQ(1, viewport->number());
  // Then the floating viewport the command base gives an empty sheet, then the line.
  std::vector<OdDbObjectId> inSheet;
  for (OdDbObjectIteratorPtr it = OdDbBlockTableRecordPtr(sheetBlock.safeOpenObject())->newIterator(); !it->done();
       it->step())
    inSheet.push_back(it->objectId());
  // The paper viewport, the floating viewport and the line, in that order. The preparation thus
  // has to be finished before the line is appended.
  ASSERT_EQ(3u, inSheet.size());
  EXPECT_EQ(paper, inSheet[0]);
  EXPECT_FALSE(OdDbViewport::cast(inSheet[1].openObject()).isNull());
  EXPECT_EQ(lineId, inSheet[2]);
  // A second entity finds the sheet ready: nothing more is made or noted.
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"LINE", 410, L"Sheet", 10, p1, 11, p2));
  // Still the paper and the one floating viewport; a second preparation would have raised the
  // count.
  EXPECT_EQ(2u, layout->getViewportArray().size());
  layout.release();

  CVyActionRecordArray records;
  recording.recorder.StopRecording(records);
  std::vector<QString> noted;
  for (const auto& record : records)
    if (auto* action = dynamic_cast<CVyCustomAction*>(record.get()))
      if (action->GetType() == 13 && action->GetRecordCount() == 1)
        noted.push_back(action->GetData(0).value);
  EXPECT_EQ(std::vector<QString>{QStringLiteral("Sheet")}, noted);
  EXPECT_FALSE(recording.recorder.IsRecording());

  // Model space needs nothing, and a recording that is not detailed notes nothing.
  recording.recorder.StartRecording(false, 0);
  ASSERT_EQ(QPX_OK, make(QPX_T_GROUP0, L"LINE", 10, p0, 11, p1));
  // Emptied so that the loop below looks at the second recording only.
  records.clear();
  recording.recorder.StopRecording(records);
  for (const auto& record : records)
    EXPECT_EQ(nullptr, dynamic_cast<CVyCustomAction*>(record.get()));

  // Puts the fixture's document back before recording goes out of scope. pop_back() removes the
  // right entry because recording was the last one added, and the drawing stays with the fixture.
  api.SetDatabase(&document);
  hub.manager.active = &document;
  hub.manager.documents.pop_back();
  recording.database = nullptr;
}
} // namespace
