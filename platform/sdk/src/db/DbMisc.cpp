/*
 * Implements three small services of the database: an undo store held in memory, the drawing's
 * summary information and the record of the last audit message. The undo store is a stack of byte
 * blocks with option flags, pushed from and popped into streams. Summary information is worked on
 * as a detached copy: fetch it with oddbGetSummaryInfo, change it, then hand it to
 * oddbPutSummaryInfo, which replaces the stored one. The audit part keeps one message at a time,
 * and each new one overwrites it.
 */
#include "DbAuditInfo.h"
#include "DbDatabase.h"
#include "DbImpl.h"
#include "DbUndoController.h"
#include "OdStreamBuf.h"
#include "RxInit.h"
#include "SummInfo.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbUndoControllerRecord, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbUndoController, OdRxObject)
ODRX_DEFINE_MEMBERS(OdDbMemoryUndoController, OdDbUndoController)
ODRX_DEFINE_MEMBERS(OdDbDatabaseSummaryInfo, OdRxObject)
ODRX_REGISTER_BUILTIN_CLASS(OdDbUndoControllerRecord, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdDbUndoController, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdDbMemoryUndoController, 2);
ODRX_REGISTER_BUILTIN_CLASS(OdDbDatabaseSummaryInfo, 1);

// ---------------------------------------------------------------------------------------------
namespace
{
class MemoryRecord : public OdDbUndoControllerRecord
{
public:
  OdUInt32 options() const override { return m_options; }
  OdUInt32 m_options = 0;
};

// Walks a copy of the options, newest first.
class MemoryRecordIterator : public OdRxIterator
{
public:
  bool done() const override { return m_index >= m_options.size(); }
  // Returns whether an element is available after the step, not whether a step was made: over two
  // records the first call gives true and the second false. The check at the top keeps the index
  // from running past the end.
  bool next() override
  {
    if (done())
      return false;
    ++m_index;
    return !done();
  }
  OdRxObjectPtr object() const override
  {
    if (done())
      throw OdError(OdString(L"Iterator done"), eIteratorDone);
    // Builds a new record at each call, so what the caller does with one does not affect the
    // iterator.
    OdSmartPtr<OdRxObjectImpl<MemoryRecord>> rec = OdRxObjectImpl<MemoryRecord>::createObject();
    rec->m_options = m_options[m_index];
    return OdRxObjectPtr(rec.get());
  }
  std::vector<OdUInt32> m_options;
  size_t m_index = 0;
};
} // namespace

void OdDbMemoryUndoController::pushData(OdStreamBuf* pStream, OdUInt32 size, OdUInt32 options)
{
  if (!pStream)
    throw OdError(eNullObjectPointer);
  Group group;
  group.options = options;
  // The buffer must have its full size before getBytes writes into it. The group joins the stack
  // only after the read, so a stream that throws leaves the stack as it was.
  group.data.resize(size);
  // A size of 0 does not touch the stream, but the group is still pushed and its options count as
  // a record.
  if (size)
    pStream->getBytes(group.data.data(), size);
  m_groups.push_back(std::move(group));
}

bool OdDbMemoryUndoController::hasData() const { return !m_groups.empty(); }

OdUInt32 OdDbMemoryUndoController::popData(OdStreamBuf* pStream)
{
  // The empty stack is tested before the stream, so popping too often gives eEndOfFile even with a
  // null stream.
  if (m_groups.empty())
    throw OdError(OdString(L"Unexpected end of file"), eEndOfFile);
  if (!pStream)
    throw OdError(eNullObjectPointer);
  Group group = std::move(m_groups.back());
  m_groups.pop_back();
  if (!group.data.empty())
    pStream->putBytes(group.data.data(), static_cast<OdUInt32>(group.data.size()));
  return group.options;
}

OdRxIteratorPtr OdDbMemoryUndoController::newRecordStackIterator() const
{
  OdSmartPtr<OdRxObjectImpl<MemoryRecordIterator>> it = OdRxObjectImpl<MemoryRecordIterator>::createObject();
  // Goes from the back so that records appear in the order popData would return them: options
  // pushed as 1, 2, 3 are listed as 3, 2, 1. Later pushes and pops do not alter an iterator
  // already handed out.
  for (auto g = m_groups.rbegin(); g != m_groups.rend(); ++g)
    it->m_options.push_back(g->options);
  return OdRxIteratorPtr(it.get());
}

void OdDbMemoryUndoController::clearData() { m_groups.clear(); }

// ---------------------------------------------------------------------------------------------
void OdDbDatabaseSummaryInfo::addCustomSummaryInfo(const OdString& key, const OdString& value)
{
  // A key that already exists keeps its position and gets the new value; only a new key is
  // appended.
  for (auto& entry : m_custom) {
    if (entry.first == key) {
      entry.second = value;
      return;
    }
  }
  m_custom.emplace_back(key, value);
}

