#pragma once

#include <string>
#include <vector>

#include "platform/advertising.h"

namespace sparkhollow::platform {

// A scripted advertising client for tests: it records every call by name, in order, and reports
// a rewarded video as loaded when the test says so.
class FakeAdvertising final : public Advertising {
 public:
  void SetRewardedVideoLoaded(bool loaded) { videoLoaded_ = loaded; }
  void SetHasBanner(bool hasBanner) { hasBanner_ = hasBanner; }
  void SetServesOffline(bool offline) { offline_ = offline; }

  // The calls so far by name ("RequestInterstitial", "ShowRewardedVideo", ...), oldest first.
  // Questions (loaded, has banner) are not recorded.
  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  void RequestInterstitial() override { calls_.emplace_back("RequestInterstitial"); }
  void ShowInterstitial() override { calls_.emplace_back("ShowInterstitial"); }
  void RequestRewardBasedVideo() override { calls_.emplace_back("RequestRewardBasedVideo"); }
  bool IsRewardedVideoLoaded() const override { return videoLoaded_; }
  void ShowRewardedVideo() override { calls_.emplace_back("ShowRewardedVideo"); }
  void RequestBanner() override {
    calls_.emplace_back("RequestBanner");
    hasBanner_ = true;
  }
  bool HasBanner() const override { return hasBanner_; }
  void ShowBanner() override { calls_.emplace_back("ShowBanner"); }
  void HideBanner() override { calls_.emplace_back("HideBanner"); }
  // Recorded as "SetNonPersonalized(1)" or "SetNonPersonalized(0)".
  void SetNonPersonalized(bool npa) override {
    calls_.push_back(std::string("SetNonPersonalized(") + (npa ? "1" : "0") + ")");
  }
  bool ServesOffline() const override { return offline_; }

 private:
  bool videoLoaded_ = false;
  bool hasBanner_ = false;
  bool offline_ = false;
  std::vector<std::string> calls_;
};

}  // namespace sparkhollow::platform
