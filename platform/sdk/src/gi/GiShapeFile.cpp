/*
 * Reads shape definitions from a text or compiled file and turns a shape's command bytes into pen
 * strokes. read picks the reader by the file's first bytes; both readers refill m_shapes and end
 * with finish, which takes the height from shape 0. strokes then runs one shape through strokesOf,
 * which calls itself for sub-shapes and passes a single Pen along, so position, scale and limits
 * carry over between them. commandLength tells the interpreter how far to step and what to skip.
 */
#include "Gi/GiShapeFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace
{
// A definition is at most this long in either form.
constexpr size_t kMaxDefinition = 2000;
// Bounds for a hostile file: sub-shapes nest this deep, positions are pushed this far, and a
// shape makes at most this many points.
constexpr int kMaxDepth = 8;
constexpr size_t kMaxStack = 16;
constexpr size_t kMaxPoints = 200000;
constexpr size_t kMaxCommands = 1000000;
constexpr double kPi = 3.14159265358979323846;

std::string trimmed(const std::string& s)
{
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
    ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
    --b;
  return s.substr(a, b - a);
}

std::string upper(std::string s)
{
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A number of the text form: a leading 0 makes it hexadecimal ("012" is 18), a minus sign
// negates it; parentheses only group. False for anything else.
bool parseNumber(std::string token, long& value)
{
  token.erase(std::remove_if(token.begin(), token.end(),
                             [](char c) { return c == '(' || c == ')' || std::isspace(static_cast<unsigned char>(c)); }),
              token.end());
  bool negative = false;
  if (!token.empty() && (token[0] == '-' || token[0] == '+')) {
    negative = token[0] == '-';
    token.erase(0, 1);
  }
  // Eight digits fit a long of 32 bits, so strtol cannot overflow.
  if (token.empty() || token.size() > 8)
    return false;
  // The sign is gone by now, so "-012" is hexadecimal as well and gives -18. A lone "0" stays
  // decimal.
  const bool hex = token.size() > 1 && token[0] == '0';
  for (char c : token)
    if (hex ? !std::isxdigit(static_cast<unsigned char>(c)) : !std::isdigit(static_cast<unsigned char>(c)))
      return false;
  value = std::strtol(token.c_str(), nullptr, hex ? 16 : 10);
  if (negative)
    value = -value;
  return true;
}

// Empty fields are kept, so "1,,2" gives three parts and an empty string gives one.
std::vector<std::string> split(const std::string& s, char by)
{
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = s.find(by, start);
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos)
      return parts;
    start = at + 1;
  }
}

// The unit vectors of a length-and-direction byte: sixteen directions on a square, east first,
// counter-clockwise.
OdGePoint2d direction(int code)
{
  static const double kX[16] = {1, 1, 1, 0.5, 0, -0.5, -1, -1, -1, -1, -1, -0.5, 0, 0.5, 1, 1};
  static const double kY[16] = {0, 0.5, 1, 1, 1, 1, 1, 0.5, 0, -0.5, -1, -1, -1, -1, -1, -0.5};
  return OdGePoint2d(kX[code & 15], kY[code & 15]);
}

// Reads a byte as two's complement: 255 is -1 and 128 is -128.
int sbyte(std::uint8_t b) { return b < 128 ? b : b - 256; }

// The bytes a command takes, the command byte included, from where it starts; 0 past the end.
size_t commandLength(const std::vector<std::uint8_t>& b, size_t at)
{
  if (at >= b.size())
    return 0;
  const std::uint8_t c = b[at];
  if (c > 14)
    return 1;
  switch (c) {
  case 3:
  case 4:
    return 2;
  case 7:
    // A zero after the 7 announces a two-byte shape number, which makes four bytes in all.
    return at + 1 < b.size() && b[at + 1] == 0 ? 4 : 2;
  case 8:
    return 3;
  case 10:
    return 3;
  case 11:
    return 6;
  case 12:
    return 4;
  case 9:
  case 13: {
    const size_t step = c == 9 ? 2 : 3;
    size_t k = at + 1;
    // The closing 0, 0 is looked for only where a pair or triple starts, so zeros that straddle
    // two pairs do not end the list. The bytes 9, 5, 0, 0, 5, 0, 0 are one command of 7 bytes with
    // two pairs.
    while (k + 1 < b.size() && !(b[k] == 0 && b[k + 1] == 0))
      k += step;
    // A list without its closing zeros runs to the end of the bytes.
    return std::min(k + 2, b.size()) - at;
  }
  default:
    return 1;
  }
}
} // namespace

