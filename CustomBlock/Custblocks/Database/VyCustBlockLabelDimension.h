#pragma once

#include "CmColor.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "OdString.h"
#include "custblocks_export.h"

#include <memory>
#include <vector>

class OdDbDatabase;
class OdGiViewportDraw;

// A parameter's label as a dimension built for one draw: what it measures, the style it is
// given and its text. It is never added to a drawing.
struct CUSTBLOCKS_EXPORT CVyCustBlockLabelDimension
{
  enum Kind
  {
    kAligned,
    kOrdinate,
    kAngular
  };
  Kind kind = kAligned;
  // Aligned: the two extension line points. Ordinate: the defining point and the leader end.
  // Angular: the centre, the first and the second extension line points.
  OdArray<OdGePoint3d> points;
  // Where the dimension line (or arc) passes.
  OdGePoint3d linePoint;
  bool usingXAxis = true;
  OdString labelText;

  // The style: colours of lines, extension lines and text; text above the line; scale.
  OdCmColor color;
  double dimtxt = 0.18;
  double dimscale = 1.0;
  int dimtad = 0;
  bool dimtih = true;
  bool dimtoh = true;
  bool dimsah = false;
  int dimatfit = 3;
  OdString dimblk;
  int dimlunit = 2, dimaunit = 0, dimdec = 4, dimadec = 0, dimzin = 0;
  // The dimension text: the label font's codes, then the label ("<>" the measured value).
  OdString text;

  double Measurement() const;
  // The text as shown: the measured value put in for "<>", the font codes left to the font.
  OdString ShownText() const;
  // Its height on screen: the style's text height times its scale.
  double TextHeight() const { return dimtxt * dimscale; }
  void Draw(OdGiViewportDraw* draw) const;
};
using CVyCustBlockLabelDimensionList = std::vector<std::shared_ptr<CVyCustBlockLabelDimension>>;
