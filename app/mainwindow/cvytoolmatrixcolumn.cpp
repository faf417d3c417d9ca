/*
 * Stacks the toolbar widgets of one matrix column from top to bottom, followed by a stretching
 * spacer and a chevron button. Insert and Remove change the layout and the widget's parent
 * together, because the list of widgets is read from the layout while their count is read from the
 * child objects. Both then recompute the spacer and the index range. Which toolbars take up height
 * is decided by the application's toolbar registry where there is one, not by what is on screen. A
 * chevron press hands its new on/off state to the matrix, for the column after this one.
 */
#include "mainwindow/cvymatrixtoolbar.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"
#include "cvyui.h"

CVyToolMatrixColumn::CVyToolMatrixColumn(bool withSeparator, CVyMatrixToolbar* matrix)
  : QWidget(nullptr), m_matrix(matrix)
{
  setAutoFillBackground(true);
  m_layout = new QVBoxLayout;
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->setSpacing(0);
  m_layout->setSizeConstraint(QLayout::SetNoConstraint);
  if (withSeparator) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_separatorLine = new QFrame(this);
    m_separatorLine->setFrameShape(QFrame::VLine);
    m_separatorLine->setFrameShadow(QFrame::Raised);
    m_separatorLine->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    outer->addWidget(m_separatorLine);
    outer->addLayout(m_layout);
  } else {
    setLayout(m_layout);
  }
  // Spacer and chevron close the layout and toolbars go in before them, so spare height opens
  // between the last toolbar and the chevron, which stays at the bottom.
  m_spacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
  m_layout->addItem(m_spacer);
  m_chevron = new QToolButton(this);
  m_chevron->setIconSize(QSize(60, 15));
  m_chevron->resize(60, 30);
  m_chevron->setFixedHeight(30);
  m_chevron->setAutoRaise(true);
  m_chevron->setIcon(CVyMatrixToolbar::GetCustomIcon(87));
  m_chevron->hide();
  m_layout->addWidget(m_chevron);
  connect(m_chevron, &QToolButton::pressed, this, &CVyToolMatrixColumn::OnChevronPressed);
}

QList<CVyMatrixToolbarWidget*> CVyToolMatrixColumn::widgets() const
{
  QList<CVyMatrixToolbarWidget*> found;
  for (int i = 0; i < m_layout->count(); ++i)
    if (auto* widget = qobject_cast<CVyMatrixToolbarWidget*>(m_layout->itemAt(i)->widget()))
      found.append(widget);
  return found;
}

namespace
{
// The height a widget takes at a width, within its own size limits.
int heightAt(const QWidget* widget, int width)
{
  // heightForWidth gives -1 for a widget whose height does not depend on its width; the size hint
  // then stands in. With a hint of 15 and a minimum height of 20 the result is 20.
  const int h = widget->heightForWidth(width);
  return qBound(widget->minimumHeight(), h > 0 ? h : widget->sizeHint().height(), widget->maximumHeight());
}
} // namespace

bool CVyToolMatrixColumn::shownInRegistry(const CVyMatrixToolbarWidget* widget)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  CVyMainFrame::CVyToolBars* bars = frame ? frame->GetToolBars() : nullptr;
  if (bars && widget->toolbarItem())
    return bars->IsVisible(widget->toolbarItem());
  // Without a registry the widget's own state tells.
  return !widget->isHidden();
}

void CVyToolMatrixColumn::SetChevronVisible(bool visible)
{
  m_chevron->setVisible(visible);
  if (!visible) {
    m_chevronOn = false;
    m_chevron->setIcon(CVyMatrixToolbar::GetCustomIcon(86));
  }
  AdjustSpacer(height());
}

// The spacer gets what the shown toolbars and a shown chevron leave over: at height 400, toolbars
// of 120 and 150 and the 30 high chevron leave 100. When the content is taller than the column the
// spacer is 0, never negative.
void CVyToolMatrixColumn::AdjustSpacer(int height)
{
  int sum = 0;
  for (int i = 0; i < m_layout->count(); ++i) {
    QLayoutItem* entry = m_layout->itemAt(i);
    QWidget* widget = entry->widget();
    if (!widget)
      continue;
    if (auto* toolbar = qobject_cast<CVyMatrixToolbarWidget*>(widget)) {
      if (shownInRegistry(toolbar))
        sum += heightAt(toolbar, width());
    } else if (widget->isVisibleTo(this)) {
      sum += widget->height();
    }
  }
  m_spacer->changeSize(0, qMax(height - sum, 0), QSizePolicy::Minimum, QSizePolicy::Expanding);
  // Qt does not notice changeSize on a spacer already in a layout; without the invalidation the
  // old size would stay in use.
  m_layout->invalidate();
}

int CVyToolMatrixColumn::GetMinimumHeight() const
{
  const QList<CVyMatrixToolbarWidget*> all = widgets();
  return (all.isEmpty() ? 0 : all.first()->sizeHint().height()) + m_chevron->height();
}

CVyMatrixToolbarWidget* CVyToolMatrixColumn::GetAt(int index) const
{
  const QList<CVyMatrixToolbarWidget*> all = widgets();
  return index >= 0 && index < all.size() ? all.at(index) : nullptr;
}

