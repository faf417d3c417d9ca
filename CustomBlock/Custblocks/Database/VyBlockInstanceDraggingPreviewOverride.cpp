/*
 * Filters a grip-edit preview's objects down to customizable block references. The factory creates
 * the override; GetState tests the dragged ids and fills m_references, which GetReferences then
 * hands out, so GetState has to run first.
 */
#include "VyBlockInstanceDraggingPreviewOverride.h"

#include "VyCustBlockUtilsImpl.h"

#include "DbBlockReference.h"

// The kernel's override counts its own references.
#define VY_OWN_COUNT_CONSTR(ClassName) OdSmartPtr<ClassName>(new ClassName, kOdRxObjAttach)
ODRX_CONS_DEFINE_MEMBERS(CVyBlockInstanceDraggingPreviewOverride, CVyDraggingPreviewOverride, VY_OWN_COUNT_CONSTR)

int CVyBlockInstanceDraggingPreviewOverride::GetState(const CVyDraggingPreview* preview)
{
  if (!preview || preview->GetKind() != CVyDraggingPreview::kGripEdit || preview->GetIds().empty())
    return 0;
  CVyCustBlockUtilsImpl* utils = CVyCustBlockUtilsImpl::Get();
  const OdDbObjectId& first = preview->GetIds().front();
  // The storage comes from the first id's database and serves every id in the loop, so the dragged
  // objects are taken to share one database.
  CVyDbCustBlockStoragePtr storage =
    utils && !first.isNull() ? utils->GetStorage(first.database(), OdDb::kForRead, false) : CVyDbCustBlockStoragePtr();
  if (storage.isNull())
    return 0;
  for (const OdDbObjectId& id : preview->GetIds()) {
    // An id that does not open as a block reference is skipped, so a mixed selection still yields
    // its customizable references.
    OdDbBlockReferencePtr ref = OdDbBlockReference::cast(id.openObject(OdDb::kForRead).get());
    if (!ref.isNull() && storage->IsBlockCustomizable(ref->blockTableRecord()))
      m_references.push_back(id);
  }
  return m_references.empty() ? 0 : 14;
}

void CVyBlockInstanceDraggingPreviewOverride::GetDependencies(const CVyDraggingPreview*, std::vector<OdDbObjectId>& ids)
{
  ids.clear();
}

CVyDraggingPreviewOverridePtr
CVyBlockInstanceDraggingPreviewOverrideFactory::CreateDraggingPreviewOverride(const CVyDraggingPreview*) const
{
  return CVyBlockInstanceDraggingPreviewOverride::createObject();
}
