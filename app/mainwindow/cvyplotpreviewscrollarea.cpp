/*
 * Previews a plotted page at several resolutions, each half the scale of the one before, and lets
 * the user pan and zoom it. The first paint measures the page, fits it to the widget and starts
 * the first render; a finished render is stored in its level, and advance() then picks the next.
 * Painting chooses the stored image that suits the current page size and may blend in the next
 * coarser one. The page position lives twice, as the fractional m_pageRect and as the whole-pixel
 * geometry of m_page, and both must move together. Code that moves or resizes the page has to call
 * widgetChanged() afterwards, so that the scroll bars follow.
 */
#include "mainwindow/cvyplotpreviewscrollarea.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QDialog>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "cvyexportsettings.h"
#include "cvymainwindowhelpers.h"
#include "cvymousewheelaccumulator.h"
#include "cvyplplotinfo.h"
#include "cvyplpreviewengine.h"
#include "cvypreviewplotter.h"
#include "mainwindow/cvylayoutstate.h"

namespace
{
constexpr int kNoFinalPassBit = 0x80;

// Numbers in the shortest general form, as the status fields show them.
QString general(double v, int digits = 6) { return QString::number(v, 'g', digits); }

// Without host services the mode counts as 0, which leaves the final render passes switched on.
int debugMode2()
{
  CVyHostAppServices* host = VyMainWindow::HostServices();
  return host ? host->getDEBUGMODE2() : 0;
}

// Returns the inner label for later text changes. The label belongs to its box and the box to the
// status bar, so the caller must not delete it.
QLabel* addField(QStatusBar* bar, bool permanent)
{
  auto* box = new QWidget(bar);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(4, 0, 4, 0);
  auto* label = new QLabel(box);
  layout->addWidget(label);
  if (permanent)
    bar->addPermanentWidget(box, 1);
  else
    bar->addWidget(box);
  return label;
}
} // namespace

namespace
{
// What one page image of the preview may take: sides QImage can address, pixels and bytes.
constexpr double kMaxPreviewSide = 32767.0;
constexpr double kMaxPreviewPixels = 48.0 * 1024 * 1024;
// At four bytes a pixel this bound and the pixel bound meet: 48 Mi pixels times 4 is 192 MiB.
constexpr double kMaxPreviewBytes = 192.0 * 1024 * 1024;
} // namespace

CVyPlotPreviewScrollArea::CVyPlotPreviewScrollArea(QDialog* dialog, CVyPlPreviewEngine* engine,
                                                   QStatusBar* statusBar, QScrollBar* vertical,
                                                   QScrollBar* horizontal, CVyPreviewParameters& params,
                                                   QWidget* parent)
  : QFrame(parent), m_dialog(dialog), m_engine(engine), m_params(params),
    m_handler(engine ? engine->GetPreviewPlotter() : nullptr), m_vbar(vertical), m_hbar(horizontal)
{
  // Moves must arrive with no button held too, because in window mode paintEvent draws a marker
  // that follows the cursor.
  setMouseTracking(true);
  // Level 0 is full size and level k is 1/2^k of it, so level 3 has scale 0.125.
  for (int k = 0; k < kLevels; ++k)
    m_levels[k].scale = 1.0 / double(1 << k);
  connect(&m_handler, &CVyPreviewHandler::on_preview_task_finished, this,
          &CVyPlotPreviewScrollArea::on_preview_task_finished);
  if (statusBar) {
    m_paperLabel = addField(statusBar, false);
    m_qualityLabel = addField(statusBar, false);
    m_zoomLabel = addField(statusBar, false);
    auto* box = new QWidget(statusBar);
    box->setMinimumHeight(24);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    m_statusText = new QLabel(tr("Generating preview..."), box);
    m_statusText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_progress = new QProgressBar(box);
    m_progress->setMinimumWidth(200);
    m_progress->setMaximumWidth(300);
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 0); // busy
    layout->addWidget(m_statusText, 1);
    layout->addWidget(m_progress);
    statusBar->addPermanentWidget(box, 1);
  }
  if (m_vbar)
    connect(m_vbar, &QScrollBar::valueChanged, this, &CVyPlotPreviewScrollArea::onVSliderChanged);
  if (m_hbar)
    connect(m_hbar, &QScrollBar::valueChanged, this, &CVyPlotPreviewScrollArea::onHSliderChanged);
  const QPixmap zoom(QStringLiteral(":/images/dzoom.png"));
  m_zoomCursor =
    zoom.isNull() ? new QCursor(Qt::SizeVerCursor) : new QCursor(zoom, zoom.width() / 2, zoom.height() / 2);
  // Both modes are set by hand because setActiveMode returns early while no image exists: it shows
  // the wait cursor and leaves m_activeMode as it was.
  m_requestedMode = m_activeMode = ModeZoom;
  setActiveMode(ModeZoom);
  // Created without a parent, so the destructor deletes it. It carries the page geometry that the
  // scroll bars use; the page image itself is drawn in paintEvent.
  m_page = new QLabel;
  m_page->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  m_page->setBackgroundRole(QPalette::Base);
  m_page->setScaledContents(true);
  m_page->setPixmap(QPixmap(QStringLiteral(":/images/nopreview.png")));
  m_page->setGeometry(QRect());
}

CVyPlotPreviewScrollArea::~CVyPlotPreviewScrollArea()
{
  // The render is aborted before the connections are cut and the members go, since it was started
  // with references to this object's settings and parameters.
  m_handler.abortRender(true);
  disconnect();
  m_handler.disconnect();
  if (m_vbar)
    m_vbar->disconnect(this);
  if (m_hbar)
    m_hbar->disconnect(this);
  delete m_page;
  delete m_zoomCursor;
}

