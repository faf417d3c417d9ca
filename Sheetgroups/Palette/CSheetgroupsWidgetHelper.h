#pragma once

#include <QString>

#include "Sheetgroups/Core/sheetgroups_export.h"

class QPushButton;
class QTreeView;
class CVyUISheetGroupTreeItem;
class CVyUISheetGroupTreeModel;
namespace VyUIKit
{
class CVyUIAction;
class CVyUIBaseView;
class CVyUILabel;
class CVyUIMenu;
class CVyUIPushButton;
class CVyUITextEdit;
class CVyUITreeView;
} // namespace VyUIKit

// The sheet group module's small functions over widgets of the UI kit and of Qt, shared by the
// palette and the module's dialogs. A view without its Qt widget is left alone.
class SHEETGROUPS_EXPORT CSheetgroupsWidgetHelper
{
public:
  // The full text goes to the tooltip; the edit shows it cut at its right end to width pixels.
  static void setElidedText(VyUIKit::CVyUITextEdit* edit, const QString& text, int width);
  static void clearSelection(QTreeView* view);
  // The item becomes the view's current item and the view takes the focus.
  static void setTreeItemFocus(VyUIKit::CVyUITreeView* view, CVyUISheetGroupTreeModel* model,
                               CVyUISheetGroupTreeItem* item);
  static void setBuddy(VyUIKit::CVyUILabel* label, VyUIKit::CVyUIBaseView* view);
  // Fixed to the text's width plus 36 pixels.
  static void adjustButton(VyUIKit::CVyUIPushButton* button);
  // At least the text's width plus 18 pixels.
  static void setMinimumWidthForButton(QPushButton* button);
  static void setMinimumWidthForButton(VyUIKit::CVyUIPushButton* button);
  static void enableActionItem(VyUIKit::CVyUIAction* action, bool enable);
  static void enableMenuItem(VyUIKit::CVyUIMenu* menu, bool enable);
  static void enableMenu(VyUIKit::CVyUIMenu* menu, bool enable);
};
