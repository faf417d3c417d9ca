#pragma once

#include "DbObject.h"
#include "RxObject.h"

class OdDbDatabase;
class OdDbLayout;

// Told about layouts of every drawing; the manager keeps plain pointers.
class ODSDK_EXPORT OdDbLayoutManagerReactor : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbLayoutManagerReactor);

public:
  virtual void layoutCreated(const OdString& layoutName, const OdDbObjectId& layoutId);
  virtual void layoutToBeRemoved(const OdString& layoutName, const OdDbObjectId& layoutId);
  virtual void layoutRemoved(const OdString& layoutName, const OdDbObjectId& layoutId);
  virtual void abortLayoutRemoved(const OdString& layoutName, const OdDbObjectId& layoutId);
  virtual void layoutToBeCopied(const OdString& layoutName, const OdDbObjectId& oldLayoutId);
  virtual void layoutCopied(const OdString& oldLayoutName, const OdDbObjectId& oldLayoutId,
                            const OdString& newLayoutname, const OdDbObjectId& newLayoutId);
  virtual void abortLayoutCopied(const OdString& layoutName, const OdDbObjectId& layoutId);
  virtual void layoutToBeRenamed(const OdString& oldName, const OdString& newName,
                                 const OdDbObjectId& layoutId);
  virtual void layoutRenamed(const OdString& oldName, const OdString& newName, const OdDbObjectId& layoutId);
  virtual void abortLayoutRename(const OdString& oldName, const OdString& newName,
                                 const OdDbObjectId& layoutId);
  virtual void layoutToBeActivated(const OdString& layoutName, const OdDbObjectId& layoutId);
  virtual void layoutToBeDeactivated(const OdString& layoutName, const OdDbObjectId& layoutId);
  virtual void layoutSwitched(const OdString& layoutName, const OdDbObjectId& layoutId);
  virtual void layoutsReordered();
};

// Layouts by name for any drawing, with the reactors told about their changes. The host
// services answer the one manager of the process.
class ODSDK_EXPORT OdDbLayoutManager : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbLayoutManager);

public:
  void addReactor(OdDbLayoutManagerReactor* pReactor);
  void removeReactor(OdDbLayoutManagerReactor* pReactor);

  // eKeyNotFound for a name the drawing has no layout of.
  void setCurrentLayout(const OdString& layoutName, OdDbDatabase* pDb);
  OdString getActiveLayoutName(bool allowModel, const OdDbDatabase* pDb);
  OdDbObjectId findLayoutNamed(const OdString& layoutName, const OdDbDatabase* pDb);
  // A new paper layout with its own paper-space block, last in tab order.
  OdDbObjectId createLayout(const OdString& layoutName, OdDbDatabase* pDb, OdDbObjectId* pBlockId = nullptr);
  // Erases a paper layout and its block; the model layout and the last paper layout cannot go
  // (eCannotBeErased). Deleting the current layout makes the next one current.
  void deleteLayout(const OdString& layoutName, OdDbDatabase* pDb);
  void renameLayout(const OdString& oldName, const OdString& newName, OdDbDatabase* pDb);
  int countLayouts(const OdDbDatabase* pDb);

  // Whether the reactors are told at all (off while the program rebuilds its tabs).
  void setReactorsEnabled(bool enabled);
  bool reactorsEnabled() const;

  // For the drawing's own notifications.
  void fireLayoutToBeActivated(const OdString& name, const OdDbObjectId& id);
  void fireLayoutToBeDeactivated(const OdString& name, const OdDbObjectId& id);
  void fireLayoutSwitched(const OdString& name, const OdDbObjectId& id);

private:
  OdArray<OdDbLayoutManagerReactor*> m_reactors;
  bool m_enabled = true;
};

using OdDbLayoutManagerPtr = OdSmartPtr<OdDbLayoutManager>;

// The process's layout manager.
ODSDK_EXPORT OdDbLayoutManagerPtr oddbLayoutManager();
ODSDK_EXPORT void vySetLayoutReactorsEnabled(OdDbLayoutManager* pManager, bool enabled);
