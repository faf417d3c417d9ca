// The grips of arrays on the block reference class: the keyed grips per view, none for an
// unevenly scaled array, the shapes each grip draws, and every other block reference answered by
// the extension the class carried before, which is back on the class once the array's goes.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "Assocpattern/Properties/AssocpatternGripPoints.h"
#include "Assocpattern/Service/AssocpatternUtilsImpl.h"
#include "DbAssocArrays.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "Gi/GiBaseVectorizer.h"
#include "Gi/GiContext.h"
#include "RxObjectImpl.h"
#include "StaticRxObject.h"
#include "cvyproperties.h"

#include "support/sdk/dbtestsupport.h"
#include "support/sdk/girecorder.h"

namespace
{
using namespace noru::test;

const double kPi = 3.141592653589793;

// The insertion point of a reference as its one plain grip.
class InsertionGrips : public CVyGripPointsPE
{
public:
  // Attached only to OdDbBlockReference, which is what makes the static_cast hold. It appends to
  // points without clearing them, and the using-declaration after it keeps the base class's other
  // overload visible, which this override would otherwise hide.
  OdResult getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& points) const override
  {
    points.push_back(static_cast<const OdDbBlockReference*>(entity)->position());
    return eOk;
  }
  using CVyGripPointsPE::getGripPoints;
};

// Owns the raw grip pointers that an extension appends to data and deletes them at scope end. Pass
// it by reference, as gripsOf() does: a copy would hold the same pointers and delete them a second
// time.
struct Grips
{
  OdDbGripDataPtrArray data;
  ~Grips()
  {
    for (OdDbGripData* grip : data)
      delete grip;
  }
  // Collects the keys of the array grips only. Plain grips are skipped and equal keys collapse
  // into one, so an empty set does not mean there are no grips, and the tests check data.size()
  // separately where the number matters.
  std::set<int> keys() const
  {
    std::set<int> out;
    for (OdDbGripData* grip : data)
      if (auto* own = dynamic_cast<CAssocpatternCustomGrip*>(grip))
        out.insert(own->GetKey());
    return out;
  }
  // Returns the first array grip with key k, or null if there is none. The grip still belongs to
  // this Grips object, so the pointer must not outlive it.
  CAssocpatternCustomGrip* key(int k) const
  {
    for (OdDbGripData* grip : data)
      if (auto* own = dynamic_cast<CAssocpatternCustomGrip*>(grip))
        if (own->GetKey() == k)
          return own;
    return nullptr;
  }
};

