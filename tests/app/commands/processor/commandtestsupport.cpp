/*
 * Sets up and takes down the surroundings of the command processor tests: a recording host, a
 * drawing in an active document, and an execution context. Commands added by a test are owned here
 * while the SDK's command stack refers to them, so teardown undoes the steps in roughly reverse
 * order.
 */
#include "commandtestsupport.h"

#include "commands/cvymacroparser.h"

namespace noru::test::commands
{
CVyDocument* TestCommandContext::GetVyDocument() { return document; }
const CVyDocument* TestCommandContext::GetVyDocument() const { return document; }

bool RecordingHost::wrote(const std::string& text) const
{
  for (const std::string& line : commandLine)
    if (line.find(text) != std::string::npos)
      return true;
  return false;
}

void CommandTest::SetUp()
{
  DrawingTest::SetUp();
  m_hostScope = std::make_unique<CVyCommandProcessorHostScope>(&recording);
  m_drawing = newDrawing();
  m_document = std::make_unique<OdStaticRxObject<TestDocument>>();
  doc = m_document.get();
  doc->database = m_drawing.get();
  hub.manager.active = doc;
  executionContext = std::make_unique<CVyExecutionContextImpl>(0);
}

void CommandTest::TearDown()
{
  executionContext.reset();
  // The group leaves the command stack before the objects behind it are destroyed.
  odedRegCmds()->removeGroup(L"NORUTEST");
  m_commands.clear();
  hub.manager.active = nullptr;
  m_document.reset();
  m_drawing.release();
  m_hostScope.reset();
  DrawingTest::TearDown();
}

FakeCommand& CommandTest::addCommand(const wchar_t* globalName, OdInt32 flags)
{
  // Each command is allocated separately, so the returned reference stays valid when the vector
  // grows.
  m_commands.push_back(std::make_unique<OdStaticRxObject<FakeCommand>>(globalName, flags));
  odedRegCmds()->addCommand(m_commands.back().get());
  return *m_commands.back();
}

OdResBufPtr CommandTest::send(const wchar_t* text, bool plain)
{
  CVySystemServices::CVyExpressionParserData data;
  data.ignoreMacroSymbols = plain;
  OdResBufPtr chain = OdResBuf::newRb(OdResBuf::kRtString);
  chain->setString(text);
  return CVyMacroParser::VySendCommand(doc, &data, chain);
}
} // namespace noru::test::commands
