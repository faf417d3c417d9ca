#include "DxfFileFiler.h"
#include "DxfExtra.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <sys/mman.h>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <system_error>
#include <thread>
#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "DbDatabase.h"
#include "DbDxfIo.h"
#include "DbSymbolTable.h"
#include "DxfCode.h"
#include "OdCharMapper.h"
#include "OdError.h"
#include "OdStreamBuf.h"
#include "RxInit.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbDxfFiler, OdDbFiler)
ODRX_REGISTER_BUILTIN_CLASS(OdDbDxfFiler, 2);

void OdDbDxfFiler::seek(OdInt64, OdDb::FilerSeekType) { throw OdError(eNotApplicable); }
OdUInt64 OdDbDxfFiler::tell() const { return 0; }
int OdDbDxfFiler::precision() const { return m_precision; }
void OdDbDxfFiler::setPrecision(int precision)
{
  m_precision = precision < 1 || precision > kMaxPrec ? kMaxPrec : precision;
}
void OdDbDxfFiler::writeXDataStart() {}
bool OdDbDxfFiler::includesDefaultValues() const { return false; }

void OdDbDxfFiler::noteRepair(const OdString&) {}

bool OdDbDxfFiler::atEmbeddedObjectStart()
{
  if (atEOF() || atExtendedData())
    return false;
  if (nextItem() == 101 && rdString() == L"Embedded Object")
    return true;
  pushBackItem();
  return false;
}

void OdDbDxfFiler::wrEmbeddedObjectStart() { wrString(101, L"Embedded Object"); }

void OdDbDxfFiler::wrBinaryChunk(int groupCode, const OdBinaryData& data)
{
  wrBinaryChunk(groupCode, data.isEmpty() ? nullptr : data.asArrayPtr(), data.size());
}

void OdDbDxfFiler::wrDoubleOpt(int groupCode, double value, double defaultValue)
{
  if (includesDefaultValues() || value != defaultValue)
    wrDouble(groupCode, value);
}

void OdDbDxfFiler::wrInt16Opt(int groupCode, OdInt16 value, OdInt16 defaultValue)
{
  if (includesDefaultValues() || value != defaultValue)
    wrInt16(groupCode, value);
}

void OdDbDxfFiler::wrStringOpt(int groupCode, const OdString& value)
{
  if (includesDefaultValues() || !value.isEmpty())
    wrString(groupCode, value);
}

void OdDbDxfFiler::wrVector3dOpt(int groupCode, const OdGeVector3d& value, const OdGeVector3d& defaultValue)
{
  if (includesDefaultValues() || value != defaultValue)
    wrVector3d(groupCode, value);
}

namespace oddxf
{
namespace
{
const char kBinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";
constexpr std::size_t kBinarySentinelSize = sizeof(kBinarySentinel); // with its 0 byte

inline std::string_view trim(std::string_view s)
{
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

OdString num(std::uint64_t n) { return OdString(std::to_string(n)); }

// The end of the line from p: most lines of a drawing are short, where a look at 16 bytes at
// once (or a byte loop near the end) beats a call.
inline const char* lineEnd(const char* p, const char* end)
{
#ifdef __SSE2__
  const __m128i newline = _mm_set1_epi8('\n');
  for (int k = 0; k < 2 && end - p >= 16; ++k, p += 16) {
    const unsigned m = static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), newline)));
    if (m)
      return p + __builtin_ctz(m);
  }
#endif
  for (int k = 0; k < 24 && p < end; ++k, ++p)
    if (*p == '\n')
      return p;
  if (p >= end)
    return end;
  const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
  return nl ? static_cast<const char*>(nl) : end;
}

// The line ends in [p, e): the tokenizer counts them first to place each group, over the whole file.
std::size_t countLines(const char* p, const char* e)
{
  std::size_t n = 0;
#ifdef __SSE2__
  const __m128i newline = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  // Byte counters add up 255 blocks at most before they are summed.
  while (e - p >= 16) {
    const std::size_t blocks = std::min<std::size_t>(255, static_cast<std::size_t>(e - p) / 16);
    __m128i counts = zero;
    for (std::size_t k = 0; k < blocks; ++k, p += 16)
      counts =
        _mm_sub_epi8(counts, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), newline));
    const __m128i sums = _mm_sad_epu8(counts, zero);
    n += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
         static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
#endif
  for (; p < e; ++p)
    n += *p == '\n';
  return n;
}

// A group code of plain digits, as nearly every file writes it; false leaves the line to the
// general parse.
inline bool plainCode(const char* p, const char* e, std::int64_t& code)
{
  while (p < e && *p == ' ')
    ++p;
  while (e > p && (e[-1] == ' ' || e[-1] == '\r'))
    --e;
  if (p == e || e - p > 5)
    return false;
  std::int64_t v = 0;
  for (; p < e; ++p) {
    const unsigned d = static_cast<unsigned char>(*p) - '0';
    if (d > 9)
      return false;
    v = v * 10 + d;
  }
  code = v;
  return true;
}

// The groups whose code lines start in the text [from, to), which starts at line number first
// (from 0): each goes to the place its line number gives it (a group is two lines), a comment
// too, marked by its code. Stops at the end of file group, the file's trailing empty line or a
// fault, giving the place after the last group and whether it stopped for a fault.
struct Piece
{
  std::size_t end = 0;  // the place after the last group
  bool stopped = false; // at the end of file, or the file's trailing empty line
  bool fault = false;
  std::size_t comments = 0;
  LongValues longValues; // of this piece's groups
  std::uint64_t handleTop = 0;
  std::vector<std::uint32_t> zeros, sectionMarks, moduleNames; // of this piece's groups
};

// A 0 group's value, as the reader looks at it: without the spaces and tabs around it.
inline std::string_view objectNameOf(std::string_view v)
{
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t'))
    v.remove_suffix(1);
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
    v.remove_prefix(1);
  return v;
}

Piece tokenizePiece(const TextBytes& t, std::size_t from, std::size_t to, std::size_t first, Group* groups)
{
  Piece out;
  const char* const base = t.data();
  const char* const end = base + t.size();
  std::size_t pos = from, line = first;
  if (line & 1) {
    // The value of a group whose code ends the piece before.
    const char* nl = lineEnd(base + pos, end);
    pos = nl != end ? static_cast<std::size_t>(nl - base) + 1 : t.size();
    ++line;
  }
  out.end = line / 2;
  while (pos < to) {
    const char* nl = lineEnd(base + pos, end);
    std::size_t stop = static_cast<std::size_t>(nl - base);
    std::size_t length = stop - pos;
    if (length && t[stop - 1] == '\r')
      --length;
    const std::size_t codeAt = pos;
    pos = nl != end ? stop + 1 : t.size();
    std::int64_t code = 0;
    if (!plainCode(base + codeAt, base + codeAt + length, code) || code > 32767) {
      std::string_view codeText = trim(std::string_view(base + codeAt, length));
      if (codeText.empty() && pos >= t.size()) {
        out.stopped = true; // a trailing empty line
        return out;
      }
      if (!InFiler::parseInt(codeText, code) || code < -32768 || code > 32767) {
        out.fault = true;
        return out;
      }
    }
    if (pos >= t.size()) {
      out.fault = true; // no value
      return out;
    }
    nl = lineEnd(base + pos, end);
    stop = static_cast<std::size_t>(nl - base);
    length = stop - pos;
    if (length && t[stop - 1] == '\r')
      --length;
    const std::size_t valueAt = pos;
    pos = nl != end ? stop + 1 : t.size();
    groups[line / 2] = out.longValues.group(static_cast<int>(code), valueAt, length);
    const std::uint32_t index = static_cast<std::uint32_t>(line / 2);
    line += 2;
    out.end = line / 2;
    if (code == 999) {
      ++out.comments;
    } else if (code == 0) {
      out.zeros.push_back(index);
      const std::string_view name = objectNameOf(std::string_view(base + valueAt, length));
      if (name == "ENDSEC" || name == "EOF" || name == "SECTION")
        out.sectionMarks.push_back(index);
      else if (name.find("AEC_") != std::string_view::npos)
        out.moduleNames.push_back(index);
      if (length >= 3 && std::string_view(base + valueAt, length).substr(0, 3) == "EOF" &&
          trim(std::string_view(base + valueAt, length)) == "EOF") {
        out.stopped = true;
        return out;
      }
    } else if (code == 5 || code == 105) {
      std::uint64_t h = 0;
      if (InFiler::parseHex(std::string_view(base + valueAt, length), h) && h < (1ull << 62))
        out.handleTop = std::max(out.handleTop, h);
    }
  }
  return out;
}

// A large text file split into groups on several threads: false when it is small or holds a fault,
// which the reading on one thread then names.
bool tokenizeTextOnThreads(GroupStore& store, std::size_t pos)
{
  const TextBytes& t = store.text;
  const unsigned threads = oddbDxfReadThreads();
  if (threads < 2 || t.size() - pos < (std::size_t(4) << 20))
    return false;
  // Pieces end after a line end.
  const std::size_t pieces = threads * 4;
  std::vector<std::size_t> cut(pieces + 1, t.size());
  cut[0] = pos;
  for (std::size_t k = 1; k < pieces; ++k) {
    std::size_t at = std::max(cut[k - 1], pos + (t.size() - pos) / pieces * k);
    const void* nl = at < t.size() ? std::memchr(t.data() + at, '\n', t.size() - at) : nullptr;
    cut[k] = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - t.data()) + 1 : t.size();
  }
  std::vector<std::size_t> lines(pieces + 1, 0);
  onThreads(pieces, threads,
            [&](std::size_t k) { lines[k + 1] = countLines(t.data() + cut[k], t.data() + cut[k + 1]); });
  for (std::size_t k = 1; k <= pieces; ++k)
    lines[k] += lines[k - 1];
  const std::size_t total = lines[pieces] + (t.back() != '\n' ? 1 : 0);
  store.groups.resize((total + 1) / 2);
  std::vector<Piece> done(pieces);
  onThreads(pieces, threads, [&](std::size_t k) {
    done[k] = tokenizePiece(t, cut[k], cut[k + 1], lines[k], store.groups.data());
  });
  // The groups end where the first piece stops; a fault before that is named by the other way.
  std::size_t end = store.groups.size(), comments = 0;
  for (const Piece& p : done) {
    if (p.fault)
      return false;
    comments += p.comments;
    store.longValues.append(p.longValues);
    if (p.stopped) {
      end = p.end;
      break;
    }
  }
  store.groups.resize(end);
  store.index.clear();
  if (comments) {
    store.groups.erase(
      std::remove_if(store.groups.begin(), store.groups.end(), [](const Group& g) { return g.code == 999; }),
      store.groups.end());
    return true; // the groups moved: the index would not hold
  }
  GroupIndex& index = store.index;
  std::size_t zeros = 0, marks = 0;
  for (const Piece& p : done) {
    zeros += p.zeros.size();
    marks += p.sectionMarks.size();
    if (p.stopped)
      break;
  }
  index.zeros.reserve(zeros);
  index.sectionMarks.reserve(marks);
  for (const Piece& p : done) {
    index.handleTop = std::max(index.handleTop, p.handleTop);
    index.zeros.insert(index.zeros.end(), p.zeros.begin(), p.zeros.end());
    index.sectionMarks.insert(index.sectionMarks.end(), p.sectionMarks.begin(), p.sectionMarks.end());
    index.moduleNames.insert(index.moduleNames.end(), p.moduleNames.begin(), p.moduleNames.end());
    if (p.stopped)
      break;
  }
  index.valid = true;
  return true;
}

