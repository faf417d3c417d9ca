/*
 * Runs 3000 rounds against one document, each typing one to six words, some with a character
 * replaced, into a point, angle, orient or corner request in turn. The state left behind is
 * checked after each round, so a request that fails to clean up is caught before the next one
 * starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "support/userinput/inputtestsupport.h"
#include "userinput/cvygetpointmodifier.h"

using namespace noru::test::userinput;

namespace
{
// Typed answers from scripts and macros mixing modifiers, snaps, points, angles and numbers:
// whatever arrives, every request ends with a known code and leaves no context, tracker or
// modifier behind.
TEST_F(InputTest, MutatedModifierInputNeverBreaksTheRequests)
{
  const std::wstring words[] = {L".X", L".XY", L".xyz",  L".Z",   L"from",    L"mtp", L"m2p",
                                L"tk", L"tt",  L"end",   L"int",  L"app",     L"per", L"_non",
                                L"_E", L"3,4", L"@1,2",  L"2<45", L"30",      L"-7",  L"abc",
                                L"\n", L"0,0", L"1,1,1", L"_cen", L"tracking"};
  const int wordCount = static_cast<int>(sizeof(words) / sizeof(words[0]));
  // The fixed seed gives the same texts on each run, so a failing round can be repeated.
  std::mt19937 random(20261219);
  for (int round = 0; round < 3000; ++round) {
    std::wstring text;
    const int count = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < count; ++i) {
      // A copy, because the replacement below must not alter the word table. About one word in
      // five gets one character overwritten, which keeps its length.
      std::wstring word = words[random() % wordCount];
      if (random() % 5 == 0 && !word.empty())
        word[random() % word.size()] = L".,@<_xX1"[random() % 8];
      text += word;
      text += L' ';
    }
    typeAhead(CVyString(text));
    // Nothing left to type: every wait is cancelled, as Escape would.
    testHost.scriptedWaits.assign(64, [](CVyUserIOImpl*) { return typeAnswer(-5002); });
    const OdGePoint3d first(1, 1, 0);
    OdGePoint3d point;
    double angle = 0.0;
    int code = 0;
    switch (round % 4) {
    case 0:
      code = document->io.GetPoint(L"Point", nullptr, nullptr, point);
      break;
    case 1:
      code = document->io.GetAngle(L"Angle", nullptr, nullptr, &angle);
      break;
    case 2:
      code = document->io.GetOrient(L"Angle", nullptr, &first, &angle);
      break;
    default:
      code = document->io.GetCorner(L"Corner", nullptr, &first, &point);
      break;
    }
    ASSERT_TRUE(code == 5100 || code == -5005 || code == -5002 || code == -5001 || code == 5000)
      << "code " << code << " for " << QString::fromStdWString(text).toStdString();
    ASSERT_EQ(1, document->io.GetInputContextCount());
    ASSERT_TRUE(document->io.GetTrackers().empty());
    ASSERT_TRUE(document->io.GetTrackerStack().empty());
    // The modifier type is static and would outlive the request, so it has to be back at null
    // here.
    ASSERT_EQ(nullptr, CVyGetPointModifier::GetType());
    // Results count only with 5100. A round fills either the point or the angle; the other still
    // holds its starting value and passes trivially.
    if (code == 5100) {
      ASSERT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z));
      ASSERT_TRUE(std::isfinite(angle));
    }
  }
}
} // namespace
