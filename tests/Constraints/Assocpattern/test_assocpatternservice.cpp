// The associative array service over arrays made in a drawing: the grip keys and their points per
// kind and view, recognition of the three kinds with their names (and nothing else), reading
// that leaves a caller's values alone for the wrong kind, centres that follow a moved array.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "Assocpattern/Properties/AssocpatternBlkInsDraggingPreview.h"
#include "Assocpattern/Service/AssocpatternUtilsImpl.h"
#include "DbAssocArrays.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "Ge/GeLineSeg3d.h"
#include "RxObjectImpl.h"

#include "support/sdk/dbtestsupport.h"

namespace
{
using namespace noru::test;
const double kPi = 3.14159265358979323846;

// Fixture for the service tests: the helpers build real entities in the model space of a new
// drawing, and the tests question the service about them. The service is a member, so it is
// constructed before each test body runs and destroyed after it. The helpers return object ids and
// let go of the entities they opened, so the service can open them itself.
class AssocpatternServiceTest : public DbTest
{
protected:
  // The array module is started on top of what the base class sets up, and the tear-down undoes
  // the two in the opposite order. The framework calls this pair once per test suite, so the
  // derived fixtures further down, which inherit it, go through it again for their own suites.
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odAssocArraysInit();
  }
  static void TearDownTestSuite()
  {
    odAssocArraysUninit();
    DbTest::TearDownTestSuite();
  }
  // A new drawing for each test keeps counts over the model space exact: a test finds only what it
  // added itself.
  void SetUp() override { m_db = newDrawing(); }

  // Makes the entity part of the drawing and returns its id. The model space is open for writing
  // only inside this call, because the smart pointer closes it on return.
  OdDbObjectId add(OdDbEntity* ent)
  {
    OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ent->setDatabaseDefaults(m_db);
    return ms->appendOdDbEntity(ent);
  }
  OdDbObjectId circle(const OdGePoint3d& centre)
  {
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter(centre);
    c->setRadius(1.0);
    return add(c);
  }
  OdDbObjectId line(const OdGePoint3d& a, const OdGePoint3d& b)
  {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(a);
    l->setEndPoint(b);
    return add(l);
  }
  // Makes an array from a single circle that stands exactly on the base point, so the first item's
  // centre and the base point coincide. A failed creation is reported with EXPECT, since ASSERT
  // cannot be used in a function that returns a value; the test then goes on with whatever id was
  // left. The body's id is dropped because tests reach the body through the service.
  OdDbObjectId makeArray(const OdDbAssocArrayCommonParameters* params,
                         const OdGePoint3d& base = OdGePoint3d())
  {
    OdDbObjectIdArray sources;
    sources.append(circle(base));
    OdDbObjectId arrayId, bodyId;
    EXPECT_EQ(
      eOk, OdDbAssocArrayActionBody::createInstance(sources, OdDbVertexRef(base), params, arrayId, bodyId));
    return arrayId;
  }
  // The spacings are fixed at 10, 10 and 5, so expected points follow from the counts: with 3
  // columns the last one stands at x = 2 * 10 = 20, and with 3 levels the top one at z = 2 * 5 =
  // 10.
  OdDbObjectId rectangular(int columns, int rows, int levels)
  {
    OdDbAssocArrayRectangularParametersPtr p = OdDbAssocArrayRectangularParameters::createObject();
    p->setColumnCount(columns);
    p->setRowCount(rows);
    p->setLevelCount(levels);
    p->setColumnSpacing(10);
    p->setRowSpacing(10);
    p->setLevelSpacing(5);
    return makeArray(p);
  }
  // Items around the centre (100, 0), the source at (110, 0).
  OdDbObjectId polar(int items, double fill, int rows = 1, int levels = 1)
  {
    OdDbAssocArrayPolarParametersPtr p = OdDbAssocArrayPolarParameters::createObject();
    p->setItemCount(items);
    p->setFillAngle(fill);
    // The exact comparison works because the tests pass this very expression, 2 * kPi, for a full
    // circle. A full turn computed another way could differ in the last bit and be laid out as a
    // part circle.
    const bool full = fill == 2 * kPi;
    // On a full circle the last item is followed by the first again, so there are as many gaps as
    // items: 6 items stand 60 degrees apart. On a part circle both ends carry an item, so there is
    // one gap fewer: 4 items over 90 degrees stand 30 apart. A single item on a part circle takes
    // the fill angle itself, which avoids a division by zero.
    p->setAngleBetweenItems(full ? fill / items : (items > 1 ? fill / (items - 1) : fill));
    p->setRowCount(rows);
    p->setRowSpacing(4);
    p->setLevelCount(levels);
    p->setLevelSpacing(3);
    p->setGeomParam(L"Origin", OdDbVertexRef(OdGePoint3d(100, 0, 0)));
    // The radius must agree with the two points used here: the source at x = 110 is 10 away from
    // the centre at x = 100.
    p->setRadius(10);
    return makeArray(p, OdGePoint3d(110, 0, 0));
  }
  OdDbObjectId path(OdDbAssocArrayPathParameters::Method method, int items)
  {
    OdDbAssocArrayPathParametersPtr p = OdDbAssocArrayPathParameters::createObject();
    const OdGeLineSeg3d segment(OdGePoint3d(0, 50, 0), OdGePoint3d(100, 50, 0));
    // The edge reference takes both the id of the line and a matching piece of geometry, so the
    // two sets of end points have to stay the same.
    p->setPath(
      OdDbEdgeRef(OdDbCompoundObjectId(line(OdGePoint3d(0, 50, 0), OdGePoint3d(100, 50, 0))), &segment));
    p->setMethod(method);
    p->setItemCount(items);
    // Set for both methods, so a divided array carries a spacing of 20 as well. The grip test
    // relies on this: a divided array shows no spacing grip even though the value is there.
    p->setItemSpacing(20);
    return makeArray(p, OdGePoint3d(0, 50, 0));
  }
  // A reference to an ordinary block, the closest thing to an array that is not one. The block
  // name is fixed, so each test calls this at most once in its drawing.
  OdDbObjectId plainReference()
  {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(L"PLAIN");
    OdDbBlockTablePtr table = m_db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId blockId = table->add(block);
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setRadius(1);
    block->appendOdDbEntity(c);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(blockId);
    return add(ref);
  }
  // Runs the grip query and returns just the keys, keeping the whole map in m_last for at(). The
  // map parameter is a copy that starts with the caller's entries, so a test can see which of them
  // the service overwrites.
  std::set<int> keys(const OdDbObjectId& id, const OdGeVector3d& view,
                     CAssocpatternUtils::GripPointMap grips = {})
  {
    OdDbObjectPtr object = id.openObject();
    m_service.GetGripPointArray(object.get(), view, grips);
    m_last = grips;
    std::set<int> out;
    for (const auto& entry : grips)
      out.insert(entry.first);
    return out;
  }
  // Looks in the result of the latest keys() call, so the order of calls matters: a second keys()
  // replaces the points of the first. A key that is absent counts as a failure, just like a wrong
  // point.
  bool at(int key, const OdGePoint3d& point) const
  {
    const auto found = m_last.find(key);
    return found != m_last.end() && found->second.isEqualTo(point, OdGeTol(1e-9));
  }

