/*
 * Supplies the concrete grip extensions, each tying a grip entity class to its element class. For
 * linear, flip and alignment grips the marker direction is worked out again when the grip is
 * updated from its parameter entity: the base class step places the grip first, then the
 * parameter's two definition points give the direction. The grip must already be connected to its
 * parameter entity, or that update returns false.
 */
#include "VyCustBlockGripUtils.h"

#include <QCoreApplication>

#include "OdaDefs.h"
#include "Custblocks/Database/VyCustBlockGrip.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"

#include "RxObjectImpl.h"

// The base registered here has to match the base in the header's class macro, because runtime
// casts follow the registered chain.
#define VY_GRIP_KIND(Name, Entity, Element)                          \
  ODRX_DEFINE_MEMBERS(Name, CVyCustBlockGripUtilsPE)                 \
  OdRxClass* Name::GetEntityClass() const { return Entity::desc(); } \
  OdRxClass* Name::GetElementClass() const { return Element::desc(); }

VY_GRIP_KIND(CVyCustBlockBaseGripUtilsPE, CVyDbCustBlockBaseGripEntity, CVyCustBlockBaseGrip)
VY_GRIP_KIND(CVyCustBlockPolarGripUtilsPE, CVyDbCustBlockPolarGripEntity, CVyCustBlockPolarGrip)
VY_GRIP_KIND(CVyCustBlockXYGripUtilsPE, CVyDbCustBlockXYGripEntity, CVyCustBlockXYGrip)
VY_GRIP_KIND(CVyCustBlockLinearGripUtilsPE, CVyDbCustBlockLinearGripEntity, CVyCustBlockLinearGrip)
VY_GRIP_KIND(CVyCustBlockRotationGripUtilsPE, CVyDbCustBlockRotationGripEntity, CVyCustBlockRotationGrip)
VY_GRIP_KIND(CVyCustBlockFlipGripUtilsPE, CVyDbCustBlockFlipGripEntity, CVyCustBlockFlipGrip)
VY_GRIP_KIND(CVyCustBlockVisibilityGripUtilsPE, CVyDbCustBlockVisibilityGripEntity,
             CVyCustBlockVisibilityGrip)
VY_GRIP_KIND(CVyCustBlockLookupGripUtilsPE, CVyDbCustBlockLookupGripEntity, CVyCustBlockLookupGrip)
VY_GRIP_KIND(CVyCustBlockAlignmentGripUtilsPE, CVyDbCustBlockAlignmentGripEntity, CVyCustBlockAlignmentGrip)
#undef VY_GRIP_KIND

CVyString CVyCustBlockXYGripUtilsPE::GetGripPosition(const ElementPtr& element) const
{
  CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(element.get());
  unsigned index = 0;
  // A failed cast leaves the index at 0, so the answer is then "Start Point".
  if (!grip.isNull())
    grip->GetParameter(&index);
  static const char* const names[] = {"Start Point", "Endpoint", "X Point", "Y Point"};
  // An index of 4 or more would read past the table, so it falls back to "Endpoint".
  return QCoreApplication::translate("CVyCustBlockXYGripUtilsPE", index < 4 ? names[index] : "Endpoint");
}

namespace
{
enum class Marker
{
  kLinear,
  kFlip,
  kAlignment
};

// The way the marker of a linear, flip or alignment grip points, from the two definition points
// of its parameter entity.
template <class GripEntity, class ParameterEntity>
bool pointMarker(const CVyCustBlockGripUtilsPE& utils, const CVyCustBlockElementUtilsPE::EntityPtr& entity,
                 Marker marker)
{
  // The qualified name bypasses virtual dispatch: the overrides below call this function, so a
  // virtual call would recurse without end.
  if (!utils.CVyCustBlockGripUtilsPE::UpdateEntityFromParentEntity(entity))
    return false;
  GripEntity* grip = GripEntity::cast(entity.get()).get();
  if (!grip)
    return false;
  OdSmartPtr<ParameterEntity> parameter =
    ParameterEntity::cast(grip->GetConnectedParameterEntity().openObject(OdDb::kForRead).get());
  if (parameter.isNull())
    return false;
  const OdArray<OdGePoint3d>& points = parameter->GetDefinitionPoints();
  // Too few points raise an exception, while the failures above just return false.
  if (points.size() < 2)
    throw OdError_InvalidIndex();
  OdGeVector3d d = points[1] - points[0];
  if (marker == Marker::kLinear) {
    if (d.isZeroLength())
      d = OdGeVector3d::kXAxis;
    else
      d.normalize();
    // Turns the marker outwards: with points (0,0) and (10,0) the grip of index 0 gets (-1,0,0)
    // and another index gets (1,0,0).
    d *= grip->GetIndexInConnectedParameter() == 0 ? -1.0 : 1.0;
  } else {
    // A vector along Z would not change under the turn about Z below, so the X axis stands in for
    // it.
    if (d.isZeroLength() || d.isCodirectionalTo(OdGeVector3d::kZAxis))
      d = OdGeVector3d::kXAxis;
    else
      d.normalize();
    bool turn = true;
    if (marker == Marker::kAlignment)
      turn = CVyDbCustBlockAlignmentParameterEntity::cast(parameter.get())->IsPerpendicular();
    // A quarter turn takes (1,0,0) to (0,1,0). Flip markers get it in all cases, alignment markers
    // when their parameter is perpendicular.
    if (turn)
      d.rotateBy(OdaPI2, OdGeVector3d::kZAxis);
  }
  grip->SetDirection(d);
  return true;
}
} // namespace

bool CVyCustBlockLinearGripUtilsPE::UpdateEntityFromParentEntity(const EntityPtr& entity) const
{
  return pointMarker<CVyDbCustBlockLinearGripEntity, CVyDbCustBlockParameterEntity>(*this, entity,
                                                                                    Marker::kLinear);
}

bool CVyCustBlockFlipGripUtilsPE::UpdateEntityFromParentEntity(const EntityPtr& entity) const
{
  return pointMarker<CVyDbCustBlockFlipGripEntity, CVyDbCustBlockParameterEntity>(*this, entity,
                                                                                  Marker::kFlip);
}

bool CVyCustBlockAlignmentGripUtilsPE::UpdateEntityFromParentEntity(const EntityPtr& entity) const
{
  return pointMarker<CVyDbCustBlockAlignmentGripEntity, CVyDbCustBlockAlignmentParameterEntity>(
    *this, entity, Marker::kAlignment);
}
