#pragma once

#include "UI/Impl/cvyuibaseviewimpl.h"

class CVyUIVertLayoutFrontend;

namespace VyUIKit
{

class CVyUIVerticalLayoutImpl : public CVyUIBaseViewImpl
{
public:
  explicit CVyUIVerticalLayoutImpl(CVyUIBaseView* pub);
  ~CVyUIVerticalLayoutImpl() override;

  QString GetFrontendClassName() const override;
  void CreateFrontendControl() override;
  void AddViewImpl(CVyUIBaseView* child, float stretch) override;
  void InsertViewImpl(CVyUIBaseView* child, int index, float stretch) override;
  void RemoveViewImpl(CVyUIBaseView* child) override;
  void setBusyStateImpl(bool busy) override;

  void setContentsMargins(int left, int top, int right, int bottom);
  void setSpacing(int spacing);
  void SetContentsMarginsImpl(int left, int top, int right, int bottom);
  void SetSpacingImpl(int spacing);

private:
  CVyUIVertLayoutFrontend* Frontend() const;
};
} // namespace VyUIKit
