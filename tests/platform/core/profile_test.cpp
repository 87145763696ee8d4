/*
 * Checks the reading and writing of INI files down to the exact bytes on disk. Two tables of cases
 * cover lookup and line editing, each case in a temporary directory of its own. The tests after
 * them cover what must be refused, file modes, failing writes, very long lines and random junk.
 * The rule behind the write tests is that a write touches only its own line, and that a refused or
 * failed write leaves the old file as it was. The last test covers bare file names and WIN.INI.
 */
#include "platform/core/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "platform/core/cp1252literal.h"
#include "platform/core/file.h"
#include "support/file_faults.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/tmpfs.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

struct ReadCase {
  const char* Name;
  std::string File;  // nullopt-like: "<missing>" leaves the file out
  const char* Section;
  const char* Key;
  const char* Default;
  // Counts the terminating null, as in the Windows call: with 4, the value abcdef is cut to abc,
  // and with 0 the result is empty.
  std::size_t BufferSize;
  std::string Expected;
};

// Compared by content with the File and Before fields, so a case can ask for no file at all, which
// differs from the empty file that "" creates.
const char kMissing[] = "<missing>";

// GoogleTest finds this by argument-dependent lookup and prints the case name; without it, a
// failure would show the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.Name; }

class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsTheValue) {
  const ReadCase& c = GetParam();
  TempDir dir;
  const auto path = dir.File("test.INI");
  if (c.File != kMissing) WriteFileBytes(path, c.File);
  EXPECT_EQ(platform::GetPrivateProfileString(c.Section, c.Key, c.Default, c.BufferSize, path),
            c.Expected);
}

using namespace std::string_literals;

// Names match without regard to case, umlauts included, but ß does not match SS. When a section
// occurs twice, the search goes on past the first: with k missing in the first [s], the 2 from [S]
// is found before the 3 from the next [s]. A key with nothing after the equals sign gives an empty
// text, not the default. Texts with a null inside need the s suffix, or they would end at that
// null.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    testing::Values(
        ReadCase{"MissingFile", kMissing, "s", "k", "dflt", 127, "dflt"},
        ReadCase{"EmptyFile", "", "s", "k", "dflt", 127, "dflt"},
        ReadCase{"CaseOfAsciiNames", "[ALLGEMEINES]\nbenutzerxy=Ja\n", "Allgemeines", "BenutzerXY",
                 "", 127, "Ja"},
        ReadCase{"CaseOfUmlautKey", "[Stundenzeiger]\nGRÜN=7\n"_cp, "stundenzeiger", "Grün"_cp, "",
                 127, "7"},
        ReadCase{"SharpSIsNotSS", "[s]\nSTRASSE=1\n", "s", "Straße"_cp, "d", 127, "d"},
        ReadCase{"BlanksAroundKeyAndValue", "[s]\n  k \t=   v  w \t\n", "s", "k", "", 127, "v  w"},
        ReadCase{"BlanksAroundHeader", "  [ s ]  ; note\nk=v\n", "S", "K", "", 127, "v"},
        ReadCase{"CrLf", "[s]\r\nk=v\r\nl=w\r\n", "s", "l", "", 127, "w"},
        ReadCase{"NoFinalLineEnd", "[s]\nk=v", "s", "k", "", 127, "v"},
        ReadCase{"StrayFinalCr", "[s]\nk=v\r", "s", "k", "", 127, "v"},
        ReadCase{"PresentButEmpty", "[s]\nk=\n", "s", "k", "dflt", 127, ""},
        ReadCase{"CutToBufferSize", "[s]\nk=abcdef\n", "s", "k", "", 4, "abc"},
        ReadCase{"DefaultCutToo", "", "s", "k", "abcdef", 4, "abc"},
        ReadCase{"BufferSizeZero", "[s]\nk=abc\n", "s", "k", "", 0, ""},
        ReadCase{"FirstOfTwoKeys", "[s]\nk=1\nK=2\n", "s", "k", "", 127, "1"},
        ReadCase{"FirstOfTwoSections", "[s]\nx=1\n[S]\nk=2\n[s]\nk=3\n", "s", "k", "", 127, "2"},
        ReadCase{"OtherSectionOnly", "[t]\nk=1\n[s]\nx=2\n", "s", "k", "d", 127, "d"},
        ReadCase{"KeyBeforeAnySection", "k=1\n[s]\n", "s", "k", "d", 127, "d"},
        ReadCase{"CommentIsNoKey", "[s]\n;k=1\n", "s", ";k", "d", 127, "d"},
        ReadCase{"LineWithoutEquals", "[s]\nk\nk=2\n", "s", "k", "", 127, "2"},
        ReadCase{"EqualsInValue", "[s]\nk=a=b\n", "s", "k", "", 127, "a=b"},
        ReadCase{"NulEndsTheValue", "[s]\nk=ab\0cd\n"s, "s", "k", "", 127, "ab"},
        ReadCase{"JunkAround", "\xFF\xFE\0\0[\n]]==\n[s]\n\x01\x02\nk=v\n\xFF"s, "s", "k", "", 127,
                 "v"},
        ReadCase{"HeaderWithoutBracket", "[s\nk=v\n", "s", "k", "", 127, "v"}),
    [](const testing::TestParamInfo<ReadCase>& row) { return std::string(row.param.Name); });

