// The tokeniser: control codes, plain runs and their terminators, quotes, LISP, white space.
#include "parsingfixture.h"

namespace parsingtest
{
namespace
{
struct Switches
{
  bool ignoreWhiteSpace;
  bool ignoreMacroSymbols;
  bool ignoreDoubleQuotes;
  bool completeTokensOnly;
  bool ignoreLISP;
};

constexpr Switches kMacro{false, false, false, true, false};
constexpr Switches kPlain{false, true, false, false, false};
// As the command line asks while the user types: codes are text, only complete tokens count.
constexpr Switches kTyping{false, true, false, true, false};

// Cuts a text into the tokens ExtractToken gives, as the parsers do.
std::vector<std::string> split(const wchar_t* text, const Switches& s)
{
  std::vector<std::string> tokens;
  CVyString rest(text);
  while (!rest.isEmpty()) {
    const CVyString token =
      CVyExpressionParser::ExtractToken(rest, s.ignoreWhiteSpace, s.ignoreMacroSymbols, s.ignoreDoubleQuotes,
                                        s.completeTokensOnly, s.ignoreLISP);
    if (token.isEmpty()) {
      tokens.push_back("<incomplete:" + rest.ansi_str() + ">");
      break;
    }
    tokens.push_back(token.ansi_str());
    rest = rest.mid(token.length());
  }
  return tokens;
}

TEST(ExtractToken, MenuMacroSplitsIntoControlCodesAndText)
{
  EXPECT_EQ(split(L"^C^C_LINE;0,0;1,1;;", kMacro),
            (std::vector<std::string>{"^C", "^C", "_LINE", ";", "0,0", ";", "1,1", ";", ";"}));
}

TEST(ExtractToken, Table)
{
  const Switches kMacroIgnoringWhiteSpace{true, false, false, true, false};
  const Switches kPlainIgnoringQuotes{false, true, true, false, false};
  const Switches kPlainIgnoringLISP{false, true, false, false, true};
  const Switches kPlainIgnoringWhiteSpace{true, true, false, false, false};
  const Switches kPlainIgnoringBoth{true, true, true, false, false};
  struct Case
  {
    const wchar_t* text;
    Switches switches;
    std::vector<std::string> tokens;
  };
  const std::vector<Case> cases = {
    // Codes ignore case; "*^C" is one code at the start of a token; "^^" and Esc are codes.
    {L"^c^cZOOM;", kMacro, {"^c", "^c", "ZOOM", ";"}},
    {L"*^C^C_LINE ", kMacro, {"*^C", "^C", "_LINE "}},
    {L"A*^C", kMacro, {"A*", "^C"}},
    {L"^^\x1b^Z", kMacro, {"^^", "\x1b", "^Z"}},
    {L"_INSERT \\\\", kMacro, {"_INSERT ", "\\", "\\"}},
    {L"^P^B^D^E^G^H^I^M^O^Q^T^V",
     kMacro,
     {"^P", "^B", "^D", "^E", "^G", "^H", "^I", "^M", "^O", "^Q", "^T", "^V"}},
    // "^" before anything else is text; a run at the end of a macro is incomplete.
    {L"A^XB", kMacro, {"<incomplete:A^XB>"}},
    {L"_LINE", kMacro, {"<incomplete:_LINE>"}},
    // A run keeps its blank or line feed; blanks are text when white space is ignored.
    {L"LINE 0,0\n1,1  ", kPlain, {"LINE ", "0,0\n", "1,1 ", " "}},
    {L"_TEXT a b;", kMacroIgnoringWhiteSpace, {"_TEXT a b", ";"}},
    {L"hello world\nnext", kMacroIgnoringWhiteSpace, {"hello world\n", "<incomplete:next>"}},
    // Characters next to the quote and below the blank are text like any other.
    {L"a!b#c\td\r\n!\"#\"\x1f ", kPlain, {"a!b#c\td\r\n", "!\"#\"\x1f "}},
    {L"!\"a b\"# \x1f;x", kTyping, {"!\"a b\"# ", "<incomplete:\x1f;x>"}},
    // Plain parsers take macro codes as text; the end of their text completes a run.
    {L"^C;\\ x", kPlain, {"^C;\\ ", "x"}},
    // Double quotes group blanks and codes, unless they are ignored; a line feed always ends.
    {L"\"My File.dwg\" next ", kPlain, {"\"My File.dwg\" ", "next "}},
    {L"\"a;b\";", kMacro, {"\"a;b\"", ";"}},
    {L"\"My File.dwg\" ", kPlainIgnoringQuotes, {"\"My ", "File.dwg\" "}},
    {L"\"open\nrest ", kPlain, {"\"open\n", "rest "}},
    {L"say \"x y\" z\nw", kPlainIgnoringWhiteSpace, {"say \"x y\" z\n", "w"}},
    {L"a \"b c\nd \"", kPlainIgnoringBoth, {"a \"b c\n", "d \""}},
    {L"x\"q\"y z", kPlain, {"x\"q\"y ", "z"}},
    // LISP: balanced parentheses, strings inside, and a directly following terminator.
    {L"(setq a (list 1 2)) LINE ", kPlain, {"(setq a (list 1 2)) ", "LINE "}},
    {L"(princ \")(;\");X", kMacro, {"(princ \")(;\")", ";", "<incomplete:X>"}},
    {L"(command \"LINE\"\n\"0,0\")\n", kPlain, {"(command \"LINE\"\n\"0,0\")\n"}},
    {L"(setq a", kPlain, {"(setq a"}},
    // LISP comments: their parentheses count for nothing.
    {L"(princ 1 ; a ) note\n 2)\nX", kPlain, {"(princ 1 ; a ) note\n 2)\n", "X"}},
    {L"(princ ;| ) |; 1) X", kPlain, {"(princ ;| ) |; 1) ", "X"}},
    {L"(princ 1 ; )", kTyping, {"<incomplete:(princ 1 ; )>"}},
    {L"(princ ;| ) ", kTyping, {"<incomplete:(princ ;| ) >"}},
    {L"(setq a", kMacro, {"<incomplete:(setq a>"}},
    {L"(+ 1 2) ", kPlainIgnoringLISP, {"(+ ", "1 ", "2) "}},
    // Typed text: nothing until a blank or line feed ends the run, or the parentheses balance.
    {L"LIN", kTyping, {"<incomplete:LIN>"}},
    {L"LINE ", kTyping, {"LINE "}},
    {L"_LINE 0,0", kTyping, {"_LINE ", "<incomplete:0,0>"}},
    {L"10,20\n", kTyping, {"10,20\n"}},
    {L"^C", kTyping, {"<incomplete:^C>"}},
    {L"\"My File", kTyping, {"<incomplete:\"My File>"}},
    {L"\"My File.dwg\" ", kTyping, {"\"My File.dwg\" "}},
    {L"(setq a (list 1", kTyping, {"<incomplete:(setq a (list 1>"}},
    {L"(setq a \")\"", kTyping, {"<incomplete:(setq a \")\">"}},
    {L"(setq a 1)", kTyping, {"(setq a 1)"}},
    {L"(setq a 1)\nLINE", kTyping, {"(setq a 1)\n", "<incomplete:LINE>"}},
    {L"(+ 1 2", kPlainIgnoringLISP, {"(+ ", "1 ", "2"}},
    {L"(1,2)\n(3,4)", kPlainIgnoringLISP, {"(1,2)\n", "(3,4)"}},
    {L"_LINE\n", kTyping, {"_LINE\n"}},
    {L"0,10\n\n", kTyping, {"0,10\n", "\n"}},
    {L"", kPlain, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(split(c.text, c.switches), c.tokens) << CVyString(c.text).ansi_str();
}
} // namespace
} // namespace parsingtest
