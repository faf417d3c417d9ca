/*
 * Implements a dock palette that has a vertical title bar at the sides of the main window and a
 * horizontal one above or below, and can keep its content in a separate flyout, m_wrapper, beside
 * the title strip. Qt's dock and float signals, timers and an application-wide event filter drive
 * it. A palette docked at a side joins those already there and takes over their width and
 * auto-hide state. m_lastDockArea and m_reallyHidden carry the docking state between the handlers,
 * which return at once while sm_bInsideRestoreState is set.
 */
#include "docking/oldcvypalettewidget.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QDynamicPropertyChangeEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include "cvyutils.h"
#include "docking/oldcvypalettetitlebarwidget.h"
#include "docking/oldcvyqtwidgetgeometrysavestate.h"

// Last total width at each side, title strip plus flyout, shared by all palettes. A value below 1
// means none is known yet.
int OldCVyPaletteWidget::sm_iWidthOnLeft = -1;
int OldCVyPaletteWidget::sm_iWidthOnRight = -1;
bool OldCVyPaletteWidget::sm_bPaintedAfterRestore = true;
// While set, docking, floating and width sharing are not acted on, so positions passing by during
// a restore leave no trace in the group state.
bool OldCVyPaletteWidget::sm_bInsideRestoreState = false;

namespace
{
constexpr auto kVerticalFeatures = QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                   QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetVerticalTitleBar;
constexpr auto kHorizontalFeatures =
  QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;

bool maySideDock(const QDockWidget* dock)
{
  return dock->isAreaAllowed(Qt::LeftDockWidgetArea) || dock->isAreaAllowed(Qt::RightDockWidgetArea);
}
} // namespace

OldCVyPaletteWidget::OldCVyPaletteWidget(QWidget* parent, Qt::WindowFlags flags) : QDockWidget(parent, flags)
{
  m_enterTimer.setSingleShot(true);
  m_leaveTimer.setSingleShot(true);
  m_outerStore = new OldCVyQtWidgetGeometrySaveState(m_layoutConstraints, this);
  m_innerStore = new OldCVyQtWidgetGeometrySaveState(m_layoutConstraints, this);
  m_outerStore->setWidget(this);

  m_spacer = new QWidget(this);
  m_spacer->setFixedWidth(0);
  m_spacer->hide();

  if (parent) {
    m_wrapper = new OldCVyWrapperWidget(this, parent);
    // A main window's layout takes only its own items: the flyout is placed by hand there.
    if (parent->layout() && !qobject_cast<QMainWindow*>(parent))
      parent->layout()->addWidget(m_wrapper);
    m_wrapper->setAutoFillBackground(true);
    m_wrapper->hide();
    auto* layout = new QHBoxLayout(m_wrapper);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(0);
  }

  connect(&m_enterTimer, &QTimer::timeout, this, &OldCVyPaletteWidget::onEnterTimeout);
  connect(&m_leaveTimer, &QTimer::timeout, this, &OldCVyPaletteWidget::onLeaveTimeout);
  connect(this, &QDockWidget::dockLocationChanged, this, &OldCVyPaletteWidget::onDockLocationChanged);
  connect(this, &QDockWidget::topLevelChanged, this, &OldCVyPaletteWidget::onTopLevelChanged);
  connect(this, &QWidget::windowTitleChanged, this, &OldCVyPaletteWidget::onWindowTitleChanged);
  QAction* toggle = toggleViewAction();
  // QDockWidget's own handler is cut off first, or it would act on each trigger alongside
  // onToggleViewAction.
  toggle->disconnect();
  connect(toggle, &QAction::triggered, this, &OldCVyPaletteWidget::onToggleViewAction);

  m_reallyHidden = !isVisible();
  if (qApp)
    qApp->installEventFilter(this);
}

