/*
 * Checks the formatter that turns typed text into points, angles and lengths and writes them back
 * as text. The units, the precision, the UCS and the angle base are taken from the drawing, so
 * tests set them there before they call. Readers return a code and leave their output alone when
 * they refuse a text, which is why outputs start at odd values. Two seeded mutation tests at the
 * end look for texts that slip through with a bad or differing value.
 */
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "OdaDefs.h"
#include "cvyunitsformatter.h"
#include "support/sdk/drawingfixture.h"

namespace
{
double deg(double d) { return d * OdaPI / 180.0; }

// Gives a formatter tied to the fixture's drawing. The base set-up runs first, as the formatter is
// handed the drawing's database.
class UnitsFormatterTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    formatter.SetVyDatabase(db());
  }
  CVyUnitsFormatter formatter;
};
} // namespace

TEST_F(UnitsFormatterTest, TypedPointsAbsoluteRelativeAndPolar)
{
  // A reference other than the origin tells relative from absolute input: "@3,4" must give (4, 5),
  // and "@" alone the reference itself.
  const OdGePoint3d ref(1, 1, 0);
  struct Case
  {
    const wchar_t* text;
    double x, y, z;
  };
  // Polar input is distance<angle: 10<30 is about (8.66, 5), and "@" adds the reference to it.
  const double c30 = 10 * std::cos(deg(30)), s30 = 10 * std::sin(deg(30));
  const std::vector<Case> good = {
    {L"3,4", 3, 4, 0},
    {L" 3 , 4 ", 3, 4, 0},
    {L"3,4,5", 3, 4, 5},
    {L"-2.5,1e1", -2.5, 10, 0},
    {L"@3,4", 4, 5, 0},
    {L"@ 3,4,2", 4, 5, 2},
    {L"@", 1, 1, 0},
    {L"10<30", c30, s30, 0},
    {L"@10<30", 1 + c30, 1 + s30, 0},
    {L"5<90", 0, 5, 0},
    {L"5<N", 0, 5, 0},
  };
  for (const Case& c : good) {
    // Starts away from any expected value, so a z that was not typed must really be written as 0
    // and not just left alone.
    OdGePoint3d p(99, 99, 99);
    ASSERT_EQ(formatter.StringToPoint(p, CVyString(c.text), 0, &ref), CVyUnitsFormatter::kNormal)
      << CVyString(c.text).ansi_str();
    EXPECT_NEAR(p.x, c.x, 1e-9) << CVyString(c.text).ansi_str();
    EXPECT_NEAR(p.y, c.y, 1e-9) << CVyString(c.text).ansi_str();
    EXPECT_NEAR(p.z, c.z, 1e-9) << CVyString(c.text).ansi_str();
  }
  for (const wchar_t* bad :
       {L"", L"3", L"3,4,5,6", L"a,b", L"3,,4", L"10<", L"<30", L"@@1,2", L"3,4x", L"1/0,2"}) {
    OdGePoint3d p(7, 7, 7);
    EXPECT_EQ(formatter.StringToPoint(p, CVyString(bad), 0, &ref), CVyUnitsFormatter::kError)
      << CVyString(bad).ansi_str();
    EXPECT_TRUE(p.isEqualTo(OdGePoint3d(7, 7, 7))) << "a refused text leaves the point";
  }
  // Without a reference "@" counts from the UCS origin.
  OdGePoint3d p;
  ASSERT_EQ(formatter.StringToPoint(p, CVyString(L"@2,3")), CVyUnitsFormatter::kNormal);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(2, 3, 0)));
}

