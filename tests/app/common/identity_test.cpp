/*
 * Installs the application's identity as the process-wide one and checks the strings the schedule
 * layer derives from it: the log header, the box captions and the calendar's PRODID line. None of
 * those functions is handed the identity, so it has to be set before any of them is called.
 */
#include "app/common/identity.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/cp1252literal.h"
#include "platform/core/program.h"
#include "schedule/datafile.h"
#include "schedule/entrylist.h"
#include "schedule/eventlog.h"
#include "schedule/icalendar.h"
#include "schedule/scheduler.h"

namespace {

// The identity main hands in, and what the layers below build from it: the
// bytes they wrote when each spelled the name out.
TEST(Identity, LayersBelowShowAndWriteTheNameAsBefore) {
  // A copy, so that the identity found on entry survives the set below and can be put back for
  // other tests in the process.
  const platform::ProgramIdentity before = platform::Program();
  platform::SetProgramIdentity(app::Identity());
  const platform::ProgramIdentity& program = platform::Program();
  EXPECT_EQ(program.FileName, "deroziri");
  EXPECT_EQ(program.Name, "Deroziri");
  EXPECT_EQ(program.Version, DEROZIRI_VERSION);
  EXPECT_EQ(program.Summary, "Uhr im Symbol und Terminplaner");
  const struct {
    std::string Built;
    std::string Expected;
  } cases[] = {
      {schedule::LogHeader(), "Deroziri Protokolldatei\r\n\r\n"},
      {schedule::LogFailureCaption(), "Deroziri - Fehlerinformation"},
      {schedule::MessageCaption(), "Deroziri - Nachricht"},
      {schedule::LaunchErrorCaption(), "Deroziri - Ausführungsfehler"_cp},
      {schedule::SaveErrorCaption(), "Deroziri - Fehler beim Speichern"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Built, c.Expected);
  const std::string calendar =
      schedule::CalendarText(schedule::TEntryList(), {}, "20261221T100000Z");
  // The line breaks on both sides pin PRODID as a whole line.
  EXPECT_NE(calendar.find("\r\nPRODID:-//Deroziri//Deroziri 1.0//DE\r\n"), std::string::npos)
      << calendar;
  // Reached even after a failed check, as EXPECT does not leave the test.
  platform::SetProgramIdentity(before);
}

}  // namespace
