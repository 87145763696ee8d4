/*
 * Follows a change to the entry list from the words of a call to the data file. ParseNewEntry and
 * ParseDeletion turn words into a request or a wrong call, the encoders and decoders carry
 * requests and results over the channel, ApplyRequests changes a list and answers each request,
 * and CarryOut and RunEntryRequest do the whole from outside a desktop instance. In the results
 * checked here status 0 means done, 1 not carried out and 2 a new entry refused. Tests that touch
 * the disk need their Home before they ask for file names.
 */
#include "app/terminal/changecommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/common/entryoptions.h"
#include "app/common/entryrequests.h"
#include "app/parsed_request.h"
#include "platform/core/clock.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/instancelock.h"
#include "platform/core/paths.h"
#include "schedule/datafile.h"
#include "schedule/entrylist.h"
#include "support/file_faults.h"
#include "support/home.h"
#include "support/temp_dir.h"

namespace {

using app::TEntryRequest;
using app::TRequestResult;
using app::TWrongCall;
using testing::HasSubstr;
using namespace std::string_literals;
using Words = std::vector<std::string>;

using testrun::Parsed;

// Parsing records what was typed and fills in nothing: options left out stay unset, and
// ApplyRequests supplies the defaults later.
TEST(ScheduleCommands, NewEntryOptions) {
  const TEntryRequest plain = Parsed({"Pause", "--nachricht", "Mittag"});
  EXPECT_EQ(plain.Form.Description, "Pause");
  EXPECT_EQ(plain.Form.Command, "Mittag");
  EXPECT_TRUE(plain.Form.IsMessage);
  EXPECT_FALSE(plain.Form.FirstRun || plain.Form.Count || plain.Form.Unit || plain.Form.Days ||
               plain.Form.CatchUpMode);
  EXPECT_FALSE(plain.Form.NotMinimized);

  // The description may be empty, options come in any order, weekdays in any case, and two spaces
  // between date and time do no harm.
  const TEntryRequest full = Parsed({"", "--tage", "mo,Fr,SO", "--programm", "xclock -digital",
                                     "--erste", "1.2.2027  7:05", "--abstand", "90", "Minuten",
                                     "--nachholen", "keine", "--nicht-als-symbol"});
  EXPECT_EQ(full.Form.Description, "");
  EXPECT_EQ(full.Form.Command, "xclock -digital");
  EXPECT_FALSE(full.Form.IsMessage);
  // Day, month, year, hour and minute stay text exactly as typed: "05" keeps its zero and "7"
  // gains none.
  EXPECT_EQ(full.Form.FirstRun, (std::array<std::string, 5>{"1", "2", "2027", "7", "05"}));
  EXPECT_EQ(full.Form.Count, "90");
  EXPECT_EQ(full.Form.Unit, 1);
  // Index 0 is Monday, so mo, Fr and SO set 0, 4 and 6.
  EXPECT_EQ(full.Form.Days, (std::array<bool, 7>{true, false, false, false, true, false, true}));
  EXPECT_EQ(full.Form.CatchUpMode, forms::TEntryForm::CatchUp::None);
  EXPECT_TRUE(full.Form.NotMinimized);
  // An empty list is a value of its own, seven times false. It differs from leaving --tage out,
  // which ends in all seven weekdays.
  EXPECT_EQ(Parsed({"P", "--nachricht", "x", "--tage", ""}).Form.Days, (std::array<bool, 7>{}))
      << "no weekday, as the dialog allows";
  EXPECT_EQ(Parsed({"P", "--nachricht", "x", "--abstand", "0", "einmalig"}).Form.Count, "0")
      << "the number is the checks' business";
}

TEST(ScheduleCommands, WrongCallsOfNewAndDelete) {
  struct Case {
    Words Arguments;
    const char* Message;
  };
  // A first word that is an option does not count as the description. Giving --programm twice gets
  // the same answer as mixing it with --nachricht. An empty piece in a weekday list ("Mo,") is
  // wrong, although a wholly empty list is allowed.
  const Case cases[] = {
      {{}, "Nach --neu fehlt die Beschreibung"},
      {{"--programm", "x"}, "Nach --neu fehlt die Beschreibung"},
      {{"P"}, "--neu braucht --programm BEFEHL oder --nachricht TEXT."},
      {{"P", "--programm"}, "Nach --programm fehlt ein Wert."},
      {{"P", "--programm", "a", "--nachricht", "b"}, "Nur eines von --programm und --nachricht"},
      {{"P", "--programm", "a", "--programm", "b"}, "Nur eines von"},
      {{"P", "--nachricht", "a", "--tage", "Mo", "--tage", "Di"}, "Doppelte Angabe: --tage"},
      {{"P", "--nachricht", "a", "--abstand", "2"}, "Nach --abstand fehlt N EINHEIT."},
      {{"P", "--nachricht", "a", "--abstand", "2", "wochen"}, "Keine Einheit"},
      {{"P", "--nachricht", "a", "--erste", "21.12.2026"}, "Keine Zeitangabe TT.MM.JJJJ HH:MM"},
      {{"P", "--nachricht", "a", "--erste", "21-12-2026 10:00"}, "Keine Zeitangabe"},
      {{"P", "--nachricht", "a", "--erste", "21.12.2026 10:00:30"}, "Keine Zeitangabe"},
      {{"P", "--nachricht", "a", "--erste", "21.12.-1 10:00"}, "Keine Zeitangabe"},
      {{"P", "--nachricht", "a", "--tage", "Mo,Montag"}, "Keine Wochentage"},
      {{"P", "--nachricht", "a", "--tage", "Mo,"}, "Keine Wochentage"},
      {{"P", "--nachricht", "a", "--nachholen", "manche"}, "Nachholen: alle, letzte oder keine"},
      {{"P", "--nachricht", "a", "--symbol"}, "Unbekannte Angabe zu --neu: \"--symbol\""},
      {{"P", "--nachricht", "a", "extra"}, "Unbekannte Angabe zu --neu: \"extra\""},
  };
  for (const Case& c : cases) {
    const auto parsed = app::ParseNewEntry(c.Arguments);
    // Asserted and not merely expected, since std::get on the next line throws if the variant
    // holds a request.
    ASSERT_TRUE(std::holds_alternative<TWrongCall>(parsed)) << testing::PrintToString(c.Arguments);
    EXPECT_THAT(std::get<TWrongCall>(parsed).Message, HasSubstr(c.Message))
        << testing::PrintToString(c.Arguments);
  }
  // A deletion takes exactly one word: none and two are both wrong calls.
  EXPECT_TRUE(std::holds_alternative<TWrongCall>(app::ParseDeletion({})));
  EXPECT_TRUE(std::holds_alternative<TWrongCall>(app::ParseDeletion({"a", "b"})));
  const auto deletion = app::ParseDeletion({"Pause"});
  ASSERT_TRUE(std::holds_alternative<TEntryRequest>(deletion));
  EXPECT_EQ(std::get<TEntryRequest>(deletion).Action, TEntryRequest::Verb::Remove);
}

// First a round trip of two requests compared field by field, then messages that must be refused
// as a whole, then random damage, and last the results that travel back.
TEST(EntryRequests, CarriedWholeAndHostileMessagesRefused) {
  TEntryRequest add =
      Parsed({"Pause", "--nachricht", "Zeit für\nPause", "--erste", "21.12.2026 12:30", "--abstand",
              "1", "tage", "--tage", "Mo,Fr", "--nachholen", "alle", "--nicht-als-symbol"});
  // No option word sets these two, so they are put in by hand. The next run is deliberately zero:
  // it has to arrive as present and zero, since a last run without a next run is refused.
  add.Form.LastRun = schedule::TTimeStamp(20, 12, 2026, 12, 30, 0);
  add.Form.NextRun = schedule::TTimeStamp();
  TEntryRequest remove;
  remove.Action = TEntryRequest::Verb::Remove;
  // The length is given because construction from a plain literal would stop at the null: 3 + 1 +
  // 4 = 8 characters. The name must cross the channel uncut.
  remove.Form.Description = std::string("mit\0Null", 8);
  const std::string payload = app::EncodeRequests({add, remove});
  const auto decoded = app::DecodeRequests(payload);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->size(), 2u);
  const TEntryRequest& a = (*decoded)[0];
  EXPECT_EQ(a.Form.Description, add.Form.Description);
  EXPECT_EQ(a.Form.Command, add.Form.Command);
  EXPECT_EQ(a.Form.IsMessage, add.Form.IsMessage);
  EXPECT_EQ(a.Form.FirstRun, add.Form.FirstRun);
  EXPECT_EQ(a.Form.Count, add.Form.Count);
  EXPECT_EQ(a.Form.Unit, add.Form.Unit);
  EXPECT_EQ(a.Form.Days, add.Form.Days);
  EXPECT_EQ(a.Form.CatchUpMode, add.Form.CatchUpMode);
  EXPECT_EQ(a.Form.NotMinimized, add.Form.NotMinimized);
  EXPECT_EQ(a.Form.LastRun, add.Form.LastRun);
  EXPECT_EQ(a.Form.NextRun, add.Form.NextRun);
  EXPECT_EQ((*decoded)[1].Action, TEntryRequest::Verb::Remove);
  EXPECT_EQ((*decoded)[1].Form.Description, remove.Form.Description);

