/*
 * Puts a document's picture on screen through OpenGL and hands window input to the document's
 * input point manager. A paint first passes a series of guards, then the display device composes
 * the drawing in a native painting section, and trackers and cross-hair follow on top. Input
 * events share one forwarding function, which asks for a repaint once an event has been delivered.
 * The platform context is made when Qt initialises the OpenGL context and let go when that context
 * dies or the widget is destroyed; without it, a device or a document, a paint draws nothing.
 */
#include "cvyoverallqopenglwidget.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <cmath>

#include "cglcommongate.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvygl.h"
#include "cvygldisplaydevice.h"
#include "cvyglframebuffer.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyhostappservices.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvymainframe.h"
#include "cvyrenderbasegate.h"
#include "cvyselectionsetimplprivate.h"
#include "cvysystemservices.h"
#include "cvytimers.h"
#include "cvytracker.h"
#include "cvyuserio.h"
#include "cvyview.h"
#include "cvyviewimpl.h"
#include "cvyviewdrawcontextimpl.h"
#include "vyglcall.h"
#include "cvyrendertrace.h"

namespace
{
// Tested against DEBUGMODE. When set, paintGL leaves out the cross-hair as well as the trackers.
constexpr int kDebugNoTrackerOverlay = 0x4000;
// Tested against DISPLAYOPTIONS. When set, the renderer gets no manager and the trackers are
// painted into a QImage first.
constexpr int kDisplayTrackersThroughImage = 0x1000;

// Null without system services or when the services object has another type; paintGL then takes
// both settings as 0.
CVyHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

QColor toQColor(ODCOLORREF c) { return QColor(ODGETRED(c), ODGETGREEN(c), ODGETBLUE(c)); }

CVyInputPointManagerImpl* managerOf(CVyDocument* document)
{
  return document ? dynamic_cast<CVyInputPointManagerImpl*>(document->GetVyUserIO()) : nullptr;
}

// A document window covers the others when it, or the sub-window it sits in, is maximized.
bool coversOthers(QWidget* window)
{
  // The walk ends at the first sub-window or top-level window, after testing it. A normal-sized
  // sub-window in a maximized main frame therefore gives false.
  for (QWidget* w = window; w; w = w->parentWidget()) {
    if (w->isMaximized())
      return true;
    if (qobject_cast<QMdiSubWindow*>(w) || w->isWindow())
      return false;
  }
  return false;
}

// The process-wide picture of the trackers when they go through an image first.
QImage& trackerImage()
{
  // Kept between paints and shared by all widgets of this class, so its old content must be wiped
  // before each use.
  static QImage image;
  return image;
}
} // namespace

CVyOverallQOpenGLWidget::CVyOverallQOpenGLWidget(QWidget* parent, CVyDocument* document)
  : QOpenGLWidget(parent), m_document(document)
{
  // Only profile and version come from the application's default format. The format has to be set
  // before Qt creates the context, hence here. Swap interval 0 means no waiting for the vertical
  // refresh.
  QSurfaceFormat wanted = format();
  const QSurfaceFormat defaults = QSurfaceFormat::defaultFormat();
  wanted.setProfile(defaults.profile());
  wanted.setVersion(defaults.majorVersion(), defaults.minorVersion());
  wanted.setSwapInterval(0);
  setFormat(wanted);
  // Keeps the framebuffer's content from paint to paint. The early returns in paintGL rely on it
  // to leave the last picture standing.
  setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  setObjectName(QStringLiteral("OVERALL_WINDOW_GL"));
  setAttribute(Qt::WA_DeleteOnClose, true);
  setAttribute(Qt::WA_InputMethodEnabled, true);
  setAttribute(Qt::WA_NoSystemBackground, true);
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  // The cross-hair is drawn over the picture.
  setCursor(Qt::BlankCursor);
  setAttribute(Qt::WA_MouseTracking, true);
  setAutoFillBackground(false);
  setFocusPolicy(Qt::ClickFocus);
  if (parent) {
    m_paintWidth = parent->width();
    m_paintHeight = parent->height();
    setGeometry(0, 0, parent->width(), parent->height());
  } else {
    m_paintWidth = width();
    m_paintHeight = height();
  }
  grabGesture(Qt::PinchGesture);
}

