#pragma once

#include <QToolButton>

#include "UI/Impl/cvyuifrontendbase.h"

namespace VyUIKit
{
class CVyUIToolButtonImpl;
} // namespace VyUIKit

// Outside the kit's namespace: style-sheet selectors name the class as it stands.
class CVyUIToolButtonFrontend : public QToolButton,
                                public VyUIKit::CVyUIFrontendBase<VyUIKit::CVyUIToolButtonImpl>
{
  Q_OBJECT

public:
  CVyUIToolButtonFrontend();
  ~CVyUIToolButtonFrontend() override;

  // Hides QToolButton's: keeps the full text and shows it elided when the button asks for it.
  void setText(const QString& text);

signals:
  void keyWentDown(int key, int modifiers);

public slots:
  void OnPressed();
  void OnReleased();
  void OnClicked();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  bool Eliding() const;

  QString m_fullText;
};
