// The old palette's state record: saving, applying and the reset before applying.
#include <algorithm>

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTabBar>
#include <QVariant>

#include "docking/oldcvypalettetitlebarwidget.h"
#include "docking/oldcvypalettewidget.h"
#include "docking/oldcvyqtwidgetgeometrysavestate.h"

void OldCVyPaletteWidget::reset()
{
  // Comes before the title bars go, because separateOrJoinWidgets does nothing without a vertical
  // one. It also needs m_savedContentWidth to reopen a hidden flyout, so that is zeroed later.
  separateOrJoinWidgets(false);
  removeTitleBars();
  setExtraFeature(RightTitleBarFeature, false);
  m_lastDockArea = 0;
  m_autohideEnabled = m_blockAutohiding = m_autohidden = m_mouseInside = m_inTransition = false;
  m_reallyHidden = m_enteredThroughPopup = m_noDocMode = m_titlePressed = m_undockCheckPending = false;
  // Joining has just set m_pinReenablePending again, so these flags are cleared after it.
  m_insideDockLocationChange = m_insideSeparateOrJoin = m_pinReenablePending = m_movedWhileAutohide = false;
  // A delay still running would otherwise open or close the palette in its new state.
  m_enterTimer.stop();
  m_leaveTimer.stop();
  m_savedContentWidth = 0;
  if (m_resizeHandler)
    m_resizeHandler->setEnabled(false);
  if (m_wrapper)
    m_wrapper->unsetCursor();
  // Joining leaves its size limits to restoreLater. Here they are put back at once, so that
  // restoreState starts from the real limits and not from provisional fixed widths.
  if (m_outerStore->isSaved())
    m_outerStore->restoreNowPurgeQueue();
  if (m_innerStore->isSaved())
    m_innerStore->restoreNowPurgeQueue();
  m_layoutConstraints.clear();
}

// Records the palette as if it were open: hidden content is added back to the width, so a later
// restore knows how wide to open it.
void OldCVyPaletteWidget::saveState(DockWidgetData& d)
{
  if (!m_content)
    return;
  // Until something has been painted after a restore, sizes may not have settled, so the last
  // record is handed back unchanged.
  if (!sm_bPaintedAfterRestore) {
    d = m_lastRestored;
    return;
  }
  d.left = x();
  d.top = y();
  d.width = width();
  d.height = height();
  d.contentWidth = m_content->width();
  d.contentHeight = m_content->height();
  d.floating = isWindow();
  QMainWindow* window = mainWindow();
  d.dockArea = window ? static_cast<int>(window->dockWidgetArea(this)) : 0;
  if (m_verticalTitleBar) {
    if (m_separated) {
      // A title bar of 24 with a wrapper of 240 gives 264, whether the flyout is open or hidden.
      d.width = width() + (m_autohidden ? m_savedContentWidth : (m_wrapper ? m_wrapper->width() : 0));
      if (m_autohidden)
        d.contentWidth = m_savedContentWidth;
    } else if (m_autohidden) {
      // Docked on the right, the open palette would begin further left: a strip at 1000 with 236
      // hidden is recorded at 764.
      if (d.dockArea == Qt::RightDockWidgetArea)
        d.left -= m_savedContentWidth;
      d.width = width() + m_savedContentWidth;
      d.contentWidth = m_savedContentWidth;
    }
    d.autoHide = m_noDocMode ? m_lastRestored.autoHide : m_autohideEnabled;
  }
  d.visible = isVisible();
  // In this mode a palette that is still in the same place keeps the tab order of the last record
  // instead of the present one.
  if (m_noDocMode && d.floating == m_lastRestored.floating && d.dockArea == m_lastRestored.dockArea) {
    d.onTop = m_lastRestored.onTop;
    d.tabIndex = m_lastRestored.tabIndex;
    return;
  }
  d.onTop = d.floating ? false : IsOnTop();
  d.tabIndex = -1;
  if (!window)
    return;
  // QMainWindow stores the address of each tabbed dock widget in its tab's data, so comparing
  // addresses finds the right tab even when titles are equal. Without a match tabIndex stays -1
  // and onTop keeps the answer of IsOnTop.
  const quint64 self = static_cast<quint64>(reinterpret_cast<quintptr>(this));
  for (QTabBar* bar : window->findChildren<QTabBar*>())
    for (int i = 0; i < bar->count(); ++i)
      if (bar->tabData(i).toULongLong() == self) {
        d.tabIndex = i;
        d.onTop = bar->currentIndex() == i;
        return;
      }
}

