// Auto-hide of the old palette: the flyout, the delays, and the flyout's resize grip.
#include <algorithm>

#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QGuiApplication>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>

#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvyutils.h"
#include "docking/newcvyautohidehandler.h"
#include "docking/oldcvypalettetitlebarwidget.h"
#include "docking/oldcvypalettewidget.h"
#include "docking/oldcvyqtwidgetgeometrysavestate.h"

namespace
{
// The search starts at the parent, so an object does not count as its own ancestor, and a null
// object yields false.
bool hasAncestor(QObject* object, const QWidget* ancestor)
{
  for (QObject* o = object ? object->parent() : nullptr; o; o = o->parent())
    if (o == ancestor)
      return true;
  return false;
}

// A null pointer leaves that dimension alone, which lets adjustNewSize limit the height without
// touching the width.
void clampTo(const OldCVyQtWidgetGeometrySaveState* store, int* width, int* height)
{
  if (width)
    store->adjustWidth(*width);
  if (height)
    store->adjustHeight(*height);
}
} // namespace

void OldCVyPaletteWidget::setAutohideEnabled(bool on) { applyAutohideState(on); }

void OldCVyPaletteWidget::applyAutohideState(bool on)
{
  // The flag is set before the signal goes out, so receivers that ask the palette already see the
  // new value.
  m_autohideEnabled = on;
  if (m_verticalTitleBar)
    m_verticalTitleBar->updateAutohideButtonState(on);
  emit autohideStateChanged(on);
  // A floating palette keeps its content inside its own window even with auto-hide on. Hiding then
  // narrows the window itself instead of closing a separate wrapper.
  separateOrJoinWidgets(on && !isWindow());
}

void OldCVyPaletteWidget::saveAndResetLayoutInfo()
{
  // A filled map means the constraints are already lifted. A second pass would record
  // SetNoConstraint as the original value and lose the real one.
  if (!m_content || !m_layoutConstraints.isEmpty())
    return;
  for (QLayout* layout : m_content->findChildren<QLayout*>()) {
    m_layoutConstraints.insert(layout, layout->sizeConstraint());
    layout->setSizeConstraint(QLayout::SetNoConstraint);
  }
}

void OldCVyPaletteWidget::restoreLayoutInfo()
{
  if (m_layoutConstraints.isEmpty())
    return;
  // Walks the layouts that exist now and looks them up in the map, instead of following the stored
  // keys. A layout deleted in the meantime is therefore not dereferenced, and one added since
  // keeps its own constraint.
  if (m_content)
    for (QLayout* layout : m_content->findChildren<QLayout*>()) {
      auto it = m_layoutConstraints.constFind(layout);
      if (it != m_layoutConstraints.constEnd())
        layout->setSizeConstraint(static_cast<QLayout::SizeConstraint>(it.value()));
    }
  m_layoutConstraints.clear();
}

