#pragma once

#include <utility>
#include <vector>

#include "OdError.h"
#include "corekernel_export.h"
#include "cvystring.h"

// The keywords of one prompt as (global, local) pairs; a pair's index is the SDK keyword index.
// Commands always receive the global name.
class COREKERNEL_EXPORT CVyKeywordArray
{
public:
  void push_back(const CVyString& global, const CVyString& local) { m_pairs.emplace_back(global, local); }

  // Out of range: OdError_InvalidIndex.
  const CVyString& global(int index) const { return at(index).first; }
  const CVyString& local(int index) const { return at(index).second; }

  int size() const { return static_cast<int>(m_pairs.size()); }
  bool empty() const { return m_pairs.empty(); }
  void clear() { m_pairs.clear(); }

private:
  const std::pair<CVyString, CVyString>& at(int index) const
  {
    if (index < 0 || index >= size())
      throw OdError_InvalidIndex();
    return m_pairs[static_cast<std::size_t>(index)];
  }

  std::vector<std::pair<CVyString, CVyString>> m_pairs;
};
