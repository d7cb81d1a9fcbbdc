#pragma once

#include <cstddef>
#include <string>

#include "platform/http_client.h"

namespace sparkhollow::services {

struct Services;

// The check, once a run of the app, whether the internet can be reached: the product settings'
// probe page is fetched in the background and its start must hold their marker text. The
// result goes into `Services::internet`; until it is in (and for the whole run when the check
// failed) the game counts as offline, and a player who goes online later in the run stays
// counted as offline until the next start.
class Connectivity {
 public:
  // How much of the probe page is judged: its first 80 characters.
  static constexpr std::size_t JudgedCharacters = 80;

  // Starts the check on its first call of the run (every start of the menu calls it) and goes
  // on without waiting; every later call does nothing, also while the first is still waiting
  // for its answer. Without a web client or a probe address the check ends at once, offline.
  void CheckConnection(Services& services);

  // True once the check has finished in this run.
  bool InternetChecked() const { return checked_; }

  // The start of the page the check judges: for a status of 200 to 298, up to 80 characters
  // of what the first read of the body brought; else (or when no answer came) empty text.
  static std::string PageStart(const platform::HttpResponse& response);

 private:
  bool started_ = false;
  bool checked_ = false;
};

}  // namespace sparkhollow::services
