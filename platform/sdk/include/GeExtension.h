#pragma once

#include "OdExport.h"

class OdGeEllipArc3d;

// The application's extension of the geometry library. The library keeps a pointer to the
// installed object and never owns it.
class ODSDK_EXPORT CVyGeExtension
{
public:
  virtual ~CVyGeExtension();

  // The length of the arc between its start and end angles; the library's own answer sums
  // short chords.
  virtual double ellipsePerimeter(const OdGeEllipArc3d& arc);
};

ODSDK_EXPORT void SetVyGeExtension(CVyGeExtension* extension);
ODSDK_EXPORT CVyGeExtension* GetVyGeExtension();
