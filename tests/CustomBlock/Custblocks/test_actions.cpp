// The actions: what a grip drag of a parameter does to a block's lines through a stretch, a move
// with its modifiers, scale, rotate, flip, the array's copies and the lookup's rows; what actions
// file by graph version and save per block.
#include "support/custblocks/custblocktestsupport.h"

#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbBlockReference.h"
#include "DbAuditInfo.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbLine.h"
#include "Ge/GePlane.h"
#include "DbMemoryFiler.h"
#include "MemoryStream.h"
#include "Custblocks/Database/VyCustBlockActionImpl.h"

#include "support/sdk/dxfcheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

using namespace noru::test::custblocks;

namespace
{
const double kPi = 3.14159265358979323846;

OdGePoint3d pt(double x, double y, double z = 0) { return OdGePoint3d(x, y, z); }

::testing::AssertionResult near(const OdGePoint3d& a, const OdGePoint3d& b)
{
  // The tolerance absorbs rounding: after a quarter turn a coordinate that should be 0 is usually
  // a tiny number, because pi/2 is not exact in a double.
  if (a.isEqualTo(b, OdGeTol(1e-9)))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x
                                       << ", " << b.y << ", " << b.z << ")";
}

// Each test has a drawing with an empty block B. line() fills the block, parameter() and action()
// put linked nodes into a graph, and run() evaluates one action. A test usually moves a parameter
// by setting its updated position and leaving the current one; the action works from the two and
// changes the block's lines, which start() and end() read back from the database.
class ActionTest : public CustBlockTest
{
protected:
  void SetUp() override
  {
    db = newDrawing();
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(L"B");
    // Only the id is kept. The helpers open the block again when they need it, so nothing stays
    // open for write between calls.
    blockId = table->add(block);
  }

  // Lines are appended in call order, and the block's iterator later gives them back in that
  // order. The write-opened block is released on return, before an action touches its entities.
  OdDbObjectId line(const OdGePoint3d& a, const OdGePoint3d& b)
  {
    OdDbBlockTableRecordPtr block = blockId.safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(a);
    l->setEndPoint(b);
    return block->appendOdDbEntity(l);
  }

  // The id must name a line, since the result of the cast is used directly.
  static OdGePoint3d start(const OdDbObjectId& id)
  {
    return OdDbLine::cast(id.openObject(OdDb::kForRead).get())->startPoint();
  }
  static OdGePoint3d end(const OdDbObjectId& id)
  {
    return OdDbLine::cast(id.openObject(OdDb::kForRead).get())->endPoint();
  }

  // A parameter of the graph with its defined points; current and updated start there.
  template <class Kind>
  OdSmartPtr<Kind> parameter(CVyDbCustBlockGraph* graph, const std::vector<OdGePoint3d>& points)
  {
    OdSmartPtr<Kind> p = Kind::createObject();
    graph->AppendNode(p);
    for (unsigned i = 0; i < points.size(); ++i)
      p->SetDefinedPosition(i, points[i]);
    // The reset covers the whole graph, not just this parameter: nodes changed earlier go back to
    // their definition too. Add the parameters first and move them afterwards.
    graph->Reset(OdDbObjectId(), false);
    return p;
  }

  template <class Kind>
  OdSmartPtr<Kind> action(CVyDbCustBlockGraph* graph, CVyCustBlockParameter* on,
                          const OdDbObjectIdArray& entities)
  {
    OdSmartPtr<Kind> a = Kind::createObject();
    graph->AppendNode(a);
    // The link is an element id, not a pointer, so the action and its parameter must be nodes of
    // the same graph.
    a->SetParameter(on->GetElementId());
    // The entities go to set 0; an action with a second set gets that one filled by the test
    // itself.
    a->SetEntities(0, entities);
    return a;
  }

  // The three passes for one action, as the graph runs them.
  bool run(CVyCustBlockAction* a, OdInt32 mode = 0)
  {
    // The context carries the block whose entities are changed and the mode flags; 0 is an
    // ordinary evaluation.
    CVyDbCustBlockGraphEvaluationContext context(blockId, mode);
    a->BeginEvaluate(&context);
    const bool evaluated = a->Evaluate(&context);
    // Runs also when Evaluate refused, so that begin and end stay paired. The value returned is
    // that of Evaluate alone.
    a->EndEvaluate(&context);
    return evaluated;
  }

  static OdDbObjectIdArray ids(std::initializer_list<OdDbObjectId> list)
  {
    OdDbObjectIdArray a;
    for (const OdDbObjectId& id : list)
      a.append(id);
    return a;
  }

  // Gives an element's own record as raw bytes, to be compared, cut short or altered. The graph is
  // passed because its version decides how some fields are written.
  static std::string bytesOf(const CVyCustBlockElement* element, const CVyDbCustBlockGraph* graph)
  {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler, nullptr);
    {
      // The guard must live while the fields are written. It leaves out the base fields, so the
      // bytes begin with the action's own, and the tests that look at offset 8 rely on that.
      CVySkipBaseFields skip(element);
      element->dwgOutFields(filer, graph);
    }
    OdStreamBuf* stream = filer->stream();
    std::string bytes(static_cast<std::size_t>(stream->length()), '\0');
    // After writing, the stream stands at its end; without the rewind there would be nothing to
    // read.
    stream->rewind();
    // An empty record has no first byte to point to and is returned as an empty string.
    if (!bytes.empty())
      stream->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
    return bytes;
  }
  // The counterpart of bytesOf, leaving out the same base fields; element and graph must match
  // those of the writing. A read that throws is turned into its error code, so callers handle a
  // thrown and a returned failure alike.
  static OdResult readInto(CVyCustBlockElement* element, const std::string& bytes, CVyDbCustBlockGraph* graph)
  {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler, nullptr);
    filer->setStream(OdFlatMemStream::createNew(bytes.data(), bytes.size()).get());
    CVySkipBaseFields skip(element);
    try {
      return element->dwgInFields(filer, graph);
    } catch (const OdError& e) {
      return e.code();
    }
  }

  OdDbDatabasePtr db;
  OdDbObjectId blockId;
};

// ---------------------------------------------------------------------------------------------
// Stretch through a real grip drag of a linear parameter

