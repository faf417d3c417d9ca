// The Blockconvert module as the SDK's loader meets it: it brings the customizable blocks module
// along and registers its commands, takes them back when unloaded, and stays inert without it.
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

TEST_F(BlockconvertModuleTest, WithoutCustblocksTheModuleLoadsButStaysInert)
{
  odrxSetModuleSearchPath({OdString(QStringLiteral(BLOCKCONVERT_MODULE_DIR).toStdWString())});
  odrxRegisterModuleFactory(L"Custblocks", &odrxStaticModuleFactory<FailingCustblocks>);
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(L"Blockconvert", false).isNull());
  EXPECT_TRUE(odrxDynamicLinker()->getModule(L"Custblocks").isNull());
  EXPECT_FALSE(hasCommand(L"-CBCONVERT"));
  EXPECT_FALSE(hasCommand(L"CBCONVERT"));
  EXPECT_EQ(CVyCustBlockConverterUtils::Get(), nullptr);
  EXPECT_EQ(VyCustBlockConverter::ElementConverter::desc(), nullptr);
  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(L"Blockconvert"));
  odrxUnregisterModuleFactory(L"Custblocks");
}
} // namespace
