#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/text_source.h"

namespace sparkhollow::services {

// The people named on the credits panel, one text per role; several names go on separate lines.
// These are product settings, so the defaults only name the team.
struct CreditedNames {
  std::string Programming = "Sparkhollow team";
  std::string Graphics = "Sparkhollow art team";
  std::string SoundAndMusic = "Sparkhollow sound team";
  std::string LevelDesign = "Sparkhollow level team";
  std::string Testing = "Sparkhollow players";
};

// The game's texts in six languages, read from one PO file per language, and the choice of one of
// them from the system language. A key the chosen language lacks falls back to English.
class Localizations {
 public:
  // Hashes keys so that tables can be searched with a string_view without building a string.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
      return std::hash<std::string_view>{}(key);
    }
  };

  // One language's texts by key, each key at most once.
  using Table = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

  // The folder below the assets that holds the PO files.
  static constexpr std::string_view Folder = "lang";

  // The placeholders a screen fills while the game runs (the daily puzzle's date, time, turns
  // and streaks, the houses lit, a play's turns, fewest and time, a hint's reasons and the side
  // each stands on): the texts keep them as written, for `WithValue`.
  static constexpr std::array<std::string_view, 9> FilledWhilePlaying = {
      "date", "time", "turns", "fewest", "streak", "count", "total", "facts", "side"};

  // Reads the six languages' PO files ("ru.po", "uk.po", "en.po", "pl.po", "es.po", "pt.po") from
  // `folder` and chooses the language named by the platform ("English", "Russian", "Ukrainian",
  // "Polish", "Spanish", "Portuguese", "Brazilian"; any other name gives English), writing the
  // name to `log`. The texts' placeholders are filled: {price} with `tipPrice`, the hint price in
  // "tipAbout"; {store} with `storeLink`, the app's store page at the end of the share message
  // (an empty link leaves that sentence out); the credit roles with `creditedNames`. Throws
  // std::runtime_error naming the file and line of a file that cannot be read, of an English
  // entry without text, of a key English lacks, and of a placeholder the game does not fill.
  Localizations(const std::filesystem::path& folder, std::string_view systemLanguage,
                platform::Log& log, int tipPrice, std::string storeLink,
                CreditedNames creditedNames = {});

  // The language `name` names as the game spells it ("russian" gives "Russian"), or nothing when
  // the game has no texts in it. Brazilian is a language of its own here; it shows Portuguese.
  static std::optional<std::string> LanguageNamed(std::string_view name);

  // Every language name the game takes, for messages: "English, Russian, ... or Brazilian".
  static std::string LanguageNames();

  // The language to play in when the player asked for `asked` (on the command line): the one
  // asked for, else, with a warning in `log` that names the languages there are, the system's.
  static std::string ChooseLanguage(std::string_view asked, std::string systemLanguage,
                                    platform::Log& log);

  // The text of `key` in the chosen language, else in English. Throws std::out_of_range naming
  // the key when English lacks it too.
  std::string Item(std::string_view key) const;

  // Adds one entry to a table; adding a key the table already holds throws std::logic_error
  // naming the key. Every table is filled through this.
  static void Add(Table& table, std::string key, std::string text);

  // The six tables with their language names (Russian, Ukrainian, English, Polish, Spanish,
  // Portuguese); a table holds only the texts its file translates. For tools and tests.
  std::vector<std::pair<std::string_view, const Table*>> AllTables() const;

 private:
  // One table per language, in the order of AllTables, and the chosen one's place.
  std::vector<Table> tables_;
  std::size_t chosen_ = 0;
};

// The string table seen through the platform's text view, for the layers below the services. A key
// no table holds comes back as the key, with a warning in the log.
class LocalizedTexts final : public platform::TextSource {
 public:
  LocalizedTexts(const Localizations& strings, platform::Log& log) : strings_(strings), log_(log) {}
  std::string Text(std::string_view key) const override;

 private:
  const Localizations& strings_;
  platform::Log& log_;
};

// `text` with every "{name}" in it replaced by `value`.
std::string WithValue(std::string text, std::string_view name, std::string_view value);

}  // namespace sparkhollow::services
