/*
 * Answers object snap queries for one entity, asking the grip extension given at construction
 * first and the entity itself when there is none or it answers eNotImplementedYet.
 */
#include "cvyosnaphelperentity.h"

#include "OdError.h"

CVyOsnapHelperEntity::CVyOsnapHelperEntity(OdDbGripPointsPE* original, const OdDbEntity* entity)
  : m_original(original), m_entity(entity)
{
}

OdResult CVyOsnapHelperEntity::getOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker marker,
                                              const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                                              const OdGeMatrix3d& xWorldToEye, OdGePoint3dArray& snapPoints) const
{
  if (!m_entity)
    return eNullObjectPointer;
  try {
    if (m_original) {
      const OdResult result =
        m_original->getOsnapPoints(m_entity, osnapMode, marker, pickPoint, lastPoint, xWorldToEye, snapPoints);
      // Other errors count as an answer too and go straight back to the caller.
      if (result != eNotImplementedYet)
        return result;
    }
    return m_entity->getOsnapPoints(osnapMode, marker, pickPoint, lastPoint, xWorldToEye, snapPoints);
  } catch (const OdError& error) {
    return error.code();
  }
}
