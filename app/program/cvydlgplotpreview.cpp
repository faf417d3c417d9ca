/*
 * Runs an application-modal plot preview whose result code tells the caller whether the user chose
 * to print or to close. One set of actions feeds both the toolbar and the context menu; the mode
 * actions form an exclusive group and their slots forward to the canvas, which shares the dialog's
 * scroll bars and status bar. Running the dialog places the window and resets the view first, then
 * stores the window geometry in the current profile's settings once a real result comes back.
 */
#include "program/cvydlgplotpreview.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMenu>
#include <QMetaObject>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvyhostappservices.h"
#include "cvyplpreviewengine.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysettings.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "mainwindow/cvyplotpreviewscrollarea.h"

namespace
{
// Mask for bit 21 of the host's getDEBUGMODE2 value; loadIcon takes the dark folder only when this
// bit is set.
constexpr int kDarkIconsBit = 0x200000;

// Yields null as soon as one link of the chain is absent, so callers test the result before
// reading or writing.
CVySettings* profileSettings()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* manager = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = manager ? manager->ProfileGetCurrent() : nullptr;
  return profile ? profile->GetSettings() : nullptr;
}

const QString& svgExtension()
{
  static const QString s_extension = QStringLiteral(".svg");
  return s_extension;
}
} // namespace

CVyDlgPlotPreview::CVyDlgPlotPreview(CVyPlPreviewEngine* engine, CVyPreviewParameters& params,
                                     QWidget* parent)
  : CVyDialog(parent, false,
              Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                Qt::WindowCloseButtonHint),
    m_engine(engine), m_params(params)
{
  // The icons live in this static library, whose resources are not registered on their own.
  Q_INIT_RESOURCE(plotpreview);
  setWindowModality(Qt::ApplicationModal);
  auto* grid = new QGridLayout(this);
  setWindowTitle(tr("Print Preview"));
  setObjectName(QStringLiteral("cvydlgplotpreview"));

  // Each row ties a member pointer to its icon, label and slot. QT_TR_NOOP only marks the label
  // for extraction; the translation happens in the tr call of the loop below.
  struct Entry
  {
    QAction** action;
    const char* icon;
    const char* text;
    void (CVyDlgPlotPreview::*slot)();
  };
  const Entry entries[] = {
    {&m_print, "print", QT_TR_NOOP("&Print"), &CVyDlgPlotPreview::print},
    {&m_pan, "pan", QT_TR_NOOP("&Pan"), &CVyDlgPlotPreview::pan},
    {&m_zoom, "zoom", QT_TR_NOOP("&Zoom"), &CVyDlgPlotPreview::zoom},
    {&m_window, "zoom_window", QT_TR_NOOP("Zoom &Window"), &CVyDlgPlotPreview::window},
    {&m_original, "zoom_original", QT_TR_NOOP("Zoom &Original"), &CVyDlgPlotPreview::reset},
    {&m_close, "cancel", QT_TR_NOOP("&Close"), &CVyDlgPlotPreview::cancel},
  };
  for (const Entry& e : entries) {
    *e.action = new QAction(loadIcon(QString::fromLatin1(e.icon)), tr(e.text), this);
    connect(*e.action, &QAction::triggered, this, e.slot);
  }
  // Hiding the action itself removes it from the toolbar and the context menu alike, since both
  // show the same object. A null engine leaves it visible.
  if (m_engine && !m_engine->isPlotAllowed())
    m_print->setVisible(false);
  auto* modes = new QActionGroup(this);
  modes->setExclusive(true);
  for (QAction* a : {m_pan, m_zoom, m_window}) {
    a->setCheckable(true);
    modes->addAction(a);
  }
  // setChecked does not emit triggered, so zoom() is not called here, while m_canvas does not
  // exist yet. The canvas gets its matching mode explicitly further down.
  m_zoom->setChecked(true);

  m_toolBar = new QToolBar(this);
  m_toolBar->setIconSize(QSize(16, 16));
  m_toolBar->addAction(m_print);
  m_toolBar->addSeparator();
  m_toolBar->addAction(m_pan);
  m_toolBar->addAction(m_zoom);
  m_toolBar->addAction(m_window);
  m_toolBar->addAction(m_original);
  m_toolBar->addSeparator();
  m_toolBar->addAction(m_close);
  m_toolBar->setMovable(true);
  m_toolBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

  auto* vertical = new QScrollBar(Qt::Vertical, this);
  auto* horizontal = new QScrollBar(Qt::Horizontal, this);
  vertical->setInvertedAppearance(true);
  horizontal->setInvertedAppearance(true);
  m_statusBar = new QStatusBar(this);

  // The scroll bars and the status bar must exist by now because the canvas receives them as
  // arguments.
  m_canvas = new CVyPlotPreviewScrollArea(this, m_engine, m_statusBar, vertical, horizontal, params, this);
  m_canvas->SetModeActions(m_pan, m_zoom, m_window);
  // Triggering the action, rather than setting the mode directly, checks the Zoom button and runs
  // zoom(), so button and canvas leave window mode together.
  connect(m_canvas, &CVyPlotPreviewScrollArea::zoomWindowFinished, m_zoom, &QAction::trigger);
  m_canvas->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  m_canvas->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  m_canvas->setBackgroundRole(QPalette::Dark);
  m_canvas->setAutoFillBackground(true);
  m_canvas->setMode(CVyPlotPreviewScrollArea::ModeZoom);

  grid->setContentsMargins(1, 1, 1, 1);
  grid->setSpacing(0);
  grid->addWidget(m_toolBar, 0, 0);
  grid->addWidget(m_canvas, 1, 0);
  grid->addWidget(vertical, 1, 1);
  grid->addWidget(horizontal, 2, 0);
  grid->addWidget(m_statusBar, 3, 0, 1, -1);
}

