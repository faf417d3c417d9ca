#include "cvygdidisplay.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainterPath>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbLayerTableRecord.h"
#include "DbLine.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "OdaDefs.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydocument.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"
#include "cvyentitygeometry.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyuserio.h"
#include "cvyviewimpl.h"

namespace
{
QColor toQColor(ODCOLORREF c) { return QColor(ODGETRED(c), ODGETGREEN(c), ODGETBLUE(c)); }

QColor entityColor(const OdDbEntity* entity, const ODCOLORREF* palette)
{
  const OdCmColor color = entity->color();
  if (color.isByColor())
    return QColor(color.red(), color.green(), color.blue());
  int index = color.colorIndex();
  if (color.isByLayer()) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(entity->layerId().openObject());
    const OdCmColor layerColor = layer.isNull() ? OdCmColor() : layer->color();
    if (!layer.isNull() && layerColor.isByColor())
      return QColor(layerColor.red(), layerColor.green(), layerColor.blue());
    index = layer.isNull() ? 7 : std::abs(layerColor.colorIndex());
  }
  if (index < 1 || index > 255)
    index = 7;
  return palette ? toQColor(palette[index]) : QColor(Qt::black);
}

QPointF device(const OdGeMatrix3d& m, const OdGePoint3d& p)
{
  const OdGePoint3d d = m * p;
  return QPointF(d.x, d.y);
}
} // namespace

CVyDeviceReactor::~CVyDeviceReactor() = default;
CVyDisplayContext::~CVyDisplayContext() = default;
CVyVectorizeDevice::~CVyVectorizeDevice() = default;

CVyGDIContext::CVyGDIContext(bool forTrackers, QPainter* painter, CVyDocument* document, CVyView* view)
  : CVyTrackerContext(document, view, painter), m_forTrackers(forTrackers)
{}

namespace
{
// A drawable's polylines through the painter, in device coordinates.
class PainterWorldDraw : public OdGiWorldDraw, public OdGiGeometry
{
public:
  PainterWorldDraw(QPainter& painter, const OdGeMatrix3d& toDevice, const QPen& pen, bool highlighted)
    : m_painter(painter), m_toDevice(toDevice), m_pen(pen), m_highlighted(highlighted)
  {}
  OdGiGeometry& geometry() override { return *this; }
  void polyline(OdInt32 count, const OdGePoint3d* points, bool closed, bool dashed) override
  {
    if (count < 2 || !points)
      return;
    QPolygonF line;
    for (OdInt32 i = 0; i < count; ++i)
      line << device(m_toDevice, points[i]);
    if (closed)
      line << line.front();
    QPen pen = m_pen;
    pen.setStyle(dashed || m_highlighted ? Qt::DashLine : Qt::SolidLine);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPolyline(line);
  }

private:
  QPainter& m_painter;
  OdGeMatrix3d m_toDevice;
  QPen m_pen;
  bool m_highlighted;
};
} // namespace

void CVyGDIContext::DrawDrawable(OdGiDrawable* drawable, const OdGeMatrix3d& xform, int decoration, bool flag)
{
  CVyTrackerContext::DrawDrawable(drawable, xform, decoration, flag);
  QPainter* painter = GetPainter();
  if (!painter || !drawable)
    return;
  QPen ink(m_palette ? toQColor(m_palette[7]) : QColor(Qt::black));
  ink.setCosmetic(true);
  PainterWorldDraw draw(*painter, m_worldToDevice * xform, ink, decoration == kHighlighted);
  if (drawable->worldDraw(&draw))
    return;
  // Drawables without geometry of their own show their box.
  OdGeExtents3d ext;
  if (drawable->getGeomExtents(ext) != eOk || !ext.isValidExtents())
    return;
  ext.transformBy(xform);
  const OdGeMatrix3d m = m_worldToDevice;
  QPolygonF box;
  box << device(m, ext.minPoint()) << device(m, OdGePoint3d(ext.maxPoint().x, ext.minPoint().y, 0))
      << device(m, ext.maxPoint()) << device(m, OdGePoint3d(ext.minPoint().x, ext.maxPoint().y, 0));
  QPen pen(m_palette ? toQColor(m_palette[7]) : QColor(Qt::black));
  if (decoration == kHighlighted)
    pen.setStyle(Qt::DashLine);
  painter->setPen(pen);
  painter->drawPolygon(box);
}

