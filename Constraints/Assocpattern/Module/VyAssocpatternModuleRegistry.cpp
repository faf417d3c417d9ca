#include "VyAssocpatternModuleRegistry.h"

#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QMessageBox>

#include "Assocpattern/Properties/AssocpatternBlkInsDraggingPreview.h"
#include "Assocpattern/Properties/AssocpatternBlockReferenceInfo.h"
#include "Assocpattern/Properties/AssocpatternBlockReferencePE.h"
#include "Assocpattern/Properties/AssocpatternGripPoints.h"
#include "Assocpattern/Properties/AssocpatternMultiModesGripPE.h"
#include "Assocpattern/Service/AssocpatternUtilsImpl.h"
#include "Assocpattern/commands/VyCommandMultiGripPattern.h"
#include "DbAssocArrays.h"
#include "EdCommandStack.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvymessagebox.h"
#include "cvyproperties.h"

namespace
{
// The module's objects: the service while loaded, one static instance of each command.
struct Objects
{
  std::unique_ptr<CAssocpatternUtilsImpl> service;
  OdStaticRxObject<CAssocpatternBlockReferenceInfo> listReport;
  OdStaticRxObject<CAssocpatternBlockReferencePE> paletteRows;
  OdStaticRxObject<CVyAssocBlockRefGripPointsPE> grips;
  OdStaticRxObject<CAssocpatternMultiModesGripPE> gripModes;
  CAssocpatternBlockInstanceDraggingPreviewOverrideFactory previewFactory;
  OdStaticRxObject<CVyCommandMultiGripPatternLevelCount> levelCount;
  OdStaticRxObject<CVyCommandMultiGripPatternLevelSpacing> levelSpacing;
  OdStaticRxObject<CVyCommandMultiGripPatternTotalLevelSpacing> totalLevelSpacing;
  OdStaticRxObject<CVyCommandMultiGripPatternRowCount> rowCount;
  OdStaticRxObject<CVyCommandMultiGripPatternRowSpacing> rowSpacing;
  OdStaticRxObject<CVyCommandMultiGripPatternAxisAngle> axisAngle;
  OdStaticRxObject<CVyCommandMultiGripPatternColumnCount> columnCount;
  OdStaticRxObject<CVyCommandMultiGripPatternColumnSpacing> columnSpacing;
  OdStaticRxObject<CVyCommandMultiGripPatternRowColumnCount> rowColumnCount;
  OdStaticRxObject<CVyCommandMultiGripPatternRowColumnSpacing> rowColumnSpacing;
  OdStaticRxObject<CVyCommandMultiGripPatternTotalColumnSpacing> totalColumnSpacing;
  OdStaticRxObject<CVyCommandMultiGripPatternTotalRowSpacing> totalRowSpacing;
  OdStaticRxObject<CVyCommandMultiGripPatternStretchRadius> stretchRadius;
  OdStaticRxObject<CVyCommandMultiGripPatternElementCount> elementCount;
  OdStaticRxObject<CVyCommandMultiGripPatternFillAngle> fillAngle;
  OdStaticRxObject<CVyCommandMultiGripPatternAngleBetween> angleBetween;

  // The order of registration: the two total spacings last.
  CVyCommandMultiGripPattern* const order[16] = {
    &levelCount,  &levelSpacing,  &totalLevelSpacing,  &rowCount,         &rowSpacing,    &axisAngle,
    &columnCount, &columnSpacing, &rowColumnCount,     &rowColumnSpacing, &stretchRadius, &elementCount,
    &fillAngle,   &angleBetween,  &totalColumnSpacing, &totalRowSpacing};
  // The commands this load put into the stack, which the unload takes out again.
  std::vector<CVyCommandMultiGripPattern*> registered;
  bool arraysInitialised = false;
  bool propertyKitInitialised = false;
  bool previewRegistered = false;
  bool paletteAttached = false;
  bool initialised = false;
};

Objects& objects()
{
  static Objects instance;
  return instance;
}

void reportDuplicate(const OdString& refused)
{
  // The refused name, not whichever one a walk of the stack ends on: that is what to look for.
  const QString text =
    QCoreApplication::translate("CVyCommand",
                                "Non unique command names are detected.\nLast registered command is %1")
      .arg(QString::fromStdWString(refused.c_str()));
  CVyMessageBox::critical(nullptr, QCoreApplication::translate("CVyCommand", "Fatal error"), text,
                          QMessageBox::NoButton);
}

void registerCommands(Objects& o)
{
  OdEdCommandStackPtr stack = odedRegCmds();
  if (stack.isNull())
    return;
  CVyCommandMultiGripPattern* current = nullptr;
  try {
    for (CVyCommandMultiGripPattern* command : o.order) {
      current = command;
      stack->addCommand(command);
      o.registered.push_back(command);
    }
  } catch (const OdError&) {
    // The commands before the refused one stay; it and those after it are not there.
    reportDuplicate(current ? current->globalName() : OdString());
  }
}
} // namespace

namespace VyAssocpatternModuleRegistry
{
void Init()
{
  Objects& o = objects();
  if (o.initialised)
    return;
  // The array classes, counted with the command modules that register them too.
  odAssocArraysInit();
  o.arraysInitialised = true;
  // Constructing the service publishes it.
  o.service.reset();
  o.service = std::make_unique<CAssocpatternUtilsImpl>();
  // The report classes, counted with the other modules that register them.
  vyPropertyKitInit();
  o.propertyKitInitialised = true;
  o.listReport.Init();
  CAssocpatternBlockReferencePE::rxInit();
  o.paletteRows.Init();
  o.paletteAttached = true;
  o.grips.Init();
  o.gripModes.Init();
  CAssocpatternBlkInsDraggingPreview::rxInit();
  CVyDraggingPreview::AddFactory(&o.previewFactory);
  o.previewRegistered = true;
  registerCommands(o);
  o.initialised = true;
}

void Uninit()
{
  Objects& o = objects();
  if (!o.initialised)
    return;
  o.service.reset();
  o.listReport.Uninit();
  o.gripModes.Uninit();
  o.grips.Uninit();
  if (o.paletteAttached) {
    // The extension it replaced goes back on the class before its own class goes.
    o.paletteRows.Uninit();
    CAssocpatternBlockReferencePE::rxUninit();
    o.paletteAttached = false;
  }
  if (o.previewRegistered) {
    CVyDraggingPreview::RemoveFactory(&o.previewFactory);
    CAssocpatternBlkInsDraggingPreview::rxUninit();
    o.previewRegistered = false;
  }
  OdEdCommandStackPtr stack = odedRegCmds();
  if (!stack.isNull())
    for (CVyCommandMultiGripPattern* command : o.registered) {
      // Only this module's own object: a name another module holds stays with it.
      OdEdCommandPtr found =
        stack->lookupCmd(command->globalName(), OdEdCommandStack::kGlobal | OdEdCommandStack::kLocal);
      if (found.get() == command)
        stack->removeCmd(command);
    }
  o.registered.clear();
  if (o.propertyKitInitialised) {
    vyPropertyKitUninit();
    o.propertyKitInitialised = false;
  }
  if (o.arraysInitialised) {
    odAssocArraysUninit();
    o.arraysInitialised = false;
  }
  o.initialised = false;
}

bool IsInitialized() { return objects().initialised; }

CAssocpatternUtilsImpl* Service() { return objects().service.get(); }

int CommandCount() { return 16; }

CVyCommandMultiGripPattern* Command(int index)
{
  return index >= 0 && index < 16 ? objects().order[index] : nullptr;
}
} // namespace VyAssocpatternModuleRegistry