// A line that reads as a group code.
bool codeLine(std::string_view text, std::int64_t& code)
{
  const std::string_view t = trim(text);
  return !t.empty() && InFiler::parseInt(t, code) && code >= -32768 && code <= 32767;
}

// A line that reads as the name after a group 0: an object, a table or a section.
bool objectName(std::string_view text)
{
  const std::string_view t = trim(text);
  if (t.empty() || t.size() > 64)
    return false;
  for (const char c : t)
    if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
          c == '_'))
      return false;
  return true;
}

// A point's x code (10 to 18, 110 to 112, 210, 1010 to 1013); its y is the code 10 above.
bool pointX(std::int64_t code)
{
  return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 || (code >= 1010 && code <= 1013);
}

// The names a group 0 gives most often, which a damaged code line before them still shows.
bool commonObjectName(std::string_view text)
{
  static const char* const names[] = {
    "SECTION", "ENDSEC", "EOF", "TABLE", "ENDTAB", "BLOCK", "ENDBLK", "LINE", "CIRCLE", "ARC", "POINT",
    "TEXT", "MTEXT", "INSERT", "ATTRIB", "ATTDEF", "SEQEND", "VERTEX", "POLYLINE", "LWPOLYLINE", "HATCH",
    "DIMENSION", "SOLID", "TRACE", "3DFACE", "ELLIPSE", "SPLINE", "LEADER", "MULTILEADER", "VIEWPORT",
    "IMAGE", "RAY", "XLINE", "LAYER", "LTYPE", "STYLE", "VIEW", "UCS", "VPORT", "APPID", "DIMSTYLE",
    "BLOCK_RECORD", "DICTIONARY", "LAYOUT", "XRECORD"};
  const std::string_view t = trim(text);
  for (const char* name : names)
    if (t == name)
      return true;
  return false;
}

// The code a damaged code line stood for where the groups around it leave one choice: a point's
// y follows its x, an x stands before its y, an object's name follows a 0. -1 otherwise.
std::int64_t guessedCode(bool haveBefore, std::int64_t before, std::int64_t after, std::string_view value)
{
  if (haveBefore && pointX(before))
    return before + 10;
  if (pointX(after - 10) && !(haveBefore && before == after - 10))
    return after - 10;
  if (commonObjectName(value))
    return 0;
  return -1;
}

void tokenizeText(GroupStore& store, std::vector<OdString>* skipped)
{
  const TextBytes& t = store.text;
  if (t.size() > 0xFFFFFFF0u)
    failAt(L"byte offset 0", L"the file is larger than 4 GB");
  std::size_t pos = 0;
  // A UTF-8 byte-order mark is allowed before the first group.
  if (t.startsWith("\xEF\xBB\xBF"))
    pos = 3;
  if (tokenizeTextOnThreads(store, pos))
    return;
  store.groups.clear();
  std::uint32_t line = 0;
  // Two lines a group: counted first, so that the list is made once at its size.
  const std::size_t lines = countLines(t.data() + pos, t.data() + t.size());
  store.groups.reserve(lines / 2 + 1);
  const char* const base = t.data();
  const char* const end = base + t.size();
  auto nextLine = [&](std::size_t& start, std::size_t& length) -> bool {
    if (pos >= t.size())
      return false;
    const char* nl = lineEnd(base + pos, end);
    std::size_t stop = static_cast<std::size_t>(nl - base);
    start = pos;
    length = stop - pos;
    if (length && t[stop - 1] == '\r')
      --length;
    pos = nl != end ? stop + 1 : t.size();
    ++line;
    return true;
  };
  auto lineAt = [&](std::size_t from, std::size_t& next) {
    const char* nl = lineEnd(base + from, end);
    const std::size_t stop = static_cast<std::size_t>(nl - base);
    std::size_t n = stop - from;
    if (n && t[stop - 1] == '\r')
      --n;
    next = nl != end ? stop + 1 : t.size();
    return std::string_view(base + from, n);
  };
  // In recovery a damaged group is named and the reading goes on: at the next line when only the
  // code is damaged, else at the next object (a group 0 and its name), the object it lies in left
  // out. Without a place to go on, the rest of the file is left out.
  // Whether the lines from p on read as a few groups (or as groups up to the end).
  auto aligned = [&](std::size_t p) {
    for (int k = 0; k < 4 && p < t.size(); ++k) {
      std::int64_t c = 0;
      std::size_t n = 0;
      if (!codeLine(lineAt(p, n), c) || n >= t.size())
        return false;
      lineAt(n, p);
    }
    return true;
  };
  auto resync = [&](std::uint32_t faultLine, const OdString& problem, std::size_t codeStart,
                    std::size_t codeLength) {
    const OdString where = OdString(L"line ") + num(faultLine) + L": " + problem;
    std::int64_t code = 0;
    std::size_t next = 0;
    if (pos < t.size()) {
      lineAt(pos, next); // the damaged group's value
      // A line break lost or gained shifts the lines: the groups after the fault tell which way.
      if (!(next < t.size() && aligned(next)) && aligned(pos)) {
        const std::string_view damaged(base + codeStart, codeLength);
        if (commonObjectName(damaged)) {
          // An object's name whose 0 went with the group before.
          store.groups.push_back(store.group(0, codeStart, codeLength));
          skipped->push_back(where + L"; it is read as the name of an object (group 0)");
        } else {
          skipped->push_back(where + L"; that line (a group's code and value in one) is left out");
        }
        return true;
      }
      if (next < t.size() && codeLine(lineAt(next, next), code) && next < t.size()) {
        std::size_t after = 0;
        const std::string_view value = lineAt(pos, after);
        const std::int64_t guess =
          guessedCode(!store.groups.empty(), store.groups.empty() ? 0 : store.groups.back().code, code, value);
        if (guess >= 0) {
          // Kept under the code the groups around it call for, so that its object is kept too.
          std::size_t length = value.size();
          store.groups.push_back(store.group(static_cast<int>(guess), pos, length));
          skipped->push_back(where + L"; the damaged code is left out and the group read as group " +
                             num(static_cast<std::uint64_t>(guess)) + L", as the groups around it call for");
        } else {
          skipped->push_back(where + L"; that group is left out");
        }
        pos = after;
        line += 1;
        return true;
      }
    }
    std::size_t at = pos;
    std::uint32_t atLine = line + 1;
    while (at < t.size()) {
      const std::string_view first = lineAt(at, next);
      std::size_t after = 0;
      if (next < t.size() && codeLine(first, code) && code == 0 && objectName(lineAt(next, after))) {
        // The object the fault lies in goes; a section keeps what came before it.
        std::size_t keep = store.groups.size();
        while (keep > 0 && store.groups[keep - 1].code != 0)
          --keep;
        if (keep > 0 && trim(store.value(store.groups[keep - 1])) != std::string_view("SECTION"))
          store.groups.resize(keep - 1);
        skipped->push_back(where + L"; lines " + num(faultLine) + L" to " + num(atLine - 1) +
                           L" and the object there are left out");
        pos = at;
        line = atLine - 1;
        return true;
      }
      at = next;
      ++atLine;
    }
    // Nowhere to go on: the rest of the file goes, as a fault of a strict read names it.
    failAt(OdString(L"line ") + num(faultLine), problem);
    return false;
  };
  std::size_t start, length;
  while (nextLine(start, length)) {
    std::int64_t code = 0;
    if (!plainCode(base + start, base + start + length, code) || code > 32767) {
      std::string_view codeText = trim(std::string_view(base + start, length));
      if (codeText.empty() && pos >= t.size())
        break; // a trailing empty line
      if (!InFiler::parseInt(codeText, code) || code < -32768 || code > 32767) {
        const OdString problem = OdString(L"the group code \"") +
                                 OdString(std::string(codeText.substr(0, 40))) + L"\" is not a number";
        if (!skipped)
          failAt(OdString(L"line ") + num(line), problem);
        resync(line, problem, start, length);
        continue;
      }
    }
    const std::uint32_t codeLine = line;
    if (!nextLine(start, length)) {
      if (!skipped)
        failAt(OdString(L"line ") + num(codeLine), L"the file ends after a group code, without its value");
      skipped->push_back(OdString(L"line ") + num(codeLine) +
                         L": the file ends after a group code, without its value; that group is left out");
      break;
    }
    if (code == 999)
      continue; // a comment, anywhere in the file
    store.groups.push_back(store.group(static_cast<int>(code), start, length));
    if (code == 0 && length >= 3 && std::string_view(base + start, length).substr(0, 3) == "EOF" &&
        trim(std::string_view(base + start, length)) == "EOF")
      break;
  }
}

// Binary DXF: codes as 16-bit little-endian numbers (one byte before 2000), values by the code's
// kind; written out again as text so that the rest of the reader sees one form.
void tokenizeBinary(GroupStore& store)
{
  const TextBytes bytes = std::move(store.text);
  std::string text;
  text.reserve(bytes.size() * 2);
  // The values so far stay the store's text on a fault: the groups before it name them.
  struct Keep
  {
    GroupStore& store;
    std::string& text;
    ~Keep() { store.text = TextBytes(std::move(text)); }
  } keep{store, text};
  std::size_t pos = kBinarySentinelSize;
  const std::size_t size = bytes.size();
  if (size > 0xFFFFFFF0u)
    failAt(L"byte offset 0", L"the file is larger than 4 GB");
  auto need = [&](std::size_t n, std::size_t at) {
    if (size - pos < n)
      failAt(OdString(L"byte offset ") + num(at), L"the file ends inside a group");
  };
  auto u8 = [&]() { return static_cast<std::uint8_t>(bytes[pos++]); };
  auto le = [&](int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i)
      v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes[pos + i])) << (8 * i);
    pos += n;
    return v;
  };
  // Codes are 16-bit from 2000 on; older files use one byte (255 followed by a 16-bit code).
  // The first group is "0 SECTION": its code width tells the two apart.
  bool wideCodes = size - pos >= 2 && bytes[pos] == 0 && bytes[pos + 1] == 0;
  char numText[40];
  while (pos < size) {
    const std::size_t at = pos;
    int code;
    if (wideCodes) {
      need(2, at);
      code = static_cast<std::int16_t>(le(2));
    } else {
      need(1, at);
      code = u8();
      if (code == 255) {
        need(2, at);
        code = static_cast<std::int16_t>(le(2));
      }
    }
    const std::uint32_t off = static_cast<std::uint32_t>(text.size());
    OdDxfCode::Type type = code == 0 ? OdDxfCode::String : OdDxfCode::_getType(code);
    if (type == OdDxfCode::Integer8)
      type = OdDxfCode::Integer16; // binary files give 280..289 two bytes
    switch (type) {
    case OdDxfCode::Bool:
    case OdDxfCode::Integer8: {
      need(1, at);
      const std::uint8_t v = u8();
      text += std::to_string(type == OdDxfCode::Integer8 ? static_cast<int>(static_cast<std::int8_t>(v)) : v);
      break;
    }
    case OdDxfCode::Integer16:
      need(2, at);
      text += std::to_string(static_cast<std::int16_t>(le(2)));
      break;
    case OdDxfCode::Integer32:
      need(4, at);
      text += std::to_string(static_cast<std::int32_t>(le(4)));
      break;
    case OdDxfCode::Integer64:
      need(8, at);
      text += std::to_string(static_cast<std::int64_t>(le(8)));
      break;
    case OdDxfCode::Double:
    case OdDxfCode::Angle:
    case OdDxfCode::Point: {
      need(8, at);
      const std::uint64_t bits = le(8);
      double d;
      std::memcpy(&d, &bits, 8);
      const auto r = std::to_chars(numText, numText + sizeof(numText), d);
      text.append(numText, r.ptr);
      break;
    }
    case OdDxfCode::BinaryChunk: {
      need(1, at);
      const std::size_t n = u8();
      need(n, at);
      static const char hex[] = "0123456789ABCDEF";
      for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = static_cast<std::uint8_t>(bytes[pos + i]);
        text += hex[b >> 4];
        text += hex[b & 15];
      }
      pos += n;
      break;
    }
    default: {
      // Text up to its 0 byte.
      const void* z = std::memchr(bytes.data() + pos, 0, size - pos);
      if (!z)
        failAt(OdString(L"byte offset ") + num(at), L"the file ends inside a text value");
      const std::size_t stop = static_cast<const char*>(z) - bytes.data();
      text.append(bytes.data() + pos, stop - pos);
      pos = stop + 1;
      break;
    }
    }
    if (code == 999) {
      text.resize(off); // a comment
      continue;
    }
    store.groups.push_back(store.group(code, off, text.size() - off));
    store.offsets.push_back(static_cast<std::uint32_t>(at));
    if (code == 0 && std::string_view(text).substr(off) == "EOF")
      break;
  }
}

