#pragma once

#include <cstddef>
#include <optional>
#include <string>

struct stat;

namespace platform {

// What went wrong with a file, in the terms the data stream reports.
enum class FileStatus {
  Ok,
  AccessError,  // the system refused a read or a write
  OpenError,    // the file cannot be opened or created
  EndOfFile,    // a read found fewer bytes than requested
  NoSpace,      // a write could not store all bytes (full disk, quota)
};

// What tells one state of a file from another: the same file (device and
// inode) with the same size, mode and modification and change times. A write
// in place changes the times, a rename over the path the inode.
struct FileIdentity {
  bool Exists = false;  // false: nothing at the path
  unsigned long long Device = 0;
  unsigned long long Inode = 0;
  long long Size = 0;
  unsigned Mode = 0;
  long long ModifiedSeconds = 0;  // since the epoch
  long long ModifiedNanoseconds = 0;
  long long ChangedSeconds = 0;
  long long ChangedNanoseconds = 0;

  bool operator==(const FileIdentity&) const = default;
};

// A file descriptor with ownership. Paths are in the system's encoding. Only
// regular files open: anything else in a file's place (a FIFO, a device, a
// directory) fails at once, as a file that cannot be opened, and is never
// waited for.
class File {
 public:
  enum class Mode { ReadOnly, ReadWrite, Append };

  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens an existing file; fails for a missing one.
  static File Open(const std::string& path, Mode mode);
  // Creates the file, or empties an existing one; a new file gets `permissions`.
  static File Create(const std::string& path, unsigned permissions = 0600);
  // Creates a file that must not exist yet; an existing one (or a link) is
  // left alone and the result is not open.
  static File CreateNew(const std::string& path, unsigned permissions = 0600);

  bool IsOpen() const { return fd_ >= 0; }

  // A failed or short read fills the rest of `data` with zero bytes.
  FileStatus Read(void* data, std::size_t size);
  FileStatus Write(const void* data, std::size_t size);
  // Size of the file, -1 on failure.
  long long Size() const;
  // The open file's identity; nothing when it cannot be taken.
  std::optional<FileIdentity> Identity() const;
  bool Seek(long long offset);
  bool Truncate(long long size);
  FileStatus Sync();
  FileStatus Close();

 private:
  friend class ReplacementFile;
  explicit File(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// Replaces a file as a whole: the bytes go to a temporary file beside the
// target, and only Commit, once every byte is on disk, renames it over the
// target. Until then, and after any failure, the old file is untouched. A
// target that exists but is not a regular file is an OpenError.
class ReplacementFile {
 public:
  // A new target gets `permissions`; an existing one keeps its own. A
  // symbolic link at `path` is followed and the file it leads to replaced,
  // so that the link stays.
  explicit ReplacementFile(const std::string& path, unsigned permissions = 0600);
  // With Links::Replace a link at `path` is itself replaced by the new file;
  // what it led to is left alone.
  enum class Links { Follow, Replace };
  ReplacementFile(const std::string& path, unsigned permissions, Links links);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // OpenError when the temporary file could not be made.
  FileStatus Status() const { return status_; }
  // After a failure further writes do nothing and keep the first status.
  FileStatus Write(const void* data, std::size_t size);
  FileStatus Commit();

 private:
  std::string target_;
  std::string temporary_;
  File file_;
  FileStatus status_ = FileStatus::Ok;
  long long written_ = 0;    // bytes written so far
  long long writeback_ = 0;  // bytes whose writeback was started
  bool committed_ = false;
};

bool FileExists(const std::string& path);

// The identity a stat() filled in.
FileIdentity IdentityFrom(const struct ::stat& st);

// What is at `path` now (links followed): an identity with Exists false when
// no file is there, nothing when that cannot be told.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// Removes the temporary files that ReplacementFile made for `path` and that a
// kill in the middle of a save left behind: regular files named like `path`
// plus ".~" and six letters or digits, beside the file (and beside a linked
// file's target). Only the instance that holds the lock may call it, as no save of
// another can then be running. Returns how many were removed.
int RemoveReplacementLeftovers(const std::string& path);

// Fault injection for tests: writes through File store at most `WriteBudget`
// further bytes in all, then fail with `Failure`; FailOpen makes every Open,
// Create and ReplacementFile fail with OpenError.
struct FileFaults {
  long long WriteBudget = -1;  // -1: no limit
  FileStatus Failure = FileStatus::NoSpace;
  bool FailOpen = false;
};
// Installs `faults` (nullptr: none) and returns what it replaces. The caller
// keeps ownership.
FileFaults* SetFileFaults(FileFaults* faults);

}  // namespace platform
