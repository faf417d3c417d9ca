#pragma once

#include <QWidget>

#include "sharedui/sharedui_export.h"

class QLabel;
class QMovie;

namespace VyUIKit
{
// A busy animation laid over its parent widget. It covers the parent's whole rectangle from the
// start and follows the parent's moves and resizes. Hidden until StartSpinner; when the animation
// resource cannot be read, it is never shown. The spinner owns its movie; its owner deletes it.
class SHAREDUI_EXPORT CVyWidgetSpinner : public QWidget
{
  Q_OBJECT

public:
  explicit CVyWidgetSpinner(QWidget* parent);
  ~CVyWidgetSpinner() override;

  void StartSpinner();
  void StopSpinner();
  QMovie* movie() const { return m_pMovie; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void CoverParent();

  QMovie* m_pMovie;
  QLabel* m_pLabel;
};
} // namespace VyUIKit
