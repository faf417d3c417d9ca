#pragma once

#include <QMenu>

#include "UI/Impl/cvyuifrontendbase.h"

namespace VyUIKit
{
class CVyUIMenuImpl;
} // namespace VyUIKit

// Outside the kit's namespace: style-sheet selectors name the class as it stands.
class CVyUIMenuFrontend : public QMenu, public VyUIKit::CVyUIFrontendBase<VyUIKit::CVyUIMenuImpl>
{
  Q_OBJECT

public:
  CVyUIMenuFrontend();
  ~CVyUIMenuFrontend() override;

protected:
  void mousePressEvent(QMouseEvent* event) override;
};
