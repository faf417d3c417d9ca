// Associative arrays of every kind: item positions against their closed forms, re-evaluation after
// a change, explode, and the array coming back from a DXF file as an array; objects of other
// writers survive the filing untouched.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DbAssocArrays.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLine.h"

#include "support/sdk/dbtestsupport.h"
#include "support/sdk/dxfcheck.h"

namespace
{
using namespace noru::test;
// Used both for the polar parameters and for the expected positions, so the two sides can't differ
// through a rounded angle.
const double kPi = 3.14159265358979323846;

// Gives each test a drawing of its own and helpers that fill model space, make an array and read
// back the circles it placed. Tests hold object ids and open the objects afresh for each look, so
// what they read is the present state of the drawing.
class AssocArrayTest : public DbTest
{
protected:
  // Static, so it hides the base's function and has to call it itself. The base comes first
  // because the array module is initialised on top of what it sets up.
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odAssocArraysInit();
  }
  // Takes things down in the reverse order, the array module before the base it was initialised
  // after.
  static void TearDownTestSuite()
  {
    odAssocArraysUninit();
    DbTest::TearDownTestSuite();
  }
  // A new drawing for each test keeps the counts of model space entities and of DXF records
  // independent of the tests run before.
  void SetUp() override { m_db = newDrawing(); }

  // Appends to model space, opened for write, and returns the new object's id. The space is let go
  // on return, so a later call can open it again.
  OdDbObjectId add(OdDbEntity* ent)
  {
    OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ent->setDatabaseDefaults(m_db);
    return ms->appendOdDbEntity(ent);
  }
  // The radius plays no part in the comparisons, which look at centres; a different one just marks
  // a substitute circle.
  OdDbObjectId circle(const OdGePoint3d& centre, double radius = 1.0)
  {
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter(centre);
    c->setRadius(radius);
    return add(c);
  }
  OdDbObjectId line(const OdGePoint3d& a, const OdGePoint3d& b)
  {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(a);
    l->setEndPoint(b);
    return add(l);
  }
  // Centres of the circles in a block, in the block's coordinates, in their order.
  static std::vector<OdGePoint3d> centresIn(const OdDbObjectId& blockId)
  {
    std::vector<OdGePoint3d> out;
    OdDbBlockTableRecordPtr block = blockId.safeOpenObject();
    // The cast gives null for an entity that is not a circle, and such entities are skipped.
    // Iteration order is kept because the comparison goes index by index.
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
      if (OdDbCirclePtr c = OdDbCircle::cast(it->entity()))
        out.push_back(c->center());
    return out;
  }
  // Goes from the array entity to its controlling body. The entity is opened with safeOpenObject,
  // which throws on a bad id, but the body with openObject, so a body that can't be opened comes
  // back as null for the caller to check.
  static OdDbAssocArrayActionBodyPtr bodyOf(const OdDbObjectId& arrayId, OdDb::OpenMode mode = OdDb::kForRead)
  {
    OdDbEntityPtr ent = arrayId.safeOpenObject();
    return OdDbAssocArrayActionBody::cast(OdDbAssocArrayActionBody::getControllingActionBody(ent).openObject(mode));
  }
  // The array entity is a block reference, and the placed items are the contents of the block it
  // refers to.
  static OdDbObjectId arrayBlock(const OdDbObjectId& arrayId)
  {
    return OdDbBlockReferencePtr(arrayId.safeOpenObject())->blockTableRecord();
  }
  // Compares point by point, so order matters as well as position. The tolerance absorbs the
  // rounding of sines and cosines.
  static void expectNear(const std::vector<OdGePoint3d>& got, const std::vector<OdGePoint3d>& want)
  {
    // Guards the indexing of want below. A failed ASSERT leaves just this function; the calling
    // test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(got[i].isEqualTo(want[i], OdGeTol(1e-9))) << i << ": (" << got[i].x << "," << got[i].y << ","
                                                           << got[i].z << ") want (" << want[i].x << ","
                                                           << want[i].y << "," << want[i].z << ")";
  }
  // Makes an array of one circle at base and checks the body's kind and item positions.
  OdDbObjectId makeArray(const OdDbAssocArrayCommonParameters* params, const OdGePoint3d& base)
  {
    // The circle stands at the base point, so an item's position and the centre of its circle are
    // the same point and one list of expected points serves for both.
    OdDbObjectIdArray sources;
    sources.append(circle(base));
    OdDbObjectId arrayId, bodyId;
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void and this one
    // returns the array's id. The body's id is checked and dropped; tests find the body again
    // through the array.
    EXPECT_EQ(eOk, OdDbAssocArrayActionBody::createInstance(sources, OdDbVertexRef(base), params, arrayId, bodyId));
    EXPECT_FALSE(bodyId.isNull());
    return arrayId;
  }
  OdDbDatabasePtr m_db;
};

