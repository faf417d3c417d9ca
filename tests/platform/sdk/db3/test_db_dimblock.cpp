// A rotated or aligned dimension draws itself anew from its points and its style: the block
// holds the extension lines (off the measured points, past the dimension line), the dimension
// line, the arrowheads, the measured text and the definition points, and group 42 the
// measurement. Each case is checked in the drawing and, saved, as ezdxf reads it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDimStyleTable.h"
#include "DbDimStyleTableRecord.h"
#include "DbDimension.h"
#include "DbGripPoints.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbPoint.h"
#include "DbSolid.h"
#include "Ge/GePlane.h"
#include "Ge/GeMatrix3d.h"
#include "ResBuf.h"
#include "support/sdk/dbtestsupport.h"
#include "support/sdk/dxfcheck.h"

namespace
{
using noru::test::DbTest;

// Rounded first, so that no value that shows as zero has a minus.
std::string num(double v)
{
  // snprintf never writes past the 48 characters; a longer number would be cut short.
  char buffer[48];
  // Rounding alone can leave a negative zero: -0.00001 becomes -0.0, which prints as "-0.0000".
  // Adding 0.0 turns it into plain zero, so the text can be compared word for word.
  std::snprintf(buffer, sizeof buffer, "%.4f", std::round(v * 1e4) / 1e4 + 0.0);
  return buffer;
}
// The z is dropped, so two points that differ only in height give the same text.
std::string xy(const OdGePoint3d& p) { return num(p.x) + " " + num(p.y); }

// One row of the table. The rows are filled by position, so a field put in or moved here must be
// put in or moved in each row of cases() too.
struct Case
{
  const char* name;
  bool aligned;
  // The two measured points, then a point the dimension line passes through. That third one need
  // not lie between the other two, and the block marks it with a point of its own.
  OdGePoint3d p1, p2, line;
  double rotation; // degrees, for a rotated one
  // Called once the dimension is in model space and before its block is drawn, so it can change
  // the style, the dimension or the drawing. Null leaves the style as the new drawing has it.
  std::function<void(OdDbDatabase*, OdDbDimStyleTableRecord*, OdDbDimension*)> style;
  int dragged;         // -1 none, else the grip dragged
  OdGeVector3d offset; // of the drag
  // Expected after the drag, if there is one, and compared again with the value read from the
  // saved file.
  double measurement;
  // What the block draws, in the checker's forms; "*" stands for any one word.
  std::vector<std::string> facts;
};

// The imperial style's sizes: arrows and text 0.18, extension lines 0.0625 off and 0.18 past.
std::vector<Case> cases()
{
  // With the text above, the dimension line stays in one piece and the text stands 0.18 off it:
  // for a line at y 5 the text is at 5.18. Without this the text sits at y 5 and splits the line
  // in two.
  auto textAbove = [](OdDbDatabase*, OdDbDimStyleTableRecord* s, OdDbDimension*) { s->setDimtad(1); };
  // How the numbers come about, in the first row: the extension line starts at 0 + 0.0625 and ends
  // at 5 + 0.18 = 5.18. An arrow's tip is on the line's end, and its next corner lies 0.18 back
  // and a sixth of that, 0.03, aside: 4.97. In the aligned row the same lengths run along the
  // normal (-0.8, 0.6): 0.0625 gives (-0.05, 0.0375), and the line, 2 away, gives 2.18 and so
  // (-1.744, 1.308).
  return {
    {"RotatedAcrossCentredTextBreaksTheLine",
     false,
     {0, 0, 0},
     {10, 0, 0},
     {5, 5, 0},
     0,
     nullptr,
     -1,
     {},
     10,
     {"line 0.0000 0.0625 0.0000 5.1800", "line 10.0000 0.0625 10.0000 5.1800", "line 0.0000 5.0000 * 5.0000",
      "line * 5.0000 10.0000 5.0000", "arrow 0.0000 5.0000 0.1800 4.9700",
      "arrow 10.0000 5.0000 9.8200 5.0300", "text 10.0000 5.0000 5.0000 0.1800",
      "point 5.0000 5.0000 Defpoints", "point 0.0000 0.0000 Defpoints", "point 10.0000 0.0000 Defpoints"}},
    {"RotatedUpMeasuresTheRiseOnly",
     false,
     {0, 0, 0},
     {3, 4, 0},
     {8, 1, 0},
     90,
     textAbove,
     -1,
     {},
     4,
     {"line 0.0625 0.0000 8.1800 0.0000", "line 3.0625 4.0000 8.1800 4.0000",
      "line 8.0000 0.0000 8.0000 4.0000", "arrow 8.0000 0.0000 *", "arrow 8.0000 4.0000 *",
      "text 4.0000 7.8200 2.0000 0.1800", "point 8.0000 1.0000 Defpoints", "point 0.0000 0.0000 Defpoints",
      "point 3.0000 4.0000 Defpoints"}},
    {"AlignedMeasuresTheSlantAndItsTextStandsAbove",
     true,
     {0, 0, 0},
     {3, 4, 0},
     {1.4, 5.2, 0},
     0,
     textAbove,
     -1,
     {},
     5,
     {"line -0.0500 0.0375 -1.7440 1.3080", "line 2.9500 4.0375 1.2560 5.3080",
      "line -1.6000 1.2000 1.4000 5.2000", "arrow -1.6000 1.2000 *", "arrow 1.4000 5.2000 *",
      "text 5.0000 -0.2440 3.3080 0.1800", "point 1.4000 5.2000 Defpoints", "point 0.0000 0.0000 Defpoints",
      "point 3.0000 4.0000 Defpoints"}},
    {"TextOverrideAndTrailingZerosOfTheStyle",
     false,
     {0, 0, 0},
     {12.5, 0, 0},
     {0, -3, 0},
     0,
     [](OdDbDatabase*, OdDbDimStyleTableRecord* s, OdDbDimension* d) {
       s->setDimtad(1);
       s->setDimdec(3);
       // 8 drops the trailing zeros of a decimal, so 12.5 at three decimals reads 12.5 and not
       // 12.500.
       s->setDimzin(8);
       // The measured text takes the place of "<>", which gives "L=12.5".
       d->setDimensionText(L"L=<>");
     },
     -1,
     {},
     12.5,
     {"line 0.0000 -0.0625 0.0000 -3.1800", "line 12.5000 -0.0625 12.5000 -3.1800",
      "line 0.0000 -3.0000 12.5000 -3.0000", "arrow 0.0000 -3.0000 *", "arrow 12.5000 -3.0000 *",
      "text L=12.5 6.2500 -2.8200 0.1800", "point 0.0000 -3.0000 Defpoints", "point 0.0000 0.0000 Defpoints",
      "point 12.5000 0.0000 Defpoints"}},
    {"ArrowBlockOfTheStyleIsInsertedScaledAndTurned",
     false,
     {0, 0, 0},
     {10, 0, 0},
     {5, 5, 0},
     0,
     [](OdDbDatabase* db, OdDbDimStyleTableRecord* s, OdDbDimension*) {
       s->setDimtad(1);
       OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
       OdDbBlockTableRecordPtr tick = OdDbBlockTableRecord::createObject();
       tick->setName(L"TICK");
       // The record goes into the table before anything is drawn in it: add() gives the id that
       // the style needs below, and the line then joins a block that belongs to the drawing.
       const OdDbObjectId id = blocks->add(tick);
       OdDbLinePtr l = OdDbLine::createObject();
       l->setStartPoint(OdGePoint3d(-0.5, -0.5, 0));
       l->setEndPoint(OdGePoint3d(0.5, 0.5, 0));
       tick->appendOdDbEntity(l);
       // With a block set, the ends are drawn as inserts of it instead of solids, scaled by the
       // arrow size 0.18. The first is turned by 180 degrees, so that the two point opposite ways.
       s->setDimblk(id);
     },
     -1,
     {},
     10,
     {"line 0.0000 0.0625 0.0000 5.1800", "line 10.0000 0.0625 10.0000 5.1800",
      "line 0.0000 5.0000 10.0000 5.0000", "insert TICK 0.0000 5.0000 180.0000 0.1800",
      "insert TICK 10.0000 5.0000 0.0000 0.1800", "text 10.0000 5.0000 5.1800 0.1800",
      "point 5.0000 5.0000 Defpoints", "point 0.0000 0.0000 Defpoints", "point 10.0000 0.0000 Defpoints"}},
    {"OverridesTheDimensionKeepsWinOverItsStyle",
     false,
     {0, 0, 0},
     {10, 0, 0},
     {5, 5, 0},
     0,
     [](OdDbDatabase*, OdDbDimStyleTableRecord* s, OdDbDimension* d) {
       // Only the text position is set in the style. The arrow size and the decimals come from the
       // dimension's own data, so a block drawn from the style alone would show 0.18 arrows and
       // miss the expected 1.0.
       s->setDimtad(1);
       // DSTYLE: arrows 1.0, 2 decimals.
       OdResBufPtr head = OdResBuf::newRb(1001);
       // Extended data starts with a 1001 item naming the application; the overrides of a
       // dimension are kept under ACAD.
       head->setString(L"ACAD");
       OdResBufPtr last = head;
       // Hangs each new item on the tail, so the calls below must stand in the order the list is
       // to have. The head is kept apart, because setXData takes the chain from its start.
       auto add = [&](int type, auto value) {
         OdResBufPtr rb = OdResBuf::newRb(type);
         // The setter is chosen by the C++ type of the value, not by the group code. A 1040 item
         // therefore needs a literal such as 1.0; a plain 1 would go to setInt16.
         if constexpr (std::is_same_v<decltype(value), const wchar_t*>)
           rb->setString(value);
         else if constexpr (std::is_same_v<decltype(value), double>)
           rb->setDouble(value);
         else
           rb->setInt16(static_cast<OdInt16>(value));
         last->setNext(rb);
         last = rb;
       };
       add(1000, L"DSTYLE");
       add(1002, L"{");
       // Between the braces the items go in pairs: a 1070 with the group code of the style's
       // variable, then its value. 41 is the arrow size, a real, and 271 the number of decimals,
       // an integer. So 10 reads "10.00", and the arrow's corner lies 1.0 back and 0.1667 aside,
       // at 4.8333.
       add(1070, 41);
       add(1040, 1.0);
       add(1070, 271);
       add(1070, 2);
       add(1002, L"}");
       d->setXData(head);
     },
     -1,
     {},
     10,
     {"line 0.0000 0.0625 0.0000 5.1800", "line 10.0000 0.0625 10.0000 5.1800",
      "line 0.0000 5.0000 10.0000 5.0000", "arrow 0.0000 5.0000 1.0000 4.8333",
      "arrow 10.0000 5.0000 9.0000 5.1667", "text 10.00 5.0000 5.1800 0.1800",
      "point 5.0000 5.0000 Defpoints", "point 0.0000 0.0000 Defpoints", "point 10.0000 0.0000 Defpoints"}},
    // Grips: 0 and 1 the measured points, 2 the dimension line, 3 the text.
    {"DraggedSecondPointOfARotatedOneMeasuresAnew",
     false,
     {0, 0, 0},
     {10, 0, 0},
     {10, 5, 0},
     0,
     textAbove,
     1,
     {4, 2, 0},
     14,
     {"line 0.0000 0.0625 0.0000 5.1800", "line 14.0000 2.0625 14.0000 5.1800",
      "line 0.0000 5.0000 14.0000 5.0000", "arrow 0.0000 5.0000 *", "arrow 14.0000 5.0000 *",
      "text 14.0000 7.0000 5.1800 0.1800", "point 10.0000 5.0000 Defpoints", "point 0.0000 0.0000 Defpoints",
      "point 14.0000 2.0000 Defpoints"}},
    {"DraggedPointOfAnAlignedOneKeepsTheLinesDistance",
     true,
     {0, 0, 0},
     {4, 0, 0},
     {4, 2, 0},
     0,
     textAbove,
     1,
     {-4, 3, 0},
     3,
     {"line -0.0625 0.0000 -2.1800 0.0000", "line -0.0625 3.0000 -2.1800 3.0000",
      "line -2.0000 0.0000 -2.0000 3.0000", "arrow -2.0000 0.0000 *", "arrow -2.0000 3.0000 *",
      "text 3.0000 -2.1800 1.5000 0.1800", "point -2.0000 3.0000 Defpoints", "point 0.0000 0.0000 Defpoints",
      "point 0.0000 3.0000 Defpoints"}},
    {"DraggedLineGripMovesTheLineAcrossOnly",
     false,
     {0, 0, 0},
     {10, 0, 0},
     {5, 5, 0},
     0,
     textAbove,
     2,
     {3, -2, 0},
     10,
     {"line 0.0000 0.0625 0.0000 3.1800", "line 10.0000 0.0625 10.0000 3.1800",
      "line 0.0000 3.0000 10.0000 3.0000", "arrow 0.0000 3.0000 *", "arrow 10.0000 3.0000 *",
      "text 10.0000 5.0000 3.1800 0.1800", "point 8.0000 3.0000 Defpoints", "point 0.0000 0.0000 Defpoints",
      "point 10.0000 0.0000 Defpoints"}},
    {"DraggedTextStaysWhereDroppedAndTakesTheLineAlong",
     false,
     {0, 0, 0},
     {10, 0, 0},
     {5, 5, 0},
     0,
     textAbove,
     3,
     {2, 1, 0},
     10,
     {"line 0.0000 0.0625 0.0000 6.1800", "line 10.0000 0.0625 10.0000 6.1800",
      "line 0.0000 6.0000 10.0000 6.0000", "arrow 0.0000 6.0000 *", "arrow 10.0000 6.0000 *",
      "text 10.0000 7.0000 6.1800 0.1800", "point 5.0000 6.0000 Defpoints", "point 0.0000 0.0000 Defpoints",
      "point 10.0000 0.0000 Defpoints"}},
  };
}

// Compares word by word, split at single spaces, as text: "5" does not match "5.0000", so both
// sides must come from the same number format.
bool matches(const std::string& pattern, const std::string& fact)
{
  std::size_t p = 0, f = 0;
  while (p <= pattern.size() && f <= fact.size()) {
    // find gives npos when no space is left; the min makes that the end of the string, so the last
    // word is cut like the others.
    const std::size_t pe = std::min(pattern.find(' ', p), pattern.size());
    const std::size_t fe = std::min(fact.find(' ', f), fact.size());
    const std::string word = pattern.substr(p, pe - p);
    // A last "*" takes the rest.
    if (word == "*" && pe == pattern.size())
      return true;
    if (word != "*" && word != fact.substr(f, fe - f))
      return false;
    p = pe + 1;
    f = fe + 1;
    if (p > pattern.size() || f > fact.size())
      return p > pattern.size() && f > fact.size();
  }
  return false;
}

// Matches the two lists one to one, in any order. An expected fact takes the first free match and
// never gives it back, so a looser pattern belongs after a stricter one that could want the same
// fact. Two equal patterns need two facts.
void expectFacts(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                 const std::string& what)
{
  std::vector<bool> used(actual.size(), false);
  for (const std::string& e : expected) {
    bool found = false;
    for (std::size_t i = 0; i < actual.size() && !found; ++i)
      if (!used[i] && matches(e, actual[i]))
        used[i] = found = true;
    EXPECT_TRUE(found) << what << ": no \"" << e << "\" in\n" << ::testing::PrintToString(actual);
  }
  // The loop above finds what is missing; the equal sizes show that nothing more was drawn.
  EXPECT_EQ(expected.size(), actual.size()) << what << ":\n" << ::testing::PrintToString(actual);
}

// What the dimension's block draws, in the checker's forms.
std::vector<std::string> blockFacts(OdDbDatabase* db, const OdDbDimension* d)
{
  std::vector<std::string> facts;
  OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject();
  // A block that comes back null yields an empty list, and expectFacts then reports each expected
  // fact as missing.
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blocks->getAt(d->dimBlockName()).openObject());
  if (block.isNull())
    return facts;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    // The pointer comes from a temporary, but e holds the entity throughout the branch. Start and
    // end keep their order in the fact, so a line drawn the other way round does not match.
    if (OdDbLine* l = OdDbLine::cast(e).get())
      facts.push_back("line " + xy(l->startPoint()) + " " + xy(l->endPoint()));
    else if (OdDbSolid* s = OdDbSolid::cast(e).get())
      facts.push_back("arrow " + xy(s->getPointAt(0)) + " " + xy(s->getPointAt(1)));
    else if (OdDbBlockReference* r = OdDbBlockReference::cast(e).get()) {
      OdDbBlockTableRecordPtr b = r->blockTableRecord().safeOpenObject();
      // The angle is turned into degrees, and only the x scale is told.
      facts.push_back("insert " + std::string(b->getName().toUtf8()) + " " + xy(r->position()) + " " +
                      num(r->rotation() * 180 / M_PI) + " " + num(r->scaleFactors().sx));
    } else if (OdDbMText* t = OdDbMText::cast(e).get())
      facts.push_back("text " + t->contents().toUtf8() + " " + xy(t->location()) + " " +
                      num(t->textHeight()));
    else if (OdDbPoint* p = OdDbPoint::cast(e).get())
      facts.push_back("point " + xy(p->position()) + " " + std::string(p->layer().toUtf8()));
    else
      facts.push_back("other");
  }
  return facts;
}

