/*
 * Creates, deletes, renames and looks up the layouts of a drawing and tells registered reactors
 * about these changes. A layout is held as an entry in the database's layout dictionary, a layout
 * object and a paper-space block, and creating or deleting one has to keep all three in step. The
 * manager holds just the reactor list and an on/off switch; the drawing data stays in the database
 * passed to each call. Events for activation and switching are raised from outside through the
 * fire methods, and one static manager serves the whole process.
 */
#include "DbLayoutManager.h"

#include <algorithm>

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbExtension.h"
#include "DbLayout.h"
#include "RxInit.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbLayoutManager, OdRxObject)
ODRX_REGISTER_BUILTIN_CLASS(OdDbLayoutManager, 1);

namespace
{
template <class Fn>
void fire(const OdArray<OdDbLayoutManagerReactor*>& reactors, bool enabled, Fn fn)
{
  if (!enabled)
    return;
  // Iterates over a copy because a reactor may add or remove reactors from inside its callback,
  // which would otherwise change the array under the loop.
  const OdArray<OdDbLayoutManagerReactor*> copy = reactors;
  for (OdDbLayoutManagerReactor* r : copy)
    fn(r);
}

// Passing true asks the database to create the dictionary if it has none, and safeOpenObject
// throws instead of returning null, so callers use the result unchecked.
OdDbDictionaryPtr layoutDictionary(OdDbDatabase* pDb, OdDb::OpenMode mode)
{
  if (!pDb)
    throw OdError(eNoDatabase);
  return pDb->getLayoutDictionaryId(true).safeOpenObject(mode);
}
} // namespace

void OdDbLayoutManager::addReactor(OdDbLayoutManagerReactor* pReactor)
{
  // Null and repeated registrations are ignored, so a reactor added twice is still told once and a
  // single removeReactor is enough.
  if (pReactor && !m_reactors.contains(pReactor))
    m_reactors.append(pReactor);
}

void OdDbLayoutManager::removeReactor(OdDbLayoutManagerReactor* pReactor) { m_reactors.remove(pReactor); }

void OdDbLayoutManager::setCurrentLayout(const OdString& layoutName, OdDbDatabase* pDb)
{
  if (!pDb)
    throw OdError(eNoDatabase);
  pDb->setCurrentLayout(layoutName);
}

OdString OdDbLayoutManager::getActiveLayoutName(bool allowModel, const OdDbDatabase* pDb)
{
  if (!pDb)
    throw OdError(eNoDatabase);
  OdDbLayoutPtr layout = OdDbLayout::cast(pDb->findActiveLayout(allowModel).openObject());
  return layout ? layout->getLayoutName() : OdString();
}

OdDbObjectId OdDbLayoutManager::findLayoutNamed(const OdString& layoutName, const OdDbDatabase* pDb)
{
  if (!pDb)
    throw OdError(eNoDatabase);
  return pDb->findLayoutNamed(layoutName);
}

OdDbObjectId OdDbLayoutManager::createLayout(const OdString& layoutName, OdDbDatabase* pDb,
                                             OdDbObjectId* pBlockId)
{
  if (layoutName.isEmpty())
    throw OdError(eInvalidInput);
  OdDbDictionaryPtr dict = layoutDictionary(pDb, OdDb::kForWrite);
  if (dict->has(layoutName))
    throw OdError(eDuplicateRecordName);
  // Paper-space blocks are named *Paper_Space, *Paper_Space0, *Paper_Space1 ...
  OdDbSymbolTablePtr blocks = pDb->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  OdString blockName;
  // Takes the first free number from 0 upwards: with *Paper_Space0 and *Paper_Space1 present, the
  // new block becomes *Paper_Space2. A number freed by an earlier deletion is used again.
  for (int i = 0;; ++i) {
    blockName.format(L"*Paper_Space%d", i);
    if (!blocks->has(blockName))
      break;
  }
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(blockName);
  // The block has to be in the table before the layout is filled in, because the layout refers to
  // it by the id that add returns.
  const OdDbObjectId blockId = blocks->add(block);
  // The new tab goes after the last one: existing orders 0, 1 and 3 give 4. Gaps are not filled.
  int tab = 0;
  for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr other = OdDbLayout::cast(it->getObject());
    if (other)
      tab = std::max(tab, other->getTabOrder() + 1);
  }
  OdDbLayoutPtr layout = OdDbLayout::createObject();
  layout->setLayoutName(layoutName);
  layout->setTabOrder(tab);
  layout->setBlockTableRecordId(blockId);
  layout->setLimits(pDb->getLIMMIN(), pDb->getLIMMAX());
  // setAt yields the layout's id, so the link back from block to layout can only be set after it.
  // Both links are in place before the reactors hear of the layout.
  const OdDbObjectId layoutId = dict->setAt(layoutName, layout);
  block->setLayoutId(layoutId);
  if (pBlockId)
    *pBlockId = blockId;
  fire(m_reactors, m_enabled, [&](OdDbLayoutManagerReactor* r) { r->layoutCreated(layoutName, layoutId); });
  return layoutId;
}

