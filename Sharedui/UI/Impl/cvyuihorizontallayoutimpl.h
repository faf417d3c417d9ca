#pragma once

#include "UI/Impl/cvyuibaseviewimpl.h"

class CVyUIHorLayoutFrontend;

namespace VyUIKit
{

class CVyUIHorizontalLayoutImpl : public CVyUIBaseViewImpl
{
public:
  explicit CVyUIHorizontalLayoutImpl(CVyUIBaseView* pub);
  ~CVyUIHorizontalLayoutImpl() override;

  QString GetFrontendClassName() const override;
  void CreateFrontendControl() override;
  void AddViewImpl(CVyUIBaseView* child, float stretch) override;
  void InsertViewImpl(CVyUIBaseView* child, int index, float stretch) override;
  void RemoveViewImpl(CVyUIBaseView* child) override;

  void setContentsMargins(int left, int top, int right, int bottom);
  void setSpacing(int spacing);
  void SetContentsMarginsImpl(int left, int top, int right, int bottom);
  void SetSpacingImpl(int spacing);

private:
  CVyUIHorLayoutFrontend* Frontend() const;
};
} // namespace VyUIKit
