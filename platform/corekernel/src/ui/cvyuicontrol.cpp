/*
 * Keeps a list of the living controls and uses it to pass on value changes and the start and end
 * of commands. Constructor and destructor maintain the list. A modified control makes the others
 * update, and a change of the shared command flag enables or disables the Qt object of those
 * controls that asked for it.
 */
#include "cvyuicontrol.h"

#include <QAction>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"

namespace
{
std::vector<CVyUIControl*>& liveControls()
{
  static std::vector<CVyUIControl*> s_controls;
  return s_controls;
}

bool g_commandActive = false;

void setEnabled(QObject* object, bool enabled)
{
  if (auto* widget = qobject_cast<QWidget*>(object))
    widget->setEnabled(enabled);
  else if (auto* action = qobject_cast<QAction*>(object))
    action->setEnabled(enabled);
}
} // namespace

CVyUIControl::CVyUIControl(CVyDatabase* database, bool followActiveDocument)
  : m_database(database), m_followActiveDocument(followActiveDocument)
{
  liveControls().push_back(this);
}

CVyUIControl::~CVyUIControl()
{
  // Owners register the control; a control that goes must not stay behind in the manager.
  if (CVySystemServices* hub = GetVySystemServices())
    if (CVyDocumentManager* manager = hub->GetVyDocumentManager())
      manager->RemoveReactor(this);
  auto& controls = liveControls();
  controls.erase(std::remove(controls.begin(), controls.end(), this), controls.end());
}

void CVyUIControl::SetDisabledOnCommand(bool disabled)
{
  if (m_disabledOnCommand == disabled)
    return;
  m_disabledOnCommand = disabled;
  // A change made while a command runs must show at once, since the next notification comes only
  // when the command state changes.
  if (g_commandActive)
    setEnabled(GetQObject(), !disabled);
}

// With null from here both casts in setEnabled fail, so a control without a Qt object is passed
// over.
QObject* CVyUIControl::GetQObject() { return nullptr; }

void CVyUIControl::ValueModified()
{
  // A copy: an update may create or destroy controls.
  const std::vector<CVyUIControl*> controls = liveControls();
  // The copy may still hold the address of a control that an earlier Update destroyed, so each one
  // is looked up in the current list before it is called.
  for (CVyUIControl* control : controls)
    if (control != this &&
        std::find(liveControls().begin(), liveControls().end(), control) != liveControls().end())
      control->Update();
}

void CVyUIControl::Update()
{
  if (CVyTestUtils::IsGUIEnabled())
    UpdateInternal();
}

void CVyUIControl::UpdateInternal() {}

void CVyUIControl::DocumentActivated(CVyDocument*)
{
  // A control bound to a database of its own does not depend on which document is active.
  if (m_followActiveDocument && !m_database)
    Update();
}

void CVyUIControl::OnCommandStateChanged(bool commandActive)
{
  if (m_disabledOnCommand)
    setEnabled(GetQObject(), !commandActive);
}

void CVyUIControl::SetCommandActive(bool active)
{
  if (g_commandActive == active)
    return;
  g_commandActive = active;
  const std::vector<CVyUIControl*> controls = liveControls();
  for (CVyUIControl* control : controls)
    control->OnCommandStateChanged(active);
}

bool CVyUIControl::IsCommandActive() { return g_commandActive; }