TEST_F(UnitsFormatterTest, WholeNumberCoordinatesReadAsEveryNumberDoes)
{
  // Whole numbers take a shorter way than numbers with a point or an exponent: both give the
  // same double, bit for bit (the sign of zero too), up to the longest whole numbers.
  const std::vector<std::pair<std::wstring, std::wstring>> same = {
    {L"0,-0", L"0.0,-0.0"},
    {L"+7,007", L"7.0,7.0"},
    {L"-12,34,-56", L"-12.0,34.0,-56.0"},
    {L"999999999999999,-999999999999999", L"999999999999999.0,-999999999999999.0"},
    {L"9999999999999999,12345678901234567", L"9999999999999999.0,12345678901234567.0"},
    {L" 3 , 4 ", L"3.0,4.0"},
  };
  // The second text of a pair has a ".0" and so takes the general way. The fifth pair lies above
  // 2^53 = 9007199254740992, where not every whole number fits a double, so both ways must also
  // round alike.
  for (const auto& [whole, general] : same) {
    // The two points start out different, so a coordinate that neither call wrote would show up.
    OdGePoint3d a(1, 1, 1), b(2, 2, 2);
    ASSERT_EQ(formatter.StringToPoint(a, CVyString(whole.c_str())), CVyUnitsFormatter::kNormal);
    ASSERT_EQ(formatter.StringToPoint(b, CVyString(general.c_str())), CVyUnitsFormatter::kNormal);
    const double read[3] = {a.x, a.y, a.z}, expected[3] = {b.x, b.y, b.z};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(read[i], expected[i]) << CVyString(whole.c_str()).ansi_str();
      // 0 and -0 compare equal, so the sign needs a check of its own.
      EXPECT_EQ(std::signbit(read[i]), std::signbit(expected[i])) << CVyString(whole.c_str()).ansi_str();
    }
  }
  // A second sign, or a sign with no digit after it, is no number on the short way either.
  for (const wchar_t* bad : {L"+-1,2", L"1,--2", L"-,2"}) {
    OdGePoint3d p(7, 7, 7);
    EXPECT_EQ(formatter.StringToPoint(p, CVyString(bad)), CVyUnitsFormatter::kError) << CVyString(bad).ansi_str();
  }
}

TEST_F(UnitsFormatterTest, PointsAreTypedInTheCurrentUcs)
{
  // A UCS turned a quarter to the left with its origin at (10, 0).
  db()->setUCSORG(OdGePoint3d(10, 0, 0));
  // The UCS x axis is world +Y and its y axis world -X. So "3,4" is (10, 0) + 3 * (0, 1) + 4 *
  // (-1, 0) = (6, 3).
  db()->setUCSXDIR(OdGeVector3d(0, 1, 0));
  db()->setUCSYDIR(OdGeVector3d(-1, 0, 0));
  OdGePoint3d p;
  ASSERT_EQ(formatter.StringToPoint(p, CVyString(L"3,4")), CVyUnitsFormatter::kNormal);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(6, 3, 0))) << p.x << "," << p.y;
  const OdGePoint3d ref(6, 3, 0);
  ASSERT_EQ(formatter.StringToPoint(p, CVyString(L"@1,0"), 0, &ref), CVyUnitsFormatter::kNormal);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(6, 4, 0))) << "relative moves along the UCS axes";
  EXPECT_TRUE(formatter.PointToUCS(OdGePoint3d(6, 3, 0)).isEqualTo(OdGePoint3d(3, 4, 0)));
  EXPECT_TRUE(
    formatter.PointFromUCS(formatter.PointToUCS(OdGePoint3d(-2, 5, 1))).isEqualTo(OdGePoint3d(-2, 5, 1)));
  EXPECT_EQ(formatter.PointToString(OdGePoint3d(6, 3, 0), false, 2, 2).ansi_str(), "3.00,4.00,0.00");
  // A relative point is written as a vector: it is turned into the UCS axes, but the origin is not
  // taken off. World (0, 1) is one step along the UCS x axis.
  EXPECT_EQ(formatter.PointToString(OdGePoint3d(0, 1, 0), true, 2, 1, L';').ansi_str(), "@1.0;0.0;0.0");
}

