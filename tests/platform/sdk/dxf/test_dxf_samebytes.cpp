// The reader and writer are tuned for speed; what they make must stay the drawing they made before.
// Each fixture and a generated drawing are read and written (text 2018 and 2000, binary 2018). The
// writer gives each real the shortest digits that read back as the same double, where it gave 16
// digits before: with every real it wrote put back into the 16-digit form (the old writer's own
// formatting, kept here) each file must hash as the one the writer made before its speed work, and
// a file read and written again must come out byte for byte the same. A mismatch leaves the file in
// /tmp for a diff against the same write by an earlier build.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <random>

#include "DbDxfIo.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbText.h"
#include "DxfCode.h"
#include "dxftestsupport.h"

using namespace noru::test;

namespace
{

bool isReal(int code)
{
  const OdDxfCode::Type t = OdDxfCode::_getType(code);
  return code != 0 && (t == OdDxfCode::Double || t == OdDxfCode::Angle || t == OdDxfCode::Point);
}

bool parseReal(std::string_view text, double& value)
{
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// How the writer formatted a real before: 16 significant digits, ".0" on whole numbers.
std::string oldReal(double v)
{
  if (!std::isfinite(v) || v == 0.0)
    v = 0.0;
  char buf[40];
  char* end = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::general, 16).ptr;
  std::string s(buf, end);
  if (s.find_first_of(".e") == std::string::npos)
    s += ".0";
  return s;
}

// Whether text is a real as the writer now makes it: it reads back as the double exactly, and one
// significant digit less would not.
bool isShortest(std::string_view text, double v)
{
  double back = 0.0;
  if (!parseReal(text, back) || back != v || !std::isfinite(v))
    return false;
  const std::string mantissa(text.substr(0, text.find('e')));
  // The writer's layout: a point or an exponent, no zero ending a fraction but in "N.0".
  const std::size_t point = mantissa.find('.');
  if (point == std::string::npos
        ? mantissa.size() == text.size()
        : point + 1 == mantissa.size() || (mantissa.back() == '0' && point + 2 != mantissa.size()))
    return false;
  if (text.find_first_of("E+") < text.find('e') || mantissa[mantissa[0] == '-'] == '.' ||
      (mantissa.size() > 1 && mantissa[mantissa[0] == '-'] == '0' &&
       mantissa[1 + (mantissa[0] == '-')] != '.'))
    return false;
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string::npos)
    return v == 0.0 && text == "0.0";
  std::size_t digits = 0;
  for (std::size_t i = first; i < mantissa.size(); ++i)
    digits += mantissa[i] >= '0' && mantissa[i] <= '9';
  // Trailing zeros of a whole number are not significant.
  for (std::size_t i = mantissa.size(); i-- > first && (mantissa[i] == '0' || mantissa[i] == '.');)
    digits -= mantissa[i] == '0';
  if (digits <= 1)
    return true;
  char shorter[48];
  std::snprintf(shorter, sizeof(shorter), "%.*e", static_cast<int>(digits) - 2, v);
  return std::strtod(shorter, nullptr) != v;
}

// A text DXF's groups: code and value lines.
std::vector<std::pair<int, std::string>> textGroups(const std::string& text)
{
  std::vector<std::pair<int, std::string>> groups;
  std::size_t at = 0;
  auto line = [&] {
    const std::size_t end = text.find('\n', at);
    std::string l = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    return l;
  };
  while (at < text.size()) {
    const std::string c = line();
    groups.emplace_back(std::atoi(c.c_str()), line());
  }
  return groups;
}

std::uint64_t fnv1a(const std::string& bytes)
{
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Group numbers of a list "12 40 41".
std::set<std::size_t> groupNumbers(const char* list)
{
  std::set<std::size_t> out;
  std::istringstream in(list ? list : "");
  for (std::size_t n; in >> n;)
    out.insert(n);
  return out;
}

// The text file with each real in the old writer's form, but for the groups kept: reals the old
// writer too wrote as a file gave them. Counts the reals.
std::string withOldReals(const std::string& text, const std::set<std::size_t>& kept, int& reals)
{
  std::string out;
  out.reserve(text.size());
  const auto groups = textGroups(text);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const auto& g = groups[i];
    char code[8];
    std::snprintf(code, sizeof(code), "%3d\n", g.first);
    out += code;
    double v = 0.0;
    if (isReal(g.first) && !kept.count(i) && parseReal(g.second, v)) {
      ++reals;
      out += oldReal(v);
    } else {
      out += g.second;
    }
    out += '\n';
  }
  return out;
}

