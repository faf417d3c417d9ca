// OdTimeStamp and OdDbDate: fields, arithmetic, zones, text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "OdDbDate.h"
#include "OdTimeStamp.h"

namespace sdkval
{
namespace
{
// A fixed zone for the test's lifetime.
class ZoneScope
{
public:
  // Keeps the old TZ value, sets the new one and calls tzset so that the C library takes it up.
  // The environment belongs to the whole process, so two overlapping scopes must end in reverse
  // order.
  explicit ZoneScope(const char* zone)
  {
    const char* old = std::getenv("TZ");
    m_had = old != nullptr;
    // The text is copied because setenv may invalidate the pointer getenv returned.
    if (old)
      m_old = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  // A variable that was not set before is removed again, since an empty TZ is not the same as
  // none.
  ~ZoneScope()
  {
    if (m_had)
      setenv("TZ", m_old.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  bool m_had = false;
  std::string m_old;
};

// Takes the year first, while setDate wants month, day, year. Values out of range are passed on
// unchanged, which the carry-over checks rely on.
OdTimeStamp at(short year, short month, short day, short hour = 0, short minute = 0, short second = 0,
               short ms = 0)
{
  OdTimeStamp t;
  t.setDate(month, day, year);
  t.setTime(hour, minute, second, ms);
  return t;
}

TEST(OdTimeStamp, InitialValues)
{
  EXPECT_EQ(OdTimeStamp::kInitUniversalTime, 3);
  const OdTimeStamp zero(OdTimeStamp::kInitZero);
  EXPECT_EQ(zero.packedValue(), 0);
  EXPECT_EQ(OdDbDate(OdDbDate::kInitZero), OdTimeStamp());

  // The clock is read before and after, so the stamp in between can be checked without knowing the
  // time.
  const std::time_t before = std::time(nullptr);
  const OdTimeStamp now(OdTimeStamp::kInitUniversalTime);
  const std::time_t after = std::time(nullptr);
  // Removing the milliseconds up to the Unix epoch leaves Unix time, which is then cut to whole
  // seconds like std::time.
  const OdInt64 seconds =
    (now.packedValue() - OdTimeStamp::kUnixEpochJulianDay * OdTimeStamp::kMsecsPerDay) / 1000;
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);
}

TEST(OdTimeStamp, DateAndTimeFields)
{
  const OdTimeStamp t = at(2024, 2, 29, 23, 59, 58, 999);
  EXPECT_EQ(t.julianDay(), 2460370);
  EXPECT_EQ(t.year(), 2024);
  EXPECT_EQ(t.month(), 2);
  EXPECT_EQ(t.day(), 29);
  EXPECT_EQ(t.hour(), 23);
  EXPECT_EQ(t.minute(), 59);
  EXPECT_EQ(t.second(), 58);
  EXPECT_EQ(t.millisecond(), 999);
  // Days of the week count from Sunday as 0, while the day of the year counts from 1: 31 + 29 =
  // 60.
  EXPECT_EQ(t.dayOfWeek(), 4); // a Thursday
  EXPECT_EQ(t.dayOfYear(), 60);
  // One day is 86400000 ms; the time is 1001 ms short of midnight.
  EXPECT_EQ(t.msecsPastMidnight(), 86398999);
  EXPECT_EQ(at(1970, 1, 1).julianDay(), OdTimeStamp::kUnixEpochJulianDay);
  // Values beyond their range carry over.
  EXPECT_EQ(at(2023, 13, 1), at(2024, 1, 1));
  EXPECT_EQ(at(2024, 3, 0), at(2024, 2, 29));
  EXPECT_EQ(at(2024, 1, 1, 25), at(2024, 1, 2, 1));
}

TEST(OdTimeStamp, ArithmeticOfMomentsAndDurations)
{
  const OdTimeStamp start = at(2024, 12, 31, 22, 0);
  OdTimeStamp duration;
  // With no date set the day part stays zero, so the value is a plain length of 12600000 ms.
  duration.setTime(3, 30, 0, 0); // 3 h 30 min
  const OdTimeStamp end = start + duration;
  EXPECT_EQ(end, at(2025, 1, 1, 1, 30));
  EXPECT_EQ(end - start, duration);
  EXPECT_LT(start, end);

  OdTimeStamp running = start;
  running += duration;
  running -= duration;
  EXPECT_EQ(running, start);

  // A duration over days keeps its days in the Julian day field.
  const OdTimeStamp twoDays = at(2024, 1, 3, 6) - at(2024, 1, 1);
  EXPECT_EQ(twoDays.julianDay(), 2);
  EXPECT_EQ(twoDays.hour(), 6);
  // Two days and six hours are 54 hours, or 194400000 ms.
  EXPECT_EQ(twoDays.packedValue(), (2 * 24 + 6) * 3600000LL);

  OdTimeStamp packed;
  packed.setPackedValue(end.packedValue());
  EXPECT_EQ(packed, end);
}

TEST(OdTimeStamp, LocalAndUniversal)
{
  // The rule is written out in POSIX form, so no zone database is needed. The sign is reversed
  // there: -1 means one hour ahead of universal time, and two in summer.
  ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
  OdTimeStamp winter = at(2024, 1, 15, 12);
  winter.universalToLocal();
  EXPECT_EQ(winter, at(2024, 1, 15, 13));
  OdTimeStamp summer = at(2024, 7, 15, 12);
  summer.universalToLocal();
  EXPECT_EQ(summer, at(2024, 7, 15, 14));
  summer.localToUniversal();
  EXPECT_EQ(summer, at(2024, 7, 15, 12));

  OdTimeStamp local(OdTimeStamp::kInitLocalTime);
  OdTimeStamp universal(OdTimeStamp::kInitUniversalTime);
  // The two stamps are taken one after the other, so the difference is not exact. It must lie
  // within 5 seconds of one or two hours, depending on the season in which the test runs.
  const OdInt64 offset = local.packedValue() - universal.packedValue();
  EXPECT_TRUE(std::llabs(offset - 3600000) < 5000 || std::llabs(offset - 7200000) < 5000) << offset;
}

TEST(OdTimeStamp, TextLikeStrftime)
{
  const OdTimeStamp t = at(2024, 3, 5, 14, 7, 9);
  EXPECT_EQ(t.strftime(OdString(L"%Y-%m-%d %H:%M:%S")), OdString(L"2024-03-05 14:07:09"));
  // %e pads with a blank, hence two before the 5; %j is 31 + 29 + 5 as three digits; the unknown
  // %Q is kept.
  EXPECT_EQ(t.strftime(OdString(L"%a %A %b %B %y %I%p %j %e %w %% %Q")),
            OdString(L"Tue Tuesday Mar March 24 02PM 065  5 2 % %Q"));
  // Only the time is set, so formatting has to work with the date still at zero.
  OdTimeStamp editing;
  editing.setTime(1, 42, 5, 0);
  OdString text;
  editing.strftime(OdString(L"%M"), text);
  EXPECT_EQ(text, OdString(L"42"));
}
} // namespace
} // namespace sdkval
