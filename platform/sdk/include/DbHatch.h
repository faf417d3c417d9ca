#pragma once

#include <vector>

#include "DbKeptGroups.h"
#include "Ge/GeCurve2d.h"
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
  // One boundary loop in the hatch's plane: its type flags, its outline with arcs, elliptical
  // arcs and splines flattened into points (as the hatch draws it), and the area it closes,
  // signed positive counterclockwise (exact for arcs, the flattened curve's for splines).
  struct LoopOutline
  {
    int type = 0;
    std::vector<OdGePoint2d> points;
    double area = 0.0;
  };
  // The loops in their order; a loop of fewer than two points is left out.
  std::vector<LoopOutline> loopOutlines() const;
  // The area the hatch fills, in the hatch's plane: outer loops' areas with their islands taken
  // out as the style nests them (normal alternates by depth, outer fills only the outermost
  // ring, ignore fills the outermost loops whole). Nesting is found from the outlines.
  double area() const;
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

  // ---- Loops from objects and edges, seed points, associativity and density
  using EdgeArray = OdArray<OdGeCurve2d*>;
  // A loop through the outlines of the objects in their order, in the hatch's plane: a closed
  // polyline given alone becomes a polyline loop; lines, arcs, circles and polyline segments
  // become edges, other curves short line edges; another object alone is bounded by its box (a
  // text). setAssocObjIdsAt ties the loop to its objects. No object, or one that is no curve
  // among several, raises OdError(eInvalidInput).
  void appendLoop(int loopType, const OdDbObjectIdArray& ids);
  // An edge loop of copies of the curves (segments, circular and elliptical arcs; other curves as
  // short line edges). An empty list raises OdError(eInvalidInput).
  void appendLoop(int loopType, const EdgeArray& edges);
  // The objects the loop at index follows (none raises nothing; a bad index OdError_InvalidIndex).
  void setAssocObjIdsAt(int loopIndex, const OdDbObjectIdArray& ids);
  void getAssocObjIdsAt(int loopIndex, OdDbObjectIdArray& ids) const;
  int numSeedPoints() const;
  OdGePoint2d getSeedPointAt(int index) const;
  void appendSeedPoint(const OdGePoint2d& point);
  void setAssociative(bool associative);
  void setHatchStyle(HatchStyle style);
  void setNormal(const OdGeVector3d& normal);
  // Where the pattern's lines start: their base points move with it.
  void setOriginPoint(const OdGePoint2d& origin);
  OdGePoint2d originPoint() const;
  // A user-defined pattern is one family of lines at the pattern angle, this far apart, and a
  // second one across it when doubled.
  void setPatternSpace(double space);
  double patternSpace() const;
  void setPatternDouble(bool isDouble);
  bool patternDouble() const;
  // The pieces of line the pattern draws over the box of the loops (each family's lines across
  // the box, times the dashes along it): the measure of a pattern's density. 0 for a solid fill
  // or a pattern without lines; the largest value when lines or dashes have no spacing.
  OdUInt64 numHatchLines() const;
  // The corners of its boundary a drafter drags, in the world: each vertex of a polyline loop and
  // each start of a line edge, loop by loop.
  std::vector<OdGePoint3d> boundaryVertices() const;
  // Moves the corners of those indices (an index past them raises OdError_InvalidIndex); a line
  // edge's end on a moved corner goes with it. A boundary moved on its own is no longer the
  // outline of the objects it followed: the hatch stops following them.
  void moveBoundaryVertices(const std::vector<int>& indices, const OdGeVector3d& offset);

private:
  struct BoundaryCorner
  {
    int group;             // the corner's x group
    std::vector<int> ends; // the x groups of line-edge ends on it
  };
  std::vector<BoundaryCorner> boundaryCorners() const;
  // The first group of loop index and the group after it (both -1 past the last loop).
  std::pair<int, int> loopRange(int index) const;
  void insertLoop(OdDbKeptGroups loop);
  void writeUserLines();
  OdGePoint2d m_origin;
  double m_space = 1.0;
  bool m_double = false;

  void writePattern(HatchPatternType type, const OdString& name, const OdHatchPattern& lines);
  // Where the loops end: the index of the style group (75) after them.
  int afterLoops() const;
};

using OdDbHatchPtr = OdSmartPtr<OdDbHatch>;
