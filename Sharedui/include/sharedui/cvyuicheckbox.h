#pragma once

#include <QList>
#include <QString>

#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
class CVyUIRadioButton;

// Check boxes, radio buttons and radio groups. Each change is reported once, whether it comes
// from the user or from a setter.
class SHAREDUI_EXPORT CVyUICheckBox : public CVyUIBaseView
{
public:
  // Qt's check state values.
  enum CheckState
  {
    Unchecked = 0,
    PartiallyChecked = 1,
    Checked = 2
  };

  CVyUICheckBox();
  ~CVyUICheckBox() override;
  void setText(const QString& text);
  QString text() const;
  void setChecked(bool checked);
  bool isChecked() const;
  void setTristate(bool tristate);
  bool isTristate() const;
  void setCheckState(CheckState state);
  CheckState checkState() const;
  CVyUISignal<void(int)>& stateChanged();
  CVyUISignal<void(bool)>& toggled();
  CVyUISignal<void()>& clicked();
};

class SHAREDUI_EXPORT CVyUIRadioButton : public CVyUIBaseView
{
public:
  CVyUIRadioButton();
  ~CVyUIRadioButton() override;
  void setText(const QString& text);
  const QString& text() const;
  void setChecked(bool checked);
  bool isChecked() const;
  CVyUISignal<void()>& released();
  CVyUISignal<void()>& clicked();
  CVyUISignal<void(bool)>& toggled();
};

// Owns its buttons and places their widgets in the layout of its parent group box.
class SHAREDUI_EXPORT CVyUIRadioGroup : public CVyUIBaseView
{
public:
  // Qt's values.
  enum Orientation
  {
    Horizontal = 1,
    Vertical = 2
  };

  CVyUIRadioGroup();
  ~CVyUIRadioGroup() override;
  void setTitle(const QString& title); // kept, not shown
  QString title() const;
  // Accepted and not kept: the buttons always stand one below the other in the group box.
  void setOrientation(Orientation orientation);
  void addRadioButton(CVyUIRadioButton* button);
  QList<CVyUIRadioButton*> buttons() const;
};
} // namespace VyUIKit
