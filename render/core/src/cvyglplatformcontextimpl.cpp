/*
 * Ties one Qt context to its 3.3 core function table and makes the objects that draw or record
 * through it. The constructor only stores pointers; the function table is filled in CreateGLAPI,
 * which has to succeed before core calls are made. Renderers and recording objects are chosen by
 * whether a cache is given. On destruction OpenGL objects are released first and the function
 * object after them, while the table still exists.
 */
#include "cvyglplatformcontextimpl.h"

#include <QOpenGLContext>

#include "cvyglimplcoreprofile.h"
#include "cvyglrenderercoreprofile.h"
#include "cvyglimplcoreprofilecallsaver.h"
#include "qtpatch/vyglcheck.h"
#include "vyglcall.h"

std::unique_ptr<VyGLCommonStuff::VertexArrayObject>
VAOCreatorCore::CreateVertexArrayObject(QOpenGLFunctions* gl, size_t arrayBuffers, size_t indexBuffers,
                                        bool noBuffers)
{
  return std::make_unique<VyGLCoreStuff::VertexArrayObjectCore>(m_core, gl, arrayBuffers, indexBuffers,
                                                                noBuffers);
}

VyGLCommonStuff::AttribData VAOCreatorCore::GetNormalVBOType() const
{
  VyGLCommonStuff::AttribData normal;
  normal.index = VY_NORMAL_ARRAY;
  // OpenGL requires four components for this packed type; they share one 32-bit word, 10 bits for
  // each of x, y and z and 2 for the fourth.
  normal.size = 4;
  normal.type = GL_INT_2_10_10_10_REV;
  // The packed values stand for -1 to 1.
  normal.normalized = true;
  return normal;
}

CVyGLPlatformContextImpl::CVyGLPlatformContextImpl(const QOpenGLContext* context)
  : m_vaoCreatorCore(&m_core), m_context(context)
{}

CVyGLPlatformContextImpl::~CVyGLPlatformContextImpl()
{
  // Object names belong to a context, so deleting them under another one could hit foreign
  // objects. The release is switched off in that case.
  if (!m_context || QOpenGLContext::currentContext() != m_context)
    m_release = false;
  else
    ReleaseGLObjects();
  // The function object reaches OpenGL through the 3.3 table, which goes with this object.
  ReleaseGLAPI();
}

bool CVyGLPlatformContextImpl::IsActive() const
{
  return m_context && QOpenGLContext::currentContext() == m_context;
}

bool CVyGLPlatformContextImpl::IsSharing() const
{
  QOpenGLContext* current = QOpenGLContext::currentContext();
  // areSharing takes non-const pointers, which is the only reason for the cast.
  return m_context && current && QOpenGLContext::areSharing(current, const_cast<QOpenGLContext*>(m_context));
}

VyGLCommonStuff::VAOCreator* CVyGLPlatformContextImpl::GetVaoCreator() const { return &m_vaoCreatorCore; }

const CVyGLProfileInfo& CVyGLPlatformContextImpl::GetProfileInfo() const
{
  // Read at the first request and then kept, so later calls return the same information without
  // asking the driver again.
  if (!m_infoRead) {
    m_info = CVyGLDriverInfo::GetProfileInfo(OPENGL_PROFILE_CORE);
    m_infoRead = true;
  }
  return m_info;
}

std::pair<int, int> CVyGLPlatformContextImpl::GetContextGLVersion() const
{
  if (!m_context)
    return {1, 0};
  const QSurfaceFormat format = m_context->format();
  return {format.majorVersion(), format.minorVersion()};
}

// The table is resolved against the current context, so this context must be current here.
std::shared_ptr<CVyGL> CVyGLPlatformContextImpl::CreateGLAPI()
{
  // A context without the 3.3 core functions would crash at the first call through them.
  if (!m_core.initializeOpenGLFunctions())
    throw opengl_error("the OpenGL context offers no 3.3 core profile functions");
  // Point sizes come from glPointSize, not from the vertex stage.
  VY_GL(m_core.glDisable(GL_PROGRAM_POINT_SIZE));
  return std::make_shared<CVyGLImplCoreProfile>(this, &m_core);
}

CVyGLCommonRenderer* CVyGLPlatformContextImpl::CreateGLRenderer(bool forTrackers, CVyGLCacheCommon* cache)
{
  if (cache)
    return new CVyGLRendererWithVBO(this, forTrackers, cache);
  return new CVyGLCoreRenderer(this, forTrackers);
}

std::shared_ptr<CVyGLImplCommon> CVyGLPlatformContextImpl::CreateRecordingGLAPI(CVyGLCacheCommon* cache)
{
  // Null tells the caller that recording is impossible without both a cache and a context.
  if (!cache || !m_context)
    return nullptr;
  return std::make_shared<CVyGLImplCoreProfileCallSaver>(this, cache);
}
