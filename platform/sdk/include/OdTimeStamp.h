#pragma once

#include "OdString.h"

// A moment as Julian day number and milliseconds past midnight; also used as a duration (days and
// milliseconds). Fields of a moment follow the proleptic Gregorian calendar.
class ODSDK_EXPORT OdTimeStamp
{
public:
  enum InitialValue
  {
    kInitZero = 1,
    kInitLocalTime = 2,
    kInitUniversalTime = 3
  };

  static constexpr OdInt64 kMsecsPerDay = 86400000;
  // Julian day number of 1970-01-01.
  static constexpr OdInt64 kUnixEpochJulianDay = 2440588;

  // Zero.
  OdTimeStamp() = default;
  explicit OdTimeStamp(InitialValue init);
  OdTimeStamp(OdInt32 julianDay, OdInt32 msecsPastMidnight);

  // Date fields: month 1..12, day 1..31, year. Setters accept values beyond their range and carry
  // them over (month 13 is January of the next year, day 0 the last day of the previous month).
  void getDate(short& month, short& day, short& year) const;
  void setDate(short month, short day, short year);
  short month() const;
  short day() const;
  short year() const;
  void setMonth(short month);
  void setDay(short day);
  void setYear(short year);
  // Sunday = 0 .. Saturday = 6; day of the year 1..366.
  short dayOfWeek() const;
  short dayOfYear() const;

  // Time fields: hour 0..23, minute, second 0..59, millisecond 0..999; setters carry over too.
  void getTime(short& hour, short& minute, short& second, short& millisecond) const;
  void setTime(short hour, short minute, short second, short millisecond);
  short hour() const;
  short minute() const;
  short second() const;
  short millisecond() const;
  void setHour(short hour);
  void setMinute(short minute);
  void setSecond(short second);
  void setMillisecond(short millisecond);

  void setToZero();
  // Set this stamp to the current local or universal time.
  void getLocalTime();
  void getUniversalTime();
  // Shift by the local zone's offset (daylight saving included) at this moment.
  void localToUniversal();
  void universalToLocal();

  OdInt32 julianDay() const { return m_julianDay; }
  void setJulianDay(OdInt32 julianDay) { m_julianDay = julianDay; }
  OdInt32 msecsPastMidnight() const { return m_msecs; }
  void setMsecsPastMidnight(OdInt32 msecs);
  void setJulianDate(OdInt32 julianDay, OdInt32 msecsPastMidnight);

  // Milliseconds since the start of Julian day 0: one number that orders and subtracts.
  OdInt64 packedValue() const { return static_cast<OdInt64>(m_julianDay) * kMsecsPerDay + m_msecs; }
  void setPackedValue(OdInt64 packed);

  // strftime-like text in English whatever the locale: %a %A %b %B %d %e %H %I %j %m %M %p %S %w
  // %y %Y %%; other codes are copied as written.
  void strftime(const OdString& format, OdString& result) const;
  OdString strftime(const OdString& format) const;

  bool operator==(const OdTimeStamp& other) const { return packedValue() == other.packedValue(); }
  bool operator!=(const OdTimeStamp& other) const { return !(*this == other); }
  bool operator<(const OdTimeStamp& other) const { return packedValue() < other.packedValue(); }
  bool operator>(const OdTimeStamp& other) const { return other < *this; }
  bool operator<=(const OdTimeStamp& other) const { return !(other < *this); }
  bool operator>=(const OdTimeStamp& other) const { return !(*this < other); }

  // Moments and durations add and subtract by their packed values.
  OdTimeStamp& operator+=(const OdTimeStamp& duration);
  OdTimeStamp& operator-=(const OdTimeStamp& duration);
  OdTimeStamp operator+(const OdTimeStamp& duration) const;
  OdTimeStamp operator-(const OdTimeStamp& other) const;
  void add(const OdTimeStamp& duration) { *this += duration; }
  void subtract(const OdTimeStamp& duration) { *this -= duration; }

private:
  OdInt32 m_julianDay = 0;
  OdInt32 m_msecs = 0;
};
