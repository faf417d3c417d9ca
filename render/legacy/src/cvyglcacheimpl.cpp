#include "cvyglcacheimpl.h"

#include <QOpenGLContext>

#include "cvygl.h"
#include "cvyglplatformcontextcommon.h"
#include "qtpatch/vyglcheck.h"
#include "vyglcall.h"

CVyGLCacheImpl::CVyGLCacheImpl(CVyGLPlatformContextCommon* context) : CVyGLCacheCommon(context) {}

CVyGLCacheImpl::~CVyGLCacheImpl()
{
  // Without a current context the list name cannot be given back.
  if (QOpenGLContext::currentContext())
    Destroy();
}

void CVyGLCacheImpl::Create()
{
  if (!m_gl12Ready)
    m_gl12Ready = QOpenGLContext::currentContext() && m_gl12.initializeOpenGLFunctions();
  if (m_gl12Ready && !m_list)
    m_list = VyGLObject::Create(VyGLObjectKind::DisplayList);
  m_written = false;
}

void CVyGLCacheImpl::Destroy()
{
  if (m_list && m_gl12Ready && m_writing)
    VY_GL(m_gl12.glEndList());
  // Deleted only with its own context current; otherwise it went with that context.
  m_list.reset();
  m_written = false;
  m_writing = false;
}

void CVyGLCacheImpl::StartWriting(CVyGLPlatformContext*)
{
  Destroy();
  Create();
  if (m_list) {
    m_writing = true;
    VY_GL(m_gl12.glNewList(m_list.name(), GL_COMPILE));
  }
}

void CVyGLCacheImpl::EndWriting()
{
  if (!m_list || !m_writing)
    return;
  VY_GL(m_gl12.glFinish());
  VY_GL(m_gl12.glEndList());
  m_written = true;
  m_writing = false;
}

void CVyGLCacheImpl::Play(int width, int height, const OdGeMatrix3d& projection,
                          const OdGeMatrix3d& model) const
{
  if (!m_context || !m_gl12Ready)
    return;
  CVyGL& gl = m_context->GetGLAPI();
  VY_GL(gl.glViewport(0, 0, width, height));
  const OdGeMatrix3d p = projection.transpose();
  const OdGeMatrix3d m = model.transpose();
  gl.SetProjectionMatrix(&p[0][0]);
  gl.SetModelViewMatrix(&m[0][0]);
  // List 0 is no list: some drivers raise an error for it instead of drawing nothing.
  if (m_list)
    VY_GL(m_gl12.glCallList(m_list.name()));
}

void CVyGLCacheImpl::PlayInPass(CVyGL& gl, const OdGeMatrix3d& model) const
{
  if (!m_gl12Ready || !m_list)
    return;
  const OdGeMatrix3d m = model.transpose();
  gl.SetModelViewMatrix(&m[0][0]);
  VY_GL(m_gl12.glCallList(m_list.name()));
}
