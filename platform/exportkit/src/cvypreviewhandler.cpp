#include "cvypreviewhandler.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbLayout.h"
#include "Ge/GeExtents3d.h"
#include "OdError.h"
#include "cvygdidisplay.h"
#include "cvypreviewplotter.h"
#include "cvyrenderthreadbase.h"
#include "cvyviewdrawinfo.h"

namespace
{
std::atomic<CVyPrintViewDrawer*> g_printViewDrawer{nullptr};
// Beyond this many pixels the page is drawn smaller and the sharpest level is scaled up from it.
constexpr double kMaxPagePixels = 24.0e6;
} // namespace

CVyPrintViewDrawer::~CVyPrintViewDrawer() = default;

void CVyPrintViewDrawer::Install(CVyPrintViewDrawer* drawer) { g_printViewDrawer.store(drawer); }

CVyPrintViewDrawer* CVyPrintViewDrawer::Installed() { return g_printViewDrawer.load(); }

class CVyPreviewRenderThread : public CVyRenderThreadBase
{
public:
  explicit CVyPreviewRenderThread(CVyPreviewHandler* handler) : m_handler(handler) {}
  ~CVyPreviewRenderThread() override
  {
    requestInterruption();
    m_handler->m_changed.notify_all();
    stopRendering();
  }

protected:
  void render() override
  {
    CVyPreviewHandler::Request request{};
    while (!isInterruptionRequested()) {
      if (!m_handler->takeRequest(request))
        continue;
      const QImage& page = m_handler->m_page;
      const QSize full = m_handler->m_fullSize;
      const QSize size(std::max(1, static_cast<int>(std::lround(full.width() * request.scale))),
                       std::max(1, static_cast<int>(std::lround(full.height() * request.scale))));
      const QImage image =
        page.scaled(size, Qt::IgnoreAspectRatio,
                    request.type == kPreviewQuick ? Qt::FastTransformation : Qt::SmoothTransformation);
      if (isInterruptionRequested())
        break;
      if (request.level == 0 && request.type == kPreviewFinal && m_handler->m_plotter)
        m_handler->m_plotter->SetImage(image);
      emit m_handler->on_preview_task_finished(CVyRenderThreadResult(request.level, image));
    }
  }

private:
  CVyPreviewHandler* m_handler;
};

CVyPreviewHandler::CVyPreviewHandler(CVyPreviewPlotter* plotter, QObject* parent)
  : QObject(parent), m_plotter(plotter)
{
  qRegisterMetaType<CVyRenderThreadResult>("CVyRenderThreadResult");
}

CVyPreviewHandler::~CVyPreviewHandler() { abortRender(true); }

bool CVyPreviewHandler::takeRequest(Request& request)
{
  std::unique_lock<std::mutex> lock(m_mutex);
  if (m_requests.empty())
    m_changed.wait_for(lock, std::chrono::milliseconds(50));
  if (m_requests.empty())
    return false;
  request = m_requests.front();
  m_requests.pop_front();
  return true;
}

void CVyPreviewHandler::beginRender(unsigned long level, OdDbPlotSettings& settings,
                                    CVyPreviewParameters& params, double scale, QObject* /*receiver*/,
                                    PreviewType type)
{
  if (!(scale > 0.0) || !std::isfinite(scale))
    return;
  if (m_page.isNull()) {
    // The drawing is read here, on the caller's thread; the render thread only scales.
    double width = 0.0, height = 0.0;
    settings.getPlotPaperSize(width, height);
    const OdDbPlotSettings::PlotPaperUnits units = settings.plotPaperUnits();
    if (!(width > 0.0 && height > 0.0)) {
      width = 210.0;
      height = 297.0;
    }
    if (settings.plotRotation() == OdDbPlotSettings::k90degrees ||
        settings.plotRotation() == OdDbPlotSettings::k270degrees)
      std::swap(width, height);
    const double toPixels = units == OdDbPlotSettings::kPixels ? 1.0 : CVyPreviewPlotter::kDeviceDpi / 25.4;
    m_fullSize = QSize(std::max(1, static_cast<int>(std::lround(width * toPixels))),
                       std::max(1, static_cast<int>(std::lround(height * toPixels))));
    double drawScale = 1.0;
    const double pixels = double(m_fullSize.width()) * m_fullSize.height();
    if (pixels > kMaxPagePixels)
      drawScale = std::sqrt(kMaxPagePixels / pixels);
    const QSize drawn(std::max(1, static_cast<int>(m_fullSize.width() * drawScale)),
                      std::max(1, static_cast<int>(m_fullSize.height() * drawScale)));
    m_page = RenderPage(settings, params, drawn);
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.push_back({level, scale, type});
    ++m_pending;
  }
  if (!m_thread) {
    m_thread = std::make_unique<CVyPreviewRenderThread>(this);
    m_thread->start();
  }
  m_changed.notify_all();
}

