#pragma once

#include "DbKeptGroups.h"

// A shape of a shape file, by name, at a point, with size, rotation and oblique angle.
class ODSDK_EXPORT OdDbShape : public OdDbKeptGroupsEntity
{
  ODRX_DECLARE_MEMBERS(OdDbShape);

public:
  OdDbShape();
  // Its strokes from the first shape file of the drawing's shape styles that holds its name;
  // where none does, a mark of its size shows where it lies.
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  // World coordinates (the file holds the point in the shape's plane).
  OdGePoint3d position() const;
  OdGeVector3d normal() const;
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
