// A bounded mutation loop over settings files, with the checks of the
// profile fuzzer: reading never fails, a written value reads back, writing it
// again changes nothing, other keys keep their values, a new key only adds.
// It ends with the file functions on a few of the mutated files.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fuzz/profile_check.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/profile.h"
#include "support/temp_dir.h"

namespace {

using namespace std::string_literals;

const std::vector<std::string> kSeeds = {
    "",
    "[Allgemeines]\r\nBenutzerXY=Ja\r\nX=282\r\nY=-17\r\n\r\n[Stundenzeiger]\r\nRot=255\r\n",
    "; Kommentar\n[grün]\nrot = 1 \n\n[Sekundenzeiger]\nDarstellung=Dreieck\nAnzeigen=Nein"_cp,
    "[a]\nx=1\n[A]\nX=2\n[ a ]\n x =3\n[a\nx\n=\n==\n[]\n]\n"s,
    "\xFF\xFE[\0a]\r\nk=\0v\r\r\n\n[b]]\nk=[x]\n;k=2\n"s,
};

TEST(ProfileFuzz, MutatedFilesKeepTheProperties) {
  std::mt19937 random(20261220);
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  const std::string alphabet = "[]=; \t\r\n\0aAxX\xE4\xC4\xFCk"s;
  for (int i = 0; i < 20000; ++i) {
    std::string bytes = kSeeds[pick(kSeeds.size())];
    for (std::size_t n = 1 + pick(4); n > 0; --n) {
      const std::size_t at = bytes.empty() ? 0 : pick(bytes.size() + 1);
      switch (pick(4)) {
        case 0:
          bytes.insert(at, 1, alphabet[pick(alphabet.size())]);
          break;
        case 1:
          if (at < bytes.size()) bytes.erase(at, 1 + pick(8));
          break;
        case 2:
          if (at < bytes.size()) bytes[at] = static_cast<char>(random());
          break;
        default:  // a piece of another seed
          bytes.insert(at, kSeeds[pick(kSeeds.size())].substr(0, pick(40)));
          break;
      }
    }
    const std::string failure = fuzzcheck::CheckProfileBytes(bytes, random());
    ASSERT_EQ(failure, "") << "iteration " << i
                           << ", file bytes: " << testing::PrintToString(bytes);
  }
}

// The file functions agree with the functions on bytes.
TEST(ProfileFuzz, FilesAgreeWithTheBytes) {
  testsupport::TempDir dir;
  const std::string path = dir.File("deroziri.INI");
  for (const std::string& seed : kSeeds) {
    testsupport::WriteFileBytes(path, seed);
    const auto expected = platform::ProfileBytesWithValue(seed, "Allgemeines", "X", "12");
    ASSERT_TRUE(expected);
    ASSERT_TRUE(platform::WritePrivateProfileString("Allgemeines", "X", "12", path));
    EXPECT_EQ(testsupport::ReadFileBytes(path), *expected);
    EXPECT_EQ(platform::GetPrivateProfileString("allgemeines", "x", "", 127, path), "12");
  }
}

}  // namespace
