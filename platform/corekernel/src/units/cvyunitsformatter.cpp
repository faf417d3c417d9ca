/*
 * Converts lengths, angles and points between text and numbers, following the unit settings of a
 * database or fixed defaults when there is none. The reading side is built from small scanners
 * that take a position and move it past what they read; their callers then check that nothing is
 * left over. Points are read in the user coordinate system and returned in world coordinates, and
 * written the other way round. StringToPoint first tries a fast path for plain coordinates and
 * falls back to the general scanners. A negative unit or precision argument means the database's
 * setting.
 */
#include "cvyunitsformatter.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "DbDatabase.h"
#include "OdaDefs.h"

namespace
{
constexpr double kTwoPi = 2.0 * OdaPI;

std::wstring trimmed(const std::wstring& text)
{
  size_t b = 0, e = text.size();
  while (b < e && std::iswspace(text[b]))
    ++b;
  while (e > b && std::iswspace(text[e - 1]))
    --e;
  return text.substr(b, e - b);
}

// ASCII digits only, unlike the wide character functions of the library: the fast paths store
// these characters in a char buffer.
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Typed numbers always use the point, whatever the system's locale; NaN when unreadable.
double cNumber(const std::wstring& text)
{
  // The scanners hand over plain ASCII digits: those are read without a detour through QString
  // (points of a script come by the thousand); anything else takes the general path below.
  char ascii[64];
  if (!text.empty() && text.size() < sizeof ascii) {
    std::size_t n = 0;
    for (const wchar_t c : text) {
      if (c <= 0 || c >= 0x80)
        break;
      ascii[n++] = static_cast<char>(c);
    }
    // One sign at most: "+-1" is no number.
    const char* begin = ascii[0] == '+' ? ascii + 1 : ascii;
    if (n == text.size() && !(begin != ascii && begin < ascii + n && (*begin == '-' || *begin == '+'))) {
      double value = 0.0;
      // from_chars accepts no leading plus, which is why begin steps over it. It also stops
      // quietly at the first character it cannot use, so ptr must have reached the end: "12x" is
      // not 12.
      const std::from_chars_result read = std::from_chars(begin, ascii + n, value);
      if (read.ec == std::errc() && read.ptr == ascii + n && std::isfinite(value))
        return value;
    }
  }
  bool ok = false;
  const double v = QString::fromStdWString(text).toDouble(&ok);
  // Hundreds of digits overflow to infinity, which Qt may still call read.
  return ok && std::isfinite(v) ? v : std::nan("");
}

// Digits with an optional decimal part, no sign, no exponent.
bool readUnsigned(const std::wstring& t, size_t& pos, double& value)
{
  // Works on a copy of the position, so pos and value change only on success. "5." and ".5" are
  // numbers, a lone "." is not.
  size_t p = pos;
  bool digits = false;
  while (p < t.size() && isDigit(t[p])) {
    ++p;
    digits = true;
  }
  if (p < t.size() && t[p] == L'.') {
    ++p;
    while (p < t.size() && isDigit(t[p])) {
      ++p;
      digits = true;
    }
  }
  if (!digits)
    return false;
  const double v = cNumber(t.substr(pos, p - pos));
  if (!std::isfinite(v))
    return false;
  value = v;
  pos = p;
  return true;
}

// "a", "a/b", "w a/b" or "w-a/b" (whole and fraction).
bool readMixed(const std::wstring& t, size_t& pos, double& value)
{
  double whole = 0.0;
  size_t p = pos;
  if (!readUnsigned(t, p, whole))
    return false;
  // What was read as the whole number turns out to be the numerator: "3/4" gives 3 / 4 = 0.75.
  if (p < t.size() && t[p] == L'/') {
    size_t q = p + 1;
    double den = 0.0;
    if (!readUnsigned(t, q, den) || den == 0.0)
      return false;
    value = whole / den;
    pos = q;
    return true;
  }
  // A fraction after a blank or a dash belongs to the whole number.
  if (p < t.size() && (t[p] == L' ' || t[p] == L'-')) {
    size_t q = p + 1;
    double num = 0.0, den = 0.0;
    // "2-1/2" gives 2 + 1 / 2 = 2.5. Without a slash after the second number the blank or dash is
    // left unread and only the whole number counts; with a slash, a missing or zero denominator
    // fails the whole text.
    if (readUnsigned(t, q, num) && q < t.size() && t[q] == L'/') {
      ++q;
      if (readUnsigned(t, q, den) && den != 0.0) {
        value = whole + num / den;
        pos = q;
        return true;
      }
      return false;
    }
  }
  value = whole;
  pos = p;
  return true;
}

bool parseLength(const std::wstring& text, int lunits, double& result)
{
  const std::wstring t = trimmed(text);
  if (t.empty())
    return false;
  size_t pos = 0;
  double sign = 1.0;
  if (t[pos] == L'-' || t[pos] == L'+') {
    sign = t[pos] == L'-' ? -1.0 : 1.0;
    ++pos;
  }
  // Plain and scientific numbers in every unit.
  {
    // Starts at 0 and not at pos, because ReadDouble takes the sign itself. A text it reads only
    // in part, such as "1 1/2", goes on to the scanners below.
    size_t p = 0;
    double v = 0.0;
    if (CVyUnitsFormatter::ReadDouble(t, p, v) && p == t.size()) {
      result = v;
      return true;
    }
  }
  const bool feetInches =
    lunits == CVyUnitsFormatter::kEngineering || lunits == CVyUnitsFormatter::kArchitectural;
  double first = 0.0;
  if (!readMixed(t, pos, first))
    return false;
  // Fractions without marks are accepted in every unit: "-1 1/2" gives -1.5.
  if (pos == t.size()) {
    result = sign * first;
    return true;
  }
  if (!feetInches)
    return false;
  // Inches are the unit of the result, so the number is taken unscaled, and the mark has to end
  // the text.
  if (t[pos] == L'"') {
    if (pos + 1 != t.size())
      return false;
    result = sign * first;
    return true;
  }
  if (t[pos] != L'\'')
    return false;
  ++pos;
  // For 5'-6 1/2" first is 5 and inches becomes 6.5, which makes 5 * 12 + 6.5 = 66.5. The inches
  // may be absent, and so may their closing mark.
  double inches = 0.0;
  if (pos < t.size()) {
    if (t[pos] == L'-' || t[pos] == L' ')
      ++pos;
    if (!readMixed(t, pos, inches))
      return false;
    if (pos < t.size() && t[pos] == L'"')
      ++pos;
    if (pos != t.size())
      return false;
  }
  result = sign * (first * 12.0 + inches);
  return true;
}

// Degrees from "30", "30d", "30d15'", "30d15'10\"" (and "30.5").
bool parseDms(const std::wstring& t, size_t& pos, double& degrees)
{
  double d = 0.0;
  if (!readUnsigned(t, pos, d))
    return false;
  degrees = d;
  if (pos >= t.size() || (t[pos] != L'd' && t[pos] != L'D' && t[pos] != 0xB0))
    return true;
  ++pos;
  // Minutes and seconds count only with their marks. In "30d15" the position stays behind the d,
  // and the caller refuses the text because of what is left. With all marks, 30d15'10" is 30 + 15
  // / 60 + 10 / 3600, about 30.25278.
  size_t p = pos;
  double m = 0.0;
  if (readUnsigned(t, p, m) && p < t.size() && t[p] == L'\'') {
    degrees += m / 60.0;
    pos = ++p;
    double s = 0.0;
    if (readUnsigned(t, p, s) && p < t.size() && t[p] == L'"') {
      degrees += s / 3600.0;
      pos = ++p;
    }
  }
  return true;
}

double normalized(double a)
{
  // fmod keeps the sign of its argument, so a negative angle needs one more turn: -90 degrees
  // becomes 270. A tiny negative angle can round up to the full turn itself; the formatting
  // functions bring that back to 0.
  a = std::fmod(a, kTwoPi);
  if (a < 0)
    a += kTwoPi;
  return a;
}

QString fixed(double v, int prec) { return QString::number(v, 'f', prec); }

int clampPrec(int prec) { return std::clamp(prec, 0, 8); }

// Degrees as d, d m' or d m' s" by precision, rounded once in the smallest part shown.
// Degrees as d, d m' or d m' s" by precision, rounded once in the smallest part shown; a full
// turn after rounding reads 0 when wrap is set.
QString dms(double degrees, int prec, bool wrap)
{
  // Precision 0 shows degrees, 1 and 2 add minutes, 3 and 4 add whole seconds, and each step above
  // 4 adds one decimal to the seconds.
  const int decimals = std::max(0, prec - 4);
  const double perDegree = prec <= 0 ? 1.0 : prec <= 2 ? 60.0 : 3600.0 * std::pow(10.0, decimals);
  // Rounding a single count of the smallest part carries over into the larger ones. At precision
  // 2, 29.9999 degrees are 1799.994 minutes, rounded to 1800, which reads 30d0' and not 29d60'.
  long long count = std::llround(degrees * perDegree);
  const long long turn = std::llround(360.0 * perDegree);
  if (wrap && count >= turn)
    count -= turn;
  if (prec <= 0)
    return QString::number(count) + "d";
  if (prec <= 2)
    return QString("%1d%2'").arg(count / 60).arg(count % 60);
  const long long scale = std::llround(std::pow(10.0, decimals));
  const long long wholeSeconds = count / scale;
  // At precision 4, 30.25278 degrees give a count of 108910: 10 seconds here, then 15 minutes and
  // 30 degrees below.
  const double seconds = static_cast<double>(wholeSeconds % 60) + static_cast<double>(count % scale) / scale;
  return QString("%1d%2'%3\"")
    .arg(wholeSeconds / 3600)
    .arg((wholeSeconds / 60) % 60)
    .arg(fixed(seconds, decimals));
}

// A value of a full turn after rounding to prec decimals reads 0.
QString turnValue(double value, double full, int prec)
{
  const double scale = std::pow(10.0, prec);
  double rounded = std::round(value * scale) / scale;
  // The full turn is rounded like the value, as 2 pi is no round number: at precision 2 it is
  // 6.28, so 6.279 reads 0.00. In degrees, 359.97 at precision 1 becomes 360.0 and reads 0.0.
  if (rounded >= std::round(full * scale) / scale)
    rounded = 0.0;
  return fixed(rounded, prec);
}
// "x,y" or "x,y,z" of plain numbers (an optional sign, digits with an optional decimal part, an
// optional exponent), blanks around each: what a script's points are made of. They read as the
// general path reads them in every unit; anything else is left to it.
bool plainCoordinates(const std::wstring& text, double (&c)[3], int& n)
{
  // On false, c and n may already hold part of the text, so the caller must not use them.
  char ascii[64];
  const wchar_t* p = text.data();
  const wchar_t* const end = p + text.size();
  n = 0;
  while (true) {
    while (p < end && (*p == L' ' || *p == L'\t'))
      ++p;
    std::size_t len = 0;
    const wchar_t* const first = p;
    if (p < end && (*p == L'-' || *p == L'+'))
      ++p;
    bool digits = false;
    // The whole part's value, read on the way (wrapping past 15 digits, where it is not used):
    // most coordinates have nothing else.
    unsigned long long whole = 0;
    const wchar_t* const digitsStart = p;
    while (p < end && isDigit(*p))
      whole = whole * 10 + static_cast<unsigned>(*p - L'0'), ++p, digits = true;
    const wchar_t* const wholeEnd = p;
    if (p < end && *p == L'.') {
      ++p;
      while (p < end && isDigit(*p))
        ++p, digits = true;
    }
    if (!digits)
      return false;
    if (p < end && (*p == L'e' || *p == L'E')) {
      const wchar_t* q = p + 1;
      if (q < end && (*q == L'-' || *q == L'+'))
        ++q;
      // An exponent sign without digits is no plain number; the general path decides about such a
      // text.
      if (q == end || !isDigit(*q))
        return false;
      while (q < end && isDigit(*q))
        ++q;
      p = q;
    }
    // Both checks come before anything is stored: the number has to fit into ascii, and a fourth
    // coordinate would be written past the end of c.
    if (static_cast<std::size_t>(p - first) >= sizeof ascii || n == 3)
      return false;
    double value = 0.0;
    if (wholeEnd == p && p - digitsStart <= 15) {
      // A whole number of up to 15 digits is exact in a double: it is the value from_chars
      // would round to (and "-0" is -0 as there).
      value = *first == L'-' ? -static_cast<double>(whole) : static_cast<double>(whole);
    } else {
      for (const wchar_t* q = first; q < p; ++q)
        ascii[len++] = static_cast<char>(*q);
      const char* begin = ascii[0] == '+' ? ascii + 1 : ascii;
      const std::from_chars_result read = std::from_chars(begin, ascii + len, value);
      if (read.ec != std::errc() || read.ptr != ascii + len || !std::isfinite(value))
        return false;
    }
    c[n++] = value;
    while (p < end && (*p == L' ' || *p == L'\t'))
      ++p;
    // A single number is no point. After a trailing comma the loop runs once more, finds no digits
    // and refuses the text.
    if (p == end)
      return n >= 2;
    if (*p != L',')
      return false;
    ++p;
  }
}
} // namespace

