/*
 * Checks the game's text tables: which one a system language selects, how lookups fall back to
 * English, what fills the placeholders, and which catalogue files are refused. Most tests build a
 * Localizations object on the real language folder through the first fixture and compare Item() or
 * whole tables with expected text; a second fixture writes small PO files into a temporary folder
 * so that single faults can be planted. The last part strips colour markup, decodes UTF-8 and asks
 * the font for each remaining character. Constructing an object writes to the log, so tests that
 * count log lines clear it first or read it at once.
 */
#include "services/localizations.h"

#include <SDL_ttf.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "board/difficulties.h"
#include "platform/log.h"
#include "services/achievements.h"
#include "services/po_catalog.h"

namespace sparkhollow::services {
namespace {

using ::testing::HasSubstr;

namespace fs = std::filesystem;

constexpr std::string_view StoreLink = "https://example.org/sparkhollow";
// The folder with the six .po files and sparkhollow.pot. LocalizationFilesTest works on a folder
// of its own instead, so its broken files never touch this one.
const fs::path LangDir = SPARKHOLLOW_LANG_DIR;

// The English share message for the test's store link.
std::string ShareMessage(std::string_view link) {
  // The space before the line break belongs to the expected text. The message used without a link
  // has no such space, so the two forms can't be made from each other by just leaving the link
  // out.
  return "I really enjoy playing puzzle \"Sparkhollow\". I highly recommend you download it on "
         "Google Play: " +
         std::string(link) + " \n#sparkhollow#game#puzzle#android";
}

// Shared helpers for the tests on the real tables. Each test gets a fresh fixture and so a fresh
// log, but the objects made within one test all write to the same log.
class LocalizationsTest : public ::testing::Test {
 protected:
  // The default price of 5 is what the expected "tipAbout" texts rely on, such as "Otworzyć
  // element za 5". The store link is fixed here; a test that needs another link constructs
  // Localizations directly.
  std::unique_ptr<Localizations> Make(std::string_view language, int tipPrice = 5,
                                      CreditedNames names = {}) {
    return std::make_unique<Localizations>(LangDir, language, log, tipPrice, std::string(StoreLink),
                                           std::move(names));
  }

  // Finds a table by its name and hands out a reference, so the object passed in has to stay alive
  // while the table is in use. A name without a table throws, which stops the test rather than
  // letting it compare against nothing.
  static const Localizations::Table& TableOf(const Localizations& object,
                                             std::string_view language) {
    for (const auto& [name, table] : object.AllTables()) {
      if (name == language) return *table;
    }
    throw std::invalid_argument("no table " + std::string(language));
  }

  // Every English key with the text a screen would be given for it right now.
  static std::map<std::string, std::string> AllLookups(const Localizations& object) {
    std::map<std::string, std::string> result;
    // Walks the English keys because Item() throws for a key English lacks, and the other tables
    // hold no keys beyond the English ones. The result is a plain copy, so it can still be
    // compared after the object is gone.
    for (const auto& [key, text] : TableOf(object, "English")) {
      result[key] = object.Item(key);
    }
    return result;
  }

