#pragma once

#include <QObject>
#include <QPainterPath>
#include <QRectF>
#include <QSemaphore>

#include <memory>

#include "cvyglprintcontextbase.h"
#include "cvyviewdrawcontext.h"
#include "glcommon_export.h"

class CVyGLCommonRenderer;
class CVyGLPlatformContextCommon;
class CVyQGLContext;
class QImage;
class QPainter;

// Draws one view of a print through OpenGL, in the calling thread's off-screen context (slot 0
// of the context allocator), and paints the result, scaled and clipped, into the print's
// painter. Where drawing takes turns (the render gate answers false to
// CanUseMultithreadedRendering) it takes the semaphore's one unit itself for the GL drawing and
// the read-back, and gives it back before it paints.
class GLCOMMON_EXPORT CVyGLPrintContext : public QObject,
                                          public CVyViewDrawContext,
                                          public CVyGLPrintContextBase
{
public:
  explicit CVyGLPrintContext(QPainter* painter);
  ~CVyGLPrintContext() override;

  void AdjustBeforeUpdate(CVyVectorizeDevice& device, CVyViewDrawInfo& info, CVyView& view) override;
  void BeginUpdate(CVyViewDrawInfo& info) override;
  void DrawObject(const OdGiDrawable* drawable) override;
  void EndUpdate() override;
  const CVyViewDrawInfo* GetViewDrawInfo() const override;
  CVyViewDrawInfo* GetViewDrawInfo() override;
  void ClearBackground(unsigned int color) override;
  void SetClipPath(const OdGePoint2dArray& path) override;
  OdGiGeometry* GetGiGeometry() override;
  CVyGsMetafileContext* GetMetafileContext() override;

  // DEBUGMODE2 0x80: the print's diagnostic overlay, read afresh at each use.
  static bool IsPrintDebuggingEnabled();
  // How many times the print is larger than the GL drawing holds (1 when it fits).
  static double ScaleFor(double pixelWidth, double pixelHeight, int limit);
  // Whether drawing source pixels S into target T smooths: only when the picture is reduced by
  // more than one pixel.
  static bool UseSmoothing(const QRectF& source, const QRectF& target);
  // The pixel-aligned part of the image that a clip box leaves to draw, and the part of the
  // target it covers: image (iw x ih) drawn into target, clip box in page coordinates.
  static void ClipToBox(const QRectF& box, int iw, int ih, QRectF& target, QRectF& source);

  double GetScale() const { return m_scale; }
  bool HoldsSemaphore() const { return m_holdsUnit; }
  CVyGLCommonRenderer* GetRenderer() const { return m_renderer.get(); }
  CVyQGLContext* GetGLContext() const { return m_glContext; }
  // The creator's switches: blending handed to the draw information, and a renderer flag.
  void SetBlending(bool on) { m_blending = on; }
  void SetRendererFlag(bool on) { m_rendererFlag = on; }

private:
  void giveBackUnit();

  bool m_holdsUnit = false;
  CVyGLPlatformContextCommon* m_platform = nullptr;
  CVyQGLContext* m_glContext = nullptr;
  std::unique_ptr<CVyGLCommonRenderer> m_renderer;
  QPainter* m_painter;
  double m_scale = 1.0;
  bool m_blending = false;
  bool m_rendererFlag = false;
  // Where the view lies on the page and its clip path; the device's clip box when it has one.
  QRectF m_viewRect;
  QPainterPath m_clipPath;
  bool m_hasClipBox = false;
  QRectF m_clipBox;
};
