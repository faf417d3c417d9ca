// The small records of the render framework: view gate, layout paper, pictures and scaling.
#include <QMutexLocker>

#include <cmath>

#include "cvygsviewgate.h"
#include "cvylayoutpaper.h"
#include "cvypicturebase.h"
#include "vyscaleworker.h"

void CVyGsViewGate::SetLineweightToDeviceScale(double scale)
{
  // Zero, negative, infinite and NaN scales are stored as 0, which makes LineweightToPixels answer
  // 1 for any weight.
  m_lineweightToDevice = std::isfinite(scale) && scale > 0.0 ? scale : 0.0;
}

double CVyGsViewGate::LineweightToPixels(int lineweight) const
{
  // At a scale of 0.04, weight 50 gives 2 pixels, while 13 gives 0.52 and is raised to 1. Zero and
  // negative weights are not scaled and also give 1.
  const double pixels = lineweight > 0 ? lineweight * m_lineweightToDevice : 1.0;
  return pixels < 1.0 ? 1.0 : pixels;
}

CVyLayoutPaper::CVyLayoutPaper()
  : m_surroundColor(ODRGB(128, 128, 128)), m_paperColor(ODRGB(255, 255, 255)), m_outlineColor(ODRGB(0, 0, 0)),
    m_shadowColor(ODRGB(64, 64, 64)), m_marginColor(ODRGB(160, 160, 160)),
    m_palette(odcmAcadPalette(ODRGB(255, 255, 255)))
{}

CVyLayoutPaper::~CVyLayoutPaper() = default;

ODCOLORREF CVyLayoutPaper::ConvertColor(const OdCmEntityColor& color) const
{
  if (color.isByColor())
    return ODRGB(color.red(), color.green(), color.blue());
  int index = color.isByACI() ? color.colorIndex() : 7;
  // Indexes outside 1 to 255, such as 0 or 256, name no colour of their own and fall back to 7, as
  // do colours that are neither by value nor by index.
  if (index < 1 || index > 255)
    index = 7;
  return m_palette[index] & 0x00ffffff;
}

CVyPictureBase::~CVyPictureBase() = default;

CVyPicturePtr CVyPictureBase::CreateFromQImage(const QImage& image, const OdGeMatrix3d& viewing)
{
  if (image.isNull())
    return nullptr;
  return CVyPicturePtr(new CVyPictureBase(image, viewing));
}

namespace VyScaleWorker
{
// Negative sizes become 0; run then skips the scaling but still finishes, with a null image.
ScalerTask::ScalerTask(const QImage& picture, int width, int height, bool monochrome, bool immediate)
  : m_source(picture), m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_monochrome(monochrome),
    m_immediate(immediate)
{}

ScalerTask::~ScalerTask() = default;

void ScalerTask::run()
{
  {
    // A task that has finished returns here, without scaling or signalling again. The lock is
    // released before the slow scaling, so GetImage and IsFinished do not wait for it.
    QMutexLocker lock(&m_mutex);
    if (m_finished)
      return;
  }
  QImage scaled;
  if (!m_source.isNull() && m_width > 0 && m_height > 0) {
    // Smooth scaling of line work washes thin lines out; it keeps them as a gray ramp when the
    // picture is first made 8-bit.
    const QImage source =
      m_monochrome && m_source.depth() == 1 ? m_source.convertToFormat(QImage::Format_Grayscale8) : m_source;
    scaled = source.scaled(m_width, m_height, Qt::IgnoreAspectRatio,
                           m_immediate ? Qt::FastTransformation : Qt::SmoothTransformation);
  }
  {
    QMutexLocker lock(&m_mutex);
    // Image and flag change under one lock, so whoever sees the task finished also gets its
    // result.
    m_image = scaled;
    m_finished = true;
  }
  // Emitted after the lock is released, because a directly connected slot may call GetImage, which
  // takes the same mutex.
  emit finished();
}

QImage ScalerTask::GetImage() const
{
  QMutexLocker lock(&m_mutex);
  return m_image;
}

bool ScalerTask::IsFinished() const
{
  QMutexLocker lock(&m_mutex);
  return m_finished;
}

ScalerThread::ScalerThread(QObject* parent) : CVyWorkerThread(parent) {}

ScalerThread::~ScalerThread() = default;

// Returns true only when the filter really changed.
bool Data::ApplyMagFilter(bool smooth)
{
  const OdInt16 wanted = smooth ? kLinear : kNearest;
  if (m_magFilter == wanted)
    return false;
  m_magFilter = wanted;
  return true;
}
} // namespace VyScaleWorker
