#include "schedule/datafile.h"

#include "platform/file.h"
#include "schedule/entry.h"
#include "schedule/timestamp.h"
#include "schedule/userinterface.h"

namespace schedule {

const TypeRegistry& DataFileTypes() {
  static const TypeRegistry types = [] {
    TypeRegistry t;
    t.Register(50, nullptr);
    t.Register(TEntryList::TypeNumber, &TEntryList::ReadFrom);
    t.Register(TEntry::TypeNumber, &TEntry::ReadFrom);
    t.Register(TTimeStamp::TypeNumber, &TTimeStamp::ReadFrom);
    return t;
  }();
  return types;
}

std::unique_ptr<TEntryList> LoadEntries(const std::string& fileName) {
  // Read and write, as the save will need: a file we may not write loads as
  // empty, and its save then fails visibly instead of losing changes later.
  platform::File file = platform::File::Open(fileName, platform::File::Mode::ReadWrite);
  if (file.IsOpen()) {
    FileReader reader(file);
    ObjectStream stream(reader, DataFileTypes());
    if (std::unique_ptr<TEntryList> list = stream.GetRequired<TEntryList>()) return list;
  }
  return std::make_unique<TEntryList>();
}

TEntryFileReading ReadEntryFile(const std::string& fileName) {
  using Outcome = TEntryFileReading::Outcome;
  TEntryFileReading reading;
  if (!platform::FileExists(fileName)) {
    reading.List = std::make_unique<TEntryList>();
    return reading;
  }
  platform::File file = platform::File::Open(fileName, platform::File::Mode::ReadOnly);
  if (file.IsOpen()) {
    FileReader reader(file);
    ObjectStream stream(reader, DataFileTypes());
    // An empty file loses nothing: the program simply starts with no entries.
    if (file.Size() == 0) {
      reading.Result = Outcome::Whole;
    } else {
      reading.List = stream.GetRequired<TEntryList>();
      reading.Result = stream.Status() == stOk      ? Outcome::Whole
                       : stream.Status() == stError ? Outcome::Unreadable
                                                    : Outcome::Damaged;
    }
  } else {
    reading.Result = Outcome::Unreadable;
  }
  if (reading.Result == Outcome::Unreadable || !reading.List) {
    reading.List = std::make_unique<TEntryList>();
  }
  return reading;
}

std::string EntryFileBytes(const TEntryList& list) {
  MemoryDevice memory;
  ObjectStream stream(memory, DataFileTypes());
  stream.Put(&list);
  return memory.Bytes();
}

int16_t WriteEntries(const TEntryList& list, const std::string& fileName) {
  // The old program wrote into the existing file; one it may not write still
  // fails here, although a rename could replace it.
  if (platform::FileExists(fileName) &&
      !platform::File::Open(fileName, platform::File::Mode::ReadWrite).IsOpen()) {
    return stInitError;
  }
  platform::ReplacementFile file(fileName, 0600);
  if (file.Status() != platform::FileStatus::Ok) return stInitError;
  ReplacementWriter writer(file);
  ObjectStream stream(writer, DataFileTypes());
  stream.Put(&list);
  if (stream.Flush() != stOk) return stream.Status();
  return StatusOf(file.Commit());
}

bool SaveEntries(UserInterface* owner, const TEntryList& list, const std::string& fileName) {
  for (;;) {
    ShowWaitCursor(owner, true);
    const int16_t status = WriteEntries(list, fileName);
    ShowWaitCursor(owner, false);
    if (status == stOk) return true;
    const int answer = ShowMessageBox(owner, StreamErrorText(status), kSaveErrorCaption,
                                      platform::MB_ICONERROR | platform::MB_RETRYCANCEL);
    if (answer != platform::IDRETRY) return false;
  }
}

}  // namespace schedule