TEST_F(ActionTest, AGripDragOfALinearParameterStretchesOnlyTheFramedEnds)
{
  const OdDbObjectId crossing = line(pt(0, 0), pt(10, 0));
  const OdDbObjectId inside = line(pt(9, 0.5), pt(11, 0.5));
  const OdDbObjectId outside = line(pt(0, 5), pt(3, 5));
  // The same shape as the crossing line, 5 lower, but not given to the action. It shows that
  // membership of the set decides, not only geometry.
  const OdDbObjectId unselected = line(pt(0, -5), pt(10, -5));
  // This graph is stored in the drawing, which is why it can be found again in the saved copy
  // below.
  CVyDbCustBlockGraphPtr graph = residentGraph(db);
  graph->SetBlockDefinitionId(blockId);
  CVyCustBlockLinearParameterPtr length =
    parameter<CVyCustBlockLinearParameter>(graph, {pt(0, 0), pt(10, 0)});
  CVyCustBlockGripPtr grip = CVyCustBlockLinearGrip::createObject();
  graph->AppendNode(grip);
  // The grip drives point 1, the end of the parameter at (10, 0).
  length->SetGrip(1, grip->GetElementId());
  CVyCustBlockStretchActionPtr stretch =
    action<CVyCustBlockStretchAction>(graph, length, ids({crossing, inside, outside}));
  // The stretch follows that same point 1, so its offset is the movement of the dragged end.
  stretch->SetParameterPointIndex(1);
  OdArray<OdGePoint3d> frame;
  frame.append(pt(8, -1));
  frame.append(pt(12, 1));
  // Two opposite corners span x from 8 to 12 and y from -1 to 1. That holds (10, 0) and both ends
  // of the inside line, but not (0, 0) and nothing of the outside line.
  stretch->SetSelectionDefinition(0, &frame, false);
  ASSERT_TRUE(stretch->IsRectangleSelection(0));
  stretch->RecalculateSelectionSetByDefinition(1, OdGeVector3d());
  OdArray<CVyIntArray> indices;
  // For each entity this gives the indices of its framed points, 0 for a line's start and 1 for
  // its end. An empty list means the entity moves whole.
  stretch->GetEntities(0, &indices);
  ASSERT_EQ(indices.size(), 3u);
  EXPECT_EQ(indices[0].size(), 1u) << "only the crossing line's end is framed";
  EXPECT_TRUE(indices[1].isEmpty()) << "wholly inside: the whole line";
  EXPECT_TRUE(indices[2].isEmpty()) << "no point inside: the whole line";
  // The grip and the stretch joined after parameter() last reset the graph, so it is reset again
  // before the grip's current position is read.
  graph->Reset(blockId, false);

  // Only the grip is moved. The 5 units have to travel from the grip to the parameter's point 1,
  // on to the stretch and from there to the lines, all within the one Evaluate of the graph.
  grip->SetUpdatedPosition(grip->GetCurrentPosition() + OdGeVector3d(5, 0, 0));
  graph->Evaluate(blockId, false);

  EXPECT_TRUE(near(length->GetCurrentPosition(1), pt(15, 0)));
  EXPECT_TRUE(near(start(crossing), pt(0, 0))) << "the unframed end stays";
  EXPECT_TRUE(near(end(crossing), pt(15, 0)));
  EXPECT_TRUE(near(start(inside), pt(14, 0.5)));
  EXPECT_TRUE(near(end(inside), pt(16, 0.5)));
  EXPECT_TRUE(near(start(outside), pt(5, 5))) << "in the set, outside the frame: moved whole";
  EXPECT_TRUE(near(start(unselected), pt(0, -5)));
  EXPECT_TRUE(near(end(unselected), pt(10, -5)));

  // The saved drawing holds the stretched block and the graph with its action.
  OdDbDatabasePtr back = host().createDatabase(false);
  // Written as DXF and read into a second database, so the checks below see only what was filed.
  noru::test::readDxfBytes(back, noru::test::writeDxfBytes(db, OdDb::kDHL_CURRENT));
  OdDbBlockTablePtr table = back->getBlockTableId().safeOpenObject();
  OdDbBlockTableRecordPtr saved = table->getAt(L"B").safeOpenObject();
  std::vector<std::pair<OdGePoint3d, OdGePoint3d>> lines;
  for (OdDbObjectIteratorPtr it = saved->newIterator(); !it->done(); it->step())
    if (OdDbLinePtr l = OdDbLine::cast(it->entity().get()))
      lines.emplace_back(l->startPoint(), l->endPoint());
  // The lines come back in the order they were appended: 0 is the crossing line, 3 the unselected
  // one.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(near(lines[0].second, pt(15, 0)));
  EXPECT_TRUE(near(lines[3].second, pt(10, -5)));
  OdDbDictionaryPtr nod = back->getNamedObjectsDictionaryId().safeOpenObject();
  CVyDbCustBlockGraphPtr savedGraph =
    CVyDbCustBlockGraph::cast(nod->getAt(L"VY_TEST_GRAPH", OdDb::kForRead).get());
  ASSERT_FALSE(savedGraph.isNull());
  // The node is looked up by the element id it had before saving, so ids must survive the round
  // trip.
  EXPECT_FALSE(CVyCustBlockStretchAction::cast(savedGraph->GetNode(stretch->GetElementId()).get()).isNull());
}

TEST_F(ActionTest, FrameTestsByKindOfSelection)
{
  const OdDbObjectId a = line(pt(0, 0), pt(10, 0));
  CVyDbCustBlockGraphPtr graph = residentGraph(db);
  CVyCustBlockLinearParameterPtr p = parameter<CVyCustBlockLinearParameter>(graph, {pt(0, 0), pt(10, 0)});
  const struct
  {
    const char* what;
    std::vector<OdGePoint3d> points;
    bool polygon;
    // Moves the frame before the points are tested: by -10, x from 8 to 12 becomes -2 to 2, which
    // holds the start instead of the end.
    OdGeVector3d offset;
    bool framed;
    // The line's framed points, 0 for the start and 1 for the end. The frame around everything
    // gives an empty list, not {0, 1}, because the line then moves whole.
    std::vector<int> indices;
  } rows[] = {
    {"a rectangle around the end", {pt(8, -1), pt(12, 1)}, false, OdGeVector3d(), true, {1}},
    {"a triangle around the start", {pt(-1, -1), pt(1, -1), pt(0, 2)}, true, OdGeVector3d(), true, {0}},
    {"a rectangle moved onto the start", {pt(8, -1), pt(12, 1)}, false, OdGeVector3d(-10, 0, 0), true, {0}},
    {"a frame around everything", {pt(-1, -1), pt(11, 1)}, false, OdGeVector3d(), true, {}},
    {"one point only", {pt(8, -1)}, false, OdGeVector3d(), false, {}},
  };
  for (const auto& row : rows) {
    // A new action for each row, so no frame carries over from the row before.
    CVyCustBlockStretchActionPtr s = action<CVyCustBlockStretchAction>(graph, p, ids({a}));
    OdArray<OdGePoint3d> pts;
    for (const OdGePoint3d& q : row.points)
      pts.append(q);
    s->SetSelectionDefinition(0, &pts, row.polygon);
    // A single point spans no frame, so that action keeps its regular selection and its index list
    // stays empty.
    EXPECT_EQ(!s->IsRegularSelection(0), row.framed) << row.what;
    s->RecalculateSelectionSetByDefinition(0, row.offset);
    OdArray<CVyIntArray> indices;
    s->GetEntities(0, &indices);
    ASSERT_EQ(indices.size(), 1u);
    EXPECT_EQ(std::vector<int>(indices[0].begin(), indices[0].end()), row.indices) << row.what;
  }
  // A kind that does not use frames stores no frame.
  CVyCustBlockMoveActionPtr move = action<CVyCustBlockMoveAction>(graph, p, ids({a}));
  OdArray<OdGePoint3d> pts;
  pts.append(pt(0, 0));
  pts.append(pt(1, 1));
  move->SetSelectionDefinition(0, &pts, false);
  EXPECT_TRUE(move->IsRegularSelection(0));
}

// ---------------------------------------------------------------------------------------------
// Move

