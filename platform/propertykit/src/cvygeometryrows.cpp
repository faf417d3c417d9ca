// The Geometry and Text rows of the common entity classes. Values are text in the drawing's
// units (LUNITS/LUPREC, AUNITS/AUPREC, ANGBASE/ANGDIR) and are read back the way the command line
// reads them ("1'6"", "45d", "100g"); a value that cannot be read, or that the entity cannot
// hold, is refused with the reason and the entity keeps its value.
#include "cvygeometryrows.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "DbArc.h"
#include "DbAttribute.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDatabase.h"
#include "DbDimension.h"
#include "DbEllipse.h"
#include "DbHatch.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbRasterImage.h"
#include "DbSpline.h"
#include "DbText.h"
#include "DbViewport.h"
#include "OdError.h"
#include "cvyunitsformatter.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;
// The categories that the rows of the tables below are listed under; the thickness row and the
// attribute rows name their own.
constexpr const wchar_t* kGeometry = L"Geometry";
constexpr const wchar_t* kText = L"Text";
constexpr const wchar_t* kPattern = L"Pattern";
// Decimal, whatever LUNITS: a scale or a ratio is no length.
constexpr int kDecimal = 2;
// Beyond this a coordinate or size is no drawing's.
constexpr double kLimit = 1e15;

// An object that is no entity gets a formatter without a database.
CVyUnitsFormatter unitsOf(OdRxObject* object)
{
  OdDbEntity* entity = dynamic_cast<OdDbEntity*>(object);
  return CVyUnitsFormatter(entity ? entity->database() : nullptr);
}
// The getters hand out finished text instead of numbers, which is why the rows are typed as
// strings.
CVyVariant distance(OdRxObject* object, double value) { return CVyVariant(unitsOf(object).RealToString(value)); }
CVyVariant angle(OdRxObject* object, double radians) { return CVyVariant(unitsOf(object).OrientToString(radians)); }
// An area in square units: decimal (scientific where the drawing's lengths are); under
// engineering and architectural units in square inches with its square feet beside, as a length
// in feet and inches would mislead.
CVyVariant areaOf(OdRxObject* object, double value)
{
  // The number alone does not tell its unit, so the drawing's LUNITS decides the form: 3 is
  // engineering and 4 architectural, both with the inch as the drawing unit.
  const CVyUnitsFormatter units = unitsOf(object);
  const int lunits = units.GetLUNITS();
  const int prec = units.GetLUPREC();
  // The plain form, also for fractional units, which get decimal here. A value that is not finite
  // goes this way too, since it cannot be split into feet and inches.
  if ((lunits != 3 && lunits != 4) || !std::isfinite(value))
    return CVyVariant(units.RealToString(value, lunits == 1 ? 1 : kDecimal, prec));
  // One square foot is 144 square inches. For 300 the feet are floor(300 / 144) = 2 and the inches
  // 300 - 288 = 12, shown as 300 sq in (2 sq ft, 12 sq in). The split works on the size without
  // sign; the total in front keeps its sign.
  const double feet = std::floor(std::fabs(value) / 144.0);
  const double inches = std::fabs(value) - feet * 144.0;
  return CVyVariant(CVyString(QStringLiteral("%1 sq in (%2 sq ft, %3 sq in)")
                                .arg(units.RealToString(value, kDecimal, prec).toQString(),
                                     units.RealToString(feet, kDecimal, 0).toQString(),
                                     units.RealToString(inches, kDecimal, prec).toQString())));
}

// Stores the reason and returns the refused code, so a setter can end with it in one statement.
// The read functions call it for the reason alone and return false; a setter that then returns
// kVyPropertyRefused leaves that reason in place.
int refuse(const QString& why)
{
  CVyPropertyDescription::SetRefusalReason(CVyString(why));
  return kVyPropertyRefused;
}

// The typed value as a distance; false (with the reason said) when it is none, not finite or
// past any drawing's size.
bool readDistance(OdRxObject* object, const CVyVariant& value, double& out)
{
  // A number is taken as drawing units as it stands; only a string goes through the unit parser.
  // The output may already be written when the result is false, so it counts only after true.
  if (value.GetType() == CVyVariant::kDouble || value.GetType() == CVyVariant::kInt32) {
    out = value.GetDouble();
  } else if (value.GetType() != CVyVariant::kString ||
             unitsOf(object).StringToReal(out, value.GetString()) != CVyUnitsFormatter::kNormal) {
    refuse(QStringLiteral("Requires a distance in the drawing's units."));
    return false;
  }
  // The finite check catches NaN, which would pass the comparison with the limit. The limit holds
  // for both signs, and 1e15 itself is still accepted.
  if (!std::isfinite(out) || std::fabs(out) > kLimit) {
    refuse(QStringLiteral("The value is out of range."));
    return false;
  }
  return true;
}
// Gives radians for both kinds of input, as the entities expect them. Unlike a distance, an angle
// has no upper limit and only needs to be finite.
bool readAngle(OdRxObject* object, const CVyVariant& value, double& out)
{
  if (value.GetType() == CVyVariant::kDouble || value.GetType() == CVyVariant::kInt32) {
    // A typed number is degrees: 90 becomes 90 * pi / 180 = 1.5708. A string goes through the
    // formatter, which is the counterpart of the one the angle getters use.
    out = value.GetDouble() * kPi / 180.0;
  } else if (value.GetType() != CVyVariant::kString ||
             unitsOf(object).StringToOrient(out, value.GetString()) != CVyUnitsFormatter::kNormal) {
    refuse(QStringLiteral("Requires an angle in the drawing's units."));
    return false;
  }
  if (!std::isfinite(out)) {
    refuse(QStringLiteral("The value is out of range."));
    return false;
  }
  return true;
}
// For sizes that cannot be 0, such as a radius or a text height. The distance check runs first, so
// its reasons come before this one.
bool readPositive(OdRxObject* object, const CVyVariant& value, double& out)
{
  if (!readDistance(object, value, out))
    return false;
  if (!(out > 0.0)) {
    refuse(QStringLiteral("Requires a value greater than 0."));
    return false;
  }
  return true;
}

// Axis 0 is x, 1 is y and any other value z; the Axis template arguments below follow the same
// numbering.
double coordinate(const OdGePoint3d& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }
// The point comes by value, so the entity's point is untouched until the setter hands the changed
// copy back.
OdGePoint3d withCoordinate(OdGePoint3d p, int axis, double value)
{
  (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = value;
  return p;
}

// ---- line ---------------------------------------------------------------------------------------
template <int End, int Axis> CVyVariant lineGet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  // The temporary smart pointer ends with this statement. The plain pointer stays good because the
  // caller holds the object during the call; the getters and setters below rely on the same.
  OdDbLine* line = OdDbLine::cast(o).get();
  return line ? distance(o, coordinate(End ? line->endPoint() : line->startPoint(), Axis)) : CVyVariant();
}
// End 0 is the start point and 1 the end point. One coordinate is replaced and the other two are
// written back as they were.
template <int End, int Axis>
int lineSet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbLine* line = OdDbLine::cast(o).get();
  double v = 0;
  if (!line || !readDistance(o, value, v))
    return kVyPropertyRefused;
  if (End)
    line->setEndPoint(withCoordinate(line->endPoint(), Axis, v));
  else
    line->setStartPoint(withCoordinate(line->startPoint(), Axis, v));
  return kVyPropertyTaken;
}
// Measured in space, so a difference in Z counts: from (0,0,0) to (3,4,12) the length is 13.
CVyVariant lineLength(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbLine* line = OdDbLine::cast(o).get();
  return line ? distance(o, line->startPoint().distanceTo(line->endPoint())) : CVyVariant();
}
CVyVariant lineAngle(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbLine* line = OdDbLine::cast(o).get();
  if (!line)
    return CVyVariant();
  const OdGeVector3d d = line->endPoint() - line->startPoint();
  // The direction as seen in the XY plane. atan2 gives -pi to pi, and a negative result is moved
  // up by a full turn: straight down is -pi/2 and becomes 3 pi/2, 270 degrees. A line without
  // extent in X and Y gives 0.
  double a = std::atan2(d.y, d.x);
  if (a < 0)
    a += 2 * kPi;
  return angle(o, a);
}

