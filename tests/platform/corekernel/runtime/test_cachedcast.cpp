// The kept cast answers as dynamic_cast does, for classes that alternate and from many threads.
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cvycachedcast.h"

namespace
{
struct Base
{
  virtual ~Base() = default;
};
struct Other
{
  virtual ~Other() = default;
  int other = 0;
};
struct Wanted
{
  virtual ~Wanted() = default;
  int wanted = 0;
};
// The wanted base at different offsets from Base, or not there at all.
struct First : Base, Other, Wanted
{};
struct Second : Other, Base, Wanted
{};
struct Without : Base, Other
{};
struct Only : Base
{};

std::vector<const Base*> objects(const First& a, const Second& b, const Without& c, const Only& d)
{
  return {&a, &b, &a, &a, &c, &b, &d, &d, &a, &c, &c, &b};
}
} // namespace

TEST(CachedCastTest, AnswersAsDynamicCastWhateverClassCameBefore)
{
  First a;
  Second b;
  Without c;
  Only d;
  EXPECT_EQ(VyCachedCast<const Wanted>(static_cast<const Base*>(nullptr)), nullptr);
  for (int pass = 0; pass < 3; ++pass)
    for (const Base* object : objects(a, b, c, d)) {
      EXPECT_EQ(VyCachedCast<const Wanted>(object), dynamic_cast<const Wanted*>(object));
      EXPECT_EQ(VyCachedCast<const Other>(object), dynamic_cast<const Other*>(object));
    }
}

TEST(CachedCastTest, ThreadsCastingAtOnceGetWhatDynamicCastGives)
{
  First a;
  Second b;
  Without c;
  Only d;
  const std::vector<const Base*> all = objects(a, b, c, d);
  std::vector<int> wrong(8, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20000; ++i) {
        // Each thread walks the objects from another start, so that the kept class keeps changing.
        const Base* object = all[(i * (t + 1) + t) % all.size()];
        if (VyCachedCast<const Wanted>(object) != dynamic_cast<const Wanted*>(object))
          ++wrong[t];
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  for (int t = 0; t < 8; ++t)
    EXPECT_EQ(wrong[t], 0) << "thread " << t;
}