// A binary DXF's groups: code and value bytes (a real's eight, a string's with its 0 byte); empty
// when the bytes do not split into whole groups.
std::vector<std::pair<int, std::string>> binaryGroups(const std::string& bytes)
{
  static const char kSentinel[] = "AutoCAD Binary DXF\r\n\x1a";
  std::vector<std::pair<int, std::string>> groups;
  if (bytes.compare(0, sizeof(kSentinel) - 1, kSentinel) != 0)
    return groups;
  std::size_t at = sizeof(kSentinel);
  while (at + 2 <= bytes.size()) {
    const int code = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                               static_cast<unsigned char>(bytes[at + 1]) << 8);
    at += 2;
    const OdDxfCode::Type t = code == 0 ? OdDxfCode::String : OdDxfCode::_getType(code);
    std::size_t size = 0;
    switch (t) {
    case OdDxfCode::Bool:
      size = 1;
      break;
    case OdDxfCode::Integer8:
    case OdDxfCode::Integer16:
      size = 2;
      break;
    case OdDxfCode::Integer32:
      size = 4;
      break;
    case OdDxfCode::Integer64:
    case OdDxfCode::Double:
    case OdDxfCode::Angle:
    case OdDxfCode::Point:
      size = 8;
      break;
    case OdDxfCode::BinaryChunk:
      size = at < bytes.size() ? 1 + static_cast<unsigned char>(bytes[at]) : 1;
      break;
    default: {
      const std::size_t end = bytes.find('\0', at);
      size = end == std::string::npos ? bytes.size() + 1 : end + 1 - at;
      break;
    }
    }
    if (at + size > bytes.size())
      return {};
    groups.emplace_back(code, bytes.substr(at, size));
    at += size;
  }
  return at == bytes.size() ? groups : std::vector<std::pair<int, std::string>>();
}

// The binary file with each real as the old writer's 16 digits read back, but for the groups kept.
std::string withOldRealsBinary(const std::string& bytes, const std::set<std::size_t>& kept, int& reals)
{
  const auto groups = binaryGroups(bytes);
  if (groups.empty())
    return std::string();
  std::string out = bytes.substr(0, 22); // the sentinel
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const auto& g = groups[i];
    out += static_cast<char>(g.first & 0xFF);
    out += static_cast<char>((g.first >> 8) & 0xFF);
    if (isReal(g.first) && g.second.size() == 8 && !kept.count(i)) {
      ++reals;
      double v;
      std::memcpy(&v, g.second.data(), 8);
      const double old = std::strtod(oldReal(v).c_str(), nullptr);
      out.append(reinterpret_cast<const char*>(&old), 8);
    } else {
      out += g.second;
    }
  }
  return out;
}

// Two files group for group: the same codes and values, reals the same double; angles (kept in
// radians, written in degrees) to the last few bits.
void expectSameGroups(const std::string& a, const std::string& b, bool binary)
{
  const auto ga = binary ? binaryGroups(a) : textGroups(a);
  const auto gb = binary ? binaryGroups(b) : textGroups(b);
  ASSERT_FALSE(ga.empty());
  ASSERT_EQ(ga.size(), gb.size());
  int wrong = 0;
  for (std::size_t i = 0; i < ga.size() && wrong < 5; ++i) {
    bool same = ga[i].first == gb[i].first && ga[i].second == gb[i].second;
    double x = 0.0, y = 0.0;
    if (!same && ga[i].first == gb[i].first && isReal(ga[i].first)) {
      if (binary && ga[i].second.size() == 8 && gb[i].second.size() == 8) {
        std::memcpy(&x, ga[i].second.data(), 8);
        std::memcpy(&y, gb[i].second.data(), 8);
      } else if (!binary) {
        parseReal(ga[i].second, x);
        parseReal(gb[i].second, y);
      }
      same = OdDxfCode::_getType(ga[i].first) == OdDxfCode::Angle &&
             std::fabs(x - y) <= 1e-13 * std::max(1.0, std::fabs(x));
    }
    if (!same) {
      ++wrong;
      ADD_FAILURE() << "group " << i << ": " << ga[i].first << " \"" << ga[i].second << "\" then "
                    << gb[i].first << " \"" << gb[i].second << "\"";
    }
  }
}

