/*
 * Loads the game's texts from one PO file per table, checks and completes them, and then answers
 * lookups by key. The constructor does all the work that can fail: it reads every file before
 * building any table, holds the other languages' keys against the English ones, fills the
 * placeholders and picks the table to show. After that the tables no longer change, and Item looks
 * in the chosen table first and in the English one second. Placeholders known only during play
 * pass through loading as written and are replaced later by WithValue.
 */
#include "services/localizations.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <stdexcept>

#include "platform/languages.h"
#include "services/po_catalog.h"

namespace sparkhollow::services {

namespace {

using platform::GameLanguage;
using platform::kGameLanguages;

// The tables of texts, one a PO file, in the order of AllTables: the languages' own, each once
// (Brazilian shows Portuguese's), under the name of the first language that shows it.
constexpr std::array<const GameLanguage*, 6> kTables = [] {
  std::array<const GameLanguage*, 6> tables{};
  std::size_t count = 0;
  for (const GameLanguage& language : kGameLanguages) {
    bool known = false;
    // Two languages with the same `texts` share a file, so the second one gets no table of its
    // own.
    for (std::size_t i = 0; i < count; ++i) known = known || tables[i]->texts == language.texts;
    // A seventh distinct `texts` would write past the array, which stops the build because this
    // runs at compile time. Fewer than six would leave null pointers that the loops below
    // dereference, so the array size must match the language list.
    if (!known) tables[count++] = &language;
  }
  return tables;
}();
// This index is used for kTables, the catalogs and tables_ alike, so the three must keep the same
// order.
constexpr std::size_t kEnglish = 0;
// The first language is never a repeat, so kTables[0] is kGameLanguages[0] and checking the
// language list is enough.
static_assert(kGameLanguages[kEnglish].texts == "en", "English is the first table");

// The table a language shows.
std::size_t TableOf(std::string_view name) {
  for (const GameLanguage& language : kGameLanguages) {
    if (language.name != name) continue;
    // The match is by `texts`, not by name: a language without a table of its own finds the one
    // made for an earlier language.
    for (std::size_t i = 0; i < kTables.size(); ++i) {
      if (kTables[i]->texts == language.texts) return i;
    }
  }
  return kEnglish;
}

bool SameLetters(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from `b` as `a` has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: std::tolower is undefined for a negative char, which a byte of a
           // non-ASCII name can be.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// A name of letters alone is written to the log as it is; any other text comes quoted.
std::string ForLog(std::string_view name) {
  const bool letters = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  return letters ? std::string(name) : platform::Quoted(name);
}

// The share message names the store page; a game without one shares this shorter message,
// written beside it in the files, under the share message's own key.
constexpr std::string_view kShareKey = "shareText";
constexpr std::string_view kShareWithoutStoreKey = "shareTextWithoutStore";

// A placeholder the game fills, "{name}" in the files.
struct Placeholder {
  std::string_view name;
  // Inserted as it stands, so braces in a value reach the finished text.
  std::string value;
};

bool IsPlaceholderName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(),
                                      [](unsigned char c) { return std::isalnum(c) != 0; });
}

// `text` with every placeholder replaced by its value; the values themselves are never searched.
std::string Fill(std::string_view text, const std::vector<Placeholder>& placeholders,
                 const std::string& where, std::string_view key) {
  std::string result;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
    // Without a further complete pair of braces, the rest of the text is copied unchanged after
    // the loop.
    if (close == std::string_view::npos) break;
    const std::string_view name = text.substr(open + 1, close - open - 1);
    if (!IsPlaceholderName(name)) {
      // Only the text up to and including this brace is copied, so a placeholder further on is
      // still found. In "{a {price}" the first name read is "a {price", which is no placeholder
      // name; the search resumes at index 1 and then finds {price}.
      result.append(text.substr(at, open + 1 - at));
      at = open + 1;
      continue;
    }
    const auto known = std::find_if(placeholders.begin(), placeholders.end(),
                                    [&](const Placeholder& p) { return p.name == name; });
    if (known == placeholders.end()) {
      std::string names;
      for (const Placeholder& p : placeholders) names += " {" + std::string(p.name) + "}";
      throw std::runtime_error(where + "\"" + std::string(key) + "\" has the placeholder {" +
                               std::string(name) + "}, which the game does not fill (it fills" +
                               names + ")");
    }
    result.append(text.substr(at, open - at));
    result += known->value;
    // Continuing after the closing brace keeps the inserted value out of the search.
    at = close + 1;
  }
  result.append(text.substr(at));
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reading the files

Localizations::Localizations(const std::filesystem::path& folder, std::string_view systemLanguage,
                             platform::Log& log, int tipPrice, std::string storeLink,
                             CreditedNames creditedNames) {
  log.Debug(ForLog(systemLanguage));
  // Must be read before `storeLink` is moved into the list below.
  const bool hasStore = !storeLink.empty();
  const std::vector<Placeholder> filled = {
      {"price", std::to_string(tipPrice)},
      {"store", std::move(storeLink)},
      {"programming", std::move(creditedNames.Programming)},
      {"graphics", std::move(creditedNames.Graphics)},
      {"soundAndMusic", std::move(creditedNames.SoundAndMusic)},
      {"levelDesign", std::move(creditedNames.LevelDesign)},
      {"testing", std::move(creditedNames.Testing)},
  };
  std::vector<Placeholder> placeholders = filled;
  // Each of these stands for itself: {date} is replaced by "{date}". Fill thus accepts it instead
  // of throwing, and the mark is still there for WithValue.
  for (const std::string_view name : FilledWhilePlaying)
    placeholders.push_back({name, "{" + std::string(name) + "}"});

  std::vector<PoCatalog> catalogs;
  for (const GameLanguage* table : kTables) {
    catalogs.push_back(PoCatalog::Read(folder / (std::string(table->texts) + ".po")));
  }

  // English is every other language's fallback, so each of its entries must have a text and every
  // other file's keys must be English ones.
  const PoCatalog& englishFile = catalogs[kEnglish];
  for (const PoCatalog::Entry& entry : englishFile.Entries()) {
    if (entry.translation.empty() || entry.fuzzy) {
      throw std::runtime_error(englishFile.Where(entry) + "\"" + entry.key +
                               "\" has no English text (its msgstr is empty or fuzzy)");
    }
  }
  // The set holds views, not copies, so the catalogs must stay in place while it is in use.
  std::set<std::string_view> englishKeys;
  for (const PoCatalog::Entry& entry : englishFile.Entries()) englishKeys.insert(entry.key);
  tables_.resize(kTables.size());
  for (std::size_t i = 0; i < kTables.size(); ++i) {
    const PoCatalog& file = catalogs[i];
    Table& table = tables_[i];
    for (const PoCatalog::Entry& entry : file.Entries()) {
      // Checked before untranslated entries are skipped, so a stray key is reported even when it
      // has no translation yet.
      if (!englishKeys.contains(entry.key)) {
        throw std::runtime_error(file.Where(entry) + "\"" + entry.key + "\" is not a key of " +
                                 englishFile.File().filename().string() +
                                 ", whose texts every language falls back to");
      }
      // An untranslated or doubtful entry shows the English text.
      if (entry.translation.empty() || entry.fuzzy) continue;
      Add(table, entry.key, Fill(entry.translation, placeholders, file.Where(entry), entry.key));
    }
    // Only one of the two share messages stays, under the share message's key.
    if (const auto without = table.find(kShareWithoutStoreKey); without != table.end()) {
      // The text is moved out first, since erasing the entry destroys it.
      std::string shorter = std::move(without->second);
      table.erase(without);
      if (!hasStore) table.insert_or_assign(std::string(kShareKey), std::move(shorter));
    } else if (!hasStore) {
      // The file translates only the message that names the store. Dropping it lets Item fall back
      // to the shorter English one, which is stored under this same key; the English file
      // therefore needs both messages.
      if (const auto with = table.find(kShareKey); with != table.end()) table.erase(with);
    }
  }

  chosen_ = TableOf(systemLanguage);
}

// ---------------------------------------------------------------------------------------------
// Choosing the language

std::optional<std::string> Localizations::LanguageNamed(std::string_view name) {
  for (const GameLanguage& known : kGameLanguages) {
    // Letter case is ignored here, but the name is returned in the list's spelling, which TableOf
    // needs because it compares exactly.
    if (SameLetters(known.name, name)) return std::string(known.name);
  }
  return std::nullopt;
}

std::string Localizations::LanguageNames() {
  std::string names;
  for (std::size_t i = 0; i < kGameLanguages.size(); ++i) {
    // The last name is joined with " or ", the others with commas: three names give "A, B or C".
    if (i > 0) names += i + 1 == kGameLanguages.size() ? " or " : ", ";
    names += kGameLanguages[i].name;
  }
  return names;
}

std::string Localizations::ChooseLanguage(std::string_view asked, std::string systemLanguage,
                                          platform::Log& log) {
  if (std::optional<std::string> known = LanguageNamed(asked)) return *known;
  // Used in the warning only. A system language the game does not know is returned unchanged, and
  // TableOf turns it into English later.
  const std::string shown = LanguageNamed(systemLanguage).value_or("English");
  log.Warning("--lang " + platform::Quoted(asked) + " is not a language of the game (" +
              LanguageNames() + "); playing in the system's language, " + shown);
  return systemLanguage;
}

// ---------------------------------------------------------------------------------------------
// Lookup

std::string Localizations::Item(std::string_view key) const {
  const Table& chosen = tables_[chosen_];
  if (auto found = chosen.find(key); found != chosen.end()) return found->second;
  const Table& english = tables_[kEnglish];
  if (auto found = english.find(key); found != english.end()) return found->second;
  throw std::out_of_range("no text for key \"" + std::string(key) + "\"");
}

void Localizations::Add(Table& table, std::string key, std::string text) {
  // When the key is already there, try_emplace leaves the old text alone and `entry` points to it,
  // so the message can read the key there although the parameter was passed on with std::move.
  auto [entry, added] = table.try_emplace(std::move(key), std::move(text));
  if (!added) throw std::logic_error("text key \"" + entry->first + "\" added twice");
}

std::vector<std::pair<std::string_view, const Localizations::Table*>> Localizations::AllTables()
    const {
  std::vector<std::pair<std::string_view, const Table*>> result;
  for (std::size_t i = 0; i < kTables.size(); ++i) {
    // The pointers lead into this object's own tables and are valid only as long as it lives.
    result.emplace_back(kTables[i]->name, &tables_[i]);
  }
  return result;
}

std::string LocalizedTexts::Text(std::string_view key) const {
  // Item throws for a missing key; here the key itself is shown instead, so a missing text does
  // not interrupt a screen.
  try {
    return strings_.Item(key);
  } catch (const std::out_of_range& error) {
    log_.Warning(error.what());
    return std::string(key);
  }
}

std::string WithValue(std::string text, std::string_view name, std::string_view value) {
  const std::string mark = "{" + std::string(name) + "}";
  // The search resumes behind the inserted value, so a value that contains the mark itself cannot
  // loop forever. With "turns" and "12", "{turns} of {fewest}" becomes "12 of {fewest}" and the
  // search goes on from index 2.
  for (std::size_t at = text.find(mark); at != std::string::npos;
       at = text.find(mark, at + value.size())) {
    text.replace(at, mark.size(), value);
  }
  return text;
}

}  // namespace sparkhollow::services
