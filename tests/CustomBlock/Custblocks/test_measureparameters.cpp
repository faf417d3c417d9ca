// The linear, polar, XY, rotation and flip parameters: how grip drags move their points and
// snap their values, the rules that keep their points in shape, transforms, what they save per
// block and what they file.
#include <limits>

#include "support/custblocks/custblocktestsupport.h"

#include "DbMemoryFiler.h"
#include "MemoryStream.h"
#include "Custblocks/Database/VyCustBlockParameterImpl.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <functional>

using namespace noru::test::custblocks;

namespace
{
const double kPi = 3.14159265358979323846;

OdGePoint3d pt(double x, double y, double z = 0) { return OdGePoint3d(x, y, z); }

// The type defaults to 5001, which the tests use for distances. Callers pass 5004, 40 or 50 to
// check which group codes a parameter accepts for a value.
OdResBufPtr number(double v, int type = 5001)
{
  OdResBufPtr rb = OdResBuf::newRb(type);
  rb->setDouble(v);
  return rb;
}

OdResBufPtr integer(OdInt32 v, int type = 5010)
{
  OdResBufPtr rb = OdResBuf::newRb(type);
  // The types 5003 and 70 are written through the 16-bit setter, all others through the 32-bit
  // one, so 5010 and 90 carry a 32-bit integer.
  if (type == 5003 || type == 70)
    rb->setInt16(static_cast<OdInt16>(v));
  else
    rb->setInt32(v);
  return rb;
}

::testing::AssertionResult near(const OdGePoint3d& a, const OdGePoint3d& b)
{
  // isEqualTo works within the library's default tolerance, so rounding left by a sine or a square
  // root does not fail a test. The comparison covers z as well, although the tests build flat
  // points.
  if (a.isEqualTo(b))
    return ::testing::AssertionSuccess();
  // The message carries both points, because a plain bool would make the test report nothing but
  // "false".
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

::testing::AssertionResult near(const OdGeVector3d& a, const OdGeVector3d& b)
{
  // Both vectors are laid off from the origin, so they are compared by absolute difference just
  // like points. A zero vector can be compared too, which a comparison of directions could not do.
  return near(OdGePoint3d::kOrigin + a, OdGePoint3d::kOrigin + b);
}

OdArray<double> list(std::initializer_list<double> values)
{
  OdArray<double> a;
  for (double v : values)
    a.append(v);
  return a;
}

// A parameter in a graph of its own, a grip on each of its points and one bound action.
template <class Kind, class Grip = CVyCustBlockBaseGrip>
struct Rig
{
  // The members create their objects before the constructor body runs, so the body can wire them
  // together at once. Each Rig has its own graph, and no state passes from one table row to the
  // next.
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  OdSmartPtr<Kind> parameter = Kind::createObject();
  std::vector<CVyCustBlockGripPtr> grips;
  OdSmartPtr<TestAction> action = TestAction::createObject();

  // gripCount limits how many points get a grip. The default of 99 is above any point count used
  // here and so means one grip for each point; the flip tests pass 1 to put a grip on the first
  // point only.
  explicit Rig(const std::vector<OdGePoint3d>& points, unsigned gripCount = 99)
  {
    // Parameter and action join the graph before they are connected, since the connection and the
    // grips are made by element id.
    graph->AppendNode(parameter);
    graph->AppendNode(action);
    // The connection to the action matters to grip visibility: an XY parameter whose action has
    // been removed shows no grip.
    parameter->AddConnection(action->GetElementId(), false, true);
    for (unsigned i = 0; i < parameter->GetPointCount() && i < gripCount; ++i) {
      CVyCustBlockGripPtr grip = Grip::createObject();
      graph->AppendNode(grip);
      parameter->SetGrip(i, grip->GetElementId());
      grips.push_back(grip);
    }
    // Points are written to the defined set; the Reset that follows brings the other sets into
    // line with it. After construction GetCurrentPosition therefore gives the points passed in,
    // and a drag starts from them.
    for (unsigned i = 0; i < points.size(); ++i)
      parameter->SetDefinedPosition(i, points[i]);
    graph->Reset(OdDbObjectId(), false);
  }
  // The instance grip sets the drag target; the graph then evaluates.
  void drag(unsigned i, const OdGeVector3d& by)
  {
    // The target is relative to where the grip stands now, so successive drags add up. Setting it
    // moves nothing by itself; the parameter's points change in the Evaluate call below.
    grips[i]->SetUpdatedPosition(grips[i]->GetCurrentPosition() + by);
    graph->Evaluate(OdDbObjectId(), false);
  }
  OdGePoint3d at(unsigned i) const { return parameter->GetCurrentPosition(i); }
  void snap(unsigned info, const OdArray<double>& values)
  {
    // The index picks the value to restrict: 0 is the distance or the only value, 1 is the angle
    // of a polar parameter or the Y distance of an XY one. The list comes on top of the defined
    // value, which stays a valid choice.
    parameter->GetValueInfoForModify(info)->SetList(values, CVyCustBlockParameterPtr(parameter.get()));
  }
};

class MeasureParameterTest : public CustBlockTest
{
protected:
  // Gives the bytes an element files for itself. The graph is passed along because its version
  // decides which fields are written.
  static std::string bytesOf(const CVyCustBlockElement* element, const CVyDbCustBlockGraph* graph)
  {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler, nullptr);
    {
      // The skip object has a scope of its own, so it is gone before the stream is read back.
      // readInto sets up the same object; the two must match, or reader and writer would disagree
      // on where the fields begin.
      CVySkipBaseFields skip(element);
      element->dwgOutFields(filer, graph);
    }
    OdStreamBuf* stream = filer->stream();
    std::string bytes(static_cast<std::size_t>(stream->length()), '\0');
    // Writing leaves the stream at its end, so it must be rewound before getBytes can deliver the
    // record from its start.
    stream->rewind();
    if (!bytes.empty())
      stream->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
    return bytes;
  }
  // Reads a record made by bytesOf into another element. A failure may come back as a result or be
  // thrown by the filer; both end up as a result code, so the caller has one thing to compare.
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
};

// ---------------------------------------------------------------------------------------------
// Linear

TEST_F(MeasureParameterTest, LinearDragsMoveAlongTheLineAndSnap)
{
  using L = CVyCustBlockLinearParameter;
  // The line runs from (0,0) to (10,0), so its middle is at 5. In the midpoint row with the list
  // {20}, the end goes to 14 and the start to -4, a distance of 18; that snaps to 20, laid out
  // around 5 as -5 to 15. A drag by -6 would put the end at 4, past the middle, and changes
  // nothing.
  const struct
  {
    const char* what;
    L::BasePointPosition base;
    unsigned grip;
    OdGeVector3d by;
    std::vector<double> values;
    OdGePoint3d p0, p1;
  } rows[] = {
    {"end dragged across the line keeps only the part along it", L::kStartpoint, 1, {3, 4, 0}, {}, pt(0, 0), pt(13, 0)},
    {"end dragged past the start point is refused", L::kStartpoint, 1, {-12, 0, 0}, {}, pt(0, 0), pt(10, 0)},
    {"end dragged onto the start point is refused", L::kStartpoint, 1, {-10, 0, 0}, {}, pt(0, 0), pt(10, 0)},
    {"midpoint: both ends move apart", L::kMidpoint, 1, {2, 0, 0}, {}, pt(-2, 0), pt(12, 0)},
    {"midpoint: a drag past the middle is refused", L::kMidpoint, 1, {-6, 0, 0}, {}, pt(0, 0), pt(10, 0)},
    {"end drag snaps to the closest listed distance", L::kStartpoint, 1, {7, 0, 0}, {5, 20}, pt(0, 0), pt(20, 0)},
    {"start drag moves the start only", L::kStartpoint, 0, {2, 0, 0}, {}, pt(2, 0), pt(10, 0)},
    {"start drag snaps with the end in place", L::kStartpoint, 0, {4, 0, 0}, {5, 20}, pt(5, 0), pt(10, 0)},
    {"midpoint snap keeps the middle", L::kMidpoint, 1, {4, 0, 0}, {20}, pt(-5, 0), pt(15, 0)},
  };
  for (const auto& row : rows) {
    Rig<L, CVyCustBlockLinearGrip> rig({pt(0, 0), pt(10, 0)});
    rig.parameter->SetBasePosition(row.base);
    // Rows with no values never call SetList, so their distance stays free. With {5, 20} the
    // defined 10 counts as well: an end dragged to 17 goes to 20, and a start dragged to 4 leaves
    // 6, which goes to 5.
    if (!row.values.empty()) {
      OdArray<double> values;
      for (double v : row.values)
        values.append(v);
      rig.snap(0, values);
    }
    rig.drag(row.grip, row.by);
    EXPECT_TRUE(near(rig.at(0), row.p0)) << row.what;
    EXPECT_TRUE(near(rig.at(1), row.p1)) << row.what;
    // Grip 1 is checked in the rows that drag grip 0 too, so a grip must sit on its point whether
    // or not it was the one dragged.
    EXPECT_TRUE(near(rig.grips[1]->GetCurrentPosition(), row.p1)) << row.what << ": the grip follows";
  }
}

TEST_F(MeasureParameterTest, LinearValueAndGripDirections)
{
  Rig<CVyCustBlockLinearParameter, CVyCustBlockLinearGrip> rig({pt(0, 0), pt(10, 0)});
  CVyDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
  // The constructor only resets the graph, so EndEvaluate is called by hand before the grip
  // directions are read. Each grip then points outwards along the line, away from the other end.
  rig.parameter->EndEvaluate(&context);
  EXPECT_EQ(rig.parameter->GetRequiredDefinitionPointCount(), 2u);
  EXPECT_EQ(rig.parameter->GetMaxPointCount(), 2u);
  EXPECT_TRUE(near(rig.grips[0]->GetCurrentDirection(), OdGeVector3d(-1, 0, 0)));
  EXPECT_TRUE(near(rig.grips[1]->GetCurrentDirection(), OdGeVector3d(1, 0, 0)));
  EXPECT_DOUBLE_EQ(rig.parameter->GetValue(0)->getDouble(), 10.0);
  EXPECT_TRUE(rig.parameter->GetValue(1).isNull());

  EXPECT_TRUE(rig.parameter->SetValue(0, number(-7)));
  EXPECT_DOUBLE_EQ(rig.parameter->GetValue(0)->getDouble(), 7.0) << "a negative distance is its size";
  // The sign is dropped before the point is placed: -7 puts the end at (7,0), not at (-7,0). The
  // XY parameter differs here and keeps the sign in its points.
  EXPECT_TRUE(near(rig.parameter->GetUpdatedPosition(1), pt(7, 0)));
  EXPECT_TRUE(near(rig.grips[1]->GetCurrentPosition(), pt(10, 0))) << "the grip waits for the evaluation";
  // This depends on the -7 written above, which left the distance at 7. Type 5004 is accepted only
  // because the number equals the present distance; 8 in the same type is refused on the next
  // line.
  EXPECT_TRUE(rig.parameter->SetValue(0, number(7, 5004))) << "the present value, compared as a real";
  EXPECT_FALSE(rig.parameter->SetValue(0, number(8, 5004)));
  // Group code 40 is a full distance type, so this write changes the distance to 6. The refused
  // writes that follow must leave that 6 alone, as the evaluation at the end of the test starts
  // from it.
  EXPECT_TRUE(rig.parameter->SetValue(0, number(6, 40)));
  EXPECT_FALSE(rig.parameter->SetValue(0, OdResBufPtr()));
  EXPECT_FALSE(rig.parameter->SetValue(1, number(8)));
  // The type says real but the content is a string, so looking at the type alone would not be
  // enough to refuse it.
  OdResBufPtr text = OdResBuf::newRb(5001);
  text->setString(L"eight");
  EXPECT_FALSE(rig.parameter->SetValue(0, text)) << "a real that holds a text";

  // A distance written by value alone is carried out, snapped, by the next evaluation (the
  // definition's 10 is always listed).
  rig.snap(0, list({5, 20}));
  // The distance is 6 here, and of 5, 10 and 20 the closest is 5. Had the refused 8 been taken,
  // the result would have been 10 instead.
  rig.graph->Evaluate(OdDbObjectId(), false);
  EXPECT_TRUE(near(rig.at(1), pt(5, 0)));
  EXPECT_TRUE(near(rig.at(0), pt(0, 0)));
}

// ---------------------------------------------------------------------------------------------
// Polar

TEST_F(MeasureParameterTest, PolarDragsChangeDistanceAndAngleWhileTheOtherPointStays)
{
  // In the second row the end lands on (1,9), at about 83.7 degrees and a distance of sqrt(82).
  // Only the angle has a list, so it goes to 90 degrees while the distance is kept, giving (0,
  // sqrt(82)). In the third row the start moves to (0,-10), and the vector to the fixed end is
  // (10,10): 45 degrees and sqrt(200).
  const struct
  {
    const char* what;
    unsigned grip;
    OdGeVector3d by;
    std::vector<double> angles;
    OdGePoint3d p0, p1;
    double distance, angle;
  } rows[] = {
    {"end to (0,10)", 1, {-10, 10, 0}, {}, pt(0, 0), pt(0, 10), 10, kPi / 2},
    {"end snaps to the listed angle", 1, {-9, 9, 0}, {0, kPi / 2}, pt(0, 0), pt(0, std::sqrt(82.0)),
     std::sqrt(82.0), kPi / 2},
    {"start dragged: seen from the dragged place, the end stays", 0, {0, -10, 0}, {}, pt(0, -10), pt(10, 0),
     std::sqrt(200.0), kPi / 4},
  };
  for (const auto& row : rows) {
    Rig<CVyCustBlockPolarParameter, CVyCustBlockPolarGrip> rig({pt(0, 0), pt(10, 0)});
    // Every row starts from an angle of 0 in type 5004, so the angle checked after the drag comes
    // from the drag.
    EXPECT_DOUBLE_EQ(rig.parameter->GetValue(1)->getDouble(), 0.0);
    EXPECT_EQ(rig.parameter->GetValue(1)->restype(), 5004);
    if (!row.angles.empty()) {
      OdArray<double> values;
      for (double v : row.angles)
        values.append(v);
      rig.snap(1, values);
    }
    rig.drag(row.grip, row.by);
    EXPECT_TRUE(near(rig.at(0), row.p0)) << row.what;
    EXPECT_TRUE(near(rig.at(1), row.p1)) << row.what;
    EXPECT_NEAR(rig.parameter->GetValue(0)->getDouble(), row.distance, 1e-9) << row.what;
    EXPECT_NEAR(rig.parameter->GetValue(1)->getDouble(), row.angle, 1e-9) << row.what;
  }
}

TEST_F(MeasureParameterTest, PolarFrameValuesTransformsAndInstance)
{
  // This parameter belongs to no graph and was never reset. Its first point is still at the
  // origin, so the second at (0,5) is seen at 90 degrees from the X axis.
  CVyCustBlockPolarParameterPtr fresh = CVyCustBlockPolarParameter::createObject();
  fresh->SetDefinedPosition(1, pt(0, 5));
  EXPECT_TRUE(near(fresh->GetCurrentReferenceVector(), OdGeVector3d::kXAxis));
  EXPECT_NEAR(fresh->GetValue(1)->getDouble(), kPi / 2, 1e-12);
  EXPECT_TRUE(CVyCustBlockPolarParameter::createObject()->GetValue(1)->getDouble() == 0.0)
    << "before any reset the updated reference vector is null";

  Rig<CVyCustBlockPolarParameter> rig({pt(0, 0), pt(10, 0)});
  // Angle and distance are written independently: the angle turns the end from (10,0) to (-10,0)
  // at distance 10, then the distance 4 brings it to (-4,0) without touching the angle.
  EXPECT_TRUE(rig.parameter->SetValue(1, number(kPi, 50)));
  EXPECT_TRUE(near(rig.parameter->GetUpdatedPosition(1), pt(-10, 0)));
  EXPECT_TRUE(rig.parameter->SetValue(0, number(4, 40)));
  EXPECT_TRUE(near(rig.parameter->GetUpdatedPosition(1), pt(-4, 0)));
  EXPECT_FALSE(rig.parameter->SetValue(0, number(5, 5004))) << "the distance is no angle";
  EXPECT_FALSE(rig.parameter->SetValue(2, number(4)));
  rig.graph->Evaluate(OdDbObjectId(), false);
  EXPECT_TRUE(near(rig.at(1), pt(-4, 0))) << "a value written alone is not snapped";
  // This Rig uses the plain base grip, which is given no direction; the linear and flip grips in
  // the other tests get one.
  for (const CVyCustBlockGripPtr& grip : rig.grips)
    EXPECT_TRUE(grip->GetCurrentDirection().isZeroLength());

  // A mirror negates the normals and maps the reference vectors; a turn maps the vectors only.
  rig.parameter->Transform(OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis)), false);
  EXPECT_TRUE(near(rig.parameter->GetCurrentNormal(), -OdGeVector3d::kZAxis));
  EXPECT_TRUE(near(rig.parameter->GetCurrentReferenceVector(), -OdGeVector3d::kXAxis));
  // The reset puts the frame back on X and Z, so the turn below starts from the definition and not
  // from the mirrored frame.
  rig.graph->Reset(OdDbObjectId(), false);
  rig.parameter->Transform(OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis), false);
  EXPECT_TRUE(near(rig.parameter->GetCurrentNormal(), OdGeVector3d::kZAxis));
  EXPECT_TRUE(near(rig.parameter->GetCurrentReferenceVector(), OdGeVector3d::kYAxis));
  // The end point and the reference vector both turn from X to Y, so the angle between them is
  // still 0.
  EXPECT_NEAR(rig.parameter->GetValue(1)->getDouble(), 0.0, 1e-12) << "turned with its frame";

  // The reference vector and normal travel with the block's values.
  OdResBufPtr chain = rig.parameter->SaveInstance(nullptr);
  CVyCustBlockPolarParameterPtr back = CVyCustBlockPolarParameter::createObject();
  // LoadInstance takes the cursor by reference and moves it past what it reads. A null cursor
  // afterwards means that the whole chain was used; chain itself keeps the head for the second
  // load.
  OdResBufPtr cursor = chain;
  EXPECT_TRUE(back->LoadInstance(cursor, nullptr));
  EXPECT_TRUE(cursor.isNull());
  CVyDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
  back->EndEvaluate(&context);
  EXPECT_TRUE(near(back->GetCurrentReferenceVector(), OdGeVector3d::kYAxis));
  // The normal is the last buffer, so giving it an integer type leaves the chain without a usable
  // one. The cursor must be set to the head again because the first load ran it to the end.
  chain->last()->setRestype(5010);
  cursor = chain;
  EXPECT_FALSE(back->LoadInstance(cursor, nullptr)) << "the normal is missing";
}

