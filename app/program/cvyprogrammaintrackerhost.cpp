/*
 * Gives the main tracker access to the program around it: command line text, preferences, the temp
 * folder, the UI manager's event handling, drags and the mouse hook. Each call looks up its object
 * afresh, through the hub, the profile manager host or the services host, and a missing link leads
 * to false, 0, an empty string or the base class's answer.
 */
#include "program/cvyprogrammaintrackerhost.h"

#include "devapi/cqpxhookreactors.h"

#include <QDrag>

#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvyprofilemanager.h"
#include "cvysystemfiles.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "customisation/cvyuiimpl.h"
#include "preferences/cvyprofileimpl.h"
#include "program/cvyprogramsystemserviceshost.h"
#include "services/cvyprofilemanagerhost.h"

namespace
{
CVyProfile* currentProfile()
{
  CVyProfileManagerHost* host = CVyProfileManagerHost::Installed();
  CVyProfileManager* manager = host ? host->GetProfileManager() : nullptr;
  return manager ? manager->ProfileGetCurrent() : nullptr;
}
} // namespace

CVyString CVyProgramMainTrackerHost::GetCommandLineInput()
{
  CVyMainFrame* frame = m_services.GetMainFrame();
  return frame ? frame->GetInput() : CVyString();
}

bool CVyProgramMainTrackerHost::IsEntityMoveEnabled()
{
  auto* profile = dynamic_cast<CVyProfileImpl*>(currentProfile());
  CVyPreferencesImpl* preferences = profile ? profile->GetPreferences() : nullptr;
  return preferences && preferences->EntityMove()->GetEntityMoveEnabled();
}

QString CVyProgramMainTrackerHost::GetTempPath()
{
  CVyProfile* profile = currentProfile();
  CVySystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  const QString folder = files ? files->GetTempPath().toQString() : QString();
  // A missing profile and a blank folder setting are treated alike: both fall back to the base
  // class's folder.
  return folder.isEmpty() ? CVyMainTrackerHost::GetTempPath() : folder;
}

// The arguments change places on the way: a call with only keys set, (false, true, false, false),
// reaches the UI manager as (false, false, false, true).
bool CVyProgramMainTrackerHost::CheckEvents(bool cursorMoves, bool keys, bool buttons, bool other)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  // The UI manager asks in the order cursor, wheel and other input, buttons, keys.
  return ui && ui->CheckEvents(cursorMoves, other, buttons, keys);
}

bool CVyProgramMainTrackerHost::DisplayContextMenu(CVyHitTestInfo*)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  return ui && ui->DisplayContextMenu();
}

bool CVyProgramMainTrackerHost::ProcessDoubleClick(CVyHitTestInfo* hit)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  return ui && ui->ProcessDoubleClick(hit);
}

// True means only that the click was handed to a CVyUIImpl; nothing comes back about what it did
// with it.
bool CVyProgramMainTrackerHost::ProcessMouseClick(int button, int kind, CVyHitTestInfo*)
{
  CVySystemServices* hub = GetVySystemServices();
  auto* ui = hub ? dynamic_cast<CVyUIImpl*>(hub->GetVyUI()) : nullptr;
  if (!ui)
    return false;
  ui->ProcessMouseClick(button, kind);
  return true;
}

void CVyProgramMainTrackerHost::ExecuteDrag(QDrag* drag)
{
  // exec returns only when the drag has ended; moving is allowed, but copying is the default
  // action.
  if (drag)
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

int CVyProgramMainTrackerHost::GetMouseHookButtons()
{
  return CQPXMouseReactor::GetHook() ? CQPXMouseReactor::GetButton() : 0;
}
