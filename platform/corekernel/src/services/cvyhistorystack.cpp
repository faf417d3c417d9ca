/*
 * Keeps a last-in, first-out stack of cloned history items; the pointer Top lends out is valid
 * only until that item is popped.
 */
#include "cvyhistorystack.h"
#include "cvyucshistoryrecord.h"

CVyHistoryItem::~CVyHistoryItem() = default;
CVyUCSHistoryRecord::~CVyUCSHistoryRecord() = default;

CVyHistoryStack::CVyHistoryStack() = default;
CVyHistoryStack::~CVyHistoryStack() = default;

bool CVyHistoryStack::IsEmpty() const { return m_items.empty(); }

CVyHistoryItem* CVyHistoryStack::Top() { return m_items.empty() ? nullptr : m_items.back().get(); }

void CVyHistoryStack::Pop()
{
  if (!m_items.empty())
    m_items.pop_back();
}

void CVyHistoryStack::Push(const CVyHistoryItem& item)
{
  // A Clone that returns null leaves the stack as it was.
  if (CVyHistoryItem* copy = item.Clone())
    m_items.emplace_back(copy);
}

int CVyHistoryStack::GetStackDepth() const { return static_cast<int>(m_items.size()); }
