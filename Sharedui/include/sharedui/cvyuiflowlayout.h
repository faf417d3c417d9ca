#pragma once

#include <QLayout>

#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
// Views that wrap into lines like words (CVyFlowLayoutImpl in a frameless group box); margins start
// at 0. setSpacing sets both gaps. The busy state lays one spinner over the flow.
class SHAREDUI_EXPORT CVyUIFlowLayout : public CVyUIBaseView
{
public:
  CVyUIFlowLayout();
  ~CVyUIFlowLayout() override;

  void setContentsMargins(int left, int top, int right, int bottom);
  void setSpacing(int spacing);
  void setSizeConstraint(QLayout::SizeConstraint constraint); // no effect
};
} // namespace VyUIKit
