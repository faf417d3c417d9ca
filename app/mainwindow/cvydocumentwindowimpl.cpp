/*
 * Frames one drawing's view in a widget, with a strip of sheet tabs and a horizontal scroll bar
 * below it and a vertical bar at the right. Resizing and switching the tabs or bars on and off
 * lead to ArrangeWindows, which computes the geometry and, while tabs or bars show, refreshes the
 * tabs and the title through UpdateLayoutTabs. Arrow and page keys are handed to the command line.
 * A close request for a valid document is refused and turned into a command string for the system
 * services, so the window goes away only after the document does.
 */
#include "mainwindow/cvydocumentwindowimpl.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFileInfo>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionSlider>

#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydatabasehistory.h"
#include "cvydocument.h"
#include "Editor.h"
#include "cvyeditor.h"
#include "cvyfiledata.h"
#include "cvymainframe.h"
#include "cvymenu.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "documents/cvydocumentimpl.h"
#include "documents/cvyhistorystacks.h"
#include "mainwindow/cvysheettabwidget.h"

namespace
{
// Scroll bars command a pan relative to the extents: 500 is the centre.
constexpr int kScrollRange = 1000;
constexpr int kScrollCentre = 500;

void configure(QScrollBar* bar)
{
  // The range has to come before the value: a new QScrollBar spans 0 to 99, and setValue(500)
  // would be clamped to 99.
  bar->setRange(0, kScrollRange);
  bar->setPageStep(30);
  bar->setSingleStep(10);
  bar->setTracking(true);
  bar->setValue(kScrollCentre);
  // Makes Qt emit customContextMenuRequested in place of the bar's built-in menu; the constructor
  // connects that signal to DisplayScrollBarContextMenu.
  bar->setContextMenuPolicy(Qt::CustomContextMenu);
}

// The key being handed to the command line, so that it cannot come back into a window; only
// that key, as the keys after it may be handed on from a loop it starts.
QEvent* g_forwardingKey = nullptr;

CVyDocumentWindow* makeWindow(CVyDocument* document) { return new CVyDocumentWindowImpl(document); }

// Appends a node to a result buffer chain and moves last on to it, so successive calls build the
// list in order. The caller must keep the head itself, as only the tail is tracked. The returned
// node lets the caller fill in its value.
OdResBufPtr link(OdResBufPtr& last, int type)
{
  OdResBufPtr next = OdResBuf::newRb(type);
  if (!last.isNull())
    last->setNext(next.get());
  last = next;
  return next;
}
} // namespace

CVyDocumentWindowImpl::CVyDocumentWindowImpl(CVyDocument* document) : m_document(document)
{
  // Takes effect only when closeEvent lets the close through, that is, when the document is gone
  // or no longer valid.
  setAttribute(Qt::WA_DeleteOnClose, true);
  setAttribute(Qt::WA_QuitOnClose, false);

  m_bottomBar = new QWidget(this);
  m_tabContainer = new QWidget(m_bottomBar);
  m_horizontal = new QScrollBar(Qt::Horizontal, m_bottomBar);
  auto* bottom = new QHBoxLayout(m_bottomBar);
  bottom->setSpacing(0);
  bottom->setContentsMargins(0, 0, 0, 0);
  // Stretch 2 to 1: of a strip 900 pixels wide the tabs get about 600 and the scroll bar 300, as
  // far as their minimum sizes allow.
  bottom->addWidget(m_tabContainer, 2);
  bottom->addWidget(m_horizontal, 1);
  auto* tabs = new QHBoxLayout(m_tabContainer);
  tabs->setSpacing(0);
  tabs->setContentsMargins(0, 0, 0, 0);
  // Other kinds of document leave the container without sheet tabs, which is why m_sheetTabs is
  // tested before use in the methods below.
  if (auto* programDocument = dynamic_cast<CVyDocumentImpl*>(document)) {
    m_sheetTabs = new CVySheetTabWidget(programDocument, m_tabContainer);
    tabs->addWidget(m_sheetTabs);
  }
  // Takes up the spare width, so that the tabs keep together at the leading edge.
  tabs->addStretch();

  // Created after the drawing area's place in the stack, so it lies above the drawing area.
  m_vertical = new QScrollBar(Qt::Vertical, this);
  configure(m_horizontal);
  configure(m_vertical);
  connect(m_horizontal, &QScrollBar::customContextMenuRequested, this,
          &CVyDocumentWindowImpl::DisplayScrollBarContextMenu);
  connect(m_vertical, &QScrollBar::customContextMenuRequested, this,
          &CVyDocumentWindowImpl::DisplayScrollBarContextMenu);
  setAcceptDrops(true);
}

