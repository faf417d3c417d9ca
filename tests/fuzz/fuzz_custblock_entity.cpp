// The block editor's authoring entities read from any bytes of their DWG form: read or refused,
// never a crash or an allocation the bytes do not hold. What reads writes back the same bytes
// when read again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "DbMemoryFiler.h"
#include "MemoryStream.h"
#include "OdError.h"
#include "VyDbCustBlockEntity.h"
#include "fuzzsdk.h"

namespace
{
bool read(OdDbEntity* entity, const void* data, std::size_t size)
{
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler);
  filer->setStream(OdFlatMemStream::createNew(data, size).get());
  try {
    return entity->dwgInFields(filer) == eOk;
  } catch (const OdError&) {
    return false;
  }
}

std::string written(const OdDbEntity* entity)
{
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler);
  entity->dwgOutFields(filer);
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
    CVyDbCustBlockEntity::rxInit();
    CVyDbCustBlockParameterEntity::rxInit();
    return true;
  }();
  (void)registered;
  CVyDbCustBlockParameterEntityPtr entity = CVyDbCustBlockParameterEntity::createObject();
  if (!read(entity, data, size))
    return 0;
  const std::string once = written(entity);
  CVyDbCustBlockParameterEntityPtr again = CVyDbCustBlockParameterEntity::createObject();
  if (!read(again, once.data(), once.size()) || written(again) != once)
    std::abort();
  return 0;
}
