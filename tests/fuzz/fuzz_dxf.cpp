// The DXF readers on any bytes: a read either fills the drawing or raises OdError; nothing else
// (a crash, a hang, a sanitizer finding, another exception) is allowed. Built three times: text
// and binary through readFile, and the recovering reader. The binary target puts the sentinel in
// front itself, so that the fuzzer spends its time on the groups.
#include <cstdint>
#include <cstring>
#include <string>

#include "DbDxfIo.h"
#include "DbAssocArrays.h"
#include "MemoryStream.h"
#include "OdError.h"
#include "fuzzsdk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  OdDbHostAppServices& host = noru::fuzz::sdkHost();
  // Arrays filed by the program read through their own classes.
  static const bool arrays = (odAssocArraysInit(), true);
  (void)arrays;
  std::string bytes;
#if defined(NORU_FUZZ_DXF_BINARY)
  static const char kSentinel[] = "AutoCAD Binary DXF\r\n\x1a";
  bytes.assign(kSentinel, sizeof(kSentinel));
#endif
  bytes.append(reinterpret_cast<const char*>(data), size);
  OdDbDatabasePtr db = host.createDatabase(true, OdDb::kEnglish);
  OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(bytes.data(), bytes.size());
  try {
#if defined(NORU_FUZZ_DXF_RECOVER)
    oddbRecoverDxf(db, stream);
#else
    db->readFile(stream);
#endif
  } catch (const OdError&) {
  }
  return 0;
}
