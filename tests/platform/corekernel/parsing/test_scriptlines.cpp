// A script's lines given to a parser to be cut as tokens reach them: the same tokens and the same
// remaining chain as the lines made into texts at once, a token held by its taker keeps its text
// while later lines are read, and the rest of the lines moves with the input.
#include <memory>

#include "Ge/GePoint3d.h"
#include "cvyscriptlines.h"
#include "parsingfixture.h"

namespace parsingtest
{
namespace
{
class ScriptLines : public SdkStarted
{
protected:
  std::unique_ptr<CVyScriptLines> lines(const wchar_t* text)
  {
    return std::make_unique<CVyScriptLines>(text);
  }

  // The chain as "type:text" items ("5000" for an end marker), line feeds shown as "|".
  static std::vector<std::string> itemsOf(OdResBufPtr chain)
  {
    std::vector<std::string> items;
    for (; !chain.isNull(); chain = chain->next()) {
      if (chain->restype() == OdResBuf::kRtNone) {
        items.push_back("5000");
        continue;
      }
      std::string text = narrow(chain->getString());
      for (char& c : text)
        if (c == '\n')
          c = '|';
      items.push_back(std::to_string(chain->restype()) + ":" + text);
    }
    return items;
  }

  std::vector<std::string> log;
};

TEST_F(ScriptLines, AreCutAsTheyAreReachedAndComeOutAsTexts)
{
  CVyScriptLines counted(L"a\n;a comment longer than the rest\nbb\r\n");
  EXPECT_EQ(counted.FirstLineLongerThan(5), 2u);
  EXPECT_EQ(counted.FirstLineLongerThan(100), 0u);

  NotingParser parser("p", OdResBufPtr(), log);
  parser.SetScriptLines(lines(L";first\nLINE\n0,0 1,1\r\n\n;c\nx\r"));
  EXPECT_FALSE(parser.IsEmpty());
  EXPECT_EQ(drain(parser), (std::vector<std::string>{"LINE\n", "0,0 ", "1,1\n", "\n", "x\n"}));
  EXPECT_TRUE(parser.IsEmpty());

  parser.SetScriptLines(lines(L";only\n;comments\n"));
  EXPECT_TRUE(parser.IsEmpty());
  EXPECT_TRUE(parser.GetBuffer().isNull());
}

// A script read as ASCII bytes is kept as them: its lines, comments, line ends and lengths are
// those of the same text given as characters.
TEST_F(ScriptLines, AsciiBytesCutAsTheirCharacters)
{
  const char* const texts[] = {"",       ";only\n;comments\n", "LINE\n0,0\n0,10\n\n", "a\r\nb\r\r\n\r",
                               "no end", "\n\n;c\n x\n;",      ";\n;\r\n\r\n",        "a long line\nb"};
  for (const char* text : texts) {
    const std::string bytes(text);
    CVyScriptLines wide{std::wstring(bytes.begin(), bytes.end())};
    CVyScriptLines ascii{QByteArray(text)};
    EXPECT_EQ(ascii.HadEntries(), wide.HadEntries()) << text;
    for (std::size_t limit : {0, 1, 3, 100})
      EXPECT_EQ(ascii.FirstLineLongerThan(limit), wide.FirstLineLongerThan(limit)) << text;
    // One buffer for the lines of each, as the parser keeps it: a shorter line after a longer
    // one leaves nothing of it.
    std::wstring fromWide;
    std::wstring fromNarrow;
    for (;;) {
      const bool more = wide.Next(fromWide);
      ASSERT_EQ(ascii.Next(fromNarrow), more) << text;
      if (!more)
        break;
      EXPECT_EQ(fromNarrow, fromWide) << text;
      EXPECT_EQ(ascii.IsEmpty(), wide.IsEmpty()) << text;
    }
  }
}

TEST_F(ScriptLines, ATokenStillHeldKeepsItsText)
{
  NotingParser parser("p", OdResBufPtr(), log);
  parser.SetScriptLines(lines(L"one\ntwo\nthree\nfour\nfive\nsix\nseven\n"));
  std::vector<OdResBufPtr> held;
  OdResBufPtr token;
  // Every other token is held on to; the others are let go before the next is asked for.
  for (int i = 0; parser.GetToken(token); ++i) {
    if (i % 2 == 0)
      held.push_back(token);
    if (i == 1) {
      // A token its taker made into a point and let go is not written over as a text.
      token->setRestype(OdResBuf::kRt3dPoint);
      token->setPoint3d(OdGePoint3d(1, 2, 3));
    }
    token.release();
  }
  std::vector<std::string> texts;
  for (const OdResBufPtr& rb : held)
    texts.push_back(narrow(rb->getString()));
  EXPECT_EQ(texts, (std::vector<std::string>{"one\n", "three\n", "five\n", "seven\n"}));
  for (const OdResBufPtr& rb : held)
    EXPECT_EQ(rb->restype(), OdResBuf::kRtString);
}

// A taker is a token's only holder, so it may take the text out or change it; what it leaves
// does not reach later lines, and a token kept after the parser is gone stays whole.
TEST_F(ScriptLines, ATokenIsItsTakersAloneAndMayOutliveTheParser)
{
  OdResBufPtr kept;
  std::vector<std::string> texts;
  {
    auto parser = std::make_unique<NotingParser>("p", OdResBufPtr(), log);
    parser->SetScriptLines(lines(L"one\ntwo\nthree\nfour\nfive\nsix\n"));
    OdResBufPtr token;
    for (int i = 0; parser->GetToken(token); ++i) {
      EXPECT_EQ(token->numRefs(), 1) << i;
      texts.push_back(narrow(token->getString()));
      if (i == 1)
        kept = token;
      else if (i % 2 == 0)
        token->setString(OdString()); // taken out, as a request does with its answer
      else
        token->setString(OdString(L"a text longer than any of the lines"));
      token.release();
    }
    // Let go while the parser still has the lines' spare items.
    parser->SetScriptLines(lines(L"seven\n"));
    ASSERT_TRUE(parser->GetToken(token));
    texts.push_back(narrow(token->getString()));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"one\n", "two\n", "three\n", "four\n", "five\n", "six\n", "seven\n"}));
  EXPECT_EQ(narrow(kept->getString()), "two\n");
  EXPECT_EQ(kept->numRefs(), 1);
  kept.release();
}