OldCVyPaletteWidget::~OldCVyPaletteWidget()
{
  // Out of the filter first, so that the deletions below send no events into a half-destroyed
  // palette.
  if (qApp)
    qApp->removeEventFilter(this);
  m_enterTimer.stop();
  m_leaveTimer.stop();
  // The flyout lives in the main window; a separated content goes with it.
  delete m_wrapper.data();
  delete m_outerStore;
  delete m_innerStore;
}

QMainWindow* OldCVyPaletteWidget::mainWindow() const { return qobject_cast<QMainWindow*>(parentWidget()); }

Qt::DockWidgetArea OldCVyPaletteWidget::currentArea() const
{
  QMainWindow* window = mainWindow();
  return window ? window->dockWidgetArea(const_cast<OldCVyPaletteWidget*>(this)) : Qt::NoDockWidgetArea;
}

int OldCVyPaletteWidget::separatorExtent() const
{
  QWidget* window = parentWidget();
  const QStyle* style = window ? window->style() : this->style();
  return style->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, window);
}

void OldCVyPaletteWidget::SetInternalWidget(QWidget* widget)
{
  // A second content is refused; the first has to be taken out with a null call before.
  if (widget && m_content)
    return;
  if (!widget && m_separated) {
    // The caller takes the content as it stands; the palette keeps only its strip.
    m_separated = false;
    setExtraFeature(SeparatedFeatures, false);
    if (m_resizeHandler)
      m_resizeHandler->setEnabled(false);
    if (m_wrapper)
      m_wrapper->hide();
  }
  m_content = widget;
  setWidget(widget);
  if (!widget)
    return;
  m_resizeHandler = new OldCVyDockWidgetResizeHandler(this, m_wrapper, widget);
  m_innerStore->setWidget(widget);
}

void OldCVyPaletteWidget::setExtraFeature(int bits, bool on)
{
  if (on)
    m_extraFeatures |= bits;
  else
    m_extraFeatures &= ~bits;
}

void OldCVyPaletteWidget::setRightTitleBar(bool right)
{
  setExtraFeature(RightTitleBarFeature, right);
  if (m_resizeHandler)
    m_resizeHandler->setIsDockedRight(right);
}

int OldCVyPaletteWidget::getTitleBarWidth() const
{
  return m_verticalTitleBar ? m_verticalTitleBar->width() : 0;
}

int OldCVyPaletteWidget::getTitleBarHeight() const
{
  return m_verticalTitleBar ? m_verticalTitleBar->height() : 0;
}

void OldCVyPaletteWidget::createVerticalTitlebar()
{
  if (m_verticalTitleBar)
    return;
  // The two title bars exclude each other: whichever is non-null tells the other methods how the
  // palette is oriented.
  if (m_horizontalTitleBar) {
    if (titleBarWidget() == m_horizontalTitleBar)
      setTitleBarWidget(nullptr);
    delete m_horizontalTitleBar;
    m_horizontalTitleBar = nullptr;
  }
  m_verticalTitleBar = new OldCVyPaletteTitleBarWidget(this);
  m_verticalTitleBar->updateAutohideButtonState(m_autohideEnabled);
  setTitleBarWidget(m_verticalTitleBar);
  setFeatures(kVerticalFeatures);
  // The bar is new, so close state, custom icon and title, which the palette remembers, are
  // applied to it again.
  if (!m_closeEnabled)
    m_verticalTitleBar->setCloseButtonEnabled(false);
  if (m_customIcon)
    m_verticalTitleBar->setDockIcon(m_dockIcon);
  onWindowTitleChanged(windowTitle());
}

