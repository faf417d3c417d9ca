// Collection from a drawing's layouts and blocks (nested, anonymous, non-uniform, self-holding,
// scaled into other units), rows built from the objects' properties, and the sort order of cells.
#include <gtest/gtest.h>

#include <QStandardItemModel>

#include <cmath>

#include "Dataextract/Output/cdataextracthelper.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "cvyproperties.h"
#include "support/sdk/dbtestsupport.h"

namespace
{
// Builds small drawings in memory and checks what CDataextractHelper makes of them in turn: a flat
// list of placed objects, rows of text, and an order of cells. The fixture's helpers fill one
// drawing with blocks, lines and references, and collect() walks it under the settings in source,
// which also takes back the flag for non-uniform blocks. The row test gives lines their properties
// through LinePE, so the expected texts follow from known values. The sort test needs no drawing,
// only a model of five cells.
class DataextractCollect : public noru::test::DbTest
{
protected:
  void SetUp() override { db = newDrawing(); }

  // The record joins the block table before fill runs, so what fill appends lands in a block that
  // already belongs to the drawing. addLine then finds a database there, and a reference made in
  // fill has a lasting id.
  OdDbObjectId addBlock(const wchar_t* name, const std::function<void(OdDbBlockTableRecord*)>& fill)
  {
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    const OdDbObjectId id = blocks->add(block);
    fill(block);
    return id;
  }

  static void addLine(OdDbBlockTableRecord* block, const OdGePoint3d& from, const OdGePoint3d& to)
  {
    OdDbLinePtr line = OdDbLine::createObject();
    if (block->database())
      line->setDatabaseDefaults(block->database());
    line->setStartPoint(from);
    line->setEndPoint(to);
    block->appendOdDbEntity(line);
  }

  static OdDbBlockReferencePtr addReference(OdDbBlockTableRecord* block, OdDbObjectId referenced,
                                            const OdGePoint3d& at,
                                            const OdGeScale3d& scale = OdGeScale3d(1, 1, 1))
  {
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(referenced);
    reference->setPosition(at);
    reference->setScaleFactors(scale);
    block->appendOdDbEntity(reference);
    return reference;
  }

  OdDbBlockTableRecordPtr modelSpace() { return db->getModelSpaceId().safeOpenObject(OdDb::kForWrite); }

  // The list is new for each call but source is not, so a setting changed between two calls acts
  // on the next one. The factor multiplies coordinates after placement.
  std::vector<CVyCollectedObject> collect(double factor = 1.0)
  {
    std::vector<CVyCollectedObject> objects;
    CDataextractHelper::collectIds(db, &source, objects, factor);
    return objects;
  }

  OdDbDatabasePtr db;
  CVyDataSourceSettings source;
};

// A line's start point as the collection placed it.
OdGePoint3d startOf(const CVyCollectedObject& entry)
{
  // An entry that is no line gives NaN, which is near no number: a wrong order of objects fails
  // the check instead of reading through null.
  OdDbLinePtr line = OdDbLine::cast(entry.object);
  return line.isNull() ? OdGePoint3d(NAN, NAN, NAN) : line->startPoint();
}

int countOf(const std::vector<CVyCollectedObject>& objects, OdRxClass* kind)
{
  int count = 0;
  for (const CVyCollectedObject& entry : objects)
    count += entry.object->isKindOf(kind) ? 1 : 0;
  return count;
}
} // namespace

// The walk goes depth first: a reference comes before the contents of its block, and those follow
// in the order they were appended. Two references and three lines make five entries.
TEST_F(DataextractCollect, NestedBlocksAreWalkedToTheBottomWithEachPlacementApplied)
{
  const OdDbObjectId inner = addBlock(
    L"Inner", [](OdDbBlockTableRecord* b) { addLine(b, OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0)); });
  const OdDbObjectId outer = addBlock(L"Outer", [&](OdDbBlockTableRecord* b) {
    addReference(b, inner, OdGePoint3d(10, 0, 0));
    addLine(b, OdGePoint3d(0, 1, 0), OdGePoint3d(0, 2, 0));
  });
  addReference(modelSpace(), outer, OdGePoint3d(100, 0, 0));
  addLine(modelSpace(), OdGePoint3d(5, 5, 0), OdGePoint3d(6, 6, 0));

  const std::vector<CVyCollectedObject> objects = collect();
  ASSERT_EQ(objects.size(), 5u);
  EXPECT_EQ(countOf(objects, OdDbBlockReference::desc()), 2);
  // Outer's reference, Inner's reference, Inner's line (at 100 + 10 + 1), Outer's own line.
  EXPECT_TRUE(objects[0].object->isKindOf(OdDbBlockReference::desc()));
  EXPECT_TRUE(objects[1].object->isKindOf(OdDbBlockReference::desc()));
  EXPECT_TRUE(startOf(objects[2]).isEqualTo(OdGePoint3d(111, 0, 0))) << startOf(objects[2]).x;
  // Inner's shift of 10 must end with Inner: Outer's own line moves by 100 alone, from (0, 1) to
  // (100, 1).
  EXPECT_TRUE(startOf(objects[3]).isEqualTo(OdGePoint3d(100, 1, 0)));
  EXPECT_TRUE(startOf(objects[4]).isEqualTo(OdGePoint3d(5, 5, 0)));
  for (const CVyCollectedObject& entry : objects) {
    EXPECT_TRUE(entry.extract);
    EXPECT_FALSE(entry.object->isDBRO()) << "a copy, not the drawing's own object";
  }
  EXPECT_FALSE(source.nonUniformBlocksFound);
}

