#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testsupport {

// Things a user's mistake or another program can leave where one of our
// files belongs.
enum class Hostile {
  Fifo,  // nobody writes: an open for reading waits for ever
  Directory,
  Socket,
  LinkToDevZero,  // endless zero bytes
  LinkToUrandom,  // endless random bytes
  RandomBytes,    // 64 kB of them
  Sparse200MB,    // 200 MB of zero bytes, costing no disk space
  HugeLine,       // one line of 2 MB
  ManyKeys,       // 500,000 keys in one section
};

struct HostileCase {
  Hostile Kind;
  const char* Name;
  bool Regular;  // a regular file, whose bytes can be read
};

inline void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.Name; }

inline const std::vector<HostileCase>& HostileCases() {
  static const std::vector<HostileCase> cases = {
      {Hostile::Fifo, "Fifo", false},
      {Hostile::Directory, "Directory", false},
      {Hostile::Socket, "Socket", false},
      {Hostile::LinkToDevZero, "LinkToDevZero", false},
      {Hostile::LinkToUrandom, "LinkToUrandom", false},
      {Hostile::RandomBytes, "RandomBytes", true},
      {Hostile::Sparse200MB, "Sparse200MB", true},
      {Hostile::HugeLine, "HugeLine", true},
      {Hostile::ManyKeys, "ManyKeys", true},
  };
  return cases;
}

// Puts the thing in `path`'s place; false when it could not be made.
inline bool MakeHostile(Hostile kind, const std::string& path) {
  switch (kind) {
    case Hostile::Fifo:
      return mkfifo(path.c_str(), 0600) == 0;
    case Hostile::Directory:
      return mkdir(path.c_str(), 0700) == 0;
    case Hostile::Socket: {
      sockaddr_un address{};
      if (path.size() >= sizeof address.sun_path) return false;
      address.sun_family = AF_UNIX;
      std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      const bool bound =
          fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
      if (fd >= 0) close(fd);  // the socket file stays
      return bound;
    }
    case Hostile::LinkToDevZero:
      return symlink("/dev/zero", path.c_str()) == 0;
    case Hostile::LinkToUrandom:
      return symlink("/dev/urandom", path.c_str()) == 0;
    case Hostile::RandomBytes: {
      std::mt19937 random(4711);
      std::string bytes(64 * 1024, '\0');
      for (char& c : bytes) c = static_cast<char>(random());
      WriteFileBytes(path, bytes);
      return true;
    }
    case Hostile::Sparse200MB: {
      const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      const bool ok = fd >= 0 && ftruncate(fd, 200LL * 1024 * 1024) == 0;
      if (fd >= 0) close(fd);
      return ok;
    }
    case Hostile::HugeLine:
      WriteFileBytes(path, "[Allgemeines]\nX=" + std::string(2 * 1024 * 1024, '7') + "\n");
      return true;
    case Hostile::ManyKeys: {
      std::string bytes = "[Allgemeines]\n";
      bytes.reserve(500000 * 12);
      for (int i = 0; i < 500000; ++i) bytes += "K" + std::to_string(i) + "=1\n";
      bytes += "X=12\n";
      WriteFileBytes(path, bytes);
      return true;
    }
  }
  return false;
}

// What stat says of the thing itself (a link as a link), to show it untouched.
inline std::string Identity(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return "missing";
  return std::to_string(st.st_mode) + "/" + std::to_string(st.st_ino) + "/" +
         std::to_string(st.st_size) + "/" + std::to_string(st.st_mtim.tv_nsec);
}

}  // namespace testsupport
