// The parameter kinds' rows: definition points, label positions and offsets, the alignment's
// direction and kind, the rotation's radius and base angle, the linear base, the mirror states.
#include "VyPropertyEntityPEs.h"

#include <cmath>

#include "Ge/GeVector3d.h"
#include "Custblocks/Utils/VyCustBlockElementUtils.h"
#include "Custblocks/Utils/VyCustBlockParameterUtils.h"
#include "Custblocks/Database/VyCustBlockFlipParameter.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"

// Each class needs its own s_Names. AddStaticList takes a list that is not empty as already built,
// so a class sharing its parent's list would find the parent's rows there and its own builder
// would not run.
#define VY_DEFINE_STATIC_LIST(Name) CVyPropertyBlockEditorEntityPE::DescriptionList Name::s_Names;

// The second argument is the runtime parent that isDerivedFrom follows. OwnTurn relies on it, so
// it has to agree with the Parent named in VY_PARAMETER_MEMBER below. Polar, for instance, hangs
// directly under the parameter class and so does not take the 2-point rows.
ODRX_NO_CONS_DEFINE_MEMBERS(CVyProperty1PtParameterEntityPE, CVyPropertyParameterEntityPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyProperty2PtParameterEntityPE, CVyPropertyParameterEntityPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyAlignmentParameterEntityPE, CVyPropertyParameterEntityPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyBasePointParameterEntityPE, CVyProperty1PtParameterEntityPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyPointParameterEntityPE, CVyPropertyParameterEntityPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyLinearParameterEntityPE, CVyProperty2PtParameterEntityPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyPolarParameterEntityPE, CVyPropertyParameterEntityPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyRotationParameterEntityPE, CVyPropertyParameterEntityPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyXYParameterEntityPE, CVyPropertyParameterEntityPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyFlipParameterEntityPE, CVyPropertyParameterEntityPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyVisibilityParameterEntityPE, CVyProperty1PtParameterEntityPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyLookupParameterEntityPE, CVyProperty1PtParameterEntityPE)

VY_DEFINE_STATIC_LIST(CVyProperty1PtParameterEntityPE)
VY_DEFINE_STATIC_LIST(CVyProperty2PtParameterEntityPE)
VY_DEFINE_STATIC_LIST(CVyPropertyAlignmentParameterEntityPE)
VY_DEFINE_STATIC_LIST(CVyPropertyBasePointParameterEntityPE)
VY_DEFINE_STATIC_LIST(CVyPropertyPointParameterEntityPE)
VY_DEFINE_STATIC_LIST(CVyPropertyLinearParameterEntityPE)
VY_DEFINE_STATIC_LIST(CVyPropertyPolarParameterEntityPE)
VY_DEFINE_STATIC_LIST(CVyPropertyRotationParameterEntityPE)
VY_DEFINE_STATIC_LIST(CVyPropertyXYParameterEntityPE)
VY_DEFINE_STATIC_LIST(CVyPropertyFlipParameterEntityPE)
VY_DEFINE_STATIC_LIST(CVyPropertyVisibilityParameterEntityPE)
VY_DEFINE_STATIC_LIST(CVyPropertyLookupParameterEntityPE)

