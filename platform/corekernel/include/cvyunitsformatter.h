#pragma once

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "corekernel_export.h"
#include "cvystring.h"

class OdDbDatabase;

// Reads and writes the numbers, points and angles a user types, in the units of one drawing
// (LUNITS/LUPREC, AUNITS/AUPREC, ANGBASE/ANGDIR, the current UCS). Without a drawing it uses
// the defaults: decimal with four places, decimal degrees, the world coordinate system.
// Parsing results: 5100 done, -5001 not readable (the value is left alone).
class COREKERNEL_EXPORT CVyUnitsFormatter
{
public:
  enum Result
  {
    kNormal = 5100,
    kError = -5001,
  };
  // Linear units (LUNITS).
  enum
  {
    kScientific = 1,
    kDecimal = 2,
    kEngineering = 3,
    kArchitectural = 4,
    kFractional = 5,
  };
  // Angular units (AUNITS).
  enum
  {
    kDegrees = 0,
    kDegMinSec = 1,
    kGrads = 2,
    kRadians = 3,
    kSurveyor = 4,
  };

  CVyUnitsFormatter();
  explicit CVyUnitsFormatter(OdDbDatabase* db);
  virtual ~CVyUnitsFormatter();

  void SetVyDatabase(OdDbDatabase* db) { m_db = db; }
  OdDbDatabase* GetVyDatabase() const { return m_db; }

  int GetLUNITS() const;
  int GetLUPREC() const;
  int GetAUNITS() const;
  int GetAUPREC() const;
  double GetANGBASE() const;
  bool GetANGDIR() const;

  // A point typed in the current UCS: "x,y" or "x,y,z"; "@dx,dy[,dz]" relative to ref;
  // "dist<angle" polar (the angle as StringToOrient reads it), "@dist<angle" polar from ref.
  // ref and the result are world points; ref null means the UCS origin.
  int StringToPoint(OdGePoint3d& point, const CVyString& text, int flags = 0,
                    const OdGePoint3d* ref = nullptr) const;
  // A distance in any linear form (decimal, scientific, feet and inches, fractions); lunits -1
  // uses the drawing's.
  int StringToReal(double& value, const CVyString& text, int lunits = -1) const;
  int StringToInt(int& value, const CVyString& text) const;
  // An angle in the given angular units (-1 the drawing's; suffixes d, g, r and the
  // deg-min-sec and surveyor forms are always understood), counter-clockwise, in radians,
  // ANGBASE not applied; ANGDIR clockwise turns its sign. Surveyor bearings ("N45dE", "W")
  // are directions and ignore ANGBASE and ANGDIR.
  int StringToAngle(double& radians, const CVyString& text, int aunits = -1) const;
  // As StringToAngle but measured from ANGBASE: the result is the absolute direction.
  int StringToOrient(double& radians, const CVyString& text, int aunits = -1) const;
  // The leading number of text: advances pos past it; false when there is none.
  static bool ReadDouble(const std::wstring& text, size_t& pos, double& value);

  OdGeMatrix3d UcsToWorld() const;
  OdGePoint3d PointToUCS(const OdGePoint3d& world) const;
  OdGePoint3d PointFromUCS(const OdGePoint3d& ucs) const;

  // The point in UCS coordinates; relative adds "@"; lunits and prec -1 the drawing's.
  CVyString PointToString(const OdGePoint3d& world, bool relative = false, int lunits = -1, int prec = -1,
                          wchar_t separator = L',') const;
  CVyString RealToString(double value, int lunits = -1, int prec = -1) const;
  CVyString AngleToString(double radians, int aunits = -1, int prec = -1) const;
  // The absolute direction as the user reads it: ANGBASE and ANGDIR applied.
  CVyString OrientToString(double radians, int aunits = -1, int prec = -1) const;
  CVyString IntToString(int value) const;

private:
  int parseAngle(double& radians, const std::wstring& text, int aunits, bool* bearing) const;
  CVyString formatAngle(double radians, int aunits, int prec) const;
  OdDbDatabase* m_db = nullptr;
};
