#pragma once

#include <vector>

#include "DbEntity.h"
#include "corekernel_export.h"

// Carries group memberships over to copies: record each copied entity with its copy, then
// Update gives every group of the sources a group of the copies in the copies' drawing. A named
// group keeps its name where the name is free there and becomes unnamed otherwise; description,
// selectability and the members' order are kept. Members that were not copied stay out.
class COREKERNEL_EXPORT CVyGroupsUpdater
{
public:
  void Add(const OdDbEntity* source, const OdDbEntity* clone);
  // The number of groups made.
  int Update();

private:
  struct Pair
  {
    OdDbObjectId source;
    OdDbObjectId clone;
  };
  std::vector<Pair> m_pairs;
};