namespace
{
constexpr int kLargest = 16777215; // QWIDGETSIZE_MAX

// Combined flags fail the test: left and right together make 3, which equals none of the four
// areas.
bool isSingleArea(int area)
{
  return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea || area == Qt::TopDockWidgetArea ||
         area == Qt::BottomDockWidgetArea;
}

// A record comes from a layout file: sizes the desktop holds, a floating window on the desktop.
DockWidgetData Sanitised(const DockWidgetData& given)
{
  DockWidgetData d = given;
  auto extent = [](int value) { return std::min(std::max(value, 0), kLargest); };
  d.width = extent(d.width);
  d.height = extent(d.height);
  d.contentWidth = extent(d.contentWidth);
  d.contentHeight = extent(d.contentHeight);
  // With position and size both bounded by kLargest, their sum stays far below the limit of int
  // when QRect computes its edges.
  d.left = std::min(std::max(d.left, -kLargest), kLargest);
  d.top = std::min(std::max(d.top, -kLargest), kLargest);
  // No palette, docked or floating, is meant larger than the desktop: fixed to such a size it
  // would stretch the main window and take its size in memory.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect desktop = screen ? screen->availableVirtualGeometry() : QRect(0, 0, 4096, 4096);
  // On a desktop 1920 wide, a width of 5000 becomes 1920. The inner maximum keeps the cap at 1 or
  // more.
  d.width = std::min(d.width, std::max(desktop.width(), 1));
  d.height = std::min(d.height, std::max(desktop.height(), 1));
  d.contentWidth = std::min(d.contentWidth, std::max(desktop.width(), 1));
  d.contentHeight = std::min(d.contentHeight, std::max(desktop.height(), 1));
  if (d.floating) {
    // The size is raised to at least 1 for the test, as an empty rectangle intersects nothing. A
    // window at x 2500 on a desktop of 1920 moves to the desktop's top left corner.
    if (!desktop.intersects(QRect(d.left, d.top, std::max(d.width, 1), std::max(d.height, 1)))) {
      d.left = desktop.left();
      d.top = desktop.top();
    }
  }
  return d;
}
} // namespace

