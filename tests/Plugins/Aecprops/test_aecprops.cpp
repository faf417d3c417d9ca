// The architectural property providers: attached per family and detached at the end, the
// "Comment" row and report line, the simple classes' generic rows, and the wall's rows (roof
// line, vertex clamping, cleanup overrides, refusals).
#include <QStringList>

#include <gtest/gtest.h>

#include "AECDbGridAssembly.h"
#include "AECDbOpening.h"
#include "AECDbRailing.h"
#include "AECDbMember.h"
#include "AECDbRoof.h"
#include "AECDbSlab.h"
#include "AECDbSpace.h"
#include "Aecprops/Properties/VyDoorPE.h"
#include "Aecprops/Properties/VySlabPE.h"
#include "Aecprops/Properties/VyZonePE.h"
#include "AECDbStair.h"
#include "AECDisplayManager.h"
#include "AECDbTextNote.h"
#include "AECDbWall.h"
#include "Aecprops/Module/CAecpropsModule.h"
#include "Aecprops/Properties/VyAecProviders.h"
#include "Aecprops/Properties/VyWallPE.h"
#include "Aecprops/Properties/VyWallsUtils.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbXrecord.h"
#include "FacetModeler/FMContour2D.h"
#include "support/sdk/dbtestsupport.h"