// ---- circle -------------------------------------------------------------------------------------
template <int Axis> CVyVariant centerGet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  // Serves circles and arcs alike, as the arc's list takes over the circle's centre rows. An arc
  // is no kind of circle here, so each class needs its own cast.
  if (OdDbCircle* c = OdDbCircle::cast(o).get())
    return distance(o, coordinate(c->center(), Axis));
  if (OdDbArc* a = OdDbArc::cast(o).get())
    return distance(o, coordinate(a->center(), Axis));
  return CVyVariant();
}
template <int Axis> int centerSet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  // The value is read before the class is known, so a bad text is refused with its reason for
  // either class.
  double v = 0;
  if (!readDistance(o, value, v))
    return kVyPropertyRefused;
  if (OdDbCircle* c = OdDbCircle::cast(o).get())
    c->setCenter(withCoordinate(c->center(), Axis, v));
  else if (OdDbArc* a = OdDbArc::cast(o).get())
    a->setCenter(withCoordinate(a->center(), Axis, v));
  else
    return kVyPropertyRefused;
  return kVyPropertyTaken;
}
// The 0 for other classes is no radius; measureGet checks the class before it asks.
double radiusOf(OdRxObject* o)
{
  if (OdDbCircle* c = OdDbCircle::cast(o).get())
    return c->radius();
  if (OdDbArc* a = OdDbArc::cast(o).get())
    return a->radius();
  return 0;
}
// The circle's measure from its radius, and back.
struct Measure
{
  // The two functions undo each other: what the first makes of a radius, the second turns back
  // into that radius. The setter depends on it, since the entity stores nothing but the radius.
  double (*of)(double radius);
  double (*radius)(double value);
};
// The position is the M of measureGet and measureSet: 0 radius, 1 diameter, 2 circumference, 3
// area. A changed order would put wrong values under the row names. A radius of 5 gives 5, 10,
// 31.416 and 78.54.
const Measure kMeasures[] = {
  {[](double r) { return r; }, [](double v) { return v; }},
  {[](double r) { return 2 * r; }, [](double v) { return v / 2; }},
  {[](double r) { return 2 * kPi * r; }, [](double v) { return v / (2 * kPi); }},
  {[](double r) { return kPi * r * r; }, [](double v) { return std::sqrt(v / kPi); }},
};
template <int M> CVyVariant measureGet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  if (OdDbCircle::cast(o).isNull() && OdDbArc::cast(o).isNull())
    return CVyVariant();
  const double v = kMeasures[M].of(radiusOf(o));
  // Only the area is in square units and needs their format; the other three are lengths.
  return M == 3 ? areaOf(o, v) : distance(o, v);
}
template <int M> int measureSet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  double v = 0;
  if (!readPositive(o, value, v))
    return kVyPropertyRefused;
  // Every measure is set through the radius, so the other three rows follow by themselves: an area
  // of 78.54 gives sqrt(78.54 / pi) = 5.
  const double r = kMeasures[M].radius(v);
  // Checked again after the conversion, because dividing the very smallest positive number can
  // round to 0.
  if (!(r > 0.0) || !std::isfinite(r))
    return refuse(QStringLiteral("The value is out of range."));
  if (OdDbCircle* c = OdDbCircle::cast(o).get())
    c->setRadius(r);
  else if (OdDbArc* a = OdDbArc::cast(o).get())
    a->setRadius(r);
  else
    return kVyPropertyRefused;
  return kVyPropertyTaken;
}

// ---- arc ----------------------------------------------------------------------------------------
template <int End> CVyVariant arcAngleGet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbArc* a = OdDbArc::cast(o).get();
  return a ? angle(o, End ? a->endAngle() : a->startAngle()) : CVyVariant();
}
// End 0 sets the start angle and 1 the end angle; the other end, the centre and the radius stay,
// so the arc length follows the change.
template <int End> int arcAngleSet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbArc* a = OdDbArc::cast(o).get();
  double v = 0;
  if (!a || !readAngle(o, value, v))
    return kVyPropertyRefused;
  if (End)
    a->setEndAngle(v);
  else
    a->setStartAngle(v);
  return kVyPropertyTaken;
}
CVyVariant arcLength(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbArc* a = OdDbArc::cast(o).get();
  if (!a)
    return CVyVariant();
  // An arc runs counter-clockwise from start to end, so an end before the start means it passes
  // angle 0: from 350 to 10 degrees the difference is -340, and a full turn added gives 20. Equal
  // angles count as a full circle.
  double sweep = a->endAngle() - a->startAngle();
  while (sweep <= 0)
    sweep += 2 * kPi;
  // Sweep in radians times radius: a quarter arc of radius 10 is 1.5708 * 10 = 15.708 long.
  return distance(o, sweep * a->radius());
}

// ---- lightweight polyline -----------------------------------------------------------------------
CVyVariant polylineLength(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbPolyline* p = OdDbPolyline::cast(o).get();
  if (!p)
    return CVyVariant();
  double length = 0;
  const unsigned n = p->numVerts();
  // A closed polyline has a segment from its last vertex back to the first, an open one does not:
  // four vertices give 4 or 3 segments. Below two vertices there is none, which also keeps n - 1
  // from wrapping at 0.
  const unsigned segments = n < 2 ? 0 : (p->isClosed() ? n : n - 1);
  for (unsigned i = 0; i < segments; ++i) {
    OdGePoint3d a, b;
    p->getPointAt(i, a);
    // The remainder takes the closing segment's end back to vertex 0.
    p->getPointAt((i + 1) % n, b);
    const double chord = a.distanceTo(b);
    const double bulge = p->getBulgeAt(i);
    // A bulge this small is a straight segment. The arc formula would divide by a sine close to 0.
    if (std::fabs(bulge) < 1e-12) {
      length += chord;
    } else {
      // A bulge is the tangent of a quarter of the arc's included angle, and the radius is the
      // chord over twice the sine of half that angle. Chord 2 with bulge 1 gives an angle of pi, a
      // radius of 1 and a length of pi. The sign only tells the side, so the length ignores it.
      const double included = 4 * std::atan(std::fabs(bulge));
      length += chord / (2 * std::sin(included / 2)) * included;
    }
  }
  return distance(o, length);
}
CVyVariant polylineArea(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbPolyline* p = OdDbPolyline::cast(o).get();
  if (!p)
    return CVyVariant();
  // The straight outline's area, with each arc segment's cap added or taken away.
  double area = 0;
  const unsigned n = p->numVerts();
  for (unsigned i = 0; n > 2 && i < n; ++i) {
    OdGePoint2d a, b;
    p->getPointAt(i, a);
    p->getPointAt((i + 1) % n, b);
    // Sums twice the signed area, positive for a counter-clockwise outline; a square of side 2
    // gives 8 and is halved at the end to 4. The step from the last vertex to the first is
    // included for open polylines too, which closes them with a straight line.
    area += a.x * b.y - b.x * a.y;
    const double bulge = p->getBulgeAt(i);
    // The last vertex of an open polyline starts no segment, so a bulge stored there must not add
    // a cap.
    if (std::fabs(bulge) > 1e-12 && (p->isClosed() || i + 1 < n)) {
      const double chord = a.distanceTo(b);
      const double included = 4 * std::atan(std::fabs(bulge));
      const double r = chord / (2 * std::sin(included / 2));
      // The area between arc and chord: chord 2 with bulge 1 has radius 1 and angle pi, so the cap
      // is pi / 2.
      const double cap = r * r / 2 * (included - std::sin(included));
      // Doubled, because the sum holds twice the area. The sign of the bulge works together with
      // the sign of the outline: a counter-clockwise arc widens a counter-clockwise outline and
      // cuts into a clockwise one, whose sum is negative.
      area += 2 * (bulge > 0 ? cap : -cap);
    }
  }
  // The sign only told the direction of the outline and is dropped here.
  return areaOf(o, std::fabs(area) / 2);
}

