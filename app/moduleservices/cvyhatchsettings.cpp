// The automation helper's hatch settings: gathered from the drawing, the pattern name resolved
// against the pattern manager (custom .pat files of the support folders included) and applied
// to each new hatch.
#include <QDir>
#include <QFileInfo>

#include <cmath>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "OdError.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyhostappservices.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyuserio.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemservices.h"
#include "moduleservices/cvyvlapihelperimpl.h"
#include "services/cvysystemfilesimpl.h"

namespace
{
// Turns both a null database and a thrown OdError into a null pointer, so callers need only one
// null test.
OdResBufPtr variable(const OdDbDatabase* db, const wchar_t* name)
{
  try {
    return db ? db->getSysVar(OdString(name)) : OdResBufPtr();
  } catch (const OdError&) {
    return OdResBufPtr();
  }
}

// Takes a double as it is and widens a 16-bit integer; a variable of another type counts as unread
// and gives the fallback.
double realVariable(const OdDbDatabase* db, const wchar_t* name, double fallback)
{
  OdResBufPtr rb = variable(db, name);
  if (rb.isNull())
    return fallback;
  switch (rb->restype()) {
  case OdResBuf::kRtDouble:
    return rb->getDouble();
  case OdResBuf::kRtInt16:
    return rb->getInt16();
  default:
    return fallback;
  }
}

// Stricter than realVariable: only a 16-bit integer is accepted, and a real value gives the
// fallback instead of being rounded.
int intVariable(const OdDbDatabase* db, const wchar_t* name, int fallback)
{
  OdResBufPtr rb = variable(db, name);
  return rb.isNull() || rb->restype() != OdResBuf::kRtInt16 ? fallback : rb->getInt16();
}

// A refused value leaves the variable as it was.
void store(OdDbDatabase* db, const wchar_t* name, OdResBufPtr rb)
{
  // db is used without a test here, so callers must have ruled out null first, as
  // setHatchPatternSettings does.
  try {
    db->setSysVar(OdString(name), rb.get());
  } catch (const OdError&) {
  }
}

CVyHostAppServices* programVariables(const OdDbDatabase* db)
{
  return db ? dynamic_cast<CVyHostAppServices*>(db->appServices()) : nullptr;
}

// These two settings come from the host services, not from the drawing's variables. The drawing's
// own host is asked first, then the one of the system services; with neither, both fields keep
// their values.
void fillProgramVariables(const OdDbDatabase* db, VLAPI_HatchCommandSettings& settings)
{
  OdDbHostAppServices* host = db ? db->appServices() : nullptr;
  if (!host)
    if (CVySystemServices* hub = GetVySystemServices())
      host = hub->GetHostAppServices();
  if (host)
    settings.associative = host->getHPASSOC();
  // HPSEPARATE is read through the program's own host class, so a host of another class still
  // supplies HPASSOC but leaves separateHatches alone.
  CVyHostAppServices* program = dynamic_cast<CVyHostAppServices*>(host);
  if (!program)
    program = programVariables(db);
  if (program)
    settings.separateHatches = program->getHPSEPARATE();
}

// Looks for the host in the same order as fillProgramVariables, so a null database can still yield
// a pattern manager. Callers must test for null.
OdHatchPatternManager* patternManagerOf(const OdDbDatabase* db)
{
  OdDbHostAppServices* host = db ? db->appServices() : nullptr;
  if (!host)
    if (CVySystemServices* hub = GetVySystemServices())
      host = hub->GetHostAppServices();
  return host ? host->patternManager() : nullptr;
}

// A null database counts as not metric, which selects the non-metric pattern set in the lookups.
bool metricOf(const OdDbDatabase* db) { return db && db->getMEASUREMENT() == OdDb::kMetric; }
} // namespace

// Each field's current value is passed as its own fallback, so whatever the drawing cannot supply
// stays as it was. The pattern type and style are not touched.
void VLAPI_HatchCommandSettings::Fill(const CVyDatabase* database)
{
  const OdDbDatabase* db = database;
  patternScale = realVariable(db, L"HPSCALE", patternScale);
  patternAngle = realVariable(db, L"HPANG", patternAngle);
  if (OdResBufPtr rb = variable(db, L"HPNAME"))
    if (rb->restype() == OdResBuf::kRtString)
      patternName = CVyString(rb->getString());
  patternSpace = realVariable(db, L"HPSPACE", patternSpace);
  fillProgramVariables(db, *this);
}

// Takes the settings over from an existing hatch; null changes nothing. The pattern lines are not
// copied, since ApplyHatchPattern fetches them again by type and name.
void VLAPI_HatchCommandSettings::Fill(const OdDbHatch* hatch)
{
  if (!hatch)
    return;
  hatchStyle = static_cast<int>(hatch->hatchStyle());
  patternType = static_cast<int>(hatch->patternType());
  patternAngle = hatch->patternAngle();
  patternSpace = hatch->patternSpace();
  patternScale = hatch->patternScale();
  // The prefix is dropped wherever it occurs, in this letter case only: "ACAD_ISO02W100" becomes
  // "ISO02W100". setHatchPatternSettings puts it back for names that begin with ISO.
  patternName = CVyString(CVyString(hatch->patternName()).toQString().remove(QStringLiteral("ACAD_")));
  fillProgramVariables(hatch->database(), *this);
}