// The value of a text-DXF group as the binary form holds it: caret codes undone, since binary
// values may hold any byte but 0.
void appendUncareted(std::string& out, std::string_view v)
{
  for (std::size_t i = 0; i < v.size(); ++i) {
    const char c = v[i];
    if (c == '^' && i + 1 < v.size() && (v[i + 1] == ' ' || (v[i + 1] >= '@' && v[i + 1] <= '_'))) {
      // A 0 byte would end the value: such a character is left out.
      if (v[i + 1] != '@')
        out += v[i + 1] == ' ' ? '^' : static_cast<char>(v[i + 1] - 0x40);
      ++i;
    } else if (c != '\0') {
      out += c;
    }
  }
}

// The shortest digits that read back as the same double, laid out as "%g" lays them out (plain
// from 1e-4 up to 1e16, with an exponent beyond) and with ".0" on whole numbers, as other readers
// expect a real to look. buf holds at least 32 characters; returns the end of the text.
char* shortestReal(char* buf, double value)
{
  const double a = std::fabs(value);
  // Whole numbers below 1e16 are their integer's digits exactly, and many reals are whole (0.0).
  if (a < 1e16 && value == std::trunc(value)) {
    char* p = std::to_chars(buf, buf + 24, static_cast<std::int64_t>(value)).ptr;
    *p++ = '.';
    *p++ = '0';
    return p;
  }
  return std::to_chars(buf, buf + 32, value,
                       a >= 1e-4 && a < 1e16 ? std::chars_format::fixed : std::chars_format::scientific)
    .ptr;
}
// An integer's digits (hexadecimal ones in capitals) and the end of the line, at p (24 bytes of
// room); returns the end.
template <class T>
char* integerLine(char* p, T value, int base = 10)
{
  char* const end = std::to_chars(p, p + 23, value, base).ptr;
  if (base == 16)
    for (char* q = p; q < end; ++q)
      if (*q >= 'a' && *q <= 'f')
        *q = static_cast<char>(*q - 'a' + 'A');
  *end = '\n';
  return end + 1;
}
} // namespace

std::string textToBinary(std::string&& text)
{
  GroupStore store;
  store.text = std::move(text);
  tokenizeText(store, nullptr);
  std::string out(kBinarySentinel, kBinarySentinelSize);
  out.reserve(store.text.size());
  auto le = [&](std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
      out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto bad = [&](const Group& g) {
    throw OdError(OdString(L"Group ") + num(static_cast<std::uint64_t>(g.code) & 0xFFFF) +
                    L" cannot be written as binary DXF: its value \"" +
                    OdString(std::string(store.value(g).substr(0, 40))) + L"\" is not of its kind.",
                  eNotApplicable);
  };
  for (const Group& g : store.groups) {
    const std::string_view v = store.value(g);
    le(static_cast<std::uint16_t>(static_cast<std::int16_t>(g.code)), 2);
    OdDxfCode::Type type = g.code == 0 ? OdDxfCode::String : OdDxfCode::_getType(g.code);
    if (type == OdDxfCode::Integer8)
      type = OdDxfCode::Integer16; // as the reader takes 280..289
    switch (type) {
    case OdDxfCode::Bool:
    case OdDxfCode::Integer16:
    case OdDxfCode::Integer32:
    case OdDxfCode::Integer64: {
      std::int64_t n = 0;
      if (!InFiler::parseInt(trim(v), n)) {
        double d = 0.0;
        if (!InFiler::parseDouble(trim(v), d) || d != std::floor(d) || std::fabs(d) > 9.2e18)
          bad(g);
        n = static_cast<std::int64_t>(d);
      }
      le(static_cast<std::uint64_t>(n), type == OdDxfCode::Bool        ? 1
                                        : type == OdDxfCode::Integer16 ? 2
                                        : type == OdDxfCode::Integer32 ? 4
                                                                       : 8);
      break;
    }
    case OdDxfCode::Double:
    case OdDxfCode::Angle:
    case OdDxfCode::Point: {
      double d = 0.0;
      if (!InFiler::parseDouble(trim(v), d))
        bad(g);
      std::uint64_t bits;
      std::memcpy(&bits, &d, 8);
      le(bits, 8);
      break;
    }
    case OdDxfCode::BinaryChunk: {
      const std::string_view hex = trim(v);
      if (hex.size() % 2 || hex.size() / 2 > 255)
        bad(g);
      out += static_cast<char>(hex.size() / 2);
      for (std::size_t i = 0; i < hex.size(); i += 2) {
        int b = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
          const char c = hex[k];
          const int d = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                               : -1;
          if (d < 0)
            bad(g);
          b = b * 16 + d;
        }
        out += static_cast<char>(b);
      }
      break;
    }
    default:
      appendUncareted(out, v);
      out += '\0';
      break;
    }
  }
  return out;
}

namespace
{
// Gives the whole pages of the bytes [from, to) of the block at base back to the system: the
// stretch that starts where they do grows at its end, or a new one starts after the others.
void givePagesBack(char* base, std::size_t size, std::size_t from, std::size_t to, Stretches& stretches)
{
  static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(base);
  const std::size_t first = static_cast<std::size_t>(((at + from + page - 1) & ~(page - 1)) - at);
  const std::size_t last = static_cast<std::size_t>(((at + std::min(to, size)) & ~(page - 1)) - at);
  std::pair<std::size_t, std::size_t>* stretch = nullptr;
  for (auto& s : stretches)
    if (s.first == first)
      stretch = &s;
  // What lies before a section's first object (its name) is read again: a stretch never starts
  // inside another, nor joins the one before it.
  if (!stretch && !stretches.empty() && first < stretches.back().second)
    return;
  const std::size_t begin = stretch ? stretch->second : first;
  // A call per megabyte: each one is a system call, and what is not given back yet stands beside
  // the objects being made from it at the read's peak.
  if (last <= begin || last - begin < kGiveBackStep)
    return;
  if (madvise(base + begin, last - begin, MADV_DONTNEED) != 0)
    return;
  if (stretch)
    stretch->second = last;
  else
    stretches.emplace_back(first, last);
}
} // namespace

void GroupStore::releaseText(std::size_t from, std::size_t to)
{
  if (binary || !reread || text.empty())
    return;
  std::lock_guard<std::mutex> lock(m_releaseLock);
  givePagesBack(const_cast<char*>(text.data()), text.size(), from, to, m_released);
}

void GroupStore::releaseGroups(std::size_t from, std::size_t to)
{
  if (binary || !reread || groups.empty())
    return;
  std::lock_guard<std::mutex> lock(m_releaseLock);
  givePagesBack(reinterpret_cast<char*>(groups.data()), groups.size() * sizeof(Group), from * sizeof(Group),
                std::min(to, groups.size()) * sizeof(Group), m_groupsReleased);
}

void GroupStore::restoreText() const
{
  std::lock_guard<std::mutex> lock(m_releaseLock);
  restoreHeld();
}

void GroupStore::restoreHeld() const
{
  Stretches released;
  released.swap(m_released);
  for (const auto& s : released) {
    try {
      reread(s.first, const_cast<char*>(text.data()) + s.first, s.second - s.first);
    } catch (...) {
      // The stream can no longer give them: a message may count its lines short; nothing else
      // reads those pages.
    }
  }
}

void LongValues::note(std::uint32_t off, std::uint32_t len)
{
  // Groups are made in the order of their values but for a mended one, which keeps its place.
  if (m_values.empty() || m_values.back().first < off) {
    m_values.emplace_back(off, len);
    return;
  }
  const auto at = std::lower_bound(m_values.begin(), m_values.end(), std::make_pair(off, std::uint32_t(0)));
  if (at != m_values.end() && at->first == off)
    at->second = len;
  else
    m_values.emplace(at, off, len);
}

std::uint32_t LongValues::lengthAt(std::uint32_t off) const
{
  const auto at = std::lower_bound(m_values.begin(), m_values.end(), std::make_pair(off, std::uint32_t(0)));
  return at != m_values.end() && at->first == off ? at->second : 0;
}

OdString GroupStore::where(const Group& g) const
{
  const std::size_t index = static_cast<std::size_t>(&g - groups.data());
  if (binary)
    return OdString(L"byte offset ") + num(index < offsets.size() ? offsets[index] : 0);
  return whereText(g.off);
}

OdString GroupStore::whereText(std::size_t off) const
{
  // Held while counting: no page is given back under the count.
  std::lock_guard<std::mutex> lock(m_releaseLock);
  restoreHeld();
  // Lines are counted only for a message.
  std::uint64_t line = 1;
  const char* p = text.data();
  const char* stop = text.data() + std::min<std::size_t>(off, text.size());
  while ((p = static_cast<const char*>(std::memchr(p, '\n', stop - p)))) {
    ++line;
    ++p;
  }
  return OdString(L"line ") + num(line);
}

void failAt(const OdString& where, const OdString& problem)
{
  throw OdError(OdString(L"DXF ") + where + L": " + problem, eBadDxfFile);
}

void fail(const GroupStore& store, const Group& g, const OdString& problem)
{
  failAt(store.where(g), problem);
}

void tokenize(TextBytes&& bytes, GroupStore& store, OdString* cut, std::vector<OdString>* skipped)
{
  store.text = std::move(bytes);
  store.groups.clear();
  store.index.clear();
  store.binary = store.text.size() >= kBinarySentinelSize &&
                 std::memcmp(store.text.data(), kBinarySentinel, kBinarySentinelSize) == 0;
  try {
    if (store.binary)
      tokenizeBinary(store);
    else
      tokenizeText(store, cut ? skipped : nullptr);
  } catch (const OdError& e) {
    if (!cut || e.code() != eBadDxfFile)
      throw;
    *cut = e.description();
    // The object the fault lies in goes with it.
    std::size_t keep = store.groups.size();
    while (keep > 0 && store.groups[keep - 1].code != 0)
      --keep;
    if (keep > 0)
      --keep;
    store.groups.resize(keep);
    if (store.offsets.size() > keep)
      store.offsets.resize(keep);
  }
  if (store.groups.empty())
    failAt(L"line 1", L"the file holds no DXF groups");
}

