/*
 * Draws a drawing space, a single drawable or a raster image into one QImage, which paintEvent
 * then shows centred in the widget. The two CreatePreview methods collect entities and their
 * common box, and paint fits that box into a picture of the widget's current size; LoadPreview
 * takes over or converts ready pixels. Each of the three begins with Destroy, so a failed call
 * leaves the widget blank instead of showing the previous picture. The drawing is not read again
 * when the widget is resized: the stored picture is scaled.
 */
#include "cvypreviewwidget.h"

#include <QPainter>

#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "Ge/GeExtents3d.h"
#include "Gi/GiPalette.h"
#include "OdError.h"
#include "cvygdidisplay.h"
#include "cvyrasterimage.h"

namespace
{
// paint passes the same RGB numbers to the palette, so change both together.
const QColor kBackground(33, 40, 48);

// extents covers the entities that report a valid box, while entities may also hold some that do
// not.
struct Picked
{
  std::vector<OdDbEntityPtr> entities;
  OdGeExtents3d extents;
};

void pick(const OdDbBlockTableRecord* block, Picked& picked)
{
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = OdDbEntity::cast(it->objectId().openObject());
    if (entity.isNull())
      continue;
    OdGeExtents3d box;
    if (entity->getGeomExtents(box) == eOk && box.isValidExtents())
      picked.extents.addExt(box);
    // Added even without a valid box: the entity is still drawn, it just has no say in the
    // fitting.
    picked.entities.push_back(entity);
  }
}

// Paints the entities into a picture of the size, the box (in drawing units) fitted with a margin.
QImage paint(const Picked& picked, OdGeExtents3d box, const QSize& size, bool fillBackground)
{
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it is filled before anything is drawn or returned.
  picture.fill(fillBackground ? kBackground : QColor(Qt::transparent));
  if (!box.isValidExtents())
    return picture;
  // The lower bound prevents a division by zero for flat boxes. A horizontal line has height 0,
  // which makes the vertical scale huge and leaves the width to decide.
  const double width = std::max(box.maxPoint().x - box.minPoint().x, 1e-9);
  const double height = std::max(box.maxPoint().y - box.minPoint().y, 1e-9);
  const double margin = 4.0;
  // The smaller ratio lets both sides fit. A 100 x 50 box in a 408 x 108 picture gives min(400 /
  // 100, 100 / 50) = 2.
  const double scale = std::min((size.width() - 2 * margin) / width, (size.height() - 2 * margin) / height);
  const OdGePoint3d centre = box.minPoint() + (box.maxPoint() - box.minPoint()) / 2.0;
  // Drawing y goes up, device y down.
  OdGeMatrix3d toDevice;
  toDevice.entry[0][0] = scale;
  toDevice.entry[1][1] = -scale;
  // The shift puts the centre of the box in the middle of the picture. With height 108, scale 2
  // and a box from y 0 to 50, the y shift is 54 + 25 * 2 = 104, so y 50 lands on 4 and y 0 on 104,
  // which leaves the margin at both ends.
  toDevice.entry[0][3] = size.width() / 2.0 - centre.x * scale;
  toDevice.entry[1][3] = size.height() / 2.0 + centre.y * scale;
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  CVyGDIContext context(false, &painter);
  context.SetWorldToDevice(toDevice);
  context.SetPalette(odcmAcadPalette(fillBackground ? ODRGB(33, 40, 48) : ODRGB(255, 255, 255)));
  for (const OdDbEntityPtr& entity : picked.entities)
    context.DrawEntity(entity.get());
  return picture;
}
} // namespace

CVyPreviewWidget::CVyPreviewWidget(QWidget* parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("previewWidget"));
}

CVyPreviewWidget::~CVyPreviewWidget() = default;

// A widget not laid out yet, or under 16 pixels in either direction, is too small to draw for; the
// size hint is used instead.
QSize CVyPreviewWidget::pictureSize() const
{
  const QSize own = size();
  return own.width() >= 16 && own.height() >= 16 ? own : sizeHint();
}