namespace
{
using PE = CVyPropertyBlockEditorEntityPE;
using Row = CVyPropertyDescription;
// A setter here gives one of these two results. Apart from a failure reported by SetLabelOffset, a
// refusal is returned before the entity is changed.
constexpr int kRefused = kVyPropertySetRefused;
constexpr int kTaken = kVyPropertySetTaken;
constexpr double kTol = 1e-10;

// Checked downcast: null for a null object, for a class that is not registered and for an object
// of another kind, so callers have one pointer to test. isKindOf also accepts derived classes. The
// pointer is borrowed and adds no reference.
template <class T>
T* as(OdRxObject* object)
{
  return object && T::desc() && object->isKindOf(T::desc()) ? static_cast<T*>(object) : nullptr;
}

// For rows that several kinds share; rows bound to one kind call as<> with that kind's class
// instead.
CVyDbCustBlockParameterEntity* parameterOf(OdRxObject* object) { return as<CVyDbCustBlockParameterEntity>(object); }

// A value a row can take: a finite number within the bound of coordinates (End X of 1e300 made
// the distance read "inf", a distance of 1e300 collapsed the element).
bool isReal(const CVyVariant& value)
{
  // The type test comes first because GetDouble is read only from a kDouble value. A string or
  // integer variant is refused, not converted.
  return value.GetType() == CVyVariant::kDouble && vyCustBlockIsSound(value.GetDouble());
}

// Coordinate c (0 x, 1 y) of point i; null when the entity does not hold it.
CVyVariant pointGet(OdRxObject* object, unsigned i, int c)
{
  CVyDbCustBlockParameterEntity* entity = parameterOf(object);
  // The bound also covers an empty array. With a single point, i = 1 gives 1 <= 1 and the row gets
  // an empty variant.
  if (!entity || entity->GetDefinitionPoints().size() <= i)
    return CVyVariant();
  const OdGePoint3d& p = entity->GetDefinitionPoints()[i];
  return PE::Real(c == 0 ? p.x : p.y);
}

// Every label keeps its distance while a point write lasts.
using LabelOffsetSaver = CVyCustBlockParameterLabelOffsetSaver;

// Narrows the utility extension of the object's kind to the parameter interface. The result can be
// null, which offsetGet and offsetSet test before they use it.
CVyCustBlockParameterUtilsPEPtr parameterUtils(OdRxObject* object)
{
  return CVyCustBlockParameterUtilsPE::cast(CVyCustBlockElementUtilsPE::Of(object).get());
}

// Replaces coordinate c of point i; refused when the entity does not hold the point.
int pointSet(OdRxObject* object, const CVyVariant& value, unsigned i, int c, bool keepLabels)
{
  CVyDbCustBlockParameterEntity* entity = parameterOf(object);
  if (!entity || !isReal(value))
    return kRefused;
  // The edit is made on a local array and handed back whole. Writing 7 to End X of (0, 0), (5, 2)
  // comes in as i = 1, c = 0 and hands back (0, 0), (7, 2).
  OdArray<OdGePoint3d> points = entity->GetDefinitionPoints();
  if (points.size() <= i)
    return kRefused;
  (c == 0 ? points[i].x : points[i].y) = value.GetDouble();
  // True comes from the 2-point, rotation and XY setters, whose kinds show a label offset row.
  // Alignment, point and flip pass false and write the points alone.
  if (keepLabels) {
    // The saver has to be built before SetDefinitionPoints, while the old points still stand, and
    // the enclosing block ends its life right after the write.
    LabelOffsetSaver saver{CVyDbCustBlockEntityPtr(entity)};
    entity->SetDefinitionPoints(points);
  } else {
    entity->SetDefinitionPoints(points);
  }
  return kTaken;
}

CVyVariant labelGet(OdRxObject* object, unsigned label, int c)
{
  CVyDbCustBlockParameterEntity* entity = parameterOf(object);
  // Labels are counted apart from the definition points, so the bound is GetLabelCount and not the
  // size of the point array.
  if (!entity || entity->GetLabelCount() <= label)
    return CVyVariant();
  const OdGePoint3d p = entity->GetLabelPosition(label);
  return PE::Real(c == 0 ? p.x : p.y);
}

int labelSet(OdRxObject* object, const CVyVariant& value, unsigned label, int c)
{
  CVyDbCustBlockParameterEntity* entity = parameterOf(object);
  if (!entity || !isReal(value) || entity->GetLabelCount() <= label)
    return kRefused;
  // Reads the full position, replaces one coordinate and writes the whole back, so the other
  // coordinate and Z keep their values.
  OdGePoint3d p = entity->GetLabelPosition(label);
  (c == 0 ? p.x : p.y) = value.GetDouble();
  entity->SetLabelPosition(label, p);
  return kTaken;
}

// The label's offset as the kind's utility extension measures it.
CVyVariant offsetGet(OdRxObject* object, unsigned label)
{
  CVyDbCustBlockParameterEntity* entity = parameterOf(object);
  CVyCustBlockParameterUtilsPEPtr utils = parameterUtils(object);
  if (!entity || utils.isNull() || entity->GetLabelCount() <= label)
    return CVyVariant();
  // The measuring is left to the kind's utilities, so getter and setter follow the same rule for
  // what the offset means. Wrapping the raw pointer in a smart pointer adds a reference for the
  // call, so the entity is not released when the temporary goes.
  return PE::Real(utils->GetLabelOffset(CVyDbCustBlockEntityPtr(entity), label));
}

int offsetSet(OdRxObject* object, const CVyVariant& value, unsigned label)
{
  CVyDbCustBlockParameterEntity* entity = parameterOf(object);
  if (!entity || !isReal(value))
    return kRefused;
  CVyCustBlockParameterUtilsPEPtr utils = parameterUtils(object);
  if (utils.isNull() || entity->GetLabelCount() <= label)
    return kRefused;
  // The utilities have the last word here: a false result reaches the palette as a refusal.
  return utils->SetLabelOffset(CVyDbCustBlockEntityPtr(entity), label, value.GetDouble()) ? kTaken : kRefused;
}

// The angle of point b seen from point a about Z; 0 for no direction.
bool direction(const CVyDbCustBlockParameterEntity* entity, unsigned a, unsigned b, OdGeVector3d& v)
{
  // Fills v with the vector from point a to point b. It returns false and leaves v alone when
  // either point is missing: indices 0 and 2 need three points, since with two the test reads 2 <=
  // 2. A true result says only that the points exist. They may coincide, so callers that need a
  // heading must test the vector themselves.
  const OdArray<OdGePoint3d>& points = entity->GetDefinitionPoints();
  if (points.size() <= std::max(a, b))
    return false;
  v = points[b] - points[a];
  return true;
}

bool degenerate(const OdGeVector3d& v)
{
  // The zero test comes first because a zero vector has no direction to compare with the Z axis.
  return v.isZeroLength() || v.isCodirectionalTo(OdGeVector3d::kZAxis);
}

double angleOf(const OdGeVector3d& v)
{
  // With a reference axis, angleTo measures counterclockwise from X about Z, in radians, from 0 up
  // to a full turn: (0, 1) gives about 1.571 and (0, -1) about 4.712. Degenerate vectors are
  // caught beforehand and read as 0.
  return degenerate(v) ? 0.0 : OdGeVector3d::kXAxis.angleTo(v, OdGeVector3d::kZAxis);
}

// Serves the alignment, flip and rotation rows. Points that coincide show an angle of 0; the cell
// is empty only when the object is no parameter entity or lacks point 0 or 1.
CVyVariant angleGet(OdRxObject* object)
{
  CVyDbCustBlockParameterEntity* entity = parameterOf(object);
  OdGeVector3d v;
  if (!entity || !direction(entity, 0, 1, v))
    return CVyVariant();
  return PE::Real(angleOf(v));
}

// Point 1 turns about point 0 to the angle; its distance stays and it takes point 0's Z.
int angleSet(OdRxObject* object, const CVyVariant& value)
{
  CVyDbCustBlockParameterEntity* entity = parameterOf(object);
  OdGeVector3d v;
  if (!entity || !isReal(value) || !direction(entity, 0, 1, v))
    return kRefused;
  // Coinciding points leave no distance to turn, so the value is accepted and the points stay as
  // they are.
  if (degenerate(v))
    return kTaken;
  OdArray<OdGePoint3d> points = entity->GetDefinitionPoints();
  OdGeVector3d turned = OdGeVector3d::kXAxis;
  turned.rotateBy(value.GetDouble(), OdGeVector3d::kZAxis);
  // The point is rebuilt from the X axis, so the old angle plays no part. With point 0 at (1, 1)
  // and point 1 at (4, 5), v is (3, 4) and its length 5; an angle of pi/2 puts point 1 at (1, 6).
  points[1] = points[0] + turned * v.length();
  // No LabelOffsetSaver is used, unlike in setBaseAngle: this setter serves alignment and flip,
  // which have no label offset row.
  entity->SetDefinitionPoints(points);
  return kTaken;
}

// ---- 1-point --------------------------------------------------------------------------------
int set1Pt(OdRxObject* object, const CVyVariant& value, int c)
{
  CVyDbCustBlockParameterEntity* entity = parameterOf(object);
  if (!entity || !isReal(value))
    return kRefused;
  OdArray<OdGePoint3d> points = entity->GetDefinitionPoints();
  if (!points.isEmpty())
    (c == 0 ? points[0].x : points[0].y) = value.GetDouble();
  entity->SetDefinitionPoints(points);
  // Label 0 is put onto the point after each write. The position is read back from the entity
  // instead of taken from the local array, so the label goes where the entity really holds its
  // point. This has to follow SetDefinitionPoints, or the label would land on the old spot.
  if (!points.isEmpty() && entity->GetLabelCount() > 0)
    entity->SetLabelPosition(0, entity->GetDefinitionPoints()[0]);
  return kTaken;
}

// Rows are called through plain function pointers, so each row needs a small function that fixes
// the point index and the coordinate, here point 0 with 0 for X and 1 for Y. The unnamed
// parameters belong to the callback signature and are not used.
CVyVariant get1PtX(OdRxObject* o, const Row*, const CVyVariant&) { return pointGet(o, 0, 0); }
CVyVariant get1PtY(OdRxObject* o, const Row*, const CVyVariant&) { return pointGet(o, 0, 1); }
int set1PtX(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return set1Pt(o, v, 0); }
int set1PtY(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return set1Pt(o, v, 1); }

void build1Pt(PE::DescriptionList& list);

// ---- 2-point --------------------------------------------------------------------------------
CVyVariant getStartX(OdRxObject* o, const Row*, const CVyVariant&) { return pointGet(o, 0, 0); }
// The start getters also serve the alignment, point, rotation, XY and flip rows, and the end
// getters the XY and flip rows, so a change here shows in all of those lists.
CVyVariant getStartY(OdRxObject* o, const Row*, const CVyVariant&) { return pointGet(o, 0, 1); }
CVyVariant getEndX(OdRxObject* o, const Row*, const CVyVariant&) { return pointGet(o, 1, 0); }
CVyVariant getEndY(OdRxObject* o, const Row*, const CVyVariant&) { return pointGet(o, 1, 1); }
int setStartX(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return pointSet(o, v, 0, 0, true); }
int setStartY(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return pointSet(o, v, 0, 1, true); }
int setEndX(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return pointSet(o, v, 1, 0, true); }
int setEndY(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return pointSet(o, v, 1, 1, true); }
CVyVariant getLabelOffset(OdRxObject* o, const Row*, const CVyVariant&) { return offsetGet(o, 0); }
int setLabelOffset(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return offsetSet(o, v, 0); }

// ---- alignment ------------------------------------------------------------------------------
int setAlignBaseX(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return pointSet(o, v, 0, 0, false); }
int setAlignBaseY(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return pointSet(o, v, 0, 1, false); }
CVyVariant getAlignAngle(OdRxObject* o, const Row*, const CVyVariant&) { return angleGet(o); }
int setAlignAngle(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return angleSet(o, v); }

CVyVariant getAlignType(OdRxObject* o, const Row*, const CVyVariant&)
{
  // The cell's value is the whole list of choices with the current one marked. Index and tag agree
  // only because the entries are added in tag order. The setter reads the tag, so reordering the
  // entries would call for a new index below but no change in setAlignType.
  auto* entity = as<CVyDbCustBlockAlignmentParameterEntity>(o);
  if (!entity)
    return CVyVariant();
  CVyVariantCollection list;
  list.Add(CVyVariantCollectionElement(CVyVariant(PE::Tr("property_values", "Tangent")), 0));
  list.Add(CVyVariantCollectionElement(CVyVariant(PE::Tr("property_values", "Perpendicular")), 1));
  list.SetCurrentIndex(entity->IsPerpendicular() ? 1 : 0);
  return CVyVariant(list);
}

int setAlignType(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&)
{
  auto* entity = as<CVyDbCustBlockAlignmentParameterEntity>(o);
  const CVyVariantCollectionElement* element = v.GetCollectionElement();
  if (!entity || !element)
    return kRefused;
  // Tag 1 is the Perpendicular entry of getAlignType; another tag selects tangent.
  entity->SetPerpendicular(element->GetTag() == 1);
  return kTaken;
}

// ---- point ----------------------------------------------------------------------------------
int setPointX(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return pointSet(o, v, 0, 0, false); }
int setPointY(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return pointSet(o, v, 0, 1, false); }
CVyVariant getLabelX(OdRxObject* o, const Row*, const CVyVariant&) { return labelGet(o, 0, 0); }
CVyVariant getLabelY(OdRxObject* o, const Row*, const CVyVariant&) { return labelGet(o, 0, 1); }
// These write the label's absolute position and do not go through the offset utilities. The point
// and flip lists share them, both for label 0.
int setLabelX(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return labelSet(o, v, 0, 0); }
int setLabelY(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return labelSet(o, v, 0, 1); }

// ---- linear ---------------------------------------------------------------------------------
CVyVariant getBasePoint(OdRxObject* o, const Row*, const CVyVariant&)
{
  auto* entity = as<CVyDbCustBlockLinearParameterEntity>(o);
  if (!entity)
    return CVyVariant();
  CVyVariantCollection list;
  list.Add(CVyVariantCollectionElement(CVyVariant(PE::Tr("property_values", "Startpoint")), 0));
  list.Add(CVyVariantCollectionElement(CVyVariant(PE::Tr("property_values", "Midpoint")), 1));
  // The entity's true state is the first entry here, the reverse of getAlignType, so true maps to
  // index 0 and false to 1.
  list.SetCurrentIndex(entity->IsBasePointStart() ? 0 : 1);
  return CVyVariant(list);
}

int setBasePoint(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&)
{
  auto* entity = as<CVyDbCustBlockLinearParameterEntity>(o);
  const CVyVariantCollectionElement* element = v.GetCollectionElement();
  if (!entity || !element)
    return kRefused;
  // Tag 0 is the Startpoint entry added in getBasePoint; another tag means the midpoint. The two
  // functions must keep the same tags.
  entity->SetIsBasePointStart(element->GetTag() == 0);
  return kTaken;
}

// ---- rotation -------------------------------------------------------------------------------
int setRotBaseX(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&)
{
  // The kind is checked before delegating because pointSet on its own accepts other kinds of
  // parameter entity too.
  return as<CVyDbCustBlockRotationParameterEntity>(o) ? pointSet(o, v, 0, 0, true) : kRefused;
}
int setRotBaseY(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&)
{
  return as<CVyDbCustBlockRotationParameterEntity>(o) ? pointSet(o, v, 0, 1, true) : kRefused;
}

CVyVariant getRadius(OdRxObject* o, const Row*, const CVyVariant&)
{
  auto* entity = as<CVyDbCustBlockRotationParameterEntity>(o);
  OdGeVector3d v;
  if (!entity || !direction(entity, 0, 1, v))
    return CVyVariant();
  // Read from point 1 alone. setRadius places points 1 and 2 at one distance from point 0, so
  // after such a write point 2 would give the same figure.
  return PE::Real(v.length());
}

int setRadius(OdRxObject* o, const Row*, const CVyVariant& value, const CVyVariant&)
{
  auto* entity = as<CVyDbCustBlockRotationParameterEntity>(o);
  OdGeVector3d a;
  OdGeVector3d b;
  // Both arms are fetched before anything is written, so an entity with fewer than three points is
  // refused whole. This also makes the writes to points[1] and points[2] below stay within the
  // array.
  if (!entity || !isReal(value) || !direction(entity, 0, 1, a) || !direction(entity, 0, 2, b))
    return kRefused;
  // An arm lying on the base has no direction to normalize. It takes the X axis instead, so an
  // element whose points have collapsed can be opened again by entering a radius.
  if (a.isZeroLength())
    a = OdGeVector3d::kXAxis;
  if (b.isZeroLength())
    b = OdGeVector3d::kXAxis;
  a.normalize();
  b.normalize();
  OdArray<OdGePoint3d> points = entity->GetDefinitionPoints();
  // Each arm keeps its direction and takes the new length. With the base at (2, 3), point 1 at (5,
  // 7) and point 2 at (2, 1), the unit arms are (0.6, 0.8) and (0, -1); a radius of 10 gives (8,
  // 11) and (2, -7).
  points[1] = points[0] + a * value.GetDouble();
  points[2] = points[0] + b * value.GetDouble();
  {
    // Both points go in with a single SetDefinitionPoints call inside the saver's life, so the
    // labels are not adjusted to a state where only one arm has moved.
    LabelOffsetSaver saver{CVyDbCustBlockEntityPtr(entity)};
    entity->SetDefinitionPoints(points);
  }
  return kTaken;
}

CVyVariant getBaseAngle(OdRxObject* o, const Row*, const CVyVariant&)
{
  return as<CVyDbCustBlockRotationParameterEntity>(o) ? angleGet(o) : CVyVariant();
}

int setBaseAngle(OdRxObject* o, const Row*, const CVyVariant& value, const CVyVariant&)
{
  auto* entity = as<CVyDbCustBlockRotationParameterEntity>(o);
  OdGeVector3d a;
  OdGeVector3d b;
  if (!entity || !isReal(value) || !direction(entity, 0, 1, a) || !direction(entity, 0, 2, b))
    return kRefused;
  // If either arm lacks a heading, the whole turn is dropped, so one arm is not turned without the
  // other.
  if (degenerate(a) || degenerate(b))
    return kTaken;
  // Both arms turn by the same difference, which keeps the angle between them. With arm 1 at 0.5,
  // arm 2 at 1.25 and a requested angle of 2.0, the turn is 1.5 and arm 2 ends at 2.75.
  const double turn = value.GetDouble() - angleOf(a);
  a.rotateBy(turn, OdGeVector3d::kZAxis);
  b.rotateBy(turn, OdGeVector3d::kZAxis);
  OdArray<OdGePoint3d> points = entity->GetDefinitionPoints();
  // Turning about Z leaves an arm's Z part as it was, so points 1 and 2 keep their heights, where
  // angleSet brings its point to the height of point 0.
  points[1] = points[0] + a;
  points[2] = points[0] + b;
  {
    LabelOffsetSaver saver{CVyDbCustBlockEntityPtr(entity)};
    entity->SetDefinitionPoints(points);
  }
  return kTaken;
}

CVyVariant getRotLabelOffset(OdRxObject* o, const Row*, const CVyVariant&)
{
  return as<CVyDbCustBlockRotationParameterEntity>(o) ? offsetGet(o, 0) : CVyVariant();
}
int setRotLabelOffset(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&)
{
  // As with the base rows, the kind is tested first, since offsetSet works for other parameter
  // kinds as well.
  return as<CVyDbCustBlockRotationParameterEntity>(o) ? offsetSet(o, v, 0) : kRefused;
}

// ---- XY -------------------------------------------------------------------------------------
int setXYStartX(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return pointSet(o, v, 0, 0, true); }
int setXYStartY(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return pointSet(o, v, 0, 1, true); }
int setXYEndX(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return pointSet(o, v, 1, 0, true); }
int setXYEndY(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return pointSet(o, v, 1, 1, true); }
// An XY entity has two labels: index 0 feeds the Label X Offset row and index 1 the Label Y Offset
// row. With only one label present, the second getter gives an empty value and its setter refuses.
CVyVariant getHorOffset(OdRxObject* o, const Row*, const CVyVariant&) { return offsetGet(o, 0); }
CVyVariant getVerOffset(OdRxObject* o, const Row*, const CVyVariant&) { return offsetGet(o, 1); }
int setHorOffset(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return offsetSet(o, v, 0); }
int setVerOffset(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return offsetSet(o, v, 1); }

// ---- flip -----------------------------------------------------------------------------------
int setFlipPoint(OdRxObject* o, const CVyVariant& v, unsigned i, int c) { return pointSet(o, v, i, c, false); }
// The flip setters go through setFlipPoint, which passes false for keepLabels; the flip label is
// edited by its own absolute X and Y rows.
int setFlipBaseX(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return setFlipPoint(o, v, 0, 0); }
int setFlipBaseY(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return setFlipPoint(o, v, 0, 1); }
int setFlipEndX(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return setFlipPoint(o, v, 1, 0); }
int setFlipEndY(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return setFlipPoint(o, v, 1, 1); }
CVyVariant getFlipAngle(OdRxObject* o, const Row*, const CVyVariant&) { return angleGet(o); }
int setFlipAngle(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return angleSet(o, v); }

// Finds the graph parameter that the entity stands for and narrows it to the flip kind, giving
// null for another kind. The callers hold the graph in a smart pointer while they use the result,
// so it stays open for that time.
CVyCustBlockFlipParameterPtr flipOf(CVyDbCustBlockGraph* graph, OdRxObject* object)
{
  return CVyCustBlockFlipParameter::cast(CVyPropertyParameterEntityPE::GetParameter(graph, object).get());
}

CVyVariant stateGet(OdRxObject* object, bool flipped)
{
  // Reading a name needs the graph for read only.
  CVyDbCustBlockGraphPtr graph = PE::GetGraph(object, OdDb::kForRead);
  CVyCustBlockFlipParameterPtr flip = flipOf(graph.get(), object);
  if (flip.isNull())
    return CVyVariant();
  return CVyVariant(CVyString(flipped ? flip->GetFlippedStateName() : flip->GetNotFlippedStateName()));
}

int stateSet(OdRxObject* object, const CVyVariant& value, bool flipped)
{
  // Tested before GetGraph, so a value of the wrong type does not open the graph for write.
  if (value.GetType() != CVyVariant::kString)
    return kRefused;
  // The state names are kept by the graph's parameter and not by the entity, so it is the graph
  // that must be open for write. A failed open comes back from GetGraph as null instead of an
  // exception.
  CVyDbCustBlockGraphPtr graph = PE::GetGraph(object, OdDb::kForWrite);
  CVyCustBlockFlipParameterPtr flip = flipOf(graph.get(), object);
  if (flip.isNull())
    return kRefused;
  if (flipped)
    flip->SetFlippedStateName(OdString(value.GetString()));
  else
    flip->SetNotFlippedStateName(OdString(value.GetString()));
  // The name went into the graph, so nothing above has marked the entity itself. This call records
  // it as modified, and it stands after the write so that a refused value leaves the entity
  // unmarked.
  parameterOf(object)->assertWriteEnabled(true, true);
  return kTaken;
}
CVyVariant getNotFlipped(OdRxObject* o, const Row*, const CVyVariant&) { return stateGet(o, false); }
CVyVariant getFlipped(OdRxObject* o, const Row*, const CVyVariant&) { return stateGet(o, true); }
int setNotFlipped(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return stateSet(o, v, false); }
int setFlipped(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return stateSet(o, v, true); }

// ---- the lists ------------------------------------------------------------------------------
#define GEO(name) ":/Geometry/svg_icons/dark/Geometry/" name, ":/Geometry/svg_icons/light/Geometry/" name
// GEO and TXT each expand to two arguments, the dark path and then the light path, and so fill
// MakeRow's last two parameters. Rows with icons from another folder have to spell out both
// arguments.
#define TXT(name) ":/Text/svg_icons/dark/Text/" name, ":/Text/svg_icons/light/Text/" name
// The kind declared for numeric rows is the same type that isReal demands of a written value; the
// two have to stay in step.
constexpr int kReal = CVyVariant::kDouble;

// The builders run from AddStaticList while the class's list is empty. A builder has to push at
// least one row, since a list left empty would be built again at the next listing. The list holds
// the raw pointers from MakeRow, which must outlive the listings that use them.
void build1Pt(PE::DescriptionList& list)
{
  list.push_back(PE::MakeRow("Base X", "Geometry", kReal, nullptr, get1PtX, set1PtX, GEO("Geometry_CoordinateX.svg")));
  list.push_back(PE::MakeRow("Base Y", "Geometry", kReal, nullptr, get1PtY, set1PtY, GEO("Geometry_CoordinateY.svg")));
}

// The linear extension lists its parent first, so a linear entity gets these rows from here when
// its class derives from the 2-point entity. That is why buildLinear adds only the Base Point row.
void build2Pt(PE::DescriptionList& list)
{
  list.push_back(PE::MakeRow("Start X", "Geometry", kReal, nullptr, getStartX, setStartX, GEO("Geometry_StartX.svg")));
  list.push_back(PE::MakeRow("Start Y", "Geometry", kReal, nullptr, getStartY, setStartY, GEO("Geometry_StartY.svg")));
  list.push_back(PE::MakeRow("End X", "Geometry", kReal, nullptr, getEndX, setEndX, GEO("Geometry_EndX.svg")));
  list.push_back(PE::MakeRow("End Y", "Geometry", kReal, nullptr, getEndY, setEndY, GEO("Geometry_EndY.svg")));
  list.push_back(
    PE::MakeRow("Label Offset", "Geometry", kReal, nullptr, getLabelOffset, setLabelOffset, TXT("Text_Offset.svg")));
}

void buildAlignment(PE::DescriptionList& list)
{
  // The Base rows read through the shared start getters but write through setters of their own,
  // which leave the labels out of the move.
  list.push_back(PE::MakeRow("Base X", "Geometry", kReal, nullptr, getStartX, setAlignBaseX, GEO("Geometry_StartX.svg")));
  list.push_back(PE::MakeRow("Base Y", "Geometry", kReal, nullptr, getStartY, setAlignBaseY, GEO("Geometry_StartY.svg")));
  list.push_back(PE::MakeRow("Alignment angle", "Geometry", kReal, CVyPropertyType::kOrientGUID, getAlignAngle,
                             setAlignAngle, GEO("Geometry_Angle.svg")));
  // The null light icon makes MakeRow use the dark path for both themes.
  list.push_back(PE::MakeRow("Alignment type", "Geometry", CVyVariant::kCollection, nullptr, getAlignType, setAlignType,
                             ":/Misc/svg_icons/dark/Misc/Misc_Rotation.svg", nullptr));
}

void buildPoint(PE::DescriptionList& list)
{
  list.push_back(PE::MakeRow("Base X", "Geometry", kReal, nullptr, getStartX, setPointX, GEO("Geometry_CoordinateX.svg")));
  list.push_back(PE::MakeRow("Base Y", "Geometry", kReal, nullptr, getStartY, setPointY, GEO("Geometry_CoordinateY.svg")));
  // Unlike the 2-point list, which shows a distance, these rows show where the label stands.
  list.push_back(PE::MakeRow("Label X", "Geometry", kReal, nullptr, getLabelX, setLabelX, TXT("Text_CoordinateX.svg")));
  list.push_back(PE::MakeRow("Label Y", "Geometry", kReal, nullptr, getLabelY, setLabelY, TXT("Text_CoordinateY.svg")));
}

void buildLinear(PE::DescriptionList& list)
{
  list.push_back(PE::MakeRow("Base Point", "Misc", CVyVariant::kCollection, nullptr, getBasePoint, setBasePoint,
                             ":/images/svg_icons/dark/custom_block/properties/start-point.svg",
                             ":/images/svg_icons/light/custom_block/properties/start-point.svg"));
}

void buildRotation(PE::DescriptionList& list)
{
  // The base rows move point 0 alone, while Radius and Base Angle rewrite points 1 and 2 together.
  list.push_back(PE::MakeRow("Base X", "Geometry", kReal, nullptr, getStartX, setRotBaseX, GEO("Geometry_CoordinateX.svg")));
  list.push_back(PE::MakeRow("Base Y", "Geometry", kReal, nullptr, getStartY, setRotBaseY, GEO("Geometry_CoordinateY.svg")));
  list.push_back(PE::MakeRow("Radius", "Geometry", kReal, nullptr, getRadius, setRadius, GEO("Geometry_Radius.svg")));
  list.push_back(PE::MakeRow("Label Offset", "Geometry", kReal, nullptr, getRotLabelOffset, setRotLabelOffset,
                             TXT("Text_Offset.svg")));
  list.push_back(PE::MakeRow("Base Angle", "Geometry", kReal, CVyPropertyType::kAngleGUID, getBaseAngle, setBaseAngle,
                             GEO("Geometry_Angle.svg")));
}

void buildXY(PE::DescriptionList& list)
{
  // The XY extension sits directly under the parameter class and inherits no 2-point rows, so its
  // start and end rows are listed here.
  list.push_back(PE::MakeRow("Start X", "Geometry", kReal, nullptr, getStartX, setXYStartX, GEO("Geometry_StartX.svg")));
  list.push_back(PE::MakeRow("Start Y", "Geometry", kReal, nullptr, getStartY, setXYStartY, GEO("Geometry_StartY.svg")));
  list.push_back(PE::MakeRow("End X", "Geometry", kReal, nullptr, getEndX, setXYEndX, GEO("Geometry_EndX.svg")));
  list.push_back(PE::MakeRow("End Y", "Geometry", kReal, nullptr, getEndY, setXYEndY, GEO("Geometry_EndY.svg")));
  list.push_back(PE::MakeRow("Label X Offset", "Geometry", kReal, nullptr, getHorOffset, setHorOffset,
                             TXT("Text_PosHor.svg")));
  list.push_back(PE::MakeRow("Label Y Offset", "Geometry", kReal, nullptr, getVerOffset, setVerOffset,
                             TXT("Text_PosVert.svg")));
}

void buildFlip(PE::DescriptionList& list)
{
  // The first seven rows work on the entity's own points and label. The two state name rows open
  // the graph at each read and write, so they are empty when no graph can be opened.
  list.push_back(PE::MakeRow("Base X", "Geometry", kReal, nullptr, getStartX, setFlipBaseX, GEO("Geometry_StartX.svg")));
  list.push_back(PE::MakeRow("Base Y", "Geometry", kReal, nullptr, getStartY, setFlipBaseY, GEO("Geometry_StartY.svg")));
  list.push_back(PE::MakeRow("End X", "Geometry", kReal, nullptr, getEndX, setFlipEndX, GEO("Geometry_EndX.svg")));
  list.push_back(PE::MakeRow("End Y", "Geometry", kReal, nullptr, getEndY, setFlipEndY, GEO("Geometry_EndY.svg")));
  list.push_back(PE::MakeRow("Label X", "Geometry", kReal, nullptr, getLabelX, setLabelX, TXT("Text_CoordinateX.svg")));
  list.push_back(PE::MakeRow("Label Y", "Geometry", kReal, nullptr, getLabelY, setLabelY, TXT("Text_CoordinateY.svg")));
  list.push_back(PE::MakeRow("Angle", "Geometry", kReal, CVyPropertyType::kOrientGUID, getFlipAngle, setFlipAngle,
                             GEO("Geometry_Angle.svg")));
  list.push_back(PE::MakeRow("Base state name", "Geometry", CVyVariant::kString, nullptr, getNotFlipped, setNotFlipped,
                             TXT("Text_Tag.svg")));
  list.push_back(PE::MakeRow("Mirrored state name", "Geometry", CVyVariant::kString, nullptr, getFlipped, setFlipped,
                             TXT("Text_Tag.svg")));
}
#undef GEO
#undef TXT
} // namespace

