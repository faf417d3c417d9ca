// Hatches and multi-polygons, and the pattern manager that reads .pat files.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "DbDatabase.h"
#include "DbHatch.h"
#include "DbHostAppServices.h"
#include "OdError.h"
#include "RxInit.h"

ODRX_DXF_DEFINE_MEMBERS(OdDbHatch, OdDbEntity, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "HATCH", "")
ODRX_REGISTER_BUILTIN_CLASS(OdDbHatch, 3);

namespace
{
const char* const kPart = "AcDbHatch";
const OdGeVector3d kZ(0.0, 0.0, 1.0);

// The carriage return counts as blank because pattern files are opened in binary mode, where a
// line ending in CR LF still carries its CR after getline.
std::string trim(const std::string& s)
{
  const std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos)
    return std::string();
  const std::size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// The numbers of a pattern line; false when one is not a number or there are fewer than five.
bool numbers(const std::string& line, std::vector<double>& out)
{
  out.clear();
  std::stringstream in(line);
  std::string item;
  while (std::getline(in, item, ',')) {
    item = trim(item);
    if (item.empty())
      return false;
    char* end = nullptr;
    const double v = std::strtod(item.c_str(), &end);
    // The whole item must be a number: "12x" stops before the terminator and is refused, and so
    // are infinities, NaN and values too large for a double.
    if (end == item.c_str() || *end != '\0' || !std::isfinite(v))
      return false;
    out.push_back(v);
  }
  // The five are the angle, the base point's x and y, and the offset's x and y. Anything after
  // them is a dash length, so a line of exactly five is continuous.
  return out.size() >= 5;
}

bool sameName(const OdString& a, const OdString& b) { return a.iCompare(b) == 0; }
} // namespace

// Walks the text line by line with one pattern open at a time: a line starting with '*' opens a
// pattern, and number lines go to the one opened last. Lines that do not parse are skipped without
// ending the pattern, and patterns left without any line are dropped.
std::vector<std::pair<OdString, OdHatchPattern>> odReadPatternText(const std::string& text)
{
  std::vector<std::pair<OdString, OdHatchPattern>> out;
  std::stringstream in(text);
  std::string line;
  bool open = false;
  std::vector<double> v;
  while (std::getline(in, line)) {
    const std::size_t comment = line.find(';');
    if (comment != std::string::npos)
      line.erase(comment);
    line = trim(line);
    if (line.empty())
      continue;
    if (line[0] == '*') {
      // The previous pattern is complete at this point; if it gathered no valid line, it is taken
      // out again before the next one is added.
      if (open && out.back().second.empty())
        out.pop_back();
      // The name runs from after the star to the first comma, the rest being a description: in
      // "*NET, a grid" the comma is at 4, so three characters are taken. Without a comma the whole
      // rest is the name.
      const std::string name =
        trim(line.substr(1, line.find(',') == std::string::npos ? std::string::npos : line.find(',') - 1));
      // A header without a name closes the section, so its lines are ignored rather than added to
      // the pattern before it.
      open = !name.empty();
      if (open)
        out.emplace_back(OdString(name), OdHatchPattern());
      continue;
    }
    if (!open || !numbers(line, v))
      continue;
    // For example, "45, 0,0, 0,0.125" gives an angle of pi/4, a base at the origin, an offset of
    // 0.125 across the line and no dashes.
    OdHatchPatternLine l;
    l.m_dLineAngle = v[0] * M_PI / 180.0;
    l.m_basePoint = OdGePoint2d(v[1], v[2]);
    l.m_patternOffset = OdGeVector2d(v[3], v[4]);
    l.m_dashes.assign(v.begin() + 5, v.end());
    out.back().second.push_back(l);
  }
  // The last pattern has no header after it to trigger the check for emptiness, so it is made once
  // more here.
  if (open && out.back().second.empty())
    out.pop_back();
  return out;
}

// Both lists go together: with m_read kept, readFile would take a file as already loaded while its
// patterns were gone from the cache.
void OdHatchPatternManager::clear()
{
  m_cache.clear();
  m_read.clear();
}