CVyUnitsFormatter::CVyUnitsFormatter() = default;
CVyUnitsFormatter::CVyUnitsFormatter(OdDbDatabase* db) : m_db(db) {}
CVyUnitsFormatter::~CVyUnitsFormatter() = default;

// Without a database: decimal lengths with 4 places, whole degrees, and angles counted
// counter-clockwise from 0.
int CVyUnitsFormatter::GetLUNITS() const { return m_db ? m_db->getLUNITS() : static_cast<int>(kDecimal); }
int CVyUnitsFormatter::GetLUPREC() const { return m_db ? m_db->getLUPREC() : 4; }
int CVyUnitsFormatter::GetAUNITS() const { return m_db ? m_db->getAUNITS() : static_cast<int>(kDegrees); }
int CVyUnitsFormatter::GetAUPREC() const { return m_db ? m_db->getAUPREC() : 0; }
double CVyUnitsFormatter::GetANGBASE() const { return m_db ? m_db->getANGBASE() : 0.0; }
bool CVyUnitsFormatter::GetANGDIR() const { return m_db ? m_db->getANGDIR() : false; }

bool CVyUnitsFormatter::ReadDouble(const std::wstring& t, size_t& pos, double& value)
{
  size_t p = pos;
  if (p < t.size() && (t[p] == L'-' || t[p] == L'+'))
    ++p;
  // Only checks the form and finds the end of the digits; the value is read again below together
  // with sign and exponent.
  double magnitude = 0.0;
  if (!readUnsigned(t, p, magnitude))
    return false;
  if (p < t.size() && (t[p] == L'e' || t[p] == L'E')) {
    size_t q = p + 1;
    if (q < t.size() && (t[q] == L'-' || t[q] == L'+'))
      ++q;
    // An e without digits behind it is left unread: "5e" gives 5 with the position on the e, which
    // callers that expect the end of the text then refuse.
    if (q < t.size() && isDigit(t[q])) {
      while (q < t.size() && isDigit(t[q]))
        ++q;
      p = q;
    }
  }
  const double v = cNumber(t.substr(pos, p - pos));
  // A number too large for a double, such as 1e999, comes back from cNumber as NaN, and pos and
  // value stay as they were.
  if (!std::isfinite(v))
    return false;
  value = v;
  pos = p;
  return true;
}

