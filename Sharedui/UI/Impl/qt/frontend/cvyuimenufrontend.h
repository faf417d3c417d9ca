#pragma once

#include <QMenu>

#include "UI/Impl/cvyuifrontendbase.h"

namespace VyUIKit
{
class CVyUIMenuImpl;

class CVyUIMenuFrontend : public QMenu, public CVyUIFrontendBase<CVyUIMenuImpl>
{
  Q_OBJECT

public:
  CVyUIMenuFrontend();
  ~CVyUIMenuFrontend() override;

protected:
  void mousePressEvent(QMouseEvent* event) override;
};
} // namespace VyUIKit
