/*
 * Feeds random but repeatable input to two parsers: the keyword splitter
 * CVySdkUserIO::SplitKeywords and the answer handler ProcessSSGet. The generators have fixed
 * seeds, so a failing round comes back on the next run. What is checked are invariants, not exact
 * results, because the input differs from round to round.
 */
#include <gtest/gtest.h>

#include <random>

#include "selectiontestsupport.h"
#include "userinput/cvysdkuserio.h"

using namespace noru::test::userinput;

namespace
{
// Keyword strings come from plug-in commands: any text splits into whole pairs or none.
TEST(SdkKeywordMutations, AnyTextSplitsIntoWholePairs)
{
  const std::wstring seeds[] = {L"Oui Non _Yes No", L"Yes No", L"A B _X", L"_", L"  _  _ ", L"Ja_Yes"};
  // Eight characters and the closing null: the index below is taken modulo the array length less
  // one, so the null is not drawn.
  const wchar_t alphabet[] = L" _aZ\t\x00e9\x4e2d|";
  std::mt19937 random(42);
  for (int round = 0; round < 3000; ++round) {
    std::wstring text = seeds[round % 6];
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      // The position may equal the length, which lets an insertion append; erasing and replacing
      // skip that position.
      const size_t at = text.empty() ? 0 : random() % (text.size() + 1);
      switch (random() % 3) {
      case 0:
        text.insert(at, 1, alphabet[random() % (sizeof(alphabet) / sizeof(wchar_t) - 1)]);
        break;
      case 1:
        if (at < text.size())
          text.erase(at, 1);
        break;
      default:
        if (at < text.size())
          text[at] = alphabet[random() % (sizeof(alphabet) / sizeof(wchar_t) - 1)];
      }
    }
    const CVyKeywordArray k = CVySdkUserIO::SplitKeywords(OdString(text.c_str()));
    for (int i = 0; i < k.size(); ++i) {
      EXPECT_TRUE(k.global(i).toQString().startsWith(QLatin1Char('_')));
      EXPECT_FALSE(k.local(i).isEmpty());
      EXPECT_FALSE(k.local(i).toQString().contains(QLatin1Char(' ')));
    }
  }
}

// Answers handed in by programs: any chain is taken or refused, never more.
TEST_F(SelectionTest, AnswerChainMutations)
{
  // Nine types, matched by the modulo 9 below; change both together. Types other than 5009 and
  // 5006 go in without a value.
  const int types[] = {5016, 5017, 5009, 5006, 5005, 5001, 5003, 5007, -5001};
  std::mt19937 random(7);
  io().BeginInput();
  CVyUserIOContext* context = io().GetCurrentUserIOContext();
  // The answers land in the fixture's set through the current context, so this must follow
  // BeginInput.
  context->selection.set = &set;
  const OdDbObjectId entities[] = {shortLine, circle, longLine, OdDbObjectId()};
  for (int round = 0; round < 2000; ++round) {
    // A length of 0 leaves head null, so an empty chain is tried too.
    OdResBufPtr head, tail;
    const int length = static_cast<int>(random() % 5);
    for (int i = 0; i < length; ++i) {
      OdResBufPtr rb = OdResBuf::newRb(types[random() % 9]);
      if (rb->restype() == 5009)
        rb->setPoint3d(OdGePoint3d(random() % 10, random() % 10, 0));
      else if (rb->restype() == 5006)
        rb->setObjectId(entities[random() % 4]);
      if (!head.get())
        head = rb;
      else
        tail->setNext(rb.get());
      tail = rb;
    }
    set.Clear();
    // Starts at 0, so the -5001 expected below must have been written by the call.
    int code = 0;
    io().ProcessSSGet(head, code);
    EXPECT_EQ(-5001, code);
    // A chain has up to four answers, yet at most one entity may join the set.
    EXPECT_LE(set.Length(), 1);
    if (set.Length() == 1) {
      EXPECT_TRUE(context->selection.selectionGiven);
    }
  }
  io().EndInput();
}
} // namespace
