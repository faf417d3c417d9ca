// The automation helper on a drawing: the UCS history, layouts without viewports, the save
// formats, attributes of block references, moved entity sets, flat shots and the distances of
// offsets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDictionary.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "DbUCSTableRecord.h"
#include "DbViewport.h"
#include "cvydatabasehistory.h"
#include "cvyhistorystack.h"
#include "cvysaveformats.h"
#include "documents/cvydatabaseimpl.h"
#include "moduleservices/cvyvlapihelperimpl.h"
#include "support/documents/drawingtestsupport.h"

namespace
{
using noru::test::documents::DrawingTest;

// Each test runs on a drawing of its own, made in SetUp. The builders below hand back object ids
// instead of open pointers, so what they opened is closed again on return and the helper under
// test can open the same objects for reading or writing.
class VLAPIDrawingTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    db = newDrawing();
  }
  void TearDown() override
  {
    // The fixture's reference to the drawing goes before the base class takes down its own state.
    db.release();
    DrawingTest::TearDown();
  }
  // A null owner means model space; any other id must be that of a block table record. The
  // database defaults are set before the entity joins the owner, which is opened for write because
  // appending changes it.
  OdDbObjectId append(OdDbEntity* entity, OdDbObjectId owner = OdDbObjectId())
  {
    entity->setDatabaseDefaults(db);
    OdDbBlockTableRecordPtr space =
      (owner.isNull() ? db->getModelSpaceId() : owner).safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  OdDbObjectId line(const OdGePoint3d& from, const OdGePoint3d& to)
  {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(from);
    l->setEndPoint(to);
    return append(l);
  }
  OdDbObjectId namedUcs(const wchar_t* name)
  {
    OdDbSymbolTablePtr table = db->getUCSTableId().safeOpenObject(OdDb::kForWrite);
    OdDbUCSTableRecordPtr record = OdDbUCSTableRecord::createObject();
    record->setName(OdString(name));
    return table->add(record);
  }
  // Depth of the history stack kept under the key "CCS", used to see whether a save added an
  // entry.
  int ucsDepth()
  {
    return db->GetDatabaseHistory()->Get(CVyString(L"CCS"))->GetStackDepth();
  }
  // Takes in the model layout as well as the paper ones; callers tell them apart by modelType().
  OdArray<OdDbObjectId> layoutIds()
  {
    OdArray<OdDbObjectId> ids;
    OdDbDictionaryPtr layouts = db->getLayoutDictionaryId().safeOpenObject();
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next())
      ids.push_back(it->objectId());
    return ids;
  }
  // The viewports of a layout's sheet.
  int viewportsOf(const OdDbObjectId& layoutId)
  {
    // Counts the viewport entities that lie in the layout's block, so the sheet's own viewport
    // counts too once it exists.
    OdDbLayoutPtr layout = layoutId.safeOpenObject();
    OdDbBlockTableRecordPtr sheet = layout->getBlockTableRecordId().safeOpenObject();
    int count = 0;
    for (OdDbObjectIteratorPtr it = sheet->newIterator(); !it->done(); it->step())
      count += it->entity()->isKindOf(OdDbViewport::desc()) ? 1 : 0;
    return count;
  }
  OdDbObjectId block(const wchar_t* name)
  {
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(OdString(name));
    return blocks->add(record);
  }
  // The position is in the block's own coordinates. Going through append() with the block as owner
  // puts the definition into the block rather than into model space.
  OdDbObjectId definition(const OdDbObjectId& blockId, const wchar_t* tag, const wchar_t* text, bool constant,
                          const OdGePoint3d& at = OdGePoint3d::kOrigin)
  {
    OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
    def->setTag(OdString(tag));
    def->setTextString(OdString(text));
    def->setConstant(constant);
    def->setPosition(at);
    return append(def, blockId);
  }
  // Placing a reference gives it no attributes; the tests rely on that to see what the helper
  // adds.
  OdDbObjectId reference(const OdDbObjectId& blockId, const OdGePoint3d& at)
  {
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(blockId);
    ref->setPosition(at);
    return append(ref);
  }
  // Tag=text pairs of a reference's attributes, in order.
  static std::vector<std::string> attributesOf(const OdDbObjectId& referenceId)
  {
    std::vector<std::string> pairs;
    OdDbBlockReferencePtr ref = referenceId.safeOpenObject();
    for (OdDbObjectIteratorPtr it = ref->attributeIterator(); !it->done(); it->step()) {
      OdDbAttributePtr attribute = it->objectId().safeOpenObject();
      // Erased attributes are skipped, so the list shows what the reference still carries after a
      // synchronisation.
      if (!attribute->isErased())
        pairs.push_back(QString::fromStdWString((attribute->tag() + L"=" + attribute->textString()).str())
                          .toStdString());
    }
    return pairs;
  }

  CVyVLAPIHelperImpl helper;
  CVyDatabaseImplPtr db;
};

