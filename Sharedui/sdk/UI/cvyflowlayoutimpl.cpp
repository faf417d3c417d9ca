#include "sharedui/cvyflowlayoutimpl.h"

#include <QWidget>

namespace VyUIKit
{
CVyFlowLayoutImpl::CVyFlowLayoutImpl(QWidget* parent, int margin, int hSpacing, int vSpacing)
  : QLayout(parent), m_hSpacing(hSpacing), m_vSpacing(vSpacing)
{
  setContentsMargins(margin, margin, margin, margin);
}

CVyFlowLayoutImpl::CVyFlowLayoutImpl(int margin, int hSpacing, int vSpacing)
  : m_hSpacing(hSpacing), m_vSpacing(vSpacing)
{
  setContentsMargins(margin, margin, margin, margin);
}

CVyFlowLayoutImpl::~CVyFlowLayoutImpl()
{
  while (QLayoutItem* item = takeAt(0))
    delete item;
}

void CVyFlowLayoutImpl::addItem(QLayoutItem* item) { m_items.append(item); }

void CVyFlowLayoutImpl::insertWidget(int index, QWidget* widget)
{
  if (!widget)
    return;
  removeWidget(widget); // inserted again: moves
  addChildWidget(widget);
  m_items.insert(qBound(0, index, m_items.size()), new QWidgetItem(widget));
  invalidate();
}

Qt::Orientations CVyFlowLayoutImpl::expandingDirections() const { return {}; }

QSize CVyFlowLayoutImpl::minimumSize() const
{
  QSize size(-1, -1);
  for (const QLayoutItem* item : m_items)
    size = size.expandedTo(item->minimumSize());
  const QMargins margins = contentsMargins();
  return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void CVyFlowLayoutImpl::setGeometry(const QRect& rect)
{
  QLayout::setGeometry(rect);
  doLayout(rect, false);
}

QLayoutItem* CVyFlowLayoutImpl::itemAt(int index) const { return m_items.value(index, nullptr); }

QLayoutItem* CVyFlowLayoutImpl::takeAt(int index)
{
  if (index < 0 || index >= m_items.size())
    return nullptr;
  return m_items.takeAt(index);
}

int CVyFlowLayoutImpl::count() const { return m_items.size(); }

bool CVyFlowLayoutImpl::hasHeightForWidth() const { return true; }

int CVyFlowLayoutImpl::heightForWidth(int width) const { return doLayout(QRect(0, 0, width, 0), true); }

QSize CVyFlowLayoutImpl::sizeHint() const { return minimumSize(); }

int CVyFlowLayoutImpl::horizontalSpacing() const
{
  return m_hSpacing >= 0 ? m_hSpacing : smartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int CVyFlowLayoutImpl::verticalSpacing() const
{
  return m_vSpacing >= 0 ? m_vSpacing : smartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

void CVyFlowLayoutImpl::setHorizontalSpacing(int spacing)
{
  m_hSpacing = spacing;
  invalidate();
}

void CVyFlowLayoutImpl::setVerticalSpacing(int spacing)
{
  m_vSpacing = spacing;
  invalidate();
}

int CVyFlowLayoutImpl::smartSpacing(QStyle::PixelMetric metric) const
{
  QObject* parentObject = parent();
  if (!parentObject)
    return -1;
  if (parentObject->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(parentObject);
    return widget->style()->pixelMetric(metric, nullptr, widget);
  }
  return static_cast<QLayout*>(parentObject)->spacing();
}

int CVyFlowLayoutImpl::doLayout(const QRect& rect, bool testOnly) const
{
  const QMargins margins = contentsMargins();
  const QRect area = rect.adjusted(margins.left(), margins.top(), -margins.right(), -margins.bottom());
  int x = area.x();
  int y = area.y();
  int lineHeight = 0;
  for (QLayoutItem* item : m_items) {
    int hGap = horizontalSpacing();
    int vGap = verticalSpacing();
    if (QWidget* widget = item->widget()) {
      if (hGap == -1)
        hGap =
          widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal);
      if (vGap == -1)
        vGap = widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Vertical);
    }
    const QSize hint = item->sizeHint();
    if (lineHeight > 0 && x + hint.width() > area.right() + 1) {
      x = area.x();
      y += lineHeight + vGap;
      lineHeight = 0;
    }
    if (!testOnly)
      item->setGeometry(QRect(QPoint(x, y), hint));
    x += hint.width() + hGap;
    lineHeight = qMax(lineHeight, hint.height());
  }
  return y + lineHeight - rect.y() + margins.bottom();
}
} // namespace VyUIKit