void OdDbLayoutManager::deleteLayout(const OdString& layoutName, OdDbDatabase* pDb)
{
  OdDbDictionaryPtr dict = layoutDictionary(pDb, OdDb::kForWrite);
  // An unknown name leads to a null layout below, and so to eKeyNotFound.
  const OdDbObjectId layoutId = dict->getAt(layoutName);
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject(OdDb::kForWrite));
  if (!layout)
    throw OdError(eKeyNotFound);
  // The count includes the model layout, so 2 means Model plus one paper layout, and that last
  // paper layout has to stay.
  if (layout->modelType() || countLayouts(pDb) <= 2)
    throw OdError(eCannotBeErased);
  fire(m_reactors, m_enabled,
       [&](OdDbLayoutManagerReactor* r) { r->layoutToBeRemoved(layoutName, layoutId); });
  // A layout can be the active paper layout while Model is current, so both cases need a successor
  // before the layout goes.
  if (pDb->currentLayoutId() == layoutId || pDb->findActiveLayout(false) == layoutId) {
    // The next paper layout in tab order takes over.
    OdDbObjectId next;
    int best = 0;
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
      OdDbLayoutPtr other = OdDbLayout::cast(it->getObject());
      if (!other || other->modelType() || it->objectId() == layoutId)
        continue;
      // Picks the lowest tab order among the remaining paper layouts, wherever the deleted one
      // stood: with orders 1, 2 and 3, deleting 2 selects 1. The null test lets the first
      // candidate in whatever its order, as best has no meaning until then.
      if (next.isNull() || other->getTabOrder() < best) {
        next = it->objectId();
        best = other->getTabOrder();
      }
    }
    // Must be read before setCurrentLayout changes the answer. If the layout was only the active
    // paper one, TILEMODE is set again afterwards so that the user stays in model space.
    const bool wasCurrent = pDb->currentLayoutId() == layoutId;
    pDb->setCurrentLayout(next);
    if (!wasCurrent)
      pDb->setTILEMODE(true);
  }
  // The block is opened through the layout's link before the layout is erased.
  OdDbObjectPtr block = layout->getBlockTableRecordId().openObject(OdDb::kForWrite);
  dict->remove(layoutId);
  layout->erase();
  if (block)
    block->erase();
  fire(m_reactors, m_enabled, [&](OdDbLayoutManagerReactor* r) { r->layoutRemoved(layoutName, layoutId); });
}

void OdDbLayoutManager::renameLayout(const OdString& oldName, const OdString& newName, OdDbDatabase* pDb)
{
  OdDbDictionaryPtr dict = layoutDictionary(pDb, OdDb::kForRead);
  const OdDbObjectId layoutId = dict->getAt(oldName);
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject(OdDb::kForWrite));
  if (!layout)
    throw OdError(eKeyNotFound);
  if (layout->modelType())
    throw OdError(eNotApplicable);
  fire(m_reactors, m_enabled,
       [&](OdDbLayoutManagerReactor* r) { r->layoutToBeRenamed(oldName, newName, layoutId); });
  // Reactors that were told of the coming rename get an abort call if it fails, and the caller
  // still receives the original exception.
  try {
    layout->setLayoutName(newName);
  } catch (...) {
    fire(m_reactors, m_enabled,
         [&](OdDbLayoutManagerReactor* r) { r->abortLayoutRename(oldName, newName, layoutId); });
    throw;
  }
  fire(m_reactors, m_enabled,
       [&](OdDbLayoutManagerReactor* r) { r->layoutRenamed(oldName, newName, layoutId); });
}

int OdDbLayoutManager::countLayouts(const OdDbDatabase* pDb)
{
  // The cast is needed only because layoutDictionary takes a non-const database. The number
  // returned includes the model layout's entry.
  OdDbDictionaryPtr dict = layoutDictionary(const_cast<OdDbDatabase*>(pDb), OdDb::kForRead);
  return static_cast<int>(dict->numEntries());
}

void OdDbLayoutManager::setReactorsEnabled(bool enabled) { m_enabled = enabled; }

bool OdDbLayoutManager::reactorsEnabled() const { return m_enabled; }

void OdDbLayoutManager::fireLayoutToBeActivated(const OdString& name, const OdDbObjectId& id)
{
  // The application's extension decides which reactors hear of it.
  fire(m_reactors, m_enabled, [&](OdDbLayoutManagerReactor* r) {
    if (CVyDbExtension* extension = GetVyDbExtension())
      extension->fire_layoutToBeActivated(r, name, id);
    else
      r->layoutToBeActivated(name, id);
  });
}

void OdDbLayoutManager::fireLayoutToBeDeactivated(const OdString& name, const OdDbObjectId& id)
{
  fire(m_reactors, m_enabled, [&](OdDbLayoutManagerReactor* r) {
    if (CVyDbExtension* extension = GetVyDbExtension())
      extension->fire_layoutToBeDeactivated(r, name, id);
    else
      r->layoutToBeDeactivated(name, id);
  });
}

void OdDbLayoutManager::fireLayoutSwitched(const OdString& name, const OdDbObjectId& id)
{
  fire(m_reactors, m_enabled, [&](OdDbLayoutManagerReactor* r) { r->layoutSwitched(name, id); });
}

OdDbLayoutManagerPtr oddbLayoutManager()
{
  static OdStaticRxObject<OdDbLayoutManager> manager;
  // Each call returns a pointer to the same static object, so reactors and the enabled switch are
  // shared by all databases.
  return OdDbLayoutManagerPtr(&manager);
}

void vySetLayoutReactorsEnabled(OdDbLayoutManager* pManager, bool enabled)
{
  if (pManager)
    pManager->setReactorsEnabled(enabled);
}
