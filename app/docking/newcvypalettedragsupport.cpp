/*
 * Tracks palette drags, remembers palette geometry and lets the user resize the wrapper by its
 * separator. A press hands the palette to the single NewCVyPaletteDragSupport, whose
 * application-wide filter takes the palette's first move as the start of a drag and a button
 * release as its end. The palette's dragFinished signal makes NewCVyPreservedGeometrySupport
 * record the floating position, while its own event filter records sizes.
 * NewCVyDockWidgetResizeHandler turns separator drags into wrapper sizes and applies them through
 * the palette.
 */
#include "docking/newcvypalettedragsupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include "docking/newcvypalettewidget.h"
#include "docking/newcvywrapperwidget.h"

// Drag support

NewCVyPaletteDragSupport* NewCVyPaletteDragSupport::sm_pInstance = nullptr;

NewCVyPaletteDragSupport* NewCVyPaletteDragSupport::instance()
{
  if (!sm_pInstance) {
    sm_pInstance = new NewCVyPaletteDragSupport;
    // Gone with the application, after a drag still marked has been finished.
    if (QCoreApplication* app = QCoreApplication::instance())
      QObject::connect(app, &QObject::destroyed, [] {
        delete sm_pInstance;
        sm_pInstance = nullptr;
      });
  }
  return sm_pInstance;
}

NewCVyPaletteDragSupport::~NewCVyPaletteDragSupport()
{
  finishDrag();
  removeFilter();
  if (sm_pInstance == this)
    sm_pInstance = nullptr;
}

void NewCVyPaletteDragSupport::finishDrag()
{
  if (m_palette && m_palette->isInsideDrag()) {
    // The mark is cleared before the signal, so slots already see the drag as over and a nested
    // call emits nothing more.
    m_palette->setInsideDrag(false);
    emit m_palette->dragFinished();
  }
}

void NewCVyPaletteDragSupport::reset()
{
  m_state = Idle;
  finishDrag();
}

void NewCVyPaletteDragSupport::handlePress(NewCVyPaletteWidget* palette)
{
  // A palette still held from an earlier press has its drag ended first, so its dragFinished is
  // still emitted.
  if (m_palette)
    reset();
  m_palette = palette;
  if (m_state == Idle)
    m_state = Pressed;
  installFilter();
}

// Cancels the press: with the palette forgotten and the filter gone, a later move starts no drag.
void NewCVyPaletteDragSupport::handleDBlClick(NewCVyPaletteWidget*)
{
  if (!m_palette)
    return;
  m_state = Idle;
  finishDrag();
  m_palette = nullptr;
  removeFilter();
}

// A request that does not follow from the current state is ignored: Dragging from Idle does
// nothing, and a second Dragging emits no second dragStarted. Released does not last here, as the
// state goes straight on to Idle.
void NewCVyPaletteDragSupport::setInternalState(EInternalState state)
{
  switch (state) {
  case Pressed:
    if (m_state == Idle)
      m_state = Pressed;
    break;
  case Dragging:
    if (m_state != Pressed)
      break;
    m_state = Dragging;
    if (m_palette && !m_palette->isInsideDrag()) {
      m_palette->setInsideDrag(true);
      emit m_palette->dragStarted();
    }
    break;
  case Released:
    if (m_state != Pressed && m_state != Dragging)
      break;
    finishDrag();
    m_state = Idle;
    break;
  case Idle:
    if (m_state == Released)
      m_state = Idle;
    break;
  }
}

// Changes the palette's mark and signals without touching m_state; repeating the present value
// emits nothing.
void NewCVyPaletteDragSupport::setInsideDrag(bool inside)
{
  if (!m_palette || m_palette->isInsideDrag() == inside)
    return;
  m_palette->setInsideDrag(inside);
  if (inside)
    emit m_palette->dragStarted();
  else
    emit m_palette->dragFinished();
}

void NewCVyPaletteDragSupport::installFilter()
{
  if (m_filterInstalled || !qApp)
    return;
  // Installed on the application, the filter sees the release whichever widget receives it.
  qApp->installEventFilter(this);
  m_filterInstalled = true;
}

void NewCVyPaletteDragSupport::removeFilter()
{
  if (!m_filterInstalled)
    return;
  // When the application's destroyed signal deletes this object, qApp is already null.
  if (qApp)
    qApp->removeEventFilter(this);
  m_filterInstalled = false;
}