  OdDbDatabasePtr m_db;
  CAssocpatternUtilsImpl m_service;
  CAssocpatternUtils::GripPointMap m_last;
};

const OdGeVector3d kPlan = OdGeVector3d::kZAxis;
const OdGeVector3d kFromX = OdGeVector3d::kXAxis;

TEST_F(AssocpatternServiceTest, ConstructingTheServicePublishesItAndDestroyingItWithdrawsIt)
{
  EXPECT_EQ(CAssocpatternUtils::Get(), &m_service);
  EXPECT_EQ(CVyAssocPatternUtils::Get(), &m_service);
  {
    // A second instance takes over while it lives; when it goes, none is published.
    CAssocpatternUtilsImpl other;
    EXPECT_EQ(CAssocpatternUtils::Get(), &other);
  }
  // The fixture's own service is still alive here, yet it does not become the published one again:
  // the destructor clears the pointer instead of restoring the previous instance.
  EXPECT_EQ(CAssocpatternUtils::Get(), nullptr);
}

TEST_F(AssocpatternServiceTest, RectangularGripKeysFollowTheCountsAndTheView)
{
  struct Case
  {
    int columns, rows, levels;
    OdGeVector3d view;
    std::set<int> want;
  };
  // A direction with two items has only its end grip, because the neighbour is already the last
  // item; from three on, the spacing grip joins it. Hence 2 without 4 for two rows, 16 without 32
  // for two columns and 2048 without 4096 for two levels. The plan view drops the level grips, and
  // the view along x drops 16, 32 and the corner 128.
  const Case cases[] = {
    {1, 1, 1, kPlan, {1}},
    {2, 2, 1, kPlan, {1, 2, 16, 128}},
    {3, 3, 3, kPlan, {1, 2, 4, 16, 32, 128}},
    {3, 3, 3, kFromX, {1, 2, 4, 2048, 4096}},
    // Seen from below, neither the column nor the level grips are left out.
    {3, 3, 3, -kPlan, {1, 2, 4, 16, 32, 128, 2048, 4096}},
    {3, 2, 2, OdGeVector3d(1, 1, 1).normal(), {1, 2, 16, 32, 128, 2048}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keys(rectangular(c.columns, c.rows, c.levels), c.view), c.want)
      << c.columns << "x" << c.rows << "x" << c.levels;

  // Called only to fill m_last. In plan, with spacings of 10, the end grips stand at 20 and the
  // spacing grips at 10, while the corner grip combines the last column and the last row.
  keys(rectangular(3, 3, 3), kPlan);
  EXPECT_TRUE(at(1, OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(at(2, OdGePoint3d(0, 20, 0)));
  EXPECT_TRUE(at(4, OdGePoint3d(0, 10, 0)));
  EXPECT_TRUE(at(16, OdGePoint3d(20, 0, 0)));
  EXPECT_TRUE(at(32, OdGePoint3d(10, 0, 0)));
  EXPECT_TRUE(at(128, OdGePoint3d(20, 20, 0)));
  keys(rectangular(3, 3, 3), kFromX);
  EXPECT_TRUE(at(2048, OdGePoint3d(0, 0, 10)));
  EXPECT_TRUE(at(4096, OdGePoint3d(0, 0, 5)));
}

TEST_F(AssocpatternServiceTest, PolarGripKeysTellAFullCircleFromAPartOne)
{
  // On a full circle of six, key 1 is the centre, 2 the source item and 512 the next item, 60
  // degrees further on at about (105, 8.66). No grip marks the last item, since a full circle has
  // no end of its fill to drag.
  EXPECT_EQ(keys(polar(6, 2 * kPi), kPlan), (std::set<int>{1, 2, 512}));
  EXPECT_TRUE(at(1, OdGePoint3d(100, 0, 0)));
  EXPECT_TRUE(at(2, OdGePoint3d(110, 0, 0)));
  EXPECT_TRUE(at(512, OdGePoint3d(100 + 10 * std::cos(kPi / 3), 10 * std::sin(kPi / 3), 0)));

  // With two items on a full circle the second one is opposite the source, 180 degrees on, and it
  // is offered under 256 instead of 512.
  EXPECT_EQ(keys(polar(2, 2 * kPi), kPlan), (std::set<int>{1, 2, 256}));
  EXPECT_TRUE(at(256, OdGePoint3d(90, 0, 0)));
  // Two items over half a circle: item 1 is also the last, so one grip stands for both.
  EXPECT_EQ(keys(polar(2, kPi), kPlan), (std::set<int>{1, 2, 256}));
  EXPECT_TRUE(at(256, OdGePoint3d(90, 0, 0)));
  EXPECT_EQ(keys(polar(4, kPi / 2), kPlan), (std::set<int>{1, 2, 256, 512}));

  // Three rows add the keys 4 and 8 in both views. Three levels add 32 and 64 only when the array
  // is seen along x, because from above the levels lie on top of each other.
  EXPECT_EQ(keys(polar(6, 2 * kPi, 3, 3), kPlan), (std::set<int>{1, 2, 4, 8, 512}));
  EXPECT_EQ(keys(polar(6, 2 * kPi, 3, 3), kFromX), (std::set<int>{1, 2, 4, 8, 512, 32, 64}));
  // A single item shows the centre and itself, whatever its rows and levels.
  EXPECT_EQ(keys(polar(1, 2 * kPi, 3, 3), kFromX), (std::set<int>{1, 2}));
}

TEST_F(AssocpatternServiceTest, PathGripKeysOfferTheSpacingOnlyWhenMeasured)
{
  EXPECT_EQ(keys(path(OdDbAssocArrayPathParameters::kDivide, 5), kPlan), std::set<int>{1});
  EXPECT_TRUE(at(1, OdGePoint3d(0, 50, 0)));
  EXPECT_EQ(keys(path(OdDbAssocArrayPathParameters::kMeasure, 4), kPlan), (std::set<int>{1, 256}));
  EXPECT_TRUE(at(256, OdGePoint3d(20, 50, 0)));
}

TEST_F(AssocpatternServiceTest, GripKeysTheLayoutDoesNotComputeKeepTheCallersPoints)
{
  const OdGePoint3d mine(-7, -7, -7);
  // An array of one item computes key 1 only. The entries seeded under 2 and 8192 survive with
  // their points, so the service adds to the map and does not clear it; a caller who wants the
  // array's keys alone must pass an empty map.
  EXPECT_EQ(keys(rectangular(1, 1, 1), kPlan, {{2, mine}, {8192, mine}}), (std::set<int>{1, 2, 8192}));
  EXPECT_TRUE(at(2, mine));
  EXPECT_TRUE(at(8192, mine));
  // Anything that is no array leaves the map as it came.
  EXPECT_EQ(keys(plainReference(), kPlan, {{2, mine}}), std::set<int>{2});
  EXPECT_EQ(keys(line(OdGePoint3d(), OdGePoint3d(1, 1, 0)), kPlan), std::set<int>{});
  CAssocpatternUtils::GripPointMap grips;
  m_service.GetGripPointArray(nullptr, kPlan, grips);
  EXPECT_TRUE(grips.empty());
}

TEST_F(AssocpatternServiceTest, RecognitionNamesTheThreeKindsAndNothingElse)
{
  struct Case
  {
    OdDbObjectId id;
    bool array, rectangular, polar, path;
    QString name;
  };
  const Case cases[] = {
    {rectangular(3, 3, 3), true, true, false, false, QStringLiteral("Pattern (Linear)")},
    {polar(6, 2 * kPi), true, false, true, false, QStringLiteral("Pattern (Circular)")},
    {path(OdDbAssocArrayPathParameters::kDivide, 5), true, false, false, true,
     QStringLiteral("Pattern (Path)")},
    {plainReference(), false, false, false, false, QString()},
    {line(OdGePoint3d(), OdGePoint3d(1, 0, 0)), false, false, false, false, QString()},
  };
  for (const Case& c : cases) {
    // The object stays open for reading while the calls by id below open it again, which works
    // because several readers may share an object.
    OdDbObjectPtr object = c.id.openObject();
    SCOPED_TRACE(c.name.toStdString());
    EXPECT_EQ(m_service.IsAssocArrayBlock(object.get()), c.array);
    EXPECT_EQ(m_service.IsRectangularAssocArrayBlock(object.get()), c.rectangular);
    EXPECT_EQ(m_service.IsPolarAssocArrayBlock(object.get()), c.polar);
    EXPECT_EQ(m_service.IsPathAssocArrayBlock(object.get()), c.path);
    EXPECT_EQ(m_service.GetAssocClassName(object.get()).toQString(), c.name);
    // By id, as the interface's callers ask.
    CAssocpatternUtils& service = m_service;
    EXPECT_EQ(service.IsAssocArrayBlock(c.id), c.array);
    EXPECT_EQ(service.IsRectangularAssocArrayBlock(c.id), c.rectangular);
    EXPECT_EQ(service.IsPolarAssocArrayBlock(c.id), c.polar);
  }
  // The cast picks the overload that takes an object, since the same name also accepts an object
  // id.
  EXPECT_FALSE(m_service.IsAssocArrayBlock(static_cast<const OdDbObject*>(nullptr)));
  EXPECT_FALSE(m_service.IsPathAssocArrayBlock(nullptr));
  EXPECT_TRUE(m_service.GetAssocClassName(nullptr).toQString().isEmpty());
  EXPECT_FALSE(m_service.IsAssocArrayBlock(OdDbObjectId()));
  // An entity in no drawing is no array.
  OdDbCirclePtr loose = OdDbCircle::createObject();
  EXPECT_FALSE(m_service.IsAssocArrayBlock(loose.get()));
}

TEST_F(AssocpatternServiceTest, ReadingTheWrongKindLeavesTheCallersValues)
{
  const OdDbObjectId polarId = polar(6, 2 * kPi);
  // Every value starts at -1, which the arrays made here do not have, so any write by the call for
  // the wrong kind would show.
  int rows = -1, columns = -1;
  double rowSpacing = -1, columnSpacing = -1, angle = -1;
  OdGePoint3d base(-1, -1, -1);
  m_service.getRectParamValues(polarId, rows, rowSpacing, columns, columnSpacing, angle, base);
  EXPECT_EQ(rows, -1);
  EXPECT_EQ(columns, -1);
  EXPECT_EQ(rowSpacing, -1);
  EXPECT_EQ(columnSpacing, -1);
  EXPECT_EQ(angle, -1);
  EXPECT_TRUE(base.isEqualTo(OdGePoint3d(-1, -1, -1)));

  // The same variables are passed again, this time with an array of the right kind. The three
  // counts all differ, so rows, columns and levels cannot be mixed up unnoticed.
  const OdDbObjectId rectId = rectangular(3, 2, 4);
  m_service.getRectParamValues(rectId, rows, rowSpacing, columns, columnSpacing, angle, base);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 3);
  EXPECT_DOUBLE_EQ(columnSpacing, 10);
  // The helper sets no axes angle, so this is the default: rows at a right angle to columns.
  EXPECT_DOUBLE_EQ(angle, kPi / 2);
  int levels = 0;
  double levelSpacing = 0, elevation = -1;
  m_service.getCommonParamValues(rectId, levels, levelSpacing, rows, rowSpacing, elevation);
  EXPECT_EQ(levels, 4);
  EXPECT_DOUBLE_EQ(levelSpacing, 5);
  EXPECT_DOUBLE_EQ(elevation, 0);

  // Both flags start as the opposite of what is expected, so a call that wrote nothing would fail
  // the checks below.
  bool clockwise = true, rotate = false;
  double between = 0, fill = 0;
  int items = 0;
  OdGePoint3d centre;
  m_service.getPolarParamValues(polarId, clockwise, between, fill, items, base, centre);
  EXPECT_FALSE(clockwise);
  EXPECT_EQ(items, 6);
  EXPECT_DOUBLE_EQ(fill, 2 * kPi);
  EXPECT_TRUE(centre.isEqualTo(OdGePoint3d(100, 0, 0)));
  EXPECT_TRUE(base.isEqualTo(OdGePoint3d(110, 0, 0)));
  m_service.getPolarParamValues(polarId, rotate);
  EXPECT_TRUE(rotate);

  int method = -1;
  bool align = false;
  double spacing = 0, length = 0;
  m_service.getPathParamValues(path(OdDbAssocArrayPathParameters::kMeasure, 4), method, items, spacing, base,
                               rows, rowSpacing, align, length);
  EXPECT_EQ(method, int(OdDbAssocArrayPathParameters::kMeasure));
  EXPECT_EQ(items, 4);
  EXPECT_DOUBLE_EQ(spacing, 20);
  EXPECT_TRUE(align);
  EXPECT_NEAR(length, 100, 1e-9);
  EXPECT_EQ(m_service.getSourceEntities(polarId).size(), 1u);
  EXPECT_TRUE(m_service.getSourceEntities(plainReference()).isEmpty());
}

TEST_F(AssocpatternServiceTest, APolarCentreFollowsTheMovedArrayInWorldCoordinates)
{
  // The move is done in its own block so that the reference, open for writing, is closed again
  // before the service opens the array.
  const OdDbObjectId id = polar(6, 2 * kPi);
  {
    OdDbBlockReferencePtr ref = id.safeOpenObject(OdDb::kForWrite);
    ref->transformBy(OdGeMatrix3d::translation(OdGeVector3d(5, 7, 0)));
  }
  OdGePoint3d centre, base;
  // This call includes the position of the block reference: the centre (100, 0, 0) moved by (5, 7,
  // 0) gives (105, 7, 0), and the base point moves along with it.
  ASSERT_TRUE(m_service.getPolarCentrePoint(id, centre, base));
  EXPECT_TRUE(centre.isEqualTo(OdGePoint3d(105, 7, 0))) << centre.x << "," << centre.y;
  EXPECT_TRUE(base.isEqualTo(OdGePoint3d(115, 7, 0)));
  bool clockwise = false;
  double between = 0, fill = 0;
  int items = 0;
  OdGePoint3d blockCentre;
  // Here the centre comes back as the array stores it, without the move of the reference. The two
  // calls therefore differ as soon as an array has been moved, and a caller has to choose the one
  // whose coordinates it needs.
  m_service.getPolarParamValues(id, clockwise, between, fill, items, base, blockCentre);
  EXPECT_TRUE(blockCentre.isEqualTo(OdGePoint3d(100, 0, 0)));
  EXPECT_FALSE(m_service.getPolarCentrePoint(rectangular(2, 2, 1), centre, base));
}

TEST_F(AssocpatternServiceTest, ItemsAndTransformsComeFromTheArraysBody)
{
  const OdDbObjectId id = rectangular(2, 1, 1);
  // The array's block reference provides every item; the first one is found.
  const OdDbItemLocator locator = m_service.GetItemLocator(id, id);
  EXPECT_EQ(locator[OdDbItemLocator::kItemIndex], 0);
  OdDbAssocArrayActionBodyPtr body = m_service.getActionBody(id, OdDb::kForRead);
  ASSERT_FALSE(body.isNull());
  OdGeMatrix3d matrix;
  m_service.GetObjectTransFormationMatrix(id, id, matrix);
  EXPECT_TRUE(matrix.isEqualTo(body->getArrayTransform()));
  // The matrix starts as a translation and not as the identity, so that a call which reset it
  // would be noticed. The plain reference is no item of this array, and the matrix must come back
  // as it was.
  OdGeMatrix3d untouched = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
  m_service.GetObjectTransFormationMatrix(plainReference(), id, untouched);
  EXPECT_TRUE(untouched.isEqualTo(OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3))));
  OdGeVector3d normal;
  EXPECT_TRUE(m_service.getBaseNormal(id, normal));
  EXPECT_TRUE(normal.isEqualTo(OdGeVector3d::kZAxis));
  double angle = 0;
  m_service.GetRotationValues(id.openObject().get(), angle, normal);
  // For a rectangular array that has not been turned, the value is the angle between its axes, a
  // right angle, and not zero.
  EXPECT_DOUBLE_EQ(angle, kPi / 2);
}