void CVyPlotPreviewScrollArea::SetModeActions(QAction* pan, QAction* zoom, QAction* window)
{
  // The index must equal the InteractingMode value, because setActiveMode checks action i when i
  // == mode. Null actions are skipped there.
  m_modeActions[0] = pan;
  m_modeActions[1] = zoom;
  m_modeActions[2] = window;
}

void CVyPlotPreviewScrollArea::setMode(InteractingMode mode)
{
  // This is the mode that mouseReleaseEvent goes back to after a temporary pan with the middle
  // button.
  m_requestedMode = mode;
  setActiveMode(mode);
}

QWidget* CVyPlotPreviewScrollArea::widget() const { return m_page; }

// Null means a level out of range or one with no image yet. The level keeps ownership, and a later
// render of the same level overwrites the image behind the pointer.
const QImage* CVyPlotPreviewScrollArea::levelImage(int level) const
{
  return level >= 0 && level < kLevels ? m_levels[level].image.get() : nullptr;
}

int CVyPlotPreviewScrollArea::levelType(int level) const
{
  return level >= 0 && level < kLevels ? m_levels[level].type : 0;
}

QVector<CVyPlotPreviewScrollArea::RenderTarget> CVyPlotPreviewScrollArea::steps() const
{
  return QVector<RenderTarget>(m_steps, m_steps + m_stepCount);
}

QString CVyPlotPreviewScrollArea::zoomText() const { return m_zoomLabel ? m_zoomLabel->text() : QString(); }
QString CVyPlotPreviewScrollArea::paperText() const
{
  return m_paperLabel ? m_paperLabel->text() : QString();
}
QString CVyPlotPreviewScrollArea::qualityText() const
{
  return m_qualityLabel ? m_qualityLabel->text() : QString();
}
bool CVyPlotPreviewScrollArea::progressVisible() const { return m_progress && !m_progress->isHidden(); }

// Maps displayed size over full size to a level. The loop finds the first k with r > 1/2^k, and
// anything at or below 1/128 ends at 7, so kLevels has to be at least 8. For r = 0.3 this gives k
// = 2.
int CVyPlotPreviewScrollArea::LevelForRatio(double r)
{
  if (r > 1.0)
    return 0;
  int k = 1;
  while (k <= 7 && !(r > 1.0 / double(1 << k)))
    ++k;
  if (k > 7)
    return 7;
  const double upper = 1.0 / double(1 << (k - 1)), lower = 1.0 / double(1 << k);
  const double gap = upper - lower;
  // Where the neighbours are far apart, a ratio nearer the sharper one takes it.
  if (gap >= 0.1 && std::fabs(r - lower) > gap * 0.5)
    --k;
  return k;
}

// Builds the render order around the level the user sees first. For L = 4 it is 4, 3, 0, 2, 1,
// then 5 and up, followed by the final passes. Type 0 means that the level keeps the type it
// already has.
QVector<CVyPlotPreviewScrollArea::RenderTarget> CVyPlotPreviewScrollArea::StepsForLevel(int L,
                                                                                        bool noFinalPass)
{
  L = std::clamp(L, 0, kLevels - 1);
  QVector<RenderTarget> steps;
  auto add = [&](int level, int type) {
    // Steps past kMaxSteps are dropped, as the caller copies the list into a member array.
    if (steps.size() < kMaxSteps)
      steps.append(RenderTarget{static_cast<quint8>(level), type});
  };
  if (L == 0) {
    for (int k = 0; k < kLevels; ++k)
      add(k, 0);
  } else {
    add(L, 0);
    add(L - 1, 0);
    // For L = 1 this repeats level 0; advance() skips the second entry because the level has been
    // started by then.
    add(0, 0);
    for (int k = L - 2; k >= 1; --k)
      add(k, 0);
    for (int k = L + 1; k < kLevels; ++k)
      add(k, 0);
  }
  if (!noFinalPass)
    for (int k = L; k < kLevels; ++k)
      add(k, kPreviewFinal);
  return steps;
}

// Gives the page size in device pixels, turned as it will be plotted: 210 x 297 rotated by 90
// degrees becomes 297 x 210. Sizes not in pixels are taken as millimetres, also when the paper
// unit is inches. Before the plot settings exist the result is empty.
QRectF CVyPlotPreviewScrollArea::getDeviceCanvasDimensions() const
{
  if (m_plotSettings.isNull())
    return QRectF();
  double w = 0.0, h = 0.0;
  m_plotSettings->getPlotPaperSize(w, h);
  const OdDbPlotSettings::PlotRotation rotation = m_plotSettings->plotRotation();
  if (rotation == OdDbPlotSettings::k90degrees || rotation == OdDbPlotSettings::k270degrees)
    std::swap(w, h);
  const QRectF paper(0, 0, w, h);
  if (m_plotSettings->plotPaperUnits() == OdDbPlotSettings::kPixels)
    return paper;
  CVyPreviewPlotter* plotter = m_engine ? m_engine->GetPreviewPlotter() : nullptr;
  const CVyExportSettings::DPI dpi = plotter ? plotter->GetCompatibleDeviceDPI() : CVyExportSettings::DPI{};
  return CVyExportSettings::ConvertUnits(paper, CVyExportSettings::kMillimeters, CVyExportSettings::kPixels,
                                         dpi.x, dpi.y);
}