// The reference to *U1 leaves nothing behind, not even its line. The other two give a reference
// and a line each, so four entries remain: 0 and 1 from the scale (1, 1, 2), 2 and 3 from (2, 2,
// 2).
TEST_F(DataextractCollect, AnonymousBlocksAreDroppedAndNonUniformOnesCarryTheirEntitiesWithoutRows)
{
  const OdDbObjectId anonymous =
    addBlock(L"*U1", [](OdDbBlockTableRecord* b) { addLine(b, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)); });
  const OdDbObjectId tall = addBlock(
    L"Tall", [](OdDbBlockTableRecord* b) { addLine(b, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)); });
  addReference(modelSpace(), anonymous, OdGePoint3d(0, 0, 0));
  addReference(modelSpace(), tall, OdGePoint3d(0, 0, 0), OdGeScale3d(1, 1, 2));
  addReference(modelSpace(), tall, OdGePoint3d(0, 0, 0), OdGeScale3d(2, 2, 2));

  const std::vector<CVyCollectedObject> objects = collect();
  ASSERT_EQ(objects.size(), 4u);
  // The uniformly scaled copy keeps its scale once, and its line is scaled with it.
  EXPECT_NEAR(OdDbBlockReference::cast(objects[2].object)->scaleFactors().sx, 2.0, 1e-12);
  EXPECT_TRUE(objects[3].extract);
  // The line ends at 1 in its block, so 1 * 2 = 2; a scale applied twice would give 4.
  EXPECT_NEAR(OdDbLine::cast(objects[3].object)->endPoint().x, 2.0, 1e-12);
  EXPECT_TRUE(objects[0].object->isKindOf(OdDbBlockReference::desc()));
  EXPECT_TRUE(objects[0].extract);
  // Only the contents lose the flag: the unevenly scaled reference keeps extract set, while its
  // line is collected with extract off.
  EXPECT_FALSE(objects[1].extract);
  EXPECT_TRUE(source.nonUniformBlocksFound);
}

TEST_F(DataextractCollect, ABlockHoldingItselfIsWalkedOnce)
{
  // The program refuses to make such a block; a field copy that bypasses the check stands in
  // for whatever damaged source might still hold one.
  const OdDbObjectId spare = addBlock(
    L"Spare", [](OdDbBlockTableRecord* b) { addLine(b, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)); });
  // Id of the reference inside Loop, kept because Loop's own id is known only after addBlock
  // returns.
  OdDbObjectId inner;
  const OdDbObjectId loop = addBlock(L"Loop", [&](OdDbBlockTableRecord* b) {
    addLine(b, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
    inner = addReference(b, spare, OdGePoint3d(1, 0, 0))->objectId();
  });
  {
    // This reference never joins the drawing; its fields go into the held one, which keeps its
    // place in Loop but now points to Loop. The braces release both before the collection runs.
    OdDbBlockReferencePtr free = OdDbBlockReference::createObject();
    free->setBlockTableRecord(loop);
    OdDbBlockReferencePtr held = inner.safeOpenObject(OdDb::kForWrite);
    held->copyFrom(free);
    // Had the copy no effect, the held reference would still lead to Spare and the walk would give
    // four entries: two references and two lines.
    ASSERT_EQ(held->blockTableRecord(), loop);
  }
  addReference(modelSpace(), loop, OdGePoint3d(0, 0, 0));

  const std::vector<CVyCollectedObject> objects = collect();
  // The reference and its line; the reference to itself is left out.
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(countOf(objects, OdDbLine::desc()), 1);
}

