// The core-profile render gate in the running program: start-up installs a CGldeviceGate when it
// chooses the core profile (the session log says so) and not when it chooses the compatibility
// profile; with the program's graphics driver, as main installs it, the process-wide gate is a
// CGldeviceGate whose primitive restart follows bit 0x200000 of DISPLAYOPTIONS at every call; the
// driver's context check and the gate's own follow the default format of the moment.
#include <QSurfaceFormat>

#include <gtest/gtest.h>

#include "OdaCommon.h"
#include "RxObjectImpl.h"
#include "cgldevicegate.h"
#include "cvyrenderbasegate.h"
#include "program/cvyprogramgraphicsdriver.h"
#include "startup/vygraphicssettings.h"
#include "support/fakesystemservices.h"
#include "support/program/programrun.h"
#include "support/services/hubtestsupport.h"

namespace
{
using namespace noru::test;

const QString kGateLine = QStringLiteral("Render gate: CGldeviceGate (core profile)");

class CoreProfileGateRun : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
      GTEST_SKIP() << "no display: run under xvfb-run";
  }

  // The session log of a run with the profile switch.
  QString runWithProfile(const QString& profile)
  {
    write(QStringLiteral("run.scr"), "_EXIT\nN\n");
    RunOptions options;
    options.keepDisplay = true;
    options.platform = QStringLiteral("xcb");
    const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-glprofile"), profile,
                                  QStringLiteral("-b"), QStringLiteral("run.scr")},
                                 options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString session = goodSession();
    return session.isEmpty() ? QString() : read(session + QStringLiteral("/log.txt"));
  }
};

TEST_F(CoreProfileGateRun, TheCoreProfileRunInstallsTheCoreGate)
{
  const QString log = runWithProfile(QStringLiteral("core"));
  EXPECT_EQ(log.count(kGateLine), 1) << log.toStdString();
}

TEST_F(CoreProfileGateRun, TheCompatibilityProfileRunDoesNot)
{
  const QString log = runWithProfile(QStringLiteral("compatibility"));
  ASSERT_FALSE(log.isEmpty());
  EXPECT_FALSE(log.contains(kGateLine)) << log.toStdString();
}

// The start-up's gate with the program's own graphics driver installed as main installs it.
class CoreProfileGateHosts : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_host = OdRxObjectImpl<services::HostServices>::createObject();
    m_hub.hostServices = m_host.get();
    SetVySystemServices(&m_hub);
    m_format = QSurfaceFormat::defaultFormat();
  }
  void TearDown() override
  {
    SetVyRenderBaseGate(nullptr);
    SetVySystemServices(nullptr);
    QSurfaceFormat::setDefaultFormat(m_format);
  }

  OdSmartPtr<services::HostServices> m_host;
  FakeSystemServices m_hub;
  QSurfaceFormat m_format;
  CVyProgramGraphicsDriver m_driver;
  CVyGraphicsDriverScope m_scope{m_driver};
};

TEST_F(CoreProfileGateHosts, TheInstalledGateIsTheCoreGateAndRestartFollowsDisplayOptions)
{
  setCoreProfileRenderer();
  auto* gate = dynamic_cast<CGldeviceGate*>(GetVyRenderBaseGate());
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(QSurfaceFormat::defaultFormat().profile(), QSurfaceFormat::CoreProfile);
  EXPECT_TRUE(gate->IsHighlightSupported(CVyRenderBaseGateImpl::kHighlightGlow));

  struct Case
  {
    int displayOptions;
    bool restart;
  };
  const Case cases[] = {
    {0, true}, {0x200000, false}, {0x200000 | 0x10000, false}, {0x10000, true}, {0, true}};
  for (const Case& c : cases) {
    m_host->setDISPLAYOPTIONS(c.displayOptions);
    EXPECT_EQ(gate->CanUsePrimitiveRestart(), c.restart) << std::hex << c.displayOptions;
  }
  // Without host services nothing forbids it.
  m_hub.hostServices = nullptr;
  EXPECT_TRUE(gate->CanUsePrimitiveRestart());
}

TEST_F(CoreProfileGateHosts, TheContextChecksFollowTheDefaultFormat)
{
  QSurfaceFormat core;
  core.setProfile(QSurfaceFormat::CoreProfile);
  core.setVersion(3, 3);
  const struct
  {
    QSurfaceFormat format;
    bool core;
  } cases[] = {{core, true}, {QSurfaceFormat(), false}, {core, true}};
  for (const auto& c : cases) {
    QSurfaceFormat::setDefaultFormat(c.format);
    // The start's question (the other profile is refused) and the first window's.
    EXPECT_TRUE(m_driver.CanMakeContext(c.core)) << c.core;
    EXPECT_FALSE(m_driver.CanMakeContext(!c.core)) << c.core;
    EXPECT_TRUE(CGlcommonGate::CanDrawWithOpenGL()) << c.core;
  }
}
} // namespace
