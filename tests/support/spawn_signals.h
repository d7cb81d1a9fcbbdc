#pragma once

#include <signal.h>
#include <spawn.h>

namespace sparkhollow::testing {

// Spawn attributes under which SIGINT and SIGTERM reach the program as they reach a game started
// from a desktop or a terminal (unblocked, default handling), even when the test runner was
// started with them ignored or blocked. Destroy them with posix_spawnattr_destroy.
inline posix_spawnattr_t DefaultQuitSignals() {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  return attributes;
}

}  // namespace sparkhollow::testing
