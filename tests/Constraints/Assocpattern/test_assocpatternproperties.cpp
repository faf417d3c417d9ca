// The palette rows of arrays on the block reference class: the rows per kind after the block
// reference's own, the values they read, the setters' checks and the polar values that follow
// each other, and the extension the class carried before, back on the class once taken off.
#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>

#include "Assocpattern/Properties/AssocpatternBlockReferencePE.h"
#include "Assocpattern/Service/AssocpatternUtilsImpl.h"
#include "DbAssocArrays.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "RxClass.h"
#include "RxObjectImpl.h"
#include "StaticRxObject.h"
#include "cvyproperties.h"

#include "support/fakesystemservices.h"
#include "support/sdk/dbtestsupport.h"

namespace
{
using namespace noru::test;

const double kPi = 3.141592653589793;
// Turns the radians that the rows hold into degrees, so expected values can be written as plain
// numbers such as 60 or 270.
double degrees(double radians) { return radians / kPi * 180.0; }

// The extension the class carried before: one row of its own.
class Previous : public CVyPropertyPEImpl
{
public:
  // The row gets the static value() as its getter and no setter, so it can only be read.
  Previous() : m_row(L"Scale X", L"Geometry", CVyPropertyTypeImpl(CVyVariant::kDouble), &value) {}
  // Creates the container only if the caller has none yet, and hands it back through the reference
  // to the pointer. Rows already in a container are kept, which lets several sources add to one
  // list.
  void GetPropertyNames(OdRxObject*, CVyPropertiesContainerImpl*& container, OdRxClass*, OdRxClass*,
                        bool) override
  {
    if (!container)
      container = new CVyPropertiesContainerImpl;
    const CVyPropertyDescription* rows[] = {&m_row};
    container->Add(rows, 1);
  }
  // A fixed value that does not depend on the object; the tests only need the row to be present
  // and recognisable by its name.
  static CVyVariant value(OdRxObject*, const CVyPropertyDescription*, const CVyVariant&)
  {
    return CVyVariant(1.0);
  }

private:
  CVyPropertyDescriptionImpl m_row;
};

// A null container gives an empty list, because the loop condition tests rows before it asks for
// the count.
QStringList names(const CVyPropertiesContainer* rows)
{
  QStringList out;
  for (int i = 0; rows && i < rows->GetCount(); ++i)
    out << rows->GetAt(i)->GetName().toQString();
  return out;
}

class AssocpatternPropertiesTest : public DbTest
{
protected:
  // CAssocpatternBlockReferencePE::rxInit comes last because its class builds on the property
  // classes that vyPropertyKitInit registers. TearDownTestSuite undoes the steps in reverse.
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odAssocArraysInit();
    vyPropertyKitInit();
    CAssocpatternBlockReferencePE::rxInit();
  }
  static void TearDownTestSuite()
  {
    CAssocpatternBlockReferencePE::rxUninit();
    vyPropertyKitUninit();
    odAssocArraysUninit();
    DbTest::TearDownTestSuite();
  }
  // m_previous has to be on the class when m_pe.Init() runs: its rows are the ones expected ahead
  // of the array's rows, and it is what Uninit puts back.
  void SetUp() override
  {
    m_db = newDrawing();
    OdDbBlockReference::desc()->addX(CVyPropertyBase::desc(), &m_previous);
    m_pe.Init();
  }
  void TearDown() override
  {
    m_pe.Uninit();
    OdDbBlockReference::desc()->delX(CVyPropertyBase::desc());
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
  // Two rows 20 apart and three columns 10 apart by default. The axes angle is passed as 0.0,
  // which the palette reads back as 90 degrees.
  OdDbObjectId rectangular(int rows = 2, int columns = 3)
  {
    OdDbObjectId id;
    EXPECT_EQ(5100,
              m_service.createRectangularArrayAssoc(circleAt(OdGePoint3d()), rows, 20, 0, 1, 5, OdGePoint3d(),
                                                    OdGeVector3d::kZAxis, columns, 10, 0.0, id));
    return id;
  }
  // The direction is fixed at 0 and the orientation of the items at false; the checks on the two
  // choice rows start from these values. The step is fill / items even for part of a circle, so 4
  // items over 180 degrees start with 45.
  OdDbObjectId polar(int items, double fill)
  {
    OdDbObjectId id;
    EXPECT_EQ(5100, m_service.createPolarArrayAssoc(circleAt(OdGePoint3d(110, 0, 0)), 1, 1, 0, 1, 1,
                                                    OdGePoint3d(100, 0, 0), OdGePoint3d(110, 0, 0),
                                                    OdGeVector3d::kZAxis, items, fill / items, fill, 0, false,
                                                    0, id));
    return id;
  }
  OdDbObjectId path()
  {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(100, 0, 0));
    const OdDbObjectId lineId = add(line);
    OdDbObjectId id;
    EXPECT_EQ(5100,
              m_service.createPathArrayAssoc(lineId, circleAt(OdGePoint3d()), 1, 1, 0, 1, 1, OdGePoint3d(),
                                             OdGeVector3d::kZAxis, 5, 20, 0, true, 0, 0, id));
    return id;
  }
  // The object is closed again on return while the rows live on with the caller, so the rows may
  // be inspected but reading a value needs the object opened anew, as get() does.
  std::unique_ptr<CVyPropertiesContainerImpl> listed(const OdDbObjectId& id)
  {
    OdDbObjectPtr object = id.openObject();
    return CVyPropertyBase::ListProperties(object.get());
  }
  // Lists the rows afresh on each call, so a value cannot come from an earlier listing. The row
  // belongs to the container, which must stay alive until GetValue has run. An unknown name fails
  // the test and gives an empty variant.
  CVyVariant get(const OdDbObjectId& id, const char* name)
  {
    OdDbObjectPtr object = id.openObject();
    std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(object.get());
    const CVyPropertyDescription* row = rows ? rows->Find(CVyString(QString::fromLatin1(name))) : nullptr;
    EXPECT_TRUE(row) << name;
    return row ? row->GetValue(object.get()) : CVyVariant();
  }
  // Opens the object for writing, unlike get(), and returns the setter's status: 5100 when the
  // value was taken, -5001 when it was refused. An unknown row gives 0, which matches neither, so
  // the caller's comparison fails as well.
  int set(const OdDbObjectId& id, const char* name, const CVyVariant& value)
  {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(object.get());
    const CVyPropertyDescription* row = rows ? rows->Find(CVyString(QString::fromLatin1(name))) : nullptr;
    EXPECT_TRUE(row) << name;
    return row ? row->SetValue(object.get(), value) : 0;
  }

