/*
 * Turns the arguments of --neu and --loeschen into requests and carries requests out wherever the
 * data file may be written at the moment. RunNew and RunDelete parse, RunParsed answers a wrong
 * call or goes on to RunEntryRequest, and from there the way leads through CarryOut to
 * CarryOutInParts. That one tries the instance lock first: if it gets it, ChangeFile reads,
 * changes, saves and mirrors in this process; if not, the encoded requests go over the channel to
 * whoever listens there. Failure texts are UTF-8, while the messages in TWrongCall are
 * Windows-1252.
 */
#include "app/terminal/changecommands.h"

#include <sys/stat.h>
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

// A bare "--" is too short to count as an option, so it can still be a description; "--x" cannot.
bool IsOption(const std::string& word) { return word.size() > 2 && word.compare(0, 2, "--") == 0; }

// No instance runs and the lock is ours: the file is changed here.
std::optional<std::vector<TRequestResult>> ChangeFile(const std::vector<TEntryRequest>& requests,
                                                      const TFileNames& names,
                                                      std::string& failure) {
  using Outcome = schedule::TEntryFileReading::Outcome;
  schedule::TEntryFileReading reading = schedule::ReadEntryFile(names.DataFileName);
  // A damaged file is refused here although --liste still shows its readable part: saving would
  // write back just that part and lose the rest.
  if (reading.Result == Outcome::Unreadable || reading.Result == Outcome::Damaged) {
    failure = Cp1252ToUtf8(reading.Result == Outcome::Damaged
                               ? "Die Datendatei ist beschädigt; nichts geändert: "_cp
                               : "Die Datendatei kann nicht gelesen werden: ") +
              names.DataFileName;
    return std::nullopt;
  }
  // Changes the list in memory and gives the results by position, so their order is that of the
  // requests.
  std::vector<TRequestResult> results =
      ApplyRequests(*reading.List, requests, platform::GetLocalTime());
  // Not written, the changed list goes with this process: nothing is done,
  // which is said once for all the requests.
  if (AnyDone(results)) {
    // A nonzero status is a failed save. Returning here also keeps MirrorUnderLock from carrying
    // changes into the calendar folder that the data file does not hold.
    if (const int16_t status = schedule::WriteEntries(*reading.List, names.DataFileName)) {
      failure = Cp1252ToUtf8("Die Datendatei ließ sich nicht schreiben ("_cp +
                             schedule::StreamErrorText(status) + "); nichts geändert: "_cp) +
                names.DataFileName;
      return std::nullopt;
    }
  }
  // The calendar folder follows what was saved, and brings in what it holds.
  MirrorUnderLock(*reading.List, names);
  // The mirror's report is not looked at: the requests are saved by now, and trouble with the
  // folder does not alter their results.
  return results;
}

// A parsed request carried out, or the wrong call answered.
int RunParsed(const std::variant<TEntryRequest, TWrongCall>& parsed, const TTerminalCall& call) {
  if (const auto* wrong = std::get_if<TWrongCall>(&parsed))
    return WrongCall(wrong->Message, call.Program, call.Err);
  return RunEntryRequest(std::get<TEntryRequest>(parsed), call.Names, call.Program, call.Out,
                         call.Err);
}

// Waits 50 ms between two tries. A signal may end the sleep early, which does no harm because the
// caller measures its waiting time by the clock and not by the number of rounds.
void Pause() {
  const timespec pause{0, 50 * 1000 * 1000};
  nanosleep(&pause, nullptr);
}

}  // namespace

// Walks the words after the description: an option, then as many values as its Words says. For
// Pause --nachricht Text --abstand 2 stunden, i is 1 at --nachricht, one value moves it to 2 and
// the loop to 3; --abstand takes two values, i becomes 5, and the loop ends at 6.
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
    // An option that exists but is not Typed gets the same answer as an unknown one.
    if (!option || !option->Typed)
      return TWrongCall{"Unbekannte Angabe zu --neu: " + QuotedUtf8AsCp1252(name)};
    // Compares table rows, not spellings. The Kind test is needed besides, because --programm and
    // --nachricht are different rows that exclude each other.
    if (std::find(seen.begin(), seen.end(), option) != seen.end() || (option->Kind && kindGiven))
      return TWrongCall{option->Kind ? "Nur eines von --programm und --nachricht geht."
                                     : "Doppelte Angabe: " + name};
    seen.push_back(option);
    const std::size_t values = option->Words;
    // The left side is the number of words still following; it cannot wrap around because i is
    // below the size. The test has to come before the span is built, which would otherwise reach
    // past the end of the arguments.
    if (arguments.size() - i - 1 < values)
      return TWrongCall{"Nach " + name + " fehlt " + (values == 2 ? "N EINHEIT" : "ein Wert") +
                        "."};
    kindGiven = kindGiven || option->Kind;
    const std::span<const std::string> words(arguments.data() + i + 1, values);
    // Values are taken by count, so a message text that begins with "--" arrives here as a value
    // and not as the next option. Read fills the form or returns the text of its refusal.
    if (auto refusal = option->Read(r.Form, words)) return TWrongCall{std::move(*refusal)};
    i += values;
  }
  if (!kindGiven) return TWrongCall{"--neu braucht --programm BEFEHL oder --nachricht TEXT."};
  return r;
}

