// The OpenGL gate's per-context machinery in the running program: start-up installs the core
// gate once the main window shows and, before the first drawing, fills the off-screen context
// reserve (the session log says so); the painter bit of DISPLAYOPTIONS gives later drawings the painter device; with the start-up's gate installed as main installs it, the gate's pictures are GL
// pictures and the context allocator hands out core-profile contexts that survive a change of
// thread.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSurfaceFormat>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

#include "OdaCommon.h"
#include "RxObjectImpl.h"
#include "cgldevicegate.h"
#include "cvyglcontextallocator.h"
#include "cvyglpictureimpl.h"
#include "cvyglplatformcontextimpl.h"
#include "cvyrenderbasegate.h"
#include "program/cvyprogramgraphicsdriver.h"
#include "startup/vygraphicssettings.h"
#include "support/fakesystemservices.h"
#include "support/program/programrun.h"
#include "support/services/hubtestsupport.h"

namespace
{
using namespace noru::test;

class GLGatesRun : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
      GTEST_SKIP() << "no display: run under xvfb-run";
  }
};

TEST_F(GLGatesRun, StartUpInstallsTheCoreGateAndReservesOffScreenContexts)
{
  write(QStringLiteral("run.scr"), "_EXIT\nN\n");
  RunOptions options;
  options.keepDisplay = true;
  options.platform = QStringLiteral("xcb");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-glprofile"),
                                QStringLiteral("core"), QStringLiteral("-b"), QStringLiteral("run.scr")},
                               options);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_FALSE(result.err.contains(QStringLiteral("Cannot make QOpenGLContext current")))
    << result.err.toStdString();
  const QString session = goodSession();
  ASSERT_FALSE(session.isEmpty());
  const QString log = read(session + QStringLiteral("/log.txt"));
  EXPECT_EQ(log.count(QStringLiteral("Render gate: CGldeviceGate (core profile)")), 1) << log.toStdString();
  // The framework's gate draws on one thread at a time: one context is made ahead.
  EXPECT_TRUE(log.contains(QStringLiteral("OpenGL context reserve: 1 of 1"))) << log.toStdString();
  // The main window shows first; the OpenGL set-up comes before the first drawing opens.
  const int shown = log.indexOf(QStringLiteral("] Main Frame Initialized"));
  const int gate = log.indexOf(QStringLiteral("] Render gate: "));
  const int started = log.indexOf(QStringLiteral("] Execute Application Initiation"));
  EXPECT_GE(shown, 0) << log.toStdString();
  EXPECT_LT(shown, gate) << log.toStdString();
  EXPECT_LT(gate, started) << log.toStdString();
}

// DISPLAYOPTIONS 0x2000, read afresh: a drawing opened after it is set gets the painter device.
TEST_F(GLGatesRun, ThePainterBitOfDisplayOptionsGivesNewDrawingsThePainterDevice)
{
  write(QStringLiteral("run.scr"), "SETVAR\nDISPLAYOPTIONS\n8192\n_NEW\n_EXIT\nN\nN\n");
  RunOptions options;
  options.keepDisplay = true;
  options.platform = QStringLiteral("xcb");
  options.extra.insert(QStringLiteral("NORU_RENDER_TRACE"), QStringLiteral("1"));
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-glprofile"),
                                QStringLiteral("core"), QStringLiteral("-b"), QStringLiteral("run.scr")},
                               options);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  const int gl = result.err.indexOf(QStringLiteral("display context for device type 0"));
  const int painter = result.err.indexOf(QStringLiteral("display context for device type 1"));
  EXPECT_GE(gl, 0) << "the first drawing draws with OpenGL: " << result.err.toStdString();
  EXPECT_GT(painter, gl) << "the drawing made after the switch draws with the painter: "
                         << result.err.toStdString();
}

// The start-up's gate with the program's own graphics driver, as main installs it.
class GLGatesHosts : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
      GTEST_SKIP() << "no X server: run under xvfb-run";
    m_host = OdRxObjectImpl<services::HostServices>::createObject();
    m_hub.hostServices = m_host.get();
    SetVySystemServices(&m_hub);
    m_format = QSurfaceFormat::defaultFormat();
  }
  void TearDown() override
  {
    CVyGLContextAllocator::globalAllocator()->deallocateContexts();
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

TEST_F(GLGatesHosts, TheInstalledGateMakesGLPicturesAndCoreContextsForAnyThread)
{
  setCoreProfileRenderer();
  auto* gate = dynamic_cast<CGldeviceGate*>(GetVyRenderBaseGate());
  ASSERT_NE(gate, nullptr);
  EXPECT_NE(gate->CreateGLPicture(), nullptr);

  CVyGLContextAllocator& allocator = *CVyGLContextAllocator::globalAllocator();
  CVyProgramGraphicsDriver::ReserveOffscreenContexts();
  EXPECT_EQ(allocator.GetReserveTarget(), 1u);
  EXPECT_EQ(allocator.GetReserveSize(), 1u);

  // A print thread takes the reserved context, gives it back, and the next thread draws with it.
  std::atomic<int> ok{0};
  for (int i = 0; i < 2; ++i) {
    QThread* worker = QThread::create([&] {
      CVyQGLContext* context = allocator.allocateContext(0, QSize(32, 32));
      if (context && dynamic_cast<CVyGLPlatformContextImpl*>(context->GetGLPlatformContext()))
        ++ok;
      allocator.releaseContext(0);
    });
    worker->start();
    while (!worker->wait(10))
      QCoreApplication::processEvents();
    delete worker;
  }
  EXPECT_EQ(ok.load(), 2);
  // With DEVOPTIONS' frame buffer bit the frame buffer object brings depth and stencil itself.
  m_host->setDEVOPTIONS(CVyGLContextAllocator::kFrameBufferOption);
  EXPECT_EQ(allocator.defaultFormat().depthBufferSize(), QSurfaceFormat::defaultFormat().depthBufferSize());
  m_host->setDEVOPTIONS(0);
  EXPECT_EQ(allocator.defaultFormat().depthBufferSize(), 24);
  EXPECT_EQ(allocator.defaultFormat().swapBehavior(), QSurfaceFormat::SingleBuffer);
  CVyProgramGraphicsDriver::ReleaseOffscreenContexts();
  EXPECT_EQ(allocator.GetReserveSize(), 0u);
}
} // namespace
