#pragma once

// The core-profile gate installed as the process's render gate and the GL fixture's 3.3 core
// context with its platform context, on an X server (xvfb-run).
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <memory>

#include "cgldevicegate.h"
#include "cvyglplatformcontextimpl.h"
#include "cvyrenderbasegate.h"
#include "gl/gltest.h"

namespace noru::test::render
{
// The core gate with a switchable answer whether drawing may run on several threads.
class SwitchableGate : public CGldeviceGate
{
public:
  bool CanUseMultithreadedRendering() const override { return multithreaded; }
  bool multithreaded = false;
};

class GLContextsTest : public GLContextTest
{
protected:
  QSurfaceFormat Format() const override { return CoreFormat(); }

  void SetUp() override
  {
    // Contexts the tests make of their own take the same format.
    QSurfaceFormat::setDefaultFormat(Format());
    GLContextTest::SetUp();
    if (!HasContext())
      return;
    m_gate = new SwitchableGate;
    SetVyRenderBaseGate(m_gate);
    m_platform.reset(static_cast<CVyGLPlatformContextImpl*>(m_gate->CreateVyGLPlatformContext(&m_context)));
    ASSERT_TRUE(m_platform->GetGLAPIptr());
  }

  void TearDown() override
  {
    if (m_gate) {
      m_context.makeCurrent(&m_surface);
      m_platform.reset();
    }
    GLContextTest::TearDown();
    if (!m_gate)
      return;
    // The accessor owns the gate.
    SetVyRenderBaseGate(nullptr);
    m_gate = nullptr;
  }

  SwitchableGate* m_gate = nullptr;
  std::unique_ptr<CVyGLPlatformContextImpl> m_platform;
};
} // namespace noru::test::render
