#include "cvygdidisplay.h"
#include "cvyshading.h"

#include "cvydisplaydevice.h"
#include "cvyrasterimages.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPainterPath>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <optional>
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
#include "Gi/GiBaseVectorizer.h"
#include "Gi/GiGeometrySimplifier.h"
#include "Gi/GiTextStyle.h"
#include "Gi/GiVertexData.h"
#include "OdaDefs.h"
#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydocument.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"
#include "cvyentitygeometry.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyselectionsetimplprivate.h"
#include "cvytestutils.h"
#include "cvyuserio.h"
#include "cvyviewimpl.h"

namespace
{
// Pixels per hundredth of a millimetre of line weight on a 96 dpi screen.
constexpr double kLineweightPixels = 96.0 / 2540.0;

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

// Whether the entity's layer is on and thawed.
bool entityShown(const OdDbEntity* entity)
{
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(entity->layerId().openObject());
  return layer.isNull() || (!layer->isOff() && !layer->isFrozen());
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
// What the vectorizer makes of a drawable, painted through the painter in device coordinates:
// strokes with the pen of the geometry's colour and linetype, filled areas with its brush.
// A solid's face of a shaded view, in device coordinates with its depth, lit.
struct ShadedFace
{
  QPolygonF area;
  double depth = 0.0;
  QColor color;
};

class PainterOutput : public OdGiGeometrySimplifier
{
public:
  PainterOutput(QPainter& painter, const OdGeMatrix3d& toDevice) : m_painter(painter), m_toDevice(toDevice) {}
  void setPen(const QPen& pen, bool fill)
  {
    m_pen = pen;
    m_fill = fill;
  }
  // While set, only the solids' faces are taken, into the list, and nothing is painted.
  void collectFaces(std::vector<ShadedFace>* faces, bool smooth)
  {
    m_faces = faces;
    m_smooth = smooth;
  }
  void polylineOut(OdInt32 count, const OdGePoint3d* points) override
  {
    if (count < 1 || !points || m_faces)
      return;
    m_painter.setPen(m_pen);
    m_painter.setBrush(Qt::NoBrush);
    QPolygonF line;
    line.reserve(count);
    for (OdInt32 i = 0; i < count; ++i)
      line << device(m_toDevice, points[i]);
    if (count == 1 || (count == 2 && line[0] == line[1])) {
      m_painter.drawPoint(line[0]);
      return;
    }
    m_painter.drawPolyline(line);
  }
  void polygonOut(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal) override
  {
    if (m_faces)
      return;
    if (!m_fill || count < 3) {
      OdGiGeometrySimplifier::polygonOut(count, points, normal);
      return;
    }
    QPolygonF area;
    area.reserve(count);
    for (OdInt32 i = 0; i < count; ++i)
      area << device(m_toDevice, points[i]);
    QPen edge = m_pen;
    edge.setStyle(Qt::SolidLine);
    m_painter.setPen(edge);
    m_painter.setBrush(QBrush(m_pen.color()));
    m_painter.drawPolygon(area, Qt::OddEvenFill);
    m_painter.setBrush(Qt::NoBrush);
  }
  // A text draws only what can show in the picture: the characters whose cells reach the picture,
  // and a text smaller than a pixel as its baseline. A text of millions of characters would
  // otherwise cost the strokes of all of them, whatever the size of the picture.
  void textProc(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& upVector,
                const OdChar* message, OdInt32 length, bool raw, const OdGiTextStyle* style) override
  {
    if (!message || length <= 0 || m_faces)
      return;
    // The stroke font's advance: 0.6 of a cell's width, times the tracking.
    const double tracking = style && style->trackingPercent() > 0.0 ? style->trackingPercent() : 1.0;
    const OdGeVector3d advance = direction * (0.6 * tracking);
    const QPointF p = device(m_toDevice, position);
    const QPointF step = device(m_toDevice, position + advance) - p;
    const QPointF up = device(m_toDevice, position + upVector) - p;
    const double upPixels = std::hypot(up.x(), up.y());
    const double stepPixels = std::hypot(step.x(), step.y());
    if (!std::isfinite(upPixels) || !std::isfinite(stepPixels) || !std::isfinite(p.x()) || !std::isfinite(p.y()))
      return;
    // The cells' run along the baseline, clipped to the picture widened by a cell's height.
    const QPaintDevice* target = m_painter.device();
    const double margin = upPixels + stepPixels + 1.0;
    const double lo[2] = {-margin, -margin};
    const double hi[2] = {(target ? target->width() : 0) + margin, (target ? target->height() : 0) + margin};
    const double from[2] = {p.x(), p.y()}, along[2] = {step.x(), step.y()};
    double t0 = 0.0, t1 = static_cast<double>(length);
    for (int axis = 0; axis < 2; ++axis) {
      if (std::fabs(along[axis]) < 1e-12) {
        if (from[axis] < lo[axis] || from[axis] > hi[axis])
          return;
        continue;
      }
      double a = (lo[axis] - from[axis]) / along[axis], b = (hi[axis] - from[axis]) / along[axis];
      if (a > b)
        std::swap(a, b);
      t0 = std::max(t0, a);
      t1 = std::min(t1, b);
    }
    if (t0 > t1)
      return;
    const OdInt32 first = static_cast<OdInt32>(std::max(0.0, std::floor(t0) - 1.0));
    const OdInt32 end = static_cast<OdInt32>(std::min(static_cast<double>(length), std::ceil(t1) + 1.0));
    if (end <= first)
      return;
    if (upPixels < 1.0 || stepPixels < 0.25) {
      const OdGePoint3d line[2] = {position + advance * first, position + advance * end};
      polylineOut(2, line);
      return;
    }
    OdGiGeometrySimplifier::textProc(position + advance * first, direction, upVector, message + first, end - first,
                                     raw, style);
  }
  // Faces with a colour per vertex (a gradient fill) blend from the face's first colour to the
  // vertex whose colour differs most from it; other shells go face by face as ever.
  void generateShellFaces(OdInt32 size, const OdInt32* faces) override
  {
    const OdGiVertexData* data = vertexData();
    const OdGePoint3d* points = vertexDataList();
    const OdInt32 count = vertexDataCount();
    if (data && data->normals()) {
      // A solid's faces: taken for a shaded view, left out of a wireframe one.
      if (m_faces && points && faces)
        takeFaces(points, count, size, faces);
      return;
    }
    if (m_faces)
      return;
    if (!data || !data->trueColors() || !points || !faces) {
      OdGiGeometrySimplifier::generateShellFaces(size, faces);
      return;
    }
    const auto colorOf = [data](OdInt32 v) {
      const OdCmEntityColor& c = data->trueColors()[v];
      return QColor(c.red(), c.green(), c.blue());
    };
    for (OdInt32 i = 0; i < size;) {
      const OdInt32 n = std::abs(faces[i]);
      const bool hole = faces[i] < 0;
      if (n == 0 || n > size - i - 1)
        break;
      const OdInt32* face = faces + i + 1;
      i += 1 + n;
      if (hole || n < 3 || std::any_of(face, face + n, [count](OdInt32 v) { return v < 0 || v >= count; }))
        continue;
      QPolygonF area;
      for (OdInt32 k = 0; k < n; ++k)
        area << device(m_toDevice, points[face[k]]);
      const QColor first = colorOf(face[0]);
      OdInt32 far = face[0];
      int most = -1;
      for (OdInt32 k = 1; k < n; ++k) {
        const QColor c = colorOf(face[k]);
        const int d = std::abs(c.red() - first.red()) + std::abs(c.green() - first.green()) +
                      std::abs(c.blue() - first.blue());
        if (d > most) {
          most = d;
          far = face[k];
        }
      }
      QLinearGradient blend(device(m_toDevice, points[face[0]]), device(m_toDevice, points[far]));
      blend.setColorAt(0.0, first);
      blend.setColorAt(1.0, colorOf(far));
      m_painter.setPen(Qt::NoPen);
      m_painter.setBrush(QBrush(blend));
      m_painter.drawPolygon(area, Qt::OddEvenFill);
      m_painter.setBrush(Qt::NoBrush);
    }
  }
  void rasterImageProc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* image) override
  {
    if (m_faces)
      return;
    const QImage picture = VyQImageFromRaster(image);
    if (picture.isNull())
      return;
    m_painter.save();
    m_painter.setTransform(VyRasterImagePlacement(m_toDevice, origin, u, v, picture.height()), true);
    m_painter.drawImage(QPointF(0, 0), picture);
    m_painter.restore();
  }

private:
  // Lit in world coordinates (the light stands still in the world, as in the OpenGL views); the
  // depth is the eye's, which the device matrix keeps in z.
  void takeFaces(const OdGePoint3d* points, OdInt32 count, OdInt32 size, const OdInt32* faces)
  {
    const QColor ink = m_pen.color();
    const ODCOLORREF base = ODRGB(OdUInt8(ink.red()), OdUInt8(ink.green()), OdUInt8(ink.blue()));
    for (const vyshading::Triangle& t : vyshading::ShellTriangles(points, count, size, faces)) {
      ShadedFace face;
      double depth = 0.0;
      for (const OdGePoint3d& corner : t.corners) {
        face.area << device(m_toDevice, corner);
        depth += (m_toDevice * corner).z;
      }
      face.depth = depth / 3.0;
      // The painter fills a face in one colour: the smooth normals' mean for a smooth view.
      const OdGeVector3d n = m_smooth ? t.smooth[0] + t.smooth[1] + t.smooth[2] : t.flat;
      face.color = toQColor(vyshading::Lit(base, n));
      m_faces->push_back(std::move(face));
    }
  }

  QPainter& m_painter;
  OdGeMatrix3d m_toDevice;
  QPen m_pen;
  bool m_fill = false;
  std::vector<ShadedFace>* m_faces = nullptr;
  bool m_smooth = false;
};

// The vectorizer of the painter devices: it sets the output's pen whenever the traits change.
class PainterVectorizer : public OdGiBaseVectorizer
{
public:
  PainterVectorizer(QPainter& painter, const OdGeMatrix3d& toDevice, const ODCOLORREF* palette,
                    OdDbDatabase* db)
    : m_output(painter, toDevice), m_palette(palette)
  {
    m_context = OdRxObjectImpl<OdGiContextForDbDatabase>::createObject();
    m_context->setDatabase(db);
    setContext(m_context.get());
    setOutput(&m_output);
    // Chords within half a pixel of their curves.
    const double pixelsPerUnit = std::fabs(toDevice.scale());
    m_pixelsPerUnit = pixelsPerUnit > 0.0 ? pixelsPerUnit : 1.0;
    m_output.setDeviation(0.5 / m_pixelsPerUnit);
    // Repeated geometry draws what lies on the painter's device.
    if (const QPaintDevice* target = painter.device()) {
      m_window.emplace(toDevice, target->width(), target->height());
      setDrawWindow(&*m_window);
    }
  }
  void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
  // The ink of drawables that set no colour of their own (trackers).
  void setDefaultInk(const QColor& ink) { m_ink = ink; }
  // Pixels per hundredth of a millimetre of line weight; 0 draws every stroke a pixel wide.
  void setLineweightScale(double scale) { m_lineweightScale = scale; }
  void setOffScreen(const std::vector<OdDbObjectId>* ids) { m_offScreen = ids; }
  // Every stroke in this colour (the view's single-colour mode).
  void setSingleInk(const QColor& ink) { m_single = ink; }
  const QColor& singleInk() const { return m_single; }
  // The solids' faces of the drawables drawn, taken into the list instead of painted.
  void collectFaces(std::vector<ShadedFace>* faces, bool smooth)
  {
    setRegenType(kOdGiHideOrShadeCommand);
    m_output.collectFaces(faces, smooth);
  }

