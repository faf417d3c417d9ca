#pragma once

#include <memory>
#include <vector>

#include "DbDatabaseReactor.h"
#include "DbObjectId.h"
#include "StaticRxObject.h"
#include "cvyhistorystack.h"
#include "cvyucshistoryrecord.h"
#include "documents/cvyhistorystacks.h"

class CVyDatabase;

// The previous coordinate systems of one drawing: one stack while model space is active and one
// while paper space is, each operation working on the stack of the space active at the call. A
// push equal to the top is dropped. Before each operation an erased named UCS is dropped from
// the top record.
class CVyUCSHistory : public CVyDrawingHistoryStack
{
public:
  // A history with a database hears it as a reactor for its whole life.
  explicit CVyUCSHistory(CVyDatabase* database);
  ~CVyUCSHistory() override;

  bool IsEmpty() const override;
  // Null when the active stack is empty.
  CVyHistoryItem* Top() override;
  // Nothing when the active stack is empty.
  void Pop() override;
  void Push(const CVyHistoryItem& item) override;
  int GetStackDepth() const override;

private:
  using Stack = std::vector<std::unique_ptr<CVyHistoryItem>>;

  Stack& active() const;
  void validate() const;

  mutable Stack m_model;
  mutable Stack m_paper;
  OdStaticRxObject<OdDbDatabaseReactor> m_reactor;
};
