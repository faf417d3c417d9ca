#include "VyBlockconvertModuleRegistry.h"

#include "Blockconvert/Converters/VyActionConverters.h"
#include "Blockconvert/Converters/VyBasepointParameterConverter.h"
#include "Blockconvert/Converters/VyGripConverters.h"
#include "Blockconvert/Converters/VyParameterConverters.h"
#include "Blockconvert/commands/VyConvertCommands.h"
#include "Blockconvert/ui/VyCustBlockConverterUtilsImpl.h"

#include "EdCommandStack.h"
#include "OdError.h"
#include "RxDynamicLinker.h"
#include "StaticRxObject.h"
#include "cvyregistrationsteps.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

using namespace VyCustBlockConverter;

namespace
{
using Step = void (*)();
struct ClassEntry
{
  Step init;
  Step uninit;
};
#define VY_CLASS(C) ClassEntry{static_cast<Step>(&C::rxInit), &C::rxUninit}

// The converter framework's abstract classes, bases first; the dummy converter of grip
// expressions comes last of them.
const ClassEntry kBases[] = {
  VY_CLASS(ElementConverter),
  VY_CLASS(ParameterConverter),
  VY_CLASS(ActionConverter),
  VY_CLASS(BaseOverrideActionConverter),
  VY_CLASS(GripConverter),
  VY_CLASS(DummyConverter),
};

// One converter kind: its class, registered before the converter is attached to its classes.
struct Kind
{
  ClassEntry converterClass;
  ElementConverter* converter;
};
#define VY_KIND(C) Kind{VY_CLASS(C), VyStaticObject<C>()}

// Parameters, then actions, then grips, in the registration order.
std::vector<Kind>& kinds()
{
  static std::vector<Kind> list = {
    VY_KIND(PointParameterConverter),
    VY_KIND(BasepointParameterConverter),
    VY_KIND(LinearParameterConverter),
    VY_KIND(RotationParameterConverter),
    VY_KIND(PolarParameterConverter),
    VY_KIND(XYParameterConverter),
    VY_KIND(FlipParameterConverter),
    VY_KIND(VisibilityParameterConverter),
    VY_KIND(LookupParameterConverter),
    VY_KIND(AlignmentParameterConverter),
    VY_KIND(MoveActionConverter),
    VY_KIND(StretchActionConverter),
    VY_KIND(ScaleActionConverter),
    VY_KIND(RotateActionConverter),
    VY_KIND(PolarStretchActionConverter),
    VY_KIND(ArrayActionConverter),
    VY_KIND(FlipActionConverter),
    VY_KIND(LookupActionConverter),
    VY_KIND(XYGripConverter),
    VY_KIND(BaseGripConverter),
    VY_KIND(PolarGripConverter),
    VY_KIND(LinearGripConverter),
    VY_KIND(RotationGripConverter),
    VY_KIND(FlipGripConverter),
    VY_KIND(VisibilityGripConverter),
    VY_KIND(LookupGripConverter),
    VY_KIND(AlignmentGripConverter),
  };
  return list;
}
#undef VY_KIND
#undef VY_CLASS

// The conversion commands, in their registration order.
std::vector<CVyCommandBConvert*>& commands()
{
  static std::vector<CVyCommandBConvert*> list = {VyStaticObject<CVyCommandBConvert>(),
                                                  VyStaticObject<CVyQtCommandBConvert>()};
  return list;
}

// The module's own members, alive from Init to Uninit.
struct State
{
  OdRxModulePtr required;
  std::unique_ptr<CVyCustBlockConverterUtilsImpl> utils;
  CVyRegistrationSteps steps;
};
std::unique_ptr<State> s_state;

// Said on standard error and in the log, so that a run without the module knows why.
[[noreturn]] void refuse()
{
  const QString text = QStringLiteral("Blockconvert needs the %1 module, which could not be loaded")
                         .arg(QString::fromWCharArray(VyBlockconvertModuleRegistry::kRequiredModule));
  VyReportModuleRefusal(text);
  throw OdError(OdString(text.toStdWString().c_str()), eExtendedError);
}
} // namespace

namespace VyBlockconvertModuleRegistry
{
void Init()
{
  if (s_state)
    return;
  OdRxModulePtr required = ::odrxDynamicLinker()->loadModule(OdString(kRequiredModule), true);
  if (required.isNull())
    refuse();
  s_state = std::make_unique<State>();
  State& state = *s_state;
  state.required = required;
  // Each step notes how it is taken back: unloading, or a step that fails half-way, leaves
  // nothing of the module behind.
  const auto done = [&state](std::function<void()> undo) { state.steps.Done(std::move(undo)); };
  try {
    // The SDK's dynamic-block classes the converters are attached to.
    odDynBlocksInit();
    done([] { odDynBlocksUninit(); });
    for (const ClassEntry& entry : kBases) {
      entry.init();
      done(entry.uninit);
    }
    OdDbBlockGripExpr::desc()->addX(ElementConverter::desc(), VyStaticObject<DummyConverter>());
    done([] { OdDbBlockGripExpr::desc()->delX(ElementConverter::desc()); });
    for (Kind& kind : kinds()) {
      kind.converterClass.init();
      done(kind.converterClass.uninit);
      kind.converter->InitPE();
      done([&kind] { kind.converter->UninitPE(); });
    }
    // The host interface, alive exactly while the commands are registered.
    state.utils = std::make_unique<CVyCustBlockConverterUtilsImpl>();
    done([&state] { state.utils.reset(); });
    if (OdEdCommandStackPtr stack = odedRegCmds()) {
      for (CVyCommandBConvert* command : commands()) {
        stack->addCommand(command);
        done([command] {
          if (OdEdCommandStackPtr stack = odedRegCmds())
            stack->removeCmd(command);
        });
      }
    }
  } catch (...) {
    state.steps.RollBack();
    s_state.reset();
    throw;
  }
}

void Uninit()
{
  if (!s_state)
    return;
  s_state->steps.RollBack();
  // The customizable blocks module is let go last.
  s_state.reset();
}

bool IsInitialized() { return s_state != nullptr; }

int CommandCount() { return int(commands().size()); }

const wchar_t* CommandGlobalName(int index)
{
  static std::vector<OdString> names;
  if (names.empty())
    for (CVyCommandBConvert* command : commands())
      names.push_back(command->globalName());
  return index >= 0 && index < int(names.size()) ? names[size_t(index)].c_str() : L"";
}
} // namespace VyBlockconvertModuleRegistry
