#include "platform/settings/product_settings.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

namespace sparkhollow::platform {

namespace {

using nlohmann::json;

constexpr std::string_view Prefix = "Product settings: ";

// A credential's value never leaves this file: not in the log, not in an error, not in Describe.
// Numbers are seconds (up to an hour, more than any advertisement waits) or shares (0 to 1).
enum class FieldKind { Text, Seconds, Share };

// ---------------------------------------------------------------------------------------------
// The one table of settings: its key path in the file, its member, and whether it is a secret.
// Loading, unknown-key detection and Describe all walk it, so a new setting is added only here.

template <typename Settings, typename Visit>
void VisitFields(Settings& s, Visit&& visit) {
  visit("ads.provider", s.Ads.Provider, FieldKind::Text);
  visit("ads.bannerUnitId", s.Ads.BannerUnitId, FieldKind::Text);
  visit("ads.interstitialUnitId", s.Ads.InterstitialUnitId, FieldKind::Text);
  visit("ads.rewardedUnitId", s.Ads.RewardedUnitId, FieldKind::Text);
  visit("ads.loadDelaySeconds", s.Ads.LoadDelaySeconds, FieldKind::Seconds);
  visit("ads.failureRate", s.Ads.FailureRate, FieldKind::Share);
  visit("ads.rewardedSeconds", s.Ads.RewardedSeconds, FieldKind::Seconds);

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

// ---------------------------------------------------------------------------------------------
// Parsing

// The 1-based line and column a person looks for in an editor, of the byte at `index`: columns
// count characters, not the bytes of their UTF-8 form, and a byte order mark is not one.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t index) {
  index = std::min(index, text.size());
  const std::string_view before = text.substr(0, index);
  const std::size_t line =
      1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t lastBreak = before.rfind('\n');
  std::size_t lineStart = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
  if (lineStart == 0 && before.starts_with("\xEF\xBB\xBF")) lineStart = 3;
  const std::string_view lineBefore = before.substr(std::min(lineStart, before.size()));
  const auto continuations = std::count_if(lineBefore.begin(), lineBefore.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
  });
  return {line, lineBefore.size() - static_cast<std::size_t>(continuations) + 1};
}

std::string AtLine(std::string_view text, std::size_t index) {
  const auto [line, column] = LineAndColumn(text, index);
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's message quotes the last token it read, which may be part of a credential; keep only
// its description of the fault.
std::string FaultDescription(std::string_view message) {
  const std::size_t head = message.find("parse error");
  if (head != std::string_view::npos) {
    const std::size_t colon = message.find(": ", head);
    if (colon != std::string_view::npos) message.remove_prefix(colon + 2);
  }
  const std::size_t lastRead = message.find("; last read");
  if (lastRead != std::string_view::npos) message = message.substr(0, lastRead);
  return std::string(message);
}

// Reads through a text only to learn where it first goes wrong: a syntax error, or a number
// too large for the library to hold (which it reports as an out-of-range error, not a parse
// error, and with no position of its own).
class FaultFinder final : public json::json_sax_t {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string& lastToken,
                   const json::exception& error) override {
    if (error.id == 406) {
      // A number that overflows: point at its first digit.
      index = position >= lastToken.size() ? position - lastToken.size() : 0;
      syntax = false;
      description = "a number too large to read";
    } else {
      index = position == 0 ? 0 : position - 1;
      description = FaultDescription(error.what());
    }
    return false;
  }

  std::size_t index = 0;
  bool syntax = true;
  std::string description;
};

json Parse(std::string_view text, std::string_view sourceName) {
  // The library stops reading at a NUL byte as at the end of the text, so the rest would be
  // dropped without a word (and the walk for positions would read it as JSON); no JSON holds one.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    throw SettingsError(std::string(Prefix) + Quoted(sourceName) + " is not valid JSON at " +
                        AtLine(text, nul) + ": a NUL byte");
  }
  FaultFinder finder;
  if (!json::sax_parse(text.begin(), text.end(), &finder)) {
    throw SettingsError(std::string(Prefix) + Quoted(sourceName) +
                        (finder.syntax ? " is not valid JSON at " : " at ") +
                        AtLine(text, finder.index) + ": " + finder.description);
  }
  return json::parse(text.begin(), text.end());
}

// Where each member of a JSON text's objects starts, by the keys that lead to it, so a fault
// found in the parsed value can be shown at its place in the file. Members inside arrays are not
// listed (no setting lives in one); a key given twice is at its last place, whose value counts.
class MemberPositions {
 public:
  struct Position {
    std::size_t key = 0;    // the key's opening quote
    std::size_t value = 0;  // the value's first byte
  };