namespace
{
// The characters of a damaged number that can belong to one, as a number again; empty when
// they make none.
std::string numberPart(std::string_view value, bool integer)
{
  const std::string_view t = trim(value);
  auto reads = [integer](const std::string& s) {
    double d = 0.0;
    std::int64_t n = 0;
    if (integer)
      return InFiler::parseInt(s, n) || (InFiler::parseDouble(s, d) && d == std::floor(d) && std::fabs(d) < 9.2e18);
    return InFiler::parseDouble(s, d);
  };
  // A decimal comma, as some writers put it.
  const bool comma = !integer && std::count(t.begin(), t.end(), ',') == 1 && t.find('.') == std::string_view::npos;
  std::string all;
  for (const char c : t)
    if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || (!integer && (c == 'e' || c == 'E')))
      all += c;
    else if (c == ',' && comma)
      all += '.';
  if (!all.empty() && reads(all))
    return all;
  // Only digits, the sign it starts with and its first point.
  std::string plain;
  bool point = false;
  for (std::size_t k = 0; k < t.size(); ++k) {
    const char c = t[k];
    if ((c >= '0' && c <= '9') || (k == 0 && c == '-'))
      plain += c;
    else if (c == '.' && !point && !integer) {
      plain += c;
      point = true;
    }
  }
  return !plain.empty() && reads(plain) ? plain : std::string();
}

bool numberKind(OdDxfCode::Type type, bool& integer)
{
  switch (type) {
  case OdDxfCode::Point:
  case OdDxfCode::Double:
  case OdDxfCode::Angle:
    integer = false;
    return true;
  case OdDxfCode::Bool:
  case OdDxfCode::Integer8:
  case OdDxfCode::Integer16:
  case OdDxfCode::Integer32:
  case OdDxfCode::Integer64:
    integer = true;
    return true;
  default:
    return false;
  }
}

// Subclass markers and the entity or object name each gives.
const std::pair<const char*, const char*> kMarkers[] = {
  {"AcDbLine", "LINE"}, {"AcDbCircle", "CIRCLE"}, {"AcDbArc", "ARC"}, {"AcDbPoint", "POINT"},
  {"AcDbText", "TEXT"}, {"AcDbAttribute", "ATTRIB"}, {"AcDbAttributeDefinition", "ATTDEF"},
  {"AcDbMText", "MTEXT"}, {"AcDbBlockReference", "INSERT"}, {"AcDbPolyline", "LWPOLYLINE"},
  {"AcDb2dPolyline", "POLYLINE"}, {"AcDb3dPolyline", "POLYLINE"}, {"AcDbPolyFaceMesh", "POLYLINE"},
  {"AcDbPolygonMesh", "POLYLINE"}, {"AcDbVertex", "VERTEX"}, {"AcDbHatch", "HATCH"},
  {"AcDbEllipse", "ELLIPSE"}, {"AcDbSpline", "SPLINE"}, {"AcDbFace", "3DFACE"}, {"AcDbRay", "RAY"},
  {"AcDbXline", "XLINE"}, {"AcDbLeader", "LEADER"}, {"AcDbViewport", "VIEWPORT"},
  {"AcDbRasterImage", "IMAGE"}, {"AcDbDimension", "DIMENSION"}, {"AcDbMLeader", "MULTILEADER"},
  {"AcDbDictionary", "DICTIONARY"}, {"AcDbLayout", "LAYOUT"}, {"AcDbXrecord", "XRECORD"},
  {"AcDbLayerTableRecord", "LAYER"}, {"AcDbTextStyleTableRecord", "STYLE"},
  {"AcDbLinetypeTableRecord", "LTYPE"}, {"AcDbBlockTableRecord", "BLOCK_RECORD"},
  {"AcDbBlockBegin", "BLOCK"}, {"AcDbBlockEnd", "ENDBLK"}, {"AcDbDimStyleTableRecord", "DIMSTYLE"},
  {"AcDbRegAppTableRecord", "APPID"}, {"AcDbViewportTableRecord", "VPORT"}, {"AcDbMline", "MLINE"},
  {"AcDbShape", "SHAPE"}, {"AcDbMPolygon", "MPOLYGON"}, {"AcDbWipeout", "WIPEOUT"}, {"AcDbFcf", "TOLERANCE"},
  {"AcDbTable", "ACAD_TABLE"}, {"AcDbProxyEntity", "ACAD_PROXY_ENTITY"},
  // Markers of parts that name no object of their own.
  {"AcDbEntity", ""}, {"AcDbSymbolTable", ""}, {"AcDbSymbolTableRecord", ""}, {"AcDbCurve", ""},
  {"AcDb2dVertex", ""}, {"AcDb3dPolylineVertex", ""}, {"AcDbTrace", ""}, {"AcDbAlignedDimension", ""},
  {"AcDbRotatedDimension", ""}, {"AcDbRadialDimension", ""}, {"AcDbDiametricDimension", ""},
  {"AcDb3PointAngularDimension", ""}, {"AcDbOrdinateDimension", ""}, {"AcDbPlotSettings", ""},
  {"AcDbDictionaryWithDefault", ""}, {"AcDbPlaceHolder", ""}, {"AcDbModelerGeometry", ""}};

// The name of each entry, or of the one entry one character away from a damaged text; empty when
// none or more than one is.
template <class Names, class NameOf>
std::string_view nearest(std::string_view damaged, const Names& names, NameOf nameOf)
{
  std::string_view found;
  for (const auto& entry : names) {
    const std::string_view n = nameOf(entry);
    if (n.size() != damaged.size())
      continue;
    std::size_t differ = 0;
    for (std::size_t k = 0; k < n.size(); ++k)
      differ += n[k] != damaged[k];
    if (differ == 0)
      return n;
    if (differ == 1) {
      if (!found.empty())
        return std::string_view();
      found = n;
    }
  }
  return found;
}

// The entity or object name that an object's subclass markers give: the last one that names one.
std::string_view nameOfMarkers(const GroupStore& store, std::size_t begin, std::size_t end)
{
  const auto& markers = kMarkers;
  std::string_view name;
  for (std::size_t j = begin; j < end; ++j)
    if (store.groups[j].code == 100) {
      const std::string_view marker = trim(store.value(store.groups[j]));
      for (const auto& m : markers)
        if (marker == m.first && *m.second)
          name = m.second;
    }
  return name;
}

// The common name one character away from a damaged one, when there is only one such.
std::string_view nearName(std::string_view damaged)
{
  static const char* const names[] = {
    "SECTION", "ENDSEC", "EOF", "TABLE", "ENDTAB", "BLOCK", "ENDBLK", "LINE", "CIRCLE", "ARC", "POINT",
    "TEXT", "MTEXT", "INSERT", "ATTRIB", "ATTDEF", "SEQEND", "VERTEX", "POLYLINE", "LWPOLYLINE", "HATCH",
    "DIMENSION", "SOLID", "TRACE", "3DFACE", "ELLIPSE", "SPLINE", "LEADER", "MULTILEADER", "VIEWPORT",
    "IMAGE", "LAYER", "STYLE", "LTYPE", "DICTIONARY", "LAYOUT", "MLINE", "SHAPE", "MPOLYGON", "WIPEOUT",
    "ACAD_PROXY_ENTITY"};
  return nearest(damaged, names, [](const char* n) { return std::string_view(n); });
}
} // namespace

namespace
{
// Leaves out the groups marked in drop (which may be shorter than the groups, or empty).
void dropGroups(GroupStore& store, const std::vector<bool>& drop)
{
  if (drop.empty())
    return;
  std::size_t to = 0;
  for (std::size_t k = 0; k < store.groups.size(); ++k) {
    if (k < drop.size() && drop[k])
      continue;
    store.groups[to] = store.groups[k];
    if (k < store.offsets.size())
      store.offsets[to] = store.offsets[k];
    ++to;
  }
  store.groups.resize(to);
  if (store.offsets.size() > to)
    store.offsets.resize(to);
}
} // namespace

std::size_t validHexPrefix(std::string_view value)
{
  std::size_t n = 0;
  while (n < value.size() && std::isxdigit(static_cast<unsigned char>(value[n])))
    ++n;
  return n - n % 2;
}

void mendBinaryChunks(GroupStore& store, std::vector<OdString>& mended, bool previewAlone)
{
  std::vector<bool> drop;
  std::vector<std::size_t> sized; // the mended groups, whose runs' byte counts follow them
  std::string handle;
  bool inPreview = false;
  for (std::size_t k = 0; k < store.groups.size(); ++k) {
    Group& g = store.groups[k];
    if (g.code == 0) {
      handle.clear();
      inPreview = previewAlone && trim(store.value(g)) == "SECTION" && k + 1 < store.groups.size() &&
                  store.groups[k + 1].code == 2 && trim(store.value(store.groups[k + 1])) == "THUMBNAILIMAGE";
      continue;
    }
    if (inPreview)
      continue;
    if ((g.code == 5 || g.code == 105) && handle.empty()) {
      handle = std::string(trim(store.value(g)).substr(0, 16));
      continue;
    }
    if (OdDxfCode::_getType(g.code) != OdDxfCode::BinaryChunk)
      continue;
    const std::string_view value = store.value(g);
    const std::string_view digits = trim(value);
    const std::size_t valid = validHexPrefix(digits);
    if (valid == digits.size())
      continue;
    const OdString object = handle.empty() ? OdString(L"an object without a handle")
                                           : OdString(L"the object ") + OdString(handle);
    if (valid == 0) {
      mended.push_back(OdString(L"Skipped: ") + store.where(g) + L": the binary data of group " +
                       OdString(std::to_string(g.code)) + L" of " + object +
                       L" is not hexadecimal data; the group is left out");
      drop.resize(store.groups.size());
      drop[k] = true;
      sized.push_back(k);
      continue;
    }
    mended.push_back(store.where(g) + L": the binary data of group " + OdString(std::to_string(g.code)) + L" of " +
                     object + L" is damaged after " + OdString(std::to_string(valid / 2)) +
                     L" bytes; the damaged part is left out");
    const std::size_t lead = static_cast<std::size_t>(digits.data() - value.data());
    if (lead)
      std::memmove(store.text.data() + g.off, digits.data(), valid);
    store.setLength(g, valid);
    sized.push_back(k);
  }
  // The byte count before a run of chunks (a proxy's 92, a preview's 90; 93 counts bits) says what
  // is left of it, or the next reader reads past the data.
  for (std::size_t k : sized) {
    const int code = store.groups[k].code;
    std::size_t first = k, end = k + 1;
    while (first > 0 && store.groups[first - 1].code == code)
      --first;
    while (end < store.groups.size() && store.groups[end].code == code)
      ++end;
    if (first == 0)
      continue;
    Group& size = store.groups[first - 1];
    if (size.code != 90 && size.code != 92 && size.code != 93 && size.code != 160)
      continue;
    std::uint64_t bytes = 0;
    for (std::size_t j = first; j < end; ++j)
      if (j >= drop.size() || !drop[j])
        bytes += trim(store.value(store.groups[j])).size() / 2;
    const std::string count = std::to_string(size.code == 93 ? bytes * 8 : bytes);
    const std::string_view old = trim(store.value(size));
    if (count == old || count.size() > store.length(size))
      continue;
    mended.push_back(store.where(size) + L": the size (group " + OdString(std::to_string(size.code)) +
                     L") of the mended binary data is made " + OdString(count) + L" to match it");
    std::memcpy(store.text.data() + size.off, count.data(), count.size());
    store.setLength(size, count.size());
  }
  dropGroups(store, drop);
}

