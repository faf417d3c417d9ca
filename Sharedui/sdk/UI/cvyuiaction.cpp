/*
 * Wraps a QAction for the kit: the setters for text, icon and state store the value in the
 * implementation first and then pass it to the QAction when Action() returns one. Getters read the
 * stored values and do not ask the QAction, so they answer without one too.
 */
#include "sharedui/cvyuiaction.h"

#include <QAction>

#include "UI/Impl/cvyuiactionimpl.h"
#include "UI/Impl/vybaseviewimpl.h"

namespace VyUIKit
{
namespace
{
// The cast is unchecked; it holds because the constructor installs a CVyUIActionImpl.
CVyUIActionImpl* Impl(CVyUIObjectImpl* impl) { return static_cast<CVyUIActionImpl*>(impl); }
} // namespace

CVyUIAction::CVyUIAction()
{
  auto* impl = new CVyUIActionImpl(this);
  // Attached before its control is created, so code that reaches the implementation through
  // GetImpl() during creation finds it.
  SetImpl(impl);
  impl->CreateFrontendControl();
}

CVyUIAction::~CVyUIAction()
{
  // The release rule leaves a QAction alone; the implementation deletes it.
  if (QObject* handle = getHandle())
    VyBaseViewImpl::ReleaseFrontendControl(GetImpl()->GetFrontendClassName(), handle);
}

void CVyUIAction::setText(const QString& text)
{
  Impl(GetImpl())->m_text = text;
  if (QAction* action = Impl(GetImpl())->Action())
    action->setText(text);
}

QString CVyUIAction::text() const { return Impl(GetImpl())->m_text; }

void CVyUIAction::setIcon(const QIcon& icon)
{
  Impl(GetImpl())->m_icon = icon;
  if (QAction* action = Impl(GetImpl())->Action())
    action->setIcon(icon);
}

void CVyUIAction::setResourceIcon(const QString&) {}

void CVyUIAction::setEnabled(bool enabled)
{
  Impl(GetImpl())->m_enabled = enabled;
  if (QAction* action = Impl(GetImpl())->Action())
    action->setEnabled(enabled);
}

void CVyUIAction::setCheckable(bool checkable)
{
  Impl(GetImpl())->m_checkable = checkable;
  if (QAction* action = Impl(GetImpl())->Action())
    action->setCheckable(checkable);
}

void CVyUIAction::setChecked(bool checked)
{
  Impl(GetImpl())->m_checked = checked;
  if (QAction* action = Impl(GetImpl())->Action())
    action->setChecked(checked);
}

bool CVyUIAction::isChecked() const { return Impl(GetImpl())->m_checked; }

void CVyUIAction::setVisible(bool visible)
{
  Impl(GetImpl())->m_visible = visible;
  if (QAction* action = Impl(GetImpl())->Action())
    action->setVisible(visible);
}

// Kept in the implementation only; unlike setText, this does not hand the value to the QAction.
void CVyUIAction::setData(const QVariant& data) { Impl(GetImpl())->m_data = data; }

QVariant CVyUIAction::data() const { return Impl(GetImpl())->m_data; }

CVyUISignal<void(bool)>& CVyUIAction::triggered() { return Impl(GetImpl())->m_triggered; }
} // namespace VyUIKit
