#include "platform/core/file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace platform {
namespace {

FileFaults* faults = nullptr;

// Marks the temporary files of a replacement, so that leftovers are told
// apart from the user's own files beside ours ("deroziri.INI.backup").
constexpr char kTemporaryMark[] = ".~";
constexpr std::size_t kTemporaryLetters = 6;  // mkostemp's XXXXXX

// A replacement starts the writeback of every piece this large at once. Below
// it the hint costs more than it saves, and a page written again would have
// to wait for its writeback first.
constexpr long long kWritebackPiece = 256 * 1024;

bool OpenFails() { return faults && faults->FailOpen; }

FileStatus StatusOfWriteErrno(int error) {
  return (error == ENOSPC || error == EDQUOT || error == EFBIG) ? FileStatus::NoSpace
                                                                : FileStatus::AccessError;
}

// Only regular files are ours to read and write. A FIFO, a device, a socket
// or a directory in a file's place counts as a file that cannot be opened;
// O_NONBLOCK keeps the open itself from waiting for a FIFO's other end (it
// has no effect on a regular file).
int Reopen(const std::string& path, int flags, unsigned permissions) {
  if (OpenFails()) return -1;
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, permissions);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

// Follows a symbolic link, so that replacing a linked file keeps the link.
std::string ResolveLink(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = realpath(path.c_str(), nullptr)) {
      std::string resolved(real);
      free(real);
      return resolved;
    }
  }
  return path;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

FileIdentity IdentityFrom(const struct stat& st) {
  return {true,
          static_cast<unsigned long long>(st.st_dev),
          static_cast<unsigned long long>(st.st_ino),
          static_cast<long long>(st.st_size),
          static_cast<unsigned>(st.st_mode),
          static_cast<long long>(st.st_mtim.tv_sec),
          static_cast<long long>(st.st_mtim.tv_nsec),
          static_cast<long long>(st.st_ctim.tv_sec),
          static_cast<long long>(st.st_ctim.tv_nsec)};
}

FileFaults* SetFileFaults(FileFaults* f) { return std::exchange(faults, f); }

namespace {

int RemoveLeftoversOf(const std::string& target) {
  const auto slash = target.rfind('/');
  const std::string prefix =
      (slash == std::string::npos ? target : target.substr(slash + 1)) + kTemporaryMark;
  DIR* dir = opendir(DirectoryOf(target).c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() != prefix.size() + kTemporaryLetters || !name.starts_with(prefix)) continue;
    const std::string_view letters = name.substr(prefix.size());
    if (!std::all_of(letters.begin(), letters.end(), [](char c) {
          return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        })) {
      continue;
    }
    struct stat st {};
    if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        unlinkat(dirfd(dir), entry->d_name, 0) == 0) {
      ++removed;
    }
  }
  closedir(dir);
  return removed;
}

}  // namespace

int RemoveReplacementLeftovers(const std::string& path) {
  // A linked file is replaced beside its target; earlier, or before it was
  // a link, beside the link itself.
  const std::string target = ResolveLink(path);
  return RemoveLeftoversOf(path) + (target != path ? RemoveLeftoversOf(target) : 0);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return IdentityFrom(st);
  if (errno == ENOENT || errno == ENOTDIR) return FileIdentity{};
  return std::nullopt;
}

File::~File() { Close(); }

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

File File::Open(const std::string& path, Mode mode) {
  int flags = O_RDONLY;
  if (mode == Mode::ReadWrite) flags = O_RDWR;
  if (mode == Mode::Append) flags = O_WRONLY | O_APPEND;
  return File(Reopen(path, flags, 0));
}

File File::Create(const std::string& path, unsigned permissions) {
  return File(Reopen(path, O_RDWR | O_CREAT | O_TRUNC, permissions));
}

File File::CreateNew(const std::string& path, unsigned permissions) {
  return File(Reopen(path, O_WRONLY | O_CREAT | O_EXCL, permissions));
}