  OdDbDatabasePtr m_db;
  CAssocpatternUtilsImpl m_service;
  OdStaticRxObject<Previous> m_previous;
  OdStaticRxObject<CAssocpatternBlockReferencePE> m_pe;
};

TEST_F(AssocpatternPropertiesTest, EachKindListsItsRowsAfterTheBlockReferencesOwn)
{
  // The three rows that each kind of array shows, placed between the kind's own rows and its
  // closing row.
  const QStringList common{"Row elevation increment", "Levels", "Level spacing"};
  struct Case
  {
    OdDbObjectId id;
    QStringList rows;
  } cases[] = {
    {rectangular(), QStringList{"Scale X", "Horizontal axis", "Horizontal axis spacing", "Vertical axis",
                                "Vertical axis spacing"} +
                      common + QStringList{"Pattern angle"}},
    {polar(6, 2 * kPi), QStringList{"Scale X", "Direction", "Total number", "Angle between", "Fill angle",
                                    "Rows", "Row spacing"} +
                          common + QStringList{"Orient element"}},
    {path(),
     QStringList{"Scale X", "Method", "Fill entire path", "Item count", "Item spacing", "Start offset"} +
       common + QStringList{"Align items"}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CVyPropertiesContainerImpl> rows = listed(c.id);
    EXPECT_EQ(names(rows.get()), c.rows);
    // Asked again, the rows are made anew: nothing is kept from the last listing.
    std::unique_ptr<CVyPropertiesContainerImpl> again = listed(c.id);
    ASSERT_TRUE(rows && again);
    // Comparing addresses proves something only because both containers are alive here; had the
    // first been freed, the second could have reused its memory. Index 1 is the first array row,
    // since index 0 is the previous extension's "Scale X".
    EXPECT_NE(rows->GetAt(1), again->GetAt(1));
    EXPECT_EQ(rows->GetAt(1)->GetCategory(), CVyString(L"Misc"));
    EXPECT_TRUE(rows->GetAt(1)->IsDynamic());
  }
  // The angles carry the angle editor; a path's fill row shows nothing.
  std::unique_ptr<CVyPropertiesContainerImpl> rect = listed(rectangular());
  EXPECT_EQ(rect->Find(L"Pattern angle")->GetType().GetGUID(), CVyString(CVyPropertyType::kAngleGUID));
  // The columns icon confirms that the horizontal axis row stands for the number of columns.
  EXPECT_EQ(rect->Find(L"Horizontal axis")->GetLightIcon(),
            CVyString(L":/images/svg_icons/light/assoc_array/array_columns.svg"));
  EXPECT_TRUE(get(path(), "Fill entire path").IsEmpty());
}

TEST_F(AssocpatternPropertiesTest, APlainReferenceKeepsThePreviousRowsWhichComeBackOnTheClass)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(L"PLAIN");
  OdDbBlockTablePtr table = m_db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(table->add(block));
  const OdDbObjectId plain = add(ref);
  ref.release();
  EXPECT_EQ(names(listed(plain).get()), QStringList{"Scale X"});
  OdDbObjectPtr object = plain.openObject();
  // For a plain reference the lookup yields the previous extension itself, even though the class
  // carries m_pe, as the next check shows.
  EXPECT_EQ(CVyPropertyBase::GetPropertyPE(object.get()).get(), &m_previous);

  EXPECT_EQ(OdDbBlockReference::desc()->getX(CVyPropertyBase::desc()).get(), &m_pe);
  m_pe.Uninit();
  EXPECT_EQ(OdDbBlockReference::desc()->getX(CVyPropertyBase::desc()).get(), &m_previous);
  // With the array extension off the class, even an array lists only the previous row.
  EXPECT_EQ(names(listed(rectangular()).get()), QStringList{"Scale X"});
  // TearDown calls Uninit, so the extension has to be in place again by then.
  m_pe.Init();
}

