// The block editor's authoring entities over a real drawing with the module registered: their
// DWG form (the binding not filed, damaged counts refused), clones left out, each kind's lists
// and geometry rules, and what they draw through a recording viewport draw.
#include "moduletestsupport.h"

#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/graphics/VyGiCustBlock.h"

#include "DbBlockTableRecord.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLineSeg3d.h"
#include "MemoryStream.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "support/sdk/girecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace noru::test::custblocks
{
namespace
{
// A view from above with a set number of pixels per drawing unit.
class PixelViewport : public OdGiViewport
{
public:
  // A density of 10 makes a pixel 0.1 drawing units. Zero stands for a view without a pixel size,
  // which the dotted curve test relies on.
  double density = 10.0;
  // The four transforms are identities, so recorded points can be compared directly with drawing
  // coordinates.
  OdGeMatrix3d getModelToEyeTransform() const override { return OdGeMatrix3d::kIdentity; }
  OdGeMatrix3d getEyeToModelTransform() const override { return OdGeMatrix3d::kIdentity; }
  OdGeMatrix3d getWorldToEyeTransform() const override { return OdGeMatrix3d::kIdentity; }
  OdGeMatrix3d getEyeToWorldTransform() const override { return OdGeMatrix3d::kIdentity; }
  OdGePoint3d getCameraLocation() const override { return OdGePoint3d(0, 0, 1); }
  OdGePoint3d getCameraTarget() const override { return OdGePoint3d::kOrigin; }
  OdGeVector3d getCameraUpVector() const override { return OdGeVector3d::kYAxis; }
  bool isPerspective() const override { return false; }
  double pixelsPerUnit() const override { return density; }
  OdUInt32 viewportId() const override { return 0; }
};

// A viewport draw whose primitives are kept.
struct Recording
{
  // The viewport and the recorder are declared before draw, so they are destroyed after it. Draw
  // is given their addresses and must not outlive them.
  PixelViewport viewport;
  GiRecorder recorder;
  OdGiBaseVectorizer draw;
  // The members are linked by address, so a copied Recording would still point into the one it was
  // copied from. Tests make a new one per picture, which also keeps the recorded items apart.
  explicit Recording(double pixelsPerUnit = 10.0)
  {
    viewport.density = pixelsPerUnit;
    draw.setViewport(&viewport);
    draw.setOutput(&recorder);
    // The link runs both ways: draw sends its primitives to the recorder, and the recorder is told
    // which vectorizer they come from.
    recorder.vectorizer = &draw;
  }
  OdGiViewportDraw* vd() { return &draw; }
};

// Files the object through a memory filer of the file kind and returns the raw bytes, so that two
// forms can be compared, cut or patched. Tests that file object ids pass their drawing as db.
std::string dwgBytes(const OdDbObject* object, OdDbDatabase* db = nullptr)
{
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler, db);
  object->dwgOutFields(filer);
  std::string bytes(static_cast<std::size_t>(filer->stream()->length()), '\0');
  // After writing, the stream stands at its end. Without the rewind there would be nothing left to
  // read.
  filer->stream()->rewind();
  // An empty form has no first character to read into, so it is returned as it is.
  if (!bytes.empty())
    filer->stream()->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
  return bytes;
}

// Reads a form back and reports a thrown error as a result code, so that a failed read can be
// checked like a returned one.
OdResult readDwg(OdDbObject* object, const std::string& bytes, OdDbDatabase* db = nullptr)
{
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler, db);
  filer->setStream(OdFlatMemStream::createNew(bytes.data(), bytes.size()).get());
  try {
    return object->dwgInFields(filer);
  } catch (const OdError& e) {
    // An exception that carries eOk is reported as eEndOfFile. Otherwise a read that threw would
    // look like a success.
    return e.code() == eOk ? eEndOfFile : e.code();
  }
}

// Turns a braced list into the array type the entities take. An empty list gives an empty array,
// which the point count test needs.
OdArray<OdGePoint3d> pts(std::initializer_list<OdGePoint3d> list)
{
  OdArray<OdGePoint3d> out;
  for (const OdGePoint3d& p : list)
    out.append(p);
  return out;
}

// Makes the entity through its class description, the way the table-driven tests do with their
// OdRxClass pointers, and returns it typed so that a kind's own methods can be called.
template <typename T>
OdSmartPtr<T> make()
{
  return OdSmartPtr<T>::cast(T::desc()->create().get());
}

// The tolerance is an absolute 1e-9 drawing units. A coordinate that is not a number fails the
// check, because comparing it gives false.
bool near(const OdGePoint3d& a, const OdGePoint3d& b) { return a.distanceTo(b) < 1e-9; }
} // namespace

// Gives each test a new drawing, opened as the document. Entities join it only when a test calls
// appendToModel, so many tests work on loose entities.
class AuthoringEntityTest : public ModuleTest
{
protected:
  void SetUp() override
  {
    // The base set-up runs first, before the drawing is made and opened.
    ModuleTest::SetUp();
    drawing = newDrawing();
    openDocument(drawing);
  }
  // Opens model space for write just for this call. The record is let go on return, so a test can
  // open model space again, while the caller's pointer to the entity remains its own.
  OdDbObjectId appendToModel(OdDbEntity* entity)
  {
    OdDbBlockTableRecordPtr model = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return model->appendOdDbEntity(entity);
  }
  CVyDatabaseImplPtr drawing;
};

