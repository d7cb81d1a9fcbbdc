#pragma once

#include <functional>
#include <string>

#include "platform/ad_network.h"

namespace sparkhollow::services {

// The advertising network of a build that shows no advertisements: every load fails at once
// with a message the glue logs, so nothing is ever loaded and the buttons that need a video stay
// hidden.
class NoAdNetwork final : public platform::AdNetwork {
 public:
  // The failure every load reports.
  static constexpr const char* kMessage = "no advertising network: the product settings say none";

  void Load(platform::AdKind, const std::string&, const platform::AdRequest&,
            LoadHandlers handlers) override {
    if (handlers.failed) handlers.failed(kMessage);
  }
  bool IsLoaded(platform::AdKind) const override { return false; }
  void Show(platform::AdKind) override {}
  void HideBanner() override {}
  void SetRewardHandler(std::function<void(int)>) override {}
  bool ServesOffline() const override { return true; }
};

}  // namespace sparkhollow::services