void mendDamagedValues(GroupStore& store, std::vector<OdString>& mended)
{
  auto shown = [](std::string_view v) { return OdString(std::string(v.substr(0, 40))); };
  std::vector<bool> drop;
  std::string_view objectAt; // the name of the object the groups belong to
  for (std::size_t k = 0; k < store.groups.size(); ++k) {
    Group& g = store.groups[k];
    const std::string_view value = store.value(g);
    if (g.code == 0) {
      objectAt = trim(value);
      double d = 0.0;
      if (InFiler::parseDouble(value, d)) {
        // A number for a name: a line break went, and the lines from here to the next object are
        // codes read as values and values as codes.
        std::size_t end = k + 1;
        while (end < store.groups.size() && store.groups[end].code != 0)
          ++end;
        mended.push_back(OdString(L"Skipped: ") + store.where(g) + L": an object named \"" + shown(value) +
                         L"\", where the damage shifted the lines; it is left out up to the next object");
        drop.resize(store.groups.size());
        for (std::size_t j = k; j < end; ++j)
          drop[j] = true;
        k = end - 1;
        continue;
      }
      if (objectName(value))
        continue;
      std::size_t end = k + 1;
      while (end < store.groups.size() && store.groups[end].code != 0)
        ++end;
      std::string_view name = nameOfMarkers(store, k + 1, end);
      if (name.empty())
        name = nearName(trim(value));
      if (name.empty() || name.size() > value.size())
        continue; // the reader names it and leaves the object out
      objectAt = name;
      mended.push_back(store.where(g) + L": the object name \"" + shown(value) +
                       L"\" is damaged; the damaged characters are left out and it is read as " +
                       OdString(std::string(name)));
      std::memcpy(store.text.data() + g.off, name.data(), name.size());
      store.setLength(g, name.size());
      continue;
    }
    if (g.code == 100) {
      // A marker one character off a known one: kept as it stands, its part would be written
      // back as a part of its own, which other readers refuse.
      // Only a marker of a common part or of the object's own class: a marker of another class
      // may well be a class of its own (AcDbMline is one off AcDbXline).
      const std::string_view marker = trim(value);
      const std::string_view known = nearest(marker, kMarkers, [&](const std::pair<const char*, const char*>& m) {
        return !*m.second || objectAt == m.second ? std::string_view(m.first) : std::string_view();
      });
      if (known.empty() || known == marker)
        continue;
      mended.push_back(store.where(g) + L": the subclass marker \"" + shown(value) + L"\" is damaged; it is read as " +
                       OdString(std::string(known)));
      std::memcpy(store.text.data() + g.off, known.data(), known.size());
      store.setLength(g, known.size());
      continue;
    }
    // A point's x is always followed by its y: a number there under another code is the y with
    // its code damaged.
    if (k > 0 && pointX(store.groups[k - 1].code) && g.code != store.groups[k - 1].code + 10 &&
        !(k + 1 < store.groups.size() && store.groups[k + 1].code == store.groups[k - 1].code + 10)) {
      double d = 0.0;
      bool integer = false;
      if (g.code > 0 && numberKind(OdDxfCode::_getType(g.code), integer) && !integer && !pointX(g.code) &&
          InFiler::parseDouble(value, d)) {
        const int y = store.groups[k - 1].code + 10;
        mended.push_back(store.where(g) + L": group " + num(static_cast<std::uint64_t>(g.code)) + L" after group " +
                         num(static_cast<std::uint64_t>(y - 10)) + L" is damaged; its code is left out and it is read as group " +
                         num(static_cast<std::uint64_t>(y)));
        g.code = y;
        continue;
      }
    }
    // And a y is always preceded by its x: a number before it under another code is the x.
    if (k + 1 < store.groups.size() && pointX(store.groups[k + 1].code - 10) &&
        g.code != store.groups[k + 1].code - 10 &&
        !(k > 0 && store.groups[k - 1].code == store.groups[k + 1].code - 10)) {
      double d = 0.0;
      bool integer = false;
      // An x of another point is whole: the y after it is the damaged one.
      if (g.code > 0 && !pointX(g.code) && numberKind(OdDxfCode::_getType(g.code), integer) && !integer &&
          InFiler::parseDouble(value, d)) {
        const int x = store.groups[k + 1].code - 10;
        mended.push_back(store.where(g) + L": group " + num(static_cast<std::uint64_t>(g.code)) + L" before group " +
                         num(static_cast<std::uint64_t>(x + 10)) +
                         L" is damaged; its code is left out and it is read as group " +
                         num(static_cast<std::uint64_t>(x)));
        g.code = x;
        continue;
      }
    }
    const OdDxfCode::Type type = g.code < 0 ? OdDxfCode::Unknown : OdDxfCode::_getType(g.code);
    bool integer = false;
    if (numberKind(type, integer)) {
      double d = 0.0;
      std::int64_t n = 0;
      if (integer ? InFiler::parseInt(value, n) || InFiler::parseDouble(value, d) : InFiler::parseDouble(value, d))
        continue;
      // A damaged part of an extrusion direction is the default direction's: another guess could
      // leave it no direction at all.
      if (g.code >= 210 && g.code <= 230 && g.code % 10 == 0 && !value.empty()) {
        const char part = g.code == 230 ? '1' : '0';
        mended.push_back(store.where(g) + L": the value \"" + shown(value) + L"\" of group " +
                         num(static_cast<std::uint64_t>(g.code)) +
                         L" is not a number; it is left out and read as that of the direction (0, 0, 1)");
        store.text.data()[g.off] = part;
        store.setLength(g, 1);
        continue;
      }
      const std::string number = numberPart(value, integer);
      if (number.empty())
        continue; // nothing to go by: the reader names it and leaves its object out
      mended.push_back(store.where(g) + L": the value \"" + shown(value) + L"\" of group " +
                       num(static_cast<std::uint64_t>(g.code)) +
                       L" is not a number; its damaged characters are left out and it is read as " +
                       OdString(number));
      std::memcpy(store.text.data() + g.off, number.data(), number.size());
      store.setLength(g, number.size());
      continue;
    }
    if (g.code == 5 || g.code == 105 || g.code == 330) {
      std::uint64_t h = 0;
      if (trim(value).empty() || InFiler::parseHex(value, h))
        continue;
      mended.push_back(store.where(g) + L": the handle \"" + shown(value) + L"\" of group " +
                       num(static_cast<std::uint64_t>(g.code)) +
                       (g.code == 330 ? L" is not a hexadecimal number; it is left out and the object keeps "
                                        L"the owner it lies in"
                                      : L" is not a hexadecimal number; it is left out and the object gets "
                                        L"a new handle"));
      store.setLength(g, 0);
    }
  }
  dropGroups(store, drop);
}

namespace
{
bool isCaretCode(wchar_t c) { return c >= L'@' && c <= L'_'; }

// "^J" to a line feed, "^ " to a caret; other carets stand.
void decodeCarets(std::wstring& w)
{
  if (w.find(L'^') == std::wstring::npos)
    return;
  std::wstring out;
  out.reserve(w.size());
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (w[i] == L'^' && i + 1 < w.size() && (isCaretCode(w[i + 1]) || w[i + 1] == L' ')) {
      out += w[i + 1] == L' ' ? L'^' : static_cast<wchar_t>(w[i + 1] - 0x40);
      ++i;
    } else {
      out += w[i];
    }
  }
  w.swap(out);
}
} // namespace

OdString decodeText(std::string_view bytes, bool utf8, OdCodePageId codePage, bool caret)
{
  bool plain = true;
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80 || c == '\\' || (caret && c == '^')) {
      plain = false;
      break;
    }
  }
  if (plain) {
    std::wstring w(bytes.begin(), bytes.end());
    return OdString(std::move(w));
  }
  OdString text;
  if (utf8)
    text = OdString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()));
  else
    OdCharMapper::multiByteToUnicode(std::string(bytes), codePage, text);
  std::wstring& w = text.str();
  if (caret)
    decodeCarets(w);
  // \U+XXXX: characters the code page of the file cannot hold.
  if (utf8)
    return text;
  return decodeUnicodeEscapes(text);
}

OdString decodeUnicodeEscapes(const OdString& text)
{
  const std::wstring& w = text.str();
  std::size_t at = w.find(L"\\U+");
  if (at == std::wstring::npos)
    return text;
  std::wstring out;
  out.reserve(w.size());
  std::size_t from = 0;
  while (at != std::wstring::npos) {
    out.append(w, from, at - from);
    unsigned value = 0;
    bool ok = at + 7 <= w.size();
    for (std::size_t i = at + 3; ok && i < at + 7; ++i) {
      const wchar_t c = w[i];
      const int d = c >= L'0' && c <= L'9'   ? c - L'0'
                    : c >= L'A' && c <= L'F' ? c - L'A' + 10
                    : c >= L'a' && c <= L'f' ? c - L'a' + 10
                                             : -1;
      ok = d >= 0;
      value = value * 16 + static_cast<unsigned>(d);
    }
    if (ok && value) {
      out += static_cast<wchar_t>(value);
      from = at + 7;
    } else {
      out.append(w, at, 3);
      from = at + 3;
    }
    at = w.find(L"\\U+", from);
  }
  out.append(w, from, std::wstring::npos);
  return OdString(std::move(out));
}

bool isFileCode(int code)
{
  return code >= 0 && code <= 1071 && OdDxfCode::_getType(code) != OdDxfCode::Unknown;
}

bool isLineWeight(std::int64_t weight)
{
  static const int weights[] = {-3, -2, -1, 0,  5,  9,  13,  15,  18,  20,  25,  30,  35, 40,
                                50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  return std::find(std::begin(weights), std::end(weights), weight) != std::end(weights);
}

bool checkRawValue(int code, std::string& value)
{
  switch (OdDxfCode::_getType(code)) {
  case OdDxfCode::Point:
  case OdDxfCode::Double:
  case OdDxfCode::Angle: {
    double d = 0.0;
    return InFiler::parseDouble(value, d);
  }
  case OdDxfCode::Bool:
  case OdDxfCode::Integer8:
  case OdDxfCode::Integer16:
  case OdDxfCode::Integer32:
  case OdDxfCode::Integer64: {
    std::int64_t n = 0;
    if (InFiler::parseInt(value, n))
      return true;
    double d = 0.0;
    if (!InFiler::parseDouble(value, d) || d != std::floor(d) || std::fabs(d) > 9.2e18)
      return false;
    value = std::to_string(static_cast<std::int64_t>(d));
    return true;
  }
  case OdDxfCode::Handle:
  case OdDxfCode::ObjectId:
  case OdDxfCode::SoftPointerId:
  case OdDxfCode::HardPointerId:
  case OdDxfCode::SoftOwnershipId:
  case OdDxfCode::HardOwnershipId: {
    std::uint64_t h = 0;
    return trim(value).empty() || InFiler::parseHex(value, h);
  }
  case OdDxfCode::BinaryChunk: {
    const std::string_view v = trim(value);
    if (v.size() % 2)
      return false;
    for (char c : v)
      if (!std::isxdigit(static_cast<unsigned char>(c)))
        return false;
    return true;
  }
  default:
    return true;
  }
}

std::string rawTextUtf8(std::string_view bytes, bool utf8, OdCodePageId codePage)
{
  bool ascii = true;
  for (char c : bytes)
    ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii)
    return std::string(bytes);
  if (utf8) {
    // Invalid UTF-8 is mended here, once, so that no written file carries it on.
    return OdString::fromUtf8(bytes.data(), static_cast<int>(bytes.size())).toUtf8();
  }
  OdString text;
  OdCharMapper::multiByteToUnicode(std::string(bytes), codePage, text);
  return text.toUtf8();
}

