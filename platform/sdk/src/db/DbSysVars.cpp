/*
 * Turns drawing variables into result buffers and back, so that a program can read and set them by
 * name. The fromRb overloads check and convert incoming buffers, and the compute_ functions supply
 * values worked out from the database or the system. Macros expanded over DbHeaderVars.def
 * generate a getter for each entry and setters for most. OdDbSdkSysVars puts the entries marked as
 * variables into a dictionary kept in the system registry and takes its own out again at shutdown.
 * OdDbDatabase::getSysVar and setSysVar look a name up there and call the stored functions, with
 * an optional mapping step between id and name.
 */
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <type_traits>

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbHeaderValue.h"
#include "DbImpl.h"
#include "DbSymbolTable.h"
#include "DbSysVarDict.h"
#include "RxInit.h"
#include "RxSysRegistry.h"
#include "RxSystemServices.h"

ODRX_DEFINE_MEMBERS(OdSysVarInfo, OdRxObject)
ODRX_REGISTER_BUILTIN_CLASS(OdSysVarInfo, 1);

// ---------------------------------------------------------------------------------------------
// Result-buffer conversions.
namespace oddb_hv
{
namespace
{
// Runs one read and turns an OdError into false, which lets callers chain alternatives with ||. A
// null or empty buffer gives false without running fn. Exceptions of other types pass through.
template <class Fn>
bool tryRead(const OdResBuf* rb, Fn fn)
{
  if (!rb || rb->IsNull())
    return false;
  try {
    fn();
    return true;
  } catch (const OdError&) {
    return false;
  }
}

// A buffer counts as text by its own type or by the type its DXF group code stands for, so values
// taken from a DXF-style list are accepted as well as plain strings.
bool isTextType(int type)
{
  return type == OdResBuf::kRtString || OdDxfCode::_getType(type) == OdDxfCode::String ||
         OdDxfCode::_getType(type) == OdDxfCode::Name || OdDxfCode::_getType(type) == OdDxfCode::LayerName;
}
} // namespace

bool fromRb(const OdResBuf* rb, OdDbDatabase*, bool& v)
{
  // Any non-zero integer is true, so 2 and -1 both switch a flag on.
  return tryRead(rb, [&] { v = rb->getInt32() != 0; });
}
bool fromRb(const OdResBuf* rb, OdDbDatabase*, OdInt8& v)
{
  // The value is read at full width first, so one that does not fit is refused instead of
  // wrapping: 200 would become -56 in eight bits. On failure v keeps its old value.
  OdInt32 i = 0;
  if (!tryRead(rb, [&] { i = rb->getInt32(); }) || i < -128 || i > 127)
    return false;
  v = static_cast<OdInt8>(i);
  return true;
}
bool fromRb(const OdResBuf* rb, OdDbDatabase*, OdInt16& v)
{
  // Same pattern as for OdInt8: 40000 would wrap to -25536 in sixteen bits, so it is refused
  // before the cast.
  OdInt32 i = 0;
  if (!tryRead(rb, [&] { i = rb->getInt32(); }) || i < -32768 || i > 32767)
    return false;
  v = static_cast<OdInt16>(i);
  return true;
}
bool fromRb(const OdResBuf* rb, OdDbDatabase*, OdInt32& v)
{
  return tryRead(rb, [&] { v = rb->getInt32(); });
}
// Reals and coordinates must be finite: an infinite or undefined value would be written to the
// drawing as something else.
bool fromRb(const OdResBuf* rb, OdDbDatabase*, double& v)
{
  // The assignment comes before the finiteness test, so v may hold the refused value when this
  // returns false. Callers must go by the result, not by v.
  return tryRead(rb, [&] { v = rb->getDouble(); }) && std::isfinite(v);
}
bool fromRb(const OdResBuf* rb, OdDbDatabase*, OdString& v)
{
  // The buffer is tested for null here because restype() is called before tryRead gets the chance.
  // Numbers are refused, not formatted into text.
  if (!rb || !isTextType(rb->restype()))
    return false;
  return tryRead(rb, [&] { v = rb->getString(); });
}
bool fromRb(const OdResBuf* rb, OdDbDatabase*, OdGePoint2d& v)
{
  // The second read runs only when the first one threw. It drops z, so a buffer that yields (1, 2,
  // 3) as a 3D point sets (1, 2).
  const bool read =
    tryRead(rb, [&] { v = rb->getPoint2d(); }) || tryRead(rb, [&] { v = rb->getPoint3d().convert2d(); });
  return read && std::isfinite(v.x) && std::isfinite(v.y);
}
bool fromRb(const OdResBuf* rb, OdDbDatabase*, OdGePoint3d& v)
{
  // There is no fallback to a 2D point here: whatever getPoint3d refuses is refused.
  return tryRead(rb, [&] { v = rb->getPoint3d(); }) && std::isfinite(v.x) && std::isfinite(v.y) &&
         std::isfinite(v.z);
}
bool fromRb(const OdResBuf* rb, OdDbDatabase*, OdGeVector3d& v)
{
  // A point is taken as the vector from the origin to it when the buffer does not read as a
  // vector.
  const bool read =
    tryRead(rb, [&] { v = rb->getVector3d(); }) || tryRead(rb, [&] { v = rb->getPoint3d().asVector(); });
  return read && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool fromRb(const OdResBuf* rb, OdDbDatabase* db, OdDbObjectId& v)
{
  // Nothing is checked about the object behind the id. An id from the wrong table passes here and
  // is left for the typed setter to refuse, which storeByName then reports.
  return tryRead(rb, [&] { v = rb->getObjectId(db); });
}
bool fromRb(const OdResBuf* rb, OdDbDatabase*, OdDbDate& v)
{
  double julian = 0.0;
  if (!tryRead(rb, [&] { julian = rb->getDouble(); }))
    return false;
  // The whole part is the Julian day and the fraction is the time, scaled by the 86400000
  // milliseconds of a day and rounded by the added 0.5. For example 2451545.25 gives day 2451545
  // and 21600000 ms, six hours into that day.
  const OdInt32 day = static_cast<OdInt32>(julian);
  v.setJulianDate(day, static_cast<OdInt32>((julian - day) * 86400000.0 + 0.5));
  return true;
}
// Accepts BYLAYER, BYBLOCK, RGB:r,g,b or an index as text, or the index as a number. Every refusal
// returns before v is assigned, so a failed call leaves the caller's colour as it was.
bool fromRb(const OdResBuf* rb, OdDbDatabase* db, OdCmColor& v)
{
  if (!rb || rb->IsNull())
    return false;
  if (isTextType(rb->restype())) {
    const OdString text = OdString(rb->getString()).trimLeft().trimRight();
    if (text.iCompare(L"BYLAYER") == 0) {
      v = OdCmColor(OdCmEntityColor::kByLayer);
      return true;
    }
    if (text.iCompare(L"BYBLOCK") == 0) {
      v = OdCmColor(OdCmEntityColor::kByBlock);
      return true;
    }
    int r = 0, g = 0, b = 0;
    wchar_t rest = 0;
    if (text.left(4).iCompare(L"RGB:") == 0) {
      // The final %lc catches trailing characters: "RGB:10,20,30" converts three items, while
      // "RGB:10,20,30x" converts four and "RGB:10,20" two, and both of those are refused. The
      // ranges are checked before the casts to eight bits below.
      if (std::swscanf(text.c_str() + 4, L"%d,%d,%d%lc", &r, &g, &b, &rest) != 3 || r < 0 || r > 255 ||
          g < 0 || g > 255 || b < 0 || b > 255)
        return false;
      v = OdCmColor();
      v.setRGB(static_cast<OdUInt8>(r), static_cast<OdUInt8>(g), static_cast<OdUInt8>(b));
      return true;
    }
    // The same trailing catch makes "7" valid and "7a" not. As text the index runs from 1 to 255;
    // the two special colours are given by the words tested above.
    if (std::swscanf(text.c_str(), L"%d%lc", &r, &rest) != 1 || r < 1 || r > 255)
      return false;
    v = OdCmColor();
    v.setColorIndex(static_cast<OdInt16>(r));
    return true;
  }
  // As a number the range is wider than as text: 0 and 256 are included, which in the colour index
  // convention stand for by block and by layer. The starting -1 lies outside it.
  OdInt32 index = -1;
  if (!fromRb(rb, db, index) || index < 0 || index > 256)
    return false;
  v = OdCmColor();
  v.setColorIndex(static_cast<OdInt16>(index));
  return true;
}
} // namespace oddb_hv

// ---------------------------------------------------------------------------------------------
// The values the drawing computes.
namespace
{
OdString fileNameOf(const OdDbDatabase* db) { return db->getFilename(); }

// The compute_ functions are called with a database that checked() has already let through, so
// those that use it do so without a null test.
OdDbObjectId compute_CTAB(const OdDbDatabase* db) { return db->currentLayoutId(); }
OdString compute_DWGNAME(const OdDbDatabase* db)
{
  // The +1 steps over the slash: "/a/b.dwg" has its last one at index 2, so the name is taken from
  // index 3 and reads "b.dwg". A drawing without a file name still gets a name here, while
  // DWGTITLED says false for it.
  const OdString path = fileNameOf(db);
  if (path.isEmpty())
    return OdString(L"Drawing1.dwg");
  return path.mid(path.reverseFind(L'/') + 1);
}
OdString compute_DWGPREFIX(const OdDbDatabase* db)
{
  // The last slash stays in the result: "/a/b.dwg" gives "/a/". Prefix and name therefore join to
  // the full path again when the drawing has one.
  const OdString path = fileNameOf(db);
  return path.left(path.reverseFind(L'/') + 1);
}
bool compute_DWGTITLED(const OdDbDatabase* db) { return !fileNameOf(db).isEmpty(); }
OdCodePageId compute_SYSCODEPAGE(const OdDbDatabase*)
{
  // Without system services the Western code page 1252 is reported, so the variable can be read
  // all the same.
  OdRxSystemServices* services = odrxSystemServices();
  return services ? services->systemCodePage() : CP_ANSI_1252;
}
OdInt16 compute_WORLDUCS(const OdDbDatabase* db)
{
  // Origin, X axis and Y axis together fix the coordinate system, so the Z axis needs no test of
  // its own.
  const bool world = db->getUCSORG() == OdGePoint3d::kOrigin && db->getUCSXDIR() == OdGeVector3d::kXAxis &&
                     db->getUCSYDIR() == OdGeVector3d::kYAxis;
  return world ? 1 : 0;
}
OdString compute_LOGINNAME(const OdDbDatabase*)
{
  // USER is asked first and LOGNAME only when USER is not set at all. With neither set the name is
  // empty, which is not treated as an error.
  for (const char* var : {"USER", "LOGNAME"}) {
    if (const char* value = std::getenv(var))
      return OdString(value);
  }
  return OdString();
}
OdDbDate compute_DATE(const OdDbDatabase*) { return OdDbDate(OdTimeStamp::kInitLocalTime); }
double compute_CDATE(const OdDbDatabase*)
{
  // YYYYMMDD.HHMMSSmmm of the local time.
  const OdDbDate now(OdTimeStamp::kInitLocalTime);
  // Date and time are packed as decimal digits on either side of the point. 5 March 2024 at
  // 14:30:15.250 gives 20240305 from the first sum and 0.143015250 from the second.
  const double date = now.year() * 10000.0 + now.month() * 100.0 + now.day();
  const double time =
    now.hour() * 1e-2 + now.minute() * 1e-4 + now.second() * 1e-6 + now.millisecond() * 1e-9;
  return date + time;
}
double compute_CANNOSCALEVALUE(const OdDbDatabase* db) { return db->getCANNOSCALEVALUE(); }
bool compute_TILEMODE(const OdDbDatabase* db) { return db->getTILEMODE(); }

void apply_CTAB(OdDbDatabase* db, const OdDbObjectId& id) { db->setCurrentLayout(id); }
void apply_TILEMODE(OdDbDatabase* db, bool value) { db->setTILEMODE(value); }
// Stands in as the apply_ function of the computed values that cannot be written. The generated
// sysSet_ calls an apply_ for each computed entry, so one must exist even where no setter ends up
// in the dictionary.
template <class T>
void applyReadOnly(OdDbDatabase*, const T&)
{
  throw OdError(eNotApplicable);
}
// The generated code pastes apply_ and the variable's name together, so each of these names must
// exist. The type given matches what the compute_ function of that name returns.
#define apply_DWGNAME applyReadOnly<OdString>
#define apply_DWGPREFIX applyReadOnly<OdString>
#define apply_DWGTITLED applyReadOnly<bool>
#define apply_SYSCODEPAGE applyReadOnly<OdCodePageId>
#define apply_WORLDUCS applyReadOnly<OdInt16>
#define apply_LOGINNAME applyReadOnly<OdString>
#define apply_DATE applyReadOnly<OdDbDate>
#define apply_CDATE applyReadOnly<double>
#define apply_CANNOSCALEVALUE applyReadOnly<double>

// Returns its argument so that it can be used inside a call, as the generated functions do. The
// second overload does the same for a writable database, without losing the right to write.
const OdDbDatabase* checked(const OdDbDatabase* db)
{
  if (!db)
    throw OdError(eNoDatabase);
  return db;
}
OdDbDatabase* checked(OdDbDatabase* db)
{
  if (!db)
    throw OdError(eNoDatabase);
  return db;
}

// The range a value given by name must lie in, beyond its type, for the header values that
// have one; every other value of the type is taken.
template <class T>
bool byNameAccepts(const OdString&, const T&)
{
  return true;
}
// Both bounds belong to the range: DIMADEC takes -1 and 8, but not -2 or 9.
struct Range
{
  const wchar_t* name;
  OdInt16 lo, hi;
};

// Searches a fixed table from start to end. Names must be spelled as in the table, and the
// returned pointer stays valid because the table is static.
const Range* findRange(const OdString& name)
{
  // clang-format off
  static const Range ranges[] = {
    {L"AUNITS", 0, 4},   {L"AUPREC", 0, 8},           {L"LUNITS", 1, 5},   {L"LUPREC", 0, 8},
    {L"BINDTYPE", 0, 1}, {L"UPDATETHUMBNAIL", 0, 31}, {L"DIMDEC", 0, 8},   {L"DIMADEC", -1, 8},
    {L"DIMTAD", 0, 4},   {L"DIMZIN", 0, 15},          {L"DIMATFIT", 0, 3}, {L"DIMTMOVE", 0, 2},
    {L"DIMLUNIT", 1, 6}, {L"DIMAUNIT", 0, 4},
    // Flags, modes and counts of the names the format fixes a range for.
    {L"ANNOTATIVEDWG", 0, 1}, {L"ATTMODE", 0, 2}, {L"CENTERMARKEXE", 0, 1},
    {L"CEPSNTYPE", 0, 3}, {L"CMLJUST", 0, 2}, {L"CSHADOW", 0, 3},
    {L"DGNFRAME", 0, 2}, {L"DIMASO", 0, 1}, {L"DIMASSOC", 0, 2},
    {L"DIMSHO", 0, 1}, {L"DISPSILH", 0, 1}, {L"DRAWORDERCTL", 0, 3},
    {L"DWFFRAME", 0, 2}, {L"DXEVAL", 0, 127}, {L"DYNCONSTRAINTDISPLAY", 0, 1},
    {L"ENDCAPS", 0, 3}, {L"EXPORTMODELSPACE", 0, 2}, {L"EXPORTPAGESETUP", 0, 1},
    {L"EXPORTPAPERSPACE", 0, 1}, {L"FIELDEVAL", 0, 31}, {L"FRAME", 0, 3},
    {L"GEOLATLONGFORMAT", 0, 1}, {L"GEOMARKERVISIBILITY", 0, 1}, {L"HALOGAP", 0, 100},
    {L"HIDETEXT", 0, 1}, {L"HPINHERIT", 0, 1}, {L"INDEXCTL", 0, 3},
    {L"INTERSECTIONCOLOR", 0, 257}, {L"INTERSECTIONDISPLAY", 0, 1}, {L"ISOLINES", 0, 2047},
    {L"JOINSTYLE", 0, 3}, {L"LAYEREVAL", 0, 2}, {L"LAYERNOTIFY", 0, 15},
    {L"LIGHTGLYPHDISPLAY", 0, 1}, {L"LIGHTINGUNITS", 0, 2}, {L"LIGHTSINBLOCKS", 0, 1},
    {L"LOFTNORMALS", 0, 6}, {L"LOFTPARAM", 0, 15}, {L"LWDEFAULT", 0, 211},
    {L"MAXACTVP", 2, 64}, {L"MESHTYPE", 0, 1}, {L"MIRRHATCH", 0, 1},
    {L"MIRRTEXT", 0, 1}, {L"MSLTSCALE", 0, 1}, {L"OBSCUREDCOLOR", 0, 257},
    {L"OBSCUREDLTYPE", 0, 11}, {L"PDFFRAME", 0, 2}, {L"PELLIPSE", 0, 1},
    {L"PLINEGEN", 0, 1}, {L"POINTCLOUDCLIPFRAME", 0, 2}, {L"POINTCLOUDPOINTSIZE", 1, 10},
    {L"PREVIEWTYPE", 0, 1}, {L"PROXYGRAPHICS", 0, 1}, {L"PROXYSHOW", 0, 2},
    {L"PSLTSCALE", 0, 1}, {L"PUCSORTHOVIEW", 0, 6}, {L"QTEXTMODE", 0, 1},
    {L"SHADEDGE", 0, 3}, {L"SHADEDIF", 0, 100}, {L"SHOWHIST", 0, 2},
    {L"SKPOLY", 0, 2}, {L"SKYSTATUS", 0, 3}, {L"SOLIDHIST", 0, 1},
    {L"SORTENTS", 0, 127}, {L"SPLFRAME", 0, 1}, {L"SPLINETYPE", 5, 6},
    {L"SURFTAB1", 2, 32766}, {L"SURFTAB2", 2, 32766}, {L"SURFTYPE", 5, 8},
    {L"SURFU", 0, 200}, {L"SURFV", 0, 200}, {L"TEXTQLTY", 0, 100},
    {L"TILEMODELIGHTSYNCH", 0, 1}, {L"TIMEZONE", -12000, 14000}, {L"TREEDEPTH", -9999, 9999},
    {L"TSTACKALIGN", 0, 2}, {L"TSTACKSIZE", 25, 125}, {L"UCSORTHOVIEW", 0, 6},
    {L"UNITMODE", 0, 1}, {L"VIEWUPDATEAUTO", 0, 1}, {L"VISRETAIN", 0, 2},
    {L"VSACURVATURETYPE", 0, 3}, {L"VSAZEBRADIRECTION", 0, 90}, {L"VSAZEBRASIZE", 1, 100},
    {L"VSAZEBRATYPE", 0, 1}, {L"WIPEOUTFRAME", 0, 2}, {L"WORLDVIEW", 0, 1},
    {L"XCLIPFRAME", 0, 2}, {L"XREFOVERRIDE", 0, 1},
  };
  // clang-format on
  for (const Range& r : ranges)
    if (name == r.name)
      return &r;
  // Null means that the type alone limits the variable; callers treat it as acceptance, not as an
  // error.
  return nullptr;
}

// Chosen over the accept-everything template when the value is an OdInt16. PDMODE cannot be given
// as one range: clearing the two frame bits leaves the shape, so 34 (32 + 2) leaves 2 and passes,
// while 5 stays 5 and is refused. Any other bit, such as 128, survives the mask and is refused
// too.
bool byNameAccepts(const OdString& name, OdInt16 v)
{
  if (const Range* r = findRange(name))
    return v >= r->lo && v <= r->hi;
  // A point's shape (0 to 4) with its frame bits (32 circle, 64 square).
  if (name == L"PDMODE")
    return v >= 0 && (v & ~0x60) <= 4;
  return true;
}
// The upper bound always belongs to the range, while open decides about the lower one: LTSCALE
// refuses 0, DIMSCALE takes it.
struct RealRange
{
  const wchar_t* name;
  double lo, hi;
  bool open; // lo itself is out of range
};

// Lengths, scales, angles and places the format fixes a range for. The one table of the setters
// and of the DXF header reader: a value set here that the reader would not keep would be lost,
// replaced by the default, at the next open.
const RealRange* findRealRange(const OdString& name)
{
  // A finite number stands for "no upper limit", so infinity still fails the comparison with hi
  // without a test of its own.
  constexpr double kNoLimit = 1e300;
  // The largest length or scale a drawing keeps.
  constexpr double kLargest = 1e100;
  // clang-format off
  static const RealRange ranges[] = {
    // Scales and the text height are lengths a drawing cannot work with at zero or below.
    {L"CELTSCALE", 0.0, kLargest, true}, {L"LTSCALE", 0.0, kLargest, true},
    {L"TEXTSIZE", 0.0, kLargest, true},
    // Dimension sizes and scales: zero has a meaning of its own, below it none.
    {L"DIMSCALE", 0.0, kLargest, false}, {L"DIMASZ", 0.0, kLargest, false},
    {L"DIMTXT", 0.0, kLargest, false}, {L"DIMEXO", 0.0, kLargest, false},
    {L"DIMEXE", 0.0, kLargest, false},
    {L"3DDWFPREC", 1.0, 6.0, false}, {L"CENTEREXE", 0.0, kNoLimit, false},
    {L"CENTERLTSCALE", 0.0, kNoLimit, true}, {L"CHAMFERA", 0.0, kNoLimit, false},
    {L"CHAMFERB", 0.0, kNoLimit, false}, {L"CHAMFERC", 0.0, kNoLimit, false},
    {L"FACETRES", 0.01, 10.0, false}, {L"FILLETRAD", 0.0, kNoLimit, false},
    {L"GEOMARKPOSITIONSIZE", 0.0, kNoLimit, true}, {L"LATITUDE", -90.0, 90.0, false},
    {L"LENSLENGTH", 0.0, kNoLimit, true}, {L"LOFTANG1", 0.0, 3.141592653589793, false},
    {L"LOFTANG2", 0.0, 3.141592653589793, false}, {L"LOFTMAG1", 0.0, 10.0, false},
    {L"LOFTMAG2", 0.0, 10.0, false}, {L"LONGITUDE", -180.0, 180.0, false},
    {L"MLEADERSCALE", 0.0, kNoLimit, false}, {L"MSOLESCALE", 0.0, kNoLimit, false},
    {L"PLINEWID", 0.0, kNoLimit, false}, {L"PSOLHEIGHT", 0.0, kNoLimit, true},
    {L"PSOLWIDTH", 0.0, kNoLimit, true}, {L"PSVPSCALE", 0.0, kNoLimit, false},
    {L"SECTIONOFFSETINC", 0.0, kNoLimit, false}, {L"SECTIONTHICKNESSINC", 0.0, kNoLimit, false},
    {L"SKETCHINC", 0.0, kNoLimit, false}, {L"STEPSIZE", 0.0, kNoLimit, true},
    {L"STEPSPERSEC", 1.0, 30.0, false}, {L"TRACEWID", 0.0, kNoLimit, false},
    {L"VSADRAFTANGLEHIGH", -90.0, 90.0, false}, {L"VSADRAFTANGLELOW", -90.0, 90.0, false},
  };
  // clang-format on
  for (const RealRange& r : ranges)
    if (name == r.name)
      return &r;
  // As with findRange, null means there is no limit beyond the type.
  return nullptr;
}

// An undefined value fails both comparisons, so it is refused for any name that has a range. Names
// without one accept whatever arrives.
bool byNameAccepts(const OdString& name, double v)
{
  if (const RealRange* r = findRealRange(name))
    return (r->open ? v > r->lo : v >= r->lo) && v <= r->hi;
  return true;
}

} // namespace

// Gives other code the bounds that the setters enforce. The outputs are written only when the
// result is true. False also covers PDMODE, whose rule is not a single range.
bool odDbSysVarIntRange(const OdString& name, int& lo, int& hi)
{
  const Range* r = findRange(name);
  if (!r)
    return false;
  lo = r->lo;
  hi = r->hi;
  return true;
}

// When loOpen comes back true, lo is itself refused: LTSCALE gives 0 with loOpen set, so a valid
// value must be greater than 0.
bool odDbSysVarRealRange(const OdString& name, double& lo, double& hi, bool& loOpen)
{
  const RealRange* r = findRealRange(name);
  if (!r)
    return false;
  lo = r->lo;
  hi = r->hi;
  loOpen = r->open;
  return true;
}

bool oddbHeaderValueInRange(const OdString& name, double v)
{
  // The caller has only a double, whatever the variable's own type, so a whole number is tried
  // against the integer table as well: 7 for LUNITS fails its range of 1 to 5. The bounds are
  // tested before the cast because converting a double that does not fit OdInt16 is undefined.
  if (v >= -32768.0 && v <= 32767.0 && v == std::floor(v) && !byNameAccepts(name, static_cast<OdInt16>(v)))
    return false;
  return byNameAccepts(name, v);
}

namespace
{
// Stores a value given by name; a value the typed setter refuses (an id of the wrong table, say)
// is refused as the variable's.
template <class Fn>
void storeByName(const OdString& name, Fn store)
{
  try {
    store();
  } catch (const OdError_InvalidSysvarValue&) {
    // This error already says which variable it concerns, so it goes on unchanged.
    throw;
  } catch (const OdError& e) {
    // Only eInvalidInput is read as a complaint about the value. Other codes reach the caller as
    // they were thrown, and the bare throw keeps the exception's own type.
    if (e.code() == eInvalidInput)
      throw OdError_InvalidSysvarValue(name);
    throw;
  }
}

// Variables that hold an entry of a dictionary the drawing may not have (a new drawing has no
// materials or multileader styles): they read as the entry's name, and as the name the drawing
// uses without one while they hold none. UCSNAME and PUCSNAME read as the UCS's name, "" for the
// world.
struct NamedEntryVar
{
  const wchar_t* name;
  // Key in the named objects dictionary, or null for the UCS names, which have no dictionary
  // there.
  const wchar_t* dictionary;
  // Shown while the variable holds no entry, and accepted back by readByName when it is not empty.
  const wchar_t* fallback;
};
// Null means that the variable is not in this group, in which case byNameValue hands out the id
// itself.
const NamedEntryVar* namedEntryVar(const OdString& name)
{
  static const NamedEntryVar vars[] = {
    {L"CMLSTYLE", L"ACAD_MLINESTYLE", L"Standard"},
    {L"CMATERIAL", L"ACAD_MATERIAL", L"ByLayer"},
    {L"CMLEADERSTYLE", L"ACAD_MLEADERSTYLE", L"Standard"},
    {L"CVIEWDETAILSTYLE", L"ACAD_DETAILVIEWSTYLE", L"Imperial24"},
    {L"CVIEWSECTIONSTYLE", L"ACAD_SECTIONVIEWSTYLE", L"Imperial24"},
    {L"CEPSNID", L"ACAD_PLOTSTYLENAME", L""},
    {L"INTERFEREOBJVS", L"ACAD_VISUALSTYLE", L"Realistic"},
    {L"INTERFEREVPVS", L"ACAD_VISUALSTYLE", L"Wireframe"},
    {L"UCSNAME", nullptr, L""},
    {L"PUCSNAME", nullptr, L""},
  };
  for (const NamedEntryVar& var : vars)
    if (name == var.name)
      return &var;
  return nullptr;
}

// The generated getters call byNameValue for values of all types. For an OdDbObjectId the plain
// overload below is preferred to this template, so ids get the name treatment and the rest convert
// directly.
template <class T>
OdResBufPtr byNameValue(const OdString&, const T& value)
{
  return oddb_hv::toRb(value);
}
OdResBufPtr byNameValue(const OdString& name, const OdDbObjectId& value)
{
  const NamedEntryVar* var = namedEntryVar(name);
  if (!var)
    return oddb_hv::toRb(value);
  // An id for which no entry name is found reads as the fallback, so CMATERIAL shows "ByLayer" in
  // a drawing that has set no material.
  const OdString entry = oddbEntryName(value);
  return oddb_hv::toRb(entry.isEmpty() ? OdString(var->fallback) : entry);
}

// The table or dictionary whose entry a variable names, for the variables that hold an entry.
OdDbObjectId containerOf(const OdString& name, OdDbDatabase* db)
{
  // The tables and two of the style dictionaries have accessors of their own, and the remaining
  // names go through the named objects dictionary. A name known to neither ends in a null id, for
  // which readByName refuses text.
  if (name == L"CLAYER")
    return db->getLayerTableId();
  if (name == L"CELTYPE")
    return db->getLinetypeTableId();
  if (name == L"TEXTSTYLE")
    return db->getTextStyleTableId();
  if (name == L"DIMSTYLE")
    return db->getDimStyleTableId();
  if (name == L"CTABLESTYLE")
    return db->getTableStyleDictionaryId(false);
  // CMLSTYLE is listed in namedEntryVar too, so this test answers before the general search below
  // is reached.
  if (name == L"CMLSTYLE")
    return db->getMLStyleDictionaryId(false);
  if (const NamedEntryVar* var = namedEntryVar(name)) {
    OdDbDictionaryPtr nod = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject());
    return nod ? nod->getAt(var->dictionary) : OdDbObjectId();
  }
  return OdDbObjectId();
}

// A value given by name. The variables that hold a table's or dictionary's entry take the entry's
// name too; a name without an entry is refused.
template <class T>
bool readByName(const OdString&, const OdResBuf* rb, OdDbDatabase* db, T& value)
{
  return oddb_hv::fromRb(rb, db, value);
}
bool readByName(const OdString& name, const OdResBuf* rb, OdDbDatabase* db, OdDbObjectId& value)
{
  // Anything but text is read as an id directly; a missing or empty buffer also goes this way and
  // is refused there.
  if (!rb || rb->IsNull() || !oddb_hv::isTextType(rb->restype()))
    return oddb_hv::fromRb(rb, db, value);
  const OdDbObjectId container = containerOf(name, db);
  const OdString entry = rb->getString();
  // The name a drawing uses without an entry of its own holds none while there is no such entry.
  const NamedEntryVar* var = namedEntryVar(name);
  // Setting CMATERIAL to "bylayer" where the drawing has no such material succeeds and stores a
  // null id, which byNameValue then reads back as "ByLayer". An empty fallback does not count as a
  // name, so it cannot be matched here.
  if (var && var->dictionary && *var->fallback && entry.iCompare(var->fallback) == 0) {
    OdDbDictionaryPtr dict = OdDbDictionary::cast(container.openObject());
    value = dict ? dict->getAt(entry) : OdDbObjectId();
    return true;
  }
  if (container.isNull() || entry.isEmpty())
    return false;
  // The container may be a symbol table or a dictionary, so both casts are tried on the one opened
  // object.
  OdDbObjectPtr owner = container.openObject();
  if (OdDbSymbolTablePtr table = OdDbSymbolTable::cast(owner))
    value = table->getAt(entry);
  else if (OdDbDictionaryPtr dict = OdDbDictionary::cast(owner))
    value = dict->getAt(entry);
  // A null id means that there is no entry of that name. The generated setter turns this false
  // into OdError_InvalidSysvarValue.
  return !value.isNull();
}

// The SDK's own getters and setters of its entries.
#define ODDB_HEADER_VAR(name, type, imp, met, flags)                                    \
  OdResBufPtr sysGet_##name(const OdDbDatabase* db)                                     \
  {                                                                                     \
    return byNameValue(oddbHeaderVarName(L"" #name), checked(db)->get##name());         \
  }                                                                                     \
  void sysSet_##name(OdDbDatabase* db, const OdResBuf* rb)                              \
  {                                                                                     \
    const OdString varName(oddbHeaderVarName(L"" #name));                               \
    type value{};                                                                       \
    if (!readByName(varName, rb, checked(db), value) || !byNameAccepts(varName, value)) \
      throw OdError_InvalidSysvarValue(varName);                                        \
    storeByName(varName, [&] { db->set##name(value); });                                \
  }
// Values whose accessors the database declares by hand: read through the getter, which a program's
// database may compute.
#define ODDB_HEADER_VAR_V(name, type, imp, met, flags) \
  OdResBufPtr sysGet_##name(const OdDbDatabase* db) { return oddb_hv::toRb(checked(db)->get##name()); }
// Computed entries go through no name lookup and no range table: the value is converted and handed
// to apply_. The three macros are defined again in forEachSdkEntry, so one list yields both the
// functions and their registration.
#define ODDB_COMPUTED_VAR(name, type, flags)                                                               \
  OdResBufPtr sysGet_##name(const OdDbDatabase* db) { return oddb_hv::toRb(compute_##name(checked(db))); } \
  void sysSet_##name(OdDbDatabase* db, const OdResBuf* rb)                                                 \
  {                                                                                                        \
    type value{};                                                                                          \
    if (!oddb_hv::fromRb(rb, checked(db), value))                                                          \
      throw OdError_InvalidSysvarValue(OdString(L"" #name));                                               \
    apply_##name(db, value);                                                                               \
  }
#include "DbHeaderVars.def"

// The setters of the hand-declared values that may be written by name.
template <class T, void (OdDbDatabase::*Set)(T)>
void sysSetHandDeclared(OdDbDatabase* db, const OdResBuf* rb, const wchar_t* name)
{
  // T is spelled as the setter's parameter, for instance const OdGePoint2d&, to match the member
  // pointer. decay_t strips the const and the reference so that a local value can be declared.
  std::decay_t<T> value{};
  if (!oddb_hv::fromRb(rb, checked(db), value))
    throw OdError_InvalidSysvarValue(OdString(name));
  (db->*Set)(value);
}
// The wrappers bind the setter and the name used in error reports, because a dictionary entry
// holds a plain function of database and buffer.
void sysSetV_USRTIMER(OdDbDatabase* db, const OdResBuf* rb)
{
  sysSetHandDeclared<bool, &OdDbDatabase::setUSRTIMER>(db, rb, L"USRTIMER");
}
void sysSetV_PLIMMIN(OdDbDatabase* db, const OdResBuf* rb)
{
  sysSetHandDeclared<const OdGePoint2d&, &OdDbDatabase::setPLIMMIN>(db, rb, L"PLIMMIN");
}
void sysSetV_PLIMMAX(OdDbDatabase* db, const OdResBuf* rb)
{
  sysSetHandDeclared<const OdGePoint2d&, &OdDbDatabase::setPLIMMAX>(db, rb, L"PLIMMAX");
}
void sysSetV_CANNOSCALE(OdDbDatabase* db, const OdResBuf* rb)
{
  OdString value;
  if (!oddb_hv::fromRb(rb, checked(db), value))
    throw OdError_InvalidSysvarValue(OdString(L"CANNOSCALE"));
  // Unlike the three setters above, this one goes through storeByName, so a scale name refused
  // with eInvalidInput is reported as a bad value of CANNOSCALE.
  storeByName(L"CANNOSCALE", [&] { db->setCANNOSCALE(value); });
}

// A hand-declared variable needs a line here to be writable. With null it is registered without a
// setter, and setSysVar then reports it as read-only.
OdSysVarSetFn handDeclaredSetter(const OdString& name)
{
  if (name == L"USRTIMER")
    return &sysSetV_USRTIMER;
  if (name == L"PLIMMIN")
    return &sysSetV_PLIMMIN;
  if (name == L"PLIMMAX")
    return &sysSetV_PLIMMAX;
  if (name == L"CANNOSCALE")
    return &sysSetV_CANNOSCALE;
  return nullptr;
}

// Registers the SDK's entries when the SDK starts and takes them out when it stops.
struct OdDbSdkSysVars
{
  static void rxInit();
  static void rxUninit();
};
ODRX_REGISTER_BUILTIN_CLASS(OdDbSdkSysVars, 4);

// Calls fn once for each listed entry that carries kHvSysVar. Registering and removing both walk
// this function, so they agree on the names. Read-only entries are passed with a null setter.
template <class Fn>
void forEachSdkEntry(Fn fn)
{
#define ODDB_HEADER_VAR(name, type, imp, met, flags) \
  if ((flags)&kHvSysVar)                             \
    fn(oddbHeaderVarName(L"" #name), &sysGet_##name, (flags)&kHvReadOnly ? nullptr : &sysSet_##name);
// Here the setter can be null even without the read-only flag, when handDeclaredSetter does not
// know the name.
#define ODDB_HEADER_VAR_V(name, type, imp, met, flags) \
  if ((flags)&kHvSysVar)                               \
    fn(L"" #name, &sysGet_##name, (flags)&kHvReadOnly ? nullptr : handDeclaredSetter(OdString(L"" #name)));
#define ODDB_COMPUTED_VAR(name, type, flags) \
  if ((flags)&kHvSysVar)                     \
    fn(L"" #name, &sysGet_##name, (flags)&kHvReadOnly ? nullptr : &sysSet_##name);
#include "DbHeaderVars.def"
}

void OdDbSdkSysVars::rxInit()
{
  OdRxDictionaryPtr dict = odDbSysVarDictionary();
  forEachSdkEntry([&](const OdChar* name, OdSysVarGetFn getter, OdSysVarSetFn setter) {
    OdSysVarInfoPtr info = OdRxObjectImpl<OdSysVarInfo>::createObject();
    info->m_getFn = getter;
    info->m_setFn = setter;
    // The getter of CTAB yields a layout id. The mapping function turns it into the layout's name
    // when read and a name back into an id when set.
    if (OdString(name) == L"CTAB")
      info->m_mapTypeFn = &MapTypeFn_LayoutId;
    dict->putAt(name, info);
  });
}

void OdDbSdkSysVars::rxUninit()
{
  // Asks the registry directly, because odDbSysVarDictionary() would create a new dictionary if it
  // had already gone.
  OdRxDictionaryPtr dict = OdRxDictionary::cast(odrxSysRegistry()->getAt(ODDB_SYSVARDICT));
  if (!dict)
    return;
  // Only entries that are still the SDK's own: the program may have taken names over.
  forEachSdkEntry([&](const OdChar* name, OdSysVarGetFn getter, OdSysVarSetFn) {
    // The address of the getter is the mark of an SDK entry: an entry registered under the same
    // name with another getter is left in place.
    OdSysVarInfoPtr info = OdSysVarInfo::cast(dict->getAt(name));
    if (info && info->m_getFn == getter)
      dict->remove(name);
  });
}

OdSysVarInfoPtr findSysVar(const OdString& name)
{
  OdRxDictionaryPtr dict = odDbSysVarDictionary();
  OdRxObjectPtr entry = dict->getAt(name);
  if (!entry) {
    // Names are looked up as typed first, then without case ("gridmode", "MTMODE").
    for (OdRxDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
      // Runs only when the exact lookup failed. The first key that matches without case wins, at
      // the cost of walking the dictionary.
      if (it->getKey().iCompare(name) == 0) {
        entry = it->object();
        break;
      }
    }
  }
  // The cast also gives null when something other than an OdSysVarInfo is stored under the name,
  // so callers see that as an unknown variable.
  return OdSysVarInfo::cast(entry);
}
} // namespace

OdRxDictionaryPtr odDbSysVarDictionary()
{
  // Finding and creating must be one step, or two threads could each create a dictionary and one
  // would lose its entries. The lock ends on return, so it covers this step alone.
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  OdRxDictionaryPtr registry = odrxSysRegistry();
  OdRxDictionaryPtr dict = OdRxDictionary::cast(registry->getAt(ODDB_SYSVARDICT));
  if (!dict) {
    dict = odrxCreateRxDictionary();
    registry->putAt(ODDB_SYSVARDICT, dict);
  }
  return dict;
}

OdResBufPtr OdDbDatabase::getSysVar(const OdString& name) const
{
  OdSysVarInfoPtr info = findSysVar(name);
  if (!info || !info->m_getFn)
    throw OdError(OdString(L"Unknown variable name: ") + name, eUnknownSysVar);
  OdResBufPtr value = info->m_getFn(this);
  // Mode 0 is the reading direction: for CTAB the buffer changes from a layout id to the layout's
  // name before the caller sees it. The cast is there because one function type serves both
  // directions and takes a writable database.
  if (value && info->m_mapTypeFn)
    info->m_mapTypeFn(const_cast<OdDbDatabase*>(this), value, 0);
  return value;
}

void OdDbDatabase::setSysVar(const OdString& name, const OdResBuf* pValue)
{
  OdSysVarInfoPtr info = findSysVar(name);
  if (!info)
    throw OdError(OdString(L"Unknown variable name: ") + name, eUnknownSysVar);
  // The checks run from name to access to value, so a read-only variable is reported as such even
  // when the value is null as well.
  if (!info->m_setFn)
    throw OdError(name + L" is read-only.", eNotApplicable);
  if (!pValue)
    throw OdError_InvalidSysvarValue(name);
  if (info->m_mapTypeFn) {
    // Mapping rewrites the buffer in place, so it works on a clone and the caller's value stays as
    // it was. It must come before the setter, which expects the id and not the name.
    OdResBufPtr copy = OdResBuf::cast(pValue->clone());
    info->m_mapTypeFn(this, copy, 1);
    info->m_setFn(this, copy);
    return;
  }
  info->m_setFn(this, pValue);
}

// Mode 0 turns an id into its entry's name and mode 1 a name into the entry's id. A buffer that
// does not hold the expected kind, such as an id in mode 1, is left alone, so callers may pass
// either form.
void map_type_DICT_ITEM_ID(OdDbDatabase* pDb, const OdDbObjectId& dictId, OdResBuf* pValue, int mode,
                           const OdString& defaultName)
{
  if (!pDb || !pValue)
    return;
  OdDbDictionaryPtr dict = OdDbDictionary::cast(dictId.openObject());
  if (!dict)
    return;
  // The DXF type of the code is looked at besides the result-buffer type, so pointer and ownership
  // groups count as ids too.
  const OdDxfCode::Type kind = OdDxfCode::_getType(pValue->restype());
  const bool holdsId = pValue->restype() == OdResBuf::kRtEntName || kind == OdDxfCode::ObjectId ||
                       kind == OdDxfCode::SoftPointerId || kind == OdDxfCode::HardPointerId ||
                       kind == OdDxfCode::SoftOwnershipId || kind == OdDxfCode::HardOwnershipId;
  const bool holdsName =
    pValue->restype() == OdResBuf::kRtString || kind == OdDxfCode::String || kind == OdDxfCode::Name;
  if (mode == 0 && holdsId) {
    OdString name = dict->nameAt(pValue->getObjectId(pDb));
    if (name.isEmpty())
      name = defaultName;
    // The type is switched before the value is set, so that the string goes into a buffer already
    // marked as one. The id branch below keeps the same order.
    pValue->setRestype(OdResBuf::kRtString);
    pValue->setString(name);
  } else if (mode == 1 && holdsName) {
    const OdString name = pValue->getString();
    OdDbObjectId id = dict->getAt(name);
    // With a default name an unknown entry quietly becomes the default one. Without it, or when
    // the default is missing too, the call throws and the buffer keeps the name.
    if (id.isNull() && !defaultName.isEmpty())
      id = dict->getAt(defaultName);
    if (id.isNull())
      throw OdError(OdString(L"No entry named ") + name, eInvalidSysvarValue);
    pValue->setRestype(OdResBuf::kRtEntName);
    pValue->setObjectId(id);
  }
}

void MapTypeFn_LayoutId(OdDbDatabase* pDb, OdResBuf* pValue, int mode)
{
  if (!pDb)
    return;
  // The default is empty, so an unknown layout name is refused and not replaced by another layout.
  map_type_DICT_ITEM_ID(pDb, pDb->getLayoutDictionaryId(true), pValue, mode, OdString());
}
