#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sparkhollow::platform {

// The app-events client: records the app's activations (each launch and each return to the
// foreground) and named events with their parameters. Everything is called on the main thread;
// the completion of an initialisation runs there too, at once or later.
class AppEvents {
 public:
  // Called once when an initialisation has finished.
  using Completion = std::function<void()>;
  // An event's parameters, names with their values, in the order they are recorded.
  using Params = std::vector<std::pair<std::string, std::string>>;

  virtual ~AppEvents() = default;

  // True once an initialisation has finished.
  virtual bool IsInitialized() const = 0;

  // Starts the client; `done` runs when it is ready to record.
  virtual void Initialize(Completion done) = 0;

  // Records one activation of the app.
  virtual void ActivateApp() = 0;

  // Records one named event with its parameters.
  virtual void LogEvent(std::string_view name, const Params& params = {}) = 0;

  // A safe point (the app goes to the background): what has been recorded is handed on now.
  virtual void Flush() {}
};

}  // namespace sparkhollow::platform
