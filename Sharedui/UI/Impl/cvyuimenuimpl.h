/*
 * Declares the menu's implementation, which keeps the list of added actions and the signals that
 * follow the Qt menu.
 */
#pragma once

#include <QList>

#include "UI/Impl/cvyuiobjectimpl.h"
#include "sharedui/cvyuisignal.h"

class CVyUIMenuFrontend;

namespace VyUIKit
{
class CVyUIAction;
class CVyUIMenu;

class CVyUIMenuImpl : public CVyUIObjectImpl
{
public:
  explicit CVyUIMenuImpl(CVyUIMenu* pub);
  ~CVyUIMenuImpl() override;

  QString GetFrontendClassName() const override;
  void CreateFrontendControl() override;

  // Null until CreateFrontendControl has set the handle, so test it before use.
  CVyUIMenuFrontend* Frontend() const;

  // The actions added with addAction, deleted by clear().
  QList<CVyUIAction*> m_actions;
  CVyUISignal<void()> m_aboutToShow;
  CVyUISignal<void()> m_aboutToHide;
  CVyUISignal<void()> m_menuPressed;
};
} // namespace VyUIKit