// Three columns, two rows and two levels make 3 * 2 * 2 = 12 items. The spacings differ from each
// other, so mixing up two axes would show in the positions.
OdDbAssocArrayCommonParametersPtr rectangular()
{
  OdDbAssocArrayRectangularParametersPtr p = OdDbAssocArrayRectangularParameters::createObject();
  p->setColumnCount(3);
  p->setColumnSpacing(10);
  p->setRowCount(2);
  p->setRowSpacing(5);
  p->setLevelCount(2);
  p->setLevelSpacing(7);
  return p;
}
// Six items 60 degrees apart fill the whole circle around the origin. The radius is not set here:
// it follows from the base point, which the tests put at (10, 0, 0).
OdDbAssocArrayCommonParametersPtr polar()
{
  OdDbAssocArrayPolarParametersPtr p = OdDbAssocArrayPolarParameters::createObject();
  p->setItemCount(6);
  p->setAngleBetweenItems(kPi / 3);
  p->setFillAngle(2 * kPi);
  p->setGeomParam(L"Origin", OdDbVertexRef(OdGePoint3d(0, 0, 0)));
  return p;
}
// Expected order of the items: columns run fastest, then rows, then levels. With three columns,
// index 4 is column 1, row 1, level 0, that is base + (10, 5, 0). The spacings and the two rows
// and levels repeat those of rectangular() and must change together with them.
std::vector<OdGePoint3d> rectangularCentres(int columns, const OdGePoint3d& base)
{
  std::vector<OdGePoint3d> out;
  for (int level = 0; level < 2; ++level)
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < columns; ++col)
        out.push_back(base + OdGeVector3d(10 * col, 5 * row, 7 * level));
  return out;
}
// Counter-clockwise from the X axis around the origin, in steps of 60 degrees: with radius 10,
// index 1 is about (5, 8.66, 0). The step must match the angle set in polar().
std::vector<OdGePoint3d> polarCentres(int count, double radius)
{
  std::vector<OdGePoint3d> out;
  for (int i = 0; i < count; ++i)
    out.emplace_back(radius * std::cos(i * kPi / 3), radius * std::sin(i * kPi / 3), 0);
  return out;
}