TEST_F(AssocpatternPropertiesTest, ValuesReadAndChecksRefuseWhatWouldBreakTheArray)
{
  // Collects the messages the setters raise so the test can compare them; the scope puts it in
  // place for this test only.
  FakeSystemServices hub;
  SystemServicesScope scope(&hub);
  const OdDbObjectId rect = rectangular();
  EXPECT_EQ(get(rect, "Horizontal axis").GetInt32(), 3);
  EXPECT_EQ(get(rect, "Vertical axis").GetInt32(), 2);
  EXPECT_DOUBLE_EQ(get(rect, "Horizontal axis spacing").GetDouble(), 10.0);
  // An axes angle of 0 is kept as a right angle.
  EXPECT_DOUBLE_EQ(degrees(get(rect, "Pattern angle").GetDouble()), 90.0);

  // The cases run in order on one array, with the accepted values last. Zero is refused with a
  // message, and 1e-11 counts as zero. A negative count is refused silently, while a negative
  // spacing such as -2.5 is taken. Pattern angles of π and 2π are refused silently, since both
  // axes would then lie on one line.
  struct Case
  {
    const char* row;
    CVyVariant value;
    int status;
    bool told;
  } cases[] = {
    {"Horizontal axis", CVyVariant(0.0), -5001, true},
    {"Horizontal axis", CVyVariant(-3.0), -5001, false},
    {"Horizontal axis spacing", CVyVariant(1e-11), -5001, true},
    {"Vertical axis", CVyVariant(0), -5001, true},
    {"Levels", CVyVariant(0), -5001, true},
    {"Level spacing", CVyVariant(0.0), -5001, true},
    {"Pattern angle", CVyVariant(kPi), -5001, false},
    {"Pattern angle", CVyVariant(2 * kPi), -5001, false},
    {"Vertical axis spacing", CVyVariant(-2.5), 5100, false},
    {"Pattern angle", CVyVariant(kPi / 3), 5100, false},
  };
  for (const Case& c : cases) {
    // Messages pile up in the hub, so they are cleared to let each case see only its own.
    hub.messages.clear();
    EXPECT_EQ(set(rect, c.row, c.value), c.status) << c.row;
    EXPECT_EQ(hub.messages, c.told ? QStringList{"Error|Value must be non-zero|0"} : QStringList()) << c.row;
  }
  // The refused ones changed nothing; the taken ones are what the array holds now.
  EXPECT_EQ(get(rect, "Horizontal axis").GetInt32(), 3);
  EXPECT_DOUBLE_EQ(get(rect, "Horizontal axis spacing").GetDouble(), 10.0);
  EXPECT_DOUBLE_EQ(get(rect, "Vertical axis spacing").GetDouble(), -2.5);
  EXPECT_NEAR(degrees(get(rect, "Pattern angle").GetDouble()), 60.0, 1e-9);
  // The count is written as a double and read back as an integer, so the setter has to convert it.
  EXPECT_EQ(set(rect, "Horizontal axis", CVyVariant(5.0)), 5100);
  EXPECT_EQ(get(rect, "Horizontal axis").GetInt32(), 5);
  // A polar row on a rectangular array has nothing to do.
  EXPECT_TRUE(get(rect, "Levels").GetType() == CVyVariant::kInt32);
}

