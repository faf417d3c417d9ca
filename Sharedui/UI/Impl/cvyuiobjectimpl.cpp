/*
 * Gives the implementations their common base: name and property changes go to the public object's
 * handle, and are dropped when there is none.
 */
#include "UI/Impl/cvyuiobjectimpl.h"

#include <QObject>

#include "sharedui/cvyuiobject.h"

namespace VyUIKit
{
CVyUIObjectImpl::CVyUIObjectImpl(CVyUIObject* pub) : m_pPublic(pub) {}

CVyUIObjectImpl::~CVyUIObjectImpl() = default;

QString CVyUIObjectImpl::GetFrontendClassName() const { return QString(); }

void CVyUIObjectImpl::CreateFrontendControl() {}

void CVyUIObjectImpl::SetObjectNameImpl(const QString& name)
{
  if (QObject* handle = Handle())
    handle->setObjectName(name);
}

bool CVyUIObjectImpl::SetPropertyImpl(const char* name, const QVariant& value)
{
  QObject* handle = Handle();
  // Qt returns false for a name the class does not declare, although it then stores the value as a
  // dynamic property; false therefore does not prove that nothing was set.
  return handle && handle->setProperty(name, value);
}

// Asks the public object each time, so a replaced handle is picked up at once.
QObject* CVyUIObjectImpl::Handle() const { return m_pPublic ? m_pPublic->getHandle() : nullptr; }
} // namespace VyUIKit