// ---- text ---------------------------------------------------------------------------------------
CVyVariant textContents(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbText* t = OdDbText::cast(o).get();
  return t ? CVyVariant(CVyString(t->textString())) : CVyVariant();
}
int setTextContents(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbText* t = OdDbText::cast(o).get();
  // Text is taken from a string alone; a number is refused rather than converted.
  if (!t || value.GetType() != CVyVariant::kString)
    return kVyPropertyRefused;
  t->setTextString(value.GetString().toOdString());
  return kVyPropertyTaken;
}
CVyVariant textHeight(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbText* t = OdDbText::cast(o).get();
  return t ? distance(o, t->height()) : CVyVariant();
}
int setTextHeight(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbText* t = OdDbText::cast(o).get();
  double v = 0;
  // A height has to be greater than 0; the entity is not touched before the value has passed.
  if (!t || !readPositive(o, value, v))
    return kVyPropertyRefused;
  t->setHeight(v);
  return kVyPropertyTaken;
}
CVyVariant textRotation(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbText* t = OdDbText::cast(o).get();
  return t ? angle(o, t->rotation()) : CVyVariant();
}
int setTextRotation(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbText* t = OdDbText::cast(o).get();
  double v = 0;
  // The value arrives in radians from either kind of input and can be handed to the entity as it
  // is.
  if (!t || !readAngle(o, value, v))
    return kVyPropertyRefused;
  t->setRotation(v);
  return kVyPropertyTaken;
}
template <int Axis> CVyVariant textPositionGet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbText* t = OdDbText::cast(o).get();
  return t ? distance(o, coordinate(t->position(), Axis)) : CVyVariant();
}
template <int Axis>
int textPositionSet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbText* t = OdDbText::cast(o).get();
  double v = 0;
  if (!t || !readDistance(o, value, v))
    return kVyPropertyRefused;
  t->setPosition(withCoordinate(t->position(), Axis, v));
  return kVyPropertyTaken;
}

// ---- mtext --------------------------------------------------------------------------------------
CVyVariant mtextContents(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbMText* m = OdDbMText::cast(o).get();
  // The contents as the entity stores them, with their inline format codes; the setter takes them
  // in the same form.
  return m ? CVyVariant(CVyString(m->contents())) : CVyVariant();
}
int setMTextContents(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbMText* m = OdDbMText::cast(o).get();
  if (!m || value.GetType() != CVyVariant::kString)
    return kVyPropertyRefused;
  m->setContents(value.GetString().toOdString());
  return kVyPropertyTaken;
}
// Width 1 is the defined width and 0 the text height, in this getter and in the setter below.
template <int Width> CVyVariant mtextSize(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbMText* m = OdDbMText::cast(o).get();
  return m ? distance(o, Width ? m->width() : m->textHeight()) : CVyVariant();
}
template <int Width> int setMTextSize(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbMText* m = OdDbMText::cast(o).get();
  double v = 0;
  // Both sizes share the rule that the value must be greater than 0.
  if (!m || !readPositive(o, value, v))
    return kVyPropertyRefused;
  if (Width)
    m->setWidth(v);
  else
    m->setTextHeight(v);
  return kVyPropertyTaken;
}
template <int Axis> CVyVariant mtextPositionGet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbMText* m = OdDbMText::cast(o).get();
  return m ? distance(o, coordinate(m->location(), Axis)) : CVyVariant();
}
template <int Axis>
int mtextPositionSet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbMText* m = OdDbMText::cast(o).get();
  double v = 0;
  if (!m || !readDistance(o, value, v))
    return kVyPropertyRefused;
  m->setLocation(withCoordinate(m->location(), Axis, v));
  return kVyPropertyTaken;
}

// ---- block reference ----------------------------------------------------------------------------

CVyVariant referenceName(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  // The reference holds only the id of its block, so the name comes from the block record, opened
  // for read. If that cannot be opened the row has no value.
  OdDbBlockReference* r = OdDbBlockReference::cast(o).get();
  if (!r)
    return CVyVariant();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(r->blockTableRecord().openObject());
  return block.isNull() ? CVyVariant() : CVyVariant(CVyString(block->getName()));
}
// Changes the reference and takes its attributes along, as its geometry changed.
template <class Change> int reshape(OdDbBlockReference* r, Change change)
{
  // Taken before the change: afterwards the old placement can no longer be asked from the
  // reference.
  const OdGeMatrix3d before = r->blockTransform();
  try {
    change(r);
  } catch (const OdError&) {
    // Returns before the attributes are visited, so a change the reference rejects leaves them
    // where they were.
    return refuse(QStringLiteral("The value is out of range."));
  }
  // Undoes the old placement and applies the new one, which is the step the geometry made. A
  // reference moved from (10,0) to (15,0) gives a shift of 5, and an attribute at (12,1) goes to
  // (17,1). The inverse needs a placement without a zero scale.
  const OdGeMatrix3d moved = r->blockTransform() * before.inverse();
  // Attributes are entities of their own with their own positions and do not follow the reference
  // by themselves. One that cannot be opened is passed over.
  for (OdDbObjectIteratorPtr it = r->attributeIterator(); !it.isNull() && !it->done(); it->step())
    if (OdDbAttributePtr a = OdDbAttribute::cast(it->objectId().openObject(OdDb::kForWrite)))
      if (a->transformBy(moved) != eOk) {
        // Text takes no uneven scale: its anchors still go where the block's geometry went.
        const OdGePoint3d alignment = a->alignmentPoint();
        // The alignment point was read before this call, so that the step is applied to the old
        // point and not to one that setting the position may have shifted.
        a->setPosition(moved * a->position());
        // Text with the default alignment is placed by its position alone.
        if (!a->isDefaultAlignment())
          a->setAlignmentPoint(moved * alignment);
      }
  return kVyPropertyTaken;
}
template <int Axis> CVyVariant referencePositionGet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbBlockReference* r = OdDbBlockReference::cast(o).get();
  return r ? distance(o, coordinate(r->position(), Axis)) : CVyVariant();
}
template <int Axis>
int referencePositionSet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbBlockReference* r = OdDbBlockReference::cast(o).get();
  double v = 0;
  if (!r || !readDistance(o, value, v))
    return kVyPropertyRefused;
  // Goes through reshape so that the attributes move along; setting the position directly would
  // leave them behind.
  return reshape(r, [&](OdDbBlockReference* ref) { ref->setPosition(withCoordinate(ref->position(), Axis, v)); });
}
// Numbers the axes as coordinate does, for the scale factors.
double scaleOf(const OdGeScale3d& s, int axis) { return axis == 0 ? s.sx : axis == 1 ? s.sy : s.sz; }
template <int Axis> CVyVariant referenceScaleGet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbBlockReference* r = OdDbBlockReference::cast(o).get();
  // A factor has no length unit, so it is shown as a decimal even in a drawing with feet and
  // inches.
  return r ? CVyVariant(unitsOf(o).RealToString(scaleOf(r->scaleFactors(), Axis), kDecimal)) : CVyVariant();
}
template <int Axis>
int referenceScaleSet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbBlockReference* r = OdDbBlockReference::cast(o).get();
  double v = 0;
  if (!r || !readDistance(o, value, v))
    return kVyPropertyRefused;
  // A zero scale would flatten the block and leave a transform without an inverse, which reshape
  // needs at the next change. A negative factor is accepted and mirrors the block.
  if (std::fabs(v) < 1e-12)
    return refuse(QStringLiteral("Requires a value other than 0."));
  return reshape(r, [&](OdDbBlockReference* ref) {
    // The other two factors are read and written back, so only the row's axis changes.
    OdGeScale3d scale = ref->scaleFactors();
    (Axis == 0 ? scale.sx : Axis == 1 ? scale.sy : scale.sz) = v;
    ref->setScaleFactors(scale);
  });
}
CVyVariant referenceRotation(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbBlockReference* r = OdDbBlockReference::cast(o).get();
  return r ? angle(o, r->rotation()) : CVyVariant();
}
int setReferenceRotation(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbBlockReference* r = OdDbBlockReference::cast(o).get();
  double v = 0;
  if (!r || !readAngle(o, value, v))
    return kVyPropertyRefused;
  // The attributes turn about the insertion point together with the block, by way of reshape.
  return reshape(r, [&](OdDbBlockReference* ref) { ref->setRotation(v); });
}

