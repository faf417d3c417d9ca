#include "Sheetgroups/Module/CVySSMReactors.h"

#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"
#include "cvycommandcontext.h"

void CVySSMEditorReactor::sysVarChanged(OdDbDatabase*, const OdString& name)
{
  if (CVySheetGroupController::s_bIsHiddenMode)
    return;
  if (name == OdString(L"SSMSHEETSTATUS") || name == OdString(L"SSMPOLLTIME"))
    if (CVyPaletteSheetGroup* palette = CVySheetGroupController::Get()->GetWidget())
      palette->startPollTimer();
}

void CVySSMEditorReactor::commandEnded(OdEdCommand* command, OdEdCommandContext*)
{
  if (CVySheetGroupController::s_bIsHiddenMode || !command)
    return;
  // The refresh of the sheet views after undo and redo comes with the sheet views.
}

void CVySSMEditorReactor::mainFrameCreated(QWidget*)
{
  const CVySheetGroupInterface::StartupSwitches switches = CVySheetGroupInterface::GetSheetGroupStartupSwitches();
  CVySheetGroupController::s_bIsHiddenMode = switches.hidden;
  CVySheetGroupController::s_bNoSSMPalette = switches.noPalette;
  // The service is published before the start-up sheet set opens, so that the palette's first
  // list notification finds it.
  if (!m_service)
    m_service = new CVySheetGroupInterfaceImpl();
  if (!switches.sheetSetFile.isEmpty())
    if (CVyPaletteSheetGroup* palette = CVySheetGroupController::Get()->GetWidget())
      palette->openSheetGroupFromFile(switches.sheetSetFile);
}

void CVySSMEditorReactor::mainFrameDestroyed(QWidget*)
{
  CVySheetGroupController::Destroy();
  CVySheetGroupFileWatcher::Destroy();
  // The base withdraws the published instance.
  delete m_service;
  m_service = nullptr;
}

void CVySSMDocumentManagerReactor::DocumentDestroyed(CVyDocument*, const CVyString&)
{
  if (CVySheetGroupController::s_bIsHiddenMode)
    return;
  if (CVySheetGroupController* controller = CVySheetGroupController::Instance())
    if (CVyPaletteSheetGroup* palette = controller->GetWidget())
      palette->refreshSheetList(false);
}

void CVySSMDocumentManagerReactor::DocumentBecameCurrent(CVyDocument*)
{
  if (CVySheetGroupController::s_bIsHiddenMode || CVySheetGroupController::s_bNoSSMPalette)
    return;
  if (CVySheetGroupController* controller = CVySheetGroupController::Instance())
    if (CVyPaletteSheetGroup* palette = controller->GetWidget())
      palette->refreshSheetList(false);
}
