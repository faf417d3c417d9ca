#include <gtest/gtest.h>

#include "DbDatabase.h"
#include "DbSysVarDict.h"
#include "ResBuf.h"
#include "RxSysRegistry.h"
#include "sysvars/cvyvariable.h"
#include "sysvars/cvyvariableimpl.h"
#include "support/hostservices/vartable.h"
#include "support/hostservices/vartestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;

namespace
{
OdResBufPtr int16Rb(int value)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt16);
  rb->setInt16(static_cast<OdInt16>(value));
  return rb;
}

OdResBufPtr boolRb(bool value)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt16);
  rb->setInt16(value ? 1 : 0);
  return rb;
}

// The registered key of a row.
OdString keyOf(const std::string& name)
{
  return name == "RE_INIT" ? OdString(L"RE-INIT") : CVyString::from_ansi_str(name).toOdString();
}

// The registry is filled once per process, as at start-up; each test gets fresh host services
// behind the hub.
class RegistryTest : public HostVarsTest
{
protected:
  static void SetUpTestSuite()
  {
    HostVarsTest::SetUpTestSuite();
    s_sdkMenuName = entry(L"MENUNAME");
    CVyVariableImpl::Initialize();
  }
  static void TearDownTestSuite()
  {
    s_sdkMenuName.release();
    HostVarsTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    HostVarsTest::SetUp();
    db = host->createDatabase(true, OdDb::kMetric);
  }
  void TearDown() override
  {
    db.release();
    HostVarsTest::TearDown();
  }

  static OdSysVarInfoPtr s_sdkMenuName;
  OdDbDatabasePtr db;
};
OdSysVarInfoPtr RegistryTest::s_sdkMenuName;
} // namespace

