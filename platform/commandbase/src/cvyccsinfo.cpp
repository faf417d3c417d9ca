/*
 * Keeps a user coordinate system as a history entry that can be read from a drawing, compared,
 * cloned and turned into a matrix.
 */
#include "cvyccsinfo.h"

#include "DbDatabase.h"
#include "cvydatabase.h"

CVyCCSInfo::CVyCCSInfo(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis,
                       const OdDbObjectId& named, OdDb::OrthographicView view)
    : m_origin(origin), m_xAxis(xAxis), m_yAxis(yAxis), m_named(named), m_view(view)
{
}

void CVyCCSInfo::Init(OdDbDatabase* database)
{
  // Without a drawing the entry keeps the values it had.
  if (!database)
    return;
  auto* drawing = dynamic_cast<CVyDatabase*>(database);
  // Model and paper space have separate UCS variables, so the active space decides which set is
  // read; a database of another class is judged by TILEMODE.
  const bool model = drawing ? drawing->IsModelLayoutActive() : database->getTILEMODE();
  // The drawing stores a plain integer; one outside the range from top to right view counts as no
  // orthographic view.
  const auto view = [](OdInt16 value) {
    return value >= OdDb::kTopView && value <= OdDb::kRightView ? static_cast<OdDb::OrthographicView>(value)
                                                                 : OdDb::kNonOrthoView;
  };
  if (model) {
    m_origin = database->getUCSORG();
    m_xAxis = database->getUCSXDIR();
    m_yAxis = database->getUCSYDIR();
    m_named = database->getUCSNAME();
    m_view = view(database->getUCSORTHOVIEW());
  } else {
    m_origin = database->getPUCSORG();
    m_xAxis = database->getPUCSXDIR();
    m_yAxis = database->getPUCSYDIR();
    m_named = database->getPUCSNAME();
    m_view = view(database->getPUCSORTHOVIEW());
  }
}

OdGeMatrix3d CVyCCSInfo::GetMatrix() const
{
  OdGeMatrix3d matrix;
  // The z axis is not stored but follows from the other two: x (1,0,0) and y (0,1,0) give (0,0,1).
  matrix.setCoordSystem(m_origin, m_xAxis, m_yAxis, m_xAxis.crossProduct(m_yAxis));
  return matrix;
}

CVyHistoryItem* CVyCCSInfo::Clone() const { return new CVyCCSInfo(*this); }

bool CVyCCSInfo::IsSameCCS(const CVyUCSHistoryRecord& other) const
{
  auto* info = dynamic_cast<const CVyCCSInfo*>(&other);
  return info && *this == *info;
}

bool CVyCCSInfo::operator==(const CVyCCSInfo& other) const
{
  // Origin and axes are compared within the library's default tolerance, the name and the view
  // exactly.
  return m_origin.isEqualTo(other.m_origin) && m_xAxis.isEqualTo(other.m_xAxis) &&
         m_yAxis.isEqualTo(other.m_yAxis) && m_named == other.m_named && m_view == other.m_view;
}
