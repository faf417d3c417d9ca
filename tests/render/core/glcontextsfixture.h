#pragma once

// The core-profile gate installed as the process's render gate and a current 3.3 core context
// on an offscreen surface with its platform context, on an X server (xvfb-run).
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <memory>

#include "cgldevicegate.h"
#include "cvyglplatformcontextimpl.h"
#include "cvyrenderbasegate.h"

namespace noru::test::render
{
// The core gate with a switchable answer whether drawing may run on several threads.
class SwitchableGate : public CGldeviceGate
{
public:
  bool CanUseMultithreadedRendering() const override { return multithreaded; }
  bool multithreaded = false;
};

class GLContextsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
      GTEST_SKIP() << "no X server: run under xvfb-run";
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setVersion(3, 3);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    QSurfaceFormat::setDefaultFormat(format);
    m_context.setFormat(format);
    ASSERT_TRUE(m_context.create());
    if (m_context.format().version() < qMakePair(3, 3))
      GTEST_SKIP() << "the driver offers no 3.3 core context";
    m_surface.setFormat(m_context.format());
    m_surface.create();
    ASSERT_TRUE(m_context.makeCurrent(&m_surface));
    m_gate = new SwitchableGate;
    SetVyRenderBaseGate(m_gate);
    m_platform.reset(static_cast<CVyGLPlatformContextImpl*>(m_gate->CreateVyGLPlatformContext(&m_context)));
    ASSERT_TRUE(m_platform->GetGLAPIptr());
  }

  void TearDown() override
  {
    if (!m_gate)
      return;
    m_context.makeCurrent(&m_surface);
    m_platform.reset();
    m_context.doneCurrent();
    // The accessor owns the gate.
    SetVyRenderBaseGate(nullptr);
    m_gate = nullptr;
  }

  QOpenGLContext m_context;
  QOffscreenSurface m_surface;
  SwitchableGate* m_gate = nullptr;
  std::unique_ptr<CVyGLPlatformContextImpl> m_platform;
};
} // namespace noru::test::render
