#pragma once

#include <chrono>

namespace sparkhollow::services {

// Interstitial pacing for the run of the app: levels solved since the last interstitial, when it
// was shown (the epoch until the first game scene, which puts it a day before that), and whether
// the next level shows one.
struct AdPacing {
  // An interstitial is due after this many solved levels, or this long after the last one.
  static constexpr int LevelsBetweenAds = 3;
  static constexpr std::chrono::seconds TimeBetweenAds{150};

  int levelsSinceAd = 0;
  std::chrono::system_clock::time_point lastShown{};
  bool showInterstitial = false;

  // A game scene starts at `now`: the first one of the run counts the last interstitial as a day
  // old, so the first level solved may show one.
  void SceneStarted(std::chrono::system_clock::time_point now) {
    if (lastShown == std::chrono::system_clock::time_point{})
      lastShown = now - std::chrono::hours(24);
  }

  // A level was solved at `now`; with advertising switched on (`adsOn`), the next level shows an
  // interstitial when enough levels or enough time have passed since the last one.
  void LevelSolved(std::chrono::system_clock::time_point now, bool adsOn) {
    ++levelsSinceAd;
    if (!adsOn) return;
    if (levelsSinceAd >= LevelsBetweenAds || now > lastShown + TimeBetweenAds) {
      showInterstitial = true;
      levelsSinceAd = 0;
    }
  }
};

}  // namespace sparkhollow::services
