/*
 * Records the primitives a vectorizer emits as curves on the context's current node. The circle,
 * arc, ellipse and polyline callbacks check that a node is current, build a heap curve and pass it
 * to append, which wraps it in a record, attaches the effective traits and hands the record to the
 * node. Text goes through the base simplifier first, and its strokes return as polylines.
 */
#include "DrawcompareGeCollector.h"

#include <cmath>

#include "Ge/GeCircArc3d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Gi/GiBaseVectorizer.h"
#include "Drawcomparecore/Model/DrawcompareObject.h"
#include "Drawcomparecore/Model/DrawcompareTraitsCalculator.h"

namespace Drawcompare
{
void GeCollector::append(OdGeEntity3d* curve)
{
  // Takes ownership before the first check, so the early return below frees the curve instead of
  // leaking it.
  std::shared_ptr<OdGeEntity3d> held(curve);
  Object* node = GetCurrentObject();
  if (!node)
    return;
  auto* data = new GeData();
  data->m_pCurve = std::move(held);
  // A current node implies a context, so GetContext() cannot be null here.
  TraitsCalculator* traits = GetContext()->GetTraitsCalculator();
  if (traits && m_pDrawContext)
    data->m_pTraits = traits->GetTraits(m_pDrawContext->effectiveTraits());
  node->AppendGeData(data);
}

void GeCollector::circleProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal)
{
  if (GetCurrentObject())
    append(new OdGeCircArc3d(center, normal, radius));
}

void GeCollector::circularArcProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                                  const OdGeVector3d& startVector, double sweepAngle, OdGiArcType)
{
  if (GetCurrentObject())
    append(new OdGeCircArc3d(center, normal, startVector, radius, 0.0, sweepAngle));
}

void GeCollector::ellipArcProc(const OdGeEllipArc3d& arc, OdGiArcType)
{
  if (GetCurrentObject())
    append(new OdGeEllipArc3d(arc));
}

void GeCollector::circleProc(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third,
                             const OdGeVector3d*)
{
  if (!GetCurrentObject())
    return;
  OdGeCircArc3d circle(first, second, third);
  // Points on one line make no circle.
  if (!(circle.radius() > 0.0) || !std::isfinite(circle.radius()))
    return;
  // The three-point constructor yields the arc from first to third; widening it to the full turn
  // makes a closed circle.
  circle.setAngles(0.0, Oda2PI);
  append(new OdGeCircArc3d(circle));
}

void GeCollector::circularArcProc(const OdGePoint3d& start, const OdGePoint3d& point, const OdGePoint3d& end,
                                  OdGiArcType, const OdGeVector3d*)
{
  if (!GetCurrentObject())
    return;
  OdGeCircArc3d arc(start, point, end);
  if (arc.radius() > 0.0 && std::isfinite(arc.radius()))
    append(new OdGeCircArc3d(arc));
}

bool GeCollector::ellipArcProc(const OdGeEllipArc3d& arc, double)
{
  if (GetCurrentObject())
    append(new OdGeEllipArc3d(arc));
  return true;
}

void GeCollector::textProc(const OdGePoint3d& position, const OdGeVector3d& direction,
                           const OdGeVector3d& upVector, const OdChar* message, OdInt32 length, bool raw,
                           const OdGiTextStyle* style)
{
  if (!GetCurrentObject() || m_bTextIgnored)
    return;
  // Glyphs compare by their outlines, so the text is drawn unfilled; the strokes come back
  // through polylineOut. The fill type goes back also when the drawing throws.
  struct FillRestore
  {
    OdGiBaseVectorizer* traits;
    OdGiFillType kept;
    ~FillRestore()
    {
      if (traits)
        traits->setFillType(kept);
    }
  } restore{m_pDrawContext, m_pDrawContext ? m_pDrawContext->fillType() : kOdGiFillNever};
  // The old fill type was read when restore was built, so this change has to come after it.
  if (m_pDrawContext)
    m_pDrawContext->setFillType(kOdGiFillNever);
  OdGiGeometrySimplifier::textProc(position, direction, upVector, message, length, raw, style);
}

void GeCollector::polylineOut(OdInt32 count, const OdGePoint3d* points)
{
  if (!GetCurrentObject() || count < 1 || !points)
    return;
  // A single point is kept as a zero-length segment, because the loop below would record nothing
  // for it.
  if (count == 1) {
    append(new OdGeLineSeg3d(points[0], points[0]));
    return;
  }
  // Three points give two segments, 0-1 and 1-2; an outline closes only if its last point repeats
  // the first.
  for (OdInt32 i = 0; i + 1 < count; ++i)
    append(new OdGeLineSeg3d(points[i], points[i + 1]));
}
} // namespace Drawcompare
