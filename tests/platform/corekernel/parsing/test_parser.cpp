// The parser base: tokens from a chain of texts and values, chaining, dropping used-up parsers,
// the continuous expression and the process-wide slots.
#include "Ge/GePoint3d.h"
#include "parsingfixture.h"

namespace parsingtest
{
namespace
{
// Prepares texts that begin with "$M=" by dropping that prefix, and counts the calls.
class PreparingParser : public NotingParser
{
public:
  using NotingParser::NotingParser;
  bool PrepareStringToParse(CVyString& text) override
  {
    ++prepared;
    if (text.left(3) != CVyString(L"$M="))
      return false;
    text = text.mid(3);
    return true;
  }
  int prepared = 0;
};

class Parser : public SdkStarted
{
protected:
  std::vector<std::string> log;
};

TEST_F(Parser, TokensOfTextsAndValuesInOrder)
{
  // "_LINE", a point, another point and an empty text (Enter), ended by 5000, then more text.
  OdResBufPtr chain = textChain(L"^C^C_LINE;");
  OdResBufPtr point = OdResBuf::newRb(OdResBuf::kRt3dPoint);
  point->setPoint3d(OdGePoint3d(1, 2, 0));
  chain->last()->setNext(point.get());
  chain->last()->setNext(textChain(L"", OdResBuf::kDxfXdAsciiString).get());
  chain->last()->setNext(OdResBuf::newRb(OdResBuf::kRtNone).get());
  chain->last()->setNext(textChain(L"$M=ZOOM E ").get());

  PreparingParser parser("p", chain, log);
  parser.SetIgnoreMacroSymbols(false); // a menu macro
  EXPECT_EQ(drain(parser), (std::vector<std::string>{"^C", "^C", "_LINE", ";", "#5009", "", "ZOOM ", "E "}));
  EXPECT_EQ(parser.prepared, 3); // once per text
  EXPECT_TRUE(parser.IsEmpty());
  EXPECT_TRUE(parser.GetBuffer().isNull());
}

TEST_F(Parser, KeepsItsOwnCopyOfTheText)
{
  OdResBufPtr chain = textChain(L"A B ");
  NotingParser parser("p", chain, log);
  drain(parser);
  EXPECT_EQ(chain->getString(), OdString(L"A B "));
}

// Script lines (one text each, an empty one an Enter), the parser's alone or still held by someone
// else: either way the tokens are plain texts without a rest, and a chain held elsewhere keeps its
// lines, types and links.
TEST_F(Parser, ScriptLinesBecomeTokensWithoutTouchingAHeldChain)
{
  for (const bool held : {false, true}) {
    OdResBufPtr chain = textChain(L"LINE\n", OdResBuf::kDxfXdAsciiString);
    chain->last()->setNext(textChain(L"1,2\n", OdResBuf::kDxfXdAsciiString).get());
    chain->last()->setNext(textChain(L"", OdResBuf::kDxfXdAsciiString).get());
    chain->last()->setNext(OdResBuf::newRb(OdResBuf::kRtNone).get());
    std::vector<std::string> texts;
    OdResBufPtr kept;
    {
      NotingParser parser("p", chain, log);
      if (held)
        kept = parser.GetBuffer();
      OdResBufPtr token;
      while (parser.GetToken(token)) {
        EXPECT_EQ(token->restype(), OdResBuf::kRtString);
        EXPECT_TRUE(token->next().isNull());
        texts.push_back(narrow(token->getString()));
      }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"LINE\n", "1,2\n", ""})) << "held: " << held;
    if (held) {
      std::vector<std::pair<int, std::string>> lines;
      for (OdResBufPtr rb = kept; !rb.isNull(); rb = rb->next())
        lines.emplace_back(rb->restype(), narrow(rb->getString()));
      EXPECT_EQ(lines, (std::vector<std::pair<int, std::string>>{{OdResBuf::kDxfXdAsciiString, "LINE\n"},
                                                                 {OdResBuf::kDxfXdAsciiString, "1,2\n"},
                                                                 {OdResBuf::kDxfXdAsciiString, ""},
                                                                 {OdResBuf::kRtNone, ""}}));
    }
  }
}