TEST_F(UnitsFormatterTest, AngleUnitsZeroToFour)
{
  struct Case
  {
    int aunits;
    int prec;
    double degrees;
    const char* text;
  };
  // Precision picks how far degrees are split: 0 gives degrees, 2 adds minutes, 4 seconds and 5 a
  // decimal of a second. 30.2525 has 0.2525 * 60 = 15.15 minutes, and 0.15 * 60 = 9 seconds.
  // Bearings count from north or south towards east or west: 30 is 90 - 30 = 60 from north, and
  // 250 is 270 - 250 = 20 from south.
  const std::vector<Case> cases = {
    {0, 0, 30, "30"},
    {0, 2, 30.5, "30.50"},
    {1, 0, 30, "30d"},
    {1, 2, 30.5, "30d30'"},
    {1, 4, 30.2525, "30d15'9\""},
    {2, 0, 90, "100g"},
    {2, 2, 30, "33.33g"},
    {3, 4, 30, "0.5236r"},
    {4, 0, 30, "N60dE"},
    {4, 2, 135, "N45d0'W"},
    {4, 0, 90, "N"},
    {4, 0, 250, "S20dW"},
    {4, 4, 300, "S30d0'0\"E"},
    {0, 0, -90, "270"},
    // A full turn after rounding reads 0.
    {0, 0, 359.7, "0"},
    {1, 2, 359.999, "0d0'"},
    {2, 1, 359.999, "0.0g"},
    {1, 5, 10.5, "10d30'0.0\""},
  };
  for (const Case& c : cases) {
    db()->setAUNITS(static_cast<OdInt16>(c.aunits));
    db()->setAUPREC(static_cast<OdInt16>(c.prec));
    EXPECT_EQ(formatter.AngleToString(deg(c.degrees)).ansi_str(), c.text) << "AUNITS " << c.aunits;
    // Reading the text back gives the rounded angle, hence the wide tolerance of 0.6 degrees:
    // 359.7 was written as 0, which is 0.3 away.
    double back = 0;
    ASSERT_EQ(formatter.StringToAngle(back, CVyString(c.text)), CVyUnitsFormatter::kNormal) << c.text;
    // Compared around the circle: 359.7 and 0 are near.
    EXPECT_LT(std::fabs(std::remainder(back * 180 / OdaPI - c.degrees, 360.0)), 0.6) << c.text;
  }

  // Plain numbers are read in the drawing's unit; suffixes say their own.
  struct Read
  {
    int aunits;
    const wchar_t* text;
    double degrees;
  };
  // "50" in grads is 50 * 0.9 = 45 degrees, while "100g" is 90 even where the drawing uses
  // degrees. A negative angle stays negative when read, though -90 is written as 270.
  const std::vector<Read> reads = {
    {0, L"45", 45},
    {2, L"50", 45},
    {3, L"0.5", 0.5 * 180 / OdaPI},
    {1, L"30d15'36\"", 30.26},
    {0, L"100g", 90},
    {0, L"1r", 180 / OdaPI},
    {0, L"-30", -30},
    {4, L"S45dW", 225},
    {0, L"n45de", 45},
    {0, L"W", 180},
    {0, L"30.5", 30.5},
  };
  for (const Read& r : reads) {
    db()->setAUNITS(static_cast<OdInt16>(r.aunits));
    double a = 0;
    ASSERT_EQ(formatter.StringToAngle(a, CVyString(r.text)), CVyUnitsFormatter::kNormal)
      << CVyString(r.text).ansi_str();
    EXPECT_NEAR(a * 180 / OdaPI, r.degrees, 1e-9) << CVyString(r.text).ansi_str();
  }
  // Among these, a bearing over 90 degrees, one without its east or west, and seconds without the
  // closing mark.
  for (const wchar_t* bad : {L"", L"abc", L"30x", L"N95dE", L"N45d", L"30d15'36", L"--3"}) {
    double a = 1.5;
    EXPECT_EQ(formatter.StringToAngle(a, CVyString(bad)), CVyUnitsFormatter::kError)
      << CVyString(bad).ansi_str();
    EXPECT_EQ(a, 1.5);
  }
}

