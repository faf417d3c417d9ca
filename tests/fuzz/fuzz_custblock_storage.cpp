// The storage of a drawing's customizable blocks read from any bytes of its DWG form: read or
// refused, never a crash, an overlong read or an allocation the bytes do not hold. What reads
// writes back the same bytes when read again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "DbMemoryFiler.h"
#include "MemoryStream.h"
#include "OdError.h"
#include "Custblocks/Database/VyDbCustBlockStorage.h"
#include "fuzzsdk.h"

namespace
{
bool read(CVyDbCustBlockStorage* storage, const void* data, std::size_t size)
{
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler);
  filer->setStream(OdFlatMemStream::createNew(data, size).get());
  try {
    return storage->dwgInFields(filer) == eOk;
  } catch (const OdError&) {
    return false;
  }
}

std::string written(const CVyDbCustBlockStorage* storage)
{
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler);
  storage->dwgOutFields(filer);
  std::string bytes(static_cast<std::size_t>(filer->stream()->length()), '\0');
  filer->stream()->rewind();
  if (!bytes.empty())
    filer->stream()->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
  return bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  noru::fuzz::sdkHost();
  static const bool registered = [] {
    CVyDbCustBlockGraph::rxInit();
    CVyDbCustBlockStorage::rxInit();
    return true;
  }();
  (void)registered;
  CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::createObject();
  if (!read(storage, data, size))
    return 0;
  const std::string once = written(storage);
  CVyDbCustBlockStoragePtr again = CVyDbCustBlockStorage::createObject();
  if (!read(again, once.data(), once.size()) || written(again) != once)
    std::abort();
  return 0;
}