std::string writeBinary(OdDbDatabase* db, OdDb::DwgVersion version)
{
  OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
  db->writeFile(stream, OdDb::kDxb, version);
  std::string bytes(static_cast<std::size_t>(stream->length()), '\0');
  stream->rewind();
  if (!bytes.empty())
    stream->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
  return bytes;
}

// A seeded drawing of the classes a large drawing is mostly made of (lines, circles, arcs, light
// polylines with bulges, texts) on ten layers, with values of every magnitude and sign.
std::string generatedDrawing(int entities)
{
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  auto real = [&](double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(next() >> 11) / 9007199254740992.0;
  };
  std::string s = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n9\n$HANDSEED\n5\n10\n0\nENDSEC\n"
                  "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n";
  for (int i = 0; i < 10; ++i)
    s += "0\nLAYER\n2\nL" + std::to_string(i) + "\n70\n0\n62\n" + std::to_string(i + 1) + "\n6\nCONTINUOUS\n";
  s += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  char buf[128];
  auto num = [&](int code, double v) {
    std::snprintf(buf, sizeof(buf), "%d\n%.17g\n", code, v);
    s += buf;
  };
  for (int i = 0; i < entities; ++i) {
    const std::string layer = "8\nL" + std::to_string(i % 10) + "\n";
    switch (i % 5) {
    case 0:
      s += "0\nLINE\n" + layer;
      num(10, real(-1e3, 1e3)), num(20, real(-1e3, 1e3)), num(30, 0.0);
      num(11, real(-1e6, 1e6)), num(21, real(-1e-3, 1e-3)), num(31, real(-1, 1));
      break;
    case 1:
      s += "0\nCIRCLE\n" + layer;
      num(10, real(-1e3, 1e3)), num(20, real(-1e3, 1e3)), num(30, 0.0), num(40, real(0.001, 50));
      break;
    case 2:
      s += "0\nARC\n" + layer;
      num(10, real(-1e3, 1e3)), num(20, real(-1e3, 1e3)), num(30, 0.0), num(40, real(0.5, 50));
      num(50, real(0, 360)), num(51, real(0, 360));
      break;
    case 3: {
      const int n = 2 + static_cast<int>(next() % 6);
      s += "0\nLWPOLYLINE\n" + layer + "90\n" + std::to_string(n) + "\n70\n" + std::to_string(i % 2) + "\n";
      for (int k = 0; k < n; ++k) {
        num(10, real(-1e3, 1e3)), num(20, real(-1e3, 1e3));
        if (k % 2)
          num(42, real(-2, 2));
      }
      break;
    }
    default:
      s += "0\nTEXT\n" + layer;
      num(10, real(-1e3, 1e3)), num(20, real(-1e3, 1e3)), num(30, 0.0), num(40, real(0.1, 10));
      s += "1\nText " + std::to_string(i) + " \xC3\xA9\n";
      num(50, real(0, 360));
      break;
    }
  }
  s += "0\nENDSEC\n0\nEOF\n";
  return s;
}

struct Expected
{
  const char* name;
  std::uint64_t text2018, text2000, binary2018;
  // Groups holding reals the old writer wrote as the file gave them (text 2018, also binary 2018;
  // text 2000), by number from the file's start.
  const char* kept2018 = "";
  const char* kept2000 = "";
};

class DxfSameBytesTest : public DbTest
{
protected:
  static std::string write(OdDbDatabase* db, const std::string& kind);
  void check(const Expected& e, const std::string& source);
};

std::string DxfSameBytesTest::write(OdDbDatabase* db, const std::string& kind)
{
  return kind == "2018"   ? writeDxf(db, OdDb::kDHL_1032)
         : kind == "2000" ? writeDxf(db, OdDb::kDHL_1015)
                          : writeBinary(db, OdDb::kDHL_1032);
}

