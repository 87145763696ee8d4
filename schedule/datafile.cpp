#include "schedule/datafile.h"

#include <new>
#include <system_error>
#include <utility>

#include "platform/core/file.h"
#include "platform/core/program.h"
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

namespace {

// Read and write, as the save will need: a file we may not write loads as
// empty, and its save then fails visibly instead of losing changes later.
platform::File OpenForLoad(const std::string& fileName) {
  return platform::File::Open(fileName, platform::File::Mode::ReadWrite);
}

std::unique_ptr<TEntryList> LoadFrom(platform::File& file) {
  if (file.IsOpen()) {
    FileReader reader(file);
    ObjectStream stream(reader, DataFileTypes());
    if (std::unique_ptr<TEntryList> list = stream.GetRequired<TEntryList>()) return list;
  }
  return std::make_unique<TEntryList>();
}

}  // namespace

std::string SaveErrorCaption() { return platform::Program().Name + " - Fehler beim Speichern"; }

std::unique_ptr<TEntryList> LoadEntries(const std::string& fileName) {
  platform::File file = OpenForLoad(fileName);
  return LoadFrom(file);
}

TEntryFileAhead::TEntryFileAhead(std::string fileName) : fileName_(std::move(fileName)) {
  // No file, nothing to read and no thread: if it is still missing at Take,
  // the list is the empty one LoadEntries would give.
  identity_ = platform::IdentityOf(fileName_);
  if (identity_ && !identity_->Exists) return;
  identity_.reset();
  try {
    reader_ = std::thread(&TEntryFileAhead::Read, this);
  } catch (const std::system_error&) {
    // No thread: nothing is read ahead, and the load happens as without.
  }
}

TEntryFileAhead::~TEntryFileAhead() { Wait(); }

void TEntryFileAhead::Wait() {
  if (reader_.joinable()) reader_.join();
}

void TEntryFileAhead::Read() {
  try {
    // A file that does not open (gone again, not ours to write) is left to
    // LoadEntries.
    platform::File file = OpenForLoad(fileName_);
    if (!file.IsOpen()) return;
    // A write in place while reading changes the times: the list read then
    // may be neither the old nor the new one.
    const std::optional<platform::FileIdentity> before = file.Identity();
    std::unique_ptr<TEntryList> list = LoadFrom(file);
    if (before && before == file.Identity()) {
      list_ = std::move(list);
      identity_ = before;
    }
  } catch (const std::bad_alloc&) {
    // Nothing read ahead: LoadEntries tries again.
  }
}

std::unique_ptr<TEntryList> TEntryFileAhead::Take(const std::string& fileName) {
  Wait();
  if (fileName != fileName_ || !identity_ || platform::IdentityOf(fileName_) != identity_) {
    return nullptr;
  }
  identity_.reset();
  return list_ ? std::move(list_) : std::make_unique<TEntryList>();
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
    const int answer = ShowMessageBox(owner, StreamErrorText(status), SaveErrorCaption(),
                                      platform::MB_ICONERROR | platform::MB_RETRYCANCEL);
    if (answer != platform::IDRETRY) return false;
  }
}

}  // namespace schedule