void OldCVyPaletteWidget::createHorizontalTitlebar()
{
  if (m_horizontalTitleBar)
    return;
  if (m_verticalTitleBar) {
    // Auto-hide is wound up while the vertical bar still exists: timers stop, listeners are told,
    // and the content is joined back and shown before the bar goes.
    m_enterTimer.stop();
    m_leaveTimer.stop();
    m_autohideEnabled = false;
    m_verticalTitleBar->updateAutohideButtonState(false);
    emit autohideStateChanged(false);
    separateOrJoinWidgets(false);
    showNowAutohiddenContent();
    if (titleBarWidget() == m_verticalTitleBar)
      setTitleBarWidget(nullptr);
    delete m_verticalTitleBar;
    m_verticalTitleBar = nullptr;
    setExtraFeature(RightTitleBarFeature, false);
  }
  QPushButton* floatButton = nullptr;
  QFrame* bar = VyDocking::MakeHorizontalTitleBar(this, false, &floatButton);
  connect(floatButton, &QPushButton::clicked, this, &OldCVyPaletteWidget::toggleFloating);
  m_horizontalTitleBar = bar;
  // While floating, the bar is made but left uninstalled and hidden; onDockLocationChanged
  // installs it once the palette is docked above or below.
  if (!isFloating())
    setTitleBarWidget(bar);
  else
    bar->hide();
  setFeatures(kHorizontalFeatures);
  onWindowTitleChanged(windowTitle());
}

void OldCVyPaletteWidget::removeTitleBars()
{
  if (titleBarWidget() &&
      (titleBarWidget() == m_verticalTitleBar || titleBarWidget() == m_horizontalTitleBar))
    setTitleBarWidget(nullptr);
  delete m_verticalTitleBar;
  m_verticalTitleBar = nullptr;
  delete m_horizontalTitleBar;
  m_horizontalTitleBar = nullptr;
}

void OldCVyPaletteWidget::onWindowTitleChanged(const QString& text)
{
  if (m_verticalTitleBar) {
    m_verticalTitleBar->setWindowTitle(text);
    return;
  }
  if (m_horizontalTitleBar)
    if (auto* label = m_horizontalTitleBar->findChild<QLabel*>())
      label->setText(text);
}

void OldCVyPaletteWidget::SetDockIcon(const QIcon& icon)
{
  m_customIcon = true;
  m_dockIcon = icon;
  if (m_verticalTitleBar)
    m_verticalTitleBar->setDockIcon(icon);
}

QIcon OldCVyPaletteWidget::GetDockIcon() const
{
  return m_verticalTitleBar ? m_verticalTitleBar->getDockIcon() : QIcon();
}

void OldCVyPaletteWidget::SetDockIconPath(const QString& path)
{
  if (m_verticalTitleBar)
    m_verticalTitleBar->setDockIconPath(path);
}

QString OldCVyPaletteWidget::GetDockIconPath() const
{
  return m_verticalTitleBar ? m_verticalTitleBar->getDockIconPath() : QString();
}

bool OldCVyPaletteWidget::IsOnTop() const
{
  // With the flyout open, the wrapper decides whether the content can be seen. The visible region
  // is used because a widget can count as visible and still be covered.
  if (m_separated && m_content && m_wrapper && !m_autohidden)
    return !m_wrapper->visibleRegion().isEmpty();
  return !visibleRegion().isEmpty();
}

// Visibility

void OldCVyPaletteWidget::setVisible(bool visible)
{
  const bool was = isVisible();
  QDockWidget::setVisible(visible);
  // isVisible() can stay false after a show request, under a hidden parent for one; flyout and
  // docking follow real changes.
  if (was != isVisible()) {
    if (m_separated && m_wrapper && m_content) {
      m_content->setVisible(visible);
      m_wrapper->setVisible(visible);
      if (visible)
        m_wrapper->raise();
    }
    // m_reallyHidden lets the call pass the same-area test in onDockLocationChanged, so the
    // palette rejoins the group at its last side. Area 0 returns there at once.
    if (visible && m_reallyHidden)
      onDockLocationChanged(static_cast<Qt::DockWidgetArea>(m_lastDockArea));
    // A hide may be followed at once by a show. The check is put off to the event loop, where
    // visibility is looked at anew.
    if (!visible && !m_reallyHidden)
      QTimer::singleShot(0, this, &OldCVyPaletteWidget::onCheckIfReallyInvisible);
  } else if (visible && m_autohideEnabled && m_autohidden) {
    // Already visible but collapsed: the show request opens the content and then lets the hide
    // timer run.
    onEnterTimeout();
    hideOnTimerAutohiddenContent();
  }
}

