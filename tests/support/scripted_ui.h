#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "schedule/userinterface.h"

namespace testsupport {

// The scheduler's user interface for tests: records every box, answers from
// a script and, with the script used up, as Escape would (Cancel, else No,
// else the only button) - never Retry, so a lasting fault ends instead of
// looping. OnShow runs while the box "is open", so a test can act as the
// message loop would (a nested tick, a change of the list, the end).
class ScriptedUserInterface : public schedule::UserInterface {
 public:
  struct Shown {
    std::string Text;
    std::string Caption;
    unsigned Style;
  };
  // As many boxes as the platform lets open inside each other.
  static constexpr int kNestingLimit = 64;

  int MessageBox(const std::string& Text, const std::string& Caption, unsigned Style) override {
    if (!CanOpenMessageBox()) return 0;
    Boxes.push_back({Text, Caption, Style});
    const Shown shown = Boxes.back();
    ++OpenCount;
    if (OnShow) OnShow(shown);
    --OpenCount;
    if (!Answers.empty()) {
      const int answer = Answers.front();
      Answers.pop_front();
      return answer;
    }
    return EscapeAnswer(Style);
  }
  bool CanOpenMessageBox() const override { return OpenCount < NestingLimit; }
  void ShowWaitCursor(bool Wait) override {
    Waiting = Wait;
    Cursors.push_back(Wait);
  }
  bool Ending() const override { return Ended; }

  static int EscapeAnswer(unsigned Style) {
    switch (Style & 0x0F) {
      case platform::MB_OKCANCEL:
      case platform::MB_YESNOCANCEL:
      case platform::MB_RETRYCANCEL:
        return platform::IDCANCEL;
      case platform::MB_YESNO:
        return platform::IDNO;
      default:
        return platform::IDOK;
    }
  }

  std::deque<int> Answers;
  std::vector<Shown> Boxes;
  std::function<void(const Shown&)> OnShow;
  int OpenCount = 0;  // boxes open right now (nested through OnShow)
  int NestingLimit = kNestingLimit;
  bool Waiting = false;       // the hourglass shows
  std::vector<bool> Cursors;  // every change, in order
  bool Ended = false;
};

}  // namespace testsupport
