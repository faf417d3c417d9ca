#pragma once

#include <QGroupBox>

#include "UI/Impl/cvyuifrontendbase.h"
#include "UI/Impl/qt/frontend/vylayoutfrontend.h"

namespace VyUIKit
{
class CVyUIHorizontalLayoutImpl;

class CVyUIHorLayoutFrontend : public QGroupBox, public CVyUIFrontendBase<CVyUIHorizontalLayoutImpl>
{
  Q_OBJECT

public:
  CVyUIHorLayoutFrontend();
  ~CVyUIHorLayoutFrontend() override;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

};
} // namespace VyUIKit