// Unlike --neu, this takes a description that begins with "--", so that an entry of such a name
// can still be deleted. The option table lets any number of values through, hence the count here.
std::variant<TEntryRequest, TWrongCall> ParseDeletion(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1) return TWrongCall{"--loeschen braucht genau eine Beschreibung."};
  TEntryRequest r;
  r.Action = TEntryRequest::Verb::Remove;
  r.Form.Description = arguments[0];
  return r;
}

namespace {

// Why nobody answers at `channel` while the lock is held, for the terminal:
// a running instance without a channel, or (no socket there) perhaps another
// command that changes the file.
std::string NoChannelText(const std::string& channel) {
  const std::string tail = Cp1252ToUtf8("); die Änderung verfällt ungetan."_cp);
  // Starts zeroed, so that a path where lstat finds nothing reads as no socket in the text below.
  // lstat does not follow a link, which lets a link in the socket's place be named as one.
  struct stat st {};
  if (!channel.empty() && (lstat(channel.c_str(), &st) != 0 || S_ISSOCK(st.st_mode))) {
    return Cp1252ToUtf8(
               platform::Program().Name +
               " oder ein anderer Aufruf hält die Datendatei, doch kein Kanal antwortet ("_cp) +
           (S_ISSOCK(st.st_mode) ? "niemand hört an " : "kein Socket unter ") + channel + tail;
  }
  // The empty path is asked about first: lstat was not called for it, and st says nothing.
  const std::string why =
      channel.empty()       ? Cp1252ToUtf8("sein Pfad wäre zu lang für einen Socket"_cp)
      : S_ISDIR(st.st_mode) ? "an seiner Stelle liegt ein Verzeichnis: " + channel
      : S_ISLNK(st.st_mode) ? "an seiner Stelle liegt ein Verweis: " + channel
                            : "an seiner Stelle liegt eine Datei: " + channel;
  return Cp1252ToUtf8(platform::Program().Name + " läuft, hat aber keinen Kanal für Befehle ("_cp) +
         why + tail;
}

// Something that is no socket where the channel's socket belongs.
bool InTheChannelsPlace(const std::string& channel) {
  // A missing path gives false: an instance that is just starting may still create its socket
  // there, so the caller goes on waiting.
  struct stat st {};
  return lstat(channel.c_str(), &st) == 0 && !S_ISSOCK(st.st_mode);
}

// The requests from `first` on that fit into one message, at least one.
std::size_t PartEnd(const std::vector<TEntryRequest>& requests, std::size_t first) {
  // Adds up the requests as encoded one by one. If three of them take 40 percent of the limit
  // each, the third would bring 120 percent and the part ends after two. The test end > first lets
  // a single oversized request through as a part of its own; without it the caller's loop would
  // not advance.
  std::size_t size = 0, end = first;
  while (end < requests.size()) {
    size += EncodeRequests({requests[end]}).size();
    if (size > platform::kMaxChannelRequest && end > first) break;
    ++end;
  }
  return end;
}

}  // namespace

