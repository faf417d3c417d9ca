/*
 * Declares the two conversion commands and a module object that holds them together with the
 * converters as direct members. The dialog command derives from the prompt command, so the two
 * share a group and differ in names, help topic and Execute. Because the members are part of the
 * module object and not separate heap objects, they live exactly as long as it does, and a command
 * stack or class that was given a pointer to one must let go of it first. The enabled state has no
 * flag of its own; it is read from the host interface pointer.
 */
#pragma once

// The dynamic block converter module ("Blockconvert"): loads the customizable blocks module,
// registers the converter classes and attaches the converters, and registers the conversion
// commands while enabled. Unloading undoes it in reverse.
#include "RxModule.h"
#include "StaticRxObject.h"
#include "Blockconvert/ui/VyCustBlockConverterUtilsImpl.h"
#include "Blockconvert/Converters/VyActionConverters.h"
#include "Blockconvert/Converters/VyBasepointParameterConverter.h"
#include "Blockconvert/Converters/VyElementConverter.h"
#include "Blockconvert/Converters/VyGripConverters.h"
#include "Blockconvert/Converters/VyParameterConverters.h"
#include "cvycommand.h"

// "-CBCONVERT": a dynamic block converted through prompts (VyConvertCommands.cpp).
class CVyCommandBConvert : public CVyCommand
{
public:
  CVyCommandBConvert();
  // Inherited by the dialog command too, so both commands sit in one group and only their global
  // names keep them apart there.
  const OdString groupName() const override { return OdString(L"BLOCKCONVERT"); }
  const OdString globalName() const override { return OdString(L"-CBCONVERT"); }
  const OdString localName() const override;
  int GetHelpId() const override { return 1378; }
  int Execute(OdEdCommandContext* context) override;
};

// "CBCONVERT": the same through the "Convert Block" dialog, or the prompts when no dialog may show.
class CVyQtCommandBConvert : public CVyCommandBConvert
{
public:
  // Differs from the base command's name by the leading hyphen alone; the two must stay distinct
  // because both are registered in the same group.
  const OdString globalName() const override { return OdString(L"CBCONVERT"); }
  const OdString localName() const override;
  int GetHelpId() const override { return 1377; }
  int Execute(OdEdCommandContext* context) override;
};

class CBlockconvertModule : public OdRxModule
{
public:
  CBlockconvertModule() = default;
  ~CBlockconvertModule() override;

  void initApp() override;
  void uninitApp() override;
  void Enable();
  void Disable();
  // Derived from m_utils, so code that creates or deletes the host interface also switches this
  // answer; the pointer has to go back to null on disabling.
  bool IsEnabled() const { return m_utils != nullptr; }

private:
  // OdStaticRxObject makes reference counting harmless for a member: releasing the last smart
  // pointer doesn't delete it. The same holds for the converters below.
  OdStaticRxObject<CVyCommandBConvert> m_commandBConvert;
  OdStaticRxObject<CVyQtCommandBConvert> m_qtCommandBConvert;
  OdStaticRxObject<VyCustBlockConverter::DummyConverter> m_dummyConverter;
  OdStaticRxObject<VyCustBlockConverter::PointParameterConverter> m_pointParameter;
  OdStaticRxObject<VyCustBlockConverter::BasepointParameterConverter> m_basepointParameter;
  OdStaticRxObject<VyCustBlockConverter::LinearParameterConverter> m_linearParameter;
  OdStaticRxObject<VyCustBlockConverter::RotationParameterConverter> m_rotationParameter;
  OdStaticRxObject<VyCustBlockConverter::PolarParameterConverter> m_polarParameter;
  OdStaticRxObject<VyCustBlockConverter::XYParameterConverter> m_xyParameter;
  OdStaticRxObject<VyCustBlockConverter::FlipParameterConverter> m_flipParameter;
  OdStaticRxObject<VyCustBlockConverter::VisibilityParameterConverter> m_visibilityParameter;
  OdStaticRxObject<VyCustBlockConverter::LookupParameterConverter> m_lookupParameter;
  OdStaticRxObject<VyCustBlockConverter::AlignmentParameterConverter> m_alignmentParameter;
  OdStaticRxObject<VyCustBlockConverter::MoveActionConverter> m_moveAction;
  OdStaticRxObject<VyCustBlockConverter::StretchActionConverter> m_stretchAction;
  OdStaticRxObject<VyCustBlockConverter::ScaleActionConverter> m_scaleAction;
  OdStaticRxObject<VyCustBlockConverter::RotateActionConverter> m_rotateAction;
  OdStaticRxObject<VyCustBlockConverter::PolarStretchActionConverter> m_polarStretchAction;
  OdStaticRxObject<VyCustBlockConverter::ArrayActionConverter> m_arrayAction;
  OdStaticRxObject<VyCustBlockConverter::FlipActionConverter> m_flipAction;
  OdStaticRxObject<VyCustBlockConverter::LookupActionConverter> m_lookupAction;
  OdStaticRxObject<VyCustBlockConverter::XYGripConverter> m_xyGrip;
  OdStaticRxObject<VyCustBlockConverter::BaseGripConverter> m_baseGrip;
  OdStaticRxObject<VyCustBlockConverter::LinearGripConverter> m_linearGrip;
  OdStaticRxObject<VyCustBlockConverter::VisibilityGripConverter> m_visibilityGrip;
  OdStaticRxObject<VyCustBlockConverter::PolarGripConverter> m_polarGrip;
  OdStaticRxObject<VyCustBlockConverter::RotationGripConverter> m_rotationGrip;
  OdStaticRxObject<VyCustBlockConverter::FlipGripConverter> m_flipGrip;
  OdStaticRxObject<VyCustBlockConverter::LookupGripConverter> m_lookupGrip;
  OdStaticRxObject<VyCustBlockConverter::AlignmentGripConverter> m_alignmentGrip;
  // A counted reference that keeps the customizable blocks module loaded. Declared after the
  // converters, it is released before they are destroyed, since members go in reverse order.
  OdRxModulePtr m_custBlocksModule;
  // The host interface object, alive exactly while the module is enabled.
  CVyCustBlockConverterUtilsImpl* m_utils = nullptr;
  bool m_dynBlocksInit = false;
};