// Every variable has its entry, bound to its own family instance; read-only ones have no setter.
TEST_F(RegistryTest, EveryVariableHasItsEntry)
{
  // One function per row (the lambda), so no function holds every row: under the sanitizers that
  // one took many minutes to compile. A fatal failure still ends the test.
#define CVY_CHECK_ENTRY(NAME, ID, TYPE, FLAGS)                                 \
  [&] {                                                                        \
    using Var = CVySysVariable<ID, TYPE>;                                      \
    const OdSysVarSetFn setter = ((FLAGS)&kVarReadOnly) ? nullptr : &Var::Set; \
    OdSysVarInfoPtr info = entry(keyOf(#NAME));                                \
    ASSERT_FALSE(info.isNull()) << #NAME;                                      \
    EXPECT_EQ(info->m_getFn, &Var::Get) << #NAME;                              \
    EXPECT_EQ(info->m_setFn, setter) << #NAME;                                 \
    EXPECT_EQ(info->m_mapTypeFn, nullptr) << #NAME;                            \
  }();                                                                         \
  if (HasFatalFailure())                                                       \
    return;
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS) CVY_CHECK_ENTRY(NAME, ID, TYPE, FLAGS)
#define CVY_HOST_VAR(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS) CVY_CHECK_ENTRY(NAME, ID, TYPE, FLAGS)
#include "cvyappvariables.def"

  OdRxDictionaryPtr dict = odDbSysVarDictionary();
  EXPECT_TRUE(dict->has(L"RE-INIT"));
  EXPECT_FALSE(dict->has(L"RE_INIT"));
  EXPECT_TRUE(dict->has(L"MtMode"));
  EXPECT_TRUE(dict->has(L"PersistentUndoMode"));

  // MENUNAME: the SDK's entry, taken over in place, read-only.
  OdSysVarInfoPtr menu = entry(L"MENUNAME");
  ASSERT_FALSE(menu.isNull());
  EXPECT_EQ(menu.get(), s_sdkMenuName.get());
  EXPECT_EQ(menu->m_getFn, (&CVyVariable<-1, OdString>::Get));
  EXPECT_EQ(menu->m_setFn, nullptr);

  OdSysVarInfoPtr ctab = entry(L"CTAB");
  ASSERT_FALSE(ctab.isNull());
  EXPECT_EQ(ctab->m_mapTypeFn, &CVyVariableImpl::MapTypeFn_LayoutId);
}

TEST_F(RegistryTest, ReadsByNameGiveTheHostServicesValues)
{
  OdResBufPtr value = db->getSysVar(L"3DMSENSITIVITY");
  ASSERT_FALSE(value.isNull());
  EXPECT_EQ(value->restype(), OdResBuf::kRtInt16);
  EXPECT_EQ(value->getInt16(), 60);

  // Whatever drawing is passed, the one application value.
  OdDbDatabasePtr other = host->createDatabase(true, OdDb::kEnglish);
  host->set3DMSENSITIVITY(42);
  EXPECT_EQ(other->getSysVar(L"3DMSENSITIVITY")->getInt16(), 42);
  EXPECT_EQ(db->getSysVar(L"3DMSENSITIVITY")->getInt16(), 42);
  EXPECT_EQ((CVySysVariable<4149, short>::Get(nullptr)->getInt16()), 42);

  // Every row reads by name as its getter answers, in its type.
  OdDbHostAppServices& services = *host;
  // MEMORYSIZE is the process's memory at the moment of the read, so two reads need not agree.
  // One function per row, as above.
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS)              \
  [&] {                                                                       \
    if (std::string(#NAME) != "MEMORYSIZE") {                                 \
      EXPECT_TRUE(*db->getSysVar(keyOf(#NAME)) ==                             \
                  *CVyVariableImpl::ToVariant(host->get##NAME()).GetResBuf()) \
        << #NAME;                                                             \
    }                                                                         \
  }();
#define CVY_HOST_VAR(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS)          \
  [&] {                                                                        \
    EXPECT_TRUE(*db->getSysVar(keyOf(#NAME)) ==                                \
                *CVyVariableImpl::ToVariant(services.get##NAME()).GetResBuf()) \
      << #NAME;                                                                \
  }();
#include "cvyappvariables.def"

  EXPECT_EQ(db->getSysVar(L"MENUNAME")->getString(), db->getMENUNAME());
  OdResBufPtr memory = db->getSysVar(L"MEMORYSIZE");
  EXPECT_EQ(memory->restype(), OdResBuf::kRtInt32);
  EXPECT_GT(memory->getInt32(), 0);
}

TEST_F(RegistryTest, WritesByNameGoThroughTheSetter)
{
  OdResBufPtr fifty = int16Rb(50);
  const long refs = fifty->numRefs();
  db->setSysVar(L"3DMSENSITIVITY", fifty);
  EXPECT_EQ(fifty->numRefs(), refs);
  EXPECT_EQ(host->get3DMSENSITIVITY(), 50);

  OdResBufPtr tooMuch = int16Rb(101);
  EXPECT_EQ(refusedName([&] { db->setSysVar(L"3DMSENSITIVITY", tooMuch); }), "3DMSENSITIVITY");
  EXPECT_EQ(tooMuch->numRefs(), refs);
  EXPECT_EQ(host->get3DMSENSITIVITY(), 50);

  // "RE-INIT" reaches RE_INIT's accessors.
  db->setSysVar(L"RE-INIT", int16Rb(16));
  EXPECT_EQ(host->getRE_INIT(), 16);
  EXPECT_EQ(refusedName([&] { db->setSysVar(L"RE-INIT", int16Rb(17)); }), "RE_INIT");

  // A number that does not fit the variable's type is refused, not cut to 16 bits.
  OdResBufPtr wide = OdResBuf::newRb(OdResBuf::kRtInt32);
  wide->setInt32(65536 + 50);
  EXPECT_THROW(db->setSysVar(L"3DMSENSITIVITY", wide), OdError);
  EXPECT_EQ(host->get3DMSENSITIVITY(), 50);
  // What a read gives back writes back, the full unsigned range included.
  host->setMAXHATCHDENSITY(4000000000u);
  db->setSysVar(L"MAXHATCHDENSITY", db->getSysVar(L"MAXHATCHDENSITY"));
  EXPECT_EQ(host->getMAXHATCHDENSITY(), 4000000000u);

  // A value that does not convert changes nothing.
  OdResBufPtr text = OdResBuf::newRb(OdResBuf::kRtString);
  text->setString(L"abc");
  EXPECT_THROW(db->setSysVar(L"3DMSENSITIVITY", text), OdError);
  EXPECT_EQ(host->get3DMSENSITIVITY(), 50);

  // A host variable by name updates the library's copy too.
  db->setSysVar(L"OSMODE", int16Rb(4));
  OdDbHostAppServices& services = *host;
  EXPECT_EQ(services.OdDbHostAppServices::getOSMODE(), 4);
}

TEST_F(RegistryTest, ReadOnlyVariablesCannotBeSetByName)
{
  OdResBufPtr version = OdResBuf::newRb(OdResBuf::kRtString);
  version->setString(L"99");
  EXPECT_THROW(db->setSysVar(L"ACADVER", version), OdError);
  EXPECT_EQ(host->getACADVER(), OdString(L"17.0"));
  EXPECT_THROW(db->setSysVar(L"RIBBONSTATE", int16Rb(1)), OdError);
  EXPECT_EQ(host->getRIBBONSTATE(), 0);
  // The program itself still may.
  host->setRIBBONSTATE(1);
  EXPECT_EQ(db->getSysVar(L"RIBBONSTATE")->getInt16(), 1);
}

// The three variables the library keeps itself are read and written by name through the
// library's own accessors, not the host services' accessors of the same name.
TEST_F(RegistryTest, LibraryHeldVariablesUseTheLibraryAccessors)
{
  OdDbHostAppServices& services = *host;
  db->setSysVar(L"PersistentUndoMode", boolRb(true));
  EXPECT_TRUE(services.getPersistentUndoMode());
  EXPECT_FALSE(host->getPersistentUndoMode());

  host->setPersistentUndoMode(false); // own accessor: value object already false
  services.setVerticalApplicationsMode(12u);
  OdResBufPtr mode = db->getSysVar(L"VerticalApplicationsMode");
  EXPECT_EQ(static_cast<OdUInt32>(mode->getInt32()), 12u);
  EXPECT_EQ(host->getVerticalApplicationsMode(), 4294967295u);
}
