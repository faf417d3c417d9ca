/*
 * Declares the push button on top of the shared button template; the key handler is virtual, so a
 * subclass can step in before the signal is sent.
 */
#pragma once

#include "UI/Impl/cvyuibuttonimpl.h"
#include "UI/Impl/qt/frontend/cvyuipushbuttonfrontend.h"

namespace VyUIKit
{
class CVyUIPushButtonImpl : public CVyUIButtonImpl<CVyUIPushButtonFrontend>
{
public:
  explicit CVyUIPushButtonImpl(CVyUIBaseView* pub);
  ~CVyUIPushButtonImpl() override;

  QString GetFrontendClassName() const override;
  void CreateFrontendControl() override;
  virtual void OnKeyWentDown(int key);

  bool m_checkable = false;
  CVyUISignal<void(int)> m_keyWentDown;
};
} // namespace VyUIKit