// Every kind: its lists' sizes and flag as made, its DXF name, and its DWG form read back
// whole, without the binding to its element.
TEST_F(AuthoringEntityTest, EachKindIsMadeWithItsListsAndReadsBackItsDwgFormWithoutTheBinding)
{
  struct Row
  {
    OdRxClass* cls;
    const wchar_t* dxf;
    unsigned points, grips, labels;
  };
  // The counts are independent of each other: the base point kind has a point but no grip or
  // label, and the alignment kind has three points and grips but no label.
  const Row rows[] = {
    {CVyDbCustBlockPointParameterEntity::desc(), L"CUSTBLOCKPOINTPARAMETERENTITY", 1, 1, 1},
    {CVyDbCustBlockLinearParameterEntity::desc(), L"CUSTBLOCKLINEARPARAMETERENTITY", 2, 2, 1},
    {CVyDbCustBlockPolarParameterEntity::desc(), L"CUSTBLOCKPOLARPARAMETERENTITY", 2, 2, 2},
    {CVyDbCustBlockRotationParameterEntity::desc(), L"CUSTBLOCKROTATIONPARAMETERENTITY", 3, 3, 1},
    {CVyDbCustBlockXYParameterEntity::desc(), L"CUSTBLOCKXYPARAMETERENTITY", 4, 4, 2},
    {CVyDbCustBlockFlipParameterEntity::desc(), L"CUSTBLOCKFLIPPARAMETERENTITY", 3, 3, 1},
    {CVyDbCustBlockVisibilityParameterEntity::desc(), L"CUSTBLOCKVISIBILITYPARAMETERENTITY", 1, 1, 1},
    {CVyDbCustBlockLookupParameterEntity::desc(), L"CUSTBLOCKLOOKUPPARAMETERENTITY", 1, 1, 1},
    {CVyDbCustBlockBasePointParameterEntity::desc(), L"CUSTBLOCKBASEPOINTPARAMETERENTITY", 1, 0, 0},
    {CVyDbCustBlockAlignmentParameterEntity::desc(), L"CUSTBLOCKALIGNMENTPARAMETERENTITY", 3, 3, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(OdString(row.dxf).toUtf8().c_str());
    EXPECT_EQ(row.cls->dxfName(), OdString(row.dxf));
    // The right side is the name with its first letter replaced by C, so this checks the first
    // letter alone.
    EXPECT_EQ(row.cls->name(), OdString(L"C") + row.cls->name().mid(1));
    CVyDbCustBlockParameterEntityPtr entity = CVyDbCustBlockParameterEntity::cast(row.cls->create().get());
    ASSERT_FALSE(entity.isNull());
    EXPECT_EQ(entity->GetDefinitionPoints().size(), row.points);
    EXPECT_EQ(entity->GetGripCount(), row.grips);
    EXPECT_EQ(entity->GetLabelCount(), row.labels);
    // A new entity is bound to nothing: element 0 and a null graph. The same 0 after reading back
    // shows that the binding was not filed.
    EXPECT_EQ(entity->GetAssociatedElement(), 0);
    EXPECT_TRUE(entity->GetAssociatedGraph().isNull());

    // Three points go to kinds that hold one to four. The size checks after the read show that the
    // kind decides the count, not the caller.
    entity->SetDefinitionPoints(pts({OdGePoint3d(1, 2, 0), OdGePoint3d(7, 2, 0), OdGePoint3d(4, 5, 0)}));
    // The base point and alignment kinds have no labels, so the loop makes no label calls for
    // them.
    for (unsigned i = 0; i < row.labels; ++i) {
      entity->SetLabelText(i, OdString(L"label") + OdString(std::to_wstring(i).c_str()));
      entity->SetLabelPosition(i, OdGePoint3d(3, 9, 0));
    }
    entity->SetDefinedActivityIconPosition(true, OdGePoint3d(8, 8, 0));
    entity->SetCurrentActivityIconPosition(true, OdGePoint3d(9, 9, 0));
    // The binding and the colour override are set to values a new entity does not have. If either
    // were filed, the entity read back would show it.
    entity->SetAssociatedElement(42);
    entity->SetColorOverride(true, oddbColorOfIndex(3));
    const std::string bytes = dwgBytes(entity);

    CVyDbCustBlockParameterEntityPtr back = CVyDbCustBlockParameterEntity::cast(row.cls->create().get());
    ASSERT_EQ(readDwg(back, bytes), eOk);
    // Writing the read entity again has to give the same bytes. This also covers filed fields that
    // have no getter check below.
    EXPECT_EQ(dwgBytes(back), bytes);
    EXPECT_EQ(back->GetAssociatedElement(), 0) << "the binding is not filed";
    EXPECT_FALSE(back->UseColorOverride()) << "the colour override is not filed";
    EXPECT_EQ(back->GetDefinitionPoints().size(), row.points);
    // The points are compared with those of the written entity, not with the three given ones,
    // because a kind may reshape what it is given.
    for (unsigned i = 0; i < row.points; ++i)
      EXPECT_TRUE(near(back->GetDefinitionPoints()[i], entity->GetDefinitionPoints()[i])) << i;
    for (unsigned i = 0; i < row.labels; ++i) {
      EXPECT_EQ(back->GetLabelText(i), entity->GetLabelText(i));
      EXPECT_TRUE(near(back->GetLabelPosition(i), entity->GetLabelPosition(i)));
    }
    EXPECT_TRUE(near(back->GetDefinedActivityIconPosition(), OdGePoint3d(8, 8, 0)));
    EXPECT_TRUE(near(back->GetCurrentActivityIconPosition(), OdGePoint3d(9, 9, 0)));
  }
}

// Each flag is set to the opposite of its value on a new entity, so a flag lost on the way shows
// up as the default.
TEST_F(AuthoringEntityTest, TheLinearAndRotationFlagsAreFiledAndTheAlignmentsIsNot)
{
  auto linear = make<CVyDbCustBlockLinearParameterEntity>();
  EXPECT_TRUE(linear->IsBasePointStart());
  linear->SetIsBasePointStart(false);
  auto linearBack = make<CVyDbCustBlockLinearParameterEntity>();
  ASSERT_EQ(readDwg(linearBack, dwgBytes(linear)), eOk);
  EXPECT_FALSE(linearBack->IsBasePointStart());

  auto rotation = make<CVyDbCustBlockRotationParameterEntity>();
  EXPECT_FALSE(rotation->GetAngleDirection());
  rotation->SetAngleDirection(true);
  auto rotationBack = make<CVyDbCustBlockRotationParameterEntity>();
  ASSERT_EQ(readDwg(rotationBack, dwgBytes(rotation)), eOk);
  EXPECT_TRUE(rotationBack->GetAngleDirection());

  // The flag is written as false but reads back true, the value the receiving entity was made
  // with.
  auto alignment = make<CVyDbCustBlockAlignmentParameterEntity>();
  alignment->SetPerpendicular(false);
  auto alignmentBack = make<CVyDbCustBlockAlignmentParameterEntity>();
  ASSERT_EQ(readDwg(alignmentBack, dwgBytes(alignment)), eOk);
  EXPECT_TRUE(alignmentBack->IsPerpendicular());
}

// A count read from the file that is negative or more than the bytes left fails the read; a
// form cut short fails too, and the entity read into keeps what it had.
TEST_F(AuthoringEntityTest, ACountThatIsNegativeOrBeyondTheBytesLeftFailsTheRead)
{
  auto entity = make<CVyDbCustBlockLinearParameterEntity>();
  entity->SetDefinitionPoints(pts({OdGePoint3d(1, 0, 0), OdGePoint3d(5, 0, 0)}));
  const std::string bytes = dwgBytes(entity);
  // The base entity's fields come first in the form, so the length of its own form is the offset
  // of the first count, the number of points.
  auto base = make<CVyDbCustBlockEntity>();
  const std::size_t pointsCount = dwgBytes(base).size();
  // Past the point count of 4 bytes lie two points of three 8-byte doubles: 4 + 2 * 24 = 52 bytes
  // on is the label count.
  const std::size_t labelsCount = pointsCount + 4 + 2 * 24;
  for (const std::size_t at : {pointsCount, labelsCount})
    for (const OdInt32 bad : {OdInt32(-1), OdInt32(-2147483647), OdInt32(1 << 26), OdInt32(0x7fffffff)}) {
      std::string damaged = bytes;
      // The count is overwritten in place, so the length of the form stays the same and the count
      // is the one thing wrong. Copying bytes also avoids an unaligned write.
      std::memcpy(&damaged[at], &bad, 4);
      auto into = make<CVyDbCustBlockLinearParameterEntity>();
      EXPECT_NE(readDwg(into, damaged), eOk) << at << " " << bad;
      // Two is the count a linear entity is made with, so a failed read has neither emptied nor
      // resized the list.
      EXPECT_EQ(into->GetDefinitionPoints().size(), 2u);
    }
  auto cut = make<CVyDbCustBlockLinearParameterEntity>();
  // The form ends with the one-byte base-point flag. Taking off five bytes therefore removes the
  // flag and also cuts into what stands before it.
  EXPECT_NE(readDwg(cut, bytes.substr(0, bytes.size() - 5)), eOk);
}

TEST_F(AuthoringEntityTest, GripAndActionEntitiesFileTheirFieldsWithoutTheBinding)
{
  auto parameter = make<CVyDbCustBlockLinearParameterEntity>();
  // The link is held as an object id, so the parameter has to be in the drawing before a grip or
  // an action can be connected to it.
  const OdDbObjectId parameterId = appendToModel(parameter);
  auto grip = make<CVyDbCustBlockLinearGripEntity>();
  grip->SetPosition(OdGePoint3d(3, 4, 0));
  // A direction of length 2 shows that neither setting nor filing brings it to unit length.
  grip->SetDirection(OdGeVector3d(0, 2, 0));
  grip->SetConnectedParameterEntity(parameterId);
  grip->SetAssociatedElement(5);
  auto gripBack = make<CVyDbCustBlockLinearGripEntity>();
  // Writing and reading use the same drawing, so the id in the bytes leads back to the same
  // parameter entity.
  ASSERT_EQ(readDwg(gripBack, dwgBytes(grip, drawing), drawing), eOk);
  EXPECT_TRUE(near(gripBack->GetPosition(), OdGePoint3d(3, 4, 0)));
  EXPECT_TRUE(gripBack->GetDirection().isEqualTo(OdGeVector3d(0, 2, 0)));
  EXPECT_EQ(gripBack->GetConnectedParameterEntity(), parameterId);
  EXPECT_EQ(gripBack->GetAssociatedElement(), 0);

  auto scale = make<CVyDbCustBlockScaleActionEntity>();
  scale->SetConnectedParameterEntity(parameterId);
  scale->SetBaseDependent(false);
  scale->SetBaseOffset(OdGeVector3d(5, 3, 0));
  auto scaleBack = make<CVyDbCustBlockScaleActionEntity>();
  ASSERT_EQ(readDwg(scaleBack, dwgBytes(scale, drawing), drawing), eOk);
  EXPECT_EQ(scaleBack->GetConnectedParameterEntity(), parameterId);
  EXPECT_FALSE(scaleBack->IsBaseDependent());
  EXPECT_TRUE(scaleBack->GetBaseOffset().isEqualTo(OdGeVector3d(5, 3, 0)));

  // A link to something that is no parameter entity is not taken.
  OdDbLinePtr line = OdDbLine::createObject();
  // The line is in the drawing and has a valid id, so the link is refused for the kind of object
  // and not for an empty id.
  const OdDbObjectId lineId = appendToModel(line);
  auto other = make<CVyDbCustBlockMoveActionEntity>();
  other->SetConnectedParameterEntity(lineId);
  EXPECT_TRUE(other->GetConnectedParameterEntity().isNull());
  EXPECT_TRUE(CVyDbCustBlockGripEntity::desc()->create().isNull()) << "the grip base is made by kind only";
}

// Copying a selection with authoring entities copies the rest and none of them.
TEST_F(AuthoringEntityTest, CopiesLeaveTheAuthoringEntitiesOut)
{
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(10, 0, 0));
  OdDbObjectIdArray ids;
  ids.append(appendToModel(line));
  // The line is let go so that it is not still open for write when the clone calls open their
  // sources. The entities appended below are temporaries and are let go at the end of their
  // statements.
  line.release();
  ids.append(appendToModel(make<CVyDbCustBlockPointParameterEntity>()));
  ids.append(appendToModel(make<CVyDbCustBlockBaseGripEntity>()));
  ids.append(appendToModel(make<CVyDbCustBlockMoveActionEntity>()));
  // Counts the authoring entities in model space for true and all other entities for false. It
  // opens the record anew on each call, so it sees what the clone added.
  const auto count = [&](bool authoring) {
    int n = 0;
    OdDbBlockTableRecordPtr model = drawing->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step())
      n += (!CVyDbCustBlockEntity::cast(it->objectId().openObject().get()).isNull()) == authoring ? 1 : 0;
    return n;
  };
  OdStaticRxObject<OdDbIdMapping> map;
  // The copies go into the same model space as their sources. The line goes from 1 to 2, and the
  // three authoring entities stay at 3.
  drawing->deepCloneObjects(ids, drawing->getModelSpaceId(), map);
  EXPECT_EQ(count(false), 2) << "the line and its copy";
  EXPECT_EQ(count(true), 3) << "no copy of an authoring entity";

  // The second drawing is new, so what its model space holds after the call is what was copied
  // there.
  CVyDatabaseImplPtr other = newDrawing();
  OdStaticRxObject<OdDbIdMapping> out;
  other->wblockCloneObjects(ids, other->getModelSpaceId(), out, OdDb::kDrcIgnore);
  int copied = 0, authoring = 0;
  OdDbBlockTableRecordPtr model = other->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
    ++copied;
    authoring += CVyDbCustBlockEntity::cast(it->objectId().openObject().get()).isNull() ? 0 : 1;
  }
  EXPECT_EQ(copied, 1);
  EXPECT_EQ(authoring, 0);
}

