// Variables that act on the open documents: the active document's number, the names of the
// reference and block edited in place, the language, and the state of the active document's
// viewports and action recorder.

#include <QCoreApplication>

#include "cvyaccessors.h"
#include "cvyactionrecorderimpl.h"
#include "cvycustblockutils.h"
#include "cvydatabasehistory.h"
#include "cvydatabaseimpl.h"
#include "cvydisplaydevicebase.h"
#include "cvydocumentimpl.h"
#include "cvydocumentmanagerimpl.h"
#include "cvyhistorystacks.h"
#include "cvylanguagemanager.h"
#include "cvysystemservices.h"
#include "cvyuserio.h"
#include "cvyutils.h"
#include "cvyvariablespecial.h"
#include "cvyviewimpl.h"

namespace
{
CVyDocumentManager* documentManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}

CVyDocumentImpl* activeDocumentImpl() { return dynamic_cast<CVyDocumentImpl*>(ACTIVE_DOCUMENT()); }

// The in-place edit history of the active drawing: "REFEDIT", or for the block name "BEDIT" while
// the customizable-block service is loaded. Null without an active drawing or such a history.
CVyRefEditHistory* editHistory(bool blockName)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  CVyDatabaseHistory* histories = db ? db->GetDatabaseHistory() : nullptr;
  if (!histories)
    return nullptr;
  const bool block = blockName && CVyCustBlockUtils::Get();
  return dynamic_cast<CVyRefEditHistory*>(histories->Get(CVyString(block ? L"BEDIT" : L"REFEDIT")));
}

// Stores an edit name in the history, announced to the editor before and after; false without
// the history.
bool setEditName(bool blockName, const OdString& value, const CVyString& name,
                 void (CVyRefEditHistory::*store)(const CVyString&))
{
  CVyRefEditHistory* history = editHistory(blockName);
  if (!history)
    return false;
  OdDbDatabase* db = ACTIVE_DOCUMENT()->GetVyDatabase();
  OdEditorImplPtr editor = CVyVariableImpl::Editor();
  CVyVariableImpl::Announce(editor.get(), db, name, false);
  (history->*store)(CVyString(value));
  CVyVariableImpl::Announce(editor.get(), db, name, true);
  return true;
}
} // namespace

// ACTDB: the number of the active document, -1 while none is.
template <>
short CVyVariableImpl::get<4432, short>(const CVySysVariable<4432, short>&)
{
  CVyDocumentManager* manager = documentManager();
  if (!manager || manager->GetDocumentCount() == 0)
    return -1;
  CVyDocument* active = manager->GetActiveDocument();
  return active ? active->GetVyNumber() : -1;
}

// Switching to the document of that number; its own number activates it again. No undo record.
template <>
bool CVyVariableImpl::set<4432, short>(CVySysVariable<4432, short>* variable, short value,
                                       const CVyString& name, bool, short* secondDestination)
{
  auto* manager = dynamic_cast<CVyDocumentManagerImpl*>(documentManager());
  if (!manager || manager->GetDocumentCount() == 0)
    return false;
  CVyDocument* document = manager->GetDocumentByVyNumber(static_cast<OdUInt16>(value));
  if (!document)
    return false;
  OdDbDatabase* db = document->GetVyDatabase();
  OdEditorImplPtr editor = Editor();
  Announce(editor.get(), db, name, false);
  manager->SetActiveDocument(document);
  if (secondDestination)
    *secondDestination = value;
  variable->m_value = value;
  Announce(editor.get(), db, name, true);
  return true;
}

// REFEDITNAME and BEDITNAME live in the drawing's edit history; the member is never used and no
// undo record is kept.
template <>
OdString CVyVariableImpl::get<4454, OdString>(const CVySysVariable<4454, OdString>&)
{
  CVyRefEditHistory* history = editHistory(false);
  return history ? history->GetREFEDITNAME().toOdString() : OdString();
}

template <>
bool CVyVariableImpl::set<4454, OdString>(CVySysVariable<4454, OdString>*, OdString value,
                                          const CVyString& name, bool, OdString*)
{
  return setEditName(false, value, name, &CVyRefEditHistory::SetREFEDITNAME);
}

template <>
OdString CVyVariableImpl::get<4455, OdString>(const CVySysVariable<4455, OdString>&)
{
  CVyRefEditHistory* history = editHistory(true);
  return history ? history->GetBEDITNAME().toOdString() : OdString();
}

template <>
bool CVyVariableImpl::set<4455, OdString>(CVySysVariable<4455, OdString>*, OdString value,
                                          const CVyString& name, bool, OdString*)
{
  return setEditName(true, value, name, &CVyRefEditHistory::SetBEDITNAME);
}

// LANGUAGE: only a language whose translations are installed is taken.
template <>
bool CVyVariableImpl::set<4265, int>(CVySysVariable<4265, int>* variable, int value, const CVyString& name,
                                     bool valid, int* secondDestination)
{
  CVyLanguageInfo info;
  const bool known = CVyUtils::GetLanguageManager()->GetInfoByLangId(value, info);
  if (known && info.available)
    return set_impl(variable, value, name, valid, secondDestination);
  // With no document open there is no command line to tell; the refusal still stands.
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyUserIO* io = document ? document->GetVyUserIO() : nullptr;
  if (io) {
    // An id the program does not know has no name: the number stands for it.
    const QString language = known ? info.name : QString::number(value);
    io->Write(
      CVyString(QCoreApplication::translate("CVyCommand_LANGUAGE", "Specified language: %1 is not supported.")
                  .arg(language)));
  }
  return false;
}

// SCREENSIZE: the size of the view of the active viewport; (0, 0) without an active drawing or
// without such a view.
template <>
OdGePoint2d CVyVariableImpl::get<4459, OdGePoint2d>(const CVySysVariable<4459, OdGePoint2d>&)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  auto* db = document ? dynamic_cast<CVyDatabaseImpl*>(document->GetVyDatabase()) : nullptr;
  const CVyViewImpl* view = db ? db->GetGsView(db->GetActiveViewportId()) : nullptr;
  if (!view)
    return OdGePoint2d(0.0, 0.0);
  return OdGePoint2d(view->GetDeviceWidth(), view->GetDeviceHeight());
}

// VPMAXIMIZEDSTATE: 1 while a viewport of the active drawing is maximized.
template <>
short CVyVariableImpl::get<4465, short>(const CVySysVariable<4465, short>&)
{
  CVyDocumentImpl* document = activeDocumentImpl();
  CVyDisplayDeviceBase* device = document ? document->GetVyDisplayDevice() : nullptr;
  return device && device->GetMaximizedView() ? 1 : 0;
}

// ACTRECORDERSTATE: 1 recording (also while playing), 2 playing back, 0 idle.
template <>
short CVyVariableImpl::get<4484, short>(const CVySysVariable<4484, short>&)
{
  CVyDocumentImpl* document = activeDocumentImpl();
  const CVyActionRecorderImpl* recorder = document ? document->GetActionRecorder() : nullptr;
  if (!recorder)
    return 0;
  if (recorder->IsRecording())
    return 1;
  return recorder->IsPlaying() ? 2 : 0;
}
