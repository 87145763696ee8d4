#include "app/terminal/changecommands.h"

#include <time.h>

#include <algorithm>
#include <ostream>
#include <span>

#include "app/common/entryoptions.h"
#include "app/terminal/foldercommands.h"
#include "platform/core/channel.h"
#include "platform/core/clock.h"
#include "platform/core/codepage.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/instancelock.h"
#include "platform/core/paths.h"
#include "platform/core/program.h"
#include "schedule/datafile.h"
#include "schedule/objectstream.h"

namespace app {
namespace {

using platform::Cp1252ToUtf8;

bool IsOption(const std::string& word) { return word.size() > 2 && word.compare(0, 2, "--") == 0; }

// No instance runs and the lock is ours: the file is changed here.
std::optional<std::vector<TRequestResult>> ChangeFile(const std::vector<TEntryRequest>& requests,
                                                      const TFileNames& names,
                                                      std::string& failure) {
  using Outcome = schedule::TEntryFileReading::Outcome;
  schedule::TEntryFileReading reading = schedule::ReadEntryFile(names.DataFileName);
  if (reading.Result == Outcome::Unreadable || reading.Result == Outcome::Damaged) {
    failure = Cp1252ToUtf8(reading.Result == Outcome::Damaged
                               ? "Die Datendatei ist beschädigt; nichts geändert: "_cp
                               : "Die Datendatei kann nicht gelesen werden: ") +
              names.DataFileName;
    return std::nullopt;
  }
  std::vector<TRequestResult> results =
      ApplyRequests(*reading.List, requests, platform::GetLocalTime());
  if (AnyDone(results)) {
    if (const int16_t status = schedule::WriteEntries(*reading.List, names.DataFileName)) {
      MarkNotSaved(results, schedule::StreamErrorText(status), ".");
      return results;
    }
  }
  // The calendar folder follows what was saved, and brings in what it holds.
  MirrorUnderLock(*reading.List, names);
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
  r.Form.Description = arguments[0];
  bool kindGiven = false;
  std::vector<const TFormOption*> seen;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    const TFormOption* option = FindFormOption(name);
    if (!option || !option->Typed)
      return TWrongCall{"Unbekannte Angabe zu --neu: " + QuotedUtf8AsCp1252(name)};
    if (std::find(seen.begin(), seen.end(), option) != seen.end() || (option->Kind && kindGiven))
      return TWrongCall{option->Kind ? "Nur eines von --programm und --nachricht geht."
                                     : "Doppelte Angabe: " + name};
    seen.push_back(option);
    const std::size_t values = option->Words;
    if (arguments.size() - i - 1 < values)
      return TWrongCall{"Nach " + name + " fehlt " + (values == 2 ? "N EINHEIT" : "ein Wert") +
                        "."};
    kindGiven = kindGiven || option->Kind;
    const std::span<const std::string> words(arguments.data() + i + 1, values);
    if (auto refusal = option->Read(r.Form, words)) return TWrongCall{std::move(*refusal)};
    i += values;
  }
  if (!kindGiven) return TWrongCall{"--neu braucht --programm BEFEHL oder --nachricht TEXT."};
  return r;
}

std::variant<TEntryRequest, TWrongCall> ParseDeletion(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1) return TWrongCall{"--loeschen braucht genau eine Beschreibung."};
  TEntryRequest r;
  r.Action = TEntryRequest::Verb::Remove;
  r.Form.Description = arguments[0];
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
      Cp1252ToUtf8(platform::Program().Name +
                   " läuft, antwortet aber nicht; die Änderung verfällt ungetan. Kanal: "_cp) +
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
            Cp1252ToUtf8(platform::Program().Name + " hat keine verständliche Antwort gegeben."_cp);
        return std::nullopt;
      }
      case platform::ExchangeResult::Stranger:
        failure = "Der Kanal " + channel + std::string(" gehört einem anderen Benutzer.");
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