// Separating moves the content into the wrapper beside the palette and leaves m_spacer as the
// dock's widget, so the dock area gives up just the title bar's width. Joining puts the content
// back into the palette. A call for the state already reached changes nothing.
void OldCVyPaletteWidget::separateOrJoinWidgets(bool separate)
{
  if (separate == m_separated || !m_content || !m_verticalTitleBar || !m_wrapper)
    return;
  // Opens hidden content first, because the widths measured below must be those of the open
  // palette and the layout constraints must be back in place.
  showNowAutohiddenContent();
  m_insideSeparateOrJoin = true;
  m_verticalTitleBar->setAutohideButtonEnabled(false);
  auto* layout = qobject_cast<QHBoxLayout*>(m_wrapper->layout());
  if (separate) {
    // The size limits are saved before the fixed widths below overwrite them.
    m_outerStore->save(false);
    m_innerStore->save(false);
    // Content without a width yet gets what the palette has beside its title bar: a palette of 260
    // with a bar of 24 gives a flyout of 236. With a separator of 4 the wrapper then becomes 240
    // wide.
    int flyout = m_content->width();
    if (flyout == 0)
      flyout = width() - getTitleBarWidth();
    m_innerStore->setFixedWidth(0);
    m_outerStore->setFixedWidth(getTitleBarWidth());
    setWidget(m_spacer);
    m_content->setParent(m_wrapper);
    if (layout) {
      // The content sits on the side next to the palette, which leaves the wrapper's outer edge to
      // the separator strip that paintEvent draws.
      if (m_extraFeatures & RightTitleBarFeature)
        layout->addWidget(m_content, 1);
      else
        layout->insertWidget(0, m_content, 1);
    }
    m_wrapper->setFixedSize(flyout + separatorExtent(), height());
    setExtraFeature(SeparatedFeatures, true);
    QPalette colours = m_wrapper->palette();
    colours.setBrush(QPalette::All, QPalette::Window, QBrush(palette().color(QPalette::Window)));
    m_wrapper->setPalette(colours);
    if (m_resizeHandler)
      m_resizeHandler->setEnabled(true);
    // Changing the parent hides a widget in Qt, so the content has to be shown again explicitly.
    // Raising puts the flyout above the widgets it overlaps.
    if (isVisible()) {
      m_content->show();
      m_wrapper->show();
      m_wrapper->raise();
    }
    // Must be set before the next call, which returns at once for a palette that is not separated.
    m_separated = true;
    adjustInternalWidgetGeometry();
  } else {
    m_separated = false;
    if (m_resizeHandler)
      m_resizeHandler->setEnabled(false);
    m_wrapper->unsetCursor();
    // Read before the content leaves the wrapper's layout. With content of 236 and a title bar
    // strip of 24, d is 237 and the palette is fixed to 261 below, until the restoreLater calls
    // take effect.
    const int d = m_content->width() + 1;
    setExtraFeature(SeparatedFeatures, false);
    if (layout)
      layout->removeWidget(m_content);
    m_content->setParent(nullptr);
    m_innerStore->save(false);
    m_innerStore->setFixedWidth(0);
    setWidget(m_content);
    m_outerStore->save(false);
    m_outerStore->setFixedWidth(width() + d);
    m_innerStore->setFixedWidth(d);
    m_outerStore->restoreLater();
    m_innerStore->restoreLater();
    m_wrapper->hide();
  }
  m_insideSeparateOrJoin = false;
  m_pinReenablePending = true;
  update();
}

// Places the wrapper against the palette: to its left with a right title bar (palette at 1000,
// wrapper 240, so x is 760), otherwise to its right. The palette's own x and y are used unmapped,
// so both must share one coordinate system. While the content is hidden nothing happens, and the
// zero width stays.
void OldCVyPaletteWidget::adjustInternalWidgetGeometry()
{
  if (!m_content || !m_separated || m_autohidden || !m_wrapper)
    return;
  const int x = hasRightVerticalTitleBar() ? this->x() - m_wrapper->width() : this->x() + width();
  m_wrapper->move(x, y());
  m_wrapper->setFixedHeight(height());
  // The content gets the wrapper's width without the separator strip, for example 240 - 4 = 236.
  if (m_innerStore->isSaved())
    m_innerStore->setFixedWidth(std::max(0, m_wrapper->width() - separatorExtent()));
}

// Hides in one of two ways. A separated palette shrinks its wrapper to zero and leaves the dock
// area untouched; otherwise the content shrinks and the palette becomes narrower by the same
// amount.
void OldCVyPaletteWidget::hideNowAutohiddenContent()
{
  if (!m_verticalTitleBar || !m_content || m_autohidden)
    return;
  m_inTransition = true;
  // Set before any width changes, so that a call of adjustInternalWidgetGeometry in between
  // returns without placing the shrinking wrapper.
  m_autohidden = true;
  saveAndResetLayoutInfo();
  if (m_separated && m_wrapper) {
    const bool onTop = !visibleRegion().isEmpty();
    // Holds the whole wrapper here, separator included, but the bare content width in the other
    // branch. showNowAutohiddenContent must take the same branch to read it correctly, which is
    // why separateOrJoinWidgets opens the content before it changes m_separated.
    m_savedContentWidth = m_wrapper->width();
    m_wrapper->setFixedWidth(0);
    update();
    m_wrapper->update();
    if (onTop) {
      const Qt::DockWidgetArea opposite =
        currentArea() == Qt::RightDockWidgetArea ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea;
      for (OldCVyPaletteWidget* other : visibleDockedIn(opposite))
        if (other->IsOnTop())
          other->repaint();
    }
    if (parentWidget())
      parentWidget()->update();
  } else {
    m_savedContentWidth = m_content->width();
    m_outerStore->save(false);
    m_innerStore->save(false);
    m_innerStore->setFixedWidth(0);
    m_outerStore->setFixedWidth(std::max(0, width() - m_savedContentWidth));
    // Moves the window by the hidden width so that a title bar on the right stays where it is. A
    // window at 500 that shrinks from 260 to 24 goes to 736, and its right edge remains at 760.
    if (isWindow() && hasRightVerticalTitleBar())
      move(x() + m_savedContentWidth, y());
  }
  m_inTransition = false;
}