void OldCVyPaletteWidget::restoreState(const DockWidgetData& given, bool visible)
{
  // The earlier value is kept for nested calls, and the destructor puts it back on every return.
  // While the flag is set, both timeout handlers do nothing.
  const bool wasInside = sm_bInsideRestoreState;
  sm_bInsideRestoreState = true;
  struct PutBack
  {
    bool value;
    ~PutBack() { OldCVyPaletteWidget::sm_bInsideRestoreState = value; }
  } putBack{wasInside};
  if (!m_content)
    return;
  const DockWidgetData d = Sanitised(given);

  // Falls back to the last dock area if the record names a negative, combined or forbidden area,
  // or none although the palette can be docked. This must happen before reset, which sets
  // m_lastDockArea to 0.
  int area = d.dockArea;
  if (area < 0 ||
      (area != 0 && (!isSingleArea(area) || !isAreaAllowed(static_cast<Qt::DockWidgetArea>(area)))) ||
      (area == 0 && allowedAreas() != Qt::NoDockWidgetArea))
    area = m_lastDockArea;
  const Qt::DockWidgetArea dockArea = static_cast<Qt::DockWidgetArea>(area);
  const bool side = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;

  reset();
  m_noDocMode = false;
  sm_bPaintedAfterRestore = false;
  // Keeps the record as given, not the limited copy, so a save before the first painting returns
  // exactly what was read.
  m_lastRestored = given;

  // A floating palette gets the vertical bar if it may dock on either side; a docked one gets it
  // just on the left or right.
  const bool vertical =
    d.floating ? (isAreaAllowed(Qt::LeftDockWidgetArea) || isAreaAllowed(Qt::RightDockWidgetArea)) : side;
  if (vertical) {
    createVerticalTitlebar();
    setRightTitleBar(!d.floating && area == Qt::RightDockWidgetArea);
  } else {
    createHorizontalTitlebar();
    // A null title bar widget brings back Qt's default one.
    if (d.floating)
      setTitleBarWidget(nullptr);
  }
  updateGeometry();

  m_lastDockArea = d.floating ? 0 : area;
  QMainWindow* window = mainWindow();
  // Floating palettes are added to their area too, so the main window knows where they belong.
  // setGeometry waits until after setFloating, when the coordinates refer to the desktop.
  if (window && area != 0)
    window->addDockWidget(dockArea, this);
  setFloating(d.floating);
  if (d.floating)
    setGeometry(d.left, d.top, std::max(0, d.width), std::max(0, d.height));

  setVisible(visible);
  const bool docked = !isWindow();
  if (isVisible() && docked)
    tabify(dockArea);
  else
    emit tabified(false);

  if (m_verticalTitleBar) {
    bool autoHide = d.autoHide;
    // One neighbour with auto-hide on switches it on here as well, since a tab group opens and
    // closes together.
    if (isVisible() && docked)
      for (OldCVyPaletteWidget* other : tabNeighbours())
        if (other->hasVerticalTitleBar() && other->getAutohideEnabled())
          autoHide = true;
    applyAutohideState(autoHide);

    m_inTransition = true;
    int cw = d.contentWidth;
    // A missing or impossible content width is derived from the total: 264 recorded with a strip
    // of 24 leaves 240.
    if (cw == 0 || cw > d.width)
      cw = d.width - (m_separated ? width() : getTitleBarWidth());
    cw = std::max(0, cw);
    if (m_separated) {
      // The palette starts out hidden, and cw is what showNowAutohiddenContent will later give the
      // wrapper.
      m_autohidden = true;
      saveAndResetLayoutInfo();
      m_savedContentWidth = cw;
      if (m_wrapper) {
        m_wrapper->setFixedWidth(0);
        m_wrapper->update();
      }
      update();
      if (d.onTop) {
        const Qt::DockWidgetArea opposite =
          area == Qt::RightDockWidgetArea ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea;
        for (OldCVyPaletteWidget* other : visibleDockedIn(opposite))
          if (other->IsOnTop())
            other->repaint();
      }
      if (window)
        window->update();
    } else if (m_autohideEnabled) {
      m_autohidden = true;
      saveAndResetLayoutInfo();
      m_savedContentWidth = cw;
      m_outerStore->save(false);
      m_innerStore->save(false);
      m_innerStore->setFixedWidth(0);
      m_outerStore->setFixedWidth(std::max(0, d.width - m_savedContentWidth));
      if (hasRightVerticalTitleBar())
        move(x() + m_savedContentWidth, y());
    } else {
      m_autohidden = false;
      m_outerStore->save(false);
      m_innerStore->save(false);
      // The recorded widths are fixed just long enough for the layout to adopt them; restoreLater
      // then makes the palette resizable again.
      m_outerStore->setFixedWidth(std::max(0, d.width));
      m_innerStore->setFixedWidth(cw);
      m_outerStore->restoreLater();
      m_innerStore->restoreLater();
    }
    m_inTransition = false;
  } else {
    // Without a vertical title bar there is no auto-hide, and the height is the one size to
    // restore.
    m_autohideEnabled = false;
    emit autohideStateChanged(false);
    separateOrJoinWidgets(false);
    m_outerStore->save(false);
    m_outerStore->setFixedHeight(std::max(0, d.height));
    m_outerStore->restoreLater();
  }

  if (m_verticalTitleBar && isVisible()) {
    // The palettes of a tab group must agree in size. The one on top passes its size to the
    // others, while one further back takes over that of a neighbour.
    const QList<OldCVyPaletteWidget*> group = docked ? tabNeighbours() : QList<OldCVyPaletteWidget*>();
    if (d.onTop) {
      raise();
      if (docked) {
        if (!m_autohidden) {
          const int total = width() + (m_separated && m_wrapper ? m_wrapper->width() : 0);
          if (area == Qt::LeftDockWidgetArea)
            sm_iWidthOnLeft = total;
          else
            sm_iWidthOnRight = total;
        }
        for (OldCVyPaletteWidget* other : group) {
          if (!other->hasVerticalTitleBar())
            continue;
          // Hidden palettes exchange just the width they will open to; their present width stays
          // as it is.
          if (m_autohidden)
            other->m_savedContentWidth = m_savedContentWidth;
          else if (m_separated && m_wrapper && other->m_wrapper)
            other->m_wrapper->setFixedSize(m_wrapper->size());
          else {
            // Saving again would store the fixed sizes as the original limits.
            if (!other->m_outerStore->isSaved())
              other->m_outerStore->save(false);
            other->m_outerStore->setFixedWidth(width());
            other->m_outerStore->setFixedHeight(height());
            other->m_outerStore->restoreLater();
          }
        }
      }
    } else if (docked) {
      OldCVyPaletteWidget* reference = nullptr;
      int count = 0;
      for (OldCVyPaletteWidget* other : group)
        if (other->hasVerticalTitleBar()) {
          ++count;
          reference = other;
        }
      if (reference) {
        if (m_autohidden) {
          m_savedContentWidth = reference->m_savedContentWidth;
        } else if (m_separated && m_wrapper && reference->m_wrapper) {
          m_wrapper->setFixedSize(reference->m_wrapper->size());
        } else {
          if (!m_outerStore->isSaved())
            m_outerStore->save(false);
          int w = reference->width();
          QWidget* bar = reference->titleBarWidget();
          // With a single neighbour 260 wide, a bar of 24 and a separator of 4, w becomes 240.
          if (count == 1 && bar && bar->width() < reference->width())
            w = reference->width() + separatorExtent() - bar->width();
          m_outerStore->setFixedWidth(w);
          m_outerStore->setFixedHeight(reference->height());
          m_outerStore->restoreLater();
        }
      }
    }
  }
  m_reallyHidden = !isVisible();
}