// ---------------------------------------------------------------------------------------------
// XY

TEST_F(MeasureParameterTest, XYCornerDragsKeepTheOppositeCorner)
{
  // Corner 2 holds the X of the end point and the Y of the base point, corner 3 the other two.
  // Dragging corner 2 from (10,0) to (13,4) thus sets x1 to 13 and y0 to 4. The Y distance is then
  // 5 - 4 = 1; with 2, 5 and 10 to choose from it becomes 2, and y0 moves to 3 because the
  // opposite corner holds y1 at 5.
  const struct
  {
    const char* what;
    unsigned grip;
    OdGeVector3d by;
    std::vector<double> ySnaps;
    OdGePoint3d p0, p1;
  } rows[] = {
    {"corner (x1, y0) by (3,4)", 2, {3, 4, 0}, {}, pt(0, 4), pt(13, 5)},
    {"corner (x1, y0) by (3,4), Y snapped from 1 to 2", 2, {3, 4, 0}, {2, 10}, pt(0, 3), pt(13, 5)},
    {"end point past the base point in X is undone", 1, {-15, 0, 0}, {}, pt(0, 0), pt(10, 5)},
    {"end point by (2,1)", 1, {2, 1, 0}, {}, pt(0, 0), pt(12, 6)},
    {"base point by (1,1): the end point stays", 0, {1, 1, 0}, {}, pt(1, 1), pt(10, 5)},
    {"corner (x0, y1) by (-2,3)", 3, {-2, 3, 0}, {}, pt(-2, 0), pt(10, 8)},
  };
  for (const auto& row : rows) {
    Rig<CVyCustBlockXYParameter, CVyCustBlockXYGrip> rig({pt(0, 0), pt(10, 5)});
    if (!row.ySnaps.empty()) {
      OdArray<double> values;
      for (double v : row.ySnaps)
        values.append(v);
      rig.snap(1, values);
    }
    // The points pair up as 0 with 1 and 2 with 3, so flipping the lowest bit of the index gives
    // the opposite corner. Its place is taken before the drag to compare with afterwards.
    const OdGePoint3d anchor = rig.at(row.grip ^ 1);
    rig.drag(row.grip, row.by);
    EXPECT_TRUE(near(rig.at(0), row.p0)) << row.what;
    EXPECT_TRUE(near(rig.at(1), row.p1)) << row.what;
    EXPECT_TRUE(near(rig.at(2), pt(row.p1.x, row.p0.y))) << row.what << ": derived corner";
    EXPECT_TRUE(near(rig.at(3), pt(row.p0.x, row.p1.y))) << row.what << ": derived corner";
    EXPECT_TRUE(near(rig.at(row.grip ^ 1), anchor)) << row.what << ": the opposite corner";
  }
}

