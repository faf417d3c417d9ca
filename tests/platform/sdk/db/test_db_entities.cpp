/*
 * Checks entities as objects of a drawing: their extents, transforms, properties, colours and
 * copies. Some tests use free-standing entities, while those on properties and copying make a
 * drawing for its defaults, linetypes and model space. The setters tried with bad input throw an
 * OdError, whereas getGeomExtents and transformBy answer a status, so both kinds of check appear.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLayerTableRecord.h"
#include "DbLine.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbText.h"
#include "OdaDefs.h"
#include "support/sdk/dbtestsupport.h"

using namespace noru::test;

namespace
{
class EntitiesTest : public DbTest
{
protected:
  // Compares both corners of the box within 1e-6. A failed ASSERT returns from this helper only,
  // so the calling test goes on to its next check.
  static void expectExtents(const OdDbEntity* ent, const OdGePoint3d& min, const OdGePoint3d& max)
  {
    OdGeExtents3d ext;
    ASSERT_EQ(ent->getGeomExtents(ext), eOk);
    EXPECT_TRUE(ext.minPoint().isEqualTo(min, OdGeTol(1e-6))) << ext.minPoint().x << "," << ext.minPoint().y;
    EXPECT_TRUE(ext.maxPoint().isEqualTo(max, OdGeTol(1e-6))) << ext.maxPoint().x << "," << ext.maxPoint().y;
  }
};
} // namespace

TEST_F(EntitiesTest, ExtentsOfTheBasicEntities)
{
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter(OdGePoint3d(1, 1, 0));
  circle->setRadius(2);
  expectExtents(circle, OdGePoint3d(-1, -1, 0), OdGePoint3d(3, 3, 0));

  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setRadius(1);
  arc->setStartAngle(0);
  arc->setEndAngle(OdaPI2);
  // The box is that of the quarter arc alone; the whole circle's would begin at (-1, -1).
  expectExtents(arc, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0));

  // A half-circle bulge from (0,0) to (2,0) bows below the chord.
  OdDbPolylinePtr pline = OdDbPolyline::createObject();
  pline->addVertexAt(0, OdGePoint2d(0, 0), 1.0);
  pline->addVertexAt(1, OdGePoint2d(2, 0));
  expectExtents(pline, OdGePoint3d(0, -1, 0), OdGePoint3d(2, 0, 0));
  EXPECT_EQ(pline->segType(0), OdDbPolyline::kArc);
  // Every vertex has a segment type, but in an open polyline no segment leaves the last one.
  EXPECT_EQ(pline->segType(1), OdDbPolyline::kEmpty);
}

TEST_F(EntitiesTest, TransformByMovesRotatesAndMirrors)
{
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1, 0, 0));
  // The start point is still at the origin, so a quarter turn about Z moves only the end.
  ASSERT_EQ(line->transformBy(OdGeMatrix3d::rotation(OdaPI2, OdGeVector3d::kZAxis)), eOk);
  EXPECT_TRUE(line->endPoint().isEqualTo(OdGePoint3d(0, 1, 0)));

  // Mirrored in the y axis, the first quadrant arc becomes the second.
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setRadius(1);
  arc->setEndAngle(OdaPI2);
  ASSERT_EQ(arc->transformBy(OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis))),
            eOk);
  OdGePoint3d start, end;
  arc->getStartPoint(start);
  arc->getEndPoint(end);
  // The mirror sends the old end (0, 1) to itself and the old start (1, 0) to (-1, 0). The two
  // trade places, so that the arc still runs counterclockwise.
  EXPECT_TRUE(start.isEqualTo(OdGePoint3d(0, 1, 0), OdGeTol(1e-9)));
  EXPECT_TRUE(end.isEqualTo(OdGePoint3d(-1, 0, 0), OdGeTol(1e-9)));

  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadius(1);
  ASSERT_EQ(circle->transformBy(OdGeMatrix3d::scaling(3.0)), eOk);
  EXPECT_DOUBLE_EQ(circle->radius(), 3.0);
  OdGeMatrix3d squash;
  // Unequal scaling would turn the circle into an ellipse, which it cannot hold. The call is
  // refused and must leave the radius at 3.
  squash.setToScaling(OdGeScale3d(1.0, 2.0, 1.0));
  EXPECT_EQ(circle->transformBy(squash), eNotApplicable);
  EXPECT_DOUBLE_EQ(circle->radius(), 3.0);
}

TEST_F(EntitiesTest, PropertiesComeFromTheDrawingAndNamesMustExist)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbTextPtr text = OdDbText::createObject();
  text->setDatabaseDefaults(db);
  EXPECT_EQ(text->layer(), OdString(L"0"));
  EXPECT_EQ(text->linetype(), OdString(L"ByLayer"));
  EXPECT_TRUE(text->color().isByLayer());
  EXPECT_DOUBLE_EQ(text->height(), db->getTEXTSIZE());
  // A try block rather than EXPECT_THROW, because the error's code is checked too. ADD_FAILURE is
  // reached only if setLayer returns.
  try {
    text->setLayer(L"NoSuchLayer");
    ADD_FAILURE() << "missing layer";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eKeyNotFound);
  }
  text->setLinetype(L"continuous");
  EXPECT_EQ(text->linetypeId(), db->getLinetypeContinuousId());
  text->setColorIndex(3);
  EXPECT_EQ(text->colorIndex(), 3);
  EXPECT_THROW(text->setHeight(0.0), OdError);
  EXPECT_THROW(OdDbCircle::createObject()->setRadius(-1.0), OdError);

  OdDbPolylinePtr pline = OdDbPolyline::createObject();
  OdGePoint2d p;
  // A polyline without vertices has no valid index, not even 0.
  EXPECT_THROW(pline->getPointAt(0, p), OdError_InvalidIndex);
}

TEST_F(EntitiesTest, ColoursKeepTheirMethodAndPaletteValues)
{
  OdCmColor c;
  EXPECT_TRUE(c.isByLayer());
  EXPECT_EQ(c.colorIndex(), OdCmEntityColor::kACIbyLayer);
  c.setColorIndex(1);
  EXPECT_EQ(c.red(), 255);
  EXPECT_EQ(c.green(), 0);
  EXPECT_EQ(c.getDescription(), OdString(L"1"));
  c.setRGB(10, 20, 30);
  EXPECT_EQ(c.colorMethod(), OdCmEntityColor::kByColor);
  EXPECT_EQ(c.getDescription(), OdString(L"RGB:10,20,30"));
  // The loop stays within 1 to 255 because 0 and 256 stand for ByBlock and ByLayer. It compares
  // colours and not indices, so an index that shares its RGB value with another may come back as
  // that other one.
  for (int i = 1; i < 256; ++i) {
    const OdUInt32 rgb = OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(i));
    // The packed value holds red from bit 16 up, green in bits 8 to 15 and blue in the lowest
    // byte.
    const OdUInt8 back = OdCmEntityColor::lookUpACI(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
    EXPECT_EQ(OdCmEntityColor::lookUpRGB(back), rgb) << i;
  }
  EXPECT_THROW(c.setColorIndex(300), OdError);
}

TEST_F(EntitiesTest, BookColoursKeepTheirNamesThroughCopiesMovesAndFilers)
{
  OdCmColor book;
  book.setRGB(10, 20, 30);
  book.setNames(L"RED 100", L"PANTONE");
  // setNames takes the colour's name first and the book second, while the description puts the
  // book first.
  EXPECT_EQ(book.getDescription(), OdString(L"PANTONE$RED 100"));
  OdCmColor plain;
  plain.setRGB(10, 20, 30);
  // The RGB values are equal, so it is the names that make the two colours differ.
  EXPECT_NE(plain, book);
  EXPECT_TRUE(plain.colorName().isEmpty());
  EXPECT_TRUE(plain.bookName().isEmpty());

  OdCmColor copy = book;
  EXPECT_EQ(copy, book);
  plain = book;
  EXPECT_EQ(plain.colorName(), OdString(L"RED 100"));
  EXPECT_EQ(plain.bookName(), OdString(L"PANTONE"));
  // copy is not read after this move until it is assigned again below.
  const OdCmColor moved = std::move(copy);
  EXPECT_EQ(moved, book);
  plain = OdCmColor(OdCmEntityColor::kByLayer);
  EXPECT_TRUE(plain.isByLayer());
  EXPECT_TRUE(plain.bookName().isEmpty());

  // Names given from the colour itself; no names at all is the plain colour again.
  copy = book;
  // Both arguments come from the colour being changed, so storing one name must not spoil the
  // other before it is read. The result is the two names swapped.
  copy.setNames(copy.bookName(), copy.colorName());
  EXPECT_EQ(copy.colorName(), OdString(L"PANTONE"));
  EXPECT_EQ(copy.bookName(), OdString(L"RED 100"));
  copy.setNames(OdString(), OdString());
  OdCmColor rgb;
  rgb.setRGB(10, 20, 30);
  EXPECT_EQ(copy, rgb);
  EXPECT_EQ(copy.getDescription(), OdString(L"RGB:10,20,30"));

  // An entity's copy goes through its filer, as undo does.
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setColor(book);
  // cast answers null for an object of another class, hence the check before clone is used.
  OdDbCirclePtr clone = OdDbCircle::cast(circle->clone());
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->color(), book);
  EXPECT_EQ(clone->color().bookName(), OdString(L"PANTONE"));
  circle->setColor(rgb);
  // The second clone must show the plain colour, with no name left over from the first.
  clone = OdDbCircle::cast(circle->clone());
  EXPECT_EQ(clone->color(), rgb);
  EXPECT_TRUE(clone->color().colorName().isEmpty());
}

TEST_F(EntitiesTest, CloneAndCopyFromCarryTheFieldsButNotTheDrawing)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setDatabaseDefaults(db);
  circle->setCenter(OdGePoint3d(4, 5, 6));
  circle->setRadius(7);
  circle->setColorIndex(2);
  // Appending gives the circle an id and an owner in the drawing; its clone must have neither.
  ms->appendOdDbEntity(circle);

  OdDbCirclePtr copy = OdDbCircle::cast(circle->clone());
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->isDBRO());
  EXPECT_TRUE(copy->ownerId().isNull());
  EXPECT_EQ(copy->center(), OdGePoint3d(4, 5, 6));
  EXPECT_DOUBLE_EQ(copy->radius(), 7.0);
  EXPECT_EQ(copy->colorIndex(), 2);

  OdDbCirclePtr other = OdDbCircle::createObject();
  other->copyFrom(circle);
  EXPECT_DOUBLE_EQ(other->radius(), 7.0);
  // A line's fields do not fit a circle, so the copy is refused with an exception.
  EXPECT_THROW(other->copyFrom(OdDbLine::createObject()), OdError);
}
