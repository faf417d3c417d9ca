#pragma once

#include <QString>

#include "Assocpattern/Service/assocpattern_export.h"
#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeVector3d.h"

class OdDbAssocArrayActionBody;
class OdDbAssocArrayCommonParameters;
class OdDbAssocArrayRectangularParameters;
class OdDbBlockReference;
class CAssocpatternCustomGrip;

// What dragging an array grip and the grip commands' picked points do to an array's values.
namespace VyAssocGripEdit
{
// A divisor this small counts as zero: the value it would divide stays as it is.
constexpr double kZero = 1e-10;

// Whole turns taken off an angle in degrees while it is above a turn and the slack: 725 is 5,
// 720 is 360. One step for an angle of any size.
ASSOCPATTERN_EXPORT double WithinOneTurn(double degrees, double slack);
// Whole turns added to an angle in degrees while it is below -slack: -90 is 270.
ASSOCPATTERN_EXPORT double NotBelowZero(double degrees, double slack);

// The bound on an array's items, with the counts given in place of the array's (0 keeps its own):
// columns or items per row, rows, levels.
ASSOCPATTERN_EXPORT bool ItemsFit(const OdDbAssocArrayCommonParameters& p, int perRow, int rows, int levels);
// Why such counts are refused: the bound and the counts.
ASSOCPATTERN_EXPORT QString TooManyItems(const OdDbAssocArrayCommonParameters& p, int perRow, int rows,
                                         int levels);
// A count worked out in reals, truncated; one past the bound when it is larger (or not finite).
ASSOCPATTERN_EXPORT int CountOf(double value);
// The counts given, set when the array stays within the bound; otherwise the command line says
// why and nothing changes.
ASSOCPATTERN_EXPORT bool SetCounts(OdDbAssocArrayCommonParameters* p, int perRow, int rows, int levels);

// The count rule of rows, columns and rectangular levels: spacing and count as the array has
// them, the scale of the block reference and the signed distance dragged along the axis. True
// with the new count and spacing when the count changes.
ASSOCPATTERN_EXPORT bool CountRule(int count, double spacing, double scale, double distance, int& newCount,
                                   double& newSpacing);
// The count rule on the rows (Y axis of the block transform) or the columns (its X axis).
ASSOCPATTERN_EXPORT bool updateRowCount(const OdGeVector3d& offset, double scale,
                                        OdDbAssocArrayRectangularParameters* parameters, int sign,
                                        const OdGeMatrix3d& blockTransform);
ASSOCPATTERN_EXPORT bool updateColumnCount(const OdGeVector3d& offset, double scale,
                                           OdDbAssocArrayRectangularParameters* parameters, int sign,
                                           const OdGeMatrix3d& blockTransform);
// The viewing direction of the active document's view; the Z axis without one.
ASSOCPATTERN_EXPORT OdGeVector3d ActiveViewDirection();
// A line on the active document's command line.
ASSOCPATTERN_EXPORT void Say(const QString& text);
// The angle from the X axis to the vector about the normal, in [0, 2 pi).
ASSOCPATTERN_EXPORT double AngleAbout(const OdGeVector3d& xAxis, const OdGeVector3d& normal,
                                      const OdGeVector3d& v);

// The drag of one array grip by the offset, in the grip's current mode: 0 when the edit ran
// (also when it changed nothing), 20 when the reference or its multi-mode extension is missing.
ASSOCPATTERN_EXPORT int MoveGripAt(CAssocpatternCustomGrip& grip, OdDbBlockReference* reference,
                                   const OdGeVector3d& offset, const OdGeMatrix3d& blockTransform);
} // namespace VyAssocGripEdit