bool NewCVyPaletteDragSupport::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::MouseButtonRelease) {
    removeFilter();
    if (m_state == Pressed || m_state == Dragging) {
      m_state = Released;
      finishDrag();
    }
    m_state = Idle;
    m_palette = nullptr;
  } else if (event->type() == QEvent::Move && m_palette && watched == m_palette && m_state == Pressed) {
    setInternalState(Dragging);
  }
  return false;
}

// Preserved geometry

bool NewCVyPreservedGeometrySupport::sm_bDockedLeftWidthCalculated = false;
// One width for each dock side, shared by all palettes; -1 means none is known.
int NewCVyPreservedGeometrySupport::sm_iDockedLeftWidth = -1;
bool NewCVyPreservedGeometrySupport::sm_bDockedRightWidthCalculated = false;
int NewCVyPreservedGeometrySupport::sm_iDockedRightWidth = -1;

NewCVyPreservedGeometrySupport::NewCVyPreservedGeometrySupport(NewCVyPaletteWidget* palette,
                                                               NewCVyWrapperWidget* wrapper)
  : QObject(palette), m_wrapper(wrapper), m_palette(palette)
{
  if (m_wrapper)
    m_wrapper->installEventFilter(this);
  m_palette->installEventFilter(this);
  connect(m_palette, &NewCVyPaletteWidget::dragFinished, this,
          &NewCVyPreservedGeometrySupport::onDragFinished);
}

int NewCVyPreservedGeometrySupport::dockedWidth(bool right)
{
  if (right)
    return sm_bDockedRightWidthCalculated ? sm_iDockedRightWidth : -1;
  return sm_bDockedLeftWidthCalculated ? sm_iDockedLeftWidth : -1;
}

void NewCVyPreservedGeometrySupport::forgetDockedWidths()
{
  sm_bDockedLeftWidthCalculated = sm_bDockedRightWidthCalculated = false;
  sm_iDockedLeftWidth = sm_iDockedRightWidth = -1;
}

// Keeps the last two values, the older in slot 0. Pushing A, B and C leaves B and C; dropNewest
// then takes C away, and B is the newest again.
template <class T>
void NewCVyPreservedGeometrySupport::push(Entry<T> (&history)[2], const T& value)
{
  if (!history[0].valid) {
    history[0] = {value, true};
    return;
  }
  if (history[1].valid)
    history[0] = history[1];
  history[1] = {value, true};
}

template <class T>
void NewCVyPreservedGeometrySupport::dropNewest(Entry<T> (&history)[2])
{
  if (history[1].valid)
    history[1].valid = false;
  else
    history[0].valid = false;
}

void NewCVyPreservedGeometrySupport::setPalSize(const QSize& size) { push(m_sizes, size); }

void NewCVyPreservedGeometrySupport::setPalPos(const QPoint& pos) { push(m_positions, pos); }

QSize NewCVyPreservedGeometrySupport::newestSize() const
{
  return m_sizes[1].valid ? m_sizes[1].value : (m_sizes[0].valid ? m_sizes[0].value : QSize());
}

QPoint NewCVyPreservedGeometrySupport::newestPos() const
{
  return m_positions[1].valid ? m_positions[1].value
                              : (m_positions[0].valid ? m_positions[0].value : QPoint());
}

bool NewCVyPreservedGeometrySupport::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() != QEvent::Resize || !m_enabled)
    return false;
  const QSize size = static_cast<QResizeEvent*>(event)->size();
  using P = NewCVyPaletteWidget;
  if (m_palette->verifyState(P::Docked | P::OnTop)) {
    const bool left = m_palette->checkFlag(P::DockedLeft);
    const bool right = m_palette->checkFlag(P::DockedRight);
    if (!left && !right)
      return false;
    // Both cases give the width of title bar plus content. The wrapper lacks the title bar but
    // includes the separator, so a wrapper of 205 with a title bar of 20 and a separator of 5
    // records 220.
    int width = -1;
    if (watched == m_palette && !m_palette->isSeparated())
      width = size.width();
    else if (m_wrapper && watched == m_wrapper && m_palette->verifyState(P::Separated | P::AutohideOn) &&
             !m_palette->isHiddenContentWidget())
      width = size.width() + m_palette->getTitleBarWidth() - m_wrapper->getSeparatorWidth();
    if (width < 0)
      return false;
    if (left) {
      sm_iDockedLeftWidth = width;
      sm_bDockedLeftWidthCalculated = true;
    } else {
      sm_iDockedRightWidth = width;
      sm_bDockedRightWidthCalculated = true;
    }
  } else if (watched == m_palette && m_palette->checkFlag(P::Floating) && m_palette->isWindow()) {
    setPalSize(size);
  }
  return false;
}

