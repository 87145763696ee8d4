#include <gtest/gtest.h>

#include "platform/core/program.h"

int main(int argc, char** argv) {
  // The tests find the program's files where the program puts them.
  platform::SetProgramIdentity({"deroziri", "Deroziri", "Uhr im Symbol und Terminplaner", "1.0"});
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
