/*
 * Keeps the block editor's toolbars, the layout tabs and the BEDIT edit history in step with
 * commands, workspace changes and document switches, and offers to open a drawing that holds
 * custom block elements in the Block Editor. One shared reactor, made by Init and deleted by
 * Uninit, listens to both the editor and the document manager. Ended commands, a changed WSCURRENT
 * and document switches lead to showToolbars and UpdateTabBar, with BEDITNAME telling whether the
 * editor is open. The offer spans two events: DocumentCreated notes the drawing in m_pending and
 * m_convert, then DocumentActivated asks and queues a command.
 */
#include "commands/cvybedituireactor.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <string_view>
#include <vector>

#include "Editor.h"
#include "cvycommand.h"
#include "cvyaccessors.h"
#include "cvycachedcast.h"
#include "cvycommandcontext.h"
#include "cvycustblockutils.h"
#include "cvydatabase.h"
#include "cvydatabasehistory.h"
#include "cvydocument.h"
#include "cvyhistorystack.h"
#include "cvyhostappservices.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvyprofilemanager.h"
#include "cvyrefeditsettings.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "cvyui.h"
#include "preferences/cvypreferencesimpl.h"
#include "preferences/cvyprofileimpl.h"
#include "startup/cvyapplication.h"
#include "cvycachedcast.h"

CVyBEditUIReactor* CVyBEditUIReactor::s_pReactor = nullptr;

// showToolbars looks these up by UID in the base group and silently skips an id that matches no
// toolbar. The fourth is the one it can leave out.
const wchar_t* const CVyBEditUIReactor::m_toolbars[7] = {L"ID_TbCustomBlockMain",
                                                         L"ID_TbCustomBlockParameters",
                                                         L"ID_TbCustomBlockActions",
                                                         L"ID_TbGeomConstraintsCB",
                                                         L"ID_TbCustomBlockManageConstraints",
                                                         L"ID_TbCustomBlockParameterSets",
                                                         L"ID_TbCustomBlockVisibilityStates"};

namespace
{
CVyHostAppServices* Host()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? VyCachedCast<CVyHostAppServices>(hub->GetHostAppServices()) : nullptr;
}

bool InBlockEditor()
{
  CVyHostAppServices* host = Host();
  // A non-empty BEDITNAME is the sign of an open block editor; without host services the answer is
  // no.
  return host && !host->getBEDITNAME().isEmpty();
}

bool HiddenStart()
{
  CVyApplication* application = GetApp();
  // Without an application object the start counts as visible.
  return application && application->GetStartupSwitches().IsHidden();
}

CVyUIToolbarItem* FindToolbar(CVyUIGroup* group, const CVyString& uid)
{
  CVyUIToolbarItemCollection* toolbars = group ? group->GetToolbars() : nullptr;
  // A null collection ends the loop at once, so a missing group and an unknown UID both give null.
  for (int i = 0; toolbars && i < toolbars->GetCount(); ++i)
    if (CVyUIToolbarItem* item = toolbars->GetItem(i))
      if (item->GetUID() == uid)
        return item;
  return nullptr;
}

CVyMainFrame::CVyToolBars* ToolBarService()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  return frame ? frame->GetToolBars() : nullptr;
}

// The commands after which the editor's toolbars are set afresh.
bool EndsOrStartsEditor(const OdString& name)
{
  // By length first: every command ends here, and most names are told apart by it alone.
  const std::wstring_view text(name.str());
  // A name added here must stand under its own length, underscore included, or it never matches:
  // _EDITBLOCK has 10 characters, _EDITBLOCKDRAWING 17. The comparison is case-sensitive.
  switch (text.size()) {
  case 5:
    return text == L"_EXIT";
  case 6:
    return text == L"_CLOSE";
  case 8:
    return text == L"_CBCLOSE";
  case 9:
    return text == L"_CLOSEALL";
  case 10:
    return text == L"_EDITBLOCK" || text == L"_MAKEBLOCK";
  case 11:
    return text == L"_-EDITBLOCK";
  case 17:
    return text == L"_EDITBLOCKDRAWING";
  default:
    return false;
  }
}

CVyPreferencesDisplay* DisplayPreferences()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  auto* profile = dynamic_cast<CVyProfileImpl*>(profiles ? profiles->ProfileGetCurrent() : nullptr);
  CVyPreferencesImpl* preferences = profile ? profile->GetPreferences() : nullptr;
  return preferences ? preferences->Display() : nullptr;
}
} // namespace

void CVyBEditUIReactor::Init()
{
  // A second call keeps the existing reactor, so nothing is registered twice.
  if (!s_pReactor)
    s_pReactor = new CVyBEditUIReactor;
}

void CVyBEditUIReactor::Uninit()
{
  // The destructor takes the reactor off both notifiers. Clearing the pointer afterwards lets a
  // later Init make a new one.
  delete s_pReactor;
  s_pReactor = nullptr;
}

