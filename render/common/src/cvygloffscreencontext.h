#pragma once

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSize>

#include <memory>

#include "cvydisplaycontextmt.h"
#include "glcommon_export.h"

class CVyDocument;

// A display context without a window: its own OpenGL context on an off-screen surface, with
// its platform context, for drawing a document at a given size (an image of a view).
class GLCOMMON_EXPORT CVyGLOffScreenContext : public CVyDisplayContextMT
{
public:
  // Throws std::runtime_error "OpenGL context creation failure" when no context or GL layer
  // can be had.
  CVyGLOffScreenContext(CVyDocument* document, const QSize& size);
  ~CVyGLOffScreenContext() override;

  QWidget* GetWidget() const override { return nullptr; }
  QWidget* GetOverallWindow() override { return nullptr; }
  const QWidget* GetOverallWindow() const override { return nullptr; }
  int GetWidth() const override { return m_size.width(); }
  int GetHeight() const override { return m_size.height(); }
  // The size is fixed at construction.
  void Resize(int, int) override {}
  QImage& GetPicture() override { return m_picture; }
  QImage GetScreenPicture(int, int) override { return QImage(); }
  CVyDocument* GetVyDocument() const { return m_document; }
  void OnDocumentDestroyed() override { m_document = nullptr; }
  void ShrinkData() {}

  CVyGLPlatformContextCommon* GetGLPlatformContext() const override { return m_platform.get(); }
  int GetGLWidth() const override { return m_size.width(); }
  int GetGLHeight() const override { return m_size.height(); }
  bool makeCurrent() override;
  bool IsSceneUpdateLocked() const;
  void LockSceneUpdate(bool lock);

private:
  QOffscreenSurface m_surface;
  QOpenGLContext m_context;
  CVyDocument* m_document;
  std::unique_ptr<CVyGLPlatformContextCommon> m_platform;
  QSize m_size;
  QImage m_picture;
};
