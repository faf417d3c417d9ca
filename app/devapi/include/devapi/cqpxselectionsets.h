#pragma once

#include <map>
#include <vector>

#include "qpxresbuf.h"

class CVySelectionSetImplPrivate;

// The selection sets an API object has handed out by name, each with its count of extra holds.
// The registry owns them: a release without an extra hold deletes the set, and so do Clear and the
// registry's end. A name counts only when it leads to one of these sets.
class CQPXSelectionSets
{
public:
  CQPXSelectionSets() = default;
  virtual ~CQPXSelectionSets();
  CQPXSelectionSets(const CQPXSelectionSets&) = delete;
  CQPXSelectionSets& operator=(const CQPXSelectionSets&) = delete;

  CVySelectionSetImplPrivate* GetSS(const qpx_name name) const;
  // Takes over the set; a set registered already gains a hold. Always QPX_OK.
  int AddSS(CVySelectionSetImplPrivate* set);
  // One hold less; the last goes with the set. QPX_ERROR for a set that is not registered.
  int RemoveSS(const qpx_name name);
  int RemoveSS(CVySelectionSetImplPrivate* set);
  int ssinc(const qpx_name name);
  int ssdec(const qpx_name name);
  // The entity leaves every set that holds it: QPX_OK when one held it, else QPX_ERROR.
  int RemoveFromAll(const qpx_name entity, int* errorNumber = nullptr);
  void Clear();
  int GetSSCount() const { return static_cast<int>(m_order.size()); }
  CVySelectionSetImplPrivate* GetSSByIndex(int index) const;
  int GetCount(const CVySelectionSetImplPrivate* set) const;

private:
  std::map<const CVySelectionSetImplPrivate*, int> m_index;
  std::vector<CVySelectionSetImplPrivate*> m_order;
};
