// The reader and writer are tuned for speed; what they make must stay what they made before. Each
// fixture and a generated drawing are read and written (text 2018 and 2000, binary 2018), and each
// file must hash as the one the writer made before its speed work. A mismatch leaves the file in
// /tmp for a diff against the same write by an earlier build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>

#include "DbDxfIo.h"
#include "dxftestsupport.h"

using namespace noru::test;

namespace
{

std::uint64_t fnv1a(const std::string& bytes)
{
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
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
};

class DxfSameBytesTest : public DbTest
{
protected:
  void check(const Expected& e, const std::string& source);
};

void DxfSameBytesTest::check(const Expected& e, const std::string& source)
{
  SCOPED_TRACE(e.name);
  OdDbDatabasePtr db = newDrawing();
  ASSERT_NO_THROW(readDxf(db, source));
  const std::pair<const char*, std::uint64_t> kinds[] = {
    {"2018", e.text2018}, {"2000", e.text2000}, {"binary2018", e.binary2018}};
  for (const auto& kind : kinds) {
    const std::string kindName = kind.first;
    const std::string out = kindName == "2018"   ? writeDxf(db, OdDb::kDHL_1032)
                            : kindName == "2000" ? writeDxf(db, OdDb::kDHL_1015)
                                                 : writeBinary(db, OdDb::kDHL_1032);
    const std::uint64_t h = fnv1a(out);
    if (h != kind.second) {
      std::string stem = e.name;
      std::replace(stem.begin(), stem.end(), '/', '_');
      const std::string keep = "/tmp/noru_samebytes_" + stem + "_" + kindName + ".dxf";
      if (FILE* f = std::fopen(keep.c_str(), "wb")) {
        std::fwrite(out.data(), 1, out.size(), f);
        std::fclose(f);
      }
      ADD_FAILURE() << kindName << ": 0x" << std::hex << h << "ull, not 0x" << kind.second
                    << "ull (written to " << keep << ")";
    }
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
  check({"generated", 0x3a490365f45c1c67ull, 0x7a31c24c9477b992ull, 0x6dc1c7310974be9full}, drawing);
}
} // namespace
