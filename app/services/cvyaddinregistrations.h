#pragma once

#include <vector>

#include <QString>

#include "cvystring.h"

// One add-in application that an installer registered for the program in the user's settings.
struct CVyAddInRegistration
{
  CVyString appName;                         // the settings group's name
  CVyString loader;                          // "LOADER": the file of the application
  int loadReasons = 0;                       // "LOADCTRLS"
  CVyString description;                     // "DESCRIPTION"
  bool managed = false;                      // "MANAGED"
  std::vector<CVyString> groupNames;         // keys of the child group "Groups"
  std::vector<CVyString> localCommandNames;  // values of the child group "Commands"
  std::vector<CVyString> globalCommandNames; // keys of the child group "Commands"
};

// Reads the registrations from the per-user settings of the organisation and application (INI
// format), group "Applications": one child group per application. A registration without a
// "LOADER", without any key of its own, or whose loader file the security service refuses gives
// no record; without a security service every loader file is refused. Missing or ill-typed keys take their defaults; nothing is written back.
// refusals, when given, gets a line for each registration refused for its loader file, naming the
// application, the file and why.
std::vector<CVyAddInRegistration> ReadAddInRegistrations(std::vector<QString>* refusals = nullptr);

// Makes the registry's record of one registration: CreateAppInfo with the loader, then the
// setters in the registry's order (name, load reasons, description, managed flag, groups, local
// and global command names).
template <class Registry>
void ApplyAddInRegistration(Registry& registry, const CVyAddInRegistration& registration)
{
  auto* record = registry.CreateAppInfo(registration.loader);
  if (!record)
    return;
  record->SetAppName(registration.appName);
  record->SetLoadReasons(registration.loadReasons);
  record->SetAppDesc(registration.description);
  record->SetManaged(registration.managed);
  record->SetGroupNames(registration.groupNames);
  record->SetLocalCommandNames(registration.localCommandNames);
  record->SetGlobalCommandNames(registration.globalCommandNames);
}
