#pragma once

#include <string>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/ui/dialog/filedialog.h"

namespace testsupport {

// Records each file-open request and answers with Choice, Windows-1252
// (empty: the user cancelled), or with ChoicePath, UTF-8, where that is set.
// Installs itself for its lifetime.
class ScriptedOpenFile : public platform::OpenFileHandler {
 public:
  ScriptedOpenFile() : previous_(platform::SetOpenFileHandler(this)) {}
  ~ScriptedOpenFile() override { platform::SetOpenFileHandler(previous_); }
  ScriptedOpenFile(const ScriptedOpenFile&) = delete;
  ScriptedOpenFile& operator=(const ScriptedOpenFile&) = delete;

  bool Show(platform::OpenFileName& ofn) override {
    Requests.push_back(ofn);
    if (!ChoicePath.empty()) {
      ofn.Path = ChoicePath;
      ofn.FileName = platform::Utf8ToCp1252(ChoicePath);
      return true;
    }
    if (Choice.empty()) return false;
    ofn.FileName = Choice;
    ofn.Path = platform::Cp1252ToUtf8(Choice);
    return true;
  }

  std::string Choice;
  std::string ChoicePath;
  std::vector<platform::OpenFileName> Requests;

 private:
  platform::OpenFileHandler* previous_;
};

}  // namespace testsupport