// ---- polyline vertices: the row "Vertex" picks which one the rows after it show --------------
// The vertex each polyline shows, by its id, while the palette runs; a few are kept.
constexpr size_t kKeptVertexChoices = 64;
// Guards the map below. Both functions that touch the map take it, and code that holds it must not
// call them, as the mutex cannot be locked twice by one thread.
std::mutex g_vertexLock;
// Holds vertex indexes counted from 0, by the polyline's id. The choice is kept here and not in
// the drawing, so choosing a vertex does not modify the entity.
std::map<OdDbObjectId, unsigned> g_vertexChoice;

// Returns an index counted from 0; without a choice it is the first vertex. A kept choice can
// outlive vertices, so it is held to the last one: index 7 in a polyline cut down to 5 vertices
// gives 4. The 0 for an empty polyline is no valid index, so callers check the count first.
unsigned chosenVertex(const OdDbPolyline* pl)
{
  std::lock_guard<std::mutex> lock(g_vertexLock);
  const auto it = g_vertexChoice.find(pl->objectId());
  const unsigned n = pl->numVerts();
  const unsigned chosen = it == g_vertexChoice.end() ? 0 : it->second;
  return n == 0 ? 0 : std::min(chosen, n - 1);
}
void chooseVertex(const OdDbPolyline* pl, unsigned index)
{
  std::lock_guard<std::mutex> lock(g_vertexLock);
  // A new polyline that meets a full map empties it, so at most 64 choices are kept and the
  // forgotten polylines show their first vertex again. One that is already in the map only has its
  // choice replaced.
  if (g_vertexChoice.size() >= kKeptVertexChoices && !g_vertexChoice.count(pl->objectId()))
    g_vertexChoice.clear();
  g_vertexChoice[pl->objectId()] = index;
}
CVyVariant vertexGet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbPolyline* pl = OdDbPolyline::cast(o).get();
  if (!pl || pl->numVerts() == 0)
    return CVyVariant();
  // Shown counted from 1, while the kept index starts at 0.
  return CVyVariant(CVyString(QString::number(chosenVertex(pl) + 1)));
}
int vertexSet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbPolyline* pl = OdDbPolyline::cast(o).get();
  if (!pl || pl->numVerts() == 0)
    return kVyPropertyRefused;
  double typed = 0;
  // For a string the conversion itself sets this flag, so text that is no number ends up in the
  // same refusal as a value of another type.
  bool number = value.GetType() == CVyVariant::kDouble || value.GetType() == CVyVariant::kInt32;
  if (number)
    typed = value.GetDouble();
  else if (value.GetType() == CVyVariant::kString)
    typed = value.GetString().toQString().trimmed().toDouble(&number);
  const unsigned n = pl->numVerts();
  // Only whole numbers within the count pass: with 5 vertices 3 and 3.0 are taken, while 2.5, 0
  // and 6 are refused. The finite check comes first, before the comparison with floor.
  if (!number || !std::isfinite(typed) || typed != std::floor(typed) || typed < 1 || typed > n)
    return refuse(QStringLiteral("Requires a vertex number from 1 to %1.").arg(n));
  // Typed 3 is stored as index 2.
  chooseVertex(pl, static_cast<unsigned>(typed) - 1);
  // Nothing of the polyline changes: only what the rows after this one show.
  return kVyPropertyTaken;
}
template <int Axis> CVyVariant vertexPointGet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbPolyline* pl = OdDbPolyline::cast(o).get();
  if (!pl || pl->numVerts() == 0)
    return CVyVariant();
  OdGePoint2d v;
  // Follows the choice made in the Vertex row, so the same row shows another point after that row
  // is set.
  pl->getPointAt(chosenVertex(pl), v);
  return distance(o, Axis == 0 ? v.x : v.y);
}
template <int Axis>
int vertexPointSet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbPolyline* pl = OdDbPolyline::cast(o).get();
  double d = 0;
  if (!pl || pl->numVerts() == 0 || !readDistance(o, value, d))
    return kVyPropertyRefused;
  const unsigned i = chosenVertex(pl);
  OdGePoint2d v;
  // The point is read first so that the coordinate the row does not show is written back
  // unchanged.
  pl->getPointAt(i, v);
  (Axis == 0 ? v.x : v.y) = d;
  pl->setPointAt(i, v);
  return kVyPropertyTaken;
}
template <int End> CVyVariant segmentWidthGet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbPolyline* pl = OdDbPolyline::cast(o).get();
  if (!pl || pl->numVerts() == 0)
    return CVyVariant();
  double start = 0, end = 0;
  // The widths belong to the segment that starts at the chosen vertex, not to the vertex itself.
  pl->getWidthsAt(chosenVertex(pl), start, end);
  return distance(o, End ? end : start);
}
template <int End>
int segmentWidthSet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbPolyline* pl = OdDbPolyline::cast(o).get();
  double w = 0;
  if (!pl || pl->numVerts() == 0 || !readDistance(o, value, w))
    return kVyPropertyRefused;
  // Width 0 is an ordinary thin segment, so this checks for negative values itself instead of
  // using readPositive.
  if (w < 0)
    return refuse(QStringLiteral("Requires a value of 0 or more."));
  const unsigned i = chosenVertex(pl);
  double start = 0, end = 0;
  // Both widths are set in one call, so the one this row does not change has to be read first.
  pl->getWidthsAt(i, start, end);
  pl->setWidthsAt(i, End ? start : w, End ? w : end);
  return kVyPropertyTaken;
}

