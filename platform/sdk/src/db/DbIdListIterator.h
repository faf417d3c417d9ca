#pragma once

#include "DbBlockTableRecord.h"
#include "OdError.h"
#include "RxObjectImpl.h"

// Walks a fixed list of ids (an insert's attributes, a polyline's vertices), skipping erased
// ones when asked.
class OdDbIdListIterator : public OdDbObjectIterator
{
public:
  // Shares the list's buffer: read only through ids(), as a write would copy it.
  OdDbObjectIdArray m_ids;
  int m_index = 0;
  bool m_skip = true;

  const OdDbObjectIdArray& ids() const { return m_ids; }
  void settle(bool forward)
  {
    while (!done() && m_skip && ids()[m_index].isErased())
      m_index += forward ? 1 : -1;
  }
  void start(bool atBeginning, bool skipErased) override
  {
    m_skip = skipErased;
    m_index = atBeginning ? 0 : static_cast<int>(m_ids.size()) - 1;
    settle(atBeginning);
  }
  bool done() const override { return m_index < 0 || m_index >= static_cast<int>(m_ids.size()); }
  void step(bool forward, bool skipErased) override
  {
    m_skip = skipErased;
    if (done())
      return;
    m_index += forward ? 1 : -1;
    settle(forward);
  }
  OdDbObjectId objectId() const override
  {
    if (done())
      throw OdError(OdString(L"Iterator done"), eIteratorDone);
    return m_ids[m_index];
  }
  OdDbEntityPtr entity(OdDb::OpenMode mode, bool openErased) override
  {
    return OdDbEntity::cast(objectId().openObject(mode, openErased));
  }
  void seek(OdDbObjectId id) override
  {
    for (int i = 0; i < static_cast<int>(m_ids.size()); ++i)
      if (ids()[i] == id) {
        m_index = i;
        return;
      }
    throw OdError(eInvalidInput);
  }
};
