/*
 * Supplies what a preview needs from a plotter: paper size and resolution, screen figures, the
 * current page image and graphics effects on images. The image and the resolution are shared state
 * under one mutex, as the image is set from a render thread. Paper falls back to ISO A4 when there
 * are no validated settings or they give no positive size.
 */
#include "cvypreviewplotter.h"

#include <QGraphicsEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <utility>

#include "DbPlotSettings.h"
#include "cvyplplotinfo.h"

namespace
{
constexpr double kA4Width = 210.0, kA4Height = 297.0;
} // namespace

void CVyPreviewPlotter::ComputeCompatiblePaper(const CVyPlPlotInfo& info, CVyExportSettings::Paper& paper,
                                               CVyExportSettings::DPI& dpi)
{
  double width = 0.0, height = 0.0;
  OdDbPlotSettings::PlotRotation rotation = OdDbPlotSettings::k0degrees;
  if (OdDbPlotSettingsPtr settings = info.validatedSettings()) {
    settings->getPlotPaperSize(width, height);
    rotation = settings->plotRotation();
  }
  if (!(width > 0.0 && height > 0.0)) {
    width = kA4Width;
    height = kA4Height;
  }
  // A quarter turn swaps the sides: 210 x 297 becomes 297 x 210.
  if (rotation == OdDbPlotSettings::k90degrees || rotation == OdDbPlotSettings::k270degrees)
    std::swap(width, height);
  paper.size = QSizeF(width, height);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_dpi = {kDeviceDpi, kDeviceDpi};
  dpi = m_dpi;
}

CVyExportSettings::DPI CVyPreviewPlotter::GetCompatibleDeviceDPI() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_dpi;
}

void CVyPreviewPlotter::GetScreenParameters(unsigned& dpiX, unsigned& dpiY, unsigned& width,
                                            unsigned& height) const
{
  // These values stand when there is no primary screen, and the size also when the screen reports
  // an empty one.
  dpiX = dpiY = 96;
  width = 1920;
  height = 1080;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    dpiX = static_cast<unsigned>(screen->logicalDotsPerInchX());
    dpiY = static_cast<unsigned>(screen->logicalDotsPerInchY());
    const QSize size = screen->size();
    if (size.width() > 0 && size.height() > 0) {
      width = static_cast<unsigned>(size.width());
      height = static_cast<unsigned>(size.height());
    }
  }
}

QImage* CVyPreviewPlotter::GetImage()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_image.isNull() ? nullptr : &m_image;
}

void CVyPreviewPlotter::SetImage(const QImage& image)
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_image = image;
}

QImage CVyPreviewPlotter::applyEffectToImage(const QImage& image, QGraphicsEffect* effect, int extent)
{
  if (image.isNull())
    return QImage();
  // A negative margin counts as none.
  extent = std::max(extent, 0);
  QGraphicsScene scene;
  auto* item = new QGraphicsPixmapItem(QPixmap::fromImage(image));
  item->setGraphicsEffect(effect); // the item owns the effect from here
  scene.addItem(item);
  // The margin leaves room for effects that reach past the image. With extent 10, a 100 x 50 image
  // gives a 120 x 70 result.
  QImage result(image.size() + QSize(2 * extent, 2 * extent), QImage::Format_ARGB32_Premultiplied);
  result.fill(Qt::transparent);
  QPainter painter(&result);
  // The empty target rectangle means the whole result. The source starts at (-extent, -extent),
  // which puts the image in the middle at its original scale.
  scene.render(&painter, QRectF(), QRectF(-extent, -extent, result.width(), result.height()));
  return result;
}
