// The block-editor commands' base and the parameter kinds' extensions with the module registered:
// the kind tables and the activities each element kind takes, the refusal texts of the element
// pick, and the rotation's conversions, preview and label offsets.
#include "moduletestsupport.h"

#include "Custblocks/commands/VyCommandBBase.h"
#include "Custblocks/Database/VyCustBlockAction.h"
#include "Custblocks/Database/VyCustBlockArrayAction.h"
#include "Custblocks/Utils/VyCustBlockElementUtils.h"
#include "Custblocks/Database/VyCustBlockMoveAction.h"
#include "Custblocks/Database/VyCustBlockScaleAction.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "Custblocks/Database/VyCustBlockLinearParameter.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace noru::test::custblocks;

namespace
{
// Looks up the utility extension of an element kind by its class and checks what the block-editor
// commands get from it: activities, texts, converted points, label offsets and grips. Most of the
// checks work on entities created in memory from a point array. The grip test needs a drawing
// because child entities are appended to it, and the last test needs a graph because a visibility
// parameter gets its first state there. The lookups depend on the module being registered, which
// the setup sees to.
class CommandBaseTest : public ModuleTest
{
protected:
  void SetUp() override
  {
    ModuleTest::SetUp();
    // Calling Init while the module is already loaded changes nothing, so this call is harmless
    // after the base setup and makes the need for registration plain.
    VyCustBlockModuleRegistry::Init();
  }

