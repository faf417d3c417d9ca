/*
 * Decides for a grip drag whether the dragged set holds associative arrays, and answers with the
 * state that asks for a drawing of their own. The factory creates the override through its runtime
 * class, so that class must be registered before the first preview asks for one.
 */
#include "AssocpatternBlkInsDraggingPreview.h"

#include "DbBlockReference.h"
#include "OdError.h"
#include "RxClass.h"
#include "cassocpatternutils.h"

ODRX_CONS_DEFINE_MEMBERS(CAssocpatternBlkInsDraggingPreview, CVyDraggingPreviewOverride, NEWOBJ_CONSTR)

CAssocpatternBlkInsDraggingPreview::CAssocpatternBlkInsDraggingPreview() = default;

CAssocpatternBlkInsDraggingPreview::~CAssocpatternBlkInsDraggingPreview() = default;

int CAssocpatternBlkInsDraggingPreview::GetState(const CVyDraggingPreview* preview)
{
  // Cleared before the early return, so that a drag of another kind does not keep the arrays of
  // the call before.
  m_arrays.clear();
  CAssocpatternUtils* service = CAssocpatternUtils::Get();
  if (!preview || preview->GetKind() != CVyDraggingPreview::kGripEdit || !service)
    return 0;
  for (const OdDbObjectId& id : preview->GetIds()) {
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(id.openObject());
    if (!reference.isNull() && service->IsAssocArrayBlock(reference.get()))
      m_arrays.append(id);
  }
  return m_arrays.isEmpty() ? 0 : kOwnDrawing;
}

CVyDraggingPreviewOverridePtr
CAssocpatternBlockInstanceDraggingPreviewOverrideFactory::CreateDraggingPreviewOverride(
  const CVyDraggingPreview*) const
{
  OdRxClass* cls = CAssocpatternBlkInsDraggingPreview::desc();
  if (!cls)
    throw OdError(eNotInitializedYet);
  CVyDraggingPreviewOverridePtr made = CVyDraggingPreviewOverride::cast(cls->create());
  if (made.isNull())
    throw OdError(eNotThatKindOfClass);
  return made;
}
