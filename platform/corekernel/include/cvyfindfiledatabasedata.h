#pragma once

#include <map>

#include "cvyhistorystack.h"
#include "cvystring.h"

// The record of a drawing's "FINDFILEDATA" history: where its referenced files were found, by
// the upper-cased file name of the reference.
class CVyFindFileDatabaseData : public CVyHistoryItem
{
public:
  using Map = std::map<CVyString, CVyString>;

  CVyHistoryItem* Clone() const override { return new CVyFindFileDatabaseData(*this); }
  Map& GetData() { return m_data; }
  const Map& GetData() const { return m_data; }

private:
  Map m_data;
};
