/*
 * Converts text between wide strings and code-page bytes through iconv, and maps code-page ids to
 * descriptions and ANSI numbers. One constant table, indexed by id, feeds the lookups and gives
 * each conversion its iconv name. Both conversion directions run through the same convert loop and
 * differ in what they put out for bad input and how far they skip. Their bool result tells whether
 * the text came through without replacements, not whether output was produced.
 */
#include "OdCharMapper.h"

#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <iconv.h>

#include "Utf.h"

namespace
{
struct CodePage
{
  OdCodePageId id;
  const wchar_t* description;
  unsigned int ansi;
  const char* converter; // iconv name
};

// One row per id, in id order. Where several ids share an ANSI number the "ANSI_" id is the
// answer of ansiCpToAcadCp.
constexpr CodePage kCodePages[] = {
  {CP_UNDEFINED, L"UNDEFINED", 0, nullptr},
  {CP_ASCII, L"ASCII", 20127, "US-ASCII"},
  {CP_8859_1, L"ISO8859-1", 28591, "ISO-8859-1"},
  {CP_8859_2, L"ISO8859-2", 28592, "ISO-8859-2"},
  {CP_8859_3, L"ISO8859-3", 28593, "ISO-8859-3"},
  {CP_8859_4, L"ISO8859-4", 28594, "ISO-8859-4"},
  {CP_8859_5, L"ISO8859-5", 28595, "ISO-8859-5"},
  {CP_8859_6, L"ISO8859-6", 28596, "ISO-8859-6"},
  {CP_8859_7, L"ISO8859-7", 28597, "ISO-8859-7"},
  {CP_8859_8, L"ISO8859-8", 28598, "ISO-8859-8"},
  {CP_8859_9, L"ISO8859-9", 28599, "ISO-8859-9"},
  {CP_DOS437, L"DOS437", 437, "CP437"},
  {CP_DOS850, L"DOS850", 850, "CP850"},
  {CP_DOS852, L"DOS852", 852, "CP852"},
  {CP_DOS855, L"DOS855", 855, "CP855"},
  {CP_DOS857, L"DOS857", 857, "CP857"},
  {CP_DOS860, L"DOS860", 860, "CP860"},
  {CP_DOS861, L"DOS861", 861, "CP861"},
  {CP_DOS863, L"DOS863", 863, "CP863"},
  {CP_DOS864, L"DOS864", 864, "CP864"},
  {CP_DOS865, L"DOS865", 865, "CP865"},
  {CP_DOS869, L"DOS869", 869, "CP869"},
  {CP_DOS932, L"DOS932", 932, "CP932"},
  {CP_MACINTOSH, L"MACINTOSH", 10000, "MACINTOSH"},
  {CP_BIG5, L"BIG5", 950, "BIG5"},
  {CP_KSC5601, L"KSC5601", 949, "CP949"},
  {CP_JOHAB, L"JOHAB", 1361, "JOHAB"},
  {CP_DOS866, L"DOS866", 866, "CP866"},
  {CP_ANSI_1250, L"ANSI_1250", 1250, "CP1250"},
  {CP_ANSI_1251, L"ANSI_1251", 1251, "CP1251"},
  {CP_ANSI_1252, L"ANSI_1252", 1252, "CP1252"},
  {CP_GB2312, L"GB2312", 936, "GB2312"},
  {CP_ANSI_1253, L"ANSI_1253", 1253, "CP1253"},
  {CP_ANSI_1254, L"ANSI_1254", 1254, "CP1254"},
  {CP_ANSI_1255, L"ANSI_1255", 1255, "CP1255"},
  {CP_ANSI_1256, L"ANSI_1256", 1256, "CP1256"},
  {CP_ANSI_1257, L"ANSI_1257", 1257, "CP1257"},
  {CP_ANSI_874, L"ANSI_874", 874, "CP874"},
  {CP_ANSI_932, L"ANSI_932", 932, "CP932"},
  {CP_ANSI_936, L"ANSI_936", 936, "CP936"},
  {CP_ANSI_949, L"ANSI_949", 949, "CP949"},
  {CP_ANSI_950, L"ANSI_950", 950, "CP950"},
  {CP_ANSI_1361, L"ANSI_1361", 1361, "CP1361"},
  {CP_ANSI_1200, L"ANSI_1200", 1200, "UTF-16LE"},
  {CP_ANSI_1258, L"ANSI_1258", 1258, "CP1258"},
};
// Rows are looked up by using the id as an index. This catches a missing or extra row but not two
// swapped ones, so the id order must be kept by hand.
static_assert(sizeof(kCodePages) / sizeof(kCodePages[0]) == CP_CNT, "one row per code-page id");

constexpr bool isValid(OdCodePageId id) { return id >= CP_UNDEFINED && id < CP_CNT; }

const char* converterOf(OdCodePageId id)
{
  // The UNDEFINED row has no converter name, so it and out-of-range ids fall back to the default
  // page.
  if (!isValid(id) || id == CP_UNDEFINED)
    id = OdCharMapper::kDefaultCodePage;
  return kCodePages[id].converter;
}

// One iconv pass; onError answers what to put out for the input at the failure and how many input
// bytes to skip. Answers false when anything had to be replaced.
template <class OnError>
bool convert(const char* to, const char* from, const char* input, std::size_t inputSize, std::string& output,
             OnError onError)
{
  output.clear();
  iconv_t cd = iconv_open(to, from);
  // When iconv does not know the pair of encodings, the output stays empty and the result is
  // false.
  if (cd == reinterpret_cast<iconv_t>(-1))
    return false;
  bool lossless = true;
  // iconv's interface wants a non-const pointer, though it only moves it along the input.
  char* in = const_cast<char*>(input);
  std::size_t inLeft = inputSize;
  std::string buffer(inputSize * 2 + 16, '\0');
  std::size_t used = 0;
  bool flushing = false;
  for (;;) {
    // Taken anew each round, because a resize may have moved the buffer.
    char* out = &buffer[used];
    std::size_t outLeft = buffer.size() - used;
    // The last call with no input lets converters that hold back a character (Hebrew and
    // Vietnamese compose with what follows) put it out.
    std::size_t r =
      flushing ? iconv(cd, nullptr, nullptr, &out, &outLeft) : iconv(cd, &in, &inLeft, &out, &outLeft);
    // Saved at once, before another library call can change errno.
    const int error = errno;
    used = buffer.size() - outLeft;
    if (r != static_cast<std::size_t>(-1)) {
      // On success iconv returns the number of characters it converted in a non-reversible way.
      if (r > 0 && !flushing)
        lossless = false; // irreversible replacements by the converter itself
      if (flushing)
        break;
      // Input used up is not the end yet: one more round flushes the converter, and only that
      // round's success leaves the loop.
      if (inLeft == 0)
        flushing = true;
      continue;
    }
    // The output is full. What was converted so far is already counted in used and in has moved
    // past it, so the next round simply goes on with more room.
    if (error == E2BIG) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    lossless = false;
    if (flushing)
      break; // a held-back character that cannot be completed
    // EILSEQ or EINVAL: replace and go on after the offending input.
    std::string replacement;
    // The replacement is copied in as raw bytes, so onError must supply it in the target encoding.
    std::size_t skip = onError(inLeft, replacement);
    if (buffer.size() - used < replacement.size())
      buffer.resize(buffer.size() * 2 + replacement.size());
    // Overwrites as many bytes as it inserts, so the buffer keeps its size.
    buffer.replace(used, replacement.size(), replacement);
    used += replacement.size();
    // A cut-off sequence at the end may be shorter than the skip, and inLeft is unsigned, so the
    // skip is limited to what is left.
    skip = skip < inLeft ? skip : inLeft;
    in += skip;
    inLeft -= skip;
    if (inLeft == 0)
      flushing = true;
  }
  iconv_close(cd);
  buffer.resize(used);
  output.swap(buffer);
  return lossless;
}
} // namespace

