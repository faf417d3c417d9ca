// The "Custom" rows of references of customizable blocks in the property palette: which
// references get them and in what order, what each row reads and hands to the reference's own
// graph at the reference's scale (distances scaled, angles not), the choice lists of value lists
// and states, and the refusals that leave the parameter alone.
#include "moduletestsupport.h"

#include "Custblocks/Properties/VyBlockInstancePE.h"
#include "Custblocks/Database/VyCustBlockEditorHelper.h"
#include "Custblocks/Database/VyCustBlockFlipParameter.h"
#include "Custblocks/Database/VyCustBlockMoveAction.h"
#include "Custblocks/Database/VyCustBlockParameterValueInfo.h"
#include "Custblocks/Database/VyCustBlockRotationParameter.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"

#include "DbBlockReference.h"
#include "cvyproperties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace noru::test::custblocks;

namespace
{
using VI = CVyCustBlockParameterValueInfo;

// Runs property rows against a live block reference. The setup adds a rotation parameter that
// drives a move action to a master block and places a reference of that block. A test sets the
// scale, lists the rows, finds one by element id and value index, then writes through it and
// checks the outcome in the reference's own graph. The rows belong to the container that list()
// returns, so a test must keep that container while it uses them. The reference is kept as an id
// and opened afresh by the helpers.
class BlockInstancePropertiesTest : public ModuleTest
{
protected:
  void SetUp() override
  {
    ModuleTest::SetUp();
    drawing = newDrawing();
    document = &openDocument(drawing);
    master = makeMaster(drawing);
    {
      // An angle to read and write beside the distances.
      CVyDbCustBlockGraphPtr graph = service()->GetGraph(master, OdDb::kForWrite);
      CVyCustBlockRotationParameterPtr turn = CVyCustBlockRotationParameter::createObject();
      graph->AppendNode(turn);
      // Points 1 and 2 coincide, so the parameter starts unturned about the origin, with an arm of
      // length 5.
      turn->SetDefinedPosition(0, OdGePoint3d(0, 0, 0));
      turn->SetDefinedPosition(1, OdGePoint3d(5, 0, 0));
      turn->SetDefinedPosition(2, OdGePoint3d(5, 0, 0));
      // Defined, current and updated positions are made equal, so the parameter starts at rest
      // with no difference between them.
      for (unsigned i = 0; i < 3; ++i) {
        turn->SetCurrentPosition(i, turn->GetDefinedPosition(i));
        turn->SetUpdatedPosition(i, turn->GetDefinedPosition(i));
      }
      // The id is taken once the node is in the graph. It is the key by which row() and stored()
      // find this parameter later.
      rotation = turn->GetElementId();
      // Rows of a parameter that drives nothing are read-only.
      CVyCustBlockMoveActionPtr action = CVyCustBlockMoveAction::createObject();
      graph->AppendNode(action);
      turn->AddConnection(action->GetElementId(), false, true);
      action->SetParameter(rotation);
      // Index 2 ties the move to the end point that turns, not to the centre at index 0.
      action->SetParameterPointIndex(2);
    }
    reference = makeReference(drawing, master, OdGePoint3d(100, 0, 0));
  }
  void TearDown() override
  {
    // The fixture lets go of the drawing before the base teardown runs, because the drawing holds
    // objects of the module's classes.
    drawing.release();
    ModuleTest::TearDown();
  }