// ---- ellipse ------------------------------------------------------------------------------------
template <int Axis> CVyVariant ellipseCenterGet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbEllipse* e = OdDbEllipse::cast(o).get();
  return e ? distance(o, coordinate(e->center(), Axis)) : CVyVariant();
}
template <int Axis>
int ellipseCenterSet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbEllipse* e = OdDbEllipse::cast(o).get();
  double v = 0;
  if (!e || !readDistance(o, value, v))
    return kVyPropertyRefused;
  // Moves the centre alone; the axes and the ends of the arc stay as they are.
  e->setCenter(withCoordinate(e->center(), Axis, v));
  return kVyPropertyTaken;
}
template <int Minor> CVyVariant ellipseRadiusGet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbEllipse* e = OdDbEllipse::cast(o).get();
  if (!e)
    return CVyVariant();
  const double major = e->majorAxis().length();
  // The ellipse stores the major axis and a ratio; the minor radius is their product: major 10
  // with ratio 0.4 gives 4.
  return distance(o, Minor ? major * e->radiusRatio() : major);
}
template <int Minor>
int ellipseRadiusSet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbEllipse* e = OdDbEllipse::cast(o).get();
  double v = 0;
  if (!e || !readPositive(o, value, v))
    return kVyPropertyRefused;
  // Both present lengths are needed before anything is set, as one is the bound for the other.
  // Equal radii are allowed and give ratio 1.
  const OdGeVector3d major = e->majorAxis();
  const double majorLength = major.length();
  const double minorLength = majorLength * e->radiusRatio();
  // The major radius stays the longer one.
  if (Minor ? v > majorLength : v < minorLength)
    return refuse(Minor ? QStringLiteral("The minor radius cannot exceed the major radius.")
                        : QStringLiteral("The major radius cannot be less than the minor radius."));
  // A new minor radius changes only the ratio: 5 with major 10 gives 0.5. A new major radius must
  // keep the minor one, so the ratio is worked out again: going from major 10, minor 5 to major 20
  // gives 5 / 20 = 0.25. The axis keeps its direction and the arc its parameters.
  if (Minor)
    e->setRadiusRatio(v / majorLength);
  else
    e->set(e->center(), e->normal(), major.normal() * v, minorLength / v, e->startParam(), e->endParam());
  return kVyPropertyTaken;
}
CVyVariant ellipseRatio(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbEllipse* e = OdDbEllipse::cast(o).get();
  // A ratio of two lengths, so decimal like the scales; it changes by way of the two radius rows.
  return e ? CVyVariant(unitsOf(o).RealToString(e->radiusRatio(), kDecimal)) : CVyVariant();
}
template <int End> CVyVariant ellipseAngle(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbEllipse* e = OdDbEllipse::cast(o).get();
  return e ? angle(o, End ? e->endAngle() : e->startAngle()) : CVyVariant();
}
CVyVariant ellipseArea(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbEllipse* e = OdDbEllipse::cast(o).get();
  if (!e)
    return CVyVariant();
  // An ellipse is a circle stretched: the region its arc closes with the chord is the circle's
  // segment, a b (sweep - sin sweep) / 2; the whole ellipse pi a b.
  const double a = e->majorAxis().length(), b = a * e->radiusRatio();
  // Uses the parameters and not the angles, because the formula treats the ellipse as a stretched
  // circle and the parameter is the angle on that circle. A sweep of 0 or less gets full turns
  // added, so equal ends mean the whole ellipse.
  double sweep = e->endParam() - e->startParam();
  while (sweep <= 0)
    sweep += 2 * kPi;
  // The small tolerance lets a full sweep that lost a little in rounding still count as whole.
  if (sweep > 2 * kPi - 1e-12)
    return areaOf(o, kPi * a * b);
  // With a = 2, b = 1 and half a turn this gives 2 * (pi - 0) / 2 = pi, half of the whole
  // ellipse's 2 pi.
  return areaOf(o, a * b * (sweep - std::sin(sweep)) / 2);
}

// ---- spline -------------------------------------------------------------------------------------
template <int What> CVyVariant splineCount(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbSpline* sp = OdDbSpline::cast(o).get();
  if (!sp)
    return CVyVariant();
  // What 0 is the degree, 1 the number of control points and 2 the number of fit points. They are
  // plain counts and skip the unit formatter.
  const int n = What == 0 ? sp->degree() : What == 1 ? sp->numControlPoints() : sp->numFitPoints();
  return CVyVariant(CVyString(QString::number(n)));
}
CVyVariant splineClosed(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbSpline* sp = OdDbSpline::cast(o).get();
  return sp ? CVyVariant(CVyString(sp->isClosed() ? L"Yes" : L"No")) : CVyVariant();
}

// ---- hatch --------------------------------------------------------------------------------------
CVyVariant hatchPattern(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbHatch* h = OdDbHatch::cast(o).get();
  return h ? CVyVariant(CVyString(h->patternName())) : CVyVariant();
}
CVyVariant hatchScale(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbHatch* h = OdDbHatch::cast(o).get();
  // The pattern scale is a factor, so it is decimal whatever the drawing's length units.
  return h ? CVyVariant(unitsOf(o).RealToString(h->patternScale(), kDecimal)) : CVyVariant();
}
int setHatchScale(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbHatch* h = OdDbHatch::cast(o).get();
  double v = 0;
  // A pattern scale of 0 or below is refused.
  if (!h || !readPositive(o, value, v))
    return kVyPropertyRefused;
  h->setPatternScale(v);
  return kVyPropertyTaken;
}
CVyVariant hatchAngle(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbHatch* h = OdDbHatch::cast(o).get();
  return h ? angle(o, h->patternAngle()) : CVyVariant();
}
int setHatchAngle(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbHatch* h = OdDbHatch::cast(o).get();
  double v = 0;
  if (!h || !readAngle(o, value, v))
    return kVyPropertyRefused;
  h->setPatternAngle(v);
  return kVyPropertyTaken;
}
CVyVariant hatchArea(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbHatch* h = OdDbHatch::cast(o).get();
  return h ? areaOf(o, h->area()) : CVyVariant();
}

// ---- dimension ----------------------------------------------------------------------------------
CVyVariant dimensionMeasurement(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbDimension* d = OdDbDimension::cast(o).get();
  if (!d)
    return CVyVariant();
  // An aligned dimension is measured from its two extension line points as they are now, so the
  // row follows the geometry without asking for the dimension's measurement.
  if (OdDbAlignedDimension* a = OdDbAlignedDimension::cast(o).get())
    return distance(o, a->xLine1Point().distanceTo(a->xLine2Point()));
  return distance(o, d->measurement());
}
CVyVariant dimensionText(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbDimension* d = OdDbDimension::cast(o).get();
  // This is the override text and not the text on screen; the measured value has its own row.
  return d ? CVyVariant(CVyString(d->dimensionText())) : CVyVariant();
}
// One string of a drawing file holds no more.
constexpr int kLongestOverride = 2048;
int setDimensionText(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbDimension* d = OdDbDimension::cast(o).get();
  if (!d || value.GetType() != CVyVariant::kString)
    return kVyPropertyRefused;
  // Counts UTF-16 units, as QString does; exactly 2048 still passes. Checked before the dimension
  // is touched, so an overlong text leaves the old override.
  if (value.GetString().toQString().size() > kLongestOverride)
    return refuse(QStringLiteral("The text override is too long."));
  d->setDimensionText(value.GetString().toOdString());
  return kVyPropertyTaken;
}

