#pragma once

#include <QLabel>

#include "UI/Impl/cvyuifrontendbase.h"

namespace VyUIKit
{
class CVyUILabelImpl;
} // namespace VyUIKit

// Outside the kit's namespace: style-sheet selectors name the class as it stands.
class CVyUILabelFrontend : public QLabel, public VyUIKit::CVyUIFrontendBase<VyUIKit::CVyUILabelImpl>
{
  Q_OBJECT

public:
  CVyUILabelFrontend();
  ~CVyUILabelFrontend() override;

  // Hides QLabel's: keeps the full text and shows it elided when the label asks for it.
  void setText(const QString& text);
  const QString& fullText() const { return m_fullText; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  bool Eliding() const;

  QString m_fullText;
};
