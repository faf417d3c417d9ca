#pragma once

#include "Assocpattern/Service/assocpattern_export.h"
#include "DbObjectId.h"
#include "RxObject.h"
#include "SmartPtr.h"
#include "cvydraggingpreview.h"

// The array module's say in a dragging preview: when hot grips drag associative arrays it asks
// for copies in a drawing of their own, where the arrays evaluate their items anew; it adds no
// drawing and no evaluation of its own.
class ASSOCPATTERN_EXPORT CAssocpatternBlkInsDraggingPreview : public CVyDraggingPreviewOverride
{
  ODRX_DECLARE_MEMBERS(CAssocpatternBlkInsDraggingPreview);

public:
  CAssocpatternBlkInsDraggingPreview();
  ~CAssocpatternBlkInsDraggingPreview() override;

  // kOwnDrawing (14) for a grip drag holding an array, else 0.
  int GetState(const CVyDraggingPreview* preview) override;
  // The dragged arrays the last GetState found.
  const OdDbObjectIdArray& GetArrays() const { return m_arrays; }

private:
  OdDbObjectIdArray m_arrays;
};

// Makes one override for each preview; the module registers it while loaded.
class ASSOCPATTERN_EXPORT CAssocpatternBlockInstanceDraggingPreviewOverrideFactory
  : public CVyDraggingPreviewOverrideFactory
{
public:
  // An OdError when the override's class is not registered.
  CVyDraggingPreviewOverridePtr
  CreateDraggingPreviewOverride(const CVyDraggingPreview* preview) const override;
};
