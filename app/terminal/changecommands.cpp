#include "app/terminal/changecommands.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <ostream>

#include "platform/core/channel.h"
#include "platform/core/clock.h"
#include "platform/core/codepage.h"
#include "platform/core/instancelock.h"
#include "platform/core/paths.h"
#include "platform/core/program.h"
#include "schedule/datafile.h"
#include "schedule/objectstream.h"

namespace app {
namespace {

using platform::Cp1252ToUtf8;

constexpr std::array<const char*, 6> kUnitNames = {"einmalig", "minuten", "stunden",
                                                   "tage",     "monate",  "jahre"};
constexpr std::array<const char*, 7> kDayNames = {"mo", "di", "mi", "do", "fr", "sa", "so"};

// The options of --neu and how many values follow each.
struct OptionValues {
  const char* Name;
  std::size_t Values;
};
constexpr OptionValues kNewEntryOptions[] = {
    {"--programm", 1}, {"--nachricht", 1}, {"--erste", 1},           {"--abstand", 2},
    {"--tage", 1},     {"--nachholen", 1}, {"--nicht-als-symbol", 0}};

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The index of `word` (case ignored) in `names`, or -1.
template <std::size_t N>
int IndexOf(const std::array<const char*, N>& names, const std::string& word) {
  const auto found = std::find(names.begin(), names.end(), Lower(word));
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

// A value as typed (UTF-8) in quotes, for a message in Windows-1252.
// Appended, not "\"" + text: GCC 12 at -O3 (a Release build) takes that
// for an overlapping copy (-Wrestrict, a false alarm).
std::string QuotedUtf8AsCp1252(const std::string& utf8) {
  std::string quoted = "\"";
  quoted += platform::Utf8ToCp1252(utf8);
  quoted += '"';
  return quoted;
}

// "TT.MM.JJJJ HH:MM" into day, month, year, hour, minute; each part is then
// checked as the dialog checks its field.
std::optional<std::array<std::string, 5>> SplitFirstRun(const std::string& text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string::npos) return std::nullopt;
  const std::string date = text.substr(0, blank);
  const std::string time = text.substr(text.find_first_not_of(' ', blank));
  const std::size_t dot1 = date.find('.');
  const std::size_t dot2 = dot1 == std::string::npos ? dot1 : date.find('.', dot1 + 1);
  const std::size_t colon = time.find(':');
  if (dot2 == std::string::npos || date.find('.', dot2 + 1) != std::string::npos ||
      colon == std::string::npos)
    return std::nullopt;
  std::array<std::string, 5> parts = {date.substr(0, dot1), date.substr(dot1 + 1, dot2 - dot1 - 1),
                                      date.substr(dot2 + 1), time.substr(0, colon),
                                      time.substr(colon + 1)};
  for (const std::string& p : parts)
    if (p.empty() || p.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return parts;
}

std::optional<std::array<bool, 7>> SplitDays(const std::string& text) {
  std::array<bool, 7> days{};
  if (text.empty()) return days;  // no weekday at all, as the dialog allows
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const int day = IndexOf(kDayNames, text.substr(start, comma - start));
    if (day < 0) return std::nullopt;
    days[static_cast<std::size_t>(day)] = true;
    start = comma + 1;
  }
  return days;
}

bool IsOption(const std::string& word) { return word.size() > 2 && word.compare(0, 2, "--") == 0; }

// No instance runs and the lock is ours: the file is changed here.
std::optional<std::vector<TRequestResult>> ChangeFile(const std::vector<TEntryRequest>& requests,
                                                      const TFileNames& names,
                                                      std::string& failure) {
  using Outcome = schedule::TEntryFileReading::Outcome;
  schedule::TEntryFileReading reading = schedule::ReadEntryFile(names.DataFileName);
  if (reading.Result == Outcome::Unreadable || reading.Result == Outcome::Damaged) {
    failure = Cp1252ToUtf8(reading.Result == Outcome::Damaged
                               ? "Die Datendatei ist besch\xE4"
                                 "digt; nichts ge\xE4ndert: "
                               : "Die Datendatei kann nicht gelesen werden: ") +
              names.DataFileName;
    return std::nullopt;
  }
  std::vector<TRequestResult> results =
      ApplyRequests(*reading.List, requests, platform::GetLocalTime());
  if (AnyDone(results)) {
    if (const int16_t status = schedule::WriteEntries(*reading.List, names.DataFileName))
      MarkNotSaved(results, schedule::StreamErrorText(status), ".");
  }
  return results;
}

// A parsed request carried out, or the wrong call answered.
int RunParsed(const std::variant<TEntryRequest, TWrongCall>& parsed, const TTerminalCall& call) {
  if (const auto* wrong = std::get_if<TWrongCall>(&parsed))
    return WrongCall(wrong->Message, call.Program, call.Err);
  return RunEntryRequest(std::get<TEntryRequest>(parsed), call.Names, call.Program, call.Out,
                         call.Err);
}

void Pause() {
  const timespec pause{0, 50 * 1000 * 1000};
  nanosleep(&pause, nullptr);
}

}  // namespace

std::variant<TEntryRequest, TWrongCall> ParseNewEntry(const std::vector<std::string>& arguments) {
  TEntryRequest r;
  if (arguments.empty() || IsOption(arguments[0]))
    return TWrongCall{"Nach --neu fehlt die Beschreibung (auch \"\" ist eine)."};
  r.Description = arguments[0];
  bool kindGiven = false;
  std::vector<std::string> seen;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    const bool program = option == "--programm", message = option == "--nachricht";
    const auto* known = std::find_if(std::begin(kNewEntryOptions), std::end(kNewEntryOptions),
                                     [&option](const OptionValues& o) { return option == o.Name; });
    if (known == std::end(kNewEntryOptions))
      return TWrongCall{"Unbekannte Angabe zu --neu: " + QuotedUtf8AsCp1252(option)};
    const std::size_t values = known->Values;
    if (std::find(seen.begin(), seen.end(), option) != seen.end() ||
        ((program || message) && kindGiven))
      return TWrongCall{program || message ? "Nur eines von --programm und --nachricht geht."
                                           : "Doppelte Angabe: " + option};
    seen.push_back(option);
    if (arguments.size() - i - 1 < values)
      return TWrongCall{"Nach " + option + " fehlt " + (values == 2 ? "N EINHEIT" : "ein Wert") +
                        "."};
    const std::string& value = values > 0 ? arguments[i + 1] : option;
    if (program || message) {
      kindGiven = true;
      r.IsMessage = message;
      r.Command = value;
    } else if (option == "--erste") {
      r.FirstRun = SplitFirstRun(value);
      if (!r.FirstRun)
        return TWrongCall{"Keine Zeitangabe TT.MM.JJJJ HH:MM: " + QuotedUtf8AsCp1252(value)};
    } else if (option == "--abstand") {
      r.Count = value;
      const int unit = IndexOf(kUnitNames, arguments[i + 2]);
      if (unit < 0) {
        return TWrongCall{"Keine Einheit (einmalig, minuten, stunden, tage, monate, jahre): " +
                          QuotedUtf8AsCp1252(arguments[i + 2])};
      }
      r.Unit = unit;
    } else if (option == "--tage") {
      r.Days = SplitDays(value);
      if (!r.Days)
        return TWrongCall{"Keine Wochentage (Mo,Di,Mi,Do,Fr,Sa,So): " + QuotedUtf8AsCp1252(value)};
    } else if (option == "--nachholen") {
      const int mode = IndexOf(kCatchUpNames, value);
      if (mode < 0)
        return TWrongCall{"Nachholen: alle, letzte oder keine, nicht " + QuotedUtf8AsCp1252(value)};
      r.CatchUpMode = static_cast<TEntryRequest::CatchUp>(mode);
    } else {
      r.NotMinimized = true;
    }
    i += values;
  }
  if (!kindGiven) return TWrongCall{"--neu braucht --programm BEFEHL oder --nachricht TEXT."};
  return r;
}

