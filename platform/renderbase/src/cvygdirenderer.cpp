/*
 * Draws a database's model space into a QImage with QPainter, one pass at a time. The display
 * device's RenderPicture opens a pass on its renderer, walks the entities, closes the pass and
 * takes the finished image. BeginUpdate creates the image and the painter on it, EndUpdate
 * destroys the painter, and TakePicture hands the image over, so the calls must come in that
 * order. The painter doubles as the sign that there is something to draw on: the drawing methods
 * test it and do nothing without it.
 */
#include "cvygdirenderer.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "DbBlockTableRecord.h"
#include "cvydisplaydevice.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "cvydocument.h"
#include "cvygdidisplay.h"
#include "cvyviewimpl.h"
#include "cvyrendertrace.h"

namespace
{
// Alpha stays at QColor's default of 255, so the fills and pens made from it are opaque.
QColor toQColor(ODCOLORREF c) { return QColor(ODGETRED(c), ODGETGREEN(c), ODGETBLUE(c)); }

} // namespace

CVyGDIRenderer::CVyGDIRenderer(bool forTrackers) : CVyGsMetafileContext(forTrackers) {}

CVyGDIRenderer::~CVyGDIRenderer() = default;

void CVyGDIRenderer::BeginUpdate(const CVyViewDrawInfo& info)
{
  // A nested call goes to the base alone, so the picture, painter and entity count of the outer
  // pass survive.
  if (IsUpdating()) {
    CVyGsMetafileContext::BeginUpdate(info);
    return;
  }
  CVyGsMetafileContext::BeginUpdate(info);
  m_entities = 0;
  m_picture = QImage();
  // The pass is already open here, but with no painter. DrawEntity still counts entities in such a
  // pass; nothing is painted.
  if (info.m_width <= 0 || info.m_height <= 0)
    return;
  m_picture = QImage(info.m_width, info.m_height, QImage::Format_ARGB32_Premultiplied);
  // Only a palette of exactly 256 entries is used; any other size falls back to the stock one for
  // this background. Entry 0 is the colour the picture is filled with.
  const ODCOLORREF* palette =
    info.m_palette.size() == 256 ? info.m_palette.data() : odcmAcadPalette(info.m_background);
  m_picture.fill(toQColor(palette[0]));
  m_painter = std::make_unique<QPainter>(&m_picture);
  m_painter->setRenderHint(QPainter::Antialiasing, false);
  // The grid first: the drawing lies over it. Trackers lie over the drawing: never with it.
  if (!IsForTrackers()) {
    CVyDisplayDevice::PaintGrid(*m_painter, info);
    VyPaintShadedFaces(*m_painter, info);
  }
}

void CVyGDIRenderer::EndUpdate()
{
  // Read before the base call, which may change the answer. The painter goes only if a pass was
  // open.
  const bool ending = IsUpdating();
  CVyGsMetafileContext::EndUpdate();
  if (ending)
    m_painter.reset();
}

void CVyGDIRenderer::ClearBackground(ODCOLORREF color)
{
  if (m_painter)
    m_painter->fillRect(m_picture.rect(), toQColor(color));
}

QImage CVyGDIRenderer::TakePicture()
{
  // QImage shares its pixels, so this copy is cheap, and clearing the member leaves the renderer
  // with no hold on them. Call it after EndUpdate: a QPainter must not outlive the image it paints
  // on.
  QImage picture = m_picture;
  m_picture = QImage();
  return picture;
}

// Returns false only outside a pass or for a null entity. With no painter or with output turned
// off, the entity is counted and true is returned, though nothing is drawn.
bool CVyGDIRenderer::DrawEntity(const OdDbEntity* entity, bool highlighted)
{
  if (!IsUpdating()) {
    fault("an entity drawn outside a pass");
    return false;
  }
  if (!entity)
    return false;
  ++m_entities;
  if (!m_painter || GetViewDrawInfo().m_noOutput)
    return true;
  const CVyViewDrawInfo& info = GetViewDrawInfo();
  CVyGDIContext context(IsForTrackers(), m_painter.get());
  context.SetOffScreen(&info.m_offScreen);
  // A view in one colour (a comparison's result over it) draws the drawing in that colour.
  context.SetSingleColor(info.m_singleColor);
  CVyGsMatrixCalculator& matrices = GetVyGsMatrixCalculator();
  matrices.UpdateModelToWorldMatrix();
  // The right-hand matrix applies first: model to world, then world to device. The model matrix is
  // refreshed just above so that the product uses the current one.
  context.SetWorldToDevice(info.GetWorldToDevice() * matrices.GetModelToWorldMatrix());
  context.SetPalette(info.m_palette.size() == 256 ? info.m_palette.data()
                                                  : odcmAcadPalette(info.m_background));
  // Line weights in the pixels of the view's gate.
  if (info.m_drawMode & CVyViewDrawInfo::kDrawLineweights)
    context.SetLineweightScale(GetVyViewGate().GetLineweightToDeviceScale());
  context.DrawEntity(entity, highlighted ? CVyGDIContext::kHighlighted : CVyGDIContext::kPlain);
  return true;
}