  // The cast gives null when the class has no parameter extension, as with an action entity, so a
  // test that expects one checks for null or relies on the kind being a parameter.
  static OdSmartPtr<CVyCustBlockParameterUtilsPE> utilsOf(OdRxClass* entityClass)
  {
    return CVyCustBlockParameterUtilsPE::cast(CVyCustBlockElementUtilsPE::GetUtils(entityClass).get());
  }
  static OdSmartPtr<CVyCustBlockRotationParameterUtilsPE> rotation()
  {
    return CVyCustBlockRotationParameterUtilsPE::cast(
      CVyCustBlockElementUtilsPE::GetUtils(CVyDbCustBlockRotationParameterEntity::desc()).get());
  }
  // Keeps the table order, so comparing the result checks the order of the activities as well as
  // their presence.
  static std::vector<std::string> keywordsOf(const CVyCommandBBase::ElementInfoList& rows)
  {
    std::vector<std::string> words;
    for (const auto& row : rows)
      words.push_back(row.globalKeyword.toQString().toStdString());
    return words;
  }
};

TEST_F(CommandBaseTest, ElementKindsTakeTheirActivitiesInTableOrder)
{
  const CVyCommandBBase::ElementInfoList kinds = CVyCommandBBase::GetParameterInfo();
  ASSERT_EQ(kinds.size(), 10u);
  for (const auto& row : kinds) {
    ASSERT_NE(row.cls, nullptr) << row.globalKeyword.toQString().toStdString();
    EXPECT_FALSE(utilsOf(row.cls).isNull()) << row.globalKeyword.toQString().toStdString();
  }
  // Capitals mark the letters that serve as a keyword's short form, so the odd casing is part of
  // what is compared. The fixed indices 7 and 9 also pin the order of the table.
  EXPECT_EQ(kinds[7].aliasGlobalKeyword.toQString(), QStringLiteral("_Flip"));
  EXPECT_EQ(kinds[9].aliasGlobalKeyword.toQString(), QStringLiteral("_looKup"));

  const struct
  {
    OdRxClass* entity;
    std::vector<std::string> activities;
  } rows[] = {
    {CVyDbCustBlockAlignmentParameterEntity::desc(), {}},
    {CVyDbCustBlockBasePointParameterEntity::desc(), {}},
    {CVyDbCustBlockVisibilityParameterEntity::desc(), {}},
    {CVyDbCustBlockPointParameterEntity::desc(), {"_Move", "_sTretch"}},
    {CVyDbCustBlockLinearParameterEntity::desc(), {"_pattErn", "_Move", "_Scale", "_sTretch"}},
    {CVyDbCustBlockXYParameterEntity::desc(), {"_pattErn", "_Move", "_Scale", "_sTretch"}},
    {CVyDbCustBlockPolarParameterEntity::desc(), {"_pattErn", "_Move", "_Scale", "_sTretch", "_Polar"}},
    {CVyDbCustBlockRotationParameterEntity::desc(), {"_Rotate"}},
    {CVyDbCustBlockFlipParameterEntity::desc(), {"_mIrror"}},
    {CVyDbCustBlockLookupParameterEntity::desc(), {"_taBle"}},
  };
  // The comparison is of whole lists: a missing, added or reordered activity fails, and an empty
  // list means that the kind takes none.
  for (const auto& row : rows)
    EXPECT_EQ(keywordsOf(CVyCommandBBase::GetActionInfo(row.entity)), row.activities)
      << row.entity->name().str().size();
  // A null class means no filter and gives the whole table. The rows above name eight different
  // activities: array, move, scale, stretch, polar, rotate, mirror and table.
  EXPECT_EQ(CVyCommandBBase::GetActionInfo(nullptr).size(), 8u);
  // A class without a parameter extension takes nothing.
  EXPECT_TRUE(CVyCommandBBase::GetActionInfo(CVyDbCustBlockMoveActionEntity::desc()).empty());
  EXPECT_EQ(CVyCommandBBase::GetActionInfo(nullptr)[7].localKeyword.toQString(), QStringLiteral("Polar stretch"));
}

TEST_F(CommandBaseTest, ElementPickRefusalNamesTheKindsTheActivityActsOn)
{
  // Goes from the action class to its extension, from there to the parameter kinds it requires,
  // and from each kind to its display name. The refusal text thus follows the order in which the
  // action lists its kinds.
  auto namesFor = [](OdRxClass* actionClass) {
    OdSmartPtr<CVyCustBlockActionUtilsPE> activity =
      CVyCustBlockActionUtilsPE::cast(CVyCustBlockElementUtilsPE::GetUtils(actionClass).get());
    std::vector<CVyString> names;
    for (OdRxClass* kind : activity->GetRequiredParameterTypes())
      names.push_back(CVyCustBlockElementUtilsPE::GetUtils(kind)->GetElementName());
    return CVyCommandBBase::ActivityRequiresText(names).toQString();
  };
  // One name stands alone. With more, commas separate the names and "or" stands before the last,
  // as the next two cases show.
  EXPECT_EQ(namesFor(CVyCustBlockRotateAction::desc()),
            QStringLiteral("Invalid selection. Activity requires Rotation element."));
  EXPECT_EQ(namesFor(CVyCustBlockMoveAction::desc()),
            QStringLiteral("Invalid selection. Activity requires Point, Linear, Polar or XY element."));
  EXPECT_EQ(namesFor(CVyCustBlockScaleAction::desc()),
            QStringLiteral("Invalid selection. Activity requires Linear, Polar or XY element."));
  // Names that look like placeholders are not filled again.
  EXPECT_EQ(CVyCommandBBase::ActivityRequiresText({CVyString(L"%2"), CVyString(L"%1")}).toQString(),
            QStringLiteral("Invalid selection. Activity requires %2 or %1 element."));
}

TEST_F(CommandBaseTest, RotationConvertsDistancesAnglesAndPreviews)
{
  OdSmartPtr<CVyCustBlockRotationParameterUtilsPE> utils = rotation();
  ASSERT_FALSE(utils.isNull());
  OdArray<OdGePoint3d> centre;
  centre.append(OdGePoint3d::kOrigin);
  OdGePoint3d point;
  // The distance is laid from the centre along X with its sign kept, so -3 gives (-3, 0, 0).
  ASSERT_TRUE(utils->ConvertDistanceToPoint(1, centre, -3.0, point));
  EXPECT_TRUE(point.isEqualTo(OdGePoint3d(-3, 0, 0)));
  // A length of 1e-11 counts as zero and gives no radius. Point 2 is set by an angle, so a
  // distance is refused for it.
  EXPECT_FALSE(utils->ConvertDistanceToPoint(1, centre, 1e-11, point));
  EXPECT_FALSE(utils->ConvertDistanceToPoint(2, centre, 3.0, point));

  OdArray<OdGePoint3d> two = centre;
  two.append(OdGePoint3d(2, 0, 0));
  // The radius comes from the two points given, here 2, so a quarter turn gives (2 cos 90°, 2 sin
  // 90°) = (0, 2).
  ASSERT_TRUE(utils->ConvertAngleToPoint(2, two, M_PI / 2, point));
  EXPECT_TRUE(point.isEqualTo(OdGePoint3d(0, 2, 0))) << point.x << "," << point.y;
  // With the centre alone there is no radius to turn, so the conversion fails.
  EXPECT_FALSE(utils->ConvertAngleToPoint(2, centre, M_PI / 2, point));
  EXPECT_FALSE(utils->ConvertAngleToPoint(1, two, 0.5, point)) << "no base-angle mode outside its question";

  // The preview while the radius is asked lays the radius along X, in the drawing plane.
  OdArray<OdGePoint3d> preview = centre;
  // The radius is measured in the plane: 3 and 4 give 5, and the height 5 is left out. Counting it
  // would give about 7.07.
  preview.append(OdGePoint3d(3, 4, 5));
  CVyDbCustBlockParameterEntityPtr entity = utils->CreateParameterEntity(preview);
  ASSERT_FALSE(entity.isNull());
  EXPECT_TRUE(entity->GetDefinitionPoints()[1].isEqualTo(OdGePoint3d(5, 0, 0)));
  EXPECT_TRUE(preview[1].isEqualTo(OdGePoint3d(3, 4, 5))) << "the caller's points stay";

  // Index 3 is the label location, which hangs on no earlier point: -1 stands for no base point,
  // and no base line is drawn.
  EXPECT_EQ(utils->GetBasePointForParameterPoint(3), -1);
  EXPECT_FALSE(utils->ShowBaseLineForParameterPoint(3));
  EXPECT_TRUE(utils->ShowBaseLineForParameterPoint(2));
  EXPECT_EQ(utils->GetPromptForPoint(1).toQString(), QStringLiteral("Specify radius of element"));
  EXPECT_EQ(utils->FixedRadius(), nullptr);
}

TEST_F(CommandBaseTest, RotationLabelKeepsItsDistanceOutsideTheCircle)
{
  OdSmartPtr<CVyCustBlockRotationParameterUtilsPE> utils = rotation();
  OdArray<OdGePoint3d> points;
  points.append(OdGePoint3d::kOrigin);
  points.append(OdGePoint3d(2, 0, 0));
  points.append(OdGePoint3d(0, 2, 0));
  points.append(OdGePoint3d(0, 5, 0));
  CVyDbCustBlockParameterEntityPtr entity = utils->CreateParameterEntity(points);
  ASSERT_FALSE(entity.isNull());
  ASSERT_GE(entity->GetLabelCount(), 1u);
  entity->SetLabelPosition(0, OdGePoint3d(0, 5, 0));
  // The offset is measured from the circle and not from the centre: the label is 5 away from the
  // centre and the radius is 2, which leaves 3.
  EXPECT_NEAR(utils->GetLabelOffset(entity.get(), 0), 3.0, 1e-9);
  entity->SetLabelPosition(0, OdGePoint3d(0, 1, 0));
  // The position is read back because the entity may place the label elsewhere than asked. The
  // absolute value covers a label inside the circle, where distance minus radius is negative.
  const OdGePoint3d inside = entity->GetLabelPosition(0);
  EXPECT_NEAR(utils->GetLabelOffset(entity.get(), 0), std::fabs(inside.distanceTo(OdGePoint3d::kOrigin) - 2.0), 1e-9);
  ASSERT_TRUE(utils->SetLabelOffset(entity.get(), 0, 1.0));
  // Offset 1 is counted outward from radius 2, so the label ends 3 from the centre even if it was
  // inside before.
  EXPECT_NEAR(entity->GetLabelPosition(0).distanceTo(OdGePoint3d::kOrigin), 3.0, 1e-9);
  // Label index 1 has no offset on a rotation and answers 0.
  EXPECT_EQ(utils->GetLabelOffset(entity.get(), 1), 0.0);
}

TEST_F(CommandBaseTest, KindsAnswerTheirPromptsKeywordsAndIcons)
{
  const struct
  {
    OdRxClass* entity;
    unsigned index;
    const char* prompt;
  } prompts[] = {
    {CVyDbCustBlockPointParameterEntity::desc(), 0, "Specify element location"},
    {CVyDbCustBlockPointParameterEntity::desc(), 1, "Specify label location"},
    {CVyDbCustBlockLinearParameterEntity::desc(), 1, "Specify end point"},
    {CVyDbCustBlockFlipParameterEntity::desc(), 1, "Specify endpoint of mirror axis"},
    {CVyDbCustBlockRotationParameterEntity::desc(), 2, "Specify default rotation angle"},
    {CVyDbCustBlockRotationParameterEntity::desc(), 7, "Specify label location"},
    {CVyDbCustBlockBasePointParameterEntity::desc(), 0, "Specify element position"},
  };
  // The index need not be a real point: 7 is past the rotation's points and still gets the label
  // prompt.
  for (const auto& row : prompts)
    EXPECT_EQ(utilsOf(row.entity)->GetPromptForPoint(row.index).toQString(), QString::fromLatin1(row.prompt));
  EXPECT_EQ(utilsOf(CVyDbCustBlockXYParameterEntity::desc())->GetKeywordForPoint(3).first.toQString(),
            QStringLiteral("_Ycorner"));
  // An empty keyword means that this point offers none; it is not an error.
  EXPECT_TRUE(utilsOf(CVyDbCustBlockPointParameterEntity::desc())->GetKeywordForPoint(1).first.isEmpty());
  // The index picks the value, here the angle, and the true argument picks the dark icon set.
  EXPECT_EQ(utilsOf(CVyDbCustBlockPolarParameterEntity::desc())->GetValueInfoIconName(1, true).toQString(),
            QStringLiteral(":/images/svg_icons/dark/custom_block/instance_properties/polar_angle.svg"));
  EXPECT_TRUE(utilsOf(CVyDbCustBlockPointParameterEntity::desc())->GetValueInfoIconName(0, false).isEmpty());
  EXPECT_TRUE(utilsOf(CVyDbCustBlockBasePointParameterEntity::desc())->GetValueInfoIconName(0, false).isEmpty());
  // A base point has no grips, so there is no grip class to name.
  EXPECT_EQ(utilsOf(CVyDbCustBlockBasePointParameterEntity::desc())->GetGripEntityClass(), nullptr);
  EXPECT_EQ(utilsOf(CVyDbCustBlockAlignmentParameterEntity::desc())->GetType(), 0);
  EXPECT_EQ(utilsOf(CVyDbCustBlockPointParameterEntity::desc())->GetDimensionType(), 1024);
}

TEST_F(CommandBaseTest, XYLabelsFollowTheLabelLocationAndKeepTheirAxisOffsets)
{
  OdSmartPtr<CVyCustBlockParameterUtilsPE> xy = utilsOf(CVyDbCustBlockXYParameterEntity::desc());
  // Label 0 sits as far below the start point as the label location lies beyond the end in X. An
  // end at 4 with a label at 4.48 gives -0.48; an end at -4 with a label at -5 gives -1.0, so the
  // distance counts and not its sign.
  const struct
  {
    OdGePoint3d end, label;
    double labelY0;
  } rows[] = {
    {OdGePoint3d(4, 3, 0), OdGePoint3d(4.48, 3, 0), -0.48},
    {OdGePoint3d(-4, 3, 0), OdGePoint3d(-5, 3, 0), -1.0},
  };
  for (const auto& row : rows) {
    OdArray<OdGePoint3d> points;
    points.append(OdGePoint3d::kOrigin);
    points.append(row.end);
    points.append(row.label);
    CVyDbCustBlockParameterEntityPtr entity = xy->CreateParameterEntity(points);
    ASSERT_FALSE(entity.isNull());
    ASSERT_EQ(entity->GetLabelCount(), 2u);
    // Label 1 takes its X from the label location, while label 0 takes its offset from it.
    EXPECT_NEAR(entity->GetLabelPosition(1).x, row.label.x, 1e-9);
    EXPECT_NEAR(entity->GetLabelPosition(0).y, row.labelY0, 1e-9);
  }
  OdArray<OdGePoint3d> two;
  two.append(OdGePoint3d::kOrigin);
  two.append(OdGePoint3d(4, 3, 0));
  OdGePoint3d fallback;
  // With two points given, the default for the third is the label location, level with the end
  // point in Y.
  ASSERT_TRUE(xy->GetDefaultPoint(two, fallback));
  EXPECT_NEAR(fallback.y, 3.0, 1e-12);

  OdArray<OdGePoint3d> points = two;
  points.append(OdGePoint3d(5, 3, 0));
  CVyDbCustBlockParameterEntityPtr entity = xy->CreateParameterEntity(points);
  // An XY parameter has labels 0 and 1. Index 2 reads as offset 0 and cannot be set.
  EXPECT_EQ(xy->GetLabelOffset(entity.get(), 2), 0.0);
  EXPECT_FALSE(xy->SetLabelOffset(entity.get(), 2, 1.0));
  // Label 0 lies below p0: an offset of 2 keeps it below.
  ASSERT_TRUE(xy->SetLabelOffset(entity.get(), 0, 2.0));
  EXPECT_NEAR(entity->GetLabelPosition(0).y, -2.0, 1e-9);
  // Offsets are read back as plain distances, so a label at Y -2 answers 2 and the side is kept by
  // the position alone.
  EXPECT_NEAR(xy->GetLabelOffset(entity.get(), 0), 2.0, 1e-9);
}

TEST_F(CommandBaseTest, MirrorAndAlignmentMakeOneGripAcrossOrAlongTheirAxis)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  const OdDbObjectId space = drawing->getModelSpaceId();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(space.openObject(OdDb::kForWrite).get());
  auto append = [&](OdRxClass* cls, const OdGePoint3d& end) {
    CVyDbCustBlockParameterEntityPtr entity = CVyDbCustBlockParameterEntity::cast(cls->create().get());
    // The entity's own points are the starting array, so points beyond the first two keep their
    // defaults when the array is written back.
    OdArray<OdGePoint3d> points = entity->GetDefinitionPoints();
    points[0] = OdGePoint3d::kOrigin;
    points[1] = end;
    entity->SetDefinitionPoints(points);
    entity->setDatabaseDefaults(drawing.get());
    block->appendOdDbEntity(entity.get());
    return entity;
  };
  // The ids array carries the result out, and callers clear it before a new entity so that ids[0]
  // is a grip of that entity.
  auto gripDirection = [&](const CVyDbCustBlockParameterEntityPtr& entity, unsigned count, OdDbObjectIdArray& ids) {
    OdSmartPtr<CVyCustBlockParameterUtilsPE> utils =
      CVyCustBlockParameterUtilsPE::cast(CVyCustBlockElementUtilsPE::Of(entity.get()).get());
    EXPECT_TRUE(utils->CreateChildEntities(entity.get(), space, count, ids));
    // Without a grip the answer is the zero vector, which differs from the unit directions
    // expected below, so a missing grip fails the comparison instead of reading past the array.
    if (ids.isEmpty())
      return OdGeVector3d::kIdentity;
    CVyDbCustBlockGripEntityPtr grip = CVyDbCustBlockGripEntity::cast(ids[0].openObject().get());
    return grip->GetDirection();
  };
  OdDbObjectIdArray ids;
  // The grip points across the mirror axis, a quarter turn counterclockwise from it: an axis along
  // (0, 1, 0) gives (-1, 0, 0).
  EXPECT_TRUE(gripDirection(append(CVyDbCustBlockFlipParameterEntity::desc(), OdGePoint3d(0, 5, 0)), 1, ids)
                .isEqualTo(OdGeVector3d(-1, 0, 0)));
  ids.clear();
  // An axis of zero length has no direction of its own. It is taken as running along X, and the
  // same quarter turn gives (0, 1, 0).
  EXPECT_TRUE(gripDirection(append(CVyDbCustBlockFlipParameterEntity::desc(), OdGePoint3d::kOrigin), 1, ids)
                .isEqualTo(OdGeVector3d(0, 1, 0)));