TEST_F(VLAPIDrawingTest, PreviousUcsOfAnEmptyHistoryLeavesTheOutputs)
{
  // The three outputs start with values that are not defaults, so a call that fails but resets
  // them on the way would be caught.
  OdGeMatrix3d matrix;
  matrix.setTranslation(OdGeVector3d(1, 2, 3));
  const OdGeMatrix3d before = matrix;
  OdDbObjectId named = namedUcs(L"KEEP");
  const OdDbObjectId namedBefore = named;
  OdDb::OrthographicView view = OdDb::kLeftView;
  EXPECT_FALSE(helper.GetPreviousUCS(db, matrix, named, view));
  EXPECT_TRUE(matrix.isEqualTo(before));
  EXPECT_EQ(named, namedBefore);
  EXPECT_EQ(view, OdDb::kLeftView);
  // A null database is refused by both the save and the read.
  EXPECT_FALSE(helper.SaveCurrentUCS(OdSmartPtr<CVyDatabase>()));
  EXPECT_FALSE(helper.GetPreviousUCS(OdSmartPtr<CVyDatabase>(), matrix, named, view));
}

TEST_F(VLAPIDrawingTest, SavedUcsComesBackWithItsMatrixOnlyWhenNamedAndOrthographic)
{
  const OdDbObjectId front = namedUcs(L"FRONT");
  const OdGePoint3d origin(5, 6, 7);
  // The four combinations of with or without a name and with or without an orthographic view. The
  // name and the view come back in all of them, the matrix just in the last.
  struct Case
  {
    OdDbObjectId named;
    OdInt16 view;
    bool withMatrix;
  } cases[] = {{OdDbObjectId(), 0, false}, {OdDbObjectId(), 3, false}, {front, 0, false}, {front, 3, true}};
  for (const Case& c : cases) {
    // Origin and axes are the same in all cases, so any difference between two saved entries comes
    // from the name or the view alone.
    odDbSetUCSORG(*db, origin);
    odDbSetUCSXDIR(*db, OdGeVector3d::kXAxis);
    odDbSetUCSYDIR(*db, OdGeVector3d::kZAxis);
    db->setUCSNAME(c.named);
    db->setUCSORTHOVIEW(c.view);
    ASSERT_TRUE(helper.SaveCurrentUCS(db));
    OdGeMatrix3d matrix;
    // The matrix starts as a shift by (9, 9, 9). Where no matrix is expected the result must be
    // the identity, so the helper has to reset it and not merely leave it alone.
    matrix.setTranslation(OdGeVector3d(9, 9, 9));
    OdDbObjectId named;
    OdDb::OrthographicView view = OdDb::kTopView;
    ASSERT_TRUE(helper.GetPreviousUCS(db, matrix, named, view));
    EXPECT_EQ(named, c.named);
    EXPECT_EQ(static_cast<int>(view), c.view);
    // Starts as the identity. With a matrix, the third axis is X cross Z, which is (0, -1, 0), so
    // the system stays right-handed.
    OdGeMatrix3d expected;
    if (c.withMatrix)
      expected.setCoordSystem(origin, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis,
                              OdGeVector3d::kXAxis.crossProduct(OdGeVector3d::kZAxis));
    EXPECT_TRUE(matrix.isEqualTo(expected)) << "view " << c.view << " named " << !c.named.isNull();
  }
  // Each case differed from the one before; the same UCS again adds nothing.
  EXPECT_EQ(ucsDepth(), 4);
  ASSERT_TRUE(helper.SaveCurrentUCS(db));
  EXPECT_EQ(ucsDepth(), 4);
}

