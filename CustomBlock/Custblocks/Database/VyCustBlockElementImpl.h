#pragma once

#include "VyCustBlockElement.h"

#include "DbEntity.h"

#include <vector>

// The private part of an element; each kind derives its own from it.
class CUSTBLOCKS_EXPORT CVyCustBlockElementImpl
{
public:
  CVyCustBlockElementImpl();
  virtual ~CVyCustBlockElementImpl();
  // The element with that id left the graph; kinds clear the slots that held it.
  virtual void OnConnectionRemoved(int id);

  static CVyCustBlockElementImpl* GetImplBase(CVyCustBlockElement* element) { return element->m_pImpl.get(); }
  static const CVyCustBlockElementImpl* GetImplBase(const CVyCustBlockElement* element)
  {
    return element->m_pImpl.get();
  }

  CVyCustBlockElementPtr GetNode(int id) const;
  CVyDbCustBlockGraphPtr GetGraph() const;
  OdDbObjectId GetGraphId() const;
  bool HasConnection(int id, bool in) const;
  void GetConnections(CVyIntArray& ids, bool in) const;
  void AddConnection(int id, bool in);
  void RemoveConnection(int id, bool in);
  void RemoveValueFrom(int removedId, CVyCustBlockElementIdConnection& slot);
  static bool GetAttribute(const OdDbEntityPtr& entity, OdDbEntityPtr& attribute, OdGeMatrix3d& transform);

  bool m_skipBaseFields = false;
  int m_elementId = 0;
  std::vector<int> m_in;
  std::vector<int> m_out;
  CVyDbCustBlockGraph* m_graph = nullptr;
  CVyCustBlockElementPtr m_proxy;
  bool m_visible = true;
  OdString m_name;
};

class CUSTBLOCKS_EXPORT CVyCustBlockProxyElementImpl : public CVyCustBlockElementImpl
{
public:
  OdString m_className;
  OdBinaryData m_payload;
  OdDbObjectIdArray m_softOwnership;
  OdDbObjectIdArray m_hardOwnership;
  OdDbObjectIdArray m_softPointer;
  OdDbObjectIdArray m_hardPointer;
  // A record whose payload length or id counts promise more than the file holds: it stays a proxy
  // and is written back with the lengths it was read with.
  bool m_damaged = false;
  OdInt32 m_filedSize = 0;
  OdInt32 m_filedCounts[4] = {0, 0, 0, 0};
};

// Sets an element's skip flag for one conversion and restores it on every way out.
class CVySkipBaseFields
{
public:
  explicit CVySkipBaseFields(const CVyCustBlockElement* element)
    : m_impl(const_cast<CVyCustBlockElementImpl*>(CVyCustBlockElementImpl::GetImplBase(element))),
      m_old(m_impl->m_skipBaseFields)
  {
    m_impl->m_skipBaseFields = true;
  }
  ~CVySkipBaseFields() { m_impl->m_skipBaseFields = m_old; }

private:
  CVyCustBlockElementImpl* m_impl;
  bool m_old;
};

// How many items of at least itemSize bytes a binary filer can still hold; counts read from a
// file are checked against it before anything is allocated.
OdUInt64 vyBytesLeft(OdDbDwgFiler* filer);
// Reads a count and checks it: negative, or more items than the bytes left, fails the read.
bool vyReadCount(OdDbDwgFiler* filer, unsigned itemSize, OdInt32& count);
// The counter of a generated name as the graph's drawing writes integers.
OdString vyCounterText(CVyDbCustBlockGraph* graph, int n);
// Reads the next DXF group of that code; any other ends the read as a bad sequence.
bool vyDxfExpect(OdDbDxfFiler* filer, int code);
