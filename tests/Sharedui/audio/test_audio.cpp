// The kit's audio input and output. What needs no sound device runs everywhere; recording and
// playing skip on machines without a usable device.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include <functional>

#include "sharedui/cvyavaudio.h"

namespace noru::test::sharedui
{
using VyUIKit::CVyAVAudioInput;
using VyUIKit::CVyAVAudioOutput;

namespace
{
bool WaitFor(const std::function<bool()>& done, int milliseconds = 5000)
{
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < milliseconds)
    QTest::qWait(10);
  return done();
}
} // namespace

TEST(KitAudio, StartsStoppedAndIgnoresSuspendResumeAndAStrayStop)
{
  CVyAVAudioInput input;
  CVyAVAudioOutput output;
  EXPECT_EQ(input.state(), CVyAVAudioInput::kStopped);
  EXPECT_EQ(output.state(), CVyAVAudioInput::kStopped);
  input.suspend();
  output.suspend();
  EXPECT_EQ(input.state(), CVyAVAudioInput::kStopped);
  EXPECT_EQ(output.state(), CVyAVAudioInput::kStopped);
  input.resume();
  output.resume();
  EXPECT_EQ(input.state(), CVyAVAudioInput::kStopped);
  // Stopping what never started is harmless.
  input.stop();
  output.stop();
  EXPECT_EQ(input.state(), CVyAVAudioInput::kStopped);
  EXPECT_EQ(output.state(), CVyAVAudioInput::kStopped);
}

TEST(KitAudio, RecordingsAppendToTheTargetAndASecondStopAddsNothing)
{
  CVyAVAudioInput input;
  if (!input.hasDevice())
    GTEST_SKIP() << "no audio input device";
  std::vector<unsigned char> target{7};
  input.start(&target);
  QTest::qWait(150);
  input.stop();
  const size_t first = target.size();
  EXPECT_EQ(target.front(), 7); // what the vector held stays in front
  EXPECT_EQ(input.state(), CVyAVAudioInput::kStopped);
  input.stop();
  EXPECT_EQ(target.size(), first);
  input.start(&target);
  QTest::qWait(150);
  input.stop();
  EXPECT_GE(target.size(), first);
  EXPECT_EQ((target.size() - 1) % 2, 0u); // whole 16-bit samples

  // A null target records, but nothing is delivered anywhere.
  input.start(nullptr);
  QTest::qWait(50);
  input.stop();
}

TEST(KitAudio, OutputStopsByItselfOnceEverythingIsPlayed)
{
  CVyAVAudioOutput output;
  if (!output.hasDevice())
    GTEST_SKIP() << "no audio output device";
  int stopped = 0;
  output.stopped().connect([&] { ++stopped; });
  // A tenth of a second of silence.
  output.start(std::vector<unsigned char>(4410 * 2, 0));
  ASSERT_TRUE(WaitFor([&] { return stopped > 0; }));
  EXPECT_EQ(output.state(), CVyAVAudioInput::kStopped);
}
} // namespace noru::test::sharedui
