#pragma once

#include <QIcon>
#include <QSize>

#include "UI/Impl/cvyuibaseviewimpl.h"

class CVyUIToolButtonFrontend;

namespace VyUIKit
{
class CVyUIMenu;

class CVyUIToolButtonImpl : public CVyUIBaseViewImpl
{
public:
  explicit CVyUIToolButtonImpl(CVyUIBaseView* pub);
  ~CVyUIToolButtonImpl() override;

  QString GetFrontendClassName() const override;
  void CreateFrontendControl() override;
  virtual void OnPressed();
  virtual void OnToggled(bool checked);
  void OnKeyWentDown(int key, int modifiers);

  void SetTextImpl(const QString& text);
  void SetIconImpl(const QIcon& icon);
  void SetIconSizeImpl(const QSize& size);
  void SetTextAlignmentImpl(int alignment);
  void SetBoldTextImpl(bool bold);
  void SetCheckableImpl(bool checkable);
  void SetCheckedImpl(bool checked);
  void SetMenuImpl(CVyUIMenu* menu);
  void SetMenuArrowVisibleImpl(bool visible);
  void SetResourceIconImpl(const QString& name);
  void SetToolButtonStyleImpl(int style);

  CVyUIToolButtonFrontend* Frontend() const;

  QString m_text;
  QIcon m_icon;
  QSize m_iconSize{-1, -1};
  bool m_elideText = false;
  bool m_checked = false;
  int m_toolButtonStyle = 0;
  CVyUISignal<void(bool)> m_clicked;
  CVyUISignal<void(bool)> m_toggled;
  CVyUISignal<void(int, int)> m_keyWentDown;
};
} // namespace VyUIKit