  // Builds one field as the channel writes it: length of the key in four bytes, lowest first, the
  // key, then the same for the value. "verb" starts with 4, 0, 0, 0. Only the lowest length byte
  // is filled, so keys and values must stay below 256 characters.
  const auto field = [](const std::string& key, const std::string& value) {
    return std::string(1, static_cast<char>(key.size())) + std::string(3, '\0') + key +
           std::string(1, static_cast<char>(value.size())) + std::string(3, '\0') + value;
  };
  // Each message breaks one rule: cut short by a byte, a length of 0xFFFFFFFF with four characters
  // behind it, a verb unknown or absent, an unknown key, a unit index outside the range (-1 and
  // 6), eight weekday digits for seven days, a stamp with too few numbers, one of two belonging
  // fields without the other, or an option with too few, too many or wrong words.
  const std::string hostile[] = {
      "",
      "x",
      payload.substr(0, payload.size() - 1),
      std::string("ÿÿÿÿ"_cp, 4) + "verb",
      field("verb", "formatieren"),
      field("beschreibung", "ohne verb"),
      field("verb", "neu") + field("art", "sound"),
      field("verb", "neu") + field("einheit", "6"),
      field("verb", "neu") + field("einheit", "-1"),
      field("verb", "neu") + field("tage", "11111111"),
      field("verb", "neu") + field("letzte", "1 2 3"),
      field("verb", "neu") + field("letzte", "1 1 2026 0 0 0"),  // without a next run
      field("verb", "neu") + field("tag", "1"),                  // a first run in part
      field("verb", "neu") + field("pfad", "/etc/passwd"),
      field("verb", "neu") + field("--abstand", "6"),  // one word of two
      field("verb", "neu") + field("--abstand", "1\0wochen"s),
      field("verb", "neu") + field("--abstand", "1\0tage\0x"s),
      field("verb", "neu") + field("--tage", "mo,xx"),
      field("verb", "neu") + field("--erste", "1.1.2027"),
      field("verb", "neu") + field("--nicht-als-symbol", "ja"),
      field("verb", "neu") + field("naechste", "1 1 2026 0 0 0"),  // without a last run
  };
  for (const std::string& h : hostile)
    EXPECT_FALSE(app::DecodeRequests(h)) << testing::PrintToString(h);
  // Damaged copies of a good message decode or are refused; none crashes.
  std::mt19937 random(27);
  // The seed is fixed and mt19937 is fully specified, so a failing round comes back on the next
  // run.
  for (int round = 0; round < 2000; ++round) {
    std::string damaged = payload;
    for (int n = 0; n < 3; ++n)
      damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
    // The new length lies between 0 and the full size; the + 1 lets a copy also keep all its
    // bytes.
    damaged.resize(random() % (damaged.size() + 1));
    // The return values are dropped on purpose, as a damaged copy may still decode; getting
    // through the loop is the check. DecodeResults is given the same bytes, which were never a
    // result message.
    app::DecodeRequests(damaged);
    app::DecodeResults(damaged);
  }
  const std::vector<TRequestResult> results = {{0, "Hinzugefügt: „Pause“", "Pause"},
                                               {2, "Die gewählte ...", ""}};
  const auto back = app::DecodeResults(app::EncodeResults(results));
  ASSERT_TRUE(back && back->size() == 2);
  EXPECT_EQ((*back)[1].Status, 2);
  EXPECT_EQ((*back)[0].Text, results[0].Text);
  // All three fields are well formed, so it is the status 7 alone that gets this refused.
  EXPECT_FALSE(
      app::DecodeResults(field("status", "7") + field("text", "") + field("beschreibung", "")));
}

