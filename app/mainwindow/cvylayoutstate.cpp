#include "mainwindow/cvylayoutstate.h"

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLayoutManager.h"
#include "OdError.h"
#include "cvyplplotinfo.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvysystemservices.h"

namespace
{
OdDbLayoutManagerPtr layoutManager()
{
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
  return host ? host->layoutManager() : OdDbLayoutManagerPtr();
}

void setReactorsEnabled(bool enabled)
{
  OdDbLayoutManagerPtr manager = layoutManager();
  if (!manager.isNull())
    vySetLayoutReactorsEnabled(manager.get(), enabled);
}
} // namespace

CVyLayoutState::CVyLayoutState(const OdDbObjectIdArray& layouts, const CVyPlPlotInfo& info)
  : m_layouts(layouts)
{
  m_backups.resize(m_layouts.size());
  const OdArray<OdDbPlotSettingsPtr>& overrides = info.overrideSettingsArray();
  const bool perLayout = overrides.size() == m_layouts.size();
  try {
    for (unsigned i = 0; i < m_layouts.size(); ++i) {
      OdDbLayoutPtr layout = OdDbLayout::cast(m_layouts[i].openObject(OdDb::kForWrite));
      if (layout.isNull())
        continue;
      OdDbDatabase* db = layout->database();
      if (!m_drawing)
        if ((m_drawing = dynamic_cast<CVyDatabase*>(db)))
          m_dbmod = m_drawing->getDBMOD();
      const bool paper = !db || layout->getBlockTableRecordId() != db->getModelSpaceId();
      OdDbLayoutPtr backup = OdDbLayout::createObject();
      backup->copyFrom(layout.get());
      m_backups[i] = backup;
      const OdDbPlotSettings* settings = perLayout ? overrides[i].get() : info.validatedSettings().get();
      if (settings)
        layout->copyFrom(settings);
      if (!paper)
        vyBackupGsView(layout);
      else
        layout->setAnnoAllVisible(backup->annoAllVisible());
    }
  } catch (...) {
    // What was changed so far goes back before the error reaches the caller.
    restore();
    throw;
  }
  setReactorsEnabled(false);
  m_reactorsDisabled = true;
}

CVyLayoutState::~CVyLayoutState() { restore(); }

void CVyLayoutState::restore()
{
  for (unsigned i = 0; i < m_layouts.size() && i < m_backups.size(); ++i) {
    if (m_backups[i].isNull())
      continue;
    try {
      OdDbLayoutPtr layout = OdDbLayout::cast(m_layouts[i].openObject(OdDb::kForWrite));
      if (!layout.isNull())
        layout->copyFrom(m_backups[i].get());
    } catch (const OdError&) {
      // One layout that cannot be restored must not keep the others from it.
    }
  }
  m_backups.clear();
  m_savedViews.clear();
  if (m_drawing) {
    m_drawing->setDBMOD(m_dbmod);
    m_drawing = nullptr;
  }
  if (m_reactorsDisabled) {
    m_reactorsDisabled = false;
    try {
      setReactorsEnabled(true);
    } catch (const OdError&) {
    }
  }
}

void CVyLayoutState::vyBackupGsView(OdDbLayoutPtr layout)
{
  // The drawing window's views are the display device's own in this program; the viewport
  // records hold no view of their own to replace, so there is nothing to back up.
  (void)layout;
}