  // Being a fixture member, the log outlives the objects that a test body creates with it.
  platform::MemoryLog log;
};

// ---------------------------------------------------------------------------------------------
// Language choice

TEST_F(LocalizationsTest, SystemLanguageChoosesTableAndMissingKeysFallBackToEnglish) {
  struct Case {
    std::string_view systemLanguage;
    std::string_view table;
    std::string_view loading;
  };
  // The match is exact: "russian" in small letters gets English, unlike in ChooseLanguage, which
  // accepts any case. "Brazilian" has no table of its own and shares the Portuguese one. Every
  // other name outside the list, the empty one included, also ends at English.
  const Case cases[] = {
      {"Ukrainian", "Ukrainian", "Завантаження..."},
      {"Russian", "Russian", "Загрузка..."},
      {"Polish", "Polish", "Załadunek..."},
      {"Spanish", "Spanish", "Cargando..."},
      {"Portuguese", "Portuguese", "Carregando..."},
      {"Brazilian", "Portuguese", "Carregando..."},
      {"English", "English", "Loading..."},
      {"German", "English", "Loading..."},
      {"Belarusian", "English", "Loading..."},
      {"Chinese", "English", "Loading..."},
      {"", "English", "Loading..."},
      {"russian", "English", "Loading..."},
      {"Unknown", "English", "Loading..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.systemLanguage));
    auto object = Make(c.systemLanguage);
    EXPECT_EQ(object->Item("loading"), c.loading);

    const Localizations::Table& chosen = TableOf(*object, c.table);
    // Goes through every English key, not just "loading", to prove the fallback works key by key.
    // Polish has no "name", for example, so Item("name") must give the English "Sparkhollow" while
    // Item("store") still gives "Sklep".
    for (const auto& [key, englishText] : TableOf(*object, "English")) {
      const auto own = chosen.find(key);
      EXPECT_EQ(object->Item(key), own != chosen.end() ? own->second : englishText)
          << "key " << key;
    }
  }
}

TEST_F(LocalizationsTest, EdgeCasesOfTheTables) {
  struct Case {
    std::string_view systemLanguage;
    std::string_view key;
    std::string expected;
  };
  // Texts are compared to the last space, so "Level: " needs its trailing one. "shareText" under
  // Russian and Spanish comes from the English fallback, whereas "policy" under Polish, Spanish
  // and Portuguese is an entry of those tables that holds English words. Spanish has its own
  // "name" and "version", which must win over the English ones.
  const Case cases[] = {
      {"Ukrainian", "store", "Магазин"},
      {"Ukrainian", "name", "Sparkhollow"},
      {"Ukrainian", "exit", "Натисніть ще раз , щоб вийти"},
      {"Russian", "store", "Магазин"},
      {"Russian", "policy", "Политика конфиденциальности"},
      {"Russian", "shareText", ShareMessage(StoreLink)},
      {"Polish", "policy", "Privacy policy"},
      {"Spanish", "policy", "Privacy policy"},
      {"Spanish", "shareText", ShareMessage(StoreLink)},
      {"Spanish", "version", "Luzvilla 1.29"},
      {"Spanish", "name", "Luzvilla"},
      {"Spanish", "tutTipAbout", "¿Abrir el elemento?"},
      {"Portuguese", "policy", "Privacy policy"},
      {"Portuguese", "lvlComplete", "O nivel e passado!"},
      {"Portuguese", "rateNotNow", "Nao agora"},
      {"Portuguese", "name", "Sparkhollow"},
      {"English", "shareText", ShareMessage(StoreLink)},
      {"English", "version", "Sparkhollow 1.0"},
      {"English", "rateHeader", "Do  you like the game? Rate it!"},
      {"English", "lvl", "Level: "},
      {"English", "diff", "Difficulty: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.systemLanguage) + " " + std::string(c.key));
    auto object = Make(c.systemLanguage);
    EXPECT_EQ(object->Item(c.key), c.expected);
  }
}

// The rows that tell the five translated tables apart, each exactly as stored ("tipAbout" with
// the hint price after its prefix).
TEST_F(LocalizationsTest, EveryTellingRowOfTheTranslatedTables) {
  struct Row {
    std::string_view key;
    std::array<std::string_view, 5> texts;  // Russian, Ukrainian, Polish, Spanish, Portuguese
  };
  const Row rows[] = {
      {"tipAbout",
       {"Открыть элемент за 5", "Відкрити елемент за 5", "Otworzyć element za 5",
        "Abrir el elemento por 5", "Abrir um item por 5"}},
      {"tutTipAbout",
       {"Открыть элемент?", "Відкрити елемент?", "Otworzyć element?", "¿Abrir el elemento?",
        "Abrir um item?"}},
      {"lvlComplete",
       {"Уровень пройден!", "Рівень пройдено!", "Poziom zakończony!", "El nivel se pasa!",
        "O nivel e passado!"}},
      {"lvl", {"Уровень: ", "Рівень: ", "Poziom: ", "El nivel: ", "Nivel: "}},
      {"diff", {"Сложность: ", "Складність: ", "Trudność: ", "La complejidad: ", "Complexidade: "}},
      {"loading",
       {"Загрузка...", "Завантаження...", "Załadunek...", "Cargando...", "Carregando..."}},
      {"exit",
       {"Нажмите еще раз, чтобы выйти", "Натисніть ще раз , щоб вийти",
        "Naciśnij ponownie, aby wyjść", "Presione nuevamente para salir",
        "Pressione novamente para sair"}},
      {"store", {"Магазин", "Магазин", "Sklep", "La tienda", "Loja"}},
      {"housesShop", {"Дома", "Будинки", "Domy", "Casas", "Casas"}},
      {"themesShop", {"Темы", "Теми", "Motywy", "Temas", "Temas"}},
      {"animEnabled",
       {"Отключить анимацию", "Вимкнути анімацію", "Wyłączyć animację", "Desactivar la animación",
        "Desligue animação"}},
      {"animDisabled",
       {"Включить анимацию", "Увімкнути анімацію", "Włączyć animację", "Habilitar la animación",
        "Ativar animação"}},
      {"policy",
       {"Политика конфиденциальности", "Політика конфіденційності", "Privacy policy",
        "Privacy policy", "Privacy policy"}},
      {"rateNotNow", {"Не сейчас", "Не зараз", "Nie teraz", "Ahora no", "Nao agora"}},
      {"rateDo", {"Оценить", "Оцінити", "Ocenić", "Evaluar", "Avalie"}},
      {"credits", {"Авторы", "Автори", "Autorzy", "Los autores", "Os autores"}},
  };
  // Has to keep the order of Row::texts, because the same index picks the language and its column.
  // Swapping two names here would compare one language's table with another's texts.
  const std::array<std::string_view, 5> languages{"Russian", "Ukrainian", "Polish", "Spanish",
                                                  "Portuguese"};
  for (std::size_t i = 0; i < languages.size(); ++i) {
    auto object = Make(languages[i]);
    for (const Row& row : rows) {
      EXPECT_EQ(object->Item(row.key), row.texts[i]) << languages[i] << " " << row.key;
    }
  }
}

// A translated table holds translations: a text that is a copy of the English one is a missed
// translation, apart from the few entries every language keeps in English on purpose.
TEST_F(LocalizationsTest, NoTranslationIsACopyOfTheEnglishText) {
  // The English privacy-policy title of three tables, and texts without words to translate.
  const std::set<std::pair<std::string, std::string>> meant{
      {"Polish", "policy"}, {"Spanish", "policy"}, {"Portuguese", "policy"}};
  const auto object = Make("English");
  const Localizations::Table& english = TableOf(*object, "English");
  // True for a text with neither an ASCII letter nor a byte from 0x80 up, so "12 / 30" counts as
  // wordless while any Cyrillic text does not. The loop variable is unsigned because isalpha is
  // undefined for negative values other than EOF, which plain char could yield for UTF-8 bytes.
  const auto wordless = [](const std::string& text) {
    for (const unsigned char c : text) {
      if (std::isalpha(c) != 0 || c >= 0x80) return false;
    }
    return true;
  };
  for (const auto& [language, table] : object->AllTables()) {
    if (language == "English") continue;
    for (const auto& [key, text] : *table) {
      const auto found = english.find(key);
      // A key that English lacks is passed over here, since
      // EachTableHasEnglishKeysExceptItsOwnGaps reports it. The test for the end comes first, as
      // found->second may not be read otherwise.
      if (found == english.end() || text != found->second || wordless(text)) continue;
      EXPECT_TRUE(meant.contains({std::string(language), key}))
          << language << " \"" << key << "\" is the English text: \"" << text << "\"";
    }
  }
}

TEST_F(LocalizationsTest, TheShareMessageLinksTheGamesPageOnlyWhenThereIsOne) {
  struct Case {
    std::string link;
    std::string message;
  };
  const Case cases[] = {
      {std::string(StoreLink), ShareMessage(StoreLink)},
      {"", "I really enjoy playing puzzle \"Sparkhollow\".\n#sparkhollow#game#puzzle#android"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    // Built directly because Make() always passes StoreLink. With an empty link the whole sentence
    // recommending the download is dropped, not only the address.
    Localizations object(LangDir, "English", log, 5, c.link);
    EXPECT_EQ(object.Item("shareText"), c.message);
  }
}

TEST_F(LocalizationsTest, TipAboutIsThePrefixFollowedByThePrice) {
  struct Case {
    std::string_view systemLanguage;
    int price;
    std::string_view expected;
  };
  // The prices 12 and 7 show that the number comes from the constructor argument; with 5 alone, a
  // number written into the stored text would pass as well.
  const Case cases[] = {
      {"English", 5, "Open the element for 5"}, {"English", 12, "Open the element for 12"},
      {"Russian", 5, "Открыть элемент за 5"},   {"Ukrainian", 5, "Відкрити елемент за 5"},
      {"Polish", 5, "Otworzyć element za 5"},   {"Spanish", 5, "Abrir el elemento por 5"},
      {"Portuguese", 7, "Abrir um item por 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.systemLanguage) + " " + std::to_string(c.price));
    auto object = Make(c.systemLanguage, c.price);
    EXPECT_EQ(object->Item("tipAbout"), c.expected);
  }
}

TEST_F(LocalizationsTest, CreditEntriesCarryRoleHeaderAndConfiguredNames) {
  // The line break inside the first name shows that names go into the text unchanged, so one role
  // can list several people on separate lines. The five names differ, so a name placed under the
  // wrong role is noticed.
  const CreditedNames names{"Ann\nBo", "Cy", "Di", "Ed", "Flo"};
  struct Case {
    std::string_view systemLanguage;
    std::string_view key;
    std::string expected;
  };
  // Polish has no credit entries of its own, so its "programmer" shows the English header. The
  // configured name must still be filled in there, which proves that the fallback text gets its
  // values too.
  const Case cases[] = {
      {"English", "programmer", "[004F6A]Programming:[-] \n[BD3922]Ann\nBo"},
      {"English", "art", "[004F6A]Graphics:[-] \n[BD3922]Cy"},
      {"English", "sound", "[004F6A]Sound and Music:[-] \n[BD3922]Di"},
      {"English", "levels", "[004F6A]Level desing:[-] \n[BD3922]Ed"},
      {"English", "testing", "[004F6A]Testing:[-] \n[BD3922]Flo"},
      {"Spanish", "programmer", "[004F6A]La programacion:[-] \n[BD3922]Ann\nBo"},
      {"Spanish", "art", "[004F6A]Los graficos:[-] \n[BD3922]Cy"},
      {"Spanish", "sound", "[004F6A]El sonido y la musica:[-] \n[BD3922]Di"},
      {"Spanish", "levels", "[004F6A]Diseño de niveles:[-] \n[BD3922]Ed"},
      {"Spanish", "testing", "[004F6A]La prueba:[-] \n[BD3922]Flo"},
      {"Polish", "programmer", "[004F6A]Programming:[-] \n[BD3922]Ann\nBo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.systemLanguage) + " " + std::string(c.key));
    auto object = Make(c.systemLanguage, 5, names);
    EXPECT_EQ(object->Item(c.key), c.expected);
  }
}

// ---------------------------------------------------------------------------------------------
// The tables themselves

TEST_F(LocalizationsTest, EachTableHasEnglishKeysExceptItsOwnGaps) {
  // These seven keys and "shareText" explain the counts below. English has 177 entries; Spanish
  // lacks only "shareText", which gives 176, and the other four lack all eight, which gives 169. A
  // new key translated everywhere raises all six counts by one.
  const std::set<std::string> onlyEnglishAndSpanish = {"name",  "version", "programmer", "art",
                                                       "sound", "levels",  "testing"};
  struct Case {
    std::string_view language;
    std::size_t count;
    bool hasTitleAndCredits;
  };
  const Case cases[] = {
      {"Russian", 169, false}, {"Ukrainian", 169, false},  {"Polish", 169, false},
      {"Spanish", 176, true},  {"Portuguese", 169, false},
  };
  auto object = Make("English");
  const Localizations::Table& english = TableOf(*object, "English");
  EXPECT_EQ(english.size(), 177u);
  ASSERT_EQ(object->AllTables().size(), 6u);

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language));
    const Localizations::Table& table = TableOf(*object, c.language);
    EXPECT_EQ(table.size(), c.count);
    for (const auto& [key, text] : english) {
      const bool expected =
          key != "shareText" && (c.hasTitleAndCredits || !onlyEnglishAndSpanish.contains(key));
      EXPECT_EQ(table.contains(key), expected) << "key " << key;
    }
    // The loop above can't see a key that only the translation has, so this one checks the other
    // direction. It also insists on real text, because an entry left empty would hide the English
    // fallback.
    for (const auto& [key, text] : table) {
      EXPECT_TRUE(english.contains(key)) << "key " << key << " is not an English key";
      EXPECT_FALSE(text.empty()) << "key " << key;
    }
  }
}

TEST_F(LocalizationsTest, EveryPacksTitleAndRuleTheGreedyNoteAndTheCopyToastAreTranslated) {
  auto object = Make("English");
  const Localizations::Table& english = TableOf(*object, "English");
  // Every pack of the table has its title and rule: a pack added without them fails here
  // rather than showing its keys.
  std::vector<std::string> keys = {"greedyAbout", "copied", "endlessPackage", "ruleEndless"};
  for (const LevelPack& pack : AllPacks()) {
    keys.push_back(PackTitleKey(pack));
    keys.push_back(PackRuleKey(pack));
  }
  for (const std::string& key : keys) {
    ASSERT_TRUE(english.contains(key)) << key;
    for (const auto& [language, table] : object->AllTables()) {
      if (language == "English") continue;
      const auto own = table->find(key);
      // Ends the test when the key is missing, because the next line reads own->second and reading
      // through the end iterator is undefined. An EXPECT would carry on into that read.
      ASSERT_NE(own, table->end()) << language << " " << key;
      EXPECT_NE(own->second, english.at(key)) << language << " " << key << " is the English text";
    }
  }
  // The pack's own name opens its note, as in the other packs' notes.
  for (const auto& [language, table] : object->AllTables()) {
    // Searching backwards from position 0 can match only at position 0, so this asks whether the
    // note starts with the pack's name. English is included, and at() throws if either key is
    // missing.
    EXPECT_EQ(table->at("greedyAbout").rfind(table->at("greedyPackage"), 0), 0u) << language;
  }
}

// The achievements view names every achievement and says what earns it, in every language: the
// key with a small first letter, and the same with "About".
TEST_F(LocalizationsTest, EveryAchievementHasItsNameAndWhatEarnsItInEveryLanguage) {
  auto object = Make("English");
  const Localizations::Table& english = TableOf(*object, "English");
  std::vector<std::string> keys = {"achievementsTitle", "leaderboardTitle", "yourBest",
                                   "noScoreYet", "achLocked"};
  for (const Achievement& achievement : AchievementTable()) {
    std::string key(achievement.Key);
    // Only the first letter changes: a Key of "Abc" leads to the text keys "abc" and "abcAbout".
    // The cast to unsigned char is needed because tolower is undefined for most negative values.
    key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
    keys.push_back(key);
    keys.push_back(key + "About");
  }
  std::set<std::string> names;
  for (const std::string& key : keys) {
    ASSERT_TRUE(english.contains(key)) << key;
    // insert() reports false when the text is already in the set. That forbids two achievements
    // with the same English name, and also a name that equals a title or an "About" text in this
    // list.
    EXPECT_TRUE(names.insert(english.at(key)).second) << key << " repeats another text";
    for (const auto& [language, table] : object->AllTables()) {
      if (language == "English") continue;
      const auto own = table->find(key);
      ASSERT_NE(own, table->end()) << language << " " << key;
      EXPECT_NE(own->second, english.at(key)) << language << " " << key << " is the English text";
    }
  }
}

// The colour spans of a text, in order, without what they enclose.
std::vector<std::string> MarkupOf(std::string_view text) {
  // For "[004F6A]Testing:[-] \n[BD3922]Flo" the result is "[004F6A]", "[-]" and "[BD3922]".
  // Anything between brackets counts, colour or not, and an opening bracket that is never closed
  // ends the scan without adding a token.
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '[') continue;
    const std::size_t close = text.find(']', i);
    if (close == std::string_view::npos) break;
    tokens.emplace_back(text.substr(i, close - i + 1));
    i = close;
  }
  return tokens;
}

TEST_F(LocalizationsTest, TranslationsKeepTheMarkupOfTheEnglishText) {
  auto object = Make("English");
  const Localizations::Table& english = TableOf(*object, "English");
  for (const auto& [language, table] : object->AllTables()) {
    for (const auto& [key, text] : *table) {
      // The lists must match in order as well as in content, so a translation can't drop, add or
      // swap a colour span. at() throws when a table holds a key English lacks, which fails the
      // test too.
      EXPECT_EQ(MarkupOf(text), MarkupOf(english.at(key))) << language << " " << key;
    }
  }
}

TEST_F(LocalizationsTest, AddingAKeyTwiceFailsNamingTheKey) {
  Localizations::Table table;
  Localizations::Add(table, "store", "Shop");
  try {
    Localizations::Add(table, "store", "Market");
    FAIL() << "second add of the same key was accepted";
  } catch (const std::logic_error& error) {
    EXPECT_THAT(error.what(), HasSubstr("store"));
  }
  // The refused second Add must leave the table as it was: the first text stays and no entry is
  // added.
  EXPECT_EQ(table.at("store"), "Shop");
  EXPECT_EQ(table.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Lifetime and failures

TEST_F(LocalizationsTest, CreatingTheObjectAgainChangesNoLookup) {
  for (std::string_view language : {"English", "Spanish", "Ukrainian", "Brazilian"}) {
    SCOPED_TRACE(std::string(language));
    auto first = Make(language);
    const auto before = AllLookups(*first);
    auto second = Make(language);
    EXPECT_EQ(AllLookups(*second), before);
    // Both earlier objects are destroyed before the third is made, so the third can't be leaning
    // on anything they still held. Until here the test covered only two objects alive together.
    first.reset();
    second.reset();
    auto third = Make(language);
    EXPECT_EQ(AllLookups(*third), before);
  }
}

TEST_F(LocalizationsTest, AMovedObjectKeepsItsChoice) {
  auto polish = Make("Polish");
  const Localizations moved = std::move(*polish);
  // Destroys the moved-from object before any lookup, so a moved object that still pointed into it
  // would be exposed. "store" then reads the Polish table and "name" the English fallback, so both
  // have to survive the move.
  polish.reset();
  EXPECT_EQ(moved.Item("store"), "Sklep");
  EXPECT_EQ(moved.Item("name"), "Sparkhollow");
}

TEST_F(LocalizationsTest, ALaterObjectLeavesTheEarlierOnesChoice) {
  // Both objects stay alive while both are asked, since a choice kept in shared state would make
  // the Polish one answer in Russian.
  auto polish = Make("Polish");
  auto russian = Make("Russian");
  EXPECT_EQ(russian->Item("store"), "Магазин");
  EXPECT_EQ(polish->Item("store"), "Sklep");
  // Each text source reads the object it was given.
  EXPECT_EQ(LocalizedTexts(*polish, log).Text("store"), "Sklep");
  EXPECT_EQ(LocalizedTexts(*russian, log).Text("store"), "Магазин");
}

TEST_F(LocalizationsTest, KeyThatEnglishLacksThrowsNamingTheKey) {
  // English has no fallback behind it, while Russian and Spanish miss twice, in their own table
  // and then in the English one. All three must end in the same exception.
  for (std::string_view language : {"English", "Russian", "Spanish"}) {
    SCOPED_TRACE(std::string(language));
    auto object = Make(language);
    try {
      object->Item("noSuchKey");
      FAIL() << "unknown key gave a text";
    } catch (const std::out_of_range& error) {
      EXPECT_THAT(error.what(), HasSubstr("noSuchKey"));
    }
  }
}

TEST_F(LocalizationsTest, TheTextSourceShowsAKeyNoTableHoldsAndWarns) {
  auto object = Make("Polish");
  const LocalizedTexts texts(*object, log);
  // Making the object has already logged the system language; without this the count of one line
  // below would be wrong.
  log.Clear();
  EXPECT_EQ(texts.Text("noSuchKey"), "noSuchKey");
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0].text, HasSubstr("noSuchKey"));
  // A failed lookup must not spoil the source for later ones. Text() returns the key itself where
  // Item() throws, so a screen still has something to draw.
  EXPECT_EQ(texts.Text("loading"), "Załadunek...");
}

TEST_F(LocalizationsTest, TheLanguageAskedForIsPlayedOrTheSystemsWithAWarning) {
  struct Case {
    std::string asked;
    std::string system;
    std::string played;
    std::string warning;  // empty: none
  };
  // The name returned is spelled as in the list, not as it was asked for, and "Brazilian" stays
  // "Brazilian" rather than turning into "Portuguese". When the request is unknown, the system's
  // name is returned unchanged even if it has no table: "de" comes back as "de", while the warning
  // names English, the language actually shown. Control characters in the request must appear
  // escaped, so the warning stays on one line.
  const std::vector<Case> cases = {
      {"Polish", "Russian", "Polish", ""},
      {"russian", "English", "Russian", ""},
      {"BRAZILIAN", "English", "Brazilian", ""},
      {"Klingon", "Ukrainian", "Ukrainian",
       "--lang \"Klingon\" is not a language of the game (English, Russian, Ukrainian, Polish, "
       "Spanish, Portuguese or Brazilian); playing in the system's language, Ukrainian"},
      {"German", "de", "de", "playing in the system's language, English"},
      {"x\n\x1b[2J", "English", "English", "--lang \"x\\n\\x1b[2J\" is not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    log.Clear();
    EXPECT_EQ(Localizations::ChooseLanguage(c.asked, c.system, log), c.played);
    const auto lines = log.Lines();
    if (c.warning.empty()) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, platform::LogLevel::Warning);
    EXPECT_NE(lines[0].text.find(c.warning), std::string::npos) << lines[0].text;
  }
}

TEST_F(LocalizationsTest, SystemLanguageNameIsLogged) {
  // "Brazilian" and "Belarusian" have no table of their own, yet the log must show the name as the
  // system gave it and not the table chosen for it.
  for (std::string_view language : {"Ukrainian", "Brazilian", "Belarusian"}) {
    log.Clear();
    auto object = Make(language);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << language;
    EXPECT_EQ(lines[0].text, language);
  }
  // A system's language that is not a plain name comes quoted, on one line.
  log.Clear();
  auto object = Make("x\ny");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, R"("x\ny")");
}

// ---------------------------------------------------------------------------------------------
// The PO files

TEST(LocalizationFiles, EveryLanguageFileCarriesTheTemplatesEntriesInItsOrder) {
  // The template supplies the keys, source texts and order that each language file is measured
  // against. Its own translations must all be empty, which the last loop checks.
  const PoCatalog pot = PoCatalog::Read(LangDir / "sparkhollow.pot");
  ASSERT_FALSE(pot.Entries().empty());
  for (std::string_view stem : {"ru", "uk", "en", "pl", "es", "pt"}) {
    SCOPED_TRACE(std::string(stem));
    const PoCatalog po = PoCatalog::Read(LangDir / (std::string(stem) + ".po"));
    EXPECT_EQ(po.HeaderField("Language"), stem);
    EXPECT_THAT(po.HeaderField("Plural-Forms"), HasSubstr("nplurals="));
    // The loop below indexes both lists with the same number, so a file of another length has to
    // end the test first; otherwise a shorter one would be read past its end.
    ASSERT_EQ(po.Entries().size(), pot.Entries().size());
    for (std::size_t i = 0; i < pot.Entries().size(); ++i) {
      EXPECT_EQ(po.Entries()[i].key, pot.Entries()[i].key);
      EXPECT_EQ(po.Entries()[i].source, pot.Entries()[i].source) << pot.Entries()[i].key;
      EXPECT_FALSE(po.Entries()[i].fuzzy) << pot.Entries()[i].key;
    }
  }
  for (const PoCatalog::Entry& entry : pot.Entries()) {
    EXPECT_TRUE(entry.translation.empty()) << entry.key;
  }
}

TEST_F(LocalizationsTest, EveryPlaceholderIsFilled) {
  // A hint's reasons and the side each stands on, the daily puzzle's figures and a play's tally,
  // are filled when the text is shown: they stay, each where the English text has it.
  const auto shownLater = [](std::string text) {
    // These two names are written out, and the rest come from FilledWhilePlaying without braces,
    // so a name "x" is added as "{x}". A new placeholder filled during play belongs in that list,
    // or the check for a left-over brace fails.
    std::vector<std::string> later = {"{facts}", "{side}"};
    for (const std::string_view name : Localizations::FilledWhilePlaying)
      later.push_back("{" + std::string(name) + "}");
    std::string kept;
    for (const std::string& placeholder : later) {
      // Removes each occurrence and notes it in kept, searching again from the start after every
      // erase. Since kept follows the order of the list, "{side}: {facts}" gives ": " and
      // "{facts}{side}". Translations may therefore place them elsewhere in the sentence, but must
      // use the same ones equally often.
      for (std::size_t at = text.find(placeholder); at != std::string::npos;
           at = text.find(placeholder)) {
        text.erase(at, placeholder.size());
        kept += placeholder;
      }
    }
    return std::pair{text, kept};
  };
  // Runs with and without a store link, as the share message differs between the two. In both runs
  // the helper entry "shareTextWithoutStore" must be gone from every table.
  for (const std::string& link : {std::string(StoreLink), std::string()}) {
    const Localizations object(LangDir, "English", log, 5, link, CreditedNames{});
    const Localizations::Table& english = TableOf(object, "English");
    for (const auto& [language, table] : object.AllTables()) {
      for (const auto& [key, text] : *table) {
        const auto [filled, kept] = shownLater(text);
        EXPECT_EQ(filled.find('{'), std::string::npos) << language << " " << key << ": " << text;
        EXPECT_EQ(kept, shownLater(english.at(key)).second) << language << " " << key;
      }
      EXPECT_FALSE(table->contains("shareTextWithoutStore")) << language;
    }
  }
}

// A folder of six small PO files, each translating "loading" and "store"; a case rewrites one.
class LocalizationFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so tests of this fixture running at the same time don't
    // write over each other's files. Removing it first clears what an interrupted run may have
    // left.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir = fs::path(::testing::TempDir()) / ("sparkhollow-lang-" + test);
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The translation "Loading en" differs on purpose from the source text "Loading...", which
    // lets a test tell whether a text came from en.po or from the msgid. The ending also shows
    // which file supplied it.
    for (std::string_view stem : {"ru", "uk", "en", "pl", "es", "pt"}) {
      Write(std::string(stem) + ".po",
            Entry("loading", "Loading...", "Loading " + std::string(stem)) +
                Entry("store", "Shop", "Shop " + std::string(stem)));
    }
  }
  void TearDown() override { fs::remove_all(dir); }

  // The header every file starts with (lines 1 to 5), then the entries.
  void Write(const std::string& name, const std::string& entries,
             std::string_view charset = "UTF-8") {
    // Binary mode keeps each line break a single byte on every platform. The stream is a
    // temporary, so it is flushed and closed at the end of this statement, before a test reads the
    // file.
    std::ofstream(dir / name, std::ios::binary)
        << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=" << charset
        << "\\n\"\n\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n"
        << entries;
  }
  // One entry: its flags line if any, then msgctxt, msgid, msgstr and a blank line.
  static std::string Entry(std::string_view key, std::string_view id, std::string_view text,
                           std::string_view flags = "") {
    // Nothing is escaped, so callers must pass text without quotes or backslashes of their own.
    // The flags must bring their own line break; they push msgctxt and all that follows down by
    // one line.
    return std::string(flags) + "msgctxt \"" + std::string(key) + "\"\nmsgid \"" + std::string(id) +
           "\"\nmsgstr \"" + std::string(text) + "\"\n\n";
  }

  platform::MemoryLog log;
  fs::path dir;
};