// Makes one array of each kind in the same drawing and checks two things against the closed forms:
// the positions the body reports and the circles that really stand in the array's block.
TEST_F(AssocArrayTest, EveryKindPlacesItsItemsAtTheirClosedFormPositions)
{
  const OdGePoint3d base(1, 2, 0);
  const OdDbObjectId rect = makeArray(rectangular(), base);
  const OdDbObjectId pol = makeArray(polar(), OdGePoint3d(10, 0, 0));
  OdDbAssocArrayPathParametersPtr path = OdDbAssocArrayPathParameters::createObject();
  path->setItemCount(5);
  path->setMethod(OdDbAssocArrayPathParameters::kDivide);
  path->setPath(OdDbEdgeRef(OdDbCompoundObjectId(line(OdGePoint3d(0, 20, 0), OdGePoint3d(100, 20, 0))), nullptr));
  // The base point is the start of the path, so the first item coincides with the source circle's
  // old place.
  const OdDbObjectId along = makeArray(path, OdGePoint3d(0, 20, 0));

  struct Case
  {
    OdDbObjectId id;
    const char* className;
    std::vector<OdGePoint3d> centres;
  };
  // Expected points on the path: x is 0, 25, 50, 75 and 100 at y = 20.
  std::vector<OdGePoint3d> onLine;
  for (int i = 0; i < 5; ++i)
    onLine.emplace_back(25 * i, 20, 0);
  const Case cases[] = {
      {rect, "OdDbAssocArrayRectangularParameters", rectangularCentres(3, base)},
      {pol, "OdDbAssocArrayPolarParameters", polarCentres(6, 10)},
      {along, "OdDbAssocArrayPathParameters", onLine},
  };
  for (const Case& c : cases) {
    // All kinds share the checks below, so the trace tells which one failed.
    SCOPED_TRACE(c.className);
    OdDbEntityPtr ent = c.id.safeOpenObject();
    EXPECT_TRUE(OdDbAssocArrayActionBody::isAssociativeArray(ent));
    OdDbAssocArrayActionBodyPtr body = bodyOf(c.id);
    // Everything after this dereferences the body, so a missing one has to end the test here.
    ASSERT_FALSE(body.isNull());
    // The link is checked in both directions: the array led to this body, and the body names the
    // same array.
    EXPECT_EQ(c.id, body->getArrayEntity());
    // The class of the parameters object is what tells the kinds of array apart; the body's class
    // is the same for all three.
    EXPECT_EQ(OdString(c.className), body->parameters()->isA()->name());
    OdDbAssocArrayItemArray items;
    ASSERT_EQ(eOk, body->getItems(items));
    std::vector<OdGePoint3d> positions;
    for (const OdDbAssocArrayItem& item : items) {
      OdGePoint3d at;
      OdGeMatrix3d xform;
      // Asks for each item by its locator, so the positions come from the body's own calculation
      // and not from the block.
      ASSERT_EQ(eOk, body->getItemPosition(item.locator(), at, xform));
      positions.push_back(at);
    }
    expectNear(positions, c.centres);
    expectNear(centresIn(arrayBlock(c.id)), c.centres);
    // The source moved into a block of its own, around the base point.
    EXPECT_EQ(1u, body->getSourceEntities().size());
  }
  // The polar array's rotation of the items: the sixth item is turned by 300 degrees.
  OdDbAssocArrayActionBodyPtr body = bodyOf(pol);
  // The rectangular and path arrays are left out here; the polar one turns its items as well as
  // moving them.
  OdDbAssocArrayItemArray items;
  body->getItems(items);
  OdGeMatrix3d last;
  items.last().getTransform(last);
  // A vector takes up the rotation of the matrix and ignores its translation, so this isolates the
  // turn: the X axis must become about (0.5, -0.866, 0).
  EXPECT_TRUE((last * OdGeVector3d::kXAxis).isEqualTo(OdGeVector3d(std::cos(5 * kPi / 3), std::sin(5 * kPi / 3), 0)));
  // Sources are gone from model space: only the arrays and the path remain there.
  OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject();
  // Three array entities and the path line make four. Any of the three source circles left behind
  // would raise the count.
  int inSpace = 0;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
    ++inSpace;
  EXPECT_EQ(4, inSpace);
}

