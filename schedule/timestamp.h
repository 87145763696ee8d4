#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "schedule/objectstream.h"

namespace schedule {

// A local date and time to the second, with its own carry rules. The ranges of
// the fields are not enforced: Normalize carries overflow upwards only, so a
// stamp may hold, say, day 31 of month 2, and is ordered and stored as it is.
// The all-zero stamp means "no time". A plain value, as three of them sit in
// every entry; it goes through the stream as a TStampObject.
class TTimeStamp {
 public:
  static constexpr int16_t TypeNumber = 2000;

  TTimeStamp() = default;
  // Stores the six values unchanged, without normalising.
  TTimeStamp(int16_t Day, int16_t Month, int16_t Year, int16_t Hour, int16_t Minute,
             int16_t Second);

  void AddMinutes(int16_t n);
  void AddHours(int16_t n);
  void AddDays(int16_t n);
  void AddMonths(int16_t n);
  // Year only: 29 February plus one year stays day 29 of month 2.
  void AddYears(int16_t n);
  void SetZero();
  bool IsZero() const;
  void Normalize();

  // 0 = Sunday .. 6 = Saturday; meant for months 1..12.
  uint8_t DayOfWeek() const;
  std::string DateText() const;  // 05.12.1993
  std::string TimeText() const;  // 08:05:00
  // "Sonntag, 5. Dezember 1993  08:05 Uhr", or ZeroText for the zero stamp.
  std::string LongText(const std::string& ZeroText) const;

  // The six fields as 16-bit words, Day first; the stream writes the type tag.
  void WriteTo(ObjectStream& stream) const;
  // A TStampObject; null when the stream failed while reading: no half-read
  // stamp.
  static std::unique_ptr<TStreamable> ReadFrom(ObjectStream& stream);

  bool operator==(const TTimeStamp& other) const;

  int16_t Day = 0;
  int16_t Month = 0;
  int16_t Year = 0;
  int16_t Hour = 0;
  int16_t Minute = 0;
  int16_t Second = 0;
};

// A stamp as the stream puts and gets it: an object with its own type tag.
class TStampObject final : public TStreamable {
 public:
  static constexpr int16_t TypeNumber = TTimeStamp::TypeNumber;

  explicit TStampObject(const TTimeStamp& stamp = {}) : Stamp(stamp) {}
  int16_t StreamType() const override { return TypeNumber; }
  void WriteTo(ObjectStream& stream) const override { Stamp.WriteTo(stream); }

  TTimeStamp Stamp;
};

// +1 when A is later, -1 when earlier, 0 when equal; Year first, Second last.
int16_t Compare(const TTimeStamp& A, const TTimeStamp& B);

// Stamps are values: Dest gets its own copy of Src.
void CopyStamp(TTimeStamp& Dest, const TTimeStamp& Src);

// Days since 1 January of year 0 in the calendar Normalize counts in: real
// month lengths and a leap year whenever the year is divisible by 4. A day
// beyond its month's end counts on into the next month.
long long DayNumber(const TTimeStamp& s);
// DayNumber in minutes, plus the time of day; seconds are left out.
long long MinuteNumber(const TTimeStamp& s);

// 29 when Year mod 4 is 0 (no century rule), 0 for a month outside 1..12.
int16_t MonthLength(int16_t Month, int16_t Year);

// Decimal text of Value right-aligned in Width characters (at most 127), every
// blank then replaced by 0: (7, 2) "07", (-5, 3) "0-5".
std::string PadNumber(int32_t Value, int Width);

}  // namespace schedule
