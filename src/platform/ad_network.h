#pragma once

#include <functional>
#include <map>
#include <string>

namespace sparkhollow::platform {

// The three kinds of advertisement: between screens, along the bottom, and watched for coins.
enum class AdKind { Interstitial = 0, Banner = 1, RewardedVideo = 2 };

// What one advertisement request asks of the network: the text extras sent with it.
struct AdRequest {
  std::map<std::string, std::string> extras;
  bool operator==(const AdRequest&) const = default;
};

// An advertising network as the game's advertising glue drives it: one interstitial, one bottom
// banner and one rewarded video at a time. A load ends later, on the main thread, through the
// handlers given with it; a new load of a kind replaces the one before.
class AdNetwork {
 public:
  // What a load reports: loaded, or failed with the network's message.
  struct LoadHandlers {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failed;
  };

  virtual ~AdNetwork() = default;

  // Starts loading an advertisement of `kind` for the unit id with the request.
  virtual void Load(AdKind kind, const std::string& unitId, const AdRequest& request,
                    LoadHandlers handlers) = 0;
  // True when an advertisement of `kind` is loaded and not yet shown.
  virtual bool IsLoaded(AdKind kind) const = 0;
  // Shows the loaded interstitial or rewarded video (which is used up by it), or the banner;
  // nothing when it is not loaded.
  virtual void Show(AdKind kind) = 0;
  virtual void HideBanner() = 0;
  // Who hears that the player watched a rewarded video to its end, with the network's reward.
  virtual void SetRewardHandler(std::function<void(int amount)> rewarded) = 0;
  // True when the advertisements come without the internet (the game's own).
  virtual bool ServesOffline() const = 0;
};

}  // namespace sparkhollow::platform
