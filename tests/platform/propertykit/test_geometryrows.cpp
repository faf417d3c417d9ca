// The Geometry and Text rows of the common entities, class by class: their names and values in
// the drawing's units, writes read the way the command line reads them, and bad values refused
// with the reason while the entity keeps its value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DbArc.h"
#include "DbAttribute.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDimension.h"
#include "DbEllipse.h"
#include "DbHatch.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbPolyline.h"
#include "DbRasterImage.h"
#include "DbSpline.h"
#include "DbText.h"
#include "DbViewport.h"
#include "cvygeometryrows.h"
#include "support/sdk/dbtestsupport.h"

namespace
{
using noru::test::DbTest;

// db is set again before each test body, so a test may change the units and precision without
// putting them back. The helpers are static and take the object they work on, so they serve
// entities in a drawing and loose ones alike.
class GeometryRowsTest : public DbTest
{
protected:
  void SetUp() override { db = newDrawing(); }
  // Opens model space for writing, appends the entity and closes the record again when space goes
  // out of scope. The caller's own smart pointer stays valid, so the tests ignore the returned one
  // and go on with theirs.
  OdDbEntityPtr add(OdDbEntity* entity)
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(entity);
    return entity;
  }
  // Finds a row by its shown name, taking the first match, or nullptr when the object's class has
  // no such row. The callers use the pointer after the loop has ended, so a description must
  // outlive the call that listed it.
  static const CVyPropertyDescription* row(OdRxObject* object, const wchar_t* name)
  {
    for (const CVyPropertyDescription* r : VyGeometryRowsOf(object))
      if (r->GetName().toQString() == QString::fromWCharArray(name))
        return r;
    return nullptr;
  }
  // A missing row gives "(no row)" in place of a null access, so the failed comparison itself
  // tells that the name was not found.
  static std::string text(OdRxObject* object, const wchar_t* name)
  {
    const CVyPropertyDescription* r = row(object, name);
    return r ? r->GetValue(object).GetString().toQString().toStdString() : "(no row)";
  }
  // Passes the value as a string, just as a user would type it, so parsing and range checks are
  // under test along with the write. The result is the row's own code, or 0 when there is no such
  // row.
  static int set(OdRxObject* object, const wchar_t* name, const char* value)
  {
    const CVyPropertyDescription* r = row(object, name);
    return r ? r->SetValue(object, CVyVariant(CVyString(QString::fromUtf8(value)))) : 0;
  }
  // Joins name and category as "Radius/Geometry" and keeps the listing order, so that one vector
  // comparison checks the names, the categories and the order together.
  static std::vector<std::string> names(OdRxObject* object)
  {
    std::vector<std::string> out;
    for (const CVyPropertyDescription* r : VyGeometryRowsOf(object))
      out.push_back(r->GetName().toQString().toStdString() + "/" + r->GetCategory().toQString().toStdString());
    return out;
  }
  OdDbDatabasePtr db;
};

