#pragma once

#include <functional>

#include <QString>

#include "commands/cvycommandprocessorhost.h"

class CVyApplication;

// The command processor's host of the program: the document's execution string and its marks of
// interruptible commands live in the document, the posted expressions in the application object.
// A document's start-up is the add-in registry's. While a script named with "-b" runs (and
// always without a display), a line that names no command or a command that fails is a failure
// of the run (CVyBatchRun); the end of a command run tells the run that the drawing is idle, so
// that it notices the end of its script. Everything else keeps the command processor's defaults
// until those areas are wired.
class CVyProgramCommandsHost : public CVyCommandProcessorHost
{
public:
  explicit CVyProgramCommandsHost(CVyApplication& app);
  ~CVyProgramCommandsHost() override;

  CVyString& ExecutionString(CVyDocument* document) override;
  // The add-ins hear through the current developer API object.
  void NotifyDeveloperApi(int code, const CVyString& name) override;
  void NotifyDeveloperApi(int code, short value) override;
  void NotifyDeveloperApi(int code, const OdString& name) override;
  void PushInterruptibleMark(CVyDocument* document, bool interruptible) override;
  void PopInterruptibleMark(CVyDocument* document) override;
  bool GetPostedExpr(CVySystemServices::CVyExpressionParserData& data, OdResBufPtr& chain) override;
  void ExecuteDocumentStartup(CVyDocument* document) override;
  // A request of the document's input engine waits for its answer: typed text answers it.
  bool IsPending(CVyDocument* document) override;
  // The context of the request that waits, so that typed text answers it.
  CVyExecutionContext* GetLastExecutionContext(CVyDocument* document) override;
  CVyString GetCurrentPrompt(CVyDocument* document) override;
  void SetCurrentPrompt(CVyDocument* document, const CVyString& prompt) override;
  void WriteLine(const CVyString& text) override;
  void FireBeginQuiescentState(CVyDocument* document) override;
  // The document's own command history: one record per command, written to the session's
  // "history.txt" as each top-level command starts.
  void BeginTokenProcessing(CVyDocument* document, const CVyCommandToken& token) override;
  void SetCurrentCommand(CVyDocument* document, OdEdCommand* command) override;
  void SetCurrentCommandName(CVyDocument* document, const CVyString& name) override;
  void CloseCurrentCommand(CVyDocument* document) override;
  CVyString GetLastCommandName(CVyDocument* document) override;
  void RecordCommandException(CVyDocument* document, const CVyString& commandName,
                              const CVyString& message) override;
  // The document's own LISP kernel runs the expressions, once its first drawing gave it an
  // engine. In a batch run an error that the user's *error* did not handle ends the run.
  bool HasLISPKernel(CVyDocument* document) override;
  bool ExecuteLISP(CVyDocument* document, const CVyString& expression, OdResBufPtr& result,
                   bool resultWanted) override;
  // The docked command window's line of the document: what is typed, what was handed on.
  bool HasCommandWindow() override;
  bool HasLiteralInput(CVyDocument* document) override;
  void FlushDynamicInputToken(CVyDocument* document) override;
  void UpdateCommandLine(CVyDocument* document) override;
  CVyString GetLineInput(CVyDocument* document) override;
  void SetLineInput(CVyDocument* document, const CVyString& text) override;
  CVyString GetCommittedText(CVyDocument* document) override;
  void SetCommittedText(CVyDocument* document, const CVyString& text) override;

  // What the command line showed last: a failed command's own reason.
  void SetLastOutputSource(std::function<QString()> source) { m_lastOutput = std::move(source); }

private:
  bool scriptRunning() const;

  CVyApplication& m_app;
  std::function<QString()> m_lastOutput;
};
