/*
 * Adds SIGINT and SIGTERM to the calling thread's signal mask or takes them out, leaving the
 * thread's other blocked signals as they were.
 */
#include "quit_signals.h"

#include <pthread.h>
#include <signal.h>

namespace sparkhollow::app {
namespace {

void SetQuitSignalsBlocked(bool blocked) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &signals, nullptr);
}

}  // namespace

void HoldQuitSignals() { SetQuitSignalsBlocked(true); }

void ReleaseQuitSignals() { SetQuitSignalsBlocked(false); }

}  // namespace sparkhollow::app
