#pragma once

#include <QGroupBox>

#include "UI/Impl/cvyuifrontendbase.h"
#include "UI/Impl/qt/frontend/vylayoutfrontend.h"

namespace VyUIKit
{
class CVyUIHorizontalLayoutImpl;
} // namespace VyUIKit

// Outside the kit's namespace: style-sheet selectors name the class as it stands.
class CVyUIHorLayoutFrontend : public QGroupBox,
                               public VyUIKit::CVyUIFrontendBase<VyUIKit::CVyUIHorizontalLayoutImpl>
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