void CVyPreviewHandler::resetThread()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_pending > 0)
    --m_pending;
}

void CVyPreviewHandler::abortRender(bool wait)
{
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
    m_pending = 0;
  }
  if (wait)
    m_thread.reset();
}

int CVyPreviewHandler::pendingRenders() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_pending;
}

namespace
{
OdDbObjectId spaceOf(const CVyPreviewParameters& params)
{
  if (!params.database)
    return OdDbObjectId();
  if (!params.layouts.isEmpty()) {
    try {
      OdDbLayoutPtr layout = OdDbLayout::cast(params.layouts.first().openObject());
      if (!layout.isNull() && !layout->getBlockTableRecordId().isNull())
        return layout->getBlockTableRecordId();
    } catch (const OdError&) {
    }
  }
  return params.database->getModelSpaceId();
}

OdGeExtents3d extentsOf(const OdDbObjectId& spaceId)
{
  OdGeExtents3d all;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceId.openObject());
  if (space.isNull())
    return all;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    OdGeExtents3d ext;
    if (!entity.isNull() && entity->getGeomExtents(ext) == eOk && ext.isValidExtents())
      all.addExt(ext);
  }
  return all;
}
} // namespace

QImage CVyPreviewHandler::RenderPage(OdDbPlotSettings& settings, const CVyPreviewParameters& params,
                                     const QSize& size)
{
  QImage page(size, QImage::Format_ARGB32_Premultiplied);
  page.fill(Qt::white);
  if (!params.database || size.isEmpty())
    return page;
  try {
    double width = 0.0, height = 0.0;
    settings.getPlotPaperSize(width, height);
    double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
    settings.getPlotPaperMargins(left, bottom, right, top);
    // Margins as parts of the paper, so they follow the page size the caller chose.
    const double w = width > 0.0 ? width : 210.0, h = height > 0.0 ? height : 297.0;
    QRect printable(static_cast<int>(size.width() * left / w), static_cast<int>(size.height() * top / h),
                    static_cast<int>(size.width() * (1.0 - (left + right) / w)),
                    static_cast<int>(size.height() * (1.0 - (top + bottom) / h)));
    if (printable.width() < 2 || printable.height() < 2)
      printable = QRect(QPoint(0, 0), size);
    const OdDbObjectId spaceId = spaceOf(params);
    const OdGeExtents3d ext = extentsOf(spaceId);
    if (!ext.isValidExtents())
      return page;
    CVyViewDrawInfo info;
    info.m_database = params.database;
    info.m_width = printable.width();
    info.m_height = printable.height();
    info.m_background = ODRGB(255, 255, 255);
    const OdGePoint3d lo = ext.minPoint(), hi = ext.maxPoint();
    info.m_target = OdGePoint3d((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0.0);
    info.m_fieldWidth = std::max((hi.x - lo.x) * 1.02, 1e-6);
    info.m_fieldHeight = std::max((hi.y - lo.y) * 1.02, 1e-6);
    if (CVyPrintViewDrawer* drawer = CVyPrintViewDrawer::Installed()) {
      QPainter painter(&page);
      if (drawer->DrawView(painter, printable, info, spaceId))
        return page;
    }
    const QImage drawing = CVyGDIBitmapDevice::RenderSpace(info, spaceId);
    QPainter painter(&page);
    painter.drawImage(printable.topLeft(), drawing);
  } catch (const OdError&) {
    // What could not be drawn stays blank paper.
  }
  return page;
}