class AssocpatternGripsTest : public DbTest
{
protected:
  // The array and property classes are registered on top of what DbTest sets up, so they come
  // after it here and go before it in TearDownTestSuite, in reverse order.
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odAssocArraysInit();
    vyPropertyKitInit();
  }
  static void TearDownTestSuite()
  {
    vyPropertyKitUninit();
    odAssocArraysUninit();
    DbTest::TearDownTestSuite();
  }
  // m_previous must be on the class before m_grips.Init(), because Init takes the place of the
  // extension it finds there and hands plain references on to it.
  void SetUp() override
  {
    m_db = newDrawing();
    m_previous.AttachTo(OdDbBlockReference::desc());
    m_grips.Init();
  }
  // Uninit first puts m_previous back on the class; only then can DetachFrom take it off and leave
  // the class as SetUp found it.
  void TearDown() override
  {
    m_grips.Uninit();
    m_previous.DetachFrom(OdDbBlockReference::desc());
  }
  OdDbObjectId add(OdDbEntity* ent)
  {
    OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ent->setDatabaseDefaults(m_db);
    return ms->appendOdDbEntity(ent);
  }
  OdDbObjectIdArray circleAt(const OdGePoint3d& centre)
  {
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter(centre);
    c->setRadius(1);
    OdDbObjectIdArray ids;
    ids.append(add(c));
    return ids;
  }
  // Builds an array of a unit circle at the origin with rows 20 apart, columns 10 apart and one
  // level. The tests' expected grip positions follow from these spacings; 5100 is the status the
  // service returns on success.
  OdDbObjectId rectangular(int rows, int columns)
  {
    OdDbObjectId id;
    EXPECT_EQ(5100,
              m_service.createRectangularArrayAssoc(circleAt(OdGePoint3d()), rows, 20, 0, 1, 5, OdGePoint3d(),
                                                    OdGeVector3d::kZAxis, columns, 10, 0.0, id));
    return id;
  }
  // The centre is (100, 0, 0) and the source item sits at (110, 0, 0), which gives a radius of 10.
  // The step is passed as fill / items, so 4 items over π get π/4. A direction of 1 runs
  // counter-clockwise and 0 clockwise.
  OdDbObjectId polar(int items, double fill, int direction)
  {
    OdDbObjectId id;
    EXPECT_EQ(5100, m_service.createPolarArrayAssoc(circleAt(OdGePoint3d(110, 0, 0)), 1, 1, 0, 1, 1,
                                                    OdGePoint3d(100, 0, 0), OdGePoint3d(110, 0, 0),
                                                    OdGeVector3d::kZAxis, items, fill / items, fill, 0, false,
                                                    direction, id));
    return id;
  }
  // Looks the extension up on the entity's class instead of calling m_grips, so it tests whatever
  // is registered at that moment. The result goes through out because ASSERT_FALSE needs a
  // function returning void; a failure there leaves only this helper, with out still empty.
  void gripsOf(const OdDbObjectId& id, const OdGeVector3d& view, Grips& out)
  {
    OdDbEntityPtr entity = id.safeOpenObject();
    OdDbGripPointsPEPtr pe = OdDbGripPointsPE::cast(entity->isA()->getX(OdDbGripPointsPE::desc()));
    ASSERT_FALSE(pe.isNull());
    EXPECT_EQ(pe->getGripPoints(entity, out.data, 1.0, 5, view, 0), eOk);
  }
  // Draws the grip in its warm state into a recorder and returns copies of the recorded shapes, so
  // nothing refers to the local vectorizer afterwards. A null grip fails the test and gives an
  // empty list.
  std::vector<Recorded> drawn(CAssocpatternCustomGrip* grip)
  {
    OdGiContextForDbDatabasePtr context = OdRxObjectImpl<OdGiContextForDbDatabase>::createObject();
    context->setDatabase(m_db);
    OdGiBaseVectorizer vectorizer;
    GiRecorder recorder;
    vectorizer.setContext(context.get());
    vectorizer.setOutput(&recorder);
    // The recorder and the vectorizer refer to each other, so both links must be set before Draw
    // is called.
    recorder.vectorizer = &vectorizer;
    EXPECT_TRUE(grip);
    if (grip)
      grip->Draw(&vectorizer, OdDbObjectId(), OdDbGripOperations::kWarmGrip, nullptr, 1.0);
    return recorder.items;
  }

  OdDbDatabasePtr m_db;
  CAssocpatternUtilsImpl m_service;
  // The class holds these two extensions while a test runs, but they live inside the fixture.
  // TearDown must therefore take them off before the fixture is destroyed.
  OdStaticRxObject<InsertionGrips> m_previous;
  OdStaticRxObject<CVyAssocBlockRefGripPointsPE> m_grips;
};

TEST_F(AssocpatternGripsTest, ARectangularArrayShowsItsKeyedGripsPerView)
{
  const OdDbObjectId id = rectangular(2, 3);
  Grips plan;
  gripsOf(id, OdGeVector3d::kZAxis, plan);
  EXPECT_EQ(plan.keys(), (std::set<int>{1, 2, 16, 32, 128}));
  ASSERT_EQ(plan.data.size(), 5u);
  // The grip with key 128 sits at the far corner: x = (3 - 1) * 10 = 20 and y = (2 - 1) * 20 = 20.
  EXPECT_TRUE(plan.key(128)->gripPoint().isEqualTo(OdGePoint3d(20, 20, 0))) << plan.key(128)->gripPoint().x;
  Grips side;
  gripsOf(id, OdGeVector3d::kXAxis, side);
  // Seen along the X axis, the grips with keys 16, 32 and 128 are left out.
  EXPECT_EQ(side.keys(), (std::set<int>{1, 2}));
  Grips one;
  gripsOf(rectangular(1, 1), OdGeVector3d::kZAxis, one);
  EXPECT_EQ(one.keys(), (std::set<int>{1}));

  // Scaled unevenly, an array has no grips at all.
  {
    // The inner scope closes the reference, and so ends the write access, before gripsOf() opens
    // the same object again.
    OdDbBlockReferencePtr ref = id.safeOpenObject(OdDb::kForWrite);
    ref->setScaleFactors(OdGeScale3d(1, 2, 1));
  }
  Grips none;
  gripsOf(id, OdGeVector3d::kZAxis, none);
  EXPECT_TRUE(none.data.isEmpty());
}

