#pragma once

#include <vector>

#include "Ge/GeCircArc2d.h"
#include "Ge/GeExtents2d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GePoint2dArray.h"
#include "OdPlatform.h"

// The planar part of the facet modeller: closed or open 2D contours of line and arc segments
// (an arc is a bulge on its start vertex: tan of a quarter of its sweep, positive
// counter-clockwise), profiles of several contours and their union.
namespace FacetModeler
{
enum Result
{
  erOk = 0,
  erInvalidIndex,
  erParamBounds,
  erWrongParameters,
  erNotImplemented
};

struct ODSDK_EXPORT FMGeGbl
{
  // The modeller's default tolerance.
  static OdGeTol gTol;
};

// One segment of a contour: a line, or an arc when the bulge is not zero.
class ODSDK_EXPORT Segment2D
{
public:
  enum Type
  {
    kLine = 0,
    kArc = 1,
    kPoint = 2 // start and end coincide
  };

  Segment2D() = default;
  Segment2D(const OdGePoint2d& start, const OdGePoint2d& end, double bulge = 0.0);
  Segment2D& set(const OdGePoint2d& start, const OdGePoint2d& end, double bulge = 0.0);

  Type type() const;
  bool isArc() const { return type() == kArc; }
  const OdGePoint2d& startPt() const { return m_start; }
  const OdGePoint2d& endPt() const { return m_end; }
  double bulge() const { return m_bulge; }
  double length() const;
  // The arc of an arc segment (raises OdError(eNotApplicable) for lines).
  OdGeCircArc2d getArc() const;
  OdGeLineSeg2d getLineSeg() const { return OdGeLineSeg2d(m_start, m_end); }
  // The point at a fraction of the segment (by angle along an arc).
  OdGePoint2d pointAt(double fraction) const;
  // The fraction of the segment's point nearest to point.
  double nearestFraction(const OdGePoint2d& point) const;

private:
  OdGePoint2d m_start;
  OdGePoint2d m_end;
  double m_bulge = 0.0;
};

// A common point of two contours, or of a contour and a line; params are contour parameters
// (segment index plus the fraction along the segment).
struct Intersection
{
  OdGePoint2d point;
  double param1 = 0.0;
  double param2 = 0.0;
};

class ODSDK_EXPORT Contour2D
{
public:
  Contour2D() = default;
  // The closed, counter-clockwise rectangle of a box; an invalid box gives an empty contour.
  explicit Contour2D(const OdGeExtents2d& box);
  // Through the points in their order, without bulges.
  explicit Contour2D(const OdGePoint2dArray& points, bool closed = true);

  // A point with a NaN or infinite coordinate, or such a bulge, is refused (erWrongParameters).
  Result appendVertex(const OdGePoint2d& point, double bulge = 0.0, OdUInt32 metadata = 0,
                      OdIntPtr vertexId = 0);
  void clear();

  bool isEmpty() const { return m_vertices.empty(); }
  unsigned int numVerts() const { return static_cast<unsigned int>(m_vertices.size()); }
  // A closed contour has one segment per vertex, an open one a segment fewer.
  unsigned int numSegments() const;
  bool isClosed() const { return m_closed; }
  void setClosed(bool closed = true) { m_closed = closed; }
  Result getPointAt(unsigned int index, OdGePoint2d& point) const;
  Result getBulgeAt(unsigned int index, double& bulge) const;
  Result setBulgeAt(unsigned int index, double bulge);
  Result getMetadataAt(unsigned int index, OdUInt32& metadata) const;
  Result segmentAt(unsigned int index, Segment2D& segment) const;

  // The box of the points of the contour (arcs included).
  Result getGeomExtens(OdGeExtents2d& extents) const;
  void translate(const OdGeVector2d& offset);
  // Runs the contour the other way round over the same points.
  void reverse();

  // Positive when counter-clockwise; a contour that is not closed counts as closed by a chord.
  double signedArea() const;
  double area() const;
  bool isCCW() const { return signedArea() > 0.0; }
  double length() const;

  // Inside or on the border of a closed contour.
  bool contains(const OdGePoint2d& point, const OdGeTol& tol = FMGeGbl::gTol) const;
  bool contains(const OdGePoint2d& point, bool* onBorder, const OdGeTol& tol = FMGeGbl::gTol) const;
  // On the contour's line; param (may be null) receives the contour parameter there.
  bool isOn(const OdGePoint2d& point, double* param = nullptr, const OdGeTol& tol = FMGeGbl::gTol) const;
  // Whether this closed contour lies within the other, touching the border allowed or not.
  bool isInsideContour(const Contour2D& other, bool allowBorder = false,
                       const OdGeTol& tol = FMGeGbl::gTol) const;

  // The points the two contours share (crossings and touches), returning their count.
  OdUInt32 intersect(const Contour2D& other, std::vector<Intersection>& points,
                     const OdGeTol& tol = FMGeGbl::gTol) const;
  // The points where the unbounded line through origin along direction meets the contour.
  OdUInt32 intersectLine(const OdGePoint2d& origin, const OdGeVector2d& direction,
                         std::vector<Intersection>& points, const OdGeTol& tol = FMGeGbl::gTol) const;
  // The contour parameter of the point nearest to point; nearest (may be null) receives it.
  // An empty contour answers erWrongParameters.
  Result nearestParam(const OdGePoint2d& point, double& param, OdGePoint2d* nearest = nullptr) const;
  // The point at a contour parameter.
  Result getPointAtParam(double param, OdGePoint2d& point) const;

  // The contour as a polygon: arcs replaced by chords within deviation of them.
  void flatten(OdGePoint2dArray& points, double deviation) const;

private:
  struct Vertex
  {
    OdGePoint2d point;
    double bulge = 0.0;
    OdUInt32 metadata = 0;
    OdIntPtr id = 0;
  };
  std::vector<Vertex> m_vertices;
  bool m_closed = false;
};
} // namespace FacetModeler