CVyBEditUIReactor::CVyBEditUIReactor()
{
  // The destructor must remove the reactor through the same base as here, since casts to different
  // bases can give different addresses.
  if (OdEditorPtr editor = odedEditor())
    editor->addReactor(static_cast<CVyEditorReactor*>(this));
  CVySystemServices* hub = GetVySystemServices();
  if (CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr)
    manager->AddReactor(static_cast<CVyDocumentManagerReactor*>(this));
}

CVyBEditUIReactor::~CVyBEditUIReactor()
{
  if (OdEditorPtr editor = odedEditor())
    editor->removeReactor(static_cast<CVyEditorReactor*>(this));
  CVySystemServices* hub = GetVySystemServices();
  if (CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr)
    manager->RemoveReactor(static_cast<CVyDocumentManagerReactor*>(this));
}

bool CVyBEditUIReactor::IsToolbarEnabled()
{
  // Inside the editor the toolbars are allowed whatever the ribbon's state; outside it only when
  // RIBBONSTATE is 0.
  if (InBlockEditor())
    return true;
  CVyHostAppServices* host = Host();
  return host && host->getRIBBONSTATE() == 0;
}

void CVyBEditUIReactor::showToolbars(bool show)
{
  if (HiddenStart())
    return;
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  CVyUIGroup* base = ui ? ui->GetBaseGroup() : nullptr;
  CVyMainFrame::CVyToolBars* service = ToolBarService();
  if (!base || !service)
    return;
  // A local copy, so that dropping an id below does not touch the shared list.
  std::vector<CVyString> ids(std::begin(m_toolbars), std::end(m_toolbars));
  if (show) {
    // The general constraints toolbar already shows; the editor's copy would repeat it.
    CVyUIToolbarItem* general = FindToolbar(base, CVyString(L"ID_TbGeomConstraints"));
    // Only showing drops the id, leaving six of the seven; hiding goes through all seven, so a
    // copy shown earlier is hidden as well.
    if (general && service->IsVisible(general))
      ids.erase(std::remove(ids.begin(), ids.end(), CVyString(L"ID_TbGeomConstraintsCB")), ids.end());
  }
  for (const CVyString& id : ids)
    if (CVyUIToolbarItem* item = FindToolbar(base, id))
      service->SetVisible(item, show);
}

void CVyBEditUIReactor::UpdateTabBar()
{
  if (HiddenStart() || !CVyTestUtils::IsGUIEnabled())
    return;
  // The setting is written back with the value just read, so the user's choice of tabs does not
  // change.
  if (CVyPreferencesDisplay* display = DisplayPreferences())
    display->SetDisplayLayoutTabs(display->GetDisplayLayoutTabs());
}

void CVyBEditUIReactor::ActivateBEDITReactor()
{
  // Asked before every command: the edit history is looked at first, as reading BEDITNAME costs
  // more and the history is empty outside the block editor.
  static const CVyString& bedit = *new CVyString(L"BEDIT");
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  CVyDatabaseHistory* history = database ? database->GetDatabaseHistory() : nullptr;
  CVyHistoryStack* stack = history ? history->Get(bedit) : nullptr;
  if (!stack || stack->IsEmpty() || !InBlockEditor())
    return;
  // Only the newest record is marked. This runs again at each command start while the editor is
  // open, so marking must stay repeatable.
  if (auto* record = dynamic_cast<CVyRefEditSettings*>(stack->Top()))
    record->SetBEditStarted(true);
}

void CVyBEditUIReactor::modelessOperationWillStart(const OdString&) { ActivateBEDITReactor(); }

void CVyBEditUIReactor::commandWillStart(OdEdCommand*, OdEdCommandContext*) { ActivateBEDITReactor(); }

void CVyBEditUIReactor::OnCommandFinished(OdEdCommand* command, OdEdCommandContext* context)
{
  // Only the commands that enter or leave the editor change its toolbars; reading the variables
  // for every other command would cost each script line.
  OdString scratch;
  // The name may refer to scratch, which therefore has to live as long as the name is used.
  const OdString& name = VyGlobalNameOf(command, scratch);
  // A null command is treated as a possible change of editor. IsToolbarEnabled is true whenever
  // the editor is open, so the argument comes down to InBlockEditor: shown after _EDITBLOCK has
  // set BEDITNAME, hidden once it is empty again.
  if (!command || EndsOrStartsEditor(name))
    showToolbars(IsToolbarEnabled() && InBlockEditor());
  UpdateTabBar();
  CVyCustBlockUtils* blocks = CVyCustBlockUtils::Get();
  static constexpr std::wstring_view kDocInit = L"_DOCINIT";
  // The toolbars and tabs are already handled here; only the custom block warnings are skipped,
  // for a null command and for _DOCINIT.
  if (!command || !blocks || std::wstring_view(name.str()) == kDocInit)
    return;
  // The same kind of context ends every command: the cast is worked out once for it.
  if (auto* commandContext = VyCachedCast<CVyCommandContext>(context))
    blocks->WriteWarnings(commandContext->GetVyDocument());
}