// Each option of --neu sets its value and the channel carries it back
// unchanged; an option without a case here fails (the imported runs are
// carried above).
TEST(EntryRequests, EveryOptionOfNewCrossesTheChannel) {
  // The first word of each case is the option and the rest are its values; the coverage check at
  // the end goes by that first word.
  const Words cases[] = {
      {"--programm", "/usr/bin/xclock -digital"},
      {"--nachricht", "Zeit\tfür\nPause"},
      {"--erste", "01.2.2027 7:05"},
      {"--abstand", "abc", "Jahre"},  // the number as typed: the checks' business
      {"--abstand", "", "einmalig"},
      {"--tage", ""},
      {"--tage", "so,Mi,mo"},
      {"--nachholen", "ALLE"},
      {"--nicht-als-symbol"},
  };
  // The yardstick for the cases: the same description with a message and no further option.
  const TEntryRequest bare = Parsed({"Pause", "--nachricht", "x"});
  std::set<std::string> covered;
  for (const Words& c : cases) {
    Words words = {"Pause"};
    // --neu demands exactly one of --programm and --nachricht, so a message is added unless the
    // case brings one of them itself.
    if (c[0] != "--programm" && c[0] != "--nachricht")
      words.insert(words.end(), {"--nachricht", "x"});
    words.insert(words.end(), c.begin(), c.end());
    const TEntryRequest parsed = Parsed(words);
    // Without this check an option that the parser ignored would still pass the round trip,
    // because two equally bare forms compare equal.
    EXPECT_FALSE(parsed.Form == bare.Form) << c[0] << " sets nothing";
    const auto decoded = app::DecodeRequests(app::EncodeRequests({parsed}));
    ASSERT_TRUE(decoded && decoded->size() == 1) << testing::PrintToString(c);
    EXPECT_TRUE((*decoded)[0].Form == parsed.Form) << testing::PrintToString(c);
    covered.insert(c[0]);
  }
  // Runs over the program's own option table, so a newly added typed option fails here until it
  // gets a case above.
  for (const app::TFormOption& option : app::kFormOptions)
    EXPECT_TRUE(!option.Typed || covered.count(option.Name)) << option.Name << " has no case";
}

