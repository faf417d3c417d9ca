// Execution contexts as nested calls: Start, Resume in both directions, refusals, a waiting
// context woken through event 1264.
#include <QCoreApplication>

#include <functional>

#include "cvycustomevent.h"
#include "parsingfixture.h"

namespace parsingtest
{
namespace
{
// The run loop of the program's general context, reduced to what the chain relies on.
class LoopContext : public CVyExecutionContext
{
public:
  explicit LoopContext(int type) : CVyExecutionContext(type) {}

  CVyExpressionParser* GetVyExpressionParser() override { return m_parser; }
  OdResBufPtr Run(CVyExpressionParser* parser) override
  {
    CVyExpressionParser* before = m_parser;
    if (!before)
      m_parser = parser;
    ++runs;
    OdResBufPtr result = OdResBuf::newRb(OdResBuf::kRtNone);
    for (;;) {
      CVyScriptParserHelper helper(parser);
      OdResBufPtr token;
      if (!helper.GetToken(token, parser != m_parser))
        break;
      helper.ProcessToken(token, result);
      CVyExecutionContext* next = GetNextExecutionContext();
      if (next && (result->restype() == OdResBuf::kRtCancel || result->restype() == OdResBuf::kRtError)) {
        parser->ClearContinuousExpression();
        SetOutput(result);
        next->Resume();
        SetOutput(OdResBuf::newRb(OdResBuf::kRtNone));
      }
      if (next && (parser->IsEmpty() || parser->IsContinuousExpressionEmpty()))
        next->Resume();
    }
    if (before) {
      before->PopEmptyParsers();
    } else {
      m_parser = nullptr;
      delete parser;
    }
    return result;
  }
  int GetExecutionMode() const override { return 0; }
  void SetExecutionMode(int) override {}

  int runs = 0;

private:
  CVyExpressionParser* m_parser = nullptr;
};

// A single-purpose context (like the LISP one): its Run is the given action.
class ActionContext : public CVyExecutionContext
{
public:
  ActionContext() : CVyExecutionContext(1) {}
  CVyExpressionParser* GetVyExpressionParser() override { return m_parser; }
  OdResBufPtr Run(CVyExpressionParser* parser) override
  {
    m_parser = parser;
    return action();
  }
  int GetExecutionMode() const override { return 2; }
  void SetExecutionMode(int) override {}

  std::function<OdResBufPtr()> action;

private:
  CVyExpressionParser* m_parser = nullptr;
};

// Starts the nested context for a token "(go)", and notes every other token.
class StartingParser : public NotingParser
{
public:
  StartingParser(const OdResBufPtr& text, std::vector<std::string>& log, CVyExecutionContext& nested)
    : NotingParser("doc", text, log), m_nested(nested)
  {}
  void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) override
  {
    if (!GetLastParser() && token->restype() == OdResBuf::kRtString &&
        token->getString() == OdString(L"(go) ")) {
      result = m_nested.Start(CVyExecutionContext::GetActiveVyExecutionContext(), this);
      return;
    }
    NotingParser::ProcessToken(token, result);
  }

private:
  CVyExecutionContext& m_nested;
};

class ExecutionContext : public SdkStarted
{
protected:
  // A text that the nested context sends, as the menu macro entry chains it.
  void send(OdResBufPtr text)
  {
    CVyExpressionParser* active = CVyExecutionContext::GetActiveVyExecutionContext()->GetVyExpressionParser();
    NotingParser* sent = new NotingParser("sent", text, log);
    sent->SetContinuousCommand(true);
    active->SetNextParser(sent);
  }

