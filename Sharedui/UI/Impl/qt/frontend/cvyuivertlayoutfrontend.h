#pragma once

#include <QGroupBox>

#include "UI/Impl/cvyuifrontendbase.h"
#include "UI/Impl/qt/frontend/vylayoutfrontend.h"

namespace VyUIKit
{
class CVyUIVerticalLayoutImpl;

class CVyUIVertLayoutFrontend : public QGroupBox, public CVyUIFrontendBase<CVyUIVerticalLayoutImpl>
{
  Q_OBJECT

public:
  CVyUIVertLayoutFrontend();
  ~CVyUIVertLayoutFrontend() override;
  void startSpinner();
  void stopSpinner();
  CVyWidgetSpinner* spinner() const { return m_spinner.Spinner(); }
  virtual void onVisibilityChangedEvent(bool visible);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  CVyUISpinnerSlot m_spinner;
};
} // namespace VyUIKit
