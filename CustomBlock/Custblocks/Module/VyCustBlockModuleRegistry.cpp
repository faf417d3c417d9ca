/*
 * Puts the module's services, classes, protocol extensions, grips, UI hooks and commands in place
 * and withdraws them again. The tables near the top pair class registration functions with
 * extension objects; Init walks them in dependency order and, after each step that succeeds, hands
 * a closure undoing it to the step list in the shared State. Uninit, or an exception inside Init,
 * rolls that list back and then destroys the State. Init must therefore have run before Service
 * returns anything, and the State must outlive the rollback because the closures refer to its
 * members. The command list and the command names do not depend on the State and can be read at
 * any time.
 */
#include "VyCustBlockModuleRegistry.h"

#include "Custblocks/GripPoints/VyAuthoringEntityGripPoints.h"
#include "Custblocks/Database/VyBlockInstanceDraggingPreviewOverride.h"
#include "Custblocks/GripPoints/VyBlockInstanceGripPoints.h"
#include "Custblocks/Database/VyCustBlockClasses.h"
#include "Custblocks/ui/VyActionBar.h"
#include "Custblocks/ui/VyActionBarTracker.h"
#include "Custblocks/ui/VyDlgLookupTable.h"
#include "Custblocks/ui/VyDlgValueSetList.h"
#include "Custblocks/commands/VyCommandBBase.h"
#include "Custblocks/commands/VyCustBlockActivityCommands.h"
#include "Custblocks/commands/VyCustBlockCommands.h"
#include "Custblocks/Database/VyCustBlockDeepClone.h"
#include "Custblocks/Utils/VyCustBlockElementUtils.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Properties/VyPropertyBlockPE.h"
#include "Custblocks/Properties/VyPropertyEntityPEs.h"
#include "Custblocks/Database/VyCustBlockMainWindowEvents.h"
#include "Custblocks/Database/VyCustBlockSessionListener.h"