TEST_F(Parser, ChainedParserReceivesTheRestOfItsPredecessorsInput)
{
  NotingParser* first = new NotingParser("first", textChain(L"LINE 0,0 1,1 "), log);
  OdResBufPtr token;
  ASSERT_TRUE(first->GetToken(token));
  EXPECT_EQ(narrow(token->getString()), "LINE ");

  NotingParser* typed = new NotingParser("typed", textChain(L"5,5\n"), log);
  first->SetNextParser(typed);
  EXPECT_EQ(first->GetLastParser(), typed);
  EXPECT_TRUE(first->GetBuffer().isNull());
  EXPECT_EQ(narrow(typed->GetBuffer()->last()->getString()), "0,0 1,1 ");

  // Tokens taken from the first parser come from the chain; processing goes to the last one.
  OdResBufPtr result;
  while (first->GetToken(token))
    first->ProcessToken(token, result);
  EXPECT_EQ(log, (std::vector<std::string>{"typed:5,5\n", "typed:0,0 ", "typed:1,1 "}));

  // A third parser goes to the end of the chain.
  NotingParser* third = new NotingParser("third", textChain(L"X "), log);
  typed->SetBusy(1);
  first->SetNextParser(third);
  EXPECT_EQ(first->GetLastParser(), third);
  ASSERT_TRUE(first->GetToken(token));
  EXPECT_TRUE(first->IsEmpty());

  // Used-up parsers go, busy ones stay; deleting the first deletes the rest of the chain.
  first->PopEmptyParsers();
  EXPECT_EQ(first->GetLastParser(), typed);
  typed->SetBusy(0);
  first->PopEmptyParsers();
  EXPECT_EQ(first->GetLastParser(), nullptr);
  first->SetNextParser(new NotingParser("left", textChain(L"left over "), log));
  delete first;
}

TEST_F(Parser, ChainedParsersShareTheContextAndTheWhiteSpaceSwitch)
{
  NotingParser first("first", textChain(L""), log);
  first.SetIgnoreWhiteSpace(true); // a prompt that takes blanks as text waits
  NotingParser* typed = new NotingParser("typed", textChain(L"hello world\n"), log);
  first.SetNextParser(typed);
  // The typed text first, then what the first parser had left (its empty text: an Enter).
  EXPECT_EQ(drain(first), (std::vector<std::string>{"hello world\n", ""}));
  first.SetIgnoreWhiteSpace(false);
  EXPECT_FALSE(typed->IsWhiteSpaceIgnored());

  struct Context : CVyExecutionContext
  {
    Context() : CVyExecutionContext(0) {}
    CVyExpressionParser* GetVyExpressionParser() override { return nullptr; }
    OdResBufPtr Run(CVyExpressionParser*) override { return OdResBufPtr(); }
    int GetExecutionMode() const override { return 0; }
    void SetExecutionMode(int) override {}
  } context;
  EXPECT_EQ(typed->GetExecutionContext(), CVyExecutionContext::GetActiveVyExecutionContext());
  first.SetExecutionContext(&context);
  EXPECT_EQ(typed->GetExecutionContext(), &context);
}

TEST_F(Parser, ContinuousExpression)
{
  NotingParser first("first", textChain(L"A "), log);
  NotingParser* continued = new NotingParser("lisp", textChain(L"_LINE 0,0 "), log);
  continued->SetContinuousCommand(true);
  first.SetNextParser(continued);
  EXPECT_FALSE(first.IsContinuousExpressionEmpty());
  first.ClearContinuousExpression();
  EXPECT_TRUE(first.IsContinuousExpressionEmpty());
  EXPECT_TRUE(first.IsEmpty()); // the rest had moved into the continuous parser
}

TEST_F(Parser, SlotsForgetDeletedParsers)
{
  NotingParser* parser = new NotingParser("p", OdResBufPtr(), log);
  CVyExpressionParser::SetStaticExpressionParser(parser);
  CVyExpressionParser::SetExecutionQueueParser(parser);
  EXPECT_TRUE(parser->IsEmpty());
  EXPECT_EQ(CVyExpressionParser::GetStaticExpressionParser(), parser);
  delete parser;
  EXPECT_EQ(CVyExpressionParser::GetStaticExpressionParser(), nullptr);
  EXPECT_EQ(CVyExpressionParser::GetExecutionQueueParser(), nullptr);
}

TEST_F(Parser, ScriptTokensAfterTheParsersOwn)
{
  NotingParser queue("script", textChain(L"_ZOOM\n", OdResBuf::kDxfXdAsciiString), log);
  CVyExpressionParser::SetExecutionQueueParser(&queue);
  NotingParser parser("doc", textChain(L"_LINE "), log);

  CVyScriptParserHelper helper(&parser);
  OdResBufPtr token, result;
  ASSERT_TRUE(helper.GetToken(token, false));
  helper.ProcessToken(token, result);
  EXPECT_FALSE(helper.GetToken(token, true)); // a nested run leaves the script alone
  ASSERT_TRUE(helper.GetToken(token, false));
  helper.ProcessToken(token, result);
  EXPECT_FALSE(helper.GetToken(token, false));
  EXPECT_EQ(log, (std::vector<std::string>{"doc:_LINE ", "doc:_ZOOM\n"}));

  // Without a parser the queue parser answers.
  EXPECT_TRUE(CVyScriptParserHelper::ProcessToken(nullptr, textChain(L"X"), result, true));
  EXPECT_FALSE(CVyScriptParserHelper::ProcessToken(nullptr, textChain(L"X"), result, false));
  EXPECT_EQ(log.back(), "script:X");
  CVyExpressionParser::SetExecutionQueueParser(nullptr);
}
} // namespace
} // namespace parsingtest
