// Parameters and their grips: the three positions of each point, how drags, definition edits,
// transforms and stretches move them, and what a parameter and a grip file and save per block.
#include "support/custblocks/custblocktestsupport.h"

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "MemoryStream.h"
#include "Custblocks/Database/VyCustBlockParameterImpl.h"

#include <gtest/gtest.h>

#include <functional>

using namespace noru::test::custblocks;

namespace
{
OdGePoint3d pt(double x, double y, double z = 0) { return OdGePoint3d(x, y, z); }

// The result type defaults to 5001; tests pass another one, such as 5004 or 40, to show that a
// value of the same number is judged by its type as well.
OdResBufPtr real(double v, int type = 5001)
{
  OdResBufPtr rb = OdResBuf::newRb(type);
  rb->setDouble(v);
  return rb;
}

::testing::AssertionResult near(const OdGePoint3d& a, const OdGePoint3d& b)
{
  // isEqualTo uses the library's default tolerance, so positions that differ by rounding, say by
  // 1e-12, still match. An exact comparison would fail on results that have gone through vector
  // arithmetic.
  if (a.isEqualTo(b))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

::testing::AssertionResult near(const OdGeVector3d& a, const OdGeVector3d& b)
{
  // Both vectors are laid off from the origin, so they share the point overload's tolerance and
  // its failure text.
  return near(OdGePoint3d::kOrigin + a, OdGePoint3d::kOrigin + b);
}

// Fixture for parameters and grips that need no drawing. Rig wires a small graph that is ready to
// be dragged or edited, and bytesOf and readBytes carry an object's fields through memory, so a
// test can write with one object and read into a fresh one. Tests that need a block and a
// reference derive from it through BasePointTest.
class ParameterTest : public CustBlockTest
{
protected:
  // A point parameter at p with a base grip on its point and one bound action.
  struct Rig
  {
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    CVyCustBlockPointParameterPtr point = CVyCustBlockPointParameter::createObject();
    CVyCustBlockGripPtr grip = CVyCustBlockBaseGrip::createObject();
    OdSmartPtr<TestAction> action = TestAction::createObject();

    explicit Rig(const OdGePoint3d& p)
    {
      // All nodes join the graph before any link is made, because the links below are stored as
      // element ids and resolved through the graph, not held as pointers.
      graph->AppendNode(grip);
      graph->AppendNode(point);
      graph->AppendNode(action);
      point->SetGrip(0, grip->GetElementId());
      // Without a bound action the base rule would hide the grip and call the parameter invalid,
      // so each test that expects a visible grip depends on this connection.
      point->AddConnection(action->GetElementId(), false, true);
      point->SetDefinedPosition(0, p);
      // Resetting after the defined position is set leaves a settled start: current and updated
      // positions agree with p, the grip stands on the point and nothing is pending. The null
      // block id keeps drawing entities out of it.
      graph->Reset(OdDbObjectId(), false);
    }
  };

  // Runs the writer against an in-memory filer and returns everything it wrote. Comparing the
  // lengths of two results shows whether a version leaves fields out, and passing one to readBytes
  // completes a round trip.
  static std::string bytesOf(const std::function<void(OdDbDwgFiler*)>& write)
  {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler, nullptr);
    write(filer.get());
    OdStreamBuf* stream = filer->stream();
    std::string bytes(static_cast<std::size_t>(stream->length()), '\0');
    // Writing leaves the stream at its end, so it has to go back to the start before the bytes can
    // be read.
    stream->rewind();
    // An empty string has no first character to read into, so a writer that produced nothing skips
    // the copy.
    if (!bytes.empty())
      stream->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
    return bytes;
  }
  // Puts a reader on bytes made by bytesOf and passes its result on. The filer carries no database
  // and no version: a reader learns the version from the graph it is given, which must match the
  // one used for writing.
  static OdResult readBytes(const std::string& bytes, const std::function<OdResult(OdDbDwgFiler*)>& read)
  {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler, nullptr);
    filer->setStream(OdFlatMemStream::createNew(bytes.data(), bytes.size()).get());
    return read(filer.get());
  }
};

TEST_F(ParameterTest, ValuesCompareByTheFamilysRules)
{
  auto text = [](const wchar_t* s) {
    OdResBufPtr rb = OdResBuf::newRb(5005);
    rb->setString(s);
    return rb;
  };
  auto integer = [](OdInt32 v) {
    OdResBufPtr rb = OdResBuf::newRb(5010);
    rb->setInt32(v);
    return rb;
  };
  auto point = [](const OdGePoint3d& p) {
    OdResBufPtr rb = OdResBuf::newRb(5009);
    rb->setPoint3d(p);
    return rb;
  };
  // Each row gives two values and the expected answer. Reals are equal within 1e-10, so a gap of
  // 5e-11 passes and one of 1e-8 does not. A 5004 and a 5001 of the same number are equal, whereas
  // the text "1" never equals the integer 1. The last row passes a null pointer, which must give
  // false.
  const struct
  {
    const char* what;
    OdResBufPtr a, b;
    bool equal;
  } rows[] = {
    {"reals within 1e-10", real(1.0), real(1.0 + 5e-11), true},
    {"reals further apart", real(1.0), real(1.0 + 1e-8), false},
    {"an angle against a real of the same value", real(0.5, 5004), real(0.5), true},
    {"texts differing in case", text(L"Open"), text(L"OPEN"), true},
    {"a text and an integer", text(L"1"), integer(1), false},
    {"equal integers", integer(7), integer(7), true},
    {"points within tolerance", point(pt(1, 2)), point(pt(1, 2 + 1e-12)), true},
    {"different points", point(pt(1, 2)), point(pt(1, 3)), false},
    {"a missing value", real(1.0), OdResBufPtr(), false},
  };
  // The row's label is added to the message, since one loop checks all rows and the line number
  // alone would not tell which one failed.
  for (const auto& row : rows)
    EXPECT_EQ(CVyCustBlockParameter::IsEqualValue(row.a.get(), row.b.get()), row.equal) << row.what;
}