// Covers two ways to re-evaluate: calling the body directly, and marking its action as changed and
// letting the drawing's network evaluate it.
TEST_F(AssocArrayTest, AChangedParameterReevaluatesTheItemsEitherWay)
{
  const OdGePoint3d base(0, 0, 0);
  const OdDbObjectId rect = makeArray(rectangular(), base);
  {
    // The inner scope lets go of the body, open for write, before the block is read below.
    OdDbAssocArrayActionBodyPtr body = bodyOf(rect, OdDb::kForWrite);
    OdDbAssocArrayRectangularParametersPtr p = body->parameters();
    EXPECT_EQ(eOk, p->setColumnCount(4, L"", L""));
    // A count of zero is refused with a status and must leave the earlier four in force, which the
    // positions after the evaluation confirm.
    EXPECT_EQ(eInvalidInput, p->setColumnCount(0, L"", L""));
    EXPECT_EQ(eOk, body->evaluateOverride());
  }
  // Four columns now, so 4 * 2 * 2 = 16 circles are expected where there were 12.
  expectNear(centresIn(arrayBlock(rect)), rectangularCentres(4, base));
  // Through the owning action's status and the network.
  {
    OdDbAssocArrayActionBodyPtr body = bodyOf(rect, OdDb::kForWrite);
    OdDbAssocArrayRectangularParametersPtr(body->parameters())->setColumnCount(2);
    OdDbAssocActionPtr action = body->parentAction().safeOpenObject(OdDb::kForWrite);
    // Without this mark the network would have no reason to visit the action, since
    // evaluateOverride is not called on this path.
    action->setStatus(OdDbAssocAction::kChangedDirectly, true, false);
  }
  // Runs after the scope above has closed the body and the action, so the evaluation can open them
  // itself.
  EXPECT_TRUE(OdDbAssocManager::evaluateTopLevelNetwork(m_db, nullptr, 0));
  expectNear(centresIn(arrayBlock(rect)), rectangularCentres(2, base));
  OdDbAssocActionPtr action = bodyOf(rect)->parentAction().safeOpenObject();
  // The evaluation must also clear the mark; otherwise the action would still count as changed.
  EXPECT_EQ(OdDbAssocAction::kIsUpToDate, action->status());
}

// Replaces one item of a polar array by another circle, then resets it, following the change
// through the order of the circles in the block.
TEST_F(AssocArrayTest, ModifiedItemsAreReplacedAndResetBringsThemBack)
{
  const OdDbObjectId pol = makeArray(polar(), OdGePoint3d(10, 0, 0));
  OdArray<OdDbItemLocator> second;
  // Indices count from zero, so this is the second item, the one at 60 degrees.
  second.append(OdDbItemLocator(1, 0, 0));
  OdDbObjectIdArray substitutes;
  // The substitute's base point, passed below, is its own centre. Placing that point on the item
  // therefore puts the centre exactly where the replaced circle's was.
  substitutes.append(circle(OdGePoint3d(50, 50, 0), 3.0));
  OdDbObjectId modifyId;
  ASSERT_EQ(eOk, OdDbAssocArrayModifyActionBody::createInstance(pol, second, substitutes,
                                                                 OdDbVertexRef(OdGePoint3d(50, 50, 0)), modifyId));
  std::vector<OdGePoint3d> want = polarCentres(6, 10);
  // The centres are the same as before, but the substitute is placed after the untouched items:
  // the expected order is 0, 2, 3, 4, 5, 1.
  want.erase(want.begin() + 1);
  want.push_back(polarCentres(6, 10)[1]);
  expectNear(centresIn(arrayBlock(pol)), want);
  ASSERT_EQ(eOk, OdDbAssocArrayActionBody::resetArrayItems(pol, second, true));
  // After the reset the item is back in its old place in the order too, not just at its old
  // position.
  expectNear(centresIn(arrayBlock(pol)), polarCentres(6, 10));
}

// Exploding must leave six separate circles in model space and no array there.
TEST_F(AssocArrayTest, ExplodeLeavesTheItemsAsPlainEntities)
{
  const OdDbObjectId pol = makeArray(polar(), OdGePoint3d(10, 0, 0));
  OdDbObjectIdArray ids;
  {
    // The array is open for write just while it is exploded; the checks below then look at its
    // final state.
    OdDbEntityPtr ent = pol.safeOpenObject(OdDb::kForWrite);
    ASSERT_EQ(eOk, OdDbAssocArrayActionBody::explode(ent, ids));
  }
  std::vector<OdGePoint3d> centres;
  for (const OdDbObjectId& id : ids) {
    // Gives null for an id that does not lead to a circle, which the next line turns into a
    // failure.
    OdDbCirclePtr c = OdDbCircle::cast(id.openObject());
    ASSERT_FALSE(c.isNull());
    // The circles must belong to model space itself, not still to the array's block.
    EXPECT_EQ(m_db->getModelSpaceId(), c->ownerId());
    centres.push_back(c->center());
  }
  expectNear(centres, polarCentres(6, 10));
  EXPECT_TRUE(pol.isErased());
  OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject();
  // Looks at whatever is left in the space, so an array surviving under another id would be caught
  // as well.
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
    EXPECT_FALSE(OdDbAssocArrayActionBody::isAssociativeArray(it->entity()));
}