  // The smart pointer keeps the reference open for as long as it lives. A helper that holds it in
  // a local therefore closes the reference on return, and the next helper can open it again.
  OdDbBlockReferencePtr open(OdDb::OpenMode mode = OdDb::kForWrite)
  {
    return OdDbBlockReference::cast(reference.openObject(mode).get());
  }
  void scale(double x, double y, double z) { open()->setScaleFactors(OdGeScale3d(x, y, z)); }
  std::unique_ptr<CVyPropertiesContainerImpl> list()
  {
    OdDbBlockReferencePtr ref = open();
    return CVyPropertyBase::ListProperties(ref.get());
  }
  // Keeps the listing order, which the first test relies on. A null container gives an empty
  // result, and the dynamic_cast drops rows of other kinds. The pointers are borrowed from the
  // container.
  std::vector<const CVyCustBlockPropertyDescription*> custom(const CVyPropertiesContainerImpl* rows)
  {
    std::vector<const CVyCustBlockPropertyDescription*> found;
    for (int i = 0; rows && i < rows->GetCount(); ++i)
      if (auto* row = dynamic_cast<const CVyCustBlockPropertyDescription*>(rows->GetAt(i)))
        found.push_back(row);
    return found;
  }
  // The value index tells apart the rows of one element, such as the X and Y of a point. The
  // answer is null when no custom row matches, so tests check it before use.
  const CVyCustBlockPropertyDescription* row(const CVyPropertiesContainerImpl* rows, int element,
                                             unsigned index = 0)
  {
    for (auto* r : custom(rows))
      if (r->GetElementId() == element && r->GetValueIndex() == index)
        return r;
    return nullptr;
  }
  // The parameter's value in the reference's own graph, unscaled.
  double stored(int element, unsigned index = 0)
  {
    // Goes past the property row to the graph, so a scaling mistake made both in reading and in
    // writing cannot cancel itself out. The element must be the id of a parameter in that graph.
    OdDbBlockReferencePtr ref = open(OdDb::kForRead);
    std::unique_ptr<CVyCustBlockEditorHelper> helper(service()->CreateEditorHelper(ref.get()));
    CVyDbCustBlockGraphPtr graph = helper->GetRepresentation(OdDb::kForRead);
    return CVyCustBlockParameter::cast(graph->GetNode(element).get())->GetValue(index)->getDouble();
  }
  CVyVariant read(const CVyPropertyDescription* r)
  {
    OdDbBlockReferencePtr ref = open();
    return r->GetValue(ref.get());
  }
  // Passes the row's result code through: the tests expect 5100 for an accepted write and -5001
  // for a refused one.
  int write(const CVyPropertyDescription* r, const CVyVariant& value)
  {
    OdDbBlockReferencePtr ref = open();
    return r->SetValue(ref.get(), value);
  }
  // Value sets belong to the block: a reference made afterwards offers them.
  void setMasterList(std::initializer_list<double> values)
  {
    {
      // The inner scope closes the block's graph before a reference is made from the block.
      CVyDbCustBlockGraphPtr graph = service()->GetGraph(master, OdDb::kForWrite);
      CVyCustBlockParameterPtr p = CVyCustBlockParameter::cast(graph->GetNode(linear).get());
      OdArray<double> list;
      for (double v : values)
        list.append(v);
      p->GetValueInfoForModify(0)->SetList(list, p);
    }
    // This replaces the fixture's reference with a new one. Scale factors and row lists made
    // before this call belong to the old reference, so call scale() and list() afterwards.
    reference = makeReference(drawing, master, OdGePoint3d(200, 0, 0));
  }

