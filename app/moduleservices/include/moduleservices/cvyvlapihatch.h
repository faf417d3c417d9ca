#pragma once

#include <QString>

#include "DbEntity.h"
#include "DbHatch.h"
#include "Ge/GeCurve2d.h"
#include "Ge/GePoint2d.h"
#include "OdArray.h"
#include "cvystring.h"

class CVyDatabase;

// The hatch settings of one hatch-making call: gathered from the drawing, the pattern resolved
// into them, then applied to each new hatch.
struct VLAPI_HatchCommandSettings
{
  bool createBoundaryObjects = false;
  bool boundaryAsRegion = false;    // the drawing's HPBOUND is not 1
  bool keepBoundaryObjects = false; // while false, temporary boundary objects are erased
  bool boundaryDetectionFlag = true;
  CVyString patternName;
  int hatchStyle = 0; // 0 normal, 1 outer, 2 ignore
  OdArray<OdDbObjectId> boundarySet;
  int associative = 1;
  int separateHatches = 0;
  double patternScale = 1.0;
  double patternAngle = 0.0; // radians
  double patternSpace = 1.0;
  int patternType = 1; // 0 user-defined, 1 predefined, 2 custom
  OdHatchPattern patternLines;

  VLAPI_HatchCommandSettings() = default;
  // HPSCALE, HPANG, HPNAME and HPSPACE of the drawing, HPASSOC and HPSEPARATE of the program.
  void Fill(const CVyDatabase* database);
  // The hatch's own style and pattern ("ACAD_" left out of the name), the program's HPASSOC and
  // HPSEPARATE.
  void Fill(const OdDbHatch* hatch);
};

// One boundary loop of a hatch being made: given by objects, or derived from a traced boundary
// (then with its closed polyline in entity).
struct VLAPI_HatchLoop
{
  OdDbEntityPtr entity;
  OdArray<OdDbObjectId> objectIds;
  OdGePoint2d seedPoint;
  int loopType = 0;            // 1 external, 2 polyline, 4 derived, 8 text box, 16 outermost
  OdArray<OdGeCurve2d*> edges; // not owned
  int boundaryKey = -1;
};