// An empty space still succeeds and gives a picture of background alone; false means no database,
// no space record or a read error.
bool CVyPreviewWidget::CreatePreview(OdDbDatabase* database, bool fitExtents, bool fillBackground,
                                     bool activeSpace)
{
  Destroy();
  if (!database)
    return false;
  try {
    const OdDbObjectId spaceId = activeSpace ? database->getActiveLayoutBTRId() : database->getModelSpaceId();
    OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast((spaceId.isNull() ? database->getModelSpaceId() : spaceId).openObject());
    if (space.isNull())
      return false;
    Picked picked;
    pick(space, picked);
    OdGeExtents3d box = picked.extents;
    // The drawing limits, at z 0, stand in when fitting is not wanted or no entity reported a
    // valid box.
    if (!fitExtents || !box.isValidExtents()) {
      const OdGePoint2d low = database->getLIMMIN(), high = database->getLIMMAX();
      box = OdGeExtents3d(OdGePoint3d(low.x, low.y, 0), OdGePoint3d(high.x, high.y, 0));
    }
    m_picture = paint(picked, box, pictureSize(), fillBackground);
    m_entities = static_cast<int>(picked.entities.size());
  } catch (const OdError&) {
    // The error may come after part of the state was set, so picture and count are reset together.
    Destroy();
    return false;
  }
  m_keepAspect = false;
  update();
  return true;
}

bool CVyPreviewWidget::CreatePreviewForDrawable(OdGiDrawable* drawable, bool fillBackground)
{
  Destroy();
  try {
    Picked picked;
    // A block record contributes its entities and an entity just itself; other drawables leave the
    // list empty and end in false, as does an empty block.
    if (auto* block = OdDbBlockTableRecord::cast(drawable).get())
      pick(block, picked);
    else if (OdDbEntityPtr entity = OdDbEntity::cast(drawable)) {
      OdGeExtents3d box;
      if (entity->getGeomExtents(box) == eOk && box.isValidExtents())
        picked.extents.addExt(box);
      picked.entities.push_back(entity);
    }
    if (picked.entities.empty())
      return false;
    m_picture = paint(picked, picked.extents, pictureSize(), fillBackground);
    m_entities = static_cast<int>(picked.entities.size());
  } catch (const OdError&) {
    Destroy();
    return false;
  }
  m_keepAspect = false;
  update();
  return true;
}

bool CVyPreviewWidget::LoadPreview(const OdGiRasterImagePtr& image, bool keepAspect)
{
  Destroy();
  if (image.isNull() || image->pixelWidth() == 0 || image->pixelHeight() == 0)
    return false;
  // An image of this class already holds a QImage, so it skips the depth and size checks and the
  // conversion below.
  if (auto* held = dynamic_cast<CVyRasterImage*>(image.get())) {
    m_picture = held->GetImage();
  } else {
    const OdUInt32 width = image->pixelWidth(), height = image->pixelHeight(), depth = image->colorDepth();
    // The loop below reads whole bytes per channel, so other depths are refused. The limit per
    // side also bounds the picture to 16384 * 16384 * 4 bytes, 1 GiB.
    if ((depth != 24 && depth != 32) || width > 16384 || height > 16384)
      return false;
    std::vector<OdUInt8> row(image->scanLineSize());
    QImage picture(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    const OdUInt32 step = depth / 8;
    for (OdUInt32 y = 0; y < height; ++y) {
      image->scanLines(row.data(), y, 1);
      // Bottom row first.
      auto* out = reinterpret_cast<QRgb*>(picture.scanLine(static_cast<int>(height - 1 - y)));
      // The second condition keeps the read inside the row buffer when a scan line is shorter than
      // width * step.
      for (OdUInt32 x = 0; x < width && (x + 1) * step <= row.size(); ++x) {
        const OdUInt8* pixel = row.data() + x * step;
        // Source bytes come in the order blue, green, red, and alpha at 32 bits; 24-bit pixels
        // become opaque.
        out[x] = qRgba(pixel[2], pixel[1], pixel[0], depth == 32 ? pixel[3] : 255);
      }
    }
    m_picture = picture;
  }
  if (m_picture.isNull())
    return false;
  m_keepAspect = keepAspect;
  update();
  return true;
}

void CVyPreviewWidget::Destroy()
{
  m_picture = QImage();
  m_entities = 0;
  update();
}

void CVyPreviewWidget::paintEvent(QPaintEvent*)
{
  if (m_picture.isNull())
    return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // A 200 x 100 picture in a 300 x 300 widget is scaled to 300 x 150 and placed at (0, 75).
  QSize target = m_picture.size();
  if (m_keepAspect || target != size())
    target.scale(size(), Qt::KeepAspectRatio);
  const QRect where(QPoint((width() - target.width()) / 2, (height() - target.height()) / 2), target);
  painter.drawImage(where, m_picture);
}
