/*
 * Runs 4000 randomly damaged macros through the DIESEL engine and checks that no result is longer
 * than 256 characters.
 */
#include <gtest/gtest.h>

#include <random>

#include "commands/cvydieselengine.h"

namespace
{
// Menu files and macros are outside input: mangled expressions must give an error text, never a
// crash or a result past the limit.
TEST(DieselMutationTest, MangledExpressionsStayBounded)
{
  const std::vector<std::wstring> seeds{L"$(+,1,$(*,2,3))",
                                        L"$(if,$(eq,$(getvar,x),1),\"a,b\",$(substr,abcdef,2,3))",
                                        L"$(edtime,0,DDDD MONTH YYYY HH:MM:SS am/pm)",
                                        L"$(strfill,$(upper,ab),$(index,1,\"3,100\"))",
                                        L"$(eval,\"$(nth,1,a,$(strlen,xyz))\")",
                                        L"$(and,0x7,$(or,1,2),$(xor,5,3))"};
  const std::wstring alphabet = L"$(),\"0123456789-+*/=<>!.aAzZ eval if strfill edtime nth index ";
  // The fixed seed repeats the same edits in each run, so a failing text can be reproduced.
  std::mt19937 random(39);
  for (int round = 0; round < 4000; ++round) {
    std::wstring text = seeds[static_cast<std::size_t>(round) % seeds.size()];
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits; ++e) {
      // Edits may empty the text, and a remainder by zero is undefined, hence position 0 then.
      const std::size_t pos = text.empty() ? 0 : random() % text.size();
      const wchar_t ch = alphabet[random() % alphabet.size()];
      switch (random() % 4) {
      case 0:
        text.insert(pos, 1, ch);
        break;
      case 1:
        if (!text.empty())
          text.erase(pos, 1);
        break;
      case 2:
        if (!text.empty())
          text[pos] = ch;
        break;
      default:
        // Copies up to 40 leading characters into the middle, which makes nested and repeated
        // calls that single-character edits would seldom produce.
        text.insert(pos, text.substr(0, std::min<std::size_t>(text.size(), 40)));
        break;
      }
    }
    OdDbDieselEngineEx engine;
    std::wstring out;
    // The return code is left alone because a mangled text may still be a valid macro.
    engine.diesel(text, out);
    ASSERT_LE(out.size(), 256u) << CVyString(text).ansi_str();
  }
}
} // namespace