// ---- raster image: where it sits and how large it shows --------------------------------------
template <int Axis> CVyVariant imagePosition(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbRasterImage* im = OdDbRasterImage::cast(o).get();
  return im ? distance(o, coordinate(im->position(), Axis)) : CVyVariant();
}
template <int Height> CVyVariant imageSize(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbRasterImage* im = OdDbRasterImage::cast(o).get();
  if (!im)
    return CVyVariant();
  const OdGeVector2d size = im->imageSize();
  // The size counts pixels, and the u and v vectors each span one pixel, so their product is a
  // side of the image in drawing units: 800 pixels of 0.01 give 8. Taking the length makes it
  // right for a rotated image too.
  return distance(o, Height ? (im->vVector() * size.y).length() : (im->uVector() * size.x).length());
}

// ---- viewport -----------------------------------------------------------------------------------
template <int Axis> CVyVariant viewportCenterGet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbViewport* vp = OdDbViewport::cast(o).get();
  return vp ? distance(o, coordinate(vp->centerPoint(), Axis)) : CVyVariant();
}
template <int Axis>
int viewportCenterSet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbViewport* vp = OdDbViewport::cast(o).get();
  double v = 0;
  if (!vp || !readDistance(o, value, v))
    return kVyPropertyRefused;
  // The centre of the viewport's frame on the sheet; its width and height stay.
  vp->setCenterPoint(withCoordinate(vp->centerPoint(), Axis, v));
  return kVyPropertyTaken;
}
template <int Height> CVyVariant viewportSizeGet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbViewport* vp = OdDbViewport::cast(o).get();
  return vp ? distance(o, Height ? vp->height() : vp->width()) : CVyVariant();
}
template <int Height>
int viewportSizeSet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbViewport* vp = OdDbViewport::cast(o).get();
  double v = 0;
  // A viewport's width and height must be greater than 0.
  if (!vp || !readPositive(o, value, v))
    return kVyPropertyRefused;
  if (Height)
    vp->setHeight(v);
  else
    vp->setWidth(v);
  return kVyPropertyTaken;
}

// ---- thickness: the extrusion of the classes that have one -------------------------------------
template <class Entity> bool thicknessOf(OdRxObject* o, double& out)
{
  // Says whether the object is of this class, and writes the thickness only if it is. That lets
  // the callers try one class after the other.
  Entity* e = Entity::cast(o).get();
  if (e)
    out = e->thickness();
  return e != nullptr;
}
template <class Entity> bool setThicknessOf(OdRxObject* o, double value)
{
  // The counterpart of thicknessOf: the result tells that the class matched, and nothing is set
  // otherwise.
  Entity* e = Entity::cast(o).get();
  if (e)
    e->setThickness(value);
  return e != nullptr;
}
CVyVariant thicknessGet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant&)
{
  double v = 0;
  // The chain stops at the first class that matches. These classes share no base that has a
  // thickness, so each one is tried by name; a class added here belongs in thicknessSet as well.
  if (thicknessOf<OdDbLine>(o, v) || thicknessOf<OdDbCircle>(o, v) || thicknessOf<OdDbArc>(o, v) ||
      thicknessOf<OdDbPolyline>(o, v) || thicknessOf<OdDbText>(o, v) || thicknessOf<OdDbPoint>(o, v))
    return distance(o, v);
  return CVyVariant();
}
int thicknessSet(OdRxObject* o, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  double v = 0;
  // Read as a plain distance, because a thickness may be 0 or negative, which extrudes the other
  // way.
  if (!readDistance(o, value, v))
    return kVyPropertyRefused;
  if (setThicknessOf<OdDbLine>(o, v) || setThicknessOf<OdDbCircle>(o, v) || setThicknessOf<OdDbArc>(o, v) ||
      setThicknessOf<OdDbPolyline>(o, v) || setThicknessOf<OdDbText>(o, v) || setThicknessOf<OdDbPoint>(o, v))
    return kVyPropertyTaken;
  return kVyPropertyRefused;
}

using Row = CVyPropertyDescriptionImpl;
// The one type for the rows of these tables: their getters give text, and their setters read text
// back.
CVyPropertyTypeImpl text() { return CVyPropertyTypeImpl(CVyVariant::kString); }

// One row object that several lists point to. It is static because the lists keep its address.
const Row& thicknessRow()
{
  static const Row row{L"Thickness", L"General", text(), thicknessGet, thicknessSet};
  return row;
}
// The class's rows, then its thickness (the palette shows that among the General rows).
std::vector<const CVyPropertyDescription*> withThickness(std::vector<const CVyPropertyDescription*> rows)
{
  rows.push_back(&thicknessRow());
  return rows;
}

const std::vector<const CVyPropertyDescription*>& lineRows()
{
  // The lists hold pointers into this static array, so a row added here shows only once its
  // pointer is added to the list below. Rows without a setter, here Length and Angle, are derived
  // from the others.
  static const Row rows[] = {
    {L"Start X", kGeometry, text(), lineGet<0, 0>, lineSet<0, 0>},
    {L"Start Y", kGeometry, text(), lineGet<0, 1>, lineSet<0, 1>},
    {L"Start Z", kGeometry, text(), lineGet<0, 2>, lineSet<0, 2>},
    {L"End X", kGeometry, text(), lineGet<1, 0>, lineSet<1, 0>},
    {L"End Y", kGeometry, text(), lineGet<1, 1>, lineSet<1, 1>},
    {L"End Z", kGeometry, text(), lineGet<1, 2>, lineSet<1, 2>},
    {L"Length", kGeometry, text(), lineLength},
    {L"Angle", kGeometry, text(), lineAngle},
  };
  static const std::vector<const CVyPropertyDescription*> list =
    withThickness({rows, rows + 1, rows + 2, rows + 3, rows + 4, rows + 5, rows + 6, rows + 7});
  return list;
}

const std::vector<const CVyPropertyDescription*>& circleRows()
{
  // The arc's list takes over the first four rows, so the centre and the radius have to stay in
  // front.
  static const Row rows[] = {
    {L"Center X", kGeometry, text(), centerGet<0>, centerSet<0>},
    {L"Center Y", kGeometry, text(), centerGet<1>, centerSet<1>},
    {L"Center Z", kGeometry, text(), centerGet<2>, centerSet<2>},
    {L"Radius", kGeometry, text(), measureGet<0>, measureSet<0>},
    {L"Diameter", kGeometry, text(), measureGet<1>, measureSet<1>},
    {L"Circumference", kGeometry, text(), measureGet<2>, measureSet<2>},
    {L"Area", kGeometry, text(), measureGet<3>, measureSet<3>},
  };
  static const std::vector<const CVyPropertyDescription*> list =
    withThickness({rows, rows + 1, rows + 2, rows + 3, rows + 4, rows + 5, rows + 6});
  return list;
}