  // What is off the picture is left out wherever it is drawn, within a block too.
  void draw(const OdGiDrawable* drawable) override
  {
    if (!m_offScreen || !VyIsOffScreen(*m_offScreen, drawable))
      OdGiBaseVectorizer::draw(drawable);
  }

protected:
  void onTraitsModified() override
  {
    const OdGiEffectiveTraits& traits = effectiveTraits();
    QColor color = m_ink;
    if (traits.color.isByColor())
      color = QColor(traits.color.red(), traits.color.green(), traits.color.blue());
    else if (traits.color.isByACI()) {
      int index = std::abs(traits.color.colorIndex());
      if (index < 1 || index > 255)
        index = 7;
      if (m_palette)
        color = toQColor(m_palette[index]);
      else if (index != 7)
        color = QColor(traits.color.red(), traits.color.green(), traits.color.blue());
    }
    if (m_single.isValid())
      color = m_single;
    QPen pen(color);
    pen.setCosmetic(true);
    if (m_lineweightScale > 0.0 && traits.lineWeight > 0 && traits.lineWeight * m_lineweightScale > 1.0)
      pen.setWidthF(traits.lineWeight * m_lineweightScale);
    if (m_highlighted || traits.dashed)
      pen.setStyle(Qt::DashLine);
    else
      applyLinetype(pen, traits);
    m_output.setPen(pen, traits.fillType == kOdGiFillAlways);
  }

private:
  // The linetype's dashes in pixels; a pattern too fine to see draws continuous.
  void applyLinetype(QPen& pen, const OdGiEffectiveTraits& traits)
  {
    if (traits.linetype.isNull())
      return;
    const std::vector<double> pattern = m_context->linetypePattern(traits.linetype);
    if (pattern.empty())
      return;
    double scale = traits.linetypeScale * m_pixelsPerUnit;
    if (OdDbDatabase* db = m_context->database())
      scale *= db->getLTSCALE() > 0.0 ? db->getLTSCALE() : 1.0;
    QVector<qreal> dashes;
    double total = 0.0;
    bool wantDash = true;
    for (double length : pattern) {
      const bool dash = length >= 0.0;
      const double pixels = std::max(std::fabs(length) * scale, dash ? 1.0 : 0.0);
      total += pixels;
      if (dashes.isEmpty() && !dash) {
        dashes << 0.0;
        wantDash = true;
      }
      if (dash == wantDash) {
        dashes << pixels;
        wantDash = !wantDash;
      } else {
        dashes.back() += pixels;
      }
    }
    if (dashes.size() % 2)
      dashes << 1.0;
    if (total < 4.0 || total > 1e5)
      return;
    for (qreal& d : dashes)
      d = std::max<qreal>(d, 1.0);
    pen.setDashPattern(dashes);
  }

