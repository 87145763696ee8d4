// Started by the tests as a launched program: writes the descriptors it holds,
// one "number target" a line, to the file named by its argument (under a
// temporary name first, so the file appears complete).
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return 1;
  const int own = dirfd(dir);
  std::string lines;
  while (const dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.' || std::atoi(e->d_name) == own) continue;
    char target[4096];
    const std::string link = std::string("/proc/self/fd/") + e->d_name;
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    lines += std::string(e->d_name) + " " + (n > 0 ? std::string(target, n) : "?") + "\n";
  }
  closedir(dir);
  const std::string temporary = std::string(argv[1]) + ".tmp";
  FILE* out = std::fopen(temporary.c_str(), "w");
  if (!out) return 1;
  std::fputs(lines.c_str(), out);
  std::fclose(out);
  return std::rename(temporary.c_str(), argv[1]) == 0 ? 0 : 1;
}