// Follows a drag through its stages. SetUpdatedPosition on the grip records only a target;
// Evaluate then hands the offset to the parameter, whose updated and current positions take it,
// and the grip settles on the new point. The defined position stays where the definition put it,
// so the edit belongs to the instance alone.
TEST_F(ParameterTest, AGripDragAndEvaluateMoveThePointParametersPoint)
{
  Rig rig(pt(1, 2));
  EXPECT_TRUE(near(rig.grip->GetCurrentPosition(), pt(1, 2)));
  EXPECT_FALSE(rig.point->NeedEvaluate());
  EXPECT_TRUE(rig.grip->IsVisible());
  // Starts at a value that is no valid point index here, so the check for 0 proves that
  // GetParameter wrote it.
  unsigned index = 9;
  EXPECT_EQ(rig.grip->GetParameter(&index), rig.point->GetElementId());
  EXPECT_EQ(index, 0u);

  // The instance grip sets the drag target; the parameter follows when the graph evaluates.
  rig.grip->SetUpdatedPosition(pt(4, 6));
  EXPECT_TRUE(rig.grip->NeedEvaluate());
  // The offset is the target less the current position: (4, 6) - (1, 2) = (3, 4).
  EXPECT_TRUE(near(rig.grip->GetOffset(), OdGeVector3d(3, 4, 0)));
  rig.graph->Evaluate(OdDbObjectId(), false);

  EXPECT_TRUE(near(rig.point->GetUpdatedPosition(0), pt(4, 6)));
  EXPECT_TRUE(near(rig.point->GetCurrentPosition(0), pt(4, 6)));
  EXPECT_TRUE(near(rig.point->GetDefinedPosition(0), pt(1, 2)));
  EXPECT_TRUE(near(rig.grip->GetCurrentPosition(), pt(4, 6)));
  EXPECT_FALSE(rig.grip->NeedEvaluate());
  EXPECT_FALSE(rig.point->NeedEvaluate());
  // Value 1 is the point's x and value 2 its y; value 0 is the whole position. They report the
  // evaluated place (4, 6), not the defined one.
  EXPECT_DOUBLE_EQ(rig.point->GetValue(1)->getDouble(), 4.0);
  EXPECT_DOUBLE_EQ(rig.point->GetValue(2)->getDouble(), 6.0);

  // A move below the tolerance is no move.
  rig.grip->SetUpdatedPosition(pt(4, 6 + 1e-12));
  rig.graph->Evaluate(OdDbObjectId(), false);
  EXPECT_TRUE(near(rig.point->GetUpdatedPosition(0), pt(4, 6)));
}

// A point parameter offers three values: 0 for the position, 1 for x and 2 for y. Setting one
// changes the updated position only, and the grip catches up at the next evaluation. A wrong type,
// a null buffer or an index past 2 is refused with false.
TEST_F(ParameterTest, PointValuesAcceptOnlyTheirTypes)
{
  Rig rig(pt(1, 2));
  EXPECT_TRUE(rig.point->SetValue(1, real(1.0))) << "the present value";
  // A real under type 40 is taken just like one under 5001. Only x changes, so (1, 2) becomes (7,
  // 2).
  EXPECT_TRUE(rig.point->SetValue(1, real(7.0, 40)));
  EXPECT_TRUE(near(rig.point->GetUpdatedPosition(0), pt(7, 2)));
  EXPECT_TRUE(near(rig.grip->GetCurrentPosition(), pt(1, 2))) << "the grip waits for the evaluation";
  EXPECT_FALSE(rig.point->SetValue(0, real(3.0))) << "a real for the position";
  EXPECT_FALSE(rig.point->SetValue(2, OdResBufPtr()));
  EXPECT_FALSE(rig.point->SetValue(3, real(3.0)));
  EXPECT_TRUE(rig.point->GetValue(3).isNull());
  rig.graph->Evaluate(OdDbObjectId(), false);
  EXPECT_TRUE(near(rig.grip->GetCurrentPosition(), pt(7, 2)));
}

