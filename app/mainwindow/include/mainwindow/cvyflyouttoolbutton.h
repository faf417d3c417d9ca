#pragma once

#include <QBasicTimer>
#include <QLayout>
#include <QList>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

#include "cvystring.h"

class CVyUIToolbarItem;
class CVyFlyoutToolBar;

// A toolbar button that opens a small popup toolbar with the buttons of another toolbar; it
// shows the last command picked there and runs the one the mouse is released on.
class CVyFlyoutToolButton : public QToolButton
{
  Q_OBJECT
public:
  CVyFlyoutToolButton(CVyUIToolbarItem* item, QWidget* parent);
  ~CVyFlyoutToolButton() override;

  bool hasFlyoutToolbar() const { return m_flyout != nullptr; }
  CVyFlyoutToolBar* flyoutToolbar() const { return m_flyout; }
  // The id is this button's flyout id or one of the buttons it sits in (cycles are left out).
  bool isAlreadyReferenced(const CVyString& id) const;

public slots:
  void showMenu();
  void hideMenu();
  void showFlyout();

protected:
  void timerEvent(QTimerEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void Build(CVyUIToolbarItem* item);

  CVyString m_flyoutId;
  CVyFlyoutToolBar* m_flyout = nullptr;
  QBasicTimer m_popupTimer;
  bool m_hasOwnIcon = false;
};

// The popup of a flyout button; its parent is always that button. Actions taken from the
// customisation stay their owners'; only the actions it made itself die with it.
class CVyFlyoutToolBar : public QToolBar
{
  Q_OBJECT
public:
  explicit CVyFlyoutToolBar(QWidget* parent);
  void reset();
  QAction* selectedAction() const { return m_selected; }
  void setSelectedAction(QAction* action) { m_selected = action; }
  QObject* hoveredChild() const { return m_hovered; }

protected:
  bool event(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  QPointer<QObject> m_hovered;
  QPointer<QAction> m_selected;
};

// Equal cells left to right, wrapped into rows; heights computed for a width.
class CVyFlowLayout : public QLayout
{
public:
  CVyFlowLayout(QWidget* parent, int margin, int spacing, int rowSpacing, int cellSize);
  ~CVyFlowLayout() override;

  void addItem(QLayoutItem* item) override;
  Qt::Orientations expandingDirections() const override { return Qt::Orientations(); }
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override { return m_items.size(); }
  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

  QSize itemSizeHint() const;
  int columnCount(int width) const;
  int rowCount(int width) const;
  int getVisibleItemCount() const;

private:
  int doLayout(const QRect& rect);
  int margin() const;

  int m_rowSpacing = 0;
  int m_cellSize = -1;
  QList<QLayoutItem*> m_items;
};
