// External references: their blocks, the drawings they load, the graph of them, detaching.
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>

#include "../dxf/DxfAccess.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabaseReactor.h"
#include "DbExtension.h"
#include "DbHostAppServices.h"
#include "DbImpl.h"
#include "DbXrefGraph.h"
#include "OdError.h"
#include "StaticRxObject.h"

namespace
{
// What the drawing knows of a reference block beyond its name and path: kept beside the drawing
// for its life.
struct XrefState
{
  // Holds the outcome of the last load, not a look at the disk. A block nobody has loaded yet
  // reads as unloaded through this default.
  OdDb::XrefStatus status = OdDb::kXrfUnloaded;
  OdDbDatabasePtr db;
  // The resolved path last tried. A load compares it with the path found now, so a block whose
  // path has changed is read afresh.
  OdString path;
  bool overlaid = false;
  // The application found that the file leads back to itself: it is not read again.
  bool circular = false;
  // The application judged the loaded drawing.
  bool checked = false;
};
using States = std::map<OdUInt64, XrefState>;

struct Registry
{
  // Recursive because dropping a loaded drawing inside withState can end that drawing, whose
  // goodbye takes this lock again on the same thread.
  std::recursive_mutex mutex;
  // Keyed by the drawing's address, so an entry must go when its drawing does; a later drawing at
  // the same address would otherwise inherit its states.
  std::map<const OdDbDatabase*, States> byDb;
};
Registry& registry()
{
  static Registry r;
  return r;
}

// A drawing that goes takes the drawings it loaded with it.
class Forget : public OdDbDatabaseReactor
{
public:
  void goodbye(const OdDbDatabase* pDb) override
  {
    States gone;
    {
      std::lock_guard<std::recursive_mutex> lock(registry().mutex);
      auto it = registry().byDb.find(pDb);
      if (it == registry().byDb.end())
        return;
      gone.swap(it->second);
      registry().byDb.erase(it);
    }
    // Released outside the lock: the loaded drawings say goodbye in turn.
  }
};

// Runs fn on the block's state under the lock and returns what fn returns. The state is made on
// first use, so even a query such as status leaves an entry behind. The block must already lie in
// a drawing. The reference handed to fn must not be kept, since detach and goodbye erase entries.
template <class Fn>
auto withState(const OdDbBlockTableRecord* pBtr, Fn fn)
{
  static OdStaticRxObject<Forget> forget;
  OdDbDatabase* db = pBtr->database();
  std::lock_guard<std::recursive_mutex> lock(registry().mutex);
  auto it = registry().byDb.find(db);
  if (it == registry().byDb.end()) {
    // Added only with the drawing's first entry, so one shared reactor hears of each drawing once;
    // goodbye is told which drawing is ending.
    db->addReactor(&forget);
    it = registry().byDb.emplace(db, States()).first;
  }
  return fn(it->second[pBtr->objectId().getHandle().value()]);
}

// An empty path equals nothing, not even another empty one, so two files that were not found are
// never taken for the same drawing.
bool samePath(const OdString& a, const OdString& b) { return !a.isEmpty() && a == b; }

// The application's circular-reference test builds graphs, and so loads references itself; those
// nested loads are not tested again.
thread_local bool t_checkingCircular = false;

// Gives null for an id that opens as no block record and for an ordinary block; callers test the
// result instead of the kind.
OdDbBlockTableRecordPtr xrefBlock(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead)
{
  OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(id.openObject(mode));
  return btr && btr->isFromExternalReference() ? btr : OdDbBlockTableRecordPtr();
}

// The drawing's reference blocks in the table's order. The records are looked at as they lie,
// looked up at once, not each opened: a plan has thousands of blocks (a dimension's picture is
// one) and few references if any, and the open of a drawing asks more than once.
std::vector<OdDbObjectId> xrefBlocksOf(OdDbDatabase* pDb)
{
  std::vector<OdDbObjectId> out;
  OdDbBlockTablePtr table = OdDbBlockTable::cast(pDb->getBlockTableId().openObject());
  if (table.isNull())
    return out;
  const OdDbObjectIdArray& ids = OdDbDxfLoader::records(table.get());
  const std::vector<const OdDbObject*> records = OdDbDatabaseImpl::of(pDb)->objectsAt(ids);
  // The position ties a record to its id: records[i] belongs to ids[i], so null entries are
  // skipped, never squeezed out.
  for (std::size_t i = 0; i < records.size(); ++i) {
    const OdDbObject* record = records[i];
    if (!record || OdDbObjectImpl::of(record)->hidden() || !record->isKindOf(OdDbBlockTableRecord::desc()))
      continue;
    if (static_cast<const OdDbBlockTableRecord*>(record)->isFromExternalReference())
      out.push_back(ids[static_cast<unsigned>(i)]);
  }
  return out;
}
} // namespace

