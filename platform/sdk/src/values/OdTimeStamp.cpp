/*
 * Keeps a moment or a duration as a Julian day number and the milliseconds past midnight, and
 * converts it to and from calendar fields, Unix time and formatted text. Time changes meet in
 * setPackedValue, which works on one 64-bit count of milliseconds and splits it so that the
 * millisecond part stays within a day. Date changes go through dateOf and julianDayOf and touch
 * the day number alone. The clock and time zone functions shift that same count by the Unix epoch
 * or a zone offset.
 */
#include "OdTimeStamp.h"

#include <cstdint>
#include <ctime>

namespace
{
// Rounds towards minus infinity, where C++ division rounds towards zero: -1 by 7 gives -1, not 0.
// Days and times before an epoch depend on it.
OdInt64 floorDiv(OdInt64 a, OdInt64 b)
{
  OdInt64 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0)))
    --q;
  return q;
}

// Julian day number of a Gregorian date; month and day may lie outside their ranges.
OdInt64 julianDayOf(OdInt64 year, OdInt64 month, OdInt64 day)
{
  // Whole years are carried out of the month first: month 14 of 2023 gives m0 = 13, so the year
  // becomes 2024 and m is 2. Month 0 becomes December of the year before.
  OdInt64 m0 = month - 1;
  year += floorDiv(m0, 12);
  m0 -= floorDiv(m0, 12) * 12;
  const OdInt64 m = m0 + 1;
  // The year is counted from March, so that a leap day falls at its end: January and February get
  // a = 1 and belong to the year before, with mm 10 and 11.
  const OdInt64 a = (14 - m) / 12;
  const OdInt64 y = year + 4800 - a;
  const OdInt64 mm = m + 12 * a - 3;
  // (153 * mm + 2) / 5 is the number of days before month mm: 0 for March, 31 for April, 61 for
  // May. For 1 January 2000, y is 6799 and mm is 10, which gives 2451545.
  const OdInt64 firstOfMonth =
    1 + (153 * mm + 2) / 5 + 365 * y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400) - 32045;
  // The day is simply added, so day 0 is the last day of the month before and a day past the
  // month's end runs into the next.
  return firstOfMonth + day - 1;
}

struct Date
{
  OdInt64 year, month, day;
};

// The inverse of julianDayOf: takes off whole centuries (b), then years (d), then months counted
// from March (m). Day 2451545 gives b = 67, d = 99, e = 306 and m = 10, hence 1 January 2000.
// Month is from 1 to 12, which strftime relies on to index kMonths.
Date dateOf(OdInt64 jd)
{
  const OdInt64 a = jd + 32044;
  const OdInt64 b = floorDiv(4 * a + 3, 146097);
  const OdInt64 c = a - floorDiv(146097 * b, 4);
  const OdInt64 d = floorDiv(4 * c + 3, 1461);
  const OdInt64 e = c - floorDiv(1461 * d, 4);
  const OdInt64 m = floorDiv(5 * e + 2, 153);
  Date r;
  r.day = e - floorDiv(153 * m + 2, 5) + 1;
  r.month = m + 3 - 12 * floorDiv(m, 10);
  r.year = 100 * b + d - 4800 + floorDiv(m, 10);
  return r;
}

// Drops the milliseconds by rounding down, so one millisecond before the epoch is second -1 rather
// than 0.
std::time_t unixSeconds(const OdTimeStamp& t)
{
  return static_cast<std::time_t>(
    floorDiv(t.packedValue() - OdTimeStamp::kUnixEpochJulianDay * OdTimeStamp::kMsecsPerDay, 1000));
}

const wchar_t* const kDays[] = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                L"Thursday", L"Friday", L"Saturday"};
const wchar_t* const kMonths[] = {L"January",   L"February", L"March",    L"April",
                                  L"May",       L"June",     L"July",     L"August",
                                  L"September", L"October",  L"November", L"December"};
} // namespace

OdTimeStamp::OdTimeStamp(InitialValue init)
{
  if (init == kInitLocalTime)
    getLocalTime();
  else if (init == kInitUniversalTime)
    getUniversalTime();
}

OdTimeStamp::OdTimeStamp(OdInt32 julianDay, OdInt32 msecsPastMidnight)
{
  setJulianDate(julianDay, msecsPastMidnight);
}

void OdTimeStamp::setPackedValue(OdInt64 packed)
{
  // A value past the days the day count holds stands at its end (a damaged record may hold any).
  constexpr OdInt64 first = static_cast<OdInt64>(INT32_MIN) * kMsecsPerDay;
  // The last millisecond of the last day is still allowed; after the clamp the day number fits 32
  // bits.
  constexpr OdInt64 last = static_cast<OdInt64>(INT32_MAX) * kMsecsPerDay + (kMsecsPerDay - 1);
  packed = packed < first ? first : packed > last ? last : packed;
  // Floor division keeps m_msecs from being negative: a packed value of -1 is the last millisecond
  // of day -1.
  m_julianDay = static_cast<OdInt32>(floorDiv(packed, kMsecsPerDay));
  m_msecs = static_cast<OdInt32>(packed - static_cast<OdInt64>(m_julianDay) * kMsecsPerDay);
}

