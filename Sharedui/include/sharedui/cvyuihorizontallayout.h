#pragma once

#include <QLayout>

#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
// A row of views. The frontend is a frameless group box owning a QHBoxLayout; margins start at 0.
// Children get the preferred/preferred size policy; removeView leaves the widget in the row.
class SHAREDUI_EXPORT CVyUIHorizontalLayout : public CVyUIBaseView
{
public:
  CVyUIHorizontalLayout();
  ~CVyUIHorizontalLayout() override;

  void setContentsMargins(int left, int top, int right, int bottom);
  void setSpacing(int spacing);
};
} // namespace VyUIKit
