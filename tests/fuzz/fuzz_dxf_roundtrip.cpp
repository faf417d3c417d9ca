// A DXF round trip on any bytes: a drawing that reads is walked object by object, written, read
// back and written again. The second read must take what the writer made, and both writes must
// be the same bytes (what the two reads hold, as the writer tells it); so must two binary writes
// with a read between them, as a drawing opened from binary DXF is saved twice.
// What is written must be valid DXF: group codes of the format's ranges, class entries only in
// CLASSES, dictionary keys without control characters. A refusal of the first read is an answer;
// a crash, a refused second read, a difference, an invalid write or a sanitizer finding is a fault.
#include <cctype>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

#include "DbObject.h"
#include "DbAssocArrays.h"
#ifdef NORU_FUZZ_AEC
#include "AECDbEntity.h"
#endif
#include "MemoryStream.h"
#include "OdError.h"
#include "fuzzsdk.h"

namespace
{
std::string write(OdDbDatabase* db, OdDb::SaveType type = OdDb::kDxf)
{
  OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
  db->writeFile(stream, type, OdDb::kDHL_CURRENT);
  std::string bytes(static_cast<std::size_t>(stream->length()), '\0');
  stream->rewind();
  if (!bytes.empty())
    stream->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
  return bytes;
}

// Every object the drawing's handles name is opened (a damaged file may name more handles than it
// holds; the walk stops at a bound so that a large handle seed is not a hang).
void walk(OdDbDatabase* db)
{
  const OdUInt64 seed = db->handseed().value();
  const OdUInt64 last = seed < 200000 ? seed : 200000;
  for (OdUInt64 h = 1; h < last; ++h) {
    const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(h));
    if (id.isNull())
      continue;
    try {
      OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
      if (!object.isNull())
        (void)object->isA();
    } catch (const OdError&) {
    }
  }
}

[[noreturn]] void finding(const char* what, const std::string& detail)
{
  std::fprintf(stderr, "dxf round trip: %s %s\n", what, detail.c_str());
  std::abort();
}

// NORU_FUZZ_KEEP_WRITES=FOLDER keeps the writes of a finding there, for a look or a diff.
void keep(std::initializer_list<std::pair<const char*, const std::string*>> writes)
{
  const char* folder = std::getenv("NORU_FUZZ_KEEP_WRITES");
  if (!folder)
    return;
  for (const auto& [name, bytes] : writes) {
    if (FILE* f = std::fopen((std::string(folder) + "/" + name).c_str(), "wb")) {
      std::fwrite(bytes->data(), 1, bytes->size(), f);
      std::fclose(f);
    }
  }
}

// The first fault of the text DXF the writer made as other readers see it, or "".
std::string invalidIn(const std::string& text)
{
  std::size_t at = 0;
  std::string section, kind;
  bool xdata = false;
  for (std::size_t line = 1; at < text.size(); line += 2) {
    const std::size_t codeEnd = text.find('\n', at);
    if (codeEnd == std::string::npos)
      return "a group code without its value at line " + std::to_string(line);
    const std::size_t valueEnd = text.find('\n', codeEnd + 1);
    const std::string value =
      text.substr(codeEnd + 1, (valueEnd == std::string::npos ? text.size() : valueEnd) - codeEnd - 1);
    const int code = std::atoi(text.c_str() + at);
    at = valueEnd == std::string::npos ? text.size() : valueEnd + 1;
    const bool inRange = (code >= 0 && code <= 79) || (code >= 90 && code <= 102) || code == 105 ||
                         (code >= 110 && code <= 149) || (code >= 160 && code <= 179) ||
                         (code >= 210 && code <= 239) || (code >= 270 && code <= 481) || code == 999 ||
                         (code >= 1000 && code <= 1005) || (code >= 1010 && code <= 1071);
    if (!inRange)
      return "group code " + std::to_string(code) + " at line " + std::to_string(line);
    if (code == 0) {
      kind = value;
      xdata = false;
      if (value == "CLASS" && section != "CLASSES")
        return "a CLASS entry in " + section + " at line " + std::to_string(line);
    } else if (code == 2 && kind == "SECTION") {
      section = value;
    } else if ((code >= 310 && code <= 319) || code == 1004) {
      // Binary data: an even count of hexadecimal digits, or other readers refuse the whole file.
      std::size_t digits = 0;
      while (digits < value.size() && std::isxdigit(static_cast<unsigned char>(value[digits])))
        ++digits;
      if (digits != value.size() || digits % 2)
        return "binary data that is not an even count of hexadecimal digits at line " +
               std::to_string(line + 1);
    } else if (code >= 370 && code <= 379) {
      // A lineweight is one of the enumerated values.
      static const int weights[] = {-3, -2, -1, 0,  5,  9,  13,  15,  18,  20,  25,  30,  35, 40,
                                    50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
      const int weight = std::atoi(value.c_str());
      if (std::find(std::begin(weights), std::end(weights), weight) == std::end(weights))
        return "lineweight " + value + " at line " + std::to_string(line + 1);
    } else if (code == 1001) {
      xdata = true;
    } else if (code == 3 && kind == "DICTIONARY" && !xdata) {
      for (std::size_t k = 0; k < value.size(); ++k)
        if (static_cast<unsigned char>(value[k]) < 0x20 ||
            (value[k] == '^' && k + 1 < value.size() && value[k + 1] >= '@' && value[k + 1] <= '_'))
          return "a dictionary key with control characters at line " + std::to_string(line + 1);
    }
  }
  return std::string();
}

// The input with one character of the first run of entity graphics (310 after its size, 92 or
// 160) made no hexadecimal digit, the character chosen by the input's size; empty when it has none.
std::string withDamagedGraphics(const std::uint8_t* data, std::size_t size)
{
  std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* sizeGroup : {"\n 92\n", "\n160\n", "\n92\n"}) {
    for (std::size_t at = text.find(sizeGroup); at != std::string::npos; at = text.find(sizeGroup, at + 1)) {
      const std::size_t count = text.find('\n', at + std::char_traits<char>::length(sizeGroup));
      if (count == std::string::npos || text.compare(count, 5, "\n310\n") != 0)
        continue;
      const std::size_t from = count + 5, end = text.find('\n', from);
      const std::size_t length = (end == std::string::npos ? text.size() : end) - from;
      if (length == 0)
        continue;
      text[from + size % length] = 'G';
      return text;
    }
  }
  return std::string();
}