OdCodePageId OdCharMapper::ansiCpToAcadCp(unsigned int ansiCodePage)
{
  // 0 stands for no particular code page and gets the default.
  if (ansiCodePage == 0)
    return kDefaultCodePage;
  OdCodePageId found = CP_UNDEFINED;
  for (const CodePage& cp : kCodePages) {
    if (cp.ansi != ansiCodePage)
      continue;
    found = cp.id;
    // For 932 the DOS932 row matches first, but the search goes on to ANSI_932 and stops there.
    // For 437 only DOS437 matches, and it is returned after the full scan.
    if (std::wcsncmp(cp.description, L"ANSI_", 5) == 0)
      break;
  }
  return found == CP_UNDEFINED ? kDefaultCodePage : found;
}

// An invalid id gives 0, the same number the UNDEFINED row holds.
unsigned int OdCharMapper::acadCpToAnsiCp(OdCodePageId id) { return isValid(id) ? kCodePages[id].ansi : 0; }

bool OdCharMapper::codepageIdToDesc(OdCodePageId id, OdString& description)
{
  if (!isValid(id))
    return false;
  description = kCodePages[id].description;
  return true;
}

bool OdCharMapper::codepageDescToId(const OdString& description, OdCodePageId& id)
{
  // Trims a copy, so the caller's description is untouched; id is set only when a row matches.
  OdString key(description);
  key.trimLeft().trimRight();
  for (const CodePage& cp : kCodePages)
    if (key.iCompare(cp.description) == 0) {
      id = cp.id;
      return true;
    }
  return false;
}

// Conversions rely on the table and iconv, so the file is only opened and closed again. A file
// that does not exist is accepted; another failure to open it is reported.
OdResult OdCharMapper::initialize(const OdString& mapFilePath)
{
  if (mapFilePath.isEmpty())
    return eOk;
  const std::string path = mapFilePath.toUtf8();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f)
    return errno == ENOENT ? eOk : eCantOpenFile;
  std::fclose(f);
  return eOk;
}

bool OdCharMapper::unicodeToMultiByte(const OdString& text, OdCodePageId codePage, std::string& bytes)
{
  const std::wstring& w = text.str();
  return convert(converterOf(codePage), "WCHAR_T", reinterpret_cast<const char*>(w.data()),
                 w.size() * sizeof(wchar_t), bytes, [](std::size_t, std::string& replacement) {
                   // A character the code page lacks becomes one question mark, and the input
                   // moves on by one whole wide character to stay aligned.
                   replacement = "?";
                   return sizeof(wchar_t);
                 });
}

bool OdCharMapper::multiByteToUnicode(const std::string& bytes, OdCodePageId codePage, OdString& text)
{
  std::string wide;
  const bool lossless = convert("WCHAR_T", converterOf(codePage), bytes.data(), bytes.size(), wide,
                                [](std::size_t, std::string& replacement) {
                                  // Skips a single byte per U+FFFD, so decoding can pick up again
                                  // at the very next byte after a damaged one.
                                  const wchar_t fffd = 0xFFFD;
                                  replacement.assign(reinterpret_cast<const char*>(&fffd), sizeof fffd);
                                  return std::size_t(1);
                                });
  text = OdString(std::wstring(reinterpret_cast<const wchar_t*>(wide.data()), wide.size() / sizeof(wchar_t)));
  return lossless;
}
