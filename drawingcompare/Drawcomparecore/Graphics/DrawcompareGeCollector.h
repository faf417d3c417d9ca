#pragma once

#include "Drawcomparecore/Core/drawcomparecore_export.h"

#include "Ge/GeEntity3d.h"
#include "Gi/GiGeometrySimplifier.h"
#include "Drawcomparecore/Model/DrawcompareContext.h"

class OdGiBaseVectorizer;

namespace Drawcompare
{
// The end of a vectorizing chain: every primitive becomes a compared primitive of the context's
// current node. Circles, arcs and elliptical arcs stay exact curves; everything else arrives as
// polylines and becomes line segments (text as the segments of its glyph strokes, unless text is
// ignored). Filled faces contribute nothing. Nothing is recorded while no node is current.
class DRAWCOMPARECORE_EXPORT GeCollector : public OdGiGeometrySimplifier, public Contextable
{
public:
  // The vectorizer whose effective traits the primitives take.
  void setDrawContext(OdGiBaseVectorizer* vectorizer) { m_pDrawContext = vectorizer; }
  void SetTextIgnored(bool ignored) { m_bTextIgnored = ignored; }

  void circleProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
  void circularArcProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType) override;
  void ellipArcProc(const OdGeEllipArc3d& arc, OdGiArcType arcType) override;
  // A full circle through three points; an arc from start through point to end.
  void circleProc(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third,
                  const OdGeVector3d* extrusion) override;
  void circularArcProc(const OdGePoint3d& start, const OdGePoint3d& point, const OdGePoint3d& end,
                       OdGiArcType arcType, const OdGeVector3d* extrusion) override;
  // The arc itself, its width left aside; always handled.
  bool ellipArcProc(const OdGeEllipArc3d& arc, double width) override;
  void textProc(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& upVector,
                const OdChar* message, OdInt32 length, bool raw, const OdGiTextStyle* style) override;
  void polylineOut(OdInt32 count, const OdGePoint3d* points) override;
  // Filled faces of shells and meshes are not compared.
  void shellProc(OdInt32, const OdGePoint3d*, OdInt32, const OdInt32*) override {}
  void meshProc(OdInt32, OdInt32, const OdGePoint3d*) override {}

private:
  void append(OdGeEntity3d* curve);

  OdGiBaseVectorizer* m_pDrawContext = nullptr;
  bool m_bTextIgnored = false;
};
} // namespace Drawcompare
