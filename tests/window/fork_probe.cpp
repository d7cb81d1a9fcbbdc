// Preloaded into the game by a window test: notes each fork() the game makes while it runs more
// than one thread, the moment a child can inherit a lock another thread holds (the allocator's,
// say) and hang before it runs its program. The notes go to the file SPARKHOLLOW_FORK_PROBE
// names, one line per fork: "fork with N threads". Only plain system calls, no allocation.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// The process's thread count, from the "Threads:" line of /proc/self/status; 0 when unread.
int Threads() {
  char status[4096];
  const int file = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (file < 0) return 0;
  const ssize_t size = read(file, status, sizeof status - 1);
  close(file);
  if (size <= 0) return 0;
  status[size] = '\0';
  const char* line = std::strstr(status, "\nThreads:");
  if (line == nullptr) return 0;
  int threads = 0;
  for (const char* at = line + 9; *at != '\n' && *at != '\0'; ++at) {
    if (*at >= '0' && *at <= '9') threads = threads * 10 + (*at - '0');
  }
  return threads;
}

void Note(int threads) {
  const char* path = std::getenv("SPARKHOLLOW_FORK_PROBE");
  if (path == nullptr) return;
  char line[64] = "fork with ";
  std::size_t length = std::strlen(line);
  char digits[16];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + threads % 10);
    threads /= 10;
  } while (threads > 0 && count < 15);
  while (count > 0) line[length++] = digits[--count];
  std::memcpy(line + length, " threads\n", 9);
  length += 9;
  const int file = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (file < 0) return;
  [[maybe_unused]] const ssize_t written = write(file, line, length);
  close(file);
}

}  // namespace

extern "C" pid_t fork() {
  Note(Threads());
  using Fork = pid_t (*)();
  const auto next = reinterpret_cast<Fork>(dlsym(RTLD_NEXT, "fork"));
  return next != nullptr ? next() : -1;
}
