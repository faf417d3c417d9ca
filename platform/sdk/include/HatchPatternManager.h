#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Ge/GePoint2d.h"
#include "Ge/GeVector2d.h"
#include "OdExport.h"
#include "OdString.h"
#include "RxObject.h"
#include "SmartPtr.h"

class OdDbBaseHostAppServices;

// One line family of a hatch pattern: its angle (radians), a point it passes, the offset from one
// line to the next, and the dashes (positive drawn, negative gaps, 0 dots).
struct OdHatchPatternLine
{
  double m_dLineAngle = 0.0;
  OdGePoint2d m_basePoint;
  OdGeVector2d m_patternOffset;
  std::vector<double> m_dashes;
};
using OdHatchPattern = std::vector<OdHatchPatternLine>;

// Reads the patterns of .pat text ("*NAME, description" then "angle, x, y, dx, dy, dash, ...";
// ";" starts a comment). Lines that are not a pattern's are passed over; a pattern without a
// line is left out. Angles of the text (degrees) become radians.
ODSDK_EXPORT std::vector<std::pair<OdString, OdHatchPattern>> odReadPatternText(const std::string& text);

// The hatch patterns the drawing library knows by name. The host services object makes one
// (createObject, which raises OdError 255 while the SDK has not registered the class) and hands it
// itself, so that pattern files are searched over the application's paths.
class ODSDK_EXPORT OdHatchPatternManager : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdHatchPatternManager);

public:
  // The services that find pattern files; not owned.
  virtual void setApplicationService(OdDbBaseHostAppServices* services);
  OdDbBaseHostAppServices* applicationService() const;
  // The pattern of that name (case does not matter): a custom pattern (type 2) from the file
  // NAME.pat, a predefined one (type 1) from acad.pat (acadiso.pat when metric; without that
  // file the library's own few), else NAME.pat; files are found through the application's
  // services. Reading a custom file makes all its patterns custom patterns. eInvalidInput when
  // none holds it.
  virtual OdResult retrievePattern(int patternType, const OdString& name, bool metric,
                                   OdHatchPattern& pattern);
  // The names of the predefined patterns (type 1) for the measurement, or of the custom patterns
  // (type 2) read so far.
  virtual void patternNames(int patternType, bool metric, std::vector<OdString>& names);
  // Forgets the patterns read so far (a changed file is read again).
  void clear();

private:
  struct Entry
  {
    int type;
    bool metric;
    OdString name;
    OdHatchPattern lines;
  };
  // Reads the file of that name found over the application's paths; false when there is none.
  bool readFile(const OdString& file, int type, bool metric);
  void loadPredefined(bool metric);
  OdDbBaseHostAppServices* m_services = nullptr;
  std::vector<Entry> m_cache;
  std::vector<OdString> m_read;
};

using OdHatchPatternManagerPtr = OdSmartPtr<OdHatchPatternManager>;
