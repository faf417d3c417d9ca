// The command line's and the menu macros' tokenizer on any text under every switch combination
// (blanks, macro symbols, double quotes, LISP, complete tokens only), then the macro parser's own
// preparation ("$M=" DIESEL pieces) and first token: each token is a piece no longer than what is
// left, and the text is used up without a crash, a hang or a sanitizer finding.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ResBuf.h"
#include "commands/cvymacroparser.h"
#include "cvyexpressionparser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size < 1)
    return 0;
  const unsigned flags = data[0];
  std::wstring typed;
  for (std::size_t i = 1; i < size; ++i)
    typed.push_back(static_cast<wchar_t>(data[i]));

  CVyString rest(typed.c_str());
  while (!rest.isEmpty()) {
    const CVyString token =
      CVyExpressionParser::ExtractToken(rest, flags & 1, flags & 2, flags & 4, flags & 8, flags & 16);
    if (token.isEmpty())
      break;
    if (token.length() > rest.length())
      std::abort();
    rest = rest.mid(token.length());
  }

  CVyMacroParser parser(nullptr, OdResBufPtr());
  CVyString text(typed.c_str());
  parser.PrepareStringToParse(text);
  OdResBufPtr first;
  parser.ParseString(text, first);
  return 0;
}