// The base rule copies given points into the kind's fixed number of points.
TEST_F(AuthoringEntityTest, SetDefinitionPointsKeepsTheCountAndRepeatsTheLastGivenPoint)
{
  auto rotation = make<CVyDbCustBlockFlipParameterEntity>();
  // One given point is repeated over the whole list. With none given, the points lie at the
  // origin.
  const struct
  {
    OdArray<OdGePoint3d> given;
    OdGePoint3d expected[3];
  } cases[] = {
    {pts({OdGePoint3d(4, 4, 0)}), {OdGePoint3d(4, 4, 0), OdGePoint3d(4, 4, 0), OdGePoint3d(4, 4, 0)}},
    {pts({}), {OdGePoint3d::kOrigin, OdGePoint3d::kOrigin, OdGePoint3d::kOrigin}},
  };
  for (const auto& c : cases) {
    // The parameter base has a fixed count of zero, so there is no slot to copy a given point
    // into.
    auto e = make<CVyDbCustBlockParameterEntity>();
    e->SetDefinitionPoints(c.given);
    EXPECT_TRUE(e->GetDefinitionPoints().isEmpty()) << "the base has no points to set";
    auto point = make<CVyDbCustBlockXYParameterEntity>();
    point->SetDefinitionPoints(c.given);
    ASSERT_EQ(point->GetDefinitionPoints().size(), 4u);
    for (unsigned i = 0; i < 3; ++i)
      EXPECT_TRUE(near(point->GetDefinitionPoints()[i], c.expected[i])) << i;
  }
  // Five points are given to a kind with three. The extra ones are dropped and the list does not
  // grow.
  auto three = make<CVyDbCustBlockRotationParameterEntity>();
  three->SetDefinitionPoints(pts({OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0),
                                  OdGePoint3d(9, 9, 9), OdGePoint3d(8, 8, 8)}));
  EXPECT_EQ(three->GetDefinitionPoints().size(), 3u);
  (void)rotation;
}