int CVyUnitsFormatter::StringToReal(double& value, const CVyString& text, int lunits) const
{
  if (lunits < 0)
    lunits = GetLUNITS();
  double v = 0.0;
  // value is written only after the whole text has been read, so a caller's default survives an
  // error.
  if (!parseLength(text.str(), lunits, v) || !std::isfinite(v))
    return kError;
  value = v;
  return kNormal;
}

int CVyUnitsFormatter::StringToInt(int& value, const CVyString& text) const
{
  const std::wstring t = trimmed(text.str());
  size_t p = 0;
  if (p < t.size() && (t[p] == L'-' || t[p] == L'+'))
    ++p;
  if (p == t.size())
    return kError;
  // stoll would stop at the first other character and return what it had, so the digits are
  // checked beforehand.
  for (size_t i = p; i < t.size(); ++i)
    if (!isDigit(t[i]))
      return kError;
  try {
    // Read in the wider type so that the range can be tested: 2147483648 is one too many and is
    // refused. Still longer numbers make stoll throw, which ends in the same error.
    const long long v = std::stoll(t);
    if (v < INT32_MIN || v > INT32_MAX)
      return kError;
    value = static_cast<int>(v);
  } catch (const std::exception&) {
    return kError;
  }
  return kNormal;
}

int CVyUnitsFormatter::parseAngle(double& radians, const std::wstring& text, int aunits,
                                  bool* isBearing) const
{
  if (isBearing)
    *isBearing = false;
  const std::wstring t = trimmed(text);
  if (t.empty())
    return kError;
  const wchar_t head = static_cast<wchar_t>(std::towupper(t[0]));
  // Surveyor bearings: N, S, E, W alone, or N|S angle E|W.
  if (t.size() == 1 && (head == L'N' || head == L'S' || head == L'E' || head == L'W')) {
    radians = head == L'E' ? 0.0 : head == L'N' ? OdaPI2 : head == L'W' ? OdaPI : 3 * OdaPI2;
    if (isBearing)
      *isBearing = true;
    return kNormal;
  }
  if (head == L'N' || head == L'S') {
    size_t pos = 1;
    while (pos < t.size() && t[pos] == L' ')
      ++pos;
    double bearing = 0.0;
    if (!parseDms(t, pos, bearing))
      return kError;
    while (pos < t.size() && t[pos] == L' ')
      ++pos;
    // Exactly one character, the E or W, may be left, and a bearing never leans more than 90
    // degrees from north or south.
    if (pos + 1 != t.size() || bearing > 90.0)
      return kError;
    const wchar_t tail = static_cast<wchar_t>(std::towupper(t[pos]));
    if (tail != L'E' && tail != L'W')
      return kError;
    double deg;
    // Turns the bearing into degrees counter-clockwise from east: N30E is 90 - 30 = 60, and S30W
    // is 270 - 30 = 240.
    if (head == L'N')
      deg = tail == L'E' ? 90.0 - bearing : 90.0 + bearing;
    else
      deg = tail == L'E' ? 270.0 + bearing : 270.0 - bearing;
    radians = deg * OdaPI / 180.0;
    if (isBearing)
      *isBearing = true;
    return kNormal;
  }
  size_t pos = 0;
  double sign = 1.0;
  if (t[pos] == L'-' || t[pos] == L'+') {
    sign = t[pos] == L'-' ? -1.0 : 1.0;
    ++pos;
  }
  const size_t start = pos;
  double v = 0.0;
  if (!readUnsigned(t, pos, v))
    return kError;
  // A bare number is in the unit given by aunits: 100 in grads is 100 * pi / 200, a right angle.
  // Units other than grads and radians read it as degrees.
  if (pos == t.size()) {
    switch (aunits) {
    case kGrads:
      radians = sign * v * OdaPI / 200.0;
      break;
    case kRadians:
      radians = sign * v;
      break;
    default:
      radians = sign * v * OdaPI / 180.0;
      break;
    }
    return kNormal;
  }
  // A closing g or r overrides aunits, so "100g" is a right angle in a drawing set to degrees as
  // well.
  const wchar_t suffix = static_cast<wchar_t>(std::towlower(t[pos]));
  if ((suffix == L'g' || suffix == L'r') && pos + 1 == t.size()) {
    radians = sign * (suffix == L'g' ? v * OdaPI / 200.0 : v);
    return kNormal;
  }
  // Goes back behind the sign, because parseDms reads the degrees itself.
  pos = start;
  double degrees = 0.0;
  if (!parseDms(t, pos, degrees) || pos != t.size())
    return kError;
  radians = sign * degrees * OdaPI / 180.0;
  return kNormal;
}

