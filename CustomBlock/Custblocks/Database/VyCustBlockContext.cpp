/*
 * Ties one document's block-editing session to the storage and graph of its current block. Begin
 * and End bind and unbind the reactor, which does the work behind the copy and icon calls, while
 * the id getters look things up afresh through the document's database.
 */
#include "VyCustBlockContext.h"

#include "VyCustBlockUtilsImpl.h"
#include "VyDbCustBlockStorage.h"

#include "cvydatabase.h"
#include "cvydocument.h"

CVyCustBlockContext::CVyCustBlockContext(CVyDocument* document, const OdDbObjectId& originalBlockId,
                                         const OdDbObjectId& currentBlockId)
  : m_document(document), m_original(originalBlockId), m_current(currentBlockId)
{}

CVyCustBlockContext::~CVyCustBlockContext() = default;

void CVyCustBlockContext::Begin(bool resume) { m_reactor.Init(this, resume); }
void CVyCustBlockContext::End(bool detachOnly) { m_reactor.Uninit(detachOnly); }

// Asks for the storage without creating it, so a drawing that has none is left untouched.
void CVyCustBlockContext::EraseCurrent()
{
  CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(GetDatabase(), OdDb::kForWrite, false);
  if (!storage.isNull())
    storage->RemoveBlock(m_current, true);
}

// Puts the reactor's elements and entities into the state to be copied; EndCopyFromCurrent has to
// follow, or the editor's visibility and constraint display stay switched off.
void CVyCustBlockContext::BeginCopyFromCurrent()
{
  m_reactor.EraseEmptyGraph();
  m_reactor.UpdateActivityPosition(true);
  m_reactor.UpdateVisibilities(false);
  m_reactor.UpdateDynamicConstraints(false);
}

void CVyCustBlockContext::EndCopyFromCurrent()
{
  m_reactor.UpdateVisibilities(true);
  m_reactor.UpdateDynamicConstraints(true);
}

void CVyCustBlockContext::ShowIcons(const OdDbObjectIdArray* ids) { m_reactor.ShowIcons(ids); }
void CVyCustBlockContext::HideIcons(const OdDbObjectIdArray* ids) { m_reactor.HideIcons(ids); }
void CVyCustBlockContext::ResetIcons(const OdDbObjectIdArray* ids) { m_reactor.ResetIcons(ids); }

// Null when the session has no document.
OdDbDatabase* CVyCustBlockContext::GetDatabase() const
{
  return m_document ? static_cast<OdDbDatabase*>(m_document->GetVyDatabase()) : nullptr;
}

OdDbObjectId CVyCustBlockContext::GetStorageId(bool create) const
{
  CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(GetDatabase(), OdDb::kForRead, create);
  return storage.isNull() ? OdDbObjectId() : storage->objectId();
}

// The create flag reaches only the storage. A null id comes back when there is no storage or it
// finds no graph for the current block.
OdDbObjectId CVyCustBlockContext::GetGraphId(bool create) const
{
  CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(GetDatabase(), OdDb::kForRead, create);
  OdDbObjectId graph;
  if (storage.isNull() || !storage->GetMasterBlockGraphId(m_current, graph))
    return OdDbObjectId();
  return graph;
}