#include "DbBlockReference.h"
#include "EdCommandStack.h"
#include "RxEvent.h"
#include "StaticRxObject.h"
#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvyproperties.h"
#include "cvyregistrationsteps.h"
#include "cvysystemservices.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace
{
using Step = void (*)();
// The registration and unregistration functions of one class, kept as plain pointers so that a
// loop can run init and hand uninit straight to the undo list.
struct ClassEntry
{
  Step init;
  Step uninit;
};
// The cast selects the rxInit overload that takes no arguments, since the address of an overloaded
// function is ambiguous without a target type.
#define VY_CLASS(C) ClassEntry{static_cast<Step>(&C::rxInit), &C::rxUninit}

// The authoring entities, parents first.
const ClassEntry kEntities[] = {
  VY_CLASS(CVyDbCustBlockEntity),
  VY_CLASS(CVyDbCustBlockGripEntity),
  VY_CLASS(CVyDbCustBlockBaseGripEntity),
  VY_CLASS(CVyDbCustBlockPolarGripEntity),
  VY_CLASS(CVyDbCustBlockXYGripEntity),
  VY_CLASS(CVyDbCustBlockLinearGripEntity),
  VY_CLASS(CVyDbCustBlockRotationGripEntity),
  VY_CLASS(CVyDbCustBlockFlipGripEntity),
  VY_CLASS(CVyDbCustBlockVisibilityGripEntity),
  VY_CLASS(CVyDbCustBlockLookupGripEntity),
  VY_CLASS(CVyDbCustBlockAlignmentGripEntity),
  VY_CLASS(CVyDbCustBlockParameterEntity),
  VY_CLASS(CVyDbCustBlock1PointParameterEntity),
  VY_CLASS(CVyDbCustBlock2PointParameterEntity),
  VY_CLASS(CVyDbCustBlockPointParameterEntity),
  VY_CLASS(CVyDbCustBlockLinearParameterEntity),
  VY_CLASS(CVyDbCustBlockRotationParameterEntity),
  VY_CLASS(CVyDbCustBlockPolarParameterEntity),
  VY_CLASS(CVyDbCustBlockXYParameterEntity),
  VY_CLASS(CVyDbCustBlockFlipParameterEntity),
  VY_CLASS(CVyDbCustBlockVisibilityParameterEntity),
  VY_CLASS(CVyDbCustBlockLookupParameterEntity),
  VY_CLASS(CVyDbCustBlockBasePointParameterEntity),
  VY_CLASS(CVyDbCustBlockAlignmentParameterEntity),
  VY_CLASS(CVyDbCustBlockActionEntity),
  VY_CLASS(CVyDbCustBlockBaseOverrideActionEntity),
  VY_CLASS(CVyDbCustBlockMoveActionEntity),
  VY_CLASS(CVyDbCustBlockStretchActionEntity),
  VY_CLASS(CVyDbCustBlockScaleActionEntity),
  VY_CLASS(CVyDbCustBlockRotateActionEntity),
  VY_CLASS(CVyDbCustBlockPolarStretchActionEntity),
  VY_CLASS(CVyDbCustBlockArrayActionEntity),
  VY_CLASS(CVyDbCustBlockFlipActionEntity),
  VY_CLASS(CVyDbCustBlockLookupActionEntity),
  // The utility extensions' bases.
  VY_CLASS(CVyCustBlockElementUtilsPE),
  VY_CLASS(CVyCustBlockParameterUtilsPE),
  VY_CLASS(CVyCustBlock2PointParameterUtilsPE),
  VY_CLASS(CVyCustBlockActionUtilsPE),
  VY_CLASS(CVyCustBlockBaseOverrideActionUtilsPE),
  VY_CLASS(CVyCustBlockGripUtilsPE),
};

// One element kind: its utility extension (a static object attached to the kind's entity and
// element classes) and its entity's property extension.
struct Kind
{
  // Registered in Init's first pass over the kinds, well before propertyClass, whose parents are
  // the family extensions that are registered in between.
  ClassEntry utilsClass;
  // Init dereferences this without a check, both to find the two classes to attach to and to
  // attach the object itself, so an entry can't leave it null.
  CVyCustBlockElementUtilsPE* utils;
  ClassEntry propertyClass;
  // Attached under the property protocol to the same entity class that utils names, so the two
  // extensions of a kind can't end up on different entities.
  OdRxObject* property;
};

// Builds a Kind from two class names. The extension objects are obtained when the list is first
// built, which is before Init registers their classes.
#define VY_KIND(Utils, Property)                                                                            \
  Kind{VY_CLASS(Utils), VyStaticObject<Utils>(), VY_CLASS(Property), VyStaticObject<Property>()}

// Parameters, actions and grips, in the registration order.
std::vector<Kind>& kinds()
{
  // Built on the first call and not resized afterwards. The undo closures in Init capture
  // references to the elements, so adding or removing entries while the module is loaded would
  // leave those references dangling.
  static std::vector<Kind> list = {
    VY_KIND(CVyCustBlockPointParameterUtilsPE, CVyPropertyPointParameterEntityPE),
    VY_KIND(CVyCustBlockLinearParameterUtilsPE, CVyPropertyLinearParameterEntityPE),
    VY_KIND(CVyCustBlockRotationParameterUtilsPE, CVyPropertyRotationParameterEntityPE),
    VY_KIND(CVyCustBlockPolarParameterUtilsPE, CVyPropertyPolarParameterEntityPE),
    VY_KIND(CVyCustBlockXYParameterUtilsPE, CVyPropertyXYParameterEntityPE),
    VY_KIND(CVyCustBlockFlipParameterUtilsPE, CVyPropertyFlipParameterEntityPE),
    VY_KIND(CVyCustBlockVisibilityParameterUtilsPE, CVyPropertyVisibilityParameterEntityPE),
    VY_KIND(CVyCustBlockLookupParameterUtilsPE, CVyPropertyLookupParameterEntityPE),
    VY_KIND(CVyCustBlockBasePointParameterUtilsPE, CVyPropertyBasePointParameterEntityPE),
    VY_KIND(CVyCustBlockAlignmentParameterUtilsPE, CVyPropertyAlignmentParameterEntityPE),
    VY_KIND(CVyCustBlockMoveActionUtilsPE, CVyPropertyMoveActionEntityPE),
    VY_KIND(CVyCustBlockStretchActionUtilsPE, CVyPropertyStretchActionEntityPE),
    VY_KIND(CVyCustBlockScaleActionUtilsPE, CVyPropertyScaleActionEntityPE),
    VY_KIND(CVyCustBlockRotateActionUtilsPE, CVyPropertyRotateActionEntityPE),
    VY_KIND(CVyCustBlockPolarStretchActionUtilsPE, CVyPropertyPolarStretchActionEntityPE),
    VY_KIND(CVyCustBlockArrayActionUtilsPE, CVyPropertyArrayActionEntityPE),
    VY_KIND(CVyCustBlockFlipActionUtilsPE, CVyPropertyFlipActionEntityPE),
    VY_KIND(CVyCustBlockLookupActionUtilsPE, CVyPropertyLookupActionEntityPE),
    VY_KIND(CVyCustBlockBaseGripUtilsPE, CVyPropertyBaseGripEntityPE),
    VY_KIND(CVyCustBlockPolarGripUtilsPE, CVyPropertyPolarGripEntityPE),
    VY_KIND(CVyCustBlockXYGripUtilsPE, CVyPropertyXYGripEntityPE),
    VY_KIND(CVyCustBlockLinearGripUtilsPE, CVyPropertyLinearGripEntityPE),
    VY_KIND(CVyCustBlockRotationGripUtilsPE, CVyPropertyRotationGripEntityPE),
    VY_KIND(CVyCustBlockFlipGripUtilsPE, CVyPropertyFlipGripEntityPE),
    VY_KIND(CVyCustBlockVisibilityGripUtilsPE, CVyPropertyVisibilityGripEntityPE),
    VY_KIND(CVyCustBlockLookupGripUtilsPE, CVyPropertyLookupGripEntityPE),
    VY_KIND(CVyCustBlockAlignmentGripUtilsPE, CVyPropertyAlignmentGripEntityPE),
  };
  // Returned by reference, not as a copy, because the closures keep references to these very
  // elements until the rollback.
  return list;
}

// The entity families' property extensions, attached to the family's entity class.
struct Family
{
  ClassEntry propertyClass;
  OdRxObject* property;
  // A pointer to the entity's desc function, not its result: a class descriptor exists only after
  // rxInit, so it is asked for when the extension is attached or detached.
  OdRxClass* (*entityClass)();
};
#define VY_FAMILY(Property, Entity) Family{VY_CLASS(Property), VyStaticObject<Property>(), &Entity::desc}
std::vector<Family>& families()
{
  // Parents come before children here too: the block editor extension is the base of the activity
  // one, and rxInit of a derived class needs its parent's descriptor.
  static std::vector<Family> list = {
    VY_FAMILY(CVyPropertyBlockEditorEntityPE, CVyDbCustBlockEntity),
    VY_FAMILY(CVyPropertyParameterEntityPE, CVyDbCustBlockParameterEntity),
    VY_FAMILY(CVyProperty1PtParameterEntityPE, CVyDbCustBlock1PointParameterEntity),
    VY_FAMILY(CVyProperty2PtParameterEntityPE, CVyDbCustBlock2PointParameterEntity),
    VY_FAMILY(CVyPropertyGripEntityPE, CVyDbCustBlockGripEntity),
    VY_FAMILY(CVyPropertyActionEntityPE, CVyDbCustBlockActionEntity),
  };
  return list;
}

// The value table dialog on the table element's two authoring entities.
int runLookupDialog(CVyDocument* document, const OdDbObjectId&, const OdDbObjectIdArray& entities, int)
{
  // Without an entity there is nothing to show, so 5100 is returned and no dialog opens.
  if (entities.isEmpty())
    return 5100;
  // The second entity is optional: with one id in the array a null id is passed in its place, and
  // ids after the second are ignored.
  return CVyQtCommandBLookupTable::ShowLookupDialog(document, entities[0],
                                                    entities.size() > 1 ? entities[1] : OdDbObjectId());
}

// The main window, parent of the palette rows' dialogs; null without the program's window.
QWidget* mainWindow()
{
  // Looked up afresh on each call, so a dialog or event gets the window that exists at that
  // moment. Each link of the chain may be null.
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  return frame ? frame->GetVyWidget() : nullptr;
}

// The value list row's "Value Set List" dialog; it edits the list in place.
int runValueSetListDialog(CVyDocument* document, CVyCustBlockParameter* parameter, unsigned index)
{
  CVyDlgValueSetList dialog(document, CVyCustBlockParameterPtr(parameter), index, mainWindow(), false);
  // The dialog's own result code is passed on unchanged, unlike the value table runner below,
  // which reduces it to 1 or 0.
  return dialog.exec();
}

// The palette's "Value Table" row: the table's dialog over the row's activity. The row keeps its
// own copy of the table and puts it back on Cancel, so the dialog leaves the drawing's undo alone.
int runLookupTableDialog(CVyDocument* document, const OdDbObjectId& graphId, const OdDbObjectIdArray& entities,
                         int parameterId)
{
  CVyDlgLookupTable dialog(document, graphId, entities, OdUInt32(parameterId), mainWindow(), false);
  // The row code in VyActionEntityPE.cpp keeps the edits on exactly 1 and restores the table on
  // any other answer, so this mapping must stay as it is.
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

// Each block-editing session's action bars.
CVyCustBlockSessionListener* makeActionBarTracker() { return new CVyActionBarTracker(); }

// The block editor's commands, in their registration order.
std::vector<CVyCustBlockEditorCommand*>& commands()
{
  // The order is visible outside: CommandGlobalName takes an index into this list, and Init adds
  // the commands to the stack in the same sequence. Index 0 is CVyCommandBParameter and index 16
  // is CVyCommandBParameterEdit.
  static std::vector<CVyCustBlockEditorCommand*> list = {
    VyStaticObject<CVyCommandBParameter>(),
    VyStaticObject<CVyCommandBParameterSet>(),
    VyStaticObject<CVyCommandBActionTool>(),
    VyStaticObject<CVyCommandBAction>(),
    VyStaticObject<CVyCommandBActionBar>(),
    VyStaticObject<CVyCommandBActionBarDelete>(),
    VyStaticObject<CVyCommandBActionBarNewSelSet>(),
    VyStaticObject<CVyCommandBActionBarModifySelSet>(),
    VyStaticObject<CVyCommandBActionBarRename>(),
    VyStaticObject<CVyCommandBVMode>(),
    VyStaticObject<CVyCommandBVState>(),
    VyStaticObject<CVyCommandBVShow>(),
    VyStaticObject<CVyCommandBVHide>(),
    VyStaticObject<CVyQtCommandBVState>(),
    VyStaticObject<CVyQtCommandBLookupTable>(),
    VyStaticObject<CVyQtCommandBCycleOrder>(),
    VyStaticObject<CVyCommandBParameterEdit>(),
  };
  return list;
}

// The authoring entities' grip extensions with the family class each serves.
struct EntityGrips
{
  ClassEntry gripsClass;
  CVyGripPointsPE* grips;
  // Called at attach and detach time for the same reason as in Family: the descriptor isn't there
  // until the entity class is registered.
  OdRxClass* (*entityClass)();
};
#define VY_GRIPS(Grips, Entity) EntityGrips{VY_CLASS(Grips), VyStaticObject<Grips>(), &Entity::desc}
std::vector<EntityGrips>& entityGrips()
{
  // The three entity families get one grip extension each, attached at the family class and so
  // inherited by the kinds derived from it.
  static std::vector<EntityGrips> list = {
    VY_GRIPS(CVyGripEntityGripPoints, CVyDbCustBlockGripEntity),
    VY_GRIPS(CVyParameterEntityGripPoints, CVyDbCustBlockParameterEntity),
    VY_GRIPS(CVyActionEntityGripPoints, CVyDbCustBlockActionEntity),
  };
  return list;
}
#undef VY_GRIPS
#undef VY_FAMILY
#undef VY_KIND
#undef VY_CLASS

// The module's own members, alive from Init to Uninit.
struct State
{
  // Created early in Init and released by its own undo step, which runs near the end of the
  // rollback; until then Service still returns it.
  std::unique_ptr<CVyCustBlockUtilsImpl> service;
  // Its address is given to the dragging preview, so it must stay at one place in memory until
  // RemoveFactory has run.
  CVyBlockInstanceDraggingPreviewOverrideFactory previewFactory;
  // A reactor held by value: the wrapper keeps reference counting from deleting it, so its life is
  // that of the State and it has to be removed from the event source first.
  OdStaticRxObject<CVyCustBlockDeepCloneReactor> cloneReactor;
  std::unique_ptr<CVyCustBlockDeepCloneEvalWatcher> cloneWatcher;
  CVyCustBlockParameterTextEditorExtension labelEditor;
  OdStaticRxObject<CVyBlockRefGripPointsPEProxy> gripProxy;
  // The object that gripProxy is initialised with; the proxy is uninitialised in the rollback,
  // before either member is destroyed.
  OdStaticRxObject<CVyBlockInstanceGripPoints> instanceGrips;
  // The undo closures, run in reverse order of their registration. Several capture the State by
  // reference, so RollBack has to finish before the State is destroyed.
  CVyRegistrationSteps steps;
};
// Held on the heap so that the addresses of its members stay fixed while the SDK and kernel use
// them. A null pointer means that the module is not initialised.
std::unique_ptr<State> s_state;

// The protocol the palette finds every object's extension under.
OdRxClass* propertyProtocol() { return CVyPropertyBase::desc(); }
} // namespace

namespace VyCustBlockModuleRegistry
{
// Each action is followed by its undo, never preceded by it: a step that throws has nothing
// registered for itself, and just the completed ones are taken back.
void Init()
{
  // A second call without an Uninit between is ignored, so nothing is registered twice.
  if (s_state)
    return;
  s_state = std::make_unique<State>();
  State& state = *s_state;
  // Each step notes how it is taken back: unloading, or a step that fails half-way, leaves
  // nothing of the module behind.
  const auto done = [&state](std::function<void()> undo) { state.steps.Done(std::move(undo)); };
  try {
    // The property framework's classes (the dragging preview's among them) come first.
    vyPropertyKitInit();
    done([] { vyPropertyKitUninit(); });
    state.service = std::make_unique<CVyCustBlockUtilsImpl>();
    done([&state] { state.service.reset(); });
    // The class goes in before the factory that follows, and so comes out after the factory has
    // been removed.
    CVyBlockInstanceDraggingPreviewOverride::rxInit();
    done([] { CVyBlockInstanceDraggingPreviewOverride::rxUninit(); });
    CVyDraggingPreview::AddFactory(&state.previewFactory);
    done([&state] { CVyDraggingPreview::RemoveFactory(&state.previewFactory); });
    // Without an event source the reactor is skipped and no undo is noted, so the rollback doesn't
    // try to remove what was never added.
    if (OdRxEventPtr event = odrxEvent()) {
      event->addReactor(&state.cloneReactor);
      done([&state] {
        // Asked for again instead of being captured, since the event source may already be gone
        // when the module unloads.
        if (OdRxEventPtr event = odrxEvent())
          event->removeReactor(&state.cloneReactor);
      });
    }
    state.cloneWatcher = std::make_unique<CVyCustBlockDeepCloneEvalWatcher>();
    done([&state] { state.cloneWatcher.reset(); });
    CVyTextEditorExtension::Init(&state.labelEditor);
    done([&state] { CVyTextEditorExtension::Uninit(&state.labelEditor); });

    vyCustBlocksInitClasses();
    done([] { vyCustBlocksUninitClasses(); });
    // The table runs parents first, so the reversed rollback unregisters derived classes before
    // their bases.
    for (const ClassEntry& entry : kEntities) {
      entry.init();
      done(entry.uninit);
    }
    for (Kind& kind : kinds()) {
      kind.utilsClass.init();
      done(kind.utilsClass.uninit);
      // The same object serves both classes, so code holding either the drawn entity or the graph
      // element reaches one set of utilities.
      kind.utils->GetEntityClass()->addX(CVyCustBlockElementUtilsPE::desc(), kind.utils);
      kind.utils->GetElementClass()->addX(CVyCustBlockElementUtilsPE::desc(), kind.utils);
      // Noted after the class's own uninit, hence run before it: the object is detached while its
      // class descriptor still exists.
      done([&kind] {
        kind.utils->GetElementClass()->delX(CVyCustBlockElementUtilsPE::desc());
        kind.utils->GetEntityClass()->delX(CVyCustBlockElementUtilsPE::desc());
      });
    }
    for (Family& family : families()) {
      family.propertyClass.init();
      done(family.propertyClass.uninit);
      // An entry without an object still has its class registered, because the kinds' property
      // classes derive from it; only the attachment is left out.
      if (family.property) {
        family.entityClass()->addX(propertyProtocol(), family.property);
        done([&family] { family.entityClass()->delX(propertyProtocol()); });
      }
    }
    CVyPropertyBlockInstancePE::rxInit();
    done([] { CVyPropertyBlockInstancePE::rxUninit(); });
    CVyPropertyBlockInstancePE::Module().Init();
    done([] { CVyPropertyBlockInstancePE::Module().Uninit(); });
    // A second pass, not part of the first, because these classes derive from the family ones
    // registered just above. CVyPropertyMoveActionEntityPE, for instance, needs
    // CVyPropertyActionEntityPE to be there first.
    for (Kind& kind : kinds()) {
      kind.propertyClass.init();
      done(kind.propertyClass.uninit);
      kind.utils->GetEntityClass()->addX(propertyProtocol(), kind.property);
      done([&kind] { kind.utils->GetEntityClass()->delX(propertyProtocol()); });
    }

    CVyBlockRefGripPointsPEProxy::rxInit();
    done([] { CVyBlockRefGripPointsPEProxy::rxUninit(); });
    CVyBlockInstanceGripPoints::rxInit();
    done([] { CVyBlockInstanceGripPoints::rxUninit(); });
    // Both grip classes are registered by now; the undo puts the proxy back before either class is
    // unregistered.
    state.gripProxy.Init(&state.instanceGrips);
    done([&state] { state.gripProxy.Uninit(); });
    for (EntityGrips& grips : entityGrips()) {
      grips.gripsClass.init();
      done(grips.gripsClass.uninit);
      grips.grips->AttachTo(grips.entityClass());
      done([&grips] { grips.grips->DetachFrom(grips.entityClass()); });
    }

    // An alignment drag still running when the module goes gives its snaps back.
    done([] {
      // Nothing happens here at load time; this step exists for the rollback alone. Its place
      // matters: it runs after the commands and hooks are withdrawn but before the grip extensions
      // are detached.
      VyBlockInstanceAlignmentGrip::EndDragging(nullptr);
      if (OdEdCommandStackPtr stack = odedRegCmds())
        stack->removeReactor(VyBlockInstanceAlignmentGrip::EditReactor());
    });
    // The commands reach the value table dialog and the action bar's active icon through these.
    CVyCommandBBase::SetLookupDialogRunner(&runLookupDialog);
    // The hooks hold addresses of functions in this module, so each is cleared to null before the
    // module's code goes away.
    done([] { CVyCommandBBase::SetLookupDialogRunner(nullptr); });
    // What the model tells the UI: the sessions' action bars, the palette's filter and value list
    // and value table dialogs, the main window's events.
    CVyCustBlockSessionListener::SetFactory(&makeActionBarTracker);
    done([] { CVyCustBlockSessionListener::SetFactory(nullptr); });
    CVyCustBlockUtilsImpl::SetPaletteFilter(&VyFilterCustomBlockPaletteClasses);
    done([] { CVyCustBlockUtilsImpl::SetPaletteFilter(nullptr); });
    VySetValueSetListDialogRunner(&runValueSetListDialog);
    done([] { VySetValueSetListDialogRunner(nullptr); });
    VySetLookupTableDialogRunner(&runLookupTableDialog);
    done([] { VySetLookupTableDialogRunner(nullptr); });
    VySetCustBlockEventPoster(&PostToMainWindow);
    done([] { VySetCustBlockEventPoster(nullptr); });
    CVyActionHelper::SetActiveElementSource(&CVyActionBarContextMenu::GetActiveElement);
    done([] { CVyActionHelper::SetActiveElementSource(nullptr); });
    // Commands go in last and out first, so none can be started while the classes, grips or hooks
    // it relies on are missing.
    if (OdEdCommandStackPtr stack = odedRegCmds()) {
      for (CVyCustBlockEditorCommand* command : commands()) {
        stack->addCommand(command);
        // The pointer is captured by value because the loop variable is gone by the time the
        // closure runs.
        done([command] {
          if (OdEdCommandStackPtr stack = odedRegCmds())
            stack->removeCmd(command);
        });
      }
    }
  } catch (...) {
    // Undo first, then destroy: the closures use the service, reactor and factory inside the
    // State. The exception then goes on to the caller, and a later Init can start afresh.
    state.steps.RollBack();
    s_state.reset();
    throw;
  }
}

void Uninit()
{
  if (!s_state)
    return;
  // The same order as in the failure path of Init. While the steps run, s_state is still set, so
  // code called from them still sees the module as initialised.
  s_state->steps.RollBack();
  s_state.reset();
}

// Becomes true at the start of Init, before its steps have run, and false only once the rollback
// is complete.
bool IsInitialized() { return s_state != nullptr; }

CVyCustBlockUtilsImpl* Service() { return s_state ? s_state->service.get() : nullptr; }

// Takes over the event, which must come from new: postEvent leaves its deletion to Qt's event
// queue, and without a window it is deleted here. The caller must not touch it afterwards.
void PostToMainWindow(QEvent* event)
{
  if (QWidget* window = mainWindow())
    QCoreApplication::postEvent(window, event);
  else
    delete event;
}

int CommandCount() { return int(commands().size()); }

const wchar_t* CommandGlobalName(int index)
{
  static std::vector<OdString> names;
  // Filled once and kept, since the returned pointers point into these strings; a temporary would
  // leave the caller with a dangling pointer.
  if (names.empty())
    for (CVyCustBlockEditorCommand* command : commands())
      names.push_back(command->globalName());
  // An index outside the list gives an empty string, not null: with seventeen commands, 16 is the
  // last name, while -1 and 17 give the empty one.
  return index >= 0 && index < int(names.size()) ? names[size_t(index)].c_str() : L"";
}
} // namespace VyCustBlockModuleRegistry
