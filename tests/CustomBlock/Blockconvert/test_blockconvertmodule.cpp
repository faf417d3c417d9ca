// The Blockconvert module as the SDK's loader meets it: it brings the customizable blocks module
// along and registers its commands, takes them back when unloaded, and refuses to load without it,
// naming the module it misses; its registry's tables, run without the loader.
#include <gtest/gtest.h>

#include <QString>

#include "DbDynBlocks.h"
#include "EdCommandStack.h"
#include "OdError.h"
#include "RxModule.h"
#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "Custblocks/Database/VyCustBlockElement.h"
#include "Blockconvert/Converters/VyElementConverter.h"
#include "Blockconvert/Module/VyBlockconvertModuleRegistry.h"
#include "cvycustblockutils.h"

namespace
{
bool hasCommand(const wchar_t* name)
{
  OdEdCommandStackPtr stack = odedRegCmds();
  return !stack.isNull() && !stack->lookupCmd(OdString(name)).isNull();
}

class BlockconvertModuleTest : public ::testing::Test
{
protected:
  void SetUp() override { odInitialize(&m_services); }
  void TearDown() override
  {
    odrxSetModuleSearchPath({});
    odUninitialize();
  }
  OdStaticRxObject<OdRxSystemServices> m_services;
};

TEST_F(BlockconvertModuleTest, LoadsCustblocksRegistersBothCommandsAndLeavesNoneAfterUnloading)
{
  odrxSetModuleSearchPath({OdString(QStringLiteral(BLOCKCONVERT_MODULE_DIR).toStdWString())});
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(L"Blockconvert", false).isNull());
  EXPECT_FALSE(odrxDynamicLinker()->getModule(L"Custblocks").isNull());
  EXPECT_TRUE(hasCommand(L"-CBCONVERT"));
  EXPECT_TRUE(hasCommand(L"CBCONVERT"));
  // The host interface answers while the module is enabled.
  EXPECT_NE(CVyCustBlockConverterUtils::Get(), nullptr);
  // The customizable classes are there, and the grip expressions have their dummy converter.
  ASSERT_NE(CVyCustBlockElement::desc(), nullptr);
  ASSERT_NE(OdDbBlockGripExpr::desc(), nullptr);
  {
    // Let go before the module's code is unmapped.
    VyCustBlockConverter::ElementConverterPtr dummy =
      VyCustBlockConverter::ElementConverter::GetConverter(OdDbBlockGripExpr::desc());
    ASSERT_FALSE(dummy.isNull());
    EXPECT_TRUE(dummy->IsSuppressed());
    EXPECT_EQ(dummy->GetPriority(), 0u);
  }

  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(L"Blockconvert"));
  EXPECT_FALSE(hasCommand(L"-CBCONVERT"));
  EXPECT_FALSE(hasCommand(L"CBCONVERT"));
  EXPECT_EQ(CVyCustBlockConverterUtils::Get(), nullptr);
  EXPECT_EQ(VyCustBlockConverter::ElementConverter::desc(), nullptr);
  EXPECT_EQ(OdDbBlockGripExpr::desc(), nullptr);

  // A second load registers them again, once.
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(L"Blockconvert", false).isNull());
  EXPECT_TRUE(hasCommand(L"CBCONVERT"));
  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(L"Blockconvert"));
  EXPECT_FALSE(hasCommand(L"CBCONVERT"));
  odrxDynamicLinker()->unloadModule(L"Custblocks");
  EXPECT_EQ(CVyCustBlockElement::desc(), nullptr);
}

// A customizable blocks module that fails to start: the linker then answers no module by that name.
class FailingCustblocks : public OdRxModule
{
public:
  void initApp() override { throw OdError(eNotApplicable); }
  void uninitApp() override {}
};

TEST_F(BlockconvertModuleTest, WithoutCustblocksTheModuleRefusesToLoadNamingIt)
{
  odrxSetModuleSearchPath({OdString(QStringLiteral(BLOCKCONVERT_MODULE_DIR).toStdWString())});
  odrxRegisterModuleFactory(L"Custblocks", &odrxStaticModuleFactory<FailingCustblocks>);
  QString cause;
  try {
    odrxDynamicLinker()->loadModule(L"Blockconvert", false);
  } catch (const OdError& error) {
    cause = QString::fromWCharArray(error.description().c_str());
  }
  EXPECT_TRUE(cause.contains(QStringLiteral("Blockconvert needs the Custblocks module"))) << cause.toStdString();
  EXPECT_TRUE(odrxDynamicLinker()->getModule(L"Blockconvert").isNull());
  EXPECT_TRUE(odrxDynamicLinker()->getModule(L"Custblocks").isNull());
  EXPECT_FALSE(hasCommand(L"-CBCONVERT"));
  EXPECT_FALSE(hasCommand(L"CBCONVERT"));
  EXPECT_EQ(CVyCustBlockConverterUtils::Get(), nullptr);
  EXPECT_EQ(VyCustBlockConverter::ElementConverter::desc(), nullptr);
  EXPECT_FALSE(VyBlockconvertModuleRegistry::IsInitialized());
  odrxUnregisterModuleFactory(L"Custblocks");
}

TEST_F(BlockconvertModuleTest, TheRegistryListsItsCommandsAndTakesEverythingBack)
{
  ASSERT_EQ(VyBlockconvertModuleRegistry::CommandCount(), 2);
  EXPECT_EQ(OdString(VyBlockconvertModuleRegistry::CommandGlobalName(0)), OdString(L"-CBCONVERT"));
  EXPECT_EQ(OdString(VyBlockconvertModuleRegistry::CommandGlobalName(1)), OdString(L"CBCONVERT"));
  EXPECT_EQ(OdString(VyBlockconvertModuleRegistry::CommandGlobalName(2)), OdString(L""));

  odrxSetModuleSearchPath({OdString(QStringLiteral(BLOCKCONVERT_MODULE_DIR).toStdWString())});
  VyBlockconvertModuleRegistry::Init();
  ASSERT_TRUE(VyBlockconvertModuleRegistry::IsInitialized());
  EXPECT_FALSE(odrxDynamicLinker()->getModule(L"Custblocks").isNull());
  for (int i = 0; i < VyBlockconvertModuleRegistry::CommandCount(); ++i)
    EXPECT_TRUE(hasCommand(VyBlockconvertModuleRegistry::CommandGlobalName(i))) << i;
  EXPECT_NE(CVyCustBlockConverterUtils::Get(), nullptr);
  EXPECT_FALSE(VyCustBlockConverter::ElementConverter::GetConverter(OdDbBlockGripExpr::desc()).isNull());
  // A second Init changes nothing.
  VyBlockconvertModuleRegistry::Init();
  VyBlockconvertModuleRegistry::Uninit();
  EXPECT_FALSE(VyBlockconvertModuleRegistry::IsInitialized());
  EXPECT_FALSE(hasCommand(L"CBCONVERT"));
  EXPECT_EQ(CVyCustBlockConverterUtils::Get(), nullptr);
  EXPECT_EQ(VyCustBlockConverter::ElementConverter::desc(), nullptr);
  EXPECT_EQ(OdDbBlockGripExpr::desc(), nullptr);
  // The registry held the customizable blocks module only while initialised.
  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(L"Custblocks"));
}
} // namespace
