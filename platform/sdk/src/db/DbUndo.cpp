/*
 * Records database changes as framed bytes and replays them backwards to undo or redo them.
 * Changes go through writer() into m_writer, and closeGroup hands the finished bytes to the
 * controller. undo() pops a group and replays it; meanwhile the replay writes the opposite
 * records, its mirror, which becomes a redo step. redo() replays that step and its mirror goes
 * back to the controller. Recording and replaying share m_writer, so a pending group must be
 * closed or moved away before a replay starts. The container helpers record and reverse single
 * list entries through the same frames.
 */
#include <algorithm>
#include <cstring>
#include "DbExtension.h"
#include <vector>

#include "DbDatabase.h"
#include "DbDatabaseReactor.h"
#include "DbImpl.h"
#include "DbObjectReactor.h"
#include "DbUndoController.h"
#include "MemoryStream.h"

// Undo groups are sequences of framed records: kind (8 bits), the object's handle (64 bits, 0 for
// the database), the body's length (32 bits), the body. A reader that cannot use a record (its
// class is unknown, its object gone) skips it whole. Containers keep their entries in partial
// records of the one entry added or removed, so that a step's size does not grow with them.

bool OdDbUndoHandleSet::insert(OdUInt64 handle)
{
  if (std::find(m_inPlace, m_inPlace + m_count, handle) != m_inPlace + m_count)
    return false;
  if (m_count < kInPlace) {
    m_inPlace[m_count++] = handle;
    return true;
  }
  return m_more.insert(handle).second;
}

void OdDbUndoHandleSet::insertAll(const OdDbUndoHandleSet& other)
{
  for (std::size_t i = 0; i < other.m_count; ++i)
    insert(other.m_inPlace[i]);
  for (OdUInt64 handle : other.m_more)
    insert(handle);
}

OdDbUndoGroupWriter::OdDbUndoGroupWriter(OdDbDatabase* pDb)
  : m_filer(OdDbMemoryFiler::createNew(OdDbFiler::kUndoFiler, pDb))
{}

// Counts written bytes, so a frame with an empty body already makes the group non-empty.
bool OdDbUndoGroupWriter::isEmpty() const { return m_filer->stream()->length() == 0; }

void OdDbUndoGroupWriter::beginFrame(FrameKind kind, const OdDbHandle& handle)
{
  // Frames do not nest: starting one ends the one before it.
  closeFrame();
  // The header in one write, low byte first; closeFrame puts the body's length in place.
  constexpr OdUInt32 kHeader = 13;
  OdUInt8 bytes[kHeader] = {};
  bytes[0] = kind;
  // Shifts the handle out a byte at a time: 0x1A2B puts 2B in bytes[1] and 1A in bytes[2]. Replay
  // reads it back with rdUInt64.
  OdUInt64 value = handle.value();
  for (int i = 1; i <= 8; ++i, value >>= 8)
    bytes[i] = static_cast<OdUInt8>(value & 0xFF);
  const OdUInt64 start = m_filer->tell();
  m_filer->wrBytes(bytes, kHeader);
  // The length follows 1 byte of kind and 8 of handle. For a frame at 100 it sits at 109 and the
  // body starts at 113.
  m_lengthPos = start + 9;
  m_bodyStart = start + kHeader;
  m_frameOpen = true;
}

void OdDbUndoGroupWriter::closeFrame()
{
  if (!m_frameOpen)
    return;
  // An empty body (an append's record has none) leaves the zero that beginFrame wrote.
  const OdUInt64 end = m_filer->tell();
  if (end != m_bodyStart) {
    // Goes back to fill in the length, then returns to the end so that the next frame does not
    // overwrite this body.
    m_filer->seek(static_cast<OdInt64>(m_lengthPos));
    m_filer->wrUInt32(static_cast<OdUInt32>(end - m_bodyStart));
    m_filer->seek(static_cast<OdInt64>(end));
  }
  m_frameOpen = false;
}

// The stream still belongs to the writer's filer, so use or copy the bytes before the writer is
// reset or destroyed.
OdStreamBuf* OdDbUndoGroupWriter::finish()
{
  closeFrame();
  OdStreamBuf* stream = m_filer->stream();
  stream->seek(0, OdDb::kSeekFromStart);
  return stream;
}