TEST_F(LocalizationFilesTest, AFileThatCannotBeUsedIsAnErrorNamingFileAndLine) {
  struct Case {
    std::string_view what;
    std::string file;
    std::string entries;  // empty: the file is removed
    std::string_view charset;
    std::vector<std::string> named;
  };
  const std::string loading = Entry("loading", "Loading...", "Cargando...");
  const Case cases[] = {
      {"missing", "pt.po", "", "UTF-8", {"pt.po", "No such file"}},
      {"broken string",
       "pl.po",
       loading + "msgctxt \"store\"\nmsgid \"Shop\nmsgstr \"x\"\n",
       "UTF-8",
       {"pl.po:12:", "within string"}},
      {"key twice",
       "es.po",
       loading + Entry("loading", "Loading...", "Otra vez"),
       "UTF-8",
       {"es.po:11:", "duplicate"}},
      {"key English lacks",
       "ru.po",
       loading + Entry("lodaing", "Loading...", "x"),
       "UTF-8",
       {"ru.po:10:", "\"lodaing\"", "en.po"}},
      {"English without text",
       "en.po",
       loading + Entry("store", "Shop", ""),
       "UTF-8",
       {"en.po:10:", "\"store\""}},
      {"English fuzzy",
       "en.po",
       loading + Entry("store", "Shop", "Shop", "#, fuzzy\n"),
       "UTF-8",
       {"en.po:11:", "\"store\""}},
      {"unknown placeholder",
       "uk.po",
       Entry("loading", "Loading...", "{prise}"),
       "UTF-8",
       {"uk.po:6:", "{prise}", "{price}"}},
      {"not UTF-8", "pl.po", loading, "ISO-8859-2", {"pl.po", "UTF-8"}},
      {"no key",
       "pl.po",
       loading + "msgid \"Shop\"\nmsgstr \"Sklep\"\n",
       "UTF-8",
       {"pl.po", "\"Shop\"", "msgctxt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    // Writes all six sound files anew, so each case has exactly one fault. Without it the file
    // removed or broken by the case before would raise the error instead.
    SetUp();
    if (c.entries.empty()) {
      fs::remove(dir / c.file);
    } else {
      Write(c.file, c.entries, c.charset);
    }
    try {
      Localizations object(dir, "English", log, 5, "");
      // Records the failure and goes on, so the remaining cases are still tried; FAIL() would
      // leave the test here.
      ADD_FAILURE() << "the files were accepted";
    } catch (const std::runtime_error& error) {
      for (const std::string& part : c.named) EXPECT_THAT(error.what(), HasSubstr(part));
    }
  }
}

TEST_F(LocalizationFilesTest, UntranslatedAndFuzzyEntriesShowTheEnglishText) {
  // Neither entry may be used: the first has text but is marked fuzzy, the second has no text.
  // Both must be left out of the Polish table entirely, since an empty text stored there would
  // hide the English one.
  Write("pl.po", Entry("loading", "Loading...", "Ładowanie {price}", "#, fuzzy\n") +
                     Entry("store", "Shop", ""));
  const Localizations object(dir, "Polish", log, 5, "");
  EXPECT_EQ(object.Item("loading"), "Loading en");
  EXPECT_EQ(object.Item("store"), "Shop en");
  // The Polish table is the fourth in AllTables(), so this index depends on the order of the
  // languages.
  EXPECT_TRUE(object.AllTables()[3].second->empty());
  EXPECT_EQ(Localizations(dir, "Russian", log, 5, "").Item("store"), "Shop ru");
}

// ---------------------------------------------------------------------------------------------
// Every character can be drawn with the game's font

// Drops the label colour markup ("[RRGGBB]" and "[-]"), which is never drawn.
std::string WithoutMarkup(std::string_view text) {
  auto isHex = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
  };
  std::string result;
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, 3) == "[-]") {
      i += 3;
      continue;
    }
    // A colour span is eight characters long, so its closing bracket sits at i + 7, and the bound
    // is checked before that character is read. "[12345]" is one digit short and "[level]" has no
    // bracket at that place, so both stay in the text.
    if (text[i] == '[' && i + 7 < text.size() && text[i + 7] == ']') {
      bool hex = true;
      for (std::size_t k = i + 1; k < i + 7; ++k) hex = hex && isHex(text[k]);
      if (hex) {
        i += 8;
        continue;
      }
    }
    result += text[i++];
  }
  return result;
}