void CVyBEditUIReactor::commandEnded(OdEdCommand* command, OdEdCommandContext* context)
{
  OnCommandFinished(command, context);
}

// A cancelled or failed command is handled like a finished one, as it may have entered or left the
// editor before it stopped.
void CVyBEditUIReactor::commandCancelled(OdEdCommand* command, OdEdCommandContext* context)
{
  OnCommandFinished(command, context);
}

void CVyBEditUIReactor::commandFailed(OdEdCommand* command, OdEdCommandContext* context)
{
  OnCommandFinished(command, context);
}

void CVyBEditUIReactor::sysVarChanged(OdDbDatabase*, const OdString& name)
{
  if (!CVyString(name).equalNoCase(CVyString(L"WSCURRENT")))
    return;
  // Outside the editor with RIBBONSTATE other than 0, the toolbars are left as they are. With
  // RIBBONSTATE 0 they are hidden outside the editor; inside it they are shown in either case.
  if (IsToolbarEnabled())
    showToolbars(InBlockEditor());
  UpdateTabBar();
}

void CVyBEditUIReactor::DocumentToBeDeactivated(CVyDocument*)
{
  // DocumentActivated shows them again if the editor is open for the next drawing.
  if (InBlockEditor())
    showToolbars(false);
  UpdateTabBar();
}

void CVyBEditUIReactor::DocumentCreated(CVyDocument* document)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  CVyCustBlockUtils* blocks = CVyCustBlockUtils::Get();
  CVyHostAppServices* host = Host();
  // Offered only where file dialogs are in effect.
  if (!database || !blocks || !host || !host->getFILEDIA())
    return;
  const OdDbObjectId modelSpace = database->getModelSpaceId();
  bool convert = false;
  // A model space that is already a custom block only needs opening. Otherwise the converter
  // decides, and a drawing it has no work for is never noted as pending.
  if (!blocks->IsCustomBlock(modelSpace, false)) {
    CVyCustBlockConverterUtils* converter = CVyCustBlockConverterUtils::Get();
    if (!converter || !converter->NeedConversion(modelSpace))
      return;
    convert = true;
  }
  // There is one slot, so a drawing created later replaces an earlier one. The pointer is only
  // compared in DocumentActivated, which works on its own argument.
  m_pending = document;
  m_convert = convert;
}

void CVyBEditUIReactor::DocumentActivated(CVyDocument* document)
{
  if (InBlockEditor())
    showToolbars(true);
  UpdateTabBar();
  // Activating any drawing other than the pending one drops the offer, and both fields are reset
  // together.
  if (!document || document != m_pending) {
    m_pending = nullptr;
    m_convert = false;
    return;
  }
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  // QT_TRANSLATE_NOOP only marks the texts for translation; the lookup is made in the question
  // below, under the same "custom blocks" context, which has to match.
  const char* text =
    m_convert
      ? QT_TRANSLATE_NOOP("custom blocks", "Drawing contains custom block elements.\nWould you like to "
                                           "convert the drawing to custom block and open it in the Block "
                                           "Editor?")
      : QT_TRANSLATE_NOOP("custom blocks", "Drawing contains custom block elements.\nWould you like to "
                                           "open the drawing in the Block Editor?");
  const QMessageBox::StandardButton answer =
    CVyMessageBox::question(frame ? frame->GetVyWidget() : nullptr, QCoreApplication::applicationName(),
                            QCoreApplication::translate("custom blocks", text),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
  // No keeps the drawing pending: its next activation asks again.
  if (answer == QMessageBox::No)
    return;
  // Only Yes and Cancel get this far, and Cancel leads to _CLOSE below.
  const bool yes = answer == QMessageBox::Yes;
  CVyDatabase* database = document->GetVyDatabase();
  // The conversion has to come before the DBMOD reset, or the changes it makes would leave the
  // drawing marked as modified.
  if (yes && m_convert && database)
    if (CVyCustBlockConverterUtils* converter = CVyCustBlockConverterUtils::Get())
      converter->FastConvertion(document, database->getModelSpaceId());
  // Only the modification that opening (and converting) caused is cleared; the file on disk
  // stays as it was.
  if (database && database->getDBMOD() != 0)
    database->setDBMOD(0);
  // The offer is settled before the command is queued, so an activation that follows does not ask
  // again.
  m_pending = nullptr;
  m_convert = false;
  // Both commands are on EndsOrStartsEditor's list, so the toolbars are set afresh when either one
  // ends.
  if (hub) {
    CVySystemServices::CVyExpressionParserData data;
    hub->QueueExpr(&data, 5005, yes ? L"_EDITBLOCKDRAWING" : L"_CLOSE", 5000);
  }
}