void CVyGDIContext::DrawEntity(const OdDbEntity* entity, int decoration)
{
  QPainter* painter = GetPainter();
  if (!painter || !entity || entity->visibility() == OdDb::kInvisible)
    return;
  QPen pen(entityColor(entity, m_palette));
  pen.setCosmetic(true);
  if (decoration == kHighlighted)
    pen.setStyle(Qt::DashLine);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  const OdGeMatrix3d& m = m_worldToDevice;
  if (const auto* circle = dynamic_cast<const OdDbCircle*>(entity)) {
    QPolygonF ring;
    for (int i = 0; i <= 64; ++i) {
      const double a = 2 * OdaPI * i / 64;
      ring << device(m, circle->center() + OdGeVector3d(std::cos(a), std::sin(a), 0) * circle->radius());
    }
    painter->drawPolyline(ring);
    return;
  }
  if (const auto* arc = dynamic_cast<const OdDbArc*>(entity)) {
    double end = arc->endAngle();
    if (end < arc->startAngle())
      end += 2 * OdaPI;
    QPolygonF curve;
    for (int i = 0; i <= 32; ++i) {
      const double a = arc->startAngle() + (end - arc->startAngle()) * i / 32;
      curve << device(m, arc->center() + OdGeVector3d(std::cos(a), std::sin(a), 0) * arc->radius());
    }
    painter->drawPolyline(curve);
    return;
  }
  if (const auto* point = dynamic_cast<const OdDbPoint*>(entity)) {
    painter->drawPoint(device(m, point->position()));
    return;
  }
  for (const vyrender::Segment& s : vyrender::outlineOf(entity))
    painter->drawLine(device(m, OdGePoint3d(s.a.x, s.a.y, 0)), device(m, OdGePoint3d(s.b.x, s.b.y, 0)));
}

QImage CVyGDIBitmapDevice::Render(const CVyViewDrawInfo& info) { return Render(info, nullptr); }

QImage CVyGDIBitmapDevice::Render(const CVyViewDrawInfo& info, const std::vector<OdDbObjectId>* highlighted)
{
  if (info.m_width <= 0 || info.m_height <= 0)
    return QImage();
  QImage image(info.m_width, info.m_height, QImage::Format_ARGB32_Premultiplied);
  const ODCOLORREF* palette =
    info.m_palette.size() == 256 ? info.m_palette.data() : odcmAcadPalette(info.m_background);
  image.fill(toQColor(palette[0]));
  if (info.m_noOutput || !info.m_database)
    return image;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(info.m_database->getModelSpaceId().openObject());
  if (space.isNull())
    return image;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  CVyGDIContext context(false, &painter);
  context.SetWorldToDevice(info.GetWorldToDevice());
  context.SetPalette(palette);
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    if (entity.isNull())
      continue;
    const bool lit = highlighted && std::find(highlighted->begin(), highlighted->end(), it->objectId()) !=
                                      highlighted->end();
    context.DrawEntity(entity.get(), lit ? CVyGDIContext::kHighlighted : CVyGDIContext::kPlain);
  }
  return image;
}

QImage CVyBitmapDevice::Render(const CVyViewDrawInfo& info)
{
  m_image = CVyGDIBitmapDevice::Render(info);
  return m_image;
}

CVyGDIDisplayContext::CVyGDIDisplayContext(QWidget* parent) : m_widget(parent)
{
  if (parent)
    Resize(parent->width(), parent->height());
}

void CVyGDIDisplayContext::Resize(int width, int height)
{
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == m_picture.width() && height == m_picture.height())
    return;
  m_picture = width && height ? QImage(width, height, QImage::Format_ARGB32_Premultiplied) : QImage();
  if (!m_picture.isNull())
    m_picture.fill(Qt::black);
}

QImage CVyGDIDisplayContext::GetScreenPicture(int width, int height)
{
  if (width <= 0 || height <= 0)
    return QImage();
  if (m_picture.isNull()) {
    QImage blank(width, height, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::black);
    return blank;
  }
  if (m_picture.width() == width && m_picture.height() == height)
    return m_picture.copy();
  return m_picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

CVyGDIDrawingWindow::CVyGDIDrawingWindow(QWidget* parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("OVERALL_WINDOW"));
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  setAttribute(Qt::WA_NoSystemBackground, true);
  setAttribute(Qt::WA_InputMethodEnabled, true);
  setAutoFillBackground(false);
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  // The cross-hair is drawn over the picture.
  setCursor(Qt::BlankCursor);
  if (parent)
    setGeometry(0, 0, parent->width(), parent->height());
  show();
}

CVyGDIDrawingWindow::~CVyGDIDrawingWindow() = default;

void CVyGDIDrawingWindow::SetDevice(CVyDisplayDevice* device)
{
  m_device = device;
  update();
}

bool CVyGDIDrawingWindow::isActiveDocument() const
{
  return m_device && m_device->GetVyDocument() && m_device->GetVyDocument() == ACTIVE_DOCUMENT();
}

bool CVyGDIDrawingWindow::forward(QEvent* event)
{
  CVyDocument* document = m_device ? m_device->GetVyDocument() : nullptr;
  auto* manager = document ? dynamic_cast<CVyInputPointManagerImpl*>(document->GetVyUserIO()) : nullptr;
  if (!manager)
    return false;
  // The pick-first set shows highlighted and the view frames the picture: a change of either
  // (Escape empties the set, the wheel zooms) paints anew.
  auto* selection = dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet());
  const std::vector<OdDbObjectId> before = selection ? selection->GetIds() : std::vector<OdDbObjectId>();
  CVyView* view = document->GetActiveVyView();
  const OdGeMatrix3d framing = view ? view->worldToDevice() : OdGeMatrix3d();
  manager->InitializeHitTestInfo(view, event);
  manager->UpdateTrackers(event);
  // The event may have closed the drawing and taken the device.
  if (!m_device)
    return true;
  selection = dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet());
  view = document->GetActiveVyView();
  if ((selection && selection->GetIds() != before) || (view && !(view->worldToDevice() == framing)))
    m_device->invalidate();
  // Trackers follow the pointer; the cross-hair too.
  update();
  return true;
}