bool OdGiShapeFile::read(const std::string& data, std::string* error)
{
  if (data.compare(0, 10, "AutoCAD-86") == 0)
    return readCompiled(data, error);
  return readText(data, error);
}

bool OdGiShapeFile::readText(const std::string& input, std::string* error)
{
  m_shapes.clear();
  m_above = 0.0;
  std::string text = input;
  // A UTF-8 byte order mark would hide the * of a first line.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
    text.erase(0, 3);
  Shape* open = nullptr;
  size_t wanted = 0;
  bool damaged = false;
  // Must run before another shape is added: open points to the last element, which pop_back
  // removes and a push_back could move.
  auto close = [&]() {
    // A definition that holds a bad number, or none, is left out.
    if (open && (damaged || open->bytes.empty()))
      m_shapes.pop_back();
    open = nullptr;
    damaged = false;
  };
  size_t start = 0;
  // The <= allows one more pass with an empty line after a final newline; start then lies past the
  // end and the loop stops.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    const size_t comment = line.find(';');
    if (comment != std::string::npos)
      line.erase(comment);
    line = trimmed(line);
    if (line.empty())
      continue;
    if (line[0] == '*') {
      close();
      const std::vector<std::string> fields = split(line.substr(1), ',');
      long number = 0, count = 0;
      // After a bad header line open stays null, so the data lines below it are passed over until
      // the next *.
      if (fields.size() < 2 || !parseNumber(fields[0], number) || !parseNumber(fields[1], count) || number < 0 ||
          number > 0xFFFF || count <= 0 || count > static_cast<long>(kMaxDefinition))
        continue;
      std::string name;
      // The name may itself hold commas, so the fields it was split into are joined again.
      for (size_t k = 2; k < fields.size(); ++k)
        name += (k > 2 ? "," : "") + fields[k];
      m_shapes.push_back(Shape{static_cast<std::uint16_t>(number), trimmed(name), {}});
      open = &m_shapes.back();
      wanted = static_cast<size_t>(count);
      continue;
    }
    if (!open)
      continue;
    for (const std::string& token : split(line, ',')) {
      // Empty tokens come from a comma at the end of a line. Bytes beyond the announced count are
      // ignored, while a definition with fewer is kept.
      if (trimmed(token).empty() || open->bytes.size() >= wanted)
        continue;
      long value = 0;
      if (!parseNumber(token, value) || value < -128 || value > 255) {
        // Leaves only this line; later lines may still add bytes, but close drops the whole shape.
        damaged = true;
        break;
      }
      // Negative numbers are stored as two's complement, so -1 becomes 255 and sbyte turns it
      // back.
      open->bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    }
  }
  // No further * follows the last definition, so it is closed here.
  close();
  finish();
  if (m_shapes.empty()) {
    if (error)
      *error = "no shape definition";
    return false;
  }
  return true;
}

