// Spin box, slider and timer: values bounded by the widget, the timer's activity while it keeps
// firing, and one-shot calls cancelled by their context.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QObject>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <memory>

#include "sharedui/cvyuispinbox.h"
#include "sharedui/cvyuitimer.h"

namespace noru::test::sharedui
{
using VyUIKit::CVyUISlider;
using VyUIKit::CVyUISpinBox;
using VyUIKit::CVyUITimer;

TEST(SpinBox, WidgetBoundsDecideTheStoredValue)
{
  CVyUISpinBox box;
  QList<int> reported;
  box.valueChanged().connect([&](int value) { reported << value; });
  EXPECT_EQ(box.value(), 0);
  box.setMaximum(10);
  box.setValue(50);
  EXPECT_EQ(box.value(), 10);
  box.setMinimum(20); // raises the widget's value as well
  EXPECT_EQ(box.value(), 20);
  EXPECT_EQ(reported, QList<int>({10, 20}));
  EXPECT_EQ(box.minimum(), 20);
}

TEST(Slider, RangeAndValue)
{
  CVyUISlider slider;
  int last = -1;
  slider.valueChanged().connect([&](int value) { last = value; });
  slider.setRange(5, 8);
  EXPECT_EQ(last, 5);
  slider.setValue(7);
  EXPECT_EQ(slider.value(), 7);
  EXPECT_EQ(last, 7);
}

TEST(Timer, StaysActiveWhileItKeepsFiring)
{
  CVyUITimer timer;
  int fired = 0;
  timer.timeout().connect([&] { ++fired; });
  EXPECT_FALSE(timer.isActive());
  timer.start(1);
  EXPECT_TRUE(timer.isActive());
  QElapsedTimer clock;
  clock.start();
  while (fired < 2 && clock.elapsed() < 5000)
    QTest::qWait(5);
  EXPECT_GE(fired, 2);
  EXPECT_TRUE(timer.isActive());
  timer.stop();
  EXPECT_FALSE(timer.isActive());
  EXPECT_TRUE(qobject_cast<QTimer*>(timer.getHandle()));
}

TEST(Timer, SingleShotIsCancelledWithItsContext)
{
  int calls = 0;
  auto context = std::make_unique<QObject>();
  CVyUITimer::singleShot(1, context.get(), [&] { ++calls; });
  auto kept = std::make_unique<QObject>();
  CVyUITimer::singleShot(1, kept.get(), [&] { calls += 10; });
  context.reset();
  QTest::qWait(30);
  EXPECT_EQ(calls, 10);
  CVyUITimer::singleShot(0, nullptr, nullptr); // an empty function schedules nothing
}
} // namespace noru::test::sharedui
