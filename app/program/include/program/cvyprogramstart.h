#pragma once

#include <QString>

class CVyMainWindowLayout;
class CVyStartupSwitches;
class QMainWindow;

// Start-up steps of the program that come before the SDK: the user-data switches, and whether
// the run has anything to show its windows on.
namespace VyProgramStart
{
// Qt runs on a platform that shows nothing (offscreen, minimal), whoever chose it.
bool NothingShown();

// "-migration": the marker file ".migration" in the user-data folder, made empty when missing
// (the profiles' start migrates on it). "-resetprofile": the user data of the installed
// version (the folder named by version, "Product/version" of the default files) is removed, so
// the profiles start afresh. Both write what they did to the log.
void ApplyUserDataSwitches(const CVyStartupSwitches& switches, const QString& version);

// Shows the main window on a display: at the layout's stored geometry, or maximised over its
// screen when none is stored (the first run).
void ShowMainWindow(QMainWindow& window, CVyMainWindowLayout* layout);
} // namespace VyProgramStart
