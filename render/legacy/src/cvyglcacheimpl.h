#pragma once

#include <QOpenGLFunctions_1_2>

#include "Ge/GeMatrix3d.h"
#include "cvyglcache.h"
#include "gllegacy_export.h"
#include "vyglobject.h"

class CVyGLPlatformContext;
class CVyGLPlatformContextCommon;

// The recording cache of the compatibility profile: everything drawn between StartWriting and
// EndWriting is compiled into one display list, replayed by Play. Used with its context (or
// one sharing its lists) current.
class GLLEGACY_EXPORT CVyGLCacheImpl : public CVyGLCacheCommon
{
public:
  explicit CVyGLCacheImpl(CVyGLPlatformContextCommon* context);
  ~CVyGLCacheImpl() override;
  CVyGLCacheImpl(const CVyGLCacheImpl&) = delete;
  CVyGLCacheImpl& operator=(const CVyGLCacheImpl&) = delete;

  void Destroy() override;
  // Drops an earlier list and opens a new one; what any object draws on the context until
  // EndWriting is compiled, not executed. Without a list name (none free) nothing records.
  void StartWriting(CVyGLPlatformContext* context = nullptr) override;
  void EndWriting() override;
  // Replays the list in a viewport of the size with the two matrices (row-major, as the
  // geometry library keeps them); a cache without a list draws nothing.
  void Play(int width, int height, const OdGeMatrix3d& projection, const OdGeMatrix3d& model) const override;
  void PlayInPass(CVyGL& gl, const OdGeMatrix3d& model) const override;
  bool IsEmpty() const override { return !m_list; }
  void Create() override;

  // The list captures these as the OpenGL calls themselves.
  void PushModelTransform(const float*) override {}
  void PushArrayData(const BufferInfos&, GLenum, const float*, uint32_t) override {}
  void PushDrawCall(GLenum, GLenum, uint32_t, uint32_t) override {}
  void AddLight(const DirectionLight&) override {}
  void RemoveLight(int) override {}
  void MaterialChange(const CVyGLTraits&) override {}
  std::optional<VBOInfoWeak> AddAdditionalVertexData(CVyIndexedVertexData) override { return std::nullopt; }

  GLuint GetListName() const { return m_list.name(); }

private:
  mutable QOpenGLFunctions_1_2 m_gl12;
  bool m_gl12Ready = false;
  VyGLObject m_list;
};