  std::vector<std::string> log;
  LoopContext root{0};
  ActionContext nested;
};

TEST_F(ExecutionContext, FirstContextIsActive)
{
  EXPECT_EQ(CVyExecutionContext::GetActiveVyExecutionContext(), &root);
  EXPECT_EQ(root.GetType(), 0);
  EXPECT_EQ(nested.GetType(), 1);
  // Nothing to run: the idle context answers 5000 without running.
  EXPECT_EQ(root.Resume()->restype(), OdResBuf::kRtNone);
  EXPECT_EQ(root.runs, 0);
}

TEST_F(ExecutionContext, StartAndResumeOfNestedContextsRoundTripAResult)
{
  nested.action = [&] {
    EXPECT_EQ(CVyExecutionContext::GetActiveVyExecutionContext(), &nested);
    EXPECT_EQ(nested.GetParentExecutionContext(), &root);
    EXPECT_EQ(root.GetNextExecutionContext(), &nested);
    EXPECT_THROW(nested.Start(&root, nullptr), OdError); // started already
    ActionContext other;
    try {
      other.Start(&root, nullptr); // the root has its next context
      ADD_FAILURE() << "a second next context was started";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eNotApplicable);
    }

    send(textChain(L"_LINE 0,0 "));
    OdResBufPtr answer = root.Resume(); // the root runs the sent text and hands back
    EXPECT_EQ(CVyExecutionContext::GetActiveVyExecutionContext(), &nested);
    return answer;
  };

  OdResBufPtr result = root.Run(new StartingParser(textChain(L"(go) "), log, nested));
  ASSERT_EQ(result->restype(), OdResBuf::kRtString);
  EXPECT_EQ(narrow(result->getString()), "0,0 ");
  EXPECT_EQ(log, (std::vector<std::string>{"sent:_LINE ", "sent:0,0 "}));
  EXPECT_EQ(root.runs, 2); // the outer run and the resumed one
  EXPECT_EQ(CVyExecutionContext::GetActiveVyExecutionContext(), &root);
  EXPECT_EQ(root.GetNextExecutionContext(), nullptr);
  EXPECT_EQ(nested.GetParentExecutionContext(), nullptr);
  EXPECT_EQ(root.GetVyExpressionParser(), nullptr); // the outer run deleted its parser
}

TEST_F(ExecutionContext, CancelIsHandedBackAndDropsTheRestOfTheInput)
{
  OdResBufPtr handedBack;
  nested.action = [&] {
    OdResBufPtr text = textChain(L"_LINE ");
    text->setNext(OdResBuf::newRb(OdResBuf::kRtCancel).get());
    text->last()->setNext(textChain(L"never ").get());
    send(text);
    handedBack = root.Resume();
    return handedBack;
  };
  // "after " was typed behind the LISP text; the sent text took it over, and the cancel drops it.
  OdResBufPtr result = root.Run(new StartingParser(textChain(L"(go) after "), log, nested));
  ASSERT_FALSE(handedBack.isNull());
  EXPECT_EQ(handedBack->restype(), OdResBuf::kRtCancel);
  EXPECT_EQ(result->restype(), OdResBuf::kRtCancel);
  EXPECT_EQ(log, (std::vector<std::string>{"sent:_LINE ", "sent:#-5002"}));
}

// Counts the wake-up events the chain posts.
class WakeCounter : public QObject
{
public:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::Type(1264))
      ++wakes;
    return false;
  }
  int wakes = 0;
};

TEST_F(ExecutionContext, ResumeOfASuspendedContextWakesItsWait)
{
  WakeCounter counter;
  QCoreApplication::instance()->installEventFilter(&counter);
  nested.action = [&] {
    root.Suspend(); // as if the root's command waited for input further down
    send(textChain(L"_ZOOM "));
    OdResBufPtr answer = root.Resume();
    EXPECT_EQ(answer->restype(), OdResBuf::kRtNone);
    EXPECT_FALSE(root.IsSuspended());
    return answer;
  };
  root.Run(new StartingParser(textChain(L"(go) "), log, nested));
  QCoreApplication::processEvents();
  QCoreApplication::instance()->removeEventFilter(&counter);
  EXPECT_EQ(counter.wakes, 1);
  EXPECT_EQ(root.runs, 1); // not run again: the sent text waited for the outer loop
  EXPECT_EQ(log, (std::vector<std::string>{"sent:_ZOOM "}));
}
} // namespace
} // namespace parsingtest
