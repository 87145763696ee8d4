#include "schedule/entrytexts.h"

#include "platform/core/cp1252literal.h"

namespace schedule {
namespace {

constexpr char kUnknownKind[] =
    "--?"
    "?--";  // split: "??-" would read as a trigraph

std::string CatchUpText(const TEntry& entry) {
  if (entry.CatchUpAll) return "alle Ausfühungen nachholen"_cp;
  if (entry.CatchUpLast) return "letzte Ausführung nachholen"_cp;
  if (entry.CatchUpNone) return "keine Ausführung nachholen"_cp;
  return {};
}

}  // namespace

TViewTexts ViewTexts(const TEntry& entry) {
  TViewTexts t;
  t.KindLabel = entry.IsMessage ? "Nachricht:" : entry.IsProgram ? "Befehlszeile:" : kUnknownKind;
  t.Description = FieldText(entry.Description);
  t.Command = FieldText(entry.Command);
  t.FirstRunText = entry.FirstRun.LongText("-- keine Startzeit vorhanden --");
  t.LastRunText = entry.LastRun.LongText("-- bisher noch nicht ausgeführt --"_cp);
  t.NextRunText = entry.NextRun.LongText(kNoNextRun);
  if (entry.IntervalUnit != static_cast<int16_t>(IntervalUnit::Once)) {
    t.IntervalText = PadNumber(entry.IntervalCount, 0) + " ";
  }
  t.IntervalText += IntervalUnitName(entry.IntervalUnit) + " -- " + CatchUpText(entry);
  static constexpr const char* kDayNames[7] = {"Mo  ", "Di  ", "Mi  ", "Do  ",
                                               "Fr  ", "Sa  ", "So  "};
  for (int i = 0; i < 7; ++i) {
    if (entry.Days[i]) t.DaysText += kDayNames[i];
  }
  if (entry.IsMessage) {
    t.KindText = "Nachricht";
  } else if (entry.IsProgram) {
    t.KindText = entry.Minimized ? "Programm, als Symbol" : "Programm, nicht als Symbol";
  } else {
    t.KindText = kUnknownKind;  // only from a damaged file
  }
  return t;
}

}  // namespace schedule
