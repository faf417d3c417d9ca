/*
 * Supplies the run-time class data of the action record kinds, the destructors of the macro
 * classes, and a check of whether a macro name collides with a command or an alias. Registration
 * and unregistration go through helpers that look at the class descriptor first, so repeating
 * either call does nothing. The parent record class goes in first and comes out last.
 */
#include "cvyactionrecord.h"

#include <QCoreApplication>

#include "EdCommandStack.h"
#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "cvyactionmacro.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemservices.h"

// The NO_CONS form gives a class its descriptor and cast members without a way to create instances
// through the class registry.
ODRX_NO_CONS_DEFINE_MEMBERS(CVyActionRecord, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyUserCommand, CVyActionRecord)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyUserInteraction, CVyActionRecord)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyUserSelection, CVyActionRecord)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyChanged, CVyActionRecord)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyObjectAdded, CVyActionRecord)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyObjectModified, CVyActionRecord)
ODRX_NO_CONS_DEFINE_MEMBERS(CVySysVarChanged, CVyActionRecord)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyCustomAction, CVyActionRecord)

CVyActionRecord::~CVyActionRecord() = default;
CVyUserCommand::~CVyUserCommand() = default;
CVyUserInteraction::~CVyUserInteraction() = default;
CVyUserSelection::~CVyUserSelection() = default;
CVyPropertyChanged::~CVyPropertyChanged() = default;
CVyObjectAdded::~CVyObjectAdded() = default;
CVyObjectModified::~CVyObjectModified() = default;
CVySysVarChanged::~CVySysVarChanged() = default;
CVyCustomAction::~CVyCustomAction() = default;

CVyActionMacro::~CVyActionMacro() = default;
CVyActionMacroManager::~CVyActionMacroManager() = default;
CVyActionRecorder::~CVyActionRecorder() = default;

CVyString CVyActionMacro::GroupName() { return CVyString(L"VY_ACTIONMACROS"); }

// Returns an empty string when no clash is found, else a translated sentence for the user.
// Commands are asked before aliases, so a name that is both is reported as a command. A blank name
// is no clash, and a missing command stack or profile only skips its own check.
CVyString VyActionMacroNameClash(const CVyString& name)
{
  const QString text = name.toQString().trimmed();
  if (text.isEmpty())
    return CVyString();
  const char* const context = "CVyActionMacro";
  OdEdCommandStackPtr stack = odedRegCmds();
  if (!stack.isNull()) {
    // For a macro named LINE the stack is asked for _LINE and then for LINE.
    const OdString plain(text.toStdWString().c_str());
    const int any = OdEdCommandStack::kGlobal | OdEdCommandStack::kLocal | OdEdCommandStack::kUndefed;
    // The program's global names carry the "_"; a macro's own registration is no clash.
    for (OdEdCommandPtr command : {stack->lookupCmd(OdString(L"_") + plain, any), stack->lookupCmd(plain, any)}) {
      if (!command.isNull() && command->groupName() != CVyActionMacro::GroupName().toOdString())
        return CVyString(QCoreApplication::translate(context, "%1 is the name of a command.").arg(text));
    }
  }
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  if (profile) {
    const QString resolved = profile->ResolveAlias(CVyString(text)).toQString().trimmed();
    // An answer equal to the name, ignoring case and one leading underscore, is no alias: LINE
    // resolving to _line passes, while L resolving to LINE is reported.
    if (resolved.compare(text, Qt::CaseInsensitive) != 0 &&
        resolved.compare(QLatin1Char('_') + text, Qt::CaseInsensitive) != 0)
      return CVyString(QCoreApplication::translate(context, "%1 is an alias of %2.").arg(text, resolved));
  }
  return CVyString();
}

namespace
{
// A second registration of the same class would raise; the order is the kinds' own.
template <class T>
void registerOnce()
{
  // The descriptor is null until rxInit has run, so it serves as the registered flag.
  if (!T::desc())
    T::rxInit();
}
template <class T>
void unregisterOnce()
{
  if (T::desc())
    T::rxUninit();
}
} // namespace

void VyRegisterActionRecordClasses()
{
  // The parent comes first because the rxInit of a child refers to its parent's descriptor.
  registerOnce<CVyActionRecord>();
  registerOnce<CVyUserCommand>();
  registerOnce<CVyUserInteraction>();
  registerOnce<CVyPropertyChanged>();
  registerOnce<CVyObjectAdded>();
  registerOnce<CVyObjectModified>();
  registerOnce<CVySysVarChanged>();
  registerOnce<CVyUserSelection>();
  registerOnce<CVyCustomAction>();
}

// Classes that are not registered are skipped, so this also works after a partial registration.
void VyUnregisterActionRecordClasses()
{
  // Children before their parent, which the SDK's class registry requires.
  unregisterOnce<CVyUserCommand>();
  unregisterOnce<CVyUserInteraction>();
  unregisterOnce<CVyPropertyChanged>();
  unregisterOnce<CVyObjectAdded>();
  unregisterOnce<CVyObjectModified>();
  unregisterOnce<CVySysVarChanged>();
  unregisterOnce<CVyUserSelection>();
  unregisterOnce<CVyCustomAction>();
  unregisterOnce<CVyActionRecord>();
}