TCarriedOut CarryOutInParts(const std::vector<TEntryRequest>& requests, const TFileNames& names) {
  TCarriedOut done;
  // The lock's directory, as the desktop instance makes it.
  platform::MakeDirectories(names.LockFileName.substr(0, names.LockFileName.rfind('/') + 1));
  const std::string channel = ChannelPathOf(names);
  const std::string notAnswering =
      Cp1252ToUtf8(platform::Program().Name +
                   " läuft, antwortet aber nicht; die Änderung verfällt ungetan. Kanal: "_cp) +
      channel;
  // More than one message holds goes in parts, each carried out as a whole.
  for (std::size_t first = 0; first < requests.size();) {
    const std::size_t end = PartEnd(requests, first);
    const std::vector<TEntryRequest> part(requests.begin() + static_cast<std::ptrdiff_t>(first),
                                          requests.begin() + static_cast<std::ptrdiff_t>(end));
    const std::string payload = EncodeRequests(part);
    if (payload.size() > platform::kMaxChannelRequest) {
      // One entry that no message holds: the dialog would refuse it too.
      done.Results.push_back({2, "Der Eintrag ist zu lang, um ihn zu übergeben.", {}});
      first = end;
      continue;
    }
    // The time is counted anew for each part, so a long import may take more than kAnswerTimeoutMs
    // as a whole.
    const long long start = platform::ChannelClockMs();
    std::optional<std::vector<TRequestResult>> results;
    // An instance that starts holds the lock a moment before it listens,
    // and another command may hold it for its change: both are waited for.
    while (!results && done.Failure.empty()) {
      {
        // Tried again in each round, since the holder may have finished meanwhile. The inner block
        // ends this attempt before the exchange begins.
        const platform::InstanceLock lock(names.LockFileName);
        if (lock.Held()) {
          // With the lock in hand the message limit no longer matters, so everything from first on
          // is done in one go. An instance may quit between two parts: what it answered stays in
          // Results and the rest is appended behind it.
          const std::vector<TEntryRequest> rest(
              requests.begin() + static_cast<std::ptrdiff_t>(first), requests.end());
          auto changed = ChangeFile(rest, names, done.Failure);
          if (changed) done.Results.insert(done.Results.end(), changed->begin(), changed->end());
          return done;
        }
      }
      // What remains of the wait becomes the timeout of the exchange: after 1200 ms, 3800 are
      // left. At zero or below nothing is sent, and the NoListener case below ends the loop with a
      // failure.
      const long long left = kAnswerTimeoutMs - (platform::ChannelClockMs() - start);
      std::string reply;
      const platform::ExchangeResult result =
          left > 0 && !channel.empty()
              ? platform::Exchange(channel, payload, static_cast<int>(left), reply)
              : platform::ExchangeResult::NoListener;
      switch (result) {
        case platform::ExchangeResult::Answered:
          // Results belong to the requests by position, so a reply with another number of results
          // cannot be assigned and counts as not understood.
          results = DecodeResults(reply);
          if (!results || results->size() != part.size())
            done.Failure = Cp1252ToUtf8(platform::Program().Name +
                                        " hat keine verständliche Antwort gegeben."_cp);
          break;
        case platform::ExchangeResult::Stranger:
          done.Failure = "Der Kanal " + channel + std::string(" gehört einem anderen Benutzer.");
          break;
        case platform::ExchangeResult::NoAnswer:
          done.Failure = notAnswering;
          break;
        // The wait ends here too: handing over again a change that was accepted could carry it out
        // twice.
        case platform::ExchangeResult::Unconfirmed:
          done.Failure = Cp1252ToUtf8(
              platform::Program().Name +
              " hat die Änderung angenommen, aber nicht bestätigt; ob sie gilt, zeigt --liste."_cp);
          break;
        case platform::ExchangeResult::NoListener:
          // Nothing will listen there (an instance never replaces what is no
          // socket), or nothing has for the whole wait.
          if (channel.empty() || left <= 0 || InTheChannelsPlace(channel))
            done.Failure = NoChannelText(channel);
          else
            Pause();
          break;
      }
    }
    // The loop ends with a failure or with one result for each request of the part. This return
    // has to stand before results is dereferenced, which may be empty after a failure.
    if (!done.Failure.empty()) return done;
    done.Results.insert(done.Results.end(), results->begin(), results->end());
    first = end;
  }
  return done;
}

// All or nothing for the caller: after a failure the results of parts already done are dropped
// too. Who needs to know how far it came calls CarryOutInParts.
std::optional<std::vector<TRequestResult>> CarryOut(const std::vector<TEntryRequest>& requests,
                                                    const TFileNames& names, std::string& failure) {
  TCarriedOut done = CarryOutInParts(requests, names);
  if (!done.Failure.empty()) {
    failure = std::move(done.Failure);
    return std::nullopt;
  }
  return std::move(done.Results);
}

int RunEntryRequest(const TEntryRequest& request, const TFileNames& names,
                    const std::string& program, std::ostream& out, std::ostream& err) {
  std::string failure;
  const auto results = CarryOut({request}, names, failure);
  if (!results) {
    err << program << ": " << failure << '\n';
    return 1;
  }
  // The conditional binds weaker than <<, so the program's name belongs to the error branch alone.
  // Both branches yield a stream, to which the text is then written.
  const TRequestResult& r = results->front();
  (r.Status == 0 ? out : err << program << ": ") << r.Text << '\n';
  return r.Status;
}

int RunNew(const TTerminalCall& call) { return RunParsed(ParseNewEntry(call.Values), call); }

int RunDelete(const TTerminalCall& call) { return RunParsed(ParseDeletion(call.Values), call); }

}  // namespace app
