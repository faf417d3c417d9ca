#pragma once

#include "VyDbCustBlockGraph.h"

#include <map>
#include <utility>
#include <vector>

// The graph's data. Ids stay positive: the successor of the largest id is 1.
class CUSTBLOCKS_EXPORT CVyDbCustBlockGraphImpl
{
public:
  enum ChangeKind : OdUInt32
  {
    kAppended = 0,
    kModified = 1,
    kRemoved = 2
  };

  int AllocateId();
  static int Successor(int id) { return id == 2147483647 ? 1 : id + 1; }
  bool IsVersion(int major, int minor) const { return m_major == major && m_minor == minor; }
  bool IsCurrent() const
  {
    return IsVersion(CVyDbCustBlockGraph::kCurrentMajor, CVyDbCustBlockGraph::kCurrentMinor);
  }
  // The cycling order is in the graph's own fields for 0.3 to 0.5; the writer and the reader
  // both ask this one question.
  bool FilesCyclingOrder() const { return m_major == 0 && m_minor >= 3 && m_minor <= 5; }
  bool FilesIdentifier() const { return m_major > 0 || (m_major == 0 && m_minor >= 2); }
  static OdString NewIdentifier();

  OdDbObjectId m_blockId;
  std::map<OdInt32, CVyCustBlockElementPtr> m_nodes;
  std::vector<int> m_cyclingOrder;
  std::vector<std::pair<OdUInt32, int>> m_changes;
  OdInt32 m_major = CVyDbCustBlockGraph::kCurrentMajor;
  OdInt32 m_minor = CVyDbCustBlockGraph::kCurrentMinor;
  OdInt32 m_lastId = 0;
  OdString m_identifier;
};
