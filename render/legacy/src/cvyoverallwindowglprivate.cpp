/*
 * Paints a document's picture into a QGLWidget and decides for each paint whether to compose, only
 * present, or do nothing. Qt calls initializeGL first, which makes the platform context, then
 * resizeGL, whose size paintGL uses for its window buffer. The composer draws into that bound
 * buffer, and the result is shown by a buffer swap, or by glFinish on a single-buffered surface.
 * Committed input method text is passed on to the main window.
 */
#include "cvyoverallwindowglprivate.h"

#include <QCoreApplication>
#include <QInputMethodEvent>

#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvygl.h"
#include "cvyglbuffercompatibility.h"
#include "cvyglplatformcontext.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"
#include "cvytimers.h"
#include "cvyviewdrawcontextimpl.h"
#include "vyglcall.h"

bool vy_mac_is_QGLWidget_ready_for_caching(const QGLWidget* widget) { return widget != nullptr; }

CVyOverallWindowGLPrivate::CVyOverallWindowGLPrivate(QWidget* parent, CVyDocument* document, QGLFormat&)
  : QGLWidget(parent), m_document(document)
{
  m_singleBuffered = CVyGLPlatformContext::GetGLBufferFormat().swapBehavior() == QSurfaceFormat::SingleBuffer;
  setObjectName(QStringLiteral("OVERALL_WINDOW_GL"));
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_InputMethodEnabled);
  setCursor(Qt::BlankCursor);
  setAttribute(Qt::WA_MouseTracking);
  // QGLWidget would otherwise swap by itself after paintGL, even on the paths that return early.
  // With this off, present() is the only place that swaps.
  setAutoBufferSwap(false);
  setAutoFillBackground(false);
  setFocusPolicy(Qt::ClickFocus);
  setDisabled(true);
  grabGesture(Qt::PinchGesture);
}

CVyOverallWindowGLPrivate::~CVyOverallWindowGLPrivate()
{
  QGLWidget::makeCurrent();
  // Away from its own context the platform context makes no OpenGL call when it goes.
  m_platform.reset();
}

void CVyOverallWindowGLPrivate::ShrinkData()
{
  makeCurrent();
  // There is no platform context until Qt has run initializeGL.
  if (m_platform)
    m_platform->ShrinkGLData();
}

void CVyOverallWindowGLPrivate::initializeGL()
{
  QGLWidget::initializeGL();
  m_platform = std::make_unique<CVyGLPlatformContextCompatibility>(context());
}

void CVyOverallWindowGLPrivate::resizeGL(int w, int h)
{
  m_glWidth = w;
  m_glHeight = h;
  QGLWidget::resizeGL(w, h);
}

void CVyOverallWindowGLPrivate::present()
{
  // With a single buffer the drawing is already on the visible surface, so nothing is swapped or
  // counted.
  if (m_singleBuffered)
    return;
  swapBuffers();
  ++m_presented;
}

void CVyOverallWindowGLPrivate::paintGL()
{
  if (!m_document)
    return;
  if (!vy_mac_is_QGLWidget_ready_for_caching(this)) {
    update();
    return;
  }
  CVyDocument* active = ACTIVE_DOCUMENT();
  if (m_document != active) {
    if (!active) {
      present();
      return;
    }
    // A maximized active window ends the paint without a swap. Behind a window that is not
    // maximized, this one still composes below.
    if (QWidget* window = active->GetVyDocumentWindow(); window && window->isMaximized())
      return;
  }
  // While the scene is locked, the back buffer is presented as it stands, without composing.
  if (CVyViewDrawContextImpl::IsSceneUpdatingLocked()) {
    present();
    return;
  }
  // Held until the paint ends, the swap included. The mutex is not recursive, so a composer must
  // not cause a nested paint of this window.
  QMutexLocker lock(&m_paintMutex);
  CVyIncrementalTimerHelper timer("WIN Paint", true, true, false);
  if (!m_platform || !m_platform->IsActive())
    return;
  std::unique_ptr<CVyGLBufferCompatibility> buffer(m_platform->CreateCompatibilityBuffer());
  buffer->CreateBuffer(this, m_glWidth, m_glHeight, CVyGLBuffer::kWindow);
  buffer->Bind();
  if (m_composer)
    m_composer(*buffer);
  ++m_composed;
  CVyGL& gl = m_platform->GetGLAPI();
  if (m_singleBuffered) {
    CVyIncrementalTimerHelper finish("WIN Paint__glFinish", true, true, false);
    VY_GL(gl.glFinish());
  }
  // Takes a pending error flag off the context, so that a later check does not report it as its
  // own.
  gl.glGetError();
  if (!m_singleBuffered) {
    CVyIncrementalTimerHelper swap("WIN Paint__swapBuffers", true, true, false);
    present();
  }
}

bool CVyOverallWindowGLPrivate::event(QEvent* e)
{
  if (e->type() == QEvent::InputMethod) {
    auto* im = static_cast<QInputMethodEvent*>(e);
    // A commit equal to the preedit text, both empty included, stays with this widget.
    if (im->commitString() != im->preeditString()) {
      CVySystemServices* hub = GetVySystemServices();
      CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
      QWidget* target = frame ? frame->GetVyWidget() : nullptr;
      // Without a main window the event stays here.
      if (target && target != this)
        return QCoreApplication::sendEvent(target, e);
    }
  }
  return QGLWidget::event(e);
}