// An edit of the definition differs from a drag: it sets the defined, current and updated
// positions together, and so drops whatever edit was pending. The grip's own position follows its
// point, while its definition offset is adjusted so that the grip is still drawn where it was.
TEST_F(ParameterTest, DefinitionEditsMoveEveryPositionAndKeepTheGripsDrawnPlace)
{
  Rig rig(pt(1, 2));
  // The grip now sits at (1, 2) but is drawn one unit to the right, at (2, 2).
  rig.grip->SetDefinitionOffset(OdGeVector3d(1, 0, 0));
  // Leaves an edit pending, to show that reading a definition value gives (1, 2) without
  // disturbing it and that writing one discards it.
  rig.point->SetUpdatedPosition(0, pt(9, 9));
  OdResBufPtr defined = rig.point->GetDefinitionValue(0);
  EXPECT_TRUE(near(defined->getPoint3d(), pt(1, 2)));
  EXPECT_TRUE(near(rig.point->GetUpdatedPosition(0), pt(9, 9))) << "the pending edit stays";

  EXPECT_TRUE(rig.point->SetDefinitionValue(1, real(5.0)));
  for (const OdGePoint3d& p : {rig.point->GetDefinedPosition(0), rig.point->GetCurrentPosition(0),
                               rig.point->GetUpdatedPosition(0), rig.grip->GetDefindedPosition()})
    EXPECT_TRUE(near(p, pt(5, 2)));
  // The grip's position went from x = 1 to x = 5, so its offset has to go from 1 to -3 for the sum
  // to stay at (2, 2).
  EXPECT_TRUE(near(rig.grip->GetDefindedPosition() + rig.grip->GetDefinitionOffset(), pt(2, 2)));

  // The same value again: nothing moves, and a pending reference state is left for the definition.
  rig.point->SetCurrentPosition(0, pt(9, 9));
  EXPECT_TRUE(rig.point->SetDefinitionValue(1, real(5.0)));
  EXPECT_TRUE(near(rig.point->GetDefinedPosition(0), pt(5, 2)));
  EXPECT_TRUE(near(rig.point->GetCurrentPosition(0), pt(5, 2)));
  EXPECT_TRUE(near(rig.point->GetUpdatedPosition(0), pt(5, 2)));
}

// Contrasts the two ways a parameter is moved from outside. Transform takes all its points through
// a matrix, StretchPoints moves the listed points by a vector, and the last argument of both says
// whether the updated positions are to be kept.
TEST_F(ParameterTest, TransformsAndStretchesMoveThePositionsTheyShould)
{
  Rig rig(pt(1, 2));
  const OdGeMatrix3d shift = OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0));
  rig.point->Transform(OdGeMatrix3d::kIdentity, false);
  EXPECT_TRUE(near(rig.point->GetCurrentPosition(0), pt(1, 2)));
  // With the flag set, the current position moves by 10 to (11, 2) and takes the grip along, but
  // the updated position remains (1, 2).
  rig.point->Transform(shift, true);
  EXPECT_TRUE(near(rig.point->GetUpdatedPosition(0), pt(1, 2))) << "kept";
  EXPECT_TRUE(near(rig.point->GetCurrentPosition(0), pt(11, 2)));
  EXPECT_TRUE(near(rig.grip->GetCurrentPosition(), pt(11, 2)));

  // A chained parameter moved by another action keeps its current positions and needs evaluation.
  CVyCustBlockAlignmentParameterPtr line = CVyCustBlockAlignmentParameter::createObject();
  rig.graph->AppendNode(line);
  line->SetDefinedPosition(1, pt(0, 5));
  line->SetChain(true);
  CVyIntArray one;
  one.append(1);
  line->StretchPoints(one, OdGeVector3d(1, 0, 0), true);
  EXPECT_TRUE(near(line->GetUpdatedPosition(1), pt(0, 5))) << "chained and kept: nothing";
  line->StretchPoints(one, OdGeVector3d(1, 0, 0), false);
  EXPECT_TRUE(near(line->GetUpdatedPosition(1), pt(1, 5)));
  EXPECT_TRUE(near(line->GetCurrentPosition(1), pt(0, 5)));
  // The qualified call asks the base rule, which compares positions. The alignment parameter has
  // its own answer to NeedEvaluate, and a plain call would use that.
  EXPECT_TRUE(line->CVyCustBlockParameter::NeedEvaluate());

  // As many indices as points: a translation, even when they repeat one point.
  CVyIntArray three;
  three.append(0);
  three.append(0);
  three.append(0);
  line->SetChain(false);
  line->StretchPoints(three, OdGeVector3d(0, 1, 0), false);
  // The parameter has three points and index 0 is listed three times, yet each point moves once by
  // (0, 1): point 2 goes from (0, 0) to (0, 1) and point 1 from (1, 5) to (1, 6).
  EXPECT_TRUE(near(line->GetUpdatedPosition(2), pt(0, 1)));
  EXPECT_TRUE(near(line->GetUpdatedPosition(1), pt(1, 6)));
}

// Visibility is decided point by point: a point needs both a grip and an action whose parameter
// point index names it. The parameter as a whole becomes enabled as soon as one action is
// connected.
TEST_F(ParameterTest, GripsAreVisibleOnlyWhereAnActionIsBound)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockAlignmentParameterPtr p = CVyCustBlockAlignmentParameter::createObject();
  CVyCustBlockGripPtr g0 = CVyCustBlockLinearGrip::createObject();
  CVyCustBlockGripPtr g1 = CVyCustBlockLinearGrip::createObject();
  OdSmartPtr<TestAction> action = TestAction::createObject();
  graph->AppendNode(p);
  graph->AppendNode(g0);
  graph->AppendNode(g1);
  p->SetGrip(0, g0->GetElementId());
  p->SetGrip(1, g1->GetElementId());
  EXPECT_FALSE(p->CVyCustBlockParameter::IsValid());
  EXPECT_FALSE(p->IsPropertyEnabled());
  graph->AppendNode(action);
  // The action is tied to point 1, so the base rule shows the grip there and hides the one on
  // point 0, although both grips are in place.
  action->SetParameterPointIndex(1);
  p->AddConnection(action->GetElementId(), false, true);
  EXPECT_TRUE(p->IsPropertyEnabled());
  EXPECT_TRUE(p->CVyCustBlockParameter::IsGripVisible(1, false));
  EXPECT_FALSE(p->CVyCustBlockParameter::IsGripVisible(0, false));
  EXPECT_FALSE(p->CVyCustBlockParameter::IsGripVisible(2, false)) << "no grip";
  EXPECT_TRUE(p->IsGripVisible(0, false)) << "the alignment parameter ignores actions";
  // Removing the grip clears its slot.
  graph->RemoveNode(g1->GetElementId());
  // A slot of 0 means that the point has no grip. The graph clears it on removal, so the parameter
  // is not left with the id of a node that is gone.
  EXPECT_EQ(p->GetGrip(1), 0);
}

