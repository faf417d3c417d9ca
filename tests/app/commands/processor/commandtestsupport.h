#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EdCommand.h"
#include "EdCommandStack.h"
#include "StaticRxObject.h"
#include "commands/cvycommandcontextimpl.h"
#include "commands/cvycommandprocessorhost.h"
#include "commands/cvyexecutioncontextimpl.h"
#include "cvydocument.h"
#include "support/documents/drawingtestsupport.h"

namespace noru::test::commands
{
// A command of the test group: counts its runs and does what the test gives it.
class FakeCommand : public OdEdCommand
{
public:
  FakeCommand(const wchar_t* globalName, OdInt32 flags = 0) : m_global(globalName), m_flags(flags) {}

  const OdString groupName() const override { return L"NORUTEST"; }
  const OdString globalName() const override { return m_global; }
  const OdString localName() const override { return m_global.mid(1); }
  OdInt32 flags() const override { return m_flags; }
  void execute(OdEdCommandContext* context) override
  {
    ++runs;
    if (body)
      body(context);
  }

  int runs = 0;
  std::function<void(OdEdCommandContext*)> body;

private:
  OdString m_global;
  OdInt32 m_flags;
};

class TestDocument;

// The program's command context as a document holds it.
class TestCommandContext : public CVyCommandContextImpl
{
public:
  TestDocument* document = nullptr;

  OdEdUserIO* userIO() override { return nullptr; }
  OdRxObject* baseDatabase() override { return nullptr; }
  CVyDocument* GetVyDocument() override;
  const CVyDocument* GetVyDocument() const override;
  CVySelectionSet* GetVyMainSelectionSet() override { return nullptr; }
  bool IsScriptActive() const override { return false; }
};

// A document with a drawing and the program's command context.
class TestDocument : public CVyDocument
{
public:
  CVyDatabase* database = nullptr;
  OdStaticRxObject<TestCommandContext> context;

  TestDocument() { context.document = this; }
  CVyDatabase* GetVyDatabase() override { return database; }
  CVyCommandContext* GetCommandContext() override { return &context; }
  CVyUserIO* GetVyUserIO() override { return nullptr; }
  CVySelectionSet* GetVyMainSelectionSet() override { return nullptr; }
  CVyView* GetActiveVyView() override { return nullptr; }
  QWidget* GetVyDocumentWindow() override { return nullptr; }
  CVyAPI* GetVyAPI() override { return nullptr; }
  short GetVyNumber() const override { return 1; }
  bool IsValid() const override { return true; }
  bool IsInsideModelessOperation() const override { return false; }
  void SetInsideModelessOperation(bool) override {}
};

// The areas above the command processor as far as the tests need them: one captured command
// line (prompts, lines and messages, in order), a history that remembers the last command, a
// waiting request the test switches on, and a DIESEL stub that notes what it was asked.
class RecordingHost : public CVyCommandProcessorHost
{
public:
  std::vector<std::string> commandLine;
  std::vector<std::string> messages;
  std::vector<std::string> dieselCalls;
  std::function<CVyString(const CVyString&)> diesel;
  CVyString lastCommand;
  bool pending = false;
  bool blockEditor = false;
  int openRecords = 0;
  int marks = 0;
  std::vector<std::string> quiescentEvents; // "end" and "begin", in order
  // The LISP kernel: the expressions it ran, whether each wanted its answer, and the answer.
  std::vector<std::pair<std::string, bool>> lispRuns;
  bool hasLisp = true;
  std::function<OdResBufPtr()> lispAnswer;
  std::vector<std::pair<CVySystemServices::CVyExpressionParserData, OdResBufPtr>> posted;

  void ExactWrite(const CVyString& text, CVyDocument*) override { commandLine.push_back(text.ansi_str()); }
  void ExactWriteLine(const CVyString& text, CVyDocument*) override { commandLine.push_back(text.ansi_str()); }
  void WriteLine(const CVyString& text) override { commandLine.push_back(text.ansi_str()); }
  void WriteInputMessage(CVyDocument*, const CVyString& text) override { messages.push_back(text.ansi_str()); }
  void SetCurrentCommand(CVyDocument*, OdEdCommand* command) override
  {
    ++openRecords;
    lastCommand = command->globalName();
  }
  void SetCurrentCommandName(CVyDocument*, const CVyString&) override { ++openRecords; }
  void CloseCurrentCommand(CVyDocument*) override { --openRecords; }
  CVyString GetLastCommandName(CVyDocument*) override { return lastCommand; }
  bool IsPending(CVyDocument*) override { return pending; }
  bool IsBlockEditorActive(CVyDocument*) override { return blockEditor; }
  void PushInterruptibleMark(CVyDocument*, bool) override { ++marks; }
  void PopInterruptibleMark(CVyDocument*) override { --marks; }
  void FireEndQuiescentState(CVyDocument*) override { quiescentEvents.push_back("end"); }
  void FireBeginQuiescentState(CVyDocument*) override { quiescentEvents.push_back("begin"); }
  bool HasLISPKernel(CVyDocument*) override { return hasLisp; }
  bool ExecuteLISP(CVyDocument*, const CVyString& expression, OdResBufPtr& result, bool wanted) override
  {
    lispRuns.emplace_back(expression.ansi_str(), wanted);
    if (lispAnswer)
      result = lispAnswer();
    return true;
  }
  bool GetPostedExpr(CVySystemServices::CVyExpressionParserData& data, OdResBufPtr& chain) override
  {
    if (posted.empty())
      return false;
    data = posted.front().first;
    chain = posted.front().second;
    posted.erase(posted.begin());
    return true;
  }
  CVyString EvaluateDiesel(CVyDocument*, const CVyString& expression, bool) override
  {
    dieselCalls.push_back(expression.ansi_str());
    return diesel ? diesel(expression) : expression;
  }

  // Whether some captured line contains the text.
  bool wrote(const std::string& text) const;
};

// The SDK started with every variable registered, one drawing in an active document, the test
// commands registered, the recording host installed and the hub's execution context made.
class CommandTest : public documents::DrawingTest
{
protected:
  void SetUp() override;
  void TearDown() override;

  // A command of the test group, registered for this test.
  FakeCommand& addCommand(const wchar_t* globalName, OdInt32 flags = 0);
  // Sends the text as the command window does (a menu macro unless plain).
  OdResBufPtr send(const wchar_t* text, bool plain = false);

  RecordingHost recording;
  TestDocument* doc = nullptr;
  std::unique_ptr<CVyExecutionContextImpl> executionContext;

private:
  std::unique_ptr<CVyCommandProcessorHostScope> m_hostScope;
  std::vector<std::unique_ptr<OdStaticRxObject<FakeCommand>>> m_commands;
  std::unique_ptr<OdStaticRxObject<TestDocument>> m_document;
  CVyDatabaseImplPtr m_drawing;
};
} // namespace noru::test::commands
