#include "UI/Impl/cvyuiactionimpl.h"

#include <QAction>

#include "sharedui/cvyuiaction.h"

namespace VyUIKit
{
CVyUIActionImpl::CVyUIActionImpl(CVyUIAction* pub) : CVyUIObjectImpl(pub), m_triggered(pub) {}

CVyUIActionImpl::~CVyUIActionImpl()
{
  QObject::disconnect(m_connection);
  delete m_action.data();
}

QString CVyUIActionImpl::GetFrontendClassName() const { return QStringLiteral("QAction"); }

void CVyUIActionImpl::CreateFrontendControl()
{
  auto* action = new QAction(nullptr);
  m_action = action;
  GetPublic()->setHandle(action);
  m_connection =
    QObject::connect(action, &QAction::triggered, action, [this](bool checked) { onTriggered(checked); });
}

void CVyUIActionImpl::onTriggered(bool checked)
{
  if (m_checkable)
    m_checked = checked;
  m_triggered.Emit(checked);
}

QAction* CVyUIActionImpl::Action() const { return qobject_cast<QAction*>(Handle()); }
} // namespace VyUIKit