  // `text` is valid JSON; it is walked without recursion, so any depth is fine.
  explicit MemberPositions(std::string_view text) : text_(text) {
    struct Open {
      char kind;       // '{' or '['
      bool namesPath;  // pushed a key onto path
    };
    std::vector<Open> open;
    std::vector<std::string> path;
    int arrays = 0;
    bool expectKey = false;
    std::string key;
    std::size_t keyAt = 0;
    const auto valueAt = [&](std::size_t at) {
      if (!open.empty() && open.back().kind == '{' && arrays == 0) {
        std::vector<std::string> member = path;
        member.push_back(key);
        positions_.insert_or_assign(std::move(member), Position{keyAt, at});
      }
    };
    const auto opens = [&](char kind, std::size_t at) {
      valueAt(at);
      const bool member = !open.empty() && open.back().kind == '{';
      if (member) path.push_back(key);
      open.push_back({kind, member});
      if (kind == '[') ++arrays;
      expectKey = kind == '{';
    };
    // The library reads past a byte order mark; so does this walk.
    const std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    for (std::size_t i = start; i < text.size(); ++i) {
      const char c = text[i];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ':') continue;
      if (c == ',') {
        expectKey = !open.empty() && open.back().kind == '{';
      } else if (c == '{' || c == '[') {
        opens(c, i);
      } else if (c == '}' || c == ']') {
        if (open.empty()) break;
        if (open.back().namesPath) path.pop_back();
        if (open.back().kind == '[') --arrays;
        open.pop_back();
        expectKey = false;
      } else if (c == '"') {
        std::size_t end = i + 1;
        while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
        const std::string_view literal = text.substr(i, end + 1 - i);
        if (expectKey) {
          key = Unquote(literal);
          keyAt = i;
          expectKey = false;
        } else {
          valueAt(i);
        }
        i = end;
      } else {
        // A number or a literal runs to the next delimiter.
        valueAt(i);
        while (i + 1 < text.size() &&
               std::string_view(",:{}[]\" \t\n\r").find(text[i + 1]) == std::string_view::npos) {
          ++i;
        }
      }
    }
  }

  // "line L, column C" of the value at the member path, or of the text's start when the path is
  // empty or not found.
  std::string ValueAt(const std::vector<std::string>& path) const {
    const auto it = positions_.find(path);
    return AtLine(text_, it == positions_.end() ? FirstByte() : it->second.value);
  }

  // "line L, column C" of the member's key.
  std::string KeyAt(const std::vector<std::string>& path) const {
    const auto it = positions_.find(path);
    return AtLine(text_, it == positions_.end() ? FirstByte() : it->second.key);
  }

 private:
  static std::string Unquote(std::string_view literal) {
    if (literal.find('\\') == std::string_view::npos) {
      return std::string(literal.substr(1, literal.size() - 2));
    }
    return json::parse(literal.begin(), literal.end()).get<std::string>();
  }

  std::size_t FirstByte() const {
    const std::size_t first = text_.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos ? 0 : first;
  }

  std::string_view text_;
  std::map<std::vector<std::string>, Position> positions_;
};

// A settings text being read: its name, and where its members are.
struct Source {
  std::string_view name;
  MemberPositions positions;
};

std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = path.find('.', start);
    keys.emplace_back(path.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) return keys;
    start = dot + 1;
  }
}

// ---------------------------------------------------------------------------------------------
// Checking and applying

// Warns about every key the game does not know and rejects groups that are not objects.
void CheckKeys(const json& group, std::vector<std::string>& keys, const std::string& groupPath,
               const Source& source, Log& log) {
  const KnownPaths& known = Known();
  for (const auto& [key, value] : group.items()) {
    const std::string path = groupPath.empty() ? key : groupPath + "." + key;
    keys.push_back(key);
    // A dot inside a key would make it look like a nested path; such a key is never ours.
    const bool plainKey = key.find('.') == std::string::npos;
    if (plainKey && known.groups.contains(path)) {
      if (!value.is_object()) {
        throw SettingsError(std::string(Prefix) + Quoted(path) + " in " + Quoted(source.name) +
                            " at " + source.positions.ValueAt(keys) +
                            " must be a group of settings (a JSON object)");
      }
      CheckKeys(value, keys, path, source, log);
    } else if (!plainKey || !known.fields.contains(path)) {
      log.Warning(std::string(Prefix) + "unknown key " + Quoted(path) + " in " +
                  Quoted(source.name) + " at " + source.positions.KeyAt(keys) + " is ignored");
    }
    keys.pop_back();
  }
}

