#pragma once

#include <memory>

#include <QList>
#include <QString>
#include <QVariant>

#include "sharedui/sharedui_export.h"

class QObject;

// The kit's classes live in VyUIKit so that they link into one program with the kernel's classes
// of the same names (the kernel's CVyUIStyle, for one).
namespace VyUIKit
{
class CVyUIObjectImpl;
struct CVyUIObjectData;

// Root of every kit object. Not a QObject: the pixels come from a Qt frontend bound as the handle.
//
// Ownership: the object owns its implementation, its data record and its kit children. Deleting an
// object detaches it from its parent, deletes the implementation, then deletes the children in the
// order they were attached (each exactly once). The handle is watched: when Qt destroys the
// frontend first, getHandle() answers null from then on.
//
// Operations that need an implementation or a handle do nothing without one (false, an empty value).
class SHAREDUI_EXPORT CVyUIObject
{
public:
  CVyUIObject();
  virtual ~CVyUIObject();
  CVyUIObject(const CVyUIObject&) = delete;
  CVyUIObject& operator=(const CVyUIObject&) = delete;

  // The bound frontend, or null. setHandle only binds: no reparenting, no name or property transfer.
  QObject* getHandle() const;
  void setHandle(QObject* handle);

  // The name is kept here and copied to the handle; objectName() answers the kept one.
  void setObjectName(const QString& name);
  QString objectName() const;

  // Stored only when the handle's class defines the Qt property (true); property() never asks the
  // handle.
  bool setProperty(const char* name, const QVariant& value);
  QVariant property(const char* name) const;

  // Kit parenting only; Qt parents follow from the layouts. A null parent detaches.
  void setParent(CVyUIObject* parent);
  CVyUIObject* parent();
  const CVyUIObject* parent() const;
  QList<CVyUIObject*> children() const;

  void blockSignals(bool block);
  bool signalsBlocked() const;

  // The kit object whose signal this object is handling right now (set by CVyUIEmitScope).
  void setSender(CVyUIObject* sender);
  CVyUIObject* sender() const;

  // Expires when the object dies, so that member connections to a deleted receiver stay inert.
  std::weak_ptr<const void> lifeToken() const;

  // Direct children only (no recursion) of dynamic type T; a non-empty name must match exactly.
  template <class T>
  QList<T*> findChildren(const QString& name = QString()) const
  {
    QList<T*> found;
    for (CVyUIObject* child : children()) {
      T* typed = dynamic_cast<T*>(child);
      if (typed && (name.isEmpty() || child->objectName() == name))
        found.append(typed);
    }
    return found;
  }

protected:
  CVyUIObjectImpl* GetImpl() const;
  // Takes ownership; concrete classes set it once from their constructor.
  void SetImpl(CVyUIObjectImpl* impl);

private:
  CVyUIObjectImpl* m_pImpl = nullptr;
  CVyUIObjectData* m_pData;
};
} // namespace VyUIKit