TEST_F(ActionTest, MoveFollowsThePointShapedByItsModifiers)
{
  using A = CVyCustBlockAction;
  // The modifiers act on the offset (3, 4). In the fourth row the X part (3, 0) is turned a
  // quarter to (0, 3) and then doubled to (0, 6).
  const struct
  {
    const char* what;
    A::DistanceType type;
    double angle;
    double multiplier;
    OdGeVector3d expected;
  } rows[] = {
    {"the whole offset", A::kDistanceXY, 0, 1, OdGeVector3d(3, 4, 0)},
    {"along X only", A::kDistanceX, 0, 1, OdGeVector3d(3, 0, 0)},
    {"along Y only", A::kDistanceY, 0, 1, OdGeVector3d(0, 4, 0)},
    {"X turned a quarter and doubled", A::kDistanceX, kPi / 2, 2, OdGeVector3d(0, 6, 0)},
    {"the whole offset halved", A::kDistanceXY, 0, 0.5, OdGeVector3d(1.5, 2, 0)},
  };
  for (const auto& row : rows) {
    const OdDbObjectId l = line(pt(0, 0), pt(1, 0));
    // A graph outside the database is enough here: the action finds its parameter in the graph and
    // the block through the context.
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    CVyCustBlockPointParameterPtr p = parameter<CVyCustBlockPointParameter>(graph, {pt(2, 2)});
    CVyCustBlockMoveActionPtr move = action<CVyCustBlockMoveAction>(graph, p, ids({l}));
    ASSERT_TRUE(move->SetAngleOffsetAndDistanceMultiplier(row.multiplier, row.angle, row.type));
    // From (2, 2) to (5, 6) is the offset (3, 4). The point's own place has no influence on the
    // lines, only its movement.
    p->SetUpdatedPosition(0, pt(5, 6));
    EXPECT_TRUE(run(move)) << row.what;
    EXPECT_TRUE(near(start(l), OdGePoint3d::kOrigin + row.expected)) << row.what;
    EXPECT_TRUE(near(end(l), pt(1, 0) + row.expected)) << row.what;
  }
}

TEST_F(ActionTest, MoveRefusesWithoutItsParameterAndIgnoresAStillPoint)
{
  const OdDbObjectId l = line(pt(0, 0), pt(1, 0));
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockPointParameterPtr p = parameter<CVyCustBlockPointParameter>(graph, {pt(2, 2)});
  CVyCustBlockMoveActionPtr move = action<CVyCustBlockMoveAction>(graph, p, ids({l}));
  // Updated and current position are equal, so the offset is zero. Having nothing to do still
  // counts as success.
  EXPECT_TRUE(run(move)) << "a point that did not move changes nothing";
  EXPECT_TRUE(near(start(l), pt(0, 0)));
  CVyDbCustBlockGraphEvaluationContext context(blockId, 0);
  // A move has a single set, number 0, so set 1 is refused and the line stays.
  EXPECT_FALSE(move->TransformSelection(&context, 1, OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0))))
    << "a set beyond the action's";
  p->SetUpdatedPosition(0, pt(3, 2));
  // The point has already been given a new position, yet the action must not move anything:
  // removing the node clears the action's parameter id to 0, and Evaluate refuses from then on.
  graph->RemoveNode(p->GetElementId());
  EXPECT_EQ(move->GetParameter(), 0) << "the removed parameter lets go of the action";
  EXPECT_FALSE(run(move));
  EXPECT_TRUE(near(start(l), pt(0, 0)));
  // The audit removes an action without parameter.
  OdDbAuditInfo audit;
  audit.setFixErrors(true);
  // Noted before the audit, because afterwards the action is no longer in the graph. The smart
  // pointer keeps the object itself alive.
  const int id = move->GetElementId();
  graph->AppendNode(CVyCustBlockPointParameter::createObject());
  move->Audit(&audit);
  EXPECT_FALSE(graph->HasNode(id));
}

TEST_F(ActionTest, LockedAttributeDefinitionsMoveAndUnlockedOnesStay)
{
  OdDbObjectIdArray both;
  // The order matters below: both[0] is the locked definition, both[1] the free one.
  for (bool locked : {true, false}) {
    OdDbBlockTableRecordPtr block = blockId.safeOpenObject(OdDb::kForWrite);
    OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
    def->setTag(locked ? L"LOCKED" : L"FREE");
    def->setPosition(pt(1, 1));
    def->setLockPositionInBlock(locked);
    both.append(block->appendOdDbEntity(def));
  }
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockPointParameterPtr p = parameter<CVyCustBlockPointParameter>(graph, {pt(0, 0)});
  CVyCustBlockMoveActionPtr move = action<CVyCustBlockMoveAction>(graph, p, both);
  // The offset (2, 0) takes the locked definition from (1, 1) to (3, 1). The evaluation succeeds
  // although the other one is left where it is.
  p->SetUpdatedPosition(0, pt(2, 0));
  EXPECT_TRUE(run(move));
  auto position = [](const OdDbObjectId& id) {
    return OdDbAttributeDefinition::cast(id.openObject(OdDb::kForRead).get())->position();
  };
  EXPECT_TRUE(near(position(both[0]), pt(3, 1)));
  EXPECT_TRUE(near(position(both[1]), pt(1, 1)));
}

// ---------------------------------------------------------------------------------------------
// Polar stretch, scale, rotate, flip

TEST_F(ActionTest, PolarStretchTurnsThenStretchesAlongTheNewDirection)
{
  // This line goes into set 0, which is turned and stretched; the next one goes into set 1, which
  // is only turned.
  const OdDbObjectId stretched = line(pt(0, 0), pt(10, 0));
  const OdDbObjectId turned = line(pt(10, 1), pt(10, 2));
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockPolarParameterPtr p = parameter<CVyCustBlockPolarParameter>(graph, {pt(0, 0), pt(10, 0)});
  CVyCustBlockPolarStretchActionPtr a = action<CVyCustBlockPolarStretchAction>(graph, p, ids({stretched}));
  a->SetEntities(1, ids({turned}));
  a->SetParameterPointIndex(1);
  OdArray<OdGePoint3d> frame;
  frame.append(pt(8, -1));
  frame.append(pt(12, 1));
  a->SetSelectionDefinition(0, &frame, false);
  // The frame holds just the end at (10, 0), so a stretch moves that end and leaves the start at
  // the origin.
  a->RecalculateSelectionSetByDefinition(0, OdGeVector3d());
  // Outward along its direction: no turn, set 0 stretches by 5.
  p->SetUpdatedPosition(1, pt(15, 0));
  EXPECT_TRUE(run(a));
  EXPECT_TRUE(near(start(stretched), pt(0, 0)));
  EXPECT_TRUE(near(end(stretched), pt(15, 0)));
  EXPECT_TRUE(near(start(turned), pt(10, 1))) << "the rotate set does not stretch";
  // run() does not carry the updated position over to the current one. Without this line the next
  // run would start from a length of 10 and stretch by 5 again.
  p->SetCurrentPosition(1, pt(15, 0));
  // A quarter turn at the same distance: both sets turn whole, then no stretch.
  p->SetUpdatedPosition(1, pt(0, 15));
  EXPECT_TRUE(run(a));
  EXPECT_TRUE(near(start(stretched), pt(0, 0)));
  EXPECT_TRUE(near(end(stretched), pt(0, 15)));
  EXPECT_TRUE(near(start(turned), pt(-1, 10)));
  // A point index beyond the two points refuses.
  a->SetParameterPointIndex(2);
  EXPECT_FALSE(run(a));
}

