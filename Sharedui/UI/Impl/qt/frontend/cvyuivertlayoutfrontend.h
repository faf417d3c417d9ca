/*
 * Declares the group box that hosts a vertical layout, with a busy spinner and visibility reports.
 */
#pragma once

#include <QGroupBox>

#include "UI/Impl/cvyuifrontendbase.h"
#include "UI/Impl/qt/frontend/vylayoutfrontend.h"

namespace VyUIKit
{
class CVyUIVerticalLayoutImpl;
} // namespace VyUIKit

// Outside the kit's namespace: style-sheet selectors name the class as it stands.
class CVyUIVertLayoutFrontend : public QGroupBox,
                                public VyUIKit::CVyUIFrontendBase<VyUIKit::CVyUIVerticalLayoutImpl>
{
  Q_OBJECT

public:
  CVyUIVertLayoutFrontend();
  ~CVyUIVertLayoutFrontend() override;
  void startSpinner();
  void stopSpinner();
  VyUIKit::CVyWidgetSpinner* spinner() const { return m_spinner.Spinner(); }
  // Called with true on show and false on hide. An override that does not call this version stops
  // the report to the impl.
  virtual void onVisibilityChangedEvent(bool visible);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  // Holds at most one spinner, so repeated starts do not stack.
  VyUIKit::CVyUISpinnerSlot m_spinner;
};