static OdResult checkCircular(OdDbDatabase* host, OdDbBlockTableRecord* pBtr, OdResult loaded);

// ---------------------------------------------------------------------------------------------
OdString OdDbXRefMan::resolvePath(const OdDbBlockTableRecord* pBtr)
{
  // An empty result covers a wrong block, a drawing without host services and a file not found;
  // load treats the last two as file not found.
  if (!pBtr || !pBtr->isFromExternalReference() || !pBtr->database())
    return OdString();
  OdDbDatabase* db = pBtr->database();
  OdDbHostAppServices* host = db->appServices();
  return host ? host->findFile(pBtr->pathName(), db, kXRefDrawing) : OdString();
}

// Resolves the path, turns away what must not be read, then reads the file and records the
// outcome. A drawing already held for the same path is kept without a new read, so picking up a
// changed file takes an unload first.
OdResult OdDbXRefMan::load(OdDbBlockTableRecord* pBtr)
{
  if (!pBtr || !pBtr->isFromExternalReference() || !pBtr->database())
    return eInvalidInput;
  OdDbDatabase* host = pBtr->database();
  const OdString path = resolvePath(pBtr);
  if (path.isEmpty()) {
    withState(pBtr, [&](XrefState& s) {
      s.status = OdDb::kXrfFileNotFound;
      s.db.release();
      s.path = OdString();
      return 0;
    });
    return eFileNotFound;
  }
  // The path must match as well: with a.dwg held and the block now resolving to b.dwg, this is
  // false and b.dwg is read.
  const bool loaded = withState(pBtr, [&](XrefState& s) { return s.db && samePath(s.path, path); });
  if (loaded)
    return checkCircular(host, pBtr, eOk);
  // Tested after the loaded case, since a refused drawing has been dropped and would otherwise be
  // read and judged again on every load.
  const bool circular = withState(pBtr, [&](XrefState& s) { return s.circular && samePath(s.path, path); });
  if (circular)
    return eInvalidInput;
  // A drawing cannot hold itself.
  if (samePath(path, host->getFilename())) {
    withState(pBtr, [&](XrefState& s) {
      s.status = OdDb::kXrfUnresolved;
      return 0;
    });
    return eInvalidInput;
  }
  // Only a drawing file: a device or a pipe a drawing names would never end or never come.
  struct stat info;
  // stat follows links, so a link to a regular file passes, while a directory or a link to a
  // device does not.
  if (::stat(path.toUtf8().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    withState(pBtr, [&](XrefState& s) {
      s.status = OdDb::kXrfUnresolved;
      s.db.release();
      s.path = path;
      return 0;
    });
    return eFileAccessErr;
  }
  OdDbDatabasePtr xdb;
  OdResult res = eOk;
  try {
    // The services cannot be null here, as the path would have been empty without them. The
    // qualified name calls the base class's own reader even where the application overrides
    // readFile.
    xdb = host->appServices()->OdDbHostAppServices::readFile(path);
  } catch (const OdError& e) {
    // Only OdError becomes a result; any other exception leaves load with the state as it was
    // before the read.
    res = e.code();
  }
  if (xdb.isNull() && res == eOk)
    res = eFileAccessErr;
  // A failed read is stored too: the drawing is null, so the next load tries the file again.
  // Clearing both flags has a newly read drawing judged afresh.
  withState(pBtr, [&](XrefState& s) {
    s.status = xdb ? OdDb::kXrfResolved : OdDb::kXrfUnresolved;
    s.db = xdb;
    s.path = path;
    s.circular = false;
    s.checked = false;
    return 0;
  });
  return xdb ? checkCircular(host, pBtr, res) : res;
}

// A loaded reference that leads back to its own file is refused, as the application judges it;
// one loaded while that judgement ran (its graph loads references itself) is judged on its next
// load.
static OdResult checkCircular(OdDbDatabase* host, OdDbBlockTableRecord* pBtr, OdResult loaded)
{
  CVyDbExtension* extension = GetVyDbExtension();
  if (!extension || t_checkingCircular || withState(pBtr, [](XrefState& s) { return s.checked; }))
    return loaded;
  bool refused = false;
  t_checkingCircular = true;
  try {
    // Called without the registry lock, because the application may load references of its own and
    // take as long as it needs.
    refused = extension->XrefHasCircularReference(host, pBtr);
  } catch (...) {
    // Reset on this way out too, or this thread would skip the test for every later load.
    t_checkingCircular = false;
    throw;
  }
  t_checkingCircular = false;
  // Takes over the refused drawing so that its last release comes after withState has let go of
  // the lock.
  OdDbDatabasePtr dropped;
  withState(pBtr, [&](XrefState& s) {
    s.checked = true;
    if (refused) {
      s.status = OdDb::kXrfUnresolved;
      dropped = s.db;
      s.db.release();
      s.circular = true;
    }
    return 0;
  });
  return refused ? eInvalidInput : loaded;
}

// Tries every id even after a failure and returns the first error: results of eOk, eFileNotFound,
// eInvalidInput give eFileNotFound. An id from another drawing, or of no reference block, counts
// as eInvalidInput.
OdResult OdDbXRefMan::load(OdDbDatabase* pDb, const OdDbObjectIdArray& btrIds)
{
  if (!pDb)
    return eNoDatabase;
  OdResult first = eOk;
  for (const OdDbObjectId& id : btrIds) {
    OdDbBlockTableRecordPtr btr = xrefBlock(id);
    const OdResult res = btr && btr->database() == pDb ? load(btr) : eInvalidInput;
    if (first == eOk)
      first = res;
  }
  return first;
}

// Returns how many references failed, so three blocks with one missing file give 1. Zero also
// stands for a null drawing or one without references. Only the drawing's own blocks are walked,
// not those inside what they load.
int OdDbXRefMan::loadAll(OdDbDatabase* pDb)
{
  int failed = 0;
  if (!pDb)
    return failed;
  for (const OdDbObjectId& id : xrefBlocksOf(pDb))
    if (OdDbBlockTableRecordPtr btr = xrefBlock(id))
      failed += load(btr) == eOk ? 0 : 1;
  return failed;
}

// Drops this hold on the drawing but keeps the entry, so the overlay flag and a circular verdict
// outlast it. With no drawing held, the next load reads the file again.
OdResult OdDbXRefMan::unload(OdDbBlockTableRecord* pBtr)
{
  if (!pBtr || !pBtr->isFromExternalReference() || !pBtr->database())
    return eInvalidInput;
  withState(pBtr, [&](XrefState& s) {
    s.db.release();
    s.status = OdDb::kXrfUnloaded;
    return 0;
  });
  return eOk;
}

OdResult OdDbXRefMan::detach(OdDbBlockTableRecord* pBtr)
{
  if (!pBtr || !pBtr->isFromExternalReference() || !pBtr->database())
    return eInvalidInput;
  // The ids are gathered before anything is erased, and the references go before the block they
  // point to.
  OdDbObjectIdArray refs;
  pBtr->getBlockReferenceIds(refs);
  for (const OdDbObjectId& id : refs)
    if (OdDbObjectPtr ref = id.openObject(OdDb::kForWrite))
      ref->erase();
  // Drawing and handle are taken while the record is still whole; they are the key to its state
  // after the erase.
  OdDbDatabase* db = pBtr->database();
  const OdUInt64 handle = pBtr->objectId().getHandle().value();
  // The caller may have opened the record only for reading, and erasing needs it open for writing.
  if (!pBtr->isWriteEnabled())
    pBtr->upgradeOpen();
  pBtr->erase();
  // Declared outside the locked block, so the loaded drawing is released after the lock.
  OdDbDatabasePtr dropped;
  {
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    // Looked up by hand, since withState would create the very entry that is to be removed.
    auto it = registry().byDb.find(db);
    if (it != registry().byDb.end()) {
      auto s = it->second.find(handle);
      if (s != it->second.end()) {
        dropped = s->second.db;
        it->second.erase(s);
      }
    }
  }
  return eOk;
}

OdDb::XrefStatus OdDbXRefMan::status(const OdDbBlockTableRecord* pBtr)
{
  if (!pBtr || !pBtr->isFromExternalReference() || !pBtr->database())
    return OdDb::kXrfNotAnXref;
  return withState(pBtr, [](XrefState& s) { return s.status; });
}

// Never loads anything: null before a successful load, after an unload and after a circular
// refusal.
OdDbDatabasePtr OdDbXRefMan::xrefDatabase(const OdDbBlockTableRecord* pBtr)
{
  if (!pBtr || !pBtr->isFromExternalReference() || !pBtr->database())
    return OdDbDatabasePtr();
  return withState(pBtr, [](XrefState& s) { return s.db; });
}

// ---------------------------------------------------------------------------------------------
OdDbObjectId OdDbXRefManExt::addNewXRefDefBlock(OdDbDatabase* pDb, const OdString& pathName,
                                                const OdString& blockName, bool overlaid, const OdString&,
                                                OdDbBlockTableRecord** ppBtr)
{
  // Bad arguments and a name already taken are thrown as OdError, unlike the result codes of
  // OdDbXRefMan. The new block is only defined here; its file is not read until something loads
  // it.
  if (!pDb)
    throw OdError(eNoDatabase);
  if (pathName.isEmpty() || blockName.isEmpty())
    throw OdError(eInvalidInput);
  OdDbBlockTablePtr table = pDb->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  if (table->has(blockName))
    throw OdError(eDuplicateRecordName);
  OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::createObject();
  btr->setName(blockName);
  btr->setPathName(pathName);
  const OdDbObjectId id = table->add(btr);
  // Must follow the add: the state is found by the record's drawing and handle, which it has once
  // it lies in the table.
  withState(btr, [&](XrefState& s) {
    s.overlaid = overlaid;
    return 0;
  });
  if (ppBtr) {
    // This extra count belongs to the caller, who must release it; the local pointer gives up its
    // own on return.
    btr->addRef();
    *ppBtr = btr.get();
  }
  return id;
}

// Loads the reference if needed, so a call may read a file. The ids belong to the loaded drawing,
// not to the host, and go one level down only. On failure the list is left empty.
void OdDbXRefManExt::getNestedXRefIds(OdDbBlockTableRecord* pBtr, OdDbObjectIdArray& ids)
{
  ids.clear();
  if (!pBtr || OdDbXRefMan::load(pBtr) != eOk)
    return;
  OdDbDatabasePtr xdb = OdDbXRefMan::xrefDatabase(pBtr);
  if (xdb)
    for (const OdDbObjectId& id : xrefBlocksOf(xdb))
      ids.append(id);
}

bool OdDbXRefManExt::isOverlaid(const OdDbBlockTableRecord* pBtr)
{
  if (!pBtr || !pBtr->isFromExternalReference() || !pBtr->database())
    return false;
  return withState(pBtr, [](XrefState& s) { return s.overlaid; });
}

// ---------------------------------------------------------------------------------------------
bool OdDbXrefGraphNode::isNested() const
{
  if (m_root)
    return false;
  // One link from the root is enough to be direct. With root to A and A to B, B is nested; add a
  // link from root to B and it no longer is.
  for (const OdDbXrefGraphNode* n : m_in)
    if (n->m_root)
      return false;
  return true;
}

OdResult OdDbXrefGraph::getFrom(OdDbDatabase* pDb, OdDbXrefGraph& graph, bool includeGhosts)
{
  graph.reset();
  if (!pDb)
    return eNoDatabase;
  auto root = std::make_unique<OdDbXrefGraphNode>();
  root->m_root = true;
  root->m_name = pDb->getFilename();
  root->m_path = pDb->getFilename();
  root->m_db = OdDbDatabasePtr(pDb);
  root->m_status = OdDb::kXrfResolved;
  // Nodes are held by pointer, so the raw links between them stay good while this list grows.
  graph.m_nodes.push_back(std::move(root));
  // Breadth first over the loaded drawings; a drawing met again (by its file) is the same node,
  // which is walked once it has a loaded drawing from any of the blocks that name it.
  std::vector<OdDbXrefGraphNode*> queue{graph.m_nodes.front().get()};
  std::set<const OdDbXrefGraphNode*> walked;
  // Walked by index because the loop appends to the queue, which would invalidate iterators.
  for (std::size_t at = 0; at < queue.size(); ++at) {
    OdDbXrefGraphNode* from = queue[at];
    OdDbDatabase* db = from->m_db.get();
    // The null test comes first, so a node without a drawing is not marked as walked and can be
    // queued again once one turns up.
    if (!db || !walked.insert(from).second)
      continue;
    for (const OdDbObjectId& id : xrefBlocksOf(db)) {
      OdDbBlockTableRecordPtr btr = xrefBlock(id);
      if (!btr)
        continue;
      OdDbObjectIdArray refs;
      btr->getBlockReferenceIds(refs);
      // A block nobody inserted is a ghost: unless ghosts are wanted, neither it nor its file is
      // touched.
      if (refs.isEmpty() && !includeGhosts)
        continue;
      OdDbXRefMan::load(btr);
      const OdString path = OdDbXRefMan::resolvePath(btr);
      OdDbXrefGraphNode* to = nullptr;
      // The root is in this list under its own file name, so a reference back to the host links to
      // the root instead of adding a node. Blocks without a resolved path are matched by name,
      // ignoring case, among the nodes not found.
      for (const auto& n : graph.m_nodes)
        if ((samePath(n->m_path, path) || (path.isEmpty() && n->m_name.iCompare(btr->getName()) == 0 &&
                                           n->m_status == OdDb::kXrfFileNotFound)))
          to = n.get();
      if (!to) {
        auto node = std::make_unique<OdDbXrefGraphNode>();
        node->m_name = btr->getName();
        node->m_path = path;
        node->m_btrId = id;
        node->m_db = OdDbXRefMan::xrefDatabase(btr);
        // A ghost shows as unreferenced whatever its load gave, so hasUnresolved does not count
        // one with a missing file.
        node->m_status = refs.isEmpty() ? OdDb::kXrfUnreferenced : OdDbXRefMan::status(btr);
        to = node.get();
        graph.m_nodes.push_back(std::move(node));
        queue.push_back(to);
      } else if (!to->m_db) {
        if (OdDbDatabasePtr loaded = OdDbXRefMan::xrefDatabase(btr)) {
          to->m_db = loaded;
          queue.push_back(to);
        }
      }
      // Two blocks of one drawing may name the same file; the link is still made once, in both
      // directions together.
      if (std::find(from->m_out.begin(), from->m_out.end(), to) == from->m_out.end()) {
        from->m_out.push_back(to);
        to->m_in.push_back(from);
      }
    }
  }
  return eOk;
}

OdDbXrefGraphNode* OdDbXrefGraph::xrefNode(const OdDbObjectId& btrId) const
{
  // A node keeps the id of the block that first led to it; another block naming the same file is
  // not found by its id.
  for (const auto& n : m_nodes)
    if (!n->m_root && n->m_btrId == btrId)
      return n.get();
  return nullptr;
}
OdDbXrefGraphNode* OdDbXrefGraph::xrefNode(const OdString& name) const
{
  for (const auto& n : m_nodes)
    if (!n->m_root && n->m_name.iCompare(name) == 0)
      return n.get();
  return nullptr;
}
OdDbXrefGraphNode* OdDbXrefGraph::xrefNode(const OdDbDatabase* pDb) const
{
  // Unlike the other two lookups this one can return the root. A null drawing matches nothing,
  // though unloaded nodes hold null as well.
  for (const auto& n : m_nodes)
    if (pDb && n->m_db.get() == pDb)
      return n.get();
  return nullptr;
}
bool OdDbXrefGraph::hasUnresolved() const
{
  for (const auto& n : m_nodes)
    if (n->m_status == OdDb::kXrfFileNotFound || n->m_status == OdDb::kXrfUnresolved)
      return true;
  return false;
}
