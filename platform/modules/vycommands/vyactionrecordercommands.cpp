/*
 * Starts and stops the recording of action macros for the context's document. ActRecord only
 * switches the document's recorder on; ActStop takes the records from it, drops the recorder's own
 * commands, asks for a name and has the macro manager store the macro. Once there is something to
 * keep, a cancelled or unusable name falls back to the manager's proposed name, so the work is
 * lost only when that name fails too.
 */
#include "vyactionrecordercommands.h"

#include <algorithm>

#include "EdExceptions.h"
#include "OdError.h"
#include "EdUserIO.h"
#include "ResBuf.h"
#include "cvyactionmacro.h"
#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvysystemservices.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
// The recording type of these commands.
constexpr int kRecordedByCommand = 1;

// Null without a document; both commands check for it before use.
CVyActionRecorder* recorderOf(OdEdCommandContext* context)
{
  CVyDocument* document = documentOf(context);
  return document ? document->GetActionRecorder() : nullptr;
}

CVyActionMacroManager* macroManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyActionMacroManager() : nullptr;
}

QString text(const OdString& value) { return QString::fromWCharArray(value.c_str()); }

// Whether the record is the recorder's own command (ACTSTOP typed in the window is recorded as it
// starts): no work of the user's.
bool isRecorderCommand(const CVyActionRecordPtr& record)
{
  const CVyUserCommand* command = CVyUserCommand::cast(record.get()).get();
  if (!command)
    return false;
  const OdResBufPtr name = command->GetGlobalName();
  if (name.isNull())
    return false;
  QString global;
  try {
    global = text(name->getString()).trimmed().toUpper();
  } catch (const OdError&) {
    // A name that cannot be read as a string counts as the user's work, so the record is kept.
    return false;
  }
  // Prefixes are stripped one by one in whatever order they come: "'_.actstop", already in upper
  // case here, ends as "ACTSTOP".
  while (global.startsWith(QLatin1Char('_')) || global.startsWith(QLatin1Char('.')) ||
         global.startsWith(QLatin1Char('\'')))
    global.remove(0, 1);
  return global == QLatin1String("ACTSTOP") || global == QLatin1String("ACTRECORD");
}
} // namespace

int ActRecord(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVyActionRecorder* recorder = recorderOf(context);
  // The manager is checked before recording starts, because ActStop could not store the result
  // without it.
  if (!io || !recorder || !macroManager()) {
    if (io)
      say(io, QStringLiteral("Action macros cannot be recorded now."));
    return OdResBuf::kRtError;
  }
  if (recorder->IsRecording()) {
    say(io, QStringLiteral("An action macro is being recorded already."));
    return OdResBuf::kRtNone;
  }
  recorder->StartRecording(true, kRecordedByCommand);
  say(io, QStringLiteral("Recording an action macro. ACTSTOP ends it."));
  return OdResBuf::kRtNorm;
}

int ActStop(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVyActionRecorder* recorder = recorderOf(context);
  CVyActionMacroManager* manager = macroManager();
  if (!io || !recorder || !manager || !recorder->IsRecording()) {
    if (io)
      say(io, QStringLiteral("No action macro is being recorded."));
    return OdResBuf::kRtNone;
  }
  // Recording ends before the name is asked, so the prompt is not part of the macro. From here on
  // these records are the only copy this command holds.
  CVyActionRecordArray records;
  recorder->StopRecording(records);
  records.erase(std::remove_if(records.begin(), records.end(), isRecorderCommand), records.end());
  // A macro that does nothing is no macro: it would only fill the list.
  if (records.empty()) {
    say(io, QStringLiteral("Nothing was recorded."));
    return OdResBuf::kRtNone;
  }
  const CVyString proposed = manager->GenerateDefaultName();
  QString name;
  try {
    // Trimmed after the quotes are removed, so blanks inside quotes go too; an answer of blanks
    // alone then counts as empty.
    name = unquoted(text(io->getString(
                      OdString(QStringLiteral("Action macro name <%1>: ").arg(proposed.toQString())
                                 .toStdWString()
                                 .c_str()),
                      1, proposed.toOdString())))
             .trimmed();
  } catch (const OdEdCancel&) {
    // The recording is done: a cancelled name keeps it under the proposed one rather than
    // throwing the work away.
    say(io, QStringLiteral("The recording is kept as %1.").arg(proposed.toQString()));
    name.clear();
  }
  if (name.isEmpty())
    name = proposed.toQString();
  // A name that is taken, hides a command or an alias, or cannot name a macro keeps the recording
  // under the proposed one.
  auto create = [&](const QString& candidate) {
    if (manager->GetAt(CVyString(candidate)) || !VyActionMacroNameClash(CVyString(candidate)).isEmpty())
      return false;
    try {
      return manager->CreateActionMacro(records, CVyString(candidate), true);
    } catch (const OdError&) {
      return false;
    }
  };
  // Worked out for the typed name before the first attempt, since name is replaced on fallback;
  // create makes the same check itself and reports only success or failure.
  const QString clash = VyActionMacroNameClash(CVyString(name)).toQString();
  bool created = create(name);
  // If the proposed name itself failed, a second try would fail the same way, so it goes straight
  // to the error.
  if (!created && name != proposed.toQString()) {
    if (const CVyActionMacro* held = manager->GetAt(CVyString(name)))
      say(io, QStringLiteral("An action macro %1 exists; the recording is kept as %2.")
                .arg(held->GetName().toQString(), proposed.toQString()));
    else if (!clash.isEmpty())
      say(io, QStringLiteral("%1 cannot name an action macro: %2 The recording is kept as %3.")
                .arg(name, clash, proposed.toQString()));
    else
      say(io, QStringLiteral("%1 cannot name an action macro; it is kept as %2.").arg(name, proposed.toQString()));
    // Replaced before the retry so that the closing message names the macro that was really saved,
    // or the one that failed.
    name = proposed.toQString();
    created = create(name);
  }
  if (!created) {
    say(io, QStringLiteral("The action macro %1 could not be saved.").arg(name));
    return OdResBuf::kRtError;
  }
  say(io, QStringLiteral("Action macro %1 saved.").arg(name));
  return OdResBuf::kRtNorm;
}
} // namespace vycommands