int CVyUnitsFormatter::StringToAngle(double& radians, const CVyString& text, int aunits) const
{
  if (aunits < 0)
    aunits = GetAUNITS();
  double a = 0.0;
  bool bearing = false;
  // Hundreds of digits overflow to infinity: no angle.
  if (parseAngle(a, text.str(), aunits, &bearing) != kNormal || !std::isfinite(a))
    return kError;
  // A bearing names a direction: it is counter-clockwise from east whatever ANGDIR says.
  radians = GetANGDIR() && !bearing ? -a : a;
  return kNormal;
}

int CVyUnitsFormatter::StringToOrient(double& radians, const CVyString& text, int aunits) const
{
  if (aunits < 0)
    aunits = GetAUNITS();
  // With ANGBASE at 90 degrees and a clockwise ANGDIR, "30" gives 90 - 30 = 60 degrees, while the
  // bearing N30E gives 60 whatever these settings are.
  double a = 0.0;
  bool bearing = false;
  // Hundreds of digits overflow to infinity: no angle.
  if (parseAngle(a, text.str(), aunits, &bearing) != kNormal || !std::isfinite(a))
    return kError;
  // Bearings are absolute directions; other angles count from ANGBASE in ANGDIR's sense.
  radians = bearing ? normalized(a) : normalized(GetANGBASE() + (GetANGDIR() ? -a : a));
  return kNormal;
}

