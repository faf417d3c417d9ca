#include "EdEditorImpl.h"

#include <mutex>

#include "EdCommandStackImpl.h"
#include "RxInit.h"
#include "RxObjectImpl.h"
#include "RxSysRegistry.h"
#include "../rx/RxDictionaryChanges.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdEditorReactor, OdRxEventReactor)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEditor, OdRxEvent)
ODRX_DEFINE_MEMBERS(OdRxEventImpl, OdEditor)
ODRX_DEFINE_MEMBERS(OdEditorImpl, OdRxEventImpl)

ODRX_REGISTER_BUILTIN_CLASS(OdEditorReactor, 2);
ODRX_REGISTER_BUILTIN_CLASS(OdEditor, 2);
ODRX_REGISTER_BUILTIN_CLASS(OdRxEventImpl, 3);
ODRX_REGISTER_BUILTIN_CLASS(OdEditorImpl, 4);

namespace
{
// The SDK's command stack, made once the editor classes are registered.
struct EditorObjects
{
  static void rxInit() { odrxSysRegistry()->putAt(ODED_COMMAND_STACK, odedCreateCommandStack().get()); }
  // odUninitialize empties the registry before it unregisters classes; nothing is left here.
  static void rxUninit() {}
};
} // namespace

ODRX_REGISTER_BUILTIN_CLASS(EditorObjects, 5);

OdRxEventImpl::OdRxEventImpl() = default;
OdRxEventImpl::~OdRxEventImpl() = default;

void OdRxEventImpl::addReactor(OdRxEventReactor* reactor) { m_reactors.add(reactor); }

void OdRxEventImpl::removeReactor(OdRxEventReactor* reactor) { m_reactors.remove(reactor); }

OdArray<OdRxEventReactorPtr> OdRxEventImpl::reactors(bool withEmptyEntries) const
{
  return m_reactors.snapshot(withEmptyEntries);
}

void OdRxEventImpl::setReactors(const OdArray<OdRxEventReactorPtr>& reactors) { m_reactors.assign(reactors); }

// Drawing events go to every reactor.
void OdRxEventImpl::fire_dwgFileOpened(OdDbDatabase* db, const OdString& fileName)
{
  fireReactors([&](OdRxEventReactor* r) { r->dwgFileOpened(db, fileName); });
}
void OdRxEventImpl::fire_initialDwgFileOpenComplete(OdDbDatabase* db)
{
  fireReactors([&](OdRxEventReactor* r) { r->initialDwgFileOpenComplete(db); });
}
void OdRxEventImpl::fire_databaseConstructed(OdDbDatabase* db)
{
  fireReactors([&](OdRxEventReactor* r) { r->databaseConstructed(db); });
}
void OdRxEventImpl::fire_databaseToBeDestroyed(OdDbDatabase* db)
{
  fireReactors([&](OdRxEventReactor* r) { r->databaseToBeDestroyed(db); });
}
void OdRxEventImpl::fire_beginSave(OdDbDatabase* db, const OdString& intendedName)
{
  fireReactors([&](OdRxEventReactor* r) { r->beginSave(db, intendedName); });
}
void OdRxEventImpl::fire_saveComplete(OdDbDatabase* db, const OdString& actualName)
{
  fireReactors([&](OdRxEventReactor* r) { r->saveComplete(db, actualName); });
}
void OdRxEventImpl::fire_abortSave(OdDbDatabase* db)
{
  fireReactors([&](OdRxEventReactor* r) { r->abortSave(db); });
}
void OdRxEventImpl::fire_beginInsert(OdDbDatabase* toDb, const OdString& blockName, OdDbDatabase* fromDb)
{
  fireReactors([&](OdRxEventReactor* r) { r->beginInsert(toDb, blockName, fromDb); });
}
void OdRxEventImpl::fire_otherInsert(OdDbDatabase* toDb, OdDbIdMapping& idMap, OdDbDatabase* fromDb)
{
  fireReactors([&](OdRxEventReactor* r) { r->otherInsert(toDb, idMap, fromDb); });
}
void OdRxEventImpl::fire_abortInsert(OdDbDatabase* toDb)
{
  fireReactors([&](OdRxEventReactor* r) { r->abortInsert(toDb); });
}
void OdRxEventImpl::fire_endInsert(OdDbDatabase* toDb)
{
  fireReactors([&](OdRxEventReactor* r) { r->endInsert(toDb); });
}
void OdRxEventImpl::fire_beginDeepClone(OdDbDatabase* toDb, OdDbIdMapping& idMap)
{
  fireReactors([&](OdRxEventReactor* r) { r->beginDeepClone(toDb, idMap); });
}
void OdRxEventImpl::fire_beginDeepCloneXlation(OdDbIdMapping& idMap)
{
  fireReactors([&](OdRxEventReactor* r) { r->beginDeepCloneXlation(idMap); });
}
void OdRxEventImpl::fire_abortDeepClone(OdDbIdMapping& idMap)
{
  fireReactors([&](OdRxEventReactor* r) { r->abortDeepClone(idMap); });
}
void OdRxEventImpl::fire_endDeepClone(OdDbIdMapping& idMap)
{
  fireReactors([&](OdRxEventReactor* r) { r->endDeepClone(idMap); });
}