void OldCVyPaletteWidget::onCheckIfReallyInvisible()
{
  if (sm_bInsideRestoreState || isVisible() || m_reallyHidden)
    return;
  m_reallyHidden = true;
  if (!m_verticalTitleBar)
    return;
  // The list holds the others still visible. If one of two tabs was hidden, it has one entry, and
  // that palette is told it stands alone; with two left they remain a group and get no signal.
  const QList<OldCVyPaletteWidget*> left = visibleDockedIn(static_cast<Qt::DockWidgetArea>(m_lastDockArea));
  if (left.isEmpty())
    return;
  emit tabified(false);
  if (left.size() == 1)
    emit left.front()->tabified(false);
}

void OldCVyPaletteWidget::onToggleViewAction()
{
  auto* action = qobject_cast<QAction*>(sender());
  if (!action)
    return;
  if (action->isChecked()) {
    show();
    raise();
  } else {
    close();
  }
}

void OldCVyPaletteWidget::setNoDocMode(bool noDoc)
{
  m_noDocMode = noDoc;
  if (m_verticalTitleBar)
    m_verticalTitleBar->setAutohideButtonEnabled(!noDoc);
  // Leaving the mode just frees the button; entering it also turns auto-hide off and brings the
  // content back into the palette.
  if (!noDoc)
    return;
  m_autohideEnabled = false;
  if (m_verticalTitleBar)
    m_verticalTitleBar->updateAutohideButtonState(false);
  emit autohideStateChanged(false);
  separateOrJoinWidgets(false);
  showNowAutohiddenContent();
}

void OldCVyPaletteWidget::setAutohideButtonEnabled(bool on)
{
  if (m_verticalTitleBar)
    m_verticalTitleBar->setAutohideButtonEnabled(on);
}

// Groups

QList<OldCVyPaletteWidget*> OldCVyPaletteWidget::visibleDockedIn(Qt::DockWidgetArea area) const
{
  QList<OldCVyPaletteWidget*> found;
  QMainWindow* window = mainWindow();
  if (!window || area == Qt::NoDockWidgetArea)
    return found;
  // findChildren searches the whole subtree, hence the test for the direct parent. Order follows
  // that search, and callers pick the first or last entry.
  for (OldCVyPaletteWidget* other : window->findChildren<OldCVyPaletteWidget*>())
    if (other != this && other->parentWidget() == window && !other->isWindow() && other->isVisible() &&
        window->dockWidgetArea(other) == area)
      found << other;
  return found;
}

QList<OldCVyPaletteWidget*> OldCVyPaletteWidget::tabNeighbours() const
{
  QList<OldCVyPaletteWidget*> found;
  QMainWindow* window = mainWindow();
  if (!window || isWindow())
    return found;
  for (QDockWidget* dock : window->tabifiedDockWidgets(const_cast<OldCVyPaletteWidget*>(this)))
    if (auto* other = qobject_cast<OldCVyPaletteWidget*>(dock))
      if (other != this && other->isVisible() && !other->isWindow())
        found << other;
  return found;
}

void OldCVyPaletteWidget::tabify(Qt::DockWidgetArea area)
{
  const QList<OldCVyPaletteWidget*> others = visibleDockedIn(area);
  if (others.isEmpty()) {
    emit tabified(false);
    return;
  }
  if (QMainWindow* window = mainWindow())
    window->tabifyDockWidget(others.front(), this);
  // With exactly one other palette a new group has just formed, so that one is told as well; with
  // more, the others get no signal.
  emit tabified(true);
  if (others.size() == 1)
    emit others.front()->tabified(true);
}

