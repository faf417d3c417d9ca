/*
 * Draws a page once on the caller's thread and has a render thread scale it to the requested
 * sizes. beginRender makes the page if there is none yet, queues a request and starts the thread
 * when needed; the thread takes requests in order and reports images through the handler's signal.
 * One mutex guards the queue and the pending count. The page and its full size are set before the
 * first request is queued, which is why the thread reads them without the lock.
 */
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
#include "cvyprintpipeline.h"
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
  // The interruption flag is set before the wake-up, so a worker leaving its wait finds it set.
  // Stopping belongs in this destructor: once the base destructor runs, render() is no longer this
  // class's override.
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
      // A false return comes after 50 ms at the latest or on a wake-up, and leads back to the
      // interruption check.
      if (!m_handler->takeRequest(request))
        continue;
      const QImage& page = m_handler->m_page;
      const QSize full = m_handler->m_fullSize;
      // At least one pixel each way. A full size of 2000 x 3000 at scale 0.25 gives 500 x 750.
      const QSize size(std::max(1, static_cast<int>(std::lround(full.width() * request.scale))),
                       std::max(1, static_cast<int>(std::lround(full.height() * request.scale))));
      const QImage image =
        page.scaled(size, Qt::IgnoreAspectRatio,
                    request.type == kPreviewQuick ? Qt::FastTransformation : Qt::SmoothTransformation);
      // An interruption that came in during the scaling drops the image instead of reporting it.
      if (isInterruptionRequested())
        break;
      // The plotter is given only the final image of level 0, not quick passes or other levels.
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
  // The signal is emitted on the render thread, and a queued connection can carry the result only
  // if its type is registered.
  qRegisterMetaType<CVyRenderThreadResult>("CVyRenderThreadResult");
}

CVyPreviewHandler::~CVyPreviewHandler() { abortRender(true); }

bool CVyPreviewHandler::takeRequest(Request& request)
{
  std::unique_lock<std::mutex> lock(m_mutex);
  // A single wait without a condition: if the queue is still empty afterwards, the caller simply
  // asks again.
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
  // Written as a negation so that NaN is turned away along with zero and negative scales.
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
    // With 96 million pixels the factor is sqrt(24 / 96) = 0.5, so the page is drawn at half width
    // and height. m_fullSize keeps the unreduced size, from which the thread computes its targets.
    if (pixels > kMaxPagePixels)
      drawScale = std::sqrt(kMaxPagePixels / pixels);
    const QSize drawn(std::max(1, static_cast<int>(m_fullSize.width() * drawScale)),
                      std::max(1, static_cast<int>(m_fullSize.height() * drawScale)));
    m_page = RenderPage(settings, params, drawn);
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.push_back({level, scale, type});
    // Counts requests not yet acknowledged: taking one from the queue leaves the count alone, and
    // resetThread lowers it.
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
  // abortRender may already have zeroed the count while a result was under way, so it must not
  // drop below zero.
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
  // Destroying the thread object stops the worker, and the next beginRender starts a new one.
  // Without wait, a request already taken still runs to its end.
  if (wait)
    m_thread.reset();
}

int CVyPreviewHandler::pendingRenders() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_pending;
}

QImage CVyPreviewHandler::RenderPage(OdDbPlotSettings& settings, const CVyPreviewParameters& params,
                                     const QSize& size)
{
  QImage page(size, QImage::Format_ARGB32_Premultiplied);
  page.fill(Qt::white);
  if (!params.database || size.isEmpty())
    return page;
  // The page as the print pipeline prints it, so that the preview shows what prints.
  CVyPrintPage print;
  print.database = params.database;
  print.layoutId = params.layouts.isEmpty() ? OdDbObjectId() : params.layouts.first();
  print.settings = OdDbPlotSettingsPtr(&settings);
  try {
    QPainter painter(&page);
    CVyPrintPipeline::DrawPage(painter, QRect(QPoint(0, 0), size), print, false);
  } catch (const OdError&) {
    // What could not be drawn stays blank paper.
  }
  return page;
}
