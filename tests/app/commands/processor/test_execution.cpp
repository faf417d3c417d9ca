// The execution context's run loop (quiescent events, ownership of the parser), LISP tokens and
// their events, and expressions posted while commands were busy.
#include "Editor.h"
#include "commands/cvymacroparser.h"
#include "commandtestsupport.h"
#include "cvyexpressionparser.h"

using namespace noru::test::commands;

namespace
{
using ExecutionTest = CommandTest;

class LispEventLog : public OdEditorReactor
{
public:
  std::vector<std::string> events;
  void lispWillStart(OdEdCommandContext*, const OdString& firstLine) override
  {
    events.push_back("start:" + CVyString(firstLine).ansi_str());
  }
  void lispEnded(OdEdCommandContext*) override { events.push_back("ended"); }
  void lispCancelled(OdEdCommandContext*) override { events.push_back("cancelled"); }
};

TEST_F(ExecutionTest, EmptyTextFiresBothQuiescentEventsAndTheParserIsGone)
{
  OdResBufPtr empty = OdResBuf::newRb(OdResBuf::kRtNone);
  auto* parser = new CVyCommandParser(doc, empty);
  const OdResBufPtr result = executionContext->Run(parser);
  ASSERT_FALSE(result.isNull());
  EXPECT_EQ(result->restype(), OdResBuf::kRtNone);
  EXPECT_EQ(recording.quiescentEvents, (std::vector<std::string>{"end", "begin"}));
  EXPECT_EQ(executionContext->GetVyExpressionParser(), nullptr);
}

TEST_F(ExecutionTest, NestedTextsFireTheQuiescentEventsOnceAroundTheOutermost)
{
  FakeCommand& outer = addCommand(L"_OUTER");
  FakeCommand& inner = addCommand(L"_INNER");
  outer.body = [&](OdEdCommandContext*) { send(L"INNER\n"); };
  send(L"OUTER\n");
  EXPECT_EQ(inner.runs, 1);
  EXPECT_EQ(recording.quiescentEvents, (std::vector<std::string>{"end", "begin"}));
  EXPECT_EQ(executionContext->GetVyExpressionParser(), nullptr);
}

TEST_F(ExecutionTest, LispExpressionRunsBetweenItsEvents)
{
  OdStaticRxObject<LispEventLog> log;
  odedEditor()->addReactor(&log);
  send(L"(setq a 1) ");
  recording.lispAnswer = [] { return OdResBuf::newRb(OdResBuf::kRtCancel); };
  const OdResBufPtr cancelled = send(L"(exit) ");
  odedEditor()->removeReactor(&log);

  ASSERT_EQ(recording.lispRuns.size(), 2u);
  EXPECT_EQ(recording.lispRuns[0].first, "(setq a 1)");
  EXPECT_FALSE(recording.lispRuns[0].second) << "typed at the quiescent command line no answer is wanted";
  EXPECT_EQ(log.events, (std::vector<std::string>{"start:(setq a 1)", "ended", "start:(exit)", "cancelled",
                                                  "ended"}));
  ASSERT_FALSE(cancelled.isNull());
  EXPECT_EQ(cancelled->restype(), OdResBuf::kRtNone) << "a cancelled expression reports nothing";
  EXPECT_TRUE(doc->context.IsQuiescent());
  EXPECT_FALSE(doc->context.IsLISPActive());
  EXPECT_EQ(executionContext->GetExecutionMode(), 0);
}

TEST_F(ExecutionTest, PostedExpressionRunsOnceTheDocumentIsQuiescent)
{
  FakeCommand& line = addCommand(L"_LINE");
  FakeCommand& regen = addCommand(L"_REGEN");
  line.body = [&](OdEdCommandContext*) {
    OdResBufPtr chain = OdResBuf::newRb(OdResBuf::kRtString);
    chain->setString(L"REGEN\n");
    recording.posted.emplace_back(CVySystemServices::CVyExpressionParserData(), chain);
  };
  send(L"LINE\n");
  EXPECT_EQ(regen.runs, 1);
  EXPECT_TRUE(recording.posted.empty());
}
} // namespace

namespace
{
TEST_F(ExecutionTest, LispAtAPromptOfAnOuterCommandGivesItsAnswerBack)
{
  FakeCommand& line = addCommand(L"_LINE");
  recording.lispAnswer = [] {
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtDouble);
    value->setDouble(2.5);
    return value;
  };
  OdResBufPtr answer;
  line.body = [&](OdEdCommandContext*) {
    CVySystemServices::CVyExpressionParserData data;
    data.lispResultWanted = true;
    OdResBufPtr chain = OdResBuf::newRb(OdResBuf::kRtString);
    chain->setString(L"(getdist) ");
    answer = CVyMacroParser::VySendCommand(doc, &data, chain);
  };
  send(L"LINE\n");
  ASSERT_EQ(recording.lispRuns.size(), 1u);
  EXPECT_TRUE(recording.lispRuns[0].second);
  ASSERT_FALSE(answer.isNull());
  EXPECT_EQ(answer->restype(), OdResBuf::kRtDouble);
  EXPECT_TRUE(doc->context.IsQuiescent());
}
} // namespace
