#pragma once

#include "RxObject.h"

// Walks a collection. object() past the end raises OdError "Iterator done"; next() there answers false.
class ODSDK_EXPORT OdRxIterator : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdRxIterator);

public:
  virtual bool done() const = 0;
  // Steps to the next entry; false when there is none.
  virtual bool next() = 0;
  virtual OdRxObjectPtr object() const = 0;
};

using OdRxIteratorPtr = OdSmartPtr<OdRxIterator>;
