// The grips of authoring entities through the grip extensions the module attaches: which points
// each family offers, what a move changes, and the labels keeping their offsets.
#include "moduletestsupport.h"

#include "Custblocks/GripPoints/VyAuthoringEntityGripPoints.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbEntity.h"
#include "Custblocks/Database/VyCustBlockAction.h"
#include "Custblocks/Database/VyCustBlockLinearParameter.h"
#include "Custblocks/Database/VyCustBlockMoveAction.h"
#include "Custblocks/Database/VyCustBlockScaleAction.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "DbGripPoints.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace noru::test::custblocks;

namespace
{
OdArray<OdGePoint3d> pts(std::initializer_list<OdGePoint3d> list)
{
  OdArray<OdGePoint3d> out;
  for (const OdGePoint3d& p : list)
    out.append(p);
  return out;
}

template <typename T>
OdSmartPtr<T> make()
{
  return OdSmartPtr<T>::cast(T::desc()->create().get());
}

OdDbGripIndexArray indices(std::initializer_list<int> list)
{
  OdDbGripIndexArray out;
  for (int i : list)
    out.append(i);
  return out;
}

class AuthoringGripsTest : public ModuleTest
{
protected:
  void SetUp() override
  {
    ModuleTest::SetUp();
    VyCustBlockModuleRegistry::Init();
  }
  static OdDbGripPointsPEPtr gripsOf(const OdDbEntity* entity)
  {
    return OdDbGripPointsPE::cast(entity->isA()->getX(OdDbGripPointsPE::desc()).get());
  }
  static OdGePoint3dArray gripPoints(const OdDbEntity* entity)
  {
    OdGePoint3dArray points;
    EXPECT_EQ(gripsOf(entity)->getGripPoints(entity, points), eOk);
    return points;
  }
};

TEST_F(AuthoringGripsTest, ParameterEntitiesOfferTheirPointsThenLabelsButAPolarsLastLabel)
{
  const struct
  {
    OdRxClass* cls;
    unsigned grips;
  } rows[] = {
    {CVyDbCustBlockLinearParameterEntity::desc(), 2 + 1},
    {CVyDbCustBlockPolarParameterEntity::desc(), 2 + 1},
    {CVyDbCustBlockXYParameterEntity::desc(), 4 + 2},
    {CVyDbCustBlockBasePointParameterEntity::desc(), 1},
  };
  for (const auto& row : rows) {
    CVyDbCustBlockParameterEntityPtr entity = CVyDbCustBlockParameterEntity::cast(row.cls->create().get());
    ASSERT_FALSE(gripsOf(entity.get()).isNull()) << OdString(row.cls->name()).toUtf8().c_str();
    EXPECT_EQ(gripPoints(entity.get()).size(), row.grips) << OdString(row.cls->name()).toUtf8().c_str();
  }
  // The polar's last label still snaps as an insertion point.
  auto polar = make<CVyDbCustBlockPolarParameterEntity>();
  OdGePoint3dArray snaps;
  gripsOf(polar.get())->getOsnapPoints(polar.get(), OdDb::kOsModeIns, 0, OdGePoint3d(), OdGePoint3d(),
                                       OdGeMatrix3d::kIdentity, snaps);
  EXPECT_EQ(snaps.size(), 2u);
  snaps.clear();
  gripsOf(polar.get())->getOsnapPoints(polar.get(), OdDb::kOsModeEnd, 0, OdGePoint3d(), OdGePoint3d(),
                                       OdGeMatrix3d::kIdentity, snaps);
  EXPECT_EQ(snaps.size(), 2u);
  snaps.clear();
  gripsOf(polar.get())->getOsnapPoints(polar.get(), OdDb::kOsModeMid, 0, OdGePoint3d(), OdGePoint3d(),
                                       OdGeMatrix3d::kIdentity, snaps);
  EXPECT_TRUE(snaps.isEmpty());
}

TEST_F(AuthoringGripsTest, MovingADefinitionPointKeepsTheLabelOffsetAndALabelMoveKeepsThePoints)
{
  auto rotation = make<CVyDbCustBlockRotationParameterEntity>();
  rotation->SetDefinitionPoints(pts({OdGePoint3d(0, 0, 0), OdGePoint3d(2, 0, 0), OdGePoint3d(0, 2, 0)}));
  rotation->SetLabelPosition(0, OdGePoint3d(0, 5, 0));
  auto offset = [&] {
    const OdArray<OdGePoint3d>& p = rotation->GetDefinitionPoints();
    return rotation->GetLabelPosition(0).distanceTo(p[0]) - p[1].distanceTo(p[0]);
  };
  const double before = offset();
  ASSERT_GT(before, 0.5);
  // The centre moves: the radius shrinks, the label keeps its distance outside the circle.
  ASSERT_EQ(gripsOf(rotation.get())->moveGripPointsAt(rotation.get(), indices({0}), OdGeVector3d(1, 0, 0)), eOk);
  EXPECT_TRUE(rotation->GetDefinitionPoints()[0].isEqualTo(OdGePoint3d(1, 0, 0)));
  EXPECT_NEAR(offset(), before, 1e-9);

  // The label itself moves: the points stay and no offset is put back.
  const OdArray<OdGePoint3d> points = rotation->GetDefinitionPoints();
  const OdGePoint3d label = rotation->GetLabelPosition(0);
  gripsOf(rotation.get())->moveGripPointsAt(rotation.get(), indices({3}), OdGeVector3d(0, 1, 0));
  EXPECT_TRUE(rotation->GetDefinitionPoints()[1].isEqualTo(points[1]));
  EXPECT_FALSE(rotation->GetLabelPosition(0).isEqualTo(label));

  // Indices outside the layout are skipped.
  const OdGePoint3d labelNow = rotation->GetLabelPosition(0);
  gripsOf(rotation.get())->moveGripPointsAt(rotation.get(), indices({-1, 9}), OdGeVector3d(5, 5, 0));
  EXPECT_TRUE(rotation->GetLabelPosition(0).isEqualTo(labelNow));
  EXPECT_TRUE(rotation->GetDefinitionPoints()[0].isEqualTo(points[0]));
}

TEST_F(AuthoringGripsTest, GripEntitiesMoveByTheOffsetAndAFixedOneOffersNone)
{
  auto base = make<CVyDbCustBlockBaseGripEntity>();
  base->SetPosition(OdGePoint3d(1, 1, 0));
  EXPECT_EQ(gripPoints(base.get()).size(), 1u);
  gripsOf(base.get())->moveGripPointsAt(base.get(), OdDbGripIndexArray(), OdGeVector3d(2, 0, 0));
  EXPECT_TRUE(base->GetPosition().isEqualTo(OdGePoint3d(3, 1, 0)));

  auto alignment = make<CVyDbCustBlockAlignmentGripEntity>();
  EXPECT_TRUE(gripPoints(alignment.get()).isEmpty());

  // Grip data is not offered: the point forms are the only ones.
  OdDbGripDataPtrArray data;
  EXPECT_EQ(gripsOf(base.get())->getGripPoints(base.get(), data, 1.0, 5, OdGeVector3d::kZAxis, 0), eNotImplementedYet);
  EXPECT_TRUE(data.isEmpty());
}

TEST_F(AuthoringGripsTest, AnActionEntityWithoutItsGraphOffersNothing)
{
  auto scale = make<CVyDbCustBlockScaleActionEntity>();
  OdGePoint3dArray points;
  EXPECT_EQ(gripsOf(scale.get())->getGripPoints(scale.get(), points), eOk) << "not in a drawing";
  EXPECT_TRUE(points.isEmpty());
  EXPECT_EQ(gripsOf(scale.get())->moveGripPointsAt(scale.get(), indices({0}), OdGeVector3d(1, 0, 0)), eOk);
}

TEST_F(AuthoringGripsTest, AnActionsFrameCornersMoveTheFrameAndAnIndependentBaseFollowsThem)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  OdDbDictionaryPtr named = drawing->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  const OdDbObjectId graphId = named->setAt(L"GRIPS_GRAPH", graph);
  CVyCustBlockLinearParameterPtr length = CVyCustBlockLinearParameter::createObject();
  graph->AppendNode(length);
  CVyCustBlockStretchActionPtr stretch = CVyCustBlockStretchAction::createObject();
  graph->AppendNode(stretch);
  stretch->SetParameter(length->GetElementId());
  OdArray<OdGePoint3d> frame;
  frame.append(OdGePoint3d(8, -1, 0));
  frame.append(OdGePoint3d(12, 1, 0));
  stretch->SetSelectionDefinition(0, &frame, false);
  CVyCustBlockScaleActionPtr scale = CVyCustBlockScaleAction::createObject();
  graph->AppendNode(scale);
  scale->SetParameter(length->GetElementId());
  const int stretchId = stretch->GetElementId();
  const int scaleId = scale->GetElementId();
  graph.release();
  named.release();

  OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  auto stretchEntity = make<CVyDbCustBlockStretchActionEntity>();
  stretchEntity->SetAssociatedGraph(graphId);
  stretchEntity->SetAssociatedElement(stretchId);
  space->appendOdDbEntity(stretchEntity);
  EXPECT_EQ(gripPoints(stretchEntity.get()).size(), 2u) << "the frame's two corners";
  ASSERT_EQ(gripsOf(stretchEntity.get())->moveGripPointsAt(stretchEntity.get(), indices({0}), OdGeVector3d(-1, 0, 0)),
            eOk);
  {
    CVyDbCustBlockGraphPtr read = CVyDbCustBlockGraph::cast(graphId.openObject().get());
    CVyCustBlockActionPtr moved = CVyCustBlockAction::cast(read->GetNode(stretchId).get());
    ASSERT_TRUE(moved->IsRectangleSelection(0)) << "a frame stays a frame";
    EXPECT_TRUE(moved->GetSelectionDefinition(0)[0].isEqualTo(OdGePoint3d(7, -1, 0)));
    EXPECT_TRUE(moved->GetSelectionDefinition(0)[1].isEqualTo(OdGePoint3d(12, 1, 0)));
  }

  auto scaleEntity = make<CVyDbCustBlockScaleActionEntity>();
  scaleEntity->SetAssociatedGraph(graphId);
  scaleEntity->SetAssociatedElement(scaleId);
  space->appendOdDbEntity(scaleEntity);
  scaleEntity->SetBaseDependent(true);
  EXPECT_TRUE(gripPoints(scaleEntity.get()).isEmpty()) << "a dependent base offers no grip";
  scaleEntity->SetBaseDependent(false);
  scaleEntity->SetBaseOffset(OdGeVector3d(2, 3, 0));
  const OdGePoint3dArray base = gripPoints(scaleEntity.get());
  ASSERT_EQ(base.size(), 1u);
  EXPECT_TRUE(base[0].isEqualTo(OdGePoint3d(2, 3, 0)));
  // Listed twice, the base moves once.
  gripsOf(scaleEntity.get())->moveGripPointsAt(scaleEntity.get(), indices({0, 0}), OdGeVector3d(1, 0, 0));
  EXPECT_TRUE(scaleEntity->GetBaseOffset().isEqualTo(OdGeVector3d(3, 3, 0)));

  // In a drawing, an action whose graph is gone answers a null object.
  auto lost = make<CVyDbCustBlockMoveActionEntity>();
  lost->SetAssociatedElement(999);
  space->appendOdDbEntity(lost);
  OdGePoint3dArray none;
  EXPECT_EQ(gripsOf(lost.get())->getGripPoints(lost.get(), none), eNullObjectPointer);
  EXPECT_TRUE(none.isEmpty());
}
} // namespace
