#pragma once

#include "DbKeptGroups.h"
#include "HatchPatternManager.h"

// A hatch: boundary loops (polyline or edge loops), a fill that is solid, a pattern of lines or a
// gradient, and the style that says which islands it fills.
class ODSDK_EXPORT OdDbHatch : public OdDbKeptGroupsEntity
{
  ODRX_DECLARE_MEMBERS(OdDbHatch);

public:
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  enum HatchPatternType
  {
    kUserDefined = 0,
    kPreDefined = 1,
    kCustomDefined = 2
  };
  enum HatchStyle
  {
    kNormal = 0,
    kOuter = 1,
    kIgnore = 2
  };
  enum HatchObjectType
  {
    kHatchObject = 0,
    kGradientObject = 1
  };

  OdDbHatch();

  OdString patternName() const;
  HatchPatternType patternType() const;
  double patternAngle() const; // radians
  double patternScale() const;
  bool isSolidFill() const;
  bool associative() const;
  HatchStyle hatchStyle() const;
  int numLoops() const;
  // The loop's type flags (group 92): 1 external, 2 polyline, 16 outermost ...
  int loopTypeAt(int index) const;
  HatchObjectType hatchObjectType() const;
  OdString gradientName() const;
  // The gradient's colours in their order (two, or one in one-colour mode) and the angle of its
  // run in radians.
  int numGradientColors() const;
  // Index beyond the colours raises OdError_InvalidIndex.
  OdCmEntityColor gradientColorAt(int index) const;
  double gradientAngle() const;
  bool gradientOneColorMode() const;
  // How light the second colour of a one-colour gradient is (0 black, 1 white).
  double shadeTintValue() const;
  OdGeVector3d normal() const;
  double elevation() const;

  // The pattern's lines as the hatch holds them (scaled and turned).
  int numPatternDefinitions() const;
  // Index beyond the lines raises OdError_InvalidIndex.
  OdHatchPatternLine patternDefinitionAt(int index) const;
  // The pattern of that name, from the drawing's host pattern manager (which reads .pat files
  // over the application's paths), at the hatch's angle and scale. Solid ("SOLID") needs no
  // file. An unknown pattern raises OdError(eInvalidInput) and leaves the hatch as it was.
  void setPattern(HatchPatternType type, const OdString& name);
  // Sets the lines themselves (a pattern of a user-defined kind or one found elsewhere).
  void setPattern(HatchPatternType type, const OdString& name, const OdHatchPattern& lines);
  void setPatternAngle(double angle);
  void setPatternScale(double scale);
  // Appends a closed polyline loop (bulges may be empty). Fewer than two points raise
  // OdError(eInvalidInput).
  void appendLoop(int loopType, const std::vector<OdGePoint2d>& vertices,
                  const std::vector<double>& bulges = std::vector<double>());

private:
  void writePattern(HatchPatternType type, const OdString& name, const OdHatchPattern& lines);
  // Where the loops end: the index of the style group (75) after them.
  int afterLoops() const;
};

using OdDbHatchPtr = OdSmartPtr<OdDbHatch>;
