// The palette rows of the block editor's authoring entities in a block-editing session of the
// module as its load registers it: the rows each kind lists and in which order, what a write
// does to the entity or its element, a mixed selection, and the value list's dialog.
#include "moduletestsupport.h"

#include "Custblocks/Database/VyCustBlockAlignmentParameter.h"
#include "Custblocks/Database/VyCustBlockArrayAction.h"
#include "Custblocks/Database/VyCustBlockPointParameter.h"
#include "Custblocks/Database/VyCustBlockGrip.h"
#include "Custblocks/Database/VyCustBlockFlipParameter.h"
#include "Custblocks/Database/VyCustBlockLinearParameter.h"
#include "Custblocks/Database/VyCustBlockLookupAction.h"
#include "Custblocks/Database/VyCustBlockLookupParameter.h"
#include "Custblocks/Database/VyCustBlockMoveAction.h"
#include "Custblocks/Database/VyCustBlockParameterValueInfo.h"
#include "Custblocks/Database/VyCustBlockScaleAction.h"
#include "Custblocks/Database/VyCustBlockXYParameter.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Database/VyDbCustBlockStorage.h"
#include "Custblocks/Properties/VyPropertyEntityPEs.h"
#include "Custblocks/Utils/VyCustBlockElementUtils.h"

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "cvyproperties.h"
#include "cvyselectionsetimplprivate.h"
#include "ResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace noru::test::custblocks;

namespace
{
// Goes through QString so that palette texts can be compared with narrow literals and print
// readably when an expectation fails.
std::string utf8(const CVyString& text) { return QString(text).toStdString(); }

// Gives each test its own drawing with the block "Props" and an active editing session on it.
// makeBlock creates graph nodes and no palette entities, so tests hold element ids and look the
// entities up through entityOf once the session has started.
class EntityPropertiesTest : public ModuleTest
{
protected:
  // The order matters: the document needs the drawing, and the session needs the master id and the
  // graph that makeBlock stores. A session that did not start stops the test here, before any
  // entity is looked up.
  void SetUp() override
  {
    ModuleTest::SetUp();
    drawing = newDrawing();
    document = &openDocument(drawing);
    makeBlock();
    service()->AfterBEDITStarted(document, master, master, false);
    ASSERT_TRUE(service()->IsBEDITActive(document));
  }
  // The session is ended while its document is still there, so it comes before the base class
  // tears down.
  void TearDown() override
  {
    service()->BeforeBEDITEnded(document, false);
    ModuleTest::TearDown();
  }

