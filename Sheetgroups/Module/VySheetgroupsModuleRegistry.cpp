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
#include "cvylogging.h"
#include "cvysystemservices.h"

#include <QString>

#include <cstdio>

namespace
{
CSheetgroupsModule* s_current = nullptr;
// Set while the palette maker in place is this module's own (a test may install its own first).
bool s_ownPaletteMaker = false;

// Says on standard error and in the log that the module cannot work without the required module;
// the reason, without the "noru: " mark.
QString refuse()
{
  const QString text = QStringLiteral("Sheetgroups needs the %1 module, which could not be loaded")
                         .arg(QString::fromWCharArray(CSheetgroupsModule::kRequiredModule));
  std::fflush(stdout);
  std::fprintf(stderr, "noru: %s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
  VyLogging::CVyLogging::instance()->WriteToLog(text);
  return text;
}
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
  delete m_editorReactor;
  delete m_documentReactor;
  if (s_current == this)
    s_current = nullptr;
}

CSheetgroupsModule* CSheetgroupsModule::Current() { return s_current; }

bool CSheetgroupsModule::OwnsPaletteMaker() { return s_ownPaletteMaker; }

OdEdCommand* const* CSheetgroupsModule::commands(int& count)
{
  count = 9;
  return m_commands;
}

void CSheetgroupsModule::initApp()
{
  // The sheet set classes stay loaded for the rest of the process once this module needed them.
  if (odrxDynamicLinker()->getModule(kRequiredModule).isNull()) {
    OdRxModulePtr sheetSets = odrxDynamicLinker()->loadModule(kRequiredModule, true);
    if (sheetSets.isNull()) {
      // Without it nothing of the module works: its commands only say why, so that a user who
      // types one learns what is missing instead of meeting an unknown command.
      CVySheetGroupCommandBase::SetUnavailableReason(refuse());
      if (OdEdCommandStackPtr stack = odedRegCmds())
        for (OdEdCommand* command : m_commands)
          stack->addCommand(command);
      m_refused = true;
      return;
    }
    sheetSets->addRef();
  }
  CVySheetGroupCommandBase::SetUnavailableReason(QString());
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
  if (m_refused) {
    if (OdEdCommandStackPtr stack = odedRegCmds())
      for (OdEdCommand* command : m_commands)
        stack->removeCmd(command);
    CVySheetGroupCommandBase::SetUnavailableReason(QString());
    m_refused = false;
    return;
  }
  if (!m_initialised)
    return;
  if (CVySystemServices* services = GetVySystemServices())
    if (CVyDocumentManager* documents = services->GetVyDocumentManager()) {
      documents->RemoveReactor(m_documentReactor);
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
  if (s_ownPaletteMaker) {
    CVyPaletteSheetGroup::SetMaker({});
    s_ownPaletteMaker = false;
  }
}