TEST_F(MeasureParameterTest, XYValuesControlPointsAndGripRules)
{
  Rig<CVyCustBlockXYParameter, CVyCustBlockXYGrip> rig({pt(0, 0), pt(10, 5)});
  EXPECT_TRUE(near(rig.at(2), pt(10, 0)));
  EXPECT_TRUE(near(rig.at(3), pt(0, 5)));
  EXPECT_TRUE(near(rig.parameter->GetDefinedPosition(2), pt(10, 0)));
  EXPECT_DOUBLE_EQ(rig.parameter->GetValue(0)->getDouble(), 10.0);
  EXPECT_DOUBLE_EQ(rig.parameter->GetValue(1)->getDouble(), 5.0);

  // The end point keeps the sign and goes to the other side of the base, while GetValue reports
  // the size, 4.
  EXPECT_TRUE(rig.parameter->SetValue(0, number(-4)));
  EXPECT_TRUE(near(rig.parameter->GetUpdatedPosition(1), pt(-4, 5)));
  EXPECT_TRUE(near(rig.parameter->GetUpdatedPosition(2), pt(-4, 0))) << "the corners follow";
  EXPECT_DOUBLE_EQ(rig.parameter->GetValue(0)->getDouble(), 4.0);
  EXPECT_FALSE(rig.parameter->SetValue(1, number(3, 40))) << "group code 40 is not taken here";
  EXPECT_FALSE(rig.parameter->SetValue(2, number(3)));

  // A written corner gives the end point its coordinate.
  rig.parameter->SetUpdatedPosition(2, pt(7, 9));
  // Only the 7 is used: corner 2 shares its X with the end point but its Y with the base point, so
  // the 9 is dropped and the corner reads back as (7,0).
  EXPECT_TRUE(near(rig.parameter->GetUpdatedPosition(1), pt(7, 5)));
  EXPECT_TRUE(near(rig.parameter->GetUpdatedPosition(2), pt(7, 0)));
  rig.parameter->SetCurrentPosition(3, pt(9, 8));
  // The writes above went to the updated set, so the current end point still has X 10 and takes
  // just the Y 8 from corner 3. The updated end point then becomes (10,8) as a whole, and the 7
  // written earlier is lost.
  EXPECT_TRUE(near(rig.parameter->GetCurrentPosition(1), pt(10, 8)));
  EXPECT_TRUE(near(rig.parameter->GetUpdatedPosition(1), pt(10, 8))) << "carried on to the updated set";

  // Turned over in X against the definition: the grips show mirrored in X.
  rig.graph->Reset(OdDbObjectId(), false);
  rig.grips[1]->SetDefinitionOffset(OdGeVector3d(1, 2, 0));
  // The reset brought the end point back to (10,5). Writing -10 reverses the X side against the
  // definition while Y keeps its side, so only the X of the offset (1,2) changes sign.
  rig.parameter->SetValue(0, number(-10));
  CVyDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
  rig.parameter->EndEvaluate(&context);
  EXPECT_TRUE(near(rig.grips[1]->GetCurrentOffset(), OdGeVector3d(-1, 2, 0)));

  // A rotation keeps the rectangle axis-aligned.
  rig.graph->Reset(OdDbObjectId(), false);
  rig.parameter->Transform(OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis), false);
  // The end point (10,5) turns to (-5,10), and the corners are derived from it again. Corner 2
  // becomes (-5,0); turning it as a point of its own would have given (0,10).
  EXPECT_TRUE(near(rig.parameter->GetUpdatedPosition(1), pt(-5, 10)));
  EXPECT_TRUE(near(rig.parameter->GetUpdatedPosition(2), pt(-5, 0)));
}

