#include "app/common/entryrequests.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <variant>

#include "forms/entrylogic.h"
#include "platform/core/codepage.h"
#include "schedule/entrylist.h"

namespace app {
namespace {

// A message is a row of fields, each a key and a value with their lengths
// (32 bits, little-endian) before them; "verb" or "status" opens each item.
class Writer {
 public:
  void Put(std::string_view key, std::string_view value) {
    Length(key.size());
    text_ += key;
    Length(value.size());
    text_ += value;
  }
  std::string Text() && { return std::move(text_); }

 private:
  void Length(std::size_t n) {
    for (int shift = 0; shift < 32; shift += 8) text_ += static_cast<char>((n >> shift) & 0xFF);
  }
  std::string text_;
};

struct Field {
  std::string_view Key, Value;
};

std::optional<std::vector<Field>> Fields(std::string_view payload) {
  std::vector<Field> fields;
  const auto take = [&payload](std::string_view& part) {
    if (payload.size() < 4) return false;
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
      n |= static_cast<uint32_t>(static_cast<unsigned char>(payload[i])) << (8 * i);
    payload.remove_prefix(4);
    if (n > payload.size()) return false;
    part = payload.substr(0, n);
    payload.remove_prefix(n);
    return true;
  };
  while (!payload.empty()) {
    Field f;
    if (!take(f.Key) || !take(f.Value)) return std::nullopt;
    fields.push_back(f);
  }
  return fields;
}

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

constexpr const char* kFirstRunKeys[] = {"tag", "monat", "jahr", "stunde", "minute"};

std::string StampText(const schedule::TTimeStamp& s) {
  char text[48];
  std::snprintf(text, sizeof text, "%d %d %d %d %d %d", s.Day, s.Month, s.Year, s.Hour, s.Minute,
                s.Second);
  return text;
}

std::optional<schedule::TTimeStamp> StampOfText(std::string_view text) {
  int16_t v[6];
  for (int i = 0; i < 6; ++i) {
    const std::size_t blank = text.find(' ');
    const std::optional<int> n = Number(text.substr(0, blank));
    if (!n || *n < INT16_MIN || *n > INT16_MAX || (blank == std::string_view::npos) != (i == 5))
      return std::nullopt;
    v[i] = static_cast<int16_t>(*n);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
  }
  return schedule::TTimeStamp(v[0], v[1], v[2], v[3], v[4], v[5]);
}

bool Read(TEntryRequest& r, std::string_view key, std::string_view value) {
  if (key == "beschreibung") {
    r.Description = value;
  } else if (key == "befehl") {
    r.Command = value;
  } else if (key == "art") {
    if (value != "nachricht" && value != "programm") return false;
    r.IsMessage = value == "nachricht";
  } else if (key == "abstand") {
    r.Count = std::string(value);
  } else if (key == "einheit") {
    const std::optional<int> unit = Number(value);
    if (!unit || *unit < 0 || *unit > 5) return false;
    r.Unit = *unit;
  } else if (key == "tage") {
    if (value.size() != 7 || value.find_first_not_of("01") != std::string_view::npos) return false;
    std::array<bool, 7> days{};
    for (int i = 0; i < 7; ++i) days[i] = value[i] == '1';
    r.Days = days;
  } else if (key == "nachholen") {
    for (std::size_t i = 0; i < kCatchUpNames.size(); ++i)
      if (value == kCatchUpNames[i]) r.CatchUpMode = static_cast<TEntryRequest::CatchUp>(i);
    if (!r.CatchUpMode) return false;
  } else if (key == "symbol") {
    if (value != "nein") return false;
    r.NotMinimized = true;
  } else if (key == "letzte" || key == "naechste") {
    const auto stamp = StampOfText(value);
    if (!stamp) return false;
    (key == "letzte" ? r.LastRun : r.NextRun) = *stamp;
  } else {
    for (int i = 0; i < 5; ++i) {
      if (key != kFirstRunKeys[i]) continue;
      if (!r.FirstRun) r.FirstRun.emplace();
      (*r.FirstRun)[static_cast<std::size_t>(i)] = value;
      return true;
    }
    return false;
  }
  return true;
}

// A description (Windows-1252) in German quotes, for a result in UTF-8.
std::string QuotedCp1252AsUtf8(const std::string& cp1252) {
  return platform::Cp1252ToUtf8("\x84" + cp1252 + "\x93");
}

TRequestResult Add(schedule::TEntryList& list, const TEntryRequest& r,
                   const platform::LocalTime& now) {
  using dialogs::TEntryDialogData;
  TEntryDialogData data{};
  dialogs::FillAddData(data, now, "");
  data.IsMessage = r.IsMessage ? 1 : 0;
  data.IsProgram = r.IsMessage ? 0 : 1;
  if (r.NotMinimized) data.Minimized = 0;
  if (r.Unit) data.UnitIndex = static_cast<int16_t>(*r.Unit);
  if (r.Days)
    for (int i = 0; i < 7; ++i) data.Days[i] = (*r.Days)[static_cast<std::size_t>(i)] ? 1 : 0;
  if (r.CatchUpMode) {
    data.CatchUpAll = *r.CatchUpMode == TEntryRequest::CatchUp::All;
    data.CatchUpLast = *r.CatchUpMode == TEntryRequest::CatchUp::Last;
    data.CatchUpNone = *r.CatchUpMode == TEntryRequest::CatchUp::None;
  }
  // What the dialog's fields show for a new entry, unless typed otherwise.
  dialogs::TTypedEntry typed{r.Description,
                             r.Command,
                             std::to_string(data.HourSpin.Position),
                             std::to_string(data.MinuteSpin.Position),
                             std::to_string(data.DaySpin.Position),
                             std::to_string(data.MonthIndex + 1),
                             std::to_string(data.YearSpin.Position),
                             r.Count.value_or(std::to_string(data.CountSpin.Position))};
  if (r.FirstRun) {
    const auto& f = *r.FirstRun;
    typed.Day = f[0];
    typed.Month = f[1];
    typed.Year = f[2];
    typed.Hour = f[3];
    typed.Minute = f[4];
  }
  const auto taken = [&list](const std::string& d) {
    return list.FindByDescription(d) || list.FindHeldOut(d);
  };
  if (const auto refusal = dialogs::AcceptTypedEntry(data, typed, taken))
    return {2, refusal->Utf8(), {}};
  std::unique_ptr<schedule::TEntry> entry = dialogs::EntryFromData(data);
  if (r.LastRun && r.NextRun) {
    schedule::CopyStamp(entry->LastRun, *r.LastRun);
    schedule::CopyStamp(entry->NextRun, *r.NextRun);
  }
  const std::string description = entry->Description;
  if (!list.Append(std::move(entry))) {
    return {1,
            platform::Cp1252ToUtf8("Die Liste ist voll: kein Platz f\xFCr ") +
                QuotedCp1252AsUtf8(description),
            {}};
  }
  return {0, platform::Cp1252ToUtf8("Hinzugef\xFCgt: ") + QuotedCp1252AsUtf8(description),
          description};
}

TRequestResult Remove(schedule::TEntryList& list, const TEntryRequest& r) {
  const std::string description = platform::Utf8ToCp1252(r.Description);
  if (list.FindHeldOut(description)) {
    return {1,
            "Der Eintrag " + QuotedCp1252AsUtf8(description) +
                platform::Cp1252ToUtf8(" wird gerade ge\xE4ndert und bleibt, wie er ist."),
            {}};
  }
  if (!list.RemoveByDescription(description))
    return {1, "Kein Eintrag " + QuotedCp1252AsUtf8(description) + " vorhanden.", {}};
  return {0, platform::Cp1252ToUtf8("Gel\xF6scht: ") + QuotedCp1252AsUtf8(description),
          description};
}

}  // namespace

std::string EncodeRequests(const std::vector<TEntryRequest>& requests) {
  Writer w;
  for (const TEntryRequest& r : requests) {
    w.Put("verb", r.Action == TEntryRequest::Verb::Add ? "neu" : "loeschen");
    w.Put("beschreibung", r.Description);
    if (r.Action == TEntryRequest::Verb::Remove) continue;
    w.Put("befehl", r.Command);
    w.Put("art", r.IsMessage ? "nachricht" : "programm");
    if (r.FirstRun)
      for (std::size_t i = 0; i < 5; ++i) w.Put(kFirstRunKeys[i], (*r.FirstRun)[i]);
    if (r.Count) w.Put("abstand", *r.Count);
    if (r.Unit) w.Put("einheit", std::to_string(*r.Unit));
    if (r.Days) {
      std::string days;
      for (bool d : *r.Days) days += d ? '1' : '0';
      w.Put("tage", days);
    }
    if (r.CatchUpMode) w.Put("nachholen", kCatchUpNames[static_cast<std::size_t>(*r.CatchUpMode)]);
    if (r.NotMinimized) w.Put("symbol", "nein");
    if (r.LastRun && r.NextRun) {
      w.Put("letzte", StampText(*r.LastRun));
      w.Put("naechste", StampText(*r.NextRun));
    }
  }
  return std::move(w).Text();
}

std::optional<std::vector<TEntryRequest>> DecodeRequests(std::string_view payload) {
  const auto fields = Fields(payload);
  if (!fields || fields->empty()) return std::nullopt;
  std::vector<TEntryRequest> requests;
  for (const Field& f : *fields) {
    if (f.Key == "verb") {
      if (f.Value != "neu" && f.Value != "loeschen") return std::nullopt;
      requests.emplace_back().Action =
          f.Value == "neu" ? TEntryRequest::Verb::Add : TEntryRequest::Verb::Remove;
    } else if (requests.empty() || !Read(requests.back(), f.Key, f.Value)) {
      return std::nullopt;
    }
  }
  for (const TEntryRequest& r : requests) {
    const bool partOfFirstRun = r.FirstRun && std::any_of(r.FirstRun->begin(), r.FirstRun->end(),
                                                          [](const auto& t) { return t.empty(); });
    if (partOfFirstRun || r.LastRun.has_value() != r.NextRun.has_value()) return std::nullopt;
  }
  return requests;
}

std::string EncodeResults(const std::vector<TRequestResult>& results) {
  Writer w;
  for (const TRequestResult& r : results) {
    w.Put("status", std::to_string(r.Status));
    w.Put("text", r.Text);
    w.Put("beschreibung", r.Description);
  }
  return std::move(w).Text();
}

std::optional<std::vector<TRequestResult>> DecodeResults(std::string_view payload) {
  const auto fields = Fields(payload);
  if (!fields || fields->size() % 3 != 0) return std::nullopt;
  std::vector<TRequestResult> results;
  for (std::size_t i = 0; i < fields->size(); i += 3) {
    const Field* f = &(*fields)[i];
    const std::optional<int> status = Number(f[0].Value);
    if (f[0].Key != "status" || f[1].Key != "text" || f[2].Key != "beschreibung" || !status ||
        *status < 0 || *status > 2)
      return std::nullopt;
    results.push_back({*status, std::string(f[1].Value), std::string(f[2].Value)});
  }
  return results;
}

std::vector<TRequestResult> ApplyRequests(schedule::TEntryList& list,
                                          const std::vector<TEntryRequest>& requests,
                                          const platform::LocalTime& now) {
  std::vector<TRequestResult> results;
  for (const TEntryRequest& r : requests)
    results.push_back(r.Action == TEntryRequest::Verb::Add ? Add(list, r, now) : Remove(list, r));
  return results;
}

void MarkNotSaved(std::vector<TRequestResult>& results, const std::string& why,
                  const std::string& tail) {
  const std::string failure =
      platform::Cp1252ToUtf8(" Die Datendatei lie\xDF sich nicht schreiben (" + why + ")" + tail);
  for (TRequestResult& r : results) {
    if (r.Status != 0) continue;
    r.Status = 1;
    r.Text += failure;
  }
}

bool AnyDone(const std::vector<TRequestResult>& results) {
  return std::any_of(results.begin(), results.end(),
                     [](const TRequestResult& r) { return r.Status == 0; });
}

}  // namespace app
