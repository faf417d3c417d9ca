/*
 * Feeds 3000 slightly damaged texts each to the point request and to the zoom scale reader, and
 * checks what has to hold whatever the text is. mutate() makes one to four random edits to a good
 * answer. The generators start from fixed seeds, so a run tries the same texts again and a failing
 * round can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "support/userinput/inputtestsupport.h"

using namespace noru::test::userinput;

namespace
{
std::wstring mutate(std::mt19937& random, std::wstring text)
{
  static const std::wstring alphabet = L"0123456789.,-+@<'\"/\\ xXpPeE~_()\n\t;dr";
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < edits; ++i) {
    // The position may equal the length: for "2X" it is 0, 1 or 2. At 2 an insertion appends,
    // while erasing and replacing have no character there and leave the text as it is.
    const size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    switch (random() % 3) {
    case 0:
      text.insert(at, 1, alphabet[random() % alphabet.size()]);
      break;
    case 1:
      if (!text.empty() && at < text.size())
        text.erase(at, 1);
      break;
    default:
      if (!text.empty() && at < text.size())
        text[at] = alphabet[random() % alphabet.size()];
      break;
    }
  }
  return text;
}

// Typed answers from scripts and macros: whatever arrives, the request ends with a known code,
// leaves no context or tracker behind and keeps LASTPOINT a finite point.
TEST_F(InputTest, MutatedTypedAnswersNeverBreakThePointRequest)
{
  const std::wstring seeds[] = {L"3,4 ", L"10 ", L"@2<45 ", L"1'6\",2 ", L"drag ", L"\n", L"1e3,-2.5,7 "};
  std::mt19937 random(20261219);
  for (int round = 0; round < 3000; ++round) {
    // The divisor has to match the number of seeds above.
    const std::wstring text = mutate(random, seeds[round % 7]);
    typeAhead(CVyString(text));
    // Nothing left to type: the wait is cancelled, as Escape would.
    testHost.scriptedWaits.assign(1, [](CVyUserIOImpl*) { return typeAnswer(-5002); });
    const OdGePoint3d base(1, 1, 0);
    OdGePoint3d result;
    // Odd rounds pass a base point. As there are seven seeds, an odd number, each one is tried
    // both with and without a base.
    const int code = document->io.GetPoint(L"Point", nullptr, round % 2 ? &base : nullptr, result);
    ASSERT_TRUE(code == 5100 || code == -5005 || code == -5002) << "code " << code;
    ASSERT_EQ(1, document->io.GetInputContextCount());
    ASSERT_TRUE(document->io.GetTrackers().empty());
    const OdGePoint3d last = drawing->getLASTPOINT();
    ASSERT_TRUE(std::isfinite(last.x) || code != 5100);
  }
}

TEST_F(InputTest, MutatedZoomScalesAreReadOrRefused)
{
  const std::wstring seeds[] = {L"2", L"2X", L"1/4x", L"0.5XP", L"3"};
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    const std::wstring text = mutate(random, seeds[round % 5]);
    // A marker: a refused text has to leave exactly this value.
    double scale = -1.0;
    const int code = document->io.GetZoomScale(&scale, CVyString(text), &document->view);
    ASSERT_TRUE(code == 5100 || code == -5001);
    if (code == -5001) {
      ASSERT_EQ(-1.0, scale);
    }
  }
}
} // namespace