void OldCVyPaletteWidget::showNowAutohiddenContent()
{
  if (!m_verticalTitleBar || !m_content || !m_autohidden)
    return;
  m_inTransition = true;
  // Cleared first, since adjustInternalWidgetGeometry below does nothing while the flag is set.
  m_autohidden = false;
  restoreLayoutInfo();
  if (m_separated && m_wrapper) {
    m_wrapper->setFixedWidth(m_savedContentWidth);
    adjustInternalWidgetGeometry();
    update();
  } else {
    // width() is still that of the narrow palette here, so 236 saved plus 24 gives 260 again.
    if (m_outerStore->isSaved())
      m_outerStore->setFixedWidth(m_savedContentWidth + width());
    if (m_innerStore->isSaved())
      m_innerStore->setFixedWidth(m_savedContentWidth);
    // Reverses the shift made on hiding, which keeps the right edge in place while the window
    // grows to the left.
    if (isWindow() && hasRightVerticalTitleBar())
      move(x() - m_savedContentWidth, y());
    m_outerStore->restoreLater();
    m_innerStore->restoreLater();
  }
  m_inTransition = false;
}

void OldCVyPaletteWidget::showOnTimerAutohiddenContent()
{
  if (!m_autohideEnabled)
    return;
  // Both timers stop before the pointer test, so a pending hide is cancelled even when no show is
  // started. This matters when the pointer enters an open flyout lying over the drawing: the early
  // return below still leaves the flyout open.
  m_enterTimer.stop();
  m_leaveTimer.stop();
  // A pointer crossing the drawing on its way elsewhere opens no palette.
  CVyDocument* document = ACTIVE_DOCUMENT();
  QWidget* drawing = document ? document->GetVyDocumentWindow() : nullptr;
  const QPoint cursor = QCursor::pos();
  if (drawing && drawing->isVisible() && drawing->rect().contains(drawing->mapFromGlobal(cursor)) &&
      !rect().contains(mapFromGlobal(cursor)))
    return;
  m_enterTimer.start(std::max(0, NewCVyAutohideHandler::showDelay()));
}

void OldCVyPaletteWidget::hideOnTimerAutohiddenContent()
{
  // m_blockAutohiding suppresses the start of a hide but leaves a timer that is already running
  // alone.
  if (!m_autohideEnabled || m_blockAutohiding)
    return;
  m_enterTimer.stop();
  m_leaveTimer.stop();
  m_leaveTimer.start(std::max(0, NewCVyAutohideHandler::hideDelay()));
}

void OldCVyPaletteWidget::onEnterTimeout()
{
  m_enterTimer.stop();
  // Auto-hide may have been switched off, or a restore begun, while the delay was running.
  if (sm_bInsideRestoreState || !m_autohideEnabled)
    return;
  showNowAutohiddenContent();
  if (isWindow()) {
    if (m_titlePressed && m_verticalTitleBar) {
      // The drag goes on over the palette's new geometry.
      const QPoint cursor = mapFromGlobal(QCursor::pos());
      // The palette has just grown, so the cursor may no longer be over the title bar. The new
      // press uses the bar's centre for x and keeps the cursor's y.
      const QPoint centre(m_verticalTitleBar->mapTo(this, m_verticalTitleBar->rect().center()).x(),
                          cursor.y());
      // The release ends the press made on the narrow palette before a new one begins. sendEvent
      // delivers synchronously, so both events can live on the stack.
      QMouseEvent release(QEvent::MouseButtonRelease, cursor, Qt::LeftButton, QApplication::mouseButtons(),
                          QApplication::keyboardModifiers());
      QCoreApplication::sendEvent(this, &release);
      QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, QApplication::mouseButtons(),
                        QApplication::keyboardModifiers());
      QCoreApplication::sendEvent(this, &press);
    }
    return;
  }
  // Docked palettes in one tab group open together, so switching tabs does not lead to a closed
  // one. This palette's wrapper is raised last and ends up in front.
  for (OldCVyPaletteWidget* other : tabNeighbours())
    if (other->hasVerticalTitleBar())
      other->showNowAutohiddenContent();
  if (m_autohideEnabled && m_content && m_wrapper) {
    m_content->show();
    m_wrapper->show();
    m_wrapper->raise();
  }
}

