#include "platform/messagebox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MessageBox, RefusesBoxesBeyondTheNestingLimit) {
  platform::ScriptedMessageBoxes boxes;
  std::vector<int> nestedAnswers;  // innermost first
  boxes.OnShow = [&](const platform::ScriptedMessageBoxes::Shown&) {
    nestedAnswers.push_back(platform::MessageBox(nullptr, "again", "Deroziri", platform::MB_OK));
  };
  EXPECT_EQ(platform::MessageBox(nullptr, "first", "Deroziri", platform::MB_OK), platform::IDOK);
  EXPECT_EQ(boxes.Boxes.size(), static_cast<size_t>(platform::MaxNestedMessageBoxes));
  // Each shown box asks for one more, so the refused innermost call answers first with 0 and the
  // others follow outwards with IDOK.
  ASSERT_EQ(nestedAnswers.size(), static_cast<size_t>(platform::MaxNestedMessageBoxes));
  EXPECT_EQ(nestedAnswers.front(), 0);  // refused: not shown
  EXPECT_EQ(nestedAnswers.back(), platform::IDOK);

  // Once they are closed, boxes open again.
  boxes.OnShow = nullptr;
  EXPECT_EQ(platform::MessageBox(nullptr, "later", "Deroziri", platform::MB_OK), platform::IDOK);
}

}  // namespace