namespace noru::test
{
namespace
{
// Lists the rows afresh on each call and copies their names out in list order, so the result stays
// valid after the container is gone. An object without a container gives an empty vector, since
// the loop tests the pointer before it asks for the count.
std::vector<std::string> rowNames(OdRxObject* object, bool flag = false)
{
  std::vector<std::string> out;
  std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(object, flag);
  for (int i = 0; rows && i < rows->GetCount(); ++i)
    out.push_back(rows->GetAt(i)->GetName().toQString().toStdString());
  return out;
}

// Matches the whole name, case included, against a fresh listing. Because nothing is cached, a
// test may call it before and after a change to see a row come or go, as the wall test does with
// "End Cleanup Radius".
bool hasRow(OdRxObject* object, const char* name)
{
  const std::vector<std::string> names = rowNames(object);
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The container owns the rows, so the returned pointer lives only as long as the list in keep. A
// second call with the same keep frees the earlier list and leaves earlier row pointers dangling;
// copy the value out or use another keep. The result is null when there is no container.
const CVyPropertyDescription* row(OdRxObject* object, const char* name,
                                  std::unique_ptr<CVyPropertiesContainerImpl>& keep)
{
  keep = CVyPropertyBase::ListProperties(object, false);
  return keep ? keep->Find(CVyString(QString::fromLatin1(name))) : nullptr;
}

// Builds what a pick from a list hands to a setter: an element with an empty value and only a tag,
// so the setter must go by the tag. The tag is not the position in the list: for "Roof Line" tag 1
// switches the line on, while its "Enabled" entry has index 0.
CVyVariant chosen(int tag) { return CVyVariant(CVyVariantCollectionElement(CVyVariant(), tag)); }

// The module as an object of the test, not of a loaded file.
class TestModule : public CAecpropsModule
{
public:
  OdString moduleName() const override { return OdString(L"Aecprops"); }
  void* sysData() override { return nullptr; }
  // The module is a member of the fixture, which ends its life, so there is nothing to delete
  // here.
  void deleteModule() override {}
};

// Gives each test an initialised module without families and an empty drawing. A test must
// register the families it needs itself, because initApp alone attaches no provider. The helpers
// put entities into the model space of m_db.
class AecpropsTest : public DbTest
{
protected:
  void SetUp() override
  {
    // The AEC library comes up before the module that attaches providers to its classes; TearDown
    // undoes the steps in the opposite order.
    aecInit();
    module.initApp();
    m_db = newDrawing();
  }
  void TearDown() override
  {
    // The drawing holds AEC entities, so it is let go while their classes are still registered.
    // Moving this below aecUninit would destroy objects whose classes are already gone.
    m_db.release();
    module.uninitApp();
    aecUninit();
  }
  // Appends the entity to model space and answers its id. The block table record is held by a
  // local pointer and so is closed again on return, which lets the next add open it for write.
  OdDbObjectId add(const OdDbEntityPtr& entity)
  {
    OdDbBlockTableRecordPtr space = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  // The wall's measures are what several tests calculate with: a baseline of 5000 along X from the
  // origin, 300 thick and 3000 high. Changing them shifts the expected roof line points and the
  // clamping limits.
  OdDbObjectId makeWall()
  {
    AECDbWallPtr wall = AECDbWall::createObject();
    wall->SetBaseline(OdGePoint3d(0, 0, 0), OdGePoint3d(5000, 0, 0));
    wall->SetWidth(300);
    wall->SetBaseHeight(3000);
    return add(wall);
  }
  // Counts how many of eight sample classes carry the given protocol, so 8 means all of them and 0
  // means none. It is asked once for the property protocol and once for the report protocol, as a
  // provider class has to serve both.
  static int attached(OdRxClass* protocol)
  {
    int n = 0;
    // A class whose descriptor is null counts as not attached instead of being dereferenced.
    for (OdRxClass* c : {AECDbDisplayTheme::desc(), AECDbLayoutGrid3d::desc(), AECDbWall::desc(),
                         AECDbDoor::desc(), AECDbColumnGrid::desc(), AECDbDimensionGroup::desc(),
                         AECDbCeilingGrid::desc(), AECDb2dSection::desc()})
      n += c && !c->getX(protocol).isNull() ? 1 : 0;
    return n;
  }

  // A static Rx object is not deleted through its reference count, so the module can be a plain
  // member and lives exactly as long as the fixture.
  OdStaticRxObject<TestModule> module;
  OdDbDatabasePtr m_db;
};

// Families are bits of a mask: 1, 2, 4 and 8 can be on independently, and registeredFamilies
// answers their sum. The test walks the mask through 0, 2, 15, 13, 15 and back to 0, checking the
// attached providers at each stage.
TEST_F(AecpropsTest, FamiliesAttachTheirProvidersAndUninitAppDetachesThemAll)
{
  // SetUp has already called initApp, so the zeros show that starting the module attaches nothing
  // by itself.
  EXPECT_EQ(module.registeredFamilies(), 0);
  EXPECT_EQ(attached(CVyPropertyBase::desc()), 0);
  module.registerProperties(2);
  module.registerProperties(2); // a second call changes nothing (and does not register twice)
  // Family 4 was never registered, so taking it off must leave the mask at 2 and not clear or flip
  // other bits.
  module.unregisterProperties(4);
  EXPECT_EQ(module.registeredFamilies(), 2);
  EXPECT_FALSE(AECDbWall::desc()->getX(CVyPropertyBase::desc()).isNull());
  // The column grid is outside family 2 and stays bare until the loop below registers the rest.
  EXPECT_TRUE(AECDbColumnGrid::desc()->getX(CVyPropertyBase::desc()).isNull());
  for (int family : {1, 4, 8})
    module.registerProperties(family);
  // Family 2 is already on, and 1 + 2 + 4 + 8 gives 15.
  EXPECT_EQ(module.registeredFamilies(), 15);
  EXPECT_EQ(attached(CVyPropertyBase::desc()), 8);
  EXPECT_EQ(attached(CVyPrintObjectInfoPE::desc()), 8);
  // A descriptor that is not null shows that the provider class itself is registered, which is
  // separate from being attached to an entity class. After the family goes, the wall provider's
  // descriptor is null again.
  EXPECT_NE(CVyWallPE::desc(), nullptr);
  EXPECT_NE(CVyDimensionGroupPE::desc(), nullptr);
  // Family 1 stays while family 2 goes.
  module.unregisterProperties(2);
  EXPECT_TRUE(AECDbWall::desc()->getX(CVyPropertyBase::desc()).isNull());
  EXPECT_EQ(CVyWallPE::desc(), nullptr);
  EXPECT_FALSE(AECDbDisplayTheme::desc()->getX(CVyPropertyBase::desc()).isNull());
  // Puts the mask back from 13 to 15, so that uninitApp has every family to detach.
  module.registerProperties(2);
  module.uninitApp();
  EXPECT_EQ(module.registeredFamilies(), 0);
  EXPECT_EQ(attached(CVyPropertyBase::desc()), 0);
  EXPECT_EQ(attached(CVyPrintObjectInfoPE::desc()), 0);
  module.initApp(); // for TearDown
}

// Registration of a family is all or nothing: when one provider throws, those attached before it
// are detached and their classes unregistered, and the family's bit stays off.
TEST_F(AecpropsTest, AFamilyThatFailsHalfWayTakesBackWhatItDid)
{
  // The wall's provider class, registered by someone already: its registration refuses, after
  // the family's doors and windows went on.
  CVyWallPE::rxInit();
  // The exception must reach the caller; the checks after it then look at what the roll-back left
  // behind.
  EXPECT_ANY_THROW(module.registerProperties(2));
  EXPECT_EQ(module.registeredFamilies(), 0);
  EXPECT_EQ(attached(CVyPropertyBase::desc()), 0);
  EXPECT_EQ(attached(CVyPrintObjectInfoPE::desc()), 0);
  // Being detached is not enough. The door provider's class must be unregistered too, or a second
  // attempt at the family would meet it as already registered and refuse.
  EXPECT_EQ(CVyDoorPE::desc(), nullptr);
  // Removes the obstacle the test set up. Without this the next registration would fail on the
  // wall's provider once more.
  CVyWallPE::rxUninit();
  // Then the family registers as usual.
  module.registerProperties(2);
  EXPECT_EQ(module.registeredFamilies(), 2);
  EXPECT_FALSE(AECDbWall::desc()->getX(CVyPropertyBase::desc()).isNull());
  EXPECT_FALSE(AECDbDoor::desc()->getX(CVyPrintObjectInfoPE::desc()).isNull());
}

// Covers the case where another provider already sits on the wall's class under the same protocol:
// the module's own provider takes the place, and on removal the former one is not put back.
TEST_F(AecpropsTest, AProviderAttachedBeforeIsReplacedAndNothingIsLeftAfter)
{
  // This provider lives on the stack, so the wall's class must no longer refer to it when the test
  // ends. The replacement below sees to that.
  OdStaticRxObject<CVyEntityPE> other;
  AECDbWall::desc()->addX(CVyPropertyBase::desc(), &other);
  module.registerProperties(2);
  // A cast answers the object itself when it is of the wanted class and null otherwise, so equal
  // pointers show that the attached provider is a CVyWallPE.
  EXPECT_EQ(AECDbWall::desc()->getX(CVyPropertyBase::desc()).get(),
            CVyWallPE::cast(AECDbWall::desc()->getX(CVyPropertyBase::desc())).get());
  EXPECT_NE(AECDbWall::desc()->getX(CVyPropertyBase::desc()).get(), static_cast<OdRxObject*>(&other));
  module.unregisterProperties(2);
  // Empty, not back to the first provider: unregistering clears the slot.
  EXPECT_TRUE(AECDbWall::desc()->getX(CVyPropertyBase::desc()).isNull());
}

// These classes add nothing to the rows that every entity has; what sets them apart is the name
// their provider answers.
TEST_F(AecpropsTest, SimpleClassesShowTheirNameAndTheGenericRowsOnly)
{
  for (int family : {1, 2, 4, 8})
    module.registerProperties(family);
  struct Case
  {
    OdDbEntityPtr entity;
    const char* name;
    // Whether the class adds a "Comment" row behind the generic ones. It is false for the five
    // classes listed, so each must show exactly the generic count.
    bool comment;
  } cases[] = {
    {AECDbColumnGrid::createObject(), "ColumnGrid", false},
    {AECDb2dSection::createObject(), "2DSection", false},
    {AECDbDisplayTheme::createObject(), "DisplayTheme", false},
    {AECDbDimensionGroup::createObject(), "DimensionGroup", false},
    {AECDbLayoutGrid3d::createObject(), "LayoutGrid3D", false},
  };
  // The count is asked of the base provider instead of being written as a number, so a new generic
  // row does not break the tests that measure from it.
  const size_t generic = CVyEntityPE::GenericRows().size();
  for (Case& c : cases) {
    OdDbObjectPtr object = add(c.entity).safeOpenObject(OdDb::kForRead);
    CVyPropertyBasePtr pe = CVyPropertyBase::GetPropertyPE(object);
    ASSERT_FALSE(pe.isNull()) << c.name;
    EXPECT_EQ(pe->GetClassName(object).toQString().toStdString(), c.name);
    const std::vector<std::string> names = rowNames(object);
    // With comment false the sum is generic + 0. A class with a comment would have one more row,
    // standing at index generic, right after the last generic one.
    EXPECT_EQ(names.size(), generic + (c.comment ? 1 : 0)) << c.name;
    EXPECT_EQ(hasRow(object, "Comment"), c.comment) << c.name;
    if (c.comment)
      EXPECT_EQ(names[generic], "Comment");
  }
}

// Follows the comment from an untouched door to its storage and on to the report. The first block
// holds the door open for read only and closes it at its end, before the door is opened for write.
TEST_F(AecpropsTest, ACommentIsKeptUnderItsKeyReadWithoutWritingAndReported)
{
  module.registerProperties(2);
  const OdDbObjectId id = add(AECDbDoor::createObject());
  {
    OdDbObjectPtr door = id.safeOpenObject(OdDb::kForRead);
    std::unique_ptr<CVyPropertiesContainerImpl> keep;
    const CVyPropertyDescription* comment = row(door, "Comment", keep);
    ASSERT_NE(comment, nullptr);
    // Reading an object without a note answers empty text and leaves the object as it was.
    EXPECT_EQ(comment->GetValue(door).GetType(), CVyVariant::kString);
    EXPECT_TRUE(comment->GetValue(door).GetString().isEmpty());
    // The note lives in the extension dictionary. A getter that created the dictionary on reading
    // would change the drawing whenever somebody merely looked at the door.
    EXPECT_TRUE(door->extensionDictionary().isNull());
    // Open for read only, or given a number: refused.
    EXPECT_EQ(comment->SetValue(door, CVyVariant(CVyString(L"x"))), kVyPropertyRefused);
  }
  OdDbObjectPtr door = id.safeOpenObject(OdDb::kForWrite);
  std::unique_ptr<CVyPropertiesContainerImpl> keep;
  const CVyPropertyDescription* comment = row(door, "Comment", keep);
  // The door is open for write now, so this refusal comes from the type of the value: the comment
  // takes text only.
  EXPECT_EQ(comment->SetValue(door, CVyVariant(2.5, true)), kVyPropertyRefused);
  EXPECT_EQ(comment->SetValue(door, CVyVariant(CVyString(L"first"))), kVyPropertyTaken);
  // The second text replaces the first under the same key, so reading answers "fire door" and
  // nothing of "first".
  EXPECT_EQ(comment->SetValue(door, CVyVariant(CVyString(L"fire door"))), kVyPropertyTaken);
  EXPECT_EQ(comment->GetValue(door).GetString().toQString(), QStringLiteral("fire door"));
  OdDbDictionaryPtr dict = door->extensionDictionary().safeOpenObject(OdDb::kForRead);
  // The key under which the note is filed in the object's extension dictionary. Drawings that hold
  // such notes depend on it, so it must not change.
  EXPECT_FALSE(dict->getAt(OdString(L"AEC_TEXT_NOTE")).isNull());
  CVyPrintInfoContext report;
  ASSERT_TRUE(CVyPrintObjectInfoPE::Report(door, report));
  bool found = false;
  // Label and text must match on the same report line; finding them on two different lines does
  // not count.
  for (const auto& line : report.GetLines())
    found = found || (line.first.toQString() == QStringLiteral("Comment") &&
                      line.second.toQString() == QStringLiteral("fire door"));
  EXPECT_TRUE(found) << report.ToText().toQString().toStdString();
}

// The roof line is off at first. Switching it on creates a line along the wall's top, vertices can
// then be moved within limits, and switching it off removes the line altogether.
TEST_F(AecpropsTest, TheWallsRoofLineRunsAlongItsTopAndItsVerticesStayOnTheWall)
{
  module.registerProperties(2);
  OdDbObjectPtr wall = makeWall().safeOpenObject(OdDb::kForWrite);
  std::unique_ptr<CVyPropertiesContainerImpl> keep;
  // The three rows come from one listing held by keep, so they stay usable for the whole test and
  // read the wall's state at each call.
  const CVyPropertyDescription* roof = row(wall, "Roof Line", keep);
  const CVyPropertyDescription* x = keep->Find(CVyString(L"Vertex X"));
  const CVyPropertyDescription* y = keep->Find(CVyString(L"Vertex Y"));
  ASSERT_TRUE(roof && x && y);
  EXPECT_EQ(roof->GetValue(wall).GetCollection()->GetCurrentIndex(), 1); // Disabled
  // Without a roof line there is no vertex to edit, so the coordinate is read only and answers an
  // empty value instead of 0.
  EXPECT_TRUE(x->IsReadOnly(wall));
  EXPECT_TRUE(x->GetValue(wall).IsEmpty());
  ASSERT_EQ(roof->SetValue(wall, chosen(1)), kVyPropertyTaken);
  ASSERT_EQ(roof->SetValue(wall, chosen(1)), kVyPropertyTaken); // again: nothing changes
  // The points are in the wall's own plane: the first coordinate runs along the baseline and the
  // second is the height. The new line therefore goes from (0, 3000) to (5000, 3000), the baseline
  // length at the base height.
  const OdGePoint2dArray& line = AECDbWall::cast(wall)->GetTopCutLine()->GetRawContour();
  ASSERT_EQ(line.size(), 2u);
  EXPECT_EQ(line[0], OdGePoint2d(0, 3000));
  EXPECT_EQ(line[1], OdGePoint2d(5000, 3000));
  EXPECT_EQ(roof->GetValue(wall).GetCollection()->GetCurrentIndex(), 0); // Enabled
  // Each case sets one coordinate of one vertex and names what is kept. Along the wall the value
  // is held between 0 and the length: 7000 becomes 5000 and -10 becomes 0. The height has only a
  // lower limit: -10 becomes 0, while 9000 stays although the wall is 3000 high.
  struct Case
  {
    const CVyPropertyDescription* row;
    int vertex;
    double value;
    double stored;
  } cases[] = {{x, 1, 7000, 5000}, {x, 1, -10, 0}, {y, 0, -10, 0}, {y, 0, 9000, 9000}, {x, 0, 1200, 1200}};
  // The cases run in order on one wall. After the second one vertex 1 stands at 0, yet the last
  // case still puts vertex 0 at 1200, so a vertex is held to the wall and not to its neighbours.
  for (const Case& c : cases) {
    // The third argument picks the vertex, counted from 0. A value that had to be clamped still
    // counts as taken, so callers must read it back to learn what was stored.
    EXPECT_EQ(c.row->SetValue(wall, CVyVariant(c.value, true), CVyVariant(c.vertex)), kVyPropertyTaken);
    EXPECT_DOUBLE_EQ(c.row->GetValue(wall, CVyVariant(c.vertex)).GetDouble(), c.stored) << c.value;
  }
  // A vertex the line does not have changes nothing and reads 0.
  EXPECT_EQ(x->SetValue(wall, CVyVariant(100.0, true), CVyVariant(5)), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(x->GetValue(wall, CVyVariant(5)).GetDouble(), 0.0);
  // Off means that the cut line is gone, not flattened, so the wall answers a null pointer. Edits
  // made to the vertices are not kept in it.
  ASSERT_EQ(roof->SetValue(wall, chosen(0)), kVyPropertyTaken);
  EXPECT_TRUE(AECDbWall::cast(wall)->GetTopCutLine().isNull());
}

// Separates the reasons for a refusal: the wall is open for read only, the value is out of range,
// or its type is wrong. It then checks the rows that depend on the cleanup switches.
TEST_F(AecpropsTest, WallSettersRefuseWhatTheWallCannotTake)
{
  module.registerProperties(2);
  const OdDbObjectId id = makeWall();
  {
    OdDbObjectPtr wall = id.safeOpenObject(OdDb::kForRead);
    std::unique_ptr<CVyPropertiesContainerImpl> keep;
    // Cleanup switches need the wall open for write, like every other change.
    for (const char* name : {"Cleanup Automatically", "Override End Cleanup", "Roof Line"})
      EXPECT_EQ(row(wall, name, keep)->SetValue(wall, chosen(1)), kVyPropertyRefused) << name;
    // The refusal is due to the open mode alone: the same value 0 is taken further down, once the
    // wall is open for write.
    EXPECT_EQ(row(wall, "Base Height", keep)->SetValue(wall, CVyVariant(0.0, true)), kVyPropertyRefused);
  }
  OdDbObjectPtr wall = id.safeOpenObject(OdDb::kForWrite);
  std::unique_ptr<CVyPropertiesContainerImpl> keep;
  EXPECT_EQ(row(wall, "Thickness", keep)->SetValue(wall, CVyVariant(0.0, true)), kVyPropertyRefused);
  // A thickness of 7 would be in range, but it arrives as an integer. The row takes a floating
  // point value and refuses other types.
  EXPECT_EQ(row(wall, "Thickness", keep)->SetValue(wall, CVyVariant(7)), kVyPropertyRefused);
  // Unlike the thickness, the height may be 0.
  EXPECT_EQ(row(wall, "Base Height", keep)->SetValue(wall, CVyVariant(0.0, true)), kVyPropertyTaken);
  EXPECT_EQ(row(wall, "Cleanup Automatically", keep)->SetValue(wall, chosen(0)), kVyPropertyTaken);
  // With automatic cleanup off the radius row is still listed, only locked. The end radius below
  // behaves differently and disappears from the list.
  EXPECT_TRUE(row(wall, "Cleanup Radius", keep)->IsReadOnly(wall));
  // An end override brings its radius row, at 0; switching it off takes the row away.
  EXPECT_FALSE(hasRow(wall, "End Cleanup Radius"));
  EXPECT_EQ(row(wall, "Override End Cleanup", keep)->SetValue(wall, chosen(1)), kVyPropertyTaken);
  // Listed again after the switch, because the set of rows depends on the wall's state at the time
  // of listing. The pointer is valid until the next row call refills keep.
  const CVyPropertyDescription* radius = row(wall, "End Cleanup Radius", keep);
  ASSERT_NE(radius, nullptr);
  EXPECT_DOUBLE_EQ(radius->GetValue(wall).GetDouble(), 0.0);
  // The two ends are independent: overriding the one must not bring the radius row of the other.
  EXPECT_FALSE(hasRow(wall, "Start Cleanup Radius"));
  EXPECT_EQ(row(wall, "Override End Cleanup", keep)->SetValue(wall, chosen(0)), kVyPropertyTaken);
  EXPECT_FALSE(hasRow(wall, "End Cleanup Radius"));
}
// The overhang belongs to each edge, while the palette has one row for the roof. Edges that agree
// show their common value, edges that differ show a text, and a roof without an outline shows 0.
TEST_F(AecpropsTest, ARoofShowsItsOverhangOrVariesAndItsThicknessReadOnly)
{
  module.registerProperties(2);
  struct Case
  {
    std::vector<double> overhangs; // one per edge of a square; empty: no outline
    // The expected row as text. A difference of 1e-11 between edges still counts as equal, while
    // 450 against 400 gives "*VARIES*".
    const char* shown;
  } cases[] = {
    {{400, 400, 400, 400}, "400"},
    {{400, 400 + 1e-11, 400, 400}, "400"},
    {{400, 400, 400, 450}, "*VARIES*"},
    {{}, "0"},
  };
  for (const Case& c : cases) {
    AECDbRoofPtr roof = AECDbRoof::createObject();
    roof->SetThickness(250);
    if (!c.overhangs.empty()) {
      // The outline starts with 400 on its edges; the loop below then writes each edge's own value
      // over it.
      roof->SetOutline(
        {{OdGePoint2d(0, 0), OdGePoint2d(5000, 0), OdGePoint2d(5000, 4000), OdGePoint2d(0, 4000)}}, 400);
      AECGeCompCurve2dPtr ring = roof->GetProfile()->GetRingByIndex(0);
      // Walks the outline ring edge by edge. The overhang list must have one entry for each
      // segment, here four, since the segment index is used for both.
      for (int i = 0; i < ring->GetSegmentCount(); ++i)
        AECGeRoofSegment::cast(ring->GetSegmentByIndex(i))->SetOverhang(c.overhangs[std::size_t(i)]);
    }
    OdDbObjectPtr object = add(roof).safeOpenObject(OdDb::kForRead);
    EXPECT_EQ(CVyPropertyBase::GetPropertyPE(object)->GetClassName(object).toQString(),
              QStringLiteral("Roof"));
    EXPECT_FALSE(hasRow(object, "Comment"));
    std::unique_ptr<CVyPropertiesContainerImpl> keep;
    const CVyPropertyDescription* overhang = row(object, "Overhang", keep);
    const CVyPropertyDescription* thickness = keep->Find(CVyString(L"Thickness"));
    ASSERT_TRUE(overhang && thickness);
    const CVyVariant v = overhang->GetValue(object);
    // The row answers a string when the edges differ and a number otherwise, so both are brought
    // to text for one comparison. QString::number keeps six significant digits, so 400 plus 1e-11
    // prints as "400".
    const QString shown =
      v.GetType() == CVyVariant::kString ? v.GetString().toQString() : QString::number(v.GetDouble());
    EXPECT_EQ(shown.toStdString(), c.shown);
    EXPECT_DOUBLE_EQ(thickness->GetValue(object).GetDouble(), 250);
    EXPECT_TRUE(overhang->IsReadOnly(object));
    EXPECT_TRUE(thickness->IsReadOnly(object));
  }
}
// The five grid values are shown for a unit and for a layout on a simple curve. A layout that is
// not on one answers 0 in all of them, whatever sizes it stores.
TEST_F(AecpropsTest, CurtainWallsShowTheirGridAssemblyReadOnlyAndALayoutOffASimpleCurveNoLength)
{
  module.registerProperties(2);
  AECDbCurtainWallUnitPtr unit = AECDbCurtainWallUnit::createObject();
  unit->SetWidth(1500);
  unit->SetHeight(2500);
  unit->SetCounts(3, 8);
  AECDbCurtainWallLayoutPtr simple = AECDbCurtainWallLayout::createObject();
  simple->SetWidth(6000);
  simple->SetHeight(3500);
  simple->SetCounts(12, 31);
  simple->SetBaseCurveRadius(9000);
  simple->SetSimpleCurve(true);
  // Its width of 6000 is set on purpose: the length row must read 0 all the same, because
  // SetSimpleCurve(false) decides, not a missing size.
  AECDbCurtainWallLayoutPtr curved = AECDbCurtainWallLayout::createObject();
  curved->SetWidth(6000);
  curved->SetSimpleCurve(false);
  struct Case
  {
    OdDbObjectId id;
    const char* name;
    double length, height;
    // The two numbers given to SetCounts, in that order: cells first, then edges.
    int cells, edges;
    double radius;
  } cases[] = {
    {add(unit), "CurtainWallUnit", 1500, 2500, 3, 8, 0},
    {add(simple), "CurtainWallLayout", 6000, 3500, 12, 31, 9000},
    {add(curved), "CurtainWallLayout", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    OdDbObjectPtr object = c.id.safeOpenObject(OdDb::kForRead);
    EXPECT_EQ(CVyPropertyBase::GetPropertyPE(object)->GetClassName(object).toQString().toStdString(), c.name);
    EXPECT_FALSE(hasRow(object, "Comment")) << c.name;
    std::unique_ptr<CVyPropertiesContainerImpl> keep;
    const CVyPropertyDescription* length = row(object, "Length", keep);
    ASSERT_NE(length, nullptr) << c.name;
    EXPECT_DOUBLE_EQ(length->GetValue(object).GetDouble(), c.length) << c.name;
    EXPECT_DOUBLE_EQ(keep->Find(CVyString(L"Height"))->GetValue(object).GetDouble(), c.height);
    EXPECT_EQ(keep->Find(CVyString(L"Cell Count"))->GetValue(object).GetInt32(), c.cells);
    EXPECT_EQ(keep->Find(CVyString(L"Edge Count"))->GetValue(object).GetInt32(), c.edges);
    EXPECT_DOUBLE_EQ(keep->Find(CVyString(L"Base Curve Radius"))->GetValue(object).GetDouble(), c.radius);
    for (const char* name : {"Length", "Height", "Cell Count", "Edge Count", "Base Curve Radius"}) {
      const CVyPropertyDescription* d = keep->Find(CVyString(QString::fromLatin1(name)));
      EXPECT_TRUE(d->IsReadOnly(object)) << name;
      // Another class's object gets nothing from these rows.
      EXPECT_TRUE(d->GetValue(AECDbWall::createObject().get()).IsEmpty()) << name;
    }
  }
}

// A value as the palette shows it: a list's current entry, else the value itself.
CVyVariant shownValue(const CVyVariant& v)
{
  // Some rows answer a plain number and others a list holding it. Unwrapping here lets the tests
  // compare numbers without knowing which form a row uses.
  if (v.GetType() == CVyVariant::kCollection)
    return v.GetActiveItemValue();
  return v;
}

// Adds a stair with its own style and helpers that look up rows by name. The helpers share m_rows
// and refill it on each lookup, so a row pointer from one lookup must not be used after the next.
class StairTest : public AecpropsTest
{
protected:
  // Leaves the style's id in m_style, so a test can check what a setter wrote to the style. With
  // uShaped the stair also gets a creator whose ends are 2500 apart along Y.
  OdDbObjectId makeStair(int risers, double tread, bool uShaped = false)
  {
    AECDbStairStylePtr style = AECDbStairStyle::createObject();
    OdDbDictionaryPtr named = m_db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    // The style has to live in the drawing to have an id that the stair can refer to.
    m_style = named->setAt(OdString(L"Stair style"), style);
    AECDbStairPtr stair = AECDbStair::createObject();
    stair->SetStyle(m_style);
    AECStairCalculatorDataPtr calc = stair->GetCalculatorData();
    calc->SetHeight(3000);
    calc->SetRiserCount(risers);
    calc->SetType(AECStairCalculatorData::kTreadFixed);
    calc->SetTread(tread);
    // A flight has one tread fewer than risers, so 10 risers with treads of 28 make a run of 9 *
    // 28 = 252.
    calc->SetLength(tread * (risers - 1));
    if (uShaped) {
      AECStairCreatorUShapedPtr creator = AECStairCreatorUShaped::createObject();
      creator->SetBaseWidth(1000);
      creator->SetEndPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(0, -2500, 0));
      stair->SetCreator(creator);
    }
    return add(stair);
  }
  // Lists the rows anew, so rows that come and go with the stair's state are seen at once. The
  // returned row belongs to m_rows and dies with the next call.
  const CVyPropertyDescription* find(OdRxObject* object, const char* name)
  {
    m_rows = CVyPropertyBase::ListProperties(object, false);
    return m_rows ? m_rows->Find(CVyString(QString::fromLatin1(name))) : nullptr;
  }
  // Answers -1 for a row that is not listed, a value none of the tests expects, so a missing row
  // shows up as a failed comparison and not as a crash.
  double number(OdRxObject* object, const char* name)
  {
    const CVyPropertyDescription* d = find(object, name);
    return d ? shownValue(d->GetValue(object)).GetDouble() : -1.0;
  }
  // Hands the value to the row's setter and passes on its answer; without such a row it answers 0
  // and changes nothing.
  int set(OdRxObject* object, const char* name, const CVyVariant& value)
  {
    const CVyPropertyDescription* d = find(object, name);
    return d ? d->SetValue(object, value) : 0;
  }
  // Opens the style anew for reading on each call, so it shows what the setters have written by
  // then.
  AECDbStairStylePtr style() { return m_style.safeOpenObject(OdDb::kForRead); }

  OdDbObjectId m_style;
  std::unique_ptr<CVyPropertiesContainerImpl> m_rows;
};

// Run, risers and tread are tied by run = tread * (risers - 1). Changing the riser count keeps the
// run and recalculates the tread; changing the length keeps the count and recalculates the tread
// as well.
TEST_F(StairTest, RisersChangeKeepsTheRunAndCountsThatLeaveNoTreadAreRefused)
{
  module.registerProperties(2);
  const OdDbObjectId id = makeStair(10, 28);
  {
    OdDbObjectPtr stair = id.safeOpenObject(OdDb::kForRead);
    EXPECT_EQ(CVyPropertyBase::GetPropertyPE(stair)->GetClassName(stair).toQString(),
              QStringLiteral("Stair"));
    EXPECT_FALSE(hasRow(stair, "Comment"));
    EXPECT_EQ(set(stair, "Number of risers", CVyVariant(19)), kVyPropertyRefused); // read only
    EXPECT_EQ(set(stair, "Height", CVyVariant(2800.0)), kVyPropertyRefused);
    EXPECT_EQ(find(stair, "Number of risers")->GetValue(stair).GetInt32(), 10);
  }
  OdDbObjectPtr stair = id.safeOpenObject(OdDb::kForWrite);
  // One riser would leave no tread to divide the run by, so the lowest count accepted has to be
  // above 1. Zero and negative counts are refused likewise.
  for (int k : {1, 0, -3})
    EXPECT_EQ(set(stair, "Number of risers", CVyVariant(k)), kVyPropertyRefused) << k;
  EXPECT_EQ(set(stair, "Number of risers", CVyVariant(19.5)), kVyPropertyRefused); // not a whole count
  // As a floating point number 1.0 is a whole count, so it passes the test that stops 19.5 and is
  // refused for being too small.
  EXPECT_EQ(set(stair, "Number of risers", CVyVariant(1.0)), kVyPropertyRefused);
  // None of the refused counts may have touched the tread on the way.
  EXPECT_DOUBLE_EQ(number(stair, "Tread depth"), 28);
  EXPECT_EQ(set(stair, "Number of risers", CVyVariant(19)), kVyPropertyTaken);
  EXPECT_EQ(find(stair, "Number of risers")->GetValue(stair).GetInt32(), 19);
  // The run of 252 from 10 risers is now spread over 18 treads: 252 / 18 = 14.
  EXPECT_DOUBLE_EQ(number(stair, "Tread depth"), 14);
  EXPECT_DOUBLE_EQ(14 * 18, 252);
  // Length 0 or below is refused; a length divides over the tread intervals.
  EXPECT_EQ(set(stair, "Length", CVyVariant(0.0)), kVyPropertyRefused);
  EXPECT_EQ(set(stair, "Length", CVyVariant(-5.0)), kVyPropertyRefused);
  EXPECT_EQ(set(stair, "Length", CVyVariant(360.0)), kVyPropertyTaken);
  // With 19 risers still in place, 360 / 18 gives 20.
  EXPECT_DOUBLE_EQ(number(stair, "Tread depth"), 20);
  EXPECT_TRUE(find(stair, "Riser height")->IsReadOnly(stair));
  CVyPrintInfoContext report;
  ASSERT_TRUE(CVyPrintObjectInfoPE::Report(stair, report));
  EXPECT_TRUE(report.ToText().toQString().contains(QStringLiteral("Height")))
    << report.ToText().toQString().toStdString();
}

// The thicknesses, the nosing and the two display switches belong to the style, so a change made
// through one stair applies to whatever else uses that style.
TEST_F(StairTest, StyleValuesGoToTheStyleAndRisersAndTreadsAreNeverBothHidden)
{
  module.registerProperties(2);
  OdDbObjectPtr stair = makeStair(10, 28).safeOpenObject(OdDb::kForWrite);
  // The thickness rows refuse 0 and -1, while the nosing length also takes a negative value. The
  // cases run in order, and the last value taken for each name is what the style must hold
  // afterwards.
  struct Case
  {
    const char* name;
    double value;
    int result;
  } cases[] = {
    {"Tread thickness", 0, kVyPropertyRefused},  {"Tread thickness", 40, kVyPropertyTaken},
    {"Riser thickness", -1, kVyPropertyRefused}, {"Riser thickness", 30, kVyPropertyTaken},
    {"Nosing length", -10, kVyPropertyTaken},
  };
  for (const Case& c : cases) {
    // The palette hands in a typed number or the list's entry.
    EXPECT_EQ(set(stair, c.name, CVyVariant(c.value)), c.result) << c.name << " " << c.value;
    // The same number wrapped as a list entry must get the same answer as the bare number,
    // refusals included.
    EXPECT_EQ(set(stair, c.name, CVyVariant(CVyVariantCollectionElement(CVyVariant(c.value, true), 0))),
              c.result);
  }
  EXPECT_DOUBLE_EQ(style()->GetTreadThickness(), 40);
  EXPECT_DOUBLE_EQ(style()->GetRiserThickness(), 30);
  EXPECT_DOUBLE_EQ(style()->GetNosingLength(), -10);
  EXPECT_DOUBLE_EQ(number(stair, "Nosing length"), -10);
  // The order matters. Treads are hidden first; hiding the risers afterwards would leave nothing
  // to draw, so the setter shows the treads again. That is why the style ends with treads on and
  // risers off.
  EXPECT_EQ(set(stair, "Show treads", chosen(0)), kVyPropertyTaken);
  EXPECT_EQ(set(stair, "Show risers", chosen(0)), kVyPropertyTaken);
  EXPECT_FALSE(style()->IsDisplayRisers());
  EXPECT_TRUE(style()->IsDisplayTreads());
  EXPECT_EQ(find(stair, "Show risers")->GetValue(stair).GetCollection()->GetCurrentIndex(), 0); // "No"
  EXPECT_EQ(set(stair, "Show risers", CVyVariant(1)), kVyPropertyRefused); // not a choice
}

// Uses 12 risers with treads of 250 on a U-shaped stair, whose length and width follow other rules
// than those of a straight flight.
TEST_F(StairTest, ALandingAndAUShapeBringTheirRowsAndTheWholeStairOverridesTheCutPlane)
{
  module.registerProperties(2);
  OdDbObjectPtr stair = makeStair(12, 250, true).safeOpenObject(OdDb::kForWrite);
  // Lists anew on each call, since the landing rows exist only while the landing switch is on.
  auto names = [&] { return rowNames(stair); };
  auto has = [&](const char* n) {
    const std::vector<std::string> v = names();
    return std::find(v.begin(), v.end(), n) != v.end();
  };
  EXPECT_FALSE(has("Landing thickness"));
  EXPECT_TRUE(has("Staircase width"));
  EXPECT_EQ(set(stair, "Is landing", chosen(1)), kVyPropertyTaken);
  EXPECT_TRUE(has("Landing thickness"));
  EXPECT_TRUE(has("Landing depth"));
  EXPECT_EQ(set(stair, "Landing depth", CVyVariant(0.0)), kVyPropertyRefused);
  EXPECT_EQ(set(stair, "Landing depth", CVyVariant(1400.0)), kVyPropertyTaken);
  // The landing depth is kept in the style, under the name of a landing length.
  EXPECT_DOUBLE_EQ(style()->GetLandingLength(), 1400);
  EXPECT_EQ(set(stair, "Is landing", chosen(0)), kVyPropertyTaken);
  EXPECT_FALSE(has("Landing depth"));
  // A half landing: the length is half the treads beyond two, and setting it inverts that.
  EXPECT_DOUBLE_EQ(number(stair, "Length"), 250 * 10 * 0.5);
  EXPECT_EQ(set(stair, "Length", CVyVariant(1500.0)), kVyPropertyTaken);
  // The same rule turned round: 12 risers leave 10 treads beyond two, half of that is 5, and 1500
  // / 5 = 300. Reading the length again gives 5 * 300 = 1500, so getter and setter agree.
  EXPECT_DOUBLE_EQ(number(stair, "Tread depth"), 300);
  EXPECT_DOUBLE_EQ(number(stair, "Length"), 1500);
  // Staircase width: flight width plus the ends' offset; below two flights it is two flights.
  EXPECT_DOUBLE_EQ(number(stair, "Staircase width"), 3500);
  // A width of 1200 is less than two flights of 1000, yet the setter takes it. The row then reads
  // the lower limit of 2000 instead of the number entered, so a caller must not expect the value
  // back.
  EXPECT_EQ(set(stair, "Staircase width", CVyVariant(1200.0)), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(number(stair, "Staircase width"), 2000);
  // What the creator keeps is half of the 1200 that was entered, not half of the 2000 shown.
  EXPECT_DOUBLE_EQ(AECDbStair::cast(stair)->GetStairCreator()->GetKind(), 600);
  // The ends were laid out towards negative Y. Setting the width may move the end point but must
  // keep it on that side, or the stair would turn over to the other one.
  EXPECT_LT(AECStairCreatorUShaped::cast(AECDbStair::cast(stair)->GetStairCreator())->GetEndPoint().y, 0);
  // The whole stair: the override properties take the cut plane away.
  EXPECT_EQ(set(stair, "Show entire stair", chosen(1)), kVyPropertyTaken);
  const CVyVariant shown = find(stair, "Show entire stair")->GetValue(stair);
  ASSERT_NE(shown.GetCollection(), nullptr);
  EXPECT_EQ(shown.GetActiveItemValue().GetString().toQString(), QStringLiteral("Yes"));
  // Finds the plan representation in this drawing, in order to reach the display properties that
  // now apply to the stair.
  AECDisplayManager manager(m_db);
  const OdString rep = manager.GetDisplayRepresentation(AECDbDispRepStairPlan::desc());
  AECDbDispPropsStairPlanPtr plan = AECDbStair::cast(stair)->GetCurrentDispProps(rep).safeOpenObject();
  EXPECT_TRUE(plan->IsOverrideCutPlane());
  // The largest finite double: with the cut plane at that height no part of the stair can lie
  // above it.
  EXPECT_EQ(plan->GetCutplaneElevation(), 1.7976931348623157e308);
}

// Reads railing rows by name. The list is local to the call and the value is returned by value, so
// nothing is left pointing into a freed container; a missing row fails the test and answers an
// empty value.
class RailingTest : public AecpropsTest
{
protected:
  CVyVariant value(OdRxObject* object, const char* name)
  {
    std::unique_ptr<CVyPropertiesContainerImpl> keep;
    const CVyPropertyDescription* d = row(object, name, keep);
    EXPECT_NE(d, nullptr) << name;
    return d ? d->GetValue(object) : CVyVariant();
  }
};

// Sets up a railing with two spans whose post counts, lengths and extensions can be worked out by
// hand, then checks the number of rows, their categories and their values.
TEST_F(RailingTest, FortySixReadOnlyRowsCountedAsLaidOut)
{
  module.registerProperties(2);
  AECDbRailingPtr made = AECDbRailing::createObject();
  // Two spans with a corner post: 3000 and 4000 long, dynamic posts at most 1200 apart.
  made->SetPath({OdGePoint2d(0, 0), OdGePoint2d(3000, 0), OdGePoint2d(3000, 4000)});
  // The third flag leaves the bottom rails out. The count of 2 is set on the railing all the same,
  // so the rows below can show that presence goes before the stored count.
  made->SetPresent(true, true, false, true);
  made->SetBottomrailCount(2);
  made->SetValue(AECDbRailing::kDynamicMax, 1200);
  made->SetOffsetSides(3, 7);
  made->GetFixedPost()->SetTopExtension(50);
  made->GetFixedPost()->SetBottomExtension(20);
  OdDbDictionaryPtr named = m_db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  // A custom profile is shown by the name of its dictionary entry, so any object filed under
  // "Square bar" will do; the record itself stays empty.
  const OdDbObjectId profile = named->setAt(OdString(L"Square bar"), OdDbXrecord::createObject());
  made->GetBaluster()->SetProfile(AECDefs::kCustomProfile, profile);
  made->GetHandrail()->SetProfile(3);
  OdDbObjectPtr railing = add(made).safeOpenObject(OdDb::kForRead);

  std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(railing, false);
  const size_t generic = CVyEntityPE::GenericRows().size();
  // The generic rows come first, then one "Comment", then the 46 of the railing. The loop below
  // starts at generic + 1 to leave the comment out, since only the railing's own rows must be read
  // only.
  ASSERT_EQ(size_t(rows->GetCount()), generic + 1 + 46);
  EXPECT_EQ(rows->GetAt(int(generic))->GetName().toQString(), QStringLiteral("Comment"));
  for (int i = int(generic) + 1; i < rows->GetCount(); ++i) {
    const CVyPropertyDescription* d = rows->GetAt(i);
    EXPECT_TRUE(d->IsReadOnly(railing)) << d->GetName().toQString().toStdString();
    // A single row of the 46 is filed under "General"; the others are under "Dimensions".
    const bool general = d->GetName().toQString() == QStringLiteral("Dynamic Post Count");
    EXPECT_EQ(d->GetCategory().toQString(),
              general ? QStringLiteral("General") : QStringLiteral("Dimensions"));
  }
  // The path has three points, and a fixed post stands at each: both ends and the corner.
  EXPECT_EQ(value(railing, "Fixed Post Count").GetInt32(), 3);
  // The spacing of at most 1200 is applied per span. A span of 3000 needs 3 gaps and so 2 posts
  // between its ends; one of 4000 needs 4 gaps and so 3 posts. Together that is 5, and with the 3
  // fixed posts 8.
  EXPECT_EQ(value(railing, "Dynamic Post Count").GetInt32(), 5);
  EXPECT_EQ(value(railing, "Post Count").GetInt32(), 8);
  // Top and bottom extension are added up: 50 + 20 = 70.
  EXPECT_DOUBLE_EQ(value(railing, "Post Extension").GetDouble(), 70);
  EXPECT_EQ(value(railing, "Baluster Profile").GetString().toQString(), QStringLiteral("Square bar"));
  EXPECT_EQ(value(railing, "Guardrail Profile").GetString().toQString(), QStringLiteral("Circular"));
  EXPECT_EQ(value(railing, "Guardrail Placement").GetString().toQString(), QStringLiteral("Automatic"));
  EXPECT_EQ(value(railing, "Handrail Placement").GetString().toQString(), QString());
  EXPECT_EQ(value(railing, "Handrail Profile").GetString().toQString(), QString());
  // The guardrail follows the whole path: 3000 + 4000.
  EXPECT_DOUBLE_EQ(value(railing, "Guardrail Length").GetDouble(), 7000);
  EXPECT_EQ(value(railing, "Fixed Posts at Corners").GetActiveItemValue().GetString().toQString(),
            QStringLiteral("Yes"));
  // The bottom rails are not present: none counted, whatever count the railing keeps.
  EXPECT_EQ(value(railing, "Bottomrail Count").GetInt32(), 0);
  EXPECT_DOUBLE_EQ(value(railing, "Bottomrail Height").GetDouble(), 0);
  // An absent rail answers an empty string and not an empty variant, so the row keeps its type.
  EXPECT_EQ(value(railing, "Bottomrail Profile").GetType(), CVyVariant::kString);
  EXPECT_TRUE(value(railing, "Bottomrail Profile").GetString().isEmpty());
  // Another class's object gets nothing.
  EXPECT_TRUE(value(railing, "Post Count").GetType() == CVyVariant::kInt32);
  EXPECT_TRUE(
    rows->Find(CVyString(L"Guardrail Height"))->GetValue(AECDbWall::createObject().get()).IsEmpty());
}

// The opposite of the railing above: the guardrail is switched off and a path of one point leaves
// no span for posts. Numeric rows fall to 0 and text rows to an empty string, so none of them
// loses its type.
TEST_F(RailingTest, WithoutAGuardrailOrPostsItsRowsAreZeroAndEmptyText)
{
  module.registerProperties(2);
  AECDbRailingPtr made = AECDbRailing::createObject();
  made->SetPath({OdGePoint2d(0, 0)}); // nothing laid out
  made->SetPresent(false, true, true, true);
  made->SetBottomrailCount(2);
  OdDbObjectPtr railing = add(made).safeOpenObject(OdDb::kForRead);
  EXPECT_EQ(value(railing, "Guardrail Count").GetInt32(), 0);
  for (const char* name :
       {"Guardrail Depth", "Guardrail Width", "Guardrail Height", "Guardrail Sloping Height",
        "Guardrail Offset", "Guardrail Length", "Fixed Post Depth", "Fixed Post Rotation"})
    EXPECT_DOUBLE_EQ(value(railing, name).GetDouble(), 0) << name;
  for (const char* name : {"Guardrail Placement", "Guardrail Profile"}) {
    EXPECT_EQ(value(railing, name).GetType(), CVyVariant::kString) << name;
    EXPECT_TRUE(value(railing, name).GetString().isEmpty()) << name;
  }
  // The bottom rails are present here, so the stored count shows even though the path has no
  // length to lay them along.
  EXPECT_EQ(value(railing, "Bottomrail Count").GetInt32(), 2);
  EXPECT_EQ(value(railing, "Fixed Posts at Corners").GetActiveItemValue().GetString().toQString(),
            QStringLiteral("No"));
  // Without posts, the fixed post's profile and the dynamic post's values still show.
  EXPECT_FALSE(value(railing, "Fixed Post Profile").GetString().isEmpty());
  // Nothing in this test sets the spacing; 1200 is what a newly made railing holds.
  EXPECT_DOUBLE_EQ(value(railing, "Dynamic Post Max Spacing").GetDouble(), 1200);
  CVyPrintInfoContext report;
  ASSERT_TRUE(CVyPrintObjectInfoPE::Report(railing, report));
}

// Takes a container already listed and starts at the given index. Tests pass the generic count to
// compare only the rows a class adds, in their order.
std::vector<std::string> names(const CVyPropertiesContainerImpl* rows, size_t from)
{
  std::vector<std::string> out;
  for (int i = int(from); rows && i < rows->GetCount(); ++i)
    out.push_back(rows->GetAt(i)->GetName().toQString().toStdString());
  return out;
}

// The slab's areas need the drawing's area scale, while lengths and elevations are shown unscaled.
// The row names are compared literally, including the repeated blanks in some of them, because
// lookups go by the exact text.
TEST_F(AecpropsTest, ASlabMeasuresItsFaceAtTheAreaScaleAndListsTwentyFourReadOnlyRows)
{
  module.registerProperties(2);
  AECDbSlabPtr made = AECDbSlab::createObject();
  made->SetThickness(20);
  // The slab lies at 100 and is 20 thick, which gives the low elevation 100 and the high one 100 +
  // 20 = 120.
  made->SetLocation(OdGePoint3d(0, 0, 100));
  made->GetFace()->SetRawProfile(
    {OdGePoint2dArray{OdGePoint2d(0, 0), OdGePoint2d(6000, 0), OdGePoint2d(6000, 4000), OdGePoint2d(0, 4000)},
     // A hole running the same way as the outline still takes its area away.
     OdGePoint2dArray{OdGePoint2d(1000, 1000), OdGePoint2d(2000, 1000), OdGePoint2d(2000, 2000),
                      OdGePoint2d(1000, 2000)}});
  OdDbObjectPtr slab = add(made).safeOpenObject(OdDb::kForRead);
  std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(slab, false);
  const size_t generic = CVyEntityPE::GenericRows().size();
  EXPECT_EQ(names(rows.get(), generic), (std::vector<std::string>{"Area - Gross",
                                                                  "Area - Net",
                                                                  "Baseline Fascia Profile",
                                                                  "Baseline Length",
                                                                  "Baseline Overhang",
                                                                  "Baseline Soffit Profile",
                                                                  "Elevation - High",
                                                                  "Elevation - Low",
                                                                  "Non-Baseline Fascia   Profile",
                                                                  "Non-Baseline Length",
                                                                  "Non-Baseline Overhang",
                                                                  "Non-Baseline Soffit  Profile",
                                                                  "Perimeter",
                                                                  "Pitch",
                                                                  "Rise",
                                                                  "Run",
                                                                  "Slope",
                                                                  "Thickness",
                                                                  "Volume",
                                                                  "Volume of Add Booleans",
                                                                  "Volume of Fascia",
                                                                  "Volume of Soffit",
                                                                  "Volume without Edges",
                                                                  "Volume without Edges or Booleans"}));
  // The rows are listed once and read the slab at each call, so a change of the scale shows
  // without a new listing. The name must exist, since the result of Find is used directly.
  auto get = [&](const char* name) {
    return rows->Find(CVyString(QString::fromLatin1(name)))->GetValue(slab);
  };
  // No architectural settings yet: no areas (and reading makes none).
  EXPECT_TRUE(get("Area - Gross").IsEmpty());
  // The false argument asks for the settings without creating them. A null id here shows that
  // reading the areas did not create them either.
  EXPECT_TRUE(AECBaseDatabase(m_db).GetAECBaseSettings(false).isNull());
  {
    AECDbVarsSetupPtr vars = AECBaseDatabase(m_db).GetAECBaseSettings(true).safeOpenObject(OdDb::kForWrite);
    // The outline of 6000 * 4000 is 24000000, times 0.001 makes 24000 gross. The hole of 1000 *
    // 1000 takes away 1000, which leaves 23000 net.
    vars->SetScaleArea(0.001);
  }
  EXPECT_DOUBLE_EQ(get("Area - Gross").GetDouble(), 24000);
  EXPECT_DOUBLE_EQ(get("Area - Net").GetDouble(), 23000);
  // For a slab the baseline length is the whole outline, 2 * (6000 + 4000) = 20000. The other
  // length is the hole's 4000, and the perimeter is the sum of both, 24000.
  EXPECT_DOUBLE_EQ(get("Baseline Length").GetDouble(), 20000);
  EXPECT_DOUBLE_EQ(get("Non-Baseline Length").GetDouble(), 4000);
  EXPECT_DOUBLE_EQ(get("Perimeter").GetDouble(), 24000);
  EXPECT_DOUBLE_EQ(get("Elevation - Low").GetDouble(), 100);
  EXPECT_DOUBLE_EQ(get("Elevation - High").GetDouble(), 120);
  // Without an edge style the overhang shows the list's entry 0 and the profile names are empty
  // text, not empty values.
  EXPECT_EQ(get("Baseline Overhang").GetCollection()->GetCurrentIndex(), 0);
  EXPECT_TRUE(get("Baseline Fascia Profile").GetString().isEmpty());
  for (int i = int(generic); i < rows->GetCount(); ++i)
    EXPECT_TRUE(rows->GetAt(i)->IsReadOnly(slab));
  // "NI" for every object; the others empty for another class's object, the high elevation too.
  const CVyPropertyDescription* volume = rows->Find(CVyString(L"Volume"));
  // Called with a null object on purpose: this getter answers its fixed text without looking at
  // the object.
  EXPECT_EQ(CVySlabPE::GetNotImplemented(nullptr, volume, CVyVariant()).GetString().toQString(),
            QStringLiteral("NI"));
  EXPECT_EQ(volume->GetValue(slab).GetString().toQString(), QStringLiteral("NI"));
  // A wall stands in for a wrong object. The rows must check the class of what they are given, as
  // they can be asked about objects other than the one they were listed for.
  OdDbObjectPtr wall = makeWall().safeOpenObject();
  EXPECT_TRUE(rows->Find(CVyString(L"Elevation - High"))->GetValue(wall).IsEmpty());
  EXPECT_TRUE(rows->Find(CVyString(L"Perimeter"))->GetValue(wall).IsEmpty());
}

// The values are found by following ids: from the slab to its style, from there to the edge style,
// and on to the profiles, whose dictionary names are shown.
TEST_F(AecpropsTest, ASlabsEdgeStylesGiveItsOverhangsAndProfileNames)
{
  module.registerProperties(2);
  OdDbDictionaryPtr named = m_db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId fascia = named->setAt(OdString(L"Fascia A"), OdDbXrecord::createObject());
  const OdDbObjectId soffit = named->setAt(OdString(L"Soffit B"), OdDbXrecord::createObject());
  AECDbSlabEdgeStylePtr edge = AECDbSlabEdgeStyle::createObject();
  edge->SetOverhang(true, 300);
  edge->SetProfiles(fascia, soffit);
  const OdDbObjectId edgeId = named->setAt(OdString(L"Edge"), edge);
  AECDbSlabStylePtr style = AECDbSlabStyle::createObject();
  // The first id is the edge style of the outline and the second that of the holes. The null
  // second id lets the test see both outcomes on one slab.
  style->SetEdgeStyles(edgeId, OdDbObjectId());
  const OdDbObjectId styleId = named->setAt(OdString(L"Slab style"), style);
  named.release();
  AECDbSlabPtr made = AECDbSlab::createObject();
  made->SetStyle(styleId);
  OdDbObjectPtr slab = add(made).safeOpenObject();
  std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(slab, false);
  auto get = [&](const char* name) {
    return rows->Find(CVyString(QString::fromLatin1(name)))->GetValue(slab);
  };
  EXPECT_EQ(get("Baseline Overhang").GetActiveItemValue().GetString().toQString(), QStringLiteral("Yes"));
  EXPECT_EQ(get("Baseline Fascia Profile").GetString().toQString(), QStringLiteral("Fascia A"));
  EXPECT_EQ(get("Baseline Soffit Profile").GetString().toQString(), QStringLiteral("Soffit B"));
  // The holes' edge style does not open: "No" and empty names.
  EXPECT_EQ(get("Non-Baseline Overhang").GetCollection()->GetCurrentIndex(), 0);
  EXPECT_TRUE(get("Non-Baseline Soffit  Profile").GetString().isEmpty());
}

// Builds a door with its own style and, if wanted, an anchor to a wall. As with the stair helpers,
// each lookup refills m_rows and so ends the life of rows found before.
class DoorTest : public AecpropsTest
{
protected:
  // A door of a style with the shape and type, on a 300 wide wall, 1200 along it and 0.5 across.
  OdDbObjectId makeDoor(int shape, int type, bool anchored = true)
  {
    AECDbDoorStylePtr style = AECDbDoorStyle::createObject();
    // The style itself checks whether shape and type go together, so a pair it does not accept
    // fails here and not later in some unrelated row.
    EXPECT_EQ(style->SetShapeAndType(shape, type), eOk);
    OdDbDictionaryPtr named = m_db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    m_style = named->setAt(OdString(L"Door style"), style);
    named.release();
    const OdDbObjectId wall = makeWall();
    AECDbDoorPtr door = AECDbDoor::createObject();
    door->SetWidth(900);
    door->SetHeight(2100);
    door->SetStyle(m_style);
    const OdDbObjectId id = add(door);
    // The offsets along and across the wall are kept by the anchor, not by the door. Without an
    // anchor the rows for them have nowhere to read or write.
    if (anchored) {
      AECDbAnchorEntToCurvePtr anchor = door->AnchorToCurve(wall);
      anchor->SetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveX, 1200);
      anchor->SetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveY, 0.5);
    }
    return id;
  }
  const CVyPropertyDescription* find(OdRxObject* object, const char* name)
  {
    m_rows = CVyPropertyBase::ListProperties(object, false);
    return m_rows ? m_rows->Find(CVyString(QString::fromLatin1(name))) : nullptr;
  }
  // The texts of a list row in the order offered; a row that answers no list gives an empty
  // result.
  QStringList choices(OdRxObject* object, const char* name)
  {
    QStringList out;
    const CVyVariant v = find(object, name)->GetValue(object);
    for (int i = 0; v.GetCollection() && i < v.GetCollection()->GetCount(); ++i)
      out << v.GetCollection()->GetAt(i)->GetValue().GetString().toQString();
    return out;
  }
  // The row must be listed for this door, as the lookup's result is used directly.
  int set(OdRxObject* object, const char* name, const CVyVariant& value)
  {
    return find(object, name)->SetValue(object, value);
  }
  AECDbDoorStylePtr style() { return m_style.safeOpenObject(); }
  OdDbObjectId m_style;
  std::unique_ptr<CVyPropertiesContainerImpl> m_rows;
};

// Shape and type restrict each other, and the two lookup functions must tell the same story from
// both sides.
TEST_F(DoorTest, ShapeAndTypeListsAdmitEachOther)
{
  struct Case
  {
    int type;
    // Types 9, 10, 13 and 14 go with the rectangular shape only, type 16 with every shape but
    // number 3, and types 1 and 20 with all six.
    int shapes;
  } byType[] = {{9, 1}, {10, 1}, {13, 1}, {14, 1}, {16, 5}, {1, 6}, {20, 6}};
  for (const Case& c : byType) {
    const auto rows = CVyDoorPE::ShapesFor(c.type);
    EXPECT_EQ(int(rows.size()), c.shapes) << c.type;
    EXPECT_EQ(rows.front().first, 0);
  }
  EXPECT_EQ(CVyDoorPE::ShapesFor(16).size(), 5u);
  for (const auto& row : CVyDoorPE::ShapesFor(16))
    EXPECT_NE(row.first, 3);
  struct ShapeCase
  {
    int shape;
    // These counts follow from the table above. The rectangular shape 0 has all 20 types. Other
    // shapes lose 9, 10, 13 and 14, which leaves 16, and shape 3 loses type 16 as well, which
    // leaves 15.
    int types;
  } byShape[] = {{0, 20}, {3, 15}, {5, 16}, {2, 16}, {10, 16}};
  for (const ShapeCase& c : byShape)
    EXPECT_EQ(int(CVyDoorPE::TypesFor(c.shape).size()), c.types) << c.shape;
  // Each entry pairs the number stored in the style with its text. The numbers begin at 1, so 0 is
  // not a type.
  EXPECT_EQ(CVyDoorPE::TypesFor(0).front().first, 1);
  EXPECT_STREQ(CVyDoorPE::TypesFor(0).front().second, "Single");
  EXPECT_STREQ(CVyDoorPE::TypesFor(0).back().second, "Communicating");
}

// A door's values live in three places: the door itself, its style and its anchor. The test
// changes them step by step on one door, and the order of the shape and type changes matters.
TEST_F(DoorTest, TheStyleAndAnchorRowsWriteWhereTheyLiveAndRefuseWhatIsNotOffered)
{
  module.registerProperties(2);
  const OdDbObjectId id = makeDoor(0, 9);
  {
    OdDbObjectPtr door = id.safeOpenObject();
    EXPECT_EQ(choices(door, "Shape"), QStringList{QStringLiteral("Rectangular")});
    // The list of types follows the present shape, which is rectangular, so all 20 are offered
    // although the list of shapes has shrunk to one.
    EXPECT_EQ(choices(door, "Type").size(), 20);
    EXPECT_EQ(set(door, "Width", CVyVariant(1000.0)), kVyPropertyRefused); // open for read
    EXPECT_TRUE(find(door, "Leaf")->IsReadOnly(door));                     // not an uneven type
    EXPECT_TRUE(find(door, "Rise")->IsReadOnly(door));                     // a rectangular door
    EXPECT_DOUBLE_EQ(find(door, "Distance X")->GetValue(door).GetDouble(), 1200);
    const CVyVariant height = find(door, "Height")->GetValue(door);
    ASSERT_NE(height.GetCollection(), nullptr);
    EXPECT_EQ(height.GetCollection()->GetCount(), 1);
  }
  OdDbObjectPtr door = id.safeOpenObject(OdDb::kForWrite);
  // Only what the lists offer: a bifold door cannot be arched; a shape outside every list neither.
  EXPECT_EQ(set(door, "Shape", chosen(5)), kVyPropertyRefused);
  // The type has to change first. Type 9 admits the rectangular shape only, so shape 7 becomes
  // available only after the move to type 11.
  EXPECT_EQ(set(door, "Type", chosen(11)), kVyPropertyTaken);
  EXPECT_EQ(style()->GetDoorType(), 11);
  EXPECT_EQ(set(door, "Shape", chosen(7)), kVyPropertyTaken);
  EXPECT_EQ(style()->GetDoorShape(), 7);
  // The door now has shape 7, so the way back to type 9 is closed until the shape is rectangular
  // again.
  EXPECT_EQ(set(door, "Type", chosen(9)), kVyPropertyRefused); // bifold is rectangular only
  EXPECT_EQ(set(door, "Type", chosen(0)), kVyPropertyRefused);
  EXPECT_EQ(set(door, "Measure To", chosen(2)), kVyPropertyRefused);
  EXPECT_EQ(set(door, "Measure To", chosen(1)), kVyPropertyTaken);
  // These sizes must be above 0, so 0 and -5 are both refused. The next group has no such limit
  // and takes -5.
  for (const char* name :
       {"Width", "Leaf", "Rise", "Frame Width", "Stop Thickness", "Door Thickness", "Threshold Height"})
    for (double v : {0.0, -5.0})
      EXPECT_EQ(set(door, name, CVyVariant(v)), kVyPropertyRefused) << name << " " << v;
  for (const char* name :
       {"Height", "Frame Thickness", "Stop Width", "Opening Percent", "Distance X", "Distance Y"})
    EXPECT_EQ(set(door, name, CVyVariant(-5.0)), kVyPropertyTaken) << name;
  EXPECT_EQ(set(door, "Threshold Height", CVyVariant(50.0)), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(find(door, "Threshold Height")->GetValue(door).GetDouble(), 50);
  // The frame set to follow the wall: the offset across the wall goes and the thickness is the wall's.
  EXPECT_EQ(set(door, "Distance Y", CVyVariant(0.5)), kVyPropertyTaken);
  EXPECT_EQ(set(door, "Adjust To Wall Thickness", chosen(1)), kVyPropertyTaken);
  EXPECT_TRUE(style()->GetAutoAdjustToWidthOfWall());
  EXPECT_DOUBLE_EQ(find(door, "Distance Y")->GetValue(door).GetDouble(), 0.0);
  // The wall now dictates the frame's thickness, so it can no longer be typed in.
  EXPECT_TRUE(find(door, "Frame Thickness")->IsReadOnly(door));
  CVyPrintInfoContext report;
  ASSERT_TRUE(CVyPrintObjectInfoPE::Report(door, report));
  const QString shown = report.ToText().toQString();
  // The report uses labels of its own: the height that the rows call "Threshold Height" appears
  // here as "Sill Height".
  EXPECT_TRUE(shown.contains(QStringLiteral("Sill Height"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("Outside of frame"))) << shown.toStdString();
}

// A door with no wall behind it: the anchor's rows still exist and read 0 but refuse values that
// an anchored door takes. Rows kept in the style go on working.
TEST_F(DoorTest, WithoutAnAnchorTheAnchorRowsReadZeroAndRefuse)
{
  module.registerProperties(2);
  OdDbObjectPtr door = makeDoor(0, 1, false).safeOpenObject(OdDb::kForWrite);
  EXPECT_DOUBLE_EQ(find(door, "Threshold Height")->GetValue(door).GetDouble(), 0.0);
  for (const char* name : {"Threshold Height", "Distance X", "Distance Y"})
    EXPECT_EQ(set(door, name, CVyVariant(10.0)), kVyPropertyRefused) << name;
  // A value that fails is refused before the style is opened for write.
  EXPECT_EQ(set(door, "Frame Width", CVyVariant(-1.0)), kVyPropertyRefused);
  // The frame width is stored in the style, so it can be set without an anchor.
  EXPECT_EQ(set(door, "Frame Width", CVyVariant(80.0)), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(style()->GetFrameWidth(), 80);
}

// A block reference anchored to an object shows that object's rows behind its own. The test covers
// a door, a mass element and no anchor at all; only the door case goes on to the values.
TEST_F(DoorTest, AMultiViewBlockReferenceAnchoredToADoorShowsTheDoorsValuesAndWritesItsComment)
{
  module.registerProperties(1);
  // Family 1 serves the mass element and family 2 the door. Both must be on for the reference to
  // find the providers of its targets.
  module.registerProperties(2);
  const OdDbObjectId doorId = makeDoor(0, 1);
  {
    AECDbAnchorEntToCurvePtr anchor = AECDbDoor::cast(doorId.safeOpenObject())->GetAnchorToCurve();
    // The anchor is an object of its own in the drawing, so it can be opened for write while the
    // door is opened only for reading.
    OdDbObjectPtr open = anchor->objectId().safeOpenObject(OdDb::kForWrite);
    AECDbAnchorEntToCurve::cast(open)->SetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveZ, 30);
  }
  AECDbMassElemPtr mass = AECDbMassElem::createObject();
  mass->SetSize(1000, 2000, 3000);
  const OdDbObjectId massId = add(mass);
  struct Case
  {
    OdDbObjectId target;
    std::vector<std::string> rows;
    // The text of the report line "Referenced Entity"; null means that no such line may appear.
    const char* kind;
  } cases[] = {
    {doorId, {"Width", "Height", "Threshold Height", "Head Height", "Comment"}, "Door"},
    {massId, {"Height", "Width", "Depth", "Comment"}, "Mass Element"},
    {OdDbObjectId(), {}, nullptr},
  };
  const size_t generic = CVyEntityPE::GenericRows().size();
  for (const Case& c : cases) {
    AECDbMvBlockRefPtr made = AECDbMvBlockRef::createObject();
    const OdDbObjectId id = add(made);
    if (!c.target.isNull())
      AECDbAnchorToRef::AnchorTo(made, c.target);
    made.release();
    OdDbObjectPtr ref = id.safeOpenObject(OdDb::kForWrite);
    std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(ref, false);
    // The reference's own two rows come first, then those of the target. "Comment" therefore
    // occurs twice for an anchored reference, once for each of the two objects.
    std::vector<std::string> expected{"Comment", "Description"};
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    EXPECT_EQ(names(rows.get(), generic), expected);
    EXPECT_EQ(rows->Find(CVyString(L"Description"))->SetValue(ref, CVyVariant(2.0)), kVyPropertyRefused);
    CVyPrintInfoContext report;
    ASSERT_TRUE(CVyPrintObjectInfoPE::Report(ref, report));
    bool line = false;
    for (const auto& l : report.GetLines())
      line = line || (l.first.toQString() == QStringLiteral("Referenced Entity") && c.kind &&
                      l.second.toQString() == QLatin1String(c.kind));
    EXPECT_EQ(line, c.kind != nullptr) << report.ToText().toQString().toStdString();
    if (c.target != doorId)
      continue;
    // The door's values read live: its group, its sill height as the threshold.
    const CVyPropertyDescription* threshold = nullptr;
    for (int i = 0; i < rows->GetCount(); ++i)
      if (rows->GetAt(i)->GetName().toQString() == QStringLiteral("Threshold Height"))
        threshold = rows->GetAt(i);
    ASSERT_NE(threshold, nullptr);
    EXPECT_EQ(threshold->GetCategory().toQString(), QStringLiteral("Door"));
    // The offset of 30 written to the door's anchor above, now read through the block reference.
    EXPECT_DOUBLE_EQ(threshold->GetValue(ref).GetDouble(), 30);
    EXPECT_TRUE(threshold->IsReadOnly(ref));
    EXPECT_EQ(threshold->SetValue(ref, CVyVariant(10.0)), kVyPropertyRefused);
    // Taken by position because two rows are called "Comment" and a search by name could answer
    // the reference's own. The door's comment is the last row.
    const CVyPropertyDescription* comment = rows->GetAt(rows->GetCount() - 1);
    EXPECT_FALSE(comment->IsReadOnly(ref));
    EXPECT_EQ(comment->SetValue(ref, CVyVariant(1.0)), kVyPropertyRefused);
    // Of the door's rows tested here this is the one that can be edited through the reference. The
    // text must land on the door, which is why it is read back below through the door's own rows.
    EXPECT_EQ(comment->SetValue(ref, CVyVariant(CVyString(L"fire exit"))), kVyPropertyTaken);
    EXPECT_EQ(comment->GetValue(ref).GetString().toQString(), QStringLiteral("fire exit"));
    OdDbObjectPtr door = doorId.safeOpenObject();
    std::unique_ptr<CVyPropertiesContainerImpl> doorRows = CVyPropertyBase::ListProperties(door, false);
    EXPECT_EQ(doorRows->Find(CVyString(L"Comment"))->GetValue(door).GetString().toQString(),
              QStringLiteral("fire exit"));
  }
}

// Reading and writing the length are not symmetric: the getter measures the straight distance of
// the first segment, while the setter replaces the whole path by a straight one along X.
TEST_F(AecpropsTest, AMembersLogicalLengthIsItsFirstChordAndWritingItStraightensThePath)
{
  module.registerProperties(4);
  AECSDbMemberPtr made = AECSDbMember::createObject();
  FacetModeler::Contour2D arc;
  // A bulge of 1 makes the segment a half circle from (0, 0) to (3, 4). Its chord is 5 while the
  // arc is about 7.85, so the expected 5 shows that the chord is measured.
  arc.appendVertex(OdGePoint2d(0, 0), 1.0, 0);
  arc.appendVertex(OdGePoint2d(3, 4), 0.0, 0);
  made->Init(arc);
  ASSERT_EQ(made->SetType(0), eOk);
  OdDbObjectPtr member = add(made).safeOpenObject(OdDb::kForWrite);
  std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(member, false);
  EXPECT_EQ(names(rows.get(), CVyEntityPE::GenericRows().size()),
            (std::vector<std::string>{"Comment", "Description", "Member type", "Start offset", "End offset",
                                      "Logical length", "Start point X", "Start point Y", "Start point Z"}));
  const CVyPropertyDescription* length = rows->Find(CVyString(L"Logical length"));
  EXPECT_DOUBLE_EQ(length->GetValue(member).GetDouble(), 5);
  EXPECT_EQ(length->SetValue(member, CVyVariant(0.0)), kVyPropertyRefused);
  EXPECT_EQ(length->SetValue(member, CVyVariant(-2.0)), kVyPropertyRefused);
  // Writing the length it already shows is not without effect: the arc is replaced by one line
  // from (0, 0) to (5, 0), and both the curve and the direction towards (3, 4) are lost.
  EXPECT_EQ(length->SetValue(member, CVyVariant(5.0)), kVyPropertyTaken);
  AECGeCompCurve2dPtr path = AECSDbMember::cast(member)->GetPath();
  ASSERT_EQ(path->GetSegmentCount(), 1);
  EXPECT_EQ(path->GetSegmentByIndex(0)->GetStartPoint(), OdGePoint2d(0, 0));
  EXPECT_EQ(path->GetSegmentByIndex(0)->GetEndPoint(), OdGePoint2d(5, 0));
  EXPECT_DOUBLE_EQ(length->GetValue(member).GetDouble(), 5);
  // The type list offers three; a tag beyond them is refused.
  const CVyPropertyDescription* type = rows->Find(CVyString(L"Member type"));
  EXPECT_EQ(type->GetValue(member).GetActiveItemValue().GetString().toQString(), QStringLiteral("Beam"));
  EXPECT_EQ(type->SetValue(member, chosen(3)), kVyPropertyRefused);
  // Tag 2 is the last of the three and reads "Brace", which the report below must show in place of
  // the "Beam" the member began with.
  EXPECT_EQ(type->SetValue(member, chosen(2)), kVyPropertyTaken);
  EXPECT_EQ(rows->Find(CVyString(L"Start point Y"))->SetValue(member, CVyVariant(-3.0)), kVyPropertyTaken);
  // The start point is the origin of the member's coordinate system. Setting one coordinate of it
  // moves the member and leaves the path alone.
  EXPECT_DOUBLE_EQ(AECSDbMember::cast(member)->GetECS().origin.y, -3);
  EXPECT_EQ(rows->Find(CVyString(L"Description"))->SetValue(member, CVyVariant(1.0)), kVyPropertyRefused);
  CVyPrintInfoContext report;
  ASSERT_TRUE(CVyPrintObjectInfoPE::Report(member, report));
  const QString shown = report.ToText().toQString();
  EXPECT_TRUE(shown.contains(QStringLiteral("Brace"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("Logical length"))) << shown.toStdString();
}

// The sizes are offered as a list holding just the present value, yet the setters also take a
// typed value, either bare or wrapped as a list entry.
TEST_F(AecpropsTest, AMassElementsSizesAreEditableAboveZeroAndReported)
{
  module.registerProperties(1);
  AECDbMassElemPtr made = AECDbMassElem::createObject();
  made->SetSize(1000, 2000, 3);
  OdDbObjectPtr mass = add(made).safeOpenObject(OdDb::kForWrite);
  std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(mass, false);
  EXPECT_EQ(names(rows.get(), CVyEntityPE::GenericRows().size()),
            (std::vector<std::string>{"Comment", "Description", "Height", "Width", "Depth"}));
  const CVyPropertyDescription* height = rows->Find(CVyString(L"Height"));
  const CVyVariant shown = height->GetValue(mass);
  ASSERT_NE(shown.GetCollection(), nullptr);
  EXPECT_EQ(shown.GetCollection()->GetCount(), 1);
  EXPECT_DOUBLE_EQ(shown.GetActiveItemValue().GetDouble(), 3.0);
  // Wraps a number as an entry with tag 0. Here the value counts and not the tag, the reverse of
  // what chosen builds.
  auto element = [](double v) { return CVyVariant(CVyVariantCollectionElement(CVyVariant(v, true), 0)); };
  EXPECT_EQ(height->SetValue(mass, element(2.5)), kVyPropertyTaken);
  EXPECT_EQ(height->SetValue(mass, element(0)), kVyPropertyRefused);
  EXPECT_EQ(height->SetValue(mass, element(-1)), kVyPropertyRefused);
  EXPECT_DOUBLE_EQ(AECDbMassElem::cast(mass)->GetHeight(), 2.5);
  EXPECT_EQ(rows->Find(CVyString(L"Width"))->SetValue(mass, CVyVariant(0.0)), kVyPropertyRefused);
  // The limit is 0 itself, with no larger minimum: 0.001 is still taken.
  EXPECT_EQ(rows->Find(CVyString(L"Depth"))->SetValue(mass, CVyVariant(0.001)), kVyPropertyTaken);
  EXPECT_EQ(rows->Find(CVyString(L"Description"))->SetValue(mass, CVyVariant(1.0)), kVyPropertyRefused);
  CVyPrintInfoContext report;
  ASSERT_TRUE(CVyPrintObjectInfoPE::Report(mass, report));
  QStringList labels;
  for (const auto& l : report.GetLines())
    labels << l.first.toQString();
  // Compares three labels from "Height" onwards, so the report must keep them together and in the
  // order of the rows.
  const int at = labels.indexOf(QStringLiteral("Height"));
  ASSERT_GE(at, 0) << labels.join('|').toStdString();
  EXPECT_EQ(labels.mid(at, 3),
            (QStringList{QStringLiteral("Height"), QStringLiteral("Width"), QStringLiteral("Depth")}));
}

// A roof slab has fewer rows than a slab, and its baseline is measured in another way.
TEST_F(AecpropsTest, ARoofSlabShowsTenReadOnlyDimensionsAndNoComment)
{
  module.registerProperties(2);
  AECDbRoofSlabPtr made = AECDbRoofSlab::createObject();
  made->SetThickness(20);
  made->SetLocation(OdGePoint3d(0, 0, 100));
  made->GetFace()->SetRawProfile({OdGePoint2dArray{OdGePoint2d(0, 0), OdGePoint2d(4000, 0),
                                                   OdGePoint2d(4000, 3000), OdGePoint2d(0, 3000)}});
  OdDbObjectPtr slab = add(made).safeOpenObject();
  {
    AECDbVarsSetupPtr vars = AECBaseDatabase(m_db).GetAECBaseSettings(true).safeOpenObject(OdDb::kForWrite);
    // The area scale also applies to roof slabs: 4000 * 3000 * 2 = 24000000. The lengths below
    // stay unscaled.
    vars->SetScaleArea(2);
  }
  EXPECT_EQ(CVyPropertyBase::GetPropertyPE(slab)->GetClassName(slab).toQString(), QStringLiteral("RoofSlab"));
  std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(slab, false);
  EXPECT_EQ(names(rows.get(), CVyEntityPE::GenericRows().size()),
            (std::vector<std::string>{"Area - Gross", "Area - Net", "Baseline Length", "Baseline Overhang",
                                      "Elevation - High", "Elevation - Low", "Non-Baseline Length",
                                      "Non-Baseline Overhang", "Perimeter", "Thickness"}));
  auto get = [&](const char* name) {
    return rows->Find(CVyString(QString::fromLatin1(name)))->GetValue(slab);
  };
  EXPECT_DOUBLE_EQ(get("Area - Gross").GetDouble(), 24000000);
  EXPECT_DOUBLE_EQ(get("Perimeter").GetDouble(), 14000);
  // Only one edge of 4000 counts as the baseline here, not the whole outline of 14000 as a slab
  // would count it.
  EXPECT_DOUBLE_EQ(get("Baseline Length").GetDouble(), 4000);
  EXPECT_DOUBLE_EQ(get("Elevation - High").GetDouble(), 120);
  EXPECT_EQ(get("Baseline Overhang").GetCollection()->GetCurrentIndex(), 0);
  EXPECT_TRUE(
    rows->Find(CVyString(L"Elevation - High"))->GetValue(AECDbWall::createObject().get()).IsEmpty());
}

// Name, texts and height can be edited; area, perimeter and volume follow from the outline and the
// height. The outline of 5000 by 4000 gives an area of 20000000 and a perimeter of 18000.
TEST_F(AecpropsTest, ASpaceShowsItsRoomAndHeightEditableAndItsScheduleValuesReadOnly)
{
  module.registerProperties(2);
  AECDbSpacePtr made = AECDbSpace::createObject();
  made->SetName(OdString(L"Office"));
  made->SetHeights(2600, 2500, 200, 100);
  made->SetOutline({OdGePoint2d(0, 0), OdGePoint2d(5000, 0), OdGePoint2d(5000, 4000), OdGePoint2d(0, 4000)});
  const OdDbObjectId id = add(made);
  made.release();
  {
    OdDbObjectPtr space = id.safeOpenObject();
    std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(space, false);
    // "Comment" stands in the list twice, once directly behind the generic rows and once among the
    // space's own. A search by name cannot tell them apart, so code that needs a certain one must
    // go by position.
    EXPECT_EQ(names(rows.get(), CVyEntityPE::GenericRows().size()),
              (std::vector<std::string>{"Comment", "Room", "Description", "Comment", "Height", "Area",
                                        "Perimeter", "Volume"}));
    EXPECT_EQ(rows->Find(CVyString(L"Room"))->GetValue(space).GetString().toQString(),
              QStringLiteral("Office"));
    EXPECT_DOUBLE_EQ(rows->Find(CVyString(L"Area"))->GetValue(space).GetDouble(), 20000000);
    EXPECT_DOUBLE_EQ(rows->Find(CVyString(L"Perimeter"))->GetValue(space).GetDouble(), 18000);
    EXPECT_TRUE(rows->Find(CVyString(L"Volume"))->IsReadOnly(space));
    // Open for read only: the room keeps its name.
    EXPECT_EQ(rows->Find(CVyString(L"Room"))->SetValue(space, CVyVariant(CVyString(L"Store"))),
              kVyPropertyRefused);
  }
  OdDbObjectPtr space = id.safeOpenObject(OdDb::kForWrite);
  std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(space, false);
  EXPECT_EQ(rows->Find(CVyString(L"Room"))->SetValue(space, CVyVariant(CVyString(L"Store"))),
            kVyPropertyTaken);
  EXPECT_EQ(rows->Find(CVyString(L"Description"))->SetValue(space, CVyVariant(3.0)), kVyPropertyRefused);
  EXPECT_EQ(rows->Find(CVyString(L"Height"))->SetValue(space, CVyVariant(2800.0)), kVyPropertyTaken);
  // The "Height" row writes the base height of the space.
  EXPECT_DOUBLE_EQ(AECDbSpace::cast(space)->GetBaseHeight(), 2800);
  CVyPrintInfoContext report;
  ASSERT_TRUE(CVyPrintObjectInfoPE::Report(space, report));
  const QString shown = report.ToText().toQString();
  EXPECT_TRUE(shown.contains(QStringLiteral("Overall space height"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("Base perimeter"))) << shown.toStdString();
}

// A zone shows totals over the spaces it holds. With a single room of 5000 by 4000 the sums equal
// that room's own area and perimeter.
TEST_F(AecpropsTest, AZoneJoinsItsModifiersByParagraphsAndCountsItsSpaces)
{
  module.registerProperties(2);
  OdDbDictionaryPtr named = m_db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  AECSpaceOverrideCalculationModifierPtr modifiers = AECSpaceOverrideCalculationModifier::createObject();
  // The modifiers are added in this order, and the joined text must keep it. The names shown are
  // those of the dictionary entries.
  for (const wchar_t* name : {L"Net", L"Balcony"})
    modifiers->AddModifier(named->setAt(OdString(name), AECDbCalculationModifierStyle::createObject()));
  named.release();
  AECDbSpacePtr room = AECDbSpace::createObject();
  room->SetOutline({OdGePoint2d(0, 0), OdGePoint2d(5000, 0), OdGePoint2d(5000, 4000), OdGePoint2d(0, 4000)});
  const OdDbObjectId roomId = add(room);
  AECDbZonePtr made = AECDbZone::createObject();
  made->SetName(OdString(L"North"));
  made->AddSpace(roomId);
  made->AddOverride(modifiers);
  OdDbObjectPtr zone = add(made).safeOpenObject(OdDb::kForWrite);
  std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(zone, false);
  const std::vector<std::string> listed = names(rows.get(), CVyEntityPE::GenericRows().size());
  ASSERT_EQ(listed.size(), 21u);
  EXPECT_EQ(listed[0], "Name");
  // Samples at fixed positions pin the order of the 21 rows without listing them all; index 20 is
  // the last one.
  EXPECT_EQ(listed[11], "Base Volume");
  EXPECT_EQ(listed[12], "Calculation Modifier");
  EXPECT_EQ(listed[20], "Gross Calculated Perimeter");
  auto get = [&](const char* name) {
    return rows->Find(CVyString(QString::fromLatin1(name)))->GetValue(zone);
  };
  // The separator is a backslash followed by P, the paragraph mark of multiline text in drawings,
  // so each modifier appears on a line of its own.
  EXPECT_EQ(get("Calculation Modifier").GetString().toQString(), QStringLiteral("Net\\PBalcony"));
  // Spaces and zones inside the zone are counted separately; the room does not count as a zone.
  EXPECT_EQ(get("Number of Spaces").GetInt32(), 1);
  EXPECT_EQ(get("Number of Zones").GetInt32(), 0);
  EXPECT_DOUBLE_EQ(get("Base Area").GetDouble(), 20000000);
  EXPECT_DOUBLE_EQ(get("Gross Calculated Perimeter").GetDouble(), 18000);
  const CVyPropertyDescription* name = rows->Find(CVyString(L"Name"));
  EXPECT_EQ(name->SetValue(zone, CVyVariant(2.0)), kVyPropertyRefused);
  EXPECT_EQ(name->SetValue(zone, CVyVariant(CVyString(L"South"))), kVyPropertyTaken);
  EXPECT_EQ(get("Name").GetString().toQString(), QStringLiteral("South"));
  EXPECT_TRUE(rows->Find(CVyString(L"Base Area"))->IsReadOnly(zone));
  // The extractor is given a space instead of a zone. It must answer an empty value, even though a
  // space has an area of its own.
  EXPECT_TRUE(ExtractZoneAutomaticDimension(room.get(), OdString(L"Base Area")).IsEmpty());
}
} // namespace
} // namespace noru::test
