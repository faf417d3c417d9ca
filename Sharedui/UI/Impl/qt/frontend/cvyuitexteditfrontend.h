#pragma once

#include <QLineEdit>

#include "UI/Impl/cvyuifrontendbase.h"

namespace VyUIKit
{
class CVyUITextEditImpl;
} // namespace VyUIKit

// The single-line field: reports keys first (a handler may consume them) and its focus changes.
class CVyUITextEditFrontend : public QLineEdit, public VyUIKit::CVyUIFrontendBase<VyUIKit::CVyUITextEditImpl>
{
  Q_OBJECT

public:
  CVyUITextEditFrontend();
  ~CVyUITextEditFrontend() override;

signals:
  void keyPressed(int key, int modifiers);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};