void CVyPlotPreviewScrollArea::computeInitialRenderSettings()
{
  // A completed run leaves m_fullSize at 1 x 1 or more, so later calls from reset() or paintEvent
  // return here. A call that stops at the next check can be repeated.
  if (m_fullSize.width() > 0 && m_fullSize.height() > 0)
    return;
  if (m_params.plotSettings.isEmpty() || !m_engine || !m_engine->GetPreviewPlotter())
    return;
  // Works on its own copy of the first settings entry, so the caller's parameters are not changed.
  m_plotSettings = OdDbPlotSettings::createObject();
  m_plotSettings->copyFrom(m_params.plotSettings.first().get());

  CVyPlPlotInfo info;
  info.setLayouts(m_params.layouts);
  info.setOverrideSettings(m_params.plotSettings);
  CVyPlPlotInfoValidator validator;
  validator.setMediaMatchingPolicy(2);
  validator.validate(info);

  CVyPreviewPlotter* plotter = m_engine->GetPreviewPlotter();
  CVyExportSettings::Paper paper;
  CVyExportSettings::DPI dpi;
  {
    // The page is measured with the settings that will be printed; the drawing ends unchanged.
    CVyLayoutState state(m_params.layouts, info);
    plotter->ComputeCompatiblePaper(info, paper, dpi);
    m_canvasSize = getDeviceCanvasDimensions().size();
  }
  const CVyExportSettings::DPI device = plotter->GetCompatibleDeviceDPI();
  if (m_qualityLabel)
    m_qualityLabel->setText(device.x == device.y
                              ? tr("Print quality: %1dpi").arg(general(device.x))
                              : tr("Print quality: %1x%2dpi").arg(general(device.x), general(device.y)));
  // Two decimals at most: 8.2677 becomes 827 * 0.01 and shows as 8.27. Eight significant digits
  // hide the binary remainder of that product.
  auto rounded = [](double v) { return general(std::round(v * 100.0) * 0.01, 8); };
  const int units = m_plotSettings->plotPaperUnits();
  QSizeF size = paper.size;
  if (m_paperLabel) {
    if (units == OdDbPlotSettings::kInches) {
      const QRectF inches =
        CVyExportSettings::ConvertUnits(QRectF(QPointF(), size), CVyExportSettings::kMillimeters,
                                        CVyExportSettings::kInches, device.x, device.y);
      m_paperLabel->setText(
        tr("Paper size: %1 x %2 Inches").arg(rounded(inches.width()), rounded(inches.height())));
    } else if (units == OdDbPlotSettings::kMillimeters) {
      m_paperLabel->setText(tr("Paper size: %1 x %2 mm").arg(rounded(size.width()), rounded(size.height())));
    } else if (units == OdDbPlotSettings::kPixels) {
      m_paperLabel->setText(
        tr("Paper size: %1 x %2 Pixels").arg(rounded(size.width()), rounded(size.height())));
    } else {
      m_paperLabel->setText(tr("Paper size: %1 x %2").arg(rounded(size.width()), rounded(size.height())));
    }
  }
  if (units != OdDbPlotSettings::kPixels)
    size = CVyExportSettings::ConvertUnits(QRectF(QPointF(), size), CVyExportSettings::kMillimeters,
                                           CVyExportSettings::kPixels, device.x, device.y)
             .size();
  m_fullSize = QSizeF(std::round(size.width()), std::round(size.height()));
  // At least one pixel a side keeps the divisions by m_fullSize valid and marks the measuring as
  // done for the check at the top.
  if (m_fullSize.width() < 1 || m_fullSize.height() < 1)
    m_fullSize = QSizeF(1, 1);

  unsigned dx = 0, dy = 0, sw = 0, sh = 0;
  plotter->GetScreenParameters(dx, dy, sw, sh);
  // The share of the full page that fits 94.5% of sw x sh. For 1920 x 1080 and a page of 2480 x
  // 3508 the smaller ratio is 1020.6 / 3508 = 0.29, which gives level 2.
  const double r = std::min(sw * 0.9 * 1.05 / m_fullSize.width(), sh * 0.9 * 1.05 / m_fullSize.height());
  const int L = LevelForRatio(r);
  // The level seen first and the coarser ones start with a quick render; the sharper ones are
  // rendered in final type straight away.
  for (int k = 0; k < kLevels; ++k)
    m_levels[k].type = k >= L ? kPreviewQuick : kPreviewFinal;
  const QVector<RenderTarget> steps = StepsForLevel(L, (debugMode2() & kNoFinalPassBit) != 0);
  m_stepCount = steps.size();
  for (int i = 0; i < m_stepCount; ++i)
    m_steps[i] = steps[i];
}

// There is no range check here, so callers must pass a level from 0 to kLevels - 1.
bool CVyPlotPreviewScrollArea::rendered(int level) const
{
  return m_levels[level].image && !m_levels[level].image->isNull();
}

void CVyPlotPreviewScrollArea::startLevel(int level)
{
  Level& l = m_levels[level];
  // Set before any early return, so that a level left out for its size is not picked up again as
  // one that was never started.
  l.started = true;
  l.timer.start();
  if (m_plotSettings.isNull())
    return;
  // A page of metres at printer resolution would need gigabytes: a level past the bounds is left
  // out, and the preview goes on with the next (the message says so once all are done).
  const double width = std::ceil(m_fullSize.width() * l.scale);
  const double height = std::ceil(m_fullSize.height() * l.scale);
  // A page of 10000 x 10000 has 100 million pixels and fails at level 0; level 1, at 5000 x 5000,
  // fits.
  if (width > kMaxPreviewSide || height > kMaxPreviewSide || width * height > kMaxPreviewPixels ||
      width * height * 4.0 > kMaxPreviewBytes) {
    l.tooLarge = true;
    // Queued rather than called directly: advance() may be the caller, and paintEvent still sets
    // m_currentStep after its first step returns. With this as context, the call is dropped if the
    // widget is destroyed first.
    QMetaObject::invokeMethod(this, [this] { advance(); }, Qt::QueuedConnection);
    return;
  }
  m_handler.beginRender(static_cast<unsigned long>(level), *m_plotSettings, m_params, l.scale, this,
                        static_cast<PreviewType>(l.type));
}

// Starts a level that has neither an image nor an earlier start; false means that nothing was
// begun.
bool CVyPlotPreviewScrollArea::beginRenderStep(unsigned long level)
{
  if (level >= kLevels || rendered(int(level)) || m_levels[level].started)
    return false;
  startLevel(int(level));
  return true;
}

