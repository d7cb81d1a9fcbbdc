#include "platform/settings/product_settings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <system_error>
#include <utility>

namespace sparkhollow::platform {

namespace {

using nlohmann::json;

constexpr std::string_view Prefix = "Product settings: ";

// A credential's value never leaves this file: not in the log, not in an error, not in Describe.
enum class FieldKind { Text, Secret };

// ---------------------------------------------------------------------------------------------
// The one table of settings: its key path in the file, its member, and whether it is a secret.
// Loading, unknown-key detection and Describe all walk it, so a new setting is added only here.

template <typename Settings, typename Visit>
void VisitFields(Settings& s, Visit&& visit) {
  visit("ads.provider", s.Ads.Provider, FieldKind::Text);
  visit("ads.bannerUnitId", s.Ads.BannerUnitId, FieldKind::Text);
  visit("ads.interstitialUnitId", s.Ads.InterstitialUnitId, FieldKind::Text);
  visit("ads.rewardedUnitId", s.Ads.RewardedUnitId, FieldKind::Text);

  // The file's key is the id's own name, so the two can never drift apart.
#define SPARKHOLLOW_GPGS_ID(name) \
  visit("gameServices.ids." #name, s.GameServices.Ids.name, FieldKind::Text)
  SPARKHOLLOW_GPGS_ID(achievement_beginner);
  SPARKHOLLOW_GPGS_ID(achievement_amateur);
  SPARKHOLLOW_GPGS_ID(achievement_professional);
  SPARKHOLLOW_GPGS_ID(achievement_expert);
  SPARKHOLLOW_GPGS_ID(achievement_adept);
  SPARKHOLLOW_GPGS_ID(achievement_5x5_master);
  SPARKHOLLOW_GPGS_ID(achievement_7x7_master);
  SPARKHOLLOW_GPGS_ID(achievement_9x9_master);
  SPARKHOLLOW_GPGS_ID(achievement_5x5_master_2);
  SPARKHOLLOW_GPGS_ID(achievement_7x7_master_2);
  SPARKHOLLOW_GPGS_ID(achievement_9x9_master_2);
  SPARKHOLLOW_GPGS_ID(achievement_5x5_invisible_master);
  SPARKHOLLOW_GPGS_ID(achievement_7x7_invisible_master);
  SPARKHOLLOW_GPGS_ID(achievement_9x9_invisible_master);
  SPARKHOLLOW_GPGS_ID(achievement_5x5_greedy_master);
  SPARKHOLLOW_GPGS_ID(achievement_7x7_greedy_master);
  SPARKHOLLOW_GPGS_ID(achievement_9x9_greedy_master);
  SPARKHOLLOW_GPGS_ID(achievement_kids_master);
  SPARKHOLLOW_GPGS_ID(achievement_rich_man);
  SPARKHOLLOW_GPGS_ID(achievement_hardy_finger);
  SPARKHOLLOW_GPGS_ID(achievement_steel_finger);
  SPARKHOLLOW_GPGS_ID(achievement_not_so_easy);
  SPARKHOLLOW_GPGS_ID(achievement_purposeful);
  SPARKHOLLOW_GPGS_ID(achievement_fan);
  SPARKHOLLOW_GPGS_ID(leaderboard_energy);
#undef SPARKHOLLOW_GPGS_ID
  visit("gameServices.webApiHost", s.GameServices.WebApiHost, FieldKind::Text);
  visit("gameServices.applicationId", s.GameServices.ApplicationId, FieldKind::Text);

  visit("store.appLinkPrefix", s.Store.AppLinkPrefix, FieldKind::Text);
  visit("store.webPagePrefix", s.Store.WebPagePrefix, FieldKind::Text);
  visit("store.packageId", s.Store.PackageId, FieldKind::Text);

  visit("promotions.pairTrailPackageId", s.Promotions.PairTrailPackageId, FieldKind::Text);
  visit("promotions.duskRunPackageId", s.Promotions.DuskRunPackageId, FieldKind::Text);
  visit("promotions.guessoPackageId", s.Promotions.GuessoPackageId, FieldKind::Text);

  visit("pages.socialNetwork", s.Pages.SocialNetwork, FieldKind::Text);
  visit("pages.partners", s.Pages.Partners, FieldKind::Text);
  visit("pages.adPartnerPrivacy", s.Pages.AdPartnerPrivacy, FieldKind::Text);
  visit("pages.privacyPolicy", s.Pages.PrivacyPolicy, FieldKind::Text);

  visit("connectivity.probeUrl", s.Connectivity.ProbeUrl, FieldKind::Text);
  visit("connectivity.marker", s.Connectivity.Marker, FieldKind::Text);

  visit("analytics.appEventsAppId", s.Analytics.AppEventsAppId, FieldKind::Text);
  visit("analytics.trackingId", s.Analytics.TrackingId, FieldKind::Text);
  visit("analytics.eventsEndpoint", s.Analytics.EventsEndpoint, FieldKind::Text);

  visit("leaderboardAdmin.accessToken", s.LeaderboardAdmin.AccessToken, FieldKind::Secret);
}

// Every field path, and every group path above one ("gameServices", "gameServices.ids").
struct KnownPaths {
  std::set<std::string, std::less<>> fields;
  std::set<std::string, std::less<>> groups;
};

const KnownPaths& Known() {
  static const KnownPaths known = [] {
    KnownPaths k;
    ProductSettings scratch;
    VisitFields(scratch, [&k](std::string_view path, auto&, FieldKind) {
      k.fields.emplace(path);
      for (std::size_t dot = path.find('.'); dot != std::string_view::npos;
           dot = path.find('.', dot + 1)) {
        k.groups.emplace(path.substr(0, dot));
      }
    });
    return k;
  }();
  return known;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// ---------------------------------------------------------------------------------------------
// Parsing

// nlohmann reports how many characters it had read when it failed, the faulty one included;
// turn that into the 1-based line and column a person looks for in an editor.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t charsRead) {
  const std::size_t index = std::min(charsRead == 0 ? 0 : charsRead - 1, text.size());
  const std::string_view before = text.substr(0, index);
  const std::size_t line =
      1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t lastBreak = before.rfind('\n');
  const std::size_t lineStart = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
  return {line, index - lineStart + 1};
}

// nlohmann's message quotes the last token it read, which may be part of a credential; keep only
// its description of the fault.
std::string FaultDescription(const json::parse_error& error) {
  std::string_view message = error.what();
  const std::size_t head = message.find("parse error");
  if (head != std::string_view::npos) {
    const std::size_t colon = message.find(": ", head);
    if (colon != std::string_view::npos) message.remove_prefix(colon + 2);
  }
  const std::size_t lastRead = message.find("; last read");
  if (lastRead != std::string_view::npos) message = message.substr(0, lastRead);
  return std::string(message);
}

json Parse(std::string_view text, std::string_view sourceName) {
  try {
    return json::parse(text.begin(), text.end());
  } catch (const json::parse_error& error) {
    const auto [line, column] = LineAndColumn(text, error.byte);
    throw SettingsError(std::string(Prefix) + Quoted(sourceName) + " is not valid JSON at line " +
                        std::to_string(line) + ", column " + std::to_string(column) + ": " +
                        FaultDescription(error));
  }
}

// ---------------------------------------------------------------------------------------------
// Checking and applying

// Warns about every key the game does not know and rejects groups that are not objects.
void CheckKeys(const json& group, const std::string& groupPath, std::string_view sourceName,
               Log& log) {
  const KnownPaths& known = Known();
  for (const auto& [key, value] : group.items()) {
    const std::string path = groupPath.empty() ? key : groupPath + "." + key;
    // A dot inside a key would make it look like a nested path; such a key is never ours.
    const bool plainKey = key.find('.') == std::string::npos;
    if (plainKey && known.groups.contains(path)) {
      if (!value.is_object()) {
        throw SettingsError(std::string(Prefix) + Quoted(path) + " in " + Quoted(sourceName) +
                            " must be a group of settings (a JSON object)");
      }
      CheckKeys(value, path, sourceName, log);
    } else if (!plainKey || !known.fields.contains(path)) {
      log.Warning(std::string(Prefix) + "unknown key " + Quoted(path) + " in " +
                  Quoted(sourceName) + " is ignored");
    }
  }
}

const json* Find(const json& root, std::string_view path) {
  const json* node = &root;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = path.find('.', start);
    const std::string key(path.substr(start, dot - start));
    const auto it = node->find(key);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string_view::npos) return node;
    start = dot + 1;
  }
}

std::string WrongType(std::string_view path, std::string_view sourceName, std::string_view want) {
  return std::string(Prefix) + Quoted(path) + " in " + Quoted(sourceName) + " must be " +
         std::string(want);
}

void Assign(const json& value, std::string_view path, std::string_view sourceName,
            std::string& field, FieldKind) {
  if (!value.is_string()) throw SettingsError(WrongType(path, sourceName, "a text"));
  field = value.get<std::string>();
}

void Assign(const json& value, std::string_view path, std::string_view sourceName,
            AdProvider& field, FieldKind) {
  const std::string want =
      Quoted(AdProviderName(AdProvider::None)) + " or " + Quoted(AdProviderName(AdProvider::Demo));
  if (!value.is_string()) throw SettingsError(WrongType(path, sourceName, want));
  const std::string& name = value.get_ref<const std::string&>();
  if (name == AdProviderName(AdProvider::None)) {
    field = AdProvider::None;
  } else if (name == AdProviderName(AdProvider::Demo)) {
    field = AdProvider::Demo;
  } else {
    throw SettingsError(WrongType(path, sourceName, want));
  }
}

std::string Shown(const std::string& value, FieldKind kind) {
  if (kind == FieldKind::Secret) return value.empty() ? "(empty)" : "(set)";
  return json(value).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string Shown(AdProvider value, FieldKind) { return std::string(AdProviderName(value)); }

}  // namespace

std::string_view AdProviderName(AdProvider provider) {
  switch (provider) {
    case AdProvider::None:
      return "none";
    case AdProvider::Demo:
      return "demo";
  }
  return "none";
}

// ---------------------------------------------------------------------------------------------
// Loading

void ProductSettings::ApplyText(std::string_view text, std::string_view sourceName, Log& log) {
  const json root = Parse(text, sourceName);
  if (!root.is_object()) {
    throw SettingsError(std::string(Prefix) + Quoted(sourceName) +
                        " must hold one JSON object of settings");
  }
  CheckKeys(root, "", sourceName, log);

  // Fill a copy, so a file that fails half-way leaves these settings as they were.
  ProductSettings next = *this;
  VisitFields(next, [&](std::string_view path, auto& field, FieldKind kind) {
    if (const json* value = Find(root, path)) Assign(*value, path, sourceName, field, kind);
  });
  *this = std::move(next);
}

void ProductSettings::ApplyFile(const std::filesystem::path& file, Log& log) {
  const std::string name = file.string();
  std::error_code ignored;
  std::ifstream in(file, std::ios::binary);
  if (!std::filesystem::is_regular_file(file, ignored) || !in) {
    throw SettingsError(std::string(Prefix) + "cannot read " + Quoted(name));
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw SettingsError(std::string(Prefix) + "cannot read " + Quoted(name));
  ApplyText(text.str(), name, log);
  log.Info(std::string(Prefix) + "read " + Quoted(name));
}

ProductSettings ProductSettings::Load(const std::filesystem::path& shippedFile, Log& log) {
  ProductSettings settings;
  std::error_code ignored;
  if (!std::filesystem::exists(shippedFile, ignored)) {
    log.Warning(std::string(Prefix) + Quoted(shippedFile.string()) +
                " not found; using the built-in settings");
    return settings;
  }
  settings.ApplyFile(shippedFile, log);
  return settings;
}

ProductSettings ProductSettings::Load(const std::filesystem::path& shippedFile,
                                      const std::filesystem::path& overrideFile, Log& log) {
  ProductSettings settings = Load(shippedFile, log);
  settings.ApplyFile(overrideFile, log);
  return settings;
}

ProductSettings ProductSettings::LoadText(std::string_view json, std::string_view sourceName,
                                          Log& log) {
  ProductSettings settings;
  settings.ApplyText(json, sourceName, log);
  return settings;
}

// ---------------------------------------------------------------------------------------------
// Links and diagnostics

std::string ProductSettings::AppLink(std::string_view packageId) const {
  return packageId.empty() ? std::string() : Store.AppLinkPrefix + std::string(packageId);
}

std::string ProductSettings::WebPage(std::string_view packageId) const {
  return packageId.empty() ? std::string() : Store.WebPagePrefix + std::string(packageId);
}

std::string ProductSettings::Describe() const {
  std::string out;
  VisitFields(*this, [&out](std::string_view path, const auto& field, FieldKind kind) {
    out.append(path).append(" = ").append(Shown(field, kind)).append("\n");
  });
  return out;
}

}  // namespace sparkhollow::platform