TEST_F(ActionTest, ScaleAboutItsBasePoint)
{
  // The length grows from 10 to 15, a factor of 1.5. About (0, 0) the point at 2 goes to 3; about
  // the fixed (5, 0) it goes to 5 + (2 - 5) * 1.5 = 0.5.
  const struct
  {
    const char* what;
    OdGeVector3d offset;
    bool dependent;
    OdGePoint3d from;
    OdGePoint3d to;
  } rows[] = {
    {"dependent: about the base point", OdGeVector3d(), true, pt(2, 0), pt(3, 0)},
    {"independent: about the block point", OdGeVector3d(5, 0, 0), false, pt(2, 0), pt(0.5, 0)},
  };
  for (const auto& row : rows) {
    const OdDbObjectId l = line(row.from, pt(4, 0));
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    CVyCustBlockLinearParameterPtr p = parameter<CVyCustBlockLinearParameter>(graph, {pt(0, 0), pt(10, 0)});
    CVyCustBlockScaleActionPtr s = action<CVyCustBlockScaleAction>(graph, p, ids({l}));
    // A new scale action already follows point 1, the end of the parameter, and a later attempt to
    // change that has no effect.
    EXPECT_EQ(s->GetParameterPointIndex(), 1);
    s->SetParameterPointIndex(0);
    EXPECT_EQ(s->GetParameterPointIndex(), 1) << "read-only";
    ASSERT_TRUE(s->SetBaseOffset(row.offset, row.dependent));
    p->SetUpdatedPosition(1, pt(15, 0));
    EXPECT_TRUE(run(s));
    EXPECT_TRUE(near(start(l), row.to)) << row.what;
  }
  // Zero length before: nothing changes.
  const OdDbObjectId l = line(pt(2, 0), pt(4, 0));
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  // Both points coincide, so there is no length to divide by. The action leaves the line alone and
  // still reports success.
  CVyCustBlockLinearParameterPtr p = parameter<CVyCustBlockLinearParameter>(graph, {pt(0, 0), pt(0, 0)});
  CVyCustBlockScaleActionPtr s = action<CVyCustBlockScaleAction>(graph, p, ids({l}));
  p->SetUpdatedPosition(1, pt(15, 0));
  EXPECT_TRUE(run(s));
  EXPECT_TRUE(near(start(l), pt(2, 0)));
}

TEST_F(ActionTest, RotateAndFlip)
{
  const OdDbObjectId l = line(pt(4, 0), pt(6, 0));
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockRotationParameterPtr r =
    parameter<CVyCustBlockRotationParameter>(graph, {pt(0, 0), pt(5, 0), pt(10, 0)});
  CVyCustBlockRotateActionPtr rotate = action<CVyCustBlockRotateAction>(graph, r, ids({l}));
  // The dependent offset is added to the parameter's base point (0, 0), which puts the centre at
  // (2, 0). The start, 2 to its right, ends up 2 above it at (2, 2), and the end, 4 to its right,
  // at (2, 4).
  ASSERT_TRUE(rotate->SetBaseOffset(OdGeVector3d(2, 0, 0), true));
  r->SetUpdatedPosition(2, pt(0, 10));
  EXPECT_TRUE(run(rotate));
  EXPECT_TRUE(near(start(l), pt(2, 2))) << "a quarter turn about (2, 0)";
  EXPECT_TRUE(near(end(l), pt(2, 4)));

  const OdDbObjectId m = line(pt(1, 1), pt(2, 3));
  // The mirror line runs along the X axis, so a flip only changes the sign of y.
  CVyCustBlockFlipParameterPtr f = parameter<CVyCustBlockFlipParameter>(graph, {pt(0, 0), pt(10, 0)});
  CVyCustBlockFlipActionPtr flip = action<CVyCustBlockFlipAction>(graph, f, ids({m}));
  // Unlike a move with a still point, a flip whose state has not changed returns false.
  EXPECT_FALSE(run(flip)) << "no change of state, no mirror";
  EXPECT_TRUE(near(start(m), pt(1, 1)));
  f->SetUpdatedFlipped(true);
  EXPECT_TRUE(run(flip));
  EXPECT_TRUE(near(start(m), pt(1, -1)));
  EXPECT_TRUE(near(end(m), pt(2, -3)));
  // The current state is advanced by hand, as run() does not do it. Only then is going back to
  // false a change that mirrors again.
  f->SetCurrentFlipped(true);
  f->SetUpdatedFlipped(false);
  EXPECT_TRUE(run(flip));
  EXPECT_TRUE(near(start(m), pt(1, 1))) << "flipping back returns the line";
  // An action in no graph has no parameter, and it refuses before it would need the context, which
  // is null here.
  EXPECT_FALSE(CVyCustBlockRotateAction::createObject()->Evaluate(nullptr)) << "no parameter";
}

// ---------------------------------------------------------------------------------------------
// Array

TEST_F(ActionTest, TheArrayCopiesAsManyAsTheLengthHoldsSpacings)
{
  // The length holds a whole number of spacings, and the original takes the first place. 10 / 3
  // gives 3 places, so 2 copies; 6 / 3 gives 2, so 1 copy; 5.9 / 3 and 3 / 3 give 1, so none.
  const struct
  {
    double length;
    double spacing;
    unsigned copies;
  } rows[] = {{10, 3, 2}, {6, 3, 1}, {5.9, 3, 0}, {3, 3, 0}};
  for (const auto& row : rows) {
    const OdDbObjectId l = line(pt(0, 0), pt(0, 1));
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    CVyCustBlockLinearParameterPtr p = parameter<CVyCustBlockLinearParameter>(graph, {pt(0, 0), pt(1, 0)});
    CVyCustBlockArrayActionPtr a = action<CVyCustBlockArrayAction>(graph, p, ids({l}));
    ASSERT_TRUE(a->SetColumnDistance(row.spacing));
    p->SetUpdatedPosition(1, pt(row.length, 0));
    EXPECT_TRUE(run(a));
    const OdDbObjectIdArray& copies = a->GetCopiedEntities();
    ASSERT_EQ(copies.size(), row.copies) << row.length << " / " << row.spacing;
    // Copy k lies k + 1 spacings from the original, because the original is not in the list.
    for (unsigned k = 0; k < copies.size(); ++k)
      EXPECT_TRUE(near(start(copies[k]), pt((k + 1) * row.spacing, 0)));
    // Evaluating again erases the previous copies first.
    const OdDbObjectIdArray before = copies;
    EXPECT_TRUE(run(a));
    EXPECT_EQ(a->GetCopiedEntities().size(), row.copies);
    for (const OdDbObjectId& id : before)
      EXPECT_TRUE(id.isErased());
  }
}

TEST_F(ActionTest, TheArrayMakesAGridOnAnXYParameterAndNeverCopiesAttributeDefinitions)
{
  const OdDbObjectId l = line(pt(0, 0), pt(0, 1));
  OdDbObjectId definition;
  {
    OdDbBlockTableRecordPtr block = blockId.safeOpenObject(OdDb::kForWrite);
    OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
    def->setTag(L"T");
    definition = block->appendOdDbEntity(def);
  }
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  // 10 wide with columns 5 apart gives 2 columns, and 4 high with rows 2 apart gives 2 rows. Four
  // places less the original make 3 copies, with none for the attribute definition in the set.
  CVyCustBlockXYParameterPtr p = parameter<CVyCustBlockXYParameter>(graph, {pt(0, 0), pt(10, 4)});
  CVyCustBlockArrayActionPtr a = action<CVyCustBlockArrayAction>(graph, p, ids({l, definition}));
  ASSERT_TRUE(a->SetColumnDistance(5));
  ASSERT_TRUE(a->SetRowDistance(2));
  // Nothing was moved before this run. The array works from the parameter's size, not from a
  // change of it.
  EXPECT_TRUE(run(a));
  EXPECT_EQ(a->GetCopiedEntities().size(), 3u) << "one column copy, then the row copies both";
  // The copies of the first run are dropped here as well, but no new ones are made, and the run
  // still succeeds.
  EXPECT_TRUE(run(a, CVyDbCustBlockGraphEvaluationContext::kIgnoreBlockEntities));
  EXPECT_TRUE(a->GetCopiedEntities().isEmpty()) << "a context that leaves entities alone";
}

