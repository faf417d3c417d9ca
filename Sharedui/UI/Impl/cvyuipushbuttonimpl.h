#pragma once

#include <QIcon>
#include <QSize>

#include "UI/Impl/cvyuibaseviewimpl.h"

class CVyUIPushButtonFrontend;

namespace VyUIKit
{
class CVyUIMenu;

class CVyUIPushButtonImpl : public CVyUIBaseViewImpl
{
public:
  explicit CVyUIPushButtonImpl(CVyUIBaseView* pub);
  ~CVyUIPushButtonImpl() override;

  QString GetFrontendClassName() const override;
  void CreateFrontendControl() override;
  virtual void OnPressed();
  virtual void OnToggled(bool checked);
  virtual void OnKeyWentDown(int key);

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

  CVyUIPushButtonFrontend* Frontend() const;

  QString m_text;
  QIcon m_icon;
  QSize m_iconSize{-1, -1};
  bool m_checkable = false;
  bool m_checked = false;
  bool m_elideText = false;
  CVyUISignal<void(bool)> m_clicked;
  CVyUISignal<void(bool)> m_toggled;
  CVyUISignal<void(int)> m_keyWentDown;
};
} // namespace VyUIKit