// Makes the writer ready for another group while keeping its filer. The handle set must be emptied
// too, or the next group would skip snapshots it needs.
void OdDbUndoGroupWriter::reset()
{
  m_filer->reset();
  m_frameOpen = false;
  m_lengthPos = m_bodyStart = 0;
  m_snapshotted = OdDbUndoHandleSet();
}

bool OdDbUndoGroupWriter::frameOpen() const { return m_frameOpen; }

// ---------------------------------------------------------------------------------------------
bool OdDbDatabaseImpl::recording() const
{
  // A transaction records whatever the undo settings, so that it can be aborted.
  return (!m_recordingDisabled && (m_groupOpen || m_replaying > 0)) || !m_txOuter.empty();
}

// Creates the writer on first use, taking the spare one left by closeGroup if there is one.
OdDbUndoGroupWriter* OdDbDatabaseImpl::writer()
{
  if (!m_writer)
    m_writer = m_spareWriter ? std::move(m_spareWriter) : std::make_unique<OdDbUndoGroupWriter>(m_self);
  return m_writer.get();
}

// A new change makes the stored redo steps invalid, since they lead on from a state that no longer
// exists. A replay's own writes must not clear them.
void OdDbDatabaseImpl::noteWrite()
{
  if (m_replaying == 0)
    m_redo.clear();
}

void OdDbDatabaseImpl::recordSnapshot(OdDbObject* pObject)
{
  OdDbObjectImpl* impl = OdDbObjectImpl::of(pObject);
  OdDbUndoGroupWriter* w = writer();
  // One snapshot per object and group is enough: the first holds the state from before the group's
  // later changes.
  if (!w->snapshotted().insert(impl->m_handle.value()))
    return;
  noteWrite();
  w->beginFrame(OdDbUndoGroupWriter::kSnapshot, impl->m_handle);
  OdDbDwgFiler* f = w->filer();
  // applyFrame reads these back in the same order: class tag, erased flag, object data.
  f->wrClassTag(pObject->isA());
  f->wrBool(impl->m_erased);
  pObject->dwgOut(f);
  w->closeFrame();
}

void OdDbDatabaseImpl::recordPartial(OdDbObject* pObject)
{
  noteWrite();
  const bool isDatabase = pObject == static_cast<OdDbObject*>(m_self);
  // Leaves the frame open: the caller writes the body through undoFiler(), and the next beginFrame
  // or closeFrame sets its length.
  writer()->beginFrame(OdDbUndoGroupWriter::kPartial,
                       isDatabase ? OdDbHandle() : OdDbObjectImpl::of(pObject)->m_handle);
}

void OdDbDatabaseImpl::recordAppended(OdDbObject* pObject)
{
  if (!recording())
    return;
  OdDbObjectImpl* impl = OdDbObjectImpl::of(pObject);
  OdDbUndoGroupWriter* w = writer();
  noteWrite();
  // Changes later in the same group need no snapshot: undoing the append takes them all back.
  w->snapshotted().insert(impl->m_handle.value());
  w->beginFrame(OdDbUndoGroupWriter::kAppended, impl->m_handle);
  w->closeFrame();
}

void OdDbDatabaseImpl::closeGroup()
{
  // No writer means nothing was recorded since the last group, and no step is pushed. m_groupOpen
  // is left as it is.
  if (!m_writer)
    return;
  std::unique_ptr<OdDbUndoGroupWriter> group = std::move(m_writer);
  if (!group->isEmpty()) {
    OdStreamBuf* stream = group->finish();
    controller()->pushData(stream, static_cast<OdUInt32>(stream->length()), 0);
  }
  // The controller keeps a copy of the bytes.
  group->reset();
  m_spareWriter = std::move(group);
}

namespace
{
struct Frame
{
  OdUInt8 kind;
  OdDbHandle handle;
  OdUInt64 start;
  OdUInt32 length;
};

std::vector<OdUInt8> bytesOf(OdStreamBuf* stream)
{
  std::vector<OdUInt8> bytes(static_cast<size_t>(stream->length()));
  stream->seek(0, OdDb::kSeekFromStart);
  if (!bytes.empty())
    stream->getBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
  return bytes;
}

// Raises the replay depth for a scope and lowers it again even when an exception leaves that
// scope.
struct ReplayGuard
{
  explicit ReplayGuard(int& depth) : m_depth(depth) { ++m_depth; }
  ~ReplayGuard() { --m_depth; }
  int& m_depth;
};
} // namespace

