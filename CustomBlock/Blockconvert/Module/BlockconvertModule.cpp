#include "BlockconvertModule.h"

#include "EdCommandStack.h"
#include "EdUserIO.h"
#include "EdCommandContext.h"
#include "RxDynamicLinker.h"

using namespace VyCustBlockConverter;

CBlockconvertModule::~CBlockconvertModule()
{
  // Unloading disables first; this only covers a module destroyed without it.
  delete m_utils;
  m_utils = nullptr;
  m_custBlocksModule.release();
}

void CBlockconvertModule::initApp()
{
  m_custBlocksModule = ::odrxDynamicLinker()->loadModule(OdString(L"Custblocks"), true);
  if (m_custBlocksModule.isNull())
    return;
  // The SDK's dynamic-block classes the converters are attached to.
  odDynBlocksInit();
  m_dynBlocksInit = true;

  ElementConverter::rxInit();
  ParameterConverter::rxInit();
  ActionConverter::rxInit();
  BaseOverrideActionConverter::rxInit();
  GripConverter::rxInit();
  DummyConverter::rxInit();
  OdDbBlockGripExpr::desc()->addX(ElementConverter::desc(), &m_dummyConverter);
  // Parameters, then actions, then grips; each class registered before its converter is attached.
  PointParameterConverter::rxInit();
  m_pointParameter.InitPE();
  BasepointParameterConverter::rxInit();
  m_basepointParameter.InitPE();
  LinearParameterConverter::rxInit();
  m_linearParameter.InitPE();
  RotationParameterConverter::rxInit();
  m_rotationParameter.InitPE();
  PolarParameterConverter::rxInit();
  m_polarParameter.InitPE();
  XYParameterConverter::rxInit();
  m_xyParameter.InitPE();
  FlipParameterConverter::rxInit();
  m_flipParameter.InitPE();
  VisibilityParameterConverter::rxInit();
  m_visibilityParameter.InitPE();
  LookupParameterConverter::rxInit();
  m_lookupParameter.InitPE();
  AlignmentParameterConverter::rxInit();
  m_alignmentParameter.InitPE();
  MoveActionConverter::rxInit();
  m_moveAction.InitPE();
  StretchActionConverter::rxInit();
  m_stretchAction.InitPE();
  ScaleActionConverter::rxInit();
  m_scaleAction.InitPE();
  RotateActionConverter::rxInit();
  m_rotateAction.InitPE();
  PolarStretchActionConverter::rxInit();
  m_polarStretchAction.InitPE();
  ArrayActionConverter::rxInit();
  m_arrayAction.InitPE();
  FlipActionConverter::rxInit();
  m_flipAction.InitPE();
  LookupActionConverter::rxInit();
  m_lookupAction.InitPE();
  XYGripConverter::rxInit();
  m_xyGrip.InitPE();
  BaseGripConverter::rxInit();
  m_baseGrip.InitPE();
  PolarGripConverter::rxInit();
  m_polarGrip.InitPE();
  LinearGripConverter::rxInit();
  m_linearGrip.InitPE();
  RotationGripConverter::rxInit();
  m_rotationGrip.InitPE();
  FlipGripConverter::rxInit();
  m_flipGrip.InitPE();
  VisibilityGripConverter::rxInit();
  m_visibilityGrip.InitPE();
  LookupGripConverter::rxInit();
  m_lookupGrip.InitPE();
  AlignmentGripConverter::rxInit();
  m_alignmentGrip.InitPE();
  Enable();
}

void CBlockconvertModule::uninitApp()
{
  if (m_custBlocksModule.isNull())
    return;
  Disable();
  m_alignmentGrip.UninitPE();
  AlignmentGripConverter::rxUninit();
  m_lookupGrip.UninitPE();
  LookupGripConverter::rxUninit();
  m_visibilityGrip.UninitPE();
  VisibilityGripConverter::rxUninit();
  m_flipGrip.UninitPE();
  FlipGripConverter::rxUninit();
  m_rotationGrip.UninitPE();
  RotationGripConverter::rxUninit();
  m_linearGrip.UninitPE();
  LinearGripConverter::rxUninit();
  m_polarGrip.UninitPE();
  PolarGripConverter::rxUninit();
  m_baseGrip.UninitPE();
  BaseGripConverter::rxUninit();
  m_xyGrip.UninitPE();
  XYGripConverter::rxUninit();
  m_lookupAction.UninitPE();
  LookupActionConverter::rxUninit();
  m_flipAction.UninitPE();
  FlipActionConverter::rxUninit();
  m_arrayAction.UninitPE();
  ArrayActionConverter::rxUninit();
  m_polarStretchAction.UninitPE();
  PolarStretchActionConverter::rxUninit();
  m_rotateAction.UninitPE();
  RotateActionConverter::rxUninit();
  m_scaleAction.UninitPE();
  ScaleActionConverter::rxUninit();
  m_stretchAction.UninitPE();
  StretchActionConverter::rxUninit();
  m_moveAction.UninitPE();
  MoveActionConverter::rxUninit();
  m_alignmentParameter.UninitPE();
  AlignmentParameterConverter::rxUninit();
  m_lookupParameter.UninitPE();
  LookupParameterConverter::rxUninit();
  m_visibilityParameter.UninitPE();
  VisibilityParameterConverter::rxUninit();
  m_flipParameter.UninitPE();
  FlipParameterConverter::rxUninit();
  m_xyParameter.UninitPE();
  XYParameterConverter::rxUninit();
  m_polarParameter.UninitPE();
  PolarParameterConverter::rxUninit();
  m_rotationParameter.UninitPE();
  RotationParameterConverter::rxUninit();
  m_linearParameter.UninitPE();
  LinearParameterConverter::rxUninit();
  m_basepointParameter.UninitPE();
  BasepointParameterConverter::rxUninit();
  m_pointParameter.UninitPE();
  PointParameterConverter::rxUninit();
  OdDbBlockGripExpr::desc()->delX(ElementConverter::desc());
  DummyConverter::rxUninit();
  GripConverter::rxUninit();
  BaseOverrideActionConverter::rxUninit();
  ActionConverter::rxUninit();
  ParameterConverter::rxUninit();
  ElementConverter::rxUninit();
  if (m_dynBlocksInit) {
    odDynBlocksUninit();
    m_dynBlocksInit = false;
  }
  m_custBlocksModule.release();
}

void CBlockconvertModule::Enable()
{
  if (m_utils || m_custBlocksModule.isNull())
    return;
  m_utils = new CVyCustBlockConverterUtilsImpl();
  if (OdEdCommandStackPtr stack = odedRegCmds()) {
    stack->addCommand(&m_commandBConvert);
    stack->addCommand(&m_qtCommandBConvert);
  }
}

void CBlockconvertModule::Disable()
{
  if (!m_utils)
    return;
  if (OdEdCommandStackPtr stack = odedRegCmds()) {
    stack->removeCmd(&m_qtCommandBConvert);
    stack->removeCmd(&m_commandBConvert);
  }
  delete m_utils;
  m_utils = nullptr;
}

ODRX_DEFINE_DYNAMIC_MODULE(CBlockconvertModule)
