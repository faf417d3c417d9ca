/*
 * Declares the flow layout container, which overrides the base class's hooks for adding, inserting
 * and removing children and for the busy state.
 */
#pragma once

#include "UI/Impl/cvyuibaseviewimpl.h"

class CVyUIFlowLayoutFrontend;

namespace VyUIKit
{

class CVyUIFlowLayoutImpl : public CVyUIBaseViewImpl
{
public:
  explicit CVyUIFlowLayoutImpl(CVyUIBaseView* pub);
  ~CVyUIFlowLayoutImpl() override;

  QString GetFrontendClassName() const override;
  void CreateFrontendControl() override;
  void AddViewImpl(CVyUIBaseView* child, float stretch) override;
  void InsertViewImpl(CVyUIBaseView* child, int index, float stretch) override;
  void RemoveViewImpl(CVyUIBaseView* child) override;
  void setBusyStateImpl(bool busy) override;

  // Same effect as SetContentsMarginsImpl, to which it forwards; setSpacing and SetSpacingImpl
  // pair up the same way. Nothing is stored, so a call made before the frontend exists is lost.
  void setContentsMargins(int left, int top, int right, int bottom);
  void setSpacing(int spacing);
  void SetContentsMarginsImpl(int left, int top, int right, int bottom);
  void SetSpacingImpl(int spacing);

private:
  CVyUIFlowLayoutFrontend* Frontend() const;
};
} // namespace VyUIKit