void OdDbDatabaseImpl::notifyUndone(OdDbObject* pObject)
{
  forEachReactor([&](OdDbDatabaseReactor* r) { r->objectModified(m_self, pObject); });
  const OdDbObjectImpl* impl = OdDbObjectImpl::of(pObject);
  // Loops over a copy, because a reactor may add or remove reactors while it is being called.
  for (OdDbObjectReactor* r : std::vector<OdDbObjectReactor*>(impl->reactors()))
    r->modifyUndone(pObject);
}

// Reverses one record and writes its opposite into m_writer, which replay has set up as the mirror
// group. The reader must stand at the start of the record's body.
void OdDbDatabaseImpl::applyFrame(OdDbDwgFiler* pReader, OdUInt8 kind, const OdDbHandle& handle,
                                  OdUInt32 length)
{
  // A zero handle stands for the database itself, as recordPartial writes it.
  OdDbObject* obj = handle.isNull() ? static_cast<OdDbObject*>(m_self) : objectAt(handle);
  if (!obj)
    return;
  OdDbObjectPtr keep(obj);
  OdDbObjectImpl* impl = OdDbObjectImpl::of(obj);
  switch (kind) {
  case OdDbUndoGroupWriter::kSnapshot: {
    if (!pReader->rdClassTag())
      return;
    const bool erased = pReader->rdBool();
    recordSnapshot(obj); // the mirror: the state this restore replaces
    const bool wasErased = impl->m_erased;
    // The flags hold only during dwgIn and are cleared on both ways out, or the object would go on
    // looking as if it were being restored.
    impl->m_undoing = impl->m_restoring = true;
    try {
      obj->dwgIn(pReader);
    } catch (...) {
      impl->m_undoing = impl->m_restoring = false;
      throw;
    }
    impl->m_undoing = impl->m_restoring = false;
    impl->m_erased = erased;
    if (CVyDbExtension* extension = GetVyDbExtension())
      extension->OnObjectModified(m_self, obj);
    forEachReactor([&](OdDbDatabaseReactor* r) { r->objectModified(m_self, obj); });
    for (OdDbObjectReactor* r : std::vector<OdDbObjectReactor*>(impl->reactors()))
      r->modifyUndone(obj);
    // Reactors hear of an erase or unerase only when the flag really changed.
    if (wasErased != erased) {
      forEachReactor([&](OdDbDatabaseReactor* r) { r->objectErased(m_self, obj, erased); });
      for (OdDbObjectReactor* r : std::vector<OdDbObjectReactor*>(impl->reactors()))
        r->erased(obj, erased);
    }
    break;
  }
  case OdDbUndoGroupWriter::kAppended: {
    // Undoing an append only marks the object and tells the reactors. The record written here lets
    // a redo bring the same object back.
    OdDbUndoGroupWriter* w = writer();
    w->beginFrame(OdDbUndoGroupWriter::kUnappended, handle);
    w->closeFrame();
    impl->m_unappended = true;
    forEachReactor([&](OdDbDatabaseReactor* r) { r->objectUnAppended(m_self, obj); });
    for (OdDbObjectReactor* r : std::vector<OdDbObjectReactor*>(impl->reactors()))
      r->unappended(obj);
    break;
  }
  case OdDbUndoGroupWriter::kUnappended: {
    OdDbUndoGroupWriter* w = writer();
    // As in recordAppended: undoing the new append record takes later changes back too, so they
    // need no snapshot.
    w->snapshotted().insert(handle.value());
    w->beginFrame(OdDbUndoGroupWriter::kAppended, handle);
    w->closeFrame();
    impl->m_unappended = false;
    forEachReactor([&](OdDbDatabaseReactor* r) { r->objectReAppended(m_self, obj); });
    for (OdDbObjectReactor* r : std::vector<OdDbObjectReactor*>(impl->reactors()))
      r->reappended(obj);
    break;
  }
  case OdDbUndoGroupWriter::kPartial: {
    if (length == 0)
      return; // opened by a change that wrote nothing
    // The tag names the class that wrote the record, so that applyPartialUndo can pass it to the
    // level that understands it.
    OdRxClass* cls = pReader->rdClassTag();
    if (!cls)
      return;
    // The old value is put back, not simply false, in case the object was already undoing when
    // this record was reached.
    const bool wasUndoing = impl->m_undoing;
    impl->m_undoing = true;
    try {
      obj->applyPartialUndo(pReader, cls);
    } catch (...) {
      impl->m_undoing = wasUndoing;
      throw;
    }
    impl->m_undoing = wasUndoing;
    // Reactors are not told here; for list entries, oddbApplyIdEntry does that through
    // notifyUndone.
    if (CVyDbExtension* extension = GetVyDbExtension())
      extension->OnObjectModified(m_self, obj);
    break;
  }
  default:
    break;
  }
}