TEST(EntryRequests, AppliedAsTheEntryDialogDoesBesideAnEntryBeingChanged) {
  // The 30 seconds matter: the default first run below must come out with them cut off.
  platform::ScopedTestClock clock(2026, 12, 21, 10, 25, 30);
  schedule::TEntryList list;
  std::vector<TEntryRequest> requests;
  requests.push_back(Parsed({"", "--programm", "/usr/bin/xclock"}));
  requests.push_back(Parsed(
      {"Täglich", "--nachricht", "x", "--erste", "1.12.2026 10:00", "--nachholen", "keine"}));
  requests.push_back(Parsed({"Fest", "--nachricht", "x", "--erste", "24.12.2026 18:00"}));
  // Both runs are set as an import would set them; the zero next run must not be worked out anew
  // from the first run.
  requests.back().Form.LastRun = schedule::TTimeStamp(24, 12, 2025, 18, 0, 0);
  requests.back().Form.NextRun = schedule::TTimeStamp();
  // "xclock" is typed nowhere before this: the first request gets that name from its command
  // /usr/bin/xclock. Being refused shows that requests are applied in order, each seeing what the
  // earlier ones added.
  requests.push_back(Parsed({"xclock", "--nachricht", "doppelt"}));
  std::vector<TRequestResult> results =
      app::ApplyRequests(list, requests, platform::GetLocalTime());
  // One result per request, in the same order, also for the refused one; the list itself grows by
  // three.
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[0].Status, 0);
  EXPECT_EQ(results[0].Description, "xclock");
  // The request carried UTF-8, the answer holds the stored form. Looking the entry up in the list
  // therefore needs the _cp literal too.
  EXPECT_EQ(results[1].Description, "Täglich"_cp) << "kept as the data file's Windows-1252";
  EXPECT_EQ(results[3].Status, 2);
  EXPECT_EQ(results[3].Text, "Die gewählte Beschreibung ist bereits vorhanden");
  ASSERT_EQ(list.Count(), 3);
  // This request gave nothing but a program, so the checks down to the weekdays show the defaults:
  // first run now, one interval of unit 3, last run caught up, minimized, all seven days.
  const schedule::TEntry& now = list.At(0);
  EXPECT_EQ(now.FirstRun, schedule::TTimeStamp(21, 12, 2026, 10, 25, 0)) << "the dialog's now";
  EXPECT_EQ(now.IntervalUnit, 3);
  EXPECT_EQ(now.IntervalCount, 1);
  EXPECT_TRUE(now.CatchUpLast && now.IsProgram && now.Minimized);
  EXPECT_EQ(std::count(std::begin(now.Days), std::end(now.Days), 1), 7);
  // At 10:25 today's 10:00 run is past as well, so the next one is tomorrow's.
  EXPECT_EQ(list.At(1).NextRun, schedule::TTimeStamp(22, 12, 2026, 10, 0, 0))
      << "catch-up none skips the runs already past, as the constructor does";
  EXPECT_EQ(list.At(2).LastRun, schedule::TTimeStamp(24, 12, 2025, 18, 0, 0));
  // Had the next run been recalculated, it would be a real date such as the first run on 24
  // December 2026.
  EXPECT_TRUE(list.At(2).NextRun.IsZero()) << "an imported entry keeps its runs";

  // "Täglich" is open in its change dialog: held out of the list.
  std::unique_ptr<schedule::TEntry> held = list.RemoveByDescription("Täglich"_cp);
  // The entry now belongs to `held`, while the list is told of it by pointer so that its
  // description stays reserved. `held` must keep the entry alive until EndHold.
  list.HoldOut(held.get());
  TEntryRequest remove;
  remove.Action = TEntryRequest::Verb::Remove;
  remove.Form.Description = "Täglich";
  // Copied from `remove`, so the verb comes along and only the description changes.
  TEntryRequest missing = remove;
  missing.Form.Description = "Fehlt";
  TEntryRequest removeFest = remove;
  removeFest.Form.Description = "Fest";
  // Three requests fail before the last one: a failure must not stop the rest of the batch.
  results = app::ApplyRequests(
      list, {Parsed({"Täglich", "--nachricht", "y"}), remove, missing, removeFest},
      platform::GetLocalTime());
  EXPECT_EQ(results[0].Status, 2) << "its description stays taken";
  EXPECT_EQ(results[1].Status, 1);
  EXPECT_EQ(results[1].Text, "Der Eintrag „Täglich“ wird gerade geändert und bleibt, wie er ist.");
  EXPECT_EQ(results[2].Status, 1);
  EXPECT_EQ(results[2].Text, "Kein Eintrag „Fehlt“ vorhanden.");
  EXPECT_EQ(results[3].Status, 0);
  EXPECT_EQ(results[3].Text, "Gelöscht: „Fest“");
  // Of the three entries one is held out and "Fest" is deleted, which leaves "xclock".
  EXPECT_EQ(list.Count(), 1);
  // Ended while `held` still owns the entry; declared after the list, it would otherwise be
  // destroyed first.
  list.EndHold(held.get());
}

