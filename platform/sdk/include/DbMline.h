#pragma once

#include "DbKeptGroups.h"

// A multiline: vertices with their element segments, drawn by its multiline style.
class ODSDK_EXPORT OdDbMline : public OdDbKeptGroupsEntity
{
  ODRX_DECLARE_MEMBERS(OdDbMline);

public:
  OdDbMline();
  // Each element of its style along the vertices, at the offsets its own groups hold.
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  OdString styleName() const;
  OdDbObjectId style() const;
  double scale() const;
  // 0 top, 1 zero, 2 bottom.
  int justification() const;
  bool isClosed() const;
  int numVertices() const;
  // Index beyond the vertices raises OdError_InvalidIndex.
  OdGePoint3d vertexAt(int index) const;
  OdGeVector3d normal() const;
};

using OdDbMlinePtr = OdSmartPtr<OdDbMline>;