// Each link from the system services to the profile's files may be missing; the list is then empty
// and LoadCustomHatchPatterns finds no files.
QStringList CVyVLAPIHelperImpl::hatchSupportFolders() const
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  auto* files = profile ? dynamic_cast<CVySystemFilesImpl*>(profile->GetSystemFiles()) : nullptr;
  QStringList folders;
  if (files)
    for (const CVyString& folder : files->GetSupportPath())
      folders << folder.toQString();
  return folders;
}

// Works mainly through a side effect: the pattern manager is made to read each .pat file, after
// which its custom names can be looked up. setHatchPatternSettings calls it for that effect alone
// and drops the returned names.
QStringList CVyVLAPIHelperImpl::LoadCustomHatchPatterns(OdDb::MeasurementValue measurement)
{
  QStringList names;
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
  OdHatchPatternManager* manager = host ? host->patternManager() : nullptr;
  if (!manager)
    return names;
  const bool metric = measurement == OdDb::kMetric;
  for (const QString& folder : hatchSupportFolders()) {
    // A folder that cannot be listed gives nothing.
    const QStringList entries =
      QDir(folder).entryList({QStringLiteral("*.pat")}, QDir::NoFilter, QDir::Name | QDir::IgnoreCase);
    for (const QString& entry : entries) {
      // Only the last suffix is cut, so "my.tiles.pat" asks for "my.tiles".
      const QString base = QFileInfo(entry).completeBaseName();
      // acad.pat and acadiso.pat hold the standard patterns, which are looked up as predefined,
      // not as custom ones.
      if (base.compare(QLatin1String("acad"), Qt::CaseInsensitive) == 0 ||
          base.compare(QLatin1String("acadiso"), Qt::CaseInsensitive) == 0)
        continue;
      // Receives the lines of the pattern and is then thrown away; neither it nor the returned
      // status is used.
      OdHatchPattern scratch;
      try {
        // Asking for the file's name makes the manager read the file.
        manager->retrievePattern(OdDbHatch::kCustomDefined, OdString(base.toStdWString()), metric, scratch);
      } catch (const OdError&) {
      }
      // The manager is asked for its custom names without naming a file, so the same name can turn
      // up again for each file read.
      std::vector<OdString> known;
      manager->patternNames(OdDbHatch::kCustomDefined, metric, known);
      for (const OdString& name : known)
        names << CVyString(name).toQString().remove(QStringLiteral("ACAD_"));
    }
  }
  // Keeps the first of equal names and the order of the rest. The comparison minds letter case, so
  // "Brick" and "BRICK" both stay.
  names.removeDuplicates();
  return names;
}

// Tries the name as a predefined pattern, then as a custom one. On false the stored type, name,
// angle and scale and the drawing's variables are unchanged, but patternLines has already been
// handed to the lookups.
bool CVyVLAPIHelperImpl::setHatchPatternSettings(OdSmartPtr<CVyDatabase> database, QString name, double angle,
                                                 double scale)
{
  OdDbDatabase* db = database.get();
  OdHatchPatternManager* manager = patternManagerOf(db);
  if (!db || !manager)
    return false;
  // "iso02w100" becomes "ACAD_iso02w100". A name that already has the prefix does not begin with
  // ISO and so is not prefixed twice.
  if (name.startsWith(QLatin1String("ISO"), Qt::CaseInsensitive))
    name = QStringLiteral("ACAD_") + name;
  const OdDb::MeasurementValue measurement = db->getMEASUREMENT();
  const bool metric = metricOf(db);
  if (manager->retrievePattern(OdDbHatch::kPreDefined, OdString(name.toStdWString()), metric,
                               m_hatchSettings.patternLines) != eOk) {
    // The support files have to be read before the second lookup, or a pattern from a file not yet
    // read would not be found.
    LoadCustomHatchPatterns(measurement);
    if (manager->retrievePattern(OdDbHatch::kCustomDefined, OdString(name.toStdWString()), metric,
                                 m_hatchSettings.patternLines) != eOk)
      return false;
    m_hatchSettings.patternType = OdDbHatch::kCustomDefined;
    m_hatchSettings.patternName = CVyString(name);
  } else {
    std::vector<OdString> listed;
    manager->patternNames(OdDbHatch::kPreDefined, metric, listed);
    // Swaps the caller's spelling for the manager's. Without a match the name stays as given,
    // which is harmless to the lookup that has already succeeded.
    for (const OdString& entry : listed) {
      QString candidate = CVyString(entry).toQString();
      // Unit suffixes are not part of the name to store: "ANSI31_iso" is compared as "ANSI31".
      candidate.remove(QStringLiteral("_eng"));
      if (candidate.endsWith(QLatin1String("_iso")))
        candidate.remove(QStringLiteral("_iso"));
      // Equal length plus containment amounts to equality without regard to letter case: "ansi31"
      // matches "ANSI31", while "ANSI3" fails on length.
      if (candidate.length() == name.length() && candidate.contains(name, Qt::CaseInsensitive)) {
        name = candidate;
        break;
      }
    }
    m_hatchSettings.patternType = OdDbHatch::kPreDefined;
    m_hatchSettings.patternName = CVyString(name);
  }
  // Adds full turns until the angle is not negative: -1.5708 becomes 4.7124. Angles above a full
  // turn are kept as they are.
  while (angle < 0.0)
    angle += 6.283185307179586;
  m_hatchSettings.patternAngle = angle;
  m_hatchSettings.patternScale = scale;

  // The drawing's variables follow the stored settings. A variable that refuses its value does not
  // change the result, because ApplyHatchPattern works from m_hatchSettings.
  OdResBufPtr text = OdResBuf::newRb(OdResBuf::kRtString);
  text->setString(m_hatchSettings.patternName.toOdString());
  store(db, L"HPNAME", text);
  OdResBufPtr real = OdResBuf::newRb(OdResBuf::kRtDouble);
  real->setDouble(m_hatchSettings.patternScale);
  store(db, L"HPSCALE", real);
  real = OdResBuf::newRb(OdResBuf::kRtDouble);
  real->setDouble(m_hatchSettings.patternAngle);
  store(db, L"HPANG", real);
  return true;
}