// Carries the requests out as a second process would: with no desktop
// instance here, nothing needs this one's message loop.
std::optional<std::vector<TRequestResult>> FromTerminal(const std::vector<TEntryRequest>& requests,
                                                        std::string& failure) {
  // The names are worked out anew on each call from the current data directory, so the caller's
  // Home must already stand.
  const app::TFileNames names =
      app::MakeFileNames("/usr/bin/deroziri", platform::DataDirectoryPath());
  return app::CarryOut(requests, names, failure);
}

// Three situations on one data file: free and whole, damaged, and locked by someone else. After
// each refusal the file is compared byte for byte with what it was before.
TEST(ScheduleCommands, WithoutAnInstanceTheFileIsChangedAndALockHolderIsNeverBypassed) {
  testsupport::Home home;
  platform::ScopedTestClock clock(2026, 12, 21, 10, 0);
  const std::string data = home.Data() + "deroziri.DAT";
  std::string failure;
  auto results = FromTerminal({Parsed({"Pause", "--nachricht", "Mittag"})}, failure);
  ASSERT_TRUE(results) << failure;
  EXPECT_EQ(results->front().Text, "Hinzugefügt: „Pause“");
  ASSERT_NE(schedule::LoadEntries(data)->FindByDescription("Pause"), nullptr);
  // A damaged file is left as it is.
  const std::string whole = testsupport::ReadFileBytes(data);
  // Three bytes missing at the end make the list unreadable. Saving a new list over it would lose
  // "Pause", so the call has to give up before it writes.
  testsupport::WriteFileBytes(data, whole.substr(0, whole.size() - 3));
  results = FromTerminal({Parsed({"Neu", "--nachricht", "x"})}, failure);
  EXPECT_FALSE(results);
  EXPECT_THAT(failure, HasSubstr("Die Datendatei ist beschädigt; nichts geändert"));
  EXPECT_EQ(testsupport::ReadFileBytes(data), whole.substr(0, whole.size() - 3));
  // Made whole again, so that the next refusal can come only from the lock.
  testsupport::WriteFileBytes(data, whole);
  // Someone holds the lock and has no channel: waited for, reported as that
  // (not as "no answer"), bypassed never.
  const platform::InstanceLock holder(home.Data() + "deroziri.lock");
  // If the lock were not held, the next call would simply change the file and the test would say
  // nothing about a holder.
  ASSERT_TRUE(holder.Held());
  results = FromTerminal({Parsed({"Neu", "--nachricht", "x"})}, failure);
  EXPECT_FALSE(results);
  EXPECT_THAT(failure, HasSubstr("Deroziri oder ein anderer Aufruf hält die Datendatei, doch kein "
                                 "Kanal antwortet (kein Socket unter "));
  EXPECT_EQ(testsupport::ReadFileBytes(data), whole);
}