namespace
{
// The library's own predefined patterns, for a program without acad.pat: imperial sizes in
// inches; the metric forms are 25.4 times as large, the ISO ones the other way round.
struct BuiltinLine
{
  // Laid out like a line of a pattern file: angle in degrees, base point, offset along and across
  // the line. In dashes a negative length is a gap.
  double angle, x, y, dx, dy;
  std::vector<double> dashes;
};
struct BuiltinPattern
{
  const wchar_t* name;
  bool iso; // drawn in millimetres
  std::vector<BuiltinLine> lines;
};
const std::vector<BuiltinPattern>& builtinPatterns()
{
  static const std::vector<BuiltinPattern> patterns = {
    {L"ANSI31", false, {{45, 0, 0, 0, 0.125, {}}}},
    {L"ANSI37", false, {{45, 0, 0, 0, 0.125, {}}, {135, 0, 0, 0, 0.125, {}}}},
    {L"LINE", false, {{0, 0, 0, 0, 0.125, {}}}},
    {L"NET", false, {{0, 0, 0, 0, 0.125, {}}, {90, 0, 0, 0, 0.125, {}}}},
    {L"DASH", false, {{0, 0, 0, 0.125, 0.125, {0.125, -0.125}}}},
    {L"ACAD_ISO02W100", true, {{0, 0, 0, 0, 5, {12, -3}}}},
    {L"ACAD_ISO03W100", true, {{0, 0, 0, 0, 5, {12, -18}}}},
    {L"ACAD_ISO04W100", true, {{0, 0, 0, 0, 5, {24, -3, 0.5, -3}}}},
  };
  return patterns;
}
} // namespace

// Loads all patterns of one file into the cache. True means the file has been read, now or
// earlier, and not that it held a certain name, so callers still look in the cache afterwards.
bool OdHatchPatternManager::readFile(const OdString& file, int type, bool metric)
{
  OdDbHostAppServices* services = dynamic_cast<OdDbHostAppServices*>(m_services);
  if (!services)
    return false;
  const OdString path = services->findFile(file, nullptr, kPatternFile);
  if (path.isEmpty())
    return false;
  // Type 1 files are remembered per unit system and type 2 files without it, in line with the
  // cache lookup, which ignores metric for type 2.
  const OdString key = OdString(type == 2 ? L"2:" : metric ? L"1m:" : L"1i:") + path;
  if (std::find(m_read.begin(), m_read.end(), key) != m_read.end())
    return true;
  std::ifstream in(path.toUtf8(), std::ios::binary);
  if (!in)
    return false;
  std::ostringstream text;
  text << in.rdbuf();
  // Noted once the file has opened, so a file that could not be opened is tried again on the next
  // call.
  m_read.push_back(key);
  for (auto& p : odReadPatternText(text.str())) {
    // The first definition of a name holds, as the file reader finds it first.
    const bool known = std::any_of(m_cache.begin(), m_cache.end(), [&](const Entry& e) {
      return e.type == type && (type == 2 || e.metric == metric) && sameName(e.name, p.first);
    });
    if (!known)
      m_cache.push_back(Entry{type, metric, p.first, std::move(p.second)});
  }
  return true;
}