struct WriteCase {
  const char* Name;
  std::string Before;
  const char* Section;
  const char* Key;
  const char* Value;
  // The complete file expected after the write, compared byte for byte, so that spelling, comments
  // and line ends outside the changed line are covered too.
  std::string After;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.Name; }

class ProfileWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyItsLine) {
  const WriteCase& c = GetParam();
  TempDir dir;
  const auto path = dir.File("test.INI");
  if (c.Before != kMissing) WriteFileBytes(path, c.Before);
  ASSERT_TRUE(platform::WritePrivateProfileString(c.Section, c.Key, c.Value, path));
  EXPECT_EQ(ReadFileBytes(path), c.After);
  // Reading strips blanks around a value, so the values in the table must not begin or end with
  // one, or this comparison would fail.
  EXPECT_EQ(platform::GetPrivateProfileString(c.Section, c.Key, "", 1000, path), c.Value);
}

// When a key exists, all up to and including its equals sign stays and the rest of the line is
// replaced: " KEY = old" becomes " KEY =new". A new key goes behind the last line of its section
// that is not blank, so z=3 lands after "; about b" and before the empty line. A new section is
// set off by one blank line unless one is already there. Added lines use the line end the file
// has, LF in a new file.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    testing::Values(
        WriteCase{"NewFileWithLf", kMissing, "s", "k", "v", "[s]\nk=v\n"},
        WriteCase{"EmptyFile", "", "s", "k", "v", "[s]\nk=v\n"},
        WriteCase{"KeepsSpellingOthersAndComments",
                  "; top\n[ALLG]\nFoo=1\n KEY = old\n; c\n[x]\nkey=9\n", "allg", "key", "new",
                  "; top\n[ALLG]\nFoo=1\n KEY =new\n; c\n[x]\nkey=9\n"},
        WriteCase{"UmlautKeyInOtherCase", "[Stundenzeiger]\nGRÜN=1\n"_cp, "stundenzeiger",
                  "Grün"_cp, "5", "[Stundenzeiger]\nGRÜN=5\n"_cp},
        WriteCase{"MissingKeyAtEndOfSection", "[a]\nx=1\n; about b\n\n[b]\ny=2\n", "A", "z", "3",
                  "[a]\nx=1\n; about b\nz=3\n\n[b]\ny=2\n"},
        WriteCase{"MissingKeyInLastSection", "[a]\nx=1\n\n", "a", "z", "3", "[a]\nx=1\nz=3\n\n"},
        WriteCase{"HeaderOnly", "[a]", "a", "x", "1", "[a]\nx=1\n"},
        WriteCase{"MissingSectionAtEnd", "[a]\nx=1\n", "b", "y", "2", "[a]\nx=1\n\n[b]\ny=2\n"},
        WriteCase{"MissingSectionAfterBlankLine", "[a]\nx=1\n\n", "b", "y", "2",
                  "[a]\nx=1\n\n[b]\ny=2\n"},
        WriteCase{"NoFinalLineEndKept", "[a]\nx=1", "a", "x", "5", "[a]\nx=5"},
        WriteCase{"NoFinalLineEndThenNewKey", "[a]\nx=1", "a", "y", "2", "[a]\nx=1\ny=2\n"},
        WriteCase{"CrLfKept", "[a]\r\nx=1\r\n", "a", "y", "2", "[a]\r\nx=1\r\ny=2\r\n"},
        WriteCase{"CrLfNewSection", "[a]\r\nx=1\r\n", "b", "y", "2",
                  "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n"},
        WriteCase{"BlanksAroundNames", "[a]\nx=1\n", " a ", " x ", "2", "[a]\nx=2\n"},
        WriteCase{"EmptyValue", "[a]\nx=1\n", "a", "x", "", "[a]\nx=\n"},
        WriteCase{"JunkLinesKept", "\xFF\0junk\n[a]\n\x01=\x02\nx=1\n\xFE"s, "a", "x", "2",
                  "\xFF\0junk\n[a]\n\x01=\x02\nx=2\n\xFE"s}),
    [](const testing::TestParamInfo<WriteCase>& row) { return std::string(row.param.Name); });