// Deletes the canvas ahead of the other child widgets, which QWidget's destructor would otherwise
// destroy in its own order. The scroll bars and status bar handed to the canvas are therefore
// still alive while it goes away.
CVyDlgPlotPreview::~CVyDlgPlotPreview()
{
  delete m_canvas;
  m_canvas = nullptr;
}

QList<QAction*> CVyDlgPlotPreview::actions6() const
{
  return {m_print, m_pan, m_zoom, m_window, m_original, m_close};
}

// Dark icons need three things at once: style 2 or higher, a host of the expected type and the
// mask bit. With style 2 and the bit set, "pan" gives ":/images/plot/svg_icons/dark/pan.svg"; with
// style 1 it comes from the light folder.
QIcon CVyDlgPlotPreview::loadIcon(int style, const QString& name)
{
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  const bool dark = style >= 2 && host && (host->getDEBUGMODE2() & kDarkIconsBit);
  const QString folder =
    dark ? QStringLiteral(":/images/plot/svg_icons/dark/") : QStringLiteral(":/images/plot/svg_icons/light/");
  return QIcon(folder + name + svgExtension());
}

QIcon CVyDlgPlotPreview::loadIcon(const QString& name)
{
  CVySystemServices* hub = GetVySystemServices();
  // Without a hub the style is 0, which selects the light icons.
  return loadIcon(hub ? static_cast<int>(hub->GetRibbonTheme()) : 0, name);
}

int CVyDlgPlotPreview::exec()
{
  const QString name = objectName();
  setMinimumSize(640, 480);
  // Placement and view reset happen once per preview run. The flag is cleared below only after a
  // result other than -1.
  if (!m_geometryApplied) {
    m_geometryApplied = true;
    if (!name.isEmpty()) {
      QByteArray stored;
      if (CVySettings* settings = profileSettings()) {
        OdResBufPtr value = settings->Read(CVyString(QStringLiteral("dialog_data/") + name),
                                           CVyString(QStringLiteral("geometry")), CVySettings::kBytes);
        // The type is checked before the chunk is read; a value of another type leaves the array
        // empty and is handled like a first run.
        if (!value.isNull() && value->restype() == OdResBuf::kDxfBinaryChunk)
          stored = CVyUtils::ConvertToByteArray(value->getBinaryChunk());
      }
      const QScreen* screen = QGuiApplication::primaryScreen();
      const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
      if (!stored.isEmpty()) {
        move(0, 0);
        restoreGeometry(stored);
        resize(screenSize);
        show();
      } else {
        resize(screenSize);
        // Queued, so the window is maximized once the event loop is processing events; the direct
        // call is the fallback when the request cannot be queued.
        if (!QMetaObject::invokeMethod(this, "showMaximized", Qt::QueuedConnection))
          showMaximized();
      }
    }
    reset();
  }
  const int result = CVyDialog::exec();
  // A result of -1 keeps the flag set and stores nothing, so the next call continues with the same
  // placement and view.
  if (result != -1) {
    m_geometryApplied = false;
    if (!name.isEmpty())
      if (CVySettings* settings = profileSettings()) {
        OdResBufPtr value = OdResBuf::newRb(OdResBuf::kDxfBinaryChunk);
        value->setBinaryChunk(CVyUtils::ConvertToBinaryData(saveGeometry()));
        settings->Write(CVyString(GetGroupName() + name), CVyString(QStringLiteral("geometry")), value);
      }
  }
  return result;
}

// print and cancel end exec() with 1 and 2, the codes the caller uses to tell them apart; both
// also lead to the geometry being stored.
void CVyDlgPlotPreview::print() { done(1); }
void CVyDlgPlotPreview::cancel() { done(2); }
void CVyDlgPlotPreview::pan() { m_canvas->setMode(CVyPlotPreviewScrollArea::ModePan); }
void CVyDlgPlotPreview::zoom() { m_canvas->setMode(CVyPlotPreviewScrollArea::ModeZoom); }
void CVyDlgPlotPreview::window() { m_canvas->setMode(CVyPlotPreviewScrollArea::ModeWindow); }
void CVyDlgPlotPreview::reset() { m_canvas->reset(); }

void CVyDlgPlotPreview::contextMenuEvent(QContextMenuEvent* event)
{
  // popup returns at once, so the menu lives on the heap and deletes itself after hiding.
  // deleteLater waits for the event loop, which lets a chosen action still fire, and the actions
  // survive because the dialog owns them.
  auto* menu = new QMenu(this);
  menu->setProperty("styleclass", QStringLiteral("customQMenuIcon"));
  for (QAction* action : actions6())
    menu->addAction(action);
  connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
  menu->popup(event ? event->globalPos() : QCursor::pos());
}

void CVyDlgPlotPreview::resizeEvent(QResizeEvent* event) { CVyDialog::resizeEvent(event); }