TEST_F(VLAPIDrawingTest, EmptyPaperLayoutsGetOneViewportOnce)
{
  // The drawing's extents run from (0, 0) to (100, 50), which puts their middle at (50, 25), the
  // view centre checked below.
  line(OdGePoint3d(0, 0, 0), OdGePoint3d(100, 50, 0));
  const OdArray<OdDbObjectId> ids = layoutIds();
  OdDbObjectId paper, model;
  for (const OdDbObjectId& id : ids)
    (OdDbLayout::cast(id.safeOpenObject())->modelType() ? model : paper) = id;
  ASSERT_FALSE(paper.isNull());
  ASSERT_EQ(viewportsOf(paper), 0);
  helper.FixEmptyLayouts(ids, db.get());
  // The sheet's own viewport and the one that shows the drawing.
  EXPECT_EQ(viewportsOf(paper), 2);
  OdDbLayoutPtr layout = paper.safeOpenObject();
  // Entry 0 is the sheet's own viewport, so the one showing the drawing is entry 1.
  ASSERT_EQ(layout->getViewportArray().size(), 2u);
  OdDbViewportPtr shown = layout->getViewportArray()[1].safeOpenObject();
  EXPECT_TRUE(shown->isOn());
  // Zoomed to the drawing: its view centre is the middle of the line.
  EXPECT_NEAR(shown->viewCenter().x, 50.0, 1e-6);
  EXPECT_NEAR(shown->viewCenter().y, 25.0, 1e-6);
  // The layout and the viewport are closed here so that the second run does not meet objects this
  // test still holds open.
  layout.release();
  shown.release();

  helper.FixEmptyLayouts(ids, db.get());
  // The paper layout is no longer empty, so a second run adds nothing. The model layout was in the
  // list both times and gets no viewport.
  EXPECT_EQ(viewportsOf(paper), 2);
  EXPECT_EQ(viewportsOf(model), 0);
}

TEST(VLAPISaveFormats, TheFilterIndexNamesTypeAndVersion)
{
  // Starting at entry 0 with a count of -1 takes the whole table.
  const CVySaveFormats formats(0, -1);
  EXPECT_EQ(formats.GetCount(), 30);
  // Several indices sit on the seams between types: 6 is the last DWG and 7 the first DXF, 14 the
  // last DXF and 15 the first binary DXF. An entry added or dropped before a seam shifts what
  // follows and fails here. The versions start again at kDHL_1032 with each type, and DXF reaches
  // further down than DWG.
  struct Case
  {
    int index;
    int type;
    OdDb::DwgVersion version;
  } cases[] = {{0, CVyFileData::kDWG, OdDb::kDHL_1032},  {6, CVyFileData::kDWG, OdDb::kDHL_1014},
               {7, CVyFileData::kDXF, OdDb::kDHL_1032},  {14, CVyFileData::kDXF, OdDb::kDHL_1009},
               {15, CVyFileData::kBinaryDXF, OdDb::kDHL_1032}, {22, CVyFileData::kDWT, OdDb::kDHL_1032},
               {29, CVyFileData::kDWS, OdDb::kDHL_1032}};
  for (const Case& c : cases) {
    CVyFileDataPtr data = CVyFileData::Create();
    ASSERT_TRUE(formats.GetFileData(c.index, data.get())) << c.index;
    EXPECT_EQ(data->GetFileType(), c.type) << c.index;
    EXPECT_EQ(data->GetDwgVersion(), c.version) << c.index;
  }
  CVyFileDataPtr untouched = CVyFileData::Create();
  // A type other than the first entry's is set, so that a write by a refused index would show.
  // Index 30 equals the count and is the first one past the end.
  untouched->SetFileType(CVyFileData::kDXF);
  for (const int index : {-1, 30, 1000})
    EXPECT_FALSE(formats.GetFileData(index, untouched.get())) << index;
  EXPECT_EQ(untouched->GetFileType(), CVyFileData::kDXF);
  EXPECT_FALSE(formats.GetFileData(0, nullptr));
  // A table from the seventh on starts with DXF.
  CVyFileDataPtr data = CVyFileData::Create();
  ASSERT_TRUE(CVySaveFormats(7, 2).GetFileData(0, data.get()));
  EXPECT_EQ(data->GetFileType(), CVyFileData::kDXF);
  // The index counts within the shortened table: with two entries, 2 is out of range although the
  // full table goes on.
  EXPECT_FALSE(CVySaveFormats(7, 2).GetFileData(2, data.get()));
}