CVyDocumentWindowImpl::~CVyDocumentWindowImpl() = default;

void CVyDocumentWindowImpl::InstallFactory() { CVyDocumentWindow::SetFactory(&makeWindow); }

QString CVyDocumentWindowImpl::strippedName(const QString& path) { return QFileInfo(path).fileName(); }

void CVyDocumentWindowImpl::SetOverallWindow(QWidget* area)
{
  m_drawingArea = area;
  if (area) {
    area->setParent(this);
    // stackUnder works between siblings, so the area must have been given this window as its
    // parent first.
    area->stackUnder(m_vertical);
  }
  ArrangeWindows();
}

void CVyDocumentWindowImpl::setCurrentFile(const QString& name, bool readOnly)
{
  // Resolving the name goes to the file system, so it is done only when the name changes.
  // m_lastNameSet tells an empty name passed in earlier from no name at all yet.
  if (!m_lastNameSet || name != m_lastName) {
    const QFileInfo info(name);
    // An existing file is shown by its canonical path, with links resolved; a drawing not on disk
    // by its bare file name. A missing path that ends in a slash has no file name and is kept
    // whole.
    m_currentFile = info.exists() ? info.canonicalFilePath() : info.fileName();
    if (m_currentFile.isEmpty())
      m_currentFile = name;
    m_lastName = name;
    m_lastNameSet = true;
  }
  setWindowModified(false);
  QString text = TitleText(m_currentFile, TitleWidthLimit(), FullPathInTitleBar());
  if (readOnly)
    text += tr("- Read Only");
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  CVyDatabaseHistory* history = database ? database->GetDatabaseHistory() : nullptr;
  // While a reference is being edited its name leads the title: reference "door" and title text
  // "plan" give "door-in-plan".
  if (auto* refEdit = history ? dynamic_cast<CVyRefEditHistory*>(history->Get(CVyString(L"REFEDIT"))) : nullptr)
    if (!refEdit->GetREFEDITNAME().isEmpty())
      text = refEdit->GetREFEDITNAME().toQString() + tr("-in-") + text;
  // Without a GUI the stored file name is still brought up to date; only the titles are left
  // alone.
  if (!CVyTestUtils::IsGUIEnabled())
    return;
  setWindowTitle(text);
  if (QWidget* frame = parentWidget()) {
    if (CVyDocument* active = ACTIVE_DOCUMENT())
      if (CVyDatabase* database = active->GetVyDatabase())
        frame->setWindowModified(database->getDBMOD() != 0);
    frame->setWindowTitle(text);
  }
}

void CVyDocumentWindowImpl::UpdateLayoutTabs()
{
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  if (!database)
    return;
  // Holds a reference, so the database cannot be destroyed by anything the tab update sets off
  // while the raw pointer is still in use below.
  OdSmartPtr<CVyDatabase> hold(database);
  if (m_sheetTabs)
    m_sheetTabs->UpdateLayoutTabs();
  // A non-empty VY-IGNORE-FILENAME property on this widget replaces the file's name in the title,
  // and the read-only suffix is then left out.
  const QVariant ignore = property("VY-IGNORE-FILENAME");
  if (ignore.isValid() && !ignore.toString().isEmpty()) {
    setCurrentFile(ignore.toString(), false);
    return;
  }
  CVyFileData* data = database->GetFileData();
  if (!data)
    return;
  const QString name = data->IsCloud() ? data->GetDisplayPath().toQString() : data->GetFilePath().toQString();
  setCurrentFile(name, data->IsReadOnly());
}

void CVyDocumentWindowImpl::ShowTabBar(bool show)
{
  // An unchanged state ends here and saves the layout pass, which would also refresh tabs and
  // title.
  if (show == m_tabsOn)
    return;
  m_tabsOn = show;
  m_tabContainer->setVisible(show);
  ArrangeWindows();
}

void CVyDocumentWindowImpl::ShowScrollBars(bool show)
{
  m_scrollBarsOn = show;
  m_horizontal->setVisible(show);
  m_vertical->setVisible(show);
  ArrangeWindows();
}