// One character of a text: its code point and its UTF-8 bytes.
struct Character {
  char32_t point;
  // A view into the text given to CodePoints, which must therefore outlive the characters.
  std::string_view bytes;
};

// The characters of a UTF-8 text, or nothing when it is not valid UTF-8.
std::optional<std::vector<Character>> CodePoints(std::string_view text) {
  std::vector<Character> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t point = 0;
    // The high bits of the first byte tell how many more follow, and the mask keeps its share of
    // the code point. For "ł", bytes C5 82, one more byte follows: C5 & 1F is 5, shifted by six it
    // is 140 hex, and adding the low six bits of 82 gives U+0142. A byte that can't start a
    // character gives nothing.
    if (lead < 0x80) {
      point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      point = lead & 0x07;
    } else {
      return std::nullopt;
    }
    for (int k = 1; k <= extra; ++k) {
      // A text that ends in the middle of a character is refused before the missing byte is read.
      if (i + k >= text.size()) return std::nullopt;
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      point = (point << 6) | (next & 0x3F);
    }
    points.push_back({point, text.substr(i, extra + 1)});
    i += extra + 1;
  }
  return points;
}

TEST(LocalizationsGlyphs, WithoutMarkupDropsOnlyColourSpans) {
  EXPECT_EQ(WithoutMarkup("[004F6A]Testing:[-] \n[BD3922]Ann"), "Testing: \nAnn");
  EXPECT_EQ(WithoutMarkup("[level] [12345]"), "[level] [12345]");
}

