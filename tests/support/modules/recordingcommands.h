#pragma once

// Stand-ins for the outside commands the program's areas send but do not own (sheet sets,
// settings dialogs, printing, toolbars, layers, insertion, images, selection helpers, ...). Each
// records that it ran, with the command's name, and ends normally.
#include <vector>

#include <QString>
#include <QStringList>

#include "OdString.h"

namespace noru::test::modules
{
// The module's name under which its factory is registered and loaded.
extern const wchar_t* const kRecordingModuleName;

// Every global name the recording module registers.
const std::vector<OdString>& recordedCommandNames();

// Registers the module's factory with the SDK's linker and loads it (the SDK must be started);
// unload with odrxDynamicLinker()->unloadModule(kRecordingModuleName).
bool loadRecordingCommands();

// The global names of the recorded commands that ran, in order; clear() to start again.
QStringList& commandLog();
} // namespace noru::test::modules
