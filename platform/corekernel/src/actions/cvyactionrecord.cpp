#include "cvyactionrecord.h"

#include "RxObjectImpl.h"
#include "cvyactionmacro.h"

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

namespace
{
// A second registration of the same class would raise; the order is the kinds' own.
template <class T>
void registerOnce()
{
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
