#pragma once

#include <memory>
#include <vector>

#include "DbDatabase.h"
#include "DbObjectId.h"

class OdDbBlockTableRecord;

namespace OdDb
{
enum XrefStatus : int
{
  kXrfNotAnXref = 0,
  kXrfResolved = 1,
  kXrfUnloaded = 2,
  kXrfUnreferenced = 3,
  kXrfFileNotFound = 4,
  kXrfUnresolved = 5
};
} // namespace OdDb

// One drawing of an external-reference graph: the host (the root) or a referenced drawing, with
// the references it makes (out) and those made to it (in).
class ODSDK_EXPORT OdDbXrefGraphNode
{
public:
  OdString name() const { return m_name; }
  // The reference's block in the drawing that references it first (null for the root).
  OdDbObjectId btrId() const { return m_btrId; }
  // The drawing, when it is loaded.
  OdDbDatabase* database() const { return m_db.get(); }
  OdString path() const { return m_path; }
  OdDb::XrefStatus xrefStatus() const { return m_status; }
  // Reached only through other references, not by the host itself.
  bool isNested() const;
  int numOut() const { return static_cast<int>(m_out.size()); }
  OdDbXrefGraphNode* out(int i) const { return m_out.at(static_cast<std::size_t>(i)); }
  int numIn() const { return static_cast<int>(m_in.size()); }
  OdDbXrefGraphNode* in(int i) const { return m_in.at(static_cast<std::size_t>(i)); }

private:
  friend class OdDbXrefGraph;
  OdString m_name;
  OdString m_path;
  OdDbObjectId m_btrId;
  OdDbDatabasePtr m_db;
  OdDb::XrefStatus m_status = OdDb::kXrfNotAnXref;
  bool m_root = false;
  std::vector<OdDbXrefGraphNode*> m_out;
  std::vector<OdDbXrefGraphNode*> m_in;
};

// The external references of a drawing and, through the drawings they load, their own: node 0 is
// the host. A drawing met twice is one node; a reference that leads back is an edge, not a loop.
class ODSDK_EXPORT OdDbXrefGraph
{
public:
  OdDbXrefGraph() = default;
  OdDbXrefGraph(const OdDbXrefGraph&) = delete;
  OdDbXrefGraph& operator=(const OdDbXrefGraph&) = delete;

  // Loads what the references name (unless loaded already) and builds the graph. Ghosts (blocks of
  // references that are erased or not referenced) are left out unless asked for.
  static OdResult getFrom(OdDbDatabase* pDb, OdDbXrefGraph& graph, bool includeGhosts = false);

  int numNodes() const { return static_cast<int>(m_nodes.size()); }
  OdDbXrefGraphNode* node(int index) const { return m_nodes.at(static_cast<std::size_t>(index)).get(); }
  OdDbXrefGraphNode* rootNode() const { return m_nodes.empty() ? nullptr : m_nodes.front().get(); }
  // The node of a reference block of the host, of a name (case ignored), of a drawing; null if none.
  OdDbXrefGraphNode* xrefNode(const OdDbObjectId& btrId) const;
  OdDbXrefGraphNode* xrefNode(const OdString& name) const;
  OdDbXrefGraphNode* xrefNode(const OdDbDatabase* pDb) const;
  // Whether any node is not resolved (file missing or unreadable).
  bool hasUnresolved() const;
  void reset() { m_nodes.clear(); }

private:
  std::vector<std::unique_ptr<OdDbXrefGraphNode>> m_nodes;
};

// Loading and detaching the external references of a drawing.
class ODSDK_EXPORT OdDbXRefMan
{
public:
  // Finds and reads the files the blocks name; eOk when all load, else the first failure
  // (eFileNotFound, or the reading's error). The blocks and their references stay either way.
  static OdResult load(OdDbDatabase* pDb, const OdDbObjectIdArray& btrIds);
  static OdResult load(OdDbBlockTableRecord* pBtr);
  // Every reference of the drawing; the count that did not load.
  static int loadAll(OdDbDatabase* pDb);
  static OdResult unload(OdDbBlockTableRecord* pBtr);
  // The reference block goes with its inserts; references of other blocks stay.
  static OdResult detach(OdDbBlockTableRecord* pBtr);
  static OdDb::XrefStatus status(const OdDbBlockTableRecord* pBtr);
  // The loaded drawing of a reference block, else null.
  static OdDbDatabasePtr xrefDatabase(const OdDbBlockTableRecord* pBtr);
  // The file a reference names, as the host's file search finds it; empty when not found.
  static OdString resolvePath(const OdDbBlockTableRecord* pBtr);
};

class ODSDK_EXPORT OdDbXRefManExt
{
public:
  // A new external-reference block of the name for the file (not read until loaded): an empty name
  // or path raises eInvalidInput, a name in use eDuplicateRecordName.
  static OdDbObjectId addNewXRefDefBlock(OdDbDatabase* pDb, const OdString& pathName,
                                         const OdString& blockName, bool overlaid,
                                         const OdString& password = OdString(),
                                         OdDbBlockTableRecord** ppBtr = nullptr);
  // The reference blocks of the referenced drawing (loading it): its own references, in its file.
  static void getNestedXRefIds(OdDbBlockTableRecord* pBtr, OdDbObjectIdArray& ids);
  static bool isOverlaid(const OdDbBlockTableRecord* pBtr);
};