  CVyDatabaseImplPtr drawing;
  noru::test::documents::FakeDocument* document = nullptr;
  OdDbObjectId master, reference;
  int rotation = 0;
};

TEST_F(BlockInstancePropertiesTest, OnlyEvenlyScaledCustomizableReferencesGetCustomRowsVisibilityFirst)
{
  struct Row
  {
    double x, y, z;
    bool shown;
  };
  // Evenness is judged with the sign: -2, 2, 2 has equal magnitudes and is still refused, while 2,
  // 2, 2 passes.
  const Row table[] = {{1, 1, 1, true}, {1, 2, 1, false}, {2, 2, 2, true}, {-2, 2, 2, false}};
  for (const Row& r : table) {
    scale(r.x, r.y, r.z);
    std::unique_ptr<CVyPropertiesContainerImpl> rows = list();
    ASSERT_TRUE(rows);
    const auto found = custom(rows.get());
    EXPECT_EQ(!found.empty(), r.shown) << r.x << "," << r.y << "," << r.z;
    if (found.empty())
      continue;
    EXPECT_EQ(found.front()->GetElementId(), visibility) << "the visibility state comes first";
    for (auto* c : found)
      EXPECT_EQ(c->GetCategory(), CVyString(QStringLiteral("Custom")));
    EXPECT_NE(row(rows.get(), linear), nullptr);
    EXPECT_NE(row(rows.get(), rotation), nullptr);
    // The point's position is offered as its X and Y, never as the position itself.
    int pointRows = 0;
    for (auto* c : found)
      if (c->GetElementId() == point)
        ++pointRows;
    EXPECT_EQ(pointRows, 2);
  }
  // The wrapped extension's rows come first, and a listing lists each custom row once.
  scale(1, 1, 1);
  std::unique_ptr<CVyPropertiesContainerImpl> rows = list();
  const auto found = custom(rows.get());
  std::vector<std::pair<int, unsigned>> keys;
  for (auto* c : found)
    keys.emplace_back(c->GetElementId(), c->GetValueIndex());
  // adjacent_find compares neighbours alone, so the keys are sorted first to bring duplicates
  // together.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

TEST_F(BlockInstancePropertiesTest, DistancesFollowTheScaleAndAnglesDoNot)
{
  scale(2, 2, 2);
  std::unique_ptr<CVyPropertiesContainerImpl> rows = list();
  const CVyPropertyDescription* distance = row(rows.get(), linear);
  ASSERT_NE(distance, nullptr);
  // The stored distance is 10, which reads as 20 at scale 2. Writing 30 stores 30 / 2 = 15, and
  // that reads as 30 again.
  EXPECT_DOUBLE_EQ(read(distance).GetDouble(), 20);
  EXPECT_EQ(write(distance, CVyVariant(30.0)), 5100);
  EXPECT_DOUBLE_EQ(stored(linear), 15);
  EXPECT_DOUBLE_EQ(read(distance).GetDouble(), 30);

  const CVyPropertyDescription* angle = row(rows.get(), rotation);
  ASSERT_NE(angle, nullptr);
  EXPECT_EQ(angle->GetType().GetGUID(), CVyString(CVyPropertyType::kOrientGUID));
  const double before = stored(rotation);
  EXPECT_DOUBLE_EQ(read(angle).GetDouble(), before) << "an angle is the same at any scale";
  // The temporary returned by open() lives until the end of the full expression, so the reference
  // stays open during the call.
  EXPECT_FALSE(angle->IsReadOnly(open().get()));
  // Had the angle been treated like a distance, scale 2 would have stored 0.25 here instead of
  // 0.5.
  ASSERT_EQ(write(angle, CVyVariant(0.5)), 5100);
  EXPECT_NEAR(stored(rotation), 0.5, 1e-9) << "written unscaled";
  EXPECT_NEAR(read(angle).GetDouble(), 0.5, 1e-9);
}

TEST_F(BlockInstancePropertiesTest, AValueListReadsScaledChoicesAndAChoiceHandsTheUnscaledValue)
{
  // The order matters: the list has to be on the block before the new reference is made, and the
  // scale has to be set on that new reference.
  setMasterList({10, 20, 30});
  scale(2, 2, 2);
  std::unique_ptr<CVyPropertiesContainerImpl> rows = list();
  const CVyPropertyDescription* distance = row(rows.get(), linear);
  ASSERT_NE(distance, nullptr);
  EXPECT_EQ(distance->GetType().GetKind(), CVyVariant::kCollection);
  CVyVariant value = read(distance);
  const CVyVariantCollection* choices = value.GetCollection();
  ASSERT_NE(choices, nullptr);
  ASSERT_EQ(choices->GetCount(), 3);
  // The choices are texts of the scaled values: 10, 20 and 30 times 2.
  EXPECT_EQ(choices->GetAt(0)->GetValue().GetString(), CVyString(QStringLiteral("20")));
  EXPECT_EQ(choices->GetAt(1)->GetValue().GetString(), CVyString(QStringLiteral("40")));
  EXPECT_EQ(choices->GetAt(2)->GetValue().GetString(), CVyString(QStringLiteral("60")));
  EXPECT_EQ(choices->GetCurrentIndex(), 0) << "the current 10 is the first entry";
  // The element carries an empty value, so the index alone decides. Entry 2 is 30 in the unscaled
  // list; storing the shown text would give 60, and dividing the list value by the scale would
  // give 15.
  EXPECT_EQ(write(distance, CVyVariant(CVyVariantCollectionElement(CVyVariant(), 2))), 5100);
  EXPECT_DOUBLE_EQ(stored(linear), 30) << "the list's own value, not the scaled one";
  EXPECT_EQ(read(distance).GetCollection()->GetCurrentIndex(), 2);
}

TEST_F(BlockInstancePropertiesTest, WritesOfNoUseAreRefusedAndChangeNothing)
{
  std::unique_ptr<CVyPropertiesContainerImpl> rows = list();
  const CVyPropertyDescription* distance = row(rows.get(), linear);
  const CVyPropertyDescription* mirror = row(rows.get(), flip);
  ASSERT_NE(distance, nullptr);
  ASSERT_NE(mirror, nullptr);
  // Taken before the refused writes, to show that a refusal leaves the parameter as it was and not
  // merely that it returns an error.
  const double before = stored(linear);
  struct Row
  {
    const char* what;
    const CVyPropertyDescription* row;
    CVyVariant value;
  };
  // No value list is set in this test, so even choice 0 has nothing to point at. NaN has the right
  // type for a distance and is refused for its value, while the flip state takes a choice and not
  // a plain number.
  const Row table[] = {
    {"empty value", distance, CVyVariant()},
    {"text for a distance", distance, CVyVariant(CVyString(QStringLiteral("wide")))},
    {"choice of a list the value set has not", distance,
     CVyVariant(CVyVariantCollectionElement(CVyVariant(), 0))},
    {"not a number", distance, CVyVariant(std::nan(""))},
    {"a number for a flip state", mirror, CVyVariant(1.0)},
  };
  for (const Row& r : table)
    EXPECT_EQ(write(r.row, r.value), -5001) << r.what;
  EXPECT_DOUBLE_EQ(stored(linear), before);
  // The scale is even, so evenness is not the reason for the refusal: unscaling 5 would give 5e12.
  // The row was listed at scale 1, which shows that the scale is looked at when the value is
  // written.
  scale(1e-12, 1e-12, 1e-12);
  EXPECT_EQ(write(distance, CVyVariant(5.0)), -5001) << "a scale of about 0";
  EXPECT_DOUBLE_EQ(stored(linear), before);
}

TEST_F(BlockInstancePropertiesTest, StatesReadAsChoiceListsAndAChoiceSetsTheState)
{
  std::unique_ptr<CVyPropertiesContainerImpl> rows = list();
  const CVyPropertyDescription* states = row(rows.get(), visibility);
  ASSERT_NE(states, nullptr);
  CVyVariant value = read(states);
  ASSERT_NE(value.GetCollection(), nullptr);
  ASSERT_EQ(value.GetCollection()->GetCount(), 2);
  EXPECT_EQ(value.GetCollection()->GetAt(1)->GetValue().GetString(), CVyString(QStringLiteral("B")));
  // Again the index alone selects the state, since the value in the element is empty.
  EXPECT_EQ(write(states, CVyVariant(CVyVariantCollectionElement(CVyVariant(), 1))), 5100);
  EXPECT_EQ(read(states).GetCollection()->GetCurrentIndex(), 1);

  const CVyPropertyDescription* mirror = row(rows.get(), flip);
  ASSERT_NE(mirror, nullptr);
  EXPECT_EQ(read(mirror).GetCollection()->GetCount(), 2);
  // Index 5 lies past the two entries and is still accepted; it reads back as 1.
  EXPECT_EQ(write(mirror, CVyVariant(CVyVariantCollectionElement(CVyVariant(), 5))), 5100);
  EXPECT_EQ(read(mirror).GetCollection()->GetCurrentIndex(), 1) << "any state but 0 is flipped";
}

TEST_F(BlockInstancePropertiesTest, OtherReferencesGoToTheWrappedExtensionWhichComesBackAtTheEnd)
{
  CVyPropertyBlockInstancePE& pe = CVyPropertyBlockInstancePE::Module();
  OdDbBlockReferencePtr ref = open();
  EXPECT_EQ(pe.GetPropertyPEOverride(ref.get()), &pe);
  OdDbBlockReferencePtr plain = OdDbBlockReference::createObject();
  // Model space stands in as a block that is not customizable, so the override has to hand back
  // the wrapped extension.
  plain->setBlockTableRecord(drawing->getModelSpaceId());
  EXPECT_EQ(pe.GetPropertyPEOverride(plain.get()), pe.GetOriginal());
  OdRxObjectPtr attached = OdDbBlockReference::desc()->getX(CVyPropertyBase::desc());
  EXPECT_EQ(attached.get(), &pe);
  // Held by a smart pointer across Uninit, so the comparison below has a live object to compare
  // with.
  OdRxObjectPtr original = pe.GetOriginal();
  pe.Uninit();
  attached = OdDbBlockReference::desc()->getX(CVyPropertyBase::desc());
  EXPECT_EQ(attached.get(), original.get());
  // Installs the extension again, so the test ends in the state in which the setup left it.
  pe.Init();
  EXPECT_EQ(OdDbBlockReference::desc()->getX(CVyPropertyBase::desc()).get(), &pe);
}
} // namespace