// Applies a group's records from last to first and stores the mirror: for redo when undoing, with
// the controller otherwise. This replaces m_writer, so callers must have emptied it first.
void OdDbDatabaseImpl::replay(OdStreamBuf* pGroup, bool undoing)
{
  OdDbMemoryFilerPtr reader = OdDbMemoryFiler::createNew(OdDbFiler::kUndoFiler, m_self);
  pGroup->seek(0, OdDb::kSeekFromStart);
  reader->setStream(pGroup);
  const OdUInt64 total = pGroup->length();

  // Frames can only be walked forwards, by their lengths, so a first pass notes where each one
  // starts.
  std::vector<Frame> frames;
  // 13 bytes is a full header; fewer left over at the end are not read as one.
  while (reader->tell() + 13 <= total) {
    Frame frame;
    frame.kind = reader->rdUInt8();
    frame.handle = OdDbHandle(reader->rdUInt64());
    const OdUInt32 length = reader->rdUInt32();
    frame.start = reader->tell();
    frame.length = length;
    if (frame.start + length > total)
      break; // a cut-off record: the ones before it still apply
    frames.push_back(frame);
    reader->seek(static_cast<OdInt64>(frame.start + length));
  }

  // What the replay writes is the opposite direction's group.
  m_writer.reset(new OdDbUndoGroupWriter(m_self));
  bool failed = false;
  OdError firstError(eOk);
  {
    ReplayGuard guard(m_replaying);
    // Backwards matters when a group holds two snapshots of an object, as after a merged
    // transaction. With states 0 and 1 saved and 2 current, it restores 1, then 0, while the
    // mirror keeps only 2.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
      reader->seek(static_cast<OdInt64>(it->start));
      try {
        applyFrame(reader, it->kind, it->handle, it->length);
      } catch (const OdError& e) {
        // One failing record does not stop the rest. The first error is kept and thrown after the
        // mirror has been stored.
        if (!failed)
          firstError = e;
        failed = true;
      }
    }
  }
  std::unique_ptr<OdDbUndoGroupWriter> mirror = std::move(m_writer);
  OdStreamBuf* stream = mirror->finish();
  if (undoing)
    m_redo.push_back(bytesOf(stream));
  else
    controller()->pushData(stream, static_cast<OdUInt32>(stream->length()), 0);
  if (failed)
    throw firstError;
}

// ---------------------------------------------------------------------------------------------
void oddbRecordIdEntry(OdDbObject* pContainer, OdRxClass* pTag, OdDbEntryUndo kind, const OdDbObjectId& id,
                       OdInt32 index)
{
  OdDbDatabase* db = pContainer->database();
  if (!db)
    return;
  // Replays write their mirrors without announcing a modification; the replay tells the reactors.
  pContainer->assertWriteEnabled(false, !pContainer->isUndoing());
  if (OdDbDwgFiler* filer = db->undoFiler()) {
    // applyFrame reads the tag, then oddbApplyIdEntry reads kind, id and index, in this order.
    filer->wrClassTag(pTag);
    filer->wrInt16(kind);
    filer->wrSoftPointerId(id);
    filer->wrInt32(index);
  }
}

OdDbObjectId oddbAppendOwnedObject(OdDbObject* pContainer, OdRxClass* pTag, OdDbObjectIdArray& ids,
                                   OdDbObject* pObject)
{
  // The checks come before addObject, so a refused call leaves both the database and the list
  // unchanged.
  if (!pObject)
    throw OdError(eNullObjectPointer);
  if (pObject->isDBRO())
    throw OdError(eAlreadyInDb);
  OdDbDatabase* db = pContainer->database();
  if (!db || !pContainer->isDBRO())
    throw OdError(eNoDatabase);
  if (!pContainer->isWriteEnabled())
    throw OdError(eNotOpenForWrite);
  const OdDbObjectId id =
    OdDbDatabaseImpl::of(db)->addObject(pObject, pContainer->objectId(), OdDbHandle(), [&](const OdDbObjectId& newId) {
      // The list has not grown yet, so its size is the index the new entry will get: 4 for a list
      // of four.
      oddbRecordIdEntry(pContainer, pTag, kEntryUndoRemove, newId, static_cast<OdInt32>(ids.size()));
    });
  ids.append(id);
  return id;
}

