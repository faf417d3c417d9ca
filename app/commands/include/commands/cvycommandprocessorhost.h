#pragma once

#include <map>

#include "ResBuf.h"
#include "cvystring.h"
#include "cvysystemservices.h"

class CVyCommandToken;
class CVyDocument;
class CVyExecutionContext;
class OdEdCommand;

// What the command processor needs of the areas above it and of the services the document
// holds: the document's execution string, interruptible marks and command history, its input
// engine, the command window, the application's posted-expression queue, the LISP kernel, the
// DIESEL evaluator, the menus of "$P" and the developer API's notifications.
//
// Every default answers as if that area were not there: no input waits, no history (an empty
// Enter runs "_HELP"), no command window, no LISP kernel (expressions report nothing), DIESEL is
// evaluated by the area's own evaluator (CVyDIESELParser), menus do nothing. Output goes to the hub's Write and
// WriteLine. The exception is the execution string, which the default keeps per document so that
// macros can be collected without a document area.
//
// The program installs a host that forwards to the real areas with CVyCommandProcessorHostScope;
// tests install recording hosts the same way, so none is left behind. Main thread only.
class CVyCommandProcessorHost
{
public:
  CVyCommandProcessorHost();
  virtual ~CVyCommandProcessorHost();
  CVyCommandProcessorHost(const CVyCommandProcessorHost&) = delete;
  CVyCommandProcessorHost& operator=(const CVyCommandProcessorHost&) = delete;

  // The installed host, else a default one; never null.
  static CVyCommandProcessorHost& Get();

  // ---- Output (the hub's) ----
  // The text as it stands, as a prompt of the document's command line; default the hub's Write.
  virtual void ExactWrite(const CVyString& text, CVyDocument* document);
  // The text as a line of its own; default the hub's WriteLine.
  virtual void ExactWriteLine(const CVyString& text, CVyDocument* document);
  // A message line of the command processor (no document given); default the hub's WriteLine.
  virtual void WriteLine(const CVyString& text);
  // Whether the application runs as an automation server; never in this program.
  virtual bool IsActiveX();

  // ---- The document ----
  // The text typed or sent so far that has not run yet.
  virtual CVyString& ExecutionString(CVyDocument* document);
  // One mark per running command: whether it may be interrupted by a modeless operation.
  virtual void PushInterruptibleMark(CVyDocument* document, bool interruptible);
  virtual void PopInterruptibleMark(CVyDocument* document);
  virtual bool IsRefeditActive(CVyDocument* document);
  // The customizable block editor is open in the document.
  virtual bool IsBlockEditorActive(CVyDocument* document);
  virtual bool IsActionRecorderPlaying(CVyDocument* document);
  // The document's start-up (add-ins and LISP of a new drawing).
  virtual void ExecuteDocumentStartup(CVyDocument* document);
  // ORTHOMODE through the status bar, which reports it.
  virtual void ToggleOrtho(CVyDocument* document);
  // Makes the next tiled or paper viewport current ("^V").
  virtual void NextViewport(CVyDocument* document);

  // ---- The document's command history ----
  // The token that is about to run (before it is pushed on the document's token stack).
  virtual void BeginTokenProcessing(CVyDocument* document, const CVyCommandToken& token);
  virtual void EndTokenProcessing(CVyDocument* document);
  // Opens the record of a running command (by command, or by the typed name of an unknown one).
  virtual void SetCurrentCommand(CVyDocument* document, OdEdCommand* command);
  virtual void SetCurrentCommandName(CVyDocument* document, const CVyString& name);
  // Closes the open record.
  virtual void CloseCurrentCommand(CVyDocument* document);
  // The global name of the last command; empty when none ran.
  virtual CVyString GetLastCommandName(CVyDocument* document);

  // ---- The document's input engine ----
  // A request waits for input.
  virtual bool IsPending(CVyDocument* document);
  // The context under which the waiting request was made, or null.
  virtual CVyExecutionContext* GetLastExecutionContext(CVyDocument* document);
  virtual CVyString GetCurrentPrompt(CVyDocument* document);
  virtual void SetCurrentPrompt(CVyDocument* document, const CVyString& prompt);
  // A message of the input engine; default the document's user IO.
  virtual void WriteInputMessage(CVyDocument* document, const CVyString& text);
  virtual void FireEndQuiescentState(CVyDocument* document);
  virtual void FireBeginQuiescentState(CVyDocument* document);
  // Empties the document's main selection ("^C" with QAFLAGS bit 1).
  virtual void ClearMainSelection(CVyDocument* document);
  // The current selection of a running command drops erased members.
  virtual void RemoveInvalidSelection(CVyDocument* document);
  // Wakes the document's waiting request (custom event 1264 to the main window); false when
  // there is no main window to carry it.
  virtual bool WakeWaitingRequest(CVyDocument* document);

  // ---- The command window ----
  virtual bool HasCommandWindow();
  // The command line holds typed input of its own for the document.
  virtual bool HasLiteralInput(CVyDocument* document);
  // Commits the dynamic-input token of the document's command line.
  virtual void FlushDynamicInputToken(CVyDocument* document);
  virtual void UpdateCommandLine(CVyDocument* document);
  // The line's uncommitted input and its committed text.
  virtual CVyString GetLineInput(CVyDocument* document);
  virtual void SetLineInput(CVyDocument* document, const CVyString& text);
  virtual CVyString GetCommittedText(CVyDocument* document);
  virtual void SetCommittedText(CVyDocument* document, const CVyString& text);

  // ---- The application ----
  // Takes the front of the posted-expression queue; false when it is empty.
  virtual bool GetPostedExpr(CVySystemServices::CVyExpressionParserData& data, OdResBufPtr& chain);
  // Whether the document has a LISP kernel to run expressions.
  virtual bool HasLISPKernel(CVyDocument* document);
  // Runs a LISP expression in the document's LISP kernel; false when it has none.
  virtual bool ExecuteLISP(CVyDocument* document, const CVyString& expression, OdResBufPtr& result,
                           bool resultWanted);
  // The DIESEL value of an expression; quiet: no MENUECHO trace.
  virtual CVyString EvaluateDiesel(CVyDocument* document, const CVyString& expression, bool quiet);
  // "$P" swaps: the menu of a section by its alias (empty when none), and its pop-up.
  virtual void SetMenuSection(int section, const CVyString& alias);
  virtual void PopupMenuSection(int section);
  // One usage-statistics record of a failed command.
  virtual void RecordCommandException(CVyDocument* document, const CVyString& commandName,
                                      const CVyString& description);
  // The developer API's notifications around a command (10 with the name, 11 with the result).
  virtual void NotifyDeveloperApi(int code, const CVyString& name);
  virtual void NotifyDeveloperApi(int code, short value);
  // As the CVyString form (which this one calls), for a name read where it is kept.
  virtual void NotifyDeveloperApi(int code, const OdString& name);

private:
  std::map<const CVyDocument*, CVyString> m_executionStrings;
};

// Installs a host for its lifetime and puts the former one back.
class CVyCommandProcessorHostScope
{
public:
  explicit CVyCommandProcessorHostScope(CVyCommandProcessorHost* host);
  ~CVyCommandProcessorHostScope();
  CVyCommandProcessorHostScope(const CVyCommandProcessorHostScope&) = delete;
  CVyCommandProcessorHostScope& operator=(const CVyCommandProcessorHostScope&) = delete;

private:
  CVyCommandProcessorHost* m_previous;
};