void OldCVyPaletteWidget::onLeaveTimeout()
{
  m_leaveTimer.stop();
  if (sm_bInsideRestoreState || !m_autohideEnabled)
    return;
  if (isWindow()) {
    // A window that was moved while auto-hide was on stays open. The mouse release seen in
    // autohideTracking clears the flag and starts the delay afresh.
    if (!m_movedWhileAutohide)
      hideNowAutohiddenContent();
    return;
  }
  const QList<OldCVyPaletteWidget*> group = tabNeighbours();
  // The group closes as a whole, so one neighbour that holds the pointer, blocks hiding or still
  // has its own delay running keeps all of them open. The loop finishes before anything is hidden,
  // which avoids a half-closed group.
  for (OldCVyPaletteWidget* other : group)
    if (other->hasVerticalTitleBar() &&
        (other->m_mouseInside || other->m_blockAutohiding || other->m_leaveTimer.isActive()))
      return;
  hideNowAutohiddenContent();
  for (OldCVyPaletteWidget* other : group)
    if (other->hasVerticalTitleBar())
      other->hideNowAutohiddenContent();
}

bool OldCVyPaletteWidget::autohideTracking(QObject* watched, QEvent* event)
{
  const QEvent::Type type = event->type();
  if (m_verticalTitleBar) {
    // The surfaces whose enter and leave events count: the palette itself, plus the wrapper while
    // separated or the content while joined.
    const bool mine = watched == this || (m_separated && m_wrapper && watched == m_wrapper) ||
                      (!m_separated && m_content && watched == m_content);
    if (mine && type == QEvent::Enter) {
      m_mouseInside = true;
      m_enteredThroughPopup = false;
      if (m_autohideEnabled)
        showOnTimerAutohiddenContent();
      return true;
    }
    if (mine && type == QEvent::Leave) {
      // An opening popup can make the pointer leave the palette. Such a leave is ignored, or the
      // palette would close beneath its own menu or list.
      if (!m_enteredThroughPopup && !QApplication::activePopupWidget()) {
        m_mouseInside = false;
        if (m_autohideEnabled)
          hideOnTimerAutohiddenContent();
      }
      return true;
    }
    if (!mine && type == QEvent::MouseButtonRelease && m_movedWhileAutohide) {
      m_movedWhileAutohide = false;
      if (m_autohideEnabled)
        hideOnTimerAutohiddenContent();
    }
  }
  // Popups matter just while the pointer is inside or the hide delay is still running; other focus
  // and menu events go back unhandled.
  if (!m_content || !(m_leaveTimer.isActive() || m_mouseInside))
    return false;
  const bool opens = type == QEvent::FocusIn || type == QEvent::Show;
  const bool closes = type == QEvent::FocusOut || type == QEvent::Hide;
  if (!opens && !closes)
    return false;
  auto* list = qobject_cast<QListView*>(watched);
  auto* menu = qobject_cast<QMenu*>(watched);
  // Lists are followed by their focus, menus by being shown or hidden.
  const bool listEvent = list && (type == QEvent::FocusIn || type == QEvent::FocusOut);
  const bool menuEvent = menu && (type == QEvent::Show || type == QEvent::Hide);
  if ((!listEvent && !menuEvent) || !hasAncestor(watched, m_content))
    return false;
  if (opens && !m_enteredThroughPopup) {
    // The pointer counts as inside even if it is over the popup, so onLeaveTimeout of a tab
    // neighbour does not close the group meanwhile.
    m_mouseInside = true;
    m_enteredThroughPopup = true;
    if (m_autohideEnabled)
      showOnTimerAutohiddenContent();
  } else if (closes && m_enteredThroughPopup && !(menu && qobject_cast<QMenu*>(menu->parentWidget()))) {
    // The end of a submenu does not lead here, because its parent menu may still be open.
    m_mouseInside = false;
    m_enteredThroughPopup = false;
    if (m_autohideEnabled)
      hideOnTimerAutohiddenContent();
  }
  return true;
}

