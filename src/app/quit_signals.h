#pragma once

namespace sparkhollow::app {

// SIGINT and SIGTERM end the game as closing its window does. SDL turns them into a quit request
// while it runs; before it starts and once it is going they are held back (kept pending), so that
// neither kills the program halfway through its start or through saving on the way out.

// Holds SIGINT and SIGTERM back on this thread and on the threads it starts from now on.
void HoldQuitSignals();

// Lets SIGINT and SIGTERM through again, the held ones at once.
void ReleaseQuitSignals();

// While it lives, SIGINT and SIGTERM reach the handler SDL installed when it started: made once
// SDL is up, gone before SDL shuts down.
class QuitSignalsToSdl {
 public:
  QuitSignalsToSdl() { ReleaseQuitSignals(); }
  QuitSignalsToSdl(const QuitSignalsToSdl&) = delete;
  QuitSignalsToSdl& operator=(const QuitSignalsToSdl&) = delete;
  ~QuitSignalsToSdl() { HoldQuitSignals(); }
};

}  // namespace sparkhollow::app
