#pragma once

#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
// Integer inputs over QSpinBox and QSlider. The value kept is the last one set or reported by the
// widget; valueChanged follows the widget's reports (so a value clamped by the bounds is reported
// as the widget holds it).
class SHAREDUI_EXPORT CVyUISpinBox : public CVyUIBaseView
{
public:
  CVyUISpinBox();
  ~CVyUISpinBox() override;
  void setValue(int value);
  int value() const;
  void setMinimum(int minimum);
  void setMaximum(int maximum);
  int minimum() const;
  int maximum() const;
  CVyUISignal<void(int)>& valueChanged();
};

class SHAREDUI_EXPORT CVyUISlider : public CVyUIBaseView
{
public:
  CVyUISlider();
  ~CVyUISlider() override;
  void setValue(int value);
  int value() const;
  void setMinimum(int minimum);
  void setMaximum(int maximum);
  void setRange(int minimum, int maximum);
  CVyUISignal<void(int)>& valueChanged();
};
} // namespace VyUIKit
