/*
 * Prints a view by drawing it with GL into an offscreen context and painting the resulting image
 * onto a QPainter. The calls must come in order: AdjustBeforeUpdate picks the scale and makes the
 * context and renderer, BeginUpdate starts the pass, drawing follows, and EndUpdate reads the
 * image back and places it on the page. Pages above the texture limit are drawn smaller and
 * enlarged when painted. Where multithreaded rendering is not possible, a semaphore unit is held
 * from AdjustBeforeUpdate until the read-back is done.
 */
#include "cvyglprintcontext.h"

#include <QPainter>
#include <QPen>
#include <QTextOption>

#include <algorithm>
#include <cmath>

#include "cvyaccessors.h"
#include "cvygdidisplay.h"
#include "cvygl.h"
#include "cvyglcontextallocator.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglrenderer.h"
#include "cvygsviewgate.h"
#include "cvygltiledtexture.h"
#include "cvyhostappservices.h"
#include "cvyrenderbasegate.h"
#include "cvyrenderbasegateimpl.h"
#include "cvysystemservices.h"
#include "cvyviewdrawinfo.h"
#include "cvyviewimpl.h"
#include "vyglcall.h"

CVyGLPrintContext::CVyGLPrintContext(QPainter* painter) : m_painter(painter) {}

CVyGLPrintContext::~CVyGLPrintContext()
{
  // Covers a print that is dropped before EndUpdate; without it the unit would stay taken and
  // other prints would wait.
  giveBackUnit();
  m_renderer.reset();
}

void CVyGLPrintContext::giveBackUnit()
{
  // The flag makes repeated calls harmless: EndUpdate, the destructor and a repeated
  // AdjustBeforeUpdate may all come here, but one acquire is matched by one release.
  if (m_holdsUnit) {
    m_angleSemaphore.release(1);
    m_holdsUnit = false;
  }
}

bool CVyGLPrintContext::IsPrintDebuggingEnabled()
{
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  return host && (host->getDEBUGMODE2() & 0x80) != 0;
}

// Returns how many times smaller the drawing must be to fit the limit in both directions. For 6000
// x 3000 and a limit of 2000 the ratios are 3 and 1.5, so the scale is 3. It is never below 1, so
// small pages are not enlarged.
double CVyGLPrintContext::ScaleFor(double pixelWidth, double pixelHeight, int limit)
{
  if (limit <= 0)
    return 1.0;
  const double scale = std::max(pixelWidth / limit, pixelHeight / limit);
  return scale > 1.0 ? scale : 1.0;
}

// True only when the image shrinks by more than one unit in some direction: 1000 to 500 smooths,
// while 500 to 1000 gives a negative difference and keeps hard pixels.
bool CVyGLPrintContext::UseSmoothing(const QRectF& source, const QRectF& target)
{
  const double dw = source.width() - target.width();
  const double dh = source.height() - target.height();
  if (std::abs(dw) <= 1.0 && std::abs(dh) <= 1.0)
    return false;
  return dw > 1.0 || dh > 1.0;
}

