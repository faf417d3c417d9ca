#pragma once

#include <QImage>
#include <QMetaType>
#include <QObject>
#include <QRect>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "DbPlotSettings.h"
#include "cvypreviewparameters.h"
#include "exportkit_export.h"

class CVyPreviewPlotter;
class CVyPreviewRenderThread;
class CVyViewDrawInfo;
class QPainter;

// Draws the view of a print into the print's painter by other means than the painter device
// (the program's OpenGL print context, where the drawing's window draws with OpenGL). The page
// is drawn with the painter when none is installed or it declines.
class EXPORTKIT_EXPORT CVyPrintViewDrawer
{
public:
  virtual ~CVyPrintViewDrawer();
  // The entities of the space, seen as info describes, drawn into target of the painter's
  // device; false, with nothing drawn, when this drawer cannot draw the print.
  virtual bool DrawView(QPainter& painter, const QRect& target, CVyViewDrawInfo& info,
                        const OdDbObjectId& spaceId) = 0;

  // Not owned; null for none.
  static void Install(CVyPrintViewDrawer* drawer);
  static CVyPrintViewDrawer* Installed();
};

// The kinds of page picture a preview asks for.
enum PreviewType
{
  kPreviewFinal = 6, // smooth: the picture the preview keeps
  kPreviewQuick = 7, // quick first pass
};

// One finished render: the page picture at a level's scale.
class EXPORTKIT_EXPORT CVyRenderThreadResult
{
public:
  CVyRenderThreadResult() = default;
  CVyRenderThreadResult(unsigned long level, const QImage& image) : m_level(level), m_image(image), m_ok(true)
  {}
  bool isOk() const { return m_ok && !m_image.isNull(); }
  unsigned long level() const { return m_level; }
  const QImage& image() const { return m_image; }

private:
  unsigned long m_level = 0;
  QImage m_image;
  bool m_ok = false;
};
Q_DECLARE_METATYPE(CVyRenderThreadResult)

// Renders page pictures of a preview in a thread, one request after the other, and reports each
// with on_preview_task_finished (queued to the receiver's thread). The drawing is drawn once, on
// the calling (main) thread, at full resolution; the thread makes each level from it.
class EXPORTKIT_EXPORT CVyPreviewHandler : public QObject
{
  Q_OBJECT

public:
  explicit CVyPreviewHandler(CVyPreviewPlotter* plotter = nullptr, QObject* parent = nullptr);
  ~CVyPreviewHandler() override;

  // Starts a render of the page at scale; receiver is the object the result is meant for.
  void beginRender(unsigned long level, OdDbPlotSettings& settings, CVyPreviewParameters& params,
                   double scale, QObject* receiver, PreviewType type);
  // Called after each result; the thread goes on with the next request.
  void resetThread();
  // Drops the requests not yet started; with wait, also waits for the running one.
  void abortRender(bool wait);
  // Renders started and not yet reported.
  int pendingRenders() const;

  // The full-resolution page (white paper, the layout's drawing fitted into its printable area),
  // the size the settings give at the device resolution.
  static QImage RenderPage(OdDbPlotSettings& settings, const CVyPreviewParameters& params, const QSize& size);

signals:
  void on_preview_task_finished(CVyRenderThreadResult result);

private:
  friend class CVyPreviewRenderThread;
  struct Request
  {
    unsigned long level;
    double scale;
    PreviewType type;
  };
  bool takeRequest(Request& request);

  CVyPreviewPlotter* m_plotter;
  std::unique_ptr<CVyPreviewRenderThread> m_thread;
  QImage m_page;    // made on the first request (smaller than full for a very large page)
  QSize m_fullSize; // the page at the device resolution
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<Request> m_requests;
  int m_pending = 0;
};
