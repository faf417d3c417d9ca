// A ".dst" file on any bytes: a sheet set, or a refusal (OdError), never a crash, a hang or a
// sanitizer finding. What reads is saved and read back to the same bytes, and a refused file
// leaves the database it was read over as it was.
#include <cstdint>
#include <string>

#include "SmSheetSet.h"
#include "fuzzsdk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  (void)noru::fuzz::sdkHost();
  static const bool registered = (dst::odSmInitialize(), true);
  (void)registered;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  dst::OdSmDatabasePtr db = dst::OdSmDatabase::createObject();
  const std::string empty = db->toBytes();
  try {
    db->fromBytes(bytes);
  } catch (const OdError&) {
    if (db->toBytes() != empty)
      __builtin_trap(); // a refused file changed the database
    return 0;
  }
  const std::string written = db->toBytes();
  dst::OdSmDatabasePtr again = dst::OdSmDatabase::createObject();
  again->fromBytes(written); // what we wrote must read
  if (again->toBytes() != written)
    __builtin_trap();
  auto all = db->enumerate();
  while (auto object = all.next())
    if (db->findObject(object->getObjectId()).get() != object.get())
      __builtin_trap();
  return 0;
}
