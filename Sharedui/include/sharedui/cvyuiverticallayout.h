#pragma once

#include <QLayout>

#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
// A column of views. The frontend is a frameless group box owning a QVBoxLayout; margins start at 0.
// Children get the preferred/minimum size policy. The busy state lays one spinner over the column.
class SHAREDUI_EXPORT CVyUIVerticalLayout : public CVyUIBaseView
{
public:
  CVyUIVerticalLayout();
  ~CVyUIVerticalLayout() override;

  void setContentsMargins(int left, int top, int right, int bottom);
  void setSpacing(int spacing);
  void setSizeConstraint(QLayout::SizeConstraint constraint); // no effect
};
} // namespace VyUIKit