// Prefers the pattern file the host finds, and turns to the built-in table when that file cannot
// be found or opened.
void OdHatchPatternManager::loadPredefined(bool metric)
{
  if (readFile(metric ? OdString(L"acadiso.pat") : OdString(L"acad.pat"), 1, metric))
    return;
  // The bare prefix, with no path behind it, stands for the built-in table. It keeps the table
  // from being added again on each call.
  const OdString key = metric ? L"1m:" : L"1i:";
  if (std::find(m_read.begin(), m_read.end(), key) != m_read.end())
    return;
  m_read.push_back(key);
  for (const BuiltinPattern& b : builtinPatterns()) {
    // No scaling when the pattern's own unit is the one asked for. ANSI31 asked for in metric gets
    // 25.4, so its spacing of 0.125 becomes 3.175; an ISO spacing of 5 asked for in imperial
    // becomes about 0.197.
    const double factor = b.iso == metric ? 1.0 : metric ? 25.4 : 1.0 / 25.4;
    OdHatchPattern lines;
    for (const BuiltinLine& l : b.lines) {
      OdHatchPatternLine line;
      line.m_dLineAngle = l.angle * M_PI / 180.0;
      line.m_basePoint = OdGePoint2d(l.x * factor, l.y * factor);
      line.m_patternOffset = OdGeVector2d(l.dx * factor, l.dy * factor);
      for (double d : l.dashes)
        line.m_dashes.push_back(d * factor);
      lines.push_back(line);
    }
    m_cache.push_back(Entry{1, metric, OdString(b.name), lines});
  }
}