// Callers must have checked m_painter, which is used here untested.
void CVyGDIRenderer::applyPen()
{
  QPen pen(toQColor(GetOutputColor()));
  // A cosmetic pen keeps its width in pixels whatever transform the painter has.
  pen.setCosmetic(true);
  const double width = GetVyGsTraitsCalculator().GetPenWidth(&GetVyViewGate());
  // Widths up to 1 keep the pen's default: 0.6 changes nothing, while 2.5 gives a 2.5 pixel line.
  if ((GetViewDrawInfo().m_drawMode & CVyViewDrawInfo::kDrawLineweights) && width > 1.0)
    pen.setWidthF(width);
  if (IsHighlighted())
    pen.setStyle(Qt::DashLine);
  m_painter->setPen(pen);
}

// Fewer than two points make no line. Only x and y are used; z is dropped.
void CVyGDIRenderer::polylineOut(OdInt32 count, const OdGePoint3d* points)
{
  if (!m_painter || count < 2 || !points)
    return;
  QPolygonF line;
  for (OdInt32 i = 0; i < count; ++i)
    line << QPointF(points[i].x, points[i].y);
  applyPen();
  m_painter->setBrush(Qt::NoBrush);
  m_painter->drawPolyline(line);
}

void CVyGDIRenderer::triangleOut(const OdGePoint3d* points)
{
  if (!m_painter || !points)
    return;
  QPolygonF triangle;
  for (int i = 0; i < 3; ++i)
    triangle << QPointF(points[i].x, points[i].y);
  // With no outline, the triangle is fill alone, so neighbouring ones show no edges between them.
  // Highlighting does not alter it, unlike lines.
  m_painter->setPen(Qt::NoPen);
  m_painter->setBrush(toQColor(GetOutputColor()));
  m_painter->drawPolygon(triangle);
}

void CVyGDIRenderer::pointOut(const OdGePoint3d& point)
{
  if (!m_painter)
    return;
  applyPen();
  m_painter->drawPoint(QPointF(point.x, point.y));
}

CVyGDIDisplayDevice::CVyGDIDisplayDevice(CVyDocument* document, QWidget* parent)
  : CVyGDIDisplayDevice(document, new CVyGDIDisplayContext(parent))
{}

// The renderer is made as a non-tracker one, so its passes paint the grid and shaded faces before
// the entities.
CVyGDIDisplayDevice::CVyGDIDisplayDevice(CVyDocument* document, CVyDisplayContext* context)
  : CVyDisplayDevice(document, context), m_renderer(std::make_unique<CVyGDIRenderer>(false))
{}

CVyGDIDisplayDevice::~CVyGDIDisplayDevice() = default;

QImage CVyGDIDisplayDevice::RenderPicture(const CVyViewDrawInfo& info, CVyViewImpl* view,
                                          const std::vector<OdDbObjectId>* highlighted)
{
  if (info.m_width <= 0 || info.m_height <= 0)
    return QImage();
  // A pass left open by an exception would refuse every later one.
  struct PassScope
  {
    CVyGDIDisplayDevice& device;
    // Runs on every exit after this point. After a normal EndUpdate the pass should be closed
    // already, leaving just the updating flag to clear.
    ~PassScope()
    {
      if (device.m_renderer->IsUpdating())
        device.m_renderer->EndUpdate();
      device.SetSceneUpdatingActive(false);
    }
  } scope{*this};
  SetSceneUpdatingActive(true);
  m_renderer->AdjustBeforeUpdate(this, info, view);
  m_renderer->BeginUpdate(info);
  // With no database or with output off, space stays null and the pass yields just the background
  // and what BeginUpdate painted.
  OdDbBlockTableRecordPtr space =
    info.m_database && !info.m_noOutput
      ? OdDbBlockTableRecord::cast(info.m_database->getModelSpaceId().openObject())
      : OdDbBlockTableRecordPtr();
  if (!space.isNull())
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      // Tested by id, before the entity is opened, so skipped ones cost little.
      if (info.IsOffScreen(it->objectId()))
        continue;
      OdDbEntityPtr entity = it->entity();
      if (entity.isNull())
        continue;
      // A linear search for each entity: 1,000 entities against 50 highlighted ids can take 50,000
      // comparisons. A null list highlights nothing.
      const bool lit = highlighted && std::find(highlighted->begin(), highlighted->end(), it->objectId()) !=
                                        highlighted->end();
      m_renderer->DrawEntity(entity.get(), lit);
    }
  // Closed explicitly rather than left to the scope, because the painter must be gone before
  // TakePicture.
  m_renderer->EndUpdate();
  if (VyRenderTraceOn())
    std::fprintf(stderr, "noru: render pass %d: %dx%d, %d entities, %d draw hooks\n",
                 m_renderer->GetPassCount(), info.m_width, info.m_height, m_renderer->GetEntitiesDrawn(),
                 GetDrawHookCount());
  QImage picture = m_renderer->TakePicture();
  // The view keeps the picture with the matrix it was made with (shared, not copied).
  if (view)
    view->SetLastCompletePicture(CVyPictureBase::CreateFromQImage(picture, info.GetWorldToDevice()));
  return picture;
}
