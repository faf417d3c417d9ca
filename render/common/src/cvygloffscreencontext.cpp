/*
 * Sets up an OpenGL context on an off-screen surface and the platform layer above it, either
 * completely or by throwing. The order matters: the surface takes the format the context really
 * got, and the context must be current before the platform context is created and asked for its
 * API. After construction the context stays current.
 */
#include "cvygloffscreencontext.h"

#include <stdexcept>

#include "cglcommongate.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyrenderbasegate.h"
#include "cvyviewdrawcontextimpl.h"

CVyDisplayContextMT::~CVyDisplayContextMT() = default;

CVyGLOffScreenContext::CVyGLOffScreenContext(CVyDocument* document, const QSize& size)
  : m_document(document), m_size(size)
{
  m_context.setFormat(QSurfaceFormat::defaultFormat());
  if (!m_context.create())
    throw std::runtime_error("OpenGL context creation failure");
  m_surface.setFormat(m_context.format());
  m_surface.create();
  if (!m_context.makeCurrent(&m_surface))
    throw std::runtime_error("OpenGL context creation failure");
  auto* gate = dynamic_cast<CGlcommonGate*>(GetVyRenderBaseGate());
  if (gate)
    m_platform.reset(gate->CreateVyGLPlatformContext(&m_context));
  bool initialised = false;
  if (m_platform) {
    try {
      m_platform->GetGLAPIptr();
      initialised = m_platform->IsInitialised();
    } catch (const std::exception&) {
      initialised = false;
    }
  }
  if (!initialised) {
    // The destructor does not run when a constructor throws, so the platform context is released
    // here while the OpenGL context is still current.
    m_platform.reset();
    m_context.doneCurrent();
    throw std::runtime_error("OpenGL context creation failure");
  }
}

CVyGLOffScreenContext::~CVyGLOffScreenContext()
{
  // The platform context's OpenGL objects go with its context current.
  m_context.makeCurrent(&m_surface);
  m_platform.reset();
  m_context.doneCurrent();
}

bool CVyGLOffScreenContext::makeCurrent() { return m_context.makeCurrent(&m_surface); }

bool CVyGLOffScreenContext::IsSceneUpdateLocked() const
{
  return CVyViewDrawContextImpl::IsSceneUpdatingLocked();
}

// The lock is static state of CVyViewDrawContextImpl, so it is shared by all contexts and not held
// per object.
void CVyGLOffScreenContext::LockSceneUpdate(bool lock) { CVyViewDrawContextImpl::LockSceneUpdate(lock); }