// Searches from cheap to costly: the checks on the name, the cache, then files named after the
// pattern. The output is assigned when a pattern is found; on eInvalidInput it keeps what the
// caller had in it.
OdResult OdHatchPatternManager::retrievePattern(int patternType, const OdString& name, bool metric,
                                                OdHatchPattern& pattern)
{
  // Every type other than 2 is looked up among the predefined patterns.
  const int type = patternType == 2 ? 2 : 1;
  auto cached = [&]() {
    for (const Entry& e : m_cache)
      if (e.type == type && (type == 2 || e.metric == metric) && sameName(e.name, name)) {
        pattern = e.lines;
        return true;
      }
    return false;
  };
  if (name.isEmpty())
    return eInvalidInput;
  // The name becomes a file name: one that would reach another folder is no pattern's.
  const std::string plain = name.toUtf8();
  if (plain.find_first_of("/\\:") != std::string::npos || plain[0] == '.')
    return eInvalidInput;
  if (type == 1) {
    // The solid fill is predefined and has no lines.
    if (name.iCompare(L"SOLID") == 0) {
      pattern.clear();
      return eOk;
    }
    loadPredefined(metric);
    if (cached())
      return eOk;
  } else if (cached()) {
    return eOk;
  }
  // Pattern names know no case; file systems may: the name as given, then in capitals and small.
  OdString upper = name, lower = name;
  upper.makeUpper();
  lower.makeLower();
  for (const OdString& n : {name, upper, lower}) {
    if (type == 2) {
      // The cache is searched again after the read because the file may hold patterns under other
      // names than its own; in that case the next spelling is tried.
      if (readFile(n + L".pat", 2, metric) && cached())
        return eOk;
      continue;
    }
    // A predefined pattern in a file of its own name.
    OdDbHostAppServices* services = dynamic_cast<OdDbHostAppServices*>(m_services);
    const OdString path = services ? services->findFile(n + L".pat", nullptr, kPatternFile) : OdString();
    if (path.isEmpty())
      continue;
    std::ifstream in(path.toUtf8(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Just the pattern asked for is cached from such a file, and the file is not noted in m_read.
    // Later calls are answered from the cache.
    for (const auto& p : odReadPatternText(text.str()))
      if (sameName(p.first, name)) {
        m_cache.push_back(Entry{1, metric, p.first, p.second});
        pattern = p.second;
        return eOk;
      }
  }
  return eInvalidInput;
}

// Lists what the cache holds. SOLID is added by hand, as it has no cache entry; custom patterns
// show up once retrievePattern has read their files.
void OdHatchPatternManager::patternNames(int patternType, bool metric, std::vector<OdString>& names)
{
  names.clear();
  const int type = patternType == 2 ? 2 : 1;
  if (type == 1) {
    loadPredefined(metric);
    names.push_back(OdString(L"SOLID"));
  }
  for (const Entry& e : m_cache)
    if (e.type == type && (type == 2 || e.metric == metric))
      names.push_back(e.name);
}

// ---------------------------------------------------------------------------------------------
OdDbHatch::OdDbHatch()
{
  // An empty solid hatch. The order of these groups matters: the loops go between the count (91)
  // and the style (75), the pattern between 75 and the seed count (98), and the methods below find
  // their places by these codes.
  setKeptGroups({{100, kPart, {}},
                 {10, "0.0", {}},
                 {20, "0.0", {}},
                 {30, "0.0", {}},
                 {210, "0.0", {}},
                 {220, "0.0", {}},
                 {230, "1.0", {}},
                 {2, "SOLID", {}},
                 {70, "1", {}},
                 {71, "0", {}},
                 {91, "0", {}},
                 {75, "1", {}},
                 {76, "1", {}},
                 {98, "0", {}}});
}

OdString OdDbHatch::patternName() const { return groupString(2, kPart); }
OdDbHatch::HatchPatternType OdDbHatch::patternType() const
{
  // A missing group or an unknown value counts as predefined.
  const OdInt64 t = groupInt(76, 1, kPart);
  return t == 0 ? kUserDefined : t == 2 ? kCustomDefined : kPreDefined;
}
// Stored in degrees, returned in radians; setPatternAngle converts the other way.
double OdDbHatch::patternAngle() const { return groupDouble(52, 0.0, kPart) * M_PI / 180.0; }
double OdDbHatch::patternScale() const { return groupDouble(41, 1.0, kPart); }
bool OdDbHatch::isSolidFill() const { return groupInt(70, 0, kPart) != 0; }
bool OdDbHatch::associative() const { return groupInt(71, 0, kPart) != 0; }
OdDbHatch::HatchStyle OdDbHatch::hatchStyle() const
{
  const OdInt64 s = groupInt(75, 0, kPart);
  return s == 1 ? kOuter : s == 2 ? kIgnore : kNormal;
}
int OdDbHatch::numLoops() const { return static_cast<int>(groupInt(91, 0, kPart)); }
// Each loop opens with one group 92, so the loop is found by counting them. A negative index
// matches no count and ends in the same exception as one that is too large.
int OdDbHatch::loopTypeAt(int index) const
{
  int n = 0;
  for (int k = findGroup(92, kPart); k >= 0; k = findGroup(92, kPart, k + 1), ++n)
    if (n == index)
      return static_cast<int>(
        std::strtol(keptGroups().c_str(static_cast<std::size_t>(k)), nullptr, 10));
  throw OdError_InvalidIndex();
}
OdDbHatch::HatchObjectType OdDbHatch::hatchObjectType() const
{
  return groupInt(450, 0, kPart) != 0 ? kGradientObject : kHatchObject;
}
OdString OdDbHatch::gradientName() const { return groupString(470, kPart); }

namespace
{
// The colours of a gradient follow its count (453): each a value (463), a colour index (63) and
// maybe a true colour (421) that holds over the index.
std::vector<OdCmEntityColor> gradientColors(const OdDbKeptGroupStore& g, int count)
{
  std::vector<OdCmEntityColor> colors;
  if (count < 0)
    return colors;
  // The parameter count is the position of group 453, not its value; the number of colours is read
  // from it here.
  const long wanted = std::strtol(g.c_str(static_cast<std::size_t>(count)), nullptr, 10);
  for (std::size_t k = static_cast<std::size_t>(count) + 1; k < g.size(); ++k) {
    const int code = g.code(k);
    if (code == 463) {
      // Stops at the stated number even if more colours follow.
      if (static_cast<long>(colors.size()) >= wanted)
        break;
      colors.emplace_back(OdCmEntityColor::kByACI);
      // A start value for a colour whose index is missing or outside 1 to 255; a valid 63 or a 421
      // coming later replaces it.
      colors.back().setColorIndex(7);
    } else if (code == 63 && !colors.empty()) {
      const long index = std::strtol(g.c_str(k), nullptr, 10);
      if (index >= 1 && index <= 255)
        colors.back().setColorIndex(static_cast<OdInt16>(index));
    } else if (code == 421 && !colors.empty()) {
      // The colour is one decimal number with red in the high byte: 16711680 is 0xFF0000 and gives
      // 255, 0, 0.
      const unsigned long rgb = std::strtoul(g.c_str(k), nullptr, 10) & 0xFFFFFFu;
      colors.back().setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8),
                           static_cast<OdUInt8>(rgb));
    } else if (code != 63 && code != 421) {
      // Any other code ends the list, while a 63 or 421 ahead of the first 463 has no colour to
      // apply to and is passed over.
      break;
    }
  }
  return colors;
}
} // namespace