  CVyDbCustBlockParameterEntityPtr alignment = append(CVyDbCustBlockAlignmentParameterEntity::desc(), OdGePoint3d(3, 0, 0));
  CVyDbCustBlockAlignmentParameterEntity::cast(alignment.get())->SetPerpendicular(true);
  ids.clear();
  // Two grips are asked for and one is made, since an alignment has a single grip. Being
  // perpendicular, it stands across the axis from (0, 0, 0) to (3, 0, 0).
  EXPECT_TRUE(gripDirection(alignment, 2, ids).isEqualTo(OdGeVector3d(0, 1, 0)));
  ASSERT_EQ(ids.size(), 1u);
  // Asked again, the grip it has stays; with no grips asked for it goes.
  const OdDbObjectId first = ids[0];
  ids.clear();
  gripDirection(alignment, 2, ids);
  ASSERT_EQ(ids.size(), 1u);
  // Equal ids show that the grip was kept, not erased and made anew, so whatever refers to it
  // stays valid.
  EXPECT_EQ(ids[0], first);
  ids.clear();
  gripDirection(alignment, 0, ids);
  EXPECT_TRUE(ids.isEmpty());
  // The grip is erased from the drawing as well as dropped from the list. The id can still be
  // asked about it afterwards.
  EXPECT_TRUE(first.isErased());

