#pragma once

#include "DbKeptGroups.h"

// A shape of a shape file, by name, at a point, with size, rotation and oblique angle.
class ODSDK_EXPORT OdDbShape : public OdDbKeptGroupsEntity
{
  ODRX_DECLARE_MEMBERS(OdDbShape);

public:
  OdDbShape();
  // Shape files are not read here: the shape shows as a mark of its size where it lies.
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  OdGePoint3d position() const;
  void setPosition(const OdGePoint3d& point);
  double size() const;
  void setSize(double size);
  OdString name() const;
  void setName(const OdString& name);
  // Radians.
  double rotation() const;
  std::vector<const char*> impliedMarkers(int flags) const override;
};

using OdDbShapePtr = OdSmartPtr<OdDbShape>;