void OdDbDatabaseSummaryInfo::getCustomSummaryInfo(int index, OdString& key, OdString& value) const
{
  if (index < 0 || index >= numCustomInfo())
    throw OdError_InvalidIndex();
  key = m_custom[index].first;
  value = m_custom[index].second;
}

void OdDbDatabaseSummaryInfo::setCustomSummaryInfo(int index, const OdString& key, const OdString& value)
{
  // With three entries, indexes 0 to 2 are valid. An entry cannot be appended this way.
  if (index < 0 || index >= numCustomInfo())
    throw OdError_InvalidIndex();
  m_custom[index] = {key, value};
}

bool OdDbDatabaseSummaryInfo::getCustomSummaryInfo(const OdString& key, OdString& value) const
{
  // The first entry with an equal key wins. When none matches, value is left as the caller passed
  // it.
  for (const auto& entry : m_custom) {
    if (entry.first == key) {
      value = entry.second;
      return true;
    }
  }
  return false;
}

void OdDbDatabaseSummaryInfo::deleteCustomSummaryInfo(int index)
{
  if (index < 0 || index >= numCustomInfo())
    throw OdError_InvalidIndex();
  // Entries behind the removed one move down by one index, so a loop that deletes several should
  // run from the end.
  m_custom.erase(m_custom.begin() + index);
}

OdDbDatabaseSummaryInfoPtr oddbGetSummaryInfo(OdDbDatabase* pDb)
{
  if (!pDb)
    throw OdError(eNoDatabase);
  const OdDbDatabaseSummaryInfo* stored = OdDbDatabaseImpl::of(pDb)->m_summary;
  OdDbDatabaseSummaryInfoPtr copy = OdRxObjectImpl<OdDbDatabaseSummaryInfo>::createObject();
  copy->setTitle(stored->getTitle());
  copy->setSubject(stored->getSubject());
  copy->setAuthor(stored->getAuthor());
  copy->setKeywords(stored->getKeywords());
  copy->setComments(stored->getComments());
  copy->setLastSavedBy(stored->getLastSavedBy());
  copy->setRevisionNumber(stored->getRevisionNumber());
  copy->setHyperlinkBase(stored->getHyperlinkBase());
  for (int i = 0; i < stored->numCustomInfo(); ++i) {
    OdString key, value;
    stored->getCustomSummaryInfo(i, key, value);
    copy->addCustomSummaryInfo(key, value);
  }
  // Ties the copy to its database, which oddbPutSummaryInfo needs to know where to store it.
  copy->setDatabase(pDb);
  return copy;
}

void oddbPutSummaryInfo(const OdDbDatabaseSummaryInfo* pInfo)
{
  if (!pInfo || !pInfo->database())
    throw OdError(eNoDatabase);
  OdDbDatabase* db = pInfo->database();
  // The database gets its own copy, so later changes to pInfo stay without effect until it is put
  // again.
  OdDbDatabaseSummaryInfoPtr copy = OdRxObjectImpl<OdDbDatabaseSummaryInfo>::createObject();
  copy->setTitle(pInfo->getTitle());
  copy->setSubject(pInfo->getSubject());
  copy->setAuthor(pInfo->getAuthor());
  copy->setKeywords(pInfo->getKeywords());
  copy->setComments(pInfo->getComments());
  copy->setLastSavedBy(pInfo->getLastSavedBy());
  copy->setRevisionNumber(pInfo->getRevisionNumber());
  copy->setHyperlinkBase(pInfo->getHyperlinkBase());
  for (int i = 0; i < pInfo->numCustomInfo(); ++i) {
    OdString key, value;
    pInfo->getCustomSummaryInfo(i, key, value);
    copy->addCustomSummaryInfo(key, value);
  }
  OdDbDatabaseImpl::of(db)->m_summary = copy;
  db->setModified(true);
}

// ---------------------------------------------------------------------------------------------
OdAuditInfo::OdAuditInfo() = default;
OdAuditInfo::~OdAuditInfo() = default;

void OdAuditInfo::printInfo(const OdString& info)
{
  // Starts from a fresh message, so that the value, validation and default of an earlier error do
  // not show up beside this text.
  m_lastInfo = MsgInfo();
  m_lastInfo.strName = info;
}

void OdAuditInfo::printError(const OdString& name, const OdString& value, const OdString& validation,
                             const OdString& defaultValue)
{
  m_lastInfo.strName = name;
  m_lastInfo.strValue = value;
  m_lastInfo.strValidation = validation;
  m_lastInfo.strDefaultValue = defaultValue;
  m_lastInfo.bIsError = true;
}

// Returns a reference to the member, so the next message changes what the caller sees. Copy it to
// keep it.
const OdAuditInfo::MsgInfo& OdAuditInfo::getLastInfo() { return m_lastInfo; }

void OdAuditInfo::setLastInfo(MsgInfo& info) { m_lastInfo = info; }

OdDbAuditInfo::OdDbAuditInfo() = default;
OdDbAuditInfo::~OdDbAuditInfo() = default;
