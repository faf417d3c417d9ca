/*
 * Keeps the sections of a header at set fractions of the parent widget's width. An event filter on
 * the parent passes its new width to fitToParent, which turns the fractions into pixels. A section
 * resized from elsewhere comes back through OnSectionResized, which stores its new fraction and
 * gives the last section the rest. Both block the header's own signals while they set sizes, so
 * that fitting does not overwrite the stored fractions.
 */
#include "Sheetgroups/Dialogs/CVyCustomHeaderView.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QResizeEvent>
#include <QSignalBlocker>

CVyCustomHeaderView::CVyCustomHeaderView(Qt::Orientation orientation, QWidget* parent)
  : QHeaderView(orientation, parent)
{
  setSectionResizeMode(QHeaderView::Fixed);
}

CVyCustomHeaderView::CVyCustomHeaderView(Qt::Orientation orientation, QWidget* parent,
                                         const QList<double>& fractions)
  : QHeaderView(orientation, parent), m_fractions(fractions)
{
  if (parent)
    parent->installEventFilter(this);
  setSectionResizeMode(QHeaderView::Fixed);
  connect(this, &QHeaderView::sectionResized, this, &CVyCustomHeaderView::OnSectionResized);
}

CVyCustomHeaderView::~CVyCustomHeaderView() = default;

QList<int> CVyCustomHeaderView::sectionWidths(const QList<double>& fractions, int width)
{
  QList<int> widths;
  int used = 0;
  for (double fraction : fractions) {
    // A fraction taken from a resized section (w / W) gives back w, not w + 1.
    const int section = static_cast<int>(std::ceil(fraction * width - 1e-7));
    widths.append(section);
    used += section;
  }
  // One pixel per fraction is held back, and one more when there is a single fraction: {0.33,
  // 0.33} at width 600 gives 198, 198 and 600 - 396 - 2 = 202.
  const int n = fractions.size();
  widths.append(width - used - n - (n == 1 ? 1 : 0));
  return widths;
}

bool CVyCustomHeaderView::eventFilter(QObject* object, QEvent* event)
{
  if (event->type() == QEvent::Resize && object == parent())
    fitToParent(static_cast<QResizeEvent*>(event)->size().width());
  return QHeaderView::eventFilter(object, event);
}

void CVyCustomHeaderView::setFirstSectionMinimum(int width)
{
  m_firstMinimum = width;
  if (auto* parentWidget = qobject_cast<QWidget*>(parent()))
    fitToParent(parentWidget->width());
}

void CVyCustomHeaderView::fitToParent(int width)
{
  // The section count must be one more than the fractions, which does not hold while the header
  // has no columns yet.
  if (m_fractions.isEmpty() || count() != m_fractions.size() + 1 || width <= 0)
    return;
  const QSignalBlocker blocker(this);
  QList<int> widths = sectionWidths(m_fractions, width);
  // Texts cut in the first column are worse than a narrower last one, which keeps a third.
  const int wanted = std::min(m_firstMinimum, width * 2 / 3);
  if (widths.size() > 1 && widths.front() < wanted) {
    widths.back() -= wanted - widths.front();
    widths.front() = wanted;
  }
  for (int i = 0; i < widths.size(); ++i)
    resizeSection(i, widths.at(i));
}

void CVyCustomHeaderView::OnSectionResized(int logicalIndex, int, int newSize)
{
  const int last = count() - 1;
  auto* parentWidget = qobject_cast<QWidget*>(parent());
  if (logicalIndex >= last || !parentWidget)
    return;
  const int width = parentWidget->width();
  // A parent without width yet gives no fraction.
  if (width <= 0)
    return;
  const QSignalBlocker blocker(this);
  // A section dragged to 150 in a parent 600 wide is stored as 0.25.
  if (logicalIndex < m_fractions.size())
    m_fractions[logicalIndex] = static_cast<double>(newSize) / width;
  int others = 0;
  for (int i = 0; i < last; ++i)
    others += sectionSize(i);
  resizeSection(last, width - others - m_fractions.size());
}
