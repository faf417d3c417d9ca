#pragma once

#include "sharedui/cvyuibaseview.h"
#include "sharedui/cvyuisignal.h"
#include "Drawcompare/Core/drawcompare_export.h"

class QSlider;

// A horizontal slider as a kit view (the kit has none): a QSlider bound as the handle.
class DRAWCOMPARE_EXPORT CVyUISlider : public VyUIKit::CVyUIBaseView
{
public:
  CVyUISlider();
  ~CVyUISlider() override;

  void setRange(int minimum, int maximum);
  void setValue(int value);
  int value() const;
  int minimum() const;
  int maximum() const;
  // On the slider itself: an adopted view keeps no kit state of its own.
  void setToolTip(const QString& toolTip);
  QString toolTip() const;
  // Emitted for every change of the value, unless the view's signals are blocked.
  VyUIKit::CVyUISignal<void(int)>& valueChanged() { return m_valueChanged; }
  QSlider* Slider() const { return m_slider; }

private:
  QSlider* m_slider;
  VyUIKit::CVyUISignal<void(int)> m_valueChanged;
};