const json* Find(const json& root, std::string_view path) {
  const json* node = &root;
  for (const std::string& key : SplitPath(path)) {
    const auto it = node->find(key);
    if (it == node->end()) return nullptr;
    node = &*it;
  }
  return node;
}

std::string WrongType(std::string_view path, const Source& source, std::string_view want) {
  return std::string(Prefix) + Quoted(path) + " in " + Quoted(source.name) + " at " +
         source.positions.ValueAt(SplitPath(path)) + " must be " + std::string(want);
}

void Assign(const json& value, std::string_view path, const Source& source, std::string& field,
            FieldKind) {
  if (!value.is_string()) throw SettingsError(WrongType(path, source, "a text"));
  field = value.get<std::string>();
}

void Assign(const json& value, std::string_view path, const Source& source, AdProvider& field,
            FieldKind) {
  const std::string want =
      Quoted(AdProviderName(AdProvider::None)) + " or " + Quoted(AdProviderName(AdProvider::House));
  if (!value.is_string()) throw SettingsError(WrongType(path, source, want));
  const std::string& name = value.get_ref<const std::string&>();
  if (name == AdProviderName(AdProvider::None)) {
    field = AdProvider::None;
  } else if (name == AdProviderName(AdProvider::House)) {
    field = AdProvider::House;
  } else {
    throw SettingsError(WrongType(path, source, want));
  }
}

// A number of seconds or a share, within its kind's range: the game turns them into its own
// timers and chances, which hold nothing beyond it.
void Assign(const json& value, std::string_view path, const Source& source, double& field,
            FieldKind kind) {
  const double most = kind == FieldKind::Share ? 1.0 : 3600.0;
  const std::string want =
      kind == FieldKind::Share ? "a number from 0 to 1" : "a number of seconds from 0 to 3600";
  if (!value.is_number()) throw SettingsError(WrongType(path, source, want));
  const double number = value.get<double>();
  if (!(number >= 0 && number <= most)) throw SettingsError(WrongType(path, source, want));
  field = number;
}

std::string Shown(const std::string& value, FieldKind) {
  return json(value).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string Shown(AdProvider value, FieldKind) { return std::string(AdProviderName(value)); }

std::string Shown(double value, FieldKind) { return json(value).dump(); }

}  // namespace

std::string_view AdProviderName(AdProvider provider) {
  switch (provider) {
    case AdProvider::None:
      return "none";
    case AdProvider::House:
      return "house";
  }
  return "none";
}

// ---------------------------------------------------------------------------------------------
// Loading

void ProductSettings::ApplyText(std::string_view text, std::string_view sourceName, Log& log) {
  const json root = Parse(text, sourceName);
  const Source source{sourceName, MemberPositions(text)};
  if (!root.is_object()) {
    throw SettingsError(std::string(Prefix) + Quoted(sourceName) + " at " +
                        source.positions.ValueAt({}) + " must hold one JSON object of settings");
  }
  std::vector<std::string> keys;
  CheckKeys(root, keys, "", source, log);

  // Fill a copy, so a file that fails half-way leaves these settings as they were.
  ProductSettings next = *this;
  VisitFields(next, [&](std::string_view path, auto& field, FieldKind kind) {
    if (const json* value = Find(root, path)) Assign(*value, path, source, field, kind);
  });
  *this = std::move(next);
}

void ProductSettings::ApplyFile(const std::filesystem::path& file, Log& log) {
  const std::string name = file.string();
  const std::string cannotRead = std::string(Prefix) + "cannot read " + Quoted(name);
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) throw SettingsError(cannotRead + ": no such file");
  // Opening a pipe or a device would wait for a writer that may never come.
  if (!std::filesystem::is_regular_file(status)) {
    throw SettingsError(cannotRead + ": not a regular file (a folder, a pipe or a device)");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SettingsError(cannotRead);
  // One byte past the limit tells a file that is too long without reading all of it.
  std::string text(MaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) throw SettingsError(cannotRead);
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > MaxFileBytes) {
    throw SettingsError(cannotRead + ": larger than " + std::to_string(MaxFileBytes / 1024) +
                        " KiB, far more than any settings file");
  }
  ApplyText(text, name, log);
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