TEST_F(AssocpatternServiceTest, LevelOffsetWithoutAViewIsZeroAndAListWithoutTheArrayClassStays)
{
  // The offset passed in has length 4, so the zero result does not come from a zero input.
  EXPECT_EQ(m_service.distanceOfLevelOffset(OdGePoint3d(), OdGeMatrix3d::kIdentity, OdGeVector3d(0, 0, 4)),
            0.0);
  OdArray<OdRxClass*> classes;
  classes.append(OdDbLine::desc());
  classes.append(OdDbCircle::desc());
  EXPECT_FALSE(m_service.FilterOutAssocArray(classes));
  ASSERT_EQ(classes.size(), 2u);
  EXPECT_EQ(classes[0], OdDbLine::desc());
  EXPECT_EQ(classes[1], OdDbCircle::desc());
  // The answer is yes when either the key or the point is already held. Key 4 is taken whatever
  // the point is, and the point (1, 1, 0) is taken even under the new key 8; only a new key with a
  // new point gives no.
  CAssocpatternUtils::GripPointMap grips{{4, OdGePoint3d(1, 1, 0)}};
  EXPECT_TRUE(m_service.IsInsertedInMap(grips, OdGePoint3d(9, 9, 0), 4));
  EXPECT_TRUE(m_service.IsInsertedInMap(grips, OdGePoint3d(1, 1, 0), 8));
  EXPECT_FALSE(m_service.IsInsertedInMap(grips, OdGePoint3d(9, 9, 0), 8));
}
} // namespace