const std::vector<const CVyPropertyDescription*>& arcRows()
{
  static const Row rows[] = {
    {L"Start angle", kGeometry, text(), arcAngleGet<0>, arcAngleSet<0>},
    {L"End angle", kGeometry, text(), arcAngleGet<1>, arcAngleSet<1>},
    {L"Arc length", kGeometry, text(), arcLength},
  };
  static std::vector<const CVyPropertyDescription*> list;
  if (list.empty()) {
    // The getters and setters of these four rows handle arcs as well. With the three rows above
    // and the thickness an arc has eight rows.
    const auto& circle = circleRows();
    list.assign(circle.begin(), circle.begin() + 4); // centre and radius
    for (const Row& r : rows)
      list.push_back(&r);
    list.push_back(&thicknessRow());
  }
  return list;
}

const std::vector<const CVyPropertyDescription*>& polylineRows()
{
  static const Row rows[] = {
    {L"Length", kGeometry, text(), polylineLength},
    {L"Area", kGeometry, text(), polylineArea},
    {L"Vertex", kGeometry, text(), vertexGet, vertexSet},
    {L"Vertex X", kGeometry, text(), vertexPointGet<0>, vertexPointSet<0>},
    {L"Vertex Y", kGeometry, text(), vertexPointGet<1>, vertexPointSet<1>},
    {L"Start segment width", kGeometry, text(), segmentWidthGet<0>, segmentWidthSet<0>},
    {L"End segment width", kGeometry, text(), segmentWidthGet<1>, segmentWidthSet<1>},
  };
  // Not in the order of the array: the vertex rows come first, led by the one that picks the
  // vertex the next four show, then length and area.
  static const std::vector<const CVyPropertyDescription*> list =
    withThickness({rows + 2, rows + 3, rows + 4, rows + 5, rows + 6, rows, rows + 1});
  return list;
}

const std::vector<const CVyPropertyDescription*>& textRows()
{
  static const Row rows[] = {
    {L"Contents", kText, text(), textContents, setTextContents},
    {L"Height", kText, text(), textHeight, setTextHeight},
    {L"Rotation", kText, text(), textRotation, setTextRotation},
    {L"Position X", kGeometry, text(), textPositionGet<0>, textPositionSet<0>},
    {L"Position Y", kGeometry, text(), textPositionGet<1>, textPositionSet<1>},
    {L"Position Z", kGeometry, text(), textPositionGet<2>, textPositionSet<2>},
  };
  static const std::vector<const CVyPropertyDescription*> list =
    withThickness({rows, rows + 1, rows + 2, rows + 3, rows + 4, rows + 5});
  return list;
}

const std::vector<const CVyPropertyDescription*>& mtextRows()
{
  // The argument 0 of mtextSize is the text height and 1 the width, so these two rows differ only
  // in that number.
  static const Row rows[] = {
    {L"Contents", kText, text(), mtextContents, setMTextContents},
    {L"Text height", kText, text(), mtextSize<0>, setMTextSize<0>},
    {L"Defined width", kText, text(), mtextSize<1>, setMTextSize<1>},
    {L"Position X", kGeometry, text(), mtextPositionGet<0>, mtextPositionSet<0>},
    {L"Position Y", kGeometry, text(), mtextPositionGet<1>, mtextPositionSet<1>},
    {L"Position Z", kGeometry, text(), mtextPositionGet<2>, mtextPositionSet<2>},
  };
  // Built without withThickness, since this class is not among those the thickness functions try.
  static const std::vector<const CVyPropertyDescription*> list{rows, rows + 1, rows + 2, rows + 3, rows + 4, rows + 5};
  return list;
}
const std::vector<const CVyPropertyDescription*>& referenceRows()
{
  // The name is for reading only. The setters of the other rows all go through reshape, so each of
  // them takes the attributes along.
  static const Row rows[] = {
    {L"Name", kGeometry, text(), referenceName},
    {L"Position X", kGeometry, text(), referencePositionGet<0>, referencePositionSet<0>},
    {L"Position Y", kGeometry, text(), referencePositionGet<1>, referencePositionSet<1>},
    {L"Position Z", kGeometry, text(), referencePositionGet<2>, referencePositionSet<2>},
    {L"Scale X", kGeometry, text(), referenceScaleGet<0>, referenceScaleSet<0>},
    {L"Scale Y", kGeometry, text(), referenceScaleGet<1>, referenceScaleSet<1>},
    {L"Scale Z", kGeometry, text(), referenceScaleGet<2>, referenceScaleSet<2>},
    {L"Rotation", kGeometry, text(), referenceRotation, setReferenceRotation},
  };
  static const std::vector<const CVyPropertyDescription*> list{rows,     rows + 1, rows + 2, rows + 3,
                                                               rows + 4, rows + 5, rows + 6, rows + 7};
  return list;
}

const std::vector<const CVyPropertyDescription*>& ellipseRows()
{
  // Centre and radii can be set; the ratio, the angles and the area can only be read.
  static const Row rows[] = {
    {L"Center X", kGeometry, text(), ellipseCenterGet<0>, ellipseCenterSet<0>},
    {L"Center Y", kGeometry, text(), ellipseCenterGet<1>, ellipseCenterSet<1>},
    {L"Center Z", kGeometry, text(), ellipseCenterGet<2>, ellipseCenterSet<2>},
    {L"Major radius", kGeometry, text(), ellipseRadiusGet<0>, ellipseRadiusSet<0>},
    {L"Minor radius", kGeometry, text(), ellipseRadiusGet<1>, ellipseRadiusSet<1>},
    {L"Radius ratio", kGeometry, text(), ellipseRatio},
    {L"Start angle", kGeometry, text(), ellipseAngle<0>},
    {L"End angle", kGeometry, text(), ellipseAngle<1>},
    {L"Area", kGeometry, text(), ellipseArea},
  };
  static const std::vector<const CVyPropertyDescription*> list{rows,     rows + 1, rows + 2, rows + 3, rows + 4,
                                                               rows + 5, rows + 6, rows + 7, rows + 8};
  return list;
}

const std::vector<const CVyPropertyDescription*>& splineRows()
{
  // No row has a setter: these values describe how the spline is built and are shown only.
  static const Row rows[] = {
    {L"Degree", kGeometry, text(), splineCount<0>},
    {L"Number of control points", kGeometry, text(), splineCount<1>},
    {L"Number of fit points", kGeometry, text(), splineCount<2>},
    {L"Closed", kGeometry, text(), splineClosed},
  };
  static const std::vector<const CVyPropertyDescription*> list{rows, rows + 1, rows + 2, rows + 3};
  return list;
}

const std::vector<const CVyPropertyDescription*>& hatchRows()
{
  // The pattern's angle and scale can be set, while its name and the area are for reading. The
  // area stands under Geometry, apart from the pattern rows.
  static const Row rows[] = {
    {L"Pattern name", kPattern, text(), hatchPattern},
    {L"Angle", kPattern, text(), hatchAngle, setHatchAngle},
    {L"Scale", kPattern, text(), hatchScale, setHatchScale},
    {L"Area", kGeometry, text(), hatchArea},
  };
  static const std::vector<const CVyPropertyDescription*> list{rows, rows + 1, rows + 2, rows + 3};
  return list;
}

const std::vector<const CVyPropertyDescription*>& dimensionRows()
{
  static const Row rows[] = {
    {L"Measurement", kText, text(), dimensionMeasurement},
    {L"Text override", kText, text(), dimensionText, setDimensionText},
  };
  static const std::vector<const CVyPropertyDescription*> list{rows, rows + 1};
  return list;
}

