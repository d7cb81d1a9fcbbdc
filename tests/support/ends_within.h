#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace sparkhollow::testing {

// Runs `body` in a child process and waits up to `seconds` for it. True when it ended in time and
// returned 0; a child still running then is killed, so code that would wait forever (on a pipe
// nobody writes to, say) fails the test instead of holding it.
inline bool EndsWithin(double seconds, const std::function<int()>& body) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) _exit(body());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Makes a named pipe at `path` (removing what was there); nobody writes to it.
inline bool MakeFifo(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return mkfifo(path.c_str(), 0600) == 0;
}

}  // namespace sparkhollow::testing