namespace
{
// Creating through the service: arrays of the values given, the base point where the user put it
// with the source left in place, a zero axes angle read back as a right angle; changes that keep
// a negative elevation's stored value, and failures that say so.
class AssocpatternCreateTest : public AssocpatternServiceTest
{
protected:
  // Centres of the circles of the array's block, placed by its reference, sorted.
  std::vector<OdGePoint3d> centres(const OdDbObjectId& arrayId)
  {
    std::vector<OdGePoint3d> out;
    OdDbBlockReferencePtr ref = arrayId.safeOpenObject();
    OdDbBlockTableRecordPtr block = ref->blockTableRecord().safeOpenObject();
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
      if (OdDbCirclePtr c = OdDbCircle::cast(it->entity())) {
        // The circles are stored in the block's own coordinates. The reference's transform takes
        // them into the drawing, so the results can be compared with the points given at creation.
        OdGePoint3d at = c->center();
        at.transformBy(ref->blockTransform());
        out.push_back(at);
      }
    // The order is by x, then y, then z, each rounded to a millionth. Without the rounding, two
    // centres meant to share an x could be ordered by noise: 99.9999999999 and 100 both become
    // 100000000 here, and y then decides.
    std::sort(out.begin(), out.end(), [](const OdGePoint3d& a, const OdGePoint3d& b) {
      return std::make_tuple(std::round(a.x * 1e6), std::round(a.y * 1e6), std::round(a.z * 1e6)) <
             std::make_tuple(std::round(b.x * 1e6), std::round(b.y * 1e6), std::round(b.z * 1e6));
    });
    return out;
  }
  static OdDbObjectIdArray one(const OdDbObjectId& id)
  {
    OdDbObjectIdArray ids;
    ids.append(id);
    return ids;
  }
};

TEST_F(AssocpatternCreateTest, ARectangularArrayTakesItsValuesAndItsBasePoint)
{
  OdDbObjectId id;
  // Two rows 10 apart and three columns 20 apart, starting at (5, 0, 0), give x = 5, 25, 45 and y
  // = 0, 10. In these tests the create calls return 5100 on success and -5001 on failure, and the
  // new array's id comes back in the last argument.
  ASSERT_EQ(m_service.createRectangularArrayAssoc(one(circle(OdGePoint3d(5, 0, 0))), 2, 10, 0, 1, 1,
                                                  OdGePoint3d(5, 0, 0), OdGeVector3d::kZAxis, 3, 20, 0.0, id),
            5100);
  ASSERT_TRUE(m_service.IsRectangularAssocArrayBlock(id));
  const std::vector<OdGePoint3d> got = centres(id);
  const std::vector<OdGePoint3d> want = {{5, 0, 0},   {5, 10, 0}, {25, 0, 0},
                                         {25, 10, 0}, {45, 0, 0}, {45, 10, 0}};
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(got[i].isEqualTo(want[i], OdGeTol(1e-9))) << i << ": " << got[i].x << "," << got[i].y;
  int rows = 0, columns = 0;
  double rowSpacing = 0, columnSpacing = 0, angle = 0;
  OdGePoint3d base;
  m_service.getRectParamValues(id, rows, rowSpacing, columns, columnSpacing, angle, base);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 3);
  EXPECT_DOUBLE_EQ(angle, kPi / 2);
  EXPECT_TRUE(base.isEqualTo(OdGePoint3d(5, 0, 0)));

