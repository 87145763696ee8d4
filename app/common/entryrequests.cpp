/*
 * Turns requests to add or remove entries, and their results, into bytes and back, and carries the
 * requests out on an entry list. The values of a form travel under the names of the form option
 * table, which both directions use. ApplyRequests yields one result for each request, in the same
 * order. After a failed save MarkNotSaved turns the successes into failures, and SplitNotSaved
 * takes such a text apart again. A result's Text is UTF-8, while its Description is Windows-1252.
 */
#include "app/common/entryrequests.h"

#include <algorithm>
#include <cstdint>
#include <variant>

#include "app/common/entryoptions.h"
#include "forms/entrylogic.h"
#include "platform/core/codepage.h"
#include "platform/core/cp1252literal.h"
#include "schedule/entrylist.h"

namespace app {
namespace {

// A message is a row of fields, each a key and a value with their lengths
// (32 bits, little-endian) before them; "verb" or "status" opens each item.
class Writer {
 public:
  // The lengths go first, so a value may hold any byte, NUL included. Put("verb", "neu") writes 4,
  // "verb", 3, "neu": 4 + 4 + 4 + 3 = 15 bytes.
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

// Views into the payload, which must outlive the fields.
struct Field {
  std::string_view Key, Value;
};

std::optional<std::vector<Field>> Fields(std::string_view payload) {
  std::vector<Field> fields;
  const auto take = [&payload](std::string_view& part) {
    if (payload.size() < 4) return false;
    uint32_t n = 0;
    // The step through unsigned char keeps a byte of 0x80 or more from being sign-extended into
    // the upper bits.
    for (int i = 0; i < 4; ++i)
      n |= static_cast<uint32_t>(static_cast<unsigned char>(payload[i])) << (8 * i);
    payload.remove_prefix(4);
    // Needed because substr would quietly cut a length that runs past the end, and a truncated
    // message would pass as whole.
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

// An option's words as one value: a word of the command line holds no NUL.
constexpr char kWordBreak = '\0';

std::string Joined(const std::vector<std::string>& words) {
  std::string value;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) value += kWordBreak;
    value += words[i];
  }
  return value;
}

// A single word is passed on whole, without looking for breaks. With more, the number of parts can
// differ from `words`, so Read compares them. "5", NUL, "tage" gives "5" and "tage".
std::vector<std::string> Split(std::string_view value, std::size_t words) {
  if (words == 0) return {};
  if (words == 1) return {std::string(value)};
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = value.find(kWordBreak, start);
    parts.emplace_back(value.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool Read(forms::TEntryForm& form, std::string_view key, std::string_view value) {
  if (key == "beschreibung") {
    form.Description = value;
    return true;
  }
  const TFormOption* option = FindFormOption(key);
  // An option without words must come with an empty value, since Split would drop whatever stood
  // there.
  if (!option || (option->Words == 0 && !value.empty())) return false;
  const std::vector<std::string> words = Split(value, option->Words);
  return words.size() == option->Words && !option->Read(form, words);
}

// A description (Windows-1252) in German quotes, for a result in UTF-8.
std::string QuotedCp1252AsUtf8(const std::string& cp1252) {
  return platform::Cp1252ToUtf8("„"_cp + cp1252 + "“"_cp);
}

TRequestResult Add(schedule::TEntryList& list, const forms::TEntryForm& form,
                   const platform::LocalTime& now) {
  const auto taken = [&list](const std::string& d) {
    return list.FindByDescription(d) || list.FindHeldOut(d);
  };
  auto accepted = forms::AcceptEntryForm(form, now, taken);
  if (const auto* refusal = std::get_if<forms::TEntryRefusal>(&accepted))
    return {2, refusal->Utf8(), {}};
  std::unique_ptr<schedule::TEntry> entry =
      std::move(std::get<std::unique_ptr<schedule::TEntry>>(accepted));
  // Copied first, because the entry is given away to Append and both results below still name it.
  const std::string description = entry->Description;
  if (!list.Append(std::move(entry))) {
    return {1,
            std::string("Die Liste ist voll: kein Platz für ") + QuotedCp1252AsUtf8(description),
            {}};
  }
  return {0, std::string("Hinzugefügt: ") + QuotedCp1252AsUtf8(description), description};
}

TRequestResult Remove(schedule::TEntryList& list, const forms::TEntryForm& form) {
  const std::string description = platform::Utf8ToCp1252(form.Description);
  // Asked before the removal, so that an entry being edited is reported and left alone.
  if (list.FindHeldOut(description)) {
    return {1,
            "Der Eintrag " + QuotedCp1252AsUtf8(description) +
                std::string(" wird gerade geändert und bleibt, wie er ist."),
            {}};
  }
  if (!list.RemoveByDescription(description))
    return {1, "Kein Eintrag " + QuotedCp1252AsUtf8(description) + " vorhanden.", {}};
  return {0, std::string("Gelöscht: ") + QuotedCp1252AsUtf8(description), description};
}

}  // namespace

std::string EncodeRequests(const std::vector<TEntryRequest>& requests) {
  Writer w;
  for (const TEntryRequest& r : requests) {
    w.Put("verb", r.Action == TEntryRequest::Verb::Add ? "neu" : "loeschen");
    w.Put("beschreibung", r.Form.Description);
    // A removal is identified by its description alone, so no option follows.
    if (r.Action == TEntryRequest::Verb::Remove) continue;
    for (const TFormOption& option : kFormOptions)
      if (const auto words = option.Write(r.Form)) w.Put(option.Name, Joined(*words));
  }
  return std::move(w).Text();
}

// One unknown key, bad value or field ahead of the first verb refuses the whole payload, so no
// part of a half-understood message is applied. An empty payload is refused too, whereas
// DecodeResults reads it as no results.
std::optional<std::vector<TEntryRequest>> DecodeRequests(std::string_view payload) {
  const auto fields = Fields(payload);
  if (!fields || fields->empty()) return std::nullopt;
  std::vector<TEntryRequest> requests;
  for (const Field& f : *fields) {
    if (f.Key == "verb") {
      if (f.Value != "neu" && f.Value != "loeschen") return std::nullopt;
      requests.emplace_back().Action =
          f.Value == "neu" ? TEntryRequest::Verb::Add : TEntryRequest::Verb::Remove;
    } else if (requests.empty() || !Read(requests.back().Form, f.Key, f.Value)) {
      return std::nullopt;
    }
  }
  for (const TEntryRequest& r : requests)
    if (r.Form.LastRun.has_value() != r.Form.NextRun.has_value()) return std::nullopt;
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
  // Each result is exactly three fields in a fixed order; the test also keeps f[1] and f[2] inside
  // the vector.
  if (!fields || fields->size() % 3 != 0) return std::nullopt;
  std::vector<TRequestResult> results;
  for (std::size_t i = 0; i < fields->size(); i += 3) {
    const Field* f = &(*fields)[i];
    const std::optional<int> status = ChannelNumber(f[0].Value);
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
  // Each request sees the list as the earlier ones left it, so removing "A" and then adding a new
  // "A" can succeed in one go.
  for (const TEntryRequest& r : requests)
    results.push_back(r.Action == TEntryRequest::Verb::Add ? Add(list, r.Form, now)
                                                           : Remove(list, r.Form));
  return results;
}

namespace {

// Starts with the blank that parts it from the result's own text and ends with an open bracket,
// which MarkNotSaved closes after the reason.
constexpr std::string_view kNotSaved = " Die Datendatei ließ sich nicht schreiben ("_cp_sv;

}  // namespace

void MarkNotSaved(std::vector<TRequestResult>& results, const std::string& why,
                  const std::string& tail) {
  const std::string failure = platform::Cp1252ToUtf8(std::string(kNotSaved) + why + ")" + tail);
  for (TRequestResult& r : results) {
    // Requests that had already failed keep their own reason.
    if (r.Status != 0) continue;
    r.Status = 1;
    r.Text += failure;
  }
}

std::optional<TNotSaved> SplitNotSaved(const TRequestResult& result) {
  const std::string mark = platform::Cp1252ToUtf8(kNotSaved);
  const std::size_t at = result.Text.find(mark);
  // Add and Remove fill in Description only on success, so status 1 with a description points to a
  // result that MarkNotSaved changed.
  if (result.Status != 1 || result.Description.empty() || at == std::string::npos)
    return std::nullopt;
  // The + 1 skips the mark's leading blank, so the second part starts with its first word.
  return TNotSaved{result.Text.substr(0, at), result.Text.substr(at + 1)};
}

// After MarkNotSaved no result has status 0 any more, so the answer depends on whether this is
// asked before or after it.
bool AnyDone(const std::vector<TRequestResult>& results) {
  return std::any_of(results.begin(), results.end(),
                     [](const TRequestResult& r) { return r.Status == 0; });
}

}  // namespace app