// Each kind's rule after a change of its points or labels.
TEST_F(AuthoringEntityTest, KindsKeepTheirShapeWhenPointsAndLabelsMove)
{
  using Points = OdArray<OdGePoint3d>;
  // The first point is the middle, and the other two lie 5 to either side. The cases below start
  // from this shape.
  const auto line = pts({OdGePoint3d(0, 0, 0), OdGePoint3d(-5, 0, 0), OdGePoint3d(5, 0, 0)});
  struct MirrorCase
  {
    Points given;
    OdGePoint3d p1, p2;
  };
  // In the first case the middle moves by 2, so the ends go from -5 and 5 to -3 and 7. In the
  // second the second point moves to (0, -4) and the third becomes its mirror, (0, 4). In the
  // third the moved third point (6, 1) makes the second (-6, -1).
  const MirrorCase mirror[] = {
    {pts({OdGePoint3d(2, 0, 0), OdGePoint3d(-5, 0, 0), OdGePoint3d(5, 0, 0)}), {-3, 0, 0}, {7, 0, 0}},
    {pts({OdGePoint3d(0, 0, 0), OdGePoint3d(0, -4, 0), OdGePoint3d(5, 0, 0)}), {0, -4, 0}, {0, 4, 0}},
    {pts({OdGePoint3d(0, 0, 0), OdGePoint3d(-5, 0, 0), OdGePoint3d(6, 1, 0)}), {-6, -1, 0}, {6, 1, 0}},
  };
  // The kinds are types, so each gets a small function that makes one and returns it as the common
  // base. Both must follow the same mirror rule.
  const std::function<CVyDbCustBlockParameterEntityPtr()> mirrorKinds[] = {
    [] { return CVyDbCustBlockParameterEntityPtr(make<CVyDbCustBlockFlipParameterEntity>()); },
    [] { return CVyDbCustBlockParameterEntityPtr(make<CVyDbCustBlockAlignmentParameterEntity>()); }};
  for (const auto& makeKind : mirrorKinds)
    for (const MirrorCase& c : mirror) {
      CVyDbCustBlockParameterEntityPtr e = makeKind();
      // The rule depends on which point differs from the present ones, so the starting shape has
      // to be set before the changed points are given.
      e->SetDefinitionPoints(line);
      e->SetDefinitionPoints(c.given);
      SCOPED_TRACE(e->isA()->name().toUtf8().c_str());
      EXPECT_TRUE(near(e->GetDefinitionPoints()[1], c.p1));
      EXPECT_TRUE(near(e->GetDefinitionPoints()[2], c.p2));
    }

  auto xy = make<CVyDbCustBlockXYParameterEntity>();
  // Two opposite corners define the rectangle. Corner 2 takes its x from corner 1 and its y from
  // corner 0, and corner 3 the other way round.
  xy->SetDefinitionPoints(pts({OdGePoint3d(0, 0, 0), OdGePoint3d(10, 5, 0)}));
  Points moved = xy->GetDefinitionPoints();
  // Moving corner 2 to (12, -1) passes its y to corner 0 and its x to corner 1. Corner 3 shares
  // neither value and stays at (0, 5).
  moved[2] = OdGePoint3d(12, -1, 0);
  xy->SetDefinitionPoints(moved);
  const OdGePoint3d xyExpected[] = {{0, -1, 0}, {12, 5, 0}, {12, -1, 0}, {0, 5, 0}};
  for (unsigned i = 0; i < 4; ++i)
    EXPECT_TRUE(near(xy->GetDefinitionPoints()[i], xyExpected[i])) << i;
  auto xyLabels = make<CVyDbCustBlockXYParameterEntity>();
  xyLabels->SetDefinitionPoints(pts({OdGePoint3d(0, 0, 0), OdGePoint3d(10, 5, 0)}));
  // Label 0 keeps its given y and is centred along x, at 5 between 0 and 10. Label 1 keeps its x
  // and is centred along y, at 2.5 between 0 and 5.
  xyLabels->SetLabelPosition(0, OdGePoint3d(3, -2, 0));
  xyLabels->SetLabelPosition(1, OdGePoint3d(12, 1, 0));
  EXPECT_TRUE(near(xyLabels->GetLabelPosition(0), OdGePoint3d(5, -2, 0)));
  EXPECT_TRUE(near(xyLabels->GetLabelPosition(1), OdGePoint3d(12, 2.5, 0)));
  EXPECT_TRUE(near(xyLabels->GetDefaultActivityIconPosition(), OdGePoint3d(10, 0, 0)));

  auto rotation = make<CVyDbCustBlockRotationParameterEntity>();
  // The second point sets the radius, here 2. The third gives just a direction, so (0, 5) is
  // pulled in to (0, 2).
  rotation->SetDefinitionPoints(pts({OdGePoint3d(0, 0, 0), OdGePoint3d(2, 0, 0), OdGePoint3d(0, 5, 0)}));
  EXPECT_TRUE(near(rotation->GetDefinitionPoints()[2], OdGePoint3d(0, 2, 0)));
  // The arc runs from 0 to 90 degrees and its middle lies at 45, where (4, 4) already is, so the
  // label stays.
  rotation->SetLabelPosition(0, OdGePoint3d(4, 4, 0));
  EXPECT_TRUE(near(rotation->GetLabelPosition(0), OdGePoint3d(4, 4, 0)));
  rotation->SetAngleDirection(true);
  // With the direction reversed, the arc takes the other 270 degrees and its middle lies at 225.
  // The label keeps its distance from the centre and lands at (-4, -4).
  rotation->SetLabelPosition(0, OdGePoint3d(4, 4, 0));
  EXPECT_TRUE(near(rotation->GetLabelPosition(0), OdGePoint3d(-4, -4, 0)));

  auto linear = make<CVyDbCustBlockLinearParameterEntity>();
  linear->SetDefinitionPoints(pts({OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0)}));
  // The label keeps its offset of 4 from the line but slides to the middle, from x = 3 to x = 5.
  // The default icon place uses the same offset at the end point: (10, 4).
  linear->SetLabelPosition(0, OdGePoint3d(3, 4, 0));
  EXPECT_TRUE(near(linear->GetLabelPosition(0), OdGePoint3d(5, 4, 0)));
  EXPECT_TRUE(near(linear->GetDefaultActivityIconPosition(), OdGePoint3d(10, 4, 0)));
  // A linear entity has one label, so index 1 is out of range and throws.
  EXPECT_THROW(linear->GetLabelPosition(1), OdError);
}