  OdDbObjectId tilted;
  ASSERT_EQ(m_service.createRectangularArrayAssoc(one(circle(OdGePoint3d())), 1, 1, 0, 1, 1, OdGePoint3d(),
                                                  OdGeVector3d::kZAxis, 1, 1, 1e-9, tilted),
            5100);
  // The angle passed as 0.0 above was read back as a right angle, while 1e-9 is kept as given. A
  // tiny angle is therefore not treated as zero.
  m_service.getRectParamValues(tilted, rows, rowSpacing, columns, columnSpacing, angle, base);
  EXPECT_DOUBLE_EQ(angle, 1e-9);
}

TEST_F(AssocpatternCreateTest, PolarAndPathArraysPlaceTheirItemsFromTheBasePoint)
{
  OdDbObjectId polarId;
  // Four items a quarter turn apart around (100, 0, 0), the first at (110, 0, 0). After sorting,
  // the item at x = 90 comes first, and the two at x = 100 are ordered by y.
  ASSERT_EQ(m_service.createPolarArrayAssoc(one(circle(OdGePoint3d(110, 0, 0))), 1, 1, 0, 1, 1,
                                            OdGePoint3d(100, 0, 0), OdGePoint3d(110, 0, 0),
                                            OdGeVector3d::kZAxis, 4, kPi / 2, 2 * kPi, 0, true, 1, polarId),
            5100);
  const std::vector<OdGePoint3d> ring = centres(polarId);
  const std::vector<OdGePoint3d> wantRing = {{90, 0, 0}, {100, -10, 0}, {100, 10, 0}, {110, 0, 0}};
  ASSERT_EQ(ring.size(), wantRing.size());
  for (std::size_t i = 0; i < ring.size(); ++i)
    EXPECT_TRUE(ring[i].isEqualTo(wantRing[i], OdGeTol(1e-9))) << i << ": " << ring[i].x << "," << ring[i].y;
  OdGePoint3d centre, base;
  ASSERT_TRUE(m_service.getPolarCentrePoint(polarId, centre, base));
  EXPECT_TRUE(centre.isEqualTo(OdGePoint3d(100, 0, 0)));
  EXPECT_TRUE(base.isEqualTo(OdGePoint3d(110, 0, 0)));

  OdDbObjectId pathId;
  const OdDbObjectId curve = line(OdGePoint3d(0, 50, 0), OdGePoint3d(100, 50, 0));
  ASSERT_EQ(m_service.createPathArrayAssoc(curve, one(circle(OdGePoint3d(0, 50, 0))), 1, 1, 0, 1, 1,
                                           OdGePoint3d(0, 50, 0), OdGeVector3d::kZAxis, 3, 1, 0, true, 0, 0,
                                           pathId),
            5100);
  EXPECT_TRUE(m_service.IsPathAssocArrayBlock(pathId.openObject().get()));
  const std::vector<OdGePoint3d> along = centres(pathId);
  ASSERT_EQ(along.size(), 3u);
  // Three items divide the line of length 100 evenly at 0, 50 and 100. The spacing of 1 in the
  // call has no effect on the placing.
  EXPECT_TRUE(along[1].isEqualTo(OdGePoint3d(50, 50, 0), OdGeTol(1e-9))) << along[1].x << "," << along[1].y;
  CAssocpatternUtils::GripPointMap grips;
  m_service.GetGripPointArray(pathId.openObject().get(), kPlan, grips);
  // If key 1 were missing, the index operator would insert a point at the origin, which also fails
  // this comparison.
  EXPECT_TRUE(grips[1].isEqualTo(OdGePoint3d(0, 50, 0)));
}