// GetDirection takes the first pair of positions that do not coincide, trying updated, then
// current, then defined, and gives the X axis if all coincide. The test fills these in from last
// to first, so each new pair must override the one before.
TEST_F(ParameterTest, TwoPointDirectionFallsBackToCurrentDefinedAndTheXAxis)
{
  CVyCustBlock2PointParameterImpl d;
  d.m_points[0].defined = pt(0, 0);
  d.m_points[1].defined = pt(0, 0);
  EXPECT_TRUE(near(d.GetDirection(0), OdGeVector3d::kXAxis));
  d.m_points[1].defined = pt(0, -3);
  // Updated and current points still coincide at the origin, so the defined span (0, -3) decides
  // and is returned as a unit vector.
  EXPECT_TRUE(near(d.GetDirection(0), OdGeVector3d(0, -1, 0)));
  d.m_points[1].current = pt(2, 0);
  EXPECT_TRUE(near(d.GetDirection(0), OdGeVector3d(1, 0, 0)));
  d.m_points[1].updated = pt(0, 4);
  EXPECT_TRUE(near(d.GetDirection(0), OdGeVector3d(0, 1, 0)));
  // Here the argument selects the positions to measure: 0 gives the updated span of 4, 1 the
  // current span of 2, and 5 the defined span of 3.
  EXPECT_DOUBLE_EQ(d.GetDistance(0), 4.0);
  EXPECT_DOUBLE_EQ(d.GetDistance(1), 2.0);
  EXPECT_DOUBLE_EQ(d.GetDistance(5), 3.0);
}

TEST_F(ParameterTest, FilingKeepsPointsAndFollowsTheGraphVersion)
{
  Rig rig(pt(1, 2));
  rig.point->SetActivityIconPosition(pt(8, 8));
  rig.point->SetChain(true);
  const std::string current = bytesOf([&](OdDbDwgFiler* f) {
    // The guard covers the parameter for the length of this one call, and readers need it too: if
    // only one side left out the base fields, the reader would start at the wrong place.
    CVySkipBaseFields skip(rig.point.get());
    rig.point->dwgOutFields(f, rig.graph.get());
  });
  CVyCustBlockPointParameterPtr back = CVyCustBlockPointParameter::createObject();
  ASSERT_EQ(readBytes(current,
                      [&](OdDbDwgFiler* f) {
                        CVySkipBaseFields skip(back.get());
                        return back->dwgInFields(f, rig.graph.get());
                      }),
            eOk);
  EXPECT_EQ(back->GetGrip(0), rig.grip->GetElementId());
  EXPECT_TRUE(near(back->GetCurrentPosition(0), pt(1, 2)));
  EXPECT_TRUE(near(back->GetActivityIconPosition(), pt(8, 8)));
  EXPECT_TRUE(back->IsChain());

  // A graph of version 0.0 has no icon position: it is point 0's.
  rig.graph->GetImpl()->m_minor = 0;
  // The graph's minor version decides which fields are written. At 0 the icon position is left
  // out, so the data is shorter, and the reader falls back to point 0 at (1, 2) instead of the (8,
  // 8) that was set.
  const std::string old = bytesOf([&](OdDbDwgFiler* f) {
    CVySkipBaseFields skip(rig.point.get());
    rig.point->dwgOutFields(f, rig.graph.get());
  });
  EXPECT_LT(old.size(), current.size());
  CVyCustBlockPointParameterPtr older = CVyCustBlockPointParameter::createObject();
  readBytes(old, [&](OdDbDwgFiler* f) {
    CVySkipBaseFields skip(older.get());
    return older->dwgInFields(f, rig.graph.get());
  });
  EXPECT_TRUE(near(older->GetActivityIconPosition(), pt(1, 2)));
}

// A point parameter saves its instance state as a 290 flag followed by one 5009 entry per point.
// Loading walks the chain with the cursor and fails if a point is missing, so a chain cut short is
// reported to the caller.
TEST_F(ParameterTest, InstanceEntriesNeedEveryPoint)
{
  Rig rig(pt(1, 2));
  rig.point->SetCurrentPosition(0, pt(3, 3));
  OdResBufPtr chain = rig.point->SaveInstance(nullptr);
  ASSERT_FALSE(chain.isNull());
  ASSERT_FALSE(chain->next().isNull());
  EXPECT_EQ(chain->restype(), 290);
  EXPECT_EQ(chain->next()->restype(), 5009);
  EXPECT_TRUE(near(chain->next()->getPoint3d(), pt(3, 3)));

  rig.point->SetCurrentPosition(0, pt(0, 0));
  // LoadInstance advances the pointer it is given, so a copy is passed and chain keeps the head. A
  // null cursor afterwards means that every entry was used.
  OdResBufPtr cursor = chain;
  EXPECT_TRUE(rig.point->LoadInstance(cursor, nullptr));
  EXPECT_TRUE(cursor.isNull());
  // The loaded point goes to the updated position while the current one is still (0, 0). That
  // difference is what keeps the parameter pending.
  EXPECT_TRUE(near(rig.point->GetUpdatedPosition(0), pt(3, 3)));
  EXPECT_TRUE(rig.point->NeedEvaluate()) << "until the graph evaluates it";

  OdResBufPtr shorter = OdResBuf::newRb(290);
  shorter->setBool(true);
  cursor = shorter;
  EXPECT_FALSE(rig.point->LoadInstance(cursor, nullptr));
}