TEST_F(AuthoringEntityTest, GripSlotsLoseTheGripsWithoutTheirPredecessors)
{
  // Each call makes a new grip and lets go of it at once, so the grip is not held open when
  // AdjustGripCount erases it.
  const auto grip = [this] { return appendToModel(make<CVyDbCustBlockBaseGripEntity>()); };
  // An erased object is not opened by a plain read, so a null pointer means that it is gone.
  const auto erased = [](const OdDbObjectId& id) { return id.openObject(OdDb::kForRead).isNull(); };
  auto xy = make<CVyDbCustBlockXYParameterEntity>();
  appendToModel(xy);
  const OdDbObjectId g1 = grip(), g2 = grip(), g3 = grip();
  // Slot 0 stays empty. For this kind slot 1 stands without it, while the grips in slots 2 and 3
  // are erased, which leaves an effective count of 1.
  xy->SetGripEntityId(1, g1);
  xy->SetGripEntityId(2, g2);
  xy->SetGripEntityId(3, g3);
  xy->AdjustGripCount();
  EXPECT_FALSE(erased(g1));
  EXPECT_TRUE(erased(g2));
  EXPECT_TRUE(erased(g3));
  EXPECT_EQ(xy->GetEffectiveGripCount(), 1u);
  // A slot number past the four corners gives a null id, where a label index out of range throws.
  EXPECT_TRUE(xy->GetGripEntityId(9).isNull());

  auto linear = make<CVyDbCustBlockLinearParameterEntity>();
  appendToModel(linear);
  const OdDbObjectId g0 = grip();
  // Here slot 0 is filled and slot 1 is empty, and the lone grip does not stay. Each kind decides
  // which slots depend on which.
  linear->SetGripEntityId(0, g0);
  linear->AdjustGripCount();
  EXPECT_TRUE(erased(g0));
  EXPECT_EQ(linear->GetEffectiveGripCount(), 0u);

  // The alignment goes once its last grip slot is cleared.
  auto alignment = make<CVyDbCustBlockAlignmentParameterEntity>();
  const OdDbObjectId alignmentId = appendToModel(alignment);
  alignment->SetGripEntityId(0, grip());
  // Setting a null id empties the slot. The entity is still held by its pointer, so it can be
  // asked whether it is erased.
  alignment->SetGripEntityId(0, OdDbObjectId());
  EXPECT_TRUE(alignment->isErased());
  (void)alignmentId;
}

// ---------------------------------------------------------------------------------------------
// Drawing