TEST_F(AssocpatternCreateTest, AFailedCreationSaysSoAndChangesKeepWhatTheyMust)
{
  OdDbObjectId id;
  // No sources, no path: nothing is made, and the status says it.
  EXPECT_EQ(m_service.createRectangularArrayAssoc(OdDbObjectIdArray(), 2, 1, 0, 1, 1, OdGePoint3d(),
                                                  OdGeVector3d::kZAxis, 2, 1, 0, id),
            -5001);
  EXPECT_EQ(m_service.createPathArrayAssoc(OdDbObjectId(), one(circle(OdGePoint3d())), 1, 1, 0, 1, 1,
                                           OdGePoint3d(), OdGeVector3d::kZAxis, 3, 1, 0, true, 0, 0, id),
            -5001);
  EXPECT_FALSE(m_service.ResetAssocArray(line(OdGePoint3d(), OdGePoint3d(1, 0, 0))));

  const OdDbObjectId rect = rectangular(2, 2, 1);
  {
    // The stored elevation is set directly on the body, in a block of its own, so that the body is
    // closed before the update opens it.
    OdDbAssocArrayActionBodyPtr body = m_service.getActionBody(rect, OdDb::kForWrite);
    body->parameters()->setRowElevation(3);
  }
  // Sets 2 levels, 6 apart, and 3 rows, 7 apart. The elevation of -1 means that the stored one is
  // kept, so 3 is read back below.
  m_service.updateCommonAssocArray(rect, 2, 6, 3, 7, -1);
  int levels = 0, rows = 0;
  double levelSpacing = 0, rowSpacing = 0, elevation = 0;
  m_service.getCommonParamValues(rect, levels, levelSpacing, rows, rowSpacing, elevation);
  EXPECT_EQ(levels, 2);
  EXPECT_EQ(rows, 3);
  EXPECT_DOUBLE_EQ(rowSpacing, 7);
  EXPECT_DOUBLE_EQ(elevation, 3);
  // The circles are counted to show that the block was rebuilt and not just the parameters
  // changed: 2 columns, 3 rows and 2 levels make 12.
  EXPECT_EQ(centres(rect).size(), 2u * 3u * 2u);

  const OdDbObjectId ring = polar(6, 2 * kPi);
  // Both points are passed as the origin with the last flag false, and the centre still reads
  // (100, 0, 0) afterwards: the points are ignored in this call, and only the direction, the
  // angles and the item count change.
  m_service.updatePolarAssocArray(ring, true, kPi / 4, 2 * kPi, 8, OdGePoint3d(), OdGePoint3d(), false);
  bool clockwise = false;
  double between = 0, fill = 0;
  int items = 0;
  OdGePoint3d base, centre;
  m_service.getPolarParamValues(ring, clockwise, between, fill, items, base, centre);
  EXPECT_TRUE(clockwise);
  EXPECT_EQ(items, 8);
  EXPECT_TRUE(centre.isEqualTo(OdGePoint3d(100, 0, 0)));
  EXPECT_EQ(centres(ring).size(), 8u);
  // A change of the wrong kind changes nothing.
  m_service.updatePolarAssocArray(rect, false, 1, 1, 2, OdGePoint3d(), OdGePoint3d(), false);
  EXPECT_EQ(centres(rect).size(), 12u);
}
} // namespace