// The kinds' class names and listings: the parent first, then the kind's own static rows.
#define VY_PARAMETER_MEMBER(Name, Parent, Entity, AppliesTo, Text, Build)                                      \
  CVyString Name::GetClassName(OdRxObject* object) { return DerivedClassName(object, Text); }                 \
  void Name::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass, \
                              OdRxClass* extensionClass, bool flag)                                          \
  {                                                                                                          \
    container = nullptr;                                                                                     \
    Parent::GetPropertyNames(object, container, objectClass, extensionClass, flag);                          \
    bool applies = false;                                                                                    \
    if (!OwnTurn(container, desc(), objectClass, extensionClass, AppliesTo::desc(), applies))                 \
      return;                                                                                                \
    AddStaticList(container, s_Names, Build, applies, flag);                                                 \
  }

// Each use resets container to null, so the root finds no container and can seed one with the
// plain rows, then lists Parent and takes its own turn. The fourth argument is the entity class
// OwnTurn tests. Here it is the wider parameter class, so the 1-point rows also reach base point,
// visibility and lookup entities that derive from it. Listing a base point runs down to the root,
// then adds the 1-point rows and last an empty list, as its builder is null. Polar, visibility and
// lookup likewise bring no static rows of their own.
VY_PARAMETER_MEMBER(CVyProperty1PtParameterEntityPE, CVyPropertyParameterEntityPE, CVyDbCustBlock1PointParameterEntity,
                    CVyDbCustBlockParameterEntity, "1 Point Element", build1Pt)
