#pragma once

#include <QMenu>

class CVyUIMenuItemImpl;

// The Qt menu of a customisation menu item. It is emptied and filled again from the item's
// children each time it is about to show, so that it shows the state of that moment: the open
// drawings, the recent files, the tool windows, the recent input.
class CVyMenuImpl : public QMenu
{
  Q_OBJECT
public:
  // The type is the menu's kind (CVyUI::_MenuType); a submenu takes its parent's.
  CVyMenuImpl(CVyUIMenuItemImpl* item, QWidget* parent, int type = 0);
  int GetType() const { return m_type; }
  CVyUIMenuItemImpl* GetItem() const { return m_item; }
  // Empties the menu and makes its entries afresh.
  void Rebuild();

private:
  CVyUIMenuItemImpl* m_item;
  int m_type;
};

// Follows the parent links to the widget that has none.
QWidget* TopLevelParentWidget(QWidget* widget);
