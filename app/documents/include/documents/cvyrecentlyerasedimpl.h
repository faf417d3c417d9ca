#pragma once

#include "DbObjectId.h"
#include "OdArray.h"
#include "cvyrecentlyerased.h"
#include "cvystring.h"

class CVyDatabase;
class OdDbDatabase;

// Collects the objects that an erasing command removes from its drawing while it runs, and
// publishes them when the command ends normally; a cancelled or failed command leaves the last
// published list. The undelete command and the component commands drop the list when they end.
// The drawing hands the command and erase events on (the calls below).
class CVyRecentlyErasedImpl : public CVyRecentlyErased
{
public:
  void SetDatabase(CVyDatabase* database, const OdDbDatabase* sdkDatabase);

  OdArray<OdDbObjectId> GetObjects() const override { return m_published; }
  void setEnabled(bool enabled) override { m_enabled = enabled; }
  bool IsEnabled() const { return m_enabled; }

  void commandWillStart(const CVyString& globalName) { Enable(true, globalName, true); }
  void commandEnded(const CVyString& globalName) { Enable(false, globalName, true); }
  void commandCancelled(const CVyString& globalName) { Enable(false, globalName, false); }
  void commandFailed(const CVyString& globalName) { Enable(false, globalName, false); }
  void objectErased(const OdDbDatabase* database, const OdDbObjectId& id, bool erasing);

private:
  void Enable(bool on, const CVyString& globalName, bool commit);

  // Copy on write: publishing shares the pending storage.
  OdArray<OdDbObjectId> m_published;
  OdArray<OdDbObjectId> m_pending;
  bool m_enabled = false;
  CVyDatabase* m_database = nullptr;
  const OdDbDatabase* m_sdkDatabase = nullptr;
};