FileStatus File::Read(void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  std::size_t done = 0;
  FileStatus status = FileStatus::Ok;
  while (done < size) {
    if (fd_ < 0) {
      status = FileStatus::AccessError;
      break;
    }
    const ssize_t n = ::read(fd_, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      status = FileStatus::AccessError;
      break;
    }
    if (n == 0) {
      status = FileStatus::EndOfFile;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (done < size) std::memset(bytes + done, 0, size - done);
  return status;
}

FileStatus File::Write(const void* data, std::size_t size) {
  if (fd_ < 0) return FileStatus::AccessError;
  const auto* bytes = static_cast<const char*>(data);
  std::size_t allowed = size;
  bool injected = false;
  if (faults && faults->WriteBudget >= 0 &&
      static_cast<unsigned long long>(faults->WriteBudget) < size) {
    allowed = static_cast<std::size_t>(faults->WriteBudget);
    injected = true;
  }
  std::size_t done = 0;
  while (done < allowed) {
    const ssize_t n = ::write(fd_, bytes + done, allowed - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return StatusOfWriteErrno(errno);
    if (n == 0) return FileStatus::NoSpace;
    done += static_cast<std::size_t>(n);
  }
  if (faults && faults->WriteBudget >= 0) faults->WriteBudget -= static_cast<long long>(done);
  return injected ? faults->Failure : FileStatus::Ok;
}

long long File::Size() const {
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

std::optional<FileIdentity> File::Identity() const {
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0) return std::nullopt;
  return IdentityFrom(st);
}

bool File::Seek(long long offset) {
  return fd_ >= 0 && lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool File::Truncate(long long size) {
  return fd_ >= 0 && ftruncate(fd_, static_cast<off_t>(size)) == 0;
}

FileStatus File::Sync() {
  if (fd_ < 0) return FileStatus::AccessError;
  return fsync(fd_) == 0 ? FileStatus::Ok : StatusOfWriteErrno(errno);
}

FileStatus File::Close() {
  if (fd_ < 0) return FileStatus::Ok;
  // Linux releases the descriptor even when close reports an error; never retry.
  const int result = ::close(std::exchange(fd_, -1));
  return result == 0 || errno == EINTR ? FileStatus::Ok : StatusOfWriteErrno(errno);
}

ReplacementFile::ReplacementFile(const std::string& path, unsigned permissions)
    : ReplacementFile(path, permissions, Links::Follow) {}

ReplacementFile::ReplacementFile(const std::string& path, unsigned permissions, Links links)
    : target_(links == Links::Follow ? ResolveLink(path) : path) {
  struct stat st {};
  const bool exists =
      (links == Links::Follow ? stat(target_.c_str(), &st) : lstat(target_.c_str(), &st)) == 0 &&
      !S_ISLNK(st.st_mode);
  if (exists) permissions = st.st_mode & 07777;
  // Something other than a regular file (a FIFO, a directory, a link to
  // /dev/zero) is never replaced: it is not a file of ours.
  if (OpenFails() || (exists && !S_ISREG(st.st_mode))) {
    status_ = FileStatus::OpenError;
    return;
  }
  std::string pattern = target_ + kTemporaryMark + "XXXXXX";
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    status_ = FileStatus::OpenError;
    return;
  }
  temporary_ = pattern;
  fchmod(fd, permissions);
  file_ = File(fd);
}

ReplacementFile::~ReplacementFile() {
  file_.Close();
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

FileStatus ReplacementFile::Write(const void* data, std::size_t size) {
  if (status_ == FileStatus::Ok) status_ = file_.Write(data, size);
  if (status_ != FileStatus::Ok) return status_;
  // Large files go to the disk while the next bytes are being made, so that
  // Commit's fsync waits only for the tail. A hint: fsync still decides.
  written_ += static_cast<long long>(size);
  if (written_ - writeback_ >= kWritebackPiece) {
    sync_file_range(file_.fd_, writeback_, written_ - writeback_, SYNC_FILE_RANGE_WRITE);
    writeback_ = written_;
  }
  return status_;
}

FileStatus ReplacementFile::Commit() {
  if (status_ == FileStatus::Ok) status_ = file_.Sync();
  if (status_ == FileStatus::Ok) status_ = file_.Close();
  if (status_ == FileStatus::Ok && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    status_ = FileStatus::AccessError;
  }
  if (status_ != FileStatus::Ok) return status_;
  committed_ = true;
  // The rename itself reaches the disk only with its directory.
  if (int dir = ::open(DirectoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      dir >= 0) {
    fsync(dir);
    ::close(dir);
  }
  return status_;
}

}  // namespace platform
