/*
 * Owns one OpenGL name together with the context it was made in, and deletes it only where that
 * number still means the same object. Create makes the name in the current context, and moves hand
 * name and context on and leave the source empty. reset deletes the name, while release gives it
 * to the caller undeleted. OpenGL calls go to the current context, so deletion needs one that owns
 * or shares the object.
 */
#include "vyglobject.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <utility>

#include "cvyglplatformcontextcommon.h"
#include "vyglcall.h"

namespace
{
using ListsCall = void(QOPENGLF_APIENTRYP)(GLuint, GLsizei);
using GenListsCall = GLuint(QOPENGLF_APIENTRYP)(GLsizei);
// Vertex arrays are looked up, as a context without them (OpenGL 2.1, ES 2) has no entry.
using NamesCall = void(QOPENGLF_APIENTRYP)(GLsizei, GLuint*);
using DeleteNamesCall = void(QOPENGLF_APIENTRYP)(GLsizei, const GLuint*);
} // namespace

// Name 0 keeps no context, so a failed Create leaves nothing for reset to delete.
VyGLObject::VyGLObject(VyGLObjectKind kind, GLuint name)
  : m_kind(kind), m_name(name), m_context(name ? QOpenGLContext::currentContext() : nullptr)
{}

// Gives an empty object when no context is current, when a shader is asked for without a stage, or
// when a looked-up entry point is not found. Callers have to test the name.
VyGLObject VyGLObject::Create(VyGLObjectKind kind, GLenum shaderStage)
{
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (!context)
    return VyGLObject();
  QOpenGLFunctions* gl = context->functions();
  GLuint name = 0;
  switch (kind) {
  case VyGLObjectKind::Buffer:
    VY_GL(gl->glGenBuffers(1, &name));
    break;
  case VyGLObjectKind::FrameBuffer:
    VY_GL(gl->glGenFramebuffers(1, &name));
    break;
  case VyGLObjectKind::RenderBuffer:
    VY_GL(gl->glGenRenderbuffers(1, &name));
    break;
  case VyGLObjectKind::Texture:
    VY_GL(gl->glGenTextures(1, &name));
    break;
  case VyGLObjectKind::Program:
    VY_GL(name = gl->glCreateProgram());
    break;
  case VyGLObjectKind::Shader:
    if (shaderStage != 0)
      VY_GL(name = gl->glCreateShader(shaderStage));
    break;
  case VyGLObjectKind::DisplayList:
    if (auto genLists = reinterpret_cast<GenListsCall>(context->getProcAddress("glGenLists")))
      VY_GL(name = genLists(1));
    break;
  case VyGLObjectKind::VertexArray:
    if (auto genArrays = reinterpret_cast<NamesCall>(context->getProcAddress("glGenVertexArrays")))
      VY_GL(genArrays(1, &name));
    break;
  }
  return VyGLObject(kind, name);
}

VyGLObject::VyGLObject(VyGLObject&& other) noexcept
  : m_kind(other.m_kind), m_name(std::exchange(other.m_name, 0)), m_context(other.m_context)
{
  other.m_context.clear();
}

VyGLObject& VyGLObject::operator=(VyGLObject&& other) noexcept
{
  if (this != &other) {
    // Runs before m_kind is replaced, because reset picks the delete call by the kind of the old
    // name.
    reset();
    m_kind = other.m_kind;
    m_name = std::exchange(other.m_name, 0);
    m_context = other.m_context;
    other.m_context.clear();
  }
  return *this;
}

GLuint VyGLObject::release()
{
  m_context.clear();
  return std::exchange(m_name, 0);
}

void VyGLObject::reset()
{
  // Read before release(), which clears the context. From then on the object is empty, even when
  // the tests below return without deleting.
  QOpenGLContext* owner = m_context.data();
  const GLuint name = release();
  QOpenGLContext* current = QOpenGLContext::currentContext();
  if (name == 0 || !current || !owner || !VyGLCanDeleteObjects())
    return;
  // Frame buffers and vertex arrays are containers: a sharing context has names of its own under
  // the same numbers.
  const bool shared = m_kind != VyGLObjectKind::FrameBuffer && m_kind != VyGLObjectKind::VertexArray;
  // A texture made in one context can be deleted with a sharing one current; a frame buffer needs
  // its own context.
  if (current != owner && !(shared && QOpenGLContext::areSharing(current, owner)))
    return;
  QOpenGLFunctions* gl = current->functions();
  switch (m_kind) {
  case VyGLObjectKind::Buffer:
    VY_GL(gl->glDeleteBuffers(1, &name));
    break;
  case VyGLObjectKind::FrameBuffer:
    VY_GL(gl->glDeleteFramebuffers(1, &name));
    break;
  case VyGLObjectKind::RenderBuffer:
    VY_GL(gl->glDeleteRenderbuffers(1, &name));
    break;
  case VyGLObjectKind::Texture:
    VY_GL(gl->glDeleteTextures(1, &name));
    break;
  case VyGLObjectKind::Program:
    VY_GL(gl->glDeleteProgram(name));
    break;
  case VyGLObjectKind::Shader:
    VY_GL(gl->glDeleteShader(name));
    break;
  case VyGLObjectKind::DisplayList:
    if (auto deleteLists = reinterpret_cast<ListsCall>(current->getProcAddress("glDeleteLists")))
      VY_GL(deleteLists(name, 1));
    break;
  case VyGLObjectKind::VertexArray:
    if (auto deleteArrays =
          reinterpret_cast<DeleteNamesCall>(current->getProcAddress("glDeleteVertexArrays")))
      VY_GL(deleteArrays(1, &name));
    break;
  }
}
