#pragma once

namespace sparkhollow::platform {

// The advertising network as the screens see it: an interstitial between levels, a rewarded
// video that pays coins, and a banner strip. Loading is asynchronous; "loaded" asks whether an
// advertisement is ready to show now.
class Advertising {
 public:
  virtual ~Advertising() = default;

  // Starts loading an interstitial, unless one is ready or loading.
  virtual void RequestInterstitial() = 0;
  // Shows the loaded interstitial; nothing when none is ready.
  virtual void ShowInterstitial() = 0;

  // Starts loading a rewarded video, unless one is ready or loading.
  virtual void RequestRewardBasedVideo() = 0;
  virtual bool IsRewardedVideoLoaded() const = 0;
  // Shows the loaded rewarded video; the reward follows when the player watched it through.
  virtual void ShowRewardedVideo() = 0;

  // Creates the bottom banner and starts loading it; it shows itself once loaded.
  virtual void RequestBanner() = 0;
  // True once a banner has been created.
  virtual bool HasBanner() const = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;

  // From now on asks for non-personalised advertisements (true) or personalised ones (false):
  // the player's choice on the settings screen.
  virtual void SetNonPersonalized(bool npa) = 0;

  // True when the advertisements come without the internet (the game's own), so the screens
  // need not wait for the connection to ask for them.
  virtual bool ServesOffline() const = 0;
};

}  // namespace sparkhollow::platform