TEST_F(VLAPIDrawingTest, AReferenceGetsTheAttributesItLacksAndSynchronisingKeepsTexts)
{
  const OdDbObjectId plate = block(L"PLATE");
  definition(plate, L"NAME", L"unnamed", false, OdGePoint3d(1, 0, 0));
  definition(plate, L"MAKER", L"noru", true);
  const OdDbObjectId ref = reference(plate, OdGePoint3d(10, 0, 0));
  {
    // The block closes both objects before attributesOf() opens the reference again.
    OdDbBlockTableRecordPtr record = plate.safeOpenObject();
    OdDbBlockReferencePtr placed = ref.safeOpenObject(OdDb::kForWrite);
    // The result is the number of attributes added. NAME counts; MAKER is constant, so its text
    // stays with the block and the reference gets no copy. The second call finds NAME in place and
    // adds nothing.
    EXPECT_EQ(helper.PrehandleAttributeDefinitions(record, placed), 1);
    EXPECT_EQ(helper.PrehandleAttributeDefinitions(record, placed), 0);
    EXPECT_EQ(helper.PrehandleAttributeDefinitions(OdDbBlockTableRecordPtr(), placed), 0);
  }
  EXPECT_EQ(attributesOf(ref), (std::vector<std::string>{"NAME=unnamed"}));
  {
    // The user's text, an attribute the block no longer defines, and a new definition.
    OdDbBlockReferencePtr placed = ref.safeOpenObject(OdDb::kForWrite);
    OdDbObjectIteratorPtr it = placed->attributeIterator();
    OdDbAttributePtr name = it->objectId().safeOpenObject(OdDb::kForWrite);
    name->setTextString(OdString(L"pump 4"));
    OdDbAttributePtr stray = OdDbAttribute::createObject();
    stray->setTag(OdString(L"OLD"));
    stray->setTextString(OdString(L"gone"));
    placed->appendAttribute(stray.get());
  }
  definition(plate, L"SIZE", L"DN50", false, OdGePoint3d(0, -2, 0));
  // The line's id is no block and must not disturb the run. NAME keeps the user's text, OLD goes
  // because no definition has its tag, and SIZE arrives with its definition's text.
  helper.SynchronizeBlockAttributes({plate, line(OdGePoint3d::kOrigin, OdGePoint3d(1, 0, 0))});
  EXPECT_EQ(attributesOf(ref), (std::vector<std::string>{"NAME=pump 4", "SIZE=DN50"}));
  // The kept attribute sits where its definition puts it in the reference.
  OdDbBlockReferencePtr placed = ref.safeOpenObject();
  OdDbAttributePtr name = placed->attributeIterator()->objectId().safeOpenObject();
  // The definition lies at (1, 0, 0) in the block and the reference at (10, 0, 0), unscaled and
  // unrotated, which gives (11, 0, 0).
  EXPECT_TRUE(name->position().isEqualTo(OdGePoint3d(11, 0, 0)));
}

