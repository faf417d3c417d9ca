#include <QPixmap>
#include <QProgressBar>
#include <QSplashScreen>

#include <gtest/gtest.h>

#include "cvyappdatamanager.h"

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
  for (const int expected : {3, 6, 9}) {
    manager->updateProgressbar();
    EXPECT_EQ(manager->progressBar()->value(), expected);
  }
  for (int step = 0; step < 40; ++step)
    manager->updateProgressbar();
  EXPECT_EQ(manager->progressBar()->value(), 100);

  manager->finishManager();
  EXPECT_EQ(manager->splashScreen(), nullptr);
  EXPECT_FALSE(manager->isShowingProgress());
  EXPECT_EQ(manager->count(), 1);
  EXPECT_FALSE(manager->isVisible());
}
} // namespace
