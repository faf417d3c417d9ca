// Variables that act on the open documents: the active document's number, the names of the
// reference and block edited in place, the language, and the state of the active document's
// viewports and action recorder.

#include <QCoreApplication>

#include "cvyaccessors.h"
#include "cvycustblockutils.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvylanguagemanager.h"
#include "cvysystemservices.h"
#include "cvyuserio.h"
#include "cvyutils.h"
#include "hostservices/cvyvariableshost.h"
#include "cvyvariablespecial.h"

namespace
{
CVyDocumentManager* documentManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}

// The open document of that number, or null.
CVyDocument* documentOfNumber(CVyDocumentManager* manager, short number)
{
  for (CVyDocumentIteratorPtr it = manager->NewIterator(); it && !it->Done(); it->Step()) {
    if (it->Document() && it->Document()->GetVyNumber() == number)
      return it->Document();
  }
  return nullptr;
}

// The in-place edit history of the active drawing: "REFEDIT", or for the block name "BEDIT" while
// the customizable-block service is loaded.
const CVyString& editHistory(bool blockName)
{
  // Asked for every command (the block editor's reactor reads BEDITNAME): made once, never
  // destroyed, as variables may still be read while the program exits.
  static const CVyString& bedit = *new CVyString(L"BEDIT");
  static const CVyString& refedit = *new CVyString(L"REFEDIT");
  return blockName && CVyCustBlockUtils::Get() ? bedit : refedit;
}

OdString editName(bool blockName)
{
  CVyString name;
  return VyVariablesHost().GetEditName(editHistory(blockName), blockName, name) ? std::move(name).toOdString()
                                                                                : OdString();
}

// Stores an edit name in the history, announced to the editor before and after; false without
// the history.
bool setEditName(bool blockName, const OdString& value, const CVyString& name)
{
  CVyString current;
  const CVyString& history = editHistory(blockName);
  if (!VyVariablesHost().GetEditName(history, blockName, current))
    return false;
  OdDbDatabase* db = ACTIVE_DOCUMENT()->GetVyDatabase();
  OdEditorImplPtr editor = CVyVariableImpl::Editor();
  CVyVariableImpl::Announce(editor.get(), db, name, false);
  VyVariablesHost().SetEditName(history, blockName, CVyString(value));
  CVyVariableImpl::Announce(editor.get(), db, name, true);
  return true;
}
} // namespace

// ACTDB: the number of the active document, -1 while none is.
template <>
short CVyVariableImpl::get<kAppVar_ACTDB, short>(const CVySysVariable<kAppVar_ACTDB, short>&)
{
  CVyDocumentManager* manager = documentManager();
  if (!manager || manager->GetDocumentCount() == 0)
    return -1;
  CVyDocument* active = manager->GetActiveDocument();
  return active ? active->GetVyNumber() : -1;
}

// Switching to the document of that number; its own number activates it again. No undo record.
template <>
bool CVyVariableImpl::set<kAppVar_ACTDB, short>(CVySysVariable<kAppVar_ACTDB, short>* variable, short value,
                                                const CVyString& name, bool, short* secondDestination)
{
  CVyDocumentManager* manager = documentManager();
  if (!manager || manager->GetDocumentCount() == 0)
    return false;
  CVyDocument* document = documentOfNumber(manager, value);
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
OdString
CVyVariableImpl::get<kAppVar_REFEDITNAME, OdString>(const CVySysVariable<kAppVar_REFEDITNAME, OdString>&)
{
  return editName(false);
}

template <>
bool CVyVariableImpl::set<kAppVar_REFEDITNAME, OdString>(CVySysVariable<kAppVar_REFEDITNAME, OdString>*,
                                                         OdString value, const CVyString& name, bool,
                                                         OdString*)
{
  return setEditName(false, value, name);
}

template <>
OdString CVyVariableImpl::get<kAppVar_BEDITNAME, OdString>(const CVySysVariable<kAppVar_BEDITNAME, OdString>&)
{
  return editName(true);
}

template <>
bool CVyVariableImpl::set<kAppVar_BEDITNAME, OdString>(CVySysVariable<kAppVar_BEDITNAME, OdString>*,
                                                       OdString value, const CVyString& name, bool, OdString*)
{
  return setEditName(true, value, name);
}

// LANGUAGE: only a language whose translations are installed is taken.
template <>
bool CVyVariableImpl::set<kAppVar_LANGUAGE, int>(CVySysVariable<kAppVar_LANGUAGE, int>* variable, int value,
                                                 const CVyString& name, bool valid, int* secondDestination)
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
OdGePoint2d
CVyVariableImpl::get<kAppVar_SCREENSIZE, OdGePoint2d>(const CVySysVariable<kAppVar_SCREENSIZE, OdGePoint2d>&)
{
  OdGePoint2d size(0.0, 0.0);
  return VyVariablesHost().GetActiveViewSize(size) ? size : OdGePoint2d(0.0, 0.0);
}

// VPMAXIMIZEDSTATE: 1 while a viewport of the active drawing is maximized.
template <>
short CVyVariableImpl::get<kAppVar_VPMAXIMIZEDSTATE, short>(
  const CVySysVariable<kAppVar_VPMAXIMIZEDSTATE, short>&)
{
  return VyVariablesHost().IsViewportMaximized() ? 1 : 0;
}

// ACTRECORDERSTATE: 1 recording (also while playing), 2 playing back, 0 idle.
template <>
short CVyVariableImpl::get<kAppVar_ACTRECORDERSTATE, short>(
  const CVySysVariable<kAppVar_ACTRECORDERSTATE, short>&)
{
  return VyVariablesHost().GetActionRecorderState();
}
