// Numbers in DXF values: whatever form a writer gave a coordinate, the reader makes of it the
// double the C++ library's own conversion makes, to the last bit.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "dxftestsupport.h"

using namespace noru::test;

namespace
{
constexpr long kMarker = 7000000;

class DxfNumberTest : public DbTest
{
protected:
  // A drawing of one line per text, each line's start x written as that text.
  static std::string drawingWith(const std::vector<std::string>& texts)
  {
    OdDbDatabasePtr db = newDrawing();
    {
      OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      for (std::size_t i = 0; i < texts.size(); ++i) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(static_cast<double>(kMarker + static_cast<long>(i)), 0, 0));
        line->setEndPoint(OdGePoint3d(1, 1, 0));
        space->appendOdDbEntity(line);
      }
    }
    const std::string written = writeDxf(db, OdDb::kDHL_1032);
    std::string out;
    out.reserve(written.size() + texts.size() * 24);
    std::size_t pos = 0, found = 0;
    bool entities = false;
    std::string previous;
    // Each marker is the value of a line's group 10 in the entities section.
    while (pos < written.size()) {
      std::size_t eol = written.find('\n', pos);
      if (eol == std::string::npos)
        eol = written.size();
      std::string line = written.substr(pos, eol - pos);
      const bool cr = !line.empty() && line.back() == '\r';
      if (cr)
        line.pop_back();
      char* end = nullptr;
      const double value = std::strtod(line.c_str(), &end);
      // Only a value among the markers is turned into an index (a cast of any other may overflow).
      const bool marker =
        value >= kMarker && value < static_cast<double>(kMarker + static_cast<long>(texts.size()));
      const long index = marker ? static_cast<long>(value) - kMarker : -1;
      entities = entities || line == "ENTITIES";
      const bool startX = entities && previous.find_first_not_of(' ') != std::string::npos &&
                          previous.substr(previous.find_first_not_of(' ')) == "10";
      previous = line;
      if (startX && marker && *end == '\0' && value == static_cast<double>(kMarker + index)) {
        out += texts[static_cast<std::size_t>(index)];
        ++found;
      } else {
        out += line;
      }
      out += cr ? "\r\n" : "\n";
      pos = eol + 1;
    }
    EXPECT_EQ(found, texts.size()) << "markers not found in the written drawing";
    return out;
  }

  static std::vector<double> startXs(const std::string& bytes)
  {
    OdDbDatabasePtr db = newDrawing();
    readDxf(db, bytes);
    std::vector<double> xs;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbLinePtr line = OdDbLine::cast(it->objectId().openObject());
      if (!line.isNull())
        xs.push_back(line->startPoint().x);
    }
    return xs;
  }

  static double library(const std::string& text)
  {
    double v = 0;
    const char* begin = text.c_str();
    if (*begin == '+')
      ++begin;
    const auto r = std::from_chars(begin, text.c_str() + text.size(), v);
    EXPECT_TRUE(r.ec == std::errc() && r.ptr == text.c_str() + text.size()) << text;
    return v;
  }

  static void expectSameBits(const std::vector<std::string>& texts)
  {
    const std::vector<double> xs = startXs(drawingWith(texts));
    ASSERT_EQ(xs.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const double expected = library(texts[i]);
      EXPECT_EQ(std::memcmp(&xs[i], &expected, sizeof(double)), 0)
        << texts[i] << " read as " << xs[i] << ", the library makes " << expected;
    }
  }
};

TEST_F(DxfNumberTest, EveryFormAWriterMayUseReadsAsTheLibraryReadsIt)
{
  // Mantissas around the fifteen digits a double holds exactly, exponents around the powers of
  // ten it holds exactly, signs, zeros, and the forms without digits on one side of the point.
  expectSameBits({"0",
                  "-0",
                  "-0.0",
                  "+12.5",
                  "5.",
                  ".5",
                  "-.5",
                  "00012.5000",
                  "0.1",
                  "0.3",
                  "-2.675",
                  "123456789012345",
                  "1234567890123456",
                  "12345678901234567890",
                  "0.000000000000000000000000123",
                  "9007199254740993",
                  "999999999999999.9",
                  "1e22",
                  "1e23",
                  "1e-22",
                  "1e-23",
                  "4.35e-23",
                  "1E+05",
                  "1e-0",
                  "2.5e+10",
                  "1.7976931348623157e308",
                  "4.9e-324",
                  "0.000001234567890123456"});
}

TEST_F(DxfNumberTest, SeededRandomNumbersReadAsTheLibraryReadsThem)
{
  std::mt19937 random(20261230);
  std::vector<std::string> texts;
  for (int n = 0; n < 4000; ++n) {
    std::string digits;
    const int count = 1 + static_cast<int>(random() % 20);
    for (int i = 0; i < count; ++i)
      digits += static_cast<char>('0' + random() % 10);
    std::string text = random() % 3 == 0 ? "-" : "";
    const int point = static_cast<int>(random() % (count + 2)) - 1; // -1: no point
    if (point < 0)
      text += digits;
    else
      text += digits.substr(0, point) + "." + digits.substr(point);
    if (random() % 4 == 0)
      text +=
        (random() % 2 ? "e" : "E") + std::string(random() % 2 ? "-" : "") + std::to_string(random() % 31);
    texts.push_back(text);
  }
  expectSameBits(texts);
}

TEST_F(DxfNumberTest, SeventeenDigitsAndHalfwayValuesReadAsTheLibraryReadsThem)
{
  // Doubles written out in full (17 digits, as most writers give coordinates), 18 and 19 digits,
  // and decimals that lie exactly halfway between two doubles or nearly so.
  std::vector<std::string> texts = {
    "18014398509481986", "18014398509481985", "18014398509481987", "1152921504606847104",
    "1152921504606847103", "1152921504606847105", "9223372036854775807", "9999999999999999999",
    "-446.47840209816803", "0.10000000000000001", "1.0000000000000002", "1.00000000000000011",
    "0.000000001234567890123456789", "123456789.0123456789",
    // Each a hair off a halfway value: rounded twice, it would round the wrong way.
    "18.90683560245682493", "782061190.5777570605", "28001928225.74820900", "25652882.273057485",
    "671901588.6183639169", "2291.71517130433881"};
  std::mt19937_64 random(1230);
  char text[64];
  for (int n = 0; n < 6000; ++n) {
    std::uint64_t bits = (random() % 1100 + 900) << 52 | (random() & ((std::uint64_t(1) << 52) - 1));
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    if (x >= 1e18)
      continue;
    const int places = static_cast<int>(random() % 20);
    if (n % 2)
      std::snprintf(text, sizeof text, "%.17g", random() % 2 ? x : -x);
    else
      std::snprintf(text, sizeof text, "%.*f", places, x);
    if (std::strchr(text, 'e') == nullptr)
      texts.push_back(text);
  }
  expectSameBits(texts);
}
} // namespace
