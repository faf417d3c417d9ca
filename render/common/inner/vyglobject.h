#pragma once

#include <QPointer>
#include <QtGui/qopengl.h>

#include "glcommon_export.h"

class QOpenGLContext;

// The kinds of GL object a name can stand for.
enum class VyGLObjectKind
{
  Buffer,
  FrameBuffer,
  RenderBuffer,
  Texture,
  Program,
  Shader,
  DisplayList,
  VertexArray
};

// One GL name of one kind, owned: taken over from the context current when it was made, deleted
// only while that context (or one sharing its objects; never for a frame buffer or a vertex
// array, containers no context shares) is current and deletion is allowed
// (VyGLCanDeleteObjects: a context being torn down lets its objects go with it); once that
// context is gone the name went with it. Move-only; release() hands the name out
// without deleting it, as when the context that held it is already gone.
class GLCOMMON_EXPORT VyGLObject
{
public:
  VyGLObject() = default;
  // Owns a name made in the current context (0 owns nothing).
  VyGLObject(VyGLObjectKind kind, GLuint name);
  // Makes a name of the kind in the current context: an empty object without a current context
  // or when the driver gives none. A shader needs its stage; display lists are made one at a time.
  static VyGLObject Create(VyGLObjectKind kind, GLenum shaderStage = 0);
  ~VyGLObject() { reset(); }
  VyGLObject(VyGLObject&& other) noexcept;
  VyGLObject& operator=(VyGLObject&& other) noexcept;
  VyGLObject(const VyGLObject&) = delete;
  VyGLObject& operator=(const VyGLObject&) = delete;

  GLuint name() const { return m_name; }
  VyGLObjectKind kind() const { return m_kind; }
  explicit operator bool() const { return m_name != 0; }
  // The context the name belongs to.
  QOpenGLContext* context() const { return m_context.data(); }
  // Gives the name up without deleting it.
  GLuint release();
  // Deletes the name when its context (or a sharing one, but for a container) is current and
  // deletion is allowed; forgets it anyway.
  void reset();

private:
  VyGLObjectKind m_kind = VyGLObjectKind::Buffer;
  GLuint m_name = 0;
  QPointer<QOpenGLContext> m_context;
};
