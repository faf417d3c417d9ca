// The file loader that modules use for signed XML files of system variables, on any bytes: the
// bytes exactly as the file holds them, never a crash, a lost byte or a sanitizer finding.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cvysysvarsignedxml.h"
#include "fuzzfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QString path = noru::fuzz::writeInput(QStringLiteral("variables.xml"), data, size);
  if (path.isEmpty())
    return 0;
  const std::unique_ptr<QByteArray> bytes(VySysVarSignedXML::vyLoadFile(CVyString(path)));
  if (!bytes || static_cast<std::size_t>(bytes->size()) != size ||
      (size && std::memcmp(bytes->constData(), data, size) != 0))
    std::abort();
  return 0;
}
