/*
 * Lists, reads, replaces and removes files in one directory that is held open as a descriptor.
 * Names must pass one check for a single path component and are then resolved against that
 * descriptor, so the work stays with the same directory even if its path is renamed meanwhile.
 * Listing, reading and replacing also hand out file identities, which a caller can compare to
 * notice a change. The descriptor has one owner and moves with the object.
 */
#include "platform/core/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace platform {
namespace {

// A single write may store only part of the bytes, so this goes on from where the last one
// stopped. A result of zero counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name[0] == '.' || name.size() > 255) return false;
  // Without the cast, a byte such as 0xE4 would be -28 where char is signed and would pass for a
  // control character.
  for (const char c : name)
    if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

std::optional<Folder> Folder::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  return Folder(fd);
}

Folder::~Folder() {
  if (fd_ >= 0) ::close(fd_);
}

Folder::Folder(Folder&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

std::optional<std::vector<Folder::Item>> Folder::List(std::string_view suffix) const {
  // A descriptor of its own: readdir moves the offset it reads from.
  const int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // On success the stream owns fd and closedir closes it; only a failure leaves it to be closed
  // here.
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<Item> items;
  // readdir returns null both at the end and on an error; only errno, cleared beforehand, tells
  // them apart.
  errno = 0;
  while (const dirent* d = ::readdir(dir)) {
    const std::string_view name = d->d_name;
    if (!IsPlainFileName(name) || name.size() <= suffix.size() || !name.ends_with(suffix)) continue;
    struct stat st {};
    if (::fstatat(fd_, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    items.push_back({std::string(name), IdentityFrom(st)});
    errno = 0;
  }
  const bool failed = errno != 0;
  ::closedir(dir);
  if (failed) return std::nullopt;
  return items;
}

Folder::ReadResult Folder::Read(const std::string& name, std::size_t maxBytes, std::string& bytes,
                                FileIdentity& identity) const {
  bytes.clear();
  if (!IsPlainFileName(name)) return ReadResult::Missing;
  // O_NOFOLLOW turns a link into ELOOP, and O_NONBLOCK keeps a FIFO from blocking the open before
  // fstat can reject it.
  const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return errno == ENOENT  ? ReadResult::Missing
           : errno == ELOOP ? ReadResult::NotRegular
                            : ReadResult::Failed;
  ReadResult result = ReadResult::Ok;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    result = ReadResult::Failed;
  } else if (!S_ISREG(st.st_mode)) {
    result = ReadResult::NotRegular;
  } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    result = ReadResult::TooLarge;
  } else {
    // Taken before the first read, so a write that comes during reading shows up later as a
    // different identity.
    identity = IdentityFrom(st);
    // Read up to one byte past the limit: a file that grows while it is read
    // is too large all the same.
    bytes.resize(maxBytes + 1);
    // With maxBytes 10 the buffer holds 11: a 10-byte file still has room for the read that
    // returns 0, while an eleventh byte means TooLarge.
    std::size_t got = 0;
    for (;;) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = ReadResult::Failed;
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
      if (got > maxBytes) {
        result = ReadResult::TooLarge;
        break;
      }
    }
    bytes.resize(result == ReadResult::Ok ? got : 0);
  }
  ::close(fd);
  return result;
}

std::size_t Folder::Replace(std::vector<Replacement>& files) const {
  // Runs parallel to files; an empty entry marks one that failed and is skipped from then on.
  std::vector<std::string> temporaries(files.size());
  bool any = false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    Replacement& f = files[i];
    f.Done = false;
    if (!IsPlainFileName(f.Name)) continue;
    // The leading dot hides it from List. Names within one call must differ, since equal ones
    // would share this temporary.
    const std::string temporary = "." + f.Name + ".tmp";
    // Whatever is at the temporary name goes first: a new file only, never
    // one linked in by someone else.
    ::unlinkat(fd_, temporary.c_str(), 0);
    const int fd = ::openat(fd_, temporary.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) continue;
    const bool written = WriteAll(fd, f.Bytes);
    ::close(fd);
    if (!written) {
      ::unlinkat(fd_, temporary.c_str(), 0);
      continue;
    }
    temporaries[i] = temporary;
    any = true;
  }
  if (!any) return 0;
  // One sync for all of them: a sync per file would cost a disk flush each.
  if (::syncfs(fd_) != 0) {
    for (const std::string& t : temporaries)
      if (!t.empty()) ::unlinkat(fd_, t.c_str(), 0);
    return 0;
  }
  std::size_t done = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (temporaries[i].empty()) continue;
    // Renaming only after the sync means a crash cannot leave the name on half-stored bytes.
    if (::renameat(fd_, temporaries[i].c_str(), fd_, files[i].Name.c_str()) != 0) {
      ::unlinkat(fd_, temporaries[i].c_str(), 0);
      continue;
    }
    // Taken after the rename, which can itself alter the change time.
    struct stat st {};
    if (::fstatat(fd_, files[i].Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
      files[i].Identity = IdentityFrom(st);
    files[i].Done = true;
    ++done;
  }
  ::fsync(fd_);
  return done;
}

bool Folder::Remove(const std::string& name) const {
  if (!IsPlainFileName(name)) return false;
  // A file that is already gone counts as removed.
  return ::unlinkat(fd_, name.c_str(), 0) == 0 || errno == ENOENT;
}

}  // namespace platform