TEST_F(MeasureParameterTest, XYGripsShownFollowTheActionsPoints)
{
  // An action bound to one point hides the grip on the opposite corner: 0 hides 1, and 2 hides 3,
  // and the reverse. An action bound to no point, index -1, leaves all four grips shown.
  const struct
  {
    int bound;
    bool shown[4];
  } rows[] = {
    {0, {true, false, true, true}}, {1, {false, true, true, true}}, {2, {true, true, true, false}},
    {3, {true, true, false, true}}, {-1, {true, true, true, true}},
  };
  for (const auto& row : rows) {
    Rig<CVyCustBlockXYParameter, CVyCustBlockXYGrip> rig({pt(0, 0), pt(10, 5)});
    rig.action->SetParameterPointIndex(row.bound);
    for (unsigned i = 0; i < 4; ++i)
      EXPECT_EQ(rig.parameter->IsGripVisible(i, false), row.shown[i]) << "action on " << row.bound << ", grip " << i;
  }
  Rig<CVyCustBlockXYParameter, CVyCustBlockXYGrip> lonely({pt(0, 0), pt(10, 5)});
  lonely.graph->RemoveNode(lonely.action->GetElementId());
  EXPECT_FALSE(lonely.parameter->IsGripVisible(0, false)) << "no action shows nothing";
}

