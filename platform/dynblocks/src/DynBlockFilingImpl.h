#pragma once

// The chain form of a graph's nodes and edges, shared by the graph and its filing.
#include <set>
#include <utility>
#include <vector>

#include "DbDynBlocks.h"

namespace dynblocks
{
// Null when a node is of a kind that cannot be filed.
OdResBufPtr writeGraph(const std::vector<std::pair<OdUInt64, OdDbEvalExprPtr>>& nodes,
                       const std::vector<OdDbEvalEdgeInfo>& edges, OdUInt64 nextId);
// False for a chain that is damaged, of another version, or names nodes that do not agree.
bool readGraph(const OdResBuf* chain, OdDbDatabase* database,
               std::vector<std::pair<OdUInt64, OdDbEvalExprPtr>>& nodes, std::vector<OdDbEvalEdgeInfo>& edges,
               OdUInt64& nextId);
} // namespace dynblocks
