#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/log.h"

namespace sparkhollow::platform {

// Which advertising network the game talks to; stored in the settings file as its name.
enum class AdProvider { None = 0, House = 1 };

// The name of a provider as written in the settings file ("none", "house").
std::string_view AdProviderName(AdProvider provider);

// A settings file that cannot be used: malformed, unreadable, or holding a value of the wrong type
// or out of range. The message names the file, the line and the column of the fault in the
// file's text, and the fault, never the value of a credential.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The values that tie this build of the game to the outside world: ad units, game-services ids,
// store links, web pages, the connectivity probe and the leaderboard management credential.
// The defaults in code equal the shipped assets/settings.json; a file read over them replaces the
// keys it holds and leaves the others alone.
struct ProductSettings {
  // The file the game reads from its assets folder.
  static constexpr std::string_view ShippedFileName = "settings.json";

  // The most bytes a settings file may hold; a longer file is refused before it is read whole.
  static constexpr std::size_t MaxFileBytes = 1024 * 1024;

  // Advertising: the network, its three ad unit ids, and how the game's own advertisements
  // behave: how long one takes to load, the share of loads that fail (0 to 1), and how long the
  // rewarded card must be watched before it pays.
  struct AdSettings {
    AdProvider Provider = AdProvider::House;
    std::string BannerUnitId = "house-banner";
    std::string InterstitialUnitId = "house-interstitial";
    std::string RewardedUnitId = "house-rewarded";
    double LoadDelaySeconds = 1.0;
    double FailureRate = 0.0;
    double RewardedSeconds = 5.0;
    bool operator==(const AdSettings&) const = default;
  };

  // The game-services ids of every achievement and of the leaderboard, named as the game names
  // them; the desktop game services keep local records under these ids.
  struct GPGSIds {
    std::string achievement_beginner = "achievement_beginner";
    std::string achievement_amateur = "achievement_amateur";
    std::string achievement_professional = "achievement_professional";
    std::string achievement_expert = "achievement_expert";
    std::string achievement_adept = "achievement_adept";
    std::string achievement_5x5_master = "achievement_5x5_master";
    std::string achievement_7x7_master = "achievement_7x7_master";
    std::string achievement_9x9_master = "achievement_9x9_master";
    std::string achievement_5x5_master_2 = "achievement_5x5_master_2";
    std::string achievement_7x7_master_2 = "achievement_7x7_master_2";
    std::string achievement_9x9_master_2 = "achievement_9x9_master_2";
    std::string achievement_5x5_invisible_master = "achievement_5x5_invisible_master";
    std::string achievement_7x7_invisible_master = "achievement_7x7_invisible_master";
    std::string achievement_9x9_invisible_master = "achievement_9x9_invisible_master";
    std::string achievement_5x5_greedy_master = "achievement_5x5_greedy_master";
    std::string achievement_7x7_greedy_master = "achievement_7x7_greedy_master";
    std::string achievement_9x9_greedy_master = "achievement_9x9_greedy_master";
    std::string achievement_kids_master = "achievement_kids_master";
    std::string achievement_rich_man = "achievement_rich_man";
    std::string achievement_hardy_finger = "achievement_hardy_finger";
    std::string achievement_steel_finger = "achievement_steel_finger";
    std::string achievement_not_so_easy = "achievement_not_so_easy";
    std::string achievement_purposeful = "achievement_purposeful";
    std::string achievement_fan = "achievement_fan";
    std::string leaderboard_energy = "leaderboard_energy";
    bool operator==(const GPGSIds&) const = default;
  };

  // Game services: the ids, and where its web management interface lives (empty: not set up).
  struct GameServiceSettings {
    GPGSIds Ids;
    std::string WebApiHost;
    std::string ApplicationId;
    bool operator==(const GameServiceSettings&) const = default;
  };

  // The store: how a package id becomes a link, and the game's own package id (empty: unknown).
  struct StoreSettings {
    std::string AppLinkPrefix = "market://details?id=";
    std::string WebPagePrefix = "https://play.google.com/store/apps/details?id=";
    std::string PackageId;
    bool operator==(const StoreSettings&) const = default;
  };

  // The package ids of the games the menu and the game screen promote (empty: not promoted).
  struct PromotionSettings {
    std::string PairTrailPackageId;
    std::string DuskRunPackageId;
    std::string GuessoPackageId;
    bool operator==(const PromotionSettings&) const = default;
  };

  // Outside web pages the menu and the settings screen open (empty: the button does nothing).
  struct PageSettings {
    std::string SocialNetwork;
    std::string Partners;
    std::string AdPartnerPrivacy;
    std::string PrivacyPolicy;
    bool operator==(const PageSettings&) const = default;
  };

  // The page fetched once per run to learn whether the internet is reachable, and the text its
  // first 80 characters must contain.
  struct ConnectivitySettings {
    std::string ProbeUrl = "https://www.wikipedia.org/";
    std::string Marker = "html";
    bool operator==(const ConnectivitySettings&) const = default;
  };

  // Ids of the app-events and analytics clients, and the address that receives batches of
  // events by POST when the player has agreed (empty: events stay in the local log).
  struct AnalyticsSettings {
    std::string AppEventsAppId;
    std::string TrackingId;
    std::string EventsEndpoint;
    bool operator==(const AnalyticsSettings&) const = default;
  };

  // The settings themselves, one group per outside service.
  AdSettings Ads;
  GameServiceSettings GameServices;
  StoreSettings Store;
  PromotionSettings Promotions;
  PageSettings Pages;
  ConnectivitySettings Connectivity;
  AnalyticsSettings Analytics;

  bool operator==(const ProductSettings&) const = default;

  // Reads the shipped settings file over the defaults; a missing file gives the defaults and a
  // warning. Throws SettingsError when the file exists but cannot be used.
  static ProductSettings Load(const std::filesystem::path& shippedFile, Log& log);

  // Reads the shipped file as above, then layers the override file (named on the command line)
  // over it. A missing override file is a SettingsError.
  static ProductSettings Load(const std::filesystem::path& shippedFile,
                              const std::filesystem::path& overrideFile, Log& log);

  // Reads settings from JSON text over the defaults; `sourceName` names the text in messages.
  static ProductSettings LoadText(std::string_view json, std::string_view sourceName, Log& log);

  // Layers JSON text over these settings: keys present replace, the others keep their value.
  // Unknown keys are warned about and ignored; on a SettingsError nothing is changed.
  void ApplyText(std::string_view json, std::string_view sourceName, Log& log);

  // Layers a settings file over these settings; a file that cannot be read, that is not a
  // regular file or that holds more than MaxFileBytes is a SettingsError.
  void ApplyFile(const std::filesystem::path& file, Log& log);

  // The store's app link for a package id, or empty text when the id is empty.
  std::string AppLink(std::string_view packageId) const;

  // The store's web page for a package id, or empty text when the id is empty.
  std::string WebPage(std::string_view packageId) const;

  // Every setting as "key = value" lines for diagnostics; credentials show as (set) or (empty).
  std::string Describe() const;
};

}  // namespace sparkhollow::platform