TEST(ProfileWrite, RefusesWhatCannotBeOneLine) {
  TempDir dir;
  const auto path = dir.File("test.INI");
  const std::string before = "[a]\nx=1\n";
  WriteFileBytes(path, before);
  // Each of these would read back as something else. The value "1\ny=2" would add a key y, a null
  // would end the value early, and an equals sign in a key would split the line too soon. A "]"
  // would close the header early, "[b]" as a key would look like a header, and ";x" like a
  // comment. A name made of blanks is empty once trimmed.
  struct {
    std::string Section, Key, Value;
  } bad[] = {{"a", "x", "1\ny=2"}, {"a", "x", "1\r"}, {"a", "x", "a\0b"s}, {"a", "x=y", "1"},
             {"a]", "x", "1"},     {"", "x", "1"},    {"a", "", "1"},      {" ", "x", "1"},
             {"a", "[b]", "1"},    {"a", ";x", "1"},  {"a\nb", "x", "1"}};
  for (const auto& b : bad) {
    EXPECT_FALSE(platform::WritePrivateProfileString(b.Section, b.Key, b.Value, path))
        << b.Section << "/" << b.Key << "=" << b.Value;
  }
  EXPECT_EQ(ReadFileBytes(path), before);
}

TEST(ProfileWrite, NewFileIsPrivateAndAnExistingOneKeepsItsMode) {
  TempDir dir;
  const auto path = dir.File("test.INI");
  ASSERT_TRUE(platform::WritePrivateProfileString("a", "x", "1", path));
  EXPECT_EQ(testsupport::FileMode(path), 0600u);
  // A mode other than the 0600 of a new file, so that the second write shows whether the mode is
  // carried over or merely set again.
  chmod(path.c_str(), 0644);
  ASSERT_TRUE(platform::WritePrivateProfileString("a", "x", "2", path));
  EXPECT_EQ(testsupport::FileMode(path), 0644u);
}