// Tests whether the widget fits below the first count toolbars, hidden ones being counted but
// adding no height. The chevron's height is reserved even while it is hidden. In a column 300 high
// with no spacing or margins the limit is 300 - 30 - 10 = 260: after 200 used, a widget of 50 fits
// and one of 60 does not, as the comparison is strict.
bool CVyToolMatrixColumn::AbleToFitItem(const CVyMatrixToolbarWidget* widget, int count, int width) const
{
  if (!widget)
    return false;
  const int s = m_layout->spacing();
  auto heightOf = [width](const CVyMatrixToolbarWidget* w) { return heightAt(w, width); };
  int used = s;
  int seen = 0;
  for (int i = 0; i < m_layout->count() && seen < count; ++i) {
    auto* toolbar = qobject_cast<CVyMatrixToolbarWidget*>(m_layout->itemAt(i)->widget());
    if (!toolbar)
      continue;
    ++seen;
    if (toolbar != widget && shownInRegistry(toolbar))
      used += heightOf(toolbar) + s;
  }
  const QMargins margins = m_layout->contentsMargins();
  return used + heightOf(widget) + s < height() - m_chevron->height() - 2 * margins.top() - 10;
}

bool CVyToolMatrixColumn::Has(CVyMatrixToolbarWidget* widget) const
{
  return widget && m_layout->indexOf(widget) >= 0;
}

void CVyToolMatrixColumn::Insert(CVyMatrixToolbarWidget* widget, int position, bool* overflow)
{
  if (!widget)
    return;
  const int count = GetCount();
  position = qBound(0, position, count);
  // Widgets take the layout slots before the spacer, in order.
  int slot = 0;
  // With two toolbars in the layout, position 1 stops at slot 1, between them, and position 2 at
  // slot 2, just before the spacer. A position of 5 has been cut to 2 by then.
  for (int seen = 0; slot < m_layout->count() && seen < position; ++slot)
    if (qobject_cast<CVyMatrixToolbarWidget*>(m_layout->itemAt(slot)->widget()))
      ++seen;
  m_layout->insertWidget(slot, widget);
  widget->setParent(this);
  // Qt hides a widget when its parent changes, so one that the registry counts as visible must be
  // shown again.
  if (!widget->isHidden() || shownInRegistry(widget))
    widget->show();
  AdjustSpacer(height());
  UpdateIndexRange();
  if (overflow) {
    *overflow = false;
    const QList<CVyMatrixToolbarWidget*> all = widgets();
    // Widgets above the new one have not moved, so the check starts at the new one and goes on
    // through those it pushed down.
    for (int i = position; i < all.size(); ++i)
      if (!AbleToFitItem(all.at(i), i, minimumWidth())) {
        *overflow = true;
        break;
      }
  }
}

void CVyToolMatrixColumn::UpdateIndexRange()
{
  const QList<CVyMatrixToolbarWidget*> all = widgets();
  auto indexOf = [](CVyMatrixToolbarWidget* w) {
    return w->toolbarItem() ? w->toolbarItem()->GetMatrixToolbarIndex() : 0;
  };
  // An empty column gives the range 0 to 0, the same as a column holding one toolbar of index 0;
  // GetCount tells them apart.
  if (all.isEmpty()) {
    m_startIndex = m_lastIndex = 0;
    return;
  }
  m_startIndex = indexOf(all.first());
  m_lastIndex = indexOf(all.last());
}

void CVyToolMatrixColumn::Remove(CVyMatrixToolbarWidget* widget)
{
  if (!Has(widget))
    return;
  m_layout->removeWidget(widget);
  // The widget is not deleted: it leaves without a parent, and whoever removed it has to place or
  // delete it.
  widget->setParent(nullptr);
  AdjustSpacer(height());
  UpdateIndexRange();
}

void CVyToolMatrixColumn::Clear()
{
  // findChildren returns a list of its own, so taking widgets out of the parent during the loop
  // does not disturb it.
  for (CVyMatrixToolbarWidget* widget : findChildren<CVyMatrixToolbarWidget*>()) {
    m_layout->removeWidget(widget);
    widget->setParent(nullptr);
  }
  UpdateIndexRange();
}

int CVyToolMatrixColumn::GetCount() const { return findChildren<CVyMatrixToolbarWidget*>().size(); }

void CVyToolMatrixColumn::setVisible(bool visible)
{
  if (m_separatorLine)
    m_separatorLine->setVisible(visible);
  // show() and hide() also come through this override. Hiding the column resets the chevron, so
  // the first press after it is shown again turns it on.
  if (!visible && m_chevron) {
    m_chevronOn = false;
    m_chevron->setIcon(CVyMatrixToolbar::GetCustomIcon(86));
  }
  QWidget::setVisible(visible);
}

QSize CVyToolMatrixColumn::sizeHint() const { return QSize(width(), GetMinimumHeight()); }

void CVyToolMatrixColumn::OnChevronPressed()
{
  m_chevronOn = !m_chevronOn;
  m_chevron->setIcon(CVyMatrixToolbar::GetCustomIcon(m_chevronOn ? 87 : 86));
  if (m_matrix)
    m_matrix->SetColumnsVisibility(m_matrix->GetNextColumn(this), m_chevronOn);
}

void CVyToolMatrixColumn::resizeEvent(QResizeEvent* event)
{
  AdjustSpacer(event->size().height());
  QWidget::resizeEvent(event);
}
