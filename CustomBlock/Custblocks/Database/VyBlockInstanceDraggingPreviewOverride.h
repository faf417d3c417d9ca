#pragma once

#include "DbObjectId.h"
#include "custblocks_export.h"
#include "cvydraggingpreview.h"

#include <vector>

// Marks the customizable block references among the objects of a grip-edit preview, so that the
// preview drags them in a drawing of its own and shows them evaluated at the cursor.
class CUSTBLOCKS_EXPORT CVyBlockInstanceDraggingPreviewOverride : public CVyDraggingPreviewOverride
{
  ODRX_DECLARE_MEMBERS(CVyBlockInstanceDraggingPreviewOverride);

public:
  // 14 when the preview drags hot grips of at least one customizable block reference, else 0.
  int GetState(const CVyDraggingPreview* preview) override;
  void GetDependencies(const CVyDraggingPreview* preview, std::vector<OdDbObjectId>& ids) override;

  const std::vector<OdDbObjectId>& GetReferences() const { return m_references; }

private:
  std::vector<OdDbObjectId> m_references;
};

class CUSTBLOCKS_EXPORT CVyBlockInstanceDraggingPreviewOverrideFactory : public CVyDraggingPreviewOverrideFactory
{
public:
  CVyDraggingPreviewOverridePtr CreateDraggingPreviewOverride(const CVyDraggingPreview* preview) const override;
};
