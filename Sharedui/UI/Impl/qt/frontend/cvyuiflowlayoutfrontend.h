/*
 * Declares the group box that hosts a flow layout and, while busy, a spinner.
 */
#pragma once

#include <QGroupBox>

#include "UI/Impl/cvyuifrontendbase.h"
#include "UI/Impl/qt/frontend/vylayoutfrontend.h"

namespace VyUIKit
{
class CVyUIFlowLayoutImpl;
class CVyFlowLayoutImpl;
} // namespace VyUIKit

// Outside the kit's namespace: style-sheet selectors name the class as it stands.
class CVyUIFlowLayoutFrontend : public QGroupBox,
                                public VyUIKit::CVyUIFrontendBase<VyUIKit::CVyUIFlowLayoutImpl>
{
  Q_OBJECT

public:
  CVyUIFlowLayoutFrontend();
  ~CVyUIFlowLayoutFrontend() override;
  void startSpinner();
  void stopSpinner();
  // Null before the first startSpinner() and again after stopSpinner(), which deletes the spinner.
  VyUIKit::CVyWidgetSpinner* spinner() const { return m_spinner.Spinner(); }
  VyUIKit::CVyFlowLayoutImpl* flowLayout() const { return m_pFlowLayout; }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  VyUIKit::CVyUISpinnerSlot m_spinner;
  // Set once in the constructor; the defaulted destructor does not delete it.
  VyUIKit::CVyFlowLayoutImpl* m_pFlowLayout;
};
