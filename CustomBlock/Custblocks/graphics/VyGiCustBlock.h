#pragma once

#include "CmColor.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "Custblocks/Database/custblocks_export.h"

#include <QColor>

class CVyView;
class OdGeCurve3d;
class OdGiViewportDraw;
class QPainter;

// Markers of the block editor and of customizable references, sized in screen pixels so that
// they keep their size at every zoom.
namespace VyGiCustBlock
{
enum Shape
{
  kSquare = 0,
  kCircle = 1,
  kTriangle = 2,
  kArrow = 3,
  kArrowAhead = 4,
  kDropDown = 5,
  kTag = 6,
  kTagAhead = 7
};

enum Figure
{
  kCross = 0,
  kCircledCross = 1,
  kPlus = 2,
  kCircledPlus = 3,
  kAttention = 4
};

enum Decoration
{
  kSolid = 0,
  kDashed = 1,
  kDotted = 2
};

// Drawing units of one screen pixel; 0 when no view tells, and a draw without a pixel size draws
// no dotted curve. A draw given no view of its own takes the active view's pixel size.
CUSTBLOCKS_EXPORT double GetPixelSize(OdGiViewportDraw* draw);
CUSTBLOCKS_EXPORT double GetViewPixelSize(const CVyView* view);
CUSTBLOCKS_EXPORT void DrawShape(OdGiViewportDraw* draw, const OdCmColor& color, const OdGePoint3d& point,
                                 const OdGeVector3d& normal, double size, Shape shape,
                                 const OdGeVector3d* direction);
CUSTBLOCKS_EXPORT void DrawFigure(OdGiViewportDraw* draw, const OdCmColor& color, const OdGePoint3d& point,
                                  double size, Figure figure);
// One third of every period of spacing pixels is drawn.
CUSTBLOCKS_EXPORT void DrawDottedCurve(OdGiViewportDraw* draw, const OdCmColor& color, const OdGeCurve3d& curve,
                                       double spacing);
CUSTBLOCKS_EXPORT void DrawPolylineQt(const CVyView* view, QPainter* painter, const OdArray<OdGePoint3d>& points,
                                      const QColor& color, Decoration decoration);
CUSTBLOCKS_EXPORT void DrawRectQt(const CVyView* view, QPainter* painter, const OdGePoint3d& corner1,
                                  const OdGePoint3d& corner2, const QColor& color, Decoration decoration);
} // namespace VyGiCustBlock