// The array's blocks are in use (purge leaves them), and an undone change of its parameters
// brings back the values and the items they placed.
TEST_F(AssocArrayTest, PurgeKeepsTheArraysBlocksAndUndoBringsBackAChange)
{
  const OdDbObjectId rect = makeArray(rectangular(), OdGePoint3d(0, 0, 0));
  OdDbObjectIdArray candidates;
  OdDbAssocArrayActionBodyPtr read = bodyOf(rect);
  const OdDbObjectId source = read->getArraySourceBTR();
  candidates.append(source);
  // Both blocks are offered: the one holding the source and the one holding the placed items.
  candidates.append(arrayBlock(rect));
  read.release();
  // Purging erases nothing here. It takes out of the list the ids that are in use, so an empty
  // list means that both blocks are referenced.
  m_db->purge(candidates);
  EXPECT_TRUE(candidates.isEmpty()) << candidates.size() << " of the array's blocks would be purged";

  // The record starts after the array was made, so the undo below takes back the change of columns
  // and leaves the array.
  m_db->startUndoRecord();
  {
    OdDbAssocArrayActionBodyPtr body = bodyOf(rect, OdDb::kForWrite);
    OdDbAssocArrayRectangularParametersPtr(body->parameters())->setColumnCount(5);
    body->evaluateOverride();
  }
  // Makes sure that the change took effect; otherwise the undo would have nothing to prove.
  expectNear(centresIn(arrayBlock(rect)), rectangularCentres(5, OdGePoint3d(0, 0, 0)));
  m_db->undo();
  // The parameter and the circles are checked separately, since either could be restored without
  // the other.
  EXPECT_EQ(3, OdDbAssocArrayRectangularParametersPtr(bodyOf(rect)->parameters())->columnCount());
  expectNear(centresIn(arrayBlock(rect)), rectangularCentres(3, OdGePoint3d(0, 0, 0)));
}

// Counts the lines of a DXF text equal to the name (group values stand on lines of their own).
int linesEqual(const std::string& dxf, const std::string& name)
{
  int n = 0;
  std::size_t at = 0;
  // Looks for the name with a line break on both sides, so a longer name containing it does not
  // count.
  while ((at = dxf.find("\n" + name + "\n", at)) != std::string::npos) {
    ++n;
    // Steps to the last character of the name, not past the line break after it, so that break can
    // also open the next match. Two equal lines in a row are thus counted as two.
    at += name.size();
  }
  return n;
}

// An erased array takes its action and body with it; undone, they come back.
TEST_F(AssocArrayTest, AnErasedArrayTakesItsRecordsAlong)
{
  const OdDbObjectId pol = makeArray(polar(), OdGePoint3d(10, 0, 0));
  // The ids are taken before erasing, while the body can still be reached through the array.
  const OdDbObjectId bodyId = bodyOf(pol)->objectId();
  const OdDbObjectId actionId = bodyOf(pol)->parentAction();
  m_db->startUndoRecord();
  // The temporary pointer closes the entity at the end of the statement, so the erasure is
  // complete before the checks.
  OdDbEntityPtr(pol.safeOpenObject(OdDb::kForWrite))->erase();
  EXPECT_TRUE(bodyId.isErased());
  EXPECT_TRUE(actionId.isErased());
  // Nothing of it is filed, not even its class entry.
  EXPECT_EQ(0, linesEqual(writeDxfBytes(m_db, OdDb::kDHL_1032), "NORUASSOCARRAYACTIONBODY"));
  m_db->undo();
  EXPECT_FALSE(bodyId.isErased());
  EXPECT_FALSE(actionId.isErased());
  EXPECT_TRUE(OdDbAssocArrayActionBody::isAssociativeArray(OdDbEntityPtr(pol.safeOpenObject())));
}

