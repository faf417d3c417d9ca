/*
 * Saves the arrangement on screen as a named workspace and loads customization files into the
 * running interface. Both commands work on the interface object of the system services and return
 * an error without it. Saving settles the name first, by dialog or command line, then fills the
 * workspace, adds it if it is new, writes it and makes it current. Loading checks the path, loads
 * the file as a group, enters the group's menus and default toolbars in the current workspace, and
 * then updates and saves the interface.
 */
#include "vyworkspacecommands.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include "DbHostAppServices.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvymainframe.h"
#include "cvyscriptengine.h"
#include "cvytestutils.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
// Serves both the test of a name and the message that lists the characters.
const QString kInvalidCharacters = QStringLiteral("<>/\\\":;?*|,=`");

bool validName(const QString& name)
{
  if (name.isEmpty())
    return false;
  for (QChar c : name)
    if (kInvalidCharacters.contains(c))
      return false;
  return true;
}

// Compares the whole name in either case: "classic" is reserved, "Classic 2" is not.
bool reserved(const QString& name)
{
  return name.compare(QLatin1String("Classic Default"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("Classic"), Qt::CaseInsensitive) == 0;
}

// The menus of the current workspace, the toolbars shown now and the status bar as it is; the
// palettes' records are taken from the window as the workspace is written.
void takeLayout(CVyUI* ui, CVyUIWorkspace* from, CVyUIWorkspace* to)
{
  CVyUIMenuItemCollection* menus = to->GetMenus();
  while (menus->GetCount() > 0)
    menus->Remove(menus->GetItem(menus->GetCount() - 1));
  for (int i = 0; from && i < from->GetMenus()->GetCount(); ++i)
    menus->Add(from->GetMenus()->GetItem(i));
  CVyUIToolbarItemCollection* toolbars = to->GetToolbars();
  while (toolbars->GetCount() > 0)
    toolbars->Remove(toolbars->GetItem(toolbars->GetCount() - 1));
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  CVyMainFrame::CVyToolBars* shown = frame ? frame->GetToolBars() : nullptr;
  // With a main frame the screen decides: the toolbars of each group are gone through and those
  // visible now are taken, whether or not the current workspace lists them.
  if (shown) {
    CVyUIIterator* groups = ui->CreateGroupIterator();
    for (; groups && !groups->Done(); groups->Next()) {
      auto* group = static_cast<CVyUIGroup*>(groups->GetItem());
      CVyUIToolbarItemCollection* items = group ? group->GetToolbars() : nullptr;
      for (int i = 0; items && i < items->GetCount(); ++i)
        if (CVyUIToolbarItem* item = items->GetItem(i); item && shown->IsVisible(item))
          toolbars->Add(item);
    }
    // The iterator belongs to this function; the groups and toolbars it led to do not and are left
    // alone.
    delete groups;
  } else if (from) {
    for (int i = 0; i < from->GetToolbars()->GetCount(); ++i)
      toolbars->Add(from->GetToolbars()->GetItem(i));
  }
  // Without a current workspace to ask, the status bar is recorded as visible.
  to->SetStatusBarVisible(from ? from->GetStatusBarVisible() : true);
  if (from && to != from)
    to->SetDescription(from->GetDescription());
}
} // namespace

int WorkspaceSave(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  if (!io || !ui)
    return RTERROR;
  // May be null; then the prompt offers no default name.
  CVyUIWorkspace* current = ui->GetCurrentWorkspace();
  const QString proposed = current ? current->GetName().toQString() : QString();
  const QString prompt = proposed.isEmpty() ? QStringLiteral("Save workspace as: ")
                                            : QStringLiteral("Save workspace as <%1>: ").arg(proposed);
  QString name;
  CVyUIWorkspace* existing = nullptr;
  // The dialog where the user can see one and dialogs are on; a script and a run without a
  // window answer on the command line.
  CVyDocument* document = documentOf(context);
  OdDbHostAppServices* services = hub->GetHostAppServices();
  CVyScriptEngine* script = GetVyScriptEngine();
  // All of these must hold. A running script, for instance, has its next line read as the name
  // instead of being stopped by a dialog.
  const bool dialog = document && document->GetVyUserIO() && CVyTestUtils::IsGUIEnabled() && services &&
                      services->getFILEDIA() && !(script && script->IsActive());
  CVyString chosen;
  // -1 stands for no dialog shown, 0 ends the command as cancelled, and 1 means that a name was
  // chosen.
  const int asked = dialog ? ui->RunSaveWorkspaceDialog(chosen) : -1;
  if (asked == 0)
    return RTCAN;
  // The dialog has confirmed a replacement already.
  bool confirmed = asked == 1;
  if (confirmed) {
    name = chosen.toQString();
    // Null when the chosen name is new, which leads to a workspace being created below.
    existing = ui->GetWorkspace(chosen);
  }
  // Skipped after the dialog; otherwise it asks until a name is accepted.
  for (; !confirmed;) {
    name = unquoted(CVyString(io->getString(CVyString(prompt).toOdString(), 1)).toQString());
    if (name.isEmpty())
      name = proposed;
    // Looked up before the characters are checked, so a workspace that exists can be replaced even
    // if its name would not be allowed for a new one.
    existing = ui->GetWorkspace(CVyString(name));
    if (existing && reserved(name)) {
      refuse(context, io, QStringLiteral("The workspace name \"%1\" is reserved. Please use another name.").arg(name));
      continue;
    }
    if (!existing && !validName(name)) {
      refuse(context, io,
             QStringLiteral("The following characters are not valid in workspace names: %1").arg(kInvalidCharacters));
      continue;
    }
    break;
  }
  // The keywords count from 0, so Yes is 0 and the default 1 is No. Pressing Enter therefore keeps
  // the old workspace, and declining is a normal end, not an error.
  if (existing && !confirmed &&
      io->getKeyword(CVyString(QStringLiteral("The workspace \"%1\" already exists. Replace it? [Yes/No] <No>: ").arg(name))
                       .toOdString(),
                     L"Yes No", 1) != 0) {
    say(io, QStringLiteral("The workspace was not saved."));
    return RTNORM;
  }
  CVyUIWorkspace* target = existing;
  if (!target) {
    // The new workspace belongs to this function until AddWorkspace accepts it.
    target = ui->CreateWorkspace(CVyString(name), CVyString());
    if (!target) {
      say(io, QStringLiteral("The workspace could not be made."));
      return RTERROR;
    }
  }
  takeLayout(ui, current, target);
  // A new workspace is filled before it is added, so the interface does not receive an empty one.
  // If adding fails it is still owned here and has to be deleted.
  if (!existing && !ui->AddWorkspace(target)) {
    delete target;
    say(io, QStringLiteral("The workspace \"%1\" could not be added.").arg(name));
    return RTERROR;
  }
  // On failure the workspace is not deleted, as the interface holds it by now, and the current
  // workspace is not switched.
  if (!ui->SaveWorkspace(target)) {
    say(io, QStringLiteral("The workspace \"%1\" could not be written; it is kept until the program ends.").arg(name));
    return RTERROR;
  }
  // What is on screen is now that workspace.
  if (target != current)
    ui->SetCurrentWorkspace(target);
  say(io, QStringLiteral("Workspace \"%1\" saved.").arg(name));
  return RTNORM;
}

