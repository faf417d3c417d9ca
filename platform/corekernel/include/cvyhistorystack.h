#pragma once

#include <memory>
#include <vector>

#include "corekernel_export.h"

// A record kept in a per-drawing history.
class COREKERNEL_EXPORT CVyHistoryItem
{
public:
  virtual ~CVyHistoryItem();
  // A copy of the whole record (Push stores copies).
  virtual CVyHistoryItem* Clone() const = 0;
};

// A per-drawing history, reached by name through the drawing's history and deleted through this
// base. The base keeps copies of pushed records, last pushed on top.
class COREKERNEL_EXPORT CVyHistoryStack
{
public:
  CVyHistoryStack();
  virtual ~CVyHistoryStack();
  CVyHistoryStack(const CVyHistoryStack&) = delete;
  CVyHistoryStack& operator=(const CVyHistoryStack&) = delete;

  virtual bool IsEmpty() const;
  // The top record, owned by the stack; null when empty.
  virtual CVyHistoryItem* Top();
  // Drops the top record; nothing when empty.
  virtual void Pop();
  virtual void Push(const CVyHistoryItem& item);
  virtual int GetStackDepth() const;

private:
  std::vector<std::unique_ptr<CVyHistoryItem>> m_items;
};
