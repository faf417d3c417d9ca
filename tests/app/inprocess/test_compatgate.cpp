// The compatibility-profile render gate in the running program: a run with "-glprofile comp"
// installs a CGllegacyGate (the session log says so) and a core run does not; with the
// program's graphics driver, as main installs it, the process-wide gate is a CGllegacyGate, the
// default surface format is left as it was, and a driver that cannot build the glow highlight
// has the selection effects switched off.
#include <QSurfaceFormat>

#include <gtest/gtest.h>

#include "OdaCommon.h"
#include "RxObjectImpl.h"
#include "cgllegacygate.h"
#include "cvygldriverinfo.h"
#include "cvyrenderbasegate.h"
#include "program/cvyprogramgraphicsdriver.h"
#include "startup/vygraphicssettings.h"
#include "support/fakesystemservices.h"
#include "support/program/programrun.h"
#include "support/services/hubtestsupport.h"

namespace
{
using namespace noru::test;

// Compared word for word with the session log, so a change to the program's wording has to be made
// here too.
const QString kGateLine = QStringLiteral("Render gate: CGllegacyGate (compatibility profile)");
const QString kCoreLine = QStringLiteral("Render gate: CGldeviceGate (core profile)");

// These tests start the program as a process of its own and judge it by its log, so they need a
// display; without one they are skipped, not failed.
class CompatGateRun : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
      GTEST_SKIP() << "no display: run under xvfb-run";
  }

  // Returns the session's log, or an empty string when no good session is found. ASSERT macros
  // cannot be used in a function that returns a value, so callers assert that the log is not
  // empty; otherwise the checks for an absent line would pass on no log at all.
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

TEST_F(CompatGateRun, ACompatibilityRunInstallsTheCompatibilityGate)
{
  const QString log = runWithProfile(QStringLiteral("comp"));
  ASSERT_FALSE(log.isEmpty());
  EXPECT_EQ(log.count(kGateLine), 1) << log.toStdString();
  EXPECT_FALSE(log.contains(kCoreLine)) << log.toStdString();
}

TEST_F(CompatGateRun, ACoreRunDoesNot)
{
  const QString log = runWithProfile(QStringLiteral("core"));
  ASSERT_FALSE(log.isEmpty());
  EXPECT_FALSE(log.contains(kGateLine)) << log.toStdString();
}

// Here the renderer is set up inside the test process, so the gate, the system services, the
// driver facts and the default surface format are shared with later tests and have to be put back.
class CompatGateHosts : public ::testing::Test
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
    // The gate goes first, while the services and the driver it was set up with still exist; the
    // members are destroyed only after TearDown.
    SetVyRenderBaseGate(nullptr);
    SetVySystemServices(nullptr);
    CVyGLDriverInfo::ClearTestFacts();
    QSurfaceFormat::setDefaultFormat(m_format);
  }

  // Only the GLSL version varies, so a different outcome between the tests below comes from that
  // number alone.
  static CVyGLDriverInfo::Facts facts(int glsl)
  {
    CVyGLDriverInfo::Facts f;
    f.valid = true;
    f.majorVersion = 2;
    f.glslVersion = glsl;
    f.maxTextureSize = 4096;
    return f;
  }

  OdSmartPtr<services::HostServices> m_host;
  FakeSystemServices m_hub;
  QSurfaceFormat m_format;
  CVyProgramGraphicsDriver m_driver;
  // Must stay after m_driver: members are built in order and destroyed in reverse, so the scope
  // never outlasts the driver it refers to.
  CVyGraphicsDriverScope m_scope{m_driver};
};

TEST_F(CompatGateHosts, TheInstalledGateIsTheCompatibilityGateAndTheSurfaceFormatStays)
{
  // The facts have to stand before the renderer is set up, as the outcome depends on them. Version
  // 130 in the first set keeps the glow; 110 in the next test loses it.
  CVyGLDriverInfo::SetTestFacts(facts(130), facts(330));
  // Both effects start at 1, so finding 1 afterwards shows that the setup left them alone.
  m_host->setSELECTIONEFFECT(1);
  m_host->setPRESELECTIONEFFECT(1);
  const QSurfaceFormat before = QSurfaceFormat::defaultFormat();
  setCompatibilityProfileRenderer();
  auto* gate = dynamic_cast<CGllegacyGate*>(GetVyRenderBaseGate());
  ASSERT_NE(gate, nullptr);
  // The platform's default (legacy) contexts offer the fixed pipeline: the format is left alone.
  EXPECT_EQ(QSurfaceFormat::defaultFormat(), before);
  EXPECT_TRUE(gate->IsHighlightSupported(CVyRenderBaseGateImpl::kHighlightGlow));
  EXPECT_EQ(m_host->getSELECTIONEFFECT(), 1);
  EXPECT_EQ(m_host->getPRESELECTIONEFFECT(), 1);
}

TEST_F(CompatGateHosts, ADriverWithoutTheGlowSwitchesTheSelectionEffectsOff)
{
  CVyGLDriverInfo::SetTestFacts(facts(110), facts(330));
  m_host->setSELECTIONEFFECT(1);
  m_host->setPRESELECTIONEFFECT(1);
  setCompatibilityProfileRenderer();
  auto* gate = dynamic_cast<CGllegacyGate*>(GetVyRenderBaseGate());
  ASSERT_NE(gate, nullptr);
  EXPECT_FALSE(gate->IsHighlightSupported(CVyRenderBaseGateImpl::kHighlightGlow));
  // Losing the glow does not take the simpler highlights with it: dashed and thick remain, though
  // both effect settings drop from 1 to 0.
  EXPECT_TRUE(gate->IsHighlightSupported(CVyRenderBaseGateImpl::kHighlightDashed));
  EXPECT_TRUE(gate->IsHighlightSupported(CVyRenderBaseGateImpl::kHighlightThick));
  EXPECT_EQ(m_host->getSELECTIONEFFECT(), 0);
  EXPECT_EQ(m_host->getPRESELECTIONEFFECT(), 0);
}
} // namespace
