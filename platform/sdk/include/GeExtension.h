#pragma once

#include "OdExport.h"

class OdGeEllipArc2d;
class OdGeEllipArc3d;
class OdGePoint2d;
class OdGePoint3d;
class OdGeTol;

// The application's extension of the geometry library. The library keeps a pointer to the
// installed object and never owns it.
class ODSDK_EXPORT CVyGeExtension
{
public:
  virtual ~CVyGeExtension();

  // The length of the arc between its start and end angles; the library's own answer sums
  // short chords.
  virtual double ellipsePerimeter(const OdGeEllipArc3d& arc);

  // The point of the arc closest to point; false when the library is to work it out itself.
  virtual bool getClosestPointTo(const OdGeEllipArc3d& arc, const OdGePoint3d& point, OdGePoint3d& result,
                                 const OdGeTol& tol);
  virtual bool getClosestPointTo(const OdGeEllipArc2d& arc, const OdGePoint2d& point, OdGePoint2d& result,
                                 const OdGeTol& tol);
};

ODSDK_EXPORT void SetVyGeExtension(CVyGeExtension* extension);
ODSDK_EXPORT CVyGeExtension* GetVyGeExtension();
