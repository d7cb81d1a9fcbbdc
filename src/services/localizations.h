#pragma once

#include <functional>
#include <memory>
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

// The game's texts in six languages and the choice of one of them from the system language.
// Screens read every text through `Localizations::Strings.Item(key)`; a key the chosen language
// lacks falls back to English.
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

  // The read-only view through which the rest of the game asks for texts.
  class ReadOnlyDictionary {
   public:
    virtual ~ReadOnlyDictionary() = default;

    // The text of `key` in the chosen language, else in English. Throws std::out_of_range naming
    // the key when English lacks it too, and std::logic_error when no language has been chosen
    // yet (no localisation object was ever created).
    virtual std::string Item(std::string_view key) const;
  };

  // The single lookup object; usable before any table exists, but it finds nothing until then.
  static ReadOnlyDictionary Strings;

  // The version of the string tables, shown in the Spanish version line.
  static constexpr std::string_view version = "1.29";

  // Chooses the language named by the platform ("English", "Russian", "Ukrainian", "Polish",
  // "Spanish", "Portuguese", "Brazilian"; any other name gives English), writing the name to
  // `log`. `tipPrice` is the hint price shown in "tipAbout", `storeLink` the app's store page at
  // the end of the share message (an empty link leaves that sentence out), `creditedNames` the
  // names on the credits panel. Every creation rebuilds all six tables and chooses again.
  Localizations(std::string_view systemLanguage, platform::Log& log, int tipPrice,
                std::string storeLink, CreditedNames creditedNames = {});

  // Adds one entry to a table; adding a key the table already holds throws std::logic_error
  // naming the key. Every table is filled through this.
  static void Add(Table& table, std::string key, std::string text);

  // This object's six tables with their language names, in the order they are built (Russian,
  // Ukrainian, English, Polish, Spanish, Portuguese; English is the shared one of the latest
  // creation); for tools and tests.
  std::vector<std::pair<std::string_view, const Table*>> AllTables() const;

  // Forgets the chosen table and the English table, as before the first creation; for tests.
  static void ResetStatics();

 private:
  // Builds the six tables afresh, storing each in its member before it is filled.
  void SetStrings();

  // The tables are shared so that the chosen one, held by `Stringspriv`, stays readable after the
  // object that built it is destroyed with its scene.
  static std::shared_ptr<const Table> Stringspriv;
  static std::shared_ptr<const Table> StringsEN;
  std::shared_ptr<const Table> StringsRU;
  std::shared_ptr<const Table> StringsUA;
  std::shared_ptr<const Table> StringsPL;
  std::shared_ptr<const Table> StringsES;
  std::shared_ptr<const Table> StringsPT;

  int tipPrice_;
  std::string storeLink_;
  CreditedNames creditedNames_;
};

// The string table seen through the platform's text view, for the layers below the services. A key
// no table holds comes back as the key, with a warning in the log.
class LocalizedTexts final : public platform::TextSource {
 public:
  explicit LocalizedTexts(platform::Log& log) : log_(log) {}
  std::string Text(std::string_view key) const override;

 private:
  platform::Log& log_;
};

}  // namespace sparkhollow::services
