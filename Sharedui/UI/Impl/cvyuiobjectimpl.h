#pragma once

#include <QString>
#include <QVariant>

class QObject;

namespace VyUIKit
{
class CVyUIObject;

// Root of the implementations: the Qt half of the public operations (the *Impl operations) acts on
// the public object's handle.
class CVyUIObjectImpl
{
public:
  explicit CVyUIObjectImpl(CVyUIObject* pub);
  virtual ~CVyUIObjectImpl();
  CVyUIObjectImpl(const CVyUIObjectImpl&) = delete;
  CVyUIObjectImpl& operator=(const CVyUIObjectImpl&) = delete;

  CVyUIObject* GetPublic() const { return m_pPublic; }

  virtual QString GetFrontendClassName() const;
  virtual void CreateFrontendControl();
  virtual void SetObjectNameImpl(const QString& name);
  virtual bool SetPropertyImpl(const char* name, const QVariant& value);

protected:
  QObject* Handle() const;

private:
  CVyUIObject* m_pPublic;
};
} // namespace VyUIKit