TEST_F(UnitsFormatterTest, OrientationsFollowAngbaseAndAngdir)
{
  // With the base at north and clockwise turning, an orientation is 90 minus the typed angle: 0
  // gives 90 and 90 gives 0. Writing goes the other way, so 0 comes out as "90".
  db()->setANGBASE(deg(90));
  db()->setANGDIR(true); // clockwise
  double a = 0;
  ASSERT_EQ(formatter.StringToOrient(a, CVyString(L"0")), CVyUnitsFormatter::kNormal);
  EXPECT_NEAR(a, deg(90), 1e-12);
  ASSERT_EQ(formatter.StringToOrient(a, CVyString(L"90")), CVyUnitsFormatter::kNormal);
  EXPECT_NEAR(a, 0, 1e-12) << "90 clockwise from north is east";
  EXPECT_EQ(formatter.OrientToString(0).ansi_str(), "90");
  // Bearings are directions: ANGBASE and ANGDIR do not turn them.
  ASSERT_EQ(formatter.StringToOrient(a, CVyString(L"N45dE")), CVyUnitsFormatter::kNormal);
  EXPECT_NEAR(a, deg(45), 1e-12);
  // StringToAngle gives the plain direction of a bearing too, north being 90 degrees.
  ASSERT_EQ(formatter.StringToAngle(a, CVyString(L"N")), CVyUnitsFormatter::kNormal);
  EXPECT_NEAR(a, deg(90), 1e-12);
  db()->setAUNITS(4);
  EXPECT_EQ(formatter.OrientToString(deg(45)).ansi_str(), "N45dE");
  // Polar points use the orientation.
  OdGePoint3d p;
  // An angle of 0 points along ANGBASE, here north, so the distance 2 goes to y.
  ASSERT_EQ(formatter.StringToPoint(p, CVyString(L"2<0")), CVyUnitsFormatter::kNormal);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(0, 2, 0)));
}

TEST_F(UnitsFormatterTest, LinearUnits)
{
  struct Read
  {
    int lunits;
    const wchar_t* text;
    double value;
  };
  // Feet and inches are read in units 3 and 4: 1'-6 1/2" is 12 + 6.5 = 18.5. A hyphen between
  // whole and fraction joins them and does not subtract: 6-1/2 is 6.5. Fractions are also read in
  // decimal units.
  const std::vector<Read> reads = {
    {2, L"3.25", 3.25},     {2, L"-1.5e2", -150},
    {2, L"3/4", 0.75},      {2, L"2 1/2", 2.5},
    {4, L"1'6\"", 18},      {4, L"1'-6 1/2\"", 18.5},
    {4, L"6-1/2", 6.5},     {4, L"2'", 24},
    {3, L"1'-3.5\"", 15.5}, {4, L"6\"", 6},
    {4, L"-1'", -12},       {1, L"1.5E+01", 15},
    {2, L"+2.5", 2.5},      {2, L"0.1", 0.1},
    {2, L"1e-3", 0.001},    {2, L"123456789.125", 123456789.125},
  };
  for (const Read& r : reads) {
    double v = 0;
    ASSERT_EQ(formatter.StringToReal(v, CVyString(r.text), r.lunits), CVyUnitsFormatter::kNormal)
      << CVyString(r.text).ansi_str();
    EXPECT_NEAR(v, r.value, 1e-12) << CVyString(r.text).ansi_str();
  }
  // The value field plays no part here. "1'" is refused because of its unit 2, although feet are
  // fine in unit 4, and "1e999" because it does not fit a double.
  for (const Read& bad : std::vector<Read>{{2, L"1'", 0},
                                           {4, L"1'6\"x", 0},
                                           {2, L"1/0", 0},
                                           {2, L"abc", 0},
                                           {2, L"", 0},
                                           {4, L"1''", 0},
                                           {2, L"1e999", 0},
                                           {2, L"+-1", 0},
                                           {2, L"--1", 0},
                                           {2, L"1.2.3", 0}}) {
    double v = 7;
    EXPECT_EQ(formatter.StringToReal(v, CVyString(bad.text), bad.lunits), CVyUnitsFormatter::kError)
      << CVyString(bad.text).ansi_str();
    EXPECT_EQ(v, 7);
  }
  // Too many digits for the short path: an overflow to infinity is no number either.
  const std::wstring huge = L"1" + std::wstring(400, L'3');
  double v = 7;
  EXPECT_EQ(formatter.StringToReal(v, CVyString(huge), 2), CVyUnitsFormatter::kError);
  EXPECT_EQ(v, 7);
  // The same v goes through both readers in all five angle units, so the one check after the loop
  // covers ten refused calls.
  for (int aunits = 0; aunits < 5; ++aunits) {
    EXPECT_EQ(formatter.StringToAngle(v, CVyString(huge), aunits), CVyUnitsFormatter::kError) << aunits;
    EXPECT_EQ(formatter.StringToOrient(v, CVyString(huge), aunits), CVyUnitsFormatter::kError) << aunits;
  }
  EXPECT_EQ(v, 7);

  struct Write
  {
    int lunits, prec;
    double value;
    const char* text;
  };
  // In units 4 and 5 the precision is a power of two for the denominator, and the fraction is
  // reduced: at 3, a quarter is 2/8 and is written as 1/4. At 0 the inches are rounded whole, so
  // 6.5 becomes 7 and 18.5 reads 1'-7".
  const std::vector<Write> writes = {
    {2, 3, 18.5, "18.500"},     {1, 2, 18.5, "1.85E+01"}, {3, 2, 18.5, "1'-6.50\""},
    {4, 4, 18.5, "1'-6 1/2\""}, {4, 0, 18.5, "1'-7\""},   {4, 3, -30.25, "-2'-6 1/4\""},
    {5, 3, 18.5, "18 1/2"},     {5, 3, 0.375, "3/8"},     {2, 0, 2.6, "3"},
  };
  for (const Write& w : writes)
    EXPECT_EQ(formatter.RealToString(w.value, w.lunits, w.prec).ansi_str(), w.text);

  // The drawing's own units and precision are the defaults.
  db()->setLUNITS(2);
  db()->setLUPREC(1);
  EXPECT_EQ(formatter.RealToString(3.14159).ansi_str(), "3.1");
  // Holds the first good value through both refusals: a number with a fraction, and one beyond the
  // range of a 32-bit int.
  int i = 0;
  EXPECT_EQ(formatter.StringToInt(i, CVyString(L" -42 ")), CVyUnitsFormatter::kNormal);
  EXPECT_EQ(i, -42);
  EXPECT_EQ(formatter.StringToInt(i, CVyString(L"4.2")), CVyUnitsFormatter::kError);
  EXPECT_EQ(formatter.StringToInt(i, CVyString(L"99999999999")), CVyUnitsFormatter::kError);
  EXPECT_EQ(i, -42);
}