class DimensionPictureTest : public DbTest, public ::testing::WithParamInterface<Case>
{
protected:
  // A new drawing for each case, because the cases change its Standard style.
  void SetUp() override { db = newDrawing(); }
  OdDbDatabasePtr db;
};

// Builds the dimension, applies the row's style, draws the block and makes the drag; then the
// block is compared with the row, and the block in the saved file with the one in the drawing.
TEST_P(DimensionPictureTest, TheBlockDrawsThePointsAndTheStyle)
{
  const Case& c = GetParam();
  OdDbDimStyleTablePtr styles = db->getDimStyleTableId().safeOpenObject();
  OdDbDimStyleTableRecordPtr style = styles->getAt(L"Standard").safeOpenObject(OdDb::kForWrite);
  OdDbDimensionPtr d;
  if (c.aligned) {
    OdDbAlignedDimensionPtr a = OdDbAlignedDimension::createObject();
    a->setXLine1Point(c.p1);
    a->setXLine2Point(c.p2);
    a->setDimLinePoint(c.line);
    d = a;
  } else {
    OdDbRotatedDimensionPtr r = OdDbRotatedDimension::createObject();
    r->setXLine1Point(c.p1);
    r->setXLine2Point(c.p2);
    r->setDimLinePoint(c.line);
    r->setRotation(c.rotation * M_PI / 180);
    d = r;
  }
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  // Put into the drawing first, as its block goes into that drawing's block table, where
  // blockFacts looks it up by name.
  ms->appendOdDbEntity(d);
  if (c.style)
    c.style(db, style, d);
  // Closed before the block is drawn, so that the style is no longer held for writing when its
  // values are read.
  style.release();
  ASSERT_EQ(d->recomputeDimBlock(), eOk);
  if (c.dragged >= 0) {
    OdDbGripPointsPEPtr pe = OdDbGripPointsPE::cast(d.get());
    ASSERT_FALSE(pe.isNull());
    OdGePoint3dArray points;
    ASSERT_EQ(pe->getGripPoints(d, points), eOk);
    // The rows name grips by index, so their number is settled before one is moved.
    ASSERT_EQ(points.size(), 4u) << "the two measured points, the line and the text";
    OdDbGripIndexArray which;
    which.push_back(c.dragged);
    // No recomputeDimBlock follows: the move itself has to redraw the block. Dragging the second
    // point (10, 0) by (4, 2) gives (14, 2) and a horizontal measure of 14, the rise left out. For
    // the aligned one, (4, 0) goes to (0, 3), and the line stays 2 away, now at x -2.
    ASSERT_EQ(pe->moveGripPointsAt(d, which, c.offset), eOk);
  }
  EXPECT_NEAR(d->measurement(), c.measurement, 1e-9);
  const std::vector<std::string> own = blockFacts(db, d);
  expectFacts(c.facts, own, "the drawing's block");
  // The dimension and model space are closed before the drawing is written.
  d.release();
  ms.release();

  const std::string bytes = noru::test::writeDxfBytes(db, OdDb::kDHL_1032);
  const std::vector<std::string> facts = noru::test::ezdxfFacts(bytes, NORU_DIMENSIONS_CHECKER);
  // With no answer from the checker the case ends here, after the checks in the drawing.
  if (facts.empty())
    return;
  // Two lines are read by index below, and the block's facts start at the fourth.
  ASSERT_GE(facts.size(), 3u) << ::testing::PrintToString(facts);
  EXPECT_EQ(facts[0], "errors 0") << ::testing::PrintToString(facts);
  // 1 is the DXF type of an aligned dimension, 0 that of a rotated one.
  EXPECT_EQ(facts[1], std::string("dimension ") + (c.aligned ? "1 " : "0 ") + num(c.measurement));
  // ezdxf sees the block the drawing holds.
  expectFacts(own, std::vector<std::string>(facts.begin() + 3, facts.end()), "ezdxf's view of the block");
}

