#pragma once

#include <QIcon>
#include <QSize>
#include <QString>

#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
class CVyUIMenu;

// A push button. Setters store and then apply to the frontend; getters answer the stored values.
// clicked always carries true; toggled follows the frontend's check state (setChecked on a button
// that is not checkable only stores). Alignment, boldness and the menu arrow are edits of the
// frontend's style sheet. With eliding on, the shown text is cut at the right to the button width.
class SHAREDUI_EXPORT CVyUIPushButton : public CVyUIBaseView
{
public:
  CVyUIPushButton();
  ~CVyUIPushButton() override;

  void setText(const QString& text);
  QString text() const;
  void setIcon(const QIcon& icon);
  QIcon icon() const;
  void setResourceIcon(const QString& name); // no effect
  void setIconSize(const QSize& size);
  QSize iconSize() const;
  void setElideTextEnabled(bool enabled);
  void setTextAlignment(CVyUIBaseView::TextAlignment alignment);
  void setBoldText(bool bold);
  void setCheckable(bool checkable);
  bool isCheckable();
  void setChecked(bool checked);
  bool isChecked();
  // Null removes the menu; the button takes no ownership.
  void setMenu(CVyUIMenu* menu);
  void setMenuArrowVisible(bool visible);

  CVyUISignal<void(bool)>& clicked();
  CVyUISignal<void(bool)>& toggled();
  // Key presses on the button (key code), as the tool button reports them.
  CVyUISignal<void(int)>& keyWentDown();
};
} // namespace VyUIKit
