// Free toolbars dragged over the tool matrix: the drop indicator follows the pointer, and a
// release puts the toolbar into the matrix where the indicator stood.
#include <QDockWidget>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "cvyui.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvymatrixtoolbar.h"
#include "mainwindow/cvytoolbarimpl.h"
#include "mainwindow/cvytoolbarsimpl.h"

namespace
{
// Height in pixels of the strips at the top and bottom edge where a drag scrolls the expanded
// view.
constexpr int kScrollBand = 16;

// Horizontal distance to the widget's centre plus vertical distance to its upper or lower anchor.
int distanceTo(const QWidget* widget, const QPoint& local, bool upper)
{
  const int h = widget->height();
  const int cx = (widget->width() - 1) / 2;
  // The anchors lie a quarter of the height above and below the middle. With h = 100 they are at y
  // = 49 - 25 = 24 and y = 49 + 25 = 74.
  const int cy = upper ? (h - 1) / 2 - h / 4 : (h - 1) / 2 + h / 4;
  return std::abs(local.x() - cx) + std::abs(local.y() - cy);
}
} // namespace

// Hit test in the coordinates of the parent, because frameGeometry() is relative to it. A docked
// frame gives up one pixel column, on the right edge in the right dock area and on the left edge
// otherwise.
bool CVyMatrixToolbar::isMouseOverToolbar(const QPoint& globalPos) const
{
  QWidget* frame = dockFrame();
  QWidget* parent = parentWidget();
  if (!frame || !parent)
    return false;
  QRect area = frameGeometry();
  if (!frame->isWindow()) {
    auto* dock = qobject_cast<QDockWidget*>(frame);
    auto* window = dock ? qobject_cast<QMainWindow*>(dock->parentWidget()) : nullptr;
    if (window && window->dockWidgetArea(dock) == Qt::RightDockWidgetArea)
      area.setRight(area.right() - 1);
    else
      area.setLeft(area.left() + 1);
  }
  if (area.contains(parent->mapFromGlobal(globalPos)))
    return true;
  // In the small view the columns from index 1 on are tested against their own parents. Column 0
  // gets no test of its own and counts only through the rectangle above.
  if (m_smallView)
    for (int i = 1; i < m_columns.size(); ++i) {
      CVyToolMatrixColumn* column = m_columns.at(i);
      if (column->parentWidget() &&
          column->frameGeometry().contains(column->parentWidget()->mapFromGlobal(globalPos)))
        return true;
    }
  return false;
}

// Returns true with a null target when the pointer is over the matrix but no toolbar is visible,
// so callers must handle that case apart from false.
bool CVyMatrixToolbar::lookup(const QPoint& globalPos, CVyMatrixToolbarWidget*& target, bool& before) const
{
  target = nullptr;
  before = true;
  if (!isMouseOverToolbar(globalPos))
    return false;
  int best = 0;
  for (CVyMatrixToolbarWidget* widget : m_widgets) {
    if (!widget || !widget->isVisible())
      continue;
    const QPoint local = widget->mapFromGlobal(globalPos);
    const int upper = distanceTo(widget, local, true);
    const int lower = distanceTo(widget, local, false);
    const int distance = std::min(upper, lower);
    // The strict comparison lets the earlier widget win a tie, and a pointer equally far from both
    // anchors counts as before.
    if (!target || distance < best) {
      target = widget;
      best = distance;
      before = upper <= lower;
    }
  }
  return true;
}

QBoxLayout* CVyMatrixToolbar::layoutHolding(CVyMatrixToolbarWidget* widget) const
{
  if (!m_smallView)
    return m_expandedLayout;
  for (CVyToolMatrixColumn* column : m_columns)
    if (column->Has(widget))
      return column->columnLayout();
  return nullptr;
}

bool CVyMatrixToolbar::showDropIndicator(const QPoint& globalPos)
{
  // The indicator has to leave its layout first, otherwise it would be counted in the index
  // computed below.
  hideDropIndicator();
  CVyMatrixToolbarWidget* target = nullptr;
  bool before = true;
  if (!lookup(globalPos, target, before))
    return false;
  if (target) {
    QBoxLayout* layout = layoutHolding(target);
    if (!layout)
      return false;
    const int at = layout->indexOf(target);
    // With the target at position 2, the indicator goes to 2 for before and to 3 for after.
    layout->insertWidget(before ? at : at + 1, m_dropIndicator);
  } else if (m_smallView) {
    CVyToolMatrixColumn* first = m_columns.isEmpty() ? nullptr : m_columns.first();
    if (!first)
      return false;
    first->columnLayout()->insertWidget(first->columnLayout()->count(), m_dropIndicator);
  } else if (m_expandedLayout) {
    // Goes in ahead of the layout's last item, which keeps its place at the end.
    m_expandedLayout->insertWidget(m_expandedLayout->count() - 1, m_dropIndicator);
  } else {
    return false;
  }
  m_dropIndicator->show();
  return true;
}

bool CVyMatrixToolbar::dragToolbar(const QPoint& globalPos, CVyToolBarImpl*)
{
  if (!m_smallView && m_scrollArea) {
    const QPoint local = mapFromGlobal(globalPos);
    // With height 400 and a visible switch button 20 high, the lower band is 36, so y >= 364
    // scrolls down. Each call moves one single step, before the indicator is placed, so the lookup
    // follows the scroll.
    const int bottomBand = kScrollBand + (m_switchButton->isVisible() ? m_switchButton->height() : 0);
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    if (local.y() >= height() - bottomBand)
      bar->setValue(bar->value() + bar->singleStep());
    else if (local.y() <= kScrollBand)
      bar->setValue(bar->value() - bar->singleStep());
  }
  return showDropIndicator(globalPos);
}

bool CVyMatrixToolbar::dropToolbar(const QPoint& globalPos, CVyToolBarImpl* toolbar)
{
  hideDropIndicator();
  CVyMatrixToolbarWidget* target = nullptr;
  bool before = true;
  if (!toolbar || !toolbar->GetUIToolBarItem() || !lookup(globalPos, target, before))
    return false;
  int index = 0;
  if (target) {
    // The index counts entries of m_widgets, hidden ones included, and is not a layout position.
    index = m_widgets.indexOf(target);
    if (!before)
      ++index;
  }
  CVyUIToolbarItem* item = toolbar->GetUIToolBarItem();
  CVyToolBarsImpl* registry = vyToolBarsImpl();
  if (registry)
    registry->SetVisibleImpl(item, false, 1);
  // The item is switched invisible before the insertion and visible only after the indices are
  // updated, so the last call finds it in its new place.
  InsertToolbar(item, index);
  UpdateToolbarsIndices();
  if (registry)
    registry->SetVisible(item, true);
  return true;
}

void CVyMatrixToolbar::endDragToolbar() { hideDropIndicator(); }

// Takes the indicator out of whichever layout holds it; removeWidget does nothing on the others.
// Afterwards it has no parent, so no widget owns it until the next insertion.
void CVyMatrixToolbar::hideDropIndicator()
{
  m_dropIndicator->hide();
  if (QWidget* parent = m_dropIndicator->parentWidget())
    if (parent->layout())
      parent->layout()->removeWidget(m_dropIndicator);
  for (CVyToolMatrixColumn* column : m_columns)
    column->columnLayout()->removeWidget(m_dropIndicator);
  if (m_expandedLayout)
    m_expandedLayout->removeWidget(m_dropIndicator);
  m_dropIndicator->setParent(nullptr);
}
