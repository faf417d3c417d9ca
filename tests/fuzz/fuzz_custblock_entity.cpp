// The block editor's authoring entities read from any bytes of their DWG form: read or refused,
// never a crash or an allocation the bytes do not hold. What reads writes back the same bytes
// when read again. The first byte picks the kind read, the rest is its DWG form.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "DbMemoryFiler.h"
#include "MemoryStream.h"
#include "OdError.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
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

// The classes in their registration order, parents first; the seeds name them by index.
#define VY_FUZZ_CLASSES(X)                                                                      \
  X(CVyDbCustBlockEntity) X(CVyDbCustBlockGripEntity) X(CVyDbCustBlockBaseGripEntity)           \
  X(CVyDbCustBlockLinearGripEntity) X(CVyDbCustBlockParameterEntity)                            \
  X(CVyDbCustBlock1PointParameterEntity) X(CVyDbCustBlock2PointParameterEntity)                 \
  X(CVyDbCustBlockPointParameterEntity) X(CVyDbCustBlockLinearParameterEntity)                  \
  X(CVyDbCustBlockRotationParameterEntity) X(CVyDbCustBlockPolarParameterEntity)                \
  X(CVyDbCustBlockXYParameterEntity) X(CVyDbCustBlockFlipParameterEntity)                       \
  X(CVyDbCustBlockVisibilityParameterEntity) X(CVyDbCustBlockLookupParameterEntity)             \
  X(CVyDbCustBlockBasePointParameterEntity) X(CVyDbCustBlockAlignmentParameterEntity)           \
  X(CVyDbCustBlockActionEntity) X(CVyDbCustBlockBaseOverrideActionEntity)                       \
  X(CVyDbCustBlockMoveActionEntity) X(CVyDbCustBlockScaleActionEntity)

#define VY_FUZZ_INIT(C) C::rxInit();
#define VY_FUZZ_DESC(C) &C::desc,
using DescFn = OdRxClass* (*)();
const DescFn kinds[] = {VY_FUZZ_CLASSES(VY_FUZZ_DESC)};
// Kinds that can be made: the family bases of grips and actions cannot.
OdDbEntityPtr make(std::uint8_t pick)
{
  for (std::size_t tries = 0; tries < sizeof(kinds) / sizeof(kinds[0]); ++tries) {
    OdRxClass* cls = kinds[(pick + tries) % (sizeof(kinds) / sizeof(kinds[0]))]();
    OdDbEntityPtr entity = OdDbEntity::cast(cls->create().get());
    if (!entity.isNull())
      return entity;
  }
  return OdDbEntityPtr();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  noru::fuzz::sdkHost();
  static const bool registered = [] {
    VY_FUZZ_CLASSES(VY_FUZZ_INIT)
    return true;
  }();
  (void)registered;
  if (size < 1)
    return 0;
  OdDbEntityPtr entity = make(data[0]);
  if (!read(entity, data + 1, size - 1))
    return 0;
  const std::string once = written(entity);
  OdDbEntityPtr again = make(data[0]);
  if (!read(again, once.data(), once.size()) || written(again) != once)
    std::abort();
  return 0;
}