OdDbObjectId oddbInsertOwnedObject(OdDbObject* pContainer, OdRxClass* pTag, OdDbObjectIdArray& ids,
                                   OdDbObject* pObject, unsigned int index)
{
  if (!pObject)
    throw OdError(eNullObjectPointer);
  if (pObject->isDBRO())
    throw OdError(eAlreadyInDb);
  OdDbDatabase* db = pContainer->database();
  if (!db || !pContainer->isDBRO())
    throw OdError(eNoDatabase);
  if (!pContainer->isWriteEnabled())
    throw OdError(eNotOpenForWrite);
  // An index past the end means append: 9 in a list of four becomes 4.
  const unsigned int at = std::min(index, static_cast<unsigned int>(ids.size()));
  const OdDbObjectId id =
    OdDbDatabaseImpl::of(db)->addObject(pObject, pContainer->objectId(), OdDbHandle(), [&](const OdDbObjectId& newId) {
      oddbRecordIdEntry(pContainer, pTag, kEntryUndoRemove, newId, static_cast<OdInt32>(at));
    });
  ids.insertAt(at, id);
  return id;
}

// Reverses one entry record and writes the opposite one. An entry appended at 4 was recorded as
// remove at 4; undoing it records insert at 4 and removes it, and redo puts it back at 4.
void oddbApplyIdEntry(OdDbObject* pContainer, OdRxClass* pTag, OdDbObjectIdArray& ids, OdDbDwgFiler* pFiler)
{
  const OdInt16 kind = pFiler->rdInt16();
  const OdDbObjectId id = pFiler->rdSoftPointerId();
  const OdInt32 index = pFiler->rdInt32();
  const OdInt32 size = static_cast<OdInt32>(ids.size());
  // The index finds the entry at once; a list changed otherwise is searched from its end, where
  // the newest entries are.
  OdInt32 at = index >= 0 && index < size && ids[index] == id ? index : -1;
  for (OdInt32 i = size - 1; at < 0 && i >= 0; --i) {
    if (ids[i] == id)
      at = i;
  }
  switch (kind) {
  case kEntryUndoRemove:
    if (at < 0)
      return; // already gone: nothing to take back
    oddbRecordIdEntry(pContainer, pTag, kEntryUndoInsert, id, at);
    ids.removeAt(static_cast<unsigned int>(at));
    break;
  case kEntryUndoInsert:
    // Skips an entry that is already in the list, which would otherwise appear twice.
    if (at >= 0 || id.isNull())
      return;
    // If the list has become shorter than the recorded index, the entry goes to the end.
    at = index >= 0 && index <= size ? index : size;
    oddbRecordIdEntry(pContainer, pTag, kEntryUndoRemove, id, at);
    ids.insertAt(static_cast<unsigned int>(at), id);
    break;
  default:
    throw OdError(eNotApplicable);
  }
  // Reached only when the list changed; the early returns above tell the reactors nothing.
  if (OdDbDatabase* db = pContainer->database())
    OdDbDatabaseImpl::of(db)->notifyUndone(pContainer);
}

// ---------------------------------------------------------------------------------------------
void OdDbDatabase::startUndoRecord()
{
  OdDbDatabaseImpl* d = m_pDbImpl;
  // Replayed code may call this too; it must not close the mirror group being written.
  if (d->m_replaying > 0)
    return;
  // Inside a block, further calls stay in the open group, so the block is undone as one step.
  if (d->m_blockDepth > 0 && d->m_groupOpen)
    return;
  if (!d->m_txOuter.empty()) {
    // The open transaction's changes stay together; they join the group when it ends.
    d->m_groupOpen = true;
    return;
  }
  // Pushes the previous step first. A step therefore ends when the next begins, or when undo or
  // redo needs it.
  d->closeGroup();
  d->m_groupOpen = true;
}

