/*
 * Gives default answers for grip, stretch and snap points, to be replaced class by class. The base
 * calls report eNotImplementedYet, stretch calls forward to the grip calls, and the overloads that
 * work with grip data are built on the index-based ones. A class that supplies just the
 * index-based pair therefore gets the rest, as long as its indices follow the order of its points.
 */
#include "DbGripPoints.h"

#include <cstdint>

#include "RxInit.h"

OdDbGripData::~OdDbGripData() = default;

// A null point clears the flag but leaves the old m_alternate in place, so the flag must be tested
// before the point is used.
void OdDbGripData::setAlternateBasePoint(const OdGePoint3d* point)
{
  m_hasAlternate = point != nullptr;
  if (point)
    m_alternate = *point;
}

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbGripPointsPE, OdRxObject)
ODRX_REGISTER_BUILTIN_CLASS(OdDbGripPointsPE, 1);

OdResult OdDbGripPointsPE::getGripPoints(const OdDbEntity*, OdGePoint3dArray&) const { return eNotImplementedYet; }

OdResult OdDbGripPointsPE::moveGripPointsAt(OdDbEntity*, const OdDbGripIndexArray&, const OdGeVector3d&)
{
  return eNotImplementedYet;
}

OdResult OdDbGripPointsPE::getStretchPoints(const OdDbEntity* entity, OdGePoint3dArray& stretchPoints) const
{
  return getGripPoints(entity, stretchPoints);
}

OdResult OdDbGripPointsPE::moveStretchPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices,
                                               const OdGeVector3d& offset)
{
  return moveGripPointsAt(entity, indices, offset);
}

OdResult OdDbGripPointsPE::getOsnapPoints(const OdDbEntity*, OdDb::OsnapMode, OdGsMarker, const OdGePoint3d&,
                                          const OdGePoint3d&, const OdGeMatrix3d&, OdGePoint3dArray&) const
{
  return eNotImplementedYet;
}

OdResult OdDbGripPointsPE::getGripPoints(const OdDbEntity* entity, OdDbGripDataPtrArray& grips, double, int,
                                         const OdGeVector3d&, int) const
{
  OdGePoint3dArray points;
  OdResult result = getGripPoints(entity, points);
  if (result != eOk)
    return result;
  // The index itself is stored in the pointer-sized data field. It points to nothing and must not
  // be dereferenced or freed.
  for (unsigned i = 0; i < points.size(); ++i)
    grips.push_back(new OdDbGripData(points[i], reinterpret_cast<void*>(static_cast<std::intptr_t>(i))));
  return eOk;
}

OdResult OdDbGripPointsPE::moveGripPointsAt(OdDbEntity* entity, const OdDbVoidPtrArray& appData,
                                            const OdGeVector3d& offset, int)
{
  OdDbGripIndexArray indices;
  // Turns the data back into indices, the reverse of the cast in getGripPoints: the third grip
  // carries 2 and comes back as 2.
  for (unsigned i = 0; i < appData.size(); ++i)
    indices.push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(appData[i])));
  return moveGripPointsAt(entity, indices, offset);
}

void OdDbGripPointsPE::gripStatus(OdDbEntity*, OdDbGripOperations::GripStatus) {}