TEST_F(VLAPIDrawingTest, EntitySetsMoveByTheMatrix)
{
  const OdDbObjectId moved = line(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  const OdDbObjectId kept = line(OdGePoint3d(0, 5, 0), OdGePoint3d(1, 5, 0));
  CVyDatabaseImplPtr other = newDrawing();
  OdDbLinePtr foreign = OdDbLine::createObject();
  foreign->setDatabaseDefaults(other);
  const OdDbObjectId foreignId =
    OdDbBlockTableRecord::cast(other->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(foreign);
  OdGeMatrix3d shift;
  shift.setTranslation(OdGeVector3d(5, 0, 0));
  // The set mixes a line of this drawing with one of another drawing and a null id. The first
  // moves by 5 in X; the foreign line stays at its origin and the null id is passed over.
  helper.TransformSelectionSetObjectArray(db.get(), {moved, foreignId, OdDbObjectId()}, shift);
  EXPECT_TRUE(OdDbLine::cast(moved.safeOpenObject())->startPoint().isEqualTo(OdGePoint3d(5, 0, 0)));
  EXPECT_TRUE(OdDbLine::cast(kept.safeOpenObject())->startPoint().isEqualTo(OdGePoint3d(0, 5, 0)));
  EXPECT_TRUE(OdDbLine::cast(foreignId.safeOpenObject())->startPoint().isEqualTo(OdGePoint3d::kOrigin));
}

TEST_F(VLAPIDrawingTest, AFlatShotIsANewBlockOfFlattenedCurves)
{
  OdDbLinePtr slanted = OdDbLine::cast(line(OdGePoint3d(0, 0, 0), OdGePoint3d(3, 4, 5)).safeOpenObject());
  OdDbTextPtr text = OdDbText::createObject();
  append(text);
  OdArray<OdSmartPtr<OdDbEntity>> entities{OdDbEntityPtr(slanted.get()), OdDbEntityPtr(text.get())};
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  // The flat shot works without a document. Its result is the id of the block that holds the
  // flattened copies.
  const OdDbObjectId shot = helper.FlatShotEntities(ms, OdSmartPtr<CVyDocument>(), entities);
  ASSERT_FALSE(shot.isNull());
  OdDbBlockTableRecordPtr record = shot.safeOpenObject();
  OdDbObjectIteratorPtr it = record->newIterator();
  ASSERT_FALSE(it->done());
  OdDbLinePtr flat = OdDbLine::cast(it->entity());
  ASSERT_FALSE(flat.isNull());
  // Flattening drops the height: the end (3, 4, 5) becomes (3, 4, 0).
  EXPECT_TRUE(flat->endPoint().isEqualTo(OdGePoint3d(3, 4, 0)));
  it->step();
  EXPECT_TRUE(it->done()) << "the text is no curve and stays out";
  OdArray<OdSmartPtr<OdDbEntity>> none{OdDbEntityPtr(text.get())};
  // With no curve among the entities there is nothing to draw, and the answer is a null id rather
  // than an empty block.
  EXPECT_TRUE(helper.FlatShotEntities(ms, OdSmartPtr<CVyDocument>(), none).isNull());
}

TEST_F(VLAPIDrawingTest, SignedDistancesLeftPositiveRightNegativeAsSeen)
{
  OdDbLinePtr ground = OdDbLine::createObject();
  ground->setStartPoint(OdGePoint3d(0, 0, 0));
  ground->setEndPoint(OdGePoint3d(10, 0, 0));
  // The line runs along +X. Seen from +Z, a point at y = 2 is on its left and gives 2, one at y =
  // -3 is on its right and gives -3. Seen from -Z the sides swap, so y = 2 gives -2.
  struct Case
  {
    OdGePoint3d point;
    OdGeVector3d direction;
    double distance;
  } cases[] = {{{5, 2, 0}, OdGeVector3d::kZAxis, 2.0},
               {{5, -3, 0}, OdGeVector3d::kZAxis, -3.0},
               {{5, 2, 0}, -OdGeVector3d::kZAxis, -2.0},
               // Height above the view plane does not count.
               {{5, 2, 40}, OdGeVector3d::kZAxis, 2.0}};
  for (const Case& c : cases) {
    double d = 99.0;
    // The return value is a status with 0 for success; the distance comes back through the last
    // argument.
    EXPECT_EQ(helper.GetSignedDistance(c.point, ground.get(), c.direction, d), 0);
    EXPECT_NEAR(d, c.distance, 1e-9);
  }
  double untouched = 99.0;
  EXPECT_NE(helper.GetSignedDistance(OdGePoint3d(1, 1, 0), nullptr, OdGeVector3d::kZAxis, untouched), 0);
  // A zero vector gives no direction to look from, so there is no left or right to decide.
  EXPECT_NE(helper.GetSignedDistance(OdGePoint3d(1, 1, 0), ground.get(), OdGeVector3d(), untouched), 0);
  // Looking along the line itself shows no side.
  EXPECT_NE(helper.GetSignedDistance(OdGePoint3d(1, 1, 0), ground.get(), OdGeVector3d::kXAxis, untouched), 0);
  // One variable went through all the refused calls, so this shows that none of them wrote to it.
  EXPECT_EQ(untouched, 99.0);

  OdDbCirclePtr ring = OdDbCircle::createObject();
  ring->setRadius(2.0);
  OdDbTextPtr label = OdDbText::createObject();
  // The sign is dropped for the circle, -2.5 becoming 2.5. An entity that is no curve, a null
  // pointer and a NaN distance all give exactly 0.
  EXPECT_EQ(helper.GetOffsetDistanceByObjectType(ring.get(), -2.5), 2.5);
  EXPECT_EQ(helper.GetOffsetDistanceByObjectType(ground.get(), 1.5), 1.5);
  EXPECT_EQ(helper.GetOffsetDistanceByObjectType(label.get(), 1.5), 0.0);
  EXPECT_EQ(helper.GetOffsetDistanceByObjectType(nullptr, 1.5), 0.0);
  EXPECT_EQ(helper.GetOffsetDistanceByObjectType(ring.get(), std::numeric_limits<double>::quiet_NaN()), 0.0);
}

// The name must come back unchanged. The last two calls have no result to check; the test passes
// when they return normally on a null document.
TEST_F(VLAPIDrawingTest, WithoutADocumentTheLispNameAndTabsStayAlone)
{
  QString name = QStringLiteral("kept");
  helper.GetLISPFuncName(nullptr, name);
  EXPECT_EQ(name, QStringLiteral("kept"));
  helper.UpdateLayoutTabs(nullptr);
  helper.SetVisibleOnStartup(nullptr);
}
} // namespace