void OldCVyPaletteWidget::fixWidthThroughOuterStore(int width, bool forced)
{
  // Saved before the width is fixed, so that the old constraints can be brought back. A save or
  // restore already under way is not started twice.
  if (!m_outerStore->isSaved())
    m_outerStore->save(forced);
  m_outerStore->setFixedWidth(width);
  if (!m_outerStore->isWaitingForRestore())
    m_outerStore->restoreLater();
}

void OldCVyPaletteWidget::leaveGroup(Qt::DockWidgetArea area)
{
  const QList<OldCVyPaletteWidget*> left = visibleDockedIn(area);
  for (OldCVyPaletteWidget* other : left)
    if (other->getAutohideEnabled())
      other->hideNowAutohiddenContent();
  if (left.isEmpty())
    return;
  emit tabified(false);
  if (left.size() == 1)
    emit left.front()->tabified(false);
}

// Runs in steps: fit the title bar to the area, settle hidden or unchanged cases, leave the old
// group, then either join a neighbour or take the side's shared width. setVisible calls it too,
// with the last area, when a hidden palette comes back.
void OldCVyPaletteWidget::onDockLocationChanged(Qt::DockWidgetArea area)
{
  if (area == Qt::NoDockWidgetArea || sm_bInsideRestoreState)
    return;
  const bool side = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
  if (!isWindow()) {
    if (side) {
      if (m_verticalTitleBar && titleBarWidget() != m_verticalTitleBar)
        setTitleBarWidget(m_verticalTitleBar);
      else if (!m_verticalTitleBar)
        createVerticalTitlebar();
    } else if (m_horizontalTitleBar) {
      if (titleBarWidget() != m_horizontalTitleBar)
        setTitleBarWidget(m_horizontalTitleBar);
    } else {
      separateOrJoinWidgets(false);
      createHorizontalTitlebar();
    }
  }
  if (!m_verticalTitleBar) {
    if (isVisible())
      m_reallyHidden = false;
    if (!isWindow())
      m_lastDockArea = area;
    return;
  }
  setRightTitleBar(area == Qt::RightDockWidgetArea);
  // Just the area is noted while hidden; setVisible comes back with it, and the rest is done then.
  if (!isVisible()) {
    if (!isWindow())
      m_lastDockArea = area;
    return;
  }
  // The same side reported again is skipped, unless the palette was really hidden and has to
  // rejoin.
  if (area == m_lastDockArea) {
    if (!m_reallyHidden)
      return;
    m_reallyHidden = false;
  }
  m_reallyHidden = false;
  if (isWindow())
    return;

  // Must come before m_lastDockArea is overwritten, as that is what names the old group.
  if (m_lastDockArea != 0 && area != m_lastDockArea)
    leaveGroup(static_cast<Qt::DockWidgetArea>(m_lastDockArea));
  m_lastDockArea = area;

  const QList<OldCVyPaletteWidget*> here = visibleDockedIn(area);
  OldCVyPaletteWidget* neighbour = here.isEmpty() ? nullptr : here.back();
  if (neighbour) {
    // The neighbour's width is read where it currently lives: the saved value when collapsed, the
    // wrapper when separated. For a single joined neighbour 300 wide, with a separator of 4 and a
    // title bar of 24, it is 300 + 4 - 24 = 280.
    int width = neighbour->width();
    if (neighbour->isAutohidden())
      width = neighbour->m_savedContentWidth;
    else if (neighbour->isSeparated() && neighbour->m_wrapper)
      width = neighbour->m_wrapper->width();
    else if (here.size() == 1 && neighbour->titleBarWidget() &&
             neighbour->titleBarWidget()->width() < neighbour->width())
      width = neighbour->width() + separatorExtent() - neighbour->titleBarWidget()->width();
    applyAutohideState(neighbour->getAutohideEnabled());
    if (neighbour->getAutohideEnabled() && neighbour->isAutohidden())
      hideNowAutohiddenContent();
    // The width goes where this palette will use it: kept for later when collapsed, on the wrapper
    // when separated, else as a temporary fixed width.
    if (m_autohidden)
      m_savedContentWidth = width;
    else if (m_separated && m_wrapper)
      m_wrapper->setFixedWidth(width);
    else
      fixWidthThroughOuterStore(width, true);
    if (QMainWindow* window = mainWindow())
      window->tabifyDockWidget(neighbour, this);
    emit tabified(true);
    if (neighbour->getAutohideEnabled() && !neighbour->isAutohidden()) {
      // The group's own countdowns stop here; the hide call below, made on the newcomer, takes
      // over.
      neighbour->m_leaveTimer.stop();
      for (OldCVyPaletteWidget* other : neighbour->tabNeighbours())
        if (other->hasVerticalTitleBar())
          other->m_leaveTimer.stop();
      hideOnTimerAutohiddenContent();
    }
    if (here.size() == 1)
      emit neighbour->tabified(true);
  } else {
    // Keeps shareWidthWithGroup from recording the sizes that pass through while the palette
    // settles.
    m_insideDockLocationChange = true;
    if (m_autohideEnabled) {
      showNowAutohiddenContent();
      if (!m_separated)
        separateOrJoinWidgets(true);
      hideOnTimerAutohiddenContent();
    }
    // A side without a known width borrows from the other: with left at 320 and right at -1,
    // docking right yields 320 and stores it for the right too.
    int width = -1;
    if (area == Qt::RightDockWidgetArea) {
      width = sm_iWidthOnRight;
      if (width < 1 && sm_iWidthOnLeft >= 1)
        width = sm_iWidthOnRight = sm_iWidthOnLeft;
    } else if (area == Qt::LeftDockWidgetArea) {
      width = sm_iWidthOnLeft;
      if (width < 1 && sm_iWidthOnRight >= 1)
        width = sm_iWidthOnLeft = sm_iWidthOnRight;
    }
    if (width >= 1) {
      // Shared widths are totals. For separated content the strip is taken off: 320 with a strip
      // of 24 leaves 296 for the flyout.
      if (m_autohidden)
        m_savedContentWidth = width;
      else if (m_separated && m_content && m_wrapper)
        m_wrapper->setFixedWidth(width - this->width());
      else if (m_content)
        fixWidthThroughOuterStore(width, false);
    } else if (side && sm_iWidthOnLeft < 1 && sm_iWidthOnRight < 1) {
      // No width is known at either side, so the present total becomes the first. It is kept as
      // the left one, from which the right borrows later.
      sm_iWidthOnLeft = this->width() + (m_separated && m_wrapper ? m_wrapper->width() : 0);
    }
    m_insideDockLocationChange = false;
  }
  adjustInternalWidgetGeometry();
  if (m_wrapper)
    m_wrapper->update();
}