// ---------------------------------------------------------------------------------------------
// Grips

TEST_F(ParameterTest, GripDefinedPositionWritesOnlyOnARealChange)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockGripPtr grip = CVyCustBlockXYGrip::createObject();
  graph->AppendNode(grip);
  grip->SetDefindedPosition(pt(2, 2));
  // Counts the recorded changes, so the test can tell a call that altered the grip from one that
  // returned early because the move was within tolerance.
  const std::size_t changes = graph->GetImpl()->m_changes.size();
  grip->SetDefindedPosition(pt(2, 2 + 1e-12));
  EXPECT_EQ(graph->GetImpl()->m_changes.size(), changes) << "not opened for write";
  // Sets a pending drag that the next call must override: a real change of the defined position
  // carries the current and updated ones with it.
  grip->SetUpdatedPosition(pt(5, 5));
  grip->SetDefindedPosition(pt(3, 3));
  EXPECT_TRUE(near(grip->GetCurrentPosition(), pt(3, 3)));
  EXPECT_TRUE(near(grip->GetUpdatedPosition(), pt(3, 3)));
  EXPECT_GT(graph->GetImpl()->m_changes.size(), changes);

  grip->SetDefinitionOffset(OdGeVector3d(0, 1, 0));
  grip->SetDisplayPosition(pt(10, 10));
  // The display position is the grip's position plus its offset. Setting (10, 10) with an offset
  // of (0, 1) therefore stores (10, 9) as the target, while reading it back uses the current
  // position: (3, 3) + (0, 1) = (3, 4).
  EXPECT_TRUE(near(grip->GetUpdatedPosition(), pt(10, 9)));
  EXPECT_TRUE(near(grip->GetDisplayPosition(), pt(3, 4)));
  grip->Reset(nullptr);
  // Reset gives up the pending target and returns the updated position to the current one.
  EXPECT_TRUE(near(grip->GetUpdatedPosition(), pt(3, 3)));
}

TEST_F(ParameterTest, GripKindsReportTheirTypeWordAndPendingState)
{
  // Words and types do not map one to one: the polar grip shares the base grip's word, and several
  // kinds share a type. Only the alignment kind is fixed, and no kind is visible while it belongs
  // to no parameter.
  const struct
  {
    CVyCustBlockGripPtr grip;
    const wchar_t* word;
    CVyCustBlockGrip::GripType type;
  } kinds[] = {
    {CVyCustBlockBaseGrip::createObject(), L"BaseGrip", CVyCustBlockGrip::kPointGrip},
    {CVyCustBlockPolarGrip::createObject(), L"BaseGrip", CVyCustBlockGrip::kPointGrip},
    {CVyCustBlockXYGrip::createObject(), L"XYGrip", CVyCustBlockGrip::kPointGrip},
    {CVyCustBlockLinearGrip::createObject(), L"LinearGrip", CVyCustBlockGrip::kLinearGrip},
    {CVyCustBlockRotationGrip::createObject(), L"RotationGrip", CVyCustBlockGrip::kRotationGrip},
    {CVyCustBlockFlipGrip::createObject(), L"MirrorGrip", CVyCustBlockGrip::kFlipGrip},
    {CVyCustBlockVisibilityGrip::createObject(), L"VisibilityGrip", CVyCustBlockGrip::kStateListGrip},
    {CVyCustBlockLookupGrip::createObject(), L"TableGrip", CVyCustBlockGrip::kStateListGrip},
    {CVyCustBlockAlignmentGrip::createObject(), L"AlignmentGrip", CVyCustBlockGrip::kAlignmentGrip},
  };
  for (const auto& k : kinds) {
    EXPECT_EQ(k.grip->GetBaseName(), OdString(k.word));
    EXPECT_EQ(k.grip->GetType(), k.type) << OdString(k.word).c_str();
    EXPECT_EQ(k.grip->IsFixed(), k.type == CVyCustBlockGrip::kAlignmentGrip);
    EXPECT_FALSE(k.grip->IsVisible()) << "no parameter";
  }

  CVyCustBlockVisibilityGripPtr visibility = CVyCustBlockVisibilityGrip::createObject();
  visibility->SetState(2);
  // A state set on a visibility grip does not make it pending, whereas the lookup and flip grips
  // below do become pending once theirs is set.
  EXPECT_FALSE(visibility->NeedEvaluate());
  EXPECT_EQ(visibility->GetState(), 2u);
  CVyCustBlockLookupGripPtr lookup = CVyCustBlockLookupGrip::createObject();
  lookup->SetState(3);
  EXPECT_TRUE(lookup->NeedEvaluate());
  EXPECT_EQ(lookup->GetState(), 3u);
  lookup->ResetState();
  EXPECT_FALSE(lookup->NeedEvaluate());
  EXPECT_EQ(lookup->GetState(), 0u) << "no lookup parameter";
  CVyCustBlockFlipGripPtr flip = CVyCustBlockFlipGrip::createObject();
  flip->SetFlipped(true);
  EXPECT_TRUE(flip->NeedEvaluate());
}