// ---------------------------------------------------------------------------------------------
// Rotation

TEST_F(MeasureParameterTest, RotationCircleRuleAndValue)
{
  using R = CVyCustBlockRotationParameter;
  // The points are centre, radius point and angle point, starting at 90 degrees with radius 5.
  // Moving the radius point to (10,0) keeps the angle and gives (0,10). An angle point put at
  // (3,3) only sets the direction, 45 degrees, and is drawn back to radius 5, about (3.54, 3.54).
  const struct
  {
    const char* what;
    std::function<void(R*)> change;
    OdGePoint3d p0, p1, p2;
  } rows[] = {
    {"angle set to π", [](R* r) { r->SetValue(0, number(kPi, 5004)); }, pt(0, 0), pt(5, 0), pt(-5, 0)},
    {"radius point moved out", [](R* r) { r->SetUpdatedPosition(1, pt(10, 0)); }, pt(0, 0), pt(10, 0), pt(0, 10)},
    {"angle point put off the circle", [](R* r) { r->SetUpdatedPosition(2, pt(3, 3)); }, pt(0, 0), pt(5, 0),
     pt(5 / std::sqrt(2.0), 5 / std::sqrt(2.0))},
    {"centre moved: everything moves", [](R* r) { r->SetUpdatedPosition(0, pt(1, 1)); }, pt(1, 1), pt(6, 1),
     pt(1, 6)},
    {"an index beyond the points", [](R* r) { r->SetUpdatedPosition(3, pt(9, 9)); }, pt(0, 0), pt(5, 0), pt(0, 5)},
    {"group code 40 is an angle too", [](R* r) { r->SetValue(0, number(0, 40)); }, pt(0, 0), pt(5, 0), pt(5, 0)},
  };
  for (const auto& row : rows) {
    Rig<R, CVyCustBlockRotationGrip> rig({pt(0, 0), pt(5, 0), pt(0, 5)});
    EXPECT_NEAR(rig.parameter->GetValue(0)->getDouble(), kPi / 2, 1e-12);
    // The changes act on the updated set directly and no evaluation follows, so the circle rule
    // has to hold right after each write.
    row.change(rig.parameter.get());
    EXPECT_TRUE(near(rig.parameter->GetUpdatedPosition(0), row.p0)) << row.what;
    EXPECT_TRUE(near(rig.parameter->GetUpdatedPosition(1), row.p1)) << row.what;
    EXPECT_TRUE(near(rig.parameter->GetUpdatedPosition(2), row.p2)) << row.what;
  }

  Rig<R, CVyCustBlockRotationGrip> rig({pt(0, 0), pt(5, 0), pt(0, 5)});
  // An integer is no angle, and there is no second value, so both writes are refused.
  EXPECT_FALSE(rig.parameter->SetValue(0, integer(1)));
  EXPECT_FALSE(rig.parameter->SetValue(1, number(1)));
  EXPECT_EQ(rig.parameter->GetMaxPointCount(), 1u);
  // A radius point on the centre measures 0, and an angle then puts the angle point there.
  CVyCustBlockRotationParameterPtr flat = CVyCustBlockRotationParameter::createObject();
  // A new parameter has all three points at the origin. With a radius of 0 there is no direction
  // to measure, and the value is 0.
  EXPECT_DOUBLE_EQ(flat->GetValue(0)->getDouble(), 0.0);
  flat->SetValue(0, number(1));
  EXPECT_TRUE(near(flat->GetUpdatedPosition(2), pt(0, 0)));
  // A definition edit keeps the points on one circle in every set.
  rig.parameter->SetDefinedPosition(1, pt(2, 0));
  for (const OdGePoint3d& p : {rig.parameter->GetDefinedPosition(2), rig.parameter->GetCurrentPosition(2),
                               rig.parameter->GetUpdatedPosition(2)})
    EXPECT_TRUE(near(p, pt(0, 2)));
}

