#pragma once

#include <QMutex>
#include <QOpenGLWidget>
#include <QPointer>

#include <memory>

#include "glcommon_export.h"

class CVyDocument;
class CVyDisplayDevice;
class CVyGLPlatformContextCommon;
class QOpenGLContext;

// The drawing window of a document drawn with OpenGL: it owns the platform context of its
// OpenGL context, lets the document's display device put the picture together on every paint,
// draws the trackers and the cross-hair over it with a painter, and hands the drawing's mouse,
// wheel and key-release events to the document's input point manager. Key presses go on to the
// document window (and so to the command line).
class GLCOMMON_EXPORT CVyOverallQOpenGLWidget : public QOpenGLWidget
{
  Q_OBJECT

public:
  CVyOverallQOpenGLWidget(QWidget* parent, CVyDocument* document);
  ~CVyOverallQOpenGLWidget() override;

  CVyDocument* GetVyDocument() const { return m_document; }
  void OnDocumentDestroyed() { m_document = nullptr; }
  // The device that paints here; null while none does (the window then shows black).
  void SetDevice(CVyDisplayDevice* device);
  CVyDisplayDevice* GetDevice() const { return m_device; }
  CVyGLPlatformContextCommon* GetGLPlatformContext() const { return m_platform.get(); }
  // The drawing surface in device pixels; 0 until the first resize of the surface.
  int GetGLWidth() const { return m_glWidth; }
  int GetGLHeight() const { return m_glHeight; }
  int GetPaintWidth() const { return m_paintWidth; }
  int GetPaintHeight() const { return m_paintHeight; }
  void ShrinkData();

  // The window rendered at a width of at most its own; the height follows the window's aspect,
  // whatever height is asked. Trackers are left out.
  QImage getThumbnail(int width, int height);
  bool IsThumbnail() const { return m_thumbnail; }
  // Paints that drew (for diagnostics and tests).
  int GetPaints() const { return m_paints; }
  // Paints that kept the last picture because the scene update was locked.
  int GetHeldPaints() const { return m_heldPaints; }
  // Qt's private attribute for a native child without a system paint target is not ours to
  // set; the window keeps the wish as a flag.
  bool IsNoSystemPaintTarget() const { return m_noSystemPaintTarget; }

public slots:
  void OSWakeup() { update(); }
  void OnOpenGLContextAboutToBeDestroyed();

protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  // No repaint on a change of focus.
  void focusInEvent(QFocusEvent*) override {}
  void focusOutEvent(QFocusEvent*) override {}

private:
  bool isActiveDocument() const;
  // The event goes to the input point manager of the document; false without one.
  bool forward(QEvent* event);
  void releaseGL();
  void drawCrossHair(QPainter& painter);

  CVyDocument* m_document;
  CVyDisplayDevice* m_device = nullptr;
  int m_glWidth = 0;
  int m_glHeight = 0;
  int m_paintWidth = 0;
  int m_paintHeight = 0;
  bool m_thumbnail = false;
  bool m_noSystemPaintTarget = true;
  QOpenGLContext* m_qtContext = nullptr;
  std::unique_ptr<CVyGLPlatformContextCommon> m_platform;
  QMutex m_paintMutex;
  QPoint m_pointer;
  bool m_pointerInside = false;
  int m_paints = 0;
  int m_heldPaints = 0;
};