void CVyGDIDrawingWindow::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  if (!m_device) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  const ODCOLORREF* palette = m_device->GetPalette();
  m_device->Update(static_cast<double>(width()), static_cast<double>(height()), false);
  const QImage& picture = m_device->GetDisplayContext()->GetPicture();
  painter.fillRect(rect(), toQColor(palette[0]));
  if (!picture.isNull())
    painter.drawImage(0, 0, picture);
  CVyDocument* document = m_device->GetVyDocument();
  auto* manager = document ? dynamic_cast<CVyInputPointManagerImpl*>(document->GetVyUserIO()) : nullptr;
  if (manager && isActiveDocument())
    m_device->DrawTrackers(manager, painter);
  if (!m_pointerInside || cursor().shape() != Qt::BlankCursor || !isActiveDocument())
    return;

  // The cross-hair with the pick box around the pointer.
  const int box = manager ? std::max(manager->GetAperture(), 3) : 5;
  QPen pen(toQColor(palette[7]));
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

void CVyGDIDrawingWindow::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  if (m_device)
    m_device->onSize(width(), height());
  update();
}

void CVyGDIDrawingWindow::mousePressEvent(QMouseEvent* event)
{
  QWidget::mousePressEvent(event);
  m_pointer = event->pos();
  forward(event);
  event->accept();
}

void CVyGDIDrawingWindow::mouseReleaseEvent(QMouseEvent* event)
{
  QWidget::mouseReleaseEvent(event);
  forward(event);
  event->accept();
}

void CVyGDIDrawingWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
  forward(event);
  event->accept();
}

void CVyGDIDrawingWindow::mouseMoveEvent(QMouseEvent* event)
{
  QWidget::mouseMoveEvent(event);
  m_pointer = event->pos();
  m_pointerInside = true;
  if (!forward(event))
    update();
}

void CVyGDIDrawingWindow::wheelEvent(QWheelEvent* event)
{
  QWidget::wheelEvent(event);
  if (isActiveDocument())
    forward(event);
}

void CVyGDIDrawingWindow::keyPressEvent(QKeyEvent* event)
{
  // Escape while no command runs and nothing is typed belongs to the trackers: it empties the
  // pick-first set. Every other key goes on through the document window to the command line.
  if (event->key() == Qt::Key_Escape && isActiveDocument()) {
    CVyDocument* document = m_device->GetVyDocument();
    CVyCommandContext* commands = document->GetCommandContext();
    CVySystemServices* hub = GetVySystemServices();
    CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
    const bool typed = frame && !frame->GetInput().isEmpty();
    if (commands && commands->IsQuiescent() && !typed && forward(event)) {
      event->accept();
      return;
    }
  }
  QWidget::keyPressEvent(event);
  event->ignore();
}

void CVyGDIDrawingWindow::keyReleaseEvent(QKeyEvent* event)
{
  QWidget::keyReleaseEvent(event);
  if (isActiveDocument() && forward(event))
    event->accept();
}

void CVyGDIDrawingWindow::leaveEvent(QEvent* event)
{
  QWidget::leaveEvent(event);
  m_pointerInside = false;
  update();
}

CVyGDIWindowDisplayContext::CVyGDIWindowDisplayContext(QWidget* documentWindow)
  : CVyGDIDisplayContext(documentWindow), m_window(new CVyGDIDrawingWindow(documentWindow))
{}

CVyGDIWindowDisplayContext::~CVyGDIWindowDisplayContext()
{
  // The window may be in the middle of its own event (a click that closed the drawing).
  if (m_window) {
    m_window->SetDevice(nullptr);
    m_window->hide();
    m_window->deleteLater();
  }
}

void CVyGDIWindowDisplayContext::SetDevice(CVyDisplayDevice* device)
{
  if (m_window)
    m_window->SetDevice(device);
}

void CVyGDIWindowDisplayContext::RequestRepaint()
{
  if (m_window)
    m_window->update();
}

CVyDisplayContext* CVyGDIDisplayFactory::CreateDisplayContext(QWidget* parent, CVyDocument*)
{
  if (parent)
    return new CVyGDIWindowDisplayContext(parent);
  return new CVyGDIDisplayContext(nullptr);
}

CVyDisplayDevice* CVyGDIDisplayFactory::CreateDisplayDevice(CVyDocument* document, QWidget* parent)
{
  return new CVyGDIDisplayDevice(document, parent);
}