TEST_F(ScriptLines, TheRestBecomesTheChainWhenTheBufferIsAskedForOrMoved)
{
  NotingParser parser("p", OdResBufPtr(), log);
  parser.SetScriptLines(lines(L"LINE\n0,0\n1,1\n"));
  OdResBufPtr token;
  ASSERT_TRUE(parser.GetToken(token));
  EXPECT_EQ(itemsOf(parser.GetBuffer()), (std::vector<std::string>{"1000:0,0|", "1000:1,1|", "5000"}));
  // The chain is the input from here: relinked by its holder, the parser reads it so.
  parser.GetBuffer()->setNext(textChain(L"9,9\n").get());
  EXPECT_EQ(drain(parser), (std::vector<std::string>{"0,0\n", "9,9\n"}));

  // Chained behind: the lines left go to the new parser, which hands them out first.
  NotingParser first("first", OdResBufPtr(), log);
  first.SetScriptLines(lines(L"a\nb\nc\n"));
  ASSERT_TRUE(first.GetToken(token));
  auto* later = new NotingParser("later", textChain(L"own\n"), log);
  first.SetNextParser(later);
  EXPECT_EQ(itemsOf(later->GetBuffer()),
            (std::vector<std::string>{"5005:own|", "1000:b|", "1000:c|", "5000"}));
  EXPECT_EQ(drain(first), (std::vector<std::string>{"own\n", "b\n", "c\n"}));

  // Cleared input drops the lines too.
  parser.SetScriptLines(lines(L"x\ny\n"));
  parser.ClearBuffer();
  EXPECT_TRUE(parser.IsEmpty());
  EXPECT_FALSE(parser.GetToken(token));
}
} // namespace
} // namespace parsingtest