TEST(LocalizationsGlyphs, FontDrawsEveryCharacterOfEveryTable) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  TTF_Font* font = TTF_OpenFont(SPARKHOLLOW_FONT_FILE, 24);
  ASSERT_NE(font, nullptr) << TTF_GetError();

  platform::MemoryLog log;
  // One English object is enough, since AllTables() lists every language whichever was chosen. The
  // link is passed so that the characters of the longer share message are checked as well.
  const Localizations object(LangDir, "English", log, 5, std::string(StoreLink), CreditedNames{});
  for (const auto& [language, table] : object.AllTables()) {
    for (const auto& [key, text] : *table) {
      // Kept in a variable because the characters found below point into it, and their bytes are
      // printed when a glyph is missing.
      const std::string drawn = WithoutMarkup(text);
      const auto characters = CodePoints(drawn);
      if (!characters) {
        ADD_FAILURE() << language << " " << key << ": not valid UTF-8";
        continue;
      }
      for (const Character& c : *characters) {
        // A line break splits the label and is not drawn, so the font needs no glyph for it.
        if (c.point == U'\n') continue;
        // Zero means the font has no glyph. The code point is cast to an integer for the message
        // because C++20 doesn't allow writing a char32_t to a narrow stream; as hex, "ł" would
        // read U+142.
        EXPECT_NE(TTF_GlyphIsProvided32(font, static_cast<Uint32>(c.point)), 0)
            << language << " " << key << ": no glyph for \"" << c.bytes << "\" (U+" << std::hex
            << static_cast<std::uint32_t>(c.point) << ")";
      }
    }
  }

  // The font has to be closed while the library is still running, so this comes before TTF_Quit.
  TTF_CloseFont(font);
  TTF_Quit();
}

}  // namespace
}  // namespace sparkhollow::services