CVyOverallQOpenGLWidget::~CVyOverallQOpenGLWidget()
{
  // Runs while the members and the base class still exist, since the device and the platform
  // context are both needed for the release.
  releaseGL();
  m_document = nullptr;
}

void CVyOverallQOpenGLWidget::SetDevice(CVyDisplayDevice* device)
{
  // The pointer is only stored; the widget never deletes the device.
  m_device = device;
  update();
}

void CVyOverallQOpenGLWidget::releaseGL()
{
  // A null context means nothing was set up or it was already released, so the context's signal
  // followed by the destructor releases once.
  if (!m_qtContext)
    return;
  auto* device = dynamic_cast<CVyGLDisplayDevice*>(m_device);
  // The context is still ours and can be made current, so the GL objects can really be freed. The
  // device goes first, then the platform context, both before doneCurrent.
  if (m_qtContext == context()) {
    makeCurrent();
    disconnect(m_qtContext, &QOpenGLContext::aboutToBeDestroyed, this,
               &CVyOverallQOpenGLWidget::OnOpenGLContextAboutToBeDestroyed);
    if (device)
      device->ReleaseGLData(true);
    m_platform.reset();
    doneCurrent();
  } else {
    // Its objects belong to a context that is no longer ours.
    if (device)
      device->ReleaseGLData(false);
    (void)m_platform.release();
  }
  m_qtContext = nullptr;
}

void CVyOverallQOpenGLWidget::OnOpenGLContextAboutToBeDestroyed() { releaseGL(); }

void CVyOverallQOpenGLWidget::initializeGL()
{
  QOpenGLWidget::initializeGL();
  // Qt calls this again when the widget gets a new context, for example after moving to another
  // top-level window. What belonged to the earlier one is let go before the new one is recorded.
  if (m_qtContext)
    releaseGL();
  m_qtContext = context();
  connect(m_qtContext, &QOpenGLContext::aboutToBeDestroyed, this,
          &CVyOverallQOpenGLWidget::OnOpenGLContextAboutToBeDestroyed);
  auto* gate = dynamic_cast<CGlcommonGate*>(GetVyRenderBaseGate());
  // Without a gate the platform context stays null and paintGL returns early.
  m_platform.reset(gate ? gate->CreateVyGLPlatformContext(m_qtContext) : nullptr);
}

void CVyOverallQOpenGLWidget::resizeGL(int w, int h)
{
  // Qt passes logical sizes; the surface is kept in device pixels. A window of 800 by 600 at ratio
  // 2 gives 1600 by 1200.
  const int ratio = std::max(1, metric(QPaintDevice::PdmDevicePixelRatio));
  m_glWidth = w * ratio;
  m_glHeight = h * ratio;
  QOpenGLWidget::resizeGL(m_glWidth, m_glHeight);
}

void CVyOverallQOpenGLWidget::resizeEvent(QResizeEvent* event)
{
  // Logical pixels, stored before the base handler runs, because that handler can set up the
  // context, call resizeGL and paint.
  m_paintWidth = event->size().width();
  m_paintHeight = event->size().height();
  // Before the first resize makes the context: the drawing's geometry is made meanwhile.
  if (auto* device = dynamic_cast<CVyGLDisplayDevice*>(m_device))
    device->PrepareGeometry(m_paintWidth, m_paintHeight);
  QOpenGLWidget::resizeEvent(event);
}

void CVyOverallQOpenGLWidget::ShrinkData()
{
  // This is called outside a paint, where no context can be assumed to be current.
  makeCurrent();
  if (m_platform)
    m_platform->ShrinkGLData();
}

bool CVyOverallQOpenGLWidget::isActiveDocument() const
{
  return m_document && m_document == ACTIVE_DOCUMENT();
}