// ---------------------------------------------------------------------------------------------
bool InFiler::parseInt(std::string_view text, std::int64_t& value)
{
  text = trim(text);
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  if (text.empty())
    return false;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

namespace
{
// Eight digits at p as their number, or false when any of the eight bytes is not a digit.
inline bool eightDigits(const char* p, std::uint64_t& out)
{
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if (((v & 0xF0F0F0F0F0F0F0F0ull) | (((v + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4)) !=
      0x3333333333333333ull)
    return false;
  v -= 0x3030303030303030ull;
  v = v * 10 + (v >> 8); // pairs of digits
  v = (((v & 0x000000FF000000FFull) * 0x000F424000000064ull) +
       (((v >> 16) & 0x000000FF000000FFull) * 0x0000271000000001ull)) >>
      32;
  out = v;
  return true;
}

// A plain decimal of at most 19 digits (without the point), as coordinates are written, read to
// the double the library makes of it. Up to 2^53 in its digits and 22 places, both the digits and
// the power of ten are doubles exactly, so their quotient is the correctly rounded value. Beyond
// (the 17 digits of a double written out in full), the quotient in extended precision is rounded
// once more to a double: the same double unless the extended quotient lies exactly halfway
// between two doubles, which is left to the library. False for any other form.
bool plainDecimal(std::string_view text, double& value)
{
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* p = text.data();
  const char* const e = p + text.size();
  const bool negative = p < e && *p == '-';
  if (negative)
    ++p;
  std::uint64_t digits = 0;
  int count = 0, places = 0;
  for (unsigned d; p < e && (d = static_cast<unsigned char>(*p) - '0') <= 9; ++p, ++count)
    digits = digits * 10 + d;
  if (p < e && *p == '.') {
    const char* const first = ++p;
    for (std::uint64_t eight; e - p >= 8 && eightDigits(p, eight); p += 8)
      digits = digits * 100000000 + eight;
    for (unsigned d; p < e && (d = static_cast<unsigned char>(*p) - '0') <= 9; ++p)
      digits = digits * 10 + d;
    places = static_cast<int>(p - first);
    count += places;
  }
  // More than 19 digits may not fit the 64 bits they were gathered in.
  if (p != e || !count || count > 19)
    return false;
  double v;
  if (digits <= (std::uint64_t(1) << 53) && places <= 22) {
    v = static_cast<double>(digits) / kPowers[places];
  } else {
#if defined(__x86_64__) || defined(__i386__)
    // Extended precision: 64 bits of significand, which hold any 19 digits and 10^27 exactly.
    static constexpr long double kLongPowers[] = {
      1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
      1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
    static_assert(std::numeric_limits<long double>::digits == 64, "x87 extended precision");
    if (places > 27)
      return false;
    const long double q = static_cast<long double>(digits) / kLongPowers[places];
    // The 11 bits below a double's 53: exactly half of a double's last place is the one case
    // where rounding the extended quotient may differ from rounding the exact one.
    std::uint64_t significand;
    std::memcpy(&significand, &q, sizeof significand);
    if ((significand & 0x7FF) == 0x400)
      return false;
    v = static_cast<double>(q);
#else
    return false;
#endif
  }
  value = negative ? -v : v;
  return true;
}
} // namespace

bool InFiler::parseDouble(std::string_view text, double& value)
{
  text = trim(text);
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  if (text.empty())
    return false;
  if (plainDecimal(text, value))
    return true;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(value);
}

bool InFiler::parseHex(std::string_view text, std::uint64_t& value)
{
  text = trim(text);
  if (text.empty() || text.size() > 16)
    return false;
  // Every object has a handle: digits by hand, as from_chars takes them (no sign, no prefix).
  std::uint64_t v = 0;
  for (const char c : text) {
    const unsigned d = c >= '0' && c <= '9'   ? static_cast<unsigned>(c - '0')
                       : c >= 'A' && c <= 'F' ? static_cast<unsigned>(c - 'A' + 10)
                       : c >= 'a' && c <= 'f' ? static_cast<unsigned>(c - 'a' + 10)
                                              : 16u;
    if (d > 15)
      return false;
    v = (v << 4) | d;
  }
  value = v;
  return true;
}

void InFiler::readOnly() { throw OdError(eNotApplicable); }

void InFiler::failHere(const OdString& problem) const
{
  if (m_quiet)
    throw OdError(eBadDxfFile);
  fail(*m_store, current(), problem);
}

void InFiler::seek(OdInt64 offset, OdDb::FilerSeekType seekType)
{
  std::int64_t target =
    seekType == OdDb::kSeekFromCurrent ? static_cast<std::int64_t>(m_pos) + offset : offset;
  if (target < 0 || static_cast<std::size_t>(target) > m_end)
    throw OdError(eInvalidInput);
  m_pos = static_cast<std::size_t>(target);
}

bool InFiler::atEndOfObject() { return m_pos >= m_end || m_store->groups[m_pos].code == 0; }

bool InFiler::atExtendedData() { return m_pos < m_end && m_store->groups[m_pos].code >= 1000; }

bool InFiler::atSubclassData(const OdString& subClassName)
{
  if (m_pos >= m_end || m_store->groups[m_pos].code != 100)
    return false;
  const std::string_view v = trim(m_store->value(m_store->groups[m_pos]));
  // Files write the markers as the classes name them: the same characters need no conversion.
  const std::wstring& wide = subClassName.str();
  bool same = wide.size() == v.size();
  for (std::size_t k = 0; same && k < v.size(); ++k)
    same = wide[k] < 0x80 && static_cast<unsigned char>(v[k]) == static_cast<unsigned>(wide[k]);
  if (!same) {
    const std::string name = subClassName.toUtf8();
    if (v.size() != name.size() || strncasecmp(v.data(), name.data(), v.size()) != 0)
      return false;
  }
  m_cur = m_pos++;
  return true;
}

bool InFiler::atSubclassMarker(const wchar_t* marker)
{
  if (m_pos >= m_end || m_store->groups[m_pos].code != 100)
    return false;
  const std::string_view v = trim(m_store->value(m_store->groups[m_pos]));
  std::size_t k = 0;
  while (k < v.size() && marker[k] && static_cast<unsigned char>(v[k]) == static_cast<unsigned>(marker[k]))
    ++k;
  if (k != v.size() || marker[k])
    return atSubclassData(OdString(marker)); // another case, or not this marker
  m_cur = m_pos++;
  return true;
}

int InFiler::nextItem()
{
  if (m_pos >= m_end) {
    m_cur = m_end ? m_end - 1 : 0;
    return -9999;
  }
  m_cur = m_pos++;
  return m_store->groups[m_cur].code;
}

OdString InFiler::rdString()
{
  m_lastRead = m_cur;
  return decodeText(currentValue(), m_version >= OdDb::kDHL_1021, m_codePage, !m_store->binary);
}

std::string InFiler::currentRawText() const
{
  return rawTextUtf8(currentValue(), m_version >= OdDb::kDHL_1021, m_codePage);
}

std::int64_t InFiler::integer(std::int64_t min, std::int64_t max)
{
  m_lastRead = m_cur;
  std::int64_t v = 0;
  if (!parseInt(currentValue(), v)) {
    // Some writers put integers as reals ("1.0").
    double d = 0.0;
    if (!parseDouble(currentValue(), d) || d != std::floor(d) || std::fabs(d) > 9.2e18)
      failHere(OdString(L"the value \"") + OdString(std::string(currentValue().substr(0, 40))) +
               L"\" of group " + num(current().code) + L" is not an integer");
    v = static_cast<std::int64_t>(d);
  }
  if (v < min || v > max)
    failHere(OdString(L"the value of group ") + num(current().code) + L" is out of range");
  return v;
}

double InFiler::real()
{
  m_lastRead = m_cur;
  double v = 0.0;
  if (!parseDouble(currentValue(), v))
    failHere(OdString(L"the value \"") + OdString(std::string(currentValue().substr(0, 40))) +
             L"\" of group " + num(current().code) + L" is not a number");
  return v;
}

bool InFiler::rdBool() { return integer(-32768, 32767) != 0; }
OdInt8 InFiler::rdInt8() { return static_cast<OdInt8>(integer(-128, 255)); }
OdInt16 InFiler::rdInt16() { return static_cast<OdInt16>(integer(-32768, 65535)); }
OdInt32 InFiler::rdInt32() { return static_cast<OdInt32>(integer(INT32_MIN, UINT32_MAX)); }
OdInt64 InFiler::rdInt64() { return integer(INT64_MIN, INT64_MAX); }
OdUInt8 InFiler::rdUInt8() { return static_cast<OdUInt8>(integer(-128, 255)); }
OdUInt16 InFiler::rdUInt16() { return static_cast<OdUInt16>(integer(-32768, 65535)); }
OdUInt32 InFiler::rdUInt32() { return static_cast<OdUInt32>(integer(INT32_MIN, UINT32_MAX)); }
OdUInt64 InFiler::rdUInt64() { return static_cast<OdUInt64>(integer(INT64_MIN, INT64_MAX)); }
double InFiler::rdDouble() { return real(); }
double InFiler::rdAngle() { return real(); }

OdDbHandle InFiler::rdHandle()
{
  m_lastRead = m_cur;
  std::uint64_t v = 0;
  if (trim(currentValue()).empty())
    return OdDbHandle(); // some writers leave a handle out this way
  if (!parseHex(currentValue(), v))
    failHere(OdString(L"the handle \"") + OdString(std::string(currentValue().substr(0, 40))) +
             L"\" of group " + num(current().code) + L" is not a hexadecimal number");
  return OdDbHandle(v);
}

OdDbObjectId InFiler::rdObjectId()
{
  const OdDbHandle h = rdHandle();
  if (h.isNull() || !m_db)
    return OdDbObjectId();
  if (h.value() < (1ull << 62))
    m_referencedTop = std::max<std::uint64_t>(m_referencedTop, h.value() + 1);
  return OdDbObjectId(m_db, h);
}

double InFiler::follower(int code, bool optional, double fallback)
{
  if (m_pos < m_end && m_store->groups[m_pos].code == code) {
    m_cur = m_pos++;
    return real();
  }
  if (!optional)
    failHere(OdString(L"group ") + num(code) + L" expected after group " + num(code - 10));
  return fallback;
}

void InFiler::rdPoint2d(OdGePoint2d& point)
{
  const int c = current().code;
  m_pointBegin = m_cur;
  point.x = real();
  point.y = follower(c + 10, false, 0.0);
  follower(c + 20, true, 0.0); // a z value where a 2D point is read is dropped
  m_pointEnd = m_cur;
}

void InFiler::rdPoint3d(OdGePoint3d& point)
{
  const int c = current().code;
  m_pointBegin = m_cur;
  point.x = real();
  point.y = follower(c + 10, false, 0.0);
  point.z = follower(c + 20, true, 0.0);
  m_pointEnd = m_cur;
}

void InFiler::rdVector2d(OdGeVector2d& vector)
{
  OdGePoint2d p;
  rdPoint2d(p);
  vector.set(p.x, p.y);
}

void InFiler::rdVector3d(OdGeVector3d& vector)
{
  OdGePoint3d p;
  rdPoint3d(p);
  vector.set(p.x, p.y, p.z);
}

void InFiler::rdScale3d(OdGeScale3d& scale)
{
  OdGePoint3d p;
  const int c = current().code;
  p.x = real();
  p.y = follower(c + 1, true, p.x);
  p.z = follower(c + 2, true, p.x);
  scale.set(p.x, p.y, p.z);
}

void InFiler::rdBinaryChunk(OdBinaryData& data)
{
  m_lastRead = m_cur;
  data.clear();
  const int c = current().code;
  for (;;) {
    const std::string_view v = trim(currentValue());
    if (v.size() % 2)
      failHere(L"binary data with an odd number of hexadecimal digits");
    for (std::size_t i = 0; i < v.size(); i += 2) {
      unsigned byte = 0;
      const auto r = std::from_chars(v.data() + i, v.data() + i + 2, byte, 16);
      if (r.ec != std::errc() || r.ptr != v.data() + i + 2)
        failHere(L"binary data with a character that is not a hexadecimal digit");
      data.append(static_cast<OdUInt8>(byte));
    }
    if (m_pos >= m_end || m_store->groups[m_pos].code != c)
      break;
    m_cur = m_pos++;
  }
}

void InFiler::copyItem(OdDbDxfFiler* pSource)
{
  (void)pSource;
  readOnly();
}

// ---------------------------------------------------------------------------------------------
OutFiler::OutFiler(OdDbDatabase* db, OdDb::DwgVersion version, OdCodePageId codePage, int precision)
  : m_db(db), m_version(version), m_codePage(codePage),
    m_precision(precision < 1 || precision > kMaxPrec ? kMaxPrec : precision)
{}

void OutFiler::writeOnly() { throw OdError(eNotApplicable); }

void OutFiler::setStream(OdStreamBuf* stream)
{
  m_stream = stream;
  if (m_block.empty()) {
    m_block.resize(kBlock);
    m_p = m_block.data();
    m_end = m_p + m_block.size();
  }
}

// The thread that hands a writer's blocks to the stream, in order.
struct OutFiler::Behind
{
  static constexpr std::size_t kWaiting = 8; // blocks and texts that may wait for the stream
  struct Piece
  {
    std::vector<char> block; // a block's first size bytes, or a text
    std::size_t size = 0;
    std::string text;
  };
  OdStreamBuf* stream;
  std::mutex mutex;
  std::condition_variable wake, room;
  std::deque<Piece> waiting;
  std::vector<std::vector<char>> spare; // blocks written, for the filer to fill again
  bool busy = false, stop = false;
  std::exception_ptr failure;
  std::thread thread;

  explicit Behind(OdStreamBuf* s) : stream(s)
  {
    thread = std::thread([this] { serve(); });
  }
  ~Behind()
  {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    wake.notify_all();
    thread.join();
  }
  static void write(OdStreamBuf* stream, const char* data, std::size_t n)
  {
    for (std::size_t done = 0; done < n;) {
      const OdUInt32 part = static_cast<OdUInt32>(std::min<std::size_t>(n - done, 1u << 30));
      stream->putBytes(data + done, part);
      done += part;
    }
  }
  void serve()
  {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stop || !waiting.empty(); });
      if (stop)
        return;
      Piece piece = std::move(waiting.front());
      waiting.pop_front();
      busy = true;
      const bool failed = failure != nullptr;
      lock.unlock();
      std::exception_ptr failedNow;
      if (!failed) {
        try {
          if (piece.block.empty())
            write(stream, piece.text.data(), piece.text.size());
          else
            write(stream, piece.block.data(), piece.size);
        } catch (...) {
          failedNow = std::current_exception();
        }
      }
      std::string().swap(piece.text);
      lock.lock();
      if (failedNow && !failure)
        failure = failedNow;
      if (!piece.block.empty())
        spare.push_back(std::move(piece.block));
      busy = false;
      room.notify_all();
    }
  }
  // Waits while too many wait; gives what the stream failed with so far.
  void put(Piece&& piece)
  {
    std::unique_lock<std::mutex> lock(mutex);
    room.wait(lock, [&] { return waiting.size() < kWaiting || failure; });
    if (failure)
      std::rethrow_exception(failure);
    waiting.push_back(std::move(piece));
    wake.notify_one();
  }
  // A block to fill: one written, else a new one.
  std::vector<char> block()
  {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (!spare.empty()) {
        std::vector<char> b = std::move(spare.back());
        spare.pop_back();
        return b;
      }
    }
    return std::vector<char>(kBlock);
  }
  void finish()
  {
    std::unique_lock<std::mutex> lock(mutex);
    room.wait(lock, [&] { return (waiting.empty() && !busy) || failure; });
    if (failure)
      std::rethrow_exception(failure);
  }
};