TEST_F(AssocpatternPropertiesTest, PolarCountStepAndFillFollowEachOther)
{
  FakeSystemServices hub;
  SystemServicesScope scope(&hub);
  // A full circle divides by the count: 360 / 8 = 45. Part of a circle has items at both ends: 180
  // / (4 - 1) = 60. A step of 30 for 5 items fills 4 * 30 = 120, while 100 would need 400, so the
  // fill stops at 360 and the step becomes 72. For a single item, 400 wraps to 40. A fill of -90
  // becomes 270 with step 270 / 3 = 90, and 500 is cut to 360 with step 360 / 4 = 90.
  struct Case
  {
    int items;
    double fill;
    const char* row;
    double value; // a count, or degrees
    double fillAfter;
    double stepAfter;
  } cases[] = {
    {6, 360, "Total number", 8, 360, 45},    {6, 180, "Total number", 4, 180, 60},
    {5, 360, "Angle between", 100, 360, 72}, {5, 360, "Angle between", 30, 120, 30},
    {1, 360, "Angle between", 400, 40, 40},  {4, 180, "Fill angle", -90, 270, 90},
    {4, 180, "Fill angle", 500, 360, 90},
  };
  for (const Case& c : cases) {
    // Each case gets its own array, so a change made by one cannot shift the starting values of
    // the next.
    const OdDbObjectId id = polar(c.items, c.fill * kPi / 180.0);
    const bool count = QString::fromLatin1(c.row) == QStringLiteral("Total number");
    // Counts go in as they are; angles are written in degrees in the table and must be turned into
    // radians for the setter.
    EXPECT_EQ(set(id, c.row, count ? CVyVariant(c.value) : CVyVariant(c.value * kPi / 180.0)), 5100) << c.row;
    EXPECT_NEAR(degrees(get(id, "Fill angle").GetDouble()), c.fillAfter, 1e-9) << c.row << " " << c.value;
    EXPECT_NEAR(degrees(get(id, "Angle between").GetDouble()), c.stepAfter, 1e-9) << c.row << " " << c.value;
  }
  const OdDbObjectId id = polar(6, 2 * kPi);
  hub.messages.clear();
  EXPECT_EQ(set(id, "Total number", CVyVariant(0)), -5001);
  EXPECT_EQ(set(id, "Angle between", CVyVariant(0.0)), -5001);
  EXPECT_EQ(set(id, "Fill angle", CVyVariant(0.0)), -5001);
  // Each of the three refused zeros raises one message, and the count read next is still 6.
  EXPECT_EQ(hub.messages.size(), 3);
  EXPECT_EQ(get(id, "Total number").GetInt32(), 6);
  // One item over part of a circle has no step to divide into: the count is taken, the step stays.
  const OdDbObjectId half = polar(4, kPi);
  EXPECT_EQ(set(half, "Total number", CVyVariant(1)), 5100);
  EXPECT_EQ(get(half, "Total number").GetInt32(), 1);
  // The 45 degrees are the step polar() passed in, 180 / 4. Working it out again for one item
  // would mean dividing by 1 - 1 = 0.
  EXPECT_NEAR(degrees(get(half, "Angle between").GetDouble()), 45.0, 1e-9);

  // Choices: the direction and the orientation of the items.
  const CVyVariant direction = get(id, "Direction");
  ASSERT_TRUE(direction.GetCollection());
  // Index 0 is the direction polar() passes, and the choice set next carries index 1.
  EXPECT_EQ(direction.GetCollection()->GetCurrentIndex(), 0);
  EXPECT_EQ(
    set(id, "Direction", CVyVariant(CVyVariantCollectionElement(CVyVariant(L"Counter-clockwise"), 1))), 5100);
  EXPECT_EQ(get(id, "Direction").GetCollection()->GetCurrentIndex(), 1);
  // This row takes a choice, so a plain number is refused and the setting stays at index 1, which
  // is how the false passed by polar() reads.
  EXPECT_EQ(set(id, "Orient element", CVyVariant(1.0)), -5001);
  EXPECT_EQ(get(id, "Orient element").GetCollection()->GetCurrentIndex(), 1);
}
} // namespace