// The second write names the key in another case, so the comparison with the present value has to
// come after the lookup that ignores case.
TEST(ProfileWrite, UnchangedValueLeavesTheFileAlone) {
  TempDir dir;
  const auto path = dir.File("test.INI");
  ASSERT_TRUE(platform::WritePrivateProfileString("a", "x", "1", path));
  struct stat before {};
  stat(path.c_str(), &before);
  ASSERT_TRUE(platform::WritePrivateProfileString("A", "X", "1", path));
  struct stat after {};
  stat(path.c_str(), &after);
  // A save that replaces the file would give the path a new inode. The same number shows that
  // nothing was put in its place.
  EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST(ProfileWrite, FailuresKeepTheOldFile) {
  TempDir dir;
  // A path that cannot be read as a file reads as the default and is not replaced.
  EXPECT_EQ(platform::GetPrivateProfileString("a", "x", "d", 127, dir.Path()), "d");
  EXPECT_FALSE(platform::WritePrivateProfileString("a", "x", "1", dir.Path()));
  // Missing directories on a path that names them are not created; the write fails instead.
  EXPECT_FALSE(platform::WritePrivateProfileString("a", "x", "1", dir.File("no/such/dir/f.INI")));

  const auto path = dir.File("test.INI");
  WriteFileBytes(path, "[a]\nx=1\n");
  {
    // The faults end with this block, so the check after it reads the file undisturbed.
    testsupport::ScopedFileFaults faults({.WriteBudget = 3});
    EXPECT_FALSE(platform::WritePrivateProfileString("a", "x", "2", path));
  }
  EXPECT_EQ(ReadFileBytes(path), "[a]\nx=1\n");
}

TEST(ProfileWrite, ReadOnlyDiskKeepsTheOldFile) {
  testsupport::ScopedTmpfs fs(64);
  if (!fs.Mounted()) GTEST_SKIP() << "cannot mount here";
  // The file has to be written before the file system turns read-only. Afterwards a write must
  // fail, while reading still works.
  WriteFileBytes(fs.File("test.INI"), "[a]\nx=1\n");
  ASSERT_TRUE(fs.MakeReadOnly());
  EXPECT_FALSE(platform::WritePrivateProfileString("a", "x", "2", fs.File("test.INI")));
  EXPECT_EQ(platform::GetPrivateProfileString("a", "x", "", 127, fs.File("test.INI")), "1");
}

TEST(ProfileWrite, HugeLinesSurvive) {
  TempDir dir;
  const auto path = dir.File("test.INI");
  // Two lines of this length plus 17 other bytes stay about 180 bytes below the size limit, so the
  // file still counts as readable and has room for the new key.
  const std::string huge(platform::MaxProfileFileSize / 2 - 100, 'x');
  const std::string before = "[a]\nbig=" + huge + "\n" + huge + "\n[b]\ny=1";
  WriteFileBytes(path, before);
  ASSERT_TRUE(platform::WritePrivateProfileString("b", "z", "2", path));
  // The file had no final line end, so one is put in before the new key. Without it, z=2 would
  // become part of the value of y.
  EXPECT_EQ(ReadFileBytes(path), before + "\nz=2\n");
  EXPECT_EQ(platform::GetPrivateProfileString("a", "big", "", 10, path), "xxxxxxxxx");
}

// Binary junk of every kind: a write adds its section at the end and loses nothing.
TEST(ProfileWrite, RandomJunkKeepsEveryByte) {
  // The fixed seed gives the same junk in every run, so a round number in a failure message is
  // enough to repeat it.
  std::mt19937 random(4711);
  // Lacks most letters of "Allgemeines", so the junk can never contain that section and each write
  // has to add it. The s suffix keeps the null in the alphabet.
  const std::string alphabet = "ab=[]; \t\r\n\0\xFF\xE4"s;
  TempDir dir;
  const auto path = dir.File("junk.INI");
  for (int round = 0; round < 200; ++round) {
    std::string junk(random() % 2000, ' ');
    for (char& c : junk) c = alphabet[random() % alphabet.size()];
    WriteFileBytes(path, junk);
    ASSERT_TRUE(platform::WritePrivateProfileString("Allgemeines", "X", "12", path));
    const std::string after = ReadFileBytes(path);
    ASSERT_EQ(after.compare(0, junk.size(), junk), 0) << "round " << round;
    ASSERT_EQ(platform::GetPrivateProfileString("Allgemeines", "X", "", 127, path), "12");
  }
}

// A name without a directory is looked up in the deroziri folder under XDG_CONFIG_HOME. The
// temporary directory starts empty, so the first write also has to create that folder.
TEST(ProfileFiles, BareNamesLiveInTheSettingsDirectory) {
  TempDir dir;
  testsupport::ScopedEnv env("XDG_CONFIG_HOME", dir.Path());
  ASSERT_TRUE(platform::WritePrivateProfileString("a", "x", "1", "deroziri.INI"));
  EXPECT_EQ(ReadFileBytes(dir.File("deroziri/deroziri.INI")), "[a]\nx=1\n");
  EXPECT_EQ(platform::GetPrivateProfileString("a", "x", "", 127, "deroziri.INI"), "1");

  ASSERT_TRUE(platform::WriteProfileString("WINDOWS", "LOAD", "a b "));
  EXPECT_EQ(platform::WinIniPath(), dir.File("deroziri/WIN.INI"));
  EXPECT_EQ(ReadFileBytes(dir.File("deroziri/WIN.INI")), "[WINDOWS]\nLOAD=a b \n");
  // The file holds the value with its trailing blank, but reading trims it, so "a b " comes back
  // as "a b". The names are again matched without regard to case.
  EXPECT_EQ(platform::GetProfileString("windows", "load", "", 255), "a b");
}

}  // namespace