int OdDbHatch::numGradientColors() const
{
  return static_cast<int>(gradientColors(keptGroups(), findGroup(453, kPart)).size());
}
OdCmEntityColor OdDbHatch::gradientColorAt(int index) const
{
  const std::vector<OdCmEntityColor> colors = gradientColors(keptGroups(), findGroup(453, kPart));
  if (index < 0 || index >= static_cast<int>(colors.size()))
    throw OdError_InvalidIndex();
  return colors[static_cast<std::size_t>(index)];
}
// Returned as stored, without the conversion from degrees that patternAngle makes.
double OdDbHatch::gradientAngle() const { return groupDouble(460, 0.0, kPart); }
bool OdDbHatch::gradientOneColorMode() const { return groupInt(452, 0, kPart) != 0; }
double OdDbHatch::shadeTintValue() const { return groupDouble(462, 0.0, kPart); }
OdGeVector3d OdDbHatch::normal() const
{
  // A zero vector has no direction, so the Z axis stands in for it; callers get a unit vector in
  // both cases.
  OdGeVector3d n = groupVector(210, kZ, kPart);
  return n.isZeroLength() ? kZ : n.normal();
}
double OdDbHatch::elevation() const { return groupPoint(10, kPart).z; }

int OdDbHatch::afterLoops() const
{
  // The loops hold groups of many codes (even 10 and 70 in their edges): the style group that
  // follows them is the first 75 after the loop count.
  const int count = findGroup(91, kPart);
  const int style = findGroup(75, kPart, count < 0 ? 0 : count + 1);
  return style < 0 ? static_cast<int>(keptGroups().size()) : style;
}

int OdDbHatch::numPatternDefinitions() const
{
  // The search starts behind the loops, so that no group inside them can be taken for the line
  // count.
  const int k = findGroup(78, kPart, afterLoops());
  return k < 0 ? 0
               : static_cast<int>(
                   std::strtol(keptGroups().c_str(static_cast<std::size_t>(k)), nullptr, 10));
}

// Returns the line as it stands in the hatch, already turned, scaled and moved to the origin by
// writePattern, and not as the pattern file defines it. The angle is in radians.
OdHatchPatternLine OdDbHatch::patternDefinitionAt(int index) const
{
  const OdDbKeptGroupStore& g = keptGroups();
  int n = -1;
  OdHatchPatternLine line;
  bool found = false;
  const int start = findGroup(78, kPart, afterLoops());
  // With no group 78 the walk starts at the end, runs over nothing and leads to the exception
  // below.
  for (std::size_t k = start < 0 ? g.size() : static_cast<std::size_t>(start) + 1; k < g.size(); ++k) {
    const int c = g.code(k);
    const double v = std::strtod(g.c_str(k), nullptr);
    if (c == 53) {
      // The next 53 starts the following line, so the wanted one is complete.
      if (found)
        break;
      found = ++n == index;
      if (found)
        line.m_dLineAngle = v * M_PI / 180.0;
      continue;
    }
    // A code that cannot belong to a pattern line ends the list. The dash count (79) is let
    // through but not used: the dashes are the 49s that are there.
    if (c != 43 && c != 44 && c != 45 && c != 46 && c != 79 && c != 49)
      break;
    if (!found)
      continue;
    if (c == 43)
      line.m_basePoint.x = v;
    else if (c == 44)
      line.m_basePoint.y = v;
    else if (c == 45)
      line.m_patternOffset.x = v;
    else if (c == 46)
      line.m_patternOffset.y = v;
    else if (c == 49)
      line.m_dashes.push_back(v);
  }
  if (!found)
    throw OdError_InvalidIndex();
  return line;
}