OdGeMatrix3d CVyUnitsFormatter::UcsToWorld() const
{
  OdGeMatrix3d m;
  if (!m_db)
    return m;
  OdGeVector3d x = m_db->getUCSXDIR(), y = m_db->getUCSYDIR();
  // Axes without length or along the same line span no plane, and their cross product could not be
  // normalized. The identity is returned in that case, so points pass unchanged.
  if (x.isZeroLength() || y.isZeroLength() || x.isParallelTo(y))
    return m;
  x.normalize();
  y.normalize();
  m.setCoordSystem(m_db->getUCSORG(), x, y, x.crossProduct(y).normalize());
  return m;
}

OdGePoint3d CVyUnitsFormatter::PointToUCS(const OdGePoint3d& world) const
{
  return UcsToWorld().inverse() * world;
}

OdGePoint3d CVyUnitsFormatter::PointFromUCS(const OdGePoint3d& ucs) const { return UcsToWorld() * ucs; }

namespace
{
// Exactly the world system (a tolerance would move points by what it lets pass).
bool worldSystem(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y)
{
  return origin.x == 0.0 && origin.y == 0.0 && origin.z == 0.0 && x.x == 1.0 && x.y == 0.0 && x.z == 0.0 &&
         y.x == 0.0 && y.y == 1.0 && y.z == 0.0;
}
} // namespace