int CuiLoad(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  if (!io || !ui)
    return RTERROR;
  // The dialog while FILEDIA is on (a script's name answers it), else the command line.
  const QString name =
    unquoted(CVyString(io->getFilePath(L"Enter name of customization file to load", 0, L"Load Customization File",
                                       L"cuix", OdString::kEmpty,
                                       L"Customization files (*.cuix *.cui *.mnu *.mns *.xml)"))
               .toQString())
      .trimmed();
  // No name given: the command ends without a message and nothing has changed.
  if (name.isEmpty())
    return RTNONE;
  // Made absolute before the checks, so that the messages show the full path that was tried.
  const QString path = QDir::toNativeSeparators(absoluteFileName(name));
  // Lower case, so that "MENU.CUIX" matches the list below.
  const QString suffix = QFileInfo(path).suffix().toLower();
  static const QStringList kinds = {QStringLiteral("cuix"), QStringLiteral("cui"), QStringLiteral("mnu"),
                                    QStringLiteral("mns"), QStringLiteral("xml")};
  // Checked here as well because a name typed on the command line does not pass through the
  // dialog's filter.
  if (!kinds.contains(suffix)) {
    say(io, QStringLiteral("%1 is not a customization file (CUIX, CUI, MNU, MNS or XML).").arg(path));
    return RTERROR;
  }
  if (!QFileInfo(path).isFile()) {
    say(io, QStringLiteral("Cannot find the customization file %1.").arg(path));
    return RTERROR;
  }
  // Loaded as a partial customization of the main one: imported once into a group file beside
  // it, and loaded again at every start.
  CVyUIGroup* group = nullptr;
  // Success needs the group too, since the steps below read its menus, toolbars and name.
  if (!ui->LoadResourceFile(CVyString(path), &group) || !group) {
    say(io, QStringLiteral("The customization file %1 was not loaded: it cannot be read, or a customization "
                           "group of its name is loaded already.")
              .arg(path));
    return RTERROR;
  }
  // Its menus join the menu bar and its toolbars on by default show, in the current workspace.
  if (CVyUIWorkspace* workspace = ui->GetCurrentWorkspace()) {
    CVyUIMenuItemCollection* menus = group->GetMenus();
    for (int i = 0; menus && i < menus->GetCount(); ++i)
      if (CVyUIMenuItem* menu = menus->GetItem(i))
        workspace->GetMenus()->Add(menu);
    // Toolbars that are not on by default stay available in the loaded group but are not entered
    // in the workspace.
    CVyUIToolbarItemCollection* toolbars = group->GetToolbars();
    for (int i = 0; toolbars && i < toolbars->GetCount(); ++i)
      if (CVyUIToolbarItem* toolbar = toolbars->GetItem(i); toolbar && toolbar->GetOnByDefault())
        workspace->GetToolbars()->Add(toolbar);
    ui->SaveWorkspace(workspace);
  }
  // Comes after the workspace has its new entries, so that the update can take them in. It runs
  // without a current workspace too, as the group itself is loaded either way.
  ui->Update(false);
  ui->SaveInterface();
  say(io, QStringLiteral("Customization group \"%1\" loaded from %2.").arg(group->GetName().toQString(), path));
  return RTNORM;
}
} // namespace vycommands
