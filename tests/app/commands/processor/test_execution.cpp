// The execution context's run loop (quiescent events, ownership of the parser), LISP tokens and
// their events, and expressions posted while commands were busy.
#include "Editor.h"
#include "commands/cvymacroparser.h"
#include "commandtestsupport.h"
#include "cvycustomevent.h"
#include "cvyexpressionparser.h"
#include "startup/vycustomevents.h"

#include <QCoreApplication>
#include <QEvent>

using namespace noru::test::commands;

namespace
{
using ExecutionTest = CommandTest;

// Writes each callback into one list, so a single comparison covers both the order of the events
// and the text that started them. Only the start entry carries text; ended and cancelled can be
// told to an expression by position alone.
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
  // Run takes the parser over, which is why there is no delete here and why the local pointer is
  // not used after the call.
  auto* parser = new CVyCommandParser(doc, empty);
  const OdResBufPtr result = executionContext->Run(parser);
  ASSERT_FALSE(result.isNull());
  EXPECT_EQ(result->restype(), OdResBuf::kRtNone);
  // The quiescent state ends when the text starts and begins again when it is done, hence "end"
  // before "begin" even for empty text.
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
  // If the inner send fired its own pair, the list would hold four entries instead of two.
  EXPECT_EQ(recording.quiescentEvents, (std::vector<std::string>{"end", "begin"}));
  EXPECT_EQ(executionContext->GetVyExpressionParser(), nullptr);
}

TEST_F(ExecutionTest, LispExpressionRunsBetweenItsEvents)
{
  // OdStaticRxObject lets the reference-counted reactor live on the stack, so it has to be
  // unregistered before this function is left.
  OdStaticRxObject<LispEventLog> log;
  odedEditor()->addReactor(&log);
  send(L"(setq a 1) ");
  // Set only after the first expression has run, so that one gets the default answer and just
  // (exit) is cancelled.
  recording.lispAnswer = [] { return OdResBuf::newRb(OdResBuf::kRtCancel); };
  const OdResBufPtr cancelled = send(L"(exit) ");
  // Removed ahead of the checks: a failing ASSERT returns early and would leave the editor with a
  // reactor that no longer exists.
  odedEditor()->removeReactor(&log);

  ASSERT_EQ(recording.lispRuns.size(), 2u);
  EXPECT_EQ(recording.lispRuns[0].first, "(setq a 1)");
  EXPECT_FALSE(recording.lispRuns[0].second) << "typed at the quiescent command line no answer is wanted";
  // A cancelled expression fires both events, cancelled and then ended, so two expressions make
  // five entries.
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
    // The text is queued, not sent, while LINE is still busy. By the time the outer send returns
    // it must have run once and left the queue.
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
    // Asks for the value, which typed text at the quiescent command line does not; the recorded
    // flag below must therefore be true and the double must reach the caller.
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

namespace
{
// Counts the document closes that reach it, as the main window would take them.
class CloseRequests : public QObject
{
public:
  // Takes the close events and passes everything else to QObject, so other events sent to this
  // object neither count nor get lost.
  bool event(QEvent* event) override
  {
    if (event->type() != VyCustomEvents::CloseDocument)
      return QObject::event(event);
    ++count;
    return true;
  }
  int count = 0;
};

// A script does not reach the event loop between its lines: a close one line queued is
// delivered before the next line runs, and a close queued inside a text run waits.
TEST_F(ExecutionTest, ACloseQueuedByAScriptLineIsDoneBeforeTheNextLine)
{
  CloseRequests window;
  FakeCommand& first = addCommand(L"_FIRST");
  FakeCommand& second = addCommand(L"_SECOND");
  FakeCommand& nested = addCommand(L"_NESTED");
  first.body = [&](OdEdCommandContext*) {
    // The event queue owns the posted event, so it is not deleted here. Posting only queues it;
    // count changes when it is delivered.
    QCoreApplication::postEvent(&window, new CVyCustomEvent(VyCustomEvents::CloseDocument, doc));
  };
  int seenBySecond = -1;
  second.body = [&](OdEdCommandContext*) { seenBySecond = window.count; };
  int seenInside = -1;
  nested.body = [&](OdEdCommandContext*) {
    send(L"FIRST\n");
    seenInside = window.count;
  };
  OdResBufPtr lines = OdResBuf::newRb(OdResBuf::kRtString);
  // FIRST queues a close, which is delivered before SECOND, so count is 1. NESTED runs FIRST again
  // and still sees 1 inside its body. That close is delivered after the NESTED line, and the last
  // SECOND sees 2.
  lines->setString(L"FIRST\nSECOND\nNESTED\nSECOND\n");
  CVyExpressionParser::SetExecutionQueueParser(new CVyCommandParser(doc, lines));
  // The parser given to Run has no text of its own; the lines come from the queue parser set just
  // above.
  executionContext->Run(new CVyCommandParser(doc, OdResBuf::newRb(OdResBuf::kRtNone)));
  // Unlike the parser given to Run, the queue parser is deleted by the test, and the static
  // pointer is then cleared so that it can't dangle.
  delete CVyExpressionParser::GetExecutionQueueParser();
  CVyExpressionParser::SetExecutionQueueParser(nullptr);

  EXPECT_EQ(first.runs, 2);
  EXPECT_EQ(second.runs, 2);
  EXPECT_EQ(seenInside, 1) << "the close queued inside the command waits for the line's end";
  EXPECT_EQ(seenBySecond, 2);
  QCoreApplication::sendPostedEvents(&window);
  EXPECT_FALSE(CVyCustomEvent::AnyCloseDocument()) << "a delivered close is gone";
}
} // namespace