int CVyUnitsFormatter::StringToPoint(OdGePoint3d& point, const CVyString& text, int,
                                     const OdGePoint3d* ref) const
{
  OdGeVector3d ucs;
  double plain[3] = {0.0, 0.0, 0.0};
  int plainCount = 0;
  if (plainCoordinates(text.str(), plain, plainCount)) {
    // In the world system the matrix is the identity; its product adds only zeros (which turn
    // -0 into 0), so the coordinates (finite, as plainCoordinates reads only such) are taken as
    // they are plus zero.
    if (!m_db || worldSystem(m_db->getUCSORG(), m_db->getUCSXDIR(), m_db->getUCSYDIR()))
      point.set(plain[0] + 0.0, plain[1] + 0.0, plain[2] + 0.0);
    else
      point = UcsToWorld() * OdGePoint3d(plain[0], plain[1], plain[2]);
    return kNormal;
  }
  std::wstring t = trimmed(text.str());
  if (t.empty())
    return kError;
  const bool relative = t[0] == L'@';
  if (relative)
    t = trimmed(t.substr(1));
  if (relative && t.empty()) {
    // "@" alone is the reference itself.
  } else if (t.find(L'<') != std::wstring::npos) {
    // The distance follows the drawing's length unit, and the angle goes through StringToOrient,
    // so ANGBASE and ANGDIR apply: with the defaults "10<90" is the point (0, 10).
    const size_t lt = t.find(L'<');
    double dist = 0.0, angle = 0.0;
    if (StringToReal(dist, CVyString(t.substr(0, lt))) != kNormal ||
        StringToOrient(angle, CVyString(t.substr(lt + 1))) != kNormal)
      return kError;
    ucs.set(dist * std::cos(angle), dist * std::sin(angle), 0.0);
  } else {
    double c[3] = {0.0, 0.0, 0.0};
    int n = 0;
    size_t start = 0;
    while (true) {
      const size_t comma = t.find(L',', start);
      // Refuses a fourth coordinate before c[3] would be written.
      if (n == 3)
        return kError;
      const std::wstring part =
        t.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
      if (StringToReal(c[n], CVyString(part)) != kNormal)
        return kError;
      ++n;
      if (comma == std::wstring::npos)
        break;
      start = comma + 1;
    }
    // Two coordinates are enough; z then stays 0.
    if (n < 2)
      return kError;
    ucs.set(c[0], c[1], c[2]);
  }
  const OdGeMatrix3d toWorld = UcsToWorld();
  // A relative entry is a vector, which the matrix turns but does not shift. ref is in world
  // coordinates, and the UCS origin stands in when it is null. With world axes and ref (1, 1, 0),
  // "@2,0" gives (3, 1, 0) wherever the UCS origin lies.
  if (relative) {
    const OdGePoint3d base = ref ? *ref : toWorld.getCsOrigin();
    point = base + toWorld * ucs;
  } else {
    point = toWorld * OdGePoint3d(ucs.x, ucs.y, ucs.z);
  }
  return kNormal;
}