std::variant<TEntryRequest, TWrongCall> ParseDeletion(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1) return TWrongCall{"--loeschen braucht genau eine Beschreibung."};
  TEntryRequest r;
  r.Action = TEntryRequest::Verb::Remove;
  r.Description = arguments[0];
  return r;
}

std::optional<std::vector<TRequestResult>> CarryOut(const std::vector<TEntryRequest>& requests,
                                                    const TFileNames& names, std::string& failure) {
  // The lock's directory, as the desktop instance makes it.
  platform::MakeDirectories(names.LockFileName.substr(0, names.LockFileName.rfind('/') + 1));
  const std::string channel = ChannelPathOf(names);
  const std::string payload = EncodeRequests(requests);
  const long long start = platform::ChannelClockMs();
  const auto elapsedMs = [start] { return platform::ChannelClockMs() - start; };
  const std::string notAnswering =
      Cp1252ToUtf8(
          platform::Program().Name +
          " l\xE4uft, antwortet aber nicht; die \xC4nderung verf\xE4llt ungetan. Kanal: ") +
      channel;
  // An instance that starts holds the lock a moment before it listens, and
  // another command may hold it for its change: both are waited for.
  for (;;) {
    {
      const platform::InstanceLock lock(names.LockFileName);
      if (lock.Held()) return ChangeFile(requests, names, failure);
    }
    const long long left = kAnswerTimeoutMs - elapsedMs();
    std::string reply;
    const platform::ExchangeResult result =
        left > 0 ? platform::Exchange(channel, payload, static_cast<int>(left), reply)
                 : platform::ExchangeResult::NoAnswer;
    switch (result) {
      case platform::ExchangeResult::Answered: {
        auto results = DecodeResults(reply);
        if (results && results->size() == requests.size()) return results;
        failure =
            Cp1252ToUtf8(platform::Program().Name + " hat keine verst\xE4ndliche Antwort gegeben.");
        return std::nullopt;
      }
      case platform::ExchangeResult::Stranger:
        failure = "Der Kanal " + channel + Cp1252ToUtf8(" geh\xF6rt einem anderen Benutzer.");
        return std::nullopt;
      case platform::ExchangeResult::NoAnswer:
        failure = notAnswering;
        return std::nullopt;
      case platform::ExchangeResult::NoListener:
        break;
    }
    Pause();
  }
}

int RunEntryRequest(const TEntryRequest& request, const TFileNames& names,
                    const std::string& program, std::ostream& out, std::ostream& err) {
  std::string failure;
  const auto results = CarryOut({request}, names, failure);
  if (!results) {
    err << program << ": " << failure << '\n';
    return 1;
  }
  const TRequestResult& r = results->front();
  (r.Status == 0 ? out : err << program << ": ") << r.Text << '\n';
  return r.Status;
}

int RunNew(const TTerminalCall& call) { return RunParsed(ParseNewEntry(call.Values), call); }

int RunDelete(const TTerminalCall& call) { return RunParsed(ParseDeletion(call.Values), call); }

}  // namespace app