// Narrows source and target to the clip box, widened to whole image pixels. With a 100 x 100
// target at the origin, a 200 x 200 image and a box from (10, 10) to (20.2, 20), the box covers
// columns 20 to 40.4 and rows 160 to 180. The source becomes 21 x 20 pixels at (20, 160), and the
// target 10.5 x 10 at (10, 10), so both still match exactly.
void CVyGLPrintContext::ClipToBox(const QRectF& box, int iw, int ih, QRectF& target, QRectF& source)
{
  const QRectF t = target;
  if (t.width() <= 0 || t.height() <= 0 || iw <= 0 || ih <= 0) {
    // Nothing can be mapped with an empty side, so the whole image is used and the target stays as
    // it came in.
    source = QRectF(0, 0, iw, ih);
    return;
  }
  // Page points to image pixels (image rows run up from the bottom of the view).
  auto toImage = [&](const QPointF& p) {
    return QPointF((p.x() - t.x()) * iw / t.width(), (t.y() + t.height() - p.y()) * ih / t.height());
  };
  auto bounds = [&](const QRectF& r) {
    const QPointF a = toImage(r.topLeft());
    const QPointF b = toImage(r.bottomRight());
    return QRectF(a, b).normalized();
  };
  QRectF s = bounds(t).intersected(bounds(box));
  // Keeps rounding noise from adding a row or column: an edge at 40.0000001 counts as 40, not 41.
  constexpr double eps = 1e-6;
  const double x0 = std::floor(s.x() + eps);
  const double y0 = std::floor(s.y() + eps);
  const double w = std::ceil(s.x() + s.width() - x0 - eps);
  const double h = std::ceil(s.y() + s.height() - y0 - eps);
  source = QRectF(x0, y0, std::max(w, 0.0), std::max(h, 0.0));
  // Back to offsets from the target's corner.
  auto toPage = [&](const QPointF& p) {
    return QPointF(p.x() * t.width() / iw, t.height() - p.y() * t.height() / ih);
  };
  const QRectF r = QRectF(toPage(source.topLeft()), toPage(source.bottomRight())).normalized();
  target = QRectF(t.x() + r.x(), t.y() + r.y(), r.width(), r.height());
}

void CVyGLPrintContext::AdjustBeforeUpdate(CVyVectorizeDevice& device, CVyViewDrawInfo& info, CVyView& view)
{
  info.m_transparency = m_blending;
  const int pageWidth = info.m_width;
  const int pageHeight = info.m_height;
  m_scale = ScaleFor(pageWidth, pageHeight, CVyGLTiledTexture::kTextureSizeLimit);
  auto* viewImpl = dynamic_cast<CVyViewImpl*>(&view);
  m_viewRect = viewImpl && !viewImpl->GetDeviceRect().isEmpty() ? QRectF(viewImpl->GetDeviceRect())
                                                                : QRectF(0, 0, pageWidth, pageHeight);
  m_clipPath = viewImpl ? viewImpl->GetClipPath() : QPainterPath();
  m_hasClipBox = false;
  if (auto* bitmap = dynamic_cast<CVyBitmapDevice*>(&device)) {
    OdGePoint2d a, b;
    if (bitmap->GetClipBox(a, b)) {
      // Normalizing gives a positive width and height whichever corner comes first.
      m_clipBox = QRectF(QPointF(a.x, a.y), QSizeF(b.x - a.x, b.y - a.y)).normalized();
      m_hasClipBox = true;
    }
  }

  CVyRenderBaseGateImpl* gate = GetVyRenderBaseGate();
  if (!gate || !gate->CanUseMultithreadedRendering()) {
    // Never a second unit: the one of an earlier pass goes back first.
    giveBackUnit();
    // Waits until a unit is free. The unit is kept across BeginUpdate and the drawing, so every
    // way out must reach giveBackUnit.
    m_angleSemaphore.acquire(1);
    m_holdsUnit = true;
  }

  QSize drawing(static_cast<int>(pageWidth / m_scale), static_cast<int>(pageHeight / m_scale));
  m_glContext = CVyGLContextAllocator::globalAllocator()->allocateContext(0, drawing, nullptr);
  m_platform =
    m_glContext ? dynamic_cast<CVyGLPlatformContextCommon*>(m_glContext->GetGLPlatformContext()) : nullptr;
  if (m_glContext) {
    // The surface holds less than asked: the drawing shrinks to it, or its rest would be lost.
    QSize surface;
    const QSize image = m_glContext->getSize(surface);
    if (image.width() > 0 && image.height() > 0 &&
        (image.width() < drawing.width() || image.height() < drawing.height())) {
      // The larger ratio is taken so that both sides fit: a 4000 x 2000 page on a 1000 x 1000
      // surface gives scale 4 and a 1000 x 500 drawing.
      m_scale = std::max(static_cast<double>(pageWidth) / image.width(),
                         static_cast<double>(pageHeight) / image.height());
      drawing = QSize(static_cast<int>(pageWidth / m_scale), static_cast<int>(pageHeight / m_scale));
    }
  }
  // Must follow the last change of the drawing size, since the renderer takes its output size from
  // this info.
  info.InitializeOutputSize(drawing.width(), drawing.height());

  m_renderer.reset();
  // Without a platform context there is no renderer. The drawing calls then do nothing, but
  // EndUpdate must still run to restore the painter and give back the unit.
  if (!m_platform)
    return;
  m_renderer.reset(m_platform->CreateGLRenderer(false, nullptr));
  if (!m_renderer)
    return;
  // Prints draw every circle and arc in full: the shared unit circles are made for the screen.
  if (auto* renderer = dynamic_cast<CVyGLRenderer*>(m_renderer.get()))
    renderer->SetCachedCurvesAllowed(false);
  m_renderer->AdjustBeforeUpdate(nullptr, info, viewImpl);
}