int roundTrip(const std::uint8_t* data, std::size_t size);
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  roundTrip(data, size);
  // A drawing whose entity graphics are damaged is mended as it is read: its write is valid too.
  const std::string damaged = withDamagedGraphics(data, size);
  if (!damaged.empty())
    roundTrip(reinterpret_cast<const std::uint8_t*>(damaged.data()), damaged.size());
  return 0;
}

namespace
{
int roundTrip(const std::uint8_t* data, std::size_t size)
{
  OdDbHostAppServices& host = noru::fuzz::sdkHost();
  // Arrays filed by the program read through their own classes.
  static const bool arrays = (odAssocArraysInit(), true);
  (void)arrays;
#ifdef NORU_FUZZ_AEC
  // The architectural objects read through their classes, as while a family module is loaded.
  static const bool architectural = (aecInit(), true);
  (void)architectural;
#endif
  OdDbDatabasePtr first = host.createDatabase(false, OdDb::kEnglish);
  try {
    OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(static_cast<const void*>(data), size);
    first->readFile(stream);
  } catch (const OdError&) {
    return 0;
  }
  walk(first);
  std::string written;
  try {
    written = write(first);
  } catch (const OdError& error) {
    finding("a drawing that read did not write:", std::to_string(static_cast<int>(error.code())));
  }
  const std::string invalid = invalidIn(written);
  if (!invalid.empty()) {
    keep({{"first.dxf", &written}});
    finding("the write is not valid DXF:", invalid);
  }
  OdDbDatabasePtr second = host.createDatabase(false, OdDb::kEnglish);
  try {
    OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(written.data(), written.size());
    second->readFile(stream);
  } catch (const OdError& error) {
    finding("the written drawing did not read back:", std::to_string(static_cast<int>(error.code())));
  }
  walk(second);
  std::string again;
  try {
    again = write(second);
  } catch (const OdError& error) {
    finding("the drawing read back did not write:", std::to_string(static_cast<int>(error.code())));
  }
  // Saved as binary DXF (as a drawing opened from one is), read back and saved so again: the
  // same bytes.
  std::string binary, binaryAgain;
  try {
    binary = write(first, OdDb::kDxb);
    OdDbDatabasePtr third = host.createDatabase(false, OdDb::kEnglish);
    OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(binary.data(), binary.size());
    third->readFile(stream);
    walk(third);
    binaryAgain = write(third, OdDb::kDxb);
  } catch (const OdError& error) {
    finding("the binary write did not read back:", std::to_string(static_cast<int>(error.code())));
  }
  if (binaryAgain != binary) {
    keep({{"first.dxb", &binary}, {"second.dxb", &binaryAgain}});
    std::size_t at = 0;
    while (at < binary.size() && at < binaryAgain.size() && binary[at] == binaryAgain[at])
      ++at;
    finding("the second binary write differs from the first at byte", std::to_string(at));
  }
  if (again != written) {
    keep({{"first.dxf", &written}, {"second.dxf", &again}});
    std::size_t at = 0;
    while (at < again.size() && at < written.size() && again[at] == written[at])
      ++at;
    const std::size_t from = at > 80 ? at - 80 : 0;
    finding("the second write differs from the first at byte", std::to_string(at) + ":\n--- first\n" +
                                                                 written.substr(from, 200) +
                                                                 "\n--- second\n" + again.substr(from, 200));
  }
  return 0;
}
} // namespace