// Editor events go to the editor reactors only.
void OdRxEventImpl::fire_beginDwgOpen(const OdString& fileName)
{
  fireReactorsOf<OdEditorReactor>([&](OdEditorReactor* r) { r->beginDwgOpen(fileName); });
}
void OdRxEventImpl::fire_endDwgOpen(const OdString& fileName)
{
  fireReactorsOf<OdEditorReactor>([&](OdEditorReactor* r) { r->endDwgOpen(fileName); });
}
void OdRxEventImpl::fire_beginClose(OdDbDatabase* db)
{
  fireReactorsOf<OdEditorReactor>([&](OdEditorReactor* r) { r->beginClose(db); });
}
void OdRxEventImpl::fire_dxfInComplete(OdDbDatabase* db)
{
  fireReactorsOf<OdEditorReactor>([&](OdEditorReactor* r) { r->dxfInComplete(db); });
}
void OdRxEventImpl::fire_beginAttach(OdDbDatabase* toDb, const OdString& fileName, OdDbDatabase* fromDb)
{
  fireReactorsOf<OdEditorReactor>([&](OdEditorReactor* r) { r->beginAttach(toDb, fileName, fromDb); });
}
void OdRxEventImpl::fire_otherAttach(OdDbDatabase* toDb, OdDbDatabase* fromDb)
{
  fireReactorsOf<OdEditorReactor>([&](OdEditorReactor* r) { r->otherAttach(toDb, fromDb); });
}
void OdRxEventImpl::fire_abortAttach(OdDbDatabase* fromDb)
{
  fireReactorsOf<OdEditorReactor>([&](OdEditorReactor* r) { r->abortAttach(fromDb); });
}
void OdRxEventImpl::fire_endAttach(OdDbDatabase* toDb)
{
  fireReactorsOf<OdEditorReactor>([&](OdEditorReactor* r) { r->endAttach(toDb); });
}
void OdRxEventImpl::fire_redirected(const OdDbObjectId& newId, const OdDbObjectId& oldId)
{
  fireReactorsOf<OdEditorReactor>([&](OdEditorReactor* r) { r->redirected(newId, oldId); });
}
void OdRxEventImpl::fire_modelessOperationWillStart(const OdString& contextName)
{
  fireReactorsOf<OdEditorReactor>([&](OdEditorReactor* r) { r->modelessOperationWillStart(contextName); });
}
void OdRxEventImpl::fire_modelessOperationEnded(const OdString& contextName)
{
  fireReactorsOf<OdEditorReactor>([&](OdEditorReactor* r) { r->modelessOperationEnded(contextName); });
}
void OdRxEventImpl::fire_sysVarChanged(OdDbDatabase* db, const OdString& name)
{
  fireReactorsOf<OdEditorReactor>([&](OdEditorReactor* r) { r->sysVarChanged(db, name); });
}
void OdRxEventImpl::fire_sysVarWillChange(OdDbDatabase* db, const OdString& name)
{
  fireReactorsOf<OdEditorReactor>([&](OdEditorReactor* r) { r->sysVarWillChange(db, name); });
}
void OdRxEventImpl::fire_beginQuit()
{
  fireReactorsOf<OdEditorReactor>([](OdEditorReactor* r) { r->beginQuit(); });
}
void OdRxEventImpl::fire_quitAborted()
{
  fireReactorsOf<OdEditorReactor>([](OdEditorReactor* r) { r->quitAborted(); });
}
void OdRxEventImpl::fire_quitWillStart()
{
  fireReactorsOf<OdEditorReactor>([](OdEditorReactor* r) { r->quitWillStart(); });
}
void OdRxEventImpl::fire_pickfirstModified()
{
  fireReactorsOf<OdEditorReactor>([](OdEditorReactor* r) { r->pickfirstModified(); });
}
void OdRxEventImpl::fire_docFrameMovedOrResized(long windowId, bool moved)
{
  fireReactorsOf<OdEditorReactor>([&](OdEditorReactor* r) { r->docFrameMovedOrResized(windowId, moved); });
}
void OdRxEventImpl::fire_lispWillStart(OdEdCommandContext* context, const OdString& firstLine)
{
  fireReactorsOf<OdEditorReactor>([&](OdEditorReactor* r) { r->lispWillStart(context, firstLine); });
}
void OdRxEventImpl::fire_lispEnded(OdEdCommandContext* context)
{
  fireReactorsOf<OdEditorReactor>([&](OdEditorReactor* r) { r->lispEnded(context); });
}
void OdRxEventImpl::fire_lispCancelled(OdEdCommandContext* context)
{
  fireReactorsOf<OdEditorReactor>([&](OdEditorReactor* r) { r->lispCancelled(context); });
}