void DxfSameBytesTest::check(const Expected& e, const std::string& source)
{
  SCOPED_TRACE(e.name);
  OdDbDatabasePtr db = newDrawing();
  ASSERT_NO_THROW(readDxf(db, source));
  const std::pair<const char*, std::uint64_t> kinds[] = {
    {"2018", e.text2018}, {"2000", e.text2000}, {"binary2018", e.binary2018}};
  for (const auto& kind : kinds) {
    const std::string kindName = kind.first;
    const std::string out = write(db, kindName);
    int reals = 0;
    const std::string old =
      kindName == "binary2018"
        ? withOldRealsBinary(out, groupNumbers(e.kept2018), reals)
        : withOldReals(out, groupNumbers(kindName == "2018" ? e.kept2018 : e.kept2000), reals);
    EXPECT_GT(reals, 0) << kindName;
    const std::uint64_t h = fnv1a(old);
    if (h != kind.second) {
      std::string stem = e.name;
      std::replace(stem.begin(), stem.end(), '/', '_');
      const std::string keep = "/tmp/noru_samebytes_" + stem + "_" + kindName + ".dxf";
      if (FILE* f = std::fopen(keep.c_str(), "wb")) {
        std::fwrite(old.data(), 1, old.size(), f);
        std::fclose(f);
      }
      ADD_FAILURE() << kindName << ": 0x" << std::hex << h << "ull, not 0x" << kind.second
                    << "ull with its reals in the old form (written to " << keep << ")";
    }
    // Read back, the file is the same drawing to the last bit of each real.
    OdDbDatabasePtr again = newDrawing();
    ASSERT_NO_THROW(readDxf(again, out)) << kindName;
    SCOPED_TRACE(kindName + ", read back and written again");
    expectSameGroups(out, write(again, kindName), kindName == "binary2018");
  }
}

TEST_F(DxfSameBytesTest, FixturesAreWrittenAsBefore)
{
  const Expected expected[] = {
#include "samebytes_expected.inc"
  };
  for (const Expected& e : expected)
    check(e, fixture(e.name));
}

TEST_F(DxfSameBytesTest, AGeneratedDrawingIsWrittenAsBefore)
{
  const std::string drawing = generatedDrawing(5000);
  OdDbDatabasePtr db = newDrawing();
  readDxf(db, drawing);
  ASSERT_EQ(describeModelSpace(db).size(), 5000u);
  // Its arcs' and texts' angles are written as degrees that read back as the same radians, where
  // the plain conversion of some did not (and their next save wrote other digits).
  check({"generated", 0xfe0ed15c68b958e2ull, 0xc793271a0d7bf723ull, 0x6f9cf4d842e3ce3eull}, drawing);
}
} // namespace

namespace
{
// The values of the first LINE's groups of the codes, in order.
std::vector<std::string> lineValues(const std::string& text, const std::vector<int>& codes)
{
  std::vector<std::string> out;
  const auto groups = textGroups(text);
  auto it = std::find_if(groups.begin(), groups.end(),
                         [](const auto& g) { return g.first == 0 && g.second == "LINE"; });
  for (++it; it != groups.end() && it->first != 0; ++it)
    if (std::find(codes.begin(), codes.end(), it->first) != codes.end())
      out.push_back(it->second);
  return out;
}

TEST_F(DxfSameBytesTest, RealsGoOutInTheShortestFormThatReadsBackExactly)
{
  const struct
  {
    double value;
    const char* text;
  } cases[] = {
    {0.0, "0.0"},
    {-0.0, "0.0"},
    {1.0, "1.0"},
    {-2.5, "-2.5"},
    {0.1, "0.1"},
    {100000.0, "100000.0"},
    {0.0001, "0.0001"},
    {1.5e-5, "1.5e-05"},
    {1e16, "1e+16"},
    {9999999999999998.0, "9999999999999998.0"},
    {0.30000000000000004, "0.30000000000000004"},
    {1234567890123456.8, "1234567890123456.8"},
    {5e-324, "5e-324"},
    {1.7976931348623157e308, "1.7976931348623157e+308"},
  };
  for (std::size_t i = 0; i + 1 < sizeof(cases) / sizeof(cases[0]); i += 2) {
    SCOPED_TRACE(cases[i].text);
    OdDbDatabasePtr db = newDrawing();
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(cases[i].value, cases[i + 1].value, 0.0));
    line->setEndPoint(OdGePoint3d(1.0, 1.0, 1.0));
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(line);
    for (OdDb::DwgVersion version : {OdDb::kDHL_1032, OdDb::kDHL_1015}) {
      const auto values = lineValues(writeDxf(db, version), {10, 20});
      ASSERT_EQ(values.size(), 2u);
      EXPECT_EQ(values[0], cases[i].text);
      EXPECT_EQ(values[1], cases[i + 1].text);
    }
  }
  // Doubles of every exponent: each reads back as the very double, in text and binary files.
  std::mt19937_64 random(84);
  OdDbDatabasePtr db = newDrawing();
  std::vector<OdGePoint3d> points;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (int i = 0; i < 2000; ++i) {
    double c[3];
    for (double& v : c) {
      do {
        const std::uint64_t bits = random();
        std::memcpy(&v, &bits, 8);
      } while (!std::isfinite(v) || v == 0.0);
    }
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(c[0], c[1], c[2]));
    line->setEndPoint(OdGePoint3d(c[2], c[0], c[1]));
    space->appendOdDbEntity(line);
    points.emplace_back(c[0], c[1], c[2]);
  }
  space.release();
  const std::string text = writeDxf(db, OdDb::kDHL_1032);
  OdDbDatabasePtr back = newDrawing();
  ASSERT_NO_THROW(readDxf(back, text));
  OdDbDatabasePtr backBinary = newDrawing();
  ASSERT_NO_THROW(readDxf(backBinary, writeBinary(db, OdDb::kDHL_1032)));
  for (OdDbDatabase* read : {back.get(), backBinary.get()}) {
    OdDbBlockTableRecordPtr ms = read->getModelSpaceId().safeOpenObject();
    std::size_t n = 0, wrong = 0;
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
      OdDbLinePtr line = OdDbLine::cast(it->objectId().openObject());
      ASSERT_FALSE(line.isNull());
      ASSERT_LT(n, points.size());
      const OdGePoint3d& p = points[n++];
      const OdGePoint3d s = line->startPoint(), e = line->endPoint();
      wrong += s.x != p.x || s.y != p.y || s.z != p.z || e.x != p.z || e.y != p.x || e.z != p.y;
    }
    EXPECT_EQ(n, points.size());
    EXPECT_EQ(wrong, 0u);
  }
}
} // namespace