// A gradient counts as solid whatever its name; otherwise the whole name must be SOLID, in any
// letter case.
bool CVyVLAPIHelperImpl::isSolidFill(OdDbHatch::HatchObjectType type, const CVyString& name)
{
  return type == OdDbHatch::kGradientObject ||
         name.toQString().compare(QLatin1String("SOLID"), Qt::CaseInsensitive) == 0;
}

// A null document is allowed: the axis is then world X, the origin is zero, the units are
// non-metric and the manager comes from the system services.
void CVyVLAPIHelperImpl::ApplyHatchPattern(OdSmartPtr<CVyDocument> document, OdSmartPtr<OdDbHatch> hatch)
{
  if (hatch.isNull())
    return;
  CVyDatabase* database = document.isNull() ? nullptr : document->GetVyDatabase();
  OdDbDatabase* db = database;
  const VLAPI_HatchCommandSettings& s = m_hatchSettings;
  // A user-defined pattern is described by angle and spacing alone, so it returns before the
  // pattern lookup, the plane angle and the origin.
  if (s.patternType == OdDbHatch::kUserDefined) {
    hatch->setPattern(OdDbHatch::kUserDefined, s.patternName.toOdString());
    hatch->setPatternAngle(s.patternAngle);
    hatch->setPatternSpace(s.patternSpace);
    if (intVariable(db, L"HPDOUBLE", 0) != 0)
      hatch->setPatternDouble(true);
    return;
  }
  OdGeVector3d xAxis = OdGeVector3d::kXAxis;
  if (auto* input =
        document.isNull() ? nullptr : dynamic_cast<CVyInputPointManagerImpl*>(document->GetVyUserIO())) {
    OdGePoint3d origin;
    OdGeVector3d yAxis;
    input->GetWorkingPlane().getCoordSystem(origin, xAxis, yAxis);
  }
  const OdGePoint2d hatchOrigin = db ? db->getHPORIGIN() : OdGePoint2d();
  OdHatchPatternManager* manager = patternManagerOf(db);
  // This refills the very patternLines that s refers to, so the lines passed to setPattern below
  // are the fresh ones. On failure the hatch has not been changed yet.
  if (!manager || manager->retrievePattern(s.patternType, s.patternName.toOdString(), metricOf(db),
                                           m_hatchSettings.patternLines) != eOk)
    return;
  // The angle of the working plane's X axis about the world Z axis.
  const double planeAngle = std::atan2(xAxis.y, xAxis.x);
  // With the plane's X axis at (0, 1, 0), planeAngle is 1.5708; a pattern angle of 0.7854 then
  // gives 2.3562 while setPattern runs.
  hatch->setPatternAngle(planeAngle + s.patternAngle);
  hatch->setPatternScale(s.patternScale);
  hatch->setPattern(static_cast<OdDbHatch::HatchPatternType>(s.patternType), s.patternName.toOdString(),
                    s.patternLines);
  hatch->setOriginPoint(hatchOrigin);
  // Must come after setPattern: the plane's rotation is wanted only during that call, and the
  // hatch then goes back to the angle from the settings.
  if (!hatch->isSolidFill())
    hatch->setPatternAngle(s.patternAngle);
}