CVyString CVyUnitsFormatter::RealToString(double value, int lunits, int prec) const
{
  if (lunits < 0)
    lunits = GetLUNITS();
  prec = clampPrec(prec < 0 ? GetLUPREC() : prec);
  if (!std::isfinite(value))
    return CVyString(QString::number(value));
  // The sign is kept apart because the split into feet, inches and fractions below works on the
  // absolute value.
  const QString sign = value < 0 ? "-" : "";
  const double v = std::fabs(value);
  switch (lunits) {
  case kScientific:
    return CVyString(QString::number(value, 'E', prec));
  case kEngineering: {
    const double scale = std::pow(10.0, prec);
    // Rounded before the split, so that the inches never show as 12: at precision 2, 11.996
    // becomes 12.00 and reads 1'-0.00".
    const double total = std::round(v * scale) / scale;
    const double feet = std::floor(total / 12.0);
    return CVyString(sign + QString("%1'-%2\"").arg(feet, 0, 'f', 0).arg(fixed(total - feet * 12.0, prec)));
  }
  case kArchitectural:
  case kFractional: {
    // The precision is a power of two here: 3 means eighths, and 8 means 256ths.
    const long long den = 1LL << std::min(prec, 8);
    long long units = std::llround(v * den);
    long long whole = units / den;
    long long num = units % den;
    long long d = den;
    // Halves the fraction as far as it goes. 2.75 at precision 3 is 22 eighths: whole 2 and num 6,
    // reduced from 6/8 to 3/4.
    while (num && num % 2 == 0 && d > 1) {
      num /= 2;
      d /= 2;
    }
    const QString fraction = num ? QString("%1/%2").arg(num).arg(d) : QString();
    if (lunits == kFractional) {
      // A value below one shows its fraction alone, 3/4 and not 0 3/4.
      if (!whole && num)
        return CVyString(sign + fraction);
      return CVyString(sign + QString::number(whole) + (num ? " " + fraction : QString()));
    }
    // 66.5 at precision 1 has whole 66 and the fraction 1/2, which makes 5 feet and 6 inches: 5'-6
    // 1/2".
    const long long feet = whole / 12;
    const long long inches = whole % 12;
    return CVyString(sign +
                     QString("%1'-%2%3\"").arg(feet).arg(inches).arg(num ? " " + fraction : QString()));
  }
  default:
    return CVyString(QString::number(value, 'f', prec));
  }
}

