/*
 * Declares the tool button's implementation on top of the shared button template.
 */
#pragma once

#include "UI/Impl/cvyuibuttonimpl.h"
#include "UI/Impl/qt/frontend/cvyuitoolbuttonfrontend.h"

namespace VyUIKit
{
class CVyUIToolButtonImpl : public CVyUIButtonImpl<CVyUIToolButtonFrontend>
{
public:
  explicit CVyUIToolButtonImpl(CVyUIBaseView* pub);
  ~CVyUIToolButtonImpl() override;

  QString GetFrontendClassName() const override;
  void CreateFrontendControl() override;
  void OnKeyWentDown(int key, int modifiers);
  void SetToolButtonStyleImpl(int style);

  // Zero equals Qt::ToolButtonIconOnly, which is also Qt's default. SetToolButtonStyleImpl does
  // not write this field.
  int m_toolButtonStyle = 0;
  CVyUISignal<void(int, int)> m_keyWentDown;
};
} // namespace VyUIKit
