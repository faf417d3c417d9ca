#pragma once

#include <QString>

#include "sharedui/cvyuiobject.h"
#include "sharedui/cvyuisignal.h"

namespace VyUIKit
{
class CVyUIAction;
class CVyUIBaseView;

// A pop-up menu of actions, separators and sub-menus. The menu owns what is added to it (as kit
// children) and deletes it with itself; clear() deletes the added actions and empties the menu.
class SHAREDUI_EXPORT CVyUIMenu : public CVyUIObject
{
public:
  CVyUIMenu();
  ~CVyUIMenu() override;

  void addAction(CVyUIAction* action);
  void addMenu(CVyUIMenu* menu);
  void addSeparator();
  void clear();
  // Opens under the view, right-aligned with it (one pixel beyond its right edge).
  void popup(CVyUIBaseView* view);
  void setTitle(const QString& title);
  void hide();

  CVyUISignal<void()>& aboutToShow();
  CVyUISignal<void()>& aboutToHide();
  // A press of the left mouse button inside the menu, before the menu handles it.
  CVyUISignal<void()>& menuPressed();
};
} // namespace VyUIKit