INSTANTIATE_TEST_SUITE_P(Cases, DimensionPictureTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // GoogleTest builds the test's name from this, so each name must be
                           // unique and hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

class DimensionMoveTest : public DbTest
{};

// A copy draws the original's block until it moves (as COPY makes it); moved, it gets a block of
// its own and the original keeps its picture. A mirror keeps the measurement.
TEST_F(DimensionMoveTest, AMovedCopyGetsItsOwnBlockAndTheOriginalKeepsItsPicture)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbRotatedDimensionPtr d = OdDbRotatedDimension::createObject();
  d->setXLine1Point(OdGePoint3d(0, 0, 0));
  d->setXLine2Point(OdGePoint3d(10, 0, 0));
  d->setDimLinePoint(OdGePoint3d(5, 5, 0));
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  ms->appendOdDbEntity(d);
  ASSERT_EQ(d->recomputeDimBlock(), eOk);
  const std::vector<std::string> before = blockFacts(db, d);
  // The clone keeps the block's name, so at first both dimensions show one block. Redrawing in
  // place would change the original too, which is what the checks below guard against.
  OdDbRotatedDimensionPtr copy = OdDbRotatedDimension::cast(d->clone());
  ASSERT_FALSE(copy.isNull());
  ms->appendOdDbEntity(copy);
  ASSERT_TRUE(copy->dimBlockName() == d->dimBlockName());
  ASSERT_EQ(copy->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 20, 0))), eOk);
  EXPECT_FALSE(copy->dimBlockName() == d->dimBlockName());
  // Compared with the facts taken before the copy was made, not with a fixed list.
  EXPECT_EQ(blockFacts(db, d), before) << "the original's picture stays";
  EXPECT_TRUE(copy->xLine2Point().isEqualTo(OdGePoint3d(10, 20, 0)));
  // The text is centred here, so the dimension line is in two pieces. Where they stop beside the
  // text is left open, hence the two equal patterns.
  expectFacts({"line 0.0000 20.0625 0.0000 25.1800", "line 10.0000 20.0625 10.0000 25.1800",
               "line * 25.0000 * 25.0000", "line * 25.0000 * 25.0000", "arrow 0.0000 25.0000 *",
               "arrow 10.0000 25.0000 *", "text 10.0000 5.0000 25.0000 0.1800",
               "point 5.0000 25.0000 Defpoints", "point 0.0000 20.0000 Defpoints",
               "point 10.0000 20.0000 Defpoints"},
              blockFacts(db, copy), "the moved copy's block");

  // Mirrored in the y axis: the same length, measured the other way.
  ASSERT_EQ(d->transformBy(OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis))),
            eOk);
  // The plane's normal is the x axis, so only x changes sign: (10, 0) goes to (-10, 0) and the
  // line's point (5, 5) to (-5, 5).
  EXPECT_TRUE(d->xLine2Point().isEqualTo(OdGePoint3d(-10, 0, 0)));
  EXPECT_NEAR(d->measurement(), 10.0, 1e-9);
  expectFacts({"line 0.0000 0.0625 0.0000 5.1800", "line -10.0000 0.0625 -10.0000 5.1800",
               "line * 5.0000 * 5.0000", "line * 5.0000 * 5.0000", "arrow 0.0000 5.0000 *",
               "arrow -10.0000 5.0000 *", "text 10.0000 -5.0000 5.0000 0.1800",
               "point -5.0000 5.0000 Defpoints", "point 0.0000 0.0000 Defpoints",
               "point -10.0000 0.0000 Defpoints"},
              blockFacts(db, d), "the mirrored one's block");
}

TEST_F(DbTest, ADimensionOfAnotherKindKeepsItsBlock)
{
  OdDbDatabasePtr db = newDrawing();
  OdSmartPtr<OdDb3PointAngularDimension> g = OdDb3PointAngularDimension::createObject();
  g->setCenterPoint(OdGePoint3d(0, 0, 0));
  g->setXLine1Point(OdGePoint3d(1, 0, 0));
  g->setXLine2Point(OdGePoint3d(0, 1, 0));
  // Only the returned code is checked. The dimension was never put into the drawing, so the answer
  // rests on its class.
  EXPECT_EQ(g->recomputeDimBlock(), eNotApplicable);
}
} // namespace