// Expects a header line ended by byte 0x1a, six bytes of which the last two are the shape count,
// an index of number and length pairs, and then the bodies in index order. A damaged header or
// index fails the read, whereas a bad body costs that shape, or the rest if the data ends early.
bool OdGiShapeFile::readCompiled(const std::string& data, std::string* error)
{
  m_shapes.clear();
  m_above = 0.0;
  auto fail = [&](const char* why) {
    m_shapes.clear();
    if (error)
      *error = why;
    return false;
  };
  if (data.compare(0, 18, "AutoCAD-86 shapes ") != 0)
    return fail(data.compare(0, 10, "AutoCAD-86") == 0 ? "not a shape file of the plain compiled form"
                                                       : "not a compiled shape file");
  const size_t mark = data.find('\x1a');
  if (mark == std::string::npos || mark > 40)
    return fail("damaged header");
  size_t at = mark + 1;
  // Low byte first: 0x34, 0x12 is 0x1234. It does not check the range itself, so the size tests
  // must come before its calls.
  auto u16 = [&](size_t k) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(data[k]) | (static_cast<std::uint8_t>(data[k + 1]) << 8));
  };
  if (at + 6 > data.size())
    return fail("damaged header");
  const size_t count = u16(at + 4);
  at += 6;
  if (at + count * 4 > data.size())
    return fail("damaged index");
  std::vector<std::pair<std::uint16_t, std::uint16_t>> index;
  for (size_t k = 0; k < count; ++k, at += 4)
    index.emplace_back(u16(at), u16(at + 2));
  for (const auto& entry : index) {
    const size_t length = entry.second;
    // Without this body's full length the later ones cannot be located either; the shapes read so
    // far are kept.
    if (at + length > data.size())
      break;
    const std::string body = data.substr(at, length);
    // Moves on before the body is examined, so a skipped shape does not shift the ones after it.
    at += length;
    const size_t zero = body.find('\0');
    if (zero == std::string::npos)
      continue;
    Shape shape{entry.first, body.substr(0, zero), {}};
    // The name ends at the zero byte, and the commands are what follows it.
    shape.bytes.assign(body.begin() + static_cast<std::ptrdiff_t>(zero) + 1, body.end());
    if (!shape.bytes.empty() && shape.bytes.size() <= kMaxDefinition)
      m_shapes.push_back(std::move(shape));
  }
  finish();
  if (m_shapes.empty())
    return fail("no shape definition");
  return true;
}

// Both readers set m_above to 0 first, so a file without shape 0 keeps that value.
void OdGiShapeFile::finish()
{
  // A font's shape 0 holds the height above the base line first.
  if (const Shape* header = find(std::uint16_t(0)))
    m_above = header->bytes.empty() ? 0.0 : header->bytes[0];
}

// Case and outer blanks do not matter, and the first match wins. Shape 0 is left out, as it holds
// the font's header rather than something to draw.
const OdGiShapeFile::Shape* OdGiShapeFile::find(const std::string& name) const
{
  const std::string wanted = upper(trimmed(name));
  if (wanted.empty())
    return nullptr;
  for (const Shape& s : m_shapes)
    if (s.number != 0 && upper(s.name) == wanted)
      return &s;
  return nullptr;
}

const OdGiShapeFile::Shape* OdGiShapeFile::find(std::uint16_t number) const
{
  for (const Shape& s : m_shapes)
    if (s.number == number)
      return &s;
  return nullptr;
}

// The pen's state over a shape and the sub-shapes it draws.
struct OdGiShapeFile::Pen
{
  OdGePoint2d at{0, 0};
  // Starts down, so a shape draws without a pen-down command first.
  bool down = true;
  double scale = 1.0;
  std::vector<OdGePoint2d> stack;
  size_t points = 0;
  // Commands left: sub-shapes calling sub-shapes would otherwise multiply the work.
  size_t budget = kMaxCommands;
};

std::vector<OdGiShapeFile::Stroke> OdGiShapeFile::strokes(const Shape& shape) const
{
  std::vector<Stroke> out;
  Pen pen;
  strokesOf(shape, 0, out, pen);
  out.erase(std::remove_if(out.begin(), out.end(), [](const Stroke& s) { return s.size() < 2; }), out.end());
  return out;
}