TEST_F(ActionTest, ArraySpacingsTooSmallAreRefusedAndTheCopiesCapped)
{
  CVyCustBlockArrayActionPtr a = CVyCustBlockArrayAction::createObject();
  // The limit itself, 1e-10, is refused too, and so is NaN, for which an ordinary comparison is
  // false either way. A refused value leaves the default of 1 in place.
  for (double bad : {0.0, -1.0, 1e-10, 1e-11, std::nan("")}) {
    EXPECT_FALSE(a->SetColumnDistance(bad)) << bad;
    EXPECT_FALSE(a->SetRowDistance(bad)) << bad;
  }
  EXPECT_DOUBLE_EQ(a->GetColumnDistance(), 1.0);
  EXPECT_DOUBLE_EQ(a->GetRowDistance(), 1.0);
  // A huge length over a small spacing stops at the cap.
  const OdDbObjectId l = line(pt(0, 0), pt(0, 1));
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockLinearParameterPtr p = parameter<CVyCustBlockLinearParameter>(graph, {pt(0, 0), pt(1, 0)});
  CVyCustBlockArrayActionPtr big = action<CVyCustBlockArrayAction>(graph, p, ids({l}));
  ASSERT_TRUE(big->SetColumnDistance(1e-3));
  // 1e9 / 1e-3 asks for 1e12 places. The cap counts the original as one of them, so one less than
  // kMaxCopies is created.
  p->SetUpdatedPosition(1, pt(1e9, 0));
  EXPECT_TRUE(run(big));
  EXPECT_EQ(big->GetCopiedEntities().size(), static_cast<unsigned>(CVyCustBlockArrayAction::kMaxCopies - 1));
}

// ---------------------------------------------------------------------------------------------
// Lookup

TEST_F(ActionTest, TheLookupWritesThePickedRow)
{
  // The table itself sits in the lookup parameter, with one column per added parameter and one row
  // per state. The action reads the picked row and writes its cells into the columns' parameters.
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockLookupParameterPtr lookup = CVyCustBlockLookupParameter::createObject();
  graph->AppendNode(lookup);
  CVyCustBlockPointParameterPtr width = parameter<CVyCustBlockPointParameter>(graph, {pt(2, 0)});
  CVyCustBlockPointParameterPtr depth = parameter<CVyCustBlockPointParameter>(graph, {pt(5, 0)});
  CVyCustBlockLookupActionPtr table = CVyCustBlockLookupAction::createObject();
  graph->AppendNode(table);
  table->SetParameter(lookup->GetElementId());
  EXPECT_EQ(table->GetRequiredSelectionSetCount(), 0u);
  ASSERT_TRUE(lookup->AddParameterId(width->GetElementId(), 1));
  ASSERT_TRUE(lookup->AddParameterId(depth->GetElementId(), 1));
  EXPECT_FALSE(table->IsValid()) << "columns but no state";
  auto real = [](double v) {
    OdResBufPtr rb = OdResBuf::newRb(5001);
    rb->setDouble(v);
    return rb;
  };
  // Indexed by state, then by column: state A holds 2 and 5, state B holds 3 and 6. For these
  // point parameters the value written is the x of the point.
  const double cells[2][2] = {{2, 5}, {3, 6}};
  for (unsigned r = 0; r < 2; ++r) {
    lookup->AddState();
    lookup->SetStateName(r, r == 0 ? L"A" : L"B");
    lookup->SetParameterValue(0, r, real(cells[r][0]));
    lookup->SetParameterValue(1, r, real(cells[r][1]));
  }
  EXPECT_TRUE(table->IsValid());
  CVyDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
  CVyDbCustBlockGraphEvaluationContext redefine(OdDbObjectId(),
                                                CVyDbCustBlockGraphEvaluationContext::kAfterBlockRedefine);
  lookup->SetUpdatedState(1);
  // This context has to come first. The width still has its 2, so a write of 3 would show; after
  // the ordinary evaluation below it would be 3 anyway.
  EXPECT_TRUE(table->Evaluate(&redefine));
  EXPECT_TRUE(near(width->GetUpdatedPosition(0), pt(2, 0))) << "nothing written after a redefinition";
  EXPECT_TRUE(table->Evaluate(&context));
  EXPECT_TRUE(near(width->GetUpdatedPosition(0), pt(3, 0)));
  EXPECT_TRUE(near(depth->GetUpdatedPosition(0), pt(6, 0)));
  // A column whose parameter went stops there; the columns before keep their values.
  lookup->SetUpdatedState(0);
  graph->RemoveNode(depth->GetElementId());
  EXPECT_EQ(lookup->GetParameterCount(), 1u) << "the removed parameter takes its column";
  // One column is left, and state A puts the width back from 3 to 2.
  EXPECT_TRUE(table->Evaluate(&context));
  EXPECT_TRUE(near(width->GetUpdatedPosition(0), pt(2, 0)));
  // A second lookup action cannot join the same parameter.
  CVyCustBlockLookupActionPtr second = CVyCustBlockLookupAction::createObject();
  // Validation takes the graph's object id, so the graph, in no database until now, is added to
  // one.
  OdDbObjectId graphId = db->addOdDbObject(graph);
  graph->AppendNode(second);
  CVyCustBlockAction::ValidationErrorReason reason = CVyCustBlockAction::kNoError;
  EXPECT_FALSE(second->ValidateParameter(graphId, lookup->GetElementId(), reason));
  EXPECT_EQ(reason, CVyCustBlockAction::kAlreadyAssociated);
  // The width is a point parameter, and a lookup action accepts only a lookup parameter. The
  // reason therefore differs from the one for a lookup parameter that is already taken.
  EXPECT_FALSE(second->ValidateParameter(graphId, width->GetElementId(), reason));
  EXPECT_EQ(reason, CVyCustBlockAction::kNotAcceptable);
}

// ---------------------------------------------------------------------------------------------
// Filing and block values

TEST_F(ActionTest, TheAngleOffsetCarriesTheDistanceTypeFromVersion07)
{
  // From version 0.7 on, the angle is first brought into the range from 0 to 2 pi and the distance
  // type is then added as whole turns: none for XY, two for Y. So 0.5 with Y is filed as 0.5 + 4
  // pi, and -0.5 with XY as 2 pi - 0.5. Version 0.6 files the bare angle, and the type reads back
  // as XY.
  const struct
  {
    int minor;
    CVyCustBlockAction::DistanceType type;
    double angle;
    double filed;
    CVyCustBlockAction::DistanceType readType;
    double readAngle;
  } rows[] = {
    {7, CVyCustBlockAction::kDistanceY, 0.5, 0.5 + 2 * 2 * kPi, CVyCustBlockAction::kDistanceY, 0.5},
    {7, CVyCustBlockAction::kDistanceXY, -0.5, 2 * kPi - 0.5, CVyCustBlockAction::kDistanceXY, 2 * kPi - 0.5},
    {6, CVyCustBlockAction::kDistanceY, 0.5, 0.5, CVyCustBlockAction::kDistanceXY, 0.5},
  };
  for (const auto& row : rows) {
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    // Writer and reader both take the version from the graph, so it has to be set before either is
    // called.
    graph->GetImpl()->m_minor = row.minor;
    CVyCustBlockMoveActionPtr move = CVyCustBlockMoveAction::createObject();
    graph->AppendNode(move);
    move->SetAngleOffsetAndDistanceMultiplier(2.5, row.angle, row.type);
    const std::string bytes = bytesOf(move, graph);
    double filed = 0;
    ASSERT_GE(bytes.size(), 16u);
    // The angle occupies the eight bytes from offset 8 of this record. memcpy copies them without
    // asking for an aligned address.
    std::memcpy(&filed, bytes.data() + 8, sizeof filed);
    EXPECT_NEAR(filed, row.filed, 1e-12) << "0." << row.minor;
    CVyCustBlockMoveActionPtr back = CVyCustBlockMoveAction::createObject();
    ASSERT_EQ(readInto(back, bytes, graph), eOk);
    double multiplier = 0;
    double angle = 0;
    // Starts as X, which no row expects, so a type that was never filled in would show.
    CVyCustBlockAction::DistanceType type = CVyCustBlockAction::kDistanceX;
    ASSERT_TRUE(back->HasAngleOffsetAndDistanceMultiplier(&multiplier, &angle, &type));
    EXPECT_EQ(type, row.readType);
    EXPECT_NEAR(angle, row.readAngle, 1e-12);
    EXPECT_DOUBLE_EQ(multiplier, 2.5);
  }
}

