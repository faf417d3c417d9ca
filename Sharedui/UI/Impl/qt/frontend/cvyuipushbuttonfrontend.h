#pragma once

#include <QPushButton>

#include "UI/Impl/cvyuifrontendbase.h"

namespace VyUIKit
{
class CVyUIPushButtonImpl;
} // namespace VyUIKit

// Outside the kit's namespace: style-sheet selectors name the class as it stands.
class CVyUIPushButtonFrontend : public QPushButton,
                                public VyUIKit::CVyUIFrontendBase<VyUIKit::CVyUIPushButtonImpl>
{
  Q_OBJECT

public:
  CVyUIPushButtonFrontend();
  ~CVyUIPushButtonFrontend() override;

  // Hides QPushButton's: keeps the full text and shows it elided when the button asks for it.
  void setText(const QString& text);

public slots:
  void OnPressed();
  void OnReleased();
  void OnClicked();
  void OnToggled(bool bChecked);

protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  bool Eliding() const;

  QString m_fullText;
};