TEST_F(MeasureParameterTest, RotationDragsSnapsNormalsAndInstance)
{
  {
    Rig<CVyCustBlockRotationParameter, CVyCustBlockRotationGrip> rig({pt(0, 0), pt(5, 0), pt(0, 5)});
    // The angle point goes from (0,5) to (-5,0), which is already on the circle, so the angle is
    // exactly half a turn.
    rig.drag(2, OdGeVector3d(-5, -5, 0));
    EXPECT_NEAR(rig.parameter->GetValue(0)->getDouble(), kPi, 1e-9) << "the angle point turned to (-5,0)";
    EXPECT_TRUE(near(rig.at(2), pt(-5, 0)));
    // A drag of the centre differs from writing the updated centre, which carries all points
    // along: here the radius point stays at (5,0) and the angle is still half a turn, now measured
    // around (1,1).
    rig.drag(0, OdGeVector3d(1, 1, 0));
    EXPECT_NEAR(rig.parameter->GetValue(0)->getDouble(), kPi, 1e-9) << "a centre drag keeps the angle";
    EXPECT_TRUE(near(rig.at(1), pt(5, 0)));
  }
  {
    // A listed angle is kept at every evaluation, dragged or not.
    Rig<CVyCustBlockRotationParameter, CVyCustBlockRotationGrip> rig({pt(0, 0), pt(5, 0), pt(0, 5)});
    rig.snap(0, list({0, kPi}));
    // The angle is 0.3 past 90 degrees. The defined 90 degrees is a choice beside 0 and 180, and
    // it is the closest, so the evaluation goes back to it although no grip was dragged.
    rig.parameter->SetValue(0, number(kPi / 2 + 0.3, 5004));
    CVyDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
    EXPECT_TRUE(rig.parameter->Evaluate(&context));
    EXPECT_NEAR(rig.parameter->GetValue(0)->getDouble(), kPi / 2, 1e-9);
    EXPECT_TRUE(near(rig.parameter->GetUpdatedPosition(2), pt(0, 5)));
    // The grips turn with the angle: the angle point's offset is turned by the change.
    rig.grips[2]->SetDefinitionOffset(OdGeVector3d(1, 0, 0));
    // The angle goes from the defined 90 degrees to 180, a change of 90, which turns the offset
    // (1,0) to (0,1).
    rig.parameter->SetValue(0, number(kPi, 5004));
    rig.parameter->EndEvaluate(&context);
    EXPECT_TRUE(near(rig.grips[2]->GetCurrentOffset(), OdGeVector3d(0, 1, 0)));
  }
  Rig<CVyCustBlockRotationParameter, CVyCustBlockRotationGrip> rig({pt(0, 0), pt(5, 0), pt(0, 5)});
  rig.parameter->Transform(OdGeMatrix3d::rotation(1.0, OdGeVector3d::kZAxis), false);
  EXPECT_TRUE(near(rig.parameter->GetUpdatedNormal(), OdGeVector3d::kZAxis)) << "a turn keeps the normals";
  rig.parameter->Transform(OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis)), false);
  EXPECT_TRUE(near(rig.parameter->GetUpdatedNormal(), -OdGeVector3d::kZAxis));
  EXPECT_TRUE(near(rig.parameter->GetCurrentNormal(), -OdGeVector3d::kZAxis));

  OdResBufPtr chain = rig.parameter->SaveInstance(nullptr);
  // The normal must be the last buffer, because the end of the test removes that buffer to get a
  // chain without a normal.
  ASSERT_EQ(chain->last()->restype(), 5009);
  rig.graph->Reset(OdDbObjectId(), false);
  OdResBufPtr cursor = chain;
  EXPECT_TRUE(rig.parameter->LoadInstance(cursor, nullptr));
  EXPECT_TRUE(near(rig.parameter->GetUpdatedNormal(), -OdGeVector3d::kZAxis));
  // This is a second pointer to the same chain, not a copy. The loop stops at the buffer before
  // the last and detaches the last one, so chain is shortened too and must not be used as a full
  // record afterwards.
  OdResBufPtr shorter = chain;
  for (OdResBufPtr p = chain; !p.isNull(); p = p->next())
    if (p->next() == chain->last())
      p->setNext(nullptr);
  cursor = shorter;
  EXPECT_FALSE(rig.parameter->LoadInstance(cursor, nullptr)) << "the normal is missing";
}

// ---------------------------------------------------------------------------------------------
// Flip