void CVyDocumentWindowImpl::ArrangeWindows()
{
  const int w = width();
  const int h = height();
  // Example: a window of 800 by 600 with a 17 pixel scroll bar and 24 pixel tabs puts the strip at
  // y 576, 783 wide. The vertical bar stands at x 783, 576 high, and the drawing area gets 783 by
  // 576, leaving the lower right corner free.
  if (m_scrollBarsOn || m_tabsOn) {
    const int t = m_horizontal->sizeHint().height();
    // The strip is as high as the sheet tabs need, at least as high as the scroll bar.
    const int b = m_tabsOn && m_sheetTabs ? std::max(t, m_sheetTabs->sizeHint().height()) : t;
    if (m_scrollBarsOn) {
      m_bottomBar->setGeometry(0, h - b, w - t, b);
      m_vertical->setGeometry(w - t, 0, t, h - b);
    } else {
      m_bottomBar->setGeometry(0, h - b, w, b);
    }
    // Beside the vertical scroll bar, not under it: the middle of what shows is the view's.
    if (m_drawingArea)
      m_drawingArea->setGeometry(0, 0, m_scrollBarsOn ? w - t : w, h - m_bottomBar->height());
    // Every resize comes through here while tabs or bars show; the name remembered in
    // setCurrentFile keeps that from becoming a file lookup each time.
    UpdateLayoutTabs();
  } else if (m_drawingArea) {
    m_drawingArea->setGeometry(0, 0, w, h);
  }
}

// Passes the arrow and page keys to the command line. Other keys get QWidget's default handling,
// which ignores them so that Qt offers them to the parent.
void CVyDocumentWindowImpl::keyPressEvent(QKeyEvent* event)
{
  switch (event->key()) {
  case Qt::Key_Left:
  case Qt::Key_Up:
  case Qt::Key_Right:
  case Qt::Key_Down:
  case Qt::Key_PageUp:
  case Qt::Key_PageDown:
    break;
  default:
    QWidget::keyPressEvent(event);
    return;
  }
  // The same event has come back from the command line, so forwarding it again would recurse
  // without end.
  if (g_forwardingKey == event)
    return;
  // Puts back the previous key, not null: a forwarded key may run an event loop in which a second
  // key passes through here, and the first must still be recognised afterwards.
  struct Guard
  {
    explicit Guard(QEvent* event) : outer(g_forwardingKey) { g_forwardingKey = event; }
    ~Guard() { g_forwardingKey = outer; }
    QEvent* outer;
  } guard(event);
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  QWidget* commandLine = frame ? frame->GetCommandLine() : nullptr;
  if (!commandLine)
    return;
  CVyMainFrame::CVyCommandWindowInfo info;
  // Focus follows the key only if a command window is showing and the key is not from the keypad.
  // The key itself is sent in either case.
  if (CVyTestUtils::IsGUIEnabled() && frame->GetCommandWindowInfo(info) == RTNORM
      && (info.visible || info.secondWindowVisible) && !(event->modifiers() & Qt::KeypadModifier))
    commandLine->setFocus(Qt::OtherFocusReason);
  QCoreApplication::sendEvent(commandLine, event);
}

bool CVyDocumentWindowImpl::event(QEvent* event)
{
  if (event->type() == QEvent::WindowStateChange)
    if (auto* editor = dynamic_cast<CVyEditor*>(odedEditor().get())) {
      // Read once before the notification, so that all reactors get the same states even if one of
      // them changes the window.
      const Qt::WindowStates states = windowState();
      editor->FireVyReactors([states](CVyEditorReactor* reactor) { reactor->mainFrameStateChanged(false, states); });
    }
  return QWidget::event(event);
}

void CVyDocumentWindowImpl::moveEvent(QMoveEvent* event)
{
  QWidget::moveEvent(event);
  // effectiveWinId gives the id of the nearest native window and does not force this widget to
  // become native, as winId would. The last argument is true for a move and false in resizeEvent.
  if (OdEditorPtr editor = odedEditor())
    editor->fire_docFrameMovedOrResized(static_cast<long>(effectiveWinId()), true);
}

void CVyDocumentWindowImpl::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  // The strip must have its new geometry before the sheet tabs are told about the width.
  ArrangeWindows();
  if (m_sheetTabs && m_tabsOn)
    m_sheetTabs->UpdateWidth(event);
  if (OdEditorPtr editor = odedEditor())
    editor->fire_docFrameMovedOrResized(static_cast<long>(effectiveWinId()), false);
}

