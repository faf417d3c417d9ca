#pragma once

#include "DbCurve.h"
#include "DbKeptGroups.h"

// A leader: its vertices, arrowhead flag, path type and the annotation it points at.
class ODSDK_EXPORT OdDbLeader : public OdDbKeptGroupsT<OdDbCurve>
{
  ODRX_DECLARE_MEMBERS(OdDbLeader);

public:
  // The path through the vertices and, with the arrowhead flag, a closed filled arrow at the first
  // one as long as the dimension style's arrow size (DIMASZ times DIMSCALE).
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  OdDbLeader();
  int numVertices() const;
  // Index beyond the vertices raises OdError_InvalidIndex.
  OdGePoint3d vertexAt(int index) const;
  bool hasArrowHead() const;
  bool isSplined() const;
  OdString dimensionStyleName() const;
  OdDbObjectId annotationObjId() const;
  OdGeVector3d normal() const;

  OdResult getStartPoint(OdGePoint3d& point) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;
};

using OdDbLeaderPtr = OdSmartPtr<OdDbLeader>;
