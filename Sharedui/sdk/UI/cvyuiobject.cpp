/*
 * Forms the base of the kit's objects: a tree of parents and children beside Qt's own, in which a
 * parent deletes its children. Each object owns a CVyUIObjectImpl and watches a Qt handle that it
 * does not delete itself. Names and properties are kept here and passed on to the impl while a
 * handle exists.
 */
#include "sharedui/cvyuiobject.h"

#include <QMap>
#include <QPointer>

#include "UI/Impl/cvyuiobjectimpl.h"

namespace VyUIKit
{
struct CVyUIObjectData
{
  // Watched, so that a frontend destroyed by Qt (with its Qt parent) is never used again.
  QPointer<QObject> handle;
  QString objectName;
  bool signalsBlocked = false;
  CVyUIObject* sender = nullptr;
  CVyUIObject* parent = nullptr;
  QList<CVyUIObject*> children;
  QMap<QByteArray, QVariant> properties;
  // The number has no use; only the reference count matters, as weak pointers from lifeToken()
  // expire when it is reset.
  std::shared_ptr<const int> life = std::make_shared<const int>(0);
};

CVyUIObject::CVyUIObject() : m_pData(new CVyUIObjectData) {}

CVyUIObject::~CVyUIObject()
{
  // The order matters: the life token expires first, so watchers see the object as gone, and
  // m_pImpl is cleared before the delete, so GetImpl() returns null while the impl dies. m_pData
  // goes last because the dying children still edit its list.
  m_pData->life.reset();
  setParent(nullptr);
  CVyUIObjectImpl* impl = m_pImpl;
  m_pImpl = nullptr;
  delete impl;
  // Each child removes itself from the list while it dies; the copy keeps the walk intact.
  const QList<CVyUIObject*> children = m_pData->children;
  for (CVyUIObject* child : children)
    delete child;
  delete m_pData;
}

QObject* CVyUIObject::getHandle() const { return m_pData->handle.data(); }

void CVyUIObject::setHandle(QObject* handle) { m_pData->handle = handle; }

void CVyUIObject::setObjectName(const QString& name)
{
  m_pData->objectName = name;
  if (m_pImpl && m_pData->handle)
    m_pImpl->SetObjectNameImpl(name);
}

QString CVyUIObject::objectName() const { return m_pData->objectName; }

bool CVyUIObject::setProperty(const char* name, const QVariant& value)
{
  // A property is recorded only once the impl has accepted it, so property() returns the last
  // accepted value, or an invalid QVariant.
  if (!name || !m_pImpl || !m_pData->handle || !m_pImpl->SetPropertyImpl(name, value))
    return false;
  m_pData->properties.insert(QByteArray(name), value);
  return true;
}

QVariant CVyUIObject::property(const char* name) const
{
  return name ? m_pData->properties.value(QByteArray(name)) : QVariant();
}

void CVyUIObject::setParent(CVyUIObject* parent)
{
  // An object inside its own subtree would be deleted twice.
  for (const CVyUIObject* up = parent; up; up = up->m_pData->parent)
    if (up == this)
      return;
  // Leaving the old list first means that setting the same parent again moves the object to the
  // end: children A, B become B, A after A is set again.
  if (m_pData->parent)
    m_pData->parent->m_pData->children.removeAll(this);
  m_pData->parent = parent;
  if (parent && !parent->m_pData->children.contains(this))
    parent->m_pData->children.append(this);
}

CVyUIObject* CVyUIObject::parent() { return m_pData->parent; }

const CVyUIObject* CVyUIObject::parent() const { return m_pData->parent; }

QList<CVyUIObject*> CVyUIObject::children() const { return m_pData->children; }

void CVyUIObject::blockSignals(bool block) { m_pData->signalsBlocked = block; }

bool CVyUIObject::signalsBlocked() const { return m_pData->signalsBlocked; }

void CVyUIObject::setSender(CVyUIObject* sender) { m_pData->sender = sender; }

CVyUIObject* CVyUIObject::sender() const { return m_pData->sender; }

std::weak_ptr<const void> CVyUIObject::lifeToken() const { return m_pData->life; }

CVyUIObjectImpl* CVyUIObject::GetImpl() const { return m_pImpl; }

// Takes ownership and deletes the former impl; passing the current one again must change nothing,
// or it would be deleted while still in use.
void CVyUIObject::SetImpl(CVyUIObjectImpl* impl)
{
  if (impl == m_pImpl)
    return;
  delete m_pImpl;
  m_pImpl = impl;
}
} // namespace VyUIKit
