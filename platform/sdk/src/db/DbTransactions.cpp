// Transactions: each records its changes into an undo group of its own, set apart from the open
// group. Ending one adds its records to the group around it; aborting replays them backwards.

#include <vector>

#include "DbDatabase.h"
#include "DbImpl.h"
#include "DbMemoryFiler.h"

namespace
{
std::vector<OdUInt8> bytesOf(OdStreamBuf* stream)
{
  // The size is the whole stream's, wherever its position was; reading leaves the position at the
  // end.
  std::vector<OdUInt8> bytes(static_cast<std::size_t>(stream->length()));
  stream->seek(0, OdDb::kSeekFromStart);
  if (!bytes.empty())
    stream->getBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
  return bytes;
}
} // namespace

void OdDbDatabase::startTransaction()
{
  OdDbDatabaseImpl* d = m_pDbImpl;
  if (d->m_replaying > 0)
    throw OdError(eInvalidOpenState);
  // The frame's length must be filled in now, since this writer is set aside until the transaction
  // finishes.
  if (d->m_writer)
    d->m_writer->closeFrame();
  // A null writer is pushed too, so the stack's size is the nesting depth. The next record makes a
  // new writer.
  d->m_txOuter.push_back(std::move(d->m_writer));
}

void OdDbDatabase::endTransaction()
{
  OdDbDatabaseImpl* d = m_pDbImpl;
  if (d->m_txOuter.empty())
    throw OdError(eNoActiveTransactions);
  std::unique_ptr<OdDbUndoGroupWriter> inner = std::move(d->m_writer);
  std::unique_ptr<OdDbUndoGroupWriter> outer = std::move(d->m_txOuter.back());
  d->m_txOuter.pop_back();
  // If nothing around the transaction records, its changes stay but its records are dropped.
  const bool outerRecords = !d->m_txOuter.empty() || (!d->m_recordingDisabled && d->m_groupOpen);
  if (!inner || inner->isEmpty() || !outerRecords) {
    d->m_writer = std::move(outer);
    return;
  }
  // Nothing was recorded outside yet, so the inner writer simply takes that place.
  if (!outer) {
    d->m_writer = std::move(inner);
    return;
  }
  const std::vector<OdUInt8> bytes = bytesOf(inner->finish());
  outer->closeFrame();
  OdDbMemoryFiler* filer = static_cast<OdDbMemoryFiler*>(outer->filer());
  OdStreamBuf* stream = filer->stream();
  // The inner records are newer and must come last, because replay runs from the end.
  stream->seek(0, OdDb::kSeekFromEnd);
  if (!bytes.empty())
    stream->putBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
  // Objects saved inside count as saved in the merged group, so they get no second snapshot.
  outer->snapshotted().insertAll(inner->snapshotted());
  d->m_writer = std::move(outer);
}

void OdDbDatabase::abortTransaction()
{
  OdDbDatabaseImpl* d = m_pDbImpl;
  if (d->m_txOuter.empty())
    throw OdError(eNoActiveTransactions);
  std::unique_ptr<OdDbUndoGroupWriter> inner = std::move(d->m_writer);
  std::unique_ptr<OdDbUndoGroupWriter> outer = std::move(d->m_txOuter.back());
  d->m_txOuter.pop_back();
  if (!inner || inner->isEmpty()) {
    d->m_writer = std::move(outer);
    return;
  }
  // The replay's mirror would be a redo step; a rolled-back transaction leaves none.
  const std::size_t redoDepth = d->m_redo.size();
  try {
    d->replay(inner->finish(), true);
  } catch (...) {
    // Replay stores its mirror before it throws, so this path must trim it too.
    d->m_redo.resize(redoDepth);
    d->m_writer = std::move(outer);
    throw;
  }
  d->m_redo.resize(redoDepth);
  d->m_writer = std::move(outer);
}

int OdDbDatabase::numActiveTransactions() const { return static_cast<int>(m_pDbImpl->m_txOuter.size()); }