void CVyGLPrintContext::BeginUpdate(CVyViewDrawInfo& info)
{
  if (m_renderer) {
    m_renderer->BeginUpdate(info);
    // The drawing is m_scale times smaller than the print: pens shrink with it, so that the
    // enlargement gives them their printed width again.
    CVyGsViewGate& gate = m_renderer->GetVyViewGate();
    gate.SetLineweightToDeviceScale(gate.GetLineweightToDeviceScale() / m_scale);
  }
  // Matched by the last restore in EndUpdate, which undoes the clip, flip and hints set there.
  if (m_painter)
    m_painter->save();
}

void CVyGLPrintContext::DrawObject(const OdGiDrawable* drawable)
{
  if (m_renderer)
    m_renderer->DrawObjectExt(const_cast<OdGiDrawable*>(drawable));
}

const CVyViewDrawInfo* CVyGLPrintContext::GetViewDrawInfo() const
{
  return m_renderer ? &m_renderer->GetViewDrawInfo() : nullptr;
}

CVyViewDrawInfo* CVyGLPrintContext::GetViewDrawInfo()
{
  return m_renderer ? &m_renderer->GetViewDrawInfo() : nullptr;
}

void CVyGLPrintContext::ClearBackground(unsigned int color)
{
  if (m_glContext)
    m_glContext->clear(color);
  if (m_renderer) {
    m_renderer->ClearBackground(color);
    // The viewport is set to the reduced drawing size first, and only with the context current, as
    // GL calls would otherwise go to another context.
    if (m_platform && m_platform->IsActive()) {
      const CVyViewDrawInfo& info = m_renderer->GetViewDrawInfo();
      CVyGL& gl = m_platform->GetGLAPI();
      VY_GL(gl.glViewport(0, 0, info.m_width, info.m_height));
      gl.ClearBackground(color);
    }
  }
}

void CVyGLPrintContext::SetClipPath(const OdGePoint2dArray& path)
{
  if (!m_renderer)
    return;
  QPainterPath outline;
  for (unsigned i = 0; i < path.size(); ++i) {
    if (i == 0)
      outline.moveTo(path[i].x, path[i].y);
    else
      outline.lineTo(path[i].x, path[i].y);
  }
  m_renderer->SetClipPath(outline);
}

OdGiGeometry* CVyGLPrintContext::GetGiGeometry() { return nullptr; }

CVyGsMetafileContext* CVyGLPrintContext::GetMetafileContext() { return m_renderer.get(); }

