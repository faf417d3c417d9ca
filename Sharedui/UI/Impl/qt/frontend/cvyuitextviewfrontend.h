#pragma once

#include <QTextEdit>

#include "UI/Impl/cvyuifrontendbase.h"

namespace VyUIKit
{
class CVyUITextViewImpl;
} // namespace VyUIKit

// The multi-line text area. Programmatic replacements are one undo step and keep the font in use.
class CVyUITextViewFrontend : public QTextEdit, public VyUIKit::CVyUIFrontendBase<VyUIKit::CVyUITextViewImpl>
{
  Q_OBJECT

public:
  CVyUITextViewFrontend();
  ~CVyUITextViewFrontend() override;
  // Replaces the whole document with plain text.
  void setText(const QString& text);

signals:
  void keyPressed(int key, int modifiers);

public slots:
  void OnEditContentChanged();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};
