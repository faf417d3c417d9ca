#include "documents/cvyxrefsymbolsreactor.h"

#include <set>
#include <vector>

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbXrefGraph.h"
#include "cvydatabase.h"
#include "cvydocument.h"

namespace
{
// The reference blocks of a drawing that it inserts somewhere.
std::vector<OdDbBlockTableRecordPtr> insertedXrefs(OdDbDatabase* db)
{
  std::vector<OdDbBlockTableRecordPtr> out;
  OdDbBlockTablePtr table = OdDbBlockTable::cast(db->getBlockTableId().openObject());
  if (table.isNull())
    return out;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(it->getRecordId().openObject());
    if (btr.isNull() || !btr->isFromExternalReference())
      continue;
    OdDbObjectIdArray refs;
    btr->getBlockReferenceIds(refs);
    bool inserted = false;
    for (const OdDbObjectId& id : refs)
      inserted = inserted || !id.isErased();
    if (inserted)
      out.push_back(btr);
  }
  return out;
}

bool leadsTo(const OdDbBlockTableRecordPtr& btr, const OdDbXrefGraphNode* node)
{
  const OdString path = OdDbXRefMan::resolvePath(btr);
  if (!path.isEmpty())
    return path == node->path();
  return node->path().isEmpty() && node->name().iCompare(btr->getName()) == 0;
}
} // namespace

OdDbObjectIdArray CVyXrefSymbolsReactor::UnreferencedXrefs(OdDbDatabase* db)
{
  OdDbObjectIdArray unreferenced;
  if (!db)
    return unreferenced;
  OdDbXrefGraph graph;
  OdDbXrefGraph::getFrom(db, graph, true);
  OdDbXrefGraphNode* root = graph.rootNode();
  if (!root)
    return unreferenced;
  // Every reference block of the drawing is an edge out of it: without one there is nothing to
  // detach, and a drawing of many blocks is not walked through twice more.
  if (root->numOut() == 0)
    return unreferenced;
  // Breadth first from the drawing itself over the references that are inserted.
  std::set<const OdDbXrefGraphNode*> reached{root};
  std::vector<OdDbXrefGraphNode*> queue{root};
  for (std::size_t at = 0; at < queue.size(); ++at) {
    OdDbXrefGraphNode* from = queue[at];
    if (!from->database())
      continue;
    const std::vector<OdDbBlockTableRecordPtr> inserted = insertedXrefs(from->database());
    for (int i = 0; i < from->numOut(); ++i) {
      OdDbXrefGraphNode* to = from->out(i);
      if (reached.count(to))
        continue;
      for (const OdDbBlockTableRecordPtr& btr : inserted)
        if (leadsTo(btr, to)) {
          reached.insert(to);
          queue.push_back(to);
          break;
        }
    }
  }
  // Only the drawing's own blocks: the referenced drawings are not the drawing's to change.
  for (int i = 0; i < graph.numNodes(); ++i) {
    const OdDbXrefGraphNode* node = graph.node(i);
    if (reached.count(node) || node->btrId().isNull() || node->btrId().database() != db)
      continue;
    unreferenced.append(node->btrId());
  }
  // Blocks that name the file of a reached drawing but are not inserted themselves.
  OdDbBlockTablePtr table = OdDbBlockTable::cast(db->getBlockTableId().openObject());
  if (table.isNull())
    return unreferenced;
  const std::vector<OdDbBlockTableRecordPtr> inserted = insertedXrefs(db);
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    const OdDbObjectId id = it->getRecordId();
    OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(id.openObject());
    if (btr.isNull() || !btr->isFromExternalReference() || unreferenced.contains(id))
      continue;
    bool isInserted = false;
    for (const OdDbBlockTableRecordPtr& used : inserted)
      isInserted = isInserted || used->objectId() == id;
    if (isInserted)
      continue;
    // Not inserted here: kept only when a reached drawing inserts the file (a nested reference).
    bool nestedInUse = false;
    for (int i = 1; i < graph.numNodes() && !nestedInUse; ++i) {
      const OdDbXrefGraphNode* node = graph.node(i);
      if (reached.count(node) && leadsTo(btr, node) && node->numIn() > 0)
        for (int j = 0; j < node->numIn() && !nestedInUse; ++j) {
          const OdDbXrefGraphNode* referrer = node->in(j);
          if (referrer != root && reached.count(referrer) && referrer->database())
            for (const OdDbBlockTableRecordPtr& nested : insertedXrefs(referrer->database()))
              nestedInUse = nestedInUse || leadsTo(nested, node);
        }
    }
    if (!nestedInUse)
      unreferenced.append(id);
  }
  return unreferenced;
}

int CVyXrefSymbolsReactor::DetachUnreferenced(OdDbDatabase* db)
{
  const OdDbObjectIdArray ids = UnreferencedXrefs(db);
  if (ids.isEmpty())
    return 0;
  int detached = 0;
  db->disableUndoRecording(true);
  try {
    for (const OdDbObjectId& id : ids) {
      OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(id.openObject(OdDb::kForWrite));
      if (btr.isNull())
        continue;
      if (OdDbXRefMan::detach(btr) == eOk)
        ++detached;
    }
  } catch (...) {
    db->disableUndoRecording(false);
    throw;
  }
  db->disableUndoRecording(false);
  return detached;
}

void CVyXrefSymbolsReactor::DatabaseAttached(CVyDocument* document)
{
  CVyDatabasePtr db = document ? CVyDatabasePtr(document->GetVyDatabase()) : CVyDatabasePtr();
  if (db.isNull())
    return;
  DetachUnreferenced(db.get());
}
