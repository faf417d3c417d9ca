#pragma once

#include "RxObject.h"

class OdDbObject;
class OdDbObjectId;

// Transient reactor of one object; the object keeps a plain pointer, so a reactor removes itself
// before it goes. Notifications arrive on the thread that changes the object.
class ODSDK_EXPORT OdDbObjectReactor : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbObjectReactor);

public:
  virtual void cancelled(const OdDbObject* pObject);
  virtual void copied(const OdDbObject* pObject, const OdDbObject* pNewObject);
  virtual void erased(const OdDbObject* pObject, bool erasing);
  virtual void goodbye(const OdDbObject* pObject);
  virtual void openedForModify(const OdDbObject* pObject);
  virtual void modified(const OdDbObject* pObject);
  virtual void modifiedGraphics(const OdDbObject* pObject);
  virtual void subObjModified(const OdDbObject* pObject, const OdDbObject* pSubObject);
  virtual void modifyUndone(const OdDbObject* pObject);
  virtual void modifiedXData(const OdDbObject* pObject);
  virtual void unappended(const OdDbObject* pObject);
  virtual void reappended(const OdDbObject* pObject);
  virtual void objectClosed(const OdDbObjectId& objectId);
};

using OdDbObjectReactorPtr = OdSmartPtr<OdDbObjectReactor>;
