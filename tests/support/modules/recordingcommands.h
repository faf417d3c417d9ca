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

// "_SSMPUBLISH" as it ran last: its arguments (the publish list's path, the mode, the sheet set's
// name) and the publish list's text read at that path when it ran.
struct RecordedPublish
{
  QStringList arguments;
  QString listText;
};
RecordedPublish& lastPublish();

// "_SSMPACKANDGO" as it ran last: its arguments, and the sheet set service's answer to the
// pack-and-go question it asks as the outside command does (argument 2: the sheet list, mode 1;
// argument 1 with a drawing: the active drawing, mode 0; other arguments ask nothing). The record
// is let go at once (which releases the sheet set's lock); what it held is kept here.
struct RecordedPackAndGo
{
  QStringList arguments;
  bool answered = false; // false: no service, or the service answered nothing
  // The sheet set's write lock file was there while the record was held, and gone once it was
  // let go.
  bool lockedWhileHeld = false;
  bool releasedAfter = false;
  int status = -1;
  QString sheetSetFile;
  // One line a tree item, depth first: indentation of two spaces a level, then
  // "<kind>|<name>|<file>|<layout>".
  QStringList tree;
  QStringList templateFiles;
  QStringList blockFiles;
  QStringList drawingFiles;
};
RecordedPackAndGo& lastPackAndGo();
} // namespace noru::test::modules
