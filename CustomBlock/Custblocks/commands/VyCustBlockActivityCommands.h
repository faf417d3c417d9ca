#pragma once

#include "DbObjectId.h"
#include "Custblocks/Database/custblocks_export.h"

#include "Custblocks/Database/VyDbCustBlockGraph.h"

class CVyCustBlockAction;
class CVyDbCustBlockActionEntity;

// The activity behind the action bar's icon whose shortcut menu is open: its authoring entity,
// its graph (opened in the given mode) and its element. Empty when no icon is active.
class CUSTBLOCKS_EXPORT CVyActionHelper
{
public:
  explicit CVyActionHelper(OdDb::OpenMode mode);

  bool IsValid() const { return !m_action.isNull(); }
  const CVyDbCustBlockGraphPtr& GetGraph() const { return m_graph; }
  const CVyCustBlockElementPtr& GetAction() const { return m_action; }
  OdSmartPtr<CVyDbCustBlockActionEntity> GetEntity(OdDb::OpenMode mode) const;

  // Where the active icon's activity entity comes from: the action bar's shortcut menu sets it
  // while it runs a command; none set means no icon is active.
  using ActiveElementSource = OdDbObjectId (*)();
  static void SetActiveElementSource(ActiveElementSource source);

private:
  OdDbObjectId m_entityId;
  CVyDbCustBlockGraphPtr m_graph;
  CVyCustBlockElementPtr m_action;
};