// Runs the commands of one shape and adds to out. The references below are views into the shared
// state, so a sub-shape leaves its pen position, scale and stack to its caller; joined alone
// belongs to the single call.
void OdGiShapeFile::strokesOf(const Shape& shape, int depth, std::vector<Stroke>& out, Pen& state) const
{
  const std::vector<std::uint8_t>& b = shape.bytes;
  OdGePoint2d& pen = state.at;
  bool& down = state.down;
  double& scale = state.scale;
  std::vector<OdGePoint2d>& stack = state.stack;
  size_t& points = state.points;
  bool joined = false; // the last stroke ends at the pen
  // False means that the target is not finite or the point limit is reached; the command loop then
  // returns.
  auto moveTo = [&](const OdGePoint2d& to) {
    if (!std::isfinite(to.x) || !std::isfinite(to.y) || points >= kMaxPoints)
      return false;
    if (down) {
      // A new stroke begins with the place the pen is leaving, so its first move costs two points.
      if (!joined) {
        out.push_back({pen});
        ++points;
      }
      out.back().push_back(to);
      ++points;
      joined = true;
    } else {
      joined = false;
    }
    pen = to;
    return true;
  };
  auto arc = [&](const OdGePoint2d& centre, double radius, double start, double sweep) {
    // Steps of at most 11.25 degrees: one octant takes 4 and a full circle 32.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 16))));
    for (int k = 1; k <= steps; ++k) {
      const double a = start + sweep * k / steps;
      if (!moveTo(OdGePoint2d(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a))))
        return false;
    }
    return true;
  };
  auto bulgeTo = [&](double dx, double dy, int bulge) {
    const OdGePoint2d to(pen.x + dx * scale, pen.y + dy * scale);
    const double length = std::hypot(to.x - pen.x, to.y - pen.y);
    // A straight move. The formulas below would divide by zero for a zero bulge or a zero length.
    if (bulge == 0 || length == 0.0)
      return moveTo(to);
    // The bulge over 127 is the tangent of a quarter of the arc's angle, so 127 gives 4 * atan(1),
    // a half circle.
    const double included = 4.0 * std::atan(std::max(-127, std::min(127, bulge)) / 127.0);
    const double half = included / 2.0;
    const OdGePoint2d mid((pen.x + to.x) / 2, (pen.y + to.y) / 2);
    const double nx = -(to.y - pen.y) / length, ny = (to.x - pen.x) / length;
    // Signed distance from the chord's middle to the centre, measured to the left. From (0,0) to
    // (2,0) with bulge 127 it is 0, and the arc runs counter-clockwise through (1,-1). A negative
    // bulge puts the centre on the right and turns clockwise.
    const double along = (length / 2) * std::cos(half) / std::sin(half);
    const OdGePoint2d centre(mid.x + nx * along, mid.y + ny * along);
    const double radius = std::hypot(pen.x - centre.x, pen.y - centre.y);
    if (!arc(centre, radius, std::atan2(pen.y - centre.y, pen.x - centre.x), included))
      return false;
    pen = to; // the arc's last point, exactly
    return true;
  };
  // Arcs by octant: the pen lies on the circle at the start angle.
  auto octantArc = [&](double radius, std::uint8_t octants, double startOffset, double endOffset) {
    // The sign gives the sense (negative clockwise); the magnitude the start octant and count.
    const int signedOctants = sbyte(octants);
    const int magnitude = signedOctants < 0 ? -signedOctants : signedOctants;
    const int first = (magnitude >> 4) & 7;
    int count = magnitude & 7;
    // A count of 0 means all eight octants. The byte 0x12 starts at octant 1 and covers 2, so it
    // runs from 45 to 135 degrees.
    if (count == 0)
      count = 8;
    const double sense = signedOctants < 0 ? -1.0 : 1.0;
    const double octant = kPi / 4;
    const double start = first * octant + sense * startOffset * octant / 256.0;
    double sweep = sense * count * octant;
    if (startOffset != 0.0 || endOffset != 0.0) {
      // Offsets are in 1/256 of an octant, the end offset counted from the start of the last one.
      // Byte 0x02 with offsets 128 and 64 runs from 22.5 to 56.25 degrees.
      const double end = (first + sense * (count - 1)) * octant + sense * endOffset * octant / 256.0;
      sweep = end - start;
    }
    if (radius <= 0.0)
      return true;
    // The centre is placed so that the arc starts exactly at the pen.
    const OdGePoint2d centre(pen.x - radius * std::cos(start), pen.y - radius * std::sin(start));
    return arc(centre, radius, start, sweep);
  };

  size_t i = 0;
  while (i < b.size()) {
    if (state.budget == 0)
      return;
    // Counts down in sub-shapes too, so the limit holds for the whole strokes call.
    --state.budget;
    const std::uint8_t c = b[i];
    const size_t length = commandLength(b, i);
    if (c > 14) {
      const OdGePoint2d d = direction(c & 15);
      // The high four bits are the length, the low four the direction: 0x42 at scale 1 moves by
      // (4, 4).
      const double n = (c >> 4) * scale;
      if (!moveTo(OdGePoint2d(pen.x + d.x * n, pen.y + d.y * n)))
        return;
      ++i;
      continue;
    }
    // Covers the argument bytes that the cases below read without a check of their own.
    if (i + length > b.size())
      return; // cut short
    switch (c) {
    // Ends this shape only; a calling shape goes on with its next command.
    case 0:
      return;
    case 1:
      down = true;
      break;
    case 2:
      down = false;
      // The next move with the pen down must open a new stroke.
      joined = false;
      break;
    case 3:
      // A zero factor is passed over, as dividing by it would spoil the scale.
      if (b[i + 1] != 0)
        scale /= b[i + 1];
      break;
    case 4:
      if (b[i + 1] != 0)
        scale *= b[i + 1];
      if (!std::isfinite(scale) || scale > 1e12)
        return;
      break;
    case 5:
      if (stack.size() < kMaxStack)
        stack.push_back(pen);
      break;
    case 6:
      if (!stack.empty()) {
        pen = stack.back();
        stack.pop_back();
        // The pen has jumped, so the next line must not be tied to the last stroke.
        joined = false;
      }
      break;
    case 7: {
      // A single-byte number is never 0; after a 0 the number follows, high byte first.
      const std::uint16_t number =
        b[i + 1] != 0 ? b[i + 1] : static_cast<std::uint16_t>((b[i + 2] << 8) | b[i + 3]);
      const Shape* sub = find(number);
      // An unknown shape, a direct call of itself or too deep a nesting is passed over, and the
      // shape goes on.
      if (sub && depth < kMaxDepth && sub != &shape) {
        strokesOf(*sub, depth + 1, out, state);
        joined = false;
      }
      break;
    }
    case 8:
      if (!moveTo(OdGePoint2d(pen.x + sbyte(b[i + 1]) * scale, pen.y + sbyte(b[i + 2]) * scale)))
        return;
      break;
    // commandLength has counted the closing zeros, so the loop looks for them as well and does not
    // take them for a move.
    case 9:
      for (size_t k = i + 1; k + 1 < i + length && !(b[k] == 0 && b[k + 1] == 0); k += 2)
        if (!moveTo(OdGePoint2d(pen.x + sbyte(b[k]) * scale, pen.y + sbyte(b[k + 1]) * scale)))
          return;
      break;
    case 10:
      if (!octantArc(b[i + 1] * scale, b[i + 2], 0, 0))
        return;
      break;
    case 11:
      // The radius has its high byte first: 1, 44 is 300.
      if (!octantArc(((b[i + 3] << 8) | b[i + 4]) * scale, b[i + 5], b[i + 1], b[i + 2]))
        return;
      break;
    case 12:
      if (!bulgeTo(sbyte(b[i + 1]), sbyte(b[i + 2]), sbyte(b[i + 3])))
        return;
      break;
    case 13:
      for (size_t k = i + 1; k + 2 < i + length && !(b[k] == 0 && b[k + 1] == 0); k += 3)
        if (!bulgeTo(sbyte(b[k]), sbyte(b[k + 1]), sbyte(b[k + 2])))
          return;
      break;
    case 14: {
      // The next command is for vertical text only: passed over.
      const size_t next = commandLength(b, i + 1);
      // Skips the 14 and the whole command after it, its list included: 14, 8, 1, 2 takes four
      // bytes. At the end of the bytes next is 0 and the loop ends.
      i += 1 + next;
      continue;
    }
    default:
      break;
    }
    i += length;
  }
}
