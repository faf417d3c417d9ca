// The DWF codec stand-in loads by its path and exports its two entry points by name only: the
// reader gives no drawing and the writer answers false.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "DbDatabase.h"

namespace dwfcodectest
{
TEST(DwfCodecTest, BothEntryPointsAreFoundByNameAndAnswerFailure)
{
  void* module = dlopen(NORU_DWFCODEC_PATH, RTLD_LAZY);
  ASSERT_NE(module, nullptr) << dlerror();
  using Read = OdDbDatabasePtr (*)(const wchar_t*);
  using Write = bool (*)(OdDbDatabase*, const wchar_t*);
  auto read = reinterpret_cast<Read>(dlsym(module, "DWFIO_READDWFFILE"));
  auto write = reinterpret_cast<Write>(dlsym(module, "DWFIO_WRITEDWFFILE"));
  ASSERT_NE(read, nullptr);
  ASSERT_NE(write, nullptr);
  EXPECT_TRUE(read(L"/drawings/plan.dwf").isNull());
  EXPECT_FALSE(write(nullptr, L"/drawings/plan.dwf"));
  // Nothing else is exported under a C name.
  EXPECT_EQ(dlsym(module, "DWFIO_READDWFFILE_EX"), nullptr);
  dlclose(module);
}
} // namespace dwfcodectest