void CVyOverallQOpenGLWidget::paintGL()
{
  auto* device = dynamic_cast<CVyGLDisplayDevice*>(m_device);
  if (!m_document || !device || !m_platform)
    return;
  // An inactive document's window still paints when it may be visible; only a maximized active
  // window stops it.
  if (!isActiveDocument()) {
    CVyDocument* active = ACTIVE_DOCUMENT();
    if (!active)
      return;
    if (coversOthers(active->GetVyDocumentWindow())) {
      if (VyRenderTraceOn())
        std::fprintf(stderr, "noru: window of \"%ls\" paints nothing: another drawing's window covers it\n",
                     m_document->GetVyDatabase() ? m_document->GetVyDatabase()->getFilename().c_str() : L"");
      return;
    }
  }
  // The scene is being updated right now, so the paint is put off to a later pass of the event
  // loop.
  if (device->IsSceneUpdatingActive()) {
    update();
    return;
  }
  // A drawing being loaded is not drawn half made: the window keeps its last picture and
  // looks again shortly.
  if (CVyViewDrawContextImpl::IsSceneUpdatingLocked()) {
    ++m_heldPaints;
    if (VyRenderTraceOn())
      std::fprintf(stderr, "noru: paint held while the scene update is locked\n");
    QTimer::singleShot(50, this, [this] { update(); });
    return;
  }
  // Never waits: a paint that arrives while another is running is dropped. Waiting would deadlock
  // on a nested paint in the same thread, as the mutex is not recursive.
  if (!m_paintMutex.tryLock(0))
    return;
  struct Unlock
  {
    QMutex& mutex;
    ~Unlock() { mutex.unlock(); }
  } unlock{m_paintMutex};
  CVyIncrementalTimerHelper timer("QOpenGLWidget Paint", true, true, false);

  CVyHostAppServices* host = hostServices();
  const int debugMode = host ? host->getDEBUGMODE() : 0;
  const int displayOptions = host ? host->getDISPLAYOPTIONS() : 0;
  CVyInputPointManagerImpl* manager = managerOf(m_document);
  // Thumbnails and inactive documents get neither trackers nor cross-hair.
  const bool trackers =
    !(debugMode & kDebugNoTrackerOverlay) && !m_thumbnail && manager && isActiveDocument();
  // Trackers asked to go through an image keep the painter.
  const bool trackersGL = trackers && !(displayOptions & kDisplayTrackersThroughImage);

  QPainter painter(this);
  // Direct OpenGL calls may only be mixed with the painter between this call and
  // endNativePainting; the painter is not used in between.
  painter.beginNativePainting();
  // Takes the logical paint size, while the target below is made in device pixels.
  device->Update(static_cast<double>(m_paintWidth), static_cast<double>(m_paintHeight), false);
  bool overlayGL = false;
  {
    // The inner scope destroys the target before native painting ends.
    CVyGLDefaultFrameBufferImpl target(m_platform.get());
    target.CreateBuffer(m_glWidth, m_glHeight, static_cast<CVyGLBuffer::BufferType>(2), nullptr);
    target.Bind();
    device->ComposeGLScreenPicture(true, &target, m_thumbnail ? 0 : CVyGLDisplayDevice::kTrackersGL);
    CVyIncrementalTimerHelper overlayTimer("GL: Draw Trackers - renderer", true, true, false);
    // The result says whether the renderer drew the overlay. If not, the painter draws the
    // highlighting and the trackers below.
    overlayGL = device->DrawOverlayGL(trackersGL ? manager : nullptr);
  }
  painter.endNativePainting();

  if (!overlayGL)
    device->DrawHighlighted(painter);
  if (trackers) {
    CVyIncrementalTimerHelper trackersTimer("GL: Draw Trackers - painter", true, true, false);
    if (overlayGL && trackersGL) {
      // Their drawables were drawn by the renderer above; what a tracker paints with the painter
      // itself (icons over the view) goes on top. Drawables given to this context are not drawn.
      CVyTrackerContext painted(m_document, device->GetActiveView(), &painter);
      manager->DrawTrackers(&painted);
    } else if (!(displayOptions & kDisplayTrackersThroughImage)) {
      device->DrawTrackers(manager, painter);
    } else {
      QImage& image = trackerImage();
      if (image.width() != width() || image.height() != height())
        image = QImage(m_glWidth, m_glHeight, QImage::Format_ARGB32);
      // Zero is fully transparent in ARGB32; without the fill, trackers from earlier paints would
      // remain.
      image.fill(0);
      QPainter imagePainter(&image);
      device->DrawTrackers(manager, imagePainter);
      // The painter must let go of the image before it is drawn.
      imagePainter.end();
      painter.drawImage(0, 0, image);
    }
    drawCrossHair(painter);
  }
  painter.end();
  VY_GL(m_platform->GetGLAPI().glFlush());
  ++m_paints;
}

