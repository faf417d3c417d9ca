/*
 * Shows a rectangular outline in the working plane while a point is being asked, and moves it
 * along with that point. setPolyline builds the preview polyline and splits the diagonal between
 * two corners into parts along the plane's axes, and drawRectangle turns those parts into
 * vertices. setValue then shifts the finished polyline, and subWorldDraw hands it to the tracker
 * context. Until setPolyline has created m_preview, the other methods draw and move nothing.
 */
#include "Dataextract/Output/cdataextracttabletracker.h"

#include <cmath>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint2d.h"
#include "cvydatabase.h"
#include "cvydocument.h"

CDataextractTableTracker::CDataextractTableTracker(CVyDocument* document)
  : CVyEdInputTracker(document, nullptr)
{}

CDataextractTableTracker::~CDataextractTableTracker() = default;

void CDataextractTableTracker::setPolyline(OdGePoint3d lower, OdGePoint3d upper)
{
  m_preview = OdDbPolyline::createObject();
  CVyDocument* document = GetVyDocument();
  if (OdDbDatabase* db = document ? document->GetVyDatabase() : nullptr)
    m_preview->setDatabaseDefaults(db);
  m_preview->setClosed(true);

  OdGePoint3d origin;
  OdGeVector3d xAxis, yAxis;
  GetWorkingPlane().getCoordSystem(origin, xAxis, yAxis);
  const OdGeVector3d normal = xAxis.crossProduct(yAxis);
  m_preview->reset(false, 0);

  const OdGeVector3d d = upper - lower;
  const double length = d.length();
  OdGeVector3d xPart, yPart;
  if (!d.isZeroLength() && !xAxis.isZeroLength() && !yAxis.isZeroLength()) {
    // Projects the diagonal on each axis as length times cosine. With perpendicular unit axes and
    // a diagonal of (3, 4), length is 5, the cosines are 0.6 and 0.8, and the parts are 3 along x
    // and 4 along y.
    xPart = xAxis.normal() * (length * std::cos(xAxis.angleTo(d, normal)));
    yPart = yAxis.normal() * (length * std::cos(yAxis.angleTo(d, normal)));
  }
  drawRectangle(lower, upper, yPart, xPart);
}

void CDataextractTableTracker::drawRectangle(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                             const OdGeVector3d& a, const OdGeVector3d& b)
{
  if (m_preview.isNull())
    return;
  OdGePoint3d origin;
  OdGeVector3d xAxis, yAxis;
  GetWorkingPlane().getCoordSystem(origin, xAxis, yAxis);
  OdGeVector3d normal = xAxis.crossProduct(yAxis);
  // Parallel or zero axes give no cross product, and a zero vector has no direction to normalize.
  if (normal.isZeroLength())
    normal = OdGeVector3d::kZAxis;
  normal.normalize();
  const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(normal);
  const double tolerance = OdGeContext::gTol.equalPoint();
  // A side without length makes no rectangle, so the polyline stays without vertices.
  if (a.length() > tolerance && b.length() > tolerance) {
    const OdGePoint3d corners[4] = {p1, p1 + a, p2, p1 + b};
    for (unsigned int i = 0; i < 4; ++i) {
      const OdGePoint3d onPlane = toPlane * corners[i];
      m_preview->addVertexAt(i, OdGePoint2d(onPlane.x, onPlane.y), 0.0, -1.0, -1.0);
      if (i == 0) {
        // The vertices are in the plane's system: the polyline lies in that plane.
        m_preview->setNormal(normal);
        m_preview->setElevation(onPlane.z);
      }
    }
  }
  m_preview->setClosed(true);
}

void CDataextractTableTracker::setValue(const OdGePoint3d& value)
{
  CVyEdInputTracker::setValue(value);
  if (m_preview.isNull() || value.isEqualTo(m_last))
    return;
  // The shift is relative to the last value, so m_last must follow each move.
  m_preview->transformBy(OdGeMatrix3d::translation(value - m_last));
  m_last = value;
}

bool CDataextractTableTracker::subWorldDraw(CVyTrackerContext* context)
{
  if (context && !m_preview.isNull())
    context->DrawDrawable(m_preview.get(), OdGeMatrix3d::kIdentity, GetDecoration());
  return true;
}
