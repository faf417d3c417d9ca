#pragma once

#include <QList>
#include <QObject>

#include "Sheetgroups/Core/sheetgroups_export.h"

class QMouseEvent;
class QTableWidget;
class QWidget;

// Lets the user drag a column border anywhere inside a property table whose headers are hidden,
// and gives the new width to the same column of every property table, so they stay aligned.
class SHEETGROUPS_EXPORT CVyTableResizeHandler : public QObject
{
  Q_OBJECT
public:
  explicit CVyTableResizeHandler(QWidget* widget);
  ~CVyTableResizeHandler() override;

  bool eventFilter(QObject* object, QEvent* event) override;

  // The tables that have a handler, in the order they were made.
  static QList<QTableWidget*> sm_lTables;

  bool isResizing() const { return m_resizing; }
  int column() const { return m_column; }
  bool isSplitCursorShown() const { return m_splitCursor; }

private:
  bool onMousePressEvent(QWidget* widget, QMouseEvent* event);
  bool onMouseReleaseEvent(QWidget* widget, QMouseEvent* event);
  bool onMouseMoveEvent(QWidget* widget, QMouseEvent* event);
  // The pointer in the table's viewport; the cell's column under it (-1 for none) and whether it
  // lies on a column border (onLeft: on the cell's left edge).
  QPoint viewportPos(QWidget* widget, QMouseEvent* event) const;
  bool onBorder(const QPoint& pos, int& column, bool& onLeft) const;

  QTableWidget* m_table = nullptr;
  int m_tolerance = 1;
  bool m_resizing = false;
  int m_column = -1;
  bool m_splitCursor = false;
};
