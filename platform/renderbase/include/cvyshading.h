#pragma once

#include <vector>

#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "Gi/GiPalette.h"
#include "OdArray.h"
#include "renderbase_export.h"

class CVyView;
class OdDbDatabase;

// The shaded views: faces that come with the modeller's normals are filled, lit by one light
// fixed in the world, and drawn by depth under the rest of the drawing.
namespace vyshading
{
// The render modes a view is drawn in (the viewport's render mode, as the drawing keeps it).
enum Mode
{
  k2DWireframe = 0,
  kFlat = 3,
  kGouraud = 4,
};

struct Triangle
{
  OdGePoint3d corners[3];
  // The face's own normal, and the normals at the corners smoothed over the face.
  OdGeVector3d flat;
  OdGeVector3d smooth[3];
};

// The triangles of a shell's face list over the points (faces of three vertices only; indices
// out of range are left out), their normals from the points as they are drawn.
RENDERBASE_EXPORT std::vector<Triangle> ShellTriangles(const OdGePoint3d* points, OdInt32 count, OdInt32 size,
                                                       const OdInt32* faces);
// The colour (0x00BBGGRR) lit along the normal: a share of ambient light and the rest by the
// light's angle to the face, whichever side of it the light is on.
RENDERBASE_EXPORT ODCOLORREF Lit(ODCOLORREF color, const OdGeVector3d& normal);
// The mode the view is drawn in: model space's from the drawing's active viewport record, the
// model view of a sheet's floating viewport (the view's viewport id) the viewport's, a sheet's
// own space always 2D wireframe.
RENDERBASE_EXPORT int ViewMode(const CVyView* view, OdDbDatabase* db);
inline bool IsShaded(int mode) { return mode >= kFlat; }
inline bool IsSmooth(int mode) { return mode == kGouraud || mode == 6; }
} // namespace vyshading