void CVyGLPrintContext::EndUpdate()
{
  if (m_renderer)
    m_renderer->EndUpdate();
  if (!m_painter) {
    m_renderer.reset();
    giveBackUnit();
    m_glContext = nullptr;
    m_platform = nullptr;
    return;
  }
  QPainter& painter = *m_painter;
  const bool debugging = IsPrintDebuggingEnabled();
  painter.setClipping(true);
  // A second save, so that the debug part can drop the view clip and the page flip again before it
  // draws its frames.
  if (debugging)
    painter.save();
  QRectF target = m_viewRect.normalized();
  QPainterPath clip = m_clipPath;
  if (clip.isEmpty())
    clip.addRect(target);
  painter.setClipPath(clip, Qt::IntersectClip);
  painter.setBrush(Qt::NoBrush);
  // The renderer unbinds itself from the GL function object when destroyed, so it goes while the
  // platform context is still there.
  m_renderer.reset();

  try {
    // Must come before doneCurrent, because ShrinkGLData does nothing once the context is no
    // longer current.
    if (m_platform)
      m_platform->ShrinkGLData();
    m_platform = nullptr;
    if (m_glContext)
      m_glContext->doneCurrent();
  } catch (...) {
    // The read-back failed: whatever image the context holds is drawn.
    m_platform = nullptr;
  }
  // Given back before painting, since only QPainter work on an ordinary image follows and other
  // prints need not wait for it.
  giveBackUnit();

  QImage image;
  if (m_glContext)
    m_glContext->releaseImage(&image);
  const int iw = image.width();
  const int ih = image.height();

  QRectF box;
  QRectF grown;
  if (m_hasClipBox) {
    box = m_clipBox;
    grown = QRectF(box.x() - 1, box.y() - 1, box.width() + 2, box.height() + 2);
  }

  // With the translation below, y becomes pageHeight - y, so the page runs upwards. For an
  // untransformed painter, height 100 and a target at y 10 with height 20, the destination spans
  // 70 to 90. Image row 0 then lands at device y 30 and the last row at 10, which suits rows
  // stored from the bottom up.
  painter.scale(1, -1);
  QPaintDevice* device = painter.device();
  const QRect deviceRect(0, 0, device ? device->width() : 0, device ? device->height() : 0);
  const float pageHeight = static_cast<float>(painter.transform().mapRect(deviceRect).height());
  painter.translate(0, -pageHeight);

  QRectF source(0, 0, iw, ih);
  // In debug mode the whole image is painted, so that the frames drawn later can be compared with
  // what lies outside the box.
  if (!debugging && m_hasClipBox)
    ClipToBox(box, iw, ih, target, source);
  const QRectF destination(target.x(), pageHeight - target.y() - target.height(), target.width(),
                           target.height());
  painter.setRenderHint(QPainter::SmoothPixmapTransform, UseSmoothing(source, target));
  if (!image.isNull())
    painter.drawImage(destination, image, source);

  if (debugging) {
    // Back to the state before the view clip, then to plain device coordinates, in which the box
    // is given.
    painter.restore();
    painter.resetTransform();
    painter.setRenderHints(QPainter::RenderHints(), false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    QPen pen(QBrush(Qt::SolidPattern), 1.0, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setDashPattern({20, 20});
    pen.setColor(QColor::fromRgbF(1, 0, 0, 1));
    painter.setPen(pen);
    painter.drawRect(box);
    pen.setDashPattern({20, 40});
    pen.setColor(QColor::fromRgbF(1, 0, 1, 0.5));
    painter.setPen(pen);
    painter.drawRect(grown);
    painter.setPen(
      QPen(QBrush(QColor::fromRgbF(0, 0, 0, 0.5)), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    auto n = [](double v) { return QString::number(v, 'g', 6); };
    const QRectF b = box;
    painter.drawText(
      b, QStringLiteral("GLPrintContext\nMIN: %1  %2").arg(n(m_clipBox.left()), n(m_clipBox.top())),
      QTextOption(Qt::AlignLeft | Qt::AlignTop));
    painter.drawText(b, QStringLiteral("MAX:\n%1  %2").arg(n(m_clipBox.right()), n(m_clipBox.bottom())),
                     QTextOption(Qt::AlignRight | Qt::AlignBottom));
    painter.drawText(b,
                     QStringLiteral("clip:\n%1 %2\n%3 %4\ncorrected:\n%5 %6\n%7 %8")
                       .arg(n(b.left()), n(b.top()), n(b.left() + b.width()), n(b.top() + b.height()),
                            n(grown.left()), n(grown.top()), n(grown.left() + grown.width()),
                            n(grown.top() + grown.height())),
                     QTextOption(Qt::AlignLeft | Qt::AlignBottom));
    painter.setPen(Qt::NoPen);
  }
  painter.restore();
  m_glContext = nullptr;
}