// Takes a rectangular and a polar array through DXF text and back, then checks that parameters,
// placed circles and the ability to evaluate all survive, and that a second writing adds nothing.
TEST_F(AssocArrayTest, ASavedArrayReadsBackAsAnArrayOnceWithItsParameters)
{
  const OdDbObjectId rect = makeArray(rectangular(), OdGePoint3d(1, 2, 0));
  makeArray(polar(), OdGePoint3d(10, 0, 0));
  const std::string bytes = writeDxfBytes(m_db, OdDb::kDHL_1032);
  EXPECT_EQ(2, linesEqual(bytes, "NORUASSOCARRAYACTIONBODY") - 1); // one more in CLASSES
  OdDbDatabasePtr back = newDrawing();
  ASSERT_NO_THROW(readDxfBytes(back, bytes));
  std::vector<std::string> kinds;
  OdDbBlockTableRecordPtr ms = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    // Each entity in the space read back must lead to a body: an array that came back as a mere
    // block reference would give null here.
    OdDbAssocArrayActionBodyPtr body = OdDbAssocArrayActionBody::cast(
        OdDbAssocArrayActionBody::getControllingActionBody(it->entity()).openObject());
    ASSERT_FALSE(body.isNull());
    kinds.push_back(std::string(OdString(body->parameters()->isA()->name()).toUtf8()));
    // The cast picks the checks by kind, so they don't depend on which array comes first.
    if (OdDbAssocArrayRectangularParametersPtr p = OdDbAssocArrayRectangularParameters::cast(body->parameters())) {
      EXPECT_EQ(3, p->columnCount());
      EXPECT_EQ(10.0, p->columnSpacing());
      EXPECT_EQ(2, p->rowCount());
      EXPECT_EQ(5.0, p->rowSpacing());
      EXPECT_EQ(2, p->levelCount());
      EXPECT_EQ(7.0, p->levelSpacing());
      // The base point is filed with the body; it is (1, 2, 0) and not the origin, so a lost value
      // would be noticed.
      OdDbVertexRef basePoint;
      body->getSourceBasePoint(basePoint);
      EXPECT_TRUE(basePoint.point().isEqualTo(OdGePoint3d(1, 2, 0)));
      expectNear(centresIn(OdDbBlockReferencePtr(it->entity())->blockTableRecord()),
                 rectangularCentres(3, OdGePoint3d(1, 2, 0)));
      // It still evaluates after reading: a change rebuilds its block.
      body->upgradeOpen();
      // Goes through a new pointer to the body's parameters, after the body has been raised from
      // read to write.
      OdDbAssocArrayRectangularParametersPtr(body->parameters())->setColumnCount(4);
      body->evaluateOverride();
      expectNear(centresIn(OdDbBlockReferencePtr(it->entity())->blockTableRecord()),
                 rectangularCentres(4, OdGePoint3d(1, 2, 0)));
    } else if (OdDbAssocArrayPolarParametersPtr q = OdDbAssocArrayPolarParameters::cast(body->parameters())) {
      EXPECT_EQ(6, q->itemCount());
      // The angles pass through decimal text, so they are compared with a tolerance, unlike the
      // whole-number spacings above.
      EXPECT_NEAR(kPi / 3, q->angleBetweenItems(), 1e-12);
      EXPECT_NEAR(2 * kPi, q->fillAngle(), 1e-12);
      // polar() sets neither of these two, so they are the values a new parameters object has,
      // carried through the file.
      EXPECT_TRUE(q->rotateItems());
      EXPECT_EQ(OdDbAssocArrayPolarParameters::kCounterClockwise, q->direction());
    }
  }
  // Compares number and order at once: two arrays, in the order in which they were made.
  EXPECT_EQ((std::vector<std::string>{"OdDbAssocArrayRectangularParameters", "OdDbAssocArrayPolarParameters"}), kinds);
  // Written again, the drawing holds the same two arrays, not copies of them.
  const std::string again = writeDxfBytes(back, OdDb::kDHL_1032);
  // Again two bodies and one entry in CLASSES. The change to four columns made above alters the
  // record, not the number of records.
  EXPECT_EQ(3, linesEqual(again, "NORUASSOCARRAYACTIONBODY"));
  (void)rect;
}

