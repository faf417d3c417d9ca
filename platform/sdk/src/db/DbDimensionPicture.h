#pragma once

// The frame of a linear (rotated or aligned) dimension, shared by its picture and its grips.

#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

class OdDbDimension;
class OdGiWorldDraw;

struct OdDbLinearDimensionFrame
{
  OdGePoint3d xLine1, xLine2; // the points measured (13, 14)
  OdGePoint3d linePoint;      // a point of the dimension line (10)
  OdGeVector3d normal;        // the plane's normal
  OdGeVector3d along;         // the direction measured, in the plane
  OdGeVector3d side;          // normal x along
};

// False for a dimension of another kind, or whose direction is not finite.
bool oddbLinearDimensionFrame(const OdDbDimension* dimension, OdDbLinearDimensionFrame& frame);

// Draws a linear dimension outside a drawing (a copy being dragged) from its points, with the
// style of the drawing the draw is for; false for another kind.
bool oddbDrawLinearDimension(const OdDbDimension* dimension, OdGiWorldDraw* draw);