TEST_F(DataextractCollect, ADrawingOfOtherUnitsIsScaledAndModelSpaceOnlyLeavesLayoutsOut)
{
  addLine(modelSpace(), OdGePoint3d(2, 0, 0), OdGePoint3d(3, 0, 0));
  const OdDbObjectId box =
    addBlock(L"Box", [](OdDbBlockTableRecord* b) { addLine(b, OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0)); });
  addReference(modelSpace(), box, OdGePoint3d(10, 0, 0));
  OdDbBlockTableRecordPtr paper = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
  addLine(paper, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));

  // Millimetres into a drawing of centimetres: a tenth.
  source.modelSpaceOnly = true;
  // Entry 0 is the loose line, 1 the reference to Box, 2 the line inside it. The placement is
  // scaled too: (10 + 1) * 0.1 = 1.1.
  const std::vector<CVyCollectedObject> objects = collect(0.1);
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_NEAR(startOf(objects[0]).x, 0.2, 1e-12);
  EXPECT_NEAR(startOf(objects[2]).x, 1.1, 1e-12);

  source.modelSpaceOnly = false;
  // With layouts included the paper space line joins the three others; the factor has no part in
  // the count.
  EXPECT_EQ(collect().size(), 4u);
}

namespace
{
// Rows of a line: its layer (by name), a line weight, a colour, an angle and a length.
CVyVariant layerOf(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant&)
{
  return CVyVariant(OdDbEntity::cast(object)->layerId());
}
// A weight is given in hundredths of a millimetre, so 25 reads "0.25 mm" in the row.
CVyVariant weightOf(OdRxObject*, const CVyPropertyDescription*, const CVyVariant&) { return CVyVariant(25); }
CVyVariant colourOf(OdRxObject*, const CVyPropertyDescription*, const CVyVariant&)
{
  OdCmColor colour;
  colour.setColorMethod(OdCmEntityColor::kByLayer);
  return CVyVariant(colour);
}
CVyVariant turnOf(OdRxObject*, const CVyPropertyDescription*, const CVyVariant&)
{
  return CVyVariant(6.283185307179586);
}
CVyVariant lengthOf(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbLinePtr line = OdDbLine::cast(object);
  return CVyVariant(line->startPoint().distanceTo(line->endPoint()));
}

// Answers for lines while attached to OdDbLine. The class name must equal the key in the row
// test's type map, and the property titles must equal the names given to checked(), or no row or
// cell would match.
class LinePE : public CVyPropertyPEImpl
{
public:
  CVyString GetClassName(OdRxObject*) override { return CVyString(L"AcDbLine"); }
  void GetPropertyNames(OdRxObject*, CVyPropertiesContainerImpl*& container, OdRxClass*, OdRxClass*,
                        bool) override
  {
    // Static because the container is given their addresses and is used after this call has
    // returned.
    static const CVyPropertyDescriptionImpl layer(L"Layer", L"General",
                                                  CVyPropertyTypeImpl(CVyVariant::kObjectId), layerOf);
    static const CVyPropertyDescriptionImpl weight(L"LineWeight", L"General",
                                                   CVyPropertyTypeImpl(CVyVariant::kInt32), weightOf);
    static const CVyPropertyDescriptionImpl colour(L"Color", L"General",
                                                   CVyPropertyTypeImpl(CVyVariant::kString), colourOf);
    // Name answers with a colour, so a row showing "Line" under Name cannot have taken it from
    // this property.
    static const CVyPropertyDescriptionImpl name(L"Name", L"General",
                                                 CVyPropertyTypeImpl(CVyVariant::kString), colourOf);
    static const CVyPropertyDescriptionImpl angle(
      L"Angle", L"Geometry", CVyPropertyTypeImpl(CVyVariant::kDouble, CVyPropertyType::kAngleGUID), turnOf);
    static const CVyPropertyDescriptionImpl length(L"Length", L"Geometry",
                                                   CVyPropertyTypeImpl(CVyVariant::kDouble), lengthOf);
    container = new CVyPropertiesContainerImpl;
    container->Add(
      std::vector<const CVyPropertyDescription*>{&layer, &weight, &colour, &name, &angle, &length});
  }
};

// Each name is ticked and serves as its own title. The map sorts by key, so the order of the
// arguments does not decide the order of columns.
std::map<CVyString, CVyStorage> checked(std::initializer_list<const wchar_t*> names)
{
  std::map<CVyString, CVyStorage> map;
  for (const wchar_t* name : names)
    map[CVyString(name)] = CVyStorage{true, CVyString(name)};
  return map;
}
} // namespace

