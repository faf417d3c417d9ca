#pragma once

#include <map>
#include <vector>

#include "cvydatabasehistory.h"

class CVyDatabase;

// The history stacks of one drawing: created with the drawing, all twelve at once, and deleted
// with it.
class CVyDatabaseHistoryImpl final : public CVyDatabaseHistory
{
public:
  explicit CVyDatabaseHistoryImpl(CVyDatabase* database);
  // Deletes every stack, in name order.
  ~CVyDatabaseHistoryImpl();
  CVyDatabaseHistoryImpl(const CVyDatabaseHistoryImpl&) = delete;
  CVyDatabaseHistoryImpl& operator=(const CVyDatabaseHistoryImpl&) = delete;

  CVyHistoryStack* Get(const CVyString& name) override;
  void Add(const CVyString& name, CVyHistoryStack* stack) override;

private:
  // Names in the kernel string's order.
  struct NameOrder
  {
    bool operator()(const CVyString& a, const CVyString& b) const { return a.compare(b) < 0; }
  };

  std::map<CVyString, CVyHistoryStack*, NameOrder> m_stacks;
  // The same entries, for Get: asked by name before every command, a dozen names are told apart
  // by their lengths first. Map nodes stay where they are, so the pointers hold until the map
  // loses them (only the destructor does).
  struct Entry
  {
    const std::wstring* name;
    std::map<CVyString, CVyHistoryStack*, NameOrder>::iterator at;
  };
  std::vector<Entry> m_byLength;
  CVyDatabase* m_database;
};