  CVyDbCustBlockParameterEntityPtr tangent = append(CVyDbCustBlockAlignmentParameterEntity::desc(), OdGePoint3d(3, 0, 0));
  CVyDbCustBlockAlignmentParameterEntity::cast(tangent.get())->SetPerpendicular(false);
  ids.clear();
  // Without the perpendicular setting the grip lies along the axis, and the length 3 is reduced to
  // a unit vector.
  EXPECT_TRUE(gripDirection(tangent, 1, ids).isEqualTo(OdGeVector3d(1, 0, 0)));
}

TEST_F(CommandBaseTest, LinearBaseAndVisibilityFirstStateTravelBetweenEntityAndElement)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  OdDbDictionaryPtr named = drawing->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  // The graph becomes part of the drawing before any node is appended to it.
  named->setAt(L"KINDS_GRAPH", graph);

  OdSmartPtr<CVyCustBlockParameterUtilsPE> linearUtils = utilsOf(CVyDbCustBlockLinearParameterEntity::desc());
  CVyCustBlockLinearParameterPtr linear = CVyCustBlockLinearParameter::createObject();
  graph->AppendNode(linear);
  auto linearEntity = CVyDbCustBlockLinearParameterEntity::cast(CVyDbCustBlockLinearParameterEntity::desc()->create().get());
  // Moves the base off the start first, so the later call with 0 has something to change.
  linearUtils->SetBase(CVyDbCustBlockEntityPtr(linearEntity.get()), 3);
  EXPECT_FALSE(linearEntity->IsBasePointStart()) << "any index but 0 is the midpoint";
  linearUtils->SetBase(CVyDbCustBlockEntityPtr(linearEntity.get()), 0);
  ASSERT_TRUE(linearEntity->IsBasePointStart());
  ASSERT_TRUE(linearUtils->UpdateElementFromEntity(CVyDbCustBlockEntityPtr(linearEntity.get()),
                                                   CVyCustBlockElementPtr(linear.get())));
  EXPECT_EQ(static_cast<int>(linear->GetBasePosition()), 0);
  // Changes the element alone, so the entity can only become a midpoint base through the update
  // that follows. Value 1 matches keyword 1, the midpoint.
  linear->SetBasePosition(static_cast<CVyCustBlockLinearParameter::BasePointPosition>(1));
  ASSERT_TRUE(linearUtils->UpdateEntityFromElement(CVyCustBlockElementPtr(linear.get()),
                                                   CVyDbCustBlockEntityPtr(linearEntity.get())));
  EXPECT_FALSE(linearEntity->IsBasePointStart());
  ASSERT_EQ(linearUtils->GetKeywordsForBase().size(), 2);
  EXPECT_EQ(linearUtils->GetKeywordsForBase().global(1).toQString(), QStringLiteral("_Midpoint"));

  OdSmartPtr<CVyCustBlockParameterUtilsPE> visibilityUtils = utilsOf(CVyDbCustBlockVisibilityParameterEntity::desc());
  CVyCustBlockVisibilityParameterPtr visibility = CVyCustBlockVisibilityParameter::createObject();
  graph->AppendNode(visibility);
  auto visibilityEntity =
    CVyDbCustBlockVisibilityParameterEntity::cast(CVyDbCustBlockVisibilityParameterEntity::desc()->create().get());
  // The first pass gives the empty parameter its first state. The second shows that a repeated
  // update adds no further one, so the count stays at 1.
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(visibilityUtils->UpdateElementFromEntity(CVyDbCustBlockEntityPtr(visibilityEntity.get()),
                                                         CVyCustBlockElementPtr(visibility.get())));
    EXPECT_EQ(visibility->GetStateCount(), 1u) << "pass " << pass;
  }
  EXPECT_EQ(visibilityUtils->GetDoubleClickCommand(CVyDbCustBlockEntityPtr(visibilityEntity.get())).toQString(),
            QStringLiteral("_CBVISIBILITY"));
  // Outside a graph nothing is added.
  CVyCustBlockVisibilityParameterPtr loose = CVyCustBlockVisibilityParameter::createObject();
  // The return value is left unchecked, because what matters here is that a parameter never
  // appended to a graph stays without states.
  visibilityUtils->UpdateElementFromEntity(CVyDbCustBlockEntityPtr(visibilityEntity.get()),
                                           CVyCustBlockElementPtr(loose.get()));
  EXPECT_EQ(loose->GetStateCount(), 0u);
  EXPECT_FALSE(utilsOf(CVyDbCustBlockBasePointParameterEntity::desc())->IsNameUseful());
  EXPECT_TRUE(utilsOf(CVyDbCustBlockPointParameterEntity::desc())->IsChainUseful());
}
} // namespace