TEST_F(DataextractCollect, RowsHoldThePropertyTextsAndCombineEqualLines)
{
  // The kit is set up before LinePE is attached, and the test's end undoes the two in reverse. pe
  // is a local object, so it must be detached before it goes out of scope.
  vyPropertyKitInit();
  OdStaticRxObject<LinePE> pe;
  pe.AttachTo(OdDbLine::desc());
  addLine(modelSpace(), OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  addLine(modelSpace(), OdGePoint3d(5, 0, 0), OdGePoint3d(7, 0, 0));
  addLine(modelSpace(), OdGePoint3d(9, 0, 0), OdGePoint3d(10, 0, 0));
  const OdDbObjectId circle = [&] {
    OdDbCirclePtr c = OdDbCircle::createObject();
    return modelSpace()->appendOdDbEntity(c);
  }();
  (void)circle;
  const std::vector<CVyCollectedObject> objects = collect();
  ASSERT_EQ(objects.size(), 4u);

  std::map<CVyString, CVyStorage> types;
  types[CVyString(L"AcDbLine")] = CVyStorage{true, CVyString(L"Line")};
  const std::map<CVyString, CVyStorage> properties =
    checked({L"Layer", L"LineWeight", L"Color", L"Name", L"Angle", L"Length"});
  std::vector<CVyString> columns;
  // Six properties are ticked but five bring a new column; with Count and Name in front that makes
  // seven.
  CDataextractHelper::addColumns(properties, true, true, columns);
  // Count, Name, then the property titles in key order; Name is not repeated.
  ASSERT_EQ(columns.size(), 7u);

  std::vector<std::vector<CVyString>> rows;
  // The lines measure 1, 2 and 1 and agree in all other properties, so the first row gets Count 2
  // and the second Count 1.
  CDataextractHelper::addRows(columns, objects, types, properties, true, rows, db);
  ASSERT_EQ(rows.size(), 2u) << "two lines of length 1 combine, the circle has no extension";
  // Looks a cell up by its title, so the checks do not rest on column positions. An unknown title
  // gives a text that no check expects.
  const auto at = [&](const std::vector<CVyString>& row, const wchar_t* title) {
    for (size_t i = 0; i < columns.size(); ++i)
      if (columns[i] == CVyString(title))
        return row[i].toQString();
    return QStringLiteral("<no column>");
  };
  EXPECT_EQ(at(rows[0], L"Count"), QStringLiteral("2"));
  EXPECT_EQ(at(rows[0], L"Name"), QStringLiteral("Line")) << "the Name column holds the type";
  EXPECT_EQ(at(rows[0], L"Layer"), QStringLiteral("0"));
  EXPECT_EQ(at(rows[0], L"LineWeight"), QStringLiteral("0.25 mm"));
  EXPECT_EQ(at(rows[0], L"Color"), QStringLiteral("ByLayer"));
  EXPECT_EQ(at(rows[0], L"Angle"), QStringLiteral("360"));
  EXPECT_EQ(at(rows[1], L"Count"), QStringLiteral("1"));
  EXPECT_NE(at(rows[1], L"Length"), at(rows[0], L"Length"));

  // Cleared so that the size counts this call alone; uncombined, the three lines keep a row each.
  rows.clear();
  CDataextractHelper::addRows(columns, objects, types, properties, false, rows, db);
  EXPECT_EQ(rows.size(), 3u);

  // An unchecked type and an invisible line give no rows.
  {
    // This hides the collected copy, not the line in the drawing. Rows are read from the list, so
    // no new collection is needed, and three lines less one leave two rows.
    OdDbLinePtr line = OdDbLine::cast(objects[0].object);
    line->setVisibility(OdDb::kInvisible);
  }
  rows.clear();
  CDataextractHelper::addRows(columns, objects, types, properties, false, rows, db);
  EXPECT_EQ(rows.size(), 2u);
  types.begin()->second.checked = false;
  rows.clear();
  CDataextractHelper::addRows(columns, objects, types, properties, false, rows, db);
  EXPECT_TRUE(rows.empty());
  pe.DetachFrom(OdDbLine::desc());
  vyPropertyKitUninit();
}

TEST(DataextractSort, EmptyCellsFirstNumbersByValueWhenTypedElseByText)
{
  QStandardItemModel model(1, 5);
  const QVariant values[] = {QVariant(), QVariant(9.0), QVariant(10.0), QVariant(QStringLiteral("b")),
                             QVariant(QStringLiteral("a"))};
  // The values go in under the role that lessThan reads; under another one all five cells would
  // look empty to it.
  for (int c = 0; c < 5; ++c)
    model.setData(model.index(0, c), values[c], Qt::UserRole + 256);
  const auto cell = [&](int c) { return model.index(0, c); };
  EXPECT_TRUE(CDataextractHelper::lessThan(cell(0), cell(1), true));
  EXPECT_FALSE(CDataextractHelper::lessThan(cell(1), cell(0), true));
  // Sorting needs a strict order, so an empty cell must not come before another empty one.
  EXPECT_FALSE(CDataextractHelper::lessThan(cell(0), cell(0), true));
  EXPECT_TRUE(CDataextractHelper::lessThan(cell(1), cell(2), true)) << "9 before 10 by value";
  // As text the first character decides, and "1" comes before "9".
  EXPECT_FALSE(CDataextractHelper::lessThan(cell(1), cell(2), false)) << "\"9\" after \"10\" as text";
  EXPECT_TRUE(CDataextractHelper::lessThan(cell(4), cell(3), true));
}
