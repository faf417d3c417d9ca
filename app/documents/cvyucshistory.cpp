#include "documents/cvyucshistory.h"

#include "cvydatabase.h"

CVyUCSHistory::CVyUCSHistory(CVyDatabase* database) : CVyDrawingHistoryStack(database)
{
  if (database)
    database->OdDbDatabase::addReactor(&m_reactor);
}

CVyUCSHistory::~CVyUCSHistory()
{
  if (GetDatabase())
    GetDatabase()->OdDbDatabase::removeReactor(&m_reactor);
}

CVyUCSHistory::Stack& CVyUCSHistory::active() const
{
  // Chosen anew on every call: switching spaces switches the stack, clearing neither.
  const bool model = !GetDatabase() || GetDatabase()->IsModelLayoutActive();
  return model ? m_model : m_paper;
}

void CVyUCSHistory::validate() const
{
  Stack& stack = active();
  while (!stack.empty()) {
    auto* record = dynamic_cast<CVyUCSHistoryRecord*>(stack.back().get());
    if (!record)
      return;
    const OdDbObjectId named = record->GetNamedCCS();
    if (named.isNull() || !named.isErased())
      return;
    record->Validate();
    // A record that keeps its erased name would be validated forever.
    if (record->GetNamedCCS() == named)
      return;
  }
}

bool CVyUCSHistory::IsEmpty() const
{
  validate();
  return active().empty();
}

CVyHistoryItem* CVyUCSHistory::Top()
{
  validate();
  Stack& stack = active();
  return stack.empty() ? nullptr : stack.back().get();
}

void CVyUCSHistory::Pop()
{
  validate();
  Stack& stack = active();
  if (!stack.empty())
    stack.pop_back();
}

void CVyUCSHistory::Push(const CVyHistoryItem& item)
{
  validate();
  std::unique_ptr<CVyHistoryItem> copy(item.Clone());
  if (!copy)
    return;
  Stack& stack = active();
  if (!stack.empty()) {
    auto* top = dynamic_cast<const CVyUCSHistoryRecord*>(stack.back().get());
    auto* pushed = dynamic_cast<const CVyUCSHistoryRecord*>(copy.get());
    if (top && pushed && top->IsSameCCS(*pushed))
      return;
  }
  stack.push_back(std::move(copy));
}

int CVyUCSHistory::GetStackDepth() const
{
  validate();
  return static_cast<int>(active().size());
}