TEST_F(ParameterTest, AGripBindsToTheFirstParameterThatHoldsIt)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockGripPtr grip = CVyCustBlockBaseGrip::createObject();
  CVyCustBlockAlignmentParameterPtr first = CVyCustBlockAlignmentParameter::createObject();
  CVyCustBlockPointParameterPtr second = CVyCustBlockPointParameter::createObject();
  graph->AppendNode(grip);
  graph->AppendNode(second);
  graph->AppendNode(first);
  // The grip is given to this parameter before the other one, and to point 2 before point 1. The
  // parameter that received it first wins, even though it joined the graph later, but within it
  // the lowest index counts and not the order of the calls.
  first->SetGrip(2, grip->GetElementId());
  first->SetGrip(1, grip->GetElementId());
  second->SetGrip(0, grip->GetElementId());
  unsigned index = 9;
  EXPECT_EQ(grip->GetParameter(&index), first->GetElementId());
  EXPECT_EQ(index, 1u) << "the lowest point index";
}

TEST_F(ParameterTest, GripInstanceAndFilingRoundTrip)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockGripPtr grip = CVyCustBlockRotationGrip::createObject();
  graph->AppendNode(grip);
  grip->SetCurrentOffset(OdGeVector3d(1, 0, 0));
  grip->SetCurrentDirection(OdGeVector3d(0, 1, 0));
  grip->SetCurrentPosition(pt(4, 4));
  OdResBufPtr chain = grip->SaveInstance(nullptr);

  CVyCustBlockGripPtr other = CVyCustBlockRotationGrip::createObject();
  OdResBufPtr cursor = chain;
  EXPECT_TRUE(other->LoadInstance(cursor, nullptr));
  EXPECT_TRUE(near(other->GetUpdatedPosition(), pt(4, 4)));
  EXPECT_TRUE(near(other->GetCurrentDirection(), OdGeVector3d(0, 1, 0)));

  // Only two of the three entries: offset and direction are taken, and loading fails.
  chain->next()->next()->setNext(nullptr);
  // The cut removes the position from the end of the chain. What was read before the gap stays in
  // the grip, so a false result does not mean that the object is unchanged.
  CVyCustBlockGripPtr partial = CVyCustBlockRotationGrip::createObject();
  cursor = chain;
  EXPECT_FALSE(partial->LoadInstance(cursor, nullptr));
  EXPECT_TRUE(near(partial->GetCurrentOffset(), OdGeVector3d(1, 0, 0)));
  EXPECT_TRUE(near(partial->GetCurrentDirection(), OdGeVector3d(0, 1, 0)));

  grip->SetInsertionPointCyclingEnabled(false);
  grip->SetDefindedPosition(pt(6, 7));
  // The cycling flag is filed at minor version 7 but not at 2. The grip has it switched off, so
  // the first pass reads back false, and the second finds a new grip's default of true. The
  // defined position is filed at both.
  for (int minor : {7, 2}) {
    graph->GetImpl()->m_minor = minor;
    const std::string bytes = bytesOf([&](OdDbDwgFiler* f) {
      CVySkipBaseFields skip(grip.get());
      grip->dwgOutFields(f, graph.get());
    });
    CVyCustBlockGripPtr back = CVyCustBlockRotationGrip::createObject();
    readBytes(bytes, [&](OdDbDwgFiler* f) {
      CVySkipBaseFields skip(back.get());
      return back->dwgInFields(f, graph.get());
    });
    EXPECT_TRUE(near(back->GetDefindedPosition(), pt(6, 7)));
    EXPECT_EQ(back->IsInsertionPointCyclingEnabled(), minor == 2) << "version 0." << minor;
  }
}

// ---------------------------------------------------------------------------------------------
// Base point and alignment parameters

class BasePointTest : public ParameterTest
{
protected:
  // Builds a block with a line from (0, 0) to (10, 0) and a reference to it at (100, 100), then a
  // separate graph with a base point at (3, 4) and a point parameter at (5, 5). The graph is not
  // stored in the block; tests pass blockId to say which block an evaluation works on.
  void SetUp() override
  {
    db = newDrawing();
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(L"DOOR");
    // The record has to be in the table, and so in the database, before entities can be appended
    // to it. It is named first because the table finds its records by name.
    blockId = table->add(block);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(pt(0, 0));
    line->setEndPoint(pt(10, 0));
    lineId = block->appendOdDbEntity(line);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    reference->setPosition(pt(100, 100));
    referenceId = space->appendOdDbEntity(reference);

    graph->AppendNode(base);
    graph->AppendNode(point);
    point->SetDefinedPosition(0, pt(5, 5));
    base->SetDefinedPosition(0, pt(3, 4));
  }
  // Opens the line anew on each call, so a test sees what the database holds after an evaluation
  // and not an earlier copy.
  OdGePoint3d lineStart() const { return OdDbLinePtr(lineId.safeOpenObject())->startPoint(); }
  OdGePoint3d referencePosition() const { return OdDbBlockReferencePtr(referenceId.safeOpenObject())->position(); }

