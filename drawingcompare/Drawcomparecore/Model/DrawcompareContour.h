#pragma once

#include <functional>
#include <mutex>

#include "DbCurve.h"
#include "FacetModeler/FMContour2D.h"
#include "Drawcomparecore/Core/drawcomparecore_export.h"
#include "Drawcomparecore/Model/DrawcompareSiBase.h"

// Revision-cloud outlines and the visitors that merge them. Each changed object or primitive
// gives an outline around its box grown by a margin; outlines that overlap are merged pass after
// pass. A merge step holds the mutexes of two outlines, lower address first; a visitor's
// accumulated shape is read by another visitor only under the mutex of the visitor's outline.
namespace Drawcompare
{
class GeData;
class ContourVisitor;

// A rectangle outline: the box (always flat in the XY plane).
class DRAWCOMPARECORE_EXPORT Contour : public SiBase
{
public:
  // The record's box grown by the offset (invalid without a record).
  Contour(const GeData* data, double offset);
  explicit Contour(const OdGeExtents3d& box);
  ~Contour() override;

  // Grows a valid box by the offset on each side in x and y.
  static void ApplyOffsetToExtents(OdGeExtents3d& box, double offset);
  bool IsProcessing() const;
  bool IsDisabled() const;
  // A closed polyline through the outline (a rectangle: lower left, upper left, upper right,
  // lower right).
  virtual OdSmartPtr<OdDbCurve> CreateCurve() const;
  // The cached width plus height, the size order of the merge passes.
  double Size() const;

  mutable std::recursive_mutex m_mutex;
  bool m_disabled = false;
  ContourVisitor* m_pVisitor = nullptr;

protected:
  Contour() = default;
  void Flatten();
};

// A polygon outline: the boundary of the union of merged rectangles; its box is the outline's.
class DRAWCOMPARECORE_EXPORT PolygonContour : public Contour
{
public:
  PolygonContour(const GeData* data, double offset);
  explicit PolygonContour(const FacetModeler::Contour2D& outline);

  static FacetModeler::Contour2D CreateContour(const OdGeExtents3d& box);
  const FacetModeler::Contour2D& GetContour() const { return m_contour; }
  OdSmartPtr<OdDbCurve> CreateCurve() const override;
  // The union of the two regions without holes.
  static void JoinContours(const FacetModeler::Contour2D& first, const FacetModeler::Contour2D& second,
                           FacetModeler::Contour2D& result);
  static void AppendContour(FacetModeler::Contour2D& outline, const FacetModeler::Contour2D& other);
  // Crossing, touching or nested outlines overlap.
  static bool IntersectContours(const FacetModeler::Contour2D& first, const FacetModeler::Contour2D& second);

  FacetModeler::Contour2D m_contour;
};

// Merges into one contour every live contour the index offers that overlaps it.
class DRAWCOMPARECORE_EXPORT ContourVisitor : public OdSiVisitorEx
{
public:
  ContourVisitor(Contour* contour, std::function<bool()> isAborted);
  ~ContourVisitor() override;
  ContourVisitor(const ContourVisitor&) = delete;
  ContourVisitor& operator=(const ContourVisitor&) = delete;

  void visit(OdSiEntity* entity, bool completelyInside) override { visitEx(entity, completelyInside); }
  bool visitEx(OdSiEntity* entity, bool completelyInside) override;
  bool IsAbort() const { return m_isAborted && m_isAborted(); }
  // A grown copy of the contour (which is then disabled) when it absorbed something that
  // enlarged it; null otherwise. The caller owns it.
  virtual Contour* CreateNewContour();

  Contour* m_pContour;
  OdGeExtents3d m_extents;
  bool m_changed = false;
  std::function<bool()> m_isAborted;
};

class DRAWCOMPARECORE_EXPORT PolygonContourVisitor : public ContourVisitor
{
public:
  PolygonContourVisitor(PolygonContour* contour, std::function<bool()> isAborted);
  bool visitEx(OdSiEntity* entity, bool completelyInside) override;
  Contour* CreateNewContour() override;

  FacetModeler::Contour2D m_contour;
};
} // namespace Drawcompare
