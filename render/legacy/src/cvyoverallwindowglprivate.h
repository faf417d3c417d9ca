#pragma once

#include <QGLWidget>
#include <QMutex>

#include <functional>
#include <memory>

#include "cvyglplatformcontextcompatibility.h"
#include "gllegacy_export.h"

class CVyDocument;
class CVyGLBufferCompatibility;

// A drawing window on the legacy QGLWidget with its own compatibility platform context. It
// paints through a window-kind buffer; what goes into the picture is the display device's work,
// handed in as the composer.
class GLLEGACY_EXPORT CVyOverallWindowGLPrivate : public QGLWidget, public CVyGLDisplaySurface
{
  Q_OBJECT
public:
  using Composer = std::function<void(CVyGLBufferCompatibility& buffer)>;

  // The format is not used: the widget is made with Qt's default format. The window starts
  // disabled; enabling it is up to its owner.
  CVyOverallWindowGLPrivate(QWidget* parent, CVyDocument* document, QGLFormat& format);
  ~CVyOverallWindowGLPrivate() override;

  CVyGLPlatformContextCommon* GetGLPlatformContext() override { return m_platform.get(); }
  void makeCurrent() override { QGLWidget::makeCurrent(); }
  QObject* GetOverallWindow() override { return this; }
  // Drops the context's cached data.
  void ShrinkData();
  // A repaint request.
  void WakeUp() { update(); }

  CVyDocument* GetVyDocument() const { return m_document; }
  void OnDocumentDestroyed() { m_document = nullptr; }
  int GetGLWidth() const { return m_glWidth; }
  int GetGLHeight() const { return m_glHeight; }
  bool IsSingleBuffered() const { return m_singleBuffered; }
  void SetComposer(Composer composer) { m_composer = std::move(composer); }
  // How often a paint composed a picture, and presented one (swapped buffers).
  int GetComposedPaints() const { return m_composed; }
  bool SwapsBuffersItself() const { return autoBufferSwap(); }
  int GetPresentedPaints() const { return m_presented; }

protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void focusInEvent(QFocusEvent*) override {}
  void focusOutEvent(QFocusEvent*) override {}
  bool event(QEvent* e) override;

private:
  void present();

  CVyDocument* m_document;
  int m_glWidth = 0;
  int m_glHeight = 0;
  QMutex m_paintMutex;
  bool m_singleBuffered = false;
  std::unique_ptr<CVyGLPlatformContextCompatibility> m_platform;
  Composer m_composer;
  int m_composed = 0;
  int m_presented = 0;
};

// Whether the widget may be painted now; the view and context checks belong to macOS, so on
// other systems every widget is ready.
GLLEGACY_EXPORT bool vy_mac_is_QGLWidget_ready_for_caching(const QGLWidget* widget);