  // Keeps the drawing alive for the whole test; the object ids below can be opened only as long as
  // it exists.
  OdDbDatabasePtr db;
  OdDbObjectId blockId, lineId, referenceId;
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockBasePointParameterPtr base = CVyCustBlockBasePointParameter::createObject();
  CVyCustBlockPointParameterPtr point = CVyCustBlockPointParameter::createObject();
};

// The translate takes the base point to the origin: (0, 0) - (3, 4) = (-3, -4). The line and the
// other parameter move by it, so (5, 5) becomes (2, 1), and the reference moves the opposite way,
// from (100, 100) to (103, 104), so its geometry stays in place in the drawing.
TEST_F(BasePointTest, ABasePointReOriginsTheBlockTheGraphAndTheReferences)
{
  EXPECT_TRUE(base->NeedEvaluate());
  EXPECT_EQ(base->GetPriority(), 4);
  graph->Evaluate(blockId, true);

  EXPECT_TRUE(near(lineStart(), pt(-3, -4)));
  EXPECT_TRUE(near(point->GetCurrentPosition(0), pt(2, 1)));
  EXPECT_TRUE(near(point->GetUpdatedPosition(0), pt(2, 1)));
  EXPECT_TRUE(near(referencePosition(), pt(103, 104))) << "the reference keeps its look";
  EXPECT_TRUE(near(base->GetCurrentPosition(0), OdGePoint3d::kOrigin));
  EXPECT_TRUE(near(base->GetCurrentTranslate(), OdGeVector3d(-3, -4, 0)));
  EXPECT_FALSE(base->NeedEvaluate());

  // At the origin already: nothing moves, however often it is evaluated.
  graph->Evaluate(blockId, true);
  EXPECT_TRUE(near(lineStart(), pt(-3, -4)));

  // Reset moves the block back once by the whole translate.
  CVyDbCustBlockGraphEvaluationContext context(blockId, 0);
  base->Reset(&context);
  // Undoing the translate adds (3, 4) to the line's start at (-3, -4). The stored translate
  // returns to zero, so that it cannot be undone twice.
  EXPECT_TRUE(near(lineStart(), pt(0, 0)));
  EXPECT_TRUE(near(base->GetCurrentTranslate(), OdGeVector3d()));
}

TEST_F(BasePointTest, IgnoringEntitiesMovesOnlyTheParametersAndNoReferenceUnlessAsked)
{
  // This route gives the parameters the same shift, (5, 5) to (2, 1), but the block's line and the
  // reference remain where they were.
  graph->EvaluateFromBlockDefinition(blockId, true);
  EXPECT_TRUE(near(lineStart(), pt(0, 0)));
  EXPECT_TRUE(near(point->GetCurrentPosition(0), pt(2, 1)));
  EXPECT_TRUE(near(referencePosition(), pt(100, 100)));
}

TEST_F(BasePointTest, TheTranslateTravelsWithTheInstanceState)
{
  graph->Evaluate(blockId, false);
  OdResBufPtr chain = base->SaveInstance(nullptr);
  CVyCustBlockBasePointParameterPtr back = CVyCustBlockBasePointParameter::createObject();
  OdResBufPtr cursor = chain;
  EXPECT_TRUE(back->LoadInstance(cursor, nullptr));
  EXPECT_TRUE(near(back->GetCurrentTranslate(), OdGeVector3d(-3, -4, 0)));

  // Without the translate entry it is taken from the points, and loading fails.
  chain->last()->setRestype(5010);
  // Its current point is put at (1, 1) so that a translate worked out from the points can be told
  // from both zero and the saved (-3, -4).
  CVyCustBlockBasePointParameterPtr lacking = CVyCustBlockBasePointParameter::createObject();
  lacking->SetCurrentPosition(0, pt(1, 1));
  cursor = chain;
  EXPECT_FALSE(lacking->LoadInstance(cursor, nullptr));
  EXPECT_TRUE(near(lacking->GetCurrentTranslate(), OdGeVector3d(1, 1, 0)));
}

// The direction runs from point 0, here at the origin, to point 1. Perpendicular turns it a
// quarter turn counterclockwise, so (0, 1) becomes (-1, 0). Where the points coincide or the line
// runs along Z, the X axis stands in for the tangent.
TEST_F(ParameterTest, AlignmentGivesItsGripTheLinesDirection)
{
  const struct
  {
    const char* what;
    OdGePoint3d p1;
    CVyCustBlockAlignmentParameter::AlignmentType type;
    OdGeVector3d expected;
  } rows[] = {
    {"coinciding, tangent", pt(0, 0), CVyCustBlockAlignmentParameter::kTangent, OdGeVector3d(1, 0, 0)},
    {"coinciding, perpendicular", pt(0, 0), CVyCustBlockAlignmentParameter::kPerpendicular, OdGeVector3d(0, 1, 0)},
    {"along +Z", pt(0, 0, 4), CVyCustBlockAlignmentParameter::kTangent, OdGeVector3d(1, 0, 0)},
    {"along Y, tangent", pt(0, 3), CVyCustBlockAlignmentParameter::kTangent, OdGeVector3d(0, 1, 0)},
    {"along Y, perpendicular", pt(0, 3), CVyCustBlockAlignmentParameter::kPerpendicular, OdGeVector3d(-1, 0, 0)},
  };
  for (const auto& row : rows) {
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    CVyCustBlockAlignmentParameterPtr a = CVyCustBlockAlignmentParameter::createObject();
    CVyCustBlockGripPtr grip = CVyCustBlockAlignmentGrip::createObject();
    graph->AppendNode(a);
    graph->AppendNode(grip);
    a->SetGrip(0, grip->GetElementId());
    a->SetAlignmentType(row.type);
    a->SetDefinedPosition(1, row.p1);
    EXPECT_FALSE(a->NeedEvaluate());
    EXPECT_TRUE(a->IsValid());
    // EndEvaluate is the step that writes the direction to the grip. It is called directly because
    // this parameter never reports that it needs evaluation, and it works without a context.
    a->EndEvaluate(nullptr);
    EXPECT_TRUE(near(grip->GetCurrentDirection(), row.expected)) << row.what;
  }
}
} // namespace