// Milliseconds outside a day, negative ones too, carry into the day number. The product is formed
// in 64 bits because it would not fit in 32.
void OdTimeStamp::setJulianDate(OdInt32 julianDay, OdInt32 msecsPastMidnight)
{
  setPackedValue(static_cast<OdInt64>(julianDay) * kMsecsPerDay + msecsPastMidnight);
}

void OdTimeStamp::setMsecsPastMidnight(OdInt32 msecs) { setJulianDate(m_julianDay, msecs); }

void OdTimeStamp::getDate(short& month, short& day, short& year) const
{
  const Date d = dateOf(m_julianDay);
  month = static_cast<short>(d.month);
  day = static_cast<short>(d.day);
  year = static_cast<short>(d.year);
}

// The time of day is kept. A month or day outside its range rolls over as in julianDayOf.
void OdTimeStamp::setDate(short month, short day, short year)
{
  m_julianDay = static_cast<OdInt32>(julianDayOf(year, month, day));
}

short OdTimeStamp::month() const { return static_cast<short>(dateOf(m_julianDay).month); }
short OdTimeStamp::day() const { return static_cast<short>(dateOf(m_julianDay).day); }
short OdTimeStamp::year() const { return static_cast<short>(dateOf(m_julianDay).year); }

// The day of the month is kept as a number, so a month too short for it spills over: 31 January
// 2023 set to month 2 becomes 3 March.
void OdTimeStamp::setMonth(short month)
{
  const Date d = dateOf(m_julianDay);
  m_julianDay = static_cast<OdInt32>(julianDayOf(d.year, month, d.day));
}

void OdTimeStamp::setDay(short day)
{
  const Date d = dateOf(m_julianDay);
  m_julianDay = static_cast<OdInt32>(julianDayOf(d.year, d.month, day));
}

// 29 February moved to a year without one becomes 1 March.
void OdTimeStamp::setYear(short year)
{
  const Date d = dateOf(m_julianDay);
  m_julianDay = static_cast<OdInt32>(julianDayOf(year, d.month, d.day));
}

short OdTimeStamp::dayOfWeek() const
{
  // Julian day 0 was a Monday.
  const OdInt64 k = static_cast<OdInt64>(m_julianDay) + 1;
  // Counted from Sunday = 0, as kDays is. Day 2451545 gives k = 2451546 and a remainder of 6, a
  // Saturday; floorDiv keeps the result within 0 to 6 for negative days.
  return static_cast<short>(k - floorDiv(k, 7) * 7);
}

// 1 January is day 1: the distance from that date in the same year, plus one.
short OdTimeStamp::dayOfYear() const
{
  return static_cast<short>(m_julianDay - julianDayOf(dateOf(m_julianDay).year, 1, 1) + 1);
}

void OdTimeStamp::getTime(short& hour, short& minute, short& second, short& millisecond) const
{
  hour = this->hour();
  minute = this->minute();
  second = this->second();
  millisecond = this->millisecond();
}

