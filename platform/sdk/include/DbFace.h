#pragma once

#include "DbKeptGroups.h"

// A three- or four-sided face in space (four corners; a triangle repeats its third).
class ODSDK_EXPORT OdDbFace : public OdDbKeptGroupsEntity
{
  ODRX_DECLARE_MEMBERS(OdDbFace);

public:
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  OdDbFace();
  // Index outside 0..3 raises OdError_InvalidIndex.
  OdGePoint3d getVertexAt(int index) const;
  void setVertexAt(int index, const OdGePoint3d& point);
  // Bit per edge (1 first ... 8 fourth) set where the edge is invisible.
  int invisibleEdges() const;
  std::vector<const char*> impliedMarkers(int flags) const override;
};

using OdDbFacePtr = OdSmartPtr<OdDbFace>;