// Changes the stored angle alone. Lines already written keep their old direction until
// writePattern runs again, for instance through setPattern; the same holds for the scale below.
void OdDbHatch::setPatternAngle(double angle) { setGroupDouble(52, angle * 180.0 / M_PI, kPart); }
void OdDbHatch::setPatternScale(double scale)
{
  // Written as a negated comparison so that NaN is refused along with zero and negative scales.
  if (!(scale > 0.0) || !std::isfinite(scale))
    throw OdError(eInvalidInput);
  setGroupDouble(41, scale, kPart);
}

// Looks up the lines for a name and hands them to writePattern. SOLID becomes predefined whatever
// type is given, and a name that cannot be found throws before the hatch is changed.
void OdDbHatch::setPattern(HatchPatternType type, const OdString& name)
{
  if (name.iCompare(L"SOLID") == 0) {
    writePattern(kPreDefined, L"SOLID", OdHatchPattern());
    return;
  }
  if (type == kUserDefined) {
    // Made from the spacing and doubling, not from a file.
    setGroupText(2, name.toUtf8(), kPart);
    // Name and type are stored first because writeUserLines takes the name back from the hatch.
    setGroupInt(76, 0, kPart);
    writeUserLines();
    return;
  }
  OdDbDatabase* db = database();
  OdDbHostAppServices* services = db ? db->appServices() : nullptr;
  OdHatchPatternManager* manager = services ? services->patternManager() : nullptr;
  OdHatchPatternManagerPtr own;
  // A hatch outside a database, or a host without a manager, gets a temporary one. Without
  // services it finds no files but still has the built-in patterns.
  if (!manager) {
    own = OdHatchPatternManager::createObject();
    own->setApplicationService(services);
    manager = own.get();
  }
  OdHatchPattern lines;
  // Without a database the imperial patterns are taken.
  const bool metric = db && db->getMEASUREMENT() == OdDb::kMetric;
  if (manager->retrievePattern(type, name, metric, lines) != eOk)
    throw OdError(eInvalidInput);
  setPattern(type, name, lines);
}

void OdDbHatch::setPattern(HatchPatternType type, const OdString& name, const OdHatchPattern& lines)
{
  writePattern(type, name, lines);
}

