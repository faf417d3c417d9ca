#pragma once

#include <utility>

#include "DbLayout.h"
#include "DbObjectId.h"
#include "OdArray.h"

class CVyPlPlotInfo;
class OdGsView;

// While it lives, the layouts of a print preview carry the settings the preview validated and the
// layout manager's reactors are silent; its end gives every layout its own settings back. A
// layout that cannot be restored does not keep the others from being restored.
class CVyDatabase;

class CVyLayoutState
{
public:
  CVyLayoutState(const OdDbObjectIdArray& layouts, const CVyPlPlotInfo& info);
  ~CVyLayoutState();
  CVyLayoutState(const CVyLayoutState&) = delete;
  CVyLayoutState& operator=(const CVyLayoutState&) = delete;

  // The model layout's active viewport shows the view the drawing window shows.
  void vyBackupGsView(OdDbLayoutPtr layout);

private:
  void restore();

  OdDbObjectIdArray m_layouts;
  OdArray<OdDbLayoutPtr> m_backups; // one per layout id; null for an id that is not a layout
  OdArray<std::pair<OdDbObjectId, OdGsView*>> m_savedViews;
  // The drawing's change count before the settings were put on its layouts: putting them on and
  // taking them off again changes nothing the user made.
  CVyDatabase* m_drawing = nullptr;
  short m_dbmod = 0;
  bool m_reactorsDisabled = false;
};