TEST_F(MeasureParameterTest, FlipGripClicksToggleOnce)
{
  // A click only raises a request on the grip. Two clicks before an evaluation leave the same
  // request raised, so the state changes once and does not return to where it was.
  const struct
  {
    const char* what;
    int clicks;
    bool flipped;
  } rows[] = {{"no click", 0, false}, {"one click", 1, true}, {"two clicks before one evaluation", 2, true}};
  for (const auto& row : rows) {
    Rig<CVyCustBlockFlipParameter, CVyCustBlockFlipGrip> rig({pt(0, 0), pt(10, 0)}, 1);
    CVyCustBlockFlipGripPtr grip = CVyCustBlockFlipGrip::cast(rig.grips[0].get());
    for (int i = 0; i < row.clicks; ++i)
      grip->SetFlipped(true);
    rig.graph->Evaluate(OdDbObjectId(), false);
    CVyDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
    // EndEvaluate runs once more after the graph's evaluation. The request has been taken by then,
    // so this second run must not toggle the state again.
    rig.parameter->EndEvaluate(&context);
    EXPECT_EQ(rig.parameter->IsCurrentFlipped(), row.flipped) << row.what;
    EXPECT_FALSE(grip->IsFlipped()) << row.what << ": the request is taken";
    EXPECT_TRUE(near(grip->GetCurrentDirection(), row.flipped ? OdGeVector3d(0, -1, 0) : OdGeVector3d(0, 1, 0)))
      << row.what << ": the grip points to the side that shows the state";
  }
}

TEST_F(MeasureParameterTest, FlipValuesNeedOfEvaluationAndGripPlacement)
{
  Rig<CVyCustBlockFlipParameter, CVyCustBlockFlipGrip> rig({pt(0, 0), pt(10, 0)}, 1);
  EXPECT_EQ(rig.parameter->GetFlippedStateName(), OdString(L"Mirrored"));
  EXPECT_EQ(rig.parameter->GetNotFlippedStateName(), OdString(L"Not Mirrored"));
  EXPECT_EQ(rig.parameter->GetBaseName(), OdString(L"Mirror"));
  rig.parameter->SetUpdatedPosition(1, pt(3, 3));
  EXPECT_FALSE(rig.parameter->NeedEvaluate()) << "moved points alone need nothing";
  rig.graph->Reset(OdDbObjectId(), false);

  // The accepted rows switch between flipped and not flipped, so each one shows a real change from
  // the row before. Any number other than 0 means flipped, as with the 2; a real or a null value
  // is refused.
  const struct
  {
    OdResBufPtr value;
    bool accepted, flipped;
  } rows[] = {
    {integer(1), true, true},      {integer(0, 5003), true, false}, {integer(2, 90), true, true},
    {integer(0, 70), true, false}, {number(1), false, false},       {OdResBufPtr(), false, false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(rig.parameter->SetValue(0, row.value), row.accepted);
    if (row.accepted) {
      EXPECT_EQ(rig.parameter->IsUpdatedFlipped(), row.flipped);
    }
  }
  rig.parameter->SetValue(0, integer(1));
  // The last accepted row left the state at not flipped, so the 1 differs from the current state.
  // That difference calls for an evaluation, unlike the moved point above.
  EXPECT_TRUE(rig.parameter->NeedEvaluate());
  EXPECT_EQ(rig.parameter->GetValue(0)->getInt32(), 1);

  // The axis turned by 90° against its definition, mirrored: the offset turns, then mirrors.
  CVyCustBlockGripPtr grip = rig.grips[0];
  // With the axis turned from X to Y, the offset (2,1) first turns to (-1,2), and the mirror about
  // the Y axis then makes it (1,2). The order matters: mirroring about Y before turning would give
  // a different offset.
  grip->SetDefinitionOffset(OdGeVector3d(2, 1, 0));
  rig.parameter->SetCurrentPosition(1, pt(0, 10));
  rig.graph->Evaluate(OdDbObjectId(), false);
  EXPECT_TRUE(rig.parameter->IsCurrentFlipped());
  EXPECT_TRUE(near(grip->GetCurrentOffset(), OdGeVector3d(1, 2, 0)));
  EXPECT_TRUE(near(grip->GetCurrentDirection(), OdGeVector3d(1, 0, 0)));
  // Without the mirror only the turn remains, so the offset is (-1,2) and the grip points to the
  // other side of the axis.
  rig.parameter->SetValue(0, integer(0));
  rig.graph->Evaluate(OdDbObjectId(), false);
  EXPECT_TRUE(near(grip->GetCurrentOffset(), OdGeVector3d(-1, 2, 0)));
  EXPECT_TRUE(near(grip->GetCurrentDirection(), OdGeVector3d(-1, 0, 0)));

  // The state travels with the block's values; a chain without it fails.
  rig.parameter->SetValue(0, integer(1));
  rig.graph->Evaluate(OdDbObjectId(), false);
  OdResBufPtr chain = rig.parameter->SaveInstance(nullptr);
  EXPECT_EQ(chain->last()->getInt32(), 1);
  rig.graph->Reset(OdDbObjectId(), false);
  // The state is cleared in both sets, so the flipped state seen after the load can come only from
  // the chain.
  rig.parameter->SetCurrentFlipped(false);
  rig.parameter->SetUpdatedFlipped(false);
  OdResBufPtr cursor = chain;
  EXPECT_TRUE(rig.parameter->LoadInstance(cursor, nullptr));
  EXPECT_TRUE(rig.parameter->IsUpdatedFlipped());
  chain->last()->setRestype(5005);
  cursor = chain;
  EXPECT_FALSE(rig.parameter->LoadInstance(cursor, nullptr));
}

// A mirrored flip whose current points a damaged reference's values made endless or not numbers
// has no axis to mirror its grip's offset about: the evaluation goes on (the plane of a vector
// that is no number threw out of the evaluation).
TEST_F(MeasureParameterTest, AMirroredFlipOnPointsThatAreNoNumbersEvaluates)
{
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The last point has finite coordinates, but squaring 1e308 overflows, so its length becomes
  // infinite as well. A test of the coordinates alone would let it through.
  for (const OdGePoint3d& end : {pt(inf, 0), pt(nan, 3), pt(1e308, -1e308)}) {
    Rig<CVyCustBlockFlipParameter, CVyCustBlockFlipGrip> rig({pt(0, 0), pt(10, 0)}, 1);
    rig.parameter->SetValue(0, integer(1));
    rig.parameter->SetCurrentPosition(1, end);
    EXPECT_NO_THROW(rig.graph->Evaluate(OdDbObjectId(), false)) << end.x;
    EXPECT_TRUE(rig.parameter->IsCurrentFlipped()) << end.x;
  }
}

// ---------------------------------------------------------------------------------------------
// Filing of the kinds

TEST_F(MeasureParameterTest, KindsFileTheirFieldsByGraphVersion)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockLinearParameterPtr linear = CVyCustBlockLinearParameter::createObject();
  linear->SetBasePosition(CVyCustBlockLinearParameter::kMidpoint);
  linear->SetDefinedPosition(1, pt(4, 0));
  CVyCustBlockLinearParameterPtr linearBack = CVyCustBlockLinearParameter::createObject();
  ASSERT_EQ(readInto(linearBack, bytesOf(linear, graph), graph), eOk);
  EXPECT_EQ(linearBack->GetBasePosition(), CVyCustBlockLinearParameter::kMidpoint);
  EXPECT_TRUE(near(linearBack->GetDefinedPosition(1), pt(4, 0)));

  // The names are set to something other than the defaults Mirrored and Not Mirrored, so a reader
  // that skipped them would be noticed.
  CVyCustBlockFlipParameterPtr flip = CVyCustBlockFlipParameter::createObject();
  flip->SetFlippedStateName(L"Left");
  flip->SetNotFlippedStateName(L"Right");
  CVyCustBlockFlipParameterPtr flipBack = CVyCustBlockFlipParameter::createObject();
  ASSERT_EQ(readInto(flipBack, bytesOf(flip, graph), graph), eOk);
  EXPECT_EQ(flipBack->GetFlippedStateName(), OdString(L"Left"));
  EXPECT_EQ(flipBack->GetNotFlippedStateName(), OdString(L"Right"));

  // The rotation's angle direction is filed from version 0.5 on.
  CVyCustBlockRotationParameterPtr rotation = CVyCustBlockRotationParameter::createObject();
  rotation->SetDefinedAngleDirection(true);
  // The reader starts with the flag on in both passes. For version 0.4 the record has no such
  // field, and reading it must turn the flag off instead of leaving the old value standing.
  for (int minor : {5, 4}) {
    graph->GetImpl()->m_minor = minor;
    CVyCustBlockRotationParameterPtr back = CVyCustBlockRotationParameter::createObject();
    back->SetDefinedAngleDirection(true);
    ASSERT_EQ(readInto(back, bytesOf(rotation, graph), graph), eOk);
    EXPECT_EQ(back->GetDefinedAngleDirection(), minor == 5) << "version 0." << minor;
  }
  // The graph goes back to the current version so that the records cut short below are full
  // current ones.
  graph->GetImpl()->m_minor = CVyDbCustBlockGraph::kCurrentMinor;

  // Each kind's record cut short is refused, never read past its end.
  const std::vector<CVyCustBlockParameterPtr> kinds = {linear, flip, rotation,
                                                       CVyCustBlockPolarParameter::createObject(),
                                                       CVyCustBlockXYParameter::createObject()};
  // Only the last byte is taken away, so every field but the final one can still be read. The
  // element is created through the class of the original, so the same reader is tested.
  for (const CVyCustBlockParameterPtr& kind : kinds) {
    const std::string bytes = bytesOf(kind, graph);
    CVyCustBlockParameterPtr back = CVyCustBlockParameter::cast(kind->isA()->create().get());
    EXPECT_NE(readInto(back, bytes.substr(0, bytes.size() - 1), graph), eOk) << kind->isA()->name().c_str();
  }
}