  // "Props": a line; a linear parameter patterned along it, an XY parameter patterned in rows,
  // a lookup parameter with its table activity, an alignment, a flip with its activity and a
  // point parameter moved by its activity and scaled about it.
  void makeBlock()
  {
    {
      // The inner scope releases the block table and the record before the storage work below
      // begins.
      OdDbBlockTablePtr table = drawing->getBlockTableId().safeOpenObject(OdDb::kForWrite);
      OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
      record->setName(L"Props");
      // The record joins the table before the line is appended, so it already has an id and a
      // database when it receives its entity.
      master = table->add(record);
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(OdGePoint3d(0, 0, 0));
      line->setEndPoint(OdGePoint3d(10, 0, 0));
      record->appendOdDbEntity(line);
    }
    // Opened for write because AppendMasterBlock at the end enters the finished graph under the
    // master's id.
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(drawing, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    CVyCustBlockLinearParameterPtr width = CVyCustBlockLinearParameter::createObject();
    // Each node is appended to the graph before place, gripAt and drive work on it and before its
    // element id is read. The parameters below keep the same order.
    graph->AppendNode(width);
    place(width, 0, OdGePoint3d(0, 0, 0));
    place(width, 1, OdGePoint3d(10, 0, 0));
    // The linear parameter gets one grip, at its second point. NumberOfGripsMakesTheGripEntities
    // relies on this when it expects index 1 as the current choice.
    gripAt<CVyCustBlockLinearGrip>(graph, width, 1, OdGePoint3d(10, 0, 0));
    linear = width->GetElementId();
    linearArray = drive<CVyCustBlockArrayAction>(graph, width, 1)->GetElementId();
    CVyCustBlockStretchActionPtr pull = drive<CVyCustBlockStretchAction>(graph, width, 1);
    // The stretch frame spans x 8 to 12 and y -1 to 1, around the line's end at (10, 0). The order
    // of the points counts: the stretch test addresses (12, -1) as index 1 and expects (12, 1) at
    // index 2.
    OdArray<OdGePoint3d> frame;
    frame.append(OdGePoint3d(8, -1, 0));
    frame.append(OdGePoint3d(12, -1, 0));
    frame.append(OdGePoint3d(12, 1, 0));
    frame.append(OdGePoint3d(8, 1, 0));
    pull->SetSelectionDefinition(0, &frame, true);
    stretch = pull->GetElementId();

    CVyCustBlockXYParameterPtr grid = CVyCustBlockXYParameter::createObject();
    graph->AppendNode(grid);
    place(grid, 0, OdGePoint3d(0, 10, 0));
    // The two points lie 10 apart in both x and y, so neither direction of the XY parameter has a
    // zero distance.
    place(grid, 1, OdGePoint3d(10, 20, 0));
    xy = grid->GetElementId();
    xyArray = drive<CVyCustBlockArrayAction>(graph, grid, 1)->GetElementId();

    CVyCustBlockLookupParameterPtr table = CVyCustBlockLookupParameter::createObject();
    graph->AppendNode(table);
    place(table, 0, OdGePoint3d(3, 3, 0));
    lookup = table->GetElementId();
    // The table starts without states or columns here; the value table test fills it itself.
    lookupAction = drive<CVyCustBlockLookupAction>(graph, table)->GetElementId();

    CVyCustBlockAlignmentParameterPtr align = CVyCustBlockAlignmentParameter::createObject();
    graph->AppendNode(align);
    place(align, 0, OdGePoint3d(0, -5, 0));
    // The direction is (3, 4), so its length is 5 and it is parallel to neither axis. A turn that
    // lost the length or simply copied one coordinate would show up.
    place(align, 1, OdGePoint3d(3, -1, 0));
    alignGrip = gripAt<CVyCustBlockAlignmentGrip>(graph, align, 0, OdGePoint3d(0, -5, 0))->GetElementId();
    alignment = align->GetElementId();

    CVyCustBlockFlipParameterPtr mirror = CVyCustBlockFlipParameter::createObject();
    graph->AppendNode(mirror);
    place(mirror, 0, OdGePoint3d(0, 5, 0));
    // The flip line starts at angle 0 with length 10, so a write of a quarter turn is a real
    // change.
    place(mirror, 1, OdGePoint3d(10, 5, 0));
    flip = mirror->GetElementId();
    flipAction = drive<CVyCustBlockFlipAction>(graph, mirror)->GetElementId();

    CVyCustBlockPointParameterPtr corner = CVyCustBlockPointParameter::createObject();
    graph->AppendNode(corner);
    place(corner, 0, OdGePoint3d(5, 5, 0));
    cornerGrip = gripAt<CVyCustBlockBaseGrip>(graph, corner, 0, OdGePoint3d(5, 5, 0))->GetElementId();
    point = corner->GetElementId();
    // Both activities hang on the same point parameter, so one element serves the rows of a move
    // and of a scale.
    move = drive<CVyCustBlockMoveAction>(graph, corner)->GetElementId();
    scale = drive<CVyCustBlockScaleAction>(graph, corner)->GetElementId();
    ASSERT_TRUE(storage->AppendMasterBlock(master, graph));
  }

  // Finds the entity that stands for an element id in the edited block. It returns an object id,
  // so each test chooses whether to open it for read or write.
  OdDbObjectId entityOf(int element) const
  {
    return CVyCustBlockElementUtilsPE::SearchForEntity(master, element);
  }

  // The rows the palette lists for the object, names only.
  static std::vector<std::string> names(OdRxObject* object)
  {
    // A null container yields an empty vector. The argument false asks for the static rows as well
    // as the dynamic ones.
    std::vector<std::string> out;
    std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(object, false);
    for (int i = 0; rows && i < rows->GetCount(); ++i)
      out.push_back(utf8(rows->GetAt(i)->GetName()));
    return out;
  }
  // Lists the rows afresh and reads one by name. A missing row gives an empty variant, which looks
  // the same as a row without a value.
  static CVyVariant value(OdRxObject* object, const wchar_t* name)
  {
    std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(object, false);
    const CVyPropertyDescription* row = rows ? rows->Find(name) : nullptr;
    return row ? row->GetValue(object) : CVyVariant();
  }
  // Writes through a freshly listed row, so it follows row names that an earlier write has
  // changed. With no such row nothing is written and the result is 0.
  static int set(OdRxObject* object, const wchar_t* name, const CVyVariant& v)
  {
    std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(object, false);
    const CVyPropertyDescription* row = rows ? rows->Find(name) : nullptr;
    return row ? row->SetValue(object, v) : 0;
  }
  // Reaches the graph through the drawing's storage instead of through an entity, so tests can
  // check the element itself. The result is null when there is no storage or the master has no
  // graph in it.
  CVyDbCustBlockGraphPtr graph(OdDb::OpenMode mode = OdDb::kForRead) const
  {
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(drawing, OdDb::kForRead, false);
    OdDbObjectId id;
    if (storage.isNull() || !storage->GetMasterBlockGraphId(master, id))
      return CVyDbCustBlockGraphPtr();
    return CVyDbCustBlockGraph::cast(id.openObject(mode).get());
  }

  CVyDatabaseImplPtr drawing;
  noru::test::documents::FakeDocument* document = nullptr;
  // Id of the block record "Props". The session, the storage and the entity lookup all use it as
  // their key.
  OdDbObjectId master;
  // Element ids within the graph, not database ids: they go to entityOf for the palette entity and
  // to GetNode for the element behind it. makeBlock sets them.
  int linear = 0, linearArray = 0, xy = 0, xyArray = 0, lookup = 0, lookupAction = 0, alignment = 0,
      alignGrip = 0, flip = 0, flipAction = 0, point = 0, cornerGrip = 0, move = 0, scale = 0, stretch = 0;
};

using Rows = std::vector<std::string>;

TEST_F(EntityPropertiesTest, EachKindListsItsAncestorsRowsThenItsOwnInOrder)
{
  const Rows distance = {"Distance name", "Distance description", "Distance1", "Distance type", "Distance minimum",
                         "Distance maximum"};
  const Rows misc = {"Element type", "Show Properties", "Chain Activities", "Number of Grips"};
  // Kinds whose values are states or positions chain nothing.
  const Rows unchained = {"Element type", "Show Properties", "Number of Grips"};
  // Concatenates row groups in the order given. The comparison below is by vector, so both the
  // order and the number of rows count.
  const auto join = [](std::initializer_list<Rows> parts) {
    Rows all;
    for (const Rows& part : parts)
      all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  // The expected rows run from shared groups to the kind's own. The linear element, for example,
  // has 6 distance rows, 4 miscellaneous ones and 6 of its own, 16 in all; the table element has 2
  // + 3 + 2 = 7.
  const struct
  {
    int element;
    const char* name;
    Rows rows;
  } cases[] = {
    {linear, "Linear Element",
     join({distance, misc, {"Start X", "Start Y", "End X", "End Y", "Label Offset", "Base Point"}})},
    {linearArray, "Pattern Activity", {"Activity name", "Activity type", "Selection set", "Column Distance"}},
    {xyArray, "Pattern Activity",
     {"Activity name", "Activity type", "Selection set", "Column Distance", "Row Distance"}},
    {lookup, "Table Element", join({{"Table name", "Table description"}, unchained, {"Base X", "Base Y"}})},
    {lookupAction, "Table Activity", {"Activity name", "Activity type", "Value Table"}},
    {alignment, "Alignment Element", {"Element type", "Base X", "Base Y", "Alignment angle", "Alignment type"}},
    {alignGrip, "Alignment Grip", {"Base X", "Base Y", "Cycling"}},
    {cornerGrip, "Base Grip Point", {"Base X", "Base Y", "Offset X", "Offset Y", "Cycling"}},
    {flip, "Mirror Element",
     join({{"Mirror State name", "Mirror State description"}, unchained,
           {"Base X", "Base Y", "End X", "End Y", "Label X", "Label Y", "Angle", "Base state name",
            "Mirrored state name"}})},
    {flipAction, "Mirror Activity", {"Activity name", "Activity type", "Selection set"}},
    {point, "Point Element",
     // A point always offers its chain flag, as its creation dialogue does.
     join({{"Position name", "Position description"}, misc, {"Base X", "Base Y", "Label X", "Label Y"}})},
    {move, "Move Activity", {"Activity name", "Activity type", "Selection set", "Distance Multiplier", "Angle Offset"}},
    {scale, "Scale Activity",
     {"Activity name", "Activity type", "Selection set", "Base type", "Base offset X", "Base offset Y"}},
  };
  // A missing entity or extension ends the test, because the lines after it dereference them.
  // Wrong names or rows are reported with the kind's name and the loop goes on.
  for (const auto& c : cases) {
    OdDbObjectPtr entity = entityOf(c.element).openObject();
    ASSERT_FALSE(entity.isNull()) << c.name;
    CVyPropertyBasePtr pe = CVyPropertyBase::GetPropertyPE(entity);
    ASSERT_FALSE(pe.isNull()) << c.name;
    EXPECT_EQ(utf8(pe->GetClassName(entity)), c.name);
    EXPECT_EQ(names(entity), c.rows) << c.name;
    // The static rows are listed again only when the request does not say it has them.
    std::unique_ptr<CVyPropertiesContainerImpl> again = CVyPropertyBase::ListProperties(entity, true);
    // With no static rows in the second listing, its whole count must be dynamic. A null container
    // counts as zero rows and passes too.
    const int dynamic = again ? again->GetCount() - int(again->GetStaticList().size()) : 0;
    EXPECT_EQ(again ? int(again->GetStaticList().size()) : 0, 0) << c.name;
    EXPECT_EQ(dynamic, again ? again->GetCount() : 0) << c.name;
  }
}

// Asks the linear element for its rows with the parameter entity extension as the limit. The
// limit's own rows are still listed, those of the more derived linear extension are not.
TEST_F(EntityPropertiesTest, ARequestWithAnAncestorsExtensionStopsAtTheAncestor)
{
  OdDbObjectPtr entity = entityOf(linear).openObject();
  // GetPropertyNames fills this raw pointer, and the unique_ptr below takes it over at once so
  // that the container is freed on every way out.
  CVyPropertiesContainerImpl* container = nullptr;
  CVyPropertyBase::GetPropertyPE(entity)->GetPropertyNames(entity, container, entity->isA(),
                                                           CVyPropertyParameterEntityPE::desc(), false);
  std::unique_ptr<CVyPropertiesContainerImpl> rows(container);
  ASSERT_TRUE(rows);
  Rows listed;
  for (int i = 0; i < rows->GetCount(); ++i)
    listed.push_back(utf8(rows->GetAt(i)->GetName()));
  // "Number of Grips" closes the shared parameter rows, while "Start X" is the first row of the
  // linear kind itself. Together the two checks fix the place where the listing stops.
  EXPECT_EQ(listed.back(), "Number of Grips");
  EXPECT_EQ(rows->Find(L"Start X"), nullptr);
}

TEST_F(EntityPropertiesTest, PointWritesMoveTheEntityAsEachKindKeepsItsShape)
{
  {
    // A 1-point element puts its label on its new base point.
    OdDbObjectPtr entity = entityOf(lookup).openObject(OdDb::kForWrite);
    // The element was placed at (3, 3), so writing 7 to x must leave y at 3 for both the base
    // point and the label.
    ASSERT_EQ(set(entity, L"Base X", CVyVariant(7.0)), kVyPropertySetTaken);
    auto* table = static_cast<CVyDbCustBlockParameterEntity*>(entity.get());
    EXPECT_EQ(table->GetDefinitionPoints()[0], OdGePoint3d(7, 3, 0));
    EXPECT_EQ(table->GetLabelPosition(0), OdGePoint3d(7, 3, 0));
    EXPECT_EQ(set(entity, L"Base Y", CVyVariant(CVyString(L"abc"))), kVyPropertySetRefused);
  }
  {
    OdDbObjectPtr entity = entityOf(alignment).openObject(OdDb::kForWrite);
    auto* align = static_cast<CVyDbCustBlockParameterEntity*>(entity.get());
    const OdGePoint3d start = align->GetDefinitionPoints()[0];
    // The expected values are taken from the entity as the session made it. The checks below thus
    // compare against its real base and length instead of repeating numbers from makeBlock.
    const double length = start.distanceTo(align->GetDefinitionPoints()[1]);
    const OdGeVector3d v = align->GetDefinitionPoints()[1] - start;
    // atan2 gives angles from -pi to pi, while the row shows them from 0 to 2 pi. A direction of
    // -pi/2 is therefore expected as 3 pi/2.
    const double shown = std::atan2(v.y, v.x);
    EXPECT_NEAR(value(entity, L"Alignment angle").GetDouble(), shown < 0 ? shown + 2 * M_PI : shown, 1e-9);
    // The angle turns the direction about the base; its length stays.
    ASSERT_EQ(set(entity, L"Alignment angle", CVyVariant(M_PI / 2)), kVyPropertySetTaken);
    // After a quarter turn the whole length lies along y. With the placed points the base stays at
    // (0, -5) and a length of 5 puts the second point at (0, 0).
    EXPECT_TRUE(align->GetDefinitionPoints()[1].isEqualTo(start + OdGeVector3d(0, length, 0)));
    EXPECT_NEAR(start.distanceTo(align->GetDefinitionPoints()[1]), length, 1e-9);
    // The entity keeps its shape when its base moves: the direction goes along.
    const OdGePoint3d end = align->GetDefinitionPoints()[1];
    // The base x goes from 0 to -5, so the second point must shift by the same -5. The angle read
    // afterwards must still be pi/2.
    ASSERT_EQ(set(entity, L"Base X", CVyVariant(-5.0)), kVyPropertySetTaken);
    EXPECT_TRUE(align->GetDefinitionPoints()[1].isEqualTo(end + OdGeVector3d(-5, 0, 0)));
    EXPECT_NEAR(value(entity, L"Alignment angle").GetDouble(), M_PI / 2, 1e-9);
  }
  {
    OdDbObjectPtr entity = entityOf(flip).openObject(OdDb::kForWrite);
    auto* mirror = static_cast<CVyDbCustBlockParameterEntity*>(entity.get());
    const OdGePoint3d base = mirror->GetDefinitionPoints()[0];
    const double length = base.distanceTo(mirror->GetDefinitionPoints()[1]);
    // A flip line without length has no direction to turn, and the checks after the angle write
    // would prove nothing.
    ASSERT_GT(length, 0.0);
    ASSERT_EQ(set(entity, L"Angle", CVyVariant(M_PI / 2)), kVyPropertySetTaken);
    // The turn is about the base: (0, 5) stays and the second point goes from (10, 5) to (0, 15).
    EXPECT_TRUE(mirror->GetDefinitionPoints()[0].isEqualTo(base));
    EXPECT_TRUE(mirror->GetDefinitionPoints()[1].isEqualTo(base + OdGeVector3d(0, length, 0)));
    EXPECT_NEAR(value(entity, L"Angle").GetDouble(), M_PI / 2, 1e-9);
  }
}

TEST_F(EntityPropertiesTest, ActivityWritesChangeTheElementAndRefusalsLeaveTheEntityUnmarked)
{
  // The object id is kept instead of an open entity, so that each write below opens the entity
  // anew and releases it afterwards.
  OdDbObjectId id = entityOf(linearArray);
  {
    OdDbObjectPtr entity = id.openObject(OdDb::kForWrite);
    ASSERT_EQ(set(entity, L"Column Distance", CVyVariant(4.0)), kVyPropertySetTaken);
    EXPECT_TRUE(entity->isModified());
  }
  // Read from the graph node and not from the row, which shows that the write reached the element
  // and not just the entity.
  EXPECT_DOUBLE_EQ(CVyCustBlockArrayAction::cast(graph()->GetNode(linearArray).get())->GetColumnDistance(), 4.0);
  // Covers a zero distance, one so small that it counts as zero, and text where a number is
  // needed. The last two write to the activity type and the selection set, which take no value
  // from the palette.
  const struct
  {
    const wchar_t* row;
    CVyVariant value;
  } refused[] = {
    {L"Column Distance", CVyVariant(0.0)},
    {L"Column Distance", CVyVariant(1e-12)},
    {L"Column Distance", CVyVariant(CVyString(L"4"))},
    {L"Activity type", CVyVariant(CVyString(L"Move"))},
    {L"Selection set", CVyVariant(3)},
  };
  for (const auto& r : refused) {
    OdDbObjectPtr entity = id.openObject(OdDb::kForWrite);
    EXPECT_EQ(set(entity, r.row, r.value), kVyPropertySetRefused) << utf8(r.row);
  }
  // None of the five refused writes may have disturbed the 4.0 set before them.
  EXPECT_DOUBLE_EQ(CVyCustBlockArrayAction::cast(graph()->GetNode(linearArray).get())->GetColumnDistance(), 4.0);
  {
    OdDbObjectPtr entity = entityOf(move).openObject(OdDb::kForWrite);
    ASSERT_EQ(set(entity, L"Distance Multiplier", CVyVariant(2.5)), kVyPropertySetTaken);
    EXPECT_NEAR(value(entity, L"Distance Multiplier").GetDouble(), 2.5, 1e-12);
    // A name another element bears becomes one of its own.
    const CVyString other = value(entityOf(flipAction).openObject(), L"Activity name").GetString();
    // The write counts as taken although the stored name is not the one asked for. The name is
    // therefore read back and has to be neither empty nor equal to the other activity's name.
    ASSERT_EQ(set(entity, L"Activity name", CVyVariant(other)), kVyPropertySetTaken);
    const CVyString mine = value(entity, L"Activity name").GetString();
    EXPECT_FALSE(mine.isEmpty());
    EXPECT_NE(utf8(mine), utf8(other));
  }
  {
    OdDbObjectPtr entity = entityOf(scale).openObject(OdDb::kForWrite);
    // A choice row is written with a collection element, which carries the text of the choice and
    // its index.
    CVyVariantCollectionElement independent(CVyVariant(CVyString(L"Independent")), 1);
    ASSERT_EQ(set(entity, L"Base type", CVyVariant(independent)), kVyPropertySetTaken);
    // The rows are listed again because their names depend on the base type: what was "Base offset
    // X" and "Base offset Y" becomes "Base X" and "Base Y" once the base is independent.
    const Rows rows = names(entity);
    EXPECT_EQ(Rows(rows.end() - 2, rows.end()), (Rows{"Base X", "Base Y"}));
  }
}

TEST_F(EntityPropertiesTest, GripAndStateRowsWriteTheirElement)
{
  {
    OdDbObjectPtr entity = entityOf(alignGrip).openObject(OdDb::kForWrite);
    // An alignment grip is fixed.
    EXPECT_EQ(set(entity, L"Base X", CVyVariant(3.0)), kVyPropertySetRefused);
  }
  {
    OdDbObjectPtr entity = entityOf(cornerGrip).openObject(OdDb::kForWrite);
    ASSERT_EQ(set(entity, L"Offset X", CVyVariant(2.0)), kVyPropertySetTaken);
    EXPECT_NEAR(value(entity, L"Offset X").GetDouble(), 2.0, 1e-12);
    CVyVariantCollectionElement yes(CVyVariant(CVyString(L"Yes")), 1);
    ASSERT_EQ(set(entity, L"Cycling", CVyVariant(yes)), kVyPropertySetTaken);
    // Checked on the grip element in the graph, since a row could show the new choice without the
    // element having it.
    EXPECT_TRUE(CVyCustBlockGrip::cast(graph()->GetNode(cornerGrip).get())->IsInsertionPointCyclingEnabled());
    // The bare number 1 is refused even though it is the index of "Yes": the row wants the
    // collection element.
    EXPECT_EQ(set(entity, L"Cycling", CVyVariant(1)), kVyPropertySetRefused);
  }
  {
    OdDbObjectPtr entity = entityOf(flip).openObject(OdDb::kForWrite);
    // A state name takes text, so a number is refused. The row "Base state name" stands for the
    // state that is not flipped, which the check on the graph node confirms.
    EXPECT_EQ(set(entity, L"Base state name", CVyVariant(2.0)), kVyPropertySetRefused);
    ASSERT_EQ(set(entity, L"Base state name", CVyVariant(CVyString(L"Open"))), kVyPropertySetTaken);
    EXPECT_EQ(CVyCustBlockFlipParameter::cast(graph()->GetNode(flip).get())->GetNotFlippedStateName(), OdString(L"Open"));
  }
  {
    // Each value info's rows address their own value info.
    OdDbObjectPtr entity = entityOf(xy).openObject(OdDb::kForWrite);
    // Written to the second of the two value infos. Had the row addressed the first one, the text
    // would turn up under the X description, which must stay empty.
    ASSERT_EQ(set(entity, L"Y Distance description", CVyVariant(CVyString(L"rows"))), kVyPropertySetTaken);
    EXPECT_EQ(utf8(value(entity, L"Y Distance description").GetString()), "rows");
    EXPECT_EQ(utf8(value(entity, L"X Distance description").GetString()), "");
  }
}

TEST_F(EntityPropertiesTest, AMixedSelectionListsOnlyThePlainEntityRows)
{
  // The attach flag hands the new object's first reference to the smart pointer without adding
  // another, so it is freed with the pointer and its attachment.
  OdSmartPtr<CVyEntityPE> plain(new CVyEntityPE, kOdRxObjAttach);
  // Attached to the entity base class, the extension is found for the line and adds its rows to
  // the block editor's entities as well. The test of row order runs without it and expects lists
  // that lack these rows.
  plain->AttachTo(OdDbEntity::desc());
  OdDbLinePtr line = OdDbLine::createObject();
  line->setDatabaseDefaults(drawing);
  OdDbObjectPtr entity = entityOf(linear).openObject();
  CVyPropertyBasePtr entityPE = CVyPropertyBase::GetPropertyPE(entity);
  CVyPropertyBasePtr linePE = CVyPropertyBase::GetPropertyPE(line);
  ASSERT_FALSE(entityPE.isNull());
  ASSERT_FALSE(linePE.isNull());
  OdArray<const OdRxClass*> classes;
  // The order is what the checks below rely on: index 0 holds the linear element's extension class
  // and index 1 the line's.
  classes.append(entityPE->isA());
  classes.append(linePE->isA());
  // Edits the array in place. The line's class at index 1 is replaced by the base class of the
  // block editor extensions, and the number of classes stays 2.
  ASSERT_TRUE(service()->FilterOutCustomBlocks(classes));
  ASSERT_EQ(classes.size(), 2u);
  EXPECT_EQ(classes[1], CVyPropertyBlockEditorEntityPE::GetBasePEClass());

  // Lists the rows of one object with the other's class as the limit, as a mixed selection needs.
  // The const_cast is there because GetPropertyNames takes a class pointer that is not const.
  const auto listed = [](const CVyPropertyBasePtr& pe, OdRxObject* object, const OdRxClass* cls) {
    CVyPropertiesContainerImpl* container = nullptr;
    pe->GetPropertyNames(object, container, object->isA(), const_cast<OdRxClass*>(cls), false);
    std::unique_ptr<CVyPropertiesContainerImpl> rows(container);
    Rows out;
    for (int i = 0; rows && i < rows->GetCount(); ++i)
      out.push_back(utf8(rows->GetAt(i)->GetName()));
    return out;
  };
  // The limits are passed crosswise: the line is asked with the element's class, the element with
  // the class that replaced the line's. Equal lists mean both offer the same rows.
  const Rows lineRows = listed(linePE, line, classes[0]);
  EXPECT_FALSE(lineRows.empty());
  EXPECT_EQ(listed(entityPE, entity, classes[1]), lineRows);
  // Alone, the element lists the rows every entity has and then its own.
  const Rows alone = names(entity);
  // Also guards the next line, which steps as far into alone as lineRows is long.
  ASSERT_GT(alone.size(), lineRows.size());
  EXPECT_EQ(Rows(alone.begin(), alone.begin() + long(lineRows.size())), lineRows);
  // The attachment belongs to the class and not to this test, so leaving it would add rows to the
  // lists that other tests compare.
  plain->DetachFrom(OdDbEntity::desc());
}

// The dialog as a user edits the list in it, then ends it with the answer of the test.
int s_answer = 0;
// The list the dialog found when it opened. Cleared beforehand and still empty afterwards, it
// shows that no dialog ran.
OdArray<double> s_seen;
// Stands in for the dialog and edits the element directly, whatever the answer. With answer 0 the
// edit is therefore already made, and whoever ran the dialog has to put the old list back.
int editList(CVyDocument*, CVyCustBlockParameter* parameter, unsigned index)
{
  CVyCustBlockParameterValueInfo* info = parameter->GetValueInfoForModify(index);
  // The old list is read before SetList replaces it.
  info->GetList(s_seen);
  OdArray<double> edited;
  edited.append(1.0);
  edited.append(2.0);
  edited.append(3.0);
  info->SetList(edited, CVyCustBlockParameterPtr(parameter));
  return s_answer;
}

TEST_F(EntityPropertiesTest, TheValueListIsRestoredWhenItsDialogIsCancelled)
{
  {
    // The graph is open for write only within this scope and is released before current opens it
    // again.
    CVyDbCustBlockGraphPtr g = graph(OdDb::kForWrite);
    CVyCustBlockParameterPtr width = CVyCustBlockParameter::cast(g->GetNode(linear).get());
    OdArray<double> list;
    list.append(10.0);
    list.append(20.0);
    // Giving the parameter a list is what brings in the row "Distance value list"; the plain
    // linear element in the test of row order has no such row.
    width->GetValueInfoForModify(0)->SetList(list, width);
  }
  // Copies the list out of the graph at each call, so a value held from earlier is not affected by
  // later edits.
  const auto current = [this] {
    OdArray<double> values;
    CVyCustBlockParameter::cast(graph()->GetNode(linear).get())->GetValueInfo(0)->GetList(values);
    return std::vector<double>(values.begin(), values.end());
  };
  // The baseline is read back from the element, so the comparisons do not depend on how SetList
  // stores the 10 and 20 given to it.
  const std::vector<double> before = current();
  ASSERT_FALSE(before.empty());
  // The runner in place is kept and put back at the end, so that later tests do not get the
  // scripted dialog.
  const CVyValueSetListDialogRunner installed = VyGetValueSetListDialogRunner();
  VySetValueSetListDialogRunner(editList);
  OdDbObjectPtr entity = entityOf(linear).openObject(OdDb::kForWrite);
  EXPECT_EQ(utf8(value(entity, L"Distance value list").GetString()).empty(), false);
  s_answer = 0;
  // The empty variant carries no list. A write to this row opens the dialog, and the dialog's
  // answer decides between refused and taken.
  EXPECT_EQ(set(entity, L"Distance value list", CVyVariant()), kVyPropertySetRefused);
  // The dialog must have been shown the current list, and after the cancel the element must hold
  // that list again in place of 1, 2, 3.
  EXPECT_EQ(std::vector<double>(s_seen.begin(), s_seen.end()), before);
  EXPECT_EQ(current(), before);
  s_answer = 1;
  EXPECT_EQ(set(entity, L"Distance value list", CVyVariant()), kVyPropertySetTaken);
  EXPECT_NE(current(), before);
  // With two objects picked the list only shows: no dialog opens.
  CVySelectionSetImplPrivate picked(document, true);
  picked.Add(entityOf(linear));
  picked.Add(entityOf(xy));
  // The document holds a plain pointer to a local selection set, so it is cleared again before the
  // set goes out of scope.
  document->mainSelection = &picked;
  const std::vector<double> edited = current();
  // The clearing is what makes the check work: the element already holds 1, 2, 3, so another run
  // of editList would leave the same list and show only in s_seen. The answer is still 1, so a
  // dialog that opened would not be refused.
  s_seen.clear();
  EXPECT_EQ(set(entity, L"Distance value list", CVyVariant()), kVyPropertySetRefused);
  EXPECT_TRUE(s_seen.isEmpty());
  EXPECT_EQ(current(), edited);
  document->mainSelection = nullptr;
  VySetValueSetListDialogRunner(installed);
}
} // namespace

namespace
{
TEST_F(EntityPropertiesTest, AStretchFramesVerticesAreRowsOfTheirSelectionSet)
{
  OdDbObjectPtr entity = entityOf(stretch).openObject(OdDb::kForWrite);
  ASSERT_FALSE(entity.isNull());
  const std::vector<std::string> rows = names(entity);
  // Compares the last eight rows, so rows listed ahead of the activity's own do not matter. The
  // list must have at least eight rows for the subtraction to hold.
  const std::vector<std::string> head(rows.begin() + long(rows.size() - 8), rows.end());
  EXPECT_EQ(head, (std::vector<std::string>{"Activity name", "Activity type", "Selection set", "Current Vertex",
                                            "Vertex X", "Vertex Y", "Distance Multiplier", "Angle Offset"}));
  std::unique_ptr<CVyPropertiesContainerImpl> list = CVyPropertyBase::ListProperties(entity, false);
  // The row belongs to the container, which has to stay alive as long as vertexX is used.
  const CVyPropertyDescription* vertexX = list->Find(L"Vertex X");
  ASSERT_NE(vertexX, nullptr);
  // The index variant counts the frame's points from 0.
  EXPECT_DOUBLE_EQ(vertexX->GetValue(entity, CVyVariant(1)).GetDouble(), 12.0);
  // The frame has four points with indices 0 to 3, so index 4 is the first one past the end and
  // gives an empty value instead of a number.
  EXPECT_TRUE(vertexX->GetValue(entity, CVyVariant(4)).IsEmpty());
  // The value it has already changes nothing and is no taken change.
  EXPECT_EQ(vertexX->SetValue(entity, CVyVariant(12.0), CVyVariant(1)), kVyPropertySetRefused);
  // Moves the point at index 1 from (12, -1) to (14, -1).
  ASSERT_EQ(vertexX->SetValue(entity, CVyVariant(14.0), CVyVariant(1)), kVyPropertySetTaken);
  CVyDbCustBlockGraphPtr g = graph();
  const OdArray<OdGePoint3d> frame = CVyCustBlockAction::cast(g->GetNode(stretch).get())->GetSelectionDefinition(0);
  ASSERT_EQ(frame.size(), 4u);
  EXPECT_EQ(frame[1], OdGePoint3d(14, -1, 0));
  // The next point had the same x of 12 and must keep it: the write goes by index and does not
  // drag along points with an equal coordinate.
  EXPECT_EQ(frame[2], OdGePoint3d(12, 1, 0));
}

TEST_F(EntityPropertiesTest, NumberOfGripsMakesTheGripEntities)
{
  OdDbObjectPtr entity = entityOf(linear).openObject(OdDb::kForWrite);
  const CVyVariant before = value(entity, L"Number of Grips");
  ASSERT_NE(before.GetCollection(), nullptr);
  // A linear element offers no grip, one or two.
  EXPECT_EQ(before.GetCollection()->GetCount(), 3);
  // Index 1 is the choice of one grip, matching the single grip makeBlock gave the linear
  // parameter.
  EXPECT_EQ(before.GetCollection()->GetCurrentIndex(), 1);
  CVyVariantCollectionElement two(CVyVariant(CVyString(L"2")), 2);
  ASSERT_EQ(set(entity, L"Number of Grips", CVyVariant(two)), kVyPropertySetTaken);
  auto* width = static_cast<CVyDbCustBlockParameterEntity*>(entity.get());
  int grips = 0;
  // GetGripCount counts slots, and a slot may have no entity. Only ids that are not null are
  // counted, so the result is the number of grips that really exist.
  for (unsigned i = 0; i < width->GetGripCount(); ++i)
    grips += width->GetGripEntityId(i).isNull() ? 0 : 1;
  EXPECT_EQ(grips, 2);
  // The number 2.0 is refused although it names the current count, because this row too takes a
  // collection element.
  EXPECT_EQ(set(entity, L"Number of Grips", CVyVariant(2.0)), kVyPropertySetRefused);
}

// The entity is released at the end of the inner scope, and the position is then read from the
// graph node. The move of the lookup element from (3, 3) to (7, 3) thus has to be in the element
// as well.
TEST_F(EntityPropertiesTest, APointWriteReachesTheElementInTheGraph)
{
  {
    OdDbObjectPtr entity = entityOf(lookup).openObject(OdDb::kForWrite);
    ASSERT_EQ(set(entity, L"Base X", CVyVariant(7.0)), kVyPropertySetTaken);
  }
  CVyDbCustBlockGraphPtr g = graph();
  CVyCustBlockParameterPtr table = CVyCustBlockParameter::cast(g->GetNode(lookup).get());
  EXPECT_EQ(table->GetDefinedPosition(0), OdGePoint3d(7, 3, 0));
}
} // namespace

namespace
{
// The table dialog as a user changes the table in it, then ends it with the test's answer.
int s_tableAnswer = 0;
// Counts the runs of the dialog. Without it, an unchanged table after a cancel could also mean
// that the dialog had not opened.
int s_tableRuns = 0;
// Stands in for the table dialog. It gets ids instead of an open element and opens the graph for
// write itself; parameterId has to name the lookup parameter even though the row belongs to the
// table activity.
int editTable(CVyDocument*, const OdDbObjectId& graphId, const OdDbObjectIdArray& entities, int parameterId)
{
  ++s_tableRuns;
  // The test picks one activity, so any other number of entities ends as a cancel without an edit.
  if (entities.size() != 1)
    return 0;
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId.openObject(OdDb::kForWrite).get());
  CVyCustBlockLookupParameterPtr table = CVyCustBlockLookupParameter::cast(graph->GetNode(parameterId).get());
  // Removing state 0 drops "Short", so the rename after it hits the former "Long". States, names,
  // the unmatched name and the read-only flag all change, and a restore that forgets one of them
  // is noticed.
  table->RemoveState(0);
  table->SetStateName(0, L"Renamed");
  table->SetUnmatchedStateName(L"Elsewhere");
  table->SetReadOnly(true);
  return s_tableAnswer;
}

// States, names, columns, cells, unmatched name and read-only flag as one text.
std::string tableText(CVyCustBlockLookupParameter* table)
{
  // With 3 as the id of the linear element, the filled table reads "Custom rw [Short 3:10.000000]
  // [Long 3:20.000000]" while it is not read-only.
  std::string out = QString::fromStdWString(table->GetUnmatchedStateName().c_str()).toStdString();
  out += table->IsReadOnly() ? " ro" : " rw";
  for (unsigned s = 0; s < table->GetStateCount(); ++s) {
    out += " [" + QString::fromStdWString(table->GetStateName(s).c_str()).toStdString();
    for (unsigned c = 0; c < table->GetParameterCount(); ++c) {
      // A cell without a value is written as "-", so an emptied cell differs from one that holds
      // 0.
      OdResBufPtr cell = table->GetParameterValue(c, s);
      out += " " + std::to_string(table->GetParameterId(c).first) + ":" +
             (cell.isNull() ? std::string("-") : std::to_string(cell->getDouble()));
    }
    out += "]";
  }
  return out;
}

TEST_F(EntityPropertiesTest, TheValueTableIsRestoredWhenItsDialogIsCancelled)
{
  {
    CVyDbCustBlockGraphPtr g = graph(OdDb::kForWrite);
    CVyCustBlockLookupParameterPtr table = CVyCustBlockLookupParameter::cast(g->GetNode(lookup).get());
    // The two states come first, since the names and cell values below address them by index.
    table->AddState();
    table->AddState();
    table->SetStateName(0, L"Short");
    table->SetStateName(1, L"Long");
    table->SetUnmatchedStateName(L"Custom");
    ASSERT_TRUE(table->AddParameterId(linear, 0));
    for (unsigned s = 0; s < 2; ++s) {
      OdResBufPtr rb = OdResBuf::newRb(5001);
      // State 0 gets 10 and state 1 gets 20, so swapped or lost cells change the text.
      rb->setDouble(10.0 * (s + 1));
      table->SetParameterValue(0, s, rb);
    }
  }
  // Turns the table into text at each call and releases the graph on return, before the dialog
  // opens it for write.
  const auto current = [this] {
    CVyDbCustBlockGraphPtr g = graph();
    return tableText(CVyCustBlockLookupParameter::cast(g->GetNode(lookup).get()));
  };
  const std::string before = current();
  VySetLookupTableDialogRunner(editTable);
  // The row belongs to the table activity, while the table it edits lies in the lookup parameter
  // that drives it.
  OdDbObjectPtr entity = entityOf(lookupAction).openObject(OdDb::kForWrite);
  s_tableAnswer = 0;
  EXPECT_EQ(set(entity, L"Value Table", CVyVariant()), kVyPropertySetRefused);
  // Shows that the dialog ran and made its edits, so the equal text on the next line comes from
  // restoring the table.
  EXPECT_EQ(s_tableRuns, 1);
  EXPECT_EQ(current(), before);
  // OK keeps the edits and the row says so: no "was not changed" after a changed table.
  s_tableAnswer = 1;
  EXPECT_EQ(set(entity, L"Value Table", CVyVariant()), kVyPropertyTaken);
  EXPECT_NE(current(), before);
  VySetLookupTableDialogRunner(nullptr);
}
} // namespace