OutFiler::~OutFiler() = default;

void OutFiler::writeBehind()
{
  if (!m_stream || m_behind)
    return;
  try {
    m_behind = std::make_unique<Behind>(m_stream);
  } catch (const std::system_error&) {
    // no thread to be had: the filer writes itself
  }
}

void OutFiler::finishBehind()
{
  if (!m_behind)
    return;
  flush();
  std::unique_ptr<Behind> behind = std::move(m_behind);
  behind->finish();
}

void OutFiler::append(std::string&& text)
{
  if (!m_behind || text.size() < kBlock / 4) {
    append(std::string_view(text));
    return;
  }
  flush();
  Behind::Piece piece;
  piece.text = std::move(text);
  m_behind->put(std::move(piece));
}

void OutFiler::flush()
{
  const std::size_t n = static_cast<std::size_t>(m_p - m_block.data());
  if (!n)
    return;
  if (m_behind) {
    Behind::Piece piece;
    piece.size = n;
    piece.block = m_behind->block();
    piece.block.swap(m_block);
    m_p = m_block.data();
    m_end = m_p + m_block.size();
    m_behind->put(std::move(piece));
    return;
  }
  if (m_stream) {
    for (std::size_t done = 0; done < n;) {
      const OdUInt32 part = static_cast<OdUInt32>(std::min<std::size_t>(n - done, 1u << 30));
      m_stream->putBytes(m_block.data() + done, part);
      done += part;
    }
  } else {
    m_out.append(m_block.data(), n);
  }
  m_p = m_block.data();
}

std::string& OutFiler::out()
{
  flush();
  return m_out;
}

void OutFiler::makeRoom(std::size_t n)
{
  if (m_block.empty())
    setStream(m_stream);
  flush();
  if (n > m_block.size()) {
    m_block.resize(n);
    m_p = m_block.data();
  }
  m_end = m_block.data() + m_block.size();
}

void OutFiler::put(const char* data, std::size_t n)
{
  while (n) {
    if (m_p == m_end)
      makeRoom(1);
    const std::size_t part = std::min<std::size_t>(n, static_cast<std::size_t>(m_end - m_p));
    std::memcpy(m_p, data, part);
    m_p += part;
    data += part;
    n -= part;
  }
}

namespace
{
// The code lines of the group codes up to 1071, right-aligned in three columns as other readers
// expect: made once, then copied.
struct CodeLines
{
  char text[1072][6];
  unsigned char size[1072];
  CodeLines()
  {
    for (int c = 0; c < 1072; ++c) {
      char buf[8];
      const int n = static_cast<int>(std::to_chars(buf, buf + sizeof(buf), c).ptr - buf);
      int k = 0;
      for (int pad = n; pad < 3; ++pad)
        text[c][k++] = ' ';
      std::memcpy(text[c] + k, buf, static_cast<std::size_t>(n));
      k += n;
      text[c][k++] = '\n';
      size[c] = static_cast<unsigned char>(k);
    }
  }
};
const CodeLines s_codeLines;
} // namespace

void OutFiler::code(int groupCode)
{
  char* p = room(16);
  if (groupCode >= 0 && groupCode < 1072) {
    if (static_cast<std::size_t>(groupCode) < m_written.size() && !m_written[static_cast<std::size_t>(groupCode)]++)
      m_touched.push_back(groupCode);
    // Six bytes copied whole: the line is at most five, the room is there.
    std::memcpy(p, s_codeLines.text[groupCode], 6);
    m_p = p + s_codeLines.size[groupCode];
    return;
  }
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof(buf), groupCode);
  const std::size_t n = r.ptr - buf;
  for (std::size_t pad = n; pad < 3; ++pad)
    *p++ = ' ';
  std::memcpy(p, buf, n);
  p += n;
  *p++ = '\n';
  m_p = p;
}

void OutFiler::wrRaw(int groupCode, std::string_view value)
{
  code(groupCode);
  put(value.data(), value.size());
  put('\n');
}

void OutFiler::encodeChar(OdChar c)
{
  if (c < 0x20 && c != L'\t') {
    // Caret form: a line break would end the value.
    char* p = room(2);
    p[0] = '^';
    p[1] = static_cast<char>(c + 0x40);
    m_p = p + 2;
  } else if (c < 0x80) {
    put(static_cast<char>(c));
  } else if (m_version >= OdDb::kDHL_1021) {
    char32_t cp = static_cast<char32_t>(c);
    if (cp >= 0x110000 || (cp >= 0xD800 && cp <= 0xDFFF))
      cp = 0xFFFD; // not a character: the replacement, as text conversions give it
    char* p = room(4);
    if (cp < 0x800) {
      *p++ = static_cast<char>(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
      *p++ = static_cast<char>(0xE0 | (cp >> 12));
      *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    } else {
      *p++ = static_cast<char>(0xF0 | (cp >> 18));
      *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    m_p = p;
  } else {
    auto it = m_encoded.find(c);
    if (it == m_encoded.end()) {
      std::string bytes;
      if (!OdCharMapper::unicodeToMultiByte(OdString(&c, 1), m_codePage, bytes)) {
        char esc[16];
        std::snprintf(esc, sizeof(esc), "\\U+%04X", static_cast<unsigned>(c) & 0xFFFF);
        bytes = esc;
      }
      it = m_encoded.emplace(c, bytes).first;
    }
    put(it->second.data(), it->second.size());
  }
}

void OutFiler::encode(const OdString& value)
{
  const std::wstring& w = value.str();
  std::size_t i = 0;
  // Printable ASCII but the caret goes out as it stands: most values are no more.
  if (w.size() <= kBlock) {
    char* p = room(w.size());
    for (; i < w.size() && w[i] >= 0x20 && w[i] < 0x7F && w[i] != L'^'; ++i)
      *p++ = static_cast<char>(w[i]);
    m_p = p;
  }
  for (; i < w.size(); ++i) {
    encodeChar(w[i]);
    // A caret that would read as the start of a caret code is written "^ ".
    if (w[i] == L'^' && i + 1 < w.size() && (w[i + 1] == L' ' || (w[i + 1] >= L'@' && w[i + 1] <= L'_')))
      put(' ');
  }
}

void OutFiler::wrRawText(int groupCode, std::string_view utf8, bool paragraphs)
{
  if (OdDxfCode::_getType(groupCode) == OdDxfCode::BinaryChunk) {
    // Binary data goes out as whole pairs of hexadecimal digits, or another reader refuses the
    // whole file: what is not is cut off at its first bad character.
    const std::string_view digits = trim(utf8);
    wrRaw(groupCode, digits.substr(0, validHexPrefix(digits)));
    return;
  }
  bool plain = true;
  for (char c : utf8) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || (u >= 0x80 && m_version < OdDb::kDHL_1021)) {
      plain = false;
      break;
    }
  }
  if (plain) {
    wrRaw(groupCode, utf8);
    return;
  }
  code(groupCode);
  const std::wstring w = OdString(std::string(utf8)).str();
  for (std::size_t i = 0; i < w.size(); ++i) {
    const OdChar c = w[i];
    if (paragraphs && (c == L'\n' || c == L'\r')) {
      if (c == L'\r' && i + 1 < w.size() && w[i + 1] == L'\n')
        ++i;
      put("\\P", 2);
    } else {
      encodeChar(c);
    }
  }
  put('\n');
}