const std::vector<const CVyPropertyDescription*>& imageRows()
{
  // Position and size are shown but not set from here.
  static const Row rows[] = {
    {L"Position X", kGeometry, text(), imagePosition<0>},
    {L"Position Y", kGeometry, text(), imagePosition<1>},
    {L"Position Z", kGeometry, text(), imagePosition<2>},
    {L"Width", kGeometry, text(), imageSize<0>},
    {L"Height", kGeometry, text(), imageSize<1>},
  };
  static const std::vector<const CVyPropertyDescription*> list{rows, rows + 1, rows + 2, rows + 3, rows + 4};
  return list;
}

const std::vector<const CVyPropertyDescription*>& viewportRows()
{
  static const Row rows[] = {
    {L"Center X", kGeometry, text(), viewportCenterGet<0>, viewportCenterSet<0>},
    {L"Center Y", kGeometry, text(), viewportCenterGet<1>, viewportCenterSet<1>},
    {L"Center Z", kGeometry, text(), viewportCenterGet<2>, viewportCenterSet<2>},
    {L"Width", kGeometry, text(), viewportSizeGet<0>, viewportSizeSet<0>},
    {L"Height", kGeometry, text(), viewportSizeGet<1>, viewportSizeSet<1>},
  };
  static const std::vector<const CVyPropertyDescription*> list{rows, rows + 1, rows + 2, rows + 3, rows + 4};
  return list;
}
} // namespace

// Finds the rows by the object's class. The result refers to static lists that are shared by all
// objects of the class, so a row knows no object and is given one with each call. Null and classes
// without rows get the same empty list.
const std::vector<const CVyPropertyDescription*>& VyGeometryRowsOf(const OdRxObject* object)
{
  static const std::vector<const CVyPropertyDescription*> none;
  if (!object)
    return none;
  if (!OdDbLine::cast(object).isNull())
    return lineRows();
  if (!OdDbCircle::cast(object).isNull())
    return circleRows();
  if (!OdDbArc::cast(object).isNull())
    return arcRows();
  if (!OdDbPolyline::cast(object).isNull())
    return polylineRows();
  // Attributes and their definitions have rows of their own elsewhere.
  if (OdDbText::cast(object).get() && object->isA() == OdDbText::desc())
    return textRows();
  if (!OdDbMText::cast(object).isNull())
    return mtextRows();
  if (!OdDbPoint::cast(object).isNull()) {
    // A point has nothing but its thickness here.
    static const std::vector<const CVyPropertyDescription*> point{&thicknessRow()};
    return point;
  }
  if (!OdDbEllipse::cast(object).isNull())
    return ellipseRows();
  if (!OdDbSpline::cast(object).isNull())
    return splineRows();
  if (!OdDbHatch::cast(object).isNull())
    return hatchRows();
  if (!OdDbDimension::cast(object).isNull())
    return dimensionRows();
  if (!OdDbRasterImage::cast(object).isNull())
    return imageRows();
  if (!OdDbViewport::cast(object).isNull())
    return viewportRows();
  // Tables and multiple inserts are references too, but not rows of this kind.
  if (OdDbBlockReference::cast(object).get() && object->isA() == OdDbBlockReference::desc())
    return referenceRows();
  return none;
}

namespace
{
// A reference lists no more attribute rows than this.
constexpr int kMostAttributeRows = 256;
// Nor does an attribute's value run longer.
constexpr int kLongestAttributeValue = 2048;

// The reference's shown attribute of the row's tag; null when none.
OdDbAttributePtr attributeOfRow(OdRxObject* o, const CVyPropertyDescription* row, OdDb::OpenMode mode)
{
  OdDbBlockReference* r = OdDbBlockReference::cast(o).get();
  if (!r || !row)
    return OdDbAttributePtr();
  // VyAddAttributeRows names each row after the tag, so the name is enough to find the attribute
  // again.
  const OdString tag = row->GetName().toOdString();
  for (OdDbObjectIteratorPtr it = r->attributeIterator(); !it.isNull() && !it->done(); it->step()) {
    // Opened for read during the search; only the attribute that matches is opened in the mode
    // asked for.
    OdDbAttributePtr a = OdDbAttribute::cast(it->objectId().openObject());
    // The same choice as in shownTags, visible and first of its tag, so that a row reads and
    // writes the attribute it was made for.
    if (!a.isNull() && !a->isInvisible() && a->tag() == tag)
      return mode == OdDb::kForRead ? a : OdDbAttribute::cast(it->objectId().openObject(mode));
  }
  return OdDbAttributePtr();
}
CVyVariant attributeValue(OdRxObject* o, const CVyPropertyDescription* row, const CVyVariant&)
{
  OdDbAttributePtr a = attributeOfRow(o, row, OdDb::kForRead);
  // An attribute that was erased or made invisible after the rows were made gives no value.
  return a.isNull() ? CVyVariant() : CVyVariant(CVyString(a->textString()));
}
int setAttributeValue(OdRxObject* o, const CVyPropertyDescription* row, const CVyVariant& value, const CVyVariant&)
{
  if (value.GetType() != CVyVariant::kString)
    return kVyPropertyRefused;
  // Comes before the attribute is opened for write, so a value that is too long does not touch it.
  if (value.GetString().toQString().size() > kLongestAttributeValue)
    return refuse(QStringLiteral("The value is too long."));
  OdDbAttributePtr a = attributeOfRow(o, row, OdDb::kForWrite);
  if (a.isNull())
    return kVyPropertyRefused;
  a->setTextString(value.GetString().toOdString());
  return kVyPropertyTaken;
}
std::vector<OdString> shownTags(const OdRxObject* object)
{
  std::vector<OdString> tags;
  const OdDbBlockReference* r = OdDbBlockReference::cast(object).get();
  // Only a plain block reference qualifies; classes derived from it give no tags.
  if (!r || object->isA() != OdDbBlockReference::desc())
    return tags;
  // The limit counts the tags collected, not the attributes visited, so invisible and repeated
  // ones do not use it up.
  for (OdDbObjectIteratorPtr it = r->attributeIterator();
       !it.isNull() && !it->done() && static_cast<int>(tags.size()) < kMostAttributeRows; it->step()) {
    OdDbAttributePtr a = OdDbAttribute::cast(it->objectId().openObject());
    // A tag listed twice shows its first attribute only.
    if (!a.isNull() && !a->isInvisible() && std::find(tags.begin(), tags.end(), a->tag()) == tags.end())
      tags.push_back(a->tag());
  }
  return tags;
}
} // namespace

// Asks the same function that VyAddAttributeRows builds from, so the two agree on whether there
// are rows.
bool VyHasAttributeRows(const OdRxObject* object) { return !shownTags(object).empty(); }

// Unlike the geometry rows, which are static, these are made for the object at hand, as the tags
// differ from one reference to the next.
void VyAddAttributeRows(OdRxObject* object, CVyPropertiesContainerImpl* container)
{
  if (!container)
    return;
  for (const OdString& tag : shownTags(object)) {
    auto* row = new CVyPropertyDescriptionImpl(CVyString(tag), L"Attributes", CVyPropertyTypeImpl(CVyVariant::kString),
                                               attributeValue, setAttributeValue);
    // Marked before the row is handed over; after that this function keeps no pointer to it.
    row->SetIsDynamic(true);
    container->AddDynamic(row);
  }
}
