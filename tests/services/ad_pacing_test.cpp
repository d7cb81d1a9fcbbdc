/*
 * Feeds lists of solve times to AdPacing and compares the showInterstitial flag after each solve
 * with the expected answer. The test plays the advertising network's part by writing lastShown
 * after a shown ad, so each decision depends on the ones before it. A last check calls
 * SceneStarted alone, with lastShown already set.
 */
#include "services/ad_pacing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace sparkhollow::services {
namespace {

using std::chrono::seconds;
using Clock = std::chrono::system_clock;

TEST(AdPacing, AnInterstitialFollowsEveryThirdLevelOrTwoAndAHalfMinutes) {
  struct Case {
    const char* what;
    std::vector<int> solvedAt;  // seconds after the scene started
    bool adsOn;
    std::vector<bool> shown;
  };
  // In the quick case the ad at 60 comes from the count, as 60 s is under the 150 s limit: 20, 40
  // and 60 are three solves since the ad at 0. In the slow case time decides, 400 being 200 s
  // after the ad at 200.
  const Case cases[] = {
      // The first scene counts the last interstitial as a day old.
      {"quick levels", {0, 20, 40, 60, 80}, true, {true, false, false, true, false}},
      {"slow levels", {200, 400}, true, {true, true}},
      {"advertising off", {0, 20, 40, 60}, false, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    AdPacing pacing;
    const Clock::time_point start = Clock::now();
    pacing.SceneStarted(start);
    std::vector<bool> shown;
    for (const int at : c.solvedAt) {
      // Cleared before each solve, so a flag left from the previous one cannot pass for a new
      // decision.
      pacing.showInterstitial = false;
      pacing.LevelSolved(start + seconds(at), c.adsOn);
      shown.push_back(pacing.showInterstitial);
      // The advertising network notes when it showed one.
      if (pacing.showInterstitial) pacing.lastShown = start + seconds(at);
    }
    EXPECT_EQ(shown, c.shown) << c.what;
  }
  AdPacing pacing;
  const Clock::time_point shownOnce = Clock::now();
  pacing.lastShown = shownOnce;
  pacing.SceneStarted(shownOnce + seconds(5));
  EXPECT_EQ(pacing.lastShown, shownOnce) << "a later scene keeps the last interstitial's time";
}

}  // namespace
}  // namespace sparkhollow::services