// The entities are created but never appended, so the list of rows must follow from the class
// alone, without a drawing. A row added, renamed or moved in the code under test needs the same
// change in the table here.
TEST_F(GeometryRowsTest, EachClassListsItsRowsInItsCategories)
{
  OdDbLinePtr line = OdDbLine::createObject();
  OdDbCirclePtr circle = OdDbCircle::createObject();
  OdDbArcPtr arc = OdDbArc::createObject();
  OdDbPolylinePtr polyline = OdDbPolyline::createObject();
  OdDbTextPtr textEntity = OdDbText::createObject();
  OdDbMTextPtr mtext = OdDbMText::createObject();
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
  OdDbSplinePtr spline = OdDbSpline::createObject();
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  OdDbAlignedDimensionPtr dimension = OdDbAlignedDimension::createObject();
  OdDbRasterImagePtr image = OdDbRasterImage::createObject();
  OdDbViewportPtr viewport = OdDbViewport::createObject();
  struct Case
  {
    // A raw pointer that owns nothing: the smart pointers declared above keep the objects alive
    // while the table is in use.
    OdRxObject* object;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
    {line.get(),
     {"Start X/Geometry", "Start Y/Geometry", "Start Z/Geometry", "End X/Geometry", "End Y/Geometry", "End Z/Geometry",
      "Length/Geometry", "Angle/Geometry", "Thickness/General"}},
    {circle.get(),
     {"Center X/Geometry", "Center Y/Geometry", "Center Z/Geometry", "Radius/Geometry", "Diameter/Geometry",
      "Circumference/Geometry", "Area/Geometry", "Thickness/General"}},
    {arc.get(),
     {"Center X/Geometry", "Center Y/Geometry", "Center Z/Geometry", "Radius/Geometry", "Start angle/Geometry",
      "End angle/Geometry", "Arc length/Geometry", "Thickness/General"}},
    {polyline.get(),
     {"Vertex/Geometry", "Vertex X/Geometry", "Vertex Y/Geometry", "Start segment width/Geometry",
      "End segment width/Geometry", "Length/Geometry", "Area/Geometry", "Thickness/General"}},
    {ellipse.get(),
     {"Center X/Geometry", "Center Y/Geometry", "Center Z/Geometry", "Major radius/Geometry", "Minor radius/Geometry",
      "Radius ratio/Geometry", "Start angle/Geometry", "End angle/Geometry", "Area/Geometry"}},
    {spline.get(),
     {"Degree/Geometry", "Number of control points/Geometry", "Number of fit points/Geometry", "Closed/Geometry"}},
    {hatch.get(), {"Pattern name/Pattern", "Angle/Pattern", "Scale/Pattern", "Area/Geometry"}},
    {dimension.get(), {"Measurement/Text", "Text override/Text"}},
    {image.get(),
     {"Position X/Geometry", "Position Y/Geometry", "Position Z/Geometry", "Width/Geometry", "Height/Geometry"}},
    {viewport.get(),
     {"Center X/Geometry", "Center Y/Geometry", "Center Z/Geometry", "Width/Geometry", "Height/Geometry"}},
    {textEntity.get(),
     {"Contents/Text", "Height/Text", "Rotation/Text", "Position X/Geometry", "Position Y/Geometry",
      "Position Z/Geometry", "Thickness/General"}},
    {mtext.get(),
     {"Contents/Text", "Text height/Text", "Defined width/Text", "Position X/Geometry", "Position Y/Geometry",
      "Position Z/Geometry"}},
    {reference.get(),
     {"Name/Geometry", "Position X/Geometry", "Position Y/Geometry", "Position Z/Geometry", "Scale X/Geometry",
      "Scale Y/Geometry", "Scale Z/Geometry", "Rotation/Geometry"}},
  };
  // The class name goes into the message because all the cases share this one line.
  for (const Case& c : cases)
    EXPECT_EQ(names(c.object), c.rows) << c.object->isA()->name().c_str();
  EXPECT_TRUE(VyGeometryRowsOf(db.get()).empty()) << "a drawing is no entity";
}

