#pragma once

#include <QIcon>
#include <QString>
#include <QVariant>

#include "sharedui/cvyuiobject.h"
#include "sharedui/cvyuisignal.h"

namespace VyUIKit
{
// A command entry with a QAction as handle. triggered fires when the QAction is triggered (menu,
// shortcut, trigger()); for a checkable action the stored checked flag follows first. setChecked
// emits nothing. The action deletes its QAction when it dies.
class SHAREDUI_EXPORT CVyUIAction : public CVyUIObject
{
public:
  CVyUIAction();
  ~CVyUIAction() override;

  void setText(const QString& text);
  QString text() const;
  void setIcon(const QIcon& icon);
  void setResourceIcon(const QString& name); // no effect
  void setEnabled(bool enabled);
  void setCheckable(bool checkable);
  void setChecked(bool checked);
  bool isChecked() const;
  void setVisible(bool visible);
  // Kept by the kit only; the QAction's own data is left alone.
  void setData(const QVariant& data);
  QVariant data() const;

  CVyUISignal<void(bool)>& triggered();
};
} // namespace VyUIKit