// With no database set, decimal units with four places are used, angles are whole degrees, and
// typed points count as world points.
TEST(UnitsFormatterDefaults, WithoutADrawing)
{
  CVyUnitsFormatter formatter;
  EXPECT_EQ(formatter.GetLUNITS(), 2);
  EXPECT_EQ(formatter.RealToString(1.0).ansi_str(), "1.0000");
  EXPECT_EQ(formatter.AngleToString(OdaPI).ansi_str(), "180");
  OdGePoint3d p;
  EXPECT_EQ(formatter.StringToPoint(p, CVyString(L"3,4")), CVyUnitsFormatter::kNormal);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(3, 4, 0)));
}

// Broken typing may be refused or read, but a value that is read must be finite.
TEST_F(UnitsFormatterTest, MutatedTypingNeverGivesABadValue)
{
  const std::vector<std::wstring> seeds = {L"3,4",        L"@3,4,5",     L"10<30",      L"@10<N45d30'E",
                                           L"1'-6 1/2\"", L"30d15'36\"", L"-1.5e2,3/4", L"100g"};
  const std::wstring alphabet = L"0123456789.,<@'\"-+/ edgrNSEW";
  // The standard fixes the sequence of mt19937 for a given seed, so a failing text comes up again
  // on the next run.
  std::mt19937 random(4242);
  int accepted = 0;
  for (int i = 0; i < 4000; ++i) {
    std::wstring text = seeds[random() % seeds.size()];
    // One to three edits per text: an insertion, an erasure or a replacement.
    for (int e = 0, n = 1 + static_cast<int>(random() % 3); e < n; ++e) {
      // The position may be one past the end. That is valid for an insertion, while the other two
      // edits check for it and then do nothing.
      const size_t at = text.empty() ? 0 : random() % (text.size() + 1);
      switch (random() % 3) {
      case 0:
        text.insert(at, 1, alphabet[random() % alphabet.size()]);
        break;
      case 1:
        if (at < text.size())
          text.erase(at, 1);
        break;
      default:
        if (at < text.size())
          text[at] = alphabet[random() % alphabet.size()];
        break;
      }
    }
    // Length units run from 1 to 5, angle units from 0 to 4, so the remainders are shifted for the
    // first only.
    db()->setLUNITS(static_cast<OdInt16>(1 + random() % 5));
    db()->setAUNITS(static_cast<OdInt16>(random() % 5));
    OdGePoint3d p;
    const int r = formatter.StringToPoint(p, CVyString(text));
    ASSERT_TRUE(r == CVyUnitsFormatter::kNormal || r == CVyUnitsFormatter::kError);
    if (r == CVyUnitsFormatter::kNormal) {
      ++accepted;
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    double v = 0;
    if (formatter.StringToReal(v, CVyString(text)) == CVyUnitsFormatter::kNormal) {
      EXPECT_TRUE(std::isfinite(v));
    }
    if (formatter.StringToAngle(v, CVyString(text)) == CVyUnitsFormatter::kNormal) {
      EXPECT_TRUE(std::isfinite(v));
    }
  }
  // Keeps the test meaningful: if nearly all texts were refused, the checks for finite values
  // would hardly run.
  EXPECT_GT(accepted, 100);
}

// A point of plain numbers is read the way each of its coordinates is read on its own, in every
// length unit: seeded mutations of script-like points against the coordinate reader.
TEST_F(UnitsFormatterTest, PlainPointsReadAsTheirCoordinates)
{
  const std::vector<std::wstring> seeds = {L"12,0",     L"-3.5,+4",   L" 1 , 2 , 3 ", L"1.,.5",
                                           L"1e3,2E-1", L"7,8,9",     L"1e,2",        L"\t4,5\t",
                                           L"1'2,3",    L"1-1/2,2\"", L"0,-0"};
  const std::wstring alphabet = L"0123456789.,+-eE \t/'\"";
  std::mt19937 random(53);
  int accepted = 0;
  for (int i = 0; i < 4000; ++i) {
    std::wstring text = seeds[random() % seeds.size()];
    // Zero to two edits, so some of the seeds go through unchanged.
    for (int e = 0, n = static_cast<int>(random() % 3); e < n; ++e) {
      const size_t at = random() % (text.size() + 1);
      // At the end there is no character to replace, so an insertion is made there.
      if (random() % 2 == 0 || at == text.size())
        text.insert(at, 1, alphabet[random() % alphabet.size()]);
      else
        text[at] = alphabet[random() % alphabet.size()];
    }
    db()->setLUNITS(static_cast<OdInt16>(1 + random() % 5));
    std::vector<double> coordinates;
    bool readable = true;
    // Splits at the commas and reads the pieces one by one, which builds the expected answer
    // without StringToPoint. The drawing's length unit set above applies to both readers.
    for (size_t start = 0;;) {
      const size_t comma = text.find(L',', start);
      double v = 0.0;
      // For the last piece comma is npos, and substr cuts the oversized length at the end of the
      // text. Once a piece is unreadable, later ones are no longer read.
      readable = readable && formatter.StringToReal(v, CVyString(text.substr(start, comma - start))) ==
                               CVyUnitsFormatter::kNormal;
      // Added even when the piece was not readable, so that the size remains the number of pieces.
      coordinates.push_back(v);
      if (comma == std::wstring::npos)
        break;
      start = comma + 1;
    }
    // A point takes two or three coordinates: "7" and "1,2,3,4" are refused although their pieces
    // read well.
    readable = readable && coordinates.size() >= 2 && coordinates.size() <= 3;
    OdGePoint3d p(7, 7, 7);
    const int r = formatter.StringToPoint(p, CVyString(text));
    // Compared both ways: the point reader must neither refuse what the pieces allow nor accept
    // what they do not.
    ASSERT_EQ(r, readable ? CVyUnitsFormatter::kNormal : CVyUnitsFormatter::kError)
      << CVyString(text).ansi_str();
    if (!readable)
      continue;
    ++accepted;
    // A missing z is expected as 0.
    coordinates.resize(3, 0.0);
    // Exact equality is meant: both ways must end in the same double, with no tolerance for a
    // second way of rounding.
    EXPECT_EQ(p.x, coordinates[0]) << CVyString(text).ansi_str();
    EXPECT_EQ(p.y, coordinates[1]) << CVyString(text).ansi_str();
    EXPECT_EQ(p.z, coordinates[2]) << CVyString(text).ansi_str();
  }
  // More than an eighth of the 4000 texts must be read as points, or the comparison of coordinates
  // would say little.
  EXPECT_GT(accepted, 500);
}
