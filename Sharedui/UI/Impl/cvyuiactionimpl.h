#pragma once

#include <QIcon>
#include <QMetaObject>
#include <QPointer>
#include <QVariant>

#include "UI/Impl/cvyuiobjectimpl.h"
#include "sharedui/cvyuisignal.h"

class QAction;

namespace VyUIKit
{
class CVyUIAction;

class CVyUIActionImpl : public CVyUIObjectImpl
{
public:
  explicit CVyUIActionImpl(CVyUIAction* pub);
  // Cuts the trigger connection and deletes the QAction (it has no other owner).
  ~CVyUIActionImpl() override;

  QString GetFrontendClassName() const override;
  void CreateFrontendControl() override;

  void onTriggered(bool checked);
  QAction* Action() const;

  QString m_text;
  QIcon m_icon;
  bool m_enabled = true;
  bool m_checkable = false;
  bool m_checked = false;
  bool m_visible = true;
  QVariant m_data;
  CVyUISignal<void(bool)> m_triggered;

private:
  QPointer<QAction> m_action;
  QMetaObject::Connection m_connection;
};
} // namespace VyUIKit
