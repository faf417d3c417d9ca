/*
 * Finds the bounding box of a drawable by drawing it into an output that records points instead of
 * showing them. The constructor hands m_output to the base class, and the polylines, polygons and
 * text that arrive there widen the extents. entityExtents asks the entity for its own box first
 * and draws it only when that gives no valid one.
 */
#include "Gi/GiFastExtCalc.h"

#include "DbEntity.h"

#include "Gi/GiTextStyle.h"

OdGiFastExtCalc::OdGiFastExtCalc() : m_output(m_extents)
{
  setOutput(&m_output);
  setRegenType(kOdGiForExtents);
}

OdGiFastExtCalc::~OdGiFastExtCalc() = default;

void OdGiFastExtCalc::addDrawable(const OdGiDrawable* drawable) { doDraw(drawable); }

bool OdGiFastExtCalc::entityExtents(const OdDbEntity* entity, OdGeExtents3d& extents)
{
  if (!entity)
    return false;
  if (entity->getGeomExtents(extents) == eOk && extents.isValidExtents())
    return true;
  OdGiFastExtCalc calc;
  calc.addDrawable(entity);
  extents = calc.extents();
  return extents.isValidExtents();
}

void OdGiFastExtCalc::Output::polylineOut(OdInt32 count, const OdGePoint3d* points)
{
  for (OdInt32 i = 0; i < count; ++i)
    m_ext.addPoint(points[i]);
}

void OdGiFastExtCalc::Output::polygonOut(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d*)
{
  polylineOut(count, points);
}

// Endless lines add no points, so they do not stretch the box.
void OdGiFastExtCalc::Output::xlineProc(const OdGePoint3d&, const OdGePoint3d&) {}

void OdGiFastExtCalc::Output::rayProc(const OdGePoint3d&, const OdGePoint3d&) {}

void OdGiFastExtCalc::Output::textProc(const OdGePoint3d& position, const OdGeVector3d& direction,
                                       const OdGeVector3d& upVector, const OdChar* message, OdInt32 length,
                                       bool raw, const OdGiTextStyle* style)
{
  // The text's box, not its strokes: what a user selects and zooms to.
  OdGiTextStyle cell;
  if (style)
    cell = *style;
  // direction and upVector already carry height and width factor; measuring at size 1 keeps them
  // from counting twice.
  cell.setTextSize(1.0);
  cell.setXScale(1.0);
  OdGePoint3d min, max;
  odgiTextExtents(cell, message, length, min, max);
  for (double u : {min.x, max.x})
    for (double v : {min.y, max.y})
      m_ext.addPoint(position + direction * u + upVector * v);
}