// Any angle a record gives files as it reads back, keeping its distance type: a large or
// negative one lost its turns to cancellation, and one just under a turn read as the next type.
TEST_F(ActionTest, AnyAngleOffsetFilesAsItReadsBackWithItsDistanceType)
{
  const double turn = 2 * kPi;
  // Angles at the edges of double arithmetic. At 1e20 neighbouring doubles lie thousands of turns
  // apart; the largest double below a turn can round up to the next whole turn once turns are
  // added; 4.9e-324 vanishes in any such sum; and -1e-300 plus a turn is exactly a turn, which is
  // outside the range.
  const struct
  {
    double angle;
    CVyCustBlockAction::DistanceType type;
  } rows[] = {
    {1.97e57, CVyCustBlockAction::kDistanceXY},
    {-1e20, CVyCustBlockAction::kDistanceX},
    {-2.5, CVyCustBlockAction::kDistanceY},
    {std::nextafter(turn, 0.0), CVyCustBlockAction::kDistanceXY},
    {std::nextafter(turn, 0.0), CVyCustBlockAction::kDistanceX},
    {std::nextafter(turn, 0.0), CVyCustBlockAction::kDistanceY},
    {-1e-300, CVyCustBlockAction::kDistanceY},
    {4.9e-324, CVyCustBlockAction::kDistanceX},
    {-0.0, CVyCustBlockAction::kDistanceXY},
  };
  for (int minor : {6, 7})
    for (const auto& row : rows) {
      CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
      graph->GetImpl()->m_minor = minor;
      CVyCustBlockMoveActionPtr move = CVyCustBlockMoveAction::createObject();
      graph->AppendNode(move);
      move->SetAngleOffsetAndDistanceMultiplier(2.5, row.angle, row.type);
      const std::string once = bytesOf(move, graph);
      CVyCustBlockMoveActionPtr back = CVyCustBlockMoveAction::createObject();
      ASSERT_EQ(readInto(back, once, graph), eOk);
      // Writing what was read must give the same bytes. An angle that lost digits in its first
      // filing must not lose more in the second.
      EXPECT_EQ(bytesOf(back, graph), once) << row.angle << " 0." << minor;
      // Outside the allowed range, so an angle that was never filled in fails the next check.
      double angle = -1;
      CVyCustBlockAction::DistanceType type = CVyCustBlockAction::kDistanceXY;
      ASSERT_TRUE(back->HasAngleOffsetAndDistanceMultiplier(nullptr, &angle, &type));
      EXPECT_GE(angle, 0.0) << row.angle;
      EXPECT_LT(angle, turn) << row.angle;
      // -0.0 passes the check for at least 0, so its sign bit is tested separately.
      EXPECT_FALSE(std::signbit(angle)) << row.angle;
      // A version 0.6 record has no room for the type, so only 0.7 is held to it.
      if (minor == 7)
        EXPECT_EQ(type, row.type) << row.angle;
    }
}

TEST_F(ActionTest, EveryKindComesBackFromItsRecord)
{
  CVyDbCustBlockGraphPtr graph = residentGraph(db);
  const OdDbObjectId a = line(pt(0, 0), pt(10, 0));
  const OdDbObjectId b = line(pt(0, 1), pt(10, 1));
  std::vector<CVyCustBlockActionPtr> kinds = {
    CVyCustBlockMoveAction::createObject(),         CVyCustBlockStretchAction::createObject(),
    CVyCustBlockPolarStretchAction::createObject(), CVyCustBlockScaleAction::createObject(),
    CVyCustBlockRotateAction::createObject(),       CVyCustBlockFlipAction::createObject(),
    CVyCustBlockArrayAction::createObject(),        CVyCustBlockLookupAction::createObject(),
  };
  // In the order of kinds above: the polar stretch has two sets, the lookup none. Keep the two
  // lists in step when a kind is added.
  const unsigned sets[] = {1, 1, 2, 1, 1, 1, 1, 0};
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    CVyCustBlockActionPtr action = kinds[k];
    graph->AppendNode(action);
    EXPECT_EQ(action->GetRequiredSelectionSetCount(), sets[k]) << action->isA()->name().c_str();
    OdArray<CVyIntArray> lists;
    CVyIntArray one;
    one.append(1);
    lists.append(one);
    action->SetEntities(0, ids({a, b}), &lists);
    OdArray<OdGePoint3d> frame;
    frame.append(pt(8, -1));
    frame.append(pt(12, 1));
    frame.append(pt(9, 5));
    action->SetSelectionDefinition(0, &frame, true);
    // These setters are called on each kind and their results passed over. What counts is that
    // whatever a kind kept comes back byte for byte.
    action->SetBaseOffset(OdGeVector3d(1, 2, 3), false);
    action->SetAngleOffsetAndDistanceMultiplier(3, 1, CVyCustBlockAction::kDistanceX);
    if (CVyCustBlockArrayActionPtr array = CVyCustBlockArrayAction::cast(action.get())) {
      array->SetColumnDistance(2.5);
      array->SetRowDistance(4);
    }
    const std::string bytes = bytesOf(action, graph);
    // Creating through the class descriptor gives an empty object of the same kind, so the loop
    // needs no list of types of its own.
    CVyCustBlockActionPtr back = CVyCustBlockAction::cast(action->isA()->create().get());
    ASSERT_FALSE(back.isNull());
    ASSERT_EQ(readInto(back, bytes, graph), eOk) << action->isA()->name().c_str();
    EXPECT_EQ(bytesOf(back, graph), bytes) << action->isA()->name().c_str();
    EXPECT_EQ(back->GetRequiredSelectionSetCount(), sets[k]);
    if (sets[k] > 0) {
      EXPECT_EQ(back->GetEntities(0).size(), 2u);
      EXPECT_EQ(back->GetCurrentEntities(0).size(), 2u) << "the current entities start as the definition's";
    }
    // Truncated records fail the read and never crash.
    for (std::size_t cut = 1; cut < bytes.size(); cut += 3)
      readInto(CVyCustBlockAction::cast(action->isA()->create().get()), bytes.substr(0, cut), graph);
  }
}

TEST_F(ActionTest, CountsTheRecordCannotHoldFailTheRead)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockFlipActionPtr flip = CVyCustBlockFlipAction::createObject();
  graph->AppendNode(flip);
  std::string bytes = bytesOf(flip, graph);
  // Parameter id, point index, then the set count.
  ASSERT_GE(bytes.size(), 12u);
  // One count is below zero and the other is the largest 32-bit integer, far more sets than the
  // record has bytes for.
  for (OdInt32 bad : {-1, 0x7fffffff}) {
    std::string damaged = bytes;
    // The two four-byte integers before it put the set count at offset 8.
    std::memcpy(&damaged[8], &bad, sizeof bad);
    CVyCustBlockFlipActionPtr back = CVyCustBlockFlipAction::createObject();
    EXPECT_EQ(readInto(back, damaged, graph), eDwgObjectImproperlyRead) << bad;
    EXPECT_EQ(back->GetRequiredSelectionSetCount(), 1u) << "the sets stay as they were";
  }
}

