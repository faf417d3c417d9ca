#pragma once

#include "DbObjectId.h"
#include "custblocks_export.h"
#include "cvytracker.h"

#include <map>
#include <vector>

// The action bar of a block-editing session: one bar per parameter authoring entity listing the
// action entities connected to that parameter. The bars' drawing and clicks are the editor UI's;
// this keeps which icons each bar has and whether it is shown.
class CUSTBLOCKS_EXPORT CVyActionBarTracker : public CVyTracker
{
public:
  CVyActionBarTracker();
  ~CVyActionBarTracker() override;

  void OnActionEntityAdded(const OdDbObjectId& entityId);
  void OnActionEntityModified(const OdDbObjectId& entityId) { OnActionEntityAdded(entityId); }
  void OnActionEntityRemoved(const OdDbObjectId& entityId);
  void ShowIcons(const OdDbObjectId& parameterEntityId);
  void HideIcons(const OdDbObjectId& parameterEntityId);
  void ResetIcons(const OdDbObjectId& parameterEntityId);
  void ShowAllIcons();
  void HideAllIcons();
  void ResetAllIcons();

  struct Bar
  {
    std::vector<OdDbObjectId> icons;
    bool shown = true;
    int offsetX = 20; // pixels from the parameter's action-bar anchor
    int offsetY = -20;
  };
  const std::map<OdDbObjectId, Bar>& Bars() const { return m_bars; }

private:
  std::map<OdDbObjectId, Bar> m_bars;
};