namespace
{
// Adds attributes to the reference from BasePointTest. Updating them takes two calls around a
// change to the block: BeginUpdateAttributes records the state before it, and UpdateAttributes
// applies the difference to the attributes.
class AttributeUpdateTest : public BasePointTest
{
protected:
  OdDbObjectId addAttribute(const OdGePoint3d& at, const OdString& text)
  {
    OdDbBlockReferencePtr reference = referenceId.safeOpenObject(OdDb::kForWrite);
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    attribute->setTag(L"A");
    attribute->setPosition(at);
    attribute->setTextString(text);
    return reference->appendAttribute(attribute);
  }
  OdDbAttributePtr attribute(const OdDbObjectId& id) { return id.safeOpenObject(); }
};

TEST_F(AttributeUpdateTest, AttributesFollowTheirMovedDefinitionAndKeepTheirText)
{
  OdDbObjectId defId;
  {
    // The inner scope closes the block and the definition again, so that the calls below can open
    // them.
    OdDbBlockTableRecordPtr block = blockId.safeOpenObject(OdDb::kForWrite);
    OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
    def->setTag(L"A");
    def->setPosition(pt(1, 1));
    def->setTextString(L"default");
    defId = block->appendOdDbEntity(def);
  }
  // This attribute stands where the definition's (1, 1) falls in a reference at (100, 100). The
  // second has the same tag but another position, to show that a shared tag does not make both
  // follow the definition.
  const OdDbObjectId first = addAttribute(pt(101, 101), L"mine");
  const OdDbObjectId second = addAttribute(pt(50, 50), L"other");

  CVyDbCustBlockAttributeSnapshot* snapshot = nullptr;
  CVyDbCustBlockGraph::BeginUpdateAttributes(referenceId, snapshot);
  ASSERT_NE(snapshot, nullptr);
  // The snapshot groups by tag, so two attributes tagged "A" make one entry that lists both.
  ASSERT_EQ(snapshot->m_tags.size(), 1u);
  EXPECT_EQ(snapshot->m_tags.begin()->second.attributes.size(), 2u);
  // The evaluation moves the definition and hides it.
  {
    OdDbAttributeDefinitionPtr def = defId.safeOpenObject(OdDb::kForWrite);
    def->setPosition(pt(2, 2));
    def->setVisibility(OdDb::kInvisible);
  }
  CVyDbCustBlockGraph::UpdateAttributes(referenceId, snapshot);

  // The definition moved to (2, 2), which is (102, 102) through the reference. Position and
  // visibility come from the definition, but the text stays "mine" and is not replaced by
  // "default".
  EXPECT_TRUE(near(attribute(first)->position(), pt(102, 102)));
  EXPECT_EQ(attribute(first)->textString(), OdString(L"mine"));
  EXPECT_EQ(attribute(first)->visibility(), OdDb::kInvisible);
  EXPECT_TRUE(near(attribute(second)->position(), pt(50, 50))) << "one definition pairs with one attribute";
  EXPECT_EQ(attribute(second)->textString(), OdString(L"other"));

  // Not a reference: nothing happens.
  CVyDbCustBlockGraph::UpdateAttributes(lineId, nullptr);
  snapshot = nullptr;
  CVyDbCustBlockGraph::BeginUpdateAttributes(lineId, snapshot);
  EXPECT_EQ(snapshot, nullptr);
}

// Saving through the graph with a context first undoes the base point's translate, so the point
// parameter is stored at (5, 5) and not at the shifted (2, 1). After loading, the translate is
// zero and the base point is back at (3, 4). If the shift were kept in the saved points, the next
// evaluation would apply it a second time.
TEST_F(BasePointTest, ComposingSaveAndLoadKeepTheTranslateOutOfTheOtherParameters)
{
  graph->Evaluate(blockId, false);
  ASSERT_TRUE(near(point->GetCurrentPosition(0), pt(2, 1)));
  CVyDbCustBlockGraphInstanceContext save(db, 5);
  OdResBufPtr chain = graph->SaveInstance(&save);
  EXPECT_TRUE(near(point->GetCurrentPosition(0), pt(5, 5))) << "moved back before saving";

  CVyDbCustBlockGraphInstanceContext load(db, 7);
  ASSERT_TRUE(graph->LoadInstance(chain, &load));
  EXPECT_TRUE(near(base->GetCurrentTranslate(), OdGeVector3d()));
  EXPECT_TRUE(near(base->GetCurrentPosition(0), pt(3, 4)));
  EXPECT_TRUE(base->NeedEvaluate()) << "the next evaluation moves the block again";
}
} // namespace
