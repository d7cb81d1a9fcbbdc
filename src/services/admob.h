#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ad_network.h"
#include "platform/advertising.h"
#include "platform/engine/component.h"
#include "services/services.h"

namespace sparkhollow::services {

// The advertising glue: the one component that talks to the advertising network. It builds
// every request with the player's personalisation choice and a general-audience rating, keeps
// the loaded advertisements, pays a watched video, and keeps the buttons that need a video
// hidden while none is ready. Made once under the engine's persistent root, it lasts the run.
class Admob : public platform::ComponentOf<Admob>, public platform::Advertising {
 public:
  // What a watched video pays, whatever the network says.
  static constexpr int kReward = 5;
  // The coins that earn the "AchMoney" achievement.
  static constexpr int kRichMan = 200;
  // The scene objects shown only while a rewarded video is ready: the "+5" buttons and the
  // earn-coins panel's watch button.
  static constexpr const char* kVideoButtons[] = {"EarnCoinsBtn", "WatchBtn"};
  // The note shown in the watch button's place while no video is ready.
  static constexpr const char* kNoVideoNote = "NoVideoLabel";

  // One request as it went to the network.
  struct Request {
    platform::AdKind kind;
    std::string unitId;
    platform::AdRequest request;
  };

  // Makes the glue in an object "Admob" kept across scene loads, over the network the product
  // settings choose ("none" or "house"), with the player's stored personalisation choice.
  static Admob& Create(platform::Engine& engine, Services& services);

  // The player asked for non-personalised advertisements.
  bool NPA = false;

  // Keeps the video buttons of the screen in line with whether a video is ready.
  void Update(float dt) override;

  // ---- platform::Advertising ----------------------------------------------------------
  void RequestInterstitial() override;
  // Shows the loaded interstitial and notes the time; the interstitial stays due when none is
  // loaded.
  void ShowInterstitial() override;
  void RequestRewardBasedVideo() override;
  bool IsRewardedVideoLoaded() const override;
  // Shows the loaded video with the coins sound, and asks for the next one.
  void ShowRewardedVideo() override;
  void RequestBanner() override;
  bool HasBanner() const override { return bannerCreated_; }
  void ShowBanner() override;
  void HideBanner() override;
  void SetNonPersonalized(bool npa) override { NPA = npa; }
  bool ServesOffline() const override;

  // ---- What the network reports -----------------------------------------------------
  void OnAdLoaded() {}
  void OnAdFailedToLoad(const std::string& message);
  // Shows the banner, unless one of the menu's promotion panels is open.
  void OnBannerLoaded();
  void OnBannerFailedToLoad(const std::string& message);
  void OnRewardedVideoFailedToLoad(const std::string& message);
  // Pays a watched video: the coins, and on the game screen its count-up, the level's bonus
  // key and the "AchMoney" check; elsewhere the "MoneyLabel" shows the new coins.
  void OnRewarded(int amount);

  // Every request made so far, oldest first.
  const std::vector<Request>& Requests() const { return requests_; }
  // The network the glue drives.
  platform::AdNetwork& Network() const { return *network_; }

 private:
  platform::AdRequest BuildRequest() const;
  void Load(platform::AdKind kind, const std::string& unitId,
            platform::AdNetwork::LoadHandlers handlers);

  Services* services_ = nullptr;
  std::shared_ptr<platform::AdNetwork> owned_;
  platform::AdNetwork* network_ = nullptr;
  bool interstitialCreated_ = false;
  bool bannerCreated_ = false;
  bool rewardBasedEventHandlersSet = false;
  std::vector<Request> requests_;
};

}  // namespace sparkhollow::services
