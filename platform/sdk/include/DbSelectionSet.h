#pragma once

#include "DbObjectId.h"
#include "RxObject.h"
#include "SmartPtr.h"

class OdDbDatabase;
class OdDbSelectionSetImpl;

// Objects of one drawing picked for a command: each once, in the order they were added.
class ODSDK_EXPORT OdDbSelectionSet : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbSelectionSet);

public:
  static OdSmartPtr<OdDbSelectionSet> createObject(OdDbDatabase* database);
  ~OdDbSelectionSet() override;

  OdDbDatabase* database() const;
  // Ids already held and null ids are skipped.
  void append(const OdDbObjectId& id);
  void append(const OdDbObjectIdArray& ids);
  void remove(const OdDbObjectId& id);
  bool isMember(const OdDbObjectId& id) const;
  unsigned int numEntities() const;
  OdDbObjectIdArray objectIdArray() const;
  void clear();

protected:
  OdDbSelectionSet();

private:
  OdDbDatabase* m_database = nullptr;
  OdDbObjectIdArray m_ids;
};

using OdDbSelectionSetPtr = OdSmartPtr<OdDbSelectionSet>;
