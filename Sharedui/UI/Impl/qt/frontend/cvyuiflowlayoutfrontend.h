#pragma once

#include <QGroupBox>

#include "UI/Impl/cvyuifrontendbase.h"
#include "UI/Impl/qt/frontend/vylayoutfrontend.h"

namespace VyUIKit
{
class CVyUIFlowLayoutImpl;
class CVyFlowLayoutImpl;

class CVyUIFlowLayoutFrontend : public QGroupBox, public CVyUIFrontendBase<CVyUIFlowLayoutImpl>
{
  Q_OBJECT

public:
  CVyUIFlowLayoutFrontend();
  ~CVyUIFlowLayoutFrontend() override;
  void startSpinner();
  void stopSpinner();
  CVyWidgetSpinner* spinner() const { return m_spinner.Spinner(); }
  CVyFlowLayoutImpl* flowLayout() const { return m_pFlowLayout; }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  CVyUISpinnerSlot m_spinner;
  CVyFlowLayoutImpl* m_pFlowLayout;
};
} // namespace VyUIKit
