/*
 * Turns mouse events over a table's child widgets into column resizing. A press on a column border
 * picks the column, moves give it a new width in the tables of the shared list, and a release ends
 * the drag. With no drag running, moves switch the split cursor on and off. The constructor enters
 * the table in the list and the destructor takes it out, so a drag reaches only tables whose
 * handler lives.
 */
#include "Sheetgroups/Dialogs/CVyTableResizeHandler.h"

#include <cstdlib>

#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>

QList<QTableWidget*> CVyTableResizeHandler::sm_lTables;

CVyTableResizeHandler::CVyTableResizeHandler(QWidget* widget) : QObject(widget)
{
  m_table = qobject_cast<QTableWidget*>(widget);
  if (!m_table)
    return;
  // Only the widgets present now are filtered, so cell widgets set later do not pass through here.
  // Tracking is needed for moves without a pressed button, which drive the cursor.
  for (QWidget* child : m_table->findChildren<QWidget*>()) {
    child->installEventFilter(this);
    child->setMouseTracking(true);
  }
  sm_lTables.append(m_table);
}

CVyTableResizeHandler::~CVyTableResizeHandler()
{
  // Only the pointer's value is compared: when the table deletes its handler as a child, its own
  // table part is already gone.
  if (m_table)
    sm_lTables.removeOne(m_table);
}

bool CVyTableResizeHandler::eventFilter(QObject* object, QEvent* event)
{
  auto* widget = qobject_cast<QWidget*>(object);
  if (!m_table || !widget)
    return QObject::eventFilter(object, event);
  bool handled = false;
  switch (event->type()) {
  case QEvent::MouseButtonPress:
    handled = onMousePressEvent(widget, static_cast<QMouseEvent*>(event));
    break;
  case QEvent::MouseButtonRelease:
    handled = onMouseReleaseEvent(widget, static_cast<QMouseEvent*>(event));
    break;
  case QEvent::MouseMove:
    handled = onMouseMoveEvent(widget, static_cast<QMouseEvent*>(event));
    break;
  default:
    break;
  }
  if (handled) {
    // The filter keeps the event from the widget, and leaving it unaccepted lets Qt offer it to
    // the parent widget.
    event->setAccepted(false);
    return true;
  }
  return QObject::eventFilter(object, event);
}

QPoint CVyTableResizeHandler::viewportPos(QWidget* widget, QMouseEvent* event) const
{
  const QPoint inTable = widget == m_table ? event->pos() : widget->mapTo(m_table, event->pos());
  return m_table->viewport()->mapFrom(m_table, inTable);
}

bool CVyTableResizeHandler::onBorder(const QPoint& pos, int& column, bool& onLeft) const
{
  column = -1;
  onLeft = false;
  const QModelIndex index = m_table->indexAt(pos);
  if (!index.isValid())
    return false;
  column = index.column();
  const QRect rect = m_table->visualRect(index);
  const int left = rect.left();
  // One past the cell's last pixel: with left 100 and width 50 it is 150, so at tolerance 1 x 149
  // is on the right border and x 101 on the left. The table's outer edges do not count.
  const int right = rect.left() + rect.width();
  onLeft = column != 0 && std::abs(pos.x() - left) <= m_tolerance;
  const bool onRight = column != m_table->columnCount() - 1 && std::abs(pos.x() - right) <= m_tolerance;
  return onLeft || onRight;
}

bool CVyTableResizeHandler::onMousePressEvent(QWidget* widget, QMouseEvent* event)
{
  if (event->button() != Qt::LeftButton) {
    m_resizing = false;
    m_column = -1;
    return false;
  }
  int column = -1;
  bool onLeft = false;
  if (!onBorder(viewportPos(widget, event), column, onLeft))
    return false;
  // A border resizes the column on its left: the left edge of column 2 drags column 1.
  if (onLeft)
    --column;
  if (column < 0)
    return false;
  m_column = column;
  m_resizing = true;
  return true;
}

bool CVyTableResizeHandler::onMouseReleaseEvent(QWidget* widget, QMouseEvent* event)
{
  m_resizing = false;
  m_column = -1;
  int column = -1;
  bool onLeft = false;
  return onBorder(viewportPos(widget, event), column, onLeft);
}

bool CVyTableResizeHandler::onMouseMoveEvent(QWidget* widget, QMouseEvent* event)
{
  const QPoint pos = viewportPos(widget, event);
  if (m_resizing && m_column >= 0) {
    QHeaderView* header = m_table->horizontalHeader();
    // Measured from the column's start: a column at 80 with the pointer at 200 becomes 120 wide. A
    // width that is refused still consumes the move.
    const int width = pos.x() - m_table->columnViewportPosition(m_column);
    if (width < header->minimumSectionSize())
      return true;
    const int last = m_table->columnCount() - 1;
    if (m_column != last) {
      int used = 0;
      for (int i = 0; i < last; ++i)
        used += i == m_column ? width : m_table->columnWidth(i);
      // The last column keeps more than the minimum.
      if (m_table->width() - used <= header->minimumSectionSize())
        return true;
    }
    for (QTableWidget* table : sm_lTables) {
      if (m_column < table->columnCount())
        table->horizontalHeader()->resizeSection(m_column, width);
    }
    return true;
  }
  int column = -1;
  bool onLeft = false;
  if (onBorder(pos, column, onLeft)) {
    // The flag limits cursor changes to entering and leaving a border; moves in between go on to
    // the widget.
    if (m_splitCursor)
      return false;
    m_table->setCursor(Qt::SplitHCursor);
    m_splitCursor = true;
    return true;
  }
  if (!m_splitCursor)
    return false;
  m_table->unsetCursor();
  m_splitCursor = false;
  return true;
}
