#pragma once

#include <QMenu>

#include "cvymenu.h"

class CVyUIMenuItemImpl;

// The Qt menu of a customisation menu item. It is emptied and filled again from the item's
// children each time it is about to show, so that it shows the state of that moment: the open
// drawings, the recent files, the tool windows, a context menu's recent input and the keywords
// of the running prompt. Hovered entries show their help text in the status bar.
class CVyMenuImpl : public CVyMenu
{
  Q_OBJECT
public:
  // The type is the menu's kind (CVyUI::_MenuType); a submenu takes its parent's. With owns the
  // menu destroys the item's tree with itself (a context menu built for one showing).
  CVyMenuImpl(CVyUIMenuItemImpl* item, QWidget* parent, int type = 0, bool ownsItem = false);
  ~CVyMenuImpl() override;
  int GetType() const { return m_type; }
  CVyUIMenuItemImpl* GetItem() const { return m_item; }
  // Empties the menu and makes its entries afresh.
  void Rebuild();

public slots:
  void OnShow() { Rebuild(); }
  void OnHide();
  void OnHover(QAction* action);

protected:
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  CVyUIMenuItemImpl* m_item;
  int m_type;
  bool m_ownsItem;
};

// Follows the parent links to the widget that has none.
QWidget* TopLevelParentWidget(QWidget* widget);