// Limits a wanted size for the wrapper or the palette, applies it and writes the result back to
// size. A docked palette also respects the limits of its separated tab neighbours, so that one
// size suits the group.
void OldCVyPaletteWidget::adjustNewSize(QObject* obj, QSize& size, bool fromHandler)
{
  if (!m_content || !m_separated)
    return;
  int w = size.width();
  int h = size.height();
  const int t = titleBarWidget() ? titleBarWidget()->width() : 0;
  auto clampWrapper = [&](const OldCVyPaletteWidget* palette) {
    // The outer limits cover title bar and flyout together, the inner ones the flyout's share.
    // With w 240, a bar of 24 and an outer maximum of 250, the total 264 drops to 250 and w to
    // 226.
    int total = w + t;
    clampTo(palette->m_outerStore, &total, &h);
    w = total - t;
    clampTo(palette->m_innerStore, &w, &h);
  };
  // The palette's own width is not limited here; just its height can change.
  if (obj == this) {
    clampTo(m_outerStore, nullptr, &h);
    clampTo(m_innerStore, nullptr, &h);
  } else if (obj == m_wrapper) {
    clampWrapper(this);
  }
  if (!isWindow())
    for (OldCVyPaletteWidget* other : tabNeighbours()) {
      if (!other->hasVerticalTitleBar() || !other->isSeparated())
        continue;
      if (obj == this) {
        clampTo(other->m_outerStore, nullptr, &h);
        clampTo(other->m_innerStore, nullptr, &h);
      } else if (obj == m_wrapper) {
        clampWrapper(other);
      }
    }
  if (obj == m_wrapper && m_wrapper) {
    if (fromHandler) {
      m_wrapper->setFixedWidth(w);
      resize(width(), h);
    } else {
      // Without the grip, just a value altered by the limits is set, so an acceptable size
      // triggers no further resizing.
      if (w != size.width())
        m_wrapper->setFixedWidth(w);
      if (h != size.height())
        resize(width(), h);
    }
  } else if (obj == this && (h != size.height() || fromHandler)) {
    resize(width(), h);
  }
  size = QSize(w, h);
}

// The flyout

OldCVyWrapperWidget::OldCVyWrapperWidget(OldCVyPaletteWidget* palette, QWidget* parent)
  : QWidget(parent), m_palette(palette)
{
  setObjectName(QStringLiteral("OldCVyWrapperWidget"));
}

void OldCVyWrapperWidget::paintEvent(QPaintEvent* event)
{
  QWidget::paintEvent(event);
  auto* window = qobject_cast<QMainWindow*>(parentWidget());
  if (!window || !m_palette)
    return;
  const int w = width();
  const int h = height();
  const int s = window->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, window);
  const bool right = m_palette->hasRightVerticalTitleBar();
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(window);
  option.state = window->isEnabled() ? QStyle::State_Enabled : QStyle::State_None;
  option.state |= QStyle::State_Horizontal;
  // For a wrapper 240 wide and a separator of 4, the strip covers x 0 to 3 with a right title bar
  // and 236 to 239 otherwise.
  option.rect = right ? QRect(0, 0, s, h) : QRect(w - s, 0, s, h);
  option.palette = window->palette();
  window->style()->drawPrimitive(QStyle::PE_IndicatorDockWidgetResizeHandle, &option, &painter, window);
  painter.setPen(VyDocking::Theme() < 2 ? QColor(137, 140, 149) : CVyUtils::GetQuintarColor(8));
  // The outline has three sides and stays open towards the palette, so flyout and title bar look
  // like one piece.
  if (right) {
    painter.drawLine(s, 0, w - 1, 0);
    painter.drawLine(s, 0, s, h - 1);
    painter.drawLine(s, h - 1, w - 1, h - 1);
  } else {
    painter.drawLine(0, 0, w - 1 - s, 0);
    painter.drawLine(w - 1 - s, 0, w - 1 - s, h - 1);
    painter.drawLine(0, h - 1, w - 1 - s, h - 1);
  }
}

// The flyout's resize grip

OldCVyDockWidgetResizeHandler::OldCVyDockWidgetResizeHandler(OldCVyPaletteWidget* palette, QWidget* resized,
                                                             QObject* parent)
  : QObject(parent), m_resized(resized), m_palette(palette)
{
  if (m_resized) {
    // Without tracking, moves would arrive just with a button held, and the cursor could not
    // change on hovering over the edge.
    m_resized->setMouseTracking(true);
    m_resized->installEventFilter(this);
  }
}

void OldCVyDockWidgetResizeHandler::setEnabled(bool on)
{
  m_enabled = on;
  if (!on) {
    // Switching off in the middle of a drag ends it; otherwise the next enabling would resume with
    // the old offsets.
    m_buttonDown = false;
    if (m_resized)
      m_resized->unsetCursor();
  }
}

