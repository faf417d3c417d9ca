#pragma once

#include <QIcon>
#include <QSize>
#include <QString>

#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
class CVyUIMenu;

// A tool button; as the push button, and: a tool button style, and keyWentDown(key, 0) on every
// key press (a handler that calls setEventAccepted(true) consumes that press).
class SHAREDUI_EXPORT CVyUIToolButton : public CVyUIBaseView
{
public:
  // The values of Qt::ToolButtonStyle.
  enum UIToolButtonStyle
  {
    kIconOnly = 0,
    kTextOnly = 1,
    kTextBesideIcon = 2,
    kTextUnderIcon = 3,
    kFollowStyle = 4
  };

  CVyUIToolButton();
  ~CVyUIToolButton() override;

  void setText(const QString& text);
  QString text() const;
  void setIcon(const QIcon& icon);
  void setResourceIcon(const QString& name); // no effect
  void setIconSize(const QSize& size);
  QSize iconSize() const;
  void setElideTextEnabled(bool enabled);
  void setTextAlignment(CVyUIBaseView::TextAlignment alignment);
  void setBoldText(bool bold);
  void setCheckable(bool checkable);
  void setChecked(bool checked);
  bool isChecked() const;
  void setMenu(CVyUIMenu* menu);
  void setMenuArrowVisible(bool visible);
  // Stored whatever the value; the frontend takes 0 to 4 only. Icon only before the first call.
  void setToolButtonStyle(UIToolButtonStyle style);
  UIToolButtonStyle toolButtonStyle() const;

  CVyUISignal<void(bool)>& clicked();
  CVyUISignal<void(bool)>& toggled();
  CVyUISignal<void(int, int)>& keyWentDown();
};
} // namespace VyUIKit