TEST_F(AuthoringEntityTest, ShapesAreSizedInPixelsOfTheView)
{
  Recording r(10.0); // a pixel is 0.1 drawing units
  EXPECT_DOUBLE_EQ(VyGiCustBlock::GetPixelSize(r.vd()), 0.1);
  // The size of 10 pixels is measured from the centre to a side, so the square is 20 pixels or 2
  // units wide.
  VyGiCustBlock::DrawShape(r.vd(), oddbColorOfIndex(1), OdGePoint3d(5, 5, 0), OdGeVector3d::kZAxis, 10,
                           VyGiCustBlock::kSquare, nullptr);
  auto polygons = r.recorder.ofKind("polygon");
  ASSERT_EQ(polygons.size(), 2u) << "filled, then outlined";
  EXPECT_EQ(polygons[0].fill, kOdGiFillAlways);
  EXPECT_EQ(polygons[1].fill, kOdGiFillNever);
  // Colour index 1 is red at 255. The outline is drawn at half of that, rounded down to 127.
  EXPECT_EQ(polygons[1].trueColor.red(), 127);
  double width = 0;
  // Twice the largest distance from the centre line x = 5 is the full width.
  for (const OdGePoint3d& p : polygons[0].points)
    width = std::max(width, std::fabs(p.x - 5) * 2);
  EXPECT_NEAR(width, 2.0, 1e-9);

  Recording circle(10.0);
  VyGiCustBlock::DrawShape(circle.vd(), oddbColorOfIndex(1), OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, 10,
                           VyGiCustBlock::kCircle, nullptr);
  ASSERT_FALSE(circle.recorder.ofKind("polygon").empty());
  const auto ring = circle.recorder.ofKind("polygon")[0].points;
  // The circle is recorded as a polygon of 20 corners, with a radius of 10 pixels or 1 unit.
  EXPECT_EQ(ring.size(), 20u);
  EXPECT_NEAR(ring[0].distanceTo(OdGePoint3d::kOrigin), 1.0, 1e-9);

  Recording triangle(10.0);
  // The direction is 3 long, but the tip lies 2 units or 20 pixels ahead. Only its heading counts,
  // not its length.
  const OdGeVector3d up(0, 3, 0);
  VyGiCustBlock::DrawShape(triangle.vd(), oddbColorOfIndex(1), OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, 10,
                           VyGiCustBlock::kTriangle, &up);
  EXPECT_TRUE(near(triangle.recorder.ofKind("polygon")[0].points[0], OdGePoint3d(0, 2, 0))) << "tip ahead";

  Recording arrow(10.0);
  VyGiCustBlock::DrawShape(arrow.vd(), oddbColorOfIndex(1), OdGePoint3d(1, 1, 0), OdGeVector3d::kZAxis, 10,
                           VyGiCustBlock::kArrow, nullptr);
  ASSERT_EQ(arrow.recorder.ofKind("polygon").size(), 2u);
  EXPECT_TRUE(near(arrow.recorder.ofKind("polygon")[0].points[1], OdGePoint3d(1, 1, 0))) << "tip on the point";
  EXPECT_EQ(arrow.recorder.ofKind("polyline").size(), 1u);

  // A shape value that DrawShape does not know draws nothing and does not fall back to another
  // shape.
  Recording none(10.0);
  VyGiCustBlock::DrawShape(none.vd(), oddbColorOfIndex(1), OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, 10,
                           static_cast<VyGiCustBlock::Shape>(8), nullptr);
  EXPECT_TRUE(none.recorder.ofKind("polygon").empty());
}

TEST_F(AuthoringEntityTest, FiguresAreLinesAboutThePointAndTheBadgeStandsBesideIt)
{
  Recording r(10.0);
  // A figure's size is its full width, unlike a shape's. Ten pixels reach 0.5 units to each side,
  // so the stroke runs from (1.5, 1.5) to (2.5, 2.5).
  VyGiCustBlock::DrawFigure(r.vd(), oddbColorOfIndex(5), OdGePoint3d(2, 2, 0), 10, VyGiCustBlock::kCross);
  auto lines = r.recorder.ofKind("polyline");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(near(lines[0].points[0], OdGePoint3d(1.5, 1.5, 0)));
  EXPECT_TRUE(near(lines[0].points[1], OdGePoint3d(2.5, 2.5, 0)));

  Recording plus(10.0);
  VyGiCustBlock::DrawFigure(plus.vd(), oddbColorOfIndex(5), OdGePoint3d::kOrigin, 10, VyGiCustBlock::kCircledPlus);
  ASSERT_EQ(plus.recorder.ofKind("circle").size(), 1u);
  EXPECT_NEAR(plus.recorder.ofKind("circle")[0].radius, 0.5, 1e-9);
  // The plus reaches 7 pixels from the centre and so sticks out 2 pixels beyond the circle of
  // radius 5.
  EXPECT_TRUE(near(plus.recorder.ofKind("polyline")[0].points[1], OdGePoint3d(0, 0.7, 0)));

  Recording badge(10.0);
  VyGiCustBlock::DrawFigure(badge.vd(), oddbColorOfIndex(7), OdGePoint3d::kOrigin, 10, VyGiCustBlock::kAttention);
  const auto areas = badge.recorder.ofKind("polygon");
  ASSERT_FALSE(areas.empty());
  // The caller passes colour 7, but the badge's first area keeps its own yellow.
  EXPECT_EQ(areas[0].color, 2) << "yellow";
  // All corners of the filled areas lie at least 10 pixels right of and above the point, so the
  // badge does not cover it.
  for (const auto& area : areas)
    for (const OdGePoint3d& p : area.points) {
      EXPECT_GE(p.x, 1.0 - 1e-9);
      EXPECT_GE(p.y, 1.0 - 1e-9);
    }

  Recording outside(10.0);
  VyGiCustBlock::DrawFigure(outside.vd(), oddbColorOfIndex(7), OdGePoint3d::kOrigin, 10,
                            static_cast<VyGiCustBlock::Figure>(5));
  EXPECT_TRUE(outside.recorder.items.empty());
}

TEST_F(AuthoringEntityTest, DottedCurvesDrawAThirdOfEachPeriodAndNothingWithoutAPixelSize)
{
  struct Case
  {
    double pixelsPerUnit, length, spacing;
    size_t dashes;
  };
  // 100 pixels at a spacing below 2 take a period of 2: 50 dashes; few periods still give 3.
  const Case cases[] = {{1.0, 100.0, 1.5, 50}, {10.0, 10.0, 4.0, 25}, {1.0, 2.0, 8.0, 3}};
  for (const Case& c : cases) {
    Recording r(c.pixelsPerUnit);
    VyGiCustBlock::DrawDottedCurve(r.vd(), oddbColorOfIndex(5),
                                   OdGeLineSeg3d(OdGePoint3d::kOrigin, OdGePoint3d(c.length, 0, 0)), c.spacing);
    EXPECT_EQ(r.recorder.ofKind("polyline").size(), c.dashes) << c.length << " " << c.spacing;
  }
  // More periods than are worth drawing: one solid line, or a whole circle.
  Recording solid(1000.0);
  VyGiCustBlock::DrawDottedCurve(solid.vd(), oddbColorOfIndex(5),
                                 OdGeLineSeg3d(OdGePoint3d::kOrigin, OdGePoint3d(100, 0, 0)), 2);
  EXPECT_EQ(solid.recorder.ofKind("polyline").size(), 1u);
  Recording ring(1000.0);
  VyGiCustBlock::DrawDottedCurve(ring.vd(), oddbColorOfIndex(5),
                                 OdGeCircArc3d(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, 100), 2);
  // The curve keeps its type when it is drawn whole: the circle is recorded as a circle and not as
  // a polyline.
  EXPECT_EQ(ring.recorder.ofKind("circle").size(), 1u);

  // No pixel size (no view density and no active view): nothing rather than unbounded dashes.
  Recording blind(0.0);
  VyGiCustBlock::DrawDottedCurve(blind.vd(), oddbColorOfIndex(5),
                                 OdGeLineSeg3d(OdGePoint3d::kOrigin, OdGePoint3d(10, 0, 0)), 2);
  EXPECT_TRUE(blind.recorder.items.empty());
}

