#include "cvygdidisplay.h"

#include <QPainterPath>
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
#include "cvyentitygeometry.h"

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

void CVyGDIContext::DrawDrawable(OdGiDrawable* drawable, const OdGeMatrix3d& xform, int decoration, bool flag)
{
  CVyTrackerContext::DrawDrawable(drawable, xform, decoration, flag);
  // Drawables with geometry show their box while no finer drawing is known for them.
  QPainter* painter = GetPainter();
  OdGeExtents3d ext;
  if (!painter || !drawable || drawable->getGeomExtents(ext) != eOk || !ext.isValidExtents())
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

QImage CVyGDIBitmapDevice::Render(const CVyViewDrawInfo& info)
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
    if (!entity.isNull())
      context.DrawEntity(entity.get());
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

CVyGDIDisplayDevice::CVyGDIDisplayDevice(CVyDocument* document, QWidget* parent)
  : CVyDisplayDevice(document, new CVyGDIDisplayContext(parent))
{}

CVyDisplayContext* CVyGDIDisplayFactory::CreateDisplayContext(QWidget* parent, CVyDocument*)
{
  return new CVyGDIDisplayContext(parent);
}

CVyDisplayDevice* CVyGDIDisplayFactory::CreateDisplayDevice(CVyDocument* document, QWidget* parent)
{
  return new CVyGDIDisplayDevice(document, parent);
}
