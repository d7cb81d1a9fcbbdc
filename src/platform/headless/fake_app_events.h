#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/app_events.h"

namespace sparkhollow::platform {

// A scripted app-events client for tests: it records every call by name, in order, and finishes
// an initialisation only when the test says so.
class FakeAppEvents final : public AppEvents {
 public:
  // The calls so far ("Initialize", "ActivateApp", "LogEvent(Menu)", "Flush"), oldest first.
  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  // Finishes every initialisation started so far, oldest first: the client becomes ready and
  // each completion runs.
  void CompleteInitialization() {
    initialized_ = true;
    std::vector<Completion> pending;
    pending.swap(pending_);
    for (const Completion& done : pending) done();
  }

  bool IsInitialized() const override { return initialized_; }
  void Initialize(Completion done) override {
    calls_.emplace_back("Initialize");
    pending_.push_back(std::move(done));
  }
  void ActivateApp() override { calls_.emplace_back("ActivateApp"); }
  void LogEvent(std::string_view name, const Params&) override {
    calls_.push_back("LogEvent(" + std::string(name) + ")");
  }
  void Flush() override { calls_.emplace_back("Flush"); }

 private:
  bool initialized_ = false;
  std::vector<Completion> pending_;
  std::vector<std::string> calls_;
};

}  // namespace sparkhollow::platform