CVyString CVyUnitsFormatter::formatAngle(double radians, int aunits, int prec) const
{
  const double a = normalized(radians);
  double degrees = a * 180.0 / OdaPI;
  switch (aunits) {
  case kDegMinSec:
    return CVyString(dms(degrees, prec, true));
  case kGrads:
    return CVyString(turnValue(a * 200.0 / OdaPI, 400.0, prec) + "g");
  case kRadians:
    return CVyString(turnValue(a, 2 * OdaPI, prec) + "r");
  case kSurveyor: {
    // Conversion from radians leaves small errors, so the value is rounded to nine decimals before
    // the exact comparisons with the four main directions. fmod turns a rounded 360 into 0, which
    // is east.
    degrees = std::fmod(std::round(degrees * 1e9) / 1e9, 360.0);
    if (degrees == 0.0)
      return CVyString("E");
    if (degrees == 90.0)
      return CVyString("N");
    if (degrees == 180.0)
      return CVyString("W");
    if (degrees == 270.0)
      return CVyString("S");
    QString head, tail;
    double bearing;
    // Each quarter measures from north or south: 60 degrees lie 30 from north, which reads N30dE
    // at precision 0.
    if (degrees < 90.0) {
      head = "N", tail = "E", bearing = 90.0 - degrees;
    } else if (degrees < 180.0) {
      head = "N", tail = "W", bearing = degrees - 90.0;
    } else if (degrees < 270.0) {
      head = "S", tail = "W", bearing = 270.0 - degrees;
    } else {
      head = "S", tail = "E", bearing = degrees - 270.0;
    }
    // No wrapping, as a bearing stays within 90 degrees.
    return CVyString(head + dms(bearing, prec, false) + tail);
  }
  default:
    return CVyString(turnValue(degrees, 360.0, prec));
  }
}

CVyString CVyUnitsFormatter::AngleToString(double radians, int aunits, int prec) const
{
  if (aunits < 0)
    aunits = GetAUNITS();
  prec = clampPrec(prec < 0 ? GetAUPREC() : prec);
  // The negative angle is brought back into one turn by formatAngle. Bearings are absolute and
  // ignore ANGDIR, as they do when read.
  return formatAngle(GetANGDIR() && aunits != kSurveyor ? -radians : radians, aunits, prec);
}

CVyString CVyUnitsFormatter::OrientToString(double radians, int aunits, int prec) const
{
  if (aunits < 0)
    aunits = GetAUNITS();
  if (aunits == kSurveyor)
    return formatAngle(radians, aunits, clampPrec(prec < 0 ? GetAUPREC() : prec));
  // Undoes StringToOrient: with ANGBASE at 90 degrees and clockwise angles, the direction 60 gives
  // 60 - 90 = -30, which AngleToString negates to 30.
  return AngleToString(radians - GetANGBASE(), aunits, prec);
}

CVyString CVyUnitsFormatter::PointToString(const OdGePoint3d& world, bool relative, int lunits, int prec,
                                           wchar_t separator) const
{
  // A relative point is a displacement: only the UCS axes turn it.
  OdGePoint3d ucs;
  if (relative) {
    // Clearing the translation keeps the UCS origin out of the result, so the displacement (2, 0,
    // 0) reads the same wherever that origin lies.
    OdGeMatrix3d rotation = UcsToWorld();
    rotation.setTranslation(OdGeVector3d::kIdentity);
    ucs = rotation.inverse() * world;
  } else {
    ucs = PointToUCS(world);
  }
  const QString sep = QString(QChar(separator));
  QString text = relative ? "@" : "";
  text += RealToString(ucs.x, lunits, prec).toQString() + sep +
          RealToString(ucs.y, lunits, prec).toQString() + sep + RealToString(ucs.z, lunits, prec).toQString();
  return CVyString(text);
}

CVyString CVyUnitsFormatter::IntToString(int value) const { return CVyString(QString::number(value)); }