// Full: the entry is not saved, and the terminal says that, once; it does
// not first say it was added.
TEST(ScheduleCommands, AFullDiskIsSaidOnceAndNothingIsClaimed) {
  testsupport::Home home;
  platform::ScopedTestClock clock(2026, 12, 21, 10, 0);
  const app::TFileNames names =
      app::MakeFileNames("/usr/bin/deroziri", platform::DataDirectoryPath());
  // Stays in force to the end of the test, so that the save inside RunEntryRequest fails.
  testsupport::ScopedFileFaults full({.WriteBudget = 0});
  std::ostringstream out, err;
  const auto parsed = app::ParseNewEntry({"Neu", "--nachricht", "x"});
  ASSERT_TRUE(std::holds_alternative<TEntryRequest>(parsed));
  EXPECT_EQ(app::RunEntryRequest(std::get<TEntryRequest>(parsed), names, "deroziri", out, err), 1);
  // The success line must not be printed before the save is known to have worked.
  EXPECT_EQ(out.str(), "");
  // MatchesRegex has to match the whole text, from the program's name to the final line end; the
  // reason in brackets is left open.
  EXPECT_THAT(err.str(), testing::MatchesRegex("deroziri: Die Datendatei ließ sich nicht "
                                               "schreiben \\(.*\\); nichts geändert: .*\n"));
  EXPECT_THAT(err.str(), testing::Not(HasSubstr("Hinzugefügt")));
}

}  // namespace