// Fields may exceed their ranges: hour 25 is 01:00 on the next day, and a negative total goes back
// to an earlier day.
void OdTimeStamp::setTime(short hour, short minute, short second, short millisecond)
{
  const OdInt64 msecs = ((static_cast<OdInt64>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
  setPackedValue(static_cast<OdInt64>(m_julianDay) * kMsecsPerDay + msecs);
}

// The getters below can use plain division because m_msecs is never negative.
short OdTimeStamp::hour() const { return static_cast<short>(m_msecs / 3600000); }
short OdTimeStamp::minute() const { return static_cast<short>(m_msecs / 60000 % 60); }
short OdTimeStamp::second() const { return static_cast<short>(m_msecs / 1000 % 60); }
short OdTimeStamp::millisecond() const { return static_cast<short>(m_msecs % 1000); }
// Each single-field setter reads the other three fields and goes through setTime, so a value out
// of range can change the date as well.
void OdTimeStamp::setHour(short hour) { setTime(hour, minute(), second(), millisecond()); }
void OdTimeStamp::setMinute(short minute) { setTime(hour(), minute, second(), millisecond()); }
void OdTimeStamp::setSecond(short second) { setTime(hour(), minute(), second, millisecond()); }
void OdTimeStamp::setMillisecond(short millisecond) { setTime(hour(), minute(), second(), millisecond); }

void OdTimeStamp::setToZero()
{
  m_julianDay = 0;
  m_msecs = 0;
}

void OdTimeStamp::getUniversalTime()
{
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // The nanoseconds are cut to whole milliseconds, not rounded.
  setPackedValue(kUnixEpochJulianDay * kMsecsPerDay + static_cast<OdInt64>(now.tv_sec) * 1000 +
                 now.tv_nsec / 1000000);
}

void OdTimeStamp::getLocalTime()
{
  getUniversalTime();
  universalToLocal();
}

// Shifts by the zone offset in force at this moment, which must therefore be read as universal
// time. Calling it twice shifts twice.
void OdTimeStamp::universalToLocal()
{
  const std::time_t t = unixSeconds(*this);
  std::tm local{};
  if (!localtime_r(&t, &local))
    return;
  // The offset is in seconds east of UTC. Adding it to the packed value, rather than rebuilding
  // the time from local, keeps the milliseconds.
  setPackedValue(packedValue() + static_cast<OdInt64>(local.tm_gmtoff) * 1000);
}

void OdTimeStamp::localToUniversal()
{
  // The fields are read as local time; mktime finds the offset that applied then.
  short month, day, year;
  getDate(month, day, year);
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour();
  local.tm_min = minute();
  local.tm_sec = second();
  // A negative value makes mktime decide itself whether summer time applied on that date.
  local.tm_isdst = -1;
  const std::time_t utc = std::mktime(&local);
  if (utc == static_cast<std::time_t>(-1))
    return; // outside what the zone data covers: left as it is
  // mktime knows whole seconds, so the milliseconds are added back from this value, which has not
  // changed yet.
  setPackedValue(kUnixEpochJulianDay * kMsecsPerDay + static_cast<OdInt64>(utc) * 1000 + millisecond());
}

// Expands the conversions itself, with English names whatever the locale. The text is gathered in
// out and result is written last, so format and result may be the same string.
void OdTimeStamp::strftime(const OdString& format, OdString& result) const
{
  const Date d = dateOf(m_julianDay);
  const short h = hour();
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  const short h12 = h % 12 == 0 ? 12 : h % 12;
  std::wstring out;
  // Pads to two digits with a zero; a longer number is not cut.
  auto two = [&out](OdInt64 v) {
    wchar_t buf[24];
    std::swprintf(buf, 24, L"%02lld", static_cast<long long>(v));
    out += buf;
  };
  const std::wstring& f = format.str();
  for (std::size_t i = 0; i < f.size(); ++i) {
    // A percent sign that ends the format has no conversion letter and is copied as it is.
    if (f[i] != L'%' || i + 1 == f.size()) {
      out += f[i];
      continue;
    }
    const wchar_t c = f[++i];
    switch (c) {
    case L'a':
      out.append(kDays[dayOfWeek()], 3);
      break;
    case L'A':
      out += kDays[dayOfWeek()];
      break;
    case L'b':
      out.append(kMonths[d.month - 1], 3);
      break;
    case L'B':
      out += kMonths[d.month - 1];
      break;
    case L'd':
      two(d.day);
      break;
    case L'e': {
      wchar_t buf[8];
      std::swprintf(buf, 8, L"%2d", static_cast<int>(d.day));
      out += buf;
      break;
    }
    case L'H':
      two(h);
      break;
    case L'I':
      two(h12);
      break;
    case L'j': {
      wchar_t buf[8];
      std::swprintf(buf, 8, L"%03d", static_cast<int>(dayOfYear()));
      out += buf;
      break;
    }
    case L'm':
      two(d.month);
      break;
    case L'M':
      two(minute());
      break;
    case L'p':
      out += h < 12 ? L"AM" : L"PM";
      break;
    case L'S':
      two(second());
      break;
    case L'w':
      out += static_cast<wchar_t>(L'0' + dayOfWeek());
      break;
    case L'y':
      // Brings the remainder of a negative year into 0 to 99: year -1 gives 99.
      two(((d.year % 100) + 100) % 100);
      break;
    case L'Y':
      out += std::to_wstring(d.year);
      break;
    case L'%':
      out += L'%';
      break;
    // An unknown conversion is kept in the text together with its percent sign.
    default:
      out += L'%';
      out += c;
      break;
    }
  }
  result = OdString(std::move(out));
}

OdString OdTimeStamp::strftime(const OdString& format) const
{
  OdString result;
  strftime(format, result);
  return result;
}

// Adds milliseconds, so a sum past midnight carries into the day; a result beyond the day range
// stops at its end. Both operands are read before the write, so a value may be added to itself.
OdTimeStamp& OdTimeStamp::operator+=(const OdTimeStamp& duration)
{
  setPackedValue(packedValue() + duration.packedValue());
  return *this;
}

OdTimeStamp& OdTimeStamp::operator-=(const OdTimeStamp& duration)
{
  setPackedValue(packedValue() - duration.packedValue());
  return *this;
}

OdTimeStamp OdTimeStamp::operator+(const OdTimeStamp& duration) const
{
  OdTimeStamp r(*this);
  r += duration;
  return r;
}

// The difference of two moments is a duration held in the same type: its day number counts whole
// days, and its time of day is the rest.
OdTimeStamp OdTimeStamp::operator-(const OdTimeStamp& other) const
{
  OdTimeStamp r(*this);
  r -= other;
  return r;
}
