#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "board/portable_random.h"
#include "platform/ad_network.h"
#include "platform/engine/component.h"
#include "platform/engine/label.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite.h"
#include "platform/settings/product_settings.h"
#include "services/services.h"

namespace sparkhollow::services {

// The game's own advertisements, drawn by the engine: the packs and the night theme. A load
// takes the configured delay and fails at the configured rate; the banner is a strip along the
// bottom of the screen, the interstitial a full-screen card with a close button, and the
// rewarded card counts down and pays only when watched to its end (closing it early pays
// nothing). Its objects are children of the object it is made on, which lasts the run.
class HouseAdNetwork : public platform::ComponentOf<HouseAdNetwork>, public platform::AdNetwork {
 public:
  // One advertisement: its title and pitch (text keys) and its picture.
  struct HouseAd {
    const char* titleKey;
    const char* textKey;
    const char* atlas;
    const char* sprite;
  };
  // Everything the game advertises.
  static const std::array<HouseAd, 5>& Ads();

  // Builds the banner, the interstitial and the rewarded card, hidden, under `object`.
  static HouseAdNetwork& Create(platform::SceneObject& object, Services& services);

  // Counts the rewarded card down and keeps the banner on the bottom of the screen.
  void Update(float dt) override;
  // While a card is shown the keys stay with it, away from the screen beneath: Enter and Space
  // press its close button.
  bool OnKey(const platform::KeyEvent& key) override;

  void Load(platform::AdKind kind, const std::string& unitId, const platform::AdRequest& request,
            LoadHandlers handlers) override;
  bool IsLoaded(platform::AdKind kind) const override;
  void Show(platform::AdKind kind) override;
  void HideBanner() override;
  void SetRewardHandler(std::function<void(int)> rewarded) override { rewarded_ = rewarded; }
  bool ServesOffline() const override { return true; }

  // The close buttons: the interstitial's, and the rewarded card's (before its end it pays
  // nothing).
  void CloseInterstitial();
  void CloseRewarded();
  // Seconds the rewarded card still has to run (0 when it is not shown).
  float RewardedRemaining() const { return rewardedRemaining_; }

 private:
  struct Slot {
    bool loaded = false;
    // Counts the loads, so a load replaced by a newer one reports nothing.
    std::uint32_t generation = 0;
    std::size_t ad = 0;
  };
  Slot& SlotOf(platform::AdKind kind) { return slots_[static_cast<std::size_t>(kind)]; }
  const Slot& SlotOf(platform::AdKind kind) const { return slots_[static_cast<std::size_t>(kind)]; }
  // Writes the advertisement's title, pitch and picture into a view.
  void Fill(platform::SceneObject& view, std::size_t ad);
  void ShowCountdown();

  Services* services_ = nullptr;
  platform::ProductSettings::AdSettings settings_;
  PortableRandom random_{1};
  std::array<Slot, 3> slots_{};
  platform::SceneObject* banner_ = nullptr;
  platform::SceneObject* interstitial_ = nullptr;
  platform::SceneObject* rewardedCard_ = nullptr;
  platform::Label* countdown_ = nullptr;
  float rewardedRemaining_ = 0;
  std::function<void(int)> rewarded_;
};

}  // namespace sparkhollow::services