TEST_F(AssocpatternGripsTest, EachGripDrawsItsShape)
{
  Grips rect;
  gripsOf(rectangular(2, 3), OdGeVector3d::kZAxis, rect);
  std::vector<Recorded> base = drawn(rect.key(1));
  ASSERT_EQ(base.size(), 1u);
  EXPECT_EQ(base[0].kind, "polygon");
  EXPECT_EQ(base[0].points.size(), 4u);
  // The last row's grip points from the base grip towards the last row (+Y here).
  std::vector<Recorded> row = drawn(rect.key(2));
  ASSERT_EQ(row.size(), 1u);
  ASSERT_EQ(row[0].points.size(), 3u);
  // The first point of the triangle is its tip. The comparison checks only which way it points,
  // not how large it is, since the size depends on the view.
  EXPECT_GT(row[0].points[0].y, rect.key(2)->gripPoint().y);
  std::vector<Recorded> column = drawn(rect.key(16));
  ASSERT_EQ(column[0].points.size(), 3u);
  EXPECT_GT(column[0].points[0].x, rect.key(16)->gripPoint().x);
  EXPECT_EQ(drawn(rect.key(128))[0].points.size(), 4u);

  // A full circle's centre grip draws its square and the circle; half a circle an arc of π.
  Grips full;
  gripsOf(polar(6, 2 * kPi, 1), OdGeVector3d::kZAxis, full);
  std::vector<Recorded> centre = drawn(full.key(1));
  ASSERT_EQ(centre.size(), 2u);
  EXPECT_EQ(centre[0].kind, "polygon");
  EXPECT_EQ(centre[1].kind, "circle");
  // The radius is the distance from the centre to the source item, 110 - 100 = 10.
  EXPECT_NEAR(centre[1].radius, 10.0, 1e-9);
  EXPECT_TRUE(centre[1].center.isEqualTo(OdGePoint3d(100, 0, 0)));
  EXPECT_EQ(full.keys().count(512), 1u);
  EXPECT_EQ(drawn(full.key(512))[0].points.size(), 3u);

  Grips half;
  gripsOf(polar(4, kPi, 1), OdGeVector3d::kZAxis, half);
  std::vector<Recorded> arc = drawn(half.key(2));
  ASSERT_EQ(arc.size(), 2u);
  EXPECT_EQ(arc[1].kind, "arc");
  EXPECT_NEAR(arc[1].sweep, kPi, 1e-9);
  // Counter-clockwise, the arc starts at the source item; clockwise, it ends there.
  EXPECT_TRUE(arc[1].points[0].isEqualTo(OdGePoint3d(110, 0, 0), OdGeTol(1e-6)));
  Grips back;
  gripsOf(polar(4, kPi, 0), OdGeVector3d::kZAxis, back);
  std::vector<Recorded> clockwise = drawn(back.key(2));
  ASSERT_EQ(clockwise.size(), 2u);
  // Half a turn clockwise from (110, 0, 0) about (100, 0, 0) ends at (90, 0, 0). The recorded arc
  // still runs counter-clockwise, so that end comes out as its first point.
  EXPECT_TRUE(clockwise[1].points[0].isEqualTo(OdGePoint3d(90, 0, 0), OdGeTol(1e-6)));
}

TEST_F(AssocpatternGripsTest, APlainReferenceKeepsThePreviousGripsWhichComeBackOnTheClass)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(L"PLAIN");
  OdDbBlockTablePtr table = m_db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(table->add(block));
  ref->setPosition(OdGePoint3d(7, 8, 0));
  const OdDbObjectId plain = add(ref);
  // Lets go of the reference, which is still open from its creation, before gripsOf() opens it by
  // its id.
  ref.release();
  Grips grips;
  gripsOf(plain, OdGeVector3d::kZAxis, grips);
  ASSERT_EQ(grips.data.size(), 1u);
  // One grip without a key means it came from InsertionGrips and not from the array code.
  EXPECT_TRUE(grips.keys().empty());
  EXPECT_TRUE(grips.data[0]->gripPoint().isEqualTo(OdGePoint3d(7, 8, 0)));

  EXPECT_EQ(OdDbBlockReference::desc()->getX(OdDbGripPointsPE::desc()).get(), &m_grips);
  m_grips.Uninit();
  EXPECT_EQ(OdDbBlockReference::desc()->getX(OdDbGripPointsPE::desc()).get(), &m_previous);
  // Puts the extension back so that the Uninit in TearDown has its matching Init.
  m_grips.Init();
}
} // namespace
