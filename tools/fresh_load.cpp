// The load of a data file as the program pays it at start-up: once, in a
// fresh process, whose memory comes new from the kernel. Beside it the same
// process-fresh limit: reading the file and copying each 223-byte record once.
//   fresh_load <data file> [rounds]   prints the medians of both, in ms
// Each measurement is a child process of its own (this program started again
// with "load" or "copy" first); the two kinds alternate.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "schedule/datafile.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

int Load(const char* path) {
  const Clock::time_point start = Clock::now();
  const auto list = schedule::LoadEntries(path);
  const double ms = Milliseconds(start);
  std::printf("%.3f %d\n", ms, list->Count());
  return 0;
}

int Copy(const char* path) {
  const Clock::time_point start = Clock::now();
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 1;
  const auto size = static_cast<std::size_t>(lseek(fd, 0, SEEK_END));
  const auto bytes = std::make_unique_for_overwrite<char[]>(size);
  if (pread(fd, bytes.get(), size, 0) != static_cast<ssize_t>(size)) return 1;
  close(fd);
  const std::size_t count = size / schedule::TEntry::kRecordSize;
  struct Record {
    char Bytes[schedule::TEntry::kRecordSize];
  };
  const auto records = std::make_unique_for_overwrite<Record[]>(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::memcpy(records[i].Bytes, bytes.get() + 8 + schedule::TEntry::kRecordSize * i,
                sizeof records[i].Bytes);
  }
  const double ms = Milliseconds(start);
  std::printf("%.3f %d\n", ms, static_cast<int>(records[count / 2].Bytes[3]));
  return 0;
}

// One child's figure, or a negative number when it failed.
double Measure(const char* self, const char* mode, const char* path) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  char* argv[] = {const_cast<char*>(self), const_cast<char*>(mode), const_cast<char*>(path),
                  nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  char text[64] = {};
  const ssize_t got = spawned == 0 ? read(pipeEnds[0], text, sizeof text - 1) : -1;
  close(pipeEnds[0]);
  int status = 0;
  if (spawned == 0) waitpid(child, &status, 0);
  if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::atof(text);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "load") == 0) return Load(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "copy") == 0) return Copy(argv[2]);
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: fresh_load <data file> [rounds]\n");
    return 2;
  }
  const int rounds = argc == 3 ? std::max(1, std::atoi(argv[2])) : 21;
  std::vector<double> loads, copies;
  for (int i = 0; i < rounds; ++i) {
    const double load = Measure("/proc/self/exe", "load", argv[1]);
    const double copy = Measure("/proc/self/exe", "copy", argv[1]);
    if (load < 0 || copy < 0) {
      std::fprintf(stderr, "fresh_load: a measuring process failed\n");
      return 1;
    }
    loads.push_back(load);
    copies.push_back(copy);
  }
  const double load = Median(loads), copy = Median(copies);
  std::printf(
      "LoadEntries in a fresh process: %.3f ms, read and copy: %.3f ms, ratio %.2f"
      " (medians of %d; slowest load %.3f ms)\n",
      load, copy, load / copy, rounds, *std::max_element(loads.begin(), loads.end()));
  return 0;
}
