#include "schedule/timestamp.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/cp1252literal.h"

namespace schedule {
namespace {

// The fields are 16-bit and wrap as 16-bit arithmetic does; computing in int
// and narrowing (modular since C++20) gives that without overflow.
int16_t Wrap(int value) { return static_cast<int16_t>(value); }

// The first character of a right-aligned number field becomes 0 when blank.
std::string Field(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, value);
  if (text[0] == ' ') text[0] = '0';
  return text;
}

}  // namespace

TTimeStamp::TTimeStamp(int16_t day, int16_t month, int16_t year, int16_t hour, int16_t minute,
                       int16_t second)
    : Day(day), Month(month), Year(year), Hour(hour), Minute(minute), Second(second) {}

void TTimeStamp::AddMinutes(int16_t n) {
  Minute = Wrap(Minute + n);
  Normalize();
}

void TTimeStamp::AddHours(int16_t n) {
  Hour = Wrap(Hour + n);
  Normalize();
}

void TTimeStamp::AddDays(int16_t n) {
  Day = Wrap(Day + n);
  Normalize();
}

void TTimeStamp::AddMonths(int16_t n) {
  Month = Wrap(Month + n);
  Normalize();
}

void TTimeStamp::AddYears(int16_t n) { Year = Wrap(Year + n); }

void TTimeStamp::SetZero() { *this = TTimeStamp(); }

bool TTimeStamp::IsZero() const {
  return Day == 0 && Month == 0 && Year == 0 && Hour == 0 && Minute == 0 && Second == 0;
}

int16_t MonthLength(int16_t month, int16_t year) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return year % 4 == 0 ? 29 : 28;
    default:
      return 0;
  }
}

// Carries only upwards: a quotient of 0 or below carries nothing, so a
// negative field stays as it is and nothing borrows. The day is not looked at
// again after the month fold, which is why 30 November plus three months is
// day 30 of month 2.
void TTimeStamp::Normalize() {
  if (int q = Second / 60; q > 0) {
    Second = Wrap(Second % 60);
    Minute = Wrap(Minute + q);
  }
  if (int q = Minute / 60; q > 0) {
    Minute = Wrap(Minute % 60);
    Hour = Wrap(Hour + q);
  }
  if (int q = Hour / 24; q > 0) {
    Hour = Wrap(Hour % 24);
    Day = Wrap(Day + q);
  }
  for (int length = MonthLength(Month, Year); length > 0 && Day > length;
       length = MonthLength(Month, Year)) {
    Day = Wrap(Day - length);
    Month = Wrap(Month + 1);
    if (Month > 12) {
      Month = 1;
      Year = Wrap(Year + 1);
    }
  }
  const int16_t month0 = Wrap(Month - 1);
  if (int q = month0 / 12; q > 0) {
    Month = Wrap(month0 % 12 + 1);
    Year = Wrap(Year + q);
  }
}

int16_t Compare(const TTimeStamp& a, const TTimeStamp& b) {
  const int16_t TTimeStamp::*fields[] = {&TTimeStamp::Year,   &TTimeStamp::Month,
                                         &TTimeStamp::Day,    &TTimeStamp::Hour,
                                         &TTimeStamp::Minute, &TTimeStamp::Second};
  for (auto field : fields) {
    if (a.*field != b.*field) return a.*field > b.*field ? 1 : -1;
  }
  return 0;
}

bool TTimeStamp::operator==(const TTimeStamp& other) const { return Compare(*this, other) == 0; }

void CopyStamp(TTimeStamp& dest, const TTimeStamp& src) { dest = src; }

long long DayNumber(const TTimeStamp& s) {
  const long long y = s.Year + 3;  // leap years before Year: (Year + 3) div 4, rounded down
  long long days = 365LL * s.Year + (y >= 0 ? y / 4 : (y - 3) / 4);
  for (int16_t m = 1; m < s.Month; ++m) days += MonthLength(m, s.Year);
  return days + s.Day - 1;
}

long long MinuteNumber(const TTimeStamp& s) {
  return DayNumber(s) * 1440 + s.Hour * 60LL + s.Minute;
}

// A 28-year table of month codes, all in 16-bit arithmetic that truncates
// towards zero. True weekdays from 1 March 1900 to 28 February 2100; beyond,
// the same formula follows the every-fourth-year rule.
uint8_t TTimeStamp::DayOfWeek() const {
  static constexpr int16_t kMonthCode[12] = {20, 0, 16, 24, 20, 0, 24, 4, 12, 8, 16, 12};
  const int16_t c = (Month >= 1 && Month <= 12) ? kMonthCode[Month - 1] : 0;
  const int16_t a = Wrap(c + Wrap(Year - 21) % 28 + (Month > 2 ? 1 : 0));
  const int16_t b = Wrap(a + a / 4) % 7;
  return static_cast<uint8_t>(Wrap(b + Wrap(Day - 1)) % 7);
}

std::string TTimeStamp::DateText() const {
  return Field(Day, 2) + "." + Field(Month, 2) + "." + Field(Year, 4);
}

std::string TTimeStamp::TimeText() const {
  return Field(Hour, 2) + ":" + Field(Minute, 2) + ":" + Field(Second, 2);
}

std::string TTimeStamp::LongText(const std::string& zeroText) const {
  if (IsZero()) return zeroText;
  static const char* const kDayNames[7] = {"Sonntag, ",    "Montag, ",  "Dienstag, ", "Mittwoch, ",
                                           "Donnerstag, ", "Freitag, ", "Sonnabend, "};
  static const char* const kMonthNames[12] = {"Januar ",    "Februar ", "März "_cp,  "April ",
                                              "Mai ",       "Juni ",    "Juli ",     "August ",
                                              "September ", "Oktober ", "November ", "Dezember "};
  std::string text;
  if (const uint8_t weekday = DayOfWeek(); weekday < 7) text += kDayNames[weekday];
  text += std::to_string(Day) + ". ";
  if (Month >= 1 && Month <= 12) text += kMonthNames[Month - 1];
  text += std::to_string(Year) + "  " + Field(Hour, 2) + ":" + Field(Minute, 2) + " Uhr";
  return text;
}

void TTimeStamp::WriteTo(ObjectStream& stream) const {
  for (int16_t field : {Day, Month, Year, Hour, Minute, Second}) stream.WriteWord(field);
}

std::unique_ptr<TStreamable> TTimeStamp::ReadFrom(ObjectStream& stream) {
  auto object = std::make_unique<TStampObject>();
  TTimeStamp& stamp = object->Stamp;
  for (int16_t* field :
       {&stamp.Day, &stamp.Month, &stamp.Year, &stamp.Hour, &stamp.Minute, &stamp.Second}) {
    *field = stream.ReadWord();
  }
  if (stream.Status() != stOk) return nullptr;
  return object;
}

std::string PadNumber(int32_t value, int width) {
  char text[128];
  std::snprintf(text, sizeof text, "%*ld", std::clamp(width, 0, 127), static_cast<long>(value));
  std::string padded(text);
  std::replace(padded.begin(), padded.end(), ' ', '0');
  return padded;
}

}  // namespace schedule