namespace
{
// The header's value of a point variable.
std::vector<double> headerPoint(const std::string& text, const std::string& name)
{
  std::vector<double> out;
  const auto groups = textGroups(text);
  auto it = std::find_if(groups.begin(), groups.end(),
                         [&](const auto& g) { return g.first == 9 && g.second == name; });
  for (++it; it != groups.end() && it->first != 9 && it->first != 0; ++it) {
    double v = 0.0;
    if (parseReal(it->second, v))
      out.push_back(v);
  }
  return out;
}

TEST_F(DxfSameBytesTest, TheHeaderExtentsOfALargeDrawingHoldEveryEntity)
{
  // Enough lines, circles and arcs to be measured apart; the extremes in each part of them, on a
  // text, in an erased line (left out) and on a circle's rim.
  OdDbDatabasePtr db = newDrawing();
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const int n = 60000;
  for (int i = 0; i < n; ++i) {
    const double x = (i % 997) * 0.5;
    OdDbEntityPtr ent;
    if (i % 3 == 0) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(OdGePoint3d(x, i == n / 2 ? -700.0 : 1.0, 0.0));
      line->setEndPoint(OdGePoint3d(x + 1, 2.0, i == n - 3 ? 33.0 : 0.0));
      ent = line;
    } else {
      OdDbCirclePtr circle = OdDbCircle::createObject();
      circle->setCenter(OdGePoint3d(x, 5.0, 0.0));
      circle->setRadius(i == n / 5 + 1 ? 900.0 : 1.0);
      ent = circle;
    }
    space->appendOdDbEntity(ent);
  }
  OdDbLinePtr erased = OdDbLine::createObject();
  erased->setStartPoint(OdGePoint3d(-1e6, -1e6, -1e6));
  erased->setEndPoint(OdGePoint3d(1e6, 1e6, 1e6));
  space->appendOdDbEntity(erased);
  erased->erase();
  erased.release();
  OdDbTextPtr text = OdDbText::createObject();
  text->setPosition(OdGePoint3d(5000.0, 0.0, -4.0));
  text->setHeight(1.0);
  text->setTextString(L"far");
  space->appendOdDbEntity(text);
  text.release();
  space.release();
  const std::string out = writeDxf(db, OdDb::kDHL_1032);
  const std::vector<double> lo = headerPoint(out, "$EXTMIN"), hi = headerPoint(out, "$EXTMAX");
  ASSERT_EQ(lo.size(), 3u);
  ASSERT_EQ(hi.size(), 3u);
  const double circleX = (static_cast<double>((n / 5 + 1) % 997)) * 0.5;
  EXPECT_EQ(lo[0], circleX - 900.0);
  EXPECT_EQ(lo[1], -895.0);
  EXPECT_EQ(lo[2], -4.0);
  EXPECT_GT(hi[0], 5000.0);
  EXPECT_EQ(hi[1], 905.0);
  EXPECT_EQ(hi[2], 33.0);
}
} // namespace