namespace
{
using AssocpatternCopyTransformTest = AssocpatternCreateTest;

TEST_F(AssocpatternCopyTransformTest, CopyEntitiesCopiesRectangularAndPolarArraysOnly)
{
  OdDbObjectIdArray ids;
  ids.append(path(OdDbAssocArrayPathParameters::kDivide, 3));
  ids.append(line(OdGePoint3d(200, 0, 0), OdGePoint3d(210, 0, 0)));
  ids.append(rectangular(2, 2, 1));
  ids.append(polar(4, 2 * kPi));
  // Counts the model space entities that a given test of the service accepts. The parameter's type
  // also selects the overload that takes an object, so the overloaded names can be passed without
  // a cast.
  auto count = [&](bool (CAssocpatternUtilsImpl::*kind)(const OdDbObject*)) {
    int n = 0;
    OdDbBlockTableRecordPtr space = m_db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      n += (m_service.*kind)(it->entity().get()) ? 1 : 0;
    return n;
  };
  // The list also holds a path array and a plain line. Afterwards there is still one path array,
  // against two each of the other kinds.
  m_service.CopyEntities(m_db, nullptr, ids, OdGeVector3d(0, 100, 0), false);
  EXPECT_EQ(count(&CAssocpatternUtilsImpl::IsPathAssocArrayBlock), 1);
  EXPECT_EQ(count(&CAssocpatternUtilsImpl::IsRectangularAssocArrayBlock), 2);
  EXPECT_EQ(count(&CAssocpatternUtilsImpl::IsPolarAssocArrayBlock), 2);
  // The copies stand 100 up, the polar one around its moved centre.
  OdDbObjectId rectCopy, polarCopy;
  {
    OdDbBlockTableRecordPtr space = m_db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      // The originals are skipped by id, so what is left of each kind is the copy.
      if (ids.contains(it->objectId()))
        continue;
      if (m_service.IsRectangularAssocArrayBlock(it->entity().get()))
        rectCopy = it->objectId();
      if (m_service.IsPolarAssocArrayBlock(it->entity().get()))
        polarCopy = it->objectId();
    }
  }
  const std::vector<OdGePoint3d> moved = centres(rectCopy);
  ASSERT_EQ(moved.size(), 4u);
  EXPECT_TRUE(moved.front().isEqualTo(OdGePoint3d(0, 100, 0), OdGeTol(1e-9)))
    << moved.front().x << "," << moved.front().y;
  EXPECT_TRUE(moved.back().isEqualTo(OdGePoint3d(10, 110, 0), OdGeTol(1e-9)));
  OdGePoint3d centre, base;
  ASSERT_TRUE(m_service.getPolarCentrePoint(polarCopy, centre, base));
  EXPECT_TRUE(centre.isEqualTo(OdGePoint3d(100, 100, 0))) << centre.x << "," << centre.y;
  EXPECT_TRUE(base.isEqualTo(OdGePoint3d(110, 100, 0)));
  EXPECT_EQ(centres(polarCopy).size(), 4u);
}

