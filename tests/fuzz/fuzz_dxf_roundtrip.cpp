// A DXF round trip on any bytes: a drawing that reads is walked object by object, written, read
// back and written again. The second read must take what the writer made, and both writes must
// be the same bytes (what the two reads hold, as the writer tells it). A refusal of the first read
// is an answer; a crash, a refused second read, a difference or a sanitizer finding is a fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DbObject.h"
#include "MemoryStream.h"
#include "OdError.h"
#include "fuzzsdk.h"

namespace
{
std::string write(OdDbDatabase* db)
{
  OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
  db->writeFile(stream, OdDb::kDxf, OdDb::kDHL_CURRENT);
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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  OdDbHostAppServices& host = noru::fuzz::sdkHost();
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
  if (again != written) {
    // NORU_FUZZ_KEEP_WRITES=FOLDER keeps both writes there, for a diff.
    if (const char* folder = std::getenv("NORU_FUZZ_KEEP_WRITES")) {
      for (const auto& [name, bytes] : {std::pair<const char*, const std::string*>{"first.dxf", &written},
                                        std::pair<const char*, const std::string*>{"second.dxf", &again}}) {
        if (FILE* f = std::fopen((std::string(folder) + "/" + name).c_str(), "wb")) {
          std::fwrite(bytes->data(), 1, bytes->size(), f);
          std::fclose(f);
        }
      }
    }
    std::size_t at = 0;
    while (at < again.size() && at < written.size() && again[at] == written[at])
      ++at;
    const std::size_t from = at > 80 ? at - 80 : 0;
    finding("the second write differs from the first at byte",
            std::to_string(at) + ":\n--- first\n" + written.substr(from, 200) + "\n--- second\n" + again.substr(from, 200));
  }
  return 0;
}
