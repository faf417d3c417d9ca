#pragma once

#include <QString>

#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
// A kit panel's dock frame. It makes no widget: its creator (the main window) sets the Qt dock as
// the handle and keeps it; deleting the view leaves the dock and its content alone.
class SHAREDUI_EXPORT CVyUIDockWidget : public CVyUIBaseView
{
public:
  // The area is not kept.
  explicit CVyUIDockWidget(int area = 0);
  ~CVyUIDockWidget() override;
  void showEvent(CVyUIShowEvent* event) override;
  void hideEvent(CVyUIHideEvent* event) override;
  void setWidget(CVyUIBaseView* view);
  CVyUIBaseView* widget();
  const CVyUIBaseView* widget() const;
  void setTitle(const QString& title);
  QString title() const;
  void raise();
};
} // namespace VyUIKit