// A parameter's label is a dimension styled so that its text is 12 pixels high at every zoom.
TEST_F(AuthoringEntityTest, ALabelDimensionIsStyledTwelvePixelsHighWithDimscale)
{
  auto linear = make<CVyDbCustBlockLinearParameterEntity>();
  linear->SetDefinitionPoints(pts({OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0)}));
  linear->SetLabelPosition(0, OdGePoint3d(5, 3, 0));
  // viewportDraw takes no drawing as an argument, and a label needs one to become a dimension, so
  // the entity is put into the drawing first.
  appendToModel(linear);
  for (const double pixelsPerUnit : {10.0, 40.0}) {
    Recording r(pixelsPerUnit);
    CVyCustBlockLabelDimensionList list;
    ASSERT_TRUE(linear->BuildDimension(list, drawing, r.vd()));
    ASSERT_EQ(list.size(), 1u);
    const CVyCustBlockLabelDimension& dim = *list[0];
    // The scale makes up for the zoom. At 10 pixels per unit the text has to be 0.1 * 12 = 1.2
    // units high, at 40 it is 0.3, and dividing by dimtxt leaves the factor.
    EXPECT_NEAR(dim.dimscale, (1.0 / pixelsPerUnit) * 12.0 / dim.dimtxt, 1e-12);
    EXPECT_NEAR(dim.TextHeight() * pixelsPerUnit, 12.0, 1e-9);
    EXPECT_TRUE(dim.text.find(L"<>") >= 0) << "an empty label shows the measured value";
    // No label text was set, so the shown text is the measured length of 10, with four decimals.
    EXPECT_EQ(dim.ShownText(), OdString(L"10.0000"));
    EXPECT_EQ(dim.dimblk, OdString(L"_ClosedBlank"));
    EXPECT_EQ(dim.dimatfit, 2);

    linear->viewportDraw(r.vd());
    const auto texts = r.recorder.ofKind("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, std::wstring(L"10.0000"));
    // Points 0 and 2 of the recorded text are one text height apart, which gives the drawn height
    // in pixels independently of the dimension's own figures.
    EXPECT_NEAR(texts[0].points[2].distanceTo(texts[0].points[0]) * pixelsPerUnit, 12.0, 1e-6);
    // The base cross at the start and the plus at the end, in pixel sizes.
    EXPECT_GE(r.recorder.ofKind("polyline").size(), 4u);
  }
  // Without a drawing there is no dimension.
  auto loose = make<CVyDbCustBlockLinearParameterEntity>();
  CVyCustBlockLabelDimensionList list;
  Recording r;
  EXPECT_FALSE(loose->BuildDimension(list, nullptr, r.vd()));
}

// Each kind draws its own symbol; the label kinds' text follows the label.
TEST_F(AuthoringEntityTest, EachKindDrawsItsSymbolsAndLabels)
{
  // The number is a lower bound, so a kind may draw more primitives than its row names.
  struct Row
  {
    OdRxClass* cls;
    const char* kind;
    size_t least;
  };
  const Row rows[] = {
    {CVyDbCustBlockRotationParameterEntity::desc(), "polyline", 6},
    {CVyDbCustBlockFlipParameterEntity::desc(), "text", 1},
    {CVyDbCustBlockVisibilityParameterEntity::desc(), "text", 1},
    {CVyDbCustBlockLookupParameterEntity::desc(), "text", 1},
    {CVyDbCustBlockBasePointParameterEntity::desc(), "circle", 1},
    {CVyDbCustBlockAlignmentParameterEntity::desc(), "polyline", 3},
    {CVyDbCustBlockXYParameterEntity::desc(), "text", 2},
    {CVyDbCustBlockPointParameterEntity::desc(), "text", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cls->name().toUtf8().c_str());
    CVyDbCustBlockParameterEntityPtr e = CVyDbCustBlockParameterEntity::cast(row.cls->create().get());
    // The points form a mirror line for the flip and alignment kinds. The kinds with one point
    // take the first.
    e->SetDefinitionPoints(pts({OdGePoint3d(0, 0, 0), OdGePoint3d(-5, 0, 0), OdGePoint3d(5, 0, 0)}));
    for (unsigned i = 0; i < e->GetLabelCount(); ++i) {
      e->SetLabelText(i, L"State");
      e->SetLabelPosition(i, OdGePoint3d(1, 4, 0));
    }
    appendToModel(e);
    Recording r(10.0);
    e->viewportDraw(r.vd());
    EXPECT_GE(r.recorder.ofKind(row.kind).size(), row.least);
    // The visibility label is drawn with two spaces put before its text, while the stored label
    // stays as it was set.
    if (row.cls == CVyDbCustBlockVisibilityParameterEntity::desc())
      EXPECT_EQ(r.recorder.ofKind("text")[0].text, std::wstring(L"  State"));
  }
}

TEST_F(AuthoringEntityTest, GripEntitiesDrawTheirKindsMarkerAndTheFixedOneStays)
{
  auto flip = make<CVyDbCustBlockFlipGripEntity>();
  // The grip is not put into a drawing. Its position is enough to draw the marker, and the arrow's
  // tip lies on it.
  flip->SetPosition(OdGePoint3d(3, 0, 0));
  Recording r(10.0);
  flip->viewportDraw(r.vd());
  ASSERT_EQ(r.recorder.ofKind("polygon").size(), 2u) << "an arrow's head and shaft";
  EXPECT_TRUE(near(r.recorder.ofKind("polygon")[0].points[1], OdGePoint3d(3, 0, 0)));

  auto rotation = make<CVyDbCustBlockRotationGripEntity>();
  rotation->SetDirection(OdGeVector3d(2, 0, 0));
  // Scaling by 3 would turn the direction of length 2 into one of length 6. transformBy leaves it
  // at unit length, unlike SetDirection, which keeps the given length.
  rotation->transformBy(OdGeMatrix3d::scaling(3.0));
  EXPECT_NEAR(rotation->GetDirection().length(), 1.0, 1e-12);
  auto fixed = make<CVyDbCustBlockAlignmentGripEntity>();
  fixed->SetPosition(OdGePoint3d(1, 1, 0));
  // The alignment grip reports success but does not move, so a command that transforms a whole
  // selection is not stopped by it.
  EXPECT_EQ(fixed->transformBy(OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0))), eOk);
  EXPECT_TRUE(near(fixed->GetPosition(), OdGePoint3d(1, 1, 0)));
}
} // namespace noru::test::custblocks