void NewCVyPreservedGeometrySupport::onDragFinished()
{
  if (!m_palette->isWindow())
    return;
  setPalPos(m_palette->pos());
  // The drag filter sees the release before the palette does, so a palette about to dock can still
  // be a window here. The zero timer asks again once control is back in the event loop.
  QTimer::singleShot(0, this, &NewCVyPreservedGeometrySupport::onCheckAfterDrag);
}

void NewCVyPreservedGeometrySupport::onCheckAfterDrag()
{
  if (m_palette->isWindow())
    return;
  // The drag ended in a dock: what it recorded of the floating window does not count.
  dropNewest(m_positions);
  dropNewest(m_sizes);
}

// Where no size or no position is recorded, the palette keeps its present one.
void NewCVyPreservedGeometrySupport::restoreFloatingGeometry()
{
  if (hasSize())
    m_palette->resize(newestSize());
  if (hasPos())
    m_palette->move(newestPos());
}

// The separator's resize handler

NewCVyDockWidgetResizeHandler::NewCVyDockWidgetResizeHandler(NewCVyWrapperWidget* wrapper,
                                                             NewCVyPaletteWidget* palette)
  : QObject(wrapper), m_wrapper(wrapper), m_palette(palette)
{
  m_wrapper->separator()->installEventFilter(this);
}

void NewCVyDockWidgetResizeHandler::setEnabled(bool on)
{
  m_enabled = on;
  // Forgetting the press keeps a drag cut off here from resuming when the handler is enabled
  // again.
  if (!on)
    m_pressed = false;
}

bool NewCVyDockWidgetResizeHandler::eventFilter(QObject*, QEvent* event)
{
  if (!m_enabled)
    return false;
  bool answer = false;
  if (VyDocking::PreFilterResize(m_wrapper, event, m_pressed, answer))
    return answer;
  const QEvent::Type type = event->type();
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonPress) {
    if (mouse->button() != Qt::LeftButton)
      return false;
    m_pressed = true;
    const QPoint pos = m_wrapper->mapFromGlobal(mouse->globalPos());
    m_pressOffset = pos;
    // The distances from the pointer to the wrapper's edges are kept so that the dragged edge does
    // not jump. In a wrapper 200 wide, a press at x 197 gives 2 to the right edge; the 1 is there
    // because QRect's right edge is left + width - 1.
    m_inverseOffset = QPoint(m_wrapper->width() - 1 - pos.x(), m_wrapper->height() - 1 - pos.y());
    return true;
  }
  if (type == QEvent::MouseButtonRelease) {
    if (mouse->button() != Qt::LeftButton)
      return false;
    m_pressed = false;
    return true;
  }
  if (!m_pressed || !(mouse->buttons() & Qt::LeftButton))
    return false;
  mouseMoveEventHanler(mouse);
  return true;
}

void NewCVyDockWidgetResizeHandler::mouseMoveEventHanler(QMouseEvent* event)
{
  // While an earlier geometry change still awaits its event, the move is skipped. Nothing is lost,
  // as the next move works from the pointer's absolute position.
  if (m_wrapper->testAttribute(Qt::WA_PendingResizeEvent) ||
      m_wrapper->testAttribute(Qt::WA_PendingMoveEvent))
    return;
  QWidget* parent = m_wrapper->isWindow() ? nullptr : m_wrapper->parentWidget();
  QPoint pos = event->globalPos();
  if (parent) {
    pos = parent->mapFromGlobal(pos);
    if (!parent->rect().contains(pos)) {
      // In a parent 800 wide, a pointer at x 950 counts as 800 and one at -30 as 0.
      pos.setX(std::min(std::max(pos.x(), 0), parent->width()));
      pos.setY(std::min(std::max(pos.y(), 0), parent->height()));
    }
  }
  int right = pos.x() + m_inverseOffset.x();
  int left = pos.x() - m_pressOffset.x();
  VyDocking::KeepEdgesOnScreen(parent, left, right);
  QRect geometry = m_wrapper->geometry();
  // A wrapper docked right grows leftwards, so its left edge follows the pointer; otherwise the
  // right edge does.
  if (m_dockedRight)
    geometry.setLeft(left);
  else
    geometry.setRight(right);
  if (geometry == m_wrapper->geometry())
    return;
  if (parent && !geometry.intersects(parent->rect()))
    return;
  // Dragging one edge past the other makes the width negative: left 310 with right 299 gives -10,
  // passed on as 0. The height stays as it is.
  m_palette->setWrapperWidgetSizeEx(QSize(std::max(0, geometry.width()), m_wrapper->height()));
  m_palette->adjustWrapperWidgetSizeAndPosEx();
}
