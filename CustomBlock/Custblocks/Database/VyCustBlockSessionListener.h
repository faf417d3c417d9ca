#pragma once

#include "DbObjectId.h"
#include "custblocks_export.h"

class CVyTracker;

// What a block-editing session tells the UI above the model: the action entities it gains, loses
// and changes, and which action icons show. Each session makes one listener through the factory
// the module's registry installs at load (the action bar's tracker); without a factory a session
// has none, as if there were no UI.
class CUSTBLOCKS_EXPORT CVyCustBlockSessionListener
{
public:
  virtual ~CVyCustBlockSessionListener();

  // The tracker that joins the document's input point manager for the session, if any.
  virtual CVyTracker* AsTracker() { return nullptr; }
  virtual void OnActionEntityAdded(const OdDbObjectId&) {}
  virtual void OnActionEntityModified(const OdDbObjectId&) {}
  virtual void OnActionEntityRemoved(const OdDbObjectId&) {}
  virtual void ShowIcons(const OdDbObjectId&) {}
  virtual void HideIcons(const OdDbObjectId&) {}
  virtual void ResetIcons(const OdDbObjectId&) {}
  virtual void ShowAllIcons() {}
  virtual void HideAllIcons() {}
  virtual void ResetAllIcons() {}

  using Factory = CVyCustBlockSessionListener* (*)();
  static void SetFactory(Factory factory);
  // A new listener for a session, or null without a factory.
  static CVyCustBlockSessionListener* Create();
};