OdEditorImpl::OdEditorImpl() = default;
OdEditorImpl::~OdEditorImpl() = default;

OdEditorPtr odedEditor()
{
  static std::mutex creation;
  // Asked several times for every command: the keys are made once, and never destroyed, since
  // reactors leave the editor from destructors that run at exit.
  static const OdString& kEditorKey = *new OdString(ODED_EDITOR_OBJECT);
  static const OdString& kEventKey = *new OdString(ODRX_EVENT_OBJECT);
  std::lock_guard<std::mutex> lock(creation);
  OdRxDictionaryPtr registry = odrxSysRegistry();
  // The editor found last time, while no dictionary changed since and the registry is the same:
  // the registry's reference keeps it alive. Only an entry that is the editor itself is kept.
  static OdRxDictionary* s_registry = nullptr;
  static std::uint64_t s_changes = 0;
  static OdEditor* s_editor = nullptr;
  const std::uint64_t changes = odrxDictionaryChanges();
  if (s_editor && s_registry == registry.get() && s_changes == changes)
    return OdEditorPtr(s_editor);
  s_editor = nullptr;
  OdRxObjectPtr entry = registry->getAt(kEditorKey);
  OdEditorPtr editor = OdEditor::cast(entry.get());
  if (!editor.isNull() && static_cast<OdRxObject*>(editor.get()) == entry.get()) {
    s_registry = registry.get();
    s_changes = changes;
    s_editor = editor.get();
  }
  if (editor.isNull())
    editor = OdEditor::cast(registry->getAt(kEventKey).get());
  // The SDK's own editor is made on first use while the SDK runs, and kept under "OdEditor".
  if (editor.isNull() && odIsInitialized()) {
    editor = OdRxObjectImpl<OdEditorImpl>::createObject();
    registry->putAt(kEditorKey, editor.get());
  }
  return editor;
}