TEST_F(ActionTest, BlockValuesRoundTripAndRefuseAWrongShape)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  const OdDbObjectId l = line(pt(0, 0), pt(1, 0));
  CVyCustBlockLinearParameterPtr p = parameter<CVyCustBlockLinearParameter>(graph, {pt(0, 0), pt(10, 0)});
  CVyCustBlockArrayActionPtr array = action<CVyCustBlockArrayAction>(graph, p, ids({l}));
  array->SetColumnDistance(3);
  EXPECT_TRUE(run(array));
  // 10 / 3 gives 3 places, the original and 2 copies.
  ASSERT_EQ(array->GetCopiedEntities().size(), 2u);
  CVyDbCustBlockGraphInstanceContext withIds(db, 0);
  OdResBufPtr chain = array->SaveInstance(&withIds);
  CVyCustBlockArrayActionPtr other = CVyCustBlockArrayAction::createObject();
  // LoadInstance moves the cursor past the values it takes, so a null cursor afterwards means the
  // chain was used up. chain keeps the head for the next load.
  OdResBufPtr cursor = chain;
  EXPECT_TRUE(other->LoadInstance(cursor, &withIds));
  EXPECT_TRUE(cursor.isNull());
  EXPECT_EQ(other->GetCopiedEntities().size(), 2u);
  EXPECT_EQ(other->GetCurrentEntities(0).size(), 1u);
  // A count of sets the action does not have.
  CVyCustBlockPolarStretchActionPtr polar = CVyCustBlockPolarStretchAction::createObject();
  cursor = chain;
  // The array saved one set and a polar stretch has two, so the shapes do not match.
  EXPECT_FALSE(polar->LoadInstance(cursor, &withIds));

  CVyCustBlockScaleActionPtr scale = CVyCustBlockScaleAction::createObject();
  scale->SetBaseOffset(OdGeVector3d(1, 0, 0), false);
  CVyDbCustBlockGraphInstanceContext noIds(db, CVyDbCustBlockGraphInstanceContext::kNoObjectIds);
  chain = scale->SaveInstance(&noIds);
  ASSERT_FALSE(chain.isNull());
  // The scale's chain ends in a vector, its base. The move expects a real for its angle in that
  // place and refuses the load.
  EXPECT_EQ(chain->last()->restype(), 5009);
  CVyCustBlockMoveActionPtr move = CVyCustBlockMoveAction::createObject();
  cursor = chain;
  EXPECT_FALSE(move->LoadInstance(cursor, &noIds)) << "a vector where the angle belongs";
}

// A set's entity count in the values that the chain does not hold fails the load and leaves the
// set's entities as they were (they were a million empty ids, which the next save then walked).
TEST_F(ActionTest, AnEntityCountTheValuesDoNotHoldLeavesTheSetAsItWas)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  const OdDbObjectId l = line(pt(0, 0), pt(1, 0));
  CVyCustBlockLinearParameterPtr p = parameter<CVyCustBlockLinearParameter>(graph, {pt(0, 0), pt(10, 0)});
  CVyCustBlockMoveActionPtr move = action<CVyCustBlockMoveAction>(graph, p, ids({l}));
  CVyDbCustBlockGraphInstanceContext withIds(db, 0);
  OdResBufPtr chain = move->SaveInstance(&withIds);
  CVyCustBlockMoveActionPtr other = action<CVyCustBlockMoveAction>(graph, p, ids({l}));
  OdResBufPtr cursor = chain;
  // A load of the intact chain comes first. It gives the set one known entity, against which the
  // failed load can be checked.
  ASSERT_TRUE(other->LoadInstance(cursor, &withIds));
  ASSERT_EQ(other->GetCurrentEntities(0).size(), 1u);
  // The second count is the set's: a million entities, of which the chain holds one.
  int counts = 0;
  // The integers in the chain have type 5010. The first is the number of sets and is left alone;
  // only the second is raised.
  for (OdResBufPtr rb = chain; !rb.isNull(); rb = rb->next())
    if (rb->restype() == 5010 && ++counts == 2)
      rb->setInt32(1000000);
  // Makes sure the entity count was really found and altered; otherwise the load below would be
  // tried on an intact chain.
  ASSERT_EQ(counts, 2);
  cursor = chain;
  EXPECT_FALSE(other->LoadInstance(cursor, &withIds));
  ASSERT_EQ(other->GetCurrentEntities(0).size(), 1u);
  EXPECT_EQ(other->GetCurrentEntities(0)[0], l);
}
} // namespace

namespace
{
// Here the actions go through the record of the whole graph, which has to name each node's class,
// whereas the tests above read into an object of a class chosen beforehand.
TEST_F(ActionTest, EveryActionKindComesBackFromTheGraphsRecordAsItself)
{
  CVyDbCustBlockGraphPtr stored = residentGraph(db);
  const OdDbObjectId l = line(pt(0, 0), pt(10, 0));
  CVyCustBlockLinearParameterPtr p = parameter<CVyCustBlockLinearParameter>(stored, {pt(0, 0), pt(10, 0)});
  CVyCustBlockLookupParameterPtr lookup = CVyCustBlockLookupParameter::createObject();
  stored->AppendNode(lookup);
  const std::vector<CVyCustBlockActionPtr> kinds = {
    CVyCustBlockMoveAction::createObject(),         CVyCustBlockStretchAction::createObject(),
    CVyCustBlockPolarStretchAction::createObject(), CVyCustBlockScaleAction::createObject(),
    CVyCustBlockRotateAction::createObject(),       CVyCustBlockFlipAction::createObject(),
    CVyCustBlockArrayAction::createObject(),        CVyCustBlockLookupAction::createObject()};
  for (const CVyCustBlockActionPtr& kind : kinds) {
    stored->AppendNode(kind);
    // A lookup action accepts only a lookup parameter; the other kinds are tied to the linear one.
    kind->SetParameter(kind->isKindOf(CVyCustBlockLookupAction::desc()) ? lookup->GetElementId()
                                                                        : p->GetElementId());
    kind->SetEntities(0, ids({l}));
    CVyIntArray elements;
    elements.append(p->GetElementId());
    kind->SetElements(0, elements);
    kind->SetAngleOffsetAndDistanceMultiplier(2, 0.25, CVyCustBlockAction::kDistanceY);
    kind->SetBaseOffset(OdGeVector3d(1, 1, 0), false);
  }
  // Another name in the same drawing, so that the graph read back does not take the place of the
  // stored one.
  CVyDbCustBlockGraphPtr back = residentGraph(db, L"VY_TEST_BACK");
  ASSERT_EQ(readDwg(back, dwgBytes(stored)), eOk);
  for (const CVyCustBlockActionPtr& kind : kinds) {
    CVyCustBlockActionPtr node = CVyCustBlockAction::cast(back->GetNode(kind->GetElementId()).get());
    ASSERT_FALSE(node.isNull());
    // The cast above also succeeds for any other action class. Comparing the descriptors demands
    // the exact one.
    EXPECT_EQ(node->isA(), kind->isA())
      << kind->isA()->name().c_str() << " is read as itself, not as a proxy";
    EXPECT_EQ(node->GetParameter(), kind->GetParameter());
    EXPECT_EQ(node->GetElements(0).size(), kind->GetElements(0).size());
  }
  EXPECT_EQ(dwgBytes(back), dwgBytes(stored)) << "read and written again, the same bytes";
  // Runs only when the variable is set: the graph's bytes are then also written to a file in that
  // folder. The outcome of the test does not depend on it.
  if (const char* dir = std::getenv("NORU_SEED_DIR")) {
    std::ofstream(std::string(dir) + "/graph-all-action-kinds", std::ios::binary) << dwgBytes(stored);
  }
}
} // namespace