TEST_F(AssocpatternCopyTransformTest, TransformingAnArrayMovesAllItsSourcesByOneVector)
{
  // Two circles of radius 1 at x = 0 and x = 10 have common extents from -1 to 11, with the centre
  // at x = 5.
  OdDbObjectIdArray sources = one(circle(OdGePoint3d(0, 0, 0)));
  sources.append(circle(OdGePoint3d(10, 0, 0)));
  OdDbObjectId id;
  ASSERT_EQ(5100, m_service.createRectangularArrayAssoc(sources, 1, 5, 0, 1, 5, OdGePoint3d(),
                                                        OdGeVector3d::kZAxis, 2, 20, 0.0, id));
  // The factor of 2 doubles the spacings, 20 to 40 and 5 to 10, even though the array has a single
  // row. The sources are not scaled: they are shifted by one vector to x = -5 and x = 5, still 10
  // apart, with their midpoint on the target point.
  m_service.transformAssocArray(id, OdGeMatrix3d::kIdentity, OdGePoint3d(), 2.0);
  int rows = 0, columns = 0;
  double rowSpacing = 0, columnSpacing = 0, angle = 0;
  OdGePoint3d base;
  m_service.getRectParamValues(id, rows, rowSpacing, columns, columnSpacing, angle, base);
  EXPECT_DOUBLE_EQ(columnSpacing, 40);
  EXPECT_DOUBLE_EQ(rowSpacing, 10);
  // The two sources keep their distance: both moved by the centre of their extents together.
  std::vector<OdGePoint3d> placed;
  for (const OdDbObjectId& source : m_service.getSourceEntities(id))
    placed.push_back(OdDbCircle::cast(source.openObject())->center());
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_NEAR(placed[0].distanceTo(placed[1]), 10, 1e-9);
  EXPECT_TRUE((placed[0] + (placed[1] - placed[0]) / 2).isEqualTo(OdGePoint3d(), OdGeTol(1e-9)));
}

TEST_F(AssocpatternCopyTransformTest, ReplacingWithoutSubstitutesIsRefusedAndLeavesTheArray)
{
  const OdDbObjectId id = rectangular(2, 1, 1);
  // With empty lists there is nothing to put in place of the source, so the call returns false and
  // both items are still there.
  EXPECT_FALSE(m_service.replaceElement(id, m_db, OdDbObjectIdArray(), OdDbObjectIdArray(), OdGePoint3d()));
  EXPECT_EQ(centres(id).size(), 2u);
  EXPECT_FALSE(m_service.replaceElement(line(OdGePoint3d(), OdGePoint3d(1, 0, 0)), m_db, OdDbObjectIdArray(),
                                        OdDbObjectIdArray(), OdGePoint3d()));
  OdDbObjectIdArray items;
  OdDbObjectPtr array = id.openObject(OdDb::kForWrite);
  EXPECT_EQ(m_service.explodeArray(array.get(), items), eOk);
  EXPECT_EQ(items.size(), 2u);
}
} // namespace

namespace
{
// A grip drag of the given objects, as the kernel's grip edit makes one.
class GripDrag : public CVyDraggingPreview
{
public:
  // Fixes the middle argument at 0, so the cases differ only in the objects and in the kind of
  // drag.
  GripDrag(const std::vector<OdDbObjectId>& ids, int kind) : CVyDraggingPreview(ids, 0, kind) {}
};

TEST_F(AssocpatternServiceTest, ADragPreviewIsClaimedOnlyForAGripDragHoldingAnArray)
{
  const OdDbObjectId plain = plainReference();
  const OdDbObjectId array = rectangular(2, 2, 1);
  const OdDbObjectId other = line(OdGePoint3d(), OdGePoint3d(1, 0, 0));
  OdStaticRxObject<CAssocpatternBlkInsDraggingPreview> taking;
  struct Case
  {
    std::vector<OdDbObjectId> ids;
    int kind;
    int want;
  };
  // A claim, answered with 14, needs both conditions: the drag is a grip edit and at least one of
  // its objects is an array, which may stand among others. The second and third cases hold the
  // same objects and differ only in kind.
  const Case cases[] = {
    {{plain, other}, CVyDraggingPreview::kGripEdit, 0},
    {{plain, array, other}, CVyDraggingPreview::kGripEdit, 14},
    {{plain, array, other}, CVyDraggingPreview::kTransform, 0},
    {{array}, CVyDraggingPreview::kGeneric, 0},
  };
  for (const Case& c : cases) {
    OdStaticRxObject<GripDrag> drag(c.ids, c.kind);
    EXPECT_EQ(taking.GetState(&drag), c.want) << c.ids.size() << " kind " << c.kind;
  }
  OdStaticRxObject<GripDrag> drag(std::vector<OdDbObjectId>{array}, CVyDraggingPreview::kGripEdit);
  ASSERT_EQ(taking.GetState(&drag), 14);
  // The same preview object already claimed this array in the loop above, and the list still holds
  // it just once, so arrays do not pile up from one GetState call to the next.
  EXPECT_EQ(taking.GetArrays().size(), 1u);
  EXPECT_EQ(taking.GetArrays().first(), array);
  EXPECT_EQ(taking.GetState(nullptr), 0);
}
} // namespace