// Starts a step if it adds something, and returns false so that advance() can go on to the next
// one if not. An untouched level is started with the step's type, or with its own when the step
// says 0.
bool CVyPlotPreviewScrollArea::beginRenderStep(const RenderTarget& step)
{
  if (step.level >= kLevels)
    return false;
  Level& l = m_levels[step.level];
  if (!rendered(step.level) && !l.started) {
    if (step.type != 0)
      l.type = step.type;
    startLevel(step.level);
    return true;
  }
  if (step.type == 0 || step.type == l.type)
    return false;
  // A level rendered before is rendered again when the type differs, such as quick first and final
  // later. Its old image stays on screen until the new one arrives.
  l.type = step.type;
  startLevel(step.level);
  return true;
}

// Reports 100 as soon as level 0 has an image and its type is final, even if steps remain.
// Otherwise it is the share of steps passed, but at least 25: step 3 of 20 would be 15 and shows
// as 25, step 10 shows as 50.
int CVyPlotPreviewScrollArea::GetPercentDone() const
{
  if (rendered(0) && m_levels[0].type == kPreviewFinal)
    return 100;
  if (m_stepCount <= 0)
    return 25;
  const float done = float(m_currentStep) / float(m_stepCount) * 100.0f;
  return std::max(25, static_cast<int>(std::lround(done)));
}

void CVyPlotPreviewScrollArea::updateProgress()
{
  if (!m_progress)
    return;
  // Replaces the busy range from the constructor once the first step is behind.
  if (m_currentStep > 0)
    m_progress->setRange(0, 100);
  const int done = GetPercentDone();
  if (done >= 100) {
    m_progress->setValue(100);
    m_progress->hide();
    if (m_statusText)
      m_statusText->hide();
  } else {
    m_progress->setValue(done);
  }
}

void CVyPlotPreviewScrollArea::on_preview_task_finished(CVyRenderThreadResult result)
{
  if (result.level() >= kLevels)
    return;
  Level& l = m_levels[result.level()];
  // Must come before advance(), which may begin another render on the same handler.
  m_handler.resetThread();
  if (!result.isOk() || result.image().isNull()) {
    // A render that gave nothing (out of memory) is not tried again; the others go on.
    l.failed = true;
    advance();
    return;
  }
  if (!l.image)
    l.image = std::make_unique<QImage>();
  *l.image = result.image();
  update();
  // Called with the unchanged mode to replace the wait cursor: m_cursorRefreshPending lets it
  // through once the first step's level has its image.
  setActiveMode(m_activeMode);
  updateProgress();
  advance();
}

// Chooses the next render in order of use: the level that suits the current zoom, then the step
// list, then levels not started yet. When none is left it closes the progress display.
void CVyPlotPreviewScrollArea::advance()
{
  const int v = computeVisibleMip(m_pageRect.size(), nullptr);
  if (!rendered(v) && !m_levels[v].started) {
    startLevel(v);
    return;
  }
  while (m_currentStep < m_stepCount) {
    const RenderTarget& step = m_steps[m_currentStep];
    const Level& target = m_levels[step.level];
    // A type 0 step asks for an image of any type, so a level already started has nothing more to
    // do. This also passes over the first step, which paintEvent started itself.
    if ((rendered(step.level) || target.started) && step.type == 0) {
      ++m_currentStep;
      continue;
    }
    // Counted before the start, so that a step is tried once whatever beginRenderStep returns.
    ++m_currentStep;
    if (beginRenderStep(step)) {
      updateProgress();
      return;
    }
  }
  // Catches levels that the step list does not name, for instance if kMaxSteps cut it short.
  for (int k = 0; k < kLevels; ++k)
    if (!rendered(k) && !m_levels[k].started) {
      startLevel(k);
      return;
    }
  finishProgress();
}

// Hides the status text unless a level was too large or failed; then the wording depends on
// whether at least one level has an image to show.
void CVyPlotPreviewScrollArea::finishProgress()
{
  bool skipped = false;
  bool any = false;
  for (const Level& level : m_levels) {
    skipped = skipped || level.tooLarge || level.failed;
    any = any || (level.image && !level.image->isNull());
  }
  if (m_progress)
    m_progress->hide();
  if (!m_statusText)
    return;
  if (!skipped) {
    m_statusText->hide();
    return;
  }
  m_statusText->setText(any ? tr("The page is too large to preview in full detail.")
                            : tr("The page is too large to preview."));
  m_statusText->show();
}

int CVyPlotPreviewScrollArea::computeVisibleMip(const QSizeF& displayedSize, double* scaleOut) const
{
  // Until the page is measured the ratio stays 1.0, which selects level 0.
  double ratio = 1.0;
  if (m_fullSize.width() > 0 && m_fullSize.height() > 0)
    ratio =
      std::min(displayedSize.width() / m_fullSize.width(), displayedSize.height() / m_fullSize.height());
  const int level = LevelForRatio(ratio);
  if (scaleOut)
    *scaleOut = m_levels[level].scale;
  return level;
}