  PainterOutput m_output;
  OdGiContextForDbDatabasePtr m_context;
  const ODCOLORREF* m_palette;
  double m_pixelsPerUnit = 1.0;
  bool m_highlighted = false;
  QColor m_ink = Qt::white;
  double m_lineweightScale = 0.0;
  const std::vector<OdDbObjectId>* m_offScreen = nullptr;
  QColor m_single;
  std::optional<OdGiDrawWindow> m_window;
};
} // namespace

void CVyGDIContext::DrawDrawable(OdGiDrawable* drawable, const OdGeMatrix3d& xform, int decoration, bool flag)
{
  CVyTrackerContext::DrawDrawable(drawable, xform, decoration, flag);
  QPainter* painter = GetPainter();
  if (!painter || !drawable)
    return;
  PainterVectorizer draw(*painter, m_worldToDevice * xform, m_palette, nullptr);
  draw.setDefaultInk(m_palette ? toQColor(m_palette[7]) : QColor(Qt::black));
  draw.setHighlighted(decoration == kHighlighted);
  if (draw.doDraw(drawable))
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

namespace
{
// The entity through the vectorizer; one that draws nothing of its own (a class the graphics
// system does not know) shows its outline when it is to be seen at all.
void paintEntity(PainterVectorizer& draw, QPainter& painter, const OdGeMatrix3d& m, const ODCOLORREF* palette,
                 const OdDbEntity* entity, bool highlighted)
{
  draw.setHighlighted(highlighted);
  if (draw.doDraw(entity))
    return;
  if (entity->visibility() == OdDb::kInvisible || !entityShown(entity))
    return;
  QPen pen(draw.singleInk().isValid() ? draw.singleInk() : entityColor(entity, palette));
  pen.setCosmetic(true);
  if (highlighted)
    pen.setStyle(Qt::DashLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  for (const vyrender::Segment& s : vyrender::outlineOf(entity))
    painter.drawLine(device(m, OdGePoint3d(s.a.x, s.a.y, 0)), device(m, OdGePoint3d(s.b.x, s.b.y, 0)));
}
} // namespace

void CVyGDIContext::DrawEntity(const OdDbEntity* entity, int decoration)
{
  QPainter* painter = GetPainter();
  if (!painter || !entity)
    return;
  PainterVectorizer draw(*painter, m_worldToDevice, m_palette, entity->database());
  draw.setDefaultInk(m_palette ? toQColor(m_palette[7]) : QColor(Qt::black));
  draw.setLineweightScale(m_lineweightScale);
  draw.setOffScreen(m_offScreen);
  if (m_singleColor >= 0)
    draw.setSingleInk(toQColor(static_cast<ODCOLORREF>(m_singleColor)));
  paintEntity(draw, *painter, m_worldToDevice, m_palette, entity, decoration == kHighlighted);
}

QImage CVyGDIBitmapDevice::Render(const CVyViewDrawInfo& info) { return Render(info, nullptr); }

namespace
{
// A shaded view's faces of solids, far ones first, under the drawing's strokes.
void paintShadedFaces(QPainter& painter, const CVyViewDrawInfo& info, const OdDbBlockTableRecord& space,
                      const ODCOLORREF* palette)
{
  std::vector<ShadedFace> faces;
  PainterVectorizer collect(painter, info.GetWorldToDevice(), palette, info.m_database);
  collect.setDefaultInk(toQColor(palette[7]));
  collect.setOffScreen(&info.m_offScreen);
  if (info.m_singleColor >= 0)
    collect.setSingleInk(toQColor(static_cast<ODCOLORREF>(info.m_singleColor)));
  collect.collectFaces(&faces, vyshading::IsSmooth(info.m_renderMode));
  for (OdDbObjectIteratorPtr it = space.newIterator(); !it->done(); it->step()) {
    if (info.IsOffScreen(it->objectId()))
      continue;
    if (OdDbEntityPtr entity = it->entity(); !entity.isNull())
      collect.doDraw(entity.get());
  }
  std::stable_sort(faces.begin(), faces.end(),
                   [](const ShadedFace& a, const ShadedFace& b) { return a.depth < b.depth; });
  for (const ShadedFace& face : faces) {
    // The face's own colour round its edge too: no seams between the triangles of a face.
    QPen edge(face.color);
    edge.setCosmetic(true);
    painter.setPen(edge);
    painter.setBrush(QBrush(face.color));
    painter.drawPolygon(face.area);
  }
  painter.setBrush(Qt::NoBrush);
}

QImage renderSpace(const CVyViewDrawInfo& info, const std::vector<OdDbObjectId>* highlighted,
                   const OdDbObjectId& spaceId)
{
  if (info.m_width <= 0 || info.m_height <= 0)
    return QImage();
  QImage image(info.m_width, info.m_height, QImage::Format_ARGB32_Premultiplied);
  const ODCOLORREF* palette =
    info.m_palette.size() == 256 ? info.m_palette.data() : odcmAcadPalette(info.m_background);
  image.fill(toQColor(palette[0]));
  if (info.m_noOutput || !info.m_database)
    return image;
  const OdDbObjectId id = spaceId.isNull() ? info.m_database->getModelSpaceId() : spaceId;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(id.openObject());
  if (space.isNull())
    return image;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // One vectorizer for the whole picture.
  const OdGeMatrix3d toDevice = info.GetWorldToDevice();
  // The grid first: the drawing lies over it.
  if (id == info.m_database->getModelSpaceId())
    CVyDisplayDevice::PaintGrid(painter, info);
  if (vyshading::IsShaded(info.m_renderMode) && id == info.m_database->getModelSpaceId())
    paintShadedFaces(painter, info, *space, palette);
  PainterVectorizer draw(painter, toDevice, palette, info.m_database);
  draw.setDefaultInk(toQColor(palette[7]));
  draw.setOffScreen(&info.m_offScreen);
  if (info.m_singleColor >= 0)
    draw.setSingleInk(toQColor(static_cast<ODCOLORREF>(info.m_singleColor)));
  // Line weights in the pixels of a 96 dpi screen.
  if (info.m_drawMode & CVyViewDrawInfo::kDrawLineweights)
    draw.setLineweightScale(kLineweightPixels);
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    if (info.IsOffScreen(it->objectId()))
      continue;
    OdDbEntityPtr entity = it->entity();
    if (entity.isNull())
      continue;
    const bool lit = highlighted && std::find(highlighted->begin(), highlighted->end(), it->objectId()) !=
                                      highlighted->end();
    paintEntity(draw, painter, toDevice, palette, entity.get(), lit);
  }
  return image;
}
} // namespace

void VyPaintShadedFaces(QPainter& painter, const CVyViewDrawInfo& info)
{
  if (!vyshading::IsShaded(info.m_renderMode) || !info.m_database || info.m_noOutput)
    return;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(info.m_database->getModelSpaceId().openObject());
  if (space.isNull())
    return;
  const ODCOLORREF* palette =
    info.m_palette.size() == 256 ? info.m_palette.data() : odcmAcadPalette(info.m_background);
  paintShadedFaces(painter, info, *space, palette);
}

QImage CVyGDIBitmapDevice::RenderSpace(const CVyViewDrawInfo& info, const OdDbObjectId& spaceId)
{
  return renderSpace(info, nullptr, spaceId);
}

QImage CVyGDIBitmapDevice::Render(const CVyViewDrawInfo& info, const std::vector<OdDbObjectId>* highlighted)
{
  return renderSpace(info, highlighted, OdDbObjectId());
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

void CVyGDIDrawingWindow::RequestUpdate()
{
  // Every line a script draws asks for a repaint; one pending request serves them all, and each
  // update() costs its region arithmetic.
  if (m_updateAsked)
    return;
  m_updateAsked = true;
  update();
}

bool CVyGDIDrawingWindow::isActiveDocument() const
{
  return m_device && m_device->GetVyDocument() && m_device->GetVyDocument() == ACTIVE_DOCUMENT();
}

bool CVyGDIDrawingWindow::forward(QEvent* event)
{
  CVyDocument* document = m_device ? m_device->GetVyDocument() : nullptr;
  if (!CVyInputPointManagerImpl::DeliverWindowEvent(
        document, event, [this] { return m_device != nullptr; }, [this] { m_device->invalidate(); }))
    return false;
  // Trackers follow the pointer; the cross-hair too.
  if (m_device)
    update();
  return true;
}

void CVyGDIDrawingWindow::paintEvent(QPaintEvent*)
{
  m_updateAsked = false;
  QPainter painter(this);
  if (!m_device) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  const ODCOLORREF* palette = m_device->GetPalette();
  // Where nothing is shown (a batch run without a display) nobody sees the picture: a large
  // drawing would paint for seconds. The device paints when its picture is asked for.
  if (!CVyTestUtils::IsGUIEnabled()) {
    painter.fillRect(rect(), toQColor(palette[0]));
    return;
  }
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
  // Escape while no command runs and nothing is typed belongs to the trackers (it empties the
  // pick-first set), and so does Ctrl alone (a grip edit's next mode). Every other key goes on
  // through the document window to the command line.
  if (isActiveDocument() &&
      CVyInputPointManagerImpl::KeyBelongsToTrackers(m_device->GetVyDocument(), event) && forward(event)) {
    event->accept();
    return;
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
    m_window->RequestUpdate();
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
