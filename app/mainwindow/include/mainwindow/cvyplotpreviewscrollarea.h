#pragma once

#include <QElapsedTimer>
#include <QFrame>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVector>

#include <memory>

#include "DbPlotSettings.h"
#include "cvypreviewhandler.h"
#include "cvypreviewparameters.h"

class CVyPlPreviewEngine;
class QAction;
class QDialog;
class QLabel;
class QProgressBar;
class QScrollBar;
class QStatusBar;

// The page canvas of the print preview window: it has the page rendered at up to eight
// resolutions (levels) in the preview engine's thread, shows the best one there is while the
// others arrive, and lets the user pan, zoom by dragging or with the wheel, and zoom to a window.
class CVyPlotPreviewScrollArea : public QFrame
{
  Q_OBJECT

public:
  enum InteractingMode
  {
    ModePan = 0,
    ModeZoom = 1,
    ModeWindow = 2
  };
  // A render step: a level and the preview type to render it with (0: the level's own).
  struct RenderTarget
  {
    quint8 level = 0;
    int type = 0;
    bool operator==(const RenderTarget& o) const { return level == o.level && type == o.type; }
  };
  static constexpr int kLevels = 8;
  static constexpr int kMaxSteps = 16;

  CVyPlotPreviewScrollArea(QDialog* dialog, CVyPlPreviewEngine* engine, QStatusBar* statusBar,
                           QScrollBar* vertical, QScrollBar* horizontal, CVyPreviewParameters& params,
                           QWidget* parent = nullptr);
  ~CVyPlotPreviewScrollArea() override;

  // The window's pan, zoom and window actions, which the active mode checks.
  void SetModeActions(QAction* pan, QAction* zoom, QAction* window);

  void setMode(InteractingMode mode);
  void reset();
  QWidget* widget() const;
  int GetPercentDone() const;

  // The level for a ratio of the shown size to the full page (the level ladder).
  static int LevelForRatio(double ratio);
  // The render steps from the initial level; without the final pass when noFinalPass is set.
  static QVector<RenderTarget> StepsForLevel(int level, bool noFinalPass);

  // For tests and the window: the full page in device pixels, the zoom and the level images.
  QSizeF fullImageSize() const { return m_fullSize; }
  double zoomFactor() const { return m_zoom; }
  QRectF pageRect() const { return m_pageRect; }
  const QImage* levelImage(int level) const;
  int levelType(int level) const;
  QVector<RenderTarget> steps() const;
  int currentStep() const { return m_currentStep; }
  InteractingMode activeMode() const { return m_activeMode; }
  QString zoomText() const;
  QString paperText() const;
  QString qualityText() const;
  bool progressVisible() const;

  void setActiveMode(InteractingMode mode);
  int computeVisibleMip(const QSizeF& displayedSize, double* scaleOut) const;
  bool beginRenderStep(unsigned long level);
  bool beginRenderStep(const RenderTarget& step);
  void computeInitialRenderSettings();
  QRectF getDeviceCanvasDimensions() const;
  bool zoomGeom(double factor, const QPointF& centre, bool = false);
  bool zoomGeom(double factor, const QPoint& centre, bool = false);
  bool limitZoom(const QRectF& size, double& zoom);
  void widgetChanged();
  QSize getImageSize() const;
  QRect fitImageAspect(const QRect& rect) const;
  QSize getScreenImageSize() const;
  QSize computeRenderBufferSize() const;

  // Kept for the interface; they do nothing.
  int render(QImage&, double, double, double, double) { return -1; }
  int render(const QRect&) { return 0; }
  int renderScaled(QImage&, double, double);
  bool computeRenderSettings(const QRect&) { return true; }

signals:
  void zoomWindowFinished();

public slots:
  void generateMipMaps();
  void onVSliderChanged(int value);
  void onHSliderChanged(int value);
  void on_preview_task_finished(CVyRenderThreadResult result);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

private:
  struct Level
  {
    std::unique_ptr<QImage> image;
    double scale = 1.0;
    bool started = false;
    // Not rendered: its image would be larger than a preview may take, or its render failed.
    bool tooLarge = false;
    bool failed = false;
    int type = kPreviewFinal;
    QElapsedTimer timer;
  };
  bool rendered(int level) const;
  void startLevel(int level);
  // Starts the next render the preview still needs; with none left, the progress ends.
  void advance();
  void finishProgress();
  void updateProgress();
  void setPage(const QRectF& rect);
  void paintShadow(QPainter& painter);
  void applyCursor(InteractingMode mode);

  QDialog* m_dialog;
  CVyPlPreviewEngine* m_engine;
  CVyPreviewParameters m_params;
  OdDbPlotSettingsPtr m_plotSettings;
  CVyPreviewHandler m_handler;
  Level m_levels[kLevels];
  RenderTarget m_steps[kMaxSteps];
  int m_stepCount = 0;
  int m_currentStep = 0;
  QSizeF m_fullSize{-1.0, -1.0};
  QSizeF m_canvasSize;
  QRectF m_pageRect;
  QLabel* m_page = nullptr;
  QPointF m_basePos;
  QSizeF m_baseSize;
  double m_zoom = 1.0;
  QPoint m_pressPos;
  QPoint m_lastPos;
  QRectF m_startRect;
  QPoint m_startWidgetPos;
  QRect m_band;
  QScrollBar* m_vbar;
  QScrollBar* m_hbar;
  QProgressBar* m_progress = nullptr;
  QLabel* m_statusText = nullptr;
  QLabel* m_zoomLabel = nullptr;
  QLabel* m_paperLabel = nullptr;
  QLabel* m_qualityLabel = nullptr;
  QImage m_shadow;
  QSize m_shadowFitted;
  double m_shadowMargin = 0.0;
  bool m_initialStarted = false;
  bool m_cursorRefreshPending = false;
  InteractingMode m_requestedMode = ModeZoom;
  InteractingMode m_activeMode = ModeZoom;
  bool m_middlePan = false;
  int m_timerId = 0;
  QCursor* m_zoomCursor = nullptr;
  QAction* m_modeActions[3] = {nullptr, nullptr, nullptr};
};
