/*
 * Connects the sheet set palette, commands and reactors to the host in initApp and takes them back
 * in uninitApp. The module object owns the commands and both reactors, so uninitApp has to run
 * before the destructor, while the host still holds pointers to them. Two statics hold the current
 * module and whether the palette maker is its own.
 */
#include "Sheetgroups/Module/CSheetgroupsModule.h"

#include "EdCommandStack.h"
#include "Editor.h"
#include "RxDynamicLinker.h"
#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"
#include "cvyaccessors.h"
#include "cvydocumentmanager.h"
#include "cvysystemservices.h"

namespace
{
CSheetgroupsModule* s_current = nullptr;
// Set while the palette maker in place is this module's own (a test may install its own first).
bool s_ownPaletteMaker = false;
} // namespace

CSheetgroupsModule::CSheetgroupsModule()
  : m_editorReactor(new OdStaticRxObject<CVySSMEditorReactor>()),
    m_documentReactor(new OdStaticRxObject<CVySSMDocumentManagerReactor>()),
    m_commands{&m_sheetSet,     &m_hideSheetSet, &m_newSheetSet, &m_openSheetSet,      &m_attachDst,
               &m_placeOnSheet, &m_callout,      &m_viewLabel,   &m_editSheetListTable}
{
  s_current = this;
}

CSheetgroupsModule::~CSheetgroupsModule()
{
  // OdStaticRxObject does not delete itself by reference count, so the reactors are deleted here.
  delete m_editorReactor;
  delete m_documentReactor;
  // A module made later has already taken this place and keeps it.
  if (s_current == this)
    s_current = nullptr;
}

CSheetgroupsModule* CSheetgroupsModule::Current() { return s_current; }

bool CSheetgroupsModule::OwnsPaletteMaker() { return s_ownPaletteMaker; }

OdEdCommand* const* CSheetgroupsModule::commands(int& count)
{
  // Must match the number of entries the constructor puts in m_commands.
  count = 9;
  return m_commands;
}

void CSheetgroupsModule::initApp()
{
  // The sheet set classes stay loaded for the rest of the process once this module needed them.
  if (odrxDynamicLinker()->getModule(L"TD_Sm").isNull()) {
    OdRxModulePtr sheetSets = odrxDynamicLinker()->loadModule(L"TD_Sm", true);
    // Nothing is registered yet and m_initialised stays false, so uninitApp has nothing to undo.
    if (sheetSets.isNull())
      return;
    sheetSets->addRef();
  }
  // A maker already in place is kept, and the flag stays false so that uninitApp does not remove
  // it.
  if (!CVyPaletteSheetGroup::HasMaker()) {
    CVyPaletteSheetGroup::SetMaker([] { return new CVySheetGroupPalettePanel(); });
    s_ownPaletteMaker = true;
  }
  if (OdEdCommandStackPtr stack = odedRegCmds())
    for (OdEdCommand* command : m_commands)
      stack->addCommand(command);
  if (OdEditorPtr editor = odedEditor())
    editor->addReactor(m_editorReactor);
  if (CVySystemServices* services = GetVySystemServices())
    if (CVyDocumentManager* documents = services->GetVyDocumentManager())
      documents->AddReactor(m_documentReactor);
  m_initialised = true;
}

void CSheetgroupsModule::uninitApp()
{
  if (!m_initialised)
    return;
  if (CVySystemServices* services = GetVySystemServices())
    if (CVyDocumentManager* documents = services->GetVyDocumentManager()) {
      documents->RemoveReactor(m_documentReactor);
      // The database reactor is a member of the document reactor; drawings still open must let go
      // of it before the destructor deletes both.
      m_documentReactor->DetachAll(documents);
    }
  if (OdEditorPtr editor = odedEditor())
    editor->removeReactor(m_editorReactor);
  if (OdEdCommandStackPtr stack = odedRegCmds())
    for (OdEdCommand* command : m_commands)
      stack->removeCmd(command);
  // A main window still open when the module goes takes its service with it.
  m_editorReactor->mainFrameDestroyed(nullptr);
  CVySheetGroupController::Destroy();
  CVySheetGroupInterfaceImpl::DestroyEventHandler();
  // The maker is code of this module and must not stay behind when it is unloaded.
  if (s_ownPaletteMaker) {
    CVyPaletteSheetGroup::SetMaker({});
    s_ownPaletteMaker = false;
  }
}
