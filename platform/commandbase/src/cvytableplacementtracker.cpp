/*
 * Previews a table while it is being placed, as an outline polyline plus the grid lines inside it.
 * setPolyline and setGrid build the geometry in world coordinates, Update passes the cursor point
 * to setValue, and subWorldDraw draws the result. setValue only shifts what is there by the
 * distance from the last point, so outline and grid must be built for the position held in m_last.
 * Without an outline nothing moves and nothing is drawn, grid included.
 */
#include "cvytableplacementtracker.h"

#include <cmath>

#include "DbTable.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint2d.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyhittestinfo.h"

CVyTablePlacementTracker::CVyTablePlacementTracker(CVyDocument* document)
  : CVyEdInputTracker(document, nullptr)
{}

CVyTablePlacementTracker::~CVyTablePlacementTracker() = default;

// Splits the diagonal into its parts along the working plane's axes, which become the rectangle's
// sides. In the XY plane, (0,0) to (4,-3) has length 5 and cosines 0.8 and -0.6, giving (4,0) and
// (0,-3). The signs come from the cosines, so corners may be given in any direction.
void CVyTablePlacementTracker::setPolyline(OdGePoint3d lower, OdGePoint3d upper)
{
  m_outline = OdDbPolyline::createObject();
  CVyDocument* document = GetVyDocument();
  if (OdDbDatabase* db = document ? document->GetVyDatabase() : nullptr)
    m_outline->setDatabaseDefaults(db);
  m_outline->setClosed(true);

  OdGePoint3d origin;
  OdGeVector3d xAxis, yAxis;
  GetWorkingPlane().getCoordSystem(origin, xAxis, yAxis);
  const OdGeVector3d normal = xAxis.crossProduct(yAxis);
  m_outline->reset(false, 0);

  const OdGeVector3d d = upper - lower;
  const double length = d.length();
  OdGeVector3d xPart, yPart;
  // A zero vector has no direction to normalize. The parts then stay zero and drawRectangle adds
  // no vertices.
  if (!d.isZeroLength() && !xAxis.isZeroLength() && !yAxis.isZeroLength()) {
    xPart = xAxis.normal() * (length * std::cos(xAxis.angleTo(d, normal)));
    yPart = yAxis.normal() * (length * std::cos(yAxis.angleTo(d, normal)));
  }
  drawRectangle(lower, upper, yPart, xPart);
}

void CVyTablePlacementTracker::drawRectangle(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                             const OdGeVector3d& a, const OdGeVector3d& b)
{
  if (m_outline.isNull())
    return;
  OdGePoint3d origin;
  OdGeVector3d xAxis, yAxis;
  GetWorkingPlane().getCoordSystem(origin, xAxis, yAxis);
  OdGeVector3d normal = xAxis.crossProduct(yAxis);
  // Parallel or zero axes yield no normal, and normalize below needs a length, so world Z stands
  // in.
  if (normal.isZeroLength())
    normal = OdGeVector3d::kZAxis;
  normal.normalize();
  const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(normal);
  const double tolerance = OdGeContext::gTol.equalPoint();
  if (a.length() > tolerance && b.length() > tolerance) {
    // The corners go round the rectangle, so consecutive ones share an edge and the closed
    // polyline does not cross itself.
    const OdGePoint3d corners[4] = {p1, p1 + a, p2, p1 + b};
    for (unsigned int i = 0; i < 4; ++i) {
      const OdGePoint3d onPlane = toPlane * corners[i];
      m_outline->addVertexAt(i, OdGePoint2d(onPlane.x, onPlane.y), 0.0, -1.0, -1.0);
      if (i == 0) {
        // The vertices are in the plane's system: the polyline lies in that plane.
        m_outline->setNormal(normal);
        // The 2D vertices carry no height, so the first corner's height in the plane's system
        // serves for all four.
        m_outline->setElevation(onPlane.z);
      }
    }
  }
  m_outline->setClosed(true);
}