TEST_F(GeometryRowsTest, ACircleReadsInTheDrawingsUnitsAndTakesARadius)
{
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter(OdGePoint3d(1, 2, 0));
  circle->setRadius(5);
  add(circle);
  // Two decimals for lengths and areas. With radius 5 the rows below come to 2 * pi * 5 = 31.42
  // and pi * 25 = 78.54.
  db->setLUPREC(2);
  EXPECT_EQ(text(circle, L"Center X"), "1.00");
  EXPECT_EQ(text(circle, L"Radius"), "5.00");
  EXPECT_EQ(text(circle, L"Diameter"), "10.00");
  EXPECT_EQ(text(circle, L"Circumference"), "31.42");
  EXPECT_EQ(text(circle, L"Area"), "78.54");
  EXPECT_EQ(set(circle, L"Radius", "7"), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(circle->radius(), 7);
  // Diameter has no value of its own in the entity: writing 20 must store a radius of 10.
  EXPECT_EQ(set(circle, L"Diameter", "20"), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(circle->radius(), 10);
  EXPECT_EQ(set(circle, L"Center Y", "-3"), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(circle->center().y, -3);
  // Feet and inches, as the command line reads them.
  db->setLUNITS(4);
  // An area is in square units, never a length in feet and inches.
  EXPECT_EQ(set(circle, L"Radius", "7"), kVyPropertyTaken);
  db->setLUPREC(4);
  // Radius 7 gives 49 * pi = 153.9380 square inches. A square foot is 144 of them, which leaves 1
  // sq ft and 9.9380 sq in.
  EXPECT_EQ(text(circle, L"Area"), "153.9380 sq in (1 sq ft, 9.9380 sq in)");
  db->setLUNITS(3);
  EXPECT_EQ(text(circle, L"Area"), "153.9380 sq in (1 sq ft, 9.9380 sq in)");
  // Decimal units name no inch, so the same area reads as a bare number.
  db->setLUNITS(2);
  EXPECT_EQ(text(circle, L"Area"), "153.9380");
  db->setLUNITS(4);
  // One foot six is 12 + 6 = 18 drawing units, as the unit is an inch in this format.
  EXPECT_EQ(set(circle, L"Radius", "1'6\""), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(circle->radius(), 18);
}

TEST_F(GeometryRowsTest, BadValuesAreRefusedWithTheReasonAndTheEntityKeepsItsValue)
{
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadius(5);
  add(circle);
  // Each value fails in its own way: no number at all, negative, zero, too large for a double, not
  // a number, and empty. The circle keeps radius 5 throughout, so no failed attempt may leave a
  // trace for the next.
  for (const char* bad : {"abc", "-1", "0", "1e400", "nan", ""}) {
    // The reason is held by the class, not by the row or the entity. Taking what an earlier write
    // left behind makes sure that the text found below belongs to this one.
    CVyPropertyDescription::TakeRefusalReason();
    EXPECT_EQ(set(circle, L"Radius", bad), kVyPropertyRefused) << bad;
    EXPECT_FALSE(CVyPropertyDescription::TakeRefusalReason().toQString().isEmpty()) << bad;
    EXPECT_DOUBLE_EQ(circle->radius(), 5) << bad;
  }
  OdDbLinePtr line = OdDbLine::createObject();
  add(line);
  // The line has had no ends set, and its length must still read as some text and not as an empty
  // value.
  EXPECT_FALSE(row(line, L"Length")->GetValue(line).GetString().toQString().isEmpty());
  EXPECT_TRUE(row(line, L"Length")->IsReadOnly(line)) << "a line's length follows its ends";
}

TEST_F(GeometryRowsTest, AnglesReadAndWriteInTheDrawingsAngularUnits)
{
  OdDbTextPtr t = OdDbText::createObject();
  t->setTextString(OdString(L"A"));
  add(t);
  struct Case
  {
    const char* typed;
    double degrees;
  };
  // A suffix names the unit: 100 gradians are 100 * 0.9 = 90 degrees, and 1.5 radians about 85.94.
  // The bare 30 counts as degrees because the new drawing's angular units are still in force. The
  // entity stores radians, hence the conversion in the check.
  for (const Case& c : {Case{"45d", 45}, Case{"100g", 90}, Case{"30", 30}, Case{"1.5r", 1.5 * 180 / M_PI}}) {
    ASSERT_EQ(set(t, L"Rotation", c.typed), kVyPropertyTaken) << c.typed;
    EXPECT_NEAR(t->rotation() * 180 / M_PI, c.degrees, 1e-9) << c.typed;
  }
  db->setAUNITS(3); // radians
  db->setAUPREC(3);
  // The suffix wins over the drawing's units on input, while output follows the drawing: 45
  // degrees are stored as 0.7854 and read back as 0.785r with three decimals.
  ASSERT_EQ(set(t, L"Rotation", "45d"), kVyPropertyTaken);
  EXPECT_EQ(text(t, L"Rotation"), "0.785r");
  EXPECT_EQ(set(t, L"Height", "2.5"), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(t->height(), 2.5);
  EXPECT_EQ(set(t, L"Contents", "new words"), kVyPropertyTaken);
  EXPECT_EQ(t->textString(), OdString(L"new words"));

  OdDbMTextPtr m = OdDbMText::createObject();
  m->setWidth(10);
  add(m);
  EXPECT_EQ(set(m, L"Defined width", "12.5"), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(m->width(), 12.5);
  EXPECT_EQ(set(m, L"Text height", "-2"), kVyPropertyRefused);
  // The string holds a backslash and a P, the paragraph code of multiline text. The row must hand
  // it on unchanged, neither escaping it nor turning it into a line break.
  EXPECT_EQ(set(m, L"Contents", "Two\\Plines"), kVyPropertyTaken);
  EXPECT_EQ(m->contents(), OdString(L"Two\\Plines"));
}

TEST_F(GeometryRowsTest, TheLinetypeReadsTheSameForAnEntityWithoutOneAsForOneMadeInTheDrawing)
{
  const CVyPropertyDescription* linetype = nullptr;
  for (const CVyPropertyDescription* r : CVyEntityPE::GenericRows())
    if (r->GetName().toQString() == QLatin1String("Linetype"))
      linetype = r;
  ASSERT_NE(linetype, nullptr);
  // This line belongs to no drawing, so its linetype has to read as ByLayer without a linetype
  // table to look it up in. The other line gets its linetype from the drawing's defaults.
  OdDbLinePtr loose = OdDbLine::createObject();
  OdDbLinePtr made = OdDbLine::createObject();
  made->setDatabaseDefaults(db);
  add(made);
  EXPECT_EQ(linetype->GetValue(loose).GetString().toQString(), QStringLiteral("ByLayer"));
  EXPECT_EQ(linetype->GetValue(made).GetString().toQString(), linetype->GetValue(loose).GetString().toQString());
}

TEST_F(GeometryRowsTest, ALineAndAPolylineMeasureThemselves)
{
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 0));
  line->setEndPoint(OdGePoint3d(3, 4, 0));
  add(line);
  EXPECT_EQ(text(line, L"Length"), "5.0000");
  // The direction is atan(4/3) = 53.13 degrees, shown without decimals at the new drawing's
  // angular precision.
  EXPECT_EQ(text(line, L"Angle"), "53");
  // Writes one coordinate of the end point. The X, Y and Z rows each change a single part of a
  // point that the entity stores as a whole.
  EXPECT_EQ(set(line, L"End X", "6"), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(line->endPoint().x, 6);
  // A unit square with its top bulged into a half circle of radius 0.5.
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  p->addVertexAt(0, OdGePoint2d(0, 0));
  p->addVertexAt(1, OdGePoint2d(1, 0));
  // A bulge is the tangent of a quarter of the arc's angle, so 1.0 means 180 degrees. It belongs
  // to the segment that begins at this vertex, from (1,1) to (0,1).
  p->addVertexAt(2, OdGePoint2d(1, 1), 1.0);
  p->addVertexAt(3, OdGePoint2d(0, 1));
  p->setClosed(true);
  add(p);
  db->setLUPREC(6);
  // Three straight sides of 1 and a half circle of pi * 0.5 give 4.570796. The side back to the
  // first vertex counts only because the polyline is closed.
  EXPECT_EQ(text(p, L"Length"), QString::number(3 + M_PI * 0.5, 'f', 6).toStdString());
  // The square gives 1 and the half circle outside it pi * 0.25 / 2 = 0.392699, together 1.392699.
  // The bulge must add to the area, not take from it.
  EXPECT_EQ(text(p, L"Area"), QString::number(1 + M_PI * 0.125, 'f', 6).toStdString());
}
TEST_F(GeometryRowsTest, AReferenceShowsItsBlockAndPlaceAndTakesItsAttributesAlong)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(OdString(L"FRAME"));
  OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  // The record is named before it goes into the table, since the table finds its records by name
  // and the Name row reads FRAME from it below.
  const OdDbObjectId blockId = blocks->add(block);
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(blockId);
  ref->setPosition(OdGePoint3d(10, 0, 0));
  add(ref);
  OdDbAttributePtr tag = OdDbAttribute::createObject();
  tag->setTag(OdString(L"NO"));
  tag->setPosition(OdGePoint3d(12, 0, 0));
  const OdDbObjectId tagId = ref->appendAttribute(tag);
  // Lets go of the attribute so that it is no longer open here when the rows write to it and tagAt
  // opens it by its id.
  tag.release();
  db->setLUPREC(2);
  EXPECT_EQ(text(ref, L"Name"), "FRAME");
  EXPECT_TRUE(row(ref, L"Name")->IsReadOnly(ref));
  EXPECT_EQ(text(ref, L"Position X"), "10.00");
  EXPECT_EQ(text(ref, L"Scale Y"), "1.00");
  // Opens the attribute anew on each call, so every check sees the position stored at that moment
  // and not an earlier copy.
  const auto tagAt = [&] { return OdDbAttribute::cast(tagId.openObject())->position(); };

  // The attribute starts 2 to the right of the insertion point. Moving the reference from Y 0 to 5
  // must carry it from (12,0) to (12,5), as an attribute keeps its own position in the drawing's
  // coordinates.
  EXPECT_EQ(set(ref, L"Position Y", "5"), kVyPropertyTaken);
  EXPECT_TRUE(ref->position().isEqualTo(OdGePoint3d(10, 5, 0)));
  EXPECT_TRUE(tagAt().isEqualTo(OdGePoint3d(12, 5, 0))) << "the attribute goes with the reference";
  // The turn is about (10,5): the offset (2,0) becomes (0,2), so the attribute lands on (10,7).
  // The tolerance takes up the rounding of sine and cosine.
  EXPECT_EQ(set(ref, L"Rotation", "90d"), kVyPropertyTaken);
  EXPECT_NEAR(ref->rotation(), M_PI / 2, 1e-12);
  EXPECT_TRUE(tagAt().isEqualTo(OdGePoint3d(10, 7, 0), OdGeTol(1e-9))) << "and turns about its insertion point";
  // Scale X works along the block's own X axis, which points along the drawing's Y after the turn.
  // The offset (0,2) therefore doubles to (0,4), giving (10,9); scaling along the drawing's X
  // would have left it in place.
  EXPECT_EQ(set(ref, L"Scale X", "2"), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(ref->scaleFactors().sx, 2);
  EXPECT_TRUE(tagAt().isEqualTo(OdGePoint3d(10, 9, 0), OdGeTol(1e-9))) << tagAt().x << "," << tagAt().y;

  // Negative scales are not in this list, unlike in the one for the radius; zero is, because it
  // would flatten the block.
  for (const char* bad : {"0", "abc", "1e400"}) {
    CVyPropertyDescription::TakeRefusalReason();
    EXPECT_EQ(set(ref, L"Scale Z", bad), kVyPropertyRefused) << bad;
    EXPECT_FALSE(CVyPropertyDescription::TakeRefusalReason().toQString().isEmpty()) << bad;
    EXPECT_DOUBLE_EQ(ref->scaleFactors().sz, 1) << bad;
  }
}
// Looks among the rows that all entities share, which need no object to be listed. Thickness is
// not found this way although its category is General: it comes with the geometry rows of the
// classes that have one.
const CVyPropertyDescription* generalRow(const wchar_t* name)
{
  for (const CVyPropertyDescription* r : CVyEntityPE::GenericRows())
    if (r->GetName().toQString() == QString::fromWCharArray(name))
      return r;
  return nullptr;
}

TEST_F(GeometryRowsTest, TransparencyHyperlinkAndThicknessAreWrittenAndCheckedInTheGeneralRows)
{
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadius(5);
  add(circle);
  const CVyPropertyDescription* transparency = generalRow(L"Transparency");
  const CVyPropertyDescription* hyperlink = generalRow(L"Hyperlink");
  ASSERT_NE(transparency, nullptr);
  ASSERT_NE(hyperlink, nullptr);
  const auto shown = [&](const CVyPropertyDescription* r) {
    return r->GetValue(circle).GetString().toQString().toStdString();
  };
  const auto put = [&](const CVyPropertyDescription* r, const char* typed) {
    CVyPropertyDescription::TakeRefusalReason();
    return r->SetValue(circle, CVyVariant(CVyString(QString::fromUtf8(typed))));
  };
  struct Case
  {
    // Null stands for the Thickness row, which the loop looks up on the circle itself.
    const CVyPropertyDescription* row;
    const char* typed;
    bool taken;
    const char* then; // what the row reads afterwards
  };
  // The cases run in order on one circle, so each expected reading builds on the ones before: 91
  // is refused and the row still reads ByBlock from the case above it. Moving a line means
  // checking the readings after it again.
  const Case cases[] = {
    {transparency, "40", true, "40"},
    {transparency, "byblock", true, "ByBlock"},
    {transparency, "91", false, "ByBlock"},
    {transparency, "-1", false, "ByBlock"},
    {transparency, "half", false, "ByBlock"},
    {transparency, "ByLayer", true, "ByLayer"},
    {hyperlink, "https://example.com/a", true, "https://example.com/a"},
    {hyperlink, "", true, ""},
    {nullptr, "7.5", true, "7.5000"},
    {nullptr, "1e400", false, "7.5000"},
    {nullptr, "tall", false, "7.5000"},
  };
  for (const Case& c : cases) {
    const CVyPropertyDescription* r = c.row ? c.row : row(circle, L"Thickness");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(put(r, c.typed), c.taken ? kVyPropertyTaken : kVyPropertyRefused) << c.typed;
    // Has to come before the next put, which takes the reason away before it writes.
    if (!c.taken)
      EXPECT_FALSE(CVyPropertyDescription::TakeRefusalReason().toQString().isEmpty()) << c.typed;
    EXPECT_EQ(shown(r), c.then) << c.typed;
  }
  EXPECT_DOUBLE_EQ(circle->thickness(), 7.5);
  EXPECT_TRUE(circle->xData(L"PE_URL").isNull()) << "an empty hyperlink takes the link away";
  // The temporary string lives until the end of the whole expression, so the pointer handed to put
  // stays valid during the write.
  EXPECT_EQ(put(hyperlink, std::string(300, 'x').c_str()), kVyPropertyRefused) << "past what a file keeps";
  OdDbLinePtr loose = OdDbLine::createObject();
  EXPECT_EQ(hyperlink->SetValue(loose, CVyVariant(CVyString(L"a"))), kVyPropertyRefused) << "in no drawing";
}
// The Vertex row picks which vertex the other rows show and edit. It counts from 1 while the
// polyline's own functions count from 0, and the choice has to last from one call to the next.
TEST_F(GeometryRowsTest, APolylinesVertexRowShowsAndEditsTheVertexItPicks)
{
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  p->addVertexAt(0, OdGePoint2d(0, 0));
  p->addVertexAt(1, OdGePoint2d(10, 0));
  p->addVertexAt(2, OdGePoint2d(10, 5));
  add(p);
  db->setLUPREC(1);
  EXPECT_EQ(text(p, L"Vertex"), "1");
  EXPECT_EQ(text(p, L"Vertex X"), "0.0");
  ASSERT_EQ(set(p, L"Vertex", "3"), kVyPropertyTaken);
  EXPECT_EQ(text(p, L"Vertex X"), "10.0");
  EXPECT_EQ(text(p, L"Vertex Y"), "5.0");
  // Vertex 2 in the row is index 1 in the polyline, which is why the checks below read index 1.
  ASSERT_EQ(set(p, L"Vertex", "2"), kVyPropertyTaken);
  ASSERT_EQ(set(p, L"Vertex Y", "-4"), kVyPropertyTaken);
  OdGePoint2d second;
  p->getPointAt(1, second);
  EXPECT_TRUE(second.isEqualTo(OdGePoint2d(10, -4))) << "only the picked vertex moves";
  ASSERT_EQ(set(p, L"Start segment width", "0.5"), kVyPropertyTaken);
  // The polyline stores both widths of a segment as a pair, so writing the end width must hand
  // back the start width of 0.5 unchanged.
  ASSERT_EQ(set(p, L"End segment width", "1.5"), kVyPropertyTaken);
  double start = 0, end = 0;
  p->getWidthsAt(1, start, end);
  EXPECT_DOUBLE_EQ(start, 0.5);
  EXPECT_DOUBLE_EQ(end, 1.5);
  // Below the first vertex, past the third and last, not a whole number, and not a number. The row
  // must stay on vertex 2 each time.
  for (const char* bad : {"0", "4", "1.5", "two"}) {
    CVyPropertyDescription::TakeRefusalReason();
    EXPECT_EQ(set(p, L"Vertex", bad), kVyPropertyRefused) << bad;
    EXPECT_FALSE(CVyPropertyDescription::TakeRefusalReason().toQString().isEmpty()) << bad;
    EXPECT_EQ(text(p, L"Vertex"), "2") << bad;
  }
  EXPECT_EQ(set(p, L"Start segment width", "-1"), kVyPropertyRefused);
  // A vertex taken away leaves the rows on the last one there is.
  p->removeVertexAt(2);
  // The higher index goes first so that index 1 is still there to remove. One vertex remains while
  // the row was on 2, so the choice has to fall back to 1 instead of reading past the end.
  p->removeVertexAt(1);
  EXPECT_EQ(text(p, L"Vertex"), "1");
}

TEST_F(GeometryRowsTest, EllipseHatchDimensionAndViewportRowsReadAndTakeWhatTheyCan)
{
  db->setLUPREC(2);
  OdDbEllipsePtr e = OdDbEllipse::createObject();
  // The major axis has length 4 and the ratio is 0.5, so the minor radius is 2 and the area pi * 4
  // * 2 = 25.13.
  e->set(OdGePoint3d(1, 2, 0), OdGeVector3d::kZAxis, OdGeVector3d(4, 0, 0), 0.5);
  add(e);
  EXPECT_EQ(text(e, L"Major radius"), "4.00");
  EXPECT_EQ(text(e, L"Minor radius"), "2.00");
  EXPECT_EQ(text(e, L"Area"), "25.13");
  // The entity stores a ratio, not a minor radius: 3 / 4 = 0.75 is what the write must leave. A
  // minor radius of 5 would need a ratio above 1.
  EXPECT_EQ(set(e, L"Minor radius", "3"), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(e->radiusRatio(), 0.75);
  EXPECT_EQ(set(e, L"Minor radius", "5"), kVyPropertyRefused) << "the minor radius stays the shorter";
  // Changing the major radius alone would scale the minor one with it, to 6 * 0.75 = 4.5. The row
  // has to set the ratio to 0.5 as well to keep it at 3.
  EXPECT_EQ(set(e, L"Major radius", "6"), kVyPropertyTaken);
  EXPECT_NEAR(e->majorAxis().length(), 6, 1e-12);
  EXPECT_NEAR(e->majorAxis().length() * e->radiusRatio(), 3, 1e-12) << "the minor radius keeps its length";

  OdDbHatchPtr h = OdDbHatch::createObject();
  add(h);
  EXPECT_EQ(set(h, L"Scale", "2.5"), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(h->patternScale(), 2.5);
  EXPECT_EQ(set(h, L"Angle", "45d"), kVyPropertyTaken);
  EXPECT_NEAR(h->patternAngle(), M_PI / 4, 1e-12);
  EXPECT_EQ(set(h, L"Scale", "0"), kVyPropertyRefused);
  EXPECT_TRUE(row(h, L"Pattern name")->IsReadOnly(h));
  EXPECT_EQ(text(h, L"Area"), "0.00") << "a hatch without loops covers nothing";
  h->appendLoop(1, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  // The inner loop is a hole of 4 by 4 in a square of 10 by 10, so the area is 100 - 16 = 84. It
  // runs the opposite way round from the outer one.
  h->appendLoop(16, {{3, 3}, {3, 7}, {7, 7}, {7, 3}});
  EXPECT_EQ(text(h, L"Area"), "84.00");
  EXPECT_TRUE(row(h, L"Area")->IsReadOnly(h));

  OdDbAlignedDimensionPtr d = OdDbAlignedDimension::createObject();
  d->setXLine1Point(OdGePoint3d(0, 0, 0));
  d->setXLine2Point(OdGePoint3d(3, 4, 0));
  add(d);
  EXPECT_EQ(text(d, L"Measurement"), "5.00");
  EXPECT_TRUE(row(d, L"Measurement")->IsReadOnly(d));
  // In a dimension's text <> stands for the measured value. The row stores it as typed and does
  // not put the 5.00 in its place.
  EXPECT_EQ(set(d, L"Text override", "<> max"), kVyPropertyTaken);
  EXPECT_EQ(d->dimensionText(), OdString(L"<> max"));

  OdDbViewportPtr vp = OdDbViewport::createObject();
  vp->setWidth(10);
  vp->setHeight(6);
  add(vp);
  EXPECT_EQ(set(vp, L"Width", "12"), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(vp->width(), 12);
  EXPECT_EQ(set(vp, L"Height", "-1"), kVyPropertyRefused);
  EXPECT_DOUBLE_EQ(vp->height(), 6);
}
TEST_F(GeometryRowsTest, AReferencesShownAttributesAreRowsOfTheirTagsThatTakeANewValue)
{
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  add(ref);
  const struct
  {
    const wchar_t* tag;
    bool hidden;
  } attributes[] = {{L"NO", false}, {L"SECRET", true}, {L"ROOM", false}};
  // The hidden attribute sits between the two shown ones, so the rows must close the gap: ROOM is
  // the third attribute but the second row.
  for (const auto& a : attributes) {
    OdDbAttributePtr attr = OdDbAttribute::createObject();
    attr->setTag(a.tag);
    attr->setTextString(L"old");
    attr->setInvisible(a.hidden);
    ref->appendAttribute(attr);
  }
  EXPECT_TRUE(VyHasAttributeRows(ref));
  CVyPropertiesContainerImpl rows;
  VyAddAttributeRows(ref, &rows);
  ASSERT_EQ(rows.GetCount(), 2) << "the hidden attribute has no row";
  EXPECT_EQ(rows.GetAt(0)->GetName().toQString(), QStringLiteral("NO"));
  EXPECT_EQ(rows.GetAt(1)->GetName().toQString(), QStringLiteral("ROOM"));
  EXPECT_EQ(rows.GetAt(0)->GetCategory().toQString(), QStringLiteral("Attributes"));
  EXPECT_TRUE(rows.GetAt(0)->IsDynamic());
  EXPECT_EQ(rows.GetAt(1)->SetValue(ref, CVyVariant(CVyString(L"B 204"))), kVyPropertyTaken);
  EXPECT_EQ(rows.GetAt(1)->GetValue(ref).GetString().toQString(), QStringLiteral("B 204"));
  // Writing ROOM must leave NO alone, which shows that each row is tied to its own attribute
  // although both are given the same reference.
  EXPECT_EQ(rows.GetAt(0)->GetValue(ref).GetString().toQString(), QStringLiteral("old"));
  EXPECT_EQ(rows.GetAt(0)->SetValue(ref, CVyVariant(CVyString(QString(3000, QLatin1Char('x'))))), kVyPropertyRefused);

  // Listed with the reference's other rows, through its class's properties.
  vyEntityPropertiesHold();
  // The listing is made between the hold and the release, but its rows are still read after the
  // release, so the returned container must stay usable by then.
  std::unique_ptr<CVyPropertiesContainerImpl> listed = CVyPropertyBase::ListProperties(ref);
  vyEntityPropertiesRelease();
  ASSERT_TRUE(listed);
  ASSERT_NE(listed->Find(L"ROOM"), nullptr);
  // This row comes from a different listing than the one that wrote the value, so B 204 must have
  // reached the attribute itself and not just the row.
  EXPECT_EQ(listed->Find(L"ROOM")->GetValue(ref).GetString().toQString(), QStringLiteral("B 204"));
  OdDbBlockReferencePtr bare = OdDbBlockReference::createObject();
  EXPECT_FALSE(VyHasAttributeRows(bare));
}
} // namespace
