// The module's registry: the three commands are in the SDK's stack in their order while it is
// loaded and none of them once it unloads; a load that fails half-way takes back what it did and
// a later load works as usual.
#include <gtest/gtest.h>

#include "support/sdk/commandrecorder.h"

#include <QStringList>

#include "Dataextract/Module/VyDataextractModuleRegistry.h"
#include "EdCommandStack.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "cvycommand.h"

namespace
{
// A command of someone else's under the name of the module's last one.
class Taken : public CVyCommand
{
public:
  const OdString groupName() const override { return OdString(L"OTHER"); }
  const OdString globalName() const override { return OdString(L"_UPDATEDATALINK"); }
  int Execute(OdEdCommandContext*) override { return 5100; }
};

// Written out here, apart from the registry's table.
const QStringList kCommands = {"_EXTRACTDATA", "_-EXTRACTDATA", "_UPDATEDATALINK"};

bool registered(const QString& name)
{
  return !odedRegCmds()->lookupCmd(OdString(name.toStdWString().c_str())).isNull();
}

class DataextractModuleTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    odInitialize(&m_services);
    odedRegCmds()->addReactor(&m_recorder);
  }
  void TearDown() override
  {
    VyDataextractModuleRegistry::Uninit();
    odedRegCmds()->removeReactor(&m_recorder);
    odUninitialize();
  }
  OdStaticRxObject<OdRxSystemServices> m_services;
  OdStaticRxObject<noru::test::CommandRecorder> m_recorder;
};

TEST_F(DataextractModuleTest, RegistersTheCommandsInOrderAndTakesThemAllBack)
{
  ASSERT_EQ(VyDataextractModuleRegistry::Commands().size(), 3u);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    m_recorder.added.clear();
    m_recorder.removed.clear();
    VyDataextractModuleRegistry::Init();
    EXPECT_TRUE(VyDataextractModuleRegistry::IsInitialized());
    EXPECT_NE(VyDataextractModuleRegistry::Reactor(), nullptr);
    // A second load while loaded changes nothing.
    EXPECT_NO_THROW(VyDataextractModuleRegistry::Init());
    EXPECT_EQ(m_recorder.added, kCommands);
    for (const QString& name : kCommands)
      EXPECT_TRUE(registered(name)) << name.toStdString();
    VyDataextractModuleRegistry::Uninit();
    EXPECT_FALSE(VyDataextractModuleRegistry::IsInitialized());
    EXPECT_EQ(VyDataextractModuleRegistry::Reactor(), nullptr);
    EXPECT_EQ(m_recorder.removed, kCommands);
    for (const QString& name : kCommands)
      EXPECT_FALSE(registered(name)) << name.toStdString();
  }
  EXPECT_NO_THROW(VyDataextractModuleRegistry::Uninit());
}

TEST_F(DataextractModuleTest, ALoadThatFailsHalfWayTakesBackWhatItDid)
{
  OdStaticRxObject<Taken> taken;
  odedRegCmds()->addCommand(&taken);
  m_recorder.added.clear();
  EXPECT_ANY_THROW(VyDataextractModuleRegistry::Init());
  EXPECT_FALSE(VyDataextractModuleRegistry::IsInitialized());
  EXPECT_EQ(m_recorder.added, (QStringList{"_EXTRACTDATA", "_-EXTRACTDATA"}));
  EXPECT_EQ(m_recorder.removed, kCommands.mid(0, 2));
  EXPECT_FALSE(registered("_EXTRACTDATA"));
  EXPECT_EQ(odedRegCmds()->lookupCmd(L"_UPDATEDATALINK").get(), static_cast<OdEdCommand*>(&taken));
  odedRegCmds()->removeCmd(&taken);
  // Then it loads as usual.
  VyDataextractModuleRegistry::Init();
  for (const QString& name : kCommands)
    EXPECT_TRUE(registered(name)) << name.toStdString();
}
} // namespace
