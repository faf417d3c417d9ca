#pragma once

#include <map>

#include "Assocpattern/Service/assocpattern_export.h"
#include "cvygrips.h"

class OdDbBlockReference;

// One grip of an array: its key (what it stands for, a single bit) and what it needs to draw
// itself, taken when the grips are made (the grip set is made anew after every change): a square,
// a triangle pointing the way the grip changes the array, and for the centre and first item of a
// polar array the circle or arc the items lie on.
class ASSOCPATTERN_EXPORT CAssocpatternCustomGrip : public CVyCustomGrip
{
public:
  enum Shape
  {
    kNothing,
    kSquare,
    kTriangle,
    kSquareAndCircle
  };

  CAssocpatternCustomGrip(const OdGePoint3d& point, int key);

  int GetKey() const { return m_key; }
  Shape GetShape() const { return m_shape; }
  const OdGeVector3d& GetDirection() const { return m_direction; }
  void SetShape(Shape shape, const OdGeVector3d& direction = OdGeVector3d());
  // The circle (a sweep of a full turn) or arc of a polar array: centre, radius, normal, start
  // vector and sweep, all in the drawing.
  void SetPolarCircle(const OdGePoint3d& centre, double radius, const OdGeVector3d& normal,
                      const OdGeVector3d& start, double sweep);

  bool Draw(OdGiWorldDraw* worldDraw, const OdDbObjectId& entityId, OdDbGripOperations::DrawType type,
            const OdGePoint3d* imageGripPoint, double gripSize) override;

private:
  int m_key;
  Shape m_shape = kSquare;
  OdGeVector3d m_direction;
  bool m_hasCircle = false;
  OdGePoint3d m_centre;
  double m_radius = 0.0;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdGeVector3d m_start;
  double m_sweep = 0.0;
};

// The grips of block references that are arrays, in front of the extension that answered for
// block references before (the predecessor): an array seen in the drawing gets its keyed grips
// (none when scaled unevenly); every other block reference, and an array while a reference or
// block is edited in place, gets the predecessor's grips.
class ASSOCPATTERN_EXPORT CVyAssocBlockRefGripPointsPE : public CVyGripPointsPE
{
public:
  void Init();
  void Uninit();
  bool IsAttached() const { return m_attached; }

  using CVyGripPointsPE::getGripPoints;
  using CVyGripPointsPE::moveGripPointsAt;
  OdResult getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& gripPoints) const override;
  OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices,
                            const OdGeVector3d& offset) override;
  OdResult getGripPoints(const OdDbEntity* entity, OdDbGripDataPtrArray& grips, double curViewUnitSize,
                         int gripSize, const OdGeVector3d& curViewDir, int bitFlags) const override;
  OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbVoidPtrArray& appData, const OdGeVector3d& offset,
                            int bitFlags) override;
  OdResult getStretchPoints(const OdDbEntity* entity, OdGePoint3dArray& stretchPoints) const override;
  OdResult moveStretchPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices,
                               const OdGeVector3d& offset) override;
  void gripStatus(OdDbEntity* entity, OdDbGripOperations::GripStatus status) override;

  // Whether the entity gets the array's own grips.
  static bool IsArrayCase(const OdDbEntity* entity);
  // The array's grips, keyed, in the drawing, for the view direction; none when scaled unevenly.
  static void ArrayGrips(const OdDbBlockReference* reference, const OdGeVector3d& viewDirection,
                         OdDbGripDataPtrArray& grips);

private:
  bool m_attached = false;
};