VY_PARAMETER_MEMBER(CVyPropertyBasePointParameterEntityPE, CVyProperty1PtParameterEntityPE,
                    CVyDbCustBlockBasePointParameterEntity, CVyDbCustBlockBasePointParameterEntity,
                    "Base Point Element", nullptr)
VY_PARAMETER_MEMBER(CVyProperty2PtParameterEntityPE, CVyPropertyParameterEntityPE, CVyDbCustBlock2PointParameterEntity,
                    CVyDbCustBlock2PointParameterEntity, "2 Point Element", build2Pt)
VY_PARAMETER_MEMBER(CVyPropertyAlignmentParameterEntityPE, CVyPropertyParameterEntityPE,
                    CVyDbCustBlockAlignmentParameterEntity, CVyDbCustBlockAlignmentParameterEntity,
                    "Alignment Element", buildAlignment)
VY_PARAMETER_MEMBER(CVyPropertyPointParameterEntityPE, CVyPropertyParameterEntityPE, CVyDbCustBlockPointParameterEntity,
                    CVyDbCustBlockPointParameterEntity, "Point Element", buildPoint)
VY_PARAMETER_MEMBER(CVyPropertyLinearParameterEntityPE, CVyProperty2PtParameterEntityPE,
                    CVyDbCustBlockLinearParameterEntity, CVyDbCustBlockLinearParameterEntity, "Linear Element",
                    buildLinear)