void OutFiler::wrString(int groupCode, const OdString& value)
{
  code(groupCode);
  encode(value);
  put('\n');
}

void OutFiler::wrSubclassMarker(const OdChar* subClassName)
{
  const OdChar* end = subClassName;
  while (end && *end && *end >= 0x20 && *end < 0x7F && *end != L'^')
    ++end;
  if (!end || *end) {
    wrString(100, OdString(subClassName)); // a character that needs encoding
    return;
  }
  code(100);
  const std::size_t n = static_cast<std::size_t>(end - subClassName);
  char* p = room(n + 1);
  for (std::size_t i = 0; i < n; ++i)
    p[i] = static_cast<char>(subClassName[i]);
  p[n] = '\n';
  m_p = p + n + 1;
}

void OutFiler::wrInt64(int groupCode, OdInt64 value)
{
  code(groupCode);
  m_p = integerLine(room(24), value);
}

void OutFiler::wrUInt64(int groupCode, OdUInt64 value)
{
  code(groupCode);
  m_p = integerLine(room(24), value);
}

void OutFiler::wrHandle(int groupCode, const OdDbHandle& value)
{
  code(groupCode);
  m_p = integerLine(room(24), value.value(), 16);
}

void OutFiler::wrObjectId(int groupCode, const OdDbObjectId& value)
{
  wrHandle(groupCode, value.getHandle());
}

void OutFiler::wrDouble(int groupCode, double value, int precision) { real(groupCode, value, precision); }

void OutFiler::real(int groupCode, double value, int precision)
{
  code(groupCode);
  if (!std::isfinite(value))
    value = 0.0;
  if (value == 0.0)
    value = 0.0; // no "-0.0"
  const int digits = precision < 1 || precision > kMaxPrec ? m_precision : precision;
  char* p = room(40);
  if (digits >= kMaxPrec) {
    p = shortestReal(p, value);
  } else {
    char* const start = p;
    p = std::to_chars(p, p + 32, value, std::chars_format::general, digits).ptr;
    if (!std::memchr(start, '.', p - start) && !std::memchr(start, 'e', p - start)) {
      *p++ = '.';
      *p++ = '0';
    }
  }
  *p++ = '\n';
  m_p = p;
}

void OutFiler::wrPoint2d(int groupCode, const OdGePoint2d& value, int precision)
{
  real(groupCode, value.x, precision);
  real(groupCode + 10, value.y, precision);
}

void OutFiler::wrPoint3d(int groupCode, const OdGePoint3d& value, int precision)
{
  real(groupCode, value.x, precision);
  real(groupCode + 10, value.y, precision);
  real(groupCode + 20, value.z, precision);
}

void OutFiler::wrVector2d(int groupCode, const OdGeVector2d& value, int precision)
{
  real(groupCode, value.x, precision);
  real(groupCode + 10, value.y, precision);
}

void OutFiler::wrVector3d(int groupCode, const OdGeVector3d& value, int precision)
{
  real(groupCode, value.x, precision);
  real(groupCode + 10, value.y, precision);
  real(groupCode + 20, value.z, precision);
}

void OutFiler::wrScale3d(int groupCode, const OdGeScale3d& value, int precision)
{
  real(groupCode, value.sx, precision);
  real(groupCode + 1, value.sy, precision);
  real(groupCode + 2, value.sz, precision);
}

void OutFiler::wrBinaryChunk(int groupCode, const OdUInt8* pBuffer, OdUInt32 numBytes)
{
  static const char hex[] = "0123456789ABCDEF";
  OdUInt32 done = 0;
  do {
    const OdUInt32 n = std::min<OdUInt32>(127, numBytes - done);
    code(groupCode);
    char* p = room(2 * n + 1);
    for (OdUInt32 i = 0; i < n; ++i) {
      *p++ = hex[pBuffer[done + i] >> 4];
      *p++ = hex[pBuffer[done + i] & 15];
    }
    *p++ = '\n';
    m_p = p;
    done += n;
  } while (done < numBytes);
}

void OutFiler::copyItem(OdDbDxfFiler* pSource)
{
  InFiler* in = dynamic_cast<InFiler*>(pSource);
  if (!in)
    throw OdError(eNotApplicable);
  wrRaw(in->current().code, in->currentValue());
}

void OutFiler::writeAlongside(const OutFiler& main)
{
  m_swapA = main.m_swapA;
  m_swapB = main.m_swapB;
  m_nameA = main.m_nameA;
  m_nameB = main.m_nameB;
  m_paper = main.m_paper;
  m_extra = main.m_extra;
  if (main.m_namesOnly)
    m_known = main.m_known ? main.m_known : &main.m_names;
  else
    m_names = main.m_names;
  m_standardStyle = main.m_standardStyle;
  m_standardStyleKnown = main.m_standardStyleKnown;
  m_namesOnly = true;
}

const OdString& OutFiler::standardStyleName()
{
  if (m_standardStyleKnown)
    return m_standardStyle;
  if (m_namesOnly)
    throw NameUnknown();
  OdString name;
  if (m_db)
    if (OdDbSymbolTablePtr styles = OdDbSymbolTable::cast(m_db->getTextStyleTableId().openObject()))
      name = recordName(styles->getAt(L"Standard"));
  m_standardStyle = name.isEmpty() ? OdString(L"Standard") : name;
  m_standardStyleKnown = true;
  return m_standardStyle;
}

const OdString& OutFiler::recordName(const OdDbObjectId& id)
{
  static const OdString kNone;
  if (id.isNull())
    return kNone;
  const OdUInt64 h = id.getHandle().value();
  const std::unordered_map<OdUInt64, OdString>& names = m_known ? *m_known : m_names;
  auto it = names.find(h);
  if (it != names.end())
    return it->second;
  if (m_namesOnly)
    throw NameUnknown();
  OdString name;
  OdDbObjectPtr obj = id.openObject();
  if (OdDbSymbolTableRecord* rec = dynamic_cast<OdDbSymbolTableRecord*>(obj.get()))
    name = rec->getName();
  return m_names.emplace(h, name).first->second;
}
} // namespace oddxf

namespace oddxf
{
void InFiler::keepCurrent()
{
  // A point just read is kept whole: its y or z alone would be written back without its x.
  if (m_pointEnd == m_cur && m_pointBegin < m_cur) {
    const std::size_t last = m_cur;
    for (m_cur = m_pointBegin; m_cur < last; ++m_cur)
      keepGroup();
    m_cur = last;
  }
  keepGroup();
}

void InFiler::note(const OdString& what)
{
  if (m_quiet)
    throw OdError(eBadDxfFile);
  m_notes.push_back(m_store->where(current()) + L": " + what);
}

namespace
{
// A value of a lineweight's code (370 to 379) that is none of the lineweights: written back, other
// readers refuse it. One that is no integer is the kind check's to name.
bool notALineWeight(int code, const std::string& value)
{
  if (code < 370 || code > 379)
    return false;
  std::int64_t weight = 0;
  double d = 0.0;
  if (!InFiler::parseInt(value, weight)) {
    if (!InFiler::parseDouble(value, d) || d != std::floor(d) || std::fabs(d) > 1e6)
      return false;
    weight = static_cast<std::int64_t>(d);
  }
  return !isLineWeight(weight);
}
} // namespace

bool InFiler::keepableValue(int code, const std::string& value)
{
  std::uint64_t h = 0;
  return isFileCode(code) && !(oddbIsReferenceCode(code) && !trim(value).empty() && !parseHex(value, h)) &&
         !notALineWeight(code, value);
}

bool InFiler::keepable(int code, const std::string& value)
{
  if (!isFileCode(code)) {
    note(OdString(L"group code ") + OdString(std::to_string(code)) + L" is none of the file format's; the group is left out");
    return false;
  }
  std::uint64_t h = 0;
  if (oddbIsReferenceCode(code) && !trim(value).empty() && !parseHex(value, h)) {
    note(OdString(L"the reference \"") + OdString(value.substr(0, 40)) + L"\" of group " + OdString(std::to_string(code)) +
         L" is no handle of an object; it is left out");
    return false;
  }
  if (notALineWeight(code, value)) {
    note(OdString(L"the value \"") + OdString(value.substr(0, 40)) + L"\" of group " +
         OdString(std::to_string(code)) + L" is none of the lineweights; it is left out");
    return false;
  }
  return true;
}

void InFiler::keepGroup()
{
  OdDbKeptGroup g;
  g.code = current().code;
  g.value = currentRawText();
  if (!keepable(g.code, g.value)) {
    m_lastRead = m_cur;
    return;
  }
  if (!checkRawValue(g.code, g.value))
    failHere(OdString(L"the value \"") + OdString(g.value.substr(0, 40)) + L"\" of group " + num(g.code) +
             L" is not of its kind");
  // A point's x is kept only with its y: written alone, other readers refuse the file.
  if (OdDxfCode::_getType(g.code) == OdDxfCode::Point &&
      !(m_cur + 1 < m_end && m_store->groups[m_cur + 1].code == g.code + 10))
    failHere(OdString(L"group ") + num(g.code + 10) + L" expected after group " + num(g.code));
  if (oddbIsReferenceCode(g.code))
    g.id = rdObjectId();
  m_unread.push_back(std::move(g));
}

void OutFiler::writeKept(OdUInt64 handle)
{
  if (!m_extra)
    return;
  const auto it = m_extra->recordGroups.find(handle);
  if (it == m_extra->recordGroups.end())
    return;
  // The counts as they stand now (the kept groups written below count in m_written too), copied
  // for the codes written alone, not all 1072.
  std::vector<unsigned>& written = m_keptCounts;
  if (written.size() < m_written.size())
    written.assign(m_written.size(), 0);
  const std::size_t touched = m_touched.size();
  for (std::size_t k = 0; k < touched; ++k)
    written[static_cast<std::size_t>(m_touched[k])] = m_written[static_cast<std::size_t>(m_touched[k])];
  // Set back to 0 however this ends: only those codes can be above it.
  struct Clear
  {
    OutFiler& f;
    std::size_t touched;
    ~Clear()
    {
      for (std::size_t k = 0; k < touched; ++k)
        f.m_keptCounts[static_cast<std::size_t>(f.m_touched[k])] = 0;
    }
  } clear{*this, touched};
  // Groups the next read takes itself stand for no kept one.
  const auto taken = m_extra->recordTaken.find(handle);
  if (taken != m_extra->recordTaken.end())
    for (const auto& [code, count] : taken->second)
      if (code >= 0 && static_cast<std::size_t>(code) < written.size())
        written[static_cast<std::size_t>(code)] -= std::min(written[static_cast<std::size_t>(code)], count);
  for (const OdDbKeptGroupView g : it->second) {
    if (g.code >= 0 && static_cast<std::size_t>(g.code) < written.size() &&
        written[static_cast<std::size_t>(g.code)]) {
      --written[static_cast<std::size_t>(g.code)];
      continue;
    }
    if (oddbIsReferenceCode(g.code) && !g.id.isNull())
      wrObjectId(g.code, g.id);
    else
      wrRawText(g.code, g.value, false);
  }
}
} // namespace oddxf