TEST_F(MeasureParameterTest, EveryKindComesBackFromTheGraphsRecordAsItself)
{
  OdDbDatabasePtr db = newDrawing();
  CVyDbCustBlockGraphPtr stored = residentGraph(db);
  const std::vector<CVyCustBlockParameterPtr> kinds = {
    CVyCustBlockLinearParameter::createObject(),   CVyCustBlockPolarParameter::createObject(),
    CVyCustBlockXYParameter::createObject(),       CVyCustBlockRotationParameter::createObject(),
    CVyCustBlockFlipParameter::createObject(),     CVyCustBlockVisibilityParameter::createObject(),
    CVyCustBlockLookupParameter::createObject()};
  for (const CVyCustBlockParameterPtr& kind : kinds) {
    stored->AppendNode(kind);
    // The points are (1,1), (2,3), (3,5) and so on, all different, so swapped points would show.
    // XY and rotation parameters adjust points as others are written, so the check below compares
    // with what the stored parameter holds, not with these numbers.
    for (unsigned i = 0; i < kind->GetPointCount(); ++i)
      kind->SetDefinedPosition(i, pt(i + 1, 2 * i + 1));
  }
  CVyDbCustBlockGraphPtr back = residentGraph(db, L"VY_TEST_BACK");
  ASSERT_EQ(readDwg(back, dwgBytes(stored)), eOk);
  for (const CVyCustBlockParameterPtr& kind : kinds) {
    CVyCustBlockElementPtr node = back->GetNode(kind->GetElementId());
    // This check must stop the test, because the node is used on the next lines.
    ASSERT_FALSE(node.isNull());
    EXPECT_EQ(node->isA(), kind->isA()) << kind->isA()->name().c_str() << " is read as itself, not as a proxy";
    CVyCustBlockParameterPtr p = CVyCustBlockParameter::cast(node.get());
    for (unsigned i = 0; i < kind->GetPointCount(); ++i)
      EXPECT_TRUE(near(p->GetDefinedPosition(i), kind->GetDefinedPosition(i))) << kind->isA()->name().c_str();
  }
  // Comparing the bytes covers the fields that are not looked at one by one above.
  EXPECT_EQ(dwgBytes(back), dwgBytes(stored)) << "read and written again, the same bytes";
}
} // namespace