bool OldCVyDockWidgetResizeHandler::eventFilter(QObject* watched, QEvent* event)
{
  if (!m_enabled || !m_resized || watched != m_resized)
    return false;
  bool answer = false;
  if (VyDocking::PreFilterResize(m_resized, event, m_buttonDown, answer))
    return answer;
  const QEvent::Type type = event->type();
  // Whatever PreFilterResize leaves unanswered is read as a mouse event, including in the last
  // branch, which takes everything that is neither press nor release.
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonPress) {
    const QPoint pos = m_resized->mapFromGlobal(mouse->globalPos());
    if (mouse->button() != Qt::LeftButton ||
        !m_resized->rect().adjusted(-kRange, -kRange, kRange, kRange).contains(pos))
      return false;
    // With the flag cleared, mouseMoveEvent runs its hover part and sets m_mode for the exact
    // place of the press before the drag starts.
    m_buttonDown = false;
    mouseMoveEvent(mouse);
    m_buttonDown = true;
    m_moveOffset = pos;
    // Distance to the opposite edges: a press at x 238 in a width of 240 gives 1. A drag to x 300
    // then puts the right edge at 301, so the edge does not jump to the pointer.
    m_invertedMoveOffset = QPoint(m_resized->width() - 1 - pos.x(), m_resized->height() - 1 - pos.y());
  } else if (type == QEvent::MouseButtonRelease) {
    if (mouse->button() == Qt::LeftButton)
      m_buttonDown = false;
  } else {
    // Ends the drag if the button was released without this filter seeing it.
    m_buttonDown = m_buttonDown && (mouse->buttons() & Qt::LeftButton);
    mouseMoveEvent(mouse);
  }
  return m_mode != Centre;
}

void OldCVyDockWidgetResizeHandler::mouseMoveEvent(QMouseEvent* event)
{
  if (!m_buttonDown) {
    const QPoint pos = m_resized->mapFromGlobal(event->globalPos());
    // Just the edge away from the palette can be gripped: the left one when docked on the right,
    // the right one otherwise.
    if (m_resized->isMinimized())
      m_mode = Centre;
    else if (pos.x() <= kRange && m_dockedRight)
      m_mode = LeftEdge;
    else if (pos.x() >= m_resized->width() - kRange && !m_dockedRight)
      m_mode = RightEdge;
    else
      m_mode = m_resized->rect().contains(pos) ? Centre : Nowhere;
    setMouseCursor(m_mode);
    return;
  }
  if (m_mode != LeftEdge && m_mode != RightEdge)
    return;
  QWidget* parent = m_resized->isWindow() ? nullptr : m_resized->parentWidget();
  QPoint pos = event->globalPos();
  if (parent) {
    pos = parent->mapFromGlobal(pos);
    // Keeps the pointer position within the parent, so a drag beyond the main window stops at its
    // border.
    pos.setX(std::min(std::max(pos.x(), 0), parent->width()));
    pos.setY(std::min(std::max(pos.y(), 0), parent->height()));
  }
  int right = pos.x() + m_invertedMoveOffset.x();
  int left = pos.x() - m_moveOffset.x();
  VyDocking::KeepEdgesOnScreen(parent, left, right);
  QRect geometry = m_resized->geometry();
  if (m_mode == LeftEdge)
    geometry.setLeft(left);
  else
    geometry.setRight(right);
  if (geometry == m_resized->geometry() || geometry.width() < 0)
    return;
  if (parent && !geometry.intersects(parent->rect()))
    return;
  // The computed rectangle supplies just the width. adjustNewSize limits and applies it, then
  // adjustInternalWidgetGeometry moves the wrapper back against the palette, which a flyout on the
  // right needs because it grows to the left.
  QSize size(geometry.width(), m_resized->height());
  m_palette->adjustNewSize(m_resized, size, true);
  m_palette->adjustInternalWidgetGeometry();
}

void OldCVyDockWidgetResizeHandler::setMouseCursor(MousePosition mode)
{
  // A child without its own cursor inherits its parent's, and would show the split cursor all over
  // the content while the edge is hovered.
  for (QWidget* child : m_resized->findChildren<QWidget*>())
    if (!child->testAttribute(Qt::WA_SetCursor))
      child->setCursor(Qt::ArrowCursor);
  m_resized->setCursor(mode == LeftEdge || mode == RightEdge ? Qt::SplitHCursor : Qt::ArrowCursor);
}