void CVyTablePlacementTracker::setGrid(const OdDbTable* table)
{
  // Cleared before the checks, so a null or empty table leaves no old lines behind.
  m_grid.clear();
  if (!table)
    return;
  const OdUInt32 rows = table->numRows(), columns = table->numColumns();
  if (rows == 0 || columns == 0)
    return;
  // In the table's own block, as the table draws its cells: rows run from its position down (or
  // up), columns to the right.
  const double down = table->flowDirection() == OdDb::kBtoT ? 1.0 : -1.0;
  // Running sums of the sizes, one entry more than there are columns or rows. Widths 10 and 20
  // give 0, 10, 30; heights 5 and 5 running down give 0, -5, -10.
  std::vector<double> xs(1, 0.0), ys(1, 0.0);
  for (OdUInt32 c = 0; c < columns; ++c)
    xs.push_back(xs.back() + table->columnWidth(c));
  for (OdUInt32 r = 0; r < rows; ++r)
    ys.push_back(ys.back() + down * table->rowHeight(r));
  const OdGeMatrix3d toWorld = table->blockTransform();
  CVyDocument* document = GetVyDocument();
  OdDbDatabase* db = document ? document->GetVyDatabase() : nullptr;
  const double tolerance = OdGeContext::gTol.equalPoint();
  auto line = [&](double x0, double y0, double x1, double y1) {
    // Rows or columns of no size would give lines without length.
    if (std::fabs(x1 - x0) + std::fabs(y1 - y0) <= tolerance)
      return;
    OdDbLinePtr each = OdDbLine::createObject();
    if (db)
      each->setDatabaseDefaults(db);
    each->setStartPoint(toWorld * OdGePoint3d(x0, y0, 0.0));
    each->setEndPoint(toWorld * OdGePoint3d(x1, y1, 0.0));
    m_grid.push_back(each);
  };
  // The outline draws the table's edges: only the lines inside it.
  for (OdUInt32 r = 1; r < rows; ++r)
    line(xs.front(), ys[r], xs.back(), ys[r]);
  for (OdUInt32 c = 1; c < columns; ++c) {
    // A column's line is broken where a merged cell spans it (the title row), one piece per run.
    OdUInt32 from = 0;
    // Goes one step past the last row to close the final run. With four rows and a merged title
    // row, row 0 moves from to 1, and the step at r = 4 draws one line from ys[1] to ys[4].
    for (OdUInt32 r = 0; r <= rows; ++r) {
      OdCellRange span;
      // Only a merged cell that begins left of column c hides this line; one that begins at c has
      // it as its left edge. The row test comes first so that isMergedCell is not asked about the
      // extra step.
      const bool crossed = r < rows && table->isMergedCell(r, c, &span) &&
                           span.m_leftColumn < static_cast<OdInt32>(c);
      if (r == rows || crossed) {
        if (r > from)
          line(xs[c], ys[from], xs[c], ys[r]);
        from = r + 1;
      }
    }
  }
}

void CVyTablePlacementTracker::setValue(const OdGePoint3d& value)
{
  CVyEdInputTracker::setValue(value);
  // Moves within tolerance leave m_last alone, so small steps add up until they are large enough
  // to apply.
  if (m_outline.isNull() || value.isEqualTo(m_last))
    return;
  // Relative shift: from (2,0) to (5,1) everything moves by (3,1). Outline and grid take the same
  // matrix and stay together.
  const OdGeMatrix3d move = OdGeMatrix3d::translation(value - m_last);
  m_outline->transformBy(move);
  for (const OdDbLinePtr& each : m_grid)
    each->transformBy(move);
  m_last = value;
}

int CVyTablePlacementTracker::Update(CVyTrackerContext* context, CVyHitTestInfo* hit)
{
  // The request hands the tracker its events but not the point: without this the outline stays
  // where the table was made, away from the cursor.
  if (hit)
    setValue(hit->GetCursor().GetFinalPoint());
  return CVyEdInputTracker::Update(context, hit);
}

bool CVyTablePlacementTracker::subWorldDraw(CVyTrackerContext* context)
{
  if (!context || m_outline.isNull())
    return true;
  // The geometry already holds its moved position, hence the identity matrix.
  context->DrawDrawable(m_outline.get(), OdGeMatrix3d::kIdentity, GetDecoration());
  for (const OdDbLinePtr& each : m_grid)
    context->DrawDrawable(each.get(), OdGeMatrix3d::kIdentity, GetDecoration());
  return true;
}
