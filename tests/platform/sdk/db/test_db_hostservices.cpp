/*
 * Checks how a host services object answers for the library: its variables, the databases it
 * creates, the files it finds and the formats it refuses. The variable tests include
 * HostAppServicesVars.def twice, first to collect pointers to the base's stored members and then
 * to run one check per row, so both passes stay in step with the list. The remaining tests go
 * through the fixture's host or a local subclass, and expect failures to arrive as OdError.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>

#include "DbHostAppServices.h"
#include "MemoryStream.h"
#include "StaticRxObject.h"
#include "support/sdk/dbtestsupport.h"

using namespace noru::test;

namespace
{
class HostServicesTest : public DbTest
{};

// Exposes the base's own copies and counts calls of one overridden pair.
class CountingHost : public OdDbHostAppServices
{
public:
  template <class T>
  static T& copyOf(CountingHost& host, T OdDbHostAppServices::*member)
  {
    return host.*member;
  }
// Each row of the list becomes a constant named copy_ plus the variable's name. The address is
// taken through CountingHost, as C++ requires of a derived class naming a protected base member,
// yet the pointer's type still belongs to OdDbHostAppServices, where the member is declared.
#define ODHOSTVAR(name, type, def) \
  static constexpr type OdDbHostAppServices::*copy_##name = &CountingHost::m_sdk##name;
#define ODHOSTVAR_MT(name, type, def) \
  static constexpr type OdDbHostAppServices::*copy_##name = &CountingHost::m_sdk##name;
#define ODHOSTVAR_NV(name, type, def) \
  static constexpr type OdDbHostAppServices::*copy_##name = &CountingHost::m_sdk##name;
#include "HostAppServicesVars.def"

  OdInt16 getOSMODE() const override
  {
    ++osmodeReads;
    return OdDbHostAppServices::getOSMODE();
  }
  // Mutable because the getter that counts is const.
  mutable int osmodeReads = 0;
};

// A value other than the default, of the variable's type.
template <class T>
T otherThan(const T& value)
{
  // A bool has to be flipped, since true + 1 cast back to bool is true again. The two enumerations
  // switch between named values, so the result is a real enumerator and not merely the next
  // integer.
  if constexpr (std::is_same<T, bool>::value)
    return !value;
  else if constexpr (std::is_same<T, OdString>::value)
    return value + L"x";
  else if constexpr (std::is_same<T, OdDb::LineWeight>::value)
    return value == OdDb::kLnWt050 ? OdDb::kLnWt100 : OdDb::kLnWt050;
  else if constexpr (std::is_same<T, OdDb::ProxyImage>::value)
    return value == OdDb::kProxyBoundingBox ? OdDb::kProxyNotShow : OdDb::kProxyBoundingBox;
  else
    return static_cast<T>(value + 1);
}
} // namespace

TEST_F(HostServicesTest, TheBaseAnswersEveryHostVariableWithItsOwnCopy)
{
  OdStaticRxObject<CountingHost> host;
  OdDbHostAppServices& base = host;
  int rows = 0;
  auto check = [&](const char* name, auto getter, auto setter, auto member, auto def) {
    using T = std::decay_t<decltype(def)>;
    ++rows;
    SCOPED_TRACE(name);
    EXPECT_TRUE((base.*getter)() == def);
    const T changed = otherThan<T>(def);
    (base.*setter)(changed);
    EXPECT_TRUE((base.*getter)() == changed);
    // Reads the stored member directly, which shows that the setter reached the base's own copy
    // and not just a place the getter agrees with.
    EXPECT_TRUE(CountingHost::copyOf(host, member) == changed);
  };
// The cast type(def) gives the default the variable's exact type, from which check deduces T.
#define ODHOSTVAR(name, type, def)                                                                          \
  check(#name, &OdDbHostAppServices::get##name, &OdDbHostAppServices::set##name, CountingHost::copy_##name, \
        type(def));
#define ODHOSTVAR_MT(name, type, def)                                                                       \
  check(#name, &OdDbHostAppServices::get##name, &OdDbHostAppServices::set##name, CountingHost::copy_##name, \
        type(def));
#define ODHOSTVAR_NV(name, type, def)                                                                       \
  check(#name, &OdDbHostAppServices::get##name, &OdDbHostAppServices::set##name, CountingHost::copy_##name, \
        type(def));
#include "HostAppServicesVars.def"
  // Guards against rows silently dropping out of the list; adding or removing a variable means
  // changing this number.
  EXPECT_EQ(rows, 85);
}

TEST_F(HostServicesTest, OverridesAreReachedThroughTheBase)
{
  OdStaticRxObject<CountingHost> host;
  OdDbHostAppServices& base = host;
  EXPECT_EQ(base.getOSMODE(), 37);
  EXPECT_EQ(host.osmodeReads, 1);
}

TEST_F(HostServicesTest, DrawingsAreCreatedAsTheHostsDatabaseClass)
{
  OdDbDatabasePtr db = host().createDatabase(true, OdDb::kMetric);
  EXPECT_TRUE(db->isKindOf(TestDatabase::desc()));
  EXPECT_EQ(db->appServices(), &host());
  EXPECT_EQ(db->getMEASUREMENT(), OdDb::kMetric);
  EXPECT_DOUBLE_EQ(db->getTEXTSIZE(), 2.5);
  EXPECT_FALSE(db->getModelSpaceId().isNull());

  // Without the default contents there is not even a model space, which makes such a database a
  // suitable target for reading.
  OdDbDatabasePtr empty = host().createDatabase(false);
  EXPECT_TRUE(empty->getModelSpaceId().isNull());
}

TEST_F(HostServicesTest, DwgFailsWithAMessageThatNamesDxf)
{
  for (const OdChar* name : {L"/tmp/plan.dwg", L"/tmp/TEMPLATE.DWT"}) {
    try {
      host().readFile(name);
      // Reached only when nothing was thrown; without it a successful read would pass unnoticed.
      ADD_FAILURE() << "DWG read";
    } catch (const OdError& e) {
      EXPECT_NE(e.description().find(L"DXF"), -1);
    }
  }
  OdDbDatabasePtr db = newDrawing();
  OdSmartPtr<OdMemoryStream> out = OdMemoryStream::createNew();
  try {
    db->writeFile(out, OdDb::kDwg, OdDb::kDHL_CURRENT);
    ADD_FAILURE() << "DWG write";
  } catch (const OdError& e) {
    EXPECT_NE(e.description().find(L"DXF"), -1);
  }
  // Contents are recognised too, whatever the file is called.
  for (const std::string& head :
       {std::string("AC1032\0\0\0\0", 10), std::string("AutoCAD Binary DXF\r\n\x1a")}) {
    OdSmartPtr<OdMemoryStream> in = OdMemoryStream::createNew();
    // Goes by size, not by the terminator: the first header is 10 bytes, six characters and four
    // NULs, and would shrink to 6 if treated as a C string.
    in->putBytes(head.data(), static_cast<OdUInt32>(head.size()));
    // Reading starts at the current position, which the write left at the end.
    in->rewind();
    OdDbDatabasePtr target = host().createDatabase(false);
    try {
      target->readFile(in);
      ADD_FAILURE() << head.c_str();
    } catch (const OdError& e) {
      EXPECT_NE(e.description().find(L"DXF"), -1) << head.c_str();
    }
  }
}

TEST_F(HostServicesTest, FindFileFindsExistingFilesOnly)
{
  const std::string path = ::testing::TempDir() + "noru_findfile_probe.txt";
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(host().findFile(OdString(path)), OdString(path));
  EXPECT_TRUE(host().findFile(L"/no/such/folder/file.shx").isEmpty());

  OdDbDatabasePtr db = newDrawing();
  // Only the folder of this name matters to the lookups below; no drawing.dxf is written here.
  db->setFilename(OdString(::testing::TempDir() + "drawing.dxf"));
  EXPECT_EQ(host().findFile(L"noru_findfile_probe.txt", db), OdString(path));
  std::remove(path.c_str());

  // A name relative to the drawing's folder (an external reference kept relative) is found there.
  const std::string folder = ::testing::TempDir() + "noru_findfile_sub";
  const std::string nested = folder + "/site.dxf";
  std::filesystem::create_directories(folder);
  f = std::fopen(nested.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(host().findFile(L"noru_findfile_sub/site.dxf", db), OdString(nested));
  EXPECT_TRUE(host().findFile(L"noru_findfile_sub/other.dxf", db).isEmpty());
  std::remove(nested.c_str());
  // Removes only an empty folder, so the nested file has to go first.
  std::filesystem::remove(folder);
}

// An application whose reader falls back on recovery, as the program's does: the library's
// recovery reads the file itself and never re-enters the application's reader.
TEST_F(HostServicesTest, RecoveryReadsWithTheLibrarysOwnReader)
{
  class RecoveringHost : public TestHostServices
  {
  public:
    OdDbDatabasePtr readFile(const OdString& fileName, bool allowCPConversion, bool partialLoad,
                             Oda::FileShareMode shareMode, const OdPassword& password) override
    {
      // Stops a runaway loop: if recovery called back into this reader, the third call would throw
      // instead of recursing until the stack ran out.
      if (++reads > 2)
        throw OdError(eInvalidInput);
      try {
        // The qualified name bypasses virtual dispatch; a plain readFile call would land in this
        // override again.
        return OdDbHostAppServices::readFile(fileName, allowCPConversion, partialLoad, shareMode, password);
      } catch (const OdError&) {
        return recoverFile(fileName);
      }
    }
    int reads = 0;
  };
  OdStaticRxObject<RecoveringHost> recovering;

  const std::string path = ::testing::TempDir() + "noru_recover_probe.dxf";
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("0\nEOF\n", f);
  std::fclose(f);
  EXPECT_FALSE(recovering.recoverFile(OdString(path)).isNull());
  EXPECT_EQ(recovering.reads, 0);
  std::remove(path.c_str());

  // The override declares no default arguments and hides the base's, so the one-argument call
  // compiles only through a base reference.
  OdDbHostAppServices& services = recovering;
  // The file is gone by now, so the base reader fails, recovery fails as well, and its error
  // leaves the override after a single entry.
  EXPECT_THROW(services.readFile(OdString(path)), OdError);
  EXPECT_EQ(recovering.reads, 1);
}