// Returns null when nothing is being recorded, so callers must test the result before writing.
OdDbDwgFiler* OdDbDatabase::undoFiler()
{
  OdDbDatabaseImpl* d = m_pDbImpl;
  if (!d->recording())
    return nullptr;
  OdDbUndoGroupWriter* w = d->writer();
  // Data written without a record opened first still gets a frame of its own.
  if (!w->frameOpen())
    d->recordPartial(this);
  return w->filer();
}

bool OdDbDatabase::isUndoBlockStarted() const { return m_pDbImpl->m_blockDepth > 0; }

// Affects ordinary groups only: an open transaction still records, as recording() shows.
void OdDbDatabase::disableUndoRecording(bool disable) { m_pDbImpl->m_recordingDisabled = disable; }

bool OdDbDatabase::isUndoRecordingDisabled() const { return m_pDbImpl->m_recordingDisabled; }

void OdDbDatabase::blockUndoRecording(bool begin)
{
  OdDbDatabaseImpl* d = m_pDbImpl;
  if (begin) {
    // Blocks nest by counting, so only the outermost begin calls startUndoRecord. An end without a
    // begin is ignored.
    if (d->m_blockDepth++ == 0)
      startUndoRecord();
  } else if (d->m_blockDepth > 0) {
    --d->m_blockDepth;
  }
}

bool OdDbDatabase::isUndoGroupEmpty() const
{
  OdDbDatabaseImpl* d = m_pDbImpl;
  return !d->m_writer || d->m_writer->isEmpty();
}

bool OdDbDatabase::hasUndo() const
{
  OdDbDatabaseImpl* d = m_pDbImpl;
  // Changes not yet handed to the controller count too, since undo() closes the group before it
  // looks there.
  if (d->m_writer && !d->m_writer->isEmpty())
    return true;
  return d->m_controller && d->m_controller->hasData();
}

bool OdDbDatabase::hasRedo() const { return !m_pDbImpl->m_redo.empty(); }

void OdDbDatabase::undo()
{
  OdDbDatabaseImpl* d = m_pDbImpl;
  if (d->m_replaying > 0)
    throw OdError(eInvalidOpenState); // no undo from inside a replay
  if (!d->m_txOuter.empty())
    throw OdError(eInvalidOpenState); // a transaction is open: abort or end it first
  // Pushes the pending changes first, so that they are the step undone.
  d->closeGroup();
  OdDbUndoController* controller = d->controller();
  if (!controller->hasData())
    return;
  OdSmartPtr<OdMemoryStream> group = OdMemoryStream::createNew();
  controller->popData(group);
  d->replay(group, true);
}

void OdDbDatabase::redo()
{
  OdDbDatabaseImpl* d = m_pDbImpl;
  if (d->m_replaying > 0 || !d->m_txOuter.empty())
    throw OdError(eInvalidOpenState);
  if (d->m_redo.empty())
    return;
  d->closeGroup();
  // The step is taken off before the replay, so it is gone even if the replay throws.
  std::vector<OdUInt8> bytes = std::move(d->m_redo.back());
  d->m_redo.pop_back();
  OdSmartPtr<OdMemoryStream> group = OdMemoryStream::createNew();
  if (!bytes.empty())
    group->putBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
  // With false, the mirror goes to the controller, which makes the redone step undoable again.
  d->replay(group, false);
}

void OdDbDatabase::clearUndo()
{
  OdDbDatabaseImpl* d = m_pDbImpl;
  d->m_writer.reset();
  d->m_redo.clear();
  if (d->m_controller)
    d->m_controller->clearData();
}

OdDbUndoController* OdDbDatabase::undoController() const { return m_pDbImpl->controller(); }

void OdDbDatabase::applyPartialUndo(OdDbDwgFiler* pFiler, OdRxClass* pClass)
{
  // Handles only records tagged with this class; the base class gets the others.
  if (pClass != OdDbDatabase::desc()) {
    OdDbObject::applyPartialUndo(pFiler, pClass);
    return;
  }
  const OdInt16 id = pFiler->rdInt16();
  if (id == kUndoIdCurrentLayout) {
    setCurrentLayout(pFiler->rdSoftPointerId());
    return;
  }
  // The remaining ids are header rows, strictly between the two bounds. An id outside them is
  // ignored, and replay finds the next frame by its own start.
  if (id > kHvRowNone && id < kHvRowEnd)
    m_pDbImpl->restoreHeaderRow(pFiler, id);
}
