#pragma once

#include <QImage>

#include <mutex>

#include "cvyexportsettings.h"
#include "exportkit_export.h"

class CVyPlPlotInfo;
class QGraphicsEffect;

// The device side of a print preview: which paper and resolution the device gives for the
// settings, the screen the preview is shown on, and the last full-resolution page picture.
class EXPORTKIT_EXPORT CVyPreviewPlotter
{
public:
  // The resolution of the preview device for paper in millimetres or inches.
  static constexpr double kDeviceDpi = 150.0;

  // The validated settings' paper (rotated as they plot; ISO A4 when they name none) and the
  // device resolution.
  void ComputeCompatiblePaper(const CVyPlPlotInfo& info, CVyExportSettings::Paper& paper,
                              CVyExportSettings::DPI& dpi);
  CVyExportSettings::DPI GetCompatibleDeviceDPI() const;
  // Screen resolution x and y, then its width and height in pixels (1920 by 1080 without a screen).
  void GetScreenParameters(unsigned& dpiX, unsigned& dpiY, unsigned& width, unsigned& height) const;
  // The page at full resolution once one has been rendered; null before.
  QImage* GetImage();
  void SetImage(const QImage& image);
  // The image drawn with a graphics effect, on a transparent ground grown by extent on each side.
  static QImage applyEffectToImage(const QImage& image, QGraphicsEffect* effect, int extent);

private:
  CVyExportSettings::DPI m_dpi{kDeviceDpi, kDeviceDpi};
  QImage m_image;
  mutable std::mutex m_mutex;
};
