#include "VyCustBlockEditorHelper.h"

#include "VyCustBlockGrip.h"
#include "VyCustBlockParameter.h"
#include "VyCustBlockUtilsImpl.h"
#include "VyDbCustBlockStorage.h"

#include "DbBlockReference.h"
#include "OdError.h"

namespace
{
OdDbDatabase* databaseOf(const OdDbObjectId& id) { return id.isNull() ? nullptr : id.database(); }
} // namespace

CVyCustBlockEditorHelper::CVyCustBlockEditorHelper(OdDbBlockReference* reference) : m_reference(reference)
{
  if (!reference)
    return;
  const OdDbObjectId blockId = reference->blockTableRecord();
  CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(databaseOf(blockId), OdDb::kForRead, false);
  if (!storage.isNull() && storage->IsBlockCustomizable(blockId))
    m_block = blockId;
}

CVyCustBlockEditorHelper::~CVyCustBlockEditorHelper()
{
  // A failure while the edit is committed abandons it: the reference keeps its stored values.
  try {
    if (m_prepared && !m_graph.isNull() && IsSound())
      Save();
  } catch (...) {
  }
  m_graph.release();
}

bool CVyCustBlockEditorHelper::IsSound() const
{
  if (m_graph.isNull())
    return true;
  for (int id : m_graph->GetAllNodeIds()) {
    CVyCustBlockElementPtr node = m_graph->GetNode(id);
    if (const CVyCustBlockParameter* parameter = CVyCustBlockParameter::cast(node.get()).get()) {
      for (unsigned i = 0; i < parameter->GetPointCount(); ++i)
        if (!vyCustBlockIsSound(parameter->GetUpdatedPosition(i)))
          return false;
    } else if (const CVyCustBlockGrip* grip = CVyCustBlockGrip::cast(node.get()).get()) {
      if (!vyCustBlockIsSound(grip->GetUpdatedPosition()))
        return false;
    }
  }
  return true;
}

void CVyCustBlockEditorHelper::Save()
{
  if (m_reference && m_reference->isWriteEnabled())
    m_reference->assertWriteEnabled();
  m_graph->Evaluate(m_block, true);
  CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(databaseOf(m_block), OdDb::kForWrite, false);
  if (storage.isNull())
    return;
  CVyDbCustBlockGraphInstanceContext context(databaseOf(m_block), 0);
  OdResBufPtr state = m_graph->SaveInstance(&context);
  storage->SetCustomData(m_block, state.get());
}

CVyDbCustBlockGraphPtr CVyCustBlockEditorHelper::GetRepresentation(OdDb::OpenMode mode)
{
  CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(databaseOf(m_block), mode, false);
  if (storage.isNull())
    return m_graph;
  if (mode == OdDb::kForWrite && !m_prepared) {
    if (m_reference && storage->IsNewBlockInstanceRequired(m_block)) {
      OdDbObjectIdArray references;
      references.append(m_reference->objectId());
      storage.release();
      CVyCustBlockUtilsImpl* utils = CVyCustBlockUtilsImpl::Get();
      m_block = utils ? utils->CreateBlockInstance(m_block, &references) : OdDbObjectId();
      storage = CVyDbCustBlockStorage::GetStorage(databaseOf(m_block), mode, false);
    }
    m_prepared = true;
  }
  if (m_graph.isNull() && !storage.isNull())
    storage->GetUpdatedGraph(m_block, m_graph);
  return m_graph;
}