// Replaces all pattern groups in one go. The lines come in as defined, unturned and unscaled; what
// is stored has the hatch's angle, scale and origin worked in.
void OdDbHatch::writePattern(HatchPatternType type, const OdString& name, const OdHatchPattern& lines)
{
  const bool solid = name.iCompare(L"SOLID") == 0;
  // These are read before anything is rewritten, since the groups they come from are among those
  // erased below.
  const double angle = patternAngle();
  const double scale = patternScale();
  const bool doubled = patternDouble();
  setGroupText(2, name.toUtf8(), kPart);
  setGroupInt(70, solid ? 1 : 0, kPart);
  // The copy is taken after the name and fill flag are set; taken earlier, it would undo both when
  // it is put back at the end.
  OdDbKeptGroups g = keptGroups().list();
  // The pattern's groups stand between the loops' end (75, 76) and the seed points (98):
  // angle, scale, double, the line count and the lines.
  std::size_t at = static_cast<std::size_t>(afterLoops());
  if (at < g.size()) {
    ++at; // past 75
  } else {
    // Without a style group there would be no mark for the end of the loops, so one is added.
    g.push_back(OdDbKeptGroup{75, "1", {}});
    at = g.size();
  }
  std::size_t end = at;
  // The old pattern ends at the seed count or at another group that is not part of it: 47, the
  // gradient (450), the next section (100) or extended data (1000 and up).
  while (end < g.size() && g[end].code != 98 && g[end].code != 47 && g[end].code != 450 &&
         g[end].code != 100 && g[end].code < 1000)
    ++end;
  g.erase(g.begin() + static_cast<std::ptrdiff_t>(at), g.begin() + static_cast<std::ptrdiff_t>(end));
  OdDbKeptGroups p;
  p.push_back({76, std::to_string(static_cast<int>(type)), {}});
  // A solid fill gets no lines and also no angle, scale or double group, so patternDouble falls
  // back to m_double afterwards.
  if (!solid) {
    p.push_back({52, oddbFormatReal(angle * 180.0 / M_PI), {}});
    p.push_back({41, oddbFormatReal(scale), {}});
    p.push_back({77, doubled ? "1" : "0", {}});
    p.push_back({78, std::to_string(lines.size()), {}});
    const double c = std::cos(angle), s = std::sin(angle);
    for (const OdHatchPatternLine& l : lines) {
      const double a = l.m_dLineAngle + angle;
      // The base point turns with the hatch; the offset, given along and across its line,
      // turns with the line.
      const OdGePoint2d base((l.m_basePoint.x * c - l.m_basePoint.y * s) * scale + m_origin.x,
                             (l.m_basePoint.x * s + l.m_basePoint.y * c) * scale + m_origin.y);
      const double ca = std::cos(a), sa = std::sin(a);
      // With a hatch angle of 30 degrees and scale 2, a 45 degree line with offset (0, 0.125) is
      // written at 75 degrees with offset (-0.2415, 0.0647): still across the line, and 0.25 long.
      const OdGeVector2d off((l.m_patternOffset.x * ca - l.m_patternOffset.y * sa) * scale,
                             (l.m_patternOffset.x * sa + l.m_patternOffset.y * ca) * scale);
      p.push_back({53, oddbFormatReal(a * 180.0 / M_PI), {}});
      p.push_back({43, oddbFormatReal(base.x), {}});
      p.push_back({44, oddbFormatReal(base.y), {}});
      p.push_back({45, oddbFormatReal(off.x), {}});
      p.push_back({46, oddbFormatReal(off.y), {}});
      p.push_back({79, std::to_string(l.m_dashes.size()), {}});
      for (double d : l.m_dashes)
        p.push_back({49, oddbFormatReal(d * scale), {}});
    }
  }
  g.insert(g.begin() + static_cast<std::ptrdiff_t>(at), p.begin(), p.end());
  setKeptGroups(std::move(g));
}

// Adds a polyline loop. The bulges are either left out altogether or given one per vertex.
void OdDbHatch::appendLoop(int loopType, const std::vector<OdGePoint2d>& vertices,
                           const std::vector<double>& bulges)
{
  if (vertices.size() < 2 || (!bulges.empty() && bulges.size() != vertices.size()))
    throw OdError(eInvalidInput);
  OdDbKeptGroups g = keptGroups().list();
  const std::size_t at = static_cast<std::size_t>(afterLoops());
  OdDbKeptGroups loop;
  // Bit 2 marks the loop as a polyline, and readers choose the layout of its groups by it, so it
  // is set whatever the caller passes.
  loop.push_back({92, std::to_string(loopType | 2), {}});
  loop.push_back({72, bulges.empty() ? "0" : "1", {}});
  loop.push_back({73, "1", {}});
  loop.push_back({93, std::to_string(vertices.size()), {}});
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    loop.push_back({10, oddbFormatReal(vertices[k].x), {}});
    loop.push_back({20, oddbFormatReal(vertices[k].y), {}});
    if (!bulges.empty())
      loop.push_back({42, oddbFormatReal(bulges[k]), {}});
  }
  loop.push_back({97, "0", {}});
  // The place is the style group's, which puts the new loop behind all earlier ones.
  g.insert(g.begin() + static_cast<std::ptrdiff_t>(std::min(at, g.size())), loop.begin(), loop.end());
  setKeptGroups(std::move(g));
  // The count is raised after the groups are put back, because numLoops reads it from the stored
  // groups.
  setGroupInt(91, numLoops() + 1, kPart);
}