void CVyOverallQOpenGLWidget::drawCrossHair(QPainter& painter)
{
  // Testing for the blank cursor hides the cross-hair while the panning hand or the arrow is
  // shown.
  if (!m_pointerInside || cursor().shape() != Qt::BlankCursor || !m_device)
    return;
  CVyInputPointManagerImpl* manager = managerOf(m_document);
  // Half the side of the pick box, at least 3. With 5 and the pointer at x = 100, the left line
  // ends at 95, the right one starts at 105 and the box is 10 wide.
  const int box = manager ? std::max(manager->GetAperture(), 3) : 5;
  QPen pen(toQColor(m_device->GetCrosshairColor()));
  pen.setCosmetic(true);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const QPoint p = m_pointer;
  painter.drawLine(0, p.y(), p.x() - box, p.y());
  painter.drawLine(p.x() + box, p.y(), width(), p.y());
  painter.drawLine(p.x(), 0, p.x(), p.y() - box);
  painter.drawLine(p.x(), p.y() + box, p.x(), height());
  painter.drawRect(p.x() - box, p.y() - box, 2 * box, 2 * box);
}

QImage CVyOverallQOpenGLWidget::getThumbnail(int width, int height)
{
  (void)height;
  // Put back at the end rather than cleared, so a call made with the flag already set leaves it
  // set.
  const bool wasThumbnail = m_thumbnail;
  m_thumbnail = true;
  const int W = this->width();
  const int H = this->height();
  QImage image(std::max(W, 1), std::max(H, 1), QImage::Format_RGB32);
  image.fill(Qt::black);
  QWidget::RenderFlags flags = QWidget::DrawChildren;
  if (m_document && m_document->GetVyDatabase() && m_document->GetVyDatabase()->getTILEMODE() == 1)
    flags |= QWidget::DrawWindowBackground;
  QImage result;
  if (width == W || W <= 0) {
    render(&image, QPoint(0, 0), QRegion(), flags);
    result = image;
  } else {
    const int w = std::max(1, std::min(width, W));
    // A window of 1000 by 500 asked for a width of 200 gives 200 by 100.
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<double>(H) * w / W)));
    // For the duration of the render the device lays out the picture at the reduced size; the
    // window itself is not resized.
    m_paintWidth = w;
    m_paintHeight = h;
    render(&image, QPoint(0, 0), QRegion(), flags);
    m_paintWidth = W;
    m_paintHeight = H;
    result = QImage(w, h, QImage::Format_RGB32);
    QPainter painter(&result);
    // The small picture sits in the lower-left corner of the full-size image: for 200 by 100 out
    // of 1000 by 500 it is copied from y = 400.
    painter.drawImage(QPoint(0, 0), image, QRect(0, H - h, w, h), Qt::ColorOnly);
  }
  m_thumbnail = wasThumbnail;
  return result;
}

bool CVyOverallQOpenGLWidget::forward(QEvent* event)
{
  // The callbacks let the manager ask whether device and document are still set, and invalidate
  // the device. Both members are tested again below, as they can be cleared while the event is
  // handled.
  if (!CVyInputPointManagerImpl::DeliverWindowEvent(
        m_document, event, [this] { return m_device && m_document; }, [this] { m_device->invalidate(); }))
    return false;
  if (m_device && m_document)
    update();
  return true;
}