namespace
{
TEST_F(ActionTest, AnActionInAnotherActionsSelectionFollowsItsTransform)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockPointParameterPtr p = parameter<CVyCustBlockPointParameter>(graph, {pt(0, 0)});
  CVyCustBlockMoveActionPtr move = action<CVyCustBlockMoveAction>(graph, p, OdDbObjectIdArray());
  CVyCustBlockRotateActionPtr rotate = CVyCustBlockRotateAction::createObject();
  graph->AppendNode(rotate);
  // An independent base, so the point (1, 0) is stored in the action itself and a transform has
  // something to move.
  rotate->SetBaseOffset(OdGeVector3d(1, 0, 0), false);
  move->SetAngleOffsetAndDistanceMultiplier(1, 0.5, CVyCustBlockAction::kDistanceXY);
  // A mirror turns the move's angle offset round; a translation moves the rotate's fixed base.
  CVyIntArray selected;
  selected.append(rotate->GetElementId());
  selected.append(move->GetElementId());
  CVyCustBlockFlipActionPtr host = CVyCustBlockFlipAction::createObject();
  graph->AppendNode(host);
  // The set holds element ids of the graph instead of database entities. The flip has no parameter
  // and is never evaluated; TransformSelection is called on it directly.
  host->SetElements(0, selected);
  CVyDbCustBlockGraphEvaluationContext context(blockId, 0);
  EXPECT_TRUE(host->TransformSelection(&context, 0, OdGeMatrix3d::translation(OdGeVector3d(0, 2, 0))));
  EXPECT_TRUE(near(rotate->GetBasePoint(), pt(1, 2)));
  // An angle offset is a turn, not a direction, so a mirror reverses its sense: 0.5 becomes -0.5.
  // The translation before it left the angle alone.
  EXPECT_TRUE(host->TransformSelection(
    &context, 0, OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis))));
  // The last value a move saves is its angle offset, in its current form and not that of the
  // definition.
  OdResBufPtr saved = move->SaveInstance(nullptr);
  ASSERT_FALSE(saved.isNull());
  EXPECT_DOUBLE_EQ(saved->last()->getDouble(), -0.5);
  // A graph reset brings the definition values back.
  graph->Reset(OdDbObjectId(), false);
  EXPECT_DOUBLE_EQ(move->SaveInstance(nullptr)->last()->getDouble(), 0.5);
  EXPECT_TRUE(near(rotate->GetBasePoint(), pt(1, 0)));
  // A removed element leaves the sets that held it.
  graph->RemoveNode(rotate->GetElementId());
  ASSERT_EQ(host->GetElements(0).size(), 1u);
  EXPECT_EQ(host->GetElements(0)[0], move->GetElementId());
  // False even though the host has no tie to this parameter; the answer goes by the kind of node.
  // Another action is suppressed although it is in the host's set.
  EXPECT_FALSE(host->IsConnectionSuppressed(p->GetElementId())) << "only parameters order the graph";
  EXPECT_TRUE(host->IsConnectionSuppressed(move->GetElementId()));
}

TEST_F(ActionTest, CleanupDropsErasedEntitiesKeepingTheListsPaired)
{
  const OdDbObjectId a = line(pt(0, 0), pt(1, 0));
  const OdDbObjectId b = line(pt(0, 1), pt(1, 1));
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockPointParameterPtr p = parameter<CVyCustBlockPointParameter>(graph, {pt(0, 0)});
  CVyCustBlockMoveActionPtr move = action<CVyCustBlockMoveAction>(graph, p, ids({a, b}));
  EXPECT_TRUE(move->IsValid());
  // Erasing leaves the id in the action's sets until Cleanup is called.
  OdDbObjectPtr(a.safeOpenObject(OdDb::kForWrite))->erase();
  move->Cleanup();
  ASSERT_EQ(move->GetEntities(0).size(), 1u);
  EXPECT_EQ(move->GetEntities(0)[0], b);
  // The current entities are a second list beside the definition's, and the erased line must leave
  // both, or they would no longer match entry for entry.
  ASSERT_EQ(move->GetCurrentEntities(0).size(), 1u);
  EXPECT_EQ(move->GetCurrentEntities(0)[0], b);
  // An offset of (0, 3) takes the kept line's start from (0, 1) to (0, 4).
  p->SetUpdatedPosition(0, pt(0, 3));
  EXPECT_TRUE(run(move));
  EXPECT_TRUE(near(start(b), pt(0, 4))) << "the kept entity still moves";
  move->SetEntities(0, OdDbObjectIdArray());
  EXPECT_FALSE(move->IsValid()) << "an action with nothing selected";
}
} // namespace

namespace
{
TEST_F(ActionTest, ALockedAttributeDefinitionTakesTheReferencesAttributeAlong)
{
  OdDbObjectId definition;
  {
    OdDbBlockTableRecordPtr block = blockId.safeOpenObject(OdDb::kForWrite);
    OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
    def->setTag(L"SIZE");
    def->setPosition(pt(1, 1));
    def->setLockPositionInBlock(true);
    definition = block->appendOdDbEntity(def);
  }
  OdDbObjectId attributeId;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(blockId);
    ref->setPosition(pt(100, 0));
    space->appendOdDbEntity(ref);
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    attribute->setTag(L"SIZE");
    // The reference stands at (100, 0), so its attribute starts exactly over the definition's (1,
    // 1).
    attribute->setPosition(pt(101, 1));
    attributeId = ref->appendAttribute(attribute);
  }
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockPointParameterPtr p = parameter<CVyCustBlockPointParameter>(graph, {pt(0, 0)});
  CVyCustBlockMoveActionPtr move = action<CVyCustBlockMoveAction>(graph, p, ids({definition}));
  // The definition goes from (1, 1) to (1, 3), and the attribute with the same tag from (101, 1)
  // to (101, 3).
  p->SetUpdatedPosition(0, pt(0, 2));
  EXPECT_TRUE(run(move));
  EXPECT_TRUE(near(OdDbAttributeDefinition::cast(definition.openObject().get())->position(), pt(1, 3)));
  EXPECT_TRUE(near(OdDbAttribute::cast(attributeId.openObject().get())->position(), pt(101, 3)))
    << "the reference's attribute moves in the reference's space";
}
} // namespace

namespace
{
TEST_F(ActionTest, TheAuditRecomputesStaleFrames)
{
  const OdDbObjectId l = line(pt(0, 0), pt(10, 0));
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockLinearParameterPtr p = parameter<CVyCustBlockLinearParameter>(graph, {pt(0, 0), pt(10, 0)});
  CVyCustBlockStretchActionPtr s = action<CVyCustBlockStretchAction>(graph, p, ids({l}));
  OdArray<OdGePoint3d> frame;
  frame.append(pt(8, -1));
  frame.append(pt(12, 1));
  // This stores the frame without recalculating the set. The end at (10, 0) now lies in the frame
  // but is not listed, which is the stale state the audit has to find.
  s->SetSelectionDefinition(0, &frame, false);
  // The pass without fixing must come first: it reports the error and changes nothing, so the
  // second pass finds the same error and repairs it.
  for (bool fix : {false, true}) {
    OdDbAuditInfo audit;
    audit.setFixErrors(fix);
    s->Audit(&audit);
    EXPECT_EQ(audit.numErrors(), 1) << "the framed end is not in the stored set";
    EXPECT_EQ(audit.numFixes(), fix ? 1 : 0);
    OdArray<CVyIntArray> indices;
    s->GetEntities(0, &indices);
    // Before the repair the list is empty; after it, it holds the one framed end.
    EXPECT_EQ(indices[0].size(), fix ? 1u : 0u);
  }
  OdDbAuditInfo clean;
  // A further audit finds nothing, so the repair was written to the stored set and not only
  // counted.
  s->Audit(&clean);
  EXPECT_EQ(clean.numErrors(), 0);
}
} // namespace