// Fills the levels from the plotter's current image instead of rendering them. Level 0 is
// replaced, while coarser levels that already have an image keep it; the others are halved from
// the level before, so 2480 x 3508 gives 1240 x 1754.
void CVyPlotPreviewScrollArea::generateMipMaps()
{
  CVyPreviewPlotter* plotter = m_engine ? m_engine->GetPreviewPlotter() : nullptr;
  QImage* current = plotter ? plotter->GetImage() : nullptr;
  if (!current)
    return;
  if (!m_levels[0].image)
    m_levels[0].image = std::make_unique<QImage>();
  *m_levels[0].image = current->copy();
  for (int k = 1; k < kLevels; ++k) {
    if (m_levels[k].image && !m_levels[k].image->isNull())
      continue;
    const QImage* previous = m_levels[k - 1].image.get();
    if (!previous || previous->isNull())
      break;
    m_levels[k].image = std::make_unique<QImage>(
      previous->scaled(std::max(1, previous->width() / 2), std::max(1, previous->height() / 2),
                       Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }
  update(); // level 0 at least is new
}

QSize CVyPlotPreviewScrollArea::getImageSize() const { return m_fullSize.toSize(); }

// The result covers the given size rather than fitting inside it, and its position is 0, 0. With
// an aspect of 2, 100 x 100 becomes 200 x 100 and 300 x 100 becomes 300 x 150.
QRect CVyPlotPreviewScrollArea::fitImageAspect(const QRect& rect) const
{
  if (m_fullSize.width() <= 0 || m_fullSize.height() <= 0)
    return QRect(0, 0, rect.width(), rect.height());
  const double aspect = m_fullSize.width() / m_fullSize.height();
  int w = rect.width(), h = rect.height();
  if (double(w) / std::max(h, 1) < aspect)
    w = static_cast<int>(h * aspect);
  else
    h = static_cast<int>(w / aspect);
  return QRect(0, 0, w, h);
}

QSize CVyPlotPreviewScrollArea::getScreenImageSize() const
{
  return fitImageAspect(QRect(QPoint(), m_canvasSize.toSize())).size();
}

// At least as large as the canvas and the primary screen on each side; 1920 x 1080 stands in when
// there is no screen.
QSize CVyPlotPreviewScrollArea::computeRenderBufferSize() const
{
  QSize screen(1920, 1080);
  if (QScreen* s = QGuiApplication::primaryScreen())
    screen = s->size();
  return QSize(std::max(int(m_canvasSize.width()), screen.width()),
               std::max(int(m_canvasSize.height()), screen.height()));
}

int CVyPlotPreviewScrollArea::renderScaled(QImage&, double, double)
{
  computeInitialRenderSettings();
  return -1;
}

// Keeps both forms of the page position in step. Painting and zooming read m_pageRect, while the
// scroll bars read the rounded geometry of m_page.
void CVyPlotPreviewScrollArea::setPage(const QRectF& rect)
{
  m_pageRect = rect;
  m_page->setGeometry(QRect(qRound(rect.x()), qRound(rect.y()), qRound(rect.width()), qRound(rect.height())));
}

void CVyPlotPreviewScrollArea::reset()
{
  computeInitialRenderSettings();
  const double W = width(), H = height();
  const QSize F = getImageSize();
  if (F.width() <= 0 || F.height() <= 0)
    return;
  // Fits the page into 90% of the widget. For a widget of 1000 x 800 and a page of 2480 x 3508 the
  // factor is 720 / 3508, the size about 509 x 720, and the corner lands at 246, 40.
  const double s = std::min(0.9 * W / F.width(), 0.9 * H / F.height());
  QSizeF size(s * F.width(), s * F.height());
  // For a small page the fit can exceed the canvas. If the previous zoom was also above the limit,
  // the page takes its full pixel size instead.
  if (m_baseSize.width() >= 0.001 && m_baseSize.height() >= 0.001 &&
      (size.width() > m_canvasSize.width() || size.height() > m_canvasSize.height())) {
    const double limit = std::max(m_canvasSize.width() / m_baseSize.width(), 1.0);
    if (limit + 1e-8 < m_zoom) {
      m_zoom = limit;
      size = QSizeF(F);
    }
  }
  const double x = std::trunc(W * 0.5) - std::trunc(size.width() * 0.5);
  const double y = std::trunc(H * 0.5) - std::trunc(size.height() * 0.5);
  setPage(QRectF(QPointF(x, y), size));
  m_basePos = QPointF(x, y);
  // The fitted size is the new base: m_zoom is measured against it and so starts again at 1.0.
  m_baseSize = size;
  m_zoom = 1.0;
  widgetChanged();
  update();
}

void CVyPlotPreviewScrollArea::resizeEvent(QResizeEvent* event)
{
  const QSize old = event->oldSize();
  QFrame::resizeEvent(event);
  // Fits again if the page lay wholly inside the old widget, so a page zoomed or dragged past an
  // edge keeps its place. The first resize has an old size of -1 x -1 and fails the test;
  // paintEvent does that first fit.
  if (m_pageRect.x() >= 0 && m_pageRect.y() >= 0 && m_pageRect.right() < old.width() &&
      m_pageRect.bottom() < old.height())
    reset();
}

// Scales the page by f while the point q stays still on screen. With q at 400, the page's left
// edge at 100 and f = 2, the edge moves to -200: the point 300 px into the page is then 600 px in,
// again at 400. False leaves the page and zoom as they were; after true the caller updates the
// scroll bars.
bool CVyPlotPreviewScrollArea::zoomGeom(double f, const QPointF& q, bool)
{
  if (m_zoom > 1e6 || m_zoom < 1e-6)
    return false;
  const QPointF p = m_pageRect.topLeft();
  QPointF pos(q.x() - (q.x() - p.x()) * f, q.y() - (q.y() - p.y()) * f);
  QSizeF size = m_pageRect.size() * f;
  // Also turns away a factor of zero or less, which a long, fast drag can produce.
  if (size.width() < 2 && size.height() < 2)
    return false;
  double zoom = m_zoom * f;
  if (m_baseSize.width() >= 0.001 && m_baseSize.height() >= 0.001) {
    m_canvasSize = getDeviceCanvasDimensions().size();
    if (size.width() > m_canvasSize.width() || size.height() > m_canvasSize.height()) {
      // The largest zoom makes the page as wide as the canvas, but it is never below 1: a base of
      // 509 and a canvas of 2480 give about 4.87. The small tolerance keeps rounding at the limit
      // from counting as an excess.
      const double limit = std::max(m_canvasSize.width() / m_baseSize.width(), 1.0);
      if (limit + 1e-8 < zoom) {
        // The part of the step that is still allowed. From zoom 4 with a limit of 4.87, g is about
        // 1.22, so the page ends exactly at the limit around the same point.
        const double g = limit / m_zoom;
        pos = QPointF(q.x() - (q.x() - p.x()) * g, q.y() - (q.y() - p.y()) * g);
        size = m_pageRect.size() * g;
        if (size.width() < 2 && size.height() < 2)
          return false;
        zoom = limit;
      }
    }
  }
  m_zoom = zoom;
  setPage(QRectF(pos, size));
  // A pan measures from m_startRect, so it has to follow the new geometry.
  m_startRect = m_pageRect;
  return true;
}

bool CVyPlotPreviewScrollArea::zoomGeom(double factor, const QPoint& centre, bool b)
{
  return zoomGeom(factor, QPointF(centre), b);
}

// Applies the limit of zoomGeom to a size worked out elsewhere. False means that zoom was lowered,
// and the caller must then compute the size again from m_baseSize.
bool CVyPlotPreviewScrollArea::limitZoom(const QRectF& rect, double& zoom)
{
  if (m_baseSize.width() < 0.001 || m_baseSize.height() < 0.001)
    return true;
  m_canvasSize = getDeviceCanvasDimensions().size();
  if (rect.width() <= m_canvasSize.width() && rect.height() <= m_canvasSize.height())
    return true;
  const double limit = std::max(m_canvasSize.width() / m_baseSize.width(), 1.0);
  if (limit + 1e-8 < zoom) {
    zoom = limit;
    return false;
  }
  return true;
}

// Sets the scroll bars from the page geometry. A bar's value is the page's own coordinate, so
// ranges are mostly negative: a page 1000 high at y = -50 in a view of 800 gets the range -201 to
// 1 and the value -50.
void CVyPlotPreviewScrollArea::widgetChanged()
{
  auto axis = [](QScrollBar* bar, int V, int v, int p) {
    if (!bar)
      return;
    // Without blocking, the range and value changes would call the slider slots, which would move
    // the page and cut its fractional position to whole pixels.
    const bool blocked = bar->blockSignals(true);
    // A page that is fully visible along this axis needs no scrolling; the slots also ignore a
    // disabled bar.
    if (p >= 0 && p + v <= V) {
      bar->setEnabled(false);
      bar->setRange(0, 0);
      bar->setValue(0);
    } else {
      bar->setEnabled(true);
      // Either way the range includes the current position, so setValue does not clamp it and the
      // bar agrees with the page.
      if (p >= 0)
        bar->setRange(V - v - 1, p);
      else
        bar->setRange(std::min(V - v - 1, p), 1);
      bar->setValue(p);
    }
    bar->blockSignals(blocked);
  };
  const QRect g = m_page->geometry();
  axis(m_vbar, height(), g.height(), g.y());
  axis(m_hbar, width(), g.width(), g.x());
}

void CVyPlotPreviewScrollArea::onVSliderChanged(int value)
{
  if (!m_vbar || !m_vbar->isEnabled())
    return;
  // Moves both forms of the position directly and leaves the bar's range alone while the user
  // drags it.
  m_page->move(m_page->x(), value);
  m_pageRect.moveTop(value);
  update();
}

void CVyPlotPreviewScrollArea::onHSliderChanged(int value)
{
  if (!m_hbar || !m_hbar->isEnabled())
    return;
  m_page->move(value, m_page->y());
  m_pageRect.moveLeft(value);
  update();
}

void CVyPlotPreviewScrollArea::applyCursor(InteractingMode mode)
{
  switch (mode) {
  case ModePan:
    setCursor(Qt::OpenHandCursor);
    break;
  case ModeZoom:
    setCursor(m_zoomCursor ? *m_zoomCursor : QCursor(Qt::ArrowCursor));
    break;
  default:
    setCursor(Qt::ArrowCursor);
    break;
  }
}

void CVyPlotPreviewScrollArea::setActiveMode(InteractingMode mode)
{
  const int first = m_stepCount > 0 ? m_steps[0].level : 0;
  // Until the first planned level has an image the requested mode is not stored. The pending flag
  // lets the next call through even if it names the mode already active.
  if (!rendered(first)) {
    setCursor(Qt::WaitCursor);
    m_cursorRefreshPending = true;
    return;
  }
  if (!m_cursorRefreshPending && mode == m_activeMode)
    return;
  m_cursorRefreshPending = false;
  m_activeMode = mode;
  if (mode >= ModePan && mode <= ModeWindow) {
    for (int i = 0; i < 3; ++i)
      if (m_modeActions[i])
        m_modeActions[i]->setChecked(i == mode);
  }
  applyCursor(mode);
}

// Records where a drag begins: pan and window measure from the press position, zoom from the last
// one.
void CVyPlotPreviewScrollArea::mousePressEvent(QMouseEvent* event)
{
  m_pressPos = event->pos();
  m_lastPos = event->pos();
  m_startWidgetPos = m_page->pos();
  m_startRect = m_pageRect;
  m_band = QRect();
  if (event->buttons() & Qt::MiddleButton) {
    m_middlePan = true;
    // Set directly and not through setActiveMode, so the checked action and m_requestedMode still
    // name the mode to return to.
    m_activeMode = ModePan;
    applyCursor(ModePan);
  }
  update();
}

void CVyPlotPreviewScrollArea::mouseMoveEvent(QMouseEvent* event)
{
  const QPoint pos = event->pos();
  if (m_activeMode == ModeWindow) {
    if (event->buttons() & Qt::LeftButton)
      m_band = QRect(m_pressPos, pos);
    update();
  } else if (m_activeMode == ModeZoom && (event->buttons() & Qt::LeftButton)) {
    // Dragging up enlarges: 40 px in a widget 800 high gives 1.05. The factor covers the movement
    // since the last event, which is why m_lastPos is renewed below.
    const double factor = double(m_lastPos.y() - pos.y()) / std::max(1, height()) + 1.0;
    if (zoomGeom(factor, QPointF(width() * 0.5, height() * 0.5)))
      widgetChanged();
    m_lastPos = pos;
    update();
  } else if (m_activeMode == ModePan && (event->buttons() & (Qt::LeftButton | Qt::MiddleButton))) {
    // Measured from the press and applied to the saved start, so rounding does not add up over a
    // long drag.
    const QPoint d = pos - m_pressPos;
    m_page->move(m_startWidgetPos + d);
    m_pageRect.moveTopLeft(m_startRect.topLeft() + QPointF(d));
    widgetChanged();
    update();
  }
}

void CVyPlotPreviewScrollArea::mouseReleaseEvent(QMouseEvent* event)
{
  if (!(event->buttons() & Qt::LeftButton)) {
    const QRect band = m_band.normalized();
    if (m_activeMode == ModeWindow && !band.isNull() && m_pageRect.width() > 0 && m_pageRect.height() > 0) {
      const double W = width(), H = height();
      // Scales so that the band fills the widget: 199 x 99 in 1000 x 800 gives min(8, 5) = 5. The
      // added 1 keeps a flat band from dividing by zero.
      const double s = std::min(H / (band.height() + 1), W / (band.width() + 1));
      const QPointF c = QRectF(band).center();
      // u and v place the band's centre as fractions of the page. They hold at the new size too,
      // so below that same point can be put at the middle of the widget.
      const double u = (c.x() - m_pageRect.x()) / m_pageRect.width();
      const double v = (c.y() - m_pageRect.y()) / m_pageRect.height();
      QSizeF size = m_pageRect.size() * s;
      double zoom = m_baseSize.width() > 0 ? size.width() / m_baseSize.width() : m_zoom;
      if (!limitZoom(QRectF(QPointF(), size), zoom))
        size = m_baseSize * zoom;
      m_zoom = zoom;
      const double x = std::trunc(W * 0.5) - std::round(u * size.width());
      const double y = std::trunc(H * 0.5) - std::round(v * size.height());
      setPage(QRectF(QPointF(x, y), size));
      widgetChanged();
      update();
      // Window zoom serves for one band; setActiveMode below then switches to zoom mode.
      m_requestedMode = ModeZoom;
    }
    m_band = QRect();
    if (m_middlePan && !(event->buttons() & Qt::MiddleButton)) {
      m_middlePan = false;
      // Without this, setActiveMode would return early if the requested mode is pan as well.
      m_cursorRefreshPending = true;
    }
    setActiveMode(m_requestedMode);
  }
}

void CVyPlotPreviewScrollArea::wheelEvent(QWheelEvent* event)
{
  // During a middle-button pan the wheel is ignored: renewing m_startRect while the press position
  // stays would make the page jump at the next move.
  if (event->buttons() & Qt::MiddleButton) {
    event->accept();
    return;
  }
  update();
  m_startRect = m_pageRect;
  m_startWidgetPos = m_page->pos();
  if (m_activeMode != ModeZoom)
    return;
  CVyHostAppServices* host = VyMainWindow::HostServices();
  const int zoomFactor = host ? host->getZOOMFACTOR() : 60;
  int delta = event->angleDelta().y();
  if (host && host->getZOOMWHEEL() == 1)
    delta = -delta;
  CVyMouseWheelAccumulator& accumulator = CVyMouseWheelAccumulator::instance();
  int total = accumulator.getAccumulatedDelta(delta, 0);
  // The change for one wheel notch: a zoom factor of 60 gives 0.9, so a notch enlarges by 1 / 0.9,
  // about 1.11, or shrinks by 0.9.
  const double step = 1.0 - zoomFactor / 600.0;
  double factor = 1.0;
  // Takes whole notches of 120 and hands the rest back to the shared accumulator for later events:
  // 300 makes two steps and leaves 60. Fine-grained wheels thus zoom too.
  while (total >= 120) {
    factor /= step;
    total -= 120;
  }
  while (total <= -120) {
    factor *= step;
    total += 120;
  }
  accumulator.setAccumulatedDelta(total, 0);
  if (factor != 1.0 && zoomGeom(factor, event->position()))
    widgetChanged();
  event->accept();
}

void CVyPlotPreviewScrollArea::timerEvent(QTimerEvent* event)
{
  // Runs once: the timer is killed at its first tick and a repaint follows.
  if (m_timerId && event->timerId() == m_timerId) {
    killTimer(m_timerId);
    m_timerId = 0;
    update();
  }
}

void CVyPlotPreviewScrollArea::paintShadow(QPainter& painter)
{
  if (m_pageRect.isEmpty() || m_fullSize.width() <= 0)
    return;
  // Built once from a black page fitted into 256 x 256 and then reused at every zoom.
  if (m_shadow.isNull()) {
    const QSize fitted =
      QSize(int(m_fullSize.width()), int(m_fullSize.height())).scaled(256, 256, Qt::KeepAspectRatio);
    QImage black(fitted, QImage::Format_ARGB32_Premultiplied);
    black.fill(Qt::black);
    auto* effect = new QGraphicsDropShadowEffect;
    effect->setColor(Qt::black);
    effect->setOffset(3, 5);
    effect->setBlurRadius(20);
    m_shadow = CVyPreviewPlotter::applyEffectToImage(black, effect, 45);
    m_shadowFitted = fitted;
    m_shadowMargin =
      (m_shadow.width() - fitted.width()) * 0.5 - std::abs(fitted.width() - fitted.height()) / 64.0;
  }
  // A very narrow page can shrink to width 0 here, and the next line divides by it.
  if (m_shadow.isNull() || m_shadowFitted.width() <= 0)
    return;
  // Converts shadow pixels to screen pixels: a page 800 wide over a fitted width of 200 gives 4,
  // so a margin of 45 covers 180 px.
  const double k = m_pageRect.width() / m_shadowFitted.width();
  const double m = std::max(0.0, m_shadowMargin);
  // Nine pieces: corners unscaled in shape, edges stretched along the page.
  const double sw = m_shadow.width(), sh = m_shadow.height();
  const double xs[4] = {0, m, sw - m, sw};
  const double ys[4] = {0, m, sh - m, sh};
  const double px[4] = {m_pageRect.left() - m * k, m_pageRect.left(), m_pageRect.right(),
                        m_pageRect.right() + m * k};
  const double py[4] = {m_pageRect.top() - m * k, m_pageRect.top(), m_pageRect.bottom(),
                        m_pageRect.bottom() + m * k};
  painter.save();
  // With antialiasing, the pieces would blend at their shared fractional edges and seams could
  // show.
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      if (i == 1 && j == 1)
        continue; // the page covers the centre
      painter.drawImage(QRectF(QPointF(px[i], py[j]), QPointF(px[i + 1], py[j + 1])), m_shadow,
                        QRectF(QPointF(xs[i], ys[j]), QPointF(xs[i + 1], ys[j + 1])));
    }
  painter.restore();
}

void CVyPlotPreviewScrollArea::paintEvent(QPaintEvent* event)
{
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

  // The sharpest level with an image, or kLevels if there is none yet.
  int best = kLevels;
  for (int k = 0; k < kLevels; ++k)
    if (rendered(k)) {
      best = k;
      break;
    }
  // The start waits for the first paint, when the widget has its real size to fit the page into.
  // The flag keeps later paints from starting it again.
  if (!rendered(kLevels - 1) && !m_initialStarted) {
    m_initialStarted = true;
    computeInitialRenderSettings();
    if (m_pageRect.isEmpty())
      reset();
    if (m_stepCount > 0) {
      beginRenderStep(m_steps[0]);
      m_currentStep = 0;
    }
  }

  if (m_zoomLabel && m_canvasSize.width() > 0) {
    // 100% means that the page is as wide as the canvas: 509 of 2480 shows as 21%.
    const long z = std::lround(m_pageRect.width() / m_canvasSize.width() * 100.0);
    m_zoomLabel->setText(z == 100 ? tr("Zoom: %1% (maximum)").arg(100) : tr("Zoom: %1%").arg(z));
  }

  int m = best;
  const double pageArea = m_pageRect.width() * m_pageRect.height();
  // Picks the image whose width and height together exceed the page's by the least, but by more
  // than 100. For a page of 509 x 720, 1240 x 1754 exceeds by 1665 and 620 x 877 by 168, so the
  // second is taken. If none qualifies, the sharpest stays.
  if (pageArea < m_fullSize.width() * m_fullSize.height()) {
    long bestExcess = -1;
    for (int k = 0; k < kLevels; ++k) {
      if (!rendered(k))
        continue;
      const QImage& im = *m_levels[k].image;
      const long excess = static_cast<long>(
        std::trunc(im.height() + (im.width() - m_pageRect.width()) - m_pageRect.height() - 100));
      if (excess > 0 && (bestExcess < 0 || excess < bestExcess)) {
        bestExcess = excess;
        m = k;
      }
    }
  }
  // With nothing rendered best is kLevels, past the array; clamped, it leads to the plain grey
  // page below.
  m = std::min(m, kLevels - 1);
  const int next = m + 1 < kLevels ? m + 1 : -1;

  // A page that covers the whole widget leaves no room for a shadow.
  if (!m_pageRect.contains(QRectF(rect())))
    paintShadow(painter);

  const double zoomPercent =
    m_canvasSize.width() > 0 ? m_pageRect.width() / m_canvasSize.width() * 100.0 : 0.0;
  if (!rendered(m)) {
    if (!m_levels[m].image)
      painter.setPen(QColor(50, 50, 50));
    painter.fillRect(m_pageRect, QColor(245, 245, 245));
  } else {
    const QImage& image = *m_levels[m].image;
    const QImage* nextImage = next >= 0 && rendered(next) ? m_levels[next].image.get() : nullptr;
    if (nextImage && nextImage->width() < image.width()) {
      const double d = image.width() - m_pageRect.width();
      // Where the page width lies between this image (0) and the next coarser one (1). With images
      // 620 and 310 wide and a page of 509, t is 0.36 and the sharper one is drawn alone.
      const double t = d / (image.width() - nextImage->width());
      if (t < 0.9999) {
        // Below 100% smoothing is left out when the image matches the page to within half a pixel,
        // since it would only blur it.
        const bool smooth = zoomPercent < 100.0
                              ? std::fabs(d) > 0.5
                              : (m == 0 && (d >= 1.0 || image.width() / m_pageRect.width() > 0.25));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter.drawImage(m_pageRect, image);
      }
      if (t > 0.6) {
        // The tenth power delays the blend: t = 0.87 gives an opacity of about 0.25, and below
        // about 0.74 it is under 0.05 and skipped. From 1.0 on, the coarser image covers the page
        // alone.
        const double opacity = t >= 1.0 ? 1.0 : std::pow(t, 10.0);
        if (opacity > 0.05) {
          const double old = painter.opacity();
          painter.setOpacity(opacity);
          painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
          painter.drawImage(m_pageRect, *nextImage);
          painter.setOpacity(old);
        }
      }
    } else {
      // At 100% and above, full-size pixels are enlarged without smoothing, so thin lines keep
      // hard edges.
      painter.setRenderHint(QPainter::SmoothPixmapTransform, !(zoomPercent >= 100.0 && m == 0));
      painter.drawImage(m_pageRect, image);
    }
  }

  painter.setPen(Qt::black);
  // Window mode draws a small box beside the cursor and, once a drag has begun, the band itself.
  if (m_activeMode == ModeWindow) {
    const QPoint cursorPos = mapFromGlobal(QCursor::pos());
    painter.drawRect(QRect(cursorPos + QPoint(20, 20), QSize(16, 11)));
    if (!m_band.isNull())
      painter.drawRect(m_band.normalized());
  }
}