void CVyDocumentWindowImpl::closeEvent(QCloseEvent* event)
{
  if (!m_document || !m_document->IsValid()) {
    QWidget::closeEvent(event);
    return;
  }
  // The window stays: the document's own commands close it (with the questions about changes)
  // or, for an inactive document, make it the active one.
  event->ignore();
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  // first keeps the head while last moves on with each link. For an inactive document number 3 the
  // chain reads RTCAN, RTCAN, "_SETACTIVEDOCUMENT", "_NU", "3"; for the active one the two RTCAN
  // nodes are followed by "_CLOSE".
  OdResBufPtr first = OdResBuf::newRb(RTCAN);
  OdResBufPtr last = first;
  link(last, RTCAN);
  CVySystemServices::CVyExpressionParserData data;
  if (m_document == ACTIVE_DOCUMENT()) {
    link(last, OdResBuf::kRtString)->setString(L"_CLOSE");
  } else {
    link(last, OdResBuf::kRtString)->setString(L"_SETACTIVEDOCUMENT");
    link(last, OdResBuf::kRtString)->setString(L"_NU");
    link(last, OdResBuf::kRtString)->setString(OdString(QString::number(m_document->GetVyNumber()).toStdWString()));
    data.hiddenCommandAllowed = true;
  }
  hub->SendStringToExecute(&data, first);
}

// Converts a pixel along the bar to the value that puts the slider's leading edge there. The style
// option is filled by hand because the bar's own initStyleOption is protected.
int CVyDocumentWindowImpl::PixelPosToRangeValue(QScrollBar* bar, int pixel)
{
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.subControls = QStyle::SC_None;
  option.activeSubControls = QStyle::SC_None;
  option.orientation = bar->orientation();
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  option.upsideDown = bar->invertedAppearance();
  if (bar->orientation() == Qt::Horizontal)
    option.state |= QStyle::State_Horizontal;
  const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
  const QRect slider = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
  int start = 0;
  int end = 0;
  if (bar->orientation() == Qt::Horizontal) {
    const int length = slider.width();
    start = groove.x();
    // QRect::right() is x + width - 1, hence the + 1. A groove from x 17, 400 wide, with a slider
    // of 40 gives start 17 and end 377; pixel 197 is then 180 of 360, which is value 500 in the
    // range 0 to 1000.
    end = groove.right() - length + 1;
    if (bar->layoutDirection() == Qt::RightToLeft)
      option.upsideDown = !option.upsideDown;
  } else {
    const int length = slider.height();
    start = groove.y();
    end = groove.bottom() - length + 1;
  }
  // Pixels before the groove or past its end come out as the minimum or maximum.
  return QStyle::sliderValueFromPosition(bar->minimum(), bar->maximum(), pixel - start, end - start,
                                         option.upsideDown);
}

// Serves both bars: sender() tells which one was clicked, and its orientation picks the labels and
// the coordinate. Called directly and not through a signal, it finds no sender and does nothing.
void CVyDocumentWindowImpl::DisplayScrollBarContextMenu(const QPoint& pos)
{
  auto* bar = qobject_cast<QScrollBar*>(sender());
  if (!bar)
    return;
  const bool horizontal = bar->orientation() == Qt::Horizontal;
  CVyMenu menu(this);
  QAction* here = menu.addAction(tr("Scroll here"));
  menu.addSeparator();
  QAction* first = menu.addAction(horizontal ? tr("Left edge") : tr("Top"));
  QAction* last = menu.addAction(horizontal ? tr("Right edge") : tr("Bottom"));
  menu.addSeparator();
  QAction* pageBack = menu.addAction(horizontal ? tr("Page left") : tr("Page up"));
  QAction* pageOn = menu.addAction(horizontal ? tr("Page right") : tr("Page down"));
  menu.addSeparator();
  QAction* stepBack = menu.addAction(horizontal ? tr("Scroll left") : tr("Scroll up"));
  QAction* stepOn = menu.addAction(horizontal ? tr("Scroll right") : tr("Scroll down"));
  // Blocks until the menu closes and returns null when it is dismissed. The paging and stepping
  // entries go through triggerAction, so they use the steps set in configure: 30 and 10.
  QAction* chosen = menu.exec(bar->mapToGlobal(pos));
  if (!chosen)
    return;
  if (chosen == here)
    bar->setValue(PixelPosToRangeValue(bar, horizontal ? pos.x() : pos.y()));
  else if (chosen == first)
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
  else if (chosen == last)
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
  else if (chosen == pageBack)
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  else if (chosen == pageOn)
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  else if (chosen == stepBack)
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  else if (chosen == stepOn)
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}