void OldCVyPaletteWidget::pushBackIntoMainWindow()
{
  QWidget* window = parentWidget();
  if (!window)
    return;
  if (m_lastDockArea == Qt::LeftDockWidgetArea) {
    if (x() < 0)
      move(0, y());
  } else if (x() + width() > window->width()) {
    move(window->width() - width(), y());
  }
}

void OldCVyPaletteWidget::onTopLevelChanged(bool topLevel)
{
  if (sm_bInsideRestoreState || !topLevel)
    return;
  if (!m_verticalTitleBar) {
    // During a title drag the bar is not swapped under the mouse; eventFilter catches up on
    // release.
    if (m_titlePressed) {
      m_undockCheckPending = true;
    } else if (maySideDock(this)) {
      QTimer::singleShot(0, this, &OldCVyPaletteWidget::onUndockWidgetFromAboveBelow);
    } else {
      setTitleBarWidget(nullptr);
    }
    return;
  }
  // Done while m_lastDockArea still names the group. Zero afterwards makes the next docking count
  // as new, even at the same side.
  if (m_lastDockArea != 0) {
    leaveGroup(static_cast<Qt::DockWidgetArea>(m_lastDockArea));
    m_lastDockArea = 0;
  }
  const bool wasRightSeparated = m_separated && hasRightVerticalTitleBar();
  separateOrJoinWidgets(false);
  if (m_wrapper)
    m_wrapper->update();
  if (m_titlePressed) {
    m_undockCheckPending = true;
    if (wasRightSeparated && m_verticalTitleBar) {
      // The drag goes on from the title bar's new place.
      const QPoint cursor = mapFromGlobal(QCursor::pos());
      const QPoint centre(m_verticalTitleBar->mapTo(this, m_verticalTitleBar->rect().center()).x(),
                          cursor.y());
      // Both events pass through eventFilter too: the release settles the pending check, the press
      // sets m_titlePressed again.
      QMouseEvent release(QEvent::MouseButtonRelease, cursor, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(this, &release);
      QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(this, &press);
    }
  } else {
    pushBackIntoMainWindow();
  }
}

void OldCVyPaletteWidget::onUndockWidgetFromAboveBelow()
{
  // The palette may have been docked again before the queued call ran.
  if (!isWindow())
    return;
  setTitleBarWidget(nullptr);
  if (!maySideDock(this))
    return;
  const int height = this->height();
  createVerticalTitlebar();
  resize(width(), height);
  if (x() < 0)
    move(0, y());
}

void OldCVyPaletteWidget::toggleFloating()
{
  if (sm_bInsideRestoreState)
    return;
  setFloating(!isFloating());
}

// Application-wide filter

bool OldCVyPaletteWidget::eventFilter(QObject* watched, QEvent* event)
{
  const QEvent::Type type = event->type();
  if (type == QEvent::DynamicPropertyChange) {
    auto* change = static_cast<QDynamicPropertyChangeEvent*>(event);
    if (QString::fromLatin1(change->propertyName())
          .compare(QLatin1String("EnabledCloseButton"), Qt::CaseInsensitive) == 0) {
      // The value is read from this palette whatever object raised the event, so a change
      // elsewhere just applies the own value again.
      const QVariant value = property("EnabledCloseButton");
      if (m_verticalTitleBar && value.isValid() && !value.isNull()) {
        m_closeEnabled = value.toBool();
        m_verticalTitleBar->setCloseButtonEnabled(m_closeEnabled);
      }
    }
    return false;
  }

  autohideTracking(watched, event);

  if ((watched == this || (titleBarWidget() && watched == titleBarWidget())) &&
      (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)) {
    // m_titlePressed holds from press to release, which lets onTopLevelChanged tell a drag from a
    // float made by code or a button.
    if (type == QEvent::MouseButtonPress) {
      m_titlePressed = true;
    } else {
      m_titlePressed = false;
      if (m_undockCheckPending) {
        m_undockCheckPending = false;
        if (m_verticalTitleBar)
          pushBackIntoMainWindow();
        else
          QTimer::singleShot(0, this, &OldCVyPaletteWidget::onUndockWidgetFromAboveBelow);
      }
    }
  }

  // What follows concerns palettes with a vertical bar; while content is being separated or
  // joined, sizes are in flux and must not be shared.
  if (!m_verticalTitleBar || m_insideSeparateOrJoin)
    return false;

  if (type == QEvent::Resize && (watched == this || (m_wrapper && watched == m_wrapper))) {
    auto* resize = static_cast<QResizeEvent*>(event);
    if (m_separated && !m_autohidden) {
      QSize size = resize->size();
      // A size that adjustNewSize changes makes this event out of date, so it is swallowed and
      // neither delivered nor shared.
      adjustNewSize(watched, size, false);
      if (size != resize->size())
        return true;
    }
    // The widget that holds the content sets the group's width: the palette when joined, the
    // wrapper when separated.
    if ((watched == this && !m_separated) || (m_wrapper && watched == m_wrapper && m_separated))
      shareWidthWithGroup(resize, watched != this);
  }

  if (watched == parentWidget() && m_separated && (type == QEvent::Move || type == QEvent::Resize))
    adjustInternalWidgetGeometry();
  return false;
}

void OldCVyPaletteWidget::shareWidthWithGroup(QResizeEvent* event, bool fromWrapper)
{
  // The palette must be docked, settled and in front to set widths. m_resizeOwner stops recursion:
  // resizing a neighbour raises resize events that lead back here.
  if (m_insideDockLocationChange || m_resizeOwner || !isVisible() || isWindow() || sm_bInsideRestoreState ||
      m_inTransition || m_autohidden || !IsOnTop())
    return;
  m_resizeOwner = this;
  // A resize of the wrapper lacks the strip: 280 plus 24 gives a total of 304, the form in which
  // the statics keep it.
  const int total = event->size().width() + (fromWrapper ? width() : 0);
  if (currentArea() == Qt::LeftDockWidgetArea)
    sm_iWidthOnLeft = total;
  else
    sm_iWidthOnRight = total;
  for (OldCVyPaletteWidget* other : tabNeighbours()) {
    if (!other->hasVerticalTitleBar())
      continue;
    other->m_resizeOwner = this;
    if (m_separated) {
      if (other->m_wrapper)
        other->m_wrapper->setFixedSize(event->size());
    } else {
      if (!other->m_outerStore->isSaved())
        other->m_outerStore->save(false);
      other->m_outerStore->setFixedWidth(width());
      other->m_outerStore->setFixedHeight(height());
      other->m_outerStore->restoreLater();
    }
    other->m_resizeOwner = nullptr;
  }
  m_resizeOwner = nullptr;
}

void OldCVyPaletteWidget::moveEvent(QMoveEvent* event)
{
  if (m_autohideEnabled && (QApplication::mouseButtons() & Qt::LeftButton))
    m_movedWhileAutohide = true;
  QDockWidget::moveEvent(event);
  adjustInternalWidgetGeometry();
}

void OldCVyPaletteWidget::resizeEvent(QResizeEvent* event)
{
  QDockWidget::resizeEvent(event);
  adjustInternalWidgetGeometry();
}

void OldCVyPaletteWidget::paintEvent(QPaintEvent* event)
{
  QDockWidget::paintEvent(event);
  sm_bPaintedAfterRestore = true;
  // The pin comes back with the next paint, unless m_noDocMode forbids it; then the request stays
  // pending.
  if (m_pinReenablePending && !m_noDocMode) {
    m_pinReenablePending = false;
    if (m_verticalTitleBar)
      m_verticalTitleBar->setAutohideButtonEnabled(true);
  }
  const Qt::DockWidgetArea area = isWindow() ? Qt::NoDockWidgetArea : currentArea();
  if (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea)
    return;
  QPainter painter(this);
  painter.setPen(VyDocking::Theme() < 2 ? QColor(137, 140, 149) : CVyUtils::GetQuintarColor(8));
  const int w = width();
  const int h = height();
  if (!m_separated) {
    // drawRect paints one pixel beyond the rectangle's size: with a width of 200 the corner at 198
    // gives a line in column 199, the last one.
    painter.drawRect(QRect(QPoint(0, 0), QPoint(w - 2, h - 2)));
  } else if (area == Qt::RightDockWidgetArea) {
    // The left edge faces the flyout and stays open, so that strip and content read as one frame.
    painter.drawLine(0, 0, w - 1, 0);
    painter.drawLine(w - 1, 0, w - 1, h - 1);
    painter.drawLine(0, h - 1, w - 1, h - 1);
  } else {
    // Here the open edge is the right one. Collapsed, the lines end two pixels sooner: at 21
    // instead of 23 for a strip 24 wide.
    const int e = m_autohidden ? w - 3 : w - 1;
    painter.drawLine(0, 0, e, 0);
    painter.drawLine(0, 0, 0, h - 1);
    painter.drawLine(0, h - 1, e, h - 1);
  }
}
