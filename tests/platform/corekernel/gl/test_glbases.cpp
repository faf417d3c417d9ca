// The kernel's OpenGL bases: buffer sizes as powers of two, the tile grid of a large image under
// the side limit, the render buffer format, the context check kept per format, the telemetry
// states of tasks, and a worker thread's run (prologue, body, epilogue; an exception ends the
// thread cleanly; waits that end).
#include <QElapsedTimer>
#include <QSurfaceFormat>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cvyglbuffer.h"
#include "cvygldriverinfo.h"
#include "cvyglplatformcontext.h"
#include "cvygltiledtexture.h"
#include "cvyworkerthread.h"

namespace noru::test::corekernel
{
namespace
{
// Values below 1 give 1, exact powers stay as they are, and others go up. The result is capped at
// 2^30, the largest power of two a signed 32-bit integer holds, so 0x7fffffff gives 1 << 30.
TEST(GLBufferTest, NextPowerOfTwo)
{
  const struct
  {
    int value;
    int power;
  } cases[] = {{-5, 1},
               {0, 1},
               {1, 1},
               {2, 2},
               {3, 4},
               {1000, 1024},
               {1024, 1024},
               {1025, 2048},
               {(1 << 30) + 1, 1 << 30},
               {0x7fffffff, 1 << 30}};
  for (const auto& c : cases)
    EXPECT_EQ(CVyGLBuffer::GetNextPowerOfTwo(c.value), c.power) << c.value;
  // A negative width is taken as 0, while the height beside it is kept.
  const CVyGLBuffer buffer(CVyGLBuffer::kFrameBufferObject, -3, 40);
  EXPECT_EQ(buffer.GetBufferType(), CVyGLBuffer::kFrameBufferObject);
  EXPECT_EQ(buffer.GetWidth(), 0);
  EXPECT_EQ(buffer.GetHeight(), 40);
}

// A tile side is the image's side raised to a power of two and held under both limits, and the
// tile count is rounded up. For 5000 x 300 under 4096, the width is cut to 4096 and needs 2 tiles,
// while 300 goes up to 512 and needs 1. For 5000 x 9000 with a maximum texture of 2048, the grid
// is 3 by 5.
TEST(GLTiledTextureTest, TheGridCoversTheImageWithTilesUnderTheLimit)
{
  // The limit is a static member shared by the whole process. It is kept here and put back after
  // the table.
  const int limit = CVyGLTiledTexture::kTextureSizeLimit;
  const struct
  {
    // A maxTexture of 0 sets no bound of its own, so the limit alone decides. A limit of 0 still
    // gives tiles of one pixel.
    int width, height, limit, maxTexture;
    int tileWidth, tileHeight, tilesX, tilesY;
  } cases[] = {
    {100, 50, 4096, 0, 128, 64, 1, 1},
    {5000, 300, 4096, 0, 4096, 512, 2, 1},
    {5000, 9000, 4096, 2048, 2048, 2048, 3, 5},
    // A limit that is no power of two is taken down to one.
    {1000, 1000, 300, 0, 256, 256, 4, 4},
    {1, 1, 0, 0, 1, 1, 1, 1},
  };
  for (const auto& c : cases) {
    CVyGLTiledTexture::kTextureSizeLimit = c.limit;
    CVyGLTiledTexture texture;
    ASSERT_TRUE(texture.SetSize(c.width, c.height, c.maxTexture)) << c.width << "x" << c.height;
    EXPECT_EQ(texture.GetTileWidth(), c.tileWidth) << c.width << "x" << c.height;
    EXPECT_EQ(texture.GetTileHeight(), c.tileHeight) << c.width << "x" << c.height;
    EXPECT_EQ(texture.GetTilesX(), c.tilesX) << c.width << "x" << c.height;
    EXPECT_EQ(texture.GetTilesY(), c.tilesY) << c.width << "x" << c.height;
    // The last tiles end with the image.
    const QRect last = texture.GetTileRect(c.tilesX - 1, c.tilesY - 1);
    // QRect::right() and bottom() name the last pixel inside, one less than the edge, hence the +
    // 1.
    EXPECT_EQ(last.right() + 1, c.width);
    EXPECT_EQ(last.bottom() + 1, c.height);
  }
  CVyGLTiledTexture::kTextureSizeLimit = limit;

  CVyGLTiledTexture texture;
  // 9000 x 5000 with tiles of 4096 makes 3 columns and 2 rows.
  ASSERT_TRUE(texture.SetSize(9000, 5000, 4096));
  // Tiles are counted row by row: 1 * 3 + 2 = 5. Columns run from 0 to 2 and rows from 0 to 1, and
  // a position outside gives -1.
  EXPECT_EQ(texture.index(2, 1), 5);
  EXPECT_EQ(texture.index(3, 0), -1);
  EXPECT_EQ(texture.index(0, -1), -1);
  texture.SetTileName(2, 1, 77);
  texture.SetTileName(9, 9, 5); // outside: nothing
  EXPECT_EQ(texture.GetTileName(2, 1), 77u);
  // Reading outside the grid gives 0, and the write above added no entry: there are still 6 names.
  EXPECT_EQ(texture.GetTileName(9, 9), 0u);
  EXPECT_EQ(texture.GetTileNames().size(), 6u);
  // A refused size also drops the grid that was there before, so the count falls to 0 and a tile's
  // rectangle is null.
  EXPECT_FALSE(texture.SetSize(0, 10));
  EXPECT_EQ(texture.GetTileCount(), 0);
  EXPECT_TRUE(texture.GetTileRect(0, 0).isNull());
}

TEST(GLPlatformContextTest, TheBufferFormatKeepsTheDefaultProfile)
{
  // The default format belongs to the whole process. It is put back right after the call, before
  // the first check, so that a failing check leaves nothing changed.
  const QSurfaceFormat before = QSurfaceFormat::defaultFormat();
  QSurfaceFormat core;
  core.setProfile(QSurfaceFormat::CoreProfile);
  core.setVersion(3, 3);
  QSurfaceFormat::setDefaultFormat(core);
  // Profile and version come from the default format, while the depth, stencil, alpha and swap
  // settings are the function's own.
  const QSurfaceFormat format = CVyGLPlatformContext::GetGLBufferFormat();
  QSurfaceFormat::setDefaultFormat(before);
  EXPECT_EQ(format.profile(), QSurfaceFormat::CoreProfile);
  EXPECT_EQ(format.version(), qMakePair(3, 3));
  EXPECT_EQ(format.depthBufferSize(), 24);
  EXPECT_EQ(format.stencilBufferSize(), 8);
  EXPECT_EQ(format.alphaBufferSize(), 8);
  EXPECT_EQ(format.swapBehavior(), QSurfaceFormat::DoubleBuffer);
}

// A probe that tells the formats apart by what it answers, and counts what it is asked.
std::vector<QSurfaceFormat>& probed()
{
  // The probe is a plain function and can capture nothing, so its record lives in a static. Tests
  // must clear it before they count.
  static std::vector<QSurfaceFormat> formats;
  return formats;
}

// A refused format leaves made as a default format, whose profile is NoProfile. A core request for
// 3.3 comes back as 4.5, which shows that the answer holds what was made and not what was asked.
CVyGLContextCheck::Answer fakeProbe(const QSurfaceFormat& format)
{
  probed().push_back(format);
  CVyGLContextCheck::Answer answer;
  // This driver makes no 4.4 context, and gives a 4.5 core one for any core request.
  answer.created = format.version() != qMakePair(4, 4);
  answer.current = answer.created;
  if (answer.current) {
    answer.made = format;
    if (format.profile() == QSurfaceFormat::CoreProfile)
      answer.made.setVersion(4, 5);
  }
  return answer;
}

QSurfaceFormat formatOf(QSurfaceFormat::OpenGLContextProfile profile, int major, int minor)
{
  QSurfaceFormat format;
  format.setProfile(profile);
  format.setVersion(major, minor);
  return format;
}

// Runs a list of questions where the order matters: tried is the running total of probe calls, so
// a repeated format must leave it as it was. It goes 1, 1 for the repeated core 3.3, and stays at
// 4 for the last three questions.
TEST(GLContextCheckTest, EachFormatIsTriedOnceAndAnsweredWithItsOwnAnswer)
{
  const QSurfaceFormat before = QSurfaceFormat::defaultFormat();
  CVyGLContextCheck::SetTestProbe(&fakeProbe);
  probed().clear();
  const QSurfaceFormat core33 = formatOf(QSurfaceFormat::CoreProfile, 3, 3);
  const QSurfaceFormat core44 = formatOf(QSurfaceFormat::CoreProfile, 4, 4);
  // Same profile and version as core33, with one option more.
  QSurfaceFormat debug = core33;
  debug.setOption(QSurfaceFormat::DebugContext);
  const struct
  {
    QSurfaceFormat format;
    bool created;
    QSurfaceFormat::OpenGLContextProfile madeProfile;
    size_t tried; // formats tried so far
  } cases[] = {
    {core33, true, QSurfaceFormat::CoreProfile, 1},
    {core33, true, QSurfaceFormat::CoreProfile, 1},
    // The fallback to the other profile is a new question, and so is a format differing only
    // in an option.
    {QSurfaceFormat(), true, QSurfaceFormat::NoProfile, 2},
    {debug, true, QSurfaceFormat::CoreProfile, 3},
    {core44, false, QSurfaceFormat::NoProfile, 4},
    {core44, false, QSurfaceFormat::NoProfile, 4},
    {QSurfaceFormat(), true, QSurfaceFormat::NoProfile, 4},
    {core33, true, QSurfaceFormat::CoreProfile, 4},
  };
  for (const auto& c : cases) {
    // The window's question and the start's go through the default format.
    QSurfaceFormat::setDefaultFormat(c.format);
    // The last probed format is compared only if this question added one. After a kept answer, the
    // last entry belongs to an earlier format.
    const size_t was = probed().size();
    const CVyGLContextCheck::Answer answer = CVyGLContextCheck::OfDefaultFormat();
    const std::string name = std::to_string(c.format.majorVersion()) + "." +
                             std::to_string(c.format.minorVersion()) + " profile " +
                             std::to_string(c.format.profile());
    EXPECT_EQ(answer.created, c.created) << name;
    EXPECT_EQ(answer.current, c.created) << name;
    EXPECT_EQ(answer.made.profile(), c.madeProfile) << name;
    if (c.madeProfile == QSurfaceFormat::CoreProfile)
      EXPECT_EQ(answer.made.version(), qMakePair(4, 5)) << name;
    ASSERT_EQ(probed().size(), c.tried) << name;
    if (probed().size() > was)
      EXPECT_EQ(probed().back(), c.format) << name;
  }
  QSurfaceFormat::setDefaultFormat(before);

  // Another probe forgets the answers of the one before.
  CVyGLContextCheck::SetTestProbe(&fakeProbe);
  // Cleared so that the one entry below must come from this question. Format core33 was answered
  // before, and setting the probe again, even the same one, makes it asked anew.
  probed().clear();
  EXPECT_TRUE(CVyGLContextCheck::Of(core33).current);
  EXPECT_EQ(probed().size(), 1u);
  // Takes the fake probe out, so that later tests do not get its answers.
  CVyGLContextCheck::SetTestProbe(nullptr);
}

TEST(GLContextCheckTest, AnOffscreenRunIsHeadless)
{
  // The test runs on the offscreen platform.
  EXPECT_TRUE(CVyGLContextCheck::IsHeadless());
}

// Await, busy and finished can follow one another again and again, but an abort holds against
// later states until a reset.
TEST(WorkerTelemetryTest, AnAbortStays)
{
  CVyWorkerTelemetry telemetry;
  EXPECT_EQ(telemetry.state(), CVyWorkerTelemetry::kNone);
  telemetry.enterAwaitState();
  telemetry.enterBusyState();
  EXPECT_TRUE(telemetry.isBusy());
  telemetry.enterFinishedState();
  EXPECT_TRUE(telemetry.isFinished());
  telemetry.enterAwaitState();
  telemetry.enterAbortedState();
  telemetry.enterBusyState();
  telemetry.enterFinishedState();
  EXPECT_TRUE(telemetry.isAborted());
  // The busy state asked for after the abort was not entered, so it is not counted either.
  EXPECT_EQ(telemetry.busyCount(), 1);
  // Only from here on does entering the busy state work again.
  telemetry.reset();
  telemetry.enterBusyState();
  EXPECT_TRUE(telemetry.isBusy());
}

// Writes down the order of the steps. The worker thread appends to the string and the test reads
// it after wait() has returned, so no lock is needed.
class RecordingThread : public CVyWorkerThread
{
public:
  std::string steps;
  bool throwInBody = false;

protected:
  void runPrologue() override { steps += "prologue "; }
  void runBody() override
  {
    // Appended before the throw, so both runs leave the same text.
    steps += "body ";
    if (throwInBody)
      throw std::runtime_error("broken task");
  }
  void runEpilogue() override { steps += "epilogue"; }
};

TEST(WorkerThreadTest, RunIsPrologueBodyEpilogueAndSurvivesAThrow)
{
  for (const bool throwing : {false, true}) {
    RecordingThread thread;
    thread.throwInBody = throwing;
    thread.start();
    // The wait has a bound, so a thread that does not end fails the test after ten seconds and
    // does not hang it.
    ASSERT_TRUE(thread.wait(10000));
    EXPECT_EQ(thread.steps, "prologue body epilogue");
    // A body that threw also ends as finished, and its epilogue has run.
    EXPECT_TRUE(thread.telemetry().isFinished());
  }
}

// A pool with no threads, just a running flag. Its two waits pass the pool itself to the static
// waits of CVyWorkerThread, which can thus see it stop.
class FakePool : public IVyWorkerThreads
{
public:
  // Atomic, because the test stops the pool from another thread while a wait is reading this.
  std::atomic<bool> running{true};
  bool isRunning() const override { return running; }
  void resizePool(unsigned int) override {}
  void clear() override {}
  void abort() override {}
  void join() override {}
  void start() override {}
  void start(unsigned int) override {}
  void stop(Ctl) override { running = false; }
  void pause(Ctl) override {}
  void resume() override {}
  void yieldCurrentThread() override {}
  void waitCondition(QWaitCondition& condition, QReadWriteLock& lock,
                     const std::function<bool()>& done) override
  {
    CVyWorkerThread::waitCondition(this, condition, lock, done);
  }
  bool acquireSemaphore(QSemaphore& semaphore, int count) override
  {
    return CVyWorkerThread::acquireSemaphore(this, semaphore, count);
  }
};

TEST(WorkerThreadTest, WaitsEndWhenTheirConditionHoldsOrThePoolStops)
{
  FakePool pool;
  QReadWriteLock lock;
  QWaitCondition condition;
  std::atomic<bool> flag{false};
  // The flag is set without a wake-up: the wait still sees it.
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Nobody wakes the condition, so the wait has to look at the flag again on its own. The flag
    // is atomic as it is set without the lock.
    flag = true;
  });
  // The lock must be held on entry. A QWaitCondition releases it while waiting and takes it again
  // before it returns, hence the unlock afterwards.
  lock.lockForWrite();
  pool.waitCondition(condition, lock, [&] { return flag.load(); });
  lock.unlock();
  setter.join();
  EXPECT_TRUE(flag);

  QSemaphore semaphore(1);
  // Takes the single permit, which is not given back. The second request can therefore end only
  // through the stop, and answers false.
  EXPECT_TRUE(pool.acquireSemaphore(semaphore, 1));
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pool.stop(IVyWorkerThreads::kWaitForEnd);
  });
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(pool.acquireSemaphore(semaphore, 1));
  // The stop comes after about 100 ms. The wide bound allows for a slow machine and still shows
  // that the wait ended.
  EXPECT_LT(clock.elapsed(), 5000);
  stopper.join();
}
} // namespace
} // namespace noru::test::corekernel
