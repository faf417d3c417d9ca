#include "VyCustBlockModuleRegistry.h"

#include "VyAuthoringEntityGripPoints.h"
#include "VyBlockInstanceDraggingPreviewOverride.h"
#include "VyBlockInstanceGripPoints.h"
#include "VyCustBlockClasses.h"
#include "VyCustBlockCommands.h"
#include "VyCustBlockDeepClone.h"
#include "VyCustBlockElementUtils.h"
#include "VyCustBlockUtilsImpl.h"
#include "VyDbCustBlockEntities.h"
#include "VyPropertyEntityPEs.h"

#include "DbBlockReference.h"
#include "EdCommandStack.h"
#include "RxEvent.h"
#include "StaticRxObject.h"
#include "cvyproperties.h"

#include <memory>
#include <vector>

namespace
{
using Step = void (*)();
struct ClassEntry
{
  Step init;
  Step uninit;
};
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
  ClassEntry utilsClass;
  CVyCustBlockElementUtilsPE* utils;
  ClassEntry propertyClass;
  OdRxObject* property;
};

template <class T>
T* once()
{
  static OdStaticRxObject<T> object;
  return &object;
}

#define VY_KIND(Utils, Property) Kind{VY_CLASS(Utils), once<Utils>(), VY_CLASS(Property), once<Property>()}

// Parameters, actions and grips, in the registration order.
std::vector<Kind>& kinds()
{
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
  return list;
}

// The entity families' property extensions, attached to the family's entity class.
struct Family
{
  ClassEntry propertyClass;
  OdRxObject* property;
  OdRxClass* (*entityClass)();
};
#define VY_FAMILY(Property, Entity) Family{VY_CLASS(Property), once<Property>(), &Entity::desc}
std::vector<Family>& families()
{
  static std::vector<Family> list = {
    Family{{&CVyPropertyBlockEditorEntityPE::rxInit, &CVyPropertyBlockEditorEntityPE::rxUninit}, nullptr,
           &CVyDbCustBlockEntity::desc},
    VY_FAMILY(CVyPropertyParameterEntityPE, CVyDbCustBlockParameterEntity),
    VY_FAMILY(CVyProperty1PtParameterEntityPE, CVyDbCustBlock1PointParameterEntity),
    VY_FAMILY(CVyProperty2PtParameterEntityPE, CVyDbCustBlock2PointParameterEntity),
    VY_FAMILY(CVyPropertyGripEntityPE, CVyDbCustBlockGripEntity),
    VY_FAMILY(CVyPropertyActionEntityPE, CVyDbCustBlockActionEntity),
  };
  return list;
}

// The block editor's commands, in their registration order.
std::vector<CVyCustBlockEditorCommand*>& commands()
{
  static std::vector<CVyCustBlockEditorCommand*> list = {
    once<CVyCommandBParameter>(),
    once<CVyCommandBParameterSet>(),
    once<CVyCommandBActionTool>(),
    once<CVyCommandBAction>(),
    once<CVyCommandBActionBar>(),
    once<CVyCommandBActionBarDelete>(),
    once<CVyCommandBActionBarNewSelSet>(),
    once<CVyCommandBActionBarModifySelSet>(),
    once<CVyCommandBActionBarRename>(),
    once<CVyCommandBVMode>(),
    once<CVyCommandBVState>(),
    once<CVyCommandBVShow>(),
    once<CVyCommandBVHide>(),
    once<CVyQtCommandBVState>(),
    once<CVyQtCommandBLookupTable>(),
    once<CVyQtCommandBCycleOrder>(),
    once<CVyCommandBParameterEdit>(),
  };
  return list;
}

// The authoring entities' grip extensions with the family class each serves.
struct EntityGrips
{
  ClassEntry gripsClass;
  CVyGripPointsPE* grips;
  OdRxClass* (*entityClass)();
};
#define VY_GRIPS(Grips, Entity) EntityGrips{VY_CLASS(Grips), once<Grips>(), &Entity::desc}
std::vector<EntityGrips>& entityGrips()
{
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
  std::unique_ptr<CVyCustBlockUtilsImpl> service;
  CVyBlockInstanceDraggingPreviewOverrideFactory previewFactory;
  OdStaticRxObject<CVyCustBlockDeepCloneReactor> cloneReactor;
  std::unique_ptr<CVyCustBlockDeepCloneEvalWatcher> cloneWatcher;
  CVyCustBlockParameterTextEditorExtension labelEditor;
  OdStaticRxObject<CVyBlockRefGripPointsPEProxy> gripProxy;
  OdStaticRxObject<CVyBlockInstanceGripPoints> instanceGrips;
  bool commandsAdded = false;
};
std::unique_ptr<State> s_state;

// The protocol the palette's extensions are found under: the palette's base extension class.
OdRxClass* propertyProtocol() { return CVyPropertyBlockEditorEntityPE::desc(); }
} // namespace