VY_PARAMETER_MEMBER(CVyPropertyPolarParameterEntityPE, CVyPropertyParameterEntityPE, CVyDbCustBlockPolarParameterEntity,
                    CVyDbCustBlockPolarParameterEntity, "Polar Element", nullptr)
VY_PARAMETER_MEMBER(CVyPropertyRotationParameterEntityPE, CVyPropertyParameterEntityPE,
                    CVyDbCustBlockRotationParameterEntity, CVyDbCustBlockRotationParameterEntity, "Rotation Element",
                    buildRotation)
VY_PARAMETER_MEMBER(CVyPropertyXYParameterEntityPE, CVyPropertyParameterEntityPE, CVyDbCustBlockXYParameterEntity,
                    CVyDbCustBlockXYParameterEntity, "XY Element", buildXY)
VY_PARAMETER_MEMBER(CVyPropertyFlipParameterEntityPE, CVyPropertyParameterEntityPE, CVyDbCustBlockFlipParameterEntity,
                    CVyDbCustBlockFlipParameterEntity, "Mirror Element", buildFlip)
VY_PARAMETER_MEMBER(CVyPropertyVisibilityParameterEntityPE, CVyProperty1PtParameterEntityPE,
                    CVyDbCustBlockVisibilityParameterEntity, CVyDbCustBlockVisibilityParameterEntity,
                    "Visibility Element", nullptr)
VY_PARAMETER_MEMBER(CVyPropertyLookupParameterEntityPE, CVyProperty1PtParameterEntityPE,
                    CVyDbCustBlockLookupParameterEntity, CVyDbCustBlockLookupParameterEntity, "Table Element", nullptr)
#undef VY_PARAMETER_MEMBER