#include <QImage>
#include <QPainter>

#include "cvyview.h"

namespace noru::test::custblocks
{
namespace
{
// Counts the pixels of exactly this colour, so blended edge pixels are left out. Both ends of the
// rectangle are included, and it has to lie within the image.
int inkOf(const QImage& image, QRgb colour, const QRect& within)
{
  int n = 0;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x)
      n += image.pixel(x, y) == colour ? 1 : 0;
  return n;
}
} // namespace

// The Qt painting over a view: a rectangle's four sides in view pixels, cut to the view; one
// point, no view or no painter paints nothing.
TEST(VyGiCustBlockQt, RectanglesAndPolylinesArePaintedOverTheViewCutToIt)
{
  CVyView view;
  view.setDeviceSize(200, 200);
  view.setView(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, OdGeVector3d::kYAxis);
  // 20 units over 200 pixels make 10 pixels per unit, and the view shows -10 to 10 in both
  // directions.
  view.setFieldHeight(20);
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(Qt::black);
  const QColor red(255, 0, 0);
  {
    // The painter has a scope of its own so that painting is finished before the image is read.
    QPainter painter(&image);
    VyGiCustBlock::DrawRectQt(&view, &painter, OdGePoint3d(-5, -5, 0), OdGePoint3d(5, 5, 0), red,
                              VyGiCustBlock::kSolid);
  }
  // Screen y runs downwards, so the drawing's upper left corner (-5, 5) is the one with the
  // smallest screen coordinates.
  const QPointF corner = view.WorldToScreen(OdGePoint3d(-5, 5, 0));
  const QPointF opposite = view.WorldToScreen(OdGePoint3d(5, -5, 0));
  const QRect box = QRectF(corner, opposite).normalized().toAlignedRect();
  // The box is about 100 pixels wide and grown by one for lines that fall just outside it. Four
  // pixels a side are allowed for shared corners and rounding.
  EXPECT_GT(inkOf(image, red.rgb(), box.adjusted(-1, -1, 1, 1)), 4 * (box.width() - 4)) << "four sides";
  // Going in by three pixels leaves the sides out, so ink found here would be a filling.
  EXPECT_EQ(inkOf(image, red.rgb(), box.adjusted(3, 3, -3, -3)), 0) << "not filled";

  QImage untouched(200, 200, QImage::Format_RGB32);
  untouched.fill(Qt::black);
  {
    QPainter painter(&untouched);
    OdArray<OdGePoint3d> one;
    one.append(OdGePoint3d(1, 1, 0));
    // One point makes no segment, so even with a view and a painter nothing appears.
    VyGiCustBlock::DrawPolylineQt(&view, &painter, one, red, VyGiCustBlock::kDotted);
    OdArray<OdGePoint3d> two = one;
    two.append(OdGePoint3d(3, 3, 0));
    VyGiCustBlock::DrawPolylineQt(&view, nullptr, two, red, VyGiCustBlock::kSolid);
    // Far outside the view: nothing to paint.
    OdArray<OdGePoint3d> away;
    // The points lie thousands of pixels outside a view that ends at 10 units.
    away.append(OdGePoint3d(500, 500, 0));
    away.append(OdGePoint3d(600, 500, 0));
    VyGiCustBlock::DrawPolylineQt(&view, &painter, away, red, VyGiCustBlock::kSolid);
  }
  EXPECT_EQ(inkOf(untouched, red.rgb(), untouched.rect()), 0);

  // A dashed line across the whole view and beyond is painted inside it, with gaps.
  QImage dashed(200, 200, QImage::Format_RGB32);
  dashed.fill(Qt::black);
  {
    QPainter painter(&dashed);
    OdArray<OdGePoint3d> across;
    // The line is 2000 pixels long, of which the view shows 200, so both ends have to be cut.
    across.append(OdGePoint3d(-100, 0, 0));
    across.append(OdGePoint3d(100, 0, 0));
    VyGiCustBlock::DrawPolylineQt(&view, &painter, across, red, VyGiCustBlock::kDashed);
  }
  const int row = int(view.WorldToScreen(OdGePoint3d::kOrigin).y());
  // Three pixel rows are searched so that rounding the line to a neighbouring row does not lose
  // it.
  const int ink = inkOf(dashed, red.rgb(), QRect(0, row - 1, 200, 3));
  EXPECT_GT(ink, 60);
  // An unbroken line would colour 200 pixels in its row. Fewer than that shows the gaps, and more
  // than 60 shows that the dashes run across the view.
  EXPECT_LT(ink, 200);
}
} // namespace noru::test::custblocks

namespace noru::test::custblocks
{
// A two-point entity read from a drawing with fewer points keeps working by the base rules.
TEST_F(AuthoringEntityTest, ATwoPointEntityReadWithFewerPointsFallsBackToTheBaseRules)
{
  auto point = make<CVyDbCustBlockPointParameterEntity>();
  point->SetDefinitionPoints(pts({OdGePoint3d(3, 3, 0)}));
  auto linear = make<CVyDbCustBlockLinearParameterEntity>();
  // The point entity's form and a base-point flag make a linear entity of one point.
  std::string bytes = dwgBytes(point);
  // The linear kind files the base-point flag last, as one byte. Without it the read would run
  // past the end and fail.
  bytes.push_back('\1');
  ASSERT_EQ(readDwg(linear, bytes), eOk);
  // Reading takes the count from the file, unlike SetDefinitionPoints, which keeps the kind's two.
  // Code for two-point kinds therefore has to check the count before it uses the second point.
  ASSERT_EQ(linear->GetDefinitionPoints().size(), 1u);
  EXPECT_TRUE(near(linear->GetDefaultActivityIconPosition(), OdGePoint3d(3, 3, 0)));
  // With one point there is no line to centre the label on, so it stays exactly where it was put.
  linear->SetLabelPosition(0, OdGePoint3d(7, 1, 0));
  EXPECT_TRUE(near(linear->GetLabelPosition(0), OdGePoint3d(7, 1, 0)));
  Recording r(10.0);
  linear->viewportDraw(r.vd());
  EXPECT_TRUE(r.recorder.ofKind("polyline").empty()) << "no symbols without their points";
}
} // namespace noru::test::custblocks