namespace VyCustBlockModuleRegistry
{
void Init()
{
  if (s_state)
    return;
  // The property framework's classes (the dragging preview's among them) come first.
  vyPropertyKitInit();
  s_state = std::make_unique<State>();
  State& state = *s_state;
  state.service = std::make_unique<CVyCustBlockUtilsImpl>();
  CVyBlockInstanceDraggingPreviewOverride::rxInit();
  CVyDraggingPreview::AddFactory(&state.previewFactory);
  if (OdRxEventPtr event = odrxEvent())
    event->addReactor(&state.cloneReactor);
  state.cloneWatcher = std::make_unique<CVyCustBlockDeepCloneEvalWatcher>();
  CVyTextEditorExtension::Init(&state.labelEditor);

  vyCustBlocksInitClasses();
  for (const ClassEntry& entry : kEntities)
    entry.init();
  for (Kind& kind : kinds()) {
    kind.utilsClass.init();
    kind.utils->GetEntityClass()->addX(CVyCustBlockElementUtilsPE::desc(), kind.utils);
    kind.utils->GetElementClass()->addX(CVyCustBlockElementUtilsPE::desc(), kind.utils);
  }
  for (Family& family : families()) {
    family.propertyClass.init();
    if (family.property)
      family.entityClass()->addX(propertyProtocol(), family.property);
  }
  CVyPropertyBlockInstancePE::rxInit();
  for (Kind& kind : kinds()) {
    kind.propertyClass.init();
    kind.utils->GetEntityClass()->addX(propertyProtocol(), kind.property);
  }

  CVyBlockRefGripPointsPEProxy::rxInit();
  CVyBlockInstanceGripPoints::rxInit();
  state.gripProxy.Init(&state.instanceGrips);
  for (EntityGrips& grips : entityGrips()) {
    grips.gripsClass.init();
    grips.grips->AttachTo(grips.entityClass());
  }

  if (OdEdCommandStackPtr stack = odedRegCmds()) {
    for (CVyCustBlockEditorCommand* command : commands())
      stack->addCommand(command);
    state.commandsAdded = true;
  }
}

void Uninit()
{
  if (!s_state)
    return;
  State& state = *s_state;
  if (OdEdCommandStackPtr stack = odedRegCmds()) {
    if (state.commandsAdded)
      for (auto it = commands().rbegin(); it != commands().rend(); ++it)
        stack->removeCmd(*it);
    // An alignment drag still running gives its snaps back now.
    VyBlockInstanceAlignmentGrip::EndDragging(nullptr);
    stack->removeReactor(VyBlockInstanceAlignmentGrip::EditReactor());
  }
  for (auto it = entityGrips().rbegin(); it != entityGrips().rend(); ++it) {
    it->grips->DetachFrom(it->entityClass());
    it->gripsClass.uninit();
  }
  state.gripProxy.Uninit();
  CVyBlockInstanceGripPoints::rxUninit();
  CVyBlockRefGripPointsPEProxy::rxUninit();

  for (auto it = kinds().rbegin(); it != kinds().rend(); ++it) {
    it->utils->GetEntityClass()->delX(propertyProtocol());
    it->propertyClass.uninit();
  }
  CVyPropertyBlockInstancePE::rxUninit();
  for (auto it = families().rbegin(); it != families().rend(); ++it) {
    if (it->property)
      it->entityClass()->delX(propertyProtocol());
    it->propertyClass.uninit();
  }
  for (auto it = kinds().rbegin(); it != kinds().rend(); ++it) {
    it->utils->GetElementClass()->delX(CVyCustBlockElementUtilsPE::desc());
    it->utils->GetEntityClass()->delX(CVyCustBlockElementUtilsPE::desc());
    it->utilsClass.uninit();
  }
  for (auto it = std::rbegin(kEntities); it != std::rend(kEntities); ++it)
    it->uninit();
  vyCustBlocksUninitClasses();

  CVyTextEditorExtension::Uninit(&state.labelEditor);
  state.cloneWatcher.reset();
  if (OdRxEventPtr event = odrxEvent())
    event->removeReactor(&state.cloneReactor);
  CVyDraggingPreview::RemoveFactory(&state.previewFactory);
  CVyBlockInstanceDraggingPreviewOverride::rxUninit();
  state.service.reset();
  s_state.reset();
  vyPropertyKitUninit();
}

bool IsInitialized() { return s_state != nullptr; }

CVyCustBlockUtilsImpl* Service() { return s_state ? s_state->service.get() : nullptr; }

int CommandCount() { return int(commands().size()); }

const wchar_t* CommandGlobalName(int index)
{
  static std::vector<OdString> names;
  if (names.empty())
    for (CVyCustBlockEditorCommand* command : commands())
      names.push_back(command->globalName());
  return index >= 0 && index < int(names.size()) ? names[size_t(index)].c_str() : L"";
}
} // namespace VyCustBlockModuleRegistry