// Two outcomes are accepted: the reader throws an OdError, or it reads the drawing without leaving
// a body that has no parameters. Any other exception fails the test.
TEST_F(AssocArrayTest, ADamagedArrayRecordIsRefusedWithoutACrash)
{
  makeArray(rectangular(), OdGePoint3d(0, 0, 0));
  std::string bytes = writeDxfBytes(m_db, OdDb::kDHL_1032);
  // The kind of parameters becomes one that does not exist.
  const std::size_t marker = bytes.find("NoruAssocArrayActionBody");
  ASSERT_NE(std::string::npos, marker);
  // Takes the first 90 group that follows the first 10 group after the marker.
  const std::size_t kind = bytes.find("\n 90\n", bytes.find("\n 10\n", marker));
  ASSERT_NE(std::string::npos, kind);
  // The text searched for is five characters long, so the value starts at kind + 5 and runs to the
  // next line break. With "\n 90\n     1\n" at position 0, it is the six characters from 5 up to
  // 11.
  const std::size_t value = bytes.find('\n', kind + 5);
  bytes.replace(kind + 5, value - kind - 5, "7");
  OdDbDatabasePtr back = newDrawing();
  try {
    readDxfBytes(back, bytes);
  } catch (const OdError&) {
    return; // refused as a whole: fine
  }
  OdDbBlockTableRecordPtr ms = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdDbAssocArrayActionBodyPtr body = OdDbAssocArrayActionBody::cast(
        OdDbAssocArrayActionBody::getControllingActionBody(it->entity()).openObject());
    // No body at all is acceptable; a body whose parameters are null is not.
    if (!body.isNull())
      EXPECT_FALSE(body->parameters().isNull());
  }
}

// Puts a record under a class name other than this module's own into the DXF text, reads it and
// writes it again. Its data must come out as it went in.
TEST_F(AssocArrayTest, AnObjectOfAnotherWriterIsWrittenBackUnchanged)
{
  const std::string plain = writeDxfBytes(m_db, OdDb::kDHL_1032);
  const std::string foreign =
      "  0\nACDBASSOCARRAYACTIONBODY\n  5\n7FF0\n330\n0\n100\nAcDbAssocActionBody\n 90\n     2\n"
      "100\nAcDbAssocParamBasedActionBody\n 90\n     0\n 90\n     0\n";
  std::string bytes = plain;
  const std::size_t objects = bytes.find("OBJECTS");
  // The first section end after OBJECTS, so the record goes in as the last object of that section.
  const std::size_t end = bytes.find("  0\nENDSEC", objects);
  // Covers both searches: if OBJECTS is not found, the second search starts beyond the text and
  // fails too.
  ASSERT_NE(std::string::npos, end);
  bytes.insert(end, foreign);
  OdDbDatabasePtr back = newDrawing();
  ASSERT_NO_THROW(readDxfBytes(back, bytes));
  const std::string out = writeDxfBytes(back, OdDb::kDHL_1032);
  const std::size_t at = out.find("ACDBASSOCARRAYACTIONBODY");
  ASSERT_NE(std::string::npos, at);
  // The comparison starts at the first subclass marker, which leaves the handle and owner groups
  // out of it.
  const std::string tail = "100\nAcDbAssocActionBody\n 90\n     2\n100\nAcDbAssocParamBasedActionBody\n 90\n     0\n 90\n     0\n";
  EXPECT_NE(std::string::npos, out.find(tail, at)) << out.substr(at, 300);
  // A single line means that the record was not written twice and that the name stands nowhere
  // else as a value.
  EXPECT_EQ(1, linesEqual(out, "ACDBASSOCARRAYACTIONBODY"));
}
} // namespace
