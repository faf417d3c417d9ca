/*
 * Checks the progress display of the startup: how far the bar moves per step, when the display is
 * visible and what a finish resets. The tests share the single manager, so each relies on
 * finishManager having put steps and count back to 1 and switched the display off. A run goes
 * through setShowProgressbar, setSteps, startManager, the updates and finishManager, either
 * directly or through the paths host with a progress object installed.
 */
#include <QPixmap>
#include <QProgressBar>
#include <QSplashScreen>

#include <gtest/gtest.h>

#include <vector>

#include "cvyappdatamanager.h"
#include "services/cvypathshost.h"

namespace
{
TEST(AppDataManager, OneInstanceThatNeverQuitsTheApplication)
{
  CVyAppDataManager* manager = CVyAppDataManager::get();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(CVyAppDataManager::get(), manager);
  EXPECT_FALSE(manager->testAttribute(Qt::WA_QuitOnClose));
  EXPECT_FALSE(manager->isShowingProgress());
}

TEST(AppDataManager, FinishWithoutSplashOnlyResetsTheCounters)
{
  CVyAppDataManager* manager = CVyAppDataManager::get();
  manager->setSteps(29);
  manager->startManager();
  manager->updateProgressbar();
  // The display is off: nothing shows and nothing advances.
  EXPECT_FALSE(manager->isVisible());
  // The count starts at 1 and stays there, since updates are ignored while the display is off.
  EXPECT_EQ(manager->count(), 1);

  manager->finishManager();
  EXPECT_EQ(manager->steps(), 1);
  EXPECT_EQ(manager->count(), 1);
  EXPECT_FALSE(manager->isVisible());
}

TEST(AppDataManager, SwitchedOnDisplayAdvancesPerStepAndFinishForgetsTheSplash)
{
  QSplashScreen splash(QPixmap(8, 8));
  CVyAppDataManager* manager = CVyAppDataManager::get();
  manager->setSplashScreen(&splash);
  manager->setShowProgressbar(true);
  manager->setSteps(29);
  manager->startManager();
  ASSERT_NE(manager->progressBar(), nullptr);
  // The advance is rounded down once, 100 / 29 = 3, and then added per update. Scaling the count
  // first would give 300 / 29 = 10 at the third step instead of 9.
  for (const int expected : {3, 6, 9}) {
    manager->updateProgressbar();
    EXPECT_EQ(manager->progressBar()->value(), expected);
  }
  // With the three above this makes 43 updates, or 129 without the limit at 100.
  for (int step = 0; step < 40; ++step)
    manager->updateProgressbar();
  EXPECT_EQ(manager->progressBar()->value(), 100);

  manager->finishManager();
  // The splash is a local of this test, so a pointer kept by the manager would dangle afterwards.
  EXPECT_EQ(manager->splashScreen(), nullptr);
  EXPECT_FALSE(manager->isShowingProgress());
  EXPECT_EQ(manager->count(), 1);
  EXPECT_FALSE(manager->isVisible());
}
TEST(AppDataManager, BarReadingsForStepCounts)
{
  struct Case
  {
    int steps;
    std::vector<int> readings; // after each update, in order
  };
  // Seven steps advance by 14 and reach 98, so only the eighth update fills the bar. With 150
  // steps the advance rounds down to 0 and the bar doesn't move.
  const Case cases[] = {
    {29, {3, 6, 9, 12}}, {7, {14, 28, 42, 56, 70, 84, 98, 100}}, {3, {33, 66, 99, 100}}, {1, {100, 100}},
    {0, {100}}, // no division by zero
    {150, {0, 0}},
  };
  CVyAppDataManager* manager = CVyAppDataManager::get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    // Needed in each round, because finishManager switches the display off.
    manager->setShowProgressbar(true);
    manager->setSteps(c.steps);
    manager->startManager();
    ASSERT_NE(manager->progressBar(), nullptr);
    std::vector<int> readings;
    for (size_t i = 0; i < c.readings.size(); ++i) {
      manager->updateProgressbar();
      readings.push_back(manager->progressBar()->value());
    }
    EXPECT_EQ(readings, c.readings);
    manager->finishManager();
  }
}

// The support paths' builder reports through the paths host, which hands its progress to the
// manager once the manager's progress is installed, and to nothing before.
TEST(AppDataManager, PathProgressReachesTheManagerOnlyWhenInstalled)
{
  CVyAppDataManager* manager = CVyAppDataManager::get();
  CVyPathsHost* paths = GetVyPathsHost();
  manager->setShowProgressbar(true);
  {
    CVyAppDataProgressScope none(nullptr);
    paths->ProgressStart(29);
    paths->ProgressStep();
    EXPECT_EQ(manager->steps(), 1);
    EXPECT_FALSE(manager->isVisible());
    paths->ProgressFinish();
    // Still switched on, which shows that the finish didn't reach the manager either.
    EXPECT_TRUE(manager->isShowingProgress());
  }

  CVyAppDataManagerProgress progress;
  // Declared after the progress object, so it is uninstalled before that object is destroyed.
  CVyAppDataProgressScope installed(&progress);
  paths->ProgressStart(29);
  EXPECT_EQ(manager->steps(), 29);
  EXPECT_TRUE(manager->isVisible());
  paths->ProgressStep();
  paths->ProgressStep();
  EXPECT_EQ(manager->progressBar()->value(), 6);
  // Starting from 1, two steps give 3, while the bar stands at 2 × 3 = 6.
  EXPECT_EQ(manager->count(), 3);
  paths->ProgressFinish();
  EXPECT_FALSE(manager->isVisible());
  EXPECT_FALSE(manager->isShowingProgress());
  EXPECT_EQ(manager->steps(), 1);
}
} // namespace
