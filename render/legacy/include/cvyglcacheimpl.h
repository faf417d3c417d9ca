#pragma once

#include <QOpenGLFunctions_1_2>

#include "Ge/GeMatrix3d.h"
#include "gllegacy_export.h"

class CVyGLPlatformContext;
class CVyGLPlatformContextCommon;

// The recording cache of the compatibility profile: everything drawn between StartWriting and
// EndWriting is compiled into one display list, replayed by Play. Used with its context (or
// one sharing its lists) current.
class GLLEGACY_EXPORT CVyGLCacheImpl
{
public:
  explicit CVyGLCacheImpl(CVyGLPlatformContextCommon* context);
  virtual ~CVyGLCacheImpl();
  CVyGLCacheImpl(const CVyGLCacheImpl&) = delete;
  CVyGLCacheImpl& operator=(const CVyGLCacheImpl&) = delete;

  virtual void Destroy();
  // Drops an earlier list and opens a new one; what any object draws on the context until
  // EndWriting is compiled, not executed. Without a list name (none free) nothing records.
  virtual void StartWriting(CVyGLPlatformContext* context = nullptr);
  virtual void EndWriting();
  bool IsWriting() const { return m_writing; }
  bool IsWritten() const { return m_written; }
  // Replays the list in a viewport of the size with the two matrices (row-major, as the
  // geometry library keeps them); a cache without a list draws nothing.
  virtual void Play(int width, int height, const OdGeMatrix3d& projection, const OdGeMatrix3d& model) const;
  virtual bool IsEmpty() const { return m_list == 0; }
  virtual bool IsGLListPainting() const { return true; }
  virtual void Create();

  GLuint GetListName() const { return m_list; }
  CVyGLPlatformContextCommon* GetPlatformContext() const { return m_context; }

private:
  CVyGLPlatformContextCommon* m_context;
  bool m_written = false;
  bool m_writing = false;
  mutable QOpenGLFunctions_1_2 m_gl12;
  bool m_gl12Ready = false;
  GLuint m_list = 0;
  GLsizei m_range = 1;
};