void CVyOverallQOpenGLWidget::mousePressEvent(QMouseEvent* event)
{
  if (window() && !window()->isActiveWindow())
    activateWindow();
  QOpenGLWidget::mousePressEvent(event);
  m_pointer = event->pos();
  CVyHostAppServices* host = hostServices();
  // The hand appears only when a pan can start: plain middle button, MBUTTONPAN not 0, and an
  // active view whose pan is not locked. It also hides the cross-hair.
  if (event->button() == Qt::MiddleButton && event->modifiers() == Qt::NoModifier && host &&
      host->getMBUTTONPAN() != 0 && managerOf(m_document) && m_document->GetActiveVyView() &&
      !m_document->GetActiveVyView()->IsPanLocked())
    setCursor(Qt::OpenHandCursor);
  forward(event);
  // QWidget's own handler ignores the event, so accepting comes last to keep it from the parent.
  event->accept();
}

void CVyOverallQOpenGLWidget::mouseReleaseEvent(QMouseEvent* event)
{
  QOpenGLWidget::mouseReleaseEvent(event);
  forward(event);
  if (event->button() == Qt::MiddleButton && event->modifiers() == Qt::NoModifier) {
    // After the release has been forwarded, any pan still open is ended and the blank cursor
    // returns, which brings the cross-hair back.
    if (CVyInputPointManagerImpl* manager = managerOf(m_document))
      manager->EnsurePanFinished();
    setCursor(Qt::BlankCursor);
  }
  event->accept();
}

void CVyOverallQOpenGLWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
  if (window() && !window()->isActiveWindow())
    activateWindow();
  forward(event);
  event->accept();
}

void CVyOverallQOpenGLWidget::mouseMoveEvent(QMouseEvent* event)
{
  QOpenGLWidget::mouseMoveEvent(event);
  m_pointer = event->pos();
  m_pointerInside = true;
  // A delivered event has already asked for a repaint; otherwise one is needed here to move the
  // cross-hair.
  if (!forward(event))
    update();
}

void CVyOverallQOpenGLWidget::wheelEvent(QWheelEvent* event)
{
  QOpenGLWidget::wheelEvent(event);
  if (isActiveDocument())
    forward(event);
}

void CVyOverallQOpenGLWidget::keyPressEvent(QKeyEvent* event)
{
  // Escape while no command runs and nothing is typed belongs to the trackers (it empties the
  // pick-first set), and so does Ctrl alone (a grip edit's next mode). Every other key goes on
  // through the document window to the command line.
  if (isActiveDocument() && CVyInputPointManagerImpl::KeyBelongsToTrackers(m_document, event) && forward(event)) {
    event->accept();
    return;
  }
  QOpenGLWidget::keyPressEvent(event);
  // An ignored key event is passed on by Qt to the parent widget.
  event->ignore();
}

void CVyOverallQOpenGLWidget::keyReleaseEvent(QKeyEvent* event)
{
  QOpenGLWidget::keyReleaseEvent(event);
  if (isActiveDocument() && forward(event))
    event->accept();
}

void CVyOverallQOpenGLWidget::enterEvent(QEvent* event)
{
  QOpenGLWidget::enterEvent(event);
  if (!isActiveDocument())
    setCursor(Qt::ArrowCursor);
  else if (cursor().shape() == Qt::ArrowCursor)
    setCursor(Qt::BlankCursor);
}

void CVyOverallQOpenGLWidget::leaveEvent(QEvent* event)
{
  QOpenGLWidget::leaveEvent(event);
  m_pointerInside = false;
  update();
}

bool CVyOverallQOpenGLWidget::event(QEvent* event)
{
  // Text from an input method goes to the main frame's widget, not to the drawing.
  if (event->type() == QEvent::InputMethod) {
    CVySystemServices* hub = GetVySystemServices();
    CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
    if (QWidget* target = frame ? frame->GetVyWidget() : nullptr)
      return QCoreApplication::sendEvent(target, event);
    return false;
  }
  if (event->type() == QEvent::Gesture) {
    // The base class sees the gesture first; its answer counts only when the event is not
    // forwarded.
    const bool handled = QOpenGLWidget::event(event);
    if (isActiveDocument() && forward(event)) {
      event->accept();
      return true;
    }
    return handled;
  }
  return QOpenGLWidget::event(event);
}
